// Alberta schedule 21: the current-year non-capital loss, the loss continuities and their
// limits, the flags against federal schedule 4, and a non-capital loss carried forward and
// applied against Alberta income, over hand-worked returns.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

using Amounts = std::vector<std::pair<const char*, const char*>>;

struct Losses : AlbertaReturn {
  Losses() {
    addPage("AT173");
    addPage("AT173_2");
  }
  void set(const char* page, const Amounts& a) {
    for (auto [cell, v] : a) amount(page, cell, v);
  }
  void expect(const char* page, const Amounts& want) {
    for (auto [cell, v] : want) EXPECT_EQ(at(page, cell), v) << page << "." << cell;
  }
};

TEST(AlbertaLosses, BlankScheduleHasNoDataAndDoesNotPrint) {
  Losses r;
  r.flag("AT1_1", "PrintAT1", true);
  EXPECT_FALSE(r.on("AT173", "AT173_5"));
  EXPECT_FALSE(r.on("AT173", "PrintABLosses"));
  EXPECT_EQ(r.at("AT173_2", "AT173_2_101"), "0");
  EXPECT_EQ(r.at("AT173", "ABLCDiffers1"), "0");
  EXPECT_FALSE(r.on("AT173_2", "ABLCDiffers"));
}

// A loss year: Alberta net loss 50,000, dividends deductible 2,000, farm loss 5,000 added
// back: current-year non-capital loss 47,000, carried into the continuity with the 30,000
// opening balance less 1,000 expired: 76,000 closing, nothing applied.
TEST(AlbertaLosses, CurrentYearLossJoinsTheContinuity) {
  Losses r;
  r.flag("AT1_1", "PrintAT1", true);
  r.amount("AT112_1", "AT12Line054", "-50000");
  r.set("T2_3", {{"Line320", "2000"}});
  r.set("SCH4_3", {{"S4Line310", "5000"}});
  r.set("Sch4_6", {{"NCLossBalance", "30000"}});
  r.set("S4", {{"S4Line100", "1000"}});
  r.expect("AT173", {{"AT173_11", "2000"},
                     {"AT173_12", "-52000"},
                     {"AT173_15", "-47000"},
                     {"AT173_25", "29000"},
                     {"AT173_28", "47000"},
                     {"AT173_33", "76000"},
                     {"AT21Line041", "0"},
                     {"AT21Line049", "76000"}});
  EXPECT_TRUE(r.on("AT173", "AT173_5"));
  EXPECT_TRUE(r.on("AT173", "PrintABLosses"));
  EXPECT_EQ(r.at("AT173_2", "AT173_2_101"), "1");
}

// The following year: 30,000 brought forward less 1,000 expired; Alberta net income before
// losses 20,000 less other adjustments of 500 limits the loss applied on line 041 to 19,500,
// which leaves 500 of taxable income; 9,000 stays to carry forward (29,000 less 19,500 and
// the 500 adjustment). With income above the losses, all 29,000 are applied.
TEST(AlbertaLosses, LossForwardAppliedToAlbertaIncome) {
  struct Case {
    const char* income;
    const char* applied;
    const char* closing;
  };
  const Case cases[] = {{"20000", "19500", "9000"}, {"40000", "29000", "-500"}, {"300", "0", "28500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.income);
    Losses r;
    r.amount("AT112_1", "AT12Line054", c.income);
    r.amount("AT112_2", "ABNIPreLosses", c.income);
    r.set("Sch4_6", {{"NCLossBalance", "30000"}});
    r.set("S4", {{"S4Line100", "1000"}});
    r.set("SCH4_2", {{"S4Line150", "500"}});
    r.expect("AT173", {{"AT173_15", "0"}, {"AT173_33", "29000"}, {"AT173_39", "500"},
                       {"AT21Line041", c.applied}, {"AT21Line049", c.closing}});
    EXPECT_EQ(r.at("AT173", "ABLCDiffers1"), "0");
  }
}

TEST(AlbertaLosses, CapitalLossesAppliedUpToTheAlbertaGain) {
  struct Case {
    const char* gain;
    const char* current;
    const char* applied;
    const char* closing;
  };
  // 10,000 brought forward and 1,000 of adjustments (line 063): a gain of 3,000 takes 2,000;
  // a capital loss of 2,000 joins the balance and nothing is applied.
  const Case cases[] = {{"3000", "0", "2000", "7000"}, {"-2000", "2000", "0", "11000"}, {"20000", "0", "10000", "-1000"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.gain);
    Losses r;
    r.amount("AT18", "ABGainLine74", c.gain);
    r.set("SCH4_2", {{"S4Line200", "10000"}, {"S4Line240", "1000"}});
    r.expect("AT173", {{"AT173_29", c.current}, {"AT21Line061", c.applied}, {"AT21Line069", c.closing}});
  }
}

TEST(AlbertaLosses, DifferingLinesAreCountedAndFlagTheForm) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;  // page.cell, amount
    const char* page1;
    bool differs;
  };
  const Case cases[] = {
      {"line 003 has no flag", {{"AT173.AT173_7", "10"}}, "0", false},
      {"same as federal", {{"AT173.AT173_16", "30000"}}, "0", false},
      {"two page 1 lines", {{"AT173.AT173_16", "31000"}, {"AT173.AT173_40", "5"}}, "2", true},
      {"page 2 line only", {{"AT173_2.AT173_2_5", "1"}}, "0", true},
      {"both pages", {{"AT173.AT173_22", "1"}, {"AT173_2.AT173_2_43", "2"}}, "1", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Losses r;
    r.set("Sch4_6", {{"NCLossBalance", "30000"}});
    for (auto [where, v] : c.typed) {
      const std::string s(where);
      r.enter(s.substr(0, s.find('.')), s.substr(s.find('.') + 1), v);
    }
    EXPECT_EQ(r.at("AT173", "ABLCDiffers1"), c.page1);
    EXPECT_EQ(r.on("AT173_2", "ABLCDiffers"), c.differs);
  }
}

