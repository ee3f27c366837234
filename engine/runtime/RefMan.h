#pragma once
// The reference manager (service "ReferencesManager"): one dependents table per page
// name, and the breadth-first walk that marks the dependents of a change stale.
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/runtime/Reference.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

class RefMan : public Service {
public:
  // Performs "<Page>_References" on the year's reference class and stores the table under
  // the page, replacing an earlier one; keeps what is stored when no class answers it.
  void loadPageRefs(const std::string& pageName);
  // Stores a table directly (tables built elsewhere, tests).
  void setPageRefs(const std::string& pageName, ReferenceTablePtr table);

  void setReferencesDirty(ScriptDocument& doc, const std::string& pageName,
                          const std::optional<std::string>& elementName,
                          std::vector<std::string>* dirtyPages);
  // The walk for a change of the element (or of every key of the page) in the given copies:
  // a reader that reads a key only in its own copy is marked in the copies where the key
  // changed, any other reader in every copy. Appends to the dirty pages as the walk above,
  // and to reached each page with the copies reached.
  void markDependents(ScriptDocument& doc, const std::string& pageName, const std::optional<std::string>& elementName,
                      const CopySet& copies, std::vector<std::string>* dirtyPages, ReachedPages* reached);

  ReferenceTablePtr tableFor(const std::string& pageName) const;
  const std::map<std::string, ReferenceTablePtr>& refs() const { return refs_; }

private:
  // What one reference of a list leads to, found once while the tables stand, in the one
  // record the walk reads: its page as a number of this manager (-1 for a step), whether it
  // reads the key in its own copy only, what the document marking it keeps for it, and the
  // list of its readers (null without one), in place of the table's list once bound. The
  // reference itself lies apart (see Chunk): a document that keeps what it found marks
  // without it.
  struct alignas(32) BoundRef {
    static constexpr std::uint32_t sameCopyBit = 1u << 31, boundBit = 1u << 30, countMask = boundBit - 1;
    MarkSlot slot;
    union {
      const ReferenceList* list;
      BoundRef* first;
    } readers{nullptr};
    int page = -1;
    // The readers' count once bound, with the two bits above.
    std::uint32_t bits = 0;
    bool sameCopy() const { return bits & sameCopyBit; }
    bool bound() const { return bits & boundBit; }
    std::uint32_t count() const { return bits & countMask; }
  };
  // Records side by side, and the reference of each at the same place of its own array.
  struct Chunk {
    std::unique_ptr<BoundRef[]> records;
    std::unique_ptr<const Reference*[]> refs;
    std::size_t capacity = 0;
  };
  // The bound lists of one generation of the tables, each contiguous, in the order first
  // walked; records never move while the block stands.
  struct Bound {
    unsigned long long tables = 0;
    std::vector<Chunk> chunks;
    std::size_t used = 0;
    std::unordered_map<const ReferenceList*, std::pair<BoundRef*, std::uint32_t>> lists;
    std::unordered_map<const BoundRef*, const ReferenceList*> listAt;
    // The references of the records of a bound list, from its first record.
    const Reference* const* refsOf(const BoundRef* first) const;
  };
  using BoundPtr = std::shared_ptr<Bound>;
  // A wave: bound lists of references, each with the copies in which what they read changed:
  // every copy (kEveryCopy) or the wave's set at that place.
  struct Group {
    static constexpr std::uint32_t kEveryCopy = ~0u;
    BoundRef* first;
    std::uint32_t count;
    std::uint32_t from;
  };
  class WalkNotes;
  class WalkScope;
  // The current block, a new one once the tables changed.
  const BoundPtr& bound();
  std::pair<BoundRef*, std::uint32_t> bindList(Bound& in, const ReferenceList& list);
  void bindReaders(Bound& in, BoundRef& ref);
  int pageNumber(const std::string& pageName);
  void store(const std::string& pageName, ReferenceTablePtr table);

  std::map<std::string, ReferenceTablePtr> refs_;
  // Page names by number; numbers are never reused.
  std::unordered_map<std::string, int> pageNumbers_;
  std::vector<std::string> pageNames_;
  // A walk keeps the block it reads until it ends.
  BoundPtr bound_;
  // While a walk runs, replaced tables and dropped bindings stay until it ends: the walk
  // still holds their lists.
  int walkDepth_ = 0;
  std::vector<ReferenceTablePtr> retiredTables_;
  // What the walks running note, one set per depth, kept for later walks: each walk stamps
  // what it notes instead of clearing a list as long as the pages.
  struct WalkMarks {
    unsigned stamp = 0;
    // By page: the stamp of the walk that noted it dirty, of the walk that noted it reached,
    // and its place in that walk's reached pages.
    struct Page {
      unsigned dirty = 0, reached = 0;
      int at = -1;
    };
    std::vector<Page> pages;
    // The waves of the walk and their sets of copies, kept with their room for later walks.
    std::vector<Group> wave, next;
    std::vector<CopySet> waveCopies, nextCopies;
  };
  std::vector<std::unique_ptr<WalkMarks>> walkMarks_;
};

}  // namespace ld
