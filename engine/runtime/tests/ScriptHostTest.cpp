// Lazy recalculation, cycles, failing scripts and cell reads through the script host.
#include <gtest/gtest.h>

#include <memory>

#include "FakeDocument.h"

using namespace ld;
using namespace ld::testing;

namespace {

class ScriptHostTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }
  void TearDown() override { ClassRegistry::shared().clear(); }

  Decimal valueOf(const std::string& page, const std::string& cell, int instance = 0) {
    return doc.cellValueInCopy(page, instance, cell)->doubleValue();
  }

  FakeDocument doc;
};

TEST_F(ScriptHostTest, CellComputesOnceUntilDirtied) {
  doc.addCell("P", "In", 0, false).value = TaxValue::initDouble(4);
  FakeCell& out = doc.addCell("P", "Out");
  addScript("P", "Out", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "In") * 2); });

  EXPECT_EQ(valueOf("P", "Out"), Decimal(8));
  EXPECT_EQ(valueOf("P", "Out"), Decimal(8));
  EXPECT_EQ(out.runs, 1);
  EXPECT_TRUE(doc.host.currentContext().frames().empty());

  doc.cell("P", "In")->value = TaxValue::initDouble(5);
  EXPECT_TRUE(doc.setElementDirty("P", "Out", false));
  EXPECT_FALSE(doc.setElementDirty("P", "Out", false));  // already stale
  EXPECT_EQ(valueOf("P", "Out"), Decimal(10));
  EXPECT_EQ(out.runs, 2);
}

TEST_F(ScriptHostTest, ForceExecutionRunsEveryScriptOnceMore) {
  FakeCell& a = doc.addCell("P", "A");
  FakeCell& b = doc.addCell("P", "B");
  addScript("P", "A", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "B") + 1); });
  addScript("P", "B", [](CurrentContext& ctx) { assign(ctx, 1); });
  EXPECT_EQ(valueOf("P", "A"), Decimal(2));
  const int id = doc.host.currentExecutionID();
  doc.forceExecution();
  EXPECT_EQ(doc.host.currentExecutionID(), id + 1);
  EXPECT_EQ(valueOf("P", "A"), Decimal(2));
  EXPECT_EQ(valueOf("P", "A"), Decimal(2));
  EXPECT_EQ(a.runs, 2);
  EXPECT_EQ(b.runs, 2);
}

TEST_F(ScriptHostTest, TwoCellCycleSettles) {
  // A = min(B + 1, 3), B = A: passes give A = 1, 2, 3, 3.
  FakeCell& a = doc.addCell("P", "A");
  FakeCell& b = doc.addCell("P", "B");
  addScript("P", "A", [](CurrentContext& ctx) {
    Decimal n = readNumber(ctx, "P", "B") + 1;
    assign(ctx, n < Decimal(3) ? n : Decimal(3));
  });
  addScript("P", "B", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "A")); });

  EXPECT_EQ(valueOf("P", "A"), Decimal(3));
  EXPECT_EQ(a.runs, 4);
  EXPECT_EQ(valueOf("P", "B"), Decimal(3));
  EXPECT_EQ(b.runs, 4);
  EXPECT_TRUE(doc.host.currentContext().frames().empty());
}

TEST_F(ScriptHostTest, CycleReadSeesValueAtStartOfPass) {
  // A held 10 before: B's first computation sees 10, not a value being computed.
  FakeCell& a = doc.addCell("P", "A");
  a.value = TaxValue::initDouble(10);
  doc.addCell("P", "B");
  std::vector<Decimal> seen;
  addScript("P", "A", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "B") > Decimal(0) ? 7 : 0); });
  addScript("P", "B", [&seen](CurrentContext& ctx) {
    seen.push_back(readNumber(ctx, "P", "A"));
    assign(ctx, seen.back());
  });
  EXPECT_EQ(valueOf("P", "A"), Decimal(7));
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], Decimal(10));
  EXPECT_EQ(seen[1], Decimal(7));
}

TEST_F(ScriptHostTest, CycleThatNeverSettlesStopsAfterPassLimit) {
  // A = 1 - B, B = A alternates for ever; the first pass and 50 more run.
  FakeCell& a = doc.addCell("P", "A");
  doc.addCell("P", "B");
  addScript("P", "A", [](CurrentContext& ctx) { assign(ctx, Decimal(1) - readNumber(ctx, "P", "B")); });
  addScript("P", "B", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "A")); });

  const Decimal result = valueOf("P", "A");
  EXPECT_EQ(a.runs, DocElementWrap::kCycleLimit + 1);
  EXPECT_EQ(result, Decimal(1));  // odd passes give 1
  EXPECT_TRUE(doc.host.currentContext().frames().empty());
  EXPECT_EQ(valueOf("P", "A"), Decimal(1));
  EXPECT_EQ(a.runs, DocElementWrap::kCycleLimit + 1);  // clean now
}

