/*
 * Keeps a list of observers and calls those that match a notification's name and sender, in the
 * order they registered. Posting runs the callbacks on the calling thread and returns after the
 * last one. The mutex guards the list but is not held while a callback runs.
 */
#include "foundation/NotificationCenter.h"

#include <algorithm>

namespace ld {

NotificationCenter& NotificationCenter::defaultCenter() {
  static NotificationCenter center;
  return center;
}

NotificationCenter::ObserverToken NotificationCenter::observe(
    const std::string& name, const void* sender, Callback block) {
  std::lock_guard<std::mutex> lock(mu_);
  ObserverToken t = next_++;
  // Sharing the callback lets a delivery under way keep it alive even if its entry is removed.
  entries_.push_back({t, name, sender, std::make_shared<Callback>(std::move(block))});
  return t;
}

void NotificationCenter::removeObserver(ObserverToken token) {
  std::lock_guard<std::mutex> lock(mu_);
  std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::removeObserversForObject(const void* sender) {
  std::lock_guard<std::mutex> lock(mu_);
  std::erase_if(entries_, [&](const Entry& e) { return e.sender == sender; });
}

bool NotificationCenter::isRegistered(ObserverToken t) const {
  std::lock_guard<std::mutex> lock(mu_);
  return std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.token == t; });
}

void NotificationCenter::postNotification(const Notification& note) {
  // Callbacks run from a copy because mu_ is not recursive: one that adds or removes an observer
  // would otherwise deadlock. Observers added meanwhile miss this notification.
  std::vector<std::pair<ObserverToken, std::shared_ptr<Callback>>> targets;
  {
    std::lock_guard<std::mutex> lock(mu_);
    for (const Entry& e : entries_) {
      if ((e.name.empty() || e.name == note.name) && (!e.sender || e.sender == note.object))
        targets.emplace_back(e.token, e.block);
    }
  }
  // An observer removed by an earlier one during this delivery is not called.
  for (auto& [token, block] : targets) {
    // The check takes the lock again for each target, and an empty callback is skipped because
    // calling it would throw.
    if (isRegistered(token) && *block) (*block)(note);
  }
}

void NotificationCenter::post(const std::string& name, const void* object,
                              PlistDict userInfo) {
  postNotification(Notification{name, object, std::move(userInfo)});
}

std::size_t NotificationCenter::observerCount() const {
  std::lock_guard<std::mutex> lock(mu_);
  return entries_.size();
}

}  // namespace ld
