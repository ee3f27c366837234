// Printing a real return: the pages a format gives (read back from the PDF with pdftotext),
// the print dialog, the print-format editor, the paginated print view and the shell's hooks.
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTreeWidget>
#include <QtTest/QTest>

#include "app/printing/PrintDialog.h"
#include "app/printing/PrintFormatEditor.h"
#include "app/printing/PrintPreviewDialog.h"
#include "app/printing/PrintTexts.h"
#include "app/printing/PrintingHooks.h"
#include "app/printing/ReturnPrinter.h"
#include "app/dialogs/Localization.h"
#include "app/shell/MainController.h"
#include "app/shell/ReturnView.h"
#include "app/shell/ShellHooks.h"
#include "app/testing/AppTestEnvironment.h"
#include "efiling/barcode/BarcodeImage.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/views/PageView.h"
#include "forms/year/TaxYear.h"
#include "options/OptionsMgr.h"

namespace fs = std::filesystem;
using namespace ld;

namespace {

// Runs as a static initialiser, so the environment is registered before the tests start;
// GoogleTest takes ownership and deletes it. temp() relies on the home folder this environment
// provides.
const auto* gEnv = ::testing::AddGlobalTestEnvironment(
    new apptest::AppTestEnvironment({"printing_test", LD_APP_RESOURCES, &registerTaxYear}));
const std::string& temp() { return apptest::AppTestEnvironment::home(); }

std::vector<QString> gAlerts;  // the error alerts shown

// The text of each page of a PDF file.
std::vector<std::string> pdfPages(const std::string& path) {
  // The final dash sends the text to standard output, and -layout keeps the arrangement of the
  // page. The quotes are needed because the file names hold a space, as in Maple-Leaf Works.
  const std::string cmd = "pdftotext -layout '" + path + "' -";
  std::string text;
  // If the command cannot be started the text stays empty and no pages come back, so the page
  // counts in the tests fail instead of passing unnoticed.
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) text.append(buf, n);
    pclose(p);
  }
  std::vector<std::string> pages;
  std::stringstream in(text);
  std::string page;
  while (std::getline(in, page, '\f')) pages.push_back(page);
  // pdftotext ends a page with a form feed, so whitespace after the last one would look like an
  // extra page. Only the last entry is dropped; a blank page in the middle still counts.
  if (!pages.empty() && pages.back().find_first_not_of(" \n") == std::string::npos) pages.pop_back();
  return pages;
}

// Makes a predefined format straight from its items, without the checks against a sequence that
// loading from a file applies.
PrintFormatPtr format(const std::string& name, const std::vector<PrintFormatItem>& items) {
  return std::make_shared<PrintFormat>(name, false, items);
}

