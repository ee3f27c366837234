// The identification page as the page builder receives it, and its derived reference table.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <sstream>
#include <tuple>

#include "Recorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::idtests {
namespace {

// Builds the page once, on the first call, and hands the same const Recorder to the tests that ask
// for it, so none of them can change what another one sees. The lambda returns a value, so it can
// only use EXPECT: gtest's ASSERT macros need a void function. If the class is not found, an empty
// Recorder comes back and the counts in the tests fail as well.
const Recorder& page() {
  static Recorder rec = [] {
    registerFormbank();
    Recorder r;
    auto cls = ClassRegistry::shared().find("IDT22013");
    EXPECT_TRUE(cls);
    if (cls) {
      // The cast and the explicit std::string fix the argument types as PageBuilder* and
      // std::string. Without them a Recorder* and a const char* would be passed, which are
      // different types to anything that checks types exactly, as std::any does.
      std::any made = cls->perform("ID_Func:", {static_cast<PageBuilder*>(&r), std::string("return")});
      // The pointer form of any_cast gives null on another type instead of throwing, so this
      // checks that the page function returned a std::string. Its text is not compared.
      EXPECT_NE(std::any_cast<std::string>(&made), nullptr);
    }
    return r;
  }();
  return rec;
}

// Splits at white space, so a list of names can be written as one literal and compared as a
// vector, order included. Runs of blanks count as one and an empty string gives an empty vector.
// Where a list runs over several literals, the blank at the end of each piece matters: without it
// two names would join into one.
std::vector<std::string> words(const std::string& s) {
  std::istringstream in(s);
  std::vector<std::string> out;
  std::string w;
  while (in >> w) out.push_back(w);
  return out;
}

TEST(IdPage, PageRecord) {
  const auto& p = page().page;
  // Exactly one page call means that the record checked below is the only one and has not replaced
  // an earlier one.
  EXPECT_EQ(page().pageCalls, 1);
  EXPECT_EQ(p.Name, "ID");
  EXPECT_TRUE(p.Visible);
  EXPECT_TRUE(p.SplitPage);
  EXPECT_EQ(p.Width, 814);
  EXPECT_EQ(p.Height, 2546);
  EXPECT_EQ(p.PrnDepth, 2548);
  EXPECT_EQ(p.PrintSelector, "PrintID");
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(p.PdfIndex, 0);
  EXPECT_EQ(p.FrPdfFile, "");
  EXPECT_EQ(p.frPdfIndex, 0);
  EXPECT_EQ(p.Title, "Corporation Identification");
  EXPECT_EQ(p.FTitle, "Identification de la société");
  EXPECT_EQ(p.Tooltip, "Corporation Identification");
  EXPECT_EQ(p.FTooltip, "Identification de la société");
  EXPECT_EQ(p.ValidityCell, "");
  EXPECT_EQ(p.HelpID, "");
}

// The counts per kind add up to the total of calls: 6 + 198 + 3 + 37 + 57 + 6 + 2 = 309. A new
// element on the page therefore changes its own row here and the total as well.
TEST(IdPage, ElementCountsByKind) {
  const auto& r = page();
  const std::pair<Kind, size_t> cases[] = {
      {Kind::Frame, 6},        {Kind::Label, 198}, {Kind::ScriptLabel, 3}, {Kind::Field, 37},
      {Kind::Radio, 57},       {Kind::Combo, 6},   {Kind::Null, 2},        {Kind::PageFunction, 0},
      {Kind::Check, 0},        {Kind::Other, 0},   {Kind::Diags, 0},
  };
  for (auto& [kind, n] : cases) EXPECT_EQ(r.count(kind), n) << static_cast<int>(kind);
  // The total also catches a call whose kind has no row in the table above.
  EXPECT_EQ(r.calls.size(), 309u);
  EXPECT_EQ(r.grouped, 0);
}

// 105 named cells, each once; 55 of them with a script named by page and cell that the page
// class performs. Label names are unique and name no cell.
TEST(IdPage, CellsAndScripts) {
  const auto& r = page();
  // page() registers the form bank on its first call too, so this relies on registration being
  // repeatable within one process.
  registerFormbank();
  auto cls = ClassRegistry::shared().find("IDT22013");
  ASSERT_TRUE(cls);
  std::set<std::string> cells, labels;
  std::vector<std::pair<std::string, std::string>> scripted;  // name, selector
  // Keeps only cells that name a selector. The kinds store it under different members, ScriptSel
  // or Script, and this brings them into one list.
  auto addScript = [&](const std::string& name, const std::string& sel) {
    if (!sel.empty()) scripted.emplace_back(name, sel);
  };
  for (auto& f : r.fields) cells.insert(f.Name), addScript(f.Name, f.ScriptSel);
  for (auto& s : r.scriptLabels) cells.insert(s.Name), addScript(s.Name, s.ScriptSel);
  for (auto& b : r.radios) cells.insert(b.Name), addScript(b.Name, b.Script);
  for (auto& c : r.combos) cells.insert(c.Name), addScript(c.Name, c.Script);
  for (auto& n : r.nulls) cells.insert(n.Name), addScript(n.Name, n.ScriptSel);
  // The page has 37 fields, 3 script labels, 57 radio buttons, 6 combos and 2 hidden cells,
  // together 105. The set drops duplicates, so a size equal to that sum proves that no two cells
  // share a name.
  EXPECT_EQ(cells.size(), 105u);
  // The 55 are made up of 15 fields (37 less the 22 plain ones), 31 radio buttons, 4 combos, the 3
  // script labels and the 2 hidden cells.
  EXPECT_EQ(scripted.size(), 55u);
  for (auto& [name, sel] : scripted) {
    // The selector is built from the cell's name, so Line028 must give "ID_Line028_Script:", with
    // the colon as part of it. Renaming a cell means renaming its script method too, or the lookup
    // on the next line fails.
    EXPECT_EQ(sel, "ID_" + name + "_Script:");
    EXPECT_TRUE(cls->respondsTo(sel)) << sel;
  }
  for (auto& c : r.combos) EXPECT_EQ(c.ComboScript, "") << c.Name;
  for (auto& s : r.scriptLabels) EXPECT_EQ(s.FrScriptSel, "") << s.Name;
  for (auto& l : r.labels) {
    EXPECT_FALSE(l.Name.empty());
    // insert() reports false in second when the name is already there, which is how a repeated
    // label name shows up. The check after it needs the set of cells, so this loop has to follow
    // the ones that fill it.
    EXPECT_TRUE(labels.insert(l.Name).second) << l.Name;
    EXPECT_EQ(cells.count(l.Name), 0u) << l.Name;
  }
}

// Every font and formatter the page's elements name, counted per name.
TEST(IdPage, StyleUsePerName) {
  const auto& r = page();
  // A counter starts at 0 the first time its name is used. The maps are compared whole, so a style
  // name that is not expected fails the test just as a wrong count does.
  std::map<std::string, int> fonts, formats, colors;
  for (auto& f : r.fields) ++fonts[f.TaxFont], ++formats[f.TaxFormat];
  for (auto& l : r.labels) ++fonts[l.TaxFont];
  for (auto& s : r.scriptLabels) ++fonts[s.TaxFont], ++formats[s.TaxFormat];
  for (auto& b : r.radios) ++fonts[b.TaxFont], ++formats[b.TaxFormat];
  for (auto& c : r.combos) ++fonts[c.TaxFont], ++formats[c.TaxFormat];
  for (auto& n : r.nulls) ++formats[n.TaxFormat];
  for (auto& f : r.frames) {
    ++fonts[f.CaptionFont];
    ++colors[f.captionTextColor + "/" + f.captionFillColor + "/" + f.bodyFillColor];
  }
  // The fonts add up to 264 + 6 + 4 + 33 = 307, which is the 309 elements less the two hidden
  // cells, whose font is not counted.
  EXPECT_EQ(fonts, (std::map<std::string, int>{{"Font1", 264}, {"Font2", 6}, {"Font3", 4}, {"Font4", 33}}));
  // The formatters add up to 105, one for each cell. The 68 of DefaultFormatter1 are the 57 radio
  // buttons, 6 combos, 3 script labels and 2 hidden cells; the other names share out the 37
  // fields.
  EXPECT_EQ(formats, (std::map<std::string, int>{{"DefaultFormatter1", 68},
                                                 {"TextFormatter3", 18},
                                                 {"DateFormatter2", 7},
                                                 {"PercentWithoutSignFormatter1", 3},
                                                 {"NameFormatter1", 3},
                                                 {"CanadianPostalCodeFormatter2", 3},
                                                 {"TelephoneFormatter1", 2},
                                                 {"TextFormatter1", 1}}));
  EXPECT_EQ(colors, (std::map<std::string, int>{{"Color1/Color2/Color3", 6}}));
}

// Frames are matched with the table by position, so their creation order is tested too. They share
// the left edge and width and stand below each other without overlap: the first ends at 22 + 143 =
// 165 and the second begins at 186.
TEST(IdPage, SectionFrames) {
  struct Case {
    std::string caption, french;
    int y, h;
  } cases[] = {{"Internal Information", "Renseignements internes", 22, 143},
               {"Identification", "Identification", 186, 264},
               {"Address Info", "Adresses", 464, 739},
               {"Other Information", "Autres renseignements", 1216, 576},
               {"Additional Information", "Renseignements supplémentaires", 1810, 362},
               {"Certification", "Attestation", 2186, 291}};
  const auto& r = page();
  // Must stop the test on a difference, since the loop uses the frame's index to read the table.
  ASSERT_EQ(r.frames.size(), std::size(cases));
  for (size_t i = 0; i < r.frames.size(); ++i) {
    auto& f = r.frames[i];
    SCOPED_TRACE(cases[i].caption);
    EXPECT_EQ(f.eCaption, cases[i].caption);
    EXPECT_EQ(f.fCaption, cases[i].french);
    EXPECT_EQ(std::vector<int>({f.X, f.Y, f.W, f.H}), std::vector<int>({46, cases[i].y, 725, cases[i].h}));
    EXPECT_EQ(std::vector<int>({f.fX, f.fY, f.fW, f.fH}), std::vector<int>({f.X, f.Y, f.W, f.H}));
    EXPECT_EQ(f.arcRadius, 0);
    EXPECT_EQ(f.lineWidth, 1);
    EXPECT_EQ(f.rectType, 2);
    EXPECT_EQ(f.CaptionFont, "Font2");
  }
}

// One expected field. The initialisers are positional, so a new member has to be placed in the
// same order in each row. Only fw is a separate French value; position and height are expected to
// be the same in both languages.
struct FieldCase {
  std::string name, format, font;
  int x, y, w, h, fw;
  bool entry, scripted, zs, multi;
  int ha, va, kern;
  std::string maxDate;
};

// The table gives the full layout of a sample of fields, looked up by name; the second loop then
// checks what holds for all of them and sorts them into three groups. A change to one field may
// thus need its row, a group list, or both.
TEST(IdPage, UserEntryFields) {
  const FieldCase cases[] = {
      {"PreparerName", "TextFormatter3", "Font3", 127, 49, 164, 16, 164, true, false, false, false, 1, 2, 0, ""},
      {"InternalNotes", "TextFormatter3", "Font3", 55, 89, 711, 67, 711, true, false, false, false, 1, 2, 0, ""},
      {"sanCalc105", "TextFormatter1", "Font4", 237, 210, 522, 38, 522, false, true, true, true, 1, 1, 0, ""},
      {"sanCalc48", "DateFormatter2", "Font4", 237, 246, 81, 16, 81, false, true, true, false, 1, 3, 0, ""},
      {"sanCalc83", "TextFormatter3", "Font4", 456, 644, 310, 16, 310, false, true, false, false, 1, 3, 0, ""},
      {"sanCalc82", "CanadianPostalCodeFormatter2", "Font4", 456, 669, 310, 16, 310, false, true, false, false, 1, 3, 0, ""},
      {"CorpOther", "TextFormatter3", "Font1", 559, 321, 120, 16, 120, true, false, true, false, 1, 2, 0, ""},
      {"Mail1", "TextFormatter3", "Font1", 456, 744, 310, 16, 310, true, false, false, false, 1, 2, 0, ""},
      {"Mail2", "TextFormatter3", "Font1", 456, 769, 297, 16, 297, true, true, false, false, 1, 2, 0, ""},
      {"Line028", "CanadianPostalCodeFormatter2", "Font1", 456, 894, 67, 16, 67, true, true, false, false, 1, 2, 0, ""},
      {"BookCode", "CanadianPostalCodeFormatter2", "Font1", 456, 1165, 67, 16, 67, true, true, false, false, 1, 2, 0, ""},
      {"IncorporationDate", "DateFormatter2", "Font1", 610, 1482, 107, 16, 107, true, false, true, false, 1, 2, 0, ""},
      {"PPercent2", "PercentWithoutSignFormatter1", "Font1", 712, 1958, 53, 16, 53, true, false, true, false, 2, 3, 0, ""},
      {"sanUser36", "TextFormatter3", "Font1", 560, 2235, 100, 16, 196, true, false, true, false, 1, 2, 0, ""},
      {"Line954", "NameFormatter1", "Font1", 560, 2307, 209, 16, 196, true, false, false, false, 1, 2, 0, ""},
      {"Line955", "DateFormatter2", "Font1", 560, 2331, 100, 16, 93, true, true, false, false, 1, 2, 10, "2100/01/01"},
      {"Line958", "TextFormatter3", "Font1", 347, 2419, 423, 16, 485, true, false, false, false, 1, 2, 0, ""},
      {"Line959", "TelephoneFormatter1", "Font1", 347, 2443, 100, 16, 100, true, false, false, false, 1, 2, 0, ""},
  };
  const auto& r = page();
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    auto* f = Recorder::find(r.fields, c.name);
    // Leaves the test when the field is missing, because the lines below dereference the pointer.
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_EQ(f->TaxFont, c.font);
    EXPECT_EQ(std::vector<int>({f->X, f->Y, f->Width, f->Height}), std::vector<int>({c.x, c.y, c.w, c.h}));
    EXPECT_EQ(std::vector<int>({f->frX, f->frY, f->FrWidth, f->FrHeight}), std::vector<int>({c.x, c.y, c.fw, c.h}));
    // The single entry flag of the table stands for three settings: a field open to entry is also
    // a tab stop and is not marked as calculated. Having a script is separate: Mail2 has one and
    // can still be typed in.
    EXPECT_EQ(f->DataEntry, c.entry);
    EXPECT_EQ(f->TabStop, c.entry);
    EXPECT_EQ(f->IsCalculated, !c.entry);
    EXPECT_EQ(f->HasScript, c.scripted);
    EXPECT_EQ(f->ZSuppress, c.zs);
    EXPECT_EQ(f->MultiLine, c.multi);
    EXPECT_EQ(f->HAlign, c.ha);
    EXPECT_EQ(f->VAlign, c.va);
    EXPECT_EQ(f->Kerning, c.kern);
    EXPECT_EQ(f->MaxDate, c.maxDate);
  }
  // Common to all 37, and the split into plain entries, proposals and calculated cells.
  std::vector<std::string> proposed, calculated;
  size_t plain = 0;
  for (auto& f : r.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_TRUE(f.Visible);
    EXPECT_FALSE(f.Legitimate);
    EXPECT_FALSE(f.IMMUTABLE);
    EXPECT_EQ(f.Language, "Both");
    EXPECT_EQ(f.ExtendedDays, 0);
    EXPECT_EQ(f.MinDate, "");
    EXPECT_EQ(f.JumpPageName, "");
    EXPECT_EQ(f.ExtraSpaceWidth, -1);
    EXPECT_EQ(f.DecimalSpaceWidth, -1);
    EXPECT_FALSE(f.UseExtraSpace);
    // The French position and height must equal the English ones in all fields. The width is left
    // out of this loop because it may differ: Line955 is 100 wide in English and 93 in French.
    EXPECT_EQ(f.frX, f.X);
    EXPECT_EQ(f.frY, f.Y);
    EXPECT_EQ(f.FrHeight, f.Height);
    // A field without a script counts as plain whatever its entry flag says. With a script, the
    // flag decides between a proposal that can be typed over and a calculated cell. The groups add
    // up to 22 + 9 + 6 = 37.
    if (!f.HasScript) ++plain;
    else if (f.DataEntry) proposed.push_back(f.Name);
    else calculated.push_back(f.Name);
  }
  EXPECT_EQ(plain, 22u);
  EXPECT_EQ(proposed, words("Mail2 Line023 Mail3 Line028 Books1 Books1a Line035 BookCode Line955"));
  EXPECT_EQ(calculated, words("sanCalc105 sanCalc48 sanCalc49 sanCalc81 sanCalc83 sanCalc82"));
}

