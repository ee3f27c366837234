#pragma once
// The form-definition files compiled into formbank (generated list).
#include <string>
#include <string_view>
#include <vector>

namespace ld {

struct EmbeddedFormFile {
  const char* path;            // relative to the year folder ("pages/S8.form")
  const unsigned char* data;
  unsigned long size;
};

const std::vector<EmbeddedFormFile>& embeddedFormFiles();
// The reference tables derived from those files when the project was built (table data).
std::string_view embeddedReferenceTables();
// Those files parsed when the project was built (parsed pages).
std::string_view embeddedParsedPages();
// The package data files read when the project was built (package data).
std::string_view embeddedPackageData();
// The formatter file of the styles read when the project was built (formatter record).
std::string_view embeddedFormatterTable();

// The text of one embedded file by its path in the year folder ("packages/print-sequence.txt");
// a view with a null data pointer when there is no such file.
std::string_view embeddedFormFile(const std::string& path);
// The paths of the embedded files below a folder ("packages/"), in path order.
std::vector<std::string> embeddedFormFilesIn(const std::string& folder);

// Data files of one folder ("packages", "styles") by bare file name, limited to the given
// extensions (".txt"): the text, or a null view for another name.
std::string_view embeddedDataFile(const std::string& folder, const std::string& name,
                                  const std::vector<std::string>& extensions);
// The bare names of those data files (not of subfolders), in name order.
std::vector<std::string> embeddedDataFileNames(const std::string& folder,
                                               const std::vector<std::string>& extensions);

}  // namespace ld
