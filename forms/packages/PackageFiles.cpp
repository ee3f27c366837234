/*
 * Ties the embedded-file look-ups to the "packages" folder and one list of extensions, so reading
 * by name and listing names cover the same files.
 */
#include "forms/packages/PackageFiles.h"

#include "forms/formbank/FormbankIndex.h"

namespace ld {

namespace {
const std::vector<std::string> kExtensions = {".txt", ".map"};
}

std::string_view formbankPackageFile(const std::string& name) {
  return embeddedDataFile("packages", name, kExtensions);
}

std::vector<std::string> formbankPackageFileNames() { return embeddedDataFileNames("packages", kExtensions); }

std::string_view formbankPackageData() { return embeddedPackageData(); }

}  // namespace ld
