// formtables YEAR-FOLDER OUT [PAGES-OUT [PACKAGES-OUT [FORMATS-OUT]]]: derives the reference
// tables of a tax year's form files, with the readers of the Alberta summary map as the program
// adds them, and the index of its diagnostics lists and conditions, and writes them as the
// compact data the program loads at start; with PAGES-OUT, also every page file and diagnostics
// file parsed, as parsed pages; with PACKAGES-OUT, also the package data files read, as package
// data; with FORMATS-OUT, also the formatter file of the styles read, as its compact record.
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/TableData.h"
#include "forms/packages/PackageData.h"
#include "forms/styles/StyleTables.h"
#ifdef LD_FORMTABLES_MAPS
#include "efiling/mapparser/MapParser.h"
#endif

namespace fs = std::filesystem;
using namespace ld;
using namespace ld::formula;

namespace {

bool hidden(const fs::path& rel) {
  for (auto& part : rel)
    if (!part.empty() && part.string()[0] == '.') return true;
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3 || argc > 6) {
    std::cerr << "usage: formtables YEAR-FOLDER OUT [PAGES-OUT [PACKAGES-OUT [FORMATS-OUT]]]\n";
    return 2;
  }
  fs::path dir = argv[1];
  std::map<std::string, std::string> files;  // the texts must outlive the libraries
  try {
    for (auto& entry : fs::recursive_directory_iterator(dir)) {
      if (!entry.is_regular_file()) continue;
      fs::path rel = fs::relative(entry.path(), dir);
      if (hidden(rel)) continue;
      std::ifstream in(entry.path(), std::ios::binary);
      std::ostringstream text;
      text << in.rdbuf();
      files[rel.generic_string()] = text.str();
    }
  } catch (const fs::filesystem_error& e) {
    std::cerr << "formtables: " << e.what() << "\n";
    return 1;
  }
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  auto lib = std::make_shared<FormLibrary>(sources);
  ExternalReaders readers;
#ifdef LD_FORMTABLES_MAPS
  // The map file of the Alberta summary class, read as the year's map library reads it (a map
  // that does not parse adds no readers, as in the program).
  std::string cls = kAlbertaMapClass;
  std::string mapPath = "cif/" + cls.substr(0, cls.size() - std::string(kYearSuffix).size()) + ".map";
  if (auto it = files.find(mapPath); it != files.end()) {
    auto reader = [&files](const std::string& path) -> std::optional<std::string_view> {
      auto f = files.find(path);
      if (f == files.end()) return std::nullopt;
      return std::string_view(f->second);
    };
    try {
      readers = mapScriptReaders(*parseMapFile(mapPath, it->second, reader), kAlbertaMapReaders);
    } catch (const std::exception& e) {
      std::cerr << "formtables: warning: " << e.what() << "\n";
    }
  }
#endif
  std::string data, pages, packages, formats;
  try {
    ExternalReaders added = readers;
    lib->addExternalReaders(std::move(added));
    data = writeTableData(lib->references(), readers, &lib->diagnosticsIndex());
    if (argc >= 4) pages = lib->writeParsedPages();
  } catch (const FormError& e) {
    std::cerr << "formtables: " << e.what() << "\n";
    return 1;
  }
  if (argc >= 5) {
    // The files the program reads as its package data: bare names in packages/.
    auto packageFile = [&files](const std::string& name) -> std::string_view {
      if (!isPackageDataFileName(name)) return {};
      auto f = files.find("packages/" + name);
      return f == files.end() ? std::string_view() : std::string_view(f->second);
    };
    try {
      packages = writePackageData(parsePackageData(packageFile));
    } catch (const PackageDataError& e) {
      std::cerr << "formtables: " << e.what() << "\n";
      return 1;
    }
  }
  if (argc == 6) {
    const std::string name = "styles/formats.txt";
    auto f = files.find(name);
    if (f == files.end()) {
      std::cerr << "formtables: no " << name << "\n";
      return 1;
    }
    try {
      formats = writeFormatterTable(parseFormatterTable("forms/2013/" + name, f->second));
    } catch (const StyleFileError& e) {
      std::cerr << "formtables: " << e.what() << "\n";
      return 1;
    }
  }
  auto write = [](const fs::path& out, const std::string& bytes) {
    fs::path tmp = out;
    tmp += ".tmp";
    {
      std::ofstream o(tmp, std::ios::binary);
      o << bytes;
      if (!o) {
        std::cerr << "formtables: cannot write " << tmp << "\n";
        return false;
      }
    }
    fs::rename(tmp, out);
    return true;
  };
  if (!write(argv[2], data)) return 1;
  if (argc >= 4 && !write(argv[3], pages)) return 1;
  if (argc >= 5 && !write(argv[4], packages)) return 1;
  if (argc == 6 && !write(argv[5], formats)) return 1;
  return 0;
}
