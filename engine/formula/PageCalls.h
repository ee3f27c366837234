#pragma once
// The builder calls of one page with their arguments: made once from the page's definition
// (or decoded from the records written when the project is built) and made again on the
// builder for every copy of the page, so a copy costs no attribute lookups.
#include <any>
#include <deque>
#include <memory>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

#include "engine/formula/Ast.h"
#include "engine/formula/PageBuilder.h"

namespace ld::formula {

// Copies of texts, for argument views that must outlive what they were made from. Copies of a
// store share its texts; stores always compare equal (they hold storage, not content).
class TextStore {
public:
  ArgText keep(std::string_view text) {
    if (text.empty()) return {};
    if (!texts_) texts_ = std::make_shared<std::deque<std::string>>();
    return ArgText(texts_->emplace_back(text));
  }
  bool operator==(const TextStore&) const { return true; }

private:
  std::shared_ptr<std::deque<std::string>> texts_;
};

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

// The calls that take a data group.
inline bool isGroupedCall(BuilderCallKind kind) {
  using K = BuilderCallKind;
  switch (kind) {
    case K::GroupedUserEntryField: case K::GroupedHiddenCell: case K::GroupedPageFunction:
    case K::GroupedCheckBox: case K::GroupedRadioButton: case K::GroupedComboBox:
      return true;
    default:
      return false;
  }
}

struct BuilderCall {
  BuilderCallKind kind = BuilderCallKind::Label;
  BuilderArgs args;
  DataGroupArgs group;  // the grouped calls only
  TextStore texts;      // what its texts view, when they are copies
  bool operator==(const BuilderCall&) const = default;
};

// Calls f with a null pointer to the argument type of the kind.
template <class F>
decltype(auto) withArgType(BuilderCallKind kind, F&& f) {
  using K = BuilderCallKind;
  switch (kind) {
    case K::GroupedUserEntryField: case K::UserEntryField: return f(static_cast<UserEntryFieldArgs*>(nullptr));
    case K::Label: return f(static_cast<LabelArgs*>(nullptr));
    case K::ScriptLabel: return f(static_cast<ScriptLabelArgs*>(nullptr));
    case K::GroupedHiddenCell: case K::HiddenCell: return f(static_cast<NullDocumentArgs*>(nullptr));
    case K::GroupedPageFunction: case K::PageFunction: return f(static_cast<PageFunctionArgs*>(nullptr));
    case K::GroupedCheckBox: case K::CheckBox: return f(static_cast<CheckBoxArgs*>(nullptr));
    case K::GroupedRadioButton: case K::RadioButton: return f(static_cast<RadioButtonArgs*>(nullptr));
    case K::GroupedComboBox: case K::ComboBox: return f(static_cast<ComboboxArgs*>(nullptr));
    case K::Pdf417: return f(static_cast<Pdf417Args*>(nullptr));
    case K::CaptionedRectangle: return f(static_cast<CaptionedRectangleArgs*>(nullptr));
    case K::Rectangle: return f(static_cast<RectangleArgs*>(nullptr));
    case K::Line: return f(static_cast<LineArgs*>(nullptr));
    case K::Image: return f(static_cast<ImageArgs*>(nullptr));
    case K::ScriptedDoNotPrintLine: case K::DoNotPrintLine: return f(static_cast<DoNotPrintLineArgs*>(nullptr));
    case K::Mesh: return f(static_cast<MeshArgs*>(nullptr));
    case K::PageDiagnostics: break;
  }
  return f(static_cast<PageDiagnosticsArgs*>(nullptr));
}

// Calls f on each field of a builder argument, in the order the stored records hold them.
template <class A, class F>
constexpr void argFields(A& a, F&& f) {
  using T = std::remove_const_t<A>;
  if constexpr (std::is_same_v<T, PageDocumentArgs>) {
    f(a.Visible), f(a.SplitPage);
    f(a.Width), f(a.Height), f(a.PrnDepth);
    f(a.PrintSelector), f(a.Name), f(a.PdfFile), f(a.PdfIndex), f(a.FrPdfFile), f(a.frPdfIndex);
    f(a.Title), f(a.FTitle), f(a.Tooltip), f(a.FTooltip), f(a.ValidityCell), f(a.HelpID);
  } else if constexpr (std::is_same_v<T, DataGroupArgs>) {
    f(a.DataGroupName), f(a.FieldIndex), f(a.GroupOrigin), f(a.RecordNumber);
  } else if constexpr (std::is_same_v<T, UserEntryFieldArgs>) {
    f(a.ScriptSel), f(a.Visible), f(a.TabIndex), f(a.TabStop);
    f(a.Width), f(a.Height), f(a.FrWidth), f(a.FrHeight);
    f(a.TaxFont);
    f(a.X), f(a.Y), f(a.frX), f(a.frY);
    f(a.DataEntry), f(a.Legitimate), f(a.IMMUTABLE), f(a.ZSuppress);
    f(a.Language), f(a.Kerning), f(a.Name), f(a.HasScript), f(a.IsCalculated), f(a.ExtendedDays);
    f(a.MinDate), f(a.MaxDate), f(a.HAlign), f(a.VAlign), f(a.JumpPageName);
    f(a.ExtraSpaceWidth), f(a.DecimalSpaceWidth), f(a.UseExtraSpace), f(a.MultiLine), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, LabelArgs> || std::is_same_v<T, ScriptLabelArgs>) {
    f(a.Width), f(a.Height), f(a.FrWidth), f(a.FrHeight);
    f(a.TaxFont), f(a.Inverted);
    f(a.X), f(a.Y), f(a.frX), f(a.frY);
    f(a.Name), f(a.Text), f(a.FrText), f(a.HAlign), f(a.VAlign), f(a.UnderLine), f(a.PdfText);
    if constexpr (std::is_same_v<T, ScriptLabelArgs>) f(a.ScriptSel), f(a.FrScriptSel), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, NullDocumentArgs> || std::is_same_v<T, PageFunctionArgs>) {
    f(a.ScriptSel);
    f(a.Width), f(a.Height), f(a.X), f(a.Y);
    f(a.Name), f(a.TaxFormat);
    if constexpr (std::is_same_v<T, PageFunctionArgs>) f(a.Register);
  } else if constexpr (std::is_same_v<T, CheckBoxArgs>) {
    f(a.Script), f(a.TaxFont), f(a.TabIndex), f(a.TabStop);
    f(a.Width), f(a.Height), f(a.X), f(a.Y), f(a.frX), f(a.frY);
    f(a.IsCalculated), f(a.Legitimate), f(a.IMMUTABLE), f(a.Language), f(a.DataEntry), f(a.Name);
    f(a.JumpPageName), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, RadioButtonArgs>) {
    f(a.Script), f(a.TaxFont), f(a.TabIndex), f(a.Displayability), f(a.TabStop), f(a.IsCalculated);
    f(a.Width), f(a.Height), f(a.X), f(a.Y), f(a.frX), f(a.frY);
    f(a.GroupName), f(a.DataEntry), f(a.Legitimate), f(a.IMMUTABLE), f(a.Name), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, ComboboxArgs>) {
    f(a.Script), f(a.ComboScript), f(a.TabIndex);
    f(a.Width), f(a.Height), f(a.FrWidth), f(a.FrHeight);
    f(a.TaxFont);
    f(a.X), f(a.Y), f(a.frX), f(a.frY), f(a.ValueIndex), f(a.DisplayIndex), f(a.Kerning);
    f(a.IsComboScript), f(a.CollectionName), f(a.Name), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, Pdf417Args>) {
    f(a.Pdf417Index), f(a.Width), f(a.Height), f(a.X), f(a.Y);
    f(a.Name), f(a.TaxFormat);
  } else if constexpr (std::is_same_v<T, RectangleArgs> || std::is_same_v<T, CaptionedRectangleArgs>) {
    f(a.X), f(a.Y), f(a.W), f(a.H), f(a.fX), f(a.fY), f(a.fW), f(a.fH);
    if constexpr (std::is_same_v<T, CaptionedRectangleArgs>) {
      f(a.arcRadius);
      f(a.eCaption), f(a.fCaption), f(a.CaptionFont), f(a.captionTextColor), f(a.captionFillColor), f(a.bodyFillColor);
      f(a.lineWidth), f(a.rectType);
    }
  } else if constexpr (std::is_same_v<T, LineArgs>) {
    f(a.X), f(a.Y), f(a.X1), f(a.Y1), f(a.fX), f(a.fY), f(a.fX1), f(a.fY1);
  } else if constexpr (std::is_same_v<T, ImageArgs>) {
    f(a.Image);
    f(a.X), f(a.Y), f(a.Width), f(a.Height);
  } else if constexpr (std::is_same_v<T, DoNotPrintLineArgs>) {
    f(a.Y), f(a.fY), f(a.Script);
  } else if constexpr (std::is_same_v<T, MeshArgs>) {
    f(a.X), f(a.Y), f(a.fX), f(a.fY), f(a.W), f(a.H), f(a.DecimalWidth), f(a.RowHeight), f(a.Count);
    f(a.DoubleRow);
  } else {
    static_assert(std::is_same_v<T, TargetInfoArgs>);
    f(a.PageLink), f(a.ElementLink), f(a.SuggestedAction), f(a.FSuggestedAction);
  }
}

// Whether a field of a call's arguments goes into the element the call makes (names, scripts,
// format, flags, list, group); the others only lay out and draw its views. A plain label makes
// no element: it is read whole or not at all.
template <class A>
constexpr bool makesElement(const A& a, const void* field) {
  using T = std::remove_const_t<A>;
  auto isOneOf = [field](const auto&... v) { return ((field == static_cast<const void*>(&v)) || ...); };
  if constexpr (std::is_same_v<T, UserEntryFieldArgs>) {
    return isOneOf(a.ScriptSel, a.Name, a.TaxFormat, a.IsCalculated, a.HasScript, a.DataEntry, a.Legitimate);
  } else if constexpr (std::is_same_v<T, ScriptLabelArgs>) {
    return isOneOf(a.Name, a.Text, a.FrText, a.ScriptSel, a.FrScriptSel, a.TaxFormat);
  } else if constexpr (std::is_same_v<T, NullDocumentArgs>) {
    return isOneOf(a.ScriptSel, a.Name, a.TaxFormat);
  } else if constexpr (std::is_same_v<T, PageFunctionArgs>) {
    return isOneOf(a.ScriptSel, a.Name, a.TaxFormat, a.Register);
  } else if constexpr (std::is_same_v<T, CheckBoxArgs>) {
    return isOneOf(a.Script, a.IsCalculated, a.Legitimate, a.DataEntry, a.Name, a.TaxFormat);
  } else if constexpr (std::is_same_v<T, RadioButtonArgs>) {
    return isOneOf(a.Script, a.IsCalculated, a.GroupName, a.DataEntry, a.Legitimate, a.Name, a.TaxFormat);
  } else if constexpr (std::is_same_v<T, ComboboxArgs>) {
    return isOneOf(a.Script, a.ComboScript, a.ValueIndex, a.DisplayIndex, a.Kerning, a.IsComboScript,
                   a.CollectionName, a.Name, a.TaxFormat);
  } else if constexpr (std::is_same_v<T, LabelArgs> || std::is_same_v<T, DataGroupArgs> ||
                       std::is_same_v<T, PageDocumentArgs> || std::is_same_v<T, TargetInfoArgs>) {
    return true;
  } else {
    return false;  // drawn elements: rectangles, lines, images, barcodes, print markers, meshes
  }
}

// Calls f on each field of the arguments that goes into the element (element) or only into its
// views (!element), in argFields' order.
template <class A, class F>
constexpr void partFields(A& a, bool element, F&& f) {
  argFields(a, [&](auto& v) {
    if (makesElement(a, &v) == element) f(v);
  });
}

// Points the argument's texts at copies in the store (strings own their characters already).
template <class A>
void keepTexts(A& a, TextStore& store) {
  if constexpr (!std::is_same_v<A, PageDiagnosticsArgs> && !std::is_same_v<A, TargetInfoArgs>)
    argFields(a, [&](auto& v) {
      if constexpr (std::is_same_v<std::decay_t<decltype(v)>, ArgText>) v = store.keep(v);
    });
}

// One element call of a page: its kind, where its arguments stand in the store of their type
// and, for a grouped call, where its group stands.
struct StoredCall {
  BuilderCallKind kind = BuilderCallKind::Label;
  unsigned args = 0;
  unsigned group = 0;
  bool operator==(const StoredCall&) const = default;
};

// The arguments of a page's calls, one list per argument type: each call takes only the room
// its own arguments need.
template <class V>
struct ArgStores;
template <class... A>
struct ArgStores<std::variant<A...>> {
  std::tuple<std::vector<A>...> lists;
  static constexpr size_t kTypes = sizeof...(A);
  // The place of T's list in lists.
  template <class T>
  static constexpr size_t indexOf() {
    size_t i = 0;
    bool found = false;
    ((found = found || std::is_same_v<T, A>, i += found ? 0 : 1), ...);
    return i;
  }
  template <class T>
  std::vector<T>& of() { return std::get<std::vector<T>>(lists); }
  template <class T>
  const std::vector<T>& of() const { return std::get<std::vector<T>>(lists); }
  bool operator==(const ArgStores&) const = default;
};

struct PageCalls {
  PageDocumentArgs page;            // the page call
  std::vector<StoredCall> calls;    // the element calls, in line order
  ArgStores<BuilderArgs> args;      // their arguments
  std::vector<DataGroupArgs> groups;
  std::vector<std::string> lists;   // the diagnostics lists the page's lines name
  TextStore texts;                  // what the argument texts of a page made at run time view
  bool operator==(const PageCalls&) const = default;

