#pragma once
// Internal: UTF-8 decoding and encoding for the helper library.
#include <string>
#include <string_view>
#include <vector>

namespace ld::utf8 {

// One decoded character: its code point (or -1 for a byte that starts no valid sequence),
// its byte offset and length in the text.
struct Char {
  int cp;
  size_t offset;
  size_t length;
};

std::vector<Char> decode(std::string_view text);
void append(std::string& out, char32_t cp);
std::string encode(char32_t cp);

}  // namespace ld::utf8
