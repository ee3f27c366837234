// The ".cor" records of the GIFI statements and schedule 141 in whole returns: a balance sheet
// with its notes and one income statement, then two income statements, one of them a farm's.
// Expected records are worked out by hand from the amounts typed and the GIFI totals.
#include <gtest/gtest.h>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class GifiCorTest : public CorFixture {
protected:
  void makeReturn() { createReturn(); }
  std::vector<std::string> cor() {
    // Ontario's schedule 546 comes with the province; its part of the map is still to come.
    for (const auto& [form, copies] : session.forms())
      if (form == "S546" || form == "S546_2") session.document().removeFormByMode(form, 1, false);
    session.recalculate();
    return corLines(corText());
  }

  // Every record from the n-th form record with this line code (1 for the first) up to the next
  // form record of any line code.
  static std::vector<std::string> formRecords(const std::vector<std::string>& all, const std::string& code, int n = 1) {
    std::vector<std::string> out;
    bool in = false;
    for (const std::string& r : all) {
      const bool isForm =
          r.size() >= 5 && r.find(GS) == 3 && r.find_first_not_of("0123456789", 4) == std::string::npos;
      if (isForm) in = (r == code + GS + std::to_string(n));
      if (in) out.push_back(r);
    }
    return out;
  }
};

// Balance sheet: cash 15,000, receivables 8,000 less an allowance of 500, a building of 50,000
// amortized by 10,000: total assets 22,500 + 50,000 - 10,000 = 62,500. Payables 5,000 and a
// long-term loan of 20,000: liabilities 25,000. Income statement: sales 120,000, purchases
// 40,000 less closing inventory 5,000 (cost of sales 35,000), interest 500 and salaries 30,000
// (operating expenses 30,500), so total expenses 65,500 and net income 54,500; income taxes
// 8,000 leave 46,500. Retained earnings: 20,000 + 46,500 - dividends of 29,100 = 37,400, and
// equity 100 + 37,400 = 37,500, which with the liabilities makes 62,500.
TEST_F(GifiCorTest, BalanceSheetNotesAndStatementFile) {
  makeReturn();
  session.addForm(parseFormRequest("Notes"));
  set({"G1599.G1599_1001=15000", "G1599.G1599_1060=8000", "G1599.G1599_1061=500", "G2008_1.G2008_1680=50000",
       "G2008_1.G2008_1681=10000", "G3139.G3139_G2620=5000", "G3450.G3450_G3140=20000", "G3620.G3620_G3500=100",
       "G3849.G3849_G3660=20000", "G3849.G3849_G3700=29100", "G8299.G8299_8000=120000", "G8518.G8518_8320=40000",
       "G8518.G8518_8500=5000", "G9367.G9367_8710=500", "G9367_2.G9367_9060=30000", "G140.G140_G9990=8000"});
  // Two lines of notes; the second, of 115 characters, is cut after its last blank within 78.
  const std::string second =
      "Inventory is valued at the lower of cost and net realizable value, using the first-in, first-out method of "
      "costing.";
  session.document().setCellValue(
      "Notes", 0, "gifiNotes", TaxValue::initString("The statements are unaudited.\r\n" + second));

  const std::vector<std::string> all = cor();
  EXPECT_EQ(formRecords(all, "100"),
            (std::vector<std::string>{
                "100" + GS + "1",
                // Current assets: the allowance with the sign the filing gives it.
                "100115000", "10608000", "1061-500", "159922500",
                // The building, its amortization and their totals.
                "168050000", "200850000", "1681-10000", "2009-10000",
                "26205000", "31395000", "314020000", "345020000",
                // Equity: the shares and the retained earnings at the end.
                "3500100", "360037400", "362037500",
                "259962500", "349925000", "364062500", "384937400",
                // Retained earnings: opening, the year's net income, the dividends.
                "366020000", "368046500", "3700-29100",
                // The notes, numbered in the order they come.
                "0001The statements are unaudited." + GS + "1",
                "0001Inventory is valued at the lower of cost and net realizable value, using the " + GS + "2",
                "0001first-in, first-out method of costing." + GS + "3"}));
  // One statement: no sequence, name or description lines; the non-farming totals, then the
  // extraordinary items' lines, whose schedule files no form record of its own.
  EXPECT_EQ(formRecords(all, "125"),
            (std::vector<std::string>{"125" + GS + "1", "8000120000", "8089120000", "832040000", "8500-5000",
                                      "851835000", "851985000", "8710500", "906030000", "936730500",
                                      "8299120000", "936865500", "936954500", "997054500",
                                      "99908000", "999946500"}));
  EXPECT_TRUE(formRecords(all, "140").empty());

  // The barcode data leave the notes out.
  session.document().setSystemValue("T2BCR", "1");
  const std::vector<std::string> barcode = formRecords(cor(), "100");
  session.document().setSystemValue("T2BCR", "0");
  ASSERT_FALSE(barcode.empty());
  EXPECT_EQ(barcode.back(), "3700-29100");
}

