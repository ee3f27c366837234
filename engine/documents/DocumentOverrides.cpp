/*
 * Records which cells of a return are overridden, publishes how many of them are illegitimate, and
 * can undo them all together. DocumentImpl files cells in overrides_ by form, copy, page and name,
 * and publishes a fresh count of the illegitimate registry instead of keeping a running total. The
 * registries hold names, not pointers, so allOverrides has to resolve them to elements when the
 * cells themselves are needed.
 */
#include "engine/documents/DocumentOverrides.h"

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"

namespace ld {

// ---- the registries ------------------------------------------------------------------------

void CellOverrides::add(const std::string& form, int copy, const std::string& page, const std::string& cell,
                        bool legitimate) {
  (legitimate ? legitimate_ : illegitimate_)[form][copy][page].insert(cell);
}

// An unknown form, copy, page or cell is ignored. Emptied levels are pruned from the inside out,
// since each erase may leave the level above it empty.
void CellOverrides::remove(const std::string& form, int copy, const std::string& page, const std::string& cell,
                           bool legitimate) {
  Registry& r = legitimate ? legitimate_ : illegitimate_;
  auto f = r.find(form);
  if (f == r.end()) return;
  auto in = f->second.find(copy);
  if (in == f->second.end()) return;
  auto pg = in->second.find(page);
  if (pg == in->second.end()) return;
  pg->second.erase(cell);
  if (pg->second.empty()) in->second.erase(pg);
  if (in->second.empty()) f->second.erase(in);
  if (f->second.empty()) r.erase(f);
}

void CellOverrides::removeCopy(const std::string& form, int copy) {
  for (Registry* registry : {&legitimate_, &illegitimate_}) {
    auto f = registry->find(form);
    if (f == registry->end()) continue;
    auto& copies = f->second;
    copies.erase(copy);
    // Later copies move down by one, as the form renumbers them.
    std::map<int, std::map<std::string, std::set<std::string>>> next;
    // Map keys cannot be changed in place, so the copies are moved into a new map. Removing copy 1
    // of 0, 1, 2, 3 keeps 0 and files 2 under 1 and 3 under 2.
    for (auto& [k, pages] : copies) next[k > copy ? k - 1 : k] = std::move(pages);
    copies = std::move(next);
  }
}

void CellOverrides::removeForm(const std::string& form) {
  legitimate_.erase(form);
  illegitimate_.erase(form);
}

bool CellOverrides::hasForm(const std::string& form) const {
  auto has = [&](const Registry& r) {
    auto f = r.find(form);
    // removeCopy can leave a form entry without copies, so finding the form is not enough.
    return f != r.end() && !f->second.empty();
  };
  return has(legitimate_) || has(illegitimate_);
}

// A cell overridden in two copies counts twice.
int CellOverrides::illegitimateCount() const {
  int n = 0;
  for (const auto& [form, copies] : illegitimate_)
    for (const auto& [i, pages] : copies)
      for (const auto& [page, cells] : pages) n += static_cast<int>(cells.size());
  return n;
}

// ---- the return's overrides ----------------------------------------------------------------

void DocumentImpl::publishIllegitimateCount(bool appValue) {
  std::string text = std::to_string(illegitimateOverriddenCellsCount());
  if (appValue)
    setAppSystemValue("IllegtimateOverridenCellsCount", text);
  else
    setSystemValue("IllegtimateOverridenCellsCount", text);
}

// Does nothing without a loaded form and a page with a copy number of zero or more. Adding the
// same cell again leaves the count as it was, because the names are kept in a set. A legitimate
// override cannot change the count, so it publishes nothing.
void DocumentImpl::addOverriddenCell(
    const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
    bool legitimate) {
  if (!isFormLoaded(form) || !pageDoc || pageDoc->instance() < 0) return;
  overrides_.add(form, pageDoc->instance(), page, element, legitimate);
  if (!legitimate) publishIllegitimateCount(false);
}

// Without a page document the cell is looked for in copy 0.
void DocumentImpl::removeOverriddenCell(
    const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
    bool legitimate) {
  if (!isFormLoaded(form)) return;
  overrides_.remove(form, pageDoc ? pageDoc->instance() : 0, page, element, legitimate);
  publishIllegitimateCount(false);
}

void DocumentImpl::removeCopyOverrides(const std::string& form, int instance) {
  overrides_.removeCopy(form, instance);
  publishIllegitimateCount(true);
}

bool DocumentImpl::hasOverridesForForm(const std::string& form) const { return overrides_.hasForm(form); }

int DocumentImpl::illegitimateOverriddenCellsCount() const { return overrides_.illegitimateCount(); }

// Names whose form, page or cell is not found are skipped, so the result can be shorter than the
// registries.
std::vector<BaseDocElement*> DocumentImpl::allOverrides(const OverrideRegistry& registry) const {
  std::vector<BaseDocElement*> out;
  for (const auto& [formName, copies] : registry) {
    FormDocElement* form = findForm(formName);
    if (!form) continue;
    for (const auto& [i, pages] : copies)
      for (const auto& [pageName, cells] : pages) {
        PageDocument* page = form->findElementInstance(pageName, i);
        if (!page) continue;
        for (const auto& cell : cells)
          if (BaseDocElement* e = page->findElementInstance(cell, i)) out.push_back(e);
      }
  }
  return out;
}

void DocumentImpl::removeAllOverrides() {
  // Both lists are complete before the first value is set, so the loop below walks its own vector
  // and not the registries.
  auto cells = allOverrides(overrides_.illegitimate());
  auto legit = allOverrides(overrides_.legitimate());
  cells.insert(cells.end(), legit.begin(), legit.end());
  for (BaseDocElement* e : cells) e->setValue(TaxValue::initNil());
  // With nothing reset, neither a recalculation nor a notification is needed.
  if (cells.empty()) return;
  forceExecution();
  EventManager::notifyCellUpdate(*this, std::nullopt, std::nullopt, 0);
}

}  // namespace ld
