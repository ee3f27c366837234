#include <clocale>

#include "engine/functions/tests/FunctionTestSupport.h"
#include "engine/runtime/RuntimeOptions.h"

namespace ld::fntest {
namespace {

// Positions start at 1, and a start of 0 reads like 1. Fractions are cut off, so 2.9 counts as 2.
// "Québec" from 3 for 3 gives "ébe", which holds only if é counts as one character and not as its
// two UTF-8 bytes. A length beyond the end stops at the end.
TEST(StringFunctions, LeftAndMiddlePartsCountCharacters) {
  runCases({
      {"LeftStringSS:NN1:", {S("AB"), N(5)}, "'AB'"},
      {"LeftStringSS:NN1:", {S("ABC"), N(2.9)}, "'AB'"},
      {"LeftStringSS:NN1:", {NoText(), N(2)}, "''"},
      {"LeftStringSS:NN1:", {S("ABC"), N(0)}, "''"},
      {"LeftStringSS:DD1:", {S("Société"), D("5")}, "'Socié'"},
      {"LeftStringS:D1:", {S("été"), N(2)}, "'ét'"},
      {"MidStringSS:NN1:NN2:", {S("ABCDEF"), N(0), N(2)}, "'AB'"},
      {"MidStringSS:NN1:NN2:", {S("ABCDEF"), N(1), N(2)}, "'AB'"},
      {"MidStringSS:NN1:NN2:", {S("ABCDEF"), N(5), N(10)}, "'EF'"},
      {"MidStringSS:NN1:NN2:", {S("ABCDEF"), N(7), N(1)}, "''"},
      {"MidStringSS:DD1:NN2:", {S("Québec"), D("3"), N(3)}, "'ébe'"},
      {"MidStringSS:NN1:DD2:", {NoText(), N(1), D("3")}, "''"},
      {"MidStringS:D1:D2:", {S("ABCDEF"), N(2.9), N(2.9)}, "'BC'"},
  });
}

// The same kind of bad length ends in two ways: the left part logs the failure and answers an
// empty text, while the middle part lets the exception out to the caller.
TEST(StringFunctions, GuardedRangeLogsUnguardedEndsScript) {
  LogCapture log;
  EXPECT_EQ(show(call("LeftStringSS:NN1:", {S("ABC"), N(-1)})), "''");
  EXPECT_NE(log.text().find("Exception thrown in LeftStringS:"), std::string::npos) << log.text();
  EXPECT_THROW(call("MidStringSS:NN1:NN2:", {S("ABCDEF"), N(2), N(-1)}), std::exception);
}

// The first argument of StripChar is removed as a whole piece of text, not letter by letter:
// taking "ab" out of "aabxab a" leaves "ax a", where removing each a and b would leave "x ".
TEST(StringFunctions, StripUpperLength) {
  runCases({
      {"StripCharSS:SS1:", {S(" "), S("A1B 2C3")}, "'A1B2C3'"},
      {"StripCharSS:SS1:", {S("ab"), S("aabxab a")}, "'ax a'"},
      {"StripCharS:S1:", {S(" "), NoText()}, "<none>"},
      {"StripCharS:S1:", {S(""), S("abc")}, "'abc'"},
      {"UpperCaseSS:", {S("école élève")}, "'ÉCOLE ÉLÈVE'"},
      {"UpperCaseSS:", {S("œuvre ÿ ç")}, "'ŒUVRE Ÿ Ç'"},
      {"UpperCaseSS:", {NoText()}, "<none>"},
      {"LengthSS:", {NoText()}, "0"},
      {"LengthSS:", {S("Québec")}, "6"},
      {"LengthS:", {S("abc")}, "3"},
  });
  LogCapture log;
  EXPECT_EQ(show(call("StripCharSS:SS1:", {NoText(), S("abc")})), "''");
  EXPECT_NE(log.text().find("Exception thrown in StripCharS:"), std::string::npos);
}

// An End argument closes the list, so "lost" is not written. Numbers drop trailing zeros and true
// is written as 1, hence "12.5" followed by "1". ConcatenateD: leaves its number arguments out and
// joins just the texts.
TEST(StringFunctions, ConcatenateWritesTextForms) {
  runCases({
      {"ConcatenateSS:", {S("A"), End}, "'A'"},
      {"ConcatenateSS:", {S("123456789"), S("RC"), D("12.50"), B(true), End, S("lost")}, "'123456789RC12.51'"},
      {"ConcatenateDD:", {D("1.50"), S("x")}, "'1.5x'"},
      {"ConcatenateD:", {D("5"), S("a"), D("3"), S("b")}, "'ab'"},
      {"ConcatenateS:", {S("Version: "), S("2013.1")}, "'Version: 2013.1'"},
  });
  LogCapture log;
  EXPECT_EQ(show(call("ConcatenateSS:", {NoText(), S("x")})), "''");
  EXPECT_EQ(show(call("ConcatenateDD:", {End, S("x")})), "''");
  EXPECT_NE(log.text().find("Exception thrown in ConcatenateSS:"), std::string::npos);
  EXPECT_NE(log.text().find("Exception thrown in ConcatenateS:"), std::string::npos);
}

// Halves round away from zero: 2.5 gives 3 and -2.5 gives -3. The decimal forms write no trailing
// zeros, whereas the single-letter forms pad, so 2.5 to two places is "2.50".
TEST(StringFunctions, NumbersAsText) {
  runCases({
      {"StringDD:NN1:", {D("2.5"), N(0)}, "'3'"},
      {"StringDD:NN1:", {D("0.125"), N(2)}, "'0.13'"},
      {"StringDD:NN1:", {D("1.5"), N(2)}, "'1.5'"},  // plain decimal text, no trailing zeros
      {"StringDD:DD1:", {D("-2.5"), D("0")}, "'-3'"},
      {"StringSS:DD1:", {S("12.345"), D("2")}, "'12.35'"},
      {"StringSS:DD1:", {S("abc"), D("2")}, "'0'"},
      {"StringBB:DD1:", {B(true), D("2")}, "'1'"},
      {"StringSS:NN1:", {S("x"), N(2)}, "'x'"},
      {"StringD:D1:", {N(2.5), N(2)}, "'2.50'"},
      {"StringNN:NN1:", {N(3.14159), N(3)}, "'3.142'"},
      {"StringS:D1:", {S("7"), N(1)}, "'7.0'"},
      {"StringB:D1:", {B(true), N(2)}, "'1.00'"},
  });
}

// Compares the two functions with each other, so a change to the rounding of just one fails here.
// -0.0049 becomes zero at up to two places, which also makes both agree on how a zero from a
// negative number is written.
TEST(StringFunctions, StringAndRoundAgreeOnEveryValue) {
  for (const char* x : {"2.5", "-2.5", "0.125", "-0.125", "1234.5", "0.005", "99.995", "-0.0049"}) {
    for (int n : {0, 1, 2, 3}) {
      SCOPED_TRACE(std::string(x) + " to " + std::to_string(n));
      auto rounded = call("RoundDD:NN1:", {D(x), N(n)});
      EXPECT_EQ(show(call("StringDD:NN1:", {D(x), N(n)})), "'" + show(rounded) + "'");
    }
  }
}

// A placeholder without an argument stays as it is: End comes before "C", so {2} has nothing to
// show.
TEST(StringFunctions, FormatTextFillsNumberedPlaceholders) {
  runCases({
      {"FormatTextSS:", {S("{0} {1}"), S("A"), S("B"), End}, "'A B'"},
      {"FormatTextSS:", {S("no keys"), S("A")}, "'no keys'"},
      {"FormatTextSS:", {S("0{0}"), S("5")}, "'05'"},
      {"FormatTextS:", {S("{0}/{1}"), D("3.456"), D("3")}, "'3.46/3'"},
      {"FormatTextSS:", {S("{0} {2}"), S("A"), End, S("C")}, "'A {2}'"},
  });
}

TEST(StringFunctions, CurrencyUsesSharedLanguageFormatter) {
  // The shared formatter stands in for the preferences, which tests never read.
  RuntimeOptions::Hooks hooks;
  bool english = true;
  // Captures the flag by reference, so changing it below switches the language without setting the
  // hooks again.
  hooks.isEnglish = [&] { return english; };
  hooks.formatNumber = [&](const Decimal& n) -> std::optional<std::string> {
    return (english ? "EN:" : "FR:") + n.toString();
  };
  RuntimeOptions::setHooks(hooks);
  auto amount = D("1234567");
  std::string en = show(call("FormatTextSS:", {S("{0:C} / {0}"), amount}));
  english = false;
  std::string fr = show(call("FormatTextSS:", {S("{0:C} / {0}"), amount}));
  // Must run before the test returns, because the hooks refer to its local variable.
  RuntimeOptions::clearHooks();
  EXPECT_EQ(en, "'EN:1234567 / 1234567'");
  EXPECT_EQ(fr, "'FR:1234567 / 1234567'");
}

TEST(StringFunctions, NumberTextIgnoresTheProcessLocale) {
  // Copied into a string because later setlocale calls may overwrite the buffer this pointer
  // refers to.
  std::string old = std::setlocale(LC_ALL, nullptr);
  if (!std::setlocale(LC_ALL, "fr_CA.UTF-8") && !std::setlocale(LC_ALL, "de_DE.UTF-8"))
    GTEST_SKIP() << "no locale with a decimal comma installed";
  std::string fixed = show(call("StringD:D1:", {N(2.5), N(2)}));
  std::string read = show(call("ValueS:", {S("12.5")}));
  // Restored before the comparisons, so the results are computed under the comma locale and
  // nothing after this line runs under it.
  std::setlocale(LC_ALL, old.c_str());
  EXPECT_EQ(fixed, "'2.50'");
  EXPECT_EQ(read, "12.5");
}

}  // namespace
}  // namespace ld::fntest
