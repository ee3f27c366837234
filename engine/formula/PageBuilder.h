#pragma once
// The page builder as a page file's layout builder sees it: one call per element, in line
// order, with constant arguments. GenHelper implements it; tests record the calls.
//
// Arguments are plain structures named after the builder's argument labels. Geometry is in
// form units (96 per inch), unscaled. An empty text stands for an absent one (no script,
// no jump page, no background file). Fonts, formatters and colours are style names
// ("Font1", "CurrencyFormatter2", "Color1"), to be resolved by the builder.
//
// The texts of element calls are views (ArgText): of the page's stored record, of literals or
// of strings the maker keeps. A builder that keeps arguments past the call copies their texts.
//
// "<Page>_Func:" takes OpArgs{ PageBuilder*, document }: the first holds exactly a
// `ld::PageBuilder*` (cast a derived builder first: std::any does not convert), the second
// is handed unchanged to every call as `document`. It answers what the page call answered.
#include <any>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace ld {

// A text of an element call's arguments: a view of characters that outlive the arguments' use.
// A temporary string cannot be given (its characters would be gone at the end of the statement).
class ArgText : public std::string_view {
public:
  constexpr ArgText() = default;
  constexpr ArgText(const char* s) : std::string_view(s) {}
  constexpr ArgText(std::string_view s) : std::string_view(s) {}
  ArgText(const std::string& s) : std::string_view(s) {}
  ArgText(std::string&&) = delete;
  std::string str() const { return std::string(data(), size()); }
  operator std::string() const { return str(); }  // a copy, for callers that take strings
};
inline std::string operator+(std::string a, ArgText b) { return a.append(b); }
inline std::string operator+(ArgText a, const std::string& b) { return a.str() + b; }
inline std::string operator+(const char* a, ArgText b) { return a + b.str(); }
inline std::string operator+(ArgText a, const char* b) { return a.str() + b; }

struct PageDocumentArgs {
  bool Visible = true;
  bool SplitPage = true;
  int Width = 0, Height = 0, PrnDepth = 0;
  std::string PrintSelector;
  std::string Name;
  std::string PdfFile;
  int PdfIndex = 0;
  std::string FrPdfFile;
  int frPdfIndex = 0;
  std::string Title, FTitle, Tooltip, FTooltip;
  std::string ValidityCell;
  std::string HelpID;
  bool operator==(const PageDocumentArgs&) const = default;
};

// Row-group registration of a cell; no group when DataGroupName is empty.
struct DataGroupArgs {
  ArgText DataGroupName;
  int FieldIndex = 0;
  bool GroupOrigin = false;
  int RecordNumber = 0;
  bool operator==(const DataGroupArgs&) const = default;
};

// Texts, then numbers, then flags: no padding between them (the stored order is argFields').
struct UserEntryFieldArgs {
  ArgText ScriptSel;
  ArgText TaxFont;
  ArgText Language = "Both";
  ArgText Name;
  ArgText MinDate, MaxDate;
  ArgText JumpPageName;
  ArgText TaxFormat;
  int TabIndex = 0;
  int Width = 0, Height = 0, FrWidth = 0, FrHeight = 0;
  int X = 0, Y = 0, frX = 0, frY = 0;
  int Kerning = 0;
  int ExtendedDays = 0;
  int HAlign = 1, VAlign = 3;
  int ExtraSpaceWidth = -1, DecimalSpaceWidth = -1;
  bool Visible = true;
  bool TabStop = false;
  bool DataEntry = false, Legitimate = false, IMMUTABLE = false, ZSuppress = false;
  bool HasScript = false, IsCalculated = false;
  bool UseExtraSpace = false, MultiLine = false;
  bool operator==(const UserEntryFieldArgs&) const = default;
};

struct LabelArgs {
  int Width = 0, Height = 0, FrWidth = 0, FrHeight = 0;
  ArgText TaxFont;
  bool Inverted = false;
  int X = 0, Y = 0, frX = 0, frY = 0;
  ArgText Name;
  ArgText Text, FrText;
  int HAlign = 1, VAlign = 2;
  bool UnderLine = false, PdfText = false;
  bool operator==(const LabelArgs&) const = default;
};

struct ScriptLabelArgs : LabelArgs {
  ArgText ScriptSel, FrScriptSel;
  ArgText TaxFormat;
  bool operator==(const ScriptLabelArgs&) const = default;
};

