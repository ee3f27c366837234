// layercheck: fails on an #include that climbs a layer. Each top folder of the source tree
// belongs to one layer; a file may include files of its own layer and of the layers below.
// A folder's tests belong to their folder's layer.
//
//   layercheck ROOT            check every C++ file under ROOT; faults as file:line: message
//   layercheck ROOT --layers   print FOLDER<TAB>LAYER, lowest layer first
//
// Exit status: 0 clean, 1 an include climbs or a top folder with C++ files has no layer,
// 2 bad arguments.
#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct Layer {
  const char* folder;
  int level;
};

// Lowest first: kits → options → savefile → engine → forms → efiling → app; tools, bench and
// the end-to-end tests on top.
constexpr Layer kLayers[] = {
    {"kits", 0},   {"options", 1}, {"savefile", 2}, {"engine", 3}, {"forms", 4},
    {"efiling", 5}, {"app", 6},    {"tools", 7},    {"bench", 7},  {"tests", 7},
};

std::optional<int> levelOf(const std::string& topFolder) {
  for (const Layer& l : kLayers)
    if (topFolder == l.folder) return l.level;
  return std::nullopt;
}

std::string foldersAt(int level) {
  std::string s;
  for (const Layer& l : kLayers)
    if (l.level == level) s += (s.empty() ? "" : ", ") + std::string(l.folder);
  return s;
}

bool isSource(const fs::path& p) {
  static const std::vector<std::string> exts = {".cpp", ".h", ".hpp", ".cc", ".cxx", ".inc", ".ipp"};
  return std::find(exts.begin(), exts.end(), p.extension().string()) != exts.end();
}

// A build folder (it holds a CMake cache) or a hidden one is not source.
bool skipped(const fs::path& dir) {
  const std::string name = dir.filename().string();
  return (!name.empty() && name[0] == '.') || fs::exists(dir / "CMakeCache.txt");
}

std::string topFolderOf(const fs::path& relative) {
  return relative.empty() ? std::string() : relative.begin()->string();
}

class Checker {
public:
  explicit Checker(fs::path root) : root_(fs::weakly_canonical(root)) {}

  int run() {
    std::vector<fs::path> tops;
    for (const auto& entry : fs::directory_iterator(root_))
      if (entry.is_directory() && !skipped(entry.path())) tops.push_back(entry.path());
    std::sort(tops.begin(), tops.end());
    for (const fs::path& dir : tops) {
      const std::string top = dir.filename().string();
      const std::vector<fs::path> files = sourcesUnder(dir);
      const auto level = levelOf(top);
      if (!level) {
        if (!files.empty()) report(top + ": a folder of C++ files with no layer");
        continue;
      }
      for (const fs::path& file : files) checkFile(file, *level);
    }
    if (faults_ > 0) std::cout << faults_ << (faults_ == 1 ? " fault" : " faults") << "\n";
    return faults_ > 0 ? 1 : 0;
  }

private:
  // The C++ files under a folder, in name order.
  static std::vector<fs::path> sourcesUnder(const fs::path& dir) {
    std::vector<fs::path> files;
    for (auto it = fs::recursive_directory_iterator(dir); it != fs::recursive_directory_iterator(); ++it) {
      if (it->is_directory() && skipped(it->path())) {
        it.disable_recursion_pending();
        continue;
      }
      if (it->is_regular_file() && isSource(it->path())) files.push_back(it->path());
    }
    std::sort(files.begin(), files.end());
    return files;
  }

  // The file an include names: next to the includer, else from the root, else from kits/
  // (the build's include folders). None for a header outside the tree.
  std::optional<fs::path> resolve(const fs::path& includer, const std::string& name) const {
    for (const fs::path& base : {includer.parent_path(), root_, root_ / "kits"}) {
      const fs::path p = base / name;
      std::error_code ec;
      if (fs::is_regular_file(p, ec)) return fs::weakly_canonical(p);
    }
    return std::nullopt;
  }

  void checkFile(const fs::path& file, int level) {
    static const std::regex include(R"(^\s*#\s*include\s*"([^"]+)\")");
    std::ifstream in(file);
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
      ++number;
      std::smatch m;
      if (line.find("include") == std::string::npos || !std::regex_search(line, m, include)) continue;
      const auto target = resolve(file, m[1].str());
      if (!target) continue;
      const fs::path rel = target->lexically_relative(root_);
      const std::string top = topFolderOf(rel);
      if (top.empty() || top == "..") continue;
      const auto targetLevel = levelOf(top);
      if (!targetLevel || *targetLevel <= level) continue;  // a folder with no layer is named once
      report(file.lexically_relative(root_).string() + ":" + std::to_string(number) + ": includes \"" + m[1].str() +
             "\" of " + foldersAt(*targetLevel) + ", above " + foldersAt(level));
    }
  }

  void report(const std::string& message) {
    std::cout << message << "\n";
    ++faults_;
  }

  fs::path root_;
  int faults_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argc > 3 || (argc == 3 && std::string(argv[2]) != "--layers")) {
    std::cerr << "usage: layercheck ROOT [--layers]\n";
    return 2;
  }
  if (argc == 3) {
    for (const Layer& l : kLayers) std::cout << l.folder << "\t" << l.level << "\n";
    return 0;
  }
  const fs::path root = argv[1];
  std::error_code ec;
  if (!fs::is_directory(root, ec)) {
    std::cerr << "layercheck: " << root.string() << " is not a folder\n";
    return 2;
  }
  return Checker(root).run();
}