// The buttons are collected per group in creation order, so a row fails when a button is missing,
// added, moved to another group or created in a different order.
TEST(IdPage, RadioGroupsInOrder) {
  const std::pair<std::string, std::string> groups[] = {
      {"T2_1_40", "CCPC T2_1_53 T2_1_56 T2_1_57 T2_1_58"},
      {"T2_1_10", "AddressChanged T2_1_9"},
      {"T2_1_21", "Line020 T2_1_21"},
      {"T2_1_30", "Line030 T2_1_39"},
      {"TaxPreparerAdd", "ID_Preparer_Yes ID_Preparer_No"},
      {"HeadOfficeAdd", "ID_HeadofficeYes ID_Headoffice_No"},
      {"T2_1_63", "ControlChanged T2_1_11"},
      {"Line064", "Line064 Line064No"},
      {"T2_1_66", "Line066 T2_1_17"},
      {"T2_1_67", "Line067 T2_1_19"},
      {"T2_1_70", "Line070 T2_1_23"},
      {"T2_1_71", "Line071 T2_1_26"},
      {"T2_1_72", "Line072 T2_1_33"},
      {"T2_1_76", "FinalYear T2_1_37"},
      {"T2_1_78", "FinalReturn T2_1_41"},
      {"T2_1_80", "Canadian Nonresident"},
      {"T2_1_82", "Line82 T2_1_55"},
      {"T2_1_85", "Exempt1491e Exempt1491j Exempt1491t Exempt149Other"},
      {"T2_3_270", "Line270Yes Line270No"},
      {"T2_3_280", "Inactive T2_3_29"},
      {"T2_3_291", "Line291 T2_3_42"},
      {"T2_3_292", "Line292 T2_3_44"},
      {"T2_3_293", "T2_3_45 T2_3_46"},
      {"T2_3_295", "T2_3_49 T2_3_50"},
      {"T2_8_957", "Line957 T2_8_48"},
  };
  const auto& r = page();
  std::map<std::string, std::vector<std::string>> got;
  for (auto& b : r.radios) got[b.GroupName].push_back(b.Name);
  size_t named = 0;
  for (auto& [g, names] : groups) {
    // Reading a group that does not exist adds an empty list to the map, so a missing group
    // appears as a mismatch and not as a crash.
    EXPECT_EQ(got[g], words(names)) << g;
    named += got[g].size();
  }
  // The type-change pair has a group of its own.
  auto* yes = Recorder::find(r.radios, "typeCheckYes");
  auto* no = Recorder::find(r.radios, "typeCheckNo");
  ASSERT_TRUE(yes && no);
  // The test does not spell out the name of this group. It asks only that both buttons share it
  // and that no third one does.
  EXPECT_EQ(yes->GroupName, no->GroupName);
  EXPECT_EQ(got[yes->GroupName].size(), 2u);
  // The rows above hold 55 buttons: 23 pairs, one group of five and one of four. With the
  // type-change pair that makes 57, so no button stands outside a known group, and the pair cannot
  // be part of a listed one.
  EXPECT_EQ(named + 2, r.radios.size());
}

