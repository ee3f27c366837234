// Alberta research and development tax credit pages: the expenditure limit (allocated to an
// associated corporation or prorated from 4,000,000), the 10 % credit and its reductions, the
// allocation among associated corporations, and the project list's shares of federal line 502.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

using Amounts = std::vector<std::pair<const char*, const char*>>;

// Fixture for the credit tests. Page AT190_3 is built along with AT190_2 because an allocation
// made on AT190_3 (AT190Line240) becomes the limit in AT190_2_4.
struct Credit : AlbertaReturn {
  Credit() {
    addPage("AT190_2");
    addPage("AT190_3");
  }
  // fyEnd is the year and the day of that year, so 2013.182 is day 182 of 2013. The three values
  // are stored separately and nothing here checks that they agree, so pass a matching set such as
  // 2012.366, 366 and 1.
  void year(const char* fyEnd, const char* days, const char* leap) {
    values["FYEnd"] = fyEnd;
    values["DaysinFY"] = days;
    values["bFYisLeap"] = leap;
  }
  // Cells are compared as text, so an expected amount must be written exactly as the cell shows
  // it, and "0" does not match a blank. A mismatch is reported with its cell and the remaining
  // cells are still checked.
  void expect(const char* page, const Amounts& want) {
    for (auto [cell, v] : want) EXPECT_EQ(at(page, cell), v) << page << "." << cell;
  }
};

TEST(AlbertaResearchCredit, ExpenditureLimitNotAssociated) {
  struct Case {
    const char* what;
    const char* fyEnd;
    const char* days;
    const char* leap;
    const char* limit;
  };
  // 4,000,000 x 182 / 365 = 1,994,520.55; a year from 1 July 2008 has 181 days in 2009:
  // 4,000,000 x 181 / 365 = 1,983,561.64.
  const Case cases[] = {
      {"2013", "2013.365", "365", "0", "4000000"},
      {"leap year", "2012.366", "366", "1", "4000000"},
      {"short year", "2013.182", "182", "0", "1994521"},
      {"year straddling 2009", "2009.181", "365", "0", "1983562"},
      {"year before 2009", "2008.366", "366", "1", "0"},
  };
  // Without an association the allocated limit AT190_2_4 stays 0 and the prorated one in AT190_2_6
  // carries to AT190_2_8. The straddling year has 365 days, yet its 181 days in 2009 alone earn a
  // limit.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Credit r;
    r.year(c.fyEnd, c.days, c.leap);
    EXPECT_FALSE(r.on("AT190_2", "AT190_2_1"));
    EXPECT_TRUE(r.on("AT190_2", "AT190_2_2"));
    r.expect("AT190_2", {{"AT190_2_4", "0"}, {"AT190_2_6", c.limit}, {"AT190_2_8", c.limit}});
  }
}

