// Schedule 44: the transferor rows of section 85 transfers (22 a copy) and the flags that carry
// the schedule's answers from copy to copy.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::westerntests {
namespace {

// The cells of row k: the name, business number and date the user types, and the six computed.
struct Row {
  // Row turns a row number into the names of its nine cells, and Section85 types into the first
  // three of them and reads the rest. One test checks a single row against names and numbers of
  // many shapes; another checks the flags that pass from one copy of the schedule to the next. The
  // last two look at the footer text and at the page record, its tab order and its row group.
  explicit Row(int k)
      : name("S44Name" + std::to_string(k)), bn(cell(9 * k)), date("S44Date" + std::to_string(k)),
        named(cell(9 * k - 4)), namedDate(cell(9 * k - 2)), key(cell(9 * k - 1)), incomplete(cell(9 * k + 2)),
        bare(cell(9 * k + 3)), rest(cell(9 * k + 4)) {}
  // Numbered cells repeat every nine: row 1 has its business number in S44_9 and its last cell in
  // S44_13, and row 2 starts at S44_14. Row 22 ends at S44_202, just below the footer cells. The
  // name and date cells have names of their own and stand outside this count.
  static std::string cell(int n) { return "S44_" + std::to_string(n); }
  std::string name, bn, date, named, namedDate, key, incomplete, bare, rest;
};

struct Section85 : testing::EngineReturn {
  // printT2 reaches the page as 1 or 0 on the T2's first page, where the schedule's print flag
  // looks for it. The default is one copy of a return that prints.
  explicit Section85(int copies = 1, bool printT2 = true) {
    addPage("S44", copies);
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(printT2 ? 1 : 0)));
  }
  // An empty argument leaves its cell untouched, which is not the same as typing spaces: a name of
  // two spaces counts as filled in. The date must not be null, since its first character is read
  // to see whether it is empty.
  void fill(int k, const std::string& name, const std::string& bn, const char* date, int copy = 0) {
    const Row r(k);
    if (!name.empty()) enterText("S44", r.name, name, copy);
    if (!bn.empty()) enterText("S44", r.bn, bn, copy);
    if (*date) enter("S44", r.date, date, copy);
  }
  std::string text(const std::string& c, int copy = 0) { return read("S44", c, copy)->stringValue(); }
  bool flag(const std::string& c, int copy = 0) { return read("S44", c, copy)->boolValue(); }
};

// Neighbouring letters always differ, so a cut that is one character off shows up: index 59 is h,
// 60 is i and 61 is j.
std::string letters(int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += static_cast<char>('a' + i % 26);
  return s;
}

