/*
 * Records what a page build asks for, so that tests can inspect it afterwards. Nearly every
 * builder call ends in one of two private templates, which append the arguments to the vector of
 * their type and a Call to the common list. That list keeps the order across types, and the index
 * in a Call leads back to the arguments. Grouped calls also store their group in a second list
 * that runs in the same order. The handle returned when a page begins is tested on later element
 * calls, to show whether they were given a page.
 */
#pragma once
// A page builder that keeps every call's arguments (with copies of their texts), by kind and in
// creation order; the one recording builder of the engine's and the pages' tests.
#include <any>
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"
#include "engine/formula/PageCalls.h"

namespace ld::testing {

// Frame: captioned rectangle. Other: plain rectangle, image, barcode, do-not-print line, mesh.
enum class Kind { Field, Label, ScriptLabel, Null, PageFunction, Check, Radio, Combo, Frame, Line, Other, Diags };

// What an Other call drew.
enum class Drawn { None, Rect, Image, Barcode, DoNotPrint, ScriptedDoNotPrint, Mesh };

// Resolve kind first, then index. For Other, drawn chooses the vector: both do-not-print variants
// share doNotPrintLines. For Diags, index fits registered and registeredPages alike.
struct Call {
  Kind kind;
  std::string name;
  size_t index;  // into the vector of its kind (for Other, of what it drew)
  bool grouped = false;
  bool onPage = true;  // the element was given the handle beginPage answered
  Drawn drawn = Drawn::None;
};

class PageCallRecorder : public PageBuilder {
public:
  PageDocumentArgs page;  // the last page record
  std::vector<PageDocumentArgs> pages;
  // Set by beginPage, left alone by beginSplitPage and never reset, so it tells whether beginPage
  // was called at least once.
  bool splitVariant = false;
  int pageCalls = 0;
  std::vector<UserEntryFieldArgs> fields;
  std::vector<LabelArgs> labels;
  std::vector<ScriptLabelArgs> scriptLabels;
  std::vector<NullDocumentArgs> nulls;
  std::vector<PageFunctionArgs> pageFunctions;
  std::vector<CheckBoxArgs> checks;
  std::vector<RadioButtonArgs> radios;
  std::vector<ComboboxArgs> combos;
  std::vector<CaptionedRectangleArgs> frames;
  std::vector<RectangleArgs> rects;
  std::vector<LineArgs> lines;
  // Parallel to registered: entry i names the page whose list is registered[i].
  std::vector<std::string> registeredPages;
  std::vector<std::vector<DiagnosticInfoArgs>> registered;
  std::vector<DiagnosticInfoArgs> diags;  // the last registered list
  std::string diagsPage;
  std::vector<Call> calls;
  int grouped = 0;  // row-group variants
  std::vector<std::pair<std::string, DataGroupArgs>> groupArgs;  // each grouped element with its group
  // Not the same as count(Kind::Other): rectangles have that kind but are not counted here, while
  // diagnostics are counted here under a kind of their own.
  int others = 0;   // images, barcodes, do-not-print lines, meshes, diagnostics
  std::vector<Pdf417Args> barcodes;
  std::vector<ImageArgs> images;
  std::vector<DoNotPrintLineArgs> doNotPrintLines;
  std::vector<MeshArgs> meshes;

  // The group of the n-th grouped call, in call order.
  const DataGroupArgs* groupOf(const Call& call) const {
    if (!call.grouped) return nullptr;
    // Counts the grouped calls before this one. In the order field, grouped A, label, grouped B,
    // the count at B is 1, which selects groupArgs[1]. The match is by address, so the argument
    // must be an element of calls itself; a copy gives null.
    size_t n = 0;
    for (const Call& c : calls) {
      if (&c == &call) return n < groupArgs.size() ? &groupArgs[n].second : nullptr;
      n += c.grouped;
    }
    return nullptr;
  }

  size_t count(Kind k) const {
    size_t n = 0;
    for (auto& c : calls) n += c.kind == k;
    return n;
  }

