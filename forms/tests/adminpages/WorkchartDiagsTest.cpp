// The associated corporations work chart registers its diagnostics as records of the
// diagnostics page, each pointing at a cell of the chart or at no cell.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"

namespace ld::admintests {
namespace {

TEST(Workchart, DiagnosticsBelongToTheDiagsPage) {
  const testing::PageCallRecorder& rec = testing::builtPage("AssociateWorkchart");
  ASSERT_EQ(rec.registeredPages, std::vector<std::string>{"AssociateWorkchart"});
  ASSERT_FALSE(rec.registered[0].empty());
  size_t pointing = 0;
  for (const DiagnosticInfoArgs& d : rec.registered[0]) {
    SCOPED_TRACE(d.Identifier);
    EXPECT_EQ(d.Form, "Diags");
    EXPECT_EQ(d.Page, "Diags");
    ASSERT_EQ(d.targets.size(), 1u);
    const TargetInfoArgs& t = d.targets[0];
    EXPECT_EQ(t.PageLink.empty(), t.ElementLink.empty());
    if (t.PageLink.empty()) continue;
    ++pointing;
    EXPECT_EQ(t.PageLink, "AssociateWorkchart");
    EXPECT_TRUE(rec.field(t.ElementLink)) << t.ElementLink;
  }
  EXPECT_GT(pointing, 0u);
}

}  // namespace
}  // namespace ld::admintests
