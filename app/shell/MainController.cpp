/*
 * Runs the main window, where a start-up view and one ReturnView per open return share a stack,
 * and a combo box chooses which is shown. The entries follow views_ shifted by one, with entry 0
 * for the start-up view, and most commands begin by asking for the view at the selected position.
 * Returns live in the shared Documents service: opening or creating one adds it there, then a view
 * here, then selects it, and closing takes the view away before the return. Menu actions are kept
 * by name, so that retranslate and updateActions can set their texts and states together. The
 * engine, the observers and the hooks hold guarded pointers to the window, because they can
 * outlive it.
 */
#include "app/shell/MainController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QDesktopServices>
#include <QUrl>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QSortFilterProxyModel>
#include <QFileInfo>
#include <QLabel>
#include <QListWidget>
#include <QMessageBox>
#include <QStatusBar>
#include <QLibraryInfo>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTextBrowser>
#include <QToolBar>
#include <QVBoxLayout>

#include "app/dialogs/CIFDialogController.h"
#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/PageViewerWindowController.h"
#include "app/dialogs/PreferencesController.h"
#include "app/shell/FileNames.h"
#include "app/dialogs/Localization.h"
#include "app/shell/ReturnView.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/UndoSteps.h"
#include "efiling/barcode/BarcodeItem.h"
#include "engine/documents/ReturnOpener.h"
#include "engine/documents/RollForwardManager.h"
#include "engine/documents/RollForwardOpening.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"
#include "engine/views/PagePrinter.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxCombo.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/ViewSupport.h"
#include "foundation/Paths.h"
#include "options/OptionNames.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"
#include "savefile/FileGuard.h"
#include "savefile/FileStructure.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = std::filesystem;

namespace {


// noteRecentFile cuts the list at this length, and the oldest entries go first.
constexpr size_t kMaxRecent = 10;

// The main window whose zoom the page viewer follows.
QPointer<MainController>& shownWindow() {
  // A guarded pointer: it turns null when the window is destroyed, while the viewer hook that
  // reads it stays installed.
  static QPointer<MainController> window;
  return window;
}

// A text file with one path a line, the newest first.
fs::path recentFilesPath() { return configFolder() / "recent-files.txt"; }

// The engine's side of the window.
class MainUIService : public MainUI {
public:
  // The service container shares this object, so calls can come after the window is gone. For that
  // reason each call that reaches the window tests c_ first.
  explicit MainUIService(MainController* c) : c_(c) {}
  bool isFormVisibleInTabs(const std::string& formName) override { return c_ && c_->isFormVisibleInTabs(formName); }
  void updateCurrentActiveForm() override {
    if (c_) c_->updateCurrentActiveForm();
  }
  void focusElement(const std::string& id, const std::string& form,
                    const std::string& page, const std::string& element) override {
    if (c_) c_->setFocusToDocument(id, form, page, element);
  }
  void showTaxMessageDialog(const std::string& key, const std::vector<std::string>& args) override {
    if (c_) c_->showTaxMessageDialog(key, args);
  }
  // The barcode pages printed with a return.
  BarCodeItemPtr barCodeItemForDocument(ReturnDocument& doc) override { return BarcodeItem::forDocument(doc); }
  // The control of a pick-list cell without a list script, for the page view `page`; the
  // view answered keeps the control.
  static std::unique_ptr<ControlView> makeComboController(
      const ViewRect& english, const ViewRect& french, const TaxFont& font, const std::string& collection,
      ViewSpecPtr spec, PageView* page) {
    auto* controller = new TaxComboViewController(english, french, font, collection);
    auto view = std::make_unique<TaxComboView>(std::move(spec), page);
    view->setTaxComboViewController(controller);
    return view;
  }
  QPointer<MainController> c_;
};

class MainObserver : public EventObserver {
public:
  explicit MainObserver(MainController* c) : c_(c) {}
  // The return that changed is not looked at: the whole list and the commands are brought up to
  // date.
  void updateYourSelf(ScriptDocument&) override {
    if (c_) c_->returnsChanged();
  }
  QPointer<MainController> c_;
};

// The save panel the set of open returns runs for a return without a file.
class QtSavePanel : public SavePanel {
public:
  explicit QtSavePanel(MainController* c) : c_(c) {}
  std::optional<std::string> runSavePanel(const std::string& folder, const std::vector<std::string>& types,
                                          const std::string& proposedName) override {
    // The first type offered becomes the extension of the saved file; "t213" stands in when none
    // is given.
    const std::string ext = types.empty() ? std::string("t213") : types.front();
    const std::string proposed = safeFileName(proposedName);
    std::optional<std::string> chosen;
    // A hook set through setSavePanel answers in place of the dialog and goes through the same
    // checks below.
    if (hook) {
      chosen = hook(folder, proposed);
    } else {
      const QString start = qs((fs::path(folder) / proposed).string());
      const QString file = QFileDialog::getSaveFileName(c_, TaxLocalization::textForId("saveReturnTitle", "MainController"),
                                                        start, qs("(*." + ext + ")"));
      if (!file.isEmpty()) chosen = file.toStdString();
    }
    if (!chosen || chosen->empty()) return std::nullopt;
    fs::path p(*chosen);
    // A path that ends in a separator names a folder and no file; it counts as a cancelled panel.
    if (p.filename().empty()) return std::nullopt;
    // The extension is added and never put in place of another: "Roy.2013" becomes
    // "Roy.2013.t213", and "Roy.t213" stays as it is. The check that follows needs this final
    // path, the one that would be written.
    if (p.extension() != "." + ext) p += "." + ext;
    if (c_ && c_->isFileOfAnotherReturn(p.string())) {
      // Writing there would replace what the other open return saves to its file.
      TaxMessageBox::showErrorWithDetail("FileOfAnotherReturn", p.string());
      return std::nullopt;
    }
    return p.string();
  }
  void noteRecentDocument(const std::string& path) override {
    if (c_) c_->noteRecentFile(path);
  }
  // Empty unless setSavePanel was called.
  MainController::SavePanelHook hook;
  QPointer<MainController> c_;
};

}  // namespace

// ---- start-up view --------------------------------------------------------------------------

StartupView::StartupView(QWidget* parent) : QWidget(parent) {
  // The widgets are made without texts; retranslate, called at the end, fills them in, and the
  // same call serves each later change of language.
  auto* layout = new QVBoxLayout(this);
  title_ = new QLabel(this);
  QFont f = title_->font();
  f.setPointSize(f.pointSize() + 6);
  title_->setFont(f);
  layout->addWidget(title_);
  new_ = new QPushButton(this);
  new_->setObjectName("newReturn");
  open_ = new QPushButton(this);
  open_->setObjectName("openReturn");
  rollForward_ = new QPushButton(this);
  rollForward_->setObjectName("rollForward");
  language_ = new QPushButton(this);
  language_->setObjectName("language");
  languageTo_ = new QLabel(this);
  // The casts give the list one element type, which the loop needs to deduce it.
  for (QWidget* w : {static_cast<QWidget*>(new_), static_cast<QWidget*>(open_), static_cast<QWidget*>(rollForward_)})
    layout->addWidget(w);
  auto* lang = new QHBoxLayout;
  lang->addWidget(languageTo_);
  lang->addWidget(language_);
  lang->addStretch(1);
  layout->addLayout(lang);
  periods_ = new QLabel(this);
  periods_->setObjectName("filedPeriods");
  periods_->setWordWrap(true);
  layout->addWidget(periods_);
  recentTitle_ = new QLabel(this);
  layout->addWidget(recentTitle_);
  recent_ = new QListWidget(this);
  recent_->setObjectName("recentFiles");
  recent_->setMaximumHeight(140);
  layout->addWidget(recent_);
  // The entry shows just the file name, so the full path travels in its user data, where
  // setRecentFiles puts it.
  connect(recent_, &QListWidget::itemActivated, this,
          [this](QListWidgetItem* item) { Q_EMIT recentRequested(item->data(Qt::UserRole).toString()); });
  news_ = new QTextBrowser(this);
  news_->setObjectName("news");
  news_->setOpenExternalLinks(true);  // links leave for the default browser
  layout->addWidget(news_, 1);
  // The buttons' clicks are passed on as signals of this view. The commands themselves belong to
  // the main window, which connects to them.
  connect(new_, &QPushButton::clicked, this, &StartupView::newRequested);
  connect(open_, &QPushButton::clicked, this, &StartupView::openRequested);
  connect(rollForward_, &QPushButton::clicked, this, &StartupView::rollForwardRequested);
  connect(language_, &QPushButton::clicked, this, &StartupView::languageRequested);
  retranslate();
}

