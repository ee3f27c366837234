#pragma once
// Counts of a built map tree, top group by top group (formcheck --maps, the map tests).
#include <string>
#include <vector>

#include "efiling/mapping/MapTree.h"

namespace ld {

struct MapGroupCounts {
  std::string name;
  int groups = 0;    // groups below the top group
  int loopRows = 0;  // of them, those with GroupType "LoopTableRow"
  int elements = 0;
  int noRecord = 0;  // elements that never give a ".cor" record
  int scripts = 0;   // script properties, the top group's own included
  bool operator==(const MapGroupCounts&) const = default;
};

// An element gives a ".cor" record only as a field or form segment with a line code of one
// to four digits (blanks around it aside).
bool elementGivesRecord(const XElement& element);

// One entry per top group of the document, in order.
std::vector<MapGroupCounts> countTopGroups(const XDocument& doc);

// The sums over the top groups; its name is "total".
MapGroupCounts totalCounts(const std::vector<MapGroupCounts>& counts);

}  // namespace ld
