#pragma once
// The script host of a document: its execution id, its script context with the evaluation
// stack, and the evaluation of one element with cycle iteration.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class ExecutionCycleID {
public:
  int executionId() const { return executionId_; }
  const int* slot() const { return &executionId_; }
  void increment() { ++executionId_; }

private:
  int executionId_ = 1;
};

// One frame of the evaluation stack.
class DocElementWrap {
public:
  // Re-entries beyond this count end cycle iteration.
  static constexpr int kCycleLimit = 50;

  DocElementWrap(std::string pageName, std::string elementName, TaxValuePtr currentValue,
                 int instance);
  // The frame of an element's pass: known by the element object and its copy.
  DocElementWrap(std::string pageName, const Scriptable& element, std::string elementName, TaxValuePtr currentValue,
                 int instance);

  // The frame made anew for another pass, keeping only the room its texts and lists took.
  // valueFromElement: see takeValueFromElement (currentValue is then ignored).
  void reuse(const std::string& pageName, const Scriptable& element, std::string elementName, TaxValuePtr currentValue,
             int instance, bool valueFromElement = false);
  // The same for an element identified by its object: its name is taken from it when first
  // asked for, which it must outlive (see CurrentContext::removeContext).
  void reuse(const std::string& pageName, const Scriptable& element, TaxValuePtr currentValue, int instance,
             bool valueFromElement = false);

  // The result is made by the first setter; until then it reads as a new nil value.
  void setDoubleResult(const Decimal& n) {
    if (result_) result_->setDoubleValue(n); else result_ = TaxValue::initDouble(n);
  }
  void setBoolResult(bool b) {
    if (result_) result_->setBoolValue(b); else result_ = TaxValue::initBool(b);
  }
  void setStringResult(const std::optional<std::string>& t) {
    if (result_) result_->setStringValue(t); else result_ = TaxValue::initString(t);
  }
  void setScheduleResult(const Decimal& n, const std::string& format);
  void setScheduleTextResult(const std::optional<std::string>& t, const std::string& format);
  void setResult(TaxValuePtr v);
  TaxValuePtr result() const { return result_ ? result_ : TaxValue::initNil(); }
  // The result itself, leaving the frame without one (a frame that has ended).
  TaxValuePtr takeResult() {
    TaxValuePtr r = result_ ? std::move(result_) : TaxValue::initNil();
    result_.reset();
    return r;
  }
  const TaxValuePtr& currentValue() const {
    if (valueFromElement_) takeValue();
    return currentValue_;
  }
  // The value is the element's stored value, taken from it when first asked for: nothing
  // replaces that value while the frame stands before a read of it takes it.
  void takeValueFromElement() {
    currentValue_.reset();
    valueFromElement_ = true;
  }

  void incrementCycleCount() { ++cycleCount_; }
  int cycleCount() const { return cycleCount_; }
  void setCycleCount(int c) { cycleCount_ = c; }
  void setIsCyclic(bool b) { isCyclic_ = b; }
  // The stored flag while the count is at most kCycleLimit; NO beyond.
  bool isCyclic() const { return cycleCount_ <= kCycleLimit && isCyclic_; }
  // Re-entered more often than the limit: iteration ends without the values settling.
  bool cycleLimitReached() const { return isCyclic_ && cycleCount_ > kCycleLimit; }

  int instanceId() const { return instanceId_; }
  const std::string& pageName() const { return pageName_; }
  const std::string& elementName() const {
    if (!nameTaken_) takeName();
    return elementName_;
  }
  // "page.element.instance"; empty without a page.
  std::string contextId() const;
  bool isFor(const std::string& pageName, const std::string& elementName, int instance) const {
    return instanceId_ == instance && this->elementName() == elementName && pageName_ == pageName;
  }
  // The element whose pass this is; null for a frame made without one. Only compared.
  const Scriptable* element() const { return element_; }
  // The element, when it is the only one computed under its page, name and copy (so that
  // reads may keep what they found for it); null otherwise.
  const Scriptable* reader() const { return byObject_ ? element_ : nullptr; }
  const std::vector<std::shared_ptr<DocElementWrap>>& refList() const { return refList_; }
  void setRefList(std::vector<std::shared_ptr<DocElementWrap>> l) { refList_ = std::move(l); }