void StartupView::retranslate() {
  title_->setText(tr2("titleStartupWindow"));
  new_->setText(tr2("titleNewFile"));
  open_->setText(tr2("titleOpenFile"));
  rollForward_->setText(tr2("titleRollForwardFile"));
  language_->setText(tr2("titleChangeLanguage"));
  languageTo_->setText(tr2("titleChangeLanguageTo"));
  periods_->setText(tr2("filedPeriods"));
  // The title borrows the menu entry's text, and the "&" that marks a menu's shortcut letter is
  // taken out.
  recentTitle_->setText(tr2("miOpenRecent").remove('&'));
  // The news page is a local file of the resources, in the current language.
  auto page = pathForResource(OptionsMgr::isEnglish() ? "news_English" : "news_French", "html");
  if (page) {
    std::ifstream in(*page);
    std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    news_->setHtml(qs(html));
  } else {
    // Without a page for this language the view is emptied, so that no news in the other language
    // stays behind.
    news_->clear();
  }
}

void StartupView::setRecentFiles(const std::vector<std::string>& paths) {
  // Rebuilt from nothing each time. With no recent files, the list and its title are both hidden.
  recent_->clear();
  for (const std::string& p : paths) {
    // Giving the list as parent puts the item in it and makes the list its owner.
    auto* item = new QListWidgetItem(QFileInfo(qs(p)).fileName(), recent_);
    item->setToolTip(qs(p));
    item->setData(Qt::UserRole, qs(p));
  }
  recent_->setVisible(!paths.empty());
  recentTitle_->setVisible(!paths.empty());
}

// ---- main window ----------------------------------------------------------------------------

MainController::MainController(QWidget* parent) : QMainWindow(parent) {
  applicationTitle_ = QString("Corvane T2 %1").arg(OptionsMgr::yor());
  setWindowTitle(applicationTitle_);
  setObjectName("MainWindow");
  // Message boxes open over this window from here on; the destructor takes the pointer back.
  TaxMessageBox::setParentWindow(this);
  // The dialogs take their texts from the program's string tables first.
  DialogTexts::setProvider([](const std::string& id, const std::string& page) {
    return TaxLocalization::table(OptionsMgr::isEnglish() ? "English" : "French").find(page, id);
  });

  auto* toolbar = addToolBar("main");
  toolbar->setObjectName("mainToolbar");
  combo_ = new QComboBox(toolbar);
  combo_->setObjectName("openReturns");
  combo_->setMinimumWidth(260);
  // A list to choose from; typing a return's first letters still selects it.
  combo_->setEditable(false);
  openReturnsLabel_ = new QLabel(toolbar);
  toolbar->addWidget(openReturnsLabel_);
  toolbar->addWidget(combo_);
  stack_ = new QStackedWidget(this);
  startup_ = new StartupView(stack_);
  stack_->addWidget(startup_);
  setCentralWidget(stack_);

  // reloadCombo empties and refills the list, which changes its index on the way. The flag keeps
  // those passing changes from switching the view.
  connect(combo_, qOverload<int>(&QComboBox::currentIndexChanged), this, [this] {
    if (!reloading_) showSelected();
  });
  connect(startup_, &StartupView::newRequested, this, [this] { newTaxDocument(); });
  connect(startup_, &StartupView::openRequested, this, [this] { openTaxDocument(); });
  connect(startup_, &StartupView::rollForwardRequested, this, [this] { rollforwardTaxDocument(); });
  connect(startup_, &StartupView::languageRequested, this, [this] { toggleLanguage(); });
  connect(startup_, &StartupView::recentRequested, this, [this](const QString& p) { openFile(p.toStdString(), false); });
  statusBar()->setObjectName("statusBar");
  // The hook is shared by the program and may be called after this window is gone, hence the
  // guarded pointer in the capture.
  ShellHooks::shared().showStatus = [window = QPointer<MainController>(this)](const std::string& text) {
    if (window) window->showStatus(qs(text));
  };

  // The window keeps the service as well as the container does: each return it opens or creates is
  // given this same object.
  mainUI_ = std::make_shared<MainUIService>(this);
  ServiceContainer::container().addService("MainUI", mainUI_);
  PageView::setComboControlSource([](ViewSpecPtr v, PageView* page) {
    return MainUIService::makeComboController(
        v->english, v->french, v->font.value_or(TaxFont()), v->collectionName, v, page);
  });
  auto panel = std::make_shared<QtSavePanel>(this);
  savePanel_ = panel;
  // The service may be missing; the window then works without it, and commands that need returns
  // do nothing.
  if (auto docs = documents()) {
    docs->setSavePanel(savePanel_);
    docs->setChangedOnDiskQuestion([](const std::string& path) {
      return TaxMessageBox::askYesNo(TaxMessageBox::textForMessageID("ChangedOnDiskQuestion"), qs(path)) ==
             TaxMessageBox::OK;
    });
  }
  // The destructor removes this observer again, using the pointer kept here.
  observer_ = std::make_shared<MainObserver>(this);
  EventManager::addUpdateEventObserver(observer_);
  // toggleLanguage sets the language option, and this notification is what brings the change back
  // to the window.
  languageObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                     [this](const Notification&) { retranslate(); });
  // Comes before the first updateActions, which enables the filing page and page viewer commands
  // by whether their hooks are set.
  installDialogHooks();
  buildMenus();
  // Undo and Redo follow the field that has the keyboard.
  connect(qApp, &QApplication::focusChanged, this, [this] { updateActions(); });
  // Uses an action made by buildMenus, so the menus must exist by now. The button and the menu
  // entry are one action and share their state.
  toolbar->addAction(action("removeForm"));
  // A year without steps mode shows no steps button (the View menu keeps its command).
  if (OptionsMgr::isStepsMode()) toolbar->addAction(action("stepsMode"));
  // Toolbar zoom items: always enabled, unlike the menu's.
  for (const char* name : {"toolbarZoomOut", "toolbarZoomIn"}) {
    // The name serves as text until retranslate, below, replaces it.
    auto* a = toolbar->addAction(qs(name));
    a->setObjectName(qs(name));
    const bool in = std::string(name) == "toolbarZoomIn";
    connect(a, &QAction::triggered, this, [this, in] { in ? performZoomIn() : performZoomOut(); });
    actions_[name] = a;
  }
  retranslate();
  reloadCombo();
  // Setting the index it already has sends no signal, so showSelected is called directly to bring
  // up the start-up view.
  combo_->setCurrentIndex(0);
  showSelected();
  resize(1100, 800);
  // The window's place and size from the last run.
  std::ifstream geometry(configFolder() / "window-geometry");
  std::string saved;
  if (geometry && std::getline(geometry, saved) && !saved.empty())
    restoreGeometry(QByteArray::fromBase64(QByteArray::fromStdString(saved)));
}

