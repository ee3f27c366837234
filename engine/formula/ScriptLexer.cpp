/*
 * Cuts the text of a SourceText into the tokens that ScriptParser asks for one at a time. next()
 * keeps no buffer: it starts at the shared read position and leaves that position just behind the
 * token. Between calls only the parenthesis depth is remembered, and it decides whether a line end
 * is a blank or a token.
 */
#include "engine/formula/ScriptLexer.h"

namespace ld::formula {

Token ScriptLexer::next() {
  const std::string& s = src_.text();
  for (;;) {
    size_t p = src_.pos();
    while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || (s[p] == '\n' && depth_ > 0))) ++p;
    src_.setPos(p);
    if (p < s.size() && s[p] == '#') {
      while (p < s.size() && s[p] != '\n') ++p;
      src_.setPos(p);
      continue;
    }
    Token tok;
    tok.pos = p;
    if (p >= s.size()) {
      tok.kind = TokenKind::End;
      return tok;
    }
    char c = s[p];
    if (c == '\n') {
      tok.kind = TokenKind::Newline;
      tok.text = "end of line";
      src_.setPos(p + 1);
      return tok;
    }
    if (isIdentStart(c)) {
      while (p < s.size() && isIdentChar(s[p])) ++p;
      src_.setPos(p);
      tok.kind = TokenKind::Ident;
      tok.text = s.substr(tok.pos, p - tok.pos);
      return tok;
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
      // A dot joins the number only when a digit follows: "1.5" is one token, "1." is the number 1
      // and then a '.'.
      if (p + 1 < s.size() && s[p] == '.' && std::isdigit(static_cast<unsigned char>(s[p + 1]))) {
        ++p;
        while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
      }
      src_.setPos(p);
      tok.kind = TokenKind::Number;
      tok.text = s.substr(tok.pos, p - tok.pos);
      return tok;
    }
    if (c == '"') {
      tok.kind = TokenKind::String;
      tok.text = src_.quoted();
      return tok;
    }
    // Tried before the single characters, or "<=" would come out as '<' and '='.
    static const char* twoChar[] = {"!=", "<=", ">="};
    for (auto t : twoChar)
      if (s.compare(p, 2, t) == 0) {
        tok.kind = TokenKind::Punct;
        tok.text = t;
        src_.setPos(p + 2);
        return tok;
      }
    if (std::string("+-*/(),.=<>{};$?:").find(c) != std::string::npos) {
      tok.kind = TokenKind::Punct;
      tok.text = std::string(1, c);
      src_.setPos(p + 1);
      if (c == '(') ++depth_;
      if (c == ')' && depth_ > 0) --depth_;
      return tok;
    }
    src_.fail(p, "unexpected '" + std::string(1, c) + "'");
  }
}

}  // namespace ld::formula
