#pragma once
// The roles of recalculation: what a script host runs (Scriptable), the host itself
// (ScriptHost) and the document that hosts the scripts (ScriptDocument).
#include <atomic>
#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/runtime/Reference.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class CurrentContext;
class Scriptable;

// A cell a script read, with the revision of its value at the time of the read.
struct CellRead {
  Scriptable* cell = nullptr;
  unsigned long long revision = 0;
};

// A new revision number: every change of a cell's value takes the next one.
unsigned long long nextValueRevision();

// Moves a generation counter on. The engine runs on one thread, as the value revisions do:
// a plain load and store costs far less than a locked add, and every cell made or destroyed
// moves two or three counters.
inline void advanceGeneration(std::atomic<unsigned long long>& counter) {
  counter.store(counter.load(std::memory_order_relaxed) + 1, std::memory_order_relaxed);
}

// Grows whenever cells, pages, copies or forms of any document are made, removed, renamed or
// renumbered. A cell found for a read may be kept while it stays the same.
extern std::atomic<unsigned long long> cellLayoutCounter;
inline unsigned long long cellLayoutGeneration() { return cellLayoutCounter.load(std::memory_order_relaxed); }
void noteCellLayoutChange();
// Grows with the layout generation and with every change of a form's link tables: what a cell
// found of its links holds while this stays.
extern std::atomic<unsigned long long> cellShapeCounter;
inline unsigned long long cellShapeGeneration() { return cellShapeCounter.load(std::memory_order_relaxed); }

// A failure inside a script (a cell read, an assignment, a function). The host ends the
// running script where it was raised; the cell keeps what the script had assigned before.
struct ScriptError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Anything the host can run: page elements, script constants, diagnostics, link nodes.
class Scriptable {
public:
  virtual ~Scriptable() = default;
  virtual void execute(CurrentContext& ctx) = 0;
  virtual std::string name() const = 0;
  virtual TaxValuePtr currentValue() = 0;
  virtual int currentInstance() const = 0;
  // Whether no other object is ever computed under this one's page, name and copy while it
  // lives, so that the object alone tells its evaluation frame (page elements).
  virtual bool identifiedByObject() const { return false; }
  // For a cell a read may keep: its value, as the document's read of the cell answers it.
  virtual TaxValuePtr boundValue() { return nullptr; }
  // Whether cycle iteration goes on with the new value; an element that answers YES has
  // stored the new value and marked itself stale.
  virtual bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) = 0;
  // The same element in the copy before this one when reading it would run its script now;
  // null otherwise (first copy, computed already, or not a copied cell).
  virtual Scriptable* stalePreviousCopy() { return nullptr; }
  // Computes and stores the element the way a read of it does.
  virtual void computeForRead() {}
  // Whether a read now answers the stored value without computing or consulting anything.
  virtual bool answersStoredValue() const { return false; }

  // Early cut-off. The revision at which the value last changed; 0 for an element whose
  // reads cannot be recorded (a reader of it always runs its script again).
  virtual unsigned long long changeRevision() const { return 0; }
  // Brings the cells read by the last run current; YES when none of them changed since,
  // so that the value stands without running the script. Asked inside the element's frame,
  // with what standingReads() answered just before, nothing computed since (the reads found
  // standing are not looked at again), or kReadsUnchecked.
  static constexpr long kReadsUnchecked = -2;
  virtual bool inputsUnchanged(long /*standing*/) { return false; }
  // How many of the cells the last run read, from the first, answer their stored value still
  // at the revision recorded: kAllReadsStand when all do (inputsUnchanged() would answer YES
  // without bringing anything current), -1 when there is no record that may serve now.
  static constexpr long kAllReadsStand = std::numeric_limits<long>::max();
  virtual long standingReads() const { return -1; }
  // Whether every cell the last run read stands as stored.
  virtual bool readsStandAsStored() const { return false; }
  // The cells a run read; trusted NO when the run read anything that was not recorded.
  virtual void keepReads(std::vector<CellRead>&& /*reads*/, bool /*trusted*/) {}
};

class ScriptHost {
public:
  virtual ~ScriptHost() = default;
  virtual int currentExecutionID() const = 0;
  // Evaluates the element with cycle iteration; answers a new value the caller owns.
  virtual TaxValuePtr executeWithCycles(const std::string& pageName, Scriptable& element,
                                        int cycleCount) = 0;
  virtual void forceExecution() = 0;
};

// Marker role shared with the documents of the e-filing library.
class MappingDocument {
public:
  virtual ~MappingDocument() = default;
};

