// formcheck: parses every form-definition file of a year folder (pages and diagnostics
// files, map files) and checks every name it uses; with --references, prints the derived
// reference tables (for the program's own files, the tables built into it); with --maps, the counts of the year's maps.
//
//   formcheck [DIR]                         check; errors as file:line:column: message
//   formcheck [DIR] --references [PAGE...]  print PAGE<TAB>KEY<TAB>Page.Element ...
//   formcheck [DIR] --maps                  print MAP<TAB>TOPGROUP<TAB>GROUPS<TAB>LOOPROWS<TAB>
//                                           ELEMENTS<TAB>NORECORD<TAB>SCRIPTS, then each map's total
//                                           (the roll-forward map: PAGE<TAB>ENTRIES<TAB>SAMECELL<TAB>
//                                           OTHERCELL<TAB>OTHERPAGE<TAB>SCRIPTS, environment, total)
#include <CLI/CLI.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/Interpreter.h"
#include "engine/formula/Parser.h"
#include "engine/formula/RollForwardMap.h"
#include "engine/runtime/ScriptFunctionTable.h"

#ifdef LD_HAVE_STANDARD_FUNCTIONS
#include "engine/functions/ScriptFunctions.h"
#endif
#ifdef LD_FORMCHECK_FORMBANK
#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"
#endif
#ifdef LD_FORMCHECK_MAPS
#include "efiling/mapping/MapFile.h"
#include "tools/formcheck/MapReports.h"
#endif

namespace fs = std::filesystem;
using namespace ld;
using namespace ld::formula;

namespace {

// Reads in binary mode so the text keeps its exact bytes, which isProgramYear() compares with the
// embedded files. A file that cannot be opened gives an empty string.
std::string readFile(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

// Collects the words of a list, split at white space, with '#' starting a comment that runs to the
// end of the line. "A B # later" gives A and B; a repeated word is kept once.
std::set<std::string> nameList(const std::string& text) {
  std::set<std::string> out;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string w;
    while (ls >> w) out.insert(w);
  }
  return out;
}

// Loads the selector list into the table for every selector not registered yet.
int loadSelectorList(const std::string& path, ScriptFunctionTable& table) {
  std::ifstream in(path);
  // -1 tells an unreadable list from one that adds nothing, which gives 0.
  if (!in) return -1;
  int added = 0;
  std::string line;
  while (std::getline(in, line)) {
    auto hash = line.find('#');
    if (hash != std::string::npos) line.erase(hash);
    std::istringstream ls(line);
    std::string sel, mark;
    if (!(ls >> sel)) continue;
    // A second word "..." marks a selector that takes a varying number of arguments, so walkExpr()
    // does not hold it to a fixed count.
    bool variadic = (ls >> mark) && mark == "...";
    // A function already in the table keeps its own entry, which is why the standard functions are
    // registered before this list is loaded.
    if (table.find(sel)) continue;
    // The body is a placeholder that answers null. The walk over the scripts looks functions up by
    // name and arguments and does not run them.
    table.add(sel, [](ScriptCallContext&, const std::vector<TaxValuePtr>&) -> TaxValuePtr { return nullptr; }, variadic);
    ++added;
  }
  return added;
}

// Holds one year folder in memory and checks it or prints its reference tables. load() must
// succeed first, because the other two public methods work on files_ and lib_. check() then fills
// known_, ids_, pages_ and diagFiles_ before the single checks that read them. Those lists and
// errors_ only grow, so check() is meant to run once per object. The function table is held by
// reference and must outlive the checker.
class Checker {
public:
  Checker(fs::path dir, const ScriptFunctionTable& table) : dir_(std::move(dir)), table_(table) {}

