/*
 * Turns a set of in-memory source files into page definitions, reference tables, a diagnostics
 * index and registered classes, working each out on first request and keeping the result. A class
 * request runs from provider() to classFor(), which prefers a page's recorded builder calls and
 * falls back to the parsed page; performing the class's _Func: operation then replays the calls on
 * a PageBuilder. The library's caches share one recursive mutex, because its public methods call
 * one another while holding it. Classes hold the library weakly and ask it for tables and pages as
 * needed. Prepared data belongs in before the first request, and prepared tables before external
 * readers, since pages already cached are not read again.
 */
#include "engine/formula/FormLibrary.h"

#include <functional>
#include <iostream>
#include <mutex>
#include <set>
#include <unordered_map>

#include "engine/formula/Interpreter.h"
#include "engine/formula/PageCalls.h"
#include "engine/formula/PageBuilder.h"
#include "engine/formula/Parser.h"
#include "foundation/Log.h"

namespace ld::formula {

// Sources are found by exact path, so the lengths cut off in pageNames, diagnosticsFileNames,
// references and diagnosticsSource must agree with these folders and extensions. Page "A" is
// "pages/A.form".
std::string pagePath(const std::string& page) { return "pages/" + page + ".form"; }
std::string usePath(const std::string& name) { return "pages/" + name + ".use"; }
std::string refsPath(const std::string& page) { return "references/" + page + ".refs"; }
std::string diagnosticsPath(const std::string& page) { return "diagnostics/" + page + ".diag"; }

// ---------------------------------------------------------------------------------------
// Builder calls

namespace {

// Views of the page's own texts, which outlive the builder calls made from them.
std::string_view sel(const ScriptPtr& s) { return s ? std::string_view(s->selector) : std::string_view(); }
// The default applies when the key is absent; an attribute present but empty stays empty. The
// default is returned as a view too, so callers pass literals, not temporaries.
std::string_view text(const ElementDef& e, const std::string& key, std::string_view def = {}) {
  auto it = e.attrs.find(key);
  return it == e.attrs.end() ? def : std::string_view(it->second);
}

// Without a place the result keeps its defaults, and buildElement does not pass it on.
DataGroupArgs dataGroup(const std::optional<RowGroupPlace>& place) {
  DataGroupArgs g;
  if (!place) return g;
  g.DataGroupName = place->group;
  g.RecordNumber = place->record;
  g.FieldIndex = place->field;
  g.GroupOrigin = place->origin;
  return g;
}

// Shared by the Input, Calc and SInput kinds. Being a Calc changes defaults alone: no tab stop, no
// data entry, calculated. An explicit attribute overrides each of these, so a Calc with "tab" set
// can still be a tab stop.
UserEntryFieldArgs fieldArgs(const ElementDef& e) {
  UserEntryFieldArgs a;
  bool calc = e.kind == ElementKind::Calc;
  a.ScriptSel = sel(e.script);
  a.Visible = e.flag("vis", true);
  a.TabIndex = e.creationIndex;
  a.TabStop = e.flag("tab", !calc);
  a.Width = e.geo.w;
  a.Height = e.geo.h;
  a.FrWidth = e.geo.fw;
  a.FrHeight = e.geo.fh;
  a.TaxFont = text(e, "font");
  a.X = e.geo.x;
  a.Y = e.geo.y;
  a.frX = e.geo.fx;
  a.frY = e.geo.fy;
  a.DataEntry = e.flag("de", !calc);
  a.Legitimate = e.flag("legit", false);
  a.IMMUTABLE = e.flag("immut", false);
  a.ZSuppress = e.flag("zs", false);
  a.Language = text(e, "lang", "Both");
  a.Kerning = e.intAttr("kern", 0);
  a.Name = e.name;
  a.HasScript = e.script != nullptr;
  a.IsCalculated = e.flag("calc", calc);
  a.ExtendedDays = e.intAttr("ext", 0);
  a.MinDate = text(e, "min");
  a.MaxDate = text(e, "max");
  a.HAlign = e.intAttr("ha", 1);
  a.VAlign = e.intAttr("va", 3);
  a.JumpPageName = text(e, "jump");
  a.ExtraSpaceWidth = e.intAttr("xsw", -1);
  a.DecimalSpaceWidth = e.intAttr("dsw", -1);
  a.UseExtraSpace = e.flag("xs", false);
  a.MultiLine = e.flag("multi", false);
  a.TaxFormat = text(e, "fmt");
  return a;
}

// Fills the caller's object by reference so that a ScriptLabelArgs can get the common label values
// here and its script selectors afterwards; a returned LabelArgs could not carry those.
void labelArgs(const ElementDef& e, LabelArgs& a) {
  a.Width = e.geo.w;
  a.Height = e.geo.h;
  a.FrWidth = e.geo.fw;
  a.FrHeight = e.geo.fh;
  a.TaxFont = text(e, "font");
  a.Inverted = e.flag("inv", false);
  a.X = e.geo.x;
  a.Y = e.geo.y;
  a.frX = e.geo.fx;
  a.frY = e.geo.fy;
  a.Name = e.name;
  a.Text = e.texts.en;
  a.FrText = e.texts.fr;
  a.HAlign = e.intAttr("ha", 1);
  a.VAlign = e.intAttr("va", 2);
  a.UnderLine = e.flag("u", false);
  a.PdfText = e.flag("pdft", false);
}

// Maps one element to one builder call, with the kind choosing the argument type. pageCalls runs
// this against a CallRecorder with empty pg and doc, so nothing here may depend on their contents.
// The switch has no default: a new kind makes no call until it gets a case.
void buildElement(const PageDef& page, const ElementDef& e, PageBuilder& b, const std::any& pg, const std::any& doc) {
  const std::optional<RowGroupPlace> place = e.rowGroupPlace();  // the group's name views it
  const bool hasGroup = place.has_value();
  const DataGroupArgs g = dataGroup(place);
  switch (e.kind) {
    // For the kinds that can stand in a row group, the place decides between two calls with the
    // same arguments; the grouped one also takes g.
    case ElementKind::Input: case ElementKind::Calc: case ElementKind::SInput: {
      UserEntryFieldArgs a = fieldArgs(e);
      if (hasGroup)
        b.addGroupedUserEntryField(pg, doc, a, g);
      else
        b.addUserEntryField(pg, doc, a);
      return;
    }
    case ElementKind::Hidden: {
      NullDocumentArgs a;
      a.ScriptSel = sel(e.script);
      a.Width = e.geo.w;
      a.Height = e.geo.h;
      a.X = e.geo.x;
      a.Y = e.geo.y;
      a.Name = e.name;
      a.TaxFormat = text(e, "fmt");
      if (hasGroup)
        b.addGroupedHiddenCell(pg, doc, a, g);
      else
        b.addHiddenCell(pg, doc, a);
      return;
    }
    // The two function kinds differ in one default: a PFunc registers unless told otherwise, a
    // UFunc does not.
    case ElementKind::PFunc: case ElementKind::UFunc: {
      PageFunctionArgs a;
      a.ScriptSel = sel(e.script);
      a.Width = e.geo.w;
      a.Height = e.geo.h;
      a.X = e.geo.x;
      a.Y = e.geo.y;
      a.Name = e.name;
      a.TaxFormat = text(e, "fmt");
      a.Register = e.flag("register", e.kind == ElementKind::PFunc);
      if (hasGroup)
        b.addGroupedPageFunction(pg, doc, a, g);
      else
        b.addPageFunction(pg, doc, a);
      return;
    }
    case ElementKind::Check: {
      CheckBoxArgs a;
      // A script turns the defaults round: a scripted box is calculated, takes no data entry and
      // is no tab stop, unless its attributes say otherwise. Radio buttons below follow the same
      // rule.
      bool scripted = e.script != nullptr;
      a.Script = sel(e.script);
      a.TaxFont = text(e, "font");
      a.TabIndex = e.creationIndex;
      a.TabStop = e.flag("tab", !scripted);
      a.Width = e.geo.w;
      a.Height = e.geo.h;
      a.X = e.geo.x;
      a.Y = e.geo.y;
      a.frX = e.geo.fx;
      a.frY = e.geo.fy;
      a.IsCalculated = e.flag("calc", scripted);
      a.Legitimate = e.flag("legit", false);
      a.IMMUTABLE = e.flag("immut", false);
      a.Language = text(e, "lang", "Both");
      a.DataEntry = e.flag("de", !scripted);
      a.Name = e.name;
      a.JumpPageName = text(e, "jump");
      a.TaxFormat = text(e, "fmt");
      if (hasGroup)
        b.addGroupedCheckBox(pg, doc, a, g);
      else
        b.addCheckBox(pg, doc, a);
      return;
    }
    case ElementKind::Radio: {
      RadioButtonArgs a;
      bool scripted = e.script != nullptr;
      a.Script = sel(e.script);
      a.TaxFont = text(e, "font");
      a.TabIndex = e.creationIndex;
      a.Displayability = text(e, "disp", "Both");
      a.TabStop = e.flag("tab", !scripted);
      a.IsCalculated = e.flag("calc", scripted);
      a.Width = e.geo.w;
      a.Height = e.geo.h;
      a.X = e.geo.x;
      a.Y = e.geo.y;
      a.frX = e.geo.fx;
      a.frY = e.geo.fy;
      a.GroupName = text(e, "grp");
      a.DataEntry = e.flag("de", !scripted);
      a.Legitimate = e.flag("legit", false);
      a.IMMUTABLE = e.flag("immut", false);
      a.Name = e.name;
      a.TaxFormat = text(e, "fmt");
      if (hasGroup)
        b.addGroupedRadioButton(pg, doc, a, g);
      else
        b.addRadioButton(pg, doc, a);
      return;
    }
    case ElementKind::Combo: {
      ComboboxArgs a;
      a.Script = sel(e.script);
      a.ComboScript = sel(e.comboScript);
      a.TabIndex = e.creationIndex;
      a.Width = e.geo.w;
      a.Height = e.geo.h;
      a.FrWidth = e.geo.fw;
      a.FrHeight = e.geo.fh;
      a.TaxFont = text(e, "font");
      a.X = e.geo.x;
      a.Y = e.geo.y;
      a.frX = e.geo.fx;
      a.frY = e.geo.fy;
      a.ValueIndex = e.intAttr("vi", 0);
      a.DisplayIndex = e.intAttr("di", 0);
      a.Kerning = e.intAttr("kern", 0);
      // A combo box can have two scripts, its own and one in comboScript; this flag reports the
      // second and does not depend on the first.
      a.IsComboScript = e.comboScript != nullptr;
      a.CollectionName = text(e, "list");
      a.Name = e.name;
      a.TaxFormat = text(e, "fmt");
      if (hasGroup)
        b.addGroupedComboBox(pg, doc, a, g);
      else
        b.addComboBox(pg, doc, a);
      return;
    }
    // From this case down the row group is not looked at: such an element inside a group is added
    // like one outside it.
    case ElementKind::Label: case ElementKind::NBox: {
      LabelArgs a;
      labelArgs(e, a);
      b.addLabel(pg, doc, a);
      return;
    }
    // The French script has its own selector, and it is empty when there is none; the English one
    // is not used in its place.
    case ElementKind::SLabel: {
      ScriptLabelArgs a;
      labelArgs(e, a);
      a.ScriptSel = sel(e.script);
      a.FrScriptSel = sel(e.frScript);
      a.TaxFormat = text(e, "fmt");
      b.addScriptLabel(pg, doc, a);
      return;
    }
    case ElementKind::Box: {
      CaptionedRectangleArgs a;
      a.X = e.geo.x; a.Y = e.geo.y; a.W = e.geo.w; a.H = e.geo.h;
      a.fX = e.geo.fx; a.fY = e.geo.fy; a.fW = e.geo.fw; a.fH = e.geo.fh;
      a.arcRadius = e.intAttr("arc", 0);
      a.eCaption = e.texts.en;
      a.fCaption = e.texts.fr;
      a.CaptionFont = text(e, "cfont");
      a.captionTextColor = text(e, "ctc");
      a.captionFillColor = text(e, "cfc");
      a.bodyFillColor = text(e, "bfc");
      a.lineWidth = e.intAttr("lw", 1);
      a.rectType = e.intAttr("rt", 0);
      b.addCaptionedRectangle(pg, doc, a);
      return;
    }
    case ElementKind::Rect: {
      RectangleArgs a;
      a.X = e.geo.x; a.Y = e.geo.y; a.W = e.geo.w; a.H = e.geo.h;
      a.fX = e.geo.fx; a.fY = e.geo.fy; a.fW = e.geo.fw; a.fH = e.geo.fh;
      b.addRectangle(pg, doc, a);
      return;
    }
    case ElementKind::Line: {
      LineArgs a;
      // For a line the size slots of the geometry carry the second point and are passed on
      // unchanged, not added to the first. With x 10 and w 50 the call gets X 10 and X1 50, not
      // 60.
      a.X = e.geo.x; a.Y = e.geo.y; a.X1 = e.geo.w; a.Y1 = e.geo.h;
      a.fX = e.geo.fx; a.fY = e.geo.fy; a.fX1 = e.geo.fw; a.fY1 = e.geo.fh;
      b.addLine(pg, doc, a);
      return;
    }
    case ElementKind::Dnp: {
      DoNotPrintLineArgs a;
      a.Y = e.geo.y;
      a.fY = e.geo.fy;
      a.Script = sel(e.script);
      // The selector is in the arguments either way; which method is called tells the builder
      // whether a script decides.
      if (e.script) b.addScriptedDoNotPrintLine(pg, doc, a);
      else b.addDoNotPrintLine(pg, doc, a);
      return;
    }
    case ElementKind::Image: {
      ImageArgs a;
      a.Image = text(e, "img");
      a.X = e.geo.x; a.Y = e.geo.y; a.Width = e.geo.w; a.Height = e.geo.h;
      b.addImage(pg, doc, a);
      return;
    }
    case ElementKind::Pdf417: {
      Pdf417Args a;
      a.Pdf417Index = e.intAttr("idx", 0);
      a.Width = e.geo.w; a.Height = e.geo.h; a.X = e.geo.x; a.Y = e.geo.y;
      a.Name = e.name;
      a.TaxFormat = text(e, "fmt");
      b.addPdf417(pg, doc, a);
      return;
    }
    case ElementKind::Mesh: {
      MeshArgs a;
      // The French side has its own position but shares width and height with the English one.
      a.X = e.geo.x; a.Y = e.geo.y; a.fX = e.geo.fx; a.fY = e.geo.fy; a.W = e.geo.w; a.H = e.geo.h;
      a.DecimalWidth = e.intAttr("dw", 0);
      a.RowHeight = e.intAttr("rh", 0);
      a.Count = e.intAttr("count", 0);
      a.DoubleRow = e.flag("double", false);
      b.addMesh(pg, doc, a);
      return;
    }
    // The element's name is the list's name. The records come from page.diags, so for a list kept
    // in a diagnostics file withDiagnosticsFile must have merged them first; otherwise an empty
    // list is registered.
    case ElementKind::Diags:
      b.registerPageDiagnostics(doc, page.name, diagnosticsList(page, e.name));
      return;
  }
}

// std::stoi reads a leading number and ignores the rest, so "12abc" gives 12. Text with no leading
// number, or a number too large for int, throws and gives the default, as a missing key does.
int pageInt(const PageDef& p, const char* key, int def) {
  auto it = p.attrs.find(key);
  if (it == p.attrs.end()) return def;
  try {
    return std::stoi(it->second);
  } catch (...) {
    return def;
  }
}

std::string pageText(const PageDef& p, const char* key) {
  auto it = p.attrs.find(key);
  return it == p.attrs.end() ? std::string() : it->second;
}

}  // namespace

// Picks the page's records of one list, in the order the page holds them. A name without records
// gives an empty vector, not an error.
std::vector<DiagnosticInfoArgs> diagnosticsList(const PageDef& page, const std::string& list) {
  std::vector<DiagnosticInfoArgs> out;
  for (auto& d : page.diags) {
    if (d.list != list) continue;
    DiagnosticInfoArgs a;
    // The return type is deduced as a plain std::string, so the result is a copy and does not
    // refer to a default that may be a temporary.
    auto at = [&](const char* k, const std::string& def) {
      auto it = d.attrs.find(k);
      return it == d.attrs.end() ? def : it->second;
    };
    a.Identifier = d.id;
    // A record that names no form or page is taken to belong to the page it is read from.
    a.Form = at("form", page.name);
    a.Page = at("page", page.name);
    a.Category = at("cat", "");
    a.Severity = at("sev", "Error");
    a.Title = d.titleEn;
    a.FTitle = d.titleFr;
    a.Desc = d.descEn;
    a.FDesc = d.descFr;
    a.Script = sel(d.script);
    for (auto& t : d.targets) a.targets.push_back(TargetInfoArgs{t.page, t.element, t.actionEn, t.actionFr});
    out.push_back(std::move(a));
  }
  return out;
}

namespace {

// Fills the page-level arguments. A page with no attributes is visible and split, with width,
// height and depth 0.
PageDocumentArgs pageArgs(const PageDef& page) {
  PageDocumentArgs a;
  a.Visible = pageInt(page, "vis", 1) != 0;
  a.SplitPage = pageInt(page, "split", 1) != 0;
  a.Width = pageInt(page, "w", 0);
  a.Height = pageInt(page, "h", 0);
  // Height must be set before this line, as it is the default depth: with h 1000 and no depth,
  // PrnDepth is 1000.
  a.PrnDepth = pageInt(page, "depth", a.Height);
  a.PrintSelector = pageText(page, "sel");
  a.Name = page.name;
  a.PdfFile = page.bgEn;
  a.PdfIndex = page.bgEnIndex;
  a.FrPdfFile = page.bgFr;
  a.frPdfIndex = page.bgFrIndex;
  a.Title = page.title.en;
  a.FTitle = page.title.fr;
  a.Tooltip = page.tip.en;
  a.FTooltip = page.tip.fr;
  a.ValidityCell = pageText(page, "valid");
  a.HelpID = pageText(page, "help");
  return a;
}

}  // namespace

// Plays the page once into a CallRecorder and keeps the result, so it can be replayed on many
// builders without going through the elements again. List names are collected beside the calls so
// that PageClass can answer for them without the page.
PageCalls pageCalls(const PageDef& page) {
  PageCalls out;
  out.page = pageArgs(page);
  CallRecorder recorder;
  for (auto& e : page.elements) {
    // The page and document objects do not exist yet; makeCalls receives the document at replay.
    buildElement(page, e, recorder, std::any(), std::any());
    if (e.kind == ElementKind::Diags) out.lists.push_back(e.name);
  }
  // The arguments are moved out of the recorder, which is not used for them again.
  for (BuilderCall& c : recorder.calls) out.add(c.kind, std::move(c.args), c.group);
  out.texts = recorder.texts;
  return out;
}

// Goes through the recorded form instead of calling buildElement on b directly, so a direct build
// and one through PageClass make their calls the same way.
std::any buildPage(const PageDef& page, PageBuilder& b, const std::any& document) {
  return makeCalls(pageCalls(page), b, document);
}

// ---------------------------------------------------------------------------------------
// Classes

namespace {

// The parsed page or diagnostics file at a path of the diagnostics index.
PageDefPtr diagnosticsSource(FormLibrary& lib, const std::string& path) {
  static const std::string pages = "pages/", diags = "diagnostics/";
  // Gives the name between folder and extension, or an empty string when the path does not fit:
  // "pages/A.form" gives "A", "pages/.form" gives nothing. The length is tested before the
  // extension is compared, so the subtraction cannot wrap below zero.
  auto stem = [&path](const std::string& folder, const char* ext) -> std::string {
    size_t n = std::char_traits<char>::length(ext);
    if (path.rfind(folder, 0) != 0 || path.size() <= folder.size() + n || path.compare(path.size() - n, n, ext) != 0)
      return {};
    return path.substr(folder.size(), path.size() - folder.size() - n);
  };
  if (auto name = stem(pages, ".form"); !name.empty()) return lib.page(name);
  if (auto name = stem(diags, ".diag"); !name.empty()) return lib.diagnosticsFile(name);
  return nullptr;
}

// A page's class. Made from the parsed page, or from the page's builder calls alone: the page
// itself is then read when a script, a diagnostics list or an unknown operation is first asked
// for (building copies of the page needs none of it).
class PageClass : public RegisteredClass {
public:
  // The name is read from page while delegating, so page may be moved only afterwards, in the
  // body.
  PageClass(PageDefPtr page, std::weak_ptr<FormLibrary> lib) : PageClass(page->name, nullptr, std::move(lib)) {
    page_ = std::move(page);
    for (auto& e : page_->elements)
      if (e.kind == ElementKind::Diags) lists_.insert(e.name);
  }
  // A null built is meant for the delegating constructor above, which then sets page_. The
  // operation names are put together once here: page "A" answers to "A_Func:" and "A_References".
  PageClass(const std::string& page, std::shared_ptr<const PageCallsInPlace> built, std::weak_ptr<FormLibrary> lib,
            bool labelsLeftOut = false)
      : base_(page), labelsLeftOut_(labelsLeftOut), built_(std::move(built)), lib_(std::move(lib)) {
    name_ = base_ + kYearSuffix;
    funcOp_ = base_ + "_Func:";
    refsOp_ = base_ + "_References";
    if (built_) lists_.insert(built_->lists.begin(), built_->lists.end());
  }
  const std::string& className() const override { return name_; }
  bool respondsTo(const std::string& op) const override {
    if (op == funcOp_ || lists_.count(op)) return true;
    if (op == refsOp_) {
      auto lib = lib_.lock();
      return lib && lib->hasReferenceTable(base_);
    }
    // Tested last, because definition() may have to read the whole page.
    return definition() && scripts_.count(op);
  }
  // For the build operation args[0] is the PageBuilder* and args[1] the optional document; for a
  // script args[0] is the ScriptCallContext*. A script is looked up before a list, so it wins if
  // both have the same name. An unknown operation gives an empty any.
  std::any perform(const std::string& op, const OpArgs& args) override {
    if (op == funcOp_) {
      PageBuilder* b = args.empty() ? nullptr : argAs<PageBuilder*>(args[0]);
      if (!b) {
        logger("formula").warn("Failed to load page: {} (no page builder)", base_);
        return {};
      }
      const std::any document = args.size() > 1 ? args[1] : std::any();
      if (built_) {
        // A builder that makes views needs the plain labels missing from built_. The order of
        // preference is the full recorded calls, then calls made from the parsed page, then built_
        // as it is.
        if (labelsLeftOut_ && b->buildsViews()) {
          if (const PageCallsInPlace* every = withLabels()) return makeCalls(*every, *b, document);
          if (calls_) return makeCalls(*calls_, *b, document);
        }
        return makeCalls(*built_, *b, document);
      }
      // page_ is set here, since a class without built_ was made from the parsed page. The first
      // build makes the calls and later builds reuse them.
      std::call_once(callsMade_, [this] {
        if (!calls_) calls_ = std::make_shared<const PageCalls>(pageCalls(*page_));
      });
      return makeCalls(*calls_, *b, document);
    }
    if (op == refsOp_) {
      auto lib = lib_.lock();
      // A missing table gives an empty any, not an any holding a null pointer, so the caller can
      // test has_value().
      if (auto t = lib ? lib->referenceTable(base_) : nullptr) return t;
      return {};
    }
    const PageDef* page = definition();
    if (!page) return {};
    if (auto it = scripts_.find(op); it != scripts_.end()) {
      runWith(*it->second, op, args);
      return {};
    }
    if (lists_.count(op)) return diagnosticsList(*page, op);
    return {};
  }
  // A script, the common case, with one look-up.
  bool performIfKnown(const std::string& op, const OpArgs& args) override {
    // The build and reference operations are ruled out before definition() is called; otherwise
    // building from recorded calls would read the page after all.
    if (op != funcOp_ && op != refsOp_ && definition())
      if (auto it = scripts_.find(op); it != scripts_.end()) {
        runWith(*it->second, op, args);
        return true;
      }
    return RegisteredClass::performIfKnown(op, args);
  }

private:
  static void runWith(const Script& script, const std::string& op, const OpArgs& args) {
    ScriptCallContext* ctx = args.empty() ? nullptr : argAs<ScriptCallContext*>(args[0]);
    if (!ctx) {
      logger("formula").warn("Script {} performed without a script context", op);
      return;
    }
    runScript(script, *ctx);
  }
  // The pointer form of any_cast gives null on a type mismatch instead of throwing. The match is
  // exact: an any holding a pointer to a derived builder type does not count as a PageBuilder*, so
  // callers must convert before storing.
  template <class T>
  static T argAs(const std::any& a) {
    if (auto p = std::any_cast<T>(&a)) return *p;
    return nullptr;
  }
  // The parsed page (read on first use when the class was made from its calls); null when it
  // cannot be read.
  const PageDef* definition() const {
    // A FormError is caught inside the call, so the flag counts as done: a page that failed is not
    // tried again by this object and is logged once. Letting it escape would leave the flag open
    // and repeat the read.
    std::call_once(pageRead_, [this] {
      if (!page_) {
        auto lib = lib_.lock();
        try {
          page_ = lib ? lib->page(base_) : nullptr;
        } catch (const FormError& e) {
          logger("formula").warn("Failed to load page: {}: {}", base_, e.what());
        }
      }
      if (page_)
        for (auto* s : page_->scripts()) scripts_[s->selector] = s;
    });
    return page_.get();
  }

