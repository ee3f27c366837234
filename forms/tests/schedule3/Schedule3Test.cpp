// Schedule 3 through the engine's script host, over one or two copies of the form: the Part IV
// tax of each row, the totals carried from copy to copy, the row checks and business-number
// check, the filing records of the rows, and page 2's Part IV tax payable, dividends paid and
// payee checks.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule3tests {
namespace {

using testing::EngineReturn;

const char* A = "S3A";
const char* B = "S3B";

struct Schedule3 : EngineReturn {
  explicit Schedule3(int copies = 1, const char* companyType = "1") {
    values["FYEnd"] = "2013.365";
    values["CompanyType"] = companyType;
    addPage(A, copies);
    addPage(B, copies);
  }
  bool flag(const char* page, const std::string& cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
  std::string text(const char* page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->stringValue();
  }
  void tick(const char* page, const std::string& cell, int copy = 0) { enter(page, cell, TaxValue::initTrue(), copy); }
};

// Column I of one row: connected payers in proportion to their refund, others one third,
// rounded to the dollar; and the row's connected and unconnected checks.
TEST(Schedule3PartIV, ColumnIAndRowChecks) {
  struct Row {
    bool connected;
    const char *f, *g, *h;
    bool withParticulars;  // name, business number and year end entered
    const char* tax;
    bool connectedCheck, unconnectedCheck;
  };
  const Row rows[] = {
      {true, "900", "600", "200", true, "300", false, false},
      {true, "900", "0", "200", true, "0", true, false},  // no dividends paid: no tax, and G is missing
      {true, "900", "600", "200", false, "300", true, false},
      {false, "100", "0", "0", false, "33", false, true},  // the name is missing
      {false, "100", "0", "0", true, "33", false, true},   // a business number where none belongs
      {false, "-100", "0", "0", false, "-33", false, false},
      {false, "200", "0", "0", false, "67", false, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.f) + " " + row.g + " " + row.h);
    Schedule3 r;
    if (row.connected) r.tick(A, "Connected1");
    r.enter(A, "DivReceived1", row.f);
    r.enter(A, "S3A_187", row.g);
    r.enter(A, "S3A_188", row.h);
    if (row.withParticulars) {
      r.enterText(A, "Dividend1", "Sub Ltd");
      r.enterText(A, "PayerBN1", "123456782RC0001");
      r.enter(A, "S3A_16", "2013.334");
    } else if (!row.connected) {
      r.enterText(A, "Dividend1", "");
    }
    EXPECT_EQ(r.number(A, "S3A_189"), row.tax);
    EXPECT_EQ(r.number(A, "S3ColumnI"), row.tax);
    EXPECT_EQ(r.flag(A, "S3A_276"), row.connectedCheck);
    EXPECT_EQ(r.flag(A, "S3A_277"), row.unconnectedCheck);
    EXPECT_EQ(r.flag(A, "InvalidS3240Y"), row.connectedCheck);
    EXPECT_EQ(r.flag(A, "InvalidS3240N"), row.unconnectedCheck);
  }
}

// A public corporation computes Part IV tax only from the first copy marked as a subject
// corporation; any other corporation always does.
TEST(Schedule3PartIV, SubjectCorporationAcrossCopies) {
  for (const char* type : {"3", "4", "1"}) {
    SCOPED_TRACE(type);
    Schedule3 r(2, type);
    r.enter(A, "DivReceived1", "300", 0);
    r.enter(A, "DivReceived1", "600", 1);
    r.tick(A, "S3A_267", 1);
    const bool always = std::string(type) == "1";
    EXPECT_EQ(r.number(A, "S3A_189", 0), always ? "100" : "0");
    EXPECT_EQ(r.number(A, "S3A_189", 1), "200");
    EXPECT_EQ(r.number(A, "S3ColumnI", 1), always ? "300" : "200");
    EXPECT_EQ(r.number(A, "S3ColumnF", 1), "900");
  }
}

// Totals and page checks run on from copy to copy; the portions count a row in both totals
// when both boxes are ticked; a column E amount adds schedule 1.
TEST(Schedule3Totals, RunningTotalsPortionsAndInclusion) {
  Schedule3 r(2);
  EXPECT_FALSE(r.flag(A, "IncludeT2S3", 1));
  EXPECT_EQ(r.number(A, "ValidateAllBN", 1), "0");
  EXPECT_TRUE(r.flag(A, "S3A_1", 0));
  EXPECT_EQ(r.text(A, "S3A_2", 0), "003*55*1");
  EXPECT_FALSE(r.flag(A, "S3A_1", 1));
  EXPECT_EQ(r.text(A, "S3A_2", 1), "");
  EXPECT_EQ(r.number(A, "S3PageNo", 1), "2");

  r.enter(A, "S3A_183", "500", 0);  // section 83 dividend, no name: column E check
  r.enter(A, "DivReceived2", "1000", 0);
  r.tick(A, "S3A_192", 0);
  r.tick(A, "S3A_193", 0);
  r.enter(A, "DivReceived3", "300", 1);
  r.tick(A, "S3A_201", 1);
  EXPECT_EQ(r.number(A, "Section83Dividends", 1), "500");
  EXPECT_EQ(r.number(A, "S3ColumnF", 0), "1000");
  EXPECT_EQ(r.number(A, "S3ColumnF", 1), "1300");
  EXPECT_EQ(r.number(A, "S3A_178", 1), "1000");
  EXPECT_EQ(r.number(A, "S3Section113", 1), "1000");
  EXPECT_EQ(r.number(A, "S3Ineligible", 1), "1300");
  EXPECT_TRUE(r.flag(A, "InvalidS3230", 0));
  EXPECT_TRUE(r.flag(A, "InvalidS3230", 1));  // stays set on later copies
  EXPECT_TRUE(r.flag(A, "IncludeT2S3", 1));
  EXPECT_TRUE(r.flag(A, "S3A_270", 0));
  EXPECT_NE(std::find(r.included.begin(), r.included.end(), "S1"), r.included.end());
}

// Dividends received alone (no Part IV tax, nothing paid) still print page 1 from the first
// copy that holds them, since the T2 return then says the schedule is attached.
TEST(Schedule3Printing, DividendsReceivedAlonePrintPage1) {
  Schedule3 r(2);
  r.enter(A, "S3A_183", "500", 1);
  EXPECT_TRUE(r.flag(A, "IncludeT2S3", 1));
  EXPECT_FALSE(r.flag(B, "IncludeT2S3B", 1));
  EXPECT_EQ(r.number(A, "PrintS3", 0), "0");
  EXPECT_EQ(r.number(A, "PrintS3", 1), "1");
  EXPECT_EQ(r.number(B, "S3B_143", 1), "0");
}

// The business-number check of each copy: a blank number passes, a short one is checked whole.
TEST(Schedule3Checks, BusinessNumbersPerCopy) {
  Schedule3 r(2);
  r.enterText(A, "PayerBN1", "123456782RC0001", 1);
  r.enterText(A, "PayerBN2", "", 1);
  EXPECT_EQ(r.number(A, "ValidateAllBN", 1), "0");
  r.enterText(A, "PayerBN3", "12345", 0);
  EXPECT_EQ(r.number(A, "ValidateAllBN", 0), "1");
  EXPECT_EQ(r.number(A, "ValidateAllBN", 1), "0");
  r.enterText(A, "PayerBN3", "123456781RC0001", 1);
  EXPECT_EQ(r.number(A, "ValidateAllBN", 1), "1");
}

// The records the filing map reads: numbering over the copies, the in-use flag, the connected
// code and the two name texts.
TEST(Schedule3Records, RowRecords) {
  Schedule3 r(2);
  EXPECT_EQ(r.number(A, "S3A_7", 0), "1");
  EXPECT_EQ(r.number(A, "S3A_143", 0), "9");
  EXPECT_EQ(r.number(A, "S3A_7", 1), "10");
  EXPECT_EQ(r.number(A, "S3A_182", 1), "10");
  EXPECT_EQ(r.number(A, "S3A_6", 1), "0");  // a row not in use

  std::string name;
  for (int i = 0; i < 200; ++i) name += static_cast<char>('a' + i % 26);
  r.enterText(A, "Dividend1", name, 1);
  r.enterText(A, "PayerBN1", "12345 6782 RC0001", 1);
  r.enter(A, "DivReceived1", "90", 1);
  EXPECT_EQ(r.number(A, "S3A_6", 1), "10");
  EXPECT_EQ(r.number(A, "S3A_14", 1), "2");
  EXPECT_EQ(r.text(A, "S3A_10", 1), name.substr(0, 60) + "*FI*123456782RC0001");
  EXPECT_EQ(r.text(A, "S3A_11", 1), name.substr(60, 60) + "*" + name.substr(120, 55));
  EXPECT_EQ(r.text(A, "S3A_22", 1), "123456782RC0001");
  EXPECT_EQ(r.number(A, "S3A_18", 1), "90");
  EXPECT_EQ(r.number(A, "S3A_21", 1), "30");
  EXPECT_EQ(r.text(A, "seeCalc42", 1), name);
  r.tick(A, "Connected1", 1);
  EXPECT_EQ(r.number(A, "S3A_14", 1), "1");
  EXPECT_EQ(r.number(A, "seeCalc84", 1), "1");
  // Exactly 120 characters: no star.
  r.enterText(A, "Dividend1", name.substr(0, 120), 1);
  EXPECT_EQ(r.text(A, "S3A_11", 1), name.substr(60, 60));
}

// Page 2, Part IV tax payable: amount J from page 1 of the same copy, line 320 carried as a
// default, the losses of schedule 4 split on the first copy and a third of them deducted.
TEST(Schedule3Page2, PartIVTaxPayable) {
  Schedule3 r(2);
  r.given("S4", "S4Line110", TaxValue::initDouble(Decimal(500)));
  r.given("SCH4_2", "S4Line135", TaxValue::initDouble(Decimal(800)));
  r.enter(A, "DivReceived1", "9000", 0);
  r.enter(A, "DivReceived1", "3000", 1);
  r.enter(B, "S3Line320", "100", 0);
  EXPECT_EQ(r.number(B, "S3B_6", 1), "4000");
  EXPECT_EQ(r.number(B, "S3Line320", 1), "100");
  EXPECT_EQ(r.number(B, "PtIVTaxPayable", 1), "3900");
  EXPECT_EQ(r.number(B, "S3Line330", 0), "500");
  EXPECT_EQ(r.number(B, "S3Line335", 0), "300");
  EXPECT_EQ(r.number(B, "S3Line335", 1), "300");
  EXPECT_EQ(r.number(B, "S3B_19", 1), "267");
  EXPECT_EQ(r.number(B, "PtIVTax", 1), "3633");
  EXPECT_TRUE(r.flag(B, "IncludeT2S3B", 1));
  EXPECT_EQ(r.number(B, "S3B_143", 1), "1");
  // Line 320 above amount J: a negative subtotal, no tax.
  r.enter(B, "S3Line320", "5000", 1);
  EXPECT_EQ(r.number(B, "PtIVTaxPayable", 1), "-1000");
  EXPECT_EQ(r.number(B, "PtIVTax", 1), "0");
}

// Page 2, dividends paid: column D and line 450 make line 460; Part 4's deductions; the payee
// checks.
TEST(Schedule3Page2, DividendsPaidAndPayeeChecks) {
  Schedule3 r(2);
  EXPECT_EQ(r.number(B, "AllPayee_Valid", 1), "0");
  EXPECT_FALSE(r.flag(B, "IncludeT2S3B", 1));
  EXPECT_EQ(r.number(A, "PrintS3", 0), "0");
  r.enter(B, "S3B_35", "600", 0);
  r.enter(B, "S3B_44", "400", 1);
  r.enter(B, "S3Line450", "0", 1);
  EXPECT_EQ(r.number(B, "S3ColumnD", 1), "1000");
  EXPECT_EQ(r.number(B, "S3Line460", 1), "1000");
  EXPECT_EQ(r.number(B, "S3DividendsPaidB", 1), "1000");
  EXPECT_TRUE(r.flag(B, "S3B_145", 0));  // an amount without its payee
  EXPECT_EQ(r.number(B, "S3B_30", 1), "10");
  r.enter(B, "S3Line510", "50", 1);
  EXPECT_EQ(r.number(B, "S3Line500", 1), "1050");
  EXPECT_EQ(r.number(B, "S3B_139", 1), "1000");
  EXPECT_TRUE(r.flag(B, "S3B_127", 1));
  EXPECT_FALSE(r.flag(B, "Error30010", 1));
  EXPECT_TRUE(r.flag(B, "IncludeT2S3B", 1));
  EXPECT_EQ(r.number(A, "PrintS3", 0), "1");

  // A complete row is valid; without its date it is not. An invalid number alone is valid
  // as a row but sets the business-number error.
  r.enterText(B, "Payee1", "Sub Ltd", 0);
  r.enterText(B, "PayeeBN1", "123456782RC0001", 0);
  r.enter(B, "S3B_34", "2013.300", 0);
  EXPECT_TRUE(r.flag(B, "payee1_Valid", 0));
  EXPECT_EQ(r.number(B, "AllPayee_Valid", 0), "0");
  r.enter(B, "S3B_34", "0", 0);
  EXPECT_FALSE(r.flag(B, "payee1_Valid", 0));
  EXPECT_EQ(r.number(B, "AllPayee_Valid", 0), "1");
  r.enterText(B, "PayeeBN2", "123", 0);
  EXPECT_TRUE(r.flag(B, "payee2_Valid", 0));
  EXPECT_TRUE(r.flag(B, "Invalid_BN", 0));
  EXPECT_FALSE(r.flag(B, "S3B_146", 0));
  // Line 460 typed over with no dividends behind it.
  r.enter(B, "S3B_35", "0", 0);
  r.enter(B, "S3B_44", "0", 1);
  r.enter(B, "S3Line460", "700", 1);
  EXPECT_TRUE(r.flag(B, "Error30010", 1));
}

}  // namespace
}  // namespace ld::schedule3tests
