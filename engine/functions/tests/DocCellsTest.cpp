// Cell reads, assignments, label formatting and user functions, run inside scripts of a
// small return.
#include "engine/functions/tests/DocFixtureTest.h"
#include "engine/runtime/ScheduleData.h"

namespace ld::doctest {
namespace {

// One call and the text that show must print for its result; runReads and the argument test both
// use it.
struct ReadCase {
  std::string selector;
  std::vector<TaxValuePtr> args;
  std::string expected;
};

// Gives each copy of a page its own amount, 10 and 11 on FA, 20 and 21 on FB, so that a printed
// result tells which page and copy was read.
class DocCellsTest : public DocFunctionsTest {
protected:
  void SetUp() override {
    // The base step installs the option hooks and empties the class registry, so scripts
    // registered by a test start from a clean state.
    DocFunctionsTest::SetUp();
    for (int c = 0; c < 2; ++c) {
      doc.setValue("FA", "Amt", D(c == 0 ? "10" : "11"), c);
      doc.setValue("FB", "Amt", D(c == 0 ? "20" : "21"), c);
      doc.setValue("FB", "Name", S(c == 0 ? "first" : "second"), c);
    }
    doc.setValue("G1", "Yes", B(true));
    // A text that only begins with a number, used to show how a text cell is read as one.
    doc.setValue("G1", "Mixed", S("12abc"));
  }

