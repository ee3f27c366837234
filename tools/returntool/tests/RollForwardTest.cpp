// A roll forward of last year's return, written with the saved-file writer as last year's
// program wrote it: the map's targets take last year's cells, every other cell starts as in
// a new return.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/documents/RollForwardManager.h"
#include "engine/formula/FormLibrary.h"
#include "forms/formbank/Formbank.h"
#include "forms/rollforward/RollForwardLoader.h"
#include "savefile/FileStructure.h"
#include "tools/returntool/ReturnSession.h"

namespace ld::returntool {
namespace {

namespace fs = std::filesystem;

struct Cell {
  const char* page;
  const char* element;
  const char* text;
  const char* code = "0";  // "1": typed over the value a script proposed
};

// Last year's cells, form by form (the identification sat on the T2 return's pages).
const std::map<std::string, std::vector<Cell>> kLastYear = {
    {"T2_1",
     {{"T2_1", "Mail1", "Care of Ann Lee"}, {"T2_1", "Mail2", "12 Main Street", "1"}, {"T2_1", "Mail3", "Toronto", "1"},
      {"T2_1", "Line028", "M5V2T6", "1"}, {"T2_1", "Books1", "40 King Street", "1"}, {"T2_3", "Product1", "Widgets"},
      {"T2_3", "PPercent1", "1"}, {"T2_3", "Line300", "50000"}, {"T2_6", "Line485", "1234"},
      {"T2_6", "DividendRefund", "500"}, {"T2_6", "Line460", "999"}, {"T2_8", "Line950", "Lee"},
      {"T2_8", "Line951", "Ann"}, {"T2_8", "Line990", "2"}}},
    {"ID", {{"ID", "sanUser36", "Kept from last year"}, {"ID", "PreparerName", "Not carried"}}},
    {"H1", {{"H1", "HOntIncorporation", "2005.123"}, {"H1", "HOLine2336", "700"}}},
};

// The cells the map fills, and from what (worked from the map: the identification from the
// T2 pages, last year's closing refundable dividend tax on hand and refund as the opening
// amounts of page 6). Line 990, a calculated button, takes last year's record too, and its
// script then decides, as in a new return.
const std::vector<Cell> kFilled = {
    {"ID", "Mail1", "Care of Ann Lee"}, {"ID", "Mail2", "12 Main Street"}, {"ID", "Mail3", "Toronto"},
    {"ID", "Line028", "M5V2T6"},        {"ID", "Books1", "40 King Street"}, {"ID", "Product1", "Widgets"},
    {"ID", "PPercent1", "1"},           {"ID", "Line950", "Lee"},           {"ID", "Line951", "Ann"},
    {"ID", "sanUser36", "Kept from last year"}, {"T2_6", "Line460", "1234"}, {"T2_6", "Line465", "500"},
    {"H1", "HOntIncorporation", "2005.123"},
};

// One of last year's cells with another text than the fixture's.
struct Changed {
  const char* page = "";
  const char* element = "";
  std::string text;
};

using LastYear = std::map<std::string, std::vector<Cell>>;

std::string lastYearFile(const fs::path& dir, const char* name, bool withCells,
                         const std::vector<Changed>& changes = {}, const LastYear& forms = kLastYear,
                         bool alberta = false) {
  FileStructure file;
  file.startNewReturn();
  const std::pair<const char*, const char*> env[] = {
      {"YOR", "2012"},          {"FormsVersion", "2012.1"}, {"BN", "123456782RC0001"},
      {"CompanyName", "Lee Widgets Ltd"}, {"Province", alberta ? "8" : "5"}, {"PROVINCE", alberta ? "ALBERTA" : "ONTARIO"},
      {"ProvinceText", alberta ? "Alberta" : "Ontario"}, {"POProvince", alberta ? "AB" : "ON"},  {"CompanyType", "1"},
      {"FYStart", "2012.001"},  {"FYEnd", "2012.366"},    {"FiscalYear", "2012"},
      {"CountryCode", "CA"},    {"LanguageOfReturn", "0"}};
  for (auto [k, v] : env) file.addEnvironmentValue(k, v);
  for (const auto& [form, cells] : forms) {
    file.startFormDataInTab(form, true, nullptr);
    file.startFormInstanceData(0);
    std::string page;
    for (const auto& c : cells) {
      if (c.page != page) {
        if (!page.empty()) file.endPageData();
        page = c.page;
        file.startPageData(page);
      }
      std::string text = c.text;
      for (const auto& change : changes)
        if (page == change.page && std::string(c.element) == change.element) text = change.text;
      if (withCells) file.setElementData(c.element, ElementData(text, c.code));
    }
    file.endPageData();
    file.endFormInstanceData();
    file.endFormData();
  }
  const std::string path = (dir / name).string();
  EXPECT_TRUE(file.save(path));
  return path;
}

std::map<std::string, std::string> everyCell(ReturnSession& s) {
  s.recalculate();
  std::map<std::string, std::string> out;
  DocumentImpl& doc = s.document();
  for (const auto& [name, form] : doc.loadedForms())
    for (int copy = 0; copy < form->instanceCount(); ++copy)
      for (const auto& page : form->allPageNames())
        if (PageDocument* p = form->findElementInstance(page, copy))
          for (const auto& [element, _] : p->elements()) {
            auto v = doc.cellValueInCopy(page, copy, element);
            out[page + "." + element + "#" + std::to_string(copy + 1)] = v ? v->stringValue() : "";
          }
  return out;
}

TEST(RollForward, MapTargetsTakeLastYearOthersNew) {
  ToolEnvironment env;
  // A folder of this run's own: two runs at once must not share the files.
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-rollforward-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string last = lastYearFile(dir, "last.t212", true);
  // The same return with no cells: what a new return of that identification holds.
  const std::string empty = lastYearFile(dir, "empty.t212", false);

  // One at a time: the set of open returns holds one return of a business number.
  std::map<std::string, std::string> got, base;
  {
    ReturnSession rolled;
    rolled.rollForward(last);
    DocumentImpl& doc = rolled.document();
    EXPECT_EQ(doc.systemText("FYEnd"), "2013.365");
    EXPECT_EQ(doc.systemText("FYStart"), "2013.001");
    EXPECT_EQ(doc.systemText("YOR"), "2013");
    got = everyCell(rolled);
    // Every loaded cell keeps last year's same cell as its previous-year value.
    auto* page6 = doc.findForm("T2_1")->findElementInstance("T2_6", 0);
    ASSERT_NE(page6, nullptr);
    EXPECT_EQ(page6->findElementInstance("Line485")->prevYearValue(), std::optional<std::string>("1234"));
  }
  {
    // A new return of the same identification, the filled cells typed in by hand (which
  // overrides a proposed value as last year's typing did).
    ReturnSession fresh;
    fresh.rollForward(empty);
    // Typed as the fields take them: a percentage in percent, a date as a date.
    const std::map<std::string, std::string> typed = {{"PPercent1", "100"}, {"HOntIncorporation", "2005-05-03"}};
    for (const auto& c : kFilled) {
      auto t = typed.find(c.element);
      fresh.set(CellAssignment{CellAddress{c.page, c.element, 1}, t == typed.end() ? c.text : t->second});
    }
    base = everyCell(fresh);
  }
  for (const auto& c : kFilled) {
    const std::string key = std::string(c.page) + "." + c.element + "#1";
    EXPECT_EQ(got[key], c.text) << key;
  }
  for (const char* unmapped : {"T2_3.Line300#1", "ID.PreparerName#1", "H1.HOLine2336#1", "T2_8.Line990#1"})
    EXPECT_TRUE(got.count(unmapped) && got[unmapped] != "50000" && got[unmapped] != "Not carried" &&
                got[unmapped] != "700")
        << unmapped;
  ASSERT_EQ(got.size(), base.size());
  for (const auto& [key, text] : base) EXPECT_EQ(got[key], text) << key;
  fs::remove_all(dir);
}

std::string cellText(ReturnSession& s, const std::string& address) {
  const auto dot = address.find('.');
  auto v = s.document().cellValueInCopy(address.substr(0, dot), 0, address.substr(dot + 1));
  return v ? v->stringValue() : "";
}

std::string slurp(const fs::path& path) {
  std::ifstream in(path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Last year's values their target cells cannot hold stay out of the new return (the cell keeps
// what a new return holds) and are named with last year's value and the reason, both in the
// session and through `returntool rollforward`, which still writes the new return.
TEST(RollForward, UnfitValuesNamedAndNotCarried) {
  ToolEnvironment env;
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-rollbad-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct Case {
    Changed last;
    const char* target;
    const char* reason;  // empty: carried as saved
  };
  const Case cases[] = {
      {{"T2_6", "Line485", "abc"}, "T2_6.Line460", "is not a number"},
      {{"T2_6", "Line485", "1,000"}, "T2_6.Line460", "is not a number"},
      {{"T2_6", "Line485", std::string(40, '9')}, "T2_6.Line460", "has more digits than an amount can hold"},
      {{"T2_6", "DividendRefund", "-5"}, "T2_6.Line465", "is not a value this field can hold"},
      {{"T2_3", "PPercent1", "1.5"}, "ID.PPercent1", "is not a value this field can hold"},
      {{"H1", "HOntIncorporation", "2099.001"}, "H1.HOntIncorporation", "is no date this field allows"},
      {{"H1", "HOntIncorporation", "12"}, "H1.HOntIncorporation", "is not a date"},
      // Cents in a dollars field and a percentage below 100 are held as saved.
      {{"T2_6", "Line485", "1234.56"}, "T2_6.Line460", ""},
      {{"T2_3", "PPercent1", "0.125"}, "ID.PPercent1", ""},
  };
  auto reportLine = [](const Case& c) {
    const std::string source = std::string(c.last.page) + "." + c.last.element;
    return std::string(c.target) + ": last year's value '" + c.last.text + "'" +
           (source == c.target ? std::string() : " (" + source + ")") + " " + c.reason +
           "; the cell keeps its new-return value";
  };
  std::map<std::string, std::string> fresh;
  {
    ReturnSession s;
    s.rollForward(lastYearFile(dir, "empty.t212", false));
    for (const auto& c : cases) fresh[c.target] = cellText(s, c.target);
  }
  int n = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " from '" + c.last.text + "'");
    ReturnSession s;
    s.rollForward(lastYearFile(dir, ("last" + std::to_string(++n) + ".t212").c_str(), true, {c.last}));
    EXPECT_EQ(cellText(s, c.target), *c.reason ? fresh[c.target] : c.last.text);
    if (*c.reason)
      EXPECT_EQ(s.notRolled(), std::vector<std::string>{reportLine(c)});
    else
      EXPECT_TRUE(s.notRolled().empty());
  }

  // The command: four refused values at once, each named; the rest carried and saved.
  const Case* refused[] = {&cases[0], &cases[3], &cases[4], &cases[5]};
  std::vector<Changed> changes;
  for (const Case* c : refused) changes.push_back(c->last);
  const std::string last = lastYearFile(dir, "several.t212", true, changes);
  const fs::path out = dir / "new.t213";
  const std::string command = std::string("'") + RETURNTOOL_BINARY + "' rollforward '" + last + "' '" +
                              out.string() + "' 2>'" + (dir / "err").string() + "'";
  const int status = std::system(command.c_str());
  const std::string err = slurp(dir / "err");
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << err;
  for (const Case* c : refused)
    EXPECT_NE(err.find("returntool: warning: not rolled forward: " + reportLine(*c) + "\n"), std::string::npos) << err;
  ReturnSession saved;
  saved.open(out.string());
  for (const Case* c : refused) EXPECT_EQ(cellText(saved, c->target), fresh[c->target]) << c->target;
  EXPECT_EQ(cellText(saved, "ID.Mail1"), "Care of Ann Lee");
  fs::remove_all(dir);
}

// The year's loader as the roll-forward reader asks for it, by name.
TEST(RollForward, YearLoaderAnswersMapsForEveryVersion) {
  ToolEnvironment env;
  auto cls = RollForwardManager::rollForwardLoader();
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->className(), "RollForwardManagerLoaderT22013");
  RollForwardEnvironmentMap keys;
  cls->perform("loadEnvironmentVar:", OpArgs{std::any(&keys)});
  EXPECT_EQ(keys.size(), 44u);
  for (const char* k : {"FYStart", "FYEnd", "Province", "PROVINCE", "bSRandEDExpenses"}) {
    ASSERT_TRUE(keys.count(k)) << k;
    EXPECT_EQ(keys.at(k), nullptr) << k;  // carried as it was
  }
  EXPECT_FALSE(keys.count("FormsVersion"));
  for (const char* version : {"2012.1", "2008_1"}) {
    RollForwardFormMap forms;
    RollForwardCellMap cells;
    cls->perform("loadOldToNewForm:ver:", OpArgs{std::any(&forms), std::any(std::string(version))});
    cls->perform("loadTargetPageEleToSourcePageEle:ver:", OpArgs{std::any(&cells), std::any(std::string(version))});
    EXPECT_TRUE(forms.empty());
    const std::pair<const char*, const char*> entries[] = {
        {"S8.CCAUCC3", "S8.UCC3"},     {"S8.CCAClass16", "S8.CCAClass16"}, {"S8L.S8L_112", "S8L.UCClease7"},
        {"ID.Line299", "T2_3.Line299"}, {"ID.sanUser36", "ID.sanUser36"},   {"T2_6.Line465", "T2_6.DividendRefund"}};
    for (auto [key, source] : entries) {
      ASSERT_TRUE(cells.count(key)) << key;
      EXPECT_EQ(cells.at(key)->name(), source) << key;
      EXPECT_FALSE(cells.at(key)->scripted()) << key;
    }
    EXPECT_FALSE(cells.count("S8.UCC3"));
  }
}

// A file of another year is refused before it is read, as the Roll Forward command refuses it.
TEST(RollForward, FilesOfOtherYearsAreRefused) {
  ToolEnvironment env;
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-rollforward-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const std::string good = lastYearFile(dir, "last.t212", true);
  const std::string old = (dir / "old.t211").string();
  fs::copy_file(good, old);
  ReturnSession s;
  try {
    s.rollForward(old);
    ADD_FAILURE() << "a .t211 file rolled forward";
  } catch (const ToolError& e) {
    EXPECT_NE(std::string(e.what()).find("only a return file of last year or this year (.t212 or .t213)"),
              std::string::npos)
        << e.what();
  }
  fs::remove_all(dir);
}

// The whole map of the year: every target a value cell of a page that has its file, none twice,
// and the five scripts of the Alberta SR&ED credit.
TEST(RollForward, TheWholeMapFillsValueCellsOfBuiltPages) {
  ToolEnvironment env;
  auto cls = RollForwardManager::rollForwardLoader();
  ASSERT_TRUE(cls);
  RollForwardCellMap cells;
  cls->perform("loadTargetPageEleToSourcePageEle:ver:", OpArgs{std::any(&cells), std::any(std::string("2012.1"))});
  auto def = formbankRollForwardMap();
  ASSERT_TRUE(def);
  EXPECT_EQ(def->entries.size(), 1453u);
  EXPECT_EQ(cells.size(), def->entries.size());  // no target twice
  std::vector<std::string> scripted;
  for (const auto& [key, entry] : cells) {
    const auto dot = key.find('.');
    ASSERT_NE(dot, std::string::npos) << key;
    auto page = formbankLibrary()->page(key.substr(0, dot));
    ASSERT_TRUE(page) << key;
    const formula::ElementDef* cell = page->element(key.substr(dot + 1));
    ASSERT_NE(cell, nullptr) << key;
    using formula::ElementKind;
    EXPECT_TRUE(cell->kind == ElementKind::Input || cell->kind == ElementKind::Calc ||
                cell->kind == ElementKind::SInput || cell->kind == ElementKind::Check ||
                cell->kind == ElementKind::Radio || cell->kind == ElementKind::Combo)
        << key;
    if (entry->scripted()) scripted.push_back(key);
  }
  std::sort(scripted.begin(), scripted.end());
  EXPECT_EQ(scripted, (std::vector<std::string>{"AT192.A192Line400", "AT192.A192Line402", "AT192.A192Line426",
                                                "AT192.A192LineA", "AT192.A192LineC"}));
}

// Last year's closing balances open this year's schedules: capital cost by class (the
// balance is not carried into itself: this year's CCA of 30 % of 45,000 leaves 31,500), losses
// by year of origin one year older, reserves, the refundable dividend tax on hand and the
// Ontario minimum tax credit carried forward. The pre-production mining credit and the Ontario
// transitional balances stand over the values their pages propose (the continuity page's 0,
// page 2's 0).
TEST(RollForward, ClosingBalancesOpenTheNewYear) {
  ToolEnvironment env;
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-rollforward-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  const LastYear forms = {
      {"S8",
       {{"S8", "CCAClass1", "10"}, {"S8", "CCAUCC1", "40000"}, {"S8", "CCAAddition1", "20000"},
        {"S8", "UCC1", "45000"}, {"S8", "CCAClass2", "1"}, {"S8", "UCC2", "96000"}}},
      {"S4",
       {{"Sch4_6", "NCLosses0", "30000"}, {"Sch4_6", "NCLosses2", "20000"}, {"Sch4_6", "NCLosses20", "1000"},
        {"Sch4_6", "FarmLoss0", "700"}, {"Sch4_6", "FarmLoss10", "300"}, {"Sch4_6", "LPPLoss7", "50"}}},
      {"S13", {{"S13", "Property1", "Land sold in 2012"}, {"S13", "Reserves1", "8000"}, {"S13", "S13Line120", "1500"}}},
      {"T2_1", {{"T2_6", "Line485", "1234"}, {"T2_6", "DividendRefund", "500"}}},
      {"S510", {{"S510_4", "S510Line670", "2500"}}},
      {"S31", {{"S31_10", "S31Line890", "5000"}}},
      {"S506", {{"S506_4", "S506Line330", "300"}, {"S506_4", "S506Line370", "200"}}},
  };
  ReturnSession rolled;
  rolled.rollForward(lastYearFile(dir, "last.t212", true, {}, forms));
  auto got = everyCell(rolled);
  const std::pair<const char*, const char*> want[] = {
      {"S8.CCAClass1#1", "10"},        {"S8.CCAUCC1#1", "45000"},        {"S8.CCAAddition1#1", ""},
      {"S8.UCC1#1", "31500"},          {"S8.CCAClass2#1", "1"},          {"S8.CCAUCC2#1", "96000"},
      {"Sch4_6.SCH4_3_38#1", "30000"}, {"Sch4_6.SCH4_3_58#1", "20000"},  {"Sch4_6.SCH4_3_226#1", "1000"},
      {"Sch4_6.FarmLossExpiry#1", "700"}, {"Sch4_6.SCH4_3_39#1", "300"}, {"Sch4_6.SCH4_3_41#1", "50"},
      {"S13.Property1#1", "Land sold in 2012"}, {"S13.RBalance1#1", "8000"}, {"S13.S13Line110#1", "1500"},
      {"T2_6.Line460#1", "1234"},      {"T2_6.Line465#1", "500"},        {"S510_4.S510_4_1#1", "2500"},
      {"S31_10.S31_10_6#1", "5000"},   {"S31_10.S31Line850#1", "5000"},  {"S506_4.S506Line300#1", "300"},
      {"S506_4.S506Line340#1", "200"},
  };
  for (auto [key, text] : want) EXPECT_EQ(got[key], text) << key;
  fs::remove_all(dir);
}

// The Alberta SR&ED credit's five cells computed from last year's Alberta and federal pages: the
// expenditure limit left is never below 0, the credit limit left is computed unbounded (a negative
// one is carried as it is); an amount last year's return lacks rolls as 0. Last year's Alberta
// eligible capital of 1,200 opens this year's over the federal 1,000 the page proposes.
TEST(RollForward, AlbertaCreditLimitsComputedFromLastYear) {
  ToolEnvironment env;
  std::string pattern = (fs::temp_directory_path() / "ld-returntool-rollforward-XXXXXX").string();
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const fs::path dir = pattern;
  struct Case {
    const char *expenditures, *limit, *claimed;
    bool federal;
    const char *line400, *line402, *a, *c, *line426;
  };
  const Case cases[] = {
      // The credit limit left is 1,000 - 1,500 = -500.
      {"1000", "1000", "1500", true, "0", "-500", "2000", "330000", "300"},
      {"1500", "1500", "1000", false, "500", "500", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.expenditures);
    LastYear forms = {
        {"AT190", {{"AT190", "AT190_18", c.expenditures}, {"AT190_2", "AT190_2_8", c.limit},
                   {"AT190_2", "AT190Line110", c.claimed}}},
        {"AT192", {{"AT192", "A192Line400", "77"}}},  // last year's own line 400 is not carried
        {"S10", {{"S10", "CFCECBalance", "1000"}}},
        {"AT14", {{"AT14", "ACECBalance", "1200"}}},
    };
    if (c.federal) {
      forms["S31"] = {{"S31_4b", "S31Line410", "2000"}, {"S31_5", "S31Line540", "300"}, {"S31_5", "ITCLine473", "700"}};
      forms["T661_4"] = {{"T661_4", "UnclaimedSRED", "85000"}, {"T661_5", "S32Line559", "330000"}};
    }
    ReturnSession rolled;
    rolled.rollForward(lastYearFile(dir, c.federal ? "a.t212" : "b.t212", true, {}, forms, true));
    auto got = everyCell(rolled);
    EXPECT_EQ(got["AT192.A192Line400#1"], c.line400);
    EXPECT_EQ(got["AT192.A192Line402#1"], c.line402);
    EXPECT_EQ(got["AT192.A192LineA#1"], c.a);
    EXPECT_EQ(got["AT192.A192LineC#1"], c.c);
    EXPECT_EQ(got["AT192.A192Line426#1"], c.line426);
    EXPECT_EQ(got["S10.BFCECBalance#1"], "1000");
    EXPECT_EQ(got["AT14.AT14_6#1"], "1200");
    if (c.federal) {
      EXPECT_EQ(got["T661_4.S32Line450#1"], "85000");
      EXPECT_EQ(got["T661_4.S32Line435#1"], "700");
    }
  }
  fs::remove_all(dir);
}

}  // namespace
}  // namespace ld::returntool
