/*
 * Stores one dependents table per page and walks them in waves to mark what depends on a change.
 * Lists are copied into compact records on first use and tied to a table generation; a table
 * change makes the next walk, or the next group of a running one, take a new block. The document
 * decides which copies became stale, and only those lead the walk on. Nested walks are allowed:
 * each depth has its own notes, and replaced tables live until the outermost walk ends.
 */
#include "engine/runtime/RefMan.h"
#include "foundation/Log.h"

#include <algorithm>
#include <any>
#include <iostream>
#include <stdexcept>
#include <tuple>

namespace ld {

namespace {

// The answer must hold exactly a ReferenceTablePtr. Another type is logged and counts as no table,
// so the caller goes on to its next class.
ReferenceTablePtr askTable(const RegisteredClassPtr& cls, const std::string& op) {
  if (!cls || !cls->respondsTo(op)) return nullptr;
  std::any answer = cls->perform(op, OpArgs{});
  if (auto* table = std::any_cast<ReferenceTablePtr>(&answer)) return *table;
  logger("runtime").warn("Unexpected answer of {} in class {}", op, cls->className());
  return nullptr;
}

}  // namespace

void RefMan::loadPageRefs(const std::string& pageName) {
  const std::string op = pageName + "_References";
  // The year's reference class holds the tables; a page class may carry its own.
  ReferenceTablePtr table = askTable(ServiceContainer::referencesClass(), op);
  if (!table) table = askTable(ServiceContainer::boundClass(pageName), op);
  if (table) store(pageName, std::move(table));
}

// A null table is ignored, so a stored table can be replaced here but not removed.
void RefMan::setPageRefs(const std::string& pageName, ReferenceTablePtr table) {
  if (table) store(pageName, std::move(table));
}

void RefMan::store(const std::string& pageName, ReferenceTablePtr table) {
  ReferenceTablePtr& slot = refs_[pageName];
  // A running walk holds raw pointers to lists inside the old table, so the table must outlive it.
  if (walkDepth_ > 0 && slot) retiredTables_.push_back(slot);
  slot = std::move(table);
  // Comes after the swap: the new generation makes bound() drop records that point into the old
  // table.
  noteReferenceTablesChange();
}

ReferenceTablePtr RefMan::tableFor(const std::string& pageName) const {
  auto it = refs_.find(pageName);
  return it == refs_.end() ? nullptr : it->second;
}

// The number is the page's index in pageNames_: the first page gets 0, the next 1, and asking
// again returns the same number. Both containers must grow together.
int RefMan::pageNumber(const std::string& pageName) {
  auto [it, added] = pageNumbers_.try_emplace(pageName, static_cast<int>(pageNames_.size()));
  if (added) pageNames_.push_back(pageName);
  return it->second;
}

// Returns the member itself, so a walk must copy the pointer to keep its block when a newer one
// takes its place.
const RefMan::BoundPtr& RefMan::bound() {
  const unsigned long long tables = referenceTablesGeneration();
  if (!bound_ || bound_->tables != tables) {
    // A walk under way keeps the block it reads.
    bound_ = std::make_shared<Bound>();
    bound_->tables = tables;
  }
  return bound_;
}

// Lays the list out as one head and n records, once per block. The list's address is the key, so
// the list must stay alive and unchanged while the block is in use. An empty list gets no records
// and place 0.
std::pair<RefMan::BoundRef*, std::uint32_t> RefMan::bindList(Bound& in, const ReferenceList& list) {
  const std::size_t n = list.size();
  if (n == 0) return {nullptr, 0};
  auto [it, added] = in.lists.try_emplace(&list);
  if (!added) return it->second;
  // The head, then the records.
  const std::size_t need = n + 1;
  // The head counts too: with 20 bits for the place in a chunk, the longest list has 1048575
  // references. The entry made above is erased before the throw, or a later call would take it for
  // a bound list.
  if (need > kChunkMax) {
    in.lists.erase(it);
    throw std::length_error("reference list too long to walk");
  }
  if (in.chunks.empty() || in.used + need > in.chunks.back().capacity) {
    // A place has 30 bits, 20 of them for the position, which leaves 10 bits and so at most 1024
    // chunks.
    if (in.chunks.size() >= (std::size_t{1} << (30 - kPlaceBits))) {
      in.lists.erase(it);
      throw std::length_error("too many reference lists to walk");
    }
    // A list never spans chunks: one needing 5000 entries gets a chunk of 5000, and what is left
    // of the chunk before stays unused. Chunks are not resized, so record pointers hold.
    constexpr std::size_t chunk = 4096;
    Chunk c;
    c.capacity = std::max(chunk, need);
    c.records = std::make_unique<BoundRef[]>(c.capacity);
    c.refs = std::make_unique<const Reference*[]>(c.capacity);
    c.readers = std::make_unique<const ReferenceList*[]>(c.capacity);
    in.chunks.push_back(std::move(c));
    in.used = 0;
  }
  Chunk& c = in.chunks.back();
  BoundRef* head = c.records.get() + in.used;
  head->count = static_cast<std::uint32_t>(n);
  BoundRef* out = head + 1;
  const std::size_t at = in.used + 1;
  const Reference** refs = c.refs.get() + at;
  const ReferenceList** readers = c.readers.get() + at;
  // For 3 references in a fresh first chunk the head is at 0, the records at 1 to 3, the place is
  // 1 and used becomes 4. The head in front means no first record has place 0, which is why 0 can
  // stand for no readers.
  const auto place = static_cast<std::uint32_t>(((in.chunks.size() - 1) << kPlaceBits) | at);
  in.used += need;
  for (std::size_t i = 0; i < n; ++i) {
    const Reference& ref = list[i];
    BoundRef& b = out[i];
    refs[i] = &ref;
    readers[i] = nullptr;
    b.links = ref.sameCopy ? BoundRef::sameCopyBit : 0;
    // Without a page name the record keeps kStep from its constructor, which the walk takes as a
    // step without readers.
    if (ref.pageName.empty()) continue;
    b.page = static_cast<std::uint32_t>(pageNumber(ref.pageName));
    // Only the readers' list is noted here. It is bound when a walk first goes on from this
    // record, so tables that refer to each other in a circle do not recurse.
    if (auto found = refs_.find(ref.pageName); found != refs_.end() && found->second)
      readers[i] = found->second->find(ref.elementName);
  }
  it->second = {out, place};
  // Lets a walk get from a record of an older block back to its list, to bind it again.
  in.listAt.emplace(out, &list);
  return it->second;
}

const RefMan::Chunk* RefMan::Bound::chunkOf(const BoundRef* record) const {
  // std::less orders pointers into unrelated arrays, which the built-in < does not promise.
  const std::less<const BoundRef*> before;
  for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
    const BoundRef* begin = c->records.get();
    if (!before(record, begin) && before(record, begin + c->capacity)) return &*c;
  }
  return nullptr;
}

