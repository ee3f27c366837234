// Recalculation when a return's shape changes: forms and copies added or removed, pages
// included by a script, and the changed flag around them.
#include <gtest/gtest.h>

#include "DocumentFixture.h"
#include "FakeLoader.h"
#include "ReturnTest.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RefMan.h"
#include "engine/documents/PageCopyPaste.h"
#include "savefile/FileStructure.h"

namespace ld {
namespace {

using testing::addScriptedPage;
using testing::CellScript;
using testing::entry;
using testing::FakeLoader;
using testing::ScriptedCell;

using testing::ctxOf;
DocumentImpl& docOf(CurrentContext& ctx) { return *dynamic_cast<DocumentImpl*>(ctx.document()); }
void setNumber(CurrentContext& ctx, Decimal d) { ctx.currentDocElementWrap()->setDoubleResult(d); }

using Script = CellScript;
using Cell = ScriptedCell;

// A page class of this year whose cells are inputs or computed by the given scripts.
void addPage(const std::string& pageName, std::vector<Cell> cells, Script pageFunction = nullptr) {
  auto more = [pageName, hasFunction = bool(pageFunction)](PageBuilder& b, const std::any& page,
                                                           const std::any& owner) {
    if (pageName == "S1") {
      DiagnosticInfoArgs big;
      big.Identifier = "BigAmount";
      big.Form = "S1";
      big.Page = "S1";
      big.Category = "General";
      big.Severity = "Error";
      big.Title = "Amount above 25";
      big.Script = "S1Big:";
      b.registerPageDiagnostics(owner, "S1", {big});
    }
    if (hasFunction) {
      PageFunctionArgs pf;
      const std::string sel = pageName + "_PF_Script:";
      pf.Name = "PF";
      pf.ScriptSel = sel;
      b.addPageFunction(page, owner, pf);
    }
  };
  addScriptedPage(pageName, std::move(cells), more, [pageName, pageFunction](TableClass& cls) {
    if (pageFunction)
      cls.addOp(pageName + "_PF_Script:", [pageFunction](const OpArgs& a) {
        auto& ctx = ctxOf(a);
        // It notes its runs outside the return: a script the return cannot skip.
        ctx.noteUntrackedCall();
        pageFunction(ctx);
        setNumber(ctx, Decimal(0));
        return std::any();
      });
  });
}

std::vector<int>& doubleRuns() {
  static std::vector<int> runs;
  return runs;
}
std::vector<int>& pageFunctionRuns() {
  static std::vector<int> runs;
  return runs;
}

Decimal amountOf(CurrentContext& ctx, int copy) {
  return ctx.readCellInCopy("S1", copy, "Amount")->doubleValue();
}

// Form S1 (copies) has Amount, Prev (the previous copy's Amount) and No (the copy's number,
// counted from 1). Form TOT sums, counts and tests S1; its page function includes form S2
// once the total passes 100. S2's Seen reads the total.
void registerTaxYear() {
  addPage("S1", {{"Amount", nullptr},
                 {"Prev",
                  [](CurrentContext& ctx) {
          int k = ctx.CurrentMultiple();
          setNumber(ctx, k > 0 ? amountOf(ctx, k - 1) : Decimal(0));
                  }},
                 {"No", [](CurrentContext& ctx) { setNumber(ctx, Decimal(ctx.CurrentMultiple() + 1)); }}});
  addPage("TOT",
          {{"Total",
            [](CurrentContext& ctx) {
              Decimal sum;
              for (int k = 0; k < docOf(ctx).formInstanceCount("S1"); ++k) sum = sum + amountOf(ctx, k);
              setNumber(ctx, sum);
            }},
           {"Count", [](CurrentContext& ctx) { setNumber(ctx, Decimal(docOf(ctx).formInstanceCount("S1"))); }},
           {"Has", [](CurrentContext& ctx) { setNumber(ctx, Decimal(docOf(ctx).ifForm("S1") ? 1 : 0)); }}},
          [](CurrentContext& ctx) {
            if (ctx.readCell("TOT", "Total")->doubleValue() > Decimal(100)) docOf(ctx).includePage("S2");
          });
  auto diags = std::make_shared<TableClass>("TaxDiagnosticsT22013");
  diags->addOp("S1Big:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    ctx.currentDocElementWrap()->setBoolResult(amountOf(ctx, ctx.CurrentMultiple()) > Decimal(25));
    return std::any();
  });
  ClassRegistry::shared().registerClass(diags);
  // S3 (copies): Double is twice the copy's own Amount; its page function notes the copy it
  // runs for and reads Double. TOT's S3Total sums the amounts of every copy.
  addPage("S3", {{"Amount", nullptr},
                 {"Double",
                  [](CurrentContext& ctx) {
          doubleRuns().push_back(ctx.CurrentMultiple());
          setNumber(ctx, ctx.readCell("S3", "Amount")->doubleValue() * Decimal(2));
                  }}},
          [](CurrentContext& ctx) {
            pageFunctionRuns().push_back(ctx.CurrentMultiple());
            ctx.readCell("S3", "Double");
          });
  addPage("S3T", {{"S3Total", [](CurrentContext& ctx) {
          Decimal sum;
          for (int k = 0; k < docOf(ctx).formInstanceCount("S3"); ++k)
          sum = sum + ctx.readCellInCopy("S3", k, "Amount")->doubleValue();
          setNumber(ctx, sum);
          }}});
  addPage("S2", {{"Seen", [](CurrentContext& ctx) { setNumber(ctx, ctx.readCell("TOT", "Total")->doubleValue()); }},
                 {"Has", [](CurrentContext& ctx) { setNumber(ctx, Decimal(docOf(ctx).ifForm("S1") ? 1 : 0)); }}});
}

// BR (copies) reads as a script's cell reads do, each read keeping the cell it found in one
// call site for every copy: Mine its own copy's Amount, Last the last copy of S1's, Second
// S1's second copy's, Gone a cell that does not exist. MineSame and LastSame read as Mine
// and Last through a site handed the same arguments on every run, asking what it keeps first.
void registerKeptReads() {
  auto kept = [](const char* page, const char* cell, int copy, bool same = false) -> Script {
    auto site = std::make_shared<CallSite>();
    site->sameArgs = same;
    TaxValuePtr pageArg = TaxValue::initString(std::string(page)), cellArg = TaxValue::initString(std::string(cell));
    return [=](CurrentContext& ctx) {
      TaxValuePtr v = same ? ctx.readKept(*site) : nullptr;
      if (!v) v = copy < 0 ? ctx.readCell(pageArg, cellArg, *site) : ctx.readCopy(pageArg, copy, cellArg, *site);
      setNumber(ctx, v->isNil() || v->isElementMissing() ? Decimal(-1) : v->doubleValue());
    };
  };
  addPage("BR", {{"Amount", nullptr},
                 {"Mine", kept("BR", "Amount", -1)},
                 {"Last", kept("S1", "Amount", -1)},
                 {"Second", kept("S1", "Amount", 1)},
                 {"Gone", kept("BR", "Nope", -1)},
                 {"MineSame", kept("BR", "Amount", -1, true)},
                 {"LastSame", kept("S1", "Amount", -1, true)}});
}

std::vector<int>& removerRuns() {
  static std::vector<int> runs;
  return runs;
}

// PFA's page function removes, as its Switch says, form PFB (1) or PFB's second copy (2);
// with 3, PFB's first copy removes its second as its own page function runs. PFB's page
// function notes the copies it runs for.
void registerRemovingPageFunctions() {
  auto switchOf = [](CurrentContext& ctx) { return ctx.readCell("PFA", "Switch")->doubleValue(); };
  addPage("PFA", {{"Switch", nullptr}}, [switchOf](CurrentContext& ctx) {
    const Decimal s = switchOf(ctx);
    if (s == Decimal(1)) docOf(ctx).removeFormByMode("PFB", 1, false);
    if (s == Decimal(2) && docOf(ctx).formInstanceCount("PFB") > 1) docOf(ctx).removeFormCopy("PFB", 1);
  });
  addPage("PFB", {{"Amount", nullptr}}, [switchOf](CurrentContext& ctx) {
    removerRuns().push_back(ctx.CurrentMultiple());
    if (switchOf(ctx) == Decimal(3) && ctx.CurrentMultiple() == 0 && docOf(ctx).formInstanceCount("PFB") > 1)
      docOf(ctx).removeFormCopy("PFB", 1);
  });
}

// The dependents tables as they are derived from those scripts: a form test and a copy
// count depend on the page's first cell.
void registerReferences() {
  auto refs = ServiceContainer::container().referenceManager();
  auto s1 = std::make_shared<ReferenceTable>();
  s1->set("Amount", {Reference{"S1", "Prev"}, Reference{"TOT", "Total"}, Reference{"TOT", "Has"}, Reference{"TOT", "Count"},
          Reference{"S2", "Has"}});
  refs->setPageRefs("S1", s1);
  auto tot = std::make_shared<ReferenceTable>();
  tot->set("Total", {Reference{"S2", "Seen"}});
  refs->setPageRefs("TOT", tot);
  auto s3 = std::make_shared<ReferenceTable>();
  s3->set("Amount", {Reference{"S3", "Double", true}, Reference{"S3T", "S3Total"}});
  s3->set("Double", {Reference{"S3", "PF", true}});
  refs->setPageRefs("S3", s3);
  auto pfa = std::make_shared<ReferenceTable>();
  pfa->set("Switch", {Reference{"PFA", "PF"}, Reference{"PFB", "PF"}});
  refs->setPageRefs("PFA", pfa);
}

class ShapeChangeTest : public testing::ReturnTest {
protected:
  void SetUp() override {
    startServices([](FakeLoader& l) {
      l.add("Ontario", entry("S1", {"S1"}, "Ontario", false, true));
      l.add("Ontario", entry("TOT", {"TOT"}, "Ontario", true));
      l.add("Ontario", entry("S2", {"S2"}, "Ontario"));
      l.add("Ontario", entry("S3", {"S3"}, "Ontario", false, true));
      l.add("Ontario", entry("S3T", {"S3T"}, "Ontario"));
      l.add("Ontario", entry("BR", {"BR"}, "Ontario", false, true));
      l.add("Ontario", entry("PFA", {"PFA"}, "Ontario"));
      l.add("Ontario", entry("PFB", {"PFB"}, "Ontario", false, true));
    });
    registerTaxYear();
    registerKeptReads();
    registerRemovingPageFunctions();
    registerReferences();
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
    doc->includeForm("TOT");
  }
  // S1 with copies holding 10, 20, 30 and every computed cell read once.
  void threeCopies() {
    doc->includeForm("S1");
    doc->includeFormCopy("S1", 2);
    for (int k = 0; k < 3; ++k) type("S1", k, "Amount", 10 * (k + 1));
    readAll();
  }
  void readAll() {
    for (const char* c : {"Total", "Count", "Has"}) number("TOT", 0, c);
    for (int k = 0; k < doc->formInstanceCount("S1"); ++k)
      for (const char* c : {"Prev", "No"}) number("S1", k, c);
  }

