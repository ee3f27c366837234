// The five narrative answer pages of the SR&ED claim: one piece of the answer a copy, the joined
// text over the copies read by page 2 of the T2 return, the copy number and the print selector.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

struct Narrative {
  std::string line, pageLabel;
  int boxWidth, boxHeight;
  std::string page() const { return "T661_" + line; }
  std::string entry() const { return "S60_Line" + line + "Ext"; }
  std::string joined() const { return page() + "Text"; }
  std::string count() const { return "Total_" + line; }
};

// The label names cannot be derived from the line, since page 240 does not follow the lblTotal
// pattern, and the answer boxes differ by a few units from page to page.
const Narrative kPages[] = {{"240", "LblPageNo", 672, 733},
                            {"242", "lblTotal242", 673, 754},
                            {"244", "lblTotal244", 677, 722},
                            {"250", "lblTotal250", 673, 733},
                            {"252", "lblTotal252", 673, 728}};

// Runs the same checks on each page as built, with the page name in the trace so that a failure
// can be placed.
TEST(NarrativePages, RecordAnswerBoxAndScripts) {
  for (const Narrative& n : kPages) {
    SCOPED_TRACE(n.page());
    const PageCallRecorder& rec = testing::builtPage(n.page());
    ASSERT_EQ(rec.pageCalls, 1);
    EXPECT_EQ(rec.page.Name, n.page());
    EXPECT_EQ(rec.page.Width, 816);
    EXPECT_EQ(rec.page.PrnDepth, 1056);
    EXPECT_EQ(rec.page.PrintSelector, "Print" + n.page());
    EXPECT_EQ(rec.page.Title, "S32 Line " + n.line);
    EXPECT_EQ(rec.page.FTitle, "A32 Ligne " + n.line);
    EXPECT_TRUE(rec.page.PdfFile.empty() && rec.page.FrPdfFile.empty());
    // The answer box is the only stop, so no calculated or hidden cell may take part in tabbing.
    EXPECT_EQ(rec.tabStops(), std::vector<std::string>{n.entry()});
    EXPECT_TRUE(rec.pageFunctions.empty());

    const UserEntryFieldArgs* box = rec.field(n.entry());
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Width, n.boxWidth);
    EXPECT_EQ(box->Height, n.boxHeight);
    // The French placement must repeat the English width and vertical position.
    EXPECT_EQ(box->FrWidth, n.boxWidth);
    EXPECT_EQ(box->frY, box->Y);
    // The box is plain typed text without a script. The joined text is calculated in a hidden
    // cell, so what the user typed is not overwritten.
    EXPECT_TRUE(box->MultiLine && box->DataEntry && !box->ZSuppress && !box->HasScript);
    EXPECT_EQ(box->TaxFormat, "TextFormatter1");
    EXPECT_EQ(box->TaxFont, "Font21");

    // The selector is the page name, the cell name and "_Script:", as in
    // T661_242_Total_242_Script:. The ASSERT comes first because hiddenCell may return null, which
    // the next line would dereference.
    for (const std::string& cell : {n.joined(), n.count(), "Print" + n.page()}) {
      ASSERT_NE(rec.hiddenCell(cell), nullptr) << cell;
      EXPECT_EQ(rec.hiddenCell(cell)->ScriptSel, n.page() + "_" + cell + "_Script:");
    }
    // One comparison covers both directions: page 240 must have the cell for the short answer, and
    // the other four must not.
    EXPECT_EQ(rec.hiddenCell("T661_2_Line240") != nullptr, n.line == "240");
    const UserEntryFieldArgs* footer = rec.field(n.page() + "_284");
    ASSERT_NE(footer, nullptr);
    EXPECT_TRUE(footer->IsCalculated && !footer->TabStop);
    ASSERT_EQ(rec.scriptLabels.size(), 1u);
    EXPECT_EQ(rec.scriptLabels[0].Name, n.pageLabel);
    EXPECT_EQ(rec.scriptLabels[0].Text, "Page {0} of {1}");
    // the page registers its own (empty) diagnostics list
    ASSERT_EQ(rec.registeredPages, std::vector<std::string>{n.page()});
    // Lists are matched to pages by position, so entry 0 belongs to the one page name checked just
    // above.
    EXPECT_TRUE(rec.registered[0].empty());
  }
}