TEST(AlbertaResearchCredit, CreditAndReductions) {
  // An empty typed112 leaves AT190_2_10 untouched, which differs from typing 0. An empty recapture
  // means that no AT192 copy exists.
  struct Case {
    const char* what;
    bool associated;
    const char* expenditures;
    const char* typed112;
    std::vector<const char*> recapture;  // line 428 of each AT192 copy
    Amounts want;
  };
  const Case cases[] = {
      {"limit applies", false, "5000000", "", {}, {{"AT190Line110", "400000"}, {"AT190Line120", "400000"}}},
      {"expenditures below the limit", false, "300000", "", {}, {{"AT190Line110", "30000"}, {"AT190Line120", "30000"}}},
      {"associated, allocation of 1,000,000", true, "5000000", "", {},
       {{"AT190_2_4", "1000000"}, {"AT190_2_6", "0"}, {"AT190Line110", "100000"}}},
      {"reduction above the credit", false, "300000", "40000", {}, {{"AT190Line114", "-10000"}, {"AT190Line120", "0"}}},
      {"two AT192 copies", false, "300000", "", {"5000", "7000"}, {{"AT190Line116", "12000"}, {"AT190Line120", "18000"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Credit r;
    r.year("2013.365", "365", "0");
    r.amount("AT190", "AT190_18", c.expenditures);
    if (c.associated) {
      r.amount("S49", "IncludeT2S49", "1");
      r.enter("AT190_3", "AT190Line240", "1000000");
    }
    if (*c.typed112) r.enter("AT190_2", "AT190_2_10", c.typed112);
    for (size_t i = 0; i < c.recapture.size(); ++i) {
      r.addCell("AT192", "A192Line428", static_cast<int>(i), false).value = num(c.recapture[i]);
      r.forms.insert("AT192");
    }
    r.forceExecution();
    EXPECT_EQ(r.on("AT190_2", "AT190_2_1"), c.associated);
    r.expect("AT190_2", c.want);
  }
}

TEST(AlbertaResearchCredit, ContactFromTheAlbertaReturnAndPrinting) {
  Credit r;
  r.given("AT1_1", "Line025A", TaxValue::initString("Pat Lee"));
  r.given("AT1_1", "APhone", TaxValue::initString("4035551234"));
  r.flag("AT190", "PrintAT190", true);
  EXPECT_EQ(r.read("AT190_2", "AT190_2_12")->stringValue(), "Pat Lee");
  EXPECT_EQ(r.read("AT190_2", "AT190_2_14")->stringValue(), "4035551234");
  // The print cell of page 2 follows PrintAT190 by itself, while page 3 stays off under the same
  // flag.
  EXPECT_EQ(r.at("AT190_2", "AT190_2_16"), "1");
  // Page 3 prints only with an allocation.
  EXPECT_FALSE(r.on("AT190_3", "AT190_3_92"));
}

// A group limit for a period, shared among the associated corporations of the Alberta return;
// the rows whose account number is this corporation's own make up its allocation.
TEST(AlbertaResearchCredit, AllocationAmongAssociatedCorporations) {
  struct Case {
    const char* what;
    const char* from;
    const char* to;
    std::vector<const char*> shares;
    Amounts want;
  };
  // 182 days: 4,000,000 x 182 / 365 = 1,994,520.547..., shares 0.6 and 0.4 give 1,196,712 and
  // 797,808.
  const Case cases[] = {
      {"a year", "2013.001", "2013.365", {"0.25"}, {{"AT190_3_8", "365"}, {"AT190_3_10", "4000000"}, {"AT190_3_15", "1000000"}}},
      {"one day", "2013.100", "2013.100", {}, {{"AT190_3_8", "1"}}},
      {"last day first", "2013.100", "2013.050", {}, {{"AT190_3_8", "0"}, {"AT190_3_10", "0"}}},
      {"no last day", "2013.100", "", {"0.5"}, {{"AT190_3_8", "0"}, {"AT190_3_15", "0"}}},
      {"182 days", "2013.001", "2013.182", {"0.6", "0.4"},
       {{"AT190_3_15", "1196712"}, {"AT190_3_22", "797808"}, {"AT190Line250", "1994520"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Credit r;
    r.enter("AT190_3", "AT190_3_5", c.from);
    if (*c.to) r.enter("AT190_3", "AT190_3_6", c.to);
    for (size_t i = 0; i < c.shares.size(); ++i) r.amount("AT2_2", "ABAssPerCent" + std::to_string(i), c.shares[i]);
    r.forceExecution();
    r.expect("AT190_3", c.want);
  }
  // Own account number written with blanks and dashes in rows 1 and 8; another in row 2.
  Credit r;
  // Account numbers match on their digits: "1234 5678-9" and "123-456-789" both equal this one.
  // Row 1 takes its number from AT2_2, row 8 has it typed.
  r.values["ProvAccountNo"] = "123456789";
  r.flag("AT190", "PrintAT190", true);
  r.given("AT2_2", "AlbertaCAN0", TaxValue::initString("1234 5678-9"));
  r.given("AT2_2", "AlbertaAssociate0", TaxValue::initString("Own Co"));
  r.given("AT2_2", "AlbertaCAN1", TaxValue::initString("987654321"));
  r.enter("AT190_3", "AT190_3_15", "600000");
  r.enter("AT190_3", "AT190_3_22", "300000");
  r.enterText("AT190_3", "AT190_3_62", "123-456-789");
  r.enter("AT190_3", "AT190_3_64", "100000");
  EXPECT_EQ(r.read("AT190_3", "AT190_3_11")->stringValue(), "Own Co");
  r.expect("AT190_3", {{"AT190_3_17", "600000"}, {"AT190_3_24", "0"}, {"AT190_3_65", "100000"},
                       {"AT190Line240", "700000"}, {"AT190Line250", "1000000"}});
  EXPECT_TRUE(r.on("AT190_3", "AT190_3_92"));
  r.values["ProvAccountNo"] = "5";
  r.forceExecution();
  EXPECT_EQ(r.at("AT190_3", "AT190Line240"), "0");
}

struct Projects : AlbertaReturn {
  Projects() { addPage("AT190_L"); }
  // Columns 1 to 3 of row k.
  void row(int k, const char* c1, const char* c2, const char* c3) {
    // Rows are seven cells apart, with the title at b, the columns at b + 2 to b + 4 and the
    // results at b + 5 and b + 6. Row 2 has b = 13: columns 15 to 17, results 18 and 19. A blank
    // column is left unentered.
    const int b = 7 * k - 1;
    const char* v[] = {c1, c2, c3};
    for (int j = 0; j < 3; ++j)
      if (*v[j]) enter("AT190_L", "AT190_L_" + std::to_string(b + 2 + j), v[j]);
  }
  std::string cell(int n) { return at("AT190_L", "AT190_L_" + std::to_string(n)); }
};

// Line 502 of 10,000. Row 1 (600, 400, 1,000): 10,000 x 0.6 x 0.25 = 1,500, and 650; row 2
// (500, -, 3,000): 10,000 x 1 x 0.75 = 7,500, and 1,950.
TEST(AlbertaResearchProjects, SharesOfFederalLine502) {
  // The first factor is column 1 over columns 1 and 2, 600 / 1,000 = 0.6; the second is the row's
  // part of the column 3 total, 1,000 / 4,000 = 0.25. The other result is 65 % of column 3.
  Projects r;
  r.amount("T661_5", "S32Line502", "10000");
  r.row(1, "600", "400", "1000");
  r.row(2, "500", "", "3000");
  EXPECT_EQ(r.cell(11), "1500");
  EXPECT_EQ(r.cell(12), "650");
  EXPECT_EQ(r.cell(18), "7500");
  EXPECT_EQ(r.cell(19), "1950");
  const Amounts totals{{"AT4960Line105", "1100"}, {"AT190_L_91", "400"}, {"AT190_L_92", "4000"},
                       {"AT4960Line111", "9000"}, {"AT4960Line113", "2600"}, {"AT190_L_95", "1100"},
                       {"AT190_L_109", "1100"}};
  for (auto [cell, v] : totals) EXPECT_EQ(r.at("AT190_L", cell), v) << cell;
  // The column 1 total asks for the credit form.
  EXPECT_TRUE(r.on("AT190_L", "AT190_L_111"));
  // The search must find AT190 among the included forms, so the double negative means that it was
  // added.
  EXPECT_FALSE(std::find(r.included.begin(), r.included.end(), "AT190") == r.included.end());
}

TEST(AlbertaResearchProjects, RowsWithoutColumnOneAndRoundingOnce) {
  // Column 1 blank: no share and no 65 %, though column 3 counts in its total.
  Projects a;
  a.amount("T661_5", "S32Line502", "10000");
  a.row(1, "", "400", "1000");
  a.row(2, "500", "", "1000");
  EXPECT_EQ(a.cell(11), "0");
  EXPECT_EQ(a.cell(12), "0");
  // Half of 10,000, because the 1,000 of row 1 stays in the column 3 total of 2,000 even though
  // row 1 gets no share.
  EXPECT_EQ(a.cell(18), "5000");
  // 10 x 2/3 x 0.8 = 5.33 rounds to 5.
  Projects b;
  b.amount("T661_5", "S32Line502", "10");
  // Rounding 10 x 2/3 to 7 first would give 7 x 0.8 = 5.6, hence 6, so the expected 5 catches an
  // early rounding. The 65 % cell is 8 x 0.65 = 5.2, also 5.
  b.row(1, "2", "1", "8");
  b.row(2, "", "", "2");
  EXPECT_EQ(b.cell(11), "5");
  EXPECT_EQ(b.cell(12), "5");
}

TEST(AlbertaResearchProjects, TitlesFromProjectCopiesFooterPrinting) {
  Projects r;
  const char* titles[] = {"Sensor", "Coating", "Pump"};
  // Project numbers 1 to 3 sit in every third cell from T661_108, and the title of project k + 1
  // is in copy k of T661_2.
  for (int k = 0; k < 3; ++k) {
    r.addCell("T661", "T661_" + std::to_string(108 + 3 * k), 0, false).value = num(std::to_string(k + 1));
    r.addCell("T661_2", "S32Line200", k, false).value = TaxValue::initString(titles[k]);
  }
  // Project 4 has no T661_2 copy, so the title of row 4 (AT190_L_27) must stay blank.
  r.amount("T661", "T661_117", "4");
  r.forms.insert("T661_2");
  r.forceExecution();
  EXPECT_EQ(r.read("AT190_L", "AT190_L_6")->stringValue(), "Sensor");
  EXPECT_EQ(r.read("AT190_L", "AT190_L_20")->stringValue(), "Pump");
  EXPECT_EQ(r.read("AT190_L", "AT190_L_27")->stringValue(), "");
  EXPECT_EQ(r.read("AT190_L", "seeCalc192")->stringValue(), "Not Valid For Submission");
  r.values["albertacertified"] = "1";
  // PrintAT1 is on before the print checks, so the page stays off at first for want of an entry,
  // not for want of the Alberta return.
  r.flag("AT1_1", "PrintAT1", true);
  r.forceExecution();
  EXPECT_EQ(r.read("AT190_L", "seeCalc192")->stringValue(), "");
  EXPECT_FALSE(r.on("AT190_L", "AT190_L_110"));
  r.enter("AT190_L", "AT190_L_104", "25");
  EXPECT_TRUE(r.on("AT190_L", "AT190_L_110"));
  // AT190_L_104 lies outside the project rows: an amount there makes the page print but does not
  // ask for the credit form, which depends on the column 1 total.
  EXPECT_FALSE(r.on("AT190_L", "AT190_L_111"));
}

}  // namespace
}  // namespace ld::alberta14_190