// Takes the window out of everything that could still call it, then lets the views go, then their
// returns.
MainController::~MainController() {
  // No focus change reaches the window's commands while its return windows go.
  disconnect(qApp, nullptr, this, nullptr);
  // The list's editor loses the focus while the window goes: no typing is handled then.
  EventManager::removeUpdateEventObserver(observer_.get());
  languageObserver_.reset();
  TaxMessageBox::setParentWindow(nullptr);
  // Return windows go before their returns leave the set.
  auto ids = std::vector<std::string>();
  // The IDs are collected first because they are read through the views, which the next line
  // deletes.
  for (ReturnView* v : views_) ids.push_back(v->documentID());
  for (ReturnView* v : views_) delete v;
  views_.clear();
  if (auto docs = documents()) {
    for (auto& id : ids) docs->removeDocumentById(id);
    if (savePanel_) docs->setSavePanel(nullptr);
    docs->setChangedOnDiskQuestion(nullptr);
  }
  // The container may keep the service alive. A QPointer turns null only in the QObject
  // destructor, after this one, so it is cleared by hand here.
  if (auto* ui = dynamic_cast<MainUIService*>(mainUI_.get())) ui->c_ = nullptr;
}

// Answers null when no such service is registered, which callers test for.
DocumentsPtr MainController::documents() { return ServiceContainer::container().service<Documents>("Documents"); }

// Has an effect only on the panel made by the constructor; the cast finds no other kind.
void MainController::setSavePanel(SavePanelHook p) {
  if (auto* panel = dynamic_cast<QtSavePanel*>(savePanel_.get())) panel->hook = std::move(p);
}

QAction* MainController::action(const std::string& name) const {
  // Uses find because operator[] would add an empty entry for an unknown name, and the loops over
  // actions_ would then meet a null action.
  auto it = actions_.find(name);
  return it == actions_.end() ? nullptr : it->second;
}

// Fills in the hooks that nobody has set, so one that was set earlier stays. The page viewer's
// window, by contrast, is set each time: the last window made gives the zoom.
void MainController::installDialogHooks() {
  ShellHooks& hooks = ShellHooks::shared();
  if (!hooks.showFilingPage)
    hooks.showFilingPage = [](QWidget* parent, DocumentImpl& doc, const std::string& corPath) {
      CIFDialogController dialog(&doc, corPath, parent);
      dialog.exec();
    };
  shownWindow() = this;
  if (!hooks.showPageViewer) {
    hooks.showPageViewer = [](QWidget* parent, DocumentImpl& doc, const std::string& page, int instance) {
      MainController* self = shownWindow();
      // A page that belongs to no known form leaves the form null, and the viewer is opened with
      // that.
      auto formName = doc.findFormName(page);
      FormDocElement* form = formName ? doc.findForm(*formName) : nullptr;
      // Without a window the viewer opens at the plain zoom of 1.0.
      PageViewerWindowController viewer(doc, page, instance, form, self ? self->zoomFactor() : 1.0, parent);
      viewer.setAllowOk(PageViewerWindowController::noErrors(doc));
      viewer.exec();
    };
  }
}

