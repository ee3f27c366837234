/*
 * Checks how tax return values become the numbered text lines of the Alberta summary form and how
 * those lines are spread over its copies. The plain tests drive RSILine, RSISegment and RSIDoc
 * directly. The fixture tests build a small return in memory, run AT1_RSI over it and read the
 * AT_RSI cells back, so within a test one document carries its state from run to run. A map has to
 * be registered before generateRSI can fill the pages, while populateATRSI takes ready page sets
 * and needs none.
 */
#include <gtest/gtest.h>

#include "foundation/Log.h"
#include "efiling/alberta/AlbertaRSI.h"
#include "efiling/barcode/BarcodeItem.h"
#include "efiling/mapping/tests/TestReturn.h"

namespace ld {
namespace {

std::vector<std::string> rsiCells() {
  std::vector<std::string> cells;
  for (int i = 1; i <= 29; ++i) cells.push_back("rsiLine" + std::to_string(i));
  cells.push_back("pageNoOf");
  return cells;
}

class AlbertaFixture : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"AT1_1", {{"AT1_1", {"Name", "Blank", "Income", "Zero", "Flag", "Row1", "Row2", "Row3"}}}, false},
                 {"AT2", {{"AT2", {"Name"}}}, true},
                 {"AT271", {{"AT271", {"Share"}}}, false},
                 {"AT201", {{"AT201", {"Amount"}}}, true},
                 {"AT_RSI", {{"AT_RSI", rsiCells()}}, true}});
  }
  // A cell without a stored value reads as a marker text, which differs from a stored empty text.
  // A line cell that was not written therefore fails the emptiness checks instead of passing as
  // blank.
  std::string cell(int instance, const std::string& name) {
    auto v = doc->storedCellValue("AT_RSI", instance, name);
    return v ? v->stringValue() : std::string("<none>");
  }
  // The line cells of one copy, up to the last non-empty one.
  std::vector<std::string> lines(int instance) {
    std::vector<std::string> out;
    for (int i = 1; i <= 29; ++i) out.push_back(cell(instance, "rsiLine" + std::to_string(i)));
    while (!out.empty() && out.back().empty()) out.pop_back();
    return out;
  }
  bool allLineCellsEmptyFrom(int instance, int first) {
    for (int i = first; i <= 29; ++i)
      if (!cell(instance, "rsiLine" + std::to_string(i)).empty()) return false;
    return true;
  }
  int copies() { return doc->formInstanceCount("AT_RSI"); }
  // Each amount and name returns in a line the map test expects: Income -1500 comes out starred,
  // and Row2 of 0 leaves a gap between the numbers of Row1 and Row3. The two copies of AT2 feed a
  // second page set.
  void setUpAlbertaReturn() {
    include("AT1_1", 1);
    setText("AT1_1", 0, "Name", "ABC LTD");
    setNumber("AT1_1", 0, "Income", "-1500");
    setNumber("AT1_1", 0, "Zero", "0");
    setNumber("AT1_1", 0, "Row1", "5");
    setNumber("AT1_1", 0, "Row2", "0");
    setNumber("AT1_1", 0, "Row3", "7");
    include("AT2", 2);
    setText("AT2", 0, "Name", "Assoc One");
    setText("AT2", 1, "Name", "Assoc Two");
  }
  // A page set of n display lines "L<set>-<k>".
  static RSIPagePtr pageSet(int set, int n) {
    auto p = std::make_shared<RSIPage>();
    RSIState st;
    for (int k = 0; k < n; ++k) {
      auto line = std::make_shared<RSILine>("010", "L" + std::to_string(set) + "-" + std::to_string(k), false, st);
      p->addLine(line);
    }
    return p;
  }
};