  // The copies on which an amount above 25 is reported.
  std::vector<int> bigAmounts() {
    std::vector<int> out;
    for (const auto& d : doc->errorManager().getErrors(false))
      if (d->name() == "BigAmount") out.push_back(d->instanceID());
    return out;
  }

};

TEST_F(ShapeChangeTest, FormTestsFollowFormComingAndGoing) {
  readAll();
  EXPECT_EQ(number("TOT", 0, "Has"), Decimal(0));
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(0));
  doc->includePage("S1");
  EXPECT_EQ(number("TOT", 0, "Has"), Decimal(1));
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(1));
  type("S1", 0, "Amount", 40);
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(40));
  doc->removeFormByMode("S1", 1, true);
  EXPECT_EQ(number("TOT", 0, "Has"), Decimal(0));
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(0));
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(0));
  // Included again, the form comes back empty and counted once more.
  ASSERT_TRUE(doc->includePage("S1"));
  EXPECT_EQ(number("TOT", 0, "Has"), Decimal(1));
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(1));
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(0));
  EXPECT_EQ(doc->errorManager().pageDiags().at("S1").size(), 1u);
}

// A change in one copy makes the readers of that copy alone stale when they read only their
// own copy, and runs the page functions of the copies the walk reached, also where the cell
// it reached was stale already; readers of every copy are reached in every copy.
TEST_F(ShapeChangeTest, CopyChangeReachesCopiesThatReadIt) {
  struct Case {
    const char* what;
    bool sameCopy;
    bool staleBefore;
    std::vector<int> doubled, pageFunctions;
  };
  const Case cases[] = {
      {"own copy", true, false, {1}, {1}},
      {"own copy, all stale before", true, true, {1}, {1}},
      // Reached in every copy; where the amount did not change, Double stands without a run.
      {"any copy", false, false, {1}, {0, 1, 2}},
  };
  doc->includeForm("S3T");
  doc->includeForm("S3");
  doc->includeFormCopy("S3", 2);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    auto s3 = std::make_shared<ReferenceTable>();
    s3->set("Amount", {Reference{"S3", "Double", c.sameCopy}, Reference{"S3T", "S3Total"}});
    s3->set("Double", {Reference{"S3", "PF", c.sameCopy}});
    ServiceContainer::container().referenceManager()->setPageRefs("S3", s3);
    for (int k = 0; k < 3; ++k) type("S3", k, "Amount", 10 * (k + 1));
    for (int k = 0; k < 3; ++k) number("S3", k, "Double");
    number("S3T", 0, "S3Total");
    if (c.staleBefore) doc->forceExecution();
    doubleRuns().clear();
    pageFunctionRuns().clear();
    type("S3", 1, "Amount", 25);
    EXPECT_EQ(pageFunctionRuns(), c.pageFunctions);
    EXPECT_EQ(doubleRuns(), c.doubled);  // through the page functions
    for (int k = 0; k < 3; ++k) EXPECT_EQ(number("S3", k, "Double"), Decimal(k == 1 ? 50 : 20 * (k + 1)));
    EXPECT_EQ(number("S3T", 0, "S3Total"), Decimal(65));
  }
  // An added copy runs its own page functions; the earlier copies read nothing it changed.
  registerReferences();
  pageFunctionRuns().clear();
  doc->includeCopy("S3", 3);
  ASSERT_FALSE(pageFunctionRuns().empty());
  for (int k : pageFunctionRuns()) EXPECT_EQ(k, 3);
  type("S3", 3, "Amount", 5);
  EXPECT_EQ(number("S3T", 0, "S3Total"), Decimal(70));
  EXPECT_EQ(number("S3", 3, "Double"), Decimal(10));
}