void MainController::buildMenus() {
  // The name has three uses: the object name, the key in actions_ and the id of the text that
  // retranslate looks up. Renaming a command therefore means changing its texts and each
  // action(...) call as well.
  auto add = [this](QMenu* menu, const std::string& name, std::function<void()> f,
                    QKeySequence key = QKeySequence()) {
    auto* a = menu->addAction(qs(name));
    a->setObjectName(qs(name));
    if (!key.isEmpty()) a->setShortcut(key);
    connect(a, &QAction::triggered, this, [f = std::move(f)] { f(); });
    actions_[name] = a;
    return a;
  };
  // The edit commands go to the field being edited.
  auto editCommand = [](const char* slot) {
    // The focus is read when the command runs and not when the menu is built, so the command
    // reaches whichever field has the keyboard at that moment.
    return [slot] {
      QWidget* w = QApplication::focusWidget();
      if (!w) return;
      // QTextEdit and QPlainTextEdit have no "del" slot, so their selection is removed through a
      // cursor. A line edit's del() also removes the next character when nothing is selected.
      if (std::string(slot) == "del") {
        if (auto* line = qobject_cast<QLineEdit*>(w)) line->del();
        else if (auto* text = qobject_cast<QTextEdit*>(w)) text->textCursor().removeSelectedText();
        else if (auto* plain = qobject_cast<QPlainTextEdit*>(w)) plain->textCursor().removeSelectedText();
        return;
      }
      // The slot is looked up by its signature, such as "cut()", before it is called. A widget
      // without it, for example a button, is left alone.
      const QByteArray signature = QByteArray(slot) + "()";
      if (w->metaObject()->indexOfMethod(signature.constData()) >= 0) QMetaObject::invokeMethod(w, slot);
    };
  };
  QMenu* file = menuBar()->addMenu("File");
  QMenu* edit = menuBar()->addMenu("Edit");
  QMenu* view = menuBar()->addMenu("View");
  QMenu* tools = menuBar()->addMenu("Tools");
  QMenu* linking = menuBar()->addMenu("Linking");
  QMenu* transmission = menuBar()->addMenu("Transmission");
  QMenu* window = menuBar()->addMenu("Window");
  QMenu* help = menuBar()->addMenu("Help");
  // The keys are the ids of the menus' titles, so retranslate can replace the plain English ones
  // given above.
  menus_ = {{"miFile", file}, {"miEdit", edit}, {"miView", view}, {"miTools", tools},
            {"miLinking", linking}, {"miTransmission", transmission}, {"miWindow", window}, {"miHelp", help}};

  add(file, "newReturn", [this] { newTaxDocument(); }, QKeySequence::New);
  add(file, "openReturn", [this] { openTaxDocument(); }, QKeySequence::Open);
  // Kept in a member because fillRecentMenu rebuilds its content each time the list of files
  // changes.
  recentMenu_ = file->addMenu("miOpenRecent");
  menus_["miOpenRecent"] = recentMenu_;
  add(file, "rollForward", [this] { rollforwardTaxDocument(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R));
  file->addSeparator();
  add(file, "closeReturn", [this] { closeTaxDocument(); }, QKeySequence::Close);
  add(file, "saveReturn", [this] { saveDocument(); }, QKeySequence::Save);
  add(file, "saveReturnAs", [this] { saveDocumentAs(); }, QKeySequence::SaveAs);
  file->addSeparator();
  add(file, "printReturn", [this] { printTaxReturn(); }, QKeySequence::Print);
  add(file, "printPreview", [this] { printPreview(); });
  add(file, "printForm", [this] { printCurrentForm(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_P));
  file->addSeparator();
  // Goes through closeEvent, so unsaved returns are asked about as they are when the window is
  // closed.
  add(file, "quit", [this] { close(); }, QKeySequence::Quit);

  // Undo and Redo: the typing of the field being edited while it has some, else the return's steps.
  add(edit, "undo", [this, editCommand] { undoOrRedo(true, editCommand); }, QKeySequence::Undo);
  // Passes the factory itself, so that undoOrRedo can ask it for the field's own undo or redo when
  // that should run.
  add(edit, "redo", [this, editCommand] { undoOrRedo(false, editCommand); }, QKeySequence::Redo);
  edit->addSeparator();
  add(edit, "cut", editCommand("cut"), QKeySequence::Cut);
  add(edit, "copy", editCommand("copy"), QKeySequence::Copy);
  add(edit, "paste", editCommand("paste"), QKeySequence::Paste);
  add(edit, "deleteText", editCommand("del"));
  add(edit, "selectAll", editCommand("selectAll"), QKeySequence::SelectAll);
  edit->addSeparator();
  add(edit, "removeForm", [this] { removeSelectedForm(); });
  add(edit, "removeAllOverrides", [this] { removeAllOverrides(); });
  edit->addSeparator();
  // The platform's preferences shortcut; Ctrl+, where it has none.
  QAction* prefs = add(edit, "preferences", [this] { showPreferences(); });
  prefs->setMenuRole(QAction::PreferencesRole);
  const auto prefKeys = QKeySequence::keyBindings(QKeySequence::Preferences);
  if (prefKeys.isEmpty())
    prefs->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Comma));
  else
    prefs->setShortcuts(prefKeys);

  add(view, "zoomIn", [this] { performZoomIn(); }, QKeySequence::ZoomIn);
  add(view, "zoomOut", [this] { performZoomOut(); }, QKeySequence::ZoomOut);
  add(view, "actualSize", [this] { setZoomFactor(1.0); }, QKeySequence(Qt::CTRL | Qt::Key_0));
  add(view, "fitWidth", [this] { fitPageWidth(); }, QKeySequence(Qt::CTRL | Qt::Key_9));
  // Flips the member and not the check mark; setShowDiagnostics then sets the mark to match.
  auto* diag = add(view, "showDiagnostics", [this] { setShowDiagnostics(!showDiagnostics_); });
  diag->setCheckable(true);
  diag->setChecked(true);
  // Qt has already changed the check mark when the command runs, so isChecked() is the state
  // wanted. setStepsMode then sets it again to the same value.
  auto* steps = add(view, "stepsMode", [this] { setStepsMode(action("stepsMode")->isChecked()); },
                    QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_M));
  steps->setCheckable(true);
  steps->setChecked(false);
  add(view, "pageViewer", [this] { showCurrentPageViewer(); });
  auto* toolbarShown = add(view, "showToolbar", [this] {
    // The bar is found by the object name that the constructor gives it.
    if (auto* bar = findChild<QToolBar*>("mainToolbar")) bar->setVisible(action("showToolbar")->isChecked());
  });
  toolbarShown->setCheckable(true);
  toolbarShown->setChecked(true);
  view->addSeparator();
  add(view, "toggleLanguage", [this] { toggleLanguage(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_L));

  add(tools, "netFile", [this] { processCIF(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
  add(tools, "cifWebPage", [this] { fileThroughFilingPage(); });
  add(tools, "importGIFI", [this] { importGIFIFile(); }, QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_G));
  tools->addSeparator();
  add(tools, "printFormats", [this] { managePrintFormats(); });
  add(tools, "pensionOptimization", [] {});
  add(tools, "calculator", [this] { showCalculator(); });
  // The personal-return filing commands, enabled by their properties; a corporation return
  // does not show their menu.
  add(transmission, "eFile", [this] { eFile(); });
  add(transmission, "mRQ", [this] { mRQ(); });
  transmission->addSeparator();
  add(transmission, "transmitEFile", [this] { transmitEFile(); });
  add(transmission, "transmitT1013", [this] { transmitT1013(); });
  transmission->menuAction()->setVisible(!hideTransmissionMenu());

  // Linked returns are personal-return pairs; a corporation return has none, so the menu is
  // kept (its enabling follows the open returns) but not shown.
  add(linking, "linkReturns", [] {});
  add(linking, "unlinkReturns", [] {});
  linking->menuAction()->setVisible(!hideLinkMenu());

  add(window, "minimize", [this] { showMinimized(); }, QKeySequence(Qt::CTRL | Qt::Key_M));
  add(window, "zoomWindow", [this] { isMaximized() ? showNormal() : showMaximized(); });
  add(window, "bringAllToFront", [this] {
    showNormal();
    raise();
    activateWindow();
  });

  QAction* helpAction = add(help, "showHelp", [this] { showHelp(); });
  helpAction->setShortcuts({QKeySequence(Qt::Key_F1), QKeySequence(QKeySequence::HelpContents)});
  // With this context the help keys work in the program's other windows too, such as an open
  // dialog.
  helpAction->setShortcutContext(Qt::ApplicationShortcut);
  add(help, "about", [this] { showAbout(); });
  // States are worked out again as a menu opens, so the user sees them current even if a change
  // was not announced to the window.
  for (QMenu* m : {file, edit, view, tools, linking, transmission})
    connect(m, &QMenu::aboutToShow, this, [this] { updateActions(); });
}

// Chooses between two histories. A visible line edit with typing to take back, or to repeat,
// handles the command itself; otherwise the step comes from the selected return.
void MainController::undoOrRedo(bool undo, const std::function<std::function<void()>(const char*)>& editCommand) {
  QWidget* w = QApplication::focusWidget();
  auto* line = qobject_cast<QLineEdit*>(w);
  // Text being typed is undone first; a field of a closed pop-up (a pick list's search) is not.
  if (line && line->isVisible() && (undo ? line->isUndoAvailable() : line->isRedoAvailable())) {
    editCommand(undo ? "undo" : "redo")();
    return;
  }
  ReturnView* v = currentTaxReturnView();
  if (!v) return;
  // What the field still holds is stored first, so that the step is applied to the return as the
  // user sees it.
  v->commitEditing();
  UndoSteps& steps = v->undoSteps();
  undo ? steps.undo() : steps.redo();
  // The step changes the return behind the form, so the form has to be brought up to date, and the
  // menu texts after it.
  v->updateCurrentActiveForm();
  updateActions();
}

void MainController::retranslate() {
  // Comes first, since each text below is looked up in the tables this loads again.
  TaxLocalization::reload();
  for (auto& [name, menu] : menus_) menu->setTitle(tr2(name.c_str()));
  for (auto& [name, a] : actions_) a->setText(tr2(name.c_str()));
  // A text equal to the id means the tables have no entry for it, and a built-in one is used.
  if (QAction* prefs = action("preferences"); prefs && prefs->text() == "preferences")
    prefs->setText(OptionsMgr::isEnglish() ? QString::fromUtf8("Pre&ferences…") : QString::fromUtf8("Pré&férences…"));
  if (openReturnsLabel_) openReturnsLabel_->setText(tr2("titleOpenReturns"));
  startup_->retranslate();
  for (ReturnView* v : views_) v->retranslate();
  // The first entry of the list is a translated title, so the list is filled again. updateActions
  // follows at the end of this method because the loop above gave Undo and Redo their plain names.
  reloadCombo();
  fillRecentMenu();
  updateActions();
}

// Sets the state of the commands from the selected return, the installed hooks and the zoom. It is
// called after each change that can affect one of them and changes nothing in the returns, so an
// extra call does no harm.
void MainController::updateActions() {
  const bool selected = taxReturnSelected();
  const ShellHooks& hooks = ShellHooks::shared();
  auto enable = [this](const char* name, bool on) {
    if (auto* a = action(name)) a->setEnabled(on);
  };
  auto docs = documents();
  ReturnView* v = currentTaxReturnView();
  // Typed text not yet stored counts: Save stores it first.
  enable("saveReturn", v && docs && (docs->isDocumentDirty(v->document()) || v->hasEditInProgress()));
  for (const char* n : {"closeReturn", "saveReturnAs", "printForm", "removeAllOverrides"}) enable(n, selected);
  enable("printReturn", selected && hooks.printReturn);
  enable("printPreview", selected && hooks.printPreview);
  enable("printFormats", bool(hooks.editPrintFormats));
  enable("pageViewer", v && hooks.showPageViewer && v->formTab(v->currentForm()));
  // The menu's bounds: Zoom In up to 4.0, Zoom Out above 1.0; the toolbar's zoom items are
  // always enabled and reach the command's own bounds (3.0 and 0.6).
  enable("zoomIn", zoom_ < 4.0 - 1e-6);
  // The small margin absorbs rounding, as the zoom is worked out in steps of 0.2. At 1.0 the entry
  // is disabled; at 1.2 it is enabled.
  enable("zoomOut", zoom_ > 1.0 + 1e-6);
  enable("removeForm", canRemoveForm());
  enable("netFile", canNetFile());
  enable("cifWebPage", selected && hooks.showFilingPage);
  enable("importGIFI", canGIFIImport());
  enable("eFile", canEFile());
  enable("mRQ", canMrq());
  enable("transmitEFile", canEFile());
  enable("transmitT1013", canTransmitT1013());
  enable("pensionOptimization", canOptimizePension());
  enable("linkReturns", canLinkReturn());
  enable("unlinkReturns", canUnlinkReturn());
  // Named for the step they take back or again; disabled with none (a text field being typed
  // into has its own).
  const auto* focusLine = qobject_cast<QLineEdit*>(QApplication::focusWidget());
  const bool typing = focusLine && focusLine->isVisible();
  for (bool isUndo : {true, false}) {
    QAction* a = action(isUndo ? "undo" : "redo");
    if (!a) continue;
    // Empty when no return is selected or there is no step; the plain text is then shown. With a
    // name, it is put into the text.
    const QString name = !v ? QString() : isUndo ? v->undoSteps().undoName() : v->undoSteps().redoName();
    a->setText(name.isEmpty() ? tr2(isUndo ? "undo" : "redo") : tr2(isUndo ? "undoNamed" : "redoNamed").arg(name));
    // A visible line edit that has the keyboard keeps the command enabled without a step, so that
    // its own typing can be undone.
    a->setEnabled(!name.isEmpty() || typing);
  }
  enable("stepsMode", hooks.stepsModeChanged || hooks.stepSections);
  if (auto* a = action("stepsMode")) a->setChecked(stepsMode_);
  updateWindowTitle();
}

void MainController::updateWindowTitle() {
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) {
    setWindowTitle(applicationTitle_);
    setWindowModified(false);
    return;
  }
  auto name = docs->fileName(v->document());
  // A return that has no file yet is shown by its display text.
  const QString shown = name && !name->empty() ? QFileInfo(qs(*name)).fileName() : v->taxReturnDisplayText();
  // "[*]" is where the window shows its unsaved mark.
  setWindowTitle(shown + "[*] - " + applicationTitle_);
  // Typing that is not stored yet counts as unsaved, by the same test that enables Save.
  setWindowModified(docs->isDocumentDirty(v->document()) || v->hasEditInProgress());
}

void MainController::showStatus(const QString& text) { statusBar()->showMessage(text); }

QString MainController::statusText() const { return statusBar()->currentMessage(); }

// ---- the open-returns list -------------------------------------------------------------------

void MainController::reloadCombo() {
  // Fills the list again from views_, keeping the order on which the other methods rely: entry i +
  // 1 is views_[i]. The flag stops the signals meanwhile, so a caller that needs the view switched
  // calls showSelected itself.
  reloading_ = true;
  // The list is empty the first time and answers -1, which becomes 0.
  const int current = std::max(0, combo_->currentIndex());
  combo_->clear();
  combo_->addItem(tr2("titleStartupWindow"));
  for (ReturnView* v : views_) combo_->addItem(v->taxReturnDisplayText());
  // Keeps the position when it still exists. With entry 3 selected and two returns left there are
  // 3 entries, so min(3, 2) selects entry 2.
  combo_->setCurrentIndex(std::min(current, combo_->count() - 1));
  reloading_ = false;
}

bool MainController::taxReturnSelected() const { return combo_->currentIndex() > 0; }

ReturnView* MainController::currentTaxReturnView() const {
  const int i = combo_->currentIndex();
  // Entry 0 is the start-up view. The upper bound covers a list that still has more entries than
  // there are views.
  if (i <= 0 || i > static_cast<int>(views_.size())) return nullptr;
  return views_[i - 1];
}

DocumentImplPtr MainController::currentActiveDocument() const {
  ReturnView* v = currentTaxReturnView();
  return v ? v->documentPtr() : nullptr;
}

// The pointer belongs to this window and is valid until removeViewFor or the destructor deletes
// the view. Null means no open return has this ID.
ReturnView* MainController::taxReturnViewForDocumentID(const std::string& documentID) const {
  for (ReturnView* v : views_)
    if (v->documentID() == documentID) return v;
  return nullptr;
}

void MainController::selectReturn(const std::string& documentID) {
  ReturnView* v = taxReturnViewForDocumentID(documentID);
  if (!v) return;
  // A view just added has no entry yet; without this its index would lie past the end of the list.
  reloadCombo();
  const int index = static_cast<int>(std::find(views_.begin(), views_.end(), v) - views_.begin()) + 1;
  // The combo box signals only a change of index. When the right entry is already selected, the
  // view has to be switched here.
  if (combo_->currentIndex() == index) showSelected();
  else combo_->setCurrentIndex(index);
}

void MainController::showSelected() {
  ReturnView* v = currentTaxReturnView();
  // The cast gives both branches one type: the return's view, or the start-up view when there is
  // none.
  stack_->setCurrentWidget(v ? static_cast<QWidget*>(v) : startup_);
  updateActions();
  updateCurrentActiveForm();
}

// Changes the texts in place, so the selection stays. The loop also stops at the end of the list,
// because addViewFor adds a view before its entry exists.
void MainController::returnsChanged() {
  // A changed name or business number shows at once in the list.
  for (size_t i = 0; i < views_.size() && i + 1 < static_cast<size_t>(combo_->count()); ++i)
    combo_->setItemText(static_cast<int>(i) + 1, views_[i]->taxReturnDisplayText());
  updateActions();
}

// ---- commands --------------------------------------------------------------------------------

void MainController::showPreferences() {
  PrefViewController prefs;
  // Called by the panel after a save; the view is looked up then, and the form is drawn again
  // under the new options.
  prefs.afterSave = [this] {
    if (ReturnView* v = currentTaxReturnView()) v->redrawCurrentForm();
  };
  prefs.showPrefPanel(this);
}

// Makes the window of a return with the current zoom, diagnostics and steps settings, so that it
// matches the ones already open. It adds no entry to the list: callers go on to selectReturn,
// which does.
ReturnView* MainController::addViewFor(const DocumentImplPtr& doc, bool fromFile) {
  auto* view = new ReturnView(doc, zoom_, stack_, fromFile);
  view->setShowDiagnostics(showDiagnostics_);
  if (stepsMode_) view->setStepMode(true);
  stack_->addWidget(view);
  connect(view, &ReturnView::displayTextChanged, this, [this] { returnsChanged(); });
  connect(view, &ReturnView::edited, this, [this] { updateActions(); });
  views_.push_back(view);
  return view;
}

ReturnView* MainController::newTaxDocument() {
  auto docs = documents();
  if (!docs) return nullptr;
  auto doc = std::make_shared<DocumentImpl>(mainUI_);
  // The return joins the set before its view is made and the province is chosen.
  docs->addNewReturn(doc);
  ReturnView* view = addViewFor(doc);
  // The forms come with the province of return: the default one to start with.
  view->setProvinceOfReturn(ProvinceCodeMapping::getOurProvCodeFromProvName("Ontario"), false);
  // Choosing the province changes the return. The mark is cleared afterwards, so an untouched new
  // return is not asked about when it is closed.
  doc->setDirty(false);
  selectReturn(doc->documentID());
  return view;
}

namespace {

// Lists only what the open panel's context allows (exact extensions, folders always).
class PanelFilter : public QSortFilterProxyModel {
public:
  explicit PanelFilter(int context, QObject* parent) : QSortFilterProxyModel(parent), context_(context) {}

protected:
  bool filterAcceptsRow(int row, const QModelIndex& parent) const override {
    auto* files = qobject_cast<QFileSystemModel*>(sourceModel());
    // With another kind of source model there are no paths to test, and the rows are all shown.
    if (!files) return true;
    const QModelIndex index = files->index(row, 0, parent);
    return MainController::panelShouldShowFilename(context_, files->filePath(index).toStdString());
  }

private:
  int context_;
};

}  // namespace

std::optional<std::string> MainController::runOpenPanel(int context, const std::string& folder, const QString& title) {
  openPanelFileContext_ = context;
  QFileDialog panel(this, title, qs(folder));
  panel.setOption(QFileDialog::DontUseNativeDialog);  // the filter below needs Qt's own panel
  panel.setFileMode(QFileDialog::ExistingFile);
  panel.setAcceptMode(QFileDialog::AcceptOpen);
  panel.setLabelText(QFileDialog::Accept, tr2("choose"));
  // The dialog is the filter's parent and deletes it when the panel goes.
  panel.setProxyModel(new PanelFilter(context, &panel));
  // An accepted panel without a file is treated like a cancelled one.
  if (panel.exec() != QDialog::Accepted || panel.selectedFiles().isEmpty()) return std::nullopt;
  return panel.selectedFiles().front().toStdString();
}

void MainController::openTaxDocument() {
  const std::string folder = OptionsMgr::t2ClientFileFolder();
  openPanelFileContext_ = 0;
  // A panel set from outside replaces the dialog; its second argument tells an opening (false)
  // from a roll forward (true).
  std::optional<std::string> path = openPanel_ ? openPanel_(folder, false) : runOpenPanel(0, folder, tr2("chooseTaxFile"));
  if (path) openFile(*path, false);
}

// Like openTaxDocument, but it starts in last year's folder and has openFile carry the return into
// a new one.
void MainController::rollforwardTaxDocument() {
  const std::string folder = OptionsMgr::lastYrFileFolder();
  openPanelFileContext_ = 1;
  std::optional<std::string> path = openPanel_ ? openPanel_(folder, true) : runOpenPanel(1, folder, tr2("chooseTaxFile"));
  if (path) openFile(*path, true);
}

// Opens a file, or rolls it forward, and answers whether a return was opened. The checks go from
// cheap to costly: already open here, not a regular file, held elsewhere, unreadable, changed
// outside. Only then are returns read and given views. The lock is local until the end, so each
// early return lets it go.
bool MainController::openFile(const std::string& path, bool rollForward) {
  auto docs = documents();
  if (!docs) return false;
  if (!rollForward) {
    // The file of an open return is not opened a second time.
    std::error_code ec;
    // Resolves links and "..", so two spellings of one path compare equal. If either path cannot
    // be resolved, the two count as different.
    const fs::path wanted = fs::weakly_canonical(path, ec);
    for (ReturnView* v : views_) {
      auto name = docs->fileName(v->document());
      if (!name || name->empty()) continue;
      std::error_code ec2;
      if (fs::weakly_canonical(*name, ec2) == wanted && !ec && !ec2) {
        TaxMessageBox::showMessage("AlreadyOpenFile");
        selectReturn(v->documentID());
        return false;
      }
    }
  }
  // A folder, a named pipe or a device is said to be one, not "no such file".
  switch (pathKind(path)) {
    case PathKind::Folder: TaxMessageBox::showErrorWithDetail("NotAReturnFileFolder", path); return false;
    case PathKind::Fifo: TaxMessageBox::showErrorWithDetail("NotAReturnFileFifo", path); return false;
    case PathKind::Device: TaxMessageBox::showErrorWithDetail("NotAReturnFileDevice", path); return false;
    case PathKind::Other: TaxMessageBox::showErrorWithDetail("NotAReturnFileOther", path); return false;
    // A missing file goes on like a regular one, and the steps below report that it cannot be
    // opened.
    case PathKind::Missing:
    case PathKind::File: break;
  }
  // The file stays locked while its returns are open here; last year's file is only read.
  std::shared_ptr<ReturnFileLock> lock;
  if (!rollForward) {
    std::string holder;
    // Null means the file is in use elsewhere, and `holder` says by whom for the message.
    lock = ReturnFileLock::acquire(path, &holder);
    if (!lock) {
      TaxMessageBox::showErrorWithDetail("ReturnOpenElsewhere", path + " (" + holder + ")");
      return false;
    }
  }
  std::shared_ptr<FileStructure> file;
  try {
    file = FileStructure::open(path, !rollForward);
  } catch (const std::exception& e) {
    logger("shell").warn("cannot open {}: {}", path, e.what());
    TaxMessageBox::showError("InvalidFile");
    return false;
  }
  // A null file is told apart from an exception: the file could be read, but it is not a valid
  // return file.
  if (!file) {
    TaxMessageBox::showError("NotAValidFileLong");
    return false;
  }
  if (file->integrity() == FileIntegrity::Changed &&
      TaxMessageBox::askYesNo(TaxMessageBox::textForMessageID("ChangedOutsideQuestion"), qs(path)) !=
          TaxMessageBox::OK)
    return false;
  OpenedReturns opened;
  try {
    if (rollForward) {
      opened = rollForwardFile(*file, *docs, mainUI_);
    } else {
      // A file of an older forms version of this year is converted as it is read.
      std::shared_ptr<Loadable> cursor = openingCursorForFile(file);
      // Not set when a conversion cursor exists, since that cursor then does the reading from the
      // file.
      if (!cursor) file->setDropPagesOnceRead(true);  // read once, then released
      opened = openReturnsFromCursor(cursor ? *cursor : *file, path, *docs, mainUI_);
    }
  } catch (const std::exception& e) {
    logger("shell").warn("cannot read {}: {}", path, e.what());
    TaxMessageBox::showError("InvalidFile");
    return false;
  }
  // Logged in any case; the user is told further down, once there are returns to show.
  for (auto& f : opened.failures) logger("shell").warn("opening {}: {}", path, f);
  if (!opened.alreadyOpen.empty()) {
    TaxMessageBox::showMessage("AlreadyOpenFile");
    for (auto& d : opened.alreadyOpen) {
      // Searched by ID first and by display ID second, and the first match is brought to the
      // front. More than one file can hold the same return, so this can happen although the path
      // is new.
      if (auto same = docs->findDocumentById(d->documentID())) {
        selectReturn(same->documentID());
        break;
      }
      if (auto same = docs->findDocumentBySin(d->documentDisplayID())) {
        selectReturn(same->documentID());
        break;
      }
    }
  }
  // Nothing new to show, either because the returns were already open or because none could be
  // read.
  if (opened.opened.empty()) return false;
  for (auto& doc : opened.opened) {
    doc->setMainUI(mainUI_);
    ReturnView* view = addViewFor(doc, true);
    view->addTabsForLoadedForms();
  }
  // With several returns in a file, the last one is shown.
  auto last = opened.opened.back();
  selectReturn(last->documentID());
  if (ReturnView* v = currentTaxReturnView()) {
    const std::string lastForm = last->systemText("LastSelectedForm");
    // Goes back to the form that was selected when the return was saved; with no form noted, the
    // view keeps its own choice.
    if (!lastForm.empty()) v->selectFormInTabs(lastForm);
    v->retranslate();
  }
  if (!rollForward) {
    noteRecentFile(path);
    // Each pair shares the one lock, so the file stays held until the last of them lets it go. A
    // roll forward has no lock and is not noted as recent, as last year's file is only read.
    for (auto& doc : opened.opened)
      if (auto pair = docs->findRelatedDocumentById(doc->documentID())) pair->guardFile(lock, path);
  }
  if (!opened.failures.empty()) {
    // The file keeps what could not be read: the returns lose their tie to it, so a save
    // asks for a new file instead of writing over it without those forms.
    if (!rollForward)
      for (auto& doc : opened.opened) docs->setFileNameFor(doc->documentID(), std::string());
    std::string detail;
    for (const auto& f : opened.failures) detail += (detail.empty() ? "" : "\n") + f;
    TaxMessageBox::showErrorWithDetail("FormsNotRead", detail);
  }
  if (!opened.refused.empty()) {
    // The roll forward's summary: last year's values that were not carried, cell by cell.
    std::string detail;
    for (const auto& r : opened.refused) detail += (detail.empty() ? "" : "\n") + r;
    TaxMessageBox::showMessageWithDetail("RollForwardValuesRefused", detail);
  }
  // Also true when some forms could not be read: the returns are open, and the user has been told
  // what is missing.
  return true;
}

// Asked by the save panel before a path is accepted. The selected return is left out, because
// saving it over its own file is allowed.
bool MainController::isFileOfAnotherReturn(const std::string& path) const {
  auto docs = documents();
  const ReturnView* current = currentTaxReturnView();
  if (!docs) return false;
  std::error_code ec;
  const fs::path wanted = fs::weakly_canonical(path, ec);
  // A path that cannot be resolved matches no open file.
  if (ec) return false;
  for (ReturnView* v : views_) {
    if (v == current) continue;
    auto name = docs->fileName(v->document());
    if (!name || name->empty()) continue;
    std::error_code ec2;
    if (fs::weakly_canonical(*name, ec2) == wanted && !ec2) return true;
  }
  return false;
}

// Tells the user how a save ended. A failure gets a message and a success gets the status bar and
// a recent-files entry; any other outcome, such as a cancelled panel, passes in silence.
void MainController::reportSave(const SaveResult& r) {
  if (r.outcome == SaveOutcome::Failed) {
    logger("shell").warn("save failed: {}", r.error);
    TaxMessageBox::showErrorWithDetail("SaveFailed", r.error);
    showStatus(TaxMessageBox::textForMessageID("SaveFailed"));
  } else if (r.outcome == SaveOutcome::Saved) {
    ReturnView* v = currentTaxReturnView();
    auto docs = documents();
    auto name = v && docs ? docs->fileName(v->document()) : std::nullopt;
    showStatus(tr2("statusSaved").arg(qs(name.value_or(std::string()))));
    // A saved file is a recent one at once, not only once closed.
    if (name && !name->empty()) noteRecentFile(*name);
  }
}

SaveResult MainController::saveDocument() {
  SaveResult r;
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) return r;
  v->commitEditing();
  // Tested after typed text is stored, since that can be what makes the return dirty. With nothing
  // to save, the result stays as it was created and nothing is reported.
  if (!docs->isDocumentDirty(v->document())) return r;
  v->document().calculateAll();
  // The three flags ask for removal from the set, for saving, and for a new file name: here the
  // return is saved to its file and stays open.
  r = docs->saveAndRemove(v->documentID(), false, true, false);
  reportSave(r);
  updateActions();
  return r;
}

