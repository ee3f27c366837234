// Alberta schedule 13 over a hand-made Alberta CCA worksheet: which worksheet record each class
// row shows (the class 13 line first when there is one), the computed columns, the numbering
// of the rows in use, the running totals and the schedule-wide checks over copies.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>
#include <vector>

#include "engine/functions/DocumentRoles.h"
#include "forms/testing/EngineReturn.h"

namespace ld::albertatests {
namespace {

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

// A worksheet record: the fields that schedule 13 reads.
struct Record {
  const char *cls, *ucc, *add, *adj, *proceeds, *half;
  bool terminal;
  const char *rate, *cca, *closing;
};

// The worksheet's table answers through the row-group read; records are numbered from 1.
struct Schedule13 : testing::EngineReturn, RowGroupData {
  explicit Schedule13(int copies = 1) {
    addPage("AT13", copies);
    forms.insert("CCAW");
  }
  std::map<std::pair<int, int>, std::string> table;
  void record(int n, const Record& r) {
    const std::pair<int, const char*> fields[] = {{1, r.cls},    {2, r.ucc},  {3, r.add},  {4, r.adj},
                                                  {5, r.proceeds}, {7, r.half}, {10, r.rate}, {13, r.cca},
                                                  {14, r.closing}};
    for (auto [f, v] : fields) table[{n, f}] = v;
    table[{n, 9}] = r.terminal ? "1" : "0";
  }
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                           int field) override {
    if (page != "CCAW" || group != "ABCCATable") return TaxValue::initDouble(Decimal());
    auto it = table.find({record, field});
    return TaxValue::initDouble(it == table.end() ? Decimal() : Decimal::parse(it->second));
  }
  // Column c (1 to 13) of class row r.
  static std::string col(int r, int c) {
    return c == 13 ? "AUCCEnd" + std::to_string(r) : "AT13_" + std::to_string(14 + c + 28 * (r - 1));
  }
  std::string at(const std::string& cell, int copy = 0) { return number("AT13", cell, copy); }
  std::string text(const std::string& cell, int copy = 0) { return read("AT13", cell, copy)->stringValue(); }
  bool flag(const std::string& cell, int copy = 0) { return read("AT13", cell, copy)->boolValue(); }
  // Columns 1 to 8 and 10 to 13 of a row; column 9 as text.
  void expectRow(int r, const std::vector<const char*>& want, const char* rate, int copy = 0) {
    SCOPED_TRACE("copy " + std::to_string(copy + 1) + " row " + std::to_string(r));
    for (int c = 1, i = 0; c <= 13; ++c)
      if (c != 9) {
        EXPECT_EQ(at(col(r, c), copy), want[i++]) << "column " << c;
      }
    EXPECT_EQ(text(col(r, 9), copy), rate);
  }
};

// Class 8: 10,000 + 2,000 - 500 = 11,500, less the half-year 750 = 10,750, CCA 2,150,
// closing 9,350. Class 10: 5,000 at 30 % = 1,500. Class 12: 1,000 less 500, CCA 500.
const Record kClass8{"8", "10000", "2000", "0", "500", "750", false, "0.2", "2150", "9350"};
const Record kClass10{"10", "5000", "0", "0", "0", "0", false, "0.3", "1500", "3500"};
const Record kClass12{"12", "0", "1000", "0", "0", "500", false, "1", "500", "500"};

TEST(AlbertaSchedule13, RowsCarryTheWorksheetRecords) {
  Schedule13 s;
  s.record(1, kClass8);
  s.record(2, kClass10);
  s.record(3, kClass12);
  s.expectRow(1, {"8", "10000", "2000", "0", "500", "11500", "750", "10750", "0", "0", "2150", "9350"}, "20");
  s.expectRow(2, {"10", "5000", "0", "0", "0", "5000", "0", "5000", "0", "0", "1500", "3500"}, "30");
  s.expectRow(3, {"12", "0", "1000", "0", "0", "1000", "500", "500", "0", "0", "500", "500"}, "100");
  s.expectRow(4, {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"}, "");
  const std::pair<const char*, const char*> want[] = {
      {"AT13_14", "1"},         {"AT13_42", "2"},      {"AT13_70", "3"},       {"AT13_98", "0"},
      {"ABCCACount", "3"},      {"ABCCALineCount", "11"}, {"AT13Flag", "0"},   {"AT13Page", "1"},
      {"AlbertaCCA", "4150"},   {"AlbertaRecapture", "0"}, {"AlbertaTLoss", "0"}, {"ABCCAError", "0"},
      {"AT13_37", "0"},         {"AT13_39", "20"},     {"AT13_95", "100"}};
  for (auto [cell, v] : want) EXPECT_EQ(s.at(cell), v) << cell;
  EXPECT_EQ(s.text("AT13_38"), "");
  for (const char* c : {"AT13_323", "AlbertaUCCDiffers", "BadABCCA", "AT13_9", "AT13_88", "AT13_327"})
    EXPECT_EQ(s.flag(c), std::string(c) == "AT13_9") << c;
  EXPECT_TRUE(s.flag("AT13_324"));  // the worksheet is asked for
}

// With the worksheet's class 13 line, copy 1 row 1 shows it and every record moves down one
// row: copy 1 row 2 shows record 1, copy 2 row 1 record 11 and row 2 record 12.
TEST(AlbertaSchedule13, ClassThirteenLineComesFirst) {
  Schedule13 s(2);
  const std::pair<const char*, const char*> line13[] = {
      {"ABC13", "13"},     {"AT13C13Balance", "5000"}, {"AT13C13Additions", "2000"}, {"AT13C13Lesser", "500"},
      {"AT13C13HalfYear", "750"}, {"AT13C13CCA", "1150"}, {"AT13C13UCC", "5350"}};
  for (auto [cell, v] : line13) s.given("CCAW", cell, num(v));
  s.record(1, kClass8);
  s.record(11, kClass10);
  s.record(12, kClass12);
  s.expectRow(1, {"13", "5000", "2000", "0", "500", "6500", "750", "5750", "0", "0", "1150", "5350"}, "NA");
  s.expectRow(2, {"8", "10000", "2000", "0", "500", "11500", "750", "10750", "0", "0", "2150", "9350"}, "20");
  s.expectRow(1, {"10", "5000", "0", "0", "0", "5000", "0", "5000", "0", "0", "1500", "3500"}, "30", 1);
  s.expectRow(2, {"12", "0", "1000", "0", "0", "1000", "500", "500", "0", "0", "500", "500"}, "100", 1);
  EXPECT_TRUE(s.flag("AT13_323"));
  EXPECT_FALSE(s.flag("AT13_323", 1));
  EXPECT_EQ(s.at("AT13Flag"), "1");
  EXPECT_EQ(s.at("AT13Flag", 1), "1");
  EXPECT_EQ(s.at("AT13Page", 1), "2");
  EXPECT_FALSE(s.flag("AT13_13"));
  // The class 13 line's rate splits into the "NA" text and no rate value.
  EXPECT_EQ(s.at("AT13_37"), "1");
  EXPECT_EQ(s.text("AT13_38"), "NA");
  EXPECT_EQ(s.at("AT13_39"), "0");
  EXPECT_FALSE(s.flag("AT13_31"));
  // It matches the worksheet's class 13 figures; copy 2's rows continue the numbering.
  EXPECT_FALSE(s.flag("AlbertaUCCDiffers", 1));
  EXPECT_EQ(s.at("AT13_6", 1), "2");
  EXPECT_EQ(s.at("AT13_14", 1), "3");
  EXPECT_EQ(s.at("AT13_42", 1), "4");
  EXPECT_EQ(s.at("AT13_11", 1), "12");
  EXPECT_EQ(s.at("AlbertaCCA"), "3300");
  EXPECT_EQ(s.at("AlbertaCCA", 1), "5300");
}

TEST(AlbertaSchedule13, ComputedColumnsByHand) {
  struct Case {
    const char* name;
    Record rec;
    // columns 6, 8, 10, 11, 12, 13
    std::vector<const char*> want;
  };
  const Case cases[] = {
      // Proceeds above the balance: recapture, nothing left.
      {"recapture", {"8", "1000", "0", "0", "1500", "0", false, "0.2", "0", "0"}, {"-500", "0", "500", "0", "0", "0"}},
      // Checked for terminal loss: the UCC is the loss, no CCA whatever the record says.
      {"terminal loss", {"8", "800", "0", "0", "0", "0", true, "0.2", "300", "0"}, {"800", "0", "0", "800", "0", "0"}},
      {"terminal, negative", {"8", "0", "0", "0", "300", "0", true, "0.2", "0", "0"}, {"-300", "0", "300", "0", "0", "0"}},
      // Class 10.1 leaves out additions and proceeds, and has neither recapture nor loss.
      {"class 10.1", {"10.1", "20000", "5000", "0", "7000", "0", true, "0.3", "0", "0"}, {"20000", "0", "0", "0", "0", "0"}},
      {"class 10.2", {"10.2", "1000", "0", "0", "1500", "0", false, "0.3", "0", "0"}, {"-500", "0", "500", "0", "0", "0"}},
      {"half-year above UCC", {"8", "1000", "0", "0", "0", "1500", false, "0.2", "0", "1000"}, {"1000", "0", "0", "0", "0", "1000"}},
      {"CCA above UCC", {"8", "1000", "0", "0", "0", "0", false, "0.2", "1200", "0"}, {"1000", "1000", "0", "0", "1200", "0"}},
      // A short year's prorated CCA is claimed in whole dollars.
      {"short year", {"8", "10000", "2000", "0", "500", "750", false, "0.2", "1072.0547945", "10427.9452055"},
       {"11500", "10750", "0", "0", "1072", "10428"}},
  };
  const int cols[] = {6, 8, 10, 11, 12, 13};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Schedule13 s;
    s.record(1, c.rec);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(s.at(Schedule13::col(1, cols[i])), c.want[i]) << "column " << cols[i];
    EXPECT_EQ(s.flag("AT13_13"), c.rec.terminal);
    EXPECT_FALSE(s.flag("AT13_28"));  // the row agrees with the worksheet
  }
}

// Copy 1: classes on records 1 and 3 (record 2 empty), copy 2: record 12. A typed opening UCC,
// a cleared class and a zero CCA raise the checks, which run on to the last copy.
TEST(AlbertaSchedule13, ChecksAndTotalsAcrossCopies) {
  Schedule13 s(2);
  s.record(1, {"8", "1000", "0", "0", "0", "0", false, "0.2", "100", "900"});
  s.record(3, {"8", "500", "0", "0", "0", "0", false, "0.2", "50", "450"});
  s.record(12, {"8", "300", "0", "0", "0", "0", false, "0.2", "30", "270"});
  EXPECT_EQ(s.at("AT13_14"), "1");
  EXPECT_EQ(s.at("AT13_42"), "0");
  EXPECT_EQ(s.at("AT13_70"), "2");
  EXPECT_EQ(s.at("AT13_14", 1), "3");
  EXPECT_EQ(s.at("AlbertaCCA"), "150");
  EXPECT_EQ(s.at("AlbertaCCA", 1), "180");
  for (const char* c : {"AlbertaUCCDiffers", "BadABCCA"}) EXPECT_FALSE(s.flag(c, 1)) << c;
  EXPECT_EQ(s.at("ABCCAError", 1), "0");
  // Filed from the first copy only, printed on every copy, both while schedule 12 differs.
  s.given("AT112_1", "ABCCADiffers", TaxValue::initBool(true));
  s.given("AT1_1", "PrintAT1", TaxValue::initBool(true));
  s.forceExecution();
  EXPECT_TRUE(s.flag("AT13_5"));
  EXPECT_FALSE(s.flag("AT13_5", 1));
  EXPECT_TRUE(s.flag("AT13_326"));
  EXPECT_TRUE(s.flag("AT13_326", 1));

  s.enter("AT13", "AT13_16", "1200");  // another opening UCC for Alberta
  EXPECT_TRUE(s.flag("AT13_28"));
  EXPECT_TRUE(s.flag("AlbertaUCCDiffers"));
  EXPECT_TRUE(s.flag("AlbertaUCCDiffers", 1));
  EXPECT_EQ(s.at("AUCCEnd1"), "1100");

  s.enter("AT13", "AT13_71", "0");  // class cleared on row 3
  EXPECT_TRUE(s.flag("AT13_64"));
  EXPECT_EQ(s.at("ABCCAError"), "1");
  EXPECT_EQ(s.at("ABCCAError", 1), "1");
  EXPECT_EQ(s.text("AT13_79"), "");  // no class, no rate
  EXPECT_TRUE(s.flag("BadABCCA"));   // and the rate is then missing

  Schedule13 z(2);
  z.record(12, {"8", "300", "0", "0", "0", "0", false, "0.2", "0", "300"});  // no CCA claimed
  EXPECT_FALSE(z.flag("BadABCCA"));
  EXPECT_TRUE(z.flag("AT13_31", 1));
  EXPECT_TRUE(z.flag("BadABCCA", 1));
}

// The rate column follows the typed class: 13 shows "NA", no class shows nothing; a typed
// rate splits into the "NA" text or a rate value for filing; class 10.1 is flagged.
TEST(AlbertaSchedule13, RateColumnAndClassFlags) {
  Schedule13 s;
  s.record(1, kClass8);
  s.enter("AT13", "AT13_15", "13");
  EXPECT_EQ(s.text("AT13_23"), "NA");
  EXPECT_EQ(s.at("AT13_37"), "1");
  s.enter("AT13", "AT13_15", "10.1");
  EXPECT_EQ(s.text("AT13_23"), "20");  // the rate of the record the row points at
  EXPECT_TRUE(s.flag("AT13_327"));
  s.enterText("AT13", "AT13_23", "45");
  EXPECT_EQ(s.at("AT13_39"), "45");
  EXPECT_EQ(s.text("AT13_38"), "");
  s.enterText("AT13", "AT13_23", "abc");  // not a number: no rate value, and no text "NA"
  EXPECT_EQ(s.at("AT13_39"), "0");
  EXPECT_EQ(s.at("AT13_37"), "0");
  s.enter("AT13", "AT13_15", "10");
  EXPECT_FALSE(s.flag("AT13_327"));
}

}  // namespace
}  // namespace ld::albertatests
