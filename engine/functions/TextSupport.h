#pragma once
// Text helpers of the script functions: numbers read from and written to text whatever the
// process locale, and upper case over Unicode code points.
#include <optional>
#include <string>
#include <string_view>

namespace ld::textnum {

// The number a text begins with (leading white space skipped; sign, digits, ".", exponent);
// 0 when it begins with none.
double leadingDouble(std::string_view text);
// The text read as one number as a whole (white space around it allowed); nothing when
// anything else is left or no number is there.
std::optional<double> wholeDouble(std::string_view text);

}  // namespace ld::textnum

namespace ld::utext {

// UTF-8 to code points. A byte that is not part of valid UTF-8 becomes one character of its
// own and comes back unchanged, so no text is altered by a round trip.
std::u32string decode(std::string_view utf8);
std::string encode(std::u32string_view chars);
// Fixed notation with exactly `places` digits after the point, "." whatever the locale.
std::string fixed(double x, int places);
// Upper case for the letters of English and French text (Latin-1 and Latin Extended-A).
std::string upperCase(std::string_view utf8);

}  // namespace ld::utext
