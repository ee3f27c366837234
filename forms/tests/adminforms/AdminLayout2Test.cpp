// The administrative pages as the page builder sees them: page records, element counts by
// kind, and a sample of elements argument by argument.
#include <gtest/gtest.h>

#include <map>

#include "forms/testing/Recorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::admintest {
namespace {

// The shared recorder, also keeping the fields, radio buttons, page functions and row groups.
struct Builder : diagtests::Recorder {
  // Elements are kept in the order the page creates them; CreationOrder reads fields and functions
  // by position.
  std::vector<UserEntryFieldArgs> fields;
  std::vector<RadioButtonArgs> radios;
  std::vector<PageFunctionArgs> functions;
  // Keyed by check box name, so a second grouped box of the same name would replace the first
  // one's group.
  std::map<std::string, DataGroupArgs> groups;

  // Answers the first match, or null for an unknown name. The pointer leads into the vector, so it
  // holds only as long as the Builder lives and no further field is added.
  const UserEntryFieldArgs* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.Name == n) return &f;
    return nullptr;
  }
  const RadioButtonArgs* radio(const std::string& n) const {
    for (auto& r : radios)
      if (r.Name == n) return &r;
    return nullptr;
  }
  // Labels are looked up by their English text, compared exactly. When a text occurs twice on a
  // page, only the first label can be reached this way.
  const LabelArgs* labelWithText(const std::string& t) const {
    for (auto& l : labels)
      if (l.Text == t) return &l;
    return nullptr;
  }

  // Each override keeps a copy of the arguments and then passes the call on to Recorder. Without
  // that second step the element would be missing from the counts and the call order that the
  // tests read from the base.
  void addUserEntryField(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a) override {
    fields.push_back(a);
    Recorder::addUserEntryField(p, d, a);
  }
  void addRadioButton(
      const std::any& p, const std::any& d, const RadioButtonArgs& a) override {
    radios.push_back(a);
    Recorder::addRadioButton(p, d, a);
  }
  void addPageFunction(
      const std::any& p, const std::any& d, const PageFunctionArgs& a) override {
    functions.push_back(a);
    Recorder::addPageFunction(p, d, a);
  }
  // Only boxes created through this grouped call enter the map; that is how a test can tell that a
  // box belongs to no row group.
  void addGroupedCheckBox(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs& g) override {
    groups[a.Name] = g;
    Recorder::addGroupedCheckBox(p, d, a, g);
  }
};

// Builds one page by sending its class the page method, such as H1_Func: for H1, with this Builder
// as the receiver of every element. The checks are EXPECT because a fatal gtest assertion cannot
// be used in a function that returns a value; an unknown class gives back an empty Builder, which
// the callers' own assertions then catch.
Builder build(const std::string& page) {
  registerFormbank();
  Builder b;
  auto cls = ClassRegistry::shared().find(page + formula::kYearSuffix);
  EXPECT_TRUE(cls) << page;
  if (!cls) return b;
  // The cast matters: std::any remembers the exact type put in, so a plain Builder pointer would
  // not be found by a method that asks for a PageBuilder pointer.
  std::any made = cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&b), std::string("return")});
  // The pointer form of any_cast gives null on another type instead of throwing, so a wrong answer
  // fails the check below and the test goes on.
  auto name = std::any_cast<std::string>(&made);
  EXPECT_TRUE(name && *name == "page:" + page) << page;
  return b;
}

// The expected page record of one page. The fields stand in the order of the table's columns,
// since the rows are filled in by position.
struct Record {
  const char* page;
  int height;
  bool visible;
  const char* selector;
  const char* pdf;
  int pdfIndex;
  const char* frPdf;
  int frPdfIndex;
  const char* title;
  const char* frTitle;
  const char* help;
};

