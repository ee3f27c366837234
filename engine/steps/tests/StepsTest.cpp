/*
 * Drives the step interview from end to end against a fake host and a recording UI, and checks
 * which pages are shown, what lands in the form cells and what is written to a saved return.
 * StepsFixture registers a small package of steps whose scripts read flags on the fixture, so a
 * test changes a flag and navigates to make the interview grow or shrink. WrapFixture goes below
 * that and exercises one wrapped form cell on a bare page. The last tests send script functions
 * through a small ScriptDocument to the same step document and check the summary table's text
 * formats.
 */
#include <gtest/gtest.h>

#include "StepTestSupport.h"
#include "savefile/FileStructure.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ScriptHost.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld {
namespace {

using steptest::FakeHost;
using steptest::RecordingUI;
using steptest::StepDef;

// Neighbours come from the fixed interview order: RRSPs lies between Income and Deductions, and
// the first and last sections have a neighbour on one side. ID is not a section name here and
// finds none in either direction.
TEST(StepNames, SectionOrderAndStateTexts) {
  struct Case {
    std::string name, next, previous;
  };
  const Case cases[] = {{"Identification", "Income", ""}, {"RRSPs", "Deductions", "Income"},
                        {"Print & File", "", "Review"},  {"ID", "", ""},
                        {"", "", ""}};
  for (const auto& c : cases) {
    EXPECT_EQ(SectionNames::nextSection(c.name), c.next) << c.name;
    EXPECT_EQ(SectionNames::previousSection(c.name), c.previous) << c.name;
  }
  EXPECT_EQ(SectionNames::sections().size(), 7u);
  struct StateCase {
    int state;
    std::string text;
  };
  // Numbers outside 0 to 4 do not fail; 7 and -1 both read as None.
  const StateCase states[] = {{0, "None"}, {1, "Current"}, {2, "Childeren"}, {3, "Done"},
                              {4, "Skipped"}, {7, "None"}, {-1, "None"}};
  for (const auto& s : states) EXPECT_EQ(StepEnumConversions::eCurrentStateToString(s.state), s.text);
  // The text is matched exactly: this spelling gives 2, the other falls back to 0, the None state.
  // Section records carry the same spelling in their State property, so a change here touches
  // saved data too.
  EXPECT_EQ(StepEnumConversions::stringToeCurrentState("Childeren"), 2);
  EXPECT_EQ(StepEnumConversions::stringToeCurrentState("Children"), 0);
  EXPECT_EQ(StepEnumConversions::stringToeCurrentState("Skipped"), 4);
  EXPECT_EQ(StepsSection::getRawStepName("SlipPage.3").value(), "SlipPage");
}

// Sets up one document over a package of six steps. FirstPage opens Identification, and its script
// decides through wantSecond and wantSlips which steps follow; a test sets these flags before it
// navigates. Second, SlipPage and SlipSummary join the interview when that script asks for them,
// while DedStart waits for a group request.
class StepsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    RuntimeOptions::Hooks hooks;
    hooks.yor = [] { return 2013; };
    // The hook reads the flag at each call, so a test can switch language on a page that is
    // already built.
    hooks.isEnglish = [this] { return english; };
    RuntimeOptions::setHooks(hooks);
    // The registry is shared by the whole process; classes left by an earlier test would otherwise
    // still be registered in this one.
    ClassRegistry::shared().clear();
    host.addForm("S1", 1, false, {"S1"});
    host.addForm("T5", 1, true, {"T5"});
    host.cells[{"S1", 0, "Amount"}] = TaxValue::initDouble(Decimal(50));
    host.cells[{"T5", 0, "Amount"}] = TaxValue::initDouble(Decimal::parse("10.456"));
    std::vector<StepDef> defs;
    defs.push_back({"FirstPage", "Identification", nullptr, [this] {
                      // Counts real runs as well as runs in undo mode, which is why one pass over
                      // a dirty page can add 2.
                      ++scriptRuns;
                      if (wantSecond) doc->setNextStep(true, "Second", 0);
                      if (wantSlips)
                        doc->setMultiSequenceOf(true, "T5", "SlipSummary",
                   {"SlipPage"}, 0);
                    }, {}});
    defs.push_back({"Second", "Identification",
                    [](StepPageBuilder& b) {
                      b.initWrapElement("Amt", "UserEntryView", false, "S1", "Amount");
                      b.initStepValidator("V1", "Amount missing", "Montant manquant", "Second_V1:");
                      b.initStepValidator("V2", "Too large", "Trop grand", "Second_V2:");
                    },
                    nullptr,
                    {{"Second_V1:", [this] { return TaxValue::initBool(v1); }},
                     {"Second_V2:", [this] { return TaxValue::initBool(v2); }}}});
    defs.push_back({"SlipPage", "Identification",
                    [](StepPageBuilder& b) { b.initWrapElement("SlipAmt", "UserEntryView", false, "T5", "Amount"); },
                    nullptr,
                    {}});
    defs.push_back({"SlipSummary", "Identification",
                    [](StepPageBuilder& b) {
                      b.initSummaryDocument("Table", {{"Amount", "Montant", "T5", "Amount", "Currency"},
                   {"Name", "Nom", "T5", "Name", "Text"},
                   {"", "", "T5", "None", "Default"}});
                    },
                    nullptr,
                    {}});
    defs.push_back({"DedStart", "Deductions", nullptr, nullptr, {}});
    defs.push_back({"Titled", "Review", nullptr, nullptr,
                    {{"Titled_Title:", [] { return TaxValue::initString(std::string("Scripted title")); }}}});
    catalogue = steptest::registerPackage(defs);
    makeDoc();
  }
  // The hooks capture this fixture, so they have to go before it is destroyed. The document goes
  // first, while the registry and hooks it was built with are still there.
  void TearDown() override {
    doc.reset();
    ClassRegistry::shared().clear();
    RuntimeOptions::clearHooks();
  }
  void makeDoc() {
    doc = std::make_unique<StepDocumentImpl>(&host);
    doc->setCatalogue(catalogue);
    doc->setStepUI(&ui);
  }
  StepsSection& id() { return *doc->section("Identification"); }
  // Throws when the section has no group yet or its first group is not a TaxStepShell, so call it
  // after showStep. It looks the shell up at each call because undoing everything replaces the
  // group object.
  TaxStepShell& root() { return dynamic_cast<TaxStepShell&>(*id().groups().at(0)); }
  std::string shownPage() const { return ui.shown.empty() ? std::string() : ui.shown.back().first; }
  // Saves the steps into a saved-file image and opens it again.
  std::shared_ptr<FileStructure> saveAndReopen(StepDocumentImpl& d) {
    FileStructure fs;
    fs.startNewReturn();
    fs.addEnvironmentValue("YOR", "2013");
    d.saveSteps(fs);
    auto back = FileStructure::fromPlainImage(fs.byteRepresentation());
    EXPECT_TRUE(back->startNextReturn());
    return back;
  }

  bool english = true;
  bool wantSecond = false;
  bool wantSlips = false;
  bool v1 = true, v2 = true;
  int scriptRuns = 0;
  // Host and UI are declared before doc, which is given pointers to both: members are destroyed in
  // reverse order, so doc goes first.
  FakeHost host;
  RecordingUI ui;
  std::shared_ptr<StepsCatalogue> catalogue;
  std::unique_ptr<StepDocumentImpl> doc;
};

