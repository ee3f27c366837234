// Cell scripts of the administrative pages run over a small return, with values worked
// out by hand.
#include <gtest/gtest.h>

#include "forms/testing/PageSheet.h"

namespace ld::admintest {
namespace {

Decimal d(const char* s) { return Decimal::parse(s); }

// The small return, plus what a page builder's document would answer: the label text a
// script label formats, the pages asked for by id and the values of the previous copy.
struct Sheet : t2test::PageSheet {
  // One entry for each include call, in order: whether the page is wanted and its id. A call with
  // false is recorded too, so a test can tell a refusal from a script that never asked.
  std::vector<std::pair<bool, long>> includes;
  std::string label;
  std::map<std::string, TaxValuePtr> previous;
};

// The table's functions receive the general context and need the Sheet behind it. The reference
// cast throws if the script runs over any other kind of context, so this table works only with a
// Sheet.
Sheet& sheet(ScriptCallContext& c) { return dynamic_cast<Sheet&>(c); }
// A missing or null argument reads as an empty text.
std::string arg(const std::vector<TaxValuePtr>& a, size_t i) {
  return i < a.size() && a[i] ? a[i]->stringValue() : std::string();
}

// Extends a copy of the PageSheet table and is built once for all tests. The functions added here
// hold no state of their own; what they record goes to the sheet of the running script, so the
// tests do not disturb each other.
const ScriptFunctionTable& table() {
  static ScriptFunctionTable t = [] {
    ScriptFunctionTable t = t2test::PageSheet::table();
    // The script label's value arrives as an argument and the function answers nothing, so a test
    // has to read it from the sheet's label.
    t.add("FormatLabelSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
      sheet(c).label = arg(a, 0);
      return nullptr;
    }, true);
    t.add("IncludePageBB:DD1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      bool flag = a.size() > 0 && a[0] && a[0]->boolValue();
      // The id goes from decimal to text to long. A missing id becomes -1, which matches no page
      // id the tests expect.
      long id = a.size() > 1 && a[1] ? std::stol(a[1]->doubleValue().toString()) : -1;
      sheet(c).includes.push_back({flag, id});
      return TaxValue::initBool(flag);
    });
    t.add("GetPreviousSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      auto& p = sheet(c).previous;
      auto it = p.find(arg(a, 0) + "." + arg(a, 1));
      // A cell that the previous copy does not hold answers 0, so the numbering of the first copy
      // starts from zero.
      return TaxValue::initDouble(it == p.end() ? Decimal() : it->second->doubleValue());
    });
    return t;
  }();
  return t;
}

// Runs the cell's own script and answers what it assigned (nil when nothing).
TaxValuePtr run(Sheet& s, const std::string& page, const std::string& cell) {
  // Runs one cell directly: finds its script in the library, drops the kept result, runs the
  // script over the sheet and reads the new result back under the same key. A cell without a
  // script fails the check and answers nil, so the caller can still use the value.
  auto def = formbankLibrary()->page(page);
  const formula::ElementDef* e = def ? def->element(cell) : nullptr;
  EXPECT_TRUE(e && e->script) << page << "." << cell;
  if (!e || !e->script) return TaxValue::initNil();
  // Without this a second run that assigns nothing would answer the old value. Only this cell is
  // dropped; results kept for other cells stay.
  s.computed.erase(page + "." + cell);
  EXPECT_TRUE(formula::runScript(*e->script, s, table())) << page << "." << cell;
  auto it = s.computed.find(page + "." + cell);
  return it == s.computed.end() ? TaxValue::initNil() : it->second;
}
std::string text(Sheet& s, const std::string& page, const std::string& cell) {
  return run(s, page, cell)->stringValue();
}
Decimal number(Sheet& s, const std::string& page, const std::string& cell) {
  return run(s, page, cell)->doubleValue();
}
bool flag(Sheet& s, const std::string& page, const std::string& cell) { return run(s, page, cell)->boolValue(); }

class AdminScripts2 : public ::testing::Test {
protected:
  // Runs before every test, since run looks up its scripts in the formbank's library; registering
  // again is allowed.
  void SetUp() override { registerFormbank(); }
};

