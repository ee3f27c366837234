// The steps-mode views driven offscreen: gloss colours, the header band, the section layout,
// validation messages, moving through a return's steps and the review step.
#include <cmath>

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QPainter>
#include <QScrollArea>
#include <QTabWidget>

#include "app/shell/ShellHooks.h"
#include "app/steps/GlossGradient.h"
#include "app/steps/StepDiagViewController.h"
#include "app/steps/StepHeaderLayer.h"
#include "app/steps/StepView.h"
#include "app/steps/StepViewController.h"
#include "app/steps/StepWidgets.h"
#include "app/steps/StepsSections.h"
#include "app/testing/AppTestEnvironment.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/tests/DocumentFixture.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/ControlViews.h"
#include "engine/runtime/Events.h"
#include "engine/steps/tests/StepTestSupport.h"
#include "engine/views/PageView.h"

namespace ld {
namespace {

// Drives the steps-mode widgets without a visible window and checks colours, frames, texts and the
// current step. The plain tests check gloss and layout arithmetic against values worked out beside
// them. The two fixtures build a small return instead: one registers three steps, hands them to
// the section tabs and walks through them, the other posts focus notifications to the diagnostics
// controller. Both clear the shared class registry before and after a test, so what one registers
// does not reach the next. The environment is registered during static initialisation, ahead of
// the test run, because app() dereferences the QApplication it makes.
const auto* const kEnv =
    ::testing::AddGlobalTestEnvironment(new apptest::AppTestEnvironment({"steps_view_tests"}));

QApplication& app() { return apptest::application(); }

// Walks the wanted list and reads as many floats from got, so got needs at least that many. The
// message prints i - 1 because the comparison has already advanced i.
void expectColor(const float* got, std::initializer_list<float> want, float tol = 1e-5f) {
  int i = 0;
  for (float w : want) EXPECT_NEAR(got[i++], w, tol) << "component " << i - 1;
}

// ---- gloss ---------------------------------------------------------------------------------

TEST(Gloss, ParametersAndBothEndsOfTheLowerHalf) {
  const QColor blue = QColor::fromRgbF(0, 0.298f, 0.6f, 0.8f);
  const GlossParameters p = glossParametersForColor(blue);
  // The two expected numbers are tied together: 1 / (1 - 0.30119422) is 1.4310127. Changing the
  // decay means changing both.
  EXPECT_NEAR(p.decayNormalizer, 1.4310127f, 1e-6);
  EXPECT_NEAR(p.decayFloor, 0.30119422f, 1e-7);
  // The fraction is the luminance to the power 0.2. A base of (0, 0.298, 0.6) has a luminance of
  // about 0.243, so f is about 0.754, topWhitening about 0.452 and middleWhitening about 0.151.
  const float f = std::pow(0.299f * p.baseColor[0] + 0.587f * p.baseColor[1] + 0.114f * p.baseColor[2], 0.2f);
  EXPECT_FLOAT_EQ(perceptualGlossFractionForColor(p.baseColor[0], p.baseColor[1], p.baseColor[2]), f);
  EXPECT_FLOAT_EQ(p.topWhitening, 0.6f * f);
  EXPECT_FLOAT_EQ(p.middleWhitening, 0.2f * f);
  float c[4];
  // Position 0.5 is where the lower half starts and has to give the base exactly; position 1.0,
  // the bottom edge, gives the caustic colour.
  glossInterpolation(p, 0.5f, c);
  expectColor(c, {p.baseColor[0], p.baseColor[1], p.baseColor[2], p.baseColor[3]});
  glossInterpolation(p, 1.0f, c);
  expectColor(c, {p.causticColor[0], p.causticColor[1], p.causticColor[2], p.causticColor[3]});
  // The top edge is the base whitened by topWhitening, alpha included.
  glossInterpolation(p, 0.0f, c);
  // All four components are mixed towards 1 in the same way: an alpha of 0.8 with a topWhitening
  // of 0.452 comes out near 0.890.
  for (int i = 0; i < 4; ++i) EXPECT_NEAR(c[i], p.baseColor[i] * (1 - p.topWhitening) + p.topWhitening, 1e-5);
}

// Recomputes the caustic colour by hand in hue, saturation and value: hue and value move towards a
// target by a share that shrinks with the hue distance, then the result is read back from RGB for
// comparison.
TEST(Gloss, CausticColours) {
  struct Case {
    QColor base;
    float hue, saturation, value;  // of the caustic colour
  };
  // scale = (cos(d * 1.4 pi) + 1) * 0.3 for a hue distance d to the target.
  auto scale = [](double d) { return (std::cos(d * 4.398229640124304) + 1) * 0.3; };
  // The distance is 0.4333, which gives a share of about 0.201. The hue goes from 0.6 to about
  // 0.513 and the value from 0.6 to about 0.681.
  const double sBlue = scale(0.6 - 1.0 / 6);           // pure blue-ish hue 0.6 towards yellow
  // Hue is a circle. Measured from 0.98 the distance to yellow would be 0.81, the long way round;
  // one turn lower, at -0.02, it is 0.187, and the mixed hue ends near 0.074.
  const double sRed = scale(-0.02 - 1.0 / 6);          // hue 0.98 moved to -0.02
  // This hue is pulled to magenta at 5/6 rather than to yellow: the distance is 0.083, the share
  // about 0.580, the resulting hue about 0.798.
  const double sViolet = scale(0.75 - 5.0 / 6);        // hue 0.75 towards magenta
  // Grey has no hue of its own, so its row takes yellow's hue at distance 0 and a saturation of
  // 0.2. The share is then 0.6 and the value 0.5 * 0.4 + 0.6 = 0.8.
  const Case cases[] = {
      {QColor::fromRgbF(0.5f, 0.5f, 0.5f), 1.0f / 6, 0.2f, float(0.5 * (1 - scale(0)) + scale(0))},  // grey
      {QColor::fromHsvF(0.6f, 1, 0.6f), float(1.0 / 6 * sBlue + 0.6 * (1 - sBlue)), 1, float(sBlue + 0.6 * (1 - sBlue))},
      {QColor::fromHsvF(0.98f, 1, 1), float(1.0 / 6 * sRed - 0.02 * (1 - sRed)), 1, 1},
      {QColor::fromHsvF(0.75f, 0.5f, 0.5f), float(5.0 / 6 * sViolet + 0.75 * (1 - sViolet)), 0.5f,
       float(sViolet + 0.5 * (1 - sViolet))},
  };
  for (const auto& c : cases) {
    const QColor rgb = c.base.toRgb();
    const float base[4] = {float(rgb.redF()), float(rgb.greenF()), float(rgb.blueF()), 1};
    float out[4];
    perceptualCausticColorForColor(base, out);
    const QColor got = QColor::fromRgbF(out[0], out[1], out[2]);
    float h, s, v;
    // QColor stores integer channels, so the way through RGB and back to HSV rounds; hence the
    // tolerance of 2e-3 here against 1e-5 for raw floats.
    got.getHsvF(&h, &s, &v);
    EXPECT_NEAR(h, c.hue, 2e-3) << c.base.name().toStdString();
    EXPECT_NEAR(s, c.saturation, 2e-3) << c.base.name().toStdString();
    EXPECT_NEAR(v, c.value, 2e-3) << c.base.name().toStdString();
    EXPECT_EQ(out[3], 1.0f);
  }
}

// ---- header band ---------------------------------------------------------------------------

TEST(StepHeader, AmountBoxFollowsTheMeasuredAmount) {
  app();
  DocumentImpl doc;
  StepHeaderLayer header;
  header.setupSublayers(QRectF(0, 0, 800, 81), &doc);
  EXPECT_EQ(header.titleFrame(), QRectF(30, -25, 800, 81));
  EXPECT_EQ(header.summaryFrame(), QRectF(600, 0, 140, 73));
  EXPECT_EQ(header.titleText(), "Test");
  struct Case {
    double width, boxX, boxWidth;
  };
  // The right edge stays at 740 in each row: 600 + 140, 620 + 120 and 576 + 164. One header serves
  // all rows, so each row starts from the frame the row before it left.
  const Case cases[] = {{100, 600, 140}, {80, 620, 120}, {120, 576, 164}};
  for (const auto& c : cases) {
    // The lambda holds c by reference and is good for this round only; the measure set after the
    // loop replaces it before updateSummary runs again.
    header.setMeasure([&](const QString&) { return QSizeF(c.width, 26); });
    header.updateSummary();
    EXPECT_EQ(header.summaryFrame(), QRectF(c.boxX, 30, c.boxWidth, 73)) << c.width;
    // The amount label is 34 narrower than its box, for example 106 in a box of 140.
    EXPECT_EQ(header.label2Frame(), QRectF(20, 16, c.boxWidth - 34, 28)) << c.width;
  }
  // No balance due: the refund label, in green.
  EXPECT_EQ(header.label1Text(), StepHeaderLayer::summaryTableRefund());
  EXPECT_EQ(header.label2Color(), QColor::fromRgbF(0, 1, 0));
  // While a file loads the box keeps its frame and texts.
  header.setMeasure([](const QString&) { return QSizeF(300, 26); });
  // The loading state is static, so it has to be ended again or later updates would be skipped
  // too. With a width of 300 an ordinary update would have moved the box.
  ExecutionState::creatingNewHostFromFile();
  header.updateSummary();
  ExecutionState::endOperation();
  EXPECT_EQ(header.summaryFrame(), QRectF(576, 30, 164, 73));
  // An empty title leaves the band transparent; a title paints the blue gloss.
  auto pixel = [&] {
    // A new QImage has undefined contents, so it is cleared before the header draws; otherwise an
    // alpha of 0 would prove nothing.
    QImage shot(800, 81, QImage::Format_ARGB32);
    shot.fill(Qt::transparent);
    header.render(&shot);
    // The sample point lies left of the title, whose frame starts at x = 30, so it shows the band
    // and not a letter.
    return shot.pixelColor(5, 78);
  };
  header.setHeaderTitle(QString());
  EXPECT_FALSE(header.paintsGradient());
  EXPECT_EQ(pixel().alpha(), 0);
  header.setHeaderTitle("Income");
  EXPECT_TRUE(header.paintsGradient());
  const QColor c = pixel();
  EXPECT_GT(c.alpha(), 0);
  EXPECT_GT(c.blue(), c.red());
}

// ---- sections of a return ------------------------------------------------------------------

class SectionsFixture : public ::testing::Test {
protected:
  // Builds the return from the bottom up: hooks, an empty class registry, one form, three steps,
  // the catalogue made from them, the step document and last the sections, which take pointers to
  // the document and the tab widget.
  void SetUp() override {
    app();
    RuntimeOptions::Hooks hooks;
    hooks.yor = [] { return 2013; };
    hooks.isEnglish = [] { return true; };
    RuntimeOptions::setHooks(hooks);
    ClassRegistry::shared().clear();
    host.addForm("S1", 1, false, {"S1"});
    std::vector<steptest::StepDef> defs;
    // The first page's script names Second as its next step. It reads steps through this when it
    // runs, so it can be written before steps is created.
    defs.push_back({"FirstPage", "Identification", nullptr, [this] {
                      steps->setNextStep(true, "Second", 0);
                    }, {}});
    // Second has one check, V1, whose cell returns the fixture's valid flag at the time of the
    // call. A test makes the step fail or pass by setting that flag.
    defs.push_back({"Second", "Identification",
                    [](StepPageBuilder& b) {
                      b.initStepValidator("V1", "The amount is missing", "Montant manquant", "Second_V1:");
                    },
                    nullptr,
                    {{"Second_V1:", [this] { return TaxValue::initBool(valid); }}}});
    defs.push_back({"FilePrint", "Print & File", nullptr, nullptr, {}});
    catalogue = steptest::registerPackage(defs);
    steps = std::make_unique<StepDocumentImpl>(&host);
    steps->setCatalogue(catalogue);
    // Two ordinary tabs come first, so the section tabs start at index 2 and index 0 stands for
    // the identification.
    tabs.addTab(new QWidget, "ID");
    tabs.addTab(new QWidget, "T2S1");
    sections = std::make_unique<StepsSections>(doc, steps.get(), &tabs);
  }
  // The sections go first because they hold a raw pointer to steps and detach from it when
  // destroyed. The print hook is cleared because a test may have set one that captures its locals.
  void TearDown() override {
    sections.reset();
    steps.reset();
    ClassRegistry::shared().clear();
    RuntimeOptions::clearHooks();
    ShellHooks::shared().printReturn = nullptr;
  }
  // The result is dereferenced unchecked, so name has to be one of the known sections.
  StepViewController& section(const char* name) { return *sections->controller(name); }

