#include <algorithm>
#include <map>
#include <stdexcept>
#include <typeinfo>

#include "TestSetup.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/NumberFormatters.h"

namespace ld::test {
namespace {

class PageBuildTest : public ElementTest {};

PageDocument* samplePage(TestDocument& doc, bool views) {
  auto& form = doc.addForm("T1", {"T1"}, true, views);
  return form.findElementInstance("T1", 0);
}

TEST_F(PageBuildTest, EveryElementHasItsKindAndFlags) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, true);
  ASSERT_NE(page, nullptr);
  struct Row {
    const char* name;
    const std::type_info& kind;
    bool calculated, scripted, dataEntry;
  };
  const Row rows[] = {
      {"In", typeid(UserEntryDocElement), false, false, true},
      {"Calc", typeid(UserEntryDocElement), true, true, false},
      {"Proposed", typeid(UserEntryDocElement), false, true, true},
      {"Invisible", typeid(UserEntryDocElement), false, false, true},
      {"R1", typeid(RadioButtonDocElement), false, false, true},
      {"Box", typeid(CheckboxDocElement), true, true, false},
      {"SL", typeid(LabelDocElement), false, false, false},
      {"H", typeid(NullDocElement), false, false, false},
      {"PF", typeid(NullDocElement), false, false, false},
      {"Refund", typeid(ComboDocElement), false, false, true},
      {"Amount1", typeid(UserEntryDocElement), false, false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    BaseDocElement* e = page->findElementInstance(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(typeid(*e), r.kind);
    EXPECT_EQ(e->isCalculated(), r.calculated);
    EXPECT_EQ(e->scriptDefined(), r.scripted);
    EXPECT_EQ(e->dataEntry(), r.dataEntry);
    EXPECT_EQ(e->parent(), page);
    EXPECT_EQ(e->taxDocument(), &doc);
  }
  EXPECT_TRUE(page->find<NullDocElement>("PF")->isPageFunction());
  EXPECT_FALSE(page->find<NullDocElement>("H")->isPageFunction());
  EXPECT_FALSE(page->find<UserEntryDocElement>("Calc")->legitOverride());
  EXPECT_EQ(page->elements().size(), 14u);
  EXPECT_EQ(page->printSelector(), "PrintT1");
  EXPECT_EQ(page->pageObj()->className(), "T1T22013");
  EXPECT_EQ(page->radioColl().at("G").size(), 2u);
  EXPECT_EQ(page->radioColl().at("H").size(), 1u);
  // The registered page function and the diagnostics list of copy 0.
  ASSERT_EQ(doc.pageFunctions.size(), 1u);
  EXPECT_EQ(doc.pageFunctions[0].first, page->findElementInstance("PF"));
  ASSERT_EQ(doc.diagnostics.size(), 1u);
  EXPECT_EQ(doc.diagnostics[0].page, "T1");
  EXPECT_EQ(doc.diagnostics[0].count, 2u);
}

TEST_F(PageBuildTest, ViewsCarryGeometryFontsAndFlags) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, true);
  auto pv = page->pageView();
  ASSERT_TRUE(pv);
  EXPECT_EQ(pv->frame, (ViewRect{0, 0, 612, 792}));
  EXPECT_EQ(pv->printingDepth, 792);
  EXPECT_FALSE(pv->splitPageWhenPrinting);
  EXPECT_EQ(pv->pdfFile, "T1E.pdf");
  EXPECT_EQ(pv->frPdfIndex, 2);
  EXPECT_EQ(pv->fTitle, "Page T1");

