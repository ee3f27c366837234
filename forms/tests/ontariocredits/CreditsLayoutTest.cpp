// The pages of schedule 55 and of the Ontario credit schedules as the page builder receives
// them: page records, geometry and texts, radio groups, the diagnostics they register and
// the keys their cells refuse.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"

namespace ld::ontariocredits {
namespace {

using testing::builtPage;
using testing::PageBox;

// What one page record must hold. The titles serve twice, since the tooltips must repeat them. An
// empty diags means that the page must register no diagnostics.
struct PageWant {
  const char *page, *selector, *title, *frTitle, *diags;
};
// Three of the four tests below loop over this table, so a page added here is also checked for
// geometry and overlaps, and its fields become available to the typed-key test. The yes/no test
// has its own table.
const PageWant kPages[] = {
    {"S55", "S55_16", "S55 Part III.1 Tax", "A55 Impôt Pt III.1", ""},
    {"S552", "PrintS552", "S552 Apprenticeships", "A552 Apprentis", "Diags_S552"},
    {"S552_2", "S552_2_103", "S552 Apprenticeships 2", "A552 Apprentis 2", ""},
    {"S552_3", "S552_3_82", "S552 Apprenticeships 3", "A552 Apprentis 3", ""},
    {"S562", "PrintS562", "S562 Sound Recording", "A562 Transcription des sons", "Diags_S562"},
    {"S562_2", "S562_2_47", "S562 Sound Recording 2", "A562 Transcription des sons 2", ""},
    {"S562_3", "S562_3_22", "S562 Sound Recording 3", "A562 Transcription des sons 3", ""},
    {"S564", "PrintS564", "S564 Book publishing", "A564 Publication des livres", "Diags_S564"},
    {"S564_2", "S564_2_34", "S564 Book publishing 2", "A564 Publication des livres 2", ""},
    {"S566", "PrintS566", "S566 Innovation", "A566 Innovation", "Diags_S566"},
    {"S566_2", "S566_2_18", "S566 Innovation 2", "A566 Innovation 2", ""},
    {"S566_3", "S566_3_15", "S566 Innovation 3", "A566 Innovation 3", "Diags_S566_3"},
    {"S566_4", "S566_4_51", "S566 Innovation 4", "A566 Innovation 4", ""},
    {"S566_5", "S566_5_66", "S566 Innovation 5", "A566 Innovation 5", ""},
    {"S566_6", "S566_6_117", "S566 Innovation 6", "A566 Innovation 6", ""},
    {"S568", "PrintS568", "S568 OBRITC", "A568 OBRITC", "Diags_S568"},
    {"S568_2", "S568_2_116", "S568 OBRITC 2", "A568 OBRITC 2", ""},
};

TEST(OntarioCreditsLayout, PageRecordsAndDiagnostics) {
  for (const auto& w : kPages) {
    SCOPED_TRACE(w.page);
    // The record is what the page builder received for this page; the expectations read it without
    // running any calculation.
    const auto& rec = builtPage(w.page);
    EXPECT_EQ(rec.page.Name, w.page);
    EXPECT_EQ(rec.page.Width, 816);
    EXPECT_EQ(rec.page.Height, 1056);
    EXPECT_EQ(rec.page.PrnDepth, 1056);
    EXPECT_TRUE(rec.page.SplitPage);
    EXPECT_EQ(rec.page.PrintSelector, w.selector);
    EXPECT_EQ(rec.page.Title, w.title);
    EXPECT_EQ(rec.page.FTitle, w.frTitle);
    EXPECT_EQ(rec.page.Tooltip, w.title);
    EXPECT_EQ(rec.page.FTooltip, w.frTitle);
    EXPECT_EQ(rec.page.ValidityCell, "");
    // The print selector has to exist as a hidden cell of the same page, not just be named in the
    // page record.
    EXPECT_TRUE(rec.hiddenCell(w.selector)) << w.selector;
    // The first character tells whether the string is empty: S552 has a name here and takes the
    // first branch, S55 has "" and takes the second. The name itself is not compared.
    if (*w.diags) {
      // A fatal check, so that a page without registrations stops here, before the last call is
      // read; back() on an empty container is undefined.
      ASSERT_FALSE(rec.registered.empty());
      EXPECT_EQ(rec.diagsPage, w.page);
      EXPECT_EQ(rec.calls.back().kind, testing::Kind::Diags);  // the last call registers them
    } else {
      EXPECT_TRUE(rec.registered.empty());
    }
  }
}

// Every drawn element lies inside its page in both languages, labels carry both texts, no
// two fields or radio buttons overlap, and every field that takes typing is a tab stop.
TEST(OntarioCreditsLayout, ElementsInsideThePageWithBothTextsAndNoOverlap) {
  for (const auto& w : kPages) {
    SCOPED_TRACE(w.page);
    const auto& rec = builtPage(w.page);
    // The right and bottom edges may touch the page border: a box at x = 800 passes with a width
    // of 16 (816) and fails with 17. The limits are the page width and height expected in the test
    // above.
    auto inside = [](int x, int y, int wd, int h) { return x >= 0 && y >= 0 && x + wd <= 816 && y + h <= 1056; };
    // One list of boxes for each language, because an element can have another place or size in
    // French. Boxes are compared only within one language.
    std::vector<PageBox> en, fr;
    for (const auto& f : rec.fields) {
      en.push_back({f.Name, f.X, f.Y, f.Width, f.Height});
      fr.push_back({f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight});
      EXPECT_TRUE(inside(f.X, f.Y, f.Width, f.Height) && inside(f.frX, f.frY, f.FrWidth, f.FrHeight)) << f.Name;
      // The equality works both ways: a field that takes typing must be a tab stop, and a field
      // that does not must not be one.
      EXPECT_EQ(f.TabStop, f.DataEntry) << f.Name;
      EXPECT_GE(f.Height, 16) << f.Name;
    }
    // The buttons join the same lists as the fields, so a button lying over a field is found as
    // well as one lying over another button. A button has a French position but keeps its one
    // width and height.
    for (const auto& r : rec.radios) {
      en.push_back({r.Name, r.X, r.Y, r.Width, r.Height});
      fr.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
      EXPECT_EQ(r.TabStop, !r.IsCalculated) << r.Name;
    }
    // The inner loop starts after the outer index, so each pair is compared once and no box with
    // itself: three boxes give the pairs 0-1, 0-2 and 1-2.
    for (const auto* boxes : {&en, &fr})
      for (size_t i = 0; i < boxes->size(); ++i)
        for (size_t j = i + 1; j < boxes->size(); ++j)
          EXPECT_FALSE((*boxes)[i].overlaps((*boxes)[j])) << (*boxes)[i].what << " and " << (*boxes)[j].what;
    // Labels are held to the page borders and to having both texts, but they are not in the box
    // lists, so a label may touch a field.
    for (const auto& l : rec.labels) {
      EXPECT_TRUE(inside(l.X, l.Y, l.Width, l.Height) && inside(l.frX, l.frY, l.FrWidth, l.FrHeight)) << l.Text;
      // A label without text cannot be identified by it, so the message gives its position
      // instead.
      EXPECT_FALSE(l.Text.empty()) << "label at " << l.X << "," << l.Y;
      EXPECT_FALSE(l.FrText.empty()) << l.Text;
    }
  }
}

// Each yes/no line is a group of two of its own, named after its "yes" button.
TEST(OntarioCreditsLayout, YesNoLinesAreGroupsOfTwo) {
  // The expected GroupName has its own member since it is not in every row the name of the "yes"
  // button: on S566_5 the group is S566_5 and the button S566Line715.
  struct Group {
    const char *page, *group, *yes, *no;
  };
  // Both names of a row are looked up on the page of that row, so a pair cannot be split over two
  // pages.
  const Group groups[] = {
      {"S552", "S552Line150", "S552Line150", "S552_12"},
      {"S552", "S552Line200", "S552Line200", "S552_16"},
      {"S552", "S552Line210", "S552Line210", "S552_18"},
      {"S562", "S562", "S562Line150", "S562_22"},
      {"S562_2", "S562Line300", "S562Line300", "S562_2_2"},
      {"S562_2", "S562Line310", "S562Line310", "S562_2_4"},
      {"S562_2", "S562Line320", "S562Line320", "S562_2_6"},
      {"S562_2", "S562Line330", "S562Line330", "S562_2_8"},
      {"S564", "S564Line150", "S564Line150", "S564_22"},
      {"S564", "S564Line300", "S564Line300", "S564_42"},
      {"S564", "S564Line310", "S564Line310", "S564_44"},
      {"S564", "S564Line320", "S564Line320", "S564_46"},
      {"S564", "S564Line330", "S564Line330", "S564_48"},
      {"S566", "S566_100", "S566Line100", "S566_10"},
      {"S566", "S566_105", "S566Line105", "S566_12"},
      {"S566", "S566_110", "S566Line110", "S566_14"},
      {"S566", "S566_115", "S566Line115", "S566_16"},
      {"S566", "S566_120", "S566Line120", "S566_18"},
      {"S566_5", "S566_5", "S566Line715", "S566_5_58"},
      {"S568", "S568Line100", "S568Line100", "S568_8"},
      {"S568", "S568Line105", "S568Line105", "S568_10"},
      {"S568", "S568Line200", "S568Line200", "S568_12"},
      {"S566_6", "S566_6_87", "S566_6_87", "S566_6_88"},
      {"S566_6", "S566_6_111", "S566_6_111", "S566_6_112"},
  };
  // Counts the pairs of each page for the comparison with its total number of buttons after the
  // loop.
  std::map<std::string, unsigned> members;
  for (const auto& g : groups) {
    const auto& rec = builtPage(g.page);
    // Fatal, because a button that is not found would be dereferenced in the next lines.
    ASSERT_TRUE(rec.radio(g.yes) && rec.radio(g.no)) << g.group;
    EXPECT_EQ(rec.radio(g.yes)->GroupName, g.group);
    EXPECT_EQ(rec.radio(g.no)->GroupName, g.group);
    EXPECT_LE(std::abs(rec.radio(g.yes)->Y - rec.radio(g.no)->Y), 1) << g.group;
    ++members[g.page];
  }
  // Two buttons for each row: the five rows of S564 require 10 buttons. A button added without a
  // row breaks the equality. S566_6 has buttons outside its two pairs and gets its own total
  // below.
  for (const auto& [page, n] : members)
    if (page != "S566_6") EXPECT_EQ(builtPage(page).radios.size(), 2u * n) << page;
  EXPECT_EQ(builtPage("S566_6").radios.size(), 10u);
}

// Negative amounts and letters in amount cells, a percentage above 100 and a date of the
// wrong shape are refused by the cells' formatters.
TEST(OntarioCreditsLayout, BadKeysAreRefusedByTheCellsFormatters) {
  // Maps "page.cell" to the format string of the field, taken from the built pages, so the test
  // follows the format that a cell really has rather than a copy of it.
  std::map<std::string, std::string> format;
  for (const auto& w : kPages)
    for (const auto& f : builtPage(w.page).fields) format[std::string(w.page) + "." + f.Name] = f.TaxFormat;
  struct Typed {
    const char* cell;
    const char* text;
    EditCheck answer;
  };
  // The cell names must match the keys of the map exactly, with the page before the dot: a cell of
  // S552_2 is not found under S552.
  const Typed typed[] = {
      {"S55.S55Line180", "25000", EditCheck::Accepted},   {"S55.S55Line180", "-5", EditCheck::Refused},
      {"S55.S55Line280", "12a", EditCheck::Refused},      {"S552.S552Line170", "25", EditCheck::Accepted},
      {"S552.S552Line170", "150", EditCheck::Refused},    {"S552_2.S552_2_5", "-400000", EditCheck::Refused},
      {"S552_2.S552Pt4E1", "2013x", EditCheck::Refused},  {"S552_3.S552_3_22", "abc", EditCheck::Refused},
      {"S552_3.S552_3_42", "-3000", EditCheck::Refused},  {"S552_3.S552_3_21", "1234567890123", EditCheck::Refused},
      {"S562.S562Line240", "2013-1", EditCheck::Refused}, {"S562_2.S562Line400", "-1", EditCheck::Refused},
      {"S564_2.S564Line540", "x", EditCheck::Refused},     {"S564.S564Line170", "101", EditCheck::Refused},
      {"S566.S566Line200", "-1", EditCheck::Refused},      {"S566.S566Line205", "1x", EditCheck::Refused},
      {"S566_3.S566Line420", "300000", EditCheck::Accepted}, {"S566_5.S566LineGG", "-10", EditCheck::Refused},
      {"S566_6.S566_6_89", "abc", EditCheck::Refused},     {"S566_6.S566_6_15", "L1S", EditCheck::Accepted},
  };
  FormatContext ctx;
  for (const auto& t : typed) {
    // Without this fatal check a misspelt cell would go unnoticed at the lookup below, since
    // operator[] adds a missing key with an empty format and the test would go on with that.
    ASSERT_TRUE(format.count(t.cell)) << t.cell;
    // A new selection for each row, so no row depends on the one before it.
    TextRange selection;
    // The whole text is passed in one call, not key by key, and the answer is for that text as a
    // partial entry.
    EXPECT_EQ(formbankFormatter(format[t.cell])->isPartialStringValid(t.text, selection, ctx), t.answer)
        << t.cell << " " << t.text;
  }
}

}  // namespace
}  // namespace ld::ontariocredits