SaveResult MainController::saveDocumentAs() {
  SaveResult r;
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) return r;
  // Unlike saveDocument, there is no test for changes: a copy under a new name makes sense for an
  // unchanged return too.
  v->commitEditing();
  v->document().calculateAll();
  r = docs->saveAndRemove(v->documentID(), false, true, true);
  reportSave(r);
  updateActions();
  return r;
}

void MainController::removeViewFor(const std::string& documentID) {
  ReturnView* v = taxReturnViewForDocumentID(documentID);
  if (!v) return;
  // Leaves views_ before it is deleted, so no loop over the views meets a dead pointer. Taking a
  // widget out of the stack does not delete it, hence the delete below. The list must be reloaded
  // by the caller.
  views_.erase(std::find(views_.begin(), views_.end(), v));
  stack_->removeWidget(v);
  delete v;
}

// Closes the selected return with those of its group, after offering to save. False means it is
// still open, because the user cancelled or the save did not succeed; closeAll then stops. With no
// return selected there is nothing to close, which counts as success.
bool MainController::closeTaxDocument() {
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) return true;
  v->commitEditing();
  const std::string id = v->documentID();
  bool save = false;
  if (docs->isDocumentDirty(v->document())) {
    QString text = TaxMessageBox::textForMessageID("saveFileOrNot");
    if (auto name = docs->fileName(v->document()); name && !name->empty()) text += "\n" + qs(*name);
    const int answer = TaxMessageBox::askSave(text);
    if (answer == TaxMessageBox::Cancel) return false;
    // Three answers are possible: OK saves, Cancel was handled above, and anything else closes
    // without saving.
    save = answer == TaxMessageBox::OK;
  }
  // Returns kept together close together. The IDs are copied now because the views and returns are
  // gone later; a return without a group is a group of one.
  std::vector<std::string> group;
  for (auto& d : docs->documentsForId(id))
    if (d) group.push_back(d->documentID());
  if (group.empty()) group.push_back(id);
  if (save) v->document().calculateAll();
  // The windows of the group go before their returns leave the set.
  SaveResult r;
  if (save) {
    // Saves without removing. The views are still there, so a failure leaves everything as it was.
    r = docs->saveAndRemove(group.front(), false, true, false);
    if (!r.ok()) {
      reportSave(r);
      return false;  // a cancelled panel or a failed write keeps the return open
    }
  }
  for (auto& gid : group) removeViewFor(gid);
  // Now the flags are reversed: the group is removed from the set and nothing is written.
  r = docs->saveAndRemove(group.front(), true, false, false);
  reloadCombo();
  combo_->setCurrentIndex(0);
  // Selects the last return still open, or with none left the start-up view at entry 0.
  combo_->setCurrentIndex(static_cast<int>(views_.size()));
  showSelected();
  return true;
}

