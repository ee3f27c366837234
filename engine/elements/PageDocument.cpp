#include "engine/elements/PageDocument.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>
#include <memory>
#include <typeinfo>
#include <unordered_map>

#include "engine/elements/CellElements.h"
#include "engine/elements/FormDocElement.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "savefile/Loadable.h"
#include "savefile/ReturnData.h"

namespace ld {

PageDocument::PageDocument(Document* doc, DocElement* form, const std::string& name, int instance,
                           const std::string& printSelector, const std::string& validityCell)
    : BaseDocElement(name, doc, form, nullptr),
      instance_(instance),
      pageObj_(ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(name))),
      printSelector_(printSelector),
      validityCell_(validityCell) {
  // A page is built as its class built the last one: room for as many cells.
  if (const std::size_t n = lastCellCount(pageObj_.get())) {
    elements_.reserve(n);
    cellsAt_.reserve(n);
  }
}

PageDocument::~PageDocument() {
  detachViews();
  radioColl_.clear();
  elements_.clear();
  cellsAt_.clear();
  settled_ = 0;
}

void PageDocument::detachViews() {
  // Views refer to their cells without owning them.
  if (pageView_)
    for (auto* v : pageView_->all())
      if (v->elementDoc && v->elementDoc->parent() == this) v->elementDoc = nullptr;
}

void PageDocument::keepNameOf(const BaseDocElement& cell) {
  for (CellEntry& e : elements_)
    if (e.second.get() == &cell && &e.first == &cell.heldName()) {
      keptNames_.push_back(cell.heldName());
      std::shared_ptr<BaseDocElement> held = std::move(e.second);
      std::destroy_at(&e);
      std::construct_at(&e, CellEntry{keptNames_.back(), std::move(held)});
    }
}

FormDocElement* PageDocument::form() const { return parent_ ? parent_->asForm() : nullptr; }

void PageDocument::addInnerElement(std::shared_ptr<BaseDocElement> element, int) {
  if (!element) return;
  element->setParent(this);
  const std::string& name = element->heldName();
  // Pages are built cell by cell: the table is put in order once, at the next look-up.
  const bool inOrder = settled_ == elements_.size() && (elements_.empty() || elements_.back().first < name);
  if (readings_) keepTableForReadings(nullptr);
  cellsAt_.push_back(element.get());
  elements_.push_back(CellEntry{name, std::move(element)});
  elements_.back().second->setTablePlace(elements_.size() - 1);
  if (inOrder) settled_ = elements_.size();
  noteCellLayoutChange();
}

namespace {

// The order by name the last settled page of a class put its cells in: the place each cell
// came in at, for each place of the table. A page of the class built since mostly adds the
// same names in the same order, so the order is tried before the cells are sorted.
struct CellOrder {
  std::vector<std::uint32_t> from;
};

std::unordered_map<const void*, CellOrder>& cellOrders() {
  static thread_local std::unordered_map<const void*, CellOrder> orders;
  return orders;
}

}  // namespace

std::size_t PageDocument::lastCellCount(const void* pageClass) {
  if (!pageClass) return 0;
  auto& orders = cellOrders();
  auto it = orders.find(pageClass);
  return it == orders.end() ? 0 : it->second.from.size();
}

namespace {

// The first eight bytes of a name as a number that orders as the names do (a shorter name
// padded with zeros); names whose numbers are equal are compared whole.
std::uint64_t namePrefix(const std::string& name) {
  std::uint64_t v = 0;
  std::memcpy(&v, name.data(), std::min<std::size_t>(name.size(), sizeof v));
  if constexpr (std::endian::native == std::endian::little) v = __builtin_bswap64(v);
  return v;
}

}  // namespace

void PageDocument::placeCells() const {
  settled_ = elements_.size();
  cellsAt_.resize(elements_.size());
  for (std::size_t i = 0; i < elements_.size(); ++i) {
    cellsAt_[i] = elements_[i].second.get();
    cellsAt_[i]->setTablePlace(i);
  }
}