  // Every call of the page, read when a builder with views first asks; when they cannot be
  // read, null and the calls made from the page (calls_) if it parses.
  const PageCallsInPlace* withLabels() {
    // full_ and calls_ are both written inside the once call, so perform may read calls_ without a
    // lock after this returns.
    std::call_once(labelsRead_, [this] {
      if (auto lib = lib_.lock()) full_ = lib->builtCalls(base_);
      if (!full_)
        if (const PageDef* page = definition()) calls_ = std::make_shared<const PageCalls>(pageCalls(*page));
    });
    return full_.get();
  }

  std::string base_;
  // True when built_ was read without the plain labels; it must match the flag classFor gave to
  // builtCalls.
  bool labelsLeftOut_ = false;
  std::once_flag labelsRead_;
  std::shared_ptr<const PageCallsInPlace> built_;  // the calls read from their record
  std::shared_ptr<const PageCallsInPlace> full_;   // the same with the plain labels
  mutable std::once_flag pageRead_;
  mutable PageDefPtr page_;
  mutable std::unordered_map<std::string, const Script*> scripts_;
  std::once_flag callsMade_;
  // Written under callsMade_ when there is no built_, and under labelsRead_ when there is; built_
  // does not change, so one object does not use both ways.
  std::shared_ptr<const PageCalls> calls_;
  // Once the library is gone, what was already loaded still works, but tables and unread pages can
  // no longer be had.
  std::weak_ptr<FormLibrary> lib_;
  std::string name_, funcOp_, refsOp_;
  std::set<std::string> lists_;
};

// Answers "<page>_References" for whichever page the operation names, where a PageClass answers
// for its own page. It keeps no table and asks the library each time.
class ReferenceDataClass : public RegisteredClass {
public:
  explicit ReferenceDataClass(std::weak_ptr<FormLibrary> lib) : lib_(std::move(lib)) {}
  const std::string& className() const override { return name_; }
  bool respondsTo(const std::string& op) const override {
    std::string page = pageOf(op);
    auto lib = lib_.lock();
    return !page.empty() && lib && lib->hasReferenceTable(page);
  }
  std::any perform(const std::string& op, const OpArgs&) override {
    if (auto t = table(op)) return t;
    return {};
  }

private:
  // Cuts the suffix off: "A_References" gives "A". An empty result means the name is no reference
  // operation, which includes the bare suffix.
  static std::string pageOf(const std::string& op) {
    static const std::string suffix = "_References";
    if (op.size() <= suffix.size() || op.compare(op.size() - suffix.size(), suffix.size(), suffix) != 0) return {};
    return op.substr(0, op.size() - suffix.size());
  }
  ReferenceTablePtr table(const std::string& op) const {
    std::string page = pageOf(op);
    auto lib = lib_.lock();
    return !page.empty() && lib ? lib->referenceTable(page) : nullptr;
  }
  std::string name_ = kReferenceDataClass;
  std::weak_ptr<FormLibrary> lib_;
};

// The diagnostics of every page file: lists by name, condition scripts by selector. The index
// says which file holds each; only that file is parsed, when one of its own is performed.
class DiagnosticsClass : public RegisteredClass {
public:
  explicit DiagnosticsClass(std::weak_ptr<FormLibrary> lib) : lib_(std::move(lib)) {}
  const std::string& className() const override { return name_; }
  bool respondsTo(const std::string& op) const override {
    auto lib = lib_.lock();
    if (!lib) return false;
    const DiagnosticsIndex& index = lib->diagnosticsIndex();
    return index.lists.count(op) || index.scripts.count(op);
  }
  std::any perform(const std::string& op, const OpArgs& args) override {
    // This pointer must live to the end of the method, because index refers into the library.
    auto lib = lib_.lock();
    if (!lib) return {};
    const DiagnosticsIndex& index = lib->diagnosticsIndex();
    // Lists are tested before scripts here, the other way round from PageClass::perform, so a name
    // in both maps is answered as a list.
    if (auto it = index.lists.find(op); it != index.lists.end()) {
      if (auto p = fileOf(*lib, it->second)) return diagnosticsList(*p, op);
      return {};
    }
    if (!index.scripts.count(op)) return {};
    const Script* script = scriptFor(*lib, op, index.scripts.at(op));
    if (!script) return {};
    ScriptCallContext* ctx = nullptr;
    if (!args.empty())
      if (auto p = std::any_cast<ScriptCallContext*>(&args[0])) ctx = *p;
    if (!ctx) {
      logger("formula").warn("Script {} performed without a script context", op);
      return {};
    }
    // Runs after scriptFor has released mutex_, so a script that performs another diagnostics
    // script does not block on it.
    runScript(*script, *ctx);
    return {};
  }

private:
  // Turns a parse error into a log line and null, so a broken file makes its operations do nothing
  // instead of throwing at the caller.
  static PageDefPtr fileOf(FormLibrary& lib, const std::string& path) {
    try {
      return diagnosticsSource(lib, path);
    } catch (const FormError& e) {
      logger("formula").warn("{}", e.what());
      return nullptr;
    }
  }
  // The library's mutex is taken while this one is held, so library code must not call in here
  // with its own locked. A script not found is not remembered and is looked for again next time.
  const Script* scriptFor(FormLibrary& lib, const std::string& op, const std::string& path) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (auto it = scripts_.find(op); it != scripts_.end()) return it->second.second;
    PageDefPtr p = fileOf(lib, path);
    if (!p) return nullptr;
    for (auto& d : p->diags)
      if (d.script && d.script->selector == op) {
        // The page is stored beside the raw pointer to keep the script alive. Entries are not
        // removed, so a returned pointer lasts as long as this object.
        scripts_.emplace(op, std::make_pair(p, d.script.get()));
        return d.script.get();
      }
    return nullptr;
  }
  std::string name_ = kDiagnosticsClass;
  std::weak_ptr<FormLibrary> lib_;
  std::mutex mutex_;
  std::map<std::string, std::pair<PageDefPtr, const Script*>> scripts_;  // found so far
};

}  // namespace

