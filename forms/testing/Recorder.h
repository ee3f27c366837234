/*
 * Runs a page's build code against a recording PageBuilder and lets tests inspect the result. Each
 * builder call leaves a kind and a name in calls, while full arguments are kept just for pages,
 * check boxes, labels, script labels, hidden cells and diagnostics lists. The function build finds
 * the page's class in the shared registry and passes it a fresh Recorder; list asks the same class
 * for its diagnostics without building the page. Both register the form bank before they look up a
 * class.
 */
#pragma once
// A page builder that keeps the arguments of every call, in call order.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"

namespace ld::diagtests {

struct Recorder : PageBuilder {
  struct Call {
    // Three more values occur: page-nosplit, hidden-group and check-group. For the other groupable
    // kinds the grouped and ungrouped variants record the same kind.
    std::string kind;  // page, field, label, slabel, hidden, pfunc, check, radio, combo, drawn, diags
    std::string name;
  };
  std::vector<Call> calls;
  std::vector<PageDocumentArgs> pages;
  std::vector<CheckBoxArgs> checks;
  std::vector<LabelArgs> labels;
  std::vector<ScriptLabelArgs> slabels;
  std::vector<NullDocumentArgs> hiddens;
  std::vector<std::string> registeredPages;
  std::vector<std::vector<DiagnosticInfoArgs>> registered;

  // The lookups return the first element of that name or null, and the pointer lasts while the
  // recorder lives and its vectors do not grow.
  const CheckBoxArgs* check(const std::string& n) const { return find(checks, n); }
  const LabelArgs* label(const std::string& n) const { return find(labels, n); }
  const ScriptLabelArgs* slabel(const std::string& n) const { return find(slabels, n); }
  const NullDocumentArgs* hidden(const std::string& n) const { return find(hiddens, n); }
  // Matches the whole kind, so grouped variants with a kind of their own are not included: two
  // plain hidden cells and one grouped give 2 for "hidden" and 1 for "hidden-group".
  size_t count(const std::string& kind) const {
    size_t n = 0;
    for (auto& c : calls) n += c.kind == kind;
    return n;
  }

