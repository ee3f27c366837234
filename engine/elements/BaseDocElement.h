#pragma once
// The element tree of an open return: every node (form, page, cell) answers DocElement;
// pages and cells share BaseDocElement, which holds the stored value, the formatter, the
// override state, the freshness stamp, the link hooks and the save and load of one cell.
// Children are owned by their parent; parent and return are plain back pointers.
#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/Document.h"
#include "engine/elements/ViewSpec.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"
#include "savefile/Loadable.h"
#include "savefile/Saveable.h"

namespace ld {

class BaseDocElement;
class FormDocElement;
class PageDocument;
class TaxFormatter;

// Moves whenever a form's link tables change; what a cell keeps of its links is valid only
// while it and the cell layout stay the same.
extern std::atomic<unsigned long long> cellLinkCounter;
inline unsigned long long cellLinkGeneration() { return cellLinkCounter.load(std::memory_order_relaxed); }
void noteCellLinkChange();
// Moves whenever an element goes, is given another parent, name or copy number: what was
// found of elements stands across layout changes that only made new ones while this stays.
extern std::atomic<unsigned long long> cellMoveCounter;
inline unsigned long long cellMoveGeneration() { return cellMoveCounter.load(std::memory_order_relaxed); }
inline void noteCellMove() { advanceGeneration(cellMoveCounter); }

// A text few cells hold (last year's value): a pointer's room when there is none.
class RareText {
public:
  RareText() = default;
  RareText(const RareText&) = delete;
  RareText& operator=(const RareText&) = delete;
  RareText& operator=(const std::string& text) {
    if (text_) *text_ = text;
    else text_ = std::make_unique<std::string>(text);
    return *this;
  }
  RareText& operator=(const std::optional<std::string>& text) {
    if (text) return *this = *text;
    reset();
    return *this;
  }
  void reset() { text_.reset(); }
  explicit operator bool() const { return text_ != nullptr; }
  const std::string& operator*() const { return *text_; }
  std::optional<std::string> get() const { return text_ ? std::optional<std::string>(*text_) : std::nullopt; }

private:
  std::unique_ptr<std::string> text_;
};

// The cells a cell's last run read, in the order read, and the execution and environment
// revision that run was in. What a check reads lies together: the size, the execution, the
// environment, then the first read, in the record itself, so that checking a record that
// stops there, or holds no more, touches no other line; the rest lie in a block the record
// owns (kept for the next record), cut from chunks shared by every record in the order asked
// for, so that the records of cells computed together lie together without a heap header
// between them.
class CellReadRecord {
public:
  CellReadRecord() = default;
  ~CellReadRecord();
  CellReadRecord(const CellReadRecord&) = delete;
  CellReadRecord& operator=(const CellReadRecord&) = delete;

  std::size_t size() const { return size_; }
  const CellRead& operator[](std::size_t i) const { return i == 0 ? first_ : rest_[i - 1]; }
  void clear() {
    size_ = 0;
    execution = -1;
  }
  void assign(const std::vector<CellRead>& reads);

  // How many reads the record holds room for without a new block.
  std::size_t capacity() const;

private:
  std::uint32_t size_ = 0;

public:
  // The execution id the record was made in; -1 when there is none.
  int execution = -1;
  // The return's environment revision when the record was made.
  unsigned long long environment = 0;

private:
  CellRead first_;
  CellRead* rest_ = nullptr;  // the reads from the second on; the block's size lies before them
};

class DocElement : public Scriptable {
public:
  // What reads keep of the cells they found stays valid only while no element is made or goes.
  DocElement() { noteCellLayoutChange(); }
  ~DocElement() override {
    noteCellLayoutChange();
    noteCellMove();
  }
  bool identifiedByObject() const override { return true; }
  TaxValuePtr boundValue() override { return value(); }
  // View attached to the element (null detaches).
  virtual void setFormView(std::shared_ptr<ViewSpec> view) = 0;
  virtual ViewSpec* formView() const = 0;

