#pragma once
// Barcode images as TIFF files (8-bit grey, uncompressed, one strip).
#include <string>

#include "efiling/pdf417/BCDrawing.h"

namespace ld {

// The TIFF bytes of an image; its resolution is taken from the image's nominal size.
std::string tiffBytes(const PDF417Image& image);

// Writes the image atomically as `fileName` inside `folder`, creating the folder. A name that
// is empty or holds a path separator or ".." is refused. Answers whether the file was written.
bool writeTiff(const PDF417Image& image, const std::string& folder, const std::string& fileName);

// "Documents/Corvane Files/BCTest" under the user's home folder; empty when HOME is not set.
std::string barcodeTestFolder();

}  // namespace ld
