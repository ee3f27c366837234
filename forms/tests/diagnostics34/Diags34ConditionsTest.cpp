// The conditions that the boxes of diagnostics pages 3 and 4 compute and the condition scripts
// of their records, run on a small return held in a map.
#include "forms/testing/ConditionKit.h"

namespace ld::diagtests {
namespace {

// Runs the formula scripts behind the boxes of diagnostics pages 3 and 4, without building the
// pages. A table row becomes a small in-memory return, the box's script runs on it, and what the
// script assigned is compared with the row's tag and number. When the box has a diagnostic record,
// the record's script then runs on the same return and has to agree with the box. Two further
// tests cover the record that has no box, and the rule that the other records read the box of
// their own name. The scripts report through the return's `assigned` map, so that map has to be
// fresh or cleared before a run whose entries are counted.
struct Case {
  std::string page, box;
  std::map<std::string, Value> cells;
  std::set<std::string> forms;
  std::map<std::string, Value> system;
  std::string tag;  // the kind of value assigned
  double expected;  // 1 / 0 for booleans
};

// GoogleTest finds this overload by argument-dependent lookup, so it has to stay in the namespace
// of `Case`. A failing row is then shown as "Diags3.Diags3_2" and not as a dump of the struct's
// bytes.
void PrintTo(const Case& c, std::ostream* os) { *os << c.page << "." << c.box; }

// Builds a new return for the row, so nothing a script assigned for one row can reach the next.
// Cells and system values go through `toValue`, while the forms are copied as they are. What the
// row leaves out stays absent from the maps, and rows such as Diags4_10 with no input at all
// depend on that.
Return returnOf(const Case& c) {
  Return r;
  for (auto& [k, v] : c.cells) r.cells[k] = toValue(v);
  r.forms = c.forms;
  for (auto& [k, v] : c.system) r.system[k] = toValue(v);
  return r;
}

// Adds nothing to the GoogleTest base; it gives the parameterized test a suite name and its `Case`
// parameter.
class BoxCondition : public ::testing::TestWithParam<Case> {};

// Runs the box's cell script, then the record of the same name (when there is one), which
// copies the box.
TEST_P(BoxCondition, TicksExactlyWhenItsConditionHolds) {
  const Case& c = GetParam();
  Return r = returnOf(c);
  // The page name appears twice for ordinary boxes: page "Diags3" and box "Diags3_2" give
  // "Diags3_Diags3_2_Script:". A box not named after its page follows the same pattern, as in
  // "Diags4_PrintDisallowed_Script:".
  const formula::Script* cell = script(c.page, c.page + "_" + c.box + "_Script:");
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(formula::runScript(*cell, r, table()));
  // The result is filed under "page.box", for example "Diags4.Diags4_30". A script that ran but
  // assigned some other cell fails here, before the iterator is dereferenced.
  auto it = r.assigned.find(c.page + "." + c.box);
  ASSERT_NE(it, r.assigned.end());
  EXPECT_EQ(it->second.tag, c.tag);
  // An entry can exist without a value, so this has to stop the test before the next line
  // dereferences it.
  ASSERT_TRUE(it->second.value);
  // Booleans are compared as numbers too, which lets one `expected` column serve all the tags. The
  // sign matters here: Diags3_2 has to give exactly -1, not just something other than zero.
  EXPECT_EQ(it->second.value->doubleValue(), dec(c.expected));
  // A record's selector has no page prefix, unlike the cell's: box "Diags3_3" has the record
  // "Diags3_3_DiagScript:".
  const formula::Script* cond = script(c.page, c.box + "_DiagScript:");
  // Having no record is a valid outcome, as for Diags3_10 or Diags4_11; such a row ends here with
  // only its cell checked.
  if (!cond) return;
  // Without this the cell's own result could still be in the map, and the count of one below would
  // not speak for the record's script alone. The record is still expected to see the box's value
  // after the clear, so `assigned` can't be the only place that holds it.
  r.assigned.clear();
  ASSERT_TRUE(formula::runScript(*cond, r, table()));
  ASSERT_EQ(r.assigned.size(), 1u);
  auto& res = r.assigned.begin()->second;
  // The record answers a boolean even where its box holds a number. Diags4_8 has tag "DD" and
  // value -1, and its record has to give "BB" and true, because whatever differs from zero counts
  // as ticked.
  EXPECT_EQ(res.tag, "BB");
  EXPECT_EQ(res.value->boolValue(), c.expected != 0) << "record " << c.box;
}

// Columns follow the fields of `Case`: cells, forms, system values, tag, result. Dates are a year
// and a day of the year, so 2006.365 is the last day of 2006. Many rows come in pairs on both
// sides of a limit; keep both when a condition changes. In Diags4_30, 60 + 40 against 101 differs
// by 1 and stays clear, while 101.01 ticks; without the 40, the box ticks although the cells
// ending in 2599 and 3640 both hold 100. In Diags4_44, 25000 ticks only with Line070 set, and
// 100000 ticks without it.
const Case kCases[] = {
    // Page 3.
    {"Diags3", "Diags3_2", {{"S343.InvalidS343", -1.0}}, {}, {}, "DD", -1},
    {"Diags3", "Diags3_3", {{"S343.S343Roll", 5000000.0}}, {}, {}, "BB", 0},
    {"Diags3", "Diags3_3", {{"S343.S343Roll", 5000000.01}}, {}, {}, "BB", 1},
    {"Diags3", "Diags3_6", {{"S362.S362Roll", 1.0}, {"SCH33_2.S33Line500", 100000000.0}}, {}, {}, "BB", 1},
    {"Diags3", "Diags3_6", {{"S362.S362Roll", 1.0}, {"SCH33_2.S33Line500", 99999999.0}}, {}, {}, "BB", 0},
    {"Diags3", "Diags3_9", {}, {"S400"}, {{"FYStart", 2007.001}}, "BB", 1},
    {"Diags3", "Diags3_9", {}, {"S400"}, {{"FYStart", 2006.365}}, "BB", 0},
    {"Diags3", "Diags3_9", {}, {}, {{"FYStart", 2008.001}}, "BB", 0},
    {"Diags3", "Diags3_10", {{"S501.InvalidS501", 2.0}}, {}, {}, "DD", 2},
    {"Diags3", "Diags3_11", {}, {"S506"}, {}, "BB", 1},
    {"Diags3", "Diags3_11", {{"S506_7.S506Line660", 0.5}}, {"S506"}, {}, "BB", 0},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}, {"S24.S24Line100", "01"}}, {"SCH33"}, {{"Province", 5.0}}, "BB", 1},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}, {"S24.S24Line100", "07"}}, {"SCH33"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}, {"S524.S524Line100", "06"}}, {"SCH33"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}, {"S97.S97Line300", 9.0}}, {"SCH33"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}}, {"SCH33", "S515"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_12", {{"T2_1.ONHarmonized", 1.0}}, {"SCH33"}, {{"Province", 9.0}}, "BB", 0},
    {"Diags3", "Diags3_13", {{"T2_1.ONHarmonized", 1.0}, {"S97.S97Line300", 9.0}}, {"S515"}, {{"Province", 5.0}}, "BB", 1},
    {"Diags3", "Diags3_13", {{"T2_1.ONHarmonized", 1.0}, {"S524.S524Line100", "04"}}, {"S515"}, {{"Province", 5.0}}, "BB", 1},
    {"Diags3", "Diags3_13", {{"T2_1.ONHarmonized", 1.0}, {"S524.S524Line100", "07"}}, {"S515"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_15", {}, {}, {{"FYStart", 2010.001}, {"FYEnd", 2010.365}}, "BB", 0},
    {"Diags3", "Diags3_16", {{"T2_1.ONHarmonized", 1.0}}, {}, {{"Province", 5.0}}, "BB", 1},
    {"Diags3", "Diags3_16", {{"T2_1.ONHarmonized", 1.0}}, {"S546"}, {{"Province", 5.0}}, "BB", 0},
    {"Diags3", "Diags3_17", {{"ID.Nonresident", true}}, {}, {}, "BB", 1},
    {"Diags3", "Diags3_17", {{"ID.Nonresident", true}}, {"S548"}, {}, "BB", 0},
    {"Diags3", "Diags3_18", {{"T2002.CCPCElection", 2013.1}, {"T2002.CCPCRevocation", 2013.2}}, {}, {}, "BB", 1},
    {"Diags3", "Diags3_18", {{"T2002.CCPCElection", 2013.1}}, {}, {}, "BB", 0},
    // Page 4: the fiscal period.
    {"Diags4", "Diags4_2", {}, {}, {{"FYEnd", 2013.200}, {"JulianDate", 2013.199}}, "BB", 1},
    {"Diags4", "Diags4_4", {}, {}, {{"DaysinFY", 371.0}}, "BB", 0},
    {"Diags4", "Diags4_4", {}, {}, {{"DaysinFY", 372.0}}, "BB", 1},
    {"Diags4", "Diags4_4", {{"ID.ControlChanged", true}}, {}, {{"DaysinFY", 400.0}}, "BB", 0},
    {"Diags4", "Diags4_5", {{"ID.ControlChanged", true}}, {}, {{"DaysinFY", 378.0}}, "BB", 0},
    {"Diags4", "Diags4_5", {{"ID.ControlChanged", true}}, {}, {{"DaysinFY", 379.0}}, "BB", 1},
    {"Diags4", "Diags4_8", {{"T2_1.FirstFiling", -1.0}}, {}, {}, "DD", -1},
    {"Diags4", "Diags4_10", {}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_10", {}, {"T2S"}, {}, "BB", 1},
    {"Diags4", "Diags4_10", {{"T2_4.CCPCAllYear", 1.0}}, {"T2S"}, {}, "BB", 0},
    {"Diags4", "Diags4_13", {{"ID.DateChanged", 2013.100}}, {}, {{"FYStart", 2013.001}, {"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_13", {{"ID.DateChanged", 2012.365}}, {}, {{"FYStart", 2013.001}, {"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_14", {{"T2_8.Line800", 10.0}, {"T2_8.Line801", 100.0}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_14", {{"T2_8.Line800", 10.0}, {"T2_8.Line801", 9.99}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_17", {{"ID.T2_8_48", true}, {"ID.Line958", "A. Smith"}}, {}, {}, "DD", 1},
    {"Diags4", "Diags4_17", {{"ID.T2_8_48", true}, {"ID.Line958", "A. Smith"}, {"ID.Line959", "613-555-0100"}}, {}, {}, "DD", 0},
    {"Diags4", "Diags4_17", {}, {}, {}, "DD", 0},
    {"Diags4", "Diags4_21", {}, {}, {{"FYEnd", 2013.304}}, "BB", 0},
    {"Diags4", "Diags4_21", {}, {}, {{"FYEnd", 2013.305}}, "BB", 1},
    // The year end's day: not the last day of its year ticks.
    {"Diags4", "Diags4_23", {{"ID.Line067", true}}, {}, {{"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_23", {{"ID.Line067", true}}, {}, {{"FYEnd", 2013.364}}, "BB", 1},
    {"Diags4", "Diags4_23", {{"ID.Line067", true}}, {}, {{"FYEnd", 2012.365}, {"bFYisLeap", 1.0}}, "BB", 1},
    {"Diags4", "Diags4_23", {{"ID.Line067", true}}, {}, {{"FYEnd", 2012.366}, {"bFYisLeap", 1.0}}, "BB", 0},
    {"Diags4", "Diags4_23", {}, {}, {{"FYEnd", 2013.364}}, "BB", 0},
    // The allocation regulation of schedule 5.
    {"Diags4", "Diags4_24", {{"S5.S5Line100N", 410.0}}, {"S5"}, {}, "BB", 1},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 410.0}}, {"S5"}, {}, "BB", 0},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 402.0}}, {"S5"}, {}, "BB", 0},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 413.0}}, {"S5"}, {}, "BB", 0},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 4061.0}}, {"S5"}, {}, "BB", 0},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 4062.0}}, {"S5"}, {}, "BB", 0},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 401.0}}, {"S5"}, {}, "BB", 1},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 414.0}}, {"S5"}, {}, "BB", 1},
    {"Diags4", "Diags4_25", {}, {"S5"}, {}, "BB", 1},
    {"Diags4", "Diags4_25", {{"S5.S5Line100N", 401.0}}, {}, {}, "BB", 0},
    // GIFI balance sheet: a difference of exactly 1 is tolerated.
    {"Diags4", "Diags4_30", {{"G100.G100_2599", 100.0}, {"G100.G100_3499", 60.0}, {"G100.G100_3620", 40.0}, {"G100.G100_3640", 101.0}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_30", {{"G100.G100_2599", 100.0}, {"G100.G100_3499", 60.0}, {"G100.G100_3620", 40.0}, {"G100.G100_3640", 101.01}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_30", {{"G100.G100_2599", 100.0}, {"G100.G100_3499", 60.0}, {"G100.G100_3640", 100.0}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_30", {{"S101S.S101L2599", 5.0}, {"S101S.S101L3640", 3.99}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_38", {{"S6_3.S6_2_156", -5.0}, {"G8299_1.G8299_8210", -7.0}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_38", {{"S6_3.S6_2_156", 5.0}, {"G8299_1.G8299_8210", 4.0}, {"G9659_1.G9659_9609", 1.0}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_38", {{"S6_3.S6_2_156", 5.0}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_11", {}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_11", {}, {}, {{"BN", "123456789RC0001"}}, "BB", 0},
    {"Diags4", "Diags4_43", {}, {}, {{"CoAddress1", "1 Main St"}}, "BB", 1},
    {"Diags4", "Diags4_43", {}, {}, {{"CoAddress1", "1 Main St"}, {"CoCity", "Ottawa"}}, "BB", 0},
    // The exclusions from T2 Internet filing.
    {"Diags4", "Diags4_44", {}, {}, {{"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"ID.Line070", true}, {"T2_8.Line800", 25000.0}}, {}, {{"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"ID.Line070", true}, {"T2_8.Line800", 24999.0}}, {}, {{"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"T2_8.Line800", 25000.0}}, {}, {{"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"T2_8.Line800", 100000.0}}, {}, {{"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"S97.S97Line300", 7.0}}, {"S97"}, {{"FYEnd", 2013.365}}, "BB", 0},
    {"Diags4", "Diags4_44", {{"ID.Nonresident", true}, {"S97.S97Line300", 3.0}}, {"S97"}, {{"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_44", {{"T2_8.Line914", "00012"}}, {}, {{"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_44", {{"Amendment.PrintAmend", 1.0}}, {}, {{"FYEnd", 2013.365}}, "BB", 1},
    {"Diags4", "Diags4_44", {{"ID.Line020", true}}, {}, {{"FYEnd", 2013.365}, {"bPlanning", 1.0}}, "BB", 0},
    {"Diags4", "Diags4_44", {}, {}, {{"FYEnd", 2001.365}}, "BB", 1},
    // Large corporation taxes against the GIFI amount, which the year's function gives as 0.
    {"Diags4", "Diags4_49", {{"S361.S361Line150", 1.0}}, {}, {{"Province", 3.0}}, "DD", 1},
    {"Diags4", "Diags4_49", {}, {}, {{"Province", 3.0}}, "DD", 0},
    {"Diags4", "Diags4_49", {{"S361.S361Line150", 1.0}}, {}, {{"Province", 2.0}}, "DD", 0},
    {"Diags4", "Diags4_50", {{"S342_3.S342Line150", 1.0}}, {}, {{"Province", 2.0}}, "DD", 1},
    // Principal products: a total of exactly 100 % ticks neither row.
    {"Diags4", "Diags4_52", {}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_52", {{"ID.Product3", "Widgets"}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_53", {{"ID.PPercent1", 0.5}, {"ID.PPercent2", 0.25}, {"ID.PPercent3", 0.25}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_54", {{"ID.PPercent1", 0.5}, {"ID.PPercent2", 0.25}, {"ID.PPercent3", 0.25}}, {}, {}, "BB", 0},
    {"Diags4", "Diags4_53", {{"ID.PPercent1", 0.5}, {"ID.PPercent2", 0.5}, {"ID.PPercent3", 0.01}}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_54", {}, {}, {}, "BB", 1},
    {"Diags4", "Diags4_56", {}, {}, {{"bPlanning", 1.0}}, "DD", 1},
    {"Diags4", "Diags4_20", {}, {}, {{"FYStart", 2007.365}, {"bPlanning", 1.0}}, "BB", 0},
    {"Diags4", "Diags4_20", {}, {}, {{"FYStart", 2007.365}}, "BB", 1},
    // Boxes that are never ticked.
    {"Diags4", "Diags4_28", {{"G100.G100_2599", 1.0}}, {}, {}, "NN", 0},
    {"Diags4", "PrintDisallowed", {}, {}, {}, "NN", 0},
    {"Diags4", "Diags4_48", {}, {}, {}, "DD", 0},
    // The hidden cells: the constant 1 and the count of ticked boxes among the first 36 rows.
    {"Diags3", "Diags3_1", {}, {}, {}, "NN", 1},
    {"Diags4", "Diags4_1", {}, {}, {}, "NN", 1},
    {"Diags4", "Diags4_59", {}, {}, {}, "DD", 0},
    {"Diags4", "Diags4_59", {{"Diags4.Diags4_2", true}, {"Diags4.Diags4_8", -2.0}, {"Diags4.Diags4_42", true}}, {}, {}, "DD", 3},
    {"Diags4", "Diags4_59", {{"Diags4.Diags4_44", true}, {"Diags4.PrintDisallowed", true}}, {}, {}, "DD", 0},
};

// GoogleTest needs unique names within a suite, and many boxes have several rows, so the row index
// is appended: the two Diags3_3 rows become "Diags3_3_1" and "Diags3_3_2". Inserting a row
// therefore renames the tests of the rows after it, which matters to filters that name one test.
INSTANTIATE_TEST_SUITE_P(Diagnostics, BoxCondition, ::testing::ValuesIn(kCases), [](const auto& info) {
  return info.param.box + "_" + std::to_string(info.index);
});

// The record applies when just one of the two cells is filled. Amount 5 with rate 0 applies, and
// so does 0 with 1.3, but 5 with 1.3 and 0 with 0 do not. A negative amount doesn't pair with a
// rate: -5 with 1.3 gives the same answer as 0 with 1.3.
TEST(Diags34Records, ExchangeRateWantsAmountOrRate) {
  const struct {
    double amount, rate;
    bool applies;
  } cases[] = {{5, 0, true}, {0, 1.3, true}, {5, 1.3, false}, {0, 0, false}, {-5, 1.3, true}};
  // The script is looked up under page Diags4, although the record's own form is "Diags".
  const formula::Script* s = script("Diags4", "AlbertaExchangeRate_DiagScript:");
  ASSERT_NE(s, nullptr);
  for (auto& c : cases) {
    SCOPED_TRACE(std::to_string(c.amount) + " " + std::to_string(c.rate));
    // A new return for each row keeps the count of assignments below at one per run.
    Return r;
    // Both cells are set even when the row says 0, so these rows test a stored zero and not an
    // absent cell.
    r.cells["AT1_1.Line041A"] = TaxValue::initDouble(dec(c.amount));
    r.cells["AT1_1.AT1Line43"] = TaxValue::initDouble(dec(c.rate));
    ASSERT_TRUE(formula::runScript(*s, r, table()));
    // One assignment is required, but its key is left open, which is why the result is read
    // through `begin()`.
    ASSERT_EQ(r.assigned.size(), 1u);
    EXPECT_EQ(r.assigned.begin()->second.tag, "BB");
    EXPECT_EQ(r.assigned.begin()->second.value->boolValue(), c.applies);
  }
}

// Every record but the Alberta one reads the box of its name: a ticked box (a negative number
// counts) makes its record apply, a clear one does not; the user boxes work the same way.
TEST(Diags34Records, RowRecordsCopyTheirOwnBox) {
  // The numbers are the records that have a box. Page 4 lists 47 records, and leaving out the
  // Alberta one gives 46.
  for (auto [page, rows] : {std::pair{"Diags3", 15u}, std::pair{"Diags4", 46u}}) {
    auto def = formbankLibrary()->page(page);
    ASSERT_TRUE(def) << page;
    size_t n = 0;
    for (auto& d : def->diags) {
      // This record has no box of its name, so the element lookup and the copied value below don't
      // apply to it.
      if (d.id == "AlbertaExchangeRate") continue;
      ++n;
      SCOPED_TRACE(d.id);
      // A record whose identifier matches no element of the page would have nothing to copy.
      ASSERT_NE(def->element(d.id), nullptr);
      std::string key = std::string(page) + "." + d.id;
      Return r;
      // Writing the box's cell directly leaves its own condition out of the test. The value -2 is
      // neither 1 nor -1, so a record that compared with one of those, or tested for a positive
      // number, would fail.
      r.cells[key] = TaxValue::initDouble(Decimal(-2));
      ASSERT_TRUE(formula::runScript(*d.script, r, table()));
      // Checked before the lookups with `[]`, which would insert an empty entry for a missing key.
      ASSERT_EQ(r.assigned.count(key), 1u);
      EXPECT_EQ(r.assigned[key].tag, "BB");
      EXPECT_TRUE(r.assigned[key].value->boolValue());
      // An empty return has no cell for the box at all. The record still has to assign a value,
      // false, and not simply leave the result unset.
      Return clear;
      ASSERT_TRUE(formula::runScript(*d.script, clear, table()));
      EXPECT_FALSE(clear.assigned[key].value->boolValue());
    }
    // Guards the loop itself: with an empty or shortened list of records, the checks inside would
    // pass without having covered the page.
    EXPECT_EQ(n, rows) << page;
  }
}

}  // namespace
}  // namespace ld::diagtests
