#pragma once
// A page builder that writes each call as one line of text.
#include <string>
#include <vector>

#include "engine/formula/PageBuilder.h"

namespace ld::testing {

class RecordingBuilder : public PageBuilder {
public:
  std::vector<std::string> calls;

  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any&, const PageDocumentArgs& a) override {
    calls.push_back("page " + a.Name + " split=" + b(a.SplitPage) + " vis=" + b(a.Visible) + " " + n(a.Width) + "x" +
                    n(a.Height) + " depth=" + n(a.PrnDepth) + " sel=" + a.PrintSelector + " pdf=" + a.PdfFile + ":" +
                    n(a.PdfIndex) + "/" + a.FrPdfFile + ":" + n(a.frPdfIndex) + " title=" + a.Title + "/" + a.FTitle +
                    " tip=" + a.Tooltip + "/" + a.FTooltip + " valid=" + a.ValidityCell + " help=" + a.HelpID);
    return std::string("page:" + a.Name);
  }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
      const std::any& d, const PageDocumentArgs& a) override {
    calls.push_back("page-nosplit");
    return initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(d, a);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a, const DataGroupArgs& g) override {
    field(p, d, a);
    calls.back() += group(g);
  }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      const std::any& p, const std::any& d, const UserEntryFieldArgs& a) override {
    field(p, d, a);
  }
  void initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(
      const std::any& p, const std::any&, const LabelArgs& a) override {
    calls.push_back(on(p) + "label " + label(a));
  }
  void initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(
      const std::any& p, const std::any&, const ScriptLabelArgs& a) override {
    calls.push_back(on(p) + "slabel " + label(a) + " script=" + a.ScriptSel + " fr=" + a.FrScriptSel + " fmt=" + a.TaxFormat);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const NullDocumentArgs& a, const DataGroupArgs& g) override {
    initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(p, d, a);
    calls.back() += group(g);
  }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any& p, const std::any&,
                                                                           const NullDocumentArgs& a) override {
    calls.push_back(on(p) + "null " + a.Name + " script=" + a.ScriptSel + " fmt=" + a.TaxFormat);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const PageFunctionArgs& a, const DataGroupArgs& g) override {
    initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(p, d, a);
    calls.back() += group(g);
  }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(
      const std::any& p, const std::any&, const PageFunctionArgs& a) override {
    calls.push_back(on(p) + "pfunc " + a.Name + " script=" + a.ScriptSel + " register=" + b(a.Register));
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const CheckBoxArgs& a, const DataGroupArgs& g) override {
    initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(p, d, a);
    calls.back() += group(g);
  }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      const std::any& p, const std::any&, const CheckBoxArgs& a) override {
    calls.push_back(on(p) + "check " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + n(a.frX) + "," +
                    n(a.frY) + " tab=" + b(a.TabStop) + " calc=" + b(a.IsCalculated) + " de=" + b(a.DataEntry) +
                    " immut=" + b(a.IMMUTABLE) + " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " script=" + a.Script +
                    " index=" + n(a.TabIndex));
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const RadioButtonArgs& a, const DataGroupArgs& g) override {
    initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(p, d, a);
    calls.back() += group(g);
  }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      const std::any& p, const std::any&, const RadioButtonArgs& a) override {
    calls.push_back(on(p) + "radio " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " grp=" + a.GroupName +
                    " disp=" + a.Displayability + " tab=" + b(a.TabStop) + " de=" + b(a.DataEntry));
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
      const std::any& p, const std::any& d, const ComboboxArgs& a, const DataGroupArgs& g) override {
    initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(p, d, a);
    calls.back() += group(g);
  }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      const std::any& p, const std::any&, const ComboboxArgs& a) override {
    calls.push_back(on(p) + "combo " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
                    r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " list=" + a.CollectionName + " vi=" + n(a.ValueIndex) +
                    " di=" + n(a.DisplayIndex) + " combo=" + a.ComboScript + " iscombo=" + b(a.IsComboScript));
  }
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any& p, const std::any&,
                                                                      const Pdf417Args& a) override {
    calls.push_back(on(p) + "pdf417 " + a.Name + " idx=" + n(a.Pdf417Index) + " en=" + r(a.X, a.Y, a.Width, a.Height));
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      const std::any& p, const std::any&, const CaptionedRectangleArgs& a) override {
    calls.push_back(on(p) + "box en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH) + " arc=" +
                    n(a.arcRadius) + " caption=" + a.eCaption + "/" + a.fCaption + " font=" + a.CaptionFont +
                    " colors=" + a.captionTextColor + "," + a.captionFillColor + "," + a.bodyFillColor + " lw=" +
                    n(a.lineWidth) + " rt=" + n(a.rectType));
  }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any& p, const std::any&, const RectangleArgs& a) override {
    calls.push_back(on(p) + "rect en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + r(a.fX, a.fY, a.fW, a.fH));
  }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any& p, const std::any&, const LineArgs& a) override {
    calls.push_back(on(p) + "line en=" + r(a.X, a.Y, a.X1, a.Y1) + " fr=" + r(a.fX, a.fY, a.fX1, a.fY1));
  }
  void initImage_Document_Image_X_Y_Width_Height(const std::any& p, const std::any&, const ImageArgs& a) override {
    calls.push_back(on(p) + "image " + a.Image + " en=" + r(a.X, a.Y, a.Width, a.Height));
  }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    calls.push_back(on(p) + "dnp y=" + n(a.Y) + "/" + n(a.fY) + " script=" + a.Script);
  }
  void initDoNotPrintLine_Document_Y_fY(const std::any& p, const std::any&, const DoNotPrintLineArgs& a) override {
    calls.push_back(on(p) + "dnp y=" + n(a.Y) + "/" + n(a.fY));
  }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any& p, const std::any&,
                                                                             const MeshArgs& a) override {
    calls.push_back(on(p) + "mesh en=" + r(a.X, a.Y, a.W, a.H) + " fr=" + n(a.fX) + "," + n(a.fY) + " dw=" +
                    n(a.DecimalWidth) + " rh=" + n(a.RowHeight) + " count=" + n(a.Count) + " double=" + b(a.DoubleRow));
  }
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string& page,
                                          const std::vector<DiagnosticInfoArgs>& diags) override {
    std::string s = "diags " + page;
    for (auto& d : diags) {
      s += " [" + d.Identifier + " form=" + d.Form + " page=" + d.Page + " cat=" + d.Category + " sev=" + d.Severity +
           " " + d.Title + "/" + d.FTitle + " " + d.Desc + "/" + d.FDesc + " script=" + d.Script;
      for (auto& t : d.targets)
        s += " target=" + t.PageLink + "." + t.ElementLink + ":" + t.SuggestedAction + "/" + t.FSuggestedAction;
      s += "]";
    }
    calls.push_back(s);
  }

