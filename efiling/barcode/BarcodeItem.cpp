/*
 * Answers requests for barcode images by index: the index picks a kind, the kind is generated if
 * its flag is still down, and the image is taken from that kind's list. Generation runs a barcode
 * map over the return, hands the text to the PDF417 encoder and wraps the bitmaps as BarcodeImage.
 * The flag goes up before the work starts, so a failed kind stays without images until
 * ResetBarcodeItemAtIndex lowers it. T2 also adds or removes copies of the second barcode page to
 * match its symbol count, and it alone turns failures into a BarcodeError for the user.
 */
#include "efiling/barcode/BarcodeItem.h"

#include <iostream>

#include "efiling/barcode/BarcodeDataString.h"
#include "efiling/barcode/BarcodeImage.h"
#include "efiling/barcode/BarcodeTiff.h"
#include "efiling/barcode/T1013Barcode.h"
#include "efiling/barcode/T2Barcode.h"
#include "efiling/mapping/BaseSegments.h"
#include "efiling/pdf417/PDF417Barcode.h"
#include "efiling/mapping/T2CIFData.h"
#include "efiling/pdf417/PDF417Error.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/RuntimeOptions.h"
#include "foundation/Log.h"

namespace ld {

namespace {

constexpr const char* kBCRPage2 = "BCR_2";
constexpr int kBCRSymbols = 5;
constexpr int kBCRPage2Symbols = 8;

// One generator is shared by all items. Being a local static, it is built on first use, so
// setRSIGenerator also works from a static initialiser in another source file.
BarcodeItem::RSIGenerator& rsiGenerator() {
  static BarcodeItem::RSIGenerator g;
  return g;
}

bool english() {
  try {
    return RuntimeOptions::isEnglish();
  } catch (const std::exception&) {
    // Falls back to English, so that building an error message does not itself fail when the
    // language option cannot be read.
    return true;
  }
}

// "T2BCR" is "1" while the barcode data is made and "0" after, however the making ends, so
// the return is never left (or saved) with the flag set.
class T2BCRFlag {
public:
  explicit T2BCRFlag(DocumentImpl& doc) : doc_(doc) { doc_.setSystemValue("T2BCR", "1"); }
  // An exception leaving a destructor would end the program, so a failed reset is only logged.
  ~T2BCRFlag() {
    try {
      doc_.setSystemValue("T2BCR", "0");
    } catch (const std::exception& e) {
      logger("barcode").warn("Could not clear T2BCR: {}", e.what());
    }
  }
  // A copy would set the flag back to "0" when it was destroyed, while the original was still in
  // use.
  T2BCRFlag(const T2BCRFlag&) = delete;
  T2BCRFlag& operator=(const T2BCRFlag&) = delete;

private:
  DocumentImpl& doc_;
};

}  // namespace

std::string BarcodeImage::description() const {
  return "PDF417 " + std::to_string(image_.width) + "x" + std::to_string(image_.height);
}

BarcodeItem::BarcodeItem(DocumentImpl& doc) : currentReturn_(doc) {}

// Yields null for a document that is not a DocumentImpl, so the caller has to test the result.
BarCodeItemPtr BarcodeItem::forDocument(ReturnDocument& doc) {
  auto* impl = dynamic_cast<DocumentImpl*>(&doc);
  return impl ? std::make_shared<BarcodeItem>(*impl) : nullptr;
}

void BarcodeItem::setRSIGenerator(RSIGenerator g) { rsiGenerator() = std::move(g); }

// Ranges are tested by index, for example 12 gives SFD, 2003 gives T2 and 9998 gives ATRSI.
// Indexes 51 to 60 and those that match no range get kinds without a generator.
int BarcodeItem::BCMappingFromIndex(int index) {
  if (index == 1 || index == 2) return kKindRTU;
  if (index == 11 || index == 12) return kKindSFD;
  if (index == 21 || index == 22) return kKindT1013;
  if (index >= 51 && index <= 60) return kKindNone;
  if (index >= 2000 && index <= 2999) return kKindT2;
  if (index >= 9998) return kKindATRSI;
  return kKindOther;
}

// Index 2000 is the first symbol and 2003 the one at position 3. The subtraction is done in long
// long so that a very negative index cannot overflow.
int BarcodeItem::t2BCArrayIndexFrom(int index) const {
  const long long pos = static_cast<long long>(index) - 2000;
  return pos >= 0 && pos <= maximumT2Symbols_ ? static_cast<int>(pos) : 0;
}

bool BarcodeItem::getBCGenStatus(int kind) const {
  switch (kind) {
    case kKindATRSI: return bcGenStatus_.BarcodeATRSI != 0;
    case kKindT2: return bcGenStatus_.BarcodeT2 != 0;
    case kKindT1013: return bcGenStatus_.BarcodeT1013 != 0;
    case kKindRTU: return bcGenStatus_.BarcodeRTU != 0;
    case kKindSFD: return bcGenStatus_.BarcodeSFD != 0;
    // Kinds without a flag count as already generated, which makes GenerateBarcodeOfType return at
    // once for them.
    default: return true;
  }
}

void BarcodeItem::setGenerated(bool status, int kind) {
  const uint8_t v = status ? 1 : 0;
  switch (kind) {
    case kKindATRSI: bcGenStatus_.BarcodeATRSI = v; break;
    case kKindT2: bcGenStatus_.BarcodeT2 = v; break;
    case kKindT1013: bcGenStatus_.BarcodeT1013 = v; break;
    case kKindRTU: bcGenStatus_.BarcodeRTU = v; break;
    case kKindSFD: bcGenStatus_.BarcodeSFD = v; break;
    default: break;
  }
}

TaxImagePtr BarcodeItem::barcodeImageAt(int index, bool /*isPrinting*/) {
  if (currentReturn_.systemValue("IDInvalid").toInt64() != 0) return nullptr;
  // While "OpenFileInBack" is set nothing is generated, and the lookup below uses whatever images
  // an earlier call left.
  if (currentReturn_.systemValue("OpenFileInBack").isZero()) {
    // The braces end the flag's life before the lookup, and also when generation throws.
    T2BCRFlag flag(currentReturn_);
    GenerateBarcodeOfType(BCMappingFromIndex(index));
  }
  // The second image of a pair is asked for with onlyWithCount 2, so index 2 gives nothing when
  // the list holds a single symbol.
  const auto at = [](const std::vector<TaxImagePtr>& list, size_t i, size_t onlyWithCount = 0) -> TaxImagePtr {
    if (i >= list.size() || (onlyWithCount && list.size() != onlyWithCount)) return nullptr;
    return list[i];
  };
  switch (index) {
    case 1: return at(rtuBarcode_, 0);
    case 2: return at(rtuBarcode_, 1, 2);
    case 11: return at(sfdBarcode_, 0);
    case 12: return at(sfdBarcode_, 1, 2);
    case 21: return at(t1013Barcode_, 0);
    case 22: return at(t1013Barcode_, 1, 2);
    default: break;
  }
  if (index >= 2000 && index <= 2999) return at(t2Barcode_, static_cast<size_t>(t2BCArrayIndexFrom(index)));
  // Indexes from 9998 up also end here: the call rebuilds their pages through the generator but
  // has no image to return.
  return nullptr;
}

void BarcodeItem::GenerateBarcodeOfType(int kind) {
  if (getBCGenStatus(kind)) return;
  // Set before the work, so a kind that throws is not tried again on the next request; after a T2
  // failure later calls simply find an empty list. The lists are cleared here because the Gen
  // methods append to them.
  setGenerated(true, kind);
  switch (kind) {
    case kKindATRSI: GenRSIBarcode(); break;
    case kKindT2:
      t2Barcode_.clear();
      GenT2Barcode();
      break;
    case kKindT1013:
      t1013Barcode_.clear();
      GenT1013Barcode();
      break;
    case kKindRTU:
      rtuBarcode_.clear();
      GenRTUBarcode();
      break;
    case kKindSFD:
      sfdBarcode_.clear();
      GenSFDBarcode();
      break;
    default: break;
  }
}

std::string BarcodeItem::tooManySymbolsMessage(int symbols, int most) {
  if (english())
    return "The barcode data of this return needs " + std::to_string(symbols) +
           " barcodes, but the barcode pages can hold at most " + std::to_string(most) +
           ". No barcode pages can be printed for this return; file it electronically instead.";
  return "Les donn\u00e9es du code \u00e0 barres de cette d\u00e9claration exigent " + std::to_string(symbols) +
         " codes \u00e0 barres, mais les pages de codes \u00e0 barres en contiennent au plus " + std::to_string(most) +
         ". Aucune page de codes \u00e0 barres ne peut \u00eatre imprim\u00e9e pour cette d\u00e9claration; "
         "transmettez-la plut\u00f4t par voie \u00e9lectronique.";
}

// Handlers are tried in order, so the std::exception one has to stay last or it would take the
// specific failures too. Those end in a BarcodeError, while any other exception is only logged.
void BarcodeItem::GenT2Barcode() {
  const int most = maximumT2Symbols_ - 1;
  std::string failure;
  try {
    T2Barcode t2(currentReturn_);
    t2.setMaxSymbols(most);
    // Runs after setMaxSymbols so that the hook can replace the limit. The size check below still
    // uses the limit computed here, so a hook that raises it cannot bring in more than 99 images.
    if (t2Setup_) t2Setup_(t2);
    for (auto& image : t2.generateBarcodes()) t2Barcode_.push_back(std::make_shared<BarcodeImage>(std::move(image)));
    if (t2Barcode_.empty() || static_cast<int>(t2Barcode_.size()) > most) t2Barcode_.clear();
    // Passing the final count also covers the empty case: zero symbols remove the extra pages.
    includeRequiredNoOfBCRPage2Instances(static_cast<int>(t2Barcode_.size()));
    return;
  } catch (const T2BarcodeTooLarge& e) {
    // None can be printed: the pages go, and the user is told why.
    t2Barcode_.clear();
    logger("barcode").warn("T2 barcodes: {}", e.what());
    // Copies left from an earlier, smaller result would otherwise remain in the return with no
    // symbols to show.
    includeRequiredNoOfBCRPage2Instances(0);
    throw BarcodeError(tooManySymbolsMessage(e.symbols(), e.most()));
  } catch (const CorGenerationError& e) {
    logger("barcode").warn("T2 barcodes: {}", e.what());
    failure = (english() ? "The barcodes of this return cannot be printed: "
               : "Les codes \u00e0 barres de cette d\u00e9claration ne peuvent pas \u00eatre imprim\u00e9s : ") +
              std::string(e.what());
  } catch (const PDF417Error& e) {
    logger("barcode").warn("T2 barcodes: {}", e.what());
    failure = (english() ? "The barcodes of this return could not be drawn: "
               : "Les codes \u00e0 barres de cette d\u00e9claration n'ont pas pu \u00eatre dessin\u00e9s : ") +
              std::string(e.what());
  } catch (const std::exception& e) {
    logger("barcode").warn("T2 barcodes: {}", e.what());
    return;
  }
  t2Barcode_.clear();
  throw BarcodeError(failure);
}

// Rounds up the symbols beyond the first page: 5 need no copy, 6 give (1 + 7) / 8 = 1, 13 give (8
// + 7) / 8 = 1 and 14 give (9 + 7) / 8 = 2.
int BarcodeItem::bcrPage2CopiesFor(int symbols) {
  if (symbols <= kBCRSymbols) return 0;
  return (symbols - kBCRSymbols + kBCRPage2Symbols - 1) / kBCRPage2Symbols;
}

void BarcodeItem::includeRequiredNoOfBCRPage2Instances(int symbols) {
  includeRequiredCopies(kBCRPage2, bcrPage2CopiesFor(symbols));
}

// Brings the number of copies to the wanted one. With 4 present and 2 wanted, it removes copy 3,
// then copy 2. Failures while removing or including are logged and not passed on, so the images
// already made are kept.
void BarcodeItem::includeRequiredCopies(const std::string& form, int wanted) {
  const int count = currentReturn_.formInstanceCount(form);
  try {
    if (wanted <= 0) {
      if (count > 0) currentReturn_.removeFormByMode(form, 1, true);
      return;
    }
    // Removing a copy moves the later ones down, so the surplus goes from the last one down.
    for (int i = count - 1; i >= wanted; --i) currentReturn_.removeFormCopy(form, i);
  } catch (const std::exception& e) {
    logger("barcode").warn("Exception while removing form BCR_2: {}", e.what());
  }
  try {
    if (wanted > count) {
      currentReturn_.includeForm(form);
      currentReturn_.includeCopies(form, wanted);
    }
  } catch (const std::exception& e) {
    logger("barcode").warn("Exception while including form BCR_2: {}", e.what());
  }
}

// Does nothing when no generator has been set, and a generator that throws leaves only a log
// entry.
void BarcodeItem::GenRSIBarcode() {
  try {
    if (rsiGenerator()) rsiGenerator()(currentReturn_);
  } catch (const std::exception& e) {
    logger("barcode").warn("{}", e.what());
  }
}

namespace {

// One or two images are kept; any other number, none.
void keepOneOrTwo(std::vector<PDF417Image> images, std::vector<TaxImagePtr>& list) {
  if (images.empty() || images.size() > 2) return;
  for (auto& image : images) list.push_back(std::make_shared<BarcodeImage>(std::move(image)));
}

}  // namespace

// Uses just the first record of map type 7. Without any record text it stops before the encoder
// and the list stays empty.
void BarcodeItem::GenRTUBarcode() {
  try {
    auto records = BarcodeDataString(&currentReturn_, 7).barcodeDataStringList();
    if (records && !records->empty()) barcodeDataStrRTU_ = records->front();
  } catch (const std::exception&) {
  }
  if (barcodeDataStrRTU_.empty()) return;
  std::vector<PDF417Image> images;
  try {
    PDF417Barcode encoder;
    images = encoder.GetPDF417BarcodeFromString(barcodeDataStrRTU_);
  } catch (const std::exception& e) {
    logger("barcode").warn("Error Generating PDF417 Barcode :  {}", e.what());
    return;
  }
  keepOneOrTwo(std::move(images), rtuBarcode_);
}

// Positions 6 and 7 counted from zero are replaced, so "0123456789" with "02" becomes
// "0123450289". A record shorter than 8 characters comes back unchanged.
std::string BarcodeItem::sequencedSFDRecord(const std::string& record, const std::string& sequence) {
  std::string s = record;
  if (s.size() >= 8) s.replace(6, 2, sequence);
  return s;
}

// The total on the worksheet only decides whether to go on: it must be 1 or 2. After that nSFD_ is
// counted again from the records the maps really produce, and that count must be 1 or 2 as well.
void BarcodeItem::GenSFDBarcode() {
  int expected = 0;
  try {
    TaxValuePtr total = currentReturn_.cellValue("TT_WS", "TotalSFDs");
    expected = total ? static_cast<int>(BaseSegments::readInteger(total->stringValue())) : 0;
  } catch (const std::exception&) {
    expected = 0;
  }
  nSFD_ = expected;
  barcodeDataStrSFD_.clear();
  if (expected != 1 && expected != 2) return;
  struct Row {
    const char* form;  // nullptr: always
    int mapType;
  };
  // The order of the rows is the order of the records, and so decides which one is numbered "01"
  // and which "02".
  static const Row rows[] = {{"T776", 8},  {"T777", 9},     {"TL2", 13},   {"T2042", 12},
                             {"T2121", 10}, {"T2125_1", 11}, {nullptr, 16}, {"PSFD", 14}};
  nSFD_ = 0;
  for (const Row& row : rows) {
    try {
      // A form that is not in the return is passed over. An exception in one row drops that row
      // alone and the remaining maps still run.
      if (row.form && currentReturn_.formInstanceCount(row.form) < 1) continue;
      auto records = BarcodeDataString(&currentReturn_, row.mapType).barcodeDataStringList();
      if (!records) continue;
      barcodeDataStrSFD_.insert(barcodeDataStrSFD_.end(), records->begin(), records->end());
      nSFD_ += static_cast<int>(records->size());
    } catch (const std::exception&) {
    }
  }
  if (nSFD_ != 1 && nSFD_ != 2) return;
  std::vector<PDF417Image> images;
  {
    PDF417Barcode encoder;
    images = encoder.GetPDF417BarcodeFromString(sequencedSFDRecord(barcodeDataStrSFD_[0], "01"));
  }
  // Each record is encoded as a barcode of its own. Should one of two records need two symbols,
  // the total is three and keepOneOrTwo keeps none.
  if (nSFD_ == 2) {
    PDF417Barcode encoder;
    for (auto& image : encoder.GetPDF417BarcodeFromString(sequencedSFDRecord(barcodeDataStrSFD_[1], "02")))
      images.push_back(std::move(image));
  }
  keepOneOrTwo(std::move(images), sfdBarcode_);
}

void BarcodeItem::GenT1013Barcode() {
  std::vector<PDF417Image> images;
  {
    T1013Barcode t1013(currentReturn_);
    images = t1013.barcodeImages();
  }
  keepOneOrTwo(std::move(images), t1013Barcode_);
}

// A null image, or one that is not a BarcodeImage, gives false through the cast before any file is
// touched.
bool BarcodeItem::saveImage(const TaxImagePtr& image, const std::string& fileName) {
  const auto* bc = dynamic_cast<const BarcodeImage*>(image.get());
  return bc && writeTiff(bc->image(), barcodeTestFolder(), fileName);
}

// Lowers the flag of the whole kind, so index 2005 resets all T2 symbols. The old images stay in
// the list until the next generation clears them.
void BarcodeItem::ResetBarcodeItemAtIndex(int index) {
  try {
    setGenerated(false, BCMappingFromIndex(index));
  } catch (const std::exception&) {
  }
}

}  // namespace ld
