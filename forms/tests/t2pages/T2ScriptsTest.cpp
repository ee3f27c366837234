// The cell scripts of T2 pages 1 to 3, run over a small fake return with hand-worked inputs.
#include <gtest/gtest.h>

#include "forms/testing/ScriptReturn.h"
#include "engine/formula/testing/PageCallRecorder.h"
#include "forms/formbank/Formbank.h"

namespace ld::t2tests {
namespace {

using Strings = std::vector<std::string>;
using testing::ScriptReturn;

// --- page 1

TEST(T2PageOneScripts, ExemptionCodeAndItsChecks) {
  // code holds the expected Line085 value as text. The first ticked answer in the order e, j, t,
  // other decides it, so t and other together give 3, not 4, and no tick gives 0. many is true
  // only in the rows with two or more ticks.
  struct Case {
    bool e, j, t, other;
    std::string code;
    bool exempt, many;
  } cases[] = {
      {true, true, true, true, "1", true, true},
      {false, false, false, false, "0", false, false},
      {false, false, true, true, "3", true, true},
      {false, true, false, false, "2", true, false},
      {false, false, false, true, "4", true, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.code);
    ScriptReturn r;
    r.setBool("ID", "Exempt1491e", c.e);
    r.setBool("ID", "Exempt1491j", c.j);
    r.setBool("ID", "Exempt1491t", c.t);
    r.setBool("ID", "Exempt149Other", c.other);
    EXPECT_EQ(r.number("T2_1", "Line085"), c.code);
    EXPECT_EQ(r.flag("T2_1", "TaxExempt"), c.exempt);
    EXPECT_EQ(r.flag("T2_1", "T2_1_82"), c.many);
  }
}

// The two income figures are added before the comparison: 1000000 + 0.01 just meets the limit and
// stays false, while 0.02 passes it. The year end is a second, separate condition, because the
// same 1000000.02 is false at 2010.009 and true at 2010.011.
TEST(T2PageOneScripts, MandatoryInternetFilingThresholds) {
  struct Case {
    std::string revenue, farm, yearEnd;
    bool mandatory;
  } cases[] = {
      {"1000000", "0.01", "2013.365", false},  // exactly 1000000.01 is not above it
      {"1000000", "0.02", "2013.365", true},
      {"1000000.02", "0", "2010.009", false},
      {"1000000.02", "0", "2010.011", true},
      {"999999", "0", "2013.365", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.revenue + "+" + c.farm + " @" + c.yearEnd);
    ScriptReturn r;
    r.setNumber("G8299_1", "G8299_8299", c.revenue);
    r.setNumber("G9659_1", "G9659_9659", c.farm);
    r.systemValues["FYEnd"] = c.yearEnd;
    // With Line020 ticked, exactly one of the last two flags below is on: the combined one when
    // filing is mandatory, the plain address change one when it is not.
    r.setBool("ID", "Line020", true);
    EXPECT_EQ(r.flag("T2_1", "mandatoryCIF"), c.mandatory);
    EXPECT_EQ(r.flag("T2_1", "PIDonotsubmit"), c.mandatory);
    // Checked after the first two flags and before the other two, so the DoNotSubmit form must
    // already have been added by then, and only once.
    EXPECT_EQ(r.included, c.mandatory ? Strings{"DoNotSubmit"} : Strings{});
    EXPECT_EQ(r.flag("T2_1", "mandatoryFilingandAddChanged"), c.mandatory);
    EXPECT_EQ(r.flag("T2_1", "AddressChange_Diag"), !c.mandatory);
  }
}

// One return and the schedules it should pull in. included is a vector, so both the order and the
// number of additions must match.
struct IncludeCase {
  std::string province, start, end;
  bool s5Ontario, balancesDiffer, nonresident;
  bool harmonized;
  Strings included;  // by the page functions T2_1_89, T2_1_90, T2_1_92, T2_1_91, Include546or548
};

TEST(T2PageOneScripts, OntarioPageFunctions) {
  // The rows sit on either side of the date limits. For province 5, a start of 2009.001 still
  // brings S524 and 2009.002 does not; an end in 2009 gives S500_9, an end from 2010.001 on gives
  // S500, and an end of 2008.366 gives neither. Differing balances add S506 for 2013 but not for
  // 2014. Non-residents get S548 in place of S546. Province 15 is harmonized yet adds nothing.
  const IncludeCase cases[] = {
      {"15", "2013.001", "2013.365", false, false, true, true, {}},
      {"5", "2009.001", "2009.365", false, false, false, true, {"S500_9", "S524", "S546"}},
      {"5", "2009.366", "2010.001", false, false, false, true, {"S500", "S546"}},
      {"5", "2013.001", "2013.365", false, true, true, true, {"S500", "S506", "S548"}},
      {"5", "2014.001", "2014.001", false, true, false, true, {"S500", "S546"}},
      {"12", "2008.100", "2008.500", true, false, false, false, {"H1"}},
      {"5", "2008.300", "2009.100", false, false, false, true, {"S500_9", "S524", "S546"}},
      {"5", "2009.002", "2009.365", false, false, false, true, {"S500_9", "S546"}},
      {"5", "2008.001", "2008.366", false, false, false, false, {"S546"}},
      {"4", "2013.001", "2013.365", false, false, false, false, {}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.province + " " + c.start + "-" + c.end);
    ScriptReturn r;
    r.systemValues["Province"] = c.province;
    r.systemValues["FYStart"] = c.start;
    r.systemValues["FYEnd"] = c.end;
    r.setBool("S5", "S5Line013", c.s5Ontario);
    r.setBool("H1", "ONBalancesDiffer", c.balancesDiffer);
    r.setBool("ID", "Nonresident", c.nonresident);
    EXPECT_EQ(r.flag("T2_1", "ONHarmonized"), c.harmonized);
    // These cells are read only for the schedules they add, so their results are dropped. The call
    // order fixes the order in included: reading T2_1_91 before T2_1_92, for instance, could fail
    // rows whose schedules are right.
    for (const char* fn : {"T2_1_89", "T2_1_90", "T2_1_92", "T2_1_91"}) r.value("T2_1", fn);
    EXPECT_TRUE(r.flag("T2_1", "Include546or548"));  // whatever the province
    EXPECT_EQ(r.included, c.included);
  }
}

TEST(T2PageOneScripts, ScheduleIncludesFromIdAnswers) {
  ScriptReturn r;
  r.setBool("ID", "Line82", true);
  r.setBool("ID", "Nonresident", true);
  r.setBool("ID", "Line072", true);
  EXPECT_TRUE(r.flag("T2_1", "T2_1_67"));
  EXPECT_TRUE(r.flag("T2_1", "T2_1_77"));
  EXPECT_TRUE(r.flag("T2_1", "T2_1_87"));
  // The schedules appear in the order the three flags were read, so the reads above cannot be
  // reordered without changing this list.
  EXPECT_EQ(r.included, (Strings{"S91", "S97", "S24"}));
  ScriptReturn none;
  EXPECT_FALSE(none.flag("T2_1", "T2_1_67"));
  EXPECT_FALSE(none.flag("T2_1", "T2_1_87"));
  EXPECT_TRUE(none.included.empty());
}

TEST(T2PageOneScripts, HeaderCopies) {
  ScriptReturn r;
  r.systemTexts["CountryCode"] = "CA";
  // 200 characters, with a different letter after the 175th, so the check on T2_BN shows both that
  // the name is cut to 175 and that the front part is the one kept.
  r.systemTexts["CompanyName"] = std::string(175, 'A') + std::string(25, 'B');
  r.systemTexts["BN"] = "123456789";
  r.systemTexts["FormsVersion"] = "1.0";
  r.systemTexts["FormsBuild"] = "42";
  r.systemTexts["FederalApprovalNo"] = "RC-13-101";
  r.systemValues["FYStart"] = "2013.001";
  r.systemValues["bReturnChosen"] = "1";
  r.setText("ID", "MailCountry", "US");
  // The same cell holds a stored code and a shown name. They differ here so that the sanCalc88
  // check can tell which one was copied.
  r.setDisplay("ID", "MailCountry", "United States");
  r.setText("ID", "Mail1", "c/o Jane");
  // A country code of CA leaves the cell blank, while another code, such as US in the second
  // return below, is copied as it is.
  EXPECT_EQ(r.text("T2_1", "HOCountry"), "");
  EXPECT_EQ(r.text("T2_1", "T2_BN"), std::string(175, 'A'));
  EXPECT_EQ(r.text("T2_1", "T2_1_113"), "123456789");
  EXPECT_EQ(r.text("T2_1", "T2_1_70"), "Version: 1.0 - 42 RC-13-101");
  EXPECT_EQ(r.number("T2_1", "T2_1_6"), "2013.001");
  EXPECT_EQ(r.text("T2_1", "sanCalc88"), "United States");  // the shown name, not the code
  EXPECT_EQ(r.text("T2_1", "sanCalc84"), "c/o Jane");
  EXPECT_EQ(r.number("T2_1", "PrintT2"), "1");
  EXPECT_EQ(r.number("T2_1", "PrintT200"), "1");
  EXPECT_EQ(r.text("T2_1", "T2_1_74"), "");  // no such form in this year's catalogue
  ScriptReturn other;
  other.systemTexts["CountryCode"] = "US";
  EXPECT_EQ(other.text("T2_1", "HOCountry"), "US");
}

TEST(T2PageOneScripts, MailingProvinceCheck) {
  // A fault needs three things: the question is not answered no, the country is CA or blank, and
  // the province is not an accepted code. A blank country therefore counts as Canada, so PEI fails
  // and ON passes, and a blank province fails as well.
  struct Case {
    bool answeredNo;
    std::string country, province;
    bool fault;
  } cases[] = {
      {false, "CA", "XX", true}, {true, "CA", "XX", false}, {false, "US", "XX", false}, {false, "", "ON", false},
      {false, "CA", "", true},   {false, "", "PEI", true},  {false, "CA", "YT", false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.country + "/" + c.province);
    ScriptReturn r;
    r.setBool("ID", "T2_1_21", c.answeredNo);
    r.setText("ID", "MailCountry", c.country);
    r.setText("ID", "Mail4", c.province);
    // The second address gets the same country and province as the first, so one expected value
    // serves both T2_1_78 and T2_1_80.
    r.setText("ID", "BookCountry", c.country);
    r.setText("ID", "Line036", c.province);
    EXPECT_EQ(r.flag("T2_1", "T2_1_78"), c.fault);
    // T2_1_21 is the answer that switches off the T2_1_78 check. When it is set, nothing is
    // claimed here about T2_1_80.
    if (!c.answeredNo) {
      EXPECT_EQ(r.flag("T2_1", "T2_1_80"), c.fault);
    }
    // The province is not read once the answer or the country settles the check.
    bool readProvince = false;
    // The log names cells as form.cell. Setting a cell does not add to it, since Mail4 is set in
    // each case and must still be missing from the log in some of them.
    for (auto& l : r.log) readProvince = readProvince || l == "ID.Mail4";
    EXPECT_EQ(readProvince, !c.answeredNo && (c.country.empty() || c.country == "CA"));
  }
}

TEST(T2PageOneScripts, ConditionCellsOfTheDiagnostics) {
  ScriptReturn r;
  r.setBool("ID", "Line070", true);
  r.setBool("ID", "Line030", false);
  r.setBool("Diags", "Diags_3", true);
  r.setBool("ID", "Nonresident", true);
  r.setNumber("T2_6", "DividendRefund", "500");
  // Having a form in the return and having values in its cells are set separately, so S24 needs
  // this entry as well as the cells below.
  r.forms.insert("S24");
  r.setNumber("S24", "S24_38", "1");
  r.setNumber("S24", "S24_40", "1");
  EXPECT_TRUE(r.flag("T2_1", "FirstFiling"));
  EXPECT_EQ(r.number("T2_1", "T2_1_81"), "1");
  EXPECT_TRUE(r.flag("T2_1", "T2_1_84"));               // non-resident without a country
  EXPECT_TRUE(r.flag("T2_1", "S101Diag"));              // schedule 101 absent
  EXPECT_TRUE(r.flag("T2_1", "noTyprOfOperationDiag"));  // two types of operation
  EXPECT_TRUE(r.flag("T2_1", "DividendrefundDiag"));
  EXPECT_TRUE(r.flag("T2_1", "nodateofIncorporationDiag"));
  EXPECT_FALSE(r.flag("T2_1", "T2_1_83"));  // line 070 answered

  // The counterpart of the return above: Line030 is ticked, the schedule 101 flag is set, there is
  // a single type of operation and the return is not marked non-resident, so the matching
  // conditions turn off.
  ScriptReturn ok;
  ok.setBool("ID", "Line070", true);
  ok.setBool("ID", "Line030", true);
  ok.setBool("Diags", "Diags_3", true);
  ok.setNumber("S24", "S24_38", "1");
  ok.setNumber("S101S", "Include101S", "1");
  ok.setNumber("ID", "IncorporationDate", "2013.050");
  ok.systemValues["FYStart"] = "2013.001";
  ok.forms.insert("S24");
  EXPECT_EQ(ok.number("T2_1", "T2_1_81"), "0");
  EXPECT_FALSE(ok.flag("T2_1", "T2_1_84"));
  EXPECT_FALSE(ok.flag("T2_1", "S101Diag"));
  EXPECT_FALSE(ok.flag("T2_1", "noTyprOfOperationDiag"));
  EXPECT_TRUE(ok.flag("T2_1", "dateofIncorporationDiag"));  // the year starts before incorporation

  ScriptReturn orphan;
  orphan.forms.insert("S101S");
  EXPECT_TRUE(orphan.flag("T2_1", "T2_1_83"));
}

TEST(T2PageOneScripts, DiagnosticConditionsReadTheirCells) {
  registerFormbank();
  auto page = formbankLibrary()->page("T2_1");
  // An ASSERT, because the page is dereferenced on the next line and a null one would crash the
  // run.
  ASSERT_TRUE(page);
  auto records = formula::diagnosticsList(*page, "Diags_T2_1");
  // The exact number of diagnostics on the page. Adding or removing one means changing this figure
  // too.
  ASSERT_EQ(records.size(), 22u);
  // The condition of a record: the operation it names, on the class that performs it.
  auto condition = [&](ScriptReturn& r, const std::string& id) {
    // Points into records, which the lambda holds by reference and which lives until the end of
    // the test.
    const DiagnosticInfoArgs* rec = nullptr;
    for (auto& d : records)
      if (d.Identifier == id) rec = &d;
    // EXPECT and an early return are used because a gtest ASSERT returns void and cannot be used
    // in a lambda that returns a string. The empty string then also fails the comparison at the
    // call.
    EXPECT_NE(rec, nullptr) << id;
    if (!rec) return std::string();
    RegisteredClassPtr cls;
    // Both classes are asked whether they respond to the operation. If both do, the later name in
    // this list wins.
    for (const char* name : {"TaxDiagnosticsT22013", "T2_1T22013"})
      if (auto c = ClassRegistry::shared().find(name); c && c->respondsTo(rec->Script)) cls = c;
    EXPECT_TRUE(cls) << rec->Script;
    if (!cls) return std::string();
    // The operation leaves its answer in the top frame, so a frame with a nil result must be on
    // the stack before the call. It is removed afterwards, leaving the stack as it was for the
    // next condition.
    r.frames.push_back({"T2_1", id, TaxValue::initNil()});
    cls->perform(rec->Script, {static_cast<ScriptCallContext*>(&r)});
    // Copied out before the pop, since a reference into the frame would dangle after it.
    auto v = r.frames.back().result;
    r.frames.pop_back();
    return v->doubleValue().toString();
  };
  ScriptReturn r;
  r.setBool("ID", "Nonresident", true);
  r.systemValues["T2IDErrors"] = "2";
  r.setNumber("T2_4", "Line430", "0");
  r.setNumber("S7", "Diag200207", "1");
  EXPECT_EQ(condition(r, "T2_1_84"), "1");
  EXPECT_EQ(condition(r, "T2_1_82"), "0");
  EXPECT_EQ(condition(r, "IDPanelError"), "1");
  EXPECT_EQ(condition(r, "T2Line207Error"), "0");  // schedule 7 checked only with line 430
  // Each call of condition performs the operation again, so the same return can be changed and
  // asked once more: Line430 going from 0 to 10 turns the result from 0 to 1.
  r.setNumber("T2_4", "Line430", "10");
  EXPECT_EQ(condition(r, "T2Line207Error"), "1");
}

// --- page 2

TEST(T2PageTwoScripts, TaxableCapitalThresholds) {
  // Both amounts must be above 10000000, not equal to it. The associates' test also depends on the
  // year end: 10000001 does not count at 2006.365 but does at 2007.001.
  struct Case {
    std::string capital, associated, yearEnd;
    bool related, withAssociates;
  } cases[] = {
      {"10000000", "10000001", "2006.365", false, false},
      {"10000000.01", "10000001", "2007.001", true, true},
      {"-5", "10000000", "2013.365", false, false},
      {"", "", "2013.365", false, false},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.capital + " " + c.associated + " " + c.yearEnd);
    ScriptReturn r;
    // An empty string in a row leaves the cell unset, which tests a missing amount rather than a
    // zero.
    if (!c.capital.empty()) r.setNumber("G3620", "G3620_G3600", c.capital);
    if (!c.associated.empty()) r.setNumber("AssociateWorkchart", "Associate_CumCapital", c.associated);
    r.systemValues["FYEnd"] = c.yearEnd;
    EXPECT_EQ(r.flag("T2_2", "T2_2_103"), c.related);
    EXPECT_EQ(r.flag("T2_2", "Line233"), c.related);
    EXPECT_EQ(r.flag("T2_2", "T2_2_106"), c.withAssociates);
    EXPECT_EQ(r.flag("T2_2", "Line234"), c.withAssociates);
    // Read only for the schedule they may add. When both conditions hold, SCH33 is expected twice,
    // because included records every addition and does not merge repeats.
    r.value("T2_2", "T2_2_104");
    r.value("T2_2", "T2_2_107");
    Strings expect;
    if (c.related) expect.push_back("SCH33");
    if (c.withAssociates) expect.push_back("SCH33");
    EXPECT_EQ(r.included, expect);
  }
}

TEST(T2PageTwoScripts, AnswersFollowTheSchedules) {
  ScriptReturn r;
  r.forms = {"S9", "S3A", "S31"};
  r.setNumber("S31_6", "IncludeT2S31", "1");
  r.setBool("T2_2", "Line166", true);
  EXPECT_TRUE(r.flag("T2_2", "T2_2_1"));
  EXPECT_EQ(r.number("T2_2", "Line150"), "0");  // until the schedule's own flag is set
  EXPECT_TRUE(r.flag("T2_2", "T2_2_2"));
  EXPECT_TRUE(r.flag("T2_2", "T2_2_55"));
  EXPECT_EQ(r.number("T2_2", "T2_2_56"), "2");
  EXPECT_TRUE(r.flag("T2_2", "T2_2_97"));
  EXPECT_TRUE(r.flag("T2_2", "T2_2_29"));
  EXPECT_EQ(r.number("T2_2", "T2_2_131"), "1");
  // S31 is in the return but is not added by these reads, while S3B is added although the return
  // does not hold it.
  EXPECT_EQ(r.included, (Strings{"S9", "S3A", "S3B"}));

  // The same schedule 9 with its own flag set, which turns Line150 from 0 to 1.
  ScriptReturn flagged;
  flagged.forms = {"S9"};
  flagged.setNumber("S9", "IncludeT2S9", "1");
  EXPECT_EQ(flagged.number("T2_2", "Line150"), "1");
}

TEST(T2PageTwoScripts, EmptyReturnAddsNothing) {
  ScriptReturn r;
  // Collects what the page function declares, so the loops below follow the page's own lists of
  // functions, checks and null cells instead of a copy kept here.
  testing::PageCallRecorder rec;
  registerFormbank();
  auto cls = ClassRegistry::shared().find("T2_2T22013");
  ASSERT_TRUE(cls);
  cls->perform("T2_2_Func:", {static_cast<PageBuilder*>(&rec), std::string("return")});
  // Stops the test if the list is empty or has changed size. Without it, the loop below would pass
  // on an empty list without checking anything.
  ASSERT_EQ(rec.pageFunctions.size(), 31u);
  for (auto& p : rec.pageFunctions) EXPECT_EQ(r.number("T2_2", p.Name), "0") << p.Name;
  for (auto& c : rec.checks) {
    if (!c.Script.empty()) {
      EXPECT_FALSE(r.flag("T2_2", c.Name)) << c.Name;
    }
  }
  for (auto& n : rec.nulls) {
    // True when the name starts with Line: searching backwards from position 0 can match only at
    // the start. Other null cells are skipped.
    if (n.Name.rfind("Line", 0) == 0) {
      EXPECT_EQ(r.number("T2_2", n.Name), "0") << n.Name;
    }
  }
  // All the reads above share one return, so a schedule added by any of them shows up here.
  EXPECT_TRUE(r.included.empty());
}

// --- page 3

TEST(T2PageThreeScripts, TaxableIncome) {
  // The first row of fields is input, the second the expected results. In the second case B is
  // 1000.75 + 1500 + 3500 + 200.9 + 100 = 6301.65, cut to 6301, and C is 100000 - 6301 = 93699.
  // Income before losses leaves out the 1500 and is not rounded: 100000 - 4801.65 = 95198.35. In
  // the net loss case, 250.4 becomes 250, less 100 of exempt income gives 150.
  struct Case {
    std::string netIncome, charities, netCapital, partVI1, prefDeductions, line350, line370, additions;
    std::string line300, b, c, line360, taxable, preLosses, line332, line325;
  } cases[] = {
      // a net loss: no amount C, line 360 is the additions rounded
      {"-5000", "0", "0", "0", "0", "0", "100", "250.4", "-5000", "0", "0", "250", "150", "0", "0", "0"},
      // halves of net capital losses, 3.5 times Part VI.1 tax, B rounded down
      {"100000", "1000.75", "3000", "1000", "200.9", "100", "0", "0", "100000", "6301", "93699", "93699", "93699",
       "95198.35", "1500", "3500"},
      // deductions above income
      {"1000", "5000", "0", "0", "0", "0", "0", "0", "1000", "5000", "0", "0", "0", "0", "0", "0"},
      // exempt income above line 360
      {"1000", "0", "0", "0", "0", "0", "5000", "0", "1000", "0", "1000", "1000", "0", "1000", "0", "0"},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.netIncome);
    ScriptReturn r;
    r.setNumber("S1", "NetIncome", c.netIncome);
    r.setNumber("S2", "Charities", c.charities);
    r.setNumber("SCH4_3", "S4Line225", c.netCapital);
    r.setNumber("T2_8", "Line724", c.partVI1);
    r.setNumber("S3A", "S3ColumnF", c.prefDeductions);
    r.setNumber("T2_3", "Line350", c.line350);
    r.setNumber("T2_3", "Line370", c.line370);
    r.setNumber("S21_3", "Addition1105", c.additions);
    EXPECT_EQ(r.number("T2_3", "Line300"), c.line300);
    EXPECT_EQ(r.number("T2_3", "T2_3_54"), c.line300);
    EXPECT_EQ(r.number("T2_3", "Line332"), c.line332);
    EXPECT_EQ(r.number("T2_3", "Line325"), c.line325);
    EXPECT_EQ(r.number("T2_3", "T2_3_72"), c.b);
    EXPECT_EQ(r.number("T2_3", "T2_3_74"), c.c);
    EXPECT_EQ(r.number("T2_3", "Line360"), c.line360);
    EXPECT_EQ(r.number("T2_3", "TaxableIncome"), c.taxable);
    EXPECT_EQ(r.number("T2_3", "NIPreLosses"), c.preLosses);
  }
}

