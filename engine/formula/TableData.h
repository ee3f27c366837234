#pragma once
// The derived reference tables and the diagnostics index as compact text: written when the
// project is built, read when a process starts instead of parsing every page.
//
//   reader <Page>.<Element>            an outside reader the tables include, in the order added
//   diagnostics                        the index of diagnostics lists and conditions follows
//   list <List> <File>                 the file that defines a diagnostics list
//   check <Selector> <File>            the file that holds a diagnostic's condition script
//   table <Page>                       the rows of one page's table follow, in table order
//   <Key>\t<Page>.<Element>[=] ...     one row; '=' marks a reader of its own copy only
//   '#' starts a comment line.
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/References.h"

namespace ld::formula {

// Where each diagnostics list and condition script of a year is defined: the path of a page
// file ("pages/S1.form", whose bare lists carry its diagnostics file's records) or of a
// diagnostics file ("diagnostics/S1.diag").
struct DiagnosticsIndex {
  std::map<std::string, std::string> lists;
  std::map<std::string, std::string> scripts;
  bool operator==(const DiagnosticsIndex&) const = default;
};

struct TableData {
  DerivedTables tables;
  std::vector<std::string> readers;  // "Page.Element" of the outside readers included
  std::optional<DiagnosticsIndex> diagnostics;
};

// The index is written when given.
std::string writeTableData(const DerivedTables& tables, const ExternalReaders& readers,
                           const DiagnosticsIndex* diagnostics = nullptr);
TableData readTableData(const std::string& path, std::string_view text);  // throws FormError

// "Page.Element" of each reader, in order.
std::vector<std::string> readerNames(const ExternalReaders& readers);

}  // namespace ld::formula
