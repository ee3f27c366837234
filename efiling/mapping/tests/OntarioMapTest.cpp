// The filing map's Ontario top groups from schedule 524 on, as compiled in: their counts, the
// operation names their nodes carry and the nodes whose shape differs from their neighbours'.
#include <gtest/gtest.h>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

class OntarioMapTest : public maptests::YearMapFixture {};

TEST_F(OntarioMapTest, TopGroupsHaveTheirCountsAndScripts) {
  const std::vector<MapGroupCounts> expected{
      {"S524", 1, 0, 4, 2, 5},     {"S525", 1, 0, 5, 0, 6},      {"S546", 2, 0, 33, 4, 35},
      {"S547", 1, 0, 61, 0, 62},   {"S548", 2, 0, 55, 0, 56},    {"S550", 8, 5, 76, 3, 81},
      {"S552", 7, 5, 105, 3, 112}, {"S562", 3, 0, 77, 14, 79},   {"S564", 2, 0, 46, 11, 48},
      {"S566", 24, 15, 90, 2, 112}, {"S568", 13, 10, 61, 22, 73}, {"S569", 2, 0, 23, 1, 25}};
  EXPECT_EQ(expectTopGroups(expected), 694);
  // They are the last twelve groups of the map.
  EXPECT_EQ(countTopGroups(*doc).back().name, "S569");
}

// Operation names follow the parent's name with its "2"s written "Two"; every one resolves.
TEST_F(OntarioMapTest, ScriptNamesFollowTheParentRule) {
  expectNamedScripts({
      {"S524", "PreScript", "CIFS524_PreScript:"},
      {"S525/S525/S525_6", "ProcessScript", "S5Two5S525_6_ProcessScript:"},
      {"S546/S546/S546fromS547", "PreScript", "S546S546fromS547_PreScript:"},
      {"S546/S546/S546fromS547/S546Line500", "ProcessScript", "S546fromS547S546Line500_ProcessScript:"},
      {"S547", "PostScript", "CIFS547_PostScript:"},
      {"S547/S546_2/S547Line770", "ProcessScript", "S546_TwoS547Line770_ProcessScript:"},
      {"S548/S548_2/S548_2_15", "ProcessScript", "S548_TwoS548_2_15_ProcessScript:"},
      {"S550/S550_2/CETC2/CETC2_1", "PreScript", "CETCTwoCETC2_1_PreScript:"},
      {"S550/S550_2/CETC2/CETC2_2/S550_2_83", "ProcessScript", "CETCTwo_TwoS550_2_83_ProcessScript:"},
      {"S552/S552_1", "ProcessScript", "S55TwoS552_1_ProcessScript:"},
      {"S552/ATTC2", "PostScript", "S55TwoATTC2_PostScript:"},
      {"S552/ATTC2/ATTC2_1/S552_3_85", "ProcessScript", "ATTCTwo_1S552_3_85_ProcessScript:"},
      {"S562/S562_2/S562Line300", "ProcessScript", "S56Two_TwoS562Line300_ProcessScript:"},
      {"S564/S564_2/S564Line400", "ProcessScript", "S564_TwoS564Line400_ProcessScript:"},
      {"S566/S566_4/SCOITC", "PostScript", "S566_4SCOITC_PostScript:"},
      {"S566/S566_4/SCOITC/SCOITC2/S566_4_21", "ProcessScript", "SCOITCTwoS566_4_21_ProcessScript:"},
      {"S568/S568_2/OBRITC2/OBRITC2_10/S568_2_97", "ProcessScript", "OBRITCTwo_10S568_2_97_ProcessScript:"},
      {"S569/S569_2/S569Line200", "ProcessScript", "S569_TwoS569Line200_ProcessScript:"}});
}

TEST_F(OntarioMapTest, NodesOfTheirOwnShape) {
  // Top groups repeated over the copies of a form carry no jurisdiction; S550 and S569 are sequenced.
  EXPECT_EQ(properties("S547"), (PropertyDict{{"PreScript", "CIFS547_PreScript:"}, {"PostScript", "CIFS547_PostScript:"}}));
  EXPECT_EQ(properties("S562"), (PropertyDict{{"PreScript", "CIFS562_PreScript:"}, {"PostScript", "CIFS562_PostScript:"},
                                              {"Sequenced", "True"}}));
  EXPECT_EQ(properties("S550"), (PropertyDict{{"Jurisdiction", "Ontario"}, {"PreScript", "CIFS550_PreScript:"},
                                              {"Sequenced", "True"}}));
  EXPECT_EQ(properties("S569").at("Sequenced"), "True");
  // Schedule 550 writes its form record twice, the second one read by name.
  EXPECT_EQ(properties("S550/S550_2/S550_2_1"), (PropertyDict{{"Length", "0"}, {"LineNumber", "550"},
                                                            {"LineType", "Integral"}, {"SegmentType", "FormSegment"}}));
  EXPECT_EQ(properties("S550/S550_1").at("SegmentType"), "FormSegment");
  EXPECT_EQ(properties("S547/S547_1").count("ProcessScript"), 0u);
  // Rows that open with an element of their own; a two-digit line code; a mandatory total.
  EXPECT_EQ(properties("S552/ATTC2/ATTC2_5/S552_3_160"),
            (PropertyDict{{"ProcessScript", "ATTCTwo_5S552_3_160_ProcessScript:"}, {"Length", "0"},
                          {"LineNumber", "ATTC2*55"}, {"LineType", "Integral"}, {"SegmentType", "FieldSegment"},
                          {"Sequenced", "True"}}));
  EXPECT_EQ(properties("S568/S568_2/OBRITC2/OBRITC2_7/S568_2_66").at("LineNumber"), "OBRITC*55");
  EXPECT_EQ(properties("S562/S562/S562_31").at("LineNumber"), "18");
  EXPECT_EQ(properties("S566/S566_5/S566Line720").at("MandatoryItem"), "True");
  EXPECT_EQ(properties("S566/S566_5/S566_5_59").at("LineType"), "YesButton");
  // Only the tables' pages of schedule 566 have a condition.
  EXPECT_TRUE(properties("S566/S566_2").empty());
  EXPECT_EQ(properties("S566/S566_6"), (PropertyDict{{"PreScript", "S566S566_6_PreScript:"}}));
  EXPECT_EQ(properties("S566/S566_6/SCPOITC/SCPOITC3"),
            (PropertyDict{{"GroupType", "LoopTableRow"}, {"PreScript", "SCPOITCSCPOITC3_PreScript:"}}));
}

}  // namespace
}  // namespace ld
