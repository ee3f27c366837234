#include "engine/runtime/Reference.h"

#include <atomic>

namespace ld {

namespace {
std::atomic<unsigned long long> tablesGeneration{1};
}  // namespace

unsigned long long referenceTablesGeneration() { return tablesGeneration.load(std::memory_order_relaxed); }
void noteReferenceTablesChange() { tablesGeneration.fetch_add(1, std::memory_order_relaxed); }

ReferenceList makeReferenceList(const std::vector<std::string>& flat) {
  ReferenceList out;
  if (flat.empty()) return out;
  std::string page = flat[0];
  bool separatorPending = false;
  for (size_t i = 1; i < flat.size(); ++i) {
    const std::string& item = flat[i];
    if (item.empty()) {
      separatorPending = true;
    } else if (separatorPending) {
      page = item;
      separatorPending = false;
    } else {
      out.push_back(Reference{page, item});
    }
  }
  return out;
}

}  // namespace ld
