#pragma once
// A return with the identification form and the two barcode forms, and the small T2 map.
#include <string>

#include "efiling/barcode/BarcodeItem.h"
#include "efiling/barcode/T2Barcode.h"
#include "efiling/mapping/tests/TestReturn.h"

namespace ld::bctest {

inline const std::string GS = "\x1d";

class BarcodeFixture : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"ID", {{"ID", {"Name", "Note"}}}, false},
                 {"BCR", {{"BCR", {"Dummy"}}}, false},
                 {"BCR_2", {{"BCR_2", {"Dummy"}}}, true}});
    include("ID", 1);
    setText("ID", 0, "Name", "Ledger Inc");
    doc->setSystemValue("FederalApprovalNo", "KQ13");
  }
  void useMap(const std::string& file = "t2bc.map") { maptest::registerMapFile(file, "T2CIFT22013"); }

  // An item whose file IDs are made at 09:05.
  std::shared_ptr<BarcodeItem> newItem() {
    auto item = std::make_shared<BarcodeItem>(*doc);
    item->setT2Setup([](T2Barcode& t2) { t2.setClock([] { return std::string("0905"); }); });
    return item;
  }

  // n lines of notes; each line is one record "500<line>GS<n>".
  static std::string noteLines(int n) {
    std::string s;
    for (int i = 0; i < n; ++i) s += lineText(i) + (i + 1 < n ? "\n" : "");
    return s;
  }
  static std::string lineText(int i) {
    std::string k = std::to_string(i + 1);
    return "Note " + std::string(4 - std::min<size_t>(4, k.size()), '0') + k + " of the notes to the statements";
  }
  static std::string expectedRecords(int lines) {
    std::string s = "200" + GS + "1\n099Ledger Inc\n0901\n";
    for (int i = 0; i < lines; ++i) s += "500" + lineText(i) + GS + std::to_string(i + 1) + "\n";
    return s + "EOD\n";
  }
};

}  // namespace ld::bctest
