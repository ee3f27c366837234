// The conditions of the lists, run by the return's diagnostics manager on a return whose
// cells are held by page, copy and name.
#include <cstdlib>
#include <filesystem>
#include <map>
#include <tuple>

#include "engine/documents/Diagnostics.h"
#include "engine/documents/tests/FakeReturn.h"
#include "engine/documents/tests/TestOptions.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "Lists.h"

namespace ld::diagtests4 {
namespace {

// A read without a copy answers the page's last copy; a cell it does not hold, no value.
class CellReturn : public ld::testing::FakeReturn {
public:
  CellReturn() : FakeReturn("doc-1") {}
  void set(const std::string& page, int copy, const std::string& cell, double v) {
    setValue(page, copy, cell, TaxValue::initDouble(Decimal::parse(std::to_string(v))));
  }
  void setValue(const std::string& page, int copy, const std::string& cell, TaxValuePtr v) {
    cells_[{page, copy, cell}] = std::move(v);
  }
  void clear() { cells_.clear(); }

  TaxValuePtr cellValue(const std::string& page, const std::string& cell) override {
    return cellValueInCopy(page, pageInstanceCount(page) - 1, cell);
  }
  TaxValuePtr cellValueInCopy(const std::string& page, int copy, const std::string& cell) override {
    auto it = cells_.find({page, copy, cell});
    return it == cells_.end() ? TaxValue::initNil() : it->second;
  }
  int pageInstanceCount(const std::string& page) override {
    int n = 0;
    for (auto& [key, _] : cells_)
      if (std::get<0>(key) == page) n = std::max(n, std::get<1>(key) + 1);
    return n;
  }

private:
  std::map<std::tuple<std::string, int, std::string>, TaxValuePtr> cells_;
};

class SredOntarioConditions : public ::testing::Test {
protected:
  static void SetUpTestSuite() {
    auto dir = std::filesystem::temp_directory_path() / "ld-diagtests4-config";
    std::filesystem::create_directories(dir);
    setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    ld::testing::setTestLanguage(true);
    static bool functions = [] {
      registerStandardScriptFunctions(ScriptFunctionTable::shared());
      return true;
    }();
    (void)functions;
  }

  // Registers the page's list for copies 0 to copies - 1, as the page builder does.
  void registerList(const std::string& op, const std::string& page, int copies = 1) {
    for (int copy = 0; copy < copies; ++copy) {
      std::vector<DiagnosticInfoPtr> list;
      for (auto& a : diagnosticsList(op)) {
        auto d = std::make_shared<DiagnosticInfoImpl>(a.Identifier, a.Form, a.Page, a.Script, copy, a.Severity,
                                                      a.Category, a.Title, a.FTitle, a.Desc, a.FDesc);
        for (auto& t : a.targets)
          d->targets().push_back(
              std::make_shared<TargetInfoImpl>(t.SuggestedAction, t.FSuggestedAction, t.PageLink, t.ElementLink));
        list.push_back(d);
      }
      manager.registerCopyDiagnostics(page, std::move(list), copy);
    }
  }
  void registerAll() {
    for (auto& l : allLists()) registerList(l.op, l.page);
  }

  // The failed records as "name#copy", in the manager's order.
  std::vector<std::string> failed() {
    manager.runAllDiagnostics(false);
    std::vector<std::string> out;
    for (auto& d : manager.failedDiags()) out.push_back(d->name() + "#" + std::to_string(d->instanceID()));
    return out;
  }

