// Schedule 7 through the engine's script host: the aggregate and foreign columns, the
// partnership table with its prorated business limits, lines 350 to 450, the active business
// income and the Alberta proration. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::investmentincometests {
namespace {

using testing::EngineReturn;

struct ScheduleSeven : EngineReturn {
  ScheduleSeven() {
    addPage("S7");
    addPage("S7_2");
    addPage("S7_3");
    values["FYEnd"] = "2013.365";
    num("T2_1", "PrintT2", "1");
  }
  void num(const std::string& page, const std::string& cell, const char* v) {
    given(page, cell, TaxValue::initDouble(Decimal::parse(v)));
  }
  // Partnership row r of page 2 (cells B, C, D) with its fiscal period on page 3.
  void partnership(int r, const char* b, const char* c, const char* d, const char* start, const char* end) {
    const int a = 6 * (r - 1);
    enter("S7_2", "S7_2_" + std::to_string(9 + a), b);
    enter("S7_2", "S7_2_" + std::to_string(10 + a), c);
    enter("S7_2", "S7_2_" + std::to_string(38 + a), d);
    enter("S7_3", "PFYStart" + std::to_string(r), start);
    enter("S7_3", "PFYEnd" + std::to_string(r), end);
  }
  std::string p2(int n) { return number("S7_2", "S7_2_" + std::to_string(n)); }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// Interest of 20,000 typed at line 032 and a taxable capital gain of 10,000 (gains of 20,000
// on schedule 6): A 10,000, E 10,000, L 20,000, M and O 30,000. Line 012 defaults from a
// capital loss on amount T; typing F below K makes L negative and raises the S7_63 condition.
TEST(ScheduleSeven, AggregateInvestmentIncome) {
  ScheduleSeven s;
  EXPECT_FALSE(s.flag("S7", "IncludeT2S7"));
  EXPECT_FALSE(s.flag("S7", "PrintS7"));
  s.num("S6_2", "S6LineC", "20000");
  s.enter("S7", "S7Line032", "20000");
  EXPECT_EQ(s.number("S7", "S7Line002"), "10000");
  EXPECT_EQ(s.number("S7", "S7_12"), "10000");
  EXPECT_EQ(s.number("S7", "S7_26"), "20000");
  EXPECT_EQ(s.number("S7", "S7_28"), "30000");
  EXPECT_EQ(s.number("S7", "AggInvestmentIncome"), "30000");
  EXPECT_TRUE(s.flag("S7", "IncludeT2S7"));
  EXPECT_TRUE(s.flag("S7", "PrintS7"));
  EXPECT_EQ(s.number("S7_3", "s7_3Print"), "1");
  // Losses on one line do not reduce A: -1,000 and 3,001 give rounded(1,500.5).
  s.num("S6_2", "S6LineC", "0");
  s.num("S6", "S6LineA", "-1000");
  s.num("S6", "S6LineB", "3001");
  s.forceExecution();
  EXPECT_EQ(s.number("S7", "S7Line002"), "1501");
  // T = -5,001: B = rounded(2,500.5) less an ABIL of 500; D adds line 332's 1,000.
  s.num("S6_4", "S6LineT", "-5001");
  s.num("S6_3", "ABIL", "500");
  s.num("T2_3", "Line332", "1000");
  s.forceExecution();
  EXPECT_EQ(s.number("S7", "S7Line012"), "2001");
  EXPECT_EQ(s.number("S7", "S7_10"), "3001");
  EXPECT_EQ(s.number("S7", "S7_12"), "0");
  // K = 4,000 of exempt income and dividends; F typed 3,000: L -1,000, O 0 once N exceeds M.
  s.enter("S7", "S7Line042", "1500");
  s.num("S3A", "S3ColumnF", "2500");
  s.enter("S7", "S7Line032", "3000");
  EXPECT_EQ(s.number("S7", "S7_24"), "4000");
  EXPECT_EQ(s.number("S7", "S7_26"), "-1000");
  EXPECT_TRUE(s.flag("S7", "S7_63"));
  s.enter("S7", "S7Line082", "500");
  EXPECT_EQ(s.number("S7", "AggInvestmentIncome"), "0");
  s.num("T2_1", "PrintT2", "0");
  s.forceExecution();
  EXPECT_FALSE(s.flag("S7", "PrintS7"));
}

// The foreign column of page 2: 001 less 009 floored at 0, line 019 defaulting to the
// deductions, the foreign investment income of line 079 and page 1's S7_62 condition.
TEST(ScheduleSeven, ForeignInvestmentIncome) {
  ScheduleSeven s;
  s.enter("S7_2", "S7Line001", "1000");
  s.enter("S7_2", "S7Line009", "3000");
  EXPECT_EQ(s.number("S7_2", "S7_11"), "0");
  s.enter("S7_2", "S7Line009", "400");
  s.enter("S7_2", "S7Line029", "100");
  s.enter("S7_2", "ForDividendIncome", "200");
  s.enter("S7_2", "S7Line059", "300");
  EXPECT_EQ(s.number("S7_2", "S7Line019"), "600");
  EXPECT_EQ(s.number("S7_2", "S7_25"), "0");
  EXPECT_EQ(s.number("S7_2", "ForInvestmentIncome"), "600");
  EXPECT_FALSE(s.flag("S7", "S7_62"));
  s.enter("S7_2", "S7Line019", "5000");  // typed over its default
  EXPECT_EQ(s.number("S7_2", "seeCalc222x"), "4400");
  EXPECT_EQ(s.number("S7_2", "S7_27"), "5000");
  s.enter("S7_2", "S7Line069", "1200");
  EXPECT_EQ(s.number("S7_2", "ForInvestmentIncome"), "3800");
  EXPECT_EQ(s.number("S7", "S7_61"), "3800");
  EXPECT_TRUE(s.flag("S7", "S7_53"));
  EXPECT_TRUE(s.flag("S7", "IncludeT2S7"));
  s.enter("S7_2", "S7Line019", "500");
  EXPECT_TRUE(s.flag("S7", "S7_62"));
  EXPECT_EQ(s.number("S7_2", "ForInvestmentIncome"), "0");  // 600 - 100 - 1,200 below 0
}

// Row 1: B 200,000, C 100,000, D 20,000 over 2013: E 120,000, F 365, G half of 500,000 =
// 250,000, I 120,000. A half-year period (181 days): G = 0.5 x 500,000 x 181 / 365 = 123,972.60,
// 123,973; H 0. Row 2 loses 5,000 (C negative, no limit): line 380 5,000, line 390 the lesser
// of 5,000 and line 385 and line 400 = 360 + 390. Page 3 takes M and line 450 from them.
TEST(ScheduleSeven, PartnershipTableToLines350To450) {
  ScheduleSeven s;
  s.enterText("S7_2", "Partnership1", "North Partners");
  s.partnership(1, "200000", "100000", "20000", "2013.001", "2013.365");
  EXPECT_EQ(s.p2(39), "120000");
  EXPECT_EQ(s.p2(40), "365");
  EXPECT_EQ(s.p2(83), "500000");
  EXPECT_EQ(s.p2(41), "250000");
  EXPECT_EQ(s.p2(42), "0");
  EXPECT_EQ(s.p2(43), "120000");
  EXPECT_EQ(s.number("S7_2", "S7Line400"), "120000");
  s.enter("S7_3", "PFYEnd1", "2013.181");
  EXPECT_EQ(s.p2(40), "181");
  EXPECT_EQ(s.p2(41), "123973");
  EXPECT_EQ(s.p2(43), "120000");
  s.enter("S7_2", "S7_2_38", "80000");  // E 180,000: H 56,027, I 123,973
  EXPECT_EQ(s.p2(42), "56027");
  EXPECT_EQ(s.p2(43), "123973");
  s.partnership(2, "100000", "-5000", "0", "2013.001", "2013.365");
  EXPECT_EQ(s.p2(45), "-5000");
  EXPECT_EQ(s.p2(47), "0");
  EXPECT_EQ(s.number("S7_2", "S7Line350"), "175000");
  EXPECT_EQ(s.number("S7_2", "S7Line385"), "56027");
  EXPECT_EQ(s.number("S7_2", "S7Line360"), "123973");
  EXPECT_EQ(s.number("S7_2", "PartnerLosses"), "-5000");
  EXPECT_EQ(s.number("S7_2", "S7Line380"), "5000");
  EXPECT_EQ(s.number("S7_2", "S7Line390"), "5000");
  EXPECT_EQ(s.number("S7_2", "S7Line400"), "128973");
  EXPECT_EQ(s.number("S7_2", "nS7Partners"), "2");
  EXPECT_EQ(s.read("S7_2", "S7_2_151")->stringValue(), "North Partners");
  EXPECT_TRUE(s.flag("S7_2", "S7_2_149"));
  // Page 3: M = 175,000 + 5,000; line 450 = M - 128,973 = 51,027.
  EXPECT_EQ(s.number("S7_3", "S7LineM"), "180000");
  EXPECT_EQ(s.number("S7_3", "S7Line450"), "51027");
  // Net income 300,000 less line 500 of 20,000 and O 0: R 280,000, less p: 228,973.
  s.num("T2_3", "Line300", "300000");
  s.enter("S7_3", "ForeignIncome", "20000");
  s.forceExecution();
  EXPECT_EQ(s.number("S7_3", "S7LineR"), "280000");
  EXPECT_EQ(s.number("S7_3", "CanadianABI"), "228973");
  // Own losses of 60,000 at line 370: DD 65,000 above line 385, so 390 = 56,027.
  s.enter("S7_2", "S7Line370", "60000");
  EXPECT_EQ(s.number("S7_2", "S7Line390"), "56027");
  // Without a positive line 350 there is no line 450.
  s.enter("S7_2", "S7_2_38", "-300000");
  EXPECT_EQ(s.number("S7_3", "S7_2_84"), "0");
  EXPECT_EQ(s.number("S7_3", "S7Line450"), "0");
}

// F counts both ends, at most 365, and 0 without both dates; which rows count as partnerships.
TEST(ScheduleSeven, DaysAndPartnershipCount) {
  struct Period {
    const char* start;
    const char* end;
    const char* days;
  };
  const Period periods[] = {{"2012.183", "2013.182", "365"},
                            {"2013.100", "2013.100", "1"},
                            {"2013.200", "2013.100", "0"},
                            {"0", "2013.365", "0"}};
  for (const auto& p : periods) {
    ScheduleSeven s;
    s.enter("S7_3", "PFYStart1", p.start);
    s.enter("S7_3", "PFYEnd1", p.end);
    EXPECT_EQ(s.p2(40), p.days) << p.start << " " << p.end;
  }
  ScheduleSeven s;
  s.enter("S7_3", "PFYEnd2", "2013.100");
  s.enter("S7_2", "S7_2_22", "10");
  s.enter("S7_2", "S7_2_56", "500");  // column D alone does not count
  EXPECT_EQ(s.number("S7_2", "nS7Partners"), "2");
}

// The business limit of column G by year end.
TEST(ScheduleSeven, BusinessLimitByYearEnd) {
  const std::pair<const char*, const char*> limits[] = {
      {"2004.365", "250000"}, {"2006.100", "300000"}, {"2007.001", "400000"},
      {"2008.366", "400000"}, {"2009.031", "500000"}, {"2013.365", "500000"}, {"0", "250000"}};
  for (const auto& [fyEnd, limit] : limits) {
    ScheduleSeven s;
    s.values["FYEnd"] = fyEnd;
    s.forceExecution();
    EXPECT_EQ(s.p2(83), limit) << fyEnd;
  }
}

// Alberta proration over its three windows: 2007 at half shares gives 90 and 275 days, parts
// 49,315 and 161,986, a limit of 211,301; row 4 over 2008 (B = C) gives 91 and 275 days,
// 107,205 and 346,575, 453,780; a 2013 period falls in no window. ABLine450 = M less ABLine400.
TEST(ScheduleSeven, AlbertaProration) {
  ScheduleSeven s;
  s.partnership(1, "200000", "100000", "50000", "2007.001", "2007.365");
  EXPECT_EQ(s.p2(99), "90");
  EXPECT_EQ(s.p2(101), "275");
  EXPECT_EQ(s.p2(103), "0");
  EXPECT_EQ(s.p2(100), "49315");
  EXPECT_EQ(s.p2(102), "161986");
  EXPECT_EQ(s.p2(105), "211301");
  EXPECT_EQ(s.p2(107), "150000");
  s.partnership(4, "300000", "300000", "0", "2008.001", "2008.366");
  EXPECT_EQ(s.p2(58), "365");
  EXPECT_EQ(s.p2(126), "0");
  EXPECT_EQ(s.p2(128), "91");
  EXPECT_EQ(s.p2(130), "275");
  EXPECT_EQ(s.p2(129), "107205");
  EXPECT_EQ(s.p2(131), "346575");
  EXPECT_EQ(s.p2(132), "453780");
  EXPECT_EQ(s.p2(134), "300000");
  EXPECT_EQ(s.number("S7_2", "ABLine360"), "450000");
  s.partnership(5, "100", "100", "0", "2013.001", "2013.365");
  EXPECT_EQ(s.p2(141), "0");
  EXPECT_EQ(s.p2(143), "0");
  // M = 450,100 (line 350) + 0; ABLine400 = 450,000 + line 390 (0): ABLine450 = 100.
  EXPECT_EQ(s.number("S7_2", "ABLine450"), "100");
  s.num("S7_3", "S7LineR", "1000");
  s.forceExecution();
  EXPECT_EQ(s.number("S7", "AlbertaABI"), "900");
}

}  // namespace
}  // namespace ld::investmentincometests
