/*
 * Calls the arithmetic, comparison, conversion, selection and aggregate functions by selector and
 * compares the printed result with an expected text. In the case lists, each row gives the
 * selector, its arguments and that text: YES or NO for a truth value, quotes around a text, a bare
 * number otherwise. Selectors with doubled letters and those with single letters are separate
 * variants whose rules differ in places, so a change to one family must not be assumed to hold for
 * the other. Failures that must escape are called directly and caught by the test.
 */
#include "engine/functions/tests/FunctionTestSupport.h"

namespace ld::fntest {
namespace {

// Two numbers are equal when they differ by less than 0.0000001, and the "or equal" comparisons
// share that bound: -0.00000009 still counts as at least 0. The decimal gt and lt compare exactly,
// but the plain lt:D1: needs a real gap, so 1 against 1.00000005 is NO there and YES for decimals.
TEST(ArithmeticFunctions, ComparisonsUseToleranceForEqualityOnly) {
  runCases({
      {"equalsDD:NN1:", {D("0.00000005"), N(0)}, "YES"},
      {"equalsDD:NN1:", {D("-0.00000009"), N(0)}, "YES"},
      {"equalsDD:NN1:", {D("0.0000001"), N(0)}, "NO"},  // the bound is strict
      {"equalsDD:NN1:", {D("0.0000002"), N(0)}, "NO"},
      {"equalsDD:DD1:", {D("1.50"), D("1.5")}, "YES"},
      {"notEqualsDD:NN1:", {D("0.00000005"), N(0)}, "NO"},
      {"notEqualsNN:DD1:", {N(1), D("1.0000002")}, "YES"},
      {"gtDD:NN1:", {D("0.00000005"), N(0)}, "YES"},  // strict order has no tolerance
      {"ltDD:DD1:", {D("1"), D("1.00000005")}, "YES"},
      {"ltDD:DD1:", {D("1"), D("1")}, "NO"},
      {"gtEqualsDD:NN1:", {D("-0.00000009"), N(0)}, "YES"},
      {"gtEqualsDD:DD1:", {D("-0.0000002"), D("0")}, "NO"},
      {"ltEqualsDD:DD1:", {D("1.00000005"), D("1")}, "YES"},
      {"ltEqualsDD:DD1:", {D("1.0000002"), D("1")}, "NO"},
      {"ltEqualsNN:DD1:", {N(2), D("3")}, "YES"},
      {"equalsBB:DD1:", {B(true), D("1")}, "YES"},
      {"equalsBB:DD1:", {B(false), D("0.00000005")}, "YES"},
      {"equalsBB:DD1:", {B(true), D("0")}, "NO"},
      // the plain-number family applies the same bounds to doubles
      {"equals:D1:", {N(1), N(1.00000005)}, "YES"},
      {"notEquals:D1:", {N(1), N(1.0000002)}, "YES"},
      {"lt:D1:", {N(1), N(1.00000005)}, "NO"},
      {"lt:D1:", {N(1), N(1.0000002)}, "YES"},
      {"gt:D1:", {N(1.0000002), N(1)}, "YES"},
      {"gtEquals:D1:", {N(1), N(1.00000005)}, "YES"},
      {"ltEquals:D1:", {N(1.0000002), N(1)}, "NO"},
  });
}

// The variants disagree about negatives: -1 is true for ToBoolDD and ToBoolD but false for
// ToBoolNN, which wants a positive number. A tiny 0.00000005 counts as zero for ToBoolDD and
// IfBlankDD, yet bangDD asks for exact zero. A text of one blank is not blank for IfBlankSS, and
// still not true for ToBoolS.
TEST(ArithmeticFunctions, TruthTestsDifferByVariant) {
  runCases({
      {"ToBoolDD:", {D("-1")}, "YES"},
      {"ToBoolNN:", {N(-1)}, "NO"},
      {"ToBoolNN:", {N(0.5)}, "YES"},
      {"ToBoolDD:", {D("0.00000005")}, "NO"},
      {"IfBlankDD:", {D("0.00000005")}, "YES"},
      {"bangDD:", {D("0.00000005")}, "NO"},  // exactly zero only
      {"bangDD:", {D("0")}, "YES"},
      {"bangNN:", {N(0)}, "YES"},
      {"IfBlankSS:", {S("")}, "YES"},
      {"IfBlankSS:", {NoText()}, "YES"},
      {"IfBlankSS:", {S(" ")}, "NO"},
      {"IfBlankBB:", {B(false)}, "YES"},
      {"ToBoolSS:", {S("True")}, "YES"},
      {"ToBoolS:", {S("0.0")}, "NO"},
      {"ToBoolS:", {S("-2")}, "YES"},
      {"ToBoolS:", {S("abc")}, "NO"},
      {"ToBoolS:", {S(" ")}, "NO"},
      {"ToBoolD:", {N(-1)}, "YES"},
      {"IfBlankD:", {N(0.00000005)}, "YES"},
  });
}

// Doubles enter decimal arithmetic as the number they print as, so 0.115 times 100 is exactly
// 11.5. Dividing by zero answers 0 instead of failing, and a false divisor counts as zero. Only
// exact zero is treated so: 10 divided by 0.00000001 gives the true quotient 1000000000.
TEST(ArithmeticFunctions, ExactDecimalArithmeticAndDivisionByZero) {
  runCases({
      {"addDD:NN1:", {D("0.1"), N(0.2)}, "0.3"},  // decimal, not 0.30000000000000004
      {"multiplyNN:NN1:", {N(0.115), N(100)}, "11.5"},
      {"subtractDD:DD1:", {D("1"), D("1.5")}, "-0.5"},
      {"addNN:DD1:", {N(400000), D("0.01")}, "400000.01"},
      {"negateDD:", {D("2.5")}, "-2.5"},
      {"negateNN:", {N(-3)}, "3"},
      {"DivideDD:DD1:", {D("5"), D("0")}, "0"},
      {"DivideNN:NN1:", {N(5), N(0)}, "0"},
      {"divideDD:NN1:", {D("9"), N(4)}, "2.25"},
      {"DivideDD:DD1:", {D("10"), D("0.00000001")}, "1000000000"},  // tiny is not zero
      {"DivideDD:DD1:", {D("1"), D("3")}, "0.33333333333333333333333333333333333333"},
      {"DivideDD:BB1:", {D("7"), B(false)}, "0"},
      {"DivideDD:BB1:", {D("7"), B(true)}, "7"},
      {"DivideD:D1:", {N(5), N(0)}, "0"},
      {"DivideD:D1:", {N(1), N(4)}, "0.25"},
      // a text cell read as a number takes the number it begins with
      {"addDD:DD1:", {S("12abc"), D("1")}, "13"},
  });
}

// Twice the largest decimal cannot be represented. The plain addition lets the DecimalError out,
// while the sum catches it, logs it and answers 0.
TEST(ArithmeticFunctions, OverflowFailsButGuardedSumsNeutral) {
  auto big = TaxValue::initDouble(Decimal::maximum());
  EXPECT_THROW(call("addDD:DD1:", {big, big}), DecimalError);
  LogCapture log;
  EXPECT_EQ(show(call("SumSS:", {S("S5"), big, big, End})), "0");
  // Searching backwards from position 0 can match only at the start, so this checks that the log
  // begins with the message. The message says SumB although the selector called is SumSS:.
  EXPECT_EQ(log.text().rfind("Exception thrown in SumB:", 0), 0u) << log.text();
  EXPECT_THROW(call("ToIntDD:", {D("3000000000")}), DecimalError);  // never wrapped
}

// Halves move away from zero: 2.5 becomes 3 and -2.5 becomes -3. Negative places round to the left
// of the point, so 1250 at -2 gives 1300. Floor goes down instead, taking -2.5 to -3, but the
// plain-number FloorD lifts a value just under a whole number, 1.9999995, to 2.
TEST(ArithmeticFunctions, RoundingSharesOneRule) {
  runCases({
      {"RoundDD:NN1:", {D("2.5"), N(0)}, "3"},
      {"RoundDD:NN1:", {D("-2.5"), N(0)}, "-3"},
      {"RoundDD:NN1:", {D("0.125"), N(2)}, "0.13"},
      {"RoundDD:NN1:", {D("2.5"), N(2)}, "2.5"},
      {"RoundDD:NN1:", {D("-0.125"), N(2)}, "-0.13"},
      {"RoundDD:NN1:", {D("1234.5678"), N(2.9)}, "1234.57"},  // places truncated
      {"RoundDD:DD1:", {D("0.125"), D("2.9")}, "0.13"},
      {"RoundDD:NN1:", {D("1250"), N(-2)}, "1300"},
      {"FloorDD:", {D("-2.5")}, "-3"},
      {"FloorDD:", {D("2.7")}, "2"},
      {"FloorD:", {N(1.9999995)}, "2"},
      {"AbsoluteDD:", {D("-3.25")}, "3.25"},
      {"AbsoluteD:", {N(-3.25)}, "3.25"},
      {"RoundD:D1:", {N(1234.5), N(-2)}, "1200"},
      {"RoundD:D1:", {N(1250), N(-2)}, "1300"},
      {"RoundD:D1:", {N(2.5), N(0)}, "3"},
      {"RoundD:D1:", {N(-2.5), N(0)}, "-3"},
      {"RoundD:D1:", {N(2.675), N(2)}, "2.68"},  // the number as written, not its binary neighbour
      {"roundDouble:decimalPlaces:", {N(0.125), N(2)}, "0.13"},
  });
}

TEST(ArithmeticFunctions, ConversionsReadTextAsLeadingNumber) {
  runCases({
      {"ToDecimalSS:", {S("12.50")}, "12.5"},
      {"ToDecimalSS:", {S("abc")}, "0"},
      {"ToDoubleSS:", {S("12abc")}, "12"},
      {"ValueSS:", {S("")}, "0"},
      {"ValueSS:", {NoText()}, "0"},
      {"ValueSS:", {S("-3.5")}, "-3.5"},
      {"ToDecimalBB:", {B(true)}, "1"},
      {"ToDecimalNN:", {N(0.001)}, "0.001"},
      {"ToIntDD:", {D("-2.7")}, "-2"},
      {"ToIntNN:", {N(2.9)}, "2"},
      {"ValueS:", {S(" -3.5e1x")}, "-35"},
      {"ToDoubleS:", {S(" 12.5 ")}, "12.5"},
      {"ToDoubleS:", {S("12abc")}, "0"},  // the whole text must be one number
      {"ToDoubleS:", {S("inf")}, "0"},
  });
}

TEST(ArithmeticFunctions, SelectionConvertsOnlyTheChosenValue) {
  runCases({
      {"IfNN:SS1:SS2:", {N(0), S("a"), S("b")}, "'b'"},
      {"IfNN:SS1:SS2:", {N(0.5), S("a"), S("b")}, "'a'"},
      {"IfNN:DD1:NN2:", {N(-1), D("4"), N(5)}, "4"},
      {"IfBB:NN1:NN2:", {B(true), N(0.1), N(2)}, "0.1"},
      {"IfBB:BB1:DD2:", {B(true), B(true), D("5")}, "1"},
      {"IfBB:DD1:DD2:", {B(false), D("1"), D("2")}, "2"},
      {"IfBB:BB1:BB2:", {B(false), B(false), B(true)}, "YES"},
      {"IfB:B1:D2:", {B(false), B(true), N(0.00000005)}, "NO"},
      {"IfB:D1:D2:", {B(true), N(1.5), N(2)}, "1.5"},
  });
}

// Sum and Count skip their first argument whatever it holds: in the SumBB row the remaining true,
// false, true add up to 2. Maximum and Minimum do include theirs, so 0 beats -5. Count takes only
// entries that are neither empty nor zero. An empty list gives 0, and the plain SumS adds binary
// doubles, which shows in its last digits.
TEST(ArithmeticFunctions, AggregatesStopAtFirstAbsentValue) {
  runCases({
      {"SumSS:", {S("S5"), End}, "0"},
      {"SumSS:", {S("S5"), D("1.5"), D("2.25"), End}, "3.75"},
      {"SumSS:", {D("100"), D("1"), End, D("5")}, "1"},  // first never added; list ends at null
      {"SumBB:", {B(true), B(true), B(false), B(true)}, "2"},
      {"CountSS:", {S("S5"), S(""), S("x"), D("0"), D("0.01"), End}, "2"},
      {"MaximumNN:", {N(0), D("-5"), End}, "0"},
      {"MaximumNN:", {N(0), D("7.5"), End}, "7.5"},
      {"MinimumNN:", {N(1), D("1.25"), End}, "1"},
      {"MinimumDD:", {D("3"), D("1"), D("2")}, "1"},
      {"MaximumDD:", {D("-1"), D("-3")}, "-1"},
      {"MaximumBB:", {B(true), D("0.5")}, "1"},
      {"MaximumBB:", {B(false), D("-2")}, "0"},
      {"MinimumDD:", {End}, "0"},
      {"SumS:", {S("p"), N(0.1), N(0.2)}, "0.30000000000000004"},  // plain doubles
      {"SumB:", {S("p"), B(true), D("2")}, "2"},
      {"CountS:", {S("p"), S("a"), D("0")}, "1"},
      {"MaximumD:", {N(1), N(7), N(3)}, "7"},
      {"MinimumD:", {N(1), N(-7), N(3)}, "-7"},
      {"MaximumB:", {B(true), N(0.5)}, "1"},
  });
}

// If the function handed back its argument, writing to the result would also change the value the
// caller passed in.
TEST(ArithmeticFunctions, ExtremeIsANewValueNotTheArgument) {
  auto a = D("2");
  auto r = call("MaximumDD:", {a, D("1")});
  EXPECT_EQ(show(r), "2");
  // Changes the result only; the argument must still print 2 afterwards.
  r->setDoubleValue(Decimal(9));
  EXPECT_EQ(show(a), "2");
}

}  // namespace
}  // namespace ld::fntest
