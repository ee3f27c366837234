/*
 * Looks up dialog texts from a provider and from registered built-in pairs, both held in one store
 * behind a mutex. The lock is taken for short accesses to the store and is not held while the
 * provider runs.
 */
#include "app/dialogs/DialogTexts.h"

#include <map>
#include <mutex>

#include "options/OptionsMgr.h"

namespace ld {

namespace {
struct Store {
  std::mutex m;
  DialogTexts::Provider provider;
  std::map<std::pair<std::string, std::string>, std::pair<std::string, std::string>> builtIn;
};
Store& store() {
  static Store s;
  return s;
}
}  // namespace

void DialogTexts::setProvider(Provider p) {
  std::lock_guard<std::mutex> l(store().m);
  store().provider = std::move(p);
}

void DialogTexts::addBuiltIn(const std::string& page, const std::string& id, const std::string& english,
                             const std::string& french) {
  std::lock_guard<std::mutex> l(store().m);
  // Registering the same page and id again replaces the earlier pair, so repeated registration
  // does no harm.
  store().builtIn[{page, id}] = {english, french};
}

void DialogTexts::addBuiltIns(std::span<const BuiltIn> texts) {
  for (const auto& t : texts) addBuiltIn(t.page, t.id, t.english, t.french);
}

std::string DialogTexts::text(const std::string& id, const std::string& page) {
  Provider p;
  {
    std::lock_guard<std::mutex> l(store().m);
    // Copied so that it can be called unlocked: the mutex is not recursive, and a provider that
    // calls back into this class would deadlock.
    p = store().provider;
  }
  if (p) {
    auto t = p(id, page);
    // A provider that returns the id itself is taken as having no text.
    if (t && *t != id) return *t;
  }
  bool english = OptionsMgr::isEnglish();
  std::lock_guard<std::mutex> l(store().m);
  auto it = store().builtIn.find({page, id});
  if (it == store().builtIn.end()) return id;
  return english ? it->second.first : it->second.second;
}

}  // namespace ld