bool PageDocument::settleAsBefore() const {
  if (!pageObj_) return false;
  auto& orders = cellOrders();
  auto it = orders.find(pageObj_.get());
  if (it == orders.end() || it->second.from.size() != elements_.size()) return false;
  const std::vector<std::uint32_t>& from = it->second.from;
  const std::size_t n = from.size();
  // The order serves only when it puts the names strictly in order: that is the one order
  // sorting gives, with no two cells of one name.
  std::uint64_t prev = 0;
  for (std::size_t i = 0; i < n; ++i) {
    const std::string& name = elements_[from[i]].first;
    const std::uint64_t prefix = namePrefix(name);
    if (i > 0 && (prefix < prev || (prefix == prev && !(elements_[from[i - 1]].first < name)))) return false;
    prev = prefix;
  }
  // The entries are moved within the table, one cycle of the order at a time.
  std::vector<bool> placed(n, false);
  for (std::size_t start = 0; start < n; ++start) {
    if (placed[start] || from[start] == start) continue;
    CellEntry first = std::move(elements_[start]);
    std::size_t at = start;
    for (std::size_t next = from[at]; next != start; at = next, next = from[at]) {
      std::destroy_at(&elements_[at]);
      std::construct_at(&elements_[at], std::move(elements_[next]));
      placed[at] = true;
    }
    std::destroy_at(&elements_[at]);
    std::construct_at(&elements_[at], std::move(first));
    placed[at] = true;
  }
  return true;
}

void PageDocument::settle() const {
  if (settled_ == elements_.size()) return;
  if (readings_) keepTableForReadings(nullptr);
  if (settleAsBefore()) {
    placeCells();
    return;
  }
  // Sorted by name, then by the order the cells came in, through small keys rather than by
  // moving the entries about.
  struct Key {
    std::uint64_t prefix;
    std::uint32_t index;
  };
  std::vector<Key> keys(elements_.size());
  for (std::size_t i = 0; i < elements_.size(); ++i)
    keys[i] = Key{namePrefix(elements_[i].first), static_cast<std::uint32_t>(i)};
  std::sort(keys.begin(), keys.end(), [this](const Key& a, const Key& b) {
    if (a.prefix != b.prefix) return a.prefix < b.prefix;
    if (const int c = elements_[a.index].first.compare(elements_[b.index].first); c != 0) return c < 0;
    return a.index < b.index;
  });
  ElementMap ordered;
  ordered.reserve(elements_.size());
  std::vector<std::shared_ptr<BaseDocElement>> replaced;
  CellOrder order;
  order.from.reserve(keys.size());
  for (const Key& k : keys) {
    CellEntry& e = elements_[k.index];
    // Of the cells of one name, the one added last stays.
    if (!ordered.empty() && ordered.back().first == e.first) {
      replaced.push_back(std::move(ordered.back().second));
      ordered.pop_back();
      ordered.push_back(std::move(e));
      continue;
    }
    ordered.push_back(std::move(e));
    order.from.push_back(k.index);
  }
  // A table with two cells of one name is sorted each time.
  if (pageObj_) {
    if (replaced.empty())
      cellOrders()[pageObj_.get()] = std::move(order);
    else
      cellOrders().erase(pageObj_.get());
  }
  elements_.swap(ordered);
  placeCells();
  // A replaced cell is at no place of the table; a replaced radio button leaves its group.
  for (auto& old : replaced) old->setTablePlace(static_cast<std::size_t>(-1));
  for (auto& old : replaced)
    if (auto* radio = dynamic_cast<RadioButtonDocElement*>(old.get()))
      for (auto& [group, list] : radioColl_) std::erase(list, radio);
  if (readings_) keepTableForReadings(&replaced);
}

// One reading of the page's cells: the table as the reading began, kept once it changes.
class PageDocument::Reading {
public:
  explicit Reading(const PageDocument& page) : page_(page), outer_(page.readings_) { page_.readings_ = this; }
  ~Reading() {
    page_.readings_ = outer_;
    if (!outer_) page_.keptCells_.clear();
  }
  Reading(const Reading&) = delete;
  Reading& operator=(const Reading&) = delete;

  BaseDocElement* at(std::size_t i) const { return kept_ ? table_[i] : page_.cellsAt_[i]; }
  void keep() {
    if (kept_) return;
    kept_ = true;
    table_ = page_.cellsAt_;
  }
  Reading* outer() const { return outer_; }

private:
  const PageDocument& page_;
  Reading* outer_;
  bool kept_ = false;
  std::vector<BaseDocElement*> table_;
};

void PageDocument::keepTableForReadings(std::vector<std::shared_ptr<BaseDocElement>>* replaced) const {
  for (Reading* r = readings_; r; r = r->outer()) r->keep();
  if (replaced)
    for (auto& cell : *replaced) keptCells_.push_back(std::move(cell));
}

BaseDocElement* PageDocument::findElementInstance(const std::string& name, int) const {
  settle();
  // The copies of a page hold the same cells in the same order, and look-ups mostly ask one
  // copy after another for the same name: the place the last look-up found is tried first.
  // Once settled a name stands at one place only, so an equal name there is what the search
  // would find.
  static thread_local std::size_t lastFound = 0;
  if (lastFound < elements_.size() && elements_[lastFound].first == name) return elements_[lastFound].second.get();
  auto it = std::lower_bound(elements_.begin(), elements_.end(), name,
                             [](const CellEntry& e, const std::string& n) { return e.first < n; });
  if (it == elements_.end() || it->first != name) return nullptr;
  lastFound = static_cast<std::size_t>(it - elements_.begin());
  return it->second.get();
}

