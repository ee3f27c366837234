/*
 * Gives pages and cells their shared behaviour: a stored value, its freshness, links between
 * forms, override flags, and the way to and from a save cursor. Two stamps carry the freshness: an
 * execution id says whether the value belongs to the return's current execution, and a change
 * revision lets readers see whether it differs from what they read. A stale cell can therefore
 * keep its value when its recorded reads still stand, which standingReads tests without computing
 * and inputsUnchanged tests by bringing the read cells current. Changes from outside a script go
 * through noteValueChange, which drops that record, while storeComputed moves the revision only
 * for a differing result. Facts about links are kept per cell and trusted only while global
 * generation counters stay put.
 */
#include "engine/elements/BaseDocElement.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <iostream>
#include <typeinfo>

#include "engine/elements/FieldEditing.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/RuntimeOptions.h"
#include "foundation/Log.h"

namespace ld {

std::string escapeLineBreaks(const std::string& s) {
  std::string out;
  // A lower bound only: each line break grows the text by three characters.
  out.reserve(s.size());
  for (char c : s) {
    if (c == '\n')
      out += "@NL@";
    else
      out += c;
  }
  return out;
}

std::string unescapeLineBreaks(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (size_t i = 0; i < s.size();) {
    // Near the end compare sees fewer than four characters and simply finds them unequal, so
    // nothing past the text is read. For "a@NL@b" i goes 0, 1, 5, 6.
    if (s.compare(i, 4, "@NL@") == 0) {
      out += '\n';
      i += 4;
    } else {
      out += s[i++];
    }
  }
  return out;
}

BaseDocElement::BaseDocElement(std::string_view name, Document* doc, DocElement* parent,
                               const TaxFormatter* formatter)
    : taxDocument_(doc), parent_(parent), objValue_(TaxValue::sharedNil()), formatter_(formatter), name_(name) {}

BaseDocElement::~BaseDocElement() {
  taxDocument_ = nullptr;
  parent_ = nullptr;
  // The view is shared and may have been given to another element since; its back pointer is
  // cleared only while it still names this one.
  if (formViewElement_ && formViewElement_->elementDoc == this) formViewElement_->elementDoc = nullptr;
}

void BaseDocElement::setFormView(std::shared_ptr<ViewSpec> view) {
  // Detaching comes before attaching, so passing the view already held clears its back pointer and
  // then sets it again.
  if (formViewElement_ && formViewElement_->elementDoc == this) formViewElement_->elementDoc = nullptr;
  formViewElement_ = std::move(view);
  if (formViewElement_) formViewElement_->elementDoc = this;
}

PageDocument* BaseDocElement::page() const { return parent_ ? parent_->asPage() : nullptr; }

void BaseDocElement::keepNameInPage(PageDocument& page) const { page.keepNameOf(*this); }

// A cell without a page answers 0, the same as a cell on copy 0.
int BaseDocElement::instance() const {
  auto* p = page();
  return p ? p->instance() : 0;
}

std::optional<std::string> BaseDocElement::updatePageName() const {
  if (!parent_) return std::nullopt;
  return parent_->name();
}

std::string BaseDocElement::registryFormName() const {
  auto* p = page();
  if (!p || !p->parent()) return std::string();
  return p->parent()->name();
}

// Const callers may report a change too, hence the cast: markChanged moves the revision and drops
// the recorded reads. A cell without a return still marks itself.
void BaseDocElement::noteValueChange() const {
  if (taxDocument_) taxDocument_->noteValueChange();
  const_cast<BaseDocElement*>(this)->markChanged();
}

// The new revision makes readers that recorded the old one see a difference. Dropping the reads
// keeps a later check from letting this value stand as if the script had produced it from them.
void BaseDocElement::markChanged() {
  changedAt_ = nextValueRevision();
  reads_.clear();
}

namespace {

// Whether two values read the same to every script function: kind, number, text and format.
bool sameValue(const TaxValuePtr& a, const TaxValuePtr& b) {
  // The same object reads the same whatever its kind, images included; two nulls also end here.
  if (a == b) return true;
  if (!a || !b || a->kind() != b->kind()) return false;
  switch (a->kind()) {
    case TaxValueKind::Nil: return true;
    // Image contents are not compared: two separate image objects count as different, which can
    // cost readers a run but cannot hide a change.
    case TaxValueKind::Image: return false;
    default: break;
  }
  return a->stringValueOpt() == b->stringValueOpt() && a->doubleValue() == b->doubleValue() &&
         a->boolValue() == b->boolValue() && a->format() == b->format();
}

}  // namespace

bool BaseDocElement::readSame(const TaxValuePtr& a, const TaxValuePtr& b) { return sameValue(a, b); }

// Leaves the recorded reads and the return alone, unlike noteValueChange. A cell recomputed from 5
// to an equal 5 takes the new object but keeps its revision, so the cells that read it need not
// run.
void BaseDocElement::storeComputed(TaxValuePtr v) {
  if (!v) v = TaxValue::initNil();
  if (!sameValue(v, objValue_)) changedAt_ = nextValueRevision();
  objValue_ = std::move(v);
}

namespace {

// The blocks of the records of reads. A block holds its number of entries in the 8 bytes before
// them. Small blocks are cut from chunks one after the other; a chunk counts the blocks cut from
// it and is freed once the last goes (the room a block leaves before then is not used again), or
// is cut again from its start when it is the chunk being cut. The engine computes on one
// thread, as the value revisions do.
constexpr std::size_t kChunkBytes = 16384;
constexpr std::size_t kChunkHead = 16;     // the chunk's count, keeping the entries 8-byte aligned
// takeBlock and giveBlock both decide by this limit, the latter from the count kept in the block,
// so a block goes back the way it was taken. Change it only together with the chunk size: the
// largest cut block must fit a fresh chunk.
constexpr std::size_t kMostCut = 64;       // entries; a larger block is a heap block of its own
constexpr std::size_t kBlockHead = sizeof(std::uint64_t);

// Lies at the very start of its chunk, where chunkOf looks for it.
struct ReadChunk {
  std::size_t blocks = 0;
};

struct ReadChunks {
  std::byte* current = nullptr;
  std::size_t used = 0;
};
// Only the chunk being cut is known here; one filled earlier is reached through the blocks still
// in it, and the last of them frees it.
ReadChunks readChunks;

// Chunks are aligned to their own size, 0x4000, so clearing the low 14 bits of an address gives
// the chunk's start: 0x1D008 lies in the chunk at 0x1C000. Not to be asked for a block larger than
// kMostCut, which lies in no chunk.
ReadChunk& chunkOf(std::byte* raw) {
  return *reinterpret_cast<ReadChunk*>(reinterpret_cast<std::uintptr_t>(raw) & ~std::uintptr_t{kChunkBytes - 1});
}

// Returns the address of the first entry, not of the block: the count sits just before it, and
// giveBlock steps back over it.
CellRead* takeBlock(std::size_t entries) {
  const std::size_t bytes = kBlockHead + entries * sizeof(CellRead);
  std::byte* raw = nullptr;
  if (entries > kMostCut) {
    raw = static_cast<std::byte*>(::operator new(bytes));
  } else {
    ReadChunks& chunks = readChunks;
    if (!chunks.current || chunks.used + bytes > kChunkBytes) {
      void* fresh = std::aligned_alloc(kChunkBytes, kChunkBytes);
      // Thrown before readChunks is touched, so the chunk being cut stays in use.
      if (!fresh) throw std::bad_alloc();
      // The chunk left holds blocks still (one with none is cut again from its start).
      chunks.current = static_cast<std::byte*>(fresh);
      ::new (fresh) ReadChunk();
      // Cutting starts behind the count: the first block begins at byte 16 and its entries at byte
      // 24.
      chunks.used = kChunkHead;
    }
    raw = chunks.current + chunks.used;
    chunks.used += bytes;
    ++chunkOf(raw).blocks;
  }
  const std::uint64_t count = entries;
  std::memcpy(raw, &count, sizeof count);
  CellRead* rest = reinterpret_cast<CellRead*>(raw + kBlockHead);
  // The entries may hold no meaningful values yet; assign writes them before size_ covers them.
  std::uninitialized_default_construct_n(rest, entries);
  return rest;
}

// The room the block was taken with, which can be more than the reads it holds now.
std::size_t blockEntries(const CellRead* rest) {
  std::uint64_t count = 0;
  std::memcpy(&count, reinterpret_cast<const std::byte*>(rest) - kBlockHead, sizeof count);
  return static_cast<std::size_t>(count);
}

void giveBlock(CellRead* rest) {
  if (!rest) return;
  std::byte* raw = reinterpret_cast<std::byte*>(rest) - kBlockHead;
  // The count has to be read while the block still exists, as it alone tells a heap block from a
  // cut one.
  if (blockEntries(rest) > kMostCut) {
    ::operator delete(raw);
    return;
  }
  ReadChunk& chunk = chunkOf(raw);
  if (--chunk.blocks) return;
  std::byte* start = reinterpret_cast<std::byte*>(&chunk);
  // The chunk being cut is rewound instead of freed, since readChunks still points at it and the
  // next block is cut from it.
  if (start == readChunks.current) {
    readChunks.used = kChunkHead;
    return;
  }
  chunk.~ReadChunk();
  std::free(start);
}

}  // namespace

CellReadRecord::~CellReadRecord() { giveBlock(rest_); }

// The first read lies in the record itself, so a block of 4 entries gives room for 5 reads.
std::size_t CellReadRecord::capacity() const { return rest_ ? 1 + blockEntries(rest_) : 1; }

// The block grows to the exact need and never shrinks: 6 reads take a block of 5 entries, and a
// later list of 3 reuses it. Execution and environment are left to the caller, without which the
// record does not hold.
void CellReadRecord::assign(const std::vector<CellRead>& reads) {
  const std::size_t n = reads.size();
  if (n > capacity()) {
    // Empty while the block is replaced, should the new one not be had.
    size_ = 0;
    giveBlock(rest_);
    // Set to null before the new block is asked for; if that throws, the destructor must not give
    // the old one back a second time.
    rest_ = nullptr;
    // At least one entry: capacity is never below 1, so n is 2 or more here.
    rest_ = takeBlock(n - 1);
  }
  if (n) first_ = reads[0];
  for (std::size_t i = 1; i < n; ++i) rest_[i - 1] = reads[i];
  size_ = static_cast<std::uint32_t>(n);
}

bool BaseDocElement::readIsRecordable() const { return factsNow() ? factsRecordable_ : linkFacts().recordable; }

// A cleared record has execution -1 and fails the first test. The language counts because a
// script's result in one language does not vouch for the other.
bool BaseDocElement::recordHolds() const {
  // A record is kept only by a cell that records its reads (see keepReads).
  return reads_.execution >= 0 && taxDocument_ &&
         static_cast<double>(reads_.execution) == taxDocument_->executionIdNow() &&
         taxDocument_->environmentRevision() == reads_.environment && readsInEnglish_ == RuntimeOptions::isEnglish();
}

// Takes what standingReads answered, the index of the first read not known to stand, and goes on
// from there: with 5 reads and a standing of 2 it checks the reads at 2, 3 and 4. A negative
// standing means no record holds. Reads are checked in the order they were made, so no later cell
// is computed once an earlier one differs.
bool BaseDocElement::inputsUnchanged(long standing) {
  if (standing == kReadsUnchecked) {
    if (!recordHolds()) return false;
    standing = 0;
  }
  if (standing < 0) return false;
  // Copied out because computing a read cell can clear or replace this cell's record; stands
  // compares against the record the question was asked about.
  const auto environment = reads_.environment;
  const int execution = reads_.execution;
  // The same record, and it still holds (the language is set only between computations).
  auto stands = [&] {
    return reads_.execution == execution && reads_.environment == environment &&
           static_cast<double>(execution) == taxDocument_->executionIdNow() &&
           taxDocument_->environmentRevision() == environment;
  };
  // Bringing a read current may run scripts that change what this cell kept: each step
  // checks again before it looks at the next cell.
  for (size_t i = static_cast<size_t>(standing); i < reads_.size(); ++i) {
    // A copy, not a reference: computeForRead may lead to a new record and give the block back.
    const CellRead r = reads_[i];
    // A cell that answers its stored value computes nothing: only its revision is looked at.
    if (!r.cell->answersStoredValue()) {
      r.cell->computeForRead();
      if (!stands() || i >= reads_.size()) return false;
    }
    // The cut-off happens here: a read cell that was recomputed to an equal value still has its
    // recorded revision, and the check moves on to the next.
    if (r.cell->changeRevision() != r.revision) return false;
  }
  return stands();
}

// Computes nothing, so the record cannot change under the loop. With 4 reads of which the third is
// stale the answer is 2, ready to hand to inputsUnchanged; -1 means no record holds.
long BaseDocElement::standingReads() const {
  if (!recordHolds()) return -1;
  const size_t n = reads_.size();
  for (size_t i = 0; i < n; ++i) {
    const CellRead& r = reads_[i];
    if (!r.cell->answersStoredValue() || r.cell->changeRevision() != r.revision) return static_cast<long>(i);
  }
  return kAllReadsStand;
}

bool BaseDocElement::readsStandAsStored() const { return standingReads() == kAllReadsStand; }

void BaseDocElement::keepReads(std::vector<CellRead>&& reads, bool trusted) {
  // The old record has to go as well: it lists what an earlier run read, not what led to the value
  // held now.
  if (!trusted || !recordsReads() || !taxDocument_) {
    reads_.clear();
    return;
  }
  // The caller's list keeps its room for the next pass. No record holds until the new one
  // is kept whole.
  reads_.clear();
  reads_.assign(reads);
  reads_.execution = static_cast<int>(taxDocument_->currentExecutionID());
  reads_.environment = taxDocument_->environmentRevision();
  readsInEnglish_ = RuntimeOptions::isEnglish();
}

void BaseDocElement::stampCurrent() {
  if (taxDocument_) execCycleId_ = taxDocument_->currentExecutionID();
}

// ---- links -----------------------------------------------------------------------------

std::atomic<unsigned long long> cellLinkCounter{1};
std::atomic<unsigned long long> cellMoveCounter{1};

// Both counters must move. The link counter makes linkFacts search again; the shape counter makes
// factsNow false, without which cells would go on answering from their kept flags and never reach
// linkFacts.
void noteCellLinkChange() {
  advanceGeneration(cellLinkCounter);
  advanceGeneration(cellShapeCounter);
}

// An element that can hold others expects the form as its parent; a cell passes the question up to
// its page. Null when the chain ends before a form.
FormDocElement* BaseDocElement::taxForm() const {
  if (!parent_) return nullptr;
  if (canHaveInnerElements()) return parent_->asForm();
  auto* p = parent_->asBaseElement();
  return p ? p->taxForm() : nullptr;
}

// A new cell's facts carry generation 0 while the link counter starts at 1, so the first call
// searches. The parent is compared before holder is followed, because holder is that parent or the
// element itself and may be gone once the parent has changed.
const BaseDocElement::LinkFacts& BaseDocElement::linkFacts() const {
  // Read before the search, so a change during it leaves the answers filed under the older
  // generation and they are looked up again.
  const unsigned long long shape = cellShapeGeneration();
  if (!(linkFacts_.links == cellLinkGeneration() &&
        (linkFacts_.layout == cellLayoutGeneration() ||
         (linkFacts_.holder && linkFacts_.parent == parent_ && linkFacts_.holder->parent_ == linkFacts_.holderParent))))
    findLinkFacts();
  factsShape_ = shape;
  factsSource_ = linkFacts_.source != nullptr;
  factsNotifies_ = linkFacts_.notifies;
  factsRecordable_ = linkFacts_.recordable;
  return linkFacts_;
}

bool BaseDocElement::isLinkTargetThroughLinks() const {
  const LinkFacts& facts = linkFacts();
  return facts.source && isLinkedCopy(facts);
}

const BaseDocElement::LinkFacts& BaseDocElement::findLinkFacts() const {
  const unsigned long long layout = cellLayoutGeneration(), links = cellLinkGeneration();
  FormDocElement* form = taxForm();
  linkFacts_.form = form;
  // A page answers its parent, a cell of a page its page's parent: what to check later.
  linkFacts_.parent = parent_;
  linkFacts_.holder = nullptr;
  linkFacts_.holderParent = nullptr;
  if (parent_) {
    // For a page the holder is the page itself, for a cell its page; in both cases holderParent is
    // then the form.
    const BaseDocElement* holder = canHaveInnerElements() ? this : parent_->asBaseElement();
    if (holder && holder->canHaveInnerElements()) {
      linkFacts_.holder = holder;
      linkFacts_.holderParent = holder->parent_;
    }
  }
  // Links are found by name, which is why setName also notes a link change.
  linkFacts_.source = form ? form->sourceLink(name_) : nullptr;
  linkFacts_.notifies = form && form->hasNotifyLinks(name_);
  linkFacts_.recordable = !form || !form->hasLinks();
  linkFacts_.layout = layout;
  linkFacts_.links = links;
  return linkFacts_;
}

std::vector<LinkNodePtr> BaseDocElement::notifyLinks() const {
  if (factsNow() && !factsNotifies_) return {};
  const LinkFacts& facts = linkFacts();
  return facts.notifies ? facts.form->notifyLinks(name_) : std::vector<LinkNodePtr>();
}

// Needs facts.source to be set; facts.form is then set too, as the source was found through it.
bool BaseDocElement::isLinkedCopy(const LinkFacts& facts) const {
  return facts.source->isLinkedCopy(facts.form->taxDocument(), instance(), isCalculated_);
}

// On copy 2 this finds copy 1 of the page of the same name, then the cell of the same name in it.
// Null on copy 0, and when a read of that cell would not run its script for being stale.
Scriptable* BaseDocElement::stalePreviousCopy() {
  auto* pg = page();
  if (!pg || pg->instance() <= 0) return nullptr;
  FormDocElement* form = pg->parent() ? pg->parent()->asForm() : nullptr;
  if (!form) return nullptr;
  PageDocument* before = form->findElementInstance(pg->name_, pg->instance() - 1);
  BaseDocElement* cell = before ? before->findElementInstance(name_) : nullptr;
  return cell && cell != this && cell->readComputesStale() ? cell : nullptr;
}

// A linked copy takes its value from the link, so its own script counts as absent although
// scriptDefined_ stays set.
bool BaseDocElement::hasScriptThroughLinks() const {
  if (auto* link = sourceLink(); link && link->isLinkedCopy(taxDocument_, instance(), isCalculated_))
    return false;
  return scriptDefined_;
}

// A link can only withhold editing: a cell that takes no data entry is refused before the link is
// asked.
bool BaseDocElement::allowEditingWhenLinked() const {
  if (!dataEntry_) return false;
  auto* link = sourceLink();
  return link ? link->isEditable() : true;
}

// ---- override state --------------------------------------------------------------------

bool BaseDocElement::mayBeOverriddenThroughLinks() const {
  return isCalculated_ || isLinkTarget() || (dataEntry_ && (isCalculated_ || hasScript()));
}

void BaseDocElement::setOverRidden(bool b) {
  noteValueChange();
  const bool was = overRidden_;
  // On a cell that may not be overridden the stored flag stays as it is; overRidden() answers
  // false there either way.
  if (mayBeOverridden()) overRidden_ = b;
  overRiddenThroughLink_ = false;
  // A cell no longer overridden may compute on its next read: its page is read again.
  if (was && !overRidden_)
    if (PageDocument* p = page()) p->noteCellStale(*this);
}

// The codes applyOverrideCode reads back: 1 for the cell's own override, 2 for one through a link,
// 0 for none. The cell's own wins when both are set.
int BaseDocElement::overRiddenValueToSave() const {
  if (overRidden()) return 1;
  if (overRiddenThroughLink_) return 2;
  return 0;
}

// ---- value -----------------------------------------------------------------------------

TaxValuePtr BaseDocElement::value() {
  if (isLinkTarget()) {
    if (auto* link = sourceLink()) {
      auto* pg = page();
      // The link's answer is settled against the stored value. Nil empties the cell and drops both
      // flags; a different value replaces the stored one and turns the override into one through
      // the link; an equal value leaves the user's own override standing.
      TaxValuePtr answer = link->targetValue(
          pg ? pg->name() : std::string(), name_, instance(), taxDocument_, objValue_);
      answer = formatScriptValue(answer);
      // Noted before the value is replaced, as the comparison needs the old one. A nil answer
      // counts as a change even over a stored nil.
      if (!answer || answer->isNil() || answer->isNotEqual(objValue_.get())) noteValueChange();
      if (!answer || answer->isNil()) {
        overRidden_ = false;
        overRiddenThroughLink_ = false;
        objValue_ = TaxValue::initNil();
      } else if (answer->isNotEqual(objValue_.get())) {
        objValue_ = answer;
        overRidden_ = false;
        overRiddenThroughLink_ = true;
      } else {
        overRiddenThroughLink_ = !overRidden();
      }
    }
  }
  return objValue_;
}

// The value is stored before the links are told, because they are handed objValue_.
void BaseDocElement::setValue(const TaxValuePtr& v) {
  setObjValue(v);
  // setObjValue marked only the cell; this also tells the return.
  noteValueChange();
  if (taxDocument_) taxDocument_->setDirty(true);
  if (auto* p = parent_ ? parent_->asBaseElement() : nullptr) p->setIsDirty(true);
  const std::string pageName = parent_ ? parent_->name() : std::string();
  if (auto* link = sourceLink()) {
    link->setMasterDocument(taxDocument_, name_);
    link->setTargetDirty(
        pageName, name_, instance(), taxDocument_, objValue_, true);
  }
  for (auto& node : notifyLinks())
    node->setTargetDirty(
        pageName, name_, instance(), taxDocument_, objValue_, true);
}

// Answers whether this cell or a cell behind its links was affected. A link target asked directly,
// not through its link, keeps its stamp but still passes the call on to its notify links.
bool BaseDocElement::setCellDirty(const std::optional<std::string>&,
                                  const std::optional<std::string>&, bool fromLink) {
  bool result = false;
  if (!isLinkTarget() || fromLink) {
    // An already stale cell stops here without telling its links again, so a walk that comes back
    // to it through links ends.
    if (!isCurrent()) return fromLink ? dataEntry_ : false;
    // The stamp equals the current execution id at this point, so one less makes it stale: 7
    // becomes 6. The value itself stays.
    execCycleId_ -= 1;
    if (PageDocument* p = page()) p->noteCellStale(*this);
    // Turning stale is no change of the value itself.
    if (taxDocument_) taxDocument_->noteValueChange();
    handleScriptedUserEntryField();
    result = true;
  }
  if (!notifiesLinks()) return result;
  auto nodes = notifyLinks();
  if (!nodes.empty()) {
    if (fromLink) result = result || dataEntry_;
    const std::string pageName = parent_ ? parent_->name() : std::string();
    // The call stands left of the "or", so later nodes are told even when result is already true.
    for (auto& node : nodes)
      result = node->setTargetDirty(
                   pageName, name_, instance(), taxDocument_, objValue_, false) ||
               result;
  }
  return result;
}

bool BaseDocElement::formatterSaysNil(const TaxValue* v, bool overridden) const {
  if (formatter_) return formatter_->isNilValue(v, overridden);
  if (!v || v->isNil() || v->isElementMissing()) return true;
  // Past the tests above, a value that is not text counts as filled.
  return v->isString() && v->stringValue().empty();
}

bool BaseDocElement::isValueEntered(bool checkCyclic) {
  // An empty cell is never entered, whatever its formatter says of an overridden value.
  const bool empty = !objValue_ || objValue_->isNil();
  // A computed cell counts as entered only when overridden, an input cell when it holds something.
  bool answer = (isCalculated_ || hasScript()) ? overRidden() : (!empty && !formatterSaysNil(objValue_.get(), true));
  // On a linked copy hasScript() is false though scriptDefined_ is set; its stored value alone
  // does not count as entered, and the link is asked below.
  if ((!scriptDefined_ || overRidden()) && answer) return true;
  if (!isLinkTarget()) return false;
  if (!checkCyclic) return overRidden();
  auto* link = sourceLink();
  if (!link) return overRidden();
  auto* pg = page();
  return link->isTargetValueEntered(pg ? pg->name() : std::string(), name_,
                                    instance(), taxDocument_);
}

// ---- script role -----------------------------------------------------------------------

void BaseDocElement::execute(CurrentContext&) {
  logger("elements").warn("Missing execute in class {}", typeid(*this).name());
}

// The value decides, against the previous one, whether the cycle goes on. If so, it is stored
// first and the cell then turned stale, so links are handed the new value and the next read can
// compute from it.
bool BaseDocElement::keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) {
  if (!value || !value->keepCycling(previous.get())) return false;
  setObjValue(value);
  noteValueChange();
  setCellDirty(std::nullopt, std::nullopt, false);
  return true;
}

