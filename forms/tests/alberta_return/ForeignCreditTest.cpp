// The Alberta foreign investment income tax credit (schedule 4) over copies of the federal
// non-business foreign tax credit worksheet: eight countries to a copy, the allowable credit
// of each row, the running totals and the limit of line 018. Figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertareturn {
namespace {

struct Country {
  const char *code, *income, *taxPaid, *deducted, *federalCredit;
};

// A return with the worksheet copies given and `copies` copies of schedule 4; AT1 page 2
// lines 065, 066, 068, 070 and 071 as given.
struct Schedule4 : AlbertaReturn {
  Schedule4(const std::vector<Country>& countries, int copies, const char* factor = "1", const char* line066 = "200000",
            const char* line068 = "20000", const char* line070 = "0") {
    if (!countries.empty()) addPage("FTC_NB", static_cast<int>(countries.size()));
    for (size_t k = 0; k < countries.size(); ++k) {
      const int c = static_cast<int>(k);
      const Country& n = countries[k];
      enterText("FTC_NB", "NBFTCCode", n.code, c);
      enter("FTC_NB", "NBFTIncome", n.income, c);
      enter("FTC_NB", "NBFTaxPaid", n.taxPaid, c);
      enter("FTC_NB", "Alloc2012", n.deducted, c);
      enter("FTC_NB", "NBFTCAllowed", n.federalCredit, c);
    }
    addPage("AT201", copies);
    amount("AT1_2", "Line65A", factor);
    amount("AT1_2", "Line66A", line066);
    amount("AT1_2", "Line68A", line068);
    amount("AT1_2", "Line70A", line070);
    amount("AT1_2", "Line71A", "0");
    flag("AT1_1", "PrintAT1", true);
  }
};

// Cells of row r (1 to 8): k, A, B, C, D, E, F, G, H and the summaries of E, F and H, the deduction.
struct Row {
  std::string k, a, b, c, d, e, f, g, h, se, sf, sh, ded;
};
Row row(int r) {
  const int b = r == 1 ? 4 : 18 + 14 * (r - 2);
  auto n = [](int v) { return "AT201_" + std::to_string(v); };
  return {n(r == 1 ? 3 : b), n(b + 1), n(b + 2), n(b + 3), n(b + 4), n(b + 6), n(b + 7),
          n(b + 9), n(b + 10), n(b + 5), n(b + 8), n(b + 12), n(b + 13)};
}

TEST(AlbertaForeignCredit, RowsOfOneCopy) {
  // Line 068 / line 066 = 20,000 / 200,000 = 0.1.
  // US: D = 10,000 x 1 x 0.1 = 1,000; E = 1,500; G = (1,500 - 1,000) x 1 = 500; H = 500.
  // GB: E = 800 - 300 = 500 equals F, so G and H are 0 and the deduction is 300.
  // A blank code with a loss: nothing, and the row does not count as used.
  Schedule4 r({{"US", "10000", "1500", "0", "1000"}, {"GB", "5000", "800", "300", "500"}, {"", "-100", "0", "0", "0"}}, 1);
  struct Want {
    const char *k, *a, *b, *c, *d, *e, *f, *g, *h, *se, *sf, *sh, *ded;
  };
  const Want want[] = {
      {"1", "US", "10000", "1", "1000", "1500", "1000", "500", "500", "1500", "1000", "500.001", "0"},
      {"2", "GB", "5000", "1", "500", "500", "500", "0", "0", "500", "500", "0.001", "300"},
      {"3", "", "-100", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"4", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"8", "", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0", "0"},
  };
  const int rows[] = {1, 2, 3, 4, 8};
  for (int i = 0; i < 5; ++i) {
    SCOPED_TRACE(rows[i]);
    const Row c = row(rows[i]);
    const Want& w = want[i];
    EXPECT_EQ(r.at("AT201", c.k), w.k);
    EXPECT_EQ(r.str("AT201", c.a), w.a);
    EXPECT_EQ(r.at("AT201", c.b), w.b);
    EXPECT_EQ(r.at("AT201", c.c), w.c);
    EXPECT_EQ(r.at("AT201", c.d), w.d);
    EXPECT_EQ(r.at("AT201", c.e), w.e);
    EXPECT_EQ(r.at("AT201", c.f), w.f);
    EXPECT_EQ(r.at("AT201", c.g), w.g);
    EXPECT_EQ(r.at("AT201", c.h), w.h);
    EXPECT_EQ(r.at("AT201", c.se), w.se);
    EXPECT_EQ(r.at("AT201", c.sf), w.sf);
    EXPECT_EQ(r.at("AT201", c.sh), w.sh);
    EXPECT_EQ(r.at("AT201", c.ded), w.ded);
  }
  EXPECT_EQ(r.at("AT201", "AT201_116"), "0");
  EXPECT_EQ(r.at("AT201", "AT4Line014"), "500");
  EXPECT_EQ(r.at("AT201", "AT201_120"), "20000");
  EXPECT_EQ(r.at("AT201", "AT4Line020"), "500");
  EXPECT_EQ(r.at("AT201", "AlbertaNBFTC"), "500");
  EXPECT_EQ(r.at("AT201", "ACTA822"), "300");
  EXPECT_TRUE(r.on("AT201", "AT201_1"));
  EXPECT_TRUE(r.on("AT201", "AT201_125"));
}

TEST(AlbertaForeignCredit, RunningTotalsOverCopies) {
  // Nine countries of 1,000 income, 200 tax and a federal credit of 100, at a factor of 0.5:
  // D = 1,000 x 0.5 x 0.1 = 50, G = 100 x 0.5 = 50, H = 50 a country. Line 018 =
  // 20,000 - 19,700 = 300 limits the credit.
  std::vector<Country> nine(9, Country{"US", "1000", "200", "0", "100"});
  Schedule4 r(nine, 2, "0.5", "200000", "20000", "19700");
  EXPECT_EQ(r.at("AT201", "FTCPage", 0), "1");
  EXPECT_EQ(r.at("AT201", "FTCPage", 1), "2");
  EXPECT_EQ(r.at("AT201", "AT201_3", 1), "9");
  EXPECT_EQ(r.at("AT201", "AT201_14", 1), "50");
  EXPECT_EQ(r.str("AT201", "AT201_19", 1), "");
  EXPECT_EQ(r.at("AT201", "AT4Line014", 0), "400");
  EXPECT_EQ(r.at("AT201", "AT201_116", 1), "400");
  EXPECT_EQ(r.at("AT201", "AT4Line014", 1), "450");
  EXPECT_EQ(r.at("AT201", "AT4Line020", 0), "300");
  EXPECT_EQ(r.at("AT201", "AT4Line020", 1), "300");
  // Another page reads the last copy.
  EXPECT_EQ(r.at("AT201", "AlbertaNBFTC", 1), "300");
  EXPECT_TRUE(r.on("AT201", "AT201_1", 0));
  EXPECT_FALSE(r.on("AT201", "AT201_1", 1));
  // With one copy the ninth country counts nowhere.
  Schedule4 one(nine, 1, "0.5", "200000", "20000", "0");
  EXPECT_EQ(one.at("AT201", "AT4Line014"), "400");
}

TEST(AlbertaForeignCredit, NothingToCredit) {
  struct Case {
    const char* what;
    std::vector<Country> countries;
    const char *line066, *line068, *line070;
  };
  const Case cases[] = {
      {"no worksheet", {}, "200000", "20000", "0"},
      {"no amount taxable in Alberta", {{"US", "10000", "1500", "0", "0"}}, "0", "0", "0"},
      {"small business deduction takes the tax", {{"US", "10000", "1500", "0", "0"}}, "200000", "20000", "20000"},
      {"whole tax deducted from income", {{"US", "10000", "1500", "1500", "0"}}, "200000", "20000", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule4 r(c.countries, 1, "1", c.line066, c.line068, c.line070);
    EXPECT_EQ(r.at("AT201", "AT4Line020"), "0");
    EXPECT_FALSE(r.on("AT201", "AT201_1"));
    // A copy without credit does not print.
    EXPECT_FALSE(r.on("AT201", "AT201_125"));
  }
}

TEST(AlbertaForeignCredit, Footer) {
  Schedule4 r({}, 1);
  EXPECT_EQ(r.str("AT201", "seeCalc193"), "Not Valid For Submission");
  r.values["albertacertified"] = "1";
  r.forceExecution();
  EXPECT_EQ(r.str("AT201", "seeCalc193"), "");
}

}  // namespace
}  // namespace ld::albertareturn
