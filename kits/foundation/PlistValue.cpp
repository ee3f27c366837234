#include "foundation/PlistValue.h"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace ld {

PlistValue::PlistValue(PlistDict d) : v_(std::make_unique<PlistDict>(std::move(d))) {}
PlistValue::PlistValue(PlistArray a) : v_(std::make_unique<PlistArray>(std::move(a))) {}
PlistValue::~PlistValue() = default;

PlistValue::PlistValue(const PlistValue& o) { *this = o; }

PlistValue& PlistValue::operator=(const PlistValue& o) {
  if (this == &o) return *this;
  switch (o.v_.index()) {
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
    if (!std::isfinite(*d) || std::fabs(*d) >= 9.2e18) return std::nullopt;
    return static_cast<long long>(*d);
  }
  return std::nullopt;
}

std::optional<double> PlistValue::asReal() const {
  if (auto* i = std::get_if<long long>(&v_)) return static_cast<double>(*i);
  if (auto* d = std::get_if<double>(&v_)) return *d;
  return std::nullopt;
}

std::optional<bool> PlistValue::asBoolean() const {
  if (auto* b = std::get_if<bool>(&v_)) return *b;
  return std::nullopt;
}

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
  if (v_.index() != o.v_.index()) return false;
  switch (v_.index()) {
    case 0: return true;
    case 1: return std::get<1>(v_) == std::get<1>(o.v_);
    case 2: return std::get<2>(v_) == std::get<2>(o.v_);
    case 3: return std::get<3>(v_) == std::get<3>(o.v_);
    case 4: return std::get<4>(v_) == std::get<4>(o.v_);
    case 5: return *std::get<5>(v_) == *std::get<5>(o.v_);
    case 6: return *std::get<6>(v_) == *std::get<6>(o.v_);
  }
  return false;
}

// ---- writer ----

namespace {

void writeString(std::string& out, const std::string& s) {
  out += '"';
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
    out += "null";
    return;
  }
  char buf[64];
  auto r = std::to_chars(buf, buf + sizeof buf, d);
  std::string s(buf, r.ptr);
  if (s.find_first_of(".eE") == std::string::npos) s += ".0";
  out += s;
}

void indent(std::string& out, int level) { out.append(static_cast<std::size_t>(level) * 2, ' '); }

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

class Reader {
 public:
  explicit Reader(std::string_view t) : t_(t) {}

  std::optional<PlistValue> document(std::string* error) {
    auto v = value(0);
    if (v) {
      skipSpace();
      if (pos_ != t_.size()) {
        v.reset();
        fail("unexpected text after the value");
      }
    }
    if (!v && error) *error = err_ + " at offset " + std::to_string(pos_);
    return v;
  }

 private:
  static constexpr int kMaxDepth = 256;

  void fail(const char* why) {
    if (err_.empty()) err_ = why;
  }
  void skipSpace() {
    while (pos_ < t_.size() && (t_[pos_] == ' ' || t_[pos_] == '\t' || t_[pos_] == '\n' || t_[pos_] == '\r'))
      ++pos_;
  }
  bool literal(std::string_view w) {
    if (t_.substr(pos_, w.size()) == w) {
      pos_ += w.size();
      return true;
    }
    return false;
  }

  std::optional<PlistValue> value(int depth) {
    if (depth > kMaxDepth) {
      fail("nesting too deep");
      return std::nullopt;
    }
    skipSpace();
    if (pos_ >= t_.size()) {
      fail("unexpected end of text");
      return std::nullopt;
    }
    char c = t_[pos_];
    if (c == '{') return object(depth);
    if (c == '[') return array(depth);
    if (c == '"') {
      auto s = string();
      if (!s) return std::nullopt;
      return PlistValue(std::move(*s));
    }
    if (literal("true")) return PlistValue(true);
    if (literal("false")) return PlistValue(false);
    if (literal("null")) return PlistValue();
    if (c == '-' || (c >= '0' && c <= '9')) return number();
    fail("unexpected character");
    return std::nullopt;
  }

  std::optional<PlistValue> object(int depth) {
    ++pos_;
    PlistDict d;
    skipSpace();
    if (pos_ < t_.size() && t_[pos_] == '}') {
      ++pos_;
      return PlistValue(std::move(d));
    }
    for (;;) {
      skipSpace();
      if (pos_ >= t_.size() || t_[pos_] != '"') {
        fail("expected a key");
        return std::nullopt;
      }
      auto k = string();
      if (!k) return std::nullopt;
      skipSpace();
      if (pos_ >= t_.size() || t_[pos_] != ':') {
        fail("expected ':'");
        return std::nullopt;
      }
      ++pos_;
      auto v = value(depth + 1);
      if (!v) return std::nullopt;
      d[std::move(*k)] = std::move(*v);
      skipSpace();
      if (pos_ < t_.size() && t_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < t_.size() && t_[pos_] == '}') {
        ++pos_;
        return PlistValue(std::move(d));
      }
      fail("expected ',' or '}'");
      return std::nullopt;
    }
  }

