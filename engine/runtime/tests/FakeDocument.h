/*
 * Simulates a return whose cells compute on demand, with freshness decided by comparing a cell's
 * stamp to the host's execution ID. A read goes from the document to the cell, and a stale
 * scripted cell goes on through the host to its registered script; reads made by that script come
 * back through the document, so its inputs are computed first. Marking a cell sets its stamp
 * behind the ID, and forcing an execution moves the ID past the stamps. Cells refer back to the
 * document that owns them, so it must stay in place while they are used. Counters and logs are
 * public for tests to check or reset.
 */
#pragma once
// A small return document for tests and benchmarks: pages with copies of cells; a cell
// with a script runs "<Page>_<Cell>_Script:" on class "<Page>T2<year>" when read stale.
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RefMan.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld::testing {

class FakeDocument;

class FakeCell : public Scriptable {
public:
  FakeCell(FakeDocument& doc, std::string page, std::string name, int instance, bool scripted)
      : doc_(doc), page_(std::move(page)), name_(std::move(name)), instance_(instance), scripted_(scripted) {}

  void execute(CurrentContext& ctx) override {
    ++runs;
    // The class is looked up at each run, so a script may be registered after the cell was added.
    // With no class the run is still counted and the value is left alone.
    if (auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(page_)))
      performScriptOperation(*cls, page_ + "_" + name_ + "_Script:", ctx);
  }
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return value; }
  int currentInstance() const override { return instance_; }
  // The new value decides against the previous one whether another pass is due. If so it is stored
  // and the cell is made stale, so that the next read computes again; if not, nothing changes
  // here.
  bool keepCycling(const TaxValuePtr& v, const TaxValuePtr& previous) override {
    if (!v->keepCycling(previous.get())) return false;
    value = v;
    markDirty();
    return true;
  }

  // Defined after FakeDocument, since their bodies need its complete type.
  inline TaxValuePtr read();
  inline bool markDirty();
  inline Scriptable* stalePreviousCopy() override;
  void computeForRead() override { read(); }

  TaxValuePtr value = TaxValue::initNil();
  // Execution ID under which the value was computed. It starts at 0 while the host's IDs start at
  // 1, so a new scripted cell is stale.
  double stamp = 0;
  int runs = 0;
  int marked = 0;  // times it turned stale by marking

private:
  FakeDocument& doc_;
  std::string page_;
  std::string name_;
  int instance_;
  bool scripted_;
};

class FakeDocument : public ScriptDocument {
public:
  FakeDocument() : host(this) {}

  // Adds a cell to copy `instance` of the page (copies are made up to it).
  FakeCell& addCell(const std::string& page, const std::string& name, int instance = 0, bool scripted = true) {
    auto& copies = pages[page];
    while (static_cast<int>(copies.size()) <= instance) copies.emplace_back();
    // Adding the same name to the same copy again destroys the earlier cell, and references to it
    // with it. Otherwise a returned reference stays good as the page grows, because each cell is
    // allocated on its own.
    auto& slot = copies[static_cast<size_t>(instance)][name];
    slot = std::make_unique<FakeCell>(*this, page, name, instance, scripted);
    return *slot;
  }
  FakeCell* cell(const std::string& page, const std::string& name, int instance = 0) {
    auto p = pages.find(page);
    // Looks up without creating: indexing the map would add the page and change its copy count.
    if (p == pages.end() || instance < 0 || instance >= static_cast<int>(p->second.size())) return nullptr;
    auto& cells = p->second[static_cast<size_t>(instance)];
    auto c = cells.find(name);
    return c == cells.end() ? nullptr : c->second.get();
  }

