#include <algorithm>

#include "TestSetup.h"
#include "engine/elements/DateFormatters.h"
#include "engine/elements/FieldEditing.h"

namespace ld::test {
namespace {

class CellCalculationTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    doc.addForm("T1", {"T1"});
    doc.dependents["T1.In"] = {{"T1", "Calc"}, {"T1", "Box"}};
    doc.dependents["T1.Calc"] = {{"T1", "H"}};
    page = doc.forms["T1"]->findElementInstance("T1", 0);
  }
  long long number(const std::string& cell) { return page->findElementInstance(cell)->value()->doubleValue().toInt64(); }
  UserEntryDocElement* field(const std::string& name) { return page->find<UserEntryDocElement>(name); }
  void type(const std::string& cell, const std::string& text) {
    FieldEditor editor(*field(cell));
    editor.commitEdit(text);
  }

  TestDocument doc;
  PageDocument* page = nullptr;
};

TEST_F(CellCalculationTest, CalculatedCellGoesStaleAndRecomputes) {
  field("In")->setValue(TaxValue::initDouble(5));
  // A new cell is stale: the first read runs its script.
  EXPECT_EQ(number("Calc"), 10);
  EXPECT_EQ(number("Calc"), 10);
  EXPECT_EQ(runs("Calc"), 1);
  EXPECT_TRUE(field("Calc")->isCurrent());

  // An edit of In marks Calc and, through it, H stale.
  EXPECT_EQ(number("H"), 11);
  type("In", "6");
  EXPECT_FALSE(field("Calc")->isCurrent());
  EXPECT_EQ(number("H"), 13);
  EXPECT_EQ(runs("Calc"), 2);
  EXPECT_EQ(runs("H"), 2);

  // A forced recalculation makes every cell stale once.
  doc.forceExecution();
  EXPECT_EQ(number("Calc"), 12);
  EXPECT_EQ(number("Calc"), 12);
  EXPECT_EQ(runs("Calc"), 3);
  EXPECT_TRUE(doc.host.currentContext().empty());
}

TEST_F(CellCalculationTest, MarkingStaleAnswersOnlyForCurrentCells) {
  number("Calc");
  BaseDocElement* calc = field("Calc");
  EXPECT_TRUE(calc->setCellDirty(std::string("T1"), std::string("Calc"), false));
  EXPECT_FALSE(calc->setCellDirty(std::string("T1"), std::string("Calc"), false));
  // Renumbering a page makes every cell recompute, also current ones.
  number("Calc");
  number("H");
  page->changeInstance(0);
  number("Calc");
  number("H");
  EXPECT_EQ(runs("Calc"), 3);
  EXPECT_EQ(runs("H"), 2);
}

TEST_F(CellCalculationTest, PageFunctionRunsOncePerCycle) {
  for (int i = 0; i < 3; ++i) {
    number("PF");
    number("H");
  }
  EXPECT_EQ(runs("PF"), 3);
  EXPECT_EQ(runs("H"), 1);
  // A page's calculation skips page functions.
  doc.forceExecution();
  page->calculateAll();
  EXPECT_EQ(runs("PF"), 3);
  EXPECT_EQ(runs("H"), 2);
}

