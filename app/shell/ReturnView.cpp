/*
 * Shows one open return in a window: a foldable identification pane on top, the form list and form
 * tabs in the middle, the diagnostics below. FormTab draws one copy of one form at a time from the
 * DocumentImpl, and ReturnView holds the tabs together with the undo steps and the store behind
 * the identification. Update events of the engine come back through an observer, which refreshes
 * the title, the override icons and, once per turn of the event loop, the diagnostics. Page
 * widgets point into the return's elements, so a form or copy loses its widgets before the engine
 * removes it. Steps mode borrows the same tab widget, and the form tabs are set aside until it
 * ends.
 */
#include "app/shell/ReturnView.h"

#include <algorithm>
#include <cctype>
#include <iostream>
#include <optional>

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSplitter>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "app/dialogs/DocumentIdStore.h"
#include "app/dialogs/T2IDController.h"
#include "app/dialogs/Localization.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/SummaryTable.h"
#include "app/shell/UndoSteps.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/Groups.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/PageView.h"
#include "engine/views/ViewSupport.h"
#include "helperkit/DateConversions.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"
#include "foundation/Log.h"

namespace ld {

namespace {

const char* kPage = "ReturnView";

// Looked up on each call and possibly null, so the callers test it before they use it.
SuiteCataloguePtr catalogue() { return ServiceContainer::container().service<SuiteCatalogue>("FormsManager"); }


// The entry depends on both the province and the non-resident province of the return, so one form
// name can give another entry after a change of province. Null means no catalogue or no such form;
// callers then fall back to the form's name or treat the form as not required.
FormCataloguePtr catalogueEntry(DocumentImpl& doc, const std::string& formName) {
  auto cat = catalogue();
  if (!cat) return nullptr;
  return cat->formForProvince(doc.province(), formName, doc.nonResiProvince());
}

// Whether a page has a drawn definition in this build.
bool pageIsDrawn(const std::string& page) {
  // A page counts as drawn when the class bound to its name answers the selector made of that name
  // and "_Func:"; a page "X" needs "X_Func:".
  auto cls = ServiceContainer::boundClass(page);
  return cls && cls->respondsTo(page + "_Func:");
}

// False for an empty list, so a form without pages is handled like one that is not drawn.
bool anyPageDrawn(const std::vector<std::string>& pages) {
  return std::any_of(pages.begin(), pages.end(), pageIsDrawn);
}

// Forwards the return's update events to its window (the engine keeps observers shared).
class ReturnViewObserver : public EventObserver {
public:
  explicit ReturnViewObserver(ReturnView* v) : view_(v) {}
  // Updates of any return arrive here; comparing the addresses lets through those of this window's
  // own return.
  void updateYourSelf(ScriptDocument& doc) override {
    if (view_ && &doc == &view_->document().scriptDocument()) view_->updateCurrentActiveForm();
  }
  // Becomes null by itself when the window is destroyed, since the shared observer may live longer
  // than the window.
  QPointer<ReturnView> view_;
};

}  // namespace

// ---- one form --------------------------------------------------------------------------------

FormTab::FormTab(DocumentImpl& doc, const std::string& formName, double zoom, QWidget* parent)
    : QWidget(parent), doc_(doc), formName_(formName), zoom_(zoom) {
  auto* layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  auto* bar = new QHBoxLayout;
  copies_ = new QTabBar(this);
  copies_->setObjectName("copies");
  addCopy_ = new QPushButton(this);
  addCopy_->setObjectName("addCopy");
  removeCopy_ = new QPushButton(this);
  removeCopy_->setObjectName("removeCopy");
  bar->addWidget(copies_, 1);
  bar->addWidget(addCopy_);
  bar->addWidget(removeCopy_);
  layout->addLayout(bar);
  pages_ = new QTabWidget(this);
  pages_->setObjectName("pages");
  pages_->setTabBarAutoHide(true);  // a one-page form shows no page tabs
  layout->addWidget(pages_, 1);
  // Qt reports -1 when the last tab goes, and the copy already shown needs no second build; both
  // are ignored.
  connect(copies_, &QTabBar::currentChanged, this, [this](int i) {
    if (i >= 0 && i != instance_) showInstance(i);
  });
  connect(addCopy_, &QPushButton::clicked, this, [this] { addCopy(); });
  connect(removeCopy_, &QPushButton::clicked, this, [this] { removeCopy(); });
  // The copy and page bars are still empty here, so this labels the two buttons; rebuild then
  // makes the tabs with their titles.
  retranslate();
  rebuild();
}

// Instances count from 0 and titles from 1: instance 0 of a form titled "Income" reads "Income -
// 1". Without a catalogue title the form's name stands in.
QString FormTab::copyTitle(int instance) const {
  // Copies read "<title> - <n>".
  auto entry = catalogueEntry(doc_, formName_);
  const QString title = entry && !entry->title().empty() ? qs(entry->title()) : qs(formName_);
  return QString("%1 - %2").arg(title).arg(instance + 1);
}

void FormTab::retranslate() {
  addCopy_->setText(tr2("addCopy", kPage));
  removeCopy_->setText(tr2("removeCopy", kPage));
  for (int i = 0; i < copies_->count(); ++i) copies_->setTabText(i, copyTitle(i));
  // Entry i of views_ belongs to page tab i. A null view there marks a placeholder label, while
  // the notice for a whole form has no entry in views_ and is known by its object name.
  for (int i = 0; i < pages_->count(); ++i)
    if (auto* view = i < static_cast<int>(views_.size()) ? views_[i].second : nullptr) {
      const QString t = view->windowTitle();
      pages_->setTabText(i, t.isEmpty() ? qs(views_[i].first) : t);
    } else if (auto* label = qobject_cast<QLabel*>(pages_->widget(i)); label && i < static_cast<int>(views_.size())) {
      label->setText(tr2("pageNotAvailable", kPage) + " " + qs(views_[i].first));
    } else if (label && label->objectName() == "formNotAvailable") {
      label->setText(tr2("formNotAvailable", kPage));
    }
}

// Brings the copy bar in line with the document and then remakes the pages. It is called whenever
// the number of copies may have changed, and also to redraw pages whose source was remade.
void FormTab::rebuild() {
  FormDocElement* form = doc_.findForm(formName_);
  const int count = form ? form->instanceCount() : 0;
  const bool multiple = form && form->multiple();
  // Removing and adding tabs moves the current index; unblocked, that would call showInstance
  // midway and overwrite instance_ with a passing value.
  QSignalBlocker block(copies_);
  while (copies_->count() > 0) copies_->removeTab(0);
  for (int i = 0; i < count; ++i) copies_->addTab(copyTitle(i));
  copies_->setVisible(multiple);
  addCopy_->setVisible(multiple);
  removeCopy_->setVisible(multiple);
  // The last copy cannot be removed; removeCopy and removeCopyAt refuse it as well.
  removeCopy_->setEnabled(count > 1);
  // Keeps the shown copy in range: with instance_ 2 and two copies left it becomes 1, and with no
  // copies it becomes 0.
  if (instance_ >= count) instance_ = std::max(0, count - 1);
  copies_->setCurrentIndex(instance_);
  buildPages();
}

// Reached from the copy bar and from focusFormCell, which checks the range first. An index past
// the last copy would make buildPages show the notice instead of pages.
void FormTab::showInstance(int instance) {
  instance_ = instance;
  QSignalBlocker block(copies_);
  copies_->setCurrentIndex(instance);
  buildPages();
}

// Throws away the page widgets and builds those of copy instance_ anew, so a PageView pointer
// taken before this call must not be used after it.
void FormTab::buildPages() {
  // Remembered so that going from one copy to another stays on the same page; it is put back at
  // the end if it is still in range.
  const int current = pages_->currentIndex();
  while (pages_->count() > 0) {
    QWidget* w = pages_->widget(0);
    pages_->removeTab(0);
    // QTabWidget::removeTab takes the page out without deleting it, so the widget has to be
    // deleted by hand.
    delete w;
  }
  views_.clear();
  FormDocElement* form = doc_.findForm(formName_);
  // A form none of whose pages is drawn yet shows one notice instead of its pages.
  const bool drawn = form && instance_ < form->instanceCount() && anyPageDrawn(form->allPageNames());
  // When nothing is drawn the loop runs over an empty list, which leaves the tab widget empty and
  // leads to the notice below.
  for (const std::string& pageName : drawn ? form->allPageNames() : std::vector<std::string>()) {
    PageDocument* page = form->findElementInstance(pageName, instance_);
    // A page that already carries its view specification keeps it; GenHelper builds one only where
    // it is lacking.
    std::shared_ptr<PageViewSpec> spec = page ? page->pageView() : nullptr;
    if (page && !spec) spec = GenHelper::shared().buildPageView(doc_, pageName, instance_, form);
    if (!page || !spec) {
      // A page this build cannot draw still shows where it belongs.
      auto* placeholder = new QLabel(tr2("pageNotAvailable", kPage) + " " + qs(pageName));
      placeholder->setObjectName(qs("placeholder_" + pageName));
      placeholder->setAlignment(Qt::AlignCenter);
      pages_->addTab(placeholder, qs(pageName));
      // The null entry keeps views_ in step with the page tabs; without it the later pages would
      // be looked up one tab off.
      views_.emplace_back(pageName, nullptr);
      continue;
    }
    auto* scroll = new QScrollArea;
    scroll->setObjectName(qs("scroll_" + pageName));
    auto* view = new PageView(page, spec);
    view->setObjectName(qs(pageName));
    view->setZoomFactor(zoom_);
    view->resize(view->sizeAtZoom(zoom_));
    scroll->setWidget(view);
    // The view's size follows the zoom and not the room in the window, so the scroll area must not
    // stretch it.
    scroll->setWidgetResizable(false);
    scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    connect(view, &PageView::jumpRequested, this, &FormTab::jumpRequested);
    // Slots run in the order they were connected, so changed goes out before the undo step for the
    // same commit is recorded below.
    connect(view, &PageView::elementCommitted, this, [this](const QString&) { Q_EMIT changed(); });
    connect(view, &PageView::textEdited, this, &FormTab::edited);
    // The cell's state before and after a change, for Undo.
    connect(view, &PageView::aboutToChange, this, [this, view](const QString& element) {
      // The state before the change waits under the element's name until the commit; a second
      // announcement for the same element replaces the first.
      if (undo_ && view->page()) pending_[element.toStdString()] = undo_->cellStates(*view->page(), element.toStdString());
    });
    // Joins the stored state with the one after the commit into a single undo step. A commit that
    // was never announced has no state to go back to and records nothing.
    connect(view, &PageView::elementCommitted, this, [this, view](const QString& element) {
      auto it = pending_.find(element.toStdString());
      if (!undo_ || it == pending_.end() || !view->page()) return;
      undo_->noteCellChange(std::move(it->second), undo_->cellStates(*view->page(), it->first));
      // Erased last, because its key is still needed to read the new state; the move above empties
      // the value and leaves the key alone.
      pending_.erase(it);
    });
    // Status texts reach the main window through a hook; while it is unset they are dropped.
    connect(view, &PageView::statusMessage, this, [](const QString& text) {
      if (auto& status = ShellHooks::shared().showStatus) status(text.toStdString());
    });
    const QString title = view->windowTitle();
    pages_->addTab(scroll, title.isEmpty() ? qs(pageName) : title);
    views_.emplace_back(pageName, view);
    // The page's title follows the language, which the view learns after this tab does.
    connect(view, &QWidget::windowTitleChanged, this, [this, scroll, pageName](const QString& t) {
      // The tab is found again by its widget, as an index remembered from the build could have
      // shifted; -1 means that it is no longer shown.
      const int i = pages_->indexOf(scroll);
      if (i >= 0) pages_->setTabText(i, t.isEmpty() ? qs(pageName) : t);
    });
  }
  // Placeholders count as tabs too, so this is reached when the form is absent, the copy is out of
  // range or none of its pages is drawn.
  if (pages_->count() == 0) {
    // A form of the catalogue whose pages this version does not draw yet.
    auto* notAvailable = new QLabel(tr2("formNotAvailable", kPage));
    notAvailable->setObjectName("formNotAvailable");
    notAvailable->setAlignment(Qt::AlignCenter);
    notAvailable->setWordWrap(true);
    notAvailable->setMargin(24);
    pages_->addTab(notAvailable, qs(formName_));
  }
  if (current >= 0 && current < pages_->count()) pages_->setCurrentIndex(current);
}

// The value is also kept for the pages that buildPages makes later. Each view is resized here
// because its scroll area does not do it; placeholders have no view and are passed over.
void FormTab::setZoom(double zoom) {
  zoom_ = zoom;
  for (auto& [name, view] : views_) {
    if (!view) continue;
    view->setZoomFactor(zoom);
    view->resize(view->sizeAtZoom(zoom));
  }
}

// Divides the visible width, less a margin of 8, by the width of the page's frame: a viewport 608
// wide and a frame 600 wide give 1. Returns 0 when no drawn page is shown, which callers must not
// take for a zoom.
double FormTab::fitWidthZoom() const {
  auto* scroll = qobject_cast<QScrollArea*>(pages_->currentWidget());
  auto* view = scroll ? qobject_cast<PageView*>(scroll->widget()) : nullptr;
  if (!view || view->frameSize().width() <= 0) return 0;
  const int room = scroll->viewport()->width() - 8;
  return room / view->frameSize().width();
}

// Null both for a page the form lacks and for one that shows a placeholder; showPage tells the two
// apart.
PageView* FormTab::pageView(const std::string& page) const {
  for (auto& [name, view] : views_)
    if (name == page) return view;
  return nullptr;
}

// Leaves out placeholders, so an empty result means that the form has nothing drawn to show.
std::vector<PageView*> FormTab::pageViews() const {
  std::vector<PageView*> out;
  for (auto& v : views_)
    if (v.second) out.push_back(v.second);
  return out;
}

// Also succeeds for a placeholder, since the tab exists even though it has no view.
bool FormTab::showPage(const std::string& page) {
  for (size_t i = 0; i < views_.size(); ++i)
    if (views_[i].first == page) {
      pages_->setCurrentIndex(static_cast<int>(i));
      return true;
    }
  return false;
}

// Empty while the notice for the whole form is shown, because that tab has no entry in views_.
std::string FormTab::currentPage() const {
  const int i = pages_->currentIndex();
  return i >= 0 && i < static_cast<int>(views_.size()) ? views_[i].first : std::string();
}

// The user's command: it adds the copy through addCopyAt and then records the undo step.
void FormTab::addCopy() {
  FormDocElement* form = doc_.findForm(formName_);
  if (!form || !form->multiple()) return;
  // The present count is the index of the copy to come: with copies 0 and 1 the new one is 2.
  const int next = form->instanceCount();
  if (!addCopyAt(next)) {
    TaxMessageBox::showError("CannotAddCopy");
    return;
  }
  if (undo_) undo_->noteCopyAdded(formName_, next);
}

// Adds the copy without a message or an undo step, as the undo commands set up by ReturnView call
// it directly. False leaves the return as it was.
bool FormTab::addCopyAt(int instance) {
  FormDocElement* form = doc_.findForm(formName_);
  if (!form || !form->multiple() || !doc_.includeCopy(formName_, instance)) return false;
  doc_.setDirty(true);
  // Shows the new copy, held to the last index in case the form has fewer copies than the
  // requested index implies.
  instance_ = std::min(instance, form->instanceCount() - 1);
  rebuild();
  Q_EMIT changed();
  return true;
}

// Asks first, then saves the copy's values while they still exist, then removes it. The undo step
// is recorded only when the removal succeeded.
void FormTab::removeCopy() {
  FormDocElement* form = doc_.findForm(formName_);
  if (!form || form->instanceCount() <= 1) return;
  if (TaxMessageBox::showMessageWithCancel("removeCopyQuestion", true) == TaxMessageBox::Cancel) return;
  std::vector<CellState> values;
  if (undo_)
    for (CellState& c : undo_->formValues(formName_))
      if (c.instance == instance_) values.push_back(std::move(c));
  // Kept apart because removeCopyAt may change instance_ before the undo step is written.
  const int removed = instance_;
  if (removeCopyAt(removed) && undo_) undo_->noteCopyRemoved(formName_, removed, std::move(values));
}

// Removes a copy without asking or recording, for removeCopy and the undo commands. Refuses the
// last copy and an index past the end.
bool FormTab::removeCopyAt(int instance) {
  FormDocElement* form = doc_.findForm(formName_);
  if (!form || form->instanceCount() <= 1 || instance >= form->instanceCount()) return false;
  // The pages go before their copy does.
  while (pages_->count() > 0) {
    QWidget* w = pages_->widget(0);
    pages_->removeTab(0);
    delete w;
  }
  // The views were just deleted; cleared before the update below, so that nothing reacting to it
  // finds their old pointers.
  views_.clear();
  doc_.removeFormCopy(formName_, instance);
  doc_.setDirty(true);
  EventManager::notifyCellUpdate(doc_, std::nullopt, std::nullopt, 0);
  // Removing the last of three copies while it is shown leaves two, so instance_ goes from 2 to 1.
  if (instance_ >= form->instanceCount()) instance_ = form->instanceCount() - 1;
  rebuild();
  Q_EMIT changed();
  return true;
}

// ---- the return window ----------------------------------------------------------------------

ReturnView::ReturnView(DocumentImplPtr doc, double zoom, QWidget* parent, bool fromFile)
    : QWidget(parent), doc_(std::move(doc)), zoom_(zoom) {
  auto* layout = new QVBoxLayout(this);
  auto* vsplit = new QSplitter(Qt::Vertical, this);

  // The province the loaded forms belong to, which can differ from the one stored in the return.
  // It starts empty for a new return, so the first choice of a province loads its forms even if
  // the return already names that province.
  formsProvince_ = fromFile ? doc_->province() : std::string();
  // Made before any form tab, as each tab gets a plain pointer to it.
  undo_ = std::make_unique<UndoSteps>(*doc_);
  // What Undo and Redo use to add or remove forms and copies. Removing a form skips the question
  // here, and the copy commands report false when the form has no tab.
  undo_->setFormCommands({
      [this](const std::string& f) { return addForm(f); },
      [this](const std::string& f) { return removeForm(f, false); },
      [this](const std::string& f, int i) {
        FormTab* tab = formTab(f);
        return tab && tab->addCopyAt(i);
      },
      [this](const std::string& f, int i) {
        FormTab* tab = formTab(f);
        return tab && tab->removeCopyAt(i);
      },
  });
  // The identification tab edits through this store and keeps using it, so the store is made first
  // and has to outlive the tab.
  store_ = std::make_unique<DocumentIdStore>(*doc_);
  {
    // A return read from a file keeps its values: setting up the tab is no edit of it.
    const bool wasDirty = doc_->dirty();
    // Optional so that the scope opens only for a return read from a file, yet still lasts to the
    // end of the block.
    std::optional<LoadingScope> loading;
    if (fromFile) loading.emplace();
    auto* idBox = new QWidget(vsplit);
    auto* il = new QVBoxLayout(idBox);
    il->setContentsMargins(0, 0, 0, 0);
    il->setSpacing(0);
    idToggle_ = new QToolButton(idBox);
    idToggle_->setObjectName("toggleIdentification");
    idToggle_->setCheckable(true);
    idToggle_->setChecked(true);
    idToggle_->setAutoRaise(true);
    idToggle_->setArrowType(Qt::DownArrow);
    idToggle_->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    il->addWidget(idToggle_);
    idTab_ = new T2IDController(*store_, idBox);
    il->addWidget(idTab_, 1);
    if (fromFile) doc_->setDirty(wasDirty);
  }
  // The identification folds away, leaving its room to the pages.
  connect(idToggle_, &QToolButton::toggled, this, [this, vsplit](bool shown) {
    // Read before the pane is hidden, since hiding it makes the splitter share out the room again.
    QList<int> sizes = vsplit->sizes();
    idTab_->setVisible(shown);
    idToggle_->setArrowType(shown ? Qt::DownArrow : Qt::RightArrow);
    if (sizes.size() >= 2) {
      const int folded = idToggle_->sizeHint().height();
      // Folding sizes of 260, 560 and 160 to a button 24 high gives 24, 796 and 160 and remembers
      // 260; unfolding takes the 236 back from the pages. The pane never reopens with less than
      // 160.
      const int wanted = shown ? std::max(unfoldedHeight_, 160) : folded;
      if (!shown) unfoldedHeight_ = sizes[0];
      sizes[1] += sizes[0] - wanted;
      sizes[0] = wanted;
      vsplit->setSizes(sizes);
    }
  });
  idTab_->model().loadReturn = [this](const std::string& province) { provinceChosenInTab(province); };
  idTab_->model().showMessage = [this](const std::string& id) {
    if (id != "DateInvalid") {
      TaxMessageBox::showMessage(id);
      return;
    }
    // A refused date names the dates the fields allow.
    T2IDModel& m = idTab_->model();
    // The "%@" in the message gives way to the first and last allowed dates, joined by " - ". From
    // here on the finished text is passed to showMessage, not an id as above.
    QString text = TaxMessageBox::textForMessageID(id);
    text.replace("%@", qs(DateConversions::yearNoOfDaysToYYYYMMDD(m.minDateFrom()) + " - " +
                          DateConversions::yearNoOfDaysToYYYYMMDD(m.maxDateFromAndTo())));
    TaxMessageBox::showMessage(text.toStdString());
  };
  connect(idTab_, &T2IDController::edited, this, &ReturnView::edited);

  auto* hsplit = new QSplitter(Qt::Horizontal, vsplit);
  // Kept as a member so that steps mode can hide the whole left column at once.
  auto* manager = manager_ = new QWidget(hsplit);
  auto* ml = new QVBoxLayout(manager);
  ml->setContentsMargins(0, 0, 0, 0);
  search_ = new QLineEdit(manager);
  search_->setObjectName("formSearch");
  search_->setClearButtonEnabled(true);
  formList_ = new QListWidget(manager);
  formList_->setObjectName("formList");
  auto* buttons = new QHBoxLayout;
  add_ = new QPushButton(manager);
  add_->setObjectName("addForm");
  remove_ = new QPushButton(manager);
  remove_->setObjectName("removeForm");
  buttons->addWidget(add_);
  buttons->addWidget(remove_);
  ml->addWidget(search_);
  ml->addWidget(formList_, 1);
  ml->addLayout(buttons);
  summary_ = new SummaryTableDataSource(this);
  auto* summaryView = new QTableView(manager);
  summaryView->setObjectName("summaryTable");
  summaryView->setModel(summary_);
  summaryView->horizontalHeader()->hide();
  summaryView->verticalHeader()->hide();
  summaryView->horizontalHeader()->setSectionResizeMode(0, QHeaderView::Stretch);
  summaryView->horizontalHeader()->setSectionResizeMode(1, QHeaderView::ResizeToContents);
  summaryView->setSelectionMode(QAbstractItemView::NoSelection);
  summaryView->setEditTriggers(QAbstractItemView::NoEditTriggers);
  // As high as its rows, without scroll bars.
  summaryView->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
  summaryView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summaryView->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  summaryView->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
  ml->addWidget(summaryView);
  // The summary keeps working on this return until the destructor takes it away again.
  summary_->setTaxDocument(doc_.get());
  tabs_ = new QTabWidget(hsplit);
  tabs_->setObjectName("formTabs");
  hsplit->setStretchFactor(1, 1);
  hsplit->setSizes({220, 800});

  diagBox_ = new QWidget(vsplit);
  auto* dl = new QVBoxLayout(diagBox_);
  dl->setContentsMargins(0, 0, 0, 0);
  diagTitle_ = new QLabel(diagBox_);
  diagnostics_ = new QTreeWidget(diagBox_);
  diagnostics_->setObjectName("diagnostics");
  diagnostics_->setColumnCount(3);
  diagnostics_->setRootIsDecorated(false);
  diagnostics_->setAlternatingRowColors(true);
  // A double click jumps to the cell; the explanation lines stay open.
  diagnostics_->setExpandsOnDoubleClick(false);
  diagnostics_->header()->setStretchLastSection(false);
  diagnostics_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  diagnostics_->header()->setSectionResizeMode(1, QHeaderView::Stretch);
  diagnostics_->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
  dl->addWidget(diagTitle_);
  dl->addWidget(diagnostics_, 1);
  vsplit->setStretchFactor(1, 1);
  vsplit->setSizes({260, 560, 160});
  layout->addWidget(vsplit, 1);

  // Every change of the search text refills the list; there is no separate search command.
  connect(search_, &QLineEdit::textChanged, this, [this] { fillFormManager(); });
  // The form's name is read from the item's data, since its visible text also holds the title and
  // perhaps a mark.
  connect(add_, &QPushButton::clicked, this, [this] {
    if (auto* item = formList_->currentItem()) addForm(item->data(Qt::UserRole).toString().toStdString());
  });
  connect(formList_, &QListWidget::itemDoubleClicked, this,
          [this](QListWidgetItem* item) { addForm(item->data(Qt::UserRole).toString().toStdString()); });
  connect(remove_, &QPushButton::clicked, this, [this] { removeForm(currentForm()); });
  // Runs for a click and also when code adds, removes or selects tabs, so it must cope with there
  // being no current form.
  connect(tabs_, &QTabWidget::currentChanged, this, [this] {
    remove_->setEnabled(canRemoveForm());
    if (currentForm() == "AT_RSI") {
      // The Alberta summary pages are made from the return as it stands now.
      try {
        doc_->pdfImage(9999, false);
      } catch (const std::exception& e) {
        // A failure is logged and goes no further; the tab below is still rebuilt with whatever
        // pages the return has.
        logger("shell").warn("the Alberta summary pages cannot be made: {}", e.what());
      }
      // Rebuilt after the pages were made, because the existing views were built from the earlier
      // ones.
      if (FormTab* tab = formTab("AT_RSI")) tab->rebuild();
    }
    if (!currentForm().empty() && doc_->systemText("LastSelectedForm") != currentForm()) {
      // Remembered for the next opening; choosing a tab is not a change of the return.
      const bool wasDirty = doc_->dirty();
      doc_->setAppSystemValue("LastSelectedForm", currentForm());
      doc_->setDirty(wasDirty);
    }
  });
  connect(diagnostics_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* i, int) { diagnosticActivated(i); });
  // Held here as well as by the engine, so that the destructor can name the observer it wants
  // removed.
  observer_ = std::make_shared<ReturnViewObserver>(this);
  EventManager::addUpdateEventObserver(observer_);
  // Only posts with this window's own pane as sender are heard, so a diagnostic activated in
  // another return does not move the focus here.
  focusObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), "SetFocusToElement", diagnostics_,
                                  [this](const Notification& n) { focusRequested(n); });
  // Comes last because it fills the texts, the form list and the diagnostics, and so needs the
  // widgets above to exist.
  retranslate();
}