TEST_F(ShapeChangeTest, AddedCopyCountsAtOnce) {
  threeCopies();
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(60));
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(3));
  doc->includeFormCopy("S1", 3);
  EXPECT_EQ(number("TOT", 0, "Count"), Decimal(4));
  EXPECT_EQ(number("S1", 3, "No"), Decimal(4));
  EXPECT_EQ(number("S1", 3, "Prev"), Decimal(30));
  type("S1", 3, "Amount", 5);
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(65));
}

// Copies appended one by one are marked as the others are: a new copy's Prev follows the copy
// before it when that one is typed over after the new one read it, and the count and the total
// follow every copy.
TEST_F(ShapeChangeTest, AppendedCopiesAreMarkedAsTheOthers) {
  threeCopies();
  for (int k = 3; k < 6; ++k) {
    SCOPED_TRACE(k);
    doc->includeCopy("S1", k);
    type("S1", k, "Amount", 10 * (k + 1));
    EXPECT_EQ(number("S1", k, "Prev"), Decimal(10 * k));
    type("S1", k - 1, "Amount", 7 * k);
    EXPECT_EQ(number("S1", k, "Prev"), Decimal(7 * k));
    EXPECT_EQ(number("TOT", 0, "Count"), Decimal(k + 1));
  }
  // 10 + 20 + 21 + 28 + 35 + 60.
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(174));
}

