#pragma once
// Dependency tables derived from the scripts of the pages: for each key cell of a page, the
// cells whose scripts read it.
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/runtime/Reference.h"

namespace ld::formula {

// Page id -> page name, the page-number map of the form set. File format: one
// "<id> <PageName>" a line; '#' starts a comment; blank lines are skipped.
class PageIdMap {
public:
  static PageIdMap parse(const std::string& path, std::string_view text);  // throws FormError
  const std::string* pageFor(long long id) const {
    auto it = ids_.find(id);
    return it == ids_.end() ? nullptr : &it->second;
  }
  size_t size() const { return ids_.size(); }
  const std::map<long long, std::string>& all() const { return ids_; }
  void add(long long id, std::string page) { ids_[id] = std::move(page); }

private:
  std::map<long long, std::string> ids_;
};

struct Dependency {
  std::string page;
  std::string cell;  // empty for a dependency on a page's first key (form tests, page ids)
  SrcLoc loc;
  bool plainRead = false;  // a cell read without copy or function: own copy on its own page
  // A read of a row group's field by a record computed at run time: every cell of that field
  // of the group (in any copy) is read.
  std::string group{};
  int field = 0;
};

// Every constant cell a script reads on any path, and the pages it tests or includes by id.
std::vector<Dependency> collectDependencies(const Script& script, const PageIdMap& ids);

// Extra rows of one page's table, written by hand for what the scripts do not give:
//   KEY = Page.Element Page.Element ...   the whole list of KEY, exactly as written
//   KEY + Page.Element ...                references added to the derived list of KEY
//   * - Page Page ...                     no derived reader on those pages in any row (the
//                                         rows written here still may name them)
// '#' starts a comment.
struct ExtraRow {
  std::string key;  // "*" for a row that drops readers
  bool whole = false;
  std::vector<std::string> dropPages;
  ReferenceList refs;
  SrcLoc loc;
};
std::vector<ExtraRow> parseExtraRows(const std::string& path, std::string_view text);  // throws FormError

// The derived table of every page that has one, keys in design order.
using DerivedTables = std::map<std::string, ReferenceTable>;
// Readers that are no cell of a page file (the Alberta return map's scripts under the
// pseudo page "AT_RSI_Map"); within their page group they keep the order given.
using ExternalReaders = std::vector<std::pair<Reference, ScriptPtr>>;
DerivedTables deriveReferences(const std::vector<PageDefPtr>& pages, const PageIdMap& ids,
                               const std::map<std::string, std::vector<ExtraRow>>& extraRows,
                               const ExternalReaders& external = {});

// The first named element of a page in its design order (the anchor of form tests and
// page inclusions by id), or "".
std::string firstDesignCell(const PageDef& page);

}  // namespace ld::formula