TaxValuePtr BaseDocElement::runScript(const TaxFormatter* formatter) {
  auto* pg = page();
  if (!pg) return TaxValue::initNil();
  if (TaxValuePtr v = pg->executeFormatScript(*this, formatter)) return v;
  return TaxValue::initNil();
}

TaxValuePtr BaseDocElement::runScriptOrStand(bool& stood) {
  stood = false;
  auto* pg = page();
  if (!pg) return TaxValue::initNil();
  TaxValuePtr v = pg->executeScriptOrStand(*this, stood);
  // Null is kept for this case: a script that yields nothing is turned into a nil value below.
  if (stood) return nullptr;
  return v ? v : TaxValue::initNil();
}

// ---- saving and loading ----------------------------------------------------------------

std::optional<ElementData> BaseDocElement::formattedValueObject() {
  // A nil value leaves no record, and its override state is not saved either.
  if (!objValue_ || objValue_->isNil()) return std::nullopt;
  return ElementData(objValue_->stringValue(), std::to_string(overRiddenValueToSave()));
}

void BaseDocElement::setLoadedOverride(bool b) {
  if (b || overRidden_) {
    setOverRidden(b);
    return;
  }
  noteValueChange();
  overRiddenThroughLink_ = false;
}

void BaseDocElement::applyOverrideCode(const std::string& text) {
  int code = 0;
  if (text.size() == 1 && text[0] >= '0' && text[0] <= '9') {
    code = text[0] - '0';  // what a saved file holds
  } else {
    // stoi accepts a leading number, so "1 " counts as 1; text without one throws, becomes -1 and
    // ends as not overridden.
    try {
      size_t used = 0;
      code = text.empty() ? 0 : std::stoi(text, &used);
    } catch (...) {
      code = -1;
    }
  }
  switch (code) {
    case 0:
      setLoadedOverride(false);
      overRiddenThroughLink_ = false;
      break;
    case 1:
    case 3:
      setLoadedOverride(true);
      overRiddenThroughLink_ = false;
      break;
    case 2:
      setLoadedOverride(false);
      // Has to follow setLoadedOverride, which clears this flag.
      overRiddenThroughLink_ = true;
      break;
    default:
      setLoadedOverride(false);
      overRiddenThroughLink_ = false;
      break;
  }
}

