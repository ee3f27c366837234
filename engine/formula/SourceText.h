#pragma once
// The text a parser reads: a file after template expansion, a read position in it, and
// errors placed at the line and column of the file as written.
#include <cctype>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/formula/Ast.h"

namespace ld::formula {

// A file that does not parse. what() reads "file:line:column: message".
class FormError : public std::runtime_error {
public:
  FormError(std::string file, int line, int col, const std::string& message);
  const std::string& file() const { return file_; }
  int line() const { return line_; }
  int column() const { return col_; }
  const std::string& message() const { return message_; }

private:
  std::string file_;
  int line_, col_;
  std::string message_;
};

// The expanded text of a file and, for each of its lines, the line of the file it came from.
struct ExpandedText {
  std::string text;
  std::vector<int> origin;  // origin[i] = 1-based source line of expanded line i
};

inline bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
inline bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Both lexers read one SourceText, so a script embedded in a page line continues where the
// line's reader stopped. Blanks, `#` comments and quoted texts are alike in both languages.
class SourceText {
public:
  SourceText(std::string path, ExpandedText expanded);

  const std::string& path() const { return path_; }
  const std::string& text() const { return expanded_.text; }
  size_t pos() const { return pos_; }
  void setPos(size_t pos) { pos_ = pos; }
  void advance() { ++pos_; }
  bool atEnd() const { return pos_ >= expanded_.text.size(); }
  // The character `off` places ahead, or '\0' past the end.
  char peek(size_t off = 0) const { return pos_ + off < text().size() ? text()[pos_ + off] : '\0'; }

  SrcLoc loc(size_t pos) const;
  [[noreturn]] void fail(size_t pos, const std::string& message) const;

  // Spaces, tabs and a comment up to the end of the line.
  void skipSpaces();
  // skipSpaces over any number of lines.
  void skipBlankLines();
  // "text" with \n, \t and \<c> escapes; it may not run past the end of its line.
  std::string quoted();

private:
  std::string path_;
  ExpandedText expanded_;
  std::vector<size_t> lineStarts_;
  size_t pos_ = 0;
};

}  // namespace ld::formula
