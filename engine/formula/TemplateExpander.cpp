/*
 * Turns the raw lines of a form file into expanded text and, for each line written, the number of
 * the source line it came from. expandTemplates numbers the lines and hands the whole range to
 * expandRange, which copies plain lines through substitute and calls itself on the body of a
 * repeat block once per value. The map of loop variables is shared by reference through that
 * recursion, so a level puts back what it changed before it returns. IntExpr reports errors as
 * plain runtime errors, which its callers rethrow as FormError with path and position.
 */
#include "engine/formula/TemplateExpander.h"

#include <cctype>
#include <map>

namespace ld::formula {

namespace {

// The loop runs one step past the last character so that a final line without a newline is stored
// too. "a\nb\n" first gives a, b and an empty piece, and the check after the loop drops that
// piece. An empty text still gives one empty line.
std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  size_t start = 0;
  for (size_t i = 0; i <= text.size(); ++i) {
    if (i == text.size() || text[i] == '\n') {
      std::string l(text.substr(start, i - start));
      if (!l.empty() && l.back() == '\r') l.pop_back();
      lines.push_back(std::move(l));
      start = i + 1;
    }
  }
  if (!lines.empty() && lines.back().empty() && !text.empty() && text.back() == '\n') lines.pop_back();
  return lines;
}

std::string trimmed(const std::string& s) {
  size_t a = s.find_first_not_of(" \t");
  if (a == std::string::npos) return std::string();
  size_t b = s.find_last_not_of(" \t");
  return s.substr(a, b - a + 1);
}

// Matches a whole word: "repeat" and "repeat i=1..3" pass, "repeated" does not.
bool startsWord(const std::string& t, const char* w) {
  size_t n = std::char_traits<char>::length(w);
  return t.compare(0, n, w) == 0 && (t.size() == n || t[n] == ' ' || t[n] == '\t');
}

// Integer expressions of ${...}: + - * / % and parentheses over numbers and loop variables.
class IntExpr {
public:
  // Both arguments are held by reference. A temporary string is fine as long as parse() is called
  // in the same full expression, as the callers here do.
  IntExpr(const std::string& s, const std::map<std::string, long long>& vars) : s_(s), vars_(vars) {}
  long long parse() {
    long long v = sum();
    skip();
    if (p_ != s_.size()) throw std::runtime_error("unexpected '" + std::string(1, s_[p_]) + "' in ${}");
    return v;
  }

private:
  void skip() {
    while (p_ < s_.size() && (s_[p_] == ' ' || s_[p_] == '\t')) ++p_;
  }
  // Folding from the left makes 7-2-1 give (7-2)-1 = 4. Because product() reads the operands, * /
  // and % bind tighter.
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
        v = op == '*' ? v * r : op == '/' ? v / r : v % r;
      } else {
        return v;
      }
    }
  }
  long long atom() {
    // Nesting is bounded so that a malformed file cannot exhaust the stack.
    struct DepthGuard {
      explicit DepthGuard(int& depth) : d(depth) {
        if (++d > 200) throw std::runtime_error("${} expression nested too deeply");
      }
      ~DepthGuard() { --d; }
      int& d;
    } guard(depth_);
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
      // The minus applies to the next atom before any operator does, so -7/2 is (-7)/2 = -3,
      // truncated toward zero. The recursion passes the depth guard again, so a long run of minus
      // signs is bounded like parentheses are.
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
  int depth_ = 0;
};

const int kMaxRepeatDepth = 16;

struct SrcLine {
  std::string text;
  int line;
};

void expandRange(const std::string& path, const std::vector<SrcLine>& lines, size_t begin, size_t end,
                 std::map<std::string, long long>& vars, ExpandedText& out, int depth);

std::string substitute(const std::string& path, const SrcLine& l, const std::map<std::string, long long>& vars) {
  // Outside every repeat block the map is empty, so a ${...} there is copied literally and not
  // evaluated.
  if (vars.empty() || l.text.find("${") == std::string::npos) return l.text;
  std::string out;
  size_t i = 0;
  while (i < l.text.size()) {
    if (l.text[i] == '$' && i + 1 < l.text.size() && l.text[i + 1] == '{') {
      // The first closing brace ends the expression; braces do not nest.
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
  // Line i is itself a repeat, so the count rises to 1 at once. For repeat, repeat, end, end it
  // runs 1, 2, 1, 0 and the fourth line is returned.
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

void expandRange(const std::string& path, const std::vector<SrcLine>& lines, size_t begin, size_t end,
                 std::map<std::string, long long>& vars, ExpandedText& out, int depth) {
  for (size_t i = begin; i < end; ++i) {
    std::string t = trimmed(lines[i].text);
    if (startsWord(t, "repeat")) {
      // The outermost block is met at depth 0, so 16 levels pass and the seventeenth is refused.
      if (depth >= kMaxRepeatDepth) throw FormError(path, lines[i].line, 1, "repeat blocks nest too deeply");
      size_t close = matchingEnd(path, lines, i, end);
      // repeat v=a..b
      std::string range = substitute(path, SrcLine{trimmed(t.substr(6)), lines[i].line}, vars);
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
      // Allows at most 100000 passes per block. A last value below the first is no error: the loop
      // does not run and the block adds nothing.
      if (b - a >= 100000) throw FormError(path, lines[i].line, 1, "repeat range too large");
      // An inner block may reuse the name of an outer one; the outer value is kept here and
      // restored after the loop.
      bool had = vars.count(var) != 0;
      long long saved = had ? vars[var] : 0;
      for (long long v = a; v <= b; ++v) {
        vars[var] = v;
        expandRange(path, lines, i + 1, close, vars, out, depth + 1);
      }
      if (had) vars[var] = saved;
      else vars.erase(var);
      // Continues at the end line, and the loop's own increment then steps over it.
      i = close;
      continue;
    }
    if (t == "end") throw FormError(path, lines[i].line, 1, "end without repeat");
    out.text += substitute(path, lines[i], vars);
    out.text += '\n';
    out.origin.push_back(lines[i].line);
  }
}

}  // namespace

ExpandedText expandTemplates(const std::string& path, std::string_view text) {
  std::vector<SrcLine> lines;
  int n = 0;
  for (auto& l : splitLines(text)) lines.push_back(SrcLine{l, ++n});
  ExpandedText out;
  std::map<std::string, long long> vars;
  expandRange(path, lines, 0, lines.size(), vars, out, 0);
  return out;
}

}  // namespace ld::formula
