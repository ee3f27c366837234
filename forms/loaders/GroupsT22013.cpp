#include "forms/loaders/GroupsT22013.h"

#include <memory>
#include <string>
#include <vector>

namespace ld {

namespace {

void addGroup(GroupMap& groups, FormToGroupMap& formToGroup, const std::string& name,
              const std::vector<std::string>& forms) {
  for (const auto& form : forms) formToGroup[form] = name;
  groups[name] = std::make_shared<Group>(name, "", false, forms);
}

}  // namespace

void GroupsT22013::loadGroups(GroupMap& groups, FormToGroupMap& formToGroup) {
  // SR&ED claim: the claim, the project information and the summary of expenditures.
  addGroup(groups, formToGroup, "G4", {"T661", "T661_2", "T661_4"});
  // Ontario apprenticeship training tax credit.
  addGroup(groups, formToGroup, "G1", {"S552", "S552_2"});
}

}  // namespace ld
