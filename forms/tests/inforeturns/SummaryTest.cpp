// The summary page through the engine's script host: each amount copies its cell of the T2
// return or a schedule (a missing schedule reads 0), and the page always prints.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::summarytests {
namespace {

using testing::EngineReturn;

struct Source {
  const char *field, *page, *cell, *value;
};

// Every source a different amount, so a field that copies the wrong cell shows it.
const Source kSources[] = {
    {"Sum_2", "S1", "GrossRevenue", "500000"},       {"Sum_4", "S1", "NetEarnings", "120000"},
    {"Sum_8", "T2_3", "TaxableIncome", "110000"},    {"seeCalc245", "S1", "S1Line112", "2500"},
    {"Sum_10", "T2_4", "Line400", "90000"},          {"seeCalc246", "S3B", "S3Line460", "3000"},
    {"seeCalc247", "T2_7", "Line550", "41800"},      {"seeCalc248", "T2_4", "Line430", "15300"},
    {"seeCalc280", "S31_14", "S31LineB6", "700"},    {"seeCalc281", "T2_5", "GTRCLineL", "2600"},
    {"seeCalc282", "T2_5", "GTRLineV", "1300"},      {"seeCalc283", "T2_7", "Pt1TaxPayable", "12345"},
    {"seeCalc284", "S3B", "PtIVTax", "1000"},        {"seeCalc285", "T2_8", "Line710", "55"},
    {"seeCalc287", "T2_8", "Line780", "4200"},       {"seeCalc286", "T2_8", "ProvincialTax", "6600"},
    {"seeCalc288", "T2_8", "Line784", "1111"},
};

TEST(SummaryPage, CopiesTheReturnsFigures) {
  EngineReturn r;
  r.addPage("Sum");
  for (const Source& s : kSources) r.given(s.page, s.cell, TaxValue::initDouble(Decimal::parse(s.value)));
  r.given("S21", "FFNBITC", TaxValue::initDouble(Decimal::parse("450")));
  r.given("S21", "FFBITC", TaxValue::initDouble(Decimal::parse("325")));
  for (const Source& s : kSources) EXPECT_EQ(r.number("Sum", s.field), s.value) << s.field;
  EXPECT_EQ(r.number("Sum", "seeCalc279"), "775");  // non-business 450 + business 325
  EXPECT_EQ(r.number("Sum", "PrintSum"), "1");
}

TEST(SummaryPage, MissingSchedulesReadZero) {
  EngineReturn r;
  r.addPage("Sum");
  for (const char* f : {"Sum_2", "seeCalc246", "seeCalc279", "seeCalc280", "seeCalc284"})
    EXPECT_EQ(r.number("Sum", f), "0") << f;
}

}  // namespace
}  // namespace ld::summarytests
