// ".cor" records of real returns holding schedule 50's shareholders and the SR&ED forms: each
// return keeps the identification and T2 forms and the forms under test. Expected records are
// worked out by hand from the forms' lines and the filing map.
#include <gtest/gtest.h>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class CorSredShareholdersTest : public CorFixture {
protected:
  void makeReturn(const std::vector<std::string>& forms, const std::vector<std::string>& assignments) {
    createReturn();
    setSystemValues({{"CompanyName", "Northern Lab Works Inc."}, {"BN", "123456789 "}, {"RCAccountNumber", "0001"}});
    for (const std::string& f : forms) addForm(f);
    for (const std::string& a : assignments) session.set(parseAssignment(a));
    std::set<std::string> keep;
    for (const std::string& f : forms) keep.insert(f.substr(0, f.find('#')));
    keepOnly(keep);
  }

  std::vector<std::string> cor() { return corLines(corText()); }

  // The records of every form record with this line code and of the fields after it, up to the
  // next form record of another form.
  static std::vector<std::string> formRecords(const std::vector<std::string>& all, const std::string& code) {
    return CorFixture::formRecords(all, code, 8);
  }
};

// Two copies of schedule 50: a corporation (its business number) and, after a blank row, a
// person (SIN) on the first copy; one more person on the second. Each named row is one set of
// sequenced records; the blank row is skipped whole and takes no number, the empty fields of a
// named row keep theirs, and the numbers go on over the second copy. Percentages are written
// as percent: 40 % common shares is 40.
TEST_F(CorSredShareholdersTest, ScheduleFiftyShareholdersOfTwoCopies) {
  makeReturn({"S50", "S50#2"},
             {"S50.S50Shareholder1=Maple Holdings Inc.", "S50.S50BN1=046454286RC0001", "S50.S50Common1=40",
              "S50.S50Shareholder3=Jean Roy", "S50.S50SIN3=046454286", "S50.S50Common3=50",
              "S50.S50Preferred3=100", "S50.S50Shareholder1#2=Ann Roy", "S50.S50SIN1#2=046454286",
              "S50.S50Common1#2=10"});
  ASSERT_EQ(session.forms().at("S50"), 2);
  EXPECT_EQ(formRecords(cor(), "050"),
            (std::vector<std::string>{"050" + GS + "1",
                                      "100Maple Holdings Inc." + GS + "1", "200046454286RC0001" + GS + "1",
                                      "40040" + GS + "1",
                                      "100Jean Roy" + GS + "2", "300046454286" + GS + "2", "40050" + GS + "2",
                                      "500100" + GS + "2",
                                      "100Ann Roy" + GS + "3", "300046454286" + GS + "3", "40010" + GS + "3"}));
}

// Two third parties paid for SR&ED, one a copy of T1263: each copy files its own form record,
// payment and line 706 entry; line 721 is 2 (the third party is not a related party: box not
// ticked). Line 702, the address, is the page's and left out here.
TEST_F(CorSredShareholdersTest, ThirdPartyPaymentsFileOneFormACopy) {
  makeReturn({"T1263", "T1263#2"},
             {"T1263.T1263_7=Acme Research Ltd", "T1263.S32Line704=25000", "T1263.S32Line7061=Alloy testing",
              "T1263.S32Line711=true", "T1263.T1263_7#2=Beta Labs Inc.", "T1263.S32Line704#2=10000",
              "T1263.S32Line7061#2=Sensor prototypes"});
  ASSERT_EQ(session.forms().at("T1263"), 2);
  std::vector<std::string> got;
  for (const std::string& r : formRecords(cor(), "030"))
    if (r.compare(0, 3, "702") != 0) got.push_back(r);
  EXPECT_EQ(got, (std::vector<std::string>{"030" + GS + "1", "701Acme Research Ltd", "70425000",
                                           "706Alloy testing" + GS + "1", "7111", "7212",
                                           "030" + GS + "2", "701Beta Labs Inc.", "70410000",
                                           "706Sensor prototypes" + GS + "1", "7212"}));
}