  // Reads the whole folder into files_, derives the sets of allowed names from it and builds the
  // library from the same texts. A false answer means the folder does not exist; faults inside the
  // files are left to check().
  bool load() {
    if (!fs::is_directory(dir_)) {
      std::cerr << "formcheck: no folder " << dir_ << std::endl;
      return false;
    }
    for (auto& entry : fs::recursive_directory_iterator(dir_)) {
      if (!entry.is_regular_file()) continue;
      std::string rel = fs::relative(entry.path(), dir_).generic_string();
      // The first character covers a hidden entry at the top, "/." one at a deeper level,
      // including the files inside a hidden folder.
      if (rel.empty() || rel[0] == '.' || rel.find("/.") != std::string::npos) continue;  // hidden files
      files_[rel] = readFile(entry.path());
    }
    // Asks count() first because files_[f] would add an empty entry for a list that is not there,
    // and isProgramYear() compares the number of files.
    auto names = [&](const char* f) { return files_.count(f) ? nameList(files_[f]) : std::set<std::string>(); };
    pendingPages_ = names("pending-pages");
    formats_ = names("pending-formats");
    fonts_ = names("pending-fonts");
    lists_ = names("pending-lists");
    colors_ = names("pending-colors");
    // Names the style tables and pick-list files define: the first word of each record.
    auto firstWords = [&](const char* f, std::set<std::string>& into) {
      if (!files_.count(f)) return;
      std::istringstream in(files_[f]);
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string w;
        // Lines starting with "substitute" or "fallback" do not define a name of their own, so
        // their first word must not become an allowed one.
        if (!(ls >> w) || w[0] == '#' || w == "substitute" || w == "fallback") continue;
        into.insert(w);
      }
    };
    firstWords("styles/formats.txt", formats_);
    firstWords("styles/fonts.txt", fonts_);
    firstWords("styles/colors.txt", colors_);
    for (auto& [path, text] : files_) {
      if (path.rfind("loaders/", 0) != 0) continue;
      // 8 is the length of "loaders/", and both suffixes below have 7 characters:
      // "loaders/Months.en.xml" gives the list name Months. A file in one of the two languages is
      // enough to make the name known.
      std::string name = path.substr(8);
      for (const char* suffix : {".en.xml", ".fr.xml"})
        if (name.size() > 7 && name.compare(name.size() - 7, 7, suffix) == 0) lists_.insert(name.substr(0, name.size() - 7));
    }
    std::vector<SourceFile> sources;
    for (auto& [path, text] : files_) sources.push_back(SourceFile{path, text});
    lib_ = std::make_shared<FormLibrary>(sources);
#ifdef LD_FORMCHECK_MAPS
    // The Alberta summary map's scripts are readers of the pages they read (a map that does not
    // parse adds none; the map check reports it).
    std::vector<SourceFile> maps;
    // Only the cif/ texts go to the map library; the full set of files has already gone to the
    // form library.
    for (auto& [path, text] : files_)
      if (path.rfind("cif/", 0) == 0) maps.push_back(SourceFile{path, text});
    MapLibrary library(maps);
    if (auto alberta = std::dynamic_pointer_cast<MapClass>(library.classFor(kAlbertaMapClass)))
      lib_->addExternalReaders(mapScriptReaders(alberta->definition(), kAlbertaMapReaders));
#endif
    return true;
  }

  // Runs all checks and answers the number of errors. The order matters: page names and ids are
  // gathered first, then the pending pages are completed, and only then do the checks that call
  // pageKnown() or collectDependencies() run. An error is printed and counted without stopping the
  // run, so one pass lists the faults of the whole folder.
  int check() {
    // These functions are needed whatever the form files say, so a missing one is reported against
    // formcheck itself with an empty location.
    for (const char* sel : {kReadDec, kReadStr, kReadBool, kAssignDec, kAssignStr, kAssignBool, kAssignNum,
                            kCurrentMultiple, kUserFunction})
      if (!table_.find(sel)) error("formcheck", SrcLoc{}, std::string("script function ") + sel + " is not known");
    for (auto& name : lib_->pageNames()) {
      try {
        pages_.push_back(lib_->page(name));
      } catch (const FormError& e) {
        std::cout << e.what() << "\n";
        ++errors_;
      }
      // Reached for a page that failed to parse as well. Its name stays known, so references to it
      // are not reported as unknown pages on top of its own error.
      known_.insert(name);
    }
    try {
      ids_ = lib_->pageIds();
    } catch (const FormError& e) {
      std::cout << e.what() << "\n";
      ++errors_;
    }
    // Needs known_ to be complete, since it looks for pending names that have a file after all.
    checkPendingPages();
    // The page-number map lists the year's pages: those without a file yet are pending.
    for (auto& [id, page] : ids_.all()) pendingPages_.insert(page);
    for (auto& [path, text] : files_) {
      if (path.rfind("diagnostics/", 0) != 0) continue;
      // 12 is the length of "diagnostics/": "diagnostics/A.diag" leaves "A.diag". A bare ".diag",
      // another ending or a further subfolder is refused by the test below.
      std::string name = path.substr(12);
      if (name.size() <= 5 || name.compare(name.size() - 5, 5, ".diag") != 0 || name.find('/') != std::string::npos)
        error(path, SrcLoc{1, 1}, "a diagnostics folder holds <Page>.diag files only");
    }
    for (auto& name : lib_->diagnosticsFileNames()) {
      try {
        if (auto d = lib_->diagnosticsFile(name)) diagFiles_.push_back(d);
      } catch (const FormError& e) {
        std::cout << e.what() << "\n";
        ++errors_;
      }
    }
    checkDiagnosticsIds();
    checkDiagnosticsLists();
    // The loaded definitions are checked here, so a page that failed to parse is not in the list
    // and adds no follow-on errors.
    for (auto& p : pages_) checkPage(*p);
    for (auto& d : diagFiles_) {
      if (!pageKnown(d->name)) error(d->path, SrcLoc{1, 1}, "unknown page '" + d->name + "'");
      checkPage(*d);
    }
    checkExtraRows();
    checkRollForwardMap();
    checkMaps();
    return errors_;
  }

