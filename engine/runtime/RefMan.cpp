#include "engine/runtime/RefMan.h"
#include "foundation/Log.h"

#include <algorithm>
#include <any>
#include <iostream>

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

const std::vector<RefMan::BoundRef>& RefMan::boundList(const ReferenceList& list) {
  const unsigned long long tables = referenceTablesGeneration();
  if (tables != boundAt_) {
    if (walkDepth_ > 0)
      retiredBound_.push_back(std::move(bound_));
    bound_.clear();
    boundAt_ = tables;
  }
  auto [it, added] = bound_.try_emplace(&list);
  if (added) {
    std::vector<BoundRef>& out = it->second;
    out.reserve(list.size());
    for (const Reference& ref : list) {
      BoundRef b;
      b.sameCopy = ref.sameCopy;
      if (!ref.pageName.empty()) {
        b.page = pageNumber(ref.pageName);
        if (auto it2 = refs_.find(ref.pageName); it2 != refs_.end() && it2->second)
          b.readers = it2->second->find(ref.elementName);
      }
      out.push_back(b);
    }
  }
  return it->second;
}

class RefMan::WalkScope {
public:
  explicit WalkScope(RefMan& m) : m_(m) { ++m_.walkDepth_; }
  ~WalkScope() {
    if (--m_.walkDepth_ == 0) {
      m_.retiredTables_.clear();
      m_.retiredBound_.clear();
    }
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
  // A wave: lists of references, each with the copies in which what they read changed and
  // the reference whose readers they are (null for the first).
  struct Group {
    const ReferenceList* refs;
    const BoundRef* via;
    CopySet from;
  };
  static const CopySet everyCopy = CopySet::every();
  std::vector<Group> wave, next;
  for (const ReferenceList* list : keys) {
    wave.clear();
    wave.push_back(Group{list, nullptr, copies});
    while (!wave.empty()) {
      next.clear();
      for (const Group& group : wave) {
        // The readers' list bound last time serves while the tables stand.
        const std::vector<BoundRef>* bound = group.via ? group.via->readersBound : nullptr;
        if (!bound || boundAt_ != referenceTablesGeneration()) {
          bound = &boundList(*group.refs);
          if (group.via) group.via->readersBound = bound;
        }
        const size_t n = bound->size();
        for (size_t i = 0; i < n; ++i) {
          const Reference& ref = (*group.refs)[i];
          const BoundRef& b = (*bound)[i];
          if (b.page < 0) {
            doc.setStepDirty(ref.elementName);
            continue;
          }
          const CopySet& target = b.sameCopy ? group.from : everyCopy;
          notes.note(b.page, target);
          CopySet stale = doc.markReference(ref, target, &b.slot);
          if (stale.empty() || !b.readers) continue;
          next.push_back(Group{b.readers, &b, std::move(stale)});
        }
      }
      std::swap(wave, next);
    }
  }
}

}  // namespace ld
