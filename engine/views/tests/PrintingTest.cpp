/*
 * Checks how a page reaches paper: which positions survive the do-not-print bands, how the sheet
 * is sized and turned, and which texts end up in the PDF. The early tests work on
 * PrintableLocationFinder, TaxPagePrintingProxy and PageView::printTransform directly. The last
 * one fills the fixture's page, writes it with PagePrinter::writePdf and reads the file back
 * through the poppler command-line tools, so it is skipped where they are not installed.
 */
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include <QLineEdit>
#include <QTest>

#include "ViewTestKit.h"
#include "engine/elements/CellElements.h"
#include "engine/views/PagePrinter.h"
#include "engine/views/TaxPagePrintingProxy.h"

namespace ld::test {
namespace {

// Bands between pairs of do-not-print lines are left out; what lies below moves up.
TEST(PrintableLocationFinderTest, BandsRemoveAndShiftElements) {
  struct Case {
    std::vector<double> lines;
    double y;
    bool prints;
    double movedY;
  };
  // Both edges belong to a band, so 300 and 400 do not print, while 450 loses the band's 100 and
  // lands on 350. A line without a partner cuts off what lies below it, as 600 under 500 shows.
  // movedY counts only where prints is true.
  const Case cases[] = {
      {{300, 400}, 350, false, 0},      {{300, 400}, 300, false, 0}, {{300, 400}, 400, false, 0},
      {{300, 400}, 450, true, 350},     {{300, 400}, 250, true, 250}, {{100, 200, 500}, 150, false, 0},
      {{100, 200, 500}, 250, true, 150}, {{100, 200, 500}, 600, false, 0}, {{}, 800, true, 800},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.y);
    PrintableLocationFinder finder;
    for (double y : c.lines) finder.foundDoNotPrintLine(QPointF(0, y));
    finder.defineNonPrintableAreas();
    QPointF p(10, c.y);
    EXPECT_EQ(finder.getPrintableLocation(p), c.prints);
    if (c.prints) {
      EXPECT_DOUBLE_EQ(p.y(), c.movedY);
    }
  }
  // A box spanning a removed band loses the band's height.
  PrintableLocationFinder finder;
  finder.foundDoNotPrintLine(QPointF(0, 300));
  finder.foundDoNotPrintLine(QPointF(0, 400));
  finder.defineNonPrintableAreas();
  QPointF p(0, 250);
  // The box runs from 250 to 550 and covers the whole band from 300 to 400, which leaves 300 - 100
  // = 200.
  int height = 300;
  EXPECT_TRUE(finder.printableLocation(p, height));
  EXPECT_EQ(height, 200);
  // The slice window: an element below the end of a 0..792 slice does not print.
  PrintableLocationFinder window;
  window.setPrintLimits(0, 792, 0);
  QPointF below(0, 800);
  EXPECT_FALSE(window.getPrintableLocation(below));
}

// A conditional line just below an unconditional one records that line again, then itself;
// a condition that does not hold records the line.
TEST(TaxPagePrintingProxyTest, ConditionalLinesRecordTheirNeighbours) {
  struct Case {
    std::vector<std::pair<float, const char*>> lines;  // position, condition script
    std::vector<double> recorded;
  };
  // Second row: 300 goes in for its own line, again because 308 is only 8 below it, then 308 for
  // itself and once more for its failed condition. A gap of 20 is too wide for the pairing, so 320
  // appears once.
  const Case cases[] = {
      {{{300, ""}, {400, ""}}, {300, 400}},
      {{{300, ""}, {308, "Cut"}}, {300, 300, 308, 308}},
      {{{300, ""}, {320, "Cut"}}, {300, 320}},
      {{{300, "Cut"}, {400, ""}}, {300, 400}},
  };
  for (const Case& c : cases) {
    TaxPagePrintingProxy proxy(nullptr, 0, 792, 0);
    for (auto [y, script] : c.lines) {
      DonotPrintLine line(y, nullptr, script);
      proxy.foundDoNotPrintLineObj(line);
    }
    std::vector<double> got;
    for (const QPointF& p : proxy.locFounder().doNotPrintLinesLocs()) got.push_back(p.y());
    EXPECT_EQ(got, c.recorded);
  }
  // A slice of no length still gets a whole sheet.
  EXPECT_EQ(TaxPagePrintingProxy(nullptr, 0, 0, 0).printableDepth(), 792);
}

TEST_F(ViewTest, SheetOrientationAndScaleFollowPage) {
  struct Case {
    float w, h;
    int depth;
    bool rotated;
    QSizeF sheet;
    double paperHeight, scale;
  };
  // A page longer than the paper is shrunk to fit before the 0.96 applies: 792 / 1000 * 0.96 =
  // 0.76032. A shorter one, 700 on 792, is not enlarged. The 700 by 600 page stays upright and is
  // not scaled for its extra width.
  const Case cases[] = {
      {612, 792, 792, false, {612, 792}, 792, 0.96},
      {792, 612, 612, true, {612, 792}, 792, 0},  // landscape: turned a quarter, unscaled
      {700, 600, 600, false, {612, 600}, 600, 0.96},
      {612, 792, 700, false, {612, 700}, 792, 0.96},
      {612, 792, 1000, false, {612, 1000}, 792, 792.0 / 1000 * 0.96},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.depth);
    auto spec = std::make_shared<PageViewSpec>();
    spec->frame = ViewRect{0, 0, c.w, c.h};
    spec->printingDepth = c.depth;
    PageView v(nullptr, spec);
    TaxPagePrintingProxy proxy(&v, 0, c.depth, 0);
    EXPECT_EQ(proxy.bRotated(), c.rotated);
    EXPECT_EQ(PagePrinter::sheetSizeFor(v), c.sheet);
    proxy.setPaperSize(QSizeF(612, c.paperHeight));
    const QTransform t = v.printTransform(proxy, false);
    if (c.rotated) {
      // The page's top-left corner goes to the sheet's top-right corner.
      EXPECT_EQ(t.map(QPointF(0, 0)), QPointF(612, 0));
      // Together with the origin this fits a clockwise quarter turn, x' = 612 - y and y' = x,
      // without scaling.
      EXPECT_EQ(t.map(QPointF(792, 612)), QPointF(0, 792));
    } else {
      EXPECT_NEAR(t.m11(), c.scale, 1e-9);
      EXPECT_NEAR(t.m22(), c.scale, 1e-9);
    }
  }
}