ReturnView::~ReturnView() {
  // Both observers go first, so that nothing done below calls back into a window that is half
  // taken down.
  EventManager::removeUpdateEventObserver(observer_.get());
  focusObserver_ = ScopedObserver();
  summary_->setTaxDocument(nullptr);
  // The tab goes before the store it edits through.
  delete idTab_;
  idTab_ = nullptr;
  // The page views go while the return still exists.
  while (tabs_->count() > 0) {
    QWidget* w = tabs_->widget(0);
    tabs_->removeTab(0);
    delete w;
  }
}

// Takes the first text that is not blank: the return's own display text, then the company name,
// then the translated word for an untitled return.
QString ReturnView::taxReturnDisplayText() const {
  QString t = qs(doc_->comboDisplayText());
  if (t.trimmed().isEmpty()) t = qs(doc_->systemText("CompanyName"));
  if (t.trimmed().isEmpty()) t = tr2("untitledReturn", kPage);
  return t;
}

// Also called by the constructor and on leaving steps mode, so it has to work with no tabs and
// with tabs that were out of the window during a language change.
void ReturnView::retranslate() {
  search_->setPlaceholderText(tr2("searchForms", kPage));
  idToggle_->setText(tr2("toggleIdentification", kPage));
  add_->setText(tr2("addForm", kPage));
  remove_->setText(tr2("removeForm", kPage));
  diagTitle_->setText(tr2("diagnostics", kPage));
  diagnostics_->setHeaderLabels({tr2("severity", kPage), tr2("message", kPage), tr2("location", kPage)});
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i))) {
      tab->retranslate();
      auto entry = catalogueEntry(*doc_, tab->formName());
      tabs_->setTabText(i, entry ? qs(tab->formName()) : qs(tab->formName()));
      tabs_->setTabToolTip(i, entry ? qs(entry->title()) : QString());
    }
  idTab_->retranslate();
  summary_->reload();
  fillFormManager();
  refreshDiagnostics();
}

