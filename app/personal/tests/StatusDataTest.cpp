/*
 * Checks the status box of taxpayer and spouse: province and residency must agree, some answers
 * call for a date, and turning an answer off clears what hung on it. The tests set answers through
 * the model and compare both the validity flags and the stored strings. Dates go in as eight
 * digits and are stored as the year and the three-digit day of the year, with "0" for a cleared
 * one. The last tests cover what passes between the two partners' returns.
 */
#include <gtest/gtest.h>

#include "app/personal/tests/PersonalFixture.h"

namespace ld::testing {
namespace {

TEST(StatusData, NonResidentProvinceOnlyNonResident) {
  Tab t;
  auto& s = t.tpStatus();
  s.setNonResiReturnTypeSelectedItem(t.model->nonResidentReturnTypeItems()[2]);  // code 4
  s.setProvinceOfReturnSelectedItem(t.province("NR"));
  EXPECT_TRUE(s.provinceIsNonResi());
  EXPECT_TRUE(s.nonResiTypeIsNonResi());
  EXPECT_EQ(t.taxpayer.systemText("NRReturnTypeCode"), "4");
  // With the non-resident province chosen, residency code 4 is the one that fits. Codes 1 to 3
  // make both the residency and the province invalid, while code 0 faults the residency alone.
  for (int r : {0, 1, 2, 3, 4}) {
    s.setResidencyStatusSelectedItem(t.residency(r));
    EXPECT_EQ(s.resiStatusIsValid(), r == 4) << r;
    EXPECT_EQ(s.provOfReturnIsValid(), r == 4 || r == 0) << r;  // 0: any chosen province
  }
  EXPECT_FALSE(s.nrProvOfResiIsValid());  // the non-resident province is still the placeholder
  s.setNonResiProvinceOfReturnSelectedItem(t.province("AB"));
  EXPECT_TRUE(s.nrProvOfResiIsValid());
  EXPECT_EQ(t.taxpayer.systemText("NonResiProvince"), "AB");
  EXPECT_EQ(t.taxpayer.systemText("NonResiProvinceText"), "Alberta");

  s.setProvinceOfReturnSelectedItem(t.province("ON"));
  // Leaving the non-resident province empties the return type that belonged to it.
  EXPECT_EQ(t.taxpayer.systemText("NRReturnTypeCode"), "");
  // One choice is stored in several forms: the name, the name in capitals, the short code "ON" and
  // the number "5" from the first column of the pick list.
  EXPECT_EQ(t.taxpayer.systemText("ProvinceText"), "Ontario");
  EXPECT_EQ(t.taxpayer.systemText("PROVINCE"), "ONTARIO");
  EXPECT_EQ(t.taxpayer.systemText("POProvince"), "ON");
  EXPECT_EQ(t.taxpayer.systemText("ProvOfResOn31"), "5");
  // The list grows over the whole test, so this also shows that the page ran once although two
  // provinces were chosen.
  EXPECT_EQ(t.taxpayer.pagesRun, std::vector<std::string>{"T1_D"});
}

TEST(StatusData, ImmigrationDate) {
  Tab t;
  auto& s = t.tpStatus();
  s.setResidencyStatusSelectedItem(t.residency(2));
  // An immigrant must give a date of arrival, so the empty field is invalid until one is entered.
  EXPECT_FALSE(s.arrDepDateIsValid());
  s.setArrivalDepartureDate("20130315");
  EXPECT_TRUE(s.arrDepDateIsValid());
  EXPECT_EQ(t.taxpayer.systemText("ImmigrationDate"), "2013.074");
  s.setResidencyStatusSelectedItem(t.residency(0));
  // Back at resident the date no longer applies, and the return holds "0" for it, not an empty
  // text.
  EXPECT_EQ(t.taxpayer.systemText("ImmigrationDate"), "0");
  s.setArrivalDepartureDate("");
  EXPECT_TRUE(s.arrDepDateIsValid());
}

TEST(StatusData, TurningAnswersOffClearsTheirDates) {
  Tab t;
  auto& s = t.tpStatus();
  s.setBankrupt(true);
  EXPECT_FALSE(s.bankruptcyDateIsValid());
  s.setBankruptcyDate("20130601");
  // The months January to May have 31 + 28 + 31 + 30 + 31 = 151 days in 2013, so 1 June is day
  // 152.
  EXPECT_EQ(t.taxpayer.systemText("BankruptcyDate"), "2013.152");
  s.setBankrupt(false);
  EXPECT_EQ(t.taxpayer.systemText("BankruptcyDate"), "0");
  EXPECT_EQ(t.taxpayer.systemText("bBankrupt"), "0");
  // The cleared date is "0" in the return but empty text in the model.
  EXPECT_EQ(s.bankruptcyDate(), "");

  s.setDeceased(true);
  s.setElective(true);
  s.setDeceasedDate("20130105");
  EXPECT_EQ(t.taxpayer.systemText("IsElectiveReturn"), "1");
  EXPECT_EQ(t.taxpayer.systemText("DeceasedDate"), "2013.005");
  // Taking back the death clears two things that depend on it: the elective return and the date.
  // With no date asked for, the empty field is valid again.
  s.setDeceased(false);
  EXPECT_EQ(t.taxpayer.systemText("IsElectiveReturn"), "0");
  EXPECT_EQ(t.taxpayer.systemText("DeceasedDate"), "0");
  EXPECT_TRUE(s.deceasedDateIsValid());
}

TEST(StatusData, SexIndex) {
  // Index 0 is stored as "1", and the other two positions both as "0", so the index is not the
  // stored value.
  const std::pair<int, const char*> cases[] = {{0, "1"}, {1, "0"}, {2, "0"}};
  for (auto [index, stored] : cases) {
    Tab t;
    t.tpStatus().setMaleFemaleSelectedIndex(index);
    EXPECT_EQ(t.taxpayer.systemText("Sex"), stored) << index;
  }
  Tab t;
  EXPECT_EQ(t.tpStatus().maleFemaleSelectedIndex(), 1);
}

TEST(StatusData, DatesHaveNoUpperYear) {
  // The lower limit lies between 1800/12/31 and 1801/1/1. The text needs three numeric parts, with
  // month and day in range, but single digits will do.
  const std::pair<const char*, bool> cases[] = {
      {"2015/01/01", true}, {"1801/1/1", true}, {"1800/12/31", false}, {"2013/13/01", false},
      {"2013/01", false},   {"2013/x/01", false}, {"2013/01/32", false}};
  for (auto [text, ok] : cases) EXPECT_EQ(IDStatusDataModel::validateDate(text), ok) << text;
  IDTaxPayerPersonalDataModel personal;
  // The personal model has an upper limit as well: the last day of 2013 passes and a date in 2015
  // does not, though the status model accepts it.
  EXPECT_FALSE(personal.validateDate("2015/01/01"));
  EXPECT_TRUE(personal.validateDate("2013/12/31"));
  EXPECT_FALSE(personal.validateDate("2013/0/10"));
}

TEST(StatusData, NoResidencyLeavesIdIncomplete) {
  Tab t;
  t.fillTaxpayer();
  EXPECT_EQ(t.taxpayer.systemText("IDInvalid"), "0");
  Tab fresh;
  fresh.taxpayer.values = t.taxpayer.values;
  // One value is removed from an otherwise complete return, so the incomplete result can be put
  // down to the residency alone.
  fresh.taxpayer.values.erase("ResidencyCode");
  fresh.open();
  EXPECT_FALSE(fresh.tpStatus().resiStatusIsValid());
  EXPECT_EQ(fresh.taxpayer.systemText("IDInvalid"), "1");
  fresh.tpStatus().setResidencyStatusSelectedItem(fresh.residency(0));
  EXPECT_EQ(fresh.taxpayer.systemText("IDInvalid"), "0");
}

TEST(StatusData, SpouseProvinceCreatesTheSpouseReturn) {
  Tab t;
  t.tp().setMaritalStatusSelectedItem(t.marital(1));
  // Setting the link on the spouse box does not create a return yet; choosing the spouse's
  // province does.
  t.sp().setLinkWithSpouse(true);
  ASSERT_TRUE(t.fake.created.empty());
  t.spStatus().setProvinceOfReturnSelectedItem(t.province("QC"));
  ASSERT_EQ(t.fake.created.size(), 1u);
  MemoryReturn& spouse = t.fake.created.back();
  EXPECT_EQ(t.spStatus().taxDocument(), &spouse);
  EXPECT_EQ(spouse.systemText("ProvinceText"), "Quebec");
  EXPECT_EQ(spouse.systemText("POProvince"), "QC");
  EXPECT_EQ(t.taxpayer.systemText("SpPOProvince"), "QC");
  // Nothing stands after the arrow because the new return had no province before.
  EXPECT_EQ(t.fake.loads, std::vector<std::string>{"Quebec<-"});
  // Back at 0, so each start of loading was matched by an end.
  EXPECT_EQ(t.fake.loading, 0);
  EXPECT_TRUE(t.model->isLinked());
  t.spStatus().setProvinceOfReturnSelectedItem(t.province("ON"));  // no second return
  EXPECT_EQ(t.fake.created.size(), 1u);
  EXPECT_EQ(t.fake.loads.back(), "Ontario<-QC");
  EXPECT_GT(spouse.uncommits, 0);
}

TEST(StatusData, DisabilityAnswersCrossToThePartner) {
  Tab t;
  MemoryReturn& spouse = t.link();
  // A person's own answer is the partner's answer about the spouse, so it is copied to the other
  // return. This goes from taxpayer to spouse for the Quebec answer, and the other way for the
  // other one below.
  t.tpStatus().setTpIsDisabledQuebec(true);
  EXPECT_TRUE(t.spStatus().spIsDisabledQuebec());
  EXPECT_EQ(spouse.systemText("qSpDisabled"), "1");
  t.spStatus().setTpIsDisabled(true);
  EXPECT_TRUE(t.tpStatus().spIsDisabled());
  EXPECT_EQ(t.taxpayer.systemText("bSpDisabled"), "1");
  EXPECT_GT(t.taxpayer.uncommits, 0);
}

}  // namespace
}  // namespace ld::testing
