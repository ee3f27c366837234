// The ".cor" text of a real return of the tax year: a Canadian-controlled private corporation
// holding only the identification and T2 forms, its identification page filled and taxable
// income of 100,000. Expected records are worked out from the tax rules and the filing map.
#include <gtest/gtest.h>

#include <set>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class CorReturnTest : public CorFixture {
protected:
  void makeReturn() {
    createReturn();
    // What the identification tab stores.
    setSystemValues({{"CompanyName", "Maple Leaf Consulting Inc."}, {"BN", "123456789 "}, {"RCAccountNumber", "0001"},
                     {"CoAddress1", "100 Queen St"}, {"CoCity", "Toronto"}, {"POProv", "ON"}, {"PCode", "M5H 2N2"},
                     {"FederalApprovalNo", "0123"}});  // the year's constant is still empty
    // The identification page: a new mailing address, the main product, the certification.
    set({"ID.Line020=true", "ID.Mail1=c/o Jane Roy", "ID.Mail2=200 King St W", "ID.Line023=Suite 400",
         "ID.Mail3=Ottawa", "ID.Mail4=ON", "ID.Line028=K1P5E7", "ID.Product1=Consulting services",
         "ID.PPercent1=100", "ID.Line950=Roy", "ID.Line951=Jane", "ID.Line954=President", "ID.Line955=2014-03-31",
         "ID.Line956=6135550147", "ID.Line957=true", "ID.Line958=Jane Roy, President"});
    // Net income of 100,000, all of it from an active business; the abatement typed in.
    set({"T2_3.Line300=100000", "T2_4.Line400=100000", "T2_7.Line608=10000"});
    // Only the identification and T2 forms stay.
    keepOnly({});
  }
};

TEST_F(CorReturnTest, Ccpc100000FilesHeaderAndT2Lines) {
  makeReturn();
  std::set<std::string> forms;
  for (const auto& [form, copies] : session.forms()) forms.insert(form);
  ASSERT_EQ(forms, (std::set<std::string>{"ID", "T2_1"}));

  const std::string text = corText();
  ASSERT_GE(text.size(), 3u);
  EXPECT_EQ(text.substr(text.size() - 3), "EOD");
  const std::vector<std::string> expected{
      // Header: the only form record, the software, the identification area.
      "200" + GS + "1", "0990123", "1012013.1 - 27",
      "0722", "0102", "0762", "0201", "0782", "0302",
      "0401",  // a Canadian-controlled private corporation
      "0801", "0632", "0642", "0662", "0822", "0672", "0702", "2702", "0712", "2802",
      "284Consulting services", "285100",
      "001123456789RC0001", "06020130101", "06120131231", "002Maple Leaf Consulting Inc.",
      // The mailing address (line 020 answered yes); the country defaults to Canada.
      "021c/o Jane Roy", "022200 King St W", "023Suite 400", "025Ottawa", "026ON", "027CA", "028K1P5E7",
      // Certification and contact: the contact is the signing officer, so no second number.
      "954President", "95520140331", "9566135550147", "950Roy", "958Jane Roy, President", "951Jane", "9571",
      "9901",  // correspondence in English
      // T2 page 3: the yes/no lines of the identification area (line 295 is no: the
      // corporation is not in construction) and net income; taxable income is net income,
      // nothing being deducted.
      "2912", "2922", "2952", "300100000", "360100000",
      // Page 4: the small business deduction, 17 % of the least of 100,000 (active business
      // income and taxable income) and the 500,000 business limit.
      "400100000", "405100000", "410500000", "425500000", "43017000",
      // Page 7: base tax at 38 % and the 10 % federal abatement.
      "55038000", "60810000",
      // Page 8: Part I tax 38,000 - 10,000 - 17,000 = 11,000 and the total tax; a CCPC owing
      // a balance with taxable income under the limit has the extra month to pay (line 896);
      // the province of the return.
      "70011000", "77011000", "8961", "750ON",
  };
  std::vector<std::string> got = corLines(text);
  EXPECT_EQ(got, expected);
}

