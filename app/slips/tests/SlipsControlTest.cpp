// The slips list on a hand-made return: groups and rows, the province's T5006 form, adding,
// opening and removing slips, and following the shown slip form.
#include <map>

#include <gtest/gtest.h>

#include <QApplication>
#include <QPushButton>
#include <QScrollArea>
#include <QTableWidget>

#include "app/slips/SlipsControl.h"
#include "app/slips/tests/TestApp.h"
#include "engine/elements/Document.h"
#include "engine/runtime/Events.h"

namespace ld {
namespace {

QApplication& application() { return slipstest::app(); }

// Stands in for the view of an opened slip form and records the copy number of each page handed to
// it, so a test can check which pages arrived and in what order.
class FakeFormView : public QWidget, public FormViewElement {
public:
  std::vector<int> pagesAdded;  // copy of each page added
  void addPageView(const std::shared_ptr<PageViewSpec>&, int instance) override { pagesAdded.push_back(instance); }
};

struct FakeSlipForm {
  bool added;
};

// An in-memory return keyed by form name. A key in forms means the form is in the return; its
// added flag says whether it came through addSlipToReturn, and removeSlip refuses forms where the
// flag is false.
class FakeSlipsReturn : public SlipsReturn {
public:
  int province = 9;
  std::map<std::string, FakeSlipForm> forms;
  std::vector<std::string> removed;
  // Weak, so that the fake does not keep a view alive; a test locks it to inspect the view the
  // control was given last.
  std::weak_ptr<FakeFormView> lastView;

