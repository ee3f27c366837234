// The pick-list control on the program's own pages: a new return's identification page, its
// industry code (a nested list) and country lists, through the main window.
#include <stdlib.h>

#include <filesystem>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "app/dialogs/Localization.h"
#include "app/testing/AppTestEnvironment.h"
#include "app/shell/MainController.h"
#include "app/shell/ReturnView.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/runtime/Events.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxCombo.h"
#include "engine/views/ViewSupport.h"
#include "forms/year/TaxYear.h"
#include "options/OptionsMgr.h"

namespace fs = std::filesystem;
using namespace ld;

namespace {

// Works the pick list on a real new return: a click or an activation opens one popup shared by all
// lists, typing in its search field narrows the tree, the arrow keys move through it and Return
// stores the code in the cell. The tests read the result from the document as well as from the
// control, so both have to agree. Popup, language and alert answers belong to the whole process,
// so the fixture sets them up before the window exists and puts them back after each test.
const auto* const gEnv = ::testing::AddGlobalTestEnvironment(
    new apptest::AppTestEnvironment({"views_shell_combo_test", LD_APP_RESOURCES, &registerTaxYear}));

// Counts update events. A test uses it to see that storing a choice was announced to observers and
// not just written to the cell.
class UpdateCounter : public EventObserver {
public:
  void updateYourSelf(ScriptDocument&) override { ++count; }
  int count = 0;
};

class ShellComboTest : public ::testing::Test {
protected:
  // The alert answer is installed before the window is made, since a real message box would wait
  // for a user. The observer is added after the return exists, so that its creation is not
  // counted.
  void SetUp() override {
    TaxMessageBox::setAnswerer([](const TaxMessageBox::Alert&) { return int(TaxMessageBox::OK); });
    window = std::make_unique<MainController>();
    v = window->newTaxDocument();
    ASSERT_NE(v, nullptr);
    updates = std::make_shared<UpdateCounter>();
    EventManager::addUpdateEventObserver(updates);
  }
  // The popup is asked for only if it exists, because shared() would create one. The answer
  // changes to DontSave before closing, as the tests leave changed returns, and is removed once
  // the window is gone.
  void TearDown() override {
    if (TaxComboWindowController::exists()) TaxComboWindowController::shared().hide();
    EventManager::removeUpdateEventObserver(updates.get());
    OptionsMgr::setLanguage("English");
    TaxMessageBox::setAnswerer([](const TaxMessageBox::Alert&) { return int(TaxMessageBox::DontSave); });
    window->closeAll();
    window.reset();
    TaxMessageBox::setAnswerer(nullptr);
  }
  // Selects the form's tab first so that its page view can be asked for. The result is null if the
  // form has no tab.
  PageView* idPage() {
    const std::string form = v->document().findFormName("ID").value_or("ID");
    v->selectFormInTabs(form);
    FormTab* tab = v->formTab(form);
    return tab ? tab->pageView("ID") : nullptr;
  }
  // Null means either that there is no page or that the cell is drawn by another kind of control.
  TaxComboView* control(const char* cell) {
    PageView* page = idPage();
    return page ? dynamic_cast<TaxComboView*>(page->controlFor(cell)) : nullptr;
  }
  // Reads copy 0 from the document, not from the control. A missing value and a nil value both
  // give an empty string.
  std::string value(const char* cell) {
    auto val = v->document().cellValueInCopy("ID", 0, cell);
    return val && !val->isNil() ? val->stringValue() : std::string();
  }
  static TaxComboWindowController& popup() { return TaxComboWindowController::shared(); }
  // Lists the first column of the top level only; entries nested under a group do not appear here.
  static QStringList rows() {
    QStringList out;
    QTreeWidget* tree = popup().outlineView();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
  }

