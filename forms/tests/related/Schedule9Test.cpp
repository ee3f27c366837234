// Schedule 9 through the engine's script host: the row checks, the values prepared for
// filing, and the counts, row numbers and invalid flags carried from copy to copy.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::relatedtests {
namespace {

using testing::EngineReturn;

// Builds a return with one or more copies of page S9, types into row cells and compares what the
// calculated cells then read. The Schedule9 fixture sets the return-wide inputs before it adds the
// page; flag and text read one cell of a chosen copy. The tests go from an untouched page, through
// single rows in a table of cases, to three linked copies whose counts and flags accumulate
// forward. Every test and table case starts from a fresh fixture, so no entry leaks into the next.
const char* P = "S9";

struct Schedule9 : EngineReturn {
  explicit Schedule9(int copies = 1) {
    values["FYEnd"] = "2013.365";
    // Five characters more than the 80 that seeCalc44 keeps, so AnEmptyCopy can tell a cut name
    // from a copied one.
    texts["CompanyName"] = std::string(85, 'C');
    texts["FormsVersion"] = "1.0";
    texts["FormsBuild"] = "7";
    texts["FederalApprovalNo"] = "RC-13-001";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage(P, copies);
  }
  // Copies count from 0: a return built with three copies is read with 0, 1 and 2.
  bool flag(const std::string& cell, int copy = 0) { return read(P, cell, copy)->boolValue(); }
  std::string text(const std::string& cell, int copy = 0) { return read(P, cell, copy)->stringValue(); }
};

TEST(Schedule9, AnEmptyCopy) {
  Schedule9 r;
  for (const char* c : {"IncludeT2S9", "PrintS9", "InvalidS9100", "InvalidS9300", "InvalidS9400", "InvalidS9500",
                        "InvalidS9700", "S9_4", "S9_265", "S9_270"})
    EXPECT_FALSE(r.flag(c)) << c;
  EXPECT_EQ(r.number(P, "nRelateds"), "0");
  EXPECT_EQ(r.number(P, "AssociatedS9"), "0");
  EXPECT_EQ(r.number(P, "T2S9Page"), "1");
  EXPECT_TRUE(r.flag("S9_1"));
  EXPECT_EQ(r.text("S9_2"), "009*55*1");
  EXPECT_EQ(r.number(P, "S9_5"), "1");
  EXPECT_EQ(r.number(P, "RowID9"), "15");
  EXPECT_EQ(r.text("seeCalc44"), std::string(80, 'C'));
  EXPECT_EQ(r.text("S9_263"), "Version: 1.0 - 7 RC-13-001");
}

// One row at a time: what is entered, then the six checks (100, 400, 500, 700 without a book
// value, 700 without a name, 300) and the associated flag.
TEST(Schedule9, RowChecks) {
  struct Entry {
    // The column within row 1: digit 4 becomes cell Related14.
    int digit;
    std::string value;
    bool number;
  };
  struct Case {
    const char* what;
    std::vector<Entry> entries;
    // The cases fill these by position, and c300 stands after both 700 checks. c500 wants shares
    // and percentage together, in columns 5 and 6 or 7 and 8. c700a is shares with a missing or
    // zero book value, so shares of 10 alone raise both. The associated flag is expected for codes
    // 1, 2 and 3, but not for 0 or 4.
    bool c100, c400, c500, c700a, c700b, c300, associated;
  };
  const Case cases[] = {
      {"name only", {{1, "A Ltd", false}}, true, false, false, false, false, false, false},
      {"name, NR, code 3", {{1, "A Ltd", false}, {3, "NR", false}, {4, "3", false}},
       false, false, false, false, false, false, true},
      {"name, country, code 4", {{1, "A Ltd", false}, {2, "1", false}, {4, "4", false}},
       false, false, false, false, false, false, false},
      {"code 0", {{1, "A Ltd", false}, {3, "NR", false}, {4, "0", false}},
       false, true, false, false, false, false, false},
      {"no name, a number and a book value", {{3, "NR", false}, {9, "100", true}},
       true, false, false, false, true, false, false},
      {"15 characters once spaced out",
       {{1, "A", false}, {3, "123456789 RC 0001", false}, {4, "1", false}},
       false, false, false, false, false, false, true},
      {"9 characters", {{1, "A", false}, {3, "123456789", false}, {4, "2", false}},
       false, false, false, false, false, true, true},
      {"shares without a percentage", {{1, "A", false}, {3, "NR", false}, {4, "1", false}, {5, "10", true}},
       false, false, true, true, false, false, true},
      {"a preferred percentage without shares",
       {{1, "A", false}, {3, "NR", false}, {4, "1", false}, {8, "0.5", true}, {9, "1", true}},
       false, false, true, false, false, false, true},
      {"both pairs and a negative book value",
       {{1, "A", false}, {3, "NR", false}, {4, "2", false}, {5, "10", true}, {6, "0.1", true},
        {7, "5", true}, {8, "0.05", true}, {9, "-1", true}},
       false, false, false, false, false, false, true},
      {"shares with a book value of 0",
       {{1, "A", false}, {3, "NR", false}, {4, "2", false}, {7, "5", true}, {8, "0.05", true}, {9, "0", true}},
       false, false, false, true, false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule9 r;
    for (const Entry& e : c.entries) {
      const std::string cell = "Related1" + std::to_string(e.digit);
      if (e.number)
        r.enter(P, cell, e.value.c_str());
      else
        r.enterText(P, cell, e.value);
    }
    EXPECT_EQ(r.flag("S9_265"), c.c100);
    EXPECT_EQ(r.flag("S9_266"), c.c400);
    EXPECT_EQ(r.flag("S9_267"), c.c500);
    EXPECT_EQ(r.flag("S9_268"), c.c700a);
    EXPECT_EQ(r.flag("S9_269"), c.c700b);
    EXPECT_EQ(r.flag("S9_270"), c.c300);
    EXPECT_EQ(r.flag("S9_20"), c.associated);
    EXPECT_EQ(r.flag("InvalidS9100"), c.c100);
    EXPECT_EQ(r.flag("InvalidS9400"), c.c400);
    EXPECT_EQ(r.flag("InvalidS9500"), c.c500);
    // Both 700 checks feed one invalid flag, so either of them sets it.
    EXPECT_EQ(r.flag("InvalidS9700"), c.c700a || c.c700b);
    EXPECT_EQ(r.flag("InvalidS9300"), c.c300);
    EXPECT_EQ(r.number(P, "AssociatedS9"), c.associated ? "1" : "0");
  }
}

TEST(Schedule9, FilingValues) {
  Schedule9 r;
  const std::string longName(70, 'n');
  r.enterText(P, "Related11", longName);
  r.enterText(P, "Related13", "123456789 RC 0001");
  r.enter(P, "Related16", "0.333333333");
  r.enter(P, "Related18", "0.1234567");
  r.enterText(P, "Related21", "Short");
  // The name is cut to 60 characters and the number follows the marker without its blanks, giving
  // 60 + 4 + 15 = 79 characters. Row 2 has no number and files the bare name.
  EXPECT_EQ(r.text("S9_7"), longName.substr(0, 60) + "*FI*123456789RC0001");
  EXPECT_EQ(r.text("S9_19"), "123456789RC0001");
  EXPECT_EQ(r.text("S9_24"), "Short");
  EXPECT_EQ(r.number(P, "S9_16"), "0.33333");
  // Rounded, not cut, to five decimals: cutting 0.1234567 would give 0.12345.
  EXPECT_EQ(r.number(P, "S9_17"), "0.12346");
  r.enterText(P, "Related12", "0");  // the list's "Select" entry
  EXPECT_EQ(r.text("S9_18"), "");
}

TEST(Schedule9, CopiesCarryRowNumbersCountsAndFlags) {
  Schedule9 r(3);
  // Copy 1: two named rows, one associated and one missing its relationship code.
  r.enterText(P, "Related11", "Parent Co", 0);
  r.enterText(P, "Related13", "NR", 0);
  r.enterText(P, "Related14", "1", 0);
  r.enterText(P, "Related21", "Cousin Co", 0);
  r.enterText(P, "Related23", "NR", 0);
  // Copy 2 stays empty; copy 3: one associated row.
  r.enterText(P, "Related151", "Sister Co", 2);
  r.enterText(P, "Related153", "NR", 2);
  r.enterText(P, "Related154", "3", 2);
  // A copy holds 15 rows. S9_5 numbers its first and RowID9 its last, so index 1 starts at 15 + 1
  // = 16 and index 2 ends at 3 * 15 = 45.
  EXPECT_EQ(r.number(P, "S9_5", 1), "16");
  EXPECT_EQ(r.number(P, "RowID9", 2), "45");
  EXPECT_EQ(r.number(P, "T2S9Page", 2), "3");
  EXPECT_FALSE(r.flag("S9_1", 1));
  EXPECT_EQ(r.text("S9_2", 1), "");
  // The count runs on through the empty copy: 2, then 2 + 0, then 2 + 1 = 3.
  EXPECT_EQ(r.number(P, "nRelateds", 0), "2");
  EXPECT_EQ(r.number(P, "nRelateds", 1), "2");
  EXPECT_EQ(r.number(P, "nRelateds", 2), "3");
  EXPECT_EQ(r.number(P, "AssociatedS9", 2), "2");
  EXPECT_TRUE(r.flag("IncludeT2S9", 1));
  EXPECT_TRUE(r.flag("PrintS9", 1));
  EXPECT_TRUE(r.flag("InvalidS9100", 1));  // set on copy 1, carried on
  EXPECT_TRUE(r.flag("InvalidS9100", 2));
  EXPECT_TRUE(r.cellValue(P, "InvalidS9100")->boolValue());
  // Supplies the code Cousin Co lacked, which clears the flag on the later copies too. Code 4 is
  // not an associated one, so the count stays at 2, for Parent Co and Sister Co.
  r.enterText(P, "Related24", "4", 0);
  EXPECT_FALSE(r.flag("InvalidS9100", 2));
  EXPECT_EQ(r.number(P, "AssociatedS9", 2), "2");
  // Not printed when the return is not printed.
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(0)));
  // PrintT2 was replaced through given, not entered on a page, so the calculation is run again
  // before the flag is read.
  r.forceExecution();
  EXPECT_FALSE(r.flag("PrintS9", 2));
}

}  // namespace
}  // namespace ld::relatedtests