const Reference* const* RefMan::Bound::refsOf(const BoundRef* first) const {
  const Chunk* c = chunkOf(first);
  return c ? c->refs.get() + (first - c->records.get()) : nullptr;
}

// The record must belong to this block. The bound bit is set even without readers, so the search
// is not repeated.
void RefMan::bindReaders(Bound& in, BoundRef& ref) {
  const Chunk* c = in.chunkOf(&ref);
  const ReferenceList* list = c ? c->readers[static_cast<std::size_t>(&ref - c->records.get())] : nullptr;
  ref.links |= (list ? bindList(in, *list).second : 0) | BoundRef::boundBit;
}

class RefMan::WalkScope {
public:
  explicit WalkScope(RefMan& m) : m_(m) { ++m_.walkDepth_; }
  ~WalkScope() {
    // Only the outermost walk frees retired tables, because an outer walk may still read lists
    // that a nested one saw replaced.
    if (--m_.walkDepth_ == 0) m_.retiredTables_.clear();
  }
  WalkScope(const WalkScope&) = delete;
  WalkScope& operator=(const WalkScope&) = delete;

private:
  RefMan& m_;
};

// The dirty pages and reached pages of one walk, noted by page number: each page is looked
// for once, in what the lists held when the walk began.
class RefMan::WalkNotes {
public:
  WalkNotes(RefMan& m, std::vector<std::string>* dirty, ReachedPages* reached)
      : m_(m), dirty_(dirty), reached_(reached), marks_(marksAt(m, m.walkDepth_)) {
    // When the stamp wraps to 0, old marks could match a new walk, so they are cleared and
    // counting restarts at 1. 0 stays the value of an unmarked page.
    if (++marks_.stamp == 0) {
      marks_.pages.clear();
      marks_.stamp = 1;
    }
    stamp_ = marks_.stamp;
    // Pages the caller already listed are marked first, so the walk does not append them again.
    if (dirty_)
      for (const auto& page : *dirty_) slot(m_.pageNumber(page)).dirty = stamp_;
    if (reached_)
      for (size_t i = 0; i < reached_->size(); ++i) {
        WalkMarks::Page& p = slot(m_.pageNumber((*reached_)[i].first));
        // If the caller's list names a page twice, later copies are merged into the first entry.
        if (p.reached != stamp_) {
          p.reached = stamp_;
          p.at = static_cast<int>(i);
        }
      }
  }
  // The page is dirty, and reached in the copies.
  void note(int page, const CopySet& copies) {
    if (!dirty_ && !reached_) return;
    WalkMarks::Page& p = slot(page);
    if (dirty_ && p.dirty != stamp_) {
      p.dirty = stamp_;
      dirty_->push_back(m_.pageNames_[static_cast<size_t>(page)]);
    }
    if (!reached_) return;
    if (p.reached == stamp_) {
      CopySet& noted = (*reached_)[static_cast<size_t>(p.at)].second;
      // A set that already covers every copy cannot grow.
      if (!noted.all) noted.merge(copies);
      return;
    }
    p.reached = stamp_;
    p.at = static_cast<int>(reached_->size());
    reachFirst(page, copies);
  }

