/*
 * Checks what scripts do by the calls they make: each script runs against functions that write to
 * the log of a FakeContext, and that log is compared with the expected lines. Scripts come from
 * the fixture folder through a FormLibrary, or from short texts parsed on the spot. They run
 * either by performing an operation on the registered class or by handing a script, a context and
 * a table to runScript. Several tests run one script repeatedly, with other tables or values, so
 * that anything kept from an earlier run would show.
 */
#include <gtest/gtest.h>

#include "FakeFunctions.h"
#include "engine/formula/FormLibrary.h"
#include "engine/formula/Interpreter.h"
#include "engine/formula/ScriptParser.h"

namespace ld::testing {
namespace {

using formula::FormLibrary;
using formula::SourceFile;

// A new fixture object is made for each test, so changes to ctx_, such as another copy number or
// cell value, do not reach the next one.
class InterpreterTest : public ::testing::Test {
protected:
  // The functions are registered before the library is built, so that calls looked up while
  // parsing can find them. If the class is missing, the fatal assertion keeps the test body from
  // running. The cells give A = 1 and B = 2, the numbers behind the expected logs.
  void SetUp() override {
    registerFakeFunctions();
    files_ = readFixtureFolder("scripts");
    std::vector<SourceFile> sources;
    for (auto& [path, text] : files_) sources.push_back(SourceFile{path, text});
    lib_ = std::make_shared<FormLibrary>(sources);
    cls_ = lib_->classFor("PT22013");
    ASSERT_TRUE(cls_);
    ctx_.cells["P.A"] = TaxValue::initDouble(1);
    ctx_.cells["P.B"] = TaxValue::initDouble(2);
    ctx_.cells["P.T"] = TaxValue::initString("CA");
    ctx_.cells["P.Flag"] = TaxValue::initBool(true);
  }
  // Goes through the registered class, as opposed to runScript: cell NumLit is performed as
  // "P_NumLit_Script:". The log is cleared first and returned as a copy, so the result holds this
  // run only and survives later ones.
  std::vector<std::string> run(const std::string& cell) {
    ctx_.log.clear();
    std::string op = "P_" + cell + "_Script:";
    EXPECT_TRUE(cls_->respondsTo(op)) << op;
    cls_->perform(op, {static_cast<ScriptCallContext*>(&ctx_)});
    return ctx_.log;
  }
  // Gives null when page P has no element of that name, so a cell used with it must exist in the
  // fixtures.
  formula::ScriptPtr scriptOf(const std::string& cell) const {
    for (auto& e : lib_->page("P")->elements)
      if (e.name == cell) return e.script;
    return nullptr;
  }