// Losses of other years lower taxable income but not income before losses: 5000 - 100 = 4900,
// while B is 100 + 2000 + 300 = 2400 and leaves 2600.
TEST(T2PageThreeScripts, OtherYearLossesKeepIncomeBeforeLoss) {
  ScriptReturn r;
  r.setNumber("S1", "NetIncome", "5000");
  r.setNumber("T2_3", "Line350", "100");
  r.setNumber("SCH4_2", "S4Line130", "2000");
  r.setNumber("Sch4_7", "S4LPLosses", "300");
  EXPECT_EQ(r.number("T2_3", "NIPreLosses"), "4900");
  EXPECT_EQ(r.number("T2_3", "T2_3_72"), "2400");
  EXPECT_EQ(r.number("T2_3", "TaxableIncome"), "2600");
}

TEST(T2PageThreeScripts, AdditionalInformationCopies) {
  // filed is 1 for yes, 2 for no and 0 when neither is ticked. With both ticked, yes wins,
  // although the two radio cells still copy each answer as given.
  struct Case {
    bool yes, no;
    std::string filed;
  } cases[] = {{true, false, "1"}, {false, true, "2"}, {false, false, "0"}, {true, true, "1"}};
  for (auto& c : cases) {
    SCOPED_TRACE(c.filed);
    ScriptReturn r;
    r.setBool("ID", "T2_3_45", c.yes);
    r.setBool("ID", "T2_3_46", c.no);
    r.setBool("ID", "T2_3_49", c.yes);
    r.setBool("ID", "T2_3_50", c.no);
    EXPECT_EQ(r.number("T2_3", "Line293"), c.filed);
    EXPECT_EQ(r.number("T2_3", "Line295"), c.filed);
    EXPECT_EQ(r.flag("T2_3", "sanRadio47"), c.yes);
    EXPECT_EQ(r.flag("T2_3", "sanRadio46"), c.no);
  }
  ScriptReturn r;
  r.setText("ID", "Product1", "Widgets");
  r.setNumber("ID", "PPercent1", "75.5");
  // Dates are held as numbers, so the trailing zero is lost and the copy is compared with 2013.12
  // below.
  r.setNumber("ID", "Line294", "2013.120");
  EXPECT_EQ(r.text("T2_3", "sanCalc98"), "Widgets");
  EXPECT_EQ(r.number("T2_3", "sanCalc101"), "75.5");
  EXPECT_EQ(r.number("T2_3", "sanCalc104"), "2013.12");
}

