// The year's filing map as compiled in: its top groups in filing order, the counts of the
// built ones and the properties of a few nodes, over the tree its class builds.
#include <gtest/gtest.h>

#include <algorithm>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

using maptests::child;

// Tests the map from its outline down to single nodes: the order of the top groups in the
// definition, the header and T2 groups, then schedules 1 to 12. The order test reads the
// definition, which lists built and pending groups separately, while the other two read the tree
// that the fixture loads before each test. Counts catch nodes gained or lost, and full property
// dictionaries catch changes within a chosen node.
class YearMapTest : public maptests::YearMapFixture {};

TEST_F(YearMapTest, TopGroupsInFilingOrderBuiltOrPending) {
  const MapDef& def = map->definition();
  // Built and pending groups each keep the filing order; together they are the whole list.
  std::vector<std::string> built, pending;
  for (const auto& g : def.topGroups) built.push_back(g.name);
  for (const auto& g : def.pending) pending.push_back(g.name);
  // The 78 names are the reference order, so a new top group has to be inserted here at its filing
  // position.
  const std::vector<std::string> expected{
      "BCD",  "T2_1",  "S1",   "S2",   "S3",   "S4",    "S5",   "S6",   "S7",    "S8",   "S9",   "S10",  "S11",
      "S12",  "S13",   "S14",  "S15",  "S16",  "S18",   "S19",  "S20",  "S20_4", "S21",  "S23",  "S24",  "S25",
      "S27",  "S28",   "S29",  "S31",  "T1263", "S32",  "S60",  "SCH33", "SCH37", "S44", "S49",  "S50",  "S53",
      "S54",  "S55",   "S61",  "S62",  "S91",  "S97",   "S101S", "G100", "G125", "G140", "S141", "S340", "S342",
      "S343", "S361",  "S362", "S381", "S390", "S391",  "S400", "S501", "S502", "S504", "S506", "S508", "S510",
      "S511", "S524",  "S525", "S546", "S547", "S548",  "S550", "S552", "S562", "S564", "S566", "S568", "S569"};
  // Answers the reference names that occur in the given list, in reference order. Comparing a list
  // with its own result therefore fails on a misplaced name, on one unknown to the reference,
  // which is dropped, and on a duplicate, which comes back once.
  auto inOrder = [&](const std::vector<std::string>& names) {
    std::vector<std::string> out;
    for (const auto& n : expected)
      if (std::find(names.begin(), names.end(), n) != names.end()) out.push_back(n);
    return out;
  };
  EXPECT_EQ(built, inOrder(built));
  EXPECT_EQ(pending, inOrder(pending));
  EXPECT_EQ(built.size() + pending.size(), expected.size());
  // The administrative and identification forms, and Ontario's schedule 500, have no top group.
  for (const auto& g : def.pending)
    for (const auto& f : g.forms)
      for (const char* none : {"ID", "Amendment", "EFileInformation", "Diags", "S500", "T183", "BCD", "T2_1"})
        EXPECT_NE(f, none) << g.name;
}