TEST_F(AdminScripts2, InvoiceTotals) {
  struct Case {
    const char* first;
    const char* second;
    const char* gstRate;  // blank: no preference
    const char* pstRate;  // as stored: the typed percentage over 100
    const char *services, *gst, *pst, *total;
  };
  // In the first row the services are 100 + 50 = 150 and the GST is 150 x 0.05 = 7.5. The PST is
  // taken on the sum of both, 157.5 x 0.08 = 12.6, which gives 170.1 in all. In the second row
  // 33.33 + 4.33 = 37.66.
  const Case cases[] = {
      {"100.00", "50.00", "0.05", "0.08", "150", "7.5", "12.6", "170.1"},
      {"33.33", "", "0.13", "", "33.33", "4.33", "0", "37.66"},  // 4.3329 rounds before the total
      {"100", "", "", "0.08", "100", "0", "8", "108"},
      {"", "", "0.05", "0.08", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.first) + " " + c.second + " " + c.gstRate);
    Sheet s;
    // A blank in the table leaves the cell or preference unset instead of storing zero, so these
    // rows also test what the scripts do with absent input.
    if (*c.first) s.set("Invoice.Invoice_14", c.first);
    if (*c.second) s.set("Invoice.Invoice_24", c.second);
    if (*c.gstRate) s.system["PSTProvinces"] = d(c.gstRate);
    if (*c.pstRate) s.set("Invoice.Invoice_28", c.pstRate);
    EXPECT_EQ(number(s, "Invoice", "Invoice_25"), d(c.services));
    EXPECT_EQ(number(s, "Invoice", "Invoice_26"), d(*c.gstRate ? c.gstRate : "0"));
    EXPECT_EQ(number(s, "Invoice", "Invoice_27"), d(c.gst));
    EXPECT_EQ(number(s, "Invoice", "Invoice_29"), d(c.pst));
    EXPECT_EQ(number(s, "Invoice", "Invoice_30"), d(c.total));
  }
}

TEST_F(AdminScripts2, InvoiceLetterheadAndClient) {
  Sheet s;
  s.texts = {{"PName", "Tremblay CPA"}, {"PCity", "Ottawa"}, {"ProvRes", "Ontario"}, {"PCode", "K1A 0B1"}};
  s.system["BN"] = d("123456789");
  EXPECT_EQ(text(s, "Invoice", "Invoice_1"), "Tremblay CPA");
  // The province set above does not reach this cell; it shows up in Invoice_12 before the postal
  // code.
  EXPECT_EQ(text(s, "Invoice", "Invoice_3"), "Ottawa ");  // the blank stays without a province
  EXPECT_EQ(text(s, "Invoice", "Invoice_5"), "Fax : ");
  EXPECT_EQ(text(s, "Invoice", "Invoice_12"), "Ontario K1A 0B1");
  EXPECT_EQ(text(s, "Invoice", "Invoice_8"), "");
  EXPECT_EQ(number(s, "Invoice", "Invoice_31"), d("123456789"));
}

TEST_F(AdminScripts2, AuthorizationCountsTickedBoxes) {
  // The numbering skips MR69_20, which holds the file number as text and is tested apart.
  const char* boxes[] = {"MR69_11", "MR69_12", "MR69_13", "MR69_14", "MR69_15",
                         "MR69_16", "MR69_17", "MR69_18", "MR69_19", "MR69_21"};
  Sheet none;
  EXPECT_EQ(number(none, "MR69", "PrintMR69"), d("0"));
  Sheet file;  // a file number alone does not count
  file.setText("MR69.MR69_20", "4711");
  EXPECT_EQ(number(file, "MR69", "PrintMR69"), d("0"));
  // The file number stays in place, so the result of 1 comes from the box alone.
  file.setBool("MR69.MR69_19", true);
  EXPECT_EQ(number(file, "MR69", "PrintMR69"), d("1"));
  Sheet all;
  for (const char* b : boxes) all.setBool(std::string("MR69.") + b, true);
  EXPECT_EQ(number(all, "MR69", "PrintMR69"), d("10"));
  // Unticking one box takes the count from 10 to 9, so a box set to false is not counted merely
  // for holding a value.
  all.setBool("MR69.MR69_13", false);
  EXPECT_EQ(number(all, "MR69", "PrintMR69"), d("9"));
}

TEST_F(AdminScripts2, AuthorizationDefaults) {
  Sheet s;
  s.texts = {{"CompanyName", "Acme Ltée"}, {"ProvRes", "Quebec"}, {"PCode", "H2X 1Y4"}, {"ProvAccountNo", "1234567890"}};
  EXPECT_EQ(text(s, "MR69", "MR69_1"), "Acme Ltée");
  EXPECT_EQ(text(s, "MR69", "MR69_2"), " ");  // no personal surname or address
  // The blank that joins city and province stays when the city is missing.
  EXPECT_EQ(text(s, "MR69", "MR69_3"), " Quebec");
  EXPECT_EQ(text(s, "MR69", "MR69_4"), "H2X 1Y4");
  EXPECT_EQ(text(s, "MR69", "MR69_10"), "1234567890");
  EXPECT_EQ(text(s, "MR69", "MR69_6"), "");  // no form holds the Quebec page
}

