#pragma once
// Dependency data: a page's reference table maps each key cell of the page to the cells
// whose scripts read it.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ld {

struct Reference {
  std::string pageName;
  std::string elementName;
  bool operator==(const Reference&) const = default;
};
using ReferenceList = std::vector<Reference>;

// Keys in table order; no key twice.
class ReferenceTable {
public:
  void set(const std::string& key, ReferenceList list) {
    auto it = index_.find(key);
    if (it != index_.end()) {
      rows_[it->second].second = std::move(list);
      return;
    }
    index_[key] = rows_.size();
    rows_.emplace_back(key, std::move(list));
  }
  const ReferenceList* find(const std::string& key) const {
    auto it = index_.find(key);
    return it == index_.end() ? nullptr : &rows_[it->second].second;
  }
  const std::vector<std::pair<std::string, ReferenceList>>& rows() const { return rows_; }
  bool empty() const { return rows_.empty(); }
  size_t size() const { return rows_.size(); }

private:
  std::vector<std::pair<std::string, ReferenceList>> rows_;
  std::map<std::string, size_t> index_;
};
using ReferenceTablePtr = std::shared_ptr<ReferenceTable>;

// Flat list form: page, its elements, "", next page, its elements, ... (see makeList).
ReferenceList makeReferenceList(const std::vector<std::string>& flat);

}  // namespace ld