FormLibrary::FormLibrary(std::vector<SourceFile> sources) : sources_(std::move(sources)) {
  // If a path occurs twice, the later file wins. The vector must stay unchanged from here on,
  // because byPath_ holds positions in it and source() hands out views of its texts.
  for (size_t i = 0; i < sources_.size(); ++i) byPath_[sources_[i].path] = i;
}

std::vector<std::string> FormLibrary::pageNames() const {
  std::vector<std::string> out;
  for (auto& [path, _] : byPath_) {
    // 11 is the length of "pages/" plus ".form", so a path with an empty name is left out. Names
    // in subfolders are kept with their folder: "pages/x/A.form" gives "x/A".
    if (path.rfind("pages/", 0) == 0 && path.size() > 11 && path.compare(path.size() - 5, 5, ".form") == 0)
      out.push_back(path.substr(6, path.size() - 11));
  }
  return out;
}

bool FormLibrary::hasPage(const std::string& name) const { return byPath_.count(pagePath(name)) != 0; }

std::optional<std::string_view> FormLibrary::source(const std::string& path) const {
  auto it = byPath_.find(path);
  if (it == byPath_.end()) return std::nullopt;
  return sources_[it->second].text;
}

// Has three outcomes: the page, null when there is no source file, or a FormError. An error is
// kept and thrown again on later requests without another parse; a missing file is not remembered.
PageDefPtr FormLibrary::page(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (auto it = parsed_.find(name); it != parsed_.end()) return it->second;
  if (auto it = failed_.find(name); it != failed_.end()) throw it->second;
  // The source must exist even if a record could supply the page. This also rules out a null from
  // readPage for want of a file.
  if (!source(pagePath(name))) return nullptr;
  try {
    PageDefPtr p = readPage(name);
    // Class names, operations and caches are keyed by the file's name, so a page with a different
    // name inside would answer to the wrong operations.
    if (p->name != name)
      throw FormError(pagePath(name), p->loc.line, p->loc.col, "the file defines page '" + p->name + "'");
    PageDefPtr merged = withDiagnosticsFile(p);
    // The page as read is kept apart for writeParsedPages, which records it without the merged
    // diagnostics.
    if (merged != p) unmerged_[name] = p;
    parsed_[name] = merged;
    return merged;
  } catch (const FormError& e) {
    failed_.emplace(name, e);
    throw;
  }
}