TEST_F(AdminScripts2, ConsentFormRepresentative) {
  struct Case {
    bool online;
    const char* bn;
    // RC59_6, RC59_7, RC59_8, RC59_10, sanUser55, RC59_11, sanUser54, sanUser57, RC59_12, sanCalc76
    std::vector<std::string> expected;
  };
  const char* cells[] = {"RC59_6", "RC59_7", "RC59_8", "RC59_10", "sanUser55",
                         "RC59_11", "sanUser54", "sanUser57", "RC59_12", "sanCalc76"};
  // On paper the name, firm and representative's number appear only with a usable business number,
  // while the telephone in RC59_8 appears regardless. Online, sanUser55 and sanUser57 take the
  // name and firm under the same condition, and the other online cells are filled either way. A
  // number whose first nine digits are zeros counts as none.
  const Case cases[] = {
      {false, "123456789RC0001", {"Ann Roy", "Roy & Co", "6135550100", "987654321RC0001", "", "", "", "", "", ""}},
      {true, "123456789RC0001", {"", "", "", "", "Ann Roy", "R2D2C3P", "G1", "Roy & Co", "987654321RC0001", "6135550100"}},
      {true, "", {"", "", "", "", "", "R2D2C3P", "G1", "", "987654321RC0001", "6135550100"}},
      {false, "", {"", "", "6135550100", "", "", "", "", "", "", ""}},
      {false, "000000000RC0001", {"", "", "6135550100", "", "", "", "", "", "", ""}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.online ? "online " : "paper ") + c.bn);
    Sheet s;
    s.texts = {{"BN", c.bn},           {"PName", "Ann Roy"}, {"PreparerFirmName", "Roy & Co"},
               {"PPhone", "6135550100"}, {"RepBN", "987654321RC0001"}, {"RepID", "R2D2C3P"},
               {"PreparerT1013GroupID", "G1"}};
    if (c.online) s.system["T1013OnlineAuthorization"] = 1;
    // The number itself is shown as given, even the one with zeros.
    EXPECT_EQ(text(s, "RC59", "RC59_3"), c.bn);
    for (size_t i = 0; i < 10; ++i) EXPECT_EQ(text(s, "RC59", cells[i]), c.expected[i]) << cells[i];
  }
}

TEST_F(AdminScripts2, ConsentFormTelephoneYearsAndLevel) {
  Sheet s;
  s.setText("ID.Line956", "6135550111");
  EXPECT_EQ(text(s, "RC59", "RC59_5"), "6135550111");
  // Line956 is still filled, so this shows that Line959 wins when both are present.
  s.setText("ID.Line959", "6135550122");
  EXPECT_EQ(text(s, "RC59", "RC59_5"), "6135550122");

  struct Years {
    const char* pref;
    bool all;
  };
  // The value 11 must count as no, so only the exact text 1 selects all years.
  for (const Years& y : {Years{"1", true}, Years{"0", false}, Years{"", false}, Years{"11", false}}) {
    SCOPED_TRACE(y.pref);
    Sheet t;
    t.texts["T1013AllYears"] = y.pref;
    EXPECT_EQ(number(t, "RC59", "RC59Part2A"), d(y.all ? "1" : "0"));
    EXPECT_EQ(flag(t, "RC59", "RC59_18"), !y.all);
    EXPECT_TRUE(flag(t, "RC59", "RC59UsePart3"));
    EXPECT_EQ(number(t, "RC59", "RC59_22"), d("1"));
    EXPECT_EQ(number(t, "RC59_2", "RC59_2_44"), d("1"));
  }
  // Unticking the all-years box by hand ticks the other.
  Sheet u;
  u.setBool("RC59.RC59Part2A", false);
  EXPECT_TRUE(flag(u, "RC59", "RC59_18"));
  // Both overridden off: nothing selects the pages for printing.
  u.setBool("RC59.RC59_18", false);
  EXPECT_FALSE(flag(u, "RC59", "RC59UsePart3"));
  EXPECT_EQ(number(u, "RC59", "RC59_22"), d("0"));
  EXPECT_EQ(number(u, "RC59_2", "RC59_2_44"), d("0"));

  // Level 0 ticks neither button; levels 1 and 2 tick one each.
  for (int level : {0, 1, 2}) {
    Sheet l;
    l.system["LevelOfAuthorization"] = level;
    EXPECT_EQ(flag(l, "RC59", "RC59_14"), level == 1) << level;
    EXPECT_EQ(flag(l, "RC59", "RC59_15"), level == 2) << level;
  }
}