  TaxValuePtr cellValue(const std::string& page, const std::string& element) override {
    auto p = pages.find(page);
    if (p == pages.end() || p->second.empty()) return TaxValue::initNil();
    // Without a copy number the last copy is read: of three copies, number 2.
    return cellValueInCopy(page, static_cast<int>(p->second.size()) - 1, element);
  }
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override {
    auto p = pages.find(page);
    // A missing page or copy gives nil, while a missing cell in an existing copy gives a value
    // that names the element.
    if (instance < 0 || p == pages.end() || instance >= static_cast<int>(p->second.size())) return TaxValue::initNil();
    FakeCell* c = cell(page, element, instance);
    if (!c) return TaxValue::initMissingElement("Missing Element:" + element);
    return c->read();
  }
  // Gives the value as it stands, without running a script even if the cell is stale; null means
  // there is no such cell.
  TaxValuePtr storedCellValue(const std::string& page, int instance, const std::string& element) override {
    FakeCell* c = cell(page, element, instance);
    return c ? c->value : nullptr;
  }
  int pageInstanceCount(const std::string& page) override {
    auto p = pages.find(page);
    return p == pages.end() ? 0 : static_cast<int>(p->second.size());
  }
  bool setElementDirty(const std::string& page, const std::string& element, bool) override {
    // Counted before the look-up, so requests for pages the document does not hold count too.
    ++markRequests;
    auto p = pages.find(page);
    if (p == pages.end()) return false;
    bool any = false;
    for (auto& copy : p->second) {
      auto c = copy.find(element);
      // No early exit on the first success: every copy's cell has to be marked.
      if (c != copy.end() && c->second->markDirty()) any = true;
    }
    return any;
  }
  void setReferencesDirty(const std::string& page, const std::optional<std::string>& element,
                          std::vector<std::string>* dirtyPages) override {
    auto refs = ServiceContainer::container().referenceManager();
    // The walk ends before page functions read anything. A cell recomputed in the middle could
    // take values from cells not yet marked, and would then count as fresh.
    if (refs) refs->setReferencesDirty(*this, page, element, dirtyPages);
    if (dirtyPages) runPageFunctions(*dirtyPages);
  }
  // Page functions: cells registered per page, read in order for every copy.
  void runPageFunctions(const std::vector<std::string>& dirtyPages) {
    for (const auto& page : dirtyPages) {
      pageFunctionRuns.push_back(page);
      for (const auto& fn : pageFunctions[page])
        for (int i = 0; i < pageInstanceCount(page); ++i) cellValueInCopy(page, i, fn);
    }
  }
  CopySet markReference(const Reference& ref, const CopySet& copies, MarkSlot* slot,
                        unsigned long long& stamp) override {
    // Called before the cell is marked, so a test can change the tables at a known point of the
    // walk.
    if (onMark) onMark(ref);
    return ScriptDocument::markReference(ref, copies, slot, stamp);
  }
  double currentExecutionID() override { return static_cast<double>(host.currentExecutionID()); }
  void forceExecution() override { host.forceExecution(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host.executeWithCycles(name, element, 0);
  }

  // An edit: stores the value, then marks the dependents and runs page functions.
  void edit(const std::string& page, const std::string& element, TaxValuePtr v, int instance = 0) {
    // The edited cell itself is not marked, so the typed value stands; dependents are marked even
    // if the cell does not exist.
    if (FakeCell* c = cell(page, element, instance)) c->value = std::move(v);
    std::vector<std::string> dirty;
    setReferencesDirty(page, element, &dirty);
  }

  ScriptHostImpl host;
  // Page name, then copy number, then cell name.
  std::map<std::string, std::vector<std::map<std::string, std::unique_ptr<FakeCell>>>> pages;
  std::map<std::string, std::vector<std::string>> pageFunctions;
  std::vector<std::string> pageFunctionRuns;
  // Plain pointers into pages, valid until a cell is replaced. Tests that walk repeatedly clear
  // the list between walks.
  std::vector<FakeCell*> staled;  // cells in the order they turned stale by marking
  int markRequests = 0;
  std::function<void(const Reference&)> onMark;  // called as the walk marks each reference
};

TaxValuePtr FakeCell::read() {
  const double id = doc_.currentExecutionID();
  if (scripted_ && stamp != id) {
    value = doc_.executeScript(page_, *this);
    // Set only after the script returns, with the ID taken before it ran. If the ID moved on
    // meanwhile, the cell stays stale and is computed again.
    stamp = id;
  }
  return value;
}

Scriptable* FakeCell::stalePreviousCopy() {
  // Looks one copy back only: copy 2 asks for copy 1, and copy 0 has none before it.
  FakeCell* c = instance_ > 0 ? doc_.cell(page_, name_, instance_ - 1) : nullptr;
  return c && c->scripted_ && c->stamp != doc_.currentExecutionID() ? c : nullptr;
}

bool FakeCell::markDirty() {
  // True only for the change from fresh to stale. A repeated mark answers false, which tells the
  // walk not to follow this cell again.
  if (stamp != doc_.currentExecutionID()) return false;
  stamp -= 1;
  ++marked;
  doc_.staled.push_back(this);
  return true;
}

// Registers a hand-made cell script as "<Page>_<Cell>_Script:" on class "<Page>T2<year>".
inline void addScript(const std::string& page, const std::string& cell, std::function<void(CurrentContext&)> fn) {
  const std::string className = ServiceContainer::formatClassNameForYear(page);
  // Scripts of one page share a class, so an existing one is extended and not replaced.
  auto cls = std::dynamic_pointer_cast<TableClass>(ClassRegistry::shared().find(className));
  if (!cls) {
    cls = std::make_shared<TableClass>(className);
    ClassRegistry::shared().registerClass(cls);
  }
  cls->addOp(page + "_" + cell + "_Script:", [fn](const OpArgs& args) {
    auto* base = std::any_cast<ScriptCallContext*>(args.at(0));
    fn(dynamic_cast<CurrentContext&>(*base));
    return std::any();
  });
}

inline Decimal readNumber(CurrentContext& ctx, const std::string& page, const std::string& cell) {
  return ctx.readCell(page, cell)->doubleValue();
}
inline void assign(CurrentContext& ctx, const Decimal& n) { ctx.currentDocElementWrap()->setDoubleResult(n); }

}  // namespace ld::testing