  std::vector<Group>& wave() { return marks_.wave; }
  std::vector<Group>& next() { return marks_.next; }
  std::vector<CopySet>& waveCopies() { return marks_.waveCopies; }
  std::vector<CopySet>& nextCopies() { return marks_.nextCopies; }

private:
  [[gnu::noinline]] void reachFirst(int page, const CopySet& copies) {
    reached_->emplace_back(m_.pageNames_[static_cast<size_t>(page)], copies);
  }
  // The marks of the walk at that depth (1 for the outermost).
  static WalkMarks& marksAt(RefMan& m, int depth) {
    const auto i = static_cast<size_t>(depth > 0 ? depth - 1 : 0);
    while (m.walkMarks_.size() <= i) m.walkMarks_.push_back(std::make_unique<WalkMarks>());
    // Each set sits behind its own pointer, so an outer walk's reference holds when a nested walk
    // lengthens walkMarks_.
    return *m.walkMarks_[i];
  }
  WalkMarks::Page& slot(int page) {
    const auto i = static_cast<size_t>(page);
    if (i >= marks_.pages.size()) marks_.pages.resize(i + 1);
    return marks_.pages[i];
  }
  RefMan& m_;
  std::vector<std::string>* dirty_;
  ReachedPages* reached_;
  WalkMarks& marks_;
  unsigned stamp_ = 0;
};

void RefMan::setReferencesDirty(ScriptDocument& doc, const std::string& pageName,
                                const std::optional<std::string>& elementName,
                                std::vector<std::string>* dirtyPages) {
  markDependents(doc, pageName, elementName, CopySet::every(), dirtyPages, nullptr);
}

