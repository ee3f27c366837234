/*
 * Offers the parsed roll-forward map as a class whose operations are called by name. The registry
 * provider answers one class name and builds the class over a map that is parsed once and kept for
 * the process. The loading operations write into maps that the caller passes by pointer, and each
 * entry with a script also gets an operation of its own. Without a map the class still exists, but
 * its operations leave the caller's maps as they were.
 */
#include "forms/rollforward/RollForwardLoader.h"

#include <iostream>
#include <mutex>

#include "engine/documents/RollForwardManager.h"
#include "engine/formula/Interpreter.h"
#include "forms/formbank/Formbank.h"
#include "foundation/Log.h"

namespace ld {

namespace {

constexpr const char* kClassName = "RollForwardManagerLoaderT22013";

// The pointer form of any_cast gives null on a type mismatch instead of throwing, so wrong or
// absent arguments make an operation do nothing. The match is exact: the argument must hold a T*,
// not a const T*.
template <class T>
T* mapArg(const OpArgs& args) {
  if (!args.empty())
    if (auto p = std::any_cast<T*>(&args[0])) return *p;
  return nullptr;
}

}  // namespace

RegisteredClassPtr makeRollForwardLoaderClass(std::shared_ptr<const formula::RollForwardMapDef> map) {
  auto cls = std::make_shared<TableClass>(kClassName);
  cls->addOp("loadEnvironmentVar:", [map](const OpArgs& a) -> std::any {
    if (auto* env = mapArg<RollForwardEnvironmentMap>(a); env && map)
      for (const auto& key : map->environmentKeys) (*env)[key] = nullptr;  // carried as it was
    return {};
  });
  cls->addOp("loadOldToNewForm:ver:", [](const OpArgs&) -> std::any { return {}; });
  cls->addOp("loadTargetPageEleToSourcePageEle:ver:", [map](const OpArgs& a) -> std::any {
    if (auto* cells = mapArg<RollForwardCellMap>(a); cells && map)
      for (const auto& e : map->entries) {
        // A script entry is stored by its selector, the same name under which its operation is
        // added below, so the two must stay equal.
        PageElementPtr entry = e.script ? PageElement::initPageElement(e.selector())
                                        : PageElement::forSourceCell(e.sourcePage, e.sourceCell);
        entry->setCarriedAsEntry(e.entered);
        (*cells)[e.key()] = entry;
      }
    return {};
  });
  // The roll-forward scripts, run by the reader over last year's return.
  if (map)
    for (const auto& e : map->entries) {
      if (!e.script) continue;
      // Captured as its own shared pointer, so the operation keeps the script alive without
      // referring to the loop variable.
      formula::ScriptPtr script = e.script;
      cls->addOp(e.selector(), [script](const OpArgs& a) -> std::any {
        ScriptCallContext* ctx = a.empty() ? nullptr : mapArg<ScriptCallContext>(a);
        if (ctx) formula::runScript(*script, *ctx);
        return {};
      });
    }
  return cls;
}

std::shared_ptr<const formula::RollForwardMapDef> formbankRollForwardMap() {
  // The static keeps a failed parse too: null is then the answer for the rest of the process, with
  // no second try.
  static const std::shared_ptr<const formula::RollForwardMapDef> map = [] {
    std::vector<std::pair<std::string, std::string_view>> files;
    for (const auto& f : formbankLibrary()->sources())
      if (f.path.rfind(formula::kRollForwardFolder, 0) == 0) files.emplace_back(f.path, f.text);
    try {
      return std::make_shared<const formula::RollForwardMapDef>(formula::parseRollForwardMap(files));
    } catch (const formula::FormError& e) {
      logger("rollforward").warn("The roll-forward map does not load: {}", e.what());
      return std::shared_ptr<const formula::RollForwardMapDef>();
    }
  }();
  return map;
}

void registerRollForwardLoader() {
  static std::once_flag once;
  std::call_once(once, [] { ClassRegistry::shared().addProvider([](const std::string& name) -> RegisteredClassPtr {
    return name == kClassName ? makeRollForwardLoaderClass(formbankRollForwardMap()) : nullptr;
  }); });
}

}  // namespace ld
