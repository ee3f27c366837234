/*
 * Exercises a form that holds several copies of its page: adding, removing and renumbering them,
 * addressing cells by copy, mapping records to copies and choosing pages to print. The fixture
 * loads form T1 with one copy and turns each change notification into a pair of state and copy
 * number. Tests act on the form, then compare those pairs, the logs of the test document and the
 * cell values. Cells are written through field and read back through number, which goes by way of
 * the form.
 */
#include <algorithm>

#include "TestSetup.h"
#include "engine/elements/ComboDocElement.h"
#include "foundation/NotificationCenter.h"

namespace ld::test {
namespace {

class FormCopiesTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    form = &doc.addForm("T1", {"T1"});
    // Subscribed only after addForm has returned, so building copy 0 leaves no event and the tests
    // see just their own changes.
    observer = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, form, [this](const Notification& n) {
      const PlistValue& info = n.userInfo.at(kFormInfo);
      const PlistDict& d = *info.asDictionary();
      events.emplace_back(static_cast<int>(*d.at("formChangeState").asInteger()),
                          static_cast<int>(*d.at("formInstance").asInteger()));
    });
  }
  // The copy must already exist, because its page is used without a check.
  UserEntryDocElement* field(const std::string& name, int copy) {
    return form->findElementInstance("T1", copy)->find<UserEntryDocElement>(name);
  }
  // Reading through the form lets a stale calculated cell run its script first, so a call can
  // change the run count.
  long long number(const std::string& name, int copy) {
    return form->copyValue("T1", copy, name)->doubleValue().toInt64();
  }

  // Declared before the observer and so destroyed after it: the subscription ends while the form
  // it watches still exists.
  TestDocument doc;
  FormDocElement* form = nullptr;
  ScopedObserver observer;
  std::vector<std::pair<int, int>> events;  // state, copy
};

TEST_F(FormCopiesTest, TwoCopiesKeepSeparateValues) {
  form->addFormInstance();
  ASSERT_EQ(form->instanceCount(), 2);
  // State 1 reports an added copy, here copy 1.
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(doc.formReferencesDirty, (std::vector<std::string>{"T1"}));
  field("In", 0)->setValue(TaxValue::initDouble(5));
  field("In", 1)->setValue(TaxValue::initDouble(8));
  EXPECT_EQ(number("Calc", 0), 10);
  EXPECT_EQ(number("Calc", 1), 16);  // the script reads the copy being computed
  EXPECT_EQ(number("In", 0), 5);
  EXPECT_EQ(form->findElementInstance("T1", 1)->instance(), 1);
  EXPECT_EQ(field("In", 1)->instance(), 1);
  // Copy number -1 stands for the last copy.
  EXPECT_EQ(form->findElementInstance("T1", -1), form->findElementInstance("T1", 1));
  // Each copy registers its own page functions and diagnostics.
  EXPECT_EQ(doc.pageFunctions.size(), 2u);
  EXPECT_EQ(doc.diagnostics.back().instance, 1);
  // The last copy answers reads from other pages.
  EXPECT_EQ(doc.cellValue("T1", "In")->doubleValue().toInt64(), 8);
}

TEST_F(FormCopiesTest, OverridesAreFiledUnderTheirCopy) {
  form->includeFormInstance(1);
  // Typing into a calculated cell overrides it. The entry must carry copy 1, and the same cell in
  // copy 0 must stay calculated.
  field("Calc", 1)->setValue(TaxValue::initDouble(42));
  EXPECT_EQ(doc.overrides.count({"T1", 1, "T1", "Calc", false}), 1u);
  EXPECT_FALSE(field("Calc", 0)->overRidden());
}

TEST_F(FormCopiesTest, RemovingACopyRenumbersTheLaterOnes) {
  // Adds every copy up to the given number and returns true if that was needed. Copies 0 to 2
  // exist after this call, so asking for copy 1 next returns false.
  EXPECT_TRUE(form->includeFormInstance(2));
  EXPECT_FALSE(form->includeFormInstance(1));
  for (int i = 0; i < 3; ++i) field("In", i)->setValue(TaxValue::initDouble(i + 1));
  // Computes Calc in each copy before the removal. Otherwise the later check that the renumbered
  // cell is not current would prove nothing, and the run count would include first computations.
  for (int i = 0; i < 3; ++i) number("Calc", i);
  const int before = runs("Calc");
  events.clear();
  form->removeInstance(1);
  ASSERT_EQ(form->instanceCount(), 2);
  // State 2 names the removed copy; state 3 then carries number 1, which the former copy 2 now
  // has.
  EXPECT_EQ(events, (std::vector<std::pair<int, int>>{{2, 1}, {3, 1}}));
  // The copies held 1, 2 and 3. With the middle one gone, copy 1 holds 3, and its Calc becomes 6
  // after exactly one more run.
  EXPECT_EQ(number("In", 1), 3);
  EXPECT_EQ(form->findElementInstance("T1", 1)->instance(), 1);
  EXPECT_FALSE(field("Calc", 1)->isCurrent());  // the renumbered copy recomputes
  EXPECT_EQ(number("Calc", 1), 6);
  EXPECT_EQ(runs("Calc"), before + 1);
  EXPECT_EQ(doc.removedOverrideCopies, (std::vector<std::pair<std::string, int>>{{"T1", 1}}));
}

