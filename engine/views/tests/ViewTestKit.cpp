// The formula headers use the name "slots", which Qt defines as a macro: include them first.
#include "engine/formula/FormLibrary.h"

#include "ViewTestKit.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <QApplication>

#include "engine/elements/DefaultFormatter.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/IdentifierFormatters.h"
#include "engine/elements/NumberFormatters.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"

namespace ld::test {

namespace {

// A file that cannot be opened gives an empty string, which SetUp turns into a failed assertion.
std::string readFile(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

void ensureApplication() {
  if (QApplication::instance()) return;
  // Qt refers to argc and argv for as long as the application lives, so they are static. The
  // application object is left alive for the tests that follow.
  static int argc = 1;
  static char name[] = "views_test";
  static char* argv[] = {name, nullptr};
  new QApplication(argc, argv);
}

// The few script functions the page's scripts call.
void registerScriptFunctions() {
  // The table outlives a single test while SetUp runs for each one, so a function is added only
  // when its name is not found.
  auto& table = ScriptFunctionTable::shared();
  if (!table.find("GetValueSS:SS1:"))
    table.add("GetValueSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return dynamic_cast<CurrentContext&>(c).readCell(a[0]->stringValue(), a[1]->stringValue());
    });
  if (!table.find("AssignSS:SS1:NN2:DD3:"))
    table.add("AssignSS:SS1:NN2:DD3:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
      // The result reaches the current cell from a[3] and not through the return value; a[0] to
      // a[2] are not read.
      dynamic_cast<CurrentContext&>(c).currentDocElementWrap()->setDoubleResult(a[3]->doubleValue());
      return nullptr;
    });
  if (!table.find("CurrentMultiple"))
    table.add("CurrentMultiple", [](ScriptCallContext& c, const std::vector<TaxValuePtr>&) {
      return TaxValue::initDouble(dynamic_cast<CurrentContext&>(c).CurrentMultiple());
    });
}

}  // namespace

// ---- the return ------------------------------------------------------------------------

ViewDocument::ViewDocument() : host(this) {}

FormDocElement& ViewDocument::addForm(const std::string& name, const std::vector<std::string>& pages) {
  auto form = std::make_shared<FormDocElement>(this, true, name);
  form->setFormCatalogue(std::make_shared<SimpleFormCatalogueInfo>(pages, name, name));
  struct Sink : FormViewElement {
    void addPageView(const std::shared_ptr<PageViewSpec>&, int) override {}
  };
  // The sink drops the page view specs it is handed; ViewTest::view() builds its PageView from the
  // page document instead.
  form->setFormViewElement(std::make_shared<Sink>());
  forms[name] = form;
  // Page names are entered before the pages load, so a lookup made during loading already finds
  // the form.
  for (auto& p : pages) pageToForm[p] = name;
  loadFormPages(*form, form->formViewElement(), pages, 0);
  return *form;
}

PageDocument* ViewDocument::page(const std::string& name, int instance) const {
  auto it = pageToForm.find(name);
  if (it == pageToForm.end()) return nullptr;
  return forms.at(it->second)->findElementInstance(name, instance);
}

TaxValuePtr ViewDocument::cellValue(const std::string& page, const std::string& element) {
  return cellValueInCopy(page, 0, element);
}

TaxValuePtr ViewDocument::cellValueInCopy(const std::string& page, int instance,
                                          const std::string& element) {
  // An unknown page reads as a nil value here, where storedCellValue answers with a null pointer.
  auto it = pageToForm.find(page);
  if (it == pageToForm.end()) return TaxValue::initNil();
  return forms.at(it->second)->copyValue(page, instance, element);
}

TaxValuePtr ViewDocument::storedCellValue(const std::string& page, int instance,
                                          const std::string& element) {
  auto it = pageToForm.find(page);
  if (it == pageToForm.end()) return nullptr;
  return forms.at(it->second)->rawCopyValue(page, instance, element);
}

int ViewDocument::pageInstanceCount(const std::string& page) {
  auto it = pageToForm.find(page);
  // The count is asked of the form, so the pages of one form share it.
  return it == pageToForm.end() ? 0 : forms.at(it->second)->instanceCount();
}

