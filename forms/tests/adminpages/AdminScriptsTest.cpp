// Cell scripts of the administrative pages over a small return, with figures worked out by
// hand: a page is recalculated until its cells settle.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "forms/testing/PageSheet.h"

namespace ld::admintests {
namespace {

// Drives the cell and diagnostic scripts of the administrative pages on an in-memory sheet and
// checks the results against hand-worked figures. A test fills in entered cells, system values and
// texts, calls recalc until the page stops changing, and then reads computed cells or asks
// condition whether a diagnostic applies. Script functions reach the sheet through the call
// context, so values from other copies and the forms asked for live in the sheet's own maps and
// sets. A diagnostic that depends on computed cells needs recalc first, because condition runs
// just the one diagnostic script.
Decimal d(const char* s) { return Decimal::parse(s); }

// The small return of the T2 page tests, plus what these pages need: the copy being
// computed, the copy before it, the other copies of a multi-copy form, label templates and
// the forms included by page functions.
struct AdminSheet : t2test::PageSheet {
  // Copy 0 is the default; the work chart fills in the filer's own data there, so tests of the
  // other copies set 1 or 2.
  int copy = 0;
  // Set only while recalc runs an element's script, and null otherwise, including during
  // condition. It points into the page definition that recalc holds.
  const formula::ElementDef* current = nullptr;  // element being computed
  std::map<std::string, Decimal> previous;       // "Page.Cell" on the copy before
  std::map<std::string, Decimal> others;         // "Page.Cell" summed over the other copies
  // Only grows: neither recalc nor condition clears it, so a form asked for in an early pass stays
  // here even if the flag later turns false. An empty set therefore shows that no pass asked for a
  // form.
  std::set<std::string> included;  // forms the page functions asked for

  // Runs every script of the page until no cell changes; false when they do not settle.
  bool recalc(const std::string& page) {
    // An unknown page name counts as not settling, so the caller's ASSERT_TRUE catches it.
    auto def = formbankLibrary()->page(page);
    if (!def) return false;
    // A cell may read another that comes later in the element order, so one pass is not enough. If
    // the first cell reads the last, pass one computes the last, pass two corrects the first and
    // pass three confirms that nothing moved. The confirming pass counts too, which leaves at most
    // eleven passes that change something.
    for (int pass = 0; pass < 12; ++pass) {
      auto before = snapshot();
      for (auto& e : def->elements) {
        // An entered cell keeps its value: its script is skipped, as an override on the page would
        // be. Without this the typed codes, dates and amounts of the tests would be computed over.
        if (!e.script || given.count(page + "." + e.name)) continue;
        current = &e;
        // A failing script does not stop the pass. Failures add up over all passes, so one bad
        // script can count several times; tests compare the total with 0.
        if (!formula::runScript(*e.script, *this, table())) ++failures;
      }
      // FormatLabel takes its target cell from current, so the pointer must not outlive the pass.
      current = nullptr;
      if (snapshot() == before) return true;
    }
    return false;
  }
  // The condition of a diagnostic record of the page: true when it applies.
  bool condition(const std::string& page, const std::string& id) {
    auto def = formbankLibrary()->page(page);
    for (auto& dg : def->diags) {
      if (dg.id != id || !dg.script) continue;
      // Drops the result of an earlier call, so that a script which stores nothing this time
      // cannot be read as still applying. This lets a test call condition repeatedly with changed
      // inputs.
      computed.erase(page + "." + id);
      if (!formula::runScript(*dg.script, *this, table())) ++failures;
      // The script leaves its answer in a cell named after the diagnostic, and that cell is read
      // back as a boolean. Only the first scripted record with this id is run.
      return boolean(page, id);
    }
    ADD_FAILURE() << "no diagnostic " << id;
    return false;
  }

