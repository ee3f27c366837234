/*
 * Turns the text of page files, diagnostics files and single scripts into trees. expandTemplates
 * first unrolls the repeat blocks, replaces ${...} inside them and notes for each output line the
 * line it came from. Parser then goes through the expanded text with the one position p_, a
 * directive at a time, and fills the PageDef behind page_. Scripts are read by the nested
 * ScriptParser, which moves the same p_ and leaves it where the script ends. A use file gets a
 * Parser of its own that starts with the caller's defaults, columns and rows and hands them back.
 * The first error throws a FormError with the original line.
 */
#include "engine/formula/Parser.h"

#include <cctype>
#include <set>

namespace ld::formula {

// The base class is initialised before the members, so file is still intact when the message is
// built and is moved from only afterwards.
FormError::FormError(std::string file, int line, int col, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ":" + std::to_string(col) + ": " + message),
      file_(std::move(file)), line_(line), col_(col), message_(message) {}

// ---------------------------------------------------------------------------------------
// Element kinds

namespace {
struct KindName {
  ElementKind kind;
  const char* name;
};
// Serves both directions of the lookup. A kind without an entry is printed as "?" and cannot be
// written in a page file.
const KindName kKinds[] = {
    {ElementKind::Input, "input"},   {ElementKind::Calc, "calc"},     {ElementKind::SInput, "sinput"},
    {ElementKind::Hidden, "hidden"}, {ElementKind::PFunc, "pfunc"},   {ElementKind::UFunc, "ufunc"},
    {ElementKind::Check, "check"},   {ElementKind::Radio, "radio"},   {ElementKind::Combo, "combo"},
    {ElementKind::Label, "label"},   {ElementKind::SLabel, "slabel"}, {ElementKind::NBox, "nbox"},
    {ElementKind::Box, "box"},       {ElementKind::Rect, "rect"},     {ElementKind::Line, "line"},
    {ElementKind::Dnp, "dnp"},       {ElementKind::Image, "image"},   {ElementKind::Pdf417, "pdf417"},
    {ElementKind::Mesh, "mesh"},     {ElementKind::Diags, "diags"},
};
}  // namespace

const char* elementKindName(ElementKind k) {
  for (auto& kn : kKinds)
    if (kn.kind == k) return kn.name;
  return "?";
}

std::optional<ElementKind> elementKindFromName(const std::string& name) {
  for (auto& kn : kKinds)
    if (name == kn.name) return kn.kind;
  return std::nullopt;
}

// Falls back to def for a missing, empty, unreadable or too large value. Text after leading digits
// is ignored, so "12px" gives 12, unlike in Parser::intValue, which refuses it.
int ElementDef::intAttr(const std::string& key, int def) const {
  auto it = attrs.find(key);
  if (it == attrs.end() || it->second.empty()) return def;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return def;
  }
}

// Anything but the three spellings of no counts as set, an empty value included. An attribute
// written without a value is stored as "1" and so is set.
bool ElementDef::flag(const std::string& key, bool def) const {
  auto it = attrs.find(key);
  if (it == attrs.end()) return def;
  return it->second != "0" && it->second != "no" && it->second != "NO";
}

bool ElementDef::isCell() const {
  switch (kind) {
    case ElementKind::Input: case ElementKind::Calc: case ElementKind::SInput: case ElementKind::Hidden:
    case ElementKind::PFunc: case ElementKind::UFunc: case ElementKind::Check: case ElementKind::Radio:
    case ElementKind::Combo: case ElementKind::SLabel:
      return true;
    default:
      return false;
  }
}

// The pointers belong to the page and are good only while it keeps its scripts. Elements come in
// page order, each with its own script, then the French one, then the combo one; the diagnostics'
// scripts follow.
std::vector<const Script*> PageDef::scripts() const {
  std::vector<const Script*> out;
  for (auto& e : elements) {
    if (e.script) out.push_back(e.script.get());
    if (e.frScript) out.push_back(e.frScript.get());
    if (e.comboScript) out.push_back(e.comboScript.get());
  }
  for (auto& d : diags)
    if (d.script) out.push_back(d.script.get());
  return out;
}

// ---------------------------------------------------------------------------------------
// Template expansion

namespace {

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  // i runs one past the last character so that the end of the text closes a line as well.
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      std::string l(text.substr(start, i - start));
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(std::move(l));
      start = i + 1;
    }
  }
  // A final newline ends the last line and does not begin another: "a\nb\n" is cut into "a", "b"
  // and "", and the empty piece is dropped here.
  if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n') lines.pop_back();
  return lines;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// The word must end at a blank or at the end of the text, so "repeat i=1..3" matches "repeat" and
// "repeated" does not.
bool startsWord(const std::string& t, const char* w) {
  size_t n = std::char_traits<char>::length(w);
  return t.compare(0, n, w) == 0 && (t.size() == n || t[n] == ' ' || t[n] == '\t');
}

// Integer expressions of ${...}: + - * / % and parentheses over numbers and loop variables.
class IntExpr {
public:
  // Keeps references to both arguments. The callers pass a temporary string and call parse in the
  // same expression, which keeps the string alive long enough; an IntExpr stored for later would
  // refer to a dead one.
  IntExpr(const std::string& s, const std::map<std::string, long long>& vars) : s_(s), vars_(vars) {}
  long long parse() {
    long long v = sum();
    skip();
    // Whatever the grammar could not use is an error, so "2 3" fails instead of giving 2.
    if (p_ != s_.size()) throw std::runtime_error("unexpected '" + std::string(1, s_[p_]) + "' in ${}");
    return v;
  }

private:
  void skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  // Sums, products and atoms are three levels, so * binds tighter than +. The loop collects from
  // the left: 10-3-2 is (10-3)-2 = 5.
  long long sum() {
    long long v = product();
    for (;;) {
      skip();
      if (p_ < s_.size() && (s_[p_] == '+' || s_[p_] == '-')) {
        char op = s_[p_++];
        long long r = product();
        v = op == '+' ? v + r : v - r;
      } else {
        return v;
      }
    }
  }
  long long product() {
    long long v = atom();
    for (;;) {
      skip();
      if (p_ < s_.size() && (s_[p_] == '*' || s_[p_] == '/' || s_[p_] == '%')) {
        char op = s_[p_++];
        long long r = atom();
        if (op != '*' && r == 0) throw std::runtime_error("division by zero in ${}");
        // Division drops the fraction towards zero and the remainder takes the sign of the left
        // side: -7/2 is -3 and -7%2 is -1.
        v = op == '*' ? v * r : op == '/' ? v / r : v % r;
      } else {
        return v;
      }
    }
  }
  long long atom() {
    skip();
    if (p_ >= s_.size()) throw std::runtime_error("incomplete ${} expression");
    char c = s_[p_];
    if (c == '(') {
      ++p_;
      long long v = sum();
      skip();
      if (p_ >= s_.size() || s_[p_] != ')') throw std::runtime_error("missing ')' in ${}");
      ++p_;
      return v;
    }
    if (c == '-') {
      ++p_;
      // The minus takes just the next atom, so -2*3 is (-2)*3, and a second minus is allowed.
      return -atom();
    }
    if (std::isdigit(static_cast<unsigned char>(c))) {
      long long v = 0;
      while (p_ < s_.size() && std::isdigit(static_cast<unsigned char>(s_[p_]))) v = v * 10 + (s_[p_++] - '0');
      return v;
    }
    if (std::isalpha(static_cast<unsigned char>(c)) || c == '_') {
      size_t b = p_;
      while (p_ < s_.size() && (std::isalnum(static_cast<unsigned char>(s_[p_])) || s_[p_] == '_')) ++p_;
      std::string name = s_.substr(b, p_ - b);
      auto it = vars_.find(name);
      if (it == vars_.end()) throw std::runtime_error("unknown template variable '" + name + "'");
      return it->second;
    }
    throw std::runtime_error("unexpected '" + std::string(1, c) + "' in ${}");
  }