// Each test gets a main window with a new return in which one amount on T2_3 has been typed.
// Opening files, alerts and the save panel are replaced by callbacks, so nothing waits for a user
// and the tests can see what would have been opened or shown.
class Printing : public ::testing::Test {
protected:
  void SetUp() override {
    gAlerts.clear();
    ReturnPrinter::setFileOpener([this](const std::string& p) { opened.push_back(p); });
    // Every alert is answered with OK, but only errors are recorded; a test that expects no
    // trouble checks that gAlerts is empty.
    TaxMessageBox::setAnswerer([](const TaxMessageBox::Alert& a) {
      if (a.kind == TaxMessageBox::Kind::Error) gAlerts.push_back(a.text);
      return int(TaxMessageBox::OK);
    });
    // Options outlive a single test, so the stored selection and the PDF folder are put back
    // first. The folder is emptied only after its setting is reset, so that the right one is
    // cleared.
    OptionsMgr::setPrintFormatsSelected(std::string());
    OptionsMgr::setPdfFileFolder(std::nullopt);
    std::error_code ec;
    // The error code overload keeps a failed removal from throwing out of SetUp.
    fs::remove_all(OptionsMgr::pdfFileFolder(), ec);
    window = std::make_unique<MainController>();
    window->setSavePanel([](const std::string&, const std::string&) -> std::optional<std::string> { return std::nullopt; });
    v = window->newTaxDocument();
    ASSERT_NE(v, nullptr);
    // The slash is deliberate: it must stay in the printed pages but cannot stay in a file name.
    v->setCompanyName("Maple/Leaf Works");
    form = *v->document().findFormName("T2_3");
    v->selectFormInTabs(form);
    PageView* page = v->formTab(form)->pageView("T2_3");
    // The editor is used only after editing has begun, and the typed text counts only once it is
    // committed. Selecting all first makes the keys replace the old value.
    ASSERT_TRUE(page && page->beginEditing("Line340"));
    page->editor()->selectAll();
    QTest::keyClicks(page->editor(), "4321");
    ASSERT_TRUE(page->commitEditing());
    doc().calculateAll();
    // The page count is taken from the return itself, so the tests compare against multiples of it
    // and need no fixed number. The flag true includes pages whose print selector is off, as the
    // choice Always does.
    formPages = static_cast<int>(ReturnPrinter::printablePages(doc(), *doc().findForm(form), true).size());
    ASSERT_GT(formPages, 0);
  }
  // The return has been edited, so closing may ask whether to save it; DontSave lets closeAll go
  // through. The answerer is therefore removed only after the window is gone, while the opener,
  // which holds a pointer to this fixture, is dropped at once.
  void TearDown() override {
    ReturnPrinter::setFileOpener(nullptr);
    TaxMessageBox::setAnswerer([](const TaxMessageBox::Alert&) { return int(TaxMessageBox::DontSave); });
    window->closeAll();
    window.reset();
    TaxMessageBox::setAnswerer(nullptr);
  }
  DocumentImpl& doc() { return v->document(); }
  // The expected path: the PDF folder, the company name with its slash made a hyphen, the document
  // ID directly after it, then an underscore and the format name.
  std::string pdfPath(const std::string& formatName) {
    return OptionsMgr::pdfFileFolder() + "/" + "Maple-Leaf Works" + doc().documentDisplayID() + "_" + formatName + ".pdf";
  }

  std::unique_ptr<MainController> window;
  ReturnView* v = nullptr;
  std::string form;
  int formPages = 0;
  std::vector<std::string> opened;
};

TEST_F(Printing, FormatPrintsFormsInOrderWithCopies) {
  // Looks for a second form that does have pages. Its Never item then adds nothing because of the
  // choice, not because the form is empty.
  std::string other;  // another form of the return
  for (const auto& [name, f] : doc().loadedForms())
    if (name != form && doc().findForm(name)->getPrintablePages(true).size() > 0) other = name;
  ASSERT_FALSE(other.empty());
  // Copies 3 of T2_3; a form the return lacks, one the sequence lacks and a "Never" form add nothing.
  auto f = format("Three", {{form, "Federal", "Always", std::string("3")},
                            {"NoSuchForm", std::nullopt, "Always", std::nullopt},
                            {"S8", std::nullopt, "Always", std::nullopt},
                            {other, std::nullopt, "Never", std::nullopt}});
  std::vector<PrintFormatInfo> rows{{"Three", true, true}, {"Unknown", true, true}};
  const auto results = ReturnPrinter::printFormats(doc(), rows, {f});
  ASSERT_EQ(results.size(), 1u);  // the row without a format is skipped
  ASSERT_EQ(results[0].outcome, ReturnPrinter::Outcome::Printed);
  EXPECT_EQ(results[0].path, pdfPath("Three"));  // the slash became a hyphen, inside the PDF folder
  EXPECT_EQ(opened, std::vector<std::string>{results[0].path});

  const auto pages = pdfPages(results[0].path);
  // Exactly three copies of the one form; a page from any of the other three items would raise the
  // count.
  ASSERT_EQ(static_cast<int>(pages.size()), 3 * formPages);
  for (const auto& p : pages) EXPECT_NE(p.find("Maple/Leaf Works"), std::string::npos) << p.substr(0, 300);
  // Each copy shows the amount typed on page T2_3, at the same place in the copy.
  std::vector<int> at;
  for (int i = 0; i < static_cast<int>(pages.size()); ++i)
    if (pages[i].find("4,321") != std::string::npos || pages[i].find("4321") != std::string::npos) at.push_back(i);
  // One hit per copy, a fixed distance apart, shows that copies follow one another whole. With 2
  // pages per copy and the amount on the second, the hits would be 1, 3 and 5; printing each page
  // three times in a row would give 3, 4 and 5.
  ASSERT_EQ(at.size(), 3u);
  EXPECT_EQ(at[1] - at[0], formPages);
  EXPECT_EQ(at[2] - at[1], formPages);
}