// MR69 names a separate PDF for each language, while the RC59 and T2DD pages name the same file
// for both. Pages without a PDF have an empty name and index 0. The index picks the page within
// the file: MR69_2 is page 2 of the same PDFs as MR69.
const Record kRecords[] = {
    {"E2_1", 1056, false, "E2_1_19", "", 0, "", 0, "EDI Control", "EDI contrôle", ""},
    {"Election", 1056, true, "ElectionPrint", "", 0, "", 0, "Election", "Choix", ""},
    {"H1", 1056, true, "H1_48", "", 0, "", 0, "Harmonization", "Harmonisation", ""},
    {"Invoice", 814, true, "Invoice_30", "", 0, "", 0, "Invoice", "Facture", ""},
    {"MR69", 1056, true, "PrintMR69", "MR69E.pdf", 1, "MR69F.pdf", 1, "Authorization", "Autorisation", "0"},
    {"MR69_2", 1056, true, "MR69_2_1", "MR69E.pdf", 2, "MR69F.pdf", 2, "Authorization 2", "Autorisation 2", "0"},
    {"Notes", 1056, true, "Notes_PrintSelector", "", 0, "", 0, "S100 Notes", "A100 Commentaires", ""},
    {"RC59", 1056, true, "RC59_22", "RC59E.pdf", 1, "RC59E.pdf", 1, "Consent form", "Consentement", "0"},
    {"RC59_2", 1056, true, "RC59_2_44", "RC59E.pdf", 2, "RC59E.pdf", 2, "Consent form, page 2",
     "Consentement, page 2", "0"},
    {"T2DD", 1056, true, "T2DD_34", "T2DDE.pdf", 1, "T2DDE.pdf", 1, "Direct deposit", "Dépôt direct", ""},
};

TEST(AdminPages2Layout, PageRecords) {
  for (const auto& r : kRecords) {
    SCOPED_TRACE(r.page);
    Builder b = build(r.page);
    // Fatal, because the next line reads the first page record.
    ASSERT_EQ(b.pages.size(), 1u);
    const PageDocumentArgs& p = b.pages[0];
    // The page record is itself the first call, so a page's elements start at index 1 of calls.
    EXPECT_EQ(b.calls[0].kind, "page");  // the split-page variant
    EXPECT_EQ(p.Name, r.page);
    EXPECT_EQ(p.Width, 816);
    EXPECT_EQ(p.Height, r.height);
    // The print depth stays at 1056 even for Invoice, whose own height is 814.
    EXPECT_EQ(p.PrnDepth, 1056);
    EXPECT_TRUE(p.SplitPage);
    EXPECT_EQ(p.Visible, r.visible);
    EXPECT_EQ(p.PrintSelector, r.selector);
    EXPECT_EQ(p.PdfFile, r.pdf);
    EXPECT_EQ(p.PdfIndex, r.pdfIndex);
    EXPECT_EQ(p.FrPdfFile, r.frPdf);
    EXPECT_EQ(p.frPdfIndex, r.frPdfIndex);
    EXPECT_EQ(p.Title, r.title);
    EXPECT_EQ(p.FTitle, r.frTitle);
    // The tooltip has no column of its own: it has to repeat the title in each language.
    EXPECT_EQ(p.Tooltip, r.title);
    EXPECT_EQ(p.FTooltip, r.frTitle);
    EXPECT_EQ(p.ValidityCell, "");
    EXPECT_EQ(p.HelpID, r.help);
  }
}

// How many times a page makes each kind of builder call. The size_t members follow the page name
// in the order of the table's columns, so a new kind has to be added in the same place in every
// row.
struct Counts {
  const char* page;
  size_t fields, labels, slabels, hidden, pfuncs, checks, groupedChecks, radios, drawn;
};

