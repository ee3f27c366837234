/*
 * Checks how last year's file is turned into a new return. RollForwardManager reads a saved file
 * one return at a time and answers for environment values, form copies and cells, either rolled to
 * the next period or, in conversion mode, under their own names. A hand-made map in the class
 * registry tells it which keys and cells carry over and which are computed by scripts. Small files
 * are built in memory and read back through the manager, first directly and then through the
 * opening functions that produce whole documents. Calls on the manager are nested: return, form,
 * copy, page, cell.
 */
#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>

#include "DocumentFixture.h"
#include "FakeLoader.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/Documents.h"
#include "engine/documents/ReturnOpener.h"
#include "engine/documents/RollForwardManager.h"
#include "engine/documents/RollForwardOpening.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "savefile/FileStructure.h"

namespace ld {
namespace {

using testing::addInputPage;
using testing::entry;
using testing::FakeLoader;

using testing::ctxOf;


// The hand-made roll-forward map: a few identification keys, a prior-year column, a
// carried cell, and scripts answering twice last year's amount, 0, 1 and nothing.
void registerRollForwardMap() {
  auto map = std::make_shared<TableClass>("RollForwardManagerLoaderT22013");
  map->addOp("loadEnvironmentVar:", [](const OpArgs& a) {
    auto* env = std::any_cast<RollForwardEnvironmentMap*>(a.at(0));
    // A null entry means the key is carried without a script; a key absent from the map is left
    // out of the rolled return. Some of these, such as DaysinFY and DOB, are not in last year's
    // file at all and get their values from the roll itself.
    for (const char* k : {"FYStart", "FYEnd", "fFYEnd", "FiscalYear", "DaysinFY", "DOB", "BN", "CompanyName",
             "ProvinceText"})
      (*env)[k] = nullptr;
    (*env)["CorpType"] = PageElement::initPageElement("Env_CorpType_All_Script:");
    (*env)["EFileStatus"] = PageElement::initPageElement("S1_Nothing_All_Script:");
    return std::any();
  });
  // Deliberately does nothing: form names are the same in both years here.
  map->addOp("loadOldToNewForm:ver:", [](const OpArgs&) { return std::any(); });
  map->addOp("loadTargetPageEleToSourcePageEle:ver:", [](const OpArgs& a) {
    // Keys are "page.cell" of the new return, and the element says where the value comes from: a
    // named source cell, or a script run for the cell.
    auto* cells = std::any_cast<RollForwardCellMap*>(a.at(0));
    (*cells)["G100.Prior_G100_2590"] = PageElement::forSourceCell("G100", "G100_2590");
    (*cells)["S1.Carried"] = PageElement::forSourceCell("S1", "Amount");
    (*cells)["S1.Doubled"] = PageElement::initPageElement("S1_Doubled_All_Script:");
    (*cells)["S1.Zero"] = PageElement::initPageElement("S1_Zero_All_Script:");
    (*cells)["S1.One"] = PageElement::initPageElement("S1_One_All_Script:");
    (*cells)["S1.Nothing"] = PageElement::initPageElement("S1_Nothing_All_Script:");
    (*cells)["S1.Other"] = PageElement::initPageElement("S1_Other_All_Script:");
    (*cells)["G100.FromS1"] = PageElement::initPageElement("G100_FromS1_All_Script:");
    return std::any();
  });
  map->addOp("S1_Doubled_All_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // S1 is the page being computed, so the read uses the copy in hand: 10 in copy 0 gives 20, and
    // 30 in copy 5 gives 60.
    ctx.currentDocElementWrap()->setDoubleResult(ctx.readCell("S1", "Amount")->doubleValue() * Decimal(2));
    return std::any();
  });
  // Zero, one and no result are kept as separate scripts because the record's second field
  // differs: a number other than zero gives TRUE, while zero or no result gives FALSE.
  map->addOp("S1_Zero_All_Script:", [](const OpArgs& a) {
    ctxOf(a).currentDocElementWrap()->setDoubleResult(Decimal(0));
    return std::any();
  });
  map->addOp("S1_One_All_Script:", [](const OpArgs& a) {
    ctxOf(a).currentDocElementWrap()->setDoubleResult(Decimal(1));
    return std::any();
  });
  map->addOp("S1_Nothing_All_Script:", [](const OpArgs&) { return std::any(); });
  // Reads a cell of another page: the last saved copy of its form.
  map->addOp("S1_Other_All_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // Passes on the value as it was read, a text, so the record is marked FALSE although "1500"
    // looks like a number.
    ctx.currentDocElementWrap()->setResult(ctx.readCell("G100", "G100_2590"));
    return std::any();
  });
  // Reads a form with copies 0, 2 and 5 from another page: its last copy is 5.
  map->addOp("G100_FromS1_All_Script:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    ctx.currentDocElementWrap()->setResult(ctx.readCell("S1", "Amount"));
    return std::any();
  });
  map->addOp("Env_CorpType_All_Script:", [](const OpArgs& a) {
    ctxOf(a).currentDocElementWrap()->setStringResult(std::string("2"));
    return std::any();
  });
  ClassRegistry::shared().registerClass(map);
}

