/*
 * Turns the roll-forward files of a year folder into one RollForwardMapDef. parseRollForwardMap
 * picks out the paths under the folder, hands environment.txt to parseRollForwardEnvironment and
 * each page file to parseRollForwardFile, and joins the entries. The page name comes from the path
 * and the rest from the text, which is split into words once its comments are cut. Scripts go on
 * to parseScriptText. A malformed line ends the whole run with a FormError.
 */
#include "engine/formula/RollForwardMap.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <set>
#include <sstream>

#include "engine/formula/Parser.h"

namespace ld::formula {

namespace {

bool isName(const std::string& s) {
  if (s.empty()) return false;
  for (char c : s)
    if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
  return true;
}

std::string withoutComment(std::string line) {
  auto hash = line.find('#');
  if (hash != std::string::npos) line.erase(hash);
  return line;
}

}  // namespace

std::string rollForwardFilePage(const std::string& path) {
  const std::string folder = kRollForwardFolder, suffix = kRollForwardSuffix;
  // The length test comes first, so the page part has at least one character and the subtraction
  // below cannot wrap. "rollforward/ID.roll" has 19 characters, 12 of folder and 5 of suffix,
  // which leaves "ID".
  if (path.size() <= folder.size() + suffix.size() || path.compare(0, folder.size(), folder) != 0 ||
      path.compare(path.size() - suffix.size(), suffix.size(), suffix) != 0)
    return {};
  std::string page = path.substr(folder.size(), path.size() - folder.size() - suffix.size());
  return isName(page) ? page : std::string();
}

std::vector<std::string> parseRollForwardEnvironment(const std::string& path, std::string_view text) {
  std::vector<std::string> keys;
  // Spans all lines, so a name repeated on a later line is refused too.
  std::set<std::string> seen;
  std::istringstream in{std::string(text)};
  std::string line;
  for (int n = 1; std::getline(in, line); ++n) {
    std::istringstream ls(withoutComment(line));
    std::string key;
    while (ls >> key) {
      const int col = static_cast<int>(line.find(key)) + 1;
      if (!isName(key)) throw FormError(path, n, col, "'" + key + "' is no environment value name");
      if (!seen.insert(key).second) throw FormError(path, n, col, "environment value '" + key + "' given twice");
      keys.push_back(key);
    }
  }
  return keys;
}

std::vector<RollForwardEntry> parseRollForwardFile(const std::string& path, std::string_view text,
                                                   const std::string& page) {
  ExpandedText expanded = expandTemplates(path, text);
  std::vector<RollForwardEntry> out;
  std::istringstream in(expanded.text);
  std::string line;
  for (size_t i = 0; std::getline(in, line); ++i) {
    // Template expansion can shift lines, so the number reported comes from origin; the plain
    // count serves only past its end.
    const int n = i < expanded.origin.size() ? expanded.origin[i] : static_cast<int>(i) + 1;
    std::istringstream ls(withoutComment(line));
    std::vector<std::string> words;
    for (std::string w; ls >> w;) words.push_back(w);
    if (words.empty()) continue;
    const int col = static_cast<int>(line.find_first_not_of(" \t")) + 1;
    RollForwardEntry e;
    e.targetPage = page;
    e.targetCell = words[0];
    e.path = path;
    e.loc = SrcLoc{n, col};
    if (!isName(e.targetCell)) throw FormError(path, n, col, "'" + e.targetCell + "' is no cell name");
    // `:=` counts only as a word of its own: "A :=x" falls through to the last error.
    if (words.size() >= 2 && words[1] == ":=") {
      const std::string body = withoutComment(line);
      // The target passed isName and so holds no ':', which makes the first ":=" of the line the
      // operator.
      const size_t at = body.find(":=");
      const std::string text = "= " + body.substr(at + 2);
      if (words.size() == 2) throw FormError(path, n, col, "expected a script after ':='");
      try {
        e.script = parseScriptText(path, text, page, e.targetCell, e.selector());
      } catch (const FormError& err) {
        // In the script text "= " replaces everything up to and including ":=", so its column 3 is
        // column at + 3 of the line. For "A := x" at is 2, and an error at column 4 of "=  x" is
        // reported at 2 + 3 + 1 = 6, where the x stands.
        throw FormError(path, n, static_cast<int>(at) + 3 + std::max(0, err.column() - 3), err.message());
      }
    } else if (words.size() == 1) {
      e.sourcePage = page;
      e.sourceCell = e.targetCell;
    } else if ((words.size() == 3 || (words.size() == 4 && words[3] == "entered")) && words[1] == "=") {
      e.entered = words.size() == 4;
      const std::string& src = words[2];
      auto dot = src.find('.');
      e.sourcePage = dot == std::string::npos ? page : src.substr(0, dot);
      e.sourceCell = dot == std::string::npos ? src : src.substr(dot + 1);
      // The split is at the first dot, so "P.A.B" leaves "A.B" as the cell and is refused here, as
      // are "P." and ".A".
      if (!isName(e.sourcePage) || !isName(e.sourceCell))
        throw FormError(path, n, col, "source '" + src + "' is not CELL or PAGE.CELL");
    } else {
      throw FormError(path, n, col, "expected 'TARGET', 'TARGET = SOURCE', 'TARGET = PAGE.SOURCE' (each may end in 'entered') or 'TARGET := EXPR'");
    }
    out.push_back(std::move(e));
  }
  return out;
}

RollForwardMapDef parseRollForwardMap(const std::vector<std::pair<std::string, std::string_view>>& files) {
  RollForwardMapDef def;
  // Sorted by page, so the entries come out in the same order whatever the order of the input. The
  // views still point at the caller's text.
  std::map<std::string, std::pair<std::string, std::string_view>> maps;  // page -> file
  for (const auto& [path, text] : files) {
    if (path.rfind(kRollForwardFolder, 0) != 0) continue;
    // Must be tested before rollForwardFilePage, which gives "" for this path and would make it an
    // error.
    if (path == kRollForwardEnvironmentPath) {
      def.environmentKeys = parseRollForwardEnvironment(path, text);
      continue;
    }
    const std::string page = rollForwardFilePage(path);
    if (page.empty())
      throw FormError(path, 1, 1, "the roll-forward folder holds environment.txt and <Page>.roll files only");
    maps[page] = {path, text};
  }
  std::map<std::string, const RollForwardEntry*> keys;
  for (const auto& [page, file] : maps)
    for (auto& e : parseRollForwardFile(file.first, file.second, page)) def.entries.push_back(std::move(e));
  // The pointers in keys are taken only now that entries is complete, because a growing vector
  // would move its elements. Names hold no dot, so equal keys mean the same page and cell.
  for (const auto& e : def.entries) {
    auto [it, fresh] = keys.emplace(e.key(), &e);
    if (!fresh)
      throw FormError(e.path, e.loc.line, e.loc.col,
                      "target " + e.key() + " also on line " + std::to_string(it->second->loc.line));
  }
  return def;
}

}  // namespace ld::formula