  CellReturn doc;
  ErrorManagerImpl manager{&doc};
};

using Names = std::vector<std::string>;

// The cell each record's condition reads: the hidden cell of its name on the list's page.
std::string conditionCell(const std::string& id) {
  return id == "T661ProjectsDiagnostic" ? "ProjectCostDiagnostic" : id;
}

// Every cell-condition record fails alone when its own cell is non-zero, negative included.
TEST_F(SredOntarioConditions, EachRecordFailsExactlyOnItsOwnCell) {
  registerAll();
  EXPECT_EQ(failed(), Names{});
  size_t checked = 0;
  for (auto& l : allLists()) {
    if (std::string(l.page) == "S506_2") continue;  // comparisons, below
    for (auto& d : diagnosticsList(l.op)) {
      for (double v : {1.0, -1.0, 0.25}) {
        doc.clear();
        doc.set(l.page, 0, conditionCell(d.Identifier), v);
        EXPECT_EQ(failed(), Names{d.Identifier + "#0"}) << d.Identifier << " = " << v;
      }
      doc.clear();
      doc.set(l.page, 0, conditionCell(d.Identifier), 0);
      EXPECT_EQ(failed(), Names{}) << d.Identifier << " = 0";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 77u);
}

// The pages' condition cells may hold booleans.
TEST_F(SredOntarioConditions, ABooleanCellCountsAsOneOrZero) {
  registerList("Diags_S566", "S566");
  doc.setValue("S566", 0, "S566_36", TaxValue::initTrue());
  EXPECT_EQ(failed(), Names{"S566_36#0"});
  doc.setValue("S566", 0, "S566_36", TaxValue::initFalse());
  EXPECT_EQ(failed(), Names{});
}

// A copy's list reads that copy's cells and reports the copy it failed under.
TEST_F(SredOntarioConditions, EachCopyReportsItsOwnCells) {
  struct Case {
    std::string op, page, id;
  } cases[] = {
      {"Diags_T661_2", "T661_2", "T661_2_62"},
      {"Diags_T661_3", "T661_3", "T661_3_65"},
      {"Diags_S562", "S562", "S562_50"},
      {"Diags_S564", "S564", "S564_55"},
      {"Diags_S569", "S569", "S569_44"},
  };
  for (auto& c : cases) {
    registerList(c.op, c.page, 2);
    doc.clear();
    doc.set(c.page, 0, c.id, 1);
    doc.set(c.page, 1, c.id, 0);
    EXPECT_EQ(failed(), Names{c.id + "#0"}) << c.id;
    doc.set(c.page, 0, c.id, 0);
    doc.set(c.page, 1, c.id, 1);
    EXPECT_EQ(failed(), Names{c.id + "#1"}) << c.id;
    doc.set(c.page, 0, c.id, 1);
    EXPECT_EQ(failed(), (Names{c.id + "#0", c.id + "#1"})) << c.id;
    manager.unRegisterPageDiagnostics(c.page);
  }
}

// Schedule 506: an adjusted cost base strictly below zero; line 260 is read on page S506_3
// although page S506_2 registers the record.
TEST_F(SredOntarioConditions, Schedule506AdjustedCostBaseBelowZero) {
  registerList("Diags_S506_2", "S506_2");
  struct Case {
    std::string page, cell;
    double value;
    Names expected;
  } cases[] = {
      {"S506_2", "S506Line160", -1, {"s506Line506Diag#0"}},
      {"S506_2", "S506Line160", -0.01, {"s506Line506Diag#0"}},
      {"S506_2", "S506Line160", 0, {}},
      {"S506_2", "S506Line160", 250, {}},
      {"S506_3", "S506Line260", -1, {"S506Diag2#0"}},
      {"S506_3", "S506Line260", 0, {}},
      {"S506_3", "S506Line260", 1, {}},
      {"S506_2", "S506Line260", -1, {}},  // the wrong page
  };
  EXPECT_EQ(failed(), Names{});
  for (auto& c : cases) {
    doc.clear();
    doc.set(c.page, 0, c.cell, c.value);
    EXPECT_EQ(failed(), c.expected) << c.page << "." << c.cell << " = " << c.value;
  }
}

// Information and Caution records are listed after errors and do not count as errors.
TEST_F(SredOntarioConditions, OnlyErrorRecordsCountAsErrors) {
  registerList("Diags_S508_2", "S508_2");
  doc.set("S508_2", 0, "S508_2_36", 1);
  doc.set("S508_2", 0, "S508_2_41", 1);
  EXPECT_EQ(manager.errorCount("Error", false), 0);
  doc.set("S508_2", 0, "S508_2_37", 1);
  EXPECT_EQ(manager.errorCount("Error", false), 1);
  EXPECT_EQ(failed(), (Names{"S508_2_37#0", "S508_2_41#0", "S508_2_36#0"}));
}

}  // namespace
}  // namespace ld::diagtests4