TEST_F(StepsFixture, NoStepsWritesSevenEmptySections) {
  doc->setCatalogue(nullptr);  // this year's package has no steps
  auto back = saveAndReopen(*doc);
  auto names = SectionNames::sections();
  // sections() gives the interview order, while the saved file lists its section names sorted.
  std::sort(names.begin(), names.end());
  EXPECT_EQ(back->sectionNames(), names);
  for (const auto& name : names) {
    auto record = back->sectionData(name);
    ASSERT_TRUE(record) << name;
    XmldockDocumentManager m;
    ASSERT_TRUE(m.loadXmlString(*record));
    auto root = m.rootItem();
    EXPECT_EQ(root->type(), "Section");
    EXPECT_EQ(root->name(), name);
    // A GroupIndex of -1 means that no group is current, which is what an empty section holds.
    const std::vector<XmldockItem::Property> props = {{"Version", "Mac-12-1"}, {"GroupIndex", "-1"}};
    EXPECT_EQ(root->properties(), props);
    EXPECT_TRUE(root->childItems().empty());
  }
  // Reading them back leaves every section empty.
  auto fresh = std::make_unique<StepDocumentImpl>(&host);
  EXPECT_TRUE(fresh->loadSteps(*back));
  for (const auto& [n, s] : fresh->sectionToStepSection()) {
    EXPECT_TRUE(s->groups().empty());
    EXPECT_EQ(s->currentGroupIndex(), -1);
  }
}

