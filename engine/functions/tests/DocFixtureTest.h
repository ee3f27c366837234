/*
 * An in-memory return in which hand-made scripts run through the real script host. A test's body
 * is registered as an operation on a class named after page and year, and its cell is marked as
 * computed. Reading that cell leads from the return to FakeCell::read, on to the host, back into
 * FakeCell::execute and so to the body. Results are cached per execution ID, so forcing a new
 * execution is what makes cells compute again. The class registry and option hooks are shared by
 * the process, so the fixture sets them up and clears them around each test.
 */
#pragma once
// A small return for the document functions: form "F" with pages "FA" and "FB" in two
// copies, form "G" with page "G1" in one copy; cells with hand-made scripts run through the
// return's own ScriptHostImpl, as "<Page>_<Cell>_Script:" on class "<Page>T2<year>".
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/functions/DocumentRoles.h"
#include "engine/functions/tests/FunctionTestSupport.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Constants.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::doctest {

using fntest::B;
using fntest::D;
using fntest::End;
using fntest::LogCapture;
using fntest::N;
using fntest::NoText;
using fntest::S;
using fntest::show;

class FakeReturn;

// One cell in one copy of a page: its stored value and the state that decides whether to compute
// it. It refers back to the return that owns it and must not outlive it.
class FakeCell : public Scriptable {
public:
  FakeCell(FakeReturn& doc, std::string page, std::string name, int copy)
      : doc_(doc), page_(std::move(page)), name_(std::move(name)), copy_(copy) {}
  void execute(CurrentContext& ctx) override {
    // Counted before the class is looked up, so a run shows in the count even if no script is
    // found or the script throws.
    ++runs;
    if (auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(page_)))
      performScriptOperation(*cls, page_ + "_" + name_ + "_Script:", ctx);
  }
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return value; }
  int currentInstance() const override { return copy_; }
  // Asks for no further round, whatever the two values are.
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }
  // Defined after FakeReturn, because its body calls members of that class.
  inline TaxValuePtr read();

  // Starts as a nil value object and not as a null pointer, so a cell that was never set can still
  // be read.
  TaxValuePtr value = TaxValue::initNil();
  // While false, read answers the stored value and starts nothing.
  bool scripted = false;
  bool everyRead = false;  // a user function: computed at every read
  // Execution ID under which the value was last computed; read compares it with the current one.
  double stamp = 0;
  int runs = 0;

private:
  FakeReturn& doc_;
  std::string page_;
  std::string name_;
  int copy_;
};

