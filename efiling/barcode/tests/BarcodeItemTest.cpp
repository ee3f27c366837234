/*
 * Checks how a BarcodeItem maps print indexes to barcode kinds, builds the T2 symbols once and
 * hands them out by position. Many tests follow the same path: register a map, fill the note to
 * steer the symbol count, ask for an index, then look at the images. They also watch two side
 * effects on the return, the system value "T2BCR" and the number of "BCR_2" copies. Failures are
 * provoked with a bad map, too much data or a lowered symbol limit.
 */
#include <gtest/gtest.h>

#include "BarcodeFixture.h"
#include "efiling/barcode/BarcodeImage.h"

namespace ld {
namespace {

using bctest::BarcodeFixture;

TEST(BarcodeItemIndexes, KindAndPositionOfEveryIndexRange) {
  struct Case {
    int index, kind, position;
  };
  // The indexes sit on both sides of the range edges. From 2000 to 2999 the kind is 4, 9998 and
  // 9999 give 0, and numbers outside the known ranges, negative ones included, give 17.
  const Case cases[] = {{1, 7, 0},      {2, 7, 0},       {11, 15, 0},    {12, 15, 0},    {21, 6, 0},
                        {22, 6, 0},     {51, 1, 0},      {60, 1, 0},     {0, 17, 0},     {-5, 17, 0},
                        {3, 17, 0},     {50, 17, 0},     {61, 17, 0},    {1999, 17, 0},  {2000, 4, 0},
                        {2004, 4, 4},   {2098, 4, 98},   {2100, 4, 100}, {2101, 4, 0},   {2999, 4, 0},
                        {3000, 17, 0},  {9997, 17, 0},   {9998, 0, 0},   {9999, 0, 0},   {2150, 4, 0}};
  for (const auto& c : cases) {
    EXPECT_EQ(BarcodeItem::BCMappingFromIndex(c.index), c.kind) << c.index;
  }
}

TEST(BarcodeItemIndexes, PagesNeededForSymbols) {
  // The first page holds 5 symbols and each extra copy 8 more, rounded up. So 13 symbols need one
  // copy (8 left over), 14 need two, and 99 need twelve, because 94 / 8 is 11.75.
  const std::pair<int, int> cases[] = {{0, 0}, {1, 0}, {5, 0}, {6, 1}, {13, 1}, {14, 2}, {21, 2}, {22, 3}, {93, 11}, {94, 12}, {99, 12}};
  for (auto [symbols, copies] : cases) EXPECT_EQ(BarcodeItem::bcrPage2CopiesFor(symbols), copies) << symbols;
}

class BarcodeItemTest : public BarcodeFixture {};

TEST_F(BarcodeItemTest, ArrayPositionOfAnIndex) {
  BarcodeItem item(*doc);
  // Indexes outside 2000 to 2100 fall back to position 0. The last one is the smallest int, where
  // subtracting 2000 first would overflow.
  const std::pair<int, int> cases[] = {{2000, 0}, {2007, 7}, {2100, 100}, {2101, 0}, {1999, 0}, {-2147483647 - 1, 0}};
  for (auto [index, position] : cases) EXPECT_EQ(item.t2BCArrayIndexFrom(index), position) << index;
}

TEST_F(BarcodeItemTest, BCRPage2CopiesFollowTheSymbolCount) {
  struct Case {
    int copiesBefore, symbols, copiesAfter;
  };
  const Case cases[] = {{0, 3, 0}, {2, 3, 0}, {0, 6, 1}, {0, 13, 1}, {0, 14, 2}, {0, 99, 12}, {5, 14, 2}, {3, 6, 1}, {1, 22, 3}};
  for (const auto& c : cases) {
    // All cases share one document, so copies left by the previous case must go before the
    // starting count is set.
    doc->removeFormByMode("BCR_2", 1, true);
    if (c.copiesBefore) include("BCR_2", c.copiesBefore);
    ASSERT_EQ(doc->formInstanceCount("BCR_2"), c.copiesBefore);
    BarcodeItem item(*doc);
    item.includeRequiredNoOfBCRPage2Instances(c.symbols);
    EXPECT_EQ(doc->formInstanceCount("BCR_2"), c.copiesAfter) << c.copiesBefore << " copies, " << c.symbols << " symbols";
    // With no copies needed the form must be unloaded altogether, not kept as an empty one.
    EXPECT_EQ(doc->isFormLoaded("BCR_2"), c.copiesAfter > 0);
  }
}

TEST_F(BarcodeItemTest, SymbolsAreMadeOnceAndHandedOutByIndex) {
  useMap();
  setText("ID", 0, "Note", noteLines(60));
  include("BCR_2", 4);
  auto item = newItem();
  std::string flagDuringBuild;
  // This replaces the setup installed by newItem, so the clock has to be set again. The hook runs
  // during the build, the one moment at which the flag can be seen as "1".
  item->setT2Setup([&](T2Barcode& t2) {
    flagDuringBuild = doc->systemText("T2BCR");
    t2.setClock([] { return std::string("0905"); });
  });
  TaxImagePtr first = item->barcodeImageAt(2000, false);
  ASSERT_NE(first, nullptr);
  const int n = static_cast<int>(item->t2Barcode().size());
  ASSERT_GE(n, 2);
  // Staying within five symbols matters below: "BCR" must hold them all, and the loop over five
  // positions needs to find its end.
  ASSERT_LE(n, 5);
  EXPECT_EQ(flagDuringBuild, "1");
  EXPECT_FALSE(doc->isFormLoaded("BCR_2"));  // the page "BCR" holds them all
  for (int i = 0; i < 5; ++i)
    EXPECT_EQ(item->barcodeImageAt(2000 + i, i % 2 == 0) != nullptr, i < n) << i;
  // Index 2150 is still of the T2 kind but beyond 2100, so it answers position 0.
  EXPECT_EQ(item->barcodeImageAt(2150, true), first);
  EXPECT_EQ(doc->systemText("T2BCR"), "0");

  // Later requests answer the kept images, whatever the return does meanwhile.
  setText("ID", 0, "Note", "");
  EXPECT_EQ(item->barcodeImageAt(2000, true), first);
  EXPECT_EQ(static_cast<int>(item->t2Barcode().size()), n);
  // Until the kind is reset.
  item->ResetBarcodeItemAtIndex(2001);
  TaxImagePtr fresh = item->barcodeImageAt(2000, false);
  ASSERT_NE(fresh, nullptr);
  EXPECT_NE(fresh, first);
  EXPECT_EQ(item->t2Barcode().size(), 1u);
  EXPECT_NE(dynamic_cast<const BarcodeImage*>(fresh.get()), nullptr);
}

TEST_F(BarcodeItemTest, IndexesWithoutImagesStillWriteTheFlag) {
  useMap();
  BarcodeItem item(*doc);
  for (int index : {0, 3, 50, 61, 3000, 1, 2, 11, 12, 22, 9999}) {
    // The value "7" is one the item does not write, so finding "0" afterwards proves that the call
    // itself wrote it.
    doc->setSystemValue("T2BCR", "7");
    EXPECT_EQ(item.barcodeImageAt(index, false), nullptr) << index;
    EXPECT_EQ(doc->systemText("T2BCR"), "0") << index;
  }
  EXPECT_FALSE(item.getBCGenStatus(BarcodeItem::kKindT2));
  // Index 9999 was in the list and marks its kind as done even though it gives no image.
  EXPECT_TRUE(item.getBCGenStatus(BarcodeItem::kKindATRSI));
}

TEST_F(BarcodeItemTest, AlbertaPagesAreRebuiltOncePerItem) {
  int runs = 0;
  BarcodeItem::setRSIGenerator([&](DocumentImpl&) { ++runs; });
  BarcodeItem item(*doc);
  EXPECT_EQ(item.barcodeImageAt(9999, true), nullptr);
  EXPECT_EQ(item.barcodeImageAt(9998, false), nullptr);
  EXPECT_EQ(runs, 1);
  // The generator is shared by all items and holds a reference to the local counter, so it must be
  // cleared before the test returns.
  BarcodeItem::setRSIGenerator(nullptr);
}

TEST_F(BarcodeItemTest, InvalidIdOrBackgroundMakesNothing) {
  useMap();
  struct Case {
    const char* name;
    const char* value;
    bool flagWritten;
  };
  // Either system value set to "1" stops the request before the flag is touched, so "5" survives
  // and the kind is not marked as made. An IDInvalid of "0" counts as a valid return.
  const Case cases[] = {{"IDInvalid", "1", false}, {"OpenFileInBack", "1", false}, {"IDInvalid", "0", true}};
  for (const auto& c : cases) {
    // Both values are cleared each time, otherwise the "1" of one case would also block the next.
    doc->setSystemValue("IDInvalid", std::nullopt);
    doc->setSystemValue("OpenFileInBack", std::nullopt);
    doc->setSystemValue("T2BCR", "5");
    doc->setSystemValue(c.name, c.value);
    BarcodeItem item(*doc);
    EXPECT_EQ(item.barcodeImageAt(2000, false) != nullptr, c.flagWritten) << c.name << c.value;
    EXPECT_EQ(doc->systemText("T2BCR"), c.flagWritten ? "0" : "5") << c.name << c.value;
    EXPECT_EQ(item.getBCGenStatus(BarcodeItem::kKindT2), c.flagWritten);
  }
}

TEST_F(BarcodeItemTest, BuildFailureShownFlagRestored) {
  useMap("fail.map");
  include("BCR_2", 2);
  doc->setSystemValue("T2BCR", "1");  // as an older file may hold it
  BarcodeItem item(*doc);
  try {
    item.barcodeImageAt(2000, true);
    FAIL() << "a failed build answered quietly";
  } catch (const BarcodeError& e) {
    EXPECT_NE(std::string(e.what()).find("cannot be printed"), std::string::npos) << e.what();
    EXPECT_NE(std::string(e.what()).find("A_2"), std::string::npos) << e.what();
  }
  EXPECT_EQ(doc->systemText("T2BCR"), "0");
  EXPECT_TRUE(item.t2Barcode().empty());
  // The copies are adjusted once the symbol count is known, and a failed build has none, so both
  // remain.
  EXPECT_EQ(doc->formInstanceCount("BCR_2"), 2);
  // The kind is not made again by this item.
  EXPECT_EQ(item.barcodeImageAt(2001, false), nullptr);
  EXPECT_EQ(doc->systemText("T2BCR"), "0");
}

TEST_F(BarcodeItemTest, MoreSymbolsThanThePagesHoldGivesAMessage) {
  useMap();
  setText("ID", 0, "Note", noteLines(2600));
  include("BCR_2", 3);
  auto item = newItem();
  try {
    item->barcodeImageAt(2005, true);
    FAIL() << "too many symbols answered quietly";
  } catch (const BarcodeError& e) {
    const std::string m = e.what();
    EXPECT_NE(m.find("at most 99"), std::string::npos) << m;
    EXPECT_NE(m.find("electronically"), std::string::npos) << m;
  }
  EXPECT_EQ(doc->systemText("T2BCR"), "0");
  EXPECT_TRUE(item->t2Barcode().empty());
  // Here the build got as far as counting symbols, and unlike the map failure above it leaves no
  // extra pages.
  EXPECT_FALSE(doc->isFormLoaded("BCR_2"));
}

TEST_F(BarcodeItemTest, SymbolLimitIsTheLastCountKept) {
  useMap();
  setText("ID", 0, "Note", noteLines(60));
  // A first item measures how many symbols this data needs, so the limits below sit exactly around
  // that number whatever the encoder produces.
  BarcodeItem probe(*doc);
  ASSERT_NE(probe.barcodeImageAt(2000, false), nullptr);
  const int n = static_cast<int>(probe.t2Barcode().size());
  ASSERT_GE(n, 2);
  for (int most : {n, n + 1, n - 1, 1}) {
    BarcodeItem item(*doc);
    item.setT2Setup([most](T2Barcode& t2) { t2.setMaxSymbols(most); });
    if (most >= n) {
      // Asking for the last position shows that the sequence is complete, not cut at the limit.
      EXPECT_NE(item.barcodeImageAt(2000 + n - 1, false), nullptr) << most;
      continue;
    }
    try {
      item.barcodeImageAt(2000, false);
      ADD_FAILURE() << most;
    } catch (const BarcodeError& e) {
      const std::string m = e.what();
      EXPECT_NE(m.find("needs " + std::to_string(n) + " barcodes"), std::string::npos) << m;
      // The full stop is part of the search, so "at most 1." cannot match a message that says "at
      // most 10.".
      EXPECT_NE(m.find("at most " + std::to_string(most) + "."), std::string::npos) << m;
    }
  }
}

TEST_F(BarcodeItemTest, FileIdIsApprovalNumberAndTime) {
  struct Case {
    const char* approval;
    const char* time;
    const char* id;
  };
  // Two characters of the approval number are used, so "KQ13" gives "1KQ0905". An empty number
  // simply adds nothing: "1" and "0000" make "10000".
  const Case cases[] = {{"KQ13", "0905", "1KQ0905"}, {"AB", "2359", "1AB2359"}, {"", "0000", "10000"}};
  for (const auto& c : cases) {
    doc->setSystemValue("FederalApprovalNo", c.approval);
    T2Barcode t2(*doc);
    t2.setClock([&] { return std::string(c.time); });
    EXPECT_EQ(t2.DCBFileID(), c.id);
    EXPECT_EQ(t2.timeHHMM(), c.time);
  }
  // The real clock cannot be predicted, so just the width of "HHmm" is checked.
  EXPECT_EQ(T2Barcode::localTimeHHmm().size(), 4u);
}

TEST_F(BarcodeItemTest, EmptyDataStillGivesOneSymbol) {
  useMap("empty.map");
  BarcodeItem item(*doc);
  // A map that yields no data must still print something: one symbol, not an empty sequence.
  EXPECT_NE(item.barcodeImageAt(2000, false), nullptr);
  EXPECT_EQ(item.t2Barcode().size(), 1u);
}

TEST_F(BarcodeItemTest, ItemForAReturnDocument) {
  EXPECT_NE(BarcodeItem::forDocument(*doc), nullptr);
}

}  // namespace
}  // namespace ld