  struct Row {
    const char* element;
    ViewKind kind;
    ViewRect english, french;
  };
  const Row rows[] = {
      {"In", ViewKind::UserEntry, {75, 150, 60, 15}, {90, 156, 72, 18}},
      {"Calc", ViewKind::UserEntry, {300, 150, 75, 15}, {300, 150, 75, 15}},
      {"R1", ViewKind::RadioButton, {30, 225, 9, 9}, {36, 228, 9, 9}},  // French keeps the English size
      {"Box", ViewKind::CheckBox, {375, 225, 9, 9}, {390, 225, 9, 9}},
      {"Refund", ViewKind::AppComboBox, {450, 300, 75, 15}, {457.5f, 300, 75, 15}},
      {"SL", ViewKind::ScriptLabel, {6, 75, 150, 12}, {6, 78, 180, 12}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.element);
    auto views = pv->viewsOf(r.element);
    ASSERT_EQ(views.size(), 1u);
    const ViewSpec& v = *views[0];
    EXPECT_EQ(v.kind, r.kind);
    EXPECT_EQ(v.english, r.english);
    EXPECT_EQ(v.french, r.french);
    EXPECT_EQ(v.elementDoc, page->findElementInstance(r.element));
    EXPECT_EQ(page->findElementInstance(r.element)->formView(), &v);
  }
  const ViewSpec& in = *pv->viewsOf("In")[0];
  ASSERT_TRUE(in.font);
  EXPECT_EQ(in.font->family, "Arial");
  EXPECT_FLOAT_EQ(in.font->size, 9.0f);
  EXPECT_EQ(in.formatter, formatter.get());
  EXPECT_TRUE(in.dataEntry);
  EXPECT_EQ(in.kerning, 9);
  EXPECT_FLOAT_EQ(in.extraSpaceWidth, 6);
  EXPECT_FLOAT_EQ(in.decimalSpaceWidth, 12);
  EXPECT_TRUE(in.useExtraSpace);
  EXPECT_EQ(in.jumpPageName, "S1.NetIncome");
  EXPECT_TRUE(pv->viewsOf("Calc")[0]->zSuppress);
  EXPECT_TRUE(pv->viewsOf("Calc")[0]->isCalculated);
  EXPECT_EQ(pv->viewsOf("R1")[0]->displayability, "English");
  EXPECT_EQ(pv->viewsOf("Refund")[0]->collectionName, "Refund_Code");
  EXPECT_EQ(pv->viewsOf("Refund")[0]->displayIndex, 1);
  // A field that is not visible exists but has no view; a hidden cell never has one.
  EXPECT_TRUE(pv->viewsOf("Invisible").empty());
  EXPECT_EQ(page->findElementInstance("Invisible")->formView(), nullptr);
  EXPECT_TRUE(pv->viewsOf("H").empty());

  // Drawn elements, in creation order: label, script label, box, line, barcode.
  ASSERT_EQ(pv->labels.size(), 5u);
  EXPECT_EQ(pv->labels[0]->kind, ViewKind::Label);
  EXPECT_EQ(pv->labels[0]->text, "Net income");
  EXPECT_EQ(pv->labels[0]->frText, "Revenu net");
  EXPECT_TRUE(pv->labels[1]->text.empty());  // the script label shows its element's value
  const ViewSpec& box = *pv->labels[2];
  EXPECT_EQ(box.kind, ViewKind::CaptionedRectangle);
  EXPECT_EQ(box.arcRadius, 3);
  EXPECT_EQ(box.french, (ViewRect{9, 15, 315, 60}));
  EXPECT_EQ(box.frText, "Revenu");
  EXPECT_EQ(pv->labels[3]->kind, ViewKind::Line);
  EXPECT_EQ(pv->labels[3]->english, (ViewRect{0, 375, 612, 375}));
  EXPECT_EQ(pv->labels[4]->kind, ViewKind::Pdf417);
  EXPECT_EQ(pv->labels[4]->pdf417Index, 3);
  EXPECT_TRUE(pv->images.empty());  // images only on interview-step views
  ASSERT_TRUE(pv->engDNPrintLineLocs && pv->frDNPrintLineLocs);
  ASSERT_EQ(pv->engDNPrintLineLocs->size(), 1u);
  EXPECT_FLOAT_EQ((*pv->engDNPrintLineLocs)[0]->locY(), 450);
  EXPECT_FLOAT_EQ((*pv->frDNPrintLineLocs)[0]->locY(), 480);
}

