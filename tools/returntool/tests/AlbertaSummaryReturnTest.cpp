// The Alberta return summary of a real return: a Canadian-controlled private corporation
// with Alberta taxable income of 800,000, a non-capital loss carried forward and Alberta CCA
// equal to the federal amount. Expected lines are worked out from the tax rules and the map.
#include <gtest/gtest.h>

#include "efiling/alberta/AlbertaRSI.h"
#include "efiling/mapping/MapFile.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

class AlbertaSummaryReturnTest : public ::testing::Test {
protected:
  void makeReturn() {
    Identification id;
    id.province = 8;  // Alberta
    id.companyType = 1;
    id.fyStart = "2013-01-01";
    id.fyEnd = "2013-12-31";
    id.albertaAccount = "123456";
    id.businessNumber = "123456782";
    session.createNew(id);
    DocumentImpl& doc = session.document();
    // What the identification tab stores.
    doc.setSystemValue("CompanyName", "Chinook Drilling Ltd.");
    doc.setSystemValue("CoAddress1", "200 Stephen Ave SW");
    doc.setSystemValue("CoCity", "Calgary");
    doc.setSystemValue("POProv", "AB");
    doc.setSystemValue("PCode", "T2P 1M9");
    doc.setSystemValue("RCAccountNumber", "0001");
    doc.setSystemValue("FederalApprovalNo", "0123");
    for (const char* a : {"ID.Line950=Roy", "ID.Line951=Jane", "ID.Line954=President", "ID.Line955=2014-03-31",
                          "ID.Line956=4035550147", "ID.Line957=true"})
      session.set(parseAssignment(a));
    for (const char* form : {"S8", "AT1_1", "AT2", "AT13", "AT173", "AT112_1"}) session.addForm(parseFormRequest(form));
    // Income per the statements 900,000; schedule 8, class 8 (20 %), opening UCC 100,000: CCA
    // 20,000, net income 880,000. A non-capital loss of 80,000 from 2011 brought forward and
    // applied: taxable income 800,000.
    for (const char* a : {"S1.NetEarnings=900000", "S8.CCAClass1=8", "S8.CCAUCC1=100000", "Sch4_6.SCH4_3_48=80000"})
      session.set(parseAssignment(a));
    session.recalculate();
  }

  // The lines of every summary copy, in order.
  std::vector<std::string> summaryLines() {
    DocumentImpl& doc = session.document();
    std::vector<std::string> out;
    for (int copy = 0; copy < doc.formInstanceCount("AT_RSI"); ++copy)
      for (int i = 1; i <= 29; ++i) {
        auto v = doc.storedCellValue("AT_RSI", copy, "rsiLine" + std::to_string(i));
        if (v && !v->stringValue().empty()) out.push_back(v->stringValue());
      }
    return out;
  }
  std::string pageNumber(int copy) {
    auto v = session.document().storedCellValue("AT_RSI", copy, "pageNoOf");
    return v ? v->stringValue() : std::string();
  }

  ToolEnvironment env;
  ReturnSession session;
};

