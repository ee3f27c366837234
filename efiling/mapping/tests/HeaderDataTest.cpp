// The header data of the year's filing map over a small return: the computed lines (corporation
// type, telephone numbers, addresses, line 270, the business number, the language).
#include <gtest/gtest.h>

#include "TestReturn.h"
#include "efiling/mapping/T2CIFData.h"

namespace ld {
namespace {

class HeaderDataTest : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"ID",
                  {{"ID", {"AddressChanged", "Line020", "Line030", "Line270Yes", "Line270No", "Line956", "Line957",
                "Line959", "Books1", "BookCountry", "BookCode", "MailCountry", "Mail1", "PPercent1"}}},
                  false},
                 {"T2_1", {{"T2_1", {"RCTSub", "Line085"}}, {"T2_8", {"Tongue"}}}, false}});
    include("ID", 1);
    include("T2_1", 1);
    registerYearMaps();
  }
  void flag(const std::string& page, const std::string& cell, bool on) {
    doc->setElementValue(page, 0, cell, on ? TaxValue::initTrue() : TaxValue::initFalse(),
                         false);
  }
  // The value of the record of a line code, "<none>" when the text has none.
  std::string record(const std::string& line) {
    const std::string text = T2CIFData(doc.get()).dotCorString();
    const std::string at = "\n" + line;
    auto p = text.find(at);
    if (p == std::string::npos) return "<none>";
    p += at.size();
    return text.substr(p, text.find('\n', p) - p);
  }
};

TEST_F(HeaderDataTest, ComputedLinesFollowTheirRules) {
  // Corporation type in the filing's codes.
  for (auto [type, code] : std::vector<std::pair<const char*, const char*>>{
           {"6", "1"}, {"4", "5"}, {"5", "4"}, {"3", "3"}, {"1", "1"}, {"4.00000005", "5"}}) {
    doc->setSystemValue("CompanyType", type);
    EXPECT_EQ(record("040"), code) << type;
  }
  // Telephone numbers: ten digits, the last ten, or filled with zeros; none without digits.
  for (auto [typed, filed] : std::vector<std::pair<const char*, const char*>>{{"(613) 555-0147", "6135550147"},
       {"1-613-555-0147", "6135550147"},
       {"555-0147", "5550147000"},
       {"555", "55500000"},
       {"none", "<none>"}}) {
    setText("ID", 0, "Line956", typed);
    EXPECT_EQ(record("956"), filed) << typed;
  }
  // The contact's number goes only while the contact is not the signing officer.
  setText("ID", 0, "Line959", "613 555 0199");
  EXPECT_EQ(record("959"), "6135550199");
  flag("ID", "Line957", true);
  EXPECT_EQ(record("959"), "<none>");
  EXPECT_EQ(record("957"), "1");

  // Head office lines only when the address changed; books lines with Canada by default.
  doc->setSystemValue("CoAddress1", "1 Main St");
  doc->setSystemValue("PCode", "K1A 0B1");
  EXPECT_EQ(record("011"), "<none>");
  flag("ID", "AddressChanged", true);
  EXPECT_EQ(record("011"), "1 Main St");
  EXPECT_EQ(record("018"), "K1A0B1");
  setText("ID", 0, "BookCode", "T2P 1J9");
  EXPECT_EQ(record("038"), "<none>");
  flag("ID", "Line030", true);
  EXPECT_EQ(record("038"), "T2P1J9");
  EXPECT_EQ(record("037"), "CA");
  flag("ID", "Line020", true);
  setText("ID", 0, "MailCountry", "US");
  EXPECT_EQ(record("027"), "US");

  // Line 270: 1 yes, 2 no, nothing when neither, yes when both.
  EXPECT_EQ(record("270"), "<none>");
  flag("ID", "Line270No", true);
  EXPECT_EQ(record("270"), "2");
  flag("ID", "Line270Yes", true);
  EXPECT_EQ(record("270"), "1");

  // Business number digits, "RC" and the program account; a product's share as a percent.
  doc->setSystemValue("BN", "123 456 789");
  setText("T2_1", 0, "RCTSub", "0001");
  EXPECT_EQ(record("001"), "123456789RC0001");
  setNumber("ID", 0, "PPercent1", "0.333333333");
  EXPECT_EQ(record("285"), "33.333");
}

TEST_F(HeaderDataTest, CorrespondenceLanguageFollowsBox) {
  struct Case {
    bool tongue, english;
    const char* code;
  };
  for (const Case& c : {Case{false, true, "1"}, Case{false, false, "2"}, Case{true, true, "2"}, Case{true, false, "1"}}) {
    RuntimeOptions::Hooks h;
    h.yor = [] { return 2013; };
    h.isEnglish = [english = c.english] { return english; };
    h.appConstantValue = [](const std::string&) { return std::string(); };
    RuntimeOptions::setHooks(h);
    flag("T2_8", "Tongue", c.tongue);
    EXPECT_EQ(record("990"), c.code) << c.tongue << c.english;
  }
}

}  // namespace
}  // namespace ld
