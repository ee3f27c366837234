// The administrative pages as their layout builders build them: page records, element
// counts per kind, sample elements field by field, tab chains and diagnostics lists.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/testing/Recorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::admintests {
namespace {

// The diagnostics pages' recorder, keeping in addition the arguments of fields, pick lists,
// page functions, boxes and lines.
struct AdminRecorder : diagtests::Recorder {
  // The element's arguments and its row-group placement are kept together. A field added without a
  // group carries a default-constructed g, so tests can read g without first asking how the field
  // was added.
  struct Field {
    UserEntryFieldArgs a;
    DataGroupArgs g;
  };
  struct Hidden {
    NullDocumentArgs a;
    DataGroupArgs g;
  };
  // Kept in creation order, which the electronic filing test relies on when it compares fields to
  // its table by index.
  std::vector<Field> fields;
  std::vector<Hidden> groupHiddens;
  std::vector<ComboboxArgs> combos;
  std::vector<PageFunctionArgs> pfuncs;
  std::vector<CaptionedRectangleArgs> boxes;
  std::vector<LineArgs> lines;
  std::vector<std::string> tabChain;  // names of tab-stop views, in creation order

  // Returns the first field with that name, or null when the page has none, so callers assert
  // before dereferencing. The pointer goes into the fields vector and would dangle if another
  // field were added; tests get it from built(), after the page is complete.
  const Field* field(const std::string& n) const {
    for (auto& f : fields)
      if (f.a.Name == n) return &f;
    return nullptr;
  }

  // Each override calls the base class first, because the tests also read the base's call log and
  // per-kind counts. Dropping that call would leave the element out of rec.calls and break the
  // totals in PageRecordAndElementCounts, even though the arguments were stored here.
  void addGroupedUserEntryField(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a, const DataGroupArgs& g) override {
    Recorder::addGroupedUserEntryField(p, d, a, g);
    fields.push_back({a, g});
    if (a.TabStop) tabChain.push_back(a.Name);
  }
  void addUserEntryField(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a) override {
    Recorder::addUserEntryField(p, d, a);
    fields.push_back({a, {}});
    if (a.TabStop) tabChain.push_back(a.Name);
  }
  void addGroupedHiddenCell(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs& g) override {
    Recorder::addGroupedHiddenCell(p, d, a, g);
    groupHiddens.push_back({a, g});
  }
  void addPageFunction(
      const std::any& p, const std::any& d, const PageFunctionArgs& a) override {
    Recorder::addPageFunction(p, d, a);
    pfuncs.push_back(a);
  }
  void addCheckBox(
      const std::any& p, const std::any& d, const CheckBoxArgs& a) override {
    Recorder::addCheckBox(p, d, a);
    if (a.TabStop) tabChain.push_back(a.Name);
  }
  // A pick list joins the tab chain unconditionally, whereas fields and check boxes join only when
  // TabStop is set. That is how Associate_Codes comes to stand between Associate_TaxEnd and
  // Associate_TaxableIncome in the expected chain.
  void addComboBox(
      const std::any& p, const std::any& d, const ComboboxArgs& a) override {
    Recorder::addComboBox(p, d, a);
    combos.push_back(a);
    tabChain.push_back(a.Name);
  }
  void addCaptionedRectangle(
      const std::any& p, const std::any& d, const CaptionedRectangleArgs& a) override {
    Recorder::addCaptionedRectangle(p, d, a);
    boxes.push_back(a);
  }
  void addLine(const std::any& p, const std::any& d, const LineArgs& a) override {
    Recorder::addLine(p, d, a);
    lines.push_back(a);
  }
};

// Builds a page once per process and hands every test the same recorder. Returned references stay
// valid while other pages are added, because std::map does not move its elements. Tests must treat
// the result as read-only, which the const return enforces.
const AdminRecorder& built(const std::string& page) {
  static std::map<std::string, AdminRecorder> cache;
  auto it = cache.find(page);
  if (it != cache.end()) return it->second;
  // Registration has to come before the class lookup below. It runs on each cache miss, so once
  // per distinct page name rather than once per process.
  registerFormbank();
  // The entry is created before the lookup. If the class is not found, the failure is reported on
  // this first call and an empty recorder stays cached; later callers get that recorder and fail
  // on their own assertions instead.
  AdminRecorder& rec = cache[page];
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) {
    // For page "Cert" this performs "Cert_Func:" on class "CertT22013". std::any remembers the
    // exact type put into it, so the recorder is cast to PageBuilder* first; an AdminRecorder*
    // inside the any would not be found by an any_cast to the base pointer.
    std::any made = cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
    // The pointer form of any_cast yields null on a type mismatch instead of throwing, so a
    // builder that returns something other than a std::string fails this check and the test goes
    // on.
    EXPECT_NE(std::any_cast<std::string>(&made), nullptr) << page;
  }
  return rec;
}

// Rows of kPages fill this struct by position. The ten counts at the end share one type, so two
// swapped numbers in a row still compile and show up only as failed counts.
struct PageCase {
  std::string name;
  int width, height, depth;
  bool split;
  std::string selector, title, ftitle;
  size_t fields, labels, slabels, hiddens, groupHiddens, pfuncs, checks, combos, drawn, diags;
};

