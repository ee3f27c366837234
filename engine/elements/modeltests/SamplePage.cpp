/*
 * Builds two small pages through PageBuilder and registers them, with their cell scripts, as page
 * classes that tests can open. registerSamplePages binds each selector, such as "T1_Calc_Script:",
 * to a lambda, and buildT1 gives the same selector strings to its cells, so both spellings must
 * agree. The scripts read other cells by page and name, which chains In to Calc and Calc to H or
 * the script label. Each script run is counted in the one sampleRuns() object, which keeps its
 * counts until it is cleared.
 */
#include "SamplePage.h"

#include "ElementTestKit.h"

namespace ld::test {

// The function-local static is built on first use, so scripts and tests reach the same counters
// whatever the order of initialisation.
SampleRuns& sampleRuns() {
  static SampleRuns r;
  return r;
}

// The English and French boxes differ in every number (80 by 20 at 100,200 against 96 by 24 at
// 120,208), so geometry taken from the wrong language gives a different value.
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

// Both languages share one box here, so only In shows a change of language in its geometry.
// ScriptSel must match the selector that registerSamplePages adds to T1.
UserEntryFieldArgs sampleCalcArgs() {
  UserEntryFieldArgs a;
  a.Name = "Calc";
  a.ScriptSel = "T1_Calc_Script:";
  a.IsCalculated = true;
  a.HasScript = true;
  a.Legitimate = false;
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

// Keys are the short names the scripts pass, such as "Calc"; operator[] starts a missing key at 0,
// so the first run leaves 1.
void countRun(const std::string& sel) { ++sampleRuns().runs[sel]; }

std::any buildT1(const OpArgs& args) {
  PageBuilder& b = builderOf(args);
  // A call without a second argument passes an empty std::any as the document to the builder calls
  // below.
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
      b.beginPage(
          doc, p);

  b.addUserEntryField(
      pg, doc, sampleInputArgs());

  // One args object serves three buttons: R1 and R2 share group G, and Other is alone in group H.
  // Whatever is not reassigned carries over, so Other keeps R2's X of 80 and all three have frX
  // 48.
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
  b.addRadioButton(
      pg, doc, r);
  r.Name = "R2";
  r.X = 80;
  b.addRadioButton(
      pg, doc, r);
  r.Name = "Other";
  r.GroupName = "H";
  b.addRadioButton(
      pg, doc, r);

  b.addUserEntryField(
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
  b.addUserEntryField(
      pg, doc, s);

  // TabStop stays true beside Visible = false, so the two flags can be told apart; size and
  // position keep their defaults.
  UserEntryFieldArgs hidden;
  hidden.Name = "Invisible";
  hidden.DataEntry = true;
  hidden.TabStop = true;
  hidden.Visible = false;
  b.addUserEntryField(
      pg, doc, hidden);

  // A check box takes its selector in Script, where the entry fields use ScriptSel. It is
  // calculated and legitimate, while Calc is calculated and not legitimate.
  CheckBoxArgs c;
  c.Name = "Box";
  c.Script = "T1_Box_Script:";
  c.IsCalculated = true;
  c.Legitimate = true;
  c.TabStop = true;
  c.Width = 12;
  c.Height = 12;
  c.X = 500;
  c.Y = 300;
  c.frX = 520;
  c.frY = 300;
  b.addCheckBox(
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
  b.addLabel(
      pg, doc, l);

  ScriptLabelArgs sl;
  // Copies just the LabelArgs part, so the script label gets the sizes, positions and font of l.
  // It has to come before the texts are set, or it would overwrite them.
  static_cast<LabelArgs&>(sl) = l;
  sl.Name = "SL";
  sl.Text = "Total {0}";
  sl.FrText = "Total {0} fr";
  sl.ScriptSel = "T1_SL_Script:";
  b.addScriptLabel(
      pg, doc, sl);

  NullDocumentArgs h;
  h.Name = "H";
  h.ScriptSel = "T1_H_Script:";
  b.addHiddenCell(pg, doc, h);

  PageFunctionArgs pf;
  pf.Name = "PF";
  pf.ScriptSel = "T1_PF_Script:";
  pf.Register = true;
  b.addPageFunction(pg, doc, pf);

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
  b.addComboBox(
      pg, doc, cb);

  // A row group of two records on the page.
  for (int rec = 0; rec < 2; ++rec) {
    // Record 0 gives the field Amount0 and record 1 gives Amount1; both are in group "Lines", and
    // the last member of g tells the records apart.
    UserEntryFieldArgs f;
    const std::string name = "Amount" + std::to_string(rec);
    f.Name = name;
    f.DataEntry = true;
    DataGroupArgs g{"Lines", 0, true, rec};
    b.addGroupedUserEntryField(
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
  b.addCaptionedRectangle(
      pg, doc, box);
  LineArgs line{0, 500, 816, 500, 0, 504, 816, 504};
  b.addLine(pg, doc, line);
  DoNotPrintLineArgs dnp{600, 640, ""};
  b.addDoNotPrintLine(pg, doc, dnp);
  ImageArgs img{"logo.png", 0, 0, 10, 10};
  b.addImage(pg, doc, img);
  Pdf417Args bar{3, 200, 100, 50, 900, "Bar", ""};
  b.addPdf417(pg, doc, bar);
  b.addMesh(pg, doc, MeshArgs{});

  DiagnosticInfoArgs d;
  d.Identifier = "T1_Check";
  // The same diagnostic is passed twice, so registration meets a repeated identifier.
  b.registerPageDiagnostics(doc, "T1", {d, d});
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
      b.beginPage(
          doc, p);
  // The field is also named In, but on page BCR_2; the scripts of T1 ask for page T1 by name.
  UserEntryFieldArgs a = sampleInputArgs();
  b.addUserEntryField(
      pg, doc, a);
  return pg;
}

}  // namespace

void registerSamplePages() {
  auto t1 = registerPageClass("T1");
  t1->addOp("T1_Func:", buildT1);
  t1->addOp("T1_Calc_Script:", [](const OpArgs& a) {
    countRun("Calc");
    // With In = 4 this assigns 8, which H then reads to get 9.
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
    // The check box writes a boolean through the current element's wrapper instead of using
    // assign: true when In is above zero, false at zero or below.
    contextOf(a).currentDocElementWrap()->setBoolResult(readInt(a, "T1", "In") > 0);
    return std::any();
  });
  t1->addOp("T1_SL_Script:", [](const OpArgs& a) {
    countRun("SL");
    auto& ctx = contextOf(a);
    // Sets the finished text itself instead of filling the {0} of the label's text; with Calc = 8
    // it is "Total 8".
    ctx.currentDocElementWrap()->setStringResult("Total " + std::to_string(readInt(a, "T1", "Calc")));
    return std::any();
  });
  auto bcr = registerPageClass("BCR_2");
  bcr->addOp("BCR_2_Func:", buildBcr);
}

}  // namespace ld::test
