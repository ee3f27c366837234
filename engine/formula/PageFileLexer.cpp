/*
 * Takes the pieces of a line from a shared SourceText, each reader starting at the current
 * position and leaving it just behind what it took. Callers loop on atLineEnd, choose a reader by
 * the next character and close with expectLineEnd, which steps over the newline. Bad input ends in
 * src_.fail with the position to report.
 */
#include "engine/formula/PageFileLexer.h"

namespace ld::formula {

bool PageFileLexer::atLineEnd() {
  src_.skipSpaces();
  return src_.atEnd() || src_.peek() == '\n';
}

void PageFileLexer::expectLineEnd() {
  if (!atLineEnd()) src_.fail(src_.pos(), "unexpected '" + std::string(1, src_.peek()) + "'");
  if (!src_.atEnd()) src_.advance();
}

std::string PageFileLexer::word() {
  src_.skipSpaces();
  return untilBlank();
}

// Stops at whitespace, newline included, or at '#'. The cast matters because std::isspace is
// undefined for negative char values.
std::string PageFileLexer::untilBlank() {
  const std::string& s = src_.text();
  size_t b = src_.pos(), p = b;
  while (p < s.size() && !std::isspace(static_cast<unsigned char>(s[p])) && s[p] != '#') ++p;
  src_.setPos(p);
  return s.substr(b, p - b);
}

std::string PageFileLexer::identWord() {
  src_.skipSpaces();
  char c = src_.peek();
  if (!isIdentStart(c) && !std::isdigit(static_cast<unsigned char>(c))) src_.fail(src_.pos(), "expected a name");
  return identChars();
}

std::string PageFileLexer::identChars() {
  const std::string& s = src_.text();
  size_t b = src_.pos(), p = b;
  while (p < s.size() && isIdentChar(s[p])) ++p;
  src_.setPos(p);
  return s.substr(b, p - b);
}

Texts PageFileLexer::textPair() {
  Texts t;
  t.given = true;
  t.en = src_.quoted();
  t.fr = t.en;
  // Blanks skipped in search of '/' are given back when there is none, so the position stays right
  // behind the English text.
  size_t save = src_.pos();
  src_.skipSpaces();
  if (src_.peek() == '/') {
    src_.advance();
    src_.skipSpaces();
    if (src_.peek() != '"') src_.fail(src_.pos(), "expected the French text after '/'");
    t.fr = src_.quoted();
  } else {
    src_.setPos(save);
  }
  return t;
}

int PageFileLexer::intValue(const std::string& text, size_t pos) const {
  try {
    size_t used = 0;
    int v = std::stoi(text, &used);
    // std::stoi stops quietly at the first non-digit: "12px" yields 12 with used 2 of 4, which
    // this check rejects. Numbers out of int range end in the same catch.
    if (used != text.size()) throw std::invalid_argument(text);
    return v;
  } catch (...) {
    src_.fail(pos, "expected a whole number, found '" + text + "'");
  }
}

void PageFileLexer::readAttribute(std::string& key, std::string& value) {
  src_.skipSpaces();
  key = identChars();
  if (key.empty()) src_.fail(src_.pos(), "unexpected '" + std::string(1, src_.peek()) + "'");
  if (src_.peek() == '=') {
    src_.advance();
    if (src_.peek() == '"') {
      value = src_.quoted();
    } else {
      size_t vb = src_.pos();
      value = untilBlank();
      if (value.empty()) src_.fail(vb, "missing value of '" + key + "'");
    }
  } else {
    value = "1";
  }
}

std::map<std::string, std::string> PageFileLexer::keyValues(const std::set<std::string>& allowed) {
  std::map<std::string, std::string> out;
  while (!atLineEnd()) {
    size_t pos = src_.pos();
    std::string key, value;
    readAttribute(key, value);
    if (!allowed.count(key)) src_.fail(pos, "unknown attribute '" + key + "'");
    // A key repeated on the line keeps its last value.
    out[key] = value;
  }
  return out;
}

}  // namespace ld::formula
