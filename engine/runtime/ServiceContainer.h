#pragma once
// The process-wide registry of long-lived services under text keys, and the binding of
// tax-year classes by name (base + "T2" + year of return).
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"

namespace ld {

class RefMan;
class GroupsImpl;
class ScheduleDataCS;

// Base of every object held by the registry; services are found by key and cast.
class Service {
public:
  virtual ~Service() = default;
};
using ServicePtr = std::shared_ptr<Service>;

class ServiceContainer {
public:
  using Factory = std::function<ServicePtr()>;

  // The keys created with the registry, in creation order.
  static const std::vector<std::string>& serviceOrder();

  // The registry; its first use creates the services in serviceOrder(). A service made
  // then may itself ask container() for an earlier one.
  static ServiceContainer& container();

  // A library registers how to make its service before the registry's first use. A key
  // without a factory stays empty (logged). A factory registered after the registry was
  // made creates its service at once when the key is still empty.
  static void registerFactory(const std::string& key, Factory factory);

  // base + "T2" + year of return ("S1" -> "S1T22013").
  static std::string formatClassNameForYear(const std::string& base);

  void addService(const std::string& key, ServicePtr service);
  ServicePtr getService(const std::string& key) const;
  template <class T>
  std::shared_ptr<T> service(const std::string& key) const {
    return std::dynamic_pointer_cast<T>(getService(key));
  }

  ServicePtr packageDataLoader() const { return getService("PackageDataLoader"); }
  ServicePtr documents() const { return getService("Documents"); }
  std::shared_ptr<RefMan> referenceManager() const;
  ServicePtr formsManager() const { return getService("FormsManager"); }
  ServicePtr comboManager() const { return getService("ComboManager"); }
  std::shared_ptr<GroupsImpl> groups() const;
  std::shared_ptr<ScheduleDataCS> scheduleData() const;
  ServicePtr mainUI() const { return getService("MainUI"); }
  ServicePtr objectFactory() const { return getService("ObjectFactory"); }

  // Looked up again at every call; null when the tax year has no such class.
  static RegisteredClassPtr constantScriptClass();
  static RegisteredClassPtr diagnosticsScriptClass();
  static RegisteredClassPtr referencesClass();
  static RegisteredClassPtr boundClass(const std::string& base);

  // Drops the registry and every factory except the built-in ones (tests).
  static void resetForTests();

private:
  ServiceContainer() = default;
  void addServices();

  std::map<std::string, ServicePtr> services_;
};

}  // namespace ld
