// Print formats, their file and collection, the stored selection and the page table of a job.
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include "TempDir.h"
#include "app/printing/PrintFormats.h"
#include "app/printing/ReturnPrinter.h"
#include "app/printing/TaxReturnViewForPrinting.h"
#include "engine/views/PageView.h"

namespace fs = std::filesystem;
using namespace ld;

namespace {

void writeFile(const fs::path& p, const std::string& text) {
  fs::create_directories(p.parent_path());
  std::ofstream(p, std::ios::binary) << text;
}

// Builds one tab-separated item line in the order form, choice, province, copies; the last two
// fields may be left blank.
std::string item(const std::string& form, const std::string& choice, const std::string& prov = "",
                 const std::string& copies = "") {
  return "item\t" + form + "\t" + choice + "\t" + prov + "\t" + copies + "\n";
}

// Gives each test its own folder with a shipped formats file and no user copy. make() loads from
// the same two paths each time, so a second call shows what an earlier collection really wrote to
// disk.
class Formats : public ::testing::Test {
protected:
  void SetUp() override {
    where.userFile = tmp.path() / "user" / "PrintFormatsT2.fmt";
    where.resourceFile = tmp.path() / "res" / "PrintFormatsT2.fmt";
    // Two predefined formats and one user-defined one. Each lists fewer forms than the sequence in
    // names, so loading has to fill in the rest.
    writeFile(where.resourceFile, std::string(PrintFormatsFile::kHeader) + "\n# shipped\n" +
                                      "format\tCRA\tpredefined\n" + item("S1", "IfSelected", "Federal", "1") +
                                      item("T2", "Always") + "format\tClient\tpredefined\n" + item("S1", "Never") +
                                      "format\tMine\tuser\n" + item("T2", "Always", "", "2"));
  }
  FormatterCollection make() { return FormatterCollection(where, names); }