// Removing a copy: the later copies move down and whatever reads them follows.
TEST_F(ShapeChangeTest, RemovedCopyRenumbersLaterOnes) {
  struct Case {
    int removed;
    std::vector<int> amounts, prev, no;
    int total;
    std::vector<int> big;  // copies reported with an amount above 25
  };
  const Case cases[] = {
      {0, {20, 30}, {0, 20}, {1, 2}, 50, {1}},
      {1, {10, 30}, {0, 10}, {1, 2}, 40, {1}},
      {2, {10, 20}, {0, 10}, {1, 2}, 30, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.removed);
    doc->removeFormByMode("S1", 1, false);
    threeCopies();
    EXPECT_TRUE(doc->removeFormCopy("S1", c.removed));
    ASSERT_EQ(doc->formInstanceCount("S1"), 2);
    EXPECT_EQ(bigAmounts(), c.big);
    EXPECT_EQ(number("TOT", 0, "Count"), Decimal(2));
    EXPECT_EQ(number("TOT", 0, "Total"), Decimal(c.total));
    for (int k = 0; k < 2; ++k) {
      EXPECT_EQ(number("S1", k, "Amount"), Decimal(c.amounts[k]));
      EXPECT_EQ(number("S1", k, "Prev"), Decimal(c.prev[k]));
      EXPECT_EQ(number("S1", k, "No"), Decimal(c.no[k]));
    }
  }
}

