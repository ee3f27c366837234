/*
 * Decides from the number at the front of two version texts whether forms data is converted,
 * keeping that number as digit strings so its length has no limit and nothing is rounded.
 */
#include "savefile/FormsVersion.h"

#include <optional>
#include <string>

namespace ld {
namespace {

struct VersionNumber {
  std::string whole;     // digits without leading zeros
  std::string fraction;  // digits without trailing zeros
};

std::optional<VersionNumber> numberBeforeUnderscore(std::string_view v) {
  v = v.substr(0, v.find('_'));
  const auto dot = v.find('.');
  // A missing dot and a bare trailing dot both leave the fraction empty, so "2013", "2013." and
  // "2013.0" count as the same number.
  std::string_view w = v.substr(0, dot), f = dot == std::string_view::npos ? std::string_view() : v.substr(dot + 1);
  auto digits = [](std::string_view s) {
    for (char c : s)
      if (c < '0' || c > '9') return false;
    return true;
  };
  if (w.empty() || !digits(w) || !digits(f)) return std::nullopt;
  while (w.size() > 1 && w.front() == '0') w.remove_prefix(1);
  while (!f.empty() && f.back() == '0') f.remove_suffix(1);
  return VersionNumber{std::string(w), std::string(f)};
}

int compareWhole(const std::string& a, const std::string& b) {
  // With leading zeros gone, the longer text is the larger number: "999" comes before "2013",
  // which a plain text compare would reverse.
  if (a.size() != b.size()) return a.size() < b.size() ? -1 : 1;
  return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

}  // namespace

FormsVersionUse formsVersionUse(std::string_view fileVersion, std::string_view currentVersion) {
  if (fileVersion == currentVersion) return FormsVersionUse::UseAsIs;
  const auto f = numberBeforeUnderscore(fileVersion), c = numberBeforeUnderscore(currentVersion);
  if (!f || !c) return FormsVersionUse::UseAsIs;
  const int order = compareWhole(f->whole, c->whole);
  if (order < 0) return FormsVersionUse::Convert;
  if (order > 0) return FormsVersionUse::UseAsIs;
  return f->fraction == c->fraction ? FormsVersionUse::Convert : FormsVersionUse::UseAsIs;
}

}  // namespace ld
