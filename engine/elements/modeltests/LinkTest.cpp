#include <functional>

#include "TestSetup.h"
#include "engine/elements/ComboDocElement.h"

namespace ld::test {
namespace {

// A link that gives a cell the value of a related return.
class FakeLink : public LinkNode {
public:
  TaxValuePtr linked = TaxValue::initDouble(40);
  bool editable = false;
  std::vector<std::string> calls;
  TaxValuePtr targetValue(const std::string&, const std::string&, int,
                          ScriptDocument*, const TaxValuePtr&) override {
    return linked;
  }
  void setMasterDocument(ScriptDocument*, const std::string& element) override {
    calls.push_back("master " + element);
  }
  bool setTargetDirty(
      const std::string&, const std::string& element, int, ScriptDocument*, const TaxValuePtr&, bool force) override {
    calls.push_back(std::string(force ? "force " : "dirty ") + element);
    return true;
  }
  bool isLinkedCopy(ScriptDocument*, int, bool) override { return true; }
  bool isEditable() const override { return editable; }
  bool isTargetValueEntered(const std::string&, const std::string&, int,
                            ScriptDocument*) override {
    return true;
  }
  void unlinkCopy(ScriptDocument*, int instance) override { calls.push_back("unlink " + std::to_string(instance)); }
};

class CellLinkTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    form = &doc.addForm("T1", {"T1"});
  }
  TestDocument doc;
  FormDocElement* form = nullptr;
};

TEST_F(CellLinkTest, NoLinksMeansNoLinkTargets) {
  EXPECT_EQ(form->linkType("In"), 4);
  EXPECT_FALSE(doc.cell("T1", "In")->isLinkTarget());
  EXPECT_TRUE(doc.cell("T1", "In")->allowEditingWhenLinked());
  EXPECT_FALSE(doc.cell("T1", "Calc")->allowEditingWhenLinked());
}

TEST_F(CellLinkTest, ALinkedCellTakesTheRelatedValue) {
  auto link = std::make_shared<FakeLink>();
  form->setupCellLink("T1", "Calc", link, 2);
  auto* calc = doc.cell<UserEntryDocElement>("T1", "Calc");
  EXPECT_EQ(form->linkType("Calc"), 2);
  EXPECT_TRUE(calc->isLinkTarget());
  EXPECT_FALSE(calc->hasScript());  // the link replaces the script
  EXPECT_EQ(calc->value()->doubleValue().toInt64(), 40);
  EXPECT_TRUE(calc->overRiddenThroughLink());
  EXPECT_EQ(calc->overRiddenValueToSave(), 2);
  EXPECT_EQ(runs("Calc"), 0);
  // Marking from elsewhere leaves a link target alone; the link itself may mark it.
  calc->stampCurrent();
  EXPECT_FALSE(calc->setCellDirty(std::string("T1"), std::string("Calc"), false));
  EXPECT_TRUE(calc->setCellDirty(std::string("T1"), std::string("Calc"), true));
  // The related return goes empty: so does the cell.
  link->linked = TaxValue::initNil();
  EXPECT_TRUE(calc->value()->isNil());
  EXPECT_FALSE(calc->overRiddenThroughLink());
}

TEST_F(CellLinkTest, StoringTellsTheLinks) {
  auto source = std::make_shared<FakeLink>();
  auto notify = std::make_shared<FakeLink>();
  form->setupCellLink("T1", "In", notify, 1);
  form->setupCellLink("T1", "In", notify, 1);  // once
  EXPECT_EQ(form->notifyLinks("In").size(), 1u);
  form->setupCellLink("T1", "In", source, 2);
  EXPECT_EQ(form->linkType("In"), 3);
  source->editable = true;
  EXPECT_TRUE(doc.cell("T1", "In")->allowEditingWhenLinked());
  doc.cell("T1", "In")->setValue(TaxValue::initDouble(3));
  EXPECT_EQ(source->calls, (std::vector<std::string>{"master In", "force In"}));
  EXPECT_EQ(notify->calls, (std::vector<std::string>{"force In"}));
  form->removeLinking();
  EXPECT_EQ(form->linkType("In"), 4);
  EXPECT_EQ(source->calls.back(), "unlink -1");
}