bool MainController::closeAll() {
  // Each turn selects the last return and closes it, which removes at least one view, so the loop
  // ends. A cancel stops it there, and returns closed before that stay closed.
  while (!views_.empty()) {
    reloadCombo();
    combo_->setCurrentIndex(static_cast<int>(views_.size()));
    if (!closeTaxDocument()) return false;
  }
  return true;
}

void MainController::closeEvent(QCloseEvent* event) {
  if (!closeAll()) {
    event->ignore();
    return;
  }
  std::error_code ec;
  fs::create_directories(configFolder(), ec);
  // Written only once the returns are closed, in the one-line form that the constructor reads. A
  // cancelled close leaves the earlier file as it was.
  std::ofstream(configFolder() / "window-geometry", std::ios::trunc) << saveGeometry().toBase64().toStdString() << "\n";
  event->accept();
}

bool MainController::canRemoveForm() const {
  ReturnView* v = currentTaxReturnView();
  return v && v->canRemoveForm();
}

void MainController::removeSelectedForm() {
  if (ReturnView* v = currentTaxReturnView()) v->removeForm(v->currentForm());
  updateActions();
}

void MainController::toggleLanguage() {
  // Typed text is stored in each return before the change redraws the forms, so none of it is
  // lost.
  for (ReturnView* v : views_) v->commitEditing();
  // Saving the language posts the preference change, which retranslates every window.
  OptionsMgr::setLanguage(OptionsMgr::isEnglish() ? "French" : "English");
}

