// The Alberta small business deduction over hand-worked returns: the five rate periods, the
// income and taxable-income limits, the allocation factor, the Alberta tax it leaves on the AT1
// return, and the business limit shared among associated corporations.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertasbd {
namespace {

using albertareturn::AlbertaReturn;

struct Sbd : AlbertaReturn {
  Sbd() {
    addPage("AT1_1");
    addPage("AT1_2");
    addPage("AT2");
    period("2013.001", "2013.365", "365");
    values["CompanyType"] = "1";
  }
  void set(const std::vector<std::pair<const char*, const char*>>& cells) {
    for (auto& [cell, v] : cells) {
      std::string s(cell);
      amount(s.substr(0, s.find('.')), s.substr(s.find('.') + 1), v);
    }
  }
};

struct SbdCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> given;
  const char *line007, *line013, *line015, *line021, *line031, *line080;
};

TEST(AlbertaSmallBusiness, DeductionAndTaxLeft) {
  const SbdCase cases[] = {
      // 10 % of 120,000 less 7 % of 120,000: 12,000 - 8,400 = 3,600 (3 %).
      {"small income", {{"T2_3.TaxableIncome", "120000"}, {"T2_4.Line400Alberta", "120000"}},
       "120000", "120000", "200000", "1", "8400", "3600"},
      // 10 % of 800,000 less 7 % of the 500,000 limit: 80,000 - 35,000 = 45,000.
      {"full business limit", {{"T2_3.TaxableIncome", "800000"}, {"T2_4.Line400Alberta", "800000"}},
       "800000", "800000", "200000", "1", "35000", "45000"},
      // Taxable income below business income: 450,000 x 7 %.
      {"taxable income limits", {{"T2_3.TaxableIncome", "450000"}, {"T2_4.Line400Alberta", "600000"}},
       "600000", "450000", "200000", "1", "31500", "13500"},
      // Schedule 12's business income wins over the T2's; the royalty deduction comes off both:
      // 10 % of 280,000 less 7 % of 80,001 (rounded 80,000.6) = 28,000 - 5,600.
      {"schedule 12 and royalty deduction",
       {{"T2_3.TaxableIncome", "300000"}, {"T2_4.Line400Alberta", "900000"}, {"AT112_2.AT12Line106", "100000.6"},
        {"AT176.AT5Line021", "20000"}},
       "80001", "280000", "200000", "1", "5600", "22400"},
      // Foreign credits: 300 / 0.3 + 100 x 2.5 = 1,250 off taxable income.
      {"foreign tax credits", {{"T2_3.TaxableIncome", "51250"}, {"T2_4.Line400Alberta", "90000"}, {"T2_7.Line632", "300"},
        {"T2_7.Line636", "100"}},
       "90000", "50000", "200000", "1", "3500", "1625"},
      {"credits above taxable income", {{"T2_3.TaxableIncome", "1000"}, {"T2_4.Line400Alberta", "90000"}, {"T2_7.Line632", "3000"}},
       "90000", "0", "200000", "1", "0", "100"},
      // Allocation factor 0.85 with no amounts on schedule 5's lines 127 and 167: 100,000 x 0.85 x 7 %.
      {"allocation factor", {{"T2_3.TaxableIncome", "100000"}, {"T2_4.Line400Alberta", "100000"}, {"AT271.AT2ColumnI", "0.85"},
        {"AT271.AT2ColumnISBD", "0.5"}},
       "100000", "100000", "200000", "0.85", "5950", "0"},
      {"recalculated factor", {{"T2_3.TaxableIncome", "100000"}, {"T2_4.Line400Alberta", "100000"}, {"AT271.AT2ColumnI", "0.85"},
        {"AT271.AT2ColumnISBD", "0.5"}, {"S5.S5Line127", "10"}},
       "100000", "100000", "200000", "0.5", "3500", "0"},
  };
  for (const SbdCase& c : cases) {
    SCOPED_TRACE(c.what);
    Sbd r;
    r.set(c.given);
    EXPECT_EQ(r.at("AT2", "AT1Line007"), c.line007);
    EXPECT_EQ(r.at("AT2", "AT1Line013"), c.line013);
    EXPECT_EQ(r.at("AT2", "AT1Line015"), c.line015);
    EXPECT_EQ(r.at("AT2", "AT1Line021"), c.line021);
    EXPECT_EQ(r.at("AT2", "AT1Line031"), c.line031);
    EXPECT_EQ(r.at("AT1_2", "Line70A"), c.line031);
    if (std::string(c.line080) != "0") {
      EXPECT_EQ(r.at("AT1_2", "Line80A"), c.line080);
    }
  }
}

