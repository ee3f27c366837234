// The layout of T2 pages 1 to 3 as the page builder receives it.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "Recorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::t2tests {
namespace {

// Builds one page and returns what it sent to the builder. The page's class is looked up by name
// and its function called by selector, for T2_1 the class T2_1T22013 and the selector T2_1_Func:.
// Checks here use EXPECT because ASSERT needs a function that returns void; a class that isn't
// found yields an empty recorder, and the caller's own checks then fail.
Recorder build(const std::string& page) {
  // Has to come before the lookup, which searches the shared registry.
  registerFormbank();
  Recorder rec;
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (!cls) return rec;
  // The cast fixes the pointer's type as PageBuilder* and the text is built as a std::string, so
  // the page function gets its arguments under those exact types and not as Recorder* or const
  // char*.
  std::any made = cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  // The pointer form of any_cast gives null for another type instead of throwing, so a page that
  // returns no string is reported as a failed check.
  EXPECT_NE(std::any_cast<std::string>(&made), nullptr) << page;
  return rec;
}

// Splits on white space, so the name lists in the tests can run over several literals. Each
// literal that is followed by another must end in a blank, or the last name of one line and the
// first of the next become one word.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

// One row per page. The ten counts follow the order of the checks below: entry fields, check
// boxes, radio buttons, hidden cells, page functions, script labels, labels, frames, lines and
// diagnostics. The values are positional, so a count put in the wrong place still compiles.
struct PageCase {
  std::string page;
  int w, h, depth;
  std::string sel, title, ftitle;
  size_t fields, checks, radios, nulls, pfuncs, slabels, labels, rects, lines, diags;
};

TEST(T2Pages, PageRecordAndElementCounts) {
  // Adding a cell to a page moves one of these counts and also the order lists further down. For
  // page 3, 29 fields, 13 boxes, 12 radio buttons, 16 hidden cells and 5 page functions make the
  // 75 names that its cell order lists.
  const PageCase cases[] = {
      {"T2_1", 816, 1059, 1056, "PrintT200", "T2 Income tax return", "T2 identification", 25, 39, 0, 29, 9, 5, 152, 1, 17, 22},
      {"T2_2", 816, 1061, 1056, "T2_2_131", "T2 Attachments", "T2 annexes", 1, 47, 0, 54, 31, 0, 150, 0, 0, 0},
      {"T2_3", 816, 1056, 1056, "T2_3_82", "T2 Taxable Income", "T2 revenu imposable", 29, 13, 12, 16, 5, 0, 125, 3, 0, 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    Recorder r = build(c.page);
    EXPECT_EQ(r.page.Name, c.page);
    EXPECT_TRUE(r.page.Visible);
    EXPECT_TRUE(r.page.SplitPage);
    EXPECT_EQ(r.page.Width, c.w);
    EXPECT_EQ(r.page.Height, c.h);
    EXPECT_EQ(r.page.PrnDepth, c.depth);
    EXPECT_EQ(r.page.PrintSelector, c.sel);
    EXPECT_EQ(r.page.Title, c.title);
    EXPECT_EQ(r.page.FTitle, c.ftitle);
    // Each tooltip is expected to equal the title in its own language.
    EXPECT_EQ(r.page.Tooltip, c.title);
    EXPECT_EQ(r.page.FTooltip, c.ftitle);
    // No PDF and no validity cell is set on these three pages; the empty strings are the expected
    // record.
    EXPECT_EQ(r.page.PdfFile, "");
    EXPECT_EQ(r.page.FrPdfFile, "");
    EXPECT_EQ(r.page.ValidityCell, "");
    EXPECT_EQ(r.page.HelpID, "87000014");
    EXPECT_EQ(r.fields.size(), c.fields);
    EXPECT_EQ(r.checks.size(), c.checks);
    EXPECT_EQ(r.radios.size(), c.radios);
    EXPECT_EQ(r.nulls.size(), c.nulls);
    EXPECT_EQ(r.pageFunctions.size(), c.pfuncs);
    EXPECT_EQ(r.scriptLabels.size(), c.slabels);
    EXPECT_EQ(r.labels.size(), c.labels);
    EXPECT_EQ(r.frames.size(), c.rects);
    EXPECT_EQ(r.lines.size(), c.lines);
    EXPECT_EQ(r.diags.size(), c.diags);
    // None of these pages' cells belongs to a data group.
    EXPECT_EQ(r.grouped, 0);
    // Every page function registers; every cell but the typed ones has its script.
    for (auto& p : r.pageFunctions) {
      EXPECT_TRUE(p.Register) << p.Name;
      // The selector is page, name and suffix put together without looking at the name, so a name
      // that already starts with the page repeats it: T2_1_67 on T2_1 gives T2_1_T2_1_67_Script:.
      EXPECT_EQ(p.ScriptSel, c.page + "_" + p.Name + "_Script:");
      EXPECT_EQ(p.TaxFormat, "NumericFormatter1") << p.Name;
    }
    // Hidden cells carry a script too; a renamed cell needs its selector renamed with it.
    for (auto& n : r.nulls) EXPECT_EQ(n.ScriptSel, c.page + "_" + n.Name + "_Script:");
    // The print selector is a hidden cell of the page.
    EXPECT_NE(Recorder::find(r.nulls, c.sel), nullptr);
  }
}

// Compares the sequence and not just the set of names. The order isn't numeric: on page 1 T2_1_92
// comes before T2_1_91, on page 2 T2_2_98 before T2_2_92, so sorting the registrations would fail
// here.
TEST(T2Pages, PageFunctionsRegisterInOrder) {
  const std::pair<std::string, std::string> cases[] = {
      {"T2_1", "T2_1_67 T2_1_77 T2_1_87 T2_1_89 T2_1_90 T2_1_92 T2_1_91 Include546or548 PIDonotsubmit"},
      {"T2_2", "T2_2_2 T2_2_6 T2_2_10 T2_2_13 T2_2_17 T2_2_107 T2_2_23 T2_2_20 T2_2_110 T2_2_26 T2_2_35 T2_2_38 "
               "T2_2_42 T2_2_45 T2_2_50 T2_2_53 T2_2_56 T2_2_59 T2_2_62 T2_2_65 T2_2_68 T2_2_71 T2_2_74 T2_2_77 "
               "T2_2_80 T2_2_83 T2_2_98 T2_2_92 T2_2_101 T2_2_95 T2_2_104"},
      {"T2_3", "T2_3_4 T2_3_13 T2_3_20 T2_3_23 T2_3_87"},
  };
  for (auto& [page, names] : cases) {
    Recorder r = build(page);
    std::vector<std::string> got;
    for (auto& p : r.pageFunctions) got.push_back(p.Name);
    // Both sides are vectors of names, so a missing, an extra and a moved name fail alike.
    EXPECT_EQ(got, words(names)) << page;
  }
}

// The tab chain: tab-stop fields and check boxes, and every radio button, in creation order.
TEST(T2Pages, TabChainFollowsCreationOrder) {
  // Page 1 has one stop among its 25 fields and 39 boxes. On page 2 the 16 stops are check boxes,
  // as its single field, T2_2_132, is not a stop. On page 3 they are the 13 boxes, the 12 radio
  // buttons and the fields Line340, Line350 and Line370.
  const std::pair<std::string, std::string> cases[] = {
      {"T2_1", "Line079"},
      {"T2_2", "Line166 Line167 Line168 Line172 Line217 T2_2_103 T2_2_106 Line238 Line242 Line243 Line244 Line249 "
               "Line250 Line253 Line254 Line255"},
      {"T2_3", "Line256 Line258 Line259 Line260 Line261 Line262 Line263 Line264 T2_3_12 Line266 Line267 T2_3_19 "
               "T2_3_22 sanRadio38 sanRadio39 sanRadio41 sanRadio40 sanRadio43 sanRadio42 sanRadio45 sanRadio44 "
               "sanRadio47 sanRadio46 sanRadio49 sanRadio48 Line340 Line350 Line370"},
  };
  for (auto& [page, names] : cases) {
    Recorder r = build(page);
    std::vector<std::string> chain;
    // The call list keeps the order across kinds, while the vectors keep it within one kind; an
    // entry's index leads to its arguments in the vector of that kind.
    for (auto& c : r.calls) {
      if (c.kind == Kind::Field && r.fields[c.index].TabStop) chain.push_back(c.name);
      if (c.kind == Kind::Check && r.checks[c.index].TabStop) chain.push_back(c.name);
      // Radio buttons join without a look at TabStop. On page 3 that flag is expected to be false
      // for each of them, so testing it here would drop all 12 from the chain.
      if (c.kind == Kind::Radio) chain.push_back(c.name);
    }
    EXPECT_EQ(chain, words(names)) << page;
  }
}

// Page 1 is checked kind by kind, so a hidden cell may move past a field without failing here.
// Pages 2 and 3 are checked as one mixed sequence, where such a move does fail.
TEST(T2Pages, CellsAreCreatedInTheFormsOrder) {
  Recorder p1 = build("T2_1");
  std::vector<std::string> hidden, checks, fields;
  for (auto& n : p1.nulls) hidden.push_back(n.Name);
  for (auto& c : p1.checks) checks.push_back(c.Name);
  for (auto& f : p1.fields) fields.push_back(f.Name);
  // The 29 hidden cells. Their order isn't by number: T2_1_81 comes well after T2_1_84, and the
  // print selector PrintT200 is last.
  EXPECT_EQ(hidden, words("T2_1_1 FirstFiling Line085 TaxExempt PrintT2 Federal T2_1_74 T2_1_75 T2_1_76 mandatoryCIF "
                          "T2_1_78 T2_1_80 T2_1_82 T2_1_83 T2_1_84 ONHarmonized DividendrefundDiag S101Diag "
                          "noTyprOfOperationDiag mandatoryFilingandNameChanged nodateofIncorporationDiag "
                          "mandatoryFilingandAddChanged dateofIncorporationDiag AddressChange_Diag DirectDeposit_Diag "
                          "mandatoryFilingandDDChanged T2_1_81 typeOfIncorporationDiag PrintT200"));
  // On page 1 the cells named sanRadio are check boxes, recorded through the check call; the page
  // has no radio buttons. On page 3 the same prefix stands for real radio buttons.
  EXPECT_EQ(checks, words("sanRadio2 sanRadio1 sanCheck6 sanCheck7 sanRadio3 sanRadio4 sanRadio6 sanRadio5 sanRadio8 "
                          "sanRadio7 sanRadio10 sanRadio9 sanRadio30 sanRadio29 sanRadio12 sanRadio11 sanRadio15 "
                          "sanRadio16 sanRadio13 sanRadio14 sanRadio18 sanRadio17 sanRadio32 sanRadio31 sanRadio20 "
                          "sanRadio19 sanRadio22 sanRadio21 sanRadio33 sanRadio36 sanRadio34 sanRadio37 sanRadio23 "
                          "sanRadio35 sanRadio24 sanRadio25 sanRadio28 sanRadio27 sanRadio26"));
  EXPECT_EQ(fields, words("RCTSub T2_1_6 TaxYear sanCalc50 HOProvince HOCountry HOPCode sanCalc84 sanCalc85 sanCalc86 "
                          "sanCalc87 sanCalc90 sanCalc88 sanCalc89 Line079 sanCalc91 sanCalc92 sanCalc93 sanCalc94 "
                          "sanCalc77 sanCalc95 sanCalc96 sanCalc97 sanCalc54 T2_1_70"));
  // The diagnostics are the page's last call.
  ASSERT_FALSE(p1.calls.empty());
  EXPECT_EQ(p1.calls.back().kind, Kind::Diags);
  EXPECT_EQ(p1.diagsPage, "T2_1");

  Recorder p2 = build("T2_2");
  // cellOrder() mixes the kinds and counts page functions as cells: 1 field, 47 boxes, 54 hidden
  // cells and 31 page functions make 133 names. Drawn elements such as labels and frames aren't in
  // it.
  EXPECT_EQ(p2.cellOrder(),
            words("T2_2_2 Line150 T661_240Txt T2_2_6 T661_242Txt Line160 T2_2_1 T661_244Txt T2_2_10 T661_250Txt "
                  "Line161 IncludeT2S23 T661_252Txt T2_2_13 T2_2_9 Line151 T2_2_12 T2_2_17 Line162 T2_2_16 T2_2_107 "
                  "Line233 T2_2_23 T2_2_20 Line163 Line164 T2_2_19 Line234 T2_2_22 T2_2_110 T2_2_25 Line237 T2_2_26 "
                  "Line166 T2_2_113 Line165 Line167 T2_2_116 T2_2_29 T2_2_118 T2_2_31 Line168 T2_2_120 T2_2_33 "
                  "T2_2_34 T2_2_122 T2_2_35 T2_2_124 Line169 T2_2_37 T2_2_126 T2_2_38 T2_2_41 T2_2_128 Line170 "
                  "T2_2_130 T2_2_42 T2_2_44 Line171 LastS381Page T2_2_45 Line172 Line173 T2_2_49 T2_2_48 T2_2_52 "
                  "T2_2_50 T2_2_55 Line201 T2_2_58 T2_2_53 Line202 T2_2_61 T2_2_56 T2_2_64 Line203 T2_2_59 Line204 "
                  "T2_2_67 T2_2_62 T2_2_70 Line205 T2_2_73 T2_2_65 T2_2_76 Line206 T2_2_79 T2_2_68 T2_2_82 Line207 "
                  "Line217 T2_2_71 MutualFund Line208 Line220 T2_2_74 T2_2_91 Line210 T2_2_94 T2_2_77 T2_2_97 "
                  "Line212 T2_2_100 T2_2_80 T2_2_103 Line213 T2_2_106 T2_2_83 T2_2_109 Line238 Line216 Line242 "
                  "T2_2_86 Line243 Line218 Line244 Line227 T2_2_90 Line249 T2_2_98 T2_2_92 Line250 Line231 Line221 "
                  "Line253 T2_2_101 T2_2_95 Line254 Line232 Line255 T2_2_104 T2_2_132 T2_2_131"));
  // Labels carry their names, rising in creation order.
  int last = 0;
  for (auto& l : p2.labels) {
    // Asserted before the number is read, as std::stoi throws on text that doesn't start with a
    // number. The prefix T2_2_ is five characters, so T2_2_148 gives 148.
    ASSERT_EQ(l.Name.rfind("T2_2_", 0), 0u) << l.Name;
    int n = std::stoi(l.Name.substr(5));
    // Strictly greater, so gaps are allowed but a repeated number fails. Starting from 0, the
    // first label needs 1 or more.
    EXPECT_GT(n, last) << l.Name;
    last = n;
  }

  Recorder p3 = build("T2_3");
  // The same kind of mixed list as for page 2. Radio buttons stand among the entry fields:
  // sanCalc98 to sanCalc103 come between sanRadio40 and sanRadio43.
  EXPECT_EQ(p3.cellOrder(),
            words("T2_3_4 T2_3_8 T2_3_10 Line256 T2_3_13 Line258 Line265 Line259 T2_3_16 T2_3_18 Line260 T2_3_20 "
                  "Line261 Line268 Line262 T2_3_23 Line269 Line263 Line293 Line295 Line264 T2_3_52 T2_3_12 Line266 "
                  "NIPreLosses Line267 Partners T2_3_82 T2_3_19 TotalAllocation numAssociates T2_3_22 T2_3_87 "
                  "sanRadio38 sanRadio39 sanRadio41 sanRadio40 sanCalc98 sanCalc101 sanCalc99 sanCalc102 sanCalc100 "
                  "sanCalc103 sanRadio43 sanRadio42 sanRadio45 sanRadio44 sanRadio47 sanRadio46 sanCalc104 T2_3_54 "
                  "sanRadio49 sanRadio48 Line300 Line311 Line312 Line313 Line314 Line315 Line320 Line325 Line331 "
                  "Line332 Line333 Line334 Line335 Line340 Line350 T2_3_72 T2_3_74 Line355 Line360 Line370 "
                  "TaxableIncome T2_3_83"));
}

// Expected record of one check box. A negative y means the row doesn't pin the vertical position.
// tab, calc, de and immut stand beside each other as plain bools, so their order matters; jump is
// empty where the box leads nowhere, and scripted says whether a script selector is expected.
struct CheckCase {
  std::string page, name;
  int x, y, w, h;
  bool tab, calc, de, immut;
  std::string jump;
  bool scripted;
};

TEST(T2Pages, CheckBoxesByEntryKind) {
  // The flags separate four kinds: calculated and immutable (page 1), calculated alone (T2_2_1),
  // calculated yet open to entry (T2_2_103, Line259) and plain input (Line166). In these rows a
  // script goes with calc and a tab stop goes with entry, so the settable boxes have both.
  const CheckCase cases[] = {
      // page 1: calculated, immutable copies of the identification page
      {"T2_1", "sanCheck7", 360, 287, 21, 16, false, true, false, true, "ID.T2_1_9", true},
      {"T2_1", "sanRadio30", 300, 494, 16, 16, false, true, false, true, "", true},
      {"T2_1", "sanRadio26", 450, 930, 16, 16, false, true, false, true, "ID.Exempt149Other", true},
      // page 2: calculated, settable, input
      {"T2_2", "T2_2_1", 689, 61, 21, 16, false, true, false, false, "", true},
      {"T2_2", "T2_2_103", 689, 801, 21, 16, true, true, true, false, "", true},
      {"T2_2", "Line166", 689, -1, 21, 16, true, false, true, false, "", false},
      {"T2_2", "Line255", 689, 990, 21, 16, true, false, true, false, "", false},
      // page 3: every box accepts a tick
      {"T2_3", "Line256", 673, -1, 16, 16, true, false, true, false, "", false},
      {"T2_3", "Line259", 673, -1, 16, 16, true, true, true, false, "", true},
      {"T2_3", "T2_3_22", 675, -1, 16, 16, true, true, true, false, "", true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page + "." + c.name);
    // Builds the page again for each row, so the rows don't depend on each other.
    Recorder r = build(c.page);
    const CheckBoxArgs* a = Recorder::find(r.checks, c.name);
    // find() gives null when the page has no box of that name, and the assert stops before the
    // pointer is used. It leaves the whole test, so later rows aren't run.
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->X, c.x);
    // Some rows leave y open with -1, such as Line166; the check that the French y equals the
    // English one still applies.
    if (c.y >= 0) {
      EXPECT_EQ(a->Y, c.y);
    }
    EXPECT_EQ(a->frX, a->X);
    EXPECT_EQ(a->frY, a->Y);
    EXPECT_EQ(a->Width, c.w);
    EXPECT_EQ(a->Height, c.h);
    EXPECT_EQ(a->TabStop, c.tab);
    EXPECT_EQ(a->IsCalculated, c.calc);
    EXPECT_EQ(a->DataEntry, c.de);
    EXPECT_EQ(a->IMMUTABLE, c.immut);
    EXPECT_FALSE(a->Legitimate);
    EXPECT_EQ(a->Language, "Both");
    EXPECT_EQ(a->TaxFont, "Font1");
    EXPECT_EQ(a->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(a->JumpPageName, c.jump);
    // The expected selector for T2_2_103 is T2_2_T2_2_103_Script:, while a box without a script
    // must have an empty one.
    EXPECT_EQ(a->Script, c.scripted ? c.page + "_" + c.name + "_Script:" : std::string());
  }
}

// Expected record of one entry field. The bools run tab, de, calc, zs in that order, unlike
// CheckCase, where calc comes before de, so rows can't be copied from one table to the other. ha
// and va are the alignment codes as stored.
struct FieldCase {
  std::string page, name, font, format;
  int w;
  bool tab, de, calc, zs;
  int ha, va;
  std::string jump;
};

TEST(T2Pages, FieldsByEntryKind) {
  // In these rows a field is either typed or calculated: Line079 and Line340 have tab and entry
  // set and no script, the other ten have a script and neither flag. The fields that jump are
  // calculated ones, and the last column names the target cell, for example S1.NetIncome for
  // Line300.
  const FieldCase cases[] = {
      {"T2_1", "Line079", "Font1", "TextFormatter3", 110, true, true, false, true, 1, 2, ""},
      {"T2_1", "T2_1_6", "Font4", "DateFormatter2", 90, false, false, true, true, 1, 3, ""},
      {"T2_1", "sanCalc50", "Font3", "DateFormatter1", 90, false, false, true, false, 2, 3, "ID.ControlChange"},
      {"T2_1", "HOPCode", "Font4", "CanadianPostalCodeFormatter2", 80, false, false, true, false, 1, 3, ""},
      {"T2_1", "sanCalc77", "Font1", "TextFormatter2", 250, false, false, true, false, 2, 3, ""},
      {"T2_2", "T2_2_132", "Font1", "TextFormatter2", 202, false, false, true, false, 2, 3, ""},
      {"T2_3", "Line300", "Font1", "CurrencyFormatter13", 96, false, false, true, false, 3, 2, "S1.NetIncome"},
      {"T2_3", "Line333", "Font1", "CurrencyFormatter2", 96, false, false, true, true, 3, 2, "Sch4_5.S4Line430"},
      {"T2_3", "Line340", "Font1", "CurrencyFormatter1", 96, true, true, false, true, 3, 3, ""},
      {"T2_3", "Line360", "Font1", "CurrencyFormatter3", 96, false, false, true, false, 3, 2, ""},
      {"T2_3", "sanCalc101", "Font3", "PercentWithoutSignFormatter1", 70, false, false, true, false, 2, 3, "ID.PPercent1"},
      {"T2_3", "T2_3_83", "Font1", "TextFormatter2", 170, false, false, true, false, 2, 3, ""},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page + "." + c.name);
    Recorder r = build(c.page);
    const UserEntryFieldArgs* a = Recorder::find(r.fields, c.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->TaxFont, c.font);
    EXPECT_EQ(a->TaxFormat, c.format);
    EXPECT_EQ(a->Width, c.w);
    // Height is 16 in each row, so it isn't a column.
    EXPECT_EQ(a->Height, 16);
    EXPECT_EQ(a->FrWidth, a->Width);
    EXPECT_EQ(a->frX, a->X);
    EXPECT_EQ(a->TabStop, c.tab);
    EXPECT_EQ(a->DataEntry, c.de);
    EXPECT_EQ(a->IsCalculated, c.calc);
    // HasScript and the selector must agree with IsCalculated: Line300 expects
    // T2_3_Line300_Script:, Line340 an empty selector.
    EXPECT_EQ(a->HasScript, c.calc);
    EXPECT_EQ(a->ScriptSel, c.calc ? c.page + "_" + c.name + "_Script:" : std::string());
    EXPECT_EQ(a->ZSuppress, c.zs);
    EXPECT_EQ(a->HAlign, c.ha);
    EXPECT_EQ(a->VAlign, c.va);
    EXPECT_EQ(a->JumpPageName, c.jump);
    EXPECT_TRUE(a->Visible);
    EXPECT_FALSE(a->Legitimate);
    EXPECT_FALSE(a->IMMUTABLE);
    EXPECT_EQ(a->Language, "Both");
    EXPECT_EQ(a->ExtraSpaceWidth, -1);
    EXPECT_EQ(a->DecimalSpaceWidth, -1);
    EXPECT_FALSE(a->MultiLine);
  }
}

// Looks at jumps from both sides: every target on page 1 must lie on the ID page, and the fields
// that have one must be exactly the nine listed. A set is enough here because the order of the
// fields is checked elsewhere; a new jumping field has to be added to the list.
TEST(T2Pages, PageOneFieldsJumpToTheirIdentificationCells) {
  Recorder r = build("T2_1");
  std::set<std::string> jumping;
  for (auto& f : r.fields)
    if (!f.JumpPageName.empty()) {
      jumping.insert(f.Name);
      // rfind with position 0 can match only at the start, so this is a test for the prefix: the
      // target ID.ControlChange gives 0.
      EXPECT_EQ(f.JumpPageName.rfind("ID.", 0), 0u) << f.Name;
    }
  EXPECT_EQ(jumping, (std::set<std::string>{"sanCalc50", "sanCalc89", "sanCalc91", "sanCalc92", "sanCalc93",
                                            "sanCalc94", "sanCalc95", "sanCalc96", "sanCalc54"}));
  // The five script labels carry just the placeholder in both languages, and their French script
  // selector is empty.
  for (auto& s : r.scriptLabels) {
    EXPECT_EQ(s.Text, "{0}") << s.Name;
    EXPECT_EQ(s.FrText, "{0}") << s.Name;
    EXPECT_EQ(s.FrScriptSel, "") << s.Name;
    EXPECT_EQ(s.TaxFormat, "DefaultFormatter1") << s.Name;
    EXPECT_EQ(s.HAlign, 1);
    EXPECT_EQ(s.VAlign, 2);
  }
  const ScriptLabelArgs* bn = Recorder::find(r.scriptLabels, "T2_BN");
  ASSERT_NE(bn, nullptr);
  EXPECT_EQ(bn->Width, 338);
  EXPECT_EQ(bn->Height, 48);
  EXPECT_EQ(bn->TaxFont, "Font1");
}

// Expected record of one label. w and fw are separate since the texts differ in length, while the
// position is shared by both languages. inv and u are the inverted and underlined flags.
struct LabelCase {
  std::string page, name, en, fr;
  int w, fw;
  std::string font;
  int ha;
  bool inv, u;
};

TEST(T2Pages, LabelsSample) {
  // Texts are compared character for character, blanks included: T2_3_247 starts with two blanks
  // in English and with a no-break space and three blanks in French. Some widths are equal in both
  // languages (601, 450), others differ, as 100 and 116 for the label Taxable income.
  const LabelCase cases[] = {
      {"T2_2", "T2_2_148", "150", "150", 31, 31, "Font4", 2, true, false},
      {"T2_2", "T2_2_247", "20", "20†", 48, 48, "Font1", 2, false, false},
      {"T2_2", "T2_2_259", "T661", "T661", 48, 48, "Font7", 2, false, false},
      {"T2_2", "T2_2_219", "(i) Is the corporation claiming the small business deduction and reporting income from (a) "
                           "property, ",
       "(i) La société demande-t-elle la déduction accordée aux pet. entre. et déclare-t-elle des revenus tirés de :",
       601, 601, "Font1", 1, false, false},
      {"T2_2", "T2_2_296", "† Not included in Corvane.", "† Non inclue en Corvane.", 151, 145, "Font1", 1, false, false},
      {"T2_2", "T2_2_300", "Page 2 of 8", "Page 2 de 8", 69, 73, "Font1", 3, false, false},
      {"T2_3", "T2_3_94", "Yes", "Oui", 28, 26, "Font1", 2, false, false},
      {"T2_3", "T2_3_246", "Taxable income", "Revenu imposable", 100, 116, "Font4", 1, false, true},
      {"T2_3", "T2_3_240", "Subtotal (amount A minus B) (if negative, enter \"0\")",
       "Total partiel (montant A moins B, zéro si négatif)", 570, 570, "Font1", 1, false, true},
      {"T2_3", "T2_3_244", "355", "355", 31, 31, "Font4", 3, true, false},
      {"T2_3", "T2_3_247", "  (amount C plus amount D)", "\u00a0   (montant C plus le montant D)", 450, 450, "Font1", 1,
       false, true},
      {"T2_3", "T2_3_255", "Corvane T2 E (12)", "Corvane T2 F (09)", 107, 106, "Font1", 1, false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page + "." + c.name);
    Recorder r = build(c.page);
    const LabelArgs* a = Recorder::find(r.labels, c.name);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->Text, c.en);
    EXPECT_EQ(a->FrText, c.fr);
    EXPECT_EQ(a->Width, c.w);
    EXPECT_EQ(a->FrWidth, c.fw);
    EXPECT_EQ(a->frX, a->X);
    EXPECT_EQ(a->frY, a->Y);
    EXPECT_EQ(a->TaxFont, c.font);
    EXPECT_EQ(a->HAlign, c.ha);
    // VAlign is 2 for all the sampled labels, whatever their HAlign.
    EXPECT_EQ(a->VAlign, 2);
    EXPECT_EQ(a->Inverted, c.inv);
    EXPECT_EQ(a->UnderLine, c.u);
    EXPECT_FALSE(a->PdfText);
  }
}

