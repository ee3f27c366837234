// Schedule 29 through the engine's script host: each payee's filing texts cut or filled to
// their widths, the payee checks, the postal-code count, and the flags carried over copies.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::schedule29tests {
namespace {

using testing::EngineReturn;

// Appends 30 blanks before cutting, so for n up to 30 the result is exactly n characters, even for
// an empty text; a longer text loses its end.
std::string pad(const std::string& t, size_t n) { return (t + std::string(30, ' ')).substr(0, n); }
// Blocks count from 0 and lie 29 cells apart, so cell(5, 1) is S29_34 and cell(7, 3) is S29_94.
std::string cell(int n, int block) { return "S29_" + std::to_string(n + 29 * block); }

struct Payee {
  const char* what;
  int block;
  const char *name, *address1, *address2, *city, *province, *postal, *country, *code, *amount;
  bool named, incomplete;
  const char *joined, *cityFiled, *postalFiled, *countryFiled, *codeFiled, *amountFiled;
  // A std::string because the rows build it by joining padded pieces; it stays empty when the
  // payee has no name.
  std::string addressBlock;
  bool badCode;
};

// Country 840 is filed whole in its own cell but cut to "84" in the address block. A payment code
// of 12 is filed as 10 and flagged, a blank one is filed as 0, and an amount of 700 without a name
// is filed as 0.
const Payee kPayees[] = {
    {"a whole payee", 0, "Acme Ltd", "1 Main Street", "Suite 5", "London", "13", "SW1A 1AA", "840", "3", "5000", true,
     false, "1 Main Street*Suite 5", "London", "SW1A 1AA", "840", "3", "5000",
     pad("1 Main Street", 30) + pad("Suite 5", 30) + pad("London", 30) + "13" + "84" + pad("SW1A 1AA", 10), false},
    // Without a city nothing of province, country or postal code is filed.
    {"no city, third block", 2, "Beta", "2 Rue Haute", "", "", "", "K1A 0B1", "840", "1", "100", true, false,
     "2 Rue Haute", "", "", "", "1", "100", pad("2 Rue Haute", 30) + pad("", 30) + pad("", 30) + "  " + "  " + pad("", 10),
     false},
    {"a city and no country", 1, "Gamma", "3 King St", "", "Paris", "5", "", "", "9", "250", true, false, "3 King St",
     "Paris", "", "CA", "9", "250", pad("3 King St", 30) + pad("", 30) + pad("Paris", 30) + "5 " + "CA" + pad("", 10),
     false},
    {"no payment code", 0, "Delta", "4 Elm", "", "", "", "", "", "", "300", true, true, "4 Elm", "", "", "", "0", "300",
     pad("4 Elm", 30) + std::string(74, ' '), false},
    {"a payment code above 9", 3, "Eta", "5 Oak", "", "", "", "", "", "12", "300", true, false, "5 Oak", "", "", "", "10",
     "300", pad("5 Oak", 30) + std::string(74, ' '), true},
    {"an amount and no name", 0, "", "", "", "", "", "", "", "", "700", false, true, "", "", "", "", "0", "0", "", false},
    {"an empty block", 1, "", "", "", "", "", "", "", "", "", false, false, "", "", "", "", "0", "0", "", false},
};

// Each row gets a fresh return, so a value entered in one block cannot affect the next case.
TEST(Schedule29, PayeeTexts) {
  for (const Payee& p : kPayees) {
    SCOPED_TRACE(p.what);
    EngineReturn r;
    r.addPage("S29");
    const int b = p.block;
    // An empty text is skipped, which leaves the cell unentered instead of holding an entered
    // empty string.
    auto put = [&](int n, const char* v) {
      if (*v) r.enterText("S29", cell(n, b), v);
    };
    put(5, p.name);
    put(6, p.address1);
    put(13, p.address2);
    put(16, p.city);
    put(20, p.province);
    put(21, p.postal);
    put(24, p.country);
    if (*p.code) r.enter("S29", cell(7, b), p.code);
    if (*p.amount) r.enter("S29", cell(8, b), p.amount);
    auto text = [&](int n) { return r.read("S29", cell(n, b))->stringValue(); };
    EXPECT_EQ(r.read("S29", cell(4, b))->boolValue(), p.named);
    EXPECT_EQ(r.read("S29", cell(12, b))->boolValue(), p.incomplete);
    // The padded address is 30 blanks even for an empty block, unlike the address block in cell
    // 31, which is then empty.
    EXPECT_EQ(text(9), pad(p.address1, 30));
    EXPECT_EQ(text(14), p.joined);
    EXPECT_EQ(text(17), p.cityFiled);
    EXPECT_EQ(text(22), p.postalFiled);
    EXPECT_EQ(text(25), p.countryFiled);
    EXPECT_EQ(r.number("S29", cell(27, b)), p.codeFiled);
    EXPECT_EQ(r.number("S29", cell(28, b)), p.amountFiled);
    EXPECT_EQ(text(31), p.addressBlock);
    // 104 is three lines of 30, two characters each for province and country, and 10 for the
    // postal code.
    EXPECT_EQ(text(31).size(), p.addressBlock.empty() ? 0u : 104u);
    EXPECT_EQ(r.read("S29", cell(32, b))->boolValue(), p.badCode);
    // The include flag follows the amount alone: 700 without a name sets it, while a name without
    // an amount would not.
    EXPECT_EQ(r.read("S29", "IncludeT2S29")->boolValue(), *p.amount != 0);
  }
}

TEST(Schedule29, LongNamesContinue) {
  const std::string name(200, 'a');
  // Cycling through the alphabet makes neighbouring characters differ, so a cut one position off
  // changes the expected text.
  std::string n = name;
  for (size_t i = 0; i < n.size(); ++i) n[i] = static_cast<char>('a' + i % 26);
  struct Case {
    size_t length;
    std::string rest;
  };
  // Lengths sit on both sides of the cuts at 60 and 120. At 200 the rest is 60 characters, an
  // asterisk and 55 more, 116 in all.
  const Case cases[] = {{60, ""},
                        {61, n.substr(60, 1)},
                        {120, n.substr(60, 60)},
                        {121, n.substr(60, 60) + "*" + n.substr(120, 1)},
                        {200, n.substr(60, 60) + "*" + n.substr(120, 55)}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.length);
    EngineReturn r;
    r.addPage("S29");
    r.enterText("S29", "S29_5", n.substr(0, c.length));
    EXPECT_EQ(r.read("S29", "S29_11")->stringValue(), c.rest);
    // Cell 10 keeps the name uncut at every length tested, up to 200.
    EXPECT_EQ(r.read("S29", "S29_10")->stringValue(), n.substr(0, c.length));
  }
}