TEST_F(StepsFixture, NextStepNavigationAndLeavingTheSection) {
  wantSecond = true;
  doc->showStep("Identification");
  EXPECT_EQ(shownPage(), "FirstPage.0");
  doc->moveNext("Identification");
  // By the time Second is shown, FirstPage's script has run once; it asked for Second, which
  // became a child of the FirstPage shell.
  EXPECT_EQ(scriptRuns, 1);
  EXPECT_EQ(shownPage(), "Second.0");
  // End of the section, no later section has steps: it stays on its last step.
  doc->moveNext("Identification");
  EXPECT_TRUE(ui.selected.empty());
  EXPECT_EQ(id().currentGroupIndex(), 0);
  EXPECT_EQ(id().currentStep()->name(), "Second.0");
  EXPECT_EQ(id().currentStep()->curState(), Current);
  doc->movePrevious("Identification");
  EXPECT_EQ(shownPage(), "FirstPage.0");
  // Clean page passed again: its script does not run, the child is kept.
  doc->moveNext("Identification");
  EXPECT_EQ(scriptRuns, 1);
  EXPECT_EQ(shownPage(), "Second.0");

  // A group in Deductions: leaving Identification forward shows it.
  doc->setIsForwardButtonPressed(true);
  // The groups are requested here and checked after commitUnCommitChanges. The step that is not in
  // the catalogue is passed over without stopping DedStart.
  doc->setGroups(true, {"DedStart", "NoSuchStep"});
  doc->commitUnCommitChanges();
  EXPECT_FALSE(doc->isStepAvailable("Income"));
  EXPECT_TRUE(doc->isStepAvailable("Deductions"));
  // Income has no steps, so the search passes over it to Deductions.
  EXPECT_EQ(doc->adjacentSectionName("Identification", true), "Deductions");
  doc->moveNext("Identification");
  EXPECT_EQ(ui.selected, std::vector<std::string>{"Deductions"});
  EXPECT_EQ(ui.shown.back(), (std::pair<std::string, std::string>{"DedStart.0", "Deductions"}));
}

TEST_F(StepsFixture, DirtyLastPageUndoesOnlyUnasked) {
  wantSecond = true;
  doc->showStep("Identification");
  doc->moveNext("Identification");
  // Keeps hold of the child object itself, so that the test can tell a kept step from a rebuilt
  // one with the same name.
  ITaxStepPtr second = root().children().at(0);
  auto* wrap = dynamic_cast<WrapDocElement*>(id().currentTaxStep()->findElementInstance("Amt"));
  ASSERT_NE(wrap, nullptr);
  // Reading the value first takes the form's 50 as the value an undo goes back to; setValue then
  // writes 100 over it.
  wrap->value();
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  doc->movePrevious("Identification");

  // Asked again: the same child comes back.
  EXPECT_TRUE(id().setDirty("FirstPage"));
  // The dirty mark makes leaving FirstPage run its script again: 1 run from the first pass plus 2
  // now gives 3. Because Second is asked for again, the same object and its entry of 100 both
  // survive.
  doc->moveNext("Identification");
  EXPECT_EQ(scriptRuns, 3);  // once in undo mode, once for real
  ASSERT_EQ(root().children().size(), 1u);
  EXPECT_EQ(root().children()[0], second);
  EXPECT_EQ(host.number("S1", 0, "Amount"), Decimal(100));

  // No longer asked: the child is undone, its entry taken back.
  doc->movePrevious("Identification");
  // The flag is changed before the page is marked dirty and left, so this run of the script no
  // longer asks for Second. The undo puts 50 back and drops the override instead of leaving 100 in
  // the form.
  wantSecond = false;
  id().setDirty("FirstPage");
  doc->moveNext("Identification");
  EXPECT_TRUE(root().children().empty());
  EXPECT_EQ(root().curState(), Current);  // back on its page at the end of the section
  EXPECT_EQ(host.number("S1", 0, "Amount"), Decimal(50));
  EXPECT_FALSE(host.overridden("S1", 0, "Amount"));
  EXPECT_TRUE(wrap->unCommitted());
}

