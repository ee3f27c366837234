#pragma once
// The main window: the open-returns list in the toolbar, the start-up view or the window of
// the selected return, the menus and their commands. It is the engine's "MainUI" service.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <QMainWindow>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "foundation/NotificationCenter.h"

class QAction;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTextBrowser;

namespace ld {

class ReturnView;

// The start-up view: New, Open, Roll forward, the language switch and the local news page.
class StartupView : public QWidget {
  Q_OBJECT
public:
  explicit StartupView(QWidget* parent = nullptr);
  void retranslate();
  QPushButton* newButton() const { return new_; }

Q_SIGNALS:
  void newRequested();
  void openRequested();
  void rollForwardRequested();
  void languageRequested();

private:
  QLabel* title_ = nullptr;
  QPushButton* new_ = nullptr;
  QPushButton* open_ = nullptr;
  QPushButton* rollForward_ = nullptr;
  QPushButton* language_ = nullptr;
  QLabel* languageTo_ = nullptr;
  QTextBrowser* news_ = nullptr;
};

class MainController : public QMainWindow {
  Q_OBJECT
public:
  explicit MainController(QWidget* parent = nullptr);
  ~MainController() override;

  static DocumentsPtr documents();

  // ---- open returns
  const std::vector<ReturnView*>& taxReturnsViewControllers() const { return views_; }
  ReturnView* currentTaxReturnView() const;
  DocumentImplPtr currentActiveDocument() const;
  ReturnView* taxReturnViewForDocumentID(const std::string& documentID) const;
  void selectReturn(const std::string& documentID);
  QComboBox* mainCombo() const { return combo_; }
  StartupView* startupView() const { return startup_; }
  bool taxReturnSelected() const;

  // ---- commands
  ReturnView* newTaxDocument();
  void openTaxDocument();
  void rollforwardTaxDocument();
  // Opens (or rolls forward) a file; false when nothing was opened.
  bool openFile(const std::string& path, bool rollForward);
  SaveResult saveDocument();
  SaveResult saveDocumentAs();
  // False when the user cancelled (the return stays open).
  bool closeTaxDocument();
  // Closes every return, last first; false (and the rest stay open) when one was cancelled.
  bool closeAll();
  void removeSelectedForm();
  bool canRemoveForm() const;
  void toggleLanguage();
  // The preferences window (modal); a confirmed save redraws the shown form.
  void showPreferences();
  void setZoomFactor(double zoom);
  // 0.6 to 3.0 in steps of 0.2; the step is kept as a whole number so the bounds are exact.
  void performZoomIn();
  void performZoomOut();
  // The current form's shown copy as a PDF file in the PDF folder; the path, or nullopt.
  std::optional<std::string> printCurrentForm();
  void removeAllOverrides();
  double zoomFactor() const { return zoom_; }
  void setShowDiagnostics(bool show);

  // ---- recent files
  std::vector<std::string> recentFiles() const;
  void noteRecentFile(const std::string& path);

  // ---- engine requests (the MainUI service forwards them)
  void updateCurrentActiveForm();
  bool isFormVisibleInTabs(const std::string& formName);
  void setFocusToDocument(const std::string& documentID, const std::string& form, const std::string& page,
                          const std::string& element);
  void showTaxMessageDialog(const std::string& messageKey, const std::vector<std::string>& arguments);
  void returnsChanged();

  // ---- panels, replaceable so tests never block
  using OpenPanel = std::function<std::optional<std::string>(const std::string& folder, bool rollForward)>;
  using SavePanelHook = std::function<std::optional<std::string>(const std::string& folder, const std::string& proposed)>;
  void setOpenPanel(OpenPanel p) { openPanel_ = std::move(p); }
  void setSavePanel(SavePanelHook p);
  void setFileOpener(std::function<void(const std::string&)> f) { fileOpener_ = std::move(f); }
  const std::shared_ptr<MainUI>& mainUI() const { return mainUI_; }
  QAction* action(const std::string& name) const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void retranslate();
  void showSelected();
  void reloadCombo();
  void updateActions();
  void fillRecentMenu();
  ReturnView* addViewFor(const DocumentImplPtr& doc, bool fromFile = false);
  void removeViewFor(const std::string& documentID);
  void reportSave(const SaveResult& r);

  QComboBox* combo_ = nullptr;
  QStackedWidget* stack_ = nullptr;
  StartupView* startup_ = nullptr;
  std::vector<ReturnView*> views_;
  double zoom_ = 1.0;
  bool showDiagnostics_ = true;
  QString applicationTitle_;
  std::shared_ptr<MainUI> mainUI_;
  std::shared_ptr<EventObserver> observer_;
  std::shared_ptr<SavePanel> savePanel_;
  ScopedObserver languageObserver_;
  OpenPanel openPanel_;
  std::function<void(const std::string&)> fileOpener_;
  int zoomStep_ = 0;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  QMenu* recentMenu_ = nullptr;
  bool reloading_ = false;
};

}  // namespace ld
