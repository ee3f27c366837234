// The filing map's provincial top groups (Nova Scotia, New Brunswick, Manitoba, Saskatchewan
// and Ontario 501 to 511): their counts, and the nodes whose conditions differ from the common shape.
#include <gtest/gtest.h>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

class ProvincialMapTest : public maptests::YearMapFixture {};

TEST_F(ProvincialMapTest, TopGroupCountsScriptsResolve) {
  // name, groups, loop rows, elements, elements giving no record, scripts
  const std::vector<MapGroupCounts> expected{
      {"S340", 15, 10, 42, 4, 53}, {"S342", 8, 3, 28, 3, 32}, {"S343", 12, 10, 75, 22, 87},
      {"S361", 1, 0, 4, 0, 5},     {"S362", 12, 10, 45, 2, 57}, {"S381", 7, 3, 31, 7, 36},
      {"S390", 0, 0, 13, 0, 14},   {"S391", 0, 0, 11, 0, 12},   {"S400", 1, 0, 15, 2, 16},
      {"S501", 12, 10, 44, 1, 56},
      {"S502", 3, 0, 18, 1, 19},   {"S504", 1, 0, 9, 2, 10},    {"S506", 8, 0, 89, 2, 90},
      {"S508", 8, 5, 60, 7, 66},   {"S510", 6, 0, 91, 2, 92},   {"S511", 8, 6, 41, 14, 49},
  };
  expectTopGroups(expected);
  std::vector<std::string> names;
  for (const MapGroupCounts& e : expected) names.push_back(e.name);
  expectScriptsResolve(names);
}

// Conditions: tables repeated over the copies, the first-copy table of schedule 381, form
// records and elements standing beside the top group's pages, rows longer than their siblings.
TEST_F(ProvincialMapTest, RepeatedTablesAndConditionsPlaced) {
  struct Node {
    std::vector<std::string> path;
    PropertyDict props;
  };
  const Node nodes[] = {
      {{"S343"}, {{"Jurisdiction", "Federal"}, {"PreScript", "CIFS343_PreScript:"}}},
      {{"S343", "S343", "CDA"}, {{"PostScript", "S343CDA_PostScript:"}}},
      {{"S343", "S343", "CDA", "CDA10"}, {{"GroupType", "LoopTableRow"}, {"PreScript", "CDACDA10_PreScript:"}}},
      {{"S362", "S362", "CDA_Large"}, {{"PostScript", "S36TwoCDA_Large_PostScript:"}}},
      {{"S381", "S381", "QPEC"}, {{"PreScript", "S381QPEC_PreScript:"}}},
      {{"S381", "S381", "MRMITC"}, {}},
      {{"S340", "S340_2", "RNSRDTC2", "RNSRDTC2_2"},
       {{"GroupType", "LoopTableRow"}, {"PreScript", "RNSRDTCTwoRNSRDTC2_2_PreScript:"}}},
      {{"S501"}, {{"Jurisdiction", "Ontario"}, {"PreScript", "CIFS501_PreScript:"}}},
      {{"S501", "S501", "ONADTIAC"}, {{"PostScript", "S501ONADTIAC_PostScript:"}}},
      {{"S508", "CRORDTC"}, {}},
      {{"S511", "S511", "TARACMT"}, {{"PostScript", "S511TARACMT_PostScript:"}}},
  };
  for (const Node& n : nodes) {
    const XElement* node = findNames(n.path);
    ASSERT_TRUE(node) << n.path.back();
    EXPECT_EQ(properties(*node), n.props) << n.path.back();
  }
  // Schedule 381's form record comes before its two pages; schedule 390's elements stand
  // directly under the top group.
  const XElement* s381 = findNames({"S381"});
  ASSERT_TRUE(s381);
  EXPECT_EQ(s381->xmlElements().front()->name(), "S381_9");
  EXPECT_EQ(properties(*s381->xmlElements().front()).at("SegmentType"), "FormSegment");
  const XElement* s390 = findNames({"S390"});
  ASSERT_TRUE(s390);
  EXPECT_EQ(properties(*s390->xmlElements()[5]),
            (PropertyDict{{"ProcessScript", "S390S390_104_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "104"},
                          {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}}));
  const XElement* s508 = findNames({"S508"});
  ASSERT_TRUE(s508);
  std::vector<std::string> names;
  for (const auto& c : s508->xmlElements()) names.push_back(c->name());
  EXPECT_EQ(names, (std::vector<std::string>{"S508_1", "S508", "S508_2", "CRORDTC", "S508Line760"}));
  struct Row {
    std::vector<std::string> path;
    size_t elements;
  };
  for (const Row& r : {Row{{"S501", "S501", "ONADTIAC", "ONADTIAC8"}, 4}, Row{{"S501", "S501", "ONADTIAC", "ONADTIAC9"}, 5},
                       Row{{"S508", "CRORDTC", "CRORDTC4"}, 7}, Row{{"S508", "CRORDTC", "CRORDTC5"}, 8},
                       Row{{"S340", "S340_2", "RNSRDTC2", "RNSRDTC2_2"}, 5},}) {
    const XElement* row = findNames(r.path);
    ASSERT_TRUE(row) << r.path.back();
    EXPECT_EQ(row->xmlElements().size(), r.elements) << r.path.back();
  }
}

}  // namespace
}  // namespace ld
