#include "SamplePage.h"

#include "ElementTestKit.h"

namespace ld::test {

SampleRuns& sampleRuns() {
  static SampleRuns r;
  return r;
}

UserEntryFieldArgs sampleInputArgs() {
  UserEntryFieldArgs a;
  a.Name = "In";
  a.DataEntry = true;
  a.TabStop = true;
  a.Width = 80;
  a.Height = 20;
  a.FrWidth = 96;
  a.FrHeight = 24;
  a.X = 100;
  a.Y = 200;
  a.frX = 120;
  a.frY = 208;
  a.TaxFont = "Font1";
  a.TaxFormat = "Fmt";
  a.JumpPageName = "S1.NetIncome";
  a.Kerning = 9;
  a.ExtraSpaceWidth = 8;
  a.DecimalSpaceWidth = 16;
  a.UseExtraSpace = true;
  return a;
}

UserEntryFieldArgs sampleCalcArgs() {
  UserEntryFieldArgs a;
  a.Name = "Calc";
  a.ScriptSel = "T1_Calc_Script:";
  a.IsCalculated = true;
  a.HasScript = true;
  a.Legtimate = false;
  a.Width = 100;
  a.Height = 20;
  a.FrWidth = 100;
  a.FrHeight = 20;
  a.X = 400;
  a.Y = 200;
  a.frX = 400;
  a.frY = 200;
  a.TaxFont = "Font1";
  a.ZSuppress = true;
  return a;
}

namespace {

void countRun(const std::string& sel) { ++sampleRuns().runs[sel]; }

std::any buildT1(const OpArgs& args) {
  PageBuilder& b = builderOf(args);
  const std::any doc = args.size() > 1 ? args[1] : std::any();
  PageDocumentArgs p;
  p.Name = "T1";
  p.Width = 816;
  p.Height = 1056;
  p.PrnDepth = 1056;
  p.PrintSelector = "PrintT1";
  p.PdfFile = "T1E.pdf";
  p.PdfIndex = 1;
  p.FrPdfFile = "T1F.pdf";
  p.frPdfIndex = 2;
  p.Title = "T1 page";
  p.FTitle = "Page T1";
  p.SplitPage = false;
  std::any pg =
      b.initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
          doc, p);

  b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      pg, doc, sampleInputArgs());