void MainController::setZoomFactor(double zoom) {
  // Limits the zoom to 0.6 to 3.0 and rounds it to the nearest step: 1.25 gives 0.25 / 0.2 = 1.25,
  // so step 1 and a zoom of 1.2; 5.0 becomes 3.0, step 10. Working the zoom out from a whole step
  // keeps rounding errors from adding up.
  zoomStep_ = static_cast<int>(std::lround((std::clamp(zoom, 0.6, 3.0) - 1.0) / 0.2));
  zoom_ = 1.0 + 0.2 * zoomStep_;
  for (ReturnView* v : views_) v->setZoom(zoom_);
  // Sent after zoom_ has its new value; observers get a pointer to the member and not a copy.
  NotificationCenter::defaultCenter().post("ZoomFactorChanged", &zoom_);
  updateActions();
}

void MainController::fitPageWidth() {
  ReturnView* v = currentTaxReturnView();
  FormTab* tab = v ? v->formTab(v->currentForm()) : nullptr;
  // Rounded down below, as rounding to the nearest step could be too wide: 1.35 gives 1.75 steps,
  // so step 1 and 1.2, not 1.4. The tiny amount added there keeps a width that is exactly on a
  // step from falling to the one beneath. Zero stands for no tab.
  const double fit = tab ? tab->fitWidthZoom() : 0;
  if (fit <= 0) return;
  // The largest zoom step that still fits.
  setZoomFactor(1.0 + 0.2 * std::floor((std::clamp(fit, 0.6, 3.0) - 1.0) / 0.2 + 1e-9));
}