TEST(Schedule44, RowCells) {
  const std::string n200 = letters(200);
  struct Case {
    std::string what, name, bn;
    const char* date;
    bool named, incomplete;
    const char* namedDate;
    std::string key, bare, rest;
  };
  // A row is incomplete when some but not all of name, number and date are filled. A complete row
  // gets a key: the first 60 characters of the name, *FI*, and the number without its spaces. The
  // rest cell takes characters 61 to 120, then a star and characters 121 to 175 if there are any;
  // what follows 175 is dropped. The accented case shows that characters are counted and not
  // bytes, as é is the 60th and stays whole.
  const Case cases[] = {
      {"empty", "", "", "", false, false, "0", "", "", ""},
      {"name only", "Maple Holdings Ltd", "", "", true, true, "0", "", "", ""},
      {"date only", "", "", "2013.120", false, true, "0", "", "", ""},
      {"number only", "", "123456782RC0001", "", false, true, "0", "", "123456782RC0001", ""},
      {"complete, spaced number", "Maple Holdings Ltd", "12345 6782 RC 0001", "2013.120", true, false, "2013.12",
       "Maple Holdings Ltd*FI*123456782RC0001", "123456782RC0001", ""},
      {"number of spaces", "Maple", "   ", "2013.120", true, false, "2013.12", "Maple*FI*", "", ""},
      {"name of spaces", "  ", "123456782RC0001", "2013.001", true, false, "2013.001", "  *FI*123456782RC0001",
       "123456782RC0001", ""},
      {"60 characters", n200.substr(0, 60), "1", "2013.001", true, false, "2013.001", n200.substr(0, 60) + "*FI*1", "1",
       ""},
      {"61 characters", n200.substr(0, 61), "1", "2013.001", true, false, "2013.001", n200.substr(0, 60) + "*FI*1", "1",
       n200.substr(60, 1)},
      {"120 characters", n200.substr(0, 120), "1", "2013.001", true, false, "2013.001",
       n200.substr(0, 60) + "*FI*1", "1", n200.substr(60, 60)},
      {"121 characters", n200.substr(0, 121), "1", "2013.001", true, false, "2013.001",
       n200.substr(0, 60) + "*FI*1", "1", n200.substr(60, 60) + "*" + n200.substr(120, 1)},
      {"175 characters", n200.substr(0, 175), "1", "2013.001", true, false, "2013.001",
       n200.substr(0, 60) + "*FI*1", "1", n200.substr(60, 60) + "*" + n200.substr(120, 55)},
      {"200 characters", n200, "1", "2013.001", true, false, "2013.001", n200.substr(0, 60) + "*FI*1", "1",
       n200.substr(60, 60) + "*" + n200.substr(120, 55)},
      {"accented name past 60", std::string(59, 'x') + "éèà", "1", "2013.001", true, false, "2013.001",
       std::string(59, 'x') + "é*FI*1", "1", "èà"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Section85 s;
    s.fill(7, c.name, c.bn, c.date);
    const Row r(7);
    EXPECT_EQ(s.flag(r.named), c.named);
    // The date is read as a number, so 2013.120 comes back as 2013.12. It is shown only for a
    // named row; a date without a name gives 0.
    EXPECT_EQ(s.number("S44", r.namedDate), c.namedDate);
    EXPECT_EQ(s.text(r.key), c.key);
    EXPECT_EQ(s.flag(r.incomplete), c.incomplete);
    EXPECT_EQ(s.text(r.bare), c.bare);
    EXPECT_EQ(s.text(r.rest), c.rest);
    // A date alone makes the schedule count as used, even where the row is incomplete.
    EXPECT_EQ(s.flag("IncludeT2S44"), *c.date != 0);
    // Row 7 is the single row filled, so the flag for the whole schedule has to equal the flag of
    // that row.
    EXPECT_EQ(s.flag("InvalidS44"), c.incomplete);
  }
}

TEST(Schedule44, AnswersCarryOverCopies) {
  struct Case {
    const char* what;
    bool firstDate, secondDate, firstIncomplete, printT2;
    bool include[2], first[2], invalid[2], prints[2];
  };
  // The answers pass forward, never back. A date on the first copy sets IncludeT2S44 on both, a
  // date on the second leaves the first false, and an incomplete row on the first marks both as
  // invalid. S44_2 is true just on a dated first copy. The print flag is the include flag, held
  // false when the T2 does not print.
  const Case cases[] = {
      {"only the second copy dated", false, true, false, true,
       {false, true}, {false, false}, {false, false}, {false, true}},
      {"first copy dated", true, false, false, true, {true, true}, {true, false}, {false, false}, {true, true}},
      {"incomplete first copy", true, false, true, true, {true, true}, {true, false}, {true, true}, {true, true}},
      {"return not printed", true, true, false, false, {true, true}, {true, false}, {false, false}, {false, false}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Section85 s(2, c.printT2);
    if (c.firstDate) s.fill(3, "First Transferor Inc", "123456782RC0001", "2013.200", 0);
    // Row 22 is the last of the copy, so the check is known to reach the end of the rows and not
    // just the first ones.
    if (c.firstIncomplete) s.fill(22, "No Number Ltd", "", "", 0);
    if (c.secondDate) s.fill(1, "Second Transferor Inc", "888888884RC0001", "2013.300", 1);
    for (int copy = 0; copy < 2; ++copy) {
      SCOPED_TRACE(copy);
      // Copies are counted from 0 in the test and from 1 on the form.
      EXPECT_EQ(s.number("S44", "S44Page", copy), std::to_string(copy + 1));
      EXPECT_EQ(s.flag("IncludeT2S44", copy), c.include[copy]);
      EXPECT_EQ(s.flag("S44_2", copy), c.first[copy]);
      EXPECT_EQ(s.number("S44", "S44_1", copy), c.first[copy] ? "1" : "0");
      EXPECT_EQ(s.flag("InvalidS44", copy), c.invalid[copy]);
      EXPECT_EQ(s.flag("S44_205", copy), c.prints[copy]);
    }
  }
}

TEST(Schedule44, HeaderAndFooter) {
  Section85 s;
  // Assigning the whole map replaces any texts set earlier. The footer joins three of them with
  // fixed words and signs, so all three are needed for the wanted line.
  s.texts = {{"CompanyName", "Harbour Freight Ltd."}, {"BN", "123456782RC0001"}, {"FormsVersion", "2013.1"},
             {"FormsBuild", "7"}, {"FederalApprovalNo", "T2-13"}};
  s.values["FYEnd"] = "2013.365";
  EXPECT_EQ(s.text("S44_204"), "Version: 2013.1 - 7 T2-13");
  const auto& p = testing::builtPage("S44");
  // The label keeps its {0} in the page record; the text for it comes from the script named on the
  // next line and not from the record.
  EXPECT_EQ(p.slabel("S44_209")->Text, "Year End:  {0}");
  EXPECT_EQ(p.slabel("S44_209")->ScriptSel, "S44_S44_209_Script:");
}

TEST(Schedule44, PageRecordElementsAndTabChain) {
  const auto& p = testing::builtPage("S44");
  ASSERT_EQ(p.pages.size(), 1u);
  EXPECT_EQ(p.pages[0].Name, "S44");
  EXPECT_EQ(p.pages[0].Width, 816);
  EXPECT_EQ(p.pages[0].Height, 1056);
  EXPECT_EQ(p.pages[0].PrnDepth, 1056);
  EXPECT_EQ(p.pages[0].PrintSelector, "S44_205");
  EXPECT_EQ(p.pages[0].Title, "S44 Section 85");
  EXPECT_EQ(p.pages[0].FTitle, "A44 Paragraphe 85");
  EXPECT_EQ(p.fields.size(), 67u);
  EXPECT_EQ(p.nulls.size(), 138u);
  EXPECT_EQ(p.labels.size(), 14u);
  EXPECT_EQ(p.scriptLabels.size(), 3u);
  EXPECT_EQ(p.lines.size(), 3u);
  const auto tabs = p.tabStops();
  // 22 rows with three typed cells each make 66 stops. The checks below follow the order across a
  // row, name, number, date, and then on to the next row; the size is asserted first because they
  // index the list.
  ASSERT_EQ(tabs.size(), 66u);
  EXPECT_EQ(tabs[0], "S44Name1");
  EXPECT_EQ(tabs[1], "S44_9");
  EXPECT_EQ(tabs[2], "S44Date1");
  EXPECT_EQ(tabs[3], "S44Name2");
  EXPECT_EQ(tabs.back(), "S44Date22");
  // Row group: five fields a row, one record a row.
  int grouped = 0;
  // Each row puts five fields in the group, so 22 rows give the 110 counted here. A field left out
  // of S44List would lower the count even if all the others were right.
  for (auto& [name, g] : p.groupArgs) {
    EXPECT_EQ(g.DataGroupName, "S44List") << name;
    ++grouped;
  }
  EXPECT_EQ(grouped, 110);
  // The position of the last row catches a wrong row spacing, which would add up over the 21 steps
  // from the first row.
  EXPECT_EQ(p.field("S44Date22")->Y, 919);
}

}  // namespace
}  // namespace ld::westerntests
