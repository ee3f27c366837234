// The layout check on the small page: clean as drawn, and each kind of fault found when a
// label is moved into another element's place, in the language it is moved in.
#include <gtest/gtest.h>

#include "engine/elements/GenHelper.h"
#include "engine/views/LayoutCheck.h"
#include "engine/views/tests/ViewTestKit.h"
#include "options/OptionsMgr.h"

namespace ld::test {
namespace {

std::string joined(const std::vector<LayoutProblem>& problems) {
  std::string out;
  for (const auto& p : problems) out += p.element + ": " + p.problem + "\n";
  return out;
}

TEST_F(ViewTest, FindsTextsOverCellsTextsAndTheEdge) {
  for (const char* language : {"English", "French"}) {
    setLanguage(language);
    view().adjustProperties();
    EXPECT_EQ(joined(checkPageLayout(view())), "") << language;
  }
  struct Case {
    const char* what;
    ViewRect english, french;
    const char* found;  // a part of the English problem; the French one is the same
  };
  // "Amount owing" of Font1 stands at 30,75 in points (40,100 form units).
  const Case cases[] = {
      {"over the amount cell", {370, 75, 120, 15}, {385, 80, 120, 15}, "over cell Amount"},
      {"over the line number", {0, 75, 60, 15}, {0, 75, 60, 15}, "over label \"101\""},
      {"past the right edge", {580, 450, 300, 15}, {580, 450, 300, 15}, "past the page's edge"},
      {"clear of everything", {30, 500, 200, 15}, {30, 500, 200, 15}, nullptr},
  };
  for (const Case& c : cases) {
    auto spec = std::make_shared<PageViewSpec>(*GenHelper::shared().buildPageView(*doc, "V1", 0, doc->forms.at("V1").get()));
    for (auto& l : spec->labels)
      if (l->text == "Amount owing") {
        l = std::make_shared<ViewSpec>(*l);
        l->english = c.english;
        l->french = c.french;
      }
    PageView moved(&pageDoc(), spec);
    for (const char* language : {"English", "French"}) {
      setLanguage(language);
      moved.adjustProperties();
      const std::string found = joined(checkPageLayout(moved));
      if (c.found)
        EXPECT_NE(found.find(c.found), std::string::npos) << c.what << " in " << language << ":\n" << found;
      else
        EXPECT_EQ(found, "") << c.what << " in " << language;
    }
  }
  setLanguage("English");
}

}  // namespace
}  // namespace ld::test