// The SR&ED claim by the traditional method (line 162): salaries of 80,000, materials of 15,000
// and a third-party payment of 25,000 (T1263) make allowable expenditures of 120,000 (lines 380,
// 400, 455, 460) and qualified expenditures of 120,000 (line 570); line 605 leaves out the
// third-party payment: 95,000. The claim is filed in partnership (line 151) with one partner
// holding 40 %, written as 40 on line 156, and identified by its SIN for want of a business
// number (line 157); line 151 is 2 while a partner line lacks one of its entries. The salary
// and project cost tables, left empty, write nothing.
TEST_F(CorSredShareholdersTest, ClaimFilesItsExpendituresAndPartner) {
  makeReturn({"T661", "T661_4", "T1263"},
             {"T661_4.S32Line300=80000", "T661_4.S32Line320=15000", "T1263.T1263_7=Acme Research Ltd",
              "T1263.S32Line704=25000", "T661.S32Line151=true", "T661.T661_38=Partner Co Ltd", "T661.T661_39=40",
              "T661.T661_41=130692544", "T661_7.S32Line165=Jane Roy", "T661_7.S32Line170=2014-03-31",
              "T661_7.S32Line175=President"});
  EXPECT_EQ(formRecords(cor(), "032"),
            (std::vector<std::string>{"032" + GS + "1", "010Northern Lab Works Inc.", "1512",
                                      "153Partner Co Ltd" + GS + "1", "15640" + GS + "1", "157130692544" + GS + "1",
                                      "1621", "30080000", "32015000", "37025000", "380120000", "400120000",
                                      "455120000", "460120000", "570120000", "60595000", "165Jane Roy",
                                      "17020140331", "175President"}));
}

// Two SR&ED projects, one a copy of T661_2: each files its form record and its own lines. The
// first answers "no" everywhere but its collaborators: the answered-no radio buttons of lines
// 210 and 232 write 1, the yes/no lines 218 and 265 to 267 write 2 (no); a four-character
// line 220 is left out, so the next one takes number 1; the partner without a business number
// writes "NR" on line 269; line 240's narrative comes from the project's own copy.
TEST_F(CorSredShareholdersTest, ProjectInformationFilesEachProject) {
  makeReturn({"T661_2", "T661_2#2"},
             {"T661_2.S32Line200=Alloy fatigue study", "T661_2.S32Line2201=ABCD",
              "T661_2.S32Line2202=Lakehead University", "T661_2.S60_Line240=Longer fatigue life of cast alloys.",
              "T661_3.S32Line254=Prototype castings", "T661_3.S32Line2681=Lab Partner Inc",
              "T661_2.S32Line200#2=Sensor drift study", "T661_2.S60_Line240#2=Stable readings over a year."});
  ASSERT_EQ(session.forms().at("T661_2"), 2);
  const std::vector<std::string> project2{"060" + GS + "2", "200Sensor drift study", "2101", "2182", "2321",
                                          "2652", "2662", "2672", "240Stable readings over a year." + GS + "1"};
  std::vector<std::string> expected{"060" + GS + "1", "200Alloy fatigue study", "2101", "2182",
                                    "220Lakehead University" + GS + "1", "2321", "2531", "254Prototype castings",
                                    "2652", "2662", "2672", "268Lab Partner Inc" + GS + "1", "269NR" + GS + "1",
                                    "240Longer fatigue life of cast alloys." + GS + "1"};
  expected.insert(expected.end(), project2.begin(), project2.end());
  EXPECT_EQ(formRecords(cor(), "060"), expected);
}