TEST_F(StepsFixture, MultiInstanceAddOpenRemoveAndSummaryRows) {
  wantSlips = true;
  host.cells[{"T5", 0, "Name"}] = TaxValue::initString(std::string("Bank"));
  doc->showStep("Identification");
  doc->moveNext("Identification");
  EXPECT_EQ(shownPage(), "SlipPage.0");
  doc->moveNext("Identification");
  EXPECT_EQ(shownPage(), "SlipSummary.0");
  auto* multi = dynamic_cast<TaxStepMultiShell*>(root().children().at(0).get());
  ASSERT_NE(multi, nullptr);
  StepSummaryTable* table = multi->summaryPannel()->summaryTable();
  ASSERT_NE(table, nullptr);
  // prepare() brings columns and buttons up to date with the copies; it is called again below
  // after a copy is added.
  table->prepare();
  // A column's list starts with its title, followed by one text per copy; 10.456 is rounded to
  // 10.46.
  EXPECT_EQ(table->colInfo(0), (std::vector<std::string>{"Amount", "10.46"}));
  EXPECT_EQ(table->colInfo(1), (std::vector<std::string>{"Name", "Bank"}));
  EXPECT_EQ(table->colInfo(2), (std::vector<std::string>{"", ""}));
  auto count = [&](StepSummaryTable::Button b) {
    return std::count_if(table->buttons().begin(), table->buttons().end(),
                         [b](const auto& x) { return x.kind == b; });
  };
  EXPECT_EQ(count(StepSummaryTable::Button::Delete), 0);  // one copy: it cannot be deleted
  EXPECT_EQ(count(StepSummaryTable::Button::Edit), 1);
  for (float w : {table->colWidths()[0], table->colWidths()[1], table->colWidths()[2]}) EXPECT_GE(w, 130.0f);

  // Adding a copy from the summary opens the new copy's first page.
  table->addInstance();
  EXPECT_EQ(host.forms["T5"].count, 2);
  ASSERT_EQ(multi->steps().size(), 2u);
  EXPECT_EQ(shownPage(), "SlipPage.1");
  doc->moveNext("Identification");
  EXPECT_EQ(shownPage(), "SlipSummary.0");
  table->prepare();
  EXPECT_EQ(count(StepSummaryTable::Button::Delete), 2);
  // Three rows are one for the titles and one for each of the two copies, plus a fixed 50.
  EXPECT_EQ(table->size().height, 3 * table->rowHeight() + 50);

  // The edit button of copy 0 opens its first page.
  table->editInstance(0);
  EXPECT_EQ(shownPage(), "SlipPage.0");
  doc->moveNext("Identification");
  EXPECT_EQ(shownPage(), "SlipSummary.0");

  // Removing the copy whose pages are shown goes back to the summary.
  table->editInstance(1);
  EXPECT_EQ(shownPage(), "SlipPage.1");
  table->deleteInstance(1);
  EXPECT_EQ(multi->steps().size(), 1u);
  EXPECT_EQ(shownPage(), "SlipSummary.0");
  EXPECT_EQ(multi->curStepIndex(), 0);

  // Next on the summary leaves the multi-instance step; at the end of the section the
  // summary stays the current step.
  doc->moveNext("Identification");
  EXPECT_EQ(multi->steps()[0]->curState(), Done);
  EXPECT_EQ(multi->curState(), Current);
  EXPECT_TRUE(multi->bIsShowingSummary());
  EXPECT_EQ(shownPage(), "SlipSummary.0");
  // Previous from the summary: the last copy's last page.
  doc->movePrevious("Identification");
  EXPECT_EQ(shownPage(), "SlipPage.0");
}

