/*
 * Checks how OptionsMgr keeps the settings of the year: which defaults it answers or stores, in
 * what form a value is held, and what reaches the disk. A typical test plants a store file or
 * changes the dictionary in memory, reads it back through a getter, saves, and then looks at the
 * files themselves. A planted file has to be written before the first OptionsMgr call of the test,
 * so that loading finds it. resetForTesting plays the part of a restart: what is answered after it
 * must come from disk. Credentials take a path of their own, into a separate file.
 */
#include <functional>

#include "OptionsFixture.h"
#include "foundation/NotificationCenter.h"

namespace ld {
namespace {

namespace fs = std::filesystem;
using Fixture = testing::OptionsFixture;

// st starts zeroed, so a missing file reads as mode 0 and fails a comparison with 0600.
mode_t modeOf(const fs::path& p) {
  struct stat st {};
  ::stat(p.c_str(), &st);
  // Keeps the nine permission bits and drops the file type: 0100600 of a regular file becomes
  // 0600.
  return st.st_mode & 0777;
}

// Loading stores some defaults at once and leaves others to be answered on reading. A new
// loading-time default has to be added to this table, or the size check fails.
TEST_F(Fixture, FirstStartStoresLoadingTimeDefaults) {
  OptionsMgr::initialize();
  // The values are compared as text, so the table fixes how an entry reads, not whether it is held
  // as text or as a number.
  const std::pair<const char*, const char*> stored[] = {
      {"Language", "English"}, {"LanguageOfCorrespondance", "English"}, {"PreparerPovinceAsDefault", "NO"},
      {"ZSuppress", "NO"}, {"AllowOverriding", "NO"}, {"preparer", ""}, {"PName", ""}, {"PreparerFirmName", ""},
      {"Paddr1", ""}, {"Paddr2", ""}, {"PAddress3", ""}, {"PPCode", ""}, {"PCity", ""}, {"PPhone", ""},
      {"PreparerPostOfficeBOx", ""}, {"PracFAX", ""}, {"PreparerFirmEmail", ""}, {"PreAssessmentOption", "1"},
      {"TaxpayersSameName", "NO"}, {"PostAssessmentOption", "1"}, {"RepID", ""}, {"RepLastName", ""},
      {"RepBN", ""}, {"T1013LevelOfAuthorization", "1"}, {"T1013ConsentED", "0"}, {"T1013AllYears", "0"},
      {"T1013SelectiveYears", "0"}, {"T1013OnlineAuthorization", "0"}, {"PrintBarCode", "1"},
      {"DonotShowPDFValidityPage", "0"}, {"PrinterNameChosen", ""}, {"PrintHeaderOption", "0"},
      {"bDisclaimer", "NO"}, {"PreparerT1013GroupID", ""}};
  for (auto [key, value] : stored) EXPECT_EQ(inMemory(key), value) << key;
  for (const char* key : {"PrintFooterOption", "PreparerPassword", "FooterFontName", "T2ClientFileFolder",
                          "CIFFileFolder", "IsStepModeS", "PrintWaterMarkText"})
    EXPECT_FALSE(inMemory(key)) << key;
  // Catches a key stored beyond the table, which neither loop above would notice.
  EXPECT_EQ(OptionsMgr::options().size(), std::size(stored));

  // The two loading-time folders exist; nothing is written before a save.
  EXPECT_TRUE(fs::is_directory(docs() / "Corvane" / "2013" / "T2_2013"));
  EXPECT_TRUE(fs::is_directory(docs() / "Corvane" / "2013" / "CIF"));
  EXPECT_FALSE(fs::exists(prefsFile()));
  ASSERT_TRUE(OptionsMgr::saveOptions());
  // Compares the whole dictionary with the one read back from disk, so an entry lost or altered on
  // the way shows up.
  EXPECT_EQ(storedEntry(), OptionsMgr::options());
}

// One option that is not in the dictionary after initialize, with the answer its getter must give
// and what that reading leaves behind. The two can differ: QuebecPreAssessmentCode answers
// "1-FaxToPreparer" but stores just "1".
struct DefaultCase {
  const char* name;
  // Turns the answer into text inside the lambda, so getters of different types fit one table.
  std::function<std::string()> get;
  const char* key;
  const char* answer;
  const char* stored;  // nullptr: nothing stored
};

// A colour without a hexadecimal form gives "?", which matches no expected value, so the test
// fails with a readable message.
std::string colorText(const Color& c) { return c.hexadecimalValueOfAnNSColor().value_or("?"); }

// Getters come in two groups here: some only answer their default, others also write it into the
// dictionary while being read. Moving an option from one group to the other changes what the next
// save puts on disk.
TEST_F(Fixture, MissingOptionsAnswerDefaults) {
  OptionsMgr::initialize();
  const DefaultCase cases[] = {
      {"printFooterOption", [] { return std::to_string(OptionsMgr::printFooterOption()); }, "PrintFooterOption", "0", nullptr},
      {"printFormatsSelected", [] { return OptionsMgr::printFormatsSelected(); }, "PrintFormatsSelected", "", nullptr},
      {"disc_City", [] { return OptionsMgr::discCity(); }, "DiscounterFirmCity", "", nullptr},
      {"modeOfDelivery", [] { return OptionsMgr::modeOfDelivery(); }, "PreparerDefaultDelMode", "Paper", nullptr},
      {"noticeOfAss", [] { return OptionsMgr::noticeOfAssAndTaxRefundOption(); }, "NoticeOfAssAndTaxRefundOption", "0", nullptr},
      {"mr69_Authorization", [] { return OptionsMgr::mr69Authorization(); }, "MR69Authorization", "1-All tax years", nullptr},
      {"mr69_AuthType", [] { return OptionsMgr::mr69AuthType(); }, "MR69AuthorizationOrPowerOfAttorney", "1-Authorization", nullptr},
      {"que_PreAssessmentCode", [] { return OptionsMgr::quePreAssessmentCode(); }, "QuebecPreAssessmentCode", "1-FaxToPreparer", "1"},
      {"autoSaveAfter", [] { return std::to_string(OptionsMgr::autoSaveAfter()); }, "AutoSaveFileAfterEvery", "0", nullptr},
      {"qSalesRecModule", [] { return std::to_string(OptionsMgr::qSalesRecModule()); }, "QSalesRecModule", "0", nullptr},
      {"t183Expiry", [] { return std::to_string(static_cast<int>(OptionsMgr::t183AuthorizationExpiryDate())); }, "T183AuthorisationExpiryDate", "0", "0"},
      {"t183ForAll", [] { return std::to_string(OptionsMgr::t183AuthorizationforAll()); }, "T183AuthorisationForAll", "0", "0"},
      {"dataEntryColor", [] { return colorText(OptionsMgr::dataEntryCellBackColor()); }, "DataEntryCellBackColor", "#AAAAAA", "#AAAAAA"},
      {"mainBackColor", [] { return colorText(OptionsMgr::mainBackColor()); }, "MainBackColor", "#CCFFFF", "#CCFFFF"},
      {"disclaimer", [] { return OptionsMgr::disclaimerText(); }, "DisclaimerTxt", optsStr_DefaultDisclaimerTxt, optsStr_DefaultDisclaimerTxt},
      {"preparerProvince", [] { return OptionsMgr::preparerProvince().value_or("<nil>"); }, "PProv", "<nil>", nullptr},
      {"headerFont", [] { return OptionsMgr::printFontForHeader() ? "font" : "<nil>"; }, "HeaderFontName", "<nil>", nullptr},
      {"que_AccessNumber", [] { return OptionsMgr::queAccessNumber(); }, "QuebecAccessCode", "", nullptr},
  };
  for (const auto& c : cases) {
    // Has to run before inMemory looks, because for the storing options the reading itself creates
    // the entry.
    EXPECT_EQ(c.get(), c.answer) << c.name;
    auto v = inMemory(c.key);
    if (c.stored) {
      EXPECT_EQ(v, c.stored) << c.name;
      // The first call found nothing; this one takes the path for a stored value. For
      // QuebecPreAssessmentCode the stored "1" must be turned into the full text again.
      EXPECT_EQ(c.get(), c.answer) << c.name << " (stored value read back)";
    } else {
      // The default was answered but not stored, so a save would not fix it in the file.
      EXPECT_FALSE(v) << c.name;
    }
  }
}

// Tells apart three reactions to a missing or empty value: the default is stored, the empty text
// is stored, or the old value stays. Which one applies depends on the option, so a new setter
// needs its own row.
TEST_F(Fixture, EmptyAndMissingFollowOptionRules) {
  OptionsMgr::initialize();
  // "or empty" options store their default again; the others answer the empty text.
  putRaw("DisclaimerTxt", PlistValue(""));
  // The reading also repairs the entry: the default replaces the empty text in the dictionary, as
  // the next check shows.
  EXPECT_EQ(OptionsMgr::disclaimerText(), optsStr_DefaultDisclaimerTxt);
  EXPECT_EQ(inMemory("DisclaimerTxt"), optsStr_DefaultDisclaimerTxt);
  // A missing value is stored as empty text and the key stays. The default comes back only with
  // the next reading.
  OptionsMgr::setDisclaimerText(std::nullopt);
  EXPECT_EQ(inMemory("DisclaimerTxt"), "");
  EXPECT_EQ(OptionsMgr::disclaimerText(), optsStr_DefaultDisclaimerTxt);

  // Each row plants before, calls the setter with no value or an empty text, and compares what is
  // left. For example, noticeOfAss goes from "3" to "0", while language keeps "French".
  struct SetterCase {
    const char* name;
    std::function<void()> setMissing;
    const char* key;
    const char* before;
    const char* after;  // nullptr: unchanged
  } cases[] = {
      {"noticeOfAss", [] { OptionsMgr::setNoticeOfAssAndTaxRefundOption(std::nullopt); }, "NoticeOfAssAndTaxRefundOption", "3", "0"},
      {"postAssessment", [] { OptionsMgr::setPreparerPostAssessmentReview(std::nullopt); }, "PostAssessmentOption", "2", nullptr},
      {"preAssessment", [] { OptionsMgr::setPreparerPreAssessmentReview(std::nullopt); }, "PreAssessmentOption", "2", "1"},
      {"language", [] { OptionsMgr::shared().setLanguage(std::nullopt); }, "Language", "French", nullptr},
      {"t1013Expiry", [] { OptionsMgr::setT1013ExpiryDate(std::nullopt); }, "T1013ConsentED", "2013.123", nullptr},
      {"queAssessmentEmpty", [] { OptionsMgr::setQuePreAssessmentCode(""); }, "QuebecPreAssessmentCode", "3", nullptr},
      {"discCityEmpty", [] { OptionsMgr::setDiscCity(""); }, "DiscounterFirmCity", "Laval", ""},
      {"pdfFolder", [] { OptionsMgr::setPdfFileFolder(std::nullopt); }, "PDFFileFolder", "/x", ""},
      {"province", [] { OptionsMgr::setPreparerProvince(std::nullopt); }, "PProv", "Ontario", ""},
      {"headerFont", [] { OptionsMgr::setPrintFontForHeader(std::nullopt); }, "HeaderFontName", "Helvetica", nullptr},
      {"mainColor", [] { OptionsMgr::setMainBackColor(std::nullopt); }, "MainBackColor", "#123456", nullptr},
  };
  for (const auto& c : cases) {
    // T1013ConsentED is planted as a number, since its getter answers one; inMemory turns it into
    // "2013.123" for the comparison.
    putRaw(c.key, std::string_view(c.key) == "T1013ConsentED" ? PlistValue(2013.123) : PlistValue(c.before));
    c.setMissing();
    // A null after stands for before, so an unchanged value is checked as strictly as a changed
    // one. An empty after is different: it expects the empty text to be stored.
    EXPECT_EQ(inMemory(c.key), c.after ? c.after : c.before) << c.name;
  }
  // The setter ignores a missing value only; a real date still gets through and comes back as the
  // same number.
  OptionsMgr::setT1013ExpiryDate(2014.001);
  EXPECT_EQ(OptionsMgr::t1013ExpiryDate(), 2014.001);
}

// One flag with the exact values its setter must write. The getter is tested separately from the
// setter, because it accepts more forms than the setter produces.
struct FlagCase {
  const char* name;
  std::function<bool()> get;
  std::function<void(bool)> set;
  const char* key;
  PlistValue trueForm, falseForm;
  std::vector<std::pair<PlistValue, bool>> readAs;  // foreign stored values and how they read
};

// The three forms are the texts "YES" and "NO", the texts "1" and "0", and the integers 1 and 0.
// Reading is strict: for ZSuppress the number 1 counts as true, but "yes", "1" and 2 do not.
// SelectAllRetForDiscounting takes 1, 1.0 and "1", but neither 2 nor -1.
TEST_F(Fixture, BooleanOptionsUseTheirThreeStoredForms) {
  OptionsMgr::initialize();
  const FlagCase cases[] = {
      {"YES/NO", [] { return OptionsMgr::zeroSuppress(); }, [](bool b) { OptionsMgr::setZeroSuppress(b); }, "ZSuppress",
       PlistValue("YES"), PlistValue("NO"), {{PlistValue("yes"), false}, {PlistValue("1"), false}, {PlistValue(1), true}, {PlistValue(2), false}}},
      {"1/0", [] { return OptionsMgr::printBarCode(); }, [](bool b) { OptionsMgr::setPrintBarCode(b); }, "PrintBarCode",
       PlistValue("1"), PlistValue("0"), {{PlistValue("YES"), false}, {PlistValue("01"), false}, {PlistValue(1), true}, {PlistValue(0), false}}},
      {"number", [] { return OptionsMgr::discSelAllForDisc(); }, [](bool b) { OptionsMgr::setDiscSelAllForDisc(b); },
       "SelectAllRetForDiscounting", PlistValue(1), PlistValue(0), {{PlistValue(2), false}, {PlistValue("1"), true}, {PlistValue(-1), false}, {PlistValue(1.0), true}}},
      {"number (MRQ)", [] { return OptionsMgr::mrqAuthOfCorpTaxReturns(); },
       [](bool b) { OptionsMgr::setMrqAuthOfCorpTaxReturns(b); }, "MRQAuthOfCorpTaxReturns", PlistValue(1), PlistValue(0),
       {{PlistValue(0.5), false}, {PlistValue("YES"), false}}},
  };
  for (const auto& c : cases) {
    c.set(true);
    // Compares the stored value itself, since the getter alone would not show which form the
    // setter chose.
    EXPECT_EQ(OptionsMgr::options().at(c.key), c.trueForm) << c.name;
    EXPECT_TRUE(c.get()) << c.name;
    c.set(false);
    EXPECT_EQ(OptionsMgr::options().at(c.key), c.falseForm) << c.name;
    EXPECT_FALSE(c.get()) << c.name;
    // The setter last stored false, so a true answer now has to come from the dictionary and not
    // from something the setter kept aside.
    putRaw(c.key, c.trueForm);
    EXPECT_TRUE(c.get()) << c.name;
    for (const auto& [v, expected] : c.readAs) {
      putRaw(c.key, v);
      EXPECT_EQ(c.get(), expected) << c.name << " " << Options::valueAsText(v).value_or("");
    }
  }
  // The three forms survive a save and a fresh load.
  OptionsMgr::setZeroSuppress(true);
  // The default of this flag is "1", so only a false that was really saved can read as false after
  // the reset.
  OptionsMgr::setPrintBarCode(false);
  OptionsMgr::setDiscSelAllForDisc(true);
  ASSERT_TRUE(OptionsMgr::saveOptions());
  // Drops the copy in memory, so the three answers below depend on the file.
  OptionsMgr::resetForTesting();
  EXPECT_TRUE(OptionsMgr::zeroSuppress());
  EXPECT_FALSE(OptionsMgr::printBarCode());
  EXPECT_TRUE(OptionsMgr::discSelAllForDisc());
  // The text "1" would read as true for this option as well, so only the kind shows that the
  // integer form survived the trip through the file.
  EXPECT_EQ(storedEntry().at("SelectAllRetForDiscounting").kind(), PlistValue::Kind::Integer);
}

// The planted text breaks off inside an object. The file is then unusable as a whole: even the
// complete "French" in it is not taken over, and the language is the default.
TEST_F(Fixture, CorruptStoreGivesDefaultsUntilSave) {
  const std::string garbage = "{\"CorvaneT2Settings2013\": {\"Language\": \"French\", ";
  writePrefs(garbage);
  EXPECT_EQ(OptionsMgr::language(), "English");
  EXPECT_TRUE(OptionsMgr::isEnglish());
  EXPECT_TRUE(OptionsMgr::printBarCode());
  OptionsMgr::setPreparerCity("Ottawa");
  EXPECT_EQ(fileText(prefsFile()), garbage);  // reading and setting never write

  ASSERT_TRUE(OptionsMgr::saveOptions());
  EXPECT_EQ(storedEntry().at("PCity"), PlistValue("Ottawa"));
  fs::path kept = prefsFile();
  // Appends to the full name, giving preferences.json.corrupt; replace_extension would have
  // dropped the .json.
  kept += ".corrupt";
  // The unreadable text must survive the save byte for byte, so that its owner can still recover
  // something from it.
  EXPECT_EQ(fileText(kept), garbage);
}

// This file parses, but the 2013 entry is a text where a dictionary is expected. The fallback to
// defaults is limited to that entry, and the save replaces it.
TEST_F(Fixture, WrongKindGivesDefaultsKeepsYears) {
  writePrefs(R"({"CorvaneT2Settings2013": "not a dictionary",
                 "CorvaneT2Settings2012": {"Language": "French"}})");
  EXPECT_EQ(OptionsMgr::language(), "English");
  ASSERT_TRUE(OptionsMgr::saveOptions());
  EXPECT_EQ(storedEntry().at("Language"), PlistValue("English"));
  // Compares the whole dictionary, so a default of 2013 written into the 2012 entry would fail as
  // well.
  EXPECT_EQ(storedEntry("CorvaneT2Settings2012"), (PlistDict{{"Language", PlistValue("French")}}));
}

// Follows an edited store through a save: the changed option is written, while a key no setter
// here touches and the entry of another year pass through as they were.
TEST_F(Fixture, SaveIsAtomicAndCarriesUnknownKeys) {
  writePrefs(R"({"CorvaneT2Settings2013": {"Language": "French", "SomethingNew": [1, "two"]},
                 "CorvaneT2Settings2012": {"Language": "English", "PrintBarCode": "0"}})");
  EXPECT_FALSE(OptionsMgr::isEnglish());
  OptionsMgr::setPreparerFirmName("Tremblay & Fils");
  ASSERT_TRUE(OptionsMgr::saveOptions());
  PlistDict e = storedEntry();
  EXPECT_EQ(e.at("PreparerFirmName"), PlistValue("Tremblay & Fils"));
  // The nested array must keep its order and its mix of number and text.
  EXPECT_EQ(e.at("SomethingNew"), PlistValue(PlistArray{PlistValue(1), PlistValue("two")}));
  EXPECT_EQ(storedEntry("CorvaneT2Settings2012").at("PrintBarCode"), PlistValue("0"));
  std::vector<std::string> names;
  for (auto& f : fs::directory_iterator(configDir())) names.push_back(f.path().filename().string());
  // Also shows that no credentials file appears when no credential was set, and no .corrupt copy
  // when the store was readable.
  EXPECT_EQ(names, std::vector<std::string>{"preferences.json"});  // no temporary left behind
}

