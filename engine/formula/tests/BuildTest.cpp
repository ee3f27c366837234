#include <gtest/gtest.h>

#include "FakeFunctions.h"
#include "RecordingBuilder.h"
#include "engine/formula/FormLibrary.h"

namespace ld::testing {
namespace {

using formula::FormLibrary;
using formula::SourceFile;

std::shared_ptr<FormLibrary> library(std::map<std::string, std::string>& files, const std::string& folder) {
  files = readFixtureFolder(folder);
  std::vector<SourceFile> sources;
  for (auto& [path, text] : files) sources.push_back(SourceFile{path, text});
  return std::make_shared<FormLibrary>(sources);
}

TEST(BuildTest, ElementKindsReachBuilderInLineOrder) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("KINDST22013");
  ASSERT_TRUE(cls);
  RecordingBuilder rec;
  std::any page = cls->perform("KINDS_Func:", {static_cast<PageBuilder*>(&rec), std::string("the return")});
  ASSERT_NE(std::any_cast<std::string>(&page), nullptr);
  EXPECT_EQ(std::any_cast<std::string>(page), "page:KINDS");
  const std::vector<std::string> expected = {
      "page KINDS split=1 vis=1 816x1056 depth=1000 sel=PrintKinds pdf=T2KE.pdf:2/:0 title=Kinds page/Page des genres "
      "tip=Kinds tip/Info genres valid=Valid help=87000099",
      "null Valid script=KINDS_Valid_Script: fmt=NumericFormatter1",
      "field Amount en=500,64,100,16 fr=510,64,90,16 vis=1 tab=1 de=1 hs=0 calc=0 legit=0 zs=1 ha=1 va=3 font=Font1 "
      "fmt=CurrencyFormatter1 jump= script= index=1",
      "field Total en=500,96,100,16 fr=510,96,90,16 vis=1 tab=0 de=0 hs=1 calc=1 legit=0 zs=0 ha=3 va=2 font= fmt= "
      "jump=KINDS.Amount script=KINDS_Total_Script: index=2",
      "field Guess en=10,20,30,16 fr=12,22,34,18 vis=1 tab=1 de=1 hs=1 calc=0 legit=1 zs=0 ha=1 va=3 font= fmt= jump= "
      "script=KINDS_Guess_Script: index=3",
      "field Stored en=0,0,10,10 fr=0,0,10,10 vis=0 tab=1 de=1 hs=0 calc=0 legit=0 zs=1 ha=1 va=3 font=Font1 "
      "fmt=CurrencyFormatter1 jump= script= index=4 group=Rows:1.2*",
      "pfunc Include1 script=KINDS_Include1_Script: register=1",
      "pfunc Helper script=KINDS_Helper_Script: register=0",
      "check Tick en=40,50,16,16 fr=44,52 tab=0 calc=0 de=1 immut=1 font=Font1 fmt=DefaultFormatter1 script= index=7",
      "check TickCalc en=60,50,16,16 fr=60,50 tab=0 calc=1 de=0 immut=1 font=Font1 fmt=DefaultFormatter1 "
      "script=KINDS_TickCalc_Script: index=8",
      "radio Yes en=70,50,16,16 grp=YesNo disp=Both tab=1 de=1",
      "radio No en=90,50,16,16 grp=YesNo disp=English tab=1 de=1",
      "combo Country en=100,60,120,16 fr=100,60,130,16 list=Countries vi=1 di=2 combo=KINDS_Country_ComboScript: "
      "iscombo=1",
      "label  en=10,100,200,16 fr=10,100,220,16 font=Font3 text=Line one/Ligne un ha=1 va=2 inv=0 u=1",
      "slabel Bn en=10,120,100,16 fr=10,120,100,16 font= text={0}/{0} ha=1 va=2 inv=0 u=0 script=KINDS_Bn_Script: "
      "fr=KINDS_Bn_FrScript: fmt=",
      "label  en=5,100,31,15 fr=5,100,31,15 font= text=101/101 ha=1 va=2 inv=1 u=0",
      "box en=604,40,167,121 fr=604,40,167,121 arc=5 caption=Cap/Légende font=Font2 colors=Color1,Color2,Color3 lw=1 "
      "rt=1",
      "rect en=1,2,3,4 fr=5,6,7,8",
      "line en=47,185,772,185 fr=47,185,772,185",
      "line en=387,188,387,992 fr=390,188,390,992",
      "dnp y=500/520",
      "dnp y=600/600 script=KINDS_Cut_Script:",
      "image logo.png en=1,1,50,50",
      "pdf417 Code idx=2 en=10,900,300,100",
      "mesh en=0,0,100,100 fr=3,4 dw=3 rh=16 count=4 double=1",
      "diags KINDS [D1 form=T2_1 page=KINDS cat=EOL sev=Caution Title/Titre Desc/Descr script=D1_DiagScript: "
      "target=KINDS.Amount:Fix it/Corrigez target=ID.:/ target=.:Look/Voir]",
  };
  ASSERT_EQ(rec.calls.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(rec.calls[i], expected[i]) << "call " << i;
}

TEST(BuildTest, ClassAnswersItsOperationsOnly) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("KINDST22013");
  ASSERT_TRUE(cls);
  for (const char* op : {"KINDS_Func:", "KINDS_Total_Script:", "KINDS_Bn_FrScript:", "KINDS_Country_ComboScript:",
                         "KINDS_Cut_Script:", "Diags_KINDS", "D1_DiagScript:", "KINDS_References"})
    EXPECT_TRUE(cls->respondsTo(op)) << op;
  for (const char* op : {"KINDS_Amount_Script:", "KINDS_Tick_Script:", "S1_Func:", "Diags_S1"})
    EXPECT_FALSE(cls->respondsTo(op)) << op;
  auto list = cls->perform("Diags_KINDS", {});
  auto* records = std::any_cast<std::vector<DiagnosticInfoArgs>>(&list);
  ASSERT_NE(records, nullptr);
  ASSERT_EQ(records->size(), 1u);
  EXPECT_EQ((*records)[0].targets.size(), 3u);
  EXPECT_FALSE(cls->perform("KINDS_Func:", {}).has_value());  // no builder: logged, nothing built
  EXPECT_EQ(lib->classFor("NOPET22013"), nullptr);
  EXPECT_EQ(lib->classFor("KINDS"), nullptr);
}

TEST(BuildTest, DiagnosticsClassAnswersEveryPage) {
  registerFakeFunctions();
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("TaxDiagnosticsT22013");
  ASSERT_TRUE(cls);
  EXPECT_TRUE(cls->respondsTo("Diags_KINDS"));
  EXPECT_TRUE(cls->respondsTo("D1_DiagScript:"));
  EXPECT_FALSE(cls->respondsTo("KINDS_Total_Script:"));
  FakeContext ctx;
  ctx.cells["KINDS.Amount"] = TaxValue::initDouble(150);
  cls->perform("D1_DiagScript:", {static_cast<ScriptCallContext*>(&ctx)});
  EXPECT_EQ(ctx.log, (std::vector<std::string>{"read KINDS.Amount", "assign BB KINDS.D1@0 YES"}));
}

TEST(BuildTest, APageThatDoesNotParseIsMissingNotFatal) {
  static const std::string broken = "page BAD w=1 h=1\ncalc X = (\n";
  static const std::string good = "page OK w=1 h=1\ninput A\nhidden B = BAD.X + A\n";
  auto lib = std::make_shared<FormLibrary>(
      std::vector<SourceFile>{{"pages/BAD.form", broken}, {"pages/OK.form", good}});
  EXPECT_EQ(lib->classFor("BADT22013"), nullptr);
  EXPECT_EQ(lib->classFor("BADT22013"), nullptr);
  EXPECT_THROW(lib->page("BAD"), formula::FormError);
  // The other pages still load and give their tables.
  EXPECT_NE(lib->classFor("OKT22013"), nullptr);
  EXPECT_NE(lib->referenceTable("OK"), nullptr);
  EXPECT_NE(lib->referenceTable("BAD"), nullptr);  // OK.B reads BAD.X
}

TEST(BuildTest, ProviderParsesAFileOnceOnFirstUse) {
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  ClassRegistry registry;
  registry.addProvider(lib->provider());
  auto first = registry.find("KINDST22013");
  ASSERT_TRUE(first);
  EXPECT_EQ(registry.find("KINDST22013"), first);
  EXPECT_EQ(lib->page("KINDS"), lib->page("KINDS"));  // one parse, shared
}

TEST(BuildTest, ScriptsOfTheBuiltPageRunThroughTheTable) {
  registerFakeFunctions();
  std::map<std::string, std::string> files;
  auto lib = library(files, "kinds");
  auto cls = lib->classFor("KINDST22013");
  FakeContext ctx;
  ctx.cells["KINDS.Amount"] = TaxValue::initDouble(4);
  cls->perform("KINDS_Include1_Script:", {static_cast<ScriptCallContext*>(&ctx)});
  cls->perform("KINDS_Bn_Script:", {static_cast<ScriptCallContext*>(&ctx)});
  EXPECT_EQ(ctx.log, (std::vector<std::string>{"read KINDS.Amount", "include 39 YES", "assign BB KINDS.Include1@0 YES",
                                                "format \"BN of BN\""}));
}

}  // namespace
}  // namespace ld::testing