// Refills the list from the catalogue for the return's provinces and the search text. It stays
// empty until the return has a province, as the forms on offer depend on it.
void ReturnView::fillFormManager() {
  formList_->clear();
  auto cat = catalogue();
  if (!cat || doc_->province().empty()) return;
  // Only leading blanks go: a trailing blank is an empty last word, which ends the weighing.
  QString typed = search_->text();
  while (!typed.isEmpty() && typed.front().isSpace()) typed.remove(0, 1);
  const std::string filter = typed.toLower().toStdString();
  auto forms = cat->allFormsForProvince(doc_->province(), doc_->nonResiProvince());
  std::vector<FormCataloguePtr> shown;
  for (auto& f : forms) {
    if (!f || !f->visible()) continue;
    if (!filter.empty()) {
      std::string name = f->name(), title = f->title();
      for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      for (char& c : title) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
      // The keywords weigh the match (best first); a name or title holding the text also
      // matches, after them.
      const bool byKeyword = f->anyKeywordStartsWith(filter, doc_->province());
      // The plain search ignores trailing blanks as well: typing "tax " looks for "tax" in names
      // and titles, while the keywords above receive the blank.
      const std::string plain = QString::fromStdString(filter).trimmed().toStdString();
      const bool byText = !plain.empty() && (name.find(plain) != std::string::npos || title.find(plain) != std::string::npos);
      if (!byKeyword && !byText) continue;
      // The weight is kept on the catalogue entry and outlasts this search; without the reset a
      // match by text alone could be sorted by a weight left from earlier.
      if (!byKeyword) f->setSortWeight(0);
    }
    shown.push_back(f);
  }
  if (!filter.empty())
    std::stable_sort(shown.begin(), shown.end(), [](const auto& a, const auto& b) { return a->sortWeight() > b->sortWeight(); });
  for (auto& f : shown) {
    auto* item = new QListWidgetItem(qs(f->name() + "  " + f->title()), formList_);
    item->setData(Qt::UserRole, qs(f->name()));
    // A form with nothing drawn stays in the list and can be added, but it is marked so that the
    // user knows before opening it.
    if (!anyPageDrawn(f->pageInForm())) {
      item->setText(item->text() + "  " + tr2("notAvailableMark", kPage));
      item->setToolTip(tr2("formNotAvailable", kPage));
      item->setData(Qt::UserRole + 1, true);
    }
    QFont font = item->font();
    // Bold marks the forms already in the return, which is why adding or removing a form refills
    // this list.
    font.setBold(doc_->isFormLoaded(f->name()));
    item->setFont(font);
  }
}

