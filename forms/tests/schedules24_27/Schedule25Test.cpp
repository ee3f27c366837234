// Schedule 25: the row checks, the filing texts of long names and the counts carried over copies.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"
#include "forms/tests/schedules24_27/Built.h"

namespace ld::schedules24_27 {
namespace {

using testing::EngineReturn;
using testing::Kind;

// Checks the built Schedule 25 record, then runs its scripts on a test return. The script tests
// share one fixture that adds T2_1 and one or more copies of S25, types a row's name, equity and
// code, and reads back row flags, filing texts and page counts. Counts and the inclusion flag run
// from the first copy to the last, so what a later copy shows depends on the copies before it.
// Rows typed in a test stay on its return until they are typed over.
TEST(Schedule25Layout, RowsAndCells) {
  const auto& rec = built("S25");
  EXPECT_EQ(rec.count(Kind::Field), 67u);
  EXPECT_EQ(rec.count(Kind::Null), 132u);
  EXPECT_EQ(rec.grouped, 105);  // 21 records of five fields
  const auto* last = rec.field("S25Control21");
  // The lookup gives a pointer, so ASSERT ends the test on null before the next lines dereference
  // it; a failed EXPECT would run on.
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->Y, 975);
  EXPECT_EQ(last->X, 693);
  EXPECT_EQ(rec.field("S25Equity1")->TaxFormat, "PercentFormatter1");
  EXPECT_EQ(rec.field("S25_6")->Kerning, 8);
  EXPECT_TRUE(rec.diags.empty());
}

// PrintT2 is entered as true because S25_205 turns false without it, even with equity entered.
// Copies are numbered from 0, so Foreign(3) has copies 0 to 2.
struct Foreign : EngineReturn {
  explicit Foreign(int copies = 1) {
    addPage("T2_1");
    addPage("S25", copies);
    enter("T2_1", "PrintT2", TaxValue::initBool(true));
  }
  // A null equity or code is not entered at all, so on a reused row the earlier entry would stay.
  // The name is typed even when it is empty.
  void row(int k, const std::string& name, const char* equity, const char* code, int copy = 0) {
    const std::string n = std::to_string(k);
    enterText("S25", "S25Name" + n, name, copy);
    if (equity) enter("S25", "S25Equity" + n, equity, copy);
    if (code) enter("S25", "S25Control" + n, code, copy);
  }
  bool flag(const std::string& cell, int copy = 0) { return read("S25", cell, copy)->boolValue(); }
  std::string text(const std::string& cell, int copy = 0) { return read("S25", cell, copy)->stringValue(); }
};

TEST(Schedule25Scripts, RowChecks) {
  struct Case {
    const char* what;
    std::string name;
    const char *equity, *code;
    bool used, badCode, incomplete;
  };
  // The used flag follows the name alone, and spaces count. A named row is incomplete when equity
  // or code is missing, an equity of 0 counting as missing; an unnamed row is incomplete as soon
  // as either is entered. A missing code is bad only on a named row, and code 3 is bad yet
  // complete.
  const Case cases[] = {
      {"complete, code 1", "Alpha SA", "0.25", "1", true, false, false},
      {"complete, code 2", "Beta GmbH", "1", "2", true, false, false},
      {"code 3", "Gamma BV", "0.5", "3", true, true, false},
      {"no code", "Delta Ltd", "0.5", nullptr, true, true, true},
      {"no equity", "Epsilon AG", "0", "1", true, false, true},
      {"equity without a name", "", "0.3", nullptr, false, false, true},
      {"code without a name", "", nullptr, "2", false, false, true},
      {"spaces are a name", "   ", "0.1", "1", true, false, false},
      {"empty row", "", nullptr, nullptr, false, false, false},
  };
  Foreign f;
  int k = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ++k;
    f.row(k, c.name, c.equity, c.code);
    // Each row takes nine cells from S25_12 on, so row 4 starts at 12 + 27 = 39 and its flags are
    // S25_39, S25_46 and S25_47.
    const int b = 12 + 9 * (k - 1);
    EXPECT_EQ(f.flag("S25_" + std::to_string(b)), c.used);
    EXPECT_EQ(f.flag("S25_" + std::to_string(b + 7)), c.badCode);
    EXPECT_EQ(f.flag("S25_" + std::to_string(b + 8)), c.incomplete);
  }
  // Two bad codes, four incomplete rows; an equity entered.
  EXPECT_EQ(f.number("S25", "BadS25Line300"), "2");
  EXPECT_EQ(f.number("S25", "BadS25"), "4");
  EXPECT_TRUE(f.flag("IncludeT2S25"));
  // Row 1 again, read as numbers: S25_18 is its equity and S25_20 its incomplete flag, where false
  // reads as 0.
  EXPECT_EQ(f.number("S25", "S25_18"), "0.25");
  EXPECT_EQ(f.number("S25", "S25_20"), "0");
}

