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
class QListWidget;
class QMenu;
class QPushButton;
class QStackedWidget;
class QTextBrowser;
class QUrl;

namespace ld {

class ReturnView;

// The start-up view: New, Open, Roll forward, the language switch and the local news page.
class StartupView : public QWidget {
  Q_OBJECT
public:
  explicit StartupView(QWidget* parent = nullptr);
  void retranslate();
  QPushButton* newButton() const { return new_; }

  // The recently opened files, newest first; a click opens one.
  void setRecentFiles(const std::vector<std::string>& paths);
  QListWidget* recentList() const { return recent_; }
  // Which fiscal periods this version files.
  QLabel* filedPeriods() const { return periods_; }

Q_SIGNALS:
  void recentRequested(const QString& path);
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
  QLabel* periods_ = nullptr;
  QLabel* recentTitle_ = nullptr;
  QListWidget* recent_ = nullptr;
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
  // The largest zoom step at which the shown page fits the width of the window.
  void fitPageWidth();
  void performZoomOut();
  // The current form, every copy's printable pages, as a PDF file in the PDF folder; the path, or nullopt.
  std::optional<std::string> printCurrentForm();
  void removeAllOverrides();
  double zoomFactor() const { return zoom_; }
  void setShowDiagnostics(bool show);
  bool showDiagnostics() const { return showDiagnostics_; }

  // ---- printing and other windows (hooks set by their libraries)
  void printTaxReturn();
  void printPreview();
  void managePrintFormats();
  // The current page of the current form in a window of its own.
  void showCurrentPageViewer();
  // The help of the current page (its section of the help), else the program's help.
  void showHelp();
  // The help page and section F1 opens now.
  QUrl helpUrl() const;
  // Version, build and the main libraries.
  QString aboutText() const;
  void showAbout();
  // Tests read the About box's text instead of running it.
  void setAboutShown(std::function<void(const QString&)> f) { aboutShown_ = std::move(f); }
  // The status bar's text now.
  QString statusText() const;
  void showStatus(const QString& text);
  // Starts the desktop's calculator; false when none is installed.
  bool showCalculator();
  // Steps mode on or off; only while the steps views are there (their hook is set).
  void setStepsMode(bool steps);
  bool stepsMode() const { return stepsMode_; }
  bool canOptimizePension() const { return false; }

  // ---- filing
  // The ".cor" file of the current return after the filing checks: its path, or nullopt
  // when a check, the filing map or the write stopped it (the user was told why).
  std::optional<std::string> createCorFile();
  // Create CIF: the ".cor" file, then, when the user agrees, its transmission.
  void processCIF();
  // The ".cor" file, then the tax authority's filing page with it.
  void fileThroughFilingPage();
  // Whether the return has a failed diagnostic of severity error (in any letter case).
  static bool redDiagExist(DocumentImpl& doc);
  // Writes the text into the CIF folder; the path, or nullopt when nothing could be written.
  std::optional<std::string> saveFilingText(const std::string& text, const std::string& fileName);
  void importGIFIFile();
  // Imports a GIFI file into the current return; false (and told) when nothing was imported.
  bool importGIFIFromPath(const std::string& path);
  // Whether a file is listed by the open panel of a context (0 this year's returns, 1 files
  // to roll forward, 2 GIFI files); folders are always listed.
  static bool panelShouldShowFilename(int context, const std::string& path);
  bool connectedToInternet();
  bool connectionCheckMessage();
  bool canNetFile() const { return true; }
  bool canGIFIImport() const { return taxReturnSelected(); }

  // ---- personal-return filing (the commands this program shares with the personal-return one)
  // The transmissions: each only checks the internet connection (and says when there is none).
  void transmitEFile();
  void transmitT1013();
  void doSEND();
  void transmitMRQ();
  void mRQ();
  // The EFILE file of the current return in the CIF folder: its path, or nullopt when the
  // return has errors, the EFILE number or password is incomplete, or the file could not be
  // made or written (the user was told why).
  std::optional<std::string> eFile();
  // Writes the text into the "MRQ" folder of the tax-files folder, then shows the filing
  // information for it; false when nothing was written (told) or the user did not connect.
  bool saveMrqText(const std::string& text, const std::string& fileName);
  // The personal filing information dialog for a written file; true when the user chose to
  // connect. False without the dialog's library (its hook unset).
  bool showNetOrEfileInfo(const std::string& path, bool isMrq);
  bool showNetfileValidityPage() { return showValidityPage("E1", false); }
  bool showMrqValidityPage() { return showValidityPage("QC_Valid", true); }
  // The page named like the form, copy 0, in the page viewer (modal); OK only while the
  // return has no error diagnostic (of the Quebec filing when `quebec`). Its answer, or false
  // when the return lacks the form.
  bool showValidityPage(const std::string& formName, bool quebec);
  bool canEFile() const { return taxReturnSelected(); }
  bool canTransmitT1013() const { return taxReturnSelected(); }
  bool canSEND() const { return taxReturnSelected(); }
  bool canMrq() const;  // a Quebec return is selected
  bool isNetFile() const;
  bool isNotT2() const { return false; }
  bool isNetFileButNotT2() const { return false; }
  bool hideTransmissionMenu() const { return true; }

  // ---- linking
  bool canLinkReturn() const;
  bool canUnlinkReturn() const;
  bool hideLinkMenu() const { return true; }

  // ---- the open-returns list as typed into
  // 0 for the start-up text, the entry of the first return showing the text, or -1.
  int indexOfItemWithStringValue(const QString& text) const;

  // Whether a path is the file of an open return other than the current one.
  bool isFileOfAnotherReturn(const std::string& path) const;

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
  using GifiPanel = std::function<std::optional<std::string>(const std::string& folder)>;
  void setGifiPanel(GifiPanel p) { gifiPanel_ = std::move(p); }
  void setInternetCheck(std::function<bool()> f) { internetCheck_ = std::move(f); }
  // Starts a program of the desktop (the calculator); false when it could not be started.
  void setProgramLauncher(std::function<bool(const std::string&)> f) { launcher_ = std::move(f); }
  const std::shared_ptr<MainUI>& mainUI() const { return mainUI_; }
  QAction* action(const std::string& name) const;

protected:
  void closeEvent(QCloseEvent* event) override;

private:
  void buildMenus();
  void installDialogHooks();
  void retranslate();
  void showSelected();
  void reloadCombo();
  void updateActions();
  void updateWindowTitle();
  void undoOrRedo(bool undo, const std::function<std::function<void()>(const char*)>& editCommand);
  void fillRecentMenu();
  ReturnView* addViewFor(const DocumentImplPtr& doc, bool fromFile = false);
  void removeViewFor(const std::string& documentID);
  void reportSave(const SaveResult& r);
  std::optional<std::string> runOpenPanel(int context, const std::string& folder, const QString& title);
  void transmitCor(DocumentImpl& doc, const std::string& cor);

  QComboBox* combo_ = nullptr;
  QLabel* openReturnsLabel_ = nullptr;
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
  std::function<void(const QString&)> aboutShown_;
  GifiPanel gifiPanel_;
  std::function<bool()> internetCheck_;
  std::function<bool(const std::string&)> launcher_;
  int openPanelFileContext_ = 0;
  bool stepsMode_ = false;
  int zoomStep_ = 0;
  std::map<std::string, QAction*> actions_;
  std::map<std::string, QMenu*> menus_;
  QMenu* recentMenu_ = nullptr;
  bool reloading_ = false;
};

}  // namespace ld
