#pragma once
// The print-format manager: the formats in two groups (predefined, read-only; user-defined),
// new formats from the default one, copies, renaming, deleting, each form's print choice
// and copies, and saving to the user's formats file. Edits stay in memory until Save;
// closing with unsaved edits asks first.
#include <memory>
#include <string>

#include <QDialog>

#include "app/printing/PrintFormats.h"

class QLineEdit;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace ld {

class PrintFormatEditor : public QDialog {
  Q_OBJECT
public:
  // Edits the formats of the formats file.
  explicit PrintFormatEditor(QWidget* parent = nullptr);
  // Edits the given collection as it stands (a collection reads its file when made).
  PrintFormatEditor(std::unique_ptr<FormatterCollection> collection, QWidget* parent);
  ~PrintFormatEditor() override;

  FormatterCollection& formatColl() { return *formatColl_; }
  // The commands of the six buttons.
  enum class Button { CreateNew, Copy, Save, Delete, Rename, SelectAll };
  void btnClicked(Button b);
  // Selects a format of the outline by name; false when none has it.
  bool selectFormat(const std::string& name);
  void clearSelection();

  bool isCurrentRowDeleteable() const { return isCurrentRowDeleteable_; }
  const std::string& currentFormatName() const { return currentFormatName_; }
  bool selectAllShowsSelect() const { return selectAllSelects_; }

  QTreeWidget* outLineView() const { return outline_; }
  QTableWidget* tbViewDetails() const { return details_; }
  QLineEdit* formatNameTxt() const { return name_; }
  QPushButton* button(Button b) const;
  // Whether the formats were changed since they were read or last saved.
  bool hasUnsavedChanges() const { return unsaved_; }
  // Closing with unsaved changes asks first: Save, Don't save or Cancel (the window stays).
  void reject() override;

private:
  void reloadOutline(const std::string& select);
  void outlineSelectionChanged();
  void nameTextChanged();
  void outlineItemChanged(QTreeWidgetItem* item, int column);
  void fillDetails();
  void enableDisableButtons(bool enable);
  PrintFormatPtr formatOf(QTreeWidgetItem* item) const;
  void resetSelectAll();

  std::unique_ptr<FormatterCollection> formatColl_;
  QTreeWidget* outline_;
  QTableWidget* details_;
  QLineEdit* name_;
  QPushButton* buttons_[6];
  int selectedRow_ = -1;
  bool isRowSelected_ = false;
  bool isCurrentRowDeleteable_ = false;
  std::string currentFormatName_;
  bool selectAllSelects_ = true;
  bool filling_ = false;
  bool unsaved_ = false;
};

}  // namespace ld
