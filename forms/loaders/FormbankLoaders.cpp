/*
 * Makes the tax year's loaders reachable by class name and operation name, with arguments packed
 * as std::any. The ...Class functions each build a TableClass whose lambdas unpack the arguments
 * by exact type and forward them to typed code, and registerFormbankLoaders puts these tables in
 * the shared registry. The "ComboManager" factory comes back through the same registry: it finds
 * the loader class by a name formatted for the year, performs "new" and hands the result to the
 * manager. The classes therefore have to be registered before that factory runs, or the manager is
 * built without a loader.
 */
#include "forms/loaders/FormbankLoaders.h"

#include <any>
#include <iostream>
#include <string>

#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RuntimeOptions.h"
#include "forms/loaders/CombItemLoaderExT22013.h"
#include "forms/loaders/ConstantScriptsT22013.h"
#include "forms/loaders/EleDescriptionLoaderT22013.h"
#include "forms/loaders/GroupsT22013.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The argument of that type, or a value-initialised one (a null pointer) when it is absent
// or of another type.
template <class T>
T argAt(const OpArgs& args, std::size_t i) {
  // The pointer form of any_cast answers null on a type mismatch instead of throwing, so a wrong
  // argument falls through to the default.
  if (i < args.size())
    if (auto p = std::any_cast<T>(&args[i])) return *p;
  return T{};
}

// Accepts std::string and const char*, the type a string literal takes inside std::any. A null
// pointer, another type or a missing argument gives the empty string.
std::string textAt(const OpArgs& args, std::size_t i) {
  if (i < args.size()) {
    if (auto s = std::any_cast<std::string>(&args[i])) return *s;
    if (auto c = std::any_cast<const char*>(&args[i])) return *c ? *c : "";
  }
  return {};
}

// An int is widened, so a caller may pass 8 for 8.0. Other number types, such as float or long, do
// not match and give 0.
double numberAt(const OpArgs& args, std::size_t i) {
  if (i < args.size()) {
    if (auto d = std::any_cast<double>(&args[i])) return *d;
    if (auto n = std::any_cast<int>(&args[i])) return *n;
  }
  return 0;
}

// any_cast does not convert between integer widths, so int, long and long long are tried one by
// one. The wider two are narrowed to int; a double gives 0.
int intAt(const OpArgs& args, std::size_t i) {
  if (i < args.size()) {
    if (auto n = std::any_cast<int>(&args[i])) return *n;
    if (auto n = std::any_cast<long>(&args[i])) return static_cast<int>(*n);
    if (auto n = std::any_cast<long long>(&args[i])) return static_cast<int>(*n);
  }
  return 0;
}

// Apart from "new", every operation builds a temporary loader for the call, so no loader state
// carries over from one call to the next.
RegisteredClassPtr loaderClass() {
  auto cls = std::make_shared<TableClass>("CombItemLoaderExT22013");
  cls->addOp("new", [](const OpArgs&) -> std::any {
    // The conversion to the base pointer is needed: makeComboManagerService casts the std::any to
    // exactly std::shared_ptr<CombItemLoader>, and a pointer to the derived class would not match
    // there.
    return std::shared_ptr<CombItemLoader>(std::make_shared<CombItemLoaderExT22013>());
  });
  cls->addOp("comboXml:lang:", [](const OpArgs& a) -> std::any {
    return CombItemLoaderExT22013().comboXml(textAt(a, 0), textAt(a, 1));
  });
  cls->addOp("itemToItemCode:txtComboItem:", [](const OpArgs& a) -> std::any {
    return CombItemLoaderExT22013().codeForItem(textAt(a, 0), textAt(a, 1));
  });
  cls->addOp("itemCodeToItem:txtComboItemCode:", [](const OpArgs& a) -> std::any {
    return CombItemLoaderExT22013().itemForCode(textAt(a, 0), textAt(a, 1));
  });
  cls->addOp("itemsofCombo:", [](const OpArgs& a) -> std::any {
    return CombItemLoaderExT22013().itemsofCombo(textAt(a, 0));
  });
  cls->addOp("validateCAIS:provCode:strCAIS:", [](const OpArgs& a) -> std::any {
    return CombItemLoaderExT22013().isValidCais(numberAt(a, 0), numberAt(a, 1), textAt(a, 2));
  });
  cls->addOp("CAISText:", [](const OpArgs& a) -> std::any { return CombItemLoaderExT22013().CAISText(textAt(a, 0)); });
  return cls;
}