  // Prints one line a key with its references, for the pages named or, with none named, for each
  // page in the table. The table goes to standard output and missing pages to standard error, so
  // the output can be piped. Answers 1 when a named page does not exist or the tables cannot be
  // derived, otherwise 0.
  int printReferences(const std::vector<std::string>& only) {
    const DerivedTables* all = nullptr;
    try {
      // A folder identical to the embedded files shows the tables built into the program; another
      // folder has its tables derived from its own files.
      all = isProgramYear() ? &formbankLibrary()->references() : &lib_->references();
    } catch (const FormError& e) {
      std::cout << e.what() << "\n";
      return 1;
    }
    std::vector<std::string> pages = only;
    if (pages.empty())
      for (auto& [name, _] : *all) pages.push_back(name);
    int missing = 0;
    for (auto& page : pages) {
      auto it = all->find(page);
      if (it == all->end()) {
        // A page may exist and yet have no row in the table. That prints nothing and is no error;
        // a named page that the library lacks as well counts as missing.
        if (!only.empty() && !lib_->hasPage(page)) {
          std::cerr << "formcheck: no page " << page << std::endl;
          ++missing;
        }
        continue;
      }
      for (auto& [key, list] : it->second.rows()) {
        std::cout << page << '\t' << key << '\t';
        for (size_t i = 0; i < list.size(); ++i)
          std::cout << (i ? " " : "") << list[i].pageName << '.' << list[i].elementName;
        std::cout << '\n';
      }
    }
    return missing ? 1 : 0;
  }

private:
  // The folder holds exactly the files compiled into the program, whose tables were built with it.
  bool isProgramYear() const {
#ifdef LD_FORMCHECK_FORMBANK
    const auto& embedded = embeddedFormFiles();
    // With equal counts, finding each embedded file in files_ also shows that the folder has no
    // extra ones. One differing byte in the loop below is enough to answer false.
    if (embedded.size() != files_.size() || !formbankLibrary()->usesBuiltTables()) return false;
    for (auto& f : embedded) {
      auto it = files_.find(f.path);
      if (it == files_.end() || it->second != std::string_view(reinterpret_cast<const char*>(f.data), f.size)) return false;
    }
    return true;
#else
    return false;
#endif
  }

  // Prints a fault as file:line:column: message and counts it. It returns normally, so a caller
  // that cannot go on after the fault has to return or continue itself.
  void error(const std::string& file, SrcLoc loc, const std::string& msg) {
    std::cout << file << ":" << loc.line << ":" << loc.col << ": " << msg << "\n";
    ++errors_;
  }

  // A page listed as pending whose file exists is a stale entry of pending-pages.
  void checkPendingPages() {
    auto it = files_.find("pending-pages");
    if (it == files_.end()) return;
    std::istringstream in(it->second);
    std::string line;
    // Reads the raw text again rather than using pendingPages_, because the set has lost the line
    // and column of each name. Lines count from 1.
    for (int n = 1; std::getline(in, line); ++n) {
      // Without a '#', find() gives npos; min() turns that into the line's length, so nothing is
      // erased.
      line.erase(std::min(line.find('#'), line.size()));
      for (size_t at = line.find_first_not_of(" \t\r"); at != std::string::npos;) {
        // The same use of min() ends the last word at the end of the line. A name that starts at
        // index 2 is reported at column 3.
        size_t end = std::min(line.find_first_of(" \t\r", at), line.size());
        std::string name = line.substr(at, end - at);
        if (known_.count(name))
          error("pending-pages", SrcLoc{n, static_cast<int>(at) + 1}, "page '" + name + "' is pending but has its file");
        at = line.find_first_not_of(" \t\r", end);
      }
    }
  }

  // True for a page with a file and for one still expected. Code that needs the page's cells must
  // ask known_ instead, because a pending page has none yet.
  bool pageKnown(const std::string& page) const { return known_.count(page) || pendingPages_.count(page); }