TEST(T2Pages, HiddenCellFormats) {
  // The format goes by cell, not by page: on page 1 T2_1_74 has a text formatter, PrintT200 a
  // numeric one and T2_1_81 the default one.
  const std::tuple<std::string, std::string, std::string> cases[] = {
      {"T2_1", "T2_1_74", "TextFormatter3"},      {"T2_1", "mandatoryCIF", "DefaultFormatter1"},
      {"T2_1", "ONHarmonized", "NumericFormatter1"}, {"T2_1", "T2_1_81", "DefaultFormatter1"},
      {"T2_1", "PrintT200", "NumericFormatter1"},  {"T2_2", "T661_240Txt", "TextFormatter3"},
      {"T2_2", "Line150", "NumericFormatter1"},    {"T2_3", "T2_3_54", "DefaultFormatter3"},
      {"T2_3", "NIPreLosses", "NumericFormatter1"},
  };
  for (auto& [page, name, format] : cases) {
    Recorder r = build(page);
    const NullDocumentArgs* a = Recorder::find(r.nulls, name);
    // The name goes into the message here because no trace is set in this loop.
    ASSERT_NE(a, nullptr) << name;
    EXPECT_EQ(a->TaxFormat, format) << name;
  }
}

// Checks the drawn parts of page 1 by what they say and where they are. One pass over the labels
// gathers counts and flags, and the expectations on them come after it.
TEST(T2Pages, PageOneDrawing) {
  Recorder r = build("T2_1");
  int yes = 0, oui36 = 0, no = 0, non39 = 0;
  bool footer = false;
  std::string books;
  for (auto& l : r.labels) {
    // The comma keeps both counts under one if. The && is evaluated before +=, so the second total
    // goes up by 1 when both widths match and by 0 otherwise.
    if (l.Text == "1 Yes") ++yes, oui36 += l.FrWidth == 36 && l.Width == 38;
    if (l.Text == "2 No") ++no, non39 += l.FrWidth == 39 && l.Width == 32;
    // Assigned and not or-ed: if several labels had this text, the last one would decide.
    if (l.Text == "Corvane T2 E (12)") footer = l.FrText == "Corvane T2 F (09)";
    // Keeps the French text of this label. It stays empty if no label matches, and the check after
    // the loop then fails.
    if (l.Text == "Has the location of books and records changed since the last time we were notified") books = l.FrText;
  }
  EXPECT_EQ(books, "\u00a0 L'adresse a-t-elle changé ? ");
  // Every yes/no row has its two answers beside their buttons (line 080's French "1 Oui" is
  // narrower, clear of its longer question).
  EXPECT_EQ(yes, 15);
  // 13 of the 15 Yes labels and 14 of the 15 No labels have the usual widths, so two and one have
  // others.
  EXPECT_EQ(oui36, 13);
  EXPECT_EQ(no, 15);
  EXPECT_EQ(non39, 14);
  EXPECT_TRUE(footer);
  // Asserted before the frame is taken by index.
  ASSERT_EQ(r.frames.size(), 1u);
  const auto& box = r.frames[0];
  // English and French rectangles are compared in one go as eight numbers: x, y, width and height,
  // then the same four for French.
  EXPECT_EQ(std::vector<int>({box.X, box.Y, box.W, box.H, box.fX, box.fY, box.fW, box.fH}),
            std::vector<int>({604, 40, 167, 121, 604, 40, 167, 121}));
  EXPECT_EQ(box.CaptionFont, "Font2");
  // Joins the three names in the order caption text, caption fill, body fill, so one comparison
  // covers all three.
  EXPECT_EQ(box.captionTextColor + box.captionFillColor + box.bodyFillColor, "Color1Color2Color3");
  EXPECT_EQ(box.lineWidth, 1);
  EXPECT_EQ(box.rectType, 1);
  bool divider = false;
  for (auto& l : r.lines) {
    EXPECT_EQ(std::vector<int>({l.X, l.Y, l.X1, l.Y1}), std::vector<int>({l.fX, l.fY, l.fX1, l.fY1}));
    // Finds the vertical line at x 387 from y 188 to 992 wherever it stands in the list; the check
    // above holds each line to one geometry for both languages.
    divider = divider || (l.X == 387 && l.Y == 188 && l.X1 == 387 && l.Y1 == 992);
  }
  EXPECT_TRUE(divider);
}

