// Diagnostics files: lists of pages still to come, answered by the diagnostics class, and a
// page file that registers such a list with a bare line.
#include <gtest/gtest.h>

#include "engine/formula/FormLibrary.h"
#include "engine/formula/Interpreter.h"
#include "engine/formula/testing/PageCallRecorder.h"

namespace ld::formula {
namespace {

// The bare diags line stands between the field and the label so that a test can check where in the
// page's calls the list is registered. The page holds no diag lines, so its records can only come
// from kPageDiags.
const char* kPage = R"(page P w=816 h=1056
input Amount
diags Diags_P
label @1,1,10,10 "after"
)";

// P_1 has two target lines, one to a cell and one bare, and gives both languages. The repeat
// writes one record for each k from 2 to 3, so the list is P_1, P_2, P_3, and P_3 holds when
// Amount is above 3.
const char* kPageDiags = R"(# the lists of page P
diags Diags_P
diag P_1 sev=Warning cat=General "Amount negative" / "Montant négatif" "Details" / "Détails" = Amount < 0
target P.Amount "Enter the amount" / "Entrez le montant"
target
repeat k=2..3
diag P_${k} page=Other { let a = Amount; = a > ${k} }
end
)";

// Leaves out the severity and the page on purpose, so the test sees the defaults: Error, and Q for
// both form and page. The condition names its cell without a page.
const char* kPendingDiags = R"(diags Diags_Q
diag Q_1 cat=EOL "Q" / "Q" = Q_Cell?
target Q
)";

// A context whose cells are held in a map; assignments land in the same map.
struct Cells : ScriptCallContext {
  // Keyed by page and cell joined with a dot, such as "P.Amount".
  std::map<std::string, TaxValuePtr> values;
};

void installCellFunctions() {
  // The function table is shared by the whole process, so the static initialiser adds the
  // functions on the first call and later calls leave the table alone.
  static bool done = [] {
    auto& t = ScriptFunctionTable::shared();
    // A cell that is not in the map reads as nil, which the typed readers below then convert. The
    // cast to a reference throws std::bad_cast if a script runs on a context other than Cells.
    auto read = [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      auto& v = dynamic_cast<Cells&>(c).values;
      auto it = v.find(a[0]->stringValue() + "." + a[1]->stringValue());
      return it == v.end() ? TaxValue::initNil() : it->second;
    };
    // Captures read by value, because the table keeps this function after the local lambda has
    // gone out of scope.
    t.add(kReadDec, [read](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initDouble(read(c, a)->doubleValue());
    });
    t.add(kReadBool, [read](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) {
      return TaxValue::initBool(read(c, a)->boolValue());
    });
    t.add(kAssignBool, [](ScriptCallContext& c, const std::vector<TaxValuePtr>& a) -> TaxValuePtr {
      // The value to store is the argument at index 3; the one at index 2 is not used here.
      dynamic_cast<Cells&>(c).values[a[0]->stringValue() + "." + a[1]->stringValue()] = a[3];
      return nullptr;
    });
    t.add(kCurrentMultiple, [](ScriptCallContext&, const std::vector<TaxValuePtr>&) {
      return TaxValue::initDouble(Decimal());
    });
    return true;
  }();
  (void)done;
}

FormLibraryPtr library(std::vector<SourceFile> files) { return std::make_shared<FormLibrary>(std::move(files)); }

// P has both a page file and a diagnostics file, Q only a diagnostics file, so the two tests below
// cover both situations with one library.
FormLibraryPtr year() {
  return library({{"pages/P.form", kPage}, {"diagnostics/P.diag", kPageDiags}, {"diagnostics/Q.diag", kPendingDiags}});
}

std::vector<std::string> ids(const std::vector<DiagnosticInfoArgs>& list) {
  std::vector<std::string> out;
  for (auto& d : list) out.push_back(d.Identifier);
  return out;
}

