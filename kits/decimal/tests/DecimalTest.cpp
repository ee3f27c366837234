/*
 * Checks ld::Decimal against tables of expected text: operands are written as strings, turned into
 * numbers by Decimal::parse, put through one operation, and printed back with toString or toFixed
 * for comparison. Parsing and printing therefore carry nearly all the later checks, so when a
 * parse test fails, failures in arithmetic or rounding may be only its echo. Where equal values
 * could hide different inner forms, the tests also look at the raw sign flag, coefficient and
 * exponent. Table loops put a SCOPED_TRACE around each row so that a failure names its input. The
 * tests share the small helpers at the top but no mutable state, so they can run in any order.
 */
#include "decimal/Decimal.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <sstream>
#include <string>

namespace ld {
namespace {

using u128 = unsigned __int128;

// Shorthand for table operands. It uses the throwing parse, so a mistyped number fails the test
// with an exception instead of turning into zero. Text longer than 38 significant digits is
// already rounded here, before the operation under test sees it.
Decimal D(const char* s) { return Decimal::parse(s); }

// Long runs of digits are built from a count, which keeps the limits readable: nines(38) is the
// largest coefficient. The count must not be negative, because the cast to size_t would turn it
// into a huge length.
std::string nines(int n) { return std::string(static_cast<std::size_t>(n), '9'); }
std::string zeros(int n) { return std::string(static_cast<std::size_t>(n), '0'); }

// Exact power of ten for checking raw coefficients. The argument may go up to 38: 10^38 still fits
// in 128 bits, while 10^39 would wrap around silently.
u128 pow10(int n) {
  u128 r = 1;
  for (int i = 0; i < n; ++i) r *= 10;
  return r;
}

// ---- parse and print ----

struct ParseCase {
  // Both fields are std::string rather than const char* because many rows are assembled with
  // nines() and zeros().
  std::string in;
  std::string out;
};

TEST(DecimalParse, ReadsAndPrintsPlainText) {
  // The rows at the ends of the range follow from the 38-digit coefficient and the exponent
  // limits. "1e164" fits because it can be held as 10^37 * 10^127, and "1e-129" lies below the
  // smallest step of 10^-128 and becomes zero without an error. Thirty-nine nines round up at the
  // 39th digit and carry through every place, giving 1 followed by 39 zeros.
  const ParseCase cases[] = {
      {"0", "0"},
      {"  -0.500 ", "-0.5"},
      {"-0", "0"},
      {"-0.000", "0"},
      {"+12.50", "12.5"},
      {"007", "7"},
      {".5", "0.5"},
      {"5.", "5"},
      {"1e3", "1000"},
      {"1E+3", "1000"},
      {"1.5e-3", "0.0015"},
      {"12.3e1", "123"},
      {"1000e-3", "1"},
      {"0e999", "0"},
      {"\t42\n", "42"},
      {"-123.456", "-123.456"},
      {"0.000001", "0.000001"},
      {"1e127", "1" + zeros(127)},
      {"1e164", "1" + zeros(164)},
      {"1e-128", "0." + zeros(127) + "1"},
      {"1e-129", "0"},
      {"0.00000000000000000000000000000000000000000000000001e50", "1"},
      // 38 significant digits are kept as they stand
      {"12345678901234567890123456789012345678", "12345678901234567890123456789012345678"},
      {"-1.2345678901234567890123456789012345678", "-1.2345678901234567890123456789012345678"},
      // a 39th digit rounds half away from zero
      {"123456789012345678901234567890123456785", "123456789012345678901234567890123456790"},
      {"123456789012345678901234567890123456784", "123456789012345678901234567890123456780"},
      {"-0.123456789012345678901234567890123456785", "-0.12345678901234567890123456789012345679"},
      {nines(39), "1" + zeros(39)},
      {"0." + nines(39), "1"},
      // long inputs: digits far past the 38th only move the point
      {"1" + zeros(60), "1" + zeros(60)},
      {"1234567890123456789012345678901234567849999999999999", "1234567890123456789012345678901234567800000000000000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(Decimal::parse(c.in).toString(), c.out);
    // An assertion that ends the test, because the next line dereferences the optional and that is
    // undefined when it is empty.
    ASSERT_TRUE(Decimal::tryParse(c.in).has_value());
    EXPECT_EQ(Decimal::tryParse(c.in)->toString(), c.out);
  }
}

TEST(DecimalParse, RejectsText) {
  // The whole text must be one number. "12abc", "1e5x", "1e" and "1.2.3" are refused here although
  // parseLeading accepts the number each of them starts with, so the two entry points must not
  // share one rule for leftover characters.
  const char* bad[] = {"", "   ", "1.2.3", "abc", "-", "+", ".", "-.", "1e", "1e+", "e5", "- 1", "1 2",
                       "0x10", "1,5", "inf", "nan", "++1", "1..", "12abc", "1e5x", "1e1.5"};
  for (const char* s : bad) {
    SCOPED_TRACE(s);
    // DecimalOverflow is a sibling of DecimalParseError, not a child, so reporting malformed text
    // as an overflow would fail this check.
    EXPECT_THROW(Decimal::parse(s), DecimalParseError);
    EXPECT_FALSE(Decimal::tryParse(s).has_value());
  }
}

// The largest value is 38 nines times 10^127, just under 1e165. Text beyond it throws from parse
// but comes back empty from tryParse, which is noexcept, while text too close to zero quietly
// becomes zero.
TEST(DecimalParse, OverflowingTextRaisesOverflow) {
  EXPECT_THROW(Decimal::parse("1e165"), DecimalOverflow);
  // This exponent does not fit in a 32-bit int, so reading it must not wrap around to a small
  // number. The matching negative exponent below must likewise end as zero.
  EXPECT_THROW(Decimal::parse("-1e99999999999"), DecimalOverflow);
  // The 39th digit decides: a 5 rounds the nines up to 10^38 * 10^127, which no longer fits,
  // whereas the 4 used further down is dropped and leaves exactly maximum().
  EXPECT_THROW(Decimal::parse(nines(38) + "5" + zeros(126)), DecimalOverflow);
  EXPECT_FALSE(Decimal::tryParse("1e165").has_value());
  EXPECT_EQ(Decimal::parse(nines(38) + "4" + zeros(126)), Decimal::maximum());
  EXPECT_EQ(Decimal::parse("1e-99999999999"), Decimal());
}

TEST(DecimalParse, LeadingNumber) {
  struct Case {
    const char* in;
    const char* value;  // nullptr: no number
    // Characters consumed, counting leading blanks: "  -3.5e2xyz" gives 2 blanks plus 6
    // characters, so 8. In "1e" the exponent has no digits, so the "e" is left unread and the
    // count is 1.
    std::size_t used;
  };
  const Case cases[] = {
      {"12abc", "12", 2},     {"  -3.5e2xyz", "-350", 8}, {"1e", "1", 1},     {"1.2.3", "1.2", 3},
      {"7 days", "7", 1},     {"0.25", "0.25", 4},        {"abc", nullptr, 0}, {"", nullptr, 0},
      {".x", nullptr, 0},     {"-x", nullptr, 0},         {"1e999", nullptr, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    // Starts at a value that no row expects, so a call that leaves it untouched is noticed. Rows
    // without a number skip the comparison, so their count of 0 is not checked.
    std::size_t used = 99;
    auto v = Decimal::parseLeading(c.in, &used);
    if (!c.value) {
      EXPECT_FALSE(v.has_value());
      continue;
    }
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->toString(), c.value);
    EXPECT_EQ(used, c.used);
  }
}

TEST(DecimalParse, PartsAreNormalised) {
  struct Case {
    const char* in;
    bool neg;
    u128 coef;
    int exp;
  };
  // Trailing zeros move from the coefficient into the exponent, so 1500 is held as 15 and 2. That
  // stops at the exponent limit: 1e164 can only raise its exponent to 127, and the other 164 - 127
  // = 37 zeros stay in the coefficient as 10^37.
  const Case cases[] = {
      {"1.50", false, 15, -1},  {"1500", false, 15, 2},      {"-0.0", false, 0, 0},
      {"0", false, 0, 0},       {"-2.000", true, 2, 0},      {"1e164", false, pow10(37), 127},
      {"1e-128", false, 1, -128},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Decimal d = D(c.in);
    EXPECT_EQ(d.negativeFlag(), c.neg);
    // Compared inside EXPECT_TRUE, so a failure reports only that the two 128-bit values differ,
    // not what they are.
    EXPECT_TRUE(d.coefficient() == c.coef);
    EXPECT_EQ(d.exponent(), c.exp);
  }
  // equal values computed differently have equal parts
  Decimal a = D("2.50") * D("4");
  // 2.50 * 4 is 10, which must be stored as 1 * 10^1. The sum below gives 1.00 and must shrink to
  // 1 * 10^0 in the same way.
  EXPECT_TRUE(a.coefficient() == 1);
  EXPECT_EQ(a.exponent(), 1);
  Decimal b = D("0.75") + D("0.25");
  EXPECT_TRUE(b.coefficient() == 1);
  EXPECT_EQ(b.exponent(), 0);
}

TEST(DecimalParse, FromParts) {
  EXPECT_EQ(Decimal::fromParts(false, 1500, -3).toString(), "1.5");
  EXPECT_EQ(Decimal::fromParts(false, 1500, -3).exponent(), -1);
  // Zero has a single form: the sign and the exponent passed in are both discarded.
  EXPECT_FALSE(Decimal::fromParts(true, 0, 5).negativeFlag());
  EXPECT_EQ(Decimal::fromParts(true, 0, 5).exponent(), 0);
  EXPECT_EQ(Decimal::fromParts(true, 25, -1).toString(), "-2.5");
  EXPECT_EQ(Decimal::fromParts(false, 1, -200), Decimal());
  // An exponent above 127 is accepted while the coefficient has room to absorb the excess: 1 *
  // 10^130 becomes 1000 * 10^127. The 38-digit coefficient 10^37 with exponent 128 has no such
  // room and overflows.
  EXPECT_EQ(Decimal::fromParts(false, 1, 130).toString(), "1" + zeros(130));
  // 10^38 has 39 digits and is refused as an argument rather than rounded. EXPECT_THROW also
  // accepts classes derived from DecimalError, so this does not pin down the exact type.
  EXPECT_THROW(Decimal::fromParts(false, pow10(38), 0), DecimalError);
  EXPECT_THROW(Decimal::fromParts(false, pow10(37), 128), DecimalOverflow);
  EXPECT_EQ(Decimal::maximum().toString(), nines(38) + zeros(127));
  EXPECT_EQ(Decimal::minimum().toString(), "-" + nines(38) + zeros(127));
}

TEST(DecimalParse, StreamsAsText) {
  std::ostringstream os;
  os << D("-1.50") << ' ' << Decimal();
  EXPECT_EQ(os.str(), "-1.5 0");
}

// ---- arithmetic ----

struct OpCase {
  char op;
  std::string a, b, expected;
};

// Maps the operator column of the table to a real call. Any character other than '+', '-' or '*'
// divides, so a mistyped operator in a row is not reported as such.
Decimal apply(char op, const Decimal& a, const Decimal& b) {
  switch (op) {
    case '+': return a + b;
    case '-': return a - b;
    case '*': return a * b;
    default: return a / b;
  }
}

TEST(DecimalArithmetic, Table) {
  // Most of the hard rows test rounding at the 39th digit. 1 - 5e-39 is 0.99...95 with 38 nines
  // before the 5, a tie that rounds away from zero to 1, while 1 - 6e-39 ends in 4 and keeps 38
  // nines. When the subtracted amount is a hair over 5e-39 the result falls just under the tie, so
  // digits far beyond the 38th still have to influence the decision. At the bottom of the range
  // digits are cut: 1.5e-127 / 10 is expected to give 1e-128.
  const OpCase cases[] = {
      {'+', "0.1", "0.2", "0.3"},
      {'+', "1.50", "-1.5", "0"},
      {'+', "-5", "3", "-2"},
      {'-', "3", "5", "-2"},
      {'-', "-0.5", "-0.5", "0"},
      {'+', "0", "-7.25", "-7.25"},
      {'-', "0", "7.25", "-7.25"},
      // 38-digit boundaries
      {'+', nines(38), "1", "1" + zeros(38)},
      {'+', nines(38), "0.5", "1" + zeros(38)},
      {'+', nines(38), "0.4", nines(38)},
      {'+', "12345678901234567890123456789012345678", "0.5", "12345678901234567890123456789012345679"},
      {'+', "-12345678901234567890123456789012345678", "-0.5", "-12345678901234567890123456789012345679"},
      {'-', "12345678901234567890123456789012345678", "0.5", "12345678901234567890123456789012345678"},
      {'+', "1e30", "1e-30", "1" + zeros(30)},
      {'-', "1e30", "1e-30", "1" + zeros(30)},
      {'-', "1", "5e-39", "1"},
      {'-', "1", "6e-39", "0." + nines(38)},
      {'-', "1", "6e-40", "1"},
      {'-', "1", "1e-50", "1"},
      // just below a tie once the lost digits are counted: must round down
      {'-', "1", "5.0000000000000000000000000000000000001e-39", "0." + nines(38)},
      {'+', "-1", "5.0000000000000000000000000000000000001e-39", "-0." + nines(38)},
      {'-', "1", "1e-120", "1"},
      {'-', "1e38", "1", nines(38)},
      {'-', "1e38", "6", nines(37) + "4"},
      {'-', "1e39", "1", "1" + zeros(39)},
      {'-', "1e39", "6", nines(38) + "0"},
      {'+', "0.1", "1e-37", "0.1000000000000000000000000000000000001"},
      // products
      {'*', "1.5", "2", "3"},
      {'*', "-0.1", "0.1", "-0.01"},
      {'*', "-3", "-4", "12"},
      {'*', "0", "-4", "0"},
      {'*', "0.0000000001", "0.0000000001", "0.00000000000000000001"},
      {'*', "12345678901234567890", "98765432109876543210", "1219326311370217952237463801111263526900"},
      {'*', "12345678901234567890123456789", "98765432109876543210987654321",
       "12193263113702179522618503273362292333" + zeros(20)},
      {'*', nines(38), nines(38), nines(37) + "8" + zeros(38)},
      {'*', "1e-64", "1e-64", "0." + zeros(127) + "1"},
      {'*', "1e-100", "1e-100", "0"},
      // quotients
      {'/', "1", "3", "0." + std::string(38, '3')},
      {'/', "2", "3", "0." + std::string(37, '6') + "7"},
      {'/', "-2", "3", "-0." + std::string(37, '6') + "7"},
      {'/', "1", "-7", "-0.14285714285714285714285714285714285714"},
      {'/', "1", "8", "0.125"},
      {'/', "10", "4", "2.5"},
      {'/', "100", "0.25", "400"},
      {'/', "0", "3", "0"},
      {'/', "5", "0.00000001", "500000000"},
      {'/', nines(38), "1e-38", nines(38) + zeros(38)},
      {'/', "1", nines(38), "0." + zeros(37) + "1"},
      {'/', "98765432109876543210.123", "0.0000000007", "141093474442680776014461428571.42857143"},
      {'/', "1e-128", "10", "0"},
      {'/', "1.5e-127", "10", "0." + zeros(127) + "1"},
      {'/', "-1.5e-127", "10", "-0." + zeros(127) + "1"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " " + c.op + " " + c.b);
    Decimal r = apply(c.op, D(c.a.c_str()), D(c.b.c_str()));
    EXPECT_EQ(r.toString(), c.expected);
    EXPECT_EQ(r, D(c.expected.c_str()));  // normalised: same parts as the parsed result
    // Equality goes by value and would pass for 10 * 10^0 against 1 * 10^1. Comparing the
    // coefficients as well catches a result that was not normalised; for a nonzero value, equal
    // value and equal coefficient also force equal exponents.
    EXPECT_TRUE(r.coefficient() == D(c.expected.c_str()).coefficient());
  }
}

TEST(DecimalArithmetic, MatchesIntegerArithmetic) {
  // Deterministic pseudo-random integers checked against 128-bit integer arithmetic.
  unsigned long long state = 0x9E3779B97F4A7C15ull;
  // A xorshift generator with a fixed start, so a failing pair comes up again on each run. The
  // state must not start at zero, because it would then stay zero forever.
  auto next = [&state] {
    state ^= state << 13;
    state ^= state >> 7;
    state ^= state << 17;
    return state;
  };
  // std::to_string has no overload for __int128, so digits are taken from the low end and inserted
  // at the front. The do-while makes zero print as "0" instead of an empty string.
  auto str = [](__int128 v) {
    bool neg = v < 0;
    u128 m = neg ? static_cast<u128>(-v) : static_cast<u128>(v);
    std::string s;
    do {
      s.insert(s.begin(), static_cast<char>('0' + static_cast<int>(m % 10)));
      m /= 10;
    } while (m != 0);
    return neg ? "-" + s : s;
  };
  for (int i = 0; i < 2000; ++i) {
    // Shifting by 0 to 63 bits mixes tiny and huge operands instead of almost only huge ones. It
    // can also produce zero, which is why the division further down is guarded.
    long long a = static_cast<long long>(next() >> (next() % 64));
    long long b = static_cast<long long>(next() >> (next() % 64));
    if (next() & 1) a = -a;
    if (next() & 1) b = -b;
    Decimal da(a), db(b);
    SCOPED_TRACE(std::to_string(a) + " " + std::to_string(b));
    // One operand is widened before the operation so that the reference result cannot overflow 64
    // bits.
    ASSERT_EQ((da + db).toString(), str(static_cast<__int128>(a) + b));
    ASSERT_EQ((da - db).toString(), str(static_cast<__int128>(a) - b));
    // Both factors are at most 2^63 in magnitude, so the product is at most 2^126, about 8.5 *
    // 10^37. That is still 38 digits, so Decimal must be exact here and the text can be compared
    // without allowing for rounding.
    ASSERT_EQ((da * db).toString(), str(static_cast<__int128>(a) * b));
    ASSERT_EQ((da <=> db), (a <=> b));
    if (b != 0) {
      // Dividing back must return the first operand exactly, because the product was not rounded.
      ASSERT_EQ(((da * db) / db), da);
    }
  }
}

TEST(DecimalArithmetic, CompoundAssignment) {
  Decimal x = 10;
  // The running value goes 10.5, 9.5, 19, 4.75. The plain integers on the right rely on the
  // implicit integer constructors.
  x += D("0.5");
  x -= 1;
  x *= 2;
  x /= 4;
  EXPECT_EQ(x.toString(), "4.75");
  EXPECT_EQ((-D("2.5")).toString(), "-2.5");
  // Reads the raw flag on purpose: isNegative() also tests the coefficient and would hide a
  // negative zero.
  EXPECT_EQ((-Decimal()).negativeFlag(), false);
  EXPECT_EQ(D("-3.5").abs().toString(), "3.5");
}

TEST(DecimalArithmetic, OverflowRaises) {
  const Decimal max = Decimal::maximum();
  EXPECT_THROW(max * 10, DecimalOverflow);
  EXPECT_THROW(max + max, DecimalOverflow);
  EXPECT_THROW(Decimal::minimum() - max, DecimalOverflow);
  EXPECT_THROW(max / D("0.5"), DecimalOverflow);
  EXPECT_THROW(D("1e100") * D("1e70"), DecimalOverflow);
  EXPECT_THROW(D("1e100") / D("1e-70"), DecimalOverflow);
  // One unit in the last digit of the maximum is 10^127, so 5e126 is exactly half of it and rounds
  // up out of range. Adding 4e126 is below half and leaves the maximum unchanged.
  EXPECT_THROW(max + D("5e126"), DecimalOverflow);
  // below the last kept digit: rounds back to the maximum
  EXPECT_EQ(max + D("4e126"), max);
  EXPECT_EQ(max + 1, max);
  EXPECT_EQ(max - max, Decimal());
  EXPECT_EQ((max / 10).toString(), nines(38) + zeros(126));
  // The product 1e164 lies above the exponent limit for a one-digit coefficient, and fits only
  // because zeros can be moved back into the coefficient.
  EXPECT_EQ((D("1e100") * D("1e64")).toString(), "1" + zeros(164));
}

TEST(DecimalArithmetic, DivisionByZeroRaises) {
  EXPECT_THROW(D("5") / Decimal(), DecimalDivideByZero);
  // A zero dividend does not soften the rule: 0 / 0 raises too, and "-0.0" counts as a zero
  // divisor.
  EXPECT_THROW(Decimal() / D("-0.0"), DecimalDivideByZero);
  EXPECT_THROW(Decimal() / Decimal(), DecimalError);
}

// ---- comparison ----

TEST(DecimalCompare, ByValue) {
  struct Case {
    std::string a, b;
    // Sign of a <=> b: -1, 0 or 1.
    int expected;
  };
  // Several pairs would come out wrong if coefficients were compared without their exponents:
  // 1e127 is stored with coefficient 1 and 9e126 with 9, yet the first is larger. Negative pairs
  // reverse the order of the magnitudes.
  const Case cases[] = {
      {"1.50", "1.5", 0},
      {"-0", "0", 0},
      {"12", "1.2e1", 0},
      {"0.1", "0.10000000000000000000000000000000000001", -1},
      {"-1", "-2", 1},
      {"-1", "1", -1},
      {"1e127", "9e126", 1},
      {"1e-128", "0", 1},
      {"-1e-128", "0", -1},
      {"100", "99.999", 1},
      {"-100", "-99.999", -1},
      {"0.00000005", "0", 1},
      {nines(38), "1e38", -1},
      {"123", "1234e-1", -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.a + " vs " + c.b);
    Decimal a = D(c.a.c_str()), b = D(c.b.c_str());
    auto ord = a <=> b;
    EXPECT_EQ(ord < 0 ? -1 : (ord > 0 ? 1 : 0), c.expected);
    // Swapping the operands must flip the sign, which catches a comparison that aligns exponents
    // correctly for only one side.
    auto rev = b <=> a;
    EXPECT_EQ(rev < 0 ? -1 : (rev > 0 ? 1 : 0), -c.expected);
    EXPECT_EQ(a == b, c.expected == 0);
  }
  EXPECT_LT(Decimal::minimum(), Decimal::maximum());
  EXPECT_TRUE(D("-0.0") == Decimal());
}

TEST(DecimalCompare, Predicates) {
  EXPECT_TRUE(D("-0").isZero());
  EXPECT_FALSE(D("-0").isNegative());
  EXPECT_TRUE(D("-0.1").isNegative());
  EXPECT_EQ(D("-0.1").sign(), -1);
  EXPECT_EQ(D("0").sign(), 0);
  EXPECT_EQ(D("3").sign(), 1);
  // 1500 is stored as 15 * 10^2, so a positive exponent has to count as an integer just as an
  // exponent of zero does.
  EXPECT_TRUE(D("1500").isInteger());
  EXPECT_TRUE(D("2.000").isInteger());
  EXPECT_FALSE(D("2.5").isInteger());
  EXPECT_TRUE(Decimal().isInteger());
}

// ---- rounding ----

TEST(DecimalRounding, Modes) {
  using M = RoundingMode;
  struct Case {
    const char* value;
    int places;
    M mode;
    const char* expected;
  };
  // Ties are judged on everything being dropped, not just its first digit: under Bankers 2.45 is a
  // tie and goes to the even 2.4, while 2.451 is past the tie and gives 2.5. Down and Up react to
  // any nonzero remainder, so 1e-100 rounded Up to no places is 1. With negative places the unit
  // grows: at -1 it is 10, so 5 is a tie and becomes 10, while 4.99 becomes 0.
  const Case cases[] = {
      {"2.5", 0, M::Plain, "3"},       {"-2.5", 0, M::Plain, "-3"},     {"2.45", 1, M::Plain, "2.5"},
      {"2.449", 1, M::Plain, "2.4"},   {"1234.5", -2, M::Plain, "1200"}, {"1250", -2, M::Plain, "1300"},
      {"-0.4", 0, M::Plain, "0"},      {"5", -1, M::Plain, "10"},       {"4.99", -1, M::Plain, "0"},
      {"0.004", 2, M::Plain, "0"},     {"0.005", 2, M::Plain, "0.01"},  {"123", 5, M::Plain, "123"},
      {"9.9999999999999999999999999999999999999", 0, M::Plain, "10"},
      {"1e-100", 0, M::Plain, "0"},    {"1e100", -200, M::Plain, "0"},

      {"2.5", 0, M::Bankers, "2"},     {"3.5", 0, M::Bankers, "4"},     {"-2.5", 0, M::Bankers, "-2"},
      {"-3.5", 0, M::Bankers, "-4"},   {"2.45", 1, M::Bankers, "2.4"},  {"2.55", 1, M::Bankers, "2.6"},
      {"2.451", 1, M::Bankers, "2.5"}, {"1250", -2, M::Bankers, "1200"}, {"1350", -2, M::Bankers, "1400"},
      {"2.6", 0, M::Bankers, "3"},

      {"1.9", 0, M::Down, "1"},        {"-1.1", 0, M::Down, "-2"},      {"-2.5", 0, M::Down, "-3"},
      {"2.45", 1, M::Down, "2.4"},     {"-2.45", 1, M::Down, "-2.5"},   {"1234.5", -2, M::Down, "1200"},
      {"-0.001", 0, M::Down, "-1"},    {"2.7", 0, M::Down, "2"},        {"-2.3", 0, M::Down, "-3"},
      {"-7", 0, M::Down, "-7"},

      {"1.1", 0, M::Up, "2"},          {"-1.9", 0, M::Up, "-1"},        {"2.45", 1, M::Up, "2.5"},
      {"-2.45", 1, M::Up, "-2.4"},     {"0.001", 2, M::Up, "0.01"},     {"-0.001", 0, M::Up, "0"},
      {"1e-100", 0, M::Up, "1"},       {"1201", -2, M::Up, "1300"},

      {"1.9", 0, M::TowardZero, "1"},  {"-1.9", 0, M::TowardZero, "-1"}, {"1234.5", -2, M::TowardZero, "1200"},
      {"-0.999", 2, M::TowardZero, "-0.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " places " + std::to_string(c.places) + " mode " +
                 std::to_string(static_cast<int>(c.mode)));
    Decimal r = D(c.value).rounded(c.places, c.mode);
    EXPECT_EQ(r.toString(), c.expected);
    // Small negative values such as -0.4 round to zero and must lose their sign flag on the way.
    // The text check alone may not show a flag left behind.
    EXPECT_FALSE(r.isZero() && r.negativeFlag());
  }
  EXPECT_EQ(D("2.5").rounded(0).toString(), "3");  // Plain is the default
}

TEST(DecimalRounding, ExtremePlaces) {
  // The next multiple of 10^200 above 1e100 is 10^200 itself, which is out of range. Plain
  // rounding with the same places gives zero instead, as the table above expects.
  EXPECT_THROW(D("1e100").rounded(-200, RoundingMode::Up), DecimalOverflow);
  EXPECT_EQ(D("1.5").rounded(INT_MAX).toString(), "1.5");
  // INT_MIN has no positive counterpart in int, so the number of places cannot simply be negated
  // when it is turned into an exponent.
  EXPECT_EQ(D("1.5").rounded(INT_MIN), Decimal());
  EXPECT_EQ(D("1e-128").rounded(127, RoundingMode::Up).toString(), "0." + zeros(126) + "1");
}

TEST(DecimalRounding, FixedText) {
  struct Case {
    const char* value;
    int places;
    RoundingMode mode;
    const char* expected;
  };
  // The padding is applied after rounding, and a value that rounds to zero prints without a minus:
  // -0.001 at 2 places is "0.00". Negative places round to hundreds and print no point, so 1234.5
  // at -2 gives "1200".
  const Case cases[] = {
      {"2.5", 2, RoundingMode::Plain, "2.50"},        {"2.345", 2, RoundingMode::Plain, "2.35"},
      {"-2.345", 2, RoundingMode::Plain, "-2.35"},    {"-0.001", 2, RoundingMode::Plain, "0.00"},
      {"0", 3, RoundingMode::Plain, "0.000"},         {"12", 0, RoundingMode::Plain, "12"},
      {"12.5", 0, RoundingMode::Bankers, "12"},       {"1234.5", -2, RoundingMode::Plain, "1200"},
      {"1e-7", 6, RoundingMode::Plain, "0.000000"},   {"1.23456789", 6, RoundingMode::Plain, "1.234568"},
      {"1e20", 2, RoundingMode::Plain, "100000000000000000000.00"},
      {"2.999", 2, RoundingMode::TowardZero, "2.99"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.value) + " places " + std::to_string(c.places));
    EXPECT_EQ(D(c.value).toFixed(c.places, c.mode), c.expected);
  }
  // "1." plus 1000 digits makes 1002 characters, so a huge request is held to 1000 places instead
  // of building a string of two billion characters.
  EXPECT_EQ(D("1.5").toFixed(INT_MAX).size(), 1002u);
}

// ---- integers and doubles ----

TEST(DecimalConvert, Integers) {
  // The magnitude of LLONG_MIN is one more than LLONG_MAX, so it cannot be obtained by negating
  // within long long.
  EXPECT_EQ(Decimal(LLONG_MIN).toString(), "-9223372036854775808");
  EXPECT_EQ(Decimal(LLONG_MAX).toString(), "9223372036854775807");
  EXPECT_EQ(Decimal(ULLONG_MAX).toString(), "18446744073709551615");
  EXPECT_EQ(Decimal(-42).toString(), "-42");
  EXPECT_EQ(Decimal(std::size_t{7}).toString(), "7");
  EXPECT_EQ(Decimal(4000000000u).toString(), "4000000000");
  EXPECT_EQ(Decimal(1000L).exponent(), 3);
  EXPECT_TRUE(Decimal(1000L).coefficient() == 1);

  struct Case {
    const char* value;
    long long expected;
  };
  // The fraction is cut before the range is judged, which is why 9223372036854775807.9 still
  // converts to LLONG_MAX.
  const Case ok[] = {{"2.7", 2},
                     {"-2.7", -2},
                     {"0.999", 0},
                     {"123456.999", 123456},
                     {"1e-50", 0},
                     {"1e18", 1000000000000000000LL},
                     {"9223372036854775807", LLONG_MAX},
                     {"-9223372036854775808", LLONG_MIN},
                     {"9223372036854775807.9", LLONG_MAX}};
  for (const auto& c : ok) {
    SCOPED_TRACE(c.value);
    EXPECT_EQ(D(c.value).toInt64(), c.expected);
  }
  // The first two are one step past either end of the range. 18446744073709551616 is 2^64, which
  // would turn into 0 if it were merely cut to 64 bits.
  const char* tooBig[] = {"9223372036854775808", "-9223372036854775809", "1e19", "1e20", "18446744073709551616",
                          "1e100"};
  for (const char* s : tooBig) {
    SCOPED_TRACE(s);
    EXPECT_THROW(D(s).toInt64(), DecimalOverflow);
  }
  EXPECT_EQ(D("2.5").toInt64(RoundingMode::Plain), 3);
  EXPECT_EQ(D("-2.5").toInt64(RoundingMode::Plain), -3);
  // Down moves away from zero for negatives and gives -3, where the overload without a mode would
  // truncate to -2.
  EXPECT_EQ(D("-2.5").toInt64(RoundingMode::Down), -3);
  EXPECT_EQ(D("2.5").toInt64(RoundingMode::Bankers), 2);
}

TEST(DecimalConvert, FromDoubleUsesShortestText) {
  struct Case {
    double in;
    const char* out;
  };
  // The expected digits are those of the shortest text that reads back to the same double, padded
  // with zeros, not the exact binary value: 4.515445729632024e17 ends in 2400. Doubles far below
  // 10^-128, such as 5e-324, become zero.
  const Case cases[] = {
      {0.1, "0.1"},           {1e-7, "0.0000001"},   {-2.5, "-2.5"},     {0.0, "0"},
      {-0.0, "0"},            {1e21, "1000000000000000000000"},          {123456.789, "123456.789"},
      {0.115, "0.115"},       {400000.0, "400000"},  {0.001, "0.001"},   {1.0 / 3.0, "0.3333333333333333"},
      {5e-324, "0"},          {1e-300, "0"},         {1.5e22, "15000000000000000000000"},
      {4.515445729632024e17, "451544572963202400"},   {-1.2345678901234567e19, "-12345678901234567000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(Decimal::fromDouble(c.in).toString(), c.out);
  }
  EXPECT_EQ(Decimal::fromDouble(1e-128).toString(), "0." + zeros(127) + "1");
  EXPECT_FALSE(Decimal::fromDouble(-0.0).negativeFlag());
  EXPECT_THROW(Decimal::fromDouble(std::nan("")), DecimalParseError);
  EXPECT_THROW(Decimal::fromDouble(std::numeric_limits<double>::infinity()), DecimalOverflow);
  EXPECT_THROW(Decimal::fromDouble(-std::numeric_limits<double>::infinity()), DecimalOverflow);
  // A finite double can still be out of range, since Decimal ends just below 1e165.
  EXPECT_THROW(Decimal::fromDouble(1.7976931348623157e308), DecimalOverflow);
}

TEST(DecimalConvert, ToDouble) {
  const double values[] = {0.1, -2.5, 1e-7, 0.115, 123456.789, 1e21, 1.5e-120, 0.3333333333333333, 1e-128};
  for (double v : values) {
    SCOPED_TRACE(v);
    // Exact equality is right here because the shortest text identifies one double, and these
    // values have few enough digits to be held without rounding.
    EXPECT_EQ(Decimal::fromDouble(v).toDouble(), v);  // round trip is exact
  }
  EXPECT_EQ((Decimal(1) / Decimal(3)).toDouble(), 1.0 / 3.0);
  EXPECT_EQ(Decimal().toDouble(), 0.0);
  // Tests the sign bit because -0.0 == 0.0 is true, so an equality check could not tell them
  // apart.
  EXPECT_FALSE(std::signbit(D("-0").toDouble()));
  // The maximum is slightly less than 1e165, so this comparison allows a few units in the last
  // place.
  EXPECT_DOUBLE_EQ(Decimal::maximum().toDouble(), 1e165);
  EXPECT_EQ(D("-1e-128").toDouble(), -1e-128);
}

}  // namespace
}  // namespace ld