TEST_F(Printing, FailedWriteFailsEmptyPrintIsSaid) {
  auto f = format("F", {{form, std::nullopt, "Always", std::nullopt}});
  auto never = format("N", {{form, std::nullopt, "Never", std::nullopt}});
  // A plain file stands where a parent folder is needed, so the PDF folder below it cannot be
  // created.
  const fs::path blocker = fs::path(temp()) / "not-a-folder";
  std::ofstream(blocker) << "x";
  OptionsMgr::setPdfFileFolder(blocker.string() + "/pdf");
  auto r = ReturnPrinter::printFormats(doc(), {{"F", true, true}, {"N", true, true}}, {f, never});
  ASSERT_EQ(r.size(), 2u);
  EXPECT_EQ(r[0].outcome, ReturnPrinter::Outcome::Failed);
  // Having no pages is reported as such even though the folder is just as unusable for this
  // format.
  EXPECT_EQ(r[1].outcome, ReturnPrinter::Outcome::NothingToPrint);
  EXPECT_TRUE(opened.empty());
}

// Follows the selection through four dialogs' worth of use: printing stores the rows used, a new
// dialog starts from them, cancelling leaves them alone, and printing with no row used clears
// them.
TEST_F(Printing, DialogPrintsAndRemembersFormats) {
  // CRA has no copies text and prints once, Client prints twice, and Office would print nothing
  // even if used.
  auto cra = format("CRA", {{form, std::nullopt, "Always", std::nullopt}});
  auto client = format("Client", {{form, std::nullopt, "Always", std::string("2")}});
  auto office = format("Office", {{form, std::nullopt, "Never", std::nullopt}});
  {
    PrintDialogCtrl dialog({cra, client, office}, nullptr);
    dialog.setDocToPrint(&doc());
    dialog.addReturn(PrintReturnInfo(doc().documentDisplayID(), doc().fullName(), true));
    EXPECT_EQ(dialog.tableReturns()->rowCount(), 1);
    ASSERT_EQ(dialog.tablePrintFormats()->rowCount(), 3);
    EXPECT_EQ(dialog.tablePrintFormats()->item(0, 0)->checkState(), Qt::Checked);  // first use: CRA only
    EXPECT_EQ(dialog.tablePrintFormats()->item(1, 0)->checkState(), Qt::Unchecked);
    // Row 1 is Client; CRA in row 0 keeps its first-use mark, so two formats will print.
    dialog.setRowMarks(1, true, true);
    dialog.show();
    // A real click on the button runs the whole path: print, store the selection, close the
    // dialog.
    QTest::mouseClick(dialog.printButton(), Qt::LeftButton);
    EXPECT_FALSE(dialog.isVisible());
  }
  EXPECT_EQ(OptionsMgr::printFormatsSelected(), "CRA.YES#Client.YES");
  ASSERT_EQ(opened.size(), 2u);
  EXPECT_EQ(static_cast<int>(pdfPages(pdfPath("CRA")).size()), formPages);
  EXPECT_EQ(static_cast<int>(pdfPages(pdfPath("Client")).size()), 2 * formPages);
  EXPECT_TRUE(gAlerts.empty());

  // Built after the first dialog has gone, so its marks can come only from the stored option.
  PrintDialogCtrl again({cra, client, office}, nullptr);
  EXPECT_TRUE(again.printFormatInfoArr()[0].useIt && again.printFormatInfoArr()[1].useIt);
  EXPECT_FALSE(again.printFormatInfoArr()[2].useIt);
  again.setDocToPrint(&doc());
  // Unmarks CRA so that a selection wrongly stored on cancel would differ from the old one and be
  // noticed.
  again.setRowMarks(0, false, true);
  again.cancelPrinting();  // nothing printed, nothing stored
  EXPECT_EQ(OptionsMgr::printFormatsSelected(), "CRA.YES#Client.YES");
  EXPECT_EQ(opened.size(), 2u);
  // No row used: nothing printed, the stored selection emptied.
  PrintDialogCtrl none({cra, client, office}, nullptr);
  none.setDocToPrint(&doc());
  none.setRowMarks(0, false, true);
  none.setRowMarks(1, false, true);
  EXPECT_TRUE(none.printReturns().empty());
  EXPECT_EQ(OptionsMgr::printFormatsSelected(), "");
  EXPECT_EQ(opened.size(), 2u);
}

