// The year's filing map as a whole: no top group is pending, and the tree holds its totals
// and the count of every property key and value.
#include <gtest/gtest.h>

#include <functional>
#include <map>

#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld {
namespace {

// Builds the class T2CIFT22013 into an XDocument and measures the tree in two separate passes:
// countTopGroups gives the totals, then a recursive walk tallies property keys and some of their
// values. Both tallies are compared as whole maps, so a key or value that is new, missing or
// miscounted fails the test. The figures depend on one another, so a change to the map usually
// moves several of them.
TEST(WholeMapTest, TreeHoldsItsTotalsAndPropertyCounts) {
  registerYearMaps();
  auto map = std::dynamic_pointer_cast<MapClass>(ClassRegistry::shared().find("T2CIFT22013"));
  ASSERT_TRUE(map);
  EXPECT_TRUE(map->definition().pending.empty());
  XDocument doc(map);
  // The argument holds the address of doc, so the operation fills this very document; the counts
  // below need it to have run first.
  map->perform("loadMappingInfo:", OpArgs{std::any(&doc)});

  const auto counts = countTopGroups(doc);
  EXPECT_EQ(counts.size(), 78u);
  // The 746 groups leave out the 78 top groups themselves, while the walk below visits both kinds,
  // 824 in all.
  EXPECT_EQ(totalCounts(counts), (MapGroupCounts{"total", 746, 477, 6151, 776, 6665}));

  // "on key" -> count, and "on key=value" -> count for the keys whose values are counted.
  std::map<std::string, int> keys, values;
  int emptyGroups = 0;
  std::function<void(const XElement&, bool)> walk = [&](const XElement& node, bool isGroup) {
    const std::string on = isGroup ? "group " : "element ";
    if (isGroup && node.xProps().AllProperties().empty()) ++emptyGroups;
    for (const auto& [key, prop] : node.xProps().AllProperties()) {
      ++keys[on + key];
      if (key == "LineType" || key == "SegmentType" || key == "MandatoryItem" || key == "Jurisdiction")
        ++values[on + key + "=" + prop->strVal().value_or("?")];
    }
    for (const auto& c : node.xmlElements()) walk(*c, !c->isCell());
  };
  for (const auto& top : doc.docList()) walk(*top, true);

  // The figures cross-check: 6120 LineNumber + 31 LineNumberScript = 6151 elements, and 6136 + 31
  // + 457 + 41 script properties = the 6665 scripts of the totals.
  EXPECT_EQ(keys, (std::map<std::string, int>{
                      {"element ProcessScript", 6136}, {"element LineNumberScript", 31}, {"element LineNumber", 6120},
                      {"element LineType", 6151}, {"element Length", 6151}, {"element SegmentType", 6151},
                      {"element AllowNegatives", 983}, {"element Sequenced", 804}, {"element MandatoryItem", 28},
                      {"element LiteralValue", 1}, {"group PreScript", 457}, {"group PostScript", 41},
                      {"group GroupType", 477}, {"group Sequenced", 16}, {"group Jurisdiction", 81}}));
  // The seven LineType counts and the three SegmentType counts each add up to 6151, one per
  // element.
  EXPECT_EQ(values, (std::map<std::string, int>{
                        {"element LineType=Integral", 4263}, {"element LineType=Text", 1372},
                        {"element LineType=Date", 293}, {"element LineType=CIFPercent", 139},
                        {"element LineType=YesButton", 68}, {"element LineType=GIFINotes", 12},
                        {"element LineType=DoubleNumeric", 4}, {"element SegmentType=FieldSegment", 5957},
                        {"element SegmentType=UserSegment", 117}, {"element SegmentType=FormSegment", 77},
                        {"element MandatoryItem=True", 18}, {"element MandatoryItem=False", 10},
                        {"group Jurisdiction=Federal", 65}, {"group Jurisdiction=Ontario", 16}}));
  EXPECT_EQ(emptyGroups, 203);
}

}  // namespace
}  // namespace ld
