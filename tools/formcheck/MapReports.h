#pragma once
// The maps that `formcheck --maps` reports, and the map files that `formcheck` checks.
#include <filesystem>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace ld::formcheck {

// One map's report: tab-separated lines on out, problems on err; answers the number of
// problems (0 when the report is complete).
struct MapReport {
  std::string what;  // for the usage text
  std::function<int(const std::filesystem::path& yearDir, std::ostream& out, std::ostream& err)> print;
};

// The reports in the order they are printed. The map files of cif/ come first; a map that is
// held another way adds its report to the list in MapReports.cpp.
const std::vector<MapReport>& mapReports();

// The map files of a year folder: path in the folder ("cif/T2CIF.map") and text.
std::vector<std::pair<std::string, std::string>> mapFilesOf(const std::filesystem::path& yearDir);

}  // namespace ld::formcheck
