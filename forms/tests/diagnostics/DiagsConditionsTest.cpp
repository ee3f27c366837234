// The conditions that the boxes of the diagnostics pages compute and the condition scripts of
// their records, run on a small return held in a map.
#include "forms/testing/ConditionKit.h"

namespace ld::diagtests {
namespace {

// One row of the table below: the contents of the return before the run, then the value that the
// box must get. The rows are filled by position, so a field added or moved here shifts the meaning
// of each row in kCases.
struct Case {
  std::string page, box;
  // Keyed by page and cell with a dot between, as in "ID.Line020". A cell left out of the map is
  // itself a case: an empty map stands for a return in which nothing was entered.
  std::map<std::string, Value> cells;
  std::set<std::string> forms;
  std::map<std::string, Value> system;
  std::string tag;  // the kind of value assigned
  // For a "DD" box this is the number itself, so it can be -1 or 2. The record check in runCase
  // reduces it to zero or not zero.
  double expected;  // 1 / 0 for booleans
};

// Runs the box's cell script, then the record of the same name, which copies the box.
void runCase(const Case& c, const std::string& record) {
  // A fresh return for each case, so nothing assigned by one row can reach the next.
  Return r;
  for (auto& [k, v] : c.cells) r.cells[k] = toValue(v);
  r.forms = c.forms;
  for (auto& [k, v] : c.system) r.system[k] = toValue(v);
  // The page comes before the box even when the box name already starts with it: box "Diags_3" of
  // page "Diags" is looked up as "Diags_Diags_3_Script:". The record script further down has no
  // page in front.
  const formula::Script* cell = script(c.page, c.page + "_" + c.box + "_Script:");
  ASSERT_NE(cell, nullptr);
  ASSERT_TRUE(formula::runScript(*cell, r, table()));
  auto it = r.assigned.find(c.page + "." + c.box);
  ASSERT_NE(it, r.assigned.end());
  EXPECT_EQ(it->second.tag, c.tag);
  // Asserted rather than expected, because the next line dereferences the value.
  ASSERT_TRUE(it->second.value);
  EXPECT_EQ(it->second.value->doubleValue(), dec(c.expected));
  // An empty record name ends the check with the box alone.
  if (record.empty()) return;
  const formula::Script* cond = script(c.page, record + "_DiagScript:");
  ASSERT_NE(cond, nullptr);
  // The box's own result is still in the map at this point. Without the clear, the size check
  // after the second run would count it along with the record's result.
  r.assigned.clear();
  ASSERT_TRUE(formula::runScript(*cond, r, table()));
  ASSERT_EQ(r.assigned.size(), 1u);
  auto& res = r.assigned.begin()->second;
  // The record answers a boolean whatever the box's kind. A "DD" box of -1, as in the Diags_16
  // row, must therefore make the record true just as 2 does, and only 0 makes it false.
  EXPECT_EQ(res.tag, "BB");
  EXPECT_EQ(res.value->boolValue(), c.expected != 0) << "record " << record;
}

// Carries no state of its own; it only binds the Case parameter to the test below.
class BoxCondition : public ::testing::TestWithParam<Case> {};

TEST_P(BoxCondition, TicksExactlyWhenItsConditionHolds) {
  const Case& c = GetParam();
  // Finds the record that belongs to the box. Boxes of page 2, and those of page 1 that start with
  // "Diags_", share their name with the record; other boxes of page 1 get the prefix, so "EmptyS6"
  // leads to "Diags_EmptyS6". The rfind from position 0 matches only at the start of the name.
  std::string record = c.page == "Diags2" || c.box.rfind("Diags_", 0) == 0 ? c.box : "Diags_" + c.box;
  // The one exception to the prefix rule: this box has no "Diags_" prefix and its record has none
  // either. The line must follow the general rule, since it overrides its result.
  if (c.box == "BadAllocReg") record = c.box;
  runCase(c, record);
}

const Case kCases[] = {
    // A new return: the books-and-records address is missing, a change of address is not claimed,
    // and the alternate phone question is answered but without a number.
    {"Diags", "Diags_3", {}, {}, {}, "BB", 1},
    {"Diags", "Diags_3", {{"ID.Books1", "1 Main"}, {"ID.Line035", "Ottawa"}, {"ID.Line036", "ON"}, {"ID.BookCode", "K1A0B1"}}, {}, {}, "BB", 0},
    {"Diags", "Diags_2", {{"ID.Line028", "x"}}, {}, {}, "BB", 0},
    {"Diags", "Diags_2", {{"ID.Line020", true}, {"ID.Line028", "x"}, {"ID.Mail3", "y"}}, {}, {}, "BB", 1},
    {"Diags", "Diags_2", {{"ID.Line020", true}, {"ID.Line028", "x"}, {"ID.Mail3", "y"}, {"ID.Mail2", "z"}}, {}, {}, "BB", 0},
    {"Diags", "Diags_7", {{"ID.Line957", true}}, {}, {}, "BB", 0},
    {"Diags", "Diags_7", {{"ID.Line959", "613-555-0100"}}, {}, {}, "BB", 0},
    {"Diags", "Diags_7", {{"ID.Line957", true}, {"ID.Line959", "613-555-0100"}}, {}, {}, "BB", 1},
    {"Diags", "Diags_6", {{"T2_8.Line800", 5.0}}, {}, {{"Province", 15.0}}, "BB", 1},
    {"Diags", "Diags_6", {{"T2_8.Line800", 5.0}}, {}, {{"Province", 9.0}}, "BB", 0},
    {"Diags", "Diags_28", {{"S5_2.S5Line507", 50000.0}}, {}, {}, "BB", 0},
    {"Diags", "Diags_28", {{"S5_2.S5Line507", 50000.01}}, {}, {}, "BB", 1},
    {"Diags", "Diags_28", {{"S5_3.S5Line595", 10.0}}, {}, {}, "BB", 1},
    {"Diags", "Diags_28", {{"S5_3.S5Line595", 10.0}, {"S5_3.S5Line850", "12345"}}, {}, {}, "BB", 0},
    {"Diags", "Diags_59", {{"S49.TotalExpLimit", 3000000.0}}, {}, {}, "BB", 0},
    {"Diags", "Diags_59", {{"S49.TotalExpLimit", 3000000.01}}, {}, {}, "BB", 1},
    {"Diags", "Diags_15", {{"SCH4_2.S4_26", 3.0}, {"S4.S4_21", 2.0}}, {}, {}, "BB", 0},
    {"Diags", "Diags_15", {{"SCH4_2.S4_26", 3.0}, {"S4.S4_21", 1.99}}, {}, {}, "BB", 1},
    {"Diags", "Diags_16", {{"SCH4_2.CLError", -1.0}}, {}, {}, "DD", -1},
    {"Diags", "Diags_51", {}, {"S16"}, {}, "DD", 0},
    {"Diags", "Diags_51", {{"S16_3.S16Line119", 40.0}}, {"S16"}, {}, "DD", 1},
    {"Diags", "Diags_51", {{"S16_3.S16Line119", 40.0}, {"S16_3.S16_3_5", 0.25}}, {"S16"}, {}, "DD", 0},
    {"Diags", "EmptyS6", {}, {}, {}, "BB", 0},
    {"Diags", "EmptyS6", {}, {"S6"}, {}, "BB", 1},
    {"Diags", "BadAllocReg", {{"S5.S5Line100", "402"}}, {}, {}, "BB", 0},
    {"Diags", "BadAllocReg", {{"S5.S5Line100", "403"}}, {}, {}, "BB", 1},
    {"Diags", "Diags_27", {}, {}, {{"Province", 12.0}}, "BB", 1},
    {"Diags", "Diags_27", {{"S5.S5Line169", 100.0}}, {}, {{"Province", 12.0}}, "BB", 0},
    {"Diags", "Diags_14", {{"S3B.S3ColumnD1", 10.0}}, {}, {}, "BB", 1},
    {"Diags", "Diags_14", {{"S3B.S3ColumnD1", 10.0}, {"T2_4.CCPCAllYear", 0.00000001}}, {}, {}, "BB", 0},
    {"Diags", "Diags_60", {{"S49.TotalExpLimit", 1000.9}, {"S49.TotExpLimit", 1000.0}}, {}, {}, "BB", 0},
    {"Diags", "Diags_60", {{"S49.TotalExpLimit", 1001.0}, {"S49.TotExpLimit", 1000.0}}, {}, {}, "BB", 1},
    // Page 2.
    {"Diags2", "Diags2_2", {{"S24.S24_38", 2.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_2", {{"S24.S24_38", 1.0}}, {"S24"}, {}, "BB", 0},
    {"Diags2", "Diags2_2", {{"S24.S24_38", 1.0}, {"S24.S24_40", 1.0}}, {"S24"}, {}, "BB", 1},
    {"Diags2", "Diags2_2", {{"S24.S2499", true}}, {"S24"}, {}, "BB", 0},
    {"Diags2", "Diags2_2", {{"S24.S24_38", 1.0}, {"S24.S24_81", 3.0}}, {"S24"}, {}, "BB", 1},
    {"Diags2", "Diags2_4", {{"S25.BadS25", -1.0}}, {}, {}, "DD", -1},
    {"Diags2", "Diags2_5", {{"S27.MPPDLarge", true}, {"S27.MPPD", 1.0}, {"S27.S27_11", 200000.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_5", {{"S27.MPPDLarge", true}, {"S27.MPPD", 1.0}, {"S27.S27_11", 200000.01}}, {}, {}, "BB", 1},
    {"Diags2", "Diags2_5", {{"S27.MPPDLarge", true}, {"S27.MPPD", 1.0}, {"S27.S27_11", 200000.01}, {"S27.S27Line2741", 1.0}, {"S27.S27Line2742", 1.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_9", {{"S28.S28_19", 1.0}, {"S28.S28_209", 1.0}}, {}, {}, "DD", 2},
    {"Diags2", "Diags2_17", {{"S31_11.S31Line611", true}}, {}, {}, "BB", 1},
    {"Diags2", "Diags2_17", {{"S31_11.S31Line611", true}, {"S9.IncludeT2S9", 0.00000001}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_21", {{"S31_11.S31_11_12", 2.0}}, {}, {}, "DD", 2},
    {"Diags2", "Diags2_24", {{"T661_7.SRED370", 1.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_24", {{"T661_7.SRED370", 0.5}}, {}, {}, "BB", 1},
    {"Diags2", "Diags2_24", {}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_24", {{"T661_7.SRED370", 1.00000005}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_26", {}, {"T661"}, {}, "BB", 1},
    {"Diags2", "Diags2_26", {{"T661_7.S32Line618", 100.0}}, {"T661"}, {}, "BB", 0},
    {"Diags2", "Diags2_27", {{"T661_7.S32Line632", 1.0}, {"T661_7.S32Line634", 1.0}, {"T661_7.S32Line636", 1.0}, {"T661_7.S32Line638", 1.0}}, {"T661"}, {}, "BB", 0},
    {"Diags2", "Diags2_27", {{"T661_7.S32Line632", 1.0}, {"T661_7.S32Line634", 1.0}, {"T661_7.S32Line636", 1.0}}, {"T661"}, {}, "BB", 1},
    {"Diags2", "Diags2_31", {{"T661.S32Line100", "Widget"}, {"T661_7.S32Line165", "X"}, {"T661_7.S32Line170", 5.0}}, {"T661"}, {}, "BB", 0},
    {"Diags2", "Diags2_31", {{"T661.S32Line100", "Widget"}, {"T661_7.S32Line170", 5.0}}, {"T661"}, {}, "BB", 1},
    {"Diags2", "Diags2_42", {{"S50.PerComShares", 1.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_42", {{"S50.PerPrefShares", 1.0001}}, {}, {}, "BB", 1},
    {"Diags2", "Diags2_46", {{"S61.IncludeS61", 1.0}, {"S61.S61_13", "123 456 789"}}, {}, {{"BN", "123456789RC0001"}}, "BB", 0},
    {"Diags2", "Diags2_46", {{"S61.IncludeS61", 1.0}, {"S61.S61_13", "987 654 321"}}, {}, {{"BN", "123456789RC0001"}}, "BB", 1},
    {"Diags2", "Diags2_46", {{"S61.IncludeS61", 1.0}, {"S61.S61Transferee", 1.0}, {"S61.S61_13", "987 654 321"}}, {}, {{"BN", "123456789RC0001"}}, "BB", 0},
    {"Diags2", "Diags2_56", {{"Notes.NotesPage", 125.0}}, {}, {}, "BB", 0},
    {"Diags2", "Diags2_56", {{"Notes.NotesPage", 126.0}}, {}, {}, "BB", 1},
    {"Diags2", "Diags2_57", {{"G125.S125Page", 1.0}}, {}, {}, "DD", 0},
    {"Diags2", "Diags2_58", {{"G125.S125Page", 3.0}}, {}, {}, "DD", 0},
    {"Diags2", "Diags2_59", {{"G125.S125Page", 1.0}}, {}, {}, "DD", 0},
};

// Names must be unique within the suite and many rows share a box, so the row's index goes last:
// the first two rows become "Diags_Diags_3_0" and "Diags_Diags_3_1". Inserting a row renames the
// ones after it.
INSTANTIATE_TEST_SUITE_P(Diagnostics, BoxCondition, ::testing::ValuesIn(kCases), [](const auto& info) {
  return info.param.page + "_" + info.param.box + "_" + std::to_string(info.index);
});

// Records that do not copy a box of their own name.
struct RecordCase {
  // The two tests below use the name differently: the first looks up the record's condition
  // script, the second the script of a page cell with that name. There are no forms or system
  // values here, so these conditions are tried on cells alone.
  std::string page, record;
  std::map<std::string, Value> cells;
  std::string tag;
  double expected;
};

// Runs the record script straight on the cells, with no box script before it. Where a record reads
// a box, the row puts the box's value into the cells, as with "Diags.EmptyS6" for Diags_EmptyS6.
// The Diags_61 row sets the cell of that name to 1 and still expects 0, so that record does not
// follow its cell.
TEST(DiagsRecords, ComputedAndDirectConditions) {
  const RecordCase cases[] = {
      {"Diags", "IndustryCode", {}, "BB", 1},
      {"Diags", "IndustryCode", {{"ID.Line299", "541510"}}, "BB", 0},
      {"Diags", "IndustryCode", {{"ID.Inactive", true}}, "BB", 0},
      {"Diags", "S4_0001", {{"T2_3.Line333", 5.0}}, "BB", 1},
      {"Diags", "S4_0001", {{"T2_3.Line333", 5.0}, {"S4.IncludeT2S4", 1.0}}, "BB", 0},
      {"Diags", "S4_0001", {}, "BB", 0},
      {"Diags", "Diags_61", {{"Diags.Diags_61", 1.0}}, "DD", 0},
      {"Diags", "Diags_63", {}, "DD", 0},
      {"Diags", "Diags_EmptyS6", {{"Diags.EmptyS6", true}}, "BB", 1},
      {"Diags", "Diags_S8_009", {{"S8.S8_009_Error", true}}, "BB", 1},
      {"Diags2", "Diags2_39", {{"Diags2.Diags2_39", true}}, "BB", 1},
      {"Diags2", "Diags2_39", {}, "BB", 0},
      {"Diags2", "Diag_0310014", {{"S31_10.S31Diag_0310014", 0.00000001}}, "DD", 0.00000001},
      {"Diags2", "Diag_0310014", {}, "DD", 0},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.record);
    Return r;
    for (auto& [k, v] : c.cells) r.cells[k] = toValue(v);
    const formula::Script* s = script(c.page, c.record + "_DiagScript:");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(formula::runScript(*s, r, table()));
    ASSERT_EQ(r.assigned.size(), 1u);
    // With exactly one assignment made, the first entry is the whole output. Its key shows that
    // the script wrote under its own page and record name.
    EXPECT_EQ(r.assigned.begin()->first, c.page + "." + c.record);
    EXPECT_EQ(r.assigned.begin()->second.tag, c.tag);
    EXPECT_EQ(r.assigned.begin()->second.value->doubleValue(), dec(c.expected));
  }
}

// The hidden number of each page, and the print selectors, which hold when a box is ticked.
TEST(DiagsRecords, HiddenCellsAndPrintSelectors) {
  // The two number rows run on an empty return and differ by page: 1 for Diags_1, 0 for Diags2_1.
  // Each selector is tried with nothing ticked and with a box set; a numeric box of 2.0 turns it
  // on just as a true one does.
  const RecordCase cases[] = {
      {"Diags", "Diags_1", {}, "NN", 1},
      {"Diags2", "Diags2_1", {}, "NN", 0},
      {"Diags", "Diags_65", {}, "BB", 0},
      {"Diags", "Diags_65", {{"Diags.Diags_58", true}}, "BB", 1},
      {"Diags", "Diags_65", {{"Diags.Diags_32", 2.0}}, "BB", 1},
      {"Diags2", "Diags2_60", {}, "BB", 0},
      {"Diags2", "Diags2_60", {{"Diags2.Diags2_59", 1.0}}, "BB", 1},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.record);
    Return r;
    for (auto& [k, v] : c.cells) r.cells[k] = toValue(v);
    const formula::Script* s = script(c.page, c.page + "_" + c.record + "_Script:");
    ASSERT_NE(s, nullptr);
    ASSERT_TRUE(formula::runScript(*s, r, table()));
    // Only this cell is counted, so other assignments by the script would not fail the test. The
    // count comes before the lookup below because operator[] would quietly insert an empty entry
    // for an absent key.
    ASSERT_EQ(r.assigned.count(c.page + "." + c.record), 1u);
    auto& a = r.assigned[c.page + "." + c.record];
    EXPECT_EQ(a.tag, c.tag);
    EXPECT_EQ(a.value->doubleValue(), dec(c.expected));
  }
}

// Every row record of page 2 reads the box of its name: ticking one box makes exactly its
// record apply.
TEST(DiagsRecords, RowRecordsCopyTheirOwnBox) {
  auto def = formbankLibrary()->page("Diags2");
  ASSERT_TRUE(def);
  size_t rows = 0;
  for (auto& d : def->diags) {
    // This record reads a schedule 31 cell instead of a box on the page, so it has no place in the
    // row rule. The test above covers it.
    if (d.id == "Diag_0310014") continue;
    ++rows;
    SCOPED_TRACE(d.id);
    ASSERT_NE(def->element(d.id), nullptr);
    Return r;
    // A negative number shows that the record asks for "not zero" and not for "greater than zero"
    // or "equal to one".
    r.cells["Diags2." + d.id] = TaxValue::initDouble(Decimal(-2));
    ASSERT_TRUE(formula::runScript(*d.script, r, table()));
    ASSERT_EQ(r.assigned.count("Diags2." + d.id), 1u);
    EXPECT_TRUE(r.assigned["Diags2." + d.id].value->boolValue());
    // The same script on an empty return has to answer false; otherwise a record that is
    // constantly true would pass the check above.
    Return clear;
    ASSERT_TRUE(formula::runScript(*d.script, clear, table()));
    EXPECT_FALSE(clear.assigned["Diags2." + d.id].value->boolValue());
  }
  // Guards against a list that has lost rows, which the loop alone would accept. It is the 57
  // records of the page less the one skipped, and must change when a row is added.
  EXPECT_EQ(rows, 56u);
}

}  // namespace
}  // namespace ld::diagtests
