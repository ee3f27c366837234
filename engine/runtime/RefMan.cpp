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

void RefMan::setReferencesDirty_Page_Element_DirtyPages(ScriptDocument& doc, const std::string& pageName,
                                                        const std::optional<std::string>& elementName,
                                                        std::vector<std::string>* dirtyPages) {
  notePage(dirtyPages, pageName);
  ReferenceTablePtr table = tableFor(pageName);
  if (!table) return;
  std::vector<std::string> keys;
  if (elementName) {
    keys.push_back(*elementName);
  } else {
    for (const auto& row : table->rows()) keys.push_back(row.first);
  }
  for (const auto& key : keys) {
    const ReferenceList* list = table->find(key);
    if (!list) continue;
    ReferenceList wave = *list;
    while (!wave.empty()) wave = setReferencesDirty_RefList_DirtyPages(doc, wave, dirtyPages);
  }
}

ReferenceList RefMan::setReferencesDirty_RefList_DirtyPages(ScriptDocument& doc, const ReferenceList& refs,
                                                            std::vector<std::string>* dirtyPages) {
  ReferenceList next;
  for (const auto& ref : refs) {
    if (ref.pageName.empty()) {
      doc.setStepDirty(ref.elementName);
      continue;
    }
    notePage(dirtyPages, ref.pageName);
    if (!doc.setElementDirty_element_fromLinkNode(ref.pageName, ref.elementName, false)) continue;
    ReferenceTablePtr table = tableFor(ref.pageName);
    if (!table) continue;
    if (const ReferenceList* deps = table->find(ref.elementName)) next.insert(next.end(), deps->begin(), deps->end());
  }
  return next;
}

}  // namespace ld
