/*
 * Turns a template with numbered placeholders into finished text. The argument list becomes a map
 * with two keys per argument, and the filler then walks that map in key order, formats each value
 * by its key and kind, and substitutes it.
 */
#include "engine/runtime/TextPlaceholders.h"

#include <optional>

#include "engine/runtime/RuntimeOptions.h"

namespace ld {

namespace {

std::string twoDecimals(const Decimal& n) {
  std::string s = n.rounded(2, RoundingMode::Plain).toString();
  auto dot = s.find('.');
  if (dot == std::string::npos) return s + ".00";
  // Pads a single decimal: "3.5" has one digit after the point, so one zero makes it "3.50".
  if (s.size() - dot - 1 < 2) s.append(2 - (s.size() - dot - 1), '0');
  return s;
}

std::optional<std::string> replacementText(const std::string& key, const TaxValuePtr& value) {
  if (!value) return std::nullopt;
  if (key.find(":C") != std::string::npos) {
    if (!value->isDouble()) return std::nullopt;
    return RuntimeOptions::formatNumber(value->doubleValue());
  }
  if (value->isDouble()) {
    Decimal n = value->doubleValue();
    Decimal whole = n.rounded(0, RoundingMode::TowardZero);
    if (n > whole) return twoDecimals(n);
    return whole.toString();
  }
  return value->stringValueOpt();
}

void replaceAll(std::string& s, const std::string& key, const std::string& with) {
  // An empty key matches at every position, so the loop below would not end.
  if (key.empty()) return;
  size_t pos = 0;
  while ((pos = s.find(key, pos)) != std::string::npos) {
    s.replace(pos, key.size(), with);
    // Resumes after the inserted text; a value that contains its own key would otherwise be
    // replaced again without end.
    pos += with.size();
  }
}

}  // namespace

std::string fillPlaceholders(const std::string& templ, const PlaceholderMap* values) {
  if (!values) return templ;
  std::string out = templ;
  for (const auto& [key, value] : *values) {
    if (auto text = replacementText(key, value)) replaceAll(out, key, *text);
  }
  return out;
}

PlaceholderMap placeholderMapFromArguments(const std::vector<TaxValuePtr>& args) {
  PlaceholderMap map;
  for (size_t n = 0; n < args.size(); ++n) {
    std::string key = "{";
    key += std::to_string(n);
    map[key + "}"] = args[n];
    map[key + ":C}"] = args[n];
  }
  return map;
}

}  // namespace ld