  RadioButtonArgs r;
  r.Name = "R1";
  r.GroupName = "G";
  r.DataEntry = true;
  r.TabStop = false;  // still in the tab chain
  r.Width = 12;
  r.Height = 12;
  r.X = 40;
  r.Y = 300;
  r.frX = 48;
  r.frY = 304;
  r.Displayability = "English";
  b.initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      pg, doc, r);
  r.Name = "R2";
  r.X = 80;
  b.initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      pg, doc, r);
  r.Name = "Other";
  r.GroupName = "H";
  b.initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(
      pg, doc, r);

  b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      pg, doc, sampleCalcArgs());

  UserEntryFieldArgs s;
  s.Name = "Proposed";
  s.ScriptSel = "T1_Proposed_Script:";
  s.DataEntry = true;
  s.HasScript = true;
  s.TabStop = true;
  s.Width = 40;
  s.Height = 20;
  s.X = 10;
  s.Y = 10;
  s.frX = 12;
  s.frY = 10;
  s.FrWidth = 40;
  s.FrHeight = 20;
  b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      pg, doc, s);

  UserEntryFieldArgs hidden;
  hidden.Name = "Invisible";
  hidden.DataEntry = true;
  hidden.TabStop = true;
  hidden.Visible = false;
  b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      pg, doc, hidden);

  CheckBoxArgs c;
  c.Name = "Box";
  c.Script = "T1_Box_Script:";
  c.IsCalculated = true;
  c.Legtimate = true;
  c.TabStop = true;
  c.Width = 12;
  c.Height = 12;
  c.X = 500;
  c.Y = 300;
  c.frX = 520;
  c.frY = 300;
  b.initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(
      pg, doc, c);

  LabelArgs l;
  l.Text = "Net income";
  l.FrText = "Revenu net";
  l.Width = 200;
  l.Height = 16;
  l.FrWidth = 240;
  l.FrHeight = 16;
  l.X = 8;
  l.Y = 100;
  l.frX = 8;
  l.frY = 104;
  l.TaxFont = "Font1";
  b.initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(
      pg, doc, l);

  ScriptLabelArgs sl;
  static_cast<LabelArgs&>(sl) = l;
  sl.Name = "SL";
  sl.Text = "Total {0}";
  sl.FrText = "Total {0} fr";
  sl.ScriptSel = "T1_SL_Script:";
  b.initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(
      pg, doc, sl);

  NullDocumentArgs h;
  h.Name = "H";
  h.ScriptSel = "T1_H_Script:";
  b.initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(pg, doc, h);

  PageFunctionArgs pf;
  pf.Name = "PF";
  pf.ScriptSel = "T1_PF_Script:";
  pf.Register = true;
  b.initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(pg, doc, pf);

  ComboboxArgs cb;
  cb.Name = "Refund";
  cb.CollectionName = "Refund_Code";
  cb.ValueIndex = 0;
  cb.DisplayIndex = 1;
  cb.Width = 100;
  cb.Height = 20;
  cb.FrWidth = 0;  // French size falls back to the English one
  cb.X = 600;
  cb.Y = 400;
  cb.frX = 610;
  cb.frY = 400;
  b.initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(
      pg, doc, cb);

  // A row group of two records on the page.
  for (int rec = 0; rec < 2; ++rec) {
    UserEntryFieldArgs f;
    f.Name = "Amount" + std::to_string(rec);
    f.DataEntry = true;
    DataGroupArgs g{"Lines", 0, true, rec};
    b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(
        pg, doc, f, g);
  }

  CaptionedRectangleArgs box;
  box.X = 10;
  box.Y = 20;
  box.W = 400;
  box.H = 80;
  box.fX = 12;
  box.fY = 20;
  box.fW = 420;
  box.fH = 80;
  box.arcRadius = 5;
  box.eCaption = "Income";
  box.fCaption = "Revenu";
  b.initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(
      pg, doc, box);
  LineArgs line{0, 500, 816, 500, 0, 504, 816, 504};
  b.initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(pg, doc, line);
  DoNotPrintLineArgs dnp{600, 640, ""};
  b.initDoNotPrintLine_Document_Y_fY(pg, doc, dnp);
  ImageArgs img{"logo.png", 0, 0, 10, 10};
  b.initImage_Document_Image_X_Y_Width_Height(pg, doc, img);
  Pdf417Args bar{3, 200, 100, 50, 900, "Bar", ""};
  b.initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(pg, doc, bar);
  b.initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(pg, doc, MeshArgs{});

  DiagnosticInfoArgs d;
  d.Identifier = "T1_Check";
  b.RegisterPageDiagnostics_Page_Diags(doc, "T1", {d, d});
  return pg;
}

std::any buildBcr(const OpArgs& args) {
  PageBuilder& b = builderOf(args);
  const std::any doc = args.size() > 1 ? args[1] : std::any();
  PageDocumentArgs p;
  p.Name = "BCR_2";
  p.Width = 816;
  p.Height = 1056;
  std::any pg =
      b.initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(
          doc, p);
  UserEntryFieldArgs a = sampleInputArgs();
  b.initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(
      pg, doc, a);
  return pg;
}

}  // namespace

void registerSamplePages() {
  auto t1 = registerPageClass("T1");
  t1->addOp("T1_Func:", buildT1);
  t1->addOp("T1_Calc_Script:", [](const OpArgs& a) {
    countRun("Calc");
    assign(a, static_cast<int>(readInt(a, "T1", "In") * 2));
    return std::any();
  });
  t1->addOp("T1_H_Script:", [](const OpArgs& a) {
    countRun("H");
    assign(a, static_cast<int>(readInt(a, "T1", "Calc") + 1));
    return std::any();
  });
  t1->addOp("T1_Proposed_Script:", [](const OpArgs& a) {
    countRun("Proposed");
    assign(a, 7);
    return std::any();
  });
  t1->addOp("T1_PF_Script:", [](const OpArgs& a) {
    countRun("PF");
    assign(a, 1);
    return std::any();
  });
  t1->addOp("T1_Box_Script:", [](const OpArgs& a) {
    countRun("Box");
    contextOf(a).currentDocElementWrap()->setBoolResult(readInt(a, "T1", "In") > 0);
    return std::any();
  });
  t1->addOp("T1_SL_Script:", [](const OpArgs& a) {
    countRun("SL");
    auto& ctx = contextOf(a);
    ctx.currentDocElementWrap()->setStringResult("Total " + std::to_string(readInt(a, "T1", "Calc")));
    return std::any();
  });
  auto bcr = registerPageClass("BCR_2");
  bcr->addOp("BCR_2_Func:", buildBcr);
}

}  // namespace ld::test