  // Evaluates each case inside the script of FA.Probe on the given copy.
  void runReads(int copy, const std::vector<ReadCase>& cases) {
    // Results are gathered inside the script and compared after it. An exception ends a script
    // without reaching the test, so a failing call would otherwise pass unnoticed.
    std::vector<std::string> got;
    runAs("FA", "Probe", copy, [&](CurrentContext& ctx) {
      for (const auto& c : cases) got.push_back(show(call(ctx, c.selector, c.args)));
    });
    // A call that threw leaves fewer results than cases; stopping here also keeps the loop below
    // from indexing past the end.
    ASSERT_EQ(got.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i)
      EXPECT_EQ(got[i], cases[i].expected) << "case " << i << ": " << cases[i].selector;
  }
};

// Three rules pick the copy: GetValue takes the running copy on its own page and the last copy
// elsewhere, GetRelated takes the running copy's number on the other page, and GetPrevious takes
// one less. Explicit copy numbers count from 0 and lose their fraction, so 1.9 reads copy 1.
TEST_F(DocCellsTest, ReadsFollowOwnPageRuleAndCopies) {
  runReads(0, {
      {"GetValueSS:SS1:", {S("FA"), S("Amt")}, "10"},    // own page: the running copy
      {"GetValueSS:SS1:", {S("FB"), S("Amt")}, "21"},    // another page: the last copy
      {"GetRelatedValueSS:SS1:", {S("FB"), S("Amt")}, "20"},
      {"GetRelatedValueStrSS:SS1:", {S("FB"), S("Name")}, "'first'"},
      {"GetValueS:S1:", {S("FA"), S("Amt")}, "10"},
      {"CurrentMultiple", {}, "0"},
      {"GetPreviousSS:SS1:", {S("FA"), S("Amt")}, "0"},  // copy -1: nil
      {"GetValueSS:DD1:SS2:", {S("FB"), D("1.9"), S("Amt")}, "21"},
      {"GetValueSS:NN1:SS2:", {S("FB"), N(5), S("Amt")}, "0"},  // past the copies
      {"GetValueStrSS:NN1:SS2:", {S("FB"), N(5), S("Name")}, "''"},
      {"GetValueStrSS:DD1:SS2:", {S("FB"), D("0"), S("Name")}, "'first'"},
      {"GetValueBoolSS:NN1:SS2:", {S("FB"), N(1), S("Amt")}, "YES"},
  });
  // From copy 1 the previous copy is 0, on the own page as on another. GetRelatedInstance answers
  // the running copy even though "x" and "y" name no page or cell.
  runReads(1, {
      {"GetValueSS:SS1:", {S("FA"), S("Amt")}, "11"},
      {"GetPreviousSS:SS1:", {S("FA"), S("Amt")}, "10"},
      {"GetPreviousStrSS:SS1:", {S("FB"), S("Name")}, "'first'"},
      {"GetRelatedValueBoolSS:SS1:", {S("FB"), S("Amt")}, "YES"},
      {"CurrentMultiple", {}, "1"},
      {"GetRelatedInstanceSS:SS1:", {S("x"), S("y")}, "1"},
  });
}

// Page numbers here are one higher than copy numbers, so 0 leads to copy -1, which has no value.
// The plain-number and decimal variants subtract and truncate in a different order, but 2.7 ends
// at copy 1 in both.
TEST_F(DocCellsTest, MultiPageReferencesCountCopiesFromOne) {
  runReads(0, {
      {"MultiPageRefSS:SS1:NN2:", {S("FB"), S("Amt"), N(1)}, "20"},
      {"MultiPageRefSS:SS1:NN2:", {S("FB"), S("Amt"), N(2)}, "21"},
      {"MultiPageRefSS:SS1:NN2:", {S("FB"), S("Amt"), N(0)}, "0"},
      {"MultiPageRefSS:SS1:NN2:", {S("FB"), S("Amt"), N(2.7)}, "21"},  // 1.7 truncated
      {"MultiPageRefSS:SS1:DD2:", {S("FB"), S("Amt"), D("2.7")}, "21"},  // 2 - 1
      {"MultiPageRefStrSS:SS1:DD2:", {S("FB"), S("Name"), D("1")}, "'first'"},
      {"MultiPageRefBoolSS:SS1:DD2:", {S("FB"), S("Amt"), D("3")}, "NO"},
      {"MultiPageRefS:S1:D2:", {S("FB"), S("Amt"), N(2)}, "21"},
  });
}

// Adding 10000 to a copy number asks for its displayed text: 10001 means copy 1. The fixture puts
// brackets around such a text to prove that this route was taken.
TEST_F(DocCellsTest, CopiesFrom10000ReadDisplayedText) {
  runReads(0, {
      {"GetValueStrSS:NN1:SS2:", {S("FB"), N(10001), S("Amt")}, "'[21]'"},
      {"GetValueStrSS:DD1:SS2:", {S("FB"), D("10000"), S("Name")}, "'[first]'"},
  });
}

// The selector decides the kind of the answer, not the cell: a stored true reads as the text '1',
// and "12abc" read as a number gives 12.
TEST_F(DocCellsTest, ConversionsOfTheValueRead) {
  runReads(0, {
      {"GetValueStrSS:SS1:", {S("G1"), S("Yes")}, "'1'"},
      {"GetValueSS:SS1:", {S("G1"), S("Mixed")}, "12"},
      {"GetValueBoolSS:SS1:", {S("G1"), S("Yes")}, "YES"},
      {"GetValueStrSS:SS1:", {S("FA"), S("Amt")}, "'10'"},
  });
}

// An unknown cell on an existing page yields a neutral value and a log entry, while a page of a
// form that the return does not hold yields a neutral value in silence.
TEST_F(DocCellsTest, MissingElementLogsButAbsentFormIsQuiet) {
  LogCapture log;
  runReads(0, {
      {"GetValueSS:SS1:", {S("FB"), S("Nope")}, "0"},
      {"GetValueStrSS:SS1:", {S("FB"), S("Nope")}, "''"},
      {"GetValueBoolSS:SS1:", {S("FB"), S("Nope")}, "NO"},
  });
  EXPECT_NE(log.text().find("Missing Element:Nope"), std::string::npos) << log.text();
  // A fresh capture, so that the messages of the first three reads do not count.
  LogCapture quiet;
  runReads(0, {{"GetValueSS:SS1:", {S("S99"), S("Amt")}, "0"}});
  EXPECT_EQ(quiet.text(), "");
}

// Raw reads take the stored value as it stands. The script would set 99, so an answer of 5
// together with a run count of 0 shows that it was not started. An unknown cell gives a null
// pointer here, not a missing-element value.
TEST_F(DocCellsTest, RawReadsRunNoScript) {
  FakeCell& computed = script(doc, "G1", "Calc", [](CurrentContext& ctx) {
    ctx.currentDocElementWrap()->setDoubleResult(Decimal(99));
  });
  computed.value = D("5");  // stale stored value
  runReads(0, {
      {"GetRawS:S1:", {S("G1"), S("Calc")}, "5"},
      {"GetRawS:D1:S2:", {S("FB"), N(0), S("Amt")}, "20"},
      {"GetRawS:S1:", {S("FA"), S("Amt")}, "10"},  // own page: the frame's copy
      {"GetRawS:S1:", {S("FB"), S("Nope")}, "<null>"},
  });
  EXPECT_EQ(computed.runs, 0);
}

// The page, cell and copy passed to an assignment do not choose its target. The value goes to the
// cell whose script is running, here copy 1 of FA.Total, and FB.Amt keeps its 21.
TEST_F(DocCellsTest, AssignmentLandsInTopFrame) {
  TaxValuePtr v = runAs("FA", "Total", 1, [](CurrentContext& ctx) {
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("FB"), S("Amt"), N(3), D("7.5")});
  });
  EXPECT_EQ(show(v), "7.5");
  EXPECT_EQ(show(doc.cell("FB", "Amt", 1).value), "21");  // untouched
  EXPECT_EQ(show(doc.cell("FA", "Total", 1).value), "7.5");

