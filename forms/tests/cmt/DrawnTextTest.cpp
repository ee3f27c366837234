// The drawn pages of schedules 53 (continuation form), 510 and 511: no drawn text or line
// number lies over a value cell, in either language, and every calculated cell is computed
// (scripted, not entered, no tab stop).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::cmttests {
namespace {

using testing::builtPage;
using testing::PageBox;

TEST(DrawnPages, TextsClearOfValueCells) {
  for (const char* page : {"S53_3", "S53_4", "S53_5", "S510", "S510_2", "S510_3", "S510_4", "S510_5", "S510_6",
                           "S511"}) {
    SCOPED_TRACE(page);
    const auto& rec = builtPage(page);
    EXPECT_GT(rec.fields.size(), 0u);
    for (bool french : {false, true}) {
      std::vector<PageBox> cells, texts;
      for (auto& f : rec.fields) {
        if (!f.Visible) continue;
        cells.push_back(french ? PageBox{f.Name, f.frX, f.frY, f.FrWidth, f.FrHeight}
                               : PageBox{f.Name, f.X, f.Y, f.Width, f.Height});
        if (f.IsCalculated) {
          EXPECT_TRUE(f.HasScript && !f.DataEntry && !f.TabStop) << f.Name;
        }
      }
      for (auto& c : rec.checks) cells.push_back({c.Name, c.frX, c.frY, c.Width, c.Height});
      for (auto& r : rec.radios) cells.push_back({r.Name, r.frX, r.frY, r.Width, r.Height});
      for (auto& l : rec.labels)
        texts.push_back(french ? PageBox{l.FrText, l.frX, l.frY, l.FrWidth, l.FrHeight}
                               : PageBox{l.Text, l.X, l.Y, l.Width, l.Height});
      for (auto& l : rec.scriptLabels)
        texts.push_back(french ? PageBox{l.Name, l.frX, l.frY, l.FrWidth, l.FrHeight}
                               : PageBox{l.Name, l.X, l.Y, l.Width, l.Height});
      for (auto& t : texts)
        for (auto& c : cells) EXPECT_FALSE(t.overlaps(c)) << (french ? "French " : "") << "\"" << t.what << "\" over " << c.what;
    }
  }
}

}  // namespace
}  // namespace ld::cmttests
