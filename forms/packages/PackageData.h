#pragma once
// Everything the package data files give, read once: parsed from the files, or decoded from the
// compact record written from them when the project is built.
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "forms/packages/PackageDataParser.h"

namespace ld {

// The text of a data file by name; a null data pointer for a missing file.
using PackageFileSource = std::function<std::string_view(const std::string& name)>;

struct PackageData {
  std::vector<std::string> printSequence;
  std::vector<std::string> displaySequence;
  std::vector<std::pair<std::string, std::string>> macPages;  // every id from 1 to the last
  std::vector<ConstantRow> constants;
  std::vector<RateTable> rateTables;
  std::vector<PackageDefinition> packages;
};

// Whether a name is one of a data file (a bare name ending in ".txt" or ".map").
bool isPackageDataFileName(const std::string& name);

// Equal values, and the same entries shared between packages.
bool operator==(const PackageData& a, const PackageData& b);

// Reads every file. Throws PackageDataError (file and line) on a bad or missing file.
PackageData parsePackageData(const PackageFileSource& source);

// The compact record of the data; readPackageData throws PackageDataError on a damaged one.
std::string writePackageData(const PackageData& data);
PackageData readPackageData(std::string_view record);

}  // namespace ld
