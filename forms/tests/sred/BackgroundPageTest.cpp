// The background page of the SR&ED claim: the sources of funds as fractions reduced for filing,
// their total and its diagnostics, line 605 from the expenditures page, the certification defaults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::sredtests {
namespace {

using testing::PageCallRecorder;

// Checks the background page in two ways: its recorded layout and the formatters of its fields,
// then its calculations in a return run by the engine. The fixture adds the page together with the
// diagnostics page, because the flags read from Diags2 follow from what is typed on the background
// page. Figures of other pages are set through given and followed by a forced run before anything
// is read. Each table row builds its own return, so the cases do not affect each other.
TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }
Decimal dec(const std::string& a) { return Decimal::parse(a); }

// The order matters twice: it is the expected start of the tab chain, and index i here must match
// index i in kReduced. S32Line602, for example, pairs with T661_7_6.
const char* const kPercentBoxes[] = {"S32Line600", "S32Line602", "S32Line604", "S32Line606", "S32Line608",
                                     "S32Line610", "S32Line612", "S32Line614", "S32Line616", "S32Line618"};
const char* const kReduced[] = {"T661_7_3",  "T661_7_6",  "T661_7_7",  "T661_7_9",  "T661_7_11",
                                "T661_7_13", "T661_7_16", "T661_7_17", "T661_7_20", "T661_7_21"};

TEST(BackgroundPage, RecordTabChainAndScripts) {
  const PageCallRecorder& rec = testing::builtPage("T661_7");
  ASSERT_EQ(rec.pageCalls, 1);
  EXPECT_EQ(rec.page.PrintSelector, "T661_7_40");
  EXPECT_EQ(rec.page.Title, "S32 Background");
  EXPECT_EQ(rec.page.FTitle, "A32 Renseignements");
  EXPECT_TRUE(rec.pageFunctions.empty() && rec.registered.empty());
  std::vector<std::string> chain(std::begin(kPercentBoxes), std::end(kPercentBoxes));
  for (const char* n : {"S32Line632", "S32Line634", "S32Line636", "S32Line638"}) chain.push_back(n);
  for (int i = 27; i <= 35; ++i) chain.push_back("T661_7_" + std::to_string(i));
  for (const char* n : {"S32Line165", "S32Line170", "S32Line175"}) chain.push_back(n);
  // The whole chain is compared in order, so a tab stop added, removed or moved on the page must
  // be matched in the list above.
  EXPECT_EQ(rec.tabStops(), chain);
  for (const char* n : kPercentBoxes) EXPECT_EQ(rec.field(n)->TaxFormat, "PercentWithoutSignFormatter1") << n;
  // These two fields have a script and can also be typed into: the script supplies a default, such
  // as the signer's name taken from the return, which the user may replace.
  for (const char* n : {"S32Line165", "S32Line170"}) {
    const UserEntryFieldArgs* f = rec.field(n);
    ASSERT_NE(f, nullptr) << n;
    EXPECT_TRUE(f->HasScript && f->DataEntry && !f->IsCalculated && f->Legitimate) << n;
  }
  EXPECT_EQ(rec.field("S32Line170")->ExtendedDays, 1000);
  EXPECT_EQ(rec.nulls.size(), 12u);  // ten reduced percentages, their total and the print selector
}

TEST(BackgroundPage, TypingIsCheckedByTheFieldsFormatter) {
  struct Typed {
    const char* cell;
    std::string text;
    EditCheck answer;
  };
  // Typed text is in percent, so 33.33 here is what the engine tests enter as 0.3333. The limits
  // are 100 and two decimals; 100.00 is refused although 100 is accepted.
  const Typed typed[] = {
      {"S32Line600", "100", EditCheck::Accepted},   {"S32Line600", "33.33", EditCheck::Accepted},
      {"S32Line602", "101", EditCheck::Refused},    {"S32Line602", "12.345", EditCheck::Refused},
      {"S32Line618", "100.00", EditCheck::Refused}, {"S32Line618", "-5", EditCheck::Refused},
      {"S32Line632", "-1", EditCheck::Refused},     {"S32Line632", "4x", EditCheck::Refused},
  };
  FormatContext ctx;
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string(t.cell) + " '" + t.text + "'");
    TaxFormatterPtr fmt = formbankFormatter(testing::builtPage("T661_7").field(t.cell)->TaxFormat);
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(t.text, selection, ctx), t.answer);
  }
}

struct Background : testing::EngineReturn {
  Background() {
    addPage("T661_7");
    addPage("Diags2");
    given("T661", "S32Line100", TaxValue::initString("Ann Lee"));
  }
};

