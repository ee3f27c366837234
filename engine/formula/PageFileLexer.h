#pragma once
// The line-level reader of page, `use` and diagnostics files: words, names, texts, whole
// numbers and key=value attributes, up to the end of a line.
#include <map>
#include <set>
#include <string>

#include "engine/formula/SourceText.h"

namespace ld::formula {

class PageFileLexer {
public:
  explicit PageFileLexer(SourceText& src) : src_(src) {}

  // Skips blanks; true at the end of the line or of the text.
  bool atLineEnd();
  // Fails unless only blanks remain on the line, then steps over the line end.
  void expectLineEnd();
  // Everything up to the next blank or comment.
  std::string word();
  // A name (letters, digits, '_'); fails when none starts here.
  std::string identWord();
  // The name characters from the read position on, without skipping blanks; may be empty.
  std::string identChars();
  // "English" [/ "French"]; the French text is the English one when absent.
  Texts textPair();
  // `text` as a whole number; fails at `pos` otherwise.
  int intValue(const std::string& text, size_t pos) const;
  // key=value, key="text" or a bare key (value "1").
  void readAttribute(std::string& key, std::string& value);
  // Attributes up to the end of the line, each one of `allowed` (for header lines).
  std::map<std::string, std::string> keyValues(const std::set<std::string>& allowed);

private:
  std::string untilBlank();

  SourceText& src_;
};

}  // namespace ld::formula
