/*
 * Tests the static functions of OptionsMgr and the shared options object: facts that depend on the
 * year, stored entries, the language, values looked up by key, and formatters. The tests act on
 * state that outlives a single call, so the order of sets, loads and resets within a test is part
 * of what it checks. resetForTesting() selects the year, with a default when none is given.
 */
#include "OptionsFixture.h"

namespace ld {
namespace {

using Fixture = testing::OptionsFixture;
using Texts = std::vector<std::string>;

TEST_F(Fixture, FactsOfTheYear) {
  const struct {
    int year;
    Texts ext, extPrev;
    const char* rates;
    const char* version;
    Texts versions;
  } cases[] = {
      {2013, {"t213"}, {"t212", "t213"}, "TaxRates2013.xml", "2013.1", {"2013.1"}},
      {2012, {"t212"}, {"t211", "t212"}, "TaxRates2012.xml", "formsVersion", {"2012.1"}},
      {2011, {"t211"}, {"t210", "t211"}, "TaxRates2011.xml", "2011.2", {"2011.2"}},
      {2014, {"t214"}, {"t213", "t214"}, "TaxRates2014.xml", "formsVersion", {}},
  };
  for (const auto& c : cases) {
    // The reset comes first because the expectations below read the year in force. The loop leaves
    // 2014 behind, hence the reset without a year before the remaining checks.
    OptionsMgr::resetForTesting(c.year);
    EXPECT_EQ(OptionsMgr::yor(), c.year);
    EXPECT_EQ(OptionsMgr::fileExtension(), c.ext);
    EXPECT_EQ(OptionsMgr::fileExtensionPreviousYear(), c.extPrev);
    EXPECT_EQ(OptionsMgr::taxRatesFileName(), c.rates);
    EXPECT_EQ(OptionsMgr::formsVersion(), c.version);
    EXPECT_EQ(OptionsMgr::formsVersions(), c.versions);
    EXPECT_EQ(OptionsMgr::shared().entryKey(), "CorvaneT2Settings" + std::to_string(c.year));
  }
  OptionsMgr::resetForTesting();
  EXPECT_FALSE(OptionsMgr::isNetFile());
  EXPECT_EQ(OptionsMgr::packageLoaderBaseName(), "PackageDataLoaderImplEOLT2");
  EXPECT_EQ(OptionsMgr::formsBuild(), "01");
  EXPECT_EQ(OptionsMgr::qProductVersion(), "03");
  EXPECT_EQ(OptionsMgr::softwareDeveloperCode(), "");
  EXPECT_EQ(OptionsMgr::pagesWithDecimal().size(), 12u);
  // Compares addresses: both calls must return the same object, not equal copies.
  EXPECT_EQ(&OptionsMgr::pagesWithDecimal(), &OptionsMgr::pagesWithDecimal());
  EXPECT_EQ(OptionsMgr::gregorianCalendar().secondsFromGMT(), 0);
}

TEST_F(Fixture, YearEntriesDoNotMix) {
  // Only 2012 has a stored entry here, so its French must show after the switch to 2012 and not
  // before.
  writePrefs(R"({"CorvaneT2Settings2012": {"Language": "French"}})");
  EXPECT_TRUE(OptionsMgr::isEnglish());
  OptionsMgr::resetForTesting(2012);
  EXPECT_FALSE(OptionsMgr::isEnglish());
}

// The language is asked for on every recalculation: it must follow each set and each load.
TEST_F(Fixture, IsEnglishFollowsEverySetAndLoad) {
  EXPECT_TRUE(OptionsMgr::isEnglish());
  OptionsMgr::setLanguage("French");
  EXPECT_FALSE(OptionsMgr::isEnglish());
  OptionsMgr::setLanguage("English");
  EXPECT_TRUE(OptionsMgr::isEnglish());
  OptionsMgr::shared().setLanguage("French");  // not saved
  EXPECT_FALSE(OptionsMgr::isEnglish());
  OptionsMgr::shared().loadOptions();  // the unsaved choice goes
  EXPECT_TRUE(OptionsMgr::isEnglish());
}

TEST_F(Fixture, InitializeTwiceKeepsUnsavedChanges) {
  OptionsMgr::initialize();
  Options* first = &OptionsMgr::shared();
  OptionsMgr::setPreparerCity("Moncton");
  OptionsMgr::initialize();
  // The address shows that the object was not replaced, the city that its values were not reset.
  EXPECT_EQ(&OptionsMgr::shared(), first);
  EXPECT_EQ(OptionsMgr::preparerCity(), "Moncton");
}

TEST_F(Fixture, AppConstantValueAnswersText) {
  // Keys differ from setter names: this value is read back as T1013ConsentED, and 2013.250 comes
  // out as "2013.25". A true flag comes out as "1". Keys are case-sensitive, and an unknown one
  // gives "".
  OptionsMgr::setT1013ExpiryDate(2013.250);
  OptionsMgr::setDiscSelAllForDisc(true);
  const std::pair<const char*, const char*> cases[] = {
      {"PrintBarCode", "1"},      {"Language", "English"},        {"T1013ConsentED", "2013.25"},
      {"SelectAllRetForDiscounting", "1"}, {"NoSuchKey", ""},     {"PreparerPassword", ""},
      {"printbarcode", ""},
  };
  for (auto [key, expected] : cases) EXPECT_EQ(OptionsMgr::appConstantValue(key), expected) << key;
}

TEST_F(Fixture, FormattersFollowLanguageMadeOnce) {
  auto en = OptionsMgr::numberFormatter();
  EXPECT_EQ(en->stringFromDecimalText("1234567.4"), "1,234,567");
  EXPECT_EQ(en->stringFromDecimalText("-1234567"), "-1234567");
  EXPECT_EQ(OptionsMgr::numberFormatterWithoutDollar()->stringFromDecimalText("-1234.5"), "(1234.50)");
  EXPECT_EQ(numberForm, en);

  OptionsMgr::setLanguage("French");
  auto fr = OptionsMgr::numberFormatter();
  EXPECT_NE(fr, en);
  EXPECT_EQ(fr->stringFromDecimalText("1234567"), "1 234 567");
  EXPECT_EQ(OptionsMgr::numberFormatterWithoutDollar()->stringFromDecimalText("1234.5"), "1234,50");
  OptionsMgr::setLanguage("English");
  // The same pointer as before the switch to French: returning to a language must find its earlier
  // formatter, not build a new one.
  EXPECT_EQ(OptionsMgr::numberFormatter(), en);

  EXPECT_EQ(OptionsMgr::numberFormatterForEditing()->stringFromNumber(12.345), "12.35");  // half away from zero
  EXPECT_EQ(OptionsMgr::numberFormatterForEditing(), OptionsMgr::numberFormatterForEditing());
  EXPECT_EQ(OptionsMgr::yearMonthDateFormatter()->stringFromDate({2013, 3, 31}), "2013/03");
}

}  // namespace
}  // namespace ld