// Runs a condition through a class and answers what it assigned to Page.Id.
TaxValuePtr condition(RegisteredClass& cls, const std::string& id, const std::string& page, Cells cells) {
  installCellFunctions();
  // The argument is passed as a pointer to the base type, not as Cells*. Since cells is the
  // function's own copy, the script's assignment does not reach the caller's map.
  ScriptCallContext* ctx = &cells;
  // An EXPECT, because ASSERT macros return without a value and cannot be used in a function that
  // returns one.
  EXPECT_TRUE(cls.respondsTo(id + "_DiagScript:"));
  cls.perform(id + "_DiagScript:", {ctx});
  auto it = cells.values.find(page + "." + id);
  // Null means that nothing was assigned, which callers must tell apart from an assigned false.
  return it == cells.values.end() ? nullptr : it->second;
}

TEST(DiagnosticsFile, PendingPageListsKeepConditions) {
  auto lib = year();
  auto diags = lib->classFor(kDiagnosticsClass);
  ASSERT_TRUE(diags);
  ASSERT_TRUE(diags->respondsTo("Diags_Q"));
  auto list = std::any_cast<std::vector<DiagnosticInfoArgs>>(diags->perform("Diags_Q", {}));
  ASSERT_EQ(list.size(), 1u);
  const DiagnosticInfoArgs& q = list[0];
  EXPECT_EQ(q.Identifier, "Q_1");
  EXPECT_EQ(q.Form, "Q");
  EXPECT_EQ(q.Page, "Q");
  EXPECT_EQ(q.Severity, "Error");
  EXPECT_EQ(q.Category, "EOL");
  EXPECT_EQ(q.Script, "Q_1_DiagScript:");
  ASSERT_EQ(q.targets.size(), 1u);
  // A target without a dot names a page only, so the element stays empty.
  EXPECT_EQ(q.targets[0].PageLink, "Q");
  EXPECT_EQ(q.targets[0].ElementLink, "");

  Cells holds, lacks;
  // The condition says just Q_Cell, but the read looks under the file's own page, hence the key
  // "Q.Q_Cell". The empty map must still lead to an assigned false.
  holds.values["Q.Q_Cell"] = TaxValue::initBool(true);
  auto yes = condition(*diags, "Q_1", "Q", holds);
  auto no = condition(*diags, "Q_1", "Q", lacks);
  ASSERT_TRUE(yes && no);
  EXPECT_TRUE(yes->boolValue());
  EXPECT_FALSE(no->boolValue());
  EXPECT_FALSE(lib->classFor("QT22013"));  // no page file yet
}

TEST(DiagnosticsFile, ABareLineRegistersTheListOfThePagesFile) {
  auto lib = year();
  auto page = lib->classFor("PT22013");
  ASSERT_TRUE(page);
  testing::PageCallRecorder b;
  PageBuilder* builder = &b;
  page->perform("P_Func:", {builder, std::any()});
  ASSERT_EQ(b.registered.size(), 1u);
  EXPECT_EQ(b.registeredPages[0], "P");
  const auto& list = b.registered[0];
  // The repeated records follow P_1 in rising order of k.
  EXPECT_EQ(ids(list), (std::vector<std::string>{"P_1", "P_2", "P_3"}));
  EXPECT_EQ(list[0].Severity, "Warning");
  EXPECT_EQ(list[0].Title, "Amount negative");
  EXPECT_EQ(list[0].FTitle, "Montant négatif");
  EXPECT_EQ(list[0].FDesc, "Détails");
  ASSERT_EQ(list[0].targets.size(), 2u);
  EXPECT_EQ(list[0].targets[0].ElementLink, "Amount");
  EXPECT_EQ(list[0].targets[0].FSuggestedAction, "Entrez le montant");
  // The bare target line still counts as a target, with an empty link.
  EXPECT_EQ(list[0].targets[1].PageLink, "");
  // The page=Other option changes the record's page and leaves its form at P.
  EXPECT_EQ(list[1].Form, "P");
  EXPECT_EQ(list[1].Page, "Other");
  // Registered where the line stands: after the field, before the label.
  ASSERT_GE(b.calls.size(), 3u);
  EXPECT_EQ(b.calls[1].kind, testing::Kind::Diags);

  // The page class and the diagnostics class answer the same list and conditions.
  auto diags = lib->classFor(kDiagnosticsClass);
  for (RegisteredClass* cls : {page.get(), diags.get()}) {
    ASSERT_TRUE(cls->respondsTo("Diags_P"));
    EXPECT_EQ(ids(std::any_cast<std::vector<DiagnosticInfoArgs>>(cls->perform("Diags_P", {}))), ids(list));
    Cells over, under;
    over.values["P.Amount"] = TaxValue::initDouble(Decimal(4));
    under.values["P.Amount"] = TaxValue::initDouble(Decimal(3));
    // The result is assigned to P.P_3 although the record's page is Other. With k = 3, the amount
    // 4 applies and 3 does not, since the comparison is strict.
    auto a = condition(*cls, "P_3", "P", over);
    auto c = condition(*cls, "P_3", "P", under);
    ASSERT_TRUE(a && c);
    EXPECT_TRUE(a->boolValue());
    EXPECT_FALSE(c->boolValue());
  }
}

