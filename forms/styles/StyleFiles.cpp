/*
 * Supplies the style code with its texts, file names and formatter record by passing each request
 * to the embedded data index.
 */
#include "forms/formbank/FormbankIndex.h"
#include "forms/styles/FormbankStyles.h"

namespace ld {

std::string_view formbankStyleFile(const std::string& name) { return embeddedDataFile("styles", name, {".txt"}); }

std::string_view formbankFormatterRecord() { return embeddedFormatterTable(); }

std::vector<std::string> formbankStyleFileNames() { return embeddedDataFileNames("styles", {".txt"}); }

}  // namespace ld
