// Scripts of the administrative pages run the way the engine runs them: through the script
// host and the real document functions, over the runtime's test document, with several
// copies of a multi-copy form where the page reads across copies.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::admintests {
namespace {

using testing::EngineReturn;

const char* W = "AssociateWorkchart";

// Three associated corporations: the filer (copy 0, code 1), a corporation whose year runs
// from 1 July 2008 to 30 June 2009 (code 3), and a calendar-2013 corporation (code 3).
struct Group : EngineReturn {
  Group() {
    values["BN"] = "123456789";
    values["FYStart"] = "2013.001";
    values["FYEnd"] = "2013.365";
    values["CompanyType"] = "1";
    texts["CompanyName"] = "Maple Leaf Widgets Ltd.";
    given("T2_1", "RCTSub", TaxValue::initString("0001"));
    given("T2_3", "TaxableIncome", TaxValue::initDouble(Decimal::parse("120000")));
    addPage(W, 3);
    enterText(W, "Associate_Codes", "1", 0);
    enter(W, "BusLimitPercent", "0.5", 0);
    enter(W, "Associate_TaxableCapital", "52000000", 0);

    enterText(W, "Associate_Codes", "3", 1);
    enterText(W, "Associate_CorpName", "Birch Holdings Inc.", 1);
    enterText(W, "Associate_FedBN", "987654321RC0001", 1);
    enter(W, "Associate_TaxStart", "2008.183", 1);
    enter(W, "Associate_TaxEnd", "2009.181", 1);
    enter(W, "BusLimitPercent", "0.3", 1);
    enter(W, "Associate_TaxableCapital", "3000000", 1);

    enterText(W, "Associate_Codes", "3", 2);
    enterText(W, "Associate_CorpName", "Cedar Ltd.", 2);
    enterText(W, "Associate_FedBN", "123456789RC0002", 2);
    enter(W, "Associate_TaxStart", "2013.001", 2);
    enter(W, "Associate_TaxEnd", "2013.365", 2);
    enter(W, "BusLimitPercent", "0.2", 2);
    enter(W, "Associate_TaxableCapital", "1000000", 2);
  }
};

TEST(WorkchartEngine, OnlyCopyZeroTakesFilersId) {
  Group g;
  EXPECT_EQ(g.read(W, "Associate_CorpName", 0)->stringValue(), "Maple Leaf Widgets Ltd.");
  EXPECT_EQ(g.read(W, "Associate_FedBN", 0)->stringValue(), "123456789RC0001");
  EXPECT_EQ(g.number(W, "Associate_TaxStart", 0), "2013.001");
  EXPECT_EQ(g.number(W, "Associate_TaxableIncome", 0), "120000");
  // Code 1 on copy 2, its name left to the script: only copy 0 takes the filer's.
  g.enterText(W, "Associate_Codes", "1", 2);
  g.addCell(W, "Associate_CorpName", 2, true);
  g.forceExecution();
  EXPECT_EQ(g.read(W, "Associate_CorpName", 2)->stringValue(), "");
}

TEST(WorkchartEngine, BusinessLimitPerCopyByHand) {
  Group g;
  // Copy 0: 365 days after 2008: 500,000; factor (52M - 50M) x 0.00225 / 11,250 = 0.4;
  // A = 250,000, reduced 250,000 - 100,000 = 150,000.
  EXPECT_EQ(g.number(W, "Associate_NoofDays", 0), "365");
  EXPECT_EQ(g.number(W, "BusinessLimit", 0), "500000");
  EXPECT_EQ(g.number(W, "Associate_ReductionFactor", 0), "0.4");
  EXPECT_EQ(g.number(W, "Associate_ReducedBusLimit", 0), "150000");
  // Copy 1: 184 days in 2007-2008 (400,000 x 184 / 365 = 201,643.84), 181 after 2008
  // (500,000 x 181 / 365 = 247,945.21); no reduction below 50 million.
  EXPECT_EQ(g.number(W, "Associate_NoofDays1", 1), "0");
  EXPECT_EQ(g.number(W, "Associate_NoofDays2", 1), "184");
  EXPECT_EQ(g.number(W, "Associate_NoofDays3", 1), "181");
  EXPECT_EQ(g.number(W, "BusLimit_2", 1), "201644");
  EXPECT_EQ(g.number(W, "BusLimit_3", 1), "247945");
  EXPECT_EQ(g.number(W, "BusinessLimit", 1), "449589");
  EXPECT_EQ(g.number(W, "Associate_ReductionFactor", 1), "0");
  // floor(449,589 x 0.3) = floor(134,876.7) = 134,876.
  EXPECT_EQ(g.number(W, "Associate_ReducedBusLimit", 1), "134876");
}

TEST(WorkchartEngine, AcrossCopies) {
  Group g;
  // Running total of taxable capital: 52M, 55M, 56M; the last copy holds the group's.
  EXPECT_EQ(g.number(W, "Associate_CumCapital", 0), "52000000");
  EXPECT_EQ(g.number(W, "Associate_CumCapital", 1), "55000000");
  EXPECT_EQ(g.number(W, "Associate_CumCapital", 2), "56000000");
  EXPECT_EQ(g.cellValue(W, "Associate_CumCapital")->doubleValue().toString(), "56000000");
  // Copies 0 and 2 carry the filer's nine digits.
  EXPECT_TRUE(g.read(W, "Assoc_SelfAssociated", 0)->boolValue());
  EXPECT_FALSE(g.read(W, "Assoc_SelfAssociated", 1)->boolValue());
  EXPECT_TRUE(g.read(W, "Assoc_SelfAssociated", 2)->boolValue());
  // Every copy is complete, so no copy lacks its taxable capital.
  for (int i = 0; i < 3; ++i) {
    EXPECT_FALSE(g.read(W, "Diag_ValidAssociates", i)->boolValue()) << i;
    EXPECT_FALSE(g.read(W, "Associate_ValidAssociate", i)->boolValue()) << i;
  }
  // Copy 2 loses its end date: it is incomplete, and the copies that are not the filer
  // itself are flagged.
  g.enter(W, "Associate_TaxEnd", TaxValue::initDouble(Decimal()), 2);
  EXPECT_TRUE(g.read(W, "Diag_ValidAssociates", 2)->boolValue());
  EXPECT_FALSE(g.read(W, "Associate_ValidAssociate", 0)->boolValue());
  EXPECT_TRUE(g.read(W, "Associate_ValidAssociate", 1)->boolValue());
}

TEST(WorkchartEngine, PageFunctionsAddTheSchedules) {
  Group g;
  EXPECT_TRUE(g.read(W, "S23Include", 0)->boolValue());
  EXPECT_FALSE(g.read(W, "S23Include", 1)->boolValue());  // code 3 is no allocation code
  EXPECT_FALSE(g.read(W, "PageInclude49", 1)->boolValue());
  g.enter(W, "Associate_ExLimit", "1000", 1);
  EXPECT_TRUE(g.read(W, "PageInclude49", 1)->boolValue());
  EXPECT_TRUE(g.read(W, "PageIncludeS568", 1)->boolValue());
  EXPECT_TRUE(g.forms.count("S23") && g.forms.count("S49") && g.forms.count("S568"));
}

TEST(AdminEngine, NotesNumberTheirCopies) {
  EngineReturn r;
  r.addPage("Notes", 3);
  r.enterText("Notes", "gifiNotes", "Inventory is valued at cost.", 2);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(r.number("Notes", "NotesPage", i), std::to_string(i + 1)) << i;
  EXPECT_EQ(r.cellValue("Notes", "NotesPage")->doubleValue().toString(), "3");
  EXPECT_FALSE(r.read("Notes", "Notes_PrintSelector", 1)->boolValue());
  EXPECT_TRUE(r.read("Notes", "Notes_PrintSelector", 2)->boolValue());
}

TEST(AdminEngine, AmendmentCopiesDecideOnTheirOwnCells) {
  EngineReturn r;
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
  r.addPage("Amendment", 2);
  r.enterText("Amendment", "Amend1", "Line 300 corrected.", 0);
  r.enterText("Amendment", "Amend1", "Language of correspondence.", 1);
  r.enter("Amendment", "LanguageChanged", TaxValue::initTrue(), 1);
  EXPECT_FALSE(r.read("Amendment", "AmendExclusion", 0)->boolValue());
  EXPECT_TRUE(r.read("Amendment", "PrintAmend", 0)->boolValue());
  EXPECT_TRUE(r.read("Amendment", "AmendExclusion", 1)->boolValue());
  EXPECT_FALSE(r.read("Amendment", "PrintAmend", 1)->boolValue());
}

}  // namespace
}  // namespace ld::admintests
