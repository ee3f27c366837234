#pragma once
// Small text helpers of the return documents: lowercasing, character counts and splitting.
#include <string>
#include <string_view>
#include <vector>

namespace ld::doctext {

// Lowercases ASCII letters and the upper-case letters of the Latin-1 range (UTF-8).
std::string lower(std::string_view s);
// Number of UTF-8 characters in the first `bytes` bytes of s.
size_t charCount(std::string_view s, size_t bytes = std::string_view::npos);
// Splits at every occurrence of sep; empty pieces are kept ("a,,b" gives 3 pieces).
std::vector<std::string> split(std::string_view s, char sep);
// Removes every occurrence of c.
std::string without(std::string_view s, char c);
// The last path component and the folder before it ("/a/b.t213" -> "/a", "b.t213").
void splitPath(const std::string& path, std::string& folder, std::string& name);
// folder joined with name by one "/".
std::string joinPath(const std::string& folder, const std::string& name);
// Whether two paths name the same file (links and "." and ".." resolved as far as they exist).
bool samePath(const std::string& a, const std::string& b);

}  // namespace ld::doctext