// Plays the document and the roles that document functions ask of it in a single object. Cells,
// forms and copies really work, while requests for steps, inclusions and look-ups are also
// recorded in lists that a test can compare.
class FakeReturn : public ScriptDocument,
                   public SystemValues,
                   public FormInclusion,
                   public ReferenceLookUps,
                   public RowGroupData,
                   public EnteredValues,
                   public LinkedReturns,
                   public StepRequests {
public:
  // Both members receive a pointer to this object before the maps declared after them exist, so
  // their constructors must not call back into it.
  FakeReturn() : host(this), constants(this) {
    forms["F"] = {{"FA", "FB"}, 2};
    forms["G"] = {{"G1"}, 1};
  }

  // ---- cells
  FakeCell& cell(const std::string& page, const std::string& name, int copy = 0) {
    // The first mention creates the cell. The map holds pointers, so a returned reference stays
    // valid when more cells are added.
    auto& slot = cells[key(page, copy, name)];
    if (!slot) slot = std::make_unique<FakeCell>(*this, page, name, copy);
    return *slot;
  }
  void setValue(const std::string& page, const std::string& name, TaxValuePtr v, int copy = 0) {
    cell(page, name, copy).value = std::move(v);
  }
  // An empty answer means that no form holds the page; pageInstanceCount turns that into 0 copies.
  std::string formOf(const std::string& page) const {
    for (auto& [name, f] : forms)
      for (auto& p : f.pages)
        if (p == page) return name;
    return {};
  }

  // Without a copy number the last copy is read, so with two copies this is copy 1.
  TaxValuePtr cellValue(const std::string& page, const std::string& element) override {
    int n = pageInstanceCount(page);
    if (n == 0) return TaxValue::initNil();
    return cellValueInCopy(page, n - 1, element);
  }
  // The order of the tests matters: a failing cell throws first, then absent forms and copies give
  // nil, and only a cell missing from an existing copy yields a missing-element value that carries
  // a message.
  TaxValuePtr cellValueInCopy(const std::string& page, int copy,
                                                const std::string& element) override {
    ++reads;
    // Tested before the page and copy, so the failure also occurs where there would be nothing to
    // read.
    if (failing.count(element)) throw ScriptError("broken cell " + element);
    const int n = pageInstanceCount(page);
    // Copy -1 is what a request for the copy before the first one arrives as.
    if (n == 0 || copy == -1) return TaxValue::initNil();
    // Must come before the range test, which would answer nil for such numbers. 10001 reads copy 1
    // again through this method and puts its text in brackets.
    if (copy >= 10000) {  // the displayed text of the copy
      TaxValuePtr v = cellValueInCopy(page, copy - 10000, element);
      return TaxValue::initString("[" + v->stringValue() + "]");
    }
    if (copy < -1 || copy >= n) return TaxValue::initNil();
    auto it = cells.find(key(page, copy, element));
    if (it == cells.end()) return TaxValue::initMissingElement("Missing Element:" + element);
    return it->second->read();
  }
  // Looks the value up without running a script, without counting the read and without regard to
  // failing cells. A cell that does not exist gives a null pointer, unlike the read above.
  TaxValuePtr storedCellValue(const std::string& page, int copy, const std::string& element) override {
    if (pageInstanceCount(page) == 0 || copy == -1) return TaxValue::initNil();
    auto it = cells.find(key(page, copy, element));
    return it == cells.end() ? nullptr : it->second->value;
  }
  // Copies belong to the form, so FA and FB always have the same number.
  int pageInstanceCount(const std::string& page) override {
    auto f = forms.find(formOf(page));
    return f == forms.end() ? 0 : f->second.copies;
  }
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                                             std::vector<std::string>*) override {}
  double currentExecutionID() override { return host.currentExecutionID(); }
  void forceExecution() override { host.forceExecution(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host.executeWithCycles(name, element, 0);
  }

  // ---- system values, through a real constants table (with its fall-back to preferences)
  std::string systemText(const std::string& name) override {
    // The document's ID comes from the test's own field; other names go to the constants table.
    if (name == "DocumentID") return documentId;
    return constants.systemText(name);
  }
  Decimal systemValue(const std::string& name) override { return constants.systemValue(name); }
  void setSystemValue(const std::string& name, const std::optional<std::string>& text) override {
    constants.setSystemValue(name, text);
    // Records the request as name=text, with a marker when the text is absent, so that a test can
    // tell absent from empty.
    setValues.push_back(name + "=" + text.value_or("<none>"));
  }

  // ---- forms and copies; a page id in digits names form "G"
  std::string resolve(const std::string& name) const {
    if (name == "29") return "G";
    if (forms.count(name) || known.count(name)) return name;
    return formOf(name);
  }
  bool ifForm(const std::string& name) override {
    std::string f = resolve(name);
    // A form that is merely known resolves to a name but is not in the return, so the second test
    // is needed.
    return !f.empty() && forms.count(f) != 0;
  }
  bool includePage(const std::string& name) override {
    // Recorded before the name is resolved, so a refused request appears in the list too.
    included.push_back(name);
    std::string f = resolve(name);
    if (f.empty()) return false;
    // Adds nothing if the form is already present, which leaves its pages and copies unchanged. A
    // new form gets one page named like itself.
    forms.emplace(f, Form{{f}, 1});
    return true;
  }
  bool includeCopies(const std::string& name, int copies) override {
    multiples.push_back(name + ":" + std::to_string(copies));
    auto it = forms.find(resolve(name));
    if (it == forms.end()) return false;
    // The number of copies can only grow: with two copies present, a request for one leaves two,
    // and a request below 1 counts as 1.
    it->second.copies = std::max(it->second.copies, std::max(copies, 1));
    return true;
  }
  int formInstanceCount(const std::string& name) override {
    auto it = forms.find(resolve(name));
    return it == forms.end() ? 0 : it->second.copies;
  }

  // ---- tables
  double lookUpInTable(double key, double table) override {
    if (table == 8 && key == 10) return 0.3;
    return 0;
  }
  std::string caisText(const std::string& code) override {
    caisAsked.push_back(code);
    return "cais " + code;
  }

  // ---- row group "Rows" of page FA: 4 records per copy, cells "R<row>F<field>"
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                                                   int field) override {
    if (pageInstanceCount(page) == 0) return TaxValue::initNil();
    // A group that does not exist gives the number zero, while an absent page gives nil.
    if (page != "FA" || group != "Rows") return TaxValue::initDouble(Decimal());
    int copy = (record - 1) / 4, row = (record - 1) % 4;
    return cellValueInCopy(page, copy, "R" + std::to_string(row) + "F" + std::to_string(field));
  }

  bool isValueEnteredOnPage(const std::string& page, const std::string& element,
                            int copy, bool) override {
    // Entry is decided by this set alone; giving a cell a value does not make it count as entered.
    return entered.count(key(page, copy, element)) != 0;
  }

  std::vector<ScriptDocument*> scriptDocumentsForId(const std::string& id) override {
    lookedUp.push_back(id);
    // Without an entry the answer is an empty list, as for a return that is not open.
    return entry ? *entry : std::vector<ScriptDocument*>{};
  }

  // ---- steps: requests are recorded as text
  TaxValuePtr stepValue(const std::string& step, const std::string& element) override {
    // An unknown step or element gives a null pointer, not a nil value.
    auto it = stepValues.find(step + "." + element);
    return it == stepValues.end() ? nullptr : it->second;
  }
  bool isStepValueEntered(const std::string& step, const std::string& element) override {
    return stepValues.count(step + "." + element) != 0;
  }
  // Quotes each name and separates them with commas, so an empty list differs from a list holding
  // one empty name.
  static std::string join(const std::vector<std::string>& l) {
    std::string s;
    for (auto& x : l) s += (s.empty() ? "" : ",") + ("'" + x + "'");
    return s;
  }
  void setNextSteps(bool flag, const std::vector<std::string>& steps, int copy) override {
    // Two steps for copy 0 are recorded as: next YES ['A','B'] 0.
    requests.push_back("next " + std::string(flag ? "YES" : "NO") + " [" + join(steps) + "] " + std::to_string(copy));
  }
  void setGroups(bool flag, const std::vector<std::string>& groups) override {
    requests.push_back("groups " + std::string(flag ? "YES" : "NO") + " [" + join(groups) + "]");
  }
  void setSequence(bool flag, const std::string& form, const std::vector<std::string>& steps,
                   int copy) override {
    requests.push_back("sequence " + std::string(flag ? "YES" : "NO") + " " + form + " [" + join(steps) + "] " +
                       std::to_string(copy));
  }
  void setMultiSequence(bool flag, const std::string& form,
                        const std::string& summary,
                        const std::vector<std::string>& steps,
                        int copy) override {
    requests.push_back("multi " + std::string(flag ? "YES" : "NO") + " " + form + " " + summary + " [" + join(steps) +
                       "] " + std::to_string(copy));
  }

  // Joins page, copy and element with points, as in FB.1.Amt; cells and entered marks share this
  // form, so tests must build their marks the same way.
  static std::string key(const std::string& page, int copy, const std::string& element) {
    return page + "." + std::to_string(copy) + "." + element;
  }

  struct Form {
    std::vector<std::string> pages;
    int copies = 1;
  };
  ScriptHostImpl host;
  Constants constants;
  std::map<std::string, Form> forms;
  std::set<std::string> known;  // forms of the catalogue that the return may include
  std::map<std::string, std::unique_ptr<FakeCell>> cells;
  std::set<std::string> entered;
  std::set<std::string> failing;  // elements whose reads fail
  std::map<std::string, TaxValuePtr> stepValues;
  std::vector<ScriptDocument*>* entry = nullptr;  // the entry of open returns holding this return
  std::string documentId;
  std::vector<std::string> included, multiples, setValues, caisAsked, lookedUp, requests;
  int reads = 0;
};