  // The last assignment wins and may change the kind of the value, from the number 5 to the text
  // x. Assigning null gives 0, whereas a script that assigns nothing leaves the cell nil.
  struct AssignCase {
    std::vector<std::pair<std::string, TaxValuePtr>> assignments;
    std::string expected;
  } cases[] = {
      {{{"AssignSS:SS1:NN2:DD3:", D("5")}, {"AssignSS:SS1:NN2:SS3:", S("x")}}, "'x'"},
      {{{"AssignSS:SS1:NN2:BB3:", B(true)}}, "YES"},
      {{{"AssignSS:SS1:NN2:NN3:", N(2.25)}}, "2.25"},
      {{{"AssignS:S1:D2:S3:", S("t")}, {"AssignS:S1:D2:D3:", N(4)}}, "4"},
      {{{"AssignSS:SS1:NN2:DD3:", nullptr}}, "0"},
      {{}, "<nil>"},
  };
  int n = 0;
  for (auto& c : cases) {
    // Each case gets a cell of its own, so it starts from a nil value and not from the result of
    // the case before.
    std::string cellName = "C" + std::to_string(n++);
    TaxValuePtr r = runAs("G1", cellName, 0, [&](CurrentContext& ctx) {
      for (auto& [sel, value] : c.assignments) call(ctx, sel, {S("G1"), S("Other"), N(0), value});
    });
    EXPECT_EQ(show(r), c.expected) << cellName;
  }
}

// The second call throws, so the assignment of 6 is not reached. The value assigned before the
// failure is kept as the cell's result.
TEST_F(DocCellsTest, FailingCallEndsScriptKeepsAssigned) {
  TaxValuePtr v = runAs("G1", "Kept", 0, [](CurrentContext& ctx) {
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("G1"), S("Kept"), N(0), D("5")});
    call(ctx, "SumAllInstancesSS:SS1:SS2:DD3:", {S("FB"), S("Amt"), S("00100"), D("1")});  // short code group
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("G1"), S("Kept"), N(0), D("6")});
  });
  EXPECT_EQ(show(v), "5");
}

TEST_F(DocCellsTest, GuardedReadsLogUnguardedEndScript) {
  // Reads of a cell with this name now throw on every page and copy.
  doc.failing.insert("Bad");
  LogCapture log;
  // These functions catch the failure and answer a substitute that depends on the variant: null,
  // no text, NO or 0. In the last two rows the failing cell is first the one summed and then the
  // one compared.
  runReads(1, {
      {"GetPreviousSS:SS1:", {S("FB"), S("Bad")}, "<null>"},
      {"GetPreviousStrSS:SS1:", {S("FB"), S("Bad")}, "<none>"},
      {"GetPreviousBoolSS:SS1:", {S("FB"), S("Bad")}, "NO"},
      {"GetPreviousS:S1:", {S("FB"), S("Bad")}, "0"},
      {"SumAllCondionallySS:SS1:SS2:SS3:NN4:", {S("FB"), S("Bad"), S(""), S("="), N(0)}, "0"},
      {"SumAllCondionallySS:SS1:SS2:SS3:DD4:", {S("FB"), S("Amt"), S("Bad"), S("="), D("20")}, "0"},
  });
  // The log names an inner step, GetPreviousTaxValue, and not the selector that the script called.
  EXPECT_NE(log.text().find("Exception thrown in GetPreviousTaxValue:broken cell Bad"), std::string::npos);
  EXPECT_NE(log.text().find("Exception thrown in SumAllCondionallyS:broken cell Bad"), std::string::npos);

  TaxValuePtr v = runAs("G1", "Partial", 0, [](CurrentContext& ctx) {
    call(ctx, "AssignSS:SS1:NN2:SS3:", {S("G1"), S("Partial"), N(0), S("so far")});
    // This read is not guarded, so its exception ends the script and the text "never" is not
    // assigned.
    call(ctx, "GetValueSS:SS1:", {S("FB"), S("Bad")});
    call(ctx, "AssignSS:SS1:NN2:SS3:", {S("G1"), S("Partial"), N(0), S("never")});
  });
  EXPECT_EQ(show(v), "'so far'");
}

