#include "engine/runtime/ScriptHost.h"
#include "foundation/Log.h"

#include <atomic>
#include <iostream>
#include <stdexcept>

namespace ld {

unsigned long long nextValueRevision() {
  static unsigned long long revision = 0;
  return ++revision;
}

// ---- DocElementWrap -------------------------------------------------------------------

std::string DocElementWrap::contextKey(const std::string& pageName, const std::string& elementName, int instance) {
  return pageName + "." + elementName + "." + std::to_string(instance);
}

DocElementWrap::DocElementWrap(std::string pageName, std::string elementName, TaxValuePtr currentValue,
                               int instance)
    : currentValue_(currentValue ? std::move(currentValue) : TaxValue::initNil()),
      pageName_(std::move(pageName)),
      elementName_(std::move(elementName)),
      instanceId_(instance) {}

DocElementWrap::DocElementWrap(std::string pageName, const Scriptable& element, std::string elementName,
                               TaxValuePtr currentValue, int instance)
    : DocElementWrap(std::move(pageName), std::move(elementName), std::move(currentValue), instance) {
  element_ = &element;
  byObject_ = element.identifiedByObject();
}

void DocElementWrap::reuse(const std::string& pageName, const Scriptable& element, std::string elementName,
                           TaxValuePtr currentValue, int instance, bool valueFromElement) {
  resetFor(pageName, element, std::move(currentValue), instance, element.identifiedByObject(), valueFromElement);
  elementName_ = std::move(elementName);
  nameTaken_ = true;
}

void DocElementWrap::reuse(const std::string& pageName, const Scriptable& element, TaxValuePtr currentValue,
                           int instance, bool valueFromElement) {
  resetFor(pageName, element, std::move(currentValue), instance, true, valueFromElement);
  nameTaken_ = false;
}

void DocElementWrap::resetFor(const std::string& pageName, const Scriptable& element, TaxValuePtr currentValue,
                              int instance, bool byObject, bool valueFromElement) {
  if (valueFromElement)
    currentValue_.reset();
  else
    currentValue_ = currentValue ? std::move(currentValue) : TaxValue::initNil();
  valueFromElement_ = valueFromElement;
  result_.reset();
  pageName_ = pageName;
  cycleCount_ = 0;
  instanceId_ = instance;
  isCyclic_ = false;
  element_ = &element;
  byObject_ = byObject;
  tainted_ = false;
  reused_ = false;
  creditsCaller_ = false;
  refList_.clear();
  reads_.clear();
}

void DocElementWrap::takeValue() const {
  currentValue_ = orNil(const_cast<Scriptable*>(element_)->currentValue());
  valueFromElement_ = false;
}

std::string DocElementWrap::contextId() const {
  return pageName_.empty() ? std::string() : contextKey(pageName_, elementName(), instanceId_);
}

void DocElementWrap::setScheduleResult(const Decimal& n, const std::string& format) {
  result_ = TaxValue::initSchedule(n, format);
}

void DocElementWrap::setScheduleTextResult(const std::optional<std::string>& t, const std::string& format) {
  result_ = TaxValue::initScheduleText(t, format);
}

void DocElementWrap::setResult(TaxValuePtr v) { result_ = std::move(v); }

// ---- CurrentContext -------------------------------------------------------------------

CurrentContext::CurrentContext(ScriptDocument* doc)
    : hostingDocument_(doc), scriptArgs_{std::any(static_cast<ScriptCallContext*>(this))} {}

const DocElementWrapPtr& CurrentContext::currentDocElementWrap() const {
  if (elementStack_.empty()) throw std::out_of_range("CurrentContext: the evaluation stack is empty");
  return elementStack_.back();
}

DocElementWrap* CurrentContext::frameFor(const std::string& pageName, const Scriptable& element, int instance) const {
  const bool byObject = element.identifiedByObject();
  if (byObject && frameNamedFrames_ == 0) {
    // Every frame is known by its element: only the element's own frames answer.
    if (framesInSlot_[elementSlot(&element)] == 0) return nullptr;
    for (size_t i = stackElements_.size(); i-- > 0;)
      if (stackElements_[i] == &element && elementStack_[i]->instanceId() == instance) return elementStack_[i].get();
    return nullptr;
  }
  std::optional<std::string> name;
  for (auto it = elementStack_.rbegin(); it != elementStack_.rend(); ++it) {
    DocElementWrap& f = **it;
    if (f.instanceId() != instance) continue;
    if (f.element() == &element) return &f;
    // Two page elements are never computed under one page, name and copy.
    if (byObject && f.reader()) continue;
    if (!name) name = element.name();
    if (f.isFor(pageName, *name, instance)) return &f;
  }
  return nullptr;
}

bool CurrentContext::addScriptContext(const std::string& pageName, Scriptable& element,
                                      TaxValuePtr currentValue, int cycleCount, bool valueFromElement) {
  const int instance = element.currentInstance();
  if (DocElementWrap* running = frameFor(pageName, element, instance)) {
    ++reentries_;
    running->setIsCyclic(true);
    running->incrementCycleCount();
    loadReferences(*running);
    // What the cells of the cycle read is recorded as any read is: the reader of a cell being
    // computed records the revision of the value its pass began with, which moves whenever an
    // iteration changes it.
    return false;
  }
  DocElementWrapPtr frame;
  if (spareFrames_.empty()) {
    frame = std::make_shared<DocElementWrap>(pageName, element, element.name(), std::move(currentValue), instance);
    if (valueFromElement) frame->takeValueFromElement();
  } else {
    frame = std::move(spareFrames_.back());
    spareFrames_.pop_back();
    // An element known by its object is never asked its name on the way of most passes.
    if (element.identifiedByObject())
      frame->reuse(pageName, element, std::move(currentValue), instance, valueFromElement);
    else
      frame->reuse(pageName, element, element.name(), std::move(currentValue), instance, valueFromElement);
  }
  frame->setPushedAtLayout(cellLayoutGeneration());
  frame->setCycleCount(cycleCount);
  frame->setIsCyclic(false);
  if (!frame->reader()) ++frameNamedFrames_;
  stackElements_.push_back(&element);
  ++framesInSlot_[elementSlot(&element)];
  elementStack_.push_back(std::move(frame));
  return true;
}

TaxValuePtr CurrentContext::currentValueOf(const std::string& pageName, Scriptable& element) const {
  DocElementWrap* f = frameFor(pageName, element, element.currentInstance());
  return f ? f->currentValue() : TaxValue::initNil();
}

bool CurrentContext::isBeingComputed(const std::string& pageName, const Scriptable& element) const {
  return frameFor(pageName, element, element.currentInstance()) != nullptr;
}

DocElementWrapPtr CurrentContext::removeContext() {
  if (elementStack_.empty()) throw std::out_of_range("CurrentContext: the evaluation stack is empty");
  DocElementWrapPtr top = std::move(elementStack_.back());
  elementStack_.pop_back();
  // The element lives until its pass ends; when elements were made or removed meanwhile the
  // frame keeps its name, so that what reads the frame later needs no element.
  if (!top->nameTaken() && cellLayoutGeneration() != top->pushedAtLayout()) top->takeName();
  --framesInSlot_[elementSlot(stackElements_.back())];
  stackElements_.pop_back();
  if (!top->reader()) --frameNamedFrames_;
  return top;
}

void CurrentContext::loadReferences(DocElementWrap& frame) {
  std::vector<DocElementWrapPtr> path;
  for (auto it = elementStack_.rbegin(); it != elementStack_.rend(); ++it) {
    if (it->get() == &frame) {
      frame.setRefList(std::move(path));
      return;
    }
    path.push_back(*it);
  }
}

void CurrentContext::setElementDirty(DocElementWrap& frame) {
  // Take the list first: marking may run code that touches the frame.
  auto path = frame.refList();
  frame.setRefList({});
  if (!hostingDocument_ || path.empty()) return;
  for (auto& f : path) hostingDocument_->setElementDirty(f->pageName(), f->elementName(), false);
  // A cell that read a cell of the cycle during the pass without re-entering it (inside an
  // inner cycle, or after that cell's own pass ended) is on no path: the dependents of the
  // element and of its path turn stale too. No page function runs here.
  hostingDocument_->setReferencesDirty(frame.pageName(), frame.elementName(), nullptr);
  for (auto& f : path) hostingDocument_->setReferencesDirty(f->pageName(), f->elementName(), nullptr);
}

std::vector<CellRead> CurrentContext::readsSince(size_t mark) const {
  if (elementStack_.empty()) return {};
  const std::vector<CellRead>& reads = elementStack_.back()->reads();
  if (mark >= reads.size()) return {};
  return std::vector<CellRead>(reads.begin() + static_cast<std::ptrdiff_t>(mark), reads.end());
}

TaxValuePtr CurrentContext::readCell(const std::string& pageName, const std::string& elementName) {
  return readCellIn(hostingDocument_, pageName, elementName);
}

TaxValuePtr CurrentContext::readCellIn(ScriptDocument* doc, const std::string& pageName,
                                       const std::string& elementName) {
  if (!doc) return TaxValue::initNil();
  if (pageName == this->pageName())
    return orNil(doc->cellValueInCopy(pageName, CurrentMultiple(), elementName));
  return orNil(doc->cellValue(pageName, elementName));
}

TaxValuePtr CurrentContext::readCellInCopy(const std::string& pageName, int instance,
                                           const std::string& elementName) {
  if (!hostingDocument_) return TaxValue::initNil();
  return orNil(hostingDocument_->cellValueInCopy(pageName, instance, elementName));
}

// A kept cell's value, recorded for the running cell as a read through the document is.
TaxValuePtr CurrentContext::readBound(Scriptable& cell) {
  TaxValuePtr v = cell.boundValue();
  if (const unsigned long long revision = cell.changeRevision())
    recordRead(cell, revision);
  else
    noteUntrackedRead();
  return orNil(std::move(v));
}

TaxValuePtr CurrentContext::readKept(CallSite& site) {
  if (!site.cell || !hostingDocument_) return nullptr;
  const DocElementWrap& top = *currentDocElementWrap();
  if (site.generation != cellLayoutGeneration() || site.reader != top.reader() || site.copy != top.instanceId() ||
      site.document != hostingDocument_)
    return nullptr;
  if (site.copies) recordRead(*site.copies, site.copies->changeRevision());
  return readBound(*site.cell);
}

TaxValuePtr CurrentContext::readCell(const TaxValuePtr& pageName, const TaxValuePtr& elementName, CallSite& site) {
  if (!hostingDocument_) return TaxValue::initNil();
  if (site.sameArgs || (site.page == pageName && site.element == elementName))
    if (TaxValuePtr v = readKept(site)) return v;
  const DocElementWrap& top = *currentDocElementWrap();
  const unsigned long long generation = cellLayoutGeneration();
  const std::string page = pageName ? pageName->stringValueOpt().value_or(std::string()) : std::string();
  const std::string element = elementName ? elementName->stringValueOpt().value_or(std::string()) : std::string();
  const bool own = page == top.pageName();
  Scriptable* cell = top.reader() && pageName && elementName
                        ? hostingDocument_->cellToBind(page, own ? top.instanceId() : -1, element)
                        : nullptr;
  if (!cell) {
    site.cell = nullptr;
    return own ? orNil(hostingDocument_->cellValueInCopy(page, top.instanceId(), element))
               : orNil(hostingDocument_->cellValue(page, element));
  }
  site.cell = cell;
  // Another page's read takes its form's last copy.
  site.copies = own ? nullptr : hostingDocument_->copySetInput(page);
  if (site.copies) recordRead(*site.copies, site.copies->changeRevision());
  site.generation = generation;
  site.reader = top.reader();
  site.copy = top.instanceId();
  site.document = hostingDocument_;
  site.page = pageName;
  site.element = elementName;
  return readBound(*cell);
}

TaxValuePtr CurrentContext::readCopy(const TaxValuePtr& pageName, int instance, const TaxValuePtr& elementName,
                                     CallSite& site) {
  if (!hostingDocument_) return TaxValue::initNil();
  const unsigned long long generation = cellLayoutGeneration();
  if (site.cell && site.generation == generation && site.copy == instance && site.document == hostingDocument_ &&
      (site.sameArgs || (site.page == pageName && site.element == elementName)))
    return readBound(*site.cell);
  const std::string page = pageName ? pageName->stringValueOpt().value_or(std::string()) : std::string();
  const std::string element = elementName ? elementName->stringValueOpt().value_or(std::string()) : std::string();
  Scriptable* cell =
      instance >= 0 && pageName && elementName ? hostingDocument_->cellToBind(page, instance, element) : nullptr;
  if (!cell) {
    site.cell = nullptr;
    return orNil(hostingDocument_->cellValueInCopy(page, instance, element));
  }
  site.cell = cell;
  site.copies = nullptr;
  site.generation = generation;
  site.reader = nullptr;
  site.copy = instance;
  site.document = hostingDocument_;
  site.page = pageName;
  site.element = elementName;
  return readBound(*cell);
}

std::string CurrentContext::description() const {
  std::string doc = hostingDocument_ ? hostingDocument_->description() : std::string("(null)");
  std::string top = elementStack_.empty() ? std::string("(null)") : elementStack_.back()->description();
  return "Document:" + doc + " Element:" + top;
}

// ---- layout generation --------------------------------------------------------------

std::atomic<unsigned long long> cellLayoutCounter{1};
std::atomic<unsigned long long> cellShapeCounter{1};

void noteCellLayoutChange() {
  advanceGeneration(cellLayoutCounter);
  advanceGeneration(cellShapeCounter);
}

// ---- ScriptHostImpl -------------------------------------------------------------------

ScriptHostImpl::ScriptHostImpl(ScriptDocument* doc)
    : currentContext_(std::make_unique<CurrentContext>(doc)),
      dewCyclic_(std::make_shared<DocElementWrap>("", "", TaxValue::initNil(), 0)) {}

void ScriptHostImpl::computeEarlierCopies(const std::string& pageName, Scriptable& element) {
  CurrentContext& ctx = *currentContext_;
  // Nothing to compute when the copy before is not stale; then only along a chain: a later
  // copy of the same element is waiting for this one.
  Scriptable* before = element.stalePreviousCopy();
  if (!before) return;
  const std::string name = element.name();
  const int instance = element.currentInstance();
  bool chain = false;
  for (const auto& f : ctx.frames())
    if (f->instanceId() > instance && f->elementName() == name && f->pageName() == pageName) {
      chain = true;
      break;
    }
  if (!chain) return;
  std::vector<Scriptable*> earlier;
  for (Scriptable* p = before; p && !ctx.isBeingComputed(pageName, *p);
       p = p->stalePreviousCopy())
    earlier.push_back(p);
  for (auto it = earlier.rbegin(); it != earlier.rend(); ++it) (*it)->computeForRead();
}

TaxValuePtr ScriptHostImpl::executeWithCycles(const std::string& pageName, Scriptable& element,
                                              int cycleCount) {
  return run(pageName, element, cycleCount, nullptr);
}

TaxValuePtr ScriptHostImpl::executeOrStand(const std::string& pageName, Scriptable& element, bool& stood) {
  stood = false;
  return run(pageName, element, 0, &stood);
}

TaxValuePtr ScriptHostImpl::run(const std::string& pageName, Scriptable& element, int cycleCount, bool* stood) {
  // A user function computed for its caller: it runs whatever it read last time (its
  // arguments may differ), and its caller records what it read.
  const bool credited = currentContext_->takeCredit(element);
  if (currentContext_->frames().size() >= kCopyChainDepth) computeEarlierCopies(pageName, element);
  ScriptDocument* doc = currentContext_->hostingDocument();
  // Nothing recorded needs bringing current and the element is not being computed: its pass
  // would find the reads unchanged and answer the stored value, so no frame is made for it.
  // Otherwise its pass looks only at the reads after those found standing.
  long standing = Scriptable::kReadsUnchecked;
  if (!credited && doc && doc->recordsReads()) {
    standing = element.standingReads();
    if (standing == Scriptable::kAllReadsStand && !currentContext_->isBeingComputed(pageName, element)) {
      if (stood) {
        *stood = true;
        return nullptr;
      }
      return orNil(element.currentValue());
    }
  }
  // The frame holds the value the element has now; nothing changes it while the pass runs
  // (a computed value replaces the element's value, never alters it). For a caller that
  // takes a stored value standing, the first pass takes it from the element only when read.
  bool fromElement = stood != nullptr;
  TaxValuePtr previous = fromElement ? nullptr : orNil(element.currentValue());
  TaxValuePtr value = previous;
  int c = cycleCount;
  const bool recording = doc && doc->recordsReads();
  const unsigned long long environment = recording ? doc->environmentRevision() : 0;
  const int executionId = currentExecutionID();
  bool tainted = false;
  for (;;) {
    // The value is read again only once a cycle gave it anew.
    DocElementWrapPtr frame = executeInner(pageName, element, std::move(value), c, credited, standing, fromElement);
    standing = Scriptable::kReadsUnchecked;
    if (frame == dewCyclic_) {
      if (credited) currentContext_->noteUntrackedRead();
      return frame->result()->copy();
    }
    // A frame that ended hands over its own result; one that found its reads unchanged
    // without taking the stored value answers it.
    TaxValuePtr result;
    if (fromElement) {
      fromElement = false;
      if (frame->reused() && !frame->isCyclic()) {
        const bool trusted = recording && !tainted && !frame->tainted() && !frame->cycleLimitReached() &&
                             doc->environmentRevision() == environment && currentExecutionID() == executionId;
        if (!trusted) element.keepReads({}, false);
        currentContext_->recycleFrame(std::move(frame));
        *stood = true;
        return nullptr;
      }
      if (frame->isCyclic()) previous = frame->currentValue();
      result = frame->reused() ? orNil(element.currentValue()) : frame->takeResult();
    } else {
      result = frame->takeResult();
    }
    // A cycle stopped at the limit did not settle: its cells run again whenever they turn stale.
    tainted = tainted || frame->tainted() || frame->cycleLimitReached();
    const bool again = frame->isCyclic() && element.keepCycling(result, previous);
    if (!again) {
      // What the pass read serves later reads only when nothing unrecorded changed meanwhile.
      const bool trusted = recording && !tainted && doc->environmentRevision() == environment &&
                           currentExecutionID() == executionId;
      if (credited) {
        // The frame is popped: the caller's frame is on top.
        if (trusted)
          currentContext_->recordReads(frame->reads());
        else
          currentContext_->noteUntrackedRead();
        element.keepReads({}, false);
      } else if (!trusted)
        element.keepReads({}, false);
      else if (!frame->reused())
        element.keepReads(std::move(frame->reads()), true);
      currentContext_->recycleFrame(std::move(frame));
      return result;
    }
    c = frame->cycleCount();
    currentContext_->setElementDirty(*frame);
    previous = result;
    value = result->copy();
    currentContext_->recycleFrame(std::move(frame));
  }
}

DocElementWrapPtr ScriptHostImpl::executeInner(
    const std::string& pageName, Scriptable& element, TaxValuePtr currentValue, int cycleCount,
    bool creditsCaller, long standing, bool fromElement) {
  CurrentContext& ctx = *currentContext_;
  if (!ctx.addScriptContext(pageName, element, std::move(currentValue), cycleCount, fromElement)) {
    // A re-entry: the reader gets the value the element had when its pass began.
    dewCyclic_->setIsCyclic(false);
    dewCyclic_->setResult(ctx.currentValueOf(pageName, element));
    return dewCyclic_;
  }
  ctx.currentDocElementWrap()->setCreditsCaller(creditsCaller);
  if (!creditsCaller) {
    try {
      // Inside the frame, so that bringing the recorded reads current meets the same stack
      // as the script's own reads would.
      if (element.inputsUnchanged(standing)) {
        DocElementWrapPtr frame = ctx.removeContext();
        frame->setReused(true);
        if (!fromElement) frame->setResult(element.currentValue());
        return frame;
      }
    } catch (const std::exception& e) {
      // Nothing is known then: the script runs.
      logger("runtime").warn("Exception thrown bringing the reads of {} current:{}", ctx.currentDocElementWrap()->contextId(),
                             e.what());
    } catch (...) {
      ctx.removeContext();
      throw;
    }
  }
  ctx.noteScriptRun();
  try {
    element.execute(ctx);
  } catch (const std::exception& e) {
    // The script ends here; its cell keeps what it assigned before.
    logger("runtime").warn("Exception thrown in script {}:{}", ctx.currentDocElementWrap()->contextId(), e.what());
    ctx.currentDocElementWrap()->taint();
  } catch (...) {
    ctx.removeContext();
    throw;
  }
  DocElementWrapPtr frame = ctx.removeContext();
  if (passObserver_) passObserver_(frame->pageName(), frame->elementName(), frame->instanceId());
  return frame;
}

bool performScriptOperation(RegisteredClass& cls, const std::string& op, CurrentContext& ctx) {
  if (!cls.performIfKnown(op, ctx.scriptArgs())) {
    logger("runtime").warn("Missing script {} in class {}", op, cls.className());
    return false;
  }
  return true;
}

}  // namespace ld
