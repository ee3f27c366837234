// Page 1 of the project information: the projects numbered over the copies, the dates as text for
// filing, the five checks, printing and the claim form brought in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

// Checks the page as built. The ASSERTs on the list sizes guard the element reads that follow
// them.
TEST(ProjectPageOne, RecordRadioGroupsAndDiagnostics) {
  const PageCallRecorder& rec = testing::builtPage("T661_2");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.PrintSelector, "PrintSREDPart2");
  EXPECT_EQ(rec.page.Title, "S32 Project Info");
  ASSERT_EQ(rec.pageFunctions.size(), 1u);
  EXPECT_EQ(rec.pageFunctions[0].Name, "T661_2_61");
  ASSERT_EQ(rec.radios.size(), 6u);
  ASSERT_EQ(rec.registeredPages, std::vector<std::string>{"T661_2"});
  // Only the number of diagnostics is checked here; when the five flags come on is tested in
  // DatesAsTextAndChecks.
  EXPECT_EQ(rec.registered[0].size(), 5u);
  EXPECT_EQ(rec.field("S32Line204")->ExtendedDays, 5000);
  EXPECT_EQ(rec.field("S32Line202")->TaxFormat, "DateYearMonthFormatter1");
}

// Once one copy has a title, every later copy counts.
TEST(ProjectPageOne, ProjectsNumberedOverTheCopies) {
  // The vectors run in step, one element a copy, with nullptr for a title left blank. Number and
  // printing are kept apart because a blank copy can be counted and still not print.
  struct Case {
    const char* what;
    std::vector<const char*> titles;
    std::vector<int> numbers;
    std::vector<bool> prints;
  };
  // With titles on copies 1 and 3 the numbers are 1, 2, 3, but copy 2 does not print. With a title
  // on copy 2 only, the blank copy in front has number 0 and the titled one starts at 1.
  const Case cases[] = {
      {"blank title", {nullptr}, {0}, {false}},
      {"titles on copies 1 and 3", {"A", nullptr, "C"}, {1, 2, 3}, {true, false, true}},
      {"title on copy 2 only", {nullptr, "B"}, {0, 1}, {false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EngineReturn r;
    // PrintSRED is given as true, so the differences in printing between the copies come from the
    // titles alone.
    r.given("T661_4", "PrintSRED", TaxValue::initBool(true));
    const int copies = static_cast<int>(c.titles.size());
    r.addPage("T661_2", copies);
    for (int i = 0; i < copies; ++i)
      if (c.titles[i]) r.enterText("T661_2", "S32Line200", c.titles[i], i);
    r.forceExecution();
    for (int i = 0; i < copies; ++i) {
      EXPECT_EQ(r.number("T661_2", "S60Projects", i), std::to_string(c.numbers[i])) << i;
      EXPECT_EQ(r.read("T661_2", "PrintSREDPart2", i)->boolValue(), c.prints[i]) << i;
    }
    // Holds in all cases, the one without a title included: the project page brings in the claim
    // form even while no project is counted.
    EXPECT_TRUE(r.read("T661_2", "T661_2_61")->boolValue());
    EXPECT_NE(std::find(r.included.begin(), r.included.end(), "T661"), r.included.end());
  }
}

TEST(ProjectPageOne, DatesAsTextAndChecks) {
  // The last five members are the expected flags of cells T661_2_62, 63, 68, 69 and 70, in that
  // order.
  struct Case {
    const char* what;
    const char *start, *startText;  // a year-and-day date
    bool collaboration;
    const char* collaborator;
    bool advancement, goal;
    const char* code;
    bool d62, d63, d68, d69, d70;
  };
  // Start dates are year and day of the year, filed as year and month: 2013.074 is March 15, so
  // "201303", and a date of 0 gives an empty text. The flags come in opposite pairs: 62 for
  // collaboration without names and 63 for names without collaboration, 68 for an advancement
  // without a goal and 69 for the reverse. Flag 70 comes on for an empty code and for the two-part
  // "2.02", but not for "1.01.01".
  const Case cases[] = {
      {"March 2013, nothing claimed", "2013.074", "201303", false, nullptr, false, false, "1.01.01", false, false, false,
       false, false},
      {"October 2013, collaboration without names", "2013.280", "201310", true, nullptr, false, false, "1.01.01", true,
       false, false, false, false},
      {"names without collaboration", "0", "", false, "Acme", false, false, "1.01.01", false, true, false, false, false},
      {"advancement without goals, no code", "2013.001", "201301", false, nullptr, true, false, "", false, false, true,
       false, true},
      {"goal without advancement", "2012.336", "201212", false, nullptr, false, true, "2.02", false, false, false, true,
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EngineReturn r;
    r.addPage("T661_2");
    r.enter("T661_2", "S32Line202", c.start);
    r.enter("T661_2", "S32Line218", TaxValue::initBool(c.collaboration));
    // A null name is not entered, so the cell stays untouched; the yes and no answers are entered
    // in each case, false included.
    if (c.collaborator) r.enterText("T661_2", "S32Line2202", c.collaborator);
    r.enter("T661_2", "S32Line230", TaxValue::initBool(c.advancement));
    r.enter("T661_2", "S32Line237", TaxValue::initBool(c.goal));
    r.enterText("T661_2", "S32Line206", c.code);
    r.forceExecution();
    EXPECT_EQ(r.read("T661_2", "T661_2_14")->stringValue(), c.startText);
    EXPECT_EQ(r.read("T661_2", "T661_2_21")->boolValue(), !c.collaboration);
    EXPECT_EQ(r.read("T661_2", "S32Line232")->boolValue(), !c.advancement);
    EXPECT_EQ(r.read("T661_2", "T661_2_62")->boolValue(), c.d62);
    EXPECT_EQ(r.read("T661_2", "T661_2_63")->boolValue(), c.d63);
    EXPECT_EQ(r.read("T661_2", "T661_2_68")->boolValue(), c.d68);
    EXPECT_EQ(r.read("T661_2", "T661_2_69")->boolValue(), c.d69);
    EXPECT_EQ(r.read("T661_2", "T661_2_70")->boolValue(), c.d70);
  }
}

// Language "1" selects the French header words.
TEST(ProjectPageOne, HeaderWordsBox228AndNarratives) {
  testing::EngineReturn r;
  r.values["Language"] = "1";
  r.addPage("T661_2");
  r.addPage("T661_240", 3);
  r.enterText("T661_2", "S32Line229", "other");
  r.forceExecution();
  EXPECT_EQ(r.read("T661_2", "T661_2_2")->stringValue(), "Projet");
  EXPECT_EQ(r.read("T661_2", "T661_2_5")->stringValue(), "de");
  EXPECT_TRUE(r.read("T661_2", "S32Line228")->boolValue());
  EXPECT_EQ(r.read("T661_2", "TotalT661_240")->stringValue(), "3");
  // The counts are text: three copies of page 240 give "3", while a narrative page that is not in
  // the return gives an empty text and not "0".
  EXPECT_EQ(r.read("T661_2", "TotalT661_242")->stringValue(), "");
}

}  // namespace
}  // namespace ld::sredtests