// For example, RC59_2 makes 27 field, 1 hidden, 8 plain check box and 11 grouped check box calls
// and no label calls. Plain and grouped boxes are counted apart, so moving a box into a row group
// changes two numbers.
const Counts kCounts[] = {
    {"E2_1", 6, 28, 3, 0, 0, 14, 0, 0, 0},
    {"Election", 24, 2, 3, 1, 0, 0, 0, 0, 2},
    // The selector stand-in is the one hidden cell of H1 and MR69_2; Election has its own selector.
    {"H1", 33, 48, 0, 1, 7, 8, 0, 0, 4},
    {"Invoice", 37, 7, 0, 0, 0, 0, 0, 0, 0},
    {"MR69", 32, 69, 0, 1, 0, 10, 0, 0, 5},
    {"MR69_2", 0, 0, 0, 1, 0, 0, 0, 0, 0},
    {"Notes", 3, 7, 0, 1, 0, 0, 0, 0, 0},
    {"RC59", 16, 0, 0, 2, 0, 2, 0, 2, 0},
    {"RC59_2", 27, 0, 0, 1, 0, 8, 11, 0, 0},
    {"T2DD", 20, 0, 0, 2, 1, 3, 0, 0, 0},
};

TEST(AdminPages2Layout, ElementsByKind) {
  for (const auto& c : kCounts) {
    SCOPED_TRACE(c.page);
    Builder b = build(c.page);
    EXPECT_EQ(b.count("field"), c.fields);
    EXPECT_EQ(b.count("label"), c.labels);
    EXPECT_EQ(b.count("slabel"), c.slabels);
    EXPECT_EQ(b.count("hidden"), c.hidden);
    EXPECT_EQ(b.count("pfunc"), c.pfuncs);
    EXPECT_EQ(b.count("check"), c.checks);
    EXPECT_EQ(b.count("check-group"), c.groupedChecks);
    EXPECT_EQ(b.count("radio"), c.radios);
    EXPECT_EQ(b.count("drawn"), c.drawn);
    // These kinds occur on none of the pages. Counts cannot be negative, so a sum of zero means
    // that each one is zero.
    EXPECT_EQ(b.count("combo") + b.count("diags") + b.count("hidden-group"), 0u);
  }
}

// One expected field. The members fx, fy and fw are the French position and width; there is no
// French height, since the test expects it to equal h.
struct FieldCase {
  const char* page;
  const char* name;
  int x, y, w, h, fx, fy, fw;
  const char* font;
  const char* format;
  bool dataEntry, tabStop, calculated, script, zs;
  int halign, valign, kerning;
  const char* maxDate;
};

