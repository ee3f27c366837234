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

  const CheckBoxArgs* check(const std::string& n) const { return find(checks, n); }
  const LabelArgs* label(const std::string& n) const { return find(labels, n); }
  const ScriptLabelArgs* slabel(const std::string& n) const { return find(slabels, n); }
  const NullDocumentArgs* hidden(const std::string& n) const { return find(hiddens, n); }
  size_t count(const std::string& kind) const {
    size_t n = 0;
    for (auto& c : calls) n += c.kind == kind;
    return n;
  }

  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    pages.push_back(a);
    calls.push_back({"page", a.Name});
    return std::string("page:" + a.Name);
  }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any& d, const PageDocumentArgs& a) override {
    calls.push_back({"page-nosplit", a.Name});
    return initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(d, a);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a, const DataGroupArgs&) override {
    calls.push_back({"field", a.Name});
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      const std::any&, const std::any&, const UserEntryFieldArgs& a) override {
    calls.push_back({"field", a.Name});
  }
  void initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(
      const std::any&, const std::any&, const LabelArgs& a) override {
    labels.push_back(a);
    calls.push_back({"label", a.Name});
  }
  void initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(
      const std::any&, const std::any&, const ScriptLabelArgs& a) override {
    slabels.push_back(a);
    calls.push_back({"slabel", a.Name});
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs&) override {
    initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(p, d, a);
    calls.back().kind = "hidden-group";
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                          const NullDocumentArgs& a) override {
    hiddens.push_back(a);
    calls.push_back({"hidden", a.Name});
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a, const DataGroupArgs&) override {
    calls.push_back({"pfunc", a.Name});
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(
      const std::any&, const std::any&, const PageFunctionArgs& a) override {
    calls.push_back({"pfunc", a.Name});
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs&) override {
    initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(p, d, a);
    calls.back().kind = "check-group";
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      const std::any&, const std::any&, const CheckBoxArgs& a) override {
    checks.push_back(a);
    calls.push_back({"check", a.Name});
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a, const DataGroupArgs&) override {
    calls.push_back({"radio", a.Name});
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      const std::any&, const std::any&, const RadioButtonArgs& a) override {
    calls.push_back({"radio", a.Name});
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs&) override {
    calls.push_back({"combo", a.Name});
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      const std::any&, const std::any&, const ComboboxArgs& a) override {
    calls.push_back({"combo", a.Name});
  }
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&,
                                                                      const Pdf417Args& a) override {
    calls.push_back({"drawn", a.Name});
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      const std::any&, const std::any&, const CaptionedRectangleArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any&, const std::any&, const RectangleArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any&, const std::any&, const LineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initImage_Document_Image_X_Y_Width_Height(const std::any&, const std::any&, const ImageArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initDoNotPrintLine_Document_Y_fY(const std::any&, const std::any&, const DoNotPrintLineArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any&, const std::any&,
                                                                             const MeshArgs&) override {
    calls.push_back({"drawn", ""});
  }
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string& page,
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
  auto cls = ClassRegistry::shared().find(page + "T22013");
  EXPECT_TRUE(cls) << page;
  if (cls) cls->perform(page + "_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  return rec;
}

// The diagnostics list "Diags_<page>" of a page class.
inline std::vector<DiagnosticInfoArgs> list(const std::string& page) {
  registerFormbank();
  auto cls = ClassRegistry::shared().find(page + "T22013");
  if (!cls) return {};
  std::any out = cls->perform("Diags_" + page, {});
  auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&out);
  return records ? *records : std::vector<DiagnosticInfoArgs>{};
}

inline const DiagnosticInfoArgs* record(const std::vector<DiagnosticInfoArgs>& v, const std::string& id) {
  for (auto& d : v)
    if (d.Identifier == id) return &d;
  return nullptr;
}

}  // namespace ld::diagtests
