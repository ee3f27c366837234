// The pages of schedules 1, 16, 18 and 19: schedule 1's cell kinds, schedule 19's rows and what
// a user may type (the properties every page holds are checked with every page).
#include <gtest/gtest.h>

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

namespace ld::scheduletests {
namespace {

using testing::Kind;
using testing::PageCallRecorder;

const PageCallRecorder& built(const std::string& page) { return testing::builtPage(page); }

// Schedule 1, page 1: the kinds and flags of a sample of its cells.
TEST(Schedule1Layout, CellKinds) {
  const PageCallRecorder& rec = built("S1");
  struct FieldCase {
    std::string name, format, jump;
    bool dataEntry, calculated, zs;
  };
  const FieldCase cases[] = {
      {"NetEarnings", "CurrencyFormatter13", "", false, true, false},
      {"S1Line101", "CurrencyFormatter6", "G140.G140_G9990", false, true, true},
      {"S1Line103", "CurrencyFormatter1", "", true, false, true},
      {"S1Line112", "CurrencyFormatter2", "S2.S2Line210,S2_2.S2Line310,S2_2.S2Line410,S2_2.S2Line510", false, true,
       true},
      {"S1Line114", "CurrencyFormatter1", "", true, false, true},
      {"S1_26", "CurrencyFormatter1", "G9367.G9367_8523", true, false, true},
      {"S1CCA", "CurrencyFormatter2", "S8.CCA", false, true, true},
      {"S1Line499", "CurrencyFormatter2", "S1_3.S1Deductions", false, true, true},
      {"NetIncome", "CurrencyFormatter2", "", false, true, true},
      {"FarmIncome", "CurrencyFormatter6", "", false, true, true},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.name);
    const UserEntryFieldArgs* f = rec.field(c.name);
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_EQ(f->JumpPageName, c.jump);
    EXPECT_EQ(f->DataEntry, c.dataEntry);
    EXPECT_EQ(f->IsCalculated, c.calculated);
    EXPECT_EQ(f->ZSuppress, c.zs);
    EXPECT_EQ(f->HAlign, 3);
    EXPECT_EQ(f->VAlign, c.dataEntry ? 3 : 2);
    // The three inputs with a default hold a script.
    EXPECT_EQ(f->HasScript, c.calculated || c.name == "S1Line114" || c.name == "S1_26");
  }
  const CheckBoxArgs* rfl = rec.check("S1_67");
  ASSERT_NE(rfl, nullptr);
  EXPECT_TRUE(rfl->DataEntry && rfl->TabStop && !rfl->IsCalculated && rfl->Script.empty());
  EXPECT_EQ(rec.hiddenCell("S1_165")->TaxFormat, "TextFormatter3");
  EXPECT_EQ(rec.hiddenCell("S1_166")->TaxFormat, "DefaultFormatter3");
  // Line-number boxes are inverted; the heading and the footer carry the form's texts.
  const LabelArgs* box = nullptr;
  for (auto& l : rec.labels)
    if (l.Text == "403") box = &l;
  ASSERT_NE(box, nullptr);
  EXPECT_TRUE(box->Inverted);
  EXPECT_EQ(box->TaxFont, "Font4");
  ASSERT_NE(rec.label("S1_299"), nullptr);
  EXPECT_EQ(rec.label("S1_299")->FrText, "Corvane T2 Sch 1 F (09)");
  EXPECT_EQ(rec.label("S1_300")->Text, "Page 1 of 3");
  // The block below the do-not-print line (at 1028) is on screen only.
  EXPECT_GT(rec.field("GrossRevenue")->Y, 1028);
  EXPECT_LT(rec.field("NetIncome")->Y + 16, 1028);
}

// Schedule 19's rows: a group of 20 records of three fields, and the tab order of its inputs.
TEST(Schedule19Layout, RowGroupAndTabOrder) {
  const PageCallRecorder& rec = built("S19");
  EXPECT_EQ(rec.grouped, 60);
  std::vector<std::string> tabs{"NRShare1", "NRShareholder1"};
  for (int k = 2; k <= 20; ++k) {
    tabs.push_back("NRShareholder" + std::to_string(k));
    tabs.push_back("NRShare" + std::to_string(k));
  }
  tabs.push_back("S19_105");
  EXPECT_EQ(rec.tabStops(), tabs);
  const UserEntryFieldArgs* date = rec.field("seeCalc175");
  ASSERT_NE(date, nullptr);
  EXPECT_EQ(date->TaxFormat, "DateFormatter2");
  EXPECT_EQ(date->Kerning, 8);
}

// What a user may type into the pages' cells: the field's own formatter decides.
TEST(ScheduleInput, TypingIsCheckedByTheFieldsFormatter) {
  testing::expectTypedKeys({
      {"S1.S1Line103", "-5", EditCheck::Refused},          // no negative amounts
      {"S1.S1Line103", "12a", EditCheck::Refused},         // letters
      {"S1.S1Line103", "1234.5", EditCheck::Refused},      // whole dollars
      {"S1.S1_129", "1234567890123", EditCheck::Refused},  // at most 12 characters
      {"S1.S1Line103", "123456789012", EditCheck::Accepted},
      {"S1.NetEarnings", "-250000", EditCheck::Accepted},  // a loss per statements
      {"S1_2.S1Line600", std::string(256, 'a'), EditCheck::Accepted},
      {"S1_2.S1Line600", std::string(257, 'a'), EditCheck::Refused},
      {"S16.S16Line110", "-1", EditCheck::Refused},
      {"S18.S18Line169", "x", EditCheck::Refused},
      {"S19.NRShare1", "100", EditCheck::Accepted},
      {"S19.NRShare1", "101", EditCheck::Refused},  // a percentage above 100
      {"S19.S19_105", "33.33", EditCheck::Accepted},
      {"S19.S19_105", "33.333", EditCheck::Refused},
  });
}

}  // namespace
}  // namespace ld::scheduletests
