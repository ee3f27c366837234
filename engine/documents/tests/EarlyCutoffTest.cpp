// Stale cells whose recorded reads did not change keep their value without running their
// script; anything read another way, and a cycle that did not settle, runs again.
#include <gtest/gtest.h>

#include <map>

#include "DocumentFixture.h"
#include "FakeLoader.h"
#include "ReturnTest.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/PageDocument.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RefMan.h"

namespace ld {
namespace {

using testing::ctxOf;
using testing::entry;
using testing::FakeLoader;

DocumentImpl& docOf(CurrentContext& ctx) { return *dynamic_cast<DocumentImpl*>(ctx.document()); }
void setNumber(CurrentContext& ctx, Decimal d) { ctx.currentDocElementWrap()->setDoubleResult(d); }
Decimal read(CurrentContext& ctx, const char* page, const char* cell) {
  return ctx.readCell(page, cell)->doubleValue();
}

void addPage(const std::string& pageName, std::vector<testing::ScriptedCell> cells) {
  testing::addScriptedPage(pageName, std::move(cells));
}

// Page A: In (typed), Cap = min(In, 100), R1 = Cap + 1, R2 = R1 * 2, Sys = R1 + the system
// value "Bonus", Raw = the stored value of In, Copies = R1 + the copies of form C.
// Page Y: X = Z + 1 and Z = min(X, 5) + In (a cycle); page W a cycle that never settles. Form
// C (copies): Amount typed,
// Cum = min(Amount, 10) + the previous copy's Cum.
void registerTaxYear() {
  addPage("A", {{"In", nullptr},
                {"Cap", [](CurrentContext& ctx) { setNumber(ctx, std::min(read(ctx, "A", "In"), Decimal(100))); }},
                {"R1", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "A", "Cap") + Decimal(1)); }},
                {"R2", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "A", "R1") * Decimal(2)); }},
                {"Sys", [](CurrentContext& ctx) {
                   setNumber(ctx, read(ctx, "A", "R1") + docOf(ctx).systemValue("Bonus"));
                 }},
                {"Raw", [](CurrentContext& ctx) {
                   TaxValuePtr v = docOf(ctx).storedCellValue("A", 0, "In");
                   setNumber(ctx, read(ctx, "A", "R1") + (v ? v->doubleValue() : Decimal()));
                 }},
                {"Copies", [](CurrentContext& ctx) {
                   setNumber(ctx, read(ctx, "A", "R1") + Decimal(docOf(ctx).formInstanceCount("C")));
                 }}});
  addPage("Y", {{"X", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "Y", "Z") + Decimal(1)); }},
                {"Z", [](CurrentContext& ctx) {
                   setNumber(ctx, std::min(read(ctx, "Y", "X"), Decimal(5)) + read(ctx, "A", "In"));
                 }}});
  // Page W: P = Q + 1 and Q = P + 1, a cycle that never settles.
  addPage("W", {{"P", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "W", "Q") + Decimal(1)); }},
                {"Q", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "W", "P") + Decimal(1)); }}});
  addPage("C", {{"Amount", nullptr}, {"Cum", [](CurrentContext& ctx) {
                  const int k = ctx.CurrentMultiple();
                  Decimal before = k > 0 ? ctx.readCellInCopy("C", k - 1, "Cum")->doubleValue() : Decimal();
                  setNumber(ctx, std::min(ctx.readCell("C", "Amount")->doubleValue(), Decimal(10)) + before);
                }}});
  // Page L reads form C: Last the last copy's Amount, Fourth the fourth copy's, Total the
  // amounts of every copy.
  addPage("L", {{"Last", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "C", "Amount")); }},
                {"Fourth", [](CurrentContext& ctx) { setNumber(ctx, ctx.readCellInCopy("C", 3, "Amount")->doubleValue()); }},
                {"Total", [](CurrentContext& ctx) {
                   Decimal sum;
                   for (int k = 0; k < docOf(ctx).formInstanceCount("C"); ++k)
                     sum = sum + ctx.readCellInCopy("C", k, "Amount")->doubleValue();
                   setNumber(ctx, sum);
                 }}});
}

// Page P: In and Other typed; page function Seen reads In, page function Stored reads the
// stored value of In as it stands. Each notes its runs.
std::map<std::string, int>& pageFunctionRuns() {
  static std::map<std::string, int> runs;
  return runs;
}

void addPageFunctionPage() {
  auto more = [](PageBuilder& b, const std::any& page, const std::any& owner) {
    for (const char* name : {"Seen", "Stored"}) {
      PageFunctionArgs pf;
      const std::string sel = std::string("P_") + name + "_Script:";
      pf.Name = name;
      pf.ScriptSel = sel;
      b.addPageFunction(page, owner, pf);
    }
  };
  testing::addScriptedPage("P", {{"In", nullptr}, {"Other", nullptr}}, more, [](TableClass& cls) {
    cls.addOp("P_Seen_Script:", [](const OpArgs& a) {
      auto& ctx = testing::ctxOf(a);
      ++pageFunctionRuns()["Seen"];
      setNumber(ctx, read(ctx, "P", "In"));
      return std::any();
    });
    cls.addOp("P_Stored_Script:", [](const OpArgs& a) {
      auto& ctx = testing::ctxOf(a);
      ++pageFunctionRuns()["Stored"];
      TaxValuePtr v = docOf(ctx).storedCellValue("P", 0, "In");
      setNumber(ctx, v ? v->doubleValue() : Decimal());
      return std::any();
    });
  });
}

// Page S: Total and Again both sum Amount over every copy of form C (the second finds the
// sum kept), Plus = Total + 1.
const ScriptFunctionInfo& sumOverCopies() {
  static ScriptFunctionTable table;
  if (!table.find("SumAllCondionallySS:SS1:SS2:SS3:NN4:")) registerStandardScriptFunctions(table);
  return *table.find("SumAllCondionallySS:SS1:SS2:SS3:NN4:");
}

void addSumPage() {
  auto sum = [](CurrentContext& ctx) {
    const auto& fn = sumOverCopies();
    setNumber(ctx, fn.fn(ctx, {TaxValue::initString("C"), TaxValue::initString("Amount"), TaxValue::initString(""),
                               TaxValue::initString("="), TaxValue::initDouble(Decimal(0))})
                       ->doubleValue());
  };
  addPage("S", {{"Total", sum}, {"Again", sum},
                {"Plus", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "S", "Total") + Decimal(1)); }}});
}

// Page U: In and Other typed; user function Twice = 2 * its argument + In; Caller = Twice
// called with Other, + 1. Each script notes its runs.
const ScriptFunctionInfo& standardFunction(const char* selector) {
  static ScriptFunctionTable table;
  if (!table.find(selector)) registerStandardScriptFunctions(table);
  return *table.find(selector);
}

// A builder step adding the page's user function of that name, computed by that script.
testing::MorePageElements userFunction(const char* name, const char* script) {
  return [name, script](PageBuilder& b, const std::any& page, const std::any& owner) {
    PageFunctionArgs pf;
    pf.Name = name;
    pf.ScriptSel = script;
    pf.Register = false;
    b.addPageFunction(page, owner, pf);
  };
}

// The value of a page's user function called with one argument.
Decimal callFunction(CurrentContext& ctx, const char* page, const char* function, Decimal argument) {
  const auto& call = standardFunction("GetFunctionValueDoubleSS:");
  return call.fn(ctx, {TaxValue::initString(page), TaxValue::initString(function), TaxValue::initDouble(argument), nullptr})
      ->doubleValue();
}

