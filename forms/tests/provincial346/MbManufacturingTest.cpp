// Schedule 381, the qualified property of the Manitoba manufacturing investment tax credit: the
// rows of each copy, the running totals over the copies, the incomplete rows and the flags that
// the diagnostics, printing and the credit account read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::provincialtests {
namespace {

using testing::EngineReturn;

// Fills rows of qualified property on one or more copies of the page and checks how each copy
// judges its rows and carries totals to the next. PropertyReturn adds the copies and records their
// number; row enters up to three cells of one row, and flag or number reads the results. The tests
// go from a single row with parts missing, to three copies with an empty one between, to amounts
// that cancel out, and end with the language notice and the page record.
struct PropertyReturn : EngineReturn {
  explicit PropertyReturn(int copies) {
    addPage("S381", copies);
    values["FYEnd"] = "2013.365";
    given("T2_2", "LastS381Page", TaxValue::initDouble(Decimal::parse(std::to_string(copies))));
    given("T2_1", "PrintT2", TaxValue::initBool(true));
  }
  // Row 1 to 3 of a copy: number, date, amount (blank when null).
  void row(int copy, int r, const char* number, const char* date, const char* amount) {
    // Copies count from 0 but rows from 1, and r is used as an index without a check, so it must
    // be 1, 2 or 3.
    static const char* cells[3][3] = {{"S381_16", "S381_19", "S381_23"},
                                      {"S381_30", "S381_33", "S381_37"},
                                      {"S381_44", "S381_47", "S381_51"}};
    const char* v[3] = {number, date, amount};
    // A null entry is skipped, so that cell is never entered at all, which is not the same as
    // entering a zero.
    for (int i = 0; i < 3; ++i)
      if (v[i]) enter("S381", cells[r - 1][i], v[i], copy);
  }
  bool flag(const char* cell, int copy = 0) {
    auto v = read("S381", cell, copy);
    // A read that gives null counts as false, so an expected false also holds for a cell without a
    // value.
    return v && v->boolValue();
  }
};

TEST(Schedule381, RowsOfOneCopy) {
  struct Case {
    const char *what, *number, *date, *amount;
    bool incomplete;
    const char *before2008, *after2007;
  };
  const Case cases[] = {
      {"complete, 2008", "1", "2008.001", "5000", false, "0", "5000"},
      {"complete, 2007", "1", "2007.365", "5000", false, "5000", "0"},
      {"amount without a date", "1", nullptr, "5000", true, "5000", "0"},
      {"amount without a number", nullptr, "2008.100", "5000", true, "0", "5000"},
      {"number without an amount", "1", nullptr, nullptr, true, "0", "0"},
      {"date without an amount", nullptr, "2008.100", nullptr, true, "0", "0"},
      {"empty row", nullptr, nullptr, nullptr, false, "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.what);
    PropertyReturn r(1);
    // Row 2 is the one filled, so S381_42 below is that row's own flag, while S381invalid speaks
    // for the copy.
    r.row(0, 2, c.number, c.date, c.amount);
    EXPECT_EQ(r.flag("S381_42"), c.incomplete);
    EXPECT_EQ(r.number("S381", "S381invalid"), c.incomplete ? "1" : "0");
    EXPECT_EQ(r.number("S381", "S381LineAa"), c.before2008);
    EXPECT_EQ(r.number("S381", "S381LineAb"), c.after2007);
    EXPECT_EQ(r.number("S381", "S381_65"), c.after2007);
    EXPECT_EQ(r.number("S381", "S381Line108"), c.after2007);
    // These four follow the amount alone: a row with only a number is incomplete but leaves them
    // false.
    EXPECT_EQ(r.flag("S381_29"), c.amount != nullptr);
    EXPECT_EQ(r.flag("ThisT2S381"), c.amount != nullptr);
    EXPECT_EQ(r.flag("S381Expired"), c.amount != nullptr);
    EXPECT_EQ(r.flag("PrintS381"), c.amount != nullptr);
  }
}

TEST(Schedule381, RunningTotalsOverThreeCopies) {
  PropertyReturn r(3);
  r.row(0, 1, "1", "2007.200", "10000");
  r.row(0, 3, "2", "2008.050", "20000");
  r.row(2, 2, "3", nullptr, "3000");  // the second copy holds nothing
  const char* pages[] = {"1", "2", "3"};
  // Copy 0 brings 10,000 + 20,000 = 30,000, the empty copy passes it on, and copy 2 adds 3,000.
  const char* totals[] = {"30000", "30000", "33000"};
  const char* after2007[] = {"20000", "20000", "20000"};
  for (int copy = 0; copy < 3; ++copy) {
    SCOPED_TRACE(copy);
    EXPECT_EQ(r.number("S381", "S381Page", copy), pages[copy]);
    EXPECT_EQ(r.number("S381", "S381LineA", copy), totals[copy]);
    EXPECT_EQ(r.number("S381", "S381_65", copy), after2007[copy]);
    EXPECT_EQ(r.number("S381", "S381Line108", copy), copy == 2 ? "20000" : "0");
    EXPECT_EQ(r.flag("S381_63", copy), copy == 2);
    EXPECT_EQ(r.flag("S381_9", copy), copy == 0);
    EXPECT_EQ(r.read("S381", "S381_10", copy)->stringValue(), copy == 0 ? "381*55*1" : "");
    // A copy without rows after one with property still prints and keeps the form included.
    EXPECT_TRUE(r.flag("ThisT2S381", copy));
    EXPECT_TRUE(r.flag("IncludeT2S381", copy));
    EXPECT_TRUE(r.flag("S381Expired", copy));
  }
  // The 10,000 dated 2007 plus the undated 3,000; the missing date also makes copy 2 invalid.
  EXPECT_EQ(r.number("S381", "S381LineAa", 2), "13000");
  EXPECT_EQ(r.number("S381", "S381invalid", 2), "1");
}

TEST(Schedule381, CancellingAmountsStillCountAsProperty) {
  PropertyReturn r(1);
  r.row(0, 1, "1", "2008.010", "100");
  r.row(0, 2, "2", "2008.010", "-100");
  // The total is 100 - 100 = 0, so inclusion must rest on an amount being present, not on the sum.
  EXPECT_EQ(r.number("S381", "S381LineA"), "0");
  EXPECT_TRUE(r.flag("ThisT2S381"));
}

TEST(Schedule381, FrenchNoticeAndPageRecord) {
  for (const char* language : {"0", "1"}) {
    PropertyReturn r(1);
    r.values["Language"] = language;
    EXPECT_EQ(r.read("S381", "S381_8")->stringValue(),
              std::string(language) == "1" ? "Ce formulaire n'est pas affiché en français." : "");
  }
  const auto& p = testing::builtPage("S381");
  EXPECT_EQ(p.page.PrintSelector, "PrintS381");
  EXPECT_EQ(p.page.FTitle, "A381 CIIF Manitoba");
  // Four stops for each of the three rows; the second of each, such as S381_17, is a cell that row
  // does not fill.
  EXPECT_EQ(p.tabStops(), (std::vector<std::string>{"S381_16", "S381_17", "S381_19", "S381_23", "S381_30", "S381_31",
                                                     "S381_33", "S381_37", "S381_44", "S381_45", "S381_47",
                                                     "S381_51"}));
  EXPECT_EQ(p.fields.size(), 21u);
}

}  // namespace
}  // namespace ld::provincialtests
