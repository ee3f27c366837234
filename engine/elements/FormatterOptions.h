#pragma once
// Builds a field's formatting context from the user's options and the facts of the field's
// view, so a view refreshes its own context before each use of its (shared) formatter.
#include <string>

#include "engine/elements/FormatterTypes.h"

namespace ld {

struct FieldFormatFacts {
  bool pageHasPdfBackground = false;
  std::string pageName;
  int kerning = 0;
  double minDate = 0;  // the view's limits; 0 or below = none
  double maxDate = 0;
  bool overridden = false;
};

// Language, zero suppression and year of return from the options.
FormatContext formatContextFromOptions();
// The above plus the field's facts: the field lies over a PDF background whose page is not
// one of the pages with printed decimal points; kerning above 0; the date limits above 0.
FormatContext formatContextForField(const FieldFormatFacts& facts);

}  // namespace ld
