// The bar-code return pages: page records, geometry, texts and symbol grids as the page builder
// receives them, and their cell scripts run through the engine over hand-worked cases.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/testing/EngineReturn.h"
#include "forms/testing/BuiltPage.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::barcodetests {
namespace {

using testing::EngineReturn;
using testing::Kind;
using testing::PageCallRecorder;

// Checks the bar-code return pages from two sides. The layout tests take a recorded page from
// build and compare its page record, element boxes, labels, symbol positions and keyboard order
// with literal expectations. The script tests set up a BarcodeReturn, feed it texts, values, given
// cells and included forms, and read calculated cells back by page and copy. Inputs are normally
// set before the first read; where one changes after a read, the calculation is forced again
// before the next check.
const testing::PageCallRecorder& build(const std::string& page) { return testing::builtPage(page); }

// The name takes no part in the geometry; it lets a failed overlap check say which two elements
// collide.
struct Box {
  std::string name;
  int x, y, w, h;
};

// The comparisons are strict, so boxes that merely share an edge do not overlap. The bar-code
// symbols depend on this: one at x 51 with width 343 ends at 394, exactly where its right
// neighbour starts, and 394 < 394 is false.
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

TEST(BarcodePagesLayout, PageRecordsElementsAndTexts) {
  struct Want {
    const char *page, *selector, *title, *frTitle;
    int h;
  };
  // Height is the one dimension that varies: BCR_3 is 1054 high, yet its print depth is still
  // expected to be 1056 like the rest.
  const Want wants[] = {{"BCD", "BCD_85", "Bar Code Data", "Données codes à barres", 1056},
                        {"BCR", "bcr_PrintSelector", "Bar Code", "CB2D", 1056},
                        {"BCR_2", "bcr_2_PrintSelector", "Bar Codes", "Code à barres", 1056},
                        {"BCR_3", "Print_BCR3", "BCR Certification", "DCB Certification", 1054}};
  for (const auto& w : wants) {
    auto rec = build(w.page);
    EXPECT_EQ(rec.page.Name, w.page);
    EXPECT_EQ(rec.page.Width, 816) << w.page;
    EXPECT_EQ(rec.page.Height, w.h) << w.page;
    EXPECT_EQ(rec.page.PrnDepth, 1056) << w.page;
    EXPECT_EQ(rec.page.PrintSelector, w.selector) << w.page;
    EXPECT_EQ(rec.page.Title, w.title) << w.page;
    EXPECT_EQ(rec.page.FTitle, w.frTitle) << w.page;
    EXPECT_TRUE(rec.page.SplitPage) << w.page;
    EXPECT_TRUE(rec.page.PdfFile.empty() && rec.page.FrPdfFile.empty()) << w.page;

    const int W = rec.page.Width, H = rec.page.Height;
    std::vector<Box> boxes;
    for (const auto& f : rec.fields) {
      // BCD_86 is kept below the drawn page on purpose.
      if (f.Name != "BCD_86") {
        EXPECT_TRUE(f.X >= 0 && f.Y >= 0 && f.X + f.Width <= W && f.Y + f.Height <= H) << w.page << "." << f.Name;
      }
      // Equality works in both directions: a typed cell that the keyboard cannot reach fails, and
      // so does a display cell that takes the focus.
      EXPECT_EQ(f.TabStop, f.DataEntry) << w.page << "." << f.Name;
      // BCD_86 is added here as well, so it is excused from the page bounds but not from the
      // overlap check.
      boxes.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
    }
    // Fields, check boxes and symbols share one list, so a field lying on a symbol is caught just
    // like two colliding fields.
    for (const auto& c : rec.checks) boxes.push_back({c.Name, c.X, c.Y, c.Width, c.Height});
    for (const auto& b : rec.barcodes) {
      EXPECT_TRUE(b.X >= 0 && b.Y >= 0 && b.X + b.Width <= W && b.Y + b.Height <= H) << w.page << "." << b.Name;
      boxes.push_back({b.Name, b.X, b.Y, b.Width, b.Height});
    }
    // Starting j after i compares each pair once and keeps a box from being compared with itself,
    // which would count as an overlap.
    for (size_t i = 0; i < boxes.size(); ++i)
      for (size_t j = i + 1; j < boxes.size(); ++j)
        EXPECT_FALSE(overlap(boxes[i], boxes[j])) << w.page << ": " << boxes[i].name << " and " << boxes[j].name;
    for (const auto& l : rec.labels) {
      // A label must start within the page width and end above the bottom edge; its own width does
      // not enter the check.
      EXPECT_TRUE(l.X >= 0 && l.X <= W && l.Y + l.Height <= H) << w.page << " " << l.Text;
      EXPECT_FALSE(l.Text.empty()) << w.page << " " << l.Name;
      // The "$" signs of the certification amounts have no French text.
      if (l.Text != "$") {
        EXPECT_FALSE(l.FrText.empty()) << w.page << " " << l.Name;
      }
    }
    for (const auto& l : rec.lines) EXPECT_TRUE(l.X1 <= W && l.Y1 <= H) << w.page;
  }
}

// The symbols fill each page from the bottom row upward, the right column first; the
// continuation page's indexes are those of its first copy.
TEST(BarcodePagesLayout, SymbolGrids) {
  struct Symbol {
    int index, x, y;
  };
  // Columns are 343 apart and rows 192 apart, the size of one symbol, so the symbols touch without
  // a gap. With five symbols the top row holds the right column only.
  const std::vector<Symbol> bcr{{2000, 394, 771}, {2001, 51, 771}, {2002, 394, 579}, {2003, 51, 579}, {2004, 394, 387}};
  std::vector<Symbol> bcr2;
  // Indexes carry on from the 2004 that ends the first page. For i = 3 the index is 2008, the odd
  // i selects the left column at 68, and 3 / 2 = 1 row up gives y = 792 - 192 = 600.
  for (int i = 0; i < 8; ++i) bcr2.push_back({2005 + i, i % 2 ? 68 : 411, 792 - 192 * (i / 2)});
  for (const auto& [page, want] : {std::pair{"BCR", bcr}, std::pair{"BCR_2", bcr2}}) {
    auto rec = build(page);
    ASSERT_EQ(rec.barcodes.size(), want.size()) << page;
    // The equal counts, the found check and this set together prove a one-to-one match. If two
    // symbols both carried 2003, each would be found, but the set would end up one entry short.
    std::set<int> seen;
    for (const auto& b : rec.barcodes) {
      EXPECT_EQ(b.Width, 343) << page << "." << b.Name;
      EXPECT_EQ(b.Height, 192) << page << "." << b.Name;
      bool found = false;
      // Symbols are matched by index, so the order in which the page records them does not matter.
      for (const auto& s : want)
        if (s.index == b.Pdf417Index) {
          found = true;
          EXPECT_EQ(b.X, s.x) << page << " " << s.index;
          EXPECT_EQ(b.Y, s.y) << page << " " << s.index;
        }
      EXPECT_TRUE(found) << page << " " << b.Pdf417Index;
      seen.insert(b.Pdf417Index);
    }
    EXPECT_EQ(seen.size(), want.size()) << page;
  }
}

TEST(BarcodePagesLayout, WorksheetHoldsOnlyWhatTheUserTypes) {
  auto bcd = build("BCD");
  std::vector<std::string> tabs{"EfileValid"};
  // Adds the twelve cells BCD_73 to BCD_84 in numeric order; the comparison below is exact, so a
  // changed order fails as well as a missing cell.
  for (int n = 73; n <= 84; ++n) tabs.push_back("BCD_" + std::to_string(n));
  tabs.push_back("BCD_86");
  EXPECT_EQ(bcd.tabStops(), tabs);
  int display = 0;
  for (const auto& f : bcd.fields) {
    // Names compare as text, so the length test is needed: BCD_8 sorts between BCD_73 and BCD_84
    // and would otherwise count as typed.
    const bool typed = f.Name == "BCD_86" || (f.Name >= "BCD_73" && f.Name <= "BCD_84" && f.Name.size() == 6);
    EXPECT_EQ(f.DataEntry, typed) << f.Name;
    if (!typed) {
      ++display;
      EXPECT_TRUE(f.IsCalculated) << f.Name;
      EXPECT_FALSE(f.HasScript) << f.Name;
    }
  }
  // 70 item and grid cells, the status cell and the print selector.
  EXPECT_EQ(display, 72);
  EXPECT_EQ(bcd.scriptLabels.size(), 2u);
  EXPECT_TRUE(bcd.pageFunctions.empty());
  EXPECT_TRUE(bcd.registered.empty());
}

// With 0 copies BCR_2 is not added at all, so a test that reads that page has to ask for at least
// one copy.
struct BarcodeReturn : EngineReturn {
  explicit BarcodeReturn(int continuationCopies) {
    addPage("BCR");
    if (continuationCopies > 0) addPage("BCR_2", continuationCopies);
    addPage("BCR_3");
  }
  std::string text(const std::string& page, const std::string& cell, int copy = 0) {
    return read(page, cell, copy)->stringValue();
  }
};

TEST(BarcodePagesScripts, PageCountFollowsTheContinuationCopies) {
  struct Case {
    int copies;
    const char* total;
    bool certification;
  };
  // The total is the number of copies plus two, so 3 copies give 5. Without a continuation page it
  // is still 2, although the certification page's print selector is then off.
  for (const Case& c : {Case{0, "2", false}, Case{1, "3", true}, Case{3, "5", true}}) {
    BarcodeReturn r(c.copies);
    EXPECT_EQ(r.number("BCR", "bcrTotalNoOfPages"), c.total) << c.copies;
    EXPECT_EQ(r.read("BCR_3", "Print_BCR3")->boolValue(), c.certification) << c.copies;
    EXPECT_EQ(r.number("BCR", "bcr_PrintSelector"), "1");
    for (int k = 0; k < c.copies; ++k) {
      // Copies are addressed from 0 but numbered from 1, so copy 0 shows page number 1.
      EXPECT_EQ(r.number("BCR_2", "bcrPageNo", k), std::to_string(k + 1));
      EXPECT_EQ(r.number("BCR_2", "bcr_2_PrintSelector", k), "1");
    }
  }
}

TEST(BarcodePagesScripts, NameLinesSplitAtSixtyCharacters) {
  const std::string sixty(60, 'a');
  struct Case {
    std::string name, first, second;
  };
  // These cases sit on the edges of the split: exactly 60 characters leave the second line empty,
  // 61 move one character down, and of 130 the last ten are dropped because the two lines hold 120
  // together.
  const Case cases[] = {{"", "", ""},
                        {sixty, sixty, ""},
                        {sixty + "b", sixty, "b"},
                        {sixty + std::string(60, 'b') + std::string(10, 'c'), sixty, std::string(60, 'b')}};
  for (const auto& c : cases) {
    BarcodeReturn r(1);
    r.texts["CompanyName"] = c.name;
    // BCR_2 appears in two roles: in the first tuple it is a cell on page BCR, in the second it is
    // the continuation page itself.
    for (const auto& [page, first, second] : {std::tuple{"BCR", "BCR_1", "BCR_2"}, std::tuple{"BCR_2", "BCR_2_1", "BCR_2_2"},
                                              std::tuple{"BCR_3", "BCR_3_1", "BCR_3_2"}}) {
      EXPECT_EQ(r.text(page, first), c.first) << page << " " << c.name.size();
      EXPECT_EQ(r.text(page, second), c.second) << page << " " << c.name.size();
    }
  }
}

TEST(BarcodePagesScripts, CodeLinesNameTheIncludedSchedules) {
  auto yes = [] { return TaxValue::initBool(true); };
  auto num = [](const char* n) { return TaxValue::initDouble(Decimal::parse(n)); };
  {
    BarcodeReturn r(0);
    EXPECT_EQ(r.text("BCR", "BCRLine1"), "");
    EXPECT_EQ(r.text("BCR", "BCRLine2"), "");
    r.values["Province"] = "15";  // non-resident: "N" without schedules 91 and 97
    // The code lines have already been read once on this return, so the calculation is run again
    // before the new province is checked.
    r.forceExecution();
    EXPECT_EQ(r.text("BCR", "BCRLine1"), "N");
  }
  {
    BarcodeReturn r(0);
    r.given("Amendment", "PrintAmend", yes());
    r.given("T1263", "ThirdParty", num("2"));
    r.given("S31_5", "S31Line450", num("100"));
    r.given("S31_5", "S31Line610", num("5"));
    r.forms.insert("T661");
    r.given("S97", "S97Line300", num("1"));
    EXPECT_EQ(r.text("BCR", "BCRLine1"), "A 030 031 031R 032 060 N");
  }
  struct Case {
    bool harmonized, s568, s569;
    const char* line2;
  };
  // 508 and 562 are listed throughout, but 568 and 569 depend on ONHarmonized as well as on their
  // forms: the third case includes both forms and still lists neither.
  for (const Case& c : {Case{true, true, true, "508 562 568 569 "}, Case{true, true, false, "508 562 568 "},
                        Case{false, true, true, "508 562 "}}) {
    BarcodeReturn r(0);
    r.given("S508", "S508Line230", num("1"));
    r.given("S562", "IncludeT2S562", num("1"));
    r.given("T2_1", "ONHarmonized", c.harmonized ? num("1") : num("0"));
    if (c.s568) r.forms.insert("S568");
    if (c.s569) r.forms.insert("S569");
    EXPECT_EQ(r.text("BCR", "BCRLine2"), c.line2);
  }
}

TEST(BarcodePagesScripts, CertificationCarriesAmountsSigner) {
  BarcodeReturn r(1);
  r.texts["BN"] = "123456789";
  r.texts["FormsVersion"] = "2013.1";
  r.texts["FormsBuild"] = "27";
  r.given("T2_1", "RCTSub", TaxValue::initString("0001"));
  r.given("ID", "Line950", TaxValue::initString("Roy"));
  r.given("ID", "Line951", TaxValue::initString("Jane"));
  r.given("T2_3", "Line300", TaxValue::initDouble(Decimal::parse("-2500")));
  r.given("T2_8", "Line700", TaxValue::initDouble(Decimal::parse("11000")));
  r.given("T2_8", "Line898", TaxValue::initDouble(Decimal::parse("11000")));
  EXPECT_EQ(r.text("BCR_3", "BCR_3_4"), "123456789 RC 0001");
  EXPECT_EQ(r.text("BCR", "BCR_3"), "123456789 RC 0001");
  // Line951 is placed before Line950, with one blank between them.
  EXPECT_EQ(r.text("BCR_3", "BCR_3_7"), "Jane Roy");
  // The sign must survive: a negative Line300 is carried over as it stands, not floored at 0.
  EXPECT_EQ(r.number("BCR_3", "BCR_3_8"), "-2500");
  EXPECT_EQ(r.number("BCR_3", "BCR_3_9"), "11000");
  EXPECT_EQ(r.number("BCR_3", "BCR_3_10"), "0");
  EXPECT_EQ(r.number("BCR_3", "BCR_3_20"), "11000");
  EXPECT_EQ(r.text("BCR_3", "bcr3_ver"), "Version: 2013.1 - 27");
  EXPECT_EQ(r.text("BCR_2", "BCR_2_12"), "Version: 2013.1 - 27");
  // Empty sources keep the fixed parts.
  BarcodeReturn blank(0);
  EXPECT_EQ(blank.text("BCR_3", "BCR_3_4"), " RC ");
  EXPECT_EQ(blank.text("BCR_3", "BCR_3_7"), " ");
}

}  // namespace
}  // namespace ld::barcodetests
