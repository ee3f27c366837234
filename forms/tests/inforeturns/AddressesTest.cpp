// The schedule 6 annex through the engine's script host: each block's in-use flag, address
// check and fixed-width parts, the record numbers carried from copy to copy, and the
// page-wide flag that carries a failed check on to later copies.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::addresstests {
namespace {

using testing::EngineReturn;

struct BlockCase {
  const char* what;
  const char *description, *proceeds;
  const char *line1, *line2, *city, *province, *postal, *country;
  bool inUse, wrong;
};

// Block 1; the description and proceeds stand in for the work chart's record.
const BlockCase kBlocks[] = {
    {"empty record, nothing typed", "", nullptr, "", "", "", "", "", "", false, false},
    {"a disposition, no address", "12 Elm St", "300000", "", "", "", "", "", "", true, true},
    {"an address without a disposition", "", nullptr, "1 Main St", "", "", "", "", "", true, true},
    {"complete but line 2", "12 Elm St", "300000", "12 Elm Street", "", "Calgary", "8", "T2P1J9", "1", true, false},
    {"no postal code", "12 Elm St", "0", "12 Elm Street", "", "Calgary", "8", "", "1", true, true},
    {"line 2 alone, no disposition", "", nullptr, "", "Unit 4", "", "", "", "", false, true},
    {"line 1 of blanks counts as typed", "12 Elm St", nullptr, "   ", "", "Calgary", "8", "T2P1J9", "1", true, false},
};

TEST(RealEstateAddresses, BlockChecks) {
  for (const BlockCase& c : kBlocks) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("SCH6A");
    if (*c.description) r.enterText("SCH6A", "SCH6A_5", c.description);
    if (c.proceeds) r.enter("SCH6A", "SCH6A_21", c.proceeds);
    const char* cells[][2] = {{"S6A1Line1", c.line1}, {"S6A1Line2", c.line2},     {"S6A1City", c.city},
                              {"S6A1Province", c.province}, {"S6A1PCode", c.postal}, {"S6A1Country", c.country}};
    for (auto& e : cells)
      if (*e[1]) r.enterText("SCH6A", e[0], e[1]);
    EXPECT_EQ(r.read("SCH6A", "SCH6A_3")->boolValue(), c.inUse);
    EXPECT_EQ(r.read("SCH6A", "SCH6A_173")->boolValue(), c.wrong);
    EXPECT_EQ(r.read("SCH6A", "BadS6Addresses")->boolValue(), c.wrong);
    EXPECT_EQ(r.read("SCH6A", "SCH6A_7")->stringValue(), *c.line1 ? "PP" : "");
    EXPECT_EQ(r.read("SCH6A", "SCH6A_26")->stringValue().size(), c.inUse ? 104u : 0u);
  }
}

// Parts are cut or filled to their widths; the postal code passes as typed.
TEST(RealEstateAddresses, FixedWidthParts) {
  EngineReturn r;
  r.addPage("SCH6A");
  const std::string longLine = "123456789012345678901234567890ABCDE";
  r.enterText("SCH6A", "S6A1Line1", longLine);
  r.enterText("SCH6A", "S6A1City", "Calgary");
  r.enterText("SCH6A", "S6A1PCode", "t2p 1j9");
  EXPECT_EQ(r.read("SCH6A", "SCH6A_9")->stringValue(), longLine.substr(0, 30));
  EXPECT_EQ(r.read("SCH6A", "SCH6A_11")->stringValue(), std::string(30, ' '));
  EXPECT_EQ(r.read("SCH6A", "SCH6A_13")->stringValue(), "Calgary" + std::string(23, ' '));
  EXPECT_EQ(r.read("SCH6A", "SCH6A_16")->stringValue(), "t2p 1j9");
  const std::string full = r.read("SCH6A", "SCH6A_26")->stringValue();
  ASSERT_EQ(full.size(), 104u);
  EXPECT_EQ(full.substr(0, 30), longLine.substr(0, 30));
  EXPECT_EQ(full.substr(94), "t2p 1j9   ");
}

// Records 1 to 7 on the first copy, 8 to 14 on the second; an overridden number moves the
// later blocks and copies; a failed check on the first copy stays on the last.
TEST(RealEstateAddresses, RecordsAndFlagOverCopies) {
  EngineReturn r;
  r.addPage("SCH6A", 3);
  r.enterText("SCH6A", "S6A2Line1", "1 Nowhere", 0);
  const char* first[] = {"1", "8", "15"};
  const char* last[] = {"7", "14", "21"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.number("SCH6A", "SCH6A_4", i), first[i]);
    EXPECT_EQ(r.number("SCH6A", "n6Addresses", i), last[i]);
    EXPECT_TRUE(r.read("SCH6A", "BadS6Addresses", i)->boolValue());
    EXPECT_EQ(r.read("SCH6A", "SCH6A_174", i)->boolValue(), i == 0);
  }
  r.enter("SCH6A", "SCH6A_28", "10", 0);
  EXPECT_EQ(r.number("SCH6A", "SCH6A_124", 0), "14");
  EXPECT_EQ(r.number("SCH6A", "n6Addresses", 0), "15");
  EXPECT_EQ(r.number("SCH6A", "SCH6A_4", 1), "16");
}

}  // namespace
}  // namespace ld::addresstests
