/*
 * Implements PageBuilder by storing the arguments it is handed, so that tests can ask afterwards
 * what a page requested. An element with a Kind of its own goes through add, which puts its
 * arguments in the vector of that kind and a Call in calls; calls is thus the one place that keeps
 * the order across kinds. The order queries walk calls and, where they need arguments, follow a
 * call's index back into the matching vector. Those indexes hold only while both sides grow
 * together. Pages go through addPage and leave no Call.
 */
#pragma once
// A page builder that keeps every call's arguments, by kind and in creation order.
#include <any>
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"

namespace ld::testing {

// Frame: captioned rectangle. Other: plain rectangle, image, barcode, do-not-print line, mesh.
enum class Kind { Field, Label, ScriptLabel, Null, PageFunction, Check, Radio, Combo, Frame, Line, Other, Diags };

// One builder call, small enough to keep in a single ordered list while the bulky arguments stay
// in typed vectors.
struct Call {
  Kind kind;
  std::string name;
  // For Diags this is a position in registered. Rectangles and barcodes are stored in rects and
  // barcodes, but their calls have kind Other and index 0, so the index does not lead to their
  // arguments.
  size_t index;  // into the vector of its kind (0 for kinds kept only as calls)
  // True when the element came through the variant that also takes DataGroupArgs.
  bool grouped = false;
};

class PageCallRecorder : public PageBuilder {
public:
  // Overwritten by each page call; pages keeps the earlier ones.
  PageDocumentArgs page;  // the last page record
  std::vector<PageDocumentArgs> pages;
  // Set by the SplitPage variant and not reset by a later plain page, so it says that some page
  // used that variant, not which one.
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
  std::vector<std::string> registeredPages;
  std::vector<std::vector<DiagnosticInfoArgs>> registered;
  std::vector<DiagnosticInfoArgs> diags;  // the last registered list
  std::string diagsPage;
  std::vector<Call> calls;
  // Raised in add for grouped elements. The grouped variants also push to groupArgs, so this count
  // and the size of groupArgs stay equal.
  int grouped = 0;  // row-group variants
  std::vector<std::pair<std::string, DataGroupArgs>> groupArgs;  // each grouped element with its group
  // Differs from count(Kind::Other): diagnostics raise it under their own kind, while plain
  // rectangles are recorded as Other without raising it. One image, two rectangles and one
  // diagnostics list give others 2 and count(Kind::Other) 3.
  int others = 0;   // images, barcodes, do-not-print lines, meshes, diagnostics
  std::vector<Pdf417Args> barcodes;

  size_t count(Kind k) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise.
    for (auto& c : calls) n += c.kind == k;
    return n;
  }

  // Names of the elements that hold a value, script labels included, in creation order.
  std::vector<std::string> cellOrder() const {
    // Works by exclusion, so a kind newly added to Kind appears here unless it is added to the
    // test below. valueCells names the kinds it accepts and would leave the new one out.
    std::vector<std::string> out;
    for (auto& c : calls)
      if (c.kind != Kind::Label && c.kind != Kind::Frame && c.kind != Kind::Line && c.kind != Kind::Other &&
          c.kind != Kind::Diags)
        out.push_back(c.name);
    return out;
  }
  // Names of the value-holding elements without script labels, in creation order.
  std::vector<std::string> valueCells() const {
    // Hidden cells (Kind::Null) and page functions count as value holders here although tabStops
    // passes over them.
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
    // Indexing the typed vectors is within bounds because calls of these three kinds are made by
    // add alone, which stores the arguments in the same step. Combo boxes are not considered.
    for (auto& c : calls)
      if ((c.kind == Kind::Field && fields[c.index].TabStop) || (c.kind == Kind::Check && checks[c.index].TabStop) ||
          (c.kind == Kind::Radio && radios[c.index].TabStop))
        out.push_back(c.name);
    return out;
  }