// Compares the section's whole XML before saving and after loading, so a state that is written but
// not read back shows up as a difference.
TEST_F(StepsFixture, SectionRecordsRoundTripSavedFile) {
  wantSecond = true;
  doc->showStep("Identification");
  doc->moveNext("Identification");
  auto* wrap = dynamic_cast<WrapDocElement*>(id().currentTaxStep()->findElementInstance("Amt"));
  wrap->value();
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  StepPageCollection docs;
  const std::string before = id().getXML(docs);

  auto back = saveAndReopen(*doc);
  RecordingUI ui2;
  // Both documents use the same host, whose cell already holds 100. The initial value of 50
  // checked below therefore has to come from the saved record, not from the form.
  StepDocumentImpl doc2(&host);
  doc2.setCatalogue(catalogue);
  doc2.setStepUI(&ui2);
  EXPECT_TRUE(doc2.loadSteps(*back));
  StepsSection& id2 = *doc2.section("Identification");
  StepPageCollection docs2;
  EXPECT_EQ(id2.getXML(docs2), before);
  ASSERT_EQ(id2.groups().size(), 1u);
  EXPECT_EQ(id2.currentStep()->name(), "Second.0");
  ASSERT_FALSE(ui2.shown.empty());
  EXPECT_EQ(ui2.shown.back().first, "Second.0");
  auto* wrap2 = dynamic_cast<WrapDocElement*>(id2.currentTaxStep()->findElementInstance("Amt"));
  ASSERT_NE(wrap2, nullptr);
  EXPECT_EQ(wrap2->localValue()->doubleValue(), Decimal(100));
  EXPECT_EQ(wrap2->initialValFromPage()->doubleValue(), Decimal(50));
  // Navigation goes on from where it was saved.
  doc2.movePrevious("Identification");
  EXPECT_EQ(ui2.shown.back().first, "FirstPage.0");
}

TEST_F(StepsFixture, ShellItemsOfTheSectionRecord) {
  wantSlips = true;
  doc->showStep("Identification");
  doc->moveNext("Identification");
  StepPageCollection docs;
  XmldockDocumentManager m;
  ASSERT_TRUE(m.loadXmlString(id().getXML(docs)));
  auto propNames = [](const XmldockItem& item) {
    std::vector<std::string> out;
    for (const auto& [k, v] : item.properties()) out.push_back(k);
    return out;
  };
  const XmldockItem& shell = *m.rootItem()->childItems().at(0);
  EXPECT_EQ(shell.type(), "TaxStepShell");
  EXPECT_EQ(shell.name(), "FirstPage.0");
  EXPECT_EQ(propNames(shell), (std::vector<std::string>{"ArrayIndex", "Instance", "IsCurrent", "StepIndex", "State",
                                                        "ChildIndex", "FirstTime"}));
  EXPECT_EQ(shell.propertyValue("State", ""), "Childeren");
  const XmldockItem& stepsItem = *shell.childItems().at(0);
  EXPECT_EQ(stepsItem.type(), "Steps");
  EXPECT_EQ(stepsItem.propertyValue("StepCount", ""), "1");
  // The Steps item lists raw step names without the instance number, counted from 0, so a count of
  // 1 ends at StepName0.
  EXPECT_EQ(stepsItem.propertyValue("StepName0", ""), "FirstPage");
  const XmldockItem& multi = *shell.childItems().at(1);
  EXPECT_EQ(multi.type(), "TaxStepMultiShell");
  EXPECT_EQ(multi.name(), "");
  EXPECT_EQ(propNames(multi), (std::vector<std::string>{"ArrayIndex", "SumPannel", "StepIndex", "State", "IsCurrent",
                                                        "SumShowing", "FormAdded", "FormName"}));
  EXPECT_EQ(multi.propertyValue("FormName", ""), "T5");
  ASSERT_EQ(multi.childItems().size(), 1u);
  EXPECT_EQ(multi.childItems()[0]->propertyValue("IsCurrent", ""), "True");
  // The pages held enter the step-page collection under their instance.
  EXPECT_EQ(docs.count("FirstPage"), 1u);
  // Pages are keyed by raw step name and then by the instance number as text.
  EXPECT_EQ(docs["SlipPage"].count("0"), 1u);
}

TEST_F(StepsFixture, RecordOfAnotherVersionIsIgnored) {
  XmldockDocumentManager m;
  auto root = m.ensureRootItem("Section", "Identification");
  // Saved records carry Mac-12-1. Everything else here looks like a filled section with one group,
  // so a reader that ignored the version would build a shell and set the index to 0.
  root->addProperty("Version", "Mac-12-2");
  root->addProperty("GroupIndex", "0");
  auto shell = root->addChildItem("TaxStepShell", "FirstPage.0");
  shell->appendProperty("ArrayIndex", "0");
  FileStructure fs;
  fs.startNewReturn();
  fs.addEnvironmentValue("YOR", "2013");
  fs.startStepsData();
  fs.addSectionData("Identification", m.xml());
  fs.endStepsData();
  auto back = FileStructure::fromPlainImage(fs.byteRepresentation());
  ASSERT_TRUE(back->startNextReturn());
  back->startStepsData();
  id().loadStepsFromLoadable(*back);
  EXPECT_TRUE(id().groups().empty());
  EXPECT_EQ(id().currentGroupIndex(), -1);
}

