/*
 * Parses the font, colour and formatter style files into tables, makes fonts and formatters from
 * their rows, and packs the formatter table into a compact record and back. readLines splits a
 * text into heads and attributes, Fields reads and checks the attributes of one line, and done()
 * then refuses what was left unread. For formatters, kindSpecs decides which attributes a kind
 * takes and which factory makes it. Errors throw StyleFileError, so a parser gives a whole table
 * or none. writeFormatterTable and readFormatterTable must keep the same field order.
 */
#include "forms/styles/StyleTables.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <functional>
#include <limits>
#include <set>

#include "engine/elements/DateFormatters.h"
#include "engine/elements/DefaultFormatter.h"
#include "engine/elements/IdentifierFormatters.h"
#include "engine/elements/NumberFormatters.h"
#include "kits/helperkit/CompactRecord.h"

namespace ld {

// what() joins the parts, as in "colors.txt:4: repeated attribute red", while the members keep
// them apart.
StyleFileError::StyleFileError(const std::string& file, int line, const std::string& message)
    : std::runtime_error(file + ":" + std::to_string(line) + ": " + message), file_(file), line_(line),
      message_(message) {}

namespace {

// ---- Lines: `<head> key=value key="text" flag ...` ----

struct Attr {
  std::string key;
  std::string value;
  // Set by Fields::text() and checked by Fields::done().
  bool used = false;
};

struct Line {
  // Counts from 1 and includes blank and comment lines, so it matches what an editor shows.
  int number = 0;
  std::string head;
  std::vector<Attr> attrs;
};

// '\r' counts as a blank, so files with "\r\n" line ends read the same.
bool isSpace(char c) { return c == ' ' || c == '\t' || c == '\r'; }
bool isNameChar(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_';
}
bool isName(const std::string& s) {
  // A name may not start with a digit; parseFormatterTable relies on this when it splits a name
  // from its number.
  return !s.empty() && !(s[0] >= '0' && s[0] <= '9') && std::all_of(s.begin(), s.end(), isNameChar);
}

// Splits a text into its non-blank lines; comments and blank lines are dropped.
std::vector<Line> readLines(const std::string& file, std::string_view text) {
  std::vector<Line> lines;
  int number = 0;
  std::size_t pos = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    // The last line may lack a newline; pos then moves past the end and the loop stops.
    if (end == std::string_view::npos) end = text.size();
    std::string_view s = text.substr(pos, end - pos);
    // Moved on before the line is read, so the continue for a blank line cannot repeat it.
    pos = end + 1;
    ++number;
    auto fail = [&](const std::string& m) { throw StyleFileError(file, number, m); };

    Line line;
    line.number = number;
    std::size_t i = 0;
    auto skipBlanks = [&] {
      while (i < s.size() && isSpace(s[i])) ++i;
    };
    // '#' starts a comment outside quotes, even straight after a value: red=5#x reads as 5. A
    // value that contains '#' has to be quoted.
    auto atEnd = [&] { return i >= s.size() || s[i] == '#'; };
    skipBlanks();
    if (atEnd()) continue;
    while (!atEnd()) {
      if (s[i] == '"') fail("a quoted text must follow key=");
      std::string key;
      while (i < s.size() && !isSpace(s[i]) && s[i] != '=' && s[i] != '"' && s[i] != '#') key += s[i++];
      if (!isName(key)) fail("bad name '" + key + "'");
      // Stays unset for a bare flag, which differs from key="" with its empty text.
      std::optional<std::string> value;
      if (i < s.size() && s[i] == '=') {
        ++i;
        std::string v;
        if (i < s.size() && s[i] == '"') {
          ++i;
          bool closed = false;
          while (i < s.size()) {
            char c = s[i++];
            if (c == '"') {
              closed = true;
              break;
            }
            if (c == '\\') {
              // A backslash at the end of the line leaves closed false, so it is reported as an
              // unterminated text. Quoted text cannot run over a line end; a newline is written as
              // \n.
              if (i >= s.size()) break;
              char e = s[i++];
              switch (e) {
                case '"': v += '"'; break;
                case '\\': v += '\\'; break;
                case 'n': v += '\n'; break;
                case 't': v += '\t'; break;
                default: fail(std::string("unknown escape '\\") + e + "'");
              }
              continue;
            }
            v += c;
          }
          if (!closed) fail("unterminated text");
        } else {
          while (i < s.size() && !isSpace(s[i]) && s[i] != '#') {
            if (s[i] == '"' || s[i] == '=') fail("unexpected '" + std::string(1, s[i]) + "' in the value of " + key);
            v += s[i++];
          }
          // An empty value has to be written as key="", so a forgotten value is not taken for an
          // empty one.
          if (v.empty()) fail("no value for " + key);
        }
        value = std::move(v);
      }
      // A blank or a comment must follow each item, so a="x"b=1 is refused instead of being read
      // as two attributes.
      if (i < s.size() && !isSpace(s[i]) && s[i] != '#') fail("unexpected '" + std::string(1, s[i]) + "'");
      if (line.head.empty()) {
        if (value) fail("a line starts with a name, not " + key + "=");
        line.head = key;
      } else {
        // Refused here because Fields::text() stops at the first match and would hide the second
        // value.
        for (auto& a : line.attrs)
          if (a.key == key) fail("repeated attribute " + key);
        // A bare name stands for 1, so bold and bold=1 mean the same.
        line.attrs.push_back(Attr{key, value ? *value : std::string("1")});
      }
      skipBlanks();
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

// Reads the attributes of one line by key; done() refuses those left unread.
class Fields {
public:
  Fields(const std::string& file, Line& line) : file_(file), line_(line) {}

  [[noreturn]] void fail(const std::string& message) const { throw StyleFileError(file_, line_.number, message); }

  // Does not mark the attribute as used, so one that is tested but never read is still refused by
  // done().
  bool has(const std::string& key) const {
    return std::any_of(line_.attrs.begin(), line_.attrs.end(), [&](const Attr& a) { return a.key == key; });
  }
  // The other readers all go through here, which is what marks an attribute as used. An absent key
  // throws, so optional ones need has() first.
  const std::string& text(const std::string& key) {
    for (auto& a : line_.attrs)
      if (a.key == key) {
        a.used = true;
        return a.value;
      }
    fail(line_.head + " needs " + key + "=");
  }
  std::string nonEmptyText(const std::string& key) {
    const std::string& v = text(key);
    if (v.empty()) fail(key + " must not be empty");
    return v;
  }
  bool flag(const std::string& key) {
    const std::string& v = text(key);
    if (v == "1") return true;
    if (v == "0") return false;
    fail(key + " must be 0 or 1, not '" + v + "'");
  }
  bool optionalFlag(const std::string& key) { return has(key) ? flag(key) : false; }
  long integer(const std::string& key, long min, long max) {
    const std::string& v = text(key);
    long n = 0;
    // The whole value must be consumed: "12x" stops at the x and is refused, as are an empty text,
    // a leading "+" and a number too large for long.
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), n);
    if (ec != std::errc() || p != v.data() + v.size() || n < min || n > max)
      fail(key + " must be a whole number from " + std::to_string(min) + " to " + std::to_string(max) + ", not '" +
           v + "'");
    return n;
  }
  template <class T>
  T real(const std::string& key, T min, T max) {
    const std::string& v = text(key);
    T x = 0;
    auto [p, ec] = std::from_chars(v.data(), v.data() + v.size(), x);
    // from_chars accepts "inf" and "nan", and a NaN would slip through both range tests because
    // its comparisons are false, hence isfinite.
    if (ec != std::errc() || p != v.data() + v.size() || !std::isfinite(x) || x < min || x > max)
      fail(key + " must be a number from " + trim(min) + " to " + trim(max) + ", not '" + v + "'");
    return x;
  }
  // Call it after the last read of a line; an attribute not read by then counts as unknown.
  void done() const {
    for (auto& a : line_.attrs)
      if (!a.used) fail("unknown attribute " + a.key + " for " + line_.head);
  }

private:
  template <class T>
  static std::string trim(T x) {
    // to_string writes six decimals, so 500 comes out as "500.000000" and is cut to "500". Without
    // the test for a point, a plain "500" would be cut to "5".
    std::string s = std::to_string(x);
    if (s.find('.') != std::string::npos) {
      while (!s.empty() && s.back() == '0') s.pop_back();
      if (!s.empty() && s.back() == '.') s.pop_back();
    }
    return s;
  }
  // Both are references, so the file name and the line must outlive this object. The line is not
  // const because reading marks its attributes.
  const std::string& file_;
  Line& line_;
};

// Refuses a name seen before in the same file.
class Names {
public:
  void add(const std::string& file, const Line& line) {
    // emplace leaves an existing entry alone, so on a repeat it->second is still the line of the
    // first use.
    auto [it, fresh] = lines_.emplace(line.head, line.number);
    if (!fresh)
      throw StyleFileError(file, line.number,
                           "repeated name " + line.head + " (first on line " + std::to_string(it->second) + ")");
  }

private:
  std::map<std::string, int> lines_;
};

// The pointer goes into the vector and holds only until the rows change or the table goes away;
// null means no such name.
template <class Row>
const Row* findByName(const std::vector<Row>& rows, const std::string& name) {
  for (auto& r : rows)
    if (r.name == name) return &r;
  return nullptr;
}

// ---- Formatter kinds ----

struct KindSpec {
  std::vector<std::string> keys;  // every attribute, in the factory's order
  std::function<TaxFormatterPtr(const FormatterStyle&)> make;
};

// To add a kind, list its keys here and make sure readFormatterField knows each one. A key it does
// not know is skipped there, and done() then refuses the attribute on every line that has it.
const std::map<std::string, KindSpec>& kindSpecs() {
  using S = const FormatterStyle&;
  static const std::map<std::string, KindSpec> specs = {
      {"DefaultFormatter",
       {{"align"}, [](S s) { return DefaultFormatter::withAlign(s.kind, s.hAlign); }}},
      {"FederalBusinessNumberFormatter",
       {{"align"},
        [](S s) {
          return FederalBusinessNumberFormatter::makeFederalBusinessNumberFormatter(s.kind, s.hAlign);
        }}},
      {"OntarioBusinessNumberFormatter",
       {{"align"},
        [](S s) { return DefaultFormatter::makeOntarioBusinessNumberFormatter(s.kind, s.hAlign); }}},
      {"AlbertaBusinessNumberFormatter",
       {{"align"},
        [](S s) { return DefaultFormatter::makeAlbertaBusinessNumberFormatter(s.kind, s.hAlign); }}},
      {"SINFormatter", {{"align"}, [](S s) { return SINFormatter::withAlign(s.kind, s.hAlign); }}},
      {"DateYearFormatter",
       {{"align"}, [](S s) { return DateYearFormatter::withAlign(s.kind, s.hAlign); }}},
      {"NameFormatter",
       {{"align"}, [](S s) { return NameFormatter::withAlign(s.kind, s.hAlign); }}},
      {"DateFormatter",
       {{"align", "sep"},
        [](S s) {
          return fieldformat::DateFormatter::makeDateFormatter(s.kind, s.hAlign,
                                                               s.separator);
        }}},
      {"TelephoneFormatter",
       {{"align", "sep"},
        [](S s) {
          return TelePhoneFormatter::makeTelephoneFormatter(s.kind, s.hAlign, s.separator);
        }}},
      {"CanadianPostalCodeFormatter",
       {{"align", "sep"},
        [](S s) {
          return CanadianPostalCodeFormatter::makePostalCodeFormatter(
              s.kind, s.hAlign, s.separator);
        }}},
      {"DateYearMonthFormatter",
       {{"align", "sep"},
        [](S s) {
          return DateYearMonthFormatter::makeYearMonthSeparatorFormatter(s.kind, s.hAlign,
                                                                         s.separator);
        }}},
      {"TextFormatter",
       {{"mask", "align"},
        [](S s) { return TextFormatter::makeTextFormatter(s.kind, s.formatString, s.hAlign); }}},
      {"NumericFormatter",
       {{"neg", "negonly", "dec", "show", "lower", "upper", "align"},
        [](S s) {
          return NumericFormatter::makeNumericFormatter(
                  s.kind, s.allowNegative, s.allowNegativeOnly, s.nDecimals, s.stringForDisplay, s.lowerBound,
                  s.upperBound, s.hAlign);
        }}},
      {"NumericTextFormatter",
       {{"digits", "align"},
        [](S s) {
          // Made by NumericFormatter too, but from a digit mask instead of bounds and decimals.
          return NumericFormatter::makeNumericTextFormatter(
              s.kind, s.numericFormatString, s.hAlign);
        }}},
      {"CurrencyFormatter",
       {{"neg", "negonly", "entry", "dec", "show", "lower", "upper", "align", "sep", "max", "zs"},
        [](S s) {
          return CurrencyFormatter::
              makeCurrencyFormatter(
                  s.kind, s.allowNegative, s.allowNegativeOnly, s.dataEntry, s.nDecimals, s.stringForDisplay,
                  s.lowerBound, s.upperBound, s.hAlign, s.separator, s.maxChars, s.zSuppress);
        }}},
      {"PercentFormatter",
       {{"dec", "show", "align"},
        [](S s) {
          return PercentFormatter::makePercentFormatter(
              s.kind, s.nDecimals, s.stringForDisplay, s.hAlign);
        }}},
      {"PercentWithoutSignFormatter",
       {{"dec", "show", "align"},
        [](S s) {
          return PercentFormatter::makeUnsignedPercentFormatter(
              s.kind, s.nDecimals, s.stringForDisplay, s.hAlign);
        }}},
  };
  return specs;
}

// Reads one attribute of a formatter row into its field.
void readFormatterField(Fields& f, const std::string& key, FormatterStyle& s) {
  // Each branch reads its key through a call that throws when the key is absent, so every
  // attribute listed for a kind is required. Bounds differ in form: lower becomes a 32-bit
  // integer, while upper is kept as text.
  if (key == "align") s.hAlign = static_cast<std::uint32_t>(f.integer(key, 1, 3));
  else if (key == "sep") s.separator = f.text(key);
  else if (key == "mask") {
    // "-" means no mask at all; otherwise the number gives the length, so mask=5 becomes "&&&&&".
    if (f.text(key) == "-") s.formatString.reset();
    else s.formatString = std::string(static_cast<std::size_t>(f.integer(key, 1, 999999)), '&');
  } else if (key == "digits") {
    s.numericFormatString = f.nonEmptyText(key);
    // Checked character by character and not as a number, so a long mask cannot overflow.
    if (s.numericFormatString.find_first_not_of("0123456789") != std::string::npos)
      f.fail("digits must be a digit mask such as \"99999\"");
  } else if (key == "neg") s.allowNegative = f.flag(key);
  else if (key == "negonly") s.allowNegativeOnly = f.flag(key);
  else if (key == "entry") s.dataEntry = f.flag(key);
  else if (key == "zs") s.zSuppress = f.flag(key);
  else if (key == "dec") s.nDecimals = static_cast<std::int32_t>(f.integer(key, 0, 99));
  else if (key == "show") s.stringForDisplay = f.nonEmptyText(key);
  else if (key == "lower") s.lowerBound = static_cast<std::int32_t>(f.integer(key, -2147483647L, 2147483647L));
  else if (key == "upper") s.upperBound = f.nonEmptyText(key);
  else if (key == "max") s.maxChars = static_cast<std::int32_t>(f.integer(key, 1, 999999));
}

// ---- The compact record of the formatter table ----

// "ldformats 1\n", the number of rows, then each row's fields in the order of FormatterStyle.
constexpr std::string_view kFormatsMagic = "ldformats 1\n";
const char kFormatsRecord[] = "formatter-record";

class FormatsReader : public CompactReader<FormatsReader> {
public:
  using CompactReader::CompactReader;

