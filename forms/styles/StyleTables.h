#pragma once
// The tax year's style tables as data: fonts, field formatters and box colours, one record
// a line in forms/2013/styles. This header holds the records and their parsers; the classes
// that answer them by name are in FormbankStyles.h.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/StyleTypes.h"
#include "engine/elements/TaxFormatter.h"

namespace ld {

// A malformed line of a style file. what() is "<file>:<line>: <message>".
class StyleFileError : public std::runtime_error {
public:
  StyleFileError(const std::string& file, int line, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  const std::string& message() const { return message_; }

private:
  std::string file_;
  int line_;
  std::string message_;
};

// ---- Fonts ----

// One row of the font table, as written.
struct FontStyle {
  std::string name;  // "Font1"
  std::string family;
  float pointSize = 0;
  bool bold = false;
  bool italic = false;
  bool underline = false;  // kept with the row; gives the font no trait
  int line = 0;
};

struct FontTable {
  std::vector<FontStyle> fonts;                      // file order
  std::map<std::string, std::string> substitutions;  // form family -> family drawn
  std::string fallbackFamily;                        // drawn when neither is installed
  const FontStyle* find(const std::string& name) const;
  // The family drawn for a family the forms name.
  std::string runtimeFamily(const std::string& family) const;
  // The font of a row.
  TaxFont makeFont(const FontStyle& style) const;
};

// ---- Colours ----

struct ColorStyle {
  std::string name;  // "Color1"
  TaxColor color;
  int line = 0;
};

struct ColorTable {
  std::vector<ColorStyle> colors;
  const ColorStyle* find(const std::string& name) const;
};

// ---- Formatters ----

// One row of the formatter table: the kind and every argument of its factory. Arguments a
// kind does not take keep their defaults.
struct FormatterStyle {
  std::string name;  // "CurrencyFormatter2"
  std::string kind;  // "CurrencyFormatter": the name without its number
  std::uint32_t hAlign = 0;
  std::string separator;
  std::optional<std::string> formatString;  // text mask; none for no mask
  std::string numericFormatString;          // digit mask of numeric texts
  bool allowNegative = false;
  bool allowNegativeOnly = false;
  bool dataEntry = false;
  std::int32_t nDecimals = 0;
  std::string stringForDisplay;
  std::int32_t lowerBound = 0;
  std::string upperBound;
  std::int32_t maxChars = 0;
  bool zSuppress = false;
  int line = 0;
  bool operator==(const FormatterStyle&) const = default;
};

struct FormatterTable {
  std::vector<FormatterStyle> formats;
  const FormatterStyle* find(const std::string& name) const;
  bool operator==(const FormatterTable&) const = default;
};

// The formatter kinds a row may name, in no particular order.
const std::vector<std::string>& formatterKinds();
// Makes the formatter of a row through its kind's factory; nullptr when the factory fails.
TaxFormatterPtr makeFormatter(const FormatterStyle& style);

// Parsers. `file` names the text in error messages. They throw StyleFileError on the first
// malformed line: unknown directive, attribute or kind, a missing or repeated attribute, a
// bad value, a repeated name.
FontTable parseFontTable(const std::string& file, std::string_view text);
ColorTable parseColorTable(const std::string& file, std::string_view text);
FormatterTable parseFormatterTable(const std::string& file, std::string_view text);

// The formatter table as the compact record the build makes from the formatter file, and back.
// Reading throws StyleFileError on a damaged record, one of another version or a row of an
// unknown kind.
std::string writeFormatterTable(const FormatterTable& table);
FormatterTable readFormatterTable(std::string_view record);

}  // namespace ld
