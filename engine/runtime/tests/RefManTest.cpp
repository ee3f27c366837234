// Reference tables, the dependency walk and update events.
#include <gtest/gtest.h>

#include <algorithm>

#include "FakeDocument.h"
#include "engine/runtime/Events.h"

using namespace ld;
using namespace ld::testing;

namespace {

ReferenceTablePtr table(const std::vector<std::pair<std::string, std::vector<std::string>>>& rows) {
  auto t = std::make_shared<ReferenceTable>();
  for (const auto& [key, flat] : rows) t->set(key, makeReferenceList(flat));
  return t;
}

void addTableOp(const std::string& className, const std::string& page, std::function<ReferenceTablePtr()> make) {
  auto cls = std::dynamic_pointer_cast<TableClass>(ClassRegistry::shared().find(className));
  if (!cls) {
    cls = std::make_shared<TableClass>(className);
    ClassRegistry::shared().registerClass(cls);
  }
  cls->addOp(page + "_References", [make](const OpArgs&) { return std::any(make()); });
}

TEST(MakeReferenceListTest, FlatLists) {
  using R = Reference;
  struct Row {
    std::vector<std::string> flat;
    ReferenceList expected;
  };
  const std::vector<Row> rows = {
      {{}, {}},
      {{"P"}, {}},
      {{"P", "a", "b"}, {R{"P", "a"}, R{"P", "b"}}},
      {{"P", "a", "", "Q", "b", "c"}, {R{"P", "a"}, R{"Q", "b"}, R{"Q", "c"}}},
      {{"P", "a", "", "", "Q", "b"}, {R{"P", "a"}, R{"Q", "b"}}},  // two separators act as one
      {{"P", "a", "", "", "x"}, {R{"P", "a"}}},                   // a page with no elements
      {{"P", "", "Q", "b"}, {R{"Q", "b"}}},
  };
  for (const auto& r : rows) EXPECT_EQ(makeReferenceList(r.flat), r.expected);

  const Reference ref{"S1", "NetIncome"};
  EXPECT_EQ(referenceDescription(ref), "S1.NetIncome");
  EXPECT_EQ(unarchiveReference(archiveReference(ref)), ref);
  EXPECT_EQ(archiveReference(ref).at("pn"), "S1");
}

class RefManTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    EventManager::reset();
    refs = ServiceContainer::container().referenceManager();
    ASSERT_TRUE(refs);
  }
  void TearDown() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
    EventManager::reset();
    while (ExecutionState::isCreatingNewHostFromFile()) ExecutionState::endOperation();
  }

  // P1.A is typed; B = 2A on P2, D = B + 1 and E = D + 1 on P3, C = A + B + D on P1. The
  // tables also name a page no form holds ("Ghost").
  void buildThreePages() {
    doc.addCell("P1", "A", 0, false).value = TaxValue::initDouble(1);
    doc.addCell("P1", "C");
    doc.addCell("P2", "B");
    doc.addCell("P3", "D");
    doc.addCell("P3", "E");
    addScript("P2", "B", [](CurrentContext& c) { assign(c, readNumber(c, "P1", "A") * 2); });
    addScript("P3", "D", [](CurrentContext& c) { assign(c, readNumber(c, "P2", "B") + 1); });
    addScript("P3", "E", [](CurrentContext& c) { assign(c, readNumber(c, "P3", "D") + 1); });
    addScript("P1", "C", [](CurrentContext& c) {
      assign(c, readNumber(c, "P1", "A") + readNumber(c, "P2", "B") + readNumber(c, "P3", "D"));
    });
    const std::string refClass = ServiceContainer::formatClassNameForYear("ReferenceData");
    addTableOp(refClass, "P1", [] { return table({{"A", {"P1", "C", "", "P2", "B", "", "Ghost", "G"}}}); });
    addTableOp(refClass, "P2", [] { return table({{"B", {"P1", "C", "", "P3", "D"}}}); });
    addTableOp(refClass, "P3", [] { return table({{"D", {"P1", "C", "", "P3", "E"}}}); });
    for (const char* p : {"P1", "P2", "P3", "NoTable"}) refs->loadPageRefs(p);
    doc.pageFunctions["P1"] = {"C"};
    doc.pageFunctions["P3"] = {"E"};
    for (auto [p, c] : {std::pair{"P1", "C"}, {"P2", "B"}, {"P3", "D"}, {"P3", "E"}})
      doc.cellValueInCopy(p, 0, c);
  }
  Decimal valueOf(const std::string& page, const std::string& cell) {
    return doc.cellValueInCopy(page, 0, cell)->doubleValue();
  }

  std::shared_ptr<RefMan> refs;
  FakeDocument doc;
};

