#pragma once
// The tax year's style classes, found by name through ClassRegistry::shared():
//   "TaxFontsT22013"   answers Font1 ... Font34                        (TaxFontPtr)
//   "TaxFormatsT22013" answers DefaultFormatter1 ... (77 formatters)  (TaxFormatterPtr)
//   "TaxColorsT22013"  answers Color1 ... Color4                       (TaxColorPtr)
// Each operation takes no arguments, makes its object on first use and answers that same
// object for the rest of the process. The tables come from forms/2013/styles, compiled in.
#include <string>
#include <string_view>
#include <vector>

#include "forms/styles/StyleTables.h"

namespace ld {

enum class StyleKind { Fonts, Formats, Colors };

inline constexpr const char* kTaxFontsClass = "TaxFontsT22013";
inline constexpr const char* kTaxFormatsClass = "TaxFormatsT22013";
inline constexpr const char* kTaxColorsClass = "TaxColorsT22013";

// Adds the provider of the three style classes to ClassRegistry::shared(). Safe to call
// more than once; the classes come back after ClassRegistry::clear().
void registerFormbankStyles();

// An embedded style file by its name ("fonts.txt", "formats.txt", "colors.txt"); a view with
// a null data pointer when there is no such file.
std::string_view formbankStyleFile(const std::string& name);
// The formatter file as the build read it (see writeFormatterTable).
std::string_view formbankFormatterRecord();
// The names of every embedded style file, in name order.
std::vector<std::string> formbankStyleFileNames();

// The style names of one kind, in file order (what page files may name with fmt=, font=,
// ctc= / cfc= / bfc=).
std::vector<std::string> formbankStyleNames(StyleKind kind);

// The parsed tables of the embedded files. A malformed file is logged once and gives an
// empty table. The formatter table is decoded from the formatter record; a damaged record is
// logged and the file is parsed instead.
const FontTable& formbankFontTable();
const FormatterTable& formbankFormatterTable();
// The formatter table of a formatter record, or of the embedded file when the record is damaged.
FormatterTable builtFormatterTable(std::string_view record);
const ColorTable& formbankColorTable();

// The shared objects, as the classes answer them; nullptr for an unknown name.
TaxFontPtr formbankFont(const std::string& name);
TaxFormatterPtr formbankFormatter(const std::string& name);
TaxColorPtr formbankColor(const std::string& name);

}  // namespace ld