// Follows two secrets from the setters to disk and back. They are reachable through their getters
// and through appConstantValue, but must stay out of the dictionary and out of preferences.json.
TEST_F(Fixture, CredentialsLiveInAPrivateFileOnly) {
  OptionsMgr::setPreparerPassword("s3cr3t-Pw");
  OptionsMgr::setQueAccessNumber("QAC-991");
  EXPECT_EQ(OptionsMgr::appConstantValue("PreparerPassword"), "s3cr3t-Pw");
  // The dictionary is what a save writes to the plain store, so a password in it would end up
  // there.
  EXPECT_FALSE(inMemory("PreparerPassword"));
  ASSERT_TRUE(OptionsMgr::saveOptions());

  EXPECT_EQ(modeOf(credFile()), 0600u);
  std::string plain = fileText(prefsFile());
  // Searches for the key names too, so that not even an empty entry for a credential is left in
  // the plain store.
  for (const char* secret : {"s3cr3t-Pw", "QAC-991", "PreparerPassword", "QuebecAccessCode"})
    EXPECT_EQ(plain.find(secret), std::string::npos) << secret;
  std::string creds = fileText(credFile());
  // The checks above would also pass if the password had been lost; this one shows where it went.
  EXPECT_NE(creds.find("s3cr3t-Pw"), std::string::npos);

  // After the reset the credentials can no longer come from memory and have to be read from disk.
  OptionsMgr::resetForTesting();
  EXPECT_EQ(OptionsMgr::preparerPassword(), "s3cr3t-Pw");
  EXPECT_EQ(OptionsMgr::appConstantValue("QuebecAccessCode"), "QAC-991");
  // Clearing a credential removes it from the file.
  OptionsMgr::setPreparerPassword(std::nullopt);
  ASSERT_TRUE(OptionsMgr::saveOptions());
  EXPECT_EQ(fileText(credFile()).find("s3cr3t-Pw"), std::string::npos);
  EXPECT_EQ(OptionsMgr::preparerPassword(), "");
}