// 1 October 2008 to 30 September 2009: 182 days at the 460,000 limit, 183 at 500,000.
TEST(AlbertaSmallBusiness, YearStraddlingTheLimitChange) {
  Sbd r;
  r.period("2008.275", "2009.273", "365");
  r.set({{"T2_3.TaxableIncome", "1000000"}, {"T2_4.Line400Alberta", "1000000"}});
  EXPECT_EQ(r.at("AT2", "AT2_36"), "182");
  EXPECT_EQ(r.at("AT2", "AT2_43"), "183");
  EXPECT_EQ(r.at("AT2", "AT2_38"), "460000");
  EXPECT_EQ(r.at("AT2", "AT2_42"), "16056");
  EXPECT_EQ(r.at("AT2", "AT2_49"), "17548");
  EXPECT_EQ(r.at("AT2", "AT1Line031"), "33604");
  for (const char* a : {"AT2_15", "AT2_22", "AT2_29"}) EXPECT_EQ(r.at("AT2", a), "0") << a;
}

// What the Alberta return receives, all of it 0 when nothing is claimed; the footer and the print switch.
TEST(AlbertaSmallBusiness, ReturnValuesFlagsAndFooter) {
  Sbd r;
  r.set({{"T2_3.TaxableIncome", "450000"}, {"T2_4.Line400Alberta", "600000"}});
  r.flag("AT1_1", "PrintAT1", true);
  r.values["albertacertified"] = "1";
  EXPECT_TRUE(r.on("AT2", "AT1SBD"));
  EXPECT_TRUE(r.on("AT2", "AT2_55"));
  EXPECT_TRUE(r.on("AT2", "AT2_3"));
  EXPECT_FALSE(r.on("AT2", "AT2_2"));
  EXPECT_EQ(r.at("AT2", "AT2_52"), "2");
  EXPECT_EQ(r.at("AT2", "AT2_53"), "600000");
  EXPECT_EQ(r.at("AT2", "AT2_54"), "450000");
  EXPECT_EQ(r.at("AT2", "AT2_56"), "200000");
  EXPECT_EQ(r.at("AT2", "AT2_59"), "1");
  EXPECT_EQ(r.str("AT2", "seeCalc189"), "");

  Sbd other;  // not a Canadian-controlled private corporation
  other.values["CompanyType"] = "2";
  other.set({{"T2_3.TaxableIncome", "450000"}, {"T2_4.Line400Alberta", "600000"}});
  other.flag("AT1_1", "PrintAT1", true);
  EXPECT_EQ(other.at("AT2", "AT1Line015"), "0");
  EXPECT_EQ(other.at("AT2", "AT1Line031"), "0");
  EXPECT_FALSE(other.on("AT2", "AT1SBD"));
  EXPECT_FALSE(other.on("AT2", "AT2_55"));
  for (const char* c : {"AT2_52", "AT2_53", "AT2_54", "AT2_56", "AT2_59"}) EXPECT_EQ(other.at("AT2", c), "0") << c;
  EXPECT_EQ(other.str("AT2", "seeCalc189"), "Not Valid For Submission");

  Sbd professional;  // an Alberta professional corporation is a Canadian-controlled private one
  professional.values["CompanyType"] = "6";
  professional.set({{"T2_3.TaxableIncome", "120000"}, {"T2_4.Line400Alberta", "120000"}});
  EXPECT_EQ(professional.at("AT2", "AT1Line015"), "200000");
  EXPECT_EQ(professional.at("AT2", "AT1Line031"), "8400");

  Sbd noDays;  // a year whose days are unknown claims nothing
  noDays.period("2013.001", "2013.365", "0");
  noDays.set({{"T2_3.TaxableIncome", "100000"}, {"T2_4.Line400Alberta", "100000"}});
  EXPECT_EQ(noDays.at("AT2", "AT1Line031"), "0");
}

// The associates' agreement: the work chart's corporations, their allocations of the 200,000
// base amount, the filer's own share and what page 1 takes for line 015.
struct Associates : Sbd {
  explicit Associates(int corporations, int pages = 1) {
    addPage("AssociateWorkchart", corporations);
    addPage("AT2_2", pages);
    values["ProvAccountNo"] = "123456";
    texts["ProvAccountNo"] = "123456";
  }
  void corp(int copy, const char* name, const char* can, const char* pct) {
    enterText("AssociateWorkchart", "Associate_CorpName", name, copy);
    enter("AssociateWorkchart", "Associate_ONAB", can, copy);
    enter("AssociateWorkchart", "BusLimitPercent", pct, copy);
  }
};