  std::any beginPage(
      const std::any&, const PageDocumentArgs& a) override {
    pages.push_back(a);
    calls.push_back({"page", a.Name});
    return std::string("page:" + a.Name);
  }
  // Leaves two entries for one page, the marker and then the "page" entry from beginPage. Counting
  // "page" therefore covers both variants, and pages still gains a single record.
  std::any beginSplitPage(
      const std::any& d, const PageDocumentArgs& a) override {
    calls.push_back({"page-nosplit", a.Name});
    return beginPage(d, a);
  }
  // The data group is dropped, so a grouped field cannot be told from a plain one afterwards.
  void addGroupedUserEntryField(
      const std::any&, const std::any&, const UserEntryFieldArgs& a, const DataGroupArgs&) override {
    calls.push_back({"field", a.Name});
  }
  void addUserEntryField(
      const std::any&, const std::any&, const UserEntryFieldArgs& a) override {
    calls.push_back({"field", a.Name});
  }
  void addLabel(
      const std::any&, const std::any&, const LabelArgs& a) override {
    labels.push_back(a);
    calls.push_back({"label", a.Name});
  }
  void addScriptLabel(
      const std::any&, const std::any&, const ScriptLabelArgs& a) override {
    slabels.push_back(a);
    calls.push_back({"slabel", a.Name});
  }
  void addGroupedHiddenCell(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs&) override {
    addHiddenCell(p, d, a);
    // Relabels the entry that addHiddenCell has just pushed. This relies on that method pushing
    // its call last and pushing exactly one.
    calls.back().kind = "hidden-group";
  }
  void addHiddenCell(const std::any&, const std::any&,
                     const NullDocumentArgs& a) override {
    hiddens.push_back(a);
    calls.push_back({"hidden", a.Name});
  }
  void addGroupedPageFunction(
      const std::any&, const std::any&, const PageFunctionArgs& a, const DataGroupArgs&) override {
    calls.push_back({"pfunc", a.Name});
  }
  void addPageFunction(
      const std::any&, const std::any&, const PageFunctionArgs& a) override {
    calls.push_back({"pfunc", a.Name});
  }
  void addGroupedCheckBox(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs&) override {
    addCheckBox(p, d, a);
    // Renames the newest entry in the same way, so addCheckBox must go on leaving its own call at
    // the end.
    calls.back().kind = "check-group";
  }
  void addCheckBox(
      const std::any&, const std::any&, const CheckBoxArgs& a) override {
    checks.push_back(a);
    calls.push_back({"check", a.Name});
  }
  void addGroupedRadioButton(
      const std::any&, const std::any&, const RadioButtonArgs& a, const DataGroupArgs&) override {
    calls.push_back({"radio", a.Name});
  }
  void addRadioButton(
      const std::any&, const std::any&, const RadioButtonArgs& a) override {
    calls.push_back({"radio", a.Name});
  }
  void addGroupedComboBox(
      const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs&) override {
    calls.push_back({"combo", a.Name});
  }
  void addComboBox(
      const std::any&, const std::any&, const ComboboxArgs& a) override {
    calls.push_back({"combo", a.Name});
  }
  void addPdf417(const std::any&, const std::any&,
                 const Pdf417Args& a) override {
    // Barcodes share the kind "drawn" with the shapes but keep their name; the shapes below are
    // recorded with an empty one.
    calls.push_back({"drawn", a.Name});
  }
  void addCaptionedRectangle(
      const std::any&, const std::any&, const CaptionedRectangleArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addRectangle(const std::any&, const std::any&, const RectangleArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addLine(const std::any&, const std::any&, const LineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addImage(const std::any&, const std::any&, const ImageArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addScriptedDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void addMesh(const std::any&, const std::any&,
               const MeshArgs&) override {
    calls.push_back({"drawn", ""});
  }
  // registeredPages and registered grow together, so the same position in both gives a page and
  // its list.
  void registerPageDiagnostics(const std::any&, const std::string& page,
                               const std::vector<DiagnosticInfoArgs>& diags) override {
    registeredPages.push_back(page);
    registered.push_back(diags);
    calls.push_back({"diags", page});
  }

private:
  template <class T>
  static const T* find(const std::vector<T>& v, const std::string& n) {
    for (auto& a : v)
      if (a.Name == n) return &a;
    return nullptr;
  }
};

// Builds a page of the year with a recorder.
inline Recorder build(const std::string& page) {
  registerFormbank();
  Recorder rec;
  // Class names are the page name followed by a fixed suffix, so page T2_4 is looked up as
  // T2_4T22013.
  auto cls = ClassRegistry::shared().find(page + "T22013");
  // EXPECT_TRUE records a failure without leaving the function, so the call below needs its own
  // check. With an unknown page the caller gets an empty recorder.
  EXPECT_TRUE(cls) << page;
  // The recorder is passed as a PageBuilder pointer, the base type, and the string stands in the
  // place of the document handle that the recorder ignores.
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// The diagnostics list "Diags_<page>" of a page class.
inline std::vector<DiagnosticInfoArgs> list(const std::string& page) {
  registerFormbank();
  auto cls = ClassRegistry::shared().find(page + "T22013");
  // Unlike build, this reports no test failure for an unknown page; the caller just sees an empty
  // list.
  if (!cls) return {};
  std::any out = cls->perform("Diags_" + page, {});
  // The pointer form of any_cast gives null when the held type differs, where the reference form
  // would throw. An unexpected result thus also ends as an empty list.
  auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&out);
  return records ? *records : std::vector<DiagnosticInfoArgs>{};
}

// Returns the first record with the identifier, or null. The pointer refers into v, so the list
// must be kept in a variable for as long as the record is used; a temporary passed straight from
// list would be gone after the statement.
inline const DiagnosticInfoArgs* record(const std::vector<DiagnosticInfoArgs>& v, const std::string& id) {
  for (auto& d : v)
    if (d.Identifier == id) return &d;
  return nullptr;
}

}  // namespace ld::diagtests
