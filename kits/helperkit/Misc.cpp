/*
 * Text helpers that work on decoded UTF-8: utf8::decode supplies each character's value, byte
 * offset and length, the methods choose by character, and the original bytes are then cut at those
 * offsets. Multi-byte characters therefore stay whole, and each byte that is not valid UTF-8
 * counts as one character and is passed through unchanged.
 */
#include "helperkit/Misc.h"

#include "helperkit/Utf8.h"

namespace ld {

namespace {

std::string repeat(char32_t c, int n) {
  std::string one = utf8::encode(c);
  std::string out;
  for (int i = 0; i < n; ++i) out += one;
  return out;
}

}  // namespace

int Misc::characterCount(std::string_view text) { return static_cast<int>(utf8::decode(text).size()); }

// Answers the tail from the first character that differs from c; a text made only of c falls
// through to the empty text.
std::string Misc::trimStart(std::string_view text, char32_t c) {
  for (const auto& ch : utf8::decode(text))
    if (ch.cp != static_cast<int>(c)) return std::string(text.substr(ch.offset));
  return {};
}

std::string Misc::trimEnd(std::string_view text, char32_t c) {
  const auto chars = utf8::decode(text);
  // The test comes before the decrement, so the unsigned index reaches 0 without wrapping and an
  // empty text skips the loop.
  for (size_t i = chars.size(); i-- > 0;)
    if (chars[i].cp != static_cast<int>(c)) return std::string(text.substr(0, chars[i].offset + chars[i].length));
  return {};
}

std::string Misc::trim(std::string_view text, char32_t c) {
  return trimEnd(trimStart(text, c), c);
}

std::string Misc::padLeft(std::string_view text, char32_t c, int total) {
  const int n = characterCount(text);
  if (n >= total) return std::string(text);
  return repeat(c, total - n) + std::string(text);
}

std::string Misc::padRight(std::string_view text, char32_t c, int total) {
  const int n = characterCount(text);
  if (n >= total) return std::string(text);
  return std::string(text) + repeat(c, total - n);
}

// With zeros the sign is set aside and the digits are padded to total - 1, so -5 to 4 gives "-" +
// "005". Other pad characters go before the sign: blanks give "  -5".
static std::string padNumberText(const std::string& s, char32_t c, int total) {
  if (c == U'0' && !s.empty() && s[0] == '-') {
    return "-" + Misc::padLeft(s.substr(1), c, total - 1);
  }
  return Misc::padLeft(s, c, total);
}

std::string Misc::padNumberLeft(long long number, char32_t c, int total) {
  return padNumberText(std::to_string(number), c, total);
}

std::string Misc::padNumberLeft(const Decimal& number, char32_t c, int total) {
  return padNumberText(number.toString(), c, total);
}

int Misc::indexOfChar(char32_t c, std::string_view text) {
  const auto chars = utf8::decode(text);
  for (size_t i = 0; i < chars.size(); ++i)
    if (chars[i].cp == static_cast<int>(c)) return static_cast<int>(i);
  return -1;
}

std::string Misc::substring(std::string_view text, int start, int count) {
  // Moving the start does not shorten the count: start -2 with count 3 answers characters 0 to 2.
  if (start < 0) start = 0;
  if (count <= 0) return {};
  const auto chars = utf8::decode(text);
  const size_t n = chars.size();
  if (static_cast<size_t>(start) >= n) return {};
  // Added as size_t, because a large start plus a large count could overflow int. Start 2 and
  // count 10 on five characters give end 5.
  const size_t end = static_cast<size_t>(start) + static_cast<size_t>(count) > n ? n : static_cast<size_t>(start) + static_cast<size_t>(count);
  const size_t from = chars[static_cast<size_t>(start)].offset;
  // Here end is greater than start, as count is at least 1 and start lies inside the text, so end
  // - 1 is a valid index.
  const size_t to = chars[end - 1].offset + chars[end - 1].length;
  return std::string(text.substr(from, to - from));
}

std::string Misc::leadingChunk(std::string_view text, int maxLength) {
  std::string head = substring(text, 0, maxLength);
  // A byte search is enough, since a blank never occurs inside a multi-byte character. "ab cd ef"
  // with length 7 gives head "ab cd e" and answers "ab cd ".
  const auto blank = head.rfind(' ');
  if (blank == std::string::npos) return head;
  return head.substr(0, blank + 1);
}

}  // namespace ld
