/*
 * Turns the scripts of the form pages into tables that tell, for a key cell, which cells read it.
 * A walk over each script collects dependencies from cell reads and from calls whose page and cell
 * arguments are literals; page ids given as numbers are resolved through the id map. The table
 * builder then inverts these pairs into reader lists, applies the hand-written extra rows, and
 * sorts keys and readers into design order. Both text parsers run beforehand, since their results
 * are inputs to the builder, and they report bad lines by throwing FormError.
 */
#include "engine/formula/References.h"

#include <algorithm>
#include <cctype>
#include <set>
#include <sstream>

#include "engine/formula/Parser.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld::formula {

// Reads line by line, cutting each at '#' before splitting it into words. The line counter also
// advances on blank and comment lines, so the position in an error matches the file. The first bad
// line throws, so no partly filled map is returned.
PageIdMap PageIdMap::parse(const std::string& path, std::string_view text) {
  PageIdMap map;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string id, page, extra;
    if (!(ls >> id)) continue;
    if (!(ls >> page) || (ls >> extra)) throw FormError(path, n, 1, "expected '<id> <page>'");
    // At most 11 characters, all digits: this rules out signs and keeps std::stoll below from
    // overflowing or throwing.
    bool digits = !id.empty() && id.size() < 12;
    for (char c : id) digits = digits && std::isdigit(static_cast<unsigned char>(c));
    if (!digits) throw FormError(path, n, 1, "page id '" + id + "' is not a number");
    long long v = std::stoll(id);
    // The test is on the numeric value, so "7" and "007" count as the same id. Two different ids
    // may still name the same page.
    if (map.ids_.count(v)) throw FormError(path, n, 1, "page id " + id + " given twice");
    map.ids_[v] = page;
  }
  return map;
}

namespace {

bool oneOf(const std::string& s, std::initializer_list<const char*> names) {
  for (auto n : names)
    if (s == n) return true;
  return false;
}

// Gives the text of argument i only if it exists and is a string literal, otherwise null. The
// pointer refers into the expression tree and is valid only as long as that tree.
const std::string* literalText(const std::vector<ExprPtr>& args, size_t i) {
  if (i >= args.size() || args[i]->kind != ExprKind::String) return nullptr;
  return &args[i]->text;
}

// A page id written as a number, or as a number passed through ToDecimalDD:/ToDecimalNN:.
const Decimal* literalPageId(const Expr& e) {
  const Expr* x = &e;
  // Only one conversion call is unwrapped; a number inside two nested conversions is not taken as
  // a literal.
  if (x->kind == ExprKind::Call && x->args.size() == 1) {
    const std::string& f = x->explicitSelector ? x->selector : x->text;
    if (oneOf(f, {"ToDecimalDD:", "ToDecimalNN:", "ToDecimal"})) x = x->args[0].get();
  }
  // Anything computed gives null, and so does a magnitude of 1000000000 or more, which keeps the
  // callers' toInt64 well within range.
  if (x->kind != ExprKind::Number || !(x->number.abs() < Decimal(1000000000))) return nullptr;
  return &x->number;
}

// Declared ahead because expressions recurse through their arguments and blocks recurse into the
// expressions they hold.
void walkExpr(const Expr& e, const PageIdMap& ids, std::vector<Dependency>& out);

// Follows every branch and the else block without evaluating conditions, so a read counts even if
// it happens on one path only. The conditions are walked as well, since they read cells too.
void walkBlock(const Block& b, const PageIdMap& ids, std::vector<Dependency>& out) {
  for (auto& st : b) {
    if (st->expr) walkExpr(*st->expr, ids, out);
    for (auto& [c, body] : st->branches) {
      walkExpr(*c, ids, out);
      walkBlock(body, ids, out);
    }
    walkBlock(st->elseBlock, ids, out);
  }
}

// The tag of a single-letter label ("S", "D1", "B2"), or Other.
ArgTag singleLetterTag(const std::string& label, size_t at) {
  // The letter at this position may be followed only by digits: "D1" gives DD, while "Data" gives
  // Other because 'a' is no digit.
  if (at >= label.size()) return ArgTag::Other;
  for (size_t i = at + 1; i < label.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(label[i]))) return ArgTag::Other;
  switch (label[at]) {
    case 'S': return ArgTag::SS;
    case 'D': return ArgTag::DD;
    case 'B': return ArgTag::BB;
    default: return ArgTag::Other;
  }
}

