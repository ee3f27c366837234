/*
 * Checks a form library from source texts through to built pages and running scripts. Most tests
 * load the "kinds" fixture folder, ask the library for a class by name and send it operations by
 * name, as a caller at run time would. Page building goes into a PageCallRecorder, whose content
 * CallLines turns into text, so that one list of strings can pin order and arguments together.
 * Scripts run against a FakeContext, and its log shows what they read and assigned, in order. The
 * remaining tests cover lookup: unknown names, pages that fail to parse, and the sharing of parsed
 * pages.
 */
#include <gtest/gtest.h>

#include "FakeFunctions.h"
#include "engine/formula/FormLibrary.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::testing {
namespace {

using formula::FormLibrary;
using formula::SourceFile;

// Each recorded call as one line of text with the arguments it carried.
class CallLines {
public:
  // Holds the recorder by reference, so it must outlive this object. Reading happens in lines(),
  // after the page has been built.
  explicit CallLines(const PageCallRecorder& rec) : rec_(rec) {}

  // Pages come first whatever the order of the calls, since the recorder keeps them outside its
  // common list. The other lines follow in call order.
  std::vector<std::string> lines() const {
    std::vector<std::string> out;
    // Appears when pages were begun without a single beginPage. The expected list below has no
    // such line, so it also pins which of the two variants was called.
    if (!rec_.splitVariant && rec_.pageCalls) out.push_back("page-nosplit");
    for (const PageDocumentArgs& a : rec_.pages) out.push_back(page(a));
    // Must stay a reference: groupOf recognizes the call by its address and would find no group
    // for a copy.
    for (const Call& c : rec_.calls) {
      // The prefix exposes an element that was given something other than a page handle. No
      // expected line carries it, so a lost handle fails the comparison.
      std::string line = (c.onPage ? "" : "(no page) ") + call(c);
      if (const DataGroupArgs* g = rec_.groupOf(c)) line += group(*g);
      out.push_back(line);
    }
    return out;
  }

private:
  static std::string n(int v) { return std::to_string(v); }
  static std::string b(bool v) { return v ? "1" : "0"; }
  static std::string r(int x, int y, int w, int h) { return n(x) + "," + n(y) + "," + n(w) + "," + n(h); }
  // Name, record number and field index, with a star for the origin of the group: "
  // group=Rows:1.2*" is record 1, field 2 of Rows, and it is the origin.
  static std::string group(const DataGroupArgs& g) {
    return " group=" + g.DataGroupName + ":" + n(g.RecordNumber) + "." + n(g.FieldIndex) + (g.GroupOrigin ? "*" : "");
  }
  // Paired values are joined by a slash and stay visible when empty: "pdf=T2KE.pdf:2/:0" has no
  // second file and index 0 for it.
  static std::string page(const PageDocumentArgs& a) {
    return "page " + a.Name + " split=" + b(a.SplitPage) + " vis=" + b(a.Visible) + " " + n(a.Width) + "x" +
           n(a.Height) + " depth=" + n(a.PrnDepth) + " sel=" + a.PrintSelector + " pdf=" + a.PdfFile + ":" +
           n(a.PdfIndex) + "/" + a.FrPdfFile + ":" + n(a.frPdfIndex) + " title=" + a.Title + "/" + a.FTitle +
           " tip=" + a.Tooltip + "/" + a.FTooltip + " valid=" + a.ValidityCell + " help=" + a.HelpID;
  }
  // Shared by labels and script labels; the caller puts the word for the kind in front. An unnamed
  // label therefore shows two spaces, as in "label  en=".
  static std::string label(const LabelArgs& a) {
    return a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + r(a.frX, a.frY, a.FrWidth, a.FrHeight) +
           " font=" + a.TaxFont + " text=" + a.Text + "/" + a.FrText + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
           " inv=" + b(a.Inverted) + " u=" + b(a.UnderLine);
  }
  static std::string field(const UserEntryFieldArgs& a) {
    return "field " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
           r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " vis=" + b(a.Visible) + " tab=" + b(a.TabStop) +
           " de=" + b(a.DataEntry) + " hs=" + b(a.HasScript) + " calc=" + b(a.IsCalculated) + " legit=" +
           b(a.Legitimate) + " zs=" + b(a.ZSuppress) + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
           " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " jump=" + a.JumpPageName + " script=" + a.ScriptSel +
           " index=" + n(a.TabIndex);
  }
  // Puts a whole list on one line, a bracket per record with its targets inside. Empty parts keep
  // their separators, so a target with just a page link ID reads "target=ID.:/".
  static std::string diags(const std::string& page, const std::vector<DiagnosticInfoArgs>& list) {
    std::string s = "diags " + page;
    for (auto& d : list) {
      s += " [" + d.Identifier + " form=" + d.Form + " page=" + d.Page + " cat=" + d.Category + " sev=" + d.Severity +
           " " + d.Title + "/" + d.FTitle + " " + d.Desc + "/" + d.FDesc + " script=" + d.Script;
      for (auto& t : d.targets)
        s += " target=" + t.PageLink + "." + t.ElementLink + ":" + t.SuggestedAction + "/" + t.FSuggestedAction;
      s += "]";
    }
    return s;
  }
  // The index has a meaning only together with c.drawn, so each case must read the vector that the
  // recorder filled for that value.
  std::string drawn(const Call& c) const {
    switch (c.drawn) {
      case Drawn::Rect: {
        const RectangleArgs& a = rec_.rects[c.index];
        return "rect en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH);
      }
      case Drawn::Image: {
        const ImageArgs& a = rec_.images[c.index];
        return "image " + a.Image + " en=" + r(a.X, a.Y, a.Width, a.Height);
      }
      case Drawn::Barcode: {
        const Pdf417Args& a = rec_.barcodes[c.index];
        return "pdf417 " + a.Name + " idx=" + n(a.Pdf417Index) + " en=" + r(a.X, a.Y, a.Width, a.Height);
      }
      case Drawn::DoNotPrint:
      case Drawn::ScriptedDoNotPrint: {
        const DoNotPrintLineArgs& a = rec_.doNotPrintLines[c.index];
        // The script is printed for the scripted variant alone, which tells the two apart: "dnp
        // y=500/520" against "dnp y=600/600 script=KINDS_Cut_Script:".
        return "dnp y=" + n(a.Y) + "/" + n(a.fY) + (c.drawn == Drawn::ScriptedDoNotPrint ? " script=" + a.Script : "");
      }
      case Drawn::Mesh: {
        const MeshArgs& a = rec_.meshes[c.index];
        return "mesh en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + n(a.fX) + "," + n(a.fY) + " dw=" + n(a.DecimalWidth) +
               " rh=" + n(a.RowHeight) + " count=" + n(a.Count) + " double=" + b(a.DoubleRow);
      }
      // The default value of a Call. It falls through to the question mark, which matches no
      // expected line.
      case Drawn::None: break;
    }
    return "?";
  }
  // Has no default case, so a compiler that warns about unhandled enum values can point here when
  // a kind is added.
  std::string call(const Call& c) const {
    switch (c.kind) {
      case Kind::Field: return field(rec_.fields[c.index]);
      case Kind::Label: return "label " + label(rec_.labels[c.index]);
      case Kind::ScriptLabel: {
        const ScriptLabelArgs& a = rec_.scriptLabels[c.index];
        // The line holds "fr=" twice: first the rectangle written by label(), then the second
        // script selector.
        return "slabel " + label(a) + " script=" + a.ScriptSel + " fr=" + a.FrScriptSel + " fmt=" + a.TaxFormat;
      }
      case Kind::Null: {
        const NullDocumentArgs& a = rec_.nulls[c.index];
        return "null " + a.Name + " script=" + a.ScriptSel + " fmt=" + a.TaxFormat;
      }
      case Kind::PageFunction: {
        const PageFunctionArgs& a = rec_.pageFunctions[c.index];
        return "pfunc " + a.Name + " script=" + a.ScriptSel + " register=" + b(a.Register);
      }
      case Kind::Check: {
        const CheckBoxArgs& a = rec_.checks[c.index];
        // Here fr is a position without a size, such as "fr=44,52"; the en part has all four
        // numbers.
        return "check " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + n(a.frX) + "," + n(a.frY) +
               " tab=" + b(a.TabStop) + " calc=" + b(a.IsCalculated) + " de=" + b(a.DataEntry) + " immut=" +
               b(a.IMMUTABLE) + " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " script=" + a.Script +
               " index=" + n(a.TabIndex);
      }
      case Kind::Radio: {
        const RadioButtonArgs& a = rec_.radios[c.index];
        return "radio " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " grp=" + a.GroupName + " disp=" +
               a.Displayability + " tab=" + b(a.TabStop) + " de=" + b(a.DataEntry);
      }
      case Kind::Combo: {
        const ComboboxArgs& a = rec_.combos[c.index];
        return "combo " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
               r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " list=" + a.CollectionName + " vi=" + n(a.ValueIndex) +
               " di=" + n(a.DisplayIndex) + " combo=" + a.ComboScript + " iscombo=" + b(a.IsComboScript);
      }
      case Kind::Frame: {
        const CaptionedRectangleArgs& a = rec_.frames[c.index];
        return "box en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH) + " arc=" + n(a.arcRadius) +
               " caption=" + a.eCaption + "/" + a.fCaption + " font=" + a.CaptionFont + " colors=" +
               a.captionTextColor + "," + a.captionFillColor + "," + a.bodyFillColor + " lw=" + n(a.lineWidth) +
               " rt=" + n(a.rectType);
      }
      case Kind::Line: {
        const LineArgs& a = rec_.lines[c.index];
        // The last two numbers are the end point, not a width and height: "47,185,772,185" runs
        // level at y 185 from x 47 to x 772.
        return "line en=" + r(a.X, a.Y, a.X1, a.Y1) + " fr=" + r(a.fX, a.fY, a.fX1, a.fY1);
      }
      case Kind::Other: return drawn(c);
      case Kind::Diags: return diags(rec_.registeredPages[c.index], rec_.registered[c.index]);
    }
    return "?";
  }

