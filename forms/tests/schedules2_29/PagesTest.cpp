// The seven pages as their builders lay them out: size, print selector, titles, how many
// cells of each kind, the row groups and the tab chain of the list pages.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::schedules2_29 {
namespace {

using testing::builtPage;
using testing::Kind;

struct PageCase {
  const char *page, *selector, *title, *frTitle;
  int width, height;
  size_t fields, hidden, checks, combos, scriptLabels;
  int grouped;
};

// Counts from the pages' element tables: schedule 28 has 61 fields, 153 hidden cells and 22
// boxes, its row group 140 registrations; schedule 29 29 fields, 75 hidden cells, 8 lists.
const PageCase kPages[] = {
    {"S2", "PrintT2S2", "S2 Charities", "A2 Charités", 816, 1056, 24, 5, 0, 0, 3, 0},
    {"S2_2", "S2_2_33", "S2 Gifts continued", "A2 Dons suite", 816, 1056, 31, 2, 0, 0, 0, 0},
    {"S2_3", "S2_3_164", "S2 Gifts of medicine", "A2 Dons de médicaments", 816, 1056, 71, 2, 0, 0, 0, 0},
    {"S2_S", "S2_S_142", "S2 Schedule of gifts", "A2 Annexe des dons", 816, 1056, 140, 2, 0, 0, 0, 0},
    {"S28", "S28_217", "S28 Not associated", "A28 Non associé", 816, 1056, 61, 153, 22, 0, 3, 140},
    {"S29", "S29_124", "S29 Non-residents", "A29 Non résidents", 1056, 816, 29, 75, 0, 8, 3, 80},
    {"S307", "Print307", "S307", "S307", 814, 1054, 24, 1, 0, 0, 0, 0},
};

TEST(Schedules2To307Pages, RecordAndCells) {
  for (const PageCase& c : kPages) {
    SCOPED_TRACE(c.page);
    const auto& rec = builtPage(c.page);
    EXPECT_EQ(rec.page.PrintSelector, c.selector);
    EXPECT_EQ(rec.page.Title, c.title);
    EXPECT_EQ(rec.page.FTitle, c.frTitle);
    EXPECT_EQ(rec.page.Width, c.width);
    EXPECT_EQ(rec.page.Height, c.height);
    EXPECT_EQ(rec.count(Kind::Field), c.fields);
    EXPECT_EQ(rec.count(Kind::Null), c.hidden);
    EXPECT_EQ(rec.count(Kind::Check), c.checks);
    EXPECT_EQ(rec.count(Kind::Combo), c.combos);
    EXPECT_EQ(rec.count(Kind::ScriptLabel), c.scriptLabels);
    EXPECT_EQ(rec.grouped, c.grouped);
    // A calculated field has its script and no tab stop; an entry field no script.
    for (auto& f : rec.fields) {
      if (f.IsCalculated) {
        EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop) << f.Name;
      }
      if (f.DataEntry && !f.HasScript) {
        EXPECT_TRUE(f.TabStop) << f.Name;
      }
    }
  }
}

// The tab chains of the entry pages, first stops in order.
TEST(Schedules2To307Pages, TabChains) {
  struct Chain {
    const char* page;
    std::vector<std::string> first;
  };
  const Chain chains[] = {
      {"S2", {"S2Line250", "S2Line255", "S2CGains", "S2Line227", "S2Line230", "S2LineL", "S2LineM", "S2_25"}},
      {"S2_2", {"S2Line350", "S2Line310", "S2Line355", "S2Line450", "S2Line410", "S2Line455", "S2Line550"}},
      {"S2_3", {"S2Line650", "S2Line602", "S2Line601", "S2Line600", "S2Line655", "S2_3_17", "S2_3_19", "S2_3_74"}},
      {"S2_S", {"S2Name1", "S2RN1", "S2Gift1", "S2Name2"}},
      {"S28", {"S28Line20", "S28Line1001", "S28Line2001", "S28NR1", "S28Line1002"}},
      {"S29", {"S29_5", "S29_6", "S29_7", "S29_8", "S29_13", "S29_16", "S29_20", "S29_21", "S29_24", "S29_34"}},
  };
  for (const Chain& c : chains) {
    SCOPED_TRACE(c.page);
    const auto& rec = builtPage(c.page);
    std::vector<std::string> stops;
    for (auto& call : rec.calls) {
      bool tab = false;
      if (auto* f = rec.field(call.name); f && call.kind == Kind::Field) tab = f->TabStop;
      if (auto* k = rec.check(call.name); k && call.kind == Kind::Check) tab = k->TabStop;
      if (auto* k = rec.combo(call.name); k && call.kind == Kind::Combo) tab = true;
      if (tab && stops.size() < c.first.size()) stops.push_back(call.name);
    }
    EXPECT_EQ(stops, c.first);
  }
}

}  // namespace
}  // namespace ld::schedules2_29
