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

// "Page.Element", for logs.
inline std::string referenceDescription(const Reference& r) { return r.pageName + "." + r.elementName; }
// Archived form: the page under "pn", the element under "en".
inline std::map<std::string, std::string> archiveReference(const Reference& r) {
  return {{"pn", r.pageName}, {"en", r.elementName}};
}
inline Reference unarchiveReference(const std::map<std::string, std::string>& a) {
  auto pn = a.find("pn");
  auto en = a.find("en");
  return Reference{pn == a.end() ? std::string() : pn->second, en == a.end() ? std::string() : en->second};
}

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
