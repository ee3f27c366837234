// Schedule 14 through the engine's script host: the row checks, the fixed-width texts the
// filing takes from a recipient row, and the flags and page number that run from copy to copy.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::reservestests {
namespace {

using testing::EngineReturn;

// Enters recipient rows on page S14 and compares the checks, filed texts and flags that the
// calculation derives from them. The fixture marks the return as printed and adds the copies; row
// types a list of cell and value pairs in order, and text and flag read the results back. The
// tests cover a table of row contents, the exact widths of the address block, the cuts in a long
// name, and the way flags run from one copy to the next.
struct Schedule14 : EngineReturn {
  explicit Schedule14(int copies = 1) {
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage("S14", copies);
  }
  // Row 1's entries by their cells: 5 name, 7 and 14 address lines, 17 city, 21 province,
  // 22 postal code, 25 country, 8 to 12 the amounts.
  void row(const std::vector<std::pair<int, std::string>>& entries, int copy = 0) {
    for (auto& [n, v] : entries) {
      const std::string cell = "S14_" + std::to_string(n);
      // The range covers the amounts of row 1 only; a cell of another row, such as 40, goes
      // through enterText.
      if (n >= 8 && n <= 12)
        enter("S14", cell, v.c_str(), copy);
      else
        enterText("S14", cell, v, copy);
    }
  }
  std::string text(int n, int copy = 0) { return read("S14", "S14_" + std::to_string(n), copy)->stringValue(); }
  bool flag(const std::string& cell, int copy = 0) { return read("S14", cell, copy)->boolValue(); }
};

// Adds 30 blanks and cuts at w, which fills any width up to 30, even from an empty string: "Suite
// 4" grows to 37 characters and is cut back to 30.
std::string pad(const std::string& s, size_t w) { return (s + std::string(30, ' ')).substr(0, w); }

TEST(Schedule14, RowCheckAndFiledTexts) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, std::string>> entries;
    bool incomplete, included;
    std::string province, postal, country;  // kinds 7, 9 and 11 as filed
  };
  const std::vector<std::pair<int, std::string>> full{
      {5, "Acme Consulting"}, {7, "12 Main St"}, {17, "Ottawa"}, {21, "9"}, {22, "K1A 0B1"}, {10, "5000"}};
  // Appends to a copy of full, so the shared row stays as it is. Entries are typed in order and a
  // repeated cell takes the later value: 21 is first "9", then "13".
  auto with = [&](std::vector<std::pair<int, std::string>> more) {
    auto all = full;
    all.insert(all.end(), more.begin(), more.end());
    return all;
  };
  // Anything entered makes the row included, and incomplete until name, address and an amount are
  // there; amounts of zero count as nothing. A ZIP code passes the check but is filed blank. A
  // missing country is filed as CA once the address is given, while a name with just an amount
  // files none.
  const Case cases[] = {
      {"empty", {}, false, false, "", "", ""},
      {"complete without line 2 and country", full, false, true, "9", "K1A 0B1", "CA"},
      {"Quebec, Canada", with({{21, "13"}, {25, "1"}}), false, true, "13", "K1A 0B1", "1"},
      {"postal code in lower case", with({{22, "k1a 0b1"}}), false, true, "9", "k1a 0b1", "CA"},
      {"United States ZIP code", with({{22, "90210"}}), false, true, "9", "", "CA"},
      {"name and amount only", {{5, "Acme"}, {12, "300"}}, true, true, "", "", ""},
      {"amount alone", {{8, "100"}}, true, true, "", "", ""},
      {"city alone", {{17, "Ottawa"}}, true, true, "", "", ""},
      {"country alone", {{25, "1"}}, true, true, "", "", ""},
      {"amounts of zero", {{8, "0"}, {12, "0"}}, false, false, "", "", ""},
      {"complete but no amount", {{5, "Acme"}, {7, "12 Main St"}, {17, "Ottawa"}, {21, "9"}, {22, "K1A 0B1"}},
       true, true, "9", "K1A 0B1", "CA"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule14 r;
    r.row(c.entries);
    EXPECT_EQ(r.flag("S14_136"), c.incomplete);
    EXPECT_EQ(r.flag("InvalidS14"), c.incomplete);
    EXPECT_EQ(r.flag("IncludeT2S14"), c.included);
    EXPECT_EQ(r.flag("S14_135"), c.included);
    EXPECT_EQ(r.text(19), c.province);
    EXPECT_EQ(r.text(23), c.postal);
    EXPECT_EQ(r.text(26), c.country);
  }
}