TEST_F(ShapeChangeTest, RemovedCopyTakesOnlyItsOwnValues) {
  threeCopies();
  for (int k = 0; k < 3; ++k) {
    cell("S1", k, "Prev")->setValue(TaxValue::initDouble(Decimal(100 + k)));
    cell("S1", k, "Amount")->setPrevYearValue(std::to_string(7 + k));
  }
  ASSERT_EQ(doc->illegitimateOverriddenCellsCount(), 3);
  doc->removeFormCopy("S1", 1);
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 2);
  EXPECT_EQ(doc->systemText("IllegtimateOverridenCellsCount"), "2");
  EXPECT_EQ(number("S1", 0, "Prev"), Decimal(100));
  EXPECT_EQ(number("S1", 1, "Prev"), Decimal(102));
  EXPECT_EQ(cell("S1", 1, "Amount")->prevYearValue(), std::optional<std::string>("9"));
  ASSERT_EQ(doc->allOverrides(doc->illegOverriddenElements()).size(), 2u);
  // Giving the former third copy back to its script reads the first copy's amount.
  cell("S1", 1, "Prev")->setValue(TaxValue::initNil());
  EXPECT_EQ(number("S1", 1, "Prev"), Decimal(10));
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 1);

  // Saved and read back, each copy keeps what it had.
  FileStructure file;
  doc->save(file);
  auto opened = FileStructure::fromPlainImage(file.byteRepresentation());
  ASSERT_TRUE(opened->startNextReturn());
  std::shared_ptr<DocumentImpl> copy;
  {
    LoadingScope loading;
    copy = std::make_shared<DocumentImpl>();
    for (auto& [k, v] : opened->environmentValues()) copy->setAppSystemValue(k, v);
    auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
    copy->loadForms({cat->formForProvince("Ontario", "S1", "")}, false,
                                          false);
    copy->loadFormFrom("S1", *opened);
  }
  copy->forceExecution();
  ASSERT_EQ(copy->formInstanceCount("S1"), 2);
  EXPECT_EQ(copy->illegitimateOverriddenCellsCount(), 1);
  EXPECT_EQ(copy->cellValueInCopy("S1", 0, "Prev")->doubleValue(), Decimal(100));
  EXPECT_EQ(copy->cellValueInCopy("S1", 1, "Amount")->doubleValue(), Decimal(30));
}

