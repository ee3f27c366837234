// The page builder's interview-step operations, made through the step library's maker.
#include <gtest/gtest.h>

#include "engine/documents/FormCatalogue.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/GenHelper.h"
#include "engine/steps/StepBuilders.h"
#include "engine/steps/StepDocument.h"
#include "engine/steps/StepPages.h"

namespace ld {
namespace {

// The tests share one process-wide builder, so a page left open by one would still be loading in
// the next. TearDown closes it even when an assertion has ended the test early.
class StepBuildersTest : public ::testing::Test {
protected:
  void SetUp() override { registerStepPageMaker(); }
  // The tab order test has already ended loading by this point, so endPageLoading has to accept a
  // second call in a row.
  void TearDown() override { b.endPageLoading(); }

  // The returned pointer is not owning: the page member keeps the document alive, and a second
  // open() would replace it. The result is null if the builder made some other kind of page, which
  // the callers assert against.
  TaxStepDocument* open(bool views) {
    b.startStepLoading(nullptr, views, 0, nullptr);
    StepPageTexts texts{"Title", "Help", "Short", "Titre", "Aide", "Court", "H1"};
    page = b.addStep(
        std::any(), "Step1", 400, 300, texts);
    return dynamic_cast<TaxStepDocument*>(page.get());
  }
  // The linked cell gets a different name from the element ("F" links to "FCell"), so a mix-up of
  // the two shows in the test. Y is not set, which is why the expected frames start at 0.
  WrapDocArgs wrap(const std::string& name, const std::string& viewType, bool comboScript = false) {
    WrapDocArgs a;
    a.Name = name;
    a.Page = "T2_1";
    a.Ele = name + "Cell";
    a.X = 100;
    a.Width = 40;
    a.Height = 20;
    a.viewType = viewType;
    a.IsComboScript = comboScript;
    return a;
  }

  GenHelper& b = GenHelper::shared();
  std::shared_ptr<PageDocument> page;
};

TEST_F(StepBuildersTest, StepPageAndItsStepView) {
  TaxStepDocument* step = open(true);
  ASSERT_NE(step, nullptr);
  EXPECT_EQ(step->name(), "Step1");
  EXPECT_FLOAT_EQ(step->view().width, 300);
  EXPECT_EQ(step->view().frTitle, "Titre");
  auto pv = step->pageView();
  ASSERT_TRUE(pv);
  EXPECT_TRUE(pv->stepView);
  // Sizes are scaled by 0.75 on the way to the view: 400 by 300 becomes 300 by 225.
  EXPECT_EQ(pv->frame, (ViewRect{0, 0, 300, 225}));
  EXPECT_EQ(pv->frContextHelp, "Aide");
  EXPECT_EQ(pv->helpID, "H1");
}

TEST_F(StepBuildersTest, WrappedCellsJoinPageAndTabOrder) {
  TaxStepDocument* step = open(true);
  struct Case {
    const char* name;
    const char* viewType;
    bool comboScript;
    ViewKind kind;
    int wrapType;
  };
  // The wrap types run from 0 to 4 in row order. The last two rows share the view type "ComboBox"
  // and differ in the script flag alone: with it the result is ComboBox and 3, without it
  // AppComboBox and 4.
  const Case cases[] = {{"F", "UserEntryView", false, ViewKind::UserEntry, 0},
                        {"C", "CheckBox", false, ViewKind::CheckBox, 1},
                        {"R", "RadioButton", false, ViewKind::RadioButton, 2},
                        {"LS", "ComboBox", true, ViewKind::ComboBox, 3},
                        {"LA", "ComboBox", false, ViewKind::AppComboBox, 4}};
  for (const auto& c : cases) b.addWrapDoc(page, std::any(), wrap(c.name, c.viewType, c.comboScript));
  // "Slider" is not an accepted view type. The call must leave no element behind, so the count
  // checked further down stays at 5.
  b.addWrapDoc(page, std::any(), wrap("Bad", "Slider"));
  auto pv = step->pageView();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* w = dynamic_cast<WrapDocElement*>(step->findElementInstance(c.name));
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->wrapDocType(), c.wrapType);
    EXPECT_EQ(w->linkedPageName(), "T2_1");
    EXPECT_EQ(w->linkedEleName(), std::string(c.name) + "Cell");
    auto views = pv->viewsOf(c.name);
    ASSERT_EQ(views.size(), 1u);
    EXPECT_EQ(views[0]->kind, c.kind);
    // X 100, width 40 and height 20, each times 0.75, give 75, 30 and 15.
    EXPECT_EQ(views[0]->english, (ViewRect{75, 0, 30, 15}));
    // Compares addresses: the element must point to the very view that the page holds, not to an
    // equal copy.
    EXPECT_EQ(w->formView(), views[0]);
  }
  EXPECT_EQ(pv->viewsOf("R")[0]->displayability, "Both");
  EXPECT_EQ(step->findElementInstance("Bad"), nullptr);
  EXPECT_EQ(step->wrapElements().size(), 5u);
  // The chain is read after loading has ended, and must follow the order of the addWrapDoc calls,
  // with nothing in it for the refused "Bad".
  b.endPageLoading();
  std::vector<std::string> chain;
  for (const ViewSpec* v : pv->tabChain()) chain.push_back(v->elementName);
  EXPECT_EQ(chain, (std::vector<std::string>{"F", "C", "R", "LS", "LA"}));
}