// A selector of the older single-letter family ("GetValueS:D1:S2:") read as the base name
// and tags of its tagged twin, so that both families give the same dependencies.
bool singleLetterSelector(const std::string& selector, std::string& base, std::vector<ArgTag>& tags) {
  // Only these base names are split. Without the list, any selector whose first label happens to
  // end in S, D or B would lose its last letter.
  static const std::set<std::string> bases = {
      "GetValue", "GetValueStr", "GetValueBool", "GetRelatedValue", "GetRelatedValueStr", "GetRelatedValueBool",
      "GetPrevious", "GetPreviousStr", "GetPreviousBool", "MultiPageRef", "MultiPageRefStr", "MultiPageRefBool",
      "GetRaw", "SumAllCondionally", "SumAllInstances", "GetFunctionValueDouble", "GetFunctionValue", "IfForm",
      "IncludePage", "GetFormInstanceCount"};
  const std::vector<std::string> labels = ScriptFunctionTable::selectorLabels(selector);
  // At least two characters are needed, one for the base name and one for the tag letter.
  if (labels.empty() || labels[0].size() < 2) return false;
  const std::string& first = labels[0];
  std::string b = first.substr(0, first.size() - 1);
  ArgTag t = singleLetterTag(first, first.size() - 1);
  if (t == ArgTag::Other || !bases.count(b)) return false;
  // Built apart from the output parameters, so that a false return leaves the caller's base and
  // tags untouched. "GetValueS:D1:S2:" gives base GetValue with tags SS, DD, SS.
  std::vector<ArgTag> out{t};
  for (size_t i = 1; i < labels.size(); ++i) out.push_back(singleLetterTag(labels[i], 0));
  base = b;
  tags = std::move(out);
  return true;
}

// Reduces the call to a base name and argument tags, then picks the page and cell arguments by
// name and argument count. Calls with other names, other counts or computed arguments add nothing
// here; reads inside their arguments are still found by walkExpr.
void callDependencies(const Expr& e, const PageIdMap& ids, std::vector<Dependency>& out) {
  std::string base;
  std::vector<ArgTag> tags;
  if (e.explicitSelector) {
    ScriptFunctionTable::parseSelector(e.selector, base, tags);
    if (!tags.empty() && tags[0] == ArgTag::Other) {
      // The label "IfForm" ends in no tag letter, so the single-letter reading cannot handle it.
      // Setting SS makes the form test below take its argument as a page name.
      if (e.selector == "IfForm:") tags[0] = ArgTag::SS;
      else singleLetterSelector(e.selector, base, tags);
    }
  } else {
    // A call without a selector has no tags. The branches below therefore treat missing tags as
    // allowing either a text or a number, and the literal itself decides.
    base = e.text;
  }
  const auto& a = e.args;
  size_t n = a.size();
  // Both names must be literals; if either is computed, no dependency is recorded.
  auto cellAt = [&](size_t pi, size_t ci) {
    const std::string* p = literalText(a, pi);
    const std::string* c = literalText(a, ci);
    if (p && c) out.push_back(Dependency{*p, *c, e.loc});
  };
  if (oneOf(base, {"GetValue", "GetValueStr", "GetValueBool", "GetRaw"})) {
    // With three arguments the cell name stands last, so GetValue("P", x, "C") depends on P.C and
    // the middle argument is not looked at here.
    if (n == 2) cellAt(0, 1);
    else if (n == 3) cellAt(0, 2);
  } else if (oneOf(base, {"GetRelatedValue", "GetRelatedValueStr", "GetRelatedValueBool", "GetPrevious",
                          "GetPreviousStr", "GetPreviousBool"})) {
    if (n == 2) cellAt(0, 1);
  } else if (base == "GetPreviousTaxValue") {
    if (n == 2 || n == 3) cellAt(0, 1);
  } else if (oneOf(base, {"MultiPageRef", "MultiPageRefStr", "MultiPageRefBool"})) {
    if (n == 3) cellAt(0, 1);
  } else if (oneOf(base, {"SumAllCondionally", "SumAllInstances", "GetFunctionValueDouble", "GetFunctionValue"})) {
    if (n >= 2) cellAt(0, 1);
    // The condition element of a conditional sum is read in every copy too.
    if (base == "SumAllCondionally" && n >= 3)
      if (const std::string* c = literalText(a, 2); c && !c->empty()) cellAt(0, 2);
  } else if (base == "IfForm") {
    // An empty cell in the dependency marks one on the page as a whole; deriveReferences later
    // replaces it with the page's anchor cell.
    bool textTag = tags.empty() || tags[0] == ArgTag::SS;
    if (const std::string* p = literalText(a, 0); p && textTag && n == 1) out.push_back(Dependency{*p, "", e.loc});
    // A form test by page id depends on that page as the test by name does.
    bool idTag = tags.empty() || tags[0] == ArgTag::DD || tags[0] == ArgTag::NN;
    if (const Decimal* id = n == 1 && idTag ? literalPageId(*a[0]) : nullptr) {
      // An id missing from the map is passed over without an error.
      if (const std::string* page = ids.pageFor(id->toInt64())) out.push_back(Dependency{*page, "", e.loc});
    }
  } else if (base == "GetFormInstanceCount" && n == 1) {
    // A count of copies changes when copies come and go: it depends on the page as a form test does.
    if (const std::string* p = literalText(a, 0)) out.push_back(Dependency{*p, "", e.loc});
  } else if (oneOf(base, {"Data", "DataTV", "DBString"}) && n == 4) {
    // The record is computed at run time, so the read depends on the field in every record.
    const std::string* p = literalText(a, 0);
    const std::string* g = literalText(a, 1);
    // The field must be a number literal, or the cells cannot be picked out. The third argument,
    // the record, is not examined here.
    if (p && g && a[3]->kind == ExprKind::Number) {
      Dependency d{*p, "", e.loc};
      d.group = *g;
      d.field = static_cast<int>(a[3]->number.toInt64());
      out.push_back(std::move(d));
    }
  } else if (base == "IncludePage" && n == 2) {
    // The tag of the second argument matters here, since that is where the page id stands.
    bool idTag = tags.size() < 2 || tags[1] == ArgTag::DD || tags[1] == ArgTag::NN;
    // The id is used by its integer part, as the inclusion itself does.
    if (const Decimal* id = idTag ? literalPageId(*a[1]) : nullptr) {
      if (const std::string* page = ids.pageFor(id->toInt64())) out.push_back(Dependency{*page, "", e.loc});
    }
  }
}