TEST_F(AlbertaSummaryReturnTest, SummaryWithLossCarriedForward) {
  makeReturn();
  ASSERT_EQ(session.get(parseCellAddress("T2_3.TaxableIncome")), "800000");
  registerYearMaps();
  AT1_RSI rsi(session.document());
  rsi.generateRSI();
  for (const auto& f : rsi.failures()) ADD_FAILURE() << f;

  const std::vector<std::string> expected{
      // The AT1 return. Page 1: the software's approval number, the corporation's name and
      // address (blanks doubled), the contact and telephone, no SIC code given (9999), a
      // Canadian-controlled private corporation (029: 1), the account and business numbers, the
      // calendar year; unanswered questions are 2 (no), no GIFI amounts on 047 and 048.
      "##000005001     0123", "##000010001     Chinook  Drilling  Ltd.", "##000012001     200  Stephen  Ave  SW",
      "##000014001     Calgary", "##000015001     AB", "##000017001     T2P  1M9", "##000025001     Jane  Roy",
      "##000026001     4035550147", "##000028001     9999", "##000029001     1", "##000031001     2",
      "##000034001     123456", "##000035001     123456782RC0001", "##000036001     20130101",
      "##000037001     20131231", "##000038001     2", "##000047001     0", "##000048001     0",
      "##000050001     2", "##000054001     2",
      // Page 2: taxable income as federally (060, 061: no), 800,000 (062), all of it in Alberta
      // (065: 1); tax at 10 %, 80,000 (068), less the small business deduction of 7 % of the
      // 500,000 business limit, 35,000 (070): 45,000 payable (080), unpaid (090) and enclosed
      // (091); the signing officer.
      "##000060001     2", "##000061001     2", "##000062001     800000", "##000064001     0", "##000065001     1",
      "##000068001     80000", "##000070001     35000", "##000071001     0", "##000072001     0",
      "##000074001     0", "##000076001     0", "##000080001     45000", "##000081001     0", "##000082001     0",
      "##000083001     0", "##000084001     0", "##000086001     0", "##000087001     0",
      "##000090001     45000", "##000091001     45000", "##000097001     Roy", "##000098001     Jane",
      "##000099001     President",
      // Schedule 1: not associated (001: 2), active business income 880,000, taxable income
      // 800,000, line 015 of 200,000 (the business limit is 2.5 times it), all of it in Alberta.
      "##001001001     2", "##001003001     880000", "##001009001     800000", "##001015001     200000",
      "##001021001     1",
      // Schedule 12: federal net income 880,000 (002); no reconciling item differs, so line 050
      // is 0 and line 054 the same 880,000. Area B deducts only the 80,000 loss, on line 064
      // (schedule 21 line 041): Alberta taxable income 800,000 (090); no donation, dividend or
      // other loss (056 to 082), no exempt income (092). The active business income for Alberta
      // does not differ (100: 2) from the federal 880,000 (102); the adjusted business income
      // question (110) is asked only of years begun before 2001.
      "##012002001     880000", "##012050001     0", "##012054001     880000", "##012056001     0",
      "##012058001     0", "##012060001     0", "##012062001     0", "##012064001     80000", "##012066001     0",
      "##012068001     0", "##012070001     0", "##012072001     0", "##012074001     0", "##012078001     0",
      "##012082001     0", "##012090001     800000", "##012092001     0", "##012100001     2",
      "##012102001     880000",
      // Schedule 21: Alberta net income 880,000 (001); the loss of 80,000 at the end of the
      // preceding year and at the beginning of this one (031, 033), applied in full (041),
      // closing at 0 (049); the other mandatory lines are 0.
      "##021001001     880000", "##021017001     0", "##021021001     0", "##021031001     80000",
      "##021033001     80000", "##021037001     0", "##021041001     80000", "##021049001     0",
      "##021051001     0", "##021057001     0", "##021069001     0", "##021071001     0", "##021073001     0",
      "##021077001     0", "##021087001     0", "##021091001     0", "##021093001     0", "##021097001     0",
      "##021107001     0", "##021111001     0", "##021115001     0", "##021117001     0", "##021125001     0"};
  // Schedule 13 follows the federal classes: its Alberta amounts do not differ, so it has no
  // page. The 43 lines of the return take two copies, each schedule a copy of its own.
  EXPECT_EQ(summaryLines(), expected);
  ASSERT_EQ(session.document().formInstanceCount("AT_RSI"), 5);
  EXPECT_EQ(pageNumber(0), "1  of  5");
  EXPECT_EQ(pageNumber(4), "5  of  5");
}

// The Alberta schedules that follow the federal ones by default (eligible capital, reserves,
// capital gains, donations, the loss carry-back without a loss) are not filed; schedules 15
// and 16 always are, with their mandatory lines at 0.
TEST_F(AlbertaSummaryReturnTest, SchedulesEqualToFederalNotFiled) {
  makeReturn();
  for (const char* form : {"AT14", "AT170", "AT18", "AT20", "AT293", "AT237", "AT238"})
    session.addForm(parseFormRequest(form));
  session.recalculate();
  registerYearMaps();
  AT1_RSI rsi(session.document());
  rsi.generateRSI();
  for (const auto& f : rsi.failures()) ADD_FAILURE() << f;
  std::vector<std::string> codes;
  std::vector<std::string> resources, research;
  for (const auto& line : summaryLines()) {
    const std::string code = line.substr(2, 3);
    if (codes.empty() || codes.back() != code) codes.push_back(code);
    if (code == "015") resources.push_back(line.substr(5));
    if (code == "016") research.push_back(line.substr(5));
  }
  EXPECT_EQ(codes, (std::vector<std::string>{"000", "001", "012", "015", "016", "021"}));
  EXPECT_EQ(resources.size(), 33u);
  for (const auto& l : resources) EXPECT_EQ(l.substr(6), "     0") << l;
  EXPECT_EQ(research, (std::vector<std::string>{"002001     0", "016001     0", "020001     0", "022001     0"}));
}

}  // namespace
}  // namespace ld::returntool