  // Reports an unknown page, or an unknown cell of a page that has its file. A cell of a pending
  // page or of one that fails to parse passes without a message, as there is nothing to compare it
  // with.
  void checkCell(const std::string& from, const std::string& page, const std::string& cell, SrcLoc loc) {
    if (!pageKnown(page)) {
      error(from, loc, "unknown page '" + page + "'");
      return;
    }
    if (!known_.count(page)) return;  // pending: its cells come later
    PageDefPtr target;
    try {
      target = lib_->page(page);
    } catch (const FormError&) {
      return;  // reported with its own file
    }
    if (target && !target->element(cell)) error(from, loc, "unknown cell '" + page + "." + cell + "'");
  }

  void checkStyle(const PageDef& p, const ElementDef& e, const char* attr, const std::set<std::string>& names,
                  const char* what) {
    auto it = e.attrs.find(attr);
    // An attribute that is absent or empty names no style and passes.
    if (it == e.attrs.end() || it->second.empty()) return;
    if (!names.count(it->second)) {
      // Points at the attribute itself where its place was recorded, otherwise at the element.
      auto l = e.attrLocs.find(attr);
      error(p.path, l != e.attrLocs.end() ? l->second : e.loc, std::string("unknown ") + what + " '" + it->second + "'");
    }
  }

  // Records written in a file (a page's bare lists carry those of its diagnostics file).
  static bool ownRecord(const PageDef& p, const DiagDef& d) { return d.file.empty() || d.file == p.path; }

  // A diagnostic id is unique in the year, over page files and diagnostics files.
  void checkDiagnosticsIds() {
    std::map<std::string, std::string> ids;  // id -> file
    auto add = [&](const PageDef& p) {
      for (auto& d : p.diags) {
        // A page with a bare list also carries the records of its diagnostics file. Counting them
        // here would report each as a duplicate of itself.
        if (!ownRecord(p, d)) continue;
        // emplace() keeps the first file for an id, so each later use is reported against that
        // one. Pages are added before diagnostics files: an id in both is reported in the
        // diagnostics file.
        auto [it, fresh] = ids.emplace(d.id, p.path);
        if (!fresh) error(p.path, d.loc, "diagnostic '" + d.id + "' also defined in " + it->second);
      }
    };
    for (auto& p : pages_) add(*p);
    for (auto& d : diagFiles_) add(*d);
  }

  // Each list is defined once: by its records in a page file or in a diagnostics file. A bare
  // `diags` line takes its list from the page's diagnostics file, which registers nothing else.
  void checkDiagnosticsLists() {
    // Works in three steps: collect the lists defined in pages and diagnostics files, resolve each
    // page's bare lists against them, then check the other way that a page registers what its
    // diagnostics file defines. The bare lists have to wait until inDiagFile is complete.
    std::map<std::string, std::string> defined;  // list -> file
    std::map<std::string, const PageDef*> inDiagFile;
    auto define = [&](const PageDef& p, const ElementDef& e) {
      auto [it, fresh] = defined.emplace(e.name, p.path);
      if (!fresh) error(p.path, e.loc, "diagnostics list '" + e.name + "' also defined in " + it->second);
    };
    // A page defines a list when it writes records of it itself.
    auto ownList = [](const PageDef& p, const ElementDef& e) {
      for (auto& d : p.diags)
        if (d.list == e.name && ownRecord(p, d)) return true;
      return false;
    };
    for (auto& p : pages_)
      for (auto& e : p->elements)
        if (e.kind == ElementKind::Diags && ownList(*p, e)) define(*p, e);
    for (auto& f : diagFiles_)
      for (auto& e : f->elements)
        if (e.kind == ElementKind::Diags) {
          define(*f, e);
          // The plain pointer stays valid because diagFiles_ holds the definition. A list defined
          // twice keeps its first file here; define() has already reported the second.
          inDiagFile.emplace(e.name, f.get());
        }
    for (auto& p : pages_)
      for (auto& e : p->elements) {
        // A list with records in the page itself needs no diagnostics file.
        if (e.kind != ElementKind::Diags || ownList(*p, e)) continue;
        auto it = inDiagFile.find(e.name);
        if (it == inDiagFile.end())
          error(p->path, e.loc, "diagnostics list '" + e.name + "' is defined nowhere");
        else if (it->second->name != p->name)
          error(p->path, e.loc, "diagnostics list '" + e.name + "' is defined in " + it->second->path +
                                    ", not in " + diagnosticsPath(p->name));
      }
    // The reverse direction: a list in a diagnostics file needs an element of the same name on its
    // page.
    for (auto& f : diagFiles_) {
      if (!known_.count(f->name)) continue;  // the page comes later
      PageDefPtr page;
      try {
        page = lib_->page(f->name);
      } catch (const FormError&) {
        continue;  // reported with its own file
      }
      if (!page) continue;
      for (auto& e : f->elements)
        if (e.kind == ElementKind::Diags && !page->element(e.name))
          error(f->path, e.loc, "page " + f->name + " does not register diagnostics list '" + e.name + "'");
    }
  }

