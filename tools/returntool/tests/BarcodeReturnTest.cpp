// A real return's bar-code pages: the symbols the pages ask for, read back through an
// independent decoder, carry the return's header and T2 records, and the continuation pages
// and page count follow the number of symbols.
#include <gtest/gtest.h>

#include <ZXing/ReadBarcode.h>

#include <string>
#include <vector>

#include "efiling/barcode/BarcodeImage.h"
#include "efiling/barcode/BarcodeItem.h"
#include "engine/documents/MainUI.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

struct BarcodeUI : MainUI {
  BarCodeItemPtr barCodeItemForDocument(ReturnDocument& doc) override { return BarcodeItem::forDocument(doc); }
};

std::string decode(const TaxImagePtr& image) {
  const auto* bc = dynamic_cast<const BarcodeImage*>(image.get());
  if (!bc) return "";
  const PDF417Image& img = bc->image();
  ZXing::DecodeHints hints;
  hints.setFormats(ZXing::BarcodeFormat::PDF417);
  hints.setTryHarder(true);
  hints.setTryRotate(false);
  const ZXing::Result r =
      ZXing::ReadBarcode(ZXing::ImageView(img.pixels.data(), img.width, img.height, ZXing::ImageFormat::Lum), hints);
  EXPECT_TRUE(r.isValid());
  return std::string(r.bytes().begin(), r.bytes().end());
}

class BarcodeReturnTest : public ::testing::Test {
protected:
  void makeReturn(const std::string& amendment = "") {
    Identification id;
    id.province = 5;  // Ontario
    id.companyType = 1;
    id.fyStart = "2013-01-01";
    id.fyEnd = "2013-12-31";
    session.createNew(id);
    DocumentImpl& doc = session.document();
    doc.setMainUI(std::make_shared<BarcodeUI>());
    doc.setSystemValue("CompanyName", "Maple Leaf Consulting Inc.");
    doc.setSystemValue("BN", "123456789 ");
    doc.setSystemValue("RCAccountNumber", "0001");
    doc.setSystemValue("FederalApprovalNo", "0123");
    for (const char* a : {"ID.Line950=Roy", "ID.Line951=Jane", "ID.Line954=President", "ID.Line955=2014-03-31",
                          "ID.Line956=6135550147", "ID.Line957=true"})
      session.set(parseAssignment(a));
    for (const char* a : {"T2_3.Line300=100000", "T2_4.Line400=100000", "T2_7.Line608=10000"})
      session.set(parseAssignment(a));
    // The filing map covers the header and the T2 lines: only those forms and the bar-code
    // pages stay.
    if (!amendment.empty()) session.set({{"Amendment", "Amend1"}, amendment});
    for (const auto& [form, copies] : session.forms())
      if (form != "ID" && form != "T2_1" && form != "BCR" && form != "BCR_3" && form != "BCD" &&
          !(form == "Amendment" && !amendment.empty()))
        doc.removeFormByMode(form, 1, false);
    session.recalculate();
  }
  // Every symbol of the series as the pages ask for it when printing: BCR's five, then eight
  // a continuation copy.
  std::vector<std::string> printSymbols() {
    DocumentImpl& doc = session.document();
    doc.setPrintBarCode(true);
    std::vector<std::string> out;
    for (int index = 2000; index <= 2099; ++index) {
      TaxImagePtr image = doc.pdfImage(index, true);
      if (!image) break;
      out.push_back(decode(image));
    }
    session.recalculate();
    return out;
  }
  std::string get(const char* cell) { return session.get(parseCellAddress(cell)); }

  ToolEnvironment env;
  ReturnSession session;
};

TEST_F(BarcodeReturnTest, SymbolsCarryTheHeaderAndT2Records) {
  makeReturn();
  const std::vector<std::string> symbols = printSymbols();
  ASSERT_GE(symbols.size(), 1u);
  ASSERT_LE(symbols.size(), 5u);
  std::string joined;
  for (const auto& s : symbols) joined += s;
  const std::string GS = "\x1d";
  // Header: business number and RC account, the fiscal period, the name; T2: net income,
  // taxable income, Part I tax 38,000 - 10,000 - 17,000.
  for (const char* record : {"001123456789RC0001", "06020130101", "06120131231", "002Maple Leaf Consulting Inc.",
                            "300100000", "360100000", "70011000"})
    EXPECT_NE(joined.find(record), std::string::npos) << record;
  // Up to five symbols fit on the first page: no continuation page, two bar-code pages.
  EXPECT_EQ(session.forms().count("BCR_2"), 0u);
  EXPECT_EQ(get("BCR.bcrTotalNoOfPages"), "2");
  EXPECT_EQ(get("BCR_3.Print_BCR3"), "0");
}

// A long description of the changes of an amended return fills more symbols than the first
// page holds: continuation copies, one a further eight symbols, and the page count follow.
TEST_F(BarcodeReturnTest, LongAmendmentNeedsContinuationPages) {
  std::string text;
  for (int i = 1; i <= 150; ++i) text += "Change " + std::to_string(i) + ": line 300 restated after the audit of the year.\n";
  makeReturn(text);
  const std::vector<std::string> symbols = printSymbols();
  const int n = static_cast<int>(symbols.size());
  ASSERT_GT(n, 5);
  const int copies = (n - 5 + 7) / 8;
  ASSERT_EQ(session.forms().count("BCR_2"), 1u);
  EXPECT_EQ(session.forms().at("BCR_2"), copies);
  EXPECT_EQ(get("BCR.bcrTotalNoOfPages"), std::to_string(copies + 2));
  EXPECT_EQ(get(("BCR_2.bcrPageNo#" + std::to_string(copies)).c_str()), std::to_string(copies));
  EXPECT_EQ(get("BCR_3.Print_BCR3"), "1");
  std::string joined;
  for (const auto& s : symbols) joined += s;
  EXPECT_NE(joined.find("Change 150: line 300 restated"), std::string::npos);
  EXPECT_NE(joined.find("70011000"), std::string::npos);
}

}  // namespace
}  // namespace ld::returntool