// The pieces of the copies joined in copy order, one line feed between two pieces; leading blank
// copies add nothing. A piece "0" is kept like any other text.
TEST(NarrativePages, JoinedTextCopyNumberAndPrinting) {
  // The vectors run in step, one element a copy. The member joined holds the running text up to
  // and including that copy, and prints tells whether that copy itself has a piece.
  struct Case {
    const char* what;
    std::vector<const char*> pieces;  // nullptr: left blank
    std::vector<std::string> joined;
    std::vector<bool> prints;
  };
  // Declared ahead of the table because a case keeps only a pointer to its characters; the string
  // has to live as long as the cases do.
  const std::string longText(12000, 'w');  // far beyond any word limit: kept whole
  // Once there is text, a blank copy still adds its line feed: A, blank, B runs "A", "A\n",
  // "A\n\nB". Before the first text nothing is added, so blank, B ends as "B" without a line feed
  // in front. The blank copy does not print, although its running text may not be empty.
  const Case cases[] = {
      {"one copy", {"A"}, {"A"}, {true}},
      {"blank copy between", {"A", nullptr, "B"}, {"A", "A\n", "A\n\nB"}, {true, false, true}},
      {"blank first copy", {nullptr, "B"}, {"", "B"}, {false, true}},
      {"a zero piece", {"0", "B"}, {"0", "0\nB"}, {true, true}},
      {"long text", {longText.c_str(), "B"}, {longText, longText + "\nB"}, {true, true}},
  };
  for (const Narrative& n : kPages)
    for (const Case& c : cases) {
      SCOPED_TRACE(n.page() + " " + c.what);
      testing::EngineReturn r;
      const int copies = static_cast<int>(c.pieces.size());
      r.addPage(n.page(), copies);
      // Page 2 of the return has to be present, since it takes over the joined text checked at the
      // end.
      r.addPage("T2_2");
      for (int i = 0; i < copies; ++i)
        if (c.pieces[i]) r.enterText(n.page(), n.entry(), c.pieces[i], i);
      r.forceExecution();
      for (int i = 0; i < copies; ++i) {
        EXPECT_EQ(r.read(n.page(), n.joined(), i)->stringValue(), c.joined[i]) << "copy " << i;
        // The count is the copy's own number from 1, whether or not the copy has text.
        EXPECT_EQ(r.number(n.page(), n.count(), i), std::to_string(i + 1));
        EXPECT_EQ(r.read(n.page(), "Print" + n.page(), i)->boolValue(), c.prints[i]) << "copy " << i;
      }
      // The last copy's running text is the whole answer, so that is the one page 2 of the return
      // must show.
      EXPECT_EQ(r.read("T2_2", n.page() + "Txt")->stringValue(), c.joined.back());
    }
}

// The change has to pass through the blank middle copy to reach the third. If a copy kept its old
// running text on the second run, the last one would still begin with "A".
TEST(NarrativePages, ChangingTheFirstPieceReachesTheLastCopy) {
  testing::EngineReturn r;
  r.addPage("T661_244", 3);
  r.enterText("T661_244", "S60_Line244Ext", "A", 0);
  r.enterText("T661_244", "S60_Line244Ext", "C", 2);
  r.forceExecution();
  EXPECT_EQ(r.read("T661_244", "T661_244Text", 2)->stringValue(), "A\n\nC");
  r.enterText("T661_244", "S60_Line244Ext", "Z", 0);
  r.forceExecution();
  EXPECT_EQ(r.read("T661_244", "T661_244Text", 2)->stringValue(), "Z\n\nC");
}

// Line 240's short answer comes from the project copy with the same number, blank without one.
TEST(NarrativePages, ShortAnswerOfTheProjectWithTheSameNumber) {
  // Three narrative copies stand against two projects, so the third has no partner and must come
  // out blank, without repeating the last project's answer.
  testing::EngineReturn r;
  r.addPage("T661_240", 3);
  // The project page is not built here. Two bare cells stand for its copies 0 and 1, and the page
  // name is put into the list of forms by hand below.
  r.addCell("T661_2", "S60_Line240", 0, false).value = TaxValue::initString("first project");
  r.addCell("T661_2", "S60_Line240", 1, false).value = TaxValue::initString("second project");
  r.forms.insert("T661_2");
  r.forceExecution();
  EXPECT_EQ(r.read("T661_240", "T661_2_Line240", 0)->stringValue(), "first project");
  EXPECT_EQ(r.read("T661_240", "T661_2_Line240", 1)->stringValue(), "second project");
  EXPECT_EQ(r.read("T661_240", "T661_2_Line240", 2)->stringValue(), "");
}

}  // namespace
}  // namespace ld::sredtests