// A button is calculated exactly when it has a script. Of the 57, 26 are plain entries and 31 are
// calculated; among the latter five can still be typed over, five are immutable and the remaining
// 21 are neither.
TEST(IdPage, RadioButtonKinds) {
  const auto& r = page();
  std::vector<std::string> enterable, locked;
  size_t entries = 0, calculated = 0;
  for (auto& b : r.radios) {
    SCOPED_TRACE(b.Name);
    EXPECT_EQ(b.Displayability, "DisplayAndPrint");
    EXPECT_EQ(b.TaxFont, "Font1");
    EXPECT_EQ(b.TaxFormat, "DefaultFormatter1");
    EXPECT_FALSE(b.Legitimate);
    EXPECT_EQ(b.frX, b.X);
    EXPECT_EQ(b.frY, b.Y);
    EXPECT_EQ(b.Height, 16);
    EXPECT_GE(b.Width, 16);
    EXPECT_LE(b.Width, 21);
    EXPECT_EQ(b.IsCalculated, !b.Script.empty());
    if (b.Script.empty()) {
      EXPECT_TRUE(b.DataEntry);
      EXPECT_FALSE(b.IMMUTABLE);
      ++entries;
    } else {
      ++calculated;
      // Two separate tests, not an else: a button that was both enterable and immutable would
      // appear in both lists and break both comparisons below.
      if (b.DataEntry) enterable.push_back(b.Name);
      if (b.IMMUTABLE) locked.push_back(b.Name);
    }
  }
  EXPECT_EQ(entries, 26u);
  EXPECT_EQ(calculated, 31u);
  EXPECT_EQ(enterable, words("typeCheckNo Line030 Nonresident T2_3_49 Line957"));
  EXPECT_EQ(locked, words("CCPC T2_1_53 T2_1_56 T2_1_57 T2_1_58"));
  // A sample of positions: the type change, the books pair, the exemptions and line 957.
  const std::tuple<std::string, int, int> at[] = {
      {"typeCheckYes", 611, 390}, {"typeCheckNo", 681, 390},  {"Line030", 452, 967},
      {"T2_1_39", 508, 967},      {"Exempt1491j", 467, 1705}, {"T2_3_50", 687, 2136},
      {"Line957", 600, 2379},     {"T2_8_48", 657, 2379},
  };
  for (auto& [name, x, y] : at) {
    auto* b = Recorder::find(r.radios, name);
    ASSERT_NE(b, nullptr) << name;
    EXPECT_EQ(std::make_pair(b->X, b->Y), std::make_pair(x, y)) << name;
  }
}