// One row per page, each run as its own test. The drawn count takes in boxes as well as lines:
// EFileInformation expects 2 and has two boxes, Cert expects 4 and has four lines.
const PageCase kPages[] = {
    {"AssociateWorkchart", 814, 1106, 1116, false, "AssociatePrint", "Associates", "Associés",
     31, 57, 1, 12, 1, 3, 0, 1, 0, 1},
    {"EFileInformation", 814, 1054, 1056, true, "", "", "", 6, 7, 1, 0, 0, 0, 0, 0, 2, 0},
    {"Amendment", 814, 1054, 1056, true, "PrintAmend", "Amendment", "Modification", 2, 4, 3, 2, 0, 0, 1, 0, 0, 1},
    {"Cert", 816, 1056, 1056, true, "Cert_14", "Signatures", "Signatures", 6, 17, 4, 1, 0, 0, 7, 0, 4, 0},
    {"DoNotSubmit", 814, 1054, 1056, true, "PrintDoNotSubmit", "", "", 0, 0, 1, 1, 0, 0, 0, 0, 0, 0},
};

// googletest finds this by argument-dependent lookup, so it must stay in the namespace of
// PageCase. Without it a failing case would be printed as raw bytes instead of the page name.
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

class AdminPage : public ::testing::TestWithParam<PageCase> {};

// Checks what the pages have in common: a single page record that comes first, the number of
// elements of each kind, diagnostics last, and the naming of scripts. Positions and texts are left
// to the per-page tests below.
TEST_P(AdminPage, PageRecordAndElementCounts) {
  const PageCase& c = GetParam();
  const AdminRecorder& rec = built(c.name);
  ASSERT_EQ(rec.pages.size(), 1u);
  const PageDocumentArgs& p = rec.pages[0];
  EXPECT_EQ(rec.calls.front().kind, "page");
  EXPECT_EQ(p.Name, c.name);
  EXPECT_TRUE(p.Visible);
  EXPECT_EQ(p.SplitPage, c.split);
  EXPECT_EQ(p.Width, c.width);
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, c.depth);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.PdfFile, "");
  EXPECT_EQ(p.FrPdfFile, "");
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_EQ(p.ValidityCell, "");
  EXPECT_EQ(p.HelpID, "");

  EXPECT_EQ(rec.count("field"), c.fields);
  EXPECT_EQ(rec.count("label"), c.labels);
  EXPECT_EQ(rec.count("slabel"), c.slabels);
  EXPECT_EQ(rec.count("hidden"), c.hiddens);
  EXPECT_EQ(rec.count("hidden-group"), c.groupHiddens);
  EXPECT_EQ(rec.count("pfunc"), c.pfuncs);
  EXPECT_EQ(rec.count("check"), c.checks);
  EXPECT_EQ(rec.count("combo"), c.combos);
  EXPECT_EQ(rec.count("drawn"), c.drawn);
  EXPECT_EQ(rec.count("diags"), c.diags);
  // The sum closes the gap the separate counts leave: an element of a kind not listed above would
  // make the log longer than expected. For AssociateWorkchart it is 1 + 31 + 57 + 1 + 12 + 1 + 3 +
  // 0 + 1 + 0 + 1 = 108, the leading 1 being the page record.
  EXPECT_EQ(rec.calls.size(), 1 + c.fields + c.labels + c.slabels + c.hiddens + c.groupHiddens + c.pfuncs +
            c.checks + c.combos + c.drawn + c.diags);
  if (c.diags) {
    EXPECT_EQ(rec.calls.back().kind, "diags") << "the diagnostics are registered last";
    EXPECT_EQ(rec.registeredPages, std::vector<std::string>{c.name});
  }
  // Every script an element names is the page's own, "<Page>_<Cell>_Script:".
  for (auto& f : rec.fields) {
    EXPECT_EQ(f.a.HasScript, !f.a.ScriptSel.empty()) << f.a.Name;
    if (f.a.HasScript) {
      // The page name is put in front even when the cell name already starts with it, so the field
      // Cert_2 on page Cert needs "Cert_Cert_2_Script:".
      EXPECT_EQ(f.a.ScriptSel, c.name + "_" + f.a.Name + "_Script:");
    }
    EXPECT_EQ(f.a.Language, "Both") << f.a.Name;
    EXPECT_TRUE(f.a.Visible) << f.a.Name;
    EXPECT_FALSE(f.a.Legitimate || f.a.IMMUTABLE) << f.a.Name;
    EXPECT_EQ(f.a.JumpPageName, "") << f.a.Name;
    if (f.a.Name != "seeCalc208") {  // the footer moves in French
      EXPECT_EQ(f.a.frX, f.a.X) << f.a.Name;
    }
  }
  // Unlike fields, script labels and hidden cells are checked without a HasScript condition, so
  // one of these that has no script fails here.
  for (auto& s : rec.slabels) EXPECT_EQ(s.ScriptSel, c.name + "_" + s.Name + "_Script:");
  for (auto& h : rec.hiddens) EXPECT_EQ(h.ScriptSel, c.name + "_" + h.Name + "_Script:");
}