TEST_F(StepsFixture, StepReadsAndUnknownSteps) {
  // An unknown step gives a null pointer, whereas a known step that is not shown gives a real
  // zero. A caller has to check for null but can use the zero in arithmetic.
  EXPECT_EQ(doc->stepValue("NoSuchStep", "Amt"), nullptr);
  EXPECT_FALSE(doc->isStepValueEntered("NoSuchStep", "Amt"));
  // A known step that is not shown reads numeric zero.
  auto v = doc->stepValue("Second", "Amt");
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->doubleValue(), Decimal(0));
  EXPECT_FALSE(v->isNil());
  // Without a step UI, undoing everything changes nothing.
  wantSecond = true;
  doc->showStep("Identification");
  doc->moveNext("Identification");
  // Holding the old group keeps it alive, so a new group cannot reuse its address and pass for the
  // same one.
  ITaxStepPtr before = id().groups().at(0);
  doc->setStepUI(nullptr);
  doc->uncommitAll();
  EXPECT_EQ(id().groups().at(0), before);
  EXPECT_EQ(root().children().size(), 1u);
  // With the UI: every section is undone and the interview starts again.
  doc->setStepUI(&ui);
  doc->uncommitAll();
  ASSERT_EQ(id().groups().size(), 1u);
  EXPECT_NE(id().groups()[0], before);
  EXPECT_TRUE(root().children().empty());
  EXPECT_EQ(shownPage(), "FirstPage.0");
  EXPECT_EQ(ui.selected.back(), "ID");
  EXPECT_EQ(host.pageFunctionRuns, 1);
}

TEST_F(StepsFixture, ValidatorsAndTitles) {
  // The page is loaded once and validated under changing flags, so the scripts and the language
  // are read at each validation. Messages of failed checks are joined in the order the validators
  // were added, each with its own line end.
  auto page = doc->loadStepPage("Second", 0);
  struct Case {
    bool v1, v2, english;
    bool ok;
    std::string messages;
  };
  const Case cases[] = {{true, true, true, true, ""},
                        {false, true, true, false, "Amount missing\n"},
                        {false, false, true, false, "Amount missing\nToo large\n"},
                        {false, false, false, false, "Montant manquant\nTrop grand\n"}};
  for (const auto& c : cases) {
    v1 = c.v1;
    v2 = c.v2;
    english = c.english;
    std::string msg;
    EXPECT_EQ(page->validateStepData(msg), c.ok);
    EXPECT_EQ(msg, c.messages);
  }
  EXPECT_EQ(page->title("Built title"), "Built title");
  auto titled = doc->loadStepPage("Titled", 0);
  titled->setTitleSelector("Titled_Title:");
  EXPECT_EQ(titled->title("Built"), "Scripted title");
  EXPECT_EQ(doc->loadStepPage("NoSuchStep", 0), nullptr);
}

// ---- wrapped elements ----------------------------------------------------------------------

class WrapFixture : public ::testing::Test {
protected:
  // Sets up a wrapped cell with no step document and no UI. The form starts at 50, and the final
  // value() call makes 50 the initial value that the element goes back to on undo.
  void SetUp() override {
    host.addForm("S1", 1, false, {"S1"});
    host.cells[{"S1", 0, "Amount"}] = TaxValue::initDouble(Decimal(50));
    page = std::make_shared<TaxStepDocument>(nullptr, &host, "Step", 0);
    auto w = std::make_shared<WrapDocElement>("Amt", "", nullptr, page.get(), nullptr, "Amount", "S1");
    wrap = w.get();
    page->addInnerElement(w, 0);
    page->addWrapElement(wrap);
    wrap->value();
  }
  Decimal cell() { return host.number("S1", 0, "Amount"); }
  bool overridden() { return host.overridden("S1", 0, "Amount"); }
  // Changes the form behind the element's back: no override is recorded and the element still
  // holds its old values.
  void setCell(int v) { host.cells[{"S1", 0, "Amount"}] = TaxValue::initDouble(Decimal(v)); }

  FakeHost host;
  TaxStepDocumentPtr page;
  WrapDocElement* wrap = nullptr;
};

