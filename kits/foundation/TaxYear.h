// The tax year this build prepares returns for and the versions of the years' forms content:
// the one place these values are written.
#pragma once

#include <string_view>

namespace ld {

inline constexpr int kYearOfReturn = 2013;
inline constexpr std::string_view kFormsVersion = "2013.1";

// The forms version of a year's content; empty for a year none is known of.
constexpr std::string_view formsVersionOfYear(int year) {
  switch (year) {
    case 2011: return "2011.2";
    case 2012: return "2012.1";
    case kYearOfReturn: return kFormsVersion;
    default: return {};
  }
}

}  // namespace ld