  std::map<std::string, std::string> files_;
  std::shared_ptr<FormLibrary> lib_;
  RegisteredClassPtr cls_;
  FakeContext ctx_;
};

struct Case {
  const char* cell;
  std::vector<std::string> log;
};

// Logs are compared whole, so a missing, extra or reordered call fails. DecSum is A + 2 x B, thus
// 1 + 2 * 2 = 5. In Short only the first mark appears because its 0 already settles the answer,
// while Eager evaluates both operands. Other reads Q.X, which is not set and counts as 0. Unknown
// expects an empty log, so not even an assignment is made.
TEST_F(InterpreterTest, ConstructsCallTheTableInWrittenOrder) {
  const Case cases[] = {
      {"NumLit", {"assign NN P.NumLit@0 5"}},
      {"DecSum", {"read P.A", "read P.B", "assign DD P.DecSum@0 5"}},
      {"Order", {"read P.A", "MarkDD 1", "read P.B", "MarkDD 2", "MarkNN 3", "assign DD P.Order@0 0"}},
      {"DivZero", {"read P.A", "assign DD P.DivZero@0 0"}},
      {"TolEq", {"read P.A", "assign BB P.TolEq@0 YES"}},
      {"TolNe", {"read P.A", "assign BB P.TolNe@0 NO"}},
      {"ExactLt", {"read P.A", "assign BB P.ExactLt@0 YES"}},
      {"LeTol", {"read P.A", "assign BB P.LeTol@0 YES"}},
      {"Short", {"MarkNN 0", "assign BB P.Short@0 NO"}},
      {"ShortOr", {"MarkNN 1", "assign BB P.ShortOr@0 YES"}},
      {"Eager", {"MarkNN 0", "MarkNN 1", "assign BB P.Eager@0 NO"}},
      {"EagerAny", {"MarkNN 1", "MarkNN 2", "assign BB P.EagerAny@0 YES"}},
      {"IfExpr", {"read P.A", "MarkNN 1", "assign DD P.IfExpr@0 1"}},
      {"Nested", {"read P.A", "read P.B", "assign NN P.Nested@0 2"}},
      {"Text", {"readStr P.T", "assign SS P.Text@0 \"CA\""}},
      {"TextEq", {"readStr P.T", "assign BB P.TextEq@0 YES"}},
      {"BoolRead", {"readBool P.Flag", "assign BB P.BoolRead@0 YES"}},
      {"Other", {"read Q.X", "assign DD P.Other@0 1"}},
      {"Selector", {"read P.A", "assign DD P.Selector@0 0.33"}},
      {"Base", {"read P.A", "assign DD P.Base@0 0.33"}},
      {"BaseNN", {"assign BB P.BaseNN@0 NO"}},
      {"BaseDD", {"read P.A", "assign BB P.BaseDD@0 YES"}},
      {"Variadic", {"read P.A", "Maximum of 3 ended by absent", "assign DD P.Variadic@0 7"}},
      {"Block", {"read P.A", "assign NN P.Block@0 2", "assign DD P.Block@0 10"}},
      {"Ret", {"assign NN P.Ret@0 1"}},
      {"Forced", {"read P.A", "assign SS P.Forced@0 \"1\""}},
      {"UserFn", {"read P.A", "function Q.Fn 1 2", "assign DD P.UserFn@0 3"}},
      {"Unknown", {}},
      {"Fails", {"assign NN P.Fails@0 4"}},
      {"Neg", {"read P.A", "assign DD P.Neg@0 -3"}},
      {"NotOp", {"read P.A", "assign BB P.NotOp@0 YES"}},
  };
  for (auto& c : cases) EXPECT_EQ(run(c.cell), c.log) << c.cell;
}

// A script run with another table (or a table made anew where an old one was) reads
// through that table's functions, not those it found before.
TEST_F(InterpreterTest, ReadsFollowTheTableTheScriptRunsWith) {
  formula::ScriptPtr script = scriptOf("DecSum");  // A + 2 x B
  ASSERT_TRUE(script);
  for (int k : {1, 2, 3}) {
    // Built inside the loop, so each round destroys one table and may create the next at the same
    // address; a lookup remembered by address alone would then give the old k. The replaced
    // function does not log, which leaves just the assignment: for k = 2, 2 + 2 * 2 = 6.
    ScriptFunctionTable table = ScriptFunctionTable::shared();
    table.add("GetValueSS:SS1:", [k](ScriptCallContext&, const std::vector<TaxValuePtr>&) {
      return TaxValue::initDouble(Decimal(k));
    });
    ctx_.log.clear();
    formula::runScript(*script, ctx_, table);
    EXPECT_EQ(ctx_.log, std::vector<std::string>{"assign DD P.DecSum@0 " + std::to_string(3 * k)});
  }
}

// Calls found when the script was parsed follow the table the script runs with and the
// functions added to it later; a name no table knew is found once one has it.
TEST_F(InterpreterTest, CallsFollowTheTableTheScriptRunsWith) {
  // The log expected before the functions are added to the copied table, and the one after.
  struct Later {
    const char* cell;
    std::vector<std::string> before, after;
  };
  const Later cases[] = {
      {"Selector", {"read P.A", "assign DD P.Selector@0 0.33"}, {"read P.A", "other RoundDD:NN1:", "assign DD P.Selector@0 9"}},
      {"Base", {"read P.A", "assign DD P.Base@0 0.33"}, {"read P.A", "other RoundDD:NN1:", "assign DD P.Base@0 9"}},
      {"UserFn",
       {"read P.A", "function Q.Fn 1 2", "assign DD P.UserFn@0 3"},
       {"read P.A", "other GetFunctionValueDoubleSS:", "assign DD P.UserFn@0 9"}},
      {"Unknown", {}, {"other NopeNN:", "assign DD P.Unknown@0 9"}},
  };
  // A copy, so what is added below stays out of the shared table that other tests use.
  ScriptFunctionTable table = ScriptFunctionTable::shared();
  auto runWith = [&](const char* cell) {
    ctx_.log.clear();
    formula::runScript(*scriptOf(cell), ctx_, table);
    return ctx_.log;
  };
  // Both tables hold the same functions at this point, so the logs must agree. These runs also
  // give each script the chance to keep what it found before the table changes.
  for (auto& c : cases) {
    EXPECT_EQ(run(c.cell), c.before) << c.cell;
    EXPECT_EQ(runWith(c.cell), c.before) << c.cell;
  }
  // The first two names replace functions the copy already has, and the third is new to it. All
  // return 9, so a result of 9 shows that the added function was reached.
  for (const char* sel : {"RoundDD:NN1:", "GetFunctionValueDoubleSS:", "NopeNN:"})
    table.add(sel, [sel](ScriptCallContext& ctx, const std::vector<TaxValuePtr>&) {
      dynamic_cast<FakeContext&>(ctx).log.push_back(std::string("other ") + sel);
      return TaxValue::initDouble(Decimal(9));
    });
  // The two tables are used in turn on the same scripts: the copy must give the new result and the
  // class run the old one, whichever ran last.
  for (auto& c : cases) {
    EXPECT_EQ(runWith(c.cell), c.after) << c.cell;
    EXPECT_EQ(run(c.cell), c.before) << c.cell;
  }
}

// Runs a script written on its own (page P, cell C) and answers its log; twice, so that what
// the first run keeps in the script serves the second.
std::vector<std::string> runTwice(const std::string& text, FakeContext& ctx, const ScriptFunctionTable& table) {
  // Parsed once and run twice; parsing again for the second run would discard what the script had
  // kept.
  formula::ScriptPtr sc = formula::parseScriptText("t.map", text + "\n", "P", "C", "C_Script:");
  ctx.log.clear();
  formula::runScript(*sc, ctx, table);
  std::vector<std::string> first = ctx.log;
  ctx.log.clear();
  formula::runScript(*sc, ctx, table);
  EXPECT_EQ(ctx.log, first) << text;
  return first;
}

TEST_F(InterpreterTest, EveryComparisonAnswersOnNumbersAndTexts) {
  // With A = 1, "A != 1.00000005" is NO, because a difference of 0.00000005 still counts as equal.
  // The text row also pins "T$ < "ON"" to NO, although CA sorts before ON.
  const std::pair<const char*, const char*> cases[] = {
      {"= A = 1", "YES"},   {"= A = 2", "NO"},    {"= A != 2", "YES"}, {"= A != 1.00000005", "NO"},
      {"= A < 2", "YES"},   {"= B < 2", "NO"},    {"= A <= 1", "YES"}, {"= B <= 1", "NO"},
      {"= B > A", "YES"},   {"= A > B", "NO"},    {"= B >= 2", "YES"}, {"= A >= 2", "NO"},
      {"= T$ = \"CA\"", "YES"}, {"= T$ != \"CA\"", "NO"}, {"= T$ != \"ON\"", "YES"}, {"= T$ < \"ON\"", "NO"},
  };
  for (auto& [text, answer] : cases) {
    auto log = runTwice(text, ctx_, ScriptFunctionTable::shared());
    ASSERT_FALSE(log.empty()) << text;
    // Reads are logged first, so the last line is the assignment; its BB shows that a comparison
    // is assigned as a boolean.
    EXPECT_EQ(log.back(), std::string("assign BB P.C@0 ") + answer) << text;
  }
}

// A literal handed to a function is made as the kind the function takes, on the first run and
// on every later one.
TEST_F(InterpreterTest, ALiteralArgumentIsHandedAsTheKindTheFunctionTakes) {
  // Each Echo function logs the kind it was handed: text in quotes, a boolean as YES or NO, a
  // number plain. So 5 given to EchoSS must arrive as "5" in quotes, and 0 given to EchoBB as NO.
  ScriptFunctionTable table = ScriptFunctionTable::shared();
  for (const char* tag : {"SS", "DD", "NN", "BB"})
    table.add(std::string("Echo") + tag + ":", [tag](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      const TaxValuePtr& v = a.at(0);
      std::string shown = !v ? "absent" : v->isString() ? "\"" + v->stringValue() + "\"" : v->isBool() ? (v->boolValue() ? "YES" : "NO") : v->doubleValue().toString();
      dynamic_cast<FakeContext&>(c).log.push_back(std::string("Echo") + tag + " " + shown);
      return TaxValue::initDouble(1);
    });
  const std::pair<const char*, const char*> cases[] = {
      {"= EchoSS_(5)", "EchoSS \"5\""},  {"= EchoSS_(\"CA\")", "EchoSS \"CA\""}, {"= EchoDD_(-2.5)", "EchoDD -2.5"},
      {"= EchoNN_(7)", "EchoNN 7"},       {"= EchoBB_(true)", "EchoBB YES"},      {"= EchoBB_(0)", "EchoBB NO"},
      {"= EchoDD_(A) + EchoNN_(3)", "EchoNN 3"},
  };
  for (auto& [text, shown] : cases) {
    auto log = runTwice(text, ctx_, table);
    // The last line is the assignment and the one before it the echo, hence at least two lines. In
    // the mixed case that is EchoNN 3, since the right operand is evaluated after the left.
    ASSERT_GE(log.size(), 2u) << text;
    EXPECT_EQ(log[log.size() - 2], shown) << text;
  }
}

// A call of more arguments than are kept on the stack is found, run and found again alike;
// one the table cannot take fails on every run.
TEST_F(InterpreterTest, ACallOfManyArgumentsRunsAsOneOfFew) {
  // Nine literals and one read make ten arguments, and the closing absent one is not counted.
  auto log = runTwice("= Maximum(1, 2, 3, 4, 5, 6, 7, 8, A, 10)", ctx_, ScriptFunctionTable::shared());
  EXPECT_EQ(log, (std::vector<std::string>{"read P.A", "Maximum of 10 ended by absent", "assign DD P.C@0 10"}));
  // Neither the base name nor the full selector fits nine arguments, so the log stays empty: the
  // failed call also stops the assignment.
  EXPECT_EQ(runTwice("= Round(1, 2, 3, 4, 5, 6, 7, 8, 9)", ctx_, ScriptFunctionTable::shared()),
            std::vector<std::string>{});
  EXPECT_EQ(runTwice("= RoundDD_NN1(1, 2, 3, 4, 5, 6, 7, 8, 9)", ctx_, ScriptFunctionTable::shared()),
            std::vector<std::string>{});
}

// An assignment whose kind only the value shows calls the assignment of that kind on every run.
TEST_F(InterpreterTest, AnAssignmentFollowsTheKindOfEachRunsValue) {
  formula::ScriptPtr sc = formula::parseScriptText("t.map", "= if A > 0 then T$ else 1\n", "P", "C", "C_Script:");
  // The value of A changes the kind from text to number and back, then repeats it. A choice kept
  // from the run before would call the wrong assignment in the second or third step.
  const std::pair<int, const char*> steps[] = {{1, "assign SS P.C@0 \"CA\""}, {0, "assign NN P.C@0 1"},
                                               {1, "assign SS P.C@0 \"CA\""}, {1, "assign SS P.C@0 \"CA\""}};
  for (auto& [a, assigned] : steps) {
    ctx_.cells["P.A"] = TaxValue::initDouble(a);
    ctx_.log.clear();
    formula::runScript(*sc, ctx_);
    ASSERT_FALSE(ctx_.log.empty());
    EXPECT_EQ(ctx_.log.back(), assigned) << a;
  }
}

TEST_F(InterpreterTest, DivisionIsExactAndNotFolded) {
  auto log = run("DivExact");
  // Only literals take part, so no read is logged and the assignment stands alone. Its value is
  // compared by prefix, which leaves the number of digits open.
  ASSERT_EQ(log.size(), 1u);
  // (1 / 3) * 3 computed as written: not 1.
  EXPECT_EQ(log[0].rfind("assign DD P.DivExact@0 0.9999999", 0), 0u) << log[0];
}

TEST_F(InterpreterTest, AssignmentsPassTheCurrentCopy) {
  ctx_.copy = 3;
  EXPECT_EQ(run("NumLit"), std::vector<std::string>{"assign NN P.NumLit@3 5"});
}

TEST_F(InterpreterTest, AFailureEndsOnlyThatScript) {
  // An exception that escaped the performed script would fail the test here, before the second
  // script is tried.
  run("Fails");
  // The next script runs normally.
  EXPECT_EQ(run("NumLit"), std::vector<std::string>{"assign NN P.NumLit@0 5"});
}

// Performs the operation directly because run() supplies a valid context. No argument and an
// argument of the wrong type must both end without a value.
TEST_F(InterpreterTest, MissingContextIsLoggedNotCrashed) {
  EXPECT_FALSE(cls_->perform("P_NumLit_Script:", {}).has_value());
  EXPECT_FALSE(cls_->perform("P_NumLit_Script:", {std::string("not a context")}).has_value());
}

}  // namespace
}  // namespace ld::testing
