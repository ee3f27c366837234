// The Alberta associates page: its rows tab along, then down (the properties every page holds
// are checked with every page).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"

namespace ld::albertasbd {
namespace {

using testing::PageCallRecorder;

// The associates' rows follow the work chart, seven copies a copy of the form, and the
// keyboard moves along a row before going down.
TEST(AssociatesPage, RowsTabAlongThenDown) {
  const PageCallRecorder& rec = testing::builtPage("AT2_2");
  std::vector<std::string> want;
  for (int i = 0; i < 7; ++i)
    for (const char* c : {"AlbertaAssociate", "AlbertaCAN", "ABAssPerCent"}) want.push_back(c + std::to_string(i));
  EXPECT_EQ(rec.tabStops(), want);
}

}  // namespace
}  // namespace ld::albertasbd