  template <class T>
  const T& at(const StoredCall& c) const { return args.of<T>()[c.args]; }
  const DataGroupArgs& groupOf(const StoredCall& c) const { return groups[c.group]; }
  // Keeps one call (in line order); its texts must outlive the calls (see texts).
  void add(BuilderCallKind kind, BuilderArgs a, const DataGroupArgs& group);
  // The calls as the builder received them.
  std::vector<BuilderCall> builderCalls() const;
};

// Keeps every element call made on it, with copies of their texts (the page call answers
// nothing).
class CallRecorder : public PageBuilder {
public:
  std::vector<BuilderCall> calls;
  TextStore texts;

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

// A page's calls read in place from their stored record (writePageCalls): the arguments of each
// call stay packed in the record (texts as places in its text list) and are laid out for the
// builder as the call is made, so reading a record copies none of them.
struct CallInPlace {
  BuilderCallKind kind = BuilderCallKind::Label;
  unsigned args = 0;   // where its packed arguments start in the record (diagnostics: their index)
  unsigned group = 0;  // where its packed group starts, for a grouped call
  unsigned views = 0;  // where the fields of its views start, when they were read
};

struct PageCallsInPlace {
  std::string_view record;  // the whole record
  std::string_view texts;   // its text list
  PageDocumentArgs page;
  std::vector<CallInPlace> calls;
  std::vector<PageDiagnosticsArgs> diagnostics;
  std::vector<std::string> lists;
  bool views = true;  // the fields of the calls' views were read (else they hold what new arguments hold)