// A cell keeps what it found of its links only while the form's links stay the same.
TEST_F(CellLinkTest, CellsFollowLinksMadeAndRemovedAfterTheyWereAsked) {
  auto* calc = doc.cell<UserEntryDocElement>("T1", "Calc");
  auto* in = doc.cell("T1", "In");
  EXPECT_FALSE(calc->isLinkTarget());
  EXPECT_TRUE(calc->hasScript());
  EXPECT_TRUE(in->notifyLinks().empty());
  auto source = std::make_shared<FakeLink>();
  auto notify = std::make_shared<FakeLink>();
  form->setupCellLink("T1", "Calc", source, 2);
  form->setupCellLink("T1", "In", notify, 1);
  EXPECT_TRUE(calc->isLinkTarget());
  EXPECT_FALSE(calc->hasScript());
  EXPECT_EQ(calc->sourceLink(), source.get());
  EXPECT_EQ(in->notifyLinks().size(), 1u);
  in->setValue(TaxValue::initDouble(3));
  EXPECT_EQ(notify->calls, (std::vector<std::string>{"force In"}));
  form->removeLinking();
  EXPECT_FALSE(calc->isLinkTarget());
  EXPECT_TRUE(calc->hasScript());
  EXPECT_EQ(calc->sourceLink(), nullptr);
  EXPECT_TRUE(in->notifyLinks().empty());
  // A renamed cell answers for its new name.
  form->setupCellLink("T1", "Other", source, 2);
  EXPECT_FALSE(calc->isLinkTarget());
  calc->setName("Other");
  EXPECT_TRUE(calc->isLinkTarget());
}

// What a cell found of its links stands while copies come and go elsewhere, and follows the cell
// when it or its page is given another parent: a page moved to a form whose cell of that name
// is a link target, a cell moved onto that form's page and back.
TEST_F(CellLinkTest, CellsFollowTheirPageToAnotherForm) {
  FormDocElement& linked = doc.addForm("T2", {"T1"});
  linked.setupCellLink("T1", "Calc", std::make_shared<FakeLink>(), 2);
  PageDocument* own = form->findElementInstance("T1", 0);
  PageDocument* other = linked.findElementInstance("T1", 0);
  auto* calc = own->find<UserEntryDocElement>("Calc");
  struct Step {
    const char* what;
    std::function<void()> change;
    bool target;
  };
  const Step steps[] = {
      {"asked first", [] {}, false},
      {"copies added", [&] { form->includeFormInstance(3); }, false},
      {"page moved to the linked form", [&] { own->setParent(&linked); }, true},
      {"a copy removed", [&] { form->removeInstance(2); }, true},
      {"page moved back", [&] { own->setParent(form); }, false},
      {"cell moved onto the linked form's page", [&] { calc->setParent(other); }, true},
      {"a copy of the linked form added", [&] { linked.addFormInstance(); }, true},
      {"cell moved back", [&] { calc->setParent(own); }, false},
  };
  for (const Step& step : steps) {
    step.change();
    EXPECT_EQ(calc->isLinkTarget(), step.target) << step.what;
    EXPECT_EQ(calc->hasScript(), !step.target) << step.what;
  }
}

