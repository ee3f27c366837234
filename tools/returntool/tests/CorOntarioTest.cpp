// ".cor" records of Ontario schedules 546 and 550 in real returns of the tax year: a Canadian
// CCPC of Ontario with a calendar 2013 year, holding only the identification, T2 and
// harmonization forms and the schedules under test. Expected records are worked out from the
// pages and the filing map.
#include <gtest/gtest.h>

#include <algorithm>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class CorOntarioTest : public CorFixture {
protected:
  void makeReturn(const std::vector<std::string>& keep) {
    createReturn();
    setSystemValues({{"CompanyName", "Maple Leaf Consulting Inc."}, {"BN", "123456789"}, {"RCAccountNumber", "0001"},
                     {"OntarioCTNNumber", "1234567"}, {"CoAddress1", "100 King Street West"},
                     {"CoAddressLine", "Suite 200"}, {"CoCity", "Toronto"}, {"PCode", "M5H 1A1"}});
    set({"T2_3.Line300=100000", "T2_4.Line400=100000"});
    keep_ = keep;
    removeOthers();
  }

  // Keeps the harmonization form and the schedules under test.
  void removeOthers() {
    std::set<std::string> kept(keep_.begin(), keep_.end());
    kept.insert("H1");
    keepOnly(kept);
  }

  std::vector<std::string> keep_;
};

// Schedule 546 of a corporation with an Ontario corporation number, and three copies of its
// second page: the language on the first copy, a director on the first and an officer on the
// third; the second copy holds nothing. Lines 500 to 600 come from the first copy (line 500 is
// not 3, so no address lines); each copy with a change files its own record set, numbered on,
// and the empty copy files nothing. The province and country lines file the list's code as it
// shows ("QC", "CA"), the postal code without its blank, a director's box as "1".
TEST_F(CorOntarioTest, AnnualReturnFilesChangedCopies) {
  makeReturn({"S546", "S546_2"});
  session.addForm(parseFormRequest("S546_2#3"));
  set({"H1.HOntIncorporation=2005-03-15", "ID.Line950=Roe", "ID.Line951=Jane", "S546.S546Line454=President",
       "S546.S546Line460=1", "S546.S546Line210=12", "S546.S546Line230=Ontario", "S546_2.S546Line600=1",
       "S546_2.S547Line700=Smith", "S546_2.S547Line705=John", "S546_2.S547Line801=2013-04-01",
       "S546_2.S547Line770=13", "S546_2.S547Line780=1", "S546_2.S547Line795=true",
       "S546_2.S547Line700#3=Roe", "S546_2.S547Line705#3=Jane", "S546_2.S547Line812#3=2013-06-30"});
  removeOthers();
  ASSERT_EQ(session.forms().at("S546_2"), 3);
  const auto all = corRecords();

  EXPECT_EQ(formRecords(all, "546"),
            (std::vector<std::string>{"546" + GS + "1", "100Maple Leaf Consulting Inc.", "11020050315", "1201234567",
                                      "21012", "220100 King Street West", "230Ontario", "240Suite 200",
                                      "250Toronto", "270CA", "280M5H1A1", "3002", "450Roe", "451Jane",
                                      "454President", "4601", "6001"}));
  EXPECT_EQ(formRecords(all, "547"),
            (std::vector<std::string>{"547" + GS + "1", "700Smith", "705John", "770QC", "780CA", "7951",
                                      "80120130401", "547" + GS + "2", "700Roe", "705Jane", "81220130630"}));

  // Without the Ontario corporation number the first page is not filed; the changes still are.
  session.document().setSystemValue("OntarioCTNNumber", "");
  session.recalculate();
  const auto without = corRecords();
  EXPECT_TRUE(formRecords(without, "546").empty());
  EXPECT_EQ(formRecords(without, "547").size(), 11u);

  // A number typed on the harmonization page files as typed, its leading zeros kept.
  set({"H1.HMCCRNo=0076543"});
  removeOthers();
  const auto typed = formRecords(corRecords(), "546");
  EXPECT_NE(std::find(typed.begin(), typed.end(), "1200076543"), typed.end());
}