// Fits the loaded forms to the return's present province: it drops those that no longer match,
// loads the required ones that are missing, recalculates, and then adds tabs. Without a catalogue
// or a province it changes nothing.
void ReturnView::loadRequiredForms() {
  auto cat = catalogue();
  if (!cat || doc_->province().empty()) return;
  auto required = cat->requiredFormsForProvince(doc_->province(), doc_->nonResiProvince());
  // A form stays only when the jurisdictions of the return offer it with the same pages; any
  // other goes (a required one comes back with the pages of the new jurisdiction).
  std::vector<std::string> loaded;
  // The names are copied first, since removing forms changes the very map being read.
  for (const auto& [name, form] : doc_->loadedForms()) loaded.push_back(name);
  std::vector<std::string> gone;
  for (const auto& name : loaded) {
    auto entry = cat->formForProvince(doc_->province(), name, doc_->nonResiProvince());
    auto pages = doc_->allPageNames(name);
    // The pages must be equal in number and each be found in the entry, in whatever order: A and B
    // match B and A, but not A and C.
    bool stays = entry && pages && pages->size() == entry->pageInForm().size();
    for (size_t i = 0; stays && i < pages->size(); ++i)
      stays = std::find(entry->pageInForm().begin(), entry->pageInForm().end(), (*pages)[i]) != entry->pageInForm().end();
    if (!stays) gone.push_back(name);
  }
  if (!gone.empty()) {
    doc_->resetBarCode();
    for (const auto& name : gone) {
      // The tab (and its page views) goes before the form does.
      if (auto* tab = formTab(name)) {
        tabs_->removeTab(tabs_->indexOf(tab));
        delete tab;
      }
      doc_->removeFormByMode(name, 1, false);
    }
  }
  std::vector<FormCataloguePtr> missing;
  // Worked out after the removals, so that a required form dropped for its old pages is loaded
  // again with the new ones.
  for (auto& f : required)
    if (f && !doc_->isFormLoaded(f->name())) missing.push_back(f);
  if (!missing.empty()) doc_->loadForms(missing, false, false);
  // Recalculated before the tabs are made, so that the new pages are built from finished values.
  doc_->forceExecution();
  addTabsForLoadedForms();
  fillFormManager();
}