// The argument a user function's script was called with.
Decimal functionArgument(CurrentContext& ctx) {
  return standardFunction("ArgumentNN:").fn(ctx, {TaxValue::initDouble(Decimal(0))})->doubleValue();
}

void addUserFunctionPage() {
  auto more = userFunction("Twice", "U_Twice_Script:");
  testing::addScriptedPage(
      "U",
      {{"In", nullptr}, {"Other", nullptr}, {"Caller", [](CurrentContext& ctx) {
         setNumber(ctx, callFunction(ctx, "U", "Twice", read(ctx, "U", "Other")) + Decimal(1));
       }}},
      more, [](TableClass& cls) {
        cls.addOp("U_Twice_Script:", [](const OpArgs& a) {
          auto& ctx = testing::ctxOf(a);
          ++pageFunctionRuns()["Twice"];
          const Decimal given = functionArgument(ctx);
          setNumber(ctx, given * Decimal(2) + read(ctx, "U", "In"));
          return std::any();
        });
      });
}

// Page V: In, A1 and A2 typed; user function Share = 10 * its argument + In; First = Share(A1)
// + 1, Second = Share(A1) + 2, Third = Share(A2) + 3.
void addSharedFunctionPage() {
  auto more = userFunction("Share", "V_Share_Script:");
  auto caller = [](const char* argument, int plus) {
    return [argument, plus](CurrentContext& ctx) {
      setNumber(ctx, callFunction(ctx, "V", "Share", read(ctx, "V", argument)) + Decimal(plus));
    };
  };
  testing::addScriptedPage(
      "V",
      {{"In", nullptr}, {"A1", nullptr}, {"A2", nullptr}, {"First", caller("A1", 1)}, {"Second", caller("A1", 2)},
       {"Third", caller("A2", 3)}},
      more, [](TableClass& cls) {
        cls.addOp("V_Share_Script:", [](const OpArgs& a) {
          auto& ctx = testing::ctxOf(a);
          const Decimal given = functionArgument(ctx);
          setNumber(ctx, given * Decimal(10) + read(ctx, "V", "In"));
          return std::any();
        });
      });
}

// Page R: In typed; user function Loop = In for the argument 1, else min(D, 50) + the argument;
// D = Loop(1), K1 = Loop(1) + 1000, K2 = Loop(2) + 2000. Loop(2) reads D, whose call of Loop
// re-enters Loop: the two iterate until D reaches 52.
void addReenteredFunctionPage() {
  auto more = userFunction("Loop", "R_Loop_Script:");
  auto caller = [](int argument, int plus) {
    return [argument, plus](CurrentContext& ctx) {
      setNumber(ctx, callFunction(ctx, "R", "Loop", Decimal(argument)) + Decimal(plus));
    };
  };
  testing::addScriptedPage(
      "R", {{"In", nullptr}, {"D", caller(1, 0)}, {"K1", caller(1, 1000)}, {"K2", caller(2, 2000)}}, more,
      [](TableClass& cls) {
        cls.addOp("R_Loop_Script:", [](const OpArgs& a) {
          auto& ctx = testing::ctxOf(a);
          const Decimal given = functionArgument(ctx);
          setNumber(ctx, given == Decimal(1) ? read(ctx, "R", "In")
                                             : std::min(read(ctx, "R", "D"), Decimal(50)) + given);
          return std::any();
        });
      });
}

// Form H (copies): Amount typed; hidden cell Cum = min(Amount, 10) + the previous copy's Cum.
// Its script notes the deepest evaluation stack it ran on.
size_t& deepestHiddenChainRun() {
  static size_t deepest = 0;
  return deepest;
}

void addHiddenChainPage() {
  auto more = [](PageBuilder& b, const std::any& page, const std::any& owner) {
    NullDocumentArgs cum;
    cum.Name = "Cum";
    cum.ScriptSel = "H_Cum_Script:";
    b.addHiddenCell(page, owner, cum);
  };
  testing::addScriptedPage("H", {{"Amount", nullptr}}, more, [](TableClass& cls) {
    cls.addOp("H_Cum_Script:", [](const OpArgs& a) {
      auto& ctx = testing::ctxOf(a);
      deepestHiddenChainRun() = std::max(deepestHiddenChainRun(), ctx.frames().size());
      const int k = ctx.CurrentMultiple();
      Decimal before = k > 0 ? ctx.readCellInCopy("H", k - 1, "Cum")->doubleValue() : Decimal();
      setNumber(ctx, std::min(ctx.readCell("H", "Amount")->doubleValue(), Decimal(10)) + before);
      return std::any();
    });
  });
}

// Page E: In typed; Suggest, an entry field its script fills with min(In, 100) until the user
// types over it; Reader = Suggest + 1.
void addSuggestingPage() {
  auto more = [](PageBuilder& b, const std::any& page, const std::any& owner) {
    UserEntryFieldArgs f;
    f.Name = "Suggest";
    f.ScriptSel = "E_Suggest_Script:";
    f.HasScript = true;
    f.DataEntry = true;
    b.addUserEntryField(page, owner, f);
  };
  testing::addScriptedPage(
      "E", {{"In", nullptr}, {"Reader", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "E", "Suggest") + Decimal(1)); }}},
      more, [](TableClass& cls) {
        cls.addOp("E_Suggest_Script:", [](const OpArgs& a) {
          auto& ctx = testing::ctxOf(a);
          setNumber(ctx, std::min(read(ctx, "E", "In"), Decimal(100)));
          return std::any();
        });
      });
}

// Sets a page's table: each cell with the references it marks.
void setPageRefs(const std::string& page, std::vector<std::pair<std::string, ReferenceList>> cells) {
  auto table = std::make_shared<ReferenceTable>();
  for (auto& [cell, refs] : cells) table->set(cell, std::move(refs));
  ServiceContainer::container().referenceManager()->setPageRefs(page, table);
}

// Page G: First and Second typed, Twice = min(Second, 10) * 2, Sum = First + Twice (First read
// before Twice).
void addTwoReadPage() {
  addPage("G", {{"First", nullptr},
                {"Second", nullptr},
                {"Twice", [](CurrentContext& ctx) { setNumber(ctx, std::min(read(ctx, "G", "Second"), Decimal(10)) * Decimal(2)); }},
                {"Sum", [](CurrentContext& ctx) { setNumber(ctx, read(ctx, "G", "First") + read(ctx, "G", "Twice")); }}});
  setPageRefs("G", {{"First", {Reference{"G", "Sum"}}},
                    {"Second", {Reference{"G", "Twice"}}},
                    {"Twice", {Reference{"G", "Sum"}}}});
}

// Page N: Pick reads Flag, then B while Flag is above 0 and C otherwise; each is a listed input.
void addSwitchPage() {
  addPage("N", {{"Flag", nullptr},
                {"B", nullptr},
                {"C", nullptr},
                {"Pick", [](CurrentContext& ctx) {
                   setNumber(ctx, read(ctx, "N", "Flag") > Decimal(0) ? read(ctx, "N", "B") : read(ctx, "N", "C"));
                 }}});
  setPageRefs("N", {{"Flag", {Reference{"N", "Pick"}}}, {"B", {Reference{"N", "Pick"}}}, {"C", {Reference{"N", "Pick"}}}});
}