// Null means the caller must parse the source: either there is no record or it could not be read.
// A bad record costs a warning, not the page.
PageDefPtr FormLibrary::decoded(const std::string& path) {
  std::string_view record = parsedPages_.record(path);
  if (record.empty()) return nullptr;
  try {
    return readPageRecord(path, record);
  } catch (const FormError& e) {
    logger("formula").warn("{}", e.what());  // parsed instead
    return nullptr;
  }
}

// Null is no failure but tells the caller to go by way of the page.
std::shared_ptr<const PageCallsInPlace> FormLibrary::builtCalls(const std::string& name, bool withLabels) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  // A page known to fail gives no calls, so classFor goes on to page(), which throws the kept
  // error.
  if (failed_.count(name)) return nullptr;
  std::string_view record = parsedPages_.callsRecord(name);
  if (record.empty()) return nullptr;
  try {
    return std::make_shared<const PageCallsInPlace>(readPageCallsInPlace(name, record, withLabels));
  } catch (const FormError& e) {
    logger("formula").warn("{}", e.what());  // made from the page instead
    return nullptr;
  }
}

// Prefers the record to the source and caches nothing itself. Callers hold mutex_, which also
// guards the parse counter.
PageDefPtr FormLibrary::readPage(const std::string& name) {
  const std::string path = pagePath(name);
  if (PageDefPtr p = decoded(path)) return p;
  auto text = source(path);
  if (!text) return nullptr;
  // Looks up the text of a use file by name. A missing one gives nullopt and is left to the parser
  // to deal with.
  auto resolve = [this](const std::string& use) -> std::optional<std::string> {
    auto t = source(usePath(use));
    if (!t) return std::nullopt;
    return std::string(*t);
  };
  // Counted before parsing, so a file that fails counts as well; a page read from its record does
  // not.
  ++parses_;
  return parsePage(path, *text, resolve);
}