struct LastYearReturn {
  std::string bn, fyEnd;
};

// Last year's file: per return, S1 with copies 0, 2 and 5 (amounts 10, 20, 30, a note with
// a previous-year value) and G100 with one cell.
std::string lastYearFile(const std::vector<LastYearReturn>& returns) {
  // Built through the writer's own nested start and end calls; each form, copy and page must be
  // closed before the next one at its level is opened.
  FileStructure file;
  for (const auto& r : returns) {
    file.startNewReturn();
    file.addEnvironmentValue("YOR", "2012");
    file.addEnvironmentValue("BN", r.bn);
    file.addEnvironmentValue("CompanyName", "ACME " + r.bn);
    file.addEnvironmentValue("ProvinceText", "Ontario");
    // An empty year end is left out altogether, which gives the case of a return without a period
    // to roll.
    if (!r.fyEnd.empty()) file.addEnvironmentValue("FYEnd", r.fyEnd);
    file.addEnvironmentValue("FYStart", "2012.001");
    file.addEnvironmentValue("Unmapped", "kept out");
    file.addEnvironmentValue("CorpType", "1");
    file.addEnvironmentValue("EFileStatus", "Accepted");
    file.addEnvironmentValue("FormsVersion", "2012.1");
    file.startFormDataInTab("S1", true, nullptr);
    int amount = 10;
    // The gaps are intended: they expose code that confuses a saved copy number with a position.
    // In the rolled document these copies become 0, 1 and 2.
    for (int copy : {0, 2, 5}) {
      file.startFormInstanceData(copy);
      file.startPageData("S1");
      file.setElementData("Amount", ElementData(std::to_string(amount), "0"));
      file.setElementData("Note", ElementData("note " + std::to_string(copy), "1"));
      // Gives Note a current and a previous-year value that differ, so a test can tell which of
      // the two was used.
      file.setElementDataPrevious("Note", "older note");
      file.endPageData();
      file.endFormInstanceData();
      amount += 10;
    }
    file.endFormData();
    file.startFormDataInTab("G100", true, nullptr);
    file.startFormInstanceData(0);
    file.startPageData("G100");
    file.setElementData("G100_2590", ElementData("1500", "0"));
    file.endPageData();
    file.endFormInstanceData();
    file.endFormData();
  }
  // Handing back bytes lets the tests read the file through the normal parser without touching the
  // disk.
  return file.byteRepresentation();
}