// Fractions as the boxes hold them (33.33 % is 0.3333): the reduced copies keep three decimals.
TEST(BackgroundPage, SourcesOfFundsAndTheirTotal) {
  struct Case {
    const char* what;
    std::vector<const char*> boxes;  // the ten boxes in order; fewer means the rest blank
    const char *firstReduced, *total;
    bool incomplete, noSources;
  };
  // The total adds the fractions as typed, not the reduced copies: the thirds reduce to 0.333
  // each, which would give 0.999, yet the total is 1 and no flag is raised. A total of 0 raises
  // only the flag for no sources, while 0.9 or 0.5 raises only the one for an incomplete total.
  const Case cases[] = {
      {"all blank", {}, "0", "0", false, true},
      {"60 and 40", {"0.60", "0.40"}, "0.6", "1", false, false},
      {"60 and 30", {"0.60", "0.30"}, "0.6", "0.9", true, false},
      {"thirds", {"0.3333", "0.3333", "0.3334"}, "0.333", "1", false, false},
      {"every box", {"0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1", "0.1"}, "0.1", "1", false, false},
      {"last box only", {"0", "0", "0", "0", "0", "0", "0", "0", "0", "0.5"}, "0", "0.5", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Background r;
    for (size_t i = 0; i < c.boxes.size(); ++i) r.enter("T661_7", kPercentBoxes[i], c.boxes[i]);
    r.forceExecution();
    // Checked on its own because the loop below does nothing when all boxes are blank; it also
    // compares with a figure worked out by hand, where the loop rounds the input itself.
    EXPECT_EQ(dec(r.number("T661_7", "T661_7_3")), dec(c.firstReduced));
    for (size_t i = 0; i < c.boxes.size(); ++i)
      EXPECT_EQ(dec(r.number("T661_7", kReduced[i])), dec(c.boxes[i]).rounded(3, RoundingMode::Plain)) << kReduced[i];
    EXPECT_EQ(dec(r.number("T661_7", "SRED370")), dec(c.total));
    EXPECT_EQ(r.read("Diags2", "Diags2_24")->boolValue(), c.incomplete);
    EXPECT_EQ(r.read("Diags2", "Diags2_26")->boolValue(), c.noSources);
  }
}

TEST(BackgroundPage, LineSixOFiveAndPrinting) {
  struct Case {
    const char *l400, *l340, *l345, *l370, *l605;
    bool prints;
  };
  const Case cases[] = {{"500000", "100000", "50000", "25000", "325000", true},
                        {"100000", "80000", "30000", "10000", "-20000", true},  // negative stays
                        {"0", "0", "0", "0", "0", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.l605);
    Background r;
    // The expenditures page is not added to this return, so its cells stay at the figures set here
    // and are not calculated.
    r.given("T661_4", "S32Line400", amount(c.l400));
    r.given("T661_4", "S32Line340", amount(c.l340));
    r.given("T661_4", "S32Line345", amount(c.l345));
    r.given("T661_4", "S32Line370", amount(c.l370));
    // The page's print selector follows the print flag of the expenditures page.
    r.given("T661_4", "PrintSRED", amount(c.prints ? "1" : "0"));
    r.forceExecution();
    EXPECT_EQ(dec(r.number("T661_7", "S32Line605")), dec(c.l605));
    EXPECT_EQ(r.read("T661_7", "T661_7_40")->boolValue(), c.prints);
  }
}

TEST(BackgroundPage, CertificationFromTheReturnAndItsChecks) {
  Background r;
  r.forceExecution();
  EXPECT_EQ(r.read("T661_7", "S32Line165")->stringValue(), "");
  EXPECT_TRUE(r.read("Diags2", "Diags2_31")->boolValue());  // no signer, no date
  EXPECT_TRUE(r.read("Diags2", "Diags2_27")->boolValue());  // no staffing figures

  r.given("T2_8", "Certifier", TaxValue::initString("Ann Lee"));
  r.given("ID", "Line955", amount("2014.060"));
  for (const char* n : {"S32Line632", "S32Line634", "S32Line636", "S32Line638"}) r.enter("T661_7", n, "2");
  r.forceExecution();
  EXPECT_EQ(r.read("T661_7", "S32Line165")->stringValue(), "Ann Lee");
  EXPECT_EQ(dec(r.number("T661_7", "S32Line170")), dec("2014.060"));
  EXPECT_FALSE(r.read("Diags2", "Diags2_31")->boolValue());
  EXPECT_FALSE(r.read("Diags2", "Diags2_27")->boolValue());

  // One of the four staffing figures at zero is enough to bring the diagnostic back, even though
  // the other three remain at 2.
  r.enter("T661_7", "S32Line638", "0");
  EXPECT_TRUE(r.read("Diags2", "Diags2_27")->boolValue());
}

}  // namespace
}  // namespace ld::sredtests