TEST_F(YearMapTest, HeaderAndT2GroupCounts) {
  const auto counts = countTopGroups(*doc);
  // Guards the indexes 0 and 1 used below, which rely on BCD and T2_1 being the first two top
  // groups.
  ASSERT_GE(counts.size(), 2u);
  EXPECT_EQ(counts[0], (MapGroupCounts{"BCD", 1, 0, 65, 0, 65}));
  EXPECT_EQ(counts[1], (MapGroupCounts{"T2_1", 8, 0, 150, 5, 150}));
  std::vector<std::string> t2Groups;
  for (const auto& g : doc->docList()[1]->xmlElements()) t2Groups.push_back(g->name());
  // These eight direct children are the 8 groups counted above, so T2_1 has no deeper groups and
  // the top group itself is not in its own count.
  EXPECT_EQ(t2Groups, (std::vector<std::string>{"T2_2", "T2_3", "T2_4", "T2_5", "T2_6", "T2_7", "T2_8", "Amend"}));

  // Every script property names an operation of the class.
  for (const auto& top : doc->docList()) maptests::expectScriptsResolve(*map, *top);

  // Nodes in full.
  const XElement& bcd = *doc->docList()[0];
  EXPECT_EQ(properties(bcd), (PropertyDict{{"Jurisdiction", "Federal"}}));
  // The top group BCD holds an inner group also called BCD, and the elements hang from the inner
  // one.
  const XElement* inner = child(bcd, "BCD");
  ASSERT_TRUE(inner);
  EXPECT_TRUE(properties(*inner).empty());
  ASSERT_TRUE(child(*inner, "BCD_3"));
  EXPECT_EQ(properties(*child(*inner, "BCD_3")),
            (PropertyDict{{"ProcessScript", "BCDBCD_3_ProcessScript:"}, {"Length", "4"}, {"LineNumber", "099"},
                          {"LineType", "Text"}, {"SegmentType", "FieldSegment"}}));
  EXPECT_EQ(properties(*child(*inner, "BCD_1")).at("SegmentType"), "FormSegment");
  const XElement* page3 = child(*doc->docList()[1], "T2_3");
  // The child is looked up only once the page is known to exist, and both must be there before the
  // dereference below.
  ASSERT_TRUE(page3 && child(*page3, "T2_3_54"));
  // The selector joins the parent's name, with its "2" written "Two", to the element's unchanged
  // name: T2_3 and T2_3_54 give TTwo_3T2_3_54_ProcessScript:.
  EXPECT_EQ(properties(*child(*page3, "T2_3_54")),
            (PropertyDict{{"ProcessScript", "TTwo_3T2_3_54_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "300"},
                          {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}, {"AllowNegatives", "True"},
                          {"MandatoryItem", "True"}}));
  const XElement* amend = child(*doc->docList()[1], "Amend");
  ASSERT_TRUE(amend && child(*amend, "L996"));
  EXPECT_EQ(properties(*child(*amend, "L996")).at("LineType"), "GIFINotes");
  EXPECT_EQ(properties(*child(*amend, "L996")).at("Length"), "78");
}

// Schedules 1 to 12: the counts of each top group, the frame's script total, and the nodes whose
// properties differ from the common shape (repeated tables, a literal value, a line-code script).
TEST_F(YearMapTest, ScheduleGroups1To12Counts) {
  // The list must run without gaps in tree order, because expectTopGroups finds BCD and then
  // compares the groups that follow it one by one.
  const std::vector<MapGroupCounts> expected{
      {"BCD", 1, 0, 65, 0, 65},     {"T2_1", 8, 0, 150, 5, 150},  {"S1", 1, 0, 136, 5, 137},
      {"S2", 3, 0, 44, 2, 45},      {"S3", 25, 17, 171, 40, 174}, {"S4", 22, 15, 161, 6, 181},
      {"S5", 7, 0, 202, 6, 201},    {"S6", 48, 39, 307, 16, 321}, {"S7", 8, 5, 77, 9, 84},
      {"S8", 19, 17, 222, 35, 241}, {"S9", 17, 15, 182, 46, 199}, {"S10", 1, 0, 22, 2, 23},
      {"S11", 24, 22, 156, 23, 180}, {"S12", 31, 20, 307, 47, 308}};
  // The sum is taken from the counts of the built tree, not from the table, and equals the last
  // column added up, from 65 + 150 + 137 to 308.
  EXPECT_EQ(expectTopGroups(expected), 2309);


  const XElement* s1 = findNames({"S1"});
  ASSERT_TRUE(s1);
  EXPECT_EQ(properties(*s1), (PropertyDict{{"Jurisdiction", "Federal"}, {"PreScript", "CIFS1_PreScript:"}}));
  const XElement* s5 = findNames({"S5"});
  ASSERT_TRUE(s5);
  EXPECT_EQ(properties(*s5), (PropertyDict{{"PreScript", "CIFS5_PreScript:"}}));
  // Each repeated table counts the copies of its own schedule.
  struct Repeat { std::vector<std::string> path; const char* post; };
  // A PostScript is the only property of these five tables, so a GroupType or Sequenced added to
  // one would fail. S7_2 as parent gives the selector its "S7_Two".
  for (const Repeat& r : {Repeat{{"S4", "S4_4", "LPLY"}, "S4_4LPLY_PostScript:"},
                          Repeat{{"S7", "S7_2", "SPINC"}, "S7_TwoSPINC_PostScript:"},
                          Repeat{{"S8", "S8", "CCAD"}, "S8CCAD_PostScript:"},
                          Repeat{{"S9", "S9", "RCD"}, "S9RCD_PostScript:"},
                          Repeat{{"S11", "S11", "TSOED"}, "S11TSOED_PostScript:"}}) {
    const XElement* g = findNames(r.path);
    ASSERT_TRUE(g) << r.path.back();
    EXPECT_EQ(properties(*g), (PropertyDict{{"PostScript", r.post}})) << r.path.back();
  }
  const XElement* row = findNames({"S8", "S8", "CCAD", "CCAD1"});
  ASSERT_TRUE(row);
  EXPECT_EQ(properties(*row), (PropertyDict{{"GroupType", "LoopTableRow"}, {"PreScript", "CCADCCAD1_PreScript:"}}));
  const XElement* drty5 = findNames({"S3", "S3A", "DRTY", "DRTY5"});
  ASSERT_TRUE(drty5);
  // Sequenced but without a GroupType, so this group is not a loop row as CCAD1 above is.
  EXPECT_EQ(properties(*drty5), (PropertyDict{{"Sequenced", "True"}}));
  const XElement* s7 = findNames({"S7", "S7_2"});
  ASSERT_TRUE(s7 && child(*s7, "S7_2_4"));
  const PropertyDict lineScript = properties(*child(*s7, "S7_2_4"));
  // The line number comes from a script here, so the fixed LineNumber key must be absent rather
  // than empty.
  EXPECT_EQ(lineScript.count("LineNumber"), 0u);
  EXPECT_EQ(lineScript.at("LineNumberScript"), "S7_TwoS7_2_4_LineNumberScript:");
  // The test does not name the group that holds the element, so it looks in each group directly
  // under S5. The flag makes the test fail if none has it, as the checks inside the loop would
  // then never run.
  bool literalFound = false;
  for (const auto& g : s5->xmlElements())
    if (const XElement* e = child(*g, "S5Line618")) {
      const PropertyDict props = properties(*e);
      // The literal value stands in place of a script, so the element must not carry both.
      EXPECT_EQ(props.count("ProcessScript"), 0u);
      EXPECT_EQ(props.at("LiteralValue"), "0");
      literalFound = true;
    }
  EXPECT_TRUE(literalFound);
}

}  // namespace
}  // namespace ld
