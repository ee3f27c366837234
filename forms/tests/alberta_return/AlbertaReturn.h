#pragma once
// An engine-run return holding the Alberta return's pages, with short helpers for amounts,
// yes/no cells and texts.
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::albertareturn {

inline TaxValuePtr num(const std::string& n) { return TaxValue::initDouble(Decimal::parse(n)); }

struct AlbertaReturn : testing::EngineReturn {
  void amount(const std::string& page, const std::string& cell, const std::string& v) { given(page, cell, num(v)); }
  void flag(const std::string& page, const std::string& cell, bool v) { given(page, cell, TaxValue::initBool(v)); }
  void text(const std::string& page, const std::string& cell, const std::string& v) {
    given(page, cell, TaxValue::initString(v));
  }
  std::string at(const std::string& page, const std::string& cell, int copy = 0) { return number(page, cell, copy); }
  std::string str(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->stringValue();
  }
  bool on(const std::string& page, const std::string& cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
  // The fiscal period as the identification stores it.
  void period(const char* start, const char* end, const char* days) {
    values["FYStart"] = start;
    values["FYEnd"] = end;
    values["DaysinFY"] = days;
  }
};

}  // namespace ld::albertareturn
