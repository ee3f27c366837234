// The ".cor" records of the provincial schedules in whole returns. Expected records are worked
// out by hand from the figures typed in, the pages' rules and the filing map.
#include <gtest/gtest.h>

#include "tools/returntool/tests/CorFixture.h"

namespace ld::returntool {
namespace {

class ProvincialCorTest : public CorFixture {
protected:
  void makeReturn(int province, int companyType = 1) { createReturn(province, companyType, "123456782"); }
};

// A Nova Scotia corporation: the R&D credit of schedule 340 with one row in each recapture
// table, and schedule 343 over two copies, each with one associated corporation whose name
// comes from the associated-corporations work chart (copies 1 and 11).
TEST_F(ProvincialCorTest, NovaScotiaCreditAndAgreementRows) {
  makeReturn(2);
  addForm("S340");
  addForm("S343#2");
  addForm("AssociateWorkchart#11");
  set({// 15 % of 100,000 of expenditures plus 2,000 from a partnership: a credit of 17,000.
       "S340.S340Line103=100000", "S340.S340Line130=2000",
       // Table A, row 2: credit earned 6,000, the rate applied to the proceeds 4,500.
       "S340_2.S340_2_8=6000", "S340_2.S340_2_9=4500",
       // Table B, row 2: H 4,000, I 1, J 500, and line 750 of 3,000 (its own page).
       "S340_2.S340H2=4000", "S340_2.S340I2=1", "S340_2.S340J2=500", "S340_3.S340Line7502=3000",
       "S340_3.S340Line760=250",
       // The work chart's first copy feeds row 1 of the agreement's first copy, its eleventh copy
       // row 1 of the second copy.
       "AssociateWorkchart.Associate_CorpName#1=Harbour Holdings Ltd",
       "AssociateWorkchart.Associate_FedBN#1=100000009RC0001", "AssociateWorkchart.Associate_TaxEnd#1=2013-09-30",
       "AssociateWorkchart.Associate_CorpName#11=Cove Ltd", "AssociateWorkchart.Associate_FedBN#11=200000007RC0001",
       "AssociateWorkchart.Associate_TaxEnd#11=2013-06-30", "S343.S343_16=2000000", "S343.S343_16#2=4000000"});
  keepOnly({"S340", "S343", "AssociateWorkchart"});

  const std::vector<std::string> all = corRecords();
  EXPECT_EQ(formRecords(all, "340"),
            (std::vector<std::string>{"340" + GS + "1", "103100000", "12015000", "1302000", "19017000",
                                      // Table A row 2, then table B row 2 (line 750 from page 3).
                                      "7006000" + GS + "1", "7104500" + GS + "1", "7204000" + GS + "1",
                                      "7301" + GS + "1", "740500" + GS + "1", "7503000" + GS + "1",
                                      "760250"}));
  EXPECT_EQ(formRecords(all, "343"),
            (std::vector<std::string>{
                // Once: no to line 020, the fiscal year; then row 1 of each copy, numbered on.
                "343" + GS + "1", "0202", "0302013",
                "200Harbour Holdings Ltd" + GS + "1", "19420130930" + GS + "1", "300100000009RC0001" + GS + "1",
                "4002000000" + GS + "1", "50020130930" + GS + "1",
                "200Cove Ltd" + GS + "2", "19420130630" + GS + "2", "300200000007RC0001" + GS + "2",
                "4004000000" + GS + "2", "50020130630" + GS + "2"}));
}

// Manitoba's cooperative development credit: the registration number cut to its nine
// characters, and line 104 filed as typed up to 750 and as 750 above it.
TEST_F(ProvincialCorTest, ManitobaCooperativeCreditBoundsLine104) {
  makeReturn(6);
  addForm("S390");
  set({"S390.S390Line100=MB0042-7781", "S390.S390Line101=2013-05-01", "S390.S390Line102=20000"});
  keepOnly({"S390"});
  struct Case {
    const char* line104;
    const char* record;
  };
  for (const Case& c : {Case{"1000", "104750"}, Case{"750", "104750"}, Case{"500", "104500"}}) {
    SCOPED_TRACE(c.line104);
    set({(std::string("S390.S390Line104=") + c.line104).c_str()});
    session.recalculate();
    EXPECT_EQ(formRecords(corRecords(), "390"),
              (std::vector<std::string>{"390" + GS + "1", "100MB0042-77", "10120130501", "10220000", c.record}));
  }
}

// An Ontario corporation (not a Canadian-controlled private one) liable to the minimum tax (assets of 60,000,000 and revenue of
// 120,000,000, an associate with 3,000,000 and 4,000,000 on schedule 511) whose return holds
// Ontario's schedule 500 and the associate's schedule 501. Book income 2,000,000 less a
// deduction of 1,900,000: Ontario tax 11,500 on a taxable income of 100,000; minimum tax
// 2,000,000 x 2.7 % = 54,000, so 42,500 more, and last year's credit of 10,000 cannot be used:
// 52,500 carried forward.
TEST_F(ProvincialCorTest, OntarioMinTaxFilesPagesAndAssociate) {
  makeReturn(5, 2);
  addForm("S510");
  addForm("AssociateWorkchart#2");
  set({"AssociateWorkchart.Associate_Codes#2=1", "AssociateWorkchart.Associate_CorpName#2=Birch Holdings Inc.",
       "AssociateWorkchart.Associate_FedBN#2=987654324RC0001", "AssociateWorkchart.Associate_TotalAssets#2=3000000",
       "AssociateWorkchart.Associate_TotalRevenue#2=4000000", "S510.S510Line112=60000000",
       "S510.S510Line142=120000000", "S1.NetEarnings=2000000", "S1.S1Line410=1900000", "S510_4.S510_4_1=10000"});
  std::set<std::string> kept{"S1", "S5", "S500", "S501", "S510", "S511", "AssociateWorkchart"};
  for (const auto& [form, copies] : session.forms())
    if (form.rfind("S500", 0) == 0 || form.rfind("S5_", 0) == 0) kept.insert(form);
  keepOnly(kept);
  ASSERT_TRUE(session.forms().count("S500"));

  const std::vector<std::string> all = corRecords();
  EXPECT_EQ(formRecords(all, "510"),
            (std::vector<std::string>{
                "510" + GS + "1",
                // Assets and revenue: the corporation's and its associate's.
                "11260000000", "1163000000", "142120000000", "1464000000",
                // Adjusted net income: the book income unchanged.
                "2102000000", "4902000000",
                // The minimum tax before credits and the credit of the year.
                "5152000000", "5202000000", "54054000",
                // Credit brought forward 10,000, carried forward 10,000 + 42,500; line 675 answered no.
                "62010000", "67052500", "6752"}));
  EXPECT_EQ(formRecords(all, "511"),
            (std::vector<std::string>{"511" + GS + "1", "200Birch Holdings Inc." + GS + "1", "4003000000" + GS + "1",
                                      "5004000000" + GS + "1", "300987654324RC0001" + GS + "1", "4503000000",
                                      "5504000000"}));
}

}  // namespace
}  // namespace ld::returntool