// Reading a schedule marks the context so that the next assignment produces a schedule value
// carrying the format of the line read. Later assignments change only the content of that value.
TEST_F(DocCellsTest, AScheduleReadArmsTheNextAssignmentOnly) {
  // The service container is shared by the whole process, so it is reset before the test and again
  // at its end.
  ServiceContainer::resetForTests();
  ScheduleMap m;
  m["Sched"] = {std::make_shared<ScheduleData>("1", "G1", "Yes", "Line one", "Ligne un", "True", "Drop1")};
  ServiceContainer::container().addService("Schedules", std::make_shared<ScheduleDataCS>(m));

  TaxValuePtr v = runAs("G1", "S1", 0, [](CurrentContext& ctx) {
    EXPECT_EQ(show(call(ctx, "GetSchValueSS:DD1:", {S("Sched"), D("0")})), "1");
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("G1"), S("S1"), N(0), D("12")});
    // The second assignment replaces 12 by 13, yet the cell remains a schedule value with the
    // format Drop1.
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("G1"), S("S1"), N(0), D("13")});
  });
  ASSERT_TRUE(v->isScheduleValue());
  EXPECT_EQ(show(v), "13");
  EXPECT_EQ(v->format().value_or("<none>"), "Drop1");

  // An empty schedule answers 0 and still arms; the text read arms with no new format.
  TaxValuePtr empty = runAs("G1", "S2", 0, [](CurrentContext& ctx) {
    EXPECT_EQ(show(call(ctx, "GetSchValueSS:NN1:", {S("None"), N(2.9)})), "0");
    EXPECT_EQ(show(call(ctx, "GetSchDotSS:DD1:", {S("None"), D("0")})), "''");
    call(ctx, "AssignSS:SS1:NN2:BB3:", {S("G1"), S("S2"), N(0), B(true)});
  });
  ASSERT_TRUE(empty->isScheduleValue());
  // A true assigned after a schedule read is held as a number, which is why it prints 1 and not
  // YES.
  EXPECT_EQ(show(empty), "1");
  EXPECT_EQ(empty->format().value_or(""), "");

  TaxValuePtr text = runAs("G1", "S3", 0, [](CurrentContext& ctx) {
    EXPECT_EQ(show(call(ctx, "GetSchTextSS:DD1:", {S("Sched"), D("0")})), "'Line one'");
    call(ctx, "AssignSS:SS1:NN2:SS3:", {S("G1"), S("S3"), N(0), S("abc")});
  });
  // Assigning a text after a schedule read gives the text form of a schedule value.
  EXPECT_TRUE(text->isScheduleValueString());
  EXPECT_EQ(show(text), "'abc'");
  ServiceContainer::resetForTests();
}

// Placeholders are filled by position from the values passed. A null value leaves its placeholder
// standing but does not end the list, so {1} is still filled after an absent {0}. A placeholder
// without a value stays as written.
TEST_F(DocCellsTest, LabelFormattingFillsTheCurrentTemplate) {
  struct LabelCase {
    std::string templ;
    std::vector<TaxValuePtr> values;
    std::string expected;
  } cases[] = {
      {"Tax year {0} to {1}", {S("2013/01/01"), S("2013/12/31")}, "'Tax year 2013/01/01 to 2013/12/31'"},
      {"Tax year {0} to {1}", {nullptr, S("2013/12/31")}, "'Tax year {0} to 2013/12/31'"},
      {"{0}, {1} and {2}", {S("a"), S("b")}, "'a, b and {2}'"},
      {"Amount {0:C}", {D("1500")}, "'Amount $1500'"},
  };
  int n = 0;
  for (auto& c : cases) {
    std::string name = "L" + std::to_string(n++);
    // The template is the cell's own stored text, so it must be in place before the script runs;
    // the formatted label then replaces it.
    doc.setValue("G1", name, S(c.templ));
    TaxValuePtr r = runAs("G1", name, 0, [&](CurrentContext& ctx) { call(ctx, "FormatLabelSS:", c.values); });
    EXPECT_EQ(show(r), c.expected) << name;
  }
}