// The combos are compared with the table by position, which fixes their creation order as well:
// the two mailing ones, the two for the books, then RCountry and Line299.
TEST(IdPage, Comboboxes) {
  struct Case {
    std::string name, list;
    int vi, di;
    bool scripted;
    std::string font;
    int x, y, w, h;
  } cases[] = {
      {"Mail4", "ProvincesAndStates", 1, 1, true, "Font1", 456, 843, 67, 17},
      {"MailCountry", "Countries", 0, 1, true, "Font1", 456, 868, 120, 17},
      {"Line036", "ProvincesAndStates", 1, 1, true, "Font1", 456, 1114, 67, 17},
      {"BookCountry", "Countries", 0, 1, true, "Font1", 456, 1139, 120, 17},
      {"RCountry", "Countries", 1, 1, false, "Font1", 617, 1606, 112, 17},
      {"Line299", "NAICS", 0, 0, false, "Font3", 617, 1907, 114, 17},
  };
  const auto& r = page();
  ASSERT_EQ(r.combos.size(), std::size(cases));
  for (size_t i = 0; i < r.combos.size(); ++i) {
    auto& c = cases[i];
    auto& a = r.combos[i];
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.Name, c.name);
    EXPECT_EQ(a.CollectionName, c.list);
    EXPECT_EQ(a.ValueIndex, c.vi);
    EXPECT_EQ(a.DisplayIndex, c.di);
    // Both sides are negated: a scripted row needs a selector that is not empty. IsComboScript
    // stays false even for those four, so it cannot be used to tell whether a combo has a script.
    EXPECT_EQ(a.Script.empty(), !c.scripted);
    EXPECT_FALSE(a.IsComboScript);
    EXPECT_EQ(a.TaxFont, c.font);
    EXPECT_EQ(a.TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(a.Kerning, 0);
    EXPECT_EQ(std::vector<int>({a.X, a.Y, a.Width, a.Height, a.frX, a.frY, a.FrWidth, a.FrHeight}),
              std::vector<int>({c.x, c.y, c.w, c.h, c.x, c.y, c.w, c.h}));
  }
}