PageDefPtr FormLibrary::readDiagnosticsFile(const std::string& name) {
  const std::string path = diagnosticsPath(name);
  if (PageDefPtr p = decoded(path)) return p;
  auto text = source(path);
  if (!text) return nullptr;
  ++parses_;
  return parseDiagnosticsFile(path, *text, name);
}

// Pages already parsed or failed keep their cached result, so this belongs before the first page
// request.
void FormLibrary::useParsedPages(ParsedPages data) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  parsedPages_ = std::move(data);
}

// Writes two records per page: the page without merged diagnostics, since page() merges them after
// reading, and its builder calls with them, since a replay has no page to take them from.
std::string FormLibrary::writeParsedPages() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  std::map<std::string, std::string> records, calls;
  for (auto& name : pageNames()) {
    try {
      // A page parsed already (for the tables) is written as the parser gave it.
      PageDefPtr p;
      // unmerged_ must be asked first, because for the same name parsed_ holds the merged copy.
      if (auto it = unmerged_.find(name); it != unmerged_.end()) p = it->second;
      else if (auto it = parsed_.find(name); it != parsed_.end()) p = it->second;
      else p = readPage(name);
      if (p) records[pagePath(name)] = writePageRecord(*p);
      // If page() throws here, as it does when the name inside the file differs, the page record
      // already made stays and just the calls are left out.
      if (PageDefPtr merged = page(name)) calls[name] = writePageCalls(pageCalls(*merged));
    } catch (const FormError&) {
      // parsed (and reported) when asked for
    }
  }
  for (auto& name : diagnosticsFileNames()) {
    try {
      if (auto p = diagnosticsFile(name)) records[diagnosticsPath(name)] = writePageRecord(*p);
    } catch (const FormError&) {
    }
  }
  // Qualified because the member function of the same name would otherwise hide the free one.
  return formula::writeParsedPages(records, calls);
}