  const PageCallRecorder& rec_;
};

// The texts are returned through files, so they live on in the caller after this function ends.
// The tests declare the map before the library, which means it is destroyed after it; keep that
// order.
std::shared_ptr<FormLibrary> library(std::map<std::string, std::string>& files, const std::string& folder) {
  files = readFixtureFolder(folder);
  std::vector<SourceFile> sources;
  // The map iterates in path order, so the library receives its sources in the same order on each
  // run.
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  return std::make_shared<FormLibrary>(sources);
}

TEST(BuildTest, ElementKindsReachBuilderInLineOrder) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  // The lookup name is the page name followed by a suffix; the bare page name finds nothing, which
  // the next test checks.
  auto cls = lib->classFor("KINDST22013");
  ASSERT_TRUE(cls);
  PageCallRecorder rec;
  // std::any remembers the exact static type. Without the cast it would hold a PageCallRecorder*,
  // and a receiver asking for a PageBuilder* would not find one.
  std::any page = cls->perform("KINDS_Func:", {static_cast<PageBuilder*>(&rec), std::string("the return")});
  // Stops the test when the handle is missing or of another type; the cast by value on the next
  // line would throw instead.
  ASSERT_NE(std::any_cast<std::string>(&page), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(page), "page:KINDS");
  // Neighbouring literals without a comma form one entry, so a lost comma merges two calls and
  // changes the size. The index values pin the numbering across kinds: the four fields have 1 to
  // 4, two page functions follow, and the first check box has 7.
  const std::vector<std::string> expected = {
      "page KINDS split=1 vis=1 816x1056 depth=1000 sel=PrintKinds pdf=T2KE.pdf:2/:0 title=Kinds page/Page des genres "
      "tip=Kinds tip/Info genres valid=Valid help=87000099",
      "null Valid script=KINDS_Valid_Script: fmt=NumericFormatter1",
      "field Amount en=500,64,100,16 fr=510,64,90,16 vis=1 tab=1 de=1 hs=0 calc=0 legit=0 zs=1 ha=1 va=3 font=Font1 "
      "fmt=CurrencyFormatter1 jump= script= index=1",
      "field Total en=500,96,100,16 fr=510,96,90,16 vis=1 tab=0 de=0 hs=1 calc=1 legit=0 zs=0 ha=3 va=2 font= fmt= "
      "jump=KINDS.Amount script=KINDS_Total_Script: index=2",
      "field Guess en=10,20,30,16 fr=12,22,34,18 vis=1 tab=1 de=1 hs=1 calc=0 legit=1 zs=0 ha=1 va=3 font= fmt= jump= "
      "script=KINDS_Guess_Script: index=3",
      "field Stored en=0,0,10,10 fr=0,0,10,10 vis=0 tab=1 de=1 hs=0 calc=0 legit=0 zs=1 ha=1 va=3 font=Font1 "
      "fmt=CurrencyFormatter1 jump= script= index=4 group=Rows:1.2*",
      "pfunc Include1 script=KINDS_Include1_Script: register=1",
      "pfunc Helper script=KINDS_Helper_Script: register=0",
      "check Tick en=40,50,16,16 fr=44,52 tab=0 calc=0 de=1 immut=1 font=Font1 fmt=DefaultFormatter1 script= index=7",
      "check TickCalc en=60,50,16,16 fr=60,50 tab=0 calc=1 de=0 immut=1 font=Font1 fmt=DefaultFormatter1 "
      "script=KINDS_TickCalc_Script: index=8",
      "radio Yes en=70,50,16,16 grp=YesNo disp=Both tab=1 de=1",
      "radio No en=90,50,16,16 grp=YesNo disp=English tab=1 de=1",
      "combo Country en=100,60,120,16 fr=100,60,130,16 list=Countries vi=1 di=2 combo=KINDS_Country_ComboScript: "
      "iscombo=1",
      "label  en=10,100,200,16 fr=10,100,220,16 font=Font3 text=Line one/Ligne un ha=1 va=2 inv=0 u=1",
      "slabel Bn en=10,120,100,16 fr=10,120,100,16 font= text={0}/{0} ha=1 va=2 inv=0 u=0 script=KINDS_Bn_Script: "
      "fr=KINDS_Bn_FrScript: fmt=",
      "label  en=5,100,31,15 fr=5,100,31,15 font= text=101/101 ha=1 va=2 inv=1 u=0",
      "box en=604,40,167,121 fr=604,40,167,121 arc=5 caption=Cap/Légende font=Font2 colors=Color1,Color2,Color3 lw=1 "
      "rt=1",
      "rect en=1,2,3,4 fr=5,6,7,8",
      "line en=47,185,772,185 fr=47,185,772,185",
      "line en=387,188,387,992 fr=390,188,390,992",
      "dnp y=500/520",
      "dnp y=600/600 script=KINDS_Cut_Script:",
      "image logo.png en=1,1,50,50",
      "pdf417 Code idx=2 en=10,900,300,100",
      "mesh en=0,0,100,100 fr=3,4 dw=3 rh=16 count=4 double=1",
      "diags KINDS [D1 form=T2_1 page=KINDS cat=EOL sev=Caution Title/Titre Desc/Descr script=D1_DiagScript: "
      "target=KINDS.Amount:Fix it/Corrigez target=ID.:/ target=.:Look/Voir]",
  };
  const std::vector<std::string> got = CallLines(rec).lines();
  // Has to be fatal, because the loop below reads got at each index of expected.
  ASSERT_EQ(got.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(got[i], expected[i]) << "call " << i;
}

TEST(BuildTest, ClassAnswersItsOperationsOnly) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("KINDST22013");
  ASSERT_TRUE(cls);
  for (const char* op : {"KINDS_Func:", "KINDS_Total_Script:", "KINDS_Bn_FrScript:", "KINDS_Country_ComboScript:",
                         "KINDS_Cut_Script:", "Diags_KINDS", "D1_DiagScript:", "KINDS_References"})
    EXPECT_TRUE(cls->respondsTo(op)) << op;
  // Amount and Tick have an empty script in the expected lines of the test above, so no script
  // operation may exist for them. The S1 names belong to a page other than the one this class
  // serves.
  for (const char* op : {"KINDS_Amount_Script:", "KINDS_Tick_Script:", "S1_Func:", "Diags_S1"})
    EXPECT_FALSE(cls->respondsTo(op)) << op;
  auto list = cls->perform("Diags_KINDS", {});
  // A cast that asks for the exact vector type; null would mean that the operation answered
  // nothing or something else.
  auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&list);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].targets.size(), 3u);
  EXPECT_FALSE(cls->perform("KINDS_Func:", {}).has_value());  // no builder: logged, nothing built
  // Both a page that does not exist and a page name without its suffix give null, not an
  // exception.
  EXPECT_EQ(lib->classFor("NOPET22013"), nullptr);
  EXPECT_EQ(lib->classFor("KINDS"), nullptr);
}