bool ViewDocument::setElementDirty(const std::string& page, const std::string& element,
                                   bool fromLink) {
  auto it = pageToForm.find(page);
  return it != pageToForm.end() &&
         forms.at(it->second)->setCellDirty(page, element, fromLink);
}

void ViewDocument::setReferencesDirty(const std::string& page,
                                      const std::optional<std::string>& element,
                                      std::vector<std::string>*) {
  if (!element) return;
  auto it = dependents.find(page + "." + *element);
  if (it == dependents.end()) return;
  // Goes on to a cell's own dependents only if marking it returned true. With the fixture's entry,
  // V1.Amount marks V1.Total, then finds no entry for V1.Total and stops.
  for (auto& [p, e] : it->second)
    if (setElementDirty(p, e, false)) setReferencesDirty(p, e, nullptr);
}

// ---- the fixture -----------------------------------------------------------------------

void ViewTest::SetUp() {
  ensureApplication();
  char tmpl[] = "/tmp/views-test-XXXXXX";
  configDir = mkdtemp(tmpl);
  // Both variables point into the fresh directory before the options are reset, so that settings
  // do not come from the home directory of whoever runs the tests.
  setenv("XDG_CONFIG_HOME", configDir.c_str(), 1);
  setenv("HOME", configDir.c_str(), 1);
  OptionsMgr::resetForTesting();
  OptionsMgr::shared().setLanguage("English");
  EventManager::reset();
  registerScriptFunctions();

  currency = GenHelper::makeCurrencyFormatter(
      "Cur", true, false, true, 0, "#,##0;(#,##0)", 0, "0", 3, "", 12, false);
  text = GenHelper::makeTextFormatter("Fmt", std::nullopt, 1);
  StyleResolver styles;
  // The resolver hands out plain pointers to formatters the fixture owns, so TearDown has to put
  // the default resolver back before the fixture goes away.
  styles.formatter = [this](const std::string& name) -> const TaxFormatter* {
    if (name == "Cur") return currency.get();
    if (name == "Fmt") return text.get();
    return nullptr;
  };
  styles.font = [](const std::string& name) -> std::optional<TaxFont> {
    if (name != "Font1") return std::nullopt;
    TaxFont f;
    f.styleName = name;
    f.family = "Arial";
    f.size = 9.0f;
    f.runtimeFamily = "Liberation Sans";
    return f;
  };
  GenHelper::shared().setStyleResolver(styles);

  // Static, so the form source is read once per process; the library and the class are built anew
  // for each test.
  static const std::string source = readFile(std::string(LD_TEST_DATA) + "/pages/V1.form");
  ASSERT_FALSE(source.empty());
  auto lib = std::make_shared<formula::FormLibrary>(std::vector<formula::SourceFile>{{"pages/V1.form", source}});
  auto cls = lib->classFor(ServiceContainer::formatClassNameForYear("V1"));
  ASSERT_TRUE(cls);
  ClassRegistry::shared().registerClass(cls);

  doc = std::make_unique<ViewDocument>();
  doc->addForm("V1", {"V1"});
  // Entered by hand, this link lets setReferencesDirty mark Total when Amount changes.
  doc->dependents["V1.Amount"] = {{"V1", "Total"}};
  ASSERT_NE(doc->page("V1"), nullptr);
  ASSERT_TRUE(doc->page("V1")->pageView());
}

void ViewTest::TearDown() {
  // The view was built on a page of the document, so it goes first; both are gone before the style
  // resolver is replaced.
  pageView.reset();
  doc.reset();
  PageView::setHeaderSource(nullptr);
  GenHelper::shared().setStyleResolver(GenHelper::defaultStyleResolver());
  EventManager::reset();
  std::error_code ec;
  // The error code overload keeps a failed removal from throwing out of TearDown.
  std::filesystem::remove_all(configDir, ec);
  OptionsMgr::resetForTesting();
}

PageView& ViewTest::view() {
  // Built on first use, so a test can install a header or combo control source beforehand. Later
  // calls return the same view until it is reset.
  if (!pageView) pageView = std::make_unique<PageView>(doc->page("V1"));
  return *pageView;
}

void ViewTest::setLanguage(const std::string& language) { OptionsMgr::setLanguage(language); }

}  // namespace ld::test
