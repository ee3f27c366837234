#pragma once
// Readers of the package data files (forms/2013/packages). Each reader takes the
// file's name and text and fails with a PackageDataError naming the file and line.
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/documents/PackageDataLoader.h"

namespace ld {

class PackageDataError : public std::runtime_error {
public:
  PackageDataError(const std::string& file, int line, const std::string& message)
      : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line) {}
  const std::string& file() const { return file_; }
  int line() const { return line_; }

private:
  std::string file_;
  int line_;
};

// A list of names, one a line (print and display order).
std::vector<std::string> parseNameList(const std::string& file, std::string_view text);

// The last page id: one line "last N".
int parsePageRange(const std::string& file, std::string_view text);
// "<id> <page>" lines in any order, ids from 1 to last each at most once, no page twice.
// Answers every id from 1 to last in ascending order as decimal text, with "PAGE_NONE"
// for the ids not listed.
std::vector<std::pair<std::string, std::string>> parsePageIds(const std::string& file, std::string_view text,
                                                              int last);

struct ConstantRow {
  std::string name;
  std::string kind;   // "Script", "Application", "String", "Numeric", "UserOption"
  std::string value;  // the value text, or the operation of a Script row
  bool operator==(const ConstantRow&) const = default;
};
std::vector<ConstantRow> parseConstants(const std::string& file, std::string_view text);

struct RateBracket {
  double lower = 0;
  double upper = 0;  // +infinity when unbounded; unused for a point
  bool point = false;
  double value = 0;
  bool operator==(const RateBracket&) const = default;
};
struct RateTable {
  double id = 0;
  std::vector<RateBracket> brackets;  // tried in order
  bool operator==(const RateTable&) const = default;
};
// The tables in order of first appearance.
std::vector<RateTable> parseRateTables(const std::string& file, std::string_view text);
// The first bracket of the table that holds the amount; 0 when none does or either
// argument is not a number.
double rateLookUp(const std::vector<RateTable>& tables, double amount, double tableId);

// Catalogue entries, one a line, in file order.
std::vector<PackageFormEntry> parseFormEntries(const std::string& file, std::string_view text);

struct PackageDefinition {
  std::string name;
  // In the order they were taken; an entry taken into several packages is one object.
  std::vector<std::shared_ptr<const PackageFormEntry>> entries;
};
// The packages in declaration order. entriesOf answers the entries of a file that a
// "take" line names, or null when there is no such file (it may itself fail with the
// error of that file).
using EntryFileReader = std::function<const std::vector<PackageFormEntry>*(const std::string& file)>;
std::vector<PackageDefinition> parsePackages(const std::string& file, std::string_view text,
                                             const EntryFileReader& entriesOf);

}  // namespace ld
