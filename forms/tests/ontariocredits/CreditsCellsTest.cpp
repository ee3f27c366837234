// The pages of schedule 55 and of the Ontario credit schedules: their yes/no groups and the
// keys their cells refuse (their layout is checked with every page).
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/TypedKeys.h"

namespace ld::ontariocredits {
namespace {

using testing::builtPage;


// Each yes/no line is a group of two of its own, named after its "yes" button.
TEST(OntarioCredits, YesNoLinesAreGroupsOfTwo) {
  // The group name is kept apart from the name of the "yes" button because the two differ in some
  // rows: S562Line150 belongs to group S562, and S566Line100 to S566_100.
  struct Group {
    const char *page, *group, *yes, *no;
  };
  // Each row stands for two radio buttons. The rows of a page are counted below against the
  // buttons it really has, so a yes/no line added to one of these pages needs a row here too.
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
  // Rows seen for each page; the first increment of a page starts from 0.
  std::map<std::string, unsigned> members;
  for (const auto& g : groups) {
    const auto& rec = builtPage(g.page);
    // This check is fatal because the lines after it dereference both buttons. A missing button
    // therefore ends the test, and the rows after it are not checked.
    ASSERT_TRUE(rec.radio(g.yes) && rec.radio(g.no)) << g.group;
    EXPECT_EQ(rec.radio(g.yes)->GroupName, g.group);
    EXPECT_EQ(rec.radio(g.no)->GroupName, g.group);
    // The two buttons must stand on the same line, with one unit of vertical difference allowed:
    // 300 and 301 pass, 300 and 302 fail.
    EXPECT_LE(std::abs(rec.radio(g.yes)->Y - rec.radio(g.no)->Y), 1) << g.group;
    ++members[g.page];
  }
  // This catches buttons that no row describes. S552 has three rows, so it must have exactly 6
  // buttons; a seventh fails even though the three pairs are right. S566_6 is left out because it
  // has buttons beyond its listed pairs.
  for (const auto& [page, n] : members)
    if (page != "S566_6") {
      EXPECT_EQ(builtPage(page).radios.size(), 2u * n) << page;
    }
  // The two listed pairs account for 4 of these 10 buttons, so the total is given as a fixed
  // number.
  EXPECT_EQ(builtPage("S566_6").radios.size(), 10u);
}

// Negative amounts and letters in amount cells, a percentage above 100 and a date of the
// wrong shape are refused by the cells' formatters.
TEST(OntarioCredits, BadKeysAreRefusedByTheFormatters) {
  // Each entry gives page.cell, the text typed and the expected answer. The accepted entries
  // matter as much as the refused ones: S55Line180 must take 25000 and refuse -5, so a cell that
  // refused everything would fail.
  testing::expectTypedKeys({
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
  });
}

}  // namespace
}  // namespace ld::ontariocredits