  const std::string& s_;
  const std::map<std::string, long long>& vars_;
  size_t p_ = 0;
};

// Carries the line number of the source text, which stays the same however often a repeat copies
// the line.
struct SrcLine {
  std::string text;
  int line;
};

void expandRange(const std::string& path, const std::vector<SrcLine>& lines, size_t begin, size_t end,
                 std::map<std::string, long long>& vars, ExpandedText& out);

// Outside a repeat there are no variables and the line is returned as it is, "${" included. Inside
// one, with i at 3, "S${i*2+1}" becomes "S7".
std::string substitute(const std::string& path, const SrcLine& l, const std::map<std::string, long long>& vars) {
  if (vars.empty() || l.text.find("${") == std::string::npos) return l.text;
  std::string out;
  size_t i = 0;
  while (i < l.text.size()) {
    if (l.text[i] == '$' && i + 1 < l.text.size() && l.text[i + 1] == '{') {
      size_t close = l.text.find('}', i + 2);
      if (close == std::string::npos)
        throw FormError(path, l.line, static_cast<int>(i) + 1, "unterminated ${");
      try {
        out += std::to_string(IntExpr(l.text.substr(i + 2, close - i - 2), vars).parse());
      } catch (const std::runtime_error& e) {
        throw FormError(path, l.line, static_cast<int>(i) + 1, e.what());
      }
      i = close + 1;
    } else {
      out += l.text[i++];
    }
  }
  return out;
}

// Index of the `end` matching the `repeat` at index i.
size_t matchingEnd(const std::string& path, const std::vector<SrcLine>& lines, size_t i, size_t end) {
  // The repeat at i is counted first and brings the depth to 1. Inner repeats raise it, and the
  // end that brings it back to 0 is the one wanted.
  int depth = 0;
  for (size_t j = i; j < end; ++j) {
    std::string t = trimmed(lines[j].text);
    if (startsWord(t, "repeat")) ++depth;
    else if (t == "end" || startsWord(t, "end")) {
      if (--depth == 0) return j;
    }
  }
  throw FormError(path, lines[i].line, 1, "repeat without end");
}

// Calls itself with the body of a repeat once for each value, so nested repeats are found and
// expanded anew in each pass. vars is shared by all levels and holds the current value of each
// enclosing loop.
void expandRange(const std::string& path, const std::vector<SrcLine>& lines, size_t begin, size_t end,
                 std::map<std::string, long long>& vars, ExpandedText& out) {
  for (size_t i = begin; i < end; ++i) {
    std::string t = trimmed(lines[i].text);
    if (startsWord(t, "repeat")) {
      size_t close = matchingEnd(path, lines, i, end);
      // repeat v=a..b
      std::string range = substitute(path, SrcLine{trimmed(t.substr(6)), lines[i].line}, vars);
      // The line has been through substitute already and the bounds see the outer variables too,
      // so inside a loop over i both 1..${i} and 1..i work.
      size_t eq = range.find('='), dots = range.find("..");
      if (eq == std::string::npos || dots == std::string::npos || dots < eq)
        throw FormError(path, lines[i].line, 1, "expected 'repeat name=first..last'");
      std::string var = trimmed(range.substr(0, eq));
      long long a = 0, b = 0;
      try {
        a = IntExpr(range.substr(eq + 1, dots - eq - 1), vars).parse();
        b = IntExpr(range.substr(dots + 2), vars).parse();
      } catch (const std::runtime_error& e) {
        throw FormError(path, lines[i].line, 1, e.what());
      }
      if (var.empty()) throw FormError(path, lines[i].line, 1, "repeat needs a variable name");
      // Allows up to 100000 passes: 1..100000 has a difference of 99999 and is accepted. A last
      // value below the first gives no pass at all.
      if (b - a >= 100000) throw FormError(path, lines[i].line, 1, "repeat range too large");
      // An inner repeat may use the name of an outer one. The outer value is kept and put back, so
      // that the lines after the inner repeat see it again.
      bool had = vars.count(var) != 0;
      long long saved = had ? vars[var] : 0;
      for (long long v = a; v <= b; ++v) {
        vars[var] = v;
        expandRange(path, lines, i + 1, close, vars, out);
      }
      if (had) vars[var] = saved;
      else vars.erase(var);
      // The loop's own step then moves past the matching end.
      i = close;
      continue;
    }
    if (t == "end") throw FormError(path, lines[i].line, 1, "end without repeat");
    out.text += substitute(path, lines[i], vars);
    out.text += '\n';
    // One entry for each line added to the text, so that an index of an expanded line can be
    // looked up here; Parser::loc depends on it.
    out.origin.push_back(lines[i].line);
  }
}

}  // namespace

ExpandedText expandTemplates(const std::string& path, std::string_view text) {
  std::vector<SrcLine> lines;
  int n = 0;
  // Lines are numbered from 1, before any expansion.
  for (auto& l : splitLines(text)) lines.push_back(SrcLine{l, ++n});
  ExpandedText out;
  std::map<std::string, long long> vars;
  expandRange(path, lines, 0, lines.size(), vars, out);
  return out;
}

// ---------------------------------------------------------------------------------------
// Parser

namespace {

enum class Tok { End, Newline, Ident, Number, String, Punct };

// pos is where the token begins in the expanded text. Error messages use it, and so do the tests
// that two tokens touch each other.
struct Token {
  Tok kind = Tok::End;
  std::string text;
  size_t pos = 0;
};

// Checked for element lines and default lines. It also decides, for kinds whose name is optional,
// whether a word is a name or an attribute, so a word added here can no longer name such an
// element.
const std::set<std::string> kAttributes = {
    "fmt", "font", "ha", "va", "zs", "tab", "de", "legit", "immut", "vis", "lang", "kern", "multi",
    "jump", "ext", "min", "max", "xsw", "dsw", "xs", "grp", "disp", "list", "vi", "di", "rg", "inv",
    "u", "pdft", "ord", "idx", "img", "arc", "cfont", "ctc", "cfc", "bfc", "lw", "rt", "calc", "w",
    "h", "dw", "rh", "count", "double", "comboscript", "register"};
const std::set<std::string> kDiagAttributes = {"sev", "cat", "form", "page"};
const std::set<std::string> kPageAttributes = {"w", "h", "depth", "sel", "help", "split", "valid", "vis", "readers"};
// These cannot name a let variable, nor a cell of the script's own page when it is written without
// the page. After a page name and a dot they are accepted as cell names.
const std::set<std::string> kKeywords = {"let", "if", "then", "elif", "else", "return", "and", "or",
                                         "not", "all", "any", "true", "false"};

// The cast matters: a char may be negative, and isalpha is undefined for negative values other
// than EOF.
bool isIdentStart(char c) { return std::isalpha(static_cast<unsigned char>(c)) || c == '_'; }
bool isIdentChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

class Parser {
public:
  Parser(std::string path, ExpandedText src, UseResolver resolve)
      : path_(std::move(path)), src_(std::move(src)), resolve_(std::move(resolve)), s_(src_.text) {
    size_t start = 0;
    for (size_t i = 0; i < s_.size(); ++i)
      if (s_[i] == '\n') {
        lineStarts_.push_back(start);
        start = i + 1;
      }
    // The piece after the last newline gets a start too, even when it is empty, so that a position
    // at the end of the text belongs to a line.
    lineStarts_.push_back(start);
  }

