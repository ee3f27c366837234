// Schedule 548 (Ontario annual return of a foreign business corporation) through the engine's
// script host: the identification taken from the return, the change identifier and print
// selector that follow page 2's indicators, and the conditions of its diagnostics.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules54_550tests {
namespace {

TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
TaxValuePtr flag(bool b) { return TaxValue::initBool(b); }
TaxValuePtr words(const std::string& t) { return TaxValue::initString(t); }

struct Schedule548 : testing::EngineReturn {
  // The defaults describe the plain case, harmonized and non-resident. Only the diagnostics test
  // varies them, because its conditions depend on the pair.
  explicit Schedule548(bool harmonized = true, bool nonresident = true) {
    values = {{"FYEnd", "2013.365"}};
    texts = {{"CompanyName", "Northwind GmbH"}, {"CoAddress1", "1 Front St"}, {"CoAddressLine", "Unit 2"},
             {"CoCity", "Toronto"}, {"PCode", "M5J 2X5"}, {"CountryCode", "DE"}, {"fFYEnd", "2013 12 31"},
             {"OntarioCTNNumber", "0098765"}};
    given("T2_1", "ONHarmonized", flag(harmonized));
    given("T2_1", "PrintT2", amount("1"));
    given("T2_1", "HOCountry", words("DE"));
    given("ID", "Nonresident", flag(nonresident));
    addPage("S548");
    addPage("S548_2");
  }
  std::string text(const std::string& page, const std::string& cell) { return read(page, cell)->stringValue(); }
  bool truth(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

TEST(Schedule548, IdentificationComesFromTheReturn) {
  Schedule548 r;
  EXPECT_EQ(r.text("S548", "S548_3"), "20131231");
  EXPECT_EQ(r.text("S548", "S548Line100"), "Northwind GmbH");
  EXPECT_EQ(r.text("S548", "S548Line130"), "0098765");  // leading zeros kept
  EXPECT_EQ(r.text("S548", "S548Line220"), "1 Front St");
  EXPECT_EQ(r.text("S548", "S548Line240"), "Unit 2");
  EXPECT_EQ(r.text("S548", "S548Line250"), "Toronto");
  EXPECT_EQ(r.text("S548", "S548Line270"), "DE");
  EXPECT_EQ(r.text("S548", "S548Line280"), "M5J 2X5");
  EXPECT_EQ(r.text("S548", "S548_21"), "M5J2X5");
  EXPECT_EQ(r.number("S548", "S548Line300"), "1");
  EXPECT_TRUE(r.truth("S548", "PrintT2S548"));
  EXPECT_FALSE(r.truth("S548_2", "S548_2_61"));  // nothing reported on page 2
  EXPECT_TRUE(r.truth("S548", "S548_35"));       // no street number

  // 98765 equals 0098765 by value, so the identification's text keeps its place; the different
  // number given further down replaces it.
  r.given("H1", "HMCCRNo", amount("98765"));
  r.given("H1", "HOntIncorporation", amount("2001.032"));
  r.forceExecution();
  EXPECT_EQ(r.text("S548", "S548Line130"), "0098765");
  // The date stays in its year and day form here: 2001.032 is day 32 of 2001, February 1.
  EXPECT_EQ(r.number("S548", "S548Line120"), "2001.032");
  r.given("H1", "HMCCRNo", amount("1234567"));
  r.forceExecution();
  EXPECT_EQ(r.text("S548", "S548Line130"), "1234567");
  r.given("H1", "HMCCRNo", words("0054321"));  // the digits its field keeps
  r.forceExecution();
  EXPECT_EQ(r.text("S548", "S548Line130"), "0054321");
}

TEST(Schedule548, ChangesMakeLine300TwoPrintPageTwo) {
  struct Case {
    const char* cell;
    TaxValuePtr entry;
    bool counts;
  };
  const Case cases[] = {
      {"S548Line500", amount("2"), true},        {"S548Line600", amount("1"), true},
      {"S548_2_23", words("Bay St"), true},      {"S548_2_33", amount("2013.040"), true},
      {"S548_2_57", words("M5H 2N2"), true},     {"S548_2_45", words("1234567"), false},
      {"S548_2_15", amount("2013.040"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cell);
    // A fresh return for each case proves that the one entry is enough by itself to make the
    // change.
    Schedule548 r;
    r.enter("S548_2", c.cell, c.entry);
    EXPECT_EQ(r.truth("S548_2", "S548Changed"), c.counts);
    EXPECT_EQ(r.number("S548", "S548Line300"), c.counts ? "2" : "1");
    EXPECT_EQ(r.truth("S548_2", "S548_2_61"), c.counts);
  }
  Schedule548 r;
  r.enterText("S548_2", "S548_2_29", "K1A 0B1");
  EXPECT_EQ(r.text("S548_2", "S548_2_30"), "K1A0B1");
  r.enter("S548_2", "S548Line500", "3");
  EXPECT_EQ(r.text("S548_2", "S548Line510"), "1 Front St");
  EXPECT_EQ(r.text("S548_2", "S548Line550"), "");
  EXPECT_EQ(r.text("S548_2", "S548Line570"), "M5J2X5");
}

TEST(Schedule548, DiagnosticConditions) {
  struct Case {
    bool harmonized, nonresident;
    const char *last, *first, *role, *l500, *l600;
    bool c32, c33, c34, c63, c64;
  };
  const Case cases[] = {
      {true, true, "Roe", "Jane", "2", "3", "2", false, false, false, false, false},
      {true, true, "Roe", "Jane", "4", "4", "3", false, true, false, true, true},
      {true, true, "", "Jane", "1", "-1", "0", false, false, true, true, false},
      {true, true, "Roe", "Jane", "0", "0", "1", false, false, true, false, false},
      {false, true, "Roe", "Jane", "4", "4", "3", false, true, false, false, false},  // non-resident: no harmonization error
      {false, false, "", "", "4", "4", "3", true, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.harmonized ? "harmonized " : "") + (c.nonresident ? "non-resident " : "") + c.role);
    Schedule548 r(c.harmonized, c.nonresident);
    r.given("ID", "Line950", words(c.last));
    r.given("ID", "Line951", words(c.first));
    r.enter("S548", "S548Line460", c.role);
    r.enter("S548_2", "S548Line500", c.l500);
    r.enter("S548_2", "S548Line600", c.l600);
    EXPECT_EQ(r.truth("S548", "S548_32"), c.c32);
    EXPECT_EQ(r.truth("S548", "S548_33"), c.c33);
    EXPECT_EQ(r.truth("S548", "S548_34"), c.c34);
    EXPECT_EQ(r.truth("S548_2", "S548_2_63"), c.c63);
    EXPECT_EQ(r.truth("S548_2", "S548_2_64"), c.c64);
  }
}

TEST(Schedule548, FirstFilingAddsSchedule524Once) {
  Schedule548 r;
  // This run without a first filing is the control: it must leave the list of included schedules
  // empty, so the entry found later can only come from the flag.
  r.forceExecution();
  EXPECT_FALSE(r.truth("S548", "S548_36"));
  EXPECT_TRUE(r.included.empty());
  r.given("T2_1", "FirstFiling", flag(true));
  r.forceExecution();
  EXPECT_TRUE(r.truth("S548", "S548_36"));
  // Comparing the whole list, not just looking for S524, also fails if the schedule is added
  // twice.
  EXPECT_EQ(r.included, std::vector<std::string>{"S524"});
}

}  // namespace
}  // namespace ld::schedules54_550tests