TEST_F(AdminScripts2, ConsentFormSignatureAndFooter) {
  Sheet s;
  s.setText("ID.Line951", "Marie");
  s.setText("ID.Line950", "Gagnon");
  s.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "42"}, {"FederalApprovalNo", "RC-13-101"}};
  EXPECT_EQ(text(s, "RC59_2", "RC59Part5Name"), "Marie");
  EXPECT_EQ(text(s, "RC59_2", "RC59_2_36"), "Gagnon");
  EXPECT_EQ(text(s, "RC59", "RC59_23"), "Version: 2013.1 - 42 RC-13-101");
  EXPECT_EQ(text(s, "RC59_2", "RC59_2_43"), "Version: 2013.1 - 42 RC-13-101");
  EXPECT_EQ(text(s, "RC59", "RC59_1"), "");
}

TEST_F(AdminScripts2, DirectDepositRequest) {
  struct Case {
    bool start, change, french;
    bool print;
  };
  // The form prints when exactly one of start and change is ticked; both together cancel out. The
  // language does not affect printing, only whether the second page is wanted.
  const Case cases[] = {
      {true, false, false, true}, {false, true, false, true}, {true, true, false, false},
      {false, false, false, false}, {true, false, true, true}, {true, true, true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.start << c.change << c.french);
    Sheet s;
    if (c.start) s.setBool("T2DD.DDStart", true);
    if (c.change) s.setBool("T2DD.DDChange", true);
    s.system["Language"] = c.french ? 1 : 0;
    EXPECT_EQ(flag(s, "T2DD", "PrintDD"), c.print);
    EXPECT_EQ(number(s, "T2DD", "T2DD_34"), d(c.print ? "1" : "0"));
    EXPECT_EQ(flag(s, "T2DD", "T2DD_33"), c.print && c.french);
    // Only the run of T2DD_33 asks for a page, and it does so once even when the answer is no.
    ASSERT_EQ(s.includes.size(), 1u);
    EXPECT_EQ(s.includes[0], std::make_pair(c.print && c.french, 307L));
  }
}

TEST_F(AdminScripts2, DirectDepositIdentification) {
  Sheet s;
  s.setText("ID.Line951", "ab");
  s.setText("ID.Line950", "cd");
  s.setText("ID.Line954", "President");
  s.setText("T2_1.RCTSub", "0001");
  s.texts = {{"CompanyName", "Acme Inc."}, {"BN", "123456789RC0001"}, {"CoCity", "Regina"}};
  // The names are joined with a blank and put in capitals. The blank stays when the first name is
  // missing, as the second sheet shows with a leading space.
  EXPECT_EQ(text(s, "T2DD", "DDName"), "AB CD");
  EXPECT_EQ(text(s, "T2DD", "DDTitle"), "President");
  EXPECT_EQ(text(s, "T2DD", "T2DD_2"), " ");
  EXPECT_EQ(text(s, "T2DD", "T2DD_1"), "Acme Inc.");
  EXPECT_EQ(text(s, "T2DD", "T2DD_4"), "123456789RC0001");
  EXPECT_EQ(text(s, "T2DD", "T2DD_5"), "0001");
  EXPECT_EQ(text(s, "T2DD", "T2DD_7"), "Regina");
  Sheet blank;
  blank.setText("ID.Line950", "Roy");
  EXPECT_EQ(text(blank, "T2DD", "DDName"), " ROY");
}

TEST_F(AdminScripts2, HarmonizationIncludesSchedules) {
  struct Case {
    const char* cell;
    const char* box;  // check box ticked, or none for the carry-forwards
    long id;
  };
  const Case cases[] = {{"H1_37", "HOLine192", 241}, {"H1_39", "HOLine203", 244}, {"H1_41", "HOLine201", 257},
                        {"H1_43", "HOLine196", 260}, {"H1_45", "HOITC", 262},     {"H1_47", "HOLine198", 268}};
  // Six cells with four combinations each. The schedule is wanted only when the return is
  // harmonized and the matching box is ticked; either one alone is not enough.
  for (const Case& c : cases) {
    for (bool harmonized : {false, true}) {
      for (bool ticked : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.cell << " " << harmonized << ticked);
        // A fresh sheet for each combination keeps the list of includes down to the single call of
        // this run.
        Sheet s;
        if (harmonized) s.setBool("T2_1.ONHarmonized", true);
        if (ticked) s.setBool(std::string("H1.") + c.box, true);
        EXPECT_EQ(flag(s, "H1", c.cell), harmonized && ticked);
        ASSERT_EQ(s.includes.size(), 1u);
        EXPECT_EQ(s.includes[0], std::make_pair(harmonized && ticked, c.id));
      }
    }
  }
  struct CarryForward {
    const char *credit, *loss;
    bool include;
  };
  // The two lines count together: -5 and 5 add up to zero and leave the schedule out, although
  // neither line is empty.
  for (const CarryForward& c : {CarryForward{"0", "1", true}, CarryForward{"0", "0", false},
                                CarryForward{"250", "0", true}, CarryForward{"-5", "5", false}}) {
    SCOPED_TRACE(::testing::Message() << c.credit << " " << c.loss);
    Sheet s;
    s.setBool("T2_1.ONHarmonized", true);
    s.set("H1.HOLine2336", c.credit);
    s.set("H1.HOLine2214", c.loss);
    EXPECT_EQ(flag(s, "H1", "H1_15"), c.include);
    EXPECT_EQ(s.includes.at(0), std::make_pair(c.include, 224L));
  }
}

