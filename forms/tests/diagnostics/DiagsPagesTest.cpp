// The four diagnostics pages: each box with its row's text beside it, and the lists of
// records the boxes show.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <set>
#include <string>
#include <vector>

#include "forms/testing/BuiltPage.h"
#include "forms/testing/DiagnosticsList.h"

namespace ld::diagtests {
namespace {

using testing::builtPage;
using testing::diagnosticsClass;
using testing::diagnosticsList;
using testing::Kind;
using testing::PageCallRecorder;

const char* const kPages[] = {"Diags", "Diags2", "Diags3", "Diags4"};

const DiagnosticInfoArgs* record(const std::vector<DiagnosticInfoArgs>& v, const std::string& id) {
  for (auto& d : v)
    if (d.Identifier == id) return &d;
  return nullptr;
}

// Each row is a box, then its text on the box's line (two units of play) right of the box, in
// both languages (the English text of the schedule 8 row "Diags_36" reaches two units into
// its box); the print box of a page stands right of its text instead.
TEST(DiagsPages, EachBoxHasItsTextBesideIt) {
  for (const std::string page : kPages) {
    SCOPED_TRACE(page);
    const PageCallRecorder& rec = builtPage(page);
    ASSERT_FALSE(rec.checks.empty());
    for (size_t i = 0; i < rec.calls.size(); ++i) {
      if (rec.calls[i].kind != Kind::Check) continue;
      const CheckBoxArgs& b = rec.checks[rec.calls[i].index];
      SCOPED_TRACE(b.Name);
      const bool print = b.Name == rec.page.PrintSelector;
      const size_t at = print ? i - 1 : i + 1;
      ASSERT_LT(at, rec.calls.size());
      ASSERT_EQ(rec.calls[at].kind, Kind::Label);
      const LabelArgs& l = rec.labels[rec.calls[at].index];
      EXPECT_LE(std::abs(l.Y - b.Y), 2);
      EXPECT_LE(std::abs(l.frY - b.frY), 2);
      if (print) {
        EXPECT_LE(l.X + l.Width, b.X);
        EXPECT_LE(l.frX + l.FrWidth, b.frX);
      } else {
        EXPECT_GE(l.X, b.X + b.Width - (b.Name == "Diags_36" ? 2 : 0));
        EXPECT_GE(l.frX, b.frX + b.Width);
      }
    }
  }
}

// In French "Schedule 10 empty" shares the line of the row before it.
TEST(DiagsPages, FrenchEmptyS10SharesARow) {
  const PageCallRecorder& rec = builtPage("Diags");
  const CheckBoxArgs* before = rec.check("Diags_41");
  const CheckBoxArgs* empty = rec.check("EmptyS10");
  ASSERT_TRUE(before && empty);
  EXPECT_EQ(empty->frY, before->frY);
  EXPECT_GT(empty->frX, before->frX);
  EXPECT_GT(empty->Y, before->Y);
  EXPECT_EQ(empty->X, before->X);
}

// Every record is the page's, with its own identifier and condition, one of the three
// severities; the page registers what the list operation answers, the same records each call.
TEST(DiagsLists, RecordsHaveTheirShape) {
  for (const std::string page : kPages) {
    SCOPED_TRACE(page);
    const std::vector<DiagnosticInfoArgs> records = diagnosticsList("Diags_" + page);
    ASSERT_FALSE(records.empty());
    std::set<std::string> ids;
    for (const DiagnosticInfoArgs& d : records) {
      SCOPED_TRACE(d.Identifier);
      EXPECT_TRUE(ids.insert(d.Identifier).second);
      EXPECT_EQ(d.Page, page);
      EXPECT_EQ(d.Script, d.Identifier + "_DiagScript:");
      EXPECT_TRUE(diagnosticsClass()->respondsTo(d.Script));
      EXPECT_TRUE(d.Severity == "Error" || d.Severity == "Caution" || d.Severity == "Information") << d.Severity;
      EXPECT_FALSE(d.targets.empty());
    }
    const PageCallRecorder& rec = builtPage(page);
    ASSERT_EQ(rec.registeredPages, std::vector<std::string>{page});
    std::vector<std::string> registered, again;
    for (auto& d : rec.registered[0]) registered.push_back(d.Identifier);
    for (auto& d : diagnosticsList("Diags_" + page)) again.push_back(d.Identifier);
    std::vector<std::string> answered;
    for (auto& d : records) answered.push_back(d.Identifier);
    EXPECT_EQ(registered, answered);
    EXPECT_EQ(again, answered);
  }
}

// Pages 2 to 4 list one record per box, in the order of the boxes, but for the boxes the user
// ticks; a page's records of another form follow them.
TEST(DiagsLists, RecordsFollowTheBoxes) {
  const struct {
    std::string page;
    std::set<std::string> withoutRecord;
    std::vector<std::string> extra;  // records of the form "Diags"
  } cases[] = {
      {"Diags2", {}, {"Diag_0310014"}},
      {"Diags3", {"Diags3_10", "Diags3_19"}, {}},
      {"Diags4", {"Diags4_10", "Diags4_11", "Diags4_28", "Diags4_41"}, {"AlbertaExchangeRate"}},
  };
  for (auto& c : cases) {
    SCOPED_TRACE(c.page);
    std::vector<std::string> expected;
    for (auto& b : builtPage(c.page).checks)
      if (!c.withoutRecord.count(b.Name)) expected.push_back(b.Name);
      else EXPECT_FALSE(diagnosticsClass()->respondsTo(b.Name + "_DiagScript:")) << b.Name;
    expected.insert(expected.end(), c.extra.begin(), c.extra.end());
    std::vector<std::string> got;
    for (auto& d : diagnosticsList("Diags_" + c.page)) {
      got.push_back(d.Identifier);
      bool extra = std::find(c.extra.begin(), c.extra.end(), d.Identifier) != c.extra.end();
      EXPECT_EQ(d.Form, extra ? "Diags" : c.page) << d.Identifier;
    }
    EXPECT_EQ(got, expected);
  }
  // The boxes the user ticks on page 1 have no record.
  EXPECT_FALSE(diagnosticsClass()->respondsTo("Diags_8_DiagScript:"));
}

// Records with one title keep their own targets, and a record's targets keep their order.
TEST(DiagsLists, RecordsKeepTheirOwnTargets) {
  const auto page2 = diagnosticsList("Diags_Diags2");
  std::set<std::string> targets;
  for (const char* id : {"Diags2_5", "Diags2_6", "Diags2_7"}) {
    const DiagnosticInfoArgs* d = record(page2, id);
    ASSERT_NE(d, nullptr) << id;
    ASSERT_EQ(d->targets.size(), 1u) << id;
    EXPECT_EQ(d->Title, record(page2, "Diags2_5")->Title) << id;
    targets.insert(d->targets[0].ElementLink + "|" + d->targets[0].SuggestedAction);
  }
  EXPECT_EQ(targets.size(), 3u);
  const auto page4 = diagnosticsList("Diags_Diags4");
  const DiagnosticInfoArgs* balance = record(page4, "Diags4_30");
  ASSERT_NE(balance, nullptr);
  ASSERT_EQ(balance->targets.size(), 2u);
  EXPECT_EQ(balance->targets[0].ElementLink, "G100_2599");
  EXPECT_EQ(balance->targets[1].ElementLink, "G100_3640");
}

// The validity diagnostics name, in both languages, the dates their conditions compare with
// (FYEnd > 2013.304, the 31st of October 2013; FYStart < 2008.001, the 1st of January 2008).
TEST(DiagsLists, ValidityTextsNameTheirDates) {
  const auto page4 = diagnosticsList("Diags_Diags4");
  struct Case { const char* id; const char* english; const char* french; };
  const Case cases[] = {
      {"Diags4_21", "October 31, 2013", "31 octobre 2013"},
      {"Diags4_20", "January 1, 2008", "1er janvier 2008"},
  };
  for (const Case& c : cases) {
    const DiagnosticInfoArgs* d = record(page4, c.id);
    ASSERT_NE(d, nullptr) << c.id;
    ASSERT_EQ(d->targets.size(), 1u) << c.id;
    EXPECT_NE(d->targets[0].SuggestedAction.find(c.english), std::string::npos) << d->targets[0].SuggestedAction;
    EXPECT_NE(d->targets[0].FSuggestedAction.find(c.french), std::string::npos) << d->targets[0].FSuggestedAction;
  }
}

}  // namespace
}  // namespace ld::diagtests
