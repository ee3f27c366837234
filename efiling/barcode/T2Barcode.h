#pragma once
// The PDF417 symbols of a return's T2 barcode data, one image per symbol in sequence order.
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "efiling/pdf417/BCDrawing.h"

namespace ld {

class DocumentImpl;
class PDF417Barcode;

class T2Barcode {
public:
  // Local time as "HHmm"; replaceable so a file ID can be made at a known time.
  using Clock = std::function<std::string()>;

  explicit T2Barcode(DocumentImpl& doc) : taxReturn_(doc) {}

  // Throws CorGenerationError when the data cannot be made and PDF417Error when the
  // encoder fails. At most maxSymbols images are drawn: a longer sequence throws
  // T2BarcodeTooLarge with the number of symbols it needs.
  std::vector<PDF417Image> generateBarcodes();
  // "1", the first two characters of "FederalApprovalNo", the time "HHmm".
  std::string DCBFileID();
  void processCurrentDataAndTime();
  const std::string& timeHHMM() const { return timeHHMM_; }

  void setClock(Clock c) { clock_ = std::move(c); }
  void setMaxSymbols(int n) { maxSymbols_ = n; }

  static std::string localTimeHHmm();

private:
  DocumentImpl& taxReturn_;
  std::string timeHHMM_;
  Clock clock_;
  int maxSymbols_ = 99;
  std::string lastData_;
};

// The data needs more symbols than the barcode pages hold.
class T2BarcodeTooLarge : public std::runtime_error {
public:
  T2BarcodeTooLarge(int symbols, int most);
  int symbols() const { return symbols_; }
  int most() const { return most_; }

private:
  int symbols_;
  int most_;
};

}  // namespace ld