// The document a script host serves: the return document, a recording document, a
// roll-forward reader. Copy numbers are 0-based.
class ScriptDocument : public MappingDocument {
public:
  // The cell of the last copy of the form holding the page; nil when no form holds it.
  virtual TaxValuePtr cellValue(const std::string& pageName, const std::string& elementName) = 0;
  // The cell of the given copy, computed when stale; copy -1 answers nil.
  virtual TaxValuePtr cellValueInCopy(const std::string& pageName, int instance,
                                      const std::string& elementName) = 0;
  // The stored value without running a script; null when copy, page or element is absent.
  virtual TaxValuePtr storedCellValue(const std::string& pageName, int instance,
                                      const std::string& elementName) = 0;
  virtual int pageInstanceCount(const std::string& pageName) = 0;
  // The cell cellValueInCopy (copy -1: cellValue) reads when it reads
  // a cell of a copy that exists, to be kept while cellLayoutGeneration() stays the same;
  // null for any other read (a missing page, copy or cell, a document that keeps none).
  virtual Scriptable* cellToBind(const std::string& /*pageName*/, int /*instance*/,
                                const std::string& /*elementName*/) {
    return nullptr;
  }
  // What a read of the last copy of the page's form records besides the cell: the form's copy
  // set, whose revision moves when copies come or go; null when the document has none.
  virtual Scriptable* copySetInput(const std::string& /*pageName*/) { return nullptr; }
  // The value of a page function called with arguments (they travel on the context).
  virtual TaxValuePtr functionValueOf(const std::string& pageName,
                                      const std::string& elementName,
                                      int instance) {
    return cellValueInCopy(pageName, instance, elementName);
  }
  // Whether functionValueOf records what the function read for the calling cell.
  virtual bool creditsFunctionReads() const { return false; }

  // Marks the cell stale in every copy of its form; YES when a copy turned stale now.
  virtual bool setElementDirty(const std::string& pageName, const std::string& elementName,
                               bool fromLinkNode) = 0;
  // Marks the cell stale in the given copies of its form; answers the copies that turned
  // stale now (every copy for a document that marks only whole forms).
  virtual CopySet setElementDirtyInCopies(const std::string& pageName, const std::string& elementName,
                                          const CopySet& /*copies*/) {
    return setElementDirty(pageName, elementName, false) ? CopySet::every() : CopySet::none();
  }
  // The same for the cell a reference of the tables names; the reference stays where it is
  // while referenceTablesGeneration() stands, so a document may keep what it found for it in
  // the slot the walk keeps with the reference (null: none), and sets the stamp it gave what
  // it kept (0: nothing kept).
  virtual CopySet markReference(const Reference& ref, const CopySet& copies, MarkSlot* /*slot*/,
                                unsigned long long& stamp) {
    stamp = 0;
    return setElementDirtyInCopies(ref.pageName, ref.elementName, copies);
  }
  // What markReference does for the reference whose slot this is, without the reference: when
  // the stamp is the one this document gives what it keeps now (the slot holds what it found
  // for the reference), sets the copies that turned stale and answers YES; otherwise marks
  // nothing and answers NO.
  virtual bool markFound(MarkSlot& /*slot*/, unsigned long long /*stamp*/, const CopySet& /*copies*/,
                         CopySet& /*stale*/) {
    return false;
  }
  virtual void setStepDirty(const std::string& /*elementName*/) {}
  // Marks the dependents of the element (or of every key of the page) stale through the
  // reference manager, then runs the page functions of the pages reached.
  virtual void setReferencesDirty(const std::string& pageName,
                                  const std::optional<std::string>& elementName,
                                  std::vector<std::string>* dirtyPages) = 0;
  // The same for a change of the element in one copy of its form: readers that read it
  // only in their own copy turn stale in that copy alone.
  virtual void setReferencesDirtyInCopy(const std::string& pageName, const std::optional<std::string>& elementName,
                                        int /*copy*/, std::vector<std::string>* dirtyPages) {
    setReferencesDirty(pageName, elementName, dirtyPages);
  }

  virtual double currentExecutionID() = 0;
  // The same, read where the document's host keeps it when it said where.
  double executionIdNow() { return executionIdSlot_ ? *executionIdSlot_ : currentExecutionID(); }
  virtual void forceExecution() = 0;
  // Grows with every change of a stored cell value, of a cell's staleness or override, or of
  // the copies of a form, except the computing of a stale cell. Nothing when the document
  // does not keep count; results read from its cells can then not be reused.
  virtual std::optional<unsigned long long> valueChangeStamp() const { return std::nullopt; }
  virtual void noteValueChange() {}
  // Whether the cells' scripts may keep what they read to skip a run whose inputs did not
  // change; the environment revision grows with every change of what a script can see
  // besides cell values (forms and copies, system values, links).
  virtual bool recordsReads() const { return false; }
  virtual unsigned long long environmentRevision() const { return 0; }
  virtual void noteEnvironmentChange() {}
  // Runs the element through the document's script host (page name "Constant" for a script
  // constant, "Diagnostics" for a diagnostic).
  virtual TaxValuePtr executeScript(const std::string& name, Scriptable& element) = 0;
  // The same run for an element whose current value is its stored value, for a caller that
  // stores what the run answers: null with stood YES when no script ran and the stored value
  // is the answer (neither value is touched then).
  virtual TaxValuePtr executeScriptOrStand(const std::string& name, Scriptable& element, bool& stood) {
    stood = false;
    return executeScript(name, element);
  }

  virtual std::string description() const { return "ScriptDocument"; }

protected:
  // Where the host keeps the execution id that currentExecutionID answers; it outlives the
  // document's cells.
  const int* executionIdSlot_ = nullptr;
};

}  // namespace ld