  // The form names of the catalogue entry files (packages/forms-*.txt).
  std::set<std::string> catalogueForms() const {
    // Gathers the second word of each line whose first word is "form", so "form A more" gives A.
    // Other lines and a "form" with no name are passed over.
    std::set<std::string> out;
    for (auto& [path, text] : files_) {
      if (path.rfind("packages/forms-", 0) != 0) continue;
      std::istringstream in(text);
      std::string line;
      while (std::getline(in, line)) {
        std::istringstream ls(line);
        std::string word, name;
        if ((ls >> word) && word == "form" && (ls >> name)) out.insert(name);
      }
    }
    return out;
  }

  // Every map file parses, and its scripts name known functions, pages and cells.
  void checkMaps() {
#ifdef LD_FORMCHECK_MAPS
    std::vector<SourceFile> sources;
    for (auto& [path, text] : files_)
      if (path.rfind("cif/", 0) == 0) sources.push_back(SourceFile{path, text});
    MapLibrary library(sources);
    for (const auto& className : library.classNames()) {
      auto cls = std::dynamic_pointer_cast<MapClass>(library.classFor(className));
      // A map that gives no class has no scripts to look at, so its error is printed and the next
      // map is taken.
      if (!cls) {
        std::cout << library.parseError(className).value_or(className + " gives no map") << "\n";
        ++errors_;
        continue;
      }
      const MapDef& def = cls->definition();
      // at() throws when a key is absent, so scriptFiles must hold a file for each selector in
      // scripts.
      for (auto& [selector, script] : def.scripts) checkScript(def.scriptFiles.at(selector), *script);
      // A pending top group's forms are forms of the catalogue: a name it lacks would never
      // stop a return's text.
      const std::set<std::string> forms = catalogueForms();
      // A folder without catalogue forms skips the test below; against an empty set each pending
      // form would be reported as unlisted.
      if (forms.empty()) continue;
      for (const auto& g : def.pending)
        for (const auto& f : g.forms)
          if (!forms.count(f))
            error(def.path, SrcLoc{g.line, 1}, "pending " + g.name + " names form '" + f + "', which no catalogue lists");
    }
#endif
  }

  void checkExtraRows() {
    for (auto& [path, text] : files_) {
      // 16 is the length of "references/" (11) plus ".refs" (5), so a path needs at least one
      // character between them. "references/T1.refs" has 18 characters, and the substr() below
      // takes 2 from position 11: "T1".
      if (path.rfind("references/", 0) != 0 || path.size() <= 16 || path.compare(path.size() - 5, 5, ".refs") != 0)
        continue;
      std::string page = path.substr(11, path.size() - 16);
      if (!pageKnown(page)) {
        error(path, SrcLoc{1, 1}, "unknown page '" + page + "'");
        continue;
      }
      std::vector<ExtraRow> rows;
      try {
        rows = parseExtraRows(path, text);
      } catch (const FormError& e) {
        std::cout << e.what() << "\n";
        ++errors_;
        continue;
      }
      PageDefPtr p;
      try {
        // p stays null for a pending page and for one that fails to parse. The rows have then been
        // parsed, but their keys are not compared with cells.
        p = known_.count(page) ? lib_->page(page) : nullptr;
      } catch (const FormError&) {
      }
      // A whole row may name a key no element bears (the form's anchor); adding to or
      // removing a row needs the page's cell.
      for (auto& r : rows)
        if (p && r.dropPages.empty() && !p->element(r.key) && !(r.whole && !r.refs.empty()))
          error(path, r.loc, "unknown cell '" + page + "." + r.key + "'");
    }
  }

