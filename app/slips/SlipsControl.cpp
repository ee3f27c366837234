/*
 * Turns a comma-separated list of slip names into a two-group table and lets the user add, open or
 * remove the selected slip in a return reached through a SlipsReturn. Names go from setSlips
 * through makeGroups to table rows; a selected row is mapped back to its slip and then, by
 * updatedName, to the form name the return is asked about. Adding a slip shows its view in the
 * right scroll area and observes that form's change events, which later add pages or drop the
 * view. setSlips and setTaxDocument both rebuild the table, so they may come in either order.
 */
#include "app/slips/SlipsControl.h"

#include <algorithm>
#include <set>

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableWidget>
#include <QVBoxLayout>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/elements/FormDocElement.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/ViewSupport.h"

namespace ld {

namespace {

constexpr const char* kFederalGroup = "Federal Slips";
constexpr const char* kQuebecGroup = "Quebec Slips";

bool contains(const std::vector<std::string>& list, const std::string& name) {
  return std::find(list.begin(), list.end(), name) != list.end();
}

std::string trimmed(const std::string& s) {
  const char* ws = " \t\r\n";
  const auto b = s.find_first_not_of(ws);
  // Blank text ends here, so the search for the last non-blank character below surely finds one.
  if (b == std::string::npos) return {};
  return s.substr(b, s.find_last_not_of(ws) - b + 1);
}

}  // namespace

// ---- the return document ---------------------------------------------------------------

bool DocumentSlipsReturn::ifForm(const std::string& form) { return doc_.ifForm(form); }

// The form's presence is checked first, so formDocument is asked only about a form the return
// holds; an absent form answers false.
bool DocumentSlipsReturn::addedThroughSteps(const std::string& form) {
  if (!doc_.ifForm(form)) return false;
  bool added = false;
  doc_.formDocument(form, &added);
  return added;
}

int DocumentSlipsReturn::provinceCode() { return static_cast<int>(doc_.systemValue("Province").toDouble()); }

// Empty when no catalogue service is registered or the catalogue has no entry for the province;
// the row then shows a blank title.
std::string DocumentSlipsReturn::formTitle(const std::string& form) {
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  if (!cat) return {};
  auto entry = cat->formForProvince(doc_.province(), form, doc_.nonResiProvince());
  return entry ? entry->title() : std::string();
}

// The flag is dropped here; the list asks addedThroughSteps again when it rebuilds its rows.
std::shared_ptr<FormViewElement> DocumentSlipsReturn::addSlipToReturn(const std::string& form) {
  bool added = false;
  return doc_.addSlipToReturn(form, &added);
}

void DocumentSlipsReturn::removeSlip(const std::string& form) { doc_.removeFormByMode(form, 2, true); }

// The address identifies whose events to observe. It is null until the form is in the return, so
// addSlip asks for it only after adding.
const void* DocumentSlipsReturn::formSender(const std::string& form) {
  return doc_.ifForm(form) ? doc_.findForm(form) : nullptr;
}

std::vector<std::shared_ptr<PageViewSpec>> DocumentSlipsReturn::copyPages(const std::string& formName, int instance) {
  std::vector<std::shared_ptr<PageViewSpec>> out;
  if (!doc_.ifForm(formName)) return out;
  FormDocElement* form = doc_.formDocument(formName, nullptr);
  if (!form) return out;
  // A page that gives no view is skipped, so the result can be shorter than the list of page
  // names.
  for (const auto& page : form->allPageNames())
    if (auto view = doc_.stepPageView(page, instance, *form)) out.push_back(view);
  return out;
}

// ---- the list ----------------------------------------------------------------------------

const std::vector<std::string>& SlipsControl::federalSlips() {
  // Only membership counts here: makeGroups keeps the order of slips_, not the order of this list.
  static const std::vector<std::string> list = {"T4",    "T4A",   "T4AOAS", "T4AP",  "T4ARCA", "T4E",   "T4PS",
                                                "T4RIF", "T4RSP", "T101",   "T2202A", "T3",    "T5",    "T5003",
                                                "T5006", "T5007", "T5008",  "T5013", "RC62",   "RC210"};
  return list;
}

const std::vector<std::string>& SlipsControl::quebecSlips() {
  static const std::vector<std::string> list = {"RL1_T4",    "RL1_T4A",   "RL1_T4ARCA", "RL2_T4A", "RL2_T4AP",
                                                "RL2_T4RSP", "RL2_T4RIF", "RL22_T4",    "RL_22_T4A", "RL_25",
                                                "RL_28",     "RL_3",      "RL_5",       "RL_7"};
  return list;
}

std::vector<std::string> SlipsControl::slipNamesFromText(const std::string& text) {
  // The set drops duplicates and also sorts, so " T5, T4,,T5" gives T4, T5 whatever order the page
  // used.
  std::set<std::string> names;
  size_t start = 0;
  // With a trailing comma start reaches text.size(). For "T4," it becomes 3, substr(3) is a valid
  // empty string, and the blank name is dropped before the loop breaks.
  while (start <= text.size()) {
    const size_t comma = text.find(',', start);
    const std::string name = trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!name.empty()) names.insert(name);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return {names.begin(), names.end()};
}

SlipsControl::SlipsControl(QWidget* parent) : QWidget(parent) {
  auto* layout = new QHBoxLayout(this);
  auto* left = new QVBoxLayout;
  table_ = new QTableWidget(0, 3, this);
  table_->horizontalHeader()->hide();
  table_->verticalHeader()->hide();
  table_->setSelectionBehavior(QAbstractItemView::SelectRows);
  table_->setSelectionMode(QAbstractItemView::SingleSelection);
  table_->setEditTriggers(QAbstractItemView::NoEditTriggers);
  table_->horizontalHeader()->setStretchLastSection(true);
  left->addWidget(table_, 1);
  auto* buttons = new QHBoxLayout;
  addButton_ = new QPushButton(QStringLiteral("+"), this);
  removeButton_ = new QPushButton(QStringLiteral("-"), this);
  buttons->addWidget(addButton_);
  buttons->addWidget(removeButton_);
  buttons->addStretch(1);
  left->addLayout(buttons);
  layout->addLayout(left, 1);
  rightScrollView_ = new QScrollArea(this);
  // The scroll area must not resize its widget, because addSlip computes the view's size itself.
  rightScrollView_->setWidgetResizable(false);
  layout->addWidget(rightScrollView_, 2);

  connect(addButton_, &QPushButton::clicked, this, [this] { addSlip(); });
  connect(removeButton_, &QPushButton::clicked, this, [this] { removeSlip(); });
  connect(table_, &QTableWidget::itemSelectionChanged, this, [this] {
    // Rebuilding the table or selecting a row from code also raises this signal; without the guard
    // it would overwrite selectedRow_ halfway through.
    if (reloading_) return;
    const auto rows = table_->selectionModel()->selectedRows();
    selectedRow_ = rows.isEmpty() ? -1 : rows.first().row();
    refreshButtons();
  });
  // A single click opens only a form the return already holds; a double click also adds a missing
  // one.
  connect(table_, &QTableWidget::cellClicked, this, [this](int, int) { rowSelected(); });
  connect(table_, &QTableWidget::cellDoubleClicked, this, [this](int, int) {
    if (selectedSlipName()) addSlip();
  });
  refreshButtons();
}

SlipsControl::~SlipsControl() {
  // The observer goes first because its callback captures this.
  formObserver_ = ScopedObserver();
  clearShown();
}

void SlipsControl::setSlips(std::vector<std::string> names) {
  slips_ = std::move(names);
  // Groups are built on demand and kept, so without this reset the table would go on showing the
  // previous names.
  grouped_ = false;
  reloadTable();
}

// The form names, marks and titles in the rows all depend on the return, hence the full rebuild.
void SlipsControl::setTaxDocument(SlipsReturn* doc) {
  taxDocument_ = doc;
  reloadTable();
}

void SlipsControl::setOwnedTaxDocument(std::unique_ptr<SlipsReturn> doc) {
  // The control keeps the adapter alive while taxDocument_ is only a plain pointer to it. A
  // replaced adapter is destroyed by this move, so the pointer has to be reset straight after.
  ownedDocument_ = std::move(doc);
  setTaxDocument(ownedDocument_.get());
}

// The adapter holds a reference to doc, so doc must outlive the control's use of it. The table is
// built twice, first without titles and then with the return.
SlipsControl* SlipsControl::slipsControlController(const std::string& text, DocumentImpl& doc, QWidget* parent) {
  auto* control = new SlipsControl(parent);
  control->setSlips(slipNamesFromText(text));
  control->setOwnedTaxDocument(std::make_unique<DocumentSlipsReturn>(doc));
  return control;
}

void SlipsControl::makeGroups() {
  if (grouped_) return;
  grouped_ = true;
  generalSlips_.clear();
  quebecSlips_.clear();
  // A name found in neither list gets no row at all.
  for (const auto& name : slips_) {
    if (contains(federalSlips(), name))
      generalSlips_.push_back(name);
    else if (contains(quebecSlips(), name))
      quebecSlips_.push_back(name);
  }
}

// The federal heading is counted even with no federal slips, the Quebec heading only when it has
// slips. With 2 federal and 3 Quebec slips there are 7 rows; with 2 and none there are 3.
int SlipsControl::numberOfRows() {
  makeGroups();
  const int g = static_cast<int>(generalSlips_.size()), q = static_cast<int>(quebecSlips_.size());
  return q > 0 ? g + q + 2 : g + 1;
}

bool SlipsControl::isGroupRow(int row) {
  makeGroups();
  const int g = static_cast<int>(generalSlips_.size());
  return row == 0 || (!quebecSlips_.empty() && row == g + 1);
}

// With 2 federal and 3 Quebec slips, row 0 is a heading, 1 and 2 are federal, 3 is the Quebec
// heading and 4 to 6 are Quebec, so row 4 gives index 4 - 2 - 2 = 0. Headings and rows out of
// range give an empty name.
std::string SlipsControl::rowSlip(int row) {
  makeGroups();
  const int g = static_cast<int>(generalSlips_.size()), q = static_cast<int>(quebecSlips_.size());
  if (row >= 1 && row <= g) return generalSlips_[row - 1];
  if (q > 0 && row >= g + 2 && row <= g + q + 1) return quebecSlips_[row - g - 2];
  return {};
}

// Only T5006 changes with the province: code 3 gives T5006_NB, while a code without a case, such
// as 4, keeps the plain name. Questions to the return must use this name, not the one from
// rowSlip.
std::string SlipsControl::updatedName(const std::string& name) {
  if (name != "T5006" || !taxDocument_) return name;
  switch (taxDocument_->provinceCode()) {
    case 1: return "T5006_NFD";
    case 2: return "T5006_NS";
    case 3: return "T5006_NB";
    case 6: return "T5006_MB";
    case 7: return "T5006_SK";
    case 9: return "T5006_BC";
    case 10: return "T5006_YN";
    case 11: return "T5006_NWT";
    default: return name;
  }
}

std::string SlipsControl::objectValue(Column column, int row) {
  if (isGroupRow(row)) return column == SlipsColumn ? (row == 0 ? kFederalGroup : kQuebecGroup) : std::string();
  const std::string slip = rowSlip(row);
  if (slip.empty()) return {};
  const std::string form = updatedName(slip);
  switch (column) {
    case SlipsColumn: return form;
    case ImageColumn:
      if (!taxDocument_ || !taxDocument_->ifForm(form)) return {};
      // "Good" marks a form added through the steps, the only kind canRemoveItem accepts;
      // "GoodMan" marks one that is in the return otherwise.
      return taxDocument_->addedThroughSteps(form) ? "Good" : "GoodMan";
    default: return taxDocument_ ? taxDocument_->formTitle(form) : std::string();
  }
}

std::optional<std::string> SlipsControl::selectedSlipName() {
  if (selectedRow_ < 0 || isGroupRow(selectedRow_)) return std::nullopt;
  const std::string slip = rowSlip(selectedRow_);
  if (slip.empty()) return std::nullopt;
  return updatedName(slip);
}

// A heading row is ignored and leaves the selection as it was; a negative row clears it.
void SlipsControl::selectRow(int row) {
  if (row >= 0 && !shouldSelectRow(row)) return;
  selectedRow_ = row;
  reloading_ = true;
  if (row < 0)
    table_->clearSelection();
  else
    table_->selectRow(row);
  reloading_ = false;
  refreshButtons();
}

bool SlipsControl::canAddItem() {
  auto name = selectedSlipName();
  return name && taxDocument_ && !taxDocument_->ifForm(*name);
}

// A form present but not added through the steps enables neither button, yet a click on its row
// still opens it.
bool SlipsControl::canRemoveItem() {
  auto name = selectedSlipName();
  return name && taxDocument_ && taxDocument_->ifForm(*name) && taxDocument_->addedThroughSteps(*name);
}

void SlipsControl::refreshButtons() {
  addButton_->setEnabled(canAddItem());
  removeButton_->setEnabled(canRemoveItem());
}

void SlipsControl::reloadTable() {
  reloading_ = true;
  const int rows = numberOfRows();
  // Spans belong to row positions, so an old heading's span would otherwise stretch over what is
  // now a slip row.
  table_->clearSpans();
  table_->setRowCount(rows);
  for (int r = 0; r < rows; ++r) {
    for (int c = 0; c < 3; ++c) {
      auto* item = new QTableWidgetItem(qs(objectValue(static_cast<Column>(c), r)));
      if (isGroupRow(r)) {
        // Leaving out the selectable flag keeps headings from being selected by mouse or keyboard.
        item->setFlags(Qt::ItemIsEnabled);
        QFont f = item->font();
        f.setBold(true);
        item->setFont(f);
      }
      table_->setItem(r, c, item);
    }
    if (isGroupRow(r)) table_->setSpan(r, 0, 1, 3);
  }
  // The selection is kept by row number, not by name, so it is dropped when the new table is too
  // short.
  if (selectedRow_ >= 0 && selectedRow_ < rows)
    table_->selectRow(selectedRow_);
  else
    selectedRow_ = -1;
  reloading_ = false;
  refreshButtons();
}

void SlipsControl::removeFormObserver() { formObserver_ = ScopedObserver(); }

void SlipsControl::clearShown() {
  // setWidget made the view a Qt child although shared pointers own it. It has to leave the scroll
  // area before current_ lets go, or Qt could delete it as well.
  if (QWidget* w = rightScrollView_->takeWidget()) w->setParent(nullptr);
  current_.reset();
  currentForm_.clear();
}

void SlipsControl::addSlip() {
  auto name = selectedSlipName();
  if (!name || !taxDocument_) return;  // no slip without a name
  // The old observer and view go before the return changes, so events raised while the form is
  // being added do not reach formChanged.
  removeFormObserver();
  clearShown();
  current_ = taxDocument_->addSlipToReturn(*name);
  if (current_) {
    currentForm_ = *name;
    if (const void* sender = taxDocument_->formSender(*name))
      formObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, sender,
                                     [this](const Notification& n) { formChanged(n); });
    if (auto* view = dynamic_cast<QWidget*>(current_.get())) {
      const QSize clip = rightScrollView_->viewport()->size();
      // The view fills the visible area but never shrinks: in a 600 by 400 viewport a 500 by 900
      // view becomes 600 by 900 and scrolls vertically.
      view->resize(std::max(clip.width(), view->width()), std::max(clip.height() - 16, view->height()));
      rightScrollView_->setWidget(view);
      rightScrollView_->ensureVisible(0, 0, 10, 10);
    }
  }
  // Runs even when no view came back, since the marks and buttons must follow the return.
  reloadTable();
}