// The first view of an element is the one its views list first, also for views added after
// it was first asked (the index is made again) and for names without a view.
TEST_F(PageBuildTest, FirstViewOfAnElementFollowsViewsAddedLater) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, true);
  auto pv = page->pageView();
  ASSERT_TRUE(pv);
  auto agrees = [&](const std::string& name) {
    SCOPED_TRACE(name);
    auto views = pv->viewsOf(name);
    EXPECT_EQ(pv->firstViewOf(name), views.empty() ? nullptr : views[0]);
  };
  for (const ViewSpec* v : pv->all()) agrees(v->elementName);
  for (const char* name : {"Invisible", "H", "Nothing"}) agrees(name);
  const ViewSpec* in = pv->firstViewOf("In");
  // A label of a name not seen before and a second view of "In" drawn after the first.
  for (const char* name : {"Late", "In"}) {
    auto v = std::make_shared<ViewSpec>();
    v->elementName = name;
    pv->labels.push_back(v);
  }
  EXPECT_EQ(pv->firstViewOf("Late"), pv->labels[pv->labels.size() - 2].get());
  EXPECT_EQ(pv->firstViewOf("In"), in);
  auto image = std::make_shared<ViewSpec>();
  image->elementName = "Pic";
  pv->images.push_back(image);
  EXPECT_EQ(pv->firstViewOf("Pic"), image.get());
  agrees("Late");
}

TEST_F(PageBuildTest, TabChainFollowsCreationOrder) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, true);
  std::vector<std::string> chain;
  for (const ViewSpec* v : page->pageView()->tabChain()) chain.push_back(v->elementName);
  // Radio buttons join the chain even without TabStop; Calc and the invisible field do not.
  EXPECT_EQ(chain, (std::vector<std::string>{"In", "R1", "R2", "Other", "Proposed", "Box", "Refund"}));
}

// Cells come in page order; the page answers them by name and walks them in name order, a
// later cell of a name replacing the earlier (a replaced radio button leaves its group), also
// for cells added after the page was first asked.
// Copies of a page hold their cells in the same places, and a look-up first tries the place
// the last one found: each page still answers only its own cells, whatever another page or an
// earlier look-up found there, and a cell added later shifts the places without misleading it.
TEST_F(PageBuildTest, EachPageAnswersItsOwnCellsWhateverWasFoundBefore) {
  TestDocument doc;
  PageDocument a(&doc, nullptr, "T1", 0, "", ""), b(&doc, nullptr, "T1", 1, "", "");
  std::map<std::string, std::shared_ptr<NullDocElement>> cells;
  auto add = [&](PageDocument& page, const std::string& name) {
    auto e = std::make_shared<NullDocElement>(name, "", &doc, &page, nullptr);
    page.addInnerElement(e, 0);
    cells[(&page == &a ? "a." : "b.") + name] = e;
  };
  for (const char* n : {"Amount", "Cum", "Total"}) add(a, n);
  for (const char* n : {"Amount", "Cux", "Total"}) add(b, n);  // "Cux" where a holds "Cum"
  struct Ask {
    PageDocument* page;
    const char* name;
    const char* expected;  // "a.NAME", "b.NAME" or nullptr
  };
  auto run = [&](const char* what, std::initializer_list<Ask> asks) {
    SCOPED_TRACE(what);
    for (const Ask& q : asks) {
      BaseDocElement* found = q.page->findElementInstance(q.name);
      EXPECT_EQ(found, q.expected ? cells.at(q.expected).get() : nullptr) << q.name;
    }
  };
  run("same names in both", {{&a, "Cum", "a.Cum"}, {&b, "Cum", nullptr}, {&b, "Cux", "b.Cux"},
                             {&a, "Cux", nullptr}, {&a, "Total", "a.Total"}, {&b, "Total", "b.Total"},
                             {&b, "Amount", "b.Amount"}, {&a, "Amount", "a.Amount"}});
  run("a name of the same length missing", {{&a, "Cum", "a.Cum"}, {&b, "Cuz", nullptr}, {&a, "Cuz", nullptr}});
  add(b, "Aaa");  // every cell of b moves one place on
  run("after a cell was added", {{&a, "Cum", "a.Cum"}, {&b, "Cum", nullptr}, {&b, "Amount", "b.Amount"},
                                 {&b, "Aaa", "b.Aaa"}, {&a, "Aaa", nullptr}, {&b, "Cux", "b.Cux"},
                                 {&a, "Total", "a.Total"}, {&b, "Total", "b.Total"}});
  PageDocument empty(&doc, nullptr, "T1", 2, "", "");
  run("an empty page", {{&b, "Total", "b.Total"}, {&empty, "Total", nullptr}});
}