  // Every target of the roll-forward map is a value cell of a page that has its file; the
  // sources name last year's cells, which this year's pages need not have.
  void checkRollForwardMap() {
    // The views point at the texts in files_, which is not changed while the map is parsed and
    // checked.
    std::vector<std::pair<std::string, std::string_view>> files;
    for (auto& [path, text] : files_)
      if (path.rfind(kRollForwardFolder, 0) == 0) files.emplace_back(path, text);
    RollForwardMapDef def;
    try {
      def = parseRollForwardMap(files);
    } catch (const FormError& e) {
      std::cout << e.what() << "\n";
      ++errors_;
      return;
    }
    // Remembers the pages already reported, so a page with many entries gives one message instead
    // of one for each entry.
    std::set<std::string> noPage;
    for (auto& e : def.entries) {
      PageDefPtr p;
      try {
        // Stricter than pageKnown(): a target on a pending page is an error here, because its cell
        // could not be looked up.
        p = known_.count(e.targetPage) ? lib_->page(e.targetPage) : nullptr;
      } catch (const FormError&) {
        continue;  // reported with its own file
      }
      if (!p) {
        if (noPage.insert(e.targetPage).second) error(e.path, SrcLoc{1, 1}, "page '" + e.targetPage + "' has no page file");
        continue;
      }
      // A script reads last year's cells: only its functions are checked.
      if (e.script) walkBlock(e.path, e.script->body);
      const ElementDef* cell = p->element(e.targetCell);
      if (!cell) {
        error(e.path, e.loc, "unknown cell '" + e.key() + "'");
        continue;
      }
      // A carried value needs a target that holds one. The kinds listed here do; a target of
      // another kind is reported by its kind name.
      switch (cell->kind) {
        case ElementKind::Input: case ElementKind::Calc: case ElementKind::SInput: case ElementKind::Check:
        case ElementKind::Radio: case ElementKind::Combo:
          break;
        default:
          error(e.path, e.loc, "'" + e.key() + "' is a " + elementKindName(cell->kind) + ", not a value cell");
      }
      if (e.entered && cell->kind != ElementKind::SInput)
        error(e.path, e.loc, "'" + e.key() + "' is not a scripted input (sinput), which 'entered' needs");
    }
  }

  // Checks one definition, from a page file or a diagnostics file: the page's attributes, then
  // each element's script, styles, jumps and group field, and last the diagnostics with their
  // targets. Both kinds of file share the PageDef type, so the same rules serve for both.
  void checkPage(const PageDef& p) {
    // Both attributes name a cell of this same page, so they are looked up without a page name.
    for (const char* a : {"sel", "valid"}) {
      auto it = p.attrs.find(a);
      if (it != p.attrs.end() && !p.element(it->second))
        error(p.path, p.loc, "unknown cell '" + p.name + "." + it->second + "' in " + a + "=");
    }
    for (auto& e : p.elements) {
      // Calculated kinds and functions must have a script, while a plain input must not have one;
      // other kinds may go either way.
      switch (e.kind) {
        case ElementKind::Calc: case ElementKind::SInput: case ElementKind::PFunc: case ElementKind::UFunc:
          if (!e.script) error(p.path, e.loc, std::string(elementKindName(e.kind)) + " " + e.name + " has no script");
          break;
        case ElementKind::Input:
          if (e.script) error(p.path, e.loc, "input " + e.name + " has a script (an sinput proposes a value)");
          break;
        default:
          break;
      }
      checkStyle(p, e, "fmt", formats_, "format");
      checkStyle(p, e, "font", fonts_, "font");
      checkStyle(p, e, "cfont", fonts_, "font");
      checkStyle(p, e, "list", lists_, "pick list");
      for (const char* c : {"ctc", "cfc", "bfc"}) checkStyle(p, e, c, colors_, "colour");
      if (e.has("jump")) {
        std::string jumps = e.attr("jump");
        size_t b = 0;
        // The bound includes the end of the string, so an empty item after a last comma is seen
        // and reported. "A.1,B.2" has size 7: the first round takes A.1 and moves b to 4, the
        // second takes B.2 and moves b to 8, which ends the loop.
        while (b <= jumps.size()) {
          size_t c = jumps.find(',', b);
          if (c == std::string::npos) c = jumps.size();
          std::string j = jumps.substr(b, c - b);
          // Splits at the first dot, so a cell name may contain dots itself: "A.1.2" is cell "1.2"
          // of page A.
          auto dot = j.find('.');
          SrcLoc l = e.attrLocs.count("jump") ? e.attrLocs.at("jump") : e.loc;
          if (dot == std::string::npos) error(p.path, l, "jump target '" + j + "' is not Page.Cell");
          else checkCell(p.path, j.substr(0, dot), j.substr(dot + 1), l);
          b = c + 1;
        }
      }
      if (e.has("rg")) {
        std::string rg = e.attr("rg");
        auto colon = rg.find(':');
        // The search for the dot starts at the colon, so a dot in the group part does not count:
        // "g:r.f" passes, "a.b:c" is reported. A colon at position 0 means an empty group name.
        auto dot = rg.find('.', colon == std::string::npos ? 0 : colon);
        if (colon == std::string::npos || dot == std::string::npos || colon == 0)
          error(p.path, e.attrLocs.count("rg") ? e.attrLocs.at("rg") : e.loc, "rg= must be group:record.field");
      }
      for (const ScriptPtr& sc : {e.script, e.frScript, e.comboScript})
        if (sc) checkScript(p.path, *sc);
    }
    for (auto& d : p.diags) {
      if (!ownRecord(p, d)) continue;  // checked with its diagnostics file
      if (d.script) checkScript(p.path, *d.script);
      // A target may name nothing, a page alone or a page with a cell. A page alone has to be
      // known; with a cell, checkCell() looks up both.
      for (auto& t : d.targets) {
        if (t.page.empty()) {
          continue;  // the empty target
        } else if (t.element.empty()) {
          if (!pageKnown(t.page)) error(p.path, t.loc, "unknown page '" + t.page + "'");
        } else {
          checkCell(p.path, t.page, t.element, t.loc);
        }
      }
    }
  }