  // Shared by the lookups below. With duplicate names the first recorded element wins, and an
  // unknown name gives null. The pointer refers to an element of the recorder's own vector, so
  // recording another element of that kind may invalidate it; look things up after the page is
  // built.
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
  // Compares the whole text exactly and searches plain labels only, so a script label with the
  // same text is not found. The first match wins.
  const LabelArgs* labelWithText(const std::string& text) const {
    for (auto& l : labels)
      if (l.Text == text) return &l;
    return nullptr;
  }

  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    // Must be noted here, because addPage is shared by both page variants and cannot tell them
    // apart.
    splitVariant = true;
    return addPage(a);
  }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    return addPage(a);
  }
  // The grouped variants follow one pattern: the group is stored in groupArgs under the element's
  // name, and the element goes into the same vector as its ungrouped form. Passing true to add
  // marks the call and raises the grouped count, so both steps are needed to keep groupArgs and
  // grouped in line.
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(fields, a, Kind::Field, a.Name, true);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a) override {
    add(fields, a, Kind::Field, a.Name);
  }
  void initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(
      const std::any&, const std::any&, const LabelArgs& a) override {
    add(labels, a, Kind::Label, a.Name);
  }
  void initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(
      const std::any&, const std::any&, const ScriptLabelArgs& a) override {
    add(scriptLabels, a, Kind::ScriptLabel, a.Name);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const NullDocumentArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(nulls, a, Kind::Null, a.Name, true);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                           const NullDocumentArgs& a) override {
    add(nulls, a, Kind::Null, a.Name);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(pageFunctions, a, Kind::PageFunction, a.Name, true);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a) override {
    add(pageFunctions, a, Kind::PageFunction, a.Name);
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(checks, a, Kind::Check, a.Name, true);
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a) override {
    add(checks, a, Kind::Check, a.Name);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(radios, a, Kind::Radio, a.Name, true);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a) override {
    add(radios, a, Kind::Radio, a.Name);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs& g) override {
    groupArgs.push_back({a.Name, g});
    add(combos, a, Kind::Combo, a.Name, true);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a) override {
    add(combos, a, Kind::Combo, a.Name);
  }
  // The arguments are kept in barcodes, but the call is an Other with index 0; read barcodes
  // directly to get at them.
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                      const Pdf417Args& a) override {
    barcodes.push_back(a);
    other(a.Name);
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      const std::any&, const std::any&, const CaptionedRectangleArgs& a) override {
    // Frames and lines are recorded with an empty name, so they can be found through their index
    // or vector but not by name.
    add(frames, a, Kind::Frame, "");
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any&, const std::any&, const RectangleArgs& a) override {
    rects.push_back(a);
    // Pushes the call itself instead of using other, which would also raise others.
    calls.push_back({Kind::Other, "", 0});
  }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any&, const std::any&, const LineArgs& a) override {
    add(lines, a, Kind::Line, "");
  }
  void initImage_Document_Image_X_Y_Width_Height(const std::any&, const std::any&, const ImageArgs&) override {
    other("");
  }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    other("");
  }
  void initDoNotPrintLine_Document_Y_fY(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    other("");
  }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any&, const std::any&,
                                                                             const MeshArgs&) override {
    other("");
  }
  // Keeps the full history in registeredPages and registered, which run in parallel, and the
  // latest list in diagsPage and diags. The Call carries the page name where an element would
  // carry its own.
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string& pageName,
                                          const std::vector<DiagnosticInfoArgs>& list) override {
    registeredPages.push_back(pageName);
    registered.push_back(list);
    diagsPage = pageName;
    diags = list;
    ++others;
    // The list is already stored at this point, so its position is the size less one: after the
    // second registration the size is 2 and the index 1.
    calls.push_back({Kind::Diags, pageName, registered.size() - 1});
  }

private:
  // Returns a text handle built from the page name, so a page named P yields "page:P". The element
  // methods ignore the handles they are given, so elements are not tied to a page here.
  std::any addPage(const PageDocumentArgs& a) {
    page = a;
    pages.push_back(a);
    ++pageCalls;
    return std::string("page:" + a.Name);
  }
  // Records an element in its typed vector and in calls as one step, which is what keeps
  // Call::index usable.
  template <class T>
  void add(std::vector<T>& v, const T& a, Kind k, const std::string& name, bool inGroup = false) {
    if (inGroup) ++grouped;
    // The size is read before the push, so it is the position the element is about to take: with
    // two fields stored, the third gets index 2. Swapping these two lines would make each index
    // one too high.
    calls.push_back({k, name, v.size(), inGroup});
    v.push_back(a);
  }
  // For calls whose arguments are not reachable through the index; it leaves just the kind and,
  // for barcodes, the name.
  void other(const std::string& name) {
    ++others;
    calls.push_back({Kind::Other, name, 0});
  }
};

}  // namespace ld::testing
