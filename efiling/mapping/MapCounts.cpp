/*
 * Tallies, for each top group of a map tree, the groups, loop rows, cells and scripts, and the
 * cells that give no record. countTopGroups starts one tally per top group, countBelow fills it by
 * walking down the tree, and totalCounts sums the tallies. Only the map's properties are
 * consulted, no cell values.
 */
#include "efiling/mapping/MapCounts.h"

#include "efiling/mapping/CorRecords.h"

namespace ld {

namespace {

int scriptCount(const XElement& node) {
  int n = 0;
  // The key alone is not enough: a "...Script" property holding a plain value is not counted.
  for (const auto& [key, prop] : node.xProps().AllProperties())
    if (isScriptKey(key) && prop && prop->valueType() == PropertyValueType::Scripted) ++n;
  return n;
}

// Leaves out the group passed in, so top groups are missing from the group count and the caller
// adds their scripts.
void countBelow(const XElement& group, MapGroupCounts& c) {
  for (const auto& child : group.xmlElements()) {
    c.scripts += scriptCount(*child);
    if (child->isCell()) {
      ++c.elements;
      if (!elementGivesRecord(*child)) ++c.noRecord;
      continue;
    }
    ++c.groups;
    if (child->xProps().literal(XMPropsGroup::GroupType).value_or("") == "LoopTableRow") ++c.loopRows;
    countBelow(*child, c);
  }
}

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(' ');
  if (b == std::string::npos) return std::string();
  return s.substr(b, s.find_last_not_of(' ') - b + 1);
}

}  // namespace

// Applies the same segment type and line code tests as CIFSegment::appendRecords; the two must
// change together or the counts will drift from the output.
bool elementGivesRecord(const XElement& element) {
  const std::string segment = element.xProps().literal(XMPropsElement::SegmentType).value_or("");
  if (segment != "FieldSegment" && segment != "FormSegment") return false;
  auto line = element.xProps().literal(XMPropsElement::LineNumber);
  return line && CIFSegment::isRecordLineCode(trimmed(*line));
}

std::vector<MapGroupCounts> countTopGroups(const XDocument& doc) {
  std::vector<MapGroupCounts> out;
  for (const auto& top : doc.docList()) {
    MapGroupCounts c;
    c.name = top->name();
    c.scripts = scriptCount(*top);
    countBelow(*top, c);
    out.push_back(c);
  }
  return out;
}

MapGroupCounts totalCounts(const std::vector<MapGroupCounts>& counts) {
  MapGroupCounts t;
  t.name = "total";
  for (const auto& c : counts) {
    t.groups += c.groups;
    t.loopRows += c.loopRows;
    t.elements += c.elements;
    t.noRecord += c.noRecord;
    t.scripts += c.scripts;
  }
  return t;
}

}  // namespace ld
