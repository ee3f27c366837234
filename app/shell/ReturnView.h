#pragma once
// The window of one open return: the identification tab of the corporation,
// the form manager (search, add, remove), one tab per form in display order with its copies
// and pages (each page in a scroll view following the zoom), and the diagnostics pane.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/documents/DocumentImpl.h"
#include "app/shell/UndoSteps.h"
#include "foundation/NotificationCenter.h"

class QSplitter;

class QComboBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QScrollArea;
class QTabBar;
class QToolButton;
class QTabWidget;
class QTreeWidget;
class QLabel;
class QTreeWidgetItem;

namespace ld {

class DocumentIdStore;
class PageView;
class SummaryTableDataSource;
class T2IDController;

// One form: a bar of copies (for a form allowing several) above the tabs of its pages.
class FormTab : public QWidget {
  Q_OBJECT
public:
  FormTab(DocumentImpl& doc, const std::string& formName, double zoom, QWidget* parent = nullptr);
  const std::string& formName() const { return formName_; }
  int currentInstance() const { return instance_; }
  void showInstance(int instance);
  // Rebuilds the copy bar and pages after copies were added or removed.
  void rebuild();
  void setZoom(double zoom);
  // The zoom at which the shown page fills the width of its view; 0 without a page.
  double fitWidthZoom() const;
  void retranslate();
  // The page view of a page of the shown copy; none when the form has no such page.
  PageView* pageView(const std::string& page) const;
  bool showPage(const std::string& page);
  // The name of the page shown; empty when the form has none.
  std::string currentPage() const;
  std::vector<PageView*> pageViews() const;
  void setUndoSteps(UndoSteps* undo) { undo_ = undo; }
  // A copy added or removed without asking (Undo and Redo, and the buttons after their question).
  bool addCopyAt(int instance);
  bool removeCopyAt(int instance);

Q_SIGNALS:
  void jumpRequested(const QString& page, const QString& element, int instance);
  void changed();
  // Text was typed into a cell, not yet stored.
  void edited();

private:
  void addCopy();
  void removeCopy();
  void buildPages();
  QString copyTitle(int instance) const;

  DocumentImpl& doc_;
  std::string formName_;
  int instance_ = 0;
  double zoom_;
  QTabBar* copies_ = nullptr;
  QPushButton* addCopy_ = nullptr;
  QPushButton* removeCopy_ = nullptr;
  QTabWidget* pages_ = nullptr;
  std::vector<std::pair<std::string, PageView*>> views_;
  UndoSteps* undo_ = nullptr;
  std::map<std::string, std::vector<CellState>> pending_;  // cells as they were when a change began
};

class ReturnView : public QWidget {
  Q_OBJECT
public:
  // `fromFile`: the return was just read from a file (its identification is not rewritten
  // as edits, and the province does not load forms again).
  ReturnView(DocumentImplPtr doc, double zoom, QWidget* parent = nullptr, bool fromFile = false);
  ~ReturnView() override;

  DocumentImpl& document() const { return *doc_; }
  const DocumentImplPtr& documentPtr() const { return doc_; }
  std::string documentID() const { return doc_->documentID(); }
  QString taxReturnDisplayText() const;

  // Loads the forms the province of return requires (new return or changed province).
  void loadRequiredForms();
  // Adds a tab for every loaded visible form (after opening a file).
  void addTabsForLoadedForms();
  // Includes a form (when missing) and shows its tab.
  bool addForm(const std::string& formName);
  // Removes a form and the other forms of its group, after confirmation; false when refused.
  bool removeForm(const std::string& formName, bool confirm = true);
  std::string currentForm() const;
  bool canRemoveForm() const;
  bool isFormVisibleInTabs(const std::string& formName) const;
  FormTab* formTab(const std::string& formName) const;
  bool selectFormInTabs(const std::string& formName);
  std::vector<std::string> tabFormNames() const;

  // Province of return by the options' province code; asks before changing a return that
  // already has forms. False when refused or unknown.
  bool setProvinceOfReturn(int provinceCode, bool confirm = true);
  void setCompanyName(const std::string& name);
  T2IDController* identificationTab() const { return idTab_; }
  UndoSteps& undoSteps() const { return *undo_; }
  // Folds the identification away and back.
  QToolButton* identificationToggle() const { return idToggle_; }
  // Repaints the pages of the shown form (after the preferences changed).
  void redrawCurrentForm();

  void focusFormCell(const std::string& form, const std::string& page,
                     const std::string& element, int instance = 0);
  void updateCurrentActiveForm();
  void refreshDiagnostics();
  void refreshOverrideIcons();
  void setShowDiagnostics(bool show);
  QTreeWidget* diagnosticsPane() const { return diagnostics_; }
  QListWidget* formManagerList() const { return formList_; }
  QLineEdit* formSearch() const { return search_; }
  SummaryTableDataSource* summaryTable() const { return summary_; }
  void setZoom(double zoom);
  void retranslate();
  void commitEditing();
  // Whether a cell or an identification field holds typed text not yet stored.
  bool hasEditInProgress() const;

  // Forms mode or steps mode. Steps mode puts the form tabs aside (they come back in their
  // order, the one selected before selected again), shows the section tabs of the steps views
  // and closes the form manager and the diagnostics pane.
  void setStepMode(bool steps);
  bool isStepMode() const { return stepMode_; }
  QTabWidget* formTabs() const { return tabs_; }

Q_SIGNALS:
  void displayTextChanged();
  // Text was typed somewhere in the return, not yet stored (Save then has something to do).
  void edited();

private:
  void fillFormManager();
  void writeProvince(int code, const std::string& name);
  void provinceChosenInTab(const std::string& english);
  void diagnosticActivated(QTreeWidgetItem* item);
  void focusRequested(const Notification& note);
  void jump(const QString& page, const QString& element, int instance);
  void scheduleDiagnostics();

  DocumentImplPtr doc_;
  double zoom_;
  std::unique_ptr<DocumentIdStore> store_;
  std::unique_ptr<UndoSteps> undo_;
  T2IDController* idTab_ = nullptr;
  QToolButton* idToggle_ = nullptr;
  int unfoldedHeight_ = 260;
  std::string formsProvince_;  // the province whose required forms are loaded
  QLineEdit* search_ = nullptr;
  QListWidget* formList_ = nullptr;
  QPushButton* add_ = nullptr;
  QPushButton* remove_ = nullptr;
  QTabWidget* tabs_ = nullptr;
  QTreeWidget* diagnostics_ = nullptr;
  SummaryTableDataSource* summary_ = nullptr;
  QLabel* diagTitle_ = nullptr;
  QWidget* diagBox_ = nullptr;
  bool diagnosticsPending_ = false;
  bool settingProvince_ = false;
  std::shared_ptr<EventObserver> observer_;
  QWidget* manager_ = nullptr;
  bool stepMode_ = false;
  bool diagnosticsShown_ = true;
  std::vector<QPointer<FormTab>> asideTabs_;  // the form tabs, in order, while steps mode shows
  int lastSelectedIndex_ = 0;
  ScopedObserver focusObserver_;
};

}  // namespace ld
