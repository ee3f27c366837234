/*
 * Checks the validation functions on two levels: what they answer for a text, and what they do to
 * the context they are called with. Some keep the text they looked at in the context, and the CAIS
 * ones pass their arguments on to it, so those tests hold one context across several calls and
 * their order matters.
 */
#include "engine/functions/tests/FunctionTestSupport.h"
#include "engine/runtime/ScriptHost.h"

namespace ld::fntest {
namespace {

TEST(ValidationFunctions, PostalCodePattern) {
  runCases({
      {"PostalCodeSS:", {S("A1B 2C3")}, "YES"},
      {"PostalCodeSS:", {S("a1b2c3")}, "YES"},
      {"PostalCodeSS:", {S("A1B2C")}, "NO"},
      {"PostalCodeSS:", {S("1AB2C3")}, "NO"},
      {"PostalCodeSS:", {S("A1B 2C3 4")}, "NO"},
      {"PostalCodeSS:", {S("É1B2C3")}, "NO"},
      {"PostalCodeSS:", {S("")}, "YES"},
      {"PostalCodeSS:", {NoText()}, "YES"},
      {"PostalCodeS:", {S("   ")}, "YES"},
  });
}

TEST(ValidationFunctions, PostalSinRememberTextPinDoesNot) {
  FakeContext ctx;
  EXPECT_EQ(show(call(ctx, "PostalCodeSS:", {S("A1B 2C3")})), "YES");
  EXPECT_EQ(ctx.cached, std::optional<std::string>("A1B 2C3"));  // blank kept
  // The PIN check leaves the postal code in place.
  EXPECT_EQ(show(call(ctx, "ValidatePINSS:", {S("12345678")})), "YES");
  EXPECT_EQ(ctx.cached, std::optional<std::string>("A1B 2C3"));
  // The text is kept even when the answer is NO. An absent text, as in the next call, clears what
  // was kept.
  EXPECT_EQ(show(call(ctx, "ValidateSINSS:", {S("046 454 286")})), "NO");
  EXPECT_EQ(ctx.cached, std::optional<std::string>("046 454 286"));
  EXPECT_EQ(show(call(ctx, "ValidateSINS:", {NoText()})), "NO");
  EXPECT_EQ(ctx.cached, std::nullopt);

  // The runtime's context keeps it in its own field.
  CurrentContext cc(nullptr);
  call(cc, "PostalCodeSS:", {S("k1a 0b1")});
  EXPECT_EQ(cc.cachedValueForSystemText0, std::optional<std::string>("k1a 0b1"));
}

// Numeric keeps digits and the decimal point and drops the rest, the sign included: "-1,250.50"
// gives "1250.50". An absent text does not count as empty.
TEST(ValidationFunctions, IdentifiersDigitsAndEmptiness) {
  runCases({
      {"ValidateSINSS:", {S("046454286")}, "YES"},
      {"ValidateSINSS:", {S("046454287")}, "NO"},
      {"ValidatePINSS:", {S("00000000")}, "NO"},
      {"NumericSS:", {NoText()}, "''"},
      {"NumericSS:", {S("12.5%")}, "'12.5'"},
      {"NumericSS:", {S("123 456 789 RC")}, "'123456789'"},
      {"NumericS:", {S("-1,250.50")}, "'1250.50'"},
      {"NumericS:", {S("é1")}, "'1'"},
      {"IsEmptySS:", {NoText()}, "NO"},
      {"IsEmptySS:", {S("")}, "YES"},
      {"IsEmptyS:", {S(" ")}, "NO"},
      {"IsTextDD:", {D("5")}, "NO"},
      {"IsTextD:", {S("x")}, "NO"},
  });
}

// The answer is the reverse of validateCais: YES reports a rejected code.
TEST(ValidationFunctions, CaisAnswersYesWhenTheDocumentRejects) {
  FakeContext ctx;
  EXPECT_EQ(show(call(ctx, "ValidateCAISSS:DD1:DD2:", {S("OK"), D("3"), D("5")})), "NO");
  EXPECT_EQ(show(call(ctx, "ValidateCAISSS:DD1:DD2:", {S("BAD"), D("3"), D("5")})), "YES");
  EXPECT_EQ(show(call(ctx, "ValidateCAISS:D1:D2:", {S("OK"), N(3), N(14)})), "YES");
  // Table and province are cut to whole numbers, 3.9 to 3 and 5.7 to 5.
  EXPECT_EQ(show(call(ctx, "ValidateCAISDD:SS1:DD2:", {D("3.9"), S("OK"), D("5.7")})), "NO");
  EXPECT_EQ(ctx.lastCais.code, "OK");
  EXPECT_EQ(ctx.lastCais.table, 3);
  EXPECT_EQ(ctx.lastCais.province, 5);
  EXPECT_EQ(show(call(ctx, "ValidateCAISNN:SS1:DD2:", {N(2), S("OK"), D("99")})), "YES");
  EXPECT_EQ(show(call(ctx, "ValidateCAISD:S1:D2:", {N(2), S("OK"), N(1)})), "NO");

  ScriptCallContext bare;
  EXPECT_THROW(call(bare, "ValidateCAISSS:DD1:DD2:", {S("OK"), D("3"), D("5")}), std::logic_error);
}

}  // namespace
}  // namespace ld::fntest
