#pragma once
// The list of information slips a step page offers: a federal group and, when offered, a
// Quebec group. From it the user adds a slip form to the return (or opens one already there),
// sees its pages beside the list, and removes slips that were added this way.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/elements/ViewSpec.h"
#include "engine/views/ViewElement.h"
#include "foundation/NotificationCenter.h"

class QPushButton;
class QScrollArea;
class QTableWidget;

namespace ld {

class DocumentImpl;
class FormViewElement;

// What the list asks of the return.
class SlipsReturn {
public:
  virtual ~SlipsReturn() = default;
  virtual bool ifForm(const std::string& form) = 0;
  // Whether the form the return holds was added through the steps.
  virtual bool addedThroughSteps(const std::string& form) = 0;
  // The system value "Province" (the province code as a whole number).
  virtual int provinceCode() = 0;
  // The catalogue title of the form for the return's province.
  virtual std::string formTitle(const std::string& form) = 0;
  // Includes the form when missing (as added through steps) and answers a view with the
  // pages of every copy; null when there is none.
  virtual std::shared_ptr<FormViewElement> addSlipToReturn(const std::string& form) = 0;
  // Removes the form only when it was added through steps, then runs the page functions.
  virtual void removeSlip(const std::string& form) = 0;
  // The sender of the form's kFormChangedEvt; null when the return lacks it.
  virtual const void* formSender(const std::string& form) = 0;
  // The step views of every page of the form for one copy.
  virtual std::vector<std::shared_ptr<PageViewSpec>> copyPages(const std::string& form, int instance) = 0;
};

// The return document as the list sees it.
class DocumentSlipsReturn : public SlipsReturn {
public:
  explicit DocumentSlipsReturn(DocumentImpl& doc) : doc_(doc) {}
  bool ifForm(const std::string& form) override;
  bool addedThroughSteps(const std::string& form) override;
  int provinceCode() override;
  std::string formTitle(const std::string& form) override;
  std::shared_ptr<FormViewElement> addSlipToReturn(const std::string& form) override;
  void removeSlip(const std::string& form) override;
  const void* formSender(const std::string& form) override;
  std::vector<std::shared_ptr<PageViewSpec>> copyPages(const std::string& form, int instance) override;

private:
  DocumentImpl& doc_;
};

class SlipsControl : public QWidget {
  Q_OBJECT

public:
  enum Column { SlipsColumn = 0, ImageColumn = 1, TitleColumn = 2 };

  explicit SlipsControl(QWidget* parent = nullptr);
  ~SlipsControl() override;

  // The names from a page's comma-separated list: trimmed, duplicates dropped.
  static std::vector<std::string> slipNamesFromText(const std::string& text);
  static const std::vector<std::string>& federalSlips();
  static const std::vector<std::string>& quebecSlips();

  void setSlips(std::vector<std::string> names);
  const std::vector<std::string>& slips() const { return slips_; }
  // The return (not owned).
  void setTaxDocument(SlipsReturn* doc);
  // The same, the control keeping the return's adapter.
  void setOwnedTaxDocument(std::unique_ptr<SlipsReturn> doc);
  // The list a step page asks for with its text of names.
  static SlipsControl* slipsControlController(const std::string& text, DocumentImpl& doc, QWidget* parent = nullptr);
  SlipsReturn* taxDocument() const { return taxDocument_; }

  // The list's rows.
  int numberOfRows();
  bool isGroupRow(int row);
  bool shouldSelectRow(int row) { return !isGroupRow(row); }
  // The cell text of a column ("image" answers "Good", "GoodMan" or "").
  std::string objectValue(Column column, int row);
  std::string updatedName(const std::string& name);
  std::optional<std::string> selectedSlipName();
  void selectRow(int row);
  bool canAddItem();
  bool canRemoveItem();

  // Actions.
  void addSlip();
  void removeSlip();
  void rowSelected();
  void updateView();
  void formChanged(const Notification& note);
  void removeFormObserver();

  std::shared_ptr<FormViewElement> currentFormViewController() const { return current_; }
  QTableWidget* slipsTableView() const { return table_; }
  QScrollArea* rightScrollView() const { return rightScrollView_; }
  QPushButton* addButton() const { return addButton_; }
  QPushButton* removeButton() const { return removeButton_; }

private:
  void makeGroups();
  std::string rowSlip(int row);
  void reloadTable();
  void refreshButtons();
  void clearShown();

  std::vector<std::string> slips_;
  SlipsReturn* taxDocument_ = nullptr;
  std::unique_ptr<SlipsReturn> ownedDocument_;
  std::vector<std::string> generalSlips_, quebecSlips_;
  bool grouped_ = false;
  int selectedRow_ = -1;
  std::shared_ptr<FormViewElement> current_;
  std::string currentForm_;
  ScopedObserver formObserver_;
  QTableWidget* table_ = nullptr;
  QScrollArea* rightScrollView_ = nullptr;
  QPushButton *addButton_ = nullptr, *removeButton_ = nullptr;
  bool reloading_ = false;
};

// A page element view hosting a slips list inside a page; it neither draws nor prints.
class SlipsControlViewElement : public ViewElement {
public:
  SlipsControlViewElement(ViewSpecPtr spec, PageView* page) : ViewElement(std::move(spec), page) {}
  void updateView() override {
    if (controller_) controller_->updateView();
  }
  void drawCellRect(QPainter&, const QRectF&, bool, bool) override {}
  void printTo(TaxPagePrintingProxy&, bool) override {}
  void adjustProperties() override {}
  SlipsControl* controller() const { return controller_; }
  void setController(SlipsControl* c) { controller_ = c; }

private:
  QPointer<SlipsControl> controller_;
};

}  // namespace ld
