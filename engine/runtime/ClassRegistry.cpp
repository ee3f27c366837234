/*
 * Finds class objects by name, asking the providers for a name it does not hold yet and keeping
 * what they answer.
 */
#include "engine/runtime/ClassRegistry.h"

namespace ld {

ClassRegistry& ClassRegistry::shared() {
  static ClassRegistry registry;
  return registry;
}

void ClassRegistry::registerClass(RegisteredClassPtr cls) {
  if (!cls) return;
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  classes_[cls->className()] = std::move(cls);
}

void ClassRegistry::addProvider(Provider provider) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  providers_.push_back(std::move(provider));
}

RegisteredClassPtr ClassRegistry::find(const std::string& className) {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  auto it = classes_.find(className);
  if (it != classes_.end()) return it->second;
  // Providers may themselves look classes up (recursive mutex), so iterate over a copy.
  auto providers = providers_;
  for (auto& p : providers) {
    if (auto cls = p(className)) {
      // Kept under the name asked for, so the next find skips the providers. A null answer is not
      // kept.
      classes_[className] = cls;
      return cls;
    }
  }
  return nullptr;
}

// The providers stay, so find can fetch their classes again.
void ClassRegistry::clear() {
  std::lock_guard<std::recursive_mutex> lock(mutex_);
  classes_.clear();
}

}  // namespace ld
