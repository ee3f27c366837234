/*
 * Reads the package data texts line by line into checked records and stops at the first bad line.
 * A line reader cuts each line into tokens; the parsers ask it for tokens by position, check them
 * against what earlier lines gave, and add to their result. Packages are put together from form
 * entries that a callback hands over, by take, drop and optional lines that act in file order.
 * Rate tables are also searched here, where the first fitting bracket wins.
 */
#include "forms/packages/PackageDataParser.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace ld {

namespace {

// The kind keeps quoted text apart from bare words, so a quoted "-" is a text while a bare - can
// mean none. Equals and Slash carry their own character as text, which lets an error message quote
// any token.
struct Token {
  enum Kind { Word, Quoted, Equals, Slash };
  Kind kind;
  std::string text;
};

// One line of a data file cut into tokens; a '#' where a token could start ends the line.
class LineReader {
public:
  // The text is only viewed, so its storage must outlive the reader; the file name is copied.
  LineReader(const std::string& file, std::string_view text) : file_(file), text_(text) {}

  // Moves to the next line that holds a token; false at the end of the text.
  bool next() {
    while (pos_ < text_.size()) {
      size_t end = text_.find('\n', pos_);
      if (end == std::string_view::npos) end = text_.size();
      std::string_view line = text_.substr(pos_, end - pos_);
      pos_ = end + 1;
      // Counted before the line is cut, because a failure inside lex reports line_. Blank and
      // comment lines count too, so the reported number is the line's place in the file.
      ++line_;
      tokens_ = lex(line);
      if (!tokens_.empty()) return true;
    }
    return false;
  }

  // next() refills this same vector, so a reference to the vector stays usable from line to line,
  // while references to a token or its text, as word() and quoted() answer, end with the line.
  const std::vector<Token>& tokens() const { return tokens_; }
  [[noreturn]] void fail(const std::string& message) const { throw PackageDataError(file_, line_, message); }

  const std::string& word(size_t i, const char* what) const {
    if (i >= tokens_.size() || tokens_[i].kind != Token::Word) fail(std::string("expected ") + what);
    return tokens_[i].text;
  }
  const std::string& quoted(size_t i, const char* what) const {
    if (i >= tokens_.size() || tokens_[i].kind != Token::Quoted) fail(std::string("expected ") + what + " in quotes");
    return tokens_[i].text;
  }
  // Takes the index after the last token the record may have; without this call, extra tokens on a
  // line would be silently ignored.
  void expectEnd(size_t i) const {
    if (i < tokens_.size()) fail("unexpected '" + tokens_[i].text + "'");
  }

private:
  // A word ends at a blank, a quote, = or /, so prov="Ontario" gives Word, Equals, Quoted without
  // any spaces. A # inside a word belongs to it: a#b is one word, but a #b is the word a and a
  // comment.
  std::vector<Token> lex(std::string_view s) const {
    std::vector<Token> out;
    size_t i = 0;
    while (i < s.size()) {
      char c = s[i];
      if (c == ' ' || c == '\t' || c == '\r') {
        ++i;
      } else if (c == '#') {
        break;
      } else if (c == '=') {
        out.push_back({Token::Equals, "="});
        ++i;
      } else if (c == '/') {
        out.push_back({Token::Slash, "/"});
        ++i;
      } else if (c == '"') {
        std::string t;
        ++i;
        bool closed = false;
        while (i < s.size()) {
          char d = s[i++];
          if (d == '"') {
            closed = true;
            break;
          }
          if (d == '\\') {
            // A backslash that ends the line has nothing to escape; leaving the loop here reports
            // it as a missing closing quote.
            if (i >= s.size()) break;
            char e = s[i++];
            if (e == '"' || e == '\\') t += e;
            else if (e == 't') t += '\t';
            else if (e == 'n') t += '\n';
            else fail(std::string("unknown escape \\") + e);
          } else {
            t += d;
          }
        }
        if (!closed) fail("text without closing quote");
        out.push_back({Token::Quoted, std::move(t)});
      } else {
        size_t start = i;
        while (i < s.size() && s[i] != ' ' && s[i] != '\t' && s[i] != '\r' && s[i] != '"' && s[i] != '=' &&
               s[i] != '/')
          ++i;
        out.push_back({Token::Word, std::string(s.substr(start, i - start))});
      }
    }
    return out;
  }

