#pragma once
// The tax year the saved-file library works for: the year of return, the
// file extension and the current forms version. Defaults are those of the
// build's year (foundation/TaxYear.h); the application may hand in the options' values.
#include <string>

namespace ld {

int returnsaverYearOfReturn();
// "t2" with the last two digits of the year: "t213".
std::string returnsaverFileExtension();
std::string returnsaverFormsVersion();
// Sets the year and forms version (from the options facade).
void setReturnsaverYear(int yearOfReturn, std::string formsVersion);

// Name of the environment value that every readable file holds in its first return.
extern const char* const kYearOfReturnName;

}  // namespace ld
