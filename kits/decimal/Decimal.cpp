/*
 * Does decimal arithmetic on a sign, a coefficient of at most 38 digits and a power-of-ten
 * exponent. Parsing and arithmetic build a coefficient, in a 256-bit integer where 128 bits may
 * not do, and hand it to makeDecimal, which rounds to 38 digits; results that need no rounding may
 * go straight to finish. finish brings the exponent into range and strips trailing zeros, so a
 * value has one stored form, and zero has no sign or exponent. Other methods rely on that form,
 * and fromParts checks it.
 */
#include "decimal/Decimal.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <ostream>
#include <system_error>

namespace ld {

namespace {

using u128 = unsigned __int128;

// 256-bit unsigned integer, four little-endian 64-bit limbs. Only what the arithmetic needs.
struct U256 {
  std::array<std::uint64_t, 4> w{0, 0, 0, 0};

  static U256 from(u128 x) {
    U256 r;
    r.w[0] = static_cast<std::uint64_t>(x);
    r.w[1] = static_cast<std::uint64_t>(x >> 64);
    return r;
  }
  bool isZero() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
  bool fitsU128() const { return (w[2] | w[3]) == 0; }
  u128 low128() const { return (static_cast<u128>(w[1]) << 64) | w[0]; }
  // Position of the highest set bit plus one, or 0 for zero. Zero limbs are skipped first because
  // __builtin_clzll is undefined for 0.
  int bitLength() const {
    for (int i = 3; i >= 0; --i)
      if (w[i] != 0) return i * 64 + (64 - __builtin_clzll(w[i]));
    return 0;
  }
};

// Starts at the most significant limb; the first limb that differs decides.
int cmp(const U256& a, const U256& b) {
  for (int i = 3; i >= 0; --i) {
    if (a.w[i] != b.w[i]) return a.w[i] < b.w[i] ? -1 : 1;
  }
  return 0;
}

// A carry out of the top limb is dropped, so the sum must stay below 2^256. The callers here add
// numbers of about 40 digits at most.
U256 add(const U256& a, const U256& b) {
  U256 r;
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 s = static_cast<u128>(a.w[i]) + b.w[i] + carry;
    r.w[i] = static_cast<std::uint64_t>(s);
    carry = s >> 64;
  }
  return r;
}

// a - b, requires a >= b.
U256 sub(const U256& a, const U256& b) {
  U256 r;
  std::uint64_t borrow = 0;
  for (int i = 0; i < 4; ++i) {
    std::uint64_t x = a.w[i], y = b.w[i];
    std::uint64_t d = x - y - borrow;
    // Equal limbs borrow again when a borrow comes in: 5 - 5 - 1 wraps to all ones and passes 1
    // on.
    borrow = (x < y || (x == y && borrow)) ? 1 : 0;
    r.w[i] = d;
  }
  return r;
}

// Multiplies in place. A limb product plus the carry fits 128 bits even at its largest, but what
// passes the top limb is lost, so callers keep the product below 2^256.
void mulSmall(U256& a, std::uint64_t m) {
  u128 carry = 0;
  for (int i = 0; i < 4; ++i) {
    u128 p = static_cast<u128>(a.w[i]) * m + carry;
    a.w[i] = static_cast<std::uint64_t>(p);
    carry = p >> 64;
  }
}

// (hi * 2^64 + lo) / d for hi < d, so the quotient fits 64 bits.
inline std::uint64_t div2by1(std::uint64_t hi, std::uint64_t lo, std::uint64_t d, std::uint64_t& r) {
#if defined(__x86_64__)
  std::uint64_t q;
  // divq raises a processor fault when the quotient does not fit 64 bits, so hi < d is a hard
  // requirement and not a matter of accuracy.
  __asm__("divq %4" : "=a"(q), "=d"(r) : "a"(lo), "d"(hi), "rm"(d));
  return q;
#else
  const u128 n = (static_cast<u128>(hi) << 64) | lo;
  r = static_cast<std::uint64_t>(n % d);
  return static_cast<std::uint64_t>(n / d);
#endif
}

// a /= d, returns the remainder.
std::uint64_t divSmall(U256& a, std::uint64_t d) {
  // The remainder stays below d after each limb, which is what div2by1 requires of its high half
  // in the next step.
  std::uint64_t rem = 0;
  for (int i = 3; i >= 0; --i) {
    // A limb below d with nothing carried in gives a quotient digit of 0, so the division is
    // skipped. This pays off for numbers with empty upper limbs.
    if (rem == 0 && a.w[i] < d) {
      rem = a.w[i];
      a.w[i] = 0;
      continue;
    }
    a.w[i] = div2by1(rem, a.w[i], d, rem);
  }
  return rem;
}

// Full product from four 64-bit partial products. It cannot overflow, since two 128-bit factors
// give at most 256 bits.
U256 mul128(u128 a, u128 b) {
  const std::uint64_t a0 = static_cast<std::uint64_t>(a), a1 = static_cast<std::uint64_t>(a >> 64);
  const std::uint64_t b0 = static_cast<std::uint64_t>(b), b1 = static_cast<std::uint64_t>(b >> 64);
  const u128 p00 = static_cast<u128>(a0) * b0;
  const u128 p01 = static_cast<u128>(a0) * b1;
  const u128 p10 = static_cast<u128>(a1) * b0;
  const u128 p11 = static_cast<u128>(a1) * b1;
  U256 r;
  r.w[0] = static_cast<std::uint64_t>(p00);
  // Sums three values below 2^64, so the column fits 128 bits and its upper half is the carry into
  // the next one.
  u128 mid = (p00 >> 64) + static_cast<std::uint64_t>(p01) + static_cast<std::uint64_t>(p10);
  r.w[1] = static_cast<std::uint64_t>(mid);
  u128 high = (mid >> 64) + (p01 >> 64) + (p10 >> 64) + p11;
  r.w[2] = static_cast<std::uint64_t>(high);
  r.w[3] = static_cast<std::uint64_t>(high >> 64);
  return r;
}

// n / d by long division on 64-bit digits (Knuth's algorithm D, two-digit divisor).
U256 divmod(const U256& n, u128 d, u128& rem) {
  // The steps below need a divisor with a nonzero upper digit; a shorter one goes through
  // divSmall.
  if ((d >> 64) == 0) {
    U256 q = n;
    rem = divSmall(q, static_cast<std::uint64_t>(d));
    return q;
  }
  // Shifts the divisor until its top bit is set, which keeps each estimated quotient digit close
  // to the true one. The dividend is shifted equally, so the quotient is unchanged and just the
  // remainder has to be shifted back.
  const int s = __builtin_clzll(static_cast<std::uint64_t>(d >> 64));
  const u128 dn = d << s;
  const std::uint64_t d1 = static_cast<std::uint64_t>(dn >> 64), d0 = static_cast<std::uint64_t>(dn);
  std::uint64_t u[5];
  // Separate case because shifting a 64-bit word by 64 - 0 bits is undefined.
  if (s == 0) {
    for (int i = 0; i < 4; ++i) u[i] = n.w[i];
    u[4] = 0;
  } else {
    u[0] = n.w[0] << s;
    for (int i = 1; i < 4; ++i) u[i] = (n.w[i] << s) | (n.w[i - 1] >> (64 - s));
    u[4] = n.w[3] >> (64 - s);
  }
  U256 q;
  // Three digits are enough: the divisor is at least 2^64 here, so the quotient is below 2^192 and
  // q.w[3] stays 0.
  for (int j = 2; j >= 0; --j) {
    u128 qhat, rhat;
    // div2by1 may be used only when the upper digit is below d1. When they are equal the estimate
    // can reach 2^64 and needs the 128-bit division.
    if (u[j + 2] < d1) {
      std::uint64_t r64;
      qhat = div2by1(u[j + 2], u[j + 1], d1, r64);
      rhat = r64;
    } else {
      const u128 top = (static_cast<u128>(u[j + 2]) << 64) | u[j + 1];
      qhat = top / d1;
      rhat = top % d1;
    }
    // Lowers the estimate while the divisor's second digit shows it to be too large. Once rhat
    // passes 64 bits the test can no longer hold and rhat << 64 would lose bits, hence the break.
    while ((qhat >> 64) != 0 || qhat * d0 > ((rhat << 64) | u[j])) {
      --qhat;
      rhat += d1;
      if ((rhat >> 64) != 0) break;
    }
    // u[j..j+2] -= qhat * dn
    const std::uint64_t qd = static_cast<std::uint64_t>(qhat);
    const u128 p0 = static_cast<u128>(qd) * d0;
    const u128 p1 = static_cast<u128>(qd) * d1;
    const u128 mid = (p0 >> 64) + static_cast<std::uint64_t>(p1);
    const std::uint64_t prod[3] = {static_cast<std::uint64_t>(p0), static_cast<std::uint64_t>(mid),
                                   static_cast<std::uint64_t>((p1 >> 64) + (mid >> 64))};
    std::uint64_t borrow = 0;
    for (int i = 0; i < 3; ++i) {
      const std::uint64_t x = u[j + i];
      const std::uint64_t t = x - prod[i];
      const std::uint64_t b1 = x < prod[i] ? 1 : 0;
      u[j + i] = t - borrow;
      // A digit can borrow from subtracting the product or from subtracting the earlier borrow;
      // either one passes on a 1.
      borrow = b1 | (t < borrow ? 1 : 0);
    }
    if (borrow) {  // estimate one too large (not expected with a two-digit divisor): add back
      --qhat;
      u128 sum = static_cast<u128>(u[j]) + d0;
      u[j] = static_cast<std::uint64_t>(sum);
      sum = static_cast<u128>(u[j + 1]) + d1 + (sum >> 64);
      u[j + 1] = static_cast<std::uint64_t>(sum);
      u[j + 2] += static_cast<std::uint64_t>(sum >> 64);
    }
    q.w[j] = static_cast<std::uint64_t>(qhat);
  }
  // The remainder is below dn, so the two lowest digits hold all of it.
  rem = ((static_cast<u128>(u[1]) << 64) | u[0]) >> s;
  return q;
}

// The largest power of ten that fits 64 bits, and so the largest single step for mulSmall and
// divSmall.
constexpr std::uint64_t kTen19 = 10000000000000000000ull;

constexpr u128 pow10u128(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// Holds 10^0 to 10^38. 10^39 does not fit 128 bits, so an index must be checked against 38 before
// use.
constexpr std::array<u128, 39> kPow10 = [] {
  std::array<u128, 39> t{};
  for (int i = 0; i < 39; ++i) t[i] = pow10u128(i);
  return t;
}();

constexpr u128 kCoefLimit = kPow10[38];  // coefficients stay below this

// x / 10 for x divisible by 10: halve, then multiply by the inverse of 5 modulo 2^128.
inline u128 exactDiv10(u128 x) {
  constexpr u128 kInv5 = (static_cast<u128>(0xCCCCCCCCCCCCCCCCull) << 64) | 0xCCCCCCCCCCCCCCCDull;
  // For 120, half is 60 = 12 * 5, and the inverse cancels the 5 to leave 12. For an x not
  // divisible by 10 the result is meaningless, so callers test mod10 first.
  return (x >> 1) * kInv5;
}

// x % 10 without a 128-bit division (2^64 leaves 6 modulo 10).
inline unsigned mod10(u128 x) {
  const std::uint64_t hi = static_cast<std::uint64_t>(x >> 64), lo = static_cast<std::uint64_t>(x);
  return static_cast<unsigned>(((hi % 10) * 6 + lo % 10) % 10);
}

// Holds 10^0 to 10^77, the last power of ten below 2^256. Built on first use.
const std::array<U256, 78>& pow10Wide() {
  static const std::array<U256, 78> t = [] {
    std::array<U256, 78> r{};
    r[0] = U256::from(1);
    for (int i = 1; i < 78; ++i) {
      r[i] = r[i - 1];
      mulSmall(r[i], 10);
    }
    return r;
  }();
  return t;
}

int bitLength128(u128 x) {
  const std::uint64_t hi = static_cast<std::uint64_t>(x >> 64), lo = static_cast<std::uint64_t>(x);
  if (hi != 0) return 128 - __builtin_clzll(hi);
  return lo != 0 ? 64 - __builtin_clzll(lo) : 0;
}

// Counts decimal digits, giving 1 for zero. 999 and 1000 both have 10 bits, and 10 * 1233 >> 12 is
// 3; the comparison with 10^3 leaves 999 at 3 and moves 1000 to 4.
int digitsU128(u128 x) {
  // floor(bits * log10(2)) is the digit count or one less
  int n = (bitLength128(x) * 1233) >> 12;
  if (n < 1) n = 1;
  while (n < 39 && x >= kPow10[n]) ++n;
  return n;
}

int digitsWide(const U256& x) {
  if (x.fitsU128()) return digitsU128(x.low128());
  const auto& p = pow10Wide();
  // floor(bits * log10(2)) is the digit count or one less
  int n = (x.bitLength() * 1233) >> 12;
  // A value that needs more than 128 bits is at least 2^128, which already has 39 digits.
  if (n < 39) n = 39;
  while (n < 78 && cmp(x, p[n]) >= 0) ++n;
  return n;
}

// Multiplies by 10^k in steps of at most 19 digits. The caller must make sure that the result
// stays below 2^256.
void scaleUp(U256& x, int k) {
  while (k >= 19) {
    mulSmall(x, kTen19);
    k -= 19;
  }
  if (k > 0) mulSmall(x, static_cast<std::uint64_t>(kPow10[k]));
}

// x /= 10^k truncated; returns whether a nonzero remainder was dropped.
bool scaleDown(U256& x, int k) {
  // Truncating in several steps gives the same quotient as one division by 10^k, and a loss in any
  // step is remembered.
  bool dropped = false;
  while (k >= 19) {
    dropped |= divSmall(x, kTen19) != 0;
    k -= 19;
  }
  if (k > 0) dropped |= divSmall(x, static_cast<std::uint64_t>(kPow10[k])) != 0;
  return dropped;
}

std::string u128ToString(u128 x) {
  if (x == 0) return "0";
  char buf[48];
  int pos = 48;
  while (x != 0) {
    buf[--pos] = static_cast<char>('0' + static_cast<int>(x % 10));
    x /= 10;
  }
  return std::string(buf + pos, buf + 48);
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// value counts only when status is Ok. used is also set on Overflow, so that parse can still look
// at the text behind the number.
struct ParseResult {
  enum Status { Ok, Bad, Overflow } status = Bad;
  Decimal value;
  std::size_t used = 0;
};

}  // namespace

// Brings a coefficient below 10^38 into the exponent range and strips trailing zeros.
// Digits below exponent -128 are dropped toward zero.
static Decimal finish(bool neg, u128 coef, long long e) {
  // Zero loses its sign and exponent here, which gives it a single form.
  if (coef == 0) return Decimal();
  // Too large an exponent: move zeros into the coefficient while it has room.
  while (e > Decimal::kMaxExponent && coef < kPow10[37]) {
    // The value is unchanged, and the coefficient stays below 10^38 because it was below 10^37
    // before the step.
    coef *= 10;
    --e;
  }
  if (e > Decimal::kMaxExponent) throw DecimalOverflow("decimal overflow");
  if (e < Decimal::kMinExponent) {
    long long drop = Decimal::kMinExponent - e;
    // A coefficient below 10^38 has no digit left after such a drop, and kPow10 ends at 38.
    if (drop > 38) return Decimal();
    coef /= kPow10[drop];
    e = Decimal::kMinExponent;
    if (coef == 0) return Decimal();
  }
  // Strips zeros with the cheaper 128-bit helpers until the coefficient fits 64 bits, then with
  // plain division. At kMaxExponent stripping stops, so a coefficient there may keep trailing
  // zeros; fromParts accepts that form.
  while (e < Decimal::kMaxExponent && (coef >> 64) != 0 && mod10(coef) == 0) {
    coef = exactDiv10(coef);
    ++e;
  }
  if ((coef >> 64) == 0) {
    std::uint64_t c = static_cast<std::uint64_t>(coef);
    while (e < Decimal::kMaxExponent && c % 10 == 0) {
      c /= 10;
      ++e;
    }
    coef = c;
  }
  // The parts are canonical by now. Otherwise fromParts would go back to makeDecimal and from
  // there to this function without end.
  return Decimal::fromParts(neg, coef, static_cast<int>(e));
}

// Rounds a wide coefficient to 38 digits (half away from zero), then finishes it. Callers
// pass the truncated value when digits beyond the last one were lost; half away from zero
// only needs the first dropped digit, which holds as long as at least one digit is dropped.
static Decimal makeDecimal(bool neg, U256 c, long long e) {
  if (c.isZero()) return Decimal();
  if (c.fitsU128() && c.low128() < kCoefLimit) return finish(neg, c.low128(), e);
  int n = digitsWide(c);
  int drop = n - Decimal::kMaxDigits;
  int lastStep = drop;  // the division that holds the first dropped digit
  // Removes the surplus digits first, so the last division takes off 19 digits and its remainder
  // starts with the first dropped digit.
  if (drop > 19) {
    scaleDown(c, drop - 19);
    lastStep = 19;
  }
  const std::uint64_t rest = divSmall(c, static_cast<std::uint64_t>(kPow10[lastStep]));
  u128 coef = c.low128();
  // The remainder is compared with half of the last divisor. With 39 digits one is dropped, and a
  // last digit of 5 or more rounds up.
  if (rest >= 5 * static_cast<std::uint64_t>(kPow10[lastStep - 1])) ++coef;
  e += drop;
  // Rounding up 38 nines gives 10^38, one digit too many; 10^37 with the next exponent is the same
  // value.
  if (coef == kCoefLimit) {
    coef = kPow10[37];
    e += 1;
  }
  return finish(neg, coef, e);
}

// Parses the number at the start of `text` (after blanks). Trailing text is left to the caller.
static ParseResult parseNumber(std::string_view text) {
  ParseResult out;
  std::size_t i = 0;
  const std::size_t n = text.size();
  while (i < n && isBlank(text[i])) ++i;
  bool neg = false;
  if (i < n && (text[i] == '+' || text[i] == '-')) {
    neg = text[i] == '-';
    ++i;
  }
  U256 coef;
  int kept = 0;          // significant digits held in coef
  long long shift = 0;   // power of ten applied to coef
  bool anyDigit = false;
  bool afterPoint = false;
  for (; i < n; ++i) {
    char ch = text[i];
    if (ch == '.') {
      if (afterPoint) break;
      afterPoint = true;
      continue;
    }
    if (ch < '0' || ch > '9') break;
    anyDigit = true;
    int d = ch - '0';
    // Leading zeros do not use up the 40 kept digits, but after the point they still count for the
    // scale: "0.05" becomes 5 with shift -2.
    if (kept == 0 && d == 0) {
      if (afterPoint) --shift;
      continue;
    }
    if (kept < 40) {
      mulSmall(coef, 10);
      coef = add(coef, U256::from(static_cast<u128>(d)));
      ++kept;
      if (afterPoint) --shift;
    } else if (!afterPoint) {
      ++shift;  // digits past 40 only move the point; they cannot change the rounding
    }
  }
  // "5." and ".5" are numbers, while a lone sign or point is not.
  if (!anyDigit) return out;
  out.used = i;
  // The exponent is taken only if a digit follows it. For "12e" the number ends before the e,
  // which is left as trailing text.
  if (i < n && (text[i] == 'e' || text[i] == 'E')) {
    std::size_t j = i + 1;
    bool eneg = false;
    if (j < n && (text[j] == '+' || text[j] == '-')) {
      eneg = text[j] == '-';
      ++j;
    }
    if (j < n && text[j] >= '0' && text[j] <= '9') {
      long long ev = 0;
      for (; j < n && text[j] >= '0' && text[j] <= '9'; ++j) {
        // Stops growing once it is far beyond the exponent range, so a long run of exponent digits
        // cannot overflow ev.
        if (ev < 100000000) ev = ev * 10 + (text[j] - '0');
      }
      shift += eneg ? -ev : ev;
      out.used = j;
    }
  }
  try {
    out.value = makeDecimal(neg, coef, shift);
    out.status = ParseResult::Ok;
  } catch (const DecimalOverflow&) {
    // Kept as a status and not thrown on, so that parse can report trailing text ahead of
    // overflow.
    out.status = ParseResult::Overflow;
  }
  return out;
}

Decimal::Decimal(long long v) {
  neg_ = v < 0;
  // Negated as unsigned, because the smallest long long has no positive counterpart: its magnitude
  // 9223372036854775808 fits only the unsigned type.
  unsigned long long m = neg_ ? 0ull - static_cast<unsigned long long>(v) : static_cast<unsigned long long>(v);
  *this = makeDecimal(neg_, U256::from(m), 0);
}

Decimal::Decimal(unsigned long long v) { *this = makeDecimal(false, U256::from(v), 0); }

// Takes the whole text, with blanks allowed at both ends. Trailing text is checked before
// overflow, so a number that is both too large and followed by letters is reported as not a
// number.
Decimal Decimal::parse(std::string_view text) {
  ParseResult r = parseNumber(text);
  if (r.status == ParseResult::Bad) throw DecimalParseError("not a number: " + std::string(text));
  std::size_t i = r.used;
  while (i < text.size() && isBlank(text[i])) ++i;
  if (i != text.size()) throw DecimalParseError("not a number: " + std::string(text));
  if (r.status == ParseResult::Overflow) throw DecimalOverflow("decimal overflow: " + std::string(text));
  return r.value;
}

// Gives an empty result for every failure, so a caller cannot tell overflow from text that is not
// a number.
std::optional<Decimal> Decimal::tryParse(std::string_view text) noexcept {
  try {
    return parse(text);
  } catch (...) {
    return std::nullopt;
  }
}

// Accepts text after the number: "12abc" gives 12 with used = 2. used counts from the start of the
// text, leading blanks included, and is left untouched on failure.
std::optional<Decimal> Decimal::parseLeading(std::string_view text, std::size_t* used) noexcept {
  try {
    ParseResult r = parseNumber(text);
    if (r.status != ParseResult::Ok) return std::nullopt;
    if (used) *used = r.used;
    return r.value;
  } catch (...) {
    return std::nullopt;
  }
}

Decimal Decimal::fromDouble(double d) {
  if (std::isnan(d)) throw DecimalParseError("not a number");
  if (std::isinf(d)) throw DecimalOverflow("infinite value");
  char buf[64];
  // Scientific form: the plain form of a large double prints every digit of its binary value.
  auto res = std::to_chars(buf, buf + sizeof buf, d, std::chars_format::scientific);
  if (res.ec != std::errc()) throw DecimalParseError("cannot convert double");
  return parse(std::string_view(buf, static_cast<std::size_t>(res.ptr - buf)));
}

Decimal Decimal::fromParts(bool negative, unsigned __int128 coefficient, int exponent) {
  // More than 38 digits is an error here and is not rounded, unlike in arithmetic and parsing.
  if (coefficient >= kCoefLimit) throw DecimalError("decimal coefficient has more than 38 digits");
  bool canonical = exponent >= kMinExponent && exponent <= kMaxExponent &&
                   (coefficient == 0 ? exponent == 0 && !negative
                                     : (mod10(coefficient) != 0 || exponent == kMaxExponent));
  // Parts in another form are normalised first: coefficient 1200 with exponent 0 comes back as 12
  // with exponent 2.
  if (!canonical) return makeDecimal(negative, U256::from(coefficient), exponent);
  Decimal r;
  r.coef_ = coefficient;
  r.exp_ = exponent;
  r.neg_ = negative;
  return r;
}

Decimal Decimal::maximum() { return fromParts(false, kCoefLimit - 1, kMaxExponent); }
Decimal Decimal::minimum() { return fromParts(true, kCoefLimit - 1, kMaxExponent); }

std::string Decimal::toString() const {
  if (coef_ == 0) return "0";
  std::string digits = u128ToString(coef_);
  std::string out;
  if (neg_) out.push_back('-');
  if (exp_ >= 0) {
    out += digits;
    out.append(static_cast<std::size_t>(exp_), '0');
    return out;
  }
  const int len = static_cast<int>(digits.size());
  // Coefficient 12345 with exponent -2 has 5 - 2 = 3 digits before the point: 123.45. Coefficient
  // 5 with exponent -3 gives -2, so two zeros follow the point: 0.005.
  const int point = len + exp_;  // digits before the point
  if (point > 0) {
    out.append(digits, 0, static_cast<std::size_t>(point));
    out.push_back('.');
    out.append(digits, static_cast<std::size_t>(point), std::string::npos);
  } else {
    out += "0.";
    out.append(static_cast<std::size_t>(-point), '0');
    out += digits;
  }
  return out;
}

// Rounds first, then restores the zeros that the stored form lacks: 2.5 at two places has one
// decimal and gets one zero, 2.50. A negative value that rounds to zero prints without a sign.
// With zero or negative places no point is written.
std::string Decimal::toFixed(int places, RoundingMode mode) const {
  if (places > 1000) places = 1000;  // past 128 places there are only zeros to add
  std::string out = rounded(places, mode).toString();
  if (places <= 0) return out;
  const std::size_t point = out.find('.');
  const std::size_t have = point == std::string::npos ? 0 : out.size() - point - 1;
  if (point == std::string::npos) out.push_back('.');
  out.append(static_cast<std::size_t>(places) - have, '0');
  return out;
}

double Decimal::toDouble() const {
  if (coef_ == 0) return 0.0;
  // Passing the exact digits through text leaves a single rounding, where multiplying by a power
  // of ten in binary could round twice.
  std::string s = u128ToString(coef_) + "e" + std::to_string(exp_);
  double v = 0.0;
  std::from_chars(s.data(), s.data() + s.size(), v);  // correctly rounded; range always fits
  return neg_ ? -v : v;
}

// Drops the fraction toward zero: -2.7 is 27 with exponent -1, 27 / 10 is 2, and the result is -2.
// Throws when the whole part does not fit.
long long Decimal::toInt64() const {
  if (coef_ == 0) return 0;
  u128 whole;
  if (exp_ >= 0) {
    if (exp_ > 19) throw DecimalOverflow("decimal does not fit a 64-bit integer");
    u128 p = kPow10[exp_];
    // Tested before the multiplication, since a coefficient near 10^38 times p would wrap around
    // 128 bits and could pass the later limit.
    if (coef_ > (static_cast<u128>(1) << 64) / p) throw DecimalOverflow("decimal does not fit a 64-bit integer");
    whole = coef_ * p;
  } else {
    whole = -exp_ > 38 ? 0 : coef_ / kPow10[-exp_];
  }
  // The negative range reaches one further than the positive, so the limit depends on the sign.
  const u128 limit = neg_ ? (static_cast<u128>(1) << 63) : (static_cast<u128>(1) << 63) - 1;
  if (whole > limit) throw DecimalOverflow("decimal does not fit a 64-bit integer");
  if (neg_) return static_cast<long long>(0ull - static_cast<unsigned long long>(whole));
  return static_cast<long long>(whole);
}

// Relies on stripped trailing zeros: 5.00 is stored as 5 with exponent 0, so a negative exponent
// means a real fraction.
bool Decimal::isInteger() const { return coef_ == 0 || exp_ >= 0; }

Decimal Decimal::abs() const {
  Decimal r = *this;
  r.neg_ = false;
  return r;
}

Decimal Decimal::negated() const {
  Decimal r = *this;
  // Zero keeps no sign, so there is no negative zero.
  if (r.coef_ != 0) r.neg_ = !r.neg_;
  return r;
}

// Negative places round to the left of the point. 1250 is 125 with exponent 1; at -2 places one
// digit is dropped, leaving 12 and exactly half, so Plain gives 1300 and Bankers, keeping the even
// digit, gives 1200.
Decimal Decimal::rounded(int places, RoundingMode mode) const {
  if (coef_ == 0) return *this;
  if (places > 1000) places = 1000;
  if (places < -1000) places = -1000;
  const int target = -places;  // exponent of the last kept digit
  // Nothing to drop. Past this line drop is at least 1, which the index drop - 1 below needs.
  if (exp_ >= target) return *this;
  const int drop = target - exp_;
  u128 q, r;
  int half;  // sign of r - half
  if (drop <= 38) {
    q = coef_ / kPow10[drop];
    r = coef_ % kPow10[drop];
    const u128 h = 5 * kPow10[drop - 1];
    half = r < h ? -1 : (r == h ? 0 : 1);
  } else {
    q = 0;
    r = coef_;  // nonzero and below half of 10^drop
    half = -1;
  }
  bool up = false;
  // q is a magnitude, so up means away from zero. Down therefore raises only negative values and
  // Up only positive ones: -1.2 to no places is -2 with Down and -1 with Up.
  switch (mode) {
    case RoundingMode::Plain: up = half >= 0; break;
    case RoundingMode::Bankers: up = half > 0 || (half == 0 && (q & 1) != 0); break;
    case RoundingMode::TowardZero: up = false; break;
    case RoundingMode::Down: up = r != 0 && neg_; break;
    case RoundingMode::Up: up = r != 0 && !neg_; break;
  }
  U256 c = U256::from(q);
  if (up) c = add(c, U256::from(1));
  return makeDecimal(neg_, c, target);
}

// Aligns both numbers to a common exponent, in 128 bits where that fits and otherwise in 256. In
// 1.5 + 0.25 the larger exponent is -1, so 15 becomes 150, and 150 + 25 is 175 with exponent -2.
Decimal Decimal::operator+(const Decimal& o) const {
  if (o.coef_ == 0) return *this;
  if (coef_ == 0) return o;
  const Decimal& x = exp_ >= o.exp_ ? *this : o;  // larger exponent
  const Decimal& y = exp_ >= o.exp_ ? o : *this;
  const int diff = x.exp_ - y.exp_;
  if (diff <= 37 && x.coef_ < kPow10[kMaxDigits - diff]) {
    // Both fit one 128-bit word once aligned (sum below 2 * 10^38).
    const u128 xs = x.coef_ * kPow10[diff];
    // The sum may reach 39 digits and so needs makeDecimal. The differences below stay under 10^38
    // and can go straight to finish.
    if (x.neg_ == y.neg_) return makeDecimal(x.neg_, U256::from(xs + y.coef_), y.exp_);
    if (xs == y.coef_) return Decimal();
    if (xs > y.coef_) return finish(x.neg_, xs - y.coef_, y.exp_);
    return finish(y.neg_, y.coef_ - xs, y.exp_);
  }
  // Scale x up to at most 40 digits; whatever of y then lies below the last digit can only
  // be seen through the truncated part and whether anything was lost.
  const int k = std::min(diff, 40 - digitsU128(x.coef_));
  U256 X = U256::from(x.coef_);
  scaleUp(X, k);
  u128 yc = y.coef_;
  bool lost = false;
  // Number of digits of y that lie below the last digit of the scaled x. At more than 38 all of y
  // is below it, but y is nonzero, so something is still lost.
  const int down = diff - k;
  if (down > 38) {
    yc = 0;
    lost = true;
  } else if (down > 0) {
    lost = yc % kPow10[down] != 0;
    yc /= kPow10[down];
  }
  const U256 Y = U256::from(yc);
  const long long e = static_cast<long long>(x.exp_) - k;
  if (x.neg_ == y.neg_) return makeDecimal(x.neg_, add(X, Y), e);
  int c = cmp(X, Y);
  if (c == 0 && !lost) return Decimal();
  // Digits are lost only when x was scaled to a full 40 digits while y has fewer than 38 left, so
  // X is then the larger.
  if (c > 0 || lost) {
    U256 m = sub(X, Y);
    // With X = 1000 and y = 0.3, Y is 0 and the true difference 999.7 truncates to 999, hence the
    // extra 1.
    if (lost) m = sub(m, U256::from(1));  // X - (Y + fraction), truncated
    return makeDecimal(x.neg_, m, e);
  }
  return makeDecimal(y.neg_, sub(Y, X), e);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + o.negated(); }

Decimal Decimal::operator*(const Decimal& o) const {
  if (coef_ == 0 || o.coef_ == 0) return Decimal();
  // Two 64-bit coefficients have a product that fits 128 bits, which avoids the wide
  // multiplication. Both branches multiply exactly, and makeDecimal does the one rounding.
  if ((coef_ >> 64) == 0 && (o.coef_ >> 64) == 0) {
    const u128 p = static_cast<u128>(static_cast<std::uint64_t>(coef_)) * static_cast<std::uint64_t>(o.coef_);
    return makeDecimal(neg_ != o.neg_, U256::from(p), static_cast<long long>(exp_) + o.exp_);
  }
  return makeDecimal(neg_ != o.neg_, mul128(coef_, o.coef_), static_cast<long long>(exp_) + o.exp_);
}

Decimal Decimal::operator/(const Decimal& o) const {
  if (o.coef_ == 0) throw DecimalDivideByZero("division by zero");
  if (coef_ == 0) return Decimal();
  // Scale both coefficients to 38 digits so the quotient has 39 or 40 digits.
  const int sa = kMaxDigits - digitsU128(coef_);
  const int sb = kMaxDigits - digitsU128(o.coef_);
  // For 1 / 4 both coefficients become 38 digits long, and 10^76 / (4 * 10^37) is 2.5 * 10^38, a
  // 39-digit quotient. The exponent is -37 - 39 + 37 = -39, which gives 0.25.
  U256 a = U256::from(coef_ * kPow10[sa]);
  scaleUp(a, 39);
  const u128 b = o.coef_ * kPow10[sb];
  u128 rem;
  // The remainder can be ignored: the quotient has at least one digit more than is kept, and that
  // digit alone decides the rounding.
  U256 q = divmod(a, b, rem);
  long long e = static_cast<long long>(exp_) - sa - 39 - (static_cast<long long>(o.exp_) - sb);
  return makeDecimal(neg_ != o.neg_, q, e);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
  const int sa = sign(), sb = o.sign();
  if (sa != sb) return sa <=> sb;
  if (sa == 0) return std::strong_ordering::equal;
  // Same sign, both nonzero: compare magnitudes.
  const int da = digitsU128(coef_), db = digitsU128(o.coef_);
  // When the leading digits stand at different places the magnitudes are settled: 120 reaches
  // three places and 99 two, whatever their coefficients.
  const int ma = da + exp_, mb = db + o.exp_;  // position of the leading digit
  std::strong_ordering mag = std::strong_ordering::equal;
  if (ma != mb) {
    mag = ma <=> mb;
  } else {
    // With equal leading places the shorter coefficient is padded with zeros. 120 is stored as 12,
    // so against 125 it becomes 120 and the two compare directly, still within 38 digits.
    u128 ca = coef_, cb = o.coef_;
    if (da < db) ca *= kPow10[db - da];
    else if (db < da) cb *= kPow10[da - db];
    mag = ca <=> cb;
  }
  if (sa > 0) return mag;
  // For two negative numbers the larger magnitude is the smaller value, so the order is reversed.
  return 0 <=> mag;
}

std::ostream& operator<<(std::ostream& os, const Decimal& d) { return os << d.toString(); }

}  // namespace ld
