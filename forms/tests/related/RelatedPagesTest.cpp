// The pages of schedules 9, 91 and 97: schedule 9's rows, schedule 91's diagnostics and tab
// order, and what a user may type into their cells (the properties every page holds are
// checked with every page).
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

namespace ld::relatedtests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// Schedule 9's rows: a group of 15 records of 13 fields, nine tab stops a row in column order.
TEST(Schedule9Layout, RowGroupTabOrderAndCombos) {
  const PageCallRecorder& rec = built("S9");
  EXPECT_EQ(rec.grouped, 15 * 13);
  std::vector<std::string> tabs;
  for (int k = 1; k <= 15; ++k)
    for (int d : {1, 2, 3, 4, 5, 6, 7, 8, 9}) tabs.push_back("Related" + std::to_string(k) + std::to_string(d));
  // Combo boxes always join the tab chain, in creation order with the entry fields.
  std::vector<std::string> chain;
  for (auto& c : rec.calls)
    if ((c.kind == Kind::Field && rec.fields[c.index].TabStop) || c.kind == Kind::Combo) chain.push_back(c.name);
  EXPECT_EQ(chain, tabs);
  const ComboboxArgs* country = rec.combo("Related152");
  const ComboboxArgs* code = rec.combo("Related154");
  ASSERT_TRUE(country && code);
  EXPECT_EQ(country->CollectionName, "Countries");
  EXPECT_EQ(country->ValueIndex, 0);
  EXPECT_EQ(country->DisplayIndex, 1);
  EXPECT_EQ(code->CollectionName, "Relationships");
  EXPECT_EQ(code->DisplayIndex, 0);
  EXPECT_EQ(country->Y, 215 + 32 * 14);
  // Row numbers are calculated; the fifteenth row's has its own name.
  const UserEntryFieldArgs* last = rec.field("RowID9");
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(last->TaxFormat, "NumericFormatter4");
  EXPECT_EQ(last->Y, 216 + 32 * 14);
  EXPECT_NE(rec.field("S9_226"), nullptr);
  EXPECT_EQ(rec.hiddenCell("S9_245")->TaxFormat, "TextFormatter3");
  EXPECT_EQ(rec.hiddenCell("S9_354")->TaxFormat, "NumericFormatter1");
  EXPECT_EQ(rec.label("S9_363")->FrText, "SOCIETES LIEES ET SOCIETES ASSOCIEES");
  EXPECT_TRUE(rec.label("S9_407")->Inverted);
}

// Schedule 91 registers its two diagnostics, last on its page; no other page registers any.
TEST(Schedule91Layout, DiagnosticsAndTabOrder) {
  const PageCallRecorder& rec = built("S91");
  ASSERT_EQ(rec.count(Kind::Diags), 1u);
  EXPECT_EQ(rec.calls.back().kind, Kind::Diags);
  ASSERT_EQ(rec.diags.size(), 2u);
  EXPECT_EQ(rec.diags[0].Identifier, "S91_106");
  EXPECT_EQ(rec.diags[1].Identifier, "TypeOfBusiness");
  for (const char* p : {"S9", "S91_2", "S97", "S97_2"}) EXPECT_EQ(built(p).count(Kind::Diags), 0u) << p;
  std::vector<std::string> tabs{"S91Line105", "S91Line110"};
  for (int k : {5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 17, 18}) tabs.push_back("S91_" + std::to_string(k));
  for (int k = 24; k <= 33; ++k) tabs.push_back("S91_" + std::to_string(k));
  for (const char* c : {"S91Line113", "S91Line115", "S91Line116", "S91Line117", "S91Line118", "S91Line135",
                        "S91Line146", "S91Line1551", "S91Line1581", "S91Line1591"})
    tabs.push_back(c);
  std::vector<std::string> got = rec.tabStops();
  got.resize(std::min(got.size(), tabs.size()));
  EXPECT_EQ(got, tabs);
  EXPECT_EQ(rec.tabStops().size(), tabs.size() + 27);
  EXPECT_EQ(built("S91_2").grouped, 10 * 5 + 5);
}

// What a user may type: each field's own formatter decides.
TEST(RelatedInput, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"S9.Related15", "1000", EditCheck::Accepted},
      {"S9.Related15", "-5", EditCheck::Refused},  // no negative share counts
      {"S9.Related15", "12a", EditCheck::Refused},
      {"S9.Related16", "100", EditCheck::Accepted},
      {"S9.Related16", "101", EditCheck::Refused},  // a percentage above 100
      {"S9.Related19", "x", EditCheck::Refused},
      {"S9.Related19", "250000", EditCheck::Accepted},
      {"S9.Related11", std::string(60, 'a'), EditCheck::Accepted},
      {"S9.Related13", "NR", EditCheck::Accepted},
      {"S91.S91Line115", "-1", EditCheck::Refused},
      {"S91.S91Line118", "12a", EditCheck::Refused},
      {"S91_2.S91_2_53", "-100", EditCheck::Refused},  // proceeds are never negative
      {"S91_2.S91_2_54", "-100", EditCheck::Accepted},  // a cost may be
      {"S91_2.S91Line160", "3", EditCheck::Accepted},
      {"S9.Related13", "123456789RC0001", EditCheck::Accepted},
  });
}

}  // namespace
}  // namespace ld::relatedtests
