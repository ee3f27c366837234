#pragma once
// Dependency data: a page's reference table maps each key cell of the page to the cells
// whose scripts read it.
#include <algorithm>
#include <atomic>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ld {

struct Reference {
  std::string pageName;
  std::string elementName;
  // The reader reads the key only in its own copy (a plain read of its own page): a change
  // of the key in one copy makes the reader stale in that copy alone.
  bool sameCopy = false;
  bool operator==(const Reference& o) const { return pageName == o.pageName && elementName == o.elementName; }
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

// Moves whenever a reference table is changed or goes away: what a walk keeps of the lists
// of the tables (their addresses) stays valid while it stands.
extern std::atomic<unsigned long long> referenceTablesCounter;
inline unsigned long long referenceTablesGeneration() { return referenceTablesCounter.load(std::memory_order_relaxed); }
void noteReferenceTablesChange();

// Keys in table order; no key twice. A copy shares the rows until either side sets one.
class ReferenceTable {
public:
  ReferenceTable() = default;
  ReferenceTable(const ReferenceTable&) = default;
  ReferenceTable& operator=(const ReferenceTable& o) {
    noteReferenceTablesChange();
    data_ = o.data_;
    return *this;
  }
  ~ReferenceTable() { noteReferenceTablesChange(); }

  void set(const std::string& key, ReferenceList list) {
    noteReferenceTablesChange();
    Rows& d = own();
    auto it = d.index.find(key);
    if (it != d.index.end()) {
      d.rows[it->second].second = std::move(list);
      return;
    }
    d.index[key] = d.rows.size();
    d.rows.emplace_back(key, std::move(list));
  }
  const ReferenceList* find(const std::string& key) const {
    const Rows& d = read();
    auto it = d.index.find(key);
    return it == d.index.end() ? nullptr : &d.rows[it->second].second;
  }
  const std::vector<std::pair<std::string, ReferenceList>>& rows() const { return read().rows; }
  bool empty() const { return read().rows.empty(); }
  size_t size() const { return read().rows.size(); }

private:
  struct Rows {
    std::vector<std::pair<std::string, ReferenceList>> rows;
    std::map<std::string, size_t> index;
  };
  const Rows& read() const {
    static const Rows none;
    return data_ ? *data_ : none;
  }
  Rows& own() {
    if (!data_)
      data_ = std::make_shared<Rows>();
    else if (data_.use_count() > 1)
      data_ = std::make_shared<Rows>(*data_);
    return *data_;
  }
  std::shared_ptr<Rows> data_;
};
using ReferenceTablePtr = std::shared_ptr<ReferenceTable>;

// Copies of a form: every copy, or the listed ones (ascending, no copy twice).
struct CopySet {
  bool all = true;
  std::vector<int> copies;

  static CopySet every() { return CopySet{}; }
  static CopySet none() { return CopySet{false, {}}; }
  static CopySet range(int first, int last) {
    CopySet s = none();
    for (int c = first; c <= last; ++c) s.copies.push_back(c);
    return s;
  }
  bool empty() const { return !all && copies.empty(); }
  bool contains(int copy) const {
    if (all) return true;
    for (int c : copies)
      if (c == copy) return true;
    return false;
  }
  void merge(const CopySet& o) {
    if (all) return;
    if (o.all) {
      all = true;
      copies.clear();
      return;
    }
    for (int c : o.copies)
      if (!contains(c)) copies.insert(std::upper_bound(copies.begin(), copies.end(), c), c);
  }
};

// What a document found for one reference of the tables, kept with the reference by the walk:
// valid while the stamp the walk keeps with it is the one the document gave it.
struct MarkSlot {
  void* found;
};

// The pages a walk of the dependents reached, in the order first reached, each with the
// copies reached.
using ReachedPages = std::vector<std::pair<std::string, CopySet>>;

// Flat list form: page, its elements, "", next page, its elements, ... (see makeList).
ReferenceList makeReferenceList(const std::vector<std::string>& flat);

}  // namespace ld
