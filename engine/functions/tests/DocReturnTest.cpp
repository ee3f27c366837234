// Form inclusion, sums over copies, system values, look-ups, row data, linked returns and
// interview steps, run inside scripts of a small return.
#include "engine/functions/tests/DocFixtureTest.h"
#include "helperkit/DCNGen.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld::doctest {
namespace {

// One call and its answer as written by show(). Numbers are bare (0.3), texts stand in single
// quotes ('ON') and booleans are YES or NO, so a case checks the kind of the result along with its
// value: 15 and '15' are different answers.
struct Case {
  std::string selector;
  std::vector<TaxValuePtr> args;
  std::string expected;
};

// Adds to the base fixture a return with two copies of FB, two copies of FA with row cells, and a
// form S50 that is known but has no copies. The expected numbers in the tests below are worked out
// from these values.
class DocReturnTest : public DocFunctionsTest {
protected:
  void SetUp() override {
    DocFunctionsTest::SetUp();
    const char* amounts[] = {"4", "15"};
    const char* kinds[] = {"a", "b"};
    // Copies count from 0: copy 0 of FB holds Amt 4 and Kind a, copy 1 holds Amt 15 and Kind b.
    // Changing these amounts changes the expected sums and the linked-return results.
    for (int c = 0; c < 2; ++c) {
      doc.setValue("FB", "Amt", D(amounts[c]), c);
      doc.setValue("FB", "Kind", S(kinds[c]), c);
      // Fills R0F2 to R3F2 in each copy of FA with a text that names its own place, so c1r0 is the
      // first row of copy 1. The row test can then tell from the answer which cell was read.
      for (int row = 0; row < 4; ++row)
        doc.setValue("FA", "R" + std::to_string(row) + "F2", S("c" + std::to_string(c) + "r" + std::to_string(row)), c);
    }
    // Makes S50 a form that can be included although it is not present yet: its presence reads NO
    // and its count 0 until a script asks for it.
    doc.known.insert("S50");
  }

