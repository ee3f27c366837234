/*
 * Wraps the engine return so that tests put amounts and flags in as given cells, then read
 * computed cells back as text or booleans.
 */
#pragma once
// An engine-run return holding Alberta schedule pages, with short helpers for amounts.
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::alberta14_190 {

// Parses the text as a Decimal, so the figure never passes through a floating-point literal.
inline TaxValuePtr num(const std::string& n) { return TaxValue::initDouble(Decimal::parse(n)); }

// Reads default to copy 0; amounts compare as strings, so expectations need the exact text, "4000"
// for instance.
struct AlbertaReturn : testing::EngineReturn {
  void amount(const std::string& page, const std::string& cell, const std::string& v) { given(page, cell, num(v)); }
  void flag(const std::string& page, const std::string& cell, bool v) { given(page, cell, TaxValue::initBool(v)); }
  std::string at(const std::string& page, const std::string& cell, int copy = 0) { return number(page, cell, copy); }
  bool on(const std::string& page, const std::string& cell, int copy = 0) { return read(page, cell, copy)->boolValue(); }
};

}  // namespace ld::alberta14_190
