/*
 * Passes an edit on: dependents of the changed element are marked stale, or the document is
 * recalculated in full, and then the document and the observers are told. A process-wide counter
 * mutes all of this while it is above 0. The observer list, also process-wide, comes into being
 * with the first registration.
 */
#include "engine/runtime/Events.h"

#include <algorithm>
#include <iostream>

#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

namespace {

int& loadingCounter() {
  static int counter = 0;
  return counter;
}

std::unique_ptr<std::vector<EventObserverPtr>>& observerList() {
  static std::unique_ptr<std::vector<EventObserverPtr>> list;
  return list;
}

std::vector<EventObserverPtr>& ensureList() {
  auto& list = observerList();
  if (!list) list = std::make_unique<std::vector<EventObserverPtr>>();
  return *list;
}

}  // namespace

// Calls nest: two starts need two endOperation calls before updates pass again.
void ExecutionState::creatingNewHostFromFile() { ++loadingCounter(); }

void ExecutionState::endOperation() {
  // An unmatched end would leave the next bracket without effect.
  if (loadingCounter() == 0) {
    logger("runtime").warn("ExecutionState: endOperation without creatingNewHostFromFile");
    return;
  }
  --loadingCounter();
}

bool ExecutionState::isCreatingNewHostFromFile() { return loadingCounter() > 0; }

int ExecutionState::counter() { return loadingCounter(); }

void EventManager::addUpdateEventObserver(EventObserverPtr observer) {
  if (observer) ensureList().push_back(std::move(observer));
}

void EventManager::insertUpdateEventObserver(EventObserverPtr observer, size_t index) {
  if (!observer) return;
  auto& list = ensureList();
  // An index past the end appends: with 2 observers, index 9 inserts at place 2.
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(std::min(index, list.size())), std::move(observer));
}

// Matches by address and drops every entry of that observer. The list stays even when emptied, so
// hasObserverList still answers true.
void EventManager::removeUpdateEventObserver(const EventObserver* observer) {
  auto& list = observerList();
  if (!list) return;
  list->erase(std::remove_if(list->begin(), list->end(), [&](const EventObserverPtr& o) { return o.get() == observer; }),
              list->end());
}

bool EventManager::hasObserverList() { return observerList() != nullptr; }

void EventManager::reset() { observerList().reset(); }

void EventManager::notifyCellUpdate(ScriptDocument& doc,
                                    const std::optional<std::string>& pageName,
                                    const std::optional<std::string>& elementName,
                                    int instance) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  // An element without a page goes on with an empty page name. A page without an element takes
  // neither branch and leads straight to the notifications.
  if (elementName && !elementName->empty()) {
    std::vector<std::string> dirtyPages;
    doc.setReferencesDirtyInCopy(pageName.value_or(std::string()), elementName, instance, &dirtyPages);
  } else if (!pageName || pageName->empty()) {
    auto returns = ServiceContainer::container().service<OpenReturns>("Documents");
    if (returns)
      returns->forceExecution(doc);
    else
      doc.forceExecution();
  }
  // Without a list the document is not told either; with an emptied list it still is, ahead of any
  // observer.
  if (!observerList()) return;
  if (auto* self = dynamic_cast<EventObserver*>(&doc)) self->updateYourSelf(doc);
  // Walk a copy: an observer that registers or leaves while told does not upset the walk.
  auto observers = *observerList();
  for (auto& o : observers) o->updateYourSelf(doc);
}

}  // namespace ld