TEST_F(AdminScripts2, HarmonizationCorporationNumber) {
  Sheet s;
  EXPECT_EQ(text(s, "H1", "HMCCRNo"), "");
  EXPECT_FALSE(flag(s, "H1", "Report546"));
  s.texts["OntarioCTNNumber"] = "1234567";
  // The same sheet is used before and after the number is set; run drops the earlier empty result,
  // so the new number comes through.
  EXPECT_EQ(text(s, "H1", "HMCCRNo"), "1234567");
  EXPECT_TRUE(flag(s, "H1", "Report546"));
}

TEST_F(AdminScripts2, NotesNumberTheirPagesAndPrintWhenFilled) {
  Sheet first;
  EXPECT_EQ(number(first, "Notes", "NotesPage"), d("1"));
  Sheet third;
  // Each copy takes the number of the one before and adds 1: a previous 2 gives 3, and no previous
  // copy gives 0 + 1.
  third.previous["Notes.NotesPage"] = TaxValue::initDouble(d("2"));
  EXPECT_EQ(number(third, "Notes", "NotesPage"), d("3"));

  struct Case {
    const char* notes;
    bool print;
  };
  // A single blank or line break already counts as notes; only a cell with no text at all keeps
  // the page from printing.
  for (const Case& c : {Case{"", false}, Case{" ", true}, Case{"\n", true}, Case{"Note 1. Leases", true}}) {
    SCOPED_TRACE(c.notes);
    Sheet s;
    if (*c.notes) s.setText("Notes.gifiNotes", c.notes);
    EXPECT_EQ(flag(s, "Notes", "Notes_PrintSelector"), c.print);
  }
  Sheet f;
  f.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "42"}, {"FederalApprovalNo", "RC-13-101"}};
  EXPECT_EQ(text(f, "Notes", "Notes_204"), "Version: 2013.1 - 42 RC-13-101");
}

TEST_F(AdminScripts2, ElectionHeader) {
  struct Case {
    const char* cell;
    const char* expected;
  };
  Sheet s;
  s.texts = {{"CompanyName", "Acme Inc."}, {"BN", "123456789RC0001"}};
  // The date is written as the year and the day of the year. Day 365 of 2013, which is not a leap
  // year, is December 31.
  s.system["FYEnd"] = d("2013.365");
  for (const Case& c : {Case{"Election_25", "Acme Inc."}, Case{"Election_26", "123456789RC0001"},
                        Case{"Election_27", "2013/12/31"}}) {
    // The marker makes a script that formats nothing fail, instead of passing on the text left by
    // the case before.
    s.label = "?";
    run(s, "Election", c.cell);
    EXPECT_EQ(s.label, c.expected) << c.cell;
  }
  Sheet none;  // no fiscal year end: an empty date
  run(none, "Election", "Election_27");
  EXPECT_EQ(none.label, "");
}

TEST_F(AdminScripts2, ElectionPrintsWhenAnyLineHoldsText) {
  struct Case {
    const char* cell;
    const char* line;
    bool print;
  };
  // Tries the first, a middle and the last of the 24 lines. A line holding just a blank is enough
  // to print; the empty cell name stands for a page with nothing typed.
  for (const Case& c : {Case{"", "", false}, Case{"Election_1", "Election under subsection 256(9)", true},
                        Case{"Election_24", "Signed", true}, Case{"Election_12", " ", true}}) {
    SCOPED_TRACE(c.cell);
    Sheet s;
    if (*c.cell) s.setText(std::string("Election.") + c.cell, c.line);
    EXPECT_EQ(flag(s, "Election", "ElectionPrint"), c.print);
  }
}

}  // namespace
}  // namespace ld::admintest
