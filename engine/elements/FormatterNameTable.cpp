#include "engine/elements/FormatterNameTable.h"

#include <cstdint>
#include <cstring>

namespace ld {

namespace {

std::uint64_t word(const char* p) {
  std::uint64_t w;
  std::memcpy(&w, p, 8);
  return w;
}

// Compared eight bytes at a time: the names are short.
bool sameText(std::string_view a, std::string_view b) {
  const std::size_t n = a.size();
  if (n != b.size()) return false;
  if (n < 8) return std::memcmp(a.data(), b.data(), n) == 0;
  for (std::size_t i = 0; i + 8 < n; i += 8)
    if (word(a.data() + i) != word(b.data() + i)) return false;
  return word(a.data() + n - 8) == word(b.data() + n - 8);
}

}  // namespace

std::size_t FormatterNameTable::hashOf(std::string_view name) {
  // Style names differ in their kind (the front) and their number (the end).
  std::uint64_t front = 0, back = 0;
  const std::size_t n = name.size();
  if (n >= 8) {
    front = word(name.data());
    back = word(name.data() + n - 8);
  } else {
    for (char c : name) front = (front << 8) | static_cast<unsigned char>(c);
  }
  // Both halves of the full product depend on every byte of both ends.
  const unsigned __int128 p =
      static_cast<unsigned __int128>(front ^ 0x9E3779B97F4A7C15ull) * (back ^ n ^ 0xC2B2AE3D27D4EB4Full);
  return static_cast<std::size_t>(static_cast<std::uint64_t>(p) ^ static_cast<std::uint64_t>(p >> 64));
}

// The slot holding the name, or the free slot where it would go.
std::size_t FormatterNameTable::slotOf(std::string_view name) const {
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
    const Slot& s = slots_[i];
    if (!s.formatter || sameText(s.name, name)) return i;
  }
}

const TaxFormatter* FormatterNameTable::find(std::string_view name) const {
  if (slots_.empty()) return nullptr;
  return slots_[slotOf(name)].formatter.get();
}

void FormatterNameTable::grow() {
  std::vector<Slot> old;
  old.swap(slots_);
  slots_.resize(old.empty() ? 128 : old.size() * 2);
  for (Slot& s : old)
    if (s.formatter) slots_[slotOf(s.name)] = std::move(s);
}

const TaxFormatter* FormatterNameTable::add(std::string_view name, TaxFormatterPtr formatter) {
  if (name.empty() || !formatter) return nullptr;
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