TEST_F(ShapeChangeTest, ScriptIncludedPageReadByDependents) {
  threeCopies();
  EXPECT_FALSE(doc->isFormLoaded("S2"));
  type("S1", 2, "Amount", 90);  // total 120: TOT's page function includes S2
  ASSERT_TRUE(doc->isFormLoaded("S2"));
  EXPECT_EQ(number("S2", 0, "Seen"), Decimal(120));
  EXPECT_EQ(number("S2", 0, "Has"), Decimal(1));
  type("S1", 0, "Amount", 15);
  EXPECT_EQ(number("S2", 0, "Seen"), Decimal(125));
  doc->removeFormCopy("S1", 2);
  EXPECT_EQ(number("S2", 0, "Seen"), Decimal(35));
  doc->removeFormByMode("S1", 1, true);
  EXPECT_EQ(number("S2", 0, "Has"), Decimal(0));
  EXPECT_EQ(number("S2", 0, "Seen"), Decimal(0));
}

// A pasted copy takes the buffered values and override marks; its previous-year values stay
// its own, and whatever reads it is computed again.
TEST_F(ShapeChangeTest, PastedCopyRecalcsKeepsPriorYear) {
  threeCopies();
  cell("S1", 0, "Prev")->setValue(TaxValue::initDouble(Decimal(100)));
  cell("S1", 1, "Amount")->setPrevYearValue("8");
  ASSERT_EQ(doc->illegitimateOverriddenCellsCount(), 1);
  readAll();
  doc->setDirty(false);
  FormDocElement& s1 = *doc->findForm("S1");

  ASSERT_EQ(bigAmounts(), std::vector<int>{2});
  PageCopyPasteMgr first;
  first.copyFormInstance(s1, 0);
  ASSERT_TRUE(first.pasteFormInstance(s1, 1));
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(number("S1", 1, "Amount"), Decimal(10));
  EXPECT_EQ(number("S1", 1, "Prev"), Decimal(100));  // overridden in the copied copy
  EXPECT_EQ(number("S1", 1, "No"), Decimal(2));     // computed for the copy pasted into
  EXPECT_EQ(number("S1", 2, "Prev"), Decimal(10));
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(50));
  EXPECT_EQ(cell("S1", 1, "Amount")->prevYearValue(), std::optional<std::string>("8"));
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 2);
  EXPECT_EQ(doc->illegOverriddenElements().at("S1").count(1), 1u);

  PageCopyPasteMgr third;
  third.copyFormInstance(s1, 2);
  third.pasteFormInstance(s1, 1);
  EXPECT_EQ(number("S1", 1, "Amount"), Decimal(30));
  EXPECT_EQ(number("S1", 1, "Prev"), Decimal(10));  // given back to its script
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(70));
  EXPECT_EQ(bigAmounts(), (std::vector<int>{1, 2}));
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 1);
  EXPECT_EQ(doc->illegOverriddenElements().at("S1").count(1), 0u);

  // A page alone goes into the copy of the page it is pasted on.
  PageCopyPasteMgr page;
  page.copyPage(*s1.findElementInstance("S1", 0));
  page.pastePage(*s1.findElementInstance("S1", 2));
  EXPECT_EQ(number("S1", 2, "Amount"), Decimal(10));
  EXPECT_EQ(number("S1", 2, "No"), Decimal(3));
  EXPECT_EQ(number("TOT", 0, "Total"), Decimal(50));
}

TEST_F(ShapeChangeTest, OnlyUserChangesMarkReturnChanged) {
  threeCopies();
  doc->setDirty(false);
  doc->forceExecution();
  readAll();
  doc->executePageFunctions();
  doc->calculateAll();
  EXPECT_FALSE(doc->dirty()) << "recalculation alone";

  const std::vector<std::pair<const char*, std::function<void()>>> changes = {
      {"typed", [&] { type("S1", 0, "Amount", 11); }},
      {"copy added", [&] { doc->includeFormCopy("S1", 3); }},
      {"copy removed", [&] { doc->removeFormCopy("S1", 0); }},
      {"form added", [&] { doc->includePage("S2"); }},
      {"form removed", [&] { doc->removeFormByMode("S2", 1, false); }},
  };
  for (const auto& [what, change] : changes) {
    doc->setDirty(false);
    change();
    EXPECT_TRUE(doc->dirty()) << what;
    doc->setDirty(false);
    doc->forceExecution();
    readAll();
    EXPECT_FALSE(doc->dirty()) << what << ", then recalculated";
  }
}