  std::string description() const { return contextId(); }

  // What the pass read, for the early cut-off of later reads; a tainted pass read
  // something that is not recorded.
  std::vector<CellRead>& reads() { return reads_; }
  const std::vector<CellRead>& reads() const { return reads_; }
  void addRead(Scriptable* cell, unsigned long long revision) { reads_.push_back(CellRead{cell, revision}); }
  bool tainted() const { return tainted_; }
  void taint() { tainted_ = true; }
  // The value stood: the recorded reads had not changed and the script did not run.
  bool reused() const { return reused_; }
  void setReused(bool b) { reused_ = b; }
  // A user function's pass: what it read is its caller's read, and it reads its call's arguments.
  bool creditsCaller() const { return creditsCaller_; }
  void setCreditsCaller(bool b) { creditsCaller_ = b; }

  static std::string contextKey(const std::string& pageName, const std::string& elementName, int instance);

  // The layout generation when the frame was pushed; a frame whose pass made or removed
  // elements takes its element's name when it is popped.
  unsigned long long pushedAtLayout() const { return pushedAtLayout_; }
  void setPushedAtLayout(unsigned long long g) { pushedAtLayout_ = g; }
  bool nameTaken() const { return nameTaken_; }
  void takeName() const {
    elementName_ = element_->name();
    nameTaken_ = true;
  }
  void takeValue() const;

private:
  // What both kinds of reuse set alike (all but the element's name).
  void resetFor(const std::string& pageName, const Scriptable& element, TaxValuePtr currentValue, int instance,
                bool byObject, bool valueFromElement);

  mutable TaxValuePtr currentValue_;
  TaxValuePtr result_;
  std::string pageName_;
  mutable std::string elementName_;
  unsigned long long pushedAtLayout_ = 0;
  int cycleCount_ = 0;
  int instanceId_ = 0;
  bool isCyclic_ = false;
  const Scriptable* element_ = nullptr;
  bool byObject_ = false;
  bool tainted_ = false;
  bool reused_ = false;
  bool creditsCaller_ = false;
  // NO while the element's name is still to be taken from it.
  mutable bool nameTaken_ = true;
  // YES while the current value is still to be taken from the element.
  mutable bool valueFromElement_ = false;
  std::vector<std::shared_ptr<DocElementWrap>> refList_;
  std::vector<CellRead> reads_;
};
using DocElementWrapPtr = std::shared_ptr<DocElementWrap>;

// The object every script receives. Script functions dynamic_cast the ScriptCallContext
// they are handed to this class.
class CurrentContext : public ScriptCallContext {
public:
  explicit CurrentContext(ScriptDocument* doc);
  CurrentContext(const CurrentContext&) = delete;
  CurrentContext& operator=(const CurrentContext&) = delete;

  // The arguments a script operation is performed with: this context. Never changed, so
  // nested operations share it.
  const OpArgs& scriptArgs() const { return scriptArgs_; }

  ScriptDocument* document() const { return hostingDocument_; }
  ScriptDocument* hostingDocument() const { return hostingDocument_; }

  // Evaluation stack. The top is the frame being computed; asking for it while the stack
  // is empty raises std::out_of_range.
  const DocElementWrapPtr& currentDocElementWrap() const;
  const DocElementWrapPtr& topFrame() const { return currentDocElementWrap(); }
  const std::vector<DocElementWrapPtr>& frames() const { return elementStack_; }
  // The frame computing the element in that copy, when it is on the stack: the element's
  // own frame, or one of another element of the same page, name and copy where either is not
  // identified by its object alone.
  DocElementWrap* frameFor(const std::string& pageName, const Scriptable& element, int instance) const;
  CurrentContext* runtimeContext() override { return this; }
  bool empty() const { return elementStack_.empty(); }

