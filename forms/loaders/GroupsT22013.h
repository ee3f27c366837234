#pragma once
// The tax year's form groups: forms that a return removes together.
#include "engine/runtime/Groups.h"

namespace ld {

struct GroupsT22013 {
  // Adds the groups "G4" (T661, T661_2, T661_4) and "G1" (S552, S552_2) and maps each
  // member form to its group; an entry under the same key is replaced.
  static void loadGroups(GroupMap& groups, FormToGroupMap& formToGroup);
};

}  // namespace ld
