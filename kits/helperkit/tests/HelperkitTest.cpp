/*
 * Tests the general helpers: empty checks, decimal rounding and comparison, reading booleans,
 * generated identifiers, day arithmetic and the connection check. Fixed results are compared
 * through case tables. Generated values differ from run to run, so they are tested for their form,
 * their length and how rarely they repeat. The connection test opens its own listening socket, so
 * it needs no outside network, but its steps depend on their order: the same port is used first
 * open and then closed.
 */
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cmath>
#include <limits>
#include <regex>
#include <set>

#include "helperkit/Helperkit.h"

namespace ld {
namespace {

TEST(Helperkit, NilOrEmpty) {
  EXPECT_TRUE(Helperkit::isStringNilOrEmpty(std::optional<std::string>()));
  EXPECT_TRUE(Helperkit::isStringNilOrEmpty(std::optional<std::string>("")));
  // A blank counts as content; the helper does not trim.
  EXPECT_FALSE(Helperkit::isStringNilOrEmpty(std::optional<std::string>(" ")));
  EXPECT_TRUE(Helperkit::isStringNilOrEmpty(std::string()));
  // The cast selects the form taking a C string, where a null pointer has to count as empty.
  EXPECT_TRUE(Helperkit::isStringNilOrEmpty(static_cast<const char*>(nullptr)));
  EXPECT_TRUE(Helperkit::isStringNilOrEmpty(""));
  EXPECT_FALSE(Helperkit::isStringNilOrEmpty("x"));
}

// Ties move away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3. Negative places round
// to tens and beyond: 155 to -1 places is 160. 1.005 becomes 1.01 because the decimal holds it
// exactly, while the nearest double lies slightly below it and would give 1.00.
TEST(Helperkit, RoundingHalfAwayFromZero) {
  struct Case {
    const char* value;
    int places;
    const char* expected;
  } const cases[] = {
      {"2.5", 0, "3"},        {"-2.5", 0, "-3"},      {"3.5", 0, "4"},   {"2.4999", 0, "2"},
      {"1.005", 2, "1.01"},   {"1.004", 2, "1"},      {"0.125", 2, "0.13"}, {"-0.125", 2, "-0.13"},
      {"123.456", -1, "120"}, {"155", -1, "160"},     {"5", 5, "5"},     {"0.0000005", 6, "0.000001"},
      {"1234.5678", 3, "1234.568"}, {"-0.4", 0, "0"},
  };
  for (const auto& c : cases) {
    const Decimal r = Helperkit::roundedToPlaces(Decimal::parse(c.value), c.places);
    EXPECT_EQ(r, Decimal::parse(c.expected)) << c.value << " to " << c.places;
  }
  // A result beyond the decimal's range leaves the value as it was instead of throwing.
  EXPECT_EQ(Helperkit::roundedToPlaces(Decimal::maximum(), -165), Decimal::maximum());
  // Here the rounding unit is so much larger than the value that the result is zero, which is in
  // range, unlike the case above.
  EXPECT_EQ(Helperkit::roundedToPlaces(Decimal::maximum(), -200), Decimal());
  // Asking for far more places than the value has must leave it unchanged.
  EXPECT_EQ(Helperkit::roundedToPlaces(Decimal::parse("0.5"), 100000), Decimal::parse("0.5"));
  EXPECT_EQ(Helperkit::absDecimal(Decimal::parse("-3.5")), Decimal::parse("3.5"));
  EXPECT_EQ(Helperkit::absDecimal(Decimal::parse("2")), Decimal(2));
}

TEST(Helperkit, ReadsBooleans) {
  struct Case {
    const char* text;
    bool isBool;
    bool value;
  } const cases[] = {
      {"1", true, true},     {"0", true, false},  {"YES", true, true},  {"no", true, false},
      {" true ", true, true}, {"False", true, false}, {"y", true, true}, {"N", true, false},
      {"2", false, false},   {"3", false, false}, {"", false, false},   {"yes please", false, false},
      {"01", false, false},  {"-1", false, false},
  };
  for (const auto& c : cases) {
    // Starting from the opposite of the expected value shows up a call that reports success
    // without writing its result.
    bool out = !c.value;  // must stay untouched when the text is no boolean
    const bool before = out;
    EXPECT_EQ(Helperkit::parseBool(c.text, out), c.isBool) << c.text;
    EXPECT_EQ(out, c.isBool ? c.value : before) << c.text;
  }
}

TEST(Helperkit, CountsOccurrences) {
  EXPECT_EQ(Helperkit::countOccurrences("-1-2", "-"), 2);
  EXPECT_EQ(Helperkit::countOccurrences("12.5", "-"), 0);
  // Matches do not overlap: "aaaa" holds "aa" twice, not three times. An empty search text counts
  // as zero matches.
  EXPECT_EQ(Helperkit::countOccurrences("aaaa", "aa"), 2);
  EXPECT_EQ(Helperkit::countOccurrences("abc", ""), 0);
  EXPECT_EQ(Helperkit::countOccurrences("", "-"), 0);
}

// The double 0.1 is in fact slightly larger than one tenth, yet the decimal 0.1 must not count as
// less than it. NaN makes the answer false, while the infinities compare as expected.
TEST(Helperkit, ComparesDecimalWithDouble) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* value;
    double number;
    bool less;
  } const cases[] = {
      {"1.5", 2.0, true},   {"2", 2.0, false},     {"0.1", 0.1, false},  {"0.09999", 0.1, true},
      {"-1", -0.5, true},   {"1801", 1801.0, false}, {"1800.001", 1801.0, true},
      {"0.30000000000000001", 0.3, false},
      {"5", std::nan(""), false}, {"5", inf, true}, {"5", -inf, false},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Helperkit::isLessThan(Decimal::parse(c.value), c.number), c.less) << c.value << " < " << c.number;
}