  [[noreturn]] void fail(const std::string& msg) const {
    throw StyleFileError(kFormatsRecord, 0, damage(msg));
  }
  void magic() { header(kFormatsMagic, "a formatter record"); }
  template <class T>
  T whole() {
    // Read as long long and compared before the cast, so -1 for an unsigned field is refused
    // instead of wrapping to 4294967295.
    const long long v = i();
    if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) fail("number out of range");
    return static_cast<T>(v);
  }
};

}  // namespace

// ---- Fonts ----

const FontStyle* FontTable::find(const std::string& name) const { return findByName(fonts, name); }

// Substitutes once only: with A to B and B to C in the table, A gives B. A family without an entry
// is returned as it is.
std::string FontTable::runtimeFamily(const std::string& family) const {
  auto it = substitutions.find(family);
  return it == substitutions.end() ? family : it->second;
}

// The font carries both the family named in the file and the one left after substitution.
TaxFont FontTable::makeFont(const FontStyle& style) const {
  TaxFont font;
  font.styleName = style.name;
  font.family = style.family;
  font.runtimeFamily = runtimeFamily(style.family);
  font.size = style.pointSize;
  font.bold = style.bold;
  font.italic = style.italic;
  return font;
}

FontTable parseFontTable(const std::string& file, std::string_view text) {
  FontTable table;
  Names names;
  // The whole text is split before the first row is read, so a syntax error on the last line is
  // reported ahead of a bad value on the first.
  for (auto& line : readLines(file, text)) {
    Fields f(file, line);
    // substitute and fallback are reserved heads. They are handled before names.add(), so
    // substitute may occur on many lines, and no font can have either name.
    if (line.head == "substitute") {
      std::string from = f.nonEmptyText("family");
      std::string to = f.nonEmptyText("with");
      f.done();
      // emplace does not replace, so a second substitute for the same family is an error and not
      // an override.
      if (!table.substitutions.emplace(from, to).second) f.fail("repeated substitute for \"" + from + "\"");
      continue;
    }
    if (line.head == "fallback") {
      // An empty family means none was read yet, which holds because nonEmptyText() never lets an
      // empty one in.
      if (!table.fallbackFamily.empty()) f.fail("repeated fallback");
      table.fallbackFamily = f.nonEmptyText("family");
      f.done();
      continue;
    }
    names.add(file, line);
    FontStyle s;
    s.name = line.head;
    s.line = line.number;
    s.family = f.nonEmptyText("family");
    s.pointSize = f.real<float>("size", 1.0f, 500.0f);
    s.bold = f.optionalFlag("bold");
    s.italic = f.optionalFlag("italic");
    s.underline = f.optionalFlag("underline");
    f.done();
    table.fonts.push_back(std::move(s));
  }
  return table;
}

