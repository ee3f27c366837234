/*
 * Sets up test returns for Alberta pages on top of the engine's test return: cells go in as given
 * figures or as typed input, the fiscal period goes into the system values, and calculated cells
 * come back as text. Lists of cell and value pairs are worked through in their written order, one
 * cell at a time.
 */
#pragma once
// An engine-run return holding Alberta schedule pages, with short helpers for amounts, texts
// and the fiscal period.
#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::alberta237_271 {

using Amounts = std::vector<std::pair<const char*, const char*>>;

inline TaxValuePtr num(const std::string& n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct Return : testing::EngineReturn {
  void amount(const std::string& page, const std::string& cell, const std::string& v) { given(page, cell, num(v)); }
  void amounts(const std::string& page, const Amounts& a) {
    for (auto [cell, v] : a) amount(page, cell, v);
  }
  void flag(const std::string& page, const std::string& cell, bool v) { given(page, cell, TaxValue::initBool(v)); }
  void text(const std::string& page, const std::string& cell, const std::string& v) {
    given(page, cell, TaxValue::initString(v));
  }
  // Hands the text to enter unparsed, where amounts parses it and uses given.
  void type(const std::string& page, const Amounts& a) {
    for (auto [cell, v] : a) enter(page, cell, v);
  }
  std::string at(const std::string& page, const std::string& cell) { return number(page, cell); }
  bool on(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
  // Texts are compared, so write "2013.2", not "2013.200".
  void expect(const std::string& page, const Amounts& want) {
    for (auto [cell, v] : want) EXPECT_EQ(at(page, cell), v) << page << "." << cell;
  }
  void period(const char* start, const char* end, const char* days) {
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
  }
};

}  // namespace ld::alberta237_271
