#include "foundation/PlistValue.h"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>

#include <nlohmann/json.hpp>

namespace ld {

// The container is moved to the heap, which lets a value hold containers of its own type.
PlistValue::PlistValue(PlistDict d) : v_(std::make_unique<PlistDict>(std::move(d))) {}
PlistValue::PlistValue(PlistArray a) : v_(std::make_unique<PlistArray>(std::move(a))) {}
PlistValue::~PlistValue() = default;

// Goes through assignment, so the deep copy is written once.
PlistValue::PlistValue(const PlistValue& o) { *this = o; }

PlistValue& PlistValue::operator=(const PlistValue& o) {
  if (this == &o) return *this;
  switch (o.v_.index()) {
    // The new container is complete before the old one is released, so the old value survives if
    // copying throws.
    case 5: v_ = std::make_unique<PlistDict>(*std::get<5>(o.v_)); break;
    case 6: v_ = std::make_unique<PlistArray>(*std::get<6>(o.v_)); break;
    case 0: v_ = std::monostate{}; break;
    case 1: v_ = std::get<1>(o.v_); break;
    case 2: v_ = std::get<2>(o.v_); break;
    case 3: v_ = std::get<3>(o.v_); break;
    case 4: v_ = std::get<4>(o.v_); break;
  }
  return *this;
}

PlistValue::Kind PlistValue::kind() const {
  switch (v_.index()) {
    case 1: return Kind::String;
    case 2: return Kind::Integer;
    case 3: return Kind::Real;
    case 4: return Kind::Boolean;
    case 5: return Kind::Dictionary;
    case 6: return Kind::Array;
    default: return Kind::Null;
  }
}

const std::string* PlistValue::asString() const { return std::get_if<std::string>(&v_); }

std::optional<long long> PlistValue::asInteger() const {
  if (auto* i = std::get_if<long long>(&v_)) return *i;
  if (auto* d = std::get_if<double>(&v_)) {
    // Converting a double outside the range of long long is undefined. The limit lies a little
    // below 2^63, about 9.223e18, and NaN needs its own test because it fails every comparison.
    // Values within the limit lose their fraction: -2.9 gives -2.
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return static_cast<long long>(*d);
  }
  return std::nullopt;
}

std::optional<double> PlistValue::asReal() const {
  // Integers beyond 2^53 may be rounded, as a double has no room for all their digits.
  if (auto* i = std::get_if<long long>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

std::optional<bool> PlistValue::asBoolean() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  return std::nullopt;
}

// The pointer refers to the value's own container and is valid only until the value is assigned to
// or destroyed. Other kinds give null.
const PlistDict* PlistValue::asDictionary() const {
  auto* p = std::get_if<std::unique_ptr<PlistDict>>(&v_);
  return p ? p->get() : nullptr;
}
PlistDict* PlistValue::asDictionary() {
  auto* p = std::get_if<std::unique_ptr<PlistDict>>(&v_);
  return p ? p->get() : nullptr;
}
const PlistArray* PlistValue::asArray() const {
  auto* p = std::get_if<std::unique_ptr<PlistArray>>(&v_);
  return p ? p->get() : nullptr;
}

bool PlistValue::operator==(const PlistValue& o) const {
  // Kinds are compared first, so the integer 1 and the real 1.0 are different.
  if (v_.index() != o.v_.index()) return false;
  switch (v_.index()) {
    case 0: return true;
    case 1: return std::get<1>(v_) == std::get<1>(o.v_);
    case 2: return std::get<2>(v_) == std::get<2>(o.v_);
    case 3: return std::get<3>(v_) == std::get<3>(o.v_);
    case 4: return std::get<4>(v_) == std::get<4>(o.v_);
    // Compares the contents of the containers; the pointers themselves would differ for two equal
    // copies.
    case 5: return *std::get<5>(v_) == *std::get<5>(o.v_);
    case 6: return *std::get<6>(v_) == *std::get<6>(o.v_);
  }
  return false;
}

// ---- writer ----

// Written here rather than by the JSON library: its output gives some reals another form
// (1000000.0 for 1e+06, 0.0001 for 1e-04) and refuses texts that are not UTF-8, and the
// stored files must keep their bytes.

namespace {

void writeString(std::string& out, const std::string& s) {
  out += '"';
  // The unsigned type matters: as negative chars, bytes from 0x80 up would pass the test for
  // control characters below.
  for (unsigned char c : s) {
    switch (c) {
      case '"': out += "\\\""; break;
      case '\\': out += "\\\\"; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      case '\b': out += "\\b"; break;
      case '\f': out += "\\f"; break;
      default:
        if (c < 0x20) {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out += buf;
        } else {
          out += static_cast<char>(c);
        }
    }
  }
  out += '"';
}

void writeReal(std::string& out, double d) {
  if (!std::isfinite(d)) {
    // JSON has no form for NaN or infinity, so such a real reads back as Null.
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  // Keeps the kind across a round trip: 5.0 is converted to "5", which would read back as an
  // integer, so it is written "5.0". "1e+06" is already read as a real and stays as it is.
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  out += s;
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

// Appends v at the current position; level is the depth of v itself. The caller has already
// indented the line, so only the children, one level deeper, and the closing bracket are indented
// here.
void write(std::string& out, const PlistValue& v, int level) {
  switch (v.kind()) {
    case PlistValue::Kind::Null: out += "null"; break;
    case PlistValue::Kind::String: writeString(out, *v.asString()); break;
    case PlistValue::Kind::Integer: out += std::to_string(*v.asInteger()); break;
    case PlistValue::Kind::Real: writeReal(out, *v.asReal()); break;
    case PlistValue::Kind::Boolean: out += *v.asBoolean() ? "true" : "false"; break;
    case PlistValue::Kind::Dictionary: {
      const PlistDict& d = *v.asDictionary();
      if (d.empty()) {
        out += "{}";
        break;
      }
      out += "{\n";
      bool first = true;
      for (const auto& [k, val] : d) {
        // The comma is written before each entry except the first, since JSON allows none after
        // the last.
        if (!first) out += ",\n";
        first = false;
        indent(out, level + 1);
        writeString(out, k);
        out += ": ";
        write(out, val, level + 1);
      }
      out += '\n';
      indent(out, level);
      out += '}';
      break;
    }
    case PlistValue::Kind::Array: {
      const PlistArray& a = *v.asArray();
      if (a.empty()) {
        out += "[]";
        break;
      }
      out += "[\n";
      for (std::size_t i = 0; i < a.size(); ++i) {
        if (i) out += ",\n";
        indent(out, level + 1);
        write(out, a[i], level + 1);
      }
      out += '\n';
      indent(out, level);
      out += ']';
      break;
    }
  }
}

// ---- reader ----

// The JSON parser accepts UTF-8 only, while the writer passes a text's bytes through as they are
// (a name in another encoding may have been stored). Such bytes are carried through the parser as
// characters U+10FF80..U+10FFFF and turned back afterwards; a character of that block already in
// the text is marked by a U+10FF7F before it.
constexpr char32_t kCarriedByteBase = 0x10FF00;
// Lies just below the first carried byte, U+10FF80, so one comparison with it covers the whole
// block. A mark found in the original text gets a mark before it as well.
constexpr char32_t kCarriedMark = 0x10FF7F;

// Length of the UTF-8 sequence at t[i], or 0 when the bytes there are not one.
std::size_t utf8Length(std::string_view t, std::size_t i) {
  // Past the end this gives 0, which is never a continuation byte, so a sequence cut off by the
  // end of the text fails without further checks.
  auto byte = [&](std::size_t k) { return i + k < t.size() ? static_cast<unsigned char>(t[i + k]) : 0u; };
  auto follows = [&](std::size_t k, unsigned lo = 0x80, unsigned hi = 0xBF) {
    return byte(k) >= lo && byte(k) <= hi;
  };
  unsigned c = byte(0);
  if (c < 0x80) return 1;
  if (c >= 0xC2 && c <= 0xDF) return follows(1) ? 2 : 0;
  if (c >= 0xE0 && c <= 0xEF) {
    // The narrower ranges after E0 and ED exclude overlong forms and surrogates.
    bool second = c == 0xE0 ? follows(1, 0xA0) : c == 0xED ? follows(1, 0x80, 0x9F) : follows(1);
    return second && follows(2) ? 3 : 0;
  }
  if (c >= 0xF0 && c <= 0xF4) {
    // After F0 the range excludes overlong forms, and after F4 anything above U+10FFFF.
    bool second = c == 0xF0 ? follows(1, 0x90) : c == 0xF4 ? follows(1, 0x80, 0x8F) : follows(1);
    return second && follows(2) && follows(3) ? 4 : 0;
  }
  return 0;
}

// Writes the four-byte form only, so cp must be between U+10000 and U+10FFFF. U+10FF80 becomes F4
// 8F BE 80.
void appendUtf8(std::string& out, char32_t cp) {
  out += static_cast<char>(0xF0 | (cp >> 18));
  out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
  out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
  out += static_cast<char>(0x80 | (cp & 0x3F));
}

// The code point of a four-byte sequence at t[i] inside the carrying block, or 0.
char32_t carryingBlockCode(std::string_view t, std::size_t i) {
  // F4 8F begins U+10F000 to U+10FFFF, so the last two bytes supply the remaining 12 bits. The
  // length test also makes a position past the end give 0, which restoreCarriedBytes relies on
  // when it looks ahead.
  if (i + 4 > t.size() || t.substr(i, 2) != "\xF4\x8F") return 0;
  auto b2 = static_cast<unsigned char>(t[i + 2]), b3 = static_cast<unsigned char>(t[i + 3]);
  char32_t cp = 0x10F000 | ((b2 & 0x3Fu) << 6) | (b3 & 0x3Fu);
  return cp >= kCarriedMark ? cp : 0;
}

// The text with its bytes outside UTF-8 carried as characters; nullopt when there are none.
std::optional<std::string> carryBytesOutsideUtf8(std::string_view t) {
  std::size_t i = 0;
  while (i < t.size() && utf8Length(t, i)) i += utf8Length(t, i);
  // Valid text needs no copy. It also gets no marks, so its strings must not go through
  // restoreCarriedBytes; the builder's flag sees to that.
  if (i == t.size()) return std::nullopt;
  std::string out;
  out.reserve(t.size() + 64);
  for (i = 0; i < t.size();) {
    std::size_t n = utf8Length(t, i);
    if (n == 0) {
      // Takes one byte and tries again at the next: E9 becomes U+10FFE9. Bytes below 0x80 are
      // always valid, so the result stays above the mark.
      appendUtf8(out, kCarriedByteBase + static_cast<unsigned char>(t[i++]));
      continue;
    }
    // Without the mark, a real U+10FFE9 in the text would later turn into the single byte E9.
    if (n == 4 && carryingBlockCode(t, i)) appendUtf8(out, kCarriedMark);
    out.append(t.substr(i, n));
    i += n;
  }
  return out;
}

// Undoes carryBytesOutsideUtf8 in one parsed text.
std::string restoreCarriedBytes(std::string s) {
  std::string out;
  out.reserve(s.size());
  for (std::size_t i = 0; i < s.size();) {
    char32_t cp = carryingBlockCode(s, i);
    // Must come before the test for carried bytes: the character after a mark is original text and
    // is copied whole, and both are skipped, 8 bytes in all.
    if (cp == kCarriedMark && carryingBlockCode(s, i + 4)) {
      out.append(s, i + 4, 4);
      i += 8;
    } else if (cp > kCarriedMark) {
      out += static_cast<char>(cp - kCarriedByteBase);
      i += 4;
    } else {
      out += s[i++];
    }
  }
  return out;
}

// Builds a value from the parser's events; refuses nesting deeper than kMaxDepth.
class ValueBuilder final : public nlohmann::json_sax<nlohmann::json> {
 public:
  explicit ValueBuilder(bool carriesBytes) : carriesBytes_(carriesBytes) {}

  // Moves the value out, so it is meant to be taken once, after a successful parse.
  std::optional<PlistValue> result() { return std::move(root_); }
  const std::string& error() const { return error_; }

  bool null() override { return scalar(PlistValue()); }
  bool boolean(bool b) override { return scalar(PlistValue(b)); }
  bool number_integer(number_integer_t i) override { return scalar(PlistValue(static_cast<long long>(i))); }
  bool number_unsigned(number_unsigned_t u) override {
    // Integers above INT64_MAX become reals and may lose digits, rather than wrapping to negative
    // numbers.
    if (u <= static_cast<number_unsigned_t>(INT64_MAX)) return scalar(PlistValue(static_cast<long long>(u)));
    return scalar(PlistValue(static_cast<double>(u)));
  }
  // Read again from the text, so that a number too small for a real is refused like one too large.
  bool number_float(number_float_t, const string_t& text) override {
    double d = 0;
    auto r = std::from_chars(text.data(), text.data() + text.size(), d);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return fail("number out of range");
    return scalar(PlistValue(d));
  }
  bool string(string_t& s) override { return scalar(PlistValue(text(std::move(s)))); }
  bool binary(binary_t&) override { return fail("binary data is not JSON text"); }

  bool start_object(std::size_t) override { return open(true); }
  bool key(string_t& k) override {
    // The key waits in its own container until the value arrives. If that value is a container,
    // its keys are stored in another entry of the stack and do not overwrite this one.
    open_.back().key = text(std::move(k));
    return true;
  }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(false); }
  bool end_array() override { return close(); }

  // The library's reason and place, without its tag and without the text it read: that may be
  // a secret or an amount, and reasons are logged.
  bool parse_error(std::size_t, const std::string& lastRead, const nlohmann::json::exception& e) override {
    // The library's id for a number that overflows, reported in the same words as in number_float.
    if (e.id == 406) return fail("number out of range");
    std::string what = e.what();
    if (std::size_t tag = what.find("] "); what.rfind("[json.exception.", 0) == 0 && tag != std::string::npos)
      what.erase(0, tag + 2);
    std::string quoted = "; last read: '" + lastRead + "'";
    if (std::size_t at = what.find(quoted); at != std::string::npos) what.erase(at, quoted.size());
    return fail(what);
  }

 private:
  // Values are copied and written recursively, so this also bounds the stack those need for a
  // parsed tree.
  static constexpr std::size_t kMaxDepth = 256;

  struct Container {
    bool isDictionary;
    PlistDict dictionary;
    PlistArray array;
    std::string key;
  };

  std::string text(std::string s) const { return carriesBytes_ ? restoreCarriedBytes(std::move(s)) : s; }

  // The first reason is kept, and returning false tells the parser to stop.
  bool fail(std::string why) {
    if (error_.empty()) error_ = std::move(why);
    return false;
  }
  bool tooDeep() {
    // Counts the containers around the new value, and 256 are allowed. A 257th may therefore open,
    // but anything put into it is refused.
    if (open_.size() <= kMaxDepth) return false;
    return !fail("nesting deeper than " + std::to_string(kMaxDepth) + " levels");
  }

  bool scalar(PlistValue v) {
    if (tooDeep()) return false;
    place(std::move(v));
    return true;
  }
  // With no container open, the value is the root of the document.
  void place(PlistValue v) {
    if (open_.empty()) {
      root_ = std::move(v);
    } else if (open_.back().isDictionary) {
      open_.back().dictionary[open_.back().key] = std::move(v);  // a repeated key keeps its last value
    } else {
      open_.back().array.push_back(std::move(v));
    }
  }
  bool open(bool isDictionary) {
    if (tooDeep()) return false;
    open_.push_back(Container{isDictionary, {}, {}, {}});
    return true;
  }
  bool close() {
    // The container must leave the stack before it is placed, so that place finds its parent on
    // top. For [[1]] the first close puts the inner array into the outer one, and the second finds
    // the stack empty and sets root_.
    Container c = std::move(open_.back());
    open_.pop_back();
    place(c.isDictionary ? PlistValue(std::move(c.dictionary)) : PlistValue(std::move(c.array)));
    return true;
  }

  bool carriesBytes_;
  std::vector<Container> open_;
  std::optional<PlistValue> root_;
  std::string error_;
};

}  // namespace

std::string toJson(const PlistValue& value) {
  std::string out;
  write(out, value, 0);
  out += '\n';
  return out;
}

std::optional<PlistValue> parseJson(std::string_view text, std::string* error) {
  // Must outlive the parse, because input is only a view into it.
  std::optional<std::string> carried = carryBytesOutsideUtf8(text);
  std::string_view input = carried ? std::string_view(*carried) : text;
  ValueBuilder builder(carried.has_value());
  // The whole input has to be a single JSON value, so text after it is an error.
  bool ok = nlohmann::json::sax_parse(input.data(), input.data() + input.size(), &builder);
  if (ok) return builder.result();
  // Written only on failure; after success the caller's string is unchanged.
  if (error) *error = builder.error().empty() ? "not JSON text" : builder.error();
  return std::nullopt;
}

}  // namespace ld
