// Alberta reserves: six rows follow the federal schedule 13 amounts, three have none; every
// Alberta amount that differs is counted, and the page prints only then.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/tests/alberta14_190/AlbertaReturn.h"

namespace ld::alberta14_190 {
namespace {

// Alberta cells of rows 1 to 9 (beginning, transfer, end) and their federal counterparts.
const char* const kAlberta[27] = {"AT170_6",  "AT170_7",  "AT13Line061", "AT170_9",  "AT170_10", "AT170_11",
                                  "AT170_12", "AT170_13", "AT170_14",    "AT170_15", "AT170_16", "AT170_17",
                                  "AT170_18", "AT170_19", "AT170_20",    "AT170_21", "AT170_22", "AT170_23",
                                  "AT170_24", "AT170_25", "AT170_26",    "AT170_27", "AT170_28", "AT170_29",
                                  "AT170_30", "AT170_31", "AT170_32"};
const char* const kFederal[27] = {"S13Line110", "S13Line115", "S13Line120", "S13Line130", "S13Line135", "S13Line140",
                                  "S13Line150", "S13Line155", "S13Line160", "",           "",           "",
                                  "S13Line190", "S13Line195", "S13Line200", "S13Line210", "S13Line215", "S13Line220",
                                  "",           "",           "",           "",           "",           "",
                                  "S13Line230", "S13Line235", "S13Line240"};

struct Reserves : AlbertaReturn {
  Reserves() {
    addPage("AT170");
    flag("AT1_1", "PrintAT1", true);
    // Federal row k (1-based) holds 100k, 10k and 1000k.
    for (int i = 0; i < 27; ++i)
      if (*kFederal[i]) amount("S13", kFederal[i], std::to_string((i / 3 + 1) * (i % 3 == 0 ? 100 : i % 3 == 1 ? 10 : 1000)));
  }
};

TEST(AlbertaReserves, FederalAmountsGiveNoDifferenceTotals) {
  Reserves r;
  EXPECT_EQ(r.at("AT170", "AT170_6"), "100");
  EXPECT_EQ(r.at("AT170", "AT170_15"), "0");
  // Rows 1, 2, 3, 5, 6 and 9: 100 x (1+2+3+5+6+9) = 2,600 at the beginning, 260 transferred,
  // 26,000 at the end.
  EXPECT_EQ(r.at("AT170", "AT170_33"), "2600");
  EXPECT_EQ(r.at("AT170", "AT170_34"), "260");
  EXPECT_EQ(r.at("AT170", "ABRLine081"), "26000");
  EXPECT_EQ(r.at("AT170", "ABRLine091"), "2860");
  EXPECT_EQ(r.at("AT170", "ABTaxReservesDiffer"), "0");
  EXPECT_EQ(r.at("AT170", "AT170_5"), "0");
  EXPECT_FALSE(r.on("AT170", "AT170_37"));
}

TEST(AlbertaReserves, DifferencesAreCounted) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, const char*>> typed;
    const char* count;
  };
  const Case cases[] = {
      {"same as federal", {{"AT170_6", "100"}, {"AT170_32", "9000"}}, "0"},
      {"federal row changed", {{"AT13Line061", "999"}}, "1"},
      {"rows without a federal amount", {{"AT170_16", "5"}, {"AT170_24", "-30"}, {"AT170_29", "1"}}, "3"},
      {"zero in a row without one", {{"AT170_27", "0"}}, "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reserves r;
    for (auto [cell, v] : c.typed) r.enter("AT170", cell, v);
    EXPECT_EQ(r.at("AT170", "ABTaxReservesDiffer"), c.count);
    EXPECT_EQ(r.on("AT170", "AT170_37"), std::string(c.count) != "0");
  }
}

TEST(AlbertaReserves, EveryAmountDifferingCountsTwentySeven) {
  Reserves r;
  for (auto* cell : kAlberta) r.enter("AT170", cell, "7");
  EXPECT_EQ(r.at("AT170", "ABTaxReservesDiffer"), "27");
  EXPECT_EQ(r.at("AT170", "ABRLine091"), "126");
  // A federal change afterwards that meets the typed amount clears that flag alone.
  r.amount("S13", "S13Line110", "7");
  r.forceExecution();
  EXPECT_EQ(r.at("AT170", "ABTaxReservesDiffer"), "26");
  EXPECT_EQ(r.at("AT170", "AT170_6"), "7");
}

TEST(AlbertaReserves, NoPrintWithoutTheAlbertaReturn) {
  Reserves r;
  r.flag("AT1_1", "PrintAT1", false);
  r.enter("AT170", "AT170_24", "10");
  EXPECT_EQ(r.at("AT170", "AT170_5"), "1");
  EXPECT_FALSE(r.on("AT170", "AT170_37"));
}

}  // namespace
}  // namespace ld::alberta14_190