// Page M: Head reads Count, then the first Count of I1 to I5 and answers their sum; each is a
// listed input.
void addCountedReadsPage() {
  addPage("M", {{"Count", nullptr},
                {"I1", nullptr},
                {"I2", nullptr},
                {"I3", nullptr},
                {"I4", nullptr},
                {"I5", nullptr},
                {"Head", [](CurrentContext& ctx) {
                   const Decimal count = read(ctx, "M", "Count");
                   Decimal sum;
                   for (int k = 1; k <= 5 && Decimal(k) <= count; ++k)
                     sum = sum + read(ctx, "M", ("I" + std::to_string(k)).c_str());
                   setNumber(ctx, sum);
                 }}});
  std::vector<std::pair<std::string, ReferenceList>> refs{{"Count", {Reference{"M", "Head"}}}};
  for (int k = 1; k <= 5; ++k) refs.push_back({"I" + std::to_string(k), {Reference{"M", "Head"}}});
  setPageRefs("M", std::move(refs));
}

void registerReferences() {
  setPageRefs("A", {{"In", {Reference{"A", "Cap"}, Reference{"A", "Raw"}, Reference{"Y", "Z"}}},
                    {"Cap", {Reference{"A", "R1"}}},
                    {"R1", {Reference{"A", "R2"}, Reference{"A", "Sys"}, Reference{"A", "Raw"}, Reference{"A", "Copies"}}}});
  setPageRefs("Y", {{"X", {Reference{"Y", "Z"}}},
                    {"Z", {Reference{"Y", "X"}}}});
  setPageRefs("W", {{"P", {Reference{"W", "Q"}}},
                    {"Q", {Reference{"W", "P"}}}});
  setPageRefs("C", {{"Amount", {Reference{"C", "Cum", true}, Reference{"L", "Last"}, Reference{"L", "Fourth"}, Reference{"L", "Total"},
                                Reference{"S", "Total"}, Reference{"S", "Again"}}},
                    {"Cum", {Reference{"C", "Cum"}}}});
  setPageRefs("H", {{"Amount", {Reference{"H", "Cum", true}}},
                    {"Cum", {Reference{"H", "Cum"}}}});
  setPageRefs("S", {{"Total", {Reference{"S", "Plus"}}}});
  setPageRefs("U", {{"In", {Reference{"U", "Caller"}}},
                    {"Other", {Reference{"U", "Caller"}}}});
  setPageRefs("V", {{"In", {Reference{"V", "First"}, Reference{"V", "Second"}, Reference{"V", "Third"}}},
                    {"A1", {Reference{"V", "First"}, Reference{"V", "Second"}}},
                    {"A2", {Reference{"V", "Third"}}}});
  setPageRefs("E", {{"In", {Reference{"E", "Suggest"}}},
                    {"Suggest", {Reference{"E", "Reader"}}}});
}

class EarlyCutoffTest : public testing::ReturnTest {
protected:
  void SetUp() override {
    startServices([](FakeLoader& l) {
      l.add("Ontario", entry("A", {"A"}, "Ontario", true));
      l.add("Ontario", entry("Y", {"Y"}, "Ontario", true));
      l.add("Ontario", entry("W", {"W"}, "Ontario", true));
      l.add("Ontario", entry("C", {"C"}, "Ontario", false, true));
      l.add("Ontario", entry("P", {"P"}, "Ontario", true));
      l.add("Ontario", entry("L", {"L"}, "Ontario", true));
      l.add("Ontario", entry("S", {"S"}, "Ontario", true));
      l.add("Ontario", entry("U", {"U"}, "Ontario", true));
      l.add("Ontario", entry("H", {"H"}, "Ontario", false, true));
      l.add("Ontario", entry("E", {"E"}, "Ontario", true));
      l.add("Ontario", entry("V", {"V"}, "Ontario", true));
      l.add("Ontario", entry("R", {"R"}, "Ontario", true));
      l.add("Ontario", entry("G", {"G"}, "Ontario", true));
      l.add("Ontario", entry("N", {"N"}, "Ontario", true));
      l.add("Ontario", entry("M", {"M"}, "Ontario", true));
    });
    registerTaxYear();
    addPageFunctionPage();
    addSumPage();
    addUserFunctionPage();
    addHiddenChainPage();
    addSuggestingPage();
    addSharedFunctionPage();
    addReenteredFunctionPage();
    addTwoReadPage();
    addSwitchPage();
    addCountedReadsPage();
    registerReferences();
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
    doc->setSystemValue("Bonus", "1000");
    doc->includeForm("A");
    doc->includeForm("Y");
    doc->includeForm("W");
    doc->includeForm("C");
    doc->includeForm("P");
    doc->includeForm("L");
    doc->includeForm("S");
    doc->includeForm("U");
    doc->includeForm("H");
    doc->includeForm("E");
    doc->includeForm("V");
    doc->includeForm("R");
    doc->includeForm("G");
    doc->includeForm("N");
    doc->includeForm("M");
    doc->engine().setPassObserver([this](const std::string& page, const std::string& cell, int) {
      ++runs[page + "." + cell];
    });
  }
  // The A cells read last to first, so that each is reached through its readers.
  std::map<std::string, Decimal> readA() {
    std::map<std::string, Decimal> out;
    for (const char* c : {"Copies", "Raw", "Sys", "R2", "R1", "Cap"}) out[c] = number("A", 0, c);
    return out;
  }
  // Over a chain of copies of the page whose first Amount is 20 (Cum 10 in the last copy): a
  // change that stops in the first copy runs one script, one that goes through runs every copy's.
  void expectChangeStopsOrReachesTheLastCopy(const char* page, int copies) {
    const std::string cum = std::string(page) + ".Cum";
    runs.clear();
    type(page, 0, "Amount", 30);
    EXPECT_EQ(number(page, copies - 1, "Cum"), Decimal(10));
    EXPECT_EQ(runs[cum], 1);
    runs.clear();
    type(page, 0, "Amount", 4);
    EXPECT_EQ(number(page, copies - 1, "Cum"), Decimal(4));
    EXPECT_EQ(runs[cum], copies);
  }
  // Steps that each type one amount on the page, then read the reader: its answer, and how
  // often its script ran for the step.
  struct TypedStep {
    const char* what;
    const char* cell;
    int amount;
    int answer, runs;
  };
  void expectTypedSteps(const char* page, const char* reader, std::initializer_list<TypedStep> steps) {
    const std::string ran = std::string(page) + "." + reader;
    for (const TypedStep& s : steps) {
      SCOPED_TRACE(s.what);
      runs.clear();
      type(page, 0, s.cell, s.amount);
      EXPECT_EQ(number(page, 0, reader), Decimal(s.answer));
      EXPECT_EQ(runs[ran], s.runs);
    }
  }

  std::map<std::string, int> runs;
};

