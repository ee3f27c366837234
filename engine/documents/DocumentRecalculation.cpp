/*
 * Marks the cells that depend on a changed value as stale, runs the page functions reached that
 * way, and recalculates the whole return until its taxable income settles. Two caches keep the
 * marking cheap: walkForms_ remembers the form of a page during one walk, and markTargets_
 * remembers what a reference leads to until the layout, links, environment or reference tables
 * change. Both use stamps to tell current entries from old ones. markReference fills a caller's
 * slot and hands out a stamp, and markFound uses that slot again only while the stamp still
 * matches.
 */
#include "engine/documents/DocumentImpl.h"

#include <atomic>
#include <cstdint>

#include "engine/runtime/RefMan.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

// ---- recalculation hooks ------------------------------------------------------------------------

class DocumentImpl::WalkScope {
public:
  // Only the outermost scope takes a new stamp, so nested walks share what was found. The new
  // stamp outdates the entries of earlier walks without clearing the map.
  explicit WalkScope(WalkForms& w) : w_(w) {
    if (w_.depth++ == 0) ++w_.stamp;
  }
  ~WalkScope() { --w_.depth; }
  // A copy would lower the depth a second time when it is destroyed.
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

private:
  WalkForms& w_;
};

// Outside a walk the form is looked up directly each time. Within one, a page without a form is
// remembered too, and a change of layout or environment takes a new stamp so that pages are looked
// up again.
FormDocElement* DocumentImpl::walkFormOfPage(const std::string& page) {
  if (walkForms_.depth == 0) return formOfPage(page);
  const unsigned long long layout = cellLayoutGeneration();
  if (layout != walkForms_.layout || environmentRevision_ != walkForms_.environment) {
    ++walkForms_.stamp;
    walkForms_.layout = layout;
    walkForms_.environment = environmentRevision_;
  }
  WalkForms::Found& found = walkForms_.forms[page];
  if (found.stamp != walkForms_.stamp) {
    found.form = formOfPage(page);
    found.stamp = walkForms_.stamp;
  }
  return found.form;
}

TaxValuePtr DocumentImpl::executeScript(const std::string& name, Scriptable& element) {
  return engine_->executeWithCycles(name, element, 0);
}

TaxValuePtr DocumentImpl::executeScriptOrStand(const std::string& name, Scriptable& element, bool& stood) {
  return engine_->executeOrStand(name, element, stood);
}

bool DocumentImpl::setElementDirty(const std::string& page, const std::string& element,
                                   bool fromLinkNode) {
  FormDocElement* form = walkFormOfPage(page);
  return form && form->setCellDirty(page, element, fromLinkNode);
}

void DocumentImpl::setReferencesDirty(const std::string& page,
                                      const std::optional<std::string>& element,
                                      std::vector<std::string>* dirtyPages) {
  if (auto refs = ServiceContainer::container().referenceManager()) {
    WalkScope walk(walkForms_);
    refs->setReferencesDirty(*this, page, element, dirtyPages);
  }
  // The scope above has closed by now, so scripts run here are not part of this walk. A null list
  // runs nothing.
  executePageFunctions(dirtyPages);
}

CopySet DocumentImpl::setElementDirtyInCopies(const std::string& page, const std::string& element,
                                              const CopySet& copies) {
  FormDocElement* form = walkFormOfPage(page);
  return form ? form->setElementDirtyInCopies(page, element, copies) : CopySet::none();
}

namespace {
// One counter serves all documents, so a stamp given out by one never matches another's targets.
// Relaxed order is enough because only uniqueness matters.
std::atomic<unsigned long long> markTargetStamps{0};
}  // namespace

// Must run before a kept target or slot is used. Clearing the targets leaves slots pointing at
// destroyed entries, and the new stamp is what makes markFound refuse them. Stamps start at 1, so
// 0 means that nothing has been set up yet.
[[gnu::always_inline]] inline void DocumentImpl::refreshMarkTargets() {
  MarkTargets& m = markTargets_;
  const unsigned long long layout = cellLayoutGeneration(), links = cellLinkGeneration(),
                           tables = referenceTablesGeneration();
  if (layout != m.layout || links != m.links || environmentRevision_ != m.environment || tables != m.tables ||
      m.stamp == 0) {
    m.targets.clear();
    m.layout = layout;
    m.links = links;
    m.environment = environmentRevision_;
    m.tables = tables;
    m.stamp = markTargetStamps.fetch_add(1, std::memory_order_relaxed) + 1;
  }
}

