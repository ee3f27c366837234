// Alberta research and development expenditures: the pool from step 2 of form T661, the
// deduction allowed, the balance carried forward, the net deduction and the flag that says the
// amount available differs from the federal one. Figures worked out by hand.
#include <gtest/gtest.h>

#include "forms/tests/alberta237_271/Return.h"

namespace ld::alberta237_271 {
namespace {

struct ResearchCase {
  const char* what;
  Amounts federal;  // T661_4
  Amounts typed;    // AT238
  Amounts want;
  bool differs;
};

const ResearchCase kCases[] = {
    {"nothing", {}, {}, {{"AT238_14", "0"}, {"AT238_15", "0"}, {"AT238_19", "0"}, {"AlbertaSRED", "0"}}, false},
    // 100 less 300: a negative pool, nothing available, the net deduction is the negative pool.
    {"negative pool", {{"S32Line400", "100"}, {"S32Line429", "300"}}, {},
     {{"AT238_6", "100"}, {"AT238_7", "300"}, {"AT238_14", "-200"}, {"AT238_15", "0"}, {"AT238_18", "0"},
      {"AT238_19", "0"}, {"AlbertaSRED", "-200"}},
     false},
    // 1,000 - (100 + 50 + 25 + 25) + 10 + 5 - 15 + 200 + 100 + 20: lines 004 to 015 each in place.
    {"every line",
     {{"S32Line400", "1000"}, {"S32Line429", "100"}, {"S32Line431", "50"}, {"S32Line432", "25"}, {"S32Line435", "25"},
      {"S32Line440", "10"}, {"S32Line445", "5"}, {"S32Line453", "20"}, {"S32Line455", "815"}},
     {{"AT238_11", "200"}, {"AT238_12", "100"}, {"AT238_17", "500"}},
     {{"AT238_7", "175"}, {"AT238_8", "25"}, {"AT238_9", "10"}, {"AT238_10", "5"}, {"AT238_13", "20"},
      {"AT238_14", "1115"}, {"AT238_15", "1115"}, {"AT238_18", "500"}, {"AT238_19", "615"}, {"AlbertaSRED", "500"}},
     true},
    // A claim above the pool is held to it.
    {"claim above the pool", {{"S32Line400", "300"}, {"S32Line455", "300"}}, {{"AT238_17", "500"}},
     {{"AT238_15", "300"}, {"AT238_18", "300"}, {"AT238_19", "0"}, {"AlbertaSRED", "300"}}, false},
    {"no claim", {{"S32Line400", "300"}, {"S32Line455", "300"}}, {},
     {{"AT238_18", "0"}, {"AT238_19", "300"}, {"AlbertaSRED", "0"}}, false},
    {"Alberta addition only", {}, {{"AT238_11", "50"}}, {{"AT238_15", "50"}}, true},
};

TEST(AlbertaResearch, PoolDeductionAndFlag) {
  for (const ResearchCase& c : kCases) {
    SCOPED_TRACE(c.what);
    Return r;
    r.addPage("AT238");
    r.flag("AT1_1", "PrintAT1", true);
    r.amounts("T661_4", c.federal);
    r.type("AT238", c.typed);
    r.expect("AT238", c.want);
    EXPECT_EQ(r.on("AT238", "ABSREDPoolDiffers"), c.differs);
    EXPECT_EQ(r.on("AT238", "AT238_21"), c.differs);
  }
}

}  // namespace
}  // namespace ld::alberta237_271
