#pragma once
// Registration of the tax year's loader classes by name.
#include <memory>

#include "engine/elements/ComboManager.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// The pick-list manager as held by the service registry under "ComboManager"
// (ComboManager itself is not a Service).
class ComboManagerService : public Service {
public:
  explicit ComboManagerService(std::shared_ptr<ComboManager> manager) : manager_(std::move(manager)) {}
  const std::shared_ptr<ComboManager>& manager() const { return manager_; }

private:
  std::shared_ptr<ComboManager> manager_;
};

// Registers in ClassRegistry::shared():
// - "CombItemLoaderExT22013": "new" answers a std::shared_ptr<CombItemLoader>; the six
//   loader operations ("comboXml:lang:", "itemToItemCode:txtComboItem:",
//   "itemCodeToItem:txtComboItemCode:", "itemsofCombo:", "validateCAIS:provCode:strCAIS:",
//   "CAISText:") take their arguments as std::string (doubles for the CAIS numbers);
// - "GroupsT22013": "loadGroups:frmNameToGroupName:" with {GroupMap*, FormToGroupMap*};
// - "EleDescriptionLoaderT22013": "loadDesc:lang:" with {ElementDescriptions*, int};
// - "ConstantScriptsT22013": the four "ScrConst...:" scripts with {ScriptCallContext*};
// and the factory of the service "ComboManager" (a ComboManagerService whose manager holds
// the loader bound by name for the year of return, or no loader). Safe to call again.
void registerFormbankLoaders();

}  // namespace ld