// What a read of a cell asks (whether it answers its stored value, its change revision, its
// links, its override) answers as the cell's form, selectors and kind give it now, whatever
// was asked before: through links made and removed, a page moved to a linked form, a
// selector set, a page function made, a new execution and a change of language.
TEST_F(CellLinkTest, ChecksOfAReadFollowEveryChangeOfTheCell) {
  FormDocElement& linked = doc.addForm("T2", {"T1"});
  linked.setupCellLink("T1", "Proposed", std::make_shared<FakeLink>(), 2);
  PageDocument* own = form->findElementInstance("T1", 0);
  auto* calc = own->find<UserEntryDocElement>("Calc");
  auto* box = own->find<CheckboxDocElement>("Box");
  auto* hidden = own->find<NullDocElement>("H");
  auto* label = own->find<LabelDocElement>("SL");
  ASSERT_TRUE(calc && box && hidden && label);
  const char* names[] = {"In", "Calc", "Proposed", "Invisible", "Box", "R1", "Other", "H", "PF", "Refund", "SL"};
  // Each kind's answer from its own selector strings, not from what the cell kept of them.
  auto answers = [](BaseDocElement& c) -> std::optional<bool> {
    if (auto* u = dynamic_cast<UserEntryDocElement*>(&c))
      return !u->isLinkTarget() &&
             (u->isCurrent() || u->scrSel().empty() || u->overRidden() || (!u->isCalculated() && !u->hasScript()));
    if (auto* n = dynamic_cast<NullDocElement*>(&c))
      return !n->isLinkTarget() && (n->sel().empty() || (!n->isPageFunction() && n->isCurrent()));
    if (auto* b = dynamic_cast<CheckboxDocElement*>(&c))
      return b->sel().empty() || b->isLinkTarget() || b->overRidden() || b->isCurrent();
    if (auto* r = dynamic_cast<RadioButtonDocElement*>(&c))
      return r->isLinkTarget() || r->overRidden() || !(r->isCalculated() || r->hasScript()) || r->isCurrent() ||
             r->sel().empty();
    if (auto* k = dynamic_cast<ComboDocElement*>(&c))
      return !k->isLinkTarget() && (k->overRidden() || k->sel().empty() || k->isCurrent());
    return std::nullopt;
  };
  struct Seen {
    bool answers, target, script, notifies, overridden, recordable;
    unsigned long long revision;
    bool operator==(const Seen&) const = default;
  };
  auto seen = [](BaseDocElement& c) {
    return Seen{c.answersStoredValue(), c.isLinkTarget(), c.hasScript(), c.notifiesLinks(),
                c.overRidden(),         c.readIsRecordable(), c.changeRevision()};
  };
  struct Step {
    const char* what;
    std::function<void()> change;
    bool labelAnswers;  // the script label holds a text computed in this language and execution
  };
  auto compute = [&] {
    for (const char* n : {"In", "Calc", "Proposed", "Box", "H", "SL"}) own->findElementInstance(n)->value();
  };
  auto source = std::make_shared<FakeLink>();
  const Step steps[] = {
      {"asked first", [] {}, false},
      {"computed", compute, true},
      {"a new execution", [&] { doc.forceExecution(); }, false},
      {"computed again", compute, true},
      {"Calc linked", [&] { form->setupCellLink("T1", "Calc", source, 2); }, true},
      {"In notifies", [&] { form->setupCellLink("T1", "In", std::make_shared<FakeLink>(), 1); }, true},
      {"Calc typed over", [&] { calc->setValue(TaxValue::initDouble(9)); }, true},
      {"links removed", [&] { form->removeLinking(); }, true},
      {"Calc typed over unlinked", [&] { calc->setValue(TaxValue::initDouble(11)); }, true},
      {"box without a script", [&] { box->setSel(""); }, true},
      {"a new execution", [&] { doc.forceExecution(); }, false},
      {"box with its script", [&] { box->setSel("T1_Box_Script:"); }, false},
      {"computed", compute, true},
      {"H a page function", [&] { hidden->setIsPageFunction(true); }, true},
      {"page moved to the linked form", [&] { own->setParent(&linked); }, true},
      {"page moved back", [&] { own->setParent(form); }, true},
      {"French", [&] { english = false; }, false},
      {"computed in French", compute, true},
      {"English", [&] { english = true; }, false},
  };
  for (const Step& step : steps) {
    step.change();
    std::vector<Seen> first;
    for (const char* n : names) {
      BaseDocElement& c = *own->findElementInstance(n);
      const Seen now = seen(c);
      first.push_back(now);
      FormDocElement* f = c.taxForm();
      ASSERT_TRUE(f) << step.what << " " << n;
      EXPECT_EQ(now.target, f->isLinkTargetCopy(n, c.instance(), c.isCalculated())) << step.what << " " << n;
      EXPECT_EQ(now.script, !now.target && c.scriptDefined()) << step.what << " " << n;
      EXPECT_EQ(now.notifies, f->hasNotifyLinks(n)) << step.what << " " << n;
      EXPECT_EQ(now.recordable, &c != label && !c.isPageFunction() && !f->hasLinks()) << step.what << " " << n;
      EXPECT_EQ(now.revision == 0, !now.recordable) << step.what << " " << n;
      if (auto expected = answers(c)) {
        EXPECT_EQ(now.answers, *expected) << step.what << " " << n;
      }
    }
    // Asked again once every kept finding of links is void: the same answers, and every cell
    // keeps what it found for the next step.
    noteCellLayoutChange();
    noteCellLinkChange();
    for (size_t i = 0; i < std::size(names); ++i)
      EXPECT_TRUE(seen(*own->findElementInstance(names[i])) == first[i]) << step.what << " " << names[i];
    EXPECT_EQ(label->answersStoredValue(), step.labelAnswers) << step.what;
  }
  EXPECT_TRUE(calc->overRidden());
}

TEST_F(CellLinkTest, NoPrintMarkersRunScriptAndOrder) {
  auto t1 = registerPageClass("T1");
  t1->addOp("T1_Dnp_Script:", [](const OpArgs& a) {
    contextOf(a).currentDocElementWrap()->setBoolResult(true);
    return std::any();
  });
  PageDocument* page = form->findElementInstance("T1", 0);
  page->setPageObj(t1);
  DonotPrintLine marker(10.2f, page, "T1_Dnp_Script:");
  EXPECT_TRUE(marker.value(page)->boolValue());
  EXPECT_EQ(marker.parDoc(), page);
  EXPECT_EQ(marker.compare(DonotPrintLine(10.7f, page, "")), 0);
  EXPECT_EQ(marker.compare(DonotPrintLine(11.0f, page, "")), -1);
  EXPECT_TRUE(DonotPrintLine(5, page, "").value(page)->isNil());
}

}  // namespace
}  // namespace ld::test
