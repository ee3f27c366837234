// The filing map's top groups from form T1263 to schedule 101 (the SR&ED claim, the
// information schedules and the opening balance sheet): the counts of each group, its script
// total, and the nodes whose shape differs from the common one.
#include <gtest/gtest.h>

#include <functional>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

// Checks sixteen neighbouring top groups of the year's map at three depths: their counts, the
// exact properties of chosen nodes, and whether each script they carry is an operation of the map
// class. The fixture builds a fresh tree before each test, so the tests share no state and may run
// in any order. Node lookups go by a path of names from the top group down, and a missing name
// gives null, which the tests assert against before they read properties.
class YearMapT1263ToS101Test : public maptests::YearMapFixture {};

// Groups, loop rows, elements, elements giving no record, scripts; and the scripts of each set
// of top groups whose scripts go together.
TEST_F(YearMapT1263ToS101Test, TopGroupsHaveTheirCounts) {
  const std::vector<MapGroupCounts> expected{
      {"T1263", 2, 0, 29, 7, 30},   {"S32", 23, 15, 164, 11, 171}, {"S60", 7, 0, 70, 2, 72},
      {"SCH33", 2, 0, 35, 2, 36},   {"SCH37", 1, 0, 7, 1, 8},      {"S44", 24, 22, 68, 1, 92},
      {"S49", 11, 7, 38, 4, 47},    {"S50", 12, 10, 62, 1, 74},    {"S53", 1, 0, 24, 2, 25},
      {"S54", 8, 5, 57, 3, 63},     {"S55", 1, 0, 11, 2, 12},      {"S61", 1, 0, 19, 0, 21},
      {"S62", 2, 0, 26, 0, 28},     {"S91", 24, 20, 108, 10, 109}, {"S97", 1, 0, 4, 0, 5},
      {"S101S", 1, 0, 70, 2, 71}};
  // Keyed by name, so this test checks the counts of each group but not its position; the order of
  // the top groups is tested in YearMapTest.
  std::map<std::string, MapGroupCounts> built;
  for (const MapGroupCounts& c : countTopGroups(*doc)) built[c.name] = c;
  std::map<std::string, int> scripts;
  for (const MapGroupCounts& e : expected) {
    if (!built.count(e.name)) {
      // Still pending: its forms are refused until it comes.
      bool pending = false;
      // A group absent from the tree is accepted only if the definition lists it as pending; a
      // name found in neither place fails here.
      for (const auto& p : map->definition().pending) pending = pending || p.name == e.name;
      EXPECT_TRUE(pending) << e.name;
      continue;
    }
    EXPECT_EQ(built[e.name], e);
    // Only built groups enter this map, which is how the sums below can tell a complete set from a
    // partial one.
    scripts[e.name] = built[e.name].scripts;
  }
  struct Set { std::vector<std::string> groups; int scripts; };
  // Each total is the sum of its groups' script counts in the table above, for example SCH33 36 +
  // SCH37 8 + S44 92 = 136. When a count in the table changes, the total of its set must change
  // with it.
  for (const Set& s : {Set{{"T1263", "S32"}, 201}, Set{{"S60"}, 72}, Set{{"SCH33", "SCH37", "S44"}, 136},
                       Set{{"S49", "S50", "S53"}, 146}, Set{{"S54", "S55", "S61", "S62"}, 124},
                       Set{{"S91", "S97", "S101S"}, 185}}) {
    int sum = 0;
    bool whole = true;
    for (const auto& g : s.groups) {
      whole = whole && scripts.count(g);
      sum += scripts.count(g) ? scripts[g] : 0;
    }
    // A set with a pending group has only a partial sum, so it is not compared.
    if (whole) {
      EXPECT_EQ(sum, s.scripts) << s.groups.front();
    }
  }
}