  // Runs all cases in one script on FA, so a later case sees what earlier ones left behind in the
  // context and the document. Tests that depend on such effects rely on the order of their cases.
  // The copy is an index from 0 and matters to functions that read the script's own copy.
  std::vector<std::string> run(const std::vector<Case>& cases, int copy = 0) {
    std::vector<std::string> got;
    runAs("FA", "Probe", copy, [&](CurrentContext& ctx) {
      // Results are turned into text while the script is still running; the comparison waits until
      // it has ended.
      for (const auto& c : cases) got.push_back(show(call(ctx, c.selector, c.args)));
    });
    // Bounded by both sizes, because a script that ends early leaves fewer results than cases. The
    // size check after the loop then reports the gap.
    for (size_t i = 0; i < cases.size() && i < got.size(); ++i)
      EXPECT_EQ(got[i], cases[i].expected) << "case " << i << ": " << cases[i].selector;
    EXPECT_EQ(got.size(), cases.size());
    return got;
  }
};

// A numeric condition holds when it is above zero: 0.5, 1 and 2 include, 0 and -1 do not. A form
// number loses its fraction, so 29.9 asks for 29. The condition-first functions answer with the
// condition even when the form is refused, as with "Unknown", whereas "IncludePageSS:BB1:" answers
// NO there because it reports the inclusion itself.
TEST_F(DocReturnTest, InclusionAsksOnlyWhenConditionHolds) {
  struct IncludeCase {
    Case call;
    // Forms the document must have been asked for, in order; empty when the condition fails, since
    // no request may go out then.
    std::vector<std::string> asked;
  } cases[] = {
      {{"IncludePageBB:DD1:", {B(false), D("29")}, "NO"}, {}},
      {{"IncludePageBB:DD1:", {B(true), D("29")}, "YES"}, {"29"}},
      {{"IncludePageBB:DD1:", {B(true), D("31")}, "YES"}, {"31"}},  // no form answers: still the condition
      {{"IncludePageDD:DD1:", {D("0.5"), D("29")}, "YES"}, {"29"}},
      {{"IncludePageDD:DD1:", {D("-1"), D("29")}, "NO"}, {}},
      {{"IncludePageNN:DD1:", {N(1), D("29.9")}, "YES"}, {"29"}},
      {{"IncludePageNN:SS1:", {N(0), S("S50")}, "NO"}, {}},
      {{"IncludePageDD:SS1:", {D("2"), S("S50")}, "YES"}, {"S50"}},
      {{"IncludePageSS:BB1:", {S("Unknown"), B(true)}, "NO"}, {"Unknown"}},
      {{"IncludePageSS:BB1:", {S("S50"), B(false)}, "NO"}, {}},
      {{"IncludePageSS:", {S("S50")}, "YES"}, {"S50"}},
      {{"IncludePageBB:SS1:", {B(true), S("Unknown")}, "YES"}, {"Unknown"}},
  };
  for (auto& c : cases) {
    // The fake document collects requests across scripts, so the record is emptied to leave just
    // those of the current case.
    doc.included.clear();
    run({c.call});
    EXPECT_EQ(doc.included, c.asked) << c.call.selector;
  }
}

TEST_F(DocReturnTest, IncludeFlagCellIncludesTheForm) {
  doc.setValue("G1", "HasRental", B(true));
  // The script reads its condition from another cell, passes it to the inclusion and stores the
  // answer in its own cell, whose value comes back here.
  TaxValuePtr flagCell = runAs("G1", "IncludeS50", 0, [](CurrentContext& ctx) {
    TaxValuePtr cond = call(ctx, "GetValueBoolSS:SS1:", {S("G1"), S("HasRental")});
    TaxValuePtr r = call(ctx, "IncludePageBB:SS1:", {cond, S("S50")});
    call(ctx, "AssignSS:SS1:NN2:BB3:", {S("G1"), S("IncludeS50"), N(0), r});
  });
  EXPECT_EQ(show(flagCell), "YES");
  EXPECT_TRUE(doc.ifForm("S50"));
  // The second run needs the first: S50 is already included by then, which is what lets the last
  // check show that the form stays.
  doc.setValue("G1", "HasRental", B(false));
  flagCell = runAs("G1", "IncludeS50", 0, [](CurrentContext& ctx) {
    TaxValuePtr cond = call(ctx, "GetValueBoolSS:SS1:", {S("G1"), S("HasRental")});
    call(ctx, "AssignSS:SS1:NN2:BB3:", {S("G1"), S("IncludeS50"), N(0), call(ctx, "IncludePageBB:SS1:", {cond, S("S50")})});
  });
  EXPECT_EQ(show(flagCell), "NO");
  EXPECT_TRUE(doc.ifForm("S50"));  // a false condition never removes a form
}

TEST_F(DocReturnTest, PresenceCountsAndCopies) {
  run({
      {"IfFormSS:", {S("FB")}, "YES"},
      {"IfFormSS:", {S("S50")}, "NO"},
      {"IfFormDD:", {D("29.7")}, "YES"},
      {"GetFormInstanceCountSS:", {S("FA")}, "2"},
      {"GetFormInstanceCountSS:", {S("S50")}, "0"},
      {"IncludeMultiplesSS:DD1:", {S("FB"), D("3.8")}, "YES"},
      {"GetFormInstanceCountSS:", {S("F")}, "3"},
      {"IncludeMultiplesDD:DD1:", {D("29"), D("2")}, "YES"},
      {"IncludeMultiplesSS:DD1:", {S("S50"), D("2")}, "NO"},
  });
  // Requests are recorded in call order, and the one for S50 appears as well although its answer
  // was NO.
  EXPECT_EQ(doc.multiples, (std::vector<std::string>{"FB:3", "29:2", "S50:2"}));
}

// A copy code is a row of three-digit groups. Appending 4 to "001" gives "001004", while "01" is
// not made of whole groups and is dropped, leaving "004". Reading back counts groups from 1: group
// 2 of "001004" is 4, and groups 0 and 3 do not exist and give -1.
TEST_F(DocReturnTest, CopyCodes) {
  LogCapture log;
  run({
      {"InstanceStringSS:DD1:", {S("001"), D("4")}, "'001004'"},
      {"InstanceStringSS:DD1:", {S("01"), D("4")}, "'004'"},
      {"InstanceStringSS:", {NoText()}, "'001'"},
      {"InstanceFromStringSS:NN1:", {S("001004"), N(2)}, "4"},
      {"InstanceFromStringSS:NN1:", {S("001004"), N(3)}, "-1"},
      {"InstanceFromStringSS:NN1:", {S("001004"), N(0)}, "-1"},
      {"InstanceFromStringSS:DD1:", {S("001004"), D("1.9")}, "1"},
  }, 1);
  // A position outside the code is an ordinary answer and logs nothing. This has to be checked
  // before the next run, which does write to the log.
  EXPECT_EQ(log.text(), "");
  // Five digits do not split into groups of three, so this answer of -1 comes with a log entry,
  // unlike the -1 for a missing group.
  run({{"InstanceFromStringSS:NN1:", {S("00100"), N(2)}, "-1"}});
  EXPECT_NE(log.text().find("Exception thrown in InstanceFromStringS:"), std::string::npos);
}

// An empty condition name with "= 0" takes both copies, 4 + 15 = 19. The operators "<", ">" and
// "=" select copies, whereas "<=" matches none and gives 0. Numbers compare with a small
// tolerance, so 4.00000001 still finds the 4. In the SumAllInstances cases the 1 fits the second
// group of the code: 000 in "001000001" yields copy 0 with 4, and 001 in "000001" yields copy 1
// with 15.
TEST_F(DocReturnTest, SumsOverCopies) {
  run({
      {"SumAllCondionallySS:SS1:SS2:SS3:NN4:", {S("FB"), S("Amt"), S(""), S("="), N(0)}, "19"},
      {"SumAllCondionallySS:SS1:SS2:SS3:DD4:", {S("FB"), S("Amt"), S("Amt"), S("<"), D("10")}, "4"},
      {"SumAllCondionallySS:SS1:SS2:SS3:DD4:", {S("FB"), S("Amt"), S("Amt"), S(">"), D("10")}, "15"},
      {"SumAllCondionallySS:SS1:SS2:SS3:DD4:", {S("FB"), S("Amt"), S("Amt"), S("<="), D("10")}, "0"},
      {"SumAllCondionallySS:SS1:SS2:SS3:SS4:", {S("FB"), S("Amt"), S("Kind"), S("="), S("b")}, "15"},
      {"SumAllCondionallyS:S1:S2:S3:D4:", {S("FB"), S("Amt"), S("Amt"), S("="), N(4.00000001)}, "4"},
      {"SumAllCondionallySS:SS1:SS2:SS3:NN4:", {S("S50"), S("Amt"), S(""), S("="), N(0)}, "0"},
      {"SumAllInstancesSS:SS1:SS2:DD3:", {S("FB"), S("Amt"), S("001000001"), D("1")}, "4"},
      {"SumAllInstancesSS:SS1:SS2:DD3:", {S("FB"), S("Amt"), S("000001"), D("1")}, "15"},
      {"SumAllInstancesSS:SS1:SS2:NN3:", {S("FB"), S("Amt"), S("00"), N(0)}, "0"},
  });
}

TEST_F(DocReturnTest, SystemValuesFromReturnWithFallBack) {
  preferences["PreparerName"] = "Jo Smith";
  preferences["DaysinFY"] = "365";
  // FYEnd exists in the return's own constants and DaysinFY in the preferences alone, so the two
  // reads cover both sources.
  doc.constants.setConstants({{"FYEnd", std::make_shared<Constant>("FYEnd", Constant::Numeric, "2013365")}});
  run({
      {"GetSystemValueSS:", {S("FYEnd")}, "2013365"},
      {"GetSystemValueSS:", {S("DaysinFY")}, "365"},       // from the preferences
      {"GetSystemTextSS:", {S("PreparerName")}, "'Jo Smith'"},
      {"GetSystemTextSS:", {S("Nothing")}, "''"},
      {"GetSystemTextSS:", {S("0")}, "<none>"},            // nothing validated yet
      {"PostalCodeSS:", {S("K1A 0B1")}, "YES"},
      {"GetSystemTextSS:", {S("0")}, "'K1A 0B1'"},
      {"ValidateSINSS:", {S("046454286")}, "YES"},
      {"GetSystemText:", {S("0")}, "'046454286'"},
      {"SetSystemValueSS:DD1:", {S("Counter"), D("2.50")}, "<null>"},
      {"GetSystemValueS:", {S("Language")}, "0"},
  });
  // The document receives the number and not its spelling: 2.50 arrives as 2.5.
  EXPECT_EQ(doc.setValues, (std::vector<std::string>{"Counter=2.5"}));
}

// Unknown input gives a neutral answer instead of a failure: table 77 yields 0. The spouse text is
// the exception to an empty default, as it answers the text '0'.
TEST_F(DocReturnTest, LookUpsCodesAndConstants) {
  run({
      {"LookUpDD:NN1:", {D("10"), N(8)}, "0.3"},
      {"LookUpDD:NN1:", {D("10"), N(77)}, "0"},
      {"CAISTextSS:", {S("0")}, "''"},
      {"CAISTextSS:", {S("12")}, "'cais 12'"},
      {"EFileDD:NN1:", {D("5"), N(2)}, "'x'"},
      {"GIFINameDoubleNN:SS1:NN2:", {N(1), S("1000"), N(3)}, "0"},
      {"ProvinceNoSS:", {S("Ontario")}, "5"},
      {"PostalProvinceSS:", {S("K1A 0B1")}, "'ON'"},
      {"DependantTextSS:DD1:SS2:", {S("a"), D("1"), S("b")}, "''"},
      {"GetSpouseValueStrSS:SS1:", {S("a"), S("b")}, "'0'"},
  });
  // Code "0" is answered with an empty text without asking the document, so "12" is the one code
  // on record.
  EXPECT_EQ(doc.caisAsked, (std::vector<std::string>{"12"}));
}

// The choices follow the form and the position and count from 1: position 3 of 10, 20, 30 is 30. A
// fraction is cut off, so 2.9 picks 20, and positions 0 and 4 give 0.
TEST_F(DocReturnTest, ChoiceByPosition) {
  LogCapture log;
  run({
      {"IndexDoubleSS:", {S("FA"), D("3"), D("10"), D("20"), D("30")}, "30"},
      {"IndexDoubleSS:", {S("FA"), D("4"), D("10"), D("20"), D("30")}, "0"},
      {"IndexDoubleSS:", {S("FA"), D("0"), D("10"), D("20"), D("30")}, "0"},
      {"IndexDoubleSS:", {S("FA"), D("2.9"), D("10"), D("20"), D("30")}, "20"},
      {"IndexStrSS:", {S("FA"), D("2"), S("a"), S("b")}, "'b'"},
      {"IndexBoolSS:", {S("FA"), D("1"), B(true)}, "YES"},
  });
  EXPECT_EQ(log.text(), "");
  // With the position itself absent the answer is again 0, but this time it is logged, which
  // separates a malformed call from a position that is merely out of range.
  run({{"IndexDoubleSS:", {S("FA")}, "0"}});
  EXPECT_NE(log.text().find("Exception thrown in IndexDoubleS:"), std::string::npos);
}

// Rows count from 1 and continue into the next copy. With four rows in each copy of FA, row 5 is
// the first row of copy 1, 'c1r0', and 4.9 is cut to row 4, 'c0r3'. Field 2 is the F2 cell. Read
// as a number the same text gives 0, as do an unknown group and a form without copies.
TEST_F(DocReturnTest, RowDataRunsOnAcrossCopies) {
  run({
      {"DataSS:SS1:DD2:NN3:", {S("FA"), S("Rows"), D("5"), N(2)}, "0"},
      {"DBStringSS:SS1:DD2:DD3:", {S("FA"), S("Rows"), D("5"), D("2")}, "'c1r0'"},
      {"DBStringSS:SS1:DD2:DD3:", {S("FA"), S("Rows"), D("4.9"), D("2")}, "'c0r3'"},
      {"DataSS:SS1:NN2:DD3:", {S("FA"), S("NoGroup"), N(1), D("1")}, "0"},
      {"DataSS:SS1:DD2:DD3:", {S("S50"), S("Rows"), D("1"), D("1")}, "0"},
  });
}

TEST_F(DocReturnTest, DependentPickListListsTheCodedCopies) {
  // The code names copies 0 and 1 of FB, so both of their Kind texts belong in the list.
  doc.setValue("FB", "Codes", S("000001"), 1);
  std::string xml;
  runAs("FA", "Combo", 0, [&](CurrentContext& ctx) {
    xml = call(ctx, "GetDynamicComboXmlSS:SS1:SS2:", {S("FB"), S("Codes"), S("Kind")})->stringValue();
  });
  // The answer is parsed again, so the test depends on the entries and not on the exact layout of
  // the XML.
  XmldockDocumentManager reader(true);
  ASSERT_TRUE(reader.loadXmlString(xml)) << xml;
  ASSERT_TRUE(reader.rootItem());
  EXPECT_EQ(reader.rootItem()->name(), "DependantComboList");
  // Each entry pairs a two-digit number with a text. The number is the copy index plus one, so
  // copy 0 becomes "01", which keeps "00" free for the heading entry.
  EXPECT_EQ(reader.rootItem()->valuesForProperty("Text"),
            (std::vector<std::string>{"\"00\", \"Select\"", "\"01\", \"a\"", "\"02\", \"b\""}));
}

TEST_F(DocReturnTest, DependentPickListInFrench) {
  english = false;
  // Names copy 1 alone, so its entry keeps the number "02" even though it is the single choice.
  // The numbers follow the copy and not the place in the list; the language changes the heading
  // text.
  doc.setValue("FB", "Codes", S("001"), 1);
  std::string xml;
  runAs("FA", "Combo", 0, [&](CurrentContext& ctx) {
    xml = call(ctx, "GetDynamicComboXmlSS:SS1:SS2:", {S("FB"), S("Codes"), S("Kind")})->stringValue();
  });
  XmldockDocumentManager reader(true);
  ASSERT_TRUE(reader.loadXmlString(xml)) << xml;
  EXPECT_EQ(reader.rootItem()->valuesForProperty("Text"),
            (std::vector<std::string>{"\"00\", \"Sans objet\"", "\"02\", \"b\""}));
}

// The control number has 13 characters and begins with the EFILE number from the preferences.
// DCNGen's own validity check covers the rest, so the test need not spell out the remaining
// digits.
TEST_F(DocReturnTest, ControlNumberFromSinAndEfileNumber) {
  preferences["preparer"] = "AB123";
  preferences["SIN"] = "046454286";
  std::string dcn;
  runAs("FA", "Dcn", 0, [&](CurrentContext& ctx) { dcn = call(ctx, "GetDCN", {})->stringValue(); });
  EXPECT_EQ(dcn.size(), 13u) << dcn;
  EXPECT_EQ(dcn.substr(0, 5), "AB123");
  EXPECT_TRUE(DCNGen::isValidDCN(dcn)) << dcn;
  preferences.erase("preparer");  // no EFILE number: no control number
  // Writes into the same variable, so the final check also fails if this script did not run and
  // the earlier number were still there.
  runAs("FA", "Dcn", 0, [&](CurrentContext& ctx) { dcn = call(ctx, "GetDCN", {})->stringValue(); });
  EXPECT_EQ(dcn, "");
}

// Amounts are chosen so that each answer shows which return and which copy was read: 4 and 15
// belong to the first return, 70 and 71 to the second.
TEST_F(DocReturnTest, LinkedReturnsReadFirstOrSecond) {
  FakeReturn second;
  second.documentId = "doc-2";
  second.setValue("FB", "Amt", D("70"), 0);
  second.setValue("FB", "Amt", D("71"), 1);
  second.setValue("G1", "Own", D("8"));
  doc.documentId = "doc-1";
  // The returns keep pointers to these vectors, so both have to stay alive while the scripts run.
  // The order decides who is first and who is second.
  std::vector<ScriptDocument*> linked{&doc, &second};
  std::vector<ScriptDocument*> alone{&doc};
  second.entry = &linked;
  doc.entry = &alone;
  // Marks Amt in copy 0 of FB as entered by hand, which is what the override query reports as YES.
  doc.entered.insert(FakeReturn::key("FB", 0, "Amt"));

  // From the first return of an unlinked entry.
  run({
      {"GetTPSS:SS1:", {S("FB"), S("Amt")}, "15"},
      {"GetSPSS:SS1:", {S("FB"), S("Amt")}, "0"},
      {"GetSPStrSS:SS1:", {S("FB"), S("Amt")}, "''"},
      {"GetRelatedTPSS:SS1:", {S("FB"), S("Amt")}, "4"},
      {"IsTPOverridenSS:SS1:", {S("FB"), S("Amt")}, "YES"},
      {"IsTP", {}, "NO"},
  });
  // From the second return of a linked entry, on copy 0 of its page G1.
  std::vector<std::string> got;
  // This stores the body for the second return's cell and does not run it yet; the read of that
  // cell further down does.
  script(second, "G1", "Probe", [&](CurrentContext& ctx) {
    for (const char* sel : {"GetTPSS:SS1:", "GetSPSS:SS1:", "GetRelatedTPSS:SS1:", "GetTPRawSS:SS1:"})
      got.push_back(show(call(ctx, sel, {S("FB"), S("Amt")})));
    got.push_back(show(call(ctx, "GetSPSS:SS1:", {S("G1"), S("Own")})));
    got.push_back(show(call(ctx, "IsTP", {})));
  });
  second.cellValueInCopy("G1", 0, "Probe");
  // Plain reads take the last copy, 15 from the first return and 71 from the second. The related
  // and raw reads take copy 0, the copy the script is on, hence 4 twice. The 8 is the second
  // return's own G1 value.
  EXPECT_EQ(got, (std::vector<std::string>{"15", "71", "4", "4", "8", "YES"}));

  // Without an identity the return reads itself.
  doc.documentId.clear();
  // The same call answered 0 while the return had an identity. Now it falls to the return's own
  // last copy, 15.
  run({{"GetSPSS:SS1:", {S("FB"), S("Amt")}, "15"}, {"IsTP", {}, "NO"}});
}

// Not every false condition is dropped: next-step and group requests go out marked NO, while a
// sequence request with a false condition is not sent. An empty first group is kept and later
// empty ones are left out, so '', A, '' becomes '' and A. A multi-sequence needs a form, and more
// than the form alone, before anything is sent.
TEST_F(DocReturnTest, StepFunctionsForwardTheirRequests) {
  // Step values are stored under the step and the field joined by a dot, which is how the Intro
  // and Amount arguments find this one.
  doc.stepValues["Intro.Amount"] = D("42.5");
  struct StepCase {
    Case call;
    std::vector<std::string> requests;
  } cases[] = {
      {{"GetValueFromStepSS:SS1:", {S("Intro"), S("Amount")}, "42.5"}, {}},
      {{"GetStepValueStrSS:SS1:", {S("Intro"), S("Amount")}, "'42.5'"}, {}},
      {{"GetStepValueSS:SS1:", {S("Nope"), S("Amount")}, "<null>"}, {}},
      {{"IsValueEnteredSS:SS1:", {S("Intro"), S("Amount")}, "YES"}, {}},
      {{"ShowDialogSS:", {S("hello")}, "<null>"}, {}},
      {{"SetNextStepSS:", {S("")}, "<null>"}, {"next YES [''] 1"}},
      {{"SetNextStepIfBB:SS1:", {B(false), S("S1")}, "<null>"}, {"next NO ['S1'] 1"}},
      {{"SetGroupsSS:", {S(""), S("A"), S("")}, "<null>"}, {"groups YES ['','A']"}},
      {{"SetGroupsIfBB:", {B(true), S("")}, "<null>"}, {}},
      {{"SetGroupsIfBB:", {B(false), S("G")}, "<null>"}, {"groups NO ['G']"}},
      {{"SetSequenceIfBB:", {B(false), S("F"), S("S1")}, "<null>"}, {}},
      {{"SetSequenceIfBB:", {B(true), S("F"), S("S1")}, "<null>"}, {"sequence YES F ['S1'] 1"}},
      {{"SetMultiSequenceSS:", {S("F")}, "<null>"}, {}},
      {{"SetMultiSequenceSS:", {S("F"), S("Sum"), S(""), S("S2")}, "<null>"}, {"multi YES F Sum ['S2'] 1"}},
      {{"SetMultiSequenceIfBB:", {B(true), NoText(), S("Sum"), S("S2")}, "<null>"}, {}},
  };
  for (auto& c : cases) {
    // Requests pile up in the fake document, so each case starts from an empty record.
    doc.requests.clear();
    run({c.call}, 1);
    EXPECT_EQ(doc.requests, c.requests) << c.call.selector;
  }
  LogCapture log;
  doc.requests.clear();
  // Without even a first group nothing is forwarded; the script still gets its null answer and the
  // problem goes to the log.
  run({{"SetGroupsSS:", {}, "<null>"}}, 1);
  EXPECT_TRUE(doc.requests.empty());
  EXPECT_NE(log.text().find("Exception thrown at SetGroups function call of CurrentContext:"), std::string::npos);
}

// A document that offers only the cells: the functions answer neutral values and log.
class BareDocument : public ScriptDocument {
public:
  BareDocument() : host(this) {}
  TaxValuePtr cellValue(const std::string&, const std::string&) override { return TaxValue::initNil(); }
  TaxValuePtr cellValueInCopy(const std::string&, int, const std::string&) override {
    return TaxValue::initNil();
  }
  // Returns a null pointer where the other cell reads return a nil value: there is no stored value
  // at all, as opposed to a value that is empty.
  TaxValuePtr storedCellValue(const std::string&, int, const std::string&) override { return nullptr; }
  int pageInstanceCount(const std::string&) override { return 0; }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                                             std::vector<std::string>*) override {}
  double currentExecutionID() override { return host.currentExecutionID(); }
  void forceExecution() override { host.forceExecution(); }
  // Running scripts is the part that really works here. The host was built with this document, so
  // functions called from the script look for their roles in it and do not find them.
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host.executeWithCycles(name, element, 0);
  }
  ScriptHostImpl host;
};

