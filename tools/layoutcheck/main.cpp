// layoutcheck: lays every page of the year (or the pages named) out offscreen, in English and
// in French, with the fonts the program draws in, and lists the texts that do not fit:
//   PAGE<TAB>LANGUAGE<TAB>ELEMENT<TAB>PROBLEM
// then a total line. Exits 1 when a page has a problem, 2 on a usage error.
#include <clocale>
#include <fstream>
#include <iostream>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <QApplication>

#include "engine/elements/FormDocElement.h"
#include "engine/elements/GenHelper.h"
#include "engine/views/LayoutCheck.h"
#include "engine/views/PageView.h"
#include "forms/formbank/FormbankIndex.h"
#include "options/OptionsMgr.h"
#include "tools/returntool/ReturnSession.h"

using namespace ld;
using namespace ld::returntool;

namespace {

// Page names are the embedded paths without the 6 characters of "pages/" and the 5 of ".form":
// "pages/AB.form" has 13 characters, and 13 - 6 - 5 leaves "AB". The size test asks for more than
// 11 characters, so a bare "pages/.form" gives no empty name.
std::vector<std::string> yearPages() {
  std::vector<std::string> pages;
  const std::string suffix = ".form";
  for (const std::string& path : embeddedFormFilesIn("pages/"))
    if (path.size() > 6 + suffix.size() && path.compare(path.size() - suffix.size(), suffix.size(), suffix) == 0)
      pages.push_back(path.substr(6, path.size() - 6 - suffix.size()));
  return pages;
}

// A null reason prints the usage text alone. The result is the exit status for a usage error;
// --help drops it and returns 0.
int usage(const char* why) {
  if (why) std::cerr << "layoutcheck: " << why << "\n";
  std::cerr << "usage: layoutcheck [--language English|French] [--skip FILE] [PAGE...]\n"
               "Lays the pages out offscreen (every page of the year when none is named) and lists the\n"
               "texts over another text, over a cell or past the page's edge.\n"
               "--skip FILE leaves out the pages the file names, one a line ('#' starts a comment).\n";
  return 2;
}

// Returns of each province, made when a page's form is offered in none made so far.
class Returns {
public:
  // The page's first copy in a return that offers its form; null when none does.
  PageDocument* page(const std::string& name, FormDocElement** formOut, DocumentImpl** docOut) {
    // Tries the provinces in the order of kProvinces and stops at the first that yields the page.
    // The page, form and document handed out belong to a session in sessions_, so they last no
    // longer than this object.
    for (int province : kProvinces) {
      ReturnSession* s = session(province);
      if (!s) continue;
      DocumentImpl& doc = s->document();
      auto formName = doc.findFormName(name);
      if (!formName || formName->empty()) continue;  // not in this province's catalogue
      // The form stays loaded in the shared session, so another page of it finds it there. Loading
      // can fail, hence the second test before the next province is tried.
      if (!doc.isFormLoaded(*formName)) doc.includeForm(*formName);
      if (!doc.isFormLoaded(*formName)) continue;
      FormDocElement* form = doc.findForm(*formName);
      PageDocument* page = form ? form->findElementInstance(name, 0) : nullptr;
      if (!page) continue;
      *formOut = form;
      *docOut = &doc;
      return page;
    }
    return nullptr;
  }

private:
  ReturnSession* session(int province) {
    if (auto it = sessions_.find(province); it != sessions_.end()) return it->second.get();
    // The empty entry is made before the attempt, so a province whose return cannot be created is
    // remembered as null and not tried again for every page.
    auto& s = sessions_[province];
    try {
      auto made = std::make_unique<ReturnSession>();
      Identification id;
      id.province = province;
      made->createNew(id);
      // Stored after createNew has succeeded; when it throws, the half-made session is dropped and
      // the entry stays null.
      s = std::move(made);
    } catch (const ToolError&) {
      // no package for this code
    }
    return s.get();
  }
  // Ontario first, then the other provinces and territories of the options library.
  static constexpr int kProvinces[] = {5, 1, 2, 3, 4, 6, 7, 8, 9, 10, 11, 13, 15, 19};
  std::map<int, std::unique_ptr<ReturnSession>> sessions_;
};

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> languages = {"English", "French"};
  std::vector<std::string> pages;
  std::set<std::string> skipped;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    if (a == "--help" || a == "-h") return usage(nullptr), 0;
    if (a == "--language") {
      if (++i >= argc) return usage("--language needs English or French");
      const std::string l = argv[i];
      if (l != "English" && l != "French") return usage("--language needs English or French");
      languages = {l};
    } else if (a == "--skip") {
      if (++i >= argc) return usage("--skip needs a file");
      std::ifstream in(argv[i]);
      if (!in) return usage((std::string("cannot read ") + argv[i]).c_str());
      for (std::string line; std::getline(in, line);) {
        // Without a '#', find gives npos and substr keeps the whole line. "  AB # why" becomes "
        // AB ", then b = 2 and e = 3 cut out "AB". A line that is blank after this adds nothing.
        line = line.substr(0, line.find('#'));
        const auto b = line.find_first_not_of(" \t"), e = line.find_last_not_of(" \t\r");
        if (b != std::string::npos) skipped.insert(line.substr(b, e - b + 1));
      }
    } else if (!a.empty() && a[0] == '-') {
      return usage(("unknown option " + a).c_str());
    } else {
      pages.push_back(a);
    }
  }
  // Qt chooses its platform while QApplication is constructed, so this must come first. A platform
  // already set in the environment is kept.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // On Unix QApplication takes the locale from the environment, so the decimal point is put back
  // after it is made.
  std::setlocale(LC_NUMERIC, "C");
  try {
    ToolEnvironment env;
    const std::vector<std::string> all = yearPages();
    if (pages.empty()) pages = all;
    const std::set<std::string> known(all.begin(), all.end());
    Returns returns;
    int problems = 0, checked = 0;
    for (const std::string& name : pages) {
      // Names are checked against the whole year, so a mistyped page ends the run with 2 instead
      // of passing as laid out.
      if (!known.count(name)) {
        std::cerr << "layoutcheck: no page " << name << " in this year\n";
        return 2;
      }
      if (skipped.count(name)) continue;
      FormDocElement* form = nullptr;
      DocumentImpl* doc = nullptr;
      PageDocument* page = returns.page(name, &form, &doc);
      auto spec = page ? GenHelper::shared().buildPageView(*doc, name, 0, form) : nullptr;
      if (!spec) {
        // A page that cannot be built counts as a problem, so the run exits 1; the dashes keep the
        // four columns of the report.
        std::cout << name << "\t-\t-\tnot laid out: no return of any province builds the page\n";
        ++problems;
        continue;
      }
      PageView view(page, spec);
      ++checked;
      for (const std::string& language : languages) {
        // One view serves both languages, so the order matters: switch the language, let the view
        // adjust to it, then check.
        OptionsMgr::setLanguage(language);
        view.adjustProperties();
        for (const LayoutProblem& p : checkPageLayout(view)) {
          std::cout << name << "\t" << language << "\t" << p.element << "\t" << p.problem << "\n";
          ++problems;
        }
      }
    }
    std::cout << checked << " pages laid out, " << problems << " problems\n";
    return problems ? 1 : 0;
  } catch (const std::exception& e) {
    std::cerr << "layoutcheck: " << e.what() << "\n";
    return 2;
  }
}
