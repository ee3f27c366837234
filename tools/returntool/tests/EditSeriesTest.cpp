// A return edited step by step, each step computing only what it made stale, holds what a full
// recalculation of the same entries gives, cell for cell.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

// Every cell's stored value (page functions hold no value of their own), by form, copy, page, cell.
std::map<std::string, std::string> storedValues(ReturnSession& s) {
  std::map<std::string, std::string> out;
  for (const auto& [formName, form] : s.document().loadedForms()) {
    if (!form) continue;
    for (const auto& [copy, pages] : form->innerElements())
      for (const auto& [pageName, page] : pages)
        for (const auto& [cellName, cell] : page->elements()) {
          if (cell->isPageFunction()) continue;
          const TaxValuePtr& v = cell->objValue();
          out[formName + "#" + std::to_string(copy) + "." + pageName + "." + cellName] =
              v ? std::to_string(static_cast<int>(v->kind())) + ":" + v->stringValue() : "none";
        }
  }
  return out;
}

void startOntarioReturn(ReturnSession& s) {
  Identification id;
  id.companyType = 1;
  id.fyStart = "2013-01-01";
  id.fyEnd = "2013-12-31";
  s.createNew(id);
  s.set(parseAssignment("T2_3.Line300=200000"));
  s.recalculate();
}

TEST(EditSeriesTest, EachSeriesEndsWhereAFullRecalculationDoes) {
  const std::vector<std::vector<const char*>> series = {
      // An override given back, then an edit that reaches the loss schedules through net income
      // (a form added by typing into it, too).
      {"T2_3.Line340=1500", "T2_3.Line300=", "S8.CCAAddition1=2000"},
      {"T2_3.Line300=250000", "S1.NetEarnings=120000", "T2_3.Line340=1500", "S8.CCAClass1=8", "S8.CCAUCC1=50000",
       "S8.CCAAddition1=10000", "S8.CCAAddition1=12000", "S8.CCAProceeds1=500", "S10.BFCECBalance=10000",
       "SCH4_2.S4Line901=20000", "T2_8.Line700=150000", "S1.NetEarnings=-50000", "T2_3.Line300=1000000",
       "T2_3.Line300=", "S1.NetEarnings=600000", "S3B.S3Line450=150000", "T2_3.Line340=", "S8.CCAAddition1=2000"},
  };
  ToolEnvironment env;
  for (const auto& edits : series) {
    SCOPED_TRACE(edits.front() + std::string(" ... ") + edits.back());
    ReturnSession edited;
    startOntarioReturn(edited);
    for (const char* e : edits) {
      const CellAssignment a = parseAssignment(e);
      edited.type(a, edited.typingTarget(a));
      edited.computeStaleCells();
    }
    ReturnSession full;
    startOntarioReturn(full);
    for (const char* e : edits) full.set(parseAssignment(e));
    full.recalculate();
    const auto got = storedValues(edited), want = storedValues(full);
    ASSERT_EQ(got.size(), want.size());
    int differences = 0;
    for (const auto& [cell, value] : want)
      if (got.at(cell) != value && ++differences <= 10) ADD_FAILURE() << cell << ": " << got.at(cell) << " after the edits, " << value << " computed in full";
    EXPECT_EQ(differences, 0);
  }
}

TEST(EditSeriesTest, FormsAddedAndRemovedBetweenEditsAreComputedAsTheReturnHoldsThem) {
  ToolEnvironment env;
  // Typing into S8 adds its form; the form then goes, and a later edit reaches the pages that read it.
  auto run = [](ReturnSession& s, bool lazily) {
    startOntarioReturn(s);
    auto step = [&](const char* e) {
      const CellAssignment a = parseAssignment(e);
      if (!lazily) return s.set(a);
      s.type(a, s.typingTarget(a));
      s.computeStaleCells();
    };
    step("S8.CCAClass1=8");
    step("S8.CCAAddition1=2000");
    const std::string form = s.document().findFormName("S8").value_or("");
    std::weak_ptr<FormDocElement> removed = s.document().loadedForms().at(form);
    s.document().removeFormByMode(form, 1, true);
    EXPECT_FALSE(s.document().isFormLoaded(form));
    step("T2_3.Line300=250000");
    // Computing the stale cells holds no form the return let go.
    EXPECT_TRUE(removed.expired());
    if (!lazily) s.recalculate();
  };
  ReturnSession edited, full;
  run(edited, true);
  run(full, false);
  const auto got = storedValues(edited), want = storedValues(full);
  ASSERT_EQ(got.size(), want.size());
  for (const auto& [cell, value] : want) EXPECT_EQ(got.at(cell), value) << cell;
}

}  // namespace
}  // namespace ld::returntool
