#pragma once
// The page-function cells of a return, by page and copy in the order they were registered.
// Running them reads each cell; its script may register or remove page functions meanwhile,
// so every step looks the registry up again and runs only cells still registered.
#include <map>
#include <string>
#include <vector>

#include "engine/runtime/Reference.h"

namespace ld {

class NullDocElement;

class PageFunctions {
public:
  // page -> copy -> page-function cells, in registration order
  using Registry = std::map<std::string, std::map<int, std::vector<NullDocElement*>>>;

  // Files the cell under its page (a cell without a page is ignored).
  void add(NullDocElement* cell, int copy);
  // Drops the cells of a removed copy; the later copies move down by one.
  void removeCopy(const std::string& page, int copy);
  void removePage(const std::string& page) {
    ++revision_;
    registry_.erase(page);
  }
  std::vector<std::string> pages() const;

  // Every copy of each page listed, in the order listed. Outside any script run (topLevel) a
  // cell whose recorded reads stand as stored is not entered: its script would not run.
  void run(const std::vector<std::string>& pages, bool topLevel = false);
  // Each page listed, only in the copies listed with it.
  void run(const ReachedPages& pages, bool topLevel = false);

  const Registry& registry() const { return registry_; }

private:
  // The page's copies in `wanted` (every copy when null).
  void runCopies(const std::string& page, const CopySet* wanted, bool topLevel);
  bool isRegistered(const std::string& page, int copy, const NullDocElement* cell) const;

  Registry registry_;
  // Moves with every change of the registry: while it stands, what a run copied is registered.
  unsigned long long revision_ = 0;
};

}  // namespace ld
