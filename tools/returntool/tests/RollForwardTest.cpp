// A roll forward of last year's return, written with the saved-file writer as last year's
// program wrote it: the map's targets take last year's cells, every other cell starts as in
// a new return.
#include <gtest/gtest.h>

#include <stdlib.h>
#include <sys/wait.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include "engine/documents/RollForwardManager.h"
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

std::string lastYearFile(const fs::path& dir, const char* name, bool withCells,
                         const std::vector<Changed>& changes = {}) {
  FileStructure file;
  file.startNewReturn();
  const std::pair<const char*, const char*> env[] = {
      {"YOR", "2012"},          {"FormsVersion", "2012.1"}, {"BN", "123456782RC0001"},
      {"CompanyName", "Lee Widgets Ltd"}, {"Province", "5"}, {"PROVINCE", "ONTARIO"},
      {"ProvinceText", "Ontario"}, {"POProvince", "ON"},  {"CompanyType", "1"},
      {"FYStart", "2012.001"},  {"FYEnd", "2012.366"},    {"FiscalYear", "2012"},
      {"CountryCode", "CA"},    {"LanguageOfReturn", "0"}};
  for (auto [k, v] : env) file.addEnvironmentValues_withValue(k, v);
  for (const auto& [form, cells] : kLastYear) {
    file.startFormData_isVisibleInTab_addedThroughSteps(form, true, nullptr);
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
      if (withCells) file.setElementData_elementData(c.element, ElementData(text, c.code));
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
        if (PageDocument* p = form->findElement_Insatnce(page, copy))
          for (const auto& [element, _] : p->elements()) {
            auto v = doc.valueForInstance_instance_element(page, copy, element);
            out[page + "." + element + "#" + std::to_string(copy + 1)] = v ? v->stringValue() : "";
          }
  return out;
}

TEST(RollForward, MapTargetsTakeLastYearsCellsAndEveryOtherCellStartsNew) {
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
    auto* page6 = doc.findForm("T2_1")->findElement_Insatnce("T2_6", 0);
    ASSERT_NE(page6, nullptr);
    EXPECT_EQ(page6->findElement_Insatnce("Line485")->prevYearValue(), std::optional<std::string>("1234"));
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
  auto v = s.document().valueForInstance_instance_element(address.substr(0, dot), 0, address.substr(dot + 1));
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
TEST(RollForward, ValuesTheTargetCellCannotHoldAreNamedAndNotCarried) {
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
TEST(RollForward, TheYearsLoaderAnswersItsMapsForEveryVersion) {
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

}  // namespace
}  // namespace ld::returntool