  // Names of the elements that hold a value, script labels included, in creation order.
  std::vector<std::string> cellOrder() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.kind != Kind::Label && c.kind != Kind::Frame && c.kind != Kind::Line && c.kind != Kind::Other &&
          c.kind != Kind::Diags)
        out.push_back(c.name);
    return out;
  }
  // Names of the value-holding elements without script labels, in creation order.
  std::vector<std::string> valueCells() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.kind == Kind::Field || c.kind == Kind::Null || c.kind == Kind::PageFunction || c.kind == Kind::Check ||
          c.kind == Kind::Radio || c.kind == Kind::Combo)
        out.push_back(c.name);
    return out;
  }
  // Fields, check boxes and radio buttons with a tab stop, in creation order.
  std::vector<std::string> tabStops() const {
    std::vector<std::string> out;
    for (auto& c : calls)
      if ((c.kind == Kind::Field && fields[c.index].TabStop) || (c.kind == Kind::Check && checks[c.index].TabStop) ||
          (c.kind == Kind::Radio && radios[c.index].TabStop))
        out.push_back(c.name);
    return out;
  }

  // Returns the first entry with that name, or null. The pointer leads into the vector, so a later
  // recorded call of the same type may invalidate it.
  template <class T>
  static const T* find(const std::vector<T>& v, const std::string& name) {
    for (auto& a : v)
      if (a.Name == name) return &a;
    return nullptr;
  }
  const UserEntryFieldArgs* field(const std::string& n) const { return find(fields, n); }
  const LabelArgs* label(const std::string& n) const { return find(labels, n); }
  const ScriptLabelArgs* slabel(const std::string& n) const { return find(scriptLabels, n); }
  const NullDocumentArgs* hiddenCell(const std::string& n) const { return find(nulls, n); }
  const CheckBoxArgs* check(const std::string& n) const { return find(checks, n); }
  const RadioButtonArgs* radio(const std::string& n) const { return find(radios, n); }
  const ComboboxArgs* combo(const std::string& n) const { return find(combos, n); }
  // Compares Text alone; FrText is not searched.
  const LabelArgs* labelWithText(const std::string& text) const {
    for (auto& l : labels)
      if (l.Text == text) return &l;
    return nullptr;
  }

  std::any beginPage(const std::any&, const PageDocumentArgs& a) override {
    splitVariant = true;
    return addPage(a);
  }
  std::any beginSplitPage(const std::any&, const PageDocumentArgs& a) override { return addPage(a); }
  void addGroupedUserEntryField(const std::any& p, const std::any&, const UserEntryFieldArgs& a,
                                const DataGroupArgs& g) override {
    // The group is stored together with the call, one entry for one grouped call. groupOf depends
    // on this pairing, so a new grouped override has to call keepGroup and pass true to add.
    keepGroup(a.Name, g);
    add(p, fields, a, Kind::Field, a.Name, true);
  }
  void addUserEntryField(const std::any& p, const std::any&, const UserEntryFieldArgs& a) override {
    add(p, fields, a, Kind::Field, a.Name);
  }
  void addLabel(const std::any& p, const std::any&, const LabelArgs& a) override {
    add(p, labels, a, Kind::Label, a.Name);
  }
  void addScriptLabel(const std::any& p, const std::any&, const ScriptLabelArgs& a) override {
    add(p, scriptLabels, a, Kind::ScriptLabel, a.Name);
  }
  void addGroupedHiddenCell(const std::any& p, const std::any&, const NullDocumentArgs& a,
                            const DataGroupArgs& g) override {
    keepGroup(a.Name, g);
    add(p, nulls, a, Kind::Null, a.Name, true);
  }
  void addHiddenCell(const std::any& p, const std::any&, const NullDocumentArgs& a) override {
    add(p, nulls, a, Kind::Null, a.Name);
  }
  void addGroupedPageFunction(const std::any& p, const std::any&, const PageFunctionArgs& a,
                              const DataGroupArgs& g) override {
    keepGroup(a.Name, g);
    add(p, pageFunctions, a, Kind::PageFunction, a.Name, true);
  }
  void addPageFunction(const std::any& p, const std::any&, const PageFunctionArgs& a) override {
    add(p, pageFunctions, a, Kind::PageFunction, a.Name);
  }
  void addGroupedCheckBox(const std::any& p, const std::any&, const CheckBoxArgs& a, const DataGroupArgs& g) override {
    keepGroup(a.Name, g);
    add(p, checks, a, Kind::Check, a.Name, true);
  }
  void addCheckBox(const std::any& p, const std::any&, const CheckBoxArgs& a) override {
    add(p, checks, a, Kind::Check, a.Name);
  }
  void addGroupedRadioButton(const std::any& p, const std::any&, const RadioButtonArgs& a,
                             const DataGroupArgs& g) override {
    keepGroup(a.Name, g);
    add(p, radios, a, Kind::Radio, a.Name, true);
  }
  void addRadioButton(const std::any& p, const std::any&, const RadioButtonArgs& a) override {
    add(p, radios, a, Kind::Radio, a.Name);
  }
  void addGroupedComboBox(const std::any& p, const std::any&, const ComboboxArgs& a, const DataGroupArgs& g) override {
    keepGroup(a.Name, g);
    add(p, combos, a, Kind::Combo, a.Name, true);
  }
  void addComboBox(const std::any& p, const std::any&, const ComboboxArgs& a) override {
    add(p, combos, a, Kind::Combo, a.Name);
  }
  void addPdf417(const std::any& p, const std::any&, const Pdf417Args& a) override {
    other(p, barcodes, a, Drawn::Barcode, a.Name);
  }
  void addCaptionedRectangle(const std::any& p, const std::any&, const CaptionedRectangleArgs& a) override {
    // Frames are recorded without a name, as are lines, images and meshes, so they must be found
    // by kind and index.
    add(p, frames, a, Kind::Frame, "");
  }
  void addRectangle(const std::any& p, const std::any&, const RectangleArgs& a) override {
    rects.push_back(a);  // no texts
    // The arguments are already stored at this point, hence size minus one; add and other take the
    // size before they store.
    calls.push_back({Kind::Other, "", rects.size() - 1, false, onPage(p), Drawn::Rect});
  }
  void addLine(const std::any& p, const std::any&, const LineArgs& a) override { add(p, lines, a, Kind::Line, ""); }
  void addImage(const std::any& p, const std::any&, const ImageArgs& a) override {
    other(p, images, a, Drawn::Image, "");
  }
  void addScriptedDoNotPrintLine(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    other(p, doNotPrintLines, a, Drawn::ScriptedDoNotPrint, "");
  }
  void addDoNotPrintLine(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    other(p, doNotPrintLines, a, Drawn::DoNotPrint, "");
  }
  void addMesh(const std::any& p, const std::any&, const MeshArgs& a) override { other(p, meshes, a, Drawn::Mesh, ""); }
  // The page handle is not looked at, so onPage keeps its default of true for this call. diags and
  // diagsPage are overwritten each time, while registered keeps the earlier lists.
  void registerPageDiagnostics(const std::any&, const std::string& pageName,
                               const std::vector<DiagnosticInfoArgs>& list) override {
    registeredPages.push_back(pageName);
    registered.push_back(list);
    diagsPage = pageName;
    diags = list;
    ++others;
    calls.push_back({Kind::Diags, pageName, registered.size() - 1});
  }

