// Edits in one copy of a multi-copy form, in a whole return: what reads that copy alone,
// what reads every copy and running totals carried from copy to copy all follow the edit.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/documents/PageCopyPaste.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

// A new CCPC return of 2013 (no province) with the work chart's capitals at hand.
class WorkChartReturn : public ::testing::Test {
protected:
  void SetUp() override {
    Identification id;
    id.companyType = 1;
    id.fyStart = "2013-01-01";
    id.fyEnd = "2013-12-31";
    session.createNew(id);
  }
  double number(const std::string& cell) {
    const std::string text = session.get(parseCellAddress(cell));
    return text.empty() ? 0.0 : std::stod(text);
  }

  ToolEnvironment env;
  ReturnSession session;
  const std::string capital = "AssociateWorkchart.Associate_TaxableCapital";
  const std::string cumulated = "AssociateWorkchart.Associate_CumCapital";
};

TEST_F(WorkChartReturn, CopyTotalFollowsEarlyCopyEdit) {
  // Taxable capital of the associated group (work-chart copies 1 to 3); line 106 of page 2
  // asks whether the group's capital passes 10,000,000.
  struct Step {
    const char* edit;
    double second, third;
    bool over;
  };
  const Step steps[] = {
      {nullptr, 8000000, 9000000, false},
      {"#1=6000000", 10000000, 11000000, true},
      {"#3=0", 10000000, 10000000, false},
      {"#2=4000001", 10000001, 10000001, true},
  };
  for (const char* v : {"#1=4000000", "#2=4000000", "#3=1000000"}) session.set(parseAssignment(capital + v));
  for (const auto& s : steps) {
    SCOPED_TRACE(s.edit ? s.edit : "start");
    if (s.edit) session.set(parseAssignment(capital + s.edit));
    EXPECT_EQ(number(cumulated + "#2"), s.second);
    EXPECT_EQ(number(cumulated + "#3"), s.third);
    EXPECT_EQ(number("T2_2.T2_2_106") != 0, s.over);
  }
}

// Copies of the work chart added after the others and removed in the middle: the running
// total of each copy and line 106 (reading the last copy) follow the copies the form holds.
TEST_F(WorkChartReturn, GroupCapitalFollowsCopiesAddedAndRemoved) {
  for (const char* v : {"#1=4000000", "#2=4000000", "#3=1000000"}) session.set(parseAssignment(capital + v));
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<double> totals;  // running total of each copy
    bool over;                   // line 106: the group's capital passes 10,000,000
  };
  const Step steps[] = {
      {"three copies", [] {}, {4000000, 8000000, 9000000}, false},
      {"a fourth added", [&] { session.set(parseAssignment(capital + "#4=2000000")); },
       {4000000, 8000000, 9000000, 11000000}, true},
      {"the second removed", [&] { session.document().removeFormCopy("AssociateWorkchart", 1); },
       {4000000, 5000000, 7000000}, false},
      {"a fourth added again", [&] { session.set(parseAssignment(capital + "#4=3000001")); },
       {4000000, 5000000, 7000000, 10000001}, true},
  };
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    ASSERT_EQ(session.document().formInstanceCount("AssociateWorkchart"), static_cast<int>(s.totals.size()));
    for (size_t k = 0; k < s.totals.size(); ++k)
      EXPECT_EQ(number(cumulated + "#" + std::to_string(k + 1)), s.totals[k]) << "copy " << k + 1;
    EXPECT_EQ(number("T2_2.T2_2_106") != 0, s.over);
  }
}

// Alberta schedule 13 reads the CCA worksheet's records by a record number it computes; an
// edit of schedule 8 reaches its rows through the worksheet. Class 8 at 20 %: 20,000 + 2,000
// - 500 = 21,500, less the half-year 750 = 20,750, CCA 4,150 (10,000 gave 2,150).
TEST(CopyEditTest, Schedule8EditReachesAlbertaSchedule13) {
  ToolEnvironment env;
  ReturnSession session;
  Identification id;
  id.companyType = 1;
  id.province = 8;
  id.fyStart = "2013-01-01";
  id.fyEnd = "2013-12-31";
  session.createNew(id);
  session.addForm(parseFormRequest("S8"));
  for (const char* v : {"S8.CCAClass1=8", "S8.CCAUCC1=10000", "S8.CCAAddition1=2000", "S8.CCAProceeds1=500"})
    session.set(parseAssignment(v));
  session.addForm(parseFormRequest("CCAW"));
  session.addForm(parseFormRequest("AT13"));
  auto get = [&](const char* cell) { return session.get(parseCellAddress(cell)); };
  EXPECT_EQ(get("AT13.AT13_16"), "10000");
  EXPECT_EQ(get("AT13.AT13_26"), "2150");
  session.set(parseAssignment("S8.CCAUCC1=20000"));
  EXPECT_EQ(get("AT13.AT13_16"), "20000");
  EXPECT_EQ(get("AT13.AT13_26"), "4150");
}

// A pasted page's values pass the pasted cells' rules: what a cell cannot hold is not stored
// (the cell keeps its value) and is named; cents in a dollars field are pasted as copied.
TEST(CopyEditTest, UnfitPastedValuesNamedCellKept) {
  ToolEnvironment env;
  ReturnSession session;
  Identification id;
  id.companyType = 1;
  id.fyStart = "2013-01-01";
  id.fyEnd = "2013-12-31";
  session.createNew(id);
  PageDocument* page = session.document().findForm("T2_1")->findElementInstance("T2_6", 0);
  ASSERT_NE(page, nullptr);
  struct Case {
    const char* cell;
    const char* copied;
    const char* after;   // the cell's value after the paste
    const char* reason;  // empty: pasted
  };
  const Case cases[] = {
      {"Line460", "250.75", "250.75", ""},
      {"Line465", "-5", "40", "is not a value this field can hold"},
  };
  session.set(parseAssignment("T2_6.Line460=100"));
  session.set(parseAssignment("T2_6.Line465=40"));
  PageCopyPasteMgr mgr;
  mgr.copyPage(*page);
  mgr.pcp()->startPageData("T2_6");
  mgr.pcp()->setElementData("Line460", ElementData("250.75", "0"));
  mgr.pcp()->setElementData("Line465", ElementData("-5", "0"));
  ASSERT_TRUE(mgr.pastePage(*page));
  std::vector<std::string> lines;
  for (const auto& c : cases) {
    EXPECT_EQ(session.get(parseCellAddress(std::string("T2_6.") + c.cell)), c.after) << c.cell;
    if (*c.reason)
      lines.push_back(std::string("T2_6.") + c.cell + ": the copied value '" + c.copied + "' " + c.reason +
                      "; the cell keeps its value");
  }
  EXPECT_EQ(mgr.refusedValues(), lines);
  // "abc" in an amount.
  mgr.pcp()->startPageData("T2_6");
  mgr.pcp()->setElementData("Line460", ElementData("abc", "0"));
  ASSERT_TRUE(mgr.pastePage(*page));
  EXPECT_EQ(session.get(parseCellAddress("T2_6.Line460")), "250.75");
  ASSERT_EQ(mgr.refusedValues().size(), 2u);
  EXPECT_EQ(mgr.refusedValues()[0], "T2_6.Line460: the copied value 'abc' is not a number; the cell keeps its value");
}

}  // namespace
}  // namespace ld::returntool