// Notes the starting page even when it has no table, then walks from each key. Callbacks into the
// document may replace tables or start another walk, so table generation, blocks and notes are
// handled with that in mind.
void RefMan::markDependents(ScriptDocument& doc, const std::string& pageName,
                            const std::optional<std::string>& elementName, const CopySet& copies,
                            std::vector<std::string>* dirtyPages, ReachedPages* reached) {
  // Must come before the notes, which pick their set by the depth raised here.
  WalkScope scope(*this);
  WalkNotes notes(*this, dirtyPages, reached);
  const int first = pageNumber(pageName);
  notes.note(first, copies);
  ReferenceTablePtr table = tableFor(pageName);
  if (!table) return;
  std::vector<const ReferenceList*> keys;
  if (elementName) {
    if (const ReferenceList* list = table->find(*elementName)) keys.push_back(list);
  } else {
    for (const auto& row : table->rows()) keys.push_back(&row.second);
  }
  // One shared object, since the loop below compares copy sets by address.
  static const CopySet everyCopy = CopySet::every();
  BoundPtr in = bound();
  std::vector<BoundPtr> kept;
  std::vector<Group>& wave = notes.wave();
  std::vector<Group>& next = notes.next();
  std::vector<CopySet>& waveCopies = notes.waveCopies();
  std::vector<CopySet>& nextCopies = notes.nextCopies();
  // A group's copies: every copy is the one set all groups share.
  auto groupCopies = [](std::vector<CopySet>& sets, CopySet from) -> std::uint32_t {
    if (from.all) return Group::kEveryCopy;
    sets.push_back(std::move(from));
    return static_cast<std::uint32_t>(sets.size() - 1);
  };
  for (const ReferenceList* list : keys) {
    wave.clear();
    waveCopies.clear();
    if (BoundRef* first = bindList(*in, *list).first) wave.push_back(Group{first, groupCopies(waveCopies, copies)});
    while (!wave.empty()) {
      next.clear();
      nextCopies.clear();
      for (Group& group : wave) {
        // The tables changed meanwhile: the group's list is bound again for the tables now.
        if (in->tables != referenceTablesGeneration()) {
          // Groups still waiting point into this block, so it is kept until the walk ends.
          kept.push_back(in);
          in = bound();
        }
        if (kept.size() && !in->listAt.count(group.first)) {
          for (const BoundPtr& old : kept)
            if (auto at = old->listAt.find(group.first); at != old->listAt.end()) {
              // The old list is bound in the new block: its references stay as they were, but
              // their readers are looked up in the current tables.
              group.first = bindList(*in, *at->second).first;
              break;
            }
        }
        BoundRef& head = group.first[-1];
        BoundRef* const end = group.first + head.count;
        // The group's references, looked for only when a record needs its own.
        const Reference* const* refs = nullptr;
        auto refOf = [&](const BoundRef* b) -> const Reference& {
          if (!refs) refs = in->refsOf(group.first);
          return *refs[b - group.first];
        };
        // What the records keep stands while the head's stamp is the document's. A record
        // found again takes the document's stamp of now: the head takes it when every record
        // was found again under it, 0 when they differ.
        const unsigned long long held = head.stamp;
        bool anyStood = false, mixed = false;
        unsigned long long again = 0, under = 0;
        // A list holds its readers page by page: noting a page again for the same copies
        // changes nothing.
        std::uint32_t notedPage = BoundRef::kStep;
        const CopySet* notedFor = nullptr;
        // Stays valid through the loop because new sets go to nextCopies, not to waveCopies.
        const CopySet& from = group.from == Group::kEveryCopy ? everyCopy : waveCopies[group.from];
        for (BoundRef* b = group.first; b != end; ++b) {
          if (b->page == BoundRef::kStep) {
            doc.setStepDirty(refOf(b).elementName);
            continue;
          }
          // For a change in copy 2, a same-copy reader is marked in copy 2 and any other reader in
          // every copy.
          const CopySet& target = b->sameCopy() ? from : everyCopy;
          if (b->page != notedPage || &target != notedFor) {
            notes.note(static_cast<int>(b->page), target);
            notedPage = b->page;
            notedFor = &target;
          }
          CopySet stale = CopySet::none();
          // A head stamp of 0 means no slot can be relied on, so each record goes to
          // markReference.
          if (held && doc.markFound(b->slot, held, target, stale)) {
            anyStood = true;
          } else {
            stale = doc.markReference(refOf(b), target, &b->slot, under);
            if (again && under != again) mixed = true;
            again = under ? under : again;
            mixed = mixed || !under;
          }
          // This is where a path ends, also one that runs in a circle: without newly reported
          // copies its readers are not visited.
          if (stale.empty()) continue;
          if (!b->bound()) bindReaders(*in, *b);
          if (!b->readers()) continue;
          // Readers inherit the copies reported stale, not the whole target.
          next.push_back(Group{in->at(b->readers()), groupCopies(nextCopies, std::move(stale))});
        }
        // If every record was found again under stamp 9, the head takes 9. If some stood or the
        // stamps were 9 and 10, it takes 0 and the next walk looks each one up. If all stood, it
        // keeps its stamp.
        if (again || mixed) head.stamp = anyStood || mixed ? 0 : again;
      }
      // Group::from is an index into its own wave's sets, so both pairs must be swapped together.
      std::swap(wave, next);
      std::swap(waveCopies, nextCopies);
    }
  }
  // Clearing keeps the capacity for the next walk at this depth.
  wave.clear();
  next.clear();
  waveCopies.clear();
  nextCopies.clear();
}

}  // namespace ld