namespace {
// A slot holds a target, or with the low bit set the cell itself of a target of one copy.
static_assert(alignof(BaseDocElement) > 1);
// The alignment asserted above keeps the low bit of a cell's address free: 0x1000 is stored as
// 0x1001, and markFound clears the bit before using the pointer.
void* slotForCell(BaseDocElement* cell) {
  return reinterpret_cast<void*>(reinterpret_cast<std::uintptr_t>(cell) | 1u);
}
}  // namespace

// Targets are keyed by the address of the reference, which must therefore stay in place while they
// stand. A reference whose page has no form keeps a target with a null form, so the search is not
// repeated.
[[gnu::noinline]] DocumentImpl::MarkTarget& DocumentImpl::findMarkTarget(const Reference& ref, MarkSlot* slot) {
  MarkTargets& m = markTargets_;
  auto [it, added] = m.targets.try_emplace(&ref);
  MarkTarget& t = it->second;
  if (slot) slot->found = &t;
  if (!added) return t;
  t.ref = &ref;
  t.form = walkFormOfPage(ref.pageName);
  if (!t.form) return t;
  // A cell marks itself and whatever it links to; an empty name marks the whole page. The
  // copies' cells are looked up as they are first marked, when copies are numbered densely.
  const auto& copies = t.form->innerElements();
  const int count = t.form->instanceCount();
  // The copy number serves as index into t.cells, so the numbers must run from 0 to count - 1.
  // With a count of 3, copies 0, 1, 2 pass, while 0, 1, 3 fail because the last is not 2; such a
  // form is marked by name.
  const bool dense = copies.empty() || (copies.begin()->first == 0 && copies.rbegin()->first == count - 1);
  t.byName = t.form->hasLinks() || ref.elementName.empty() || !dense;
  if (!t.byName) t.cells.assign(static_cast<size_t>(count), MarkTarget::Cell{});
  return t;
}

[[gnu::noinline]] void DocumentImpl::lookUpMarkTargetCell(MarkTarget& t, const Reference& ref, int copy) {
  MarkTarget::Cell& c = t.cells[static_cast<size_t>(copy)];
  // Set before the search, so a copy without the cell is not searched again.
  c.looked = true;
  PageDocument* page = t.form->findElementInstance(ref.pageName, copy);
  c.cell = page ? page->findElementInstance(ref.elementName) : nullptr;
  c.page = c.cell && c.cell->asPage();
}

[[gnu::always_inline]] inline bool DocumentImpl::markTargetCell(MarkTarget& t, const Reference& ref,
                                                                         int copy) {
  MarkTarget::Cell& c = t.cells[static_cast<size_t>(copy)];
  if (!c.looked) lookUpMarkTargetCell(t, ref, copy);
  if (!c.cell) return false;
  // A page marks the named cell. A cell ignores the names; in a form without links it is no
  // link target, and a stale one has nothing to mark.
  if (c.page) return c.cell->setCellDirty(ref.pageName, ref.elementName, false);
  if (!c.cell->isCurrent()) return false;
  return c.cell->setCellDirty(std::nullopt, std::nullopt, false);
}

void DocumentImpl::noteCopyAppended(unsigned long long layout) {
  // The forms of pages and the cells found in the other copies stand; the targets' lists of
  // copies grow as they are marked. A cell kept for a target of one copy does not: what the
  // walk keeps is found again.
  const unsigned long long now = cellLayoutGeneration();
  // The caller passes the layout generation from before the append. Only targets that were current
  // then are carried over; older ones keep their old layout and are cleared at the next refresh.
  if (markTargets_.layout == layout) {
    markTargets_.layout = now;
    markTargets_.stamp = markTargetStamps.fetch_add(1, std::memory_order_relaxed) + 1;
  }
  if (walkForms_.layout == layout) walkForms_.layout = now;
}

