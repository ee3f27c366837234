// Form T1044 through the engine's script host: the totals of lines 107, 116 and 119 in each of
// their cells, the final-return boxes, the contact person, and page 2's boxes and defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::nonprofittests {
namespace {

using testing::EngineReturn;

struct Entry {
  const char *cell, *value;
};

struct TotalsCase {
  const char* what;
  std::vector<Entry> entries;
  const char *receipts, *assets, *liabilities;
};

// Figures added by hand; descriptions (lines 106 and 118) never enter a total.
const TotalsCase kTotals[] = {
    {"nothing entered", {}, "0", "0", "0"},
    {"every receipt line",
     {{"T1044_6", "100"}, {"T1044_7", "2000"}, {"T1044_8", "30"}, {"T1044_9", "400"}, {"T1044_10", "5"},
      {"T1044_11", "60"}, {"T1044_14", "7000"}},
     "9595", "0", "0"},
    {"assets and liabilities with their descriptions",
     {{"T1044_16", "1"}, {"T1044_17", "20"}, {"T1044_18", "300"}, {"T1044_19", "4000"}, {"T1044_20", "50000"},
      {"T1044_21", "600000"}, {"T1044_22", "7"}, {"T1044_23", "80"}, {"T1044_25", "1250"}, {"T1044_27", "750"}},
     "0", "654408", "2000"},
};

TEST(NonProfitReturn, Totals) {
  for (const TotalsCase& c : kTotals) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("T1044");
    r.enterText("T1044", "T1044_12", "Bingo");
    r.enterText("T1044", "T1044_26", "Suppliers");
    for (const Entry& e : c.entries) r.enter("T1044", e.cell, e.value);
    EXPECT_EQ(r.number("T1044", "T1044_15"), c.receipts);
    EXPECT_EQ(r.number("T1044", "sanCalc80"), c.receipts);
    EXPECT_EQ(r.number("T1044", "T1044_24"), c.assets);
    EXPECT_EQ(r.number("T1044", "sanCalc106"), c.assets);
    EXPECT_EQ(r.number("T1044", "T1044_Line119"), c.liabilities);
    EXPECT_EQ(r.number("T1044", "T1044_28"), c.liabilities);
    EXPECT_EQ(r.number("T1044", "T1044_Line119a"), c.liabilities);
  }
}

// Box 1 when either final-return question of the identification is answered yes; the contact
// is the signing officer's first name and position, or the other contact's name and number.
TEST(NonProfitReturn, IdentificationFromTheReturn) {
  struct Case {
    bool finalYear, finalReturn, sameContact;
    bool yes;
    const char *contact, *phone;
  };
  const Case cases[] = {
      {false, false, true, false, "Ann Treasurer", "613-555-0101"},
      {true, false, false, true, "Bob Treasurer", "613-555-0202"},
      {false, true, false, true, "Bob Treasurer", "613-555-0202"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.contact);
    EngineReturn r;
    r.addPage("T1044");
    r.given("ID", "FinalYear", TaxValue::initBool(c.finalYear));
    r.given("ID", "FinalReturn", TaxValue::initBool(c.finalReturn));
    r.given("ID", "Line957", TaxValue::initBool(c.sameContact));
    r.given("ID", "Line951", TaxValue::initString("Ann"));
    r.given("ID", "Line954", TaxValue::initString("Treasurer"));
    r.given("ID", "Line956", TaxValue::initString("613-555-0101"));
    r.given("ID", "Line958", TaxValue::initString("Bob"));
    r.given("ID", "Line959", TaxValue::initString("613-555-0202"));
    r.given("T2_1", "HOPCode", TaxValue::initString("K1A 0B1"));
    r.values["FYStart"] = "2013.001";
    EXPECT_EQ(r.read("T1044", "T1044_2")->boolValue(), c.yes);
    EXPECT_EQ(r.read("T1044", "T1044_3")->boolValue(), !c.yes);
    EXPECT_EQ(r.read("T1044", "sanCalc74")->stringValue(), c.contact);
    EXPECT_EQ(r.read("T1044", "sanCalc75")->stringValue(), c.phone);
    EXPECT_EQ(r.read("T1044", "T1044_4")->stringValue(), "K1A 0B1");
    EXPECT_EQ(r.number("T1044", "sanCalc72"), "2013.001");
  }
}

// The blank between name and position stands even when both are empty.
TEST(NonProfitReturn, ContactWithoutNames) {
  EngineReturn r;
  r.addPage("T1044");
  EXPECT_EQ(r.read("T1044", "sanCalc74")->stringValue(), " ");
  EXPECT_EQ(r.read("T1044", "sanCalc75")->stringValue(), "");
}

// Page 2: the no box follows the yes box, the language boxes follow the T2 return, and the
// defaults give way to what the user types and come back when the entry is emptied.
TEST(NonProfitReturn, SecondPageBoxesAndDefaults) {
  EngineReturn r;
  r.addPage("T1044_2");
  r.given("ID", "Books1", TaxValue::initString("12 Records Lane"));
  r.given("ID", "BookCode", TaxValue::initString("T2P 1J9"));
  r.given("ID", "Line954", TaxValue::initString("President"));
  r.given("T2_8", "Certifier", TaxValue::initString("Ann Smith"));
  r.given("T2_8", "Tongue", TaxValue::initBool(false));
  r.texts["CoCity"] = "Calgary";
  r.texts["ProvRes"] = "Alberta";
  EXPECT_TRUE(r.read("T1044_2", "T1044_2_14")->boolValue());
  EXPECT_TRUE(r.read("T1044_2", "T1044_2_32")->boolValue());
  EXPECT_FALSE(r.read("T1044_2", "T1044_2_33")->boolValue());
  const char* defaults[][2] = {{"NPOBooks1", "12 Records Lane"}, {"NPOCity", "Calgary"}, {"NPOProvince", "Alberta"},
                               {"NPOBookCode", "T2P 1J9"},       {"NPOCertifier", "Ann Smith"}, {"NPOPosition", "President"}};
  for (auto& d : defaults) EXPECT_EQ(r.read("T1044_2", d[0])->stringValue(), d[1]) << d[0];

  r.enter("T1044_2", "T1044_2_13", TaxValue::initBool(true));
  r.given("T2_8", "Tongue", TaxValue::initBool(true));
  r.enterText("T1044_2", "NPOCertifier", "Carl Jones");
  r.forceExecution();
  EXPECT_FALSE(r.read("T1044_2", "T1044_2_14")->boolValue());
  EXPECT_TRUE(r.read("T1044_2", "T1044_2_33")->boolValue());
  EXPECT_FALSE(r.read("T1044_2", "T1044_2_32")->boolValue());
  EXPECT_EQ(r.read("T1044_2", "NPOCertifier")->stringValue(), "Carl Jones");
}

}  // namespace
}  // namespace ld::nonprofittests
