#pragma once
// The year's roll-forward loader, "RollForwardManagerLoaderT22013": the map of the files in
// forms/2013/rollforward, handed to the roll-forward reader through its three operations
//   "loadEnvironmentVar:"                    {RollForwardEnvironmentMap*}
//   "loadOldToNewForm:ver:"                  {RollForwardFormMap*, std::string}  (no entries)
//   "loadTargetPageEleToSourcePageEle:ver:"  {RollForwardCellMap*, std::string}
// The forms version of last year's file changes nothing.
#include <memory>

#include "engine/formula/RollForwardMap.h"
#include "engine/runtime/ClassRegistry.h"

namespace ld {

// The class over a parsed map (null: the files did not parse, and the maps stay empty).
RegisteredClassPtr makeRollForwardLoaderClass(std::shared_ptr<const formula::RollForwardMapDef> map);

// The map of the compiled-in files, parsed once; null (and logged once) when they do not parse.
std::shared_ptr<const formula::RollForwardMapDef> formbankRollForwardMap();

// Registers the class over the compiled-in files in ClassRegistry::shared(). Safe to call again.
void registerRollForwardLoader();

}  // namespace ld