  ld::testing::TempDir tmp;
  FormatterCollection::Locations where;
  std::vector<std::string> names{"T2", "S1", "S10", "S2"};
};

// Loading drops items whose form is not in the sequence, adds the sequence's missing forms, and
// sorts by form name. Here Gone and the nameless item go, while S10 and T2 are added.
TEST_F(Formats, LoadingChecksItemsAgainstSequence) {
  // S1 comes twice, with copies -3 and then abc; neither is a positive number, so the surviving
  // item reads as 1 copy. The last line has no known keyword and must not spoil the load.
  writeFile(where.resourceFile, std::string(PrintFormatsFile::kHeader) + "\nformat\tCRA\tpredefined\n" +
                                    item("S2", "Never", "", "0") + item("Gone", "Always") + item("", "Always") +
                                    item("S1", "Always", "", "-3") + item("S1", "Never", "Quebec", "abc") +
                                    "format\tUserDefined\tuser\n" + item("S1", "Always") + "bogus line\n");
  FormatterCollection c = make();
  ASSERT_EQ(c.group(false).size(), 1u);
  EXPECT_TRUE(c.group(true).empty());  // a format named like a group is skipped
  const auto& items = c.defaultFormat()->formatItems;
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(i.formName);
  EXPECT_EQ(order, (std::vector<std::string>{"S1", "S10", "S2", "T2"}));  // plain character order
  EXPECT_EQ(items[0].printChoice, "Never");  // the later duplicate wins
  EXPECT_EQ(items[0].copies, "1");
  EXPECT_EQ(items[0].province, "Quebec");
  EXPECT_EQ(items[1].printChoice, "IfSelected");  // added, no copies
  EXPECT_FALSE(items[1].copies);
  EXPECT_EQ(items[2].copies, "1");  // 0 reads as 1
  EXPECT_EQ(c.currentFormat(), c.defaultFormat());
  // S10 was added without a copies text, and an absent text counts as 0 here, unlike a stored 0,
  // which was normalised to 1.
  EXPECT_EQ(c.defaultFormat()->printableFormsWithPrintOption().at("S10").noOfCopies, 0);
}

// Edits one collection in sequence, then saves and reloads it. The later expectations depend on
// the earlier steps: Renamed is the former New, and Copy of Nowhere is gone before the save.
TEST_F(Formats, EditsKeepNamesUniquePredefinedIntact) {
  FormatterCollection c = make();
  // Names are unique across both groups: Client is predefined, yet it blocks a new user-defined
  // format.
  EXPECT_FALSE(c.addNewFormat("Client", true));
  EXPECT_TRUE(c.addNewFormat("New", true));
  // A new format starts with as many items as the default one, so it covers the same sequence.
  EXPECT_EQ(c.isAlreadPresent("New")->formatItems.size(), c.defaultFormat()->formatItems.size());
  EXPECT_TRUE(c.copyFormat("CRA"));
  EXPECT_FALSE(c.copyFormat("CRA"));  // "Copy of CRA" exists
  EXPECT_TRUE(c.isAlreadPresent("Copy of CRA")->isUserDefined);
  EXPECT_TRUE(c.copyFormat("Nowhere"));  // copies the default format under the given name
  EXPECT_NE(c.isAlreadPresent("Copy of Nowhere"), nullptr);
  EXPECT_FALSE(c.renameFormat("New", "Client"));
  EXPECT_FALSE(c.renameFormat("CRA", "Other"));
  EXPECT_TRUE(c.renameFormat("New", "Renamed"));
  EXPECT_FALSE(c.deleteFormat("CRA"));
  EXPECT_FALSE(c.deleteFormat("Missing"));
  EXPECT_TRUE(c.deleteFormat("Copy of Nowhere"));
  c.selectUnselectAll("Renamed", false);
  for (const auto& i : c.isAlreadPresent("Renamed")->formatItems) EXPECT_EQ(i.printChoice, "Never");

  ASSERT_TRUE(c.saveFormatCollection());
  EXPECT_EQ(c.formatFilePath(true), where.userFile);
  const FormatterCollection again = make();
  std::vector<std::string> user, pre;
  for (const auto& f : again.group(true)) user.push_back(f->formatName);
  for (const auto& f : again.group(false)) pre.push_back(f->formatName);
  // Order of creation is kept, and renaming leaves a format in its place: New was added before
  // Copy of CRA and so Renamed still precedes it.
  EXPECT_EQ(user, (std::vector<std::string>{"Mine", "Renamed", "Copy of CRA"}));
  EXPECT_EQ(pre, (std::vector<std::string>{"CRA", "Client"}));
  // The file lists user-defined formats first.
  const auto stored = again.formatCollection();
  ASSERT_EQ(stored.size(), 5u);
  EXPECT_EQ(stored.front()->formatName, "Mine");
  // The shipped file gave Mine only a T2 item; S1 was added on loading and sorts first.
  EXPECT_EQ(again.isAlreadPresent("Mine")->formatItems.front().formName, "S1");
}

TEST_F(Formats, NamesWithTabsAndNewlinesSurviveTheFile) {
  // The name holds a tab, a backslash followed by the letter n, and a real newline. The file is
  // split by lines and tabs, so all three must be written in a way that reads back distinctly; the
  // backslash pair must not come back as a newline.
  auto f = std::make_shared<PrintFormat>("a\tb\\n\nc", true,
                                         std::vector<PrintFormatItem>{{"S1", std::nullopt, "Always", std::string("3")}});
  auto back = PrintFormatsFile::parse(PrintFormatsFile::write({f}));
  ASSERT_TRUE(back);
  ASSERT_EQ(back->size(), 1u);
  EXPECT_EQ((*back)[0]->formatName, f->formatName);
  EXPECT_TRUE((*back)[0]->isUserDefined);
  // A missing province must come back as missing, not as an empty text.
  EXPECT_FALSE((*back)[0]->formatItems[0].province);
  EXPECT_EQ((*back)[0]->formatItems[0].copies, "3");
  EXPECT_FALSE(PrintFormatsFile::parse("not a formats file\n"));
  EXPECT_FALSE(PrintFormatsFile::parse(""));
}

// Covers the fallbacks in turn: a user copy that cannot be parsed, a user path that cannot be
// written, and no file at all.
TEST_F(Formats, UnreadableCopyFallsBackSaveFails) {
  writeFile(where.userFile, "garbage");
  FormatterCollection c = make();
  EXPECT_EQ(c.group(false).size(), 2u);  // the shipped formats stand in
  // A folder where the user copy should be: the save fails and the file is left alone.
  fs::remove(where.userFile);
  // The path is now a folder with something in it, which can neither be opened as a file nor
  // replaced by one.
  fs::create_directories(where.userFile / "x");
  EXPECT_FALSE(c.saveFormatCollection());
  EXPECT_EQ(c.group(false).size(), 2u);
  // No user copy and no resource: no format, nothing created.
  FormatterCollection none({tmp.path() / "u2" / "f.fmt", tmp.path() / "missing.fmt"}, names);
  EXPECT_TRUE(none.group(false).empty() && none.group(true).empty());
  EXPECT_FALSE(none.addNewFormat("X", true));  // no default format
  EXPECT_FALSE(fs::exists(tmp.path() / "u2"));
}

TEST(ShippedFormats, HoldTheDefaultFormat) {
  FormatterCollection c({"", fs::path(LD_APP_RESOURCES) / "PrintFormatsT2.fmt"}, {"T2_1", "Invoice"});
  ASSERT_NE(c.defaultFormat(), nullptr);
  EXPECT_FALSE(c.defaultFormat()->isUserDefined);
  // Loading adds a form the file lacks as IfSelected, so Never shows that the shipped file itself
  // lists Invoice.
  EXPECT_EQ(c.defaultFormat()->printableFormsWithPrintOption().at("Invoice").printChoice, "Never");
  EXPECT_GE(c.group(false).size(), 2u);
}

// The number is read up to the first character that is no digit, so 4x gives 4. The normal form
// keeps the text as it stands when that number is positive and turns anything else into 1, which
// is why 4x and +5 survive unchanged.
TEST(CopiesText, LeadingIntegerAndNormalCopies) {
  struct Case { std::optional<std::string> in; int value; std::string normal; };
  const Case cases[] = {{std::nullopt, 0, "1"}, {"3", 3, "3"}, {"0", 0, "1"}, {"-2", -2, "1"},
                        {"abc", 0, "1"}, {"4x", 4, "4x"}, {"+5", 5, "+5"}};
  for (const auto& c : cases) {
    EXPECT_EQ(leadingInteger(c.in), c.value) << c.in.value_or("none");
    EXPECT_EQ(PrintFormatItem::normalCopies(c.in), c.normal) << c.in.value_or("none");
  }
}

// ---- the stored selection ----------------------------------------------------------------

TEST(StoredSelection, PreselectsFormatsStoredWithYes) {
  std::vector<PrintFormatPtr> formats;
  for (const char* n : {"CRA", "Client", "Office"}) formats.push_back(std::make_shared<PrintFormat>(n, false));
  struct Case { const char* stored; std::vector<bool> use; };
  // Each case pairs a stored text with the marks expected for CRA, Client and Office. Entries are
  // joined by # and each is a name, a dot and YES or NO. CRA is the fallback only when no entry
  // can be read; a readable NO counts as an answer.
  const Case cases[] = {
      {"", {true, false, false}},                      // first use
      {"Client.YES#Office.YES", {false, true, true}},  // two used last time
      {"Client.NO", {false, false, false}},            // readable but not YES: nothing, not even CRA
      {"Client#a.b.c", {true, false, false}},          // nothing readable: CRA
      {"Office.NO#Office.YES", {false, false, true}},  // the last entry of a name counts
  };
  for (const auto& c : cases) {
    const auto rows = PrintSelection::rowsFor(formats, PrintSelection::parse(c.stored));
    // There is one row per format, in the order of the formats and not of the stored text.
    ASSERT_EQ(rows.size(), 3u);
    for (size_t i = 0; i < rows.size(); ++i) {
      EXPECT_EQ(rows[i].useIt, c.use[i]) << c.stored << " row " << i;
      EXPECT_TRUE(rows[i].printToPdfOpt);
    }
  }
  // Only rows in use are written, so Client leaves no entry at all, not a NO.
  std::vector<PrintFormatInfo> rows{{"CRA", true, true}, {"Client", false, false}, {"Office", true, true}};
  EXPECT_EQ(PrintSelection::textFor(rows), "CRA.YES#Office.YES");
  rows[0].useIt = rows[2].useIt = false;
  EXPECT_EQ(PrintSelection::textFor(rows), "");
}

// ---- the page table of a job --------------------------------------------------------------

TEST(PrintView, PagesInOrderAndTheirSheets) {
  TaxReturnViewForPrinting view;
  EXPECT_EQ(view.knowsPageRange(), std::make_pair(1, 0));
  EXPECT_EQ(view.height(), 0);
  // Pages without a view are enough here, since only depths and sheets are checked and nothing is
  // drawn.
  auto deep = std::make_shared<PrintPage>(nullptr, 0, 1000);
  auto empty = std::make_shared<PrintPage>(nullptr, 0, 0);
  auto rotated = std::make_shared<PrintPage>(nullptr, 0, 500);
  rotated->proxy().setBRotated(true);
  view.addPageDocsToPrint({deep, empty});
  view.addPageDocsToPrint({rotated});
  EXPECT_EQ(view.totalPages(), 3);
  // The slice from 0 to 0 counts as a full 792. The rotated page adds its own depth of 500
  // although its sheet is 792 tall, so the height is not the sum of the sheets.
  EXPECT_EQ(view.height(), 1000 + 792 + 500);
  EXPECT_EQ(view.rectForPage(1), QRectF(0, 0, 612, 1000));
  EXPECT_EQ(view.rectForPage(2), QRectF(0, 0, 612, 792));
  EXPECT_EQ(view.rectForPage(3), QRectF(0, 0, 612, 792));  // rotated: a full sheet
  EXPECT_EQ(view.currentPage(), 3);
  // A number past the end still gets a full-size sheet.
  EXPECT_EQ(view.rectForPage(9), QRectF(0, 0, 612, 792));
  // The table shares the page object and stores it under a second key, so pages 1 and 4 are the
  // same PrintPage.
  view.addPageDocsToPrint({deep});  // the same page again prints again
  EXPECT_EQ(view.totalPages(), 4);
  EXPECT_EQ(view.rectForPage(4).height(), 1000);
}

}  // namespace
