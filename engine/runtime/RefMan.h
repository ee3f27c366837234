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
  // record the walk reads (16 bytes): what the document marking it keeps for it, its readers
  // (their first record, 0 without any), its page as a number of this manager, whether it
  // reads the key in its own copy only and whether its readers are bound. A list's records
  // follow a head that holds their count and the stamp under which the document gave every
  // record what it keeps. The references lie apart (see Chunk): a document that keeps what it
  // found marks without them.
  struct alignas(16) BoundRef {
    static constexpr std::uint32_t sameCopyBit = 1u << 31, boundBit = 1u << 30, placeMask = boundBit - 1;
    // A step: no page.
    static constexpr std::uint32_t kStep = ~0u;
    union {
      MarkSlot slot;
      unsigned long long stamp;  // a head
    };
    union {
      std::uint32_t page;   // a record
      std::uint32_t count;  // a head
    };
    // The readers' place, with the two bits above.
    std::uint32_t links;
    BoundRef() : stamp(0), page(kStep), links(0) {}
    bool sameCopy() const { return links & sameCopyBit; }
    bool bound() const { return links & boundBit; }
    std::uint32_t readers() const { return links & placeMask; }
  };
  static_assert(sizeof(BoundRef) == 16);
  // Records side by side, and the reference of each at the same place of its own array,
  // and the list of its readers in the tables when its list was bound (null without one).
  struct Chunk {
    std::unique_ptr<BoundRef[]> records;
    std::unique_ptr<const Reference*[]> refs;
    std::unique_ptr<const ReferenceList*[]> readers;
    std::size_t capacity = 0;
  };
  // A record's place (30 bits): its chunk above, its place in the chunk below.
  static constexpr unsigned kPlaceBits = 20;
  static constexpr std::size_t kChunkMax = std::size_t{1} << kPlaceBits;
  // The bound lists of one generation of the tables, each contiguous, in the order first
  // walked; records never move while the block stands.
  struct Bound {
    unsigned long long tables = 0;
    std::vector<Chunk> chunks;
    std::size_t used = 0;
    // Each bound list: its first record and that record's place.
    std::unordered_map<const ReferenceList*, std::pair<BoundRef*, std::uint32_t>> lists;
    std::unordered_map<const BoundRef*, const ReferenceList*> listAt;
    // The chunk holding the record.
    const Chunk* chunkOf(const BoundRef* record) const;
    // The references of the records of a bound list, from its first record.
    const Reference* const* refsOf(const BoundRef* first) const;
    BoundRef* at(std::uint32_t place) const {
      return chunks[place >> kPlaceBits].records.get() + (place & (kChunkMax - 1));
    }
  };
  using BoundPtr = std::shared_ptr<Bound>;
  // A wave: bound lists of references, each with the copies in which what they read changed:
  // every copy (kEveryCopy) or the wave's set at that place.
  struct Group {
    static constexpr std::uint32_t kEveryCopy = ~0u;
    BoundRef* first;
    std::uint32_t from;
  };
  class WalkNotes;
  class WalkScope;
  // The current block, a new one once the tables changed.
  const BoundPtr& bound();
  // The first record of the bound list (null for an empty list) and its place.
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