TEST_F(StepBuildersTest, ValidatorsSummarySlipsAndShownPage) {
  TaxStepDocument* step = open(true);
  b.addStepValidatorCell(page, std::any(), "V1", "Missing",
                         "Manquant", "Step1_V1:", "");
  ASSERT_EQ(step->stepValidators().size(), 1u);
  EXPECT_EQ(step->stepValidators()[0]->frErrMsg(), "Manquant");

  SummaryDocumentArgs s;
  s.Name = "Table";
  // One column is filled in, yet the view is expected to list three, so unused columns are kept
  // rather than dropped.
  s.columns[0] = {"Amount", "Montant", "T5", "Amount", "CurrencyFormatter1"};
  s.Width = 400;
  s.Height = 100;
  b.initSummaryDocument(page, std::any(), s);
  ASSERT_NE(step->summaryTable(), nullptr);
  EXPECT_EQ(step->summaryTable()->columnInfo()[0].headerTitleFrench, "Montant");
  // The table also leaves a placeholder element under its own name, so a lookup by name finds
  // something on the page.
  EXPECT_NE(dynamic_cast<StepSummaryNullDocElement*>(step->findElementInstance("Table")), nullptr);
  auto pv = step->pageView();
  ASSERT_EQ(pv->summaries.size(), 1u);
  EXPECT_EQ(pv->summaries[0].columns.size(), 3u);
  // The table's 400 by 100 is scaled by 0.75 like the page, giving 300 by 75.
  EXPECT_EQ(pv->summaries[0].frame, (ViewRect{0, 0, 300, 75}));

  // The list tests the splitting: spaces around a name go, the empty entry between two commas is
  // dropped, and the second T5 is ignored. The first appearance sets the order, which leaves T5,
  // T3, T4A.
  b.initSlipControl(page, std::any(), "Slips", " T5, T3 ,T5,, T4A");
  EXPECT_TRUE(pv->autoresizesSubviews);
  EXPECT_EQ(pv->slipNames, (std::vector<std::string>{"T5", "T3", "T4A"}));

  // The shown page's name must reach the builder and the page view, and the flag must be set on
  // both the page view and the step's own view data.
  b.addShowPage(page, std::any(), "Show", "T2_1", "");
  EXPECT_EQ(b.showPageInStep(), "T2_1");
  EXPECT_TRUE(pv->bShowPage);
  EXPECT_EQ(pv->showPageName, "T2_1");
  EXPECT_TRUE(step->view().bShowPage);
}

TEST_F(StepBuildersTest, WithoutViewsOnlyTheModelIsMade) {
  TaxStepDocument* step = open(false);
  ASSERT_NE(step, nullptr);
  EXPECT_FALSE(step->pageView());
  b.addWrapDoc(page, std::any(), wrap("F", "UserEntryView"));
  EXPECT_EQ(step->findElementInstance("F"), nullptr);  // wrapped cells exist only with views
  b.addStepValidatorCell(page, std::any(), "V1", "a", "b",
                         "Step1_V1:", "");
  // Validators belong to the model, so one is added even though no view exists.
  EXPECT_EQ(step->stepValidators().size(), 1u);
}

TEST_F(StepBuildersTest, StepsCatalogueFromItsPackage) {
  auto step = std::make_shared<FormCatalogue>();
  step->setName("Income1");
  auto catalogue = GenHelper::initStepsCatalogue({{"Income", {step}}});
  ASSERT_TRUE(catalogue);
  // Compares pointers, so the catalogue must return the same object that was put in, not a copy of
  // it.
  EXPECT_EQ(catalogue->stepFormCatalogue("Income1"), step);
  EXPECT_EQ(catalogue->requiredForms().size(), 1u);
}

}  // namespace
}  // namespace ld