// Each copy number finds the pages of that copy, whatever was looked up before: as copies are
// added one by one, after a removal renumbers the later ones, after more are added at once,
// and after the copies are replaced by a set numbered with gaps, a negative and a large number.
TEST_F(FormCopiesTest, EachCopyNumberFindsItsOwnPages) {
  // Probes from -3 to two past the count, so numbers just outside the range are tested too. A
  // failed ASSERT leaves only this lambda, and the test carries on.
  auto check = [&](const char* what, const std::vector<int>& present) {
    SCOPED_TRACE(what);
    const int count = form->instanceCount();
    for (int k = -3; k < count + 3; ++k) {
      PageDocument* page = form->findElementInstance("T1", k);
      const bool expected = std::find(present.begin(), present.end(), k) != present.end();
      if (k == -1) {
        // The last copy.
        const int last = count - 1;
        // The expected page comes straight from the map, which is keyed by copy and then page, and
        // not from the lookup under test.
        EXPECT_EQ(page, form->innerElements().count(last) ? form->innerElements().at(last).at("T1").get() : nullptr);
        continue;
      }
      ASSERT_EQ(page != nullptr, expected) << "copy " << k;
      if (page) {
        EXPECT_EQ(page, form->innerElements().at(k).at("T1").get()) << "copy " << k;
        // An unknown page must give null even in a copy that exists, and asking for it must not
        // spoil the lookup that follows.
        EXPECT_EQ(form->findElementInstance("T2", k), nullptr) << "copy " << k;
      }
    }
  };
  check("one copy", {0});
  for (int k = 0; k < 4; ++k) {
    // Looks up the current last copy before each addition, so a remembered result would be out of
    // date if the addition did not refresh it.
    form->findElementInstance("T1", k);
    form->addFormInstance();
  }
  check("five copies added one by one", {0, 1, 2, 3, 4});
  // In holds 10, 20, 30, 40 and 50. Removing copy 1 drops the 20, so copy 1 then reads 30 and copy
  // 3 reads 50.
  for (int k = 0; k < 5; ++k) field("In", k)->setValue(TaxValue::initDouble(10 * (k + 1)));
  form->removeInstance(1);
  check("the second copy removed", {0, 1, 2, 3});
  EXPECT_EQ(number("In", 1), 30);
  EXPECT_EQ(number("In", 3), 50);
  EXPECT_EQ(form->findElementInstance("T1", 3)->instance(), 3);
  // Copies 0 to 3 exist here, so this adds 4, 5 and 6.
  form->includeFormInstance(6);
  check("three added at once", {0, 1, 2, 3, 4, 5, 6});
  EXPECT_EQ(form->findElementInstance("T1", 6)->instance(), 6);

  FormDocElement::InstanceMap gaps;
  for (int k : {-2, 0, 2, 1000}) {
    auto page = std::make_shared<PageDocument>(&doc, form, "T1", k, "", "");
    gaps[k]["T1"] = page;
  }
  // Replaces all copies at once, so page and cell pointers taken earlier must not be used from
  // here on.
  form->setInnerElements(std::move(gaps));
  // Numbers 1 and 1001 lie beside existing copies and must find nothing. -1 is left out because it
  // asks for the last copy.
  for (int k : {-2, 0, 1, 2, 1000, 1001}) {
    PageDocument* page = form->findElementInstance("T1", k);
    const bool expected = k == -2 || k == 0 || k == 2 || k == 1000;
    ASSERT_EQ(page != nullptr, expected) << "numbered with gaps, copy " << k;
    if (page) EXPECT_EQ(page->instance(), k);
  }
}

TEST_F(FormCopiesTest, ReadsByAddress) {
  form->addFormInstance();
  auto* combo = form->findElementInstance("T1", 1)->find<ComboDocElement>("Refund");
  combo->setMultiLevelValue("\"1\", \"Refund\"");
  // 10000 + n asks for the displayed value of copy n.
  EXPECT_EQ(form->copyValue("T1", 10001, "Refund")->stringValue(), "Refund");
  // A copy that does not exist reads as nil, while an unknown page or cell reads as a missing
  // element, so callers can tell the two apart.
  EXPECT_TRUE(form->copyValue("T1", 10002, "Refund")->isNil());
  EXPECT_TRUE(form->copyValue("T1", 5, "In")->isNil());
  EXPECT_TRUE(form->copyValue("Nope", 0, "In")->isElementMissing());
  EXPECT_TRUE(form->copyValue("T1", 0, "Nope")->isElementMissing());
}