// Checks three things about user functions: they compute afresh on each call, they run in the
// right copy, and nested calls do not disturb the arguments of the outer one.
TEST_F(DocCellsTest, UserFunctionsRunWithTheirOwnArguments) {
  // FB.TIAllocation multiplies its two arguments; FB.Wrap calls it and reads its own again.
  FakeCell& fn = script(doc, "FB", "TIAllocation", [](CurrentContext& ctx) {
    Decimal a = call(ctx, "ArgumentNN:", {N(0)})->doubleValue();
    Decimal b = call(ctx, "ArgumentNN:", {N(1)})->doubleValue();
    // Only two arguments were passed, so reading a third gives 0 and not a failure.
    EXPECT_EQ(show(call(ctx, "ArgumentNN:", {N(2)})), "0");
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("FB"), S("TIAllocation"), N(0), TaxValue::initDouble(a * b)});
  }, 2);
  // Without this the second call would fall in the same execution and get the cached 12 instead of
  // 30.
  fn.everyRead = true;
  // The script helper hands back copy 0 only, so the flag has to be set on copy 1 separately.
  doc.cell("FB", "TIAllocation", 1).everyRead = true;

  std::vector<std::string> got;
  runAs("FA", "Caller", 1, [&](CurrentContext& ctx) {
    got.push_back(show(call(ctx, "GetFunctionValueDoubleSS:", {S("FB"), S("TIAllocation"), D("3"), D("4")})));
    got.push_back(show(call(ctx, "GetFunctionValueDoubleSS:", {S("FB"), S("TIAllocation"), D("5"), D("6")})));
    // The arguments of a call are removed again once it returns.
    EXPECT_TRUE(ctx.functionsargs.empty());
  });
  EXPECT_EQ(got, (std::vector<std::string>{"12", "30"}));
  EXPECT_EQ(fn.runs, 2);  // another page: copy 0
  EXPECT_EQ(doc.cell("FB", "TIAllocation", 1).runs, 0);

  // Called from its own page: the frame's copy. A nested call leaves the outer arguments.
  script(doc, "FB", "Wrap", [](CurrentContext& ctx) {
    Decimal inner = call(ctx, "GetFunctionValueDoubleSS:", {S("FB"), S("TIAllocation"), D("2"), D("2")})->doubleValue();
    // Read after the nested call on purpose: 2 times 2 plus the own argument 100 is 104, but if
    // the inner arguments were still on top the sum would be 4 plus 2.
    Decimal own = call(ctx, "ArgumentDD:", {D("0")})->doubleValue();
    call(ctx, "AssignSS:SS1:NN2:DD3:", {S("FB"), S("Wrap"), N(0), TaxValue::initDouble(inner + own)});
  }, 2);
  doc.cell("FB", "Wrap", 1).everyRead = true;
  // Started in copy 1 of FB, so Wrap and the function it calls both run in copy 1.
  runAs("FB", "Outer", 1, [&](CurrentContext& ctx) {
    EXPECT_EQ(show(call(ctx, "GetFunctionValueSS:SS1:SS2:DD3:", {S("FB"), S("Wrap"), S("100"), D("1")})), "104");
  });
  EXPECT_EQ(doc.cell("FB", "TIAllocation", 1).runs, 1);
}

TEST_F(DocCellsTest, ArgumentReaders) {
  runAs("G1", "Args", 0, [](CurrentContext& ctx) {
    // Puts one set of arguments on the stack by hand, as a function call would, with one value of
    // each kind.
    ctx.functionsargs.push_back({D("12.50"), S("abc"), S("7.25"), B(true)});
    const ReadCase cases[] = {
        {"ArgumentStrDD:", {D("0")}, "'12.5'"}, {"ArgumentDD:", {D("1")}, "0"},
        {"ArgumentDD:", {D("2")}, "7.25"},      {"ArgumentNN:", {N(0.9)}, "12.5"},
        {"ArgumentDD:", {D("3")}, "YES"},       {"ArgumentStrNN:", {N(1)}, "'abc'"},
        {"Argument:", {D("4")}, "<null>"},      {"Argument:", {D("-1")}, "<null>"},
        {"ArgumentD:", {N(2)}, "7.25"},         {"ArgumentStrD:", {N(1)}, "'abc'"},
    };
    for (const auto& c : cases) EXPECT_EQ(show(call(ctx, c.selector, c.args)), c.expected) << c.selector;
    // With no set of arguments at all, the doubled-letter readers answer 0 or an empty text, while
    // Argument: and ArgumentStrD: answer null.
    ctx.functionsargs.clear();
    EXPECT_EQ(show(call(ctx, "ArgumentDD:", {D("0")})), "0");
    EXPECT_EQ(show(call(ctx, "ArgumentStrDD:", {D("0")})), "''");
    EXPECT_EQ(show(call(ctx, "Argument:", {D("0")})), "<null>");
    EXPECT_EQ(show(call(ctx, "ArgumentStrD:", {N(0)})), "<null>");
  });
}

}  // namespace
}  // namespace ld::doctest