  // Members are initialised in declaration order, so this has to stay above the tab widget and
  // whatever else here is a widget.
  struct AppFirst {
    AppFirst() { app(); }
  } appFirst;  // the widgets below need the application
  bool valid = true;
  steptest::FakeHost host;
  std::shared_ptr<StepsCatalogue> catalogue;
  std::unique_ptr<StepDocumentImpl> steps;
  DocumentImpl doc;
  QTabWidget tabs;
  std::unique_ptr<StepsSections> sections;
};

TEST_F(SectionsFixture, TabsPerSectionAfterTheFirstAndBack) {
  sections->showSections();
  ASSERT_EQ(tabs.count(), 2 + 7);
  const auto names = SectionNames::sections();
  for (int i = 0; i < 7; ++i) EXPECT_EQ(tabs.tabText(2 + i).toStdString(), names[i]);
  sections->selectStepSection("Deductions");
  EXPECT_EQ(tabs.currentWidget(), sections->controller("Deductions"));
  sections->selectStepSection("ID");
  EXPECT_EQ(tabs.currentIndex(), 0);
  // A name that matches no section leaves the current tab as it was.
  sections->selectStepSection("Nowhere");
  EXPECT_EQ(tabs.currentIndex(), 0);
  sections->hideSections();
  EXPECT_EQ(tabs.count(), 2);
  EXPECT_EQ(steps->stepUI(), sections.get());
  // The step document keeps a plain pointer to its user interface, and the sections have to clear
  // it when they go.
  sections.reset();
  EXPECT_EQ(steps->stepUI(), nullptr);
}

TEST_F(SectionsFixture, DrivingTheReturnThroughItsSteps) {
  sections->showSections();
  StepViewController& id = section("Identification");
  id.setVisibleSizeForTesting(QSizeF(900, 700));
  tabs.setCurrentWidget(&id);  // the tab asks the engine for the section's step
  ASSERT_NE(id.currentStep(), nullptr);
  EXPECT_EQ(id.currentStepDocument()->name(), "FirstPage");
  EXPECT_EQ(id.headerLayer()->titleText(), "FirstPage title");
  EXPECT_FALSE(id.nextButton()->isHidden());
  EXPECT_TRUE(id.btnPrint()->isHidden());

  // A narrow step is widened to the visible width - 20; a short one gets a footer filling
  // the rest of the visible height.
  const double s = 1 + PageView::stepScaleFactor();
  const double cw = id.currentStep()->contentSize().width(), ch = id.currentStep()->contentSize().height();
  // The body height is the scaled content height rounded to a whole pixel; the frames below are
  // built from this rounded number.
  const double b = std::round(ch * s);
  EXPECT_EQ(id.bodyFrame().height(), b);
  // With 900 visible the floor is 880. A step whose scaled width is larger keeps its own width.
  EXPECT_EQ(id.bodyFrame().width(), std::max(880.0, std::round(cw * s)));
  EXPECT_EQ(id.currentStep()->width(), qRound(id.bodyFrame().width()));
  // The header takes 81. With a body of 400 the footer fills the remaining 219; with a body of 600
  // only 19 would remain, so the minimum of 80 applies.
  EXPECT_EQ(id.footerFrame().height(), std::max(80.0, 700 - (81 + b)));
  EXPECT_EQ(id.containerFrame().height(), 81 + b + id.footerFrame().height());
  // Frames count y upwards from the bottom of the container: the footer lies at 0, the body above
  // it and the header on top of both.
  EXPECT_EQ(id.headerFrame().y(), b + id.footerFrame().height());
  EXPECT_EQ(id.nextFrame().y(), id.footerFrame().height() - 72);
  // The button is placed from the step's own scaled width, before rounding and before the widening
  // to 880.
  EXPECT_EQ(id.nextFrame().x(), cw * s - 84);

  id.performNext();
  EXPECT_EQ(id.currentStepDocument()->name(), "Second");
  // A failing check keeps the step and shows its message above the buttons.
  valid = false;
  id.performNext();
  EXPECT_EQ(id.currentStepDocument()->name(), "Second");
  ASSERT_TRUE(id.messageShown());
  EXPECT_EQ(id.messageLayer()->text(), "The amount is missing");
  const double f = id.footerFrame().height();
  const double h = id.messageFrame().height();
  // The top of the message box is 16 below the top of the footer. The buttons move from 72 to h +
  // 82 below that top, which is h + 10 lower, to make room.
  EXPECT_EQ(id.messageFrame().y(), f - h - 16);
  EXPECT_EQ(id.nextFrame().y(), f - (h + 82));
  // The box reaches from the middle of the previous button to the middle of the next button.
  EXPECT_EQ(id.messageFrame().x(), id.previousFrame().center().x());
  EXPECT_EQ(id.messageFrame().width(), id.nextFrame().center().x() - id.previousFrame().center().x());
  QLabel* box = id.messageLayer();
  id.performNext();
  EXPECT_EQ(id.messageLayer(), box);  // the same box again
  valid = true;
  // A check that passes takes the message away and puts the buttons back, without leaving the
  // step.
  EXPECT_TRUE(id.validateCurrentStep());
  EXPECT_FALSE(id.messageShown());
  EXPECT_EQ(id.nextFrame().y(), id.footerFrame().height() - 72);

  id.performPrevious();
  EXPECT_EQ(id.currentStepDocument()->name(), "FirstPage");
  id.performPrevious();  // from the first page: the identification tab
  EXPECT_EQ(tabs.currentIndex(), 0);
}

TEST_F(SectionsFixture, LongMessageGrowsTheFooter) {
  StepViewController& id = section("Identification");
  // A width of 300 forces the message to wrap, and a height of 300 leaves little footer to spare.
  id.setVisibleSizeForTesting(QSizeF(300, 300));
  steps->showStep("Identification");
  steps->moveNext("Identification");
  ASSERT_EQ(id.currentStepDocument()->name(), "Second");
  valid = false;
  const double body = id.bodyFrame().height();
  const double before = id.footerFrame().height();
  host.cells.clear();
  // Many lines of text in a narrow box.
  auto* v = id.currentStepDocument()->stepValidators().at(0);
  // Twelve copies of a 36-character sentence make 432 characters. The English text is the one set
  // because the fixture's hook answers English.
  std::string longText;
  for (int i = 0; i < 12; ++i) longText += "The amount is missing on this line. ";
  v->setEngErrMsg(longText);
  EXPECT_FALSE(id.validateCurrentStep());
  const double f = id.footerFrame().height();
  const double h = id.messageFrame().height();
  EXPECT_GT(f, before);
  // The footer fits its contents exactly: 16 above the message, 10 between message and buttons, 8
  // below them.
  EXPECT_EQ(f, 16 + h + 10 + id.nextFrame().height() + 8);
  // The body keeps its height and is pushed up by the taller footer; the header and the container
  // follow by the same amount.
  EXPECT_EQ(id.bodyFrame().y(), f);
  EXPECT_EQ(id.headerFrame().y(), body + f);
  EXPECT_EQ(id.containerFrame().height(), 81 + body + f);
  EXPECT_EQ(id.footerView()->parentHeight(), body + f);
  // A later layout removes the box and puts the buttons back.
  id.updateViewLayout();
  EXPECT_FALSE(id.messageShown());
  EXPECT_EQ(id.nextFrame().y(), id.footerFrame().height() - 72);
}

TEST_F(SectionsFixture, ReviewStepHidesNextAndOffersPrintAndFile) {
  int printed = 0;
  ShellHooks::shared().printReturn = [&](QWidget*, DocumentImpl& d, const std::string& form) {
    EXPECT_EQ(&d, &doc);
    EXPECT_EQ(form, "");
    ++printed;
  };
  QWidget* pane = nullptr;
  int firstErrorJumps = 0;
  // Both callbacks have to be in place before the step is shown. The second one counts a jump only
  // if it receives the very widget the first one made.
  sections->setDiagnosticsPane([&](QWidget*) { return pane = new QLabel("diagnostics"); },
                               [&](QWidget* p) { firstErrorJumps += p == pane; });
  StepViewController& review = section("Print & File");
  review.setVisibleSizeForTesting(QSizeF(800, 600));
  // The forward flag, the group and the commit come before showStep, so that FilePrint is already
  // part of the return when its section is opened.
  steps->setIsForwardButtonPressed(true);
  steps->setGroups(true, {"FilePrint"});
  steps->commitUnCommitChanges();
  steps->showStep("Print & File");
  ASSERT_NE(review.currentStep(), nullptr);
  EXPECT_EQ(review.headerLayer()->titleText(), "Review Diagnostics");
  EXPECT_TRUE(review.nextButton()->isHidden());
  EXPECT_FALSE(review.btnPrint()->isHidden());
  EXPECT_FALSE(review.btnFile()->isHidden());
  EXPECT_TRUE(review.btnMrq()->isHidden());  // not a Quebec return
  EXPECT_EQ(firstErrorJumps, 1);
  auto* diag = qobject_cast<StepDiagViewController*>(review.currentStep()->slipsController());
  ASSERT_NE(diag, nullptr);
  EXPECT_EQ(diag->diagsViewManager(), pane);
  // The hosted view fills the visible area below the header and above the buttons.
  EXPECT_EQ(review.bodyFrame().height(), 600 - 161);
  EXPECT_EQ(review.bodyFrame().width(), 780);
  EXPECT_EQ(review.nextFrame().x(), 780 - 84);
  EXPECT_TRUE(review.btnPrint()->isEnabled());
  EXPECT_FALSE(review.btnFile()->isEnabled());  // no filing command given
  review.performPrint();
  // Without a filing command this call has no effect; the print count stays at the one from
  // performPrint.
  review.performFile();
  EXPECT_EQ(printed, 1);

  // A Quebec return also offers the Quebec filing button.
  doc.setSystemValue("ProvOfResOn31", "13");
  // Setting the same document again makes the controller work out its buttons anew from the
  // changed province.
  review.setCurrentStepDocument(review.currentStepDocument());
  EXPECT_FALSE(review.btnMrq()->isHidden());
}

// ---- review step ---------------------------------------------------------------------------

class ReviewFixture : public ::testing::Test {
protected:
  // Clears the shared services, events and classes before registering its own, so nothing from an
  // earlier test answers. The loader factory is registered ahead of the document services, and
  // both ahead of the document that uses them.
  void SetUp() override {
    app();
    ServiceContainer::resetForTests();
    EventManager::reset();
    ClassRegistry::shared().clear();
    registerStandardScriptFunctions(ScriptFunctionTable::shared());
    auto loader = std::make_shared<testing::OntarioLoader>();
    auto e = std::make_shared<PackageFormEntry>();
    e->name = "S1";
    e->pages.push_back("S1");
    // The entry's province has to match the ProvinceText given to the document below, or S1 would
    // not be offered to this return.
    e->province = "Ontario";
    e->title = "S1";
    loader->forms[e->name] = e;
    testing::addInputPage("S1", {"A", "B"});
    ServiceContainer::registerFactory("PackageDataLoader", [loader] { return loader; });
    registerDocumentServices();
    doc = std::make_shared<DocumentImpl>();
    doc->setSystemValue("ProvinceText", "Ontario");
  }
  void TearDown() override {
    // The document is released before the registry and services it was built on.
    doc.reset();
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }
  // Posts what a click on a diagnostic posts, with the pane as the sender. The receiver tells its
  // own pane's messages from others by that pointer.
  void focus(QWidget* pane, const char* element, int instance = 0) {
    NotificationCenter::defaultCenter().post(
        "SetFocusToElement", pane,
        PlistDict{{"FormName", PlistValue("S1")}, {"PageName", PlistValue("S1")},
                  {"ElementName", PlistValue(element)}, {"Instance", PlistValue(instance)}});
  }
  std::shared_ptr<DocumentImpl> doc;
};

TEST_F(ReviewFixture, DiagnosticTargetShownAndFocused) {
  auto* pane = new QLabel("pane");
  StepDiagViewController diag(pane);
  diag.setTaxDocument(doc.get());
  focus(pane, "A");
  ASSERT_TRUE(doc->ifForm("S1"));  // included for the review
  PageView* page = diag.shownPage();
  ASSERT_NE(page, nullptr);
  EXPECT_NEAR(page->zoomFactor(), 1.0 + PageView::stepScaleFactor(), 1e-6);
  ASSERT_NE(page->controlFor("A"), nullptr);
  EXPECT_EQ(page->focusedControl(), page->controlFor("A"));
  // The same page and copy: the page view stays, only the focus moves.
  focus(pane, "B");
  // Comparing pointers shows that the view was kept, not rebuilt with equal contents.
  EXPECT_EQ(diag.shownPage(), page);
  EXPECT_EQ(page->focusedControl(), page->controlFor("B"));
  EXPECT_EQ(diag.eleName().value(), "B");
  // Another sender's notification is not for this pane.
  focus(nullptr, "A");
  EXPECT_EQ(diag.eleName().value(), "B");
  // Removing the form clears the page.
  doc->removeFormByMode("S1", 1, false);
  // All three parts of the target are reset together: no page, an empty form name and an instance
  // of -1.
  EXPECT_EQ(diag.shownPage(), nullptr);
  EXPECT_FALSE(diag.formName());
  EXPECT_EQ(diag.instance(), -1);
}

TEST(StepBackground, FirstPictureServesEveryName) {
  app();
  // Comparing addresses shows that both names give one shared image.
  const QImage& a = StepBackgroundImageView::stepImage("StepBackground");
  const QImage& b = StepBackgroundImageView::stepImage("Other");
  EXPECT_EQ(&a, &b);
  StepBackgroundImageView view;
  view.resize(50, 40);
  view.setBackColor(Qt::red);
  view.setShowImage(true);  // a missing picture draws nothing over the fill
  // The image is not cleared beforehand, because the opaque red fill covers the whole view.
  QImage shot(50, 40, QImage::Format_ARGB32);
  view.render(&shot);
  EXPECT_EQ(shot.pixelColor(25, 20), QColor(Qt::red));
}

}  // namespace
}  // namespace ld
