#pragma once
// The builder calls of one page with their arguments: made once from the page's definition
// (or decoded from the records written when the project is built) and made again on the
// builder for every copy of the page, so a copy costs no attribute lookups.
#include <any>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/formula/PageBuilder.h"

namespace ld::formula {

// One per builder method, in the order of PageBuilder.
enum class BuilderCallKind : unsigned char {
  GroupedUserEntryField, UserEntryField, Label, ScriptLabel, GroupedHiddenCell, HiddenCell,
  GroupedPageFunction, PageFunction, GroupedCheckBox, CheckBox, GroupedRadioButton, RadioButton,
  GroupedComboBox, ComboBox, Pdf417, CaptionedRectangle, Rectangle, Line, Image,
  ScriptedDoNotPrintLine, DoNotPrintLine, Mesh, PageDiagnostics,
};

struct PageDiagnosticsArgs {
  std::string PageName;
  std::vector<DiagnosticInfoArgs> Diags;
  bool operator==(const PageDiagnosticsArgs&) const = default;
};

using BuilderArgs =
    std::variant<UserEntryFieldArgs, LabelArgs, ScriptLabelArgs, NullDocumentArgs, PageFunctionArgs, CheckBoxArgs,
                 RadioButtonArgs, ComboboxArgs, Pdf417Args, CaptionedRectangleArgs, RectangleArgs, LineArgs, ImageArgs,
                 DoNotPrintLineArgs, MeshArgs, PageDiagnosticsArgs>;

struct BuilderCall {
  BuilderCallKind kind = BuilderCallKind::Label;
  BuilderArgs args;
  DataGroupArgs group;  // the grouped calls only
  bool operator==(const BuilderCall&) const = default;
};

struct PageCalls {
  PageDocumentArgs page;           // the page call
  std::vector<BuilderCall> calls;  // the element calls, in line order
  std::vector<std::string> lists;  // the diagnostics lists the page's lines name
  bool operator==(const PageCalls&) const = default;
};

// Keeps every element call made on it (the page call answers nothing).
class CallRecorder : public PageBuilder {
public:
  std::vector<BuilderCall> calls;

  std::any beginPage(const std::any&, const PageDocumentArgs&) override { return {}; }
  std::any beginSplitPage(const std::any&, const PageDocumentArgs&) override { return {}; }
  void addGroupedUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a,
                                const DataGroupArgs& g) override;
  void addUserEntryField(const std::any&, const std::any&, const UserEntryFieldArgs& a) override;
  void addLabel(const std::any&, const std::any&, const LabelArgs& a) override;
  void addScriptLabel(const std::any&, const std::any&, const ScriptLabelArgs& a) override;
  void addGroupedHiddenCell(const std::any&, const std::any&, const NullDocumentArgs& a,
                            const DataGroupArgs& g) override;
  void addHiddenCell(const std::any&, const std::any&, const NullDocumentArgs& a) override;
  void addGroupedPageFunction(const std::any&, const std::any&, const PageFunctionArgs& a,
                              const DataGroupArgs& g) override;
  void addPageFunction(const std::any&, const std::any&, const PageFunctionArgs& a) override;
  void addGroupedCheckBox(const std::any&, const std::any&, const CheckBoxArgs& a, const DataGroupArgs& g) override;
  void addCheckBox(const std::any&, const std::any&, const CheckBoxArgs& a) override;
  void addGroupedRadioButton(const std::any&, const std::any&, const RadioButtonArgs& a,
                             const DataGroupArgs& g) override;
  void addRadioButton(const std::any&, const std::any&, const RadioButtonArgs& a) override;
  void addGroupedComboBox(const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs& g) override;
  void addComboBox(const std::any&, const std::any&, const ComboboxArgs& a) override;
  void addPdf417(const std::any&, const std::any&, const Pdf417Args& a) override;
  void addCaptionedRectangle(const std::any&, const std::any&, const CaptionedRectangleArgs& a) override;
  void addRectangle(const std::any&, const std::any&, const RectangleArgs& a) override;
  void addLine(const std::any&, const std::any&, const LineArgs& a) override;
  void addImage(const std::any&, const std::any&, const ImageArgs& a) override;
  void addScriptedDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs& a) override;
  void addDoNotPrintLine(const std::any&, const std::any&, const DoNotPrintLineArgs& a) override;
  void addMesh(const std::any&, const std::any&, const MeshArgs& a) override;
  void registerPageDiagnostics(const std::any&, const std::string& pageName,
                               const std::vector<DiagnosticInfoArgs>& diags) override;

private:
  void keep(BuilderCallKind kind, BuilderArgs args, const DataGroupArgs& group = {});
};

// The calls buildPage makes for the page.
PageCalls pageCalls(const PageDef& page);
// Makes the calls on the builder; answers what the page call answered.
std::any makeCalls(const PageCalls& calls, PageBuilder& builder, const std::any& document);

std::string writePageCalls(const PageCalls& calls);
PageCalls readPageCalls(const std::string& page, std::string_view record);  // throws FormError

}  // namespace ld::formula