void BaseDocElement::setFormattedValueFromObject(const ElementData& data) {
  const std::string& text = data.value();
  // The value is written in place below, so no setter would mark the change.
  markChanged();
  // Writing into the shared nil would show in every cell that holds it, hence the cell's own
  // value.
  TaxValue& v = ownValue();
  if (formatter_) {
    formatter_->assignFromSaved(text, v, isBool());
  } else if (isBool()) {
    v.setBoolValue(TaxValue::boolFromString(text));
  } else {
    v.setStringValue(unescapeLineBreaks(text));
  }
  static const std::string notOverridden("0");
  // A record with a text but no code loads as not overridden.
  applyOverrideCode(data.items.size() > 1 ? data.overrideCode() : notOverridden);
}

void BaseDocElement::saveCopy(Saveable& cursor, int) {
  if (canSetValue()) {
    if (auto data = formattedValueObject()) cursor.setElementData(name_, *data);
  }
  // Last year's value is saved even for a cell that cannot hold a value of its own.
  if (prevYearValue_) cursor.setElementDataPrevious(name_, *prevYearValue_);
}

void BaseDocElement::loadCopy(Loadable& cursor, int) {
  loadValue(cursor, canSetValue() ? cursor.elementDataRef(name_) : nullptr);
  prevYearValue_ = cursor.elementDataPrevious(name_);
}

void BaseDocElement::loadRecord(Loadable& cursor, const ElementData* data, const std::string* previous) {
  loadValue(cursor, canSetValue() ? data : nullptr);
  if (previous)
    prevYearValue_ = *previous;
  else
    prevYearValue_.reset();
}

void BaseDocElement::loadValue(Loadable& cursor, const ElementData* data) {
  // Comes before the test for a record: a cell without one keeps its value but still counts as
  // changed.
  noteValueChange();
  if (!data) return;
  std::optional<std::string> refused;
  if (cursor.checksCellRules()) refused = savedValueRefusal(*this, data->value());
  if (refused) {
    PageDocument* pg = page();
    // A refused record goes to the cursor with its place and reason; the cell keeps its former
    // value and override state.
    cursor.refuseRecord(pg ? pg->name() : std::string(), instance(), name_, data->value(), *refused);
  } else {
    setFormattedValueFromObject(*data);
  }
}

}  // namespace ld
