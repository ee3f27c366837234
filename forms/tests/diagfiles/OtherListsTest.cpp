// The lists of the Alberta diagnostics page and of other pages that come later: their records
// as the diagnostics class answers them, and the conditions of a sample of them.
#include "forms/testing/ConditionKit.h"
#include "forms/testing/DiagnosticsList.h"

namespace ld::diagtests {
namespace {

using ld::testing::diagnosticsList;

TEST(AlbertaList, AlwaysThirtyTwoRecordsInOrder) {
  // The numbered names run from 2 to 33, with UnprintableAT1 standing in the place of 9 and
  // NoMandP in the place of 20. An index i therefore belongs to number i + 2.
  const std::vector<std::string> ids = {
      "AT1_D_2",  "AT1_D_3",  "AT1_D_4",  "AT1_D_5",  "AT1_D_6",  "AT1_D_7",  "AT1_D_8",  "UnprintableAT1",
      "AT1_D_10", "AT1_D_11", "AT1_D_12", "AT1_D_13", "AT1_D_14", "AT1_D_15", "AT1_D_16", "AT1_D_17",
      "AT1_D_18", "AT1_D_19", "NoMandP",  "AT1_D_21", "AT1_D_22", "AT1_D_23", "AT1_D_24", "AT1_D_25",
      "AT1_D_26", "AT1_D_27", "AT1_D_28", "AT1_D_29", "AT1_D_30", "AT1_D_31", "AT1_D_32", "AT1_D_33"};
  // Each name ends with a space, the last one too, because the lookup below searches for the name
  // plus a space. That keeps a search for AT1_D_2 from matching AT1_D_21. A name added without its
  // space would be expected as an Error.
  const std::string cautions = "AT1_D_3 AT1_D_5 AT1_D_6 AT1_D_7 AT1_D_13 AT1_D_14 AT1_D_15 AT1_D_16 AT1_D_17 "
                               "AT1_D_18 AT1_D_19 AT1_D_21 AT1_D_27 AT1_D_29 AT1_D_31 AT1_D_32 ";
  for (int call = 0; call < 2; ++call) {  // a new list each time, the same content
    auto records = diagnosticsList("Diags_AT1_D");
    // Stops the test on a wrong length, since the loop reads ids at the same index as the records.
    ASSERT_EQ(records.size(), ids.size());
    std::map<std::string, int> severities;
    for (size_t i = 0; i < records.size(); ++i) {
      const DiagnosticInfoArgs& d = records[i];
      SCOPED_TRACE(ids[i]);
      EXPECT_EQ(d.Identifier, ids[i]);
      EXPECT_EQ(d.Form, "AT1_D");
      EXPECT_EQ(d.Page, "AT1_D");
      EXPECT_EQ(d.Category, "General");
      EXPECT_EQ(d.Script, ids[i] + "_DiagScript:");
      EXPECT_FALSE(d.Title.empty());
      EXPECT_FALSE(d.FTitle.empty());
      // This list has no separate description: each language's title is repeated as its
      // description.
      EXPECT_EQ(d.Desc, d.Title);
      EXPECT_EQ(d.FDesc, d.FTitle);
      ASSERT_EQ(d.targets.size(), 1u);
      EXPECT_EQ(d.targets[0].PageLink, "");
      EXPECT_EQ(d.targets[0].ElementLink, "");
      EXPECT_FALSE(d.targets[0].SuggestedAction.empty());
      EXPECT_FALSE(d.targets[0].FSuggestedAction.empty());
      // One record is Information, those named in cautions are Caution, and whatever is left must
      // be Error.
      std::string expected = d.Identifier == "AT1_D_2"                                 ? "Information"
                             : cautions.find(d.Identifier + " ") != std::string::npos ? "Caution"
                                                                                        : "Error";
      EXPECT_EQ(d.Severity, expected);
      ++severities[d.Severity];
    }
    // The three counts add up to the 32 records: 16 + 15 + 1.
    EXPECT_EQ(severities["Caution"], 16);
    EXPECT_EQ(severities["Error"], 15);
    EXPECT_EQ(severities["Information"], 1);
    // By the rule of index plus two, record 9 is AT1_D_11, record 10 is AT1_D_12 and record 1 is
    // AT1_D_3. Inserting a record before them shifts these checks.
    EXPECT_EQ(records[9].Title, "Your software has expired");
    EXPECT_EQ(records[9].FTitle, "Votre logiciel est hors date");
    EXPECT_EQ(records[10].FTitle, "La période fiscale de votre déclaration est trop ancienne");
    EXPECT_EQ(records[1].targets[0].SuggestedAction,
              "The SIC code (standard industrial code) is either invalid or missing.  A default of \"9999\" will be "
              "used, but it is preferred that you enter a code appropriate to your business.  Choose a code from the "
              "popup at line 028.");
  }
}

// One record of a list: where it belongs and where it points.
struct Row {
  std::string id, severity, form, page, category, target;  // target "Page.Element", "" for none
};

struct ListCase {
  std::string list;
  std::vector<Row> rows;
};

// GoogleTest finds this by argument lookup and prints the list's name for the parameter instead of
// its raw bytes.
void PrintTo(const ListCase& c, std::ostream* os) { *os << c.list; }

class PageList : public ::testing::TestWithParam<ListCase> {};

TEST_P(PageList, RecordsInOrder) {
  const ListCase& c = GetParam();
  auto records = diagnosticsList(c.list);
  // The rows are indexed by the record's position, so the lengths must agree before the loop
  // starts.
  ASSERT_EQ(records.size(), c.rows.size());
  for (size_t i = 0; i < records.size(); ++i) {
    const Row& r = c.rows[i];
    const DiagnosticInfoArgs& d = records[i];
    SCOPED_TRACE(r.id);
    EXPECT_EQ(d.Identifier, r.id);
    EXPECT_EQ(d.Severity, r.severity);
    EXPECT_EQ(d.Form, r.form);
    EXPECT_EQ(d.Page, r.page);
    EXPECT_EQ(d.Category, r.category);
    ASSERT_EQ(d.targets.size(), 1u);
    // Joins the link into the form used by Row: G125 and OperatingName give "G125.OperatingName".
    // With both parts empty the result is "", which matches a row without a target.
    EXPECT_EQ(d.targets[0].PageLink + (d.targets[0].ElementLink.empty() ? "" : "." + d.targets[0].ElementLink),
              r.target);
    EXPECT_FALSE(d.targets[0].SuggestedAction.empty());
    EXPECT_FALSE(d.targets[0].FSuggestedAction.empty());
  }
}

// Rows that write "" instead of this expect a record whose category is empty.
const char* G = "General";
// Form, page and target page are independent of one another. The G2008 record is filed under form
// G100, the S3B list mixes forms S3A and S3B, and the S4 record points to page SCH4_2.
const ListCase kLists[] = {
    {"Diags_G125", {{"OperatingName_Diag", "Caution", "G125", "G125", G, "G125.OperatingName"}}},
    {"Diags_G2008", {{"G2008_AccumulatedDep", "Error", "G100", "G2008", G, ""}}},
    {"Diags_S23", {{"S23_128", "Error", "S23", "S23", G, ""}}},
    {"Diags_S24",
     {{"S24_172", "Error", "S24", "S24", G, "S24.S24Windup1"},
      {"D240008", "Error", "S24", "S24", G, "S24.S24PCo1"},
      {"S24_InvalidBN300", "Error", "S24", "S24", "", ""}}},
    {"Diags_S29", {{"S29_125", "Caution", "S29", "S29", G, ""}}},
    {"Diags_S31_2", {{"S31Line103", "Error", "S31", "S31_2", "", "S31_3.ITCFarming"}}},  // the farming answer lives on page 3
    {"Diags_S342_3",
     {{"S342_3_95", "Information", "S342_3", "S342_3", G, ""},
      {"S342_3_96", "Caution", "S342_3", "S342_3", G, ""},
      {"S342_3_97", "Information", "S342_3", "S342_3", G, ""},
      {"S342_3_98", "Information", "S342_3", "S342_3", G, ""}}},
    {"Diags_S3A", {{"S3A_InvalidBN210", "Error", "S3A", "S3A", "", ""}}},
    {"Diags_S3B",
     {{"InvalidBN", "Error", "S3A", "S3B", G, ""},
      {"InvalidPayeesInfo", "Error", "S3A", "S3B", G, ""},
      {"Diag_30010Error", "Error", "S3B", "S3B", G, "S3B.S3Line450a"}}},
    {"Diags_S4", {{"S4_CarrybackLoss", "Error", "S4", "S4", G, "SCH4_2.S4Line901"}}},
    {"Diags_S50", {{"S50_InvalidSINorBN", "Error", "S50", "S50", G, ""}}},
    {"Diags_S7", {{"S7_62", "Error", "S7", "S7", G, ""}, {"S7_63", "Error", "S7", "S7", G, ""}}},
    {"Diags_S91",
     {{"S91_106", "Error", "S91", "S91", G, ""}, {"TypeOfBusiness", "Error", "S91", "S91", G, "S91.S91_24"}}},
    {"Diags_SCH4_2", {{"S4Losses_Losses_Diag", "Error", "S4", "SCH4_2", G, "SCH4_2.S4_26"}}},
    {"Diags_T1263", {{"T1263_70", "Error", "T1263", "T1263", G, ""}}},
};

// Every list becomes a test of its own, so a mismatch in one does not stop the others.
INSTANTIATE_TEST_SUITE_P(Lists, PageList, ::testing::ValuesIn(kLists));

// Answers a pointer into v, or null when the name is absent. The caller must keep the vector in a
// variable and leave it unchanged while the pointer is in use; a temporary would leave it
// dangling.
const DiagnosticInfoArgs* record(const std::vector<DiagnosticInfoArgs>& v, const std::string& id) {
  for (auto& d : v)
    if (d.Identifier == id) return &d;
  return nullptr;
}

// A plain test that shares only the suite's name with the parameterised one. It pins down texts
// that break the usual pattern, so that nobody evens them out by accident.
TEST(PageList, TextsThatDifferFromTheCommonShape) {
  auto s24 = diagnosticsList("Diags_S24");
  auto* bn = record(s24, "S24_InvalidBN300");
  auto* part3 = record(s24, "D240008");
  ASSERT_TRUE(bn && part3);
  // The English text begins with a line break, while the French one starts directly with its first
  // letter.
  EXPECT_EQ(bn->targets[0].SuggestedAction.substr(0, 5), "\nThe ");
  EXPECT_EQ(bn->targets[0].FSuggestedAction.front(), 'L');
  // The French description holds an English sentence, and the check expects exactly that.
  EXPECT_EQ(part3->FDesc,
            "The corporation has answered Yes (1) at line 200072, but the information provided on Schedule 24 is "
            "incomplete.");
  EXPECT_EQ(part3->targets[0].FSuggestedAction.back(), '.');
  // The English action ends with two spaces after its full stop and the French one does not. The
  // text must have at least three characters, or the start position wraps round and substr throws.
  EXPECT_EQ(part3->targets[0].SuggestedAction.substr(part3->targets[0].SuggestedAction.size() - 3), ".  ");
  auto s31 = diagnosticsList("Diags_S31_2");
  ASSERT_EQ(s31.size(), 1u);
  // Joining the four texts and comparing with "" checks in one step that each of them is empty.
  EXPECT_EQ(s31[0].Title + s31[0].FTitle + s31[0].Desc + s31[0].FDesc, "");
  EXPECT_EQ(s31[0].targets[0].FSuggestedAction, s31[0].targets[0].SuggestedAction);
  auto s342 = diagnosticsList("Diags_S342_3");
  ASSERT_FALSE(s342.empty());
  EXPECT_EQ(s342[0].FTitle, "Aucune condition d'erreur ou de diagnostic n'a été décelée dans votre déclaration.");
  auto s3b = diagnosticsList("Diags_S3B");
  auto* payees = record(s3b, "InvalidPayeesInfo");
  ASSERT_TRUE(payees);
  EXPECT_EQ(payees->Desc, "Payee's Information is either not complete or not valid.");
  // Here the French description equals the title, while the English description has wording of its
  // own.
  EXPECT_EQ(payees->FDesc, payees->Title);
  EXPECT_EQ(payees->targets[0].FSuggestedAction, "Please check all the information entered regarding Payee on S3.");
}

// A condition on a return held in a map: applies or not.
struct CondCase {
  std::string page, id;  // the diagnostics file and the record
  // Keyed "Page.Cell", with booleans or numbers as values. Cells left out are absent from the
  // return, not zero.
  std::map<std::string, Value> cells;
  bool applies;
};

void PrintTo(const CondCase& c, std::ostream* os) { *os << c.id << (c.applies ? " applies" : " clear"); }

class Condition : public ::testing::TestWithParam<CondCase> {};

TEST_P(Condition, AppliesExactlyWhenItHolds) {
  const CondCase& c = GetParam();
  registerFormbank();
  auto file = formbankLibrary()->diagnosticsFile(c.page);
  ASSERT_TRUE(file);
  // Points at a script belonging to file. The search goes through the whole list without stopping,
  // so it would end on the last match.
  const formula::Script* cond = nullptr;
  for (auto* s : file->scripts())
    if (s->selector == c.id + "_DiagScript:") cond = s;
  ASSERT_NE(cond, nullptr);
  auto cls = ClassRegistry::shared().find(formula::kDiagnosticsClass);
  // The registered class must answer the same selector, but the condition itself is run directly
  // from the file's script below.
  EXPECT_TRUE(cls && cls->respondsTo(cond->selector));
  Return r;
  for (auto& [k, v] : c.cells) r.cells[k] = toValue(v);
  ASSERT_TRUE(formula::runScript(*cond, r, table()));
  // The script must assign exactly one cell. This also makes begin() valid on the next line; the
  // name of the assigned cell is not compared.
  ASSERT_EQ(r.assigned.size(), 1u);
  const TaxValuePtr& v = r.assigned.begin()->second.value;
  // An assigned null counts as not applying, the same as false.
  bool applies = v && v->boolValue();
  EXPECT_EQ(applies, c.applies);
}

// Most records appear with both outcomes. S31Line103 shows all four combinations: it applies when
// just one of the farming answer and the amount of 500 is there, and is clear with both or
// neither. The last S4 row puts the cell on the wrong page to show that the page matters.
const CondCase kConditions[] = {
    // Information
    {"AT1_D", "AT1_D_2", {{"AT1_D.AT1_D_2", true}}, true},
    {"AT1_D", "AT1_D_2", {}, false},
    {"S342_3", "S342_3_95", {{"S342_3.S342_3_95", 1.0}}, true},
    {"S342_3", "S342_3_95", {{"S342_3.S342_3_95", 0.0}}, false},
    // Caution
    {"AT1_D", "AT1_D_3", {{"AT1_D.AT1_D_3", true}}, true},
    {"AT1_D", "AT1_D_3", {{"AT1_D.AT1_D_3", false}}, false},
    // Error
    {"AT1_D", "AT1_D_23", {{"AT1_D.AT1_D_23", true}}, true},  // the box the user ticks
    {"AT1_D", "AT1_D_23", {{"AT1_D.AT1_D_24", true}}, false},
    {"G2008", "G2008_AccumulatedDep", {{"G2008.S100S_Field1901", 0.01}}, true},
    {"G2008", "G2008_AccumulatedDep", {{"G2178.S100S_Field2178", 5.0}}, true},
    {"G2008", "G2008_AccumulatedDep", {{"G2008.S100S_Field1620", -3.0}, {"G2178.S100S_Field2010", 0.0}}, false},
    {"S31_2", "S31Line103", {{"S31_3.ITCFarming", true}}, true},
    {"S31_2", "S31Line103", {{"S31_3.ITCFarming", true}, {"S31_3.S31Line103", 500.0}}, false},
    {"S31_2", "S31Line103", {{"S31_3.S31Line103", 500.0}}, true},
    {"S31_2", "S31Line103", {}, false},
    {"S4", "S4_CarrybackLoss", {{"SCH4_2.S4_Loss901", 1.0}}, true},
    {"S4", "S4_CarrybackLoss", {{"S4.S4_Loss901", 1.0}}, false},  // read on page SCH4_2
};

INSTANTIATE_TEST_SUITE_P(Records, Condition, ::testing::ValuesIn(kConditions));

}  // namespace
}  // namespace ld::diagtests