// The page name becomes the last part of the test name, as in
// Pages/AdminPage.PageRecordAndElementCounts/Cert. googletest accepts only unique names made of
// letters, digits and underscores here, which limits what may be used as a PageCase name.
INSTANTIATE_TEST_SUITE_P(Pages, AdminPage, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

// ---------------------------------------------------------------------------------------
// Associated corporations work chart

struct FieldCase {
  std::string name;
  int x, y, w, h;
  std::string format, font;
  int halign;
  bool calculated, scripted, zs;
};

// A sample of 15 of the page's 31 fields, looked up by name, so the order of the rows does not
// matter.
const FieldCase kWorkchartFields[] = {
    {"Associate_CorpName", 407, 90, 240, 16, "TextFormatter3", "Font1", 1, false, true, false},
    {"Associate_FedBN", 407, 158, 133, 16, "FederalBusinessNumberFormatter1", "Font1", 1, false, true, true},
    {"Associate_ONBN", 407, 182, 133, 16, "OntarioBusinessNumberFormatter1", "Font1", 1, false, true, true},
    {"Associate_ONAB", 407, 206, 133, 16, "AlbertaBusinessNumberFormatter1", "Font1", 1, false, true, true},
    {"Associate_TaxStart", 187, 230, 73, 16, "DateFormatter1", "Font1", 2, false, true, true},
    {"Associate_NoofDays", 407, 230, 133, 16, "NumericFormatter1", "Font1", 3, true, true, true},
    {"Associate_TaxableIncome", 407, 287, 133, 16, "CurrencyFormatter1", "Font1", 3, false, true, true},
    {"BusLimitPercent", 407, 336, 133, 16, "PercentFormatter1", "Font1", 2, false, false, true},
    {"Associate_Part1Tax", 407, 384, 133, 16, "CurrencyFormatter1", "Font1", 3, false, false, true},
    {"Associate_NoofDays1", 385, 531, 48, 16, "NumericFormatter2", "Font1", 3, true, true, true},
    {"Associate_TaxDays2", 467, 555, 48, 16, "NumericFormatter2", "Font5", 3, true, true, true},
    {"BusLimit_3", 578, 579, 97, 16, "CurrencyFormatter2", "Font1", 3, true, true, true},
    {"Associate_ReductionFactor", 578, 627, 97, 16, "NumericFormatter1", "Font1", 3, true, true, true},
    {"Associate_ReducedBusLimit", 578, 651, 97, 16, "CurrencyFormatter2", "Font1", 3, true, true, true},
    {"Associate_ONExLimit", 407, 1010, 133, 16, "CurrencyFormatter1", "Font1", 3, false, false, true},
};

TEST(Workchart, SampleFields) {
  const AdminRecorder& rec = built("AssociateWorkchart");
  for (const FieldCase& c : kWorkchartFields) {
    SCOPED_TRACE(c.name);
    const AdminRecorder::Field* f = rec.field(c.name);
    // An assertion that fails here leaves the whole test, not just this pass of the loop, so the
    // rows after a missing field are not checked in that run.
    ASSERT_NE(f, nullptr);
    const UserEntryFieldArgs& a = f->a;
    EXPECT_EQ(std::vector<int>({a.X, a.Y, a.Width, a.Height}), std::vector<int>({c.x, c.y, c.w, c.h}));
    // These fields are expected to take the same rectangle in French as in English, so moving one
    // means changing both sets of coordinates in the builder.
    EXPECT_EQ(std::vector<int>({a.frX, a.frY, a.FrWidth, a.FrHeight}), std::vector<int>({c.x, c.y, c.w, c.h}));
    EXPECT_EQ(a.TaxFormat, c.format);
    EXPECT_EQ(a.TaxFont, c.font);
    EXPECT_EQ(a.HAlign, c.halign);
    // One flag settles three properties: a calculated field takes no entry and is no tab stop.
    // Associate_NoofDays is calculated and so is absent from the tab chain, while BusLimitPercent
    // is not and appears in it. Having a script is separate: Associate_CorpName is an entry field
    // with a script.
    EXPECT_EQ(a.IsCalculated, c.calculated);
    EXPECT_EQ(a.DataEntry, !c.calculated);
    EXPECT_EQ(a.TabStop, !c.calculated);
    EXPECT_EQ(a.HasScript, c.scripted);
    EXPECT_EQ(a.ZSuppress, c.zs);
    EXPECT_FALSE(a.MultiLine);
  }
}

TEST(Workchart, RowGroupsPickListAndPageFunctions) {
  const AdminRecorder& rec = built("AssociateWorkchart");
  struct Group {
    std::string cell, group;
    int field;
  };
  // The two dates of the tax year belong to the same record of one group, at neighbouring indexes
  // 4 and 5. Their group arguments are stored only by the grouped overload of the recorder; added
  // without a group, they would show default values here.
  for (const Group& g : {Group{"Associate_TaxStart", "BusLimits", 4}, Group{"Associate_TaxEnd", "BusLimits", 5}}) {
    const AdminRecorder::Field* f = rec.field(g.cell);
    ASSERT_NE(f, nullptr) << g.cell;
    EXPECT_EQ(f->g.DataGroupName, g.group);
    EXPECT_EQ(f->g.FieldIndex, g.field);
    EXPECT_EQ(f->g.RecordNumber, 0);
    EXPECT_FALSE(f->g.GroupOrigin);
  }
  ASSERT_EQ(rec.groupHiddens.size(), 1u);
  EXPECT_EQ(rec.groupHiddens[0].a.Name, "Associate_Associated");
  EXPECT_EQ(rec.groupHiddens[0].g.DataGroupName, "AssociatesDB");
  EXPECT_EQ(rec.groupHiddens[0].g.FieldIndex, 8);

  ASSERT_EQ(rec.combos.size(), 1u);
  const ComboboxArgs& combo = rec.combos[0];
  EXPECT_EQ(combo.Name, "Associate_Codes");
  EXPECT_EQ(combo.CollectionName, "Association_Code");
  EXPECT_EQ(combo.ValueIndex, 0);
  EXPECT_EQ(combo.DisplayIndex, 1);
  EXPECT_EQ(combo.TaxFormat, "DefaultFormatter2");
  EXPECT_EQ(combo.Script, "");
  EXPECT_EQ(combo.ComboScript, "");
  EXPECT_EQ(std::vector<int>({combo.X, combo.Y, combo.Width, combo.Height}), std::vector<int>({407, 254, 133, 16}));

  // Names are gathered in creation order, so the comparison below fails on a changed order as well
  // as on a missing or additional page function.
  std::vector<std::string> names;
  for (auto& p : rec.pfuncs) {
    names.push_back(p.Name);
    EXPECT_TRUE(p.Register) << p.Name;
    EXPECT_EQ(p.TaxFormat, "DefaultFormatter1");
    // The selector rule is repeated here because the test over all pages applies it to fields,
    // script labels and hidden cells but not to page functions.
    EXPECT_EQ(p.ScriptSel, "AssociateWorkchart_" + p.Name + "_Script:");
  }
  EXPECT_EQ(names, (std::vector<std::string>{"S23Include", "PageInclude49", "PageIncludeS568"}));
  // This hidden cell is the one the page record names as its print selector in kPages, so renaming
  // it means changing both.
  const NullDocumentArgs* print = rec.hidden("AssociatePrint");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->TaxFormat, "NumericFormatter1");
  EXPECT_EQ(rec.hidden("Diag_ValidAssociates")->TaxFormat, "DefaultFormatter1");
}