  bool ifForm(const std::string& f) override { return forms.count(f) > 0; }
  // The count check comes first because operator[] would insert an entry for an absent form, and
  // ifForm would then report it as present.
  bool addedThroughSteps(const std::string& f) override { return forms.count(f) && forms[f].added; }
  int provinceCode() override { return province; }
  std::string formTitle(const std::string& f) override { return "Title of " + f; }
  std::shared_ptr<FormViewElement> addSlipToReturn(const std::string& f) override {
    // A form already present keeps its flag, so opening a slip that was there with added = false
    // does not make it removable.
    if (!forms.count(f)) forms[f] = FakeSlipForm{true};
    auto view = std::make_shared<FakeFormView>();
    view->resize(100, 100);
    lastView = view;
    return view;
  }
  void removeSlip(const std::string& f) override {
    if (!forms.count(f) || !forms[f].added) return;
    // Posted before the erase, because post takes the sender's address with forms.at, which throws
    // once the entry is gone.
    post(f, 0, 0);
    forms.erase(f);
    removed.push_back(f);
  }
  // The address of the map entry identifies the form as a sender. std::map does not move its
  // entries, so it matches the one post uses until the form is erased.
  const void* formSender(const std::string& f) override { return forms.count(f) ? &forms.at(f) : nullptr; }
  std::vector<std::shared_ptr<PageViewSpec>> copyPages(const std::string&, int) override {
    return {std::make_shared<PageViewSpec>(), std::make_shared<PageViewSpec>()};
  }
  void post(const std::string& f, int state, int instance) {
    PlistDict info{{"formName", PlistValue(f)}, {"formChangeState", PlistValue(state)},
                   {"formInstance", PlistValue(instance)}};
    NotificationCenter::defaultCenter().post(
        kFormChangedEvt, &forms.at(f), PlistDict{{kFormInfo, PlistValue(info)}});
  }
};

class SlipsFixture : public ::testing::Test {
protected:
  void SetUp() override {
    application();
    control.setTaxDocument(&doc);
  }
  // Members are built in declaration order and before SetUp runs, so the application has to be
  // created here, ahead of control; the call in SetUp would come too late for a widget.
  struct AppFirst {
    AppFirst() { application(); }
  } appFirst;  // the widgets below need the application
  FakeSlipsReturn doc;
  SlipsControl control;
};

TEST_F(SlipsFixture, NamesFromThePageText) {
  // Five pieces between commas reduce to three names: spaces and the newline are trimmed, the
  // empty piece is dropped and the repeated T4 counts once.
  const auto names = SlipsControl::slipNamesFromText(" T4 ,T5\n, T4,,RL_3 ");
  EXPECT_EQ(names.size(), 3u);
  for (const char* n : {"T4", "T5", "RL_3"}) EXPECT_NE(std::find(names.begin(), names.end(), n), names.end()) << n;
  EXPECT_EQ(SlipsControl::federalSlips().size(), 20u);
  EXPECT_EQ(SlipsControl::quebecSlips().size(), 14u);
}

TEST_F(SlipsFixture, RowsAndGroups) {
  struct Case {
    std::vector<std::string> offered;
    int rows;
    std::vector<std::string> column;  // the slips column, row by row
  };
  // Row counts include the group headings. Two federal slips give 1 + 2 = 3 rows with the unknown
  // name dropped; one federal and two Quebec slips give 2 + 3 = 5. The Federal heading stays even
  // when nothing is offered, while the Quebec one needs a slip.
  const Case cases[] = {
      {{"T4", "Bogus", "T5"}, 3, {"Federal Slips", "T4", "T5"}},
      {{"RL_3", "T4", "RL1_T4"}, 5, {"Federal Slips", "T4", "Quebec Slips", "RL_3", "RL1_T4"}},
      {{}, 1, {"Federal Slips"}},
  };
  for (const auto& c : cases) {
    SlipsControl list;
    list.setTaxDocument(&doc);
    list.setSlips(c.offered);
    ASSERT_EQ(list.numberOfRows(), c.rows);
    EXPECT_EQ(list.slipsTableView()->rowCount(), c.rows);
    for (int r = 0; r < c.rows; ++r) EXPECT_EQ(list.objectValue(SlipsControl::SlipsColumn, r), c.column[r]) << r;
  }
  // The rows are now 0 Federal Slips, 1 T4, 2 Quebec Slips, 3 RL_3, although RL_3 was offered
  // first.
  control.setSlips({"RL_3", "T4"});
  EXPECT_TRUE(control.isGroupRow(0));
  EXPECT_TRUE(control.isGroupRow(2));
  EXPECT_FALSE(control.shouldSelectRow(2));
  EXPECT_EQ(control.objectValue(SlipsControl::TitleColumn, 1), "Title of T4");
  EXPECT_EQ(control.objectValue(SlipsControl::TitleColumn, 0), "");
  control.selectRow(3);
  EXPECT_EQ(control.selectedSlipName().value(), "RL_3");
  control.selectRow(2);  // a group row cannot be selected
  EXPECT_EQ(control.selectedSlipName().value(), "RL_3");
  // Unlike the refused group row, which leaves the earlier selection in place, -1 clears it, and
  // with no selection neither adding nor removing is possible.
  control.selectRow(-1);
  EXPECT_FALSE(control.selectedSlipName());
  EXPECT_FALSE(control.canAddItem());
  EXPECT_FALSE(control.canRemoveItem());
}

TEST_F(SlipsFixture, ProvinceFormOfT5006AddedAndRemoved) {
  // Set before setSlips, since the row name is expected to be already resolved for the province:
  // code 2 turns T5006 into T5006_NS.
  doc.province = 2;
  control.setSlips({"T5006", "T4"});
  EXPECT_EQ(control.objectValue(SlipsControl::SlipsColumn, 1), "T5006_NS");
  control.selectRow(1);
  EXPECT_TRUE(control.canAddItem());
  EXPECT_FALSE(control.canRemoveItem());
  EXPECT_TRUE(control.addButton()->isEnabled());
  control.addSlip();
  ASSERT_TRUE(doc.forms.count("T5006_NS"));
  EXPECT_EQ(control.objectValue(SlipsControl::ImageColumn, 1), "Good");
  EXPECT_NE(control.rightScrollView()->widget(), nullptr);
  EXPECT_FALSE(control.canAddItem());
  EXPECT_TRUE(control.canRemoveItem());
  EXPECT_TRUE(control.removeButton()->isEnabled());

  // A new copy of the shown form adds its pages to the shown view.
  auto view = doc.lastView.lock();
  ASSERT_TRUE(view);
  // State 1 with instance 1 announces a new copy. copyPages answers two pages, so the view records
  // instance 1 twice.
  doc.post("T5006_NS", 1, 1);
  EXPECT_EQ(view->pagesAdded, (std::vector<int>{1, 1}));

  // Removing the shown slip clears the area beside the list.
  control.removeSlip();
  EXPECT_EQ(doc.removed, std::vector<std::string>{"T5006_NS"});
  EXPECT_EQ(control.rightScrollView()->widget(), nullptr);
  EXPECT_EQ(control.currentFormViewController(), nullptr);
  EXPECT_EQ(control.objectValue(SlipsControl::ImageColumn, 1), "");
}

TEST_F(SlipsFixture, SlipAddedOutsideStepsIsOpened) {
  // In the return but not added through the steps: the row shows a different image, and the slip
  // can be opened but not removed.
  doc.forms["T4"] = FakeSlipForm{false};
  control.setSlips({"T4", "T5"});
  EXPECT_EQ(control.objectValue(SlipsControl::ImageColumn, 1), "GoodMan");
  control.selectRow(2);  // T5 is not in the return: a click does not add it
  control.rowSelected();
  EXPECT_FALSE(doc.forms.count("T5"));
  control.selectRow(1);
  EXPECT_FALSE(control.canRemoveItem());
  control.rowSelected();  // opens the slip already there
  EXPECT_NE(control.currentFormViewController(), nullptr);
  // Still one form: opening T4 reused its entry, and the click on T5 inserted none.
  EXPECT_EQ(doc.forms.size(), 1u);
  control.removeSlip();
  EXPECT_TRUE(doc.removed.empty());
  EXPECT_TRUE(doc.forms.count("T4"));
}

}  // namespace
}  // namespace ld
