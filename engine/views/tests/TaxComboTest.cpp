// The named pick list of page V1 ("Refund") as the application's control: the field and its
// button, the shared pop-up with its search and outline, the keyboard, printing.
#include <QImage>
#include <QLineEdit>
#include <QPainter>
#include <QTest>
#include <QToolButton>
#include <QTreeWidget>

#include "ViewTestKit.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/runtime/Events.h"
#include "engine/views/TaxCombo.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "options/OptionsMgr.h"

namespace ld::test {
namespace {

// Lists by name, the same in both languages.
class ListLoader : public CombItemLoader {
public:
  std::map<std::string, std::string> lists;
  std::string comboXml(const std::string& name, const std::string&) override {
    auto it = lists.find(name);
    return it == lists.end() ? std::string() : it->second;
  }
  std::string codeForItem(const std::string&, const std::string&) override { return {}; }
  std::string itemForCode(const std::string&, const std::string&) override { return {}; }
  std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string&) override { return {}; }
  bool isValidCais(double, double, const std::string&) override { return false; }
  std::string CAISText(const std::string&) override { return {}; }
};

std::string flatList(const std::vector<std::pair<std::string, std::string>>& entries) {
  std::string xml = "<Object type=\"Element\" name=\"Refund_Code\">";
  for (auto& [code, text] : entries)
    xml += "<Property name=\"Text\">\"" + code + "\", \"" + text + "\"</Property>";
  return xml + "</Object>";
}

class UpdateCounter : public EventObserver {
public:
  void updateYourSelf(ScriptDocument&) override { ++count; }
  int count = 0;
};

class TaxComboTest : public ViewTest {
protected:
  void SetUp() override {
    ViewTest::SetUp();
    loader = std::make_shared<ListLoader>();
    loader->lists["Refund_Code"] = flatList({{"1", "Refund cheque"}, {"2", "Transfer to next year"},
                                             {"3", "Applied to arrears"}, {"4", "Refund by direct deposit"}});
    ComboDocElement::setComboManagerOverride(ComboManager::initWithComboLoader(
        loader, [] { return OptionsMgr::isEnglish() ? std::string("English") : std::string("French"); }));
    PageView::setComboControlSource([](ViewSpecPtr v, PageView* page) -> std::unique_ptr<ControlView> {
      auto view = std::make_unique<TaxComboView>(v, page);
      view->setTaxComboViewController(
          new TaxComboViewController(v->english, v->french, v->font.value_or(TaxFont()), v->collectionName));
      return view;
    });
    updates = std::make_shared<UpdateCounter>();
    EventManager::addUpdateEventObserver(updates);
  }
  void TearDown() override {
    if (TaxComboWindowController::exists()) TaxComboWindowController::shared().hide();
    EventManager::removeUpdateEventObserver(updates.get());
    PageView::setComboControlSource(nullptr);
    pageView.reset();
    ComboDocElement::setComboManagerOverride(nullptr);
    ViewTest::TearDown();
  }
  TaxComboView* control() { return dynamic_cast<TaxComboView*>(view().controlFor("Refund")); }
  ComboDocElement* combo() { return cell<ComboDocElement>("Refund"); }
  TaxComboWindowController& popup() { return TaxComboWindowController::shared(); }
  // The texts of the outline's top rows, column "1".
  QStringList rows() {
    QStringList out;
    QTreeWidget* tree = popup().outlineView();
    for (int i = 0; i < tree->topLevelItemCount(); ++i) out << tree->topLevelItem(i)->text(0);
    return out;
  }
  void open() {
    TaxComboView* c = control();
    ASSERT_NE(c, nullptr);
    c->taxComboViewController()->pulldownButton()->click();
    ASSERT_TRUE(popup().isShown());
  }

