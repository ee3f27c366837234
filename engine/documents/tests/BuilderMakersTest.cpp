// The page builder's factories of catalogue, diagnostic, link-node and roll-forward records,
// once the return documents have installed their makers.
#include <gtest/gtest.h>

#include "FakeLoader.h"
#include "engine/documents/Diagnostics.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/documents/LinkManagerImpl.h"
#include "engine/documents/RollForwardManager.h"
#include "engine/elements/GenHelper.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {
namespace {

// Runs against process-wide singletons: the service container, the class registry and the page
// builder. State left in them would reach the next test, so both ends of the fixture clear it.
class BuilderMakersTest : public ::testing::Test {
protected:
  void SetUp() override {
    ServiceContainer::resetForTests();
    ClassRegistry::shared().clear();
    auto loader = std::make_shared<testing::FakeLoader>();
    // The lambda holds the loader by value, which keeps it alive after SetUp returns and hands the
    // same object to each caller.
    ServiceContainer::registerFactory("PackageDataLoader", [loader] { return loader; });
    registerDocumentServices();
  }
  void TearDown() override {
    // Some tests leave a page load or a view load open, and the builder outlives them, so it is
    // closed here.
    GenHelper::shared().endPageLoading();
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }
  GenHelper& b = GenHelper::shared();
};

// The instance number is not an argument of the record. It comes from the page load in progress,
// so the 2 passed to startPageLoading comes back as instanceID().
TEST_F(BuilderMakersTest, DiagnosticRecordsTakeArgsAndCopy) {
  b.startPageLoading(nullptr, false, 2, nullptr);
  auto d = b.makeDiagnosticInfo(
      "S8_1", "S8", "S8_2", "General", "Error", "Title", "Desc", "Titre", "Desc fr", "S8_1_DiagScript:");
  ASSERT_TRUE(d);
  struct Field {
    const char* what;
    OptText got, want;
  };
  // A table with a label per row, so a failure names the field that was mixed up among the many
  // positional strings. Help is expected to be absent because this maker is given none.
  const Field fields[] = {{"form", d->form(), "S8"},           {"page", d->page(), "S8_2"},
                          {"category", d->category(), "General"}, {"severity", d->severity(), "Error"},
                          {"title", d->title(), "Title"},      {"fTitle", d->fTitle(), "Titre"},
                          {"desc", d->desc(), "Desc"},         {"fDesc", d->fDesc(), "Desc fr"},
                          {"script", d->script(), "S8_1_DiagScript:"}, {"help", d->anHelp(), std::nullopt}};
  for (const auto& f : fields) EXPECT_EQ(f.got, f.want) << f.what;
  EXPECT_EQ(d->name(), "S8_1");
  EXPECT_EQ(d->instanceID(), 2);
  EXPECT_TRUE(d->targets().empty());

  // The short form takes one title for both languages and leaves both descriptions absent rather
  // than empty.
  auto one = b.makeShortDiagnosticInfo("X", "F", "P", "EOL", "Caution", "Only",
                                       "X_DiagScript:");
  EXPECT_EQ(one->fTitle(), "Only");
  EXPECT_FALSE(one->desc());
  EXPECT_FALSE(one->fDesc());

  // Makes a target without a page load; the arguments not given stay absent.
  auto t = GenHelper::makeTargetInfo("S8_2", "Line1", "Fix", std::nullopt);
  EXPECT_EQ(t->pageLink(), "S8_2");
  EXPECT_EQ(t->elementLink(), "Line1");
  EXPECT_EQ(t->suggestedAction(), "Fix");
  EXPECT_FALSE(t->fSuggestedAction());
  EXPECT_FALSE(t->platform() || t->mode() || t->valid());
}

// Building the records and registering them are separate steps. Registration reaches the
// document's error manager during a page load, but has no effect during a view load, where the
// page is only shown.
TEST_F(BuilderMakersTest, ListsRegisteredUnlessViewOnly) {
  auto doc = std::make_shared<DocumentImpl>();
  DiagnosticInfoArgs a;
  a.Identifier = "D1";
  a.Title = "Same in both";
  a.Script = "D1_DiagScript:";
  a.targets = {{"P", "C1", "Do", "Faire"}, {"", "", "", ""}};
  b.startPageLoading(nullptr, false, 0, nullptr);
  auto list = b.diagnosticList({a});
  ASSERT_EQ(list.size(), 1u);
  // No French title was set in the arguments, so the English one stands in for it.
  EXPECT_EQ(list[0]->fTitle(), "Same in both");
  ASSERT_EQ(list[0]->targets().size(), 2u);
  EXPECT_EQ(list[0]->targets()[0]->fSuggestedAction(), "Faire");
  EXPECT_FALSE(list[0]->targets()[1]->pageLink());
  // The cast matters: std::any is matched by exact type, so a DocumentImpl* stored in it would not
  // be found by code that asks for a Document*.
  b.registerPageDiagnostics(std::any(static_cast<Document*>(doc.get())), "P", list);
  ASSERT_EQ(doc->errorManager().pageDiags().count("P"), 1u);
  EXPECT_EQ(doc->errorManager().pageDiags().at("P").at(0).size(), 1u);
  b.endPageLoading();

  // Page Q is new to the document, so a count of zero shows that the view load itself added
  // nothing, not that an earlier entry was replaced.
  b.startPageViewLoading("Q", 0, nullptr);
  b.registerPageDiagnostics(std::any(static_cast<Document*>(doc.get())), "Q", b.diagnosticList({a}));
  EXPECT_EQ(doc->errorManager().pageDiags().count("Q"), 0u);
}

// The maker takes neighbouring flags and texts of the same type, so swapped arguments would still
// compile. Reading them back through the named accessors catches that.
TEST_F(BuilderMakersTest, CatalogueRecordsKeepEveryArgument) {
  auto c = GenHelper::
      makeFormCatalogue(
          true, true, false, true, "S8", {"S8", "S8_2"}, "Schedules", "Annexes", "Federal", "cca", "Capital cost",
          "Schedule 8", "dpa", "Déduction", "Annexe 8", "S8");
  ASSERT_TRUE(c);
  EXPECT_TRUE(c->bAllowMultipleInstances());
  EXPECT_TRUE(c->isFederal());
  EXPECT_FALSE(c->isRequired());
  EXPECT_TRUE(c->visible());
  EXPECT_EQ(c->allPageNames(), (std::vector<std::string>{"S8", "S8_2"}));
  EXPECT_EQ(c->province(), "Federal");
  EXPECT_EQ(c->formJump(), "S8");
  EXPECT_EQ(c->title(), "Schedule 8");

  auto section = GenHelper::makeCatalogueSection(
      false, true, true, false, "Step1", "Income", "Revenu");
  EXPECT_EQ(section->EnglishSectionName(), "Income");
  EXPECT_TRUE(section->isRequired());

  // The package is keyed by form name but also finds a form by any of its pages: S8_2 leads back
  // to S8.
  auto package = GenHelper::initProvincialCatalogue({{"S8", c}});
  ASSERT_TRUE(package);
  EXPECT_EQ(package->findFormName("S8_2"), "S8");
}

// Link tables have two levels, target page and then target cell. The node returned is the same
// object as the one stored, so later changes through either pointer are seen by both.
TEST_F(BuilderMakersTest, LinkNodesAreStoredUnderTheirTarget) {
  LinkNodeTable links;
  auto node = GenHelper::addLinkNode(
      links, "", "S1", "Amount", nullptr, "S1", "Carried", nullptr, true);
  ASSERT_TRUE(node);
  EXPECT_EQ(links.at("S1").at("Carried"), node);
  EXPECT_TRUE(node->isEditable());
  // A link computed by a script is filed under its target, S3 and Sum, and not under the script's
  // name.
  auto scripted =
      GenHelper::addConditionalLinkNode(
          links, "S3_Sum_Link:", "", "", nullptr, "S3", "Sum", nullptr, false, "S3_Circ:", "S3_Cond:");
  EXPECT_EQ(links.at("S3").at("Sum"), scripted);

  // Conditions apply to a whole page, so their table has one level, keyed by the page alone.
  ConditionNodeTable conditions;
  LinkManagerImpl manager;
  auto cond = GenHelper::addConditionNode(conditions, "S2_Condition:", "S2", &manager);
  ASSERT_TRUE(cond);
  EXPECT_EQ(conditions.at("S2"), cond);
  EXPECT_TRUE(cond->isConditionNode());
}

// What tells the two kinds apart is the script name: scripted() is true once it is not empty. A
// plain cell has none and is named page, dot, element.
TEST_F(BuilderMakersTest, RollForwardEntriesAreCellsOrScripts) {
  auto cell = GenHelper::forSourceCell("T2_1", "Line060");
  ASSERT_TRUE(cell);
  EXPECT_EQ(cell->name(), "T2_1.Line060");
  EXPECT_FALSE(cell->scripted());
  auto scripted = GenHelper::initPageElement("RF_Script:");
  ASSERT_TRUE(scripted);
  EXPECT_TRUE(scripted->scripted());
}

}  // namespace
}  // namespace ld