TEST_F(RefManTest, WalkVisitsCellsOnceFunctionsInOrder) {
  buildThreePages();
  EXPECT_EQ(valueOf("P1", "C"), Decimal(1 + 2 + 3));
  EXPECT_EQ(refs->tableFor("NoTable"), nullptr);
  doc.markRequests = 0;

  doc.edit("P1", "A", TaxValue::initDouble(10));
  for (auto [p, c] : {std::pair{"P1", "C"}, {"P2", "B"}, {"P3", "D"}, {"P3", "E"}}) {
    SCOPED_TRACE(std::string(p) + "." + c);
    EXPECT_EQ(doc.cell(p, c)->marked, 1);
  }
  // C, B, Ghost.G; then C again (stale: not followed) and D; then C and E.
  EXPECT_EQ(doc.markRequests, 7);
  EXPECT_EQ(doc.pageFunctionRuns, (std::vector<std::string>{"P1", "P2", "Ghost", "P3"}));
  // The page functions recomputed C and E; B and D were computed on the way.
  EXPECT_EQ(doc.cell("P1", "C")->runs, 2);
  EXPECT_EQ(doc.cell("P3", "E")->runs, 2);
  EXPECT_EQ(valueOf("P1", "C"), Decimal(10 + 20 + 21));
  EXPECT_EQ(valueOf("P3", "E"), Decimal(22));
  EXPECT_EQ(doc.cell("P2", "B")->runs, 2);
}

TEST_F(RefManTest, NonKeyChangeTouchesOnlyItsPage) {
  buildThreePages();
  doc.markRequests = 0;
  std::vector<std::string> dirty;
  refs->setReferencesDirty(doc, "P3", std::string("E"), &dirty);
  EXPECT_EQ(dirty, std::vector<std::string>{"P3"});
  EXPECT_EQ(doc.markRequests, 0);
}

TEST_F(RefManTest, WholePageFollowsKeysSkipsStale) {
  buildThreePages();
  EXPECT_TRUE(doc.setElementDirty("P2", "B", false));  // B stale already
  std::vector<std::string> dirty;
  refs->setReferencesDirty(doc, "P1", std::nullopt, &dirty);
  EXPECT_EQ(doc.cell("P1", "C")->marked, 1);
  EXPECT_EQ(doc.cell("P3", "D")->marked, 0);  // reached only through B
  EXPECT_EQ(dirty, (std::vector<std::string>{"P1", "P2", "Ghost"}));
}