bool ReturnView::isFormVisibleInTabs(const std::string& formName) const { return formTab(formName) != nullptr; }

// Tabs that are not a FormTab, such as sections put there by steps mode, are passed over.
FormTab* ReturnView::formTab(const std::string& formName) const {
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i)); tab && tab->formName() == formName) return tab;
  return nullptr;
}

std::vector<std::string> ReturnView::tabFormNames() const {
  std::vector<std::string> out;
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i))) out.push_back(tab->formName());
  return out;
}

// Adds a tab for each loaded form that has none and leaves existing tabs alone, so it can be
// called again at any time. A form the catalogue hides gets no tab, but one the catalogue does not
// know does.
void ReturnView::addTabsForLoadedForms() {
  if (stepMode_) return;  // added when forms mode comes back
  auto cat = catalogue();
  const std::vector<std::string> order = cat ? cat->displaySequence() : std::vector<std::string>();
  // The place in the display order; a name missing from it gets the length of the list and so
  // comes after the listed ones.
  auto rank = [&](const std::string& name) {
    auto it = std::find(order.begin(), order.end(), name);
    return it == order.end() ? order.size() : static_cast<size_t>(it - order.begin());
  };
  std::vector<std::string> names;
  for (const auto& [name, form] : doc_->loadedForms()) {
    if (!form || formTab(name)) continue;
    auto entry = catalogueEntry(*doc_, name);
    if (entry && !entry->visible()) continue;
    names.push_back(name);
  }
  // Noted before the loop, which itself fills the tab widget.
  const bool first = tabs_->count() == 0;
  for (const auto& name : names) {
    auto* tab = new FormTab(*doc_, name, zoom_);
    tab->setUndoSteps(undo_.get());
    // Queued: a jump may rebuild the pages, the one that asked among them.
    connect(tab, &FormTab::jumpRequested, this, &ReturnView::jump, Qt::QueuedConnection);
    connect(tab, &FormTab::changed, this, [this] { scheduleDiagnostics(); });
    connect(tab, &FormTab::edited, this, &ReturnView::edited);
    // Insert in display order among the tabs already there.
    int at = tabs_->count();
    // Goes in front of the first tab with a higher rank: among ranks 1, 4 and 7, a form of rank 5
    // lands before 7. Equal ranks keep the order in which they came.
    for (int i = 0; i < tabs_->count(); ++i)
      if (auto* other = qobject_cast<FormTab*>(tabs_->widget(i)); other && rank(other->formName()) > rank(name)) {
        at = i;
        break;
      }
    auto entry = catalogueEntry(*doc_, name);
    const int index = tabs_->insertTab(at, tab, qs(name));
    if (entry) tabs_->setTabToolTip(index, qs(entry->title()));
  }
  // A window that just got its forms shows the first one that has pages (not the tab that
  // happened to be inserted first).
  if (first)
    for (int i = 0; i < tabs_->count(); ++i)
      if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i)); tab && !tab->pageViews().empty()) {
        tabs_->setCurrentIndex(i);
        break;
      }
  // Set directly as well, because adding a tab behind the current one does not report a change of
  // the current tab.
  remove_->setEnabled(canRemoveForm());
}

