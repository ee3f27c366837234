// Pages 1 to 4 of schedule 12: pools, proposed claims, closing balances and the flags that
// decide whether the schedule is used, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::capitalresourcestests {
namespace {

// Types figures into the four pages of schedule 12 and reads the calculated cells back. The pages
// must all be present, because balances travel between them: a credit on page 4 reaches page 3,
// and a pool on one page switches on flags on the others. The fixture supplies the values of the
// main return, and each case or block starts from a new one so that nothing typed earlier lingers.
// A table covers the amounts, and separate tests cover the use of the schedule, the language
// markers and the claims passed to schedule 1.
Decimal d(const char* s) { return Decimal::parse(s); }

struct Schedule12 : testing::EngineReturn {
  Schedule12() {
    for (const char* page : {"S12", "S12_2", "S12_3", "S12_4"}) addPage(page);
    given("T2_1", "PrintT2", TaxValue::initDouble(d("1")));
    given("T2_1", "ONHarmonized", TaxValue::initDouble(d("0")));
  }
};

// One shape serves for values supplied, typed and expected. Only typed cells go through put(), so
// "yes" works there alone; the other two lists are parsed as decimals.
struct Cell {
  const char *page, *cell, *value;
};

// A value "yes" ticks a check box; any other is an amount.
void put(Schedule12& r, const Cell& c) {
  // The conversion to std::string matters: comparing two const char* would compare addresses, not
  // text.
  if (std::string(c.value) == "yes")
    r.enter(c.page, c.cell, TaxValue::initBool(true));
  else
    r.enter(c.page, c.cell, c.value);
}

TEST(Schedule12, PoolsClaimsAndBalances) {
  struct Case {
    // Shown with any failure through SCOPED_TRACE, so it should tell the cases apart.
    const char* name;
    // given holds values from outside the four pages, entries what the user types, and expected
    // the cells read afterwards; cells not listed there are not checked.
    std::vector<Cell> given, entries, expected;
  };
  const Case cases[] = {
      // page 1: the mining exploration claim proposed is the lesser of the pool and a quarter of net income
      {"claim limited by income", {{"S1_3", "NIPreResource", "8000"}}, {{"S12", "S12Line150", "5000"}},
       {{"S12", "S12_34", "5000"}, {"S12", "S12Line170", "2000"}, {"S12", "S12Line175", "3000"}}},
      {"claim limited by the pool", {{"S1_3", "NIPreResource", "40000"}}, {{"S12", "S12Line150", "5000"}},
       {{"S12", "S12Line170", "5000"}, {"S12", "S12Line175", "0"}}},
      // (1,000 - 2,000) / 4 is negative
      {"income below lines 115 and 140", {{"S1_3", "NIPreResource", "1000"}},
       {{"S12", "S12Line101", "5000"}, {"S12", "S12Line115", "2000"}, {"S12", "S12Line150", "5000"}},
       {{"S12", "S12Line170", "0"}, {"S12", "S12Line175", "5000"}, {"S12", "S12Line120", "3000"}}},
      {"typed claim above the pool", {}, {{"S12", "S12Line150", "5000"}, {"S12", "S12Line170", "9000"}},
       {{"S12", "S12Line175", "0"}, {"S12", "CMEDB", "1"}}},
      {"transfer above the base", {}, {{"S12", "S12Line101", "100"}, {"S12", "S12Line110", "300"}},
       {{"S12", "S12_21", "-200"}, {"S12", "S12Line120", "0"}}},
      {"successor base", {}, {{"S12", "S12Line126", "700"}, {"S12", "S12Line132", "300"}, {"S12", "S12Line140", "400"}},
       {{"S12", "S12_22", "1000"}, {"S12", "S12Line145", "600"}, {"S12", "S12_28", "0"}}},
      // page 2: the claim proposed is the whole positive subtotal
      {"exploration, regular", {}, {{"S12_2", "S12Line200", "10000"}, {"S12_2", "S12Line205", "5000"}, {"S12_2", "S12line225", "1000"}},
       {{"S12_2", "S12_2_28", "14000"}, {"S12_2", "S12Line245", "14000"}, {"S12_2", "S12Line249", "0"}, {"S12_2", "CCEE", "1"}}},
      {"exploration, typed claim", {},
       {{"S12_2", "S12Line200", "10000"}, {"S12_2", "S12Line205", "5000"}, {"S12_2", "S12line225", "1000"}, {"S12_2", "S12Line245", "4000"}},
       {{"S12_2", "S12Line249", "10000"}}},
      {"exploration, claim above subtotal", {},
       {{"S12_2", "S12Line200", "14000"}, {"S12_2", "S12Line245", "20000"}}, {{"S12_2", "S12Line249", "0"}}},
      // 700 - 700 + 0 + 0: the page counts as empty
      {"exploration, deductions only", {}, {{"S12_2", "S12Line230", "700"}},
       {{"S12_2", "S12_2_28", "-700"}, {"S12_2", "S12Line245", "0"}, {"S12_2", "S12Part3Used", "-700"}, {"S12_2", "CCEE", "0"}}},
      {"exploration, lines 243 and 244", {}, {{"S12_2", "S12Line200", "1000"}, {"S12_2", "S12Line243", "100"}, {"S12_2", "S12Line244", "200"}},
       {{"S12_2", "S12_2_28", "700"}}},
      {"exploration, successor", {}, {{"S12_2", "S12Line250", "3000"}, {"S12_2", "S12_2_27", "500"}},
       {{"S12_2", "S12_2_29", "2500"}, {"S12_2", "S12Line295", "2500"}, {"S12_2", "S12Line299", "0"}}},
      {"exploration, claim without a pool", {}, {{"S12_2", "S12Line206", "100"}, {"S12_2", "S12Line245", "500"}},
       {{"S12_2", "S12_2_34", "1"}}},
      {"exploration, successor claim without a pool", {}, {{"S12_2", "S12_2_7", "100"}, {"S12_2", "S12Line295", "50"}},
       {{"S12_2", "S12_2_35", "1"}}},
      // page 3: 30 % rounded to whole dollars
      {"development, regular", {}, {{"S12_3", "S12Line300", "10000"}, {"S12_3", "S12Line303", "5000"}, {"S12_3", "S12Line320", "1000"}},
       {{"S12_3", "S12_3_30", "14000"}, {"S12_3", "S12Line345", "4200"}, {"S12_3", "S12Line349", "9800"}}},
      {"development, rounding", {}, {{"S12_3", "S12Line300", "1001"}},
       {{"S12_3", "S12Line345", "300"}, {"S12_3", "S12Line349", "701"}}},
      {"development, successor", {}, {{"S12_3", "S12Line350", "3000"}},
       {{"S12_3", "S12Line395", "900"}, {"S12_3", "S12Line399", "2100"}}},
      // a negative regular subtotal is claimed in full
      {"development, negative regular", {}, {{"S12_3", "S12Line315", "700"}},
       {{"S12_3", "S12_3_30", "-700"}, {"S12_3", "S12Line345", "-700"}, {"S12_3", "S12Line349", "0"},
        {"S12_3", "S12Part4Used", "-700"}, {"S12_3", "CCDE", "1"}, {"S12_3", "S12_3_36", "1"}}},
      // the negative successor subtotal reaches the regular column through line 335
      {"development, negative successor", {}, {{"S12_3", "S12Line365", "500"}},
       {{"S12_3", "S12_3_31", "-500"}, {"S12_3", "S12Line395", "0"}, {"S12_3", "S12Line335", "500"},
        {"S12_3", "S12_3_30", "-500"}, {"S12_3", "S12Line345", "-500"}, {"S12_3", "S12Part4Used", "-1000"}}},
      {"development, successor claim without a pool", {}, {{"S12_3", "S12Line357", "100"}, {"S12_3", "S12Line395", "50"}},
       {{"S12_3", "S12_3_37", "1"}}},
      // the oil and gas pool's credit balance: line 330 when designated, else line 380
      {"oil and gas credit, designated", {}, {{"S12_4", "S12Line420", "2000"}, {"S12_4", "COGDesignation", "yes"}},
       {{"S12_4", "COGPool", "-2000"}, {"S12_3", "S12Line330", "2000"}, {"S12_3", "S12Line380", "0"}}},
      {"oil and gas credit, not designated", {}, {{"S12_4", "S12Line420", "2000"}},
       {{"S12_3", "S12Line330", "0"}, {"S12_3", "S12Line380", "2000"}, {"S12_3", "S12_3_31", "-2000"}}},
      // page 4: 10 % rounded to whole dollars
      {"oil and gas, regular", {}, {{"S12_4", "S12Line400", "10000"}, {"S12_4", "S12Line405", "2344"}},
       {{"S12_4", "COGPool", "12344"}, {"S12_4", "S12Line445", "1234"}, {"S12_4", "S12Line449", "11110"},
        {"S12_4", "CCOGPE", "1"}, {"S12_4", "S12Part5Used", "12344"}}},
      {"oil and gas, negative successor", {}, {{"S12_4", "S12Line490", "5000"}},
       {{"S12_4", "S12_4_21", "-5000"}, {"S12_4", "S12Line440", "5000"}, {"S12_4", "COGPool", "-5000"},
        {"S12_4", "S12Line495", "0"}, {"S12_4", "S12Line499", "0"}}},
      {"oil and gas, negative successor designated", {}, {{"S12_4", "S12Line490", "5000"}, {"S12_4", "COGDesignation", "yes"}},
       {{"S12_4", "S12Line440", "0"}, {"S12_4", "COGPool", "0"}}},
      {"oil and gas, credit moved", {}, {{"S12_4", "S12Line405", "1000"}, {"S12_4", "S12Line490", "1000"}},
       {{"S12_4", "S12Line440", "1000"}, {"S12_4", "COGPool", "0"}, {"S12_4", "S12Part5Used", "-1000"}}},
      {"oil and gas, credit designated", {}, {{"S12_4", "S12Line405", "1000"}, {"S12_4", "S12Line490", "1000"}, {"S12_4", "COGDesignation", "yes"}},
       {{"S12_4", "S12Line440", "0"}, {"S12_4", "COGPool", "1000"}, {"S12_4", "S12Part5Used", "0"}}},
      {"oil and gas, successor only", {}, {{"S12_4", "S12Line450", "100"}},
       {{"S12_4", "CCOGPE", "0"}, {"S12_4", "S12Part5Used", "100"}, {"S12_4", "S12Line495", "10"}}},
      {"oil and gas, claims without pools", {}, {{"S12_4", "S12Line445", "50"}, {"S12_4", "S12Line485", "10"}, {"S12_4", "S12Line495", "50"}},
       {{"S12_4", "S12_4_29", "1"}, {"S12_4", "S12_4_30", "1"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule12 r;
    // The income page S1_3 is not added by the fixture, so its NIPreResource figure has to be
    // supplied here instead of typed.
    for (const Cell& g : c.given) r.given(g.page, g.cell, TaxValue::initDouble(d(g.value)));
    for (const Cell& e : c.entries) put(r, e);
    // Flags are compared as numbers too, 1 for on and 0 for off. The page and cell are added to
    // the message because a case can check several cells.
    for (const Cell& e : c.expected) EXPECT_EQ(r.read(e.page, e.cell)->doubleValue(), d(e.value)) << e.page << "." << e.cell;
  }
}

TEST(Schedule12, UseOfTheScheduleAndInclusions) {
  {
    Schedule12 r;
    for (const char* flag : {"IncludeT2S12", "PrintResources", "S12_12", "CEDB", "CMEDB", "S12_40", "S12_44"})
      EXPECT_FALSE(r.read("S12", flag)->boolValue()) << flag;
    // The character at index 4 is the page digit, and it picks the cell, since the same flag has a
    // different number on each page: S12_2_38, S12_3_40 and S12_4_33.
    for (const char* page : {"S12_2", "S12_3", "S12_4"}) EXPECT_FALSE(r.read(page, std::string(page) + "_" + (page[4] == '2' ? "38" : page[4] == '3' ? "40" : "33"))->boolValue()) << page;
    EXPECT_TRUE(r.included.empty());
  }
  {
    // line 115 alone: a claim without a base, and the schedule is not counted as used
    Schedule12 r;
    r.enter("S12", "S12Line115", "300");
    EXPECT_TRUE(r.read("S12", "S12_27")->boolValue());
    // CEDB comes on from the entry alone, while IncludeT2S12 two lines further on needs more than
    // that.
    EXPECT_TRUE(r.read("S12", "CEDB")->boolValue());
    EXPECT_FALSE(r.read("S12", "IncludeT2S12")->boolValue());
    EXPECT_FALSE(r.read("S12", "S12_40")->boolValue());
    EXPECT_TRUE(r.included.empty());
  }
  {
    // a pool on page 4 alone makes the schedule used: it prints on every page and adds
    // schedule 1, and the Ontario credit form when the return carries Ontario schedules
    Schedule12 r;
    // Replaces the 0 set by the fixture; S504 is expected below because of this value.
    r.given("T2_1", "ONHarmonized", TaxValue::initDouble(d("1")));
    r.enter("S12_4", "S12Line400", "1000");
    EXPECT_TRUE(r.read("S12", "IncludeT2S12")->boolValue());
    EXPECT_TRUE(r.read("S12", "S12_12")->boolValue());
    EXPECT_TRUE(r.read("S12", "PrintResources")->boolValue());
    EXPECT_EQ(r.read("S12_2", "S12_2_38")->doubleValue(), d("1"));
    EXPECT_EQ(r.read("S12_3", "S12_3_40")->doubleValue(), d("1"));
    EXPECT_EQ(r.read("S12_4", "S12_4_33")->doubleValue(), d("1"));
    EXPECT_TRUE(r.read("S12", "S12_40")->boolValue());
    EXPECT_TRUE(r.read("S12", "S12_44")->boolValue());
    // The comparison is exact and ordered: S1 comes before S504, and a repeated or additional form
    // would fail it.
    EXPECT_EQ(r.included, (std::vector<std::string>{"S1", "S504"}));
  }
  {
    // a negative pool on one page lowers the total of the others
    Schedule12 r;
    r.enter("S12", "S12Line101", "500");
    r.enter("S12_2", "S12Line230", "800");
    // 500 from page 1 and -800 from page 2 give -300, and a total below zero does not count as
    // use.
    EXPECT_FALSE(r.read("S12", "IncludeT2S12")->boolValue());
  }
}

TEST(Schedule12, MarkersFollowTheLanguage) {
  for (const char* language : {"0", "1"}) {
    SCOPED_TRACE(language);
    Schedule12 r;
    // Set before the first read, so that the markers are worked out in the language under test.
    // "1" is French and "0" English.
    r.values["Language"] = language;
    const bool french = std::string(language) == "1";
    // This marker is expected to read the same in both languages, unlike those of pages 3 and 4.
    EXPECT_EQ(r.read("S12_2", "S12_2_5")->stringValue(), "N/A");
    for (const char* cell : {"S12_3_5", "S12_3_10", "S12_3_13", "S12_3_17", "S12_3_27"})
      EXPECT_EQ(r.read("S12_3", cell)->stringValue(), french ? "s.o." : "N/A") << cell;
    for (const char* cell : {"S12_4_5", "S12_4_11", "S12_4_15"})
      EXPECT_EQ(r.read("S12_4", cell)->stringValue(), french ? "s.o." : "N/A") << cell;
    // Exactly one of these two cells holds text: S12_4_26 in French, S12_4_28 in English.
    EXPECT_EQ(r.read("S12_4", "S12_4_26")->stringValue().empty(), !french);
    EXPECT_EQ(r.read("S12_4", "S12_4_28")->stringValue().empty(), french);
  }
}

// Schedule 1 takes the claims of pages 1 to 4.
TEST(Schedule12, ClaimsReachScheduleOne) {
  Schedule12 r;
  // Here the schedule 1 page has to exist, because its own calculated cells are read; the table
  // above only supplies a figure from it.
  r.addPage("S1_3");
  r.enter("S12", "S12Line101", "1000");
  r.enter("S12", "S12Line115", "100");
  r.enter("S12", "S12Line150", "5000");
  r.enter("S12", "S12Line170", "900");
  r.enter("S12_2", "S12Line200", "10000");
  r.enter("S12_2", "S12Line245", "4000");
  // No claim is typed on pages 3 and 4, so schedule 1 must receive the proposed ones.
  r.enter("S12_3", "S12Line300", "14000");
  r.enter("S12_4", "S12Line400", "12344");
  EXPECT_EQ(r.read("S1_3", "S1Line344")->doubleValue(), d("1000"));
  EXPECT_EQ(r.read("S1_3", "S1Line341")->doubleValue(), d("4000"));
  // 30 % of 14,000.
  EXPECT_EQ(r.read("S1_3", "S1Line340")->doubleValue(), d("4200"));
  // 10 % of 12,344 is 1,234.4; schedule 1 receives the amount already rounded to whole dollars.
  EXPECT_EQ(r.read("S1_3", "S1Line342")->doubleValue(), d("1234"));
}

}  // namespace
}  // namespace ld::capitalresourcestests