// A read keeps the cell it found only while no copy, page or form comes or goes: after each
// change of shape every copy of BR reads what the document holds then.
TEST_F(ShapeChangeTest, KeptReadsFollowCopiesAndForms) {
  doc->includeForm("BR");
  doc->includeCopy("BR", 1);
  type("BR", 0, "Amount", 1);
  type("BR", 1, "Amount", 2);
  threeCopies();  // S1: 10, 20, 30
  struct Step {
    const char* what;
    std::function<void()> change;
    std::vector<int> mine;  // per copy of BR
    int last, second;
  };
  const Step steps[] = {
      {"as made", [] {}, {1, 2}, 30, 20},
      {"last copy removed", [this] { doc->removeFormCopy("S1", 2); }, {1, 2}, 20, 20},
      {"copy added", [this] {
         doc->includeCopy("S1", 2);
         type("S1", 2, "Amount", 70);
       }, {1, 2}, 70, 20},
      {"first copy removed, the others renumbered",
       [this] { doc->removeFormCopy("S1", 0); }, {1, 2}, 70, 70},
      {"form removed", [this] { doc->removeFormByMode("S1", 1, true); }, {1, 2}, -1, -1},
      {"form added again", [this] {
         doc->includePage("S1");
         type("S1", 0, "Amount", 5);
       }, {1, 2}, 5, -1},
      {"reader's first copy removed", [this] { doc->removeFormCopy("BR", 0); }, {2}, 5, -1},
      {"reader's copy added", [this] {
         doc->includeCopy("BR", 1);
         type("BR", 1, "Amount", 9);
       }, {2, 9}, 5, -1},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    // Twice: once finding the cells, once with what was kept.
    for (int round = 0; round < 2; ++round) {
      doc->forceExecution();
      ASSERT_EQ(doc->formInstanceCount("BR"), static_cast<int>(step.mine.size()));
      for (int k = 0; k < doc->formInstanceCount("BR"); ++k) {
        EXPECT_EQ(number("BR", k, "Mine"), Decimal(step.mine[static_cast<size_t>(k)]));
        EXPECT_EQ(number("BR", k, "Last"), Decimal(step.last));
        EXPECT_EQ(number("BR", k, "Second"), Decimal(step.second));
        EXPECT_EQ(number("BR", k, "Gone"), Decimal(-1));
        EXPECT_EQ(number("BR", k, "MineSame"), Decimal(step.mine[static_cast<size_t>(k)]));
        EXPECT_EQ(number("BR", k, "LastSame"), Decimal(step.last));
      }
    }
  }
}