// Schedule 1 with two additions and the allowance of schedule 8, whose first copy holds a
// class 10 row with additions of the year and a class 8 row without: each class in use is a
// row of sequenced records, numbered by line code, and the zero fields of a row write nothing.
TEST_F(CorReturnTest, Schedule1And2CcaClassesFile) {
  makeReturn();
  // Class 10: 40,000 + 20,000 of additions, half of them left out in the year: 30 % of 50,000.
  // Class 8: 20 % of 10,000. Schedule 1: interest and penalties on taxes 2,000, half of 6,000
  // of meals and entertainment, and the allowance of 17,000 as a deduction.
  for (const char* a : {"S8.CCAClass1=10", "S8.CCAUCC1=40000", "S8.CCAAddition1=20000", "S8.CCAClass2=8",
                        "S8.CCAUCC2=10000", "S1.S1Line103=2000", "S1.S1_26=6000"})
    session.set(parseAssignment(a));
  session.recalculate();

  const std::vector<std::string> got = corRecords();
  EXPECT_EQ(formRecords(got, "001"),
            (std::vector<std::string>{"001" + GS + "1", "1032000", "1213000", "5005000", "51017000", "40317000"}));
  EXPECT_EQ(formRecords(got, "008"),
            (std::vector<std::string>{
                "008" + GS + "1",
                "1012",  // line 101 not ticked on the first copy
                "20010" + GS + "1", "20140000" + GS + "1", "20320000" + GS + "1", "21110000" + GS + "1",
                "21230" + GS + "1", "21715000" + GS + "1", "22045000" + GS + "1",
                "2008" + GS + "2", "20110000" + GS + "2", "21220" + GS + "2", "2172000" + GS + "2",
                "2208000" + GS + "2"}));
}

// Schedule 5's allocation between Quebec and Ontario: the jurisdictions with a permanent
// establishment are ticked by the salaries and revenues typed for them, and the columns file
// each province's amounts and their totals in the order of the form's rows.
TEST_F(CorReturnTest, Schedule5TwoProvincesFilesColumns) {
  makeReturn();
  for (const char* a : {"S5.S5Line111=40000", "S5.S5Line113=60000", "S5.S5Line151=200000", "S5.S5Line153=300000"})
    session.set(parseAssignment(a));
  // Ontario's annual return comes with an Ontario allocation; its top group is still to come.
  keepOnly({"S5"});

  const std::vector<std::string> schedule5 = formRecords(corRecords(), "005");
  ASSERT_FALSE(schedule5.empty());
  EXPECT_EQ(schedule5[0], "005" + GS + "1");
  // The jurisdiction boxes and the salary and revenue columns (lines 003 to 027, 103 to 169).
  std::vector<std::string> columns;
  for (const std::string& r : schedule5) {
    const int code = std::stoi(r.substr(0, 3));
    if (r[3] != '\x1d' && ((code >= 3 && code <= 27) || (code >= 103 && code <= 169))) columns.push_back(r);
  }
  EXPECT_EQ(columns, (std::vector<std::string>{"0111", "0131", "129100000", "11140000", "11360000", "169500000",
                                               "151200000", "153300000"}));
}

// A percentage no field would hold (30,000 % of a related corporation's shares, stored from
// outside) cannot be written: the text is refused, naming the schedule 9 element, rather than
// answered without the row.
TEST_F(CorReturnTest, UnfitValueRefusesTextNamingElement) {
  makeReturn();
  for (const char* a : {"S9.Related11=Maple Holdings Ltd", "S9.Related14=1"})
    session.set(parseAssignment(a));
  for (const auto& [form, copies] : session.forms())
    if (form != "ID" && form != "T2_1" && form != "S9") session.document().removeFormByMode(form, 1, false);
  session.document().setCellValue("S9", 0, "Related16", TaxValue::initString("30000"));
  session.recalculate();

  T2CIFData cor(&session.document());
  try {
    (void)cor.dotCorString();
    FAIL() << "a text without the row was answered";
  } catch (const CorGenerationError& e) {
    ASSERT_FALSE(e.problems().empty());
    for (const std::string& p : e.problems()) EXPECT_EQ(p.substr(0, p.find(':')), "map node S9_16") << p;
    EXPECT_NE(std::string(e.what()).find("Invalid Value in CIFPercent"), std::string::npos);
  }
}