// In these rows calculated is the opposite of dataEntry, but script is independent of both. MR69_4
// and RC59_6 take typing and still have a script, while E2_1_1 and E2_1_19 are calculated without
// one. A latest date is given only for RC59Part5Date and DDDate.
const FieldCase kFields[] = {
    {"E2_1", "E2_1_1", 53, 192, 81, 16, 53, 192, 81, "Font1", "NumericFormatter4", false, false, true, false, false, 1, 3, 0, ""},
    {"E2_1", "E2_1_19", 621, 912, 81, 16, 621, 912, 81, "Font1", "NumericFormatter1", false, false, true, false, false, 3, 3, 0, ""},
    {"E2_1", "E2_1_20", 107, 1104, 81, 16, 107, 1104, 81, "Font1", "NumericFormatter4", true, true, false, false, true, 1, 3, 0, ""},
    {"Election", "Election_24", 155, 487, 533, 16, 155, 487, 533, "Font1", "TextFormatter3", true, true, false, false, false, 1, 3, 0, ""},
    {"H1", "HOntIncorporation", 527, 226, 80, 16, 527, 226, 80, "Font1", "DateFormatter2", true, true, false, false, true, 1, 3, 0, ""},
    {"H1", "HMCCRNo", 527, 242, 80, 16, 527, 242, 80, "Font1", "NumericFormatter1", true, true, false, true, true, 3, 3, 0, ""},
    {"H1", "HCMT2369", 579, 727, 80, 16, 579, 727, 80, "Font1", "CurrencyFormatter1", true, true, false, false, true, 3, 3, 0, ""},
    {"Invoice", "Invoice_1", 46, 61, 721, 32, 46, 61, 721, "Font31", "TextFormatter2", false, false, true, true, false, 2, 3, 0, ""},
    {"Invoice", "Invoice_24", 669, 519, 98, 16, 669, 519, 98, "Font1", "CurrencyFormatter1", true, true, false, false, true, 3, 3, 0, ""},
    {"Invoice", "Invoice_28", 585, 584, 81, 16, 585, 584, 81, "Font1", "PercentFormatter3", true, true, false, false, true, 3, 3, 0, ""},
    {"Invoice", "Invoice_37", 176, 775, 467, 16, 176, 775, 467, "Font1", "NumericFormatter1", true, true, false, false, true, 3, 3, 0, ""},
    {"MR69", "MR69_4", 643, 279, 81, 16, 643, 279, 81, "Font1", "CanadianPostalCodeFormatter2", true, true, false, true, false, 1, 3, 0, ""},
    {"MR69", "MR69_38", 561, 823, 160, 16, 561, 823, 160, "Font1", "TextFormatter3", true, true, false, false, false, 1, 3, 0, ""},
    {"Notes", "gifiNotes", 73, 203, 653, 788, 73, 203, 653, "Font21", "TextFormatter1", true, true, false, false, false, 1, 1, 0, ""},
    {"Notes", "NotesPage", 692, 23, 80, 16, 692, 23, 80, "Font1", "NumericFormatter1", false, false, true, true, true, 3, 3, 0, ""},
    {"RC59", "RC59_3", 558, 176, 173, 16, 558, 176, 173, "Font1", "SINFormatter2", false, false, true, true, false, 1, 3, 9, ""},
    {"RC59", "RC59_6", 171, 400, 223, 16, 171, 400, 223, "Font3", "TextFormatter3", true, true, false, true, false, 1, 2, 0, ""},
    {"RC59", "RC59_10", 481, 432, 173, 16, 481, 432, 173, "Font1", "FederalBusinessNumberFormatter1", true, true, false, true, false, 1, 2, 15, ""},
    {"RC59_2", "RC59_2_25", 174, 344, 75, 16, 174, 344, 75, "Font1", "NumericFormatter17", true, true, false, false, true, 3, 2, 7, ""},
    {"RC59_2", "RC59Part5Date", 577, 808, 153, 16, 577, 808, 153, "Font1", "DateFormatter2", true, true, false, false, true, 1, 2, 8, "2050/12/31"},
    {"RC59_2", "RC59_2_43", 276, 892, 272, 16, 276, 892, 272, "Font1", "TextFormatter2", false, false, true, true, false, 2, 3, 0, ""},
    {"T2DD", "T2DD_4", 491, 288, 172, 16, 491, 288, 172, "Font1", "FederalBusinessNumberFormatter1", false, false, true, true, true, 1, 3, 9, ""},
    {"T2DD", "DDName", 40, 800, 200, 16, 40, 800, 200, "Font1", "TextFormatter3", true, true, false, true, true, 1, 3, 0, ""},
    {"T2DD", "DDDate", 490, 977, 153, 16, 490, 977, 153, "Font1", "DateFormatter2", true, true, false, false, true, 1, 3, 8, "2050/01/01"},
    {"T2DD", "T2DD_32", 271, 1034, 279, 16, 271, 1034, 279, "Font1", "TextFormatter2", false, false, true, true, false, 2, 3, 0, ""},
};

