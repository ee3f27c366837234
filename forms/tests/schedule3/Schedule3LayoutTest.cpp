// The two pages of schedule 3 as their layout builders build them: page records, element
// counts, every element inside its page in both languages, both texts on labels, no two fields
// on one spot, the tab order, the dividend row groups and what the formatters let a user type.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/PageCallRecorder.h"

namespace ld::schedule3tests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

struct PageCase {
  std::string name;
  int height;
  std::string selector, title, ftitle, diags;
  size_t fields, checks, hiddens, pfuncs, groupMembers;
};
void PrintTo(const PageCase& c, std::ostream* os) { *os << c.name; }

const PageCase kPages[] = {
    {"S3A", 1600, "PrintS3", "S3A Dividends", "A3A Dividendes", "S3A_InvalidBN210", 99, 28, 191, 1, 198},
    {"S3B", 1460, "S3B_143", "S3B Div-Paid", "A3B Div-payées", "InvalidBN", 116, 0, 69, 0, 81},
};

struct Box {
  int x, y, w, h;
};
bool overlap(const Box& a, const Box& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

class Schedule3Page : public ::testing::TestWithParam<PageCase> {};

TEST_P(Schedule3Page, RecordCountsAndScripts) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, c.name);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, c.height);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, c.selector);
  EXPECT_EQ(p.Title, c.title);
  EXPECT_EQ(p.FTitle, c.ftitle);
  EXPECT_EQ(p.Tooltip, c.title);
  EXPECT_EQ(p.FTooltip, c.ftitle);
  EXPECT_EQ(rec.count(Kind::Field), c.fields);
  EXPECT_EQ(rec.count(Kind::Check), c.checks);
  EXPECT_EQ(rec.count(Kind::Null), c.hiddens);
  EXPECT_EQ(rec.count(Kind::PageFunction), c.pfuncs);
  EXPECT_EQ(rec.grouped, static_cast<int>(c.groupMembers));
  EXPECT_NE(rec.hiddenCell(c.selector), nullptr);
  // The page's diagnostics list is registered once, last.
  ASSERT_EQ(rec.registered.size(), 1u);
  ASSERT_FALSE(rec.diags.empty());
  EXPECT_EQ(rec.diags.front().Identifier, c.diags);
  EXPECT_EQ(rec.calls.back().kind, Kind::Diags);

  for (auto& f : rec.fields) {
    SCOPED_TRACE(f.Name);
    EXPECT_EQ(f.ScriptSel.empty() ? std::string() : f.ScriptSel, f.HasScript ? c.name + "_" + f.Name + "_Script:" : "");
    if (f.IsCalculated) EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop);
    if (f.DataEntry) EXPECT_TRUE(f.TabStop);
    EXPECT_EQ(f.Language, "Both");
  }
  for (auto& h : rec.nulls)
    if (h.Name != "ashPageFunctionField1") EXPECT_EQ(h.ScriptSel, c.name + "_" + h.Name + "_Script:");
}

TEST_P(Schedule3Page, ElementsInsideLabelsInBothLanguagesNoOverlaps) {
  const PageCase& c = GetParam();
  const PageCallRecorder& rec = built(c.name);
  const int W = rec.page.Width, H = rec.page.Height;
  auto inside = [&](const std::string& what, int x, int y, int w, int h) {
    EXPECT_TRUE(x >= 0 && y >= 0 && w > 0 && h > 0 && x + w <= W && y + h <= H)
        << what << " at " << x << "," << y << " " << w << "x" << h;
  };
  struct Spot {
    std::string name;
    Box en, fr;
  };
  std::vector<Spot> spots;
  for (auto& f : rec.fields) {
    inside(f.Name, f.X, f.Y, f.Width, f.Height);
    inside(f.Name + " (French)", f.frX, f.frY, f.FrWidth, f.FrHeight);
    spots.push_back({f.Name, {f.X, f.Y, f.Width, f.Height}, {f.frX, f.frY, f.FrWidth, f.FrHeight}});
  }
  for (auto& k : rec.checks) {
    inside(k.Name, k.X, k.Y, k.Width, k.Height);
    spots.push_back({k.Name, {k.X, k.Y, k.Width, k.Height}, {k.frX, k.frY, k.Width, k.Height}});
  }
  for (auto& l : rec.labels) {
    inside(l.Name + " " + l.Text, l.X, l.Y, l.Width, l.Height);
    inside(l.Name + " " + l.FrText + " (French)", l.frX, l.frY, l.FrWidth, l.FrHeight);
    EXPECT_TRUE(!l.Text.empty() && !l.FrText.empty()) << l.Name;
  }
  for (size_t i = 0; i < spots.size(); ++i)
    for (size_t j = i + 1; j < spots.size(); ++j) {
      EXPECT_FALSE(overlap(spots[i].en, spots[j].en)) << spots[i].name << " and " << spots[j].name;
      EXPECT_FALSE(overlap(spots[i].fr, spots[j].fr)) << spots[i].name << " and " << spots[j].name << " (French)";
    }
}

