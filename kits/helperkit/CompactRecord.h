// The numbers, flags and texts of the compact records the build makes and the program reads:
// numbers in groups of seven bits, lowest first (signed ones zigzagged), a flag one byte 0 or
// 1, a text its length and its bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace ld {

class CompactWriter {
public:
  std::string out;

  void u(unsigned long long v) {
    while (v >= 0x80) {
      out.push_back(static_cast<char>((v & 0x7f) | 0x80));
      v >>= 7;
    }
    out.push_back(static_cast<char>(v));
  }
  void i(long long v) { u((static_cast<unsigned long long>(v) << 1) ^ static_cast<unsigned long long>(v >> 63)); }
  void b(bool v) { out.push_back(v ? 1 : 0); }
  void s(std::string_view v) {
    u(v.size());
    out.append(v);
  }
};

// Owner names the record in its errors: it has `[[noreturn]] void fail(const std::string&) const`.
template <class Owner>
class CompactReader {
public:
  explicit CompactReader(std::string_view in) : in_(in) {}

  bool done() const { return at_ == in_.size(); }
  size_t position() const { return at_; }

  // Steps over the record's first line, which names what the record holds and its version.
  void header(std::string_view magic, const std::string& what) {
    if (in_.substr(0, magic.size()) != magic) failWith("not " + what + " (or another version)");
    at_ = magic.size();
  }
  // What an error of a damaged record says: the byte reached and what is wrong there.
  std::string damage(const std::string& msg) const { return "damaged record at byte " + std::to_string(at_) + ": " + msg; }

  [[gnu::always_inline]] unsigned long long u() {
    if (at_ < in_.size() && !(static_cast<unsigned char>(in_[at_]) & 0x80)) [[likely]]
      return static_cast<unsigned char>(in_[at_++]);  // most numbers take one byte
    if (at_ + 1 < in_.size() && !(static_cast<unsigned char>(in_[at_ + 1]) & 0x80)) {  // the others mostly two
      const unsigned long long v =
          (static_cast<unsigned char>(in_[at_]) & 0x7fULL) | static_cast<unsigned long long>(in_[at_ + 1]) << 7;
      at_ += 2;
      return v;
    }
    return longNumber();
  }
  [[gnu::always_inline]] long long i() {
    unsigned long long z = u();
    return static_cast<long long>((z >> 1) ^ (~(z & 1) + 1));
  }
  // A number of things that follow, each at least one byte.
  [[gnu::always_inline]] size_t count() {
    unsigned long long v = u();
    if (v > in_.size() - at_) failWith("count beyond the data");
    return static_cast<size_t>(v);
  }
  [[gnu::always_inline]] bool b() {
    if (at_ >= in_.size()) failWith("ends inside a flag");
    char c = in_[at_++];
    if (c != 0 && c != 1) failWith("bad flag");
    return c == 1;
  }
  // Steps over a record of the given size.
  void skip(size_t size) {
    if (size > in_.size() - at_) failWith("record beyond the data");
    at_ += size;
  }
  // A text of the record in place (count() has checked its length against the bytes left).
  [[gnu::always_inline]] std::string_view view() {
    const size_t len = count();
    const std::string_view v(in_.data() + at_, len);
    at_ += len;
    return v;
  }
  std::string s() { return std::string(view()); }

protected:
  std::string_view in_;
  size_t at_ = 0;

private:
  [[noreturn]] void failWith(const std::string& msg) const { static_cast<const Owner&>(*this).fail(msg); }
  [[gnu::noinline]] unsigned long long longNumber() {
    unsigned long long v = 0;
    for (int shift = 0; shift < 64; shift += 7) {
      if (at_ >= in_.size()) failWith("ends inside a number");
      auto c = static_cast<unsigned char>(in_[at_++]);
      v |= static_cast<unsigned long long>(c & 0x7f) << shift;
      if (!(c & 0x80)) return v;
    }
    failWith("number too long");
  }
};

}  // namespace ld