// The takeover has two stages. Loading moves the plain password out of the dictionary while the
// file stays as it is; the save then writes the credentials file and a store without the password.
// Until that save, the old file is still the only copy on disk.
TEST_F(Fixture, PlainPasswordOfAnOlderStoreIsTakenOver) {
  const std::string old = R"({"CorvaneT2Settings2013": {"PreparerPassword": "legacy", "QuebecAccessCode": "", "PCity": "Hull"}})";
  writePrefs(old);
  EXPECT_EQ(OptionsMgr::preparerPassword(), "legacy");
  EXPECT_FALSE(inMemory("PreparerPassword"));
  // An empty credential leaves the dictionary too, although there is nothing in it to take over.
  EXPECT_FALSE(inMemory("QuebecAccessCode"));
  EXPECT_EQ(fileText(prefsFile()), old);  // only a save rewrites the store
  ASSERT_TRUE(OptionsMgr::saveOptions());
  EXPECT_EQ(fileText(prefsFile()).find("legacy"), std::string::npos);
  EXPECT_FALSE(storedEntry().contains("PreparerPassword"));
  // Removing the credentials must not cost the ordinary options beside them.
  EXPECT_EQ(storedEntry().at("PCity"), PlistValue("Hull"));
  EXPECT_EQ(modeOf(credFile()), 0600u);
  OptionsMgr::resetForTesting();
  // The store was just shown to be free of the password, so this answer comes from the credentials
  // file.
  EXPECT_EQ(OptionsMgr::preparerPassword(), "legacy");
}

