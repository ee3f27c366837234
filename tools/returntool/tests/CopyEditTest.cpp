// Edits in one copy of a multi-copy form, in a whole return: what reads that copy alone,
// what reads every copy and running totals carried from copy to copy all follow the edit.
#include <gtest/gtest.h>

#include <string>

#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

TEST(CopyEditTest, RunningTotalOverCopiesFollowsAnEditInAnEarlyCopy) {
  ToolEnvironment env;
  ReturnSession session;
  Identification id;
  id.companyType = 1;
  id.fyStart = "2013-01-01";
  id.fyEnd = "2013-12-31";
  session.createNew(id);
  auto number = [&](const std::string& cell) {
    const std::string text = session.get(parseCellAddress(cell));
    return text.empty() ? 0.0 : std::stod(text);
  };
  const std::string capital = "AssociateWorkchart.Associate_TaxableCapital";
  const std::string cumulated = "AssociateWorkchart.Associate_CumCapital";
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

}  // namespace
}  // namespace ld::returntool