// Returns false, with stale untouched, when the slot is out of date; the reference then has to go
// through markReference again. The stamp is compared before slot.found is read, because that
// pointer may no longer be valid. A stamp of 0, given out when there was no slot, never matches.
bool DocumentImpl::markFound(MarkSlot& slot, unsigned long long stamp, const CopySet& copies, CopySet& stale) {
  refreshMarkTargets();
  if (stamp != markTargets_.stamp) return false;
  const auto found = reinterpret_cast<std::uintptr_t>(slot.found);
  // The cell of a form of one copy: neither the target nor the form is read.
  if (found & 1u) {
    auto* cell = reinterpret_cast<BaseDocElement*>(found & ~std::uintptr_t{1});
    // Every copy or none: the one copy.
    stale.copies.clear();
    stale.all = copies.contains(0) && cell->isCurrent() && cell->setCellDirty(std::nullopt, std::nullopt, false);
    return true;
  }
  auto& t = *static_cast<MarkTarget*>(slot.found);
  stale = markTarget(t, *t.ref, copies, &slot);
  return true;
}

CopySet DocumentImpl::markReference(const Reference& ref, const CopySet& copies, MarkSlot* slot,
                                    unsigned long long& stamp) {
  refreshMarkTargets();
  // Read after the refresh, so it belongs to the same targets that the slot is about to point
  // into.
  stamp = slot ? markTargets_.stamp : 0;
  return markTarget(findMarkTarget(ref, slot), ref, copies, slot);
}

CopySet DocumentImpl::markTarget(MarkTarget& t, const Reference& ref, const CopySet& copies, MarkSlot* slot) {
  if (!t.form) return CopySet::none();
  if (t.byName) return t.form->setElementDirtyInCopies(ref.pageName, ref.elementName, copies);
  // Targets outlive an appended copy, so the list may be shorter than the form. The new entries
  // are looked up when first marked.
  if (t.cells.size() < static_cast<size_t>(t.form->instanceCount()))
    t.cells.resize(static_cast<size_t>(t.form->instanceCount()), MarkTarget::Cell{});
  // Marking a cell without links reaches nothing else: what was found stays valid meanwhile.
  if (t.cells.size() == 1) {
    if (!copies.contains(0)) return CopySet::none();
    const bool stale = markTargetCell(t, ref, 0);
    const MarkTarget::Cell& c = t.cells[0];
    // Only a plain cell goes into the slot directly. A page needs the reference's names to mark
    // its cell, and the tagged pointer does not carry them.
    if (slot && c.cell && !c.page) slot->found = slotForCell(c.cell);
    return stale ? CopySet::every() : CopySet::none();
  }
  return markTargetCopies(t, ref, copies);
}

// Copy numbers outside the form are ignored. Of three copies, stale cells in 0 and 2 give the list
// 0, 2, while stale cells in all three give every().
[[gnu::noinline]] CopySet DocumentImpl::markTargetCopies(MarkTarget& t, const Reference& ref, const CopySet& copies) {
  const int count = static_cast<int>(t.cells.size());
  CopySet stale = CopySet::none();
  if (copies.all) {
    for (int c = 0; c < count; ++c)
      if (markTargetCell(t, ref, c)) stale.copies.push_back(c);
  } else {
    for (int c : copies.copies)
      if (c >= 0 && c < count && markTargetCell(t, ref, c)) stale.copies.push_back(c);
  }
  // Without the check for empty, a form with no copies would compare 0 with 0 and report every
  // copy stale.
  if (!stale.copies.empty() && static_cast<int>(stale.copies.size()) == count) return CopySet::every();
  return stale;
}

void DocumentImpl::markDependentsInCopies(const std::string& page, const std::optional<std::string>& element,
                                          const CopySet& copies, std::vector<std::string>* dirtyPages,
                                          ReachedPages& reached) {
  // Lives until the function returns, so it spans the walk and the page functions after it.
  const RuntimeOptions::LanguageHeld language;
  if (auto refs = ServiceContainer::container().referenceManager()) {
    WalkScope walk(walkForms_);
    refs->markDependents(*this, page, element, copies, dirtyPages, &reached);
  }
  // The caller's list may hold entries from earlier calls; their page functions run again here,
  // only in the copies listed.
  executePageFunctions(reached);
}

