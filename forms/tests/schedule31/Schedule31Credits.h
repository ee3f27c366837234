#pragma once
// A return holding schedule 31 (pages 2 to 15) over the engine's script host, with helpers to
// type amounts and compare results as exact decimals.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule31tests {

inline TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
inline TaxValuePtr flag(bool b) { return TaxValue::initBool(b); }

inline const char* const kSchedulePages[] = {"S31_2", "S31_3", "S31_4", "S31_4b", "S31_5", "S31_6", "S31_7",
                                             "S31_8", "S31_9", "S31_10", "S31_11", "S31_12", "S31_13", "S31_14"};

// Tax year 2013 ending 31 December, 365 days, schedule 31 in the return and the T2 print switch on.
struct Schedule31 : testing::EngineReturn {
  Schedule31() {
    values = {{"FYEnd", "2013.365"}, {"FYStart", "2013.001"}, {"DaysinFY", "365"}, {"CompanyType", "1"}};
    given("T2_1", "PrintT2", amount("1"));
    for (const char* p : kSchedulePages) addPage(p);
  }
  void type(const std::string& page, const std::string& cell, const std::string& a) { enter(page, cell, a.c_str()); }
  void tick(const std::string& page, const std::string& cell, bool on = true) { enter(page, cell, flag(on)); }
  ::testing::AssertionResult is(const std::string& page, const std::string& cell, const std::string& want) {
    const std::string got = number(page, cell);
    if (Decimal::parse(got) == Decimal::parse(want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << page << "." << cell << " is " << got << ", expected " << want;
  }
  bool truth(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

}  // namespace ld::schedule31tests
