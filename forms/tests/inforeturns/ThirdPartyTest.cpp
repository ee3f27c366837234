// Form T1263 through the engine's script host: counts and totals carried over the copies, the
// unnamed copy's flags, the filing texts of lines 721 and 736 to 740, the heading and the
// page that brings in form T661.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::thirdpartytests {
namespace {

using testing::EngineReturn;

// Three copies, the second unnamed, amounts 1,000, 2,000 and 3,000.
TEST(ThirdPartyPayments, CopiesCountAndTotal) {
  EngineReturn r;
  r.addPage("T1263", 3);
  r.given("T661_4", "PrintSRED", TaxValue::initBool(true));
  r.enterText("T1263", "T1263_7", "Lab One", 0);
  r.enterText("T1263", "T1263_7", "Lab Three", 2);
  const char* amounts[] = {"1000", "2000", "3000"};
  for (int i = 0; i < 3; ++i) r.enter("T1263", "S32Line704", amounts[i], i);
  const char* count[] = {"1", "1", "2"};
  const char* total[] = {"1000", "3000", "6000"};
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.number("T1263", "ThirdParty", i), count[i]);
    EXPECT_EQ(r.read("T1263", "T1263_6", i)->stringValue(), count[i]);
    EXPECT_EQ(r.number("T1263", "ThirdPPayments", i), total[i]);
    EXPECT_TRUE(r.read("T1263", "IncludeT1263", i)->boolValue());
    EXPECT_EQ(r.read("T1263", "IncludeThisT1263", i)->boolValue(), i != 1);
    EXPECT_EQ(r.read("T1263", "T1263_70", i)->boolValue(), i == 1);
    EXPECT_EQ(r.read("T1263", "T1263_67", i)->boolValue(), i != 1);
    EXPECT_EQ(r.read("T1263", "S32Line701", i)->stringValue(), i == 0 ? "Lab One" : i == 2 ? "Lab Three" : "");
    EXPECT_EQ(r.read("T1263", "T1263_21", i)->stringValue().size(), i == 1 ? 0u : 104u);
    // "Page n of 2": the heading's total is the number of named third parties.
    EXPECT_EQ(r.number("T1263", "T1263_3", i), "2");
    EXPECT_EQ(r.read("T1263", "T1263_1", i)->stringValue(), "Page");
  }
}

TEST(ThirdPartyPayments, FirstCopyUnnamed) {
  EngineReturn r;
  r.addPage("T1263");
  r.enter("T1263", "S32Line704", "500");
  EXPECT_FALSE(r.read("T1263", "IncludeT1263")->boolValue());
  EXPECT_EQ(r.number("T1263", "ThirdParty"), "0");
  EXPECT_EQ(r.number("T1263", "ThirdPPayments"), "500");
  EXPECT_FALSE(r.read("T1263", "T1263_67")->boolValue());
  EXPECT_EQ(r.read("T1263", "S32Line721")->stringValue(), "");
}

// Line 721 answers 1 or 2 from the yes box once a third party is named; the no box shows the
// opposite; each narrative line joins its three texts with two blanks.
TEST(ThirdPartyPayments, AnswersAndNarratives) {
  struct Case {
    bool yes;
    const char *l1, *l2, *l3;
    const char *answer, *joined;
  };
  const Case cases[] = {
      {true, "", "", "", "1", ""},
      {false, "", "Middle", "", "2", " Middle "},
      {false, "A", "B", "C", "2", "A B C"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.joined);
    EngineReturn r;
    r.addPage("T1263");
    r.enterText("T1263", "T1263_7", "Lab");
    r.enter("T1263", "T1263_45", TaxValue::initBool(c.yes));
    const char* lines[] = {c.l1, c.l2, c.l3};
    const char* blocks[][2] = {{"S32Line736", "T1263_55"}, {"S32Line738", "T1263_60"}, {"S32Line740", "T1263_65"}};
    for (auto& b : blocks)
      for (int k = 0; k < 3; ++k)
        if (*lines[k]) r.enterText("T1263", std::string(b[0]) + std::to_string(k + 1), lines[k]);
    EXPECT_EQ(r.read("T1263", "S32Line721")->stringValue(), c.answer);
    EXPECT_EQ(r.read("T1263", "T1263_46")->boolValue(), !c.yes);
    for (auto& b : blocks) EXPECT_EQ(r.read("T1263", b[1])->stringValue(), c.joined) << b[1];
  }
}

// Each line-706 text raises the flag of its own record; the heading reads "de" in French; the
// page function brings in form T661 (page id 96) and holds yes.
TEST(ThirdPartyPayments, FlagsHeadingAndInclusion) {
  EngineReturn r;
  r.addPage("T1263");
  r.values["Language"] = "1";
  r.enterText("T1263", "S32Line7065", "Project 4");
  const char* flags[][2] = {{"T1263_25", "0"}, {"T1263_27", "0"}, {"T1263_30", "0"},
                            {"T1263_32", "1"}, {"T1263_34", "0"}, {"T1263_36", "0"}};
  for (auto& f : flags) EXPECT_EQ(r.number("T1263", f[0]), f[1]) << f[0];
  EXPECT_EQ(r.read("T1263", "T1263_4")->stringValue(), "de");
  EXPECT_EQ(r.number("T1263", "T1263_39"), "1");
  EXPECT_TRUE(r.read("T1263", "T1263_71")->boolValue());
  ASSERT_EQ(r.included.size(), 1u);
  EXPECT_EQ(r.included[0], "T661");
}

}  // namespace
}  // namespace ld::thirdpartytests