// ---- Colours ----

const ColorStyle* ColorTable::find(const std::string& name) const { return findByName(colors, name); }

ColorTable parseColorTable(const std::string& file, std::string_view text) {
  ColorTable table;
  Names names;
  for (auto& line : readLines(file, text)) {
    Fields f(file, line);
    names.add(file, line);
    ColorStyle s;
    s.name = line.head;
    s.line = line.number;
    // Scales 0 to 255 onto 0.0 to 1.0, so 51 becomes 0.2 and 255 becomes 1.0.
    auto component = [&](const char* key) { return static_cast<double>(f.integer(key, 0, 255)) / 255.0; };
    // The scales differ: grey= is already from 0.0 to 1.0, while the other components run from 0
    // to 255. So grey=0.5 alpha=255 gives 0.5 for red, green and blue, and 1.0 for alpha.
    if (f.has("grey")) {
      if (f.has("red") || f.has("green") || f.has("blue")) f.fail("a colour is either grey= or red= green= blue=");
      double level = f.real<double>("grey", 0.0, 1.0);
      s.color.red = s.color.green = s.color.blue = level;
      s.color.grey = true;
    } else {
      s.color.red = component("red");
      s.color.green = component("green");
      s.color.blue = component("blue");
    }
    // Required for both forms; there is no default for an absent alpha=.
    s.color.alpha = component("alpha");
    f.done();
    table.colors.push_back(std::move(s));
  }
  return table;
}

