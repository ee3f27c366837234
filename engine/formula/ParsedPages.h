#pragma once
// Parsed page files and diagnostics files as compact binary data: written when the project is
// built, decoded one file at a time when a process first asks for it instead of parsing it.
//
//   "ldpages 7\n", count, then per file: path, offset and size of its record (from the end of
//   the lists); count, then per page: name, offset and size of its builder calls' record; then
//   the records. Numbers are variable-length (signed ones zigzagged), texts a length and their
//   bytes; an expression holds its number only when it is a literal one. Builder calls keep their
//   arguments packed, to be read in place, what makes the elements apart from what only lays out
//   their views (writePageCalls).
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/formula/PageCalls.h"

namespace ld::formula {

// One file's record: the parsed tree as the parser gave it.
std::string writePageRecord(const PageDef& page);
PageDefPtr readPageRecord(const std::string& path, std::string_view record);  // throws FormError

// Records (writePageRecord) by path ("pages/S1.form", "diagnostics/S1.diag") and builder
// calls' records (writePageCalls) by page name.
std::string writeParsedPages(const std::map<std::string, std::string>& records,
                             const std::map<std::string, std::string>& calls = {});

class ParsedPages {
public:
  ParsedPages() = default;
  static ParsedPages read(std::string_view bytes);  // throws FormError; the bytes must outlive it
  bool has(const std::string& path) const { return records_.count(path) != 0; }
  std::string_view record(const std::string& path) const;  // empty when there is none
  PageDefPtr page(const std::string& path) const;          // null when there is none
  std::vector<std::string> paths() const;
  size_t size() const { return records_.size(); }
  std::string_view callsRecord(const std::string& page) const;  // empty when there is none

private:
  std::map<std::string, std::string_view> records_;
  std::map<std::string, std::string_view> calls_;
};

}  // namespace ld::formula