TEST(AdminPages2Layout, FieldSample) {
  std::map<std::string, Builder> built;
  for (const auto& c : kFields) {
    SCOPED_TRACE(std::string(c.page) + "." + c.name);
    // Each page is built once and shared by its rows. Pointers into a stored Builder stay good as
    // more pages are added, because std::map does not move its elements.
    if (!built.count(c.page)) built.emplace(c.page, build(c.page));
    const UserEntryFieldArgs* f = built.at(c.page).field(c.name);
    ASSERT_TRUE(f);
    EXPECT_EQ(f->X, c.x);
    EXPECT_EQ(f->Y, c.y);
    EXPECT_EQ(f->Width, c.w);
    EXPECT_EQ(f->Height, c.h);
    EXPECT_EQ(f->frX, c.fx);
    EXPECT_EQ(f->frY, c.fy);
    EXPECT_EQ(f->FrWidth, c.fw);
    EXPECT_EQ(f->FrHeight, c.h);
    EXPECT_EQ(f->TaxFont, c.font);
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_EQ(f->DataEntry, c.dataEntry);
    EXPECT_EQ(f->TabStop, c.tabStop);
    EXPECT_EQ(f->IsCalculated, c.calculated);
    EXPECT_EQ(f->HasScript, c.script);
    // The selector must be filled exactly when the field claims a script, so the flag and the name
    // cannot drift apart.
    EXPECT_EQ(f->ScriptSel.empty(), !c.script);
    if (c.script) {
      // The page name comes first and then the full cell name, even where the cell name already
      // starts with the page: RC59_3 on RC59 gives RC59_RC59_3_Script:.
      EXPECT_EQ(f->ScriptSel, std::string(c.page) + "_" + c.name + "_Script:");
    }
    EXPECT_EQ(f->ZSuppress, c.zs);
    EXPECT_EQ(f->HAlign, c.halign);
    EXPECT_EQ(f->VAlign, c.valign);
    EXPECT_EQ(f->Kerning, c.kerning);
    EXPECT_EQ(f->MaxDate, c.maxDate);
    EXPECT_EQ(f->Language, "Both");
    EXPECT_TRUE(f->Visible);
    EXPECT_FALSE(f->Legitimate);
    EXPECT_FALSE(f->IMMUTABLE);
    // Among the sampled fields only the large notes box, 788 high, takes several lines; the others
    // are 16 high, or 32 for Invoice_1.
    EXPECT_EQ(f->MultiLine, std::string(c.name) == "gifiNotes");
  }
}

// One expected check box. Size, font and formatter have no columns because the test expects the
// same values for every row.
struct CheckCase {
  const char* page;
  const char* name;
  int x, y, fx, fy;
  bool calculated, dataEntry, tabStop;
};

// Unlike the sampled fields, a box can be calculated and open to entry at once, as Report546 and
// RC59Part2A are. Report546 takes entry but is no tab stop, and RC59_18 is calculated only.
const CheckCase kChecks[] = {
    {"E2_1", "E2_1_11", 87, 512, 87, 512, false, true, true},
    {"H1", "Report546", 717, 167, 717, 167, true, true, false},
    {"H1", "HOLine198", 447, 951, 447, 951, false, true, true},
    {"MR69", "MR69_21", 73, 567, 73, 567, false, true, true},
    {"RC59", "RC59Part2A", 58, 777, 58, 777, true, true, true},
    {"RC59", "RC59_18", 60, 961, 60, 961, true, false, false},
    {"RC59_2", "RC59_2_3", 118, 249, 118, 249, false, true, true},
    {"RC59_2", "sanCheck2", 311, 312, 311, 312, false, true, true},
    {"RC59_2", "sanCheck1", 310, 345, 310, 345, false, true, true},
    {"T2DD", "DDLVTS", 751, 433, 751, 433, false, true, true},
};

TEST(AdminPages2Layout, CheckBoxSample) {
  for (const auto& c : kChecks) {
    SCOPED_TRACE(std::string(c.page) + "." + c.name);
    Builder b = build(c.page);
    const CheckBoxArgs* k = b.check(c.name);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->X, c.x);
    EXPECT_EQ(k->Y, c.y);
    EXPECT_EQ(k->frX, c.fx);
    EXPECT_EQ(k->frY, c.fy);
    EXPECT_EQ(k->Width, 16);
    EXPECT_EQ(k->Height, 16);
    EXPECT_EQ(k->TaxFont, "Font1");
    EXPECT_EQ(k->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(k->IsCalculated, c.calculated);
    EXPECT_EQ(k->DataEntry, c.dataEntry);
    EXPECT_EQ(k->TabStop, c.tabStop);
    // A box has its script selector exactly when it is calculated, a different rule from the
    // fields, where a script may stand on an entry field as well.
    EXPECT_EQ(k->Script.empty(), !c.calculated);
    EXPECT_FALSE(k->IMMUTABLE);
  }
}