// The first sub-line starts with a 16 character identifier, so it has room for 52 characters of
// the value; later ones have the full 68. Each blank is doubled before the text is measured, and a
// break falls after the doubled blank, which stays at the end of its line.
TEST(RSILineTest, DisplayLinesWrapAtBlanksWithinTheWidths) {
  const std::string x52(52, 'X'), x60(60, 'Y');
  const std::string id = "##000010001     ";
  struct Case {
    std::string value;
    std::vector<std::string> expected;
  };
  const std::string words = std::string(40, 'a') + " " + std::string(30, 'b');  // doubled blank at 41-42
  // Text without a blank is cut at the width itself: 60 characters give 52 and 8. An empty value
  // still gives one line, the identifier alone.
  const Case cases[] = {
      {"ABC LTD", {id + "ABC  LTD"}},
      {"", {id}},
      {x52, {id + x52}},
      {x52 + "Z", {id + x52, "Z"}},
      {std::string(50, 'c') + " d", {id + std::string(50, 'c') + "  ", "d"}},  // 53 after doubling
      {x60, {id + x60.substr(0, 52), x60.substr(52)}},
      {words, {id + std::string(40, 'a') + "  ", std::string(30, 'b')}},
      {x52 + std::string(68, 'e') + "f", {id + x52, std::string(68, 'e'), "f"}},
      {x52 + std::string(60, 'g') + " " + std::string(20, 'h'),
       {id + x52, std::string(60, 'g') + "  ", std::string(20, 'h')}},
  };
  RSIState st;
  for (const auto& c : cases) {
    RSILine line("010", c.value, false, st);
    EXPECT_EQ(line.subLines(), c.expected) << c.value;
    for (const auto& s : line.subLines()) EXPECT_LE(s.size(), 68u);
  }
}

