/*
 * Helpers that work on raw UTF-8 bytes and on "/" separated paths, free of locale and shared
 * state. Only the same-file comparison touches the file system.
 */
#include "engine/documents/TextKit.h"

#include <filesystem>

namespace ld::doctext {

std::string lower(std::string_view s) {
  std::string out(s);
  for (size_t i = 0; i < out.size(); ++i) {
    unsigned char c = static_cast<unsigned char>(out[i]);
    if (c >= 'A' && c <= 'Z') {
      out[i] = static_cast<char>(c + 32);
    } else if (c == 0xC3 && i + 1 < out.size()) {
      // Upper-case É is C3 89 and lower-case é is C3 A9, so adding 0x20 to the second byte lowers
      // it.
      unsigned char d = static_cast<unsigned char>(out[i + 1]);
      // U+00C0..U+00DE without U+00D7 (multiplication sign)
      if (d >= 0x80 && d <= 0x9E && d != 0x97) out[i + 1] = static_cast<char>(d + 0x20);
      // Steps over the second byte, so it is not examined as a character of its own.
      ++i;
    }
  }
  return out;
}

size_t charCount(std::string_view s, size_t bytes) {
  if (bytes > s.size()) bytes = s.size();
  size_t n = 0;
  // Continuation bytes have the form 10xxxxxx and are not counted: "é" is two bytes but one
  // character.
  for (size_t i = 0; i < bytes; ++i)
    if ((static_cast<unsigned char>(s[i]) & 0xC0) != 0x80) ++n;
  return n;
}

std::vector<std::string> split(std::string_view s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t pos = s.find(sep, start);
    if (pos == std::string_view::npos) {
      out.emplace_back(s.substr(start));
      return out;
    }
    out.emplace_back(s.substr(start, pos - start));
    start = pos + 1;
  }
}

std::string without(std::string_view s, char c) {
  std::string out;
  out.reserve(s.size());
  for (char ch : s)
    if (ch != c) out.push_back(ch);
  return out;
}

void splitPath(const std::string& path, std::string& folder, std::string& name) {
  auto pos = path.find_last_of('/');
  if (pos == std::string::npos) {
    folder.clear();
    name = path;
  } else {
    // A file directly under the root keeps "/" as its folder: "/b" gives "/" and "b".
    folder = pos == 0 ? std::string("/") : path.substr(0, pos);
    name = path.substr(pos + 1);
  }
}

bool samePath(const std::string& a, const std::string& b) {
  if (a == b) return true;
  std::error_code ea, eb;
  const auto ca = std::filesystem::weakly_canonical(std::filesystem::absolute(a, ea), ea);
  const auto cb = std::filesystem::weakly_canonical(std::filesystem::absolute(b, eb), eb);
  // An error left on either side gives false.
  return !ea && !eb && ca == cb;
}

std::string joinPath(const std::string& folder, const std::string& name) {
  if (folder.empty()) return name;
  if (folder.back() == '/') return folder + name;
  return folder + "/" + name;
}

}  // namespace ld::doctext
