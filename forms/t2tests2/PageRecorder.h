/*
 * Stands in for a real page builder: a layout run against it draws nothing and leaves copies of
 * its arguments in public lists for a test to inspect. A page call sets the page record, element
 * calls append to the list of their kind or raise a counter, and those recorded as value holders
 * also add their name to cells, which keeps the order across kinds. Overloads with data group
 * arguments hand over to the plain ones, so an element is recorded once either way. Nothing is
 * reset, so use a new recorder for each layout.
 */
#pragma once
// A page builder that keeps the arguments of every call, by kind, in creation order.
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"

namespace ld::t2test {

class PageRecorder : public PageBuilder {
public:
  // Arguments of the latest page call; a second one replaces them while the lists go on growing.
  PageDocumentArgs page;
  // Set only by the initializer that takes SplitPage; it tells which of the two ran, since both
  // store their arguments in page.
  bool splitVariant = false;
  std::vector<std::string> cells;     // names of the value-holding elements, in creation order
  std::vector<std::string> tabStops;  // fields, check boxes and radio buttons with a tab stop
  std::vector<UserEntryFieldArgs> fields;
  std::vector<NullDocumentArgs> hidden;
  std::vector<PageFunctionArgs> functions;
  std::vector<LabelArgs> labels;
  std::vector<ScriptLabelArgs> scriptLabels;
  std::vector<CheckBoxArgs> checks;
  std::vector<RadioButtonArgs> radios;
  std::vector<ComboboxArgs> combos;
  std::vector<CaptionedRectangleArgs> boxes;
  std::vector<RectangleArgs> rects;
  std::vector<LineArgs> lines;
  int others = 0;  // images, barcodes, do-not-print lines, meshes, diagnostics

  // The lookups by name return null when the name is absent and the first match when it is
  // repeated. The pointer goes into the vector, so take it once the layout has finished: a further
  // push_back may move the elements.
  const UserEntryFieldArgs* field(const std::string& n) const { return find(fields, n); }
  const NullDocumentArgs* hiddenCell(const std::string& n) const { return find(hidden, n); }
  const CheckBoxArgs* check(const std::string& n) const { return find(checks, n); }
  const RadioButtonArgs* radio(const std::string& n) const { return find(radios, n); }
  const ComboboxArgs* combo(const std::string& n) const { return find(combos, n); }
  // Matches Text exactly, not FrText, and sees only plain labels; script labels are in their own
  // list.
  const LabelArgs* labelWithText(const std::string& text) const {
    for (auto& l : labels)
      if (l.Text == text) return &l;
    return nullptr;
  }

  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    page = a;
    splitVariant = true;
    // The answer is a std::any holding a std::string, page:T2_1 for a page named T2_1. The
    // recorder ignores the std::any arguments of the element calls, so it does not matter here
    // whether this comes back in them.
    return std::string("page:" + a.Name);
  }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    page = a;
    return std::string("page:" + a.Name);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a, const DataGroupArgs&) override {
    // The data group arguments are dropped and the plain overload does the recording, so a grouped
    // and an ungrouped field leave the same kind of entry. Pushing here as well would list the
    // field twice.
    initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(p, d, a);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a) override {
    fields.push_back(a);
    // The name is kept beside the full arguments because the lists by kind lose the order between,
    // say, a field and a check box.
    cells.push_back(a.Name);
    // Tab stops are listed in creation order, not sorted by TabIndex.
    if (a.TabStop) tabStops.push_back(a.Name);
  }
  void initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(
      const std::any&, const std::any&, const LabelArgs& a) override {
    labels.push_back(a);
  }
  void initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(
      const std::any&, const std::any&, const ScriptLabelArgs& a) override {
    // A script label has a script selector yet is treated as text, so its name stays out of cells.
    scriptLabels.push_back(a);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs&) override {
    initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(p, d, a);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                           const NullDocumentArgs& a) override {
    // Hidden cells count as value holders but have no tab stop to record.
    hidden.push_back(a);
    cells.push_back(a.Name);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const PageFunctionArgs& a, const DataGroupArgs&) override {
    initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(p, d, a);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a) override {
    functions.push_back(a);
    cells.push_back(a.Name);
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs&) override {
    initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(p, d, a);
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a) override {
    checks.push_back(a);
    cells.push_back(a.Name);
    // Check boxes share this list with fields and radio buttons, so its order runs across the
    // three kinds.
    if (a.TabStop) tabStops.push_back(a.Name);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const RadioButtonArgs& a, const DataGroupArgs&) override {
    initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(p, d, a);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a) override {
    radios.push_back(a);
    // Each button adds its own Name, not its GroupName, so a group of three gives three entries in
    // cells.
    cells.push_back(a.Name);
    if (a.TabStop) tabStops.push_back(a.Name);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const ComboboxArgs& a, const DataGroupArgs&) override {
    initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(p, d, a);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a) override {
    combos.push_back(a);
    // Unlike the other entry elements, a combo box adds nothing to tabStops: its initializer
    // carries a TabIndex but no TabStop.
    cells.push_back(a.Name);
  }
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                      const Pdf417Args&) override {
    // A barcode is only counted, and its Name does not reach cells.
    ++others;
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      const std::any&, const std::any&, const CaptionedRectangleArgs& a) override {
    // Captioned rectangles go to boxes and plain ones to rects, so a count of all rectangles needs
    // both.
    boxes.push_back(a);
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any&, const std::any&, const RectangleArgs& a) override {
    rects.push_back(a);
  }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any&, const std::any&, const LineArgs& a) override {
    lines.push_back(a);
  }
  void initImage_Document_Image_X_Y_Width_Height(const std::any&, const std::any&, const ImageArgs&) override {
    ++others;
  }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    ++others;
  }
  void initDoNotPrintLine_Document_Y_fY(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    ++others;
  }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any&, const std::any&,
                                                                             const MeshArgs&) override {
    ++others;
  }
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string&,
                                          const std::vector<DiagnosticInfoArgs>&) override {
    // One call adds one, whatever the number of diagnostics in its list.
    ++others;
  }

private:
  template <class T>
  static const T* find(const std::vector<T>& v, const std::string& n) {
    // The scan runs in creation order, which makes the first of two equal names win. The loop
    // variable must stay a reference, or the address returned would be that of a local copy.
    for (auto& a : v)
      if (a.Name == n) return &a;
    return nullptr;
  }
};

}  // namespace ld::t2test