// ---- Formatters ----

const FormatterStyle* FormatterTable::find(const std::string& name) const { return findByName(formats, name); }

const std::vector<std::string>& formatterKinds() {
  static const std::vector<std::string> kinds = [] {
    std::vector<std::string> k;
    // The specs sit in a std::map, so the kinds come out in name order.
    for (auto& [kind, spec] : kindSpecs()) k.push_back(kind);
    return k;
  }();
  return kinds;
}

TaxFormatterPtr makeFormatter(const FormatterStyle& style) {
  auto it = kindSpecs().find(style.kind);
  // Both readers refuse an unknown kind, so null is for a row that was filled in some other way.
  if (it == kindSpecs().end()) return nullptr;
  return it->second.make(style);
}

FormatterTable parseFormatterTable(const std::string& file, std::string_view text) {
  FormatterTable table;
  Names names;
  for (auto& line : readLines(file, text)) {
    Fields f(file, line);
    // Finds where the trailing digits begin: in DateFormatter12 the last non-digit is at index 12,
    // so digitsAt is 13 and the kind is DateFormatter. A name made of digits alone cannot occur,
    // as readLines refuses it.
    std::size_t digitsAt = line.head.find_last_not_of("0123456789") + 1;
    if (digitsAt == line.head.size()) f.fail("a formatter name is its kind and a number: " + line.head);
    FormatterStyle s;
    s.name = line.head;
    s.kind = line.head.substr(0, digitsAt);
    s.line = line.number;
    auto spec = kindSpecs().find(s.kind);
    if (spec == kindSpecs().end()) f.fail("unknown formatter kind " + s.kind);
    names.add(file, line);
    // Reads just the keys of this kind, and done() refuses the rest: DateFormatter1 needs align=
    // and sep=, and may not have dec=. Fields the kind does not use keep their initial values.
    for (auto& key : spec->second.keys) readFormatterField(f, key, s);
    f.done();
    table.formats.push_back(std::move(s));
  }
  return table;
}

