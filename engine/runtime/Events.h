#pragma once
// Update events after an edit, the process-wide loading counter that suppresses them, and
// the payloads of the form-change and jump-to-instance notifications.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ScriptRoles.h"

namespace ld {

inline constexpr const char* kFormChangedEvt = "kFormChangedEvt";
inline constexpr const char* kJumpToInstanceEvt = "kJumpToInstanceEvt";
inline constexpr const char* kFormInfo = "kFormInfo";

class EventObserver {
public:
  virtual ~EventObserver() = default;
  virtual void updateYourSelf(ScriptDocument& doc) = 0;
};
using EventObserverPtr = std::shared_ptr<EventObserver>;

// What the update event needs of the set of open returns (service "Documents"): a full
// recalculation of a return and of the return linked to it.
class OpenReturns {
public:
  virtual ~OpenReturns() = default;
  virtual void forceExecution(ScriptDocument& doc) = 0;
};

// The loading counter: above 0 while a file loads or pages are added in bulk.
class ExecutionState {
public:
  static void creatingNewHostFromFile();
  static void endOperation();
  static bool isCreatingNewHostFromFile();
  static int counter();
};

// Brackets a load or bulk change with the loading counter, also on early return or throw.
class LoadingScope {
public:
  LoadingScope() { ExecutionState::creatingNewHostFromFile(); }
  ~LoadingScope() { ExecutionState::endOperation(); }
  LoadingScope(const LoadingScope&) = delete;
  LoadingScope& operator=(const LoadingScope&) = delete;
};

class EventManager {
public:
  static void addUpdateEventObserver(EventObserverPtr observer);
  static void insertUpdateEventObserver(EventObserverPtr observer, size_t index);
  static void removeUpdateEventObserver(const EventObserver* observer);
  // The update event of an edit: marks dependents stale (element given), or forces a full
  // recalculation (no page), then tells the return and the observers.
  static void notifyCellUpdate(ScriptDocument& doc,
                               const std::optional<std::string>& pageName,
                               const std::optional<std::string>& elementName,
                               int instance = 0);
  // Whether any observer was ever registered.
  static bool hasObserverList();
  // Forgets the list, as if none had been registered (tests).
  static void reset();
};

struct FormChangeEventInfo {
  enum State { FormRemoved = 0, InstanceAdded = 1, InstanceWillBeRemoved = 2, InstanceRemoved = 3 };
  FormChangeEventInfo(std::string name, int state, int instance)
      : formName(std::move(name)), formChangeState(state), formInstance(instance) {}
  std::string formName;
  int formChangeState;
  int formInstance;
};

struct JumpToInstanceEventInfo {
  explicit JumpToInstanceEventInfo(int instance) : jumpInstance(instance) {}
  int jumpInstance;
};

}  // namespace ld