TaxValuePtr PageDocument::executeFormatScript(Scriptable& element, const TaxFormatter*) {
  if (!taxDocument_) return TaxValue::initNil();
  return taxDocument_->executeScript(name_, element);
}

TaxValuePtr PageDocument::executeScriptOrStand(Scriptable& element, bool& stood) {
  stood = false;
  if (!taxDocument_) return TaxValue::initNil();
  return taxDocument_->executeScriptOrStand(name_, element, stood);
}

TaxValuePtr PageDocument::copyValue(const std::string&, int, const std::string& element) {
  if (auto* e = findElementInstance(element)) return e->value();
  return TaxValue::initMissingElement("Missing Element:" + element);
}

TaxValuePtr PageDocument::displayCopyValue(const std::string& page, int instance,
                                           const std::string& element) {
  auto* e = findElementInstance(element);
  return e ? e->displayCopyValue(page, instance, element) : nullptr;
}

TaxValuePtr PageDocument::rawCopyValue(const std::string& page, int instance,
                                       const std::string& element) {
  auto* e = findElementInstance(element);
  return e ? e->rawCopyValue(page, instance, element) : nullptr;
}

bool PageDocument::isCopyValueEntered(const std::string& page, int instance,
                                      const std::string& element, bool checkCyclic) {
  auto* e = findElementInstance(element);
  return e && e->isCopyValueEntered(page, instance, element, checkCyclic);
}

bool PageDocument::setCellDirty(const std::optional<std::string>& page,
                                const std::optional<std::string>& element,
                                bool fromLink) {
  if (element && !element->empty()) {
    auto* e = findElementInstance(*element);
    return e && e->setCellDirty(page, element, fromLink);
  }
  bool any = false;
  for (auto& [name, e] : elements())
    any = e->setCellDirty(name_, name, fromLink) || any;
  return any;
}

WholeReadMark WholeReadMark::now(Document* doc, unsigned long long staleMarks) {
  return WholeReadMark{doc ? doc->currentExecutionID() : 0, staleMarks, cellLayoutGeneration(), cellLinkGeneration(),
                       RuntimeOptions::isEnglish()};
}

PageDocument::ReadAllMark PageDocument::readAllMark() const { return WholeReadMark::now(taxDocument_, staleMarks_); }

void PageDocument::noteWholeReadGone() {
  if (FormDocElement* f = form()) f->noteWholeReadGone();
}

bool PageDocument::marksWholeReads() const {
  if (typeid(*this) != typeid(PageDocument)) return false;
  FormDocElement* f = form();
  return !f || !f->hasLinks();
}

bool PageDocument::stalePlacesInTable(const std::vector<std::uint64_t>& bits) const {
  if (staleOutside_) return false;
  for (std::size_t w = bits.size(); w-- > 0;)
    if (bits[w]) return w * 64 + 63 - static_cast<std::size_t>(std::countl_zero(bits[w])) < elements_.size();
  return true;
}

bool PageDocument::readCells(const std::vector<std::uint64_t>* stale, const ReadAllMark& mark) {
  // Reading a cell may add or replace cells (scripts that include pages): the cells read are
  // those the table held when the reading began.
  Reading reading(*this);
  const std::size_t count = elements_.size();
  bool allStored = true;
  // Whether the cell was computed.
  auto read = [&](std::size_t i) {
    BaseDocElement* e = reading.at(i);
    if (e->isPageFunction()) return false;
    // A read that answers the stored value computes nothing.
    if (e->answersStoredValue()) return false;
    e->computeValue();
    allStored = allStored && e->answersStoredValue();
    return true;
  };
  std::size_t from = 0;
  if (stale) {
    from = count;
    bool moved = false;
    for (std::size_t w = 0; w < stale->size() && !moved; ++w)
      for (std::uint64_t bits = (*stale)[w]; bits; bits &= bits - 1) {
        const std::size_t i = w * 64 + static_cast<std::size_t>(std::countr_zero(bits));
        // Once computing a cell may have made another turn stale, every cell after it is looked at.
        if (read(i) && readAllMark() != mark) {
          from = i + 1;
          moved = true;
          break;
        }
      }
  }
  for (std::size_t i = from; i < count; ++i) read(i);
  return allStored;
}