  virtual TaxValuePtr copyValue(const std::string& /*page*/, int /*instance*/,
                                const std::string& /*element*/) {
    return nullptr;
  }
  virtual void setCopyValue(const std::string& /*page*/, int /*instance*/,
                            const std::string& /*element*/,
                            const TaxValuePtr& /*value*/, bool /*isOverride*/) {}
  virtual TaxValuePtr value() = 0;
  virtual void setValue(const TaxValuePtr& v) = 0;
  virtual bool canHaveInnerElements() const { return false; }
  // The element in the role it has, without a cast; null when it has not that role.
  virtual BaseDocElement* asBaseElement() { return nullptr; }
  virtual PageDocument* asPage() { return nullptr; }
  virtual FormDocElement* asForm() { return nullptr; }
  virtual TaxValuePtr cellDefaultValue(const std::string& /*page*/, const std::string& /*element*/) {
    return TaxValue::initNil();
  }
  virtual bool setCellDirty(const std::optional<std::string>& page,
                            const std::optional<std::string>& element,
                            bool fromLink) = 0;
  virtual void setupCellLink(const std::string& /*page*/, const std::string& /*element*/,
                             const LinkNodePtr& /*node*/, int /*type*/) {}
  virtual TaxValuePtr rawCopyValue(const std::string& page, int instance,
                                   const std::string& element) = 0;
  virtual bool isCopyValueEntered(const std::string& page, int instance,
                                  const std::string& element, bool checkCyclic) = 0;
  virtual TaxValuePtr displayCopyValue(const std::string& /*page*/, int /*instance*/,
                                       const std::string& /*element*/) {
    return nullptr;
  }
  virtual TaxValuePtr rowGroupCell(const std::string& /*page*/, const std::string& /*group*/,
                                                           int /*record*/, int /*field*/) {
    return nullptr;
  }
  virtual void calculateAll() {}
  virtual std::optional<std::string> updatePageName() const = 0;
  virtual std::optional<std::string> updateElementName() const = 0;

  virtual int instance() const = 0;
  virtual DocElement* parent() const = 0;
  virtual void setParent(DocElement* p) = 0;
  virtual Document* taxDocument() const = 0;
  virtual void setTaxDocument(Document* d) = 0;
  virtual void setName(const std::string& n) = 0;
};

// What the checks read comes first (see the fields). Not aligned to a cache line: the padding
// and aligned allocations cost a full recalculation more than the lines they save an edit.
class BaseDocElement : public DocElement {
public:
  BaseDocElement(std::string_view name, Document* doc, DocElement* parent, const TaxFormatter* formatter);
  ~BaseDocElement() override;
  BaseDocElement(const BaseDocElement&) = delete;
  BaseDocElement& operator=(const BaseDocElement&) = delete;

  // DocElement.
  BaseDocElement* asBaseElement() override { return this; }
  void setFormView(std::shared_ptr<ViewSpec> view) override;
  ViewSpec* formView() const override { return formViewElement_.get(); }
  const std::shared_ptr<ViewSpec>& formViewPtr() const { return formViewElement_; }
  TaxValuePtr value() override;
  void setValue(const TaxValuePtr& v) override;
  bool setCellDirty(const std::optional<std::string>& page,
                    const std::optional<std::string>& element, bool fromLink) override;
  TaxValuePtr rawCopyValue(const std::string&, int, const std::string&) override { return objValue_; }
  bool isCopyValueEntered(const std::string&, int, const std::string&,
                          bool checkCyclic) override {
    return isValueEntered(checkCyclic);
  }
  std::optional<std::string> updatePageName() const override;
  std::optional<std::string> updateElementName() const override { return name_; }
  int instance() const override;
  DocElement* parent() const override { return parent_; }
  void setParent(DocElement* p) override {
    if (parent_ && parent_ != p) noteCellMove();
    parent_ = p;
    noteCellLayoutChange();
  }
  Document* taxDocument() const override { return taxDocument_; }
  void setTaxDocument(Document* d) override { taxDocument_ = d; }
  void setName(const std::string& n) override {
    if (PageDocument* page = parent_ ? parent_->asPage() : nullptr) keepNameInPage(*page);
    name_ = n;
    noteCellLayoutChange();
    noteCellMove();
    // The links are found by name.
    noteCellLinkChange();
  }

