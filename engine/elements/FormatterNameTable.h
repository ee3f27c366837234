#pragma once
// The formatters of a process by their style name ("CurrencyFormatter2"). Every field names its
// formatter each time its page is built, so a look-up is one cheap hash of the name's ends and
// one comparison.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/TaxFormatter.h"

namespace ld {

class FormatterNameTable {
public:
  // nullptr when the name was never added.
  const TaxFormatter* find(std::string_view name) const;
  // Keeps the formatter under the name and answers it; a name kept already keeps its first
  // formatter, which is answered. An empty name or formatter is not kept (nullptr).
  const TaxFormatter* add(std::string_view name, TaxFormatterPtr formatter);
  std::size_t size() const { return used_; }

private:
  struct Slot {
    std::string name;
    TaxFormatterPtr formatter;  // null: a free slot
  };
  static std::size_t hashOf(std::string_view name);
  std::size_t slotOf(std::string_view name) const;
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
};

}  // namespace ld
