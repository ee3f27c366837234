// Schedule 49: the expenditure limit of an associated group from amounts A and B, the rows it
// carries from the associated corporations work chart (seven a copy), line 410 and the totals
// that run on from copy to copy. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

struct Corp {
  const char *name, *bn, *code, *limit;
};

struct Agreement : testing::EngineReturn {
  Agreement(int copies, int corporations, bool printT2 = true) {
    addPage("S49", copies);
    addPage("AssociateWorkchart", corporations);
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(printT2 ? 1 : 0)));
    values["FiscalYear"] = "2013";
    values["FYStart"] = "2013.001";
    values["FYEnd"] = "2013.365";
    values["DaysinFY"] = "365";
    values["BN"] = "123456782";
    texts["CompanyName"] = "Prairie Labs Inc.";
    texts["BN"] = "123456782RC0001";
  }
  void corp(int copy, const Corp& c) {
    const char* W = "AssociateWorkchart";
    enterText(W, "Associate_CorpName", c.name, copy);
    enterText(W, "Associate_FedBN", c.bn, copy);
    enterText(W, "Associate_Codes", c.code, copy);
    enter(W, "Associate_ExLimit", c.limit, copy);
  }
  void prior(int copy, const char* income, const char* capital) {
    enter("AssociateWorkchart", "Associate_TIncomePrior", income, copy);
    enter("AssociateWorkchart", "Associate_PriorTCapital", capital, copy);
  }
  std::string at(const std::string& cell, int copy = 0) { return number("S49", cell, copy); }
  std::string text(const std::string& cell, int copy = 0) { return read("S49", cell, copy)->stringValue(); }
  bool flag(const std::string& cell, int copy = 0) { return read("S49", cell, copy)->boolValue(); }
};

// Column cells of row k (1 to 7).
std::string nameCell(int k) { return "S49Line100_" + std::to_string(k); }
std::string bnCell(int k) { return "S49_" + std::to_string(16 + 11 * (k - 1)); }
std::string codeCell(int k) { return "S49_" + std::to_string(17 + 11 * (k - 1)); }
std::string amountCell(int k) { return "S49_" + std::to_string(18 + 11 * (k - 1)); }