TEST_F(Printing, TheEditorEditsCopiesRenamesAndSaves) {
  FormatterCollection::Locations where{fs::path(temp()) / "editor" / "PrintFormatsT2.fmt",
                                       fs::path(LD_APP_RESOURCES) / "PrintFormatsT2.fmt"};
  // The editor takes ownership of the collection. No user file exists yet, so the shipped formats
  // are loaded, cut down to the two forms of this sequence; hence the two detail rows below.
  PrintFormatEditor editor(std::make_unique<FormatterCollection>(where, std::vector<std::string>{form, "S1"}), nullptr);
  using B = PrintFormatEditor::Button;
  // The first predefined format starts selected, read-only.
  EXPECT_EQ(editor.formatNameTxt()->text(), "CRA(ReadOnly)");
  EXPECT_TRUE(editor.formatNameTxt()->isReadOnly());
  EXPECT_FALSE(editor.isCurrentRowDeleteable());
  EXPECT_EQ(editor.tbViewDetails()->rowCount(), 2);
  editor.btnClicked(B::Delete);  // "CRA(ReadOnly)" names no format
  EXPECT_NE(editor.formatColl().isAlreadPresent("CRA"), nullptr);

  // Copying selects the new format, which is user-defined and so can be edited, renamed and
  // deleted.
  editor.btnClicked(B::Copy);
  EXPECT_EQ(editor.currentFormatName(), "Copy of CRA");
  EXPECT_TRUE(editor.isCurrentRowDeleteable());
  EXPECT_FALSE(editor.formatNameTxt()->isReadOnly());
  const size_t user = editor.formatColl().group(true).size();
  ASSERT_TRUE(editor.selectFormat("CRA"));
  // The copy's name is built from the source name, so copying CRA again would give a duplicate.
  editor.btnClicked(B::Copy);  // a second copy is refused
  EXPECT_EQ(editor.formatColl().group(true).size(), user);
  ASSERT_TRUE(editor.selectFormat("Copy of CRA"));

  // Typing a name enables create and rename; an existing name is refused.
  editor.formatNameTxt()->clear();
  QTest::keyClicks(editor.formatNameTxt(), "Client");
  EXPECT_TRUE(editor.button(B::CreateNew)->isEnabled());
  EXPECT_FALSE(editor.button(B::Copy)->isEnabled());
  // Client is taken, so the selected format keeps its name.
  editor.btnClicked(B::Rename);
  EXPECT_EQ(editor.currentFormatName(), "Copy of CRA");
  editor.formatNameTxt()->setText("Mine");
  editor.btnClicked(B::Rename);
  EXPECT_EQ(editor.currentFormatName(), "Mine");

  // Renaming in the outline to a taken name is refused as well.
  QTreeWidgetItem* item = editor.outLineView()->currentItem();
  ASSERT_NE(item, nullptr);
  item->setText(0, "CRA");
  // The editor writes the old name back into the outline, so the tree and the collection stay in
  // step.
  EXPECT_EQ(item->text(0), "Mine");

  // Copies and the print choice of a user-defined format, then select all and save.
  editor.tbViewDetails()->item(0, 3)->setText("4");
  editor.btnClicked(B::SelectAll);
  EXPECT_FALSE(editor.selectAllShowsSelect());
  editor.btnClicked(B::Save);
  EXPECT_TRUE(gAlerts.empty());
  // Reads the files afresh, so what follows checks the saved data and not the editor's own state.
  FormatterCollection saved(where, {form, "S1"});
  auto mine = saved.isAlreadPresent("Mine");
  ASSERT_NE(mine, nullptr);
  EXPECT_TRUE(mine->isUserDefined);
  // Selecting all sets IfSelected, not Always, and leaves the copies typed before it untouched.
  for (const auto& i : mine->formatItems) EXPECT_EQ(i.printChoice, "IfSelected");
  EXPECT_EQ(mine->formatItems[0].copies, "4");

  editor.formatNameTxt()->clear();
  editor.btnClicked(B::Delete);  // empty field: nothing
  EXPECT_NE(editor.formatColl().isAlreadPresent("Mine"), nullptr);
  editor.formatNameTxt()->setText("Mine");
  editor.btnClicked(B::Delete);
  EXPECT_EQ(editor.formatColl().isAlreadPresent("Mine"), nullptr);
  // When the selected format is deleted, the selection returns to the first predefined one, and
  // the select-all button offers selecting again.
  EXPECT_EQ(editor.currentFormatName(), "CRA");
  EXPECT_TRUE(editor.selectAllShowsSelect());
}

