#pragma once
// What the personal-return identification needs of a return: its system values, its
// UI-properties dictionary (observable, so the boxes can follow it), its interview steps and
// its page functions. Tests use MemoryReturn; the program adapts its return documents.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

// A return's UI-properties dictionary: texts by key ("1"/"0" for flags, a number's text for
// numbers). Observers of a key hear every change of its entry.
class PropertyBag {
public:
  using Observer = std::function<void(const std::optional<std::string>&)>;
  std::optional<std::string> get(const std::string& key) const;
  bool has(const std::string& key) const { return values_.count(key) > 0; }
  // Stores the entry; observers of the key are told when it changed.
  void set(const std::string& key, const std::string& value);
  int observe(const std::string& key, Observer o);
  void unobserve(int token);
  std::size_t observerCount() const { return observers_.size(); }
  // Told of every changed entry before its observers (a store that keeps the entries too).
  std::function<void(const std::string& key, const std::string& value)> written;

private:
  std::map<std::string, std::string> values_;
  struct Entry { std::string key; std::shared_ptr<Observer> fn; };
  std::map<int, Entry> observers_;
  int next_ = 1;
};

class PersonalReturn {
public:
  virtual ~PersonalReturn() = default;
  // Stores without recalculation.
  virtual void setSystemValue(const std::string& name, const std::string& text) = 0;
  // Stores, recalculates and raises an update event for page "ID".
  virtual void setSystemValueAndRaise(const std::string& name, const std::string& text) = 0;
  // The stored text; "" when none.
  virtual std::string systemText(const std::string& name) = 0;
  virtual PropertyBag& uiProps() = 0;
  // Marks every interview step uncommitted.
  virtual void uncommitAllSteps() = 0;
  virtual void executePageFunctions(const std::vector<std::string>& pages) = 0;
};

}  // namespace ld