// Runs the script at most once per execution unless the cell is a user function. The stamp is set
// only after the run, so a script that reads its own cell goes through the host again and does not
// count as already computed.
TaxValuePtr FakeCell::read() {
  const double id = doc_.currentExecutionID();
  if (scripted && (everyRead || stamp != id)) {
    value = doc_.executeScript(page_, *this);
    stamp = id;
  }
  return value;
}

// The function table of the product: every standard and document function.
inline const ScriptFunctionTable& table() { return fntest::table(); }

// Calls a function directly by its selector within the given context. An unknown selector throws
// instead of giving a neutral value.
inline TaxValuePtr call(CurrentContext& ctx, const std::string& selector, std::vector<TaxValuePtr> args) {
  const ScriptFunctionInfo* f = table().find(selector);
  if (!f) throw std::runtime_error("no function " + selector);
  // Variadic functions find the end of their list by a null, which is added here so that tests
  // need not pass it. The list is a copy, so the caller's own stays unchanged.
  if (f->variadic) args.push_back(nullptr);
  return f->fn(ctx, args);
}

// Registers a hand-made script for a cell and marks the cell as computed.
inline FakeCell& script(FakeReturn& doc, const std::string& page, const std::string& name,
                        std::function<void(CurrentContext&)> body, int copies = 1) {
  const std::string className = ServiceContainer::formatClassNameForYear(page);
  // Cells of one page share a class, so an existing one is extended and a new one is made only for
  // the first script.
  auto cls = std::dynamic_pointer_cast<TableClass>(ClassRegistry::shared().find(className));
  if (!cls) {
    cls = std::make_shared<TableClass>(className);
    ClassRegistry::shared().registerClass(cls);
  }
  // The operation keeps a copy of the body until the registry is cleared. What the body captures
  // by reference must therefore live as long as the cell may still be computed.
  cls->addOp(page + "_" + name + "_Script:", [body](const OpArgs& args) {
    auto* base = std::any_cast<ScriptCallContext*>(args.at(0));
    body(dynamic_cast<CurrentContext&>(*base));
    // The result is empty because a script delivers its value through assignments on the context.
    return std::any();
  });
  // Marks the further copies, which share the one script; copy 0 follows below and is the one
  // returned.
  for (int c = 1; c < copies; ++c) doc.cell(page, name, c).scripted = true;
  FakeCell& first = doc.cell(page, name, 0);
  first.scripted = true;
  return first;
}

