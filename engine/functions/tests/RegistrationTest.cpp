/*
 * Compares the table that registration fills with a hand-kept list of selectors, then calls the
 * listed functions with no arguments. The first test works on tables of its own, so that it can
 * register twice and count. The second goes through the shared table behind call(), with a fresh
 * context for each selector. A function added to the string, date, arithmetic or validation
 * families has to be added to the list as well, or the count no longer matches.
 */
#include <set>

#include "engine/functions/tests/FunctionTestSupport.h"
#include "engine/functions/DocumentRoles.h"

namespace ld::fntest {
namespace {

// Every selector of the families, both the tagged and the single-letter one.
const std::vector<std::string> kSelectors = {
    // arithmetic, comparison, conversion
    "addDD:DD1:", "addDD:NN1:", "addNN:DD1:", "addNN:NN1:", "subtractDD:DD1:", "subtractDD:NN1:",
    "subtractNN:DD1:", "subtractNN:NN1:", "multiplyDD:DD1:", "multiplyDD:NN1:", "multiplyNN:DD1:",
    "multiplyNN:NN1:", "DivideDD:DD1:", "DivideDD:NN1:", "DivideNN:DD1:", "DivideNN:NN1:", "divideDD:DD1:",
    "divideDD:NN1:", "divideNN:DD1:", "divideNN:NN1:", "DivideDD:BB1:", "negateDD:", "negateNN:",
    "equalsDD:DD1:", "equalsDD:NN1:", "equalsBB:DD1:", "notEqualsDD:DD1:", "notEqualsDD:NN1:",
    "notEqualsNN:DD1:", "ltDD:DD1:", "ltDD:NN1:", "gtDD:DD1:", "gtDD:NN1:", "ltEqualsDD:DD1:",
    "ltEqualsDD:NN1:", "ltEqualsNN:DD1:", "gtEqualsDD:DD1:", "gtEqualsDD:NN1:", "gtEqualsNN:DD1:",
    "ToDecimalNN:", "ToDecimalDD:", "ToDecimalBB:", "ToDecimalSS:", "ToDoubleSS:", "ToDoubleDD:", "ValueDD:",
    "ToDoubleBB:", "ValueSS:", "ToBoolDD:", "ToBoolNN:", "ToBoolBB:", "ToBoolSS:", "ToIntDD:", "ToIntNN:",
    "IfBlankDD:", "IfBlankSS:", "IfBlankBB:", "bangDD:", "bangNN:", "IfBB:DD1:DD2:", "IfBB:BB1:BB2:",
    "IfBB:BB1:DD2:", "IfBB:NN1:DD2:", "IfBB:DD1:NN2:", "IfBB:NN1:NN2:", "IfNN:SS1:SS2:", "IfNN:DD1:NN2:",
    "IfNN:NN1:DD2:", "SumSS:", "SumBB:", "CountSS:", "MinimumDD:", "MinimumNN:", "MaximumDD:", "MaximumNN:",
    "MaximumBB:", "RoundDD:NN1:", "RoundDD:DD1:", "FloorDD:", "AbsoluteDD:", "SumS:", "SumB:", "CountS:",
    "MaximumD:", "MinimumD:", "MaximumB:", "ValueS:", "ValueD:", "ToDoubleD:", "ToDoubleB:", "ToDoubleS:",
    "ToIntD:", "FloorD:", "AbsoluteD:", "DivideD:D1:", "RoundD:D1:", "roundDouble:decimalPlaces:",
    "IfBlankS:", "IfBlankB:", "IfBlankD:", "ToBoolB:", "ToBoolS:", "ToBoolD:", "IfB:D1:D2:", "IfB:B1:B2:",
    "IfB:B1:D2:", "equals:D1:", "notEquals:D1:", "ltEquals:D1:", "gtEquals:D1:", "lt:D1:", "gt:D1:",
    // strings
    "ConcatenateSS:", "ConcatenateS:", "ConcatenateDD:", "ConcatenateD:", "LeftStringSS:NN1:",
    "LeftStringSS:DD1:", "LeftStringS:D1:", "MidStringSS:NN1:NN2:", "MidStringSS:NN1:DD2:",
    "MidStringSS:DD1:NN2:", "MidStringSS:DD1:DD2:", "MidStringS:D1:D2:", "StripCharSS:SS1:", "StripCharS:S1:",
    "UpperCaseSS:", "UpperCaseS:", "LengthSS:", "LengthS:", "FormatTextSS:", "FormatTextS:", "StringDD:NN1:",
    "StringDD:DD1:", "StringSS:DD1:", "StringBB:DD1:", "StringSS:NN1:", "StringNN:NN1:", "StringD:D1:",
    "StringS:D1:", "StringB:D1:",
    // dates
    "YearDD:", "MonthDD:", "DayDD:", "YearD:", "MonthD:", "DayD:", "Year:", "FormatDateDD:SS1:",
    "FormatDateD:S1:", "DaysinPeriodDD:DD1:", "DaysinPeriodNN:DD1:", "DaysinPeriodDD:NN1:",
    "DaysinPeriodNN:NN1:", "DaysinPeriodD:D1:", "DayMathDD:DD1:", "DayMathDD:NN1:", "MonthMathDD:DD1:",
    "MonthMathDD:NN1:", "YearMathDD:NN1:", "YearMathDD:DD1:", "YearMathNN:NN1:", "DayMathD:D1:",
    "MonthMathD:D1:", "YearMathD:D1:", "IsLeapDD:", "IsLeapYearDD:", "IsLeapD:", "IsLeapYearD:",
    "IsLeapDD:DD1:", "IsLeapD:D1:",
    // validation
    "ValidateSINSS:", "ValidateSINS:", "ValidatePINSS:", "ValidatePINS:", "PostalCodeSS:", "PostalCodeS:",
    "NumericSS:", "NumericS:", "IsTextDD:", "IsTextD:", "IsEmptySS:", "IsEmptyS:", "ValidateCAISS:D1:D2:",
    "ValidateCAISD:S1:D2:", "ValidateCAISSS:DD1:DD2:", "ValidateCAISDD:SS1:DD2:", "ValidateCAISNN:SS1:DD2:",
};

// The selectors whose variadic flag must be set. They are listed in kSelectors too, because the
// test walks that list and looks here for the expected flag.
const std::set<std::string> kVariadic = {
    "SumSS:", "SumBB:", "CountSS:", "MinimumDD:", "MinimumNN:", "MaximumDD:", "MaximumNN:", "MaximumBB:",
    "SumS:", "SumB:", "CountS:", "MaximumD:", "MinimumD:", "MaximumB:", "ConcatenateSS:", "ConcatenateS:",
    "ConcatenateDD:", "ConcatenateD:", "FormatTextSS:", "FormatTextS:",
};

TEST(ScriptFunctionRegistration, EverySelectorOnceWithItsVariadicFlag) {
  ScriptFunctionTable t;
  registerStandardScriptFunctions(t);
  size_t count = t.selectors().size();
  registerStandardScriptFunctions(t);  // idempotent
  // The table has to stay the same size after a second registration, so registering overwrites or
  // skips a known selector and does not append it.
  EXPECT_EQ(t.selectors().size(), count);
  // The umbrella also registers the functions that read and write the return.
  ScriptFunctionTable doc;
  registerDocumentFunctions(doc);
  // Checks that nothing is registered beyond the list. Going through a set drops a selector typed
  // twice in kSelectors. The sum is right only while no listed selector is also a document
  // function, as such a one would be counted twice here but once in the table.
  EXPECT_EQ(count, std::set<std::string>(kSelectors.begin(), kSelectors.end()).size() + doc.selectors().size());
  for (const auto& sel : kSelectors) {
    const ScriptFunctionInfo* f = t.find(sel);
    // Ends the test at the first missing selector, since the next line dereferences f.
    ASSERT_NE(f, nullptr) << sel;
    EXPECT_EQ(f->variadic, kVariadic.count(sel) == 1) << sel;
  }
  const ScriptFunctionInfo* round = t.find("RoundDD:NN1:");
  EXPECT_EQ(round->baseName, "Round");
  // Shows how a selector is taken apart: "RoundDD:NN1:" gives the base name Round and the tags DD
  // and NN, without the argument number 1. The loop above has already proved that this selector
  // exists.
  EXPECT_EQ(round->tags, (std::vector<ArgTag>{ArgTag::DD, ArgTag::NN}));
}

TEST(ScriptFunctionRegistration, MissingArgumentsReadAsAbsent) {
  // A call with too few arguments never reads past the list.
  for (const auto& sel : kSelectors) {
    // Searching backwards from position 0 can match only at the start, so this is a prefix test
    // that passes over the CAIS selectors.
    if (sel.rfind("ValidateCAIS", 0) == 0) continue;
    SCOPED_TRACE(sel);
    FakeContext ctx;
    try {
      // A null pointer fails, while a nil value or an empty text passes because it is still a
      // value object.
      EXPECT_NE(call(ctx, sel, {}), nullptr);  // an answer is a value, empty or not
    } catch (const std::exception&) {
      // a failure that ends the script is fine; a crash is not
    }
  }
}

}  // namespace
}  // namespace ld::fntest
