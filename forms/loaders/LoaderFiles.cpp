/*
 * Serves the embedded data files by path. The compiled-in table is indexed once, on first use,
 * into a sorted map that both public functions read. The map holds views onto the table's own
 * bytes, so no file content is copied.
 */
#include "forms/loaders/LoaderFiles.h"

#include <cstddef>
#include <map>

namespace ld {

namespace loaderdata {
struct File {
  const char* path;
  const unsigned char* data;
  std::size_t size;
};
extern const File kFiles[];
extern const std::size_t kFileCount;
}  // namespace loaderdata

namespace {

const std::map<std::string, std::string_view, std::less<>>& fileIndex() {
  static const auto index = [] {
    std::map<std::string, std::string_view, std::less<>> m;
    for (std::size_t i = 0; i < loaderdata::kFileCount; ++i) {
      const auto& f = loaderdata::kFiles[i];
      // If a path occurs twice in the table, emplace keeps the first entry.
      m.emplace(f.path, std::string_view(reinterpret_cast<const char*>(f.data), f.size));
    }
    return m;
  }();
  return index;
}

}  // namespace

std::string_view formbankLoaderFile(const std::string& name) {
  const auto& index = fileIndex();
  auto it = index.find(name);
  // A bare name gets a second try under the folder: "Refund_Code.en.xml" is looked up as
  // "loaders/Refund_Code.en.xml".
  if (it == index.end() && name.rfind("loaders/", 0) != 0) it = index.find("loaders/" + name);
  return it == index.end() ? std::string_view() : it->second;
}

std::vector<std::string> formbankLoaderFileNames() {
  std::vector<std::string> names;
  for (const auto& [path, _] : fileIndex()) names.push_back(path);
  return names;
}

}  // namespace ld