  static const ScriptFunctionTable& table() {
    // Built once, from a copy of the base table, and shared by all sheets. The functions must
    // therefore keep no sheet state of their own and go through the context they are handed.
    static ScriptFunctionTable t = [] {
      ScriptFunctionTable t = PageSheet::table();
      t.add("CurrentMultiple", [](ScriptCallContext& c, const std::vector<TaxValuePtr>&) {
        return TaxValue::initDouble(Decimal(sheet(c).copy));
      });
      t.add("GetPreviousSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        auto& p = sheet(c).previous;
        // With no entry for the copy before, the script gets nil rather than zero. The first copy
        // of a running total takes this path.
        auto it = p.find(str(a, 0) + "." + str(a, 1));
        return it == p.end() ? TaxValue::initNil() : TaxValue::initDouble(it->second);
      });
      t.add("SumAllCondionallySS:SS1:SS2:SS3:NN4:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        AdminSheet& s = sheet(c);
        const std::string key = str(a, 0) + "." + str(a, 1);
        // Adds the cell on this copy to the prepared total of the other copies. The remaining
        // three arguments, which carry the condition, are not read, so a test must put into others
        // only what the condition would let through.
        Decimal sum = s.value(str(a, 0), str(a, 1))->doubleValue();
        if (auto it = s.others.find(key); it != s.others.end()) sum += it->second;
        return TaxValue::initDouble(sum);
      });
      // The registered copy is the one computed here.
      t.add("GetRelatedValueBoolSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initBool(sheet(c).value(str(a, 0), str(a, 1))->boolValue());
      });
      t.add("GetRelatedValueSS:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        return TaxValue::initDouble(sheet(c).value(str(a, 0), str(a, 1))->doubleValue());
      });
      t.add("IncludePageBB:SS1:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
        // A missing or null flag counts as false. The flag is also returned, so the calling cell
        // can keep it as its own value.
        bool flag = a.size() > 0 && a[0] && a[0]->boolValue();
        if (flag) sheet(c).included.insert(str(a, 1));
        return TaxValue::initBool(flag);
      });
      t.add("FormatLabelSS:", [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
        AdminSheet& s = sheet(c);
        // Outside recalc there is no element whose label could be filled, so the call does
        // nothing.
        if (!s.current) return nullptr;
        std::string text = s.current->texts.en;
        // Without an argument that has a string value, the template is stored as it stands, with
        // any {0} left in place.
        if (!a.empty() && a[0] && a[0]->stringValueOpt()) {
          const std::string v = a[0]->stringValue();
          // The search resumes behind the inserted text, so a value that itself contains {0} is
          // not expanded again and the loop ends. With a two-letter value put in at position 0,
          // the next search starts at 2.
          for (size_t at = text.find("{0}"); at != std::string::npos; at = text.find("{0}", at + v.size()))
            text.replace(at, 3, v);
        }
        // The label is written straight into the computed cells under the element's own name, and
        // no value is returned. The snapshot in recalc sees it like any other computed cell.
        s.computed[s.current->script->page + "." + s.current->name] = TaxValue::initString(text);
        return nullptr;
      }, true);
      return t;
    }();
    return t;
  }

private:
  // The reference cast throws std::bad_cast if the table is ever used with a context that is not
  // an AdminSheet.
  static AdminSheet& sheet(ScriptCallContext& c) { return dynamic_cast<AdminSheet&>(c); }
  // A missing or null argument reads as an empty string, so a short argument list gives an
  // unmatched key instead of an access out of range.
  static std::string str(const std::vector<TaxValuePtr>& a, size_t i) {
    return i < a.size() && a[i] ? a[i]->stringValue() : std::string();
  }
  std::map<std::string, std::string> snapshot() const {
    std::map<std::string, std::string> out;
    // The type letter makes a change of type count as a change: the text 1 becomes s1 and the
    // number 1 becomes d1. Anything neither boolean nor text, nil included, gets d. Entered cells
    // are left out, since recalc does not alter them.
    for (auto& [k, v] : computed) out[k] = (v->isBool() ? "b" : v->isString() ? "s" : "d") + v->stringValue();
    return out;
  }
};

// Compares decimals, with the expected figure parsed from text, so 0.4 is not rounded through a
// binary double. The cell name in the message tells apart the many checks within one case.
#define EXPECT_AMOUNT(sheet, page, cell, expected) \
  EXPECT_EQ((sheet).number(page, cell), d(expected)) << page << "." << cell

// The filer: business number 123456789, program account 0001, a calendar 2013 year.
AdminSheet filer() {
  AdminSheet s;
  s.system["BN"] = 123456789;
  // Dates are written as year, point and day of the year: 2013.001 is January 1 and 2013.365 is
  // December 31, 2013.
  s.system["FYStart"] = d("2013.001");
  s.system["FYEnd"] = d("2013.365");
  s.system["CompanyType"] = 1;
  s.system["OntarioCTNNumber"] = 1234567;
  s.system["ProvAccountNo"] = 7654321;
  s.texts["CompanyName"] = "Maple Leaf Widgets Ltd.";
  // The program account is text because its leading zeros matter: the work chart joins it to the
  // business number as 123456789RC0001.
  s.setText("T2_1.RCTSub", "0001");
  s.set("T2_3.TaxableIncome", "120000");
  return s;
}

const char* W = "AssociateWorkchart";

// ---------------------------------------------------------------------------------------
// Associated corporations work chart