  // Parses a text that is one script and nothing else. scriptAfter takes the page name from page_,
  // so a temporary page holds it, and page_ is cleared before that page goes away. The selector
  // passed in replaces the one scriptAfter built.
  ScriptPtr standalone(const std::string& page, const std::string& cell, const std::string& selector) {
    PageDef holder;
    holder.name = page;
    page_ = &holder;
    skipBlankLines();
    ElementDef e;
    e.name = cell;
    ScriptPtr sc = scriptAfter(e, "_Script:");
    sc->selector = selector;
    skipBlankLines();
    if (p_ < s_.size()) fail(p_, "unexpected text after the script");
    page_ = nullptr;
    return sc;
  }

  PageDefPtr run() {
    auto page = std::make_shared<PageDef>();
    page_ = page.get();
    page_->path = path_;
    while (true) {
      skipBlankLines();
      if (p_ >= s_.size()) break;
      directive();
    }
    // Reached without a name only when the text holds nothing but blanks and comments, since
    // directive refuses any other line before the page line.
    if (page_->name.empty()) fail(p_, "file has no page line");
    assignDesignOrder();
    return page;
  }

  // A diagnostics file: `diags`, `diag` and `target` lines of the page `page`.
  PageDefPtr runDiagnostics(const std::string& page) {
    auto def = std::make_shared<PageDef>();
    page_ = def.get();
    page_->path = path_;
    // Set before the first line, because directive refuses lines while the page has no name.
    page_->name = page;
    page_->loc = SrcLoc{1, 1};
    diagFile_ = true;
    while (true) {
      skipBlankLines();
      if (p_ >= s_.size()) break;
      size_t pos = p_;
      size_t save = p_;
      std::string w = word();
      // The word is only looked at; directive reads it again from the saved place.
      p_ = save;
      if (w != "diags" && w != "diag" && w != "target")
        fail(pos, "a diagnostics file holds diags, diag and target lines only");
      directive();
    }
    return def;  // a `diags` line without records defines an empty list
  }

private:

  // --- positions and errors
  SrcLoc loc(size_t pos) const {
    // Halves the range until lo is the last line that starts at or before pos. With starts 0, 5
    // and 9, position 6 ends at index 1 and column 2.
    size_t lo = 0, hi = lineStarts_.size();
    while (hi - lo > 1) {
      size_t mid = (lo + hi) / 2;
      if (lineStarts_[mid] <= pos) lo = mid;
      else hi = mid;
    }
    SrcLoc l;
    // Leads back to the line of the source text. The piece after the last newline has no entry, so
    // it gets its own number. The column counts in the expanded line.
    l.line = lo < src_.origin.size() ? src_.origin[lo] : static_cast<int>(lo) + 1;
    l.col = static_cast<int>(pos - lineStarts_[lo]) + 1;
    return l;
  }
  [[noreturn]] void fail(size_t pos, const std::string& msg) const {
    SrcLoc l = loc(pos);
    throw FormError(path_, l.line, l.col, msg);
  }