TEST_F(PageBuildTest, CellsStandInNameOrderAndALaterOneReplacesAnEarlier) {
  TestDocument doc;
  PageDocument page(&doc, nullptr, "T1", 0, "", "");
  auto cell = [&](const std::string& name) {
    auto e = std::make_shared<NullDocElement>(name, "", &doc, &page, nullptr);
    page.addInnerElement(e, 0);
    return e;
  };
  auto radio = [&](const std::string& name) {
    auto e = std::make_shared<RadioButtonDocElement>(&page, &doc, "", false, name, "G", false, nullptr);
    page.addInnerElement(e, 0);
    page.addRadio(e.get());
    return e;
  };
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& [name, e] : page.elements()) {
      EXPECT_EQ(e->name(), name);
      EXPECT_EQ(e->parent(), &page);
      out.push_back(name);
    }
    return out;
  };
  cell("Line9");
  cell("Associate_TaxableCapital");
  auto first = radio("R1");
  cell("Line10");
  cell("Associate_CumCapital");
  cell("Associat");
  radio("R2");
  auto earlier = cell("Line10");
  auto later = cell("Line10");
  auto second = radio("R1");
  EXPECT_EQ(page.findElementInstance("Line10"), later.get());
  EXPECT_NE(earlier, later);
  EXPECT_EQ(page.findElementInstance("R1"), second.get());
  EXPECT_EQ(page.findElementInstance("Line1"), nullptr);
  EXPECT_EQ(names(), (std::vector<std::string>{"Associat", "Associate_CumCapital", "Associate_TaxableCapital",
                                               "Line10", "Line9", "R1", "R2"}));
  const auto& group = page.radioColl().at("G");
  EXPECT_EQ(std::count(group.begin(), group.end(), first.get()), 0);
  EXPECT_EQ(std::count(group.begin(), group.end(), second.get()), 1);
  EXPECT_EQ(group.size(), 2u);
  // Added after the page was asked: at the end, and before it.
  auto last = cell("Z");
  cell("A");
  auto again = cell("Line9");
  EXPECT_EQ(page.findElementInstance("Z"), last.get());
  EXPECT_EQ(page.findElementInstance("Line9"), again.get());
  EXPECT_EQ(names(), (std::vector<std::string>{"A", "Associat", "Associate_CumCapital", "Associate_TaxableCapital",
                                               "Line10", "Line9", "R1", "R2", "Z"}));
}

