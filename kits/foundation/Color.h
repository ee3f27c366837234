// Plain colour and font values kept in the preferences.
#pragma once

#include <optional>
#include <string>

namespace ld {

struct Color {
  double red = 0, green = 0, blue = 0, alpha = 1;  // 0..1

  static Color calibratedRGB(double r, double g, double b, double a = 1) { return {r, g, b, a}; }
  static Color whiteColor() { return {1, 1, 1, 1}; }
  static Color blackColor() { return {0, 0, 0, 1}; }
  static Color lightGrayColor() { return {2.0 / 3, 2.0 / 3, 2.0 / 3, 1}; }
  static Color redColor() { return {1, 0, 0, 1}; }
  static Color greenColor() { return {0, 1, 0, 1}; }
  static Color yellowColor() { return {1, 1, 0, 1}; }

  // "#RRGGBB": each component times 255.99998, truncated; alpha ignored. nullopt for a
  // component that is not a number; components outside 0..1 are clamped.
  std::optional<std::string> hexadecimalValueOfAnNSColor() const;
  // Reads "#RRGGBB" (the first character is not examined; the text must be 7 characters
  // long and the rest hexadecimal digits); each component is divided by 255.9999.
  static std::optional<Color> nsColorFromHexadecimalValue(const std::optional<std::string>& text);

  bool operator==(const Color&) const = default;
};

struct FontDescription {
  std::string name;  // PostScript name
  double pointSize = 0;
  bool operator==(const FontDescription&) const = default;
};

}  // namespace ld
