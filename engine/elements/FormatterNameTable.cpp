/*
 * Insertion and growth of an open-addressed table, where the load limit keeps a free slot for each
 * probe to stop at.
 */
#include "engine/elements/FormatterNameTable.h"

namespace ld {

void FormatterNameTable::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? 128 : old.size() * 2);
  // A slot's place depends on the table size, so kept entries are probed again.
  for (Slot& s : old)
    if (s.formatter) slots_[slotOf(s.name)] = std::move(s);
}

const TaxFormatter* FormatterNameTable::add(std::string_view name, TaxFormatterPtr formatter) {
  if (name.empty() || !formatter) return nullptr;
  // With 128 slots, an add at 64 used doubles first, even for a name already kept.
  if ((used_ + 1) * 2 > slots_.size()) grow();
  Slot& s = slots_[slotOf(name)];
  if (!s.formatter) {
    s.name = std::string(name);
    s.formatter = std::move(formatter);
    ++used_;
  }
  return s.formatter.get();
}

}  // namespace ld