INSTANTIATE_TEST_SUITE_P(Pages, Schedule3Page, ::testing::ValuesIn(kPages),
                         [](const auto& info) { return info.param.name; });

std::string n(const char* prefix, int v) { return prefix + std::to_string(v); }

// The tab order of page 1: columns C and D row by row, E to H row by row, then the data-entry
// rows and the subject-corporation box; of page 2: line 320, lines 510 to 540, the payee
// grid row by row, lines 450 and 450a.
TEST(Schedule3Layout, TabOrder) {
  std::vector<std::string> a;
  for (int k = 1; k <= 9; ++k) {
    a.push_back(n("PayerBN", k));
    a.push_back(n("S3A_", 16 + 17 * (k - 1)));
  }
  for (int k = 1; k <= 9; ++k) {
    const int c = 8 * (k - 1);
    for (std::string s : {n("S3A_", 183 + c), n("DivReceived", k), n("S3A_", 187 + c), n("S3A_", 188 + c)})
      a.push_back(s);
  }
  for (int k = 1; k <= 9; ++k) {
    const int c = 8 * (k - 1);
    for (std::string s : {n("Dividend", k), n("Connected", k), n("S3A_", 184 + c), n("S3A_", 185 + c)})
      a.push_back(s);
  }
  a.push_back("S3A_267");
  EXPECT_EQ(built("S3A").tabStops(), a);

  std::vector<std::string> b{"S3Line320", "S3Line510", "S3Line520", "S3Line530", "S3Line540"};
  for (int k = 1; k <= 9; ++k) {
    const int c = 9 * (k - 1);
    for (std::string s : {n("Payee", k), n("PayeeBN", k), n("S3B_", 34 + c), n("S3B_", 35 + c), n("S3B_", 36 + c)})
      b.push_back(s);
  }
  b.push_back("S3Line450");
  b.push_back("S3Line450a");
  EXPECT_EQ(built("S3B").tabStops(), b);
}

// The printed part of each page ends at the print depth: the data-entry band lies below it,
// between the do-not-print markers; the printed copies of the entries stand above it.
TEST(Schedule3Layout, EntryBandsLieBelowThePrintedPage) {
  for (const char* cell : {"Dividend1", "Dividend9"}) EXPECT_GT(built("S3A").field(cell)->Y, 1056) << cell;
  EXPECT_GT(built("S3A").check("S3A_267")->Y, 1056);
  for (const char* cell : {"seeCalc42", "seeCalc84", "seeCalc103", "S3ColumnI", "S3A_269"})
    EXPECT_LT(built("S3A").field(cell)->Y + 16, 1056) << cell;
  for (const char* cell : {"Payee1", "S3B_108", "S3Line450a", "S3BPageNo"}) EXPECT_GT(built("S3B").field(cell)->Y, 1052) << cell;
  for (const char* cell : {"seeCalc104", "seeCalc112", "seeCalc139", "S3ColumnD", "PtIVTax", "S3B_139"})
    EXPECT_LT(built("S3B").field(cell)->Y + 16, 1052) << cell;
}

// What a user may type: the field's own formatter decides.
TEST(Schedule3Input, TypingIsCheckedByTheFieldsFormatter) {
  struct Typed {
    const char *page, *cell;
    std::string text;
    EditCheck answer;
  };
  const Typed typed[] = {
      {"S3A", "DivReceived1", "-5", EditCheck::Refused},  // no negative amounts
      {"S3A", "S3A_183", "12a", EditCheck::Refused},      // letters
      {"S3A", "S3A_187", "123456789012", EditCheck::Accepted},
      {"S3A", "S3A_188", "1234567890123", EditCheck::Refused},  // at most 12 characters
      {"S3A", "Dividend1", "Maple Holdings Ltd.", EditCheck::Accepted},
      {"S3B", "S3B_35", "-1", EditCheck::Refused},
      {"S3B", "S3Line450", "45000", EditCheck::Accepted},
      {"S3B", "S3Line320", "x", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string(t.page) + "." + t.cell + " '" + t.text + "'");
    const UserEntryFieldArgs* f = built(t.page).field(t.cell);
    ASSERT_NE(f, nullptr);
    TaxFormatterPtr fmt = formbankFormatter(f->TaxFormat);
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(t.text, selection, ctx), t.answer);
  }
}

}  // namespace
}  // namespace ld::schedule3tests
