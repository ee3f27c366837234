// The T2 symbols of a return read back through zxing-cpp: order, Macro PDF417 segment data
// and the records they carry.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include "BarcodeFixture.h"
#include "efiling/barcode/BarcodeImage.h"
#include "efiling/pdf417/PDF417Barcode.h"

namespace ld {
namespace {

// What the reader found in one symbol. An index of -1 means the symbol belongs to no sequence.
struct Decoded {
  bool ok = false;
  std::string bytes;
  int sequenceIndex = -1;
  std::string sequenceId;
  bool last = false;
};

// Reads one image back. A null image, or one that is not a BarcodeImage, gives a result with ok
// false, so the caller's assertion fails instead of the test crashing.
Decoded decode(const TaxImagePtr& image) {
  const auto* bc = dynamic_cast<const BarcodeImage*>(image.get());
  if (!bc) return {};
  const PDF417Image& img = bc->image();
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  // The pixels are handed over as one grey byte each, in rows of img.width without padding.
  const ZXing::Result r = ZXing::ReadBarcode(ZXing::ImageView(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum), hints);
  Decoded d;
  d.ok = r.isValid();
  if (!d.ok) return d;
  // The bytes are compared rather than a text form, so the GS separators inside records count
  // exactly as encoded.
  d.bytes.assign(r.bytes().begin(), r.bytes().end());
  d.sequenceIndex = r.sequenceIndex();
  d.sequenceId = r.sequenceId();
  d.last = r.isLastInSequence();
  return d;
}

// The file ID as zxing reports it: each of its codewords as three digits.
std::string fileIdGroups(const std::string& id) {
  // The encoder itself turns the ID into codewords, so the expectation follows its encoding. A
  // codeword of 5 becomes "005"; PDF417 codewords stay below 929, so three digits are enough.
  PDF417Barcode bc;
  bc.setMacroDCBFileID(id);
  std::string s;
  for (int32_t c : bc.DCBFileID()) {
    std::string d = std::to_string(c);
    s += std::string(3 - d.size(), '0') + d;
  }
  return s;
}

struct Case {
  int noteLines;
  int copiesBefore;
};

class BarcodeItemsOfAReturn : public bctest::BarcodeFixture, public ::testing::WithParamInterface<Case> {};

TEST_P(BarcodeItemsOfAReturn, SymbolsInOrderCarryTheRecords) {
  useMap();
  setText("ID", 0, "Note", noteLines(GetParam().noteLines));
  // Copies present beforehand show that the build corrects the page count in both directions, not
  // just from zero.
  if (GetParam().copiesBefore) include("BCR_2", GetParam().copiesBefore);
  auto item = newItem();
  std::vector<TaxImagePtr> images;
  // The first request builds the whole sequence and the later ones walk through it until a null
  // marks its end. The second argument alternates to show that it does not affect which image
  // comes back.
  for (int index = 2000; index <= 2100; ++index) {
    TaxImagePtr image = item->barcodeImageAt(index, index % 2 == 1);
    if (!image) break;
    images.push_back(image);
  }
  const int n = static_cast<int>(images.size());
  ASSERT_GE(n, 1);
  EXPECT_EQ(item->barcodeImageAt(2000 + n, false), nullptr);
  EXPECT_EQ(doc->formInstanceCount("BCR_2"), BarcodeItem::bcrPage2CopiesFor(n));
  EXPECT_EQ(doc->systemText("T2BCR"), "0");

  std::string joined;
  for (int i = 0; i < n; ++i) {
    const Decoded d = decode(images[static_cast<size_t>(i)]);
    ASSERT_TRUE(d.ok) << "symbol " << i;
    if (n == 1) {
      EXPECT_EQ(d.sequenceIndex, -1);  // a lone symbol has no control block
    } else {
      EXPECT_EQ(d.sequenceIndex, i);
      EXPECT_EQ(d.sequenceId, fileIdGroups("1KQ0905"));
      EXPECT_EQ(d.last, i + 1 == n) << "symbol " << i;
    }
    // Data is joined before it is compared because a record may begin in one symbol and end in the
    // next.
    joined += d.bytes;
  }
  // The flag was "1" while the data was made: the record 090 says so.
  EXPECT_EQ(joined, expectedRecords(GetParam().noteLines));
  // More than five symbols means that "BCR" alone cannot hold them, so the long cases really
  // exercise the extra pages.
  if (GetParam().noteLines > 300) {
    EXPECT_GT(n, 5);
  }
}

// The cases cover surplus copies with little data, a middling note, and a long note starting from
// no copies and from five.
INSTANTIATE_TEST_SUITE_P(Returns, BarcodeItemsOfAReturn,
                         ::testing::Values(Case{0, 2}, Case{60, 0}, Case{400, 0}, Case{400, 5}),
                         [](const auto& info) {
                           // GoogleTest accepts just letters, digits and underscores in these
                           // names, as in "notes400_copies5".
                           return "notes" + std::to_string(info.param.noteLines) + "_copies" +
                                  std::to_string(info.param.copiesBefore);
                         });

}  // namespace
}  // namespace ld

namespace ld {
namespace {

class PersonalDecodeTest : public bctest::BarcodeFixture {};

// No map is registered here, so there are no records and the data is the end marker alone. It fits
// one symbol, which therefore has no sequence index.
TEST_F(PersonalDecodeTest, T1013SymbolHoldsTheEndMarkerAlone) {
  BarcodeItem item(*doc);
  const Decoded d = decode(item.barcodeImageAt(21, false));
  ASSERT_TRUE(d.ok);
  EXPECT_EQ(d.bytes, "EOD");
  EXPECT_EQ(d.sequenceIndex, -1);
}

}  // namespace
}  // namespace ld
