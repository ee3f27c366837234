// Schedule 11's rows and the flags that run from copy to copy, worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalresourcestests {
namespace {

// Types rows into schedule 11 of an engine return and reads the calculated cells back as flags or
// decimals. The fixture adds the wanted copies of the page and addresses a row's cells by record
// and offset. One test takes a single record at a time through a table, each case on a fresh
// return; the other types a row on one copy and follows the flags through the later ones.
Decimal d(const char* s) { return Decimal::parse(s); }

struct Schedule11 : testing::EngineReturn {
  // With printT2 "0" the schedule still counts as included, but S11_230 goes off; the last block
  // of the copy test relies on that.
  explicit Schedule11(int copies = 1, const char* printT2 = "1") {
    addPage("S11", copies);
    given("T2_1", "PrintT2", TaxValue::initDouble(d(printT2)));
  }
  // Cell k of record r: 0 code, 1..4 amounts, 5 Yes box, 6 No box, 7 line-550 answer,
  // 8 invalid flag, -1 presence flag.
  static std::string cell(int r, int k) { return "S11_" + std::to_string((r <= 11 ? 7 + 10 * r : 8 + 10 * r) + k); }
  bool flag(const std::string& c, int copy = 0) { return read("S11", c, copy)->boolValue(); }
  Decimal value(const std::string& c, int copy = 0) { return read("S11", c, copy)->doubleValue(); }
};

TEST(Schedule11, RowFlagsAnswerAndValidity) {
  struct Case {
    const char* name;
    int record;
    const char* code;
    // Pairs of the offset k that cell() takes (1 to 4) and the amount typed there.
    std::vector<std::pair<int, const char*>> amounts;
    bool yes;
    bool present, no;
    // The line-550 answer is 1 for Yes, 2 for No and 0 when the row has no code or no positive
    // assets.
    const char* answer;
    bool invalid;
  };
  const Case cases[] = {
      {"empty", 0, nullptr, {}, false, false, false, "0", false},
      {"code without amount", 3, "1", {}, false, true, false, "0", true},
      {"amount without code", 5, nullptr, {{1, "500"}}, false, false, false, "0", true},
      {"assets, No", 11, "2", {{4, "1000"}}, false, true, true, "2", false},
      {"assets, Yes", 12, "2", {{4, "1000"}}, true, true, false, "1", false},
      {"no assets", 21, "3", {{2, "40"}}, false, true, false, "0", false},
      {"assets without code", 7, nullptr, {{4, "1000"}}, false, false, true, "0", true},
      {"negative code", 2, "-1", {{3, "10"}}, false, false, false, "0", false},
      {"negative assets", 4, nullptr, {{4, "-5"}}, false, false, false, "0", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule11 r;
    // A null code leaves the cell untouched.
    if (c.code) r.enter("S11", Schedule11::cell(c.record, 0), c.code);
    for (const auto& [k, amount] : c.amounts) r.enter("S11", Schedule11::cell(c.record, k), amount);
    if (c.yes) r.enter("S11", Schedule11::cell(c.record, 5), TaxValue::initBool(true));
    EXPECT_EQ(r.flag(Schedule11::cell(c.record, -1)), c.present);
    EXPECT_EQ(r.flag(Schedule11::cell(c.record, 6)), c.no);
    EXPECT_EQ(r.value(Schedule11::cell(c.record, 7)), d(c.answer));
    EXPECT_EQ(r.flag(Schedule11::cell(c.record, 8)), c.invalid);
    // The return has one copy and one filled record, so the page's flag must equal that row's
    // flag.
    EXPECT_EQ(r.flag("InvalidS11"), c.invalid);
  }
  // Record 11 ends at 7 + 110 + 8 = 125 and record 12 starts at 8 + 120 - 1 = 127, so cell 126
  // belongs to no record.
  EXPECT_EQ(Schedule11::cell(12, 0), "S11_128");
  EXPECT_EQ(Schedule11::cell(21, 8), "S11_226");
}

TEST(Schedule11, FlagsRunThroughTheCopies) {
  {
    Schedule11 r(3);
    for (int copy = 0; copy < 3; ++copy) {
      // Copies count from 0 but page numbers from 1: copy 2 shows "3".
      EXPECT_EQ(r.value("T2S11PageNo", copy), d(std::to_string(copy + 1).c_str()));
      EXPECT_EQ(r.value("S11_4", copy), r.value("T2S11PageNo", copy));
      EXPECT_FALSE(r.flag("IncludeT2S11", copy));
      EXPECT_FALSE(r.flag("S11_230", copy));
      EXPECT_EQ(r.value("S11_1", copy), d("0"));
    }
  }
  {
    // rows on the first copy only: every copy prints, only the first heads the filing
    Schedule11 r(3);
    r.enter("S11", Schedule11::cell(0, 0), "1");
    r.enter("S11", Schedule11::cell(0, 1), "2500");
    for (int copy = 0; copy < 3; ++copy) {
      EXPECT_TRUE(r.flag("IncludeT2S11", copy));
      EXPECT_TRUE(r.flag("S11_230", copy));
      EXPECT_EQ(r.flag("S11_2", copy), copy == 0);
      EXPECT_FALSE(r.flag("InvalidS11", copy));
    }
    EXPECT_EQ(r.value("S11_1"), d("1"));
  }
  {
    // an incomplete row on the second copy marks it and the later copies; rows only there
    Schedule11 r(3);
    // The last argument is the copy, so 1 means the second one.
    r.enter("S11", Schedule11::cell(4, 0), "2", 1);
    EXPECT_FALSE(r.flag("IncludeT2S11", 0));
    EXPECT_TRUE(r.flag("IncludeT2S11", 1));
    EXPECT_TRUE(r.flag("IncludeT2S11", 2));
    EXPECT_FALSE(r.flag("InvalidS11", 0));
    EXPECT_TRUE(r.flag("InvalidS11", 1));
    EXPECT_TRUE(r.flag("InvalidS11", 2));
    // S11_2 stays off even on the second copy, which holds the only row.
    for (int copy = 0; copy < 3; ++copy) EXPECT_FALSE(r.flag("S11_2", copy));
  }
  {
    // a lone negative code lowers the sum: the schedule stays empty
    Schedule11 r;
    r.enter("S11", Schedule11::cell(0, 0), "-1");
    EXPECT_FALSE(r.flag("IncludeT2S11"));
    // Invalid does not depend on included: the code has no amount beside it.
    EXPECT_TRUE(r.flag("InvalidS11"));
  }
  {
    Schedule11 r(1, "0");
    r.enter("S11", Schedule11::cell(0, 0), "1");
    r.enter("S11", Schedule11::cell(0, 4), "100");
    EXPECT_TRUE(r.flag("IncludeT2S11"));
    EXPECT_FALSE(r.flag("S11_230"));
  }
}

}  // namespace
}  // namespace ld::capitalresourcestests
