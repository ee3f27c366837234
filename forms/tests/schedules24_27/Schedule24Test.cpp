// Schedule 24: the type-of-operation codes, the predecessor and subsidiary rows with their checks
// and filing texts, the wind-up dates against the tax year, printing and the opening balance sheet.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/EngineReturn.h"
#include "forms/tests/schedules24_27/Built.h"

namespace ld::schedules24_27 {
namespace {

using testing::EngineReturn;
using testing::Kind;

// Drives page S24 through the engine with one small fixture and checks the cells its scripts
// derive. FirstReturn sets the tax year and the values read from other pages, then adds the page;
// the tests enter boxes, names, numbers and dates and read back flags, counts and joined texts.
// Table-driven tests of the rows build a new return for each case, so no entry leaks into the
// next, while the other script tests change one return step by step and depend on the order of
// their entries.
struct FirstReturn : EngineReturn {
  // The baseline is a 365-day year with PrintT2 already 1 but Line071 and Line072 false, so
  // S24_169 stays false until a test turns on one of those lines.
  FirstReturn() {
    values["FYStart"] = "2013.001";
    values["FYEnd"] = "2013.365";
    given("ID", "Line071", TaxValue::initBool(false));
    given("ID", "Line072", TaxValue::initBool(false));
    given("T2_1", "FirstFiling", TaxValue::initDouble(Decimal::parse("0")));
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
    addPage("S24");
  }
  void tick(const std::string& box, bool on = true) { enter("S24", box, TaxValue::initBool(on)); }
  bool flag(const std::string& cell) { return read("S24", cell)->boolValue(); }
  std::string text(const std::string& cell) { return read("S24", cell)->stringValue(); }
};

TEST(Schedule24Layout, CellsAndTabChain) {
  const auto& rec = built("S24");
  EXPECT_EQ(rec.count(Kind::Check), 17u);
  EXPECT_EQ(rec.count(Kind::Field), 37u);
  EXPECT_EQ(rec.count(Kind::Null), 107u);
  EXPECT_EQ(rec.count(Kind::PageFunction), 1u);
  EXPECT_EQ(rec.grouped, 42);  // 6 x 3 and 6 x 4
  const auto* other = rec.check("S2499");
  ASSERT_NE(other, nullptr);
  EXPECT_TRUE(other->IsCalculated && !other->TabStop && !other->DataEntry);
  auto tabs = rec.tabStops();
  ASSERT_GE(tabs.size(), 4u);
  // The boxes are tabbed across two columns, 01, 11, 02, 12, although the codes are joined in
  // numeric order further down.
  EXPECT_EQ(std::vector<std::string>(tabs.begin(), tabs.begin() + 4),
            (std::vector<std::string>{"S2401", "S2411", "S2402", "S2412"}));
  EXPECT_EQ(tabs[15], "S2410");  // after S2409, the calculated box 99 is skipped
  EXPECT_EQ(tabs[16], "S24PCo1");
  EXPECT_EQ(tabs.back(), "S24Windup6");
  // 16 boxes (17 checks less the calculated S2499), two cells in each of six predecessor rows and
  // four in each of six subsidiary rows: 52 stops.
  EXPECT_EQ(tabs.size(), 16u + 12u + 24u);
  ASSERT_EQ(rec.diags.size(), 3u);
}

TEST(Schedule24Scripts, TypeOfOperationCodes) {
  FirstReturn r;
  // With nothing ticked, box 99 is on by itself and supplies the code; the first tick turns it
  // off.
  EXPECT_TRUE(r.flag("S2499"));
  EXPECT_EQ(r.text("S24Line100"), "99");
  EXPECT_EQ(r.text("S24_39"), "");
  r.tick("S2405");
  EXPECT_FALSE(r.flag("S2499"));
  EXPECT_EQ(r.text("S24_35"), "");
  EXPECT_EQ(r.text("S24Line100"), "05");
  // Box 05 has to be cleared first, or its code would stay in the joined texts expected below.
  r.tick("S2405", false);
  r.tick("S2402");
  r.tick("S2411");
  EXPECT_EQ(r.number("S24", "S24_38"), "1");
  EXPECT_EQ(r.number("S24", "S24_40"), "1");
  EXPECT_EQ(r.text("S24Line100"), "0211");
  r.tick("S2410");
  r.tick("S2417");
  EXPECT_EQ(r.number("S24", "S24_38"), "2");
  EXPECT_EQ(r.number("S24", "S24_40"), "2");
  // Codes come out in numeric order, not in the order ticked: 02, 11, 10, 17 were ticked and 02,
  // 10, 11, 17 are joined. The two counts split them as 02 and 10 against 11 and 17.
  EXPECT_EQ(r.text("S24Line100"), "02101117");
}

TEST(Schedule24Scripts, PredecessorRows) {
  struct Case {
    const char* what;
    bool amalgamation;
    const char *name, *bn;
    bool error, validBN;
    const char *marked, *plain;
  };
  // The error flag marks a row that disagrees with the amalgamation answer: with one, a name
  // without a number or a number without a name; without one, both filled in. A number that fails
  // its check leaves that flag alone and clears only validBN, and a blank number counts as valid.
  // The marked text needs a name as well as a number, while the plain text needs just the number;
  // both drop spaces.
  const Case cases[] = {
      {"empty, amalgamation", true, "", "", false, true, "", ""},
      {"empty, no amalgamation", false, "", "", false, true, "", ""},
      {"name only, amalgamation", true, "Old Co", "", true, true, "", ""},
      {"name only, no amalgamation", false, "Old Co", "", false, true, "", ""},
      {"number only, amalgamation", true, "", "123456782RC0001", true, true, "", "123456782RC0001"},
      {"both, amalgamation", true, "Old Co", "123 456 782 RC0001", false, true, "FI*123456782RC0001", "123456782RC0001"},
      {"both, no amalgamation", false, "Old Co", "123456782RC0001", true, true, "FI*123456782RC0001",
       "123456782RC0001"},
      {"bad number", true, "Old Co", "123456789RC0001", false, false, "FI*123456789RC0001", "123456789RC0001"},
      {"short bad number", true, "Old Co", "12345", false, false, "FI*12345", "12345"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirstReturn r;
    r.enter("ID", "Line071", TaxValue::initBool(c.amalgamation));
    r.enterText("S24", "S24PCo3", c.name);
    r.enterText("S24", "S24_64", c.bn);
    EXPECT_EQ(r.flag("S24_61"), *c.name != 0);
    EXPECT_EQ(r.flag("S24_65"), c.error);
    EXPECT_EQ(r.flag("ValidBN3"), c.validBN);
    // A count of bad numbers, not a flag: only row 3 is filled, so it is 1 at most.
    EXPECT_EQ(r.number("S24", "ValidAllBN300"), c.validBN ? "0" : "1");
    EXPECT_EQ(r.text("S24_66"), c.marked);
    EXPECT_EQ(r.text("S24_67"), c.plain);
    EXPECT_EQ(r.text("S24_63"), c.name);
    EXPECT_FALSE(r.flag("S24_49"));  // the other rows are untouched
  }
}

std::string longName(size_t n) {
  std::string s;
  // The letter changes every ten characters, so position 60 starts the g's and position 120 the
  // m's. A piece cut at the wrong place then differs from the expected one, which a run of one
  // letter would hide.
  for (size_t i = 0; i < n; ++i) s += static_cast<char>('a' + (i / 10) % 26);
  return s;
}

TEST(Schedule24Scripts, NameContinuations) {
  const std::string n = longName(200);
  struct Case {
    size_t length;
    std::string want;
  };
  // The first 60 characters belong to another cell. The continuation takes the next 60, then a
  // star and up to 55 more, so a 200-character name is cut at 175. At exactly 120 there is no
  // star.
  const Case cases[] = {{60, ""},
                        {61, n.substr(60, 1)},
                        {120, n.substr(60, 60)},
                        {121, n.substr(60, 60) + "*" + n.substr(120, 1)},
                        {200, n.substr(60, 60) + "*" + n.substr(120, 55)}};
  FirstReturn r;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.length);
    r.enterText("S24", "S24PCo1", n.substr(0, c.length));
    EXPECT_EQ(r.text("S24_52"), c.want);
    r.enterText("S24", "S24SubCo4", n.substr(0, c.length));
    EXPECT_EQ(r.text("S24_139"), c.want);
    EXPECT_EQ(r.text("S24_137"), n.substr(0, std::min<size_t>(60, c.length)));
  }
}

TEST(Schedule24Scripts, SubsidiaryRowsAndWindupDates) {
  struct Case {
    const char* what;
    const char *name, *bn, *start, *windup;
    bool valid;
    const char* outside;
    const char* text;
  };
  // Dates are year and day of year, so 2012.366 is the day before 2013.001. Both ends of the tax
  // year count as inside. An empty row is valid, but a started one needs its name, a good number
  // and both dates. The joined text does not wait for validity: a bad number is still joined, and
  // a name alone appears without the FI mark.
  const Case cases[] = {
      {"empty", "", "", "0", "0", true, "0", ""},
      {"complete", "Sub Ltd", "123 456 782 RC0001", "2013.100", "2013.200", true, "0", "Sub Ltd*FI*123456782RC0001"},
      {"no commencement", "Sub Ltd", "123456782RC0001", "0", "2013.200", false, "0", "Sub Ltd*FI*123456782RC0001"},
      {"bad number", "Sub Ltd", "123456789RC0001", "2013.100", "2013.200", false, "0", "Sub Ltd*FI*123456789RC0001"},
      {"name only", "Sub Ltd", "", "0", "0", false, "0", "Sub Ltd"},
      {"wind-up on the first day", "Sub Ltd", "123456782RC0001", "2012.300", "2013.001", true, "0",
       "Sub Ltd*FI*123456782RC0001"},
      {"wind-up on the last day", "Sub Ltd", "123456782RC0001", "2013.100", "2013.365", true, "0",
       "Sub Ltd*FI*123456782RC0001"},
      {"wind-up the day before", "", "", "0", "2012.366", false, "1", ""},
      {"wind-up the day after", "", "", "0", "2014.001", false, "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FirstReturn r;
    r.enterText("S24", "S24SubCo3", c.name);
    r.enterText("S24", "S24_121", c.bn);
    r.enter("S24", "S24Start3", c.start);
    r.enter("S24", "S24Windup3", c.windup);
    EXPECT_EQ(r.flag("S24Part3Validrow3"), c.valid);
    // The other five rows are empty and so valid, which makes this diagnostic the exact opposite
    // of row 3's own flag.
    EXPECT_EQ(r.flag("S24Part3ValidrowsDiag"), !c.valid);
    EXPECT_EQ(r.number("S24", "S24_126"), c.outside);
    EXPECT_EQ(r.flag("S24_172"), std::string(c.outside) == "1");
    EXPECT_EQ(r.text("S24_125"), c.text);
  }
}

TEST(Schedule24Scripts, SecondSubsidiaryFollowsTheFirstRow) {
  FirstReturn r;
  r.enterText("S24", "S24SubCo2", "Second Sub");
  EXPECT_EQ(r.text("S24_113"), "Second Sub");  // row 1 empty, so valid
  r.enterText("S24", "S24SubCo1", "First Sub");  // row 1 now incomplete
  // A name alone makes row 1 invalid, as in the name only case above, and that withholds the text
  // of row 2 although row 2 itself has not changed.
  EXPECT_EQ(r.text("S24_113"), "");
  EXPECT_EQ(r.text("S24_115"), "");
}

TEST(Schedule24Scripts, PrintingAndOpeningBalanceSheet) {
  FirstReturn r;
  EXPECT_FALSE(r.flag("S24_169"));
  r.enter("ID", "Line072", TaxValue::initBool(true));
  EXPECT_TRUE(r.flag("S24_169"));
  r.enter("T2_1", "PrintT2", "0");
  EXPECT_FALSE(r.flag("S24_169"));

  EXPECT_FALSE(r.flag("S24_170"));
  EXPECT_TRUE(r.included.empty());
  // PrintT2 is still 0 here, so the opening balance sheet is shown not to depend on printing.
  r.enter("T2_1", "FirstFiling", "1");
  EXPECT_TRUE(r.flag("S24_170"));
  EXPECT_EQ(r.included, std::vector<std::string>{"S101S"});
  r.enter("T2_1", "FirstFiling", "0");
  EXPECT_FALSE(r.flag("S24_170"));
  // Taking back the first filing clears the flag but does not remove the form already included.
  EXPECT_TRUE(r.forms.count("S101S"));
}

}  // namespace
}  // namespace ld::schedules24_27
