#include "engine/runtime/RefMan.h"
#include "foundation/Log.h"

#include <algorithm>
#include <any>
#include <iostream>
#include <tuple>

namespace ld {

namespace {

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

void RefMan::setPageRefs(const std::string& pageName, ReferenceTablePtr table) {
  if (table) store(pageName, std::move(table));
}

void RefMan::store(const std::string& pageName, ReferenceTablePtr table) {
  ReferenceTablePtr& slot = refs_[pageName];
  if (walkDepth_ > 0 && slot) retiredTables_.push_back(slot);
  slot = std::move(table);
  noteReferenceTablesChange();
}

ReferenceTablePtr RefMan::tableFor(const std::string& pageName) const {
  auto it = refs_.find(pageName);
  return it == refs_.end() ? nullptr : it->second;
}

int RefMan::pageNumber(const std::string& pageName) {
  auto [it, added] = pageNumbers_.try_emplace(pageName, static_cast<int>(pageNames_.size()));
  if (added) pageNames_.push_back(pageName);
  return it->second;
}

const RefMan::BoundPtr& RefMan::bound() {
  const unsigned long long tables = referenceTablesGeneration();
  if (!bound_ || bound_->tables != tables) {
    // A walk under way keeps the block it reads.
    bound_ = std::make_shared<Bound>();
    bound_->tables = tables;
  }
  return bound_;
}

std::pair<RefMan::BoundRef*, std::uint32_t> RefMan::bindList(Bound& in, const ReferenceList& list) {
  const std::size_t n = list.size();
  if (n == 0) return {nullptr, 0};
  auto [it, added] = in.lists.try_emplace(&list);
  if (!added) return it->second;
  if (in.chunks.empty() || in.used + n > in.chunks.back().capacity) {
    constexpr std::size_t chunk = 4096;
    Chunk c;
    c.capacity = std::max(chunk, n);
    c.records = std::make_unique<BoundRef[]>(c.capacity);
    c.refs = std::make_unique<const Reference*[]>(c.capacity);
    in.chunks.push_back(std::move(c));
    in.used = 0;
  }
  Chunk& c = in.chunks.back();
  BoundRef* out = c.records.get() + in.used;
  const Reference** refs = c.refs.get() + in.used;
  in.used += n;
  for (std::size_t i = 0; i < n; ++i) {
    const Reference& ref = list[i];
    BoundRef& b = out[i];
    refs[i] = &ref;
    if (ref.sameCopy) b.bits |= BoundRef::sameCopyBit;
    if (!ref.pageName.empty()) {
      b.page = pageNumber(ref.pageName);
      if (auto found = refs_.find(ref.pageName); found != refs_.end() && found->second)
        b.readers.list = found->second->find(ref.elementName);
    }
  }
  it->second = {out, static_cast<std::uint32_t>(n)};
  in.listAt.emplace(out, &list);
  return it->second;
}

const Reference* const* RefMan::Bound::refsOf(const BoundRef* first) const {
  const std::less<const BoundRef*> before;
  for (auto c = chunks.rbegin(); c != chunks.rend(); ++c) {
    const BoundRef* begin = c->records.get();
    if (!before(first, begin) && before(first, begin + c->capacity)) return c->refs.get() + (first - begin);
  }
  return nullptr;
}

void RefMan::bindReaders(Bound& in, BoundRef& ref) {
  const ReferenceList* list = ref.readers.list;
  auto [first, count] = list ? bindList(in, *list) : std::pair<BoundRef*, std::uint32_t>{nullptr, 0};
  ref.readers.first = first;
  ref.bits |= BoundRef::boundBit | count;
}

class RefMan::WalkScope {
public:
  explicit WalkScope(RefMan& m) : m_(m) { ++m_.walkDepth_; }
  ~WalkScope() {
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
    if (++marks_.stamp == 0) {
      marks_.pages.clear();
      marks_.stamp = 1;
    }
    stamp_ = marks_.stamp;
    if (dirty_)
      for (const auto& page : *dirty_) slot(m_.pageNumber(page)).dirty = stamp_;
    if (reached_)
      for (size_t i = 0; i < reached_->size(); ++i) {
        WalkMarks::Page& p = slot(m_.pageNumber((*reached_)[i].first));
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

void RefMan::markDependents(ScriptDocument& doc, const std::string& pageName,
                            const std::optional<std::string>& elementName, const CopySet& copies,
                            std::vector<std::string>* dirtyPages, ReachedPages* reached) {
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
    {
      auto [first, count] = bindList(*in, *list);
      wave.push_back(Group{first, count, groupCopies(waveCopies, copies)});
    }
    while (!wave.empty()) {
      next.clear();
      nextCopies.clear();
      for (Group& group : wave) {
        // The tables changed meanwhile: the group's list is bound again for the tables now.
        if (in->tables != referenceTablesGeneration()) {
          kept.push_back(in);
          in = bound();
        }
        if (kept.size() && !in->listAt.count(group.first)) {
          for (const BoundPtr& old : kept)
            if (auto at = old->listAt.find(group.first); at != old->listAt.end()) {
              std::tie(group.first, group.count) = bindList(*in, *at->second);
              break;
            }
        }
        BoundRef* const end = group.first + group.count;
        // The group's references, looked for only when a record needs its own.
        const Reference* const* refs = nullptr;
        auto refOf = [&](const BoundRef* b) -> const Reference& {
          if (!refs) refs = in->refsOf(group.first);
          return *refs[b - group.first];
        };
        // A list holds its readers page by page: noting a page again for the same copies
        // changes nothing.
        int notedPage = -1;
        const CopySet* notedFor = nullptr;
        const CopySet& from = group.from == Group::kEveryCopy ? everyCopy : waveCopies[group.from];
        for (BoundRef* b = group.first; b != end; ++b) {
          if (b->page < 0) {
            doc.setStepDirty(refOf(b).elementName);
            continue;
          }
          const CopySet& target = b->sameCopy() ? from : everyCopy;
          if (b->page != notedPage || &target != notedFor) {
            notes.note(b->page, target);
            notedPage = b->page;
            notedFor = &target;
          }
          CopySet stale = CopySet::none();
          if (!doc.markFound(b->slot, target, stale)) stale = doc.markReference(refOf(b), target, &b->slot);
          if (stale.empty()) continue;
          if (!b->bound()) bindReaders(*in, *b);
          if (b->count() == 0) continue;
          next.push_back(Group{b->readers.first, b->count(), groupCopies(nextCopies, std::move(stale))});
        }
      }
      std::swap(wave, next);
      std::swap(waveCopies, nextCopies);
    }
  }
  wave.clear();
  next.clear();
  waveCopies.clear();
  nextCopies.clear();
}

}  // namespace ld