// What an edit marks is found once and kept while no cell, page, copy or form comes or goes:
// after each change of shape, every copy typed into (twice: finding, then keeping) makes its
// own Double and the total over the copies stale again.
TEST_F(ShapeChangeTest, MarkedCellsFollowCopiesAndPagesComingAndGoing) {
  doc->includeForm("S3T");
  doc->includeForm("S3");
  doc->includeFormCopy("S3", 2);
  struct Step {
    const char* what;
    std::function<void()> change;
    int copies;
  };
  const Step steps[] = {
      {"as made", [] {}, 3},
      {"middle copy removed", [this] { doc->removeFormCopy("S3", 1); }, 2},
      {"copy added again", [this] { doc->includeCopy("S3", 2); }, 3},
      {"totals form removed and added again", [this] {
         doc->removeFormByMode("S3T", 1, true);
         doc->includeForm("S3T");
       }, 3},
      {"form removed and added again", [this] {
         doc->removeFormByMode("S3", 1, true);
         doc->includePage("S3");
         doc->includeCopy("S3", 1);
       }, 2},
  };
  int amount = 1;
  for (const auto& step : steps) {
    SCOPED_TRACE(step.what);
    step.change();
    ASSERT_EQ(doc->formInstanceCount("S3"), step.copies);
    for (int round = 0; round < 2; ++round) {
      // Everything current before the edits, so that only marking makes it stale.
      for (int k = 0; k < step.copies; ++k) number("S3", k, "Double");
      number("S3T", 0, "S3Total");
      int total = 0;
      for (int k = 0; k < step.copies; ++k) {
        type("S3", k, "Amount", amount);
        EXPECT_EQ(number("S3", k, "Double"), Decimal(2 * amount));
        total += amount++;
      }
      EXPECT_EQ(number("S3T", 0, "S3Total"), Decimal(total));
    }
  }
}

// A form of one copy is marked through the cell kept for it until a copy is appended: from then
// on an edit of either copy makes that copy's Double stale, and the total over the copies.
TEST_F(ShapeChangeTest, CellsOfAFormOfOneCopyAreMarkedInCopiesAppendedLater) {
  doc->includeForm("S3T");
  doc->includeForm("S3");
  int amount = 1;
  for (int copies = 1; copies <= 3; ++copies) {
    SCOPED_TRACE(copies);
    if (copies > 1) doc->includeCopy("S3", copies - 1);
    ASSERT_EQ(doc->formInstanceCount("S3"), copies);
    for (int round = 0; round < 2; ++round) {
      int total = 0;
      for (int k = 0; k < copies; ++k) {
        for (int j = 0; j < copies; ++j) number("S3", j, "Double");
        number("S3T", 0, "S3Total");
        type("S3", k, "Amount", amount);
        EXPECT_EQ(number("S3", k, "Double"), Decimal(2 * amount));
        total += amount++;
      }
      EXPECT_EQ(number("S3T", 0, "S3Total"), Decimal(total));
    }
  }
}

// Page functions whose page or copy a script removed during the same run of page functions
// do not run: the form removed by an earlier page's function, a copy removed before the page's
// turn, or a copy removed by the function of an earlier copy of the same page.
TEST_F(ShapeChangeTest, PageFunctionsOfPagesRemovedMeanwhileDoNotRun) {
  struct Case {
    int switchTo;
    int copies;  // of PFB before
    int copiesLeft;  // of PFB; -1: the form is gone
    std::vector<int> runs;  // the copies PFB's function ran for
  };
  // Removing a copy runs the form's functions twice itself (the walk of its page, then the
  // form's own run), before the page's turn in the edit's run; removed by copy 0's function,
  // the copy goes while that function runs, which the inner runs do not run again; a later
  // copy, renumbered, runs in both inner runs and then in its turn under its new number.
  const Case cases[] = {{1, 2, -1, {}}, {2, 2, 1, {0, 0, 0}}, {3, 2, 1, {0}}, {3, 3, 2, {0, 1, 1, 1}}};
  doc->includeForm("PFA");
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.switchTo << " with " << c.copies << " copies");
    type("PFA", 0, "Switch", 0);
    if (!doc->isFormLoaded("PFB")) doc->includeForm("PFB");
    while (doc->formInstanceCount("PFB") > c.copies) doc->removeFormCopy("PFB", doc->formInstanceCount("PFB") - 1);
    doc->includeCopy("PFB", c.copies - 1);
    ASSERT_EQ(doc->formInstanceCount("PFB"), c.copies);
    removerRuns().clear();
    type("PFA", 0, "Switch", c.switchTo);
    EXPECT_EQ(doc->isFormLoaded("PFB") ? doc->formInstanceCount("PFB") : -1, c.copiesLeft);
    // The first copy runs unless its form went before its turn; the second never does.
    EXPECT_EQ(removerRuns(), c.runs);
  }
}

}  // namespace
}  // namespace ld
