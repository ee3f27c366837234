// Every document function is registered once, under its exact selector, by the umbrella.
#include <algorithm>
#include <set>

#include "engine/functions/tests/DocFixtureTest.h"

namespace ld::doctest {
namespace {

// Selectors that must be registered with their variadic flag off. The match is on the whole text,
// colons and argument names included, so "GetSystemText:" and "GetSystemTextS:" are two separate
// entries. Adding, renaming or removing a document function means changing this list or kVariadic
// in the same step, because the test compares complete sets.
const std::vector<std::string> kFixed = {
    // cell reads
    "CurrentMultiple", "GetValueSS:SS1:", "GetValueStrSS:SS1:", "GetValueBoolSS:SS1:", "GetValueSS:DD1:SS2:",
    "GetValueSS:NN1:SS2:", "GetValueStrSS:DD1:SS2:", "GetValueStrSS:NN1:SS2:", "GetValueBoolSS:DD1:SS2:",
    "GetValueBoolSS:NN1:SS2:", "GetRelatedValueSS:SS1:", "GetRelatedValueStrSS:SS1:", "GetRelatedValueBoolSS:SS1:",
    "GetPreviousSS:SS1:", "GetPreviousStrSS:SS1:", "GetPreviousBoolSS:SS1:", "MultiPageRefSS:SS1:DD2:",
    "MultiPageRefSS:SS1:NN2:", "MultiPageRefStrSS:SS1:DD2:", "MultiPageRefStrSS:SS1:NN2:",
    "MultiPageRefBoolSS:SS1:DD2:", "GetValueS:S1:", "GetValueStrS:S1:", "GetValueBoolS:S1:", "GetValueS:D1:S2:",
    "GetValueStrS:D1:S2:", "GetValueBoolS:D1:S2:", "GetRelatedValueS:S1:", "GetRelatedValueStrS:S1:",
    "GetRelatedValueBoolS:S1:", "GetPreviousTaxValue:S1:D2:", "GetPreviousTaxValue:S1:", "GetPreviousS:S1:",
    "GetPreviousStrS:S1:", "GetPreviousBoolS:S1:", "MultiPageRefS:S1:D2:", "MultiPageRefStrS:S1:D2:",
    "MultiPageRefBoolS:S1:D2:", "GetRawS:S1:", "GetRawS:D1:S2:",
    // assignments
    "AssignSS:SS1:NN2:DD3:", "AssignSS:SS1:NN2:SS3:", "AssignSS:SS1:NN2:BB3:", "AssignSS:SS1:NN2:NN3:",
    "AssignS:S1:D2:S3:", "AssignS:S1:D2:B3:", "AssignS:S1:D2:D3:",
    // inclusion and copies
    "IncludePageSS:", "IncludePageSS:BB1:", "IncludePageBB:SS1:", "IncludePageBB:DD1:", "IncludePageBB:NN1:",
    "IncludePageDD:SS1:", "IncludePageDD:DD1:", "IncludePageDD:NN1:", "IncludePageNN:SS1:", "IncludePageNN:DD1:",
    "IncludePageS:", "IncludePageS:B1:", "IncludePageB:S1:", "IncludePageB:D1:", "IncludePageD:S1:",
    "IncludePageD:D1:", "IncludeMultiplesSS:DD1:", "IncludeMultiplesDD:DD1:", "IncludeMultiplesS:D1:",
    "IncludeMultiplesD:D1:", "IfFormSS:", "IfFormDD:", "IfFormS:", "IfForm:", "IfFormD:", "GetFormInstanceCountSS:",
    "GetFormInstanceCountS:", "GetRelatedInstanceSS:SS1:", "GetRelatedInstanceS:S1:", "InstanceStringSS:",
    "InstanceStringSS:DD1:", "InstanceStringS:", "InstanceStringS:D1:", "InstanceFromStringSS:DD1:",
    "InstanceFromStringSS:NN1:", "InstanceFromStringS:D1:", "SumAllCondionallySS:SS1:SS2:SS3:NN4:",
    "SumAllCondionallySS:SS1:SS2:SS3:DD4:", "SumAllCondionallySS:SS1:SS2:SS3:SS4:",
    "SumAllCondionallyS:S1:S2:S3:D4:", "SumAllCondionallyS:S1:S2:S3:S4:", "SumAllInstancesSS:SS1:SS2:DD3:",
    "SumAllInstancesSS:SS1:SS2:NN3:", "SumAllInstancesS:S1:S2:D3:",
    // system values, look-ups, rows
    "GetSystemTextSS:", "GetSystemTextS:", "GetSystemText:", "GetSystemValueSS:", "GetSystemValueS:",
    "GetSystemValue:", "SetSystemValueSS:DD1:", "SetSystemValueS:D1:", "GetDCN", "EFileDD:NN1:", "EFileDD:DD1:",
    "EFileNN:NN1:", "EFileD:D1:", "LookUpDD:NN1:", "LookUpDD:DD1:", "LookUpD:D1:", "ProvinceNoSS:", "ProvinceNoS:",
    "PostalProvinceSS:", "PostalProvinceS:", "CAISTextSS:", "CAISTextS:", "CAISText:", "GIFINameDoubleNN:SS1:NN2:",
    "GIFINameDoubleDD:SS1:DD2:", "GIFINameDoubleD:S1:D2:", "DataSS:SS1:DD2:DD3:", "DataSS:SS1:NN2:DD3:",
    "DataSS:SS1:DD2:NN3:", "DataS:S1:D2:D3:", "DataTV:dsName:recNumber:fieldNumber:", "DBStringSS:SS1:DD2:DD3:",
    "DBStringS:S1:D2:D3:", "DependantValueSS:DD1:SS2:", "GetDSValueSS:DD1:SS2:DD3:", "DependantValueS:D1:S2:",
    "GetDSValueS:D1:S2:D3:", "DependantTextSS:DD1:SS2:", "DependantTextS:D1:S2:", "GetComboXmlSS:SS1:",
    "GetComboXmlS:S1:", "GetDynamicComboXmlSS:SS1:SS2:", "GetDynamicComboXmlS:S1:S2:",
    // user functions
    "GetFunctionValueSS:SS1:SS2:DD3:", "GetFunctionValueSS:SS1:SS2:SS3:D4:", "GetFunctionValueSS:SS1:SS2:SS3:S4:D4:",
    "GetFunctionValueS:S1:S2:D3:", "GetFunctionValueS:S1:S2:S3:D4:", "GetFunctionValueS:S1:S2:S3:S4:D4:",
    "Argument:", "ArgumentDD:", "ArgumentNN:", "ArgumentStrDD:", "ArgumentStrNN:", "ArgumentD:", "ArgumentStrD:",
    // linked returns
    "GetTPRawS:S1:", "GetTPRawStrS:S1:", "GetTPRawBoolS:S1:", "GetTPRawSS:SS1:", "GetTPRawStrSS:SS1:",
    "GetTPRawBoolSS:SS1:", "GetSPRawS:S1:", "GetSPRawStrS:S1:", "GetSPRawBoolS:S1:", "GetSPRawSS:SS1:",
    "GetSPRawStrSS:SS1:", "GetSPRawBoolSS:SS1:", "GetTPS:S1:", "GetTPStrS:S1:", "GetTPBoolS:S1:", "GetTPSS:SS1:",
    "GetTPStrSS:SS1:", "GetTPBoolSS:SS1:", "GetSPS:S1:", "GetSPStrS:S1:", "GetSPBoolS:S1:", "GetSPSS:SS1:",
    "GetSPStrSS:SS1:", "GetSPBoolSS:SS1:", "GetRelatedTPS:S1:", "GetRelatedTPStrS:S1:", "GetRelatedTPBoolS:S1:",
    "GetRelatedTPSS:SS1:", "GetRelatedTPStrSS:SS1:", "GetRelatedTPBoolSS:SS1:", "GetRelatedSPS:S1:",
    "GetRelatedSPStrS:S1:", "GetRelatedSPBoolS:S1:", "GetRelatedSPSS:SS1:", "GetRelatedSPStrSS:SS1:",
    "GetRelatedSPBoolSS:SS1:", "IsTPOverridenS:S1:", "IsTPOverridenSS:SS1:", "IsSPOverridenS:S1:",
    "IsSPOverridenSS:SS1:", "IsTP", "GetSpouseValueTaxValue:S1:", "GetSpouseValueSS:SS1:", "GetSpouseValueS:S1:",
    "GetSpouseValueStrSS:SS1:", "GetSpouseValueStrS:S1:", "GetSpouseValueBoolSS:SS1:", "GetSpouseValueBoolS:S1:",
    "RelatedDependentValue:DD1:SS2:SS3:", "RelatedDependentValueNN:SS1:SS2:SS3:", "RelatedDependentValue:D1:S2:S3:",
    // schedules
    "GetSchTextS:D1:", "GetSchDotS:D1:", "GetSchValueS:D1:", "GetSchValueStrS:D1:", "GetSchValueBoolS:D1:",
    "GetSchValueSS:DD1:", "GetSchValueSS:NN1:", "GetSchTextSS:DD1:", "GetSchTextSS:NN1:", "GetSchDotSS:DD1:",
    "GetSchDotSS:NN1:", "GetSchValueStrSS:DD1:", "GetSchValueStrSS:NN1:", "GetSchValueBoolSS:DD1:",
    "GetSchValueBoolSS:NN1:",
    // interview steps
    "GetValueFromStepSS:SS1:", "GetValueFromStepS:S1:", "GetStepValueSS:SS1:", "GetStepValueS:S1:",
    "GetStepValueBoolSS:SS1:", "GetStepValueBoolS:S1:", "GetStepValueStrSS:SS1:", "GetStepValueStrS:S1:",
    "IsValueEnteredSS:SS1:", "IsValueEnteredS:S1:", "ShowDialogSS:", "ShowDialogS:", "SetNextStepSS:",
    "SetNextStepS:", "SetNextStep:", "SetNextStepB:SS1:", "SetNextStepIfBB:SS1:", "SetNextStepB:S1:",
    "SetNextStepIfB:S1:",
};

// Selectors that must carry the variadic flag. The name spells out just the leading part of the
// call: "IndexDoubleSS:" shows one argument but is called with a form, a position and as many
// choices as the script offers. A selector belongs in one of the two lists, not in both.
const std::vector<std::string> kVariadic = {
    "FormatLabelSS:", "FormatLabelDD:", "FormatLabelS:", "FormatLabelD:", "GetFunctionValueDoubleSS:",
    "GetFunctionValueDoubleS:", "IndexDoubleSS:", "IndexDoubleS:", "IndexStrSS:", "IndexStrS:", "IndexBoolSS:",
    "IndexBoolS:", "SetGroupsSS:", "SetGroupsS:", "SetGroupsIfBB:", "SetGroupsIfB:", "SetSequenceSS:",
    "SetSequenceS:", "SetSequenceIfBB:", "SetSequenceIfB:", "SetMultiSequenceSS:", "SetMultiSequenceS:",
    "SetMultiSequenceIfBB:", "SetMultiSequenceIfB:",
};

// Two tables are checked in different ways. The local one holds nothing but the document
// functions, so its names can be compared as an exact set; the umbrella's table is searched
// selector by selector, since other families may live there too.
TEST(DocFunctionRegistration, EverySelectorOnceWithItsVariadicFlag) {
  ScriptFunctionTable own;
  registerDocumentFunctions(own);
  // A set drops repeats, so a selector listed twice, or in both lists, leaves it smaller than the
  // two list sizes added together.
  std::set<std::string> expected(kFixed.begin(), kFixed.end());
  expected.insert(kVariadic.begin(), kVariadic.end());
  EXPECT_EQ(expected.size(), kFixed.size() + kVariadic.size());  // no name twice
  auto got = own.selectors();
  // Equality works in both directions: a listed selector that is not registered fails, and so does
  // a registered one that nobody listed. Registration order plays no part, as both sides are sets.
  EXPECT_EQ(std::set<std::string>(got.begin(), got.end()), expected);
  for (const auto& sel : expected) {
    const ScriptFunctionInfo* f = table().find(sel);  // through the umbrella
    // An assertion that ends the test, because the next check reads through the pointer.
    ASSERT_NE(f, nullptr) << sel;
    // The count is 1 for a selector from kVariadic and 0 for one from kFixed, which turns list
    // membership into the expected flag.
    EXPECT_EQ(f->variadic, std::count(kVariadic.begin(), kVariadic.end(), sel) == 1) << sel;
  }
}

// The document functions add names of their own: none replaces an arithmetic, string,
// date or validation function.
TEST(DocFunctionRegistration, NoNameSharedWithTheOtherFamilies) {
  // Filled family by family instead of through the umbrella, whose table also holds the document
  // functions and would report each of them as a clash.
  ScriptFunctionTable others;
  registerArithmeticFunctions(others);
  registerStringFunctions(others);
  registerDateFunctions(others);
  registerValidationFunctions(others);
  ScriptFunctionTable own;
  registerDocumentFunctions(own);
  // Clashes are judged by the full selector, so the same base name with other argument parts
  // passes. The check does not stop at the first hit, and one run therefore names all the clashes.
  for (const auto& sel : own.selectors()) EXPECT_EQ(others.find(sel), nullptr) << sel;
}

// Any call with too few arguments, inside a running script, answers or fails cleanly.
TEST_F(DocFunctionsTest, MissingArgumentsNeverReadPastTheList) {
  ScriptFunctionTable own;
  registerDocumentFunctions(own);
  // The functions need a live context, so the whole loop runs as the body of one script on form
  // FA, in the copy with index 1.
  runAs("FA", "Probe", 1, [&](CurrentContext& ctx) {
    size_t answered = 0, failed = 0;
    for (const auto& sel : own.selectors()) {
      // Adds the selector to the message of a failure reported during this pass, including one
      // raised deeper in a called function.
      SCOPED_TRACE(sel);
      try {
        // Calls the function directly with an empty list, the shortest possible input. For
        // "GetDCN" and "IsTP", which name no arguments, this is an ordinary call. The result of
        // find is used unchecked because the selector came from this same table.
        own.find(sel)->fn(ctx, {});
        ++answered;
      } catch (const std::exception&) {
        ++failed;  // a failure that ends the script is fine; a crash is not
      }
      // Placed after the handler so that it runs whether the call answered or threw. Otherwise
      // arguments left in the context by one function could be seen by the next, and a short call
      // might find values that it was not given.
      ctx.functionsargs.clear();
    }
    // Each pass raises exactly one of the two counters, so the sum matches the table size once the
    // loop has gone through every selector.
    EXPECT_EQ(answered + failed, own.selectors().size());
    EXPECT_GT(answered, 0u);  // absent arguments mostly read as empty, not as failures
  });
  // Reaching this line is part of the result: a read past the argument list that brought the
  // process down would not get here.
  SUCCEED();
}

}  // namespace
}  // namespace ld::doctest
