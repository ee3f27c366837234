// The year's filing map as compiled in: its top groups in filing order, the counts of the
// built ones and the properties of a few nodes, over the tree its class builds.
#include <gtest/gtest.h>

#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld {
namespace {

std::shared_ptr<MapClass> yearMap() {
  registerYearMaps();
  return std::dynamic_pointer_cast<MapClass>(ClassRegistry::shared().find("T2CIFT22013"));
}

const XElement* child(const XElement& group, const std::string& name) {
  for (const auto& c : group.xmlElements())
    if (c->name() == name) return c.get();
  return nullptr;
}

// The operation a scripted property names, the text of a literal one.
std::string propertyText(const IXPropertyPtr& prop) {
  if (auto* scripted = dynamic_cast<XProperty*>(prop.get()); scripted && prop->valueType() == PropertyValueType::Scripted)
    return scripted->selector();
  return prop->strVal().value_or("?");
}

PropertyDict literals(const XElement& node) {
  PropertyDict out;
  for (const auto& [key, prop] : node.xProps().AllProperties()) out[key] = propertyText(prop);
  return out;
}

TEST(YearMapTest, TopGroupsStandInFilingOrderBuiltOrPending) {
  auto map = yearMap();
  ASSERT_TRUE(map);
  const MapDef& def = map->definition();
  std::vector<std::string> order;
  for (const auto& g : def.topGroups) order.push_back(g.name);
  for (const auto& g : def.pending) order.push_back(g.name);
  const std::vector<std::string> expected{
      "BCD",  "T2_1",  "S1",   "S2",   "S3",   "S4",    "S5",   "S6",   "S7",    "S8",   "S9",   "S10",  "S11",
      "S12",  "S13",   "S14",  "S15",  "S16",  "S18",   "S19",  "S20",  "S20_4", "S21",  "S23",  "S24",  "S25",
      "S27",  "S28",   "S29",  "S31",  "T1263", "S32",  "S60",  "SCH33", "SCH37", "S44", "S49",  "S50",  "S53",
      "S54",  "S55",   "S61",  "S62",  "S91",  "S97",   "S101S", "G100", "G125", "G140", "S141", "S340", "S342",
      "S343", "S361",  "S362", "S381", "S390", "S391",  "S400", "S501", "S502", "S504", "S506", "S508", "S510",
      "S511", "S524",  "S525", "S546", "S547", "S548",  "S550", "S552", "S562", "S564", "S566", "S568", "S569"};
  EXPECT_EQ(order, expected);
  // The administrative and identification forms, and Ontario's schedule 500, have no top group.
  for (const auto& g : def.pending)
    for (const auto& f : g.forms)
      for (const char* none : {"ID", "Amendment", "EFileInformation", "Diags", "S500", "T183", "BCD", "T2_1"})
        EXPECT_NE(f, none) << g.name;
}

TEST(YearMapTest, HeaderAndT2GroupsHaveTheirCountsAndEveryScriptResolves) {
  auto map = yearMap();
  ASSERT_TRUE(map);
  XDocument doc(map);
  map->perform("loadMappingInfo:", OpArgs{std::any(&doc)});
  const auto counts = countTopGroups(doc);
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], (MapGroupCounts{"BCD", 1, 0, 65, 0, 65}));
  EXPECT_EQ(counts[1], (MapGroupCounts{"T2_1", 8, 0, 150, 5, 150}));
  std::vector<std::string> t2Groups;
  for (const auto& g : doc.docList()[1]->xmlElements()) t2Groups.push_back(g->name());
  EXPECT_EQ(t2Groups, (std::vector<std::string>{"T2_2", "T2_3", "T2_4", "T2_5", "T2_6", "T2_7", "T2_8", "Amend"}));

  // Every script property names an operation of the class.
  std::function<void(const XElement&)> walk = [&](const XElement& node) {
    for (const auto& [key, prop] : node.xProps().AllProperties())
      if (isScriptKey(key)) {
        ASSERT_EQ(prop->valueType(), PropertyValueType::Scripted) << node.name();
        EXPECT_TRUE(map->respondsTo(propertyText(prop))) << propertyText(prop);
      }
    for (const auto& c : node.xmlElements()) walk(*c);
  };
  for (const auto& top : doc.docList()) walk(*top);

  // Nodes in full.
  const XElement& bcd = *doc.docList()[0];
  EXPECT_EQ(literals(bcd), (PropertyDict{{"Jurisdiction", "Federal"}}));
  const XElement* inner = child(bcd, "BCD");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(literals(*inner).empty());
  ASSERT_TRUE(child(*inner, "BCD_3"));
  EXPECT_EQ(literals(*child(*inner, "BCD_3")),
            (PropertyDict{{"ProcessScript", "BCDBCD_3_ProcessScript:"}, {"Length", "4"}, {"LineNumber", "099"},
                          {"LineType", "Text"}, {"SegmentType", "FieldSegment"}}));
  EXPECT_EQ(literals(*child(*inner, "BCD_1")).at("SegmentType"), "FormSegment");
  const XElement* page3 = child(*doc.docList()[1], "T2_3");
  ASSERT_TRUE(page3 && child(*page3, "T2_3_54"));
  EXPECT_EQ(literals(*child(*page3, "T2_3_54")),
            (PropertyDict{{"ProcessScript", "TTwo_3T2_3_54_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "300"},
                          {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}, {"AllowNegatives", "True"},
                          {"MandatoryItem", "True"}}));
  const XElement* amend = child(*doc.docList()[1], "Amend");
  ASSERT_TRUE(amend && child(*amend, "L996"));
  EXPECT_EQ(literals(*child(*amend, "L996")).at("LineType"), "GIFINotes");
  EXPECT_EQ(literals(*child(*amend, "L996")).at("Length"), "78");
}

}  // namespace
}  // namespace ld