// Two statements: a farm's (wheat 5,000, containers 700: net farming income 4,300) and a
// shop's (sales 60,000, salaries 20,000: net income 40,000). Each files its own totals, the
// farm's the farming ones; the extraordinary items schedule opens its own form and sums the
// statements: 44,300 less taxes of 5,000.
TEST_F(GifiCorTest, TwoStatementsFileOwnLines) {
  makeReturn();
  session.addForm(parseFormRequest("G125#2"));
  set({"G125.G125_OperatingName=North Farm", "G125.G125_Description=Grain farming", "G9659.G9659_9371=5000",
       "G9898.G9898_G9661=700", "G125.G125_OperatingName#2=Town Shop", "G8299.G8299_8000#2=60000",
       "G9367_2.G9367_9060#2=20000", "G140.G140_G9990=5000"});

  const std::vector<std::string> all = cor();
  EXPECT_EQ(formRecords(all, "125", 1),
            (std::vector<std::string>{"125" + GS + "1", "000301", "0001North Farm", "0002Grain farming", "93715000",
                                      "9898700", "96595000", "9661700", "98994300", "99704300"}));
  EXPECT_EQ(formRecords(all, "125", 2),
            (std::vector<std::string>{"125" + GS + "2", "000302", "0001Town Shop", "800060000", "808960000",
                                      "851960000", "906020000", "936720000", "829960000", "936820000",
                                      "936940000", "997040000"}));
  EXPECT_EQ(formRecords(all, "140"),
            (std::vector<std::string>{"140" + GS + "1", "997044300", "99905000", "999939300"}));
}

// Statements are numbered in two places: the tenth is 10, not a second 01.
TEST_F(GifiCorTest, TenStatementsAreNumberedOneToTen) {
  makeReturn();
  session.addForm(parseFormRequest("G125#10"));
  std::vector<std::string> numbers;
  for (const std::string& r : cor())
    if (r.rfind("0003", 0) == 0) numbers.push_back(r.substr(4));
  EXPECT_EQ(numbers, (std::vector<std::string>{"01", "02", "03", "04", "05", "06", "07", "08", "09", "10"}));
}

// Schedule 141: an accountant with a designation, not connected, who reviewed the statements
// without reservation; notes prepared, no subsequent events; the other lines' answers.
TEST_F(GifiCorTest, NotesChecklistFilesItsAnswers) {
  makeReturn();
  set({"S141.S141_4=true", "S141.S141_11=true", "S141.S141_20=true", "S141.S141_26=true",
       "S141_2.S141200Y=true", "S141_2.S141Line210=1500", "S141_2.S141250Y=true", "S141_2.S141255N=true"});
  const std::vector<std::string> all = cor();
  // 095 and 097: designation yes, connected no; 198 review engagement, 099 no reservation;
  // 101 notes prepared, 104 yes and 105 to 107 no; 108 no; 200 yes; line 210; 250 yes and 255
  // no; 260 and 265 are no when their yes boxes are not ticked.
  EXPECT_EQ(formRecords(all, "141"),
            (std::vector<std::string>{"141" + GS + "1", "0951", "0972", "1982", "0992", "1011", "1041", "1052",
                                      "1062", "1072", "1082", "2001", "2101500", "2501", "2552", "2602",
                                      "2652"}));

  // A connected accountant: the involvement and reservation lines are not filed.
  set({"S141.S141_7=true"});
  const std::vector<std::string> connected = formRecords(cor(), "141");
  EXPECT_EQ(std::count(connected.begin(), connected.end(), "0971"), 1);
  for (const std::string& r : connected) EXPECT_TRUE(r.rfind("198", 0) != 0 && r.rfind("099", 0) != 0) << r;
}

}  // namespace
}  // namespace ld::returntool
