// Schedule 28 through the engine's script host: each listed corporation's flags and filing
// texts, the row numbers and counts carried over copies, the business-number check and the
// electing corporation's identification.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"
#include "forms/testing/TypedKeys.h"

namespace ld::schedule28tests {
namespace {

using testing::EngineReturn;

std::string cell(int row, int k) { return "S28_" + std::to_string(10 * row + k); }

struct RowCase {
  const char* what;
  int row;
  const char *name, *number;
  bool box;
  bool inUse, named, incomplete;
  const char *filing, *numberFiled;
  bool namesFiler;
};

// The filing corporation's business number is 123456789.
const RowCase kRows[] = {
    {"an empty row", 1, "", "", false, false, false, false, "", "", false},
    {"a name only", 1, "Acme Ltd", "", false, true, true, true, "Acme Ltd", "", false},
    {"a name, not registered", 4, "Acme Ltd", "", true, true, true, false, "Acme Ltd", "NR", false},
    {"the filer's number with spaces", 7, "Beta Inc", "123 456 789", true, true, true, false, "Beta Inc*FI*123456789",
     "123456789", true},
    {"NR typed as the number", 10, "Gamma", "NR", false, true, true, false, "Gamma*FI*NR", "NR", false},
    {"a full number and no name", 20, "", "123456789RC0001", false, true, false, true, "*FI*123456789RC0001", "", true},
    {"a short number and no name", 2, "", "12345678", false, true, false, false, "*FI*12345678", "", false},
    {"a name of blanks", 3, "   ", "", false, true, true, true, "   ", "", false},
};

TEST(Schedule28, ListedCorporations) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.what);
    EngineReturn r;
    r.addPage("S28");
    r.texts["BN"] = "123456789";
    const std::string n = std::to_string(c.row);
    if (*c.name) r.enterText("S28", "S28Line100" + n, c.name);
    if (*c.number) r.enterText("S28", "S28Line200" + n, c.number);
    if (c.box) r.enter("S28", "S28NR" + n, TaxValue::initBool(true));
    EXPECT_EQ(r.read("S28", cell(c.row, 4))->boolValue(), c.inUse);
    EXPECT_EQ(r.read("S28", cell(c.row, 7))->boolValue(), c.named);
    EXPECT_EQ(r.read("S28", cell(c.row, 9))->boolValue(), c.incomplete);
    EXPECT_EQ(r.read("S28", cell(c.row, 10))->stringValue(), c.filing);
    EXPECT_EQ(r.read("S28", cell(c.row, 12))->stringValue(), c.numberFiled);
    EXPECT_EQ(r.read("S28", cell(c.row, 13))->boolValue(), c.namesFiler);
    EXPECT_EQ(r.number("S28", "S28Error"), c.namesFiler ? "1" : "0");
  }
}