TEST_F(WrapFixture, EnteringTheHeldValueChangesNothing) {
  // 50 is already there, so no override is made; otherwise just confirming a field would turn a
  // form value into an entry.
  wrap->setValue(TaxValue::initDouble(Decimal(50)));
  EXPECT_FALSE(page->isDirty());
  EXPECT_TRUE(host.overrides.empty());
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  EXPECT_TRUE(page->isDirty());
  EXPECT_EQ(cell(), Decimal(100));
  EXPECT_TRUE(overridden());
}

TEST_F(WrapFixture, UndoAndReapply) {
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  // Undo takes 100 out of the form, but the element keeps it and is marked unCommitted, which lets
  // initializeDocument write it back.
  page->unCommitValues();
  EXPECT_EQ(cell(), Decimal(50));
  EXPECT_FALSE(overridden());
  EXPECT_TRUE(wrap->unCommitted());
  page->initializeDocument();
  EXPECT_EQ(cell(), Decimal(100));
  EXPECT_TRUE(overridden());
  EXPECT_FALSE(wrap->unCommitted());
}

TEST_F(WrapFixture, FormChangedAfterUndoIsNotOverwritten) {
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  page->unCommitValues();
  // After the undo the form holds 50; 70 means that something else has written to it since, so the
  // held 100 is not applied again.
  setCell(70);
  page->initializeDocument();
  EXPECT_EQ(cell(), Decimal(70));
  EXPECT_EQ(wrap->initialValFromPage()->doubleValue(), Decimal(50));
  EXPECT_EQ(wrap->localValue()->doubleValue(), Decimal(100));
  // Reading the value accepts the form's 70 as both initial and local value, and the old 50 and
  // 100 are gone.
  wrap->value();
  EXPECT_EQ(wrap->initialValFromPage()->doubleValue(), Decimal(70));
  EXPECT_EQ(wrap->localValue()->doubleValue(), Decimal(70));
}

TEST_F(WrapFixture, FormChangedBeforeUndoIsKept) {
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  // The form no longer holds the 100 this element wrote, so there is nothing of its own to take
  // back. The cell stays 80 and the element is not marked for a later reapply.
  setCell(80);
  page->unCommitValues();
  EXPECT_EQ(cell(), Decimal(80));
  EXPECT_FALSE(wrap->unCommitted());
}

TEST_F(WrapFixture, SavedForms) {
  wrap->setValue(TaxValue::initDouble(Decimal(100)));
  page->unCommitValues();
  auto saved = wrap->formattedValueObject();
  ASSERT_TRUE(saved);
  ASSERT_EQ(saved->items.size(), 2u);
  // The second item is the uncommitted mark, 1 after an undo and 0 otherwise.
  EXPECT_EQ(saved->items[1], "1");

  // A first text of two parts restores only the element's own value.
  auto w2 = std::make_shared<WrapDocElement>("Amt2", "", nullptr, page.get(), nullptr, "Amount", "S1");
  ElementData two;
  two.items = {"5::6", "0"};
  w2->setFormattedValueFromObject(two);
  EXPECT_TRUE(w2->initialValFromPage()->isNil());
  EXPECT_TRUE(w2->localValue()->isNil());
  EXPECT_FALSE(w2->unCommitted());

  // A script pick list saves its two indexes.
  auto combo = std::make_shared<WrapDocElement>("Kind", "", nullptr, page.get(), nullptr, "Kind", "S1");
  combo->setWrapDocType(WrapDocElement::ScriptCombo);
  page->addInnerElement(combo, 0);
  host.indexes[{"S1", 0, "Kind"}] = 0;
  combo->initializeDocument();
  combo->setSelectedValueIndex(2);
  combo->unCommitValue();
  EXPECT_EQ(host.cellSelectedIndex("S1", 0, "Kind"), 0);
  EXPECT_EQ(host.updateEvents, 1);
  auto c = combo->formattedValueObject();
  // 0 is the index before the choice and 2 the one chosen; the final 1 marks the choice as undone.
  EXPECT_EQ(c->items, (std::vector<std::string>{"0::2", "1"}));
  auto combo2 = std::make_shared<WrapDocElement>("Kind2", "", nullptr, page.get(), nullptr, "Kind", "S1");
  combo2->setWrapDocType(WrapDocElement::ScriptCombo);
  combo2->setFormattedValueFromObject(*c);
  EXPECT_EQ(combo2->comboSelIndexInitialValFromPage(), 0);
  EXPECT_EQ(combo2->comboSelIndexLocalValue(), 2);
  EXPECT_TRUE(combo2->unCommitted());
}

}  // namespace
}  // namespace ld