  std::string file_;
  std::string_view text_;
  size_t pos_ = 0;
  int line_ = 0;
  std::vector<Token> tokens_;
};

// The whole text must be one finite number: 12x fails because ptr stops before the end, and inf or
// nan, which from_chars accepts, fail the last test. The locale plays no part.
bool readNumber(const std::string& t, double& out) {
  const char* first = t.data();
  const char* last = t.data() + t.size();
  auto [ptr, ec] = std::from_chars(first, last, out);
  return ec == std::errc() && ptr == last && std::isfinite(out);
}

// Keeps empty parts, so a,,b gives three and an empty text gives one. The result therefore has at
// least one element, and callers find stray commas as empty names.
std::vector<std::string> splitCommas(const std::string& s) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t comma = s.find(',', start);
    out.push_back(s.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

// A text value: a quoted text, or "-" for none.
std::optional<std::string> readText(const LineReader& r, size_t& i, const std::string& key) {
  // Moves i past the one token it used, so the caller goes on from there.
  const auto& tk = r.tokens();
  if (i < tk.size() && tk[i].kind == Token::Quoted) return tk[i++].text;
  if (i < tk.size() && tk[i].kind == Token::Word && tk[i].text == "-") {
    ++i;
    return std::nullopt;
  }
  r.fail("expected a quoted text or - for " + key);
}

}  // namespace

std::vector<std::string> parseNameList(const std::string& file, std::string_view text) {
  std::vector<std::string> out;
  std::set<std::string> seen;
  LineReader r(file, text);
  while (r.next()) {
    const std::string& name = r.word(0, "a name");
    r.expectEnd(1);
    if (!seen.insert(name).second) r.fail("name " + name + " listed twice");
    out.push_back(name);
  }
  return out;
}

// Accepts exactly one line with tokens, such as last 120; comments and blank lines around it do no
// harm.
int parsePageRange(const std::string& file, std::string_view text) {
  LineReader r(file, text);
  if (!r.next()) r.fail("expected \"last N\"");
  if (r.word(0, "last") != "last") r.fail("expected \"last N\"");
  const std::string& n = r.word(1, "the last page id");
  int last = 0;
  auto [ptr, ec] = std::from_chars(n.data(), n.data() + n.size(), last);
  if (ec != std::errc() || ptr != n.data() + n.size() || last < 1) r.fail("expected a page id, found " + n);
  r.expectEnd(2);
  if (r.next()) r.fail("unexpected line after the last page id");
  return last;
}

std::vector<std::pair<std::string, std::string>> parsePageIds(const std::string& file, std::string_view text,
                                                              int last) {
  // Slot n - 1 stands for page id n, prefilled so that ids without a line keep the placeholder. A
  // last of 0 or less gives no slots, and then any id line fails the range check.
  std::vector<std::string> pages(static_cast<size_t>(last > 0 ? last : 0), "PAGE_NONE");
  std::vector<bool> given(pages.size(), false);
  std::set<std::string> names;
  LineReader r(file, text);
  while (r.next()) {
    const std::string& id = r.word(0, "a page id");
    const std::string& page = r.word(1, "a page name");
    r.expectEnd(2);
    int n = 0;
    // Only plain decimal text passes. A leading zero is refused, so 7 and 07 cannot both stand for
    // one id, and the signs are refused as well.
    auto [ptr, ec] = std::from_chars(id.data(), id.data() + id.size(), n);
    if (ec != std::errc() || ptr != id.data() + id.size() || (id.size() > 1 && id[0] == '0') || id[0] == '+' ||
        id[0] == '-')
      r.fail("page id '" + id + "' is not a number");
    if (n < 1 || n > last) r.fail("page id " + id + " is outside 1 to " + std::to_string(last));
    if (given[static_cast<size_t>(n - 1)]) r.fail("page id " + id + " given twice");
    // The placeholder is refused as a page name because a listed one could not be told from an id
    // that was left out.
    if (page == "PAGE_NONE") r.fail("list only the ids that name a page");
    if (!names.insert(page).second) r.fail("page " + page + " numbered twice");
    given[static_cast<size_t>(n - 1)] = true;
    pages[static_cast<size_t>(n - 1)] = page;
  }
  std::vector<std::pair<std::string, std::string>> out;
  out.reserve(pages.size());
  // With last 3 and the single line "3 S8", this answers 1 PAGE_NONE, 2 PAGE_NONE, 3 S8.
  for (size_t i = 0; i < pages.size(); ++i) out.emplace_back(std::to_string(i + 1), pages[i]);
  return out;
}

std::vector<ConstantRow> parseConstants(const std::string& file, std::string_view text) {
  static const std::set<std::string> kinds = {"Script", "UserOption", "Application", "String", "Numeric"};
  std::vector<ConstantRow> out;
  std::set<std::string> names;
  LineReader r(file, text);
  while (r.next()) {
    ConstantRow row;
    row.name = r.word(0, "a constant name");
    row.kind = r.word(1, "a kind");
    if (!kinds.count(row.kind)) r.fail("unknown kind " + row.kind);
    // A Script row names its operation as a bare word, every other kind needs quotes. The value
    // stays text: a Numeric one is not checked here for being a number.
    row.value = row.kind == "Script" ? r.word(2, "an operation name") : r.quoted(2, "a value");
    r.expectEnd(3);
    if (!names.insert(row.name).second) r.fail("constant " + row.name + " given twice");
    out.push_back(std::move(row));
  }
  return out;
}

// A row is either "id = point value" or "id lower upper value"; the = in second place decides.
// Rows of one table may stand apart in the file, and their order within the table is kept because
// look-up depends on it.
std::vector<RateTable> parseRateTables(const std::string& file, std::string_view text) {
  std::vector<RateTable> out;
  LineReader r(file, text);
  auto number = [&r](size_t i, const char* what) {
    double d = 0;
    if (!readNumber(r.word(i, what), d)) r.fail(std::string("expected ") + what + ", found " + r.tokens()[i].text);
    return d;
  };
  while (r.next()) {
    const double id = number(0, "a table id");
    RateBracket b;
    const auto& tk = r.tokens();
    if (tk.size() > 1 && tk[1].kind == Token::Equals) {
      b.point = true;
      b.lower = b.upper = number(2, "a point");
      b.value = number(3, "a value");
      r.expectEnd(4);
    } else {
      b.lower = number(1, "a lower bound");
      const std::string& upper = r.word(2, "an upper bound");
      // The star is the only way to write an unbounded bracket, since number() refuses infinity.
      b.upper = upper == "*" ? std::numeric_limits<double>::infinity() : number(2, "an upper bound");
      if (!(b.lower < b.upper)) r.fail("lower bound not below upper bound");
      b.value = number(3, "a value");
      r.expectEnd(4);
    }
    // Searched again for each row, as adding a table can move the others in memory and leave an
    // older pointer dangling. Ids are compared exactly, so 1 and 1.0 name the same table.
    RateTable* table = nullptr;
    for (auto& t : out)
      if (t.id == id) table = &t;
    if (!table) {
      out.push_back(RateTable{id, {}});
      table = &out.back();
    }
    table->brackets.push_back(b);
  }
  return out;
}

// NaN arguments are answered up front. An unknown table and an amount outside all brackets both
// give 0, which a caller cannot tell from a bracket whose value is 0.
double rateLookUp(const std::vector<RateTable>& tables, double amount, double tableId) {
  if (std::isnan(amount) || std::isnan(tableId)) return 0;
  for (const auto& t : tables) {
    if (t.id != tableId) continue;
    for (const auto& b : t.brackets) {
      // The lower bound belongs to a bracket and the upper one does not. With brackets 0 to 100
      // and 100 to *, an amount of 100 fails 100 < 100 in the first and takes the second. The
      // isinf test lets an infinite amount into an unbounded bracket.
      if (b.point ? amount == b.lower : (amount >= b.lower && (amount < b.upper || std::isinf(b.upper))))
        return b.value;
    }
    return 0;
  }
  return 0;
}

// Each line is a form with key=value attributes in any order, or a default that sets the province
// for the forms below it. Checks that involve several attributes wait until the whole line is
// read.
std::vector<PackageFormEntry> parseFormEntries(const std::string& file, std::string_view text) {
  std::vector<PackageFormEntry> out;
  std::set<std::string> names;
  std::optional<std::string> defaultProvince;
  LineReader r(file, text);
  while (r.next()) {
    const std::string& kind = r.word(0, "form or default");
    const auto& tk = r.tokens();
    if (kind == "default") {
      size_t i = 1;
      if (r.word(i, "prov") != "prov" || i + 1 >= tk.size() || tk[i + 1].kind != Token::Equals)
        r.fail("expected prov=");
      i += 2;
      // Holds until the next default line; prov=- clears it again. A form's own prov attribute
      // replaces it for that form alone.
      defaultProvince = readText(r, i, "prov");
      r.expectEnd(i);
      continue;
    }
    if (kind != "form") r.fail("unknown record " + kind);
    PackageFormEntry e;
    e.visible = false;
    e.name = r.word(1, "a form name");
    e.province = defaultProvince;
    std::set<std::string> keys;
    bool hasPages = false, hasFlags = false;
    size_t i = 2;
    while (i < tk.size()) {
      const std::string key = r.word(i, "an attribute");
      if (i + 1 >= tk.size() || tk[i + 1].kind != Token::Equals) r.fail("expected = after " + key);
      i += 2;
      if (!keys.insert(key).second) r.fail("attribute " + key + " given twice");
      // Reads both languages, as in title="Income"/"Revenu". Either side may be -, but the slash
      // is required, so a forgotten translation fails instead of passing unnoticed.
      auto pair = [&](std::optional<std::string>& en, std::optional<std::string>& fr) {
        en = readText(r, i, key);
        if (i >= tk.size() || tk[i].kind != Token::Slash) r.fail("expected English/French pair for " + key);
        ++i;
        fr = readText(r, i, key);
      };
      if (key == "pages") {
        e.pages = splitCommas(r.word(i++, "page names"));
        std::set<std::string> seen;
        for (const auto& p : e.pages) {
          if (p.empty()) r.fail("empty page name");
          if (!seen.insert(p).second) r.fail("page " + p + " listed twice");
        }
        hasPages = true;
      } else if (key == "flags") {
        const std::string& f = r.word(i++, "flags");
        // A form without flags must say flags=-, because leaving the attribute out is an error
        // below.
        if (f != "-") {
          for (const auto& flag : splitCommas(f)) {
            if (flag == "multi") e.allowMultipleInstances = true;
            else if (flag == "federal") e.federal = true;
            else if (flag == "required") e.required = true;
            else if (flag == "visible") e.visible = true;
            else r.fail("unknown flag '" + flag + "'");
          }
        }
        hasFlags = true;
      } else if (key == "prov") {
        e.province = readText(r, i, key);
      } else if (key == "jump") {
        e.formJump = readText(r, i, key);
      } else if (key == "cat") {
        pair(e.category, e.frCategory);
      } else if (key == "kw") {
        pair(e.keyWords, e.frKeyWords);
      } else if (key == "title") {
        pair(e.title, e.frTitle);
      } else if (key == "desc") {
        pair(e.description, e.frDescription);
      } else {
        r.fail("unknown attribute " + key);
      }
    }
    // Must come before the first page is looked at: front() needs a non-empty list, and a pages
    // attribute guarantees one.
    if (!hasPages) r.fail("form " + e.name + " has no pages");
    if (!hasFlags) r.fail("form " + e.name + " has no flags");
    if (e.pages.front() != e.name) r.fail("first page of " + e.name + " is " + e.pages.front());
    // Holds in both directions: the flag with province Ontario fails, and so does province
    // "Federal" without the flag. The province may come from the default line.
    if (e.federal != (e.province && *e.province == "Federal"))
      r.fail("form " + e.name + ": the federal flag goes with province \"Federal\" only");
    if (!names.insert(e.name).second) r.fail("form " + e.name + " given twice");
    out.push_back(std::move(e));
  }
  return out;
}

// The lists that entriesOf answers must stay at their addresses during the whole call, since
// entries are recognised by pointer when several packages take them. Lines act on what earlier
// lines built, so a package is declared before it is used and a form taken before it is dropped.
std::vector<PackageDefinition> parsePackages(const std::string& file, std::string_view text,
                                             const EntryFileReader& entriesOf) {
  // Names and pages are views into the shared entries, which outlive the packages being built.
  struct Building {
    PackageDefinition def;
    std::unordered_set<std::string_view> forms;
    std::unordered_map<std::string_view, std::string_view> pageOwner;  // page -> form
  };
  std::vector<Building> packages;
  // One shared entry for each entry of a file, however many packages take it.
  std::unordered_map<const PackageFormEntry*, std::shared_ptr<const PackageFormEntry>> shared;
  LineReader r(file, text);
  // The reference is good only until another package is added, which may move the vector's
  // elements; callers use it within one line.
  auto findPackage = [&](const std::string& name) -> Building& {
    for (auto& p : packages)
      if (p.def.name == name) return p;
    r.fail("unknown package \"" + name + "\"");
  };
  auto entryIndex = [&](Building& p, const std::string& form) -> size_t {
    for (size_t k = 0; k < p.def.entries.size(); ++k)
      if (p.def.entries[k]->name == form) return k;
    r.fail("package \"" + p.def.name + "\" holds no form " + form);
  };
  while (r.next()) {
    const std::string& kind = r.word(0, "a record");
    const auto& tk = r.tokens();
    if (kind == "package") {
      const std::string& name = r.quoted(1, "a package name");
      r.expectEnd(2);
      for (const auto& p : packages)
        if (p.def.name == name) r.fail("package \"" + name + "\" declared twice");
      packages.push_back(Building{PackageDefinition{name, {}}, {}, {}});
    } else if (kind == "take") {
      Building& p = findPackage(r.quoted(1, "a package name"));
      const std::string& source = r.word(2, "an entry file");
      const std::vector<PackageFormEntry>* entries = entriesOf(source);
      if (!entries) r.fail("no entry file " + source);
      std::vector<const PackageFormEntry*> chosen;
      // A take line without form names takes the whole file in its order; with names, it takes
      // just those, in the order written.
      if (tk.size() == 3) {
        for (const auto& e : *entries) chosen.push_back(&e);
      } else {
        for (size_t i = 3; i < tk.size(); ++i) {
          const std::string& form = r.word(i, "a form name");
          const PackageFormEntry* found = nullptr;
          for (const auto& e : *entries)
            if (e.name == form) found = &e;
          if (!found) r.fail(source + " has no form " + form);
          chosen.push_back(found);
        }
      }
      // Within one package a form name and a page name each have a single owner. Both are checked
      // before the entry is added, and entries of the same take line are checked against each
      // other too.
      for (const PackageFormEntry* e : chosen) {
        if (p.forms.count(e->name)) r.fail("form " + e->name + " taken twice into \"" + p.def.name + "\"");
        for (const auto& page : e->pages) {
          auto owner = p.pageOwner.find(page);
          if (owner != p.pageOwner.end())
            r.fail("page " + page + " of " + e->name + " already belongs to " + std::string(owner->second));
        }
        // The first take copies the entry, later takes reuse that copy. The names stored below
        // must view this copy and not e, whose storage belongs to the caller.
        auto& entry = shared[e];
        if (!entry) entry = std::make_shared<const PackageFormEntry>(*e);
        p.forms.insert(entry->name);
        for (const auto& page : entry->pages) p.pageOwner[page] = entry->name;
        p.def.entries.push_back(entry);
      }
    } else if (kind == "drop" || kind == "optional") {
      Building& p = findPackage(r.quoted(1, "a package name"));
      if (tk.size() < 3) r.fail("expected form names");
      for (size_t i = 2; i < tk.size(); ++i) {
        const size_t k = entryIndex(p, r.word(i, "a form name"));
        auto& entry = p.def.entries[k];
        if (kind == "optional") {
          // Other packages may hold this same object, so the flag is cleared on a copy: if A and B
          // share a form, making it optional in A leaves it required in B. The views in p still
          // point into the former object, which shared keeps alive.
          if (entry->required) {
            auto copy = std::make_shared<PackageFormEntry>(*entry);
            copy->required = false;
            entry = std::move(copy);
          }
        } else {
          // The views of the dropped entry go before the entry itself.
          for (const auto& page : entry->pages) p.pageOwner.erase(page);
          p.forms.erase(entry->name);
          // Erasing closes the gap, so the remaining entries keep their order and the next name on
          // the line needs a new index search.
          p.def.entries.erase(p.def.entries.begin() + static_cast<std::ptrdiff_t>(k));
        }
      }
    } else {
      r.fail("unknown record " + kind);
    }
  }
  std::vector<PackageDefinition> out;
  out.reserve(packages.size());
  // Only the definitions leave; the look-up sets with their views end here, and the packages keep
  // the entries alive by themselves.
  for (auto& p : packages) out.push_back(std::move(p.def));
  return out;
}

}  // namespace ld