// Closing asks only when something has changed, and the answer decides both whether the editor
// closes and whether the file is written. Each row gives the answer and the three results
// expected.
TEST_F(Printing, ClosingEditorWithChangesAsksFirst) {
  struct Case {
    const char* name;
    bool change;
    int answer;
    bool asked, closed, saved;
  };
  // The unchanged case would answer Cancel, which keeps the editor open; that it closes confirms
  // that no question came.
  const Case cases[] = {
      {"unchanged", false, TaxMessageBox::Cancel, false, true, false},
      {"cancel", true, TaxMessageBox::Cancel, true, false, false},
      {"don't save", true, TaxMessageBox::DontSave, true, true, false},
      {"save", true, TaxMessageBox::OK, true, true, true},
  };
  int n = 0;
  for (const auto& c : cases) {
    // Every case has a folder of its own, so the copy saved by one case cannot be found by
    // another.
    FormatterCollection::Locations where{fs::path(temp()) / ("closing" + std::to_string(n++)) / "PrintFormatsT2.fmt",
                                         fs::path(LD_APP_RESOURCES) / "PrintFormatsT2.fmt"};
    PrintFormatEditor editor(std::make_unique<FormatterCollection>(where, std::vector<std::string>{form, "S1"}), nullptr);
    editor.show();
    if (c.change) editor.btnClicked(PrintFormatEditor::Button::Copy);
    EXPECT_EQ(editor.hasUnsavedChanges(), c.change) << c.name;
    int questions = 0;
    // Counts save questions only; the comparison adds 1 when it holds. The callback refers to
    // locals of this pass, so it is replaced on the next pass and finally in TearDown.
    TaxMessageBox::setAnswerer([&](const TaxMessageBox::Alert& a) {
      questions += a.kind == TaxMessageBox::Kind::SaveQuestion;
      return c.answer;
    });
    editor.reject();
    EXPECT_EQ(questions, c.asked ? 1 : 0) << c.name;
    EXPECT_EQ(editor.isVisible(), !c.closed) << c.name;
    // Loads the collection from disk again: the copy is there only if the save was really carried
    // out.
    EXPECT_EQ(FormatterCollection(where, {form, "S1"}).isAlreadPresent("Copy of CRA") != nullptr, c.saved) << c.name;
  }
}

TEST_F(Printing, ThePreviewShowsOneSheetPerPage) {
  auto f = format("Two", {{form, std::nullopt, "Always", std::string("2")}});
  PrintPreviewDialog preview(doc(), {f}, nullptr);
  EXPECT_EQ(preview.pageCount(), 2 * formPages);
  EXPECT_EQ(preview.currentPage(), 1);
  // One pixel per point: the sheet is 612 points wide.
  EXPECT_EQ(preview.pageImage().width(), 612);
  EXPECT_EQ(preview.pageLabel()->text(), QString("Page 1 of %1").arg(2 * formPages));
  // A number beyond the end is held to the last page instead of being refused.
  preview.showPage(1000);
  EXPECT_EQ(preview.currentPage(), 2 * formPages);
  // Something is drawn on the sheet.
  const QImage img = preview.pageImage();
  bool ink = false;
  // Tests every third pixel both ways and stops at the first that is not white, which is enough to
  // tell a drawn sheet from a blank one.
  for (int y = 0; y < img.height() && !ink; y += 3)
    for (int x = 0; x < img.width() && !ink; x += 3) ink = img.pixel(x, y) != qRgb(255, 255, 255);
  EXPECT_TRUE(ink);
}

