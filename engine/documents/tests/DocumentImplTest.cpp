/*
 * Drives a DocumentImpl, a whole return, through loading, editing, recalculating, overriding,
 * diagnosing, copying, saving and reopening. The fixture registers page classes whose builders
 * make the cells, a catalogue that groups pages into forms, and references that say which cells to
 * recalculate after a change. A test includes forms by name, types into cells and reads others,
 * which brings their scripts to run. File tests save into a FileStructure, turn it into bytes and
 * open those as a second return to compare with the first. Classes, services and notifications are
 * shared by the process, so the fixture sets them up anew for each test, before it makes the
 * return.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentFixture.h"
#include "FakeLoader.h"
#include "ReturnTest.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/Documents.h"
#include "engine/documents/PageCopyPaste.h"
#include "engine/documents/ReturnOpener.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/PageDocument.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RefMan.h"
#include "foundation/NotificationCenter.h"
#include "savefile/FileStructure.h"

namespace ld {
namespace {

using testing::entry;
using testing::FakeLoader;

using testing::ctxOf;

// Counts page function runs outside any return. SetUp sets it back to zero, and tests compare
// differences, as loading a form may already run the function.
int pageFunctionRuns = 0;

using PageBody = std::function<void(PageBuilder&, const std::any& page, const std::any& doc)>;

// Registers a class whose builder operation begins the page and lets the body fill it. The builder
// arrives as argument 0 and the page's owner as argument 1. The class is returned so that callers
// can still add the scripts its cells name; the registry holds the same object, so later additions
// are found.
std::shared_ptr<TableClass> addPage(const std::string& pageName, PageBody body) {
  auto cls = std::make_shared<TableClass>(pageName + "T22013");
  cls->addOp(pageName + "_Func:", [pageName, body](const OpArgs& a) -> std::any {
    auto* b = std::any_cast<PageBuilder*>(a.at(0));
    PageDocumentArgs pa;
    pa.Name = pageName;
    std::any page =
        b->beginSplitPage(
            a.at(1), pa);
    body(*b, page, a.at(1));
    return page;
  });
  ClassRegistry::shared().registerClass(cls);
  return cls;
}

// Makes a cell that takes typed values: it has no script, so nothing recalculates it.
void inputCell(PageBuilder& b, const std::any& page, const std::any& doc, const std::string& name) {
  UserEntryFieldArgs f;
  f.Name = name;
  f.DataEntry = true;
  b.addUserEntryField(
      page, doc, f);
}

// S1: Amount (input), Note (input), Double = 2 x Amount (calculated), a page function and
// one diagnostic; S1_2: Memo (input); S2: Other (input); the form MISS names a page with
// no class.
void registerTaxYear() {
  auto s1 = addPage("S1", [](PageBuilder& b, const std::any& page, const std::any& doc) {
    inputCell(b, page, doc, "Amount");
    inputCell(b, page, doc, "Note");
    UserEntryFieldArgs d;
    d.Name = "Double";
    // This selector is the only tie between the cell and its script; it has to equal the name of
    // the operation added to the class below.
    d.ScriptSel = "S1_Double_Script:";
    d.HasScript = true;
    d.IsCalculated = true;
    b.addUserEntryField(
        page, doc, d);
    PageFunctionArgs pf;
    pf.Name = "PF";
    pf.ScriptSel = "S1_PF_Script:";
    b.addPageFunction(page, doc, pf);
    DiagnosticInfoArgs big;
    big.Identifier = "BigAmount";
    big.Form = "S1";
    big.Page = "S1";
    big.Category = "General";
    big.Severity = "Error";
    big.Title = "Amount above 100";
    // Unlike the cell scripts, this one is looked up in the year's diagnostics class and not in
    // the page's class.
    big.Script = "S1Big:";
    big.targets.push_back({"S1", "Amount", "Lower it", "Baissez-le"});
    b.registerPageDiagnostics(doc, "S1", {big});
  });
  s1->addOp("S1_Double_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // The read gives no copy number and gets the copy being calculated: Amounts of 10 and 80 in
    // two copies give 20 and 160.
    ctx.currentDocElementWrap()->setDoubleResult(ctx.readCell("S1", "Amount")->doubleValue() *
            Decimal(2));
    return std::any();
  });
  s1->addOp("S1_PF_Script:", [](const OpArgs& a) {
    // It counts its runs outside the return: a script the return cannot skip.
    ctxOf(a).noteUntrackedCall();
    ++pageFunctionRuns;
    ctxOf(a).currentDocElementWrap()->setDoubleResult(Decimal(pageFunctionRuns));
    return std::any();
  });
  addPage("S1_2", [](PageBuilder& b, const std::any& page, const std::any& doc) { inputCell(b, page, doc, "Memo"); });
  addPage("S2", [](PageBuilder& b, const std::any& page, const std::any& doc) { inputCell(b, page, doc, "Other"); });
  // Pages without cells are enough here, since the tests look only at whether these forms load,
  // replace each other or are reported.
  for (const char* name : {"MISS", "T1159", "T1_1N"}) addPage(name, [](PageBuilder&, const std::any&, const std::any&) {});

  auto diags = std::make_shared<TableClass>("TaxDiagnosticsT22013");
  diags->addOp("S1Big:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // Reads the copy the record belongs to, so each copy is judged by its own value. The limit is
    // strict: an Amount of 50 gives 100 and passes, 80 gives 160 and fails.
    auto v = ctx.readCellInCopy("S1", ctx.CurrentMultiple(), "Double");
    ctx.currentDocElementWrap()->setBoolResult(v->doubleValue() > Decimal(100));
    return std::any();
  });
  ClassRegistry::shared().registerClass(diags);
}

// One form-changed notification reduced to three values. The defaulted equality lets a whole
// vector be compared at once, so the order of the notifications is checked too.
struct FormEvent {
  std::string form;
  long long state, instance;
  bool operator==(const FormEvent&) const = default;
};

// SetUp follows a fixed order: the services come first because the references are stored in their
// reference manager, then the classes, and the return last, so that it finds all of them. The
// observer is in place before the return exists and sees its changes from the start.
class DocumentImplTest : public testing::ReturnTest {
protected:
  void SetUp() override {
    pageFunctionRuns = 0;
    startServices([](FakeLoader& l) {
      // Two pages belong to this form, so a copy of S1 is a copy of both S1 and S1_2, and either
      // page name leads to the form.
      l.add("Ontario", entry("S1", {"S1", "S1_2"}, "Ontario", true, true));
      l.add("Ontario", entry("S2", {"S2"}, "Ontario"));
      l.add("Ontario", entry("MISS", {"MISS", "NOPE"}, "Ontario"));
      l.add("Ontario", entry("T1159", {"T1159"}, "Ontario"));
      l.add("Ontario", entry("T1_1N", {"T1_1N"}, "Ontario"));
    });
    registerTaxYear();
    auto refs = std::make_shared<ReferenceTable>();
    // The key is the cell that changes and the list holds the cells that depend on it. Typing an
    // Amount marks Double stale through this entry.
    refs->set("Amount", {Reference{"S1", "Double"}});
    ServiceContainer::container().referenceManager()->setPageRefs("S1", refs);
    events = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, nullptr, [this](const Notification& n) {
      const PlistDict* info = n.userInfo.at(kFormInfo).asDictionary();
      formEvents.push_back({*info->at("formName").asString(), *info->at("formChangeState").asInteger(),
                            *info->at("formInstance").asInteger()});
    });
    doc = newReturn();
  }
  // The province has to be set before a form is included, as the catalogue is asked for the forms
  // of that province. ABCDE later shows up as the first five characters of the document control
  // number.
  static std::shared_ptr<DocumentImpl> newReturn() {
    auto d = std::make_shared<DocumentImpl>();
    d->setSystemValue("ProvinceText", "Ontario");
    d->setPreparerEfileNumberSource([] { return std::string("ABCDE"); });
    return d;
  }
  // Declared before the observer that writes to it, so the observer is destroyed first and cannot
  // write into a vector that is gone.
  std::vector<FormEvent> formEvents;
  ScopedObserver events;
};

TEST_F(DocumentImplTest, NewReturnIsDirtyOneMadeWhileLoadingIsNot) {
  EXPECT_TRUE(doc->dirty());
  EXPECT_EQ(doc->systemText("FormsBuild"), "27");
  EXPECT_EQ(doc->systemText("ProductCode"), "072K");
  // The scope lasts to the end of the test, so the second return is made wholly while loading.
  LoadingScope loading;
  auto opened = newReturn();
  EXPECT_FALSE(opened->dirty());
}

TEST_F(DocumentImplTest, FormsAreBoundByNameFromTheCatalogue) {
  doc->includeForm("S1");
  ASSERT_TRUE(doc->isFormLoaded("S1"));
  auto entryS1 = ServiceContainer::container().service<SuiteCatalogue>("FormsManager")->formForProvince(
      "Ontario", "S1", "");
  // Asking for a copy that is already loaded gives back the same form object and does not build a
  // second one.
  EXPECT_EQ(doc->loadFormCopy(entryS1, 0, false, false).get(), doc->findForm("S1"));
  EXPECT_EQ(doc->findForm("S1")->innerElements().at(0).size(), 2u);
  EXPECT_EQ(doc->findFormName("S1_2"), std::optional<std::string>("S1"));
  EXPECT_EQ(doc->pageToFormName().at("S1_2"), "S1");
  // A page without a class is skipped; the rest of the form loads.
  EXPECT_TRUE(doc->includePage("NOPE"));
  // Asking for the page NOPE brought in its form, MISS, and answered true although that page could
  // not be built. One of the form's two pages remains.
  EXPECT_EQ(doc->findForm("MISS")->innerElements().at(0).size(), 1u);
  EXPECT_EQ(doc->pageToFormName().count("NOPE"), 0u);
  EXPECT_FALSE(doc->includePage("Unknown"));
  // The catalogue offers S2, but nothing has loaded it: a form counts as present only once it is
  // in the return.
  EXPECT_EQ(doc->formInstanceCount("S2"), 0);
  EXPECT_FALSE(doc->ifForm("S2"));
  EXPECT_TRUE(doc->ifForm("S1_2"));
}

TEST_F(DocumentImplTest, EditRecalculatesAndRunsPageFuncs) {
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 50);
  EXPECT_EQ(number(*doc, "S1", 0, "Double"), Decimal(100));
  // The exact number of runs is not fixed by this test, only that the second edit causes at least
  // one more.
  int runs = pageFunctionRuns;
  type(*doc, "S1", 0, "Amount", 70);
  EXPECT_GT(pageFunctionRuns, runs);  // the edited page's functions ran
  EXPECT_EQ(doc->cellValue("S1", "Double")->doubleValue(), Decimal(140));
  // Reading an unknown page or a copy number below zero gives nil and does not throw, so a caller
  // has to tell nil from a real value.
  EXPECT_TRUE(doc->cellValue("S9", "X")->isNil());
  EXPECT_TRUE(doc->cellValueInCopy("S1", -1, "Double")->isNil());
  EXPECT_FALSE(doc->setElementDirty("S9", "X", false));
}

TEST_F(DocumentImplTest, OverridesCountedOnceRemovedTogether) {
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 10);
  // The second pass sets the same override on the same cell, which must not be counted again.
  for (int i = 0; i < 2; ++i) cell(*doc, "S1", 0, "Double")->setValue(TaxValue::initDouble(Decimal(5)));
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 1);
  // The count is also kept as a text among the system values under exactly this spelling, and has
  // to change together with the number.
  EXPECT_EQ(doc->systemText("IllegtimateOverridenCellsCount"), "1");
  EXPECT_EQ(number(*doc, "S1", 0, "Double"), Decimal(5));
  doc->removeAllOverrides();
  EXPECT_EQ(doc->systemText("IllegtimateOverridenCellsCount"), "0");
  EXPECT_TRUE(doc->illegOverriddenElements().empty());
  // With the override gone the script decides again: twice the Amount of 10. Until then the cell
  // held the typed 5.
  EXPECT_EQ(number(*doc, "S1", 0, "Double"), Decimal(20));
}

TEST_F(DocumentImplTest, EveryCopysDiagnosticsRunViaReturn) {
  doc->includeForm("S1");
  doc->includeFormCopy("S1", 1);
  type(*doc, "S1", 0, "Amount", 10);
  type(*doc, "S1", 1, "Amount", 80);
  const auto& errors = doc->errorManager().getErrors(false);
  // Copy 0 has a Double of 20 and copy 1 one of 160, so a single record fails, and its number
  // points to copy 1.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->name(), "BigAmount");
  EXPECT_EQ(errors[0]->instanceID(), 1);
  ASSERT_EQ(errors[0]->targets().size(), 1u);
  EXPECT_EQ(errors[0]->targets()[0]->link(), "S1.Amount");
}

// The records of a page's copies, in one return and in another, share their texts; a record
// whose texts change gets its own, and a page registering other texts under the same name gets them.
TEST_F(DocumentImplTest, CopiesShareTheirDiagnosticsTexts) {
  DiagnosticInfoArgs d;
  d.Identifier = "Big";
  d.Form = "F";
  d.Page = "P";
  d.Severity = "Error";
  d.Category = "General";
  d.Title = "Too big";
  d.Desc = "The amount is too big";
  d.FDesc = "Le montant est trop grand";
  d.Script = "big:";
  // FTitle is not set above, and the record is expected to answer the English title for it, while
  // the French description is given and stays French.
  d.targets = {TargetInfoArgs{"P", "Amount", "Lower it", "Baissez-le"}};
  auto other = newReturn();
  doc->registerCopyDiagnostics("P", {d}, 0);
  doc->registerCopyDiagnostics("P", {d}, 1);
  other->registerCopyDiagnostics("P", {d}, 0);
  auto record = [](DocumentImpl& r, int copy) {
    // Both at() calls throw if the page or copy was never registered, and the cast gives null for
    // a record of another type, hence the check before the records are used.
    return std::dynamic_pointer_cast<DiagnosticInfoImpl>(r.errorManager().pageDiags().at("P").at(copy).at(0));
  };
  auto first = record(*doc, 0), second = record(*doc, 1), elsewhere = record(*other, 0);
  ASSERT_TRUE(first && second && elsewhere);
  EXPECT_EQ(first->texts(), second->texts());
  EXPECT_EQ(first->texts(), elsewhere->texts());
  EXPECT_EQ(std::make_pair(first->instanceID(), second->instanceID()), std::make_pair(0, 1));
  const std::pair<OptText, const char*> fields[] = {
      {second->form(), "F"},        {second->page(), "P"},     {second->script(), "big:"},
      {second->severity(), "Error"}, {second->category(), "General"}, {second->title(), "Too big"},
      {second->fTitle(), "Too big"}, {second->desc(), "The amount is too big"},
      {second->fDesc(), "Le montant est trop grand"},
  };
  for (const auto& [got, expected] : fields) EXPECT_EQ(got, std::optional<std::string>(expected)) << expected;
  ASSERT_EQ(second->targets().size(), 1u);
  EXPECT_EQ(second->targets()[0]->link(), "P.Amount");
  // Texts are shared, target objects are not: each record has its own, so the targets of one copy
  // are separate from those of another.
  EXPECT_NE(first->targets()[0], second->targets()[0]);

  // Changing one record must first part it from the shared texts. Only its title differs
  // afterwards; the first record keeps the old title, and the description is carried over.
  second->setTitle(std::string("Changed"));
  EXPECT_EQ(second->title(), std::optional<std::string>("Changed"));
  EXPECT_EQ(first->title(), std::optional<std::string>("Too big"));
  EXPECT_EQ(second->desc(), std::optional<std::string>("The amount is too big"));

  DiagnosticInfoArgs e = d;
  // Only the French title differs from the first registration, and that is enough for new texts.
  // The record made earlier for copy 0 keeps what it had.
  e.FTitle = "Trop grand";
  other->registerCopyDiagnostics("P", {e}, 1);
  EXPECT_EQ(record(*other, 1)->fTitle(), std::optional<std::string>("Trop grand"));
  EXPECT_EQ(record(*other, 0)->fTitle(), std::optional<std::string>("Too big"));
}

// A list registered again (the next copy, the next return) takes the texts made for it; a copy
// of its arguments changed before it is registered gets its own, and what was made is no part
// of the arguments.
TEST_F(DocumentImplTest, ARegisteredListKeepsTheTextsMadeForIt) {
  DiagnosticInfoArgs d;
  d.Identifier = "Big";
  d.Severity = "Error";
  d.Title = "Too big";
  d.targets = {TargetInfoArgs{"P", "Amount", "Lower it", "Baissez-le"}};
  // The same list object is registered three times, in two returns, as a page's builder does for
  // each copy it makes.
  const std::vector<DiagnosticInfoArgs> list{d};
  auto other = newReturn();
  auto record = [](DocumentImpl& r, int copy) {
    return std::dynamic_pointer_cast<DiagnosticInfoImpl>(r.errorManager().pageDiags().at("P").at(copy).at(0));
  };
  doc->registerCopyDiagnostics("P", list, 0);
  doc->registerCopyDiagnostics("P", list, 1);
  other->registerCopyDiagnostics("P", list, 0);
  // Registering may leave something behind in the arguments, but it takes no part in comparing
  // them: they still equal the untouched original.
  EXPECT_EQ(list[0], d);
  EXPECT_EQ(record(*doc, 0)->texts(), record(*doc, 1)->texts());
  EXPECT_EQ(record(*doc, 0)->texts(), record(*other, 0)->texts());

  // This copy is taken after the list was registered, so it may carry what was made for the old
  // title. Changing the title has to win over that.
  std::vector<DiagnosticInfoArgs> changed = list;
  changed[0].Title = "Far too big";
  other->registerCopyDiagnostics("P", changed, 1);
  EXPECT_EQ(record(*other, 1)->title(), std::optional<std::string>("Far too big"));
  // The page's texts were made again for the other list: the first still takes its own.
  other->registerCopyDiagnostics("P", list, 2);
  EXPECT_EQ(record(*other, 2)->title(), std::optional<std::string>("Too big"));
  // Going back to the first list gives the texts of the very first registration, even though
  // another list was registered for the page in between.
  EXPECT_EQ(record(*other, 2)->texts(), record(*doc, 0)->texts());
  ASSERT_EQ(record(*other, 2)->targets().size(), 1u);
  EXPECT_EQ(record(*other, 2)->targets()[0]->link(), "P.Amount");
  EXPECT_NE(record(*other, 2)->targets()[0], record(*doc, 0)->targets()[0]);
}

TEST_F(DocumentImplTest, CopiesComeAndGoWithTheirRecords) {
  doc->includeForm("S1");
  // The number is the index of the copy wanted, and the missing ones before it come too: asking
  // for copy 2 makes three copies. Asking for copy 1 afterwards adds nothing and answers false.
  EXPECT_TRUE(doc->includeFormCopy("S1", 2));
  EXPECT_FALSE(doc->includeFormCopy("S1", 1));
  // The count can be asked by any page of the form, here the second one.
  EXPECT_EQ(doc->formInstanceCount("S1_2"), 3);
  EXPECT_EQ(doc->errorManager().pageDiags().at("S1").size(), 3u);
  EXPECT_EQ(doc->pageFunctions().at("S1").size(), 3u);
  for (int copy = 0; copy < 3; ++copy) {
    type(*doc, "S1", copy, "Amount", copy + 1);
    cell(*doc, "S1", copy, "Double")->setValue(TaxValue::initDouble(Decimal(100 + copy)));
  }
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 3);
  formEvents.clear();
  EXPECT_TRUE(doc->removeFormCopy("S1", 1));
  // Removing one copy announces two states for its number, 2 and then 3, in this order. Removing
  // the whole form later announces state 0 once.
  EXPECT_EQ(formEvents, (std::vector<FormEvent>{{"S1", 2, 1}, {"S1", 3, 1}}));
  EXPECT_EQ(doc->formInstanceCount("S1"), 2);
  EXPECT_EQ(doc->illegitimateOverriddenCellsCount(), 2);
  EXPECT_EQ(doc->illegOverriddenElements().at("S1").count(1), 1u);  // the former copy 2
  // The overrides were 100, 101 and 102. With the middle copy gone, copy 2 has become copy 1 and
  // brought its value along; its override, diagnostics and page function records were renumbered
  // with it.
  EXPECT_EQ(number(*doc, "S1", 1, "Double"), Decimal(102));
  EXPECT_EQ(doc->errorManager().pageDiags().at("S1").size(), 2u);
  EXPECT_EQ(doc->pageFunctions().at("S1").size(), 2u);

  formEvents.clear();
  doc->removeFormByMode("S1", 2, true);  // added by the user, not the steps
  EXPECT_TRUE(doc->isFormLoaded("S1"));
  doc->removeFormByMode("S1", 1, true);
  EXPECT_FALSE(doc->isFormLoaded("S1"));
  // With the form go all the records tied to it: overrides, their count, diagnostics and page
  // functions. A read of its cells then gives nil.
  EXPECT_EQ(formEvents, (std::vector<FormEvent>{{"S1", 0, 0}}));
  EXPECT_TRUE(doc->illegOverriddenElements().empty());
  EXPECT_EQ(doc->systemText("IllegtimateOverridenCellsCount"), "0");
  EXPECT_EQ(doc->errorManager().pageDiags().count("S1"), 0u);
  EXPECT_EQ(doc->pageFunctions().count("S1"), 0u);
  EXPECT_TRUE(doc->cellValue("S1", "Double")->isNil());
}

// Reads name a page: each finds the form that holds the page now, read after read of one page
// or of pages of different forms, and a form removed (even while something still holds it)
// or loaded again is followed at once.
TEST_F(DocumentImplTest, ReadsOfAPageFollowItsFormAsItGoesAndComes) {
  doc->includeForm("S1");
  doc->includeForm("S2");
  type(*doc, "S1", 0, "Amount", 7);
  type(*doc, "S2", 0, "Other", 5);
  // Reading S1, S2 and S1 again, twice over, switches between forms in both directions, so a
  // remembered last page would be caught if it answered for the other one.
  for (int round = 0; round < 2; ++round) {
    EXPECT_EQ(number(*doc, "S1", 0, "Amount"), Decimal(7));
    EXPECT_EQ(number(*doc, "S2", 0, "Other"), Decimal(5));
    EXPECT_EQ(number(*doc, "S1", 0, "Amount"), Decimal(7));
  }
  // Keeps the removed form object alive with its Amount of 7. A read that still went to the old
  // object would get 7 and not nil.
  FormDocElementPtr held = doc->loadedForms().at("S1");
  doc->removeFormByMode("S1", 1, true);
  ASSERT_FALSE(doc->isFormLoaded("S1"));
  EXPECT_TRUE(doc->cellValueInCopy("S1", 0, "Amount")->isNil());
  EXPECT_EQ(number(*doc, "S2", 0, "Other"), Decimal(5));
  doc->includeForm("S1");
  // As the old form is still held, its address cannot be reused, so a different pointer proves
  // that a new form was built. Its Amount is empty: the 7 does not come back.
  ASSERT_NE(doc->findForm("S1"), held.get());
  EXPECT_TRUE(doc->cellValueInCopy("S1", 0, "Amount")->isNil());
  type(*doc, "S1", 0, "Amount", 3);
  EXPECT_EQ(number(*doc, "S1", 0, "Amount"), Decimal(3));
  EXPECT_EQ(number(*doc, "S2", 0, "Other"), Decimal(5));
}

TEST_F(DocumentImplTest, AddingCopiesRunsPageFunctionsOnce) {
  doc->includeForm("S1");
  const int before = pageFunctionRuns;
  // Copies 1, 2 and 3 are added by a single call, so the form then has four.
  EXPECT_TRUE(doc->includeFormCopy("S1", 3));
  // One marking of the form's dependents: its two pages' walks and the form's own run of
  // page functions each read the page function of the four copies.
  EXPECT_EQ(pageFunctionRuns - before, 12);
  EXPECT_EQ(formEvents.size(), 3u);         // each added copy is announced
}

// S3 (multi-copy): Amt typed, Total the sum of Amt over all copies, Kept = Total + Amt.
TEST_F(DocumentImplTest, SumOverCopiesFollowsEveryChange) {
  // The table and the counter are static because the scripts below use them without capturing them
  // and sit in the class registry, where they could outlast the locals of this test.
  static ScriptFunctionTable table;
  // Fills the table once for the process, so that running the test again does not register the
  // functions twice. The lookup name must be spelled exactly as registered.
  if (!table.find("SumAllCondionallySS:SS1:SS2:SS3:NN4:")) registerDocumentFunctions(table);
  static int sums = 0;
  sums = 0;
  auto s3 = addPage("S3", [](PageBuilder& b, const std::any& page, const std::any& doc) {
    inputCell(b, page, doc, "Amt");
    for (const char* name : {"Total", "Kept"}) {
      UserEntryFieldArgs f;
      const std::string sel = std::string("S3_") + name + "_Script:";
      f.Name = name;
      f.ScriptSel = sel;
      f.HasScript = true;
      f.IsCalculated = true;
      b.addUserEntryField(
          page, doc, f);
    }
  });
  // Each copy has its own Total cell, yet all of them compute the same sum over the copies. The
  // counter shows how often that work is done.
  s3->addOp("S3_Total_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    ++sums;
    auto v = table.find("SumAllCondionallySS:SS1:SS2:SS3:NN4:")
                 ->fn(ctx, {TaxValue::initString("S3"), TaxValue::initString("Amt"), TaxValue::initString(""),
            TaxValue::initString("="), TaxValue::initDouble(Decimal(0))});
    ctx.currentDocElementWrap()->setDoubleResult(v->doubleValue());
    return std::any();
  });
  s3->addOp("S3_Kept_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    ctx.currentDocElementWrap()->setDoubleResult(ctx.readCell("S3", "Total")->doubleValue() +
            ctx.readCell("S3", "Amt")->doubleValue());
    return std::any();
  });
  loader->add("Ontario", entry("S3", {"S3"}, "Ontario", true, true));
  auto refs = std::make_shared<ReferenceTable>();
  // Amt feeds Total and Kept, and Total feeds Kept in turn. As Total adds up the copies, an edit
  // in one copy must reach the Total and Kept of the others.
  refs->set("Amt", {Reference{"S3", "Total"}, Reference{"S3", "Kept"}});
  refs->set("Total", {Reference{"S3", "Kept"}});
  ServiceContainer::container().referenceManager()->setPageRefs("S3", refs);

  doc->includeForm("S3");
  doc->includeFormCopy("S3", 2);
  for (int copy = 0; copy < 3; ++copy) type(*doc, "S3", copy, "Amt", copy + 1);
  // Reads Total and Kept of each copy as "Total/Kept". The number of copies is asked each time, so
  // the vector grows and shrinks with the form.
  auto totals = [&] {
    std::vector<std::string> out;
    for (int copy = 0; copy < doc->formInstanceCount("S3"); ++copy)
      out.push_back(number(*doc, "S3", copy, "Total").toString() + "/" + number(*doc, "S3", copy, "Kept").toString());
    return out;
  };
  // Amounts 1, 2 and 3 add up to 6, and each copy then adds its own: 7, 8 and 9.
  EXPECT_EQ(totals(), (std::vector<std::string>{"6/7", "6/8", "6/9"}));
  doc->forceExecution();
  EXPECT_EQ(totals(), (std::vector<std::string>{"6/7", "6/8", "6/9"}));
  type(*doc, "S3", 1, "Amt", 10);
  // Copy 1 went from 2 to 10, so the sum is 1 + 10 + 3 = 14. The Kept values of copies 0 and 2
  // change as well, to 15 and 17.
  EXPECT_EQ(totals(), (std::vector<std::string>{"14/15", "14/24", "14/17"}));
  doc->includeFormCopy("S3", 3);
  // The new copy has an empty Amt, which counts as zero: its Kept equals the sum.
  EXPECT_EQ(totals(), (std::vector<std::string>{"14/15", "14/24", "14/17", "14/14"}));
  type(*doc, "S3", 3, "Amt", 5);
  EXPECT_EQ(totals(), (std::vector<std::string>{"19/20", "19/29", "19/22", "19/24"}));
  doc->removeFormCopy("S3", 0);
  // Without the first copy's 1 the sum is 10 + 3 + 5 = 18, and the remaining copies have moved
  // down by one.
  EXPECT_EQ(totals(), (std::vector<std::string>{"18/28", "18/21", "18/23"}));
  // A full recalculation sums once the copies' values stand, not once per copy.
  doc->forceExecution();
  sums = 0;
  EXPECT_EQ(totals(), (std::vector<std::string>{"18/28", "18/21", "18/23"}));
  // One run for each of the three Total cells. Kept reads Total as well, but must take the
  // finished result and not start the sum again.
  EXPECT_EQ(sums, 3);
}

TEST_F(DocumentImplTest, CopyNumbersAddedThroughIncludeMultiples) {
  doc->includeForm("S1");
  // Unlike includeFormCopy, this takes the number of copies wanted: 3 makes copies 0 to 2. A
  // smaller number later removes none.
  EXPECT_FALSE(doc->includeCopies("S1", 3));  // answers NO even when copies were added
  EXPECT_EQ(doc->formInstanceCount("S1"), 3);
  EXPECT_FALSE(doc->includeCopies("S1", 1));
  EXPECT_EQ(doc->formInstanceCount("S1"), 3);
}

TEST_F(DocumentImplTest, SavedReturnOpensWithItsCopies) {
  doc->includeForm("S1");
  doc->includeFormCopy("S1", 1);
  type(*doc, "S1", 0, "Amount", 11);
  type(*doc, "S1", 1, "Amount", 22);
  // An older version set on the return; the file read back below names 2013.1 instead, so this
  // value does not survive the round trip.
  doc->setSystemValue("FormsVersion", "2012.1");
  FileStructure file;
  doc->save(file);
  EXPECT_EQ(doc->systemText("DCN").substr(0, 5), "ABCDE");
  auto dcn = doc->systemText("DCN");
  FileStructure again;
  doc->save(again);
  EXPECT_EQ(doc->systemText("DCN"), dcn);  // kept while the preparer is the same

  auto opened = FileStructure::fromPlainImage(file.byteRepresentation());
  // The cursor starts before the first return, so it has to move on before system values can be
  // read.
  ASSERT_TRUE(opened->startNextReturn());
  EXPECT_EQ(opened->environmentValues().at("FormsVersion"), "2013.1");
  std::shared_ptr<DocumentImpl> copy;
  {
    // Ends with the block: values and forms read from the file must not make the return dirty,
    // while the recalculation after it runs normally.
    LoadingScope loading;
    copy = newReturn();
    for (auto& [k, v] : opened->environmentValues()) copy->setAppSystemValue(k, v);
    auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
    auto required = cat->requiredFormsForProvince(copy->province(), copy->nonResiProvince());
    // The forms the province requires are loaded first, then S1 is filled from the file; two
    // copies were saved and two must exist afterwards.
    copy->loadForms(required, false, false);
    copy->loadFormFrom("S1", *opened);
  }
  EXPECT_FALSE(copy->dirty());
  EXPECT_EQ(copy->formInstanceCount("S1"), 2);
  copy->forceExecution();
  // Amount 22 was saved in copy 1. After the forced recalculation Double is 44.
  EXPECT_EQ(number(*copy, "S1", 1, "Double"), Decimal(44));
  EXPECT_EQ(copy->documentDisplayID(), doc->documentDisplayID());
}

TEST_F(DocumentImplTest, CopyAndPasteAFormCopy) {
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 33);
  type(*doc, "S1", 0, "Note", 7);
  auto other = newReturn();
  other->includeForm("S1");
  other->includeFormCopy("S1", 1);

  PageCopyPasteMgr plain;
  plain.copyFormInstance(*doc->findForm("S1"), 0);
  // Source and target copy numbers need not agree: copy 0 goes into copy 1, and copy 0 of the
  // target stays empty. A target copy that does not exist is answered with false.
  EXPECT_TRUE(plain.pasteFormInstance(*other->findForm("S1"), 1));
  EXPECT_EQ(number(*other, "S1", 1, "Amount"), Decimal(33));
  EXPECT_EQ(number(*other, "S1", 1, "Note"), Decimal(7));
  EXPECT_TRUE(number(*other, "S1", 0, "Amount").isZero());
  EXPECT_FALSE(plain.pasteFormInstance(*other->findForm("S1"), 5));

  // Maps a page to the cells that may be pasted. The filter works when pasting, not when copying:
  // Note is in the buffer and still does not reach the target.
  FilteredPageCopyPaste::Filter onlyAmount{{"S1", {{"Amount", ""}}}};
  PageCopyPasteMgr filtered(&onlyAmount);
  type(*doc, "S1", 0, "Amount", 44);
  filtered.copyFormInstance(*doc->findForm("S1"), 0);
  EXPECT_FALSE(filtered.pcp()->fid().readElementData("S1", "Note") == nullptr);  // buffered
  filtered.pasteFormInstance(*other->findForm("S1"), 0);
  EXPECT_EQ(number(*other, "S1", 0, "Amount"), Decimal(44));
  EXPECT_TRUE(number(*other, "S1", 0, "Note").isZero());  // not in the filter

  // A page alone.
  auto* page = doc->findForm("S1")->findElementInstance("S1", 0);
  PageCopyPasteMgr one;
  one.copyPage(*page);
  one.pastePage(*other->findForm("S1")->findElementInstance("S1", 0));
  // Copying a page by itself uses no filter, so Note arrives this time.
  EXPECT_EQ(number(*other, "S1", 0, "Note"), Decimal(7));
  // The buffer holds page data and no values of the return, so asking it for them throws.
  EXPECT_THROW(one.pcp()->environmentValues(), NotImplementedError);
}

TEST_F(DocumentImplTest, LabelsOfOpenReturns) {
  struct Case {
    // The label is the name followed by the number in brackets. Without a name a single space
    // stands in front of the bracket.
    std::string name, bn, label;
  } cases[] = {{"ACME", "123456789RC0001", "ACME[123456789RC0001]"}, {"", "123456789RC0001", " [123456789RC0001]"}};
  for (const auto& c : cases) {
    auto d = newReturn();
    d->setSystemValue("CompanyName", c.name);
    d->setSystemValue("BN", c.bn);
    EXPECT_EQ(d->comboDisplayText(), c.label);
  }
  auto blank = newReturn();
  std::string label = blank->comboDisplayText();
  // Searching backwards from position 0 tests for a prefix. A return with neither name nor number
  // gets a temporary label, and asking again must give the same one.
  EXPECT_EQ(label.rfind(" [Temp ", 0), 0u);
  EXPECT_EQ(blank->comboDisplayText(), label);
}

TEST_F(DocumentImplTest, SystemValueRaisedWhileLoadingOnlyStores) {
  doc->setDirty(false);
  double id = doc->currentExecutionID();
  {
    // Inside the scope the value is stored and nothing else happens. The same call after the scope
    // makes the return dirty and raises the execution ID, which makes calculated cells stale.
    LoadingScope loading;
    doc->setSystemValueAndRaise("BN", "123456789RC0001");
  }
  EXPECT_EQ(doc->documentDisplayID(), "123456789RC0001");
  EXPECT_FALSE(doc->dirty());
  EXPECT_EQ(doc->currentExecutionID(), id);
  doc->setSystemValueAndRaise("BN", "999999999RC0001");
  EXPECT_TRUE(doc->dirty());
  EXPECT_GT(doc->currentExecutionID(), id);
}

TEST_F(DocumentImplTest, CaisCodesOfOtherProvincesRefused) {
  // The return belongs to Ontario. The code 123 is refused, while "0" and an empty text, the
  // contents of a cell not filled in, are accepted.
  EXPECT_FALSE(doc->validateCais("123", 1, 4));
  EXPECT_TRUE(doc->validateCais("0", 1, 1));
  EXPECT_TRUE(doc->validateCais("", 1, 9));
}

TEST_F(DocumentImplTest, CalculateAllSkipsTaxableIncomePages) {
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 3);
  double before = doc->currentExecutionID();
  doc->calculateAll();
  // With only S1 loaded, the whole calculation raises the execution ID by exactly one.
  EXPECT_EQ(doc->currentExecutionID(), before + 1);
}

TEST_F(DocumentImplTest, FullRecalcOnlyWhenSomethingChanged) {
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 3);
  doc->calculateAll();
  double id = doc->currentExecutionID();
  doc->calculateAll();  // as before saving an unchanged return
  EXPECT_EQ(doc->currentExecutionID(), id);
  // A typed value, a system value, a new copy and stale cells each call for one again.
  std::vector<std::function<void()>> changes{
      [&] { type(*doc, "S1", 0, "Amount", 4); },
      [&] { doc->setSystemValue("CompanyName", "Maple Ltd."); },
      [&] { doc->includeFormCopy("S1", 1); },
      [&] { doc->forceExecution(); },
  };
  for (auto& change : changes) {
    change();
    // Taken after the change, because the change may raise the ID itself; what counts is that
    // calculateAll raises it once more.
    id = doc->currentExecutionID();
    doc->calculateAll();
    EXPECT_GT(doc->currentExecutionID(), id);
  }
  // The first change set Amount to 4, and none of the later ones touched it.
  EXPECT_EQ(number(*doc, "S1", 0, "Double"), Decimal(8));
}

TEST_F(DocumentImplTest, UnwritableReturnStaysOpenOnClose) {
  auto docs = ServiceContainer::container().service<Documents>("Documents");
  ASSERT_TRUE(docs);
  doc->includeForm("S1");
  type(*doc, "S1", 0, "Amount", 5);
  docs->addNewReturn(doc);
  const std::string id = doc->documentID();
  // The folder does not exist, so writing fails. The return must then stay in the list and remain
  // dirty, or the user's entries would be lost on closing.
  docs->setFileNameFor(id, "/nonexistent-ld-folder/acme.t213");
  auto failed = docs->saveAndRemove(id, true, true, false);
  EXPECT_EQ(failed.outcome, SaveOutcome::Failed);
  EXPECT_FALSE(failed.removed);
  EXPECT_TRUE(doc->dirty());
  ASSERT_EQ(docs->findDocumentById(id), doc);

  auto dir = std::filesystem::temp_directory_path() / "ld-documentimpl-save";
  std::filesystem::create_directories(dir);
  // The same call with a folder that exists: now the return is saved, taken out of the list and no
  // longer dirty.
  docs->setFileNameFor(id, (dir / "acme.t213").string());
  auto saved = docs->saveAndRemove(id, true, true, false);
  EXPECT_EQ(saved.outcome, SaveOutcome::Saved) << saved.error;
  EXPECT_TRUE(saved.removed);
  EXPECT_FALSE(doc->dirty());
  // The system value keeps the file's name without its folder.
  EXPECT_EQ(doc->systemText("FileName"), "acme.t213");
  EXPECT_EQ(doc->headerValue(thLastModified).size(), 8u);
  // Reads the file from disk, which proves that the bytes were written and not merely reported as
  // saved.
  auto reopened = FileStructure::open((dir / "acme.t213").string(), false);
  ASSERT_TRUE(reopened->startNextReturn());
  EXPECT_EQ(reopened->formNames(false), (std::vector<std::string>{"S1"}));
  std::filesystem::remove_all(dir);
}

TEST_F(DocumentImplTest, DocumentControlNumberFollowsThePreparer) {
  // A number is kept if it has 13 characters and begins with the preparer's five, or if the
  // preparer has none to make a new one from. Otherwise ensureDCN makes one: ABCDE12345678 is
  // replaced when the preparer is XYZ12.
  struct Case {
    std::string efile, before;
    bool kept;
  } cases[] = {
      {"", "", true},                            // nothing to make it from: stays empty
      {"", "ABCDE12345678", true},
      {"ABCDE", "ABCDE12345678", true},          // the preparer's own number
      {"XYZ12", "ABCDE12345678", false},         // another preparer saved it
      {"XYZ12", "XYZ12", false},                 // not 13 characters
  };
  for (const auto& c : cases) {
    auto d = newReturn();
    // The source is called later, when the number is made, so it holds its own copy of the text.
    d->setPreparerEfileNumberSource([e = c.efile] { return e; });
    d->setSystemValue("DCN", c.before);
    d->ensureDCN();
    std::string after = d->systemText("DCN");
    if (c.kept) {
      EXPECT_EQ(after, c.before) << c.efile << " " << c.before;
    } else {
      EXPECT_EQ(after.size(), 13u);
      EXPECT_EQ(after.substr(0, 5), c.efile);
    }
  }
}

TEST_F(DocumentImplTest, ExclusivePagesReplaceEachOther) {
  EXPECT_TRUE(doc->includePage("T1_1N"));
  // Including T1159 takes T1_1N out of the return, so the two forms are never there together.
  EXPECT_TRUE(doc->includePage("T1159"));
  EXPECT_FALSE(doc->isFormLoaded("T1_1N"));
  EXPECT_TRUE(doc->isFormLoaded("T1159"));
}

TEST_F(DocumentImplTest, FormsAddedByTheStepsAreRemovedByTheSteps) {
  bool added = false;
  ASSERT_NE(doc->formDocument("S2", &added), nullptr);
  EXPECT_TRUE(added);
  // The form is loaded by now, yet the flag is true again: it tells that the form was added this
  // way, not that this call loaded it. That is also why removeForm may take it out.
  doc->formDocument("S2", &added);
  EXPECT_TRUE(added);
  EXPECT_TRUE(doc->removeForm("S2"));
  EXPECT_EQ(doc->formDocument("Unknown", &added), nullptr);
}

// Notes each page view with its copy number in the order they are added, so a test can check the
// sequence.
class CollectingView : public FormViewElement {
public:
  std::vector<std::pair<std::string, int>> pages;
  void addPageView(const std::shared_ptr<PageViewSpec>& view, int instance) override {
    pages.emplace_back(view->pageName, instance);
  }
};

// Has an image at index 0 alone; a null for any other index marks the end.
class Barcodes : public BarCodeItemProtocol {
public:
  struct Image : TaxImage {
    std::string description() const override { return "barcode"; }
  };
  TaxImagePtr barcodeImageAt(int index, bool) override {
    return index == 0 ? std::make_shared<Image>() : nullptr;
  }
};

// Records what the return asks of its window: the views, the cell to focus, refreshes and barcode
// items. Each barcode request makes a new item and is counted, so a cached item shows as a count
// that stands still.
class FocusUI : public MainUI {
public:
  int barcodeItemsMade = 0;
  BarCodeItemPtr barCodeItemForDocument(ReturnDocument&) override {
    ++barcodeItemsMade;
    return std::make_shared<Barcodes>();
  }
  std::shared_ptr<CollectingView> view = std::make_shared<CollectingView>();
  bool stepMode = false;
  std::shared_ptr<FormViewElement> formViewFor(
      ReturnDocument&, FormDocElement&, bool, bool, int, bool steps) override {
    stepMode = steps;
    return view;
  }
  // Form, page and cell of the last jump; empty means that no jump reached the window.
  std::vector<std::string> focus;
  int refreshed = 0;
  void focusElement(const std::string&, const std::string& form,
                    const std::string& page, const std::string& element) override {
    focus = {form, page, element};
  }
  void updateCurrentActiveForm() override { ++refreshed; }
};

TEST_F(DocumentImplTest, JumpIncludesFormUpdatesReachWindow) {
  auto ui = std::make_shared<FocusUI>();
  auto d = std::make_shared<DocumentImpl>(ui);
  d->setSystemValue("ProvinceText", "Ontario");
  // The jump names a page, and the form that holds it is not loaded yet. It is included first, and
  // the window gets the form's name in front of the page's. For a cell that does not exist the
  // window is not called.
  d->focusCell("S1_2", "Memo", 0);
  EXPECT_TRUE(d->isFormLoaded("S1"));
  EXPECT_EQ(ui->focus, (std::vector<std::string>{"S1", "S1_2", "Memo"}));
  ui->focus.clear();
  d->focusCell("S1_2", "NoSuchCell", 0);
  EXPECT_TRUE(ui->focus.empty());
  struct Quiet : EventObserver {
    void updateYourSelf(ScriptDocument&) override {}
  };
  EventManager::addUpdateEventObserver(std::make_shared<Quiet>());  // the window's observer list exists
  type(*d, "S1", 0, "Amount", 1);
  EXPECT_GT(ui->refreshed, 0);
}

TEST_F(DocumentImplTest, PreferenceChangeMakesEveryCellStale) {
  double id = doc->currentExecutionID();
  // The return listens from the moment it is made. The notification alone, without any edit,
  // raises the execution ID by one.
  NotificationCenter::defaultCenter().post("kPreferenceChangeEvt", nullptr);
  EXPECT_EQ(doc->currentExecutionID(), id + 1);
}

TEST_F(DocumentImplTest, FormViewsForTheWindowAndTheStepsPane) {
  auto ui = std::make_shared<FocusUI>();
  auto d = std::make_shared<DocumentImpl>(ui);
  d->setSystemValue("ProvinceText", "Ontario");
  d->includeForm("S1");  // a form included by name gets a view
  EXPECT_FALSE(ui->stepMode);
  EXPECT_EQ(ui->view->pages, (std::vector<std::pair<std::string, int>>{{"S1", 0}, {"S1_2", 0}}));
  d->includeFormCopy("S1", 1);
  // Drops the views collected so far, so the next check sees only those the steps pane asks for.
  ui->view->pages.clear();
  bool added = true;
  ASSERT_TRUE(d->addSlipToReturn("S1", &added));
  EXPECT_TRUE(ui->stepMode);
  // Views come copy by copy, and within a copy in page order. A form opened by name is shown in
  // the window, this one in the steps pane.
  EXPECT_EQ(ui->view->pages,
            (std::vector<std::pair<std::string, int>>{{"S1", 0}, {"S1_2", 0}, {"S1", 1}, {"S1_2", 1}}));
}

TEST_F(DocumentImplTest, BarcodeItemIsCachedUntilReset) {
  auto ui = std::make_shared<FocusUI>();
  auto d = std::make_shared<DocumentImpl>(ui);
  EXPECT_TRUE(d->pdfImage(0, true));
  EXPECT_FALSE(d->pdfImage(1, true));
  // Two images were asked for and one item made: the first request keeps it for the next, even
  // when an index has no image.
  EXPECT_EQ(ui->barcodeItemsMade, 1);
  // Changing the setting makes the return ask for a new item at the next image, so the count goes
  // to 2.
  d->setPrintBarCode(true);
  EXPECT_TRUE(d->printBarCode());
  d->pdfImage(0, false);
  EXPECT_EQ(ui->barcodeItemsMade, 2);
  EXPECT_FALSE(doc->pdfImage(0, true));  // no application, no barcodes
}

TEST_F(DocumentImplTest, OpeningAFileAddsItsReturnsUnchanged) {
  doc->setSystemValue("BN", "123456789RC0001");
  doc->includeForm("S1");
  doc->includeForm("S2");
  doc->includeFormCopy("S1", 1);
  type(*doc, "S1", 1, "Amount", 21);
  type(*doc, "S2", 0, "Other", 5);
  FileStructure file;
  doc->save(file);
  // A form this year's catalogue does not offer.
  file.startFormDataInTab("GONE", true, nullptr);
  file.startFormInstanceData(0);
  file.startPageData("GONE");
  file.setElementData("X", ElementData("1", "0"));
  file.endPageData();
  file.endFormInstanceData();
  file.endFormData();
  auto image = file.byteRepresentation();

  // A list of open returns separate from the container's, so it holds nothing but what this test
  // opens.
  Documents docs(DocumentsEnvironment::fromOptions());
  auto cursor = FileStructure::fromPlainImage(image);
  auto result = openReturnsFromCursor(*cursor, "/clients/acme.t213", docs);
  ASSERT_EQ(result.opened.size(), 1u);
  auto& opened = *result.opened[0];
  EXPECT_FALSE(opened.dirty());
  // The saved form no catalogue offers is reported, so nobody saves over the file without it.
  EXPECT_EQ(result.failures, std::vector<std::string>{"GONE"});
  EXPECT_EQ(docs.fileName(opened), std::optional<std::string>("/clients/acme.t213"));
  EXPECT_EQ(opened.formInstanceCount("S1"), 2);
  // Amount 21 was saved in copy 1, and the calculated cell is right at once, although the return
  // is not marked dirty.
  EXPECT_EQ(number(opened, "S1", 1, "Double"), Decimal(42));
  EXPECT_EQ(number(opened, "S2", 0, "Other"), Decimal(5));
  EXPECT_FALSE(opened.isFormLoaded("GONE"));

  // The same file again: its return is open already and is not added twice.
  auto again = FileStructure::fromPlainImage(image);
  auto second = openReturnsFromCursor(*again, "/clients/acme.t213", docs);
  EXPECT_TRUE(second.opened.empty());
  // A return that is open already is reported in its own list, so a caller can tell it from a file
  // that held none.
  EXPECT_EQ(second.alreadyOpen.size(), 1u);
  EXPECT_EQ(docs.relatedDocuments().size(), 1u);
}

TEST_F(DocumentImplTest, NoReturnFileCarriesOrBringsAPassword) {
  doc->setSystemValue("PreparerPassword", "ABCDEFG");
  doc->setSystemValue("QuebecAccessCode", "QC12345");
  FileStructure file;
  doc->save(file);
  file.startNextReturn();
  // Both values are set on the return, so their absence here shows that saving left them out.
  EXPECT_EQ(file.environmentValues().count("PreparerPassword"), 0u);
  EXPECT_EQ(file.environmentValues().count("QuebecAccessCode"), 0u);

  // A file written elsewhere with its own password: the opened return does not take it.
  FileStructure other;
  doc->save(other);
  // Added after the save, straight into the file, because saving would not write it. This tests
  // the reading side by itself.
  other.addEnvironmentValue("PreparerPassword", "FILEPWD");
  Documents docs(DocumentsEnvironment::fromOptions());
  auto cursor = FileStructure::fromPlainImage(other.byteRepresentation());
  auto result = openReturnsFromCursor(*cursor, "/clients/pwd.t213", docs);
  ASSERT_EQ(result.opened.size(), 1u);
  EXPECT_NE(result.opened[0]->systemText("PreparerPassword"), "FILEPWD");
}

TEST_F(DocumentImplTest, EveryKindOfValueComesBackFromTheFile) {
  // Line break, quotes, comma, angle brackets, ampersand, at sign and accented letters: characters
  // that could clash with a file's own separators or encoding.
  const std::string note = "Société «Ltée»\nligne 2 <&> \"q\", \"r\" @ é";
  doc->setSystemValue("LastName", "Québec Inc. & fils");
  doc->includeForm("S1");
  doc->includeForm("S2");
  doc->includeFormCopy("S1", 1);
  type(*doc, "S1", 0, "Amount", 0);  // a typed zero, not an empty cell
  doc->setElementValue("S1", 0, "Note", TaxValue::initString(note), false);
  // The last argument makes the value an override, so the reopened cell must keep 7 and not
  // calculate twice its empty Amount.
  doc->setElementValue("S1", 1, "Double", TaxValue::initDouble(Decimal(7)), true);
  cell(*doc, "S2", 0, "Other")->setPrevYearValue(std::string("99"));  // empty this year
  // An empty value of last year differs from none at all: below it must come back as an empty
  // text, while copy 0, which was given none, answers nullopt.
  cell(*doc, "S1", 1, "Amount")->setPrevYearValue(std::string());
  FileStructure file;
  doc->save(file);

  Documents docs(DocumentsEnvironment::fromOptions());
  auto cursor = FileStructure::fromPlainImage(file.byteRepresentation());
  auto result = openReturnsFromCursor(*cursor, "/clients/kinds.t213", docs);
  ASSERT_EQ(result.opened.size(), 1u);
  auto& o = *result.opened[0];
  EXPECT_EQ(o.systemText("LastName"), "Québec Inc. & fils");
  EXPECT_EQ(o.cellValueInCopy("S1", 0, "Note")->stringValue(), note);
  EXPECT_TRUE(cell(o, "S1", 0, "Amount")->isValueEntered(false));
  EXPECT_TRUE(number(o, "S1", 0, "Amount").isZero());
  EXPECT_FALSE(cell(o, "S1", 1, "Amount")->isValueEntered(false));
  EXPECT_TRUE(cell(o, "S1", 1, "Double")->overRidden());
  EXPECT_EQ(number(o, "S1", 1, "Double"), Decimal(7));
  EXPECT_FALSE(cell(o, "S1", 0, "Double")->overRidden());
  // The reopened return still lists its override, for the filing warning and for removal.
  EXPECT_EQ(o.illegitimateOverriddenCellsCount(), 1);
  // The override is listed by form, copy and page, with the copy number it was saved under.
  EXPECT_EQ(o.illegOverriddenElements().at("S1").at(1).at("S1"), std::set<std::string>{"Double"});
  EXPECT_EQ(cell(o, "S2", 0, "Other")->prevYearValue(), std::optional<std::string>("99"));
  EXPECT_EQ(cell(o, "S1", 1, "Amount")->prevYearValue(), std::optional<std::string>(""));
  EXPECT_EQ(cell(o, "S1", 0, "Amount")->prevYearValue(), std::nullopt);
  o.removeAllOverrides();
  EXPECT_FALSE(cell(o, "S1", 1, "Double")->overRidden());
  EXPECT_EQ(o.systemText("IllegtimateOverridenCellsCount"), "0");
}

TEST_F(DocumentImplTest, EachCellTakesItsOwnRecordBesideRecordsOfNoCell) {
  doc->includeForm("S1");
  doc->includeFormCopy("S1", 1);
  type(*doc, "S1", 0, "Amount", 4);
  FileStructure file;
  doc->save(file);
  // Records of the second copy's page, in name order among names no cell of the page has:
  // before the first cell, between cells and after the last; last year's values beside them.
  file.startFormDataInTab("S1", true, nullptr);
  file.startFormInstanceData(1);
  file.startPageData("S1");
  // Names that no cell has stand around the real ones. Cells and records are both in name order,
  // so a reader going through them side by side must skip the strangers without giving their
  // values to a neighbour.
  file.setElementData("A0", ElementData("5", "0"));
  file.setElementData("Amount", ElementData("3", "0"));
  file.setElementDataPrevious("Abc", "pa");
  file.setElementData("Cq", ElementData("8", "0"));
  // The second text "1" marks an override and "0" a plain value, so Double must come back as 50
  // and not as twice the Amount of 3.
  file.setElementData("Double", ElementData("50", "1"));
  file.setElementDataPrevious("Double", "pd");
  // Note has a value of last year and none of this year, so it must get the one without counting
  // as entered.
  file.setElementDataPrevious("Note", "pn");
  file.setElementData("Oa", ElementData("2", "0"));
  file.setElementData("Zz", ElementData("1", "0"));
  file.setElementDataPrevious("Zz", "pz");
  file.endPageData();
  file.endFormInstanceData();
  file.endFormData();

  Documents docs(DocumentsEnvironment::fromOptions());
  auto cursor = FileStructure::fromPlainImage(file.byteRepresentation());
  auto result = openReturnsFromCursor(*cursor, "/clients/walk.t213", docs);
  ASSERT_EQ(result.opened.size(), 1u);
  auto& o = *result.opened[0];
  // One row for each cell of both copies. Copy 0 received none of the added records, so anything
  // found there would have slipped over from copy 1.
  const struct {
    int copy;
    const char* cell;
    bool entered, overridden;
    std::optional<std::string> previous;
  } expected[] = {
      {0, "Amount", true, false, std::nullopt}, {0, "Double", false, false, std::nullopt},
      {0, "Note", false, false, std::nullopt},  {1, "Amount", true, false, std::nullopt},
      {1, "Double", true, true, "pd"},          {1, "Note", false, false, "pn"},
  };
  for (const auto& e : expected) {
    SCOPED_TRACE(std::string(e.cell) + " of copy " + std::to_string(e.copy));
    BaseDocElement* c = cell(o, "S1", e.copy, e.cell);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->isValueEntered(false), e.entered);
    EXPECT_EQ(c->overRidden(), e.overridden);
    EXPECT_EQ(c->prevYearValue(), e.previous);
  }
  EXPECT_EQ(number(o, "S1", 0, "Amount"), Decimal(4));
  EXPECT_EQ(number(o, "S1", 1, "Amount"), Decimal(3));
  EXPECT_EQ(number(o, "S1", 1, "Double"), Decimal(50));
  EXPECT_EQ(o.illegOverriddenElements().at("S1").at(1).at("S1"), std::set<std::string>{"Double"});
  EXPECT_EQ(o.illegitimateOverriddenCellsCount(), 1);
}

TEST_F(DocumentImplTest, NonResidentOpensOtherProvinceForms) {
  // A non-resident return has two provinces: its own forms come from this catalogue, and Ontario's
  // are found through NonResiProvinceText.
  loader->add("Non-Resident", entry("T1159", {"T1159"}, "Non-Resident", true));
  doc->setSystemValue("ProvinceText", "Non-Resident");
  doc->setSystemValue("NonResiProvinceText", "Ontario");
  doc->includeForm("S2");  // an Ontario form the user added
  ASSERT_TRUE(doc->isFormLoaded("S2"));
  type(*doc, "S2", 0, "Other", 8);
  FileStructure file;
  doc->save(file);

  Documents docs(DocumentsEnvironment::fromOptions());
  auto cursor = FileStructure::fromPlainImage(file.byteRepresentation());
  auto result = openReturnsFromCursor(*cursor, "/clients/nr.t213", docs);
  ASSERT_EQ(result.opened.size(), 1u);
  // S2 is not among the non-resident forms. Opening must look it up in the second province and not
  // report it as a form that could not be loaded.
  EXPECT_TRUE(result.failures.empty());
  auto& opened = *result.opened[0];
  // The test never included this form; the return gets it on opening because of its province.
  EXPECT_TRUE(opened.isFormLoaded("T1159"));
  ASSERT_TRUE(opened.isFormLoaded("S2"));
  EXPECT_EQ(number(opened, "S2", 0, "Other"), Decimal(8));
}

}  // namespace
}  // namespace ld
