/*
 * Keeps the element calls of a page as data and makes them again on a builder. CallRecorder stands
 * in for a real builder: each of its overrides ignores the page and document handles and passes a
 * kind, the arguments and perhaps a group to keep, which copies the texts and appends to one list
 * in call order. PageCalls stores the same information packed by argument type; add fills it,
 * builderCalls unpacks it into the recorder's form, and makeCalls replays it.
 */
#include "engine/formula/PageCalls.h"

namespace ld::formula {

using K = BuilderCallKind;

// Takes the arguments by value, so repointing their texts leaves the caller's structure as it was.
void CallRecorder::keep(BuilderCallKind kind, BuilderArgs args, const DataGroupArgs& group) {
  std::visit([this](auto& a) { keepTexts(a, texts); }, args);
  // The group is const and its name is a view too, so a copy is repointed in the same way.
  DataGroupArgs g = group;
  keepTexts(g, texts);
  // Handing over the store shares its texts, so the recorded call stays readable after the
  // recorder is gone.
  calls.push_back(BuilderCall{kind, std::move(args), g, texts});
}

void CallRecorder::addGroupedUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a,
                                            const DataGroupArgs& g) {
  keep(K::GroupedUserEntryField, a, g);
}
void CallRecorder::addUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a) {
  // Ungrouped calls leave the group at its default, whose empty name means no group.
  keep(K::UserEntryField, a);
}
void CallRecorder::addLabel(const std::any&, const std::any&, const LabelArgs& a) { keep(K::Label, a); }
void CallRecorder::addScriptLabel(const std::any&, const std::any&, const ScriptLabelArgs& a) {
  keep(K::ScriptLabel, a);
}
void CallRecorder::addGroupedHiddenCell(const std::any&, const std::any&, const NullDocumentArgs& a,
                                        const DataGroupArgs& g) {
  keep(K::GroupedHiddenCell, a, g);
}
void CallRecorder::addHiddenCell(const std::any&, const std::any&, const NullDocumentArgs& a) {
  keep(K::HiddenCell, a);
}
void CallRecorder::addGroupedPageFunction(const std::any&, const std::any&, const PageFunctionArgs& a,
                                          const DataGroupArgs& g) {
  keep(K::GroupedPageFunction, a, g);
}
void CallRecorder::addPageFunction(const std::any&, const std::any&, const PageFunctionArgs& a) {
  keep(K::PageFunction, a);
}
void CallRecorder::addGroupedCheckBox(const std::any&, const std::any&, const CheckBoxArgs& a,
                                      const DataGroupArgs& g) {
  keep(K::GroupedCheckBox, a, g);
}
void CallRecorder::addCheckBox(const std::any&, const std::any&, const CheckBoxArgs& a) { keep(K::CheckBox, a); }
void CallRecorder::addGroupedRadioButton(const std::any&, const std::any&, const RadioButtonArgs& a,
                                         const DataGroupArgs& g) {
  keep(K::GroupedRadioButton, a, g);
}
void CallRecorder::addRadioButton(const std::any&, const std::any&, const RadioButtonArgs& a) {
  keep(K::RadioButton, a);
}
void CallRecorder::addGroupedComboBox(const std::any&, const std::any&, const ComboboxArgs& a,
                                      const DataGroupArgs& g) {
  keep(K::GroupedComboBox, a, g);
}
void CallRecorder::addComboBox(const std::any&, const std::any&, const ComboboxArgs& a) { keep(K::ComboBox, a); }
void CallRecorder::addPdf417(const std::any&, const std::any&, const Pdf417Args& a) { keep(K::Pdf417, a); }
void CallRecorder::addCaptionedRectangle(const std::any&, const std::any&, const CaptionedRectangleArgs& a) {
  keep(K::CaptionedRectangle, a);
}
void CallRecorder::addRectangle(const std::any&, const std::any&, const RectangleArgs& a) { keep(K::Rectangle, a); }
void CallRecorder::addLine(const std::any&, const std::any&, const LineArgs& a) { keep(K::Line, a); }
void CallRecorder::addImage(const std::any&, const std::any&, const ImageArgs& a) { keep(K::Image, a); }
void CallRecorder::addScriptedDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs& a) {
  keep(K::ScriptedDoNotPrintLine, a);
}
void CallRecorder::addDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs& a) {
  keep(K::DoNotPrintLine, a);
}
void CallRecorder::addMesh(const std::any&, const std::any&, const MeshArgs& a) { keep(K::Mesh, a); }
void CallRecorder::registerPageDiagnostics(const std::any&, const std::string& pageName,
                                           const std::vector<DiagnosticInfoArgs>& diags) {
  // These arguments own their strings, so the copy alone is enough; what a builder kept in a
  // record's made is not copied along.
  keep(K::PageDiagnostics, PageDiagnosticsArgs{pageName, diags});
}

// The kind must match the type held in the variant: the type picks the list filled here, while
// readers pick the list by kind.
void PageCalls::add(BuilderCallKind kind, BuilderArgs a, const DataGroupArgs& group) {
  StoredCall c;
  c.kind = kind;
  std::visit(
      [&](auto& v) {
        auto& list = args.of<std::decay_t<decltype(v)>>();
        // The index is taken before the append: with two labels stored, the third gets 2.
        c.args = static_cast<unsigned>(list.size());
        list.push_back(std::move(v));
      },
      a);
  // For other kinds the group is dropped and the index stays 0, which then refers to nothing, so
  // check the kind before calling groupOf.
  if (isGroupedCall(kind)) {
    c.group = static_cast<unsigned>(groups.size());
    groups.push_back(group);
  }
  calls.push_back(c);
}

std::vector<BuilderCall> PageCalls::builderCalls() const {
  std::vector<BuilderCall> out;
  out.reserve(calls.size());
  for (const StoredCall& c : calls) {
    BuilderCall b;
    b.kind = c.kind;
    // The null pointer only carries the argument type and is never dereferenced; the arguments are
    // copied out.
    withArgType(c.kind, [&](auto* type) { b.args = at<std::remove_pointer_t<decltype(type)>>(c); });
    if (isGroupedCall(c.kind)) b.group = groups[c.group];
    // Keeps texts held in this store alive for the copies; views of other storage still depend on
    // that storage.
    b.texts = texts;
    out.push_back(std::move(b));
  }
  return out;
}

std::any makeCalls(const PageCalls& calls, PageBuilder& b, const std::any& doc) {
  return makeEachCall(calls, b, doc);
}

}  // namespace ld::formula