TEST(BuildTest, DiagnosticsClassAnswersEveryPage) {
  registerFakeFunctions();
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("TaxDiagnosticsT22013");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->respondsTo("Diags_KINDS"));
  EXPECT_TRUE(cls->respondsTo("D1_DiagScript:"));
  // The diagnostics class answers for lists and condition scripts but not for the scripts of a
  // page's elements; those stay with the page's own class.
  EXPECT_FALSE(cls->respondsTo("KINDS_Total_Script:"));
  FakeContext ctx;
  ctx.cells["KINDS.Amount"] = TaxValue::initDouble(150);
  // The context is passed as a pointer to its base for the same reason as the builder: the type
  // inside std::any must match exactly. The log then has to show the read of Amount before the
  // assignment to the diagnostic.
  cls->perform("D1_DiagScript:", {static_cast<ScriptCallContext*>(&ctx)});
  EXPECT_EQ(ctx.log, (std::vector<std::string>{"read KINDS.Amount", "assign BB KINDS.D1@0 YES"}));
}

TEST(BuildTest, APageThatDoesNotParseIsMissingNotFatal) {
  // The open parenthesis is never closed, so the second line fails to parse. The texts are static
  // and so outlive the library made from them.
  static const std::string broken = "page BAD w=1 h=1\ncalc X = (\n";
  static const std::string good = "page OK w=1 h=1\ninput A\nhidden B = BAD.X + A\n";
  auto lib = std::make_shared<FormLibrary>(
      std::vector<SourceFile>{{"pages/BAD.form", broken}, {"pages/OK.form", good}});
  EXPECT_EQ(lib->classFor("BADT22013"), nullptr);
  // Asked a second time on purpose: after a failed first attempt the answer must still be null,
  // without an exception.
  EXPECT_EQ(lib->classFor("BADT22013"), nullptr);
  // Asking for the page directly reports the parse error that classFor turns into null.
  EXPECT_THROW(lib->page("BAD"), formula::FormError);
  // The other pages still load and give their tables.
  EXPECT_NE(lib->classFor("OKT22013"), nullptr);
  EXPECT_NE(lib->referenceTable("OK"), nullptr);
  // The table of a page is made from its readers, so it exists although the page's own file cannot
  // be parsed.
  EXPECT_NE(lib->referenceTable("BAD"), nullptr);  // OK.B reads BAD.X
}