// H = round(S / 10), S = A + B, A = E - H, B = H with E = 1000: H closes two cycles, through A
// and through B, and the two cancel out of S. Whichever cell is read first, every cell settles
// on S = 1000, H = 100, A = 900, B = 100.
TEST_F(ScriptHostTest, TwoCyclesSettleWhicheverReadFirst) {
  for (const char* first : {"H", "S", "A", "B"}) {
    SCOPED_TRACE(std::string(first) + " read first");
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    FakeDocument d;
    d.addCell("P", "E", 0, false).value = TaxValue::initDouble(1000);
    for (const char* cell : {"H", "S", "A", "B"}) d.addCell("P", cell);
    addScript("P", "H", [](CurrentContext& ctx) { assign(ctx, (readNumber(ctx, "P", "S") / Decimal(10)).rounded(0)); });
    addScript("P", "S", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "A") + readNumber(ctx, "P", "B")); });
    addScript("P", "A", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "E") - readNumber(ctx, "P", "H")); });
    addScript("P", "B", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "H")); });
    auto refClass = std::make_shared<TableClass>(ServiceContainer::formatClassNameForYear("ReferenceData"));
    refClass->addOp("P_References", [](const OpArgs&) {
      auto t = std::make_shared<ReferenceTable>();
      t->set("E", makeReferenceList({"P", "A"}));
      t->set("H", makeReferenceList({"P", "A", "B"}));
      t->set("A", makeReferenceList({"P", "S"}));
      t->set("B", makeReferenceList({"P", "S"}));
      t->set("S", makeReferenceList({"P", "H"}));
      return std::any(ReferenceTablePtr(t));
    });
    ClassRegistry::shared().registerClass(refClass);
    ServiceContainer::container().referenceManager()->loadPageRefs("P");
    d.cellValueInCopy("P", 0, first);
    EXPECT_TRUE(d.host.currentContext().frames().empty());
    for (auto [cell, want] : {std::pair{"H", 100}, {"S", 1000}, {"A", 900}, {"B", 100}})
      EXPECT_EQ(d.cellValueInCopy("P", 0, cell)->doubleValue(), Decimal(want)) << cell;
  }
}