void SlipsControl::rowSelected() {
  auto name = selectedSlipName();
  if (name && taxDocument_ && taxDocument_->ifForm(*name)) addSlip();
}

void SlipsControl::removeSlip() {
  auto name = selectedSlipName();
  if (!name || !taxDocument_) return;
  // The shown view is not touched here; formChanged drops it when an event with state 0 arrives
  // for its form.
  taxDocument_->removeSlip(*name);
  reloadTable();
}

void SlipsControl::updateView() {
  if (current_) current_->updateView();
}

void SlipsControl::formChanged(const Notification& note) {
  if (!current_) return;
  auto it = note.userInfo.find(kFormInfo);
  if (it == note.userInfo.end() || !it->second.asDictionary()) return;
  const PlistDict& info = *it->second.asDictionary();
  auto field = [&](const char* key) -> const PlistValue* {
    auto f = info.find(key);
    return f == info.end() ? nullptr : &f->second;
  };
  const PlistValue* form = field("formName");
  if (!form || !form->asString() || *form->asString() != currentForm_) return;
  // A missing or non-numeric state becomes -1, which matches neither branch, so the event is
  // ignored.
  const long long state = field("formChangeState") ? field("formChangeState")->asInteger().value_or(-1) : -1;
  if (state == 1) {
    // Without a copy number the pages of copy 0 are added.
    const int instance = static_cast<int>(field("formInstance") ? field("formInstance")->asInteger().value_or(0) : 0);
    if (taxDocument_)
      for (const auto& page : taxDocument_->copyPages(currentForm_, instance)) current_->addPageView(page, instance);
  } else if (state == 0) {
    // The observer goes with the view, so showing the form again takes another addSlip.
    removeFormObserver();
    clearShown();
  }
}

}  // namespace ld