// Farm losses: 8,000 brought forward less 500 expired plus the 5,000 farm loss of the year,
// 12,500 available. Income before losses 20,000 less 15,000 of non-capital losses applied,
// farming income 3,000: restricted farm losses take 2,000 (all there are), farm losses the
// 1,000 of farming income left.
TEST(AlbertaLosses, FarmLossesLimitedByIncomeAndFarming) {
  Losses r;
  r.set("Sch4_6", {{"FarmLossBalance", "8000"}, {"RFLossBalance", "2000"}});
  r.set("SCH4_3", {{"S4Line300", "500"}, {"S4Line310", "5000"}});
  r.amount("AT112_2", "ABNIPreLosses", "20000");
  r.amount("S1", "FarmIncome", "3000");
  r.enter("AT173", "AT21Line041", "15000");
  r.expect("AT173_2", {{"AT173_2_17", "7500"},
                       {"AT173_2_23", "12500"},
                       {"AT173_2_24", "2000"},
                       {"AT21Line099", "2000"},
                       {"AT21Line079", "1000"},
                       {"AT21Line087", "11500"},
                       {"AT21Line107", "0"}});
  EXPECT_TRUE(r.on("AT173_2", "AT173_2_39"));
  EXPECT_FALSE(r.on("AT173_2", "AT173_2_27"));
  // A typed amount other than the limit is flagged.
  r.enter("AT173_2", "AT21Line079", "800");
  EXPECT_TRUE(r.on("AT173_2", "AT173_2_27"));
  EXPECT_EQ(r.at("AT173_2", "AT21Line087"), "11700");
  EXPECT_TRUE(r.on("AT173_2", "ABLCDiffers"));
}

TEST(AlbertaLosses, ListedPersonalPropertyLossesApplied) {
  struct Case {
    const char* what;
    bool schedule18;
    const char* applied;
    const char* closing;
  };
  // 1,000 brought forward; an Alberta listed personal property gain of 400 takes 400; without
  // schedule 18 the federal losses applied (schedule 6 line 655, 1,500) are taken as they are,
  // never the personal-use property gain of schedule 6.
  const Case cases[] = {{"with AT18", true, "400", "600"}, {"without AT18", false, "1500", "-500"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Losses r;
    r.set("Sch4_6", {{"CumLPPLoss", "1000"}});
    r.amount("S6_3", "S6Line655", "1500");
    r.amount("S6_2", "S6LineE", "700");
    if (c.schedule18) r.amount("AT18", "AT18Line059", "400");
    r.expect("AT173_2", {{"AT173_2_49", "1000"}, {"AT21Line119", c.applied}, {"AT21Line125", c.closing}});
    EXPECT_TRUE(r.on("AT173_2", "AT173_2_54"));
  }
}

TEST(AlbertaLosses, PartnershipRowsAreNumbered) {
  struct Case {
    const char* what;
    std::vector<int> rows;  // rows given a line 133 amount
    std::vector<const char*> numbers;  // rows 2 to 5
  };
  const Case cases[] = {
      {"rows 1, 3 and 5", {1, 3, 5}, {"0", "2", "0", "3"}},
      {"rows 2 and 4", {2, 4}, {"2", "0", "3", "0"}},
      {"none", {}, {"0", "0", "0", "0"}},
  };
  const int first[] = {59, 68, 77, 86, 95};
  const char* numbers[] = {"AT173_2_66", "AT173_2_75", "AT173_2_84", "AT173_2_93"};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Losses r;
    for (int row : c.rows) r.enter("AT173_2", "AT173_2_" + std::to_string(first[row - 1]), "100");
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(r.at("AT173_2", numbers[i]), c.numbers[i]) << numbers[i];
    EXPECT_EQ(r.on("AT173_2", "AT173_2_100"), !c.rows.empty());
  }
  // A row of line 139 alone holds amounts and closes negative: 100 + 50 + 0 - 400.
  Losses r;
  r.enter("AT173_2", "AT173_2_62", "400");
  EXPECT_TRUE(r.on("AT173_2", "AT173_2_57"));
  EXPECT_EQ(r.at("AT173_2", "AT21Line1411"), "-400");
  r.enter("AT173_2", "AT173_2_59", "100");
  r.enter("AT173_2", "AT173_2_60", "50");
  EXPECT_EQ(r.at("AT173_2", "AT21Line1411"), "-250");
  EXPECT_TRUE(r.on("AT173", "AT173_5"));
}

}  // namespace
}  // namespace ld::alberta14_190
