// Part 1 of the claim: the claimant, the tax year as text, the number of projects, the contacts,
// line 151 with the partner table and its checks, the forms the page brings in.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

// Takes the figure as text so that a case table can hold it as written;
// PartnerRowsAndLineOneFiftyOne passes its percentages through here as fractions, "0.25" for 25
// percent.
TaxValuePtr num(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
TaxValuePtr yes() { return TaxValue::initBool(true); }

// Exact, case-sensitive search of the names in the return's included list. The tests call it after
// forceExecution, so a false result tells that the run left the page out and not that nothing has
// run yet.
bool brought(const testing::EngineReturn& r, const std::string& page) {
  return std::find(r.included.begin(), r.included.end(), page) != r.included.end();
}

// Looks only at what the page hands over while it is built: sizes, titles, tab order, groups and
// script names. No return is calculated here; the values are tested further down.
TEST(ClaimPage, RecordTabChainRowGroupAndScripts) {
  const PageCallRecorder& rec = testing::builtPage("T661");
  // ASSERT and not EXPECT, because the checks below read the record of that single page call and
  // would mean nothing if the page had been built twice or not at all.
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.Width, 816);
  EXPECT_EQ(rec.page.Height, 1143);
  EXPECT_EQ(rec.page.PrnDepth, 1056);
  EXPECT_TRUE(rec.splitVariant);
  EXPECT_EQ(rec.page.PrintSelector, "T661_106");
  EXPECT_EQ(rec.page.Title, "S32 SR&ED");
  EXPECT_EQ(rec.page.FTitle, "A32 RS&DE");
  EXPECT_TRUE(rec.registeredPages.empty());

  // The vectors are compared whole, so a change in the order of the page functions fails as surely
  // as a missing one.
  std::vector<std::string> functions;
  for (auto& f : rec.pageFunctions) functions.push_back(f.Name);
  EXPECT_EQ(functions, (std::vector<std::string>{"T661_104", "T661_105", "T661_107"}));

  // Six single stops come first, then four for each of the five partner rows, 26 in all. The box
  // for code 1, T661_29, comes before S32Line151, the box for code 2.
  std::vector<std::string> tabs{"T661_21", "S32Line115", "S32Line120", "S32Line125", "T661_29", "S32Line151"};
  // Partner rows lie 12 cell numbers apart, so the typed cells are 38 to 41 in the first row, 50
  // to 53 in the second and 86 to 89 in the fifth. Tabbing goes across a row before it goes down.
  for (int r = 0; r < 5; ++r)
    for (int f = 38; f <= 41; ++f) tabs.push_back("T661_" + std::to_string(f + 12 * r));
  EXPECT_EQ(rec.tabStops(), tabs);

  // Each record: the name flag as origin, then name, percentage and business number.
  ASSERT_EQ(rec.groupArgs.size(), 20u);
  // The expected position is worked out from the cell's own number after the prefix "T661_".
  // T661_52 gives 52 - 37 = 15, so record 15 / 12 = 1 and field 15 % 12 + 1 = 4. Records count
  // from 0 and fields from 1; the origin is the cell with remainder 0, such as T661_49.
  for (auto& [name, g] : rec.groupArgs) {
    EXPECT_EQ(g.DataGroupName, "S32Line150") << name;
    const int n = std::stoi(name.substr(5));
    EXPECT_EQ(g.RecordNumber, (n - 37) / 12) << name;
    EXPECT_EQ(g.FieldIndex, (n - 37) % 12 + 1) << name;
    EXPECT_EQ(g.GroupOrigin, (n - 37) % 12 == 0) << name;
  }
  // Samples the fourth typed cell of the first, second and fifth rows: 41, 41 + 12 and 41 + 48.
  for (const char* c : {"T661_41", "T661_53", "T661_89"}) EXPECT_EQ(rec.field(c)->TaxFormat, "SINFormatter2");
  EXPECT_EQ(rec.field("T661_3")->Kerning, 15);
  EXPECT_EQ(rec.field("T661_6")->Kerning, 8);
  EXPECT_EQ(rec.radio("S32Line151")->GroupName, rec.radio("T661_29")->GroupName);

  // The scripts are methods of a registered class and are found by name. The ASSERT below is
  // needed because the loop dereferences cls.
  auto cls = ClassRegistry::shared().find("T661T22013");
  ASSERT_TRUE(cls);
  int scripts = 0;
  // respondsTo adds 1 or 0, so cells without a script may stand in the list. The selector puts
  // "T661_" before the full cell name, which gives T661_T661_7_Script: for cell T661_7. A script
  // that is renamed on one side only lowers the count.
  for (const std::string& c : rec.valueCells()) scripts += cls->respondsTo("T661_" + c + "_Script:");
  EXPECT_EQ(scripts, 76);
}

