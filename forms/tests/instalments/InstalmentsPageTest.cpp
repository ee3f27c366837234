// The schedule of instalment remittances: its page record, the fourteen payment rows, what the
// formatters let a user type, and line 840 of the T2 return from the rows or from the T9 total.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/elements/TaxFormatter.h"
#include "forms/styles/FormbankStyles.h"
#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::instalmentstests {
namespace {

using testing::PageCallRecorder;

// Checks the T7B page from two sides. The first two tests read the recorded build of the page: its
// cells, their positions and tab order, and the formatter each cell names, which is then run on
// sample text. The other two fill an engine return with pages, values and texts, force execution
// and read the calculated cells back. Both sides rest on one numbering: row r keeps its date,
// description and amount in cells 3r, 3r+1 and 3r+2.
TaxValuePtr amount(const std::string& a) { return TaxValue::initDouble(Decimal::parse(a)); }

TEST(InstalmentsPage, RecordRowsAndTabChain) {
  const PageCallRecorder& rec = testing::builtPage("T7B");
  ASSERT_EQ(rec.pageCalls, 1);
  const PageDocumentArgs& p = rec.page;
  EXPECT_EQ(p.Name, "T7B");
  EXPECT_TRUE(p.Visible && p.SplitPage);
  EXPECT_EQ(p.Width, 816);
  EXPECT_EQ(p.Height, 1056);
  EXPECT_EQ(p.PrnDepth, 1056);
  EXPECT_EQ(p.PrintSelector, "T7B_48");
  EXPECT_EQ(p.Title, "Instalments paid");
  EXPECT_EQ(p.Tooltip, "Instalments paid");
  EXPECT_TRUE(p.PdfFile.empty() && p.FrPdfFile.empty());
  EXPECT_TRUE(rec.pageFunctions.empty());
  // These two stop the test on a missing cell, because the pointers are dereferenced just below.
  ASSERT_NE(rec.hiddenCell("Installments"), nullptr);
  ASSERT_NE(rec.hiddenCell("T7B_48"), nullptr);
  EXPECT_EQ(rec.hiddenCell("Installments")->ScriptSel, "T7B_Installments_Script:");
  EXPECT_EQ(rec.hiddenCell("T7B_48")->ScriptSel, "T7B_T7B_48_Script:");

  // Builds the expected keyboard order: two contact cells, then three cells a row from T7B_3 to
  // T7B_44, then T7B_46, which makes 2 + 42 + 1 = 45 stops.
  std::vector<std::string> chain = {"T7BContact", "T7BPhone"};
  for (int r = 1; r <= 14; ++r) {
    SCOPED_TRACE(r);
    const std::string date = "T7B_" + std::to_string(3 * r), what = "T7B_" + std::to_string(3 * r + 1),
                      paid = "T7B_" + std::to_string(3 * r + 2);
    for (const std::string& n : {date, what, paid}) chain.push_back(n);
    ASSERT_TRUE(rec.field(date) && rec.field(what) && rec.field(paid));
    EXPECT_EQ(rec.field(date)->TaxFormat, "DateFormatter2");
    EXPECT_EQ(rec.field(what)->TaxFormat, "TextFormatter3");
    EXPECT_EQ(rec.field(paid)->TaxFormat, "CurrencyFormatter1");
    EXPECT_TRUE(rec.field(paid)->ZSuppress);
    // rows stand one under another in both languages
    EXPECT_EQ(rec.field(date)->Y, rec.field(paid)->Y);
    // Row 1 has no row above it. For the others 3r - 3 is the date cell of the previous row, so
    // row 2 is compared with T7B_3.
    if (r > 1) {
      EXPECT_GT(rec.field(date)->Y, rec.field("T7B_" + std::to_string(3 * r - 3))->Y);
    }
  }
  chain.push_back("T7B_46");
  // The whole vectors are compared, so an extra, missing or reordered stop fails, and T7B_45 and
  // T7B_49 must stay out of the chain.
  EXPECT_EQ(rec.tabStops(), chain);

  struct Calc {
    const char *name, *format;
  };
  for (const Calc& c : {Calc{"T7B_45", "CurrencyFormatter2"}, Calc{"T7B_49", "TextFormatter2"}}) {
    const UserEntryFieldArgs* f = rec.field(c.name);
    ASSERT_NE(f, nullptr) << c.name;
    EXPECT_EQ(f->TaxFormat, c.format);
    EXPECT_TRUE(f->IsCalculated && !f->TabStop && !f->DataEntry) << c.name;
    EXPECT_EQ(f->ScriptSel, std::string("T7B_") + c.name + "_Script:");
  }
  for (auto& f : rec.fields) {
    EXPECT_EQ(f.TaxFont, "Font1") << f.Name;
    EXPECT_EQ(f.Language, "Both") << f.Name;
    EXPECT_FALSE(f.MultiLine) << f.Name;
  }
}

TEST(InstalmentsPage, TypingIsCheckedByTheFieldsFormatter) {
  struct Typed {
    const char* cell;
    std::string text;
    EditCheck answer;
  };
  // T7B_5 and T7B_44 are the amounts of rows 1 and 14, and T7B_4 is the description of row 1.
  // T7B_46 takes twelve digits and refuses a thirteenth.
  const Typed typed[] = {
      {"T7B_5", "1000", EditCheck::Accepted},        {"T7B_5", "1000.50", EditCheck::Refused},  // whole dollars
          {"T7B_5", "-1000", EditCheck::Refused},
      {"T7B_44", "12a", EditCheck::Refused},         {"T7B_46", "-1", EditCheck::Refused},
      {"T7B_46", "123456789012", EditCheck::Accepted}, {"T7B_46", "1234567890123", EditCheck::Refused},
      {"T7B_4", "Instalment, March", EditCheck::Accepted},
  };
  FormatContext ctx;
  for (const Typed& t : typed) {
    SCOPED_TRACE(std::string(t.cell) + " '" + t.text + "'");
    const UserEntryFieldArgs* f = testing::builtPage("T7B").field(t.cell);
    ASSERT_NE(f, nullptr);
    // The formatter is looked up by the name recorded on the built field, so giving a cell another
    // format on the page changes the answers here.
    TaxFormatterPtr fmt = formbankFormatter(f->TaxFormat);
    ASSERT_NE(fmt, nullptr);
    TextRange selection;
    EXPECT_EQ(fmt->isPartialStringValid(t.text, selection, ctx), t.answer);
  }
}

// The payments reach line 840 of the T2 return; a total credited on the last T9 replaces them.
TEST(InstalmentsPage, Line840FromRowsOrLastStatement) {
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> rows;  // row number, amount
    const char* t9;                                  // nullptr: left empty
    bool printT2;
    // The first figure is the sum of the rows, expected in T7B_45 even when a T9 total replaces
    // it. The second is expected both in Installments and on the T2 page.
    const char *a, *line840;
    bool prints;
  };
  const Case cases[] = {
      {"nothing paid", {}, nullptr, true, "0", "0", false},
      {"first and last row", {{1, "1000.00"}, {14, "1000.00"}}, nullptr, true, "2000", "2000", true},
      {"T9 total smaller", {{1, "1000.00"}, {14, "1000.00"}}, "1500.00", true, "2000", "1500", true},
      {"T9 total larger", {{1, "1000.00"}}, "3250", true, "1000", "3250", true},
      {"T9 total of 0", {{1, "1000.00"}, {14, "1000.00"}}, "0", true, "2000", "2000", true},
      // 1,001 + 1,002 + ... + 1,014 = 14,000 + 105
      {"every row", {{1, "1001"}, {2, "1002"}, {3, "1003"}, {4, "1004"}, {5, "1005"}, {6, "1006"}, {7, "1007"},
                     {8, "1008"}, {9, "1009"}, {10, "1010"}, {11, "1011"}, {12, "1012"}, {13, "1013"}, {14, "1014"}},
       nullptr, true, "14105", "14105", true},
      {"T2 not printed", {{1, "1000.00"}}, nullptr, false, "1000", "1000", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    testing::EngineReturn r;
    r.given("T2_1", "PrintT2", amount(c.printT2 ? "1" : "0"));
    r.addPage("T7B");
    r.addPage("T2_8");
    for (auto& [row, paid] : c.rows) r.enter("T7B", "T7B_" + std::to_string(3 * row + 2), paid);
    // Tests the pointer and not the amount, so "0" is still typed in. That case expects the rows'
    // 2,000 to stand, whereas 1,500 replaces them.
    if (c.t9) r.enter("T7B", "T7B_46", c.t9);
    r.forceExecution();
    // Both sides are parsed to decimals, so the comparison is of amounts and not of how they are
    // written.
    EXPECT_EQ(Decimal::parse(r.number("T7B", "T7B_45")), Decimal::parse(c.a));
    EXPECT_EQ(Decimal::parse(r.number("T7B", "Installments")), Decimal::parse(c.line840));
    EXPECT_EQ(Decimal::parse(r.number("T2_8", "Line840")), Decimal::parse(c.line840));
    EXPECT_EQ(r.read("T7B", "T7B_48")->boolValue(), c.prints);
  }
}

TEST(InstalmentsPage, FooterFromTheSystemTexts) {
  testing::EngineReturn r;
  // Three distinct texts show in the expected footer which one lands where, and the fixed words
  // and separators around them.
  r.texts = {{"FormsVersion", "2013.1"}, {"FormsBuild", "42"}, {"FederalApprovalNo", "RC-13-999"}};
  r.addPage("T7B");
  r.forceExecution();
  EXPECT_EQ(r.read("T7B", "T7B_49")->stringValue(), "Version: 2013.1 - 42 RC-13-999");
}

}  // namespace
}  // namespace ld::instalmentstests
