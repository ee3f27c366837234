#include "engine/documents/DocumentPageFunctions.h"

#include <algorithm>

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/CellElements.h"

namespace ld {

// ---- the registry --------------------------------------------------------------------------

void PageFunctions::add(NullDocElement* cell, int copy) {
  if (!cell || !cell->parent()) return;
  registry_[cell->parent()->name()][copy].push_back(cell);
}

void PageFunctions::removeCopy(const std::string& page, int copy) {
  auto p = registry_.find(page);
  if (p == registry_.end()) return;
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

void PageFunctions::run(const std::vector<std::string>& pages) {
  const std::vector<std::string> list = pages;  // scripts may add to the caller's list
  for (const auto& page : list) runCopies(page, [](int) { return true; });
}

void PageFunctions::run(const ReachedPages& pages) {
  const ReachedPages list = pages;  // scripts may add to the caller's list
  for (const auto& [page, reachedCopies] : list)
    runCopies(page, [&reachedCopies = reachedCopies](int copy) { return reachedCopies.contains(copy); });
}

void PageFunctions::runCopies(const std::string& page, const std::function<bool(int)>& wanted) {
  auto p = registry_.find(page);
  if (p == registry_.end()) return;
  std::vector<int> copies;
  for (const auto& [i, cells] : p->second)
    if (wanted(i)) copies.push_back(i);
  for (int i : copies) {
    auto pi = registry_.find(page);
    if (pi == registry_.end()) break;
    auto ci = pi->second.find(i);
    if (ci == pi->second.end()) continue;
    const std::vector<NullDocElement*> cells = ci->second;
    for (NullDocElement* cell : cells) {
      // A script run earlier in this walk may have removed the cell's page: run only
      // cells that are still registered.
      auto again = registry_.find(page);
      if (again == registry_.end()) break;
      auto copy = again->second.find(i);
      if (copy == again->second.end()) break;
      if (std::find(copy->second.begin(), copy->second.end(), cell) == copy->second.end()) continue;
      cell->value();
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
  if (pages) pageFunctions_.run(*pages);
}

void DocumentImpl::executePageFunctions(const ReachedPages& pages) { pageFunctions_.run(pages); }

void DocumentImpl::removePageFunctions(const std::string& page, int instance) {
  pageFunctions_.removeCopy(page, instance);
}

}  // namespace ld