// The chain follows the order in which the builder adds elements, not their coordinates, so
// reordering calls in the builder changes it even when nothing moves on the page. It holds 19
// names: 18 of the 31 fields and the one pick list.
TEST(Workchart, TabChainFollowsTheEntryCells) {
  const AdminRecorder& rec = built("AssociateWorkchart");
  EXPECT_EQ(rec.tabChain,
            (std::vector<std::string>{"Associate_CorpName", "Associate_FedBN", "Associate_ONBN", "Associate_ONAB",
            "Associate_TaxStart", "Associate_TaxEnd", "Associate_Codes",
            "Associate_TaxableIncome", "BusLimitPercent", "Associate_TaxableCapital",
            "Associate_Part1Tax", "Associate_TIncomePrior", "Associate_PriorTCapital",
            "Associate_ExLimit", "Associate_TotalRevenue", "Associate_TotalAssets",
            "Associate_InovationExLimit", "Associate_ONSpecifiedcapital",
            "Associate_ONExLimit"}));
}

// Labels are looked up by their exact English position, so moving one on the page means updating
// the coordinates in the tests too. If several share a position the first one added is returned;
// if none is there, null.
const LabelArgs* labelAt(const AdminRecorder& rec, int x, int y) {
  for (auto& l : rec.labels)
    if (l.X == x && l.Y == y) return &l;
  return nullptr;
}

// Gives false when s is shorter than p, since compare cuts the range at the end of s and then
// finds the strings unequal. An empty p matches every string.
bool startsWith(const std::string& s, const std::string& p) { return s.compare(0, p.size(), p) == 0; }

TEST(Workchart, Labels) {
  const AdminRecorder& rec = built("AssociateWorkchart");
  const ScriptLabelArgs* header = rec.slabel("sanScrLabel26");
  ASSERT_NE(header, nullptr);
  EXPECT_EQ(header->Text, "Corporation:  {0}");
  EXPECT_EQ(header->FrText, "Raison sociale : {0}");
  EXPECT_EQ(header->FrScriptSel, "");
  EXPECT_EQ(std::vector<int>({header->X, header->Y, header->Width, header->Height}),
            std::vector<int>({48, 23, 510, 17}));

  const LabelArgs* title = labelAt(rec, 48, 58);
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->Text, "ASSOCIATED CORPORATIONS WORKCHART");
  EXPECT_EQ(title->FrText, "SOCIÉTÉS ASSOCIÉES");
  EXPECT_EQ(title->TaxFont, "Font2");

  // Each comparison yields 0 or 1, so adding it counts the labels set in that font.
  size_t font2 = 0, font4 = 0;
  for (auto& l : rec.labels) {
    font2 += l.TaxFont == "Font2";
    font4 += l.TaxFont == "Font4";
    EXPECT_EQ(l.frX, l.X);
    EXPECT_EQ(l.FrWidth, l.Width);
  }
  EXPECT_EQ(font2, 8u);  // the title and seven section captions
  EXPECT_EQ(font4, 4u);  // Federal, Ontario, Alberta, Taxation year

  // Row captions: the caption, then a dot leader, in both languages.
  struct Caption {
    int x, y;
    std::string en, fr;
  };
  // Each row is found by position and then matched on the start of its text only, because the
  // length of the dot leader varies. Spacing inside a caption counts, as in the two spaces of
  // "Reduced Business  Limit *".
  for (const Caption& c : {Caption{48, 90, "Corporation name", "Raison sociale"},
       Caption{187, 182, "Corporation number (MGS)", "Numéro d'entreprise"},
       Caption{48, 254, "Association Code", "Code d' association "},
       Caption{48, 384, "Last year's Federal Part I.3 tax", "Impôt de la partie I.3 de l'ann. pass. "},
       Caption{53, 651, "Reduced Business  Limit *", "Plafond des affaires réduite "}}) {
    SCOPED_TRACE(c.en);
    const LabelArgs* l = labelAt(rec, c.x, c.y);
    ASSERT_NE(l, nullptr);
    EXPECT_TRUE(startsWith(l->Text, c.en)) << l->Text;
    EXPECT_TRUE(startsWith(l->FrText, c.fr)) << l->FrText;
    // Compares the last four bytes, which are plain ASCII even where the French caption holds
    // accented letters. Both texts need at least four bytes: with fewer, size() - 4 wraps round
    // and substr throws.
    EXPECT_EQ(l->Text.substr(l->Text.size() - 4), ". . ");
    EXPECT_EQ(l->FrText.substr(l->FrText.size() - 4), ". . ");
  }
  // This label stands on the row of BusLimit_3, at height 579, and shows the yearly amount that
  // the engine test uses for that cell: 500,000 x 181 / 365 = 247,945.
  const LabelArgs* limit = labelAt(rec, 225, 579);
  ASSERT_NE(limit, nullptr);
  EXPECT_EQ(limit->Text, "$ 500,000");
  EXPECT_EQ(limit->FrText, "$ 500,000");
  EXPECT_TRUE(limit->UnderLine);
  EXPECT_EQ(limit->HAlign, 3);
  EXPECT_EQ(labelAt(rec, 557, 531)->Text, "=");
}