  // The arguments of the call laid out (the diagnostics: a reference to them).
  template <class T>
  std::conditional_t<std::is_same_v<T, PageDiagnosticsArgs>, const T&, T> at(const CallInPlace& c) const;
  DataGroupArgs groupOf(const CallInPlace& c) const;
};

// The calls buildPage makes for the page.
PageCalls pageCalls(const PageDef& page);
// Makes the calls on the builder; answers what the page call answered.
std::any makeCalls(const PageCalls& calls, PageBuilder& builder, const std::any& document);
std::any makeCalls(const PageCallsInPlace& calls, PageBuilder& builder, const std::any& document);

std::string writePageCalls(const PageCalls& calls);
// Throws FormError. The calls' texts are views of the record, which must outlive them. Without
// labels (for a builder without views), the plain labels are read past and left out, and so are
// the fields of every call that only serve its views: they keep the values of arguments made empty.
// Every place the record holds is checked when it is read.
PageCallsInPlace readPageCallsInPlace(const std::string& page, std::string_view record, bool withLabels = true);
PageCalls readPageCalls(const std::string& page, std::string_view record, bool withLabels = true);

// Makes each call of calls (PageCalls or PageCallsInPlace) on the builder, in line order.
template <class Calls>
std::any makeEachCall(const Calls& calls, PageBuilder& b, const std::any& doc) {
  using K = BuilderCallKind;
  std::any pg = b.beginPage(doc, calls.page);
  for (const auto& c : calls.calls) {
    switch (c.kind) {
      case K::GroupedUserEntryField:
        b.addGroupedUserEntryField(pg, doc, calls.template at<UserEntryFieldArgs>(c), calls.groupOf(c));
        break;
      case K::UserEntryField: b.addUserEntryField(pg, doc, calls.template at<UserEntryFieldArgs>(c)); break;
      case K::Label: b.addLabel(pg, doc, calls.template at<LabelArgs>(c)); break;
      case K::ScriptLabel: b.addScriptLabel(pg, doc, calls.template at<ScriptLabelArgs>(c)); break;
      case K::GroupedHiddenCell:
        b.addGroupedHiddenCell(pg, doc, calls.template at<NullDocumentArgs>(c), calls.groupOf(c));
        break;
      case K::HiddenCell: b.addHiddenCell(pg, doc, calls.template at<NullDocumentArgs>(c)); break;
      case K::GroupedPageFunction:
        b.addGroupedPageFunction(pg, doc, calls.template at<PageFunctionArgs>(c), calls.groupOf(c));
        break;
      case K::PageFunction: b.addPageFunction(pg, doc, calls.template at<PageFunctionArgs>(c)); break;
      case K::GroupedCheckBox:
        b.addGroupedCheckBox(pg, doc, calls.template at<CheckBoxArgs>(c), calls.groupOf(c));
        break;
      case K::CheckBox: b.addCheckBox(pg, doc, calls.template at<CheckBoxArgs>(c)); break;
      case K::GroupedRadioButton:
        b.addGroupedRadioButton(pg, doc, calls.template at<RadioButtonArgs>(c), calls.groupOf(c));
        break;
      case K::RadioButton: b.addRadioButton(pg, doc, calls.template at<RadioButtonArgs>(c)); break;
      case K::GroupedComboBox:
        b.addGroupedComboBox(pg, doc, calls.template at<ComboboxArgs>(c), calls.groupOf(c));
        break;
      case K::ComboBox: b.addComboBox(pg, doc, calls.template at<ComboboxArgs>(c)); break;
      case K::Pdf417: b.addPdf417(pg, doc, calls.template at<Pdf417Args>(c)); break;
      case K::CaptionedRectangle:
        b.addCaptionedRectangle(pg, doc, calls.template at<CaptionedRectangleArgs>(c));
        break;
      case K::Rectangle: b.addRectangle(pg, doc, calls.template at<RectangleArgs>(c)); break;
      case K::Line: b.addLine(pg, doc, calls.template at<LineArgs>(c)); break;
      case K::Image: b.addImage(pg, doc, calls.template at<ImageArgs>(c)); break;
      case K::ScriptedDoNotPrintLine:
        b.addScriptedDoNotPrintLine(pg, doc, calls.template at<DoNotPrintLineArgs>(c));
        break;
      case K::DoNotPrintLine: b.addDoNotPrintLine(pg, doc, calls.template at<DoNotPrintLineArgs>(c)); break;
      case K::Mesh: b.addMesh(pg, doc, calls.template at<MeshArgs>(c)); break;
      case K::PageDiagnostics: {
        const PageDiagnosticsArgs& d = calls.template at<PageDiagnosticsArgs>(c);
        b.registerPageDiagnostics(doc, d.PageName, d.Diags);
        break;
      }
    }
  }
  return pg;
}

}  // namespace ld::formula
