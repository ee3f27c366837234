// Alberta resource deductions, pages 5 and 6: the country rows of the foreign exploration and
// development expenses and of the foreign resource expenses, their subtotals, claims and
// balances, the rows in use and their numbers, the negative balances that make the page print,
// and the flags of Alberta amounts that differ. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/tests/alberta237_271/Return.h"

namespace ld::alberta237_271 {
namespace {

struct Foreign : Return {
  Foreign() {
    for (const char* p : {"AT237", "AT237_4", "AT237_5", "AT237_6"}) addPage(p);
  }
  std::vector<std::string> sequence(const char* page, int first, int step) {
    std::vector<std::string> out;
    for (int r = 0; r < 5; ++r) out.push_back(at(page, std::string(page) + "_" + std::to_string(first + step * r)));
    return out;
  }
};

TEST(AlbertaForeignPools, EmptyPagesNumberNoRowAndDoNotPrint) {
  Foreign r;
  r.flag("AT1_1", "PrintAT1", true);
  for (const char* p : {"AT237_5", "AT237_6"}) {
    SCOPED_TRACE(p);
    EXPECT_EQ(r.sequence(p, 5, 8), std::vector<std::string>(5, "0"));
    EXPECT_EQ(r.sequence(p, 81, 8), std::vector<std::string>(5, "0"));
    EXPECT_FALSE(r.on(p, std::string(p) + "_153"));
  }
  r.expect("AT237_5", {{"AT15LineJ", "0"}, {"AT15LineS", "0"}, {"AT237AreaG", "0"}});
  r.expect("AT237_6", {{"AT15LineJJ", "0"}, {"AT15LineSS", "0"}, {"AT237AreaH", "0"}, {"ABFREDiffer", "0"}});
  EXPECT_FALSE(r.on("AT237_5", "ABEDEPoolDiffers"));
}

// A row is in use with a country, any amount or only its last federal amount; the used rows of
// each table are numbered from 1, and the lower band repeats the number.
TEST(AlbertaForeignPools, RowsInUseAreNumbered) {
  struct Case {
    const char* what;
    const char* page;
    const char* fed;
    Amounts federal;
    std::vector<std::string> regular, successor;
  };
  const Case cases[] = {
      {"rows 1, 3 and 5", "AT237_5", "SCH12_6", {{"S12Line6001", "10"}, {"S12Line6113", "5"}, {"S12Line6305", "7"}},
       {"1", "0", "2", "0", "3"}, {"0", "0", "0", "0", "0"}},
      {"row 5 alone", "AT237_6", "SCH12_7", {{"S12Line7805", "3"}}, {"0", "0", "0", "0", "0"}, {"0", "0", "0", "0", "1"}},
      {"rows 1, 2 and 4", "AT237_6", "SCH12_7", {{"S12Line7051", "1"}, {"S12Line7102", "1"}, {"S12Line7154", "1"}},
       {"1", "2", "0", "3", "0"}, {"0", "0", "0", "0", "0"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Foreign r;
    r.amounts(c.fed, c.federal);
    EXPECT_EQ(r.sequence(c.page, 5, 8), c.regular);
    EXPECT_EQ(r.sequence(c.page, 45, 7), c.regular);
    EXPECT_EQ(r.sequence(c.page, 81, 8), c.successor);
    EXPECT_EQ(r.sequence(c.page, 121, 6), c.successor);
  }
  // A country alone, even of blanks, puts the row in use.
  Foreign t;
  t.text("SCH12_6", "S12Line6012", " ");
  t.text("SCH12_6", "S12Line6511", "US");
  EXPECT_EQ(t.sequence("AT237_5", 5, 8), (std::vector<std::string>{"0", "1", "0", "0", "0"}));
  EXPECT_EQ(t.read("AT237_5", "AT237_5_82")->stringValue(), "US");
  EXPECT_EQ(t.sequence("AT237_5", 81, 8), (std::vector<std::string>{"1", "0", "0", "0", "0"}));
}

// Page 5 limits each claim to its subtotal and never below 0; page 6 carries the federal claim.
TEST(AlbertaForeignPools, ClaimsBalancesAndNegativeParts) {
  struct Case {
    const char* what;
    const char* page;
    const char* fed;
    Amounts federal;
    Amounts typed;
    Amounts want;
    bool prints;
  };
  const Case cases[] = {
      {"claim within the subtotal", "AT237_5", "SCH12_6", {{"S12Line6001", "1000"}, {"S12Line6201", "400"}}, {},
       {{"AT237_5_47", "1000"}, {"AT237_5_48", "400"}, {"AT237_5_49", "600"}, {"AT237_5_51", "0"}, {"AT15LineJ", "400"}},
       false},
      {"claim above the subtotal", "AT237_5", "SCH12_6", {{"S12Line6001", "300"}, {"S12Line6201", "400"}}, {},
       {{"AT237_5_48", "300"}, {"AT237_5_49", "0"}}, false},
      // 1,000 + 100 typed + 200 + 300 - 1,850 typed = -250 on row 2.
      {"negative subtotal", "AT237_5", "SCH12_6",
       {{"S12Line6002", "1000"}, {"S12Line6102", "200"}, {"S12Line6112", "300"}, {"S12Line6202", "400"}},
       {{"AT237_5_17", "100"}, {"AT237_5_53", "1850"}},
       {{"AT237_5_54", "-250"}, {"AT237_5_55", "0"}, {"AT237_5_56", "-250"}, {"AT237_5_58", "250"}, {"AT237AreaG", "250"},
        {"ABEDEPoolDiffers", "0"}},
       true},
      {"successor row", "AT237_5", "SCH12_6",
       {{"S12Line6503", "500"}, {"S12Line6553", "100"}, {"S12Line6603", "50"}, {"S12Line6653", "900"}, {"S12Line6703", "10"}},
       {},
       {{"AT237_5_134", "-250"}, {"AT237_5_135", "0"}, {"AT237_5_138", "250"}, {"AT237AreaG", "250"}, {"AT15LineS", "0"}},
       true},
      {"blank federal claim", "AT237_5", "SCH12_6", {{"S12Line6501", "800"}}, {},
       {{"AT237_5_123", "0"}, {"AT237_5_124", "800"}}, false},
      // 100 + 20 (line 705) + 30 + 40 - 10 (line 715) = 180; the federal claim of 300 stands.
      {"page 6 carries its claim", "AT237_6", "SCH12_7",
       {{"S12Line7001", "100"}, {"S12Line7051", "20"}, {"S12Line7101", "30"}, {"S12Line7111", "40"}, {"S12Line7151", "10"},
        {"S12Line7201", "300"}, {"S12Line7301", "-5"}},
       {},
       {{"AT237_6_9", "20"}, {"AT237_6_46", "10"}, {"AT237_6_47", "180"}, {"AT237_6_48", "300"}, {"AT237_6_49", "-120"},
        {"AT237_6_50", "-5"}, {"AT237_6_51", "0"}, {"AT15LineJJ", "300"}, {"ABFREDiffer", "0"}},
       false},
      {"page 6 negative successor", "AT237_6", "SCH12_7", {{"S12Line7655", "75"}, {"S12Line7705", "5"}}, {},
       {{"AT237_6_146", "-75"}, {"AT237_6_147", "5"}, {"AT237_6_148", "-80"}, {"AT237_6_150", "75"}, {"AT237AreaH", "75"},
        {"AT15LineSS", "5"}},
       true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Foreign r;
    r.flag("AT1_1", "PrintAT1", true);
    r.amounts("S12", {{"S12Line101", "1"}});
    r.type("AT237", {{"AT237_6", "2"}});  // the form prints: page 1 differs
    r.amounts(c.fed, c.federal);
    r.type(c.page, c.typed);
    r.expect(c.page, c.want);
    EXPECT_EQ(r.on(c.page, std::string(c.page) + "_153"), c.prints);
  }
}

TEST(AlbertaForeignPools, AlbertaAmountsThatDiffer) {
  // Page 5: an opening balance typed over its default sets its flag; the typed-only columns
  // (lines 245 and 251) never do.
  Foreign r;
  r.amounts("SCH12_6", {{"S12Line6002", "700"}});
  r.type("AT237_5", {{"AT237_5_9", "50"}, {"AT237_5_46", "20"}});
  EXPECT_FALSE(r.on("AT237_5", "ABEDEPoolDiffers"));
  r.type("AT237_5", {{"AT237_5_16", "700.00000001"}});
  EXPECT_FALSE(r.on("AT237_5", "AT237_5_161"));
  r.type("AT237_5", {{"AT237_5_16", "650"}});
  EXPECT_TRUE(r.on("AT237_5", "AT237_5_161"));
  EXPECT_TRUE(r.on("AT237_5", "ABEDEPoolDiffers"));
  EXPECT_TRUE(r.on("AT237", "AT237_5"));

  // Page 6 counts its flags, the regular deduction among them; page 5 takes the count in.
  Foreign s;
  s.amounts("SCH12_7", {{"S12Line7151", "10"}, {"S12Line7603", "5"}});
  s.type("AT237_6", {{"AT237_6_46", "11"}, {"AT237_6_102", "6"}, {"AT237_6_40", "1"}});
  EXPECT_TRUE(s.on("AT237_6", "AT237_6_157"));
  EXPECT_TRUE(s.on("AT237_6", "AT237_6_173"));
  EXPECT_TRUE(s.on("AT237_6", "AT237_6_182"));
  s.expect("AT237_6", {{"ABFREDiffer", "3"}});
  EXPECT_TRUE(s.on("AT237_5", "ABEDEPoolDiffers"));

  // Page 4's foreign expense count reaches page 5's flag.
  Foreign t;
  t.amounts("SCH12_5", {{"S12Line500", "10"}});
  t.type("AT237_4", {{"AT237_4_39", "20"}});
  EXPECT_TRUE(t.on("AT237_5", "ABEDEPoolDiffers"));
}

}  // namespace
}  // namespace ld::alberta237_271
