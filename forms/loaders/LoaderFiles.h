#pragma once
// The loader data files of forms/2013/loaders, compiled in.
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The bytes of a loader data file by its path relative to the year folder
// ("loaders/Refund_Code.en.xml"; the bare file name is accepted too). A pick-list file
// answers its one-line text. Empty for a file that is not there. The view stays valid for
// the life of the process.
std::string_view formbankLoaderFile(const std::string& name);

// Every embedded path, sorted.
std::vector<std::string> formbankLoaderFileNames();

}  // namespace ld
