/*
 * Converts colours to and from "#RRGGBB" text, scaling each component between the range 0..1 and
 * one byte.
 */
#include "foundation/Color.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace ld {

std::optional<std::string> Color::hexadecimalValueOfAnNSColor() const {
  double c[3] = {red, green, blue};
  int v[3];
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(c[i])) return std::nullopt;
    double x = std::clamp(c[i], 0.0, 1.0);
    // The factor just under 256 keeps 1.0 at 255 after truncation, while 0.5 gives 127.99999 and
    // so 7F.
    v[i] = static_cast<int>(x * 255.99998);
  }
  char buf[8];
  std::snprintf(buf, sizeof buf, "#%02X%02X%02X", v[0], v[1], v[2]);
  return std::string(buf);
}

std::optional<Color> Color::nsColorFromHexadecimalValue(const std::optional<std::string>& text) {
  if (!text || text->size() != 7) return std::nullopt;
  auto hex = [](char ch) -> int {
    if (ch >= '0' && ch <= '9') return ch - '0';
    if (ch >= 'a' && ch <= 'f') return ch - 'a' + 10;
    if (ch >= 'A' && ch <= 'F') return ch - 'A' + 10;
    return -1;
  };
  double comp[3];
  for (int i = 0; i < 3; ++i) {
    int hi = hex((*text)[1 + 2 * i]), lo = hex((*text)[2 + 2 * i]);
    if (hi < 0 || lo < 0) return std::nullopt;
    // FF reads as about 0.9961, not 1. Multiplying by 255.99998 again lands at or just above the
    // same byte, so the text survives a round trip.
    comp[i] = (hi * 16 + lo) / 255.9999;
  }
  return Color{comp[0], comp[1], comp[2], 1};
}

}  // namespace ld
