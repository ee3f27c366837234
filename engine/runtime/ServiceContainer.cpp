/*
 * Builds one registry on first request and fills it by running the factories in a fixed key order;
 * later lookups go by key and answer null when nothing is stored. The registry and the factory
 * table are separate function-local statics, so a factory can be registered before or after the
 * registry exists. Class lookups keep no state here: they form a name from the current year of
 * return and ask ClassRegistry.
 */
#include "engine/runtime/ServiceContainer.h"

#include <iostream>

#include "engine/runtime/Groups.h"
#include "engine/runtime/RefMan.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScheduleData.h"
#include "foundation/Log.h"

namespace ld {

namespace {

std::unique_ptr<ServiceContainer>& instance() {
  static std::unique_ptr<ServiceContainer> registry;
  return registry;
}

std::map<std::string, ServiceContainer::Factory> builtInFactories() {
  return {
      {"ReferencesManager", [] { return std::make_shared<RefMan>(); }},
      {"Groups", [] { return std::make_shared<GroupsImpl>(); }},
      {"Schedules", [] { return std::make_shared<ScheduleDataCS>(); }},
  };
}

// Built on the first call, so registerFactory() works even from static initialisers of other
// files, and the built-in entries are in place before a registration can replace them.
std::map<std::string, ServiceContainer::Factory>& factories() {
  static std::map<std::string, ServiceContainer::Factory> table = builtInFactories();
  return table;
}

}  // namespace

const std::vector<std::string>& ServiceContainer::serviceOrder() {
  static const std::vector<std::string> order = {"PackageDataLoader", "Documents", "ReferencesManager",
                                                 "FormsManager",      "ComboManager", "Groups",
                                                 "Schedules"};
  return order;
}

ServiceContainer& ServiceContainer::container() {
  auto& registry = instance();
  if (!registry) {
    // Shared before any service exists, so a service made below finds the earlier ones.
    registry.reset(new ServiceContainer());
    registry->addServices();
  }
  return *registry;
}

void ServiceContainer::addServices() {
  for (const auto& key : serviceOrder()) {
    auto it = factories().find(key);
    ServicePtr service;
    if (it != factories().end() && it->second) service = it->second();
    // An absent factory, an empty one and one that answers null all end here; the key is skipped
    // and the remaining services are still made.
    if (!service) {
      logger("runtime").warn("No service for key {}", key);
      continue;
    }
    addService(key, std::move(service));
  }
}

// Replaces an earlier factory under the key, a built-in one included, but a service already made
// stays: registering "Groups" after the registry has its Groups service does not change what
// groups() answers.
void ServiceContainer::registerFactory(const std::string& key, Factory factory) {
  factories()[key] = factory;
  auto& registry = instance();
  if (registry && factory && !registry->getService(key)) {
    if (auto service = factory()) registry->addService(key, std::move(service));
  }
}

std::string ServiceContainer::formatClassNameForYear(const std::string& base) {
  return base + "T2" + std::to_string(RuntimeOptions::yor());
}

void ServiceContainer::addService(const std::string& key, ServicePtr service) { services_[key] = std::move(service); }

ServicePtr ServiceContainer::getService(const std::string& key) const {
  auto it = services_.find(key);
  return it == services_.end() ? nullptr : it->second;
}

// Null when the key is empty or holds an object of another type, because service() casts
// dynamically.
std::shared_ptr<RefMan> ServiceContainer::referenceManager() const { return service<RefMan>("ReferencesManager"); }
std::shared_ptr<GroupsImpl> ServiceContainer::groups() const { return service<GroupsImpl>("Groups"); }
std::shared_ptr<ScheduleDataCS> ServiceContainer::scheduleData() const { return service<ScheduleDataCS>("Schedules"); }

RegisteredClassPtr ServiceContainer::boundClass(const std::string& base) {
  return ClassRegistry::shared().find(formatClassNameForYear(base));
}
RegisteredClassPtr ServiceContainer::constantScriptClass() { return boundClass("ConstantScripts"); }
RegisteredClassPtr ServiceContainer::diagnosticsScriptClass() { return boundClass("TaxDiagnostics"); }
RegisteredClassPtr ServiceContainer::referencesClass() { return boundClass("ReferenceData"); }

// References obtained from container() dangle after this, while services held elsewhere live on
// through their shared_ptr. The next container() call builds a new registry from the built-in
// factories alone, so other factories must be registered again before it.
void ServiceContainer::resetForTests() {
  instance().reset();
  factories() = builtInFactories();
}

}  // namespace ld