// Fills the caller's maps in place and answers an empty std::any. If either pointer is null or of
// another type, neither map is touched.
RegisteredClassPtr groupsClass() {
  auto cls = std::make_shared<TableClass>("GroupsT22013");
  cls->addOp("loadGroups:frmNameToGroupName:", [](const OpArgs& a) -> std::any {
    auto* groups = argAt<GroupMap*>(a, 0);
    auto* forms = argAt<FormToGroupMap*>(a, 1);
    if (groups && forms) GroupsT22013::loadGroups(*groups, *forms);
    return {};
  });
  return cls;
}

RegisteredClassPtr descriptionsClass() {
  auto cls = std::make_shared<TableClass>("EleDescriptionLoaderT22013");
  cls->addOp("loadDesc:lang:", [](const OpArgs& a) -> std::any {
    if (auto* d = argAt<ElementDescriptions*>(a, 0)) EleDescriptionLoaderT22013::loadDescriptions(*d, intAt(a, 1));
    return {};
  });
  return cls;
}

RegisteredClassPtr constantScriptsClass() {
  auto cls = std::make_shared<TableClass>("ConstantScriptsT22013");
  using Script = void (*)(ScriptCallContext&);
  // The four scripts share one signature, so a table and a loop replace four equal lambdas. Each
  // lambda copies its function pointer, because this array is gone once the function returns.
  const std::pair<const char*, Script> scripts[] = {
      {"ScrConstDateAfterjuly:", &ConstantScriptsT22013::ScrConstDateAfterjuly},
      {"ScrConstDateAfterJune2010:", &ConstantScriptsT22013::ScrConstDateAfterJune2010},
      {"ScrConstDateBeforeJuly:", &ConstantScriptsT22013::ScrConstDateBeforeJuly},
      {"ScrConstDateBeforejuly2010:", &ConstantScriptsT22013::ScrConstDateBeforejuly2010},
  };
  for (const auto& [op, script] : scripts) {
    cls->addOp(op, [script](const OpArgs& a) -> std::any {
      if (auto* ctx = argAt<ScriptCallContext*>(a, 0)) script(*ctx);
      return {};
    });
  }
  return cls;
}

// Falls back to a null loader when the class is not registered, does not answer "new", or returns
// something of another type. That case is logged as a warning and the manager is still created.
ServicePtr makeComboManagerService() {
  std::shared_ptr<CombItemLoader> loader;
  const std::string name = ServiceContainer::formatClassNameForYear("CombItemLoaderEx");
  auto cls = ClassRegistry::shared().find(name);
  if (cls && cls->respondsTo("new")) {
    std::any made = cls->perform("new", {});
    if (auto p = std::any_cast<std::shared_ptr<CombItemLoader>>(&made)) loader = *p;
  }
  if (!loader) logger("loaders").warn("No pick-list loader {}", name);
  auto manager = ComboManager::initWithComboLoader(
      std::move(loader), [] { return RuntimeOptions::isEnglish() ? std::string("English") : std::string("French"); });
  return std::make_shared<ComboManagerService>(std::move(manager));
}

}  // namespace

void registerFormbankLoaders() {
  auto& registry = ClassRegistry::shared();
  registry.registerClass(loaderClass());
  registry.registerClass(groupsClass());
  registry.registerClass(descriptionsClass());
  registry.registerClass(constantScriptsClass());
  // Only the function's address is handed over here; the look-up of the loader by name happens
  // when the factory is called.
  ServiceContainer::registerFactory("ComboManager", &makeComboManagerService);
}

}  // namespace ld