// Arguments are walked for every kind of expression, so a call that yields a dependency of its own
// still contributes the reads nested inside it. Only a Read is marked plain; a UserCall is not.
void walkExpr(const Expr& e, const PageIdMap& ids, std::vector<Dependency>& out) {
  if (e.kind == ExprKind::Read || e.kind == ExprKind::UserCall)
    out.push_back(Dependency{e.page, e.cell, e.loc, e.kind == ExprKind::Read});
  if (e.kind == ExprKind::Call) callDependencies(e, ids, out);
  for (auto& a : e.args) walkExpr(*a, ids, out);
}

// Sort key for a cell: design position first, creation index to break ties. It stays not known
// when the page or the element cannot be found, and then the numbers mean nothing.
struct Order {
  long long major = 0;
  int creation = 0;
  bool known = false;
};

}  // namespace

// The result is in walk order and may repeat a cell that is read several times; deriveReferences
// merges the repeats.
std::vector<Dependency> collectDependencies(const Script& script, const PageIdMap& ids) {
  std::vector<Dependency> out;
  walkBlock(script.body, ids, out);
  return out;
}

// Key, operator and references must be separated by white space, since the line is split into
// words. Rows keep their file order, which matters when several rows name the same key.
std::vector<ExtraRow> parseExtraRows(const std::string& path, std::string_view text) {
  std::vector<ExtraRow> rows;
  std::istringstream in{std::string(text)};
  std::string line;
  int n = 0;
  while (std::getline(in, line)) {
    ++n;
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    ExtraRow row;
    row.loc = SrcLoc{n, 1};
    std::string op;
    if (!(ls >> row.key)) continue;
    if (row.key == "*") {
      if (!(ls >> op) || op != "-") throw FormError(path, n, 1, "expected '* - Page ...'");
      std::string page;
      while (ls >> page) {
        if (page.find('.') != std::string::npos) throw FormError(path, n, 1, "'" + page + "' is not a page name");
        row.dropPages.push_back(page);
      }
      // A drop row has to name a page, because deriveReferences recognises this kind of row by its
      // non-empty dropPages.
      if (row.dropPages.empty()) throw FormError(path, n, 1, "no pages after '* -'");
      rows.push_back(std::move(row));
      continue;
    }
    if (!(ls >> op) || (op != "=" && op != "+")) throw FormError(path, n, 1, "expected 'KEY = refs' or 'KEY + refs'");
    row.whole = op == "=";
    std::string ref;
    while (ls >> ref) {
      // The split is at the first dot, with text required on both sides: "P.A.B" means element
      // "A.B" on page P.
      auto dot = ref.find('.');
      if (dot == std::string::npos || dot == 0 || dot + 1 == ref.size())
        throw FormError(path, n, 1, "reference '" + ref + "' is not Page.Element");
      row.refs.push_back(Reference{ref.substr(0, dot), ref.substr(dot + 1)});
    }
    // An empty list is accepted after '=': it replaces the derived readers with none, and the key
    // then drops out of the table.
    if (row.refs.empty() && !row.whole) throw FormError(path, n, 1, "no references after '+'");
    rows.push_back(std::move(row));
  }
  return rows;
}

