/*
 * Converts between pick-list items, province names, dates and the texts that the identification
 * boxes store or show. The functions keep no state of their own and report bad input through a
 * plain result such as "", 0, null or false. Dates pass through three forms: a year-day number,
 * eight digits and slashed text.
 */
#include "app/personal/PersonalKit.h"

#include <charconv>
#include <cstdio>

#include "engine/elements/FormatterSupport.h"
#include "helperkit/DateConversions.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"

namespace ld::personal {

std::string column(const ComboItemPtr& item, Column col) {
  if (!item) return "";
  const auto& v = item->column(static_cast<int>(col));
  return v ? *v : "";
}

ComboItemPtr itemFrom(const ComboItems& items, Column col, const std::string& value) {
  // Null items are skipped, and the first match wins when several items share the text.
  for (const auto& it : items)
    if (it && column(it, col) == value) return it;
  return nullptr;
}

int code(const ComboItemPtr& item) {
  std::string c = trim(column(item, Col1));
  int v = 0;
  auto r = std::from_chars(c.data(), c.data() + c.size(), v);
  // Trimming comes first because from_chars does not skip leading spaces. Trailing text is
  // tolerated, so "12 x" gives 12, while "x" gives 0, the same as a real zero.
  return r.ec == std::errc() ? v : 0;
}

std::string neutralProvinceName(const std::string& name) { return ProvinceCodeMapping::getNeutralProvinceName(name); }

std::string languageProvinceName(const std::string& name) {
  std::string neutral = neutralProvinceName(name);
  return OptionsMgr::isEnglish() ? ProvinceCodeMapping::getEngProvNameFromFrProvName(neutral)
                                 : ProvinceCodeMapping::getFrProvNameFromEngProvName(neutral);
}

std::string formatDateForDisplay(const std::string& digits) {
  if (digits.size() != 8) return digits;
  return digits.substr(0, 4) + "/" + digits.substr(4, 2) + "/" + digits.substr(6, 2);
}

std::string eightDigits(double yearDay) { return removeSlashes(DateConversions::yearNoOfDaysToYYYYMMDD(yearDay)); }

std::vector<std::string> splitSlash(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  while (true) {
    auto p = text.find('/', start);
    // Empty parts are kept: "2020//5" gives "2020", "" and "5", and an empty text gives one empty
    // part.
    parts.push_back(text.substr(start, p == std::string::npos ? std::string::npos : p - start));
    if (p == std::string::npos) break;
    start = p + 1;
  }
  return parts;
}

bool splitDate(const std::string& slashed, int& y, int& m, int& d) {
  auto parts = splitSlash(slashed);
  if (parts.size() != 3) return false;
  int* out[3] = {&y, &m, &d};
  for (int i = 0; i < 3; ++i) {
    const std::string& s = parts[i];
    auto r = std::from_chars(s.data(), s.data() + s.size(), *out[i]);
    // The whole part must be a number, so "2a" fails. Ranges are not checked: "1965/13/40"
    // succeeds. After a failure, earlier outputs may already be overwritten.
    if (s.empty() || r.ec != std::errc() || r.ptr != s.data() + s.size()) return false;
  }
  return true;
}

std::string trim(const std::string& s) { return formatter_support::trim(s); }

std::string removeSlashes(const std::string& s) { return formatter_support::removeAll(s, '/'); }

std::string format3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

}  // namespace ld::personal