TEST(AlbertaAssociates, SharedBusinessLimit) {
  Associates r(3);
  r.corp(0, "Filer Ltd", "123456", "0.6");
  r.corp(1, "Sister Ltd", "222222", "0.4");
  r.corp(2, "Brother Ltd", "0", "0");
  r.set({{"T2_3.TaxableIncome", "800000"}, {"T2_4.Line400Alberta", "800000"}});
  EXPECT_EQ(r.str("AT2_2", "AlbertaAssociate1"), "Sister Ltd");
  EXPECT_EQ(r.str("AT2_2", "AlbertaAssociate3"), "");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_6"), "120000");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_12"), "80000");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_18"), "0");
  EXPECT_EQ(r.at("AT2_2", "AT2AreaAUse"), "3");
  EXPECT_EQ(r.at("AT2_2", "ASBDSelf"), "120000");
  EXPECT_EQ(r.at("AT2_2", "ASBDPercent"), "1");
  EXPECT_EQ(r.at("AT2_2", "ASBDAggregate"), "200000");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_49"), "120000");
  EXPECT_EQ(r.at("AT2_2", "AT1AreaB"), "120000");
  // Page 1: associated, line 015 120,000, a limit of 2.5 x 120,000 = 300,000 at 7 %.
  EXPECT_TRUE(r.on("AT2", "AT2_2"));
  EXPECT_FALSE(r.on("AT2", "AT2_3"));
  EXPECT_EQ(r.at("AT2", "AT1Line015"), "120000");
  EXPECT_EQ(r.at("AT2", "AT2_45"), "300000");
  EXPECT_EQ(r.at("AT2", "AT1Line031"), "21000");
  EXPECT_EQ(r.at("AT2", "AT2_52"), "1");
  // 80,000 - 21,000.
  EXPECT_EQ(r.at("AT1_2", "Line80A"), "59000");
  // The rows restated for the Alberta return while a deduction is claimed.
  EXPECT_EQ(r.at("AT2_2", "AT2_2_58"), "1");
  EXPECT_EQ(r.at("AT2_2", "AssCCPCs"), "7");
  EXPECT_EQ(r.str("AT2_2", "AT2_2_63"), "Sister Ltd");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_64"), "222222");
  EXPECT_EQ(r.at("AT2_2", "AT2_2_65"), "80000");
}

struct AreaBCase {
  const char* what;
  const char *pct, *days, *line415;
  const char *a, *b, *gross, *c, *d, *areaB;
};

TEST(AlbertaAssociates, AreaBAdjustments) {
  const AreaBCase cases[] = {
      {"full year", "0.5", "365", "0", "100000", "0", "0", "0", "100000", "100000"},
      // 181 / 365 x 100,000 = 49,589.04.
      {"short year", "0.5", "181", "0", "100000", "49589", "0", "0", "49589", "49589"},
      {"51 weeks is not short", "0.5", "357", "0", "100000", "0", "0", "0", "100000", "100000"},
      // 100,000 x 5,625 / 11,250.
      {"Part I.3 tax", "0.5", "365", "5625", "100000", "0", "5625", "50000", "50000", "50000"},
      {"Part I.3 tax capped", "0.5", "365", "20000", "100000", "0", "11250", "100000", "0", "0"},
      // A percentage above 100 allocates the whole base amount.
      {"above 100 %", "1.005", "365", "0", "200000", "0", "0", "0", "200000", "200000"},
      // 33.33 % of 200,000.
      {"a third", "0.3333", "365", "0", "66660", "0", "0", "0", "66660", "66660"},
  };
  for (const AreaBCase& c : cases) {
    SCOPED_TRACE(c.what);
    Associates r(2);
    r.values["DaysinFY"] = c.days;
    r.corp(0, "Filer Ltd", "123456", c.pct);
    r.corp(1, "Sister Ltd", "222222", "0.5");
    r.amount("T2_4", "Line415", c.line415);
    EXPECT_EQ(r.at("AT2_2", "AT2_2_49"), c.a);
    EXPECT_EQ(r.at("AT2_2", "AT2_2_50"), c.b);
    EXPECT_EQ(r.at("AT2_2", "AT2_2_51"), c.gross);
    EXPECT_EQ(r.at("AT2_2", "AT2_2_52"), c.c);
    EXPECT_EQ(r.at("AT2_2", "AT2_2_53"), c.d);
    EXPECT_EQ(r.at("AT2_2", "AT1AreaB"), c.areaB);
    EXPECT_EQ(r.at("AT2", "AT1Line015"), c.areaB);
  }
}