  // Scriptable.
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return name_; }
  // The name as the cell holds it, for a table that files the cell under it.
  const std::string& heldName() const { return name_; }
  TaxValuePtr currentValue() override { return objValue_; }
  int currentInstance() const override { return instance(); }
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override;
  Scriptable* stalePreviousCopy() override;
  // A cell that answers its stored value has nothing to compute (its read changes nothing).
  void computeForRead() override {
    if (!answersStoredValue()) computeValue();
  }
  // What value() does, without answering the value (a cell that computes in place of the
  // read leaves its stored value untouched when it stands).
  virtual void computeValue() { value(); }
  unsigned long long changeRevision() const override { return readIsRecordable() ? changedAt_ : 0; }
  bool inputsUnchanged(long standing) override;
  long standingReads() const override;
  bool readsStandAsStored() const override;
  void keepReads(std::vector<CellRead>&& reads, bool trusted) override;
  // Whether the cell's script may keep what it read to skip later runs.
  virtual bool recordsReads() const { return false; }
  // A page function: computed when its page is reached, not when the page is computed.
  virtual bool isPageFunction() const { return false; }
  // Whether a script that reads this cell may rely on its change revision.
  virtual bool readIsRecordable() const;
  // Whether a read runs the script because the stored value is stale (not for cells whose
  // every read runs it).
  virtual bool readComputesStale() const { return scriptDefined_ && !isCurrent(); }

  // Cursors. A page saves and loads all its cells.
  virtual void saveCopy(Saveable& cursor, int instance);
  virtual void loadCopy(Loadable& cursor, int instance);
  // What loadCopy does with the cell's saved record and last year's value already found
  // (null when there is none); the record is taken only when the cell can hold a value.
  virtual void loadRecord(Loadable& cursor, const ElementData* data, const std::string* previous);

  // Stored value without side effects.
  const TaxValuePtr& objValue() const { return objValue_; }
  void setObjValue(TaxValuePtr v) {
    objValue_ = v ? std::move(v) : TaxValue::initNil();
    markChanged();
  }
  // The stored value to write into in place: the shared nil a new cell holds is replaced by
  // a nil of the cell's own first.
  TaxValue& ownValue() {
    if (!objValue_ || objValue_->isShared()) objValue_ = TaxValue::initNil();
    return *objValue_;
  }
  // Stores what the script computed; the change revision moves only when the value differs.
  void storeComputed(TaxValuePtr v);
  // The value changed other than by its script: readers see a change, and the cell's own
  // recorded reads no longer stand.
  void markChanged();
  // Tells the return that a stored value changed other than by computing a stale cell.
  void noteValueChange() const;
  double execCycleId() const { return execCycleId_; }
  void setExecCycleId(double id) { execCycleId_ = id; }
  // The stamp equals the return's current execution id.
  bool isCurrent() const { return taxDocument_ && execCycleId_ == taxDocument_->executionIdNow(); }
  // Stamps the stored value current.
  void stampCurrent();