// Finds a diagnostic by identifier, whatever its place in the list, and returns null when there is
// none. The Amendment test uses it; the work chart test compares by index and so also fixes the
// order.
const DiagnosticInfoArgs* record(const std::vector<DiagnosticInfoArgs>& v, const std::string& id) {
  for (auto& d : v)
    if (d.Identifier == id) return &d;
  return nullptr;
}

TEST(Workchart, Diagnostics) {
  const AdminRecorder& rec = built("AssociateWorkchart");
  ASSERT_EQ(rec.registered.size(), 1u);
  const auto& list = rec.registered[0];
  struct DiagCase {
    std::string id, severity, title, target;
  };
  const DiagCase cases[] = {
      {"Associate_ONNumber", "Error", "Invalid Ontario corporation number", "Associate_ONBN"},
      {"Associate_TaxableCapital", "Caution", "Taxable Capital of associate not declared", ""},
      {"Associate_SBDLimit", "Error", "Business deduction limit exceeded maximum allowed", "BusLimitPercent"},
      {"Assoicate_Incompleteentry", "Error", "Incomplete entry on associate workchart", "Associate_TaxEnd"},
      {"Associate_SBDAllocation", "Error", "Allocate small business deduction among associated corporations",
       "BusLimitPercent"},
      {"Associate_ExpenditureLimit", "Error", "Allocate expenditure limit among associated corporations",
       "Associate_ExLimit"},
      {"Associate_SpecifiedCapital", "Error", "Indicate specified capital for each associated corporation",
       "Associate_ONSpecifiedcapital"},
  };
  // Equal lengths are asserted first, since the loop uses one index for both the list and the
  // table.
  ASSERT_EQ(list.size(), std::size(cases));
  for (size_t i = 0; i < list.size(); ++i) {
    const DiagCase& c = cases[i];
    SCOPED_TRACE(c.id);
    const DiagnosticInfoArgs& d = list[i];
    EXPECT_EQ(d.Identifier, c.id);
    EXPECT_EQ(d.Severity, c.severity);
    EXPECT_EQ(d.Category, "General");
    EXPECT_EQ(d.Title, c.title);
    EXPECT_FALSE(d.FTitle.empty());
    EXPECT_EQ(d.Form, "Diags");
    EXPECT_EQ(d.Page, "Diags");
    // The script selector is built from the identifier, so the two must change together, and both
    // are compared letter for letter with the spelling used in the table.
    EXPECT_EQ(d.Script, c.id + "_DiagScript:");
    // A diagnostic with nowhere to jump to still carries one target, with both links empty.
    // Associate_TaxableCapital is that case; the others link to a cell on this page.
    ASSERT_EQ(d.targets.size(), 1u);
    EXPECT_EQ(d.targets[0].PageLink, c.target.empty() ? "" : "AssociateWorkchart");
    EXPECT_EQ(d.targets[0].ElementLink, c.target);
  }
}

// ---------------------------------------------------------------------------------------
// Electronic filing information