// Pages of one class mostly come in the same names in the same order, and the order found for
// one serves the next; a page whose names or their order differ, or that holds a name twice,
// still stands in name order with the last cell of each name.
TEST_F(PageBuildTest, PagesOfOneClassStandInNameOrderHoweverTheirCellsCame) {
  TestDocument doc;
  const std::vector<std::vector<std::string>> builds = {
      {"Line9", "Alpha", "Mid", "Beta", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Line9", "Alpha", "Mid", "Beta", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Zed", "Alpha", "Mid", "Beta", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Beta", "Alpha", "Mid", "Line9", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Line9", "Alpha", "Mid", "Beta", "Associate_CumCapital", "Associate_TaxableCapital"},
      {"Line9", "Alpha", "Line9", "Beta", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Line9", "Alpha", "Mid", "Beta", "Associate_TaxableCapital", "Associate_CumCapital"},
      {"Line9", "Alpha", "Mid", "Beta", "Associate_TaxableCapital"},
      {"Line9", "Alpha", "Mid", "Beta", "Associate_TaxableCapital", "Associate_CumCapital", "A"},
  };
  for (std::size_t b = 0; b < builds.size(); ++b) {
    SCOPED_TRACE(b);
    PageDocument page(&doc, nullptr, "T1", 0, "", "");
    std::map<std::string, BaseDocElement*> last;
    for (const std::string& name : builds[b]) {
      auto e = std::make_shared<NullDocElement>(name, "", &doc, &page, nullptr);
      last[name] = e.get();
      page.addInnerElement(e, 0);
    }
    ASSERT_NE(page.pageObj(), nullptr);
    const auto& table = page.elements();
    ASSERT_EQ(table.size(), last.size());
    std::size_t i = 0;
    for (const auto& [name, cell] : last) {
      EXPECT_EQ(table[i].first, name);
      EXPECT_EQ(table[i].second.get(), cell);
      EXPECT_EQ(cell->name(), name);
      EXPECT_EQ(cell->tablePlace(), i);
      EXPECT_EQ(page.findElementInstance(name), cell);
      ++i;
    }
  }
}

// A cell renamed stays filed under the name it was added by, before the page was put in order
// and after alike; the page still finds it by that name, and the new name finds nothing.
TEST_F(PageBuildTest, RenamedCellStaysFiledUnderItsFormerName) {
  TestDocument doc;
  PageDocument page(&doc, nullptr, "T1", 0, "", "");
  std::map<std::string, std::shared_ptr<NullDocElement>> cells;
  for (const char* n : {"Zeta", "Associate_TaxableCapital", "Mid", "Alpha"}) {
    cells[n] = std::make_shared<NullDocElement>(n, "", &doc, &page, nullptr);
    page.addInnerElement(cells[n], 0);
  }
  cells["Associate_TaxableCapital"]->setName("B");  // before the first look-up
  ASSERT_EQ(page.findElementInstance("Alpha"), cells["Alpha"].get());
  cells["Mid"]->setName("Associate_CumulativeCapital");  // after it
  const std::vector<std::pair<std::string, std::string>> filed = {
      {"Alpha", "Alpha"}, {"Associate_TaxableCapital", "B"}, {"Mid", "Associate_CumulativeCapital"}, {"Zeta", "Zeta"}};
  const auto& table = page.elements();
  ASSERT_EQ(table.size(), filed.size());
  for (std::size_t i = 0; i < filed.size(); ++i) {
    SCOPED_TRACE(filed[i].first);
    EXPECT_EQ(table[i].first, filed[i].first);
    EXPECT_EQ(table[i].second->name(), filed[i].second);
    EXPECT_EQ(page.findElementInstance(filed[i].first), cells[filed[i].first].get());
  }
  EXPECT_EQ(page.findElementInstance("B"), nullptr);
  EXPECT_EQ(page.findElementInstance("Associate_CumulativeCapital"), nullptr);
}

// A page going frees every cell it alone holds, the ones put in order by a look-up and the
// ones added after it alike, and leaves the ones held elsewhere whole.
TEST_F(PageBuildTest, PageGoingFreesTheCellsOnlyItHolds) {
  TestDocument doc;
  std::vector<std::weak_ptr<BaseDocElement>> cells;
  std::shared_ptr<NullDocElement> kept;
  {
    PageDocument page(&doc, nullptr, "T1", 0, "", "");
    auto add = [&](const std::string& name) {
      auto e = std::make_shared<NullDocElement>(name, "", &doc, &page, nullptr);
      page.addInnerElement(e, 0);
      cells.push_back(e);
      return e;
    };
    for (const char* n : {"Zeta", "Alpha", "Mid", "Beta", "Mid"}) add(n);  // the later "Mid" replaces the earlier
    ASSERT_NE(page.findElementInstance("Alpha"), nullptr);
    for (const char* n : {"Gamma", "Aaa"}) add(n);
    kept = add("Kept");
  }
  EXPECT_EQ(kept.use_count(), 1);
  EXPECT_EQ(kept->name(), "Kept");
  kept.reset();
  for (const auto& c : cells) EXPECT_TRUE(c.expired());
}

TEST_F(PageBuildTest, ModelOnlyBuildMakesElementsWithoutViews) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, false);
  ASSERT_NE(page, nullptr);
  EXPECT_FALSE(page->pageView());
  for (const char* name : {"In", "Calc", "Box", "R1", "Refund", "H", "PF", "Invisible", "SL"}) {
    SCOPED_TRACE(name);
    ASSERT_NE(page->findElementInstance(name), nullptr);
    EXPECT_EQ(page->findElementInstance(name)->formView(), nullptr);
  }
  EXPECT_EQ(doc.forms["T1"]->dbData().at("T1").at("Lines").size(), 2u);
  // A page built without views answers its script label's text.
  page->find<UserEntryDocElement>("In")->setValue(TaxValue::initDouble(2));
  EXPECT_EQ(page->find<LabelDocElement>("SL")->value()->stringValue(), "Total 4");
}