std::vector<std::string> FormLibrary::diagnosticsFileNames() const {
  std::vector<std::string> out;
  for (auto& [path, _] : byPath_) {
    // 17 is 12 for "diagnostics/" plus 5 for ".diag": "diagnostics/A.diag" has 18 characters and
    // gives "A". Unlike pages, files in subfolders are skipped.
    if (path.rfind("diagnostics/", 0) == 0 && path.size() > 17 && path.compare(path.size() - 5, 5, ".diag") == 0) {
      std::string name = path.substr(12, path.size() - 17);
      if (name.find('/') == std::string::npos) out.push_back(name);
    }
  }
  return out;
}

// Has the same contract as page(): the file, null when there is none, or a kept error thrown
// again.
PageDefPtr FormLibrary::diagnosticsFile(const std::string& name) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (auto it = diagParsed_.find(name); it != diagParsed_.end()) return it->second;
  if (auto it = diagFailed_.find(name); it != diagFailed_.end()) throw it->second;
  try {
    PageDefPtr p = readDiagnosticsFile(name);
    if (!p) return nullptr;
    diagParsed_[name] = p;
    return p;
  } catch (const FormError& e) {
    diagFailed_.emplace(name, e);
    throw;
  }
}

// A page whose bare `diags` lines take their records from the page's diagnostics file.
PageDefPtr FormLibrary::withDiagnosticsFile(const PageDefPtr& p) {
  std::set<std::string> bare;
  for (auto& e : p->elements)
    if (e.kind == ElementKind::Diags) bare.insert(e.name);
  // One record in the page itself is enough to make a list its own; the file's records for it are
  // then ignored, not mixed in. With lists X and Y and a page record for X, just Y is filled from
  // the file.
  for (auto& d : p->diags) bare.erase(d.list);
  if (bare.empty()) return p;
  PageDefPtr file;
  try {
    file = diagnosticsFile(p->name);
  } catch (const FormError& e) {
    logger("formula").warn("{}", e.what());  // the lists stay empty
  }
  if (!file) return p;
  // Works on a copy, because page() keeps p as the unmerged page.
  auto merged = std::make_shared<PageDef>(*p);
  for (auto& d : file->diags)
    if (bare.count(d.list)) merged->diags.push_back(d);
  return merged;
}