  std::optional<PlistValue> array(int depth) {
    ++pos_;
    PlistArray a;
    skipSpace();
    if (pos_ < t_.size() && t_[pos_] == ']') {
      ++pos_;
      return PlistValue(std::move(a));
    }
    for (;;) {
      auto v = value(depth + 1);
      if (!v) return std::nullopt;
      a.push_back(std::move(*v));
      skipSpace();
      if (pos_ < t_.size() && t_[pos_] == ',') {
        ++pos_;
        continue;
      }
      if (pos_ < t_.size() && t_[pos_] == ']') {
        ++pos_;
        return PlistValue(std::move(a));
      }
      fail("expected ',' or ']'");
      return std::nullopt;
    }
  }

  static void appendUtf8(std::string& out, unsigned cp) {
    if (cp < 0x80) {
      out += static_cast<char>(cp);
    } else if (cp < 0x800) {
      out += static_cast<char>(0xC0 | (cp >> 6));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
      out += static_cast<char>(0xE0 | (cp >> 12));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (cp >> 18));
      out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (cp & 0x3F));
    }
  }

  std::optional<unsigned> hex4() {
    if (pos_ + 4 > t_.size()) return std::nullopt;
    unsigned v = 0;
    for (int i = 0; i < 4; ++i) {
      char c = t_[pos_++];
      v <<= 4;
      if (c >= '0' && c <= '9') v |= static_cast<unsigned>(c - '0');
      else if (c >= 'a' && c <= 'f') v |= static_cast<unsigned>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F') v |= static_cast<unsigned>(c - 'A' + 10);
      else return std::nullopt;
    }
    return v;
  }

  std::optional<std::string> string() {
    ++pos_;  // opening quote
    std::string out;
    while (pos_ < t_.size()) {
      char c = t_[pos_++];
      if (c == '"') return out;
      if (static_cast<unsigned char>(c) < 0x20) {
        fail("control character in text");
        return std::nullopt;
      }
      if (c != '\\') {
        out += c;
        continue;
      }
      if (pos_ >= t_.size()) break;
      char e = t_[pos_++];
      switch (e) {
        case '"': out += '"'; break;
        case '\\': out += '\\'; break;
        case '/': out += '/'; break;
        case 'b': out += '\b'; break;
        case 'f': out += '\f'; break;
        case 'n': out += '\n'; break;
        case 'r': out += '\r'; break;
        case 't': out += '\t'; break;
        case 'u': {
          auto cp = hex4();
          if (!cp) {
            fail("bad \\u escape");
            return std::nullopt;
          }
          unsigned code = *cp;
          if (code >= 0xD800 && code <= 0xDBFF) {
            if (pos_ + 2 <= t_.size() && t_[pos_] == '\\' && t_[pos_ + 1] == 'u') {
              pos_ += 2;
              auto lo = hex4();
              if (!lo || *lo < 0xDC00 || *lo > 0xDFFF) {
                fail("bad surrogate pair");
                return std::nullopt;
              }
              code = 0x10000 + ((code - 0xD800) << 10) + (*lo - 0xDC00);
            } else {
              code = 0xFFFD;
            }
          } else if (code >= 0xDC00 && code <= 0xDFFF) {
            code = 0xFFFD;
          }
          appendUtf8(out, code);
          break;
        }
        default: fail("bad escape"); return std::nullopt;
      }
    }
    fail("unterminated text");
    return std::nullopt;
  }

  std::optional<PlistValue> number() {
    std::size_t start = pos_;
    bool real = false;
    if (t_[pos_] == '-') ++pos_;
    auto digits = [&] {
      std::size_t s = pos_;
      while (pos_ < t_.size() && t_[pos_] >= '0' && t_[pos_] <= '9') ++pos_;
      return pos_ - s;
    };
    if (digits() == 0) {
      fail("bad number");
      return std::nullopt;
    }
    if (pos_ < t_.size() && t_[pos_] == '.') {
      ++pos_;
      real = true;
      if (digits() == 0) {
        fail("bad number");
        return std::nullopt;
      }
    }
    if (pos_ < t_.size() && (t_[pos_] == 'e' || t_[pos_] == 'E')) {
      ++pos_;
      real = true;
      if (pos_ < t_.size() && (t_[pos_] == '+' || t_[pos_] == '-')) ++pos_;
      if (digits() == 0) {
        fail("bad number");
        return std::nullopt;
      }
    }
    std::string_view s = t_.substr(start, pos_ - start);
    if (!real) {
      long long i = 0;
      auto r = std::from_chars(s.data(), s.data() + s.size(), i);
      if (r.ec == std::errc() && r.ptr == s.data() + s.size()) return PlistValue(i);
    }
    double d = 0;
    auto r = std::from_chars(s.data(), s.data() + s.size(), d);
    if (r.ec != std::errc() || r.ptr != s.data() + s.size()) {
      fail("number out of range");
      return std::nullopt;
    }
    return PlistValue(d);
  }

  std::string_view t_;
  std::size_t pos_ = 0;
  std::string err_;
};

}  // namespace

std::string toJson(const PlistValue& value) {
  std::string out;
  write(out, value, 0);
  out += '\n';
  return out;
}

std::optional<PlistValue> parseJson(std::string_view text, std::string* error) {
  return Reader(text).document(error);
}

}  // namespace ld