TEST_F(FormCopiesTest, RowGroupsReadAcrossCopies) {
  form->addFormInstance();
  // Fills copy 0 with 1 and 2, and copy 1 with 11 and 12, so each value shows which copy and
  // record it came from.
  for (int copy = 0; copy < 2; ++copy)
    for (int rec = 0; rec < 2; ++rec)
      field("Amount" + std::to_string(rec), copy)->setValue(TaxValue::initDouble(10 * copy + rec + 1));
  // Two records per copy: record 3 is the first record of the second copy.
  const std::pair<int, int> rows[] = {{1, 1}, {2, 2}, {3, 11}, {4, 12}};
  // Records count from 1 through all copies. With two per copy, record 4 is copy (4 - 1) / 2 = 1
  // and row (4 - 1) % 2 = 1, which holds 12.
  for (auto [record, expected] : rows) {
    SCOPED_TRACE(record);
    EXPECT_EQ(form->rowGroupCell("T1", "Lines", record, 0)->doubleValue().toInt64(),
              expected);
  }
  // An unknown group or page still gives a number, 0 for the page, and not nil.
  EXPECT_TRUE(form->rowGroupCell("T1", "Other", 1, 0)->isDouble());
  EXPECT_EQ(form->rowGroupCell("T2", "Lines", 1, 0)->doubleValue().toInt64(), 0);
}

// Registrations that switch between pages and groups, with records numbered by the page file
// and records that follow the last one (-1: a group origin opens the next record).
TEST(FormRowGroups, EachRegistrationLandsInItsPageGroupAndRecord) {
  // The form has no document, so registering group members must work without one.
  FormDocElement form(nullptr, true, "F");
  struct Member {
    const char* page;
    const char* group;
    int field;
    bool origin;
    int record;
    const char* element;
  };
  const Member members[] = {
      {"P1", "G", 0, true, 0, "P1_a"},    {"P1", "G", 1, false, 0, "P1_b"},  {"P1", "H", 0, true, 0, "P1_h"},
      {"P1", "G", 0, true, 1, "P1_c"},    {"P2", "G", 0, true, 0, "P2_a"},   {"P1", "G", 1, false, 1, "P1_d"},
      {"P2", "G", 0, true, -1, "P2_b"},   {"P2", "G", 1, false, -1, "P2_c"}, {"P2", "G", 0, true, -1, "P2_d"},
      {"P1", "H", 1, false, -1, "P1_i"},  {"P1", "G", 1, false, 0, "P1_e"},
  };
  // The order matters. In P2, the origin with -1 opens record 1 for P2_b, P2_c joins it, and the
  // next origin opens record 2. P1_i joins record 0 of H although other groups came between. P1_e
  // reuses record 0, field 1 and so replaces P1_b.
  for (const Member& m : members) form.addGroupMember(m.page, m.element, m.group, m.field, m.origin, m.record);
  const FormDocElement::DbData expected{
      {"P1",
       {{"G", {{0, {{0, "P1_a"}, {1, "P1_e"}}}, {1, {{0, "P1_c"}, {1, "P1_d"}}}}}, {"H", {{0, {{0, "P1_h"}, {1, "P1_i"}}}}}}},
      {"P2", {{"G", {{0, {{0, "P2_a"}}}, {1, {{0, "P2_b"}, {1, "P2_c"}}}, {2, {{0, "P2_d"}}}}}}},
  };
  EXPECT_EQ(form.dbData(), expected);
}

TEST_F(FormCopiesTest, PrintablePages) {
  form->addFormInstance();
  // The page's print selector cell does not exist: it never prints unless asked always.
  EXPECT_TRUE(form->getPrintablePages(false).empty());
  // Asking for all pages ignores the selectors, giving one page from each of the two copies.
  EXPECT_EQ(form->getPrintablePages(true).size(), 2u);
  // An empty selector means the page prints without a condition. Only copy 0 is changed, so the
  // count becomes 1.
  form->findElementInstance("T1", 0)->setPrintSelector("");
  EXPECT_EQ(form->getPrintablePages(false).size(), 1u);
}

TEST_F(FormCopiesTest, DataEnteredForSteps) {
  int count = 0;
  // The page starts out invalid, and the call raises the counter passed by reference.
  EXPECT_FALSE(form->findElementInstance("T1", 0)->isPageValid(count));
  EXPECT_GT(count, 0);
  EXPECT_FALSE(form->hasAnyDataEnteredToSkipSteps(0));
  // One entered amount is enough to change the answer for this copy.
  field("Amount1", 0)->setValue(TaxValue::initDouble(3));
  EXPECT_TRUE(form->hasAnyDataEnteredToSkipSteps(0));
}

}  // namespace
}  // namespace ld::test