TEST(T2Pages, PageThreeFramesAndRadios) {
  Recorder r = build("T2_3");
  // Caption, top, height and French caption. The frames stack without touching: 19 + 332 = 351
  // before 360, 360 + 231 = 591 before 597, and 597 + 435 = 1032 stays within the page height of
  // 1056.
  const std::tuple<std::string, int, int, std::string> frames[] = {
      {"Attachments", 19, 332, "Pièces jointes"},
      {"Additional information", 360, 231, "Renseignements supplémentaires"},
      {"Taxable income", 597, 435, "Revenu imposable"}};
  // Asserted, since the loop indexes three frames.
  ASSERT_EQ(r.frames.size(), 3u);
  for (size_t i = 0; i < 3; ++i) {
    auto& b = r.frames[i];
    EXPECT_EQ(b.eCaption, std::get<0>(frames[i]));
    EXPECT_EQ(b.fCaption, std::get<3>(frames[i]));
    EXPECT_EQ(b.X, 46);
    EXPECT_EQ(b.W, 727);
    EXPECT_EQ(b.Y, std::get<1>(frames[i]));
    EXPECT_EQ(b.H, std::get<2>(frames[i]));
    // Type 2 here, where the single frame on page 1 has type 1.
    EXPECT_EQ(b.rectType, 2);
  }
  // The buttons share the page name as their group name, so GroupName doesn't tell one question
  // from another. All are calculated, closed to entry and not marked as tab stops.
  for (auto& a : r.radios) {
    SCOPED_TRACE(a.Name);
    EXPECT_EQ(a.GroupName, "T2_3");
    EXPECT_EQ(a.Displayability, "DisplayAndPrint");
    EXPECT_FALSE(a.TabStop);
    EXPECT_TRUE(a.IsCalculated);
    EXPECT_FALSE(a.DataEntry);
    EXPECT_EQ(a.Width, 16);
    EXPECT_EQ(a.TaxFont, "Font1");
    EXPECT_EQ(a.TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(a.Script, "T2_3_" + a.Name + "_Script:");
  }
}

// The table is the full list of page 1's diagnostics and is compared by position, so a new record
// goes in at the place where the page adds it. Each string must match exactly, with its spelling
// and its doubled and trailing blanks; a text changed on the page has to be changed here too.
TEST(T2Pages, PageOneDiagnostics) {
  // id, category, severity, title, text, French title, French text, target page, cell, actions.
  struct Row {
    // In each row page and cell are both empty or both filled: T2_1_83 leads to the cell S2499 on
    // S24, while T2_1_78 gives an action and no link.
    const char *id, *category, *severity, *title, *desc, *fTitle, *fDesc, *page, *cell, *action, *fAction;
  } rows[] = {
      {"T2_1_78", "General", "Error", "For Mailing address, country is specified as Canada, whereas province or territory is not valid.", "For Mailing address, country is specified as Canada, whereas province or territory is not valid.", "Dans l'adresse de courrier, le pays est identifié comme le Canada, mais le province ou territoire n'est pas canadien", "Dans l'adresse de courrier, le pays est identifié comme le Canada, mais le province ou territoire n'est pas canadien", "", "", "Check the entry of province or territory , and correct as required.", "Révisez vos données pour province ou territoire et corrigez selon le cas."},
      {"T2_1_80", "General", "Error", "For Location of Books And records, country is specified as Canada, whereas province or territory is not valid.", "For Location of Books And records, country is specified as Canada, whereas province or territory is not valid.", "Dans l'adresse pour les livres, le pays est identifié comme le Canada, mais le province ou territoire n'est pas canadien", "Dans l'adresse pour les livres, le pays est identifié comme le Canada, mais le province ou territoire n'est pas canadien", "", "", "Check the entry of province or territory , and correct as required.", "Révisez vos données pour province ou territoire et corrigez selon le cas."},
      {"T2_1_81", "General", "Error", "You have answered Yes at line 70 or 71 but have not answered Yes at line 30", "You have answered Yes at line 70 or 71 but have not answered Yes at line 30", "Vous avez répondu «Oui» au ligne 70 ou 71 mais vous n'avez pas répondu «Oui» à la ligne 30", "Vous avez répondu «Oui» au ligne 70 ou 71 mais vous n'avez pas répondu «Oui» à la ligne 30", "", "", "If the answer at line 70 or 71 on page 1 of  the T2 is Yes, line 30 is also required to be reported as Yes.", "S'il y a une réponse à la ligne 70 ou 71 de la section Identification à la page 1 du T2, une réponse «Oui» est exigée a la ligne 30."},
      {"T2_1_82", "General", "Error", "More than 1 Section 149 exemption claimed", "More than 1 Section 149 exemption claimed", "Plus qu'une exonération de la section 149 réclamé", "Plus qu'une exonération de la section 149 réclamé", "", "", "Only one exemption may be claimed.  Review your claims on T2 page 1 at line 085.", "Uniquement une exonération peut-être demandée.  Révisez vos données à la page 1 du T2 à la ligne 085."},
      {"T2_1_83", "General", "Error", "Schedule 24 or 101 included but none of lines 070, 071 or 072 checked.", "Schedule 24 or 101 included but none of lines 070, 071 or 072 checked.", "L'annexe 24 ou 101 est inclu mais aucune des lignes 070, 071 ou 072.", "L'annexe 24 ou 101 est inclu mais aucune des lignes 070, 071 ou 072.", "S24", "S2499", "When a claim is made for the first year of the corporation, then one of the lines 070, 071 or 072 needs to be checked yes on page 1 of the T2.  Review your return and complete that page or delete Schedule 24 or 101.", "Lors d'une demande pour la première exercice fiscale est fait, une des lignes 070, 071 ou 072 doit être cochée à la page 1 du T2.  Révisez votre déclaration et corrigez cette page ou supprimer les annexes 24 ou 101."},
      {"T2_1_84", "General", "Error", "Non-resident return - country not declared", "Non-resident return - country not declared", "Déclaration d'une société non résident mais le pays n'est pas déclaré", "Déclaration d'une société non résident mais le pays n'est pas déclaré", "ID", "RCountry", "The return of a non-resident corporation must give the corporation's country of residence. Review your data on page 1 of the T2.", "La déclaration d'une société non résidente doit indiquer le pays de résidence de la société. Révisez vos données à la page 1 du T2."},
      {"MandatoryInternetFiling", "General", "Caution", "Mandatory Internet Filing", "corporations with gross revenue over $1 million and tax year ending in 2010 and subsequent must file their return using CIF service", "Mandatory Internet Filing", "corporations with gross revenue over $1 million and tax year ending in 2010 and subsequent must file their return using CIF service", "", "", "Corporations with gross revenue over $1 million and tax year ending in 2010 and subsequent must file their return using CIF service.", "corporations with gross revenue over $1 million and tax year ending in 2010 and subsequent must file their return using CIF service"},
      {"AddressChange_T2", "EOL_and_Netfile", "Error", "Address change", "Address change", "Address change", "Address change", "ID", "AddressChanged", "You have indicated that head office or mailing adress has changed since last filing. Print and mail your return as changing the head office and mailing addresses are not allowed by internet filing. ", "You have indicated that head office or mailing adress has changed since last filing. Print and mail your return as changing the head office and mailing addresses are not allowed by internet filing. "},
      {"DirectDeposit_T2", "EOL_and_Netfile", "Error", "Direct Deposit ", "Direct Deposit ", "Direct Deposit ", "Direct Deposit ", "ID", "AddressChanged", "You have indicated change of direct deposit information. Print and mail your return as the change of direct deposit is not admissible.", "You have indicated change of direct deposit information. Print and mail your return as the change of direct deposit is not admissible."},
      {"D240001", "General", "Error", "No Type of Operation specified", "No Type of Operation specified on schedule 24", "No Type of Operation specified", "No Type of Operation specified", "ID", "Line070", "The corporation specified that this is the first year of filing after incorporation, but did not indicate the type of operation at line100 on Schedule 24", "The corporation specified that this is the first year of filing after incorporation, but did not indicate the type of operation at line100 on Schedule 24"},
      {"D2001003", "General", "Error", "The tax year start date provided at line 60 of T2 precedes the date of incorporation or amalgamation.", "The tax year start date provided at line 60 of T2 precedes the date of incorporation or amalgamation.", "The tax year start date provided at line 60 of T2 precedes the date of incorporation or amalgamation.", "The tax year start date provided at line 200060 precedes the date of incorporation or amalgamation.", "T2_1", "dateofIncorporationDiag", "The tax year start date provided at line 60 of T2 precedes the date of incorporation or amalgamation.", "The tax year start date provided at line 200060 precedes the date of incorporation or amalgamation."},
      {"D240002", "General", "Error", "Schedule 101 missing", "Schedule 101 missing", "Schedule 101 missing", "Schedule 101 missing", "ID", "Line070", "The corporation specified that this is the first year of filing after incorporation, but Schedule 101 is not completed", "The corporation specified that this is the first year of filing after incorporation, but Schedule 101 is not completed"},
      {"D30005", "General", "Error", "Dividend Refund", "If there is an entry at this line, there must be an entry in column 430 or at line 450 on schedule 3 ", "Dividend Refund", "If there is an entry at this line, there must be an entry in column 430 or at line 450 on schedule 3 ", "T2_8", "Line784", "The corporation is claiming a dividend refund at line 784, but there is no entry in column 430 and/or at line450 on schedule 3", "The corporation is claiming a dividend refund at line 784, but there is no entry in column 430 and/or at line450 on schedule 3"},
      {"D2001102", "General", "Error", "Type of corporation", "If corporation type changed during tax year, date of change must be provided.", "Type of corporation", "If corporation type changed during tax year, date of change must be provided.", "ID", "DateChanged", "If corporation type changed during tax year, date of change must be provided at line 200043. Please fix your date entry.", "If corporation type changed during tax year, date of change must be provided at line 200043. Please fix your date entry."},
      {"IDPanelError", "General", "Error", "ID Page Error", "There are some outstanding errors on your ID panel. ", "ID Page Error", "There are some outstanding errors on your ID panel. ", "", "", "There are some outstanding errors on your ID panel. Please fix your data entry.", "There are some outstanding errors on your ID panel. Please fix your data entry."},
      {"AddressChangeAndMandatoryFiling", "General", "Error", "Address Change And Mandatory Filing", "You can not change address with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "Address Change And Mandatory Filing", "You can not change address with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "", "", "You can not change address with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "You can not change address with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty."},
      {"DDChangeAndMandatoryFiling", "General", "Error", "Direct Deposit Change And Mandatory Filing", "You can not change direct deposit with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "Direct Deposit Change And Mandatory Filing", "You can not change direct deposit with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "", "", "You can not change direct deposit with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "You can not change direct deposit with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty."},
      {"NameChangeAndMandatoryFiling", "General", "Error", "Name Change And Mandatory Filing", "You can not change name with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "Name Change And Mandatory Filing", "You can not change name with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "", "", "You can not change name with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty.", "You can not change name with internet filing However you have to do internet filing because you have gross revenues over 1 million. You should resolve this issue by contacting the CRA office in your area to make the modifications prior to filing, modify the return accordingly and then proceed to Internet file your T2 return. If you file your T2 return in paper format, you will be levied a penalty."},
      {"incorrectBNS28", "General", "Error", "One or more Business number on S28 are incorrect", "One or more Business number on S28 are incorrect. Please correct your data entry.", "One or more Business number on S28 are incorrect", "One or more Business number on S28 are incorrect. Please correct your data entry.", "", "", "One or more Business number on S28 are incorrect. Please correct your data entry.", "One or more Business number on S28 are incorrect. Please correct your data entry."},
      {"Schedule1Line403", "General", "Error", "Schedule 1 Line 403 is wrong", "Schedule 1 Line 403 is wrong", "Schedule 1 Line 403 is wrong", "Schedule 1 Line 403 is wrong", "S1", "S1CCA", "The corporation has claimed capital cost allowance at line 403 on schedule 1, but there is no entry in column 217 on schedule 8.", "The corporation has claimed capital cost allowance at line 403 on schedule 1, but there is no entry in column 217 on schedule 8."},
      {"T2Line207Error", "General", "Error", "Errors on schedule 7", "Schedule 7 is not completed properly", "Errors on schedule 7", "Schedule 7 is not completed properly", "T2_2", "Line207", "The corporation has answered YES at line 207 on T2 and has claimed the Small business deduction at line 430, but there are no entries at all of lines 002, 032, 400, 450, 500, and 520 on schedule 7.", "The corporation has answered YES at line 207 on T2 and has claimed the Small business deduction at line 430, but there are no entries at all of lines 002, 032, 400, 450, 500, and 520 on schedule 7."},
      {"Schedule1Line113", "General", "Error", "Schedule 1 Line 113 wrong", "Schedule 1 Line 113 wrong", "Schedule 1 Line 113 wrong", "Schedule 1 Line 113 wrong", "S1", "S1CapitalGains", "The corporation has reported taxable capital gains at line 113, but there is no entry in all of lines 120, 220, 320, 420, 520, 620, 875, and 880.\" ", "The corporation has reported taxable capital gains at line 113, but there is no entry in all of lines 120, 220, 320, 420, 520, 620, 875, and 880.\" "},
  };
  Recorder r = build("T2_1");
  // The number of rows is the expected count, 22, the same as in page 1's row of element counts.
  // The assert keeps the loop from reading past the recorded diagnostics when there are fewer.
  ASSERT_EQ(r.diags.size(), std::size(rows));
  for (size_t i = 0; i < std::size(rows); ++i) {
    const Row& w = rows[i];
    const auto& d = r.diags[i];
    SCOPED_TRACE(w.id);
    EXPECT_EQ(d.Identifier, w.id);
    // Form and page are both T2_1 whatever the target page is: T2_1_83 is recorded here and points
    // to S24.
    EXPECT_EQ(d.Form, "T2_1");
    EXPECT_EQ(d.Page, "T2_1");
    EXPECT_EQ(d.Category, w.category);
    EXPECT_EQ(d.Severity, w.severity);
    EXPECT_EQ(d.Title, w.title);
    EXPECT_EQ(d.Desc, w.desc);
    EXPECT_EQ(d.FTitle, w.fTitle);
    EXPECT_EQ(d.FDesc, w.fDesc);
    // Unlike the cells' selectors, this one gets no page put in front. Only its start is checked,
    // so the rest of the name is free.
    EXPECT_EQ(d.Script.rfind(d.Identifier + "_", 0), 0u) << d.Script;  // the condition, by the record's id
    // One target per record, even where page and cell are empty, as the target also holds the
    // suggested action.
    ASSERT_EQ(d.targets.size(), 1u);
    const auto& t = d.targets[0];
    EXPECT_EQ(t.PageLink, w.page);
    EXPECT_EQ(t.ElementLink, w.cell);
    EXPECT_EQ(t.SuggestedAction, w.action);
    EXPECT_EQ(t.FSuggestedAction, w.fAction);
  }
  // A fixed length for the last record's action: the text up to the full stop after 880 is 145
  // characters, and the closing quote and the trailing blank make 147.
  EXPECT_EQ(r.diags.back().targets[0].SuggestedAction.size(), 147u);
}

}  // namespace
}  // namespace ld::t2tests