TEST(WorkchartScripts, FilerDefaultsOnCopyZeroWithValidCode) {
  struct Case {
    int copy;
    const char* code;
    bool defaults;
  };
  // Defaults need both copy 0 and code 1 or 4. Each of the last three cases breaks one of the two
  // conditions, and then every cell must stay blank, false or zero.
  for (const Case& c : {Case{0, "1", true}, Case{0, "4", true}, Case{0, "2", false}, Case{0, "", false},
                        Case{1, "1", false}}) {
    SCOPED_TRACE(std::to_string(c.copy) + " code " + c.code);
    AdminSheet s = filer();
    s.copy = c.copy;
    s.setText("AssociateWorkchart.Associate_Codes", c.code);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_EQ(s.text(W, "Associate_CorpName"), c.defaults ? "Maple Leaf Widgets Ltd." : "");
    EXPECT_EQ(s.text(W, "Associate_FedBN"), c.defaults ? "123456789RC0001" : "");
    EXPECT_EQ(s.boolean(W, "Assoc_SelfAssociated"), c.defaults);
    EXPECT_AMOUNT(s, W, "Associate_ONBN", c.defaults ? "1234567" : "0");
    EXPECT_AMOUNT(s, W, "Associate_ONAB", c.defaults ? "7654321" : "0");
    EXPECT_AMOUNT(s, W, "Associate_TaxStart", c.defaults ? "2013.001" : "0");
    EXPECT_AMOUNT(s, W, "Associate_TaxEnd", c.defaults ? "2013.365" : "0");
    EXPECT_AMOUNT(s, W, "Associate_TaxableIncome", c.defaults ? "120000" : "0");
    EXPECT_AMOUNT(s, W, "Associate_NoofDays", c.defaults ? "365" : "0");
    EXPECT_AMOUNT(s, W, "BusinessLimit", c.defaults ? "500000" : "0");
    EXPECT_EQ(s.failures, 0);
  }
}

TEST(WorkchartScripts, SelfAssociationByBusinessNumber) {
  struct Case {
    const char* typed;
    const char* filerBN;
    bool self;
  };
  // The typed number matches with or without its program account suffix, as the first two cases
  // show.
  for (const Case& c : {Case{"123456789RC0001", "123456789", true}, Case{"123456789", "123456789", true},
                        Case{"987654321RC0001", "123456789", false}, Case{"NR", "123456789", false},
                        // A return without a business number: blank is the filer, "NR" never is.
                        Case{"", "0", true}, Case{"NR", "0", false}}) {
    SCOPED_TRACE(c.typed);
    AdminSheet s = filer();
    // A copy other than 0, so that the typed number alone decides and not the defaults of the
    // filer's copy.
    s.copy = 1;
    s.system["BN"] = d(c.filerBN);
    s.setText("AssociateWorkchart.Associate_FedBN", c.typed);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_EQ(s.boolean(W, "Assoc_SelfAssociated"), c.self);
  }
}

TEST(WorkchartScripts, BusinessLimitProratedByPeriod) {
  struct Case {
    const char *start, *end;
    const char *days, *n1, *n2, *n3, *l1, *l2, *l3, *total;
  };
  // Days are split over three periods, and each share is taken of that period's yearly limit. In
  // the second row 2008 is a leap year, so day 183 to day 366 gives 184 days, and 2009 adds 181.
  // The shares are 184/365 of 400000, or 201644, and 181/365 of 500000, or 247945, together
  // 449589. The third row does the same with 300000 for its 184 days in 2006 and 400000 for 2007.
  const Case cases[] = {
      {"2013.001", "2013.365", "365", "0", "0", "365", "0", "0", "500000", "500000"},
      {"2008.183", "2009.181", "365", "0", "184", "181", "0", "201644", "247945", "449589"},
      {"2006.182", "2007.181", "365", "184", "181", "0", "151233", "198356", "0", "349589"},
      // No start date, or a start after the end: no days, no limit.
      {"0", "2013.365", "0", "0", "0", "0", "0", "0", "0", "0"},
      {"2013.200", "2013.100", "0", "0", "0", "0", "0", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.start) + " to " + c.end);
    AdminSheet s = filer();
    s.copy = 1;
    s.set("AssociateWorkchart.Associate_TaxStart", c.start);
    s.set("AssociateWorkchart.Associate_TaxEnd", c.end);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_AMOUNT(s, W, "Associate_NoofDays", c.days);
    EXPECT_AMOUNT(s, W, "Associate_NoofDays1", c.n1);
    EXPECT_AMOUNT(s, W, "Associate_NoofDays2", c.n2);
    EXPECT_AMOUNT(s, W, "Associate_NoofDays3", c.n3);
    // All three hold the length of the whole tax year, the divisor of the shares, and not the days
    // of their own period.
    for (const char* t : {"Associate_TaxDays1", "Associate_TaxDays2", "Associate_TaxDays3"})
      EXPECT_AMOUNT(s, W, t, c.days);
    EXPECT_AMOUNT(s, W, "BusLimit_1", c.l1);
    EXPECT_AMOUNT(s, W, "BusLimit_2", c.l2);
    EXPECT_AMOUNT(s, W, "BusLimit_3", c.l3);
    EXPECT_AMOUNT(s, W, "BusinessLimit", c.total);
    EXPECT_EQ(s.failures, 0);
  }
}