// Goes through the hooks as the shell would. A form printed on its own gives a file named after
// the form, and a form the return lacks yields false and one error alert.
TEST_F(Printing, HooksPrintWithShippedDefaultFormat) {
  installPrintingHooks();
  ShellHooks& hooks = ShellHooks::shared();
  ASSERT_TRUE(hooks.printReturn && hooks.printForms && hooks.printPreview && hooks.editPrintFormats);
  EXPECT_TRUE(hooks.printForms(nullptr, doc(), {form}));
  EXPECT_EQ(static_cast<int>(pdfPages(pdfPath(form)).size()), formPages);
  EXPECT_FALSE(hooks.printForms(nullptr, doc(), {"NoSuchForm"}));
  EXPECT_EQ(gAlerts.size(), 1u);
  // The hooks and the barcode source are shared by the whole process, so both are cleared for the
  // tests that follow.
  hooks = ShellHooks();
  PageView::setBarcodeSource(nullptr);
}

}  // namespace
namespace {

// "IfSelected" prints only the pages whose print selector is on.
TEST_F(Printing, IfSelectedFollowsThePrintSelectors) {
  std::string name;
  size_t all = 0, selected = 0;
  // Finds the first form for which the two choices differ. With no such form Always and IfSelected
  // would give equal counts and the test would prove nothing, so it is skipped.
  for (const auto& [n, f] : doc().loadedForms()) {
    all = f->getPrintablePages(true).size();
    selected = f->getPrintablePages(false).size();
    if (selected < all) {
      name = n;
      break;
    }
  }
  if (name.empty()) GTEST_SKIP() << "no form of this return has a page with its print selector off";
  const std::vector<std::string> seq{name};
  // Builds a one-item format with the given choice and counts the pages of its print view; no PDF
  // is written.
  const auto pages = [&](const char* choice) {
    return ReturnPrinter::viewForFormat(doc(), *format("F", {{name, std::nullopt, choice, std::nullopt}}), seq)->totalPages();
  };
  EXPECT_EQ(pages("Always"), static_cast<int>(all)) << name;
  EXPECT_EQ(pages("IfSelected"), static_cast<int>(selected)) << name;
  EXPECT_EQ(pages("Never"), 0);
}

}  // namespace
namespace {

// Barcode cells print the return's symbols as grey images.
class SymbolUI : public MainUI {
public:
  // Knows a symbol at index 7 only, so the test can ask for one that exists and one that does not.
  class Item : public BarCodeItemProtocol {
  public:
    TaxImagePtr barcodeImageAt(int index, bool) override {
      if (index != 7) return nullptr;
      PDF417Image img;
      img.width = 3;
      img.height = 2;
      // Grey values row by row, one byte per pixel, 3 wide and 2 high: the pixel at x 2, y 1 is
      // entry 1 * 3 + 2 = 5, which is 128.
      img.pixels = {0, 255, 0, 255, 0, 128};
      return std::make_shared<BarcodeImage>(img);
    }
  };
  BarCodeItemPtr barCodeItemForDocument(ReturnDocument&) override { return std::make_shared<Item>(); }
};

// Checks the size and pixels of the converted image; the value 128 shows that greys are kept and
// not reduced to black and white.
TEST(BarcodeImages, SymbolsBecomeGreyImages) {
  DocumentImpl d(std::make_shared<SymbolUI>());
  const QImage img = printingBarcodeImage(&d, 7, true);
  ASSERT_EQ(img.size(), QSize(3, 2));
  EXPECT_EQ(qGray(img.pixel(0, 0)), 0);
  EXPECT_EQ(qGray(img.pixel(1, 0)), 255);
  EXPECT_EQ(qGray(img.pixel(2, 1)), 128);
  // An unknown index and a missing document both give a null image, so the caller has to test for
  // that before drawing.
  EXPECT_TRUE(printingBarcodeImage(&d, 8, true).isNull());
  EXPECT_TRUE(printingBarcodeImage(nullptr, 7, true).isNull());
}

}  // namespace
