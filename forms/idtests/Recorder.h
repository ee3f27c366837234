/*
 * Records what a page sends to its builder so that a test can inspect it afterwards. Every call
 * except page initialisation adds an entry to one log, in the order received. Some kinds also keep
 * a copy of their arguments in a vector of their own, and the log entry's index leads to that
 * copy. Variants that take a data group are recorded like the plain ones and also raise a counter,
 * while the group arguments are dropped. Page initialisation stays out of the log and keeps the
 * latest arguments and a call count.
 */
#pragma once
// A page builder that keeps the arguments of every call, by kind, in creation order.
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"

namespace ld::idtests {

// Field, Label, ScriptLabel, Null, Radio, Combo and Frame have a vector of stored arguments.
// PageFunction, Check, Other and Diags exist only in the log. Other gathers PDF417 codes, plain
// rectangles, lines, images, do-not-print lines and meshes.
enum class Kind { Field, Label, ScriptLabel, Null, PageFunction, Check, Radio, Combo, Frame, Other, Diags };

struct Call {
  Kind kind;
  // Empty for frames, plain rectangles, lines, images, do-not-print lines and meshes; for Diags it
  // is the page name.
  std::string name;
  // Always 0 for PageFunction, Check, Other and Diags, which have no vector, so it must not be
  // used as a position for those.
  size_t index;  // into the vector of its kind
};

class Recorder : public PageBuilder {
public:
  // Overwritten by each page call, so it holds the latest one; pageCalls tells whether there was
  // none or more than one.
  PageDocumentArgs page;
  int pageCalls = 0;
  std::vector<UserEntryFieldArgs> fields;
  std::vector<LabelArgs> labels;
  std::vector<ScriptLabelArgs> scriptLabels;
  std::vector<NullDocumentArgs> nulls;
  std::vector<RadioButtonArgs> radios;
  std::vector<ComboboxArgs> combos;
  std::vector<CaptionedRectangleArgs> frames;
  std::vector<Call> calls;
  // Raised by the variants that take DataGroupArgs: fields, null documents, page functions, check
  // boxes, radio buttons and combo boxes. If two of five fields are grouped, this is 2 and fields
  // still holds five.
  int grouped = 0;  // row-group variants

  size_t count(Kind k) const {
    size_t n = 0;
    // The comparison adds 1 for a match and 0 otherwise. Counting the log rather than the vectors
    // makes this work for kinds without a vector too.
    for (auto& c : calls) n += c.kind == k;
    return n;
  }
  template <class T>
  static const T* find(const std::vector<T>& v, const std::string& name) {
    // The first match wins, so a later element with the same name is not reachable here. The
    // pointer leads into the vector and may become invalid when another element of that kind is
    // recorded, so search after the page has been built.
    for (auto& a : v)
      if (a.Name == name) return &a;
    return nullptr;
  }

  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    page = a;
    ++pageCalls;
    // The prefix tells which variant ran: a page named S8 gives "page:S8" here and "nosplit:S8"
    // from the variant below. The value inside the std::any is a std::string, and a cast must ask
    // for exactly that type.
    return std::string("page:" + a.Name);
  }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    page = a;
    ++pageCalls;
    return std::string("nosplit:" + a.Name);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a, const DataGroupArgs&) override {
    // The counter is the only trace of the data group; its name, index and record number cannot be
    // checked later.
    ++grouped;
    add(fields, a, Kind::Field, a.Name);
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
      const std::any&, const std::any&, const NullDocumentArgs& a, const DataGroupArgs&) override {
    ++grouped;
    add(nulls, a, Kind::Null, a.Name);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                           const NullDocumentArgs& a) override {
    add(nulls, a, Kind::Null, a.Name);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a, const DataGroupArgs&) override {
    ++grouped;
    // Only the name is kept for page functions, and the 0 is a filler, not a position.
    calls.push_back({Kind::PageFunction, a.Name, 0});
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a) override {
    calls.push_back({Kind::PageFunction, a.Name, 0});
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a, const DataGroupArgs&) override {
    ++grouped;
    // Check boxes are logged by name alone, unlike radio buttons, whose full arguments are stored.
    calls.push_back({Kind::Check, a.Name, 0});
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a) override {
    calls.push_back({Kind::Check, a.Name, 0});
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a, const DataGroupArgs&) override {
    ++grouped;
    add(radios, a, Kind::Radio, a.Name);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a) override {
    add(radios, a, Kind::Radio, a.Name);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs&) override {
    ++grouped;
    add(combos, a, Kind::Combo, a.Name);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a) override {
    add(combos, a, Kind::Combo, a.Name);
  }
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                      const Pdf417Args& a) override {
    // This is the one call that logs Other with a name taken from its arguments, which sets it
    // apart from the unnamed entries.
    calls.push_back({Kind::Other, a.Name, 0});
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      const std::any&, const std::any&, const CaptionedRectangleArgs& a) override {
    // Frames are logged without a name, so reach them through the index in the log or their
    // position in the vector.
    add(frames, a, Kind::Frame, "");
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any&, const std::any&, const RectangleArgs&) override {
    // The arguments are dropped, and the entry shows only that something was created at this
    // point. One plain rectangle and two lines leave three identical entries.
    calls.push_back({Kind::Other, "", 0});
  }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any&, const std::any&, const LineArgs&) override {
    calls.push_back({Kind::Other, "", 0});
  }
  void initImage_Document_Image_X_Y_Width_Height(const std::any&, const std::any&, const ImageArgs&) override {
    calls.push_back({Kind::Other, "", 0});
  }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({Kind::Other, "", 0});
  }
  void initDoNotPrintLine_Document_Y_fY(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({Kind::Other, "", 0});
  }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any&, const std::any&,
                                                                             const MeshArgs&) override {
    calls.push_back({Kind::Other, "", 0});
  }
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string& pageName,
                                          const std::vector<DiagnosticInfoArgs>&) override {
    // One entry for each registration, however many diagnostics the list holds, so
    // count(Kind::Diags) does not give the number of diagnostics.
    calls.push_back({Kind::Diags, pageName, 0});
  }

private:
  template <class T>
  void add(std::vector<T>& v, const T& a, Kind k, const std::string& name) {
    // The log entry must come before push_back, because v.size() is then the position the copy is
    // about to take. With two fields stored, the entry gets index 2 and the copy becomes
    // fields[2]; the other order would record 3.
    calls.push_back({k, name, v.size()});
    v.push_back(a);
  }
};

}  // namespace ld::idtests