TEST(WorkchartScripts, ReductionForTaxableCapital) {
  struct Case {
    const char *fyStart, *fyEnd, *capital, *part13, *percent;
    const char *factor, *reduced;
    bool s23;
  };
  // The allocated limit less its product with the factor gives the reduced limit. In the first row
  // 0.5 of 500000 is 250000, and 250000 less 0.4 of it is 150000. The third row has factor 2,
  // hence 250000 less 500000. In the last row 0.3333333 of 500000 is 166666.65, floored to 166666.
  const Case cases[] = {
      {"2013.001", "2013.365", "52000000", "0", "0.5", "0.4", "150000", true},
      {"2013.001", "2013.365", "12000000", "0", "0.5", "0", "250000", true},
      // Above 1: the reduced limit is negative and schedule 23 is not added.
      {"2013.001", "2013.365", "60000000", "0", "0.5", "2", "-250000", false},
      {"2003.001", "2003.365", "12000000", "0", "0.5", "0.4", "150000", true},
      {"2002.001", "2002.365", "52000000", "5625", "1", "0.5", "250000", true},
      // The allocated limit is floored before the reduction.
      {"2013.001", "2013.365", "0", "0", "0.3333333", "0", "166666", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.fyStart) + " capital " + c.capital);
    AdminSheet s = filer();
    // The filer's fiscal year selects the rule, while the copy's own dates stay in 2013 and keep
    // the full limit at 500000. Capital of 12000000 thus gives factor 0 for 2013 but 0.4 for 2003,
    // and the 2002 row follows the 5625 of tax instead of the capital.
    s.system["FYStart"] = d(c.fyStart);
    s.system["FYEnd"] = d(c.fyEnd);
    s.copy = 1;
    s.setText("AssociateWorkchart.Associate_Codes", "1");
    s.set("AssociateWorkchart.Associate_TaxStart", "2013.001");
    s.set("AssociateWorkchart.Associate_TaxEnd", "2013.365");
    s.set("AssociateWorkchart.Associate_TaxableCapital", c.capital);
    s.set("AssociateWorkchart.Associate_Part1Tax", c.part13);
    s.set("AssociateWorkchart.BusLimitPercent", c.percent);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_AMOUNT(s, W, "Associate_ReductionFactor", c.factor);
    EXPECT_AMOUNT(s, W, "Associate_ReducedBusLimit", c.reduced);
    EXPECT_EQ(s.boolean(W, "S23Include"), c.s23);
    // Checks the request made to the page function as well as the flag cell, so the two cannot
    // drift apart.
    EXPECT_EQ(s.included, c.s23 ? std::set<std::string>{"S23"} : std::set<std::string>{});
  }
}

TEST(WorkchartScripts, Schedule23NeedsPrivateCorpAndCode) {
  struct Case {
    int companyType;
    const char* code;
    bool s23;
  };
  for (const Case& c : {Case{1, "1", true}, Case{1, "4", true}, Case{1, "3", false}, Case{2, "1", false},
                        Case{6, "1", true}, Case{3, "1", false}}) {
    SCOPED_TRACE(std::to_string(c.companyType) + " code " + c.code);
    AdminSheet s = filer();
    s.system["CompanyType"] = c.companyType;
    s.copy = 1;
    s.setText("AssociateWorkchart.Associate_Codes", c.code);
    s.set("AssociateWorkchart.Associate_TaxStart", "2013.001");
    s.set("AssociateWorkchart.Associate_TaxEnd", "2013.365");
    s.set("AssociateWorkchart.BusLimitPercent", "1");
    ASSERT_TRUE(s.recalc(W));
    // No capital is entered, so the limit stays whole and positive in every case. That leaves
    // company type and code as the only reasons for schedule 23 to be missing.
    EXPECT_AMOUNT(s, W, "Associate_ReducedBusLimit", "500000");
    EXPECT_EQ(s.boolean(W, "S23Include"), c.s23);
  }
}