TEST(IdPage, ScriptLabelsAndHiddenCells) {
  const auto& r = page();
  const std::pair<std::string, int> labels[] = {{"sanScrLabel18", 545}, {"sanScrLabel23", 570}, {"sanScrLabel24", 595}};
  ASSERT_EQ(r.scriptLabels.size(), 3u);
  // The three labels differ only in name and height on the page, 25 apart (545, 570, 595). With a
  // height of 15 that leaves 10 between them.
  for (size_t i = 0; i < 3; ++i) {
    auto& s = r.scriptLabels[i];
    SCOPED_TRACE(labels[i].first);
    EXPECT_EQ(s.Name, labels[i].first);
    EXPECT_EQ(std::vector<int>({s.X, s.Y, s.Width, s.Height, s.frX, s.frY, s.FrWidth, s.FrHeight}),
              std::vector<int>({452, labels[i].second, 310, 15, 452, labels[i].second, 310, 15}));
    EXPECT_EQ(s.Text, "{0}");
    EXPECT_EQ(s.FrText, "{0}");
    EXPECT_TRUE(s.UnderLine);
    EXPECT_FALSE(s.Inverted);
    EXPECT_EQ(s.HAlign, 1);
    EXPECT_EQ(s.VAlign, 2);
    EXPECT_EQ(s.TaxFont, "Font1");
    EXPECT_EQ(s.TaxFormat, "DefaultFormatter1");
  }
  // The size is asserted first because the next lines index the list directly. The order counts
  // too: T2_4TypeCorp is created before PrintID.
  ASSERT_EQ(r.nulls.size(), 2u);
  EXPECT_EQ(r.nulls[0].Name, "T2_4TypeCorp");
  EXPECT_EQ(std::vector<int>({r.nulls[0].X, r.nulls[0].Y, r.nulls[0].Width, r.nulls[0].Height}),
            std::vector<int>({771, 2259, 30, 16}));
  EXPECT_EQ(r.nulls[1].Name, "PrintID");
  EXPECT_EQ(std::vector<int>({r.nulls[1].X, r.nulls[1].Y, r.nulls[1].Width, r.nulls[1].Height}),
            std::vector<int>({769, 2461, 30, 16}));
}

