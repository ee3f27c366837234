#include "engine/runtime/RefMan.h"
#include "foundation/Log.h"

#include <algorithm>
#include <any>
#include <iostream>

namespace ld {

namespace {

void notePage(std::vector<std::string>* dirtyPages, const std::string& page) {
  if (dirtyPages && std::find(dirtyPages->begin(), dirtyPages->end(), page) == dirtyPages->end())
    dirtyPages->push_back(page);
}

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
  if (table) refs_[pageName] = std::move(table);
}

void RefMan::setPageRefs(const std::string& pageName, ReferenceTablePtr table) {
  if (table) refs_[pageName] = std::move(table);
}

ReferenceTablePtr RefMan::tableFor(const std::string& pageName) const {
  auto it = refs_.find(pageName);
  return it == refs_.end() ? nullptr : it->second;
}

void RefMan::setReferencesDirty(ScriptDocument& doc, const std::string& pageName,
                                const std::optional<std::string>& elementName,
                                std::vector<std::string>* dirtyPages) {
  markDependents(doc, pageName, elementName, CopySet::every(), dirtyPages, nullptr);
}

void RefMan::markDependents(ScriptDocument& doc, const std::string& pageName,
                            const std::optional<std::string>& elementName, const CopySet& copies,
                            std::vector<std::string>* dirtyPages, ReachedPages* reached) {
  // Lists only grow during the walk: the entry of the page noted last is looked for first.
  size_t lastReached = 0;
  auto noteReached = [reached, &lastReached](const std::string& page, const CopySet& c) {
    if (!reached) return;
    if (lastReached < reached->size() && (*reached)[lastReached].first == page) {
      (*reached)[lastReached].second.merge(c);
      return;
    }
    for (size_t i = 0; i < reached->size(); ++i)
      if ((*reached)[i].first == page) {
        (*reached)[i].second.merge(c);
        lastReached = i;
        return;
      }
    lastReached = reached->size();
    reached->emplace_back(page, c);
  };
  std::string lastDirty;
  auto noteDirty = [dirtyPages, &lastDirty](const std::string& page) {
    if (!dirtyPages || (!lastDirty.empty() && page == lastDirty)) return;
    notePage(dirtyPages, page);
    lastDirty = page;
  };
  noteDirty(pageName);
  noteReached(pageName, copies);
  ReferenceTablePtr table = tableFor(pageName);
  if (!table) return;
  std::vector<std::string> keys;
  if (elementName) {
    keys.push_back(*elementName);
  } else {
    for (const auto& row : table->rows()) keys.push_back(row.first);
  }
  // A wave: each reference with the copies in which what it reads changed.
  using Wave = std::vector<std::pair<const Reference*, CopySet>>;
  // Tables in use stay alive should one be loaded again meanwhile.
  std::vector<ReferenceTablePtr> held{table};
  for (const auto& key : keys) {
    const ReferenceList* list = table->find(key);
    if (!list) continue;
    Wave wave;
    for (const auto& ref : *list) wave.emplace_back(&ref, copies);
    while (!wave.empty()) {
      Wave next;
      for (const auto& [ref, from] : wave) {
        if (ref->pageName.empty()) {
          doc.setStepDirty(ref->elementName);
          continue;
        }
        noteDirty(ref->pageName);
        const CopySet target = ref->sameCopy ? from : CopySet::every();
        noteReached(ref->pageName, target);
        CopySet stale = doc.setElementDirtyInCopies(ref->pageName, ref->elementName, target);
        if (stale.empty()) continue;
        ReferenceTablePtr readers = tableFor(ref->pageName);
        if (!readers) continue;
        if (const ReferenceList* deps = readers->find(ref->elementName)) {
          if (held.back() != readers) held.push_back(readers);
          for (const auto& d : *deps) next.emplace_back(&d, stale);
        }
      }
      wave = std::move(next);
    }
  }
}

ReferenceList RefMan::markWaveDirty(ScriptDocument& doc, const ReferenceList& refs,
                                    std::vector<std::string>* dirtyPages) {
  ReferenceList next;
  for (const auto& ref : refs) {
    if (ref.pageName.empty()) {
      doc.setStepDirty(ref.elementName);
      continue;
    }
    notePage(dirtyPages, ref.pageName);
    if (!doc.setElementDirty(ref.pageName, ref.elementName, false)) continue;
    ReferenceTablePtr table = tableFor(ref.pageName);
    if (!table) continue;
    if (const ReferenceList* deps = table->find(ref.elementName)) next.insert(next.end(), deps->begin(), deps->end());
  }
  return next;
}

}  // namespace ld