TEST(WorkchartScripts, ClassificationOfACopy) {
  struct Case {
    const char *code, *name, *bn, *end;
    bool codeValid, associated, inUse, incomplete;
  };
  // The flags are independent. Code 3 is associated without being a valid code, and code 5 only
  // marks the copy as in use. Without a code, a tax year end is enough for use, or a name together
  // with a business number, but a name alone is not. Only the fully filled second row is complete;
  // even the blank copy counts as incomplete.
  const Case cases[] = {
      {"", "", "", "0", false, false, false, true},
      {"1", "Birch Inc.", "111111111RC0001", "2013.365", true, true, true, false},
      {"3", "", "", "0", false, true, true, true},
      {"4", "", "", "0", true, true, true, true},
      {"5", "", "", "0", false, false, true, true},
      {"", "Birch Inc.", "111111111", "0", false, false, true, true},
      {"", "Birch Inc.", "", "0", false, false, false, true},
      {"", "", "", "2013.365", false, false, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.code) + "/" + c.name + "/" + c.bn + "/" + c.end);
    AdminSheet s = filer();
    s.copy = 2;
    s.setText("AssociateWorkchart.Associate_Codes", c.code);
    s.setText("AssociateWorkchart.Associate_CorpName", c.name);
    s.setText("AssociateWorkchart.Associate_FedBN", c.bn);
    s.set("AssociateWorkchart.Associate_TaxEnd", c.end);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_EQ(s.boolean(W, "AssociationCode_Valid"), c.codeValid);
    EXPECT_EQ(s.boolean(W, "Associate_Associated"), c.associated);
    EXPECT_EQ(s.boolean(W, "ValidAssociates"), c.inUse);
    EXPECT_EQ(s.boolean(W, "Diag_ValidAssociates"), c.incomplete);
    // One incomplete copy anywhere flags every copy that is not the filer.
    EXPECT_EQ(s.boolean(W, "Associate_ValidAssociate"), c.incomplete);
  }
  AdminSheet s = filer();
  s.copy = 1;
  s.setText("AssociateWorkchart.Associate_FedBN", "123456789RC0001");  // the filer itself
  // Another copy is reported incomplete, which would flag this one too if its business number were
  // not the filer's.
  s.others["AssociateWorkchart.Diag_ValidAssociates"] = 1;
  ASSERT_TRUE(s.recalc(W));
  EXPECT_FALSE(s.boolean(W, "Associate_ValidAssociate"));
}

TEST(WorkchartScripts, DiagnosticFlags) {
  struct Case {
    const char* number;
    bool invalid;
  };
  // Seven digits are accepted, six and eight are not, and zero means that nothing was entered.
  for (const Case& c : {Case{"123456", true}, Case{"12345678", true}, Case{"1234567", false}, Case{"0", false}}) {
    SCOPED_TRACE(c.number);
    AdminSheet s = filer();
    s.copy = 1;
    s.set("AssociateWorkchart.Associate_ONBN", c.number);
    s.set("AssociateWorkchart.Associate_ONAB", c.number);
    ASSERT_TRUE(s.recalc(W));
    EXPECT_EQ(s.boolean(W, "Diag_ONNumber"), c.invalid);
    EXPECT_EQ(s.boolean(W, "Diag_ABNumber"), c.invalid);
    // The flag cell ignores the province, but the diagnostic applies only for province 5. No new
    // recalc is needed after the change, because condition runs its script again on each call.
    for (int province : {5, 9}) {
      s.system["Province"] = province;
      EXPECT_EQ(s.condition(W, "Associate_ONNumber"), c.invalid && province == 5);
    }
  }
  AdminSheet blank = filer();
  blank.copy = 1;
  ASSERT_TRUE(blank.recalc(W));
  EXPECT_FALSE(blank.boolean(W, "Diag_ONNumber"));

  // A schedule in the return and nothing allocated on the copy.
  AdminSheet s = filer();
  s.copy = 1;
  // With the schedules present and their amounts blank, all three flags rise; entering the three
  // amounts below clears them.
  s.forms = {"S23", "S49", "S566"};
  ASSERT_TRUE(s.recalc(W));
  EXPECT_TRUE(s.boolean(W, "Diag_ValidS23"));
  EXPECT_TRUE(s.boolean(W, "Diag_ValidS49"));
  EXPECT_TRUE(s.boolean(W, "Diag_ValidS566"));
  s.set("AssociateWorkchart.BusLimitPercent", "0.4");
  s.set("AssociateWorkchart.Associate_ExLimit", "1000");
  s.set("AssociateWorkchart.Associate_ONSpecifiedcapital", "5000");
  ASSERT_TRUE(s.recalc(W));
  EXPECT_FALSE(s.boolean(W, "Diag_ValidS23"));
  EXPECT_FALSE(s.boolean(W, "Diag_ValidS49"));
  EXPECT_FALSE(s.boolean(W, "Diag_ValidS566"));
  // The percentage is blank again but the schedule is gone too, so the missing allocation no
  // longer matters.
  s.forms.clear();
  s.given.erase("AssociateWorkchart.BusLimitPercent");
  ASSERT_TRUE(s.recalc(W));
  EXPECT_FALSE(s.boolean(W, "Diag_ValidS23"));
}

