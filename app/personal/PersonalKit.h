#pragma once
// Small helpers shared by the personal-return identification boxes.
#include <string>
#include <vector>

#include "engine/elements/PickList.h"

namespace ld::personal {

enum Column { Col1, Col2, Col3 };

// The first item whose column equals the text; nullptr when none.
ComboItemPtr itemFrom(const ComboItems& items, Column col, const std::string& value);
std::string column(const ComboItemPtr& item, Column col);
// The item's first column read as an integer (0 without an item or a number).
int code(const ComboItemPtr& item);
// A province name (either language or an abbreviation) in the interface language.
std::string languageProvinceName(const std::string& name);
std::string neutralProvinceName(const std::string& name);
// Eight digits "yyyyMMdd" -> "yyyy/MM/dd" (the date fields' display form); other texts unchanged.
std::string formatDateForDisplay(const std::string& digits);
// A year-day date -> eight digits; "" when it is no date.
std::string eightDigits(double yearDay);
// "yyyy/MM/dd" split into three integers; false unless exactly three integer parts.
bool splitDate(const std::string& slashed, int& y, int& m, int& d);
std::vector<std::string> splitSlash(const std::string& text);
std::string trim(const std::string& s);
std::string removeSlashes(const std::string& s);
std::string format3(double v);  // "%.3f"
inline const char* flag(bool b) { return b ? "1" : "0"; }

}  // namespace ld::personal