TEST(Schedule25Scripts, NameContinuationAndRoundedEquity) {
  // The letter changes every ten characters, so the cuts at 60 and 120 fall where f turns to g and
  // l to m, and a cut one place off gives a different text.
  auto name = [](size_t n) {
    std::string s;
    for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i / 10) % 26);
    return s;
  };
  struct Case {
    size_t length;
    std::string want;
  };
  const std::string n200 = name(200);
  // S25_15 holds what follows the first 60 characters: up to 60 more, then an asterisk and up to
  // 55. A name of 121 gives 60 + 1 + 1 = 62 characters, and what lies past 175 is dropped, while
  // S25_14 keeps the full name.
  const Case cases[] = {
      {60, ""},
      {61, n200.substr(60, 1)},
      {120, n200.substr(60, 60)},
      {121, n200.substr(60, 60) + "*" + n200.substr(120, 1)},
      {175, n200.substr(60, 60) + "*" + n200.substr(120, 55)},
      {200, n200.substr(60, 60) + "*" + n200.substr(120, 55)},
  };
  Foreign f;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    f.row(1, n200.substr(0, c.length), "0.5", "1");
    EXPECT_EQ(f.text("S25_15"), c.want);
    EXPECT_EQ(f.text("S25_14"), n200.substr(0, c.length));
  }
  // The filing cell rounds to five decimals; the entry keeps its sixth.
  f.enter("S25", "S25Equity1", "0.123456");
  EXPECT_EQ(f.number("S25", "S25_18"), "0.12346");
  EXPECT_EQ(f.number("S25", "S25Equity1"), "0.123456");
}

TEST(Schedule25Scripts, CountsCarryOverCopies) {
  Foreign f(3);
  // Codes 4 and 0 make two bad codes on copy 0, code 7 makes a third on copy 1, and copy 2, with
  // no rows typed, still shows 3.
  f.row(1, "Alpha", "0.2", "4", 0);
  f.row(2, "Beta", "0.2", "0", 0);
  f.row(5, "Gamma", "0.2", "7", 1);
  EXPECT_EQ(f.number("S25", "BadS25Line300", 0), "2");
  EXPECT_EQ(f.number("S25", "BadS25Line300", 1), "3");
  EXPECT_EQ(f.number("S25", "BadS25Line300", 2), "3");
  EXPECT_EQ(f.number("S25", "BadS25", 2), "1");  // only the row with code 0 lacks a code
  // Copy 2 has no entry of its own and is included through the equity carried from the copies
  // before it.
  for (int copy = 0; copy < 3; ++copy) {
    EXPECT_TRUE(f.flag("IncludeT2S25", copy)) << copy;
    EXPECT_TRUE(f.flag("S25_205", copy)) << copy;
  }
  f.enter("T2_1", "PrintT2", TaxValue::initBool(false));
  for (int copy = 0; copy < 3; ++copy) EXPECT_FALSE(f.flag("S25_205", copy)) << copy;

  // Equity on the last copy only: the earlier copies are not included.
  Foreign g(3);
  g.row(1, "", nullptr, nullptr, 0);
  g.enter("S25", "S25Equity21", "0.5", 2);
  EXPECT_FALSE(g.flag("IncludeT2S25", 0));
  EXPECT_FALSE(g.flag("IncludeT2S25", 1));
  EXPECT_TRUE(g.flag("IncludeT2S25", 2));
  // Names and codes alone do not include the schedule.
  Foreign h;
  h.row(1, "Alpha", nullptr, "1");
  EXPECT_FALSE(h.flag("IncludeT2S25"));
  EXPECT_FALSE(h.flag("S25_205"));
}

TEST(Schedule25Scripts, HeaderAndFooter) {
  Foreign f;
  f.texts = {{"CompanyName", "Maple Ltd."}, {"BN", "123456782RC0001"}, {"FormsVersion", "1.0"},
             {"FormsBuild", "7"}, {"FederalApprovalNo", "T2-13-01"}};
  f.values["FYEnd"] = "20131231";
  // The texts and values are set on the return directly, not entered in a cell, so the scripts are
  // run again before the header and footer cells are read.
  f.forceExecution();
  EXPECT_EQ(f.text("S25_3"), "Maple Ltd.");
  EXPECT_EQ(f.text("S25_4"), "123456782RC0001");
  EXPECT_EQ(f.number("S25", "S25_6"), "20131231");
  EXPECT_EQ(f.text("S25_204"), "Version: 1.0 - 7 T2-13-01");
  EXPECT_EQ(f.number("S25", "S25_1"), "1");
  EXPECT_EQ(f.text("S25_2"), "025*55*1");
}

}  // namespace
}  // namespace ld::schedules24_27