TEST(Helperkit, AlignmentCodes) {
  EXPECT_EQ(Helperkit::alignment(1), TextAlignment::Left);
  EXPECT_EQ(Helperkit::alignment(2), TextAlignment::Center);
  EXPECT_EQ(Helperkit::alignment(3), TextAlignment::Right);
  // Codes other than 1, 2 and 3 fall back to left.
  EXPECT_EQ(Helperkit::alignment(0), TextAlignment::Left);
  EXPECT_EQ(Helperkit::alignment(99), TextAlignment::Left);
}

TEST(Helperkit, UUIDs) {
  // The fixed 4 marks a random (version 4) UUID, and the 8, 9, A or B at the start of the fourth
  // group is its variant. Letters must be upper case.
  const std::regex form("[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}");
  std::set<std::string> seen;
  for (int i = 0; i < 100; ++i) {
    const std::string u = Helperkit::UUIDString();
    EXPECT_TRUE(std::regex_match(u, form)) << u;
    seen.insert(u);
  }
  EXPECT_EQ(seen.size(), 100u);
}

// A fractional day count is rounded down, not towards zero: 1.9 adds one day, but -1.9 takes off
// two, from 2013.001 to 2012.365. A date that does not exist, a NaN count or a result after the
// year 9999 gives 0.0.
TEST(Helperkit, DayMath) {
  struct Case {
    double date, days, expected;
  } const cases[] = {
      {2012.365, 2, 2013.001}, {2013.001, -1, 2012.366}, {2013.001, 1.9, 2013.002},
      {2013.001, -1.9, 2012.365}, {2013.365, 0, 2013.365}, {2013.366, 1, 0.0},
      {2013.001, std::nan(""), 0.0}, {9999.365, 1, 0.0},
  };
  for (const auto& c : cases) EXPECT_EQ(Helperkit::addDaysToYearDay(c.date, c.days), c.expected) << c.date << " + " << c.days;
}