// The four families of labels: line codes, yes/no captions, choice numbers, captions.
TEST(IdPage, LabelFamilies) {
  const auto& r = page();
  std::vector<std::string> codes;
  std::map<std::string, int> yesNo, choices;
  // These pointers refer to labels inside the shared Recorder. They stay valid since page() keeps
  // it for the whole run and gives it out as const.
  std::vector<const LabelArgs*> captions;
  for (auto& l : r.labels) {
    EXPECT_EQ(l.VAlign, 2) << l.Name;
    EXPECT_FALSE(l.UnderLine) << l.Name;
    EXPECT_FALSE(l.PdfText) << l.Name;
    // The order of the branches sorts the labels: inverted ones are line codes whatever their
    // text, then come the yes/no texts, then single digits from 1 to 5, and the rest are captions.
    // The families add up to 60 + 48 + 9 + 81 = 198, the number of labels on the page.
    if (l.Inverted) {
      codes.push_back(l.Text);
      EXPECT_EQ(l.FrText, l.Text);
      EXPECT_EQ(l.HAlign, 2);
    } else if (l.Text == "Yes" || l.Text == "No" || l.Text == "1 Yes" || l.Text == "2 No") {
      // The key joins both languages, so a "Yes" with a wrong French text makes a key of its own
      // and fails the comparison below.
      ++yesNo[l.Text + "/" + l.FrText];
    } else if (l.Text.size() == 1 && l.Text[0] >= '1' && l.Text[0] <= '5') {
      ++choices[l.Text];
      EXPECT_EQ(l.FrText, l.Text);
      EXPECT_EQ(std::make_pair(l.Width, l.Height), std::make_pair(13, 16));
    } else {
      captions.push_back(&l);
    }
  }
  EXPECT_EQ(codes, words("002 060 061 043 010 011 012 015 016 017 018 021 022 023 025 026 027 028 031 032 035 036 "
                         "037 038 063 065 064 066 067 070 071 072 076 078 080 081 082 085 270 280 299 284 285 286 "
                         "287 288 289 291 292 293 294 295 950 951 954 955 956 957 958 959"));
  EXPECT_EQ(yesNo, (std::map<std::string, int>{{"Yes/Oui", 23}, {"No/Non", 23}, {"1 Yes/1 Oui", 1}, {"2 No/2 Non", 1}}));
  EXPECT_EQ(choices, (std::map<std::string, int>{{"1", 2}, {"2", 2}, {"3", 2}, {"4", 2}, {"5", 1}}));
  EXPECT_EQ(captions.size(), 81u);

  // Sample captions, as stored, with their French text.
  struct Case {
    std::string text, fr, font;
    int ha, x, y, w, h, fw, fh;
  } cases[] = {
      {"Preparer", "Préparateur", "Font1", 1, 50, 49, 75, 16, 75, 16},
      {"Corporation Name", "Nom de la société", "Font1", 1, 50, 210, 145, 16, 145, 16},
      {"to", "au", "Font1", 1, 322, 245, 20, 16, 20, 16},
      {"Type of corporation at the end of the tax year", "Type de société à la fin de l'année d'imposition", "Font4",
       1, 50, 270, 309, 16, 509, 16},
      {"Public corporation", "Société publique", "Font1", 1, 88, 346, 300, 16, 300, 16},
      {"Address of head office", "Adresse du siège social", "Font4", 1, 50, 490, 300, 16, 300, 15},
      {"Has there been an acquisition of control to which subsection 249(4) applies since the previous tax year?",
       "Y a-t-il eu un changement de contrôle depuis l'année  d'imposition précédente ? ", "Font1", 1, 50, 1247, 500,
       32, 500, 32},
      {"Date of Incorporation or Amalgamation", "Date de constitution ou de fusion", "Font1", 3, 300, 1481, 305, 16,
       305, 16},
      {"What is the corporation's main revenue-generating  business activity?",
       "Quelle est la principale activité commerciale ?", "Font1", 1, 50, 1906, 510, 16, 510, 16},
      {"Title", "Titre", "Font1", 1, 50, 2234, 510, 16, 509, 16},
      {"Contact person if different from authorized signing officer",
       "Personne-ressource, si ce n'est pas le signataire autorisé", "Font1", 1, 50, 2402, 265, 32, 475, 16},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.text);
    // The search runs on after a match, so when a text occurs more than once the last such caption
    // is the one compared. Keep that in mind when adding a row for a text that repeats.
    const LabelArgs* l = nullptr;
    for (auto* p : captions)
      if (p->Text == c.text) l = p;
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->FrText, c.fr);
    EXPECT_EQ(l->TaxFont, c.font);
    EXPECT_EQ(l->HAlign, c.ha);
    EXPECT_EQ(std::vector<int>({l->X, l->Y, l->Width, l->Height, l->frX, l->frY, l->FrWidth, l->FrHeight}),
              std::vector<int>({c.x, c.y, c.w, c.h, c.x, c.y, c.fw, c.fh}));
  }
  // Line codes: Font1 and 37 wide in the upper sections, Font4 and 31 wide in the lower two.
  for (auto& l : r.labels) {
    if (!l.Inverted) continue;
    // 1810 is the top of the "Additional Information" frame, so codes below it belong to that
    // section or to the certification.
    bool lower = l.Y > 1810;
    EXPECT_EQ(l.TaxFont, lower ? "Font4" : "Font1") << l.Text;
    EXPECT_EQ(l.Width, lower ? 31 : 37) << l.Text;
  }
}

