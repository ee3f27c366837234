/*
 * Provides an in-memory document and a Google Test fixture around it for driving a page view. The
 * fixture owns the document and the view. The document owns one script host, and running scripts,
 * forcing execution and asking for the execution id all go to that host, so they share its state.
 * Marks on the document as a whole and on overridden cells are dropped.
 */
#pragma once
// A small return holding the page "V1" of tests/data, built with views, for the view tests:
// English options in a temporary folder, formatters "Cur" (whole amounts) and "Fmt" (free text),
// font "Font1", and Total recalculated from Amount.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/elements/CellElements.h"
#include "engine/elements/Document.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/views/PageView.h"

namespace ld::test {

class ViewDocument : public Document {
public:
  ViewDocument();
  FormDocElement& addForm(const std::string& name, const std::vector<std::string>& pages);
  PageDocument* page(const std::string& name, int instance = 0) const;

  TaxValuePtr cellValue(const std::string& page, const std::string& element) override;
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override;
  TaxValuePtr storedCellValue(const std::string& page, int instance, const std::string& element) override;
  int pageInstanceCount(const std::string& page) override;
  bool setElementDirty(const std::string& page, const std::string& element,
                       bool fromLink) override;
  void setReferencesDirty(const std::string& page, const std::optional<std::string>& element,
                          std::vector<std::string>*) override;
  double currentExecutionID() override { return host.currentExecutionID(); }
  void forceExecution() override { host.forceExecution(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host.executeWithCycles(name, element, 0);
  }
  // Dropped, so a test cannot learn from this class whether the document as a whole was changed.
  void setDirty(bool) override {}
  void addOverriddenCell(const std::string&, const std::string&,
                         const std::string&, PageDocument*,
                         bool) override {}
  void removeOverriddenCell(const std::string&,
                            const std::string&,
                            const std::string&, PageDocument*,
                            bool) override {}

  ScriptHostImpl host;
  std::map<std::string, FormDocElementPtr> forms;
  std::map<std::string, std::string> pageToForm;
  // One cell may have several dependents, so each key, such as cell C of page P under "P.C", leads
  // to a list of name pairs.
  std::map<std::string, std::vector<std::pair<std::string, std::string>>> dependents;  // "P.C" -> cells
};

// Google Test makes a new fixture object for each test, so these members are not carried over from
// one test to the next.
class ViewTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  // The V1 page's view, built once per test.
  PageView& view();
  // The pointer is dereferenced directly, so doc must be set and hold instance 0 of V1 before this
  // or cell() is called.
  PageDocument& pageDoc() { return *doc->page("V1"); }
  template <class T = BaseDocElement>
  T* cell(const std::string& name) {
    // The cast gives null when the element is not a T, so a test that asks for the wrong type gets
    // null rather than a mistyped pointer.
    return dynamic_cast<T*>(pageDoc().findElementInstance(name));
  }
  static void setLanguage(const std::string& language);

  std::unique_ptr<ViewDocument> doc;
  // Declared after doc and so destroyed before it, which keeps the document alive for as long as
  // the view exists.
  std::unique_ptr<PageView> pageView;
  TaxFormatterPtr currency, text;
  std::string configDir;
};

}  // namespace ld::test