// Checks that the start and end of the tax year come out in three pieces each: the month, the day
// and the whole date as eight digits. The rest of the page's fixed texts and the claimant's
// details are read in the same run.
TEST(ClaimPage, TaxYearClaimantAndPageTexts) {
  struct Case {
    const char *start, *end, *language;
    const char *m1, *d1, *from, *m2, *d2, *to, *page;
  };
  // Dates go in as year and day of the year: 2012.032 is day 32, February 1, and 2013.365 is
  // December 31. Month and day are filed without a leading zero ("2", "1"), while the whole date
  // is padded ("20120201"). The first year crosses a calendar year end; the second case also
  // switches the page text to French.
  const Case cases[] = {
      {"2012.032", "2013.031", "0", "2", "1", "20120201", "1", "31", "20130131", "Page 1 of 7"},
      {"2013.001", "2013.365", "1", "1", "1", "20130101", "12", "31", "20131231", "Page 1 de 7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    testing::EngineReturn r;
    r.values = {{"FYStart", c.start}, {"FYEnd", c.end}, {"Language", c.language}};
    r.texts = {{"CompanyName", "Maple Labs Inc."}, {"BN", "123456789RC0001"}};
    r.addPage("T661");
    r.forceExecution();
    EXPECT_EQ(r.read("T661", "T661_7")->stringValue(), c.m1);
    EXPECT_EQ(r.read("T661", "T661_9")->stringValue(), c.d1);
    EXPECT_EQ(r.read("T661", "T661_6")->stringValue(), c.from);
    EXPECT_EQ(r.read("T661", "T661_14")->stringValue(), c.m2);
    EXPECT_EQ(r.read("T661", "T661_16")->stringValue(), c.d2);
    EXPECT_EQ(r.read("T661", "T661_11")->stringValue(), c.to);
    EXPECT_EQ(r.read("T661", "T661_102")->stringValue(), c.page);
    EXPECT_EQ(r.read("T661", "S32Line010")->stringValue(), "Maple Labs Inc.");
    EXPECT_EQ(r.read("T661", "T661_3")->stringValue(), "123456789RC0001");
    EXPECT_EQ(r.number("T661", "T661_1"), "1");
    // Twelve cells three numbers apart hold the numbers 1 to 12: T661_108 holds 1, T661_111 holds
    // 2 and T661_141 holds 12.
    for (int k = 0; k < 12; ++k) EXPECT_EQ(r.number("T661", "T661_" + std::to_string(108 + 3 * k)), std::to_string(k + 1));
  }
}

// The contact's own name and telephone come first, and the officer's are the fallback. The two are
// chosen apart from each other: in the last case the name is the contact's and the telephone the
// officer's.
TEST(ClaimPage, ContactFromTheIdentification) {
  struct Case {
    const char *contact, *first, *last, *contactPhone, *officerPhone;
    const char *name, *phone;
  };
  // Without a contact the name is put together from first and last name. A missing last name
  // leaves no space behind ("Jane"), but a missing first name leaves the space in front (" Roe").
  // A telephone of ten zeros counts as blank, so 4165550100 is used in its place; with both blank
  // the result is blank too.
  const Case cases[] = {
      {"", "Jane", "", "", "4165550100", "Jane", "4165550100"},
      {"", "", "Roe", "", "", " Roe", ""},
      {"", "Jane", "Roe", "6135550199", "4165550100", "Jane Roe", "6135550199"},
      {"Pat Doe", "Jane", "Roe", "0000000000", "4165550100", "Pat Doe", "4165550100"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    testing::EngineReturn r;
    r.addPage("ID");
    r.addPage("T661");
    r.enterText("ID", "Line958", c.contact);
    r.enterText("ID", "Line951", c.first);
    r.enterText("ID", "Line950", c.last);
    r.enterText("ID", "Line959", c.contactPhone);
    r.enterText("ID", "Line956", c.officerPhone);
    // These two numbers are typed on the claim page itself and must arrive in their copies as
    // typed, dots included; they do not replace the telephone taken from the identification.
    r.enterText("T661", "T661_21", "9055550142");
    r.enterText("T661", "S32Line120", "519.555.0111");
    r.forceExecution();
    EXPECT_EQ(r.read("T661", "S32Line100")->stringValue(), c.name);
    EXPECT_EQ(r.read("T661", "T661_20")->stringValue(), c.phone);
    EXPECT_EQ(r.read("T661", "S32Line105")->stringValue(), c.phone);
    EXPECT_EQ(r.read("T661", "S32Line110")->stringValue(), "9055550142");
    EXPECT_EQ(r.read("T661", "T661_27")->stringValue(), "519.555.0111");
    EXPECT_EQ(r.read("T661", "T661_28")->stringValue(), "");
  }
}

// One partner row (row 1 or row 2) against the counts and flags the diagnostics page reads, and
// the code of line 151 that follows from them.
TEST(ClaimPage, PartnerRowsAndLineOneFiftyOne) {
  // The upper members are typed and the lower ones expected. The member missing counts the blank
  // ones among name, percentage, business number and SIN; a percentage of 0 counts as blank even
  // though it is entered.
  struct Case {
    const char* what;
    int row;  // 0 or 1
    const char *name, *percent, *bn, *sin;
    int box;  // 0 none, 1 or 2
    int missing;
    bool noName, badCount, three, badBn;
    const char *percentFiled, *idFiled;
    int code;
  };
  // A row is in order with one entry missing (only one of the two numbers is needed) or with all
  // four missing (row not used). With 0, 2 or 3 missing badCount is set, and with 3 missing the
  // member three is set as well. If both numbers are given, the business number is the one filed.
  // In "name only" the three missing entries turn code 2 into 0, but code 1 stays when box 1 is
  // ticked.
  const Case cases[] = {
      {"complete row, BN with spaces", 0, "Acme", "0.25", "123456789 RC 0001", "", 2, 1, false, false, false, false,
       "25", "123456789RC0001", 2},
      {"same in row 2 keeps the spaces", 1, "Acme", "0.25", "123456789 RC 0001", "", 2, 1, false, false, false, false,
       "25", "123456789 RC 0001", 2},
      {"SIN only", 0, "Beta", "0.3333", "", "046454286", 2, 1, false, false, false, false, "33.33", "046454286", 2},
      {"both numbers", 0, "Acme", "0.5", "123456789RC0001", "046454286", 2, 0, false, true, false, false, "50",
       "123456789RC0001", 2},
      {"name only", 0, "Acme", "0", "", "", 2, 3, false, true, true, false, "0", "", 0},
      {"name only, box 1", 0, "Acme", "0", "", "", 1, 3, false, true, true, false, "0", "", 1},
      {"short BN without a name", 0, "", "0.1", "12345678RC0001", "", 0, 2, true, true, false, true, "10",
       "12345678RC0001", 0},
      {"empty row", 0, "", "0", "", "", 2, 4, true, false, false, false, "0", "", 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EngineReturn r;
    r.addPage("T661");
    // Turns a first-row cell number into the one of the row under test: cell(40) is T661_40 for
    // row 0 and T661_52 for row 1.
    auto cell = [&](int k) { return "T661_" + std::to_string(k + 12 * c.row); };
    // Blank texts are not entered at all, so the cell stays untouched as it would for a user who
    // skipped it. The percentage is entered in each case, 0 included.
    if (*c.name) r.enterText("T661", cell(38), c.name);
    r.enter("T661", cell(39), num(c.percent));
    if (*c.bn) r.enterText("T661", cell(40), c.bn);
    if (*c.sin) r.enterText("T661", cell(41), c.sin);
    if (c.box == 1) r.enter("T661", "T661_29", yes());
    if (c.box == 2) r.enter("T661", "S32Line151", yes());
    r.forceExecution();
    EXPECT_EQ(r.read("T661", cell(37))->boolValue(), *c.name != 0);
    // The percentage is typed as a fraction and filed as a percent figure: 0.3333 becomes 33.33.
    EXPECT_EQ(r.number("T661", cell(42)), c.percentFiled);
    EXPECT_EQ(r.read("T661", cell(43))->stringValue(), c.idFiled);
    EXPECT_EQ(r.read("T661", cell(44))->boolValue(), c.noName);
    EXPECT_EQ(r.number("T661", cell(45)), std::to_string(c.missing));
    EXPECT_EQ(r.read("T661", cell(46))->boolValue(), c.badCount);
    EXPECT_EQ(r.read("T661", cell(47))->boolValue(), c.three);
    EXPECT_EQ(r.read("T661", cell(48))->boolValue(), c.badBn);
    // Despite its name, this cell is true when a row has three of its four entries missing, so it
    // is compared with the row's own flag.
    EXPECT_EQ(r.read("T661", "goodDataAtLine153")->boolValue(), c.three);
    EXPECT_EQ(r.number("T661", "T661_31"), std::to_string(c.code));
    // The other four rows stay empty: no name, all four entries missing, nothing else flagged.
    const int other = c.row == 0 ? 1 : 0;
    // One neighbouring row stands for the rest: T661_57 when the first row is typed, T661_45 when
    // the second is. A script that read the wrong row's cells would show up here.
    EXPECT_EQ(r.number("T661", "T661_" + std::to_string(45 + 12 * other)), "4");
    EXPECT_TRUE(r.read("T661", "T661_" + std::to_string(44 + 12 * other))->boolValue());
    EXPECT_FALSE(r.read("T661", "T661_" + std::to_string(46 + 12 * other))->boolValue());
  }
}

// T661_4 is not added as a page, so its PrintSRED is given as a ready value. None of the Ontario
// conditions is set, which is why schedules 508 and 566 must stay out.
TEST(ClaimPage, ProjectsPrintingAndFormsBroughtIn) {
  testing::EngineReturn r;
  r.given("T661_4", "PrintSRED", yes());
  r.addPage("T661_2", 3);
  r.addPage("T661");
  // The last argument is the copy, counted from 0, so the second of the three copies has no title.
  // The project number still reaches 3, because counting goes on after the first title, while
  // T661_104 comes to 2.
  r.enterText("T661_2", "S32Line200", "Alloy", 0);
  r.enterText("T661_2", "S32Line200", "Coating", 2);
  r.forceExecution();
  EXPECT_EQ(r.number("T661", "S32Line050"), "3");
  EXPECT_EQ(r.number("T661_2", "T661_2_4", 0), "3");
  EXPECT_TRUE(r.read("T661", "T661_106")->boolValue());
  EXPECT_EQ(r.number("T661", "T661_104"), "2");
  EXPECT_TRUE(brought(r, "T661_2"));
  EXPECT_TRUE(brought(r, "T661_4"));
  EXPECT_FALSE(brought(r, "S508"));
  EXPECT_FALSE(brought(r, "S566"));
}

// The Ontario schedules: both need a return of several jurisdictions with schedule 5's line 013 and
// Ontario's harmonized tax; schedule 508 also needs the claim included on the expenditures page.
TEST(ClaimPage, OntarioSchedulesBroughtIn) {
  struct Case {
    const char* province;
    bool line013, harmonized, claimed;
    bool s508, s566;
  };
  const Case cases[] = {
      {"12", true, true, true, true, true},   {"12", true, true, false, false, true},
      {"12", false, true, true, false, false}, {"12", true, false, true, false, false},
      {"5", true, true, true, false, false},
  };
  for (const Case& c : cases) {
    // The label is built from the inputs because the table has no description; the fourth case
    // shows as "12 013 claimed".
    SCOPED_TRACE(std::string(c.province) + (c.line013 ? " 013" : "") + (c.harmonized ? " hst" : "") +
                 (c.claimed ? " claimed" : ""));
    testing::EngineReturn r;
    r.values["Province"] = c.province;
    r.given("S5", "S5Line013", TaxValue::initBool(c.line013));
    r.given("T2_1", "ONHarmonized", TaxValue::initBool(c.harmonized));
    r.given("T661_4", "IncludeT2S32", TaxValue::initBool(c.claimed));
    r.addPage("T661");
    r.forceExecution();
    // Both ends are checked: the cells T661_105 and T661_107, which are page functions of this
    // page, and the list of pages brought in. A flag that came on without its schedule would pass
    // the first pair and fail the second.
    EXPECT_EQ(r.read("T661", "T661_105")->boolValue(), c.s508);
    EXPECT_EQ(r.read("T661", "T661_107")->boolValue(), c.s566);
    EXPECT_EQ(brought(r, "S508"), c.s508);
    EXPECT_EQ(brought(r, "S566"), c.s566);
  }
}

}  // namespace
}  // namespace ld::sredtests
