/*
 * Writes the derived reference tables, the names of their external readers and an optional
 * diagnostics index as line-based text, and reads that text back. writeTableData refuses names
 * that would break the layout, and readTableData tells the kinds of line apart by how they begin.
 * The header comes first, and rows belong to the latest table line, so the order of lines matters.
 * Both report trouble as a FormError, the writer without a place and the reader with the line
 * number.
 */
#include "engine/formula/TableData.h"

#include <algorithm>

#include "engine/formula/Parser.h"

namespace ld::formula {

namespace {

constexpr std::string_view kHeader = "# reference tables 2";

// Blanks, tabs and line ends separate the fields, so a name holding one, or an empty name, could
// not be read back.
bool bad(std::string_view s) { return s.empty() || s.find_first_of(" \t\n\r") != std::string_view::npos; }

}  // namespace

std::vector<std::string> readerNames(const ExternalReaders& readers) {
  std::vector<std::string> out;
  out.reserve(readers.size());
  for (auto& [ref, _] : readers) out.push_back(referenceDescription(ref));
  return out;
}

std::string writeTableData(const DerivedTables& tables, const ExternalReaders& readers,
                           const DiagnosticsIndex* diagnostics) {
  std::string out;
  out.append(kHeader).append("\n");
  for (auto& name : readerNames(readers)) out.append("reader ").append(name).append("\n");
  // A null index writes nothing, while an empty one still writes its line, so the reader can tell
  // the two apart.
  if (diagnostics) {
    out.append("diagnostics\n");
    auto entries = [&out](const char* kind, const std::map<std::string, std::string>& m) {
      for (auto& [name, file] : m) {
        if (bad(name) || bad(file))
          throw FormError("", 0, 0, std::string(kind) + " '" + name + "' in '" + file + "' cannot be written in the table data");
        out.append(kind).append(" ").append(name).append(" ").append(file).append("\n");
      }
    };
    entries("list", diagnostics->lists);
    entries("check", diagnostics->scripts);
  }
  for (auto& [page, table] : tables) {
    if (bad(page)) throw FormError("", 0, 0, "page name '" + page + "' cannot be written in the table data");
    out.append("table ").append(page).append("\n");
    for (auto& [key, list] : table.rows()) {
      // A key without blanks followed by a tab cannot be mistaken for a line such as "table X",
      // where a blank follows the word.
      if (bad(key)) throw FormError("", 0, 0, "key '" + key + "' of " + page + " cannot be written in the table data");
      out.append(key);
      out.push_back('\t');
      for (size_t i = 0; i < list.size(); ++i) {
        const Reference& r = list[i];
        // The reader splits at the first dot, so a page name must not hold one; an element name
        // may. "A.B.C" comes back as page A, element B.C.
        if (bad(r.pageName) || bad(r.elementName) || r.pageName.find('.') != std::string::npos)
          throw FormError("", 0, 0, "reader " + referenceDescription(r) + " cannot be written in the table data");
        if (i) out.push_back(' ');
        out.append(r.pageName).append(".").append(r.elementName);
        // A trailing '=' marks sameCopy, as in "Page.Cell=".
        if (r.sameCopy) out.push_back('=');
      }
      out.push_back('\n');
    }
  }
  return out;
}

TableData readTableData(const std::string& path, std::string_view text) {
  // The readers are taken as plain names; they are not turned back into references.
  TableData data;
  ReferenceTable* table = nullptr;
  int lineNo = 0;
  auto fail = [&](const std::string& msg) { throw FormError(path, lineNo, 1, msg); };
  size_t at = 0;
  bool headerSeen = false;
  while (at < text.size()) {
    size_t end = text.find('\n', at);
    // A last line without a line end still counts; at then moves past the size and ends the loop.
    if (end == std::string_view::npos) end = text.size();
    std::string_view line = text.substr(at, end - at);
    at = end + 1;
    ++lineNo;
    if (line.empty()) continue;
    if (line[0] == '#') {
      if (lineNo == 1 && line == kHeader) headerSeen = true;
      continue;
    }
    if (!headerSeen) fail("not reference table data (or another version)");
    if (line.rfind("reader ", 0) == 0) {
      // Everything behind the word is the name, so a reader's description may hold blanks.
      data.readers.emplace_back(line.substr(7));
      continue;
    }
    if (line == "diagnostics") {
      // Makes the index present though still empty; the list and check lines below rely on it.
      data.diagnostics.emplace();
      continue;
    }
    if (line.rfind("list ", 0) == 0 || line.rfind("check ", 0) == 0) {
      bool isList = line[0] == 'l';
      std::string_view rest = line.substr(isList ? 5 : 6);
      size_t space = rest.find(' ');
      if (!data.diagnostics) fail("a diagnostics entry before the diagnostics line");
      // A second blank ends up in the file part, where bad() refuses it.
      if (space == std::string_view::npos || bad(rest.substr(0, space)) || bad(rest.substr(space + 1)))
        fail("expected a name and the file that defines it");
      auto& m = isList ? data.diagnostics->lists : data.diagnostics->scripts;
      m[std::string(rest.substr(0, space))] = std::string(rest.substr(space + 1));
      continue;
    }
    if (line.rfind("table ", 0) == 0) {
      std::string page(line.substr(6));
      if (bad(page)) fail("bad page name");
      // Creates the table even if no rows follow. A page named again continues the same table.
      table = &data.tables[page];
      continue;
    }
    size_t tab = line.find('\t');
    // A key with nothing behind its tab is accepted and gets an empty list, which is how the
    // writer puts one.
    if (tab == std::string_view::npos || tab == 0) fail("expected a key, a tab and its readers");
    if (!table) fail("a row before the first table line");
    ReferenceList list;
    std::string_view rest = line.substr(tab + 1);
    // Items are separated by single blanks, so two blanks mean three items.
    list.reserve(static_cast<size_t>(std::count(rest.begin(), rest.end(), ' ')) + 1);
    size_t p = 0;
    while (p < rest.size()) {
      size_t q = rest.find(' ', p);
      if (q == std::string_view::npos) q = rest.size();
      std::string_view item = rest.substr(p, q - p);
      p = q + 1;
      if (item.empty()) continue;
      Reference r;
      // The mark is taken off before the split, or it would become part of the element name.
      if (item.back() == '=') {
        r.sameCopy = true;
        item.remove_suffix(1);
      }
      size_t dot = item.find('.');
      if (dot == std::string_view::npos || dot == 0 || dot + 1 == item.size()) fail("expected Page.Element, got '" + std::string(item) + "'");
      r.pageName.assign(item.substr(0, dot));
      r.elementName.assign(item.substr(dot + 1));
      list.push_back(std::move(r));
    }
    table->set(std::string(line.substr(0, tab)), std::move(list));
  }
  // Reached without a header when the text is empty or holds only blank lines and comments.
  if (!headerSeen) fail("not reference table data (or another version)");
  return data;
}

}  // namespace ld::formula