// A percentage no line can hold, stored into schedule 50's filing cell from outside the page,
// refuses the whole text, naming the element, instead of answering it without the record.
TEST_F(CorSredShareholdersTest, UnfitPercentageRefusesTheText) {
  makeReturn({"S50"}, {"S50.S50Shareholder1=Maple Holdings Inc.", "S50.S50Common1=40"});
  session.document().setCellValue("S50", 0, "S50_23", TaxValue::initString("30000"));
  T2CIFData data(&session.document());
  try {
    (void)data.dotCorString();
    FAIL() << "a text without the shareholder's percentage was answered";
  } catch (const CorGenerationError& e) {
    ASSERT_FALSE(e.problems().empty());
    for (const std::string& p : e.problems()) EXPECT_EQ(p.substr(0, p.find(':')), "map node S50_23") << p;
  }
}

// Schedule 91's waiver questions: line 195 is 1 (yes) or 2 (no); line 196 is 1 or 2 only after a
// yes on line 195 and writes nothing (0) otherwise, whatever its own box says.
TEST_F(CorSredShareholdersTest, TreatyWaiverQuestionsFileCodes) {
  makeReturn({"S91"}, {});
  struct Case { std::vector<std::string> boxes; std::vector<std::string> lines; };
  const std::vector<Case> cases{
      {{}, {"1952"}},
      {{"S91_2.S91Line196=true"}, {"1952"}},
      {{"S91_2.S91Line195=true", "S91_2.S91Line196=false"}, {"1951", "1962"}},
      {{"S91_2.S91Line196=true"}, {"1951", "1961"}},
  };
  for (const Case& c : cases) {
    for (const std::string& a : c.boxes) session.set(parseAssignment(a));
    session.recalculate();
    std::vector<std::string> got;
    for (const std::string& r : formRecords(cor(), "091"))
      if (r.compare(0, 3, "195") == 0 || r.compare(0, 3, "196") == 0) got.push_back(r);
    EXPECT_EQ(got, c.lines) << (c.boxes.empty() ? "no box" : c.boxes.back());
  }
}

// Schedule 49 between the filer and one sister corporation (last year's taxable incomes 300,000
// + 350,000 = 650,000, line 425; taxable capital 12,000,000 + 18,000,000 less 10,000,000 =
// 20,000,000, line 495): the limit is (8,000,000 - 10 x 650,000) x (40,000,000 - 20,000,000) /
// 40,000,000 = 750,000 (line 410), of which the sister is allocated 300,000. The sister's row
// is row 2; its business number, stored with a blank from outside the page, is written without.
TEST_F(CorSredShareholdersTest, LimitAgreementFilesSistersRow) {
  const std::string w = "AssociateWorkchart.Associate";
  makeReturn({"AssociateWorkchart", "AssociateWorkchart#2", "S49"},
             {w + "_Codes#1=1", w + "_TIncomePrior#1=300000", w + "_PriorTCapital#1=12000000",
              w + "_ExLimit#1=450000", w + "_CorpName#2=Sister Holdings Ltd", w + "_FedBN#2=888888884RC0001",
              w + "_Codes#2=1", w + "_TIncomePrior#2=350000", w + "_PriorTCapital#2=18000000",
              w + "_ExLimit#2=300000"});
  session.document().setCellValue("AssociateWorkchart", 1, "Associate_FedBN",
                                                     TaxValue::initString("888888884 RC0001"));
  session.recalculate();
  ASSERT_EQ(session.get(parseCellAddress("S49.S49_27")), "888888884 RC0001");
  std::vector<std::string> got;
  for (const std::string& r : formRecords(cor(), "049")) {
    const std::string code = r.substr(0, 3);
    if (code == "049" || code == "050" || code == "075" || code == "410" || code == "425" || code == "495" ||
        r.substr(r.size() - 2) == GS + "2")
      got.push_back(r);
  }
  EXPECT_EQ(got, (std::vector<std::string>{"049" + GS + "1", "0502013", "0752", "100Sister Holdings Ltd" + GS + "2",
                                           "200888888884RC0001" + GS + "2", "3001" + GS + "2",
                                           "400300000" + GS + "2", "410750000", "425650000", "49520000000"}));
}

}  // namespace
}  // namespace ld::returntool
