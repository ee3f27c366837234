#pragma once
// The package data files of the tax year (forms/2013/packages/*.txt and *.map), compiled into the
// program at build time.
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The text of an embedded file by its file name ("print-sequence.txt"); a view with a
// null data pointer when there is no such file.
std::string_view formbankPackageFile(const std::string& name);
// The names of every embedded file, in name order.
std::vector<std::string> formbankPackageFileNames();
// Those files read when the project was built (writePackageData).
std::string_view formbankPackageData();

}  // namespace ld