TEST_F(YearMapT1263ToS101Test, RepeatedGroupsCountTheCopiesOfTheirForms) {
  struct Case { std::vector<std::string> path; PropertyDict props; };
  // The dictionaries are complete: a property that a node has beyond those listed fails the
  // comparison just as a missing one does. A path such as T1263, T1263 names the top group and
  // then the inner group that bears the same name.
  const std::vector<Case> cases{
      {{"T1263"}, {{"Jurisdiction", "Federal"}, {"PreScript", "CIFT1263_PreScript:"},
                   {"PostScript", "CIFT1263_PostScript:"}, {"Sequenced", "True"}}},
      {{"S32"}, {{"PreScript", "CIFS32_PreScript:"}, {"PostScript", "CIFS32_PostScript:"}, {"Sequenced", "True"}}},
      {{"S60"}, {{"PreScript", "CIFS60_PreScript:"}, {"PostScript", "CIFS60_PostScript:"}, {"Sequenced", "True"}}},
      {{"S61"}, {{"Jurisdiction", "Federal"}, {"PreScript", "CIFS61_PreScript:"},
                 {"PostScript", "CIFS61_PostScript:"}, {"Sequenced", "True"}}},
      {{"S44", "S44", "NATLD"}, {{"PostScript", "S44NATLD_PostScript:"}}},
      {{"S49", "S49", "AELD"}, {{"PostScript", "S49AELD_PostScript:"}}},
      {{"S50", "S50", "SHID"}, {{"PostScript", "S50SHID_PostScript:"}}},
      {{"S50", "S50", "SHID", "SHID2"}, {{"GroupType", "LoopTableRow"}, {"PreScript", "SHIDSHID2_PreScript:"}}},
      {{"T1263", "T1263", "Line706"}, {{"Sequenced", "True"}}},
      {{"S60", "T661_252"}, {{"Sequenced", "True"}}},
      {{"S91", "S91", "MCSRC", "MCSRC3"}, {{"GroupType", "LoopTableRow"}}},
  };
  for (const Case& c : cases) {
    const XElement* node = findNames(c.path);
    // The assertion ends the test at the first missing node, because the next line dereferences
    // it.
    ASSERT_TRUE(node) << c.path.back();
    EXPECT_EQ(properties(*node), c.props) << c.path.back();
  }
}