// posts counts through the whole test, so each expected number builds on the ones before: two
// plain saves give 2, "French" makes 3, the missing language 4, "english" 5 and the steps mode 6.
// A setter inserted in between may shift the later numbers, if it saves at once.
TEST_F(Fixture, SavingPostsThePreferenceChange) {
  int posts = 0;
  const void* sender = nullptr;
  // Captures posts and sender by reference. It is declared after them and so destroyed first,
  // which keeps a late notification from reaching variables that are gone.
  ScopedObserver obs(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr, [&](const Notification& n) {
    ++posts;
    sender = n.object;
    EXPECT_TRUE(n.userInfo.empty());
  });
  OptionsMgr::saveOptions();
  // Nothing changed since the first save, yet this one posts again: the notification follows a
  // successful save, not a difference in the options.
  OptionsMgr::saveOptions();
  EXPECT_EQ(posts, 2);
  EXPECT_EQ(sender, &OptionsMgr::shared());

  OptionsMgr::setLanguage("French");  // saves at once
  EXPECT_EQ(posts, 3);
  EXPECT_FALSE(OptionsMgr::isEnglish());
  EXPECT_EQ(storedEntry().at("Language"), PlistValue("French"));
  OptionsMgr::setLanguage(std::nullopt);  // ignored, but still saved and posted
  EXPECT_EQ(posts, 4);
  EXPECT_EQ(OptionsMgr::language(), "French");
  // The comparison with English minds the case, so the lower-case text does not count. This call
  // is also the fifth post.
  OptionsMgr::setLanguage("english");
  EXPECT_FALSE(OptionsMgr::isEnglish());

  OptionsMgr::setIsStepsMode(true);
  EXPECT_EQ(posts, 6);
  EXPECT_FALSE(OptionsMgr::isStepsMode());
  EXPECT_EQ(OptionsMgr::appConstantValue("IsStepModeS"), "1");
  EXPECT_EQ(storedEntry().at("IsStepModeS"), PlistValue(1));

  // A failed save posts nothing: a folder stands where the store file goes.
  fs::remove(prefsFile());
  // The folder inside makes preferences.json a non-empty directory, which a file cannot be renamed
  // over. This holds for the superuser too, where removing write permission would not stop the
  // save.
  fs::create_directories(prefsFile() / "blocker");
  OptionsMgr::setPreparerCity("Gatineau");
  EXPECT_FALSE(OptionsMgr::saveOptions());
  EXPECT_EQ(posts, 6);
  // The failed save does not undo the setter, so the value is still there for another attempt.
  EXPECT_EQ(OptionsMgr::preparerCity(), "Gatineau");
}