  // Checks a script in two ways: walkBlock() looks at the functions it calls, and the collected
  // dependencies give the pages and cells it refers to. ids_ goes into that collection, so it has
  // to be filled before any script is checked.
  void checkScript(const std::string& path, const Script& sc) {
    walkBlock(path, sc.body);
    for (auto& d : collectDependencies(sc, ids_)) {
      // A dependency without a cell concerns the page as a whole, so just the page name is
      // checked.
      if (d.cell.empty()) {
        if (!pageKnown(d.page)) error(path, d.loc, "unknown page '" + d.page + "'");
      } else {
        checkCell(path, d.page, d.cell, d.loc);
      }
    }
  }

  // Follows every statement, including all branches and the else block, whatever their conditions
  // say. A call in a branch that is seldom taken is therefore checked too. An empty block ends the
  // recursion.
  void walkBlock(const std::string& p, const Block& b) {
    for (auto& st : b) {
      if (st->expr) walkExpr(p, *st->expr);
      for (auto& [c, body] : st->branches) {
        walkExpr(p, *c);
        walkBlock(p, body);
      }
      walkBlock(p, st->elseBlock);
    }
  }

  void walkExpr(const std::string& path, const Expr& e) {
    // Arguments come first and for every kind of expression, so calls nested in an operator or in
    // an unknown function are still checked.
    for (auto& a : e.args) walkExpr(path, *a);
    if (e.kind != ExprKind::Call) return;
    std::string base;
    std::vector<ArgTag> tags;
    // An explicit selector names one function and is looked up as written. Otherwise the function
    // is found from its base name and the static types of the arguments.
    if (e.explicitSelector) {
      const ScriptFunctionInfo* f = table_.find(e.selector);
      if (!f) {
        error(path, e.loc, "unknown script function '" + e.selector + "'");
        return;
      }
      if (!f->variadic && f->tags.size() != e.args.size())
        error(path, e.loc, e.selector + " takes " + std::to_string(f->tags.size()) + " arguments, given " +
                                 std::to_string(e.args.size()));
      // Fills base from the selector, so the page id test at the end works for both ways of
      // writing a call.
      ScriptFunctionTable::parseSelector(e.selector, base, tags);
    } else {
      base = e.text;
      bool allKnown = true;
      for (auto& a : e.args) {
        // A single argument tagged Other is enough to rule out the exact lookup, because the full
        // selector cannot be composed.
        tags.push_back(staticTag(a->type));
        allKnown = allKnown && tags.back() != ArgTag::Other;
      }
      if (allKnown) {
        if (!resolveFunction(table_, base, tags))
          error(path, e.loc, "unknown script function '" + composeSelector(base, tags) + "'");
      } else {
        // With an argument type open, the number of arguments decides: the call passes when some
        // variant of the name takes that many, or is variadic. For two arguments, variants with
        // one and three tags are not enough. A wrong type is not noticed here.
        bool any = false;
        for (auto* info : table_.variants(base))
          any = any || info->tags.size() == e.args.size() || (info->variadic && !e.args.empty());
        if (!any && !(e.args.empty() && table_.find(base)))
          error(path, e.loc, "unknown script function '" + base + "' with " + std::to_string(e.args.size()) +
                                   " arguments");
      }
    }
    // The id can be looked up only when it is written as a number; a computed one is left alone.
    if (base == "IncludePage" && e.args.size() == 2 && e.args[1]->kind == ExprKind::Number) {
      const Decimal& id = e.args[1]->number;
      // The range is tested first, so toInt64() is reached only for a value below 1000000000 in
      // size. A larger id is reported like one that the map lacks.
      if (!(id.abs() < Decimal(1000000000)) || !ids_.pageFor(id.toInt64()))
        error(path, e.args[1]->loc, "page id " + id.toString() + " is not in the page-number map");
    }
  }