TEST_F(CellCalculationTest, TypingOverComputedCellsRecordsOverrides) {
  field("In")->setValue(TaxValue::initDouble(5));
  struct Row {
    const char* cell;
    const char* typed;
    bool overridden;
    bool legitimate;  // registry used
  };
  const Row rows[] = {
      {"Calc", "99", true, false},     // not legitimate
      {"Calc", "10", false, false},    // the script's own value: no override
      {"Proposed", "3", true, true},   // a typed field with a proposed value files as legitimate
      {"Proposed", "7", false, true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(std::string(r.cell) + " <- " + r.typed);
    field(r.cell)->setValue(TaxValue::initDouble(Decimal::parse(r.typed)));
    EXPECT_EQ(field(r.cell)->overRidden(), r.overridden);
    EXPECT_EQ(doc.overrides.count({"T1", 0, "T1", r.cell, r.legitimate}), r.overridden ? 1u : 0u);
    EXPECT_EQ(number(r.cell), std::stoll(r.typed));
  }
  EXPECT_TRUE(doc.overrides.empty());
}

TEST_F(CellCalculationTest, ClearedOverrideReturnsCellToScript) {
  field("In")->setValue(TaxValue::initDouble(4));
  type("Calc", "50");
  EXPECT_TRUE(field("Calc")->overRidden());
  EXPECT_EQ(doc.overrides.size(), 1u);
  // An overridden cell keeps its value when what it reads changes.
  type("In", "5");
  EXPECT_EQ(number("Calc"), 50);
  // Clearing recomputes at once and removes the registration.
  type("Calc", "");
  EXPECT_FALSE(field("Calc")->overRidden());
  EXPECT_TRUE(doc.overrides.empty());
  EXPECT_EQ(field("Calc")->objValue()->doubleValue().toInt64(), 10);
  EXPECT_TRUE(doc.dirty);
}

// A date typed over a calculated date cell stands until the field is emptied; emptying it
// gives the cell back to its script rather than a date of 0.
TEST_F(CellCalculationTest, ClearedDateReturnsCellToScript) {
  auto dates = GenHelper::makeDateFormatter("DateFormatter", 2, "");
  const TaxFormatter* amounts = field("Calc")->formatter();
  field("Calc")->setFormatter(dates.get());
  field("In")->setValue(TaxValue::initDouble(1006));
  EXPECT_EQ(number("Calc"), 2012);
  type("Calc", "2000-04-09");
  EXPECT_TRUE(field("Calc")->overRidden());
  EXPECT_EQ(field("Calc")->objValue()->doubleValue().toString(), "2000.1");
  type("Calc", "");
  EXPECT_FALSE(field("Calc")->overRidden());
  EXPECT_TRUE(doc.overrides.empty());
  EXPECT_EQ(number("Calc"), 2012);
  field("Calc")->setFormatter(amounts);
}

TEST_F(CellCalculationTest, EveryFinishedEditCommitsOnce) {
  FieldEditor editor(*field("In"));
  auto events = [&] { return std::count(doc.referencesDirty.begin(), doc.referencesDirty.end(), "T1.In"); };
  EXPECT_TRUE(editor.commitEdit("3"));
  EXPECT_EQ(number("In"), 3);
  EXPECT_TRUE(editor.commitEdit("4"));  // the next edit commits too
  EXPECT_EQ(number("In"), 4);
  EXPECT_EQ(number("Calc"), 8);
  EXPECT_FALSE(editor.commitEdit("4"));  // unchanged: nothing stored, no event
  EXPECT_EQ(events(), 2);
}

TEST_F(CellCalculationTest, NoUpdateEventWhileLoading) {
  FieldEditor editor(*field("In"));
  {
    LoadingScope loading;
    EXPECT_TRUE(editor.commitEdit("3"));
  }
  EXPECT_EQ(number("In"), 3);
  EXPECT_TRUE(doc.referencesDirty.empty());
}

TEST_F(CellCalculationTest, InputCellNeverCountsAsOverridden) {
  field("In")->setValue(TaxValue::initDouble(3));
  EXPECT_FALSE(field("In")->overRidden());
  EXPECT_TRUE(field("In")->isValueEntered(true));
  field("In")->setValue(TaxValue::initNil());
  EXPECT_FALSE(field("In")->isValueEntered(true));
}

TEST_F(CellCalculationTest, StaleScriptedInputLosesValue) {
  EXPECT_EQ(number("Proposed"), 7);
  field("Proposed")->setCellDirty(std::string("T1"), std::string("Proposed"), false);
  EXPECT_TRUE(field("Proposed")->objValue()->isNil());
  EXPECT_EQ(number("Proposed"), 7);
  // An overridden one keeps its value.
  field("Proposed")->setValue(TaxValue::initDouble(2));
  field("Proposed")->setCellDirty(std::nullopt, std::nullopt, false);
  EXPECT_EQ(field("Proposed")->objValue()->doubleValue().toInt64(), 2);
}

TEST_F(CellCalculationTest, RadioGroupTurnsTheOthersOff) {
  auto* r1 = page->find<RadioButtonDocElement>("R1");
  auto* r2 = page->find<RadioButtonDocElement>("R2");
  auto* other = page->find<RadioButtonDocElement>("Other");
  commitRadioClick(*other, true);
  commitRadioClick(*r2, true);
  commitRadioClick(*r1, true);
  EXPECT_TRUE(r1->value()->boolValue());
  EXPECT_FALSE(r2->value()->boolValue());
  EXPECT_TRUE(other->value()->boolValue());  // another group
  // Turning a button off touches nobody.
  commitRadioClick(*r1, false);
  EXPECT_FALSE(r2->value()->boolValue());
  EXPECT_TRUE(other->value()->boolValue());
}

TEST_F(CellCalculationTest, ClickOverACalculatedBoxIsAnOverride) {
  auto* box = page->find<CheckboxDocElement>("Box");
  field("In")->setValue(TaxValue::initDouble(1));
  EXPECT_TRUE(box->value()->boolValue());
  commitCheckBoxClick(*box, false);
  EXPECT_TRUE(box->overRidden());
  EXPECT_FALSE(box->value()->boolValue());
  EXPECT_EQ(doc.overrides.count({"T1", 0, "T1", "Box", true}), 1u);
  type("In", "2");
  EXPECT_FALSE(box->value()->boolValue());  // the script no longer replaces the click
}

// A script label keeps its text while nothing it reads changes, in the language it was made
// in; a change of what it reads, another language or a forced recalculation runs it again.
TEST_F(CellCalculationTest, ScriptLabelRerunsOnlyWhenStale) {
  doc.dependents["T1.Calc"].push_back({"T1", "SL"});
  field("In")->setValue(TaxValue::initDouble(2));
  auto* label = page->find<LabelDocElement>("SL");
  EXPECT_EQ(label->value()->stringValue(), "Total 4");
  EXPECT_EQ(label->value()->stringValue(), "Total 4");
  EXPECT_EQ(runs("SL"), 1);
  type("In", "3");
  EXPECT_EQ(label->value()->stringValue(), "Total 6");
  EXPECT_EQ(runs("SL"), 2);
  english = false;
  label->value();
  EXPECT_EQ(runs("SL"), 3);
  english = true;
  doc.forceExecution();
  label->value();
  label->value();
  EXPECT_EQ(runs("SL"), 4);
  EXPECT_EQ(label->objValue()->stringValue(), "Total {0}");
  english = false;
  EXPECT_EQ(label->currentValue()->stringValue(), "Total {0} fr");
  EXPECT_FALSE(label->formattedValueObject());
}

}  // namespace
}  // namespace ld::test