  // valueFromElement: the frame's current value is the element's stored value, taken when
  // first read (currentValue is then ignored).
  bool addScriptContext(const std::string& pageName, Scriptable& element,
                        TaxValuePtr currentValue, int cycleCount, bool valueFromElement = false);
  // A user function read for the running cell: the next pass of that element, right above the
  // running cell, hands what it read to the running cell instead of keeping it. ended answers
  // whether such a pass ran since the request, and withdraws the request.
  void creditNextPass(const Scriptable& function) {
    creditFor_ = &function;
    creditDepth_ = elementStack_.size();
    creditTaken_ = false;
  }
  bool takeCredit(const Scriptable& element) {
    if (creditFor_ != &element || creditDepth_ != elementStack_.size()) return false;
    creditFor_ = nullptr;
    creditTaken_ = true;
    return true;
  }
  bool creditEnded() {
    creditFor_ = nullptr;
    return creditTaken_;
  }
  // Whether the top argument list was passed to the running pass, and that pass hands its
  // reads to the cell that passed them.
  bool readsOwnArguments() const {
    return !functionCallDepths.empty() && !elementStack_.empty() && elementStack_.back()->creditsCaller() &&
           elementStack_.size() == functionCallDepths.back() + 1;
  }
  // A frame whose pass has ended serves a later pass when nothing else holds it.
  void recycleFrame(DocElementWrapPtr frame) {
    if (frame && frame.use_count() == 1 && spareFrames_.size() < kSpareFrames) spareFrames_.push_back(std::move(frame));
  }
  TaxValuePtr currentValueOf(const std::string& pageName, Scriptable& element) const;
  bool isBeingComputed(const std::string& pageName, const Scriptable& element) const;
  DocElementWrapPtr removeContext();
  // The frames above the given one become its cycle path.
  void loadReferences(DocElementWrap& frame);
  void setElementDirty(DocElementWrap& frame);

  const std::string& pageName() const { return currentDocElementWrap()->pageName(); }
  int CurrentMultiple() const { return currentDocElementWrap()->instanceId(); }

  // Cell reads for the scripts: a page equal to the running cell's page reads the copy
  // being computed, any other page the last copy of its form.
  TaxValuePtr readCell(const std::string& pageName, const std::string& elementName);
  TaxValuePtr readCellIn(ScriptDocument* doc, const std::string& pageName, const std::string& elementName);
  TaxValuePtr readCellInCopy(const std::string& pageName, int instance, const std::string& elementName);
  // The same reads keeping the cell found in the call site, for the next run of its script;
  // page and element are the call's argument objects.
  TaxValuePtr readCell(const TaxValuePtr& pageName, const TaxValuePtr& elementName, CallSite& site);
  TaxValuePtr readCopy(const TaxValuePtr& pageName, int instance, const TaxValuePtr& elementName, CallSite& site);
  TaxValuePtr readBound(Scriptable& cell);
  // What readCell answers from a site that keeps its cell, when the site still holds for the
  // running cell (its arguments taken as the same); null otherwise.
  TaxValuePtr readKept(CallSite& site);

  // Scripts run and re-entries met so far: a function may keep a result only when reading
  // its cells ran no script and met no re-entry.
  long long scriptRuns() const { return scriptRuns_; }
  long long reentries() const { return reentries_; }
  void noteScriptRun() { ++scriptRuns_; }

  // Read recording of the running cell (the top frame); nothing between evaluations.
  void recordRead(Scriptable& cell, unsigned long long revision) {
    if (!elementStack_.empty()) elementStack_.back()->addRead(&cell, revision);
  }
  void noteUntrackedRead() {
    if (!elementStack_.empty()) elementStack_.back()->taint();
  }
  void noteUntrackedCall() override { noteUntrackedRead(); }

  // A result over all copies of a form kept for the rest of a recalculation pass: valid while
  // the execution id, the document's change stamp and the number of copies stay the same.
  struct KeptResult {
    Decimal number;
    int executionId = 0;
    unsigned long long stamp = 0;
    int copies = 0;
    // What computing it recorded for the running cell, recorded again for each cell it serves.
    std::vector<CellRead> reads;
    bool tainted = false;
  };
  std::unordered_map<std::string, KeptResult> keptResults;
  // The reads the running cell recorded so far, and those after such a mark.
  size_t readMark() const { return elementStack_.empty() ? 0 : elementStack_.back()->reads().size(); }
  std::vector<CellRead> readsSince(size_t mark) const;
  bool runningCellTainted() const { return !elementStack_.empty() && elementStack_.back()->tainted(); }
  void recordReads(const std::vector<CellRead>& reads) {
    for (const CellRead& r : reads) recordRead(*r.cell, r.revision);
  }