TEST(WorkchartScripts, AllocationOverAllCopies) {
  struct Case {
    const char *own, *others;
    bool applies;
  };
  // The shares of all copies must add up to 1: 0.4 and 0.6 pass, while 0.4 and 0.5 leave 0.1
  // unallocated. A total of zero is reported as well.
  for (const Case& c : {Case{"0.4", "0.6", false}, Case{"0.4", "0.5", true}, Case{"1", "0", false},
                        Case{"0", "0", true}}) {
    SCOPED_TRACE(std::string(c.own) + " + " + c.others);
    AdminSheet s = filer();
    s.set("AssociateWorkchart.BusLimitPercent", c.own);
    s.others["AssociateWorkchart.BusLimitPercent"] = d(c.others);
    // Called without recalc, since the script needs only the entered share and the prepared total
    // of the other copies.
    EXPECT_EQ(s.condition(W, "Associate_SBDLimit"), c.applies);
  }
}

TEST(WorkchartScripts, TaxableCapitalTotalAndSchedules) {
  AdminSheet s = filer();
  s.copy = 2;
  // The running total carries over from the copy before: 3000000 plus this copy's 2000000 gives
  // 5000000. The second sheet below has no copy before it and starts from its own 2000000.
  s.previous["AssociateWorkchart.Associate_CumCapital"] = 3000000;
  s.set("AssociateWorkchart.Associate_TaxableCapital", "2000000");
  s.set("AssociateWorkchart.Associate_ExLimit", "1500");
  ASSERT_TRUE(s.recalc(W));
  EXPECT_AMOUNT(s, W, "Associate_CumCapital", "5000000");
  EXPECT_TRUE(s.boolean(W, "PageInclude49"));
  EXPECT_TRUE(s.boolean(W, "PageIncludeS568"));
  EXPECT_AMOUNT(s, W, "AssociatePrint", "0");
  EXPECT_EQ(s.included, (std::set<std::string>{"S49", "S568"}));

  AdminSheet first = filer();
  first.set("AssociateWorkchart.Associate_TaxableCapital", "2000000");
  ASSERT_TRUE(first.recalc(W));
  EXPECT_AMOUNT(first, W, "Associate_CumCapital", "2000000");
  EXPECT_FALSE(first.boolean(W, "PageInclude49"));
  EXPECT_TRUE(first.included.empty());
  // Every copy heads with the filer's name.
  EXPECT_EQ(first.text(W, "sanScrLabel26"), "Corporation:  Maple Leaf Widgets Ltd.");
}

// ---------------------------------------------------------------------------------------
// Amendment

const char* A = "Amendment";