  bool overRidden() const { return overRidden_ && mayBeOverridden(); }
  void setOverRidden(bool b);
  bool overRiddenThroughLink() const { return overRiddenThroughLink_; }
  void setOverRiddenThroughLink(bool b) { overRiddenThroughLink_ = b; }
  bool mayBeOverridden() const {
    if (isCalculated_) return true;
    if (factsNow() && !factsSource_) return dataEntry_ && scriptDefined_;
    return mayBeOverriddenThroughLinks();
  }
  int overRiddenValueToSave() const;
  bool dataEntry() const { return dataEntry_; }
  void setDataEntry(bool b) { dataEntry_ = b; }
  bool isCalculated() const { return isCalculated_; }
  void setIsCalculated(bool b) { isCalculated_ = b; }
  bool scriptDefined() const { return scriptDefined_; }
  void setScriptDefined(bool b) { scriptDefined_ = b; }
  const TaxFormatter* formatter() const { return formatter_; }
  void setFormatter(const TaxFormatter* f) { formatter_ = f; }
  std::optional<std::string> prevYearValue() const { return prevYearValue_.get(); }
  void setPrevYearValue(const std::optional<std::string>& v) { prevYearValue_ = v; }
  bool isDirty() const { return isDirty_; }
  void setIsDirty(bool b) { isDirty_ = b; }
  // The cell's place in its page's table when the page last put it there (a hint: the page
  // checks that the cell is still at that place).
  std::size_t tablePlace() const { return tablePlace_; }
  void setTablePlace(std::size_t place) {
    tablePlace_ = place < UINT32_MAX ? static_cast<std::uint32_t>(place) : UINT32_MAX;
  }

  // Links.
  FormDocElement* taxForm() const;
  LinkNode* sourceLink() const { return factsNow() && !factsSource_ ? nullptr : linkFacts().source; }
  std::vector<LinkNodePtr> notifyLinks() const;
  bool notifiesLinks() const { return factsNow() ? factsNotifies_ : linkFacts().notifies; }
  bool isLinkTarget() const {
    if (factsNow() && !factsSource_) return false;
    return isLinkTargetThroughLinks();
  }
  bool hasScript() const {
    if (factsNow() && !factsSource_) return scriptDefined_;
    return hasScriptThroughLinks();
  }
  bool allowEditingWhenLinked() const;

  // Element data of one cell: [value text, override code]; none when nothing is saved.
  virtual std::optional<ElementData> formattedValueObject();
  virtual void setFormattedValueFromObject(const ElementData& data);
  virtual bool canSetValue() const { return true; }
  virtual bool isBool() const { return false; }
  virtual TaxValuePtr formatScriptValue(const TaxValuePtr& v) { return v; }
  // Run when the element turns stale.
  virtual void handleScriptedUserEntryField() {}
  bool isValueEntered(bool checkCyclic);

  // The page of a cell (null for a page or a cell without one).
  PageDocument* page() const;
  // The form name of the cell's page, for the override registries.
  std::string registryFormName() const;

protected:
  // Whether two values read the same to every script function.
  static bool readSame(const TaxValuePtr& a, const TaxValuePtr& b);
  // Whether the formatter takes the value for empty; without a formatter a nil or empty text.
  bool formatterSaysNil(const TaxValue* v, bool overridden) const;
  // Runs the element's script through its page; a nil value without a page.
  TaxValuePtr runScript(const TaxFormatter* formatter);
  // The same for a cell whose current value is its stored value: null with stood YES when no
  // script ran and the stored value is the answer, touching neither value.
  TaxValuePtr runScriptOrStand(bool& stood);
  // storeComputed(runScript(formatter_)), touching the stored value only when a script ran.
  void storeScriptResult() {
    bool stood = false;
    TaxValuePtr v = runScriptOrStand(stood);
    if (!stood) storeComputed(std::move(v));
  }
  // Applies the override code of loaded element data.
  void applyOverrideCode(const std::string& code);
  // setOverRidden for a loaded record: clearing an override the cell does not have only notes
  // the change (whether the cell may be overridden does not matter then).
  void setLoadedOverride(bool b);

