// The filing map's top groups of schedules 13 to 31 as compiled in: their counts, the script
// names their nodes carry and the nodes whose shape differs from their neighbours'.
#include <gtest/gtest.h>

#include "efiling/mapping/tests/YearMapFixture.h"

namespace ld {
namespace {

class ScheduleMapTest : public maptests::YearMapFixture {};

TEST_F(ScheduleMapTest, TopGroupsHaveTheirCountsAndScripts) {
  const std::vector<MapGroupCounts> expected{
      {"S13", 9, 7, 76, 23, 85},      {"S14", 6, 4, 50, 21, 60},    {"S15", 5, 4, 50, 21, 64},
      {"S16", 2, 0, 20, 2, 21},       {"S18", 15, 11, 56, 13, 57},  {"S19", 22, 20, 64, 22, 86},
      {"S20", 3, 0, 44, 0, 45},       {"S20_4", 0, 0, 9, 0, 9},     {"S21", 27, 20, 148, 44, 173},
      {"S23", 7, 5, 30, 2, 37},       {"S24", 15, 12, 40, 2, 53},   {"S25", 23, 21, 127, 63, 150},
      {"S27", 5, 0, 17, 2, 18},       {"S28", 22, 20, 109, 64, 131}, {"S29", 6, 4, 38, 21, 48},
      {"S31", 50, 28, 261, 53, 288}};
  EXPECT_EQ(expectTopGroups(expected), 1325);
  // They follow schedule 12, the fourteenth top group.
  const auto counts = countTopGroups(*doc);
  ASSERT_GT(counts.size(), 14u);
  EXPECT_EQ(counts[13].name, "S12");
  EXPECT_EQ(counts[14].name, "S13");
}

// Operation names follow the parent's name with its "2"s written "Two"; a table of the nodes
// whose parent names test the rule.
TEST_F(ScheduleMapTest, ScriptNamesFollowTheParentRule) {
  expectNamedScripts({
      {"S13", "PreScript", "CIFS13_PreScript:"},
      {"S13/S13/CGR", "PostScript", "S13CGR_PostScript:"},
      {"S13/S13/CGR/CGR2/S13_18", "ProcessScript", "CGRTwoS13_18_ProcessScript:"},
      {"S14/S14/MISCPAYRD/MISCPAYRD1/S14_26", "LineNumberScript", "MISCPAYRD1S14_26_LineNumberScript:"},
      {"S14/S14/MISCPAYRD/MISCPAYRD2/S14_58", "LineNumberScript", "MISCPAYRDTwoS14_58_LineNumberScript:"},
      {"S15/S15_1", "ProcessScript", "S15S15_1_ProcessScript:"},
      {"S16/S16_2/S16Line113", "ProcessScript", "S16_TwoS16Line113_ProcessScript:"},
      {"S18/S18_4/PTCGRY/PTCGRY2/S18NFn", "ProcessScript", "PTCGRYTwoS18NFn_ProcessScript:"},
      {"S19/S19/NRSID/NRSID12/S19_59", "ProcessScript", "NRSID1TwoS19_59_ProcessScript:"},
      {"S19/S19/NRSID/NRSID20/S19_99", "ProcessScript", "NRSIDTwo0S19_99_ProcessScript:"},
      {"S20_4/S20_4_1", "ProcessScript", "STwo0_4S20_4_1_ProcessScript:"},
      {"S21/S21x", "PreScript", "STwo1S21x_PreScript:"},
      {"S21/S21x/FFNBITC", "PostScript", "STwo1xFFNBITC_PostScript:"},
      {"S21/S21x/S21_2/CUFFBITC", "PostScript", "STwo1_TwoCUFFBITC_PostScript:"},
      {"S21/S21_3/FFTCNI", "ProcessScript", "STwo1_3FFTCNI_ProcessScript:"},
      {"S23/S23/ABL", "PostScript", "STwo3ABL_PostScript:"},
      {"S24/S24/FYFAWU/FYFAWU2/S24_116", "ProcessScript", "FYFAWUTwoS24_116_ProcessScript:"},
      {"S25/S25/IFAD/IFAD21/S25_198", "ProcessScript", "IFADTwo1S25_198_ProcessScript:"},
      {"S28/S28/S28Line20", "ProcessScript", "STwo8S28Line20_ProcessScript:"},
      {"S31/S31_7/CRITCCP2/CRITCCP2_2/S31_7_30", "ProcessScript", "CRITCCPTwo_TwoS31_7_30_ProcessScript:"},
      {"S31/S31_12/S31Line715", "ProcessScript", "S31_1TwoS31Line715_ProcessScript:"}});
}

TEST_F(ScheduleMapTest, NodesOfTheirOwnShape) {
  // Schedule 20's fourth page: no property at all, no form record, nine plain fields.
  EXPECT_TRUE(properties("S20_4").empty());
  EXPECT_EQ(properties("S20_4/S20Line223"),
            (PropertyDict{{"ProcessScript", "STwo0_4S20Line223_ProcessScript:"}, {"Length", "0"}, {"LineNumber", "223"},
                          {"LineType", "Integral"}, {"SegmentType", "FieldSegment"}}));
  // Elements read by name, without a script.
  for (const char* path : {"S21/S21_3_1", "S31/S31FS", "S31/S31_4/S31_4_1", "S31/S31_5/S31_5_1"})
    EXPECT_EQ(properties(path).count("ProcessScript"), 0u) << path;
  EXPECT_EQ(properties("S31/S31FS").at("SegmentType"), "FormSegment");
  // A group of two sequenced sets that is not a table row; its sibling is one.
  EXPECT_EQ(properties("S31/S31_9/PPMEEXP2/PPMEEXP2_1"),
            (PropertyDict{{"PreScript", "PPMEEXPTwoPPMEEXP2_1_PreScript:"}}));
  EXPECT_EQ(properties("S31/S31_9/PPMEEXP2/PPMEEXP2_2").at("GroupType"), "LoopTableRow");
  EXPECT_EQ(properties("S31/S31_9/PPMEEXP2/PPMEEXP2_1/S31_9_43").at("Sequenced"), "True");
  // Schedule 18's province rows have no condition; schedule 27's first amounts may be negative.
  EXPECT_EQ(properties("S18/S18_4/PTCGRY/PTCGRY7"), (PropertyDict{{"GroupType", "LoopTableRow"}}));
  EXPECT_EQ(properties("S27/S27/S27_12").at("AllowNegatives"), "True");
  // Line-code scripts replace the line code; the rate of a payment is two digits.
  const PropertyDict country = properties("S29/S29/PNRD/PNRD3/S29_83");
  EXPECT_EQ(country.count("LineNumber"), 0u);
  EXPECT_EQ(country.at("LineNumberScript"), "PNRD3S29_83_LineNumberScript:");
  EXPECT_EQ(properties("S29/S29/PNRD/PNRD3/S29_85").at("LineType"), "DoubleNumeric");
  EXPECT_EQ(properties("S23/S23/S23Line050").at("LineNumber"), "201****CY");
}

}  // namespace
}  // namespace ld
