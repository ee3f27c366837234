#pragma once
// The derived reference tables as compact text: written when the project is built, read when
// a process starts instead of deriving them from every page.
//
//   reader <Page>.<Element>            an outside reader the tables include, in the order added
//   table <Page>                       the rows of one page's table follow, in table order
//   <Key>\t<Page>.<Element>[=] ...     one row; '=' marks a reader of its own copy only
//   '#' starts a comment line.
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/References.h"

namespace ld::formula {

struct TableData {
  DerivedTables tables;
  std::vector<std::string> readers;  // "Page.Element" of the outside readers included
};

std::string writeTableData(const DerivedTables& tables, const ExternalReaders& readers);
TableData readTableData(const std::string& path, std::string_view text);  // throws FormError

// "Page.Element" of each reader, in order.
std::vector<std::string> readerNames(const ExternalReaders& readers);

}  // namespace ld::formula
