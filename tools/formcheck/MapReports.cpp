/*
 * Prints tab-separated counts of a year folder's maps and answers how many problems each report
 * met. One report parses the map files under cif/, lets each map fill a document and counts that
 * document's top groups. The other parses all files of rollforward/ as a single map and sorts its
 * entries by where their value comes from. mapReports() hands both out as a list for the caller to
 * run in order, and mapFilesOf() gives the first its input. A missing folder gives no lines and no
 * problems.
 */
#include "tools/formcheck/MapReports.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

#include "efiling/mapping/MapCounts.h"
#include "efiling/mapping/MapFile.h"
#include "engine/formula/FormLibrary.h"
#include "engine/formula/Parser.h"
#include "engine/formula/RollForwardMap.h"

namespace fs = std::filesystem;

namespace ld::formcheck {

namespace {

// Each map file class: MAP<TAB>TOPGROUP<TAB>GROUPS<TAB>LOOPROWS<TAB>ELEMENTS<TAB>NORECORD<TAB>SCRIPTS,
// one line a top group in tree order, then MAP<TAB>total<TAB>... (the sums).
int reportMapFiles(const fs::path& yearDir, std::ostream& out, std::ostream& err) {
  std::vector<formula::SourceFile> sources;
  const auto files = mapFilesOf(yearDir);
  for (const auto& [path, text] : files) sources.push_back({path, text});
  MapLibrary library(sources);
  int problems = 0;
  for (const auto& className : library.classNames()) {
    // Null when the class gives nothing or is not a MapClass; without a parse error, the plain
    // "gives no map" text stands in.
    auto cls = std::dynamic_pointer_cast<MapClass>(library.classFor(className));
    if (!cls) {
      err << library.parseError(className).value_or(className + " gives no map") << "\n";
      ++problems;
      continue;
    }
    XDocument doc(cls);
    // doc travels as an XDocument* inside std::any, which has to be read back as exactly that
    // type. The counts below read doc, so this call comes first.
    cls->perform("loadMappingInfo:", OpArgs{std::any(&doc)});
    // Cuts the suffix by its length alone, so class names are expected to end in it.
    const std::string map = className.substr(0, className.size() - std::string(formula::kYearSuffix).size());
    auto counts = countTopGroups(doc);
    // The total is worked out before it is appended, so it does not count itself.
    counts.push_back(totalCounts(counts));
    for (const auto& c : counts)
      out << map << '\t' << c.name << '\t' << c.groups << '\t' << c.loopRows << '\t' << c.elements << '\t'
          << c.noRecord << '\t' << c.scripts << '\n';
  }
  return problems;
}

// The roll-forward map: RollForwardManagerLoader<TAB>PAGE<TAB>ENTRIES<TAB>SAMECELL<TAB>
// OTHERCELL<TAB>OTHERPAGE<TAB>SCRIPTS, one line a target page in name order, then the number
// of carried environment values and the total of the entries. Nothing without map files.
int reportRollForwardMap(const fs::path& yearDir, std::ostream& out, std::ostream& err) {
  std::vector<std::pair<std::string, std::string>> texts;
  std::error_code ec;
  const fs::path folder = yearDir / "rollforward";
  if (!fs::is_directory(folder, ec)) return 0;
  for (auto& entry : fs::directory_iterator(folder, ec)) {
    if (!entry.is_regular_file() || entry.path().filename().string().rfind('.', 0) == 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    texts.emplace_back(fs::relative(entry.path(), yearDir).generic_string(), ss.str());
  }
  if (texts.empty()) return 0;
  // These views point into texts, which must stay unchanged while files is in use.
  std::vector<std::pair<std::string, std::string_view>> files(texts.begin(), texts.end());
  formula::RollForwardMapDef def;
  try {
    def = formula::parseRollForwardMap(files);
  } catch (const formula::FormError& e) {
    err << e.what() << "\n";
    // All files are parsed together, so one fault counts as one problem and no roll-forward line
    // is printed.
    return 1;
  }
  struct Counts {
    int entries = 0, same = 0, otherCell = 0, otherPage = 0, scripts = 0;
  };
  std::map<std::string, Counts> pages;
  Counts total;
  for (const auto& e : def.entries) {
    // Each entry goes into its page's row, created at zero on first use, and into the total.
    for (Counts* c : {&pages[e.targetPage], &total}) {
      ++c->entries;
      // The order of tests puts an entry in one class: a script first, then another page, then the
      // cell. From A.10 to A.10 is same, A.10 to A.12 otherCell, B.10 to A.10 otherPage.
      if (e.script) ++c->scripts;
      else if (e.sourcePage != e.targetPage) ++c->otherPage;
      else if (e.sourceCell == e.targetCell) ++c->same;
      else ++c->otherCell;
    }
  }
  const char* map = "RollForwardManagerLoader";
  auto line = [&](const std::string& name, const Counts& c) {
    out << map << '\t' << name << '\t' << c.entries << '\t' << c.same << '\t' << c.otherCell << '\t' << c.otherPage
        << '\t' << c.scripts << '\n';
  };
  for (const auto& [page, c] : pages) line(page, c);
  out << map << "\tenvironment\t" << def.environmentKeys.size() << '\n';
  line("total", total);
  return 0;
}

}  // namespace

std::vector<std::pair<std::string, std::string>> mapFilesOf(const fs::path& yearDir) {
  std::vector<std::pair<std::string, std::string>> out;
  const fs::path folder = yearDir / "cif";
  std::error_code ec;
  if (!fs::is_directory(folder, ec)) return out;
  for (auto& entry : fs::recursive_directory_iterator(folder, ec)) {
    if (!entry.is_regular_file()) continue;
    const std::string rel = fs::relative(entry.path(), yearDir).generic_string();
    // The size test comes before compare, where size() - 4 would wrap round for a shorter path.
    if (rel.find("/.") != std::string::npos || rel.size() < 4 || rel.compare(rel.size() - 4, 4, ".map") != 0) continue;
    std::ifstream in(entry.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    out.emplace_back(rel, ss.str());
  }
  // Directory order is unspecified; sorting by path gives the same list on each run.
  std::sort(out.begin(), out.end());
  return out;
}

const std::vector<MapReport>& mapReports() {
  // Add a map that is not a map file of cif/ here (its lines, then a total line).
  static const std::vector<MapReport> reports{
      {"the map files of cif/: one line a top group, then the total", reportMapFiles},
      {"the roll-forward map: one line a target page, the environment values, then the total", reportRollForwardMap},
  };
  return reports;
}

}  // namespace ld::formcheck
