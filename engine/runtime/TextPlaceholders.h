#pragma once
// Templates with numbered placeholders ("{0}", "{1:C}") filled from a map of values.
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/TaxValue.h"

namespace ld {

using PlaceholderMap = std::map<std::string, TaxValuePtr>;

// Replaces every key of the map found in the template by the text of its value: a key with
// ":C" takes the shared whole-amount formatter's text, a number with a fraction two
// decimals, a whole number its integer text, anything else its text. A null map leaves
// the template unchanged, as does a key whose value gives no text.
std::string fillPlaceholders(const std::string& templ, const PlaceholderMap* values);

// "{n}" and "{n:C}" for each argument n, counted from 0.
PlaceholderMap placeholderMapFromArguments(const std::vector<TaxValuePtr>& args);

}  // namespace ld