// Asking for a folder also creates it. The getters are therefore not plain reads: calling one can
// change the disk.
TEST_F(Fixture, FoldersAreCreatedOnDemand) {
  const fs::path root = docs() / "Corvane";
  EXPECT_EQ(OptionsMgr::rootPath(), (root / "2013").string());
  // The year before has its own tree beside 2013, and its number appears in both parts of the
  // path.
  EXPECT_EQ(OptionsMgr::lastYrFileFolder(), (root / "2012").string() + "/T2_2012");
  EXPECT_TRUE(fs::is_directory(root / "2012" / "T2_2012"));

  const struct {
    const char* name;
    std::function<std::string()> get;
    const char* rel;
  } defaults[] = {
      {"client", [] { return OptionsMgr::clientFileFolder(); }, "2013/T2_2013"},
      {"pdf", [] { return OptionsMgr::pdfFileFolder(); }, "2013/T2_PDf"},
      {"dotTax", [] { return OptionsMgr::dotTaxFilesFolder(); }, "2013/DotTax"},
      {"efile", [] { return OptionsMgr::efileDataBaseFolder(); }, "2013/EFile"},
      {"mrq", [] { return OptionsMgr::mrqDatabaseFolder(); }, "2013/MRQFile"},
  };
  for (const auto& d : defaults) {
    // The getter goes first, because the next line looks for the folder it has to create.
    EXPECT_EQ(d.get(), (root / d.rel).string()) << d.name;
    EXPECT_TRUE(fs::is_directory(root / d.rel)) << d.name;
  }
  // A default folder is answered but not stored, so the entry appears only once the user has
  // chosen one.
  EXPECT_FALSE(inMemory("ClientFileFolder"));

  // A chosen folder is created with its parents; client and T2 folders are separate choices.
  const std::string chosen = (tmp_.path() / "Volumes" / "Data" / "Returns").string();
  OptionsMgr::setClientFileFolder(chosen);
  EXPECT_EQ(OptionsMgr::clientFileFolder(), chosen);
  EXPECT_TRUE(fs::is_directory(chosen));
  // Both options share the same default folder, but a choice for one must not carry over to the
  // other.
  EXPECT_EQ(OptionsMgr::t2ClientFileFolder(), (root / "2013" / "T2_2013").string());
  // Giving up the choice brings the default back and not an empty path.
  OptionsMgr::setClientFileFolder(std::nullopt);
  EXPECT_EQ(OptionsMgr::clientFileFolder(), (root / "2013" / "T2_2013").string());

  // A file standing where a folder is expected is answered as it is.
  const fs::path blocker = tmp_.path() / "plainfile";
  std::ofstream(blocker) << "x";
  OptionsMgr::setPdfFileFolder(blocker.string());
  EXPECT_EQ(OptionsMgr::pdfFileFolder(), blocker.string());
  // The folder could not be created in this place, and the file that was in the way must not be
  // replaced or removed.
  EXPECT_TRUE(fs::is_regular_file(blocker));
}

