/*
 * Checks the identification tab's model as a whole: which boxes show, how high the layout is, when
 * the identification counts as complete, and what the tab asks of its host. The tests set values
 * through the taxpayer and spouse models of a Tab, then read the strings left in the returns or
 * the calls the fake host recorded. Setters take effect at once, so no test has a save or refresh
 * step.
 */
#include <gtest/gtest.h>

#include "app/personal/tests/PersonalFixture.h"

namespace ld::testing {
namespace {

TEST(IDData, StatusWithoutSpouseHidesSpouseBox) {
  Tab t;
  t.tp().setMaritalStatusSelectedItem(t.marital(1));
  EXPECT_TRUE(t.model->spBoxShown());
  EXPECT_EQ(t.sp().maritalStatusSelectedItem(), t.marital(1));
  const double tall = t.model->layout().height;
  // Both answers about the spouse are set first, so that the checks below can see the change of
  // status clear them.
  t.tpStatus().setSpIsDisabled(true);
  t.tpStatus().setSpIsDisabledQuebec(true);
  t.tp().setMaritalStatusSelectedItem(t.marital(3));
  EXPECT_FALSE(t.model->spBoxShown());
  EXPECT_EQ(tall - t.model->layout().height, 378);
  EXPECT_FALSE(t.tpStatus().spIsDisabled());
  EXPECT_FALSE(t.tpStatus().spIsDisabledQuebec());
  EXPECT_FALSE(t.tpStatus().marriedOrCommonlaw());
}

TEST(IDData, LayoutOfTheBoxes) {
  Tab t;
  auto l = t.model->resizeFrame(1200);
  EXPECT_EQ(l.width, 1200);
  // The full height of 1629 less 378 for the spouse's personal box and 408 for the spouse's status
  // box gives 843.
  EXPECT_EQ(l.height, 843);  // single taxpayer: both spouse boxes hidden
  EXPECT_EQ(l.tpBoxY, 486);
  EXPECT_EQ(l.tpStatusY, 78);
  // A width below 914 is raised to 914, while the 1200 above is taken as it is.
  EXPECT_EQ(t.model->resizeFrame(800).width, 914);
  t.link();
  l = t.model->resizeFrame(0);
  EXPECT_EQ(l.height, 1629);
  // These come to 486 and 78, the same positions the taxpayer's boxes have when they stand alone.
  EXPECT_EQ(l.spBoxY, 1629 - 1143);
  EXPECT_EQ(l.spStatusY, 1629 - 1551);
}

TEST(IDData, CompletenessFollowsTheShownBoxes) {
  Tab t;
  t.fillTaxpayer();
  EXPECT_EQ(t.taxpayer.systemText("IDInvalid"), "0");
  t.tp().setMaritalStatusSelectedItem(t.marital(2));  // the spouse box shows, empty
  EXPECT_EQ(t.taxpayer.systemText("IDInvalid"), "1");
  t.tp().setMaritalStatusSelectedItem(t.marital(4));
  EXPECT_EQ(t.taxpayer.systemText("IDInvalid"), "0");
}

TEST(IDData, LinkingTwiceCreatesOneSpouseReturn) {
  Tab t;
  t.tp().setSurName("Roy");
  t.model->setLinkWithSpouse(true);
  t.model->setLinkWithSpouse(true);
  ASSERT_EQ(t.fake.created.size(), 1u);
  MemoryReturn& spouse = t.fake.created.back();
  EXPECT_TRUE(t.model->isLinked());
  EXPECT_EQ(t.sp().taxDocument(), &spouse);
  EXPECT_EQ(t.tp().taxSpouseDocument(), &spouse);
  EXPECT_EQ(spouse.systemText("SpSurname"), "");  // names are copied on change only
  t.tp().setSurName("Roy-Tremblay");
  EXPECT_EQ(spouse.systemText("SpSurname"), "Roy-Tremblay");

  t.model->unlink();
  EXPECT_EQ(t.sp().taxDocument(), nullptr);
  EXPECT_FALSE(t.model->linked());
}

TEST(IDData, NextAndIconFollowTheStepsMode) {
  Tab t;
  t.model->performNext();
  EXPECT_TRUE(t.fake.sections.empty());
  EXPECT_EQ(t.model->icon(), "form");
  t.fake.stepsMode = true;
  t.model->performNext();  // no province yet
  EXPECT_TRUE(t.fake.sections.empty());
  t.fillTaxpayer();
  t.model->performNext();
  EXPECT_EQ(t.fake.sections, std::vector<std::string>{"Identification"});
  EXPECT_EQ(t.model->icon(), "green");
}

TEST(IDData, NoFormsReloadWhileLoading) {
  Tab t;
  t.fake.loading = 1;
  t.tpStatus().setProvinceOfReturnSelectedItem(t.province("AB"));
  EXPECT_TRUE(t.fake.loads.empty());
  t.fake.loading = 0;
  // The "AB" expected after the arrow shows that the choice made during loading was kept as the
  // last province, although it caused no reload.
  t.tpStatus().setProvinceOfReturnSelectedItem(t.province("ON"));
  EXPECT_EQ(t.fake.loads, std::vector<std::string>{"Ontario<-AB"});
}

}  // namespace
}  // namespace ld::testing