  std::unique_ptr<MainController> window;
  ReturnView* v = nullptr;
  std::shared_ptr<UpdateCounter> updates;
};

TEST_F(ShellComboTest, IndustryCodeFoundByWordsAndKeys) {
  TaxComboView* naics = control("Line299");
  ASSERT_NE(naics, nullptr) << "the page's pick list is not the application's control";
  naics->taxComboViewController()->pulldownButton()->click();
  ASSERT_TRUE(popup().isShown());
  const int all = popup().outlineView()->topLevelItemCount();
  EXPECT_GT(all, 100);
  // Shown from the first column: the placeholder's code is empty, its text beside it.
  EXPECT_EQ(popup().outlineView()->topLevelItem(0)->text(1), "Select");

  QLineEdit* search = popup().searchField();
  QTest::keyClicks(search, "soybean farming");
  // Both words have to occur, but not side by side: the first group has "soybean" inside brackets.
  // The empty first row is the placeholder, which stays during a search.
  EXPECT_EQ(rows(), QStringList({"", "Oilseed (except soybean) farming", "Soybean farming"}));
  // The groups found are open: down through the first one's entry to the second's.
  QTreeWidget* outline = popup().outlineView();
  EXPECT_EQ(outline->currentItem()->text(0), "Oilseed (except soybean) farming");
  // Three steps down pass the first group's code, the second group and that group's code. The keys
  // go to the search field, yet the selection in the tree moves.
  for (const char* want : {"111120", "Soybean farming", "111110"}) {
    QTest::keyClick(search, Qt::Key_Down);
    EXPECT_EQ(outline->currentItem()->text(0), want);
  }
  EXPECT_EQ(outline->currentItem()->text(1), "Soybean farming");
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(popup().isShown());

  EXPECT_EQ(value("Line299"), "111110");
  EXPECT_GE(updates->count, 1);
  EXPECT_EQ(naics->taxComboViewController()->tfValue()->text(), "111110");
  QApplication::processEvents();
  EXPECT_EQ(window->currentTaxReturnView(), v);
}

TEST_F(ShellComboTest, UnlistedCountryShownAsIs) {
  TaxComboView* country = control("RCountry");
  ASSERT_NE(country, nullptr);
  // The value is set on the element directly, past the popup, so the control has to be told to
  // read it again.
  country->element()->setMultiLevelValue("Narnia");
  country->updateView();
  EXPECT_EQ(country->taxComboViewController()->tfValue()->text(), "Narnia");
  EXPECT_EQ(value("RCountry"), "Narnia");

  OptionsMgr::setLanguage("French");
  QApplication::processEvents();
  // The control is looked up again after the language change instead of using the old pointer.
  country = control("RCountry");
  ASSERT_NE(country, nullptr);
  TaxComboViewController* c = country->taxComboViewController();
  const double z = c->zoom();
  const ViewRect& fr = c->frenchRect();
  // The scaled rectangle is widened to whole pixels: a left edge of 10.4 and a width of 20.2 give
  // 10 to 31, which is 21 wide.
  EXPECT_EQ(c->geometry(), QRectF(fr.x * z, fr.y * z, fr.w * z, fr.h * z).toAlignedRect());
  country->activate();
  ASSERT_TRUE(popup().isShown());
  EXPECT_EQ(rows().front(), "Sans objet");
  EXPECT_EQ(popup().searchField()->placeholderText(), "Rechercher");
  // The current value is in no entry: the first line is selected.
  EXPECT_EQ(popup().outlineView()->currentItem(), popup().outlineView()->topLevelItem(0));
  QTest::keyClicks(popup().searchField(), "allemagne");
  ASSERT_EQ(rows().size(), 2);
  QTest::keyClick(popup().searchField(), Qt::Key_Return);
  // The search was for the country's name, but the cell and the control hold its code.
  EXPECT_EQ(value("RCountry"), "DE");
  EXPECT_EQ(c->tfValue()->text(), "DE");
}

// A choice from the pull-down is one step of Undo, named for its cell, and comes back on Redo.
TEST_F(ShellComboTest, AChoiceIsUndoneAndRedone) {
  TaxComboView* naics = control("Line299");
  ASSERT_NE(naics, nullptr);
  const std::string before = value("Line299");
  naics->taxComboViewController()->pulldownButton()->click();
  ASSERT_TRUE(popup().isShown());
  QTest::keyClicks(popup().searchField(), "soybean farming");
  // The same three steps as in the search test, ending on 111110.
  for (int i = 0; i < 3; ++i) QTest::keyClick(popup().searchField(), Qt::Key_Down);
  QTest::keyClick(popup().searchField(), Qt::Key_Return);
  ASSERT_EQ(value("Line299"), "111110");

  QAction* undo = window->action("undo");
  QAction* redo = window->action("redo");
  // The names of Undo and Redo are refreshed by this call, so it comes before each reading of
  // them.
  window->returnsChanged();
  ASSERT_TRUE(undo->isEnabled());
  EXPECT_EQ(undo->text().toStdString(), "&Undo Choice in Line299");
  undo->trigger();
  EXPECT_EQ(value("Line299"), before);
  window->returnsChanged();
  EXPECT_EQ(redo->text().toStdString(), "&Redo Choice in Line299");
  redo->trigger();
  EXPECT_EQ(value("Line299"), "111110");
}

TEST_F(ShellComboTest, ControlFollowsTheZoom) {
  // The zoom is set before the control is fetched, so the geometry below belongs to the page at
  // 2.0.
  window->setZoomFactor(2.0);
  TaxComboView* naics = control("Line299");
  ASSERT_NE(naics, nullptr);
  const ViewRect& en = naics->taxComboViewController()->englishRect();
  EXPECT_EQ(naics->taxComboViewController()->geometry(), QRectF(en.x * 2, en.y * 2, en.w * 2, en.h * 2).toAlignedRect());
  EXPECT_EQ(naics->taxComboViewController()->pulldownButton()->width(), 28);
}

}  // namespace
