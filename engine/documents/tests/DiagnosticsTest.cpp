/*
 * Checks how an ErrorManagerImpl runs diagnostic records and answers which of them fail. The
 * fixture puts a class of scripts with fixed results into the shared class registry; a test
 * registers records that name those scripts under a page and copy number, then reads failures and
 * counts back from the manager. Which records run also depends on their category, the edition and
 * the return's province. The category table and the two tests of plain record fields need neither
 * the registry nor a return. As the registry is shared, the fixture clears it before and after
 * each of its tests.
 */
#include <gtest/gtest.h>

#include "FakeReturn.h"
#include "engine/documents/Diagnostics.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"

namespace ld {
namespace {

using testing::FakeReturn;

// The any must hold exactly a ScriptCallContext pointer, because any_cast matches the stored type
// and not a base or derived one. The dynamic_cast then reaches the CurrentContext, so an operation
// can be run only with a context of that kind.
CurrentContext& contextOf(const OpArgs& a) {
  return *dynamic_cast<CurrentContext*>(std::any_cast<ScriptCallContext*>(a.at(0)));
}

// The tax year's diagnostics class, with condition scripts that assign fixed results.
void registerDiagnosticsClass() {
  // Records carry a selector and no class, so the manager has to find the scripts through this
  // class name; change it and the records stop failing, as when the registry is empty.
  auto cls = std::make_shared<TableClass>("TaxDiagnosticsT22013");
  // Builds an operation that sets a fresh copy of the value on each run, so the captured one is
  // not shared between results.
  auto assign = [](TaxValuePtr v) {
    return [v](const OpArgs& a) {
      contextOf(a).currentDocElementWrap()->setResult(v->copy());
      return std::any();
    };
  };
  cls->addOp("yes:", assign(TaxValue::initTrue()));
  cls->addOp("no:", assign(TaxValue::initFalse()));
  cls->addOp("two:", assign(TaxValue::initDouble(Decimal(2))));
  cls->addOp("zero:", assign(TaxValue::initDoubleZero()));
  cls->addOp("nil:", assign(TaxValue::initNil()));
  // The one script whose result depends on the copy it runs for, which lets a test see that each
  // copy gets its own context.
  cls->addOp("onCopy1:", [](const OpArgs& a) {
    auto& ctx = contextOf(a);
    ctx.currentDocElementWrap()->setBoolResult(ctx.CurrentMultiple() == 1);
    return std::any();
  });
  // The order matters: the result is assigned before the throw, so a test can tell whether it
  // survives the failure.
  cls->addOp("throws:", [](const OpArgs& a) -> std::any {
    contextOf(a).currentDocElementWrap()->setBoolResult(true);
    throw ScriptError("failed");
  });
  ClassRegistry::shared().registerClass(cls);
}

// The copy number given here is 0 for each record; registering a list for another copy is expected
// to replace it. The default category General passes the filter for all four combinations of
// edition and province.
DiagnosticInfoPtr diag(const std::string& name, const std::string& severity, OptText script,
                       OptText category = std::string("General")) {
  return std::make_shared<DiagnosticInfoImpl>(name, "F", "P", script, 0, severity, category, name, name, std::nullopt,
                                              std::nullopt);
}

// Writes each record as name#copy, so one vector comparison checks the order, the names and the
// copy numbers together, for example d1#1.
std::vector<std::string> failedNames(const std::vector<DiagnosticInfoPtr>& list) {
  std::vector<std::string> out;
  for (auto& d : list) out.push_back(d->name() + "#" + std::to_string(d->instanceID()));
  return out;
}

// The manager keeps the return's address, so doc must be declared first: it is then built before
// the manager and destroyed after it.
class DiagnosticsTest : public ::testing::Test {
protected:
  void SetUp() override {
    ClassRegistry::shared().clear();
    registerDiagnosticsClass();
    // Makes the return an Ontario one; the Quebec test changes this text to 13.
    doc.texts["ProvOfResOn31"] = "5";
  }
  void TearDown() override { ClassRegistry::shared().clear(); }
  FakeReturn doc{"doc-1"};
  ErrorManagerImpl manager{&doc};
};

TEST_F(DiagnosticsTest, FailedRecordsAreListedBySeverity) {
  manager.registerCopyDiagnostics(
      "A", {diag("info", "Information", "yes:"), diag("caution", "Caution", "two:"), diag("quiet", "Error", "no:")}, 0);
  manager.registerCopyDiagnostics(
      "B", {diag("error", "Error", "yes:"), diag("zero", "Error", "zero:"), diag("error2", "Error", "yes:")}, 0);
  manager.runAllDiagnostics(false);
  // Severity decides the order, Error before Caution before Information, and records of equal
  // severity keep their registration order. The result 2 of "two:" counts as a failure, while
  // "no:" and "zero:" do not.
  EXPECT_EQ(failedNames(manager.failedDiags()),
            (std::vector<std::string>{"error#0", "error2#0", "caution#0", "info#0"}));
  EXPECT_EQ(manager.errorCount("Error", false), 2);
  EXPECT_EQ(manager.errorCount("Information", false), 1);
}

TEST_F(DiagnosticsTest, RecordsThatNeverApply) {
  manager.registerCopyDiagnostics(
      "A",
      {diag("noScript", "Error", std::nullopt), diag("nil", "Error", "nil:"), diag("unknown", "Error", "missing:"),
       diag("throws", "Error", "throws:")},
      0);
  // A script that fails after assigning keeps what it assigned.
  EXPECT_EQ(failedNames(manager.getErrors(false)), (std::vector<std::string>{"throws#0"}));
  // The records stay registered, yet the next query finds none failing: the scripts are looked up
  // again each time.
  ClassRegistry::shared().clear();  // a year without a diagnostics class
  EXPECT_EQ(failedNames(manager.getErrors(false)), (std::vector<std::string>{"NoError#0"}));
}

TEST_F(DiagnosticsTest, NoFailureAnswersOneNoErrorCaution) {
  manager.registerCopyDiagnostics("A", {diag("quiet", "Error", "no:")}, 0);
  const auto& errors = manager.getErrors(false);
  // An empty result is not an empty list. One record named NoError takes its place, and it is
  // counted as a Caution, so a Caution count of 1 can mean that nothing failed.
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_EQ(errors[0]->name(), "NoError");
  EXPECT_EQ(*errors[0]->severity(), "Caution");
  EXPECT_EQ(manager.errorCount("Error", false), 0);
  EXPECT_EQ(manager.errorCount("Caution", false), 1);
}

TEST_F(DiagnosticsTest, EachCopyRunsWithItsOwnInstance) {
  for (int i = 0; i < 3; ++i)
    manager.registerCopyDiagnostics("P", {diag("d" + std::to_string(i), "Error", "onCopy1:")},
                                    i);
  // All three records share one script, so only copy 1 fails. The suffix 1 comes from the
  // registration, since diag() made the record with 0.
  EXPECT_EQ(failedNames(manager.getErrors(false)), (std::vector<std::string>{"d1#1"}));
  // Dropping a copy drops the last list; the remaining copies keep 0 and 1.
  manager.unregisterPageDiagnostics("P", 1);
  ASSERT_EQ(manager.pageDiags().at("P").size(), 2u);
  EXPECT_EQ(manager.pageDiags().at("P").count(0), 1u);
  EXPECT_EQ(manager.pageDiags().at("P").count(1), 1u);
  // Copy 0 replaces every list of the page; a later copy of an unknown page is ignored.
  manager.registerCopyDiagnostics("P", {diag("again", "Error", "yes:")}, 0);
  EXPECT_EQ(manager.pageDiags().at("P").size(), 1u);
  manager.registerCopyDiagnostics("Q", {diag("late", "Error", "yes:")}, 1);
  EXPECT_EQ(manager.pageDiags().count("Q"), 0u);
  manager.unRegisterPageDiagnostics("P");
  EXPECT_TRUE(manager.pageDiags().empty());
}

// The second argument of categoryRuns picks Netfile over EFILE, the third says whether Quebec
// applies. Names match exactly, case included: "General" runs everywhere and "general" nowhere,
// while an absent or empty category runs everywhere. EOL_and_MRQ runs for EFILE with Quebec alone.
TEST(DiagnosticCategoryTest, FilterTable) {
  struct Case {
    OptText category;
    bool efile, efileQc, netfile, netfileQc;
  } cases[] = {
      {std::nullopt, true, true, true, true},
      {std::string(), true, true, true, true},
      {std::string("General"), true, true, true, true},
      {std::string("EOL_and_Netfile"), true, true, true, true},
      {std::string("EOL"), true, true, false, false},
      {std::string("EOL_and_MRQ"), false, true, false, false},
      {std::string("MRQ"), false, true, false, true},
      {std::string("Netfile"), false, false, true, true},
      {std::string("Netfile_and_MRQ"), false, false, false, true},
      {std::string("general"), false, false, false, false},
  };
  for (const auto& c : cases) {
    std::string label = c.category.value_or("(none)");
    EXPECT_EQ(ErrorManagerImpl::categoryRuns(c.category, false, false), c.efile) << label;
    EXPECT_EQ(ErrorManagerImpl::categoryRuns(c.category, false, true), c.efileQc) << label;
    EXPECT_EQ(ErrorManagerImpl::categoryRuns(c.category, true, false), c.netfile) << label;
    EXPECT_EQ(ErrorManagerImpl::categoryRuns(c.category, true, true), c.netfileQc) << label;
  }
}

TEST_F(DiagnosticsTest, QuebecCategoriesNeedReturnAndFlag) {
  // Selects the EFILE columns of the table, where both Quebec categories run once Quebec applies.
  // The counts then show that the flag alone or the province alone is not enough.
  manager.setNetFileEdition(false);
  manager.registerCopyDiagnostics(
      "A", {diag("eolMrq", "Error", "yes:", std::string("EOL_and_MRQ")), diag("mrq", "Error", "yes:", std::string("MRQ"))},
      0);
  EXPECT_EQ(manager.errorCount("Error", true), 0);  // Ontario
  doc.texts["ProvOfResOn31"] = "13";
  EXPECT_EQ(manager.errorCount("Error", false), 0);
  EXPECT_EQ(manager.errorCount("Error", true), 2);
}

// Nearly all arguments have the same type, so the compiler would accept two in swapped places. A
// different text for each one makes a swap show up in the field that received it.
TEST(DiagnosticInfoTest, EachTextLandsInItsField) {
  DiagnosticInfoImpl d("Name", std::string("Form"), std::string("Page"), std::string("Script"), 3,
                       std::string("Severity"), std::string("Category"), std::string("Title"), std::string("FTitle"),
                       std::string("Desc"), std::string("FDesc"), std::string("Help"));
  const std::pair<OptText, const char*> fields[] = {
      {d.form(), "Form"},         {d.page(), "Page"},   {d.script(), "Script"}, {d.severity(), "Severity"},
      {d.category(), "Category"}, {d.title(), "Title"}, {d.fTitle(), "FTitle"}, {d.desc(), "Desc"},
      {d.fDesc(), "FDesc"},       {d.anHelp(), "Help"},
  };
  for (const auto& [got, expected] : fields) EXPECT_EQ(got, std::optional<std::string>(expected)) << expected;
  EXPECT_EQ(d.name(), "Name");
  EXPECT_EQ(d.instanceID(), 3);
  TargetInfoImpl t(std::string("Do"), std::string("Faire"), std::string("P"), std::string("C"), std::string("Mac"),
                   std::string("Mode"), std::string("Valid"));
  const std::pair<OptText, const char*> targetFields[] = {
      {t.suggestedAction(), "Do"}, {t.fSuggestedAction(), "Faire"}, {t.pageLink(), "P"},   {t.elementLink(), "C"},
      {t.platform(), "Mac"},       {t.mode(), "Mode"},               {t.valid(), "Valid"},
  };
  for (const auto& [got, expected] : targetFields) EXPECT_EQ(got, std::optional<std::string>(expected)) << expected;
  EXPECT_EQ(t.link(), "P.C");
}

// The flag is false for a target that names a page, even without a cell, and true when the page is
// empty or absent. The link joins page and cell with a dot and keeps the dot when the cell is
// empty, giving "S1.".
TEST(TargetInfoTest, LinkAndLinkedFlag) {
  TargetInfoImpl onPage("Fix it", "Corrigez", std::string("S1"), std::string());
  EXPECT_FALSE(onPage.isLinked());
  EXPECT_EQ(onPage.link(), "S1.");
  TargetInfoImpl cell("a", "b", std::string("S1"), std::string("Line100"));
  EXPECT_EQ(cell.link(), "S1.Line100");
  TargetInfoImpl nowhere("a", "b", std::string(), std::string("X"));
  EXPECT_TRUE(nowhere.isLinked());
  TargetInfoImpl absent("a", "b", std::nullopt, std::nullopt);
  EXPECT_TRUE(absent.isLinked());
}

}  // namespace
}  // namespace ld
