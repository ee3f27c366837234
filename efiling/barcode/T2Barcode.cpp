/*
 * Turns a return's T2 data into a sequence of PDF417 images. The data string is made first, then
 * the encoder gets its error correction level and a file ID built from the approval number and the
 * time. The symbol matrices are counted against the limit before they are drawn, so too long a
 * sequence throws and yields no images.
 */
#include "efiling/barcode/T2Barcode.h"

#include <ctime>

#include "efiling/mapping/T2CIFData.h"
#include "efiling/pdf417/PDF417Barcode.h"
#include "engine/documents/DocumentImpl.h"
#include "helperkit/Misc.h"

namespace ld {

T2BarcodeTooLarge::T2BarcodeTooLarge(int symbols, int most)
    : std::runtime_error("the barcode data needs " + std::to_string(symbols) + " symbols; at most " +
                         std::to_string(most) + " can be printed"),
      symbols_(symbols), most_(most) {}

std::string T2Barcode::localTimeHHmm() {
  std::time_t now = std::time(nullptr);
  std::tm tm{};
  localtime_r(&now, &tm);
  char buf[8];
  std::strftime(buf, sizeof buf, "%H%M", &tm);
  return buf;
}

void T2Barcode::processCurrentDataAndTime() { timeHHMM_ = clock_ ? clock_() : localTimeHHmm(); }

std::string T2Barcode::DCBFileID() {
  // With "KQ13" at 09:05 the ID is "1KQ0905".
  std::string id = "1" + Misc::substring(taxReturn_.systemText("FederalApprovalNo"), 0, 2);
  processCurrentDataAndTime();
  return id + timeHHMM_;
}

std::vector<PDF417Image> T2Barcode::generateBarcodes() {
  {
    // The data object ends with this block; encoding needs just the string kept in lastData_.
    T2BarcodeData data(&taxReturn_);
    lastData_ = data.t2BarcodeString();
  }
  PDF417Barcode encoder;
  encoder.setErrCorrectionLevel(4);
  encoder.setMacroDCBFileID(DCBFileID());
  // The matrices first, so that a sequence too long to print is refused before drawing.
  std::vector<SymbolMatrix> matrices = encoder.GetSymbolMatrixList(lastData_);
  if (static_cast<int>(matrices.size()) > maxSymbols_)
    throw T2BarcodeTooLarge(static_cast<int>(matrices.size()), maxSymbols_);
  return encoder.GetImageListFromMatrixList(matrices);
}

}  // namespace ld