// Creation order: the frame first, then each row: caption, line code, cell or buttons. The
// cells of the upper sections stand in reading order.
TEST(IdPage, CreationOrder) {
  // calls is one sequence over all kinds of elements, while labels, fields and the others have
  // lists of their own. The order between a label and a cell can therefore only be read here, with
  // index leading from a call to its entry in the list of its kind.
  const auto& r = page();
  ASSERT_FALSE(r.calls.empty());
  EXPECT_EQ(r.calls.front().kind, Kind::Frame);
  std::vector<std::string> cells;
  for (auto& c : r.calls)
    if (c.kind != Kind::Label && c.kind != Kind::Frame) cells.push_back(c.name);
  // Guards the iterator arithmetic below: begin() + 30 on a shorter vector would be undefined.
  ASSERT_GE(cells.size(), 30u);
  EXPECT_EQ(std::vector<std::string>(cells.begin(), cells.begin() + 30),
            words("PreparerName Internal_Other InternalNotes sanCalc105 sanCalc48 sanCalc49 CCPC T2_1_53 T2_1_56 "
                  "T2_1_57 CorpOther T2_1_58 typeCheckYes typeCheckNo DateChanged AddressChanged T2_1_9 "
                  "sanScrLabel18 sanScrLabel23 sanScrLabel24 sanCalc81 sanCalc83 sanCalc82 Line020 T2_1_21 Mail1 "
                  "Mail2 Line023 Mail3 Mail4"));
  EXPECT_EQ(cells.back(), "PrintID");
  // Each label stands before the cell of its row: "021" just before Mail1.
  for (size_t i = 1; i < r.calls.size(); ++i)
    if (r.calls[i].name == "Mail1") {
      // The index of a call counts within the list of its own kind, so it may be used on labels
      // only once the kind is known to be Label. The loop starts at 1 so that there is a call
      // before the one examined.
      ASSERT_EQ(r.calls[i - 1].kind, Kind::Label);
      EXPECT_EQ(r.labels[r.calls[i - 1].index].Text, "021");
    }
}

