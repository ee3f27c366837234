// The two pages of schedule 3: the tab order, the entry bands below the printed page and what
// the formatters let a user type (their layout is checked with every page).
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "forms/formbank/Formbank.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::schedule3tests {
namespace {

using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

std::string n(const char* prefix, int v) { return prefix + std::to_string(v); }

// The tab order of page 1: columns C and D row by row, E to H row by row, then the data-entry
// rows and the subject-corporation box; of page 2: line 320, lines 510 to 540, the payee
// grid row by row, lines 450 and 450a.
TEST(Schedule3Cells, TabOrder) {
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
// from the do-not-print marker there on; the printed copies of the entries stand above it.
TEST(Schedule3Cells, EntryBandsLieBelowThePrint) {
  const struct {
    const char* page;
    std::vector<std::string> entries, printed;
  } pages[] = {
      {"S3A", {"Dividend1", "Dividend9", "S3A_267"}, {"seeCalc42", "seeCalc84", "seeCalc103", "S3ColumnI", "S3A_269"}},
      {"S3B", {"Payee1", "S3B_108", "S3Line450a", "S3BPageNo"},
       {"seeCalc104", "seeCalc112", "seeCalc139", "S3ColumnD", "PtIVTax", "S3B_139"}},
  };
  for (const auto& p : pages) {
    SCOPED_TRACE(p.page);
    const PageCallRecorder& rec = built(p.page);
    auto top = [&](const std::string& cell) {
      if (const UserEntryFieldArgs* f = rec.field(cell)) return f->Y;
      const CheckBoxArgs* c = rec.check(cell);
      EXPECT_TRUE(c) << cell;
      return c ? c->Y : 0;
    };
    int lowestPrinted = 0, highestEntry = rec.page.Height;
    for (const std::string& cell : p.printed) {
      EXPECT_LE(top(cell) + 16, rec.page.PrnDepth) << cell;
      lowestPrinted = std::max(lowestPrinted, top(cell) + 16);
    }
    for (const std::string& cell : p.entries) highestEntry = std::min(highestEntry, top(cell));
    EXPECT_LT(lowestPrinted, highestEntry);
    EXPECT_GE(highestEntry, rec.page.PrnDepth - 4) << "the band starts at the print depth's do-not-print marker";
  }
}

// What a user may type: the field's own formatter decides.
TEST(Schedule3Cells, TypingIsCheckedByTheFormatter) {
  testing::expectTypedKeys({
      {"S3A.DivReceived1", "-5", EditCheck::Refused},  // no negative amounts
      {"S3A.S3A_183", "12a", EditCheck::Refused},      // letters
      {"S3A.S3A_187", "123456789012", EditCheck::Accepted},
      {"S3A.S3A_188", "1234567890123", EditCheck::Refused},  // at most 12 characters
      {"S3A.Dividend1", "Maple Holdings Ltd.", EditCheck::Accepted},
      {"S3B.S3B_35", "-1", EditCheck::Refused},
      {"S3B.S3Line450", "45000", EditCheck::Accepted},
      {"S3B.S3Line320", "x", EditCheck::Refused},
  });
}

}  // namespace
}  // namespace ld::schedule3tests