TEST(AdminPages2Layout, ConsentFormRadiosAndRowGroups) {
  Builder b = build("RC59");
  const RadioButtonArgs* one = b.radio("RC59_14");
  const RadioButtonArgs* two = b.radio("RC59_15");
  ASSERT_TRUE(one && two);
  // Both buttons must carry the same group name and settings; they differ only in name, place and
  // script.
  for (auto* r : {one, two}) {
    EXPECT_EQ(r->GroupName, "RC59");
    EXPECT_EQ(r->Displayability, "DisplayAndPrint");
    EXPECT_TRUE(r->IsCalculated);
    EXPECT_TRUE(r->DataEntry);
    EXPECT_EQ(r->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(r->Width, 16);
  }
  EXPECT_EQ(one->Y, 873);
  EXPECT_EQ(two->frY, 912);  // the English page in both languages
  EXPECT_EQ(two->Script, "RC59_RC59_15_Script:");

  Builder p2 = build("RC59_2");
  // Cells paired with the row group each belongs to. A group may hold several boxes, such as
  // RC59Part4ARC and sanCheck4 in Part3_Level_Row1. Seven of the page's eleven grouped boxes are
  // listed.
  const std::pair<const char*, const char*> grouped[] = {
      {"RC59Part4ARC", "Part3_Level_Row1"}, {"sanCheck4", "Part3_Level_Row1"}, {"RC59Part4ART", "Part3_Level_Row2"},
      {"sanCheck2", "Part3_Level_Row3"},    {"sanCheck1", "Part3_Level_Row4"}, {"RC59Part3", "Part4_Cancel"},
      {"sanCheck5", "Part4_Cancel"}};
  for (auto& [cell, group] : grouped) {
    SCOPED_TRACE(cell);
    // Fatal, since at() on the next line would throw for a box that was created without a group.
    ASSERT_TRUE(p2.groups.count(cell));
    const DataGroupArgs& g = p2.groups.at(cell);
    EXPECT_EQ(g.DataGroupName, group);
    EXPECT_EQ(g.FieldIndex, 0);
    EXPECT_EQ(g.RecordNumber, 0);
    EXPECT_FALSE(g.GroupOrigin);
  }
  // RC59_2_3 is on the page, as the check box sample shows, but it is created by the plain call
  // and so has no group.
  EXPECT_FALSE(p2.groups.count("RC59_2_3"));

  // Both languages show the English page: no element moves in French.
  for (const Builder* page : {&b, &p2}) {
    // This covers every field of the two pages, not just those in the sample table.
    for (auto& f : page->fields) {
      EXPECT_EQ(f.frX, f.X) << f.Name;
      EXPECT_EQ(f.frY, f.Y) << f.Name;
      EXPECT_EQ(f.FrWidth, f.Width) << f.Name;
    }
    for (auto& k : page->checks) EXPECT_EQ(std::make_pair(k.frX, k.frY), std::make_pair(k.X, k.Y)) << k.Name;
  }
}

TEST(AdminPages2Layout, CreationOrder) {
  // Election: the three header labels, then the lines in tab order.
  Builder e = build("Election");
  // The 28 calls are the page record, three header labels and 24 lines. The loop below reads up to
  // index 27, so the size has to be settled first.
  ASSERT_GE(e.calls.size(), 28u);
  EXPECT_EQ(e.calls[1].name, "Election_25");
  EXPECT_EQ(e.calls[3].name, "Election_27");
  for (int n = 1; n <= 24; ++n) {
    // Line n sits at index 3 + n: Election_1 at 4, right after the last header label at 3, and
    // Election_24 at 27.
    EXPECT_EQ(e.calls[3 + n].name, "Election_" + std::to_string(n));
    // Tab indexes are compared with that of the first line, so the page may start its numbering
    // anywhere as long as the lines follow without gaps.
    EXPECT_EQ(e.fields[n - 1].TabIndex, e.fields[0].TabIndex + n - 1);
  }
  // H1: the seven page functions come first, registered, then the schedule 546 box.
  Builder h = build("H1");
  const char* funcs[] = {"H1_15", "H1_37", "H1_39", "H1_41", "H1_43", "H1_45", "H1_47"};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(h.functions[i].Name, funcs[i]);
    EXPECT_TRUE(h.functions[i].Register);
    EXPECT_EQ(h.functions[i].TaxFormat, "NumericFormatter1");
    // The same functions are looked up a second time in the call order, where index 0 is the page;
    // this proves that no other element comes between them.
    EXPECT_EQ(h.calls[1 + i].name, funcs[i]);
  }
  // The by-year grid, row by row, loss before credit.
  std::vector<std::string> grid;
  // Searching backwards from position 0 can match only at the start, so this is a prefix test. It
  // keeps 20 of the page's 33 fields, in creation order.
  for (auto& f : h.fields)
    if (f.Name.rfind("HCMT", 0) == 0) grid.push_back(f.Name);
  // Twenty cells make ten pairs. The first pair, HCMT2260 and HCMT2360, shows the order within a
  // row, and HCMT2369 must close the last row.
  ASSERT_EQ(grid.size(), 20u);
  EXPECT_EQ(grid[0], "HCMT2260");
  EXPECT_EQ(grid[1], "HCMT2360");
  EXPECT_EQ(grid[19], "HCMT2369");
  // T2DD: the hidden flag and the page function lead; the tab chain runs from DDArea to DDDate.
  Builder d = build("T2DD");
  EXPECT_EQ(d.calls[1].name, "PrintDD");
  EXPECT_EQ(d.calls[2].name, "T2DD_33");
  std::vector<std::string> chain;
  // Only fields are followed here, 12 of the page's 20. Check boxes with a tab stop, such as
  // DDLVTS, are kept in another list and do not count.
  for (auto& f : d.fields)
    if (f.TabStop) chain.push_back(f.Name);
  ASSERT_FALSE(chain.empty());
  EXPECT_EQ(chain.front(), "DDArea");
  EXPECT_EQ(chain.back(), "DDDate");
  EXPECT_EQ(chain.size(), 12u);
}