class RollForwardTest : public ::testing::Test {
protected:
  void SetUp() override {
    ServiceContainer::resetForTests();
    EventManager::reset();
    ClassRegistry::shared().clear();
    // The map goes in after the registry is cleared, otherwise it would be wiped with the rest.
    registerRollForwardMap();
  }
  void TearDown() override {
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }
  // Reads one cell of the current return as a return document would.
  static std::optional<ElementData> cellOf(RollForwardManager& rf, const std::string& form, int copy,
                                           const std::string& page, const std::string& element) {
    // The levels are opened from form to page and closed in reverse before returning, so one
    // manager can be asked for many cells in turn.
    rf.startFormData(form);
    rf.instancesForForm();
    rf.startFormInstanceData(copy);
    rf.startPageDataLoadable(page);
    auto d = rf.elementData(element);
    rf.endPageData();
    rf.endFormInstanceData();
    rf.endFormData();
    return d;
  }
  // Walks the same path as the cell reader above but asks for the previous-year value, which is
  // text alone and carries no second field.
  static std::optional<std::string> previousOf(RollForwardManager& rf, const std::string& form, int copy,
                                               const std::string& page, const std::string& element) {
    rf.startFormData(form);
    rf.startFormInstanceData(copy);
    rf.startPageDataLoadable(page);
    auto d = rf.elementDataPrevious(element);
    rf.endPageData();
    rf.endFormInstanceData();
    rf.endFormData();
    return d;
  }
};

// Dates are written as year and day of the year. The new period starts the day after the old end
// and ends on the same calendar date a year later, so the day number shifts around leap years: 10
// March is 070 in 2012 but 069 in 2013. An end on the last day of February stays on the last day,
// as 2015.059 becomes 2016.060.
TEST(RollForwardDates, YearEndAndStartFollowTheCalendar) {
  struct Case {
    const char* oldEnd;
    const char* newStart;
    const char* newEnd;
  };
  const Case cases[] = {
      {"2012.366", "2013.001", "2013.365"},  // 31 December 2012
      {"2012.060", "2012.061", "2013.059"},  // 29 February 2012 -> 28 February 2013
      {"2012.059", "2012.060", "2013.059"},  // 28 February 2012: the day after is 29 February
      {"2015.059", "2015.060", "2016.060"},  // 28 February 2015 -> 29 February 2016
      {"2013.059", "2013.060", "2014.059"},  // 28 February 2013 -> 28 February 2014
      {"2099.059", "2099.060", "2100.059"},  // 2100 is no leap year
      {"2012.070", "2012.071", "2013.069"},  // 10 March, around a daylight-saving change
      {"2012.308", "2012.309", "2013.307"},  // 3 November 2012 -> 3 November 2013
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RollForwardManager::incrementDay(c.oldEnd), c.newStart) << c.oldEnd;
    EXPECT_EQ(RollForwardManager::incrementYear(c.oldEnd), c.newEnd) << c.oldEnd;
  }
  // Input that is no valid date gives an empty string. Day 366 of 2013 is one, since that year has
  // 365 days.
  EXPECT_EQ(RollForwardManager::incrementYear("not a date"), "");
  EXPECT_EQ(RollForwardManager::incrementDay("2013.366"), "");
}