void MainController::performZoomIn() {
  // Step 10 is 1.0 + 0.2 * 10 = 3.0, the upper limit.
  if (zoomStep_ < 10) setZoomFactor(1.0 + 0.2 * (zoomStep_ + 1));
}

void MainController::performZoomOut() {
  // Step -2 is 1.0 - 0.4 = 0.6, the lower limit.
  if (zoomStep_ > -2) setZoomFactor(1.0 + 0.2 * (zoomStep_ - 1));
}

// Writes the current form as a PDF file, opens it and answers its path. Failing to make the
// summary pages is only logged, and the form is printed all the same.
std::optional<std::string> MainController::printCurrentForm() {
  ReturnView* v = currentTaxReturnView();
  if (!v) return std::nullopt;
  v->commitEditing();
  DocumentImpl& doc = v->document();
  doc.calculateAll();
  try {
    doc.pdfImage(9999, true);  // the Alberta summary pages as the return stands
  } catch (const std::exception& e) {
    logger("shell").warn("the Alberta summary pages cannot be made: {}", e.what());
  }
  const std::string formName = v->currentForm();
  // The form must have a tab in the window as well as exist in the return.
  FormDocElement* form = v->formTab(formName) ? doc.findForm(formName) : nullptr;
  if (!form) return std::nullopt;
  // Every copy of the form, each page as it prints (not only the copy shown).
  std::vector<std::unique_ptr<PageView>> pages;
  for (PageDocument* page : form->getPrintablePages(true)) {
    if (auto spec = GenHelper::shared().buildPageView(doc, page->name(), page->instance(), form))
      pages.push_back(std::make_unique<PageView>(page, spec));
  }
  if (pages.empty()) return std::nullopt;
  // Plain pointers for the printer; `pages` owns the views and has to live until the file is
  // written.
  std::vector<PageView*> printed;
  for (auto& p : pages) printed.push_back(p.get());
  // For example "Roy", "123" and the form "S1" give "Roy123_S1.pdf" once the extension is added.
  const std::string name = safeFileName(doc.lastName() + doc.documentDisplayID() + "_" + formName, '-');
  const std::string folder = OptionsMgr::pdfFileFolder();
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto path = pathInFolder(folder, name + ".pdf");
  if (!path || !PagePrinter::writePdf(qs(*path), printed)) {
    logger("shell").warn("cannot write the PDF file of {} in {}", formName, folder);
    TaxMessageBox::showError("PdfFailed");
    return std::nullopt;
  }
  showStatus(tr2("statusPdfWritten").arg(qs(*path)));
  // The file is already written here, so failing to show it is logged and the path is answered
  // anyway.
  if (fileOpener_) fileOpener_(*path);
  else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(qs(*path)))) logger("shell").warn("cannot show {}", *path);
  return path;
}

void MainController::removeAllOverrides() {
  ReturnView* v = currentTaxReturnView();
  if (!v) return;
  // Done before the question, so that an override just typed is stored in time to be removed with
  // the others.
  v->commitEditing();
  if (TaxMessageBox::showMessageWithCancel("removeAllOverridesQuestion", true) == TaxMessageBox::Cancel)
    return;
  v->document().removeAllOverrides();
  // The notification that follows names no cell, because values anywhere in the return may have
  // changed.
  v->document().setDirty(true);
  EventManager::notifyCellUpdate(v->document(), std::nullopt, std::nullopt, 0);
}

void MainController::setShowDiagnostics(bool show) {
  showDiagnostics_ = show;
  // Keeps the menu's mark right when the call does not come from the menu. Setting it fires no
  // command.
  if (auto* a = action("showDiagnostics")) a->setChecked(show);
  for (ReturnView* v : views_) v->setShowDiagnostics(show);
}

// ---- engine requests -------------------------------------------------------------------------

void MainController::updateCurrentActiveForm() {
  if (ReturnView* v = currentTaxReturnView()) v->updateCurrentActiveForm();
}

// Answers for the selected return only; a form open in another return's tabs does not count.
bool MainController::isFormVisibleInTabs(const std::string& formName) {
  ReturnView* v = currentTaxReturnView();
  return v && v->isFormVisibleInTabs(formName);
}

void MainController::setFocusToDocument(const std::string& documentID, const std::string& form, const std::string& page,
                                        const std::string& element) {
  ReturnView* v = taxReturnViewForDocumentID(documentID);
  if (!v) return;
  // The return is brought to the front first, because the keyboard focus can only go to a cell
  // that is shown.
  selectReturn(documentID);
  v->focusFormCell(form, page, element);
}

void MainController::showTaxMessageDialog(const std::string& key, const std::vector<std::string>& arguments) {
  auto known = TaxLocalization::table(OptionsMgr::isEnglish() ? "English" : "French").find("TaxMessages", key);
  if (!known) {
    // Not a message id: the text is shown as it stands, never as a format.
    TaxMessageBox::showMessageWithCancel(key, false);
    return;
  }
  QString text = qs(*known);
  // Only the first argument is used, and it fills each "%@" in the text. Without arguments " (%@)"
  // is removed with its brackets before any bare "%@", so "Not found (%@)" becomes "Not found" and
  // not "Not found ()".
  if (!arguments.empty()) text.replace("%@", qs(arguments.front()));
  else text.replace(" (%@)", QString()).replace("%@", QString());
  TaxMessageBox::showMessageWithCancel(text.toStdString(), false);
}

// ---- recent files ------------------------------------------------------------------------------

std::vector<std::string> MainController::recentFiles() const {
  std::vector<std::string> out;
  // A file that does not exist yet reads as an empty list.
  std::ifstream in(recentFilesPath());
  std::string line;
  while (std::getline(in, line))
    if (!line.empty()) out.push_back(line);
  return out;
}

void MainController::noteRecentFile(const std::string& path) {
  if (path.empty()) return;
  std::vector<std::string> list = recentFiles();
  // Removing the path before putting it in front moves a known file to the top without a double
  // entry. Paths are compared as text, so two spellings of one file are two entries.
  list.erase(std::remove(list.begin(), list.end(), path), list.end());
  list.insert(list.begin(), path);
  if (list.size() > kMaxRecent) list.resize(kMaxRecent);
  std::error_code ec;
  fs::create_directories(recentFilesPath().parent_path(), ec);
  {
    // Closed before the menu reads the list again.
    std::ofstream out(recentFilesPath(), std::ios::trunc);
    for (auto& p : list) out << p << "\n";
    out.close();
    // Tested after the close, since buffered text may reach the disk only then and fail there.
    if (!out) logger("shell").warn("cannot write {}", recentFilesPath().string());
  }
  fillRecentMenu();
}

void MainController::fillRecentMenu() {
  if (!recentMenu_) return;
  // Rebuilt from the file each time, so the menu and the start-up view show the same list.
  recentMenu_->clear();
  for (const std::string& p : recentFiles()) {
    auto* a = recentMenu_->addAction(QFileInfo(qs(p)).fileName());
    a->setToolTip(qs(p));
    // The path is captured as a copy, because the loop's list is gone when the entry is chosen.
    connect(a, &QAction::triggered, this, [this, p] { openFile(p, false); });
  }
  // The submenu and the entry that opens it have separate states, so both are set.
  recentMenu_->setEnabled(!recentMenu_->isEmpty());
  recentMenu_->menuAction()->setEnabled(!recentMenu_->isEmpty());
  if (startup_) startup_->setRecentFiles(recentFiles());
}

}  // namespace ld