TEST(T2PageThreeScripts, AttachmentsAndTheirSchedules) {
  ScriptReturn r;
  r.forms = {"T1135", "S53"};
  r.setNumber("S3A", "S3ColumnF", "10");
  r.setNumber("S3B", "S3Line460", "1");
  // The last argument is the copy of the form. The two copies disagree on purpose, so that the
  // T2_3_8 check shows which one is read.
  r.setBool("S61", "IncludeS61", true, 0);
  r.setBool("S61", "IncludeS61", false, 1);
  r.setNumber("T2002", "CCPCElection", "1");
  // Three copies, of which two are valid. numAssociates must be 2, so it counts the ticked copies
  // and not all of them.
  r.setBool("AssociateWorkchart", "ValidAssociates", true, 0);
  r.setBool("AssociateWorkchart", "ValidAssociates", false, 1);
  r.setBool("AssociateWorkchart", "ValidAssociates", true, 2);
  EXPECT_TRUE(r.flag("T2_3", "Line259"));
  EXPECT_TRUE(r.flag("T2_3", "T2_3_4"));
  EXPECT_TRUE(r.flag("T2_3", "T2_3_12"));
  EXPECT_TRUE(r.flag("T2_3", "T2_3_13"));
  EXPECT_TRUE(r.flag("T2_3", "T2_3_20"));
  EXPECT_FALSE(r.flag("T2_3", "T2_3_23"));
  EXPECT_TRUE(r.flag("T2_3", "T2_3_87"));
  EXPECT_EQ(r.number("T2_3", "T2_3_8"), "0");  // the last copy of schedule 61
  EXPECT_EQ(r.number("T2_3", "Line262"), "0");
  EXPECT_EQ(r.number("T2_3", "Line266"), "1");
  EXPECT_EQ(r.number("T2_3", "Line267"), "0");
  EXPECT_EQ(r.number("T2_3", "numAssociates"), "2");
  EXPECT_EQ(r.number("T2_3", "T2_3_52"), "1");
  EXPECT_EQ(r.number("T2_3", "T2_3_82"), "1");
  EXPECT_EQ(r.number("T2_3", "TotalAllocation"), "0");
  // S55 and S7 are added although the return does not hold them, whereas T1135 and S53 were there
  // from the start and are still recorded.
  EXPECT_EQ(r.included, (Strings{"T1135", "S55", "S53", "S7"}));

  ScriptReturn byHand;  // a tick on line 259 adds form T1135
  byHand.setBool("T2_3", "Line259", true);
  EXPECT_TRUE(byHand.flag("T2_3", "T2_3_4"));
  EXPECT_EQ(byHand.included, Strings{"T1135"});
  // With no associates entered at all, the count is zero rather than blank.
  EXPECT_EQ(byHand.number("T2_3", "numAssociates"), "0");
}

}  // namespace
}  // namespace ld::t2tests