// A negative number is cut to its whole part and its minus becomes two stars, so -12.50 gives
// **12. Blanks before it, leading zeros and text after it are dropped. The value -0 stays as it
// is, as does text without a number. The 24 digit case does not fit a 64-bit integer and must
// still keep all its digits.
TEST(RSILineTest, NegativeWholeNumbersAreStarred) {
  const std::pair<std::string, std::string> cases[] = {
      {"-1500", "**1500"}, {"-12.50", "**12"}, {"  -7 kg", "**7"}, {"1500", "1500"},   {"-0", "-0"},
      {"abc", "abc"},      {"-", "-"},         {"", ""},           {"-007", "**7"},
      {"-123456789012345678901234", "**123456789012345678901234"},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(RSISegment::handleNegativeRSIVal(in), out) << in;
}

TEST(RSIDocTest, RecordsSequenceCurrentFormLines) {
  RSIDoc doc;
  auto rec = [&](const TaxValuePtr& v, PropertyDict p) { doc.setValueWithProperties("P", 0, "E", v, p); };
  const PropertyDict field{{"SegmentType", "FieldSegment"}, {"LineType", "Integral"}, {"LineNumber", "300"}};
  auto with = [&](PropertyDict extra) {
    PropertyDict p = field;
    for (auto& [k, v] : extra) p[k] = v;
    return p;
  };
  rec(TaxValue::initString("9"), field);  // before any form record: dropped
  rec(TaxValue::initString("9"), {{"LineNumber", "300"}});  // no segment type
  rec(nullptr, {{"SegmentType", "FormSegment"}, {"LineNumber", "004"}});
  for (const char* v : {"1", "2", "3"}) rec(TaxValue::initString(v), with({{"Sequenced", "True"}}));
  rec(TaxValue::initBool(false), with({{"LineNumber", "301"}}));
  rec(TaxValue::initBool(true), with({{"LineNumber", "302"}}));
  rec(TaxValue::initString("9"), with({{"LineNumber", "303"}, {"SegmentType", "UserSegment"}}));
  rec(TaxValue::initString("9"), with({{"LineNumber", "ACRA"}}));
  rec(nullptr, with({{"LineNumber", "304"}, {"MandatoryItem", "TRUE"}}));
  // Blanks around the line number are trimmed and a short number is not padded, hence ##00499001.
  rec(TaxValue::initString("-8"), with({{"LineNumber", " 99 "}}));
  rec(TaxValue::initDouble(Decimal::parse("1800.001")), with({{"LineNumber", "305"}, {"LineType", "Date"}}));
  // Dates hold the year and the day of that year, so day 365 of 2013 is written 20131231. The
  // 1800.001 above gives no line.
  rec(TaxValue::initDouble(Decimal::parse("2013.365")), with({{"LineNumber", "306"}, {"LineType", "Date"}}));
  rec(TaxValue::initString("TWO\r\nLINES"), with({{"LineNumber", "307"}, {"LineType", "Text"}, {"Length", "20"}}));
  rec(nullptr, {{"SegmentType", "FormSegment"}, {"LineNumber", "004"}});
  rec(TaxValue::initString("4"), with({{"Sequenced", "True"}}));

  ASSERT_EQ(doc.rsiPageList().size(), 2u);
  EXPECT_EQ(doc.rsiPageList()[0]->rsiSortedLines(),
            (std::vector<std::string>{"##004300001     1", "##004300002     2", "##004300003     3",
            "##004302001     1", "##004304001     ", "##00499001     **8",
            "##004306001     20131231", "##004307001     TWO  LINES"}));
  EXPECT_EQ(doc.rsiPageList()[1]->rsiSortedLines(), (std::vector<std::string>{"##004300001     4"}));
  EXPECT_EQ(doc.rsiPageList()[0]->rsiLineAtIndex(8), "");
  EXPECT_EQ(doc.rsiPageList()[0]->rsiLineAtIndex(-1), "");
  // The two form records brought the count for 004 to 2, so one more step gives 3.
  doc.rsiState().incrementSeqNumberForForm("004");
  EXPECT_EQ(doc.rsiState().seqNumberForForm("004"), 3);
}

// Runs the generator repeatedly over one changing document: two page sets, then a form the map
// lacks, then fewer lines, then no form. Each stage starts from the AT_RSI copies the stage before
// it left.
TEST_F(AlbertaFixture, MapGivesSortedLinesAndPageNumbers) {
  maptest::registerMapFile("at.map", "AT_RSI_T22013");
  setUpAlbertaReturn();
  AT1_RSI rsi(*doc);
  rsi.generateRSI();
  EXPECT_TRUE(rsi.failures().empty());

  ASSERT_EQ(copies(), 2);
  EXPECT_EQ(lines(0), (std::vector<std::string>{"##000005001     ", "##000010001     ABC  LTD",
                                                "##000020001     **1500", "##000040001     2",
                                                "##000060001     6", "##000060001     7",
                                                "##000070001     5", "##000070003     7"}));
  EXPECT_TRUE(allLineCellsEmptyFrom(0, 9));
  // The second page set starts a new copy, although the first copy has 21 line cells free.
  EXPECT_EQ(lines(1), (std::vector<std::string>{"##001100001     Assoc  One", "##001100002     Assoc  Two"}));
  EXPECT_TRUE(allLineCellsEmptyFrom(1, 3));
  EXPECT_EQ(cell(0, "pageNoOf"), "1  of  2");
  EXPECT_EQ(cell(1, "pageNoOf"), "2  of  2");
  EXPECT_FALSE(doc->hasOverridesForForm("AT_RSI"));

  // A form whose lines the map does not have yet: reported, the other lines still written.
  include("AT201", 1);
  AT1_RSI partial(*doc);
  {
    LogCapture capture;
    partial.generateRSI();
    EXPECT_NE(capture.text().find("does not cover the form AT201"), std::string::npos);
  }
  EXPECT_EQ(partial.failures(), (std::vector<std::string>{"the summary map does not cover the form AT201 of this "
                                                          "return yet; the summary lacks its lines"}));
  EXPECT_EQ(copies(), 2);
  doc->removeFormByMode("AT201", 1, true);

  // Fewer lines the next time: the surplus copy goes, no earlier line stays.
  doc->removeFormByMode("AT2", 1, true);
  // An empty name drops its line, so the earlier eight lines become seven and the eighth cell has
  // to be cleared.
  setText("AT1_1", 0, "Name", "");
  AT1_RSI again(*doc);
  again.generateRSI();
  ASSERT_EQ(copies(), 1);
  EXPECT_EQ(lines(0).size(), 7u);
  EXPECT_TRUE(allLineCellsEmptyFrom(0, 8));
  EXPECT_EQ(cell(0, "pageNoOf"), "1  of  1");

  // No Alberta form left: the summary form leaves the return.
  doc->removeFormByMode("AT1_1", 1, true);
  AT1_RSI none(*doc);
  none.generateRSI();
  EXPECT_FALSE(doc->ifForm("AT_RSI"));
  EXPECT_TRUE(none.failures().empty());
}

// The cases share one document, so each is written over the copies left by the case before it. A
// copy holds at most 29 lines and is not shared between sets: 59 lines take 29 + 29 + 1, and sets
// of 3, 0 and 2 lines take two copies, the empty set none.
TEST_F(AlbertaFixture, PageSetsFillWholeCopiesOfTheirOwn) {
  // Per copy: the page set, its first line index and the number of lines it holds.
  struct Slice {
    int set, first, n;
  };
  const std::vector<std::pair<std::vector<int>, std::vector<Slice>>> cases{
      {{29}, {{0, 0, 29}}},
      {{30}, {{0, 0, 29}, {0, 29, 1}}},
      {{29, 1}, {{0, 0, 29}, {1, 0, 1}}},
      {{3, 0, 2}, {{0, 0, 3}, {2, 0, 2}}},
      {{59}, {{0, 0, 29}, {0, 29, 29}, {0, 58, 1}}},
  };
  for (const auto& [sets, slices] : cases) {
    std::vector<RSIPagePtr> pages;
    for (size_t s = 0; s < sets.size(); ++s) pages.push_back(pageSet(static_cast<int>(s), sets[s]));
    AT1_RSI rsi(*doc);
    rsi.populateATRSI(pages);
    ASSERT_EQ(copies(), static_cast<int>(slices.size()));
    for (size_t m = 0; m < slices.size(); ++m) {
      std::vector<std::string> expected;
      // Line indexes run through the whole page set, so the third copy of 59 lines starts at index
      // 58.
      for (int k = 0; k < slices[m].n; ++k) expected.push_back(pages[static_cast<size_t>(slices[m].set)]->rsiLineAtIndex(slices[m].first + k));
      EXPECT_EQ(lines(static_cast<int>(m)), expected) << sets.size() << " sets, copy " << m;
      EXPECT_TRUE(allLineCellsEmptyFrom(static_cast<int>(m), slices[m].n + 1));
      EXPECT_EQ(cell(static_cast<int>(m), "pageNoOf"),
                std::to_string(m + 1) + "  of  " + std::to_string(slices.size()));
    }
  }
  AT1_RSI empty(*doc);
  empty.populateATRSI({pageSet(0, 0)});
  EXPECT_FALSE(doc->ifForm("AT_RSI"));
}

TEST_F(AlbertaFixture, FailedNodeReportedOtherLinesWritten) {
  maptest::registerMapFile("atfail.map", "AT_RSI_T22013");
  include("AT1_1", 1);
  AT1_RSI rsi(*doc);
  LogCapture capture;
  rsi.generateRSI();
  const std::string log = capture.text();
  ASSERT_FALSE(rsi.failures().empty());
  // Searching backwards from position 0 tests for a prefix. Each failure has to name the broken
  // node, while the lines of the other nodes are still written.
  for (const auto& f : rsi.failures()) EXPECT_EQ(f.rfind("map node Broken: ", 0), 0u) << f;
  EXPECT_NE(log.find("Alberta summary pages: map node Broken"), std::string::npos);
  EXPECT_EQ(lines(0), (std::vector<std::string>{"##000010001     11", "##000030001     33"}));
}

// The map name ends in the year of return, so 2012 asks for AT_RSI_T22012, which does not exist.
// The run then reports this and leaves both copies and the stored text as they were.
TEST_F(AlbertaFixture, MissingMapReportedPagesLeftAlone) {
  include("AT1_1", 1);
  include("AT_RSI", 2);
  setText("AT_RSI", 1, "rsiLine1", "kept");
  AT1_RSI rsi(*doc);
  // A year without a summary map.
  auto yearOfReturn = [](int year) {
    RuntimeOptions::Hooks h;
    h.yor = [year] { return year; };
    h.isEnglish = [] { return true; };
    h.appConstantValue = [](const std::string&) { return std::string(); };
    h.formatNumber = [](const Decimal& n) -> std::optional<std::string> { return n.toString(); };
    RuntimeOptions::setHooks(h);
  };
  yearOfReturn(2012);
  {
    LogCapture quiet;
    rsi.generateRSI();
  }
  // The hooks are set through a static call and outlive the lambda, so the year goes back to 2013
  // here.
  yearOfReturn(2013);
  EXPECT_EQ(rsi.failures(), (std::vector<std::string>{"no map AT_RSI_T22012 for the year of return"}));
  EXPECT_EQ(copies(), 2);
  EXPECT_EQ(cell(1, "rsiLine1"), "kept");
}

TEST_F(AlbertaFixture, BarcodeRebuildsViaRegisteredGenerator) {
  maptest::registerMapFile("at.map", "AT_RSI_T22013");
  setUpAlbertaReturn();
  registerAlbertaPages();
  BarcodeItem item(*doc);
  EXPECT_EQ(item.barcodeImageAt(9999, true), nullptr);
  ASSERT_EQ(copies(), 2);
  EXPECT_EQ(cell(0, "rsiLine2"), "##000010001     ABC  LTD");
  // The generator is registered on the class and not on the item, so it is cleared to keep later
  // tests from calling it.
  BarcodeItem::setRSIGenerator(nullptr);
}

}  // namespace
}  // namespace ld