// The efile number is trimmed and put in upper case, and must then be exactly five letters or
// digits. Anything else gives an empty number instead of a shortened or padded one.
TEST(DCNGen, ThirteenCharactersAfterTheEfileNumber) {
  struct Case {
    const char* efile;
    const char* prefix;  // nullptr: no number
  } const cases[] = {
      {"A1234", "A1234"}, {" a1234 ", "A1234"}, {"12345", "12345"},
      {"", nullptr}, {"A123", nullptr}, {"A12345", nullptr}, {"A12-4", nullptr}, {"A1 34", nullptr},
  };
  for (const auto& c : cases) {
    const std::string dcn = DCNGen::dcnFromSin("046454286", c.efile);
    if (!c.prefix) {
      EXPECT_EQ(dcn, "") << c.efile;
      continue;
    }
    ASSERT_EQ(dcn.size(), 13u) << c.efile;
    EXPECT_EQ(dcn.substr(0, 5), c.prefix);
    EXPECT_TRUE(DCNGen::isValidDCN(dcn)) << dcn;
  }
  std::set<std::string> seen;
  for (int i = 0; i < 50; ++i) seen.insert(DCNGen::dcnFromSin("", "A1234"));
  EXPECT_GE(seen.size(), 48u);  // random digits: a repeat is possible but rare

  // Changes the last digit alone, with 9 going round to 0 so that it stays a digit. The length and
  // form are still right, so the refusal must come from checking that digit against the others.
  std::string broken = DCNGen::dcnFromSin("046454286", "A1234");
  broken[12] = broken[12] == '9' ? '0' : static_cast<char>(broken[12] + 1);
  EXPECT_FALSE(DCNGen::isValidDCN(broken));
  EXPECT_FALSE(DCNGen::isValidDCN("A1234"));
}

TEST(QSN, SerialFitsThePaddedField) {
  const std::string sn = QSN::QuebecSN();
  EXPECT_TRUE(std::regex_match(sn, std::regex("[0-9]{1,13}"))) << sn;
  // padLeft does not cut a text that is too long, so a serial of more than 13 digits would fail
  // this size check.
  EXPECT_EQ(Misc::padLeft(sn, U'1', 13).size(), 13u);
}

// A listening socket on the loopback: the check connects to it without any outside network.
TEST(EOLValidations, ConnectsWithinTimeout) {
  const int server = socket(AF_INET, SOCK_STREAM, 0);
  ASSERT_GE(server, 0);
  sockaddr_in addr{};
  addr.sin_family = AF_INET;
  addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  // Port 0 lets the system choose a free port, which getsockname reads back below. A fixed port
  // could clash with another program.
  addr.sin_port = 0;
  ASSERT_EQ(bind(server, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
  // The system completes connections for a listening socket by itself, so the test needs no accept
  // call and no second thread.
  ASSERT_EQ(listen(server, 4), 0);
  socklen_t len = sizeof addr;
  ASSERT_EQ(getsockname(server, reinterpret_cast<sockaddr*>(&addr), &len), 0);
  const int port = ntohs(addr.sin_port);

  EXPECT_TRUE(EOLValidations::internetConnected("127.0.0.1", port, 1000));
  EXPECT_TRUE(EOLValidations::internetConnected("localhost", port, 2000));  // through the name look-up
  // Closing the listener turns the same port into one that refuses connections, so this must stay
  // after the two successful checks.
  close(server);
  EXPECT_FALSE(EOLValidations::internetConnected("127.0.0.1", port, 1000));  // refused

  EXPECT_FALSE(EOLValidations::internetConnected("", 443, 500));
  EXPECT_FALSE(EOLValidations::internetConnected("127.0.0.1", 0, 500));
  // Cut to 16 bits, 70000 would become port 4464, so the range has to be checked before the
  // conversion.
  EXPECT_FALSE(EOLValidations::internetConnected("127.0.0.1", 70000, 500));
  EXPECT_FALSE(EOLValidations::internetConnected("127.0.0.1", port, 0));
  // The explicit length of 10 keeps the null byte and what follows it; without it the string would
  // end at "local". A host with such a byte must be refused.
  EXPECT_FALSE(EOLValidations::internetConnected(std::string("local\0host", 10), port, 500));
}

}  // namespace
}  // namespace ld