TEST(AmendmentScripts, Exclusion) {
  struct Case {
    std::string what;
    void (*setup)(AdminSheet&);
    bool excluded;
  };
  // The direct deposit cases need both a flag and a usable number. A number without a flag does
  // not exclude, and neither does a flagged account of zero or of letters.
  const Case cases[] = {
      {"nothing changed", [](AdminSheet&) {}, false},
      {"name changed", [](AdminSheet& s) { s.system["bCorpNameChanged"] = 1; }, true},
      {"mailing address", [](AdminSheet& s) { s.setBool("ID.Line020", true); }, true},
      {"head office", [](AdminSheet& s) { s.setBool("ID.AddressChanged", true); }, true},
      {"books and records", [](AdminSheet& s) { s.setBool("ID.Line030", true); }, true},
      {"language", [](AdminSheet& s) { s.setBool("Amendment.LanguageChanged", true); }, true},
      {"deposit without flag", [](AdminSheet& s) { s.setText("T2_8.Line910", "12345"); }, false},
      {"deposit changed",
       [](AdminSheet& s) {
         s.setText("T2_8.Line914", "004");
         s.setBool("T2_8.T2_8_33", true);
       },
       true},
      {"deposit started",
       [](AdminSheet& s) {
         s.setText("T2_8.Line918", "1234567");
         s.setBool("T2_8.T2_8_32", true);
       },
       true},
      {"account of zero",
       [](AdminSheet& s) {
         s.setText("T2_8.Line918", "0");
         s.setBool("T2_8.T2_8_32", true);
       },
       false},
      {"account of letters",
       [](AdminSheet& s) {
         s.setText("T2_8.Line918", "ABCD");
         s.setBool("T2_8.T2_8_33", true);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdminSheet s;
    // The return is chosen and a description is present, so PrintAmend can only be held back by
    // the exclusion.
    s.set("T2_1.PrintT2", "1");
    s.setText("Amendment.Amend1", "Line 300 corrected.");
    // Neither the start nor the change of direct deposit is indicated on page 8.
    s.setBool("T2_8.T2_8_32", false);
    s.setBool("T2_8.T2_8_33", false);
    // Runs after the common values so that a case can overrule them, as the deposit cases do with
    // the two flags.
    c.setup(s);
    ASSERT_TRUE(s.recalc(A));
    EXPECT_EQ(s.boolean(A, "AmendExclusion"), c.excluded);
    EXPECT_EQ(s.boolean(A, "PrintAmend"), !c.excluded);
    EXPECT_EQ(s.condition(A, "AmendBCRExclusion"), c.excluded);
    // The notice of an amended return applies whether or not the amendment is excluded.
    EXPECT_TRUE(s.condition(A, "AmendedReturn"));
  }
}

TEST(AmendmentScripts, PrintsOnlyWithDescriptionAndReturn) {
  struct Case {
    const char *chosen, *description;
    bool prints;
  };
  // Both the chosen return and a description are needed; each of the last two cases lacks one, and
  // neither counts as an exclusion.
  for (const Case& c : {Case{"1", "Amended line 300", true}, Case{"1", "", false}, Case{"0", "Amended line 300", false}}) {
    SCOPED_TRACE(std::string(c.chosen) + " " + c.description);
    AdminSheet s;
    s.set("T2_1.PrintT2", c.chosen);
    s.setText("Amendment.Amend1", c.description);
    ASSERT_TRUE(s.recalc(A));
    EXPECT_EQ(s.boolean(A, "PrintAmend"), c.prints);
    EXPECT_FALSE(s.boolean(A, "AmendExclusion"));
  }
}

TEST(AmendmentScripts, HeaderAndFooter) {
  struct Case {
    const char* fyEnd;
    std::string yearEnd;
  };
  // Without a year end the label keeps its caption and both trailing spaces, and only the date is
  // left off.
  for (const Case& c : {Case{"2013.365", "Year End:  2013/12/31"}, Case{"0", "Year End:  "}}) {
    AdminSheet s;
    s.system["FYEnd"] = d(c.fyEnd);
    s.texts = {{"BN", "123456789"}, {"CompanyName", "Maple"}, {"FormsVersion", "1.0"},
               {"FormsBuild", "42"}, {"FederalApprovalNo", "RC-13-101"}};
    ASSERT_TRUE(s.recalc(A));
    EXPECT_EQ(s.text(A, "seeScrLabel28"), c.yearEnd);
    EXPECT_EQ(s.text(A, "seeScrLabel27"), "Business Number: 123456789");
    EXPECT_EQ(s.text(A, "seeScrLabel26"), "Corporation:  Maple");
    EXPECT_EQ(s.text(A, "seeCalc208"), "Version: 1.0 - 42 RC-13-101");
    EXPECT_EQ(s.failures, 0);
  }
}

// ---------------------------------------------------------------------------------------
// Certification list

const char* C = "Cert";

TEST(CertScripts, BoxesFollowTheFormsOfTheReturn) {
  struct Case {
    std::string what;
    std::set<std::string> forms;
    const char *t106Pages, *at1;
    std::vector<std::string> checked;
  };
  // The first box is checked for any return. The T106 and AT1 boxes follow cell values instead of
  // the set of forms, so those two have columns of their own.
  const Case cases[] = {
      {"federal only", {}, "0", "0", {"Cert_1"}},
      {"T183", {"T183"}, "0", "0", {"Cert_1", "Cert_11"}},
      {"everything",
       {"T1044", "RC59", "Election", "T183"},
       "2",
       "1",
       {"Cert_1", "Cert_3", "Cert_5", "Cert_7", "Cert_9", "Cert_11", "Cert_13"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    AdminSheet s;
    s.forms = c.forms;
    s.set("T106_2.T106Pages", c.t106Pages);
    s.set("AT1_2.AT1", c.at1);
    s.setText("T2_8.Certifier", "Anne Tremblay");
    s.setText("T1044_2.NPOCertifier", "Anne Tremblay");
    s.setText("RC59_2.RC59Part5Name", "Anne");
    s.setText("T106_2.T106Certifier", "Luc Gagnon");
    s.setText("T183.seeUser6", "Marie Roy");
    ASSERT_TRUE(s.recalc(C));
    std::vector<std::string> checked;
    for (const char* box : {"Cert_1", "Cert_3", "Cert_5", "Cert_7", "Cert_9", "Cert_11", "Cert_13"})
      if (s.boolean(C, box)) checked.push_back(box);
    EXPECT_EQ(checked, c.checked);
    // This cell counts the checked boxes: 1, 2 and 7 for the three cases.
    EXPECT_EQ(s.number(C, "Cert_14"), Decimal(static_cast<int64_t>(c.checked.size())));
    auto has = [&](const char* f) { return c.forms.count(f) != 0; };
    EXPECT_EQ(s.text(C, "Cert_2"), "Anne Tremblay");
    EXPECT_EQ(s.text(C, "Cert_4"), "Anne Tremblay") << "shown whether or not the box is checked";
    EXPECT_EQ(s.text(C, "Cert_6"), has("RC59") ? "Anne" : "");
    EXPECT_EQ(s.text(C, "Cert_8"), std::string(c.t106Pages) != "0" ? "Luc Gagnon" : "");
    EXPECT_EQ(s.text(C, "Cert_10"), has("Election") ? "Anne Tremblay" : "");
    EXPECT_EQ(s.text(C, "Cert_12"), has("T183") ? "Marie Roy" : "");
    EXPECT_EQ(s.failures, 0);
  }
}

TEST(CertScripts, HeaderAndFooterLabels) {
  for (const char* fyEnd : {"2013.365", "0"}) {
    AdminSheet s;
    s.system["FYEnd"] = d(fyEnd);
    s.texts = {{"CompanyName", "Maple"}, {"BN", "123456789RC0001"}, {"TheYear", "2013"}};
    ASSERT_TRUE(s.recalc(C));
    EXPECT_EQ(s.text(C, "Cert_15"), "Corporation:  Maple");
    EXPECT_EQ(s.text(C, "Cert_16"), std::string(fyEnd) == "0" ? "Year End:  " : "Year End:  2013/12/31");
    EXPECT_EQ(s.text(C, "Cert_17"), "Account Number: 123456789RC0001");
    EXPECT_EQ(s.text(C, "Cert_40"), "Corvane 2013");
  }
}

// ---------------------------------------------------------------------------------------
// Electronic filing information and the do-not-submit notice

TEST(EFileInformationScripts, Header) {
  const std::string eighty(80, 'N');
  struct Case {
    std::string name, shown;
  };
  // Names are cut at 80 characters: 81 lose the last one, and exactly 80 pass unchanged.
  for (const Case& c : {Case{eighty + "X", eighty}, Case{eighty, eighty}, Case{"Maple", "Maple"}, Case{"", ""}}) {
    SCOPED_TRACE(c.name.size());
    AdminSheet s;
    s.texts = {{"CompanyName", c.name}, {"BN", "123456789RC0001"}};
    s.system["FYEnd"] = d("2013.365");
    ASSERT_TRUE(s.recalc("EFileInformation"));
    EXPECT_EQ(s.text("EFileInformation", "NoUCalc3"), c.shown);
    EXPECT_EQ(s.text("EFileInformation", "NoUScrLabel1"), "123456789RC0001");
    EXPECT_AMOUNT(s, "EFileInformation", "NoUCalc2", "2013.365");
    EXPECT_EQ(s.failures, 0);
  }
}

TEST(DoNotSubmitScripts, NoticeFollowsMandatoryFiling) {
  for (bool mandatory : {true, false}) {
    AdminSheet s;
    s.setBool("T2_1.mandatoryCIF", mandatory);
    ASSERT_TRUE(s.recalc("DoNotSubmit"));
    std::string notice = s.text("DoNotSubmit", "seeScrLabel29");
    EXPECT_EQ(s.boolean("DoNotSubmit", "PrintDoNotSubmit"), mandatory);
    if (mandatory) {
      // Searching backwards from position 0 can match only at the very start, so this is a prefix
      // test.
      EXPECT_EQ(notice.rfind("Do !submit. You are required to file", 0), 0u) << notice;
      EXPECT_NE(notice.find("penalty of $500.00 under subsection 162(7.2)"), std::string::npos);
    } else {
      EXPECT_EQ(notice, "");
    }
  }
}

}  // namespace
}  // namespace ld::admintests