// One expected label. Only the width has a French counterpart; the French position is not
// compared.
struct LabelCase {
  const char* page;
  const char* text;
  const char* frText;
  int x, y, w, h, fw;
  const char* font;
  int halign;
  bool underline;
};

// The English text is also the lookup key, so it must match to the last character, including the
// trailing blanks of the account number label. Widths can differ by language: the Invoice
// preparation label grows from 288 to 379 to hold the longer French text.
const LabelCase kLabels[] = {
    {"E2_1", "FEDERAL T2 CIF VALIDITY & SUMMARY", "CIF FEDERAL VALIDITE ET SOMMAIRE", 53, 32, 0, 16, 0, "Font26", 1, false},
    {"E2_1", "Account Number:  ", "Chiffre d'affaires :  ", 611, 0, 0, 16, 0, "Font1", 3, false},
    {"E2_1", "(codes 01 or 07 of line 300 onSchedule 097)", "(codes 01 ou 07 de la ligne 300 de l'annexe 97)", 160, 544, 0, 16, 0, "Font1", 1, false},
    {"Election", "ELECTION", "CHOIX", 73, 71, 300, 20, 300, "Font4", 1, false},
    {"Election", "Corvane", "Corvane", 670, 983, 53, 15, 53, "Font1", 3, false},
    {"H1", "Ontario Harmonization transfers", "Transferts lors de l'harmonisation de l'Ontario", 20, 39, 500, 16, 500, "Font4", 1, false},
    {"H1", "Sound Recording Tax Credit", "Sound Recording Tax Credit", 73, 903, 360, 16, 360, "Font1", 1, true},
    {"H1", "T2S562", "T2S562", 500, 903, 80, 16, 80, "Font1", 1, false},
    {"Invoice", "To the preparation of corporation income tax return:", "Aux services rendus de la préparation de la déclaration des sociétés", 46, 421, 288, 15, 379, "Font1", 1, false},
    {"Invoice", "GST Registration No.:", "No d'enregistrement de TPS :", 46, 663, 127, 15, 168, "Font1", 1, false},
    {"MR69", "AUTHORIZATION OR REVOCATION", "AUTORISATION OU RÉVOCATION", 73, 104, 653, 15, 653, "Font4", 2, false},
    {"MR69", "IV.  CERTIFICATION", "IV.  SIGNATURE", 73, 855, 653, 15, 653, "Font4", 1, false},
    {"MR69", "MR-69-V", "MR-69", 626, 40, 100, 15, 100, "Font1", 3, false},
    {"Notes", "Notes to the balance sheet:", "Commentaires sur le bilan:", 48, 23, 209, 19, 209, "Font2", 1, false},
    {"Notes", "Page:", "Page:", 645, 23, 39, 15, 39, "Font1", 3, false},
};