TEST(EFileInformation, HeaderAndResultCells) {
  const AdminRecorder& rec = built("EFileInformation");
  struct Cell {
    std::string name, format;
    int x, y, w, h, halign;
    bool scripted, zs, multi;
  };
  const Cell cells[] = {
      {"NoUCalc3", "TextFormatter3", 52, 93, 361, 16, 1, true, false, false},
      {"NoUCalc2", "DateFormatter1", 667, 93, 103, 16, 2, true, true, false},
      {"Efile_Status", "TextFormatter3", 52, 219, 283, 16, 1, false, false, false},
      {"Efile_Date", "TextFormatter3", 359, 219, 244, 16, 1, false, false, false},
      {"EFile_ConfirmationNumber", "TextFormatter3", 621, 219, 144, 16, 1, false, false, false},
      {"Efile_Errors", "TextFormatter1", 52, 277, 713, 344, 1, false, false, true},
  };
  // Guards the indexing below and also pins the page to exactly these cells, in this order.
  ASSERT_EQ(rec.fields.size(), std::size(cells));
  for (size_t i = 0; i < rec.fields.size(); ++i) {
    const Cell& c = cells[i];
    const UserEntryFieldArgs& a = rec.fields[i].a;
    SCOPED_TRACE(c.name);
    EXPECT_EQ(a.Name, c.name);
    EXPECT_EQ(a.TaxFormat, c.format);
    EXPECT_EQ(a.TaxFont, "Font4");
    EXPECT_EQ(std::vector<int>({a.X, a.Y, a.Width, a.Height}), std::vector<int>({c.x, c.y, c.w, c.h}));
    EXPECT_EQ(a.HAlign, c.halign);
    // Every field on this page is calculated, so none takes typed input and none adds to the tab
    // chain.
    EXPECT_TRUE(a.IsCalculated);
    EXPECT_FALSE(a.DataEntry);
    EXPECT_FALSE(a.TabStop);
    EXPECT_EQ(a.HasScript, c.scripted);
    EXPECT_EQ(a.ZSuppress, c.zs);
    EXPECT_EQ(a.MultiLine, c.multi);
  }
  const ScriptLabelArgs* bn = rec.slabel("NoUScrLabel1");
  ASSERT_NE(bn, nullptr);
  EXPECT_EQ(bn->Text, "{0}");
  EXPECT_EQ(bn->FrText, "{0}");
  EXPECT_EQ(bn->HAlign, 2);
  EXPECT_EQ(bn->TaxFont, "Font4");

  ASSERT_EQ(rec.boxes.size(), 2u);
  const CaptionedRectangleArgs& b = rec.boxes[1];
  EXPECT_EQ(b.eCaption, "Efile Information");
  EXPECT_EQ(b.fCaption, "Renseignements sur la TED");
  // The first four numbers are the English rectangle and the last four the French one, expected to
  // be equal.
  EXPECT_EQ(std::vector<int>({b.X, b.Y, b.W, b.H, b.fX, b.fY, b.fW, b.fH}),
            std::vector<int>({46, 161, 725, 475, 46, 161, 725, 475}));
  EXPECT_EQ(b.CaptionFont, "Font2");
  EXPECT_EQ(b.captionTextColor, "Color1");
  EXPECT_EQ(b.captionFillColor, "Color2");
  EXPECT_EQ(b.bodyFillColor, "Color3");
  EXPECT_EQ(b.lineWidth, 1);
  EXPECT_EQ(b.rectType, 2);
  EXPECT_EQ(b.arcRadius, 0);
  EXPECT_EQ(rec.boxes[0].eCaption, "Corporation Information");

  std::vector<std::string> captions;
  for (auto& l : rec.labels) {
    captions.push_back(l.Text);
    EXPECT_FALSE(l.FrText.empty()) << l.Text;
    EXPECT_EQ(l.TaxFont, "Font1");
    EXPECT_EQ(l.Height, 16);
  }
  EXPECT_EQ(captions, (std::vector<std::string>{"Name of corporation", "Business Number", "Tax year end", "Efile Status",
                                                "Date", "Confirmation Number", "Error Codes"}));
}

// ---------------------------------------------------------------------------------------
// Amendment

TEST(Amendment, Elements) {
  const AdminRecorder& rec = built("Amendment");
  const CheckBoxArgs* lang = rec.check("LanguageChanged");
  ASSERT_NE(lang, nullptr);
  EXPECT_EQ(std::vector<int>({lang->X, lang->Y, lang->Width, lang->Height, lang->frX, lang->frY}),
            std::vector<int>({375, 259, 21, 16, 375, 259}));
  // The box has no script and holds what the user enters. In the engine test, ticking it on one
  // copy sets AmendExclusion and clears PrintAmend on that same copy.
  EXPECT_EQ(lang->Script, "");
  EXPECT_TRUE(lang->DataEntry);
  EXPECT_TRUE(lang->TabStop);
  EXPECT_FALSE(lang->IsCalculated);
  EXPECT_EQ(lang->TaxFont, "Font3");
  EXPECT_EQ(lang->TaxFormat, "DefaultFormatter1");

  const AdminRecorder::Field* desc = rec.field("Amend1");
  ASSERT_NE(desc, nullptr);
  EXPECT_EQ(std::vector<int>({desc->a.X, desc->a.Y, desc->a.Width, desc->a.Height}),
            std::vector<int>({66, 329, 671, 615}));
  EXPECT_TRUE(desc->a.MultiLine);
  EXPECT_TRUE(desc->a.DataEntry);
  EXPECT_TRUE(desc->a.TabStop);
  EXPECT_FALSE(desc->a.HasScript);
  EXPECT_EQ(desc->a.TaxFormat, "TextFormatter1");
  EXPECT_EQ(desc->a.TaxFont, "Font3");
  EXPECT_EQ(desc->a.HAlign, 1);
  EXPECT_EQ(desc->a.VAlign, 1);
  EXPECT_EQ(rec.tabChain, (std::vector<std::string>{"LanguageChanged", "Amend1"}));

  const AdminRecorder::Field* footer = rec.field("seeCalc208");
  ASSERT_NE(footer, nullptr);
  EXPECT_EQ(std::vector<int>({footer->a.X, footer->a.Y, footer->a.Width, footer->a.Height}),
            std::vector<int>({259, 1015, 243, 16}));
  // The one field whose French rectangle differs from the English: it moves from 259, 1015 to 285,
  // 519 at the same size. This is why the test over all pages exempts it from the frX check.
  EXPECT_EQ(std::vector<int>({footer->a.frX, footer->a.frY, footer->a.FrWidth, footer->a.FrHeight}),
            std::vector<int>({285, 519, 243, 16}));
  EXPECT_TRUE(footer->a.IsCalculated);
  EXPECT_FALSE(footer->a.TabStop);
  EXPECT_EQ(footer->a.HAlign, 2);
  EXPECT_EQ(footer->a.TaxFormat, "TextFormatter2");

  const NullDocumentArgs* excl = rec.hidden("AmendExclusion");
  ASSERT_NE(excl, nullptr);
  EXPECT_EQ(std::vector<int>({excl->X, excl->Y, excl->Width, excl->Height}), std::vector<int>({770, 986, 30, 16}));
  EXPECT_EQ(excl->TaxFormat, "NumericFormatter1");

  struct Header {
    std::string name, text;
    int x, y, w, halign;
  };
  for (const Header& h : {Header{"seeScrLabel27", "Business Number: {0}", 47, 21, 126, 3},
       Header{"seeScrLabel26", "Corporation:  {0}", 571, 21, 96, 1},
       Header{"seeScrLabel28", "Year End:  {0}", 584, 38, 83, 3}}) {
    const ScriptLabelArgs* l = rec.slabel(h.name);
    ASSERT_NE(l, nullptr) << h.name;
    EXPECT_EQ(l->Text, h.text);
    EXPECT_EQ(l->FrText, h.text) << "the English template serves both languages";
    EXPECT_EQ(std::vector<int>({l->X, l->Y, l->Width, l->Height, l->HAlign}),
              std::vector<int>({h.x, h.y, h.w, 15, h.halign}));
  }

  ASSERT_EQ(rec.labels.size(), 4u);
  EXPECT_EQ(rec.labels[0].Text, "Amendment");
  EXPECT_EQ(rec.labels[0].TaxFont, "Font2");
  EXPECT_EQ(rec.labels[0].HAlign, 2);
  const std::string& note = rec.labels[1].Text;
  EXPECT_EQ(std::count(note.begin(), note.end(), '\n'), 6) << "seven lines";
  // The bullet, the tab and the run of spaces after it are all matched exactly, so re-indenting
  // the note's text breaks this line.
  EXPECT_NE(note.find("•\t         Language of correspondence"), std::string::npos);
  EXPECT_EQ(rec.labels[0].FrText, "Modification");
  for (auto& l : rec.labels) {
    EXPECT_FALSE(l.FrText.empty()) << l.Text;
    EXPECT_EQ(l.X, 47);
    EXPECT_EQ(l.Width, 720);
  }
}