// Nine corporations over two copies of the agreement: the totals run on, page 1 reads the last
// copy, line 015 included.
TEST(AlbertaAssociates, TwoCopiesRunTheTotalsOn) {
  Associates r(9, 2);
  r.corp(0, "Filer Ltd", "123456", "0.2");
  for (int k = 1; k < 9; ++k) r.corp(k, ("Corp " + std::to_string(k)).c_str(), "999", "0.1");
  EXPECT_EQ(r.str("AT2_2", "AlbertaAssociate0", 1), "Corp 7");
  EXPECT_EQ(r.str("AT2_2", "AlbertaAssociate1", 1), "Corp 8");
  EXPECT_EQ(r.str("AT2_2", "AlbertaAssociate2", 1), "");
  EXPECT_EQ(r.at("AT2_2", "AT2AreaAUse", 0), "7");
  EXPECT_EQ(r.at("AT2_2", "AT2AreaAUse", 1), "9");
  EXPECT_EQ(r.at("AT2_2", "AT114PageNo", 1), "2");
  EXPECT_EQ(r.at("AT2_2", "ASBDAggregate", 1), "200000");
  EXPECT_EQ(r.at("AT2_2", "ASBDPercent", 1), "1");
  EXPECT_EQ(r.at("AT2_2", "AT1AreaB", 1), "40000");
  EXPECT_EQ(r.at("AT2", "AT1Line015"), "40000");
  EXPECT_EQ(r.at("AT2_2", "AssCCPCs", 1), "14");
}

// The filer's row on the second copy: line 015 is its share, 20 % of 200,000.
TEST(AlbertaAssociates, FilerOnTheSecondCopy) {
  Associates r(9, 2);
  for (int k = 0; k < 8; ++k) r.corp(k, ("Corp " + std::to_string(k)).c_str(), "999", "0.1");
  r.corp(8, "Filer Ltd", "123456", "0.2");
  EXPECT_EQ(r.at("AT2_2", "ASBDSelf", 0), "0");
  EXPECT_EQ(r.at("AT2_2", "ASBDSelf", 1), "40000");
  EXPECT_EQ(r.at("AT2_2", "AT1AreaB", 1), "40000");
  EXPECT_EQ(r.at("AT2", "AT1Line015"), "40000");
}

// Only the filer named: not associated, yet the agreement asks for page 1. A row counts as the
// filer's own only under the filer's account number; without one no row is the filer's.
TEST(AlbertaAssociates, FilerAloneAndOwnShare) {
  Associates alone(1);
  alone.corp(0, "Filer Ltd", "123456", "1");
  EXPECT_EQ(alone.at("AT2_2", "AT2AreaAUse"), "1");
  EXPECT_TRUE(alone.on("AT2_2", "AT2_2_56"));
  EXPECT_FALSE(alone.on("AT2", "AT2_2"));
  EXPECT_EQ(alone.at("AT2", "AT1Line015"), "200000");

  Associates noNumber(2);
  noNumber.values["ProvAccountNo"] = "0";
  noNumber.corp(0, "Filer Ltd", "0", "0.5");
  noNumber.corp(1, "Sister Ltd", "0", "0.5");
  EXPECT_EQ(noNumber.at("AT2_2", "ASBDSelf"), "0");

  Associates nobody(1);
  EXPECT_EQ(nobody.at("AT2_2", "AT2AreaAUse"), "0");
  EXPECT_EQ(nobody.at("AT2_2", "AT2_2_49"), "200000");
  EXPECT_FALSE(nobody.on("AT2_2", "AT2_2_56"));
}

// Ticking "Yes" on page 1 brings the agreement into the return.
TEST(AlbertaAssociates, PageOneIncludesTheAgreement) {
  Sbd r;
  r.amount("AT2_2", "AT2AreaAUse", "2");
  EXPECT_TRUE(r.on("AT2", "AT2_4"));
  EXPECT_EQ(r.included, std::vector<std::string>{"AT2_2"});
}

}  // namespace
}  // namespace ld::albertasbd