// Three returns in one file show that the period is worked out anew for each and that nothing is
// left over from the one before.
TEST_F(RollForwardTest, EveryReturnOfFileHasPeriodRolled) {
  auto file = FileStructure::fromPlainImage(
      lastYearFile({{"111111111RC0001", "2012.366"}, {"222222222RC0001", "2012.059"}, {"333333333RC0001", ""}}));
  RollForwardManager rf(*file, false);

  ASSERT_TRUE(rf.startNextReturn());
  StringMap first = rf.environmentValues();
  // The old end, 2012.366, gives a start of 2013.001 and an end of 2013.365, which is 365 days
  // counting both ends. The same end date is also given in spaced form under fFYEnd and DOB.
  EXPECT_EQ(first.at("FYStart"), "2013.001");
  EXPECT_EQ(first.at("FYEnd"), "2013.365");
  EXPECT_EQ(first.at("fFYEnd"), "2013 12 31");
  EXPECT_EQ(first.at("DOB"), "2013 12 31");
  EXPECT_EQ(first.at("FiscalYear"), "2013");
  EXPECT_EQ(first.at("DaysinFY"), "365");
  EXPECT_EQ(first.at("YOR"), "2013");
  EXPECT_EQ(first.at("BN"), "111111111RC0001");
  // Unmapped has no entry in the map and is dropped. FormsVersion is dropped too, as it describes
  // last year's forms.
  EXPECT_EQ(first.count("Unmapped"), 0u);
  EXPECT_EQ(first.count("FormsVersion"), 0u);
  EXPECT_EQ(first.at("CorpType"), "2");         // computed by its script
  EXPECT_EQ(first.count("EFileStatus"), 0u);    // a script that gives nothing leaves it out
  // Asked again for the same return: rolled once only.
  EXPECT_EQ(rf.environmentValues().at("FYEnd"), "2013.365");
  EXPECT_EQ(rf.systemValue("DaysinFY"), Decimal(365));

  // The second return is rolled too; its period starts on the leap day.
  ASSERT_TRUE(rf.startNextReturn());
  StringMap second = rf.environmentValues();
  EXPECT_EQ(second.at("BN"), "222222222RC0001");
  // From 2012.060 to 2012.366 is 307 days, and 59 more in 2013 make 366: the year count follows
  // the dates and is not fixed at 365.
  EXPECT_EQ(second.at("FYStart"), "2012.060");
  EXPECT_EQ(second.at("FYEnd"), "2013.059");
  EXPECT_EQ(second.at("fFYEnd"), "2013 02 28");
  EXPECT_EQ(second.at("DaysinFY"), "366");

  // Without a year end nothing is rolled; the mapped keys pass as they stand.
  ASSERT_TRUE(rf.startNextReturn());
  StringMap third = rf.environmentValues();
  // The start stays at last year's 2012.001 because the new start is derived from the old end, and
  // there is none.
  EXPECT_EQ(third.at("FYStart"), "2012.001");
  EXPECT_EQ(third.count("FYEnd"), 0u);
  EXPECT_EQ(third.count("DaysinFY"), 0u);

  EXPECT_FALSE(rf.startNextReturn());
}

TEST_F(RollForwardTest, CellsInRollForwardMode) {
  auto file = FileStructure::fromPlainImage(lastYearFile({{"111111111RC0001", "2012.366"}}));
  RollForwardManager rf(*file, false);
  ASSERT_TRUE(rf.startNextReturn());
  // The version is still available from the file itself, although the environment values leave it
  // out.
  EXPECT_EQ(RollForwardManager::fileVersion(*file), "2012.1");

  rf.startFormData("S1");
  // Copies are reported under the numbers they were saved with, gaps included, because the later
  // calls address them by these numbers.
  EXPECT_EQ(rf.instancesForForm(), (std::vector<std::string>{"0", "2", "5"}));
  rf.endFormData();
  rf.startFormData("S9");  // a form last year's return lacks: one empty copy
  EXPECT_EQ(rf.instancesForForm(), (std::vector<std::string>{"0"}));
  rf.endFormData();

  EXPECT_EQ(cellOf(rf, "G100", 0, "G100", "Prior_G100_2590"), ElementData("1500", "0"));
  EXPECT_EQ(cellOf(rf, "S1", 2, "S1", "Carried"), ElementData("20", "0"));
  // A cell the map does not name starts empty, with last year's value as previous year.
  EXPECT_EQ(cellOf(rf, "S1", 2, "S1", "Note"), std::nullopt);
  // The new year's previous value is last year's current one, "note 2", and not the "older note"
  // the file holds as its own previous value.
  EXPECT_EQ(previousOf(rf, "S1", 2, "S1", "Note"), "note 2");
  EXPECT_EQ(previousOf(rf, "S1", 0, "S1", "Missing"), std::nullopt);

  struct Scripted {
    int copy;
    const char* cell;
    std::optional<ElementData> record;
  };
  const Scripted cases[] = {
      {0, "Doubled", ElementData("20", "TRUE")},
      {5, "Doubled", ElementData("60", "TRUE")},  // the script reads its own copy
      {0, "Zero", ElementData("0", "FALSE")},
      {0, "One", ElementData("1", "TRUE")},
      {0, "Nothing", ElementData("", "FALSE")},
      {2, "Other", ElementData("1500", "FALSE")},  // a text result
  };
  // A script on one page reading another gets the last saved copy of that form: copy 5 with 30,
  // and not copy 0 with 10.
  EXPECT_EQ(cellOf(rf, "G100", 0, "G100", "FromS1"), ElementData("30", "FALSE"));
  for (const auto& c : cases) EXPECT_EQ(cellOf(rf, "S1", c.copy, "S1", c.cell), c.record) << c.cell << " " << c.copy;
}

