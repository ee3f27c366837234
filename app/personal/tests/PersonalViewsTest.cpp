/*
 * Drives the real widgets of the identification tab and the filing dialogs and checks both sides:
 * what reaches the return and what the widgets then show. User actions are imitated by emitting Qt
 * signals or clicking buttons, and the host is the recording one from the fixture. Each test calls
 * app() first, because Qt widgets need a QApplication. The language option and the filing hosts
 * are shared by the whole process, so a test that changes the language has to put it back.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

#include "app/personal/FilingInfoDialogs.h"
#include "app/personal/IDDataController.h"
#include "app/personal/IDStatusDataController.h"
#include "app/personal/IDTaxPayerPersonalDataController.h"
#include "app/personal/PersonalWidgets.h"
#include "app/personal/tests/PersonalFixture.h"
#include "app/testing/AppTestEnvironment.h"
#include "foundation/NotificationCenter.h"
#include "options/OptionNames.h"
#include "options/OptionsMgr.h"

namespace ld::testing {
namespace {

QApplication& app() { return apptest::application(); }

// setText alone does not emit editingFinished, which a line edit sends when the user leaves it or
// presses Enter, so the signal is sent by hand.
void type(QLineEdit* e, const char* text) {
  e->setText(text);
  Q_EMIT e->editingFinished();
}

// The signal activated stands for a choice by the user; changing the index from code does not emit
// it. Emitting it by hand does not move the box's own index either.
void choose(QComboBox* box, int index) { Q_EMIT box->activated(index); }

TEST(PersonalViews, IdentificationTabDrivesTheReturn) {
  app();
  FakeHost fake;
  MemoryReturn taxpayer;
  fake.open.push_back(&taxpayer);
  IDDataController tab(pickLists(), fake.host());
  tab.setTaxDocument(&taxpayer);
  auto* tp = tab.tpData();
  EXPECT_EQ(tab.height(), 843);
  // isHidden is used because the tab itself is never shown: isVisible would be false for all its
  // boxes, while isHidden tells which of them were hidden on purpose.
  EXPECT_TRUE(tab.spBox()->isHidden());

  type(tp->field("sin"), "046454286");
  type(tp->field("name"), "Anne");
  type(tp->field("dob"), "19650201");
  EXPECT_EQ(taxpayer.systemText("SIN"), "046454286");
  EXPECT_EQ(taxpayer.systemText("DateofB"), "1965.032");
  EXPECT_TRUE(tp->errorMark("dob")->isHidden());
  type(tp->field("dob"), "20140101");
  // The refused date is emptied in the widget too, and its error mark appears.
  EXPECT_EQ(tp->field("dob")->text(), "");
  EXPECT_FALSE(tp->errorMark("dob")->isHidden());

  choose(tp->maritalStatusBox(), 1);
  EXPECT_FALSE(tab.spBox()->isHidden());
  EXPECT_TRUE(tab.spStatusBox()->isHidden());
  // Married adds the spouse's personal box, 843 + 378 = 1221. The 408 of the spouse's status box
  // are still missing, as that box comes with the spouse's return.
  EXPECT_EQ(tab.height(), 1629 - 408);
  EXPECT_FALSE(tab.createSpouseButton()->isHidden());
  type(tab.spData()->field("name"), "Paul");
  EXPECT_EQ(taxpayer.systemText("SpName"), "Paul");

  tab.createSpouseButton()->click();
  ASSERT_EQ(fake.created.size(), 1u);
  EXPECT_FALSE(tab.spStatusBox()->isHidden());
  EXPECT_EQ(tab.height(), 1629);
  EXPECT_TRUE(tab.spData()->linkWithSpouseBox()->isChecked());

  choose(tp->maritalStatusBox(), 4);  // refused while linked
  EXPECT_EQ(fake.messages, std::vector<std::string>{"UnLinkToProceed"});
  // Since choose() leaves the index alone, the 1 read here was set by the tab and shows the status
  // that is really in force.
  EXPECT_EQ(tp->maritalStatusBox()->currentIndex(), 1);
}

TEST(PersonalViews, TitlesFollowTheLanguage) {
  app();
  FakeHost fake;
  MemoryReturn taxpayer;
  IDDataController tab(pickLists(), fake.host());
  tab.setTaxDocument(&taxpayer);
  EXPECT_EQ(tab.tpBox()->title(), "Taxpayer");
  OptionsMgr::setLanguage("French");  // saves the options, which announces the change
  NotificationCenter::defaultCenter().post(kPreferenceChangeEvt, nullptr);
  // Runs the events that are still waiting before the titles are read.
  QCoreApplication::processEvents();
  EXPECT_EQ(tab.tpBox()->title(), "Contribuable");
  EXPECT_EQ(tab.tpData()->findChildren<QLabel*>().front()->text(), QString::fromUtf8("Numéro d'assurance sociale"));
  // The language is an option of the whole process, so it goes back to English for the tests that
  // follow.
  OptionsMgr::setLanguage("English");
  NotificationCenter::defaultCenter().post(kPreferenceChangeEvt, nullptr);
  QCoreApplication::processEvents();
  EXPECT_EQ(tab.tpBox()->title(), "Taxpayer");
}

TEST(PersonalViews, StatusBoxShowsWhatItsAnswersNeed) {
  app();
  FakeHost fake;
  MemoryReturn taxpayer;
  IDDataController tab(pickLists(), fake.host());
  tab.setTaxDocument(&taxpayer);
  auto* s = tab.tpStatus();
  choose(s->provinceOfReturnBox(), 2);  // Quebec
  EXPECT_EQ(taxpayer.systemText("POProvince"), "QC");
  EXPECT_FALSE(s->flag("qDisabled")->isHidden());
  // The 0 after the arrow is the code of the "Select" placeholder, which was in place before
  // Quebec was chosen.
  EXPECT_EQ(fake.loads, std::vector<std::string>{"Quebec<-0"});

  choose(s->residencyBox(), 2);  // immigrant: the date is asked for
  EXPECT_FALSE(s->dateField("arrivalDeparture")->isHidden());
  EXPECT_FALSE(s->errorMark("arrDepDate")->isHidden());
  type(s->dateField("arrivalDeparture"), "20130315");
  // 15 March 2013 is day 31 + 28 + 15 = 74 of the year.
  EXPECT_EQ(taxpayer.systemText("ImmigrationDate"), "2013.074");
  EXPECT_TRUE(s->errorMark("arrDepDate")->isHidden());

  EXPECT_FALSE(s->dateField("bankruptcy")->isEnabled());
  s->flag("bBankrupt")->click();
  EXPECT_TRUE(s->dateField("bankruptcy")->isEnabled());
  EXPECT_EQ(taxpayer.systemText("bBankrupt"), "1");
  s->maleButton()->click();
  EXPECT_EQ(taxpayer.systemText("Sex"), "1");
}

TEST(PersonalViews, NetFileDialogAnswersByItsButtons) {
  app();
  MemoryReturn doc;
  doc.values = {{"SIN", "046454286"}, {"YofB", "1965"}, {"MofB", "02"}, {"DofB", "01"}, {"IsLinkedReturn", "0"}};
  struct Case { const char* button; bool answer; };
  for (const Case& c : {Case{"connect", true}, Case{"ok", false}, Case{"close", false}}) {
    // showNetOrEfileInfo does not return until the dialog is closed, so the checks and the click
    // are scheduled beforehand. The timer fires inside the dialog's own event loop, where the
    // dialog is the active modal widget. Capturing by reference works because the call below is
    // still running then.
    QTimer::singleShot(0, [&] {
      auto* d = qobject_cast<NetFileInfoCtrl*>(QApplication::activeModalWidget());
      ASSERT_NE(d, nullptr);
      EXPECT_EQ(d->valueLabel("sin")->text(), "046454286");
      EXPECT_EQ(d->valueLabel("dob")->text(), "1965/02/01");
      EXPECT_TRUE(d->boxes()[2]->isHidden());  // not linked
      EXPECT_TRUE(d->boxes()[3]->isHidden());  // not Quebec
      if (std::string(c.button) == "connect") d->connectToCRABtn()->click();
      if (std::string(c.button) == "ok") d->okBtn()->click();
      if (std::string(c.button) == "close") d->close();
    });
    // The connect button alone gives true; both the OK button and closing the window count as no.
    EXPECT_EQ(NetFileInfoCtrl::showNetOrEfileInfo(doc, "/tmp/Roy_XML.tax", false), c.answer) << c.button;
  }

  NetFileInfoCtrl all, few;
  all.setValues("1", "1965", "2", "1", "/f", true, true);
  // Neither linked nor Quebec, so two boxes fewer than in the other dialog. The values are set
  // before windowDidLoad on both, and the heights are compared after it.
  few.setValues("1", "1965", "2", "1", "/f", false, false);
  all.windowDidLoad();
  few.windowDidLoad();
  EXPECT_LT(few.height(), all.height());  // hidden boxes close up
}

TEST(PersonalViews, EfileDialogOpensTheFilingPage) {
  app();
  FilingInfoModel::setFilingHosts("https://cra.example", "https://rq.example");
  EfileInfoCtrl d;
  std::vector<std::string> opened;
  // Replaces the opening of a web page, so the click below records the address and starts no
  // browser.
  d.openUrl = [&](const std::string& u) { opened.push_back(u); };
  d.setValues("046454286", "1965", "3", "7", "/tmp/a.tax", false, true);
  // Month "3" and day "7" come out with two digits, as the Efile kind pads them.
  EXPECT_EQ(d.valueLabel("dob")->text(), "1965/03/07");
  EXPECT_FALSE(d.boxes()[3]->isHidden());
  d.show();
  d.connectToCRABtn()->click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://rq.example/en/sepf/services/sgp_impotnet_prep/default.aspx");
  EXPECT_TRUE(d.isVisible());  // the dialog stays open
  d.okBtn()->click();
  EXPECT_FALSE(d.isVisible());
}

}  // namespace
}  // namespace ld::testing
