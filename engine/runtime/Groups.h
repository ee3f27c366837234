/*
 * Holds groups by name and, for each form, the name of its group. A form is resolved through both
 * maps, so a group name in the second must be a key of the first for the group to be found. The
 * maps come from a bound class or ready-made from the caller.
 */
#pragma once
// Form groups (service "Groups"): forms that are added and removed together.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ServiceContainer.h"

namespace ld {

class Group {
public:
  Group(std::string name, std::string exclusiveWith, bool addAlso, std::vector<std::string> memberForms)
      : groupName_(std::move(name)), exclusiveWith_(std::move(exclusiveWith)), addAlso_(addAlso),
        memberFroms_(std::move(memberForms)) {}
  const std::string& groupName() const { return groupName_; }
  // Changes the object only; the GroupMap key it is stored under stays as it was.
  void setGroupName(const std::string& n) { groupName_ = n; }
  const std::string& exclusiveWith() const { return exclusiveWith_; }
  void setExclusiveWith(const std::string& e) { exclusiveWith_ = e; }
  bool addAlso() const { return addAlso_; }
  void setAddAlso(bool b) { addAlso_ = b; }
  const std::vector<std::string>& memberFroms() const { return memberFroms_; }
  void setMemberFroms(std::vector<std::string> m) { memberFroms_ = std::move(m); }

private:
  std::string groupName_;
  std::string exclusiveWith_;
  bool addAlso_;
  std::vector<std::string> memberFroms_;
};
using GroupPtr = std::shared_ptr<Group>;
using GroupMap = std::map<std::string, GroupPtr>;
using FormToGroupMap = std::map<std::string, std::string>;

// Filled at creation by "loadGroups:frmNameToGroupName:" of the year's "Groups" class,
// performed with OpArgs{ GroupMap*, FormToGroupMap* }.
class GroupsImpl : public Service {
public:
  GroupsImpl();
  // Takes finished maps and asks no class.
  GroupsImpl(GroupMap groups, FormToGroupMap formToGroup)
      : groups_(std::move(groups)), formNameToGpName_(std::move(formToGroup)) {}

  std::optional<std::vector<std::string>> otherGroupMemebers(const std::string& formName) const;
  std::optional<std::string> exclsuiveWithGroupName(const std::string& groupName) const;
  // Gives nullopt as soon as one link is missing: the form, its group or the group that one
  // excludes.
  std::optional<std::vector<std::string>> listOfMutuallyExclusiveForms(const std::string& formName) const;

  // The map is const but the Groups it points to are not, so a change made through it shows in
  // later answers.
  const GroupMap& groups() const { return groups_; }
  const FormToGroupMap& formNameToGpName() const { return formNameToGpName_; }

private:
  GroupMap groups_;
  FormToGroupMap formNameToGpName_;
};

}  // namespace ld
