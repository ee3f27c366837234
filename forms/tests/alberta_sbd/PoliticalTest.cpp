// The Alberta political contributions credit over hand-worked returns: the rates of 2004 and
// later (75 % of the first 200, 50 % of the next 900, a third of the rest, at most 1,000), the
// rates before 2004 on page 2, contributions of both periods, the limit of the Alberta tax left,
// and the checks on incomplete rows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/tests/alberta_return/AlbertaReturn.h"

namespace ld::albertasbd {
namespace {

using albertareturn::AlbertaReturn;

// Row cells: name, date, amount.
const char* kRows[6][3] = {{"AT5_7", "AT5_10", "AT5_12"},  {"AT5_18", "AT5_21", "AT5_23"}, {"AT5_29", "AT5_32", "AT5_34"},
                           {"AT5_40", "AT5_43", "AT5_45"}, {"AT5_51", "AT5_54", "AT5_56"}, {"AT5_62", "AT5_65", "AT5_67"}};

struct Political : AlbertaReturn {
  Political() {
    addPage("AT1_1");
    addPage("AT1_2");
    addPage("AT5");
    addPage("AT5_2");
    period("2013.001", "2013.365", "365");
    amount("T2_3", "TaxableIncome", "100000");  // 10,000 of Alberta tax
  }
  void row(int r, const char* name, const char* date, const char* amount) {
    if (*name) enterText("AT5", kRows[r][0], name);
    if (*date) enter("AT5", kRows[r][1], date);
    if (*amount) enter("AT5", kRows[r][2], amount);
  }
};

struct CreditCase {
  const char* what;
  const char *before, *later;  // amounts dated 2003 and 2013
  const char *line041, *line043, *line045, *line047, *line024, *line078, *line025;
};

TEST(AlbertaPolitical, CreditByPeriod) {
  const CreditCase cases[] = {
      // 1,000 in 2013: 150 + 400.
      {"1,000 of 2013", "", "1000", "150", "400", "0", "550", "0", "0", "550"},
      {"99 of 2013", "", "99", "74", "0", "0", "74", "0", "0", "74"},
      {"200 of 2013", "", "200", "150", "0", "0", "150", "0", "0", "150"},
      {"1,100 of 2013", "", "1100", "150", "450", "0", "600", "0", "0", "600"},
      {"2,300 of 2013", "", "2300", "150", "450", "400", "1000", "0", "0", "1000"},
      {"5,000 of 2013", "", "5000", "150", "450", "1300", "1900", "0", "0", "1000"},
      // Before 2004 only: 75 % of the first 150, 50 % of the next 675, a third above 825, at most 750.
      {"100 of 2003", "100", "", "0", "0", "0", "0", "75", "0", "75"},
      {"2,000 of 2003", "2000", "", "0", "0", "0", "0", "750", "0", "750"},
      // Both: 150 at 75 % + 40 at 50 % = 170; 200 + 900 + 900 -> 150 + 450 + 300; the brackets full.
      {"40 and 200", "40", "200", "0", "0", "0", "0", "0", "170", "170"},
      {"1,000 and 2,000", "1000", "2000", "0", "0", "0", "0", "0", "900", "900"},
      {"10 and 5,000", "10", "5000", "0", "0", "0", "0", "0", "1000", "1000"},
  };
  for (const CreditCase& c : cases) {
    SCOPED_TRACE(c.what);
    Political r;
    if (*c.before) r.row(0, "Party A", "2003.200", c.before);
    if (*c.later) r.row(1, "Party B", "2013.100", c.later);
    EXPECT_EQ(r.at("AT5", "AT5_82"), c.line041);
    EXPECT_EQ(r.at("AT5", "AT5_83"), c.line043);
    EXPECT_EQ(r.at("AT5", "AT5_84"), c.line045);
    EXPECT_EQ(r.at("AT5", "AT5_85"), c.line047);
    EXPECT_EQ(r.at("AT5_2", "AT5Line024"), c.line024);
    EXPECT_EQ(r.at("AT5_2", "AT5Line078"), c.line078);
    EXPECT_EQ(r.at("AT5", "AT5_78"), c.line025);
    EXPECT_EQ(r.at("AT5", "AT5_79"), "10000");
    EXPECT_EQ(r.at("AT5", "AT8Line30"), c.line025);
    EXPECT_EQ(r.at("AT1_2", "AT1_2_33"), c.line025);
  }
}

// The page-2 working amounts of 1,000 before 2004 and 2,000 after.
TEST(AlbertaPolitical, BothPeriodsWorkingAmounts) {
  Political r;
  r.row(0, "Party A", "2003.365", "1000");
  r.row(1, "Party B", "2004.001", "2000");
  const char* cells[] = {"AT5_2_13", "AT5_2_14", "AT5_2_15", "AT5_2_16", "AT5_2_17", "AT5_2_18",
                         "AT5_2_19", "AT5_2_20", "AT5_2_21", "AT5_2_22", "AT5_2_23"};
  const char* want[] = {"150", "1850", "50", "2800", "675", "1125", "225", "1900", "900", "0", "0"};
  for (int i = 0; i < 11; ++i) EXPECT_EQ(r.at("AT5_2", cells[i]), want[i]) << cells[i];
  EXPECT_EQ(r.at("AT5_2", "AT5_2_5"), "0");
  EXPECT_EQ(r.at("AT5", "AT52003"), "1000");
  EXPECT_EQ(r.at("AT5", "AT52004"), "2000");
}

// The credit is limited to the Alberta tax left; lines 012 and 013 count with their periods; a
// row without a date counts before 2004; rows with a name or an amount alone are flagged.
TEST(AlbertaPolitical, LimitOtherLinesAndIncompleteRows) {
  Political small;
  small.amount("T2_3", "TaxableIncome", "3000");
  small.row(0, "Party A", "2013.050", "1000");
  EXPECT_EQ(small.at("AT5", "AT5_79"), "300");
  EXPECT_EQ(small.at("AT5", "AT8Line30"), "300");

  Political lines;
  lines.enter("AT5", "AT5_76", "1000");
  EXPECT_EQ(lines.at("AT5", "AT5Line015"), "1000");
  EXPECT_EQ(lines.at("AT5", "AT8Line30"), "550");
  lines.enter("AT5", "AT5_75", "100");
  EXPECT_EQ(lines.at("AT5", "AT52003"), "100");
  // 1,100 in all, 1,000 of it later: 150 + 50 at 75 %, 675 + 125 at 50 %, the last 100 at a
  // third: 150 + 400 + 33.
  EXPECT_EQ(lines.at("AT5", "AT5_78"), lines.at("AT5_2", "AT5Line078"));
  EXPECT_EQ(lines.at("AT5_2", "AT5Line078"), "583");

  Political rows;
  rows.row(0, "Party A", "2013.010", "");
  rows.row(1, "", "2013.010", "50");
  rows.row(2, "Party C", "2013.010", "50");
  rows.row(3, "Party D", "", "100");
  rows.row(5, "Party F", "2013.010", "");
  EXPECT_TRUE(rows.on("AT5", "AT5_13"));
  EXPECT_TRUE(rows.on("AT5", "AT5_24"));
  EXPECT_FALSE(rows.on("AT5", "AT5_35"));
  EXPECT_FALSE(rows.on("AT5", "AT5_57"));
  EXPECT_TRUE(rows.on("AT5", "AT5_47"));  // no date: before 2004
  EXPECT_EQ(rows.at("AT5", "AT52003"), "100");
  EXPECT_EQ(rows.at("AT5", "AT52004"), "100");
  EXPECT_EQ(rows.at("AT5", "AT5_61"), "6");

  Political empty;
  empty.flag("AT1_1", "PrintAT1", true);
  EXPECT_EQ(empty.at("AT5", "AT8Line30"), "0");
  EXPECT_FALSE(empty.on("AT5", "AT5_5"));
  EXPECT_FALSE(empty.on("AT5", "AT5_87"));
  empty.row(0, "Party A", "2013.010", "10");
  EXPECT_TRUE(empty.on("AT5", "AT5_87"));
}

}  // namespace
}  // namespace ld::albertasbd