// Selectors whose parent names hold a "2", the elements without a script, and the elements
// whose line type, segment or mandatory flag stands out.
TEST_F(YearMapT1263ToS101Test, ElementsHaveTheirShapes) {
  using P = PropertyDict;
  struct Case { std::vector<std::string> path; P props; };
  // The shape most cases start from; each case then states only what departs from it, plus its
  // line number and script.
  const P field{{"Length", "0"}, {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}};
  // Overrides replace or extend the common shape, and the line number is written last. T1263_5,
  // for example, overrides SegmentType and passes "030" with no script, which gives Length 0,
  // LineType Integral, SegmentType FormSegment and LineNumber 030.
  auto with = [&](P p, const std::string& line, const std::string& script) {
    P out = field;
    for (auto& [k, v] : p) out[k] = v;
    out["LineNumber"] = line;
    // An empty script leaves the key out altogether, since a dictionary with an empty
    // ProcessScript would not equal that of a node without one.
    if (!script.empty()) out["ProcessScript"] = script;
    return out;
  };
  // In the selectors each "2" of the parent's name becomes "Two", while the element's own name
  // stays as it is: NATLD22 with S44_201 gives NATLDTwoTwoS44_201_ProcessScript:. A parent without
  // a "2", such as TEEDD3, is unchanged.
  const std::vector<Case> cases{
      {{"T1263", "T1263_5"}, with({{"SegmentType", "FormSegment"}}, "030", "")},
      {{"T1263", "T1263", "S32Line701"}, with({{"LineType", "Text"}, {"Length", "60"}}, "701",
                                              "T1Two63S32Line701_ProcessScript:")},
      {{"T1263", "T1263", "Line706", "T1263_25"}, with({{"Sequenced", "True"}}, "706*55",
                                                       "Line706T1263_25_ProcessScript:")},
      {{"S60", "T661_2_1"}, with({{"SegmentType", "FormSegment"}}, "060", "S60T661_2_1_ProcessScript:")},
      {{"S60", "T661_240", "T661_2_Line240"}, with({{"LineType", "GIFINotes"}, {"Length", "78"}}, "240",
                                                   "T661_Two40T661_2_Line240_ProcessScript:")},
      {{"S60", "T661_252", "S60_Line252Ext"}, with({{"LineType", "GIFINotes"}, {"Length", "78"}}, "252",
                                                   "T661_Two5TwoS60_Line252Ext_ProcessScript:")},
      {{"S60", "T661_3", "S32Line265"}, with({{"LineType", "YesButton"}}, "265", "T661_3S32Line265_ProcessScript:")},
      {{"S62", "S62_2", "S62_2_1"}, with({}, "100", "S6Two_TwoS62_2_1_ProcessScript:")},
      {{"S54", "S54", "TEEDD", "TEEDD2", "S54_99"}, with({{"LineType", "Date"}}, "200",
                                                          "TEEDDTwoS54_99_ProcessScript:")},
      {{"S54", "S54", "TEEDD", "TEEDD3", "S54_109"}, with({}, "200", "TEEDD3S54_109_ProcessScript:")},
      {{"S50", "S50", "SHID", "SHID2", "S50SIN2"}, with({{"LineType", "Text"}, {"Length", "9"}, {"Sequenced", "True"}},
                                                        "300", "SHIDTwoS50SIN2_ProcessScript:")},
      {{"S50", "S50", "SHID", "SHID10", "S50_213"}, with({{"LineType", "CIFPercent"}, {"Sequenced", "True"}}, "500",
                                                         "SHID10S50_213_ProcessScript:")},
      {{"S91", "S91", "SectionD_TCP", "SectionDTCP2", "S91_2_25"},
       with({{"LineType", "Text"}, {"Length", "175"}}, "201", "SectionDTCPTwoS91_2_25_ProcessScript:")},
      // Row 3's start date files under line 158, as in the other rows.
      {{"S91", "S91", "MCSRC", "MCSRC3", "S91Line1583"}, with({{"LineType", "Date"}, {"Sequenced", "True"}}, "158",
                                                              "MCSRC3S91Line1583_ProcessScript:")},
      {{"S101S", "S101S", "S101S_68"}, with({{"AllowNegatives", "True"}, {"MandatoryItem", "True"}}, "3849",
                                            "S101SS101S_68_ProcessScript:")},
      {{"SCH33", "SCH33_2", "SCH33_2_2"}, with({}, "401", "SCH33_TwoSCH33_2_2_ProcessScript:")},
      {{"S44", "S44", "NATLD", "NATLD22", "S44_201"}, with({{"LineType", "Text"}, {"Length", "15"}, {"Sequenced", "True"}},
                                                          "200", "NATLDTwoTwoS44_201_ProcessScript:")},
      {{"S49", "S49", "AELD", "AELD2", "S49_26"}, with({{"LineType", "Text"}, {"Length", "15"}, {"Sequenced", "True"}},
                                                       "200", "AELDTwoS49_26_ProcessScript:")},
      {{"S49", "S49", "CEL", "S49_101"}, with({{"AllowNegatives", "True"}}, "495", "CELS49_101_ProcessScript:")},
  };
  for (const Case& c : cases) {
    const XElement* node = findNames(c.path);
    ASSERT_TRUE(node) << c.path.back();
    EXPECT_EQ(properties(*node), c.props) << c.path.back();
  }
  // The four mandatory lines of the opening balance sheet.
  std::vector<std::string> mandatory;
  // The S101S_68 case above has already reached this inner group, so the lookup cannot give null
  // here. Only the group's direct children are examined.
  for (const auto& e : findNames({"S101S", "S101S"})->xmlElements())
    if (properties(*e).count("MandatoryItem")) mandatory.push_back(e->name());
  // The vector comparison fixes the order of the four lines in the tree as well as their names.
  EXPECT_EQ(mandatory, (std::vector<std::string>{"S101L3499", "S101L3620", "S101S_68", "S101L2599"}));
}

// Every script of these groups names an operation of the map class.
TEST_F(YearMapT1263ToS101Test, EveryScriptResolves) {
  int seen = 0;
  // A std::function, because the lambda has to call itself for the children.
  std::function<void(const XElement&)> walk = [&](const XElement& node) {
    for (const auto& [key, value] : properties(node))
      if (isScriptKey(key)) {
        // For a scripted property the value is its selector, so this asks the map for the
        // operation by the name the node carries.
        EXPECT_TRUE(map->respondsTo(value)) << value;
        ++seen;
      }
    for (const auto& c : node.xmlElements()) walk(*c);
  };
  // Unlike the count test, this one needs all sixteen groups built; a pending one stops it at the
  // assertion below.
  for (const char* top : {"T1263", "S32", "S60", "SCH33", "SCH37", "S44", "S49", "S50", "S53", "S54", "S55", "S61", "S62",
                          "S91", "S97", "S101S"}) {
    const XElement* node = findNames({top});
    ASSERT_TRUE(node) << top;
    walk(*node);
  }
  // The terms are the script counts of the groups in the order walked, 864 together. The total
  // shows that the walk really reached the scripts, since a walk that found none would pass the
  // checks inside it. Update the terms together with the table of counts.
  EXPECT_EQ(seen, 30 + 171 + 72 + 36 + 8 + 92 + 47 + 74 + 25 + 63 + 12 + 21 + 28 + 109 + 5 + 71);
}

}  // namespace
}  // namespace ld
