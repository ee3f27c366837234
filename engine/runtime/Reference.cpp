/*
 * Builds reference lists from flat strings and counts table changes process-wide.
 */
#include "engine/runtime/Reference.h"

namespace ld {

std::atomic<unsigned long long> referenceTablesCounter{1};

void noteReferenceTablesChange() { referenceTablesCounter.fetch_add(1, std::memory_order_relaxed); }

// The items P, a, b, an empty one, Q, c give P/a, P/b and Q/c. Several empty items in a row act as
// one separator.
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