// Preferences and language for the tests, without the user's settings.
class DocFunctionsTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The hooks refer to this fixture, so TearDown has to remove them before the object is gone.
    RuntimeOptions::Hooks h;
    h.yor = [] { return 2013; };
    // Read at each call, so a test can change the language while it runs.
    h.isEnglish = [this] { return english; };
    h.appConstantValue = [this](const std::string& k) {
      auto it = preferences.find(k);
      return it == preferences.end() ? std::string() : it->second;
    };
    // Puts a dollar sign before the plain number, which makes formatted amounts easy to recognise:
    // 1500 becomes $1500.
    h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return "$" + n.toString(); };
    RuntimeOptions::setHooks(h);
    ClassRegistry::shared().clear();
  }
  void TearDown() override {
    ClassRegistry::shared().clear();
    RuntimeOptions::clearHooks();
  }

  // Runs `body` as the script of cell `name` on `page`, copy `copy`, and answers the cell.
  TaxValuePtr runAs(const std::string& page, const std::string& name, int copy,
                    std::function<void(CurrentContext&)> body) {
    // Passing copy + 1 marks the copies 0 up to the one wanted, so the cell read below exists and
    // is computed.
    script(doc, page, name, std::move(body), copy + 1);
    // Starts a new execution, so cells computed earlier in the test are worked out again when they
    // are read.
    doc.forceExecution();
    return doc.cellValueInCopy(page, copy, name);
  }

  bool english = true;
  std::map<std::string, std::string> preferences;
  // Built before SetUp runs, so its constructor must not depend on the hooks.
  FakeReturn doc;
};

}  // namespace ld::doctest