TEST(Schedule49, ExpenditureLimitOfTheGroup) {
  struct Case {
    const char *what, *fyStart, *fyEnd, *days, *income1, *income2, *capital1, *capital2;
    const char *a, *b, *full, *after2009, *days2010, *prorated, *limit;
  };
  const Case cases[] = {
      // A is at least 500,000 and B is the capital over 10,000,000: the full 3,000,000.
      {"small group", "2013.001", "2013.365", "365", "150000", "250000", "3000000", "5000000",
       "500000", "0", "3000000", "3000000", "0", "0", "3000000"},
      // (8,000,000 - 6,500,000) x (40,000,000 - 20,000,000) / 40,000,000 = 750,000.
      {"ground down", "2013.001", "2013.365", "365", "400000", "250000", "10000000", "20000000",
       "650000", "20000000", "750000", "750000", "0", "0", "750000"},
      {"income 800,000", "2013.001", "2013.365", "365", "800000", "0", "0", "0",
       "800000", "0", "0", "0", "0", "0", "0"},
      // B stops at 40,000,000.
      {"capital 60,000,000", "2013.001", "2013.365", "365", "0", "0", "30000000", "30000000",
       "500000", "40000000", "0", "0", "0", "0", "0"},
      // (8,000,000 - 6,000,000) x 0.75 = 1,500,000 over a year from 2009.182 to 2010.181: 182 of
      // its 365 days fall after 2009, 1,500,000 x 182 / 365 = 747,945.2 -> 747,945.
      {"year across 2010", "2009.182", "2010.181", "365", "600000", "0", "20000000", "0",
       "600000", "10000000", "1500000", "0", "182", "747945", "747945"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Agreement r(1, 2);
    r.values["FYStart"] = c.fyStart;
    r.values["FYEnd"] = c.fyEnd;
    r.values["DaysinFY"] = c.days;
    r.prior(0, c.income1, c.capital1);
    r.prior(1, c.income2, c.capital2);
    EXPECT_EQ(r.at("S49Line425"), c.a);
    EXPECT_EQ(r.at("S49Line495"), c.b);
    EXPECT_EQ(r.at("S49_117"), c.full);
    EXPECT_EQ(r.at("S49_115"), c.after2009);
    EXPECT_EQ(r.at("S49_118"), c.days2010);
    EXPECT_EQ(r.at("S49_119"), c.prorated);
    EXPECT_EQ(r.at("TotExpLimit"), c.limit);
    EXPECT_EQ(r.at("S49_98"), c.a);
    EXPECT_EQ(r.at("S49_101"), c.b);
  }
  // No work chart at all: A of 500,000, B of 0, the whole limit.
  Agreement none(1, 0);
  EXPECT_EQ(none.at("S49Line425"), "500000");
  EXPECT_EQ(none.at("TotExpLimit"), "3000000");
  EXPECT_EQ(none.at("S49_88"), "0");
  EXPECT_FALSE(none.flag("IncludeT2S49"));
  EXPECT_FALSE(none.flag("S49_107"));
}

// Fifteen corporations on three copies, the filing corporation the ninth; the group's limit is
// 750,000 and the first copy alone allocates 770,000: line 410 stops at the limit, the total of
// the allocations does not.
TEST(Schedule49, RowsRunOverCopiesAndTotalsCarry) {
  Agreement r(3, 15);
  r.prior(0, "650000", "30000000");
  for (int i = 0; i < 15; ++i) {
    const std::string n = std::to_string(i + 1);
    const bool self = i == 8;
    r.corp(i, {("Associate " + n).c_str(), self ? "123456782 RC0001" : ("88888888" + std::to_string(i % 10) + "RC0001").c_str(),
               "1", i < 7 ? "110000" : (i == 14 ? "50000" : "25000")});
  }
  EXPECT_EQ(r.at("TotExpLimit"), "750000");
  // Copy 1: seven rows of 110,000 = 770,000, line 410 750,000. Copy 2: seven of 25,000 =
  // 175,000, the running line 410 still 750,000. Copy 3: 50,000 on row 1, six empty rows.
  const char* line410[] = {"750000", "175000", "50000"};
  const char* running[] = {"750000", "750000", "750000"};
  const char* uncapped[] = {"770000", "945000", "995000"};
  const char* own[] = {"0", "25000", "25000"};
  for (int c = 0; c < 3; ++c) {
    SCOPED_TRACE("copy " + std::to_string(c + 1));
    EXPECT_EQ(r.at("T2S49Page", c), std::to_string(c + 1));
    EXPECT_EQ(r.at("S49Count_1", c), std::to_string(7 * c));
    EXPECT_EQ(r.text(nameCell(1), c), "Associate " + std::to_string(7 * c + 1));
    EXPECT_EQ(r.at("S49_88", c), line410[c]);
    EXPECT_EQ(r.at("S49Line410", c), running[c]);
    EXPECT_EQ(r.at("S49_93", c), running[c]);
    EXPECT_EQ(r.at("TotalExpLimit", c), uncapped[c]);
    EXPECT_EQ(r.at("AssociateLimit2", c), own[c]);
    EXPECT_TRUE(r.flag("IncludeT2S49", c));
    EXPECT_TRUE(r.flag("S49_107", c));
    EXPECT_EQ(r.at("ProRatedExpLimit", c), "1");
    EXPECT_EQ(r.at("S49_21", c), std::to_string(7 * c + 1));
    EXPECT_EQ(r.at("nAssociates49", c), std::to_string(7 * c + 7));
    EXPECT_EQ(r.text("S49_12", c), "Associate " + std::to_string(7 * c + 1));
  }
  EXPECT_EQ(r.at("S49_30", 1), "25000");  // row 2 of copy 2 is the filing corporation
  EXPECT_EQ(r.text(bnCell(2), 1), "123456782 RC0001");
  for (int k = 2; k <= 7; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(r.text(nameCell(k), 2), "");
    EXPECT_EQ(r.text(bnCell(k), 2), "");
    EXPECT_EQ(r.text(codeCell(k), 2), "");
    EXPECT_EQ(r.at(amountCell(k), 2), "0");
  }
  // The other pages read the last copy: the research credit gets the filing corporation's share.
  EXPECT_EQ(r.at("AssociateLimit2", 2), "25000");
}

TEST(Schedule49, RowTextsAndFirstCopyFlags) {
  Agreement r(2, 3);
  r.corp(0, {"A Corporation With A Rather Long Legal Name Ltd.", "123456782RC0001", "1", "2000000"});
  // No code, no business number, no year end: not a valid associate, its name stays off.
  r.corp(1, {"Nameless Ventures", "", "", "0"});
  r.corp(2, {"Coded Badly Inc.", "NR", "x", "1000"});
  EXPECT_EQ(r.text(nameCell(1)), "A Corporation With A Rather Long Le");  // 35 characters
  EXPECT_EQ(r.text(codeCell(1)), "1");
  EXPECT_EQ(r.at("S49_19"), "2000000");
  EXPECT_EQ(r.text(nameCell(2)), "");
  EXPECT_EQ(r.text(codeCell(2)), "");
  EXPECT_EQ(r.text(nameCell(3)), "Coded Badly Inc.");  // valid by its code cell
  EXPECT_EQ(r.text(codeCell(3)), "");
  EXPECT_EQ(r.at("S49_41"), "0");  // "NR" has no digits and never matches
  EXPECT_EQ(r.at("S49_90"), "2000000");

  r.enter("S49", "S49Line075", TaxValue::initBool(true), 0);
  r.enter("S49", "S49Line075", TaxValue::initBool(true), 1);
  const struct {
    const char* cell;
    const char *first, *second;
  } flags[] = {{"S49_1", "1", "0"}, {"S49_4", "1", "0"}, {"S49Line050", "2013", "0"},
               {"S49_6", "2013", "0"}, {"S49_9", "1", "0"}, {"S49_8", "0", "0"}};
  for (auto& f : flags) {
    EXPECT_EQ(r.at(f.cell, 0), f.first) << f.cell;
    EXPECT_EQ(r.at(f.cell, 1), f.second) << f.cell;
  }
  // The second copy has no rows of its own: it stays attached through the first.
  EXPECT_EQ(r.at("S49_88", 1), "0");
  EXPECT_TRUE(r.flag("IncludeT2S49", 1));
}

TEST(Schedule49, PrintSelectorFollowsTheReturnAndLine410) {
  for (bool printT2 : {true, false}) {
    SCOPED_TRACE(printT2);
    Agreement r(2, 1, printT2);
    EXPECT_FALSE(r.flag("S49_107"));  // nothing allocated yet
    r.corp(0, {"Only Corp", "123456782RC0001", "1", "3000000"});
    EXPECT_EQ(r.flag("S49_107", 0), printT2);
    EXPECT_EQ(r.flag("S49_107", 1), printT2);
    EXPECT_EQ(r.at("ProRatedExpLimit", 1), printT2 ? "1" : "0");
  }
}

TEST(Schedule49, PageRecordAndElements) {
  const auto& p = testing::builtPage("S49");
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(p.pages[0].Name, "S49");
  EXPECT_EQ(p.pages[0].Width, 816);
  EXPECT_EQ(p.pages[0].Height, 1056);
  EXPECT_EQ(p.pages[0].PrintSelector, "S49_107");
  EXPECT_EQ(p.pages[0].Title, "S49 Agreement");
  EXPECT_EQ(p.pages[0].FTitle, "A49 Entente");
  EXPECT_EQ(p.fields.size(), 34u);
  EXPECT_EQ(p.nulls.size(), 49u);
  EXPECT_EQ(p.labels.size(), 48u);
  EXPECT_EQ(p.scriptLabels.size(), 3u);
  EXPECT_EQ(p.checks.size(), 2u);
  EXPECT_EQ(p.frames.size(), 1u);
  EXPECT_EQ(p.tabStops(), std::vector<std::string>{"S49Line075"});
  for (auto& f : p.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(f.IsCalculated && !f.DataEntry);
    EXPECT_EQ(f.ScriptSel, "S49_" + f.Name + "_Script:");
  }
  EXPECT_EQ(p.field("S49Line050")->Kerning, 4);
  EXPECT_EQ(p.label("S49_214")->FrText, "Corvane T2S(49) F (09)");
}

}  // namespace
}  // namespace ld::westerntests
