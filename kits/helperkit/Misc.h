#pragma once
// Text helpers of the filing writers, and a small last-in first-out stack.
// Indices and lengths count characters (UTF-8 code points), not bytes; for ASCII text the two
// agree. Out-of-range indices and counts are clamped; nothing throws.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "decimal/Decimal.h"

namespace ld {

class Misc {
public:
  // The text without the character at both ends (every repetition), at the start, at the end.
  static std::string trim(std::string_view text, char32_t c);
  static std::string trimStart(std::string_view text, char32_t c);
  static std::string trimEnd(std::string_view text, char32_t c);

  // The text with c added on the left (right) up to totalLength characters; a text already
  // that long or longer is answered unchanged (never cut).
  static std::string padLeft(std::string_view text, char32_t c, int totalLength);
  static std::string padRight(std::string_view text, char32_t c, int totalLength);
  // The number's decimal text padded on the left. With "0" as the pad character the sign stays
  // in front (-5 to 3 gives "-05").
  static std::string padNumberLeft(long long number, char32_t c, int totalLength);
  static std::string padNumberLeft(const Decimal& number, char32_t c, int totalLength);

  // Index (from 0) of the first c in the text; -1 when absent.
  static int indexOfChar(char32_t c, std::string_view text);
  // count characters from startIndex; clamped to the text (a negative start counts from 0,
  // a start past the end or a count <= 0 gives the empty text).
  static std::string substring(std::string_view text, int startIndex, int count);
  // The first maxLength characters at most, ending after their last blank when there is one
  // (the next piece of a text wrapped at blanks).
  static std::string leadingChunk(std::string_view text, int maxLength);

  // Number of characters (code points) of a UTF-8 text.
  static int characterCount(std::string_view text);
};

// Last-in first-out stack. Pop and Peek on an empty stack answer nothing.
template <typename T>
class GStack {
public:
  void Push(T value) { items_.push_back(std::move(value)); }
  // Removes the top object and answers it; nothing when empty.
  std::optional<T> Pop() {
    if (items_.empty()) return std::nullopt;
    std::optional<T> top(std::move(items_.back()));
    items_.pop_back();
    return top;
  }
  // The top object, or nullptr when empty. Valid until the next Push or Pop.
  T* Peek() { return items_.empty() ? nullptr : &items_.back(); }
  const T* Peek() const { return items_.empty() ? nullptr : &items_.back(); }
  int Count() const { return static_cast<int>(items_.size()); }
  bool isEmpty() const { return items_.empty(); }
  void clear() { items_.clear(); }

private:
  std::vector<T> items_;
};

}  // namespace ld