// Default paths may be created only when they are needed. With the three folders chosen, neither
// loading nor asking may leave an empty Corvane tree in Documents.
TEST_F(Fixture, ChosenFoldersLeaveTheDefaultRootAlone) {
  const fs::path mine = tmp_.path() / "Mine";
  // The paths go into the JSON text without escaping, so the temporary folder's path must contain
  // no quote or backslash.
  writePrefs("{\"CorvaneT2Settings2013\": {\"T2ClientFileFolder\": \"" + (mine / "t2").string() +
             "\", \"CIFFileFolder\": \"" + (mine / "cif").string() + "\", \"LastYearFileFolder\": \"" +
             (mine / "last").string() + "\"}}");
  OptionsMgr::initialize();
  // Comes before the loop, since this folder is made when it is asked for, while the other two are
  // made by loading.
  EXPECT_EQ(OptionsMgr::lastYrFileFolder(), (mine / "last").string());
  for (const char* sub : {"t2", "cif", "last"}) EXPECT_TRUE(fs::is_directory(mine / sub)) << sub;
  EXPECT_FALSE(fs::exists(docs() / "Corvane"));
}

TEST_F(Fixture, FontsColoursAndDatesUseTheirStoredForms) {
  OptionsMgr::setPrintFontForHeader(FontDescription{"Helvetica", 12});
  OptionsMgr::setPrintFontFotFooter(FontDescription{"Times-Roman", 9.5});
  EXPECT_EQ(inMemory("HeaderFontSize"), "12.000000");
  EXPECT_EQ(inMemory("FooterFontSize"), "9.500000");
  EXPECT_EQ(OptionsMgr::printFontForHeader(), (FontDescription{"Helvetica", 12}));
  EXPECT_EQ(OptionsMgr::printFontForFooter(), (FontDescription{"Times-Roman", 9.5}));
  putRaw("FooterFontSize", PlistValue("big"));
  // An unreadable size reads as 0, but the font is still there, because its name is stored.
  // Dereferencing the answer relies on that.
  EXPECT_EQ(OptionsMgr::printFontForFooter()->pointSize, 0);

  OptionsMgr::setCalculatedCellBackColor(Color{0.5, 0.25, 1, 1});
  // The parts are cut, not rounded: 0.5 * 255 = 127.5 gives 127, or 7F, and 0.25 * 255 = 63.75
  // gives 63, or 3F. With rounding the text would be #8040FF.
  EXPECT_EQ(inMemory("CalculatedCellBackColor"), "#7F3FFF");
  putRaw("SpouseBackColor", PlistValue("#12345"));  // unreadable: default again
  EXPECT_EQ(colorText(OptionsMgr::spouseBackColor()), "#FFFFFF");
  // The reading replaced the bad text in the dictionary instead of merely passing over it.
  EXPECT_EQ(inMemory("SpouseBackColor"), "#FFFFFF");

  OptionsMgr::setAutoSaveAfter(15);
  EXPECT_EQ(inMemory("AutoSaveFileAfterEvery"), "15");
  // Digits at the start of the text count and the rest is ignored, so this reads as 10. A text
  // without leading digits gives 0, the same as a missing entry.
  putRaw("AutoSaveFileAfterEvery", PlistValue("10 minutes"));
  EXPECT_EQ(OptionsMgr::autoSaveAfter(), 10);
  putRaw("AutoSaveFileAfterEvery", PlistValue("often"));
  EXPECT_EQ(OptionsMgr::autoSaveAfter(), 0);
}