TEST_F(PageBuildTest, BarcodePagesGetLargerFonts) {
  TestDocument doc;
  doc.addForm("T1", {"T1"});
  auto& bcr = doc.addForm("BCR_2", {"BCR_2"});
  const ViewSpec& onBcr = *bcr.findElementInstance("BCR_2", 0)->pageView()->viewsOf("In")[0];
  const ViewSpec& onT1 = *doc.forms["T1"]->findElementInstance("T1", 0)->pageView()->viewsOf("In")[0];
  EXPECT_FLOAT_EQ(onT1.font->size, 9.0f);
  EXPECT_FLOAT_EQ(onBcr.font->size, 9.0f * 1.0435f);
  EXPECT_EQ(onBcr.english, onT1.english);  // geometry is not scaled
}

TEST_F(PageBuildTest, ViewOnlyBuildShowsTheExistingElements) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, false);
  const size_t cells = page->elements().size();
  auto view = GenHelper::shared().buildPageView(doc, "T1", 0, doc.forms["T1"].get());
  ASSERT_TRUE(view);
  auto in = view->viewsOf("In");
  ASSERT_EQ(in.size(), 1u);
  EXPECT_EQ(in[0]->elementDoc, page->findElementInstance("In"));
  EXPECT_EQ(page->findElementInstance("In")->formView(), nullptr);  // the element keeps its first view
  // The script label made by the model-only build is the one the new view shows.
  auto sl = view->viewsOf("SL");
  ASSERT_EQ(sl.size(), 1u);
  EXPECT_EQ(sl[0]->kind, ViewKind::ScriptLabel);
  EXPECT_EQ(sl[0]->elementDoc, page->findElementInstance("SL"));
  EXPECT_EQ(page->elements().size(), cells);
  EXPECT_EQ(doc.diagnostics.size(), 1u);  // not registered a second time
  EXPECT_EQ(doc.pageFunctions.size(), 1u);
  EXPECT_FALSE(GenHelper::shared().generateView());  // the build is closed
  EXPECT_TRUE(GenHelper::shared().generateDocument());
}

TEST_F(PageBuildTest, GivenPageViewIsFilledAndKeepsItsKind) {
  TestDocument doc;
  PageDocument* page = samplePage(doc, false);
  auto given = std::make_shared<PageViewSpec>();
  given->stepView = true;
  GenHelper& b = GenHelper::shared();
  b.startStepPageViewLoading("T1", 0, doc.forms["T1"].get(), given);
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("T1"));
  ASSERT_TRUE(cls);
  cls->perform("T1_Func:", OpArgs{std::any(static_cast<PageBuilder*>(&b)), std::any(static_cast<Document*>(&doc))});
  EXPECT_EQ(b.summaryPageView(), given);
  b.endPageLoading();
  EXPECT_TRUE(given->stepView);
  EXPECT_EQ(given->frame, (ViewRect{0, 0, 612, 792}));
  ASSERT_EQ(given->viewsOf("In").size(), 1u);
  EXPECT_EQ(given->viewsOf("In")[0]->elementDoc, page->findElementInstance("In"));
  EXPECT_FALSE(page->pageView());  // the page keeps no view of a view-only build
}

// A page whose build throws leaves no build open: the builder's state is back to a model
// build and the next page is built with its elements and its view.
TEST_F(PageBuildTest, ThrowingBuildLeavesNextBuildClean) {
  TestDocument doc;
  registerPageClass("Broken")->addOp("Broken_Func:", [](const OpArgs& a) -> std::any {
    builderOf(a).beginPage(a.at(1), PageDocumentArgs{});
    throw std::runtime_error("broken page");
  });
  GenHelper& b = GenHelper::shared();
  EXPECT_THROW(b.buildPageView(doc, "Broken", 2, nullptr), std::runtime_error);
  EXPECT_TRUE(b.generateDocument());
  EXPECT_FALSE(b.generateView());
  EXPECT_EQ(b.instance(), 0);
  EXPECT_EQ(b.pageDocument(), nullptr);
  EXPECT_FALSE(b.summaryPageView());
  EXPECT_THROW(b.buildPage(doc, "Broken", true, 1, nullptr), std::runtime_error);
  EXPECT_EQ(b.pageDocument(), nullptr);
  PageDocument* page = samplePage(doc, true);
  ASSERT_NE(page, nullptr);
  EXPECT_TRUE(page->pageView());
  EXPECT_NE(page->findElementInstance("In"), nullptr);
}

