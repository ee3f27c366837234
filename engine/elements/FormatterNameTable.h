#pragma once
// The formatters of a process by their style name ("CurrencyFormatter2"). Every field names its
// formatter each time its page is built, so a look-up is one cheap hash of the name's ends and
// one comparison, inline.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/TaxFormatter.h"

namespace ld {

class FormatterNameTable {
public:
  // nullptr when the name was never added.
  const TaxFormatter* find(std::string_view name) const {
    return slots_.empty() ? nullptr : slots_[slotOf(name)].formatter.get();
  }
  // Keeps the formatter under the name and answers it; a name kept already keeps its first
  // formatter, which is answered. An empty name or formatter is not kept (nullptr).
  const TaxFormatter* add(std::string_view name, TaxFormatterPtr formatter);
  std::size_t size() const { return used_; }

private:
  struct Slot {
    std::string name;
    TaxFormatterPtr formatter;  // null: a free slot
  };

  static std::uint64_t word(const char* p) {
    std::uint64_t w;
    std::memcpy(&w, p, 8);
    return w;
  }
  // Style names differ in their kind (the front) and their number (the end).
  static std::size_t hashOf(std::string_view name) {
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
  // Compared eight bytes at a time: the names are short.
  static bool sameText(std::string_view a, std::string_view b) {
    const std::size_t n = a.size();
    if (n != b.size()) return false;
    if (n < 8) return std::memcmp(a.data(), b.data(), n) == 0;
    for (std::size_t i = 0; i + 8 < n; i += 8)
      if (word(a.data() + i) != word(b.data() + i)) return false;
    return word(a.data() + n - 8) == word(b.data() + n - 8);
  }
  // The slot holding the name, or the free slot where it would go.
  std::size_t slotOf(std::string_view name) const {
    const std::size_t mask = slots_.size() - 1;
    for (std::size_t i = hashOf(name) & mask;; i = (i + 1) & mask) {
      const Slot& s = slots_[i];
      if (!s.formatter || sameText(s.name, name)) return i;
    }
  }
  void grow();

  std::vector<Slot> slots_;  // a power of two in size, at most half used
  std::size_t used_ = 0;
};

}  // namespace ld