struct NullDocumentArgs {
  ArgText ScriptSel;
  int Width = 0, Height = 0, X = 0, Y = 0;
  ArgText Name;
  ArgText TaxFormat;
  bool operator==(const NullDocumentArgs&) const = default;
};

struct PageFunctionArgs : NullDocumentArgs {
  bool Register = true;
  bool operator==(const PageFunctionArgs&) const = default;
};

struct CheckBoxArgs {
  ArgText Script;
  ArgText TaxFont;
  int TabIndex = 0;
  bool TabStop = false;
  int Width = 0, Height = 0, X = 0, Y = 0, frX = 0, frY = 0;
  bool IsCalculated = false, Legitimate = false, IMMUTABLE = false;
  ArgText Language = "Both";
  bool DataEntry = false;
  ArgText Name;
  ArgText JumpPageName;
  ArgText TaxFormat;
  bool operator==(const CheckBoxArgs&) const = default;
};

struct RadioButtonArgs {
  ArgText Script;
  ArgText TaxFont;
  int TabIndex = 0;
  ArgText Displayability = "Both";
  bool TabStop = false;
  bool IsCalculated = false;
  int Width = 0, Height = 0, X = 0, Y = 0, frX = 0, frY = 0;
  ArgText GroupName;
  bool DataEntry = false, Legitimate = false, IMMUTABLE = false;
  ArgText Name;
  ArgText TaxFormat;
  bool operator==(const RadioButtonArgs&) const = default;
};

struct ComboboxArgs {
  ArgText Script, ComboScript;
  int TabIndex = 0;
  int Width = 0, Height = 0, FrWidth = 0, FrHeight = 0;
  ArgText TaxFont;
  int X = 0, Y = 0, frX = 0, frY = 0;
  int ValueIndex = 0, DisplayIndex = 0;
  int Kerning = 0;
  bool IsComboScript = false;
  ArgText CollectionName;
  ArgText Name;
  ArgText TaxFormat;
  bool operator==(const ComboboxArgs&) const = default;
};

struct Pdf417Args {
  int Pdf417Index = 0;
  int Width = 0, Height = 0, X = 0, Y = 0;
  ArgText Name;
  ArgText TaxFormat;
  bool operator==(const Pdf417Args&) const = default;
};

struct RectangleArgs {
  int X = 0, Y = 0, W = 0, H = 0, fX = 0, fY = 0, fW = 0, fH = 0;
  bool operator==(const RectangleArgs&) const = default;
};

struct CaptionedRectangleArgs : RectangleArgs {
  int arcRadius = 0;
  ArgText eCaption, fCaption;
  ArgText CaptionFont;
  ArgText captionTextColor, captionFillColor, bodyFillColor;
  int lineWidth = 1;
  int rectType = 0;
  bool operator==(const CaptionedRectangleArgs&) const = default;
};

struct LineArgs {
  int X = 0, Y = 0, X1 = 0, Y1 = 0, fX = 0, fY = 0, fX1 = 0, fY1 = 0;
  bool operator==(const LineArgs&) const = default;
};

struct ImageArgs {
  ArgText Image;
  int X = 0, Y = 0, Width = 0, Height = 0;
  bool operator==(const ImageArgs&) const = default;
};

struct DoNotPrintLineArgs {
  int Y = 0, fY = 0;
  ArgText Script;
  bool operator==(const DoNotPrintLineArgs&) const = default;
};

struct MeshArgs {
  int X = 0, Y = 0, fX = 0, fY = 0, W = 0, H = 0;
  int DecimalWidth = 0, RowHeight = 0, Count = 0;
  bool DoubleRow = false;
  bool operator==(const MeshArgs&) const = default;
};

struct TargetInfoArgs {
  std::string PageLink, ElementLink;
  std::string SuggestedAction, FSuggestedAction;
  bool operator==(const TargetInfoArgs&) const = default;
};

// What a builder made from arguments it was handed, kept with them so that a later call with
// the same arguments takes it instead of making it again. Arguments handed to a builder are
// not changed afterwards; a copy of them starts without it (it may be changed before use),
// and it is no part of what the arguments are.
class MadeFromArgs {
public:
  MadeFromArgs() = default;
  MadeFromArgs(const MadeFromArgs&) {}
  MadeFromArgs& operator=(const MadeFromArgs&) {
    made_.reset();
    maker_ = nullptr;
    return *this;
  }
  bool operator==(const MadeFromArgs&) const { return true; }
  // What the maker (any address of its own) kept; null when it kept nothing.
  std::shared_ptr<const void> made(const void* maker) const { return maker_ == maker ? made_ : nullptr; }
  void keep(const void* maker, std::shared_ptr<const void> made) const {
    maker_ = maker;
    made_ = std::move(made);
  }

private:
  mutable const void* maker_ = nullptr;
  mutable std::shared_ptr<const void> made_;
};

