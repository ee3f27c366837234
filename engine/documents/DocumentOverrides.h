#pragma once
// The cells of a return whose computed value was replaced by hand, in two registries: the
// legitimate overrides and the others, each keyed form, copy, page, cell.
#include <map>
#include <set>
#include <string>

namespace ld {

class CellOverrides {
public:
  // form -> copy -> page -> cell names
  using Registry = std::map<std::string, std::map<int, std::map<std::string, std::set<std::string>>>>;

  void add(const std::string& form, int copy, const std::string& page, const std::string& cell, bool legitimate);
  // Drops the cell, and every level of the registry it leaves empty.
  void remove(const std::string& form, int copy, const std::string& page, const std::string& cell, bool legitimate);
  // Drops the overrides of a removed copy; the later copies move down by one.
  void removeCopy(const std::string& form, int copy);
  void removeForm(const std::string& form);
  bool hasForm(const std::string& form) const;
  int illegitimateCount() const;

  const Registry& legitimate() const { return legitimate_; }
  const Registry& illegitimate() const { return illegitimate_; }

private:
  Registry legitimate_;
  Registry illegitimate_;
};

}  // namespace ld
