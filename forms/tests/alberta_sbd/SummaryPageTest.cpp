// The Alberta return summary page: its header over the copies the summary writer makes, the
// marker while the return is not fit to be filed, and the cells the writer fills.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertasbd {
namespace {

using albertareturn::AlbertaReturn;

// The writer's cells take no script and no typing; the line cells hold 68 characters.
TEST(AlbertaSummaryPage, WriterCells) {
  const auto& rec = testing::builtPage("AT_RSI");
  EXPECT_EQ(rec.page.ValidityCell, "validAT1RSI");
  for (int n = 1; n <= 29; ++n) {
    const UserEntryFieldArgs* f = rec.field("rsiLine" + std::to_string(n));
    ASSERT_NE(f, nullptr) << n;
    EXPECT_FALSE(f->HasScript || f->DataEntry || f->TabStop) << n;
    EXPECT_TRUE(f->IsCalculated) << n;
    EXPECT_EQ(f->Y, n == 1 ? 214 : 240 + 27 * (n - 2)) << n;
  }
  const UserEntryFieldArgs* of = rec.field("pageNoOf");
  ASSERT_NE(of, nullptr);
  EXPECT_FALSE(of->HasScript || of->DataEntry);
}

TEST(AlbertaSummaryPage, HeaderOverCopies) {
  AlbertaReturn r;
  r.addPage("AT_RSI", 3);
  r.addPage("AT293", 1);
  r.values["albertacertified"] = "1";
  r.values["ProvAccountNo"] = "12345";
  r.texts["fFYEnd"] = "2013 12 31";
  r.text("AT1_1", "Line10A", "Prairie Oil Ltd");
  EXPECT_EQ(r.at("AT_RSI", "pageNo", 2), "3");
  EXPECT_EQ(r.at("AT_RSI", "printSelector_RSI", 1), "1");
  EXPECT_EQ(r.str("AT_RSI", "corAccountNumber"), "12345");
  EXPECT_EQ(r.str("AT_RSI", "taxYearEnd"), "20131231");
  EXPECT_EQ(r.str("AT_RSI", "seeCalc203", 1), "Prairie Oil Ltd");
  EXPECT_EQ(r.at("AT_RSI", "AT1RSIPage", 2), "0");
  EXPECT_FALSE(r.on("AT_RSI", "AT_RSI_6"));
  // The loss carry-back copy 0 lacks its contact: copy 0 of the summary is marked, copy 1 not.
  EXPECT_EQ(r.str("AT_RSI", "AT_RSI_9", 0), "NOT VALID FOR FILING");
  EXPECT_EQ(r.str("AT_RSI", "AT_RSI_9", 1), "");
  EXPECT_EQ(r.str("AT_RSI", "AT_RSI_10"), "");

  AlbertaReturn other;
  other.addPage("AT_RSI");
  other.flag("AT100", "AT1Exempt", true);
  EXPECT_EQ(other.str("AT_RSI", "AT_RSI_9"), "NOT VALID FOR FILING");  // not certified
  EXPECT_EQ(other.str("AT_RSI", "AT_RSI_10"), "Exempt from filing: do not submit this RSI.");
  EXPECT_EQ(other.str("AT_RSI", "corAccountNumber"), "0");
  other.values["albertacertified"] = "1";
  other.flag("AT1_D", "UnprintableAT1", true);
  other.forceExecution();
  EXPECT_EQ(other.str("AT_RSI", "AT_RSI_9"), "NOT VALID FOR FILING");
}

}  // namespace
}  // namespace ld::albertasbd
