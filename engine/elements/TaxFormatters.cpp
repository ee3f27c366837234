/*
 * Formats a date by setting the pattern on one function-local static formatter, then asking it for
 * the text.
 */
#include "engine/elements/TaxFormatters.h"

namespace ld {

CalendarDateFormatter& TaxFormatters::dateFormatter() {
  static CalendarDateFormatter formatter;
  return formatter;
}

const void* TaxFormatters::numberFormatter() { return nullptr; }

std::string TaxFormatters::formatDate(const CivilDate& date, const std::string& pattern) {
  // Bound by reference, so the pattern set next stays on the shared object.
  CalendarDateFormatter& f = dateFormatter();
  f.setDateFormat(pattern);
  return f.stringFromDate(date);
}

}  // namespace ld
