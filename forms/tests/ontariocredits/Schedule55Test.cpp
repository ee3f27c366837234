// Schedule 55, Part III.1 tax, over the cells of schedules 3, 53 and 54 and the CCPC flag of
// the T2 return, with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::ontariocredits {
namespace {

Decimal d(const char* s) { return Decimal::parse(s); }

struct Schedule55 : testing::EngineReturn {
  Schedule55() { addPage("S55"); }
  void other(const char* page, const char* cell, const char* v) { given(page, cell, TaxValue::initDouble(d(v))); }
  std::string n(const char* cell) { return number("S55", cell); }
};

TEST(Schedule55, BothHalvesOfTheTax) {
  struct Case {
    const char* what;
    const char *ccpc, *taxable, *columnD, *line450a, *pool, *line180, *poolA, *line280;
    const char *l100, *l150, *excess, *lineE, *l190, *l200, *lineI, *l290;
    bool include, s53;
  };
  const Case cases[] = {
      // 150,000 eligible over a pool of 100,000: 50,000 x 20 % = 10,000.
      {"excess over the pool", "1", "200000", "120000", "30000", "100000", "", "0", "",
       "200000", "150000", "50000", "50000", "10000", "0", "0", "0", true, true},
      // Line 180 above the excess leaves no tax, never a negative one.
      {"elected above the excess", "1", "200000", "120000", "30000", "100000", "60000", "0", "",
       "200000", "150000", "50000", "0", "0", "0", "0", "0", true, true},
      // 12,345 x 20 % = 2,469.
      {"whole dollars", "1", "20000", "12345", "0", "0", "", "0", "",
       "20000", "12345", "12345", "12345", "2469", "0", "0", "0", true, true},
      // Not a CCPC all year: its dividends go to line 200, and a negative pool of -1,000 still
      // leaves an excess of 1,000 (200 of tax); pool A 50,000 less 10,000 elected = 8,000.
      {"other corporation", "0", "75000", "40000", "0", "-1000", "", "50000", "10000",
       "0", "0", "1000", "1000", "200", "75000", "40000", "8000", true, true},
      {"nothing to file", "1", "0", "0", "0", "0", "", "0", "",
       "0", "0", "0", "0", "0", "0", "0", "0", false, false},
      // Only a typed line 280 still makes the form one to file.
      {"only line 280", "0", "0", "0", "0", "0", "", "0", "500",
       "0", "0", "0", "0", "0", "0", "0", "0", true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule55 r;
    r.other("T2_4", "CCPCAllYear", c.ccpc);
    r.other("S3B", "S3Line460", c.taxable);
    r.other("S3B", "S3ColumnD1", c.columnD);
    r.other("S3B", "S3Line450a", c.line450a);
    r.other("S53", "S53Line590", c.pool);
    r.other("S54", "S54LineA", c.poolA);
    if (*c.line180) r.enter("S55", "S55Line180", c.line180);
    if (*c.line280) r.enter("S55", "S55Line280", c.line280);
    r.forms.erase("S53");
    EXPECT_EQ(r.n("S55Line100"), c.l100);
    EXPECT_EQ(r.n("S55Line150"), c.l150);
    EXPECT_EQ(r.n("S55_10"), c.excess);
    EXPECT_EQ(r.n("S55LineE"), c.lineE);
    EXPECT_EQ(r.n("S55Line190"), c.l190);
    EXPECT_EQ(r.n("S55Line200"), c.l200);
    EXPECT_EQ(r.n("S55LineI"), c.lineI);
    EXPECT_EQ(r.n("S55Line290"), c.l290);
    EXPECT_EQ(r.read("S55", "IncludeS55")->boolValue(), c.include);
    EXPECT_EQ(r.n("S55_1"), c.include ? "1" : "0");
    EXPECT_EQ(r.read("S55", "S55_2")->stringValue(), "055*55*1");
    EXPECT_EQ(r.read("S55", "Include53")->boolValue(), c.s53);
    EXPECT_EQ(r.forms.count("S53") == 1, c.s53);
  }
}

// A return without schedules 3, 53 and 54 reads them as 0; the page prints only when the T2
// return prints and the form has something to file.
TEST(Schedule55, EmptyReturnAndPrinting) {
  Schedule55 r;
  for (const char* cell : {"S55Line100", "S55Line150", "S55Line160", "S55_10", "S55Line190", "S55Line290"})
    EXPECT_EQ(r.n(cell), "0") << cell;
  EXPECT_FALSE(r.read("S55", "S55_16")->boolValue());
  r.enter("S55", "S55Line180", "100");
  EXPECT_FALSE(r.read("S55", "S55_16")->boolValue());
  r.other("T2_1", "PrintT2", "1");
  r.enter("S55", "S55Line180", "100");
  EXPECT_TRUE(r.read("S55", "S55_16")->boolValue());
  r.texts["fFYEnd"] = "2013 12 31";
  EXPECT_EQ(r.read("S55", "S55_4")->stringValue(), "20131231");
}

}  // namespace
}  // namespace ld::ontariocredits