const PageIdMap& FormLibrary::pageIds() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!pageIds_) {
    // Without the file the map is empty. If parsing throws, nothing is stored and the next call
    // tries again.
    auto text = source(kPageIdsPath);
    pageIds_ = text ? PageIdMap::parse(kPageIdsPath, *text) : PageIdMap();
  }
  return *pageIds_;
}

// Deriving needs the readers from all pages, so the first call loads each of them. Tables given to
// useTables avoid this.
const DerivedTables& FormLibrary::references() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!references_) {
    std::vector<PageDefPtr> pages;
    for (auto& n : pageNames()) {
      // A page that does not parse adds no readers; the error is logged here and again
      // whenever its class is asked for.
      try {
        pages.push_back(page(n));
      } catch (const FormError& e) {
        logger("formula").warn("{}", e.what());
      }
    }
    std::map<std::string, std::vector<ExtraRow>> extra;
    for (auto& [path, idx] : byPath_) {
      // 16 is 11 for "references/" plus 5 for ".refs". An error in such a file is not caught here:
      // it ends the derivation, and referenceTable and hasReferenceTable log it and answer as if
      // there were no table.
      if (path.rfind("references/", 0) == 0 && path.size() > 16 && path.compare(path.size() - 5, 5, ".refs") == 0)
        extra[path.substr(11, path.size() - 16)] = parseExtraRows(path, sources_[idx].text);
    }
    references_ = deriveReferences(pages, pageIds(), extra, external_);
  }
  return *references_;
}