TEST(DiagnosticsFile, APagesOwnRecordsAreKept) {
  // Both files define Diags_P. The page's own P_9 must be the whole list, with none of the three
  // records from the diagnostics file added.
  auto lib = library({{"pages/P.form", "page P w=1 h=1\ndiags Diags_P\ndiag P_9 = true\n"},
                      {"diagnostics/P.diag", kPageDiags}});
  auto list = diagnosticsList(*lib->page("P"), "Diags_P");
  EXPECT_EQ(ids(list), std::vector<std::string>{"P_9"});
}

struct BadFile {
  const char* text;
  // Counted from 1. A duplicate is reported at its second occurrence, so a repeated Q_1 on the
  // third line gives 3.
  int line;
  const char* message;
};

TEST(DiagnosticsFile, HoldsDiagnosticsLinesOnly) {
  const BadFile cases[] = {
      {"page Q w=1 h=1\n", 1, "diags, diag and target lines only"},
      {"diags Diags_Q\ndiag Q_1 = true\ninput X\n", 3, "diags, diag and target lines only"},
      {"diag Q_1 = true\n", 1, "diag before any diags line"},
      {"diags Diags_Q\ndiag Q_1 = true\ndiag Q_1 = false\n", 3, "defined twice"},
      {"diags Diags_Q\ndiag Q_1 = true\ndiags Diags_Q\n", 3, "registered twice"},
  };
  for (auto& c : cases) {
    try {
      parseDiagnosticsFile("diagnostics/Q.diag", c.text, "Q");
      // Reached only when parsing did not throw. The failure is not fatal, so the remaining cases
      // still run.
      ADD_FAILURE() << c.text;
    } catch (const FormError& e) {
      EXPECT_EQ(e.line(), c.line) << c.text;
      // Looks for a fragment, so the message may say more than the expected words.
      EXPECT_NE(e.message().find(c.message), std::string::npos) << e.what();
    }
  }
  // A file that does not parse leaves its lists out; the rest of the year is answered.
  auto lib = library({{"diagnostics/Q.diag", "page Q w=1 h=1\n"}, {"diagnostics/R.diag", "diags Diags_R\ndiag R_1 = true\n"}});
  auto diags = lib->classFor(kDiagnosticsClass);
  EXPECT_FALSE(diags->respondsTo("Diags_Q"));
  EXPECT_TRUE(diags->respondsTo("Diags_R"));
}

TEST(DiagnosticsFile, ListWithoutRecordsIsEmpty) {
  auto lib = library({{"diagnostics/Q.diag", "diags Diags_Q\n"}});
  auto diags = lib->classFor(kDiagnosticsClass);
  // A list with no records must still be answered; only a list that was not read at all is missing
  // from the class.
  ASSERT_TRUE(diags->respondsTo("Diags_Q"));
  auto records = std::any_cast<std::vector<DiagnosticInfoArgs>>(diags->perform("Diags_Q", {}));
  EXPECT_TRUE(records.empty());
}

}  // namespace
}  // namespace ld::formula