// A change that stops at the cap reruns no reader past it; one that goes through reaches
// every reader; a stored value read as it stands reruns whenever its cell turns stale, a
// change of a system value reruns every stale cell, and an added copy only what counts copies.
TEST_F(EarlyCutoffTest, ChangeStoppedAtCapRerunsNoReaderBeyondIt) {
  type("A", 0, "In", 150);
  readA();
  struct Step {
    const char* what;
    std::function<void()> change;
    std::map<std::string, int> expectedRuns;
    std::map<std::string, Decimal> expected;
  };
  const std::vector<Step> steps = {
      {"above the cap again", [&] { type("A", 0, "In", 200); },
       {{"A.Cap", 1}, {"A.Raw", 1}},
       {{"Cap", Decimal(100)}, {"R1", Decimal(101)}, {"R2", Decimal(202)}, {"Sys", Decimal(1101)},
        {"Raw", Decimal(301)}, {"Copies", Decimal(102)}}},
      {"below the cap", [&] { type("A", 0, "In", 40); },
       {{"A.Cap", 1}, {"A.R1", 1}, {"A.R2", 1}, {"A.Raw", 1}, {"A.Sys", 1}, {"A.Copies", 1}},
       {{"Cap", Decimal(40)}, {"R1", Decimal(41)}, {"R2", Decimal(82)}, {"Sys", Decimal(1041)},
        {"Raw", Decimal(81)}, {"Copies", Decimal(42)}}},
      {"a system value, its reader stale", [&] {
         doc->setSystemValue("Bonus", "2000");
         doc->setReferencesDirty("A", std::string("R1"), nullptr);
       },
       {{"A.R2", 1}, {"A.Raw", 1}, {"A.Sys", 1}, {"A.Copies", 1}},
       {{"Cap", Decimal(40)}, {"R1", Decimal(41)}, {"R2", Decimal(82)}, {"Sys", Decimal(2041)},
        {"Raw", Decimal(81)}, {"Copies", Decimal(42)}}},
      {"a copy added", [&] { doc->includeFormCopy("C", 1); doc->setReferencesDirty("A", std::string("R1"), nullptr); },
       {{"A.Raw", 1}, {"A.Copies", 1}},
       {{"Cap", Decimal(40)}, {"R1", Decimal(41)}, {"R2", Decimal(82)}, {"Sys", Decimal(2041)},
        {"Raw", Decimal(81)}, {"Copies", Decimal(43)}}},
  };
  for (const auto& s : steps) {
    runs.clear();
    s.change();
    EXPECT_EQ(readA(), s.expected) << s.what;
    std::map<std::string, int> ranOnA;
    for (const auto& [cell, n] : runs)
      if (cell.rfind("A.", 0) == 0) ranOnA[cell] = n;
    EXPECT_EQ(ranOnA, s.expectedRuns) << s.what;
  }
}

// The page functions of an edited page run after every edit in their order, but a script
// runs only when what it read changed, after a full recalculation, or when it read a
// value as it stands.
TEST_F(EarlyCutoffTest, PageFunctionRunsItsScriptWhenItsReadsChanged) {
  struct Step {
    const char* what;
    std::function<void()> change;
    int seenRuns, storedRuns;
    int seen;
  };
  const std::vector<Step> steps = {
      {"its input typed", [&] { type("P", 0, "In", 5); }, 1, 1, 5},
      {"another cell typed", [&] { type("P", 0, "Other", 1); }, 0, 1, 5},
      {"its input typed again", [&] { type("P", 0, "In", 6); }, 1, 1, 6},
      {"after a full recalculation", [&] { doc->forceExecution(); type("P", 0, "Other", 2); }, 1, 1, 6},
  };
  for (const auto& s : steps) {
    pageFunctionRuns().clear();
    s.change();
    EXPECT_EQ(pageFunctionRuns()["Seen"], s.seenRuns) << s.what;
    EXPECT_EQ(pageFunctionRuns()["Stored"], s.storedRuns) << s.what;
    EXPECT_EQ(doc->cellValueInCopy("P", 0, "Seen")->doubleValue(), Decimal(s.seen)) << s.what;
  }
}

// A sum over copies records each copy's cell it read, also for a cell the kept sum serves:
// a changed copy reruns both sums, a marking that changed nothing reruns neither, an added
// copy is summed.
TEST_F(EarlyCutoffTest, SumOverCopiesRerunsWhenACopyItReadChanged) {
  doc->includeFormCopy("C", 2);
  for (int k = 0; k < 3; ++k) type("C", k, "Amount", k + 1);
  auto sums = [&] {
    return std::vector<Decimal>{number("S", 0, "Plus"), number("S", 0, "Total"), number("S", 0, "Again")};
  };
  EXPECT_EQ(sums(), (std::vector<Decimal>{Decimal(7), Decimal(6), Decimal(6)}));
  struct Step {
    const char* what;
    std::function<void()> change;
    int sumRuns;
    int total;
  };
  const std::vector<Step> steps = {
      {"a copy's amount", [&] { type("C", 1, "Amount", 10); }, 2, 14},
      {"marked, nothing changed", [&] { doc->setReferencesDirty("C", std::string("Amount"), nullptr); }, 0, 14},
      {"another copy's amount", [&] { type("C", 2, "Amount", 4); }, 2, 15},
      {"a copy added and typed", [&] { doc->includeFormCopy("C", 3); type("C", 3, "Amount", 5); }, 2, 20},
  };
  for (const auto& s : steps) {
    runs.clear();
    s.change();
    EXPECT_EQ(sums(), (std::vector<Decimal>{Decimal(s.total + 1), Decimal(s.total), Decimal(s.total)})) << s.what;
    EXPECT_EQ(runs["S.Total"] + runs["S.Again"], s.sumRuns) << s.what;
  }
}

// A cell reading through a user function records what the function read: it stands when
// that did not change, and reruns (running the function with the new argument) when what
// the function read or the argument changed.
TEST_F(EarlyCutoffTest, CellReadingThroughAUserFunctionRerunsWhenWhatItReadChanged) {
  type("U", 0, "In", 1);
  type("U", 0, "Other", 2);
  EXPECT_EQ(number("U", 0, "Caller"), Decimal(6));
  struct Step {
    const char* what;
    std::function<void()> change;
    int callerRuns, functionRuns;
    int caller;
  };
  const std::vector<Step> steps = {
      {"marked, nothing changed", [&] { doc->setReferencesDirty("U", std::string("In"), nullptr); }, 0, 0, 6},
      {"what the function read", [&] { type("U", 0, "In", 3); }, 1, 1, 8},
      {"the argument", [&] { type("U", 0, "Other", 5); }, 1, 1, 14},
      {"a full recalculation", [&] { doc->forceExecution(); }, 1, 1, 14},
  };
  for (const auto& s : steps) {
    runs.clear();
    pageFunctionRuns().clear();
    s.change();
    EXPECT_EQ(number("U", 0, "Caller"), Decimal(s.caller)) << s.what;
    EXPECT_EQ(runs["U.Caller"], s.callerRuns) << s.what;
    EXPECT_EQ(pageFunctionRuns()["Twice"], s.functionRuns) << s.what;
  }
}

// A user function called again with the same arguments while what it read stands gives the
// result of the earlier call without running; another argument, a change of what it read or
// a full recalculation runs it. Its callers record what it read either way.
TEST_F(EarlyCutoffTest, UserFunctionCalledAgainWithTheSameArgumentsRunsOnce) {
  type("V", 0, "In", 1);
  type("V", 0, "A1", 2);
  type("V", 0, "A2", 2);
  struct Step {
    const char* what;
    std::function<void()> change;
    int first, second, third;
    int callerRuns, functionRuns;
  };
  const Step steps[] = {
      {"what it read changed", [&] { type("V", 0, "In", 3); }, 24, 25, 26, 3, 1},
      {"another argument", [&] { type("V", 0, "A2", 4); }, 24, 25, 46, 1, 1},
      {"the argument it had before", [&] { type("V", 0, "A2", 2); }, 24, 25, 26, 1, 0},
      {"what it read changed again", [&] { type("V", 0, "In", 5); }, 26, 27, 28, 3, 1},
      {"marked, nothing changed", [&] { doc->setReferencesDirty("V", std::string("In"), nullptr); }, 26, 27, 28, 0, 0},
      {"a full recalculation", [&] { doc->forceExecution(); }, 26, 27, 28, 3, 1},
  };
  EXPECT_EQ(number("V", 0, "Third"), Decimal(24));
  for (const auto& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    runs.clear();
    EXPECT_EQ(number("V", 0, "First"), Decimal(s.first));
    EXPECT_EQ(number("V", 0, "Second"), Decimal(s.second));
    EXPECT_EQ(number("V", 0, "Third"), Decimal(s.third));
    EXPECT_EQ(runs["V.First"] + runs["V.Second"] + runs["V.Third"], s.callerRuns);
    EXPECT_EQ(runs["V.Share"], s.functionRuns);
  }
}

