#pragma once
// Whether a file of one forms version is read as it is or converted.
#include <string_view>

namespace ld {

enum class FormsVersionUse { UseAsIs, Convert };

// Compares the number before "_" of the two versions ("2013.1", "2008_2").
// Equal texts: as is. An older whole number, or the same number with another
// text after it: convert. A newer whole number, or the same whole number with
// another fraction: as is. A version without a readable number: as is.
FormsVersionUse formsVersionUse(std::string_view fileVersion, std::string_view currentVersion);

}  // namespace ld
