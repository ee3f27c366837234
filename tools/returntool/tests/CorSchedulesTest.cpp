// ".cor" records of schedules 13 to 31 in real returns of the tax year: a CCPC of Ontario with a
// calendar 2013 year and taxable income of 100,000 from an active business, holding only the
// identification and T2 forms and the schedules under test. Expected records are worked out
// from the tax rules and the filing map.
#include <gtest/gtest.h>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class CorSchedulesTest : public CorFixture {
protected:
  void makeReturn(const std::vector<std::string>& keep) {
    createReturn();
    setSystemValues({{"CompanyName", "Maple Leaf Consulting Inc."}, {"BN", "123456789"}, {"RCAccountNumber", "0001"}});
    set({"T2_3.Line300=100000", "T2_4.Line400=100000"});
    removeOthers(keep);
  }

  void removeOthers(const std::vector<std::string>& keep) { keepOnly({keep.begin(), keep.end()}); }
};

// Six associated corporations on the work chart share the 500,000 business limit of calendar
// 2013: the filer 50 % (250,000), Birch 20 % (100,000), Cedar 30 % (150,000) and three
// non-CCPC third corporations nothing. Five rows fill the first copy of schedule 23, Cedar is
// the first row of the second; the rows are numbered on across the copies, and the zero
// percentages and limits of the third corporations write nothing but keep their numbers.
TEST_F(CorSchedulesTest, Schedule23RowsRunOverBothCopies) {
  makeReturn({"AssociateWorkchart", "S23"});
  session.addForm(parseFormRequest("AssociateWorkchart#6"));
  struct Associate { const char* code; const char* name; const char* bn; const char* percent; };
  const std::vector<Associate> associates{{"1", "", "", "50"},
                                          {"1", "Birch Holdings Inc.", "987654324RC0001", "20"},
                                          {"3", "Third One Ltd", "NR", "0"},
                                          {"3", "Third Two Ltd", "222222226RC0001", "0"},
                                          {"3", "Third Three Ltd", "333333334RC0001", "0"},
                                          {"1", "Cedar Farms Ltd", "444444442RC0001", "30"}};
  // The filer's own row takes its name and number from the identification.
  std::vector<std::string> cells;
  for (size_t i = 0; i < associates.size(); ++i) {
    const std::string copy = i == 0 ? "" : "#" + std::to_string(i + 1);
    const Associate& a = associates[i];
    cells.push_back("AssociateWorkchart.Associate_Codes" + copy + "=" + a.code);
    cells.push_back("AssociateWorkchart.BusLimitPercent" + copy + "=" + a.percent);
    if (i == 0) continue;
    cells.push_back("AssociateWorkchart.Associate_CorpName" + copy + "=" + a.name);
    cells.push_back("AssociateWorkchart.Associate_FedBN" + copy + "=" + a.bn);
    cells.push_back("AssociateWorkchart.Associate_TaxStart" + copy + "=2013-01-01");
    cells.push_back("AssociateWorkchart.Associate_TaxEnd" + copy + "=2013-12-31");
  }
  set(cells);
  // Birch's number as an older file holds it, with blanks between its parts: filed without them.
  session.document().setCellValue("AssociateWorkchart", 1, "Associate_FedBN",
                                                      TaxValue::initString("987654324 RC 0001"));
  removeOthers({"AssociateWorkchart", "S23"});
  ASSERT_EQ(session.forms().at("S23"), 2);
  ASSERT_EQ(session.get(parseCellAddress("S23.S23_40")), "987654324 RC 0001");

  EXPECT_EQ(formRecords(corRecords(), "023"),
            (std::vector<std::string>{
                "023" + GS + "1", "0502013", "0752",  // the calendar year, not an amended agreement
                "3001" + GS + "1", "35050" + GS + "1", "400250000" + GS + "1", "200123456789RC0001" + GS + "1",
                "100Maple Leaf Consulting Inc." + GS + "1",
                "3001" + GS + "2", "35020" + GS + "2", "400100000" + GS + "2", "200987654324RC0001" + GS + "2",
                "100Birch Holdings Inc." + GS + "2",
                "3003" + GS + "3", "200NR" + GS + "3", "100Third One Ltd" + GS + "3",
                "3003" + GS + "4", "200222222226RC0001" + GS + "4", "100Third Two Ltd" + GS + "4",
                "3003" + GS + "5", "200333333334RC0001" + GS + "5", "100Third Three Ltd" + GS + "5",
                "3001" + GS + "6", "35030" + GS + "6", "400150000" + GS + "6", "200444444442RC0001" + GS + "6",
                "100Cedar Farms Ltd" + GS + "6"}));
}