// A call of a user function while it is being computed re-enters it, even with arguments
// whose result was kept: the cycle iterates as it would without the kept call.
TEST_F(EarlyCutoffTest, UserFunctionCalledWhileItIsComputedIsReentered) {
  type("R", 0, "In", 7);
  EXPECT_EQ(number("R", 0, "K1"), Decimal(1007));
  EXPECT_EQ(number("R", 0, "K2"), Decimal(2052));
  EXPECT_EQ(number("R", 0, "D"), Decimal(52));
}

// Computing every cell of a form computes what turned stale, however often it is asked, and
// nothing when nothing did: the stored values follow each change.
TEST_F(EarlyCutoffTest, ComputingAFormComputesWhatTurnedStale) {
  FormDocElement* form = doc->findForm("A");
  ASSERT_NE(form, nullptr);
  auto stored = [&](const char* cell) { return doc->storedCellValue("A", 0, cell)->doubleValue(); };
  struct Step {
    const char* what;
    std::function<void()> change;
    int runs;
    int r2;
  };
  const std::vector<Step> steps = {
      {"typed", [&] { type("A", 0, "In", 40); }, 6, 82},
      {"nothing changed", [] {}, 0, 82},
      {"typed again", [&] { type("A", 0, "In", 50); }, 6, 102},
      // Raw reads a stored value as it stands: the one that runs.
      {"readers marked stale, nothing changed", [&] { doc->setReferencesDirty("A", std::string("R1"), nullptr); }, 1, 102},
      {"a full recalculation", [&] { doc->forceExecution(); }, 6, 102},
  };
  for (const auto& s : steps) {
    s.change();
    runs.clear();
    form->calculateAll();
    form->calculateAll();
    int ran = 0;
    for (const auto& [cell, n] : runs)
      if (cell.rfind("A.", 0) == 0) ran += n;
    EXPECT_EQ(ran, s.runs) << s.what;
    EXPECT_EQ(stored("R2"), Decimal(s.r2)) << s.what;
  }
}

// A cell overridden while it turned stale is read as it stands; given back to its script
// without a clear (as a radio button when another of its group is clicked), it is computed
// the next time the form is, though nothing else on its page turned stale.
TEST_F(EarlyCutoffTest, CellGivenBackToItsScriptIsComputedWithItsForm) {
  FormDocElement* form = doc->findForm("A");
  ASSERT_NE(form, nullptr);
  auto stored = [&](const char* c) { return doc->storedCellValue("A", 0, c)->doubleValue(); };
  type("A", 0, "In", 40);
  form->calculateAll();
  EXPECT_EQ(stored("R2"), Decimal(82));  // (40 + 1) * 2
  BaseDocElement* r2 = cell("A", 0, "R2");
  r2->setValue(TaxValue::initDouble(Decimal(500)));
  ASSERT_TRUE(r2->overRidden());
  type("A", 0, "In", 50);
  form->calculateAll();
  EXPECT_EQ(stored("R2"), Decimal(500));
  EXPECT_EQ(stored("R1"), Decimal(51));
  r2->setOverRidden(false);
  runs.clear();
  form->calculateAll();
  EXPECT_EQ(stored("R2"), Decimal(102));  // (50 + 1) * 2
  EXPECT_EQ(runs["A.R2"], 1);
}

// A full recalculation reruns every cell, whatever was recorded.
TEST_F(EarlyCutoffTest, FullRecalculationRerunsEverything) {
  type("A", 0, "In", 150);
  readA();
  runs.clear();
  doc->forceExecution();
  readA();
  for (const char* c : {"A.Cap", "A.R1", "A.R2", "A.Sys", "A.Raw", "A.Copies"}) EXPECT_EQ(runs[c], 1) << c;
}

// The cells of a cycle iterate as before and run again after each change; the same amount
// typed again reruns the cell that reads it, whose value stays, and not the one reading that.
TEST_F(EarlyCutoffTest, CycleStillIterates) {
  type("A", 0, "In", 1);
  EXPECT_EQ(number("Y", 0, "X"), Decimal(7));  // settles at Z = 5 + 1
  for (bool again : {false, true}) {
    runs.clear();
    type("A", 0, "In", 2);
    EXPECT_EQ(number("Y", 0, "X"), Decimal(5 + 2 + 1));
    EXPECT_EQ(number("Y", 0, "Z"), Decimal(5 + 2));
    EXPECT_GE(runs["Y.Z"], 1);
    if (again)
      EXPECT_EQ(runs["Y.X"], 0);
    else
      EXPECT_GE(runs["Y.X"], 1);
  }
}

// A settled cycle marked stale while nothing it read changed keeps its values without running;
// a change of what it reads from outside iterates it again as before. A cycle stopped at the
// limit goes on iterating from where it stopped whenever it is read stale.
TEST_F(EarlyCutoffTest, CycleRunsAgainOnlyWhenWhatItReadChanged) {
  type("A", 0, "In", 1);
  EXPECT_EQ(number("Y", 0, "X"), Decimal(7));
  struct Step {
    const char* what;
    std::function<void()> change;
    const char* page;
    const char* first;  // read first, then the other cell of the cycle
    const char* second;
    int firstValue, secondValue, runs;  // runs of each cell
  };
  const std::vector<Step> steps = {
      {"marked stale, nothing read changed", [&] { doc->setReferencesDirty("A", std::string("In"), nullptr); }, "Y",
       "X", "Z", 7, 6, 0},
      // Z = min(7, 5) + 3, X = 9; again: Z = min(9, 5) + 3 = 8 as before, X = 9: settled.
      {"what it reads from outside changed", [&] { type("A", 0, "In", 3); }, "Y", "X", "Z", 9, 8, 2},
      {"marked stale again", [&] { doc->setReferencesDirty("A", std::string("In"), nullptr); }, "Y", "X", "Z", 9, 8,
       0},
      // Each pass adds 2 to P; the 51st re-entry ends the iteration at P = 2 * 51.
      {"a cycle that never settles, first read", [] {}, "W", "P", "Q", 102, 101, 51},
      {"read stale again", [&] { doc->setReferencesDirty("W", std::string("P"), nullptr); }, "W", "P", "Q", 204, 203,
       51},
  };
  for (const auto& s : steps) {
    s.change();
    runs.clear();
    EXPECT_EQ(number(s.page, 0, s.first), Decimal(s.firstValue)) << s.what;
    EXPECT_EQ(number(s.page, 0, s.second), Decimal(s.secondValue)) << s.what;
    EXPECT_EQ(runs[std::string(s.page) + "." + s.first], s.runs) << s.what;
    EXPECT_EQ(runs[std::string(s.page) + "." + s.second], s.runs) << s.what;
  }
}

