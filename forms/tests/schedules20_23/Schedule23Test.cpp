// Schedule 23: the builder's cells and flags, and the scripts run through the engine's script
// host over a work chart of seven corporations shown on two copies.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"
#include "forms/tests/schedules20_23/Built.h"

namespace ld::schedules20_23 {
namespace {

using testing::EngineReturn;
using testing::Kind;

TEST(Schedule23Layout, CellsFlagsAndRowGroup) {
  const auto& rec = built("S23");
  EXPECT_EQ(rec.count(Kind::Field), 35u);
  EXPECT_EQ(rec.count(Kind::Check), 2u);
  EXPECT_EQ(rec.count(Kind::Null), 25u);
  EXPECT_EQ(rec.count(Kind::PageFunction), 1u);
  EXPECT_EQ(rec.grouped, 34);  // 30 row fields and the four hidden filing texts
  const auto* year = rec.field("S23Line050");
  ASSERT_NE(year, nullptr);
  EXPECT_TRUE(year->IMMUTABLE && year->IsCalculated);
  EXPECT_EQ(year->Kerning, 4);
  EXPECT_EQ(year->TaxFont, "Font4");
  EXPECT_EQ(year->TaxFormat, "DateYearFormatter2");
  const auto* amended = rec.check("S23Line075");
  ASSERT_NE(amended, nullptr);
  EXPECT_TRUE(amended->DataEntry && amended->TabStop && amended->Script.empty());
  EXPECT_FALSE(rec.check("S23_11")->DataEntry);

  struct Col {
    const char* cell;
    const char* format;
    int x, y;
  };
  const Col cols[] = {{"S23_15", "TextFormatter3", 51, 720},        {"S23_40", "FederalBusinessNumberFormatter2", 338, 736},
                      {"S23_62", "TextFormatter2", 449, 752},       {"S23_84", "CurrencyFormatter2", 503, 768},
                      {"S23_106", "PercentWithoutSignFormatter1", 604, 784}, {"BusLimit5", "CurrencyFormatter2", 680, 784},
                      {"S23_115", "CurrencyFormatter2", 680, 800}};
  for (auto& c : cols) {
    SCOPED_TRACE(c.cell);
    const auto* f = rec.field(c.cell);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_EQ(f->X, c.x);
    EXPECT_EQ(f->Y, c.y);
    EXPECT_TRUE(f->ZSuppress && f->IsCalculated);
  }
  // Over a form image the labels are not drawn: every one is drawn only without it.
  for (auto& l : rec.labels) EXPECT_FALSE(l.PdfText) << l.Name;
  ASSERT_EQ(rec.diags.size(), 1u);
  EXPECT_EQ(rec.diagsPage, "S23");
  EXPECT_EQ(rec.diags[0].Identifier, "S23_128");
}

const char* W = "AssociateWorkchart";

// Seven corporations: the filer on work-chart copy 0, six others; copy 3 is an empty copy
// (listed by nothing) that still takes its row.
struct Agreement : EngineReturn {
  Agreement() {
    values["BN"] = "123456782";
    values["FiscalYear"] = "2013";
    values["DaysinFY"] = "365";
    values["CompanyType"] = "1";
    addPage(W, 7);
    addPage("S23", 2);
    corp(0, "Maple Leaf Widgets Ltd.", "123456782RC0001", "1", "500000", "0.4", "200000");
    corp(1, "Birch Holdings Inc.", "987654324RC0001", "1", "500000", "0.3", "150000");
    corp(2, std::string(130, 'A') + std::string(20, 'B'), "111 222 333 RC0001", "1", "400000", "0.2", "80000");
    corp(3, "", "", "", "0", "0", "0", false);
    corp(4, "Spruce Co.", "NR", "4", "500000", "0.1", "50000");
    corp(5, "Cedar Ltd.", "444555666RC0001", "3", "0", "0", "0");
    corp(6, "Fir Ltd.", "777888999RC0001", "2", "0", "0", "0");
  }
  void corp(int copy, const std::string& name, const std::string& bn, const std::string& code, const char* limit,
            const char* percent, const char* allocated, bool listed = true) {
    enter(W, "ValidAssociates", TaxValue::initBool(listed), copy);
    enterText(W, "Associate_CorpName", name, copy);
    enterText(W, "Associate_FedBN", bn, copy);
    enterText(W, "Associate_Codes", code, copy);
    enter(W, "BusinessLimit", limit, copy);
    enter(W, "BusLimitPercent", percent, copy);
    enter(W, "Associate_ReducedBusLimit", allocated, copy);
  }
  std::string text(const char* cell, int copy) { return read("S23", cell, copy)->stringValue(); }
};

TEST(Schedule23Scripts, RowsFollowTheWorkChartCopies) {
  Agreement a;
  EXPECT_EQ(a.number("S23", "S23Count_1", 1), "5");
  EXPECT_EQ(a.number("S23", "S23Count_5", 1), "9");
  struct Row {
    int copy;
    const char *name, *bn, *code, *limit, *percent, *allocated, *own;
  };
  const Row rows[] = {
      {0, "S23_15", "S23_20", "S23_22", "S23_24", "S23_26", "BusLimit1", "S23_30"},
      {0, "S23_35", "S23_40", "S23_42", "S23_44", "S23_46", "BusLimit2", "S23_50"},
      {0, "S23_75", "S23_80", "S23_82", "S23_84", "S23_86", "BusLimit4", "S23_90"},
      {0, "S23_95", "S23_100", "S23_102", "S23_104", "S23_106", "BusLimit5", "S23_110"},
      {1, "S23_15", "S23_20", "S23_22", "S23_24", "S23_26", "BusLimit1", "S23_30"},
      {1, "S23_55", "S23_60", "S23_62", "S23_64", "S23_66", "BusLimit3", "S23_70"},
  };
  // copy, name, business number, code, limit, percentage, allocated, own share
  const std::string want[][7] = {
      {"Maple Leaf Widgets Ltd.", "123456782RC0001", "1", "500000", "0.4", "200000", "200000"},
      {"Birch Holdings Inc.", "987654324RC0001", "1", "500000", "0.3", "150000", "0"},
      {"", "", "", "0", "0", "0", "0"},  // the empty copy keeps its row
      {"Spruce Co.", "NR", "4", "500000", "0.1", "50000", "0"},
      {"Cedar Ltd.", "444555666RC0001", "3", "0", "0", "0", "0"},
      {"", "", "", "0", "0", "0", "0"},  // no eighth copy
  };
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& r = rows[i];
    SCOPED_TRACE(std::to_string(r.copy) + " " + r.name);
    EXPECT_EQ(a.text(r.name, r.copy), want[i][0]);
    EXPECT_EQ(a.text(r.bn, r.copy), want[i][1]);
    EXPECT_EQ(a.text(r.code, r.copy), want[i][2]);
    EXPECT_EQ(a.number("S23", r.limit, r.copy), want[i][3]);
    EXPECT_EQ(a.number("S23", r.percent, r.copy), want[i][4]);
    EXPECT_EQ(a.number("S23", r.allocated, r.copy), want[i][5]);
    EXPECT_EQ(a.number("S23", r.own, r.copy), want[i][6]);
  }
  // A copy that lists nobody shows no name, but still its business number.
  a.enterText(W, "Associate_FedBN", "222333444RC0001", 3);
  a.enter(W, "ValidAssociates", TaxValue::initBool(false), 4);
  EXPECT_EQ(a.text("S23_80", 0), "222333444RC0001");
  EXPECT_EQ(a.text("S23_95", 0), "");
  EXPECT_EQ(a.text("S23_100", 0), "NR");
}

TEST(Schedule23Scripts, FilingTextsOfLongNames) {
  Agreement a;
  const std::string name = std::string(130, 'A') + std::string(20, 'B');
  EXPECT_EQ(a.text("S23_55", 0), name);
  EXPECT_EQ(a.text("S23_57", 0), std::string(60, 'A') + "*FI*111222333RC0001");
  EXPECT_EQ(a.text("S23_58", 0), std::string(60, 'A') + "*" + std::string(10, 'A') + std::string(20, 'B'));
  // Up to 120 characters: no star; a name cut at 175.
  a.enterText(W, "Associate_CorpName", std::string(100, 'C'), 2);
  EXPECT_EQ(a.text("S23_58", 0), std::string(40, 'C'));
  a.enterText(W, "Associate_CorpName", std::string(200, 'D'), 2);
  EXPECT_EQ(a.text("S23_55", 0).size(), 175u);
  EXPECT_EQ(a.text("S23_58", 0), std::string(60, 'D') + "*" + std::string(55, 'D'));
  // Row 4 without a business number has no joined text.
  EXPECT_EQ(a.text("S23_77", 0), "");
  EXPECT_EQ(a.text("S23_78", 0), "");
}

TEST(Schedule23Scripts, TotalsCarryOverTheCopies) {
  Agreement a;
  // Copy 0: 200,000 + 150,000 + 80,000 + 0 + 50,000; the filer's 200,000.
  EXPECT_EQ(a.number("S23", "S23_115", 0), "480000");
  EXPECT_EQ(a.number("S23", "S23_116", 0), "200000");
  EXPECT_EQ(a.number("S23", "SBDothers", 0), "280000");
  // Copy 1 adds nothing allocated; the last copy holds the form's totals, read by line 410.
  EXPECT_EQ(a.number("S23", "S23_115", 1), "480000");
  EXPECT_EQ(a.number("S23", "AssociateLimit1", 1), "200000");
  EXPECT_EQ(a.cellValue("S23", "AssociateLimit1")->doubleValue().toString(), "200000");
  // A row of the second copy with the filer's nine digits (spaces and all) counts as its own.
  a.enterText(W, "Associate_FedBN", "123 456 782 RC0009", 5);
  a.enter(W, "Associate_ReducedBusLimit", "10000", 5);
  EXPECT_EQ(a.number("S23", "S23_30", 1), "10000");
  EXPECT_EQ(a.number("S23", "AssociateLimit1", 1), "210000");
  EXPECT_EQ(a.number("S23", "SBDothers", 1), "280000");
  EXPECT_EQ(a.number("S23", "S23_115", 1), "490000");
  // 357 days or more: nothing prorated; 356 days: 200,000 x 356 / 365 on the first copy.
  EXPECT_EQ(a.number("S23", "ProRatedBusLimit", 1), "0");
  a.values["DaysinFY"] = "356";
  a.forceExecution();
  EXPECT_EQ(a.read("S23", "ProRatedBusLimit", 0)->doubleValue().rounded(2).toString(), "195068.49");
  EXPECT_EQ(a.read("S23", "ProRatedBusLimit", 1)->doubleValue().rounded(2).toString(), "204821.92");
}

TEST(Schedule23Scripts, HeaderListEndDiagnosticAndPrinting) {
  Agreement a;
  a.enter("S23", "S23Line075", TaxValue::initBool(true), 1);
  EXPECT_EQ(a.number("S23", "S23Page", 1), "2");
  EXPECT_EQ(a.number("S23", "S23Line050", 0), "2013");
  EXPECT_EQ(a.number("S23", "S23Line050", 1), "0");
  EXPECT_EQ(a.number("S23", "S23_9", 1), "0");
  EXPECT_EQ(a.text("S23_2", 0), "023*55*1");
  EXPECT_EQ(a.text("S23_2", 1), "");
  EXPECT_EQ(a.number("S23", "S23_12", 0), "2");
  EXPECT_EQ(a.number("S23", "S23_12", 1), "0");  // only the first copy files line 075
  EXPECT_FALSE(a.read("S23", "S23_11", 1)->boolValue());
  a.enter("S23", "S23Line075", TaxValue::initBool(true), 0);
  EXPECT_EQ(a.number("S23", "S23_12", 0), "1");
  // The fifth row of the first copy holds a name: the list goes on; it ends on the second.
  EXPECT_FALSE(a.read("S23", "S23Used", 0)->boolValue());
  EXPECT_TRUE(a.read("S23", "S23Used", 1)->boolValue());

  for (const char* type : {"0", "2", "1"}) {
    a.values["CompanyType"] = type;
    a.forceExecution();
    EXPECT_EQ(a.read("S23", "S23_128", 0)->boolValue(), std::string(type) != "1") << type;
  }
  a.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
  a.given("T2_2", "IncludeT2S23", TaxValue::initBool(false));
  a.forceExecution();
  EXPECT_FALSE(a.read("S23", "S23_124", 0)->boolValue());
  a.given("T2_2", "IncludeT2S23", TaxValue::initBool(true));
  a.forceExecution();
  EXPECT_TRUE(a.read("S23", "S23_124", 0)->boolValue());
}

}  // namespace
}  // namespace ld::schedules20_23
