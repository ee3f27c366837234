// Alberta royalty tax deduction: the pool and deduction of lines 001 to 021 with the
// successored pools of page 2 (its last copy), the list of lines 031 to 045, the line 026 code,
// the questions and the page function that adds page 2, and page 2's entries by hand.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

using Amounts = std::vector<std::pair<const char*, const char*>>;

struct Royalty : AlbertaReturn {
  explicit Royalty(int poolCopies = 0) {
    addPage("AT176");
    if (poolCopies) addPage("AT176_2", poolCopies);
  }
  void type(const char* page, const Amounts& a, int copy = 0) {
    for (auto [cell, v] : a) enter(page, cell, v, copy);
  }
  void expect(const char* page, const Amounts& want, int copy = 0) {
    for (auto [cell, v] : want) EXPECT_EQ(at(page, cell, copy), v) << page << "." << cell << " copy " << copy;
  }
};

// A blank schedule with line 026's default code 3 has no content: it does not print and its
// questions give no answer code. A code typed other than 3 is content.
TEST(AlbertaRoyalty, BlankScheduleHasNoContent) {
  Royalty r;
  r.flag("AT1_1", "PrintAT1", true);
  r.expect("AT176", {{"AT176_13", "0"}, {"AT176_18", "0"}, {"AT5Line021", "0"}, {"AT176_23", "3"},
                     {"AT176_8", "0"}, {"AT176_11", "0"}});
  EXPECT_FALSE(r.on("AT176", "AT176_5"));
  EXPECT_FALSE(r.on("AT176", "PrintAT176"));
  r.type("AT176", {{"AT176_22", "1"}});
  r.expect("AT176", {{"AT176_23", "1"}, {"AT176_8", "2"}, {"AT176_11", "2"}});
  EXPECT_TRUE(r.on("AT176", "AT176_5"));
  EXPECT_TRUE(r.on("AT176", "PrintAT176"));
  EXPECT_TRUE(r.on("AT176", "AT176_7"));
  EXPECT_EQ(r.read("AT176", "seeCalc194")->stringValue(), "Not Valid For Submission");
  r.values["albertacertified"] = "1";
  r.forceExecution();
  EXPECT_EQ(r.read("AT176", "seeCalc194")->stringValue(), "");
}

// Line 001 10,000 less 2,000 and 1,000 typed: 7,000 on line 009; the list holds 300 and 200
// and 500 comes from last year: 1,000 on lines 045 and 011, a pool of 8,000. Page 2 deducts
// 80 from a successored pool (balance 100, limit 80).
TEST(AlbertaRoyalty, PoolAndDeduction) {
  struct Case {
    const char* line015;
    const char* typed007;
    Amounts want;
  };
  const Case cases[] = {
      {"5000", "1000", {{"AT176_16", "7000"}, {"AT176_18", "8000"}, {"AT176_20", "4920"}, {"AT176_21", "3080"}, {"AT5Line021", "5000"}}},
      {"50", "1000", {{"AT176_20", "0"}, {"AT176_21", "8000"}, {"AT5Line021", "50"}}},
      {"20000", "1000", {{"AT176_20", "8000"}, {"AT176_21", "0"}, {"AT5Line021", "8080"}}},
      {"20000", "9000", {{"AT176_16", "0"}, {"AT176_18", "1000"}, {"AT5Line021", "1080"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.line015) + " " + c.typed007);
    Royalty r(1);
    r.amount("AT196", "AT7Line061", "10000");
    r.amount("AT112_1", "AT12Line024", "2000");
    r.amount("AT1_2", "Line62A", c.line015);
    r.type("AT176", {{"AT176_15", c.typed007}, {"AT176_33", "300"}, {"AT176_57", "200"}, {"AT176_59", "500"}});
    r.type("AT176_2", {{"AT176_2_8", "100"}, {"AT176_2_10", "80"}});
    r.expect("AT176", {{"AT176_58", "500"}, {"AT5Line045", "1000"}, {"AT176_17", "1000"}});
    r.expect("AT176", c.want);
  }
}

TEST(AlbertaRoyalty, OnlyTheLastPoolCopyCounts) {
  Royalty r(2);
  r.amount("AT1_2", "Line62A", "1000");
  r.type("AT176_2", {{"AT176_2_8", "100"}, {"AT176_2_10", "80"}}, 0);
  r.type("AT176_2", {{"AT176_2_46", "40"}, {"AT176_2_48", "30"}}, 1);
  r.expect("AT176_2", {{"AT176Line140", "80"}}, 0);
  r.expect("AT176_2", {{"AT176_2_79", "30"}, {"AT176Line140", "30"}}, 1);
  r.expect("AT176", {{"AT5Line021", "30"}});
}

TEST(AlbertaRoyalty, CodeOfLine026) {
  const std::pair<const char*, const char*> cases[] = {{"0", "3"}, {"4", "3"}, {"-1", "3"}, {"2.5", "2.5"}, {"1", "1"}};
  for (auto [typed, code] : cases) {
    Royalty r;
    r.enter("AT176", "AT176_22", typed);
    EXPECT_EQ(r.at("AT176", "AT176_23"), code) << typed;
  }
}

TEST(AlbertaRoyalty, SuccessoredPoolsQuestionAddsPageTwo) {
  Royalty r;
  EXPECT_FALSE(r.on("AT176", "AT176_12"));
  EXPECT_TRUE(std::find(r.included.begin(), r.included.end(), "AT176_2") == r.included.end());
  r.enter("AT176", "AT176_9", TaxValue::initBool(true));
  EXPECT_TRUE(r.on("AT176", "AT176_12"));
  EXPECT_FALSE(std::find(r.included.begin(), r.included.end(), "AT176_2") == r.included.end());
  EXPECT_FALSE(r.on("AT176", "AT176_10"));
  EXPECT_EQ(r.at("AT176", "AT176_11"), "1");
  EXPECT_EQ(r.at("AT176", "AT176_8"), "2");
}

// Page 2 entries: the balance X is column A when above 0, else column B; D proposes the lesser
// of C and X, never below 0; E is X less D, never below 0.
TEST(AlbertaRoyalty, SuccessoredPoolEntries) {
  struct Case {
    const char* what;
    Amounts typed;  // A, B, C, and D when typed over
    const char* x;
    const char* d;
    const char* e;
  };
  const Case cases[] = {
      {"A above 0", {{"AT176_2_8", "100"}, {"AT176_2_9", "50"}, {"AT176_2_10", "80"}}, "100", "80", "20"},
      {"A zero", {{"AT176_2_9", "50"}, {"AT176_2_10", "80"}}, "50", "50", "0"},
      {"no balance", {{"AT176_2_10", "80"}}, "0", "0", "0"},
      {"no limit", {{"AT176_2_8", "100"}}, "100", "0", "100"},
      {"D typed above X", {{"AT176_2_8", "100"}, {"AT176_2_12", "150"}}, "100", "150", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Royalty r(1);
    r.type("AT176_2", c.typed);
    r.expect("AT176_2", {{"AT176_2_11", c.x}, {"AT176_2_12", c.d}, {"AT176_2_13", c.e}, {"AT176_2_41", c.d},
                         {"AT176_2_42", c.e}, {"AT176Line140", c.d}});
  }
}

}  // namespace
}  // namespace ld::alberta14_190
