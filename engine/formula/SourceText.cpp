/*
 * Holds the expanded text with its read position and turns positions into lines and columns of the
 * file as written. The constructor records where each line starts, loc() searches that list, and
 * fail() throws with the place found. The skipping and quoting methods move the read position that
 * the lexers share.
 */
#include "engine/formula/SourceText.h"

namespace ld::formula {

FormError::FormError(std::string file, int line, int col, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + message),
      file_(std::move(file)), line_(line), col_(col), message_(message) {}

SourceText::SourceText(std::string path, ExpandedText expanded)
    : path_(std::move(path)), expanded_(std::move(expanded)) {
  const std::string& s = expanded_.text;
  size_t start = 0;
  for (size_t i = 0; i < s.size(); ++i)
    if (s[i] == '\n') {
      lineStarts_.push_back(start);
      start = i + 1;
    }
  // The last line has no line end to announce it. This also gives an empty text one entry, which
  // loc() relies on.
  lineStarts_.push_back(start);
}

SrcLoc SourceText::loc(size_t pos) const {
  size_t lo = 0, hi = lineStarts_.size();
  // Narrows to the last line starting at or before pos. For "ab\ncd" the starts are 0 and 3, so
  // position 4 is on the second line at column 4 - 3 + 1 = 2.
  while (hi - lo > 1) {
    size_t mid = (lo + hi) / 2;
    if (lineStarts_[mid] <= pos) lo = mid;
    else hi = mid;
  }
  SrcLoc l;
  l.line = lo < expanded_.origin.size() ? expanded_.origin[lo] : static_cast<int>(lo) + 1;
  l.col = static_cast<int>(pos - lineStarts_[lo]) + 1;
  return l;
}

void SourceText::fail(size_t pos, const std::string& message) const {
  SrcLoc l = loc(pos);
  throw FormError(path_, l.line, l.col, message);
}

void SourceText::skipSpaces() {
  const std::string& s = text();
  while (pos_ < s.size()) {
    char c = s[pos_];
    if (c == ' ' || c == '\t' || c == '\r') ++pos_;
    else if (c == '#') {
      while (pos_ < s.size() && s[pos_] != '\n') ++pos_;
    } else break;
  }
}

void SourceText::skipBlankLines() {
  for (;;) {
    skipSpaces();
    if (pos_ < text().size() && text()[pos_] == '\n') ++pos_;
    else return;
  }
}

std::string SourceText::quoted() {
  const std::string& s = text();
  skipSpaces();
  if (peek() != '"') fail(pos_, "expected a text in double quotes");
  size_t start = pos_;
  ++pos_;
  std::string out;
  while (true) {
    if (pos_ >= s.size() || s[pos_] == '\n') fail(start, "unterminated text");
    char c = s[pos_++];
    if (c == '"') break;
    if (c == '\\') {
      if (pos_ >= s.size()) fail(start, "unterminated text");
      char e = s[pos_++];
      // Any other escaped character stands for itself, which covers \" and \\.
      out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace ld::formula
