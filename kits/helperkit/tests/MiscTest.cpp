/*
 * Tests the text helpers and the GStack container. Lengths, positions and padding widths count
 * characters of UTF-8 text rather than bytes, which the cases with é (two bytes, C3 A9) make
 * visible. Positions and counts out of range are expected to give a shorter or empty text, not an
 * error. The stack is tested with plain integers and with objects that can't be copied.
 */
#include <gtest/gtest.h>

#include <memory>

#include "helperkit/Helperkit.h"

namespace ld {
namespace {

// The last case trims the character U+00C3, whose number equals the first byte of é; the text must
// stay whole. Literals such as "\xC3\xA9" "a" are split because a hex escape would otherwise take
// the following a as another digit.
TEST(Misc, Trimming) {
  struct Case {
    const char* text;
    char32_t c;
    const char* both;
    const char* start;
    const char* end;
  } const cases[] = {
      {"  ab  ", U' ', "ab", "ab  ", "  ab"},
      {"00120", U'0', "12", "120", "0012"},
      {"\"x\"", U'"', "x", "x\"", "\"x"},
      {"aaaa", U'a', "", "", ""},
      {"", U' ', "", "", ""},
      {"a b", U' ', "a b", "a b", "a b"},
      {"\xC3\xA9" "a\xC3\xA9", U'\u00E9', "a", "a\xC3\xA9", "\xC3\xA9" "a"},  // é a é
      {"\xC3\xA9" "a", U'\xC3', "\xC3\xA9" "a", "\xC3\xA9" "a", "\xC3\xA9" "a"},  // no byte-wise trim
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Misc::trim(c.text, c.c), c.both) << c.text;
    EXPECT_EQ(Misc::trimStart(c.text, c.c), c.start) << c.text;
    EXPECT_EQ(Misc::trimEnd(c.text, c.c), c.end) << c.text;
  }
}

TEST(Misc, Padding) {
  struct Case {
    const char* text;
    char32_t c;
    int length;
    const char* left;
    const char* right;
  } const cases[] = {
      {"7", U'0', 3, "007", "700"},
      {"1234", U'0', 3, "1234", "1234"},  // never cut
      {"ab", U' ', -1, "ab", "ab"},
      {"", U'x', 2, "xx", "xx"},
      {"1.5", U'0', 6, "0001.5", "1.5000"},
      {"\xC3\xA9", U'x', 3, "xx\xC3\xA9", "\xC3\xA9xx"},  // counts characters, not bytes
      {"1", U'\u00E9', 2, "\xC3\xA9" "1", "1\xC3\xA9"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Misc::padLeft(c.text, c.c, c.length), c.left) << c.text;
    EXPECT_EQ(Misc::padRight(c.text, c.c, c.length), c.right) << c.text;
  }
  EXPECT_EQ(Misc::padNumberLeft(5, U'0', 3), "005");
  // Padding with zeros goes between the sign and the digits, while blanks go in front of the sign.
  EXPECT_EQ(Misc::padNumberLeft(-5, U'0', 3), "-05");
  EXPECT_EQ(Misc::padNumberLeft(-5, U' ', 3), " -5");
  EXPECT_EQ(Misc::padNumberLeft(123456, U'0', 3), "123456");
  // The decimal is written without its trailing zero, so "12.5" has four characters and gets one
  // zero.
  EXPECT_EQ(Misc::padNumberLeft(Decimal::parse("12.50"), U'0', 5), "012.5");
}

TEST(Misc, IndexAndSubstring) {
  EXPECT_EQ(Misc::indexOfChar(U'.', "12.50"), 2);
  EXPECT_EQ(Misc::indexOfChar(U'.', "1.2.3"), 1);
  EXPECT_EQ(Misc::indexOfChar(U'.', "1250"), -1);
  EXPECT_EQ(Misc::indexOfChar(U'x', ""), -1);
  EXPECT_EQ(Misc::indexOfChar(U'b', "a\xC3\xA9" "b"), 2);  // character index

  // A negative start counts as 0 and leaves the count as it is, so -3 with 2 gives "ab". With
  // start 2 and the largest int as count, adding the two would overflow.
  struct Case {
    const char* text;
    int start, count;
    const char* expected;
  } const cases[] = {
      {"abcdef", 0, 2, "ab"}, {"abcdef", 2, 10, "cdef"}, {"abcdef", 5, 1, "f"}, {"abcdef", 6, 1, ""},
      {"abcdef", 10, 2, ""},  {"abcdef", -3, 2, "ab"},   {"abcdef", 1, 0, ""},  {"abcdef", 1, -1, ""},
      {"", 0, 3, ""},         {"h\xC3\xA9llo", 1, 3, "\xC3\xA9ll"},
      {"abcdef", 2, 2147483647, "cdef"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Misc::substring(c.text, c.start, c.count), c.expected)
        << c.text << " " << c.start << " " << c.count;
  EXPECT_EQ(Misc::characterCount("h\xC3\xA9llo"), 5);

  // The next piece of a text wrapped at blanks keeps its blank; a word longer than the width is cut.
  EXPECT_EQ(Misc::leadingChunk("one two three", 9), "one two ");
  EXPECT_EQ(Misc::leadingChunk("abcdefgh ij", 5), "abcde");
  // The first five characters are "été " and an i, so the piece ends after the blank. Five bytes
  // would reach just to the end of "été" and miss that blank.
  EXPECT_EQ(Misc::leadingChunk("\xC3\xA9t\xC3\xA9 ici", 5), "\xC3\xA9t\xC3\xA9 ");
}

TEST(GStack, LastInFirstOut) {
  GStack<int> s;
  EXPECT_EQ(s.Count(), 0);
  // On an empty stack Peek gives a null pointer and Pop an empty optional, so callers can test the
  // result without asking for the count first.
  EXPECT_EQ(s.Peek(), nullptr);
  EXPECT_FALSE(s.Pop());
  for (int i = 1; i <= 3; ++i) s.Push(i);
  EXPECT_EQ(s.Count(), 3);
  ASSERT_NE(s.Peek(), nullptr);
  EXPECT_EQ(*s.Peek(), 3);
  EXPECT_EQ(s.Pop(), 3);
  EXPECT_EQ(s.Pop(), 2);
  EXPECT_EQ(s.Count(), 1);
  EXPECT_EQ(s.Pop(), 1);
  EXPECT_FALSE(s.Pop());
  EXPECT_TRUE(s.isEmpty());

  // These objects can't be copied, so Push and Pop have to move them, and Peek has to hand out a
  // pointer to the stored one.
  GStack<std::unique_ptr<std::string>> groups;  // move-only objects
  groups.Push(std::make_unique<std::string>("outer"));
  groups.Push(std::make_unique<std::string>("inner"));
  EXPECT_EQ(**groups.Peek(), "inner");
  auto top = groups.Pop();
  // Two things are tested before reading: that Pop returned an object, and that the pointer inside
  // it is not null.
  ASSERT_TRUE(top && *top);
  EXPECT_EQ(**top, "inner");
  EXPECT_EQ(**groups.Peek(), "outer");
}

}  // namespace
}  // namespace ld