// Schedule 9 over two copies: the rows table runs once a copy, each named row is one set of
// sequenced records whose numbers go on from copy to copy, and unnamed rows write nothing.
TEST_F(CorReturnTest, Schedule9RowsNumberedAcrossCopies) {
  makeReturn();
  for (const char* a : {"S9.Related11=Maple Holdings Ltd", "S9.Related14=1", "S9.Related15=1000",
                        "S9.Related11#2=Birch Ltd", "S9.Related14#2=2"})
    session.set(parseAssignment(a));
  keepOnly({"S9"});
  ASSERT_EQ(session.forms().at("S9"), 2);

  EXPECT_EQ(formRecords(corRecords(), "009"),
            (std::vector<std::string>{"009" + GS + "1", "100Maple Holdings Ltd" + GS + "1", "4001" + GS + "1",
                                      "5001000" + GS + "1", "100Birch Ltd" + GS + "2", "4002" + GS + "2"}));
}

// Schedule 10: an opening balance of 100,000 and nothing else in the year; the deduction is
// 7 % of it over a full year, and the closing balance what is left.
TEST_F(CorReturnTest, ScheduleTenFilesItsBalancesAndDeduction) {
  makeReturn();
  session.set(parseAssignment("S10.BFCECBalance=100000"));
  keepOnly({"S10"});

  EXPECT_EQ(formRecords(corRecords(), "010"),
            (std::vector<std::string>{"010" + GS + "1", "200100000", "230100000", "2507000", "30093000"}));
}

// Schedule 4's current-year limited partnership losses: one named partnership whose share of
// the loss (50,000) exceeds its at-risk amount (30,000) files a row of sequenced records, the
// identifier without its blanks last; the other four rows write nothing.
TEST_F(CorReturnTest, ScheduleFourPartnershipRowFilesItsLoss) {
  makeReturn();
  for (const char* a : {"Sch4_7.LossPartner1=LP 1 Fund", "Sch4_7.S4_4_6=2013-12-31", "Sch4_7.S4_4_7=50000",
                        "Sch4_7.S4_4_8=30000"})
    session.set(parseAssignment(a));
  keepOnly({"S4"});

  const std::vector<std::string> schedule4 = formRecords(corRecords(), "004");
  ASSERT_FALSE(schedule4.empty());
  EXPECT_EQ(schedule4[0], "004" + GS + "1");
  std::vector<std::string> currentYear;
  for (const std::string& r : schedule4)
    if (r[3] != '\x1d' && r.compare(0, 2, "60") == 0) currentYear.push_back(r);
    else if (r.compare(0, 3, "620") == 0) currentYear.push_back(r);
  EXPECT_EQ(currentYear, (std::vector<std::string>{"60220131231" + GS + "1", "60450000" + GS + "1",
                                                   "60630000" + GS + "1", "62020000" + GS + "1",
                                                   "600LP1Fund" + GS + "1"}));
}

// Schedule 11: rows 1 and 3 hold transactions (row 2 has no relationship code and is skipped
// whole); the zero fields of row 1 still take their numbers, so row 3 is number 2 throughout.
TEST_F(CorReturnTest, Schedule11SkipsRowsWithoutCode) {
  makeReturn();
  for (const char* a : {"S11.S11_7=1", "S11.S11_8=25000", "S11.S11_18=7000", "S11.S11_27=2", "S11.S11_30=5000"})
    session.set(parseAssignment(a));
  keepOnly({"S11"});

  EXPECT_EQ(formRecords(corRecords(), "011"),
            (std::vector<std::string>{"011" + GS + "1", "1001" + GS + "1", "20025000" + GS + "1", "1002" + GS + "2",
                                      "4005000" + GS + "2"}));
}

}  // namespace
}  // namespace ld::returntool
