#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "FakeFunctions.h"
#include "engine/formula/FormLibrary.h"
#include "engine/formula/Parser.h"

namespace ld::testing {
namespace {

using namespace formula;

std::string render(const ReferenceTable& t) {
  std::string out;
  for (auto& [key, list] : t.rows()) {
    out += key + ":";
    for (auto& r : list) out += " " + r.pageName + "." + r.elementName;
    out += "\n";
  }
  return out;
}

class ReferencesTest : public ::testing::Test {
protected:
  void SetUp() override {
    files_ = readFixtureFolder("refs");
    std::vector<SourceFile> sources;
    for (auto& [path, text] : files_) sources.push_back(SourceFile{path, text});
    lib_ = std::make_shared<FormLibrary>(sources);
  }
  std::map<std::string, std::string> files_;
  std::shared_ptr<FormLibrary> lib_;
};

// Worked out by hand: readers by page in byte order, each page's readers in design order,
// keys in design order (a key no element bears first); untaken branches, other copies, form tests and page ids count.
TEST_F(ReferencesTest, DerivedTablesFollowTheGenerationRule) {
  const DerivedTables& all = lib_->references();
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(render(all.at("A")),
            "Early: A.A_4\n"
            "A_1: A.Named A.A_5 B.B_3\n"
            "A_2: A.A_4 B.B_9\n"
            "Named: C.C_8\n"
            "A_5: A.Named\n");
  EXPECT_EQ(render(all.at("B")),
            "B_1: A.A_5 B.B_9 C.C_7\n"
            "B_2: A.A_4\n");
  EXPECT_EQ(render(all.at("C")),
            "Anchor: B.B_3\n"
            "Zeta: B.B_3\n"
            "C_1: B.B_9 C.C_7\n"
            "C_2: A.A_5 AT_RSI_Map.C_2_Process\n"
            "C_5: B.B_9\n");
}

TEST_F(ReferencesTest, ExternalReadersFollowPageReaders) {
  ExternalReaders ext;
  ext.push_back({Reference{"AT_RSI_Map", "Z_Process"}, parseScriptText("m", "= A.A_2", "AT_RSI_Map", "Z_Process", "z:")});
  ext.push_back({Reference{"AT_RSI_Map", "G_Pre"}, parseScriptText("m", "= A.A_2 + A.A_1", "AT_RSI_Map", "G_Pre", "g:")});
  lib_->addExternalReaders(std::move(ext));
  const ReferenceList* a2 = lib_->references().at("A").find("A_2");
  ASSERT_NE(a2, nullptr);
  EXPECT_EQ(*a2, (ReferenceList{{"A", "A_4"}, {"AT_RSI_Map", "Z_Process"}, {"AT_RSI_Map", "G_Pre"}, {"B", "B_9"}}));
}

// A page's references file can leave the readers of a pseudo page out of its table: rows only
// they read go, other rows keep their page readers, and written rows may still name them.
TEST(ExtraRowsTest, DroppedPagesLeaveEveryDerivedRow) {
  static const std::string f = "page F w=1 h=1\ninput F_1\ninput F_2\ninput F_3\nhidden F_4 = F_2\n";
  static const std::string refs = "* - AT_RSI_Map\nF_3 + AT_RSI_Map.Kept_Process\n";
  auto lib = std::make_shared<FormLibrary>(std::vector<SourceFile>{{"pages/F.form", f}, {"references/F.refs", refs}});
  ExternalReaders ext;
  ext.push_back({Reference{"AT_RSI_Map", "A_Process"}, parseScriptText("m", "= F.F_1 + F.F_2", "AT_RSI_Map", "A_Process", "a:")});
  lib->addExternalReaders(std::move(ext));
  EXPECT_EQ(render(lib->references().at("F")), "F_2: F.F_4\nF_3: AT_RSI_Map.Kept_Process\n");
}

TEST(AnchorTest, FormTestsMarkFirstNamedElement) {
  static const std::string f = "page F w=1 h=1\ninput F_3\nlabel F_Label ord=1 \"Title\"\ninput F_2\n";
  static const std::string g = "page G w=1 h=1\nhidden G_1 = IfForm(\"F\") and IncludePageBB_DD1(true, 7)\n";
  // A page id may come through a decimal conversion of a number.
  static const std::string h = "page H w=1 h=1\npfunc H_1 =:b IncludePageNN_DD1(1.0, ToDecimalDD_(7.0))\n";
  static const std::string ids = "7 F\n";
  auto lib = std::make_shared<FormLibrary>(std::vector<SourceFile>{
      {"pages/F.form", f}, {"pages/G.form", g}, {"pages/H.form", h}, {"packages/page-ids.map", ids}});
  EXPECT_EQ(render(lib->references().at("F")), "F_Label: G.G_1 H.H_1\n");
}

// A do-not-print line decides by its own script: it reads like a cell.
TEST(AnchorTest, ScriptedDoNotPrintLinesAreReaders) {
  static const std::string f = "page F w=1 h=1\ninput F_1\ndnp Cut @10 = F_1 > 0\ndnp @20\n";
  auto lib = std::make_shared<FormLibrary>(std::vector<SourceFile>{{"pages/F.form", f}});
  EXPECT_EQ(render(lib->references().at("F")), "F_1: F.Cut\n");
}

// Sums over copies and raw reads read their cells in every copy: a change of the condition
// element, of a summed element or of a raw value must make the reader stale.
TEST(CopyReadsTest, SumsAndRawReadsDependOnEveryCellTheyRead) {
  static const std::string f = "page F w=1 h=1\ninput V\ninput C\ninput W\ninput R\ninput Q\n";
  static const std::string g =
      "page G w=1 h=1\n"
      "hidden G_1 = SumAllCondionally(\"F\", \"V\", \"C\", \">\", 10)\n"
      "hidden G_2 = SumAllInstances(\"F\", \"W\", \"000001\", 1) + SumAllCondionally(\"F\", \"Q\", \"\", \"=\", 0)\n"
      "hidden G_3 = GetRawS_S1(\"F\", \"R\") + GetRawS_D1_S2(\"F\", 1, \"Q\")\n"
      "hidden G_4 = GetValueS_D1_S2(\"F\", 1, \"V\") + GetPreviousTaxValue_S1_D2(\"F\", \"W\", 2)\n"
      "hidden G_5 = IfFormDD_(7) or IfForm(7) or IfForm_(\"H\")\n"
      "hidden G_6 = GetFormInstanceCountSS_(\"H\") + GetFormInstanceCountS_(\"H\")\n";
  static const std::string h = "page H w=1 h=1\ninput H_1\n";
  auto lib = std::make_shared<FormLibrary>(std::vector<SourceFile>{
      {"pages/F.form", f}, {"pages/G.form", g}, {"pages/H.form", h}, {"packages/page-ids.map", "7 F\n"}});
  EXPECT_EQ(render(lib->references().at("F")),
            "V: G.G_1 G.G_4 G.G_5\n"
            "C: G.G_1\n"
            "W: G.G_2 G.G_4\n"
            "R: G.G_3\n"
            "Q: G.G_2 G.G_3\n");
  EXPECT_EQ(render(lib->references().at("H")), "H_1: G.G_5 G.G_6\n");
}

// The conditional sum answers to its correct spelling too, in both call forms.
TEST(CopyReadsTest, CorrectSpellingReadsLikeStoredName) {
  static const std::string f = "page F w=1 h=1\ninput V\ninput C\ninput W\n";
  static const std::string g =
      "page G w=1 h=1\n"
      "hidden G_1 = SumAllConditionally(\"F\", \"V\", \"C\", \">\", 10)\n"
      "hidden G_2 = SumAllConditionallySS_SS1_SS2_SS3_DD4(\"F\", \"W\", \"\", \"=\", 0)\n";
  auto lib = std::make_shared<FormLibrary>(
      std::vector<SourceFile>{{"pages/F.form", f}, {"pages/G.form", g}});
  EXPECT_EQ(render(lib->references().at("F")), "V: G.G_1\nC: G.G_1\nW: G.G_2\n");
}

// Only a plain read of the reader's own page reads the key in the reader's copy alone; a
// read naming a copy, a read of another page, a row written by hand, or a reader that reads
// itself in another copy (a running total) may read any copy.
TEST(CopyReadsTest, OwnPageReadsStayInReadersCopy) {
  static const std::string f =
      "page F w=1 h=1\ninput V\ninput W\ninput X\ninput Y\n"
      "hidden F_1 = V + F.V\n"
      "hidden F_2 = GetValueS_D1_S2(\"F\", 1, \"W\")\n"
      "hidden F_3 = X + GetValueS_D1_S2(\"F\", 0, \"X\")\n"
      "hidden F_4 = Y * 2\n"
      "hidden F_5 = GetPreviousSS_SS1(\"F\", \"F_5\") + V + F_1\n"
      "slabel F_L @1,1,1,1 \"{0}\" { FormatLabelSS_(V) }\n";
  static const std::string g = "page G w=1 h=1\nhidden G_1 = F.V + F.Y\n";
  auto lib = std::make_shared<FormLibrary>(std::vector<SourceFile>{
      {"pages/F.form", f}, {"pages/G.form", g}, {"references/F.refs", "Y + F.F_4 G.G_1\n"}});
  std::string out;
  for (auto& [key, list] : lib->references().at("F").rows()) {
    out += key + ":";
    for (auto& r : list) out += " " + r.pageName + "." + r.elementName + (r.sameCopy ? "=" : "");
    out += "\n";
  }
  EXPECT_EQ(out,
            "V: F.F_1= F.F_5 F.F_L= G.G_1\n"
            "W: F.F_2\n"
            "X: F.F_3\n"
            "Y: F.F_4 G.G_1\n"
            "F_1: F.F_5\n");
}

TEST_F(ReferencesTest, TablesAnsweredByPageAndRefClasses) {
  auto page = lib_->classFor("BT22013");
  ASSERT_TRUE(page);
  auto t1 = std::any_cast<ReferenceTablePtr>(page->perform("B_References", {}));
  auto t2 = std::any_cast<ReferenceTablePtr>(page->perform("B_References", {}));
  ASSERT_TRUE(t1);
  EXPECT_NE(t1, t2);  // a new table every time
  EXPECT_EQ(render(*t1), render(*t2));
  // Tables answered share their rows: setting one changes neither the others nor the library's.
  const std::string before = render(*t2);
  t1->set("NEW", makeReferenceList({"B", "B_1"}));
  t1->set(t1->rows().front().first, {});
  EXPECT_EQ(render(*t2), before);
  EXPECT_EQ(render(*std::any_cast<ReferenceTablePtr>(page->perform("B_References", {}))), before);
  EXPECT_NE(render(*t1), before);
  auto data = lib_->classFor("ReferenceDataT22013");
  ASSERT_TRUE(data);
  EXPECT_TRUE(data->respondsTo("C_References"));
  EXPECT_FALSE(data->respondsTo("Q_References"));
  EXPECT_EQ(render(*std::any_cast<ReferenceTablePtr>(data->perform("A_References", {}))), render(lib_->references().at("A")));
}

TEST(PageIdMapTest, ParsesFixtureAndRejectsBadLines) {
  std::ifstream in(std::string(LD_TEST_DATA) + "/page-ids.map");
  std::stringstream ss;
  ss << in.rdbuf();
  PageIdMap m = PageIdMap::parse("page-ids.map", ss.str());
  EXPECT_EQ(m.size(), 3u);
  ASSERT_NE(m.pageFor(39), nullptr);
  EXPECT_EQ(*m.pageFor(39), "S8");
  EXPECT_EQ(m.pageFor(2), nullptr);
  const char* bad[] = {"x S1\n", "1\n", "1 S1 extra\n", "1 S1\n1 S2\n"};
  for (auto b : bad) EXPECT_THROW(PageIdMap::parse("m", b), FormError) << b;
}

TEST(ExtraRowsTest, RejectsMalformedRows) {
  const char* bad[] = {"K\n", "K * A.B\n", "K + AB\n", "K + .B\n", "K +\n", "* -\n", "* = A\n", "* - A.B\n"};
  for (auto b : bad) EXPECT_THROW(parseExtraRows("r", b), FormError) << b;
  auto rows = parseExtraRows("r", "# c\nK = A.B C.D\n\nL + E.F\n");
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_TRUE(rows[0].whole);
  EXPECT_EQ(rows[0].refs.size(), 2u);
  EXPECT_FALSE(rows[1].whole);
}

}  // namespace
}  // namespace ld::testing