TEST_F(RollForwardTest, ConversionReadsCellsUnderOwnName) {
  auto file = FileStructure::fromPlainImage(lastYearFile({{"111111111RC0001", "2012.366"}}));
  // The second argument switches to conversion, where the year stays the same: the period, the
  // year of return and unmapped keys pass unchanged.
  RollForwardManager rf(*file, true);
  ASSERT_TRUE(rf.startNextReturn());
  const StringMap env = rf.environmentValues();
  EXPECT_EQ(env.at("FYEnd"), "2012.366");
  EXPECT_EQ(env.at("Unmapped"), "kept out");
  EXPECT_EQ(env.at("YOR"), "2012");  // not replaced by this year
  EXPECT_EQ(cellOf(rf, "S1", 5, "S1", "Note"), ElementData("note 5", "1"));
  // The cell map still applies in conversion: Carried takes its value from Amount, here 30 in copy
  // 5, while Note, which the map does not name, is read under its own name.
  EXPECT_EQ(cellOf(rf, "S1", 5, "S1", "Carried"), ElementData("30", "0"));
  // The file's own previous-year value, not its current one.
  EXPECT_EQ(previousOf(rf, "S1", 5, "S1", "Note"), "older note");
}

TEST_F(RollForwardTest, WithoutMapOnlyYearOfReturnCarries) {
  // Removes the map that SetUp has just registered. Without it even the BN is dropped, and no cell
  // is carried.
  ClassRegistry::shared().clear();
  auto file = FileStructure::fromPlainImage(lastYearFile({{"111111111RC0001", "2012.366"}}));
  RollForwardManager rf(*file, false);
  ASSERT_TRUE(rf.startNextReturn());
  EXPECT_EQ(rf.environmentValues(), (StringMap{{"YOR", "2013"}}));
  EXPECT_EQ(cellOf(rf, "G100", 0, "G100", "Prior_G100_2590"), std::nullopt);
}