private:
  // Has to live as long as the recorded arguments, which is why it is a member and not a local of
  // the methods that fill it.
  formula::TextStore texts_;

  // The group arrives by value, so keepTexts works on a copy and the caller's object is left as it
  // was. The name is copied into a string of its own.
  void keepGroup(ArgText name, DataGroupArgs g) {
    formula::keepTexts(g, texts_);
    groupArgs.push_back({std::string(name), g});
  }
  // Keeps the latest page in page and the full sequence in pages. The answer is an explicit
  // std::string because onPage looks for exactly that type; for a page named KINDS it is
  // "page:KINDS".
  std::any addPage(const PageDocumentArgs& a) {
    page = a;
    pages.push_back(a);
    ++pageCalls;
    return std::string("page:" + a.Name);
  }
  // The pointer form of any_cast gives null for an empty handle or another type instead of
  // throwing. Only the prefix is tested, so a handle of a different recorded page passes too.
  static bool onPage(const std::any& p) {
    auto* s = std::any_cast<std::string>(&p);
    return s && s->rfind("page:", 0) == 0;
  }
  template <class T>
  void add(const std::any& p, std::vector<T>& v, const T& a, Kind k, std::string_view name, bool inGroup = false) {
    if (inGroup) ++grouped;
    // The index is the size before the push, which is the position the arguments are about to
    // take. Swapping this line with the next would make it point one too far.
    calls.push_back({k, std::string(name), v.size(), inGroup, onPage(p)});
    v.push_back(a);
    // Runs on the stored element, not on the argument, which is const and belongs to the caller.
    formula::keepTexts(v.back(), texts_);
  }
  // Rectangles aside, what is drawn counts among the others.
  template <class T>
  void other(const std::any& p, std::vector<T>& v, const T& a, Drawn drawn, std::string_view name) {
    // These calls have no grouped variant, so the grouped flag is fixed to false.
    ++others;
    calls.push_back({Kind::Other, std::string(name), v.size(), false, onPage(p), drawn});
    v.push_back(a);
    formula::keepTexts(v.back(), texts_);
  }
};

}  // namespace ld::testing
