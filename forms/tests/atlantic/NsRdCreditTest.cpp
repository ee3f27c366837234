// Schedule 340, the Nova Scotia R&D tax credit and its recapture, run through the engine's
// script host with figures worked out by hand.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

struct NsRd : EngineReturn {
  explicit NsRd(bool printT2 = true) {
    addPage("S340");
    addPage("S340_2");
    addPage("S340_3");
    values["FYEnd"] = "2013.365";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse(printT2 ? "1" : "0")));
  }
  void set(const std::string& page, const std::string& cell, const char* v) {
    if (*v) enter(page, cell, v);
  }
  bool flag(const std::string& page, const std::string& cell) { return read(page, cell)->boolValue(); }
};

// Line 120 is 15 % of line 103 to the dollar; partnership and trust credits are added and the
// renounced credit taken off, never below zero.
TEST(Schedule340, CreditOfTheYear) {
  struct Case {
    const char *l103, *l130, *l140, *l150;
    const char *l120, *d, *e, *credit;
  };
  const Case cases[] = {
      {"100000", "", "", "", "15000", "0", "15000", "15000"},
      {"100", "", "", "", "15", "0", "15", "15"},
      // 150,000.15 kept to the dollar.
      {"1000001", "", "", "", "150000", "0", "150000", "150000"},
      {"1000", "200", "300", "50", "150", "500", "650", "600"},
      // Only partnership and trust credits.
      {"", "400", "100", "", "0", "500", "500", "500"},
      // More renounced than earned.
      {"1000", "", "", "2000", "150", "0", "150", "0"},
      {"", "", "", "", "0", "0", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(std::string(c.l103) + "/" + c.l150);
    NsRd r;
    r.set("S340", "S340Line103", c.l103);
    r.set("S340", "S340Line130", c.l130);
    r.set("S340", "S340Line140", c.l140);
    r.set("S340", "S340Line150", c.l150);
    EXPECT_EQ(r.number("S340", "S340Line120"), c.l120);
    EXPECT_EQ(r.number("S340", "S340_14"), c.d);
    EXPECT_EQ(r.number("S340", "S340_15"), c.e);
    EXPECT_EQ(r.number("S340", "NSRDCredit"), c.credit);
    const bool credit = std::string(c.credit) != "0";
    const bool expenses = *c.l103 != 0;
    EXPECT_EQ(r.flag("S340", "S340_7"), expenses);
    EXPECT_EQ(r.number("S340", "S340_8"), expenses ? "1" : "0");
    EXPECT_EQ(r.flag("S340", "PrintS340"), credit);
    // The three pages print with a credit and the T2 return only.
    for (auto [page, sel] : {std::pair{"S340", "S340_19"}, {"S340_2", "S340_2_54"}, {"S340_3", "S340_3_24"}})
      EXPECT_EQ(r.flag(page, sel), credit) << page;
  }
  NsRd noT2(false);
  noT2.enter("S340", "S340Line103", "1000");
  EXPECT_TRUE(noT2.flag("S340", "PrintS340"));
  EXPECT_FALSE(noT2.flag("S340", "S340_19"));
  EXPECT_FALSE(noT2.flag("S340_3", "S340_3_24"));
}

// Table A takes the lesser of lines 700 and 710 per row (0 when one is blank), table B the
// lesser of H x I - J and line 750 (never below 0); the total recapture adds the amount G
// (proposed from table A unless typed), table B and line 760.
TEST(Schedule340, Recapture) {
  NsRd r;
  r.enter("S340_2", "S340_2_3", "5000");
  r.enter("S340_2", "S340_2_4", "3000");
  r.enter("S340_2", "S340_2_8", "4000");  // line 710 blank: 0, but the row counts
  r.enter("S340_2", "S340_2_19", "700");
  r.enter("S340_2", "S340_2_18", "900");
  EXPECT_EQ(r.number("S340_2", "S340_2_5"), "3000");
  EXPECT_EQ(r.number("S340_2", "S340_2_10"), "0");
  EXPECT_EQ(r.number("S340_2", "S340_2_20"), "700");
  EXPECT_EQ(r.number("S340_2", "S340LineG"), "3700");
  const std::vector<bool> aFlags = {true, true, false, true, false};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r.flag("S340_2", "S340_2_" + std::to_string(2 + 5 * k)), aFlags[k]) << k;

  // Row 1: 2 x 1,000 - 500 = 1,500 against 1,000; row 2: line 750 blank; row 3:
  // 1 x 100 - 500 = -400; row 4: only I.
  r.enter("S340_2", "S340H1", "2");
  r.enter("S340_2", "S340I1", "1000");
  r.enter("S340_2", "S340J1", "500");
  r.enter("S340_3", "S340Line7501", "1000");
  r.enter("S340_2", "S340H2", "2");
  r.enter("S340_2", "S340I2", "1000");
  r.enter("S340_2", "S340H3", "1");
  r.enter("S340_2", "S340I3", "100");
  r.enter("S340_2", "S340J3", "500");
  r.enter("S340_3", "S340Line7503", "1200");
  r.enter("S340_2", "S340I4", "10000");
  EXPECT_EQ(r.number("S340_3", "S340_3_2"), "1500");
  EXPECT_EQ(r.number("S340_3", "S340_3_4"), "1000");
  EXPECT_EQ(r.number("S340_3", "S340_3_5"), "2000");
  EXPECT_EQ(r.number("S340_3", "S340_3_7"), "0");
  EXPECT_EQ(r.number("S340_3", "S340_3_8"), "-400");
  EXPECT_EQ(r.number("S340_3", "S340_3_10"), "0");
  EXPECT_EQ(r.number("S340_3", "S340_3_17"), "1000");
  EXPECT_EQ(r.number("S340_2", "S340_2_33"), "1000");
  EXPECT_EQ(r.number("S340_2", "S340_2_43"), "1200");
  const std::vector<bool> bFlags = {true, true, true, true, false};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(r.flag("S340_2", "S340_2_" + std::to_string(29 + 5 * k)), bFlags[k]) << k;

  EXPECT_FALSE(r.flag("S340_3", "S340_3_18"));
  r.enter("S340_3", "S340Line760", "250");
  EXPECT_TRUE(r.flag("S340_3", "S340_3_18"));
  EXPECT_EQ(r.number("S340_3", "S340_3_20"), "3700");
  EXPECT_EQ(r.number("S340_3", "S340_3_22"), "250");
  EXPECT_EQ(r.number("S340_3", "NSRDRefund"), "4950");  // 3,700 + 1,000 + 250
  r.enter("S340_3", "S340_3_20", "700");
  EXPECT_EQ(r.number("S340_3", "NSRDRefund"), "1950");
  // A recapture without a credit of the year leaves the form out of printing.
  EXPECT_FALSE(r.flag("S340_3", "S340_3_24"));
}