TEST_F(ScriptHostTest, FailingScriptKeepsWhatItAssigned) {
  struct Case {
    const char* what;
    bool assignFirst;
    std::function<void()> fail;
    bool numberExpected;
  };
  const std::vector<Case> cases = {
      {"script error after an assignment", true, [] { throw ScriptError("bad read"); }, true},
      {"decimal failure after an assignment", true, [] { throw DecimalDivideByZero("zero"); }, true},
      {"script error before any assignment", false, [] { throw ScriptError("bad read"); }, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ClassRegistry::shared().clear();
    FakeDocument d;
    d.addCell("P", "Bad");
    d.addCell("P", "Reader");
    addScript("P", "Bad", [&c](CurrentContext& ctx) {
      if (c.assignFirst) assign(ctx, 5);
      c.fail();
      assign(ctx, 6);
    });
    addScript("P", "Reader", [](CurrentContext& ctx) { assign(ctx, readNumber(ctx, "P", "Bad") + 100); });
    EXPECT_EQ(d.cellValueInCopy("P", 0, "Reader")->doubleValue(),
              Decimal(c.assignFirst ? 105 : 100));  // the reader goes on
    TaxValuePtr bad = d.cellValueInCopy("P", 0, "Bad");
    EXPECT_EQ(bad->isDouble(), c.numberExpected);
    EXPECT_EQ(bad->isNil(), !c.numberExpected);
    EXPECT_TRUE(d.host.currentContext().frames().empty());
  }
}

TEST_F(ScriptHostTest, UnknownExceptionPassesStackEmpty) {
  doc.addCell("P", "A");
  addScript("P", "A", [](CurrentContext&) { throw 42; });
  EXPECT_THROW(valueOf("P", "A"), int);
  EXPECT_TRUE(doc.host.currentContext().frames().empty());
}

TEST_F(ScriptHostTest, SameElementInAnotherInstanceIsNoCycle) {
  FakeCell& first = doc.addCell("P", "X", 0);
  FakeCell& second = doc.addCell("P", "X", 1);
  addScript("P", "X", [](CurrentContext& ctx) {
    if (ctx.CurrentMultiple() == 1) {
      assign(ctx, 7);
    } else {
      assign(ctx, ctx.readCellInCopy("P", 1, "X")->doubleValue() + 1);
    }
  });
  EXPECT_EQ(valueOf("P", "X", 0), Decimal(8));
  EXPECT_EQ(first.runs, 1);
  EXPECT_EQ(second.runs, 1);
}

// Running totals over copies, read from the last copy first: each cell runs once and the
// evaluation depth stays bounded whatever the number of copies.
TEST_F(ScriptHostTest, ChainOfCopiesReadFromTheEndStaysShallow) {
  const int copies = 5000;
  std::vector<FakeCell*> totals;
  for (int i = 0; i < copies; ++i) {
    doc.addCell("P", "Amount", i, false).value = TaxValue::initDouble(i + 1);
    totals.push_back(&doc.addCell("P", "Total", i));
    doc.addCell("P", "Before", i);
  }
  size_t deepest = 0;
  addScript("P", "Before", [&](CurrentContext& ctx) {
    const int k = ctx.CurrentMultiple();
    assign(ctx, k == 0 ? Decimal(0) : ctx.readCellInCopy("P", k - 1, "Total")->doubleValue());
  });
  addScript("P", "Total", [&](CurrentContext& ctx) {
    deepest = std::max(deepest, ctx.frames().size());
    assign(ctx, readNumber(ctx, "P", "Before") + readNumber(ctx, "P", "Amount"));
  });
  EXPECT_EQ(valueOf("P", "Total", copies - 1), Decimal(copies) * Decimal(copies + 1) / Decimal(2));
  EXPECT_LE(deepest, 3 * ScriptHostImpl::kCopyChainDepth);
  for (int i : {0, copies / 2, copies - 1}) EXPECT_EQ(totals[static_cast<size_t>(i)]->runs, 1) << i;
  EXPECT_EQ(valueOf("P", "Total", 2), Decimal(6));
  EXPECT_TRUE(doc.host.currentContext().frames().empty());
}

TEST_F(ScriptHostTest, OwnPageRunningCopyOtherPageLast) {
  for (int i = 0; i < 3; ++i) {
    doc.addCell("S", "V", i, false).value = TaxValue::initDouble(10 + i);
    doc.addCell("T", "V", i, false).value = TaxValue::initDouble(20 + i);
    doc.addCell("S", "Out", i);
  }
  addScript("S", "Out", [](CurrentContext& ctx) {
    assign(ctx, readNumber(ctx, "S", "V") * 100 + readNumber(ctx, "T", "V"));
  });
  EXPECT_EQ(valueOf("S", "Out", 0), Decimal(1022));
  EXPECT_EQ(valueOf("S", "Out", 1), Decimal(1122));
}

TEST_F(ScriptHostTest, EmptyStackAndEmptyCyclePath) {
  CurrentContext& ctx = doc.host.currentContext();
  EXPECT_THROW(ctx.currentDocElementWrap(), std::out_of_range);
  EXPECT_THROW(ctx.CurrentMultiple(), std::out_of_range);
  EXPECT_THROW(ctx.removeContext(), std::out_of_range);
  DocElementWrap frame("P", "A", nullptr, 0);
  ctx.setElementDirty(frame);
  EXPECT_EQ(doc.markRequests, 0);
  EXPECT_EQ(frame.contextId(), "P.A.0");
  EXPECT_TRUE(frame.result()->isNil());
}

// An element on the stack, in a copy, known by its object or by its name.
class StackElement : public Scriptable {
public:
  StackElement(std::string name, int copy, bool byObject) : name_(std::move(name)), copy_(copy), byObject_(byObject) {}
  void execute(CurrentContext&) override {}
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return TaxValue::initNil(); }
  int currentInstance() const override { return copy_; }
  bool identifiedByObject() const override { return byObject_; }
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }

private:
  std::string name_;
  int copy_;
  bool byObject_;
};

