/*
 * Implements the observable text dictionary that keeps boxes and returns in step, notifying by
 * token so that observers may come and go during a change.
 */
#include "app/personal/PersonalReturn.h"

#include <memory>

namespace ld {

std::optional<std::string> PropertyBag::get(const std::string& key) const {
  auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  return it->second;
}

void PropertyBag::set(const std::string& key, const std::string& value) {
  auto it = values_.find(key);
  // Equal text stops here, which ends the cycle when an observer writes the same value back.
  if (it != values_.end() && it->second == value) return;
  values_[key] = value;
  if (written) written(key, value);
  // Copies: an observer may add or remove observers while it runs.
  std::vector<int> tokens;
  for (auto& [token, e] : observers_)
    if (e.key == key) tokens.push_back(token);
  std::optional<std::string> v = value;
  for (int t : tokens) {
    auto o = observers_.find(t);
    if (o == observers_.end()) continue;  // removed by an earlier observer
    // Sharing ownership keeps the callback alive even if it removes itself while running.
    auto fn = o->second.fn;
    (*fn)(v);
  }
}

int PropertyBag::observe(const std::string& key, Observer o) {
  int token = next_++;
  observers_[token] = Entry{key, std::make_shared<Observer>(std::move(o))};
  return token;
}

void PropertyBag::unobserve(int token) { observers_.erase(token); }

}  // namespace ld