// A walk in some copies notes each page once: dirty in the order first reached after the pages
// listed already, reached with the copies of every reference that reached it, merged into
// what the caller listed.
TEST_F(RefManTest, WalkInCopiesNotesEachPageOnceWithTheCopiesReached) {
  for (auto [p, c] : {std::pair{"P1", "A"}, {"P2", "X"}, {"P2", "Z"}, {"P3", "Y"}, {"P4", "W"}}) doc.addCell(p, c);
  auto refsOfA = std::make_shared<ReferenceTable>();
  refsOfA->set("A", {Reference{"P2", "X", true}, Reference{"P3", "Y", true}, Reference{"P4", "W", true},
                     Reference{"P2", "Z"}});
  refs->setPageRefs("P1", refsOfA);
  struct Case {
    const char* what;
    std::vector<std::string> dirtyBefore, dirtyAfter;
    ReachedPages reachedBefore, reachedAfter;
  };
  const CopySet one = CopySet::range(1, 1), every = CopySet::every();
  const Case cases[] = {
      {"nothing listed", {}, {"P1", "P2", "P3", "P4"}, {}, {{"P1", one}, {"P2", every}, {"P3", one}, {"P4", one}}},
      {"pages listed", {"P3"}, {"P3", "P1", "P2", "P4"},
       {{"P4", CopySet::range(0, 0)}, {"P1", one}},
       {{"P4", CopySet::range(0, 1)}, {"P1", one}, {"P2", every}, {"P3", one}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    for (int round = 0; round < 2; ++round) {
      std::vector<std::string> dirty = c.dirtyBefore;
      ReachedPages reached = c.reachedBefore;
      refs->markDependents(doc, "P1", std::string("A"), one, &dirty, &reached);
      EXPECT_EQ(dirty, c.dirtyAfter);
      ASSERT_EQ(reached.size(), c.reachedAfter.size());
      for (size_t i = 0; i < reached.size(); ++i) {
        EXPECT_EQ(reached[i].first, c.reachedAfter[i].first);
        EXPECT_EQ(reached[i].second.all, c.reachedAfter[i].second.all) << reached[i].first;
        EXPECT_EQ(reached[i].second.copies, c.reachedAfter[i].second.copies) << reached[i].first;
      }
    }
  }
}

// Readers of one page that follow each other in a list note it with the copies of each: a
// reader of any copy after or before readers of their own copy reaches every copy.
TEST_F(RefManTest, ReadersOfOnePageInARowNoteItWithTheCopiesOfEach) {
  for (auto [p, c] : {std::pair{"P1", "A"}, {"P2", "X"}, {"P2", "Z"}, {"P3", "Y"}}) doc.addCell(p, c);
  const CopySet one = CopySet::range(1, 1), every = CopySet::every();
  struct Case {
    const char* what;
    ReferenceList readers;
    CopySet p2;
  };
  const Case cases[] = {
      {"both in their own copy", {Reference{"P2", "X", true}, Reference{"P2", "Z", true}, Reference{"P3", "Y", true}}, one},
      {"then one of any copy", {Reference{"P2", "X", true}, Reference{"P2", "Z"}, Reference{"P3", "Y", true}}, every},
      {"one of any copy first", {Reference{"P2", "X"}, Reference{"P2", "Z", true}, Reference{"P3", "Y", true}}, every},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto table = std::make_shared<ReferenceTable>();
    table->set("A", c.readers);
    refs->setPageRefs("P1", table);
    std::vector<std::string> dirty;
    ReachedPages reached;
    refs->markDependents(doc, "P1", std::string("A"), one, &dirty, &reached);
    EXPECT_EQ(dirty, (std::vector<std::string>{"P1", "P2", "P3"}));
    ASSERT_EQ(reached.size(), 3u);
    EXPECT_EQ(reached[1].first, "P2");
    EXPECT_EQ(reached[1].second.all, c.p2.all);
    EXPECT_EQ(reached[1].second.copies, c.p2.copies);
    EXPECT_EQ(reached[2].second.copies, one.copies);
  }
}

// A table replaced while a walk runs is followed from then on, also where earlier walks went
// through the lists it replaced.
TEST_F(RefManTest, TableReplacedDuringAWalkIsFollowedFromThen) {
  buildThreePages();
  auto readAll = [&] {
    for (auto [p, c] : {std::pair{"P1", "C"}, {"P2", "B"}, {"P3", "D"}, {"P3", "E"}}) doc.cellValueInCopy(p, 0, c);
  };
  doc.edit("P1", "A", TaxValue::initDouble(10));
  readAll();
  EXPECT_EQ(doc.cell("P3", "E")->marked, 1);
  // As B is marked, P3's table drops E from D's readers.
  doc.onMark = [&](const Reference& ref) {
    if (ref.pageName != "P2") return;
    refs->setPageRefs("P3", table({{"D", {"P1", "C"}}}));
    doc.onMark = nullptr;
  };
  doc.edit("P1", "A", TaxValue::initDouble(20));
  EXPECT_EQ(doc.cell("P3", "D")->marked, 2);
  EXPECT_EQ(doc.cell("P3", "E")->marked, 1);
  EXPECT_EQ(valueOf("P1", "C"), Decimal(20 + 40 + 41));
  EXPECT_EQ(valueOf("P3", "E"), Decimal(22));  // not marked: it keeps what it held
  // The next walk follows the new table too.
  doc.edit("P1", "A", TaxValue::initDouble(30));
  EXPECT_EQ(doc.cell("P3", "D")->marked, 3);
  EXPECT_EQ(doc.cell("P3", "E")->marked, 1);
  EXPECT_EQ(valueOf("P1", "C"), Decimal(30 + 60 + 61));
}

// Lists bound in several blocks of records, one of them longer than a block, others at later
// places of a block: each reference marks its own cell, in list order, as the lists are bound
// and once they are. B's readers Z and V, then Z's W, share a block; A's 5,000 readers fill
// one of their own; X4999's Y and Y's U start another.
TEST_F(RefManTest, ListsBoundInSeveralBlocksMarkTheirOwnCells) {
  constexpr int kReaders = 5000;
  const std::string last = "X" + std::to_string(kReaders - 1);
  std::vector<std::string> expected{"Z", "V", "W"};
  ReferenceList many;
  for (int i = 0; i < kReaders; ++i) {
    const std::string name = "X" + std::to_string(i);
    doc.addCell("P2", name);
    many.push_back(Reference{"P2", name});
    expected.push_back(name);
  }
  for (const char* name : {"Y", "U"}) expected.push_back(name);
  for (const char* name : {"Z", "V", "W", "Y", "U"}) doc.addCell("P3", name);
  auto p1 = std::make_shared<ReferenceTable>();
  p1->set("B", {Reference{"P3", "Z"}, Reference{"P3", "V"}});
  p1->set("A", many);
  refs->setPageRefs("P1", p1);
  refs->setPageRefs("P2", table({{last, {"P3", "Y"}}}));
  refs->setPageRefs("P3", table({{"Z", {"P3", "W"}}, {"Y", {"P3", "U"}}}));
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    for (auto& [page, copies] : doc.pages)
      for (auto& cells : copies)
        for (auto& [name, c] : cells) c->stamp = doc.currentExecutionID();
    doc.staled.clear();
    refs->setReferencesDirty(doc, "P1", std::string("B"), nullptr);
    refs->setReferencesDirty(doc, "P1", std::string("A"), nullptr);
    std::vector<std::string> staled;
    for (FakeCell* c : doc.staled) staled.push_back(c->name());
    ASSERT_EQ(staled.size(), expected.size());
    const auto [got, want] = std::mismatch(staled.begin(), staled.end(), expected.begin());
    EXPECT_TRUE(got == staled.end()) << "at " << (got - staled.begin()) << ": " << *got << " for " << *want;
  }
}

// A return that keeps what it found for each reference in the walk's slot, under a stamp
// unique among returns that it renews when marking a chosen reference; it counts look-ups and
// slots read that it did not fill under the stamp it holds now.
class KeepingDocument : public FakeDocument {
public:
  struct Found {
    const KeepingDocument* by;
    unsigned long long stamp;
    Reference ref;
  };
  CopySet markReference(const Reference& ref, const CopySet& copies, MarkSlot* slot,
                        unsigned long long& given) override {
    ++lookUps;
    given = slot ? stamp : 0;
    if (slot) {
      found.push_back(std::make_unique<Found>(Found{this, stamp, ref}));
      slot->found = found.back().get();
    }
    return mark(ref, copies);
  }
  bool markFound(MarkSlot& slot, unsigned long long given, const CopySet& copies, CopySet& stale) override {
    if (given != stamp) return false;
    const auto* f = static_cast<const Found*>(slot.found);
    if (f->by != this || f->stamp != stamp) ++wrongSlots;
    stale = mark(f->ref, copies);
    return true;
  }
  void currentAll() {
    for (auto& [page, copies] : pages)
      for (auto& cells : copies)
        for (auto& [name, c] : cells) c->stamp = currentExecutionID();
  }
  std::string renewAt;  // the element whose marking renews the stamp
  int lookUps = 0, wrongSlots = 0;

private:
  CopySet mark(const Reference& ref, const CopySet& copies) {
    CopySet stale = setElementDirtyInCopies(ref.pageName, ref.elementName, copies);
    if (ref.elementName == renewAt) stamp = ++stamps();
    return stale;
  }
  static unsigned long long& stamps() {
    static unsigned long long n = 0;
    return n;
  }
  unsigned long long stamp = ++stamps();
  std::vector<std::unique_ptr<Found>> found;
};

// A return's kept slots serve the walks after the first while its stamp stands; a stamp renewed
// while a list is walked has the rest of the list found again, and the whole list in the next
// walk; two returns walking the same tables never read each other's slots. Every walk marks
// the same cells in the same order.
TEST_F(RefManTest, KeptSlotsServeWhileTheirStampStands) {
  auto p1 = std::make_shared<ReferenceTable>();
  p1->set("A", {Reference{"P2", "X"}, Reference{"P2", "Y"}, Reference{"P3", "Z"}});
  refs->setPageRefs("P1", p1);
  refs->setPageRefs("P2", table({{"X", {"P3", "W"}}}));
  KeepingDocument one, other;
  for (KeepingDocument* d : {&one, &other})
    for (auto [p, c] : {std::pair{"P1", "A"}, {"P2", "X"}, {"P2", "Y"}, {"P3", "Z"}, {"P3", "W"}}) d->addCell(p, c);
  struct Walk {
    const char* what;
    KeepingDocument* doc;
    std::string renewAt;
    int lookUps;
  };
  const Walk walks[] = {
      {"first", &one, "", 4},
      {"kept", &one, "", 0},
      {"renewed at the second of three", &one, "Y", 2},
      {"after the renewal", &one, "", 3},
      {"kept again", &one, "", 0},
      {"another return", &other, "", 4},
      {"back to the first", &one, "", 4},
      {"the other again", &other, "", 4},
  };
  for (const Walk& w : walks) {
    SCOPED_TRACE(w.what);
    w.doc->currentAll();
    w.doc->staled.clear();
    w.doc->renewAt = w.renewAt;
    const int before = w.doc->lookUps;
    refs->setReferencesDirty(*w.doc, "P1", std::string("A"), nullptr);
    EXPECT_EQ(w.doc->lookUps - before, w.lookUps);
    std::vector<std::string> staled;
    for (FakeCell* c : w.doc->staled) staled.push_back(c->name());
    EXPECT_EQ(staled, (std::vector<std::string>{"X", "Y", "Z", "W"}));
    EXPECT_EQ(w.doc->wrongSlots, 0);
  }
}

TEST_F(RefManTest, LoadKeepsLatestTableElsePageClass) {
  int built = 0;
  const std::string refClass = ServiceContainer::formatClassNameForYear("ReferenceData");
  addTableOp(refClass, "P1", [&built] {
    ++built;
    return table({{built == 1 ? "First" : "Second", {"P1", "X"}}});
  });
  refs->loadPageRefs("P1");
  refs->loadPageRefs("P1");
  ASSERT_TRUE(refs->tableFor("P1"));
  EXPECT_EQ(refs->tableFor("P1")->find("First"), nullptr);
  EXPECT_NE(refs->tableFor("P1")->find("Second"), nullptr);

  addTableOp(ServiceContainer::formatClassNameForYear("P9"), "P9", [] { return table({{"K", {"P9", "Y"}}}); });
  refs->loadPageRefs("P9");
  ASSERT_TRUE(refs->tableFor("P9"));
  EXPECT_EQ(refs->tableFor("P9")->size(), 1u);

  // An operation that answers something else stores nothing.
  std::dynamic_pointer_cast<TableClass>(ClassRegistry::shared().find(refClass))
      ->addOp("P5_References", [](const OpArgs&) { return std::any(42); });
  refs->loadPageRefs("P5");
  EXPECT_EQ(refs->tableFor("P5"), nullptr);
}

// A return that is also told of update events.
class ObservedDocument : public FakeDocument, public EventObserver {
public:
  explicit ObservedDocument(std::vector<std::string>& log) : log_(log) {}
  void updateYourSelf(ScriptDocument&) override { log_.push_back("return"); }

private:
  std::vector<std::string>& log_;
};

struct NamedObserver : EventObserver {
  NamedObserver(std::string n, std::vector<std::string>& log) : name(std::move(n)), log(log) {}
  void updateYourSelf(ScriptDocument&) override { log.push_back(name); }
  std::string name;
  std::vector<std::string>& log;
};

struct FakeReturns : Service, OpenReturns {
  void forceExecution(ScriptDocument& d) override {
    ++calls;
    d.forceExecution();
  }
  int calls = 0;
};

TEST_F(RefManTest, UpdateEvents) {
  struct Row {
    const char* what;
    int loading;
    bool observers;
    std::optional<std::string> page, element;
    bool cellMarked, forced;
    std::vector<std::string> told;
  };
  const std::vector<std::string> all = {"return", "first", "second"};
  const std::vector<Row> rows = {
      {"element while loading", 1, true, "P", "In", false, false, {}},
      {"element", 0, true, "P", "In", true, false, all},
      {"neither page nor element", 0, true, std::nullopt, std::nullopt, false, true, all},
      {"empty page", 0, true, std::string(), std::nullopt, false, true, all},
      {"page without element", 0, true, "P", std::nullopt, false, false, all},
      {"no observer ever registered", 0, false, "P", "In", true, false, {}},
      {"nested loading", 2, true, "P", "In", false, false, {}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.what);
    EventManager::reset();
    std::vector<std::string> log;
    ObservedDocument d(log);
    d.addCell("P", "In", 0, false);
    d.addCell("P", "Out");
    addScript("P", "Out", [](CurrentContext& c) { assign(c, readNumber(c, "P", "In")); });
    auto tables = table({{"In", {"P", "Out"}}});
    refs->setPageRefs("P", tables);
    d.cellValueInCopy("P", 0, "Out");
    auto first = std::make_shared<NamedObserver>("first", log);
    auto second = std::make_shared<NamedObserver>("second", log);
    if (r.observers) {
      EventManager::addUpdateEventObserver(second);
      EventManager::insertUpdateEventObserver(first, 0);
    }
    for (int i = 0; i < r.loading; ++i) ExecutionState::creatingNewHostFromFile();
    if (r.loading == 2) ExecutionState::endOperation();  // still loading
    const int id = d.host.currentExecutionID();

    EventManager::notifyCellUpdate(d, r.page, r.element, 0);

    EXPECT_EQ(d.cell("P", "Out")->marked, r.cellMarked ? 1 : 0);
    EXPECT_EQ(d.host.currentExecutionID(), r.forced ? id + 1 : id);
    EXPECT_EQ(log, r.told);
    while (ExecutionState::isCreatingNewHostFromFile()) ExecutionState::endOperation();
  }
}

TEST_F(RefManTest, FullRecalcGoesThroughOpenReturns) {
  auto returns = std::make_shared<FakeReturns>();
  ServiceContainer::registerFactory("Documents", [returns] { return returns; });
  EventManager::notifyCellUpdate(doc, std::nullopt, std::nullopt);
  EXPECT_EQ(returns->calls, 1);
  EXPECT_EQ(doc.host.currentExecutionID(), 2);
}

TEST_F(RefManTest, ObserversRemovedCounterNotNegative) {
  std::vector<std::string> log;
  auto o = std::make_shared<NamedObserver>("o", log);
  EventManager::removeUpdateEventObserver(o.get());  // before any registration: nothing
  EXPECT_FALSE(EventManager::hasObserverList());
  EventManager::addUpdateEventObserver(o);
  EventManager::addUpdateEventObserver(o);
  EventManager::removeUpdateEventObserver(o.get());
  EventManager::notifyCellUpdate(doc, std::string("P"), std::nullopt);
  EXPECT_TRUE(log.empty());
  EXPECT_TRUE(EventManager::hasObserverList());

  ExecutionState::endOperation();
  EXPECT_EQ(ExecutionState::counter(), 0);
  {
    LoadingScope loading;
    EXPECT_TRUE(ExecutionState::isCreatingNewHostFromFile());
  }
  EXPECT_FALSE(ExecutionState::isCreatingNewHostFromFile());

  FormChangeEventInfo info("S552", FormChangeEventInfo::InstanceAdded, 1);
  EXPECT_EQ(info.formChangeState, 1);
  EXPECT_STREQ(kFormChangedEvt, "kFormChangedEvt");
}

}  // namespace