TEST(Amendment, Diagnostics) {
  const AdminRecorder& rec = built("Amendment");
  ASSERT_EQ(rec.registered.size(), 1u);
  const auto& list = rec.registered[0];
  ASSERT_EQ(list.size(), 2u);
  const DiagnosticInfoArgs* amended = record(list, "AmendedReturn");
  const DiagnosticInfoArgs* exclusion = record(list, "AmendBCRExclusion");
  // Both pointers are asserted together, because the lines below and the loop dereference them
  // without checking again.
  ASSERT_TRUE(amended && exclusion);
  EXPECT_EQ(amended->Title, "Amended return");
  EXPECT_EQ(amended->FTitle, "Amended return");
  EXPECT_EQ(amended->Desc, "Amended return can not be efiled. ");
  EXPECT_EQ(exclusion->Title, "Exclusion for doing amendments");
  for (const DiagnosticInfoArgs* d : {amended, exclusion}) {
    EXPECT_EQ(d->Severity, "Error");
    EXPECT_EQ(d->Category, "General");
    ASSERT_EQ(d->targets.size(), 1u);
    EXPECT_EQ(d->targets[0].PageLink, "");
    EXPECT_EQ(d->targets[0].ElementLink, "");
  }
}

// ---------------------------------------------------------------------------------------
// Certification list

TEST(Cert, RowsOfCertifiedForms) {
  const AdminRecorder& rec = built("Cert");
  struct Row {
    std::string box, certifier;
    int y;
    bool entry;  // an entry field proposing the certifier, else a calculated field
  };
  // Box and certifier are numbered in pairs, and the rows step by 16, the height of a box, with a
  // gap between 247 and 295. The last column decides the certifier's width and vertical alignment
  // and whether it is an entry field or a calculated one.
  const Row rows[] = {{"Cert_1", "Cert_2", 231, false}, {"Cert_3", "Cert_4", 247, false},
                      {"Cert_5", "Cert_6", 295, true},  {"Cert_7", "Cert_8", 311, true},
                      {"Cert_9", "Cert_10", 327, true}, {"Cert_11", "Cert_12", 343, true}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.box);
    const CheckBoxArgs* box = rec.check(r.box);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(std::vector<int>({box->X, box->Y, box->Width, box->Height, box->frX, box->frY}),
              std::vector<int>({73, r.y, 21, 16, 73, r.y}));
    EXPECT_TRUE(box->IsCalculated);
    EXPECT_FALSE(box->DataEntry);
    EXPECT_FALSE(box->TabStop);
    EXPECT_EQ(box->Script, "Cert_" + r.box + "_Script:");
    EXPECT_EQ(box->TaxFormat, "DefaultFormatter1");

    const AdminRecorder::Field* f = rec.field(r.certifier);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->a.X, 561);
    EXPECT_EQ(f->a.Y, r.y);
    EXPECT_EQ(f->a.Width, r.entry ? 160 : 240);
    EXPECT_EQ(f->a.Height, 16);
    EXPECT_EQ(f->a.TaxFormat, "TextFormatter3");
    EXPECT_EQ(f->a.HAlign, 1);
    EXPECT_EQ(f->a.VAlign, r.entry ? 2 : 3);
    EXPECT_EQ(f->a.TabStop, r.entry);
    EXPECT_EQ(f->a.DataEntry, r.entry);
    EXPECT_EQ(f->a.IsCalculated, !r.entry);
    // Expected of entry rows too: there the script proposes a certifier that the user may replace.
    EXPECT_TRUE(f->a.HasScript);
  }
  // Only the certifiers of the four entry rows are tab stops. The check boxes are calculated with
  // TabStop off, so the recorder leaves them out of the chain.
  EXPECT_EQ(rec.tabChain, (std::vector<std::string>{"Cert_6", "Cert_8", "Cert_10", "Cert_12"}));
  // The seventh check box lies outside the table of rows because it has no certifier field beside
  // it in this test; together with the six rows it makes up the 7 checks expected in kPages.
  EXPECT_EQ(rec.check("Cert_13")->Y, 407);

  // This cell doubles as the page's print selector in kPages.
  const NullDocumentArgs* count = rec.hidden("Cert_14");
  ASSERT_NE(count, nullptr);
  EXPECT_EQ(std::vector<int>({count->X, count->Y, count->Width, count->Height}), std::vector<int>({1, 5, 30, 16}));
  EXPECT_EQ(count->TaxFormat, "NumericFormatter1");
  // Index 0 of the call log is the page record, so index 1 is the first element added after it.
  EXPECT_EQ(rec.calls[1].name, "Cert_14") << "the count is the page's first cell";
}