TEST(BuildTest, ProviderParsesAFileOnceOnFirstUse) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  ClassRegistry registry;
  registry.addProvider(lib->provider());
  auto first = registry.find("KINDST22013");
  ASSERT_TRUE(first);
  // Compares pointers, so a second class object with equal content would fail here.
  EXPECT_EQ(registry.find("KINDST22013"), first);
  EXPECT_EQ(lib->page("KINDS"), lib->page("KINDS"));  // one parse, shared
}

TEST(BuildTest, ScriptsOfTheBuiltPageRunThroughTheTable) {
  registerFakeFunctions();
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("KINDST22013");
  FakeContext ctx;
  ctx.cells["KINDS.Amount"] = TaxValue::initDouble(4);
  // Both scripts write to the log of the same context, so their order matters: the first three
  // expected entries come from Include1 and the last one from Bn.
  cls->perform("KINDS_Include1_Script:", {static_cast<ScriptCallContext*>(&ctx)});
  cls->perform("KINDS_Bn_Script:", {static_cast<ScriptCallContext*>(&ctx)});
  EXPECT_EQ(ctx.log, (std::vector<std::string>{"read KINDS.Amount", "include 39 YES", "assign BB KINDS.Include1@0 YES",
                                                "format \"BN of BN\""}));
}

}  // namespace
}  // namespace ld::testing