TEST_F(DocReturnTest, MissingRolesAnswerNeutralValuesAndLog) {
  BareDocument bare;
  FakeCell cell(doc, "X", "Probe", 0);  // any Scriptable; its script is the body below
  std::vector<std::string> got;
  LogCapture log;
  // The body is stored through the full document, but it runs when the bare one executes the cell
  // below. That call decides which document the functions see.
  script(doc, "X", "Probe", [&](CurrentContext& ctx) {
    for (const Case& c : std::vector<Case>{{"IfFormSS:", {S("F")}, "NO"},
                                           {"GetFormInstanceCountSS:", {S("F")}, "0"},
                                           {"GetSystemValueSS:", {S("FYEnd")}, "0"},
                                           {"GetSystemTextSS:", {S("BN")}, "''"},
                                           {"DataSS:SS1:DD2:DD3:", {S("FA"), S("Rows"), D("1"), D("1")}, "0"},
                                           {"GetStepValueSS:SS1:", {S("a"), S("b")}, "<null>"},
                                           {"GetTPSS:SS1:", {S("FA"), S("Amt")}, "0"}})
      EXPECT_EQ(show(call(ctx, c.selector, c.args)), c.expected) << c.selector;
    got.push_back("ran");
  });
  bare.executeScript("X", cell);
  // The expectations sit inside the script body and would pass unnoticed if it did not run; the
  // single entry shows that it ran once and to its end.
  EXPECT_EQ(got.size(), 1u);
  // The neutral answers look like ordinary ones, so the log is what tells an absent role from an
  // empty return. Two of the roles are checked by name.
  EXPECT_NE(log.text().find("Missing form inclusion in the document"), std::string::npos) << log.text();
  EXPECT_NE(log.text().find("Missing system values in the document"), std::string::npos);
}

}  // namespace
}  // namespace ld::doctest