// Schedule 550 with two placements of 16 weeks from 6 May to 23 August 2013, in rows 1 and 3
// of the table (row 2 empty). Salaries of 300,000 keep the rates at 15 % and 30 %; the
// expenditures after 26 March 2009 of 16,000 and 8,000 give 4,800 and 2,400, the maximum of a
// 16-week placement is 16 x 3,000 / 16 = 3,000, so the credits are 3,000 and 2,400: 5,400 on
// line 500. The form record opens the summary and again the table; the rows are numbered in
// the order they are filed.
TEST_F(CorOntarioTest, CoopCreditFilesSummaryAndFilledRows) {
  makeReturn({"S550"});
  session.addForm(parseFormRequest("S550"));
  set({"S550_2.S550Line300=300000", "S550_2.S550_2_10=Seneca College", "S550_2.S550_2_11=Business co-op",
       "S550_2.S550_2_26=Jane Roe", "S550_2.S550_2_28=2013-05-06", "S550_2.S550_2_29=2013-08-23",
       "S550_3.S550Line4521=16000", "S550_2.S550_2_16=Humber College", "S550_2.S550_2_17=Accounting co-op",
       "S550_2.S550_2_42=John Smith", "S550_2.S550_2_44=2013-05-06", "S550_2.S550_2_45=2013-08-23",
       "S550_3.S550Line4523=8000"});
  removeOthers();

  const std::string one = GS + "1", two = GS + "2";
  EXPECT_EQ(formRecords(corRecords(), "550"),
            (std::vector<std::string>{
                "550" + GS + "1", "1502", "2001", "2102",  // not through a partnership; the yes/no lines always
                "550" + GS + "2", "300300000", "31015", "31230",
                "400Seneca College" + one, "405Business co-op" + one, "43020130506" + one, "43520130823" + one,
                "410Jane Roe" + one, "45216000" + one, "4604800" + one, "4623000" + one, "4703000" + one,
                "4903000" + one,
                "400Humber College" + two, "405Accounting co-op" + two, "43020130506" + two, "43520130823" + two,
                "410John Smith" + two, "4528000" + two, "4602400" + two, "4623000" + two, "4702400" + two,
                "4902400" + two, "5005400"}));
}

// A percentage no field holds (30,000 % of a partnership, stored from outside) refuses the text,
// naming the element, rather than answering it without the line.
TEST_F(CorOntarioTest, BadPercentageRefusesTextNamingElement) {
  makeReturn({"S550"});
  session.addForm(parseFormRequest("S550"));
  set({"S550.S550Line150=true", "S550.S550Line160=Partners LP"});
  session.document().setCellValue("S550", 0, "S550Line170", TaxValue::initString("30000"));
  removeOthers();
  try {
    (void)T2CIFData(&session.document()).dotCorString();
    FAIL() << "a text without the line was answered";
  } catch (const CorGenerationError& e) {
    ASSERT_FALSE(e.problems().empty());
    for (const std::string& p : e.problems()) EXPECT_EQ(p.substr(0, p.find(':')), "map node S550Line170") << p;
  }
}

// Two contracts of the business-research institute credit, one a copy of schedule 569: each
// copy files its own form record, numbered on, and its own lines; the yes/no lines left
// unanswered file "2", the answers of lines 125 and 140 left open file nothing.
TEST_F(CorOntarioTest, ContractScheduleFilesEachCopy) {
  makeReturn({"S569"});
  session.addForm(parseFormRequest("S569#2"));
  set({"S569.S569Line100=University of Toronto", "S569.S569Line110=Battery research",
       "S569_2.S569Line300=50000", "S569.S569Line100#2=McMaster University",
       "S569.S569Line110#2=Steel coatings", "S569_2.S569Line300#2=20000", "S569_2.S569Line200#2=true"});
  removeOthers();
  ASSERT_EQ(session.forms().at("S569"), 2);

  std::vector<std::string> expected;
  for (int copy : {1, 2}) {
    const bool second = copy == 2;
    for (const std::string& r : std::vector<std::string>{
             "569" + GS + std::to_string(copy), second ? "100McMaster University" : "100University of Toronto",
             second ? "110Steel coatings" : "110Battery research", "1352", second ? "2001" : "2002", "2052",
             "2102", "2152", "2202", "2252", "2302", second ? "30020000" : "30050000"})
      expected.push_back(r);
  }
  EXPECT_EQ(formRecords(corRecords(), "569"), expected);
}

}  // namespace
}  // namespace ld::returntool
