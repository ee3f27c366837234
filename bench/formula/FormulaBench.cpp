// Parsing a set of page files and building one copy of each page with a builder that does
// nothing: the cost the formula side adds to loading a return.
#include <benchmark/benchmark.h>

#include <sstream>
#include <string>
#include <vector>

#include "engine/formula/FormLibrary.h"
#include "forms/formbank/Formbank.h"

namespace {

using namespace ld;
using namespace ld::formula;

struct NoOpBuilder : PageBuilder {
  std::any initPageDocument_Visible_SplitPage_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(const std::any&, const PageDocumentArgs&) override { return 1; }
  std::any initPageDocument_Visible_Width_Height_PrnDepth_PrintSelector_Name_PdfFile_PdfIndex_FrPdfFile_frPdfIndex_Title_FTitle_Tooltip_FTooltip_ValidityCell_HelpID(const std::any&, const PageDocumentArgs&) override { return 1; }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const UserEntryFieldArgs&, const DataGroupArgs&) override { ++calls; }
  void initUserEntryFieldDocument_Document_ScriptSel_Visible_TabIndex_TabStop_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_DataEntry_Legtimate_IMMUTABLE_ZSuppress_Language_Kerning_Name_HasScript_IsCalculated_ExtendedDays_MinDate_MaxDate_HAlign_VAlign_JumpPageName_ExtraSpaceWidth_DecimalSpaceWidth_UseExtraSpace_MultiLine_TaxFormat(const std::any&, const std::any&, const UserEntryFieldArgs&) override { ++calls; }
  void initLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText(const std::any&, const std::any&, const LabelArgs&) override { ++calls; }
  void initScriptLabel_Document_Width_Height_FrWidth_FrHeight_TaxFont_Inverted_X_Y_frX_frY_Name_Text_FrText_HAlign_VAlign_UnderLine_PdfText_ScriptSel_FrScriptSel_TaxFormat(const std::any&, const std::any&, const ScriptLabelArgs&) override { ++calls; }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const NullDocumentArgs&, const DataGroupArgs&) override { ++calls; }
  void initNullDocument_Document_ScriptSel_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&, const NullDocumentArgs&) override { ++calls; }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const PageFunctionArgs&, const DataGroupArgs&) override { ++calls; }
  void initPageFunctionDocument_Document_ScriptSel_Width_Height_X_Y_Name_Register_TaxFormat(const std::any&, const std::any&, const PageFunctionArgs&) override { ++calls; }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const CheckBoxArgs&, const DataGroupArgs&) override { ++calls; }
  void initCheckBox_Document_Script_TaxFont_TabIndex_TabStop_Width_Height_X_Y_frX_frY_IsCalculated_Legtimate_IMMUTABLE_Language_DataEntry_Name_JumpPageName_TaxFormat(const std::any&, const std::any&, const CheckBoxArgs&) override { ++calls; }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const RadioButtonArgs&, const DataGroupArgs&) override { ++calls; }
  void initRadioButton_Document_Script_TaxFont_TabIndex_Displayability_TabStop_IsCalculated_Width_Height_X_Y_frX_frY_GroupName_DataEntry_Legtimate_IMMUTABLE_Name_TaxFormat(const std::any&, const std::any&, const RadioButtonArgs&) override { ++calls; }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_DataGroupName_FieldIndex_GroupOrigin_RecordNumber_TaxFormat(const std::any&, const std::any&, const ComboboxArgs&, const DataGroupArgs&) override { ++calls; }
  void initCombobox_Document_Script_ComboScript_TabIndex_Width_Height_FrWidth_FrHeight_TaxFont_X_Y_frX_frY_ValueIndex_DisplayIndex_Kerning_IsComboScript_CollectionName_Name_TaxFormat(const std::any&, const std::any&, const ComboboxArgs&) override { ++calls; }
  void initPdf417_Document_Pdf417Index_Width_Height_X_Y_Name_TaxFormat(const std::any&, const std::any&, const Pdf417Args&) override { ++calls; }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH_arcRadius_eCaption_fCaption_CaptionFont_captionTextColor_captionFillColor_bodyFillColor_lineWidth_rectType(const std::any&, const std::any&, const CaptionedRectangleArgs&) override { ++calls; }
  void initRectangle_Document_X_Y_W_H_fX_fY_fW_fH(const std::any&, const std::any&, const RectangleArgs&) override { ++calls; }
  void initLine_Document_X_Y_X1_Y1_fX_fY_fX1_fY1(const std::any&, const std::any&, const LineArgs&) override { ++calls; }
  void initImage_Document_Image_X_Y_Width_Height(const std::any&, const std::any&, const ImageArgs&) override { ++calls; }
  void initDoNotPrintLine_Document_Y_fY_Script(const std::any&, const std::any&, const DoNotPrintLineArgs&) override { ++calls; }
  void initDoNotPrintLine_Document_Y_fY(const std::any&, const std::any&, const DoNotPrintLineArgs&) override { ++calls; }
  void initMesh_Document_X_Y_fX_fY_W_H_DecimalWidth_RowHeight_Count_DoubleRow(const std::any&, const std::any&, const MeshArgs&) override { ++calls; }
  void RegisterPageDiagnostics_Page_Diags(const std::any&, const std::string&, const std::vector<DiagnosticInfoArgs>&) override { ++calls; }
  long calls = 0;
};