// Letter, digit, letter, digit, letter, digit once blanks are removed; blanks only pass too.
TEST(Schedule29, PostalCodesNotCanadianAreCounted) {
  struct Case {
    const char* codes[4];
    const char* counted;
  };
  // Lower case passes. In the second case the hyphen, the digits alone and the five-character code
  // each count, giving 3.
  const Case cases[] = {{{"K1A 0B1", "k1a0b1", "   ", ""}, "0"},
                        {{"K1A-0B1", "12345", "K1A0B", "K1A 0B1"}, "3"},
                        {{"SW1A 1AA", "", "", ""}, "1"}};
  for (const Case& c : cases) {
    EngineReturn r;
    r.addPage("S29");
    for (int b = 0; b < 4; ++b)
      if (*c.codes[b]) r.enterText("S29", cell(21, b), c.codes[b]);
    EXPECT_EQ(r.number("S29", "S29_125"), c.counted) << c.codes[0];
  }
}

// Two copies: amounts on the second copy only; an incomplete payee and a bad code on the
// first. The include flag holds from the copy with an amount on; the checks add up.
TEST(Schedule29, FlagsCarryOverCopies) {
  EngineReturn r;
  r.addPage("S29", 2);
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  // S29_34 and S29_36 are the name and payment code of the second block, so one payee is both
  // incomplete and badly coded.
  r.enterText("S29", "S29_34", "No address", 0);
  r.enter("S29", "S29_36", "11", 0);
  r.enterText("S29", "S29_5", "Payee", 1);
  r.enterText("S29", "S29_6", "Street", 1);
  r.enter("S29", "S29_7", "2", 1);
  r.enter("S29", "S29_8", "900", 1);
  // A code below 0 counts as bad too, raising the running count from 1 to 2.
  r.enter("S29", "S29_94", "-1", 1);
  // The only amount, 900, is on the second copy, so the first copy stays out.
  const bool include[] = {false, true};
  const char* bad[] = {"1", "2"};
  for (int i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(r.read("S29", "IncludeT2S29", i)->boolValue(), include[i]);
    EXPECT_EQ(r.number("S29", "S29_1", i), include[i] ? "1" : "0");
    EXPECT_EQ(r.read("S29", "S29_124", i)->boolValue(), include[i]);
    EXPECT_TRUE(r.read("S29", "InvalidS29", i)->boolValue());
    EXPECT_EQ(r.number("S29", "S29BadPaymentCode", i), bad[i]);
  }
  // The second copy's first payee is complete, so its own flag stays off although InvalidS29 is
  // set on that copy.
  EXPECT_FALSE(r.read("S29", "S29_12", 1)->boolValue());
}

}  // namespace
}  // namespace ld::schedule29tests
