// Schedule 546 (Ontario annual return) through the engine's script host: what page 1 takes from
// the identification and the T2 return, the filing pieces of the name and postal code, the
// change identifier over the copies of page 2, and page 2's defaults, flags and checks.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedules54_550tests {
namespace {

// Builds a small return with known inputs, reads the schedule's computed cells back by page, cell
// and copy, and compares them with results worked out by hand. These three builders wrap a number,
// a Yes/No or a text as the value a cell takes, and the fixture below loads a baseline return that
// each test then varies. Inputs arrive in two ways: values, texts and given stand for the
// identification and other pages, while enter and enterText type into the schedule itself. Each
// table case builds a fixture of its own, so an entry made for one case can't colour the next.
TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
TaxValuePtr flag(bool b) { return TaxValue::initBool(b); }
TaxValuePtr words(const std::string& t) { return TaxValue::initString(t); }

// Baseline return shared by the tests. The head office country is "US" while the identification's
// is "CA", so a cell showing either one reveals which source it read. Changing a baseline text
// here changes expected values in several tests below.
struct Schedule546 : testing::EngineReturn {
  explicit Schedule546(int copies = 1, bool harmonized = true) {
    // Dates are written as year and day of the year: 2013.365 is the 365th day of 2013, which the
    // schedule files as 20131231.
    values = {{"FYEnd", "2013.365"}, {"FYStart", "2013.001"}};
    texts = {{"CompanyName", "Maple Widgets Inc."}, {"BN", "123456789RC0001"}, {"CoAddress1", "100 King St W"},
             {"CoAddressLine", "Floor 3"}, {"CoCity", "Toronto"}, {"PCode", "M5X 1A9"}, {"POProv", "ON"},
             {"CountryCode", "CA"}, {"OntarioCTNNumber", "0012345"}};
    given("T2_1", "ONHarmonized", flag(harmonized));
    given("T2_1", "HOProvince", words("ON"));
    given("T2_1", "HOCountry", words("US"));
    addPage("S546");
    addPage("S546_2", copies);
  }
  // Copies count from 0 in this and the next two readers, so copy 2 is the third page 2. Page 1
  // has a single copy and uses the default.
  std::string text(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->stringValue();
  }
  bool truth(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->boolValue();
  }
  std::string value(const std::string& page, const std::string& cell, int copy = 0) { return number(page, cell, copy); }
};

TEST(Schedule546, IdentificationComesFromTheReturn) {
  Schedule546 r;
  EXPECT_EQ(r.text("S546", "S546Line100"), "Maple Widgets Inc.");
  EXPECT_EQ(r.text("S546", "S546Line220"), "100 King St W");
  EXPECT_EQ(r.text("S546", "S546Line240"), "Floor 3");
  EXPECT_EQ(r.text("S546", "S546Line250"), "Toronto");
  EXPECT_EQ(r.text("S546", "S546Line260"), "ON");
  EXPECT_EQ(r.text("S546", "S546Line270"), "CA");  // "CA" without reading T2_1's country
  EXPECT_EQ(r.text("S546", "S546Line280"), "M5X 1A9");
  EXPECT_EQ(r.text("S546", "S546_24"), "M5X1A9");
  EXPECT_EQ(r.text("S546", "S546_5"), "20131231");
  EXPECT_EQ(r.text("S546", "S546_2"), "546*55*1");
  EXPECT_EQ(r.text("S546", "S546Line110"), "");  // no incorporation date on H1
  EXPECT_EQ(r.value("S546", "S546Line300"), "1");
  EXPECT_TRUE(r.truth("S546", "PrintT2S546"));
  EXPECT_EQ(r.value("S546_2", "PrintT2S547"), "1");

  // Day 74 of 2005 is 31 + 28 + 15, hence March 15 and the 20050315 expected below.
  r.given("H1", "HOntIncorporation", amount("2005.074"));
  r.given("ID", "Line950", words("Roe"));
  r.given("ID", "Line951", words("Jane"));
  r.texts["CountryCode"] = "ca";  // not "CA": the T2 return's country
  r.texts["CompanyName"] = "";
  // The sources were changed after cells had already been read, so the script is run again before
  // the second round of checks.
  r.forceExecution();
  EXPECT_EQ(r.text("S546", "S546Line110"), "20050315");
  EXPECT_EQ(r.text("S546", "S546Line450"), "Roe");
  EXPECT_EQ(r.text("S546", "S546Line451"), "Jane");
  EXPECT_EQ(r.text("S546", "S546Line270"), "US");
  EXPECT_EQ(r.text("S546", "S546_5"), "20131231");
  EXPECT_EQ(r.text("S546", "S546Line100"), "");
  EXPECT_EQ(r.text("S546", "S546_9"), "");
}

// The Ontario corporation number keeps its leading zeros; a different number typed on the
// Ontario information page stands in its place.
TEST(Schedule546, OntarioCorporationNumberKeptAsTyped) {
  struct Case {
    const char* what;
    const char* h1;  // nullptr: no H1 page
    const char* want;
    bool typedText = false;  // the number as its field holds it, digits kept as typed
  };
  // The numbers are compared by value: 12345 equals 0012345, so the identification's text stands
  // with its zeros, and 0 counts as no number. Only a different, non-zero number replaces it.
  const Case cases[] = {
      {"no Ontario information page", nullptr, "0012345"},
      {"the same number there", "12345", "0012345"},
      {"zero there", "0", "0012345"},
      {"another number there", "7654321", "7654321"},
      {"another number with leading zeros there", "0054321", "0054321", true},
      {"the same number as typed there", "0012345", "0012345", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule546 r;
    // A number can't carry leading zeros, so the cases that expect the H1 page's own digits pass
    // them as text. Without this, "0054321" would arrive as 54321.
    if (c.h1) r.given("H1", "HMCCRNo", c.typedText ? words(c.h1) : amount(c.h1));
    r.forceExecution();
    EXPECT_EQ(r.text("S546", "S546Line120"), c.want);
  }
}

// The name is filed as its first 60 characters in one cell, and the next 60 in another, followed
// by "*" and up to 48 more. The lengths sit on and just past each cut: 120 letters give no "*",
// 121 give "*" and one letter, 168 fill the last piece, and of 200 the last 32 are dropped.
TEST(Schedule546, NameCutIntoTheFilingPieces) {
  auto letters = [](int n) {
    std::string s;
    // The letters cycle through the alphabet, so a piece cut at the wrong place shows: the second
    // piece starts at index 60 with "i" and the third at index 120 with "q".
    for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
    return s;
  };
  for (int n : {0, 60, 61, 120, 121, 168, 200}) {
    SCOPED_TRACE(n);
    Schedule546 r;
    const std::string name = letters(n);
    r.enterText("S546", "S546Line100", name);
    // The length test is needed as well as the cut, because substr throws when its start lies
    // beyond the end of the string, as 60 does for the empty name.
    const std::string piece2 = n <= 60 ? "" : name.substr(60, 60);
    const std::string piece3 = n <= 120 ? "" : "*" + name.substr(120, 48);
    EXPECT_EQ(r.text("S546", "S546_9"), name.substr(0, 60));
    EXPECT_EQ(r.text("S546", "S546_10"), piece2 + piece3);
  }
}

TEST(Schedule546, PostalCodeFiledWithoutBlanks) {
  Schedule546 r;
  r.enterText("S546", "S546Line280", "K1A 0B1");
  EXPECT_EQ(r.text("S546", "S546Line280"), "K1A 0B1");
  EXPECT_EQ(r.text("S546", "S546_24"), "K1A0B1");
}

// Parts 5 and 6 belong on the first copy of page 2, one director or officer on each copy: a
// change on any copy makes line 300 "2" and prints the schedule.
TEST(Schedule546, ChangeIdentifierCountsEveryCopyOfPageTwo) {
  // A null entry stands for the text "Bay St", since names can't be passed as numbers. part5 tells
  // which of the two change flags the entry must raise, and date marks the entry that must also
  // set S546_2_105.
  struct Case {
    const char* what;
    int copy;
    const char *cell, *entry;
    bool part5, date;
  };
  const Case cases[] = {
      {"language on copy 1", 0, "S546Line600", "2", true, false},
      {"mailing address choice on copy 1", 0, "S546Line500", "1", true, false},
      {"street name on copy 1", 0, "S546Line530", nullptr, true, false},
      {"officer's date ceased on copy 3", 2, "S547Line902", "2013.100", false, true},
      {"director's name on copy 2", 1, "S547Line700", nullptr, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The return must not be harmonized here: a harmonized one prints the schedule even without a
    // change, so the later print check would prove nothing.
    Schedule546 r(3, false);
    EXPECT_EQ(r.value("S546", "S546Line300"), "1");
    EXPECT_FALSE(r.truth("S546", "PrintT2S546"));  // not harmonized and nothing changed
    if (c.entry)
      r.enter("S546_2", c.cell, c.entry, c.copy);
    else
      r.enter("S546_2", c.cell, words("Bay St"), c.copy);
    EXPECT_EQ(r.truth("S546_2", "S546Changed", c.copy), c.part5);
    EXPECT_EQ(r.truth("S546_2", "S547Changed", c.copy), !c.part5);
    EXPECT_EQ(r.text("S546_2", "S546_2_19", c.copy), c.part5 ? "" : "547*55*1");
    if (c.date) {
      EXPECT_TRUE(r.truth("S546_2", "S546_2_105", c.copy));
    }
    EXPECT_EQ(r.value("S546", "S546Line300"), "2");
    EXPECT_TRUE(r.truth("S546", "PrintT2S546"));
    EXPECT_EQ(r.value("S546_2", "PrintT2S547", 1), "1");
  }
}

TEST(Schedule546, CertificationChecksOfAHarmonizedReturn) {
  struct Case {
    bool harmonized;
    const char *last, *first, *position;
    bool above3, incomplete;
  };
  // A position above 3 raises one check; a missing first name or a position of 0 raises the other.
  // The last case would meet both conditions, yet neither holds because the return is not
  // harmonized.
  const Case cases[] = {
      {true, "Roe", "Jane", "4", true, false}, {true, "Roe", "Jane", "3", false, false},
      {true, "Roe", "", "1", false, true},     {true, "Roe", "Jane", "0", false, true},
      {false, "", "", "4", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.last) + "/" + c.first + "/" + c.position);
    Schedule546 r(1, c.harmonized);
    r.given("ID", "Line950", words(c.last));
    r.given("ID", "Line951", words(c.first));
    r.enter("S546", "S546Line460", c.position);
    EXPECT_EQ(r.truth("S546", "S546_36"), !c.harmonized);
    EXPECT_EQ(r.truth("S546", "S546_37"), c.above3);
    EXPECT_EQ(r.truth("S546", "S546_38"), c.incomplete);
  }
}

TEST(Schedule546, MailingAddressDefaultsOnChoiceThree) {
  struct Case {
    const char* choice;
    bool changedOnId;
    const char *l510, *l530, *l550, *l560, *l570, *l580, *l590;
  };
  // Choice 2 leaves the address blank. Choice 3 copies the head office address, or the
  // identification's mailing address when Line020 says it changed. The mailing cells are filled in
  // every case, so the middle one shows they are ignored while Line020 is false.
  const Case cases[] = {
      {"2", false, "", "", "", "", "", "", ""},
      {"3", false, "100 King St W", "Floor 3", "", "Toronto", "ON", "CA", "M5X 1A9"},
      {"3", true, "PO Box 9", "Station A", "Suite 5", "Ottawa", "ON", "CA", "K1P 5G4"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.choice) + (c.changedOnId ? " changed" : ""));
    Schedule546 r;
    r.given("ID", "Line020", flag(c.changedOnId));
    for (auto [cell, t] : {std::pair{"Mail1", "PO Box 9"}, {"Mail2", "Station A"}, {"Line023", "Suite 5"},
                           {"Mail3", "Ottawa"}, {"Mail4", "ON"}, {"MailCountry", "CA"}, {"Line028", "K1P 5G4"}})
      r.given("ID", cell, words(t));
    r.enter("S546_2", "S546Line500", c.choice);
    EXPECT_EQ(r.text("S546_2", "S546Line510"), c.l510);
    EXPECT_EQ(r.text("S546_2", "S546Line530"), c.l530);
    EXPECT_EQ(r.text("S546_2", "S546Line550"), c.l550);
    EXPECT_EQ(r.text("S546_2", "S546Line560"), c.l560);
    EXPECT_EQ(r.text("S546_2", "S546Line570"), c.l570);
    EXPECT_EQ(r.text("S546_2", "S546Line580"), c.l580);
    EXPECT_EQ(r.text("S546_2", "S546_2_13"), c.l590);
    std::string filed = c.l590;
    filed.erase(std::remove(filed.begin(), filed.end(), ' '), filed.end());
    EXPECT_EQ(r.text("S546_2", "S546Line590"), filed);
    EXPECT_TRUE(r.truth("S546_2", "S546_2_3"));
    EXPECT_EQ(r.truth("S546_2", "S546_2_5"), c.choice[0] == '3');
  }
}

TEST(Schedule546, PageTwoDirectorAnswerCopyNumberAndChecks) {
  Schedule546 r(3);
  EXPECT_FALSE(r.truth("S546_2", "S547Line795"));
  r.enter("S546_2", "S547Line796", "2012.200");
  EXPECT_TRUE(r.truth("S546_2", "S547Line795"));  // a director date: "1 Yes"
  r.enter("S546_2", "S546_2_38", flag(true));
  EXPECT_FALSE(r.truth("S546_2", "S547Line795"));
  for (int copy = 0; copy < 3; ++copy) EXPECT_EQ(r.value("S546_2", "S547Page", copy), std::to_string(copy + 1));

  struct Case {
    const char *cell, *entry;
    int copy;
    const char* check;
    bool holds;
  };
  const Case cases[] = {
      {"S546Line500", "4", 0, "S546_2_116", true},  {"S546Line500", "-1", 0, "S546_2_116", true},
      {"S546Line500", "3", 0, "S546_2_116", false}, {"S546Line600", "3", 0, "S546_2_117", true},
      {"S546Line600", "2", 0, "S546_2_117", false}, {"S546Line600", "1", 1, "S546_2_118", true},
      {"S546Line600", "1", 0, "S546_2_118", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cell) + "=" + c.entry + " on copy " + std::to_string(c.copy + 1));
    Schedule546 h(2);
    h.enter("S546_2", c.cell, c.entry, c.copy);
    EXPECT_EQ(h.truth("S546_2", c.check, c.copy), c.holds);
    // The same entry on a return that is not harmonized must raise none of these checks.
    Schedule546 n(2, false);
    n.enter("S546_2", c.cell, c.entry, c.copy);
    EXPECT_FALSE(n.truth("S546_2", c.check, c.copy));
  }
}

}  // namespace
}  // namespace ld::schedules54_550tests