  // --- character level
  char peekc(size_t off = 0) const { return p_ + off < s_.size() ? s_[p_ + off] : '\0'; }
  // A comment is skipped up to its newline but not past it, because the newline still has to end
  // the directive.
  void skipSpaces() {
    while (p_ < s_.size()) {
      char c = s_[p_];
      if (c == ' ' || c == '\t' || c == '\r') ++p_;
      else if (c == '#') {
        while (p_ < s_.size() && s_[p_] != '\n') ++p_;
      } else break;
    }
  }
  void skipBlankLines() {
    for (;;) {
      skipSpaces();
      if (p_ < s_.size() && s_[p_] == '\n') ++p_;
      else return;
    }
  }
  // Moves over blanks and a comment before looking, so callers find p_ at the next part of the
  // line afterwards.
  bool atLineEnd() {
    skipSpaces();
    return p_ >= s_.size() || s_[p_] == '\n';
  }
  void expectLineEnd() {
    if (!atLineEnd()) fail(p_, "unexpected '" + std::string(1, s_[p_]) + "'");
    if (p_ < s_.size()) ++p_;
  }
  // Stops at white space or at a comment and may return an empty text.
  std::string word() {
    skipSpaces();
    size_t b = p_;
    while (p_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p_])) && s_[p_] != '#') ++p_;
    return s_.substr(b, p_ - b);
  }
  // A name here may begin with a digit, which an identifier inside a script may not.
  std::string identWord() {
    skipSpaces();
    size_t b = p_;
    if (!isIdentStart(peekc()) && !std::isdigit(static_cast<unsigned char>(peekc()))) fail(p_, "expected a name");
    while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
    return s_.substr(b, p_ - b);
  }
  std::string quoted() {
    skipSpaces();
    if (peekc() != '"') fail(p_, "expected a text in double quotes");
    size_t start = p_;
    ++p_;
    std::string out;
    while (true) {
      // The error points at the opening quote, as the place where the text breaks off says little
      // about the cause.
      if (p_ >= s_.size() || s_[p_] == '\n') fail(start, "unterminated text");
      char c = s_[p_++];
      if (c == '"') break;
      if (c == '\\') {
        if (p_ >= s_.size()) fail(start, "unterminated text");
        char e = s_[p_++];
        // A backslash before n or t gives a newline or a tab. Before anything else it gives that
        // character itself, which is how a quote or a backslash gets into a text.
        out += e == 'n' ? '\n' : e == 't' ? '\t' : e;
      } else {
        out += c;
      }
    }
    return out;
  }
  // "English" [/ "French"]; the French text is the English one when absent.
  Texts textPair() {
    Texts t;
    t.given = true;
    t.en = quoted();
    t.fr = t.en;
    size_t save = p_;
    skipSpaces();
    if (peekc() == '/') {
      ++p_;
      skipSpaces();
      if (peekc() != '"') fail(p_, "expected the French text after '/'");
      t.fr = quoted();
    } else {
      // No slash follows, so the blanks are given back and the text ends right behind its closing
      // quote.
      p_ = save;
    }
    return t;
  }
  int intValue(const std::string& text, size_t pos) const {
    try {
      size_t used = 0;
      int v = std::stoi(text, &used);
      // stoi stops quietly at the first character it cannot use, so the count is compared: "12px"
      // fails here. The exception is caught just below, which gives each bad value the same
      // message.
      if (used != text.size()) throw std::invalid_argument(text);
      return v;
    } catch (...) {
      fail(pos, "expected a whole number, found '" + text + "'");
    }
  }
  // key=value pairs and bare flags up to the end of the line (for header directives).
  std::map<std::string, std::string> keyValues(const std::set<std::string>& allowed) {
    std::map<std::string, std::string> out;
    while (!atLineEnd()) {
      size_t pos = p_;
      std::string key, value;
      readAttribute(key, value);
      if (!allowed.count(key)) fail(pos, "unknown attribute '" + key + "'");
      // A key given twice keeps its last value.
      out[key] = value;
    }
    return out;
  }
  void readAttribute(std::string& key, std::string& value) {
    skipSpaces();
    size_t b = p_;
    while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
    key = s_.substr(b, p_ - b);
    if (key.empty()) fail(p_, "unexpected '" + std::string(1, peekc()) + "'");
    // The equals sign must touch the key and the value must touch the sign. A quoted value may be
    // empty, an unquoted one may not, and a key alone gets the value "1".
    if (peekc() == '=') {
      ++p_;
      if (peekc() == '"') {
        value = quoted();
      } else {
        size_t vb = p_;
        while (p_ < s_.size() && !std::isspace(static_cast<unsigned char>(s_[p_])) && s_[p_] != '#') ++p_;
        value = s_.substr(vb, p_ - vb);
        if (value.empty()) fail(vb, "missing value of '" + key + "'");
      }
    } else {
      value = "1";
    }
  }

  // --- directives
  void directive() {
    size_t pos = p_;
    std::string w = word();
    if (w != "page" && page_->name.empty()) fail(pos, "the file must begin with a page line");
    if (w == "page" && diagFile_) fail(pos, "a diagnostics file holds diags, diag and target lines only");
    if (w == "page") return pageLine(pos);
    if (w == "title") {
      page_->title = textPair();
      // The tip follows the title until a tip line is read, so the two lines may come in either
      // order.
      if (!page_->tipGiven) page_->tip = page_->title;
      return expectLineEnd();
    }
    if (w == "tip") {
      page_->tip = textPair();
      page_->tipGiven = true;
      return expectLineEnd();
    }
    if (w == "bg") return bgLine();
    if (w == "use" || w == "default" || w == "col" || w == "rows") return sharedDirective(w, pos);
    if (w == "diag") return diagLine(pos);
    if (w == "target") return targetLine(pos);
    // What is none of the fixed words must be the name of an element kind.
    auto kind = elementKindFromName(w);
    if (!kind) fail(pos, "unknown line kind '" + w + "'");
    elementLine(*kind, pos);
  }

  void pageLine(size_t pos) {
    if (!page_->name.empty()) fail(pos, "a file holds one page");
    page_->loc = loc(pos);
    page_->name = identWord();
    page_->attrs = keyValues(kPageAttributes);
    if (!page_->attrs.count("w") || !page_->attrs.count("h")) fail(pos, "page needs w= and h=");
    expectLineEnd();
  }

  // Reads either a quoted file name with a colon and an index directly behind it, as in "a.pdf":2,
  // or the word none, which leaves no file and index 0.
  void bgOne(std::string& file, int& index) {
    skipSpaces();
    if (peekc() == '"') {
      file = quoted();
      if (peekc() != ':') fail(p_, "expected ':' and the page index after the file name");
      ++p_;
      size_t pos = p_;
      index = intValue(word(), pos);
    } else {
      size_t pos = p_;
      std::string w = identWord();
      if (w != "none") fail(pos, "expected \"file\":index or none");
      file.clear();
      index = 0;
    }
  }
  void bgLine() {
    bgOne(page_->bgEn, page_->bgEnIndex);
    // The French side starts as a copy of the English one and is replaced only when a slash
    // follows.
    page_->bgFr = page_->bgEn;
    page_->bgFrIndex = page_->bgEnIndex;
    skipSpaces();
    if (peekc() == '/') {
      ++p_;
      bgOne(page_->bgFr, page_->bgFrIndex);
    }
    expectLineEnd();
  }

  // Lines allowed in `use` files as well as in pages.
  void sharedDirective(const std::string& w, size_t pos) {
    if (w == "use") {
      std::string name = identWord();
      expectLineEnd();
      // Counts the use files that are open at the moment, not those read so far. A file that uses
      // itself is stopped at the ninth level.
      if (++useDepth_ > 8) fail(pos, "use files nest too deeply");
      // Script texts and diagnostics files are parsed without a resolver; any use line would then
      // be reported as unknown.
      auto text = resolve_ ? resolve_(name) : std::nullopt;
      if (!text) fail(pos, "unknown use file '" + name + "'");
      parseUse(name, *text);
      --useDepth_;
      return;
    }
    if (w == "default") {
      size_t kp = p_;
      std::string k = identWord();
      auto kind = elementKindFromName(k);
      if (!kind) fail(kp, "unknown element kind '" + k + "'");
      while (!atLineEnd()) {
        size_t ap = p_;
        std::string key, value;
        readAttribute(key, value);
        if (!kAttributes.count(key)) fail(ap, "unknown attribute '" + key + "'");
        // Adds to the earlier defaults of the kind instead of replacing them. elementLine copies
        // them when it starts an element, so a default line has no effect on the elements above
        // it.
        defaults_[*kind][key] = value;
      }
      return expectLineEnd();
    }
    if (w == "col") {
      std::string name = identWord();
      auto kv = keyValues({"x", "w", "fx", "fw"});
      ColumnDef c;
      if (!kv.count("x") || !kv.count("w")) fail(pos, "col needs x= and w=");
      c.x = intValue(kv["x"], pos);
      c.w = intValue(kv["w"], pos);
      // The French place starts as the English one. Giving either fx= or fw= is enough to mark it
      // as given, and the other value stays as in English.
      c.fx = c.x;
      c.fw = c.w;
      if (kv.count("fx")) c.fx = intValue(kv["fx"], pos), c.frGiven = true;
      if (kv.count("fw")) c.fw = intValue(kv["fw"], pos), c.frGiven = true;
      cols_[name] = c;
      return expectLineEnd();
    }
    // rows [h=n] name=y ...
    while (!atLineEnd()) {
      size_t ap = p_;
      std::string key, value;
      readAttribute(key, value);
      if (value == "1" && s_[p_ - 1] != '1') fail(ap, "expected name=y");
      int v = intValue(value, ap);
      // The key h sets the height for elements placed by column and row from here on, so no row
      // can have that name. Elements already read keep the height they were given.
      if (key == "h") rowHeight_ = v;
      else rows_[key] = v;
    }
    expectLineEnd();
  }

  void parseUse(const std::string& name, const std::string& text) {
    // A use file is parsed on its own text with its own positions.
    std::string subPath = "pages/" + name + ".use";
    // The text is expanded without the variables of the calling page, and errors name the use file
    // with its own lines.
    Parser sub(subPath, expandTemplates(subPath, text), resolve_);
    // The sub-parser starts from copies of the caller's state, so its lines can build on columns,
    // rows and defaults set before. After the loop the copies go back and take effect in the
    // caller.
    sub.page_ = page_;
    sub.defaults_ = defaults_;
    sub.cols_ = cols_;
    sub.rows_ = rows_;
    sub.rowHeight_ = rowHeight_;
    sub.useDepth_ = useDepth_;
    while (true) {
      sub.skipBlankLines();
      if (sub.p_ >= sub.s_.size()) break;
      size_t pos = sub.p_;
      std::string w = sub.word();
      if (w != "use" && w != "default" && w != "col" && w != "rows")
        sub.fail(pos, "a use file holds only use, default, col and rows lines");
      sub.sharedDirective(w, pos);
    }
    defaults_ = sub.defaults_;
    cols_ = sub.cols_;
    rows_ = sub.rows_;
    rowHeight_ = sub.rowHeight_;
  }

  // --- geometry
  struct RawGeo {
    bool given = false;
    std::vector<int> en, fr;
    // When set, col and row hold the names and en stays empty until resolveGeometry looks them up.
    bool grid = false;
    std::string col, row;
    size_t pos = 0;
  };
  std::vector<int> numberList(const std::string& t, size_t pos) {
    std::vector<int> out;
    size_t b = 0;
    // The comparison includes the end of the text, so "1," has an empty second piece, which
    // intValue refuses.
    while (b <= t.size()) {
      size_t c = t.find(',', b);
      if (c == std::string::npos) c = t.size();
      out.push_back(intValue(t.substr(b, c - b), pos));
      b = c + 1;
    }
    return out;
  }
  // Only splits the word; checking the number of values waits for resolveGeometry.
  // "@10,20,100,16/12,20" gives four English and two French numbers, and "@c1:r3" the column c1
  // and the row r3.
  RawGeo geometry(const std::string& w, size_t pos) {
    RawGeo g;
    g.given = true;
    g.pos = pos;
    std::string body = w.substr(1);
    std::string en = body, fr;
    size_t slash = body.find('/');
    if (slash != std::string::npos) {
      en = body.substr(0, slash);
      fr = body.substr(slash + 1);
    }
    size_t colon = en.find(':');
    if (colon != std::string::npos) {
      g.grid = true;
      g.col = en.substr(0, colon);
      g.row = en.substr(colon + 1);
    } else {
      if (en.empty()) fail(pos, "empty geometry");
      g.en = numberList(en, pos);
    }
    if (slash != std::string::npos) {
      if (fr.empty()) fail(pos, "empty French geometry");
      g.fr = numberList(fr, pos);
    }
    return g;
  }
  // Runs after the whole line has been read, because w= and h= may stand behind the geometry and
  // the result depends on both.
  void resolveGeometry(ElementDef& e, const RawGeo& g) {
    Geometry& out = e.geo;
    if (!g.given) {
      out.given = false;
      // Without a geometry, a size given by attributes still counts and holds for both languages.
      if (e.has("w")) out.w = out.fw = e.intAttr("w", 0);
      if (e.has("h")) out.h = out.fh = e.intAttr("h", 0);
      return;
    }
    out.given = true;
    std::vector<int> en = g.en;
    if (g.grid) {
      auto c = cols_.find(g.col);
      if (c == cols_.end()) fail(g.pos, "unknown column '" + g.col + "'");
      auto r = rows_.find(g.row);
      if (r == rows_.end()) fail(g.pos, "unknown row '" + g.row + "'");
      // The column gives x and width, the row gives y: column x=40 w=100, a row at 64 and a height
      // of 16 make 40, 64, 100, 16. The column's French values are used only when the line has no
      // French numbers of its own.
      en = {c->second.x, r->second, c->second.w, rowHeight_};
      if (g.fr.empty() && c->second.frGiven) {
        out.frGiven = true;
        out.fx = c->second.fx;
        out.fy = r->second;
        out.fw = c->second.fw;
        out.fh = rowHeight_;
      }
    }
    // A dnp element has just a vertical place, so it takes one number.
    size_t want = e.kind == ElementKind::Dnp ? 1 : 4;
    // Two numbers are enough when w= or h= is set, or for a label or nbox. The size is filled with
    // zeros here, and the attributes replace them further down.
    if (en.size() == 2 && want == 4 && (e.has("w") || e.has("h") || e.kind == ElementKind::Label ||
                                         e.kind == ElementKind::NBox)) {
      en.push_back(0);
      en.push_back(0);
    }
    if (en.size() != want)
      fail(g.pos, "expected " + std::to_string(want) + " numbers in the geometry of " + elementKindName(e.kind));
    if (want == 1) {
      out.y = en[0];
      out.fy = out.y;
      if (!g.fr.empty()) {
        if (g.fr.size() != 1) fail(g.pos, "expected one French number");
        out.fy = g.fr[0];
        out.frGiven = true;
      }
      return;
    }
    out.x = en[0];
    out.y = en[1];
    out.w = en[2];
    out.h = en[3];
    // The attributes win over the numbers in the geometry, also when they come from a default
    // line.
    if (e.has("w")) out.w = e.intAttr("w", out.w);
    if (e.has("h")) out.h = e.intAttr("h", out.h);
    // Must follow the two lines above, so that the copied French size already includes w= and h=.
    // French values taken from the column are left alone.
    if (!out.frGiven) {
      out.fx = out.x;
      out.fy = out.y;
      out.fw = out.w;
      out.fh = out.h;
    }
    if (!g.fr.empty()) {
      out.frGiven = true;
      // Two French numbers move the element and keep the English size; four replace both.
      if (g.fr.size() == 2) {
        out.fx = g.fr[0];
        out.fy = g.fr[1];
        out.fw = out.w;
        out.fh = out.h;
      } else if (g.fr.size() == 4) {
        out.fx = g.fr[0];
        out.fy = g.fr[1];
        out.fw = g.fr[2];
        out.fh = g.fr[3];
      } else {
        fail(g.pos, "expected two or four French numbers");
      }
    }
  }

  // The kinds listed first may stand without a name; elementLine then has to find out whether the
  // next word is one.
  static bool needsName(ElementKind k) {
    switch (k) {
      case ElementKind::Label: case ElementKind::NBox: case ElementKind::Box: case ElementKind::Rect:
      case ElementKind::Line: case ElementKind::Dnp: case ElementKind::Mesh:
        return false;
      default:
        return true;
    }
  }

  void elementLine(ElementKind kind, size_t pos) {
    ElementDef e;
    e.kind = kind;
    e.loc = loc(pos);
    // Equals the place the element gets in page_->elements, since nothing is added before
    // addElement runs.
    e.creationIndex = static_cast<int>(page_->elements.size());
    auto d = defaults_.find(kind);
    // Copied first, so that attributes on the line itself overwrite the defaults.
    if (d != defaults_.end()) e.attrs = d->second;
    skipSpaces();
    if (needsName(kind)) {
      e.name = identWord();
    } else if (isIdentStart(peekc())) {
      size_t save = p_;
      std::string w = identWord();
      // A word that is a known attribute or is followed by "=" is given back and read as an
      // attribute. In "label Title @10,20" Title is the name, while in "label u @10,20" u is a
      // flag.
      if (kAttributes.count(w) || peekc() == '=') p_ = save;
      else e.name = w;
    }
    if (kind == ElementKind::Diags) {
      if (diagsLists_.count(e.name)) fail(pos, "diagnostics list '" + e.name + "' registered twice");
      diagsLists_.insert(e.name);
      // The diag lines that follow belong to this list until the next diags line.
      currentList_ = e.name;
      expectLineEnd();
      addElement(std::move(e), pos);
      return;
    }
    RawGeo raw;
    // Geometry, texts, scripts and attributes are told apart by their first character and may come
    // in any order.
    while (!atLineEnd()) {
      size_t wp = p_;
      char c = peekc();
      if (c == '@') {
        if (raw.given) fail(wp, "geometry given twice");
        raw = geometry(word(), wp);
      } else if (c == '"') {
        if (e.texts.given) fail(wp, "texts given twice");
        e.texts = textPair();
      } else if (c == '=' || c == '{') {
        if (e.script) fail(wp, "script given twice");
        e.script = scriptAfter(e, "_Script:");
      } else if (isIdentStart(c)) {
        size_t save = p_;
        std::string key;
        while (p_ < s_.size() && isIdentChar(s_[p_])) ++p_;
        key = s_.substr(save, p_ - save);
        // These two words begin a script only with "=" or "{" right behind them. Any other word is
        // given back and read again as an attribute.
        if ((key == "fr" || key == "combo") && (peekc() == '=' || peekc() == '{')) {
          ScriptPtr sc = scriptAfter(e, key == "fr" ? "_FrScript:" : "_ComboScript:");
          if (key == "fr") e.frScript = sc;
          else e.comboScript = sc;
          continue;
        }
        p_ = save;
        std::string value;
        readAttribute(key, value);
        if (!kAttributes.count(key)) fail(wp, "unknown attribute '" + key + "'");
        e.attrs[key] = value;
        // Kept only for attributes written on the line; those copied from defaults have no place
        // here.
        e.attrLocs[key] = loc(wp);
      } else {
        fail(wp, "unexpected '" + std::string(1, c) + "'");
      }
    }
    // Scripts are followed by nothing but the end of the line.
    expectLineEnd();
    resolveGeometry(e, raw);
    // The script's cell and selector are made from the element's name, so there has to be one.
    if ((e.script || e.frScript || e.comboScript) && e.name.empty()) fail(pos, "a script needs a named element");
    addElement(std::move(e), pos);
  }

  void addElement(ElementDef e, size_t pos) {
    if (!e.name.empty()) {
      if (page_->elementIndex.count(e.name)) fail(pos, "element '" + e.name + "' defined twice");
      // Taken before the element is appended, so the size is the position it will have. Elements
      // without a name are not in the index.
      page_->elementIndex[e.name] = static_cast<int>(page_->elements.size());
    }
    page_->elements.push_back(std::move(e));
  }

  void diagLine(size_t pos) {
    if (currentList_.empty()) fail(pos, "diag before any diags line");
    DiagDef d;
    d.loc = loc(pos);
    d.file = path_;
    d.list = currentList_;
    d.id = identWord();
    for (auto& other : page_->diags)
      if (other.id == d.id) fail(pos, "diagnostic '" + d.id + "' defined twice");
    int texts = 0;
    while (!atLineEnd()) {
      size_t wp = p_;
      char c = peekc();
      if (c == '"') {
        Texts t = textPair();
        // Texts count by their order: the first pair is the title, the second the description, a
        // third an error.
        if (texts == 0) d.titleEn = t.en, d.titleFr = t.fr;
        else if (texts == 1) d.descEn = t.en, d.descFr = t.fr;
        else fail(wp, "a diagnostic has a title and a description only");
        ++texts;
      } else if (c == '=' || c == '{') {
        ElementDef holder;
        holder.name = d.id;
        d.script = scriptAfter(holder, "_DiagScript:");
        // The script ends the line, so attributes and texts have to stand before it.
        break;
      } else {
        std::string key, value;
        readAttribute(key, value);
        if (!kDiagAttributes.count(key)) fail(wp, "unknown attribute '" + key + "'");
        d.attrs[key] = value;
      }
    }
    expectLineEnd();
    if (!d.script) fail(pos, "a diagnostic needs a condition script");
    page_->diags.push_back(std::move(d));
  }

  void targetLine(size_t pos) {
    if (page_->diags.empty()) fail(pos, "target before any diag line");
    TargetDef t;
    t.loc = loc(pos);
    skipSpaces();
    // `target` alone (or with texts only) is the empty target: no page, no element.
    if (peekc() != '"' && !atLineEnd()) {
      t.page = identWord();
      // The dot must touch the page name; without one the target names a page alone.
      if (peekc() == '.') {
        ++p_;
        t.element = identWord();
      }
    }
    skipSpaces();
    if (peekc() == '"') {
      Texts tx = textPair();
      t.actionEn = tx.en;
      t.actionFr = tx.fr;
    }
    expectLineEnd();
    // A target belongs to the diag line read last, which is why one has to come first.
    page_->diags.back().targets.push_back(std::move(t));
  }

  // --- design order: explicit ord=, else the number of a <Page>_<n> name, else the place of
  // the element created before.
  void assignDesignOrder() {
    // Each element either brings its own number or takes over that of the element before it. On
    // page S1, S1_30 gets 30, a Foo after it 30 as well, an element with ord=12 gets 12, and an
    // unnamed one after that 12 too.
    long long last = 0;
    std::string prefix = page_->name + "_";
    for (auto& e : page_->elements) {
      long long major = last;
      if (e.has("ord")) {
        major = e.intAttr("ord", 0);
      } else if (e.name.size() > prefix.size() && e.name.compare(0, prefix.size(), prefix) == 0) {
        std::string rest = e.name.substr(prefix.size());
        // Takes only pure digits, at most nine of them, so the conversion below cannot overflow.
        bool digits = !rest.empty() && rest.size() < 10;
        for (char c : rest) digits = digits && std::isdigit(static_cast<unsigned char>(c));
        if (digits) major = std::stoll(rest);
      }
      e.designMajor = major;
      last = major;
    }
  }

  // --- scripts
  ScriptPtr scriptAfter(const ElementDef& e, const char* suffix) {
    // Reads the script that starts at p_ and names it: cell A on page S1 with the suffix
    // "_Script:" gets the selector "S1_A_Script:". A diagnostic's selector leaves the page out.
    auto sc = std::make_shared<Script>();
    sc->page = page_->name;
    sc->cell = e.name;
    sc->selector = page_->name + "_" + e.name + suffix;
    if (std::string(suffix) == "_DiagScript:") sc->selector = e.name + suffix;
    sc->loc = loc(p_);
    ScriptParser sp(*this, *sc);
    sp.parseScript();
    return sc;
  }

  // A recursive descent parser with one token of lookahead. tok_ is the token not yet used, and
  // the owner's p_ already stands behind it. So parseScript sets p_ back to the start of tok_ at
  // the end, and a newline read ahead is still there for expectLineEnd.
  class ScriptParser {
  public:
    ScriptParser(Parser& owner, Script& script) : o_(owner), sc_(script) {}

    void parseScript() {
      next();
      if (isP("{")) {
        pushScope();
        sc_.body = blockBody();
        popScope();
      } else if (isP("=")) {
        sc_.body.push_back(assignment());
        // one-line form ends at the end of the line
        if (tok_.kind != Tok::Newline && tok_.kind != Tok::End) o_.fail(tok_.pos, "unexpected '" + tok_.text + "'");
      } else {
        o_.fail(tok_.pos, "expected '=' or '{'");
      }
      // leave the parser at the start of what follows the script
      o_.p_ = tok_.kind == Tok::End ? o_.s_.size() : tok_.pos;
    }

  private:
    // --- tokens
    void next() {
      for (;;) {
        // The owner's position is moved directly; there is no second one to keep in step.
        size_t& p = o_.p_;
        const std::string& s = o_.s_;
        while (p < s.size() && (s[p] == ' ' || s[p] == '\t' || s[p] == '\r' || (s[p] == '\n' && depth_ > 0))) ++p;
        if (p < s.size() && s[p] == '#') {
          while (p < s.size() && s[p] != '\n') ++p;
          continue;
        }
        tok_ = Token{};
        tok_.pos = p;
        if (p >= s.size()) {
          tok_.kind = Tok::End;
          return;
        }
        char c = s[p];
        if (c == '\n') {
          tok_.kind = Tok::Newline;
          tok_.text = "end of line";
          ++p;
          return;
        }
        if (isIdentStart(c)) {
          size_t b = p;
          while (p < s.size() && isIdentChar(s[p])) ++p;
          tok_.kind = Tok::Ident;
          tok_.text = s.substr(b, p - b);
          return;
        }
        if (std::isdigit(static_cast<unsigned char>(c))) {
          size_t b = p;
          while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
          // The dot belongs to the number only when a digit follows, so "1.5" is one token and
          // "1." is two.
          if (p + 1 < s.size() && s[p] == '.' && std::isdigit(static_cast<unsigned char>(s[p + 1]))) {
            ++p;
            while (p < s.size() && std::isdigit(static_cast<unsigned char>(s[p]))) ++p;
          }
          tok_.kind = Tok::Number;
          tok_.text = s.substr(b, p - b);
          return;
        }
        if (c == '"') {
          tok_.kind = Tok::String;
          tok_.text = o_.quoted();
          return;
        }
        // Tried before the single characters, or "<=" would come out as "<" and "=".
        static const char* twoChar[] = {"!=", "<=", ">="};
        for (auto t : twoChar)
          if (s.compare(p, 2, t) == 0) {
            tok_.kind = Tok::Punct;
            tok_.text = t;
            p += 2;
            return;
          }
        if (std::string("+-*/(),.=<>{};$?:").find(c) != std::string::npos) {
          tok_.kind = Tok::Punct;
          tok_.text = std::string(1, c);
          ++p;
          // Changed as soon as the parenthesis is read, so the very next call already skips
          // newlines as blanks. An argument list may thus run over several lines, and after the
          // last ")" a newline counts again.
          if (c == '(') ++depth_;
          if (c == ')' && depth_ > 0) --depth_;
          return;
        }
        o_.fail(p, "unexpected '" + std::string(1, c) + "'");
      }
    }
    bool isP(const char* t) const { return tok_.kind == Tok::Punct && tok_.text == t; }
    bool isKw(const char* t) const { return tok_.kind == Tok::Ident && tok_.text == t; }
    void expectP(const char* t) {
      if (!isP(t)) o_.fail(tok_.pos, std::string("expected '") + t + "', found '" + tok_.text + "'");
      next();
    }
    void skipNewlines() {
      while (tok_.kind == Tok::Newline || isP(";")) next();
    }
    SrcLoc here() const { return o_.loc(tok_.pos); }

    // --- scopes of let variables
    void pushScope() { scopes_.emplace_back(); }
    void popScope() { scopes_.pop_back(); }
    // Looks from the innermost scope outwards, so an inner let hides an outer one of the same
    // name. A null result tells primary that the name is not a variable.
    const std::pair<int, StaticType>* findVar(const std::string& n) const {
      for (auto it = scopes_.rbegin(); it != scopes_.rend(); ++it) {
        auto f = it->find(n);
        if (f != it->end()) return &f->second;
      }
      return nullptr;
    }

    // --- statements
    Block blockBody() {
      DepthGuard guard(*this);
      expectP("{");
      Block b;
      for (;;) {
        skipNewlines();
        if (isP("}")) {
          next();
          return b;
        }
        if (tok_.kind == Tok::End) o_.fail(tok_.pos, "missing '}'");
        b.push_back(statement());
        // The brace is tested but not used up, so the loop sees it next and "{ return }" works on
        // one line.
        if (!(tok_.kind == Tok::Newline || isP(";") || isP("}")))
          o_.fail(tok_.pos, "unexpected '" + tok_.text + "' after a statement");
      }
    }
    // The names vanish with the scope, but the slots they took are not given out again.
    Block nestedBlock() {
      pushScope();
      Block b = blockBody();
      popScope();
      return b;
    }
    StmtPtr assignment() {
      auto st = std::make_unique<Stmt>();
      st->kind = StmtKind::Assign;
      st->loc = here();
      expectP("=");
      if (isP(":")) {
        next();
        // After "=:" one of four letters is kept in st->force; without it the field keeps its
        // default.
        if (tok_.kind != Tok::Ident || tok_.text.size() != 1 || std::string("bsdn").find(tok_.text[0]) == std::string::npos)
          o_.fail(tok_.pos, "expected b, s, d or n after '=:'");
        st->force = tok_.text[0];
        next();
      }
      st->expr = expression();
      return st;
    }
    StmtPtr statement() {
      if (isP("=")) return assignment();
      auto st = std::make_unique<Stmt>();
      st->loc = here();
      if (isKw("let")) {
        next();
        if (tok_.kind != Tok::Ident || kKeywords.count(tok_.text)) o_.fail(tok_.pos, "expected a variable name");
        std::string name = tok_.text;
        next();
        expectP("=");
        st->kind = StmtKind::Let;
        // Parsed before the name is entered, so in "let a = a + 1" the a on the right is an outer
        // variable or a cell.
        st->expr = expression();
        // Each let takes a new slot, also when it repeats a name, so letSlots ends as the number
        // of slots the script needs.
        st->slot = sc_.letSlots++;
        scopes_.back()[name] = {st->slot, st->expr->type};
        return st;
      }
      if (isKw("if")) {
        st->kind = StmtKind::If;
        next();
        ExprPtr c = expression();
        Block b = nestedBlock();
        st->branches.emplace_back(std::move(c), std::move(b));
        for (;;) {
          // An elif or else may stand on a later line, so newlines are skipped to look for it. If
          // there is none, all three values go back, because blockBody needs the separator to end
          // the if statement.
          size_t save = o_.p_;
          Token saveTok = tok_;
          int saveDepth = depth_;
          skipNewlines();
          if (isKw("elif")) {
            next();
            ExprPtr c2 = expression();
            Block b2 = nestedBlock();
            st->branches.emplace_back(std::move(c2), std::move(b2));
            continue;
          }
          if (isKw("else")) {
            next();
            st->hasElse = true;
            st->elseBlock = nestedBlock();
            break;
          }
          o_.p_ = save;
          tok_ = saveTok;
          depth_ = saveDepth;
          break;
        }
        return st;
      }
      if (isKw("return")) {
        st->kind = StmtKind::Return;
        next();
        return st;
      }
      st->kind = StmtKind::Eval;
      st->expr = expression();
      return st;
    }

    // --- expressions
    ExprPtr make(ExprKind k, SrcLoc l) {
      auto e = std::make_unique<Expr>();
      e->kind = k;
      e->loc = l;
      return e;
    }
    // Nesting is bounded so that a malformed file cannot exhaust the stack.
    struct DepthGuard {
      DepthGuard(ScriptParser& sp) : p(sp) {
        // The count is shared by blocks, expression and unary, so one pair of parentheses costs
        // two of the 200 levels.
        if (++p.nesting_ > 200) p.o_.fail(p.tok_.pos, "expression nested too deeply");
      }
      ~DepthGuard() { --p.nesting_; }
      ScriptParser& p;
    };
    ExprPtr expression() {
      DepthGuard guard(*this);
      if (isKw("if")) {
        auto e = make(ExprKind::IfThen, here());
        next();
        e->args.push_back(expression());
        if (!isKw("then")) o_.fail(tok_.pos, "expected 'then'");
        next();
        e->args.push_back(expression());
        if (!isKw("else")) o_.fail(tok_.pos, "expected 'else'");
        next();
        e->args.push_back(expression());
        // Equal types carry over, a literal number with a decimal gives a decimal, and any other
        // mix stays Unknown.
        e->type = e->args[1]->type == e->args[2]->type ? e->args[1]->type : StaticType::Unknown;
        if ((e->args[1]->type == StaticType::Num && e->args[2]->type == StaticType::Dec) ||
            (e->args[1]->type == StaticType::Dec && e->args[2]->type == StaticType::Num))
          e->type = StaticType::Dec;
        return e;
      }
      return orExpr();
    }
    // The levels call each other from the weakest binding to the strongest: or, and, not,
    // comparison, sum, product, sign. Each loop hangs the result so far in as the left argument,
    // so a or b or c becomes (a or b) or c.
    ExprPtr orExpr() {
      ExprPtr l = andExpr();
      while (isKw("or")) {
        auto e = make(ExprKind::Or, here());
        next();
        e->args.push_back(std::move(l));
        e->args.push_back(andExpr());
        e->type = StaticType::Bool;
        l = std::move(e);
      }
      return l;
    }
    ExprPtr andExpr() {
      ExprPtr l = notExpr();
      while (isKw("and")) {
        auto e = make(ExprKind::And, here());
        next();
        e->args.push_back(std::move(l));
        e->args.push_back(notExpr());
        e->type = StaticType::Bool;
        l = std::move(e);
      }
      return l;
    }
    // Stands above the comparison, so "not a = b" denies the whole comparison.
    ExprPtr notExpr() {
      if (isKw("not")) {
        auto e = make(ExprKind::Not, here());
        next();
        e->args.push_back(notExpr());
        e->type = StaticType::Bool;
        return e;
      }
      return compare();
    }
    ExprPtr compare() {
      ExprPtr l = additive();
      static const char* ops[] = {"=", "!=", "<", "<=", ">", ">="};
      for (auto op : ops)
        if (isP(op)) {
          auto e = make(ExprKind::Compare, here());
          e->text = op;
          next();
          e->args.push_back(std::move(l));
          e->args.push_back(additive());
          e->type = StaticType::Bool;
          // A second operator is refused with a hint, since "a < b < c" would otherwise stop at
          // the second "<" with a less clear message.
          for (auto op2 : ops)
            if (isP(op2)) o_.fail(tok_.pos, "comparisons do not chain; use and");
          return e;
        }
      return l;
    }
    ExprPtr additive() {
      ExprPtr l = multiplicative();
      while (isP("+") || isP("-")) {
        auto e = make(ExprKind::Arith, here());
        e->text = tok_.text;
        next();
        e->args.push_back(std::move(l));
        e->args.push_back(multiplicative());
        // Arithmetic is typed as a decimal even between two literals; Num is kept for a literal by
        // itself.
        e->type = StaticType::Dec;
        l = std::move(e);
      }
      return l;
    }
    ExprPtr multiplicative() {
      ExprPtr l = unary();
      while (isP("*") || isP("/")) {
        auto e = make(ExprKind::Arith, here());
        e->text = tok_.text;
        next();
        e->args.push_back(std::move(l));
        e->args.push_back(unary());
        e->type = StaticType::Dec;
        l = std::move(e);
      }
      return l;
    }
    ExprPtr unary() {
      DepthGuard guard(*this);
      if (isP("-")) {
        SrcLoc l = here();
        next();
        // A minus directly before a literal becomes part of it: -5 is one Number with the text
        // "-5" and the type Num, not a Negate node.
        if (tok_.kind == Tok::Number) {
          ExprPtr n = primary();
          n->number = n->number.negated();
          n->text = "-" + n->text;
          n->loc = l;
          return n;
        }
        auto e = make(ExprKind::Negate, l);
        e->args.push_back(unary());
        e->type = StaticType::Dec;
        return e;
      }
      return primary();
    }
    std::vector<ExprPtr> arguments() {
      expectP("(");
      std::vector<ExprPtr> args;
      if (isP(")")) {
        next();
        return args;
      }
      // After a comma another expression is required, so a comma before the closing parenthesis is
      // an error.
      for (;;) {
        args.push_back(expression());
        if (isP(",")) {
          next();
          continue;
        }
        expectP(")");
        return args;
      }
    }
    void readSuffix(Expr& e) {
      // Cell$ reads text, Cell? a boolean; the suffix follows the name directly.
      if ((isP("$") || isP("?")) && tok_.pos > 0 && isIdentChar(o_.s_[tok_.pos - 1])) {
        e.readKind = tok_.text == "$" ? ReadKind::Str : ReadKind::Bool;
        next();
      }
      e.type = e.readKind == ReadKind::Dec ? StaticType::Dec : e.readKind == ReadKind::Str ? StaticType::Str : StaticType::Bool;
    }
    ExprPtr primary() {
      SrcLoc l = here();
      if (tok_.kind == Tok::Number) {
        auto e = make(ExprKind::Number, l);
        e->text = tok_.text;
        try {
          e->number = Decimal::parse(tok_.text);
        } catch (const std::exception&) {
          o_.fail(tok_.pos, "bad number '" + tok_.text + "'");
        }
        e->type = StaticType::Num;
        next();
        return e;
      }
      if (tok_.kind == Tok::String) {
        auto e = make(ExprKind::String, l);
        e->text = tok_.text;
        e->type = StaticType::Str;
        next();
        return e;
      }
      if (isP("(")) {
        next();
        ExprPtr e = expression();
        expectP(")");
        return e;
      }
      if (tok_.kind != Tok::Ident) o_.fail(tok_.pos, "expected an expression, found '" + tok_.text + "'");
      std::string name = tok_.text;
      size_t namePos = tok_.pos;
      if (name == "true" || name == "false") {
        auto e = make(ExprKind::Boolean, l);
        e->text = name;
        e->type = StaticType::Bool;
        next();
        return e;
      }
      if (name == "all" || name == "any") {
        // These two are keywords and need their parentheses; arguments may follow after a blank,
        // unlike in an ordinary call.
        auto e = make(name == "all" ? ExprKind::All : ExprKind::Any, l);
        next();
        e->args = arguments();
        if (e->args.empty()) o_.fail(namePos, name + "() needs at least one argument");
        e->type = StaticType::Bool;
        return e;
      }
      if (kKeywords.count(name)) o_.fail(namePos, "unexpected '" + name + "'");
      next();
      // The parenthesis must touch the name. The comparison uses the name as written, before its
      // spelling is changed below.
      if (isP("(") && tok_.pos == namePos + name.size()) {
        auto e = make(ExprKind::Call, l);
        e->text = name;
        // The conditional sum is registered under its stored misspelling; both spellings call it.
        static const std::string kSpelt = "SumAllConditionally", kStored = "SumAllCondionally";
        // Both the stored text and name change, because the selector below is built from name.
        // Anything after the common beginning is kept.
        if (name.compare(0, kSpelt.size(), kSpelt) == 0) e->text = name = kStored + name.substr(kSpelt.size());
        e->args = arguments();
        if (name.find('_') != std::string::npos) {
          // A selector written out: '_' stands for ':' ("RoundDD_NN1" -> "RoundDD:NN1:").
          std::string sel;
          for (char c : name) sel += c == '_' ? ':' : c;
          // A name that ends in "_" has its last colon already: "A_B_" gives "A:B:" and no third
          // colon.
          if (name.back() != '_') sel += ':';
          e->explicitSelector = true;
          e->selector = sel;
        }
        return e;
      }
      if (isP(".") && tok_.pos == namePos + name.size()) {
        next();
        if (tok_.kind != Tok::Ident) o_.fail(tok_.pos, "expected a cell name after '.'");
        std::string cell = tok_.text;
        size_t cellPos = tok_.pos;
        next();
        // With a parenthesis right behind the cell name this is a call, typed as a decimal;
        // otherwise the cell is read, and a suffix may choose the type.
        if (isP("(") && tok_.pos == cellPos + cell.size()) {
          auto e = make(ExprKind::UserCall, l);
          e->page = name;
          e->cell = cell;
          e->args = arguments();
          e->type = StaticType::Dec;
          return e;
        }
        auto e = make(ExprKind::Read, l);
        e->page = name;
        e->cell = cell;
        readSuffix(*e);
        return e;
      }
      // A let variable hides the cell of the same name on this page; writing the page in front
      // still reaches the cell. The type was fixed at the let, so no suffix is read here.
      if (auto v = findVar(name)) {
        auto e = make(ExprKind::Var, l);
        e->text = name;
        e->slot = v->first;
        e->type = v->second;
        return e;
      }
      auto e = make(ExprKind::Read, l);
      // A name without a page means a cell of the script's own page.
      e->page = sc_.page;
      e->cell = name;
      readSuffix(*e);
      return e;
    }

    Parser& o_;
    Script& sc_;
    Token tok_;
    int depth_ = 0;
    int nesting_ = 0;
    // Begins with one empty scope, so scopes_.back() exists before the first pushScope; the braces
    // of each block add and remove their own.
    std::vector<std::map<std::string, std::pair<int, StaticType>>> scopes_{1};
  };

  std::string path_;
  ExpandedText src_;
  UseResolver resolve_;
  // Refers to src_.text and so has to be declared after src_, since members are initialised in
  // this order. A copied Parser would still read the text of the one it came from.
  const std::string& s_;
  std::vector<size_t> lineStarts_;
  size_t p_ = 0;
  // Not owned. It is set by the entry methods before the first line is read, and a use file's
  // parser points to the caller's page.
  PageDef* page_ = nullptr;
  std::map<ElementKind, std::map<std::string, std::string>> defaults_;
  std::map<std::string, ColumnDef> cols_;
  std::map<std::string, int> rows_;
  // Holds until a rows line gives h=.
  int rowHeight_ = 16;
  int useDepth_ = 0;
  std::set<std::string> diagsLists_;
  std::string currentList_;
  bool diagFile_ = false;
};

}  // namespace

ScriptPtr parseScriptText(const std::string& path, std::string_view text, const std::string& page,
                          const std::string& cell, const std::string& selector) {
  // The script text goes through template expansion as well, so repeat works in it. No resolver is
  // needed, because no directives are read.
  Parser p(path, expandTemplates(path, text), nullptr);
  return p.standalone(page, cell, selector);
}

PageDefPtr parsePage(const std::string& path, std::string_view text, const UseResolver& resolveUse) {
  Parser p(path, expandTemplates(path, text), resolveUse);
  return p.run();
}

PageDefPtr parseDiagnosticsFile(const std::string& path, std::string_view text, const std::string& page) {
  Parser p(path, expandTemplates(path, text), nullptr);
  return p.runDiagnostics(page);
}

}  // namespace ld::formula