// A name past 60 characters continues in the rest-of-name cell, cut at 175 characters; the
// electing corporation's name follows the same rule.
TEST(Schedule28, LongNamesContinue) {
  std::string n(200, ' ');
  for (size_t i = 0; i < n.size(); ++i) n[i] = static_cast<char>('a' + i % 26);
  struct Case {
    size_t length;
    std::string rest;
  };
  const Case cases[] = {{50, ""},
                        {61, n.substr(60, 1)},
                        {120, n.substr(60, 60)},
                        {121, n.substr(60, 60) + "*" + n.substr(120, 1)},
                        {200, n.substr(60, 60) + "*" + n.substr(120, 55)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EngineReturn r;
    r.addPage("S28");
    r.texts["CompanyName"] = n.substr(0, c.length);
    r.enterText("S28", "S28Line1005", n.substr(0, c.length));
    EXPECT_EQ(r.read("S28", "S28_61")->stringValue(), c.rest);
    EXPECT_EQ(r.read("S28", "S28_9")->stringValue(), c.rest);
    EXPECT_EQ(r.read("S28", "S28_60")->stringValue(), n.substr(0, std::min<size_t>(c.length, 60)));
    EXPECT_EQ(r.read("S28", "S28_8")->stringValue(), n.substr(0, std::min<size_t>(c.length, 60)) + "*FI*");
  }
}

// Two copies: rows numbered 1 to 20 and 21 to 40; the filer named twice on the first copy and
// once on the second; only the copy that names a corporation prints; the first copy's invalid
// number still shows on the last.
TEST(Schedule28, CopiesNumberOnAndCount) {
  EngineReturn r;
  r.addPage("S28", 2);
  r.texts["BN"] = "123 456 789";
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  r.enterText("S28", "S28Line2002", "123456789", 0);
  r.enterText("S28", "S28Line2009", "123456789RC0002", 0);
  r.enterText("S28", "S28Line20015", "123 456 789", 1);
  r.enterText("S28", "S28Line1003", "Named", 0);
  r.enterText("S28", "S28Line2004", "12345678", 0);  // an invalid number on the first copy only
  const char* first[] = {"1", "21"};
  const char* last[] = {"20", "40"};
  const char* errors[] = {"2", "3"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.number("S28", "S28_15", i), first[i]);
    EXPECT_EQ(r.number("S28", "S28_105", i), i == 0 ? "10" : "30");
    EXPECT_EQ(r.number("S28", "nT2S28Entries", i), last[i]);
    EXPECT_EQ(r.number("S28", "S28Page", i), std::to_string(i + 1));
    EXPECT_EQ(r.read("S28", "S28_3", i)->boolValue(), i == 0);
    EXPECT_EQ(r.number("S28", "S28_1", i), i == 0 ? "1" : "0");
    EXPECT_EQ(r.number("S28", "S28Error", i), errors[i]);
    EXPECT_EQ(r.read("S28", "S28_217", i)->boolValue(), i == 0);
    EXPECT_TRUE(r.read("S28", "S28_ValidBN", i)->boolValue());
  }
}

// A row passes with no number, nine valid digits (anything after them aside) or "NR" for a
// corporation not registered; any other first nine characters fail.
TEST(Schedule28, BusinessNumbersChecked) {
  struct Case {
    const char* number;
    bool invalid;
  };
  const Case cases[] = {{"", false},          {"046454286", false}, {"046454286RC0001", false}, {"NR", false},
                        {"12345678", true},   {" 046454286", true}, {"046454287", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.number);
    EngineReturn r;
    r.addPage("S28");
    r.enterText("S28", "S28Line2001", "046454286");
    if (*c.number) r.enterText("S28", "S28Line20017", c.number);
    EXPECT_EQ(r.read("S28", "S28_ValidBN")->boolValue(), c.invalid);
  }
}

TEST(Schedule28, ElectingCorporation) {
  EngineReturn r;
  r.addPage("S28");
  r.texts["CompanyName"] = "Third Corporation Ltd";
  r.texts["BN"] = "123 456 789";
  r.values["FYEnd"] = "2013.365";
  r.given("T2_1", "RCTSub", TaxValue::initString("0001"));
  EXPECT_EQ(r.read("S28", "S28_8")->stringValue(), "Third Corporation Ltd*FI*123456789");
  EXPECT_EQ(r.read("S28", "S28_9")->stringValue(), "");
  EXPECT_EQ(r.read("S28", "S28_10")->stringValue(), "Third Corporation Ltd");
  EXPECT_EQ(r.read("S28", "S28_11")->stringValue(), "123456789RC0001");
  EXPECT_EQ(r.number("S28", "S28_12"), "2013.365");
  EXPECT_EQ(r.number("S28", "S28_6"), "1");
  EXPECT_TRUE(r.read("S28", "S28_5")->boolValue());
  r.enter("S28", "S28Line20", TaxValue::initBool(true));
  EXPECT_FALSE(r.read("S28", "S28_5")->boolValue());
}

TEST(Schedule28, EntryCellsRefuseBadKeys) {
  testing::expectTypedKeys({
      {"S28.S28Line2001", "123456789RC0001", EditCheck::Accepted},
      {"S28.S28Line2001", "123456789RC00011", EditCheck::Refused},
      {"S28.S28Line2001", "NR", EditCheck::Accepted},
      {"S28.S28Line1001", "Any name, Ltd.", EditCheck::Accepted},
  });
}

}  // namespace
}  // namespace ld::schedule28tests