  std::shared_ptr<ListLoader> loader;
  std::shared_ptr<UpdateCounter> updates;
};

TEST(TaxComboControl, ButtonWidthFollowsTheControlWidth) {
  const std::pair<double, double> cases[] = {{30, 10}, {41, 13}, {42, 14}, {120, 14}, {2, 0}};
  for (auto [w, b] : cases) EXPECT_EQ(TaxComboViewController::buttonWidth(w), b) << w;
}

TEST_F(TaxComboTest, ControlSitsAtLanguageAndZoomFrame) {
  PageView& v = view();
  EXPECT_EQ(control()->taxComboViewController()->parentWidget(), &v);
  TaxComboViewController c({10, 10, 30, 12}, {50, 20, 60, 12}, TaxFont(), "Refund_Code", &v);
  EXPECT_EQ(c.geometry(), QRect(10, 10, 30, 12));
  EXPECT_EQ(c.pulldownButton()->geometry(), QRect(20, 0, 10, 12));
  EXPECT_EQ(c.tfValue()->geometry(), QRect(0, 0, 20, 12));
  setLanguage("French");  // moves without rebuilding the page
  EXPECT_EQ(c.geometry(), QRect(50, 20, 60, 12));
  EXPECT_EQ(c.pulldownButton()->geometry(), QRect(46, 0, 14, 12));
  v.setZoomFactor(2.0);
  c.adjustFrame();  // a control outside the page's list is placed by hand
  EXPECT_EQ(c.geometry(), QRect(100, 40, 120, 24));
  EXPECT_EQ(c.pulldownButton()->geometry(), QRect(92, 0, 28, 24));
  // The page's own control follows the zoom by itself.
  EXPECT_EQ(control()->taxComboViewController()->geometry(), QRect(450, 390, 240, 30));
  setLanguage("English");
}

// A click on the field and Space on the focused control open the pop-up too.
TEST_F(TaxComboTest, FieldClickAndSpaceOpenThePopup) {
  PageView& v = view();
  v.show();
  QTest::mouseClick(&v, Qt::LeftButton, {}, control()->taxComboViewController()->geometry().center());
  EXPECT_TRUE(popup().isShown());
  EXPECT_EQ(popup().taxCombo(), control()->taxComboViewController());
  popup().hide();
  v.setFocusedControl(control());
  QTest::keyClick(&v, Qt::Key_Space);
  EXPECT_TRUE(popup().isShown());
}

TEST_F(TaxComboTest, PopupSortsSearchesChoosesByKeyboard) {
  open();
  // Sorted by the shown column, the placeholder first although "Applied" sorts before it.
  EXPECT_EQ(rows(), QStringList({"Select", "Applied to arrears", "Refund by direct deposit", "Refund cheque",
                                 "Transfer to next year"}));
  EXPECT_EQ(popup().outlineView()->currentItem(), popup().outlineView()->topLevelItem(0));
  QLineEdit* search = popup().searchField();
  QTest::keyClicks(search, "REFUND  dir");
  EXPECT_EQ(rows(), QStringList({"Select", "Refund by direct deposit"}));
  search->clear();
  EXPECT_EQ(rows().size(), 5);
  QTest::keyClicks(search, "refund");
  EXPECT_EQ(rows(), QStringList({"Select", "Refund by direct deposit", "Refund cheque"}));

  // Escape and Tab hide the pop-up and leave the cell as it was.
  for (Qt::Key key : {Qt::Key_Escape, Qt::Key_Tab}) {
    QTest::keyClick(search, key);
    EXPECT_FALSE(popup().isShown());
    open();
  }
  EXPECT_EQ(updates->count, 0);
  EXPECT_TRUE(search->text().isEmpty());  // each opening starts a new search

  QTest::keyClicks(search, "refund");
  QTest::keyClick(search, Qt::Key_Down);
  EXPECT_TRUE(popup().isShown());  // the arrows only move
  QTest::keyClick(search, Qt::Key_Return);
  EXPECT_FALSE(popup().isShown());
  EXPECT_EQ(combo()->value()->stringValue(), "1");
  EXPECT_EQ(control()->taxComboViewController()->tfValue()->text(), "Refund cheque");
  EXPECT_EQ(updates->count, 1);

  // Opening again selects the current choice.
  open();
  EXPECT_EQ(popup().outlineView()->currentItem()->text(0), "Refund cheque");
  popup().hide();

  // A choice that goes leaves an empty field, not the old text.
  combo()->setMultiLevelValue("");
  control()->updateView();
  EXPECT_EQ(control()->taxComboViewController()->tfValue()->text(), "");
}

TEST_F(TaxComboTest, NestedListsFilterGroupsToggle) {
  loader->lists["Refund_Code"] =
      "<Object type=\"Element\" name=\"Refund_Code\">"
      "<Object type=\"Item\" name=\"N1\"><Property name=\"Text\">\"\", \"Select\"</Property></Object>"
      "<Object type=\"Item\" name=\"N2\"><Property name=\"Text\">\"Farming\"</Property>"
      "<Object type=\"Item\" name=\"N21\"><Property name=\"Text\">\"111110\", \"Soybean farming\"</Property>"
      "<Property name=\"Text\">\"111120\", \"Oilseed farming\"</Property></Object>"
      "</Object>"
      "<Object type=\"Item\" name=\"N3\"><Property name=\"Text\">\"Mining\"</Property>"
      "<Object type=\"Item\" name=\"N31\"><Property name=\"Text\">\"211113\", \"Oil and gas\"</Property></Object>"
      "</Object></Object>";
  open();
  EXPECT_EQ(rows(), QStringList({"Select", "Farming", "Mining"}));
  QTest::keyClicks(popup().searchField(), "oilseed");
  EXPECT_EQ(rows(), QStringList({"Select", "Farming"}));  // found through its later entry
  popup().searchField()->clear();

  QTreeWidgetItem* farming = popup().outlineView()->topLevelItem(1);
  ASSERT_EQ(farming->childCount(), 2);
  EXPECT_FALSE(popup().shouldSelectItem(farming));
  EXPECT_TRUE(farming->isExpanded());
  EXPECT_FALSE(popup().shouldSelectItem(farming));
  EXPECT_TRUE(farming->isExpanded());  // the second attempt changes nothing
  EXPECT_FALSE(popup().shouldSelectItem(farming));
  EXPECT_FALSE(farming->isExpanded());

  // Choosing an entry stores its path; the cell keeps the entry's value.
  QTreeWidgetItem* oilseed = farming->child(0);
  EXPECT_EQ(oilseed->text(0), "Oilseed farming");  // sorted by the shown column
  ASSERT_TRUE(popup().shouldSelectItem(oilseed));
  popup().outlineViewSelectionDidChange(oilseed);
  EXPECT_EQ(combo()->value()->stringValue(), "111120");
  EXPECT_EQ(updates->count, 1);
}

TEST_F(TaxComboTest, EmptyListShowsAnEmptyOutline) {
  loader->lists.clear();
  open();
  EXPECT_TRUE(rows().isEmpty());
  QTest::keyClicks(popup().searchField(), "x");
  EXPECT_TRUE(rows().isEmpty());
  QTest::keyClick(popup().searchField(), Qt::Key_Return);
  EXPECT_EQ(updates->count, 0);
}

// A comb cell of 9 boxes with a 4-character value prints in boxes 6 to 9.
TEST_F(TaxComboTest, CombCellPrintsTheValueInTheLastBoxes) {
  combo()->setKerning(9);
  combo()->setMultiLevelValue("\"77\", \"WXYZ\"");  // in no entry: kept and shown as it is
  control()->updateView();
  EXPECT_EQ(control()->taxComboViewController()->tfValue()->text(), "WXYZ");
  QImage sheet(612, 792, QImage::Format_ARGB32);
  sheet.fill(Qt::white);
  {
    QPainter p(&sheet);
    TaxPagePrintingProxy proxy(&view(), 0, 792, 0);
    proxy.setPainter(&p);
    control()->printTo(proxy, false);
  }
  auto inked = [&](double x0, double x1) {
    for (int x = int(x0) + 1; x < int(x1) - 1; ++x)
      for (int y = 190; y < 215; ++y)
        if (sheet.pixelColor(x, y) != QColor(Qt::white)) return true;
    return false;
  };
  const double left = 225, box = 120.0 / 9;
  EXPECT_FALSE(inked(left - 20, left + 5 * box));
  for (int i = 5; i < 9; ++i) EXPECT_TRUE(inked(left + i * box, left + (i + 1) * box)) << i;
}

}  // namespace
}  // namespace ld::test