  fs::path dir_;
  const ScriptFunctionTable& table_;
  // Path relative to the folder, with '/' as separator, to the file's text. The map is ordered by
  // path, which gives the loops over it, and so their messages, a fixed order.
  std::map<std::string, std::string> files_;
  // known_ holds the pages that have a file, even one that does not parse. pendingPages_ also
  // takes in the pages of the page-number map, so the two sets may overlap.
  std::set<std::string> pendingPages_, formats_, fonts_, lists_, colors_, known_;
  FormLibraryPtr lib_;
  std::vector<PageDefPtr> pages_;
  // Parsed diagnostics files, kept apart from pages_ because lists and ids are compared between
  // the two.
  std::vector<PageDefPtr> diagFiles_;
  PageIdMap ids_;
  // Counts the faults from error() and the parse errors that are printed directly.
  int errors_ = 0;
};

}  // namespace

// Sets up the function table, then does one of three jobs: the map reports, the reference tables
// or the check. --maps is looked at first and wins when both options are given. The exit status is
// 0 for no faults, 1 for faults and 2 when the job could not be started.
int main(int argc, char** argv) {
  std::string dir = LD_FORMS_DIR;
  bool maps = false;
  std::vector<std::string> pages;
  CLI::App app("formcheck: checks every form-definition file of a tax year's folder; exit status 0 when\n"
               "all are sound, 1 when a file has faults (each named by file and line), 2 when the folder\n"
               "cannot be read",
               "formcheck");
  app.add_option("DIR", dir, "the tax year's folder (default " LD_FORMS_DIR ")")->type_name("");
  // The option object is kept because pages cannot tell whether --references was given: it is
  // empty both without the option and when no page is named.
  auto* refs = app.add_option("--references", pages, "prints the derived reference table of each PAGE (every page when none)")
                   ->expected(0, CLI::detail::expected_max_vector_size)
                   ->type_name("PAGE");
  app.add_flag("--maps", maps, "prints, for each map, one line a top group and a total line");
  // CallForHelp is itself a kind of ParseError, so its handler must stand first, or a request for
  // help would end as an error with status 2.
  try {
    app.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    std::cout << app.help();
    return 0;
  } catch (const CLI::ParseError& e) {
    std::cerr << "formcheck: " << e.what() << " (see formcheck --help)" << std::endl;
    return 2;
  }
  // --references given alone leaves one empty value.
  pages.erase(std::remove(pages.begin(), pages.end(), std::string()), pages.end());

  ScriptFunctionTable& table = ScriptFunctionTable::shared();
#ifdef LD_HAVE_STANDARD_FUNCTIONS
  registerStandardScriptFunctions(table);
#else
  std::cerr << "formcheck: standard script functions not linked; checking against " << LD_SELECTOR_LIST << std::endl;
#endif
  // Read even when the standard functions are linked, so that a selector found only in the list is
  // known to the check as well.
  if (loadSelectorList(LD_SELECTOR_LIST, table) < 0) {
    std::cerr << "formcheck: cannot read " << LD_SELECTOR_LIST << std::endl;
    return 2;
  }

  if (maps) {
#ifdef LD_FORMCHECK_MAPS
    int problems = 0;
    // Each report runs even if an earlier one had problems, and the numbers are summed for the
    // exit status. The folder goes straight to the reports; no Checker is built for this.
    for (const auto& report : formcheck::mapReports()) problems += report.print(dir, std::cout, std::cerr);
    return problems ? 1 : 0;
#else
    std::cerr << "formcheck: --maps needs the e-filing library, which this build lacks" << std::endl;
    return 2;
#endif
  }

  Checker checker(dir, table);
  if (!checker.load()) return 2;
  // True as soon as the option was given, even without a page name, which then means all pages.
  if (*refs) return checker.printReferences(pages);
  int errors = checker.check();
  // The count goes to standard output after the messages. It is turned into status 1 because an
  // exit status cannot carry large numbers: on many systems 256 would arrive as 0.
  if (errors) {
    std::cout << errors << " error" << (errors == 1 ? "" : "s") << "\n";
    return 1;
  }
  return 0;
}