// Loads the form if needed and shows it. For a form already in the return it only selects the tab,
// without marking the return changed or recording an undo step.
bool ReturnView::addForm(const std::string& formName) {
  if (formName.empty()) return false;
  if (!doc_->isFormLoaded(formName)) {
    doc_->includeForm(formName);
    // Whether the form was accepted is told by asking for it again after includeForm.
    if (!doc_->isFormLoaded(formName)) {
      TaxMessageBox::showError("FormNotOffered");
      return false;
    }
    doc_->setDirty(true);
    doc_->forceExecution();
    undo_->noteFormAdded(formName);
  }
  // The tab has to exist before it can be selected two lines below.
  addTabsForLoadedForms();
  fillFormManager();
  selectFormInTabs(formName);
  scheduleDiagnostics();
  return true;
}

std::string ReturnView::currentForm() const {
  auto* tab = qobject_cast<FormTab*>(tabs_->currentWidget());
  return tab ? tab->formName() : std::string();
}

// A form the catalogue does not know can be removed; only an entry marked as required prevents it.
bool ReturnView::canRemoveForm() const {
  const std::string form = currentForm();
  if (form.empty()) return false;
  auto entry = catalogueEntry(*doc_, form);
  return !entry || !entry->isRequired();
}

// Removes a form and the other members of its group together. False means that nothing was
// changed: the form is not loaded, is required, or the user cancelled.
bool ReturnView::removeForm(const std::string& formName, bool confirm) {
  if (formName.empty() || !doc_->isFormLoaded(formName)) return false;
  auto entry = catalogueEntry(*doc_, formName);
  if (entry && entry->isRequired()) return false;
  if (confirm && TaxMessageBox::showMessageWithCancel("removeFormQuestion", true) == TaxMessageBox::Cancel)
    return false;
  std::vector<std::string> members;
  if (auto groups = ServiceContainer::container().groups())
    if (auto others = groups->otherGroupMemebers(formName))
      for (auto& m : *others)
        if (m != formName) members.push_back(m);
  // The named form comes last, after the other members, so it is the one whose removal below
  // passes true as the final argument.
  members.push_back(formName);
  // What Undo brings back: the forms of the group that are in the return, with their values.
  std::vector<std::string> removed;
  std::vector<CellState> values;
  std::map<std::string, int> copies;
  for (const auto& name : members)
    if (doc_->isFormLoaded(name)) {
      removed.push_back(name);
      // Values and numbers of copies are read now, as they are gone once the forms are removed.
      // Group members that are not loaded are left out, so Undo does not bring in forms the return
      // never had.
      auto v = undo_->formValues(name);
      values.insert(values.end(), v.begin(), v.end());
      if (FormDocElement* form = doc_->findForm(name)) copies[name] = form->instanceCount();
    }
  for (const auto& name : members) {
    // The tab (and its page views) goes before the form does.
    if (auto* tab = formTab(name)) {
      tabs_->removeTab(tabs_->indexOf(tab));
      delete tab;
    }
  }
  for (size_t i = 0; i < members.size(); ++i)
    doc_->removeFormByMode(members[i], 1, i + 1 == members.size());
  doc_->setDirty(true);
  EventManager::notifyCellUpdate(*doc_, std::nullopt, std::nullopt, 0);
  fillFormManager();
  remove_->setEnabled(canRemoveForm());
  scheduleDiagnostics();
  // Recorded after the removal as one step for the whole group, so a single Undo covers all its
  // forms.
  undo_->noteFormsRemoved(removed, std::move(values), copies);
  return true;
}

bool ReturnView::selectFormInTabs(const std::string& formName) {
  if (auto* tab = formTab(formName)) {
    tabs_->setCurrentWidget(tab);
    return true;
  }
  return false;
}

// Changes the province together with the forms that belong to it. True means the return now has
// that province; false means it is unknown, has no forms package or was refused, and nothing was
// written here.
bool ReturnView::setProvinceOfReturn(int code, bool confirm) {
  const std::string full = ProvinceCodeMapping::getFullProvNameFromOurCode(code);
  const std::string name = ProvinceCodeMapping::getNeutralProvinceName(full);
  auto cat = catalogue();
  if (name.empty() || !cat || !cat->package(name)) return false;
  // Both must agree. The identification tab may have stored the new province while the forms are
  // still the old ones, and a new return can name a province before any forms were loaded for it.
  if (name == formsProvince_ && name == doc_->province()) return true;
  if (confirm && !doc_->loadedForms().empty() &&
      TaxMessageBox::showMessageWithCancel("changeProvinceQuestion", true) == TaxMessageBox::Cancel)
    return false;
  writeProvince(code, name);
  // The country and language are filled in only where empty, so a choice made earlier survives a
  // change of province.
  if (doc_->systemText("CountryCode").empty()) doc_->setAppSystemValue("CountryCode", "CA");
  if (doc_->systemText("LanguageOfReturn").empty()) doc_->setAppSystemValue("LanguageOfReturn", "0");
  doc_->setDirty(true);
  // Set only once the change is certain, because provinceChosenInTab goes back to this value after
  // a refusal.
  formsProvince_ = name;
  loadRequiredForms();
  EventManager::notifyCellUpdate(*doc_, std::string("ID"), std::string("ProvinceText"), 0);
  if (idTab_) idTab_->refresh();
  scheduleDiagnostics();
  return true;
}

// Stores the province in its four forms, which must agree: number, capitals, plain name and short
// code. For "Ontario" the second is "ONTARIO". A code of 0 or below is stored as "0", and an empty
// name clears the three texts.
void ReturnView::writeProvince(int code, const std::string& name) {
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  LoadingScope scope;  // one recalculation after all four values
  doc_->setSystemValueAndRaise("Province", code > 0 ? std::to_string(code) : std::string("0"));
  doc_->setSystemValueAndRaise("PROVINCE", upper);
  doc_->setSystemValueAndRaise("ProvinceText", name);
  doc_->setSystemValueAndRaise("POProvince", name.empty() ? std::string() : ProvinceCodeMapping::getProvinceCode(name));
}

