// Ontario schedule 511 through the engine's script host: its rows taken by position from the
// associated-corporations work chart, the running totals over two copies, the filing
// corporation's own rows, and what schedule 510 makes of the last copy's totals.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::cmttests {
namespace {

using testing::EngineReturn;

struct Associates : EngineReturn {
  Associates() {
    addPage("AssociateWorkchart", 7);
    addPage("S511", 2);
    for (const char* p : {"S510", "S510_2", "S510_3", "S510_4", "S510_5", "S510_6"}) addPage(p);
    values["FYEnd"] = "2013.365";
    values["Province"] = "5";
    texts["BN"] = "123456789RC0001";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
    given("T2_1", "ONHarmonized", TaxValue::initDouble(Decimal::parse("1")));
  }
  void chart(int copy, const std::string& name, const std::string& bn, const char* assets, const char* revenue) {
    if (!name.empty()) enterText("AssociateWorkchart", "Associate_CorpName", name, copy);
    if (!bn.empty()) enterText("AssociateWorkchart", "Associate_FedBN", bn, copy);
    if (*assets) enter("AssociateWorkchart", "Associate_TotalAssets", assets, copy);
    if (*revenue) enter("AssociateWorkchart", "Associate_TotalRevenue", revenue, copy);
  }
};

// Rows of copy 1: the filer itself (1,000 / 2,000), another corporation (3,000 / 4,000), a
// name alone (0.1 / 0.1), an amount without a name (500 / 0), two blank rows. Copy 2: the
// seventh work-chart copy, assets of -500 floored at 0.1, revenue 100.
// Totals: assets 1,000 + 3,000 + 0.1 + 500 + 0.1 = 4,500.2; revenue 2,000 + 4,000 + 0.1 + 100
// = 6,100.1; the filer's own 1,000 and 2,000. Line 550 = 6,100.1 - 2,000 = 4,100.1; schedule
// 510 line 116 = 4,500.2 - 1,000 = 3,500.2 and line 146 = line 550, 4,100.1 (the filer's own
// revenue is taken off once only).
TEST(CmtAssociates, RowsByPositionAndRunningTotals) {
  Associates a;
  const std::string longName = std::string(60, 'A') + std::string(60, 'B') + std::string(10, 'C');
  a.chart(0, "Filer Ltd.", "123456789 RC 0002", "1000", "2000");
  a.chart(1, "Other Co", "987654321RC0001", "3000", "4000");
  a.chart(2, longName, "", "", "");
  a.chart(3, "", "", "500", "");
  a.chart(6, "Seventh Inc.", "111111111RC0001", "-500", "100");
  a.enter("S510", "S510Line112", "60000000");

  struct Row { const char* cell; int copy; const char* want; };
  const Row rows[] = {
      {"S511Page", 1, "2"},        {"S511_Count1", 1, "6"},     {"S511_17", 0, "1000"},
      {"S511_22", 0, "1000"},      {"S511_21", 0, "2000"},      {"S511_34", 0, "0"},
      {"S511_41", 0, "0.1"},       {"S511_42", 0, "0.1"},       {"S511_53", 0, "500"},
      {"S511_47", 0, "0"},         {"S511_17", 1, "0.1"},       {"S511_18", 1, "100"},
      {"S511Line400T", 0, "4500.1"}, {"S511Line400T", 1, "4500.2"}, {"S511Line500T", 1, "6100.1"},
      {"S511Line400Z", 1, "1000"}, {"S511Line500Z", 1, "2000"}, {"S511Line450", 1, "4500.2"},
      {"S511Line550", 1, "4100.1"}, {"S511_13", 0, "1"},        {"S511Associate", 0, "6"},
      {"S511Associate", 1, "12"},  {"S511_1", 0, "1"},          {"S511_1", 1, "0"},
  };
  for (const Row& r : rows) EXPECT_EQ(a.number("S511", r.cell, r.copy), r.want) << r.cell << "#" << r.copy;
  EXPECT_EQ(a.read("S511", "S511_14")->stringValue(), "Filer Ltd.*FI*123456789RC0002");
  EXPECT_EQ(a.read("S511", "S511_38")->stringValue(), "");  // a name without a business number
  EXPECT_EQ(a.read("S511", "S511_39")->stringValue(), std::string(60, 'B') + "*" + std::string(10, 'C'));
  EXPECT_EQ(a.read("S511", "S511_15")->stringValue(), "");
  EXPECT_EQ(a.read("S511", "S511_19")->stringValue(), "123456789RC0002");
  EXPECT_EQ(a.read("S511", "S511_2")->stringValue(), "55*1");
  EXPECT_TRUE(a.read("S511", "S511Used", 1)->boolValue());

  EXPECT_EQ(a.number("S510", "S510Line116"), "3500.2");
  EXPECT_EQ(a.number("S510", "S510Line146"), "4100.1");
  EXPECT_EQ(a.number("S510", "S510_12"), "60003500.2");
  EXPECT_EQ(a.number("S510", "S510_16"), "4100.1");
  // Liable with associates on the work chart: schedule 511 is asked for by its page number.
  EXPECT_TRUE(a.read("S510", "S510_20")->boolValue());
  EXPECT_NE(std::find(a.included.begin(), a.included.end(), "S511"), a.included.end());
}

// The schedule is not asked for when it is not needed or when no work-chart copy is valid.
TEST(CmtAssociates, ScheduleAskedOnlyWhenNeeded) {
  Associates none;
  none.chart(0, "Filer Ltd.", "123456789RC0001", "1000", "2000");
  EXPECT_FALSE(none.read("S510", "S510_20")->boolValue());  // not liable, nothing carried
  Associates blank;
  blank.enter("S510", "S510Line112", "60000000");
  EXPECT_FALSE(blank.read("S510", "S510_20")->boolValue());
  EXPECT_TRUE(blank.included.empty());
  // A blank business number makes no row the filer's own.
  Associates noBn;
  noBn.texts["BN"] = "";
  noBn.chart(0, "Filer Ltd.", "123456789RC0001", "1000", "2000");
  EXPECT_EQ(noBn.number("S511", "S511Line400Z", 1), "0");
  EXPECT_EQ(noBn.number("S511", "S511Line550", 1), "2000");
}

}  // namespace
}  // namespace ld::cmttests