// Column 200 as filed: 30 + 30 + 30 + 2 + 2 + 10 characters; amounts only on a named row.
TEST(Schedule14, FullAddressAndNamedAmounts) {
  Schedule14 r;
  r.row({{5, "Acme Consulting"}, {7, std::string(45, 'x')}, {14, "Suite 4"}, {17, "Montreal"}, {21, "13"},
         {25, "1"}, {22, "h2x 1y4"}, {8, "1200"}, {11, "800"}});
  const std::string address = r.text(34);
  // The 45 x's are cut to 30, and the one-digit country is padded to two characters, so the block
  // is always 104 long here.
  EXPECT_EQ(address, std::string(30, 'x') + pad("Suite 4", 30) + pad("Montreal", 30) + "13" + "1 " + "h2x 1y4   ");
  EXPECT_EQ(r.text(15), std::string(30, 'x') + "*Suite 4");  // 38 characters
  EXPECT_EQ(r.text(13), std::string(30, 'x'));
  // Each filed amount sits 19 cells after its entry: 8 feeds 27 and 11 feeds 30. Cell 9 was left
  // empty, so 28 reads 0.
  EXPECT_EQ(r.number("S14", "S14_27"), "1200");
  EXPECT_EQ(r.number("S14", "S14_30"), "800");
  EXPECT_EQ(r.number("S14", "S14_28"), "0");
  EXPECT_EQ(r.text(35), "Acme Consulting");
  // Without line 2 the address lines carry no marker; without a name nothing is filed.
  r.enterText("S14", "S14_14", "");
  EXPECT_EQ(r.text(15), std::string(30, 'x'));
  r.enterText("S14", "S14_5", "");
  EXPECT_EQ(r.text(34), "");
  EXPECT_EQ(r.text(15), "");
  EXPECT_EQ(r.text(18), "");
  EXPECT_EQ(r.number("S14", "S14_27"), "0");
  EXPECT_EQ(r.text(20), pad("Montreal", 30));  // the padded city stays
}

TEST(Schedule14, NameBeyondSixtyCharacters) {
  // One letter for each stretch shows where the cuts fall. Characters 61 to 120 come first, then a
  // marker and characters 121 to 175; the 25 d's are dropped. A length of 150 leaves 150 - 120 =
  // 30 c's after the marker.
  const std::string name = std::string(60, 'a') + std::string(60, 'b') + std::string(55, 'c') + std::string(25, 'd');
  const std::pair<size_t, std::string> cases[] = {
      {60, ""},
      {61, "b"},
      {150, std::string(60, 'b') + "*" + std::string(30, 'c')},
      {200, std::string(60, 'b') + "*" + std::string(55, 'c')},
  };
  for (auto& [length, overflow] : cases) {
    SCOPED_TRACE(length);
    Schedule14 r;
    r.row({{5, name.substr(0, length)}});
    EXPECT_EQ(r.text(6), overflow);
    EXPECT_EQ(r.text(35), name.substr(0, length));
  }
}

TEST(Schedule14, CopiesCarryPageInclusionAndInvalidity) {
  {
    Schedule14 r(2);
    r.row({{5, "Acme"}, {12, "300"}});  // no address: incomplete
    r.row({{5, "Beta"}, {7, "1 Rue"}, {17, "Laval"}, {21, "13"}, {22, "H7A 1A1"}, {9, "50"}}, 1);
    for (int copy : {0, 1}) EXPECT_TRUE(r.flag("InvalidS14", copy)) << copy;
    // The second copy's own row is complete; its InvalidS14 is carried over from the first.
    EXPECT_FALSE(r.flag("S14_136", 1));
  }
  Schedule14 r(3);
  // Rows lie 32 cells apart, so 37 is the name (5 + 32) and 40 the first amount (8 + 32).
  r.row({{37, "Beta"}, {38 + 2, "10"}}, 1);  // row 2 of the second copy
  EXPECT_FALSE(r.flag("IncludeT2S14", 0));
  EXPECT_FALSE(r.flag("S14_135", 0));
  for (int copy : {1, 2}) {
    EXPECT_TRUE(r.flag("IncludeT2S14", copy)) << copy;  // an empty copy after a filled one prints
    EXPECT_TRUE(r.flag("S14_135", copy)) << copy;
  }
  EXPECT_TRUE(r.flag("S14_1", 0));
  EXPECT_TRUE(r.flag("S14_2", 0));
  EXPECT_FALSE(r.flag("S14_1", 1));
  EXPECT_EQ(r.number("S14", "S14PageNo", 2), "3");
  EXPECT_TRUE(r.flag("InvalidS14", 2));
  // Flags run forward only: the incomplete row on the second copy marks the third but not the
  // first.
  EXPECT_FALSE(r.flag("InvalidS14", 0));
}

}  // namespace
}  // namespace ld::reservestests