// The table maps a cell that is read to the cells that read it. It comes from the form bank
// library and not from the recorded page, which is why this test registers the form bank itself.
TEST(IdPage, DerivedReferenceTable) {
  registerFormbank();
  auto table = formbankLibrary()->referenceTable("ID");
  ASSERT_TRUE(table);
  // Lists the readers of a key as "page.cell" texts in the table's order. A key that is not in the
  // table gives an empty list, so a missing key fails as a plain mismatch.
  auto readers = [&](const std::string& key) {
    std::vector<std::string> out;
    if (auto* l = table->find(key))
      for (auto& ref : *l) out.push_back(referenceDescription(ref));
    return out;
  };
  // Keeps the readers on this page only. rfind with position 0 matches at the start alone, and the
  // dot in "ID." keeps out pages whose names merely begin with ID.
  auto idReaders = [&](const std::string& key) {
    std::vector<std::string> out;
    for (auto& s : readers(key))
      if (s.rfind("ID.", 0) == 0) out.push_back(s);
    return out;
  };
  // Keys in design order, which begins with the certification lines.
  std::vector<std::string> firstKeys;
  for (auto& row : table->rows())
    if (firstKeys.size() < 5) firstKeys.push_back(row.first);
  // The order of the keys is part of what is tested, so moving cells in the design can change this
  // list even when no script changes.
  EXPECT_EQ(firstKeys, words("Line958 Line959 Line957 T2_8_48 Line955"));
  // Keys read only on this page: the exact list, in design order.
  EXPECT_EQ(readers("ID_Preparer_Yes"),
            words("ID.BookCode ID.BookCountry ID.Line036 ID.Line035 ID.Books1 ID.Books1a ID.ID_Preparer_No"));
  // Both "yes" buttons feed the same six address cells of the books. The lists differ only in the
  // last entry, the "no" button of the same pair.
  EXPECT_EQ(readers("ID_HeadofficeYes"),
            words("ID.BookCode ID.BookCountry ID.Line036 ID.Line035 ID.Books1 ID.Books1a ID.ID_Headoffice_No"));
  // Keys that other pages read too: this page's readers.
  EXPECT_EQ(idReaders("Line299"), words("ID.T2_3_49 ID.T2_3_50"));
  EXPECT_EQ(idReaders("T2_1_21"), words("ID.Line028 ID.MailCountry ID.Mail4 ID.Mail3 ID.Mail2 ID.Line023"));
  EXPECT_EQ(idReaders("Line071"), words("ID.Line030 ID.T2_1_26"));
  EXPECT_EQ(idReaders("CorpOther"), words("ID.T2_4TypeCorp"));
  // T2_3_50 reads both Line299 and T2_3_49, so it is listed under each of the two keys. Dropping
  // either read from its script changes only that key's list.
  EXPECT_EQ(idReaders("T2_3_49"), words("ID.T2_3_50"));
  EXPECT_EQ(idReaders("Nonresident"), words("ID.Canadian"));
  EXPECT_EQ(idReaders("T2_8_48"), words("ID.Line957"));
  // Line 030 reads the first-filing cell of the T2 return's first page.
  auto t2 = formbankLibrary()->referenceTable("T2_1");
  ASSERT_TRUE(t2);
  auto* ff = t2->find("FirstFiling");
  ASSERT_NE(ff, nullptr);
  // A reference is filed with the page whose cell is read, here T2_1, even though the reader is on
  // ID. Only membership is checked, so further readers of FirstFiling do not disturb this test.
  EXPECT_NE(std::find(ff->begin(), ff->end(), Reference{"ID", "Line030"}), ff->end());
  // System values and the mirrors are no keys; nothing reads the mirrors.
  for (const char* k : {"CompanyName", "CompanyType", "Province", "sanCalc105", "sanCalc83", "sanScrLabel18", "PrintID"})
    EXPECT_EQ(table->find(k), nullptr) << k;
}

}  // namespace
}  // namespace ld::idtests
