#pragma once
// A PDF417 symbol as the image a barcode cell shows: the encoder's grey bitmap.
#include <memory>
#include <string>

#include "efiling/pdf417/BCDrawing.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class BarcodeImage : public TaxImage {
public:
  explicit BarcodeImage(PDF417Image image) : image_(std::move(image)) {}
  const PDF417Image& image() const { return image_; }
  std::string description() const override;

private:
  PDF417Image image_;
};
using BarcodeImagePtr = std::shared_ptr<const BarcodeImage>;

}  // namespace ld
