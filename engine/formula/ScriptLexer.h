#pragma once
// Tokens of the formula language.
#include <string>

#include "engine/formula/SourceText.h"

namespace ld::formula {

enum class TokenKind { End, Newline, Ident, Number, String, Punct };

struct Token {
  TokenKind kind = TokenKind::End;
  std::string text;
  size_t pos = 0;
};

// Reads tokens from the read position of a SourceText. Inside parentheses a line end is a
// blank; elsewhere it is a token of its own (it ends a one-line script or a statement).
class ScriptLexer {
public:
  explicit ScriptLexer(SourceText& src) : src_(src) {}

  Token next();

  // A place to come back to after looking ahead.
  struct Mark {
    size_t pos;
    int depth;
  };
  Mark mark() const { return Mark{src_.pos(), depth_}; }
  void reset(const Mark& m) {
    src_.setPos(m.pos);
    depth_ = m.depth;
  }

private:
  SourceText& src_;
  int depth_ = 0;  // open parentheses
};

}  // namespace ld::formula