TEST(Schedule340, PageRecordsAndTabChains) {
  struct Case {
    const char *page, *selector, *title, *ftitle;
    size_t fields, hiddens, labelsAtLeast;
    std::vector<std::string> tabs;
  };
  const Case cases[] = {
      {"S340", "S340_19", "S340 NS R&D", "A340 N-E R&D", 13, 5, 29,
       {"S340Line103", "S340Line130", "S340Line140", "S340Line150"}},
      {"S340_2", "S340_2_54", "S340 NS R&D 2", "A340 N-E R&D 2", 32, 16, 1,
       {"S340_2_3", "S340_2_4", "S340_2_8", "S340_2_9", "S340_2_13", "S340_2_14", "S340_2_18", "S340_2_19",
        "S340_2_23", "S340_2_24", "S340H1", "S340I1", "S340J1", "S340H2", "S340I2", "S340J2", "S340H3",
        "S340I3", "S340J3", "S340H4", "S340I4", "S340J4", "S340H5", "S340I5", "S340J5"}},
      {"S340_3", "S340_3_24", "S340 NS R&D 3", "A340 N-E R&D 3", 22, 2, 0,
       {"S340Line7501", "S340Line7502", "S340Line7503", "S340Line7504", "S340Line7505", "S340Line760",
        "S340_3_20"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    const auto& p = testing::builtPage(c.page);
    EXPECT_EQ(p.page.Width, 816);
    EXPECT_EQ(p.page.Height, 1056);
    EXPECT_EQ(p.page.PrintSelector, c.selector);
    EXPECT_EQ(p.page.Title, c.title);
    EXPECT_EQ(p.page.FTitle, c.ftitle);
    EXPECT_EQ(p.fields.size(), c.fields);
    EXPECT_EQ(p.nulls.size(), c.hiddens);
    EXPECT_GE(p.labels.size(), c.labelsAtLeast);
    EXPECT_EQ(p.tabStops(), c.tabs);
    for (auto& f : p.fields)
      if (f.HasScript) {
        EXPECT_EQ(f.ScriptSel, std::string(c.page) + "_" + f.Name + "_Script:") << f.Name;
      }
  }
}

}  // namespace
}  // namespace ld::atlantictests
