/*
 * Drives the preferences window as a user would: set the controls, then accept or reject, and
 * compare the result with the options store. The window lists its controls as items with a kind
 * and a way to read the option, so the broad tests loop over that list and cover a new item
 * without being changed. Others look up single controls by object name to pin down typed values,
 * notifications, window size and language. The fixture gives each test a fresh store, so defaults
 * hold at the start.
 */
#include "DialogsFixture.h"
#include "app/dialogs/PreferencesController.h"
#include "app/dialogs/Localization.h"
#include "foundation/NotificationCenter.h"

#include <fstream>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>

namespace ld::testing {
namespace {

using Kind = PreferencesController::Kind;

// A value different from the current one, of the control's kind.
std::string changed(const PreferencesController& w, const PreferencesController::Item& item) {
  // The value is built from what the control shows now, so the result differs whatever the default
  // is. The control's name is part of the text and folder values, so two options wired to each
  // other's control would be noticed.
  std::string now = w.widgetValue(item.control);
  switch (item.kind) {
    case Kind::Text:
    case Kind::Password:
    case Kind::Printer:
      return now + "x" + item.control;
    case Kind::Folder:
      return "/tmp/ld-" + item.control;
    case Kind::Check:
      return now == "1" ? "0" : "1";
    case Kind::Color:
      return now == "#123456" ? "#654321" : "#123456";
    case Kind::Choice:
    case Kind::Coded: {
      // With no other choice on offer the current value comes back, and the caller's ASSERT_NE
      // stops the test.
      auto opts = item.choices();
      for (const auto& o : opts)
        if (o != now) return o;
      return now;
    }
    case Kind::Date:
      return now == "20140315" ? "20150101" : "20140315";
    case Kind::Number:
      return now == "7" ? "9" : "7";
    case Kind::Font: {
      // A font value is the family, a bar and the point size: "Serif|11" becomes "Serif|13", and
      // "Serif|13" becomes "Serif|14". The family is kept, since another might not be installed.
      auto bar = now.find('|');
      return now.substr(0, bar) + (now.substr(bar + 1) == "13" ? "|14" : "|13");
    }
  }
  return now;
}

class PreferencesTest : public DialogsFixture {};

// Sets every control to a new value, accepts, and compares twice: with the options in memory and,
// after a reset, with a new window.
TEST_F(PreferencesTest, EveryOptionRoundTripsThroughOK) {
  std::map<std::string, std::string> want;
  {
    PreferencesController w;
    for (const auto& item : PreferencesController::items()) {
      std::string v = changed(w, item);
      ASSERT_NE(v, w.widgetValue(item.control)) << item.control;
      w.setWidgetValue(item.control, v);
      // The expected value is read back from the control, so a control may put the text into its
      // own form without failing the test.
      want[item.control] = w.widgetValue(item.control);
    }
    w.accept();
  }
  // Choice texts follow the language: compare in English.
  EXPECT_EQ(OptionsMgr::language(), want["cmbLangOfReturn"]);
  // The accepted window has changed the language too. It is checked first and then set back, and
  // the expected entry is changed to match.
  OptionsMgr::setLanguage("English");
  want["cmbLangOfReturn"] = "English";
  for (const auto& item : PreferencesController::items())
    EXPECT_EQ(PreferencesController::optionValue(item.control), want[item.control]) << item.control;

  // Stored on disk: a fresh options object reads the same values into a new window.
  OptionsMgr::resetForTesting();
  PreferencesController again;
  for (const auto& item : PreferencesController::items())
    EXPECT_EQ(again.widgetValue(item.control), want[item.control]) << item.control;
}

// Every control is changed before the window is rejected, so one that wrote straight to its option
// would show up in the comparison or in the notification count.
TEST_F(PreferencesTest, CancelLeavesEveryOptionUnchanged) {
  std::map<std::string, std::string> before;
  int saves = 0;
  ScopedObserver obs(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                     [&](const Notification&) { ++saves; });
  {
    PreferencesController w;
    for (const auto& item : PreferencesController::items()) before[item.control] = item.read();
    for (const auto& item : PreferencesController::items()) w.setWidgetValue(item.control, changed(w, item));
    w.reject();
  }
  EXPECT_EQ(saves, 0);
  for (const auto& item : PreferencesController::items())
    EXPECT_EQ(PreferencesController::optionValue(item.control), before[item.control]) << item.control;
}

TEST_F(PreferencesTest, TypedControlsReachTheirOptions) {
  int saves = 0;
  ScopedObserver obs(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                     [&](const Notification&) { ++saves; });
  bool redrawn = false;
  PrefViewController opener;
  // The callback is set on the opener before the panel is made.
  opener.afterSave = [&] { redrawn = true; };
  auto w = opener.makePanel();
  w->findChild<QLineEdit*>("prep_NameOfFirm")->setText("Birch & Co.");
  w->findChild<QCheckBox*>("chkSupressZeroes")->setChecked(true);
  w->findChild<QComboBox*>("cmbLangOfReturn")->setCurrentText("French");
  w->setWidgetValue("prep_T1013ConsentExpiryDt", "20140630");
  w->setWidgetValue("txtPdfFiles", (tmp_.path() / "pdf").string());
  w->accept();
  EXPECT_EQ(OptionsMgr::firmName(), "Birch & Co.");
  EXPECT_TRUE(OptionsMgr::zeroSuppress());
  EXPECT_EQ(OptionsMgr::language(), "French");
  // The typed "20140630" is stored as a year-day number: 30 June is day 181 of 2014, hence
  // 2014.181.
  EXPECT_NEAR(OptionsMgr::t1013ExpiryDate(), 2014.181, 1e-9);
  EXPECT_EQ(OptionsMgr::pdfFileFolder(), (tmp_.path() / "pdf").string());
  EXPECT_EQ(saves, 2);  // once for the language, once at the end
  EXPECT_TRUE(redrawn);
}

TEST_F(PreferencesTest, AFailedSaveSaysSoAndKeepsTheWindowOpen) {
  std::vector<TaxMessageBox::Kind> alerts;
  // The answerer stands in for the user, pressing OK and recording the kind of each alert. It
  // refers to a local vector, so it is removed at the end of the test.
  TaxMessageBox::setAnswerer([&](const TaxMessageBox::Alert& a) {
    alerts.push_back(a.kind);
    return int(TaxMessageBox::OK);
  });
  // A file where the preferences folder goes: nothing can be written there.
  const auto blocked = tmp_.path() / "config" / "corvane";
  // Only the parent folder is made; the last part of the path becomes a plain file, so no folder
  // can be created there.
  std::filesystem::create_directories(blocked.parent_path());
  std::ofstream(blocked) << "not a folder";
  bool redrawn = false;
  PrefViewController opener;
  opener.afterSave = [&] { redrawn = true; };
  auto w = opener.makePanel();
  w->findChild<QLineEdit*>("prep_NameOfFirm")->setText("Birch & Co.");
  w->show();
  w->accept();
  // Comparing the whole vector demands exactly one alert, of the error kind.
  EXPECT_EQ(alerts, std::vector<TaxMessageBox::Kind>{TaxMessageBox::Kind::Error});
  EXPECT_TRUE(w->isVisible());
  EXPECT_FALSE(redrawn);

  // With the obstacle gone the same window is accepted again: it closes without an alert, and only
  // now does the callback run.
  std::filesystem::remove(blocked);
  alerts.clear();
  w->accept();
  EXPECT_TRUE(alerts.empty());
  EXPECT_FALSE(w->isVisible());
  EXPECT_TRUE(redrawn);
  TaxMessageBox::setAnswerer(nullptr);
}

// Reads the defaults from a store nobody has written to, then shows that OK turns the displayed
// header font into a stored one.
TEST_F(PreferencesTest, DefaultsAndFonts) {
  PreferencesController w;
  EXPECT_EQ(w.widgetValue("print_PrintBarCodeOptChk"), "1");
  EXPECT_EQ(w.widgetValue("cmbLangOfReturn"), "English");
  EXPECT_EQ(w.widgetValue("txtAutoSaveAfter"), "0");
  EXPECT_EQ(w.widgetValue("prep_T1013ConsentExpiryDt"), "");
  // No header font stored: the first family at 11 points, stored on OK.
  EXPECT_FALSE(OptionsMgr::printFontForHeader().has_value());
  std::string font = w.widgetValue("print_HeaderFonts");
  // The font checks need at least one installed family, so the rest is skipped where there is
  // none.
  if (font.empty()) GTEST_SKIP() << "no font families on this system";
  EXPECT_EQ(font.substr(font.find('|')), "|11");
  w.accept();
  ASSERT_TRUE(OptionsMgr::printFontForHeader().has_value());
  EXPECT_DOUBLE_EQ(OptionsMgr::printFontForHeader()->pointSize, 11);
}

TEST_F(PreferencesTest, TabsSizeTheWindowKeepingItsTop) {
  PreferencesController w;
  w.move(100, 200);
  w.show();
  // Each pair is a tab and the window height it asks for. Tab 0 comes last, after tab 5, so
  // choosing it is a real switch.
  const std::pair<int, int> cases[] = {{1, 744}, {2, 467}, {3, 510}, {5, 943}, {0, 625}};
  for (auto [tab, height] : cases) {
    w.tabs()->setCurrentIndex(tab);
    EXPECT_EQ(w.geometry().height(), height) << tab;
    EXPECT_EQ(w.geometry().width(), PreferencesController::kWidth) << tab;
  }
  // The window now has tab 0's height of 625; going to tab 1 makes it 744, and the extra height
  // must not move the top edge.
  int top = w.geometry().y();
  w.tabs()->setCurrentIndex(1);
  EXPECT_EQ(w.geometry().y(), top);
}

TEST_F(PreferencesTest, LabelsFollowTheLanguage) {
  EXPECT_EQ(PrefViewController::labelText("genSettingsTxt"), "General");
  OptionsMgr::setLanguage("French");
  EXPECT_EQ(PrefViewController::labelText("genSettingsTxt"), "Général");
  EXPECT_EQ(PrefViewController::labelText("t1013GroupTxt"), "RC59");
  // An unknown label comes back as its own identifier, so a missing text shows on screen instead
  // of leaving a blank.
  EXPECT_EQ(PrefViewController::labelText("noSuchLabelTxt"), "noSuchLabelTxt");
  PreferencesController w;
  EXPECT_EQ(w.tabs()->tabText(0), "Général");
  EXPECT_EQ(w.tabs()->count(), 6);
  EXPECT_EQ(w.findChild<QLineEdit*>("prep_Password")->echoMode(), QLineEdit::Password);
  EXPECT_EQ(w.windowTitle(), QString::fromUtf8("Préférences"));
}

// The box shows a choice in the current language while the value read, set and stored stays in
// English: "Anglais" on screen is "English" as a value. Accepting must therefore store "French"
// and not the displayed "Français".
TEST_F(PreferencesTest, ChoicesShowLanguageKeepValues) {
  OptionsMgr::setLanguage("French");
  OptionsMgr::setLanguageOfCorrespondance("English");
  PreferencesController w;
  auto* corr = w.findChild<QComboBox*>("cmbLangOfCorress");
  ASSERT_NE(corr, nullptr);
  EXPECT_EQ(corr->currentText(), "Anglais");
  EXPECT_EQ(corr->itemText(1), QString::fromUtf8("Français"));
  EXPECT_EQ(w.widgetValue("cmbLangOfCorress"), "English");
  EXPECT_EQ(w.widgetValue("cmbLangOfReturn"), "French");
  w.setWidgetValue("cmbLangOfCorress", "French");
  EXPECT_EQ(corr->currentText(), QString::fromUtf8("Français"));
  w.accept();
  EXPECT_EQ(OptionsMgr::languageOfCorrespondance(), "French");
  EXPECT_EQ(OptionsMgr::language(), "French");
}

}  // namespace
}  // namespace ld::testing