// An added copy leaves the records of the earlier copies standing (their chain does not run
// again), while whatever reads the last copy, a copy that did not exist or every copy follows;
// a copy removed in the middle renumbers the later ones and their readers follow them, while
// the copies before it keep their records; a removed copy named by a reader's record (the
// fourth copy's amount) makes that reader run again.
TEST_F(EarlyCutoffTest, CopiesComingAndGoingKeepWhatTheyMust) {
  // Published already, as once a return counted an override: the first removal does not
  // change what scripts see through it.
  doc->setSystemValue("IllegtimateOverridenCellsCount", "0");
  doc->includeFormCopy("C", 2);
  for (int k = 0; k < 3; ++k) type("C", k, "Amount", k + 1);
  auto readAll = [&] {
    std::vector<int> out;
    for (int k = 0; k < doc->formInstanceCount("C"); ++k) out.push_back(static_cast<int>(number("C", k, "Cum").toDouble()));
    for (const char* c : {"Last", "Fourth", "Total"}) out.push_back(static_cast<int>(number("L", 0, c).toDouble()));
    return out;
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> values;  // Cum of each copy, then Last, Fourth, Total
    int cumRuns;              // -1: not counted
  };
  const Step steps[] = {
      {"as typed", [] {}, {1, 3, 6, 3, 0, 6}, -1},
      {"a copy added", [&] { doc->includeCopy("C", 3); }, {1, 3, 6, 6, 0, 0, 6}, 1},
      {"the added copy typed", [&] { type("C", 3, "Amount", 4); }, {1, 3, 6, 10, 4, 4, 10}, 1},
      {"a middle copy removed", [&] { doc->removeFormCopy("C", 1); }, {1, 4, 8, 4, 0, 8}, 2},
      {"a copy added after it", [&] {
         doc->includeCopy("C", 3);
         type("C", 3, "Amount", 20);
       }, {1, 4, 8, 18, 20, 20, 28}, 1},
      {"the last copy removed", [&] { doc->removeFormCopy("C", 3); }, {1, 4, 8, 4, 0, 8}, 0},
      {"the first copy removed", [&] { doc->removeFormCopy("C", 0); }, {3, 7, 4, 0, 7}, 2},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    runs.clear();
    EXPECT_EQ(readAll(), step.values);
    if (step.cumRuns >= 0) {
      EXPECT_EQ(runs["C.Cum"], step.cumRuns);
    }
  }
}