// The tab has already stored the new province; refused, the return keeps the one its forms are for.
void ReturnView::provinceChosenInTab(const std::string& english) {
  const int code = ProvinceCodeMapping::getOurProvCodeFromProvName(english);
  if (setProvinceOfReturn(code)) return;
  // Before any forms were loaded formsProvince_ is empty, and a refusal then leaves the return
  // without a province name.
  writeProvince(ProvinceCodeMapping::getOurProvCodeFromProvName(formsProvince_), formsProvince_);
  // Not inside the tab's own handler, which still validates after this call.
  QTimer::singleShot(0, this, [this] {
    if (idTab_) idTab_->refresh();
  });
}

void ReturnView::setCompanyName(const std::string& name) {
  doc_->setSystemValueAndRaise("CompanyName", name);
  doc_->setDirty(true);
  if (idTab_) idTab_->refresh();
  // The title may be taken from the company name, so the listeners have to read it again.
  Q_EMIT displayTextChanged();
}

// Repaints the existing views and does not rebuild them; tabs in the background are left alone.
void ReturnView::redrawCurrentForm() {
  if (auto* tab = qobject_cast<FormTab*>(tabs_->currentWidget()))
    for (PageView* v : tab->pageViews()) v->update();
}

// A page that belongs to no form of the return is ignored without a message.
void ReturnView::jump(const QString& page, const QString& element, int instance) {
  auto form = doc_->findFormName(page.toStdString());
  if (!form || form->empty()) return;
  focusFormCell(*form, page.toStdString(), element.toStdString(), instance);
}

// Goes step by step from form to copy to page to cell and stops at the first one that cannot be
// shown, leaving the window as far along as it got.
void ReturnView::focusFormCell(const std::string& form, const std::string& page,
                               const std::string& element, int instance) {
  if (!formTab(form)) {
    if (!doc_->isFormLoaded(form)) return;
    addTabsForLoadedForms();
  }
  // Looked up again, since the call above adds no tab for a hidden form or during steps mode.
  FormTab* tab = formTab(form);
  if (!tab) return;
  tabs_->setCurrentWidget(tab);
  // A copy number out of range keeps the copy on show. The switch rebuilds the pages, so the view
  // is fetched only after it.
  if (FormDocElement* f = doc_->findForm(form); f && instance >= 0 && instance < f->instanceCount() &&
      instance != tab->currentInstance())
    tab->showInstance(instance);
  if (!tab->showPage(page)) return;
  PageView* view = tab->pageView(page);
  if (!view || element.empty()) return;
  view->setFocus();
  // A cell that cannot be edited still gets the focus, so the user sees where the jump led.
  if (!view->beginEditing(element))
    if (auto* control = view->controlFor(element)) view->setFocusedControl(control);
}

// Goes through every form tab and not just the visible one, so that no typed text is left outside
// the return.
void ReturnView::commitEditing() {
  if (idTab_) idTab_->commitEditing();
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i)))
      for (PageView* v : tab->pageViews())
        if (v->editingField()) v->commitEditing();
}

// Looks in the same places as commitEditing but changes nothing.
bool ReturnView::hasEditInProgress() const {
  if (idTab_ && idTab_->hasUncommittedEdit()) return true;
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i)))
      for (PageView* v : tab->pageViews())
        if (v->editingField()) return true;
  return false;
}

// The observer calls this for each update of the return. The diagnostics are only scheduled, since
// updates can come in quick succession.
void ReturnView::updateCurrentActiveForm() {
  Q_EMIT displayTextChanged();
  refreshOverrideIcons();
  scheduleDiagnostics();
}

void ReturnView::refreshOverrideIcons() {
  // A form with an illegitimately overridden cell carries the warning icon on its tab.
  const auto& illegitimate = doc_->illegOverriddenElements();
  for (int i = 0; i < tabs_->count(); ++i) {
    auto* tab = qobject_cast<FormTab*>(tabs_->widget(i));
    if (!tab) continue;
    // An entry for the form is not enough: the map goes from form to copy to page to cells, and at
    // least one page must hold a cell.
    bool overridden = false;
    if (auto it = illegitimate.find(tab->formName()); it != illegitimate.end())
      for (const auto& [copy, pages] : it->second)
        for (const auto& [page, cells] : pages) overridden = overridden || !cells.empty();
    // An empty icon takes the warning off again once the overrides are gone.
    tabs_->setTabIcon(i, overridden ? style()->standardIcon(QStyle::SP_MessageBoxWarning) : QIcon());
  }
}

// Gathers requests: three changes within one event lead to one refresh when control returns to the
// event loop.
void ReturnView::scheduleDiagnostics() {
  if (diagnosticsPending_) return;
  diagnosticsPending_ = true;
  QTimer::singleShot(0, this, [this] {
    // Cleared before the refresh, so that a request made during it is scheduled and not lost.
    diagnosticsPending_ = false;
    refreshDiagnostics();
  });
}