// Schedule 31 of a qualifying CCPC with 100,000 of qualified SR&ED expenditure (a contribution
// of the farming industry, line 103) and no other credit: the limit is 3,000,000, the credit
// 35 % of 100,000 = 35,000. Part I tax of 38,000 less the abatement of 10,000 and the small
// business deduction of 17,000 leaves 11,000, which the credit pays (line 560); the other
// 24,000 is refunded in full (line 610), so nothing is carried forward.
TEST_F(CorSchedulesTest, ScheduleThirtyOneFilesItsSredCredit) {
  makeReturn({"S31"});
  session.addForm(parseFormRequest("S31"));
  set({"S31_3.ITCQualified=true", "S31_3.ITCFarming=true", "S31_3.S31Line103=100000"});
  removeOthers({"S31"});

  EXPECT_EQ(formRecords(corRecords(), "031"),
            (std::vector<std::string>{"031" + GS + "1", "1011", "1021", "103100000",
                                      "350100000", "380100000", "3852", "4103000000",
                                      "420100000", "54035000", "56011000", "61024000", "6502"}));
}

// Schedule 20's fourth page has no form record of its own: its lines stand under schedule 20's,
// and while schedule 20 is left out (nothing on its first page) they are not written at all,
// rather than under the form record before them.
TEST_F(CorSchedulesTest, Schedule24FiledOnlyWithSchedule20) {
  makeReturn({"S20"});
  session.addForm(parseFormRequest("S20"));
  set({"S20_4.S20_4_1=5000"});
  removeOthers({"S20"});
  for (const std::string& r : corRecords()) {
    EXPECT_NE(r.substr(0, 3), "214") << r;
    EXPECT_NE(r, "020" + GS + "1");
  }

  // 50,000 added at line 101: the schedule is filed, page 4's line 214 and its total (221) with it.
  set({"S20.S20_10=50000"});
  const auto s20 = formRecords(corRecords(), "020");
  ASSERT_FALSE(s20.empty());
  const auto at = [&](const std::string& r) { return std::find(s20.begin(), s20.end(), r) - s20.begin(); };
  ASSERT_LT(at("10150000"), static_cast<long>(s20.size()));
  EXPECT_LT(at("10150000"), at("2145000"));
  EXPECT_LT(at("2145000"), at("2215000"));
  EXPECT_LT(at("2215000"), static_cast<long>(s20.size()));
}

// A percentage no field holds (30,000 % of a class of shares, stored from outside) on the
// second copy of schedule 19 refuses the text, naming the element of the row, rather than
// answering it without the row.
TEST_F(CorSchedulesTest, BadLaterCopyValueNamesTheElement) {
  makeReturn({"S19"});
  session.addForm(parseFormRequest("S19#2"));
  set({"S19.NRShareholder1=Class A common", "S19.NRShare1=25", "S19.NRShareholder1#2=Class B preferred"});
  session.document().setCellValue("S19", 1, "NRShare1", TaxValue::initString("30000"));
  session.recalculate();
  ASSERT_EQ(session.forms().at("S19"), 2);

  try {
    (void)T2CIFData(&session.document()).dotCorString();
    FAIL() << "a text without the row was answered";
  } catch (const CorGenerationError& e) {
    ASSERT_FALSE(e.problems().empty());
    for (const std::string& p : e.problems()) EXPECT_EQ(p.substr(0, p.find(':')), "map node S19_8") << p;
  }
}

}  // namespace
}  // namespace ld::returntool