TEST(Cert, HeaderLabelsLinesAndCaptions) {
  const AdminRecorder& rec = built("Cert");
  struct Header {
    std::string name, en, fr;
    int x, y, w, fx, fw, halign;
  };
  // English and French share the top and the height of 15, while left edge and width may differ.
  // Cert_16 keeps its right edge that way: 640 + 83 and 611 + 112 both give 723.
  for (const Header& h : {Header{"Cert_15", "Corporation:  {0}", "Société :  {0}", 73, 39, 96, 73, 76, 1},
       Header{"Cert_16", "Year End:  {0}", "Fin de l'année :  {0}", 640, 39, 83, 611, 112, 3},
       Header{"Cert_17", "Account Number: {0}", "Numéro de compte : {0}", 73, 55, 120, 73, 136, 1},
       Header{"Cert_40", "Corvane {0}", "Corvane {0}", 73, 999, 71, 73, 71, 1}}) {
    SCOPED_TRACE(h.name);
    const ScriptLabelArgs* l = rec.slabel(h.name);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->Text, h.en);
    EXPECT_EQ(l->FrText, h.fr);
    EXPECT_EQ(std::vector<int>({l->X, l->Y, l->Width, l->Height, l->frX, l->frY, l->FrWidth, l->FrHeight}),
              std::vector<int>({h.x, h.y, h.w, 15, h.fx, h.y, h.fw, 15}));
    EXPECT_EQ(l->HAlign, h.halign);
    EXPECT_EQ(l->TaxFont, "Font1");
    EXPECT_EQ(l->TaxFormat, "DefaultFormatter1");
    EXPECT_EQ(l->FrScriptSel, "");
  }
  ASSERT_EQ(rec.lines.size(), 4u);
  std::vector<int> ys;
  for (auto& l : rec.lines) {
    ys.push_back(l.Y);
    // Equal start and end heights make each line horizontal, running from 73 to 724.
    EXPECT_EQ(l.Y1, l.Y);
    EXPECT_EQ(l.X, 73);
    EXPECT_EQ(l.X1, 724);
  }
  EXPECT_EQ(ys, (std::vector<int>{111, 383, 463, 511}));

  size_t captions = 0, font4 = 0;
  for (auto& l : rec.labels) {
    EXPECT_EQ(l.HAlign, 1) << l.Text;
    EXPECT_FALSE(l.FrText.empty()) << l.Text;
    // Underlining tells the captions of the certified forms from the other text. Seven of the
    // page's 17 labels are underlined, as many as it has check boxes; the remaining ten must be 15
    // high instead of 16.
    if (l.UnderLine) {
      ++captions;
      EXPECT_EQ(l.X, 115);
      EXPECT_EQ(l.Width, 433);
      EXPECT_EQ(l.Height, 16);
    } else {
      EXPECT_EQ(l.Height, 15) << l.Text;
    }
    font4 += l.TaxFont == "Font4";
  }
  EXPECT_EQ(captions, 7u);
  EXPECT_EQ(font4, 4u);
  const LabelArgs* t183 = labelAt(rec, 115, 343);
  ASSERT_NE(t183, nullptr);
  EXPECT_EQ(t183->Text, "T183, Electronic Filing Authorization");
  EXPECT_EQ(t183->FrText, "T183, Autorisation pour la transmission par voie électroinique");
}

// ---------------------------------------------------------------------------------------
// Do-not-submit notice

TEST(DoNotSubmit, NoticeLabel) {
  // The page consists of three calls: the page record, this script label and the hidden print
  // selector.
  const AdminRecorder& rec = built("DoNotSubmit");
  const ScriptLabelArgs* l = rec.slabel("seeScrLabel29");
  ASSERT_NE(l, nullptr);
  // The template is nothing but the placeholder, so the notice has no fixed wording here. Its
  // French template is expected to be empty, unlike NoUScrLabel1 on the filing page, which repeats
  // "{0}" in both languages.
  EXPECT_EQ(l->Text, "{0}");
  EXPECT_EQ(l->FrText, "");
  EXPECT_EQ(l->TaxFont, "Font17");
  EXPECT_EQ(l->HAlign, 1);
  EXPECT_EQ(std::vector<int>({l->X, l->Y, l->Width, l->Height, l->frX, l->frY}),
            std::vector<int>({88, 92, 650, 691, 88, 92}));
  EXPECT_EQ(l->ScriptSel, "DoNotSubmit_seeScrLabel29_Script:");
  EXPECT_EQ(l->FrScriptSel, "");
  const NullDocumentArgs* print = rec.hidden("PrintDoNotSubmit");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(std::vector<int>({print->X, print->Y, print->Width, print->Height}),
            std::vector<int>({774, 1017, 30, 16}));
}

}  // namespace
}  // namespace ld::admintests
