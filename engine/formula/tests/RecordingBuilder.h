/*
 * Turns page builder calls into lines of text, so that what a page builds can be compared as a
 * list of strings. beginPage returns a token that names the page; the add methods take it back as
 * their first argument and mark the line when it is not such a token. A grouped method first
 * writes the line of its plain counterpart and then appends the group to it. The private helpers
 * fix how numbers, flags and rectangles are written, so changing one changes many expected lines
 * at once.
 */
#pragma once
// A page builder that writes each call as one line of text.
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"

namespace ld::testing {

class RecordingBuilder : public PageBuilder {
public:
  // Kept in call order. The grouped methods append to the last entry, so nothing may be added
  // between a line and its group.
  std::vector<std::string> calls;

  // The token is a std::string such as "page:P" inside the std::any. on() looks for exactly that
  // type and prefix, so both must change together.
  std::any beginPage(
      const std::any&, const PageDocumentArgs& a) override {
    calls.push_back("page " + a.Name + " split=" + b(a.SplitPage) + " vis=" + b(a.Visible) + " " + n(a.Width) + "x" +
                    n(a.Height) + " depth=" + n(a.PrnDepth) + " sel=" + a.PrintSelector + " pdf=" + a.PdfFile + ":" +
                    n(a.PdfIndex) + "/" + a.FrPdfFile + ":" + n(a.frPdfIndex) + " title=" + a.Title + "/" + a.FTitle +
                    " tip=" + a.Tooltip + "/" + a.FTooltip + " valid=" + a.ValidityCell + " help=" + a.HelpID);
    return std::string("page:" + a.Name);
  }
  // Writes two lines, "page-nosplit" and then the usual page line, and returns the same token as
  // beginPage.
  std::any beginSplitPage(
      const std::any& d, const PageDocumentArgs& a) override {
    calls.push_back("page-nosplit");
    return beginPage(d, a);
  }
  void addGroupedUserEntryField(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a, const DataGroupArgs& g) override {
    // field() has just pushed the line, so back() is that line and the call still counts as one
    // entry.
    field(p, d, a);
    calls.back() += group(g);
  }
  void addUserEntryField(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a) override {
    field(p, d, a);
  }
  void addLabel(
      const std::any& p, const std::any&, const LabelArgs& a) override {
    calls.push_back(on(p) + "label " + label(a));
  }
  // Shares label() with addLabel, so the common part reads alike and only the script selectors and
  // format are added.
  void addScriptLabel(
      const std::any& p, const std::any&, const ScriptLabelArgs& a) override {
    calls.push_back(on(p) + "slabel " + label(a) + " script=" + a.ScriptSel + " fr=" + a.FrScriptSel + " fmt=" + a.TaxFormat);
  }
  // Calls addHiddenCell by its public virtual name, so a subclass that overrides it changes the
  // grouped form too.
  void addGroupedHiddenCell(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs& g) override {
    addHiddenCell(p, d, a);
    calls.back() += group(g);
  }
  // Written with the word "null", after NullDocumentArgs, so expected lines must look for that
  // rather than "hidden".
  void addHiddenCell(const std::any& p, const std::any&,
                     const NullDocumentArgs& a) override {
    calls.push_back(on(p) + "null " + a.Name + " script=" + a.ScriptSel + " fmt=" + a.TaxFormat);
  }
  void addGroupedPageFunction(
      const std::any& p, const std::any& d, const PageFunctionArgs& a, const DataGroupArgs& g) override {
    addPageFunction(p, d, a);
    calls.back() += group(g);
  }
  void addPageFunction(
      const std::any& p, const std::any&, const PageFunctionArgs& a) override {
    calls.push_back(on(p) + "pfunc " + a.Name + " script=" + a.ScriptSel + " register=" + b(a.Register));
  }
  void addGroupedCheckBox(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs& g) override {
    addCheckBox(p, d, a);
    calls.back() += group(g);
  }
  // The fr part holds only a position, two numbers against the four of en.
  void addCheckBox(
      const std::any& p, const std::any&, const CheckBoxArgs& a) override {
    calls.push_back(on(p) + "check " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + n(a.frX) + "," +
                    n(a.frY) + " tab=" + b(a.TabStop) + " calc=" + b(a.IsCalculated) + " de=" + b(a.DataEntry) +
                    " immut=" + b(a.IMMUTABLE) + " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " script=" + a.Script +
                    " index=" + n(a.TabIndex));
  }
  void addGroupedRadioButton(
      const std::any& p, const std::any& d, const RadioButtonArgs& a, const DataGroupArgs& g) override {
    addRadioButton(p, d, a);
    calls.back() += group(g);
  }
  // Only the en rectangle is written; a difference in a value left out of the line cannot be
  // noticed by comparing lines.
  void addRadioButton(
      const std::any& p, const std::any&, const RadioButtonArgs& a) override {
    calls.push_back(on(p) + "radio " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " grp=" + a.GroupName +
                    " disp=" + a.Displayability + " tab=" + b(a.TabStop) + " de=" + b(a.DataEntry));
  }
  void addGroupedComboBox(
      const std::any& p, const std::any& d, const ComboboxArgs& a, const DataGroupArgs& g) override {
    addComboBox(p, d, a);
    calls.back() += group(g);
  }
  // The two rectangles are written in full, followed by the list name and the value and display
  // indexes as vi and di.
  void addComboBox(
      const std::any& p, const std::any&, const ComboboxArgs& a) override {
    calls.push_back(on(p) + "combo " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
                    r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " list=" + a.CollectionName + " vi=" + n(a.ValueIndex) +
                    " di=" + n(a.DisplayIndex) + " combo=" + a.ComboScript + " iscombo=" + b(a.IsComboScript));
  }
  void addPdf417(const std::any& p, const std::any&,
                 const Pdf417Args& a) override {
    calls.push_back(on(p) + "pdf417 " + a.Name + " idx=" + n(a.Pdf417Index) + " en=" + r(a.X, a.Y, a.Width, a.Height));
  }
  // Text pairs are joined by a slash, as in "caption=A/B", and the three colors by commas in the
  // order caption text, caption fill, body fill.
  void addCaptionedRectangle(
      const std::any& p, const std::any&, const CaptionedRectangleArgs& a) override {
    calls.push_back(on(p) + "box en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH) + " arc=" +
                    n(a.arcRadius) + " caption=" + a.eCaption + "/" + a.fCaption + " font=" + a.CaptionFont +
                    " colors=" + a.captionTextColor + "," + a.captionFillColor + "," + a.bodyFillColor + " lw=" +
                    n(a.lineWidth) + " rt=" + n(a.rectType));
  }
  void addRectangle(const std::any& p, const std::any&, const RectangleArgs& a) override {
    calls.push_back(on(p) + "rect en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH));
  }
  // r() only joins four numbers; here they are the two end points, not a position and a size. A
  // line from 10,20 to 110,20 reads "en=10,20,110,20".
  void addLine(const std::any& p, const std::any&, const LineArgs& a) override {
    calls.push_back(on(p) + "line en=" + r(a.X, a.Y, a.X1, a.Y1) + " fr=" + r(a.fX, a.fY, a.fX1, a.fY1));
  }
  void addImage(const std::any& p, const std::any&, const ImageArgs& a) override {
    calls.push_back(on(p) + "image " + a.Image + " en=" + r(a.X, a.Y, a.Width, a.Height));
  }
  // Begins like the plain form below, so only the script part tells the two calls apart. It is
  // written even when the script is empty.
  void addScriptedDoNotPrintLine(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    calls.push_back(on(p) + "dnp y=" + n(a.Y) + "/" + n(a.fY) + " script=" + a.Script);
  }
  void addDoNotPrintLine(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    calls.push_back(on(p) + "dnp y=" + n(a.Y) + "/" + n(a.fY));
  }
  // The fr part is a position only; the column width, row height and count are written once.
  void addMesh(const std::any& p, const std::any&,
               const MeshArgs& a) override {
    calls.push_back(on(p) + "mesh en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + n(a.fX) + "," + n(a.fY) + " dw=" +
                    n(a.DecimalWidth) + " rh=" + n(a.RowHeight) + " count=" + n(a.Count) + " double=" + b(a.DoubleRow));
  }
  // Writes one line for the whole page, with each diagnostic in brackets and its targets inside
  // them. An empty list still gives "diags " and the page name, so the call itself remains
  // visible. The first argument is not looked at, and therefore no page mark can appear.
  void registerPageDiagnostics(const std::any&, const std::string& page,
                               const std::vector<DiagnosticInfoArgs>& diags) override {
    std::string s = "diags " + page;
    for (auto& d : diags) {
      s += " [" + d.Identifier + " form=" + d.Form + " page=" + d.Page + " cat=" + d.Category + " sev=" + d.Severity +
           " " + d.Title + "/" + d.FTitle + " " + d.Desc + "/" + d.FDesc + " script=" + d.Script;
      // The targets follow the order of the vector and stand before the closing bracket, so each
      // stays with its own diagnostic.
      for (auto& t : d.targets)
        s += " target=" + t.PageLink + "." + t.ElementLink + ":" + t.SuggestedAction + "/" + t.FSuggestedAction;
      s += "]";
    }
    calls.push_back(s);
  }

private:
  static std::string n(int v) { return std::to_string(v); }
  static std::string b(bool v) { return v ? "1" : "0"; }
  static std::string r(int x, int y, int w, int h) { return n(x) + "," + n(y) + "," + n(w) + "," + n(h); }
  // The pointer form of any_cast gives null for an empty any or another type instead of throwing.
  // A valid token adds nothing to the line; anything else puts "(no page) " in front, so a wrong
  // first argument shows up in the comparison.
  static std::string on(const std::any& p) {
    auto s = std::any_cast<std::string>(&p);
    return s && s->rfind("page:", 0) == 0 ? std::string() : std::string("(no page) ");
  }
  // Starts with a blank because it is appended to a finished line. Group G, record 2, field 3
  // gives " group=G:2.3", with a star at the end when GroupOrigin is set.
  static std::string group(const DataGroupArgs& g) {
    return " group=" + g.DataGroupName + ":" + n(g.RecordNumber) + "." + n(g.FieldIndex) + (g.GroupOrigin ? "*" : "");
  }
  // Returns the text without page mark or leading word, which the two callers put in front.
  static std::string label(const LabelArgs& a) {
    return a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + r(a.frX, a.frY, a.FrWidth, a.FrHeight) +
           " font=" + a.TaxFont + " text=" + a.Text + "/" + a.FrText + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
           " inv=" + b(a.Inverted) + " u=" + b(a.UnderLine);
  }
  // Writes the shared line for the grouped and plain entry fields. It calls no virtual method, so
  // overriding addUserEntryField leaves the grouped form as it is.
  void field(const std::any& p, const std::any&, const UserEntryFieldArgs& a) {
    calls.push_back(on(p) + "field " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
                    r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " vis=" + b(a.Visible) + " tab=" + b(a.TabStop) +
                    " de=" + b(a.DataEntry) + " hs=" + b(a.HasScript) + " calc=" + b(a.IsCalculated) + " legit=" +
                    b(a.Legitimate) + " zs=" + b(a.ZSuppress) + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
                    " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " jump=" + a.JumpPageName + " script=" +
                    a.ScriptSel + " index=" + n(a.TabIndex));
  }
};

}  // namespace ld::testing