// Returns the command's standard output. If the pipe cannot be opened the result is empty, and the
// caller's search for a text or page count fails.
std::string run(const std::string& command) {
  std::string out;
  if (FILE* p = popen(command.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

// Skips the 6 characters of the label; atoi passes over the blanks after it. Without the label the
// answer is -1, which matches no expected count.
int pageCount(const std::string& info) {
  const auto at = info.find("Pages:");
  return at == std::string::npos ? -1 : std::atoi(info.c_str() + at + 6);
}

bool havePoppler() { return std::system("command -v pdftotext >/dev/null 2>&1 && command -v pdfinfo >/dev/null 2>&1") == 0; }

TEST_F(ViewTest, PdfHasOneSheetPerPageWithTexts) {
  if (!havePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
  PageView::setHeaderSource([](Document*) {
    return std::optional<PageHeaderInfo>(PageHeaderInfo{"Maple Leaf Ltd", "2013/12/31", "123456789RC0001"});
  });
  PageView& v = view();
  ASSERT_TRUE(v.beginEditing("Amount"));
  QTest::keyClicks(v.editor(), "125");
  ASSERT_TRUE(v.commitEditing());
  cell<CheckboxDocElement>("Tick")->setBoolValue(true);

  const std::string path = configDir + "/pages.pdf";
  ASSERT_TRUE(PagePrinter::writePdf(QString::fromStdString(path), {&v, &v}));
  const std::string info = run("pdfinfo '" + path + "'");
  EXPECT_EQ(pageCount(info), 2) << info;
  EXPECT_NE(info.find("612 x 750 pts"), std::string::npos) << info;  // cut at the print depth

  // Equal -f and -l values limit pdftotext to one page, so a text missing from one sheet is not
  // masked by the other. The closing dash sends the text to standard output for run to collect.
  for (int pageNo : {1, 2}) {
    SCOPED_TRACE(pageNo);
    const std::string text =
        run("pdftotext -f " + std::to_string(pageNo) + " -l " + std::to_string(pageNo) + " '" + path + "' -");
    for (const char* expected : {"Amount owing", "101", "Section A - Amounts", "125", "250", "Maple Leaf Ltd",
                                 "Year End: 2013/12/31", "BN: 123456789RC0001"})
      EXPECT_NE(text.find(expected), std::string::npos) << expected << "\n" << text;
    // The label between the two do-not-print lines is left out.
    EXPECT_EQ(text.find("Below the cut"), std::string::npos) << text;
  }

  setLanguage("French");
  // This replaces the two-page file at the same path, so the later count of 1 also shows that the
  // old pages are gone.
  ASSERT_TRUE(PagePrinter::writePdf(QString::fromStdString(path), {&v}));
  const std::string french = run("pdftotext '" + path + "' -");
  EXPECT_NE(french.find("Montant du"), std::string::npos) << french;
  EXPECT_NE(french.find("Section A - Montants"), std::string::npos) << french;
  EXPECT_EQ(pageCount(run("pdfinfo '" + path + "'")), 1);
}

}  // namespace
}  // namespace ld::test
