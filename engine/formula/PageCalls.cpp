#include "engine/formula/PageCalls.h"

namespace ld::formula {

using K = BuilderCallKind;

void CallRecorder::keep(BuilderCallKind kind, BuilderArgs args, const DataGroupArgs& group) {
  calls.push_back(BuilderCall{kind, std::move(args), group});
}

void CallRecorder::addGroupedUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a,
                                            const DataGroupArgs& g) {
  keep(K::GroupedUserEntryField, a, g);
}
void CallRecorder::addUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a) {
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
  keep(K::PageDiagnostics, PageDiagnosticsArgs{pageName, diags});
}

std::any makeCalls(const PageCalls& calls, PageBuilder& b, const std::any& doc) {
  std::any pg = b.beginPage(doc, calls.page);
  for (const BuilderCall& c : calls.calls) {
    const BuilderArgs& a = c.args;
    const DataGroupArgs& g = c.group;
    switch (c.kind) {
      case K::GroupedUserEntryField: b.addGroupedUserEntryField(pg, doc, std::get<UserEntryFieldArgs>(a), g); break;
      case K::UserEntryField: b.addUserEntryField(pg, doc, std::get<UserEntryFieldArgs>(a)); break;
      case K::Label: b.addLabel(pg, doc, std::get<LabelArgs>(a)); break;
      case K::ScriptLabel: b.addScriptLabel(pg, doc, std::get<ScriptLabelArgs>(a)); break;
      case K::GroupedHiddenCell: b.addGroupedHiddenCell(pg, doc, std::get<NullDocumentArgs>(a), g); break;
      case K::HiddenCell: b.addHiddenCell(pg, doc, std::get<NullDocumentArgs>(a)); break;
      case K::GroupedPageFunction: b.addGroupedPageFunction(pg, doc, std::get<PageFunctionArgs>(a), g); break;
      case K::PageFunction: b.addPageFunction(pg, doc, std::get<PageFunctionArgs>(a)); break;
      case K::GroupedCheckBox: b.addGroupedCheckBox(pg, doc, std::get<CheckBoxArgs>(a), g); break;
      case K::CheckBox: b.addCheckBox(pg, doc, std::get<CheckBoxArgs>(a)); break;
      case K::GroupedRadioButton: b.addGroupedRadioButton(pg, doc, std::get<RadioButtonArgs>(a), g); break;
      case K::RadioButton: b.addRadioButton(pg, doc, std::get<RadioButtonArgs>(a)); break;
      case K::GroupedComboBox: b.addGroupedComboBox(pg, doc, std::get<ComboboxArgs>(a), g); break;
      case K::ComboBox: b.addComboBox(pg, doc, std::get<ComboboxArgs>(a)); break;
      case K::Pdf417: b.addPdf417(pg, doc, std::get<Pdf417Args>(a)); break;
      case K::CaptionedRectangle: b.addCaptionedRectangle(pg, doc, std::get<CaptionedRectangleArgs>(a)); break;
      case K::Rectangle: b.addRectangle(pg, doc, std::get<RectangleArgs>(a)); break;
      case K::Line: b.addLine(pg, doc, std::get<LineArgs>(a)); break;
      case K::Image: b.addImage(pg, doc, std::get<ImageArgs>(a)); break;
      case K::ScriptedDoNotPrintLine: b.addScriptedDoNotPrintLine(pg, doc, std::get<DoNotPrintLineArgs>(a)); break;
      case K::DoNotPrintLine: b.addDoNotPrintLine(pg, doc, std::get<DoNotPrintLineArgs>(a)); break;
      case K::Mesh: b.addMesh(pg, doc, std::get<MeshArgs>(a)); break;
      case K::PageDiagnostics: {
        auto& d = std::get<PageDiagnosticsArgs>(a);
        b.registerPageDiagnostics(doc, d.PageName, d.Diags);
        break;
      }
    }
  }
  return pg;
}

}  // namespace ld::formula