private:
  static std::string n(int v) { return std::to_string(v); }
  static std::string b(bool v) { return v ? "1" : "0"; }
  static std::string r(int x, int y, int w, int h) { return n(x) + "," + n(y) + "," + n(w) + "," + n(h); }
  static std::string on(const std::any& p) {
    auto s = std::any_cast<std::string>(&p);
    return s && s->rfind("page:", 0) == 0 ? std::string() : std::string("(no page) ");
  }
  static std::string group(const DataGroupArgs& g) {
    return " group=" + g.DataGroupName + ":" + n(g.RecordNumber) + "." + n(g.FieldIndex) + (g.GroupOrigin ? "*" : "");
  }
  static std::string label(const LabelArgs& a) {
    return a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" + r(a.frX, a.frY, a.FrWidth, a.FrHeight) +
           " font=" + a.TaxFont + " text=" + a.Text + "/" + a.FrText + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
           " inv=" + b(a.Inverted) + " u=" + b(a.UnderLine);
  }
  void field(const std::any& p, const std::any&, const UserEntryFieldArgs& a) {
    calls.push_back(on(p) + "field " + a.Name + " en=" + r(a.X, a.Y, a.Width, a.Height) + " fr=" +
                    r(a.frX, a.frY, a.FrWidth, a.FrHeight) + " vis=" + b(a.Visible) + " tab=" + b(a.TabStop) +
                    " de=" + b(a.DataEntry) + " hs=" + b(a.HasScript) + " calc=" + b(a.IsCalculated) + " legit=" +
                    b(a.Legtimate) + " zs=" + b(a.ZSuppress) + " ha=" + n(a.HAlign) + " va=" + n(a.VAlign) +
                    " font=" + a.TaxFont + " fmt=" + a.TaxFormat + " jump=" + a.JumpPageName + " script=" +
                    a.ScriptSel + " index=" + n(a.TabIndex));
  }
};

}  // namespace ld::testing
