/*
 * Holds the copies of one form, a map from copy number to pages by name, and serves cell reads and
 * writes by finding a copy's page and passing the call on to it. Lookups go through copyIndex_,
 * whose pointers lead into innerElements_, so code that adds, moves or erases copies must extend
 * or drop that index. Adding and removing a copy also bump the counters by which the return judges
 * earlier reads, mark dependents stale and post a form event, in an order that matters. Link
 * tables, row groups, whole-form calculation, and saving and loading by copy build on the same
 * map.
 */
#include "engine/elements/FormDocElement.h"

#include <algorithm>
#include <iostream>

#include "engine/elements/CellElements.h"
#include "engine/elements/GenHelper.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/NotificationCenter.h"
#include "foundation/Log.h"

namespace ld {

// Pages the helper cannot build are skipped, so the answer may be shorter than `pages`. The form
// holds the pages; the raw pointers are good only while it does.
std::vector<PageDocument*> buildFormInstancePages(Document& doc, FormDocElement& form, FormViewElement* view,
                                                  const std::vector<std::string>& pages, int instance) {
  std::vector<PageDocument*> built;
  for (const auto& pageName : pages) {
    auto page = GenHelper::shared().buildPage(doc, pageName, view != nullptr, instance, &form);
    if (!page) continue;
    PageDocument* raw = page.get();
    form.addInnerElement(page, instance);
    // The view gets the page after addInnerElement has set its parent and copy number.
    if (view && raw->pageView()) view->addPageView(raw->pageView(), instance);
    built.push_back(raw);
  }
  return built;
}

void Document::loadFormPages(FormDocElement& form, FormViewElement* view,
                             const std::vector<std::string>& pages, int instance) {
  buildFormInstancePages(*this, form, view, pages, instance);
}

FormDocElement::FormDocElement(Document* doc, bool multiple, const std::string& name)
    : taxDocument_(doc), name_(name), multiple_(multiple),
      includedThroughStep_(std::make_shared<AddedThroughStepsMap>()) {}

// Pages go first, while the form's other members still stand. The index is marked stale because
// its pointers led into the cleared map.
FormDocElement::~FormDocElement() {
  innerElements_.clear();
  copiesIndexed_ = false;
  removedPages_.clear();
  taxDocument_ = nullptr;
}

std::string FormDocElement::title() const { return formCatalogue_ ? formCatalogue_->title() : std::string(); }
std::string FormDocElement::tooltip() const {
  return formCatalogue_ ? formCatalogue_->description() : std::string();
}
// Without a catalogue record the list is empty, and addFormInstance then adds a copy that has no
// pages.
std::vector<std::string> FormDocElement::allPageNames() const {
  return formCatalogue_ ? formCatalogue_->allPageNames() : std::vector<std::string>();
}

// ---- instances -------------------------------------------------------------------------

void FormDocElement::addInnerElement(PageDocumentPtr page, int instance) {
  if (!page) return;
  const std::string pageName = page->name();
  // try_emplace leaves an existing copy as it is; the index hears only of a copy that is new.
  auto [copy, addedCopy] = innerElements_.try_emplace(instance);
  auto& pages = copy->second;
  if (addedCopy) noteCopyAdded(instance, pages);
  const bool replaces = pages.count(pageName) > 0;
  if (taxDocument_) {
    taxDocument_->noteValueChange();
    // A page of a later copy changes only what reads of the copy set see, and they record
    // it; the first copy's pages change what the form offers at all, and a replaced page
    // takes its cells with it.
    if (instance == 0 || replaces) taxDocument_->noteEnvironmentChange();
  }
  copySet_.moved();
  // Parent and number are set before the page is filed, so a lookup in this form does not meet it
  // without them.
  page->setParent(this);
  page->setInstance(instance);
  pages[pageName] = std::move(page);
  noteCellLayoutChange();
}

const FormDocElement::PageMap* FormDocElement::copyPages(int instance) const {
  // The index is rebuilt on the first lookup after it was dropped. Numbers below the limit get a
  // slot in a vector; others stay in the map and set copiesSparse_, so one odd number cannot blow
  // up the vector. With an instanceCount() of 3 the limit is 70: copy 2 is indexed, copy 500 is
  // found through the map.
  if (!copiesIndexed_) {
    copyIndex_.clear();
    copiesSparse_ = false;
    const int limit = 2 * instanceCount() + 64;
    for (const auto& [number, pages] : innerElements_) {
      if (number < 0 || number >= limit) {
        copiesSparse_ = true;
        continue;
      }
      if (number >= static_cast<int>(copyIndex_.size())) copyIndex_.resize(static_cast<size_t>(number) + 1, nullptr);
      copyIndex_[static_cast<size_t>(number)] = &pages;
    }
    copiesIndexed_ = true;
  }
  if (instance >= 0 && instance < static_cast<int>(copyIndex_.size()) && copyIndex_[static_cast<size_t>(instance)])
    return copyIndex_[static_cast<size_t>(instance)];
  // If no copy was left out of the index, a miss there is final.
  if (!copiesSparse_) return nullptr;
  auto it = innerElements_.find(instance);
  return it == innerElements_.end() ? nullptr : &it->second;
}

// `pages` must already be the map's own entry, as its address is kept. With copies 0 to 2 indexed,
// adding copy 3 extends the index; adding copy 5 drops it for a rebuild, so a run of appends costs
// no rebuilds.
void FormDocElement::noteCopyAdded(int instance, const PageMap& pages) {
  if (copiesIndexed_ && !copiesSparse_ && instance == static_cast<int>(copyIndex_.size()))
    copyIndex_.push_back(&pages);
  else
    copiesIndexed_ = false;
}

PageDocument* FormDocElement::findPageOfCopy(const std::string& page, int instance) const {
  // -1 asks for the last copy. On a form without copies it stays -1, and the lookup answers null.
  if (instance == -1) instance = instanceCount() - 1;
  const PageMap* pages = copyPages(instance);
  if (!pages || pages->empty()) return nullptr;
  // Most forms have one page: one comparison for equality answers.
  if (pages->size() == 1) {
    const auto& only = *pages->begin();
    return only.first == page ? only.second.get() : nullptr;
  }
  auto p = pages->find(page);
  return p == pages->end() ? nullptr : p->second.get();
}

void FormDocElement::addFormInstance() { addFormInstance(true); }

void FormDocElement::addFormInstance(bool markDependents) { addFormInstance(markDependents, instanceCount()); }

// Appends one copy. `firstAdded` is the first copy of a run added together, so that the last call
// can mark dependents for the whole run.
void FormDocElement::addFormInstance(bool markDependents, int firstAdded) {
  releaseRemovedPages();
  // n is fixed before the loop, since the first page filed already makes the copy count.
  const int n = instanceCount();
  if (taxDocument_) {
    // Both counters are read before anything is built. Filing pages changes the layout by itself,
    // so the move counter is the one compared afterwards to tell a pure append from other changes.
    const unsigned long long layout = cellLayoutGeneration(), moves = cellMoveGeneration();
    for (const auto& pageName : allPageNames()) {
      auto page = GenHelper::shared().buildPage(*taxDocument_, pageName, true, n, this);
      if (!page) continue;
      auto view = page->pageView();
      addInnerElement(page, n);
      if (formViewElement_ && view) formViewElement_->addPageView(view, n);
    }
    // A copy without any page still counts, so that copy numbers stay dense.
    if (auto [copy, added] = innerElements_.try_emplace(n); added) noteCopyAdded(n, copy->second);
    // Needed when no page was built: addInnerElement then never noted the new copy.
    copySet_.moved();
    // Only the new copy's elements were made meanwhile.
    if (cellMoveGeneration() == moves) taxDocument_->noteCopyAppended(layout);
    if (markDependents) taxDocument_->setFormReferencesDirtyForCopies(name_, std::min(firstAdded, n), n);
    // The cast gives null when the documents service does not do instance linking; linked returns
    // are then left alone.
    if (auto links = std::dynamic_pointer_cast<InstanceLinking>(ServiceContainer::container().documents()))
      links->addCopyToLinkedReturn(*taxDocument_, name_);
  } else {
    // Without a return no page can be built, so the copy is an empty entry: it counts, but finding
    // a page in it answers null.
    if (auto [copy, added] = innerElements_.try_emplace(n); added) noteCopyAdded(n, copy->second);
    copySet_.moved();
  }
  // Raised last, so listeners find the copy complete and its dependents marked if that was asked.
  raiseFormChangeEvent(FormChangeEventInfo::InstanceAdded, n);
}

// Adds copies until number `instance` exists and answers whether it added one. With 2 copies and
// `instance` 4, copies 2, 3 and 4 are added, and only the call for 4 marks dependents, for the
// range 2 to 4.
bool FormDocElement::includeFormInstance(int instance) {
  bool added = false;
  const int first = instanceCount();
  while (instanceCount() <= instance) {
    const int before = instanceCount();
    // The form's dependents are marked once, with the last copy.
    addFormInstance(before == instance, first);
    // An add that did not raise the count would otherwise loop for ever.
    if (instanceCount() == before) break;
    added = true;
  }
  return added;
}

void FormDocElement::releaseRemovedPages() {
  if (!taxDocument_) {
    removedPages_.clear();
    return;
  }
  // Pages kept by removeInstance serve records of the same execution and environment. Once either
  // stamp differs they are let go.
  const double execution = taxDocument_->currentExecutionID();
  const unsigned long long environment = taxDocument_->environmentRevision();
  std::erase_if(removedPages_, [&](const RemovedPages& r) {
    return r.execution != execution || r.environment != environment;
  });
}

// Takes copy k out and closes the gap: removing 1 from copies 0 to 3 leaves 0, turns 2 into 1 and
// 3 into 2. A number out of range is ignored.
void FormDocElement::removeInstance(int k) {
  if (k < 0 || k >= instanceCount()) return;
  releaseRemovedPages();
  // What read the copy set, the removed copy or a renumbered one runs again; the records of
  // the other cells stand.
  if (taxDocument_) taxDocument_->noteValueChange();
  copySet_.moved();
  // Raised while copy k and the old numbers still stand, so listeners can still read the copy.
  raiseFormChangeEvent(FormChangeEventInfo::InstanceWillBeRemoved, k);
  // The shifted copies go into a second map, so that no entry is overwritten or erased while the
  // old one is walked.
  InstanceMap next;
  for (auto& [number, pages] : innerElements_) {
    if (number < k) {
      next[number] = std::move(pages);
    } else if (number == k) {
      // Diagnostics and page functions are registered by copy number, and k is about to belong to
      // the next copy.
      if (taxDocument_)
        for (auto& [pageName, page] : pages) {
          taxDocument_->unregisterPageDiagnostics(pageName, k);
          taxDocument_->removePageFunctions(pageName, k);
        }
    } else {
      for (auto& [pageName, page] : pages) {
        page->changeInstance(number - 1);
        // A cell read under its old number no longer answers that read, and what it read
        // itself may depend on its number.
        for (auto& [cellName, cell] : page->elements()) cell->markChanged();
      }
      next[number - 1] = std::move(pages);
    }
  }
  // The removed pages go only after the others were renumbered.
  InstanceMap removed;
  // After the swap `removed` holds copy k's pages untouched, beside the emptied entries of the
  // copies that were moved out.
  removed.swap(innerElements_);
  innerElements_ = std::move(next);
  // The index still points into the old map's entries, so it must be dropped before the next
  // lookup.
  copiesIndexed_ = false;
  noteCellLayoutChange();
  noteCellMove();
  copySet_.moved();
  // Without a return nothing can hold a recorded read, so the pages are simply released with
  // `removed`.
  if (auto gone = removed.find(k); gone != removed.end() && taxDocument_) {
    // A read recorded before may still name a removed cell: it stays, changed and current, so
    // that such a record fails without running anything, until no such record can stand.
    RemovedPages kept{{}, taxDocument_->currentExecutionID(), taxDocument_->environmentRevision()};
    for (auto& [pageName, page] : gone->second) {
      // Its views show none of its cells any more, as when a page goes.
      page->detachViews();
      for (auto& [cellName, cell] : page->elements()) {
        cell->markChanged();
        cell->stampCurrent();
      }
      kept.pages.push_back(std::move(page));
    }
    removedPages_.push_back(std::move(kept));
  }
  removed.clear();
  if (taxDocument_) {
    taxDocument_->removeCopyOverrides(name_, k);
    if (auto links = std::dynamic_pointer_cast<InstanceLinking>(ServiceContainer::container().documents()))
      links->removeCopyFromLinkedReturn(*taxDocument_, name_, k);
    // An add can name its range of new copies; a removal shifts the later numbers, so the whole
    // form is marked.
    taxDocument_->setFormReferencesDirty(name_);
  }
  raiseFormChangeEvent(FormChangeEventInfo::InstanceRemoved, k);
}

// ---- cell access -----------------------------------------------------------------------

TaxValuePtr FormDocElement::copyValue(const std::string& page, int instance,
                                      const std::string& element) {
  // Numbers from 10000 up ask for the display value: 10003 reads copy 3 through displayCopyValue,
  // while 3 reads it through copyValue. An existing copy that lacks the page answers a
  // missing-element value, not null.
  if (instance >= 10000) {
    const int n = instance - 10000;
    if (n < instanceCount()) {
      if (auto* p = findElementInstance(page, n)) return p->displayCopyValue(page, n, element);
      return TaxValue::initMissingElement("Missing Page:" + page);
    }
  } else if (instance >= 0 && instance < instanceCount()) {
    if (auto* p = findElementInstance(page, instance)) return p->copyValue(page, instance, element);
    return TaxValue::initMissingElement("Missing Page:" + page);
  }
  // Reached for a copy that does not exist, such as -1 or a number past the last: the first copy's
  // page gives the cell's default, or null without such a page. Here -1 does not mean the last
  // copy.
  auto* first = findElementInstance(page, 0);
  return first ? first->cellDefaultValue(page, element) : nullptr;
}

void FormDocElement::setCopyValue(const std::string& page, int instance,
                                  const std::string& element,
                                  const TaxValuePtr& value, bool isOverride) {
  auto* p = findElementInstance(page, instance);
  if (!p) return;
  auto* cell = p->findElementInstance(element);
  if (!cell) return;
  cell->setValue(value);
  // For an input cell `isOverride` is ignored and setValue alone decides; other cells take the
  // caller's flag once the value is in.
  if (!dynamic_cast<UserEntryDocElement*>(cell)) cell->setOverRidden(isOverride);
}

TaxValuePtr FormDocElement::rawCopyValue(const std::string& page, int instance,
                                         const std::string& element) {
  // A missing page answers null here, unlike copyValue.
  auto* p = findElementInstance(page, instance);
  return p ? p->rawCopyValue(page, instance, element) : nullptr;
}

bool FormDocElement::isCopyValueEntered(const std::string& page, int instance,
                                        const std::string& element, bool checkCyclic) {
  auto* p = findElementInstance(page, instance);
  return p && p->isCopyValueEntered(page, instance, element, checkCyclic);
}

void FormDocElement::addGroupMember(
    const std::string& page, const std::string& element, const std::string& group, int fieldIndex, bool groupOrigin,
    int recordNumber) {
  // A page's grouped cells are registered one after another, mostly of one group.
  if (!lastRecords_ || lastGroupPage_ != page || lastGroupName_ != group) {
    // lastRecords_ points into dbData_ and saves two lookups per cell. It must be reset if that
    // entry is ever erased.
    lastRecords_ = &dbData_[page][group];
    lastGroupPage_ = page;
    lastGroupName_ = group;
  }
  auto& records = *lastRecords_;
  int record = recordNumber;
  // -1 numbers the record by itself. With 2 records present, an origin cell opens record 2; the
  // cells after it see a count of 3 and join record 2 as well. This relies on record numbers
  // without gaps, since the count serves as the next number.
  if (record == -1) {
    const int count = static_cast<int>(records.size());
    record = count == 0 ? 0 : (groupOrigin ? count : count - 1);
  }
  records[record][fieldIndex] = element;
}

// Reads one field of a row group whose rows run on through the copies, counted from 1. With 5
// records per copy, record 7 is row 1 of copy 1 and record 5 is row 4 of copy 0, rows and copies
// counted from 0. An unknown page or group reads as zero.
TaxValuePtr FormDocElement::rowGroupCell(const std::string& page, const std::string& group,
                                                                 int record, int field) {
  auto p = dbData_.find(page);
  if (p == dbData_.end()) return TaxValue::initDoubleZero();
  auto g = p->second.find(group);
  if (g == p->second.end() || g->second.empty()) return TaxValue::initDoubleZero();
  const int c = static_cast<int>(g->second.size());
  int within = (record - 1) % c;
  // For record 0 or below the remainder above can be negative; the last row is taken instead.
  // Record 0 of 5 gives -1 and becomes row 4 of copy 0.
  if (record % c <= 0) within = c - 1;
  const int copy = (record - 1) / c;
  std::string element;
  if (auto r = g->second.find(within); r != g->second.end())
    if (auto f = r->second.find(field); f != r->second.end()) element = f->second;
  return copyValue(page, copy, element);
}

// ---- recalculation ---------------------------------------------------------------------

bool FormDocElement::setCellDirty(const std::optional<std::string>& page,
                                  const std::optional<std::string>& element,
                                  bool fromLink) {
  // A missing or empty page name means all pages. The call stands before `|| any`, so a page
  // already found does not keep the later ones from being marked.
  bool any = false;
  for (auto& [number, pages] : innerElements_) {
    if (page && !page->empty()) {
      auto it = pages.find(*page);
      if (it != pages.end())
        any = it->second->setCellDirty(page, element, fromLink) || any;
    } else {
      for (auto& [pageName, p] : pages)
        any = p->setCellDirty(pageName, element, fromLink) || any;
    }
  }
  return any;
}

CopySet FormDocElement::setElementDirtyInCopies(const std::string& page, const std::string& element,
                                                const CopySet& copies) {
  CopySet stale = CopySet::none();
  const std::optional<std::string> pageName(page), elementName(element);
  for (auto& [number, pages] : innerElements_) {
    if (!copies.contains(number)) continue;
    auto it = pages.find(page);
    if (it != pages.end() && it->second->setCellDirty(pageName, elementName, false))
      stale.copies.push_back(number);
  }
  // When the cell turned stale in all copies, the answer is the general set instead of a list of
  // numbers. The empty check keeps a form without copies at none.
  if (!stale.copies.empty() && static_cast<int>(stale.copies.size()) == instanceCount()) return CopySet::every();
  return stale;
}

FormDocElement::ReadAllMark FormDocElement::readAllMark() const { return WholeReadMark::now(taxDocument_, staleMarks_); }

void FormDocElement::calculateAll() {
  // Every page was read whole and none has had a cell turn stale since: nothing to compute.
  const ReadAllMark mark = readAllMark();
  if (allReadAt_ && *allReadAt_ == mark) return;
  // Cleared first, so that an early return below leaves no mark behind.
  allReadAt_.reset();
  // The count is read again on each round, because computing can change the number of copies; gaps
  // in the numbering are skipped.
  for (int i = 0; i < instanceCount(); ++i) {
    auto it = innerElements_.find(i);
    if (it == innerElements_.end()) continue;
    // Computing a page may add or remove pages: walk the pages held at the start.
    std::vector<PageDocumentPtr> pages;
    pages.reserve(it->second.size());
    for (const auto& entry : it->second) pages.push_back(entry.second);
    for (auto& page : pages) page->calculateAll();
  }
  // The mark is kept only if it did not move during the computation and each page still stands as
  // read whole. Otherwise the next call computes again.
  if (readAllMark() != mark) return;
  for (const auto& [copy, pages] : innerElements_)
    for (const auto& [name, page] : pages)
      if (!page->wholeReadStands()) return;
  allReadAt_ = mark;
}

void FormDocElement::removeAllOverriddenCells() {
  if (!taxDocument_) return;
  // From the last copy down: removing a copy's records renumbers the later ones.
  for (int i = instanceCount() - 1; i >= 0; --i) taxDocument_->removeCopyOverrides(name_, i);
}

// ---- links -----------------------------------------------------------------------------

LinkNode* FormDocElement::sourceLink(const std::string& element) const {
  // The node stays owned by the table: the pointer is good until unLinkForm drops it.
  if (!sourceLinkNodes_) return nullptr;
  auto it = sourceLinkNodes_->find(element);
  return it == sourceLinkNodes_->end() ? nullptr : it->second.get();
}

// The list is handed out as a copy, so a caller can walk it while links are set up or removed.
std::vector<LinkNodePtr> FormDocElement::notifyLinks(const std::string& element) const {
  if (!notifyLinkNodes_) return {};
  auto it = notifyLinkNodes_->find(element);
  return it == notifyLinkNodes_->end() ? std::vector<LinkNodePtr>() : it->second;
}

bool FormDocElement::hasNotifyLinks(const std::string& element) const {
  if (!notifyLinkNodes_) return false;
  auto it = notifyLinkNodes_->find(element);
  return it != notifyLinkNodes_->end() && !it->second.empty();
}

int FormDocElement::linkType(const std::string& element) const {
  const bool source = sourceLink(element) != nullptr;
  const bool notify = hasNotifyLinks(element);
  // The answer is never 0: 4 stands for a cell without links, and 1 matches the notify type that
  // setupCellLink takes.
  if (source && notify) return 3;
  if (source) return 2;
  if (notify) return 1;
  return 4;
}

bool FormDocElement::isLinkTargetCopy(const std::string& element, int instance,
                                      bool calculated) const {
  LinkNode* source = sourceLink(element);
  return source && source->isLinkedCopy(taxDocument_, instance, calculated);
}

void FormDocElement::setupCellLink(const std::string&, const std::string& element,
                                   const LinkNodePtr& node, int type) {
  if (!node) return;
  if (taxDocument_) taxDocument_->noteEnvironmentChange();
  noteCellLinkChange();
  // Type 1 adds the node to the cell's notify list, once per node. Other types set the source
  // link, where the first node stays and later ones are ignored.
  if (type == 1) {
    if (!notifyLinkNodes_) notifyLinkNodes_.emplace();
    auto& list = (*notifyLinkNodes_)[element];
    if (std::find(list.begin(), list.end(), node) == list.end()) list.push_back(node);
  } else {
    if (!sourceLinkNodes_) sourceLinkNodes_.emplace();
    sourceLinkNodes_->try_emplace(element, node);
  }
  // A link type of 3 means that a source node exists, so the pointer is not null here.
  if (type == 1 && linkType(element) == 3) sourceLink(element)->setMasterDocument(taxDocument_, element);
}

void FormDocElement::removeLinking() {
  // Nodes are told before unLinkForm drops the tables, which may hold the last reference to them.
  // Among the notify nodes only condition nodes are told.
  if (sourceLinkNodes_)
    for (auto& [element, node] : *sourceLinkNodes_) node->unlinkCopy(taxDocument_, -1);
  if (notifyLinkNodes_)
    for (auto& [element, list] : *notifyLinkNodes_)
      for (auto& node : list)
        if (node->isConditionNode()) node->unlinkCopy(taxDocument_, -1);
  unLinkForm();
}

// Drops the tables without telling the nodes; removeLinking does that first.
void FormDocElement::unLinkForm() {
  if (taxDocument_) taxDocument_->noteEnvironmentChange();
  noteCellLinkChange();
  sourceLinkNodes_.reset();
  notifyLinkNodes_.reset();
}

// ---- printing and steps ----------------------------------------------------------------

std::vector<PageDocument*> FormDocElement::getPrintablePages(bool printAlways) const {
  std::vector<PageDocument*> out;
  // Pages come copy by copy, in the catalogue's order within a copy. Pages that were not built are
  // left out even with `printAlways`.
  const auto names = allPageNames();
  for (int i = 0; i < instanceCount(); ++i)
    for (const auto& pageName : names)
      if (auto* p = findElementInstance(pageName, i); p && (printAlways || p->isPrinttable())) out.push_back(p);
  return out;
}

bool FormDocElement::hasValidityCell(std::string& page, std::string& element) const {
  // Looks in the first copy for a page naming a validity cell as "page.cell" with exactly one dot:
  // "P1.C2" gives P1 and C2, while "P1" and "A.B.C" are passed over. The two outputs are untouched
  // when the answer is false.
  auto it = innerElements_.find(0);
  if (it == innerElements_.end()) return false;
  for (auto& [name, p] : it->second) {
    const std::string& cell = p->validityCell();
    if (cell.empty()) continue;
    auto dot = cell.find('.');
    if (dot == std::string::npos || cell.find('.', dot + 1) != std::string::npos) continue;
    page = cell.substr(0, dot);
    element = cell.substr(dot + 1);
    return true;
  }
  return false;
}

// The first rule that applies decides: the validity cell, then overrides anywhere in the form,
// whatever the copy, then the pages themselves. If the validity cell's page is missing from this
// copy, the answer is true.
bool FormDocElement::hasAnyDataEnteredToSkipSteps(int instance) const {
  std::string page, element;
  if (hasValidityCell(page, element)) {
    auto* p = findElementInstance(page, instance);
    if (!p) return true;
    TaxValuePtr v = p->displayCopyValue(page, instance, element);
    return v && v->boolValue();
  }
  if (taxDocument_ && taxDocument_->hasOverridesForForm(name_)) return true;
  auto it = innerElements_.find(instance);
  int count = 0;
  if (it != innerElements_.end())
    for (auto& [name, p] : it->second)
      if (p->isPageValid(count)) return true;
  // A copy that is absent or has no pages leaves the count at 0 and so answers true.
  return count == 0;
}

void FormDocElement::raiseFormChangeEvent(int state, int instance) {
  // The number is the copy's own at the time of the change. After InstanceRemoved it may already
  // belong to the copy that moved up.
  PlistDict info{{"formName", PlistValue(name_)}, {"formChangeState", PlistValue(state)},
                 {"formInstance", PlistValue(instance)}};
  NotificationCenter::defaultCenter().post(kFormChangedEvt, this,
                                           PlistDict{{kFormInfo, PlistValue(info)}});
}

// ---- saving and loading ----------------------------------------------------------------

void FormDocElement::saveCopy(Saveable& cursor, int instance) {
  for (auto& [number, pages] : innerElements_) {
    // -1 saves all copies, another number just that one.
    if (instance != -1 && number != instance) continue;
    cursor.startFormInstanceData(number);
    for (auto& [pageName, page] : pages) {
      cursor.startPageData(pageName);
      page->saveCopy(cursor, number);
      cursor.endPageData();
    }
    cursor.endFormInstanceData();
  }
}

void FormDocElement::loadCopy(Loadable& cursor, int) {
  auto keys = cursor.instancesForForm();
  // With no saved copies the form keeps its pages and its record of steps as they are.
  if (!keys || keys->empty()) return;
  auto steps = cursor.addedThroughStepsForForm(name_);
  includedThroughStep_ = steps ? steps : std::make_shared<AddedThroughStepsMap>();
  std::vector<std::pair<int, std::string>> sorted;
  for (auto& k : *keys) {
    int n = 0;
    // stoi takes leading digits and throws on text without a number or out of range; such a key is
    // logged and skipped, and the other copies still load.
    try {
      n = std::stoi(k);
    } catch (...) {
      logger("elements").warn("Bad instance key {} in form {}", k, name_);
      continue;
    }
    sorted.emplace_back(n, k);
  }
  // Sorted as numbers, since as text "10" would come before "2". Equal numbers keep the order in
  // which the keys came.
  std::stable_sort(sorted.begin(), sorted.end(), [](auto& a, auto& b) { return a.first < b.first; });
  // Builds the copies still lacking: with 3 keys and 1 copy, copies 1 and 2. Copy 0 is not built
  // here, and surplus copies are not removed.
  if (taxDocument_)
    for (int i = std::max(1, instanceCount()); i < static_cast<int>(sorted.size()); ++i)
      taxDocument_->loadFormPages(*this, formViewElement_.get(), allPageNames(), i);
  // Saved numbers are closed up: keys 0, 2 and 5 load into copies 0, 1 and 2. The cursor is opened
  // with the saved number, the page is loaded with its position.
  for (size_t k = 0; k < sorted.size(); ++k) {
    cursor.startFormInstanceData(sorted[k].first);
    auto it = innerElements_.find(static_cast<int>(k));
    if (it != innerElements_.end()) {
      // The form's own pages lead the reading, so a saved page that the form lacks is not asked
      // for.
      for (auto& [pageName, page] : it->second) {
        cursor.startPageDataLoadable(pageName);
        page->loadCopy(cursor, static_cast<int>(k));
        cursor.endPageData();
      }
    }
    // Closed even when the copy does not exist, to match the start call above.
    cursor.endFormInstanceData();
  }
}

}  // namespace ld