void PageDocument::calculateAll() {
  const RuntimeOptions::LanguageHeld language;
  // Every cell was read and none turned stale since: there is nothing to compute.
  const ReadAllMark mark = readAllMark();
  if (allReadAt_ && *allReadAt_ == mark) return;
  settle();
  // Every cell was read, and since then nothing changed but cells noted stale: only those may
  // have stopped answering their stored value, and no cell has gone since they were noted.
  // The marks are taken: cells noted stale while the page is read start a table of their own,
  // and the words read here serve as the table again when none was noted.
  std::vector<std::uint64_t> stale;
  stale.swap(staleBits_);
  const bool byPlaces = allReadAt_ && allReadAt_->execution == mark.execution && allReadAt_->layout == mark.layout &&
                        allReadAt_->links == mark.links && allReadAt_->english == mark.english &&
                        stalePlacesInTable(stale);
  staleOutside_ = false;
  allReadAt_.reset();
  const bool allStored = readCells(byPlaces ? &stale : nullptr, mark);
  if (staleBits_.empty()) {
    std::fill(stale.begin(), stale.end(), 0);
    staleBits_.swap(stale);
  }
  // A cell read early may have turned stale again while later ones were computed; a cell
  // that stops answering its stored value other than by turning stale notes it as stale.
  if (allStored && readAllMark() == mark && marksWholeReads()) allReadAt_ = mark;
}

bool PageDocument::isPrinttable() {
  if (printSelector_.empty()) return true;
  auto* e = findElementInstance(printSelector_);
  if (!e) return false;
  TaxValuePtr v = e->value();
  return v && v->boolValue();
}

Scriptable* PageDocument::cellToBind(const std::string& element) { return findElementInstance(element); }

void PageDocument::changeInstance(int instance) {
  if (instance != instance_) noteCellMove();
  instance_ = instance;
  noteCellLayoutChange();
  for (auto& [name, e] : elements()) e->setCellDirty(name_, name, false);
}

bool PageDocument::isPageValid(int& count) {
  for (auto& [name, e] : elements()) {
    if (!e->dataEntry()) continue;
    ++count;
    if (e->isCopyValueEntered(name_, instance_, name, true)) return true;
  }
  return false;
}

void PageDocument::addRadio(RadioButtonDocElement* radio) {
  if (!radio) return;
  radioColl_[radio->groupName()].push_back(radio);
}

void PageDocument::updateRadioGroup(const std::string& buttonName, bool state, const std::string& group) {
  settle();
  auto it = radioColl_.find(group);
  if (it == radioColl_.end()) return;
  auto buttons = it->second;
  for (auto* b : buttons) {
    if (b->name() == buttonName) continue;
    // A typed-into button whose script proposes its state keeps the user's choice as an
    // override: handed back to its script, it could turn itself on again beside the clicked one.
    b->setRadioValue(!state, b->dataEntry() && b->hasScript());
    if (taxDocument_) {
      std::vector<std::string> dirtyPages;
      taxDocument_->setReferencesDirty(name_, b->name(), &dirtyPages);
    }
  }
}

void PageDocument::saveCopy(Saveable& cursor, int instance) {
  for (auto& [name, e] : elements()) e->saveCopy(cursor, instance);
}

void PageDocument::loadCopy(Loadable& cursor, int instance) {
  const std::optional<const PageData*> record = cursor.currentPageData();
  if (!record) {
    for (auto& [name, e] : elements()) e->loadCopy(cursor, instance);
    return;
  }
  // The cells and the page's records are both in name order: one walk meets each cell's
  // record and last year's value.
  static const std::map<std::string, ElementData> noData;
  static const StringMap noPrevious;
  const auto& data = *record ? (*record)->eleName2Data() : noData;
  const StringMap& previous = *record ? (*record)->eleName2DataPre() : noPrevious;
  auto d = data.begin();
  auto p = previous.begin();
  // One three-way comparison of a record's name with the cell's says both whether to pass the
  // record and whether it is the cell's.
  int dOrder = 1;  // how the record at d orders against the cell's name
  for (auto& [name, e] : elements()) {
    while (d != data.end() && (dOrder = d->first.compare(name)) < 0) ++d;
    const ElementData* saved = d != data.end() && dOrder == 0 ? &d->second : nullptr;
    const std::string* last = nullptr;
    if (p != previous.end()) {
      int pOrder = 1;
      while (p != previous.end() && (pOrder = p->first.compare(name)) < 0) ++p;
      if (p != previous.end() && pOrder == 0) last = &p->second;
    }
    e->loadRecord(cursor, saved, last);
  }
}

}  // namespace ld