// Follows the whole way from last year's bytes to a document, then through saving and opening
// again, so the forms and pages need real definitions this time.
TEST_F(RollForwardTest, LastYearsFileBecomesANewReturn) {
  auto loader = std::make_shared<FakeLoader>();
  loader->add("Ontario", entry("S1", {"S1"}, "Ontario", true, true));
  loader->add("Ontario", entry("G100", {"G100"}, "Ontario"));
  ServiceContainer::registerFactory("PackageDataLoader", [loader] { return loader; });
  registerDocumentServices();
  addInputPage("S1", {"Amount", "Carried", "Doubled", "Note"});
  addInputPage("G100", {"G100_2590", "Prior_G100_2590"});

  auto file = FileStructure::fromPlainImage(lastYearFile({{"111111111RC0001", "2012.366"}}));
  Documents docs(DocumentsEnvironment::fromOptions());
  auto result = rollForwardFile(*file, docs);
  ASSERT_EQ(result.opened.size(), 1u);
  DocumentImpl& doc = *result.opened[0];
  // The new return exists only in memory, so it has to count as changed or it could be closed
  // without being saved.
  EXPECT_TRUE(doc.dirty());
  EXPECT_EQ(docs.fileName(doc).value_or(""), "");  // never last year's file
  // Last year's "Accepted" must not survive: the status describes a return already sent, and this
  // one is new.
  EXPECT_EQ(doc.headerValue(thEFileStatus), "NotEligible");
  EXPECT_EQ(doc.headerValue(thT1013Status), "NotEligible");
  EXPECT_EQ(doc.documentDisplayID(), "111111111RC0001");
  EXPECT_EQ(doc.systemText("FYEnd"), "2013.365");
  EXPECT_EQ(doc.systemText("FYStart"), "2013.001");
  EXPECT_EQ(doc.formInstanceCount("S1"), 3);
  struct Cell {
    const char* page;
    int copy;
    const char* element;
    std::string text;
  };
  // Copies are renumbered on the way in: saved 0, 2 and 5 become 0, 1 and 2. Copy 2 therefore
  // carries 30 from saved copy 5, and copy 1 doubles 20 from saved copy 2 to 40. Amount, Note and
  // G100_2590 are not in the map and start empty.
  const Cell cells[] = {
      {"S1", 0, "Carried", "10"},  {"S1", 2, "Carried", "30"},  {"S1", 1, "Doubled", "40"},
      {"S1", 0, "Amount", ""},     {"S1", 1, "Note", ""},       {"G100", 0, "Prior_G100_2590", "1500"},
      {"G100", 0, "G100_2590", ""},
  };
  for (const auto& c : cells) {
    auto v = doc.cellValueInCopy(c.page, c.copy, c.element);
    EXPECT_EQ(v ? v->stringValue() : std::string("<none>"), c.text) << c.page << "." << c.element << " " << c.copy;
  }
  auto* form = doc.findForm("S1");
  ASSERT_NE(form, nullptr);
  auto* note = form->findElementInstance("S1", 1)->findElementInstance("Note");
  ASSERT_NE(note, nullptr);
  // Copy 1 was copy 2 in the file, hence "note 2".
  EXPECT_EQ(note->prevYearValue(), std::optional<std::string>("note 2"));

  // Saved and opened again: the previous-year value of the cell left empty stays.
  FileStructure saved;
  doc.save(saved);
  auto cursor = FileStructure::fromPlainImage(saved.byteRepresentation());
  Documents reopenedSet(DocumentsEnvironment::fromOptions());
  auto reopened = openReturnsFromCursor(*cursor, "/clients/rolled.t213", reopenedSet);
  ASSERT_EQ(reopened.opened.size(), 1u);
  auto* again = reopened.opened[0]->findForm("S1")->findElementInstance("S1", 1)->findElementInstance("Note");
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->prevYearValue(), std::optional<std::string>("note 2"));
  EXPECT_TRUE(reopened.opened[0]->cellValueInCopy("S1", 1, "Note")->stringValue().empty());
}

TEST_F(RollForwardTest, OpeningAnOlderFormsVersionConverts) {
  // A folder of this run's own: two runs at once must not share the files.
  std::string pattern = (std::filesystem::temp_directory_path() / "ld-rollforward-tests-XXXXXX").string();
  // mkdtemp replaces the six X characters in the buffer itself, so it needs a writable string, and
  // the path may be taken from the pattern only after this call. It returns null when the folder
  // cannot be made.
  ASSERT_NE(mkdtemp(pattern.data()), nullptr);
  const std::filesystem::path dir = pattern;
  struct Case {
    const char* version;
    bool converts;
  };
  // A file saved with 2013.1 forms opens as it is; an older version, or none at all, goes through
  // conversion.
  const Case cases[] = {{"2013.1", false}, {"2012.1", true}, {"", true}};
  for (const auto& c : cases) {
    FileStructure file;
    file.startNewReturn();
    file.addEnvironmentValue("YOR", "2013");
    file.addEnvironmentValue("BN", "111111111RC0001");
    // An empty version means that no entry is written, which is not the same as writing an empty
    // one.
    if (*c.version) file.addEnvironmentValue("FormsVersion", c.version);
    const auto path = (dir / "versions.t213").string();
    ASSERT_TRUE(file.save(path));
    auto opened = FileStructure::open(path, true);
    auto cursor = openingCursorForFile(opened);
    // The kind of cursor shows whether conversion was chosen: the cast gives null for an ordinary
    // file cursor.
    auto* reader = dynamic_cast<RollForwardManager*>(cursor.get());
    EXPECT_EQ(reader != nullptr, c.converts) << c.version;
    if (!reader) continue;
    EXPECT_TRUE(reader->isFileOpen());
    // Environment values belong to the current return, so the cursor has to be moved onto the
    // first one before they are read.
    ASSERT_TRUE(cursor->startNextReturn());
    EXPECT_EQ(cursor->environmentValues().at("BN"), "111111111RC0001");
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ld
