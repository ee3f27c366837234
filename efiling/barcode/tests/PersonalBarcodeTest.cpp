/*
 * Checks the barcodes of personal returns and the TIFF writer for barcode images. The first tests
 * ask a BarcodeItem for the personal indexes and look at the records, sequence numbers, time
 * values and file ID behind them. The SFD tests use their own return and map, because images there
 * depend on the expected total in "TT_WS". The TIFF tests build tiny images by hand, compare
 * header bytes and pixels, and write into a temporary folder.
 */
#include <gtest/gtest.h>

#include "BarcodeFixture.h"
#include "efiling/barcode/T1013Barcode.h"

namespace ld {
namespace {

class PersonalBarcodeTest : public bctest::BarcodeFixture {};

TEST_F(PersonalBarcodeTest, OnlyTheT1013KindMakesAnImageHere) {
  BarcodeItem item(*doc);
  const std::pair<int, bool> cases[] = {{1, false}, {2, false}, {11, false}, {12, false}, {21, true}, {22, false}};
  for (auto [index, image] : cases) EXPECT_EQ(item.barcodeImageAt(index, false) != nullptr, image) << index;
}

TEST_F(PersonalBarcodeTest, SFDRecordsCarryTheirSequence) {
  // The two characters after the first six are replaced by the sequence number, so "0001ABXXCD"
  // becomes "0001AB01CD". A record shorter than eight characters has no room for them and stays as
  // it is.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"0001ABXXCD", "01", "0001AB01CD"}, {"0001EFXXGH", "02", "0001EF02GH"}, {"1234567", "01", "1234567"},
      {"12345678", "02", "12345602"}};
  for (auto [record, seq, out] : cases) EXPECT_EQ(BarcodeItem::sequencedSFDRecord(record, seq), out) << record;
}

class SFDBarcodeTest : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"TT_WS", {{"TT_WS", {"TotalSFDs"}}}, false}});
    include("TT_WS", 1);
    maptest::registerMapFile("sfd.map", "Barcode2125FIT22013");
  }
};

TEST_F(SFDBarcodeTest, ImagesOnlyForOneOrTwoExpectedAndFound) {
  // The map always yields two records. Totals of 1 and 2 give both images, while 0 and 3 give
  // none.
  const std::tuple<const char*, bool, bool> cases[] = {{"2", true, true}, {"1", true, true}, {"3", false, false}, {"0", false, false}};
  for (auto [total, first, second] : cases) {
    setNumber("TT_WS", 0, "TotalSFDs", total);
    BarcodeItem item(*doc);
    EXPECT_EQ(item.barcodeImageAt(11, false) != nullptr, first) << total;
    EXPECT_EQ(item.barcodeImageAt(12, false) != nullptr, second) << total;
    if (first) {
      // The stored records still show "XX"; the sequence number is not yet in them. The first is 4
      // + 6 + 4 + 1 + 3 = 18 long, the second 4 + 6 + 3 = 13.
      EXPECT_EQ(item.barcodeDataStrSFD(),
                (std::vector<std::string>{std::string("0018ABXXCD001") + total + "-EOD", "0013EFXXGHEOD"}));
    }
  }
}

TEST_F(PersonalBarcodeTest, T1013TimeValuesAndFileId) {
  BarcodeClockTime t;
  t.year = 2013;
  t.dayOfYear = 45;
  t.hour = 14;
  t.minute = 5;
  t.second = 9;
  t.hundredths = 37;
  // The parts are 14, 05, 09 and the hundredths as 037. In the date below, day 45 is written 045
  // and followed by 000.
  EXPECT_EQ(T1013BarcodeData::currentTimeText(t), "140509037");
  EXPECT_EQ(T1013BarcodeData::julianDateText(t), "2013.045000");
  T1013BarcodeData data(*doc);
  data.ProcessCurrentDataAndTime(t);
  EXPECT_EQ(doc->systemText("CurrentTime"), "140509037");
  doc->setSystemValue("ProductCode", "072K");
  t.hour = 9;
  // "3", then "07" from "072K", then "0905" for the changed hour.
  EXPECT_EQ(T1013Barcode(*doc).DCBFileID(t), "3070905");
  EXPECT_EQ(T1013BarcodeData(*doc).barcodeDataString(), "EOD");
}

}  // namespace
}  // namespace ld

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <unistd.h>

#include "efiling/barcode/BarcodeImage.h"
#include "efiling/barcode/BarcodeTiff.h"

namespace ld {
namespace {

TEST(BarcodeTiff, GreyImageWithItsResolution) {
  PDF417Image img;
  img.width = 3;
  img.height = 2;
  img.pixels = {0, 255, 0, 255, 0, 255};
  img.nominalWidth = 31.25f;  // 3 pixels in 31.25 mils: 96 per inch
  const std::string t = tiffBytes(img);
  // The header takes 174 bytes, then each of the 3 x 2 pixels takes one.
  ASSERT_EQ(t.size(), 174u + 6u);
  // The length is given because the string holds a zero byte, at which a plain literal would end.
  EXPECT_EQ(t.substr(0, 4), std::string("II\x2a\0", 4));
  EXPECT_EQ(t.substr(174), std::string("\0\xff\0\xff\0\xff", 6));
  // 3 pixels over 0.03125 inch make 96 per inch. "II" means the low byte comes first, so it is the
  // one at 158.
  EXPECT_EQ(static_cast<unsigned char>(t[158]), 96);  // XResolution numerator
}

TEST(BarcodeTiff, WritesInsideItsFolderOnly) {
  // The process number keeps test runs at the same time out of each other's folder.
  const auto dir = std::filesystem::temp_directory_path() / ("ld-bctiff-" + std::to_string(::getpid()));
  PDF417Image img;
  img.width = img.height = 1;
  img.pixels = {0};
  EXPECT_TRUE(writeTiff(img, (dir / "BCTest").string(), "one.tiff"));
  std::ifstream in(dir / "BCTest" / "one.tiff", std::ios::binary);
  const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  EXPECT_EQ(bytes, tiffBytes(img));
  EXPECT_EQ(std::filesystem::status(dir / "BCTest" / "one.tiff").permissions(),
            std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
  // An empty name, a name with a folder in it and ".." are all refused, so nothing lands beside
  // "BCTest".
  for (const char* bad : {"", "../up.tiff", "a/b.tiff", ".."}) EXPECT_FALSE(writeTiff(img, (dir / "BCTest").string(), bad)) << bad;
  EXPECT_FALSE(std::filesystem::exists(dir / "up.tiff"));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ld
