// Pages 4 to 8 of the T2 return as the page builder sees them: the page record, the
// elements by kind and in creation order, and a sample of elements argument by argument.
#include <gtest/gtest.h>

#include "PageRecorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::t2test {
namespace {

// Builds one page of the return through its registered class and checks every argument the page
// hands to a recording builder. The formbank is registered first because the class lookup by page
// name and year suffix depends on it. The page's own "_Func:" operation is then performed with the
// recorder, which afterwards holds the page record and the elements sorted by kind. The tests
// compare that recording with tables of expected values, looping over pages where the check is the
// same for each. A page is built afresh for each check, so no recording is shared between cases.
// Scripts are compared here by selector name and are not run.
PageRecorder build(const std::string& page) {
  registerFormbank();
  PageRecorder rec;
  auto cls = ClassRegistry::shared().find(page + formula::kYearSuffix);
  EXPECT_TRUE(cls) << page;
  // EXPECT_TRUE records a failure but lets the function go on, and the ASSERT macros cannot be
  // used in a function that returns a value. The explicit return keeps a missing class from being
  // dereferenced on the next step; the caller then gets an empty recorder and its own checks fail
  // as well.
  if (!cls) return rec;
  // The cast makes the argument's static type PageBuilder* and not PageRecorder*, which matters
  // wherever a value is kept by its exact type, as std::any does. The selector is formed from the
  // page name, so T2_4 performs "T2_4_Func:".
  std::any made = cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  // The pointer form of any_cast gives null on a type mismatch where the reference form would
  // throw. The check on the next line therefore tests the pointer before comparing the text, which
  // for page T2_4 must be "page:T2_4".
  auto name = std::any_cast<std::string>(&made);
  EXPECT_TRUE(name && *name == "page:" + page) << page;
  return rec;
}

// Expected page-level arguments. The two titles serve twice, since the tooltips must equal them in
// each language, and what is the same for all five pages is written directly in the test.
struct PageRecord {
  const char* page;
  int width, height, depth;
  bool split;
  // Names a cell of the same page: each selector in the table also appears in that page's list in
  // kOrders, so renaming the cell means changing both.
  const char* selector;
  const char* title;
  const char* frTitle;
};

// The first four rows share one geometry and are split. T2_8 is the exception, with height 1057,
// print depth 1059 and no split, so its numbers must not be evened out with the rest.
const PageRecord kRecords[] = {
    {"T2_4", 816, 1056, 1056, true, "T2_4_27", "T2 SBD", "T2 DPE"},
    {"T2_5", 816, 1056, 1056, true, "T2_5_67", "T2 Tax reduction", "T2 réduction d'impôt"},
    {"T2_6", 816, 1056, 1056, true, "T2_6_38", "T2 Refunds", "T2 Remboursements"},
    {"T2_7", 816, 1056, 1056, true, "T2_7_46", "T2 Part I Tax", "T2 impôt pt I"},
    {"T2_8", 816, 1057, 1059, false, "T2_8_53", "T2 Summary", "T2 sommaire"},
};

TEST(T2PageLayout, PageRecords) {
  for (const auto& r : kRecords) {
    SCOPED_TRACE(r.page);
    PageRecorder rec = build(r.page);
    EXPECT_EQ(rec.page.Name, r.page);
    EXPECT_EQ(rec.page.Width, r.width);
    EXPECT_EQ(rec.page.Height, r.height);
    EXPECT_EQ(rec.page.PrnDepth, r.depth);
    EXPECT_EQ(rec.page.SplitPage, r.split);
    EXPECT_TRUE(rec.page.Visible);
    EXPECT_EQ(rec.page.PrintSelector, r.selector);
    EXPECT_EQ(rec.page.Title, r.title);
    EXPECT_EQ(rec.page.FTitle, r.frTitle);
    // The tooltips have no column of their own; they are held to the titles, English with English
    // and French with French.
    EXPECT_EQ(rec.page.Tooltip, r.title);
    EXPECT_EQ(rec.page.FTooltip, r.frTitle);
    EXPECT_EQ(rec.page.PdfFile, "");
    EXPECT_EQ(rec.page.FrPdfFile, "");
    EXPECT_EQ(rec.page.ValidityCell, "");
    EXPECT_EQ(rec.page.HelpID, "87000014");
  }
}

// Expected number of elements by kind on one page. The value cells must add up to the length of
// the page's list in kOrders: for T2_4, 13 fields, 42 hidden cells and 2 check boxes make the 57
// names there.
struct Shape {
  const char* page;
  // hidden is compared with the recorder's nulls and boxes with its frames. scripts counts the
  // value cells that carry a selector, so it falls short of the number of cells by the plain entry
  // cells: on T2_4 it is 54 of 57, because T2_4_24, T2_4_25 and T2_4_26 have none.
  size_t fields, hidden, checks, radios, combos, labels, boxes, lines, scripts;
};

// labels counts plain and script labels together.
const Shape kShapes[] = {
    {"T2_4", 13, 42, 2, 0, 0, 43, 1, 1, 54},
    {"T2_5", 43, 9, 0, 0, 0, 86, 2, 6, 48},
    {"T2_6", 34, 11, 0, 0, 0, 53, 3, 0, 42},
    {"T2_7", 24, 4, 0, 0, 0, 55, 1, 0, 25},
    {"T2_8", 43, 5, 2, 6, 1, 111, 3, 1, 46},
};

TEST(T2PageLayout, ElementCountsByKind) {
  for (const auto& s : kShapes) {
    SCOPED_TRACE(s.page);
    PageRecorder rec = build(s.page);
    EXPECT_EQ(rec.fields.size(), s.fields);
    EXPECT_EQ(rec.nulls.size(), s.hidden);
    EXPECT_EQ(rec.checks.size(), s.checks);
    EXPECT_EQ(rec.radios.size(), s.radios);
    EXPECT_EQ(rec.combos.size(), s.combos);
    // The recorder keeps the two sorts of label apart, so they are added before the comparison.
    // Turning a plain label into a script label leaves this total unchanged.
    EXPECT_EQ(rec.labels.size() + rec.scriptLabels.size(), s.labels);
    EXPECT_EQ(rec.frames.size(), s.boxes);
    EXPECT_EQ(rec.lines.size(), s.lines);
    EXPECT_TRUE(rec.pageFunctions.empty());
    EXPECT_EQ(rec.others, 0);
    // Every script is the page's own operation for its cell.
    size_t scripts = 0;
    // Counts a cell's script and checks its selector against the cell's name, so Line400 on T2_4
    // must carry "T2_4_Line400_Script:". The counter is captured by reference and adds up over all
    // the loops below.
    auto own = [&](const std::string& name, const std::string& sel) {
      // A cell without a selector is left out of the count before the name is checked, as plain
      // entry cells rightly have none.
      if (sel.empty()) return;
      ++scripts;
      EXPECT_EQ(sel, std::string(s.page) + "_" + name + "_Script:");
    };
    // Each kind of value cell lives in its own list and stores its selector under ScriptSel or
    // Script, hence one loop for each. Script labels are not visited, so their selectors do not
    // enter the total.
    for (auto& f : rec.fields) own(f.Name, f.ScriptSel);
    for (auto& h : rec.nulls) own(h.Name, h.ScriptSel);
    for (auto& c : rec.checks) own(c.Name, c.Script);
    for (auto& r : rec.radios) own(r.Name, r.Script);
    for (auto& c : rec.combos) own(c.Name, c.Script);
    EXPECT_EQ(scripts, s.scripts);
  }
}

// A page with an ordered list of cell names. The same type serves for the creation order and for
// the tab order.
struct CellOrder {
  const char* page;
  std::vector<std::string> cells;
};

// The order runs across kinds and not kind by kind: on T2_4 the entry field T2_4_25 stands between
// the check boxes T2_4_24 and T2_4_26. A new cell has to be inserted at the place where the page
// creates it.
const CellOrder kOrders[] = {
    {"T2_4",
     {"T2_4_1", "SBDBasis", "CCPCAllYear", "T2_4_27", "Line400", "Line400Alberta", "T2_4_32", "seeFunctionField4",
      "T2_4_33", "T2_4_34", "GeneralRateReduction_Effective", "Line405", "T2_4_35", "T2_4_36", "Line410", "T2Line4",
      "T2_4_37", "T2_4_38", "T2_4_39", "T2_4_40", "T2_4_41", "NBSBDBasis", "T2_4_43", "MBSBDBasis", "T2_4_45",
      "T2_4_8", "Line415", "T2_4_46", "Line420", "T2LineE", "T2_4_47", "Line425", "T2_4_48", "T2_4_49", "T2_4_50",
      "T2_4_17", "Line430", "T2_4_51", "T2_4_52", "T2_4_53", "T2_4_54", "T2_4_55", "T2_4_56", "T2_4_57",
      "SKSBDBasis", "T2_4_59", "BCSBDBasis", "T2_4_61", "T2_4_62", "T2_4_63", "T2_4_64", "T2_4_65", "T2_4_66",
      "T2_4_24", "T2_4_25", "T2_4_26", "T2_4_28"}},
    {"T2_5",
     {"T2_5_1", "T2_5_35", "T2_5_2", "T2_5_3", "T2_5_4", "T2Line432", "vT2Line432", "T2_5_5", "T2_5_6", "T2_5_7",
      "T2_5_8", "T2_5_9", "T2_5_18", "T2_5_19", "T2_5_20", "GRR_3", "T2_5_21", "GRR_4", "T2_5_26", "T2_5_27",
      "T2_5_28", "T2_5_29", "T2_5_30", "T2_5_31", "T2_5_32", "T2_5_33", "GRR_5", "GTRCLineL", "CCPCRateReduction",
      "T2_5_36", "T2_5_37", "T2_5_38", "T2Line434", "vT2Line434", "T2_5_39", "T2_5_40", "T2_5_41", "T2_5_50",
      "T2_5_51", "T2_5_52", "T2_5_53", "T2_5_58", "T2_5_59", "T2_5_60", "T2_5_61", "T2_5_62", "T2_5_63", "T2_5_64",
      "T2_5_65", "GTRLineV", "T2_5_68", "T2_5_67"}},
    {"T2_6",
     {"T2_6_1", "T2_6_23", "CCA8SUCCBalance", "CCA8SAdditions", "CCA8SAdjustments", "CCA8SLesser", "Line440",
      "T2_6_3", "CCA8SUCCAdjusted", "T2_6_4", "CCA8SUCCReduced", "CCA8SCCA", "Line445", "T2_6_6", "T2_6_7",
      "CCA8SUCCForward", "T2_6_8", "T2_6_9", "T2_6_10", "T2_6_11", "T2_6_12", "T2_6_13", "T2_6_14", "T2_6_15",
      "T2_6_16", "T2_6_17", "T2_6_18", "T2_6_19", "T2_6_20", "T2_6_21", "Line450", "Line460", "Line465", "T2_6_26",
      "T2_6_27", "T2_6_28", "Line480", "T2_6_30", "Line485", "T2_6_33", "T2_6_34", "T2_6_35", "DividendRefund",
      "T2_6_38", "T2_6_37"}},
    {"T2_7",
     {"NBFTCRoom", "BFTCRoom", "ITCPart1Tax", "Line550", "T2_7_46", "Line602", "T2_7_20", "T2_7_21", "T2_7_22",
      "T2_7_23", "Line604", "Part1D", "T2_7_26", "Line608", "Line616", "Line620", "Line624", "Line628", "Line632",
      "Line636", "Line638", "Line639", "Line640", "Line648", "Line652", "Part1E", "Pt1TaxPayable", "T2_7_47"}},
    {"T2_8",
     {"T2_8_1", "T2_8_41", "Certifier", "Line700", "T2_8_62", "Line708", "Line710", "Line712", "Line716", "Line720",
      "Line724", "Line727", "Line728", "FederalTax", "Line750", "Line760", "Line765", "ProvincialTax", "Line770",
      "Line780", "Line784", "Line788", "Line792", "Line796", "Line797", "Line800", "Line801", "Line808", "Line812",
      "Line840", "TotalCredits", "T2_8_31", "Line894", "T2Refund", "T2_8_32", "T2_8_33", "Line910", "Line914",
      "Line918", "T2Balance", "Line898", "Line896", "T2_8_40", "T2_920", "sanCalc66", "sanCalc67", "sanCalc68",
      "sanCalc107", "sanCalc70", "sanCheck8", "sanCheck9", "sanCalc71", "sanCalc69", "Line990", "Tongue", "T2_8_53",
      "T2_8_54"}},
};

TEST(T2PageLayout, CellsInCreationOrder) {
  for (const auto& o : kOrders) {
    SCOPED_TRACE(o.page);
    // Whole lists are compared, so a missing, extra, renamed or swapped cell fails, even where the
    // counts by kind still agree.
    EXPECT_EQ(build(o.page).valueCells(), o.cells);
  }
}

// Tab stops in the order they are created, which makes each chain a subsequence of the page's list
// in kOrders. On T2_8 it mixes entry fields with one button from each radio group: T2_8_32,
// Line896 and Tongue.
const CellOrder kTabChains[] = {
    {"T2_4", {"T2_4_24", "T2_4_25", "T2_4_26"}},
    {"T2_5", {"T2_5_4", "T2Line432", "T2_5_5", "T2_5_38", "T2Line434", "T2_5_39"}},
    {"T2_6", {"Line460", "Line465", "Line480"}},
    {"T2_7", {"Line624", "Line628", "Line648"}},
    {"T2_8",
     {"Line708", "Line716", "Line720", "Line724", "Line727", "Line792", "Line796", "Line797", "Line800", "Line801",
      "T2_8_32", "Line910", "Line914", "Line918", "Line898", "Line896", "Tongue"}},
};

TEST(T2PageLayout, OnlyEntryCellsAreTabStops) {
  for (const auto& o : kTabChains) {
    SCOPED_TRACE(o.page);
    // Also catches a calculated cell that becomes a tab stop, since the list must match with
    // nothing added.
    EXPECT_EQ(build(o.page).tabStops(), o.cells);
  }
}

// Expected arguments of one entry field. Some of what the test checks is not stored here but
// follows from kind, page and name.
struct FieldCase {
  const char* page;
  const char* name;
  // The first four are the English position and size; fx, fy and fw are the French position and
  // width. There is no French height to compare.
  int x, y, w, h, fx, fy, fw;
  const char* format;
  char kind;  // 'c' calculated, 'i' entry, 's' entry with a proposed value
  bool zeroSuppressed;
  int halign;
  const char* jump;
  // Font and vertical alignment have defaults so that most rows can stop after the jump target.
  // Initialisation goes by position, so a row that needs another alignment must spell out the font
  // too, as in "Font1", 3.
  const char* font = "Font1";
  int valign = 2;
};

// The sample includes fields whose French placement differs from the English one: T2_5_3 narrows
// from 100 to 81, T2_5_6 moves from x 500 to 520 and GTRCLineL moves up from y 423 to 411.
const FieldCase kFields[] = {
    {"T2_4", "Line400", 616, 80, 100, 16, 616, 80, 100, "CurrencyFormatter2", 'c', true, 3, "S7_3.CanadianABI"},
    {"T2_4", "GeneralRateReduction_Effective", 510, 150, 53, 16, 510, 150, 53, "CurrencyFormatter18", 'c', true, 2, ""},
    {"T2_4", "T2_4_8", 139, 341, 92, 16, 139, 341, 92, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_4", "Line415", 357, 341, 92, 16, 357, 341, 92, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_4", "Line430", 616, 427, 100, 16, 616, 427, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_4", "T2_4_25", 616, 713, 100, 16, 616, 713, 100, "CurrencyFormatter1", 'i', true, 3, ""},
    {"T2_4", "T2_4_28", 337, 1018, 204, 16, 337, 1018, 204, "TextFormatter2", 'c', false, 2, ""},
    {"T2_5", "T2_5_2", 625, 73, 100, 16, 626, 73, 100, "CurrencyFormatter2", 'c', true, 3, "T2_3.TaxableIncome"},
    {"T2_5", "T2_5_3", 500, 97, 100, 16, 500, 97, 81, "CurrencyFormatter2", 'c', true, 3, "S27_4.S27LineV"},
    {"T2_5", "T2_5_4", 500, 116, 100, 16, 500, 116, 81, "CurrencyFormatter1", 's', true, 3, ""},
    {"T2_5", "T2Line432", 500, 133, 100, 16, 500, 133, 81, "CurrencyFormatter1", 'i', true, 3, ""},
    {"T2_5", "T2_5_6", 500, 166, 100, 16, 520, 166, 81, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_5", "T2_5_19", 520, 279, 53, 16, 520, 279, 53, "NumericFormatter3", 'c', true, 2, ""},
    {"T2_5", "T2_5_18", 137, 279, 67, 16, 137, 279, 67, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_5", "GTRCLineL", 625, 423, 100, 16, 626, 411, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_5", "T2_5_50", 145, 784, 53, 16, 145, 784, 53, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_5", "T2_5_65", 520, 911, 53, 16, 520, 911, 53, "NumericFormatter3", 'c', true, 2, ""},
    {"T2_5", "GTRLineV", 625, 941, 100, 16, 625, 941, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_5", "T2_5_68", 318, 1021, 172, 16, 318, 1021, 172, "TextFormatter2", 'c', false, 2, ""},
    {"T2_6", "Line440", 332, 106, 100, 16, 332, 106, 100, "CurrencyFormatter2", 'c', true, 3, "S7.AggInvestmentIncome"},
    {"T2_6", "T2_6_10", 332, 212, 100, 16, 332, 212, 100, "CurrencyFormatter2", 'c', true, 3,
     "T2_4.Line400,T2_4.Line405,T2_4.Line410,T2_4.Line425"},
    {"T2_6", "Line460", 516, 560, 100, 16, 516, 560, 100, "CurrencyFormatter1", 'i', true, 3, "", "Font1", 3},
    {"T2_6", "T2_6_33", 476, 859, 100, 16, 476, 859, 100, "CurrencyFormatter2", 'c', true, 3,
     "S3B.S3B_139,S3B.S3Line460"},
    {"T2_6", "DividendRefund", 622, 902, 100, 16, 622, 902, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_6", "T2_6_37", 296, 1019, 242, 16, 296, 1019, 242, "TextFormatter2", 'c', false, 2, "", "Font1", 3},
    {"T2_7", "Line550", 651, 56, 100, 16, 651, 56, 100, "CurrencyFormatter3", 'c', false, 3, "T2_3.TaxableIncome"},
    {"T2_7", "Line608", 508, 280, 100, 16, 508, 280, 100, "CurrencyFormatter2", 'c', true, 3,
     "S5.CdnTaxableIncome,T2_3.TaxableIncome"},
    {"T2_7", "Line624", 277, 334, 97, 16, 291, 334, 81, "CurrencyFormatter1", 'i', true, 3, ""},
    {"T2_7", "Line628", 508, 352, 100, 16, 508, 352, 100, "CurrencyFormatter1", 'i', true, 3, ""},
    {"T2_7", "Part1E", 651, 498, 100, 16, 651, 498, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_7", "Pt1TaxPayable", 651, 530, 100, 16, 651, 530, 100, "CurrencyFormatter3", 'c', false, 3, ""},
    {"T2_7", "T2_7_47", 331, 1019, 238, 16, 331, 1019, 238, "TextFormatter2", 'c', false, 2, ""},
    {"T2_8", "Line700", 651, 58, 100, 16, 651, 58, 100, "CurrencyFormatter2", 'c', true, 3, "T2_7.Pt1TaxPayable"},
    {"T2_8", "Line708", 651, 74, 100, 16, 651, 74, 100, "CurrencyFormatter1", 'i', true, 3, "", "Font1", 3},
    {"T2_8", "Line750", 504, 227, 160, 16, 504, 227, 160, "TextFormatter3", 'c', false, 1, "", "Font1", 3},
    {"T2_8", "Line770", 651, 322, 100, 16, 651, 322, 100, "CurrencyFormatter13", 'c', false, 3, ""},
    {"T2_8", "Line780", 534, 353, 100, 16, 534, 353, 100, "CurrencyFormatter2", 'c', true, 3,
     "S31_5.S31Line610,S31_4.S31Line310,S31_4.ITCLineE"},
    {"T2_8", "Line801", 389, 466, 100, 16, 389, 466, 100, "CurrencyFormatter1", 'i', true, 3, "", "Font1", 3},
    {"T2_8", "Line910", 97, 676, 80, 16, 97, 676, 80, "NumericTextFormatter2", 's', false, 1, ""},
    {"T2_8", "Line918", 314, 676, 113, 16, 314, 676, 113, "NumericTextFormatter4", 's', false, 1, ""},
    {"T2_8", "T2Balance", 651, 671, 100, 16, 651, 658, 100, "CurrencyFormatter2", 'c', true, 3, ""},
    {"T2_8", "Line898", 651, 698, 100, 16, 651, 682, 100, "CurrencyFormatter1", 'i', true, 3, "", "Font1", 3},
    {"T2_8", "T2_920", 651, 751, 100, 16, 651, 751, 100, "TextFormatter3", 'c', false, 1, ""},
    {"T2_8", "sanCalc68", 609, 801, 161, 16, 604, 801, 165, "TextFormatter3", 'c', false, 1, "ID.Line954", "Font3", 3},
    {"T2_8", "sanCalc107", 93, 875, 150, 16, 93, 875, 150, "DateFormatter2", 'c', false, 1, "ID.Line955", "Font3", 3},
    {"T2_8", "T2_8_54", 314, 1032, 230, 16, 314, 1032, 230, "TextFormatter2", 'c', false, 2, "", "Font1", 3},
};

TEST(T2PageLayout, SampleFields) {
  for (const auto& c : kFields) {
    SCOPED_TRACE(std::string(c.page) + "." + c.name);
    PageRecorder rec = build(c.page);
    const UserEntryFieldArgs* f = rec.field(c.name);
    // The lookup returns a pointer, so a missing field has to stop here before it is dereferenced.
    // ASSERT_TRUE leaves the whole test, not just this round of the loop, so the samples after it
    // go unchecked.
    ASSERT_TRUE(f);
    EXPECT_EQ(f->X, c.x);
    EXPECT_EQ(f->Y, c.y);
    EXPECT_EQ(f->Width, c.w);
    EXPECT_EQ(f->Height, c.h);
    EXPECT_EQ(f->frX, c.fx);
    EXPECT_EQ(f->frY, c.fy);
    EXPECT_EQ(f->FrWidth, c.fw);
    EXPECT_EQ(f->TaxFormat, c.format);
    // The kind letter decides this and the next four checks. 'c' is calculated, has a script and
    // is no tab stop; 'i' is typed in and has no script; 's' is typed in and is a tab stop, yet
    // has a script for its proposed value and does not count as calculated.
    EXPECT_EQ(f->IsCalculated, c.kind == 'c');
    EXPECT_EQ(f->HasScript, c.kind != 'i');
    EXPECT_EQ(f->DataEntry, c.kind != 'c');
    EXPECT_EQ(f->TabStop, c.kind != 'c');
    // Only a plain entry field has no selector. For T2_5_4, of kind 's', the expected text is
    // "T2_5_T2_5_4_Script:", with the page prefix repeated because the cell's name already
    // contains it.
    EXPECT_EQ(f->ScriptSel, c.kind == 'i' ? std::string() : std::string(c.page) + "_" + c.name + "_Script:");
    EXPECT_EQ(f->ZSuppress, c.zeroSuppressed);
    EXPECT_EQ(f->HAlign, c.halign);
    EXPECT_EQ(f->JumpPageName, c.jump);
    EXPECT_EQ(f->TaxFont, c.font);
    EXPECT_EQ(f->VAlign, c.valign);
    EXPECT_EQ(f->Language, "Both");
    EXPECT_TRUE(f->Visible);
    EXPECT_FALSE(f->IMMUTABLE);
  }
}

TEST(T2PageLayout, Page4FurnitureAndCheckBoxes) {
  PageRecorder rec = build("T2_4");
  // Must be an ASSERT, since the first frame is taken by index on the next line.
  ASSERT_EQ(rec.frames.size(), 1u);
  const auto& b = rec.frames[0];
  // Eight numbers go into one comparison, so a failure prints the full English and French
  // rectangles together instead of one coordinate.
  EXPECT_EQ(std::vector<int>({b.X, b.Y, b.W, b.H, b.fX, b.fY, b.fW, b.fH}),
            std::vector<int>({47, 25, 724, 859, 47, 25, 724, 859}));
  EXPECT_EQ(b.eCaption, "Small business deduction");
  EXPECT_EQ(b.fCaption, "Déduction accordée aux petites entreprises");
  EXPECT_EQ(b.CaptionFont, "Font2");
  // Joining the three names checks caption text, caption fill and body fill at once, and swapping
  // two of them fails as well.
  EXPECT_EQ(b.captionTextColor + b.captionFillColor + b.bodyFillColor, "Color1Color2Color3");
  EXPECT_EQ(b.lineWidth, 1);
  EXPECT_EQ(b.rectType, 2);
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(std::vector<int>({rec.lines[0].X, rec.lines[0].Y, rec.lines[0].X1, rec.lines[0].Y1}),
            std::vector<int>({249, 357, 462, 357}));
  for (const char* name : {"T2_4_24", "T2_4_26"}) {
    const CheckBoxArgs* c = rec.check(name);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->X, 594);
    EXPECT_EQ(c->Width, 16);
    // Unlike the calculated check boxes on page 8, these two are filled in by the user, so they
    // are tab stops and carry no script.
    EXPECT_TRUE(c->DataEntry);
    EXPECT_TRUE(c->TabStop);
    EXPECT_FALSE(c->IsCalculated);
    EXPECT_EQ(c->Script, "");
    EXPECT_EQ(c->TaxFormat, "DefaultFormatter1");
  }
  // Dereferenced without a null check because the loop above has already left the test if either
  // box is missing.
  EXPECT_EQ(rec.check("T2_4_24")->Y, 713);
  EXPECT_EQ(rec.check("T2_4_26")->Y, 815);
  // Line-number boxes: inverted bold labels 31 x 15.
  for (const char* n : {"400", "405", "410", "415", "425", "430"}) {
    const LabelArgs* l = rec.labelWithText(n);
    ASSERT_TRUE(l) << n;
    EXPECT_TRUE(l->Inverted) << n;
    EXPECT_EQ(l->TaxFont, "Font4") << n;
    EXPECT_EQ(l->Width, 31) << n;
    EXPECT_EQ(l->Height, 15) << n;
    // Each box sits just left of the field it numbers. The right-hand column starts at 616, and
    // 582 plus the width of 31 ends 3 short of it; the 415 box stands further left because Line415
    // is in the middle of the page at x 357.
    EXPECT_EQ(l->X, std::string(n) == "415" ? 263 : 582) << n;
    EXPECT_EQ(l->HAlign, std::string(n) == "415" ? 1 : 3) << n;
  }
  // Labels are looked up by their English text, and the French wording is then read from the same
  // label.
  const LabelArgs* page = rec.labelWithText("Page 4 of 8");
  ASSERT_TRUE(page);
  EXPECT_EQ(page->FrText, "Page 4 de 8");
  EXPECT_EQ(page->Y, 1018);
  const LabelArgs* form = rec.labelWithText("Corvane T2 E (12)");
  ASSERT_TRUE(form);
  EXPECT_EQ(form->FrText, "Corvane T2 F (09)");
  const LabelArgs* eleven = rec.labelWithText("11,250");
  ASSERT_TRUE(eleven);
  // The thousands separator is part of the text in English and absent in French, so the two are
  // compared as strings and not as numbers.
  EXPECT_EQ(eleven->FrText, "11250");
  // The end of the prior-year rule is a script label without a script.
  const ScriptLabelArgs* rule = rec.slabel("T2_4_154");
  ASSERT_TRUE(rule);
  EXPECT_EQ(rule->Text, "$10,000,000) x 0.225%.");
  EXPECT_EQ(rule->ScriptSel, "");
  EXPECT_EQ(rule->FrScriptSel, "");
}

TEST(T2PageLayout, Page6HiddenCells) {
  PageRecorder rec = build("T2_6");
  // The rows are 17 apart, except that one step is left out between 22 and 56. The list is
  // therefore written out and not computed from the index.
  const int ys[] = {5, 22, 56, 73, 90, 107, 124, 141, 158, 175};
  // Guards the indexing below, which reads ten cells in the loop and then the eleventh at index
  // 10.
  ASSERT_EQ(rec.nulls.size(), 11u);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(rec.nulls[i].X, 1) << rec.nulls[i].Name;
    EXPECT_EQ(rec.nulls[i].Y, ys[i]) << rec.nulls[i].Name;
    EXPECT_EQ(rec.nulls[i].Width, 30) << rec.nulls[i].Name;
    EXPECT_EQ(rec.nulls[i].TaxFormat, "NumericFormatter1") << rec.nulls[i].Name;
  }
  // The last hidden cell is the page's print selector from kRecords. It is placed apart from the
  // column of ten, so it is checked outside the loop.
  EXPECT_EQ(rec.nulls[10].Name, "T2_6_38");
  EXPECT_EQ(rec.nulls[10].X, 742);
  EXPECT_EQ(rec.nulls[10].Y, 954);
  std::vector<std::string> captions;
  // Joining both captions with a bar makes one string for each frame, so a French caption attached
  // to the wrong frame fails along with a change of order.
  for (auto& b : rec.frames) captions.push_back(b.eCaption + "|" + b.fCaption);
  EXPECT_EQ(captions, (std::vector<std::string>{
                          "Refundable portion of Part I tax|Partie remboursable de l'impôt de la partie I",
                          "Refundable dividend tax on hand (RDTOH)|Impôt en main remboursable au titre de dividendes (IMRTD)",
                          "Dividend refund|Remboursement au titre de dividendes"}));
}

TEST(T2PageLayout, Page7FrenchLettersAndInstruction) {
  PageRecorder rec = build("T2_7");
  std::vector<std::string> letters;
  for (auto& l : rec.labels)
    if (l.X == 755) letters.push_back(l.Text + l.FrText);
  // Each entry is the English letter followed by the French one, so "BC" is a line lettered B in
  // English and C in French. The labels are picked out by their column at x 755, so a letter moved
  // sideways drops from the list.
  EXPECT_EQ(letters, (std::vector<std::string>{"AA", "BC", "CD", "DE", "EF", "FG"}));
  const LabelArgs* enter = rec.labelWithText("Enter amount F on line 700 on page 8.");
  ASSERT_TRUE(enter);
  EXPECT_EQ(enter->FrText, "Inscrivez le montant F à la ligne 700 à la page 8.");
  int boxes = 0;
  for (auto& l : rec.labels)
    if (l.Inverted) {
      ++boxes;
      EXPECT_EQ(l.Width, 31) << l.Text;
      // The texts are three-digit numbers, so comparing them as strings gives their numeric order.
      // Boxes below 608 stand at 617 beside the column at 651, the others at 474 beside the column
      // at 508, and 624 at 245 beside its own field at 277.
      EXPECT_EQ(l.X, l.Text == "624" ? 245 : l.Text < "608" ? 617 : 474) << l.Text;
    }
  EXPECT_EQ(boxes, 15);
}

// Expected arguments of one radio button. Height is not a column because all six are compared with
// 16.
struct ButtonCase {
  const char* name;
  const char* group;
  int x, y, w;
  bool tab;
};

TEST(T2PageLayout, Page8ButtonsCheckBoxesAndPickList) {
  PageRecorder rec = build("T2_8");
  // Within each group exactly one button is a tab stop. That is the first one listed for T2_8_st
  // and T2_8_896, but the second, Tongue, for T2_8_lang.
  const ButtonCase radios[] = {
      {"T2_8_32", "T2_8_st", 69, 658, 16, true},   {"T2_8_33", "T2_8_st", 231, 658, 21, false},
      {"Line896", "T2_8_896", 673, 733, 16, true}, {"T2_8_40", "T2_8_896", 735, 733, 21, false},
      {"Line990", "T2_8_lang", 523, 992, 21, false}, {"Tongue", "T2_8_lang", 523, 1008, 21, true},
  };
  for (const auto& c : radios) {
    SCOPED_TRACE(c.name);
    const RadioButtonArgs* r = rec.radio(c.name);
    ASSERT_TRUE(r);
    EXPECT_EQ(r->GroupName, c.group);
    EXPECT_EQ(std::vector<int>({r->X, r->Y, r->Width, r->Height}), std::vector<int>({c.x, c.y, c.w, 16}));
    EXPECT_EQ(r->TabStop, c.tab);
    EXPECT_TRUE(r->IsCalculated);
    EXPECT_EQ(r->Displayability, "DisplayAndPrint");
    EXPECT_EQ(r->TaxFormat, "DefaultFormatter1");
    // The page prefix is added even to names that already begin with it, which gives
    // "T2_8_T2_8_32_Script:" for T2_8_32.
    EXPECT_EQ(r->Script, std::string("T2_8_") + c.name + "_Script:");
  }
  for (const char* name : {"sanCheck8", "sanCheck9"}) {
    const CheckBoxArgs* c = rec.check(name);
    ASSERT_TRUE(c) << name;
    EXPECT_EQ(c->TaxFont, "Font3");
    EXPECT_TRUE(c->IsCalculated);
    // Both boxes are calculated from elsewhere, so they must stay out of the tab chain and refuse
    // typing, and each has a jump target, checked below the loop.
    EXPECT_FALSE(c->TabStop);
    EXPECT_FALSE(c->DataEntry);
    EXPECT_EQ(c->Y, 916);
  }
  EXPECT_EQ(rec.check("sanCheck8")->JumpPageName, "ID.Line957");
  EXPECT_EQ(rec.check("sanCheck9")->JumpPageName, "ID.T2_8_48");
  const ComboboxArgs* combo = rec.combo("Line894");
  ASSERT_TRUE(combo);
  EXPECT_EQ(combo->CollectionName, "Refund_Code");
  // Value and display use the same column index, 0, so what the list shows is also what the cell
  // stores.
  EXPECT_EQ(combo->ValueIndex, 0);
  EXPECT_EQ(combo->DisplayIndex, 0);
  EXPECT_EQ(combo->Script, "T2_8_Line894_Script:");
  EXPECT_EQ(combo->ComboScript, "");
  EXPECT_FALSE(combo->IsComboScript);
  EXPECT_EQ(std::vector<int>({combo->X, combo->Y, combo->Width, combo->Height}), std::vector<int>({215, 568, 50, 16}));
  // The language rows name the program's language first.
  const LabelArgs* upper = rec.labelWithText("1 English/Anglais");
  ASSERT_TRUE(upper);
  EXPECT_EQ(upper->FrText, "2 Français/French");
  EXPECT_EQ(upper->Y, 992);
  ASSERT_EQ(rec.lines.size(), 1u);
  EXPECT_EQ(std::vector<int>({rec.lines[0].X, rec.lines[0].Y, rec.lines[0].X1, rec.lines[0].Y1}),
            std::vector<int>({249, 889, 489, 889}));
  std::vector<int> types;
  for (auto& b : rec.frames) types.push_back(b.rectType);
  // Frames are compared in creation order, so only the last of the three may have type 2.
  EXPECT_EQ(types, (std::vector<int>{1, 1, 2}));
  int numbered = 0;
  for (auto& l : rec.labels) numbered += l.Inverted ? 1 : 0;
  // Counts the inverted number boxes on the whole page, so adding or removing a numbered line
  // means changing this total.
  EXPECT_EQ(numbered, 41);
}

}  // namespace
}  // namespace ld::t2test