TEST_F(PageBuildTest, MissingPageClassIsSkipped) {
  TestDocument doc;
  auto& form = doc.addForm("T1", {"T1", "NoSuchPage"});
  EXPECT_NE(form.findElementInstance("T1", 0), nullptr);
  EXPECT_EQ(form.findElementInstance("NoSuchPage", 0), nullptr);
}

TEST_F(PageBuildTest, StylesComeFromTheYearsStyleClasses) {
  auto formats = registerPageClass("TaxFormats");
  int made = 0;
  formats->addOp("CurrencyFormatter2", [&made](const OpArgs&) {
    ++made;
    static auto f = CurrencyFormatter::makeCurrencyFormatter(
        "CurrencyFormatter2", true, false, true, 0, "###0", 0, "999", 3, "", 13, false);
    return std::any(f);
  });
  auto fonts = registerPageClass("TaxFonts");
  fonts->addOp("Font4", [](const OpArgs&) { return std::any(GenHelper::makeTaxFont("Arial", 9, true, false)); });
  StyleResolver styles = GenHelper::defaultStyleResolver();
  const TaxFormatter* f = styles.formatter("CurrencyFormatter2");
  ASSERT_NE(f, nullptr);
  EXPECT_NE(dynamic_cast<const CurrencyFormatter*>(f), nullptr);
  EXPECT_EQ(styles.formatter("CurrencyFormatter2"), f);
  EXPECT_EQ(made, 1);
  EXPECT_EQ(styles.formatter("NoSuchFormatter"), nullptr);
  auto font = styles.font("Font4");
  ASSERT_TRUE(font);
  EXPECT_EQ(font->family, "Arial");
  EXPECT_TRUE(font->bold);
  EXPECT_FALSE(styles.font("Font99"));
}

TEST_F(PageBuildTest, FormatterFactories) {
  auto a = GenHelper::makeCurrencyFormatter(
      "CurrencyFormatter1", true, false, true, 0, "###0", 0, "99999", 1, "-", 13, false);
  auto b = GenHelper::makeCurrencyFormatter(
      "Other", true, false, true, 0, "###0", 0, "99999", 3, "/", 13, false);
  EXPECT_DOUBLE_EQ(a->ubound(), 99999);
  EXPECT_EQ(a->ubound(), b->ubound());
  EXPECT_EQ(a->strForDisplay(), b->strForDisplay());
  EXPECT_EQ(GenHelper::makeAlbertaBusinessNumberFormatter("A", 1)->maxNoOfCharacters(), 14);
  EXPECT_EQ(GenHelper::makeOntarioBusinessNumberFormatter("O", 1)->maxNoOfCharacters(), 15);
  EXPECT_TRUE(GenHelper::makeNumericTextFormatter("N", "9999", 3)->isNumericString());
  EXPECT_TRUE(GenHelper::makeUnsignedPercentFormatter("P", 2, "", 3)->noSign());
}

TEST_F(PageBuildTest, MakeListSplitsPagesAtEmptyTexts) {
  auto refs = GenHelper::makeList({"T2_1", "A", "B", "", "S1", "C", "", "", "S2", "D"});
  ASSERT_EQ(refs.size(), 4u);
  EXPECT_EQ(refs[1], (Reference{"T2_1", "B"}));
  EXPECT_EQ(refs[2], (Reference{"S1", "C"}));
  EXPECT_EQ(refs[3], (Reference{"S2", "D"}));
  EXPECT_TRUE(GenHelper::makeList({"T2_1"}).empty());
}

}  // namespace
}  // namespace ld::test