// Writes every field of every row, whatever its kind, with no field names in between. Adding,
// dropping or moving a field needs the same change in readFormatterTable.
std::string writeFormatterTable(const FormatterTable& table) {
  CompactWriter w;
  w.out = kFormatsMagic;
  w.u(table.formats.size());
  for (const FormatterStyle& f : table.formats) {
    // The comma operator runs the calls from left to right, so the bytes keep the written order.
    w.s(f.name), w.s(f.kind), w.i(f.hAlign), w.s(f.separator);
    // The flag goes first, so the reader can tell an absent mask from an empty one.
    w.b(f.formatString.has_value());
    if (f.formatString) w.s(*f.formatString);
    w.s(f.numericFormatString), w.b(f.allowNegative), w.b(f.allowNegativeOnly), w.b(f.dataEntry);
    w.i(f.nDecimals), w.s(f.stringForDisplay), w.i(f.lowerBound), w.s(f.upperBound), w.i(f.maxChars);
    w.b(f.zSuppress), w.i(f.line);
  }
  // w.out is a member and not a local variable, so without the move the return would copy the
  // string.
  return std::move(w.out);
}

FormatterTable readFormatterTable(std::string_view record) {
  FormatsReader r(record);
  r.magic();
  FormatterTable table;
  table.formats.resize(r.count());
  for (FormatterStyle& f : table.formats) {
    f.name = r.s();
    f.kind = r.s();
    // Checked here so that makeFormatter finds a factory for each row of the table.
    if (!kindSpecs().count(f.kind)) r.fail("unknown formatter kind " + f.kind);
    f.hAlign = r.whole<std::uint32_t>();
    f.separator = r.s();
    // Reads the text only when the flag says that one was written; otherwise the following fields
    // would be read from the wrong place.
    if (r.b()) f.formatString = r.s();
    f.numericFormatString = r.s();
    f.allowNegative = r.b();
    f.allowNegativeOnly = r.b();
    f.dataEntry = r.b();
    f.nDecimals = r.whole<std::int32_t>();
    f.stringForDisplay = r.s();
    f.lowerBound = r.whole<std::int32_t>();
    f.upperBound = r.s();
    f.maxChars = r.whole<std::int32_t>();
    f.zSuppress = r.b();
    f.line = r.whole<int>();
  }
  // Leftover bytes mean that the record does not match this field order, so the table is refused
  // even though all its rows were read.
  if (!r.done()) r.fail("bytes after the record");
  return table;
}

}  // namespace ld
