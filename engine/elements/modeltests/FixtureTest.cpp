/*
 * Builds page M1 from its form definition on disk and checks the cells, views and page data that
 * result. The class made from the text is registered before addForm, which builds the page. The
 * last part supplies the functions the page's script calls and follows a value from Amount to
 * Total.
 */
#include <fstream>
#include <sstream>

#include "TestSetup.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/formula/FormLibrary.h"

namespace ld::test {
namespace {

// A file that cannot be opened gives an empty string and no error, which is why the caller asserts
// that the text is not empty.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// A page written as a form-definition file, built through the page builder.
class FormFileBuildTest : public ElementTest {};

TEST_F(FormFileBuildTest, PageFromAFormFile) {
  static const std::string text = readFile(std::string(LD_TEST_DATA) + "/pages/M1.form");
  ASSERT_FALSE(text.empty());
  auto lib = std::make_shared<formula::FormLibrary>(std::vector<formula::SourceFile>{{"pages/M1.form", text}});
  auto cls = lib->classFor(ServiceContainer::formatClassNameForYear("M1"));
  ASSERT_TRUE(cls);
  ClassRegistry::shared().registerClass(cls);

  TestDocument doc;
  auto& form = doc.addForm("M1", {"M1"});
  PageDocument* page = form.findElementInstance("M1", 0);
  ASSERT_NE(page, nullptr);
  EXPECT_EQ(page->printSelector(), "PrintM1");

  // Expected state of one cell, with a rectangle for each language because the two layouts can
  // differ. Cells without a view cannot be listed, since the loop requires one; Stored is checked
  // separately for that reason.
  struct Row {
    const char* name;
    bool calculated, dataEntry, scripted;
    ViewKind kind;
    ViewRect english, french;
  };
  const Row rows[] = {
      {"Amount", false, true, false, ViewKind::UserEntry, {375, 48, 75, 12}, {390, 48, 60, 12}},
      {"Total", true, false, true, ViewKind::UserEntry, {375, 72, 75, 12}, {390, 72, 60, 12}},
      {"Guess", false, true, true, ViewKind::UserEntry, {7.5f, 15, 22.5f, 12}, {9, 16.5f, 25.5f, 13.5f}},
      {"Tick", false, true, false, ViewKind::CheckBox, {30, 37.5f, 12, 12}, {33, 39, 12, 12}},
      {"No", false, true, false, ViewKind::RadioButton, {67.5f, 37.5f, 12, 12}, {67.5f, 37.5f, 12, 12}},
      {"Country", false, true, false, ViewKind::AppComboBox, {75, 45, 90, 12}, {75, 45, 97.5f, 12}},
      {"Bn", false, false, false, ViewKind::ScriptLabel, {7.5f, 90, 75, 12}, {7.5f, 90, 75, 12}},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.name);
    BaseDocElement* e = page->findElementInstance(r.name);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->isCalculated(), r.calculated);
    EXPECT_EQ(e->dataEntry(), r.dataEntry);
    // Label elements skip this check, so the scripted column has no effect for them.
    if (!dynamic_cast<LabelDocElement*>(e)) {
      EXPECT_EQ(e->scriptDefined(), r.scripted);
    }
    ASSERT_NE(e->formView(), nullptr);
    EXPECT_EQ(e->formView()->kind, r.kind);
    EXPECT_EQ(e->formView()->english, r.english);
    EXPECT_EQ(e->formView()->french, r.french);
  }
  EXPECT_TRUE(page->find<UserEntryDocElement>("Guess")->legitOverride());
  EXPECT_EQ(page->findElementInstance("Stored")->formView(), nullptr);
  EXPECT_TRUE(page->find<NullDocElement>("Include1")->isPageFunction());
  EXPECT_EQ(page->find<ComboDocElement>("Country")->colName(), "Countries");
  EXPECT_EQ(page->radioColl().at("YesNo").size(), 2u);
  // The keys run page, group, record, field: this is field 2 of record 1 in group Rows.
  EXPECT_EQ(form.dbData().at("M1").at("Rows").at(1).at(2), "Stored");
  auto pv = page->pageView();
  EXPECT_EQ(pv->pdfFile, "M1E.pdf");
  EXPECT_EQ(pv->printingDepth, 750);
  ASSERT_EQ(pv->labels.size(), 4u);  // label, script label, box, line
  EXPECT_EQ(pv->labels[0]->frText, "Ligne un");
  EXPECT_EQ(pv->labels[2]->arcRadius, 3);
  EXPECT_FLOAT_EQ((*pv->frDNPrintLineLocs)[0]->locY(), 390);

  // The file's script computes the calculated cell through the page's class.
  auto& table = ScriptFunctionTable::shared();
  // The function table is shared by the whole process, so each function is added only when absent
  // and an entry already there stays in use.
  if (!table.find("GetValueSS:SS1:"))
    table.add("GetValueSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return dynamic_cast<CurrentContext&>(c).readCell(a[0]->stringValue(), a[1]->stringValue());
    });
  if (!table.find("AssignSS:SS1:NN2:DD3:"))
    table.add("AssignSS:SS1:NN2:DD3:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
      // Only the fourth argument is used; the result goes to the cell being computed, whatever the
      // other arguments say.
      dynamic_cast<CurrentContext&>(c).currentDocElementWrap()->setDoubleResult(a[3]->doubleValue());
      return nullptr;
    });
  if (!table.find("CurrentMultiple"))
    table.add("CurrentMultiple", [](ScriptCallContext& c, const std::vector<TaxValuePtr>&) {
      return TaxValue::initDouble(dynamic_cast<CurrentContext&>(c).CurrentMultiple());
    });
  // The test document finds no dependencies by itself, so the edge from Amount to Total is entered
  // by hand.
  doc.dependents["M1.Amount"] = {{"M1", "Total"}};
  // Total comes out as twice Amount, so 5 must give 10.
  page->findElementInstance("Amount")->setValue(TaxValue::initDouble(5));
  EXPECT_EQ(page->findElementInstance("Total")->value()->doubleValue(), Decimal(10));
  page->findElementInstance("Amount")->setValue(TaxValue::initDouble(6));
  // Total already holds 10 from the read above. Marking Amount's dependents makes it stale, so the
  // next read computes 12 from 6 and does not return the stored result.
  doc.setReferencesDirty("M1", std::string("Amount"), nullptr);
  EXPECT_EQ(page->findElementInstance("Total")->value()->doubleValue(), Decimal(12));
}

}  // namespace
}  // namespace ld::test
