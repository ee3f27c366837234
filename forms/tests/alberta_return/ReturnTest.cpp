// The AT1 return through the engine's script host: the basic Alberta tax by rate period, the
// taxable income, the deductions, credits and balance of page 2, and the identification lines,
// codes and print switch of page 1. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertareturn {
namespace {

// Page 1 is added along with page 2 so that a test can follow a condition over both, as the
// exemption test does from AT1TaxExempt to AT1_2_11.
struct Page2 : AlbertaReturn {
  Page2() {
    addPage("AT1_1");
    addPage("AT1_2");
  }
};

// Dates are written as year and day of the year: 2005.213 is 1 August 2005. The number of days is
// supplied separately and not derived from the dates, which lets the last row pair a full calendar
// year with 0 days and expect no tax instead of a division by zero.
struct PeriodCase {
  const char *what, *start, *end, *days, *taxable;
  const char* periodDays[6];  // A to F
  const char* taxes[6];       // H to M
  const char* line068;
};

// Each period's tax is line 066 / G x rate x its days, rounded to dollars before the six are added.
const PeriodCase kPeriods[] = {
    {"calendar 2013", "2013.001", "2013.365", "365", "100000", {"0", "0", "0", "0", "0", "365"},
     {"0", "0", "0", "0", "0", "10000"}, "10000"},
    // 1 August 2005 to 31 July 2006: 243 days to 31 March 2006 at 11.5 %, 122 after at 10 %;
    // 365,000 / 365 = 1,000 a day: 27,945 + 12,200.
    {"straddling 1 April 2006", "2005.213", "2006.212", "365", "365000", {"0", "0", "0", "0", "243", "122"},
     {"0", "0", "0", "0", "27945", "12200"}, "40145"},
    // 1 April 2003 to 31 March 2004, the leap day included: 366 days at 12.5 %.
    {"period D whole", "2003.091", "2004.091", "366", "366000", {"0", "0", "0", "366", "0", "0"},
     {"0", "0", "0", "45750", "0", "0"}, "45750"},
    // 1 April 2000 to 31 March 2001: all of it before April 2001, at 15.5 %.
    {"ends 31 March 2001", "2000.092", "2001.090", "365", "100000", {"365", "0", "0", "0", "0", "0"},
     {"15500", "0", "0", "0", "0", "0"}, "15500"},
    // A 53-week year of 371 days: 100,000 / 371 x 0.1 x 371 rounds back to 10,000.
    {"53 weeks", "2013.001", "2014.006", "371", "100000", {"0", "0", "0", "0", "0", "371"},
     {"0", "0", "0", "0", "0", "10000"}, "10000"},
    // A short year of 181 days: 50,000 / 181 x 0.1 x 181 = 5,000.
    {"short year", "2013.001", "2013.181", "181", "50000", {"0", "0", "0", "0", "0", "181"},
     {"0", "0", "0", "0", "0", "5000"}, "5000"},
    {"no days", "2013.001", "2013.365", "0", "100000", {"0", "0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "0", "0"}, "0"},
};

TEST(AlbertaReturnPage2, BasicTaxByRatePeriod) {
  // Position i in both lists stands for the same rate period and must match the order of
  // periodDays and taxes.
  const char* dayCells[6] = {"AT1_2_12", "AT1_2_13", "AT1_2_14", "AT1_2_15", "AT1_2_16", "AT1_2_17"};
  // The numbers are not consecutive, so the names cannot be built from the index: AT1_2_22, for
  // one, holds the total days checked below.
  const char* taxCells[6] = {"AT1_2_18", "AT1_2_20", "AT1_2_21", "AT1_2_23", "AT1_2_24", "AT1_2_25"};
  for (const PeriodCase& c : kPeriods) {
    SCOPED_TRACE(c.what);
    Page2 r;
    r.period(c.start, c.end, c.days);
    r.amount("T2_3", "TaxableIncome", c.taxable);
    EXPECT_EQ(r.at("AT1_2", "Line66A"), c.taxable);
    EXPECT_EQ(r.at("AT1_2", "AT1_2_22"), c.days);
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(r.at("AT1_2", dayCells[i]), c.periodDays[i]) << dayCells[i];
      EXPECT_EQ(r.at("AT1_2", taxCells[i]), c.taxes[i]) << taxCells[i];
    }
    EXPECT_EQ(r.at("AT1_2", "Line68A"), c.line068);
  }
}

// An exempt corporation computes its taxable amount but no tax.
TEST(AlbertaReturnPage2, ExemptCorporationPaysNoTax) {
  // Same period and income as the calendar 2013 row, which has 10,000 of tax, so the zeros below
  // come from the exemption alone.
  Page2 r;
  r.period("2013.001", "2013.365", "365");
  r.amount("T2_3", "TaxableIncome", "100000");
  // A yes/no answer given as the number 1; the page 1 box still reads it as true.
  r.amount("T2_1", "TaxExempt", "1");
  EXPECT_TRUE(r.on("AT1_1", "AT1TaxExempt"));
  EXPECT_FALSE(r.on("AT1_2", "AT1_2_11"));
  EXPECT_EQ(r.at("AT1_2", "Line66A"), "100000");
  EXPECT_EQ(r.at("AT1_2", "AT1_2_25"), "0");
  EXPECT_EQ(r.at("AT1_2", "Line68A"), "0");
}

struct IncomeCase {
  const char* what;
  std::vector<std::pair<const char*, const char*>> given;
  const char *line062, *line064, *line065, *line066;
};

TEST(AlbertaReturnPage2, TaxableIncomeAndAmountTaxable) {
  const IncomeCase cases[] = {
      {"federal taxable income", {{"T2_3.TaxableIncome", "80000"}}, "80000", "0", "1", "80000"},
      // A loss year: federal taxable income 0, a non-capital loss of 12,000 and a farm loss line of 500.
      {"loss from schedule 4", {{"S4.NCLoss", "-12000"}, {"SCH4_3.S4Line310", "500"}}, "-11500", "0", "1", "0"},
      {"schedule 12 figure", {{"T2_3.TaxableIncome", "80000"}, {"AT112_2.AlbertaTI", "75000"}}, "75000", "0", "1", "75000"},
      {"schedule 12 loss", {{"T2_3.TaxableIncome", "80000"}, {"AT112_2.AlbertaTI", "-3000"}}, "-3000", "0", "1", "0"},
      // (80,000 - 10,000) x 0.4 = 28,000.
      {"royalty deduction and allocation", {{"T2_3.TaxableIncome", "80000"}, {"AT176.AT5Line021", "10000"}, {"AT271.AT2ColumnI", "0.4"}},
       "80000", "10000", "0.4", "28000"},
      {"royalty deduction above income", {{"T2_3.TaxableIncome", "8000"}, {"AT176.AT5Line021", "10000"}}, "8000", "10000", "1", "0"},
      // 33,333 x 0.333333 = 11,110.9889 -> 11,111.
      {"allocation rounds", {{"T2_3.TaxableIncome", "33333"}, {"AT271.AT2ColumnI", "0.333333"}}, "33333", "0", "0.333333", "11111"},
  };
  for (const IncomeCase& c : cases) {
    SCOPED_TRACE(c.what);
    Page2 r;
    r.period("2013.001", "2013.365", "365");
    for (auto& [cell, v] : c.given) {
      // Cells are written Page.Cell and split at the first dot, so "AT271.AT2ColumnI" sets
      // AT2ColumnI on page AT271.
      std::string s(cell);
      r.amount(s.substr(0, s.find('.')), s.substr(s.find('.') + 1), v);
    }
    EXPECT_EQ(r.at("AT1_2", "Line62A"), c.line062);
    EXPECT_EQ(r.at("AT1_2", "Line64A"), c.line064);
    EXPECT_EQ(r.at("AT1_2", "Line65A"), c.line065);
    EXPECT_EQ(r.at("AT1_2", "Line66A"), c.line066);
  }
}

// Initialised by position, so the order of the members is the order of the figures in each row.
// The instalments in rtcInst are the one input that lowers the credits: 300 - 100 in the second
// row.
struct BalanceCase {
  const char* what;
  const char *sbd, *mp, *ftc, *political, *other;      // lines 070 to 076
  const char *sred, *instalments, *rtc, *rtcInst, *cg, *otherCredits;  // lines 081 to 087
  bool applyToNext;
  const char *line079, *line080, *line088, *line090, *line091, *line092;
};

// Basic tax 10,000 (100,000 of taxable income in 2013).
TEST(AlbertaReturnPage2, DeductionsCreditsAndBalance) {
  const BalanceCase cases[] = {
      {"tax owing", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", false, "0", "10000", "0", "10000", "10000", ""},
      // 10,000 - (3,000 + 500 + 200 + 100 + 50) = 6,150; credits 1,000 + 4,000 + 300 - 100 + 20 + 30 = 5,250.
      {"deductions and credits", "3000", "500", "200", "100", "50", "1000", "4000", "300", "100", "20", "30", false, "3850",
       "6150", "5250", "900", "900", ""},
      {"deductions above the tax", "9000", "2000", "0", "0", "0", "0", "0", "0", "0", "0", "0", false, "11000", "0", "0", "0",
       "0", ""},
      {"overpayment refunded", "0", "0", "0", "0", "0", "0", "12500", "0", "0", "0", "0", false, "0", "10000", "12500",
       "-2500", "0", "1"},
      {"overpayment applied", "0", "0", "0", "0", "0", "0", "12500", "0", "0", "0", "0", true, "0", "10000", "12500", "-2500",
       "0", "2"},
  };
  for (const BalanceCase& c : cases) {
    SCOPED_TRACE(c.what);
    Page2 r;
    r.period("2013.001", "2013.365", "365");
    r.amount("T2_3", "TaxableIncome", "100000");
    r.amount("AT2", "AT1Line031", c.sbd);
    // Amounts of page 2's own input cells are typed with enter; those that page 2 takes from
    // schedules are given on the schedule's page.
    r.enter("AT1_2", "Line71A", c.mp);
    r.amount("AT201", "AlbertaNBFTC", c.ftc);
    r.amount("AT5", "AT8Line30", c.political);
    r.enter("AT1_2", "AT1_2_35", c.other);
    r.amount("AT190_2", "AT190Line120", c.sred);
    r.enter("AT1_2", "AT1_2_41", c.instalments);
    r.amount("AT4", "AT6Line10", c.rtc);
    r.amount("AT4", "AT6Line12", c.rtcInst);
    r.enter("AT1_2", "AT1_2_44", c.cg);
    r.enter("AT1_2", "AT1_2_45", c.otherCredits);
    // The box is touched only when the row asks for it, so the other rows run with it as the page
    // leaves it.
    if (c.applyToNext) r.enter("AT1_2", "AT1_2_50", TaxValue::initBool(true));
    EXPECT_EQ(r.at("AT1_2", "AT1_2_38"), c.line079);
    EXPECT_EQ(r.at("AT1_2", "Line80A"), c.line080);
    EXPECT_EQ(r.at("AT1_2", "Line88A"), c.line088);
    EXPECT_EQ(r.at("AT1_2", "Line90A"), c.line090);
    EXPECT_EQ(r.at("AT1_2", "Line91A"), c.line091);
    // Read as text because a blank code has to be told apart from 0.
    EXPECT_EQ(r.str("AT1_2", "AT1_2_51"), c.line092);
  }
}

// One return is changed step by step, so the order of the steps matters: each check relies on the
// cells given, erased or typed before it.
TEST(AlbertaReturnPage2, SchedulesDifferAndPageFunctions) {
  Page2 r;
  r.period("2013.001", "2013.365", "365");
  r.amount("T2_3", "TaxableIncome", "50000");
  // With schedule 4 but a blank schedule 12, Alberta taxable income is the federal one.
  r.amount("SCH4_2", "S4Line330", "0");
  EXPECT_FALSE(r.on("AT1_2", "Line60A"));
  // Takes the schedule out of the return again, so that the next step has a differing schedule 12
  // and no schedule 4.
  r.forms.erase("SCH4_2");
  // Without schedule 4 line 060 stays no even when schedule 12 differs.
  r.amount("AT112_2", "AlbertaTI", "40000");
  EXPECT_FALSE(r.on("AT1_2", "Line60A"));
  // AT1_2_2 is the opposite answer to Line60A and must turn with it, as AT1_2_4 does with Line61A.
  EXPECT_TRUE(r.on("AT1_2", "AT1_2_2"));
  r.amount("SCH4_2", "S4Line330", "0");
  // Both conditions now hold, schedule 4 present and 40,000 against the federal 50,000. The run is
  // forced before the boxes already read are read again.
  r.forceExecution();
  EXPECT_TRUE(r.on("AT1_2", "Line60A"));
  EXPECT_FALSE(r.on("AT1_2", "AT1_2_2"));
  EXPECT_FALSE(r.on("AT1_2", "Line61A"));
  r.amount("AT170", "ABTaxReservesDiffer", "25");
  r.forceExecution();
  EXPECT_TRUE(r.on("AT1_2", "Line61A"));
  EXPECT_FALSE(r.on("AT1_2", "AT1_2_4"));
  // The small business deduction schedule and the project list come in with their conditions.
  EXPECT_FALSE(r.on("AT1_2", "AT1_2_58"));
  // Each amount serves one condition: SBDBasis for AT1_2_58 and page AT2, S32Line050 for AT1_2_62
  // and page AT190_L. Both functions have to be on and both pages present after the run.
  r.amount("T2_4", "SBDBasis", "1");
  r.amount("T661", "S32Line050", "2");
  r.forceExecution();
  EXPECT_TRUE(r.on("AT1_2", "AT1_2_58"));
  EXPECT_TRUE(r.on("AT1_2", "AT1_2_62"));
  EXPECT_TRUE(r.ifForm("AT2"));
  EXPECT_TRUE(r.ifForm("AT190_L"));
  // No associated corporation on the work chart: no agreement page.
  EXPECT_FALSE(r.on("AT1_2", "AT1_2_59"));
  EXPECT_FALSE(r.ifForm("AT2_2"));
  // The filing corporation and two associates on the work chart's copies bring it in.
  r.addPage("AssociateWorkchart", 3);
  // Copies count from 0, so the three are 0, 1 and 2, and each one needs its own tick. The cells
  // are typed with enter, and the checks follow without a forced run.
  for (int c = 0; c < 3; ++c) r.enter("AssociateWorkchart", "ValidAssociates", TaxValue::initBool(true), c);
  EXPECT_TRUE(r.on("AT1_2", "AT1_2_59"));
  EXPECT_TRUE(r.ifForm("AT2_2"));
}

// The three signing officer lines repeat the identification page's texts unchanged, and the footer
// note goes away once the certified value is 1.
TEST(AlbertaReturnPage2, FooterAndSigningOfficer) {
  Page2 r;
  r.text("ID", "Line950", "Tremblay");
  r.text("ID", "Line951", "Anne");
  r.text("ID", "Line954", "President");
  EXPECT_EQ(r.str("AT1_2", "Line097A"), "Tremblay");
  EXPECT_EQ(r.str("AT1_2", "Line098A"), "Anne");
  EXPECT_EQ(r.str("AT1_2", "Line099A"), "President");
  EXPECT_EQ(r.str("AT1_2", "seeCalc188"), "Not Valid For Submission");
  r.values["albertacertified"] = "1";
  // The footer was already read with the note in it, so a new run comes before the second reading.
  r.forceExecution();
  EXPECT_EQ(r.str("AT1_2", "seeCalc188"), "");
}

// --- page 1

TEST(AlbertaReturnPage1, MailingAddressFollowsIdentification) {
  // Two sources are tested in one return: first the company address from the texts, then the
  // mailing address, which takes over as a whole. Lines the mailing address lacks turn blank and
  // do not keep the company's suite, city or postal code.
  AlbertaReturn r;
  r.addPage("AT1_1");
  // Assigns the whole map, so anything put into texts earlier would be lost.
  r.texts = {{"CoAddress1", "10 Jasper Ave"}, {"CoAddressLine", "Suite 5"}, {"CoCity", "Edmonton"},
             {"ProvRes", "Alberta"}, {"POProv", "8"}, {"CountryCode", "CA"}, {"PCode", "T5J1A1"}};
  EXPECT_EQ(r.str("AT1_1", "Line012A"), "10 Jasper Ave");
  EXPECT_EQ(r.str("AT1_1", "Line013A"), "Suite 5");
  EXPECT_EQ(r.str("AT1_1", "Line014A"), "Edmonton");
  EXPECT_EQ(r.str("AT1_1", "Line015A"), "Alberta");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_12"), "8");
  EXPECT_EQ(r.str("AT1_1", "Line016A"), "CA");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_15"), "");
  EXPECT_EQ(r.str("AT1_1", "Line017A"), "T5J1A1");
  // As soon as the identification page has a mailing address, every line comes from it.
  r.text("ID", "Mail2", "PO Box 7");
  r.text("ID", "Mail4", "WA");
  r.text("ID", "MailCountry", "us");
  r.forceExecution();
  EXPECT_EQ(r.str("AT1_1", "Line012A"), "PO Box 7");
  EXPECT_EQ(r.str("AT1_1", "Line013A"), "");
  EXPECT_EQ(r.str("AT1_1", "Line014A"), "");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_12"), "WA");
  // The country test is case-sensitive: a lower-case code passes through.
  EXPECT_EQ(r.str("AT1_1", "AT1_1_15"), "us");
  EXPECT_EQ(r.str("AT1_1", "Line017A"), "");
}

// The first letter of the postal code decides when it points to a province: T gives AB although
// province 7 was entered, and a small v gives BC. A blank code, or one starting with a digit such
// as 98101, leaves the entered province standing.
TEST(AlbertaReturnPage1, AssessmentAddressProvince) {
  struct Case {
    const char *postal, *province, *expected;
  };
  const Case cases[] = {{"T2P 1J9", "7", "AB"}, {"", "7", "7"}, {"98101", "60", "60"}, {"v6b 1a1", "", "BC"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.postal);
    AlbertaReturn r;
    r.addPage("AT1_1");
    r.enterText("AT1_1", "AAA4", c.postal);
    r.enterText("AT1_1", "Line022A", c.province);
    EXPECT_EQ(r.str("AT1_1", "AT1_1_34"), c.expected);
  }
}

TEST(AlbertaReturnPage1, IdentificationTexts) {
  AlbertaReturn r;
  r.addPage("AT1_1");
  r.amount("T2_1", "Federal", "1");
  r.texts["CompanyName"] = std::string(180, 'x');
  // Set in both places because the number is read in two ways: the spaced form below keeps the
  // leading zero, the joined form does not.
  r.texts["BN"] = r.values["BN"] = "012345678";
  // Read back through at as a number, so 0987654 is expected as 987654.
  r.values["ProvAccountNo"] = "0987654";
  r.text("T2_1", "RCTSub", "0001");
  EXPECT_EQ(r.str("AT1_1", "Line10A"), std::string(175, 'x'));
  EXPECT_EQ(r.str("AT1_1", "AT1_1_6"), "012345678 RC 0001");
  // Read as a number the business number loses its leading zero.
  EXPECT_EQ(r.str("AT1_1", "AT1_1_7"), "12345678RC0001");
  EXPECT_EQ(r.at("AT1_1", "AT1_1_4"), "987654");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_2"), "PJ47");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_55"), "9999");
  // Three spaces count as an entry: they pass through as they are, where the untouched cell gave
  // 9999.
  r.enterText("AT1_1", "ASIC", "   ");
  EXPECT_EQ(r.str("AT1_1", "AT1_1_55"), "   ");
}

// The codes do not run in step with the types: 2, 3 and 4 move up by one, 5 stays, 6 becomes 2,
// and 4 and 5 share code 5. Type 0 stays 0.
TEST(AlbertaReturnPage1, TypeOfCorporationCode) {
  const std::pair<const char*, const char*> cases[] = {{"1", "1"}, {"2", "3"}, {"3", "4"}, {"4", "5"},
                                                       {"5", "5"}, {"6", "2"}, {"0", "0"}};
  for (auto& [type, code] : cases) {
    SCOPED_TRACE(type);
    AlbertaReturn r;
    r.addPage("AT1_1");
    r.values["CompanyType"] = type;
    EXPECT_EQ(r.at("AT1_1", "AT1_1_53"), code);
  }
}

// Names are written Page.Cell in both lists, and a cell left out is simply not set. The six
// results are checked in each row, so a row also proves that its input does not disturb the other
// codes.
struct CodeCase {
  const char* what;
  std::vector<std::pair<const char*, bool>> flags;  // ID page answers and boxes of the page
  std::vector<std::pair<const char*, const char*>> amounts;
  const char *yearEnd039, *currency041, *final051, *date052, *date053, *special030;
};

TEST(AlbertaReturnPage1, ReasonAndStatusCodes) {
  // Several codes need two inputs together. The approval tick changes code 2 to 1 only with a
  // change of control, and the date in AT1_1_56 shows only with a final year, whereas the one in
  // AT1_1_69 shows without it. A final return with no reason gives 5; with two reasons ticked, a
  // single code, 3, results. A typed status of 5 gives 0, while the exemption gives 5.
  const CodeCase cases[] = {
      {"nothing", {}, {}, "0", "0", "0", "0", "0", "0"},
      {"control acquired", {{"ID.ControlChanged", true}}, {}, "2", "0", "0", "0", "0", "0"},
      {"control acquired, CRA approved", {{"ID.ControlChanged", true}, {"AT1_1.AT1_1_20", true}}, {}, "1", "0", "0", "0",
       "0", "0"},
      {"reason without a change", {{"AT1_1.AT1_1_20", true}}, {}, "0", "0", "0", "0", "0", "0"},
      {"United Kingdom", {{"AT1_1.AT1_1_29", true}}, {}, "0", "2", "0", "0", "0", "0"},
      {"final return, no reason", {{"ID.FinalReturn", true}}, {}, "0", "0", "5", "0", "0", "0"},
      {"final year, amalgamation", {{"ID.FinalYear", true}}, {{"AT1_1.AT1_1_56", "2013.200"}}, "0", "0", "1", "2013.2",
       "0", "0"},
      {"final return, bankruptcy and wind-up", {{"ID.FinalReturn", true}, {"AT1_1.AT1_1_61", true}, {"AT1_1.AT1_1_63", true}},
       {}, "0", "0", "3", "0", "0", "0"},
      {"dates without a final return", {}, {{"AT1_1.AT1_1_56", "2013.200"}, {"AT1_1.AT1_1_69", "2013.300"}}, "0", "0", "0",
       "0", "2013.3", "0"},
      {"status code 3", {}, {{"AT1_1.AT1_1_76", "3"}}, "0", "0", "0", "0", "0", "3"},
      {"status code 5 ticks nothing", {}, {{"AT1_1.AT1_1_76", "5"}}, "0", "0", "0", "0", "0", "0"},
      {"exempt", {}, {{"T2_1.TaxExempt", "1"}}, "0", "0", "0", "0", "0", "5"},
  };
  for (const CodeCase& c : cases) {
    SCOPED_TRACE(c.what);
    AlbertaReturn r;
    r.addPage("AT1_1");
    auto split = [](const std::string& s) { return std::make_pair(s.substr(0, s.find('.')), s.substr(s.find('.') + 1)); };
    for (auto& [cell, v] : c.flags) {
      auto [p, n] = split(cell);
      // Page 1 is the page under test, so its cells are typed as a user would; cells of other
      // pages are given.
      if (p == "AT1_1") r.enter(p, n, TaxValue::initBool(v));
      else r.flag(p, n, v);
    }
    for (auto& [cell, v] : c.amounts) {
      auto [p, n] = split(cell);
      if (p == "AT1_1") r.enter(p, n, v);
      else r.amount(p, n, v);
    }
    // Runs once after both lists are in, so that no code is read from half the input.
    r.forceExecution();
    EXPECT_EQ(r.at("AT1_1", "AT1_1_24"), c.yearEnd039);
    EXPECT_EQ(r.at("AT1_1", "Line041A"), c.currency041);
    EXPECT_EQ(r.at("AT1_1", "AT1_1_70"), c.final051);
    // Dates come back as numbers, so 2013.200 is expected as 2013.2.
    EXPECT_EQ(r.at("AT1_1", "AT1_1_71"), c.date052);
    EXPECT_EQ(r.at("AT1_1", "AT1_1_72"), c.date053);
    EXPECT_EQ(r.at("AT1_1", "AlbertaSpecial"), c.special030);
  }
}

// Revenue adds up first and is rounded afterwards: 1,200 + 299 = 1,499 dollars, shown as 1
// thousand. Assets of 2,600 show as 3. The dollar cells keep the exact sums.
TEST(AlbertaReturnPage1, GrossRevenueAndAssetsInThousands) {
  AlbertaReturn r;
  r.addPage("AT1_1");
  r.amount("G8299_1", "G8299_8299", "1200");
  r.amount("G9659_1", "G9659_9659", "299");
  r.amount("G100", "G100_2599", "2600");
  EXPECT_EQ(r.at("AT1_1", "Line47A"), "1");
  EXPECT_EQ(r.at("AT1_1", "AT1_1_41"), "1499");
  EXPECT_EQ(r.at("AT1_1", "AT1_1_44"), "3");
  EXPECT_EQ(r.at("AT1_1", "AT1_1_47"), "2600");
  // With GIFI revenue a typed line 047 changes nothing in dollars.
  r.enter("AT1_1", "Line47A", "250");
  EXPECT_EQ(r.at("AT1_1", "AT1_1_41"), "1499");
  // A new return without GIFI amounts, where the typed thousands are the source: 250 becomes
  // 250,000 and 12 becomes 12,000.
  AlbertaReturn s;
  s.addPage("AT1_1");
  s.enter("AT1_1", "Line47A", "250");
  s.enter("AT1_1", "AT1_1_44", "12");
  EXPECT_EQ(s.at("AT1_1", "AT1_1_41"), "250000");
  EXPECT_EQ(s.at("AT1_1", "AT1_1_47"), "12000");
}

// Each row after the first changes one condition, so a failure names the condition responsible:
// the return has to be chosen, not exempt from filing, and without the UnprintableAT1 box.
TEST(AlbertaReturnPage1, PrintSwitch) {
  struct Case {
    const char* what;
    const char* chosen;
    bool exempt, bank;
    bool prints;
  };
  const Case cases[] = {{"chosen", "1", false, false, true},
                        {"not chosen", "0", false, false, false},
                        {"exempt from filing", "1", true, false, false},
                        {"a bank", "1", false, true, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AlbertaReturn r;
    r.addPage("AT1_1");
    r.values["bReturnChosen"] = c.chosen;
    r.flag("AT100", "AT1Exempt", c.exempt);
    // The box is given directly, as the diagnostics page that works it out is not added here.
    r.flag("AT1_D", "UnprintableAT1", c.bank);
    EXPECT_EQ(r.on("AT1_1", "PrintAT1"), c.prints);
  }
}

}  // namespace
}  // namespace ld::albertareturn