// Finds the smallest designMajor, ties going to the smaller creationIndex, whatever order the
// elements are stored in. Unnamed and Diags elements are passed over; if no other element is left,
// the result is empty.
std::string firstDesignCell(const PageDef& page) {
  const ElementDef* best = nullptr;
  // Any named element counts, a named label too: the anchor needs no value of its own.
  for (auto& e : page.elements) {
    if (e.name.empty() || e.kind == ElementKind::Diags) continue;
    if (!best || e.designMajor < best->designMajor ||
        (e.designMajor == best->designMajor && e.creationIndex < best->creationIndex))
      best = &e;
  }
  return best ? best->name : std::string();
}

// The cells of a row group's field, in every record.
static std::vector<std::string> groupFieldCells(const PageDef& page, const std::string& group, int field) {
  std::vector<std::string> cells;
  for (auto& e : page.elements) {
    if (e.name.empty()) continue;
    if (auto place = e.rowGroupPlace(); place && place->group == group && place->field == field)
      cells.push_back(e.name);
  }
  return cells;
}

// Works in three stages: collect readers from page scripts and then external ones, apply the extra
// rows of each page, then sort and fill the tables. The page pointers must not be null.
DerivedTables deriveReferences(const std::vector<PageDefPtr>& pages, const PageIdMap& ids,
                               const std::map<std::string, std::vector<ExtraRow>>& extraRows,
                               const ExternalReaders& external) {
  // Holds plain pointers into the given pages, used only during this call. If two pages share a
  // name, the later one is found.
  std::map<std::string, const PageDef*> byName;
  for (auto& p : pages) byName[p->name] = p.get();

  auto orderOf = [&](const std::string& page, const std::string& cell) {
    Order o;
    auto it = byName.find(page);
    if (it == byName.end()) return o;
    if (const ElementDef* e = it->second->element(cell)) {
      o.major = e->designMajor;
      o.creation = e->creationIndex;
      o.known = true;
    }
    return o;
  };
  // Readers of a page group in design order; unknown ones after, in the order met.
  auto readerLess = [&](const Reference& a, const Reference& b) {
    if (a.pageName != b.pageName) return a.pageName < b.pageName;
    Order oa = orderOf(a.pageName, a.elementName), ob = orderOf(b.pageName, b.elementName);
    if (oa.known != ob.known) return oa.known;
    // Two unknown readers compare as equal, so the stable sort leaves them in the order they were
    // added.
    if (!oa.known) return false;
    if (oa.major != ob.major) return oa.major < ob.major;
    return oa.creation < ob.creation;
  };

  // page -> key -> readers
  std::map<std::string, std::map<std::string, ReferenceList>> rows;
  // Cells that read themselves in other copies (running totals): a change in one copy
  // reaches every later copy, so they are read in every copy.
  std::set<std::pair<std::string, std::string>> acrossCopies;
  // A reader stays same-copy only while every read of the key it makes is.
  auto addReader = [&](const std::string& page, const std::string& key, const Reference& reader, bool sameCopy) {
    // A cell is not listed as its own reader. A self-read of other copies is remembered instead
    // and applied at the end, when all scripts have been seen.
    if (reader.pageName == page && reader.elementName == key) {  // a cell's own script
      if (!sameCopy) acrossCopies.insert({page, key});
      return;
    }
    auto& list = rows[page][key];
    auto it = std::find(list.begin(), list.end(), reader);
    if (it == list.end()) {
      list.push_back(Reference{reader.pageName, reader.elementName, sameCopy});
    } else {
      // One wider read settles it: a reader that uses a cell plainly and also through GetValue
      // gets true && false, so false, whichever comes first.
      it->sameCopy = it->sameCopy && sameCopy;
    }
  };

  auto addScript = [&](const Reference& reader, const Script& sc) {
    for (auto& d : collectDependencies(sc, ids)) {
      // The group is tested before the cell because a group read leaves its cell empty and would
      // otherwise be taken for a dependency on the page's anchor.
      if (!d.group.empty()) {
        if (auto it = byName.find(d.page); it != byName.end())
          for (const std::string& cell : groupFieldCells(*it->second, d.group, d.field))
            addReader(d.page, cell, reader, false);
      } else if (!d.cell.empty()) {
        // Same copy holds only for a plain read within one page; a read through a function, or
        // from another page, may reach any copy.
        addReader(d.page, d.cell, reader, d.plainRead && d.page == reader.pageName);
      } else if (auto it = byName.find(d.page); it != byName.end()) {
        std::string anchor = firstDesignCell(*it->second);
        if (!anchor.empty()) addReader(d.page, anchor, reader, false);
      }
    }
  };
  for (auto& p : pages) {
    // Such a page adds no readers, but it stays in byName, so its cells can still be keys read
    // from elsewhere.
    if (auto r = p->attrs.find("readers"); r != p->attrs.end() && r->second == "0") continue;
    for (auto& e : p->elements) {
      // Every named element with a cell script reads: cells, and do-not-print lines too.
      if (e.name.empty() || (!e.isCell() && e.kind != ElementKind::Dnp)) continue;
      Reference reader{p->name, e.name};
      for (const ScriptPtr& sc : {e.script, e.frScript, e.comboScript})
        if (sc) addScript(reader, *sc);
    }
  }
  // Runs after the pages, so external readers not found among the page elements are added in the
  // order given.
  for (auto& [reader, sc] : external)
    if (sc) addScript(reader, *sc);

  DerivedTables out;
  // Joins both sources, so a page that appears only in the extra rows also gets its table.
  std::set<std::string> pageNames;
  for (auto& [page, _] : rows) pageNames.insert(page);
  for (auto& [page, _] : extraRows) pageNames.insert(page);
  for (auto& page : pageNames) {
    auto& keys = rows[page];
    std::set<std::string> whole;
    if (auto ex = extraRows.find(page); ex != extraRows.end()) {
      // All drops run before any row is added. With "* - P" below "K + P.A", the derived readers
      // on P go but the hand-written P.A stays.
      for (auto& row : ex->second)
        for (auto& drop : row.dropPages)
          for (auto& [key, list] : keys)
            std::erase_if(list, [&](const Reference& r) { return r.pageName == drop; });
      for (auto& row : ex->second) {
        if (!row.dropPages.empty()) continue;
        // Creates the key if no script gave it. Rows act in file order: '=' discards what stood
        // before, and a later '+' appends to that list, which still counts as whole and stays
        // unsorted.
        auto& list = keys[row.key];
        if (row.whole) {
          list = row.refs;
          whole.insert(row.key);
          continue;
        }
        // A reader written by hand may read any copy.
        for (auto& r : row.refs) {
          auto it = std::find(list.begin(), list.end(), r);
          if (it == list.end())
            list.push_back(r);
          else
            it->sameCopy = false;
        }
      }
    }
    std::vector<std::string> order;
    for (auto& [k, list] : keys)
      if (!list.empty()) order.push_back(k);
    // A key that no element bears (a form's anchor, added by its references file) stands first.
    std::stable_sort(order.begin(), order.end(), [&](const std::string& a, const std::string& b) {
      Order oa = orderOf(page, a), ob = orderOf(page, b);
      // The opposite of the reader order: here unknown names come first, sorted by name among
      // themselves, and known ones follow in design order.
      if (oa.known != ob.known) return ob.known;
      if (!oa.known) return a < b;
      if (oa.major != ob.major) return oa.major < ob.major;
      return oa.creation < ob.creation;
    });
    if (order.empty()) continue;
    ReferenceTable& table = out[page];
    for (auto& k : order) {
      ReferenceList list = keys[k];
      // The flag checked is that of the reader, not the key. If a running total T reads X plainly
      // and also its own previous copy, a change of X in copy 1 reaches T in copy 2, so T is
      // listed under X as reading across copies. Lists written with '=' are adjusted too.
      for (auto& r : list)
        if (r.sameCopy && acrossCopies.count({r.pageName, r.elementName})) r.sameCopy = false;
      // A list given with '=' keeps its written order; only the others are sorted.
      if (!whole.count(k)) std::stable_sort(list.begin(), list.end(), readerLess);
      table.set(k, std::move(list));
    }
  }
  return out;
}

}  // namespace ld::formula