// Rebuilds the pane from the failed diagnostics: one row for each, with a line below it for every
// target that suggests an action.
void ReturnView::refreshDiagnostics() {
  diagnostics_->clear();
  // A pane hidden in a visible window stays empty, and setShowDiagnostics fills it when it
  // returns. While the window itself is not shown yet, its children count as hidden too, so the
  // list is filled regardless.
  if (!diagBox_->isVisible() && isVisible()) return;
  ErrorManagerImpl& errors = doc_->errorManager();
  const bool english = OptionsMgr::isEnglish();
  auto inLanguage = [english](const OptText& en, const OptText& fr) {
    return (english ? en : fr).value_or(std::string());
  };
  // Errors first, then cautions, then information; the registry's order within each.
  std::vector<DiagnosticInfoPtr> failed;
  for (const auto& d : errors.getErrors(true))
    if (d) failed.push_back(d);
  auto rank = [](const DiagnosticInfoPtr& d) {
    const std::string sev = d->severity().value_or(std::string());
    // The severity must match exactly; any other text, or none, sorts after the three known ones.
    return sev == "Error" ? 0 : sev == "Caution" ? 1 : sev == "Information" ? 2 : 3;
  };
  // Stable, so equal severities keep their order: Caution, Error 1, Information, Error 2 becomes
  // Error 1, Error 2, Caution, Information.
  std::stable_sort(failed.begin(), failed.end(), [&](const auto& x, const auto& y) { return rank(x) < rank(y); });
  for (const auto& d : failed) {
    const int instance = std::max(0, d->instanceID());
    std::string page = d->page().value_or(std::string()), element;
    // The first target that names a page decides where the row leads, ahead of the diagnostic's
    // own page. Without one, the row leads to that page and to no particular cell.
    for (const auto& t : d->targets()) {
      if (!t || !t->pageLink() || t->pageLink()->empty()) continue;
      page = *t->pageLink();
      element = t->elementLink().value_or(std::string());
      break;
    }
    const std::string severity = d->severity().value_or(std::string());
    auto* item = new QTreeWidgetItem(diagnostics_);
    // A missing severity is shown as "Information", though such a row still sorts after the real
    // ones.
    item->setText(0, tr2(severity.empty() ? "Information" : severity.c_str(), kPage));
    const QStyle::StandardPixmap icon = rank(d) == 0   ? QStyle::SP_MessageBoxCritical
                                        : rank(d) == 1 ? QStyle::SP_MessageBoxWarning
                                                       : QStyle::SP_MessageBoxInformation;
    item->setIcon(0, style()->standardIcon(icon));
    // Takes the description in the current language, then the title in that language, then the
    // English title, so a missing translation does not leave the row without text.
    std::string text = inLanguage(d->desc(), d->fDesc());
    if (text.empty()) text = inLanguage(d->title(), d->fTitle());
    if (text.empty()) text = d->title().value_or(std::string());
    item->setText(1, qs(text + " [" + d->name() + "]"));
    item->setToolTip(1, item->text(1));
    item->setText(2, qs(element.empty() ? page : page + "." + element));
    // Page, element and copy number are kept in the data of columns 0, 1 and 2; the lines below a
    // row use the same layout, so diagnosticActivated handles both alike.
    item->setData(0, Qt::UserRole, qs(page));
    item->setData(1, Qt::UserRole, qs(element));
    item->setData(2, Qt::UserRole, instance);
    // One line per target that says what to do there.
    for (const auto& t : d->targets()) {
      if (!t) continue;
      const std::string action = inLanguage(t->suggestedAction(), t->fSuggestedAction());
      if (action.empty()) continue;
      const std::string tPage = t->pageLink().value_or(std::string());
      const std::string tElement = t->elementLink().value_or(std::string());
      auto* line = new QTreeWidgetItem(item);
      line->setText(1, qs(action));
      line->setToolTip(1, qs(action));
      line->setText(2, qs(tElement.empty() ? tPage : tPage + "." + tElement));
      line->setData(0, Qt::UserRole, qs(tPage));
      line->setData(1, Qt::UserRole, qs(tElement));
      line->setData(2, Qt::UserRole, instance);
      if (!doc_->findFormName(tPage)) {
        // Its page is not in the return: set apart in italics, still readable.
        QFont italic = line->font(1);
        italic.setItalic(true);
        line->setFont(1, italic);
      }
    }
  }
  // Opened here because the tree shows no arrows at its rows and does not expand on a double
  // click.
  diagnostics_->expandAll();
}

void ReturnView::diagnosticActivated(QTreeWidgetItem* item) {
  if (!item) return;
  // The pane posts the jump; whoever owns the pane (this window, or the steps mode's review)
  // listens for it with the pane as sender.
  const std::string page = item->data(0, Qt::UserRole).toString().toStdString();
  auto form = doc_->findFormName(page);
  PlistDict info;
  // Left empty when no form of the return has the page; focusRequested then looks once more and
  // gives up.
  info["FormName"] = form.value_or(std::string());
  info["PageName"] = page;
  info["ElementName"] = item->data(1, Qt::UserRole).toString().toStdString();
  info["Instance"] = std::max(0, item->data(2, Qt::UserRole).toInt());
  NotificationCenter::defaultCenter().post("SetFocusToElement", diagnostics_, info);
}

// The receiving end of the pane's post. Keys that are missing or of another type count as an empty
// text or copy 0, so a partial request still goes as far as it can.
void ReturnView::focusRequested(const Notification& note) {
  auto text = [&](const char* key) {
    auto it = note.userInfo.find(key);
    const std::string* s = it == note.userInfo.end() ? nullptr : it->second.asString();
    return s ? *s : std::string();
  };
  auto it = note.userInfo.find("Instance");
  const int instance = it == note.userInfo.end() ? 0 : static_cast<int>(it->second.asInteger().value_or(0));
  std::string form = text("FormName");
  const std::string page = text("PageName");
  if (form.empty()) form = doc_->findFormName(page).value_or(std::string());
  if (form.empty()) return;
  focusFormCell(form, page, text("ElementName"), std::max(0, instance));
}

void ReturnView::setShowDiagnostics(bool show) {
  // Remembered during steps mode too, where the pane stays hidden; setStepMode applies it on the
  // way back.
  diagnosticsShown_ = show;
  if (stepMode_) return;  // the pane comes back with forms mode
  diagBox_->setVisible(show);
  // Must follow setVisible, because refreshDiagnostics leaves the list empty while the pane is
  // hidden.
  if (show) refreshDiagnostics();
}

// Swaps the form tabs for the sections of the steps hook and back. The FormTab widgets are kept,
// not rebuilt, so each form returns with the copy and page it showed.
void ReturnView::setStepMode(bool steps) {
  if (steps == stepMode_) return;
  // Done while the form tabs are still in place, since commitEditing reaches only the tabs in the
  // tab widget.
  commitEditing();
  auto& sections = ShellHooks::shared().stepSections;
  if (steps) {
    // With no tabs the current index is -1; it is stored as 0.
    lastSelectedIndex_ = std::max(0, tabs_->currentIndex());
    asideTabs_.clear();
    while (tabs_->count() > 0) {
      if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(0))) asideTabs_.push_back(tab);
      tabs_->removeTab(0);
    }
    // Set before the hook runs, so that a form loaded from there does not add its tab among the
    // sections.
    stepMode_ = true;
    if (sections) sections(this, tabs_, *doc_, true);
  } else {
    // The hook hears of the end while its sections are still in the tab widget; whatever it leaves
    // is then taken out without being deleted here.
    if (sections) sections(this, tabs_, *doc_, false);
    while (tabs_->count() > 0) tabs_->removeTab(0);
    // Has to be reset before addTabsForLoadedForms below, which does nothing during steps mode.
    stepMode_ = false;
    for (auto& tab : asideTabs_) {
      // The pointer is null when the tab was destroyed while it was set aside.
      if (!tab) continue;
      if (doc_->isFormLoaded(tab->formName())) {
        tabs_->addTab(tab, qs(tab->formName()));
      } else {
        delete tab.data();  // its form was removed meanwhile
      }
    }
    asideTabs_.clear();
    addTabsForLoadedForms();  // forms the engine loaded while steps mode showed
    // Catches up on a language change that could not reach the tabs while they were set aside, and
    // puts their tooltips back.
    retranslate();
    // Held to the last tab, as there may be fewer now: index 5 with four tabs left selects 3.
    if (tabs_->count() > 0) tabs_->setCurrentIndex(std::min(lastSelectedIndex_, tabs_->count() - 1));
  }
  manager_->setVisible(!stepMode_);
  diagBox_->setVisible(!stepMode_ && diagnosticsShown_);
  // Filled only now, because the refresh inside retranslate ran while the pane was still hidden
  // and left it empty.
  if (!stepMode_ && diagnosticsShown_) refreshDiagnostics();
}

// Kept in zoom_ as well, so that forms added later open at the same zoom.
void ReturnView::setZoom(double zoom) {
  zoom_ = zoom;
  for (int i = 0; i < tabs_->count(); ++i)
    if (auto* tab = qobject_cast<FormTab*>(tabs_->widget(i))) tab->setZoom(zoom);
}

}  // namespace ld
