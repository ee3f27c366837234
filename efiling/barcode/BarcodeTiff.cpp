/*
 * Builds a complete grey TIFF in memory and writes it to disk in one atomic step. The byte layout
 * is fixed: header, one directory, two resolution values, then the pixels, with offsets computed
 * from the number of directory entries. File names are checked before the folder is created, and
 * each failure is logged and reported as false.
 */
#include "efiling/barcode/BarcodeTiff.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <system_error>
#include <unistd.h>

#include "foundation/AtomicFile.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// Low byte first, as the "II" mark at the start of the file promises.
void put16(std::string& out, uint32_t v) {
  out.push_back(static_cast<char>(v & 0xFF));
  out.push_back(static_cast<char>((v >> 8) & 0xFF));
}

void put32(std::string& out, uint32_t v) {
  put16(out, v & 0xFFFF);
  put16(out, v >> 16);
}

void entry(std::string& out, uint16_t tag, uint16_t type, uint32_t count, uint32_t value) {
  put16(out, tag);
  put16(out, type);
  put32(out, count);
  if (type == 3 && count == 1) {  // a SHORT sits in the first two bytes
    put16(out, value);
    put16(out, 0);
  } else {
    put32(out, value);
  }
}

}  // namespace

std::string tiffBytes(const PDF417Image& image) {
  constexpr uint16_t kShort = 3, kLong = 4, kRational = 5;
  // The offsets below are derived from this count: the rationals start at 8 + 2 + 144 + 4 = 158
  // and the pixels at 174. An added entry needs a higher count here, and TIFF wants the tags in
  // ascending order.
  constexpr uint32_t kEntries = 12;
  constexpr uint32_t kIfd = 8;
  constexpr uint32_t kRationals = kIfd + 2 + kEntries * 12 + 4;
  constexpr uint32_t kPixels = kRationals + 16;
  const uint32_t w = static_cast<uint32_t>(image.width > 0 ? image.width : 0);
  const uint32_t h = static_cast<uint32_t>(image.height > 0 ? image.height : 0);
  uint32_t dpi = 96;
  // The nominal width counts in thousandths of an inch: 600 pixels over 2000 give 300 dpi. Without
  // a usable width, or when the result rounds to 0, 96 is used.
  if (image.nominalWidth > 0 && w > 0) dpi = static_cast<uint32_t>(std::lround(w * 1000.0 / image.nominalWidth));
  if (dpi == 0) dpi = 96;

  std::string out = "II";
  put16(out, 42);
  put32(out, kIfd);
  put16(out, kEntries);
  entry(out, 256, kLong, 1, w);
  entry(out, 257, kLong, 1, h);
  entry(out, 258, kShort, 1, 8);
  entry(out, 259, kShort, 1, 1);          // no compression
  entry(out, 262, kShort, 1, 1);          // 0 is black
  entry(out, 273, kLong, 1, kPixels);
  entry(out, 277, kShort, 1, 1);
  entry(out, 278, kLong, 1, h);
  entry(out, 279, kLong, 1, w * h);
  entry(out, 282, kRational, 1, kRationals);
  entry(out, 283, kRational, 1, kRationals + 8);
  entry(out, 296, kShort, 1, 2);          // inches
  put32(out, 0);                          // no further directory
  for (int i = 0; i < 2; ++i) {
    put32(out, dpi);
    put32(out, 1);
  }
  const size_t n = static_cast<size_t>(w) * h;
  // The strip must hold exactly w * h bytes as declared above, so surplus pixels are cut off and
  // missing ones are filled with white.
  out.append(reinterpret_cast<const char*>(image.pixels.data()), std::min(n, image.pixels.size()));
  out.append(n - std::min(n, image.pixels.size()), '\xff');
  return out;
}

bool writeTiff(const PDF417Image& image, const std::string& folder, const std::string& fileName) {
  // An empty folder is what barcodeTestFolder gives without HOME. The ".." test matches anywhere,
  // so "a..b" is refused too.
  if (folder.empty() || fileName.empty() || fileName == "." || fileName.find('/') != std::string::npos ||
      fileName.find("..") != std::string::npos || fileName.find('\0') != std::string::npos) {
    logger("barcode").warn("Barcode image not saved: unusable file name");
    return false;
  }
  namespace fs = std::filesystem;
  std::error_code ec;
  // The error code is not examined here, since a folder that could not be made shows up as a
  // failed write below.
  fs::create_directories(folder, ec);
  const fs::path target = fs::path(folder) / fileName;
  std::string error;
  // The symbols carry the return's records: readable by their owner only.
  if (!writeFileAtomically(target, tiffBytes(image), 0600, &error)) {
    logger("barcode").warn("Barcode image not saved: cannot write {}: {}", target.string(), error);
    return false;
  }
  return true;
}

std::string barcodeTestFolder() {
  const char* home = std::getenv("HOME");
  if (!home || !*home) return {};
  return (std::filesystem::path(home) / "Documents" / "Corvane Files" / "BCTest").string();
}

}  // namespace ld