void DocumentImpl::setReferencesDirtyInCopy(const std::string& page, const std::optional<std::string>& element,
                                            int copy, std::vector<std::string>* dirtyPages) {
  FormDocElement* form = formOfPage(page);
  // A copy that the form does not hold (or a caller that names none) changes every copy.
  if (!form || copy < 0 || copy >= form->instanceCount() || (dirtyPages && !dirtyPages->empty())) {
    setReferencesDirty(page, element, dirtyPages);
    return;
  }
  // This path runs page functions only for what it reaches itself. Pages already in dirtyPages
  // could be missed, which is why a list that is not empty takes the full path above.
  ReachedPages reached;
  markDependentsInCopies(page, element, CopySet::range(copy, copy), dirtyPages, reached);
}

// The range includes both ends: with 4 copies, 2 to 3 is accepted, while 2 to 4 falls back to
// marking the whole form.
void DocumentImpl::setFormReferencesDirtyForCopies(const std::string& formName, int first, int last) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  FormDocElement* form = findForm(formName);
  if (!form) return;
  if (first < 0 || last < first || last >= form->instanceCount()) {
    setFormReferencesDirty(formName);
    return;
  }
  const CopySet added = CopySet::range(first, last);
  const std::vector<std::string> pages = form->allPageNames();
  std::vector<std::string> dirty = pages;
  ReachedPages reached;
  // Seeded with the form's own pages, so their functions run in the added copies even when no
  // dependent is found.
  for (const auto& p : pages) reached.emplace_back(p, added);
  for (const auto& p : pages) markDependentsInCopies(p, std::nullopt, added, &dirty, reached);
  // Once all pages have been walked, the form's own page functions run a last time, in page order
  // and in the copies reached by then.
  ReachedPages own;
  for (const auto& p : pages)
    for (const auto& [page, copies] : reached)
      if (page == p) own.emplace_back(p, copies);
  executePageFunctions(own);
}

void DocumentImpl::setFormReferencesDirty(const std::string& formName) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  FormDocElement* form = findForm(formName);
  if (!form) return;
  const std::vector<std::string> pages = form->allPageNames();
  std::vector<std::string> reached = pages;
  // The list grows from page to page, and each call runs the functions of all pages on it so far.
  // The form's own pages follow once more at the end.
  for (const auto& p : pages) setReferencesDirty(p, std::nullopt, &reached);
  executePageFunctions(&pages);
}

void DocumentImpl::calculateAll() {
  // Nothing changed since the last one: it would compute the same values again.
  if (calculatedAt_ && calculatedAt_->first == valueChanges_ && calculatedAt_->second == currentExecutionID()) return;
  calculateEverything();
  // Taken after the run, so that changes made by the calculation itself do not count as new ones
  // next time.
  calculatedAt_ = std::make_pair(valueChanges_, currentExecutionID());
}

void DocumentImpl::calculateEverything() {
  TaxValuePtr noted = TaxValue::initNil();
  // Taxable income stands for the whole return: when two passes in a row give the same figure, the
  // work is done. Passes giving 500, 480 and 480 stop after the third. The limit of 100 ends a
  // calculation that keeps swinging between values, with the last pass's results left in place.
  for (int pass = 0; pass < 100; ++pass) {
    forceExecution();
    // The loop walks a copy, so a form added to or dropped from formSet_ during the calculation
    // does not disturb it.
    auto forms = formSet_;
    for (auto& [name, form] : forms) form->calculateAll();
    TaxValuePtr now = provinceCode() == "13" ? cellValue("T1_4Q", "TaxableIncomeQ")
                                             : cellValue("T1_4", "TaxableIncomeG");
    if (now->doubleValue() == noted->doubleValue()) return;
    noted = now->copy();
  }
  logger("documents").warn("calculateAll: taxable income did not settle");
}

void DocumentImpl::updateYourSelf(ScriptDocument& /*doc*/) {
  // Without a main UI there is no form on display to refresh.
  if (mainUI_) mainUI_->updateCurrentActiveForm();
}

}  // namespace ld
