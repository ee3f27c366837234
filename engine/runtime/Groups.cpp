/*
 * Answers group questions in two steps, form name to group name and group name to Group, over maps
 * that are filled once at construction.
 */
#include "engine/runtime/Groups.h"

namespace ld {

GroupsImpl::GroupsImpl() {
  auto cls = ServiceContainer::boundClass("Groups");
  const std::string op = "loadGroups:frmNameToGroupName:";
  // The operation gets pointers to the members themselves. Without the class or the operation both
  // maps stay empty.
  if (cls && cls->respondsTo(op)) cls->perform(op, OpArgs{std::any(&groups_), std::any(&formNameToGpName_)});
}

// An unknown form gives nullopt, a known form whose group is missing or null an empty list. The
// asking form is not filtered out.
std::optional<std::vector<std::string>> GroupsImpl::otherGroupMemebers(const std::string& formName) const {
  auto g = formNameToGpName_.find(formName);
  if (g == formNameToGpName_.end()) return std::nullopt;
  auto it = groups_.find(g->second);
  if (it == groups_.end() || !it->second) return std::vector<std::string>();
  return it->second->memberFroms();
}

std::optional<std::string> GroupsImpl::exclsuiveWithGroupName(const std::string& groupName) const {
  auto it = groups_.find(groupName);
  if (it == groups_.end() || !it->second) return std::nullopt;
  return it->second->exclusiveWith();
}

std::optional<std::vector<std::string>> GroupsImpl::listOfMutuallyExclusiveForms(const std::string& formName) const {
  auto g = formNameToGpName_.find(formName);
  if (g == formNameToGpName_.end()) return std::nullopt;
  auto own = groups_.find(g->second);
  if (own == groups_.end() || !own->second) return std::nullopt;
  // Second hop: a form in group A, which is exclusive with B, yields the members of B.
  auto other = groups_.find(own->second->exclusiveWith());
  if (other == groups_.end() || !other->second) return std::nullopt;
  return other->second->memberFroms();
}

}  // namespace ld