// ---- the script functions' road into the step document --------------------------------------

namespace ld {
namespace {

// A return that answers the interview role by handing it to its step document.
class SteppedReturn : public ScriptDocument, public StepRequests {
public:
  explicit SteppedReturn(StepDocumentImpl& steps) : steps_(steps) {}
  // Cell reads answer nil here and page counts are 0, so a numeric zero from a step function has
  // to come from the step document.
  TaxValuePtr cellValue(const std::string&, const std::string&) override { return TaxValue::initNil(); }
  TaxValuePtr cellValueInCopy(const std::string&, int, const std::string&) override {
    return TaxValue::initNil();
  }
  TaxValuePtr storedCellValue(const std::string&, int, const std::string&) override { return nullptr; }
  int pageInstanceCount(const std::string&) override { return 0; }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                                             std::vector<std::string>*) override {}
  double currentExecutionID() override { return 1; }
  void forceExecution() override {}
  TaxValuePtr executeScript(const std::string&, Scriptable&) override { return TaxValue::initNil(); }

  TaxValuePtr stepValue(const std::string& s, const std::string& e) override {
    return steps_.stepValue(s, e);
  }
  bool isStepValueEntered(const std::string& s, const std::string& e) override {
    return steps_.isStepValueEntered(s, e);
  }
  void setNextSteps(bool f, const std::vector<std::string>& s, int c) override {
    steps_.setNextSteps(f, s, c);
  }
  void setGroups(bool f, const std::vector<std::string>& g) override { steps_.setGroups(f, g); }
  void setSequence(bool f, const std::string& form, const std::vector<std::string>& s,
                   int c) override {
    steps_.setSequence(f, form, s, c);
  }
  void setMultiSequence(bool f, const std::string& form,
                        const std::string& sum,
                        const std::vector<std::string>& s, int c) override {
    steps_.setMultiSequence(f, form, sum, s, c);
  }

private:
  StepDocumentImpl& steps_;
};

TEST_F(StepsFixture, ScriptFunctionsReachTheStepDocument) {
  ScriptFunctionTable table;
  registerStandardScriptFunctions(table);
  SteppedReturn ret(*doc);
  CurrentContext ctx(&ret);
  auto call = [&](const std::string& sel, std::vector<TaxValuePtr> args) {
    const ScriptFunctionInfo* f = table.find(sel);
    // Stops with the selector's name instead of calling through a null pointer when a function is
    // not registered.
    if (!f) throw std::runtime_error("no function " + sel);
    return f->fn(ctx, args);
  };
  auto S = [](const std::string& s) { return TaxValue::initString(s); };
  doc->showStep("Identification");
  doc->setIsForwardButtonPressed(true);
  ctx.addScriptContext("FirstPage", *id().currentTaxStep(), TaxValue::initNil(), 0);
  // FirstPage is the page whose script runs: requests land on its shell.
  call("SetNextStepSS:", {S("Second")});
  ASSERT_EQ(root().children().size(), 1u);
  EXPECT_EQ(root().children()[0]->name(), "Second.0");
  // A false condition adds nothing and also leaves the child asked for earlier in place.
  call("SetNextStepIfBB:SS1:", {TaxValue::initBool(false), S("Second")});
  EXPECT_EQ(root().children().size(), 1u);
  call("SetGroupsSS:", {S(""), S("DedStart"), nullptr});
  doc->commitUnCommitChanges();
  EXPECT_TRUE(doc->isStepAvailable("Deductions"));
  auto v = call("GetStepValueSS:SS1:", {S("FirstPage"), S("Nothing")});
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->doubleValue(), Decimal(0));
}

TEST(StepSummaryTableText, ValuesAreWrittenByTheirFormatter) {
  // The number is a year with the day of the year as its fraction: day 365 of 2013, not a leap
  // year, is 31 December.
  EXPECT_EQ(StepSummaryTable::formatValue(TaxValue::initDouble(Decimal::parse("2013.365")), "Date"), "20131231");
  EXPECT_EQ(StepSummaryTable::formatValue(TaxValue::initDouble(Decimal::parse("12.345")), "Currency"), "12.35");
  EXPECT_EQ(StepSummaryTable::formatValue(TaxValue::initString("Birch"), "Text"), "Birch");
  EXPECT_EQ(StepSummaryTable::formatValue(TaxValue::initNil(), "Date"), "");
}

}  // namespace
}  // namespace ld