// A page shaped like a schedule: sixteen rows of twelve cells with scripts, labels, lines.
std::string syntheticPage(int n) {
  std::string p = "P";
  p += std::to_string(n);
  std::ostringstream s;
  s << "page " << p << " w=1056 h=814 sel=Print\ntitle \"Page\" / \"Page\"\n"
    << "default calc fmt=CurrencyFormatter2 zs\ncol c x=10 w=60\nrows h=16 r=100\n"
    << "hidden Print = 1\n"
    << "repeat k=1..16\n"
    << "input Class${k} @10,${100+18*k},60,16 fmt=NumericFormatter15\n"
    << "input UCC${k} @80,${100+18*k},60,16\n"
    << "input Add${k} @150,${100+18*k},60,16\n"
    << "input Proc${k} @220,${100+18*k},60,16\n"
    << "calc " << p << "_${18*k} @290,${100+18*k},60,16 = UCC${k} + Add${k} - Proc${k}\n"
    << "sinput Half${k} @360,${100+18*k},60,16 {\n"
    << "  if Class${k} = 52 { = 0 }\n"
    << "  else { let net = Maximum(0, Add${k} - Proc${k})\n"
    << "         = RoundDD_NN1(net / 2, 0) }\n"
    << "}\n"
    << "calc " << p << "_${18*k+2} @430,${100+18*k},60,16 = " << p << "_${18*k} - Half${k}\n"
    << "check Term${k} @500,${100+18*k},16,16\n"
    << "calc Rate${k} @520,${100+18*k},60,16 = if Class${k} = 1 then 4 else 30\n"
    << "calc " << p << "_${18*k+7} @590,${100+18*k},60,16 = RoundDD_NN1(" << p << "_${18*k+2} * Rate${k} / 100, 0)\n"
    << "label @10,${100+18*k},30,16 \"${k}\"\n"
    << "line @10,${116+18*k},1000,${116+18*k}\n"
    << "end\n";
  return s.str();
}

std::vector<std::string>& texts() {
  static std::vector<std::string> t = [] {
    std::vector<std::string> v;
    for (int i = 0; i < 40; ++i) v.push_back(syntheticPage(i));
    return v;
  }();
  return t;
}

std::vector<SourceFile> sources() {
  std::vector<SourceFile> s;
  for (size_t i = 0; i < texts().size(); ++i) {
    std::string path = "pages/P";
    path += std::to_string(i);
    path += ".form";
    s.push_back(SourceFile{path, texts()[i]});
  }
  for (auto& f : formbankLibrary()->sources()) s.push_back(f);
  return s;
}

void BM_ParseAndBuildEveryPage(benchmark::State& state) {
  auto src = sources();
  for (auto _ : state) {
    auto lib = std::make_shared<FormLibrary>(src);
    NoOpBuilder b;
    for (auto& name : lib->pageNames()) buildPage(*lib->page(name), b, std::any());
    benchmark::DoNotOptimize(b.calls);
  }
  state.SetItemsProcessed(state.iterations() * static_cast<long>(src.size()));
}
BENCHMARK(BM_ParseAndBuildEveryPage)->Unit(benchmark::kMillisecond);

void BM_BuildParsedPages(benchmark::State& state) {
  auto lib = std::make_shared<FormLibrary>(sources());
  std::vector<PageDefPtr> pages;
  for (auto& name : lib->pageNames()) pages.push_back(lib->page(name));
  NoOpBuilder b;
  for (auto _ : state)
    for (auto& p : pages) buildPage(*p, b, std::any());
  benchmark::DoNotOptimize(b.calls);
}
BENCHMARK(BM_BuildParsedPages)->Unit(benchmark::kMicrosecond);

void BM_DeriveReferences(benchmark::State& state) {
  auto src = sources();
  for (auto _ : state) {
    auto lib = std::make_shared<FormLibrary>(src);
    benchmark::DoNotOptimize(lib->references().size());
  }
}
BENCHMARK(BM_DeriveReferences)->Unit(benchmark::kMillisecond);

}  // namespace