TEST(AdminPages2Layout, LabelSample) {
  for (const auto& c : kLabels) {
    SCOPED_TRACE(std::string(c.page) + ": " + c.text);
    Builder b = build(c.page);
    const LabelArgs* l = b.labelWithText(c.text);
    ASSERT_TRUE(l);
    EXPECT_EQ(l->FrText, c.frText);
    EXPECT_EQ(l->X, c.x);
    EXPECT_EQ(l->Y, c.y);
    EXPECT_EQ(l->Width, c.w);
    EXPECT_EQ(l->Height, c.h);
    EXPECT_EQ(l->FrWidth, c.fw);
    EXPECT_EQ(l->TaxFont, c.font);
    EXPECT_EQ(l->HAlign, c.halign);
    EXPECT_EQ(l->UnderLine, c.underline);
    EXPECT_FALSE(l->Inverted);
    EXPECT_FALSE(l->PdfText);
  }
  // Every MR-69 label is 15 high and vertically centred; none is drawn over the PDF page.
  Builder m = build("MR69");
  for (auto& l : m.labels) {
    EXPECT_EQ(l.Height, 15) << l.Text;
    EXPECT_EQ(l.VAlign, 2) << l.Text;
    EXPECT_FALSE(l.PdfText) << l.Text;
    EXPECT_FALSE(l.FrText.empty()) << l.Text;
  }
}

TEST(AdminPages2Layout, ScriptLabels) {
  // The EDI page's header templates have no script and show as they stand.
  Builder e = build("E2_1");
  // These are all three script labels of the page, as the count table has it.
  for (const char* n : {"E2_1_21", "E2_1_23", "E2_1_25"}) {
    const ScriptLabelArgs* s = e.slabel(n);
    ASSERT_TRUE(s) << n;
    EXPECT_EQ(s->ScriptSel, "") << n;
    EXPECT_EQ(s->Width, 0) << n;
  }
  // The lookups below are not checked for null because the loop above has already stopped the test
  // if one of these labels is missing.
  EXPECT_EQ(e.slabel("E2_1_21")->FrText, "NOM : {0}");
  EXPECT_EQ(e.slabel("E2_1_25")->HAlign, 3);
  EXPECT_EQ(e.slabel("E2_1_25")->TaxFont, "Font26");

  Builder el = build("Election");
  // The {0} in each template marks where the value goes. The French label starts further left, at
  // 576 instead of 640.
  const ScriptLabelArgs* year = el.slabel("Election_27");
  ASSERT_TRUE(year);
  EXPECT_EQ(year->Text, "Year End:  {0}");
  EXPECT_EQ(year->FrText, "L'année d'imposition :  {0}");
  EXPECT_EQ(year->ScriptSel, "Election_Election_27_Script:");
  EXPECT_EQ(year->X, 640);
  EXPECT_EQ(year->frX, 576);
  EXPECT_EQ(year->FrWidth, 147);
  EXPECT_EQ(year->HAlign, 3);
  EXPECT_EQ(year->TaxFormat, "TextFormatter3");
  EXPECT_EQ(el.slabel("Election_25")->HAlign, 1);
}

}  // namespace
}  // namespace ld::admintest
