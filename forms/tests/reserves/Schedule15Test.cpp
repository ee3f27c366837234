// Schedule 15 through the engine's script host: the three row checks, the texts the filing
// takes from a plan row, and the reconciliation A - B that runs from copy to copy into line
// 417 of schedule 1.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::reservestests {
namespace {

using testing::EngineReturn;

struct Schedule15 : EngineReturn {
  explicit Schedule15(int copies = 1) {
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    addPage("S15", copies);
  }
  // Entries of row `r` by column: "100", "200", "300", "400", "500", "500a" … "500e", "600".
  void row(int r, const std::vector<std::pair<std::string, std::string>>& entries, int copy = 0) {
    for (auto& [col, v] : entries) {
      const std::string cell = "S15Line" + col.substr(0, 1) + "00" + std::to_string(r) + col.substr(3);
      if (col == "100" || col == "200" || col == "600")
        enter("S15", cell, v.c_str(), copy);
      else
        enterText("S15", cell, v, copy);
    }
  }
  std::string n(const std::string& cell, int copy = 0) { return number("S15", cell, copy); }
  std::string text(const std::string& cell, int copy = 0) { return read("S15", cell, copy)->stringValue(); }
  bool flag(const std::string& cell, int copy = 0) { return read("S15", cell, copy)->boolValue(); }
};

std::string pad(const std::string& s, size_t w) { return (s + std::string(30, ' ')).substr(0, w); }

// Row 1: the three checks, the filed T4PS code and whether the row counts.
TEST(Schedule15, RowChecks) {
  struct Case {
    const char* what;
    std::vector<std::pair<std::string, std::string>> entries;
    bool typeOrAmount, registration, epsp, entered;
    const char* t4ps;
  };
  const Case cases[] = {
      {"empty", {}, false, false, false, false, "0"},
      {"registered pension plan", {{"100", "1"}, {"200", "12000"}, {"300", "0123456"}}, false, false, false, true, "0"},
      {"type without amount or number", {{"100", "2"}}, true, true, false, true, "0"},
      {"amount without type", {{"200", "500"}}, true, false, false, true, "0"},
      {"DPSP without its number", {{"100", "3"}, {"200", "500"}}, false, true, false, true, "0"},
      {"unknown type 5", {{"100", "5"}, {"200", "500"}}, false, false, false, true, "0"},
      {"EPSP complete", {{"100", "4"}, {"200", "900"}, {"400", "Staff Trust"}, {"500", "1 Bay St"}, {"600", "2"}},
       false, false, false, true, "2"},
      {"EPSP without T4PS filer", {{"100", "4"}, {"200", "900"}, {"400", "Staff Trust"}, {"500", "1 Bay St"}},
       false, false, true, true, "0"},
      {"EPSP with T4PS code 3", {{"100", "4"}, {"200", "900"}, {"400", "T"}, {"500", "1 Bay St"}, {"600", "3"}},
       false, false, false, true, "0"},
      {"city alone", {{"500b", "Toronto"}}, false, false, false, false, "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Schedule15 r;
    r.row(1, c.entries);
    EXPECT_EQ(r.flag("S15_14"), c.typeOrAmount);
    EXPECT_EQ(r.flag("S15_15"), c.registration);
    EXPECT_EQ(r.flag("S15_16"), c.epsp);
    EXPECT_EQ(r.flag("InvalidS15"), c.typeOrAmount || c.registration || c.epsp);
    EXPECT_EQ(r.flag("S15_4"), c.entered);
    EXPECT_EQ(r.flag("IncludeT2S15"), !c.entries.empty());
    EXPECT_EQ(r.n("S15_34"), c.t4ps);
  }
}

// Column 500 as filed: 30 + 30 + 30 + 2 + 2 + 10 characters, for a row with an entry.
TEST(Schedule15, TrustAddressAsFiled) {
  Schedule15 r;
  r.row(2, {{"100", "4"}, {"200", "900"}, {"400", "Staff Trust"}, {"500", std::string(40, 'x')}, {"500a", "Floor 3"},
            {"500b", "Toronto"}, {"500c", "9"}, {"500d", "m5j 2n8"}, {"600", "1"}});
  EXPECT_EQ(r.text("S15_73"), std::string(30, 'x') + pad("Floor 3", 30) + pad("Toronto", 30) + "9 " + "  " + "m5j 2n8   ");
  EXPECT_EQ(r.text("S15_53"), std::string(30, 'x') + "*Floor 3");
  EXPECT_EQ(r.text("S15_66"), "CA");
  EXPECT_EQ(r.text("S15_64"), "m5j 2n8");
  EXPECT_EQ(r.text("S15_59"), "9");
  EXPECT_EQ(r.text("S15_71"), "Staff Trust");
  EXPECT_TRUE(r.flag("S15_58"));
  // A ZIP code is not filed as a postal code; without the city nothing of the place is.
  r.row(2, {{"500d", "90210"}, {"500e", "2"}});
  EXPECT_EQ(r.text("S15_64"), "");
  EXPECT_EQ(r.text("S15_66"), "2");
  r.row(2, {{"500b", ""}});
  EXPECT_EQ(r.text("S15_56"), "");
  EXPECT_EQ(r.text("S15_59"), "");
  EXPECT_EQ(r.text("S15_66"), "");
  // A long trust name: characters 61 to 120, the marker, 121 to 175.
  const std::string name = std::string(60, 'a') + std::string(60, 'b') + std::string(70, 'c');
  r.row(2, {{"400", name}});
  EXPECT_EQ(r.text("S15_45"), std::string(60, 'b') + "*" + std::string(55, 'c'));
}

// Copy 1: 12,000 + 3,000 + 2,500 = 17,500 with B typed as 15,000; copy 2: 1,500 more,
// B carried. A = 19,000, C = 19,000 - 15,000 = 4,000 on schedule 1's line 417.
TEST(Schedule15, ReconciliationAcrossCopiesIntoSchedule1) {
  Schedule15 r(2);
  r.addPage("S1");
  r.row(1, {{"100", "1"}, {"200", "12000"}, {"300", "0123456"}});
  r.row(2, {{"100", "3"}, {"200", "3000"}});  // no registration number
  r.row(3, {{"100", "4"}, {"200", "2500"}, {"400", "Staff Trust"}, {"500", "1 Bay St"}, {"600", "2"}});
  r.enter("S15", "S15LineB", "15000");
  r.row(1, {{"100", "2"}, {"200", "1500"}, {"300", "99"}}, 1);
  EXPECT_EQ(r.n("DIP15"), "17500");
  EXPECT_EQ(r.n("DPSP15"), "2500");
  EXPECT_EQ(r.n("DIP15", 1), "19000");
  EXPECT_EQ(r.n("S15LineB", 1), "15000");
  EXPECT_EQ(r.n("DPSP15", 1), "4000");
  EXPECT_EQ(r.number("S1", "S1Line417"), "4000");
  for (int copy : {0, 1}) {
    EXPECT_TRUE(r.flag("InvalidS15", copy)) << copy;
    EXPECT_TRUE(r.flag("IncludeT2S15", copy)) << copy;
    EXPECT_TRUE(r.flag("S15_153", copy)) << copy;
  }
  EXPECT_TRUE(r.flag("S15_150"));
  EXPECT_FALSE(r.flag("S15_150", 1));
  EXPECT_EQ(r.n("S15_1"), "1");
  EXPECT_EQ(r.n("S15_1", 1), "0");
  EXPECT_EQ(r.n("S15PageNo", 1), "2");
  // B above A: C stops at zero.
  r.enter("S15", "S15LineB", "20000", 1);
  EXPECT_EQ(r.n("DPSP15", 1), "0");
  EXPECT_EQ(r.number("S1", "S1Line417"), "0");
}

TEST(Schedule15, EmptyFirstCopyIsNotFiled) {
  Schedule15 r(2);
  r.enter("S15", "S15LineB", "700");  // B alone does not fill a copy
  EXPECT_FALSE(r.flag("IncludeT2S15"));
  EXPECT_FALSE(r.flag("S15_153"));
  EXPECT_EQ(r.n("S15_1"), "0");
  r.row(4, {{"100", "1"}, {"200", "100"}, {"300", "5"}}, 1);
  EXPECT_FALSE(r.flag("IncludeT2S15"));
  EXPECT_TRUE(r.flag("IncludeT2S15", 1));
  EXPECT_EQ(r.n("S15_1", 1), "0");  // only the first page carries the form header
  EXPECT_EQ(r.n("DPSP15", 1), "0");  // A 100 less B 700 carried
}

}  // namespace
}  // namespace ld::reservestests
