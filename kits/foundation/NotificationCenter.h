// Named notifications with a sender and a user-info dictionary, delivered synchronously
// on the posting thread. Observers may add or remove observers while a notification runs.
#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "foundation/PlistValue.h"

namespace ld {

struct Notification {
  std::string name;
  const void* object = nullptr;  // the sender; compared by identity
  PlistDict userInfo;
};

class NotificationCenter {
 public:
  using ObserverToken = std::uint64_t;
  using Callback = std::function<void(const Notification&)>;

  static NotificationCenter& defaultCenter();

  // `name` empty: every name; `sender` null: every sender. Answers a token for removal (never 0).
  ObserverToken observe(const std::string& name, const void* sender,
                        Callback block);
  void removeObserver(ObserverToken token);
  // Removes every observation registered for `sender` filtering.
  void removeObserversForObject(const void* sender);

  void postNotification(const Notification& note);
  void post(const std::string& name, const void* object,
            PlistDict userInfo = {});

  std::size_t observerCount() const;

 private:
  struct Entry {
    ObserverToken token;
    std::string name;
    const void* sender;
    std::shared_ptr<Callback> block;
  };
  bool isRegistered(ObserverToken t) const;

  mutable std::mutex mu_;
  std::vector<Entry> entries_;
  ObserverToken next_ = 1;
};

// RAII helper: removes its observation when destroyed.
class ScopedObserver {
 public:
  ScopedObserver() = default;
  ScopedObserver(NotificationCenter& c, const std::string& name, const void* sender,
                 NotificationCenter::Callback block)
      : center_(&c), token_(c.observe(name, sender, std::move(block))) {}
  ScopedObserver(const ScopedObserver&) = delete;
  ScopedObserver& operator=(const ScopedObserver&) = delete;
  ScopedObserver(ScopedObserver&& o) noexcept : center_(o.center_), token_(o.token_) { o.token_ = 0; }
  ScopedObserver& operator=(ScopedObserver&& o) noexcept {
    if (this != &o) {
      reset();
      center_ = o.center_;
      token_ = o.token_;
      o.token_ = 0;
    }
    return *this;
  }
  ~ScopedObserver() { reset(); }
  void reset() {
    if (center_ && token_) center_->removeObserver(token_);
    token_ = 0;
  }

 private:
  NotificationCenter* center_ = nullptr;
  NotificationCenter::ObserverToken token_ = 0;
};

}  // namespace ld
