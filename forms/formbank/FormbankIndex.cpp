/*
 * Finds compiled-in form files by full path, by path prefix, or by folder and bare name. The
 * data-file functions build on the path functions, so both see the same generated list in the same
 * order.
 */
#include "forms/formbank/FormbankIndex.h"

namespace ld {

std::string_view embeddedFormFile(const std::string& path) {
  for (const auto& f : embeddedFormFiles())
    if (path == f.path) return std::string_view(reinterpret_cast<const char*>(f.data), f.size);
  return std::string_view();
}

std::vector<std::string> embeddedFormFilesIn(const std::string& folder) {
  std::vector<std::string> paths;
  for (const auto& f : embeddedFormFiles()) {
    std::string p = f.path;
    // A plain prefix test, so callers should pass the trailing slash: "packages" would also match
    // "packages2/a.txt".
    if (p.compare(0, folder.size(), folder) == 0) paths.push_back(p);
  }
  return paths;  // the generated list is sorted by path
}

namespace {
bool hasExtension(const std::string& name, const std::vector<std::string>& extensions) {
  // The name must be longer than the extension, so a file called just ".txt" does not match
  // ".txt".
  for (const auto& e : extensions)
    if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0) return true;
  return false;
}
}  // namespace

std::string_view embeddedDataFile(const std::string& folder, const std::string& name,
                                  const std::vector<std::string>& extensions) {
  // Refusing a slash limits the look-up to the folder itself, so "sub/a.txt" gives a null view.
  if (name.find('/') != std::string::npos || !hasExtension(name, extensions)) return std::string_view();
  return embeddedFormFile(folder + "/" + name);
}

std::vector<std::string> embeddedDataFileNames(const std::string& folder,
                                               const std::vector<std::string>& extensions) {
  std::vector<std::string> names;
  const std::string prefix = folder + "/";
  for (const auto& path : embeddedFormFilesIn(prefix)) {
    // "packages/a.txt" becomes "a.txt"; a slash still left marks a file in a subfolder.
    std::string name = path.substr(prefix.size());
    if (name.find('/') == std::string::npos && hasExtension(name, extensions)) names.push_back(name);
  }
  return names;
}

}  // namespace ld
