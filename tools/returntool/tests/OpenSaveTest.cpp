// A saved return opened again: typed and computed values come back as saved, in every copy,
// and saving the opened return again runs no script when nothing changed.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

namespace fs = std::filesystem;

TEST(OpenSaveTest, OpenedReturnKeepsItsValuesAndSavesWithoutRecalculating) {
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-opensave-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string path = (dir / "return.t213").string();
  ToolEnvironment env;
  const std::vector<std::string> cells = {
      "T2_3.Line300", "T2_3.Line340", "T2_3.TaxableIncome", "AssociateWorkchart.Associate_TaxableCapital#2",
      "AssociateWorkchart.Associate_CumCapital#1", "AssociateWorkchart.Associate_CumCapital#3"};
  std::vector<std::string> saved;
  {
    ReturnSession made;
    Identification id;
    id.companyType = 1;
    id.fyStart = "2013-01-01";
    id.fyEnd = "2013-12-31";
    made.createNew(id);
    for (const char* v : {"T2_3.Line300=100000", "T2_3.Line340=1000", "AssociateWorkchart.Associate_TaxableCapital#1=4000000",
                          "AssociateWorkchart.Associate_TaxableCapital#2=3000000",
                          "AssociateWorkchart.Associate_TaxableCapital#3=500000"})
      made.set(parseAssignment(v));
    for (const auto& c : cells) saved.push_back(made.get(parseCellAddress(c)));
    made.save(path);
  }
  EXPECT_EQ(saved[1], "1000");
  EXPECT_EQ(saved[5], "7500000");
  {
    ReturnSession opened;
    opened.open(path);
    for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(opened.get(parseCellAddress(cells[i])), saved[i]) << cells[i];
    // The first save computes the return once (opening leaves every computed cell stale);
    // saving again with nothing changed runs no script.
    opened.save(path);
    auto& host = opened.document().engine();
    const long long runs = host.passCount();
    opened.save(path);
    opened.computeStaleCells();
    EXPECT_EQ(host.passCount(), runs);
  }
  ReturnSession again;
  again.open(path);
  for (size_t i = 0; i < cells.size(); ++i) EXPECT_EQ(again.get(parseCellAddress(cells[i])), saved[i]) << cells[i];
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ld::returntool
