#pragma once
// The barcode item of a return: maps an image index to a barcode kind, makes the images of
// a kind once, keeps them and hands out the one an index names. The T2 symbols fill the
// page "BCR" (5) and the copies of "BCR_2" (8 each), whose number it keeps in step.
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/documents/MainUI.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class DocumentImpl;
class ReturnDocument;
class T2Barcode;

// The barcodes of a return cannot be made; what() is the text to show the user.
class BarcodeError : public std::runtime_error {
public:
  using std::runtime_error::runtime_error;
};

// Generation flags, one per barcode kind: 1 once its generation has started.
struct BCGenStatus {
  uint8_t BarcodeRTU = 0;
  uint8_t BarcodeSFD = 0;
  uint8_t BarcodeT1013 = 0;
  uint8_t BarcodeT2 = 0;
  uint8_t BarcodeATRSI = 0;
};

class BarcodeItem : public BarCodeItemProtocol {
public:
  static constexpr int kKindATRSI = 0;
  static constexpr int kKindNone = 1;
  static constexpr int kKindT2 = 4;
  static constexpr int kKindT1013 = 6;
  static constexpr int kKindRTU = 7;
  static constexpr int kKindSFD = 15;
  static constexpr int kKindOther = 17;

  explicit BarcodeItem(DocumentImpl& doc);
  // What MainUI::barCodeItemForDocument answers: a new item over a return document.
  static BarCodeItemPtr forDocument(ReturnDocument& doc);

  // The image of an index, or none. Throws BarcodeError when the T2 symbols cannot be made
  // (data that cannot be written, an encoder failure, more symbols than the pages hold);
  // the flag "T2BCR" is back to "0" whenever this returns or throws.
  TaxImagePtr barcodeImageAt(int index, bool isPrinting) override;

  static int BCMappingFromIndex(int index);
  int t2BCArrayIndexFrom(int index) const;
  bool getBCGenStatus(int kind) const;
  void setGenerated(bool status, int kind);
  void GenerateBarcodeOfType(int kind);
  void GenT2Barcode();
  void includeRequiredNoOfBCRPage2Instances(int symbols);
  void includeRequiredCopies(const std::string& form, int wanted);
  void GenRSIBarcode();
  // The personal-return kinds; this system has no map for them.
  void GenRTUBarcode();
  void GenSFDBarcode();
  void GenT1013Barcode();
  void ResetBarcodeItemAtIndex(int index);
  // Writes a barcode image as a TIFF file into "Documents/Corvane Files/BCTest" under the home
  // folder; answers whether it was written (a file name with a path in it is refused).
  static bool saveImage(const TaxImagePtr& image, const std::string& fileName);
  // A copy of an SFD record with its 7th and 8th characters set to the sequence ("01", "02").
  static std::string sequencedSFDRecord(const std::string& record, const std::string& sequence);

  const std::vector<TaxImagePtr>& t2Barcode() const { return t2Barcode_; }
  const std::vector<std::string>& barcodeDataStrSFD() const { return barcodeDataStrSFD_; }

  // Lets a test fix the clock of the file ID or the symbol limit of the next T2 generation.
  void setT2Setup(std::function<void(T2Barcode&)> setup) { t2Setup_ = std::move(setup); }
  // The Alberta summary pages' rebuild (index 9998 and above); set by the part that makes them.
  using RSIGenerator = std::function<void(DocumentImpl&)>;
  static void setRSIGenerator(RSIGenerator g);

  // Number of "BCR_2" copies that n symbols need.
  static int bcrPage2CopiesFor(int symbols);
  // The user's message for data that needs more symbols than the pages hold.
  static std::string tooManySymbolsMessage(int symbols, int most);

private:
  DocumentImpl& currentReturn_;
  std::string barcodeDataStrRTU_;
  std::vector<std::string> barcodeDataStrSFD_;
  int nSFD_ = 0;
  std::vector<TaxImagePtr> rtuBarcode_;
  std::vector<TaxImagePtr> sfdBarcode_;
  std::vector<TaxImagePtr> t1013Barcode_;
  std::vector<TaxImagePtr> t2Barcode_;
  int maximumT2Symbols_ = 100;
  BCGenStatus bcGenStatus_;
  std::function<void(T2Barcode&)> t2Setup_;
};

}  // namespace ld
