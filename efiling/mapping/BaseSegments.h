#pragma once
// The text of a record value, made from a cell value's text by a line type and a length.
#include <stdexcept>
#include <string>

#include "efiling/mapping/MapTree.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

// A value a line type cannot write (raised by CIFPercent).
struct FormatError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class BaseSegments {
public:
  // The dispatcher. Negatives-allowed is accepted and passed on; no line type reads it.
  static std::string formatValueToLength(const std::string& value,
                                         const std::string& lineType, int length,
                                         bool negAllowed);
  static std::string formatValue(const std::string& value, const std::string& lineType,
                                 int length) {
    return formatValueToLength(value, lineType, length, false);
  }
  static std::string formatTaxValue(const TaxValuePtr& value, const std::string& lineType,
                                    int length);
  static std::string formatValueToTextLength(const std::string& value,
                                             const std::string& lineType,
                                             const std::string& length,
                                             const std::string& negAllowed);

  static std::string CIFPercent(double v);
  static std::string atPercent(double v, int length);
  static std::string floatDecimal(double v, int length);
  static std::string bPercent(double v, const std::string& percentLineType);
  static std::string dateFormat(const std::string& lineType);

  // Leading blanks, an optional sign, then digits up to the first other character; 0 when
  // there are none (saturates on overflow).
  static long long readInteger(const std::string& text);
};


}  // namespace ld