// Prepared tables may already include these readers. That is accepted for the first batch alone,
// and when its names equal those the tables were built with. With tables built for A and B, adding
// A and B keeps them; adding C afterwards drops them and derives again with A, B and C.
void FormLibrary::addExternalReaders(ExternalReaders readers) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (built_ && !builtReadersAdded_ && external_.empty() && readerNames(readers) == builtReaders_) {
    builtReadersAdded_ = true;
    // Kept although the tables have them, so that a later derivation does not lose them.
    external_ = std::move(readers);  // already in the tables
    return;
  }
  if (built_) {
    logger("formula").info("Other readers added: the reference tables are derived from the pages");
    built_ = false;
  }
  for (auto& r : readers) external_.push_back(std::move(r));
  // The diagnostics index stays, since it does not depend on readers.
  references_.reset();  // derived again with them on the next request
}

// Replaces tables derived so far. Call it before addExternalReaders, which compares names only
// while external_ is empty. The diagnostics index is replaced if the data brings one; otherwise
// the present one stays, or is derived on request.
void FormLibrary::useTables(TableData data) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  references_ = std::move(data.tables);
  builtReaders_ = std::move(data.readers);
  if (data.diagnostics) diagnosticsIndex_ = std::move(data.diagnostics);
  built_ = true;
  builtReadersAdded_ = false;
}

// Becomes false again when addExternalReaders has to drop the prepared tables.
bool FormLibrary::usesBuiltTables() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return built_;
}

DiagnosticsIndex FormLibrary::deriveDiagnosticsIndex() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  DiagnosticsIndex index;
  // The first file to name a list or script holds it: page files in name order, then the
  // diagnostics files (a list a page file registers is already in).
  auto add = [&index](const PageDefPtr& p, const std::string& path) {
    if (!p) return;
    // emplace leaves an existing entry alone, which is what makes the first file win.
    for (auto& e : p->elements)
      if (e.kind == ElementKind::Diags) index.lists.emplace(e.name, path);
    for (auto& d : p->diags)
      if (d.script) index.scripts.emplace(d.script->selector, path);
  };
  for (auto& name : pageNames()) {
    try {
      // page() gives the merged page, so a script from a diagnostics file can be indexed under the
      // page's path. DiagnosticsClass finds it there, because it loads the same merged page.
      add(page(name), pagePath(name));
    } catch (const FormError& e) {
      logger("formula").warn("{}", e.what());
    }
  }
  for (auto& name : diagnosticsFileNames()) {
    try {
      add(diagnosticsFile(name), diagnosticsPath(name));
    } catch (const FormError& e) {
      logger("formula").warn("{}", e.what());
    }
  }
  return index;
}

const DiagnosticsIndex& FormLibrary::diagnosticsIndex() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  if (!diagnosticsIndex_) diagnosticsIndex_ = deriveDiagnosticsIndex();
  return *diagnosticsIndex_;
}

size_t FormLibrary::filesParsed() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  return parses_;
}

// Returns a copy, so a table handed out stays valid when references_ is reset or replaced later.
ReferenceTablePtr FormLibrary::referenceTable(const std::string& page) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  try {
    const DerivedTables& all = references();
    auto it = all.find(page);
    if (it == all.end()) return nullptr;
    return std::make_shared<ReferenceTable>(it->second);
  } catch (const FormError& e) {
    logger("formula").warn("{}", e.what());
    return nullptr;
  }
}

// Even this yes-or-no question derives all the tables if none are there yet.
bool FormLibrary::hasReferenceTable(const std::string& page) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  try {
    return references().count(page) != 0;
  } catch (const FormError& e) {
    logger("formula").warn("{}", e.what());
    return false;
  }
}

// Makes a new object on each call and keeps none. The library must be owned by a shared_ptr;
// otherwise weak_from_this() is empty and the classes cannot reach it. Null means the name is not
// one of ours or its page failed.
RegisteredClassPtr FormLibrary::classFor(const std::string& className) {
  if (className == kReferenceDataClass) return std::make_shared<ReferenceDataClass>(weak_from_this());
  if (className == kDiagnosticsClass) return std::make_shared<DiagnosticsClass>(weak_from_this());
  std::string suffix = kYearSuffix;
  if (className.size() <= suffix.size() || className.compare(className.size() - suffix.size(), suffix.size(), suffix) != 0)
    return nullptr;
  std::string base = className.substr(0, className.size() - suffix.size());
  // Tested before the recorded calls, so a record without a source file gives no class.
  if (!hasPage(base)) return nullptr;
  // Builders without views, the most common, need no plain labels; a view build reads them.
  if (auto calls = builtCalls(base, false))
    return std::make_shared<PageClass>(base, std::move(calls), weak_from_this(), true);
  try {
    PageDefPtr p = page(base);
    if (!p) return nullptr;
    return std::make_shared<PageClass>(p, weak_from_this());
  } catch (const FormError& e) {
    // page() throws the kept error on each request, so reported_ limits the log to one line per
    // page. The lock is taken here because classFor does not hold it.
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    if (reported_.insert(base).second) logger("formula").warn("Failed to load page: {}: {}", base, e.what());
    return nullptr;
  }
}

ClassRegistry::Provider FormLibrary::provider() {
  // The provider does not keep the library alive; once it is gone, names are answered with null.
  std::weak_ptr<FormLibrary> weak = weak_from_this();
  return [weak](const std::string& name) -> RegisteredClassPtr {
    auto lib = weak.lock();
    return lib ? lib->classFor(name) : nullptr;
  };
}

}  // namespace ld::formula
