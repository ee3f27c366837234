# Writes OUT: a C++ source holding every file of FILES ("|"-separated paths) as a byte
# array, with formbankPackageFile() and formbankPackageFileNames() over them.
string(REPLACE "|" ";" files "${FILES}")
list(SORT files)
set(arrays "")
set(table "")
set(index 0)
foreach(path IN LISTS files)
  get_filename_component(name "${path}" NAME)
  file(READ "${path}" hex HEX)
  string(LENGTH "${hex}" hexLength)
  math(EXPR size "${hexLength} / 2")
  string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
  string(APPEND arrays "const unsigned char file${index}[] = {\n${bytes}0x00};\n")
  string(APPEND table "    {\"${name}\", file${index}, ${size}},\n")
  math(EXPR index "${index} + 1")
endforeach()
set(content "// Generated from forms/2013/packages by EmbedFiles.cmake; do not edit.
#include \"forms/packages/PackageFiles.h\"

#include <cstddef>

namespace ld {
namespace {
${arrays}
struct EmbeddedFile {
  const char* name;
  const unsigned char* data;
  std::size_t size;
};
const EmbeddedFile files[] = {
${table}};
}  // namespace

std::string_view formbankPackageFile(const std::string& name) {
  for (const auto& f : files)
    if (name == f.name) return std::string_view(reinterpret_cast<const char*>(f.data), f.size);
  return std::string_view();
}

std::vector<std::string> formbankPackageFileNames() {
  std::vector<std::string> names;
  for (const auto& f : files) names.emplace_back(f.name);
  return names;
}

}  // namespace ld
")
file(WRITE "${OUT}" "${content}")
