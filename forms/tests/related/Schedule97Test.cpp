// Schedule 97 through the engine's script host: the answer of line 210, the code of line 300
// from either page, its two-character filing text, the print switches and schedule 20.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "forms/testing/EngineReturn.h"

namespace ld::relatedtests {
namespace {

using testing::EngineReturn;

struct Schedule97 : EngineReturn {
  Schedule97() {
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(1)));
    given("ID", "Nonresident", TaxValue::initBool(false));
    addPage("S97");
    addPage("S97_2");
  }
  void tick(const std::string& page, const std::string& cell, bool on = true) {
    enter(page, cell, TaxValue::initBool(on));
  }
  // Looks in the return's list of included schedules, so it checks the inclusion itself and not
  // just the S97_30 flag.
  bool s20() { return std::count(included.begin(), included.end(), "S20") > 0; }
};

TEST(Schedule97, Line210) {
  Schedule97 r;
  EXPECT_EQ(r.number("S97", "S97Line210"), "1");
  r.tick("S97", "S97_11");
  EXPECT_EQ(r.number("S97", "S97Line210"), "2");
  // S97_11 is still ticked here, so the 0 shows that Nonresident outranks the tick. The input
  // changes after the line was read, hence the forced run.
  r.given("ID", "Nonresident", TaxValue::initBool(true));
  r.forceExecution();
  EXPECT_EQ(r.number("S97", "S97Line210"), "0");
}

TEST(Schedule97, Line300FromEitherPage) {
  struct Case {
    const char* page1;  // radio ticked on page 1, or nullptr
    const char* page2;  // radio ticked on page 2, or nullptr
    const char *code, *text;
    bool s20;
  };
  const Case cases[] = {
      {nullptr, nullptr, "0", "", false},
      {"S97_14", nullptr, "1", "01", false},
      {"S97_22", nullptr, "6", "06", false},
      {"S97_20", nullptr, "4", "04", true},
      {nullptr, "S97_2_10", "11", "11", false},
      {nullptr, "S97_2_2", "7", "07", true},
      {nullptr, "S97_2_4", "8", "08", true},
      {nullptr, "S97_2_12", "12", "12", false},
      {"S97_18", "S97_2_12", "3", "03", false},  // page 1's code wins
  };
  // A new return for each case keeps a radio ticked in one from carrying over to the next.
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.page1 ? c.page1 : "-") + " " + (c.page2 ? c.page2 : "-"));
    Schedule97 r;
    if (c.page1) r.tick("S97", c.page1);
    if (c.page2) r.tick("S97_2", c.page2);
    EXPECT_EQ(r.number("S97", "S97Line300"), c.code);
    EXPECT_EQ(r.read("S97", "S97_29")->stringValue(), c.text);
    // The std::string is needed: comparing the two const char pointers would compare addresses,
    // not text. Both pages must print exactly when a code is set.
    const bool printed = std::string(c.code) != "0";
    EXPECT_EQ(r.read("S97", "PrintS97")->boolValue(), printed);
    EXPECT_EQ(r.number("S97_2", "S97_2_15"), printed ? "1" : "0");
    EXPECT_EQ(r.read("S97", "S97_30")->boolValue(), c.s20);
    EXPECT_EQ(r.s20(), c.s20);
  }
}

// S97_20 gives code 4, which includes schedule 20 in the table above; the "17" on schedule 24
// alone suppresses it.
TEST(Schedule97, Schedule20NotForFirstTimeOrCode17) {
  Schedule97 r;
  r.given("S24", "S24Line100", TaxValue::initString("17"));
  r.tick("S97", "S97_20");
  EXPECT_FALSE(r.read("S97", "S97_30")->boolValue());
  EXPECT_FALSE(r.s20());
  // The radio stays ticked, so only the T2 print switch can turn the page off.
  r.given("T2_1", "PrintT2", TaxValue::initDouble(Decimal(0)));
  r.forceExecution();
  EXPECT_FALSE(r.read("S97", "PrintS97")->boolValue());
}

}  // namespace
}  // namespace ld::relatedtests
