#include "engine/documents/DocumentPageFunctions.h"

#include <algorithm>

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/CellElements.h"

namespace ld {

// ---- the registry --------------------------------------------------------------------------

void PageFunctions::add(NullDocElement* cell, int copy) {
  if (!cell || !cell->parent()) return;
  ++revision_;
  registry_[cell->parent()->name()][copy].push_back(cell);
}

void PageFunctions::removeCopy(const std::string& page, int copy) {
  auto p = registry_.find(page);
  if (p == registry_.end()) return;
  ++revision_;
  std::map<int, std::vector<NullDocElement*>> next;
  for (auto& [k, cells] : p->second) {
    if (k < copy)
      next[k] = std::move(cells);
    else if (k > copy)
      next[k - 1] = std::move(cells);
  }
  if (next.empty())
    registry_.erase(p);
  else
    p->second = std::move(next);
}

std::vector<std::string> PageFunctions::pages() const {
  std::vector<std::string> out;
  for (const auto& [page, copies] : registry_) out.push_back(page);
  return out;
}

void PageFunctions::run(const std::vector<std::string>& pages, bool topLevel) {
  const std::vector<std::string> list = pages;  // scripts may add to the caller's list
  for (const auto& page : list) runCopies(page, nullptr, topLevel);
}

void PageFunctions::run(const ReachedPages& pages, bool topLevel) {
  const ReachedPages list = pages;  // scripts may add to the caller's list
  for (const auto& [page, reachedCopies] : list) runCopies(page, &reachedCopies, topLevel);
}

bool PageFunctions::isRegistered(const std::string& page, int copy, const NullDocElement* cell) const {
  auto p = registry_.find(page);
  if (p == registry_.end()) return false;
  auto c = p->second.find(copy);
  return c != p->second.end() && std::find(c->second.begin(), c->second.end(), cell) != c->second.end();
}

void PageFunctions::runCopies(const std::string& page, const CopySet* wanted, bool topLevel) {
  auto p = registry_.find(page);
  if (p == registry_.end()) return;
  std::vector<int> copies;
  for (const auto& [i, cells] : p->second)
    if (!wanted || wanted->contains(i)) copies.push_back(i);
  // What was found stands while nothing is registered or removed; meanwhile every copy is
  // the entry after the one before.
  unsigned long long found = revision_;
  bool inStep = !wanted || wanted->all;
  auto next = p->second.begin();
  // Each copy's cells as they were when its turn came; one list serves every copy.
  std::vector<NullDocElement*> cells;
  for (int i : copies) {
    if (revision_ != found) {
      p = registry_.find(page);
      if (p == registry_.end()) return;
      found = revision_;
      inStep = false;
    }
    auto c = inStep ? next++ : p->second.find(i);
    if (c == p->second.end()) continue;
    cells.assign(c->second.begin(), c->second.end());
    const unsigned long long copied = revision_;
    for (NullDocElement* cell : cells) {
      // A script run earlier in this walk may have removed the cell's page or copy, or the
      // cell: run only cells that are still registered.
      if (revision_ != copied && !isRegistered(page, i, cell)) {
        auto again = registry_.find(page);
        if (again == registry_.end()) return;
        if (again->second.find(i) == again->second.end()) break;
        continue;
      }
      // Nothing is being computed, so nothing is re-entered: the host would only answer the
      // stored value of a cell whose reads stand as stored.
      if (topLevel && cell->standsAsStored()) {
        cell->stampCurrent();
        continue;
      }
      cell->computeValue();
    }
  }
}

// ---- the return's page functions -------------------------------------------------------------

void DocumentImpl::registerPageFunction(NullDocElement* element, int instance) {
  pageFunctions_.add(element, instance);
}

void DocumentImpl::executePageFunctions() {
  const std::vector<std::string> pages = pageFunctions_.pages();
  executePageFunctions(&pages);
}

void DocumentImpl::executePageFunctions(const std::vector<std::string>* pages) {
  if (pages) pageFunctions_.run(*pages, engine_->currentContext().frames().empty());
}

void DocumentImpl::executePageFunctions(const ReachedPages& pages) {
  pageFunctions_.run(pages, engine_->currentContext().frames().empty());
}

void DocumentImpl::removePageFunctions(const std::string& page, int instance) {
  pageFunctions_.removeCopy(page, instance);
}

}  // namespace ld
