// Print order, tab order and the page-number map.
#include <gtest/gtest.h>

#include <set>

#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

namespace ld {
namespace {

// One const loader serves all the tests here, so filling a list or map must not need to change the
// loader.
const PackageDataLoaderImplEOLT2T22013& loader() {
  static const PackageDataLoaderImplEOLT2T22013 instance;
  return instance;
}

TEST(Sequences, PrintSequenceHas184NamesAndAppends) {
  std::vector<std::string> seq;
  loader().initializePrintSequence(seq);
  ASSERT_EQ(seq.size(), 184u);
  // A set drops duplicates, so an equal size proves that no name is repeated.
  EXPECT_EQ(std::set<std::string>(seq.begin(), seq.end()).size(), 184u);
  const std::pair<size_t, const char*> at[] = {{1, "DoNotSubmit"}, {10, "T661"},    {25, "T2_1"},
                                               {45, "S1"},          {89, "G100"},    {116, "S500_9"},
                                               {157, "AT100"},      {184, "AssociateWorkchart"}};
  // Positions count from 1, so position 184 reads seq[183].
  for (const auto& [pos, name] : at) EXPECT_EQ(seq[pos - 1], name) << pos;

  // The second call must add to the list, not replace it: 184 + 184 = 368, and the second copy
  // starts at index 184.
  loader().initializePrintSequence(seq);
  ASSERT_EQ(seq.size(), 368u);
  EXPECT_EQ(seq[184], "DoNotSubmit");
  EXPECT_EQ(seq[367], "AssociateWorkchart");
}

TEST(Sequences, DisplaySequenceKeepsWhatTheListHeld) {
  std::vector<std::string> seq = {"Mine"};
  loader().initializeDisplaySequence(seq);
  EXPECT_EQ(seq, (std::vector<std::string>{"Mine", "G100", "G125", "G140", "S1", "S3A", "S8", "S50", "T2_1", "Assoc",
                                           "H1", "T7B"}));
}

TEST(Sequences, PageNumberMap) {
  // "70" must be overwritten and "other" left alone, so the size is 599 page numbers plus this one
  // foreign key, 600.
  std::map<std::string, std::string> pages = {{"70", "stale"}, {"other", "kept"}};
  loader().initializeMacPages(pages);
  EXPECT_EQ(pages.size(), 600u);
  EXPECT_EQ(pages["other"], "kept");
  const std::pair<const char*, const char*> cases[] = {
      {"1", "T2_1"},   {"2", "T2_2"},     {"10", "S1"},       {"24", "S5_2"},     {"70", "S24"},
      {"135", "S91"},  {"178", "S383_2"}, {"198", "S500_9"},  {"307", "T2DDF"},   {"351", "H1"},
      {"404", "BCR_3"}, {"109", "PAGE_NONE"}, {"113", "PAGE_NONE"}, {"400", "PAGE_NONE"}, {"599", "PAGE_NONE"}};
  for (const auto& [number, page] : cases) EXPECT_EQ(pages[number], page) << number;
  // Uses count() because operator[] would insert the key it looks for.
  EXPECT_EQ(pages.count("0"), 0u);
  EXPECT_EQ(pages.count("600"), 0u);
  EXPECT_EQ(pages.count("007"), 0u);

  size_t none = 0;
  std::set<std::string> named;
  for (int i = 1; i <= 599; ++i) {
    const std::string& page = pages[std::to_string(i)];
    if (page == "PAGE_NONE") ++none;
    else named.insert(page);
  }
  // The two counts add up to 599, so no named page has two numbers.
  EXPECT_EQ(none, 326u);
  EXPECT_EQ(named.size(), 273u);
}

}  // namespace
}  // namespace ld
