/*
 * Exercises the corporation identification model and its form against an in-memory store of named
 * text values. Most tests share one path: fillValid enters a complete Ontario return, a setter
 * changes something, and the test reads back the stored values, the failed checks or the recorded
 * callbacks. setDocProps comes first in that path, since it loads the model from the store. Two
 * tests open a second model over the same store to see what reopening a return does, and the last
 * two drive the Qt form instead of the model's setters.
 */
#include <map>

#include "DialogsFixture.h"
#include "app/dialogs/T2IDController.h"
#include "app/dialogs/T2IDModel.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace ld::testing {
namespace {

// A return's system values in a map, with a log of the writes.
class MapStore : public IdentificationStore {
public:
  // A missing value is stored as empty text, so afterwards nullopt and "" read the same.
  void setSystemValue(const std::string& n, const std::optional<std::string>& t) override {
    values[n] = t.value_or("");
  }
  // The value is written whether or not a load is in progress; loading holds back just the count.
  // Tests can therefore check the stored text and the recalculation separately.
  void setSystemValueAndRaise(const std::string& n, const std::optional<std::string>& t) override {
    values[n] = t.value_or("");
    if (!loading) ++raises;
  }
  // An unknown name reads as empty text and is not added to the map, so looking a value up in an
  // expectation does not change the store.
  std::string systemText(const std::string& n) override {
    auto it = values.find(n);
    return it == values.end() ? std::string() : it->second;
  }
  bool isLoading() const override { return loading; }
  std::string operator[](const std::string& n) { return systemText(n); }