struct DiagnosticInfoArgs {
  std::string Identifier, Form, Page, Category, Severity;
  std::string Title, Desc, FTitle, FDesc;
  std::string Script;                   // condition script selector
  std::vector<TargetInfoArgs> targets;  // made with initTargetInfo and added to the record
  MadeFromArgs made;                    // the record's texts, once a return made them
  bool operator==(const DiagnosticInfoArgs&) const = default;
};

class PageBuilder {
public:
  virtual ~PageBuilder() = default;

  // False when the builder makes no views: plain labels (addLabel) then make nothing and the
  // page's calls may leave them out.
  virtual bool buildsViews() const { return true; }

  // Pages. The first argument is the return document handed to "<Page>_Func:"; the answer
  // is the page document, which every later call receives as `page`.
  virtual std::any beginPage(
      const std::any& document, const PageDocumentArgs& a) = 0;
  virtual std::any beginSplitPage(
      const std::any& document, const PageDocumentArgs& a) = 0;

  // Fields.
  virtual void addGroupedUserEntryField(
      const std::any& page, const std::any& document, const UserEntryFieldArgs& a, const DataGroupArgs& g) = 0;
  virtual void addUserEntryField(
      const std::any& page, const std::any& document, const UserEntryFieldArgs& a) = 0;

  // Labels.
  virtual void addLabel(
      const std::any& page, const std::any& document, const LabelArgs& a) = 0;
  virtual void addScriptLabel(
      const std::any& page, const std::any& document, const ScriptLabelArgs& a) = 0;

  // Cells without a view and page functions.
  virtual void addGroupedHiddenCell(
      const std::any& page, const std::any& document, const NullDocumentArgs& a, const DataGroupArgs& g) = 0;
  virtual void addHiddenCell(
      const std::any& page, const std::any& document, const NullDocumentArgs& a) = 0;
  virtual void addGroupedPageFunction(
      const std::any& page, const std::any& document, const PageFunctionArgs& a, const DataGroupArgs& g) = 0;
  virtual void addPageFunction(
      const std::any& page, const std::any& document, const PageFunctionArgs& a) = 0;

  // Check boxes, radio buttons, pick lists.
  virtual void addGroupedCheckBox(
      const std::any& page, const std::any& document, const CheckBoxArgs& a, const DataGroupArgs& g) = 0;
  virtual void addCheckBox(
      const std::any& page, const std::any& document, const CheckBoxArgs& a) = 0;
  virtual void addGroupedRadioButton(
      const std::any& page, const std::any& document, const RadioButtonArgs& a, const DataGroupArgs& g) = 0;
  virtual void addRadioButton(
      const std::any& page, const std::any& document, const RadioButtonArgs& a) = 0;
  virtual void addGroupedComboBox(
      const std::any& page, const std::any& document, const ComboboxArgs& a, const DataGroupArgs& g) = 0;
  virtual void addComboBox(
      const std::any& page, const std::any& document, const ComboboxArgs& a) = 0;

  // Drawn elements.
  virtual void addPdf417(
      const std::any& page, const std::any& document, const Pdf417Args& a) = 0;
  virtual void addCaptionedRectangle(
      const std::any& page, const std::any& document, const CaptionedRectangleArgs& a) = 0;
  virtual void addRectangle(
      const std::any& page, const std::any& document, const RectangleArgs& a) = 0;
  virtual void addLine(
      const std::any& page, const std::any& document, const LineArgs& a) = 0;
  virtual void addImage(
      const std::any& page, const std::any& document, const ImageArgs& a) = 0;
  virtual void addScriptedDoNotPrintLine(
      const std::any& page, const std::any& document, const DoNotPrintLineArgs& a) = 0;
  virtual void addDoNotPrintLine(
      const std::any& page, const std::any& document, const DoNotPrintLineArgs& a) = 0;
  virtual void addMesh(
      const std::any& page, const std::any& document, const MeshArgs& a) = 0;

  // Diagnostics: the records of one list (each made with initDiagnosticInfo and its targets
  // with initTargetInfo), registered for the page where the list's line stands.
  virtual void registerPageDiagnostics(const std::any& document, const std::string& pageName,
                                       const std::vector<DiagnosticInfoArgs>& diags) = 0;
};

}  // namespace ld