// Some getters share one stored value: a name set through setRepFirstName is also what pName and
// nameOfRepresentative answer. Changing one of these options therefore changes the others.
TEST_F(Fixture, SharedKeysAliasesAndQuebecChoices) {
  OptionsMgr::setRepFirstName("Marie");
  EXPECT_EQ(OptionsMgr::pName(), "Marie");
  EXPECT_EQ(OptionsMgr::nameOfRepresentative(), "Marie");
  OptionsMgr::setEfileNumber("K1234");
  EXPECT_EQ(OptionsMgr::preparerEfileNumber(), "K1234");
  EXPECT_EQ(OptionsMgr::transmitterEFileNumber(), "K1234");

  OptionsMgr::setPrepTaxpyersNameAsLastYr(true);
  EXPECT_EQ(inMemory("TaxpayersSameName"), "YES");
  EXPECT_TRUE(OptionsMgr::prepTaxpyersNameAsLastYr());
  // As with ZSuppress, only the exact "YES" counts as the true text.
  putRaw("TaxpayersSameName", PlistValue("yes"));
  EXPECT_FALSE(OptionsMgr::prepTaxpyersNameAsLastYr());

  OptionsMgr::setQuePreAssessmentCode("2-MailToPreparer");
  // Only the number before the dash is kept. That makes the stored choice independent of the
  // language: the same "2" is answered as an English or a French text.
  EXPECT_EQ(inMemory("QuebecPreAssessmentCode"), "2");
  OptionsMgr::setMr69AuthType("2-Procuration");
  EXPECT_EQ(inMemory("MR69AuthorizationOrPowerOfAttorney"), "2");
  OptionsMgr::setMr69Authorization("3-Current year and following years");
  EXPECT_EQ(inMemory("MR69Authorization"), "3");
  // Switched after the choices were stored, so the French answers below must be built from the
  // stored numbers and not from the English texts passed in.
  OptionsMgr::setLanguage("French");
  EXPECT_EQ(OptionsMgr::quePreAssessmentCode(), "2-Courrier au pr\xC3\xA9parateur");
  EXPECT_EQ(OptionsMgr::mr69AuthType(), "2-Procuration");
  // The literals are split after \xA9 because a hex escape takes in as many hex digits as follow,
  // and the e of the next word is one.
  EXPECT_EQ(OptionsMgr::mr69Authorization(), "3-L'ann\xC3\xA9" "e courante et les ann\xC3\xA9" "es suivantes");
  EXPECT_EQ(OptionsMgr::modeOfDelivery(), "Papier");  // the list default, in French
}

}  // namespace
}  // namespace ld
