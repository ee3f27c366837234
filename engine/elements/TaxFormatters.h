#pragma once
// The shared date formatter of the script runtime's date function. One formatter serves the
// whole run; every use sets its pattern before formatting (formatDate does both), so no
// pattern carries over from one use to the next.
#include <string>

#include "foundation/DateFormatter.h"

namespace ld {

class TaxFormatters {
public:
  // The one date formatter, made plain on first use.
  static CalendarDateFormatter& dateFormatter();
  // No shared number formatter is kept: the number kinds make theirs per use. Answers null.
  static const void* numberFormatter();
  // Sets the pattern and formats the date with the shared formatter.
  static std::string formatDate(const CivilDate& date, const std::string& pattern);
};

}  // namespace ld
