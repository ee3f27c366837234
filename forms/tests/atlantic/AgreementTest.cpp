// Schedule 343, the agreement among related corporations, over several copies: rows filled
// from the associated-corporations work chart ten a copy, the filing corporation's own
// allocation, the running total and the check for incomplete rows.
#include <gtest/gtest.h>

#include <string>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/EngineReturn.h"

namespace ld::atlantictests {
namespace {

using testing::EngineReturn;

struct Agreement : EngineReturn {
  Agreement(int copies, int chartCopies) {
    addPage("AssociateWorkchart", chartCopies);
    addPage("S343", copies);
    texts["BN"] = "123456782RC0001";
    values["FiscalYear"] = "2013";
    given("T2_1", "PrintT2", TaxValue::initDouble(Decimal::parse("1")));
  }
  void member(int copy, const std::string& name, const std::string& bn) {
    enterText("AssociateWorkchart", "Associate_CorpName", name, copy);
    enterText("AssociateWorkchart", "Associate_FedBN", bn, copy);
  }
  std::string text(const std::string& cell, int copy) { return read("S343", cell, copy)->stringValue(); }
  bool flag(const std::string& cell, int copy) { return read("S343", cell, copy)->boolValue(); }
};

TEST(Schedule343, RowsOverCopies) {
  Agreement r(2, 12);
  r.member(0, "Filer Ltd.", "123456782RC0001");
  r.member(1, "Sister Inc.", "987654321RC0001");
  r.member(10, "Eleventh Co.", "111111118RC0001");
  r.member(11, "Twelfth Co.", "222222226RC0001");
  EXPECT_EQ(r.number("S343", "S343_9", 0), "1");
  EXPECT_EQ(r.number("S343", "nNSCorps", 0), "10");
  EXPECT_EQ(r.number("S343", "S343_9", 1), "11");
  EXPECT_EQ(r.number("S343", "S343_21", 1), "12");
  EXPECT_EQ(r.number("S343", "nNSCorps", 1), "20");
  EXPECT_EQ(r.text("S343_10", 0), "Filer Ltd.");
  EXPECT_EQ(r.text("S343_22", 0), "Sister Inc.");
  EXPECT_EQ(r.text("S343_10", 1), "Eleventh Co.");
  EXPECT_EQ(r.text("S343_22", 1), "Twelfth Co.");
  EXPECT_EQ(r.text("S343_34", 1), "");  // past the work chart's copies
  EXPECT_EQ(r.text("S343_12", 0), "Filer Ltd.*FI*123456782RC0001");
  EXPECT_TRUE(r.flag("S343_8", 0));
  EXPECT_FALSE(r.flag("S343_32", 0));

  // 3,000,000 to the filer and 2,000,000 to its sister; 500,000 more on the second copy
  // takes the agreement past 5,000,000.
  r.enter("S343", "S343_16", "3000000", 0);
  r.enter("S343", "S343_28", "2000000", 0);
  r.enter("S343", "S343_16", "500000", 1);
  EXPECT_EQ(r.number("S343", "S343_18", 0), "3000000");
  EXPECT_EQ(r.number("S343", "S343_30", 0), "0");
  EXPECT_EQ(r.number("S343", "S343Deduction", 0), "3000000");
  EXPECT_EQ(r.number("S343", "S343Deduction", 1), "0");
  EXPECT_EQ(r.number("S343", "S343_128", 0), "5000000");
  EXPECT_EQ(r.number("S343", "S343Roll", 0), "5000000");
  EXPECT_EQ(r.number("S343", "S343Roll", 1), "5500000");
  EXPECT_TRUE(r.flag("S343_134", 0));
  EXPECT_FALSE(r.flag("InvalidS343", 1));

  // A name without a business number makes the agreement invalid from that copy on, and
  // does not change the deduction.
  r.member(2, "No Number Ltd.", "");
  EXPECT_TRUE(r.flag("S343_43", 0));
  EXPECT_TRUE(r.flag("InvalidS343", 0));
  EXPECT_TRUE(r.flag("InvalidS343", 1));
  r.enter("S343", "S343_40", "100", 0);  // a row without a number is never the filer's
  EXPECT_EQ(r.number("S343", "S343_42", 0), "0");
  EXPECT_EQ(r.number("S343", "S343Deduction", 0), "3000000");
}

TEST(Schedule343, NameContinuationAndLine20) {
  struct Case {
    size_t length;
    std::string continuation;
  };
  std::string name;
  for (int i = 0; i < 200; ++i) name += static_cast<char>('a' + i % 26);
  const Case cases[] = {{60, ""}, {61, name.substr(60, 1)}, {121, name.substr(60, 60) + "*" + name.substr(120, 1)},
                        {200, name.substr(60, 60) + "*" + name.substr(120, 55)}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.length);
    Agreement r(1, 1);
    r.member(0, name.substr(0, c.length), "123456782RC0001");
    EXPECT_EQ(r.text("S343_13", 0), c.continuation);
  }
  Agreement r(1, 1);
  EXPECT_TRUE(r.flag("S343_5", 0));
  r.enter("S343", "S343Line20", TaxValue::initBool(true));
  EXPECT_FALSE(r.flag("S343_5", 0));
  EXPECT_EQ(r.number("S343", "S343Line30", 0), "2013");
  EXPECT_FALSE(r.flag("S343_134", 0));
  const auto& p = testing::builtPage("S343");
  EXPECT_EQ(p.tabStops().size(), 21u);
  EXPECT_EQ(p.tabStops().front(), "S343Line20");
  EXPECT_EQ(p.fields.size(), 53u);
  EXPECT_EQ(p.nulls.size(), 87u);
}

}  // namespace
}  // namespace ld::atlantictests
