// The Alberta summary of AT1 exemption over hand-worked returns: the eight statements, the
// exemption, the schedules its page functions bring in and the constants other pages read.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::albertatests {
namespace {

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct Exemption : testing::EngineReturn {
  Exemption() { addPage("AT100"); }
  bool flag(const std::string& cell) { return read("AT100", cell)->boolValue(); }
  bool brought(const std::string& form) { return std::count(included.begin(), included.end(), form) > 0; }
};

TEST(AlbertaExemption, StatementsAndExemption) {
  struct Case {
    const char* name;
    const char* type;
    const char *line62, *line83, *line64;
    bool line60;
    const char* line47;
    bool tick2, tick8;
    std::vector<bool> yes;  // statements 1 to 8
    bool exempt;
  };
  // AT1 line 62A is taxable income (0 or less answers Yes, within the engine's tolerance),
  // 83A the royalty credit, 64A the royalty deduction, 60A whether balances differ, 47A the
  // gross revenue in thousands (500 still answers Yes).
  const Case cases[] = {
      {"all yes", "1", "0", "0", "0", false, "500", true, true, {1, 1, 1, 1, 1, 1, 1, 1}, true},
      {"revenue 501", "1", "0", "0", "0", false, "501", true, true, {1, 1, 1, 1, 1, 1, 0, 1}, false},
      {"professional corporation, a loss", "6", "-100", "0", "0", false, "10", true, true, {1, 1, 1, 1, 1, 1, 1, 1}, true},
      {"public corporation", "2", "0", "0", "0", false, "10", true, true, {0, 1, 1, 1, 1, 1, 1, 1}, false},
      {"taxable income within tolerance", "1", "0.00000005", "0", "0", false, "10", true, true, {1, 1, 1, 1, 1, 1, 1, 1}, true},
      {"taxable income of a cent", "1", "0.01", "0", "0", false, "10", true, true, {1, 1, 0, 1, 1, 1, 1, 1}, false},
      {"royalty credit and deduction", "1", "0", "25", "3", false, "10", true, true, {1, 1, 1, 0, 0, 1, 1, 1}, false},
      {"balances differ", "1", "0", "0", "0", true, "10", true, true, {1, 1, 1, 1, 1, 0, 1, 1}, false},
      {"user boxes left empty", "1", "0", "0", "0", false, "10", false, false, {1, 0, 1, 1, 1, 1, 1, 0}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Exemption r;
    r.values["CompanyType"] = c.type;
    r.given("AT1_2", "Line62A", num(c.line62));
    r.given("AT1_2", "Line83A", num(c.line83));
    r.given("AT1_2", "Line64A", num(c.line64));
    r.given("AT1_2", "Line60A", TaxValue::initBool(c.line60));
    r.given("AT1_1", "Line47A", num(c.line47));
    if (c.tick2) r.enter("AT100", "AT100_3", TaxValue::initBool(true));
    if (c.tick8) r.enter("AT100", "AT100_15", TaxValue::initBool(true));
    r.forceExecution();
    for (int s = 0; s < 8; ++s) {
      EXPECT_EQ(r.flag("AT100_" + std::to_string(2 * s + 1)), c.yes[s]) << "statement " << s + 1;
      EXPECT_EQ(r.flag("AT100_" + std::to_string(2 * s + 2)), !c.yes[s]) << "No box of statement " << s + 1;
    }
    EXPECT_EQ(r.flag("AT1Exempt"), c.exempt);
  }
}

// Without the AT1 return the statements it answers read Yes; a missing corporation type No.
TEST(AlbertaExemption, AbsentReturnPages) {
  Exemption r;
  for (const char* c : {"AT100_5", "AT100_7", "AT100_9", "AT100_11", "AT100_13"}) EXPECT_TRUE(r.flag(c)) << c;
  EXPECT_FALSE(r.flag("AT100_1"));
  EXPECT_FALSE(r.flag("AT1Exempt"));
}

TEST(AlbertaExemption, SchedulesBroughtIn) {
  {
    Exemption r;  // nothing calls for them
    for (const char* f : {"AT100_21", "AT100_24", "AT100_26", "AT100_28", "AT100_30", "AT100_56"})
      EXPECT_FALSE(r.flag(f)) << f;
    EXPECT_TRUE(r.included.empty());
  }
  {
    // A foreign investment credit of a cent brings AT201; a schedule 4 loss AT293; amounts on
    // schedule 5 AT271. The condition strictly between 0 and 1 never holds for a 0/1 flag.
    Exemption r;
    r.given("FTC_NB", "NetPFTCAvailable", num("0.01"));
    r.given("FTC_NB", "NBFTCPage", num("9"));
    r.given("S4", "T2CYLosses", TaxValue::initBool(true));
    r.given("S5", "MultipleAlloc", num("2"));
    for (const char* f : {"AT100_21", "AT100_28", "AT100_56"}) EXPECT_TRUE(r.flag(f)) << f;
    EXPECT_EQ(r.number("AT100", "AT100_27"), "1");
    EXPECT_FALSE(r.flag("AT100_30"));
    EXPECT_FALSE(r.flag("AT100_24"));  // a request for copies answers no
    // Nine charts ask for two copies of AT201.
    const std::vector<std::pair<std::string, int>> asked{{"AT201", 2}};
    EXPECT_EQ(r.copiesAsked, asked);
    for (const char* f : {"AT201", "AT293", "AT271"}) EXPECT_TRUE(r.brought(f)) << f;
  }
  {
    // Schedule 27's deduction for a period that began before April 2001 names no form.
    Exemption r;
    r.given("S27", "MPPD", num("100"));
    r.values["FYStart"] = "2001.090";
    EXPECT_TRUE(r.flag("AT100_26"));
    r.values["FYStart"] = "2013.001";
    r.forceExecution();
    EXPECT_FALSE(r.flag("AT100_26"));
  }
}

TEST(AlbertaExemption, ConstantsAndWorksheetCopies) {
  Exemption r;
  const std::pair<const char*, const char*> numbers[] = {{"AT201", "8"}, {"AT271", "5"}, {"AT21", "3"},  {"AT22", "4"},
                                                         {"AT18", "33"}, {"AT20", "35"}, {"AT173", "37"}, {"AT13", "22"},
                                                         {"AT14", "23"}, {"AT15", "25"}, {"AT16", "31"}, {"AT17", "32"}};
  for (auto [cell, v] : numbers) EXPECT_EQ(r.number("AT100", cell), v) << cell;
  EXPECT_EQ(r.read("AT100", "AT261")->stringValue(), "AT293");
  EXPECT_EQ(r.number("AT100", "LastAT13PageNo"), "0");
  r.given("CCAW", "AT13PageNo", num("3"));
  r.forceExecution();
  EXPECT_EQ(r.number("AT100", "LastAT13PageNo"), "3");
}

}  // namespace
}  // namespace ld::albertatests