  std::map<std::string, std::string> values;
  bool loading = false;
  // Counts raising writes made while loading is false. Tests compare it before and after an edit,
  // or set it back to 0 first.
  int raises = 0;
};

// The store is declared before the model because the model's initializer takes it. Members are
// built in declaration order and destroyed in reverse, so the store also outlives the model.
class T2IDModelTest : public DialogsFixture {
protected:
  void SetUp() override {
    DialogsFixture::SetUp();
    // The two callbacks record their argument instead of acting on it, so tests can compare the
    // exact sequence of province loads and message keys.
    model.loadReturn = [this](const std::string& p) { loaded.push_back(p); };
    model.showMessage = [this](const std::string& m) { messages.push_back(m); };
  }
  // A complete Ontario corporation; each test spoils one thing.
  void fillValid() {
    // Takes the model's state from the store before the edits. No country is entered below, yet a
    // filled return is expected to hold CountryCode "CA", so that value has to come from the model
    // itself.
    model.setDocProps();
    model.setCorpName("Maple Widgets Inc.");
    model.setAddressLine1("100 King Street West");
    model.setCity("Toronto");
    model.setProvinceAddress("Ontario");
    model.setPostalCode("M5X 1A9");
    model.setProvinceOfReturn("Ontario");
    model.setCompanyType("Canadian Private");
    model.setFederalBusNoMain("046454286");
    model.setFromFiscal("20130101");
    model.setFromTo("20131231");
  }
  MapStore store;
  T2IDModel model{store};
  std::vector<std::string> loaded, messages;
};

TEST_F(T2IDModelTest, OntarioCCPCSetsItsSystemValues) {
  fillValid();
  EXPECT_TRUE(model.allValid());
  // One edit feeds several names: the province of return gives the number "5", the upper-case
  // "ONTARIO", the plain name and the code "ON". Dates are stored as year, point and three-digit
  // day of the year, so 31 December 2013 is "2013.365".
  const std::map<std::string, std::string> expected = {
      {"CompanyName", "Maple Widgets Inc."}, {"CorpType", "Canadian Private"}, {"CompanyType", "1"},
      {"Province", "5"}, {"PROVINCE", "ONTARIO"}, {"ProvinceText", "Ontario"}, {"POProvince", "ON"},
      {"CorpProvince", "ON"}, {"Prov", "ON"}, {"POProv", "ON"}, {"ProvRes", "Ontario"},
      {"CorpPostalCode", "M5X 1A9"}, {"PCode", "M5X 1A9"}, {"CountryCode", "CA"},
      {"FedCorpNumber", "046454286"}, {"BN", "046454286"},
      {"FYStart", "2013.001"}, {"FY", "2013"}, {"FYEnd", "2013.365"}, {"fFYEnd", "2013 12 31"},
      {"DOB", "2013/12/31"}, {"DaysinFY", "365"}, {"bFYisLeap", "0"}, {"FiscalYear", "2013"},
      {"LanguageOfReturn", "0"}, {"T2IDErrors", "0"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(store[name], value) << name;
  // Comparing the whole list shows that one load was asked for: neither setDocProps on an empty
  // store nor the mailing province adds another.
  EXPECT_EQ(loaded, std::vector<std::string>{"Ontario"});
  EXPECT_TRUE(messages.empty());
}

TEST_F(T2IDModelTest, AlbertaCorporationSetsItsSystemValues) {
  fillValid();
  model.setProvinceAddress("AB");
  model.setPostalCode("T2P 1J9");
  model.setProvinceOfReturn("Alberta");
  model.setCompanyType("Alberta Professional Corp");
  model.setAlbertaCAN("1234567890");
  // Until the next line runs, the period is 1 April 2012 to 31 December 2013, 640 days. The
  // setters accept such an in-between state, and validity is asked for once both dates are in.
  model.setFromFiscal("20120401");
  model.setFromTo("20130331");
  EXPECT_TRUE(model.allValid());
  // FY takes the year of the start, 2012, and FiscalYear the year of the end, 2013. In the leap
  // year 2012, 1 April is day 31 + 29 + 31 + 1 = 92; in 2013, 31 March is day 90.
  const std::map<std::string, std::string> expected = {
      {"Province", "8"}, {"PROVINCE", "ALBERTA"}, {"ProvinceText", "Alberta"}, {"POProvince", "AB"},
      {"CorpProvince", "AB"}, {"ProvRes", "Alberta"}, {"CompanyType", "6"}, {"AlbertaCAN", "1234567890"},
      {"ProvAccountNo", "1234567890"}, {"FYStart", "2012.092"}, {"FY", "2012"}, {"FYEnd", "2013.090"},
      {"DaysinFY", "365"}, {"bFYisLeap", "0"}, {"FiscalYear", "2013"}, {"T2IDErrors", "0"}};
  for (const auto& [name, value] : expected) EXPECT_EQ(store[name], value) << name;
  // fillValid has already logged "Ontario", so the last entry is the one to look at.
  EXPECT_EQ(loaded.back(), "Alberta");
  // An empty account number leaves the provincial account as it was.
  model.setAlbertaCAN("");
  EXPECT_EQ(store["ProvAccountNo"], "1234567890");
}

// Each row spoils one field of a complete return and names the check that must fail.
struct CheckCase {
  const char* what;
  // Receives a model on which every check passes, so a failure afterwards comes from this edit.
  std::function<void(T2IDModel&)> spoil;
  T2IDModel::Check fails;  // kCheckCount: every check passes
};

// A row must leave exactly the named check failing. When adding one, change whatever else the edit
// would upset, or a second check appears in the result and the comparison fails.
TEST_F(T2IDModelTest, IdentificationChecks) {
  const CheckCase cases[] = {
      {"no name", [](T2IDModel& m) { m.setCorpName(std::nullopt); }, T2IDModel::Name},
      {"empty name", [](T2IDModel& m) { m.setCorpName(""); }, T2IDModel::Name},
      {"no address", [](T2IDModel& m) { m.setAddressLine1(""); }, T2IDModel::Address},
      {"no city", [](T2IDModel& m) { m.setCity(""); }, T2IDModel::City},
      {"no postal code", [](T2IDModel& m) { m.setPostalCode(""); }, T2IDModel::PostalCode},
      {"malformed postal code", [](T2IDModel& m) { m.setPostalCode("M5X 1A"); }, T2IDModel::PostalCode},
      {"postal code of another province", [](T2IDModel& m) { m.setPostalCode("H3B 2Y5"); }, T2IDModel::PostalCode},
      {"province changed away from the postal code", [](T2IDModel& m) { m.setProvinceAddress("Quebec"); },
       T2IDModel::PostalCode},
      {"postal code and province agree", [](T2IDModel& m) {
         // The first letter of a Canadian postal code goes with the province: M for Toronto, H for
         // Montreal, V for British Columbia. Both fields change here, because either edit alone
         // would leave them in disagreement.
         m.setProvinceAddress("British Columbia");
         m.setPostalCode("V6B 4Y8");
       }, T2IDModel::kCheckCount},
      {"foreign address needs no postal code", [](T2IDModel& m) {
         m.setCountry("US");
         m.setProvinceAddress("NY");
         m.setZipCode("10001");
       }, T2IDModel::kCheckCount},
      {"unknown mailing province", [](T2IDModel& m) { m.setProvinceAddress("Atlantis"); }, T2IDModel::ProvOfAddress},
      {"no province of return", [](T2IDModel& m) { m.setProvinceOfReturn(""); }, T2IDModel::ProvOfRet},
      {"a state is no province of return", [](T2IDModel& m) { m.setProvinceOfReturn("NY"); }, T2IDModel::ProvOfRet},
      {"unknown corporation type", [](T2IDModel& m) { m.setCompanyType("Partnership"); }, T2IDModel::CorpType},
      {"no business number", [](T2IDModel& m) { m.setFederalBusNoMain(""); }, T2IDModel::FedBusNo},
      {"bad check digit", [](T2IDModel& m) { m.setFederalBusNoMain("046454287"); }, T2IDModel::FedBusNo},
      {"business number too short", [](T2IDModel& m) { m.setFederalBusNoMain("04645428"); }, T2IDModel::FedBusNo},
      {"end before start", [](T2IDModel& m) { m.setFromTo("20121231"); }, T2IDModel::FiscalYear},
      {"371 days is allowed", [](T2IDModel& m) { m.setFromTo("20140106"); }, T2IDModel::kCheckCount},
      {"372 days is too long", [](T2IDModel& m) { m.setFromTo("20140107"); }, T2IDModel::FiscalYear},
      {"7-character start", [](T2IDModel& m) { m.setFromFiscal("2013011"); }, T2IDModel::FiscalYear},
      {"impossible end day", [](T2IDModel& m) { m.setFromTo("20130231"); }, T2IDModel::FiscalYear},
      {"month 13", [](T2IDModel& m) { m.setFromFiscal("20131301"); }, T2IDModel::FiscalYear},
      {"start before the earliest date", [](T2IDModel& m) { m.setFromFiscal("20101231"); }, T2IDModel::FiscalYear},
      {"end after the latest date", [](T2IDModel& m) {
         // The start moves too, so that the length is not what fails: 1 December 2013 to 1
         // November 2014 is 336 days, well inside the limit.
         m.setFromFiscal("20131201");
         m.setFromTo("20141101");
       }, T2IDModel::FiscalYear},
      {"tax planner allows later dates", [](T2IDModel& m) {
         // The flag has to be set before the dates, because a date setter judges the range at once
         // and stores a refused start as no date.
         m.setIsItTaxPlanner(true);
         m.setFromFiscal("20160101");
         m.setFromTo("20161231");
       }, T2IDModel::kCheckCount},
  };
  for (const auto& c : cases) {
    // One model serves all rows, so the store is emptied and fillValid reloads from it. Without
    // this the country "US" of the foreign address row would carry over, as fillValid does not set
    // a country.
    store.values.clear();
    fillValid();
    // Stops the test here, since a return that is already invalid would make the rows after it
    // meaningless.
    ASSERT_TRUE(model.allValid()) << c.what;
    c.spoil(model);
    std::vector<T2IDModel::Check> want;
    if (c.fails != T2IDModel::kCheckCount) want.push_back(c.fails);
    // The whole list is compared, so an additional failing check is reported as well as a missing
    // one.
    EXPECT_EQ(model.failedChecks(), want) << c.what;
    EXPECT_EQ(store["T2IDErrors"], want.empty() ? "0" : "1") << c.what;
  }
}

// Uses plain numbered texts, which are neither postal codes nor business numbers, to show that the
// setters keep what they are given.
TEST_F(T2IDModelTest, EveryEditIsStoredUnderItsNames) {
  struct Edit {
    void (T2IDModel::*set)(const std::string&);
    std::vector<const char*> names;
  };
  const Edit edits[] = {
      {&T2IDModel::setAddressLine1, {"CoAddress1"}},
      {&T2IDModel::setAddressLine2, {"CoAddressLine"}},
      {&T2IDModel::setCity, {"CoCity"}},
      {&T2IDModel::setPostalCode, {"CorpPostalCode", "PCode"}},
      {&T2IDModel::setEmail, {"CorpEmail"}},
      {&T2IDModel::setPhone, {"CorpPhoneNumber"}},
      {&T2IDModel::setFax, {"CorpFaxNumber"}},
      {&T2IDModel::setFederalBusNoMain, {"FedCorpNumber", "BN"}},
      {&T2IDModel::setFederalBusNoRC, {"RCAccountNumber"}},
      {&T2IDModel::setAlbertaCAN, {"AlbertaCAN", "ProvAccountNo"}},
      {&T2IDModel::setOntarioCTN, {"OntarioCTNNumber"}},
      {&T2IDModel::setQuebecNEQ, {"QuebecNEQ", "ProvAccountNo"}},
  };
  model.setDocProps();
  int n = 0;
  for (const auto& e : edits) {
    // Each setter gets a different text, so a name shared by two setters must really be rewritten:
    // ProvAccountNo holds "value 10" after the Alberta number and "value 12" after the Quebec one.
    std::string typed = "value " + std::to_string(++n);
    int raisesBefore = store.raises;
    (model.*e.set)(typed);
    for (const char* name : e.names) EXPECT_EQ(store[name], typed) << name;
    EXPECT_GT(store.raises, raisesBefore) << e.names[0];  // the return is recalculated
  }
  const std::pair<void (T2IDModel::*)(bool), const char*> flags[] = {
      {&T2IDModel::setIsCorpNameChanged, "bCorpNameChanged"},
      {&T2IDModel::setIsCorpAmended, "bAmendedCorp"},
      {&T2IDModel::setIsItTaxPlanner, "bPlanningVer"},
  };
  for (auto [set, name] : flags) {
    (model.*set)(true);
    EXPECT_EQ(store[name], "1") << name;
    (model.*set)(false);
    EXPECT_EQ(store[name], "0") << name;
  }
  // The stored number runs opposite to the flag: English is "0", as the Ontario test expects, and
  // not English is "1".
  model.setIsLangOfRetEnglish(false);
  EXPECT_EQ(store["LanguageOfReturn"], "1");
  EXPECT_FALSE(model.isLangOfRetEnglish());
}

// The postal code belongs to Quebec while the address is in Ontario, and the business number is
// too short. Both stay as typed, because judging them is left to the checks; a refused start date,
// by contrast, is replaced.
TEST_F(T2IDModelTest, InvalidInputIsStoredAsTyped) {
  fillValid();
  model.setPostalCode("H3B 2Y5");
  model.setFederalBusNoMain("12345");
  EXPECT_EQ(store["CorpPostalCode"], "H3B 2Y5");
  EXPECT_EQ(store["FedCorpNumber"], "12345");
  EXPECT_EQ(store["BN"], "12345");
}

struct PeriodCase {
  const char* from;
  const char* to;
  const char* fyStart;
  const char* fyEnd;
  const char* days;
  const char* leap;
  const char* fiscalYear;
};

// Days are counted with both ends included. The leap flag depends on whether the period contains
// 29 February, not on either year: 1 March 2012 is day 61 of a leap year, yet the period to 28
// February 2013 has 365 days and the flag "0".
TEST_F(T2IDModelTest, DerivedPeriodValuesFollowTheCalendar) {
  const PeriodCase cases[] = {
      {"20130101", "20131231", "2013.001", "2013.365", "365", "0", "2013"},
      {"20120101", "20121231", "2012.001", "2012.366", "366", "1", "2012"},
      {"20120301", "20130228", "2012.061", "2013.059", "365", "0", "2013"},  // starts after 29 February
      {"20110301", "20120229", "2011.060", "2012.060", "366", "1", "2012"},  // ends on it
      {"20151001", "20160930", "2015.274", "2016.274", "366", "1", "2016"},  // 2016 is a leap year too
      {"20130601", "20130531", "2013.152", "2013.151", "0", "0", "2013"},    // ends before it starts
  };
  // Lifts the usual date limits, which would otherwise refuse the 2016 end date.
  model.setIsItTaxPlanner(true);
  for (const auto& c : cases) {
    model.setFromFiscal(c.from);
    model.setFromTo(c.to);
    EXPECT_EQ(store["FYStart"], c.fyStart) << c.from;
    EXPECT_EQ(store["FYEnd"], c.fyEnd) << c.to;
    EXPECT_EQ(store["DaysinFY"], c.days) << c.from << "-" << c.to;
    EXPECT_EQ(store["bFYisLeap"], c.leap) << c.from << "-" << c.to;
    EXPECT_EQ(store["FiscalYear"], c.fiscalYear) << c.to;
  }
}

TEST_F(T2IDModelTest, RefusedDatesAreStoredAsNoDate) {
  fillValid();
  // Seven characters cannot form a year, month and day, so the start becomes "0.0" without a
  // message. The well-formed 20101231 is refused for being too early, and that does show one.
  model.setFromFiscal("2013011");
  EXPECT_EQ(store["FYStart"], "0.0");
  EXPECT_TRUE(messages.empty());
  model.setFromFiscal("20101231");
  EXPECT_EQ(store["FYStart"], "0.0");
  EXPECT_EQ(messages, std::vector<std::string>{"DateInvalid"});
  // An end date of impossible form keeps the stored one, but the check fails.
  model.setFromTo("2013/1/1");
  EXPECT_EQ(store["FYEnd"], "2013.365");
  EXPECT_FALSE(model.isValid(T2IDModel::FiscalYear));
}

TEST_F(T2IDModelTest, QuebecShowsItsMessageAlsoWhileLoading) {
  model.setProvinceOfReturn("Quebec");
  EXPECT_EQ(store["Province"], "13");
  EXPECT_EQ(store["PROVINCE"], "QUEBEC");
  EXPECT_EQ(store["ProvinceText"], "Quebec");
  EXPECT_EQ(store["POProvince"], "QC");
  EXPECT_EQ(loaded, std::vector<std::string>{"Quebec"});
  EXPECT_EQ(messages, std::vector<std::string>{"QuebecAsProvinceOfReturnMess"});

  store.loading = true;
  model.setProvinceOfReturn("Quebec");
  EXPECT_EQ(loaded.size(), 1u);  // no re-forming while a file loads
  // The message comes again although the province is the same as before and a load is in progress.
  EXPECT_EQ(messages.size(), 2u);
}

// A ZIP code is also written to both postal code names, so the second one must replace the first
// in all three places.
TEST_F(T2IDModelTest, ZipCodeReplacedPostalCodeKept) {
  fillValid();
  model.setCountry("US");
  model.setZipCode("10001");
  model.setZipCode("94105");
  EXPECT_EQ(store["CorpZipCode"], "94105");
  EXPECT_EQ(store["CorpPostalCode"], "94105");
  EXPECT_EQ(store["PCode"], "94105");
  // Going back to Canada empties the ZIP code, and a Canadian postal code is then entered in its
  // place.
  model.setCountry("CA");
  EXPECT_EQ(store["CorpZipCode"], "");
  model.setPostalCode("M5X 1A9");
  // Opening the return again applies the country: the Canadian postal code stays.
  T2IDModel reopened(store);
  reopened.setDocProps();
  EXPECT_EQ(store["CorpPostalCode"], "M5X 1A9");
  EXPECT_TRUE(reopened.allValid());
}

TEST_F(T2IDModelTest, OpenRewritesDerivedValuesQuietly) {
  fillValid();
  // Removes two derived values that the rest of the store is enough to rebuild: the day count from
  // the period, and BN from FedCorpNumber.
  store.values.erase("DaysinFY");
  store.values.erase("BN");
  // Loading is switched on before the model opens, so its writes still land in the store but are
  // not counted as recalculations. The counter is cleared because the edits in fillValid raised
  // it.
  store.loading = true;
  store.raises = 0;
  T2IDModel reopened(store);
  reopened.setDocProps();
  EXPECT_EQ(store["DaysinFY"], "365");
  EXPECT_EQ(store["BN"], "046454286");
  EXPECT_EQ(store.raises, 0);
  EXPECT_TRUE(reopened.allValid());
}

TEST_F(T2IDModelTest, FormEditsReachTheReturn) {
  // Stored before the form exists, because the form fills its fields while it is being
  // constructed.
  store.values["CompanyName"] = "Old Name Ltd.";
  T2IDController form(store);
  EXPECT_EQ(form.field("corpName")->text(), "Old Name Ltd.");
  form.field("corpName")->setText("New Name Ltd.");
  // Setting the text from code does not make Qt send editingFinished, so the test sends it as
  // leaving the field would.
  Q_EMIT form.field("corpName")->editingFinished();
  EXPECT_EQ(store["CompanyName"], "New Name Ltd.");

  QComboBox* prov = form.choice("provinceOfReturn");
  int on = prov->findData("ON");
  // findData answers -1 when the code is absent. Index 0 is refused too, so the selection below
  // moves away from the first entry.
  ASSERT_GT(on, 0);
  prov->setCurrentIndex(on);
  // Qt sends activated for a user's choice and not for setCurrentIndex, so it is sent by hand once
  // the index is in place.
  Q_EMIT prov->activated(on);
  EXPECT_EQ(store["Province"], "5");
  // The form is not shown, so isVisible would be false for both labels. isVisibleTo asks whether a
  // label would appear if the form did. No business number was entered, so that label is expected.
  EXPECT_FALSE(form.errorLabel(T2IDModel::ProvOfRet)->isVisibleTo(&form));
  EXPECT_TRUE(form.errorLabel(T2IDModel::FedBusNo)->isVisibleTo(&form));
}

TEST_F(T2IDModelTest, FormFollowsTheLanguage) {
  store.values["ProvinceText"] = "British Columbia";
  store.values["POProvince"] = "BC";
  T2IDController form(store);
  // The label is looked up once, before the switch, and read again after it, so the form must
  // change the text of the existing label and not build a new one.
  auto* label = qobject_cast<QLabel*>(
      form.findChild<QFormLayout*>()->labelForField(form.choice("provinceOfReturn")));
  ASSERT_NE(label, nullptr);
  EXPECT_EQ(label->text(), "Province of return");
  OptionsMgr::setLanguage("French");  // saves and announces the change
  EXPECT_EQ(label->text(), "Province de la déclaration");
  EXPECT_EQ(form.choice("provinceOfReturn")->currentText(), "Colombie-Britannique");
  EXPECT_EQ(store["ProvinceText"], "British Columbia");  // stored names stay English
}

}  // namespace
}  // namespace ld::testing
