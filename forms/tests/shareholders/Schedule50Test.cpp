// Schedule 50 run through the engine's script host: the checks of a shareholder row, the
// values the filing takes from it, and the copy totals and flags carried over the copies.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/testing/EngineReturn.h"

namespace ld::shareholdertests {
namespace {

using testing::EngineReturn;

struct Shareholders : EngineReturn {
  explicit Shareholders(int copies = 1) { addPage("S50", copies); }
  void text(const std::string& cell, const std::string& v, int copy = 0) { enterText("S50", cell, v, copy); }
  void share(const std::string& cell, const char* fraction, int copy = 0) { enter("S50", cell, fraction, copy); }
  void tick(const std::string& cell, int copy = 0) { enter("S50", cell, TaxValue::initTrue(), copy); }
  bool flag(const std::string& cell, int copy = 0) { return read("S50", cell, copy)->boolValue(); }
  std::string str(const std::string& cell, int copy = 0) {
    return read("S50", cell, copy)->stringValue();
  }
  std::string num(const std::string& cell, int copy = 0) { return number("S50", cell, copy); }
};

const std::string kSin = "046454286";  // passes the check digit test
const std::string kBadSin = "123456789";

// One row (row 1) per case: what is typed, then the row error, bad trust number and
// validity flags and the SIN and trust number as filed.
struct RowCase {
  const char* what;
  std::string name, bn, sin, trust;
  bool box;
  const char* common;
  bool error, badTrust, valid;
  std::string sinFiled, trustFiled;
};

const RowCase kRows[] = {
    {"empty row", "", "", "", "", false, "0", false, false, true, "", ""},
    {"name and BN, no percentage", "Ace Ltd", kSin, "", "", false, "0", true, false, true, "", ""},
    {"name and BN with a percentage", "Ace Ltd", kSin, "", "", false, "0.25", false, false, true, "", ""},
    {"BN and SIN both given", "Ace Ltd", kSin, kSin, "", false, "0.25", true, false, true, kSin, ""},
    {"SIN not available ticked", "J. Roy", "", "", "", true, "0.25", false, false, true, "NA", ""},
    {"box ticked and SIN typed", "J. Roy", "", kSin, "", true, "0.25", false, false, true, kSin, ""},
    {"box ticked on a nameless row", "", "", "", "", true, "0", true, false, true, "", ""},
    {"trust number na", "Trust A", "", "", "na", false, "0.1", false, false, true, "", "NA"},
    {"trust number with a space", "Trust A", "", "", "1234 5678", false, "0.1", false, false, true, "", "T12345678"},
    {"trust number of seven digits", "Trust A", "", "", "T1234567", false, "0.1", false, true, true, "", "T1234567"},
    {"trust number of nine digits", "Trust A", "", "", "123456789", false, "0.1", false, true, true, "", "T123456789"},
    {"SIN failing its check", "J. Roy", "", kBadSin, "", false, "0.25", false, false, false, kBadSin, ""},
    {"BN NR whatever the SIN", "Ace Ltd", "NR", kBadSin, "", false, "0.25", true, false, true, kBadSin, ""},
};

TEST(Schedule50, RowChecks) {
  for (const RowCase& c : kRows) {
    SCOPED_TRACE(c.what);
    Shareholders s;
    if (!c.name.empty()) s.text("S50Shareholder1", c.name);
    if (!c.bn.empty()) s.text("S50BN1", c.bn);
    if (!c.sin.empty()) s.text("S50SIN1", c.sin);
    if (!c.trust.empty()) s.text("S50TN1", c.trust);
    if (c.box) s.tick("S50_8");
    s.share("S50Common1", c.common);
    EXPECT_EQ(s.flag("S50_13"), c.error);
    EXPECT_EQ(s.flag("S50_14"), c.badTrust);
    EXPECT_EQ(s.flag("ValidBNAndSIN1"), c.valid);
    EXPECT_EQ(s.str("S50_15"), c.sinFiled);
    EXPECT_EQ(s.str("S50_22"), c.trustFiled);
    EXPECT_EQ(s.flag("InvalidS50"), c.error);
    EXPECT_EQ(s.flag("BadS50Trust"), c.badTrust);
    EXPECT_EQ(s.num("ValidateAllBNAndSINs"), c.valid ? "0" : "1");
  }
}

TEST(Schedule50, FilingValuesOfARow) {
  Shareholders s;
  std::string name(130, 'a');
  for (int i = 60; i < 130; ++i) name[i] = static_cast<char>('0' + i % 10);
  s.text("S50Shareholder2", name);
  s.text("S50BN2", "04645 4286");
  s.share("S50Common2", "1.5");
  s.share("S50Preferred2", "0.33333333");
  EXPECT_EQ(s.str("S50_40"), name.substr(60, 60) + "*" + name.substr(120));
  EXPECT_EQ(s.str("S50_41"), "046454286");
  EXPECT_EQ(s.str("S50_38"), "FI*046454286RC0001");
  EXPECT_EQ(s.num("S50_44"), "1");
  EXPECT_EQ(s.num("S50_45"), "0.33333");
  // The BN's first nine characters are checked as held, the blank included.
  EXPECT_FALSE(s.flag("ValidBNAndSIN2"));
  s.text("S50BN2", "046454286RC0001");
  EXPECT_EQ(s.str("S50_38"), "FI*046454286RC0001");
  EXPECT_TRUE(s.flag("ValidBNAndSIN2"));
  s.text("S50Shareholder2", std::string(120, 'b'));
  EXPECT_EQ(s.str("S50_40"), std::string(60, 'b'));
  s.text("S50Shareholder2", std::string(60, 'b'));
  EXPECT_EQ(s.str("S50_40"), "");
}

// Three shareholders of 40 %, 35 % and 25 % of the common shares: 100 % in all, the
// schedule is filed and no row is in error. A fourth of 10 % brings the total to 110 %.
TEST(Schedule50, ThreeShareholdersAndTheTotalOverCopies) {
  Shareholders s(2);
  s.text("S50Shareholder1", "Maple Holdings Inc.");
  s.text("S50BN1", "046454286RC0001");
  s.share("S50Common1", "0.40");
  s.text("S50Shareholder2", "Jean Roy");
  s.text("S50SIN2", kSin);
  s.share("S50Common2", "0.35");
  s.share("S50Preferred2", "1");
  s.text("S50Shareholder3", "Roy Family Trust");
  s.text("S50TN3", "12345678");
  s.share("S50Common3", "0.25");
  for (int copy : {0, 1}) {
    EXPECT_EQ(s.num("PerComShares", copy), "1");
    EXPECT_EQ(s.num("PerPrefShares", copy), "1");
    EXPECT_TRUE(s.flag("IncludeT2S50", copy));
    EXPECT_EQ(s.num("S50_220", copy), "1");
    EXPECT_FALSE(s.flag("InvalidS50", copy));
    EXPECT_FALSE(s.flag("BadS50Trust", copy));
  }
  EXPECT_EQ(s.num("S50_5", 0), "1");
  EXPECT_EQ(s.num("RowID50", 0), "10");
  EXPECT_EQ(s.num("S50_5", 1), "11");
  EXPECT_EQ(s.num("RowID50", 1), "20");
  EXPECT_EQ(s.str("S50_2"), "050*55*1");
  s.text("S50Shareholder1", "A. Smith", 1);
  s.text("S50SIN1", kSin, 1);
  s.share("S50Common1", "0.10", 1);
  EXPECT_EQ(s.num("PerComShares", 0), "1");
  EXPECT_EQ(s.num("PerComShares", 1), "1.1");
  // A failing number on the first copy alone is not seen on the last copy.
  s.text("S50SIN2", kBadSin);
  EXPECT_EQ(s.num("ValidateAllBNAndSINs", 0), "1");
  EXPECT_EQ(s.num("ValidateAllBNAndSINs", 1), "0");
}

TEST(Schedule50, IncludeFlagAndErrorsOfSparseCopies) {
  {
    Shareholders s(2);
    EXPECT_FALSE(s.flag("IncludeT2S50", 1));
    EXPECT_EQ(s.num("S50_220", 1), "0");
    s.text("S50Shareholder1", "Late Ltd", 1);
    EXPECT_FALSE(s.flag("IncludeT2S50", 0));
    EXPECT_TRUE(s.flag("IncludeT2S50", 1));
  }
  {
    Shareholders s;
    s.text("S50BN4", kSin);  // counts through its filed value
    EXPECT_TRUE(s.flag("IncludeT2S50"));
    EXPECT_TRUE(s.flag("InvalidS50"));
  }
  {
    Shareholders s;
    s.text("S50BN10", kSin);  // row 10's BN is not counted
    EXPECT_FALSE(s.flag("IncludeT2S50"));
    EXPECT_TRUE(s.flag("InvalidS50"));
  }
  {
    Shareholders s;
    s.text("S50TN2", "NA");
    EXPECT_TRUE(s.flag("IncludeT2S50"));
    EXPECT_TRUE(s.flag("InvalidS50"));
    EXPECT_FALSE(s.flag("BadS50Trust"));
  }
}

}  // namespace
}  // namespace ld::shareholdertests
