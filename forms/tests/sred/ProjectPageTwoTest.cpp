// Page 2 of the project information: the calculated boxes of section D and line 281, the two
// checks on section D and line 260, the opposites of the yes answers, the copies for filing.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

// Checks the page as built: one shared radio group, two diagnostics and the cells with special
// formats.
TEST(ProjectPageTwo, RecordRadioGroupAndDiagnostics) {
  const PageCallRecorder& rec = testing::builtPage("T661_3");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.PrintSelector, "T661_3_63");
  EXPECT_EQ(rec.page.Title, "S32 Project Info 2");
  EXPECT_EQ(rec.page.FTitle, "A32 Projet 2");
  ASSERT_EQ(rec.radios.size(), 6u);
  // All six buttons carry the page's name as their group, unlike a page that keeps a separate
  // group for each question.
  for (auto& b : rec.radios) EXPECT_EQ(b.GroupName, "T661_3") << b.Name;
  ASSERT_EQ(rec.registeredPages, std::vector<std::string>{"T661_3"});
  ASSERT_EQ(rec.registered[0].size(), 2u);
  EXPECT_EQ(rec.registered[0][0].Identifier, "T661_3_64");
  EXPECT_EQ(rec.registered[0][1].Identifier, "T661_3_65");
  for (const char* n : {"S60_Line250", "S60_Line252"}) {
    ASSERT_NE(rec.field(n), nullptr) << n;
    EXPECT_TRUE(rec.field(n)->MultiLine) << n;
    EXPECT_EQ(rec.field(n)->TaxFont, "Font21") << n;
  }
  EXPECT_EQ(rec.field("T661_3_34")->TaxFormat, "FederalBusinessNumberFormatter1");
}

TEST(ProjectPageTwo, SectionDKeyEmployeesAndTheirChecks) {
  // The texts are pairs of cell and typed value. The flags are the four calculated boxes, then the
  // two checks, which are true when something is missing.
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> texts;
    bool b253, b255, b257, b281, noResponsibility, noEmployee;
  };
  const Case cases[] = {
      {"nothing typed", {}, false, false, false, false, true, true},
      {"line 258 only", {{"S32Line258", "x"}}, false, false, true, false, false, true},
      {"line 259 only", {{"S32Line259", "x"}}, false, false, true, false, false, true},
      {"line 254 and a second key name", {{"S32Line254", "x"}, {"S32Line2602", "Ann Lee"}}, true, false, false, false,
       false, false},
      {"line 261 only is no name", {{"S32Line256", "x"}, {"S32Line2611", "Engineer"}}, false, true, false, false, false,
       true},
      {"a name of spaces counts", {{"S32Line2601", " "}}, false, false, false, false, true, false},
      {"line 282", {{"S32Line282", "other"}}, false, false, false, true, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EngineReturn r;
    // The texts go into the second copy, index 1, so that the first can show that nothing spills
    // over.
    r.addPage("T661_3", 2);
    for (auto& [cell, t] : c.texts) r.enterText("T661_3", cell, t, 1);
    r.forceExecution();
    // Reads a flag from the second copy unless told otherwise; the last check of the loop passes 0
    // to look at the untouched one.
    auto on = [&](const char* cell, int copy = 1) { return r.read("T661_3", cell, copy)->boolValue(); };
    EXPECT_EQ(on("S32Line253"), c.b253);
    EXPECT_EQ(on("S32Line255"), c.b255);
    EXPECT_EQ(on("S32Line257"), c.b257);
    EXPECT_EQ(on("S32Line281"), c.b281);
    EXPECT_EQ(on("T661_3_64"), c.noResponsibility);
    EXPECT_EQ(on("T661_3_65"), c.noEmployee);
    // the other copy keeps its own answers
    EXPECT_TRUE(on("T661_3_64", 0) && on("T661_3_65", 0));
  }
}

// One run covers several independent results. Only copy 0 is typed into; copy 1 is there to show
// that printing is decided copy by copy.
TEST(ProjectPageTwo, OppositesCopiesAndPrinting) {
  testing::EngineReturn r;
  r.addPage("T661_3", 2);
  // The first project page is not built. Its print flag is set directly as bare cells, off for
  // copy 0 and on for copy 1, and its name is added to the list of forms by hand.
  r.addCell("T661_2", "PrintSREDPart2", 0, false).value = TaxValue::initBool(false);
  r.addCell("T661_2", "PrintSREDPart2", 1, false).value = TaxValue::initBool(true);
  r.forms.insert("T661_2");
  r.enter("T661_3", "S32Line266", TaxValue::initBool(true), 0);
  r.enterText("T661_3", "T661_3_34", "123456789RC0001", 0);
  r.forceExecution();
  EXPECT_TRUE(r.read("T661_3", "T661_3_27", 0)->boolValue());
  EXPECT_FALSE(r.read("T661_3", "T661_3_29", 0)->boolValue());
  EXPECT_TRUE(r.read("T661_3", "T661_3_31", 0)->boolValue());
  // The business number typed in T661_3_34 must reach its copy for filing unchanged.
  EXPECT_EQ(r.read("T661_3", "T661_3_35", 0)->stringValue(), "123456789RC0001");
  EXPECT_EQ(r.number("T661_3", "T661_3_25", 0), "1");
  EXPECT_EQ(r.number("T661_3", "T661_3_42", 1), "1");
  // The page prints with the project page of the same copy number: off for copy 0, although that
  // one has entries, and on for copy 1, which has none.
  EXPECT_FALSE(r.read("T661_3", "T661_3_63", 0)->boolValue());
  EXPECT_TRUE(r.read("T661_3", "T661_3_63", 1)->boolValue());
}

}  // namespace
}  // namespace ld::sredtests