// The frame of an element is its own, or one of its page, name and copy where either is known
// by its name only; the cases run in turn on one stack, each leaving it empty.
TEST_F(ScriptHostTest, FrameOfAnElementIsItsOwnOrOneOfItsNameWhereEitherIsNamed) {
  CurrentContext& ctx = doc.host.currentContext();
  StackElement cellA("A", 0, true), otherA("A", 0, true), namedA("A", 0, false), cellB("B", 0, true),
      namedB("B", 0, false), copyA("A", 1, true);
  struct Case {
    const char* what;
    std::vector<Scriptable*> stack;
    Scriptable* asked;
    Scriptable* found;
  };
  const Case cases[] = {
      {"its own frame", {&cellA, &cellB}, &cellA, &cellA},
      {"a named element of its name", {&namedA, &cellB}, &cellA, &namedA},
      {"another cell of its name", {&otherA, &cellB}, &cellA, nullptr},
      {"a cell of a named element's name", {&cellB, &cellA}, &namedA, &cellA},
      {"its own frame above a named one", {&namedB, &cellA}, &cellA, &cellA},
      {"another cell of its name, once the named one is gone", {&cellB, &otherA}, &cellA, nullptr},
      {"its own frame in another copy", {&copyA}, &cellA, nullptr},
      {"its own frame under others", {&cellA, &cellB, &otherA}, &cellA, &cellA},
      {"nothing on the stack", {}, &cellA, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    for (Scriptable* e : c.stack) ASSERT_TRUE(ctx.addScriptContext("P", *e, nullptr, 0));
    DocElementWrap* frame = ctx.frameFor("P", *c.asked, c.asked->currentInstance());
    EXPECT_EQ(frame ? frame->element() : nullptr, c.found);
    EXPECT_EQ(ctx.isBeingComputed("P", *c.asked), c.found != nullptr);
    for (size_t i = 0; i < c.stack.size(); ++i) ctx.removeContext();
    EXPECT_TRUE(ctx.empty());
  }
}

// Many more elements than the stack tells apart without a scan: while frames come and go, in
// and out of order of their elements, each element is being computed exactly while its frame is
// on the stack.
TEST_F(ScriptHostTest, EachElementIsBeingComputedExactlyWhileItsFrameIsOnTheStack) {
  CurrentContext& ctx = doc.host.currentContext();
  std::vector<std::unique_ptr<StackElement>> cells;
  for (int i = 0; i < 200; ++i) cells.push_back(std::make_unique<StackElement>("C" + std::to_string(i), 0, true));
  std::vector<bool> onStack(cells.size());
  auto expectExactly = [&](const char* when) {
    for (size_t i = 0; i < cells.size(); ++i)
      ASSERT_EQ(ctx.isBeingComputed("P", *cells[i]), onStack[i]) << when << ": cell " << i;
  };
  // Pushed in an order that is not that of the objects, popped in turn, then pushed again.
  std::vector<size_t> order;
  for (size_t i = 0; i < cells.size(); ++i) order.push_back((i * 37) % cells.size());
  for (int round = 0; round < 2; ++round) {
    for (size_t i : order) {
      ASSERT_TRUE(ctx.addScriptContext("P", *cells[i], nullptr, 0));
      onStack[i] = true;
      expectExactly("pushed");
    }
    for (auto it = order.rbegin(); it != order.rend(); ++it) {
      ctx.removeContext();
      onStack[*it] = false;
      expectExactly("popped");
    }
  }
  EXPECT_TRUE(ctx.empty());
}

// A frame taken from the spare ones for an element known by its object answers the element's
// name, to named lookups and in its context id; a frame whose pass made or removed elements
// keeps the name once popped, so that it answers it after its element is gone.
TEST_F(ScriptHostTest, ReusedFrameAnswersItsElementsNameAfterTheElementIsGone) {
  CurrentContext& ctx = doc.host.currentContext();
  StackElement first("First", 0, true), namedB("B", 2, false);
  auto cellB = std::make_unique<StackElement>("B", 2, true);
  ASSERT_TRUE(ctx.addScriptContext("P", first, nullptr, 0));
  ctx.recycleFrame(ctx.removeContext());
  // Each pass takes the frame the one before left.
  struct Case {
    const char* what;
    bool layoutMoves;
  };
  for (const Case& c : {Case{"a pass that changes no layout", false}, Case{"a pass that makes an element", true}}) {
    SCOPED_TRACE(c.what);
    ASSERT_TRUE(ctx.addScriptContext("P", *cellB, nullptr, 0));
    EXPECT_EQ(ctx.frameFor("P", namedB, 2), ctx.currentDocElementWrap().get());
    if (c.layoutMoves) noteCellLayoutChange();
    DocElementWrapPtr frame = ctx.removeContext();
    if (c.layoutMoves) cellB.reset();
    EXPECT_EQ(frame->elementName(), "B");
    EXPECT_EQ(frame->contextId(), "P.B.2");
    ctx.recycleFrame(std::move(frame));
  }
  EXPECT_TRUE(ctx.empty());
}

TEST(DocElementWrapTest, CyclicFlagHoldsUpToTheLimit) {
  DocElementWrap f("P", "A", TaxValue::initNil(), 2);
  f.setIsCyclic(true);
  f.setCycleCount(DocElementWrap::kCycleLimit);
  EXPECT_TRUE(f.isCyclic());
  f.incrementCycleCount();
  EXPECT_FALSE(f.isCyclic());
  EXPECT_EQ(f.contextId(), "P.A.2");

  f.setDoubleResult(3);
  EXPECT_TRUE(f.result()->isDouble());
  f.setScheduleResult(4, "Drop1");
  EXPECT_EQ(f.result()->format(), "Drop1");
  f.setStringResult(std::string("x"));  // a schedule number is no text: the result becomes one
  EXPECT_TRUE(f.result()->isString());
}

}  // namespace