  // What the checks of a read look at, and what marking a cell stale and reading its page
  // look at, sit first, in the object's first 64 bytes: the stamp, the change revision, what
  // the link facts answer, the return and the flags (what a check of a read cell looks at,
  // within 42 bytes of the start), then the place in the page's table and the parent.
  double execCycleId_ = 0;
  // Early cut-off: the revision of the last change of the value; below, the cells the last
  // run read with the execution id, environment revision and language they were read in.
  unsigned long long changedAt_ = nextValueRevision();
  // The cell-shape generation at which the link facts' answers below were found true.
  mutable unsigned long long factsShape_ = 0;
  Document* taxDocument_ = nullptr;
  bool isDirty_ : 1 = false;
  bool overRiddenThroughLink_ : 1 = false;
  bool overRidden_ : 1 = false;
  bool dataEntry_ : 1 = false;
  bool isCalculated_ : 1 = false;
  bool scriptDefined_ : 1 = false;
  bool readsInEnglish_ : 1 = true;
  // What the link facts answer, while factsShape_ is the generation now.
  mutable bool factsSource_ : 1 = false;
  mutable bool factsNotifies_ : 1 = false;
  mutable bool factsRecordable_ : 1 = true;
  // The derived kind's own script selector is empty (a label's English one).
  bool ownSelectorEmpty_ : 1 = true;
  // A label's French selector is empty.
  bool frenchSelectorEmpty_ : 1 = true;
  // A hidden cell is a page function.
  bool pageFunction_ : 1 = false;
  // A label holds a computed text, and the language it was computed in.
  bool labelComputed_ : 1 = false;
  bool labelComputedInEnglish_ : 1 = true;
  // An input cell holds what it held before it was emptied on turning stale.
  bool entryEmptied_ : 1 = false;
  std::uint32_t tablePlace_ = 0;
  DocElement* parent_ = nullptr;
  // Then the record of reads, what the checks of a stale cell read next, and the value.
  CellReadRecord reads_;
  // Never null (a new cell holds the shared nil).
  TaxValuePtr objValue_;
  const TaxFormatter* formatter_ = nullptr;
  std::shared_ptr<ViewSpec> formViewElement_;

private:
  // The cell's form and links, found by name once for the link tables they were found in and
  // as long as the cell layout stays the same or, for a cell of a page (or a page), the
  // parents that led to the form are still the same: elements added elsewhere (a copy of the
  // form, say) change neither.
  struct LinkFacts {
    unsigned long long layout = 0, links = 0;
    FormDocElement* form = nullptr;
    LinkNode* source = nullptr;
    bool notifies = false;
    bool recordable = true;  // the form has no link tables
    const DocElement* parent = nullptr;
    const BaseDocElement* holder = nullptr;  // the element whose parent is the form
    const DocElement* holderParent = nullptr;
  };
  // Owns nothing: it lies before what the cell owns, so that what a cell's end visits lies
  // together with what the cell kind adds.
  mutable LinkFacts linkFacts_;

protected:
  std::string name_;
  RareText prevYearValue_;

  // The page's table keeps the name the cell was filed under before it is renamed.
  void keepNameInPage(PageDocument& page) const;

  // Whether the link facts' answers kept on the first line are those of now.
  bool factsNow() const { return factsShape_ == cellShapeGeneration(); }

private:
  // Takes a saved record into the cell (none: nothing but the change noted).
  void loadValue(Loadable& cursor, const ElementData* data);
  // Whether the kept record may serve now: same execution id, environment and language.
  bool recordHolds() const;
  // Keeps what they answer on the first line for the cell-shape generation now.
  const LinkFacts& linkFacts() const;
  const LinkFacts& findLinkFacts() const;
  bool isLinkedCopy(const LinkFacts& facts) const;
  bool hasScriptThroughLinks() const;
  bool isLinkTargetThroughLinks() const;
  bool mayBeOverriddenThroughLinks() const;
};

// "\n" to "@NL@" and back.
std::string escapeLineBreaks(const std::string& s);
std::string unescapeLineBreaks(const std::string& s);

}  // namespace ld