  // State the script functions keep on the context.
  std::optional<std::string> cachedValueForSystemText0;
  std::vector<std::vector<TaxValuePtr>> functionsargs;  // user-function arguments, last on top
  std::vector<size_t> functionCallDepths;                // the stack depth each list was pushed at
  std::string schFormat;
  bool isGetschValCalled = false;
  bool scheduleValueIsString = false;

  std::string description() const;

private:
  static constexpr size_t kSpareFrames = 64;
  ScriptDocument* hostingDocument_;
  OpArgs scriptArgs_;
  std::vector<DocElementWrapPtr> elementStack_;
  // The element of each frame of the stack, in the same order, and how many of the frames are
  // of elements not identified by their object alone.
  std::vector<const Scriptable*> stackElements_;
  size_t frameNamedFrames_ = 0;
  // How many frames of the stack are of elements whose address falls in each slot: an element
  // whose slot counts none has no frame of its own on the stack.
  static constexpr size_t kElementSlots = 64;
  static size_t elementSlot(const Scriptable* e) {
    return static_cast<size_t>((reinterpret_cast<std::uintptr_t>(e) * 0x9E3779B97F4A7C15ull) >> 58);
  }
  std::array<unsigned, kElementSlots> framesInSlot_{};
  std::vector<DocElementWrapPtr> spareFrames_;
  long long scriptRuns_ = 0;
  long long reentries_ = 0;
  const Scriptable* creditFor_ = nullptr;
  size_t creditDepth_ = 0;
  bool creditTaken_ = false;
};

class ScriptHostImpl : public ScriptHost {
public:
  explicit ScriptHostImpl(ScriptDocument* doc);

  int currentExecutionID() const override { return executionCycleID_.executionId(); }
  void forceExecution() override { executionCycleID_.increment(); }
  // Where the execution id is kept, for as long as the host lives.
  const int* executionIdSlot() const { return executionCycleID_.slot(); }
  TaxValuePtr executeWithCycles(const std::string& pageName, Scriptable& element,
                                int cycleCount) override;
  // The same for an element whose current value is its stored value and whose caller stores
  // what the run answers: when no script ran and the stored value is the answer, answers
  // null and sets stood, without touching the stored value.
  TaxValuePtr executeOrStand(const std::string& pageName, Scriptable& element, bool& stood);
  // `standing`: what the element's standingReads() answered just before, with nothing
  // computed since.
  // `fromElement`: the frame takes its current value from the element (currentValue is
  // ignored), and a pass that finds the reads unchanged leaves the frame without a result.
  DocElementWrapPtr executeInner(const std::string& pageName,
                                 Scriptable& element,
                                 TaxValuePtr currentValue,
                                 int cycleCount, bool creditsCaller = false,
                                 long standing = Scriptable::kReadsUnchecked, bool fromElement = false);

  CurrentContext& currentContext() { return *currentContext_; }

  // Passes that ran a script (re-entries excluded), for measurements.
  long long passCount() const { return currentContext_->scriptRuns(); }
  // Told of every pass that ran a script, after it ended: page, element, instance.
  using PassObserver = std::function<void(const std::string&, const std::string&, int)>;
  void setPassObserver(PassObserver observer) { passObserver_ = std::move(observer); }

  // Evaluation depth from which a read along a chain of copies computes the earlier copies
  // first to last, so that the depth stays bounded whatever the number of copies.
  static constexpr size_t kCopyChainDepth = 16;

private:
  void computeEarlierCopies(const std::string& pageName, Scriptable& element);
  TaxValuePtr run(const std::string& pageName, Scriptable& element, int cycleCount, bool* stood);

  ExecutionCycleID executionCycleID_;
  PassObserver passObserver_;
  std::unique_ptr<CurrentContext> currentContext_;
  DocElementWrapPtr dewCyclic_;
};

// Performs a script operation on a class with the context, by the calling convention of
// scripts: one argument, the context as ScriptCallContext*. Answers NO (and logs) when the
// class does not respond to the operation.
bool performScriptOperation(RegisteredClass& cls, const std::string& op, CurrentContext& ctx);

}  // namespace ld