// A walk marks the cells of the return it walks, also right after a walk of another return
// with the same tables, and the cells of copies added since the last walk.
TEST_F(EarlyCutoffTest, WalkMarksItsOwnReturnAndCopiesAddedSince) {
  auto other = std::make_shared<DocumentImpl>();
  other->setSystemValue("ProvinceText", "Ontario");
  other->setSystemValue("Bonus", "1000");
  for (const char* f : {"A", "C", "L"}) other->includeForm(f);
  doc->includeFormCopy("C", 1);
  type("C", 0, "Amount", 1);
  type("C", 1, "Amount", 2);
  type("A", 0, "In", 150);
  type(*other, "A", 0, "In", 150);
  auto readAll = [&] {
    const int last = doc->formInstanceCount("C") - 1;
    return std::vector<int>{static_cast<int>(number("A", 0, "R2").toDouble()),
                            static_cast<int>(number(*other, "A", 0, "R2").toDouble()),
                            static_cast<int>(number("C", last, "Cum").toDouble()),
                            static_cast<int>(number("L", 0, "Total").toDouble())};
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> values;  // R2 here, R2 in the other return, Cum of the last copy, Total
  };
  const Step steps[] = {
      {"as typed", [] {}, {202, 202, 3, 3}},
      {"typed here", [&] { type("A", 0, "In", 40); }, {82, 202, 3, 3}},
      {"typed in the other return", [&] { type(*other, "A", 0, "In", 20); }, {82, 42, 3, 3}},
      {"typed here again", [&] { type("A", 0, "In", 60); }, {122, 42, 3, 3}},
      {"a copy added", [&] { doc->includeCopy("C", 2); }, {122, 42, 3, 3}},
      {"the added copy typed", [&] { type("C", 2, "Amount", 4); }, {122, 42, 7, 7}},
      {"the first copy typed", [&] { type("C", 0, "Amount", 5); }, {122, 42, 11, 11}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    EXPECT_EQ(readAll(), step.values);
  }
}

// An entry field its script fills is emptied when it turns stale; computed again to what it
// held, its reader finds it unchanged and keeps its value; computed to another amount, or
// typed over, it changes its reader.
TEST_F(EarlyCutoffTest, EntryFieldComputedAgainToItsValueLeavesItsReaderStanding) {
  type("E", 0, "In", 150);
  EXPECT_EQ(number("E", 0, "Reader"), Decimal(101));
  struct Step {
    const char* what;
    std::function<void()> change;
    bool emptied;  // the field holds nothing until it is read
    int suggest, reader, readerRuns;
  };
  const Step steps[] = {
      {"above the cap again", [&] { type("E", 0, "In", 200); }, true, 100, 101, 0},
      {"below the cap", [&] { type("E", 0, "In", 40); }, true, 40, 41, 1},
      {"typed over", [&] { type("E", 0, "Suggest", 7); }, false, 7, 8, 1},
      {"its input typed while typed over", [&] { type("E", 0, "In", 60); }, false, 7, 8, 0},
      {"given back to its script", [&] { doc->setElementValue("E", 0, "Suggest", TaxValue::initNil(), false); },
       false, 60, 61, 1},
      {"its input typed again", [&] { type("E", 0, "In", 300); }, true, 100, 101, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    TaxValuePtr held = doc->storedCellValue("E", 0, "Suggest");
    EXPECT_EQ(!held || held->isNil(), step.emptied);
    runs.clear();
    EXPECT_EQ(number("E", 0, "Reader"), Decimal(step.reader));
    EXPECT_EQ(number("E", 0, "Suggest"), Decimal(step.suggest));
    EXPECT_EQ(runs["E.Reader"], step.readerRuns);
  }
}

// The thousandth copy of a chained form counts in the totals at once.
TEST_F(EarlyCutoffTest, ThousandthCopyCountsInTotals) {
  doc->includeFormCopy("C", 998);
  for (int k = 0; k < 999; ++k) type("C", k, "Amount", 1);
  EXPECT_EQ(number("C", 998, "Cum"), Decimal(999));
  EXPECT_EQ(number("L", 0, "Total"), Decimal(999));
  doc->includeCopy("C", 999);
  type("C", 999, "Amount", 7);
  runs.clear();
  EXPECT_EQ(number("C", 999, "Cum"), Decimal(1006));
  EXPECT_EQ(number("L", 0, "Total"), Decimal(1006));
  EXPECT_EQ(number("L", 0, "Last"), Decimal(7));
  EXPECT_EQ(runs["C.Cum"], 1);
}

// Reading the last of 5,000 chained copies after a change that stops in the first copy
// brings the chain current within the stack and runs no later copy's script; a change that
// goes through reaches the last copy.
TEST_F(EarlyCutoffTest, LongCopyChainStaysWithinTheStack) {
  constexpr int kCopies = 5000;
  doc->includeFormCopy("C", kCopies - 1);
  type("C", 0, "Amount", 20);
  for (int k = 0; k < kCopies; ++k) number("C", k, "Cum");
  EXPECT_EQ(number("C", kCopies - 1, "Cum"), Decimal(10));
  expectChangeStopsOrReachesTheLastCopy("C", kCopies);
}

// A chain of hidden cells over 5,000 copies is brought current on an evaluation stack of
// bounded depth too, and a change that stops in the first copy runs no later copy's script.
TEST_F(EarlyCutoffTest, LongChainOfHiddenCellsStaysWithinTheStack) {
  constexpr int kCopies = 5000;
  doc->includeFormCopy("H", kCopies - 1);
  type("H", 0, "Amount", 20);
  deepestHiddenChainRun() = 0;
  EXPECT_EQ(number("H", kCopies - 1, "Cum"), Decimal(10));
  EXPECT_LE(deepestHiddenChainRun(), ScriptHostImpl::kCopyChainDepth + 1);
  expectChangeStopsOrReachesTheLastCopy("H", kCopies);
}

// A stale cell keeps its value without its script only while every cell it read stands as it
// read it: a read cell that changed, a read cell stale itself whose new value differs, or a
// removed copy renumbering the cells it read makes it run again. Amounts 5, 1, 20, 2: each
// copy's Cum is min(Amount, 10) plus the Cum before it.
TEST_F(EarlyCutoffTest, StaleCellStandsOnlyWhileWhatItReadStands) {
  doc->setSystemValue("IllegtimateOverridenCellsCount", "0");
  doc->includeFormCopy("H", 3);
  const int amounts[] = {5, 1, 20, 2};
  for (int k = 0; k < 4; ++k) type("H", k, "Amount", amounts[k]);
  auto cums = [&] {
    std::vector<int> out;
    for (int k = 0; k < doc->formInstanceCount("H"); ++k)
      out.push_back(static_cast<int>(number("H", k, "Cum").toDouble()));
    return out;
  };
  EXPECT_EQ(cums(), (std::vector<int>{5, 6, 16, 18}));
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> cums;
    int runs;
  };
  const Step steps[] = {
      {"every copy marked, nothing changed", [&] { doc->setReferencesDirty("H", std::string("Amount"), nullptr); },
       {5, 6, 16, 18}, 0},
      {"the third amount, above the cap again", [&] { type("H", 2, "Amount", 30); }, {5, 6, 16, 18}, 1},
      {"the second amount: every later copy reads a changed Cum", [&] { type("H", 1, "Amount", 3); },
       {5, 8, 18, 20}, 3},
      {"the first copy removed: the others renumbered", [&] { doc->removeFormCopy("H", 0); }, {3, 13, 15}, 3},
      {"the last amount", [&] { type("H", 2, "Amount", 1); }, {3, 13, 14}, 1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    runs.clear();
    step.change();
    EXPECT_EQ(cums(), step.cums);
    EXPECT_EQ(runs["H.Cum"], step.runs);
  }
}

// A stale cell whose first read stands and whose second does not looks at the second (and
// reruns when it changed); one whose first read changed reruns however the others stand. Sum
// is read alone, before its page, and after its page is read.
TEST_F(EarlyCutoffTest, StaleCellLooksAtEveryReadFromTheFirstThatDoesNotStand) {
  type("G", 0, "First", 1);
  type("G", 0, "Second", 3);
  EXPECT_EQ(number("G", 0, "Sum"), Decimal(7));
  struct Step {
    const char* what;
    const char* cell;
    int amount;
    bool pageFirst;  // the page read before Sum
    int sum, twiceRuns, sumRuns;
  };
  const Step steps[] = {
      {"the second read changes", "Second", 4, false, 9, 1, 1},
      {"the second read changes, its page read first", "Second", 20, true, 21, 1, 1},
      {"the second read computed again to its value", "Second", 30, false, 21, 1, 0},
      {"the first read changes", "First", 5, false, 25, 0, 1},
      {"the first read changes, its page read first", "First", 6, true, 26, 0, 1},
      {"the second read changes back under the cap", "Second", 2, true, 10, 1, 1},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    type("G", 0, s.cell, s.amount);
    runs.clear();
    if (s.pageFirst) cell("G", 0, "Sum")->page()->calculateAll();
    EXPECT_EQ(number("G", 0, "Sum"), Decimal(s.sum));
    EXPECT_EQ(runs["G.Twice"], s.twiceRuns);
    EXPECT_EQ(runs["G.Sum"], s.sumRuns);
  }
}

// A stale cell found standing, its reads all standing or brought current, keeps the very
// value it stored, and nothing else holds that value once the cell is read.
TEST_F(EarlyCutoffTest, CellFoundStandingKeepsItsValueAndNothingElseHoldsIt) {
  type("A", 0, "In", 150);
  readA();
  struct Step {
    const char* what;
    std::function<void()> change;
  };
  const Step steps[] = {
      {"its read marked, nothing changed", [&] { doc->setReferencesDirty("A", std::string("Cap"), nullptr); }},
      {"its read computed again to its value", [&] { type("A", 0, "In", 200); }},
      {"the same after a full recalculation", [&] {
         doc->forceExecution();
         readA();
         type("A", 0, "In", 300);
       }},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.what);
    s.change();
    std::map<std::string, const TaxValue*> before;
    for (const char* c : {"R1", "R2", "Sys", "Copies"}) before[c] = cell("A", 0, c)->objValue().get();
    runs.clear();
    readA();
    for (const auto& [c, v] : before) {
      EXPECT_EQ(cell("A", 0, c)->objValue().get(), v) << c;
      EXPECT_EQ(cell("A", 0, c)->objValue().use_count(), 1) << c;
      EXPECT_EQ(runs["A." + c], 0) << c;
    }
  }
}

// What a cell keeps of its reads is what its last run read, and only that: once it reads
// other cells, a change of a cell it read before leaves it standing.
TEST_F(EarlyCutoffTest, CellStandsOnWhatItsLastRunReadAlone) {
  type("N", 0, "Flag", 1);
  type("N", 0, "B", 10);
  type("N", 0, "C", 20);
  EXPECT_EQ(number("N", 0, "Pick"), Decimal(10));
  expectTypedSteps("N", "Pick", {
      {"the flag turns it to C", "Flag", 0, 20, 1},
      {"B, read only before", "B", 11, 20, 0},
      {"C, read now", "C", 21, 21, 1},
      {"the flag turns it back to B", "Flag", 1, 11, 1},
      {"C, read only before", "C", 22, 11, 0},
      {"B, read now", "B", 12, 12, 1},
  });
}

// A record of reads that grows, shrinks and grows again keeps every read of the last run, in
// order, from the first to the last: a change of any of them reruns the cell, a change of one
// read only before does not.
TEST_F(EarlyCutoffTest, RecordOfReadsKeepsEveryReadAsItGrowsAndShrinks) {
  for (int k = 1; k <= 5; ++k) type("M", 0, "I" + std::to_string(k), k);
  type("M", 0, "Count", 1);
  EXPECT_EQ(number("M", 0, "Head"), Decimal(1));
  expectTypedSteps("M", "Head", {
      {"the count grows to every amount", "Count", 5, 15, 1},
      {"the last amount read", "I5", 50, 60, 1},
      {"the first amount read after the count", "I1", 10, 69, 1},
      {"the count shrinks to two", "Count", 2, 12, 1},
      {"an amount read only before", "I4", 40, 12, 0},
      {"the second amount, read now", "I2", 20, 30, 1},
      {"the count falls to none", "Count", 0, 0, 1},
      {"the first amount, read only before", "I1", 11, 0, 0},
      {"the count grows to three", "Count", 3, 34, 1},
      {"the third amount, read now", "I3", 30, 61, 1},
      {"an amount read only before", "I5", 51, 61, 0},
  });
}

// Page K, cells in name order: Aa = In + 1, which also marks Zz stale once In reaches 20 (a
// cell turning stale while its page is read) and, once In reaches 50, puts a new cell Zz in
// place of the old one (a script including cells); In typed; Mm = In * 2; Zz = In * 3, which no
// table lists as a reader of In. Each script counts its runs.
class PageReadingTest : public testing::ReturnTest {
protected:
  void SetUp() override {
    startServices([](FakeLoader& l) { l.add("Ontario", entry("K", {"K"}, "Ontario", true)); });
    std::map<std::string, int>* counts = &runs;
    testing::addScriptedPage("K", {{"Aa", [counts](CurrentContext& ctx) {
                    ++(*counts)["Aa"];
                    const Decimal in = read(ctx, "K", "In");
                    DocumentImpl& d = docOf(ctx);
                    if (in >= Decimal(50)) replaceZz(d);
                    else if (in >= Decimal(20)) cell(d, "K", 0, "Zz")->setCellDirty(std::nullopt, std::nullopt, false);
                    setNumber(ctx, in + Decimal(1));
                  }},
                  {"In", nullptr},
                  {"Mm", [counts](CurrentContext& ctx) {
                     ++(*counts)["Mm"];
                     setNumber(ctx, read(ctx, "K", "In") * Decimal(2));
                   }},
                  {"Zz", [counts](CurrentContext& ctx) {
                     ++(*counts)["Zz"];
                     setNumber(ctx, read(ctx, "K", "In") * Decimal(3));
                   }}},
            nullptr, [counts](TableClass& cls) {
              cls.addOp("K_New_Script:", [counts](const OpArgs& a) {
                ++(*counts)["New"];
                setNumber(testing::ctxOf(a), Decimal(-1));
                return std::any();
              });
            });
    auto k = std::make_shared<ReferenceTable>();
    k->set("In", {Reference{"K", "Aa"}, Reference{"K", "Mm"}});
    ServiceContainer::container().referenceManager()->setPageRefs("K", k);
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
    doc->includeForm("K");
  }
  // A new cell Zz computed by K_New_Script: in place of the old one, which stays alive only
  // while something holds it.
  static void replaceZz(DocumentImpl& d) {
    PageDocument* page = d.findForm("K")->findElementInstance("K", 0);
    auto fresh = std::make_shared<UserEntryDocElement>("Zz", "K_New_Script:", &d, page, nullptr);
    fresh->setIsCalculated(true);
    fresh->setScriptDefined(true);
    page->addInnerElement(fresh, 0);
    page->findElementInstance("Zz");  // the table put in order: the old Zz leaves it
  }
  // Computes the form as views of its page would, then answers K's values as they stand.
  std::vector<int> readForm() {
    doc->findForm("K")->calculateAll();
    std::vector<int> out;
    for (const char* c : {"Aa", "Mm", "Zz"})
      out.push_back(static_cast<int>(doc->storedCellValue("K", 0, c)->doubleValue().toDouble()));
    return out;
  }
  std::map<std::string, int> runs;
};

// Once every cell of a page was read, reading it again computes what turned stale since, in
// table order, and every cell after one whose computing made another turn stale.
TEST_F(PageReadingTest, ReadingAPageComputesEveryCellThatTurnedStale) {
  type("K", 0, "In", 10);
  EXPECT_EQ(readForm(), (std::vector<int>{11, 20, 30}));
  struct Step {
    const char* what;
    int in;
    std::vector<int> values;
    std::map<std::string, int> runs;
  };
  const Step steps[] = {
      {"In typed: its readers computed, Zz left as it stands", 5, {6, 10, 30}, {{"Aa", 1}, {"Mm", 1}}},
      // Aa runs first and marks Zz stale: Zz is computed in the same reading.
      {"Zz marked stale while the page is read", 20, {21, 40, 60}, {{"Aa", 1}, {"Mm", 1}, {"Zz", 1}}},
      {"In typed again, below the mark", 6, {7, 12, 60}, {{"Aa", 1}, {"Mm", 1}}},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    readForm();  // every cell read once, nothing left stale
    runs.clear();
    type("K", 0, "In", step.in);
    EXPECT_EQ(readForm(), step.values);
    EXPECT_EQ(runs, step.runs);
  }
}

// A cell replaced while its page is read is still read in that reading (the reading takes the
// cells the table held when it began); the new cell is read in the next one.
TEST_F(PageReadingTest, CellReplacedWhileItsPageIsReadIsReadAsItWas) {
  type("K", 0, "In", 10);
  readForm();
  // Aa puts a new Zz in place and marks nothing: the old Zz is current, the new one never ran.
  cell("K", 0, "Zz")->setCellDirty(std::nullopt, std::nullopt, false);
  runs.clear();
  type("K", 0, "In", 60);
  readForm();
  EXPECT_EQ(runs, (std::map<std::string, int>{{"Aa", 1}, {"Mm", 1}, {"Zz", 1}}));
  runs.clear();
  EXPECT_EQ(readForm(), (std::vector<int>{61, 120, -1}));
  EXPECT_EQ(runs, (std::map<std::string, int>{{"New", 1}}));
}

// A cell that left the table when a new one of its name replaced it may still turn stale: the
// page is read as a whole read would, and nothing it holds is computed again.
TEST_F(PageReadingTest, CellMarkedAfterItLeftTheTableLeavesThePageAsItWas) {
  type("K", 0, "In", 10);
  readForm();
  std::shared_ptr<BaseDocElement> old;
  for (const auto& [name, c] : doc->findForm("K")->findElementInstance("K", 0)->elements())
    if (name == "Zz") old = c;
  ASSERT_TRUE(old);
  replaceZz(*doc);
  EXPECT_EQ(readForm(), (std::vector<int>{11, 20, -1}));
  runs.clear();
  EXPECT_TRUE(old->setCellDirty(std::nullopt, std::nullopt, false));
  EXPECT_EQ(readForm(), (std::vector<int>{11, 20, -1}));
  EXPECT_EQ(runs, (std::map<std::string, int>{}));
  // The cells of the table still turn stale and are computed as before.
  type("K", 0, "In", 5);
  EXPECT_EQ(readForm(), (std::vector<int>{6, 10, -1}));
  EXPECT_EQ(runs, (std::map<std::string, int>{{"Aa", 1}, {"Mm", 1}}));
}

// Page M, beyond one word of stale marks: In typed, then cells R000 to R199; every seventh
// reads In (In + its number), the others hold their number. Once the page was read whole,
// reading it after In is typed computes the readers, wherever they lie in the table.
class WidePageReadingTest : public testing::ReturnTest {
protected:
  static constexpr int kCells = 200;
  static std::string name(int i) {
    std::string n = std::to_string(i);
    return "R" + std::string(3 - n.size(), '0') + n;
  }
  void SetUp() override {
    startServices([](FakeLoader& l) { l.add("Ontario", entry("M", {"M"}, "Ontario", true)); });
    std::vector<testing::ScriptedCell> cells{{"In", nullptr}};
    ReferenceList readers;
    for (int i = 0; i < kCells; ++i) {
      const bool reads = i % 7 == 0;
      cells.push_back({name(i), [i, reads, counts = &runs](CurrentContext& ctx) {
                         ++*counts;
                         setNumber(ctx, Decimal(i) + (reads ? read(ctx, "M", "In") : Decimal()));
                       }});
      if (reads) readers.push_back(Reference{"M", name(i)});
    }
    testing::addScriptedPage("M", std::move(cells));
    auto m = std::make_shared<ReferenceTable>();
    m->set("In", readers);
    ServiceContainer::container().referenceManager()->setPageRefs("M", m);
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
    doc->includeForm("M");
  }
  int runs = 0;
};

TEST_F(WidePageReadingTest, ReadingThePageComputesStaleCellsInEveryWordOfMarks) {
  type("M", 0, "In", 1000);
  doc->findForm("M")->calculateAll();
  for (int in : {2000, 3000}) {
    SCOPED_TRACE(in);
    doc->findForm("M")->calculateAll();  // every cell read: the page stands as read whole
    runs = 0;
    type("M", 0, "In", in);
    doc->findForm("M")->calculateAll();
    EXPECT_EQ(runs, (kCells + 6) / 7);
    for (int i = 0; i < kCells; ++i)
      EXPECT_EQ(doc->storedCellValue("M", 0, name(i))->doubleValue(), Decimal(i + (i % 7 == 0 ? in : 0))) << name(i);
  }
}

}  // namespace
}  // namespace ld
