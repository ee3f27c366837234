// The main window driven as a user would: new return, typing, diagnostics, save, close,
// reopen, quitting with changes. Every alert and panel is answered by the test.
#include <stdlib.h>

#include <climits>
#include <deque>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QListWidget>
#include <QStackedWidget>
#include <QTreeWidget>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTabBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest/QTest>

#include "app/dialogs/CIFDialogController.h"
#include "app/dialogs/PageViewerWindowController.h"
#include "app/dialogs/T2IDController.h"
#ifdef LD_TEST_PERSONAL
#include "app/personal/FilingInfoDialogs.h"
#include "app/personal/PersonalHooks.h"
#endif
#include "app/shell/FileNames.h"
#include "app/dialogs/Localization.h"
#include "app/testing/AppTestEnvironment.h"
#include "app/shell/MainController.h"
#include "app/shell/ReturnView.h"
#include "app/shell/ShellHooks.h"
#include "app/shell/SummaryTable.h"
#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/views/ControlViews.h"
#include "engine/views/PageView.h"
#include "forms/year/TaxYear.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"
#include "savefile/FileGuard.h"
#include "savefile/FileStructure.h"
#include "hashkit/Hashkit.h"
#include <sys/stat.h>

namespace fs = std::filesystem;
using namespace ld;

namespace {

// Runs the main window from end to end: real forms, real files in a temporary home, and input made
// of key clicks, triggered actions and emitted signals. The fixture answers each alert from a
// queue and records it, and answers the save panel from a variable. A typical test clears the
// recorded alerts, loads the answers, runs one command and then compares the messages, the
// document and the bytes on disk. Hooks, options and language belong to the whole process, so
// tests that change them put them back. A few plain tests for texts and file names need no window.
const auto* const gEnv = ::testing::AddGlobalTestEnvironment(
    new apptest::AppTestEnvironment({"shell_test", LD_APP_RESOURCES, &registerTaxYear}));
// Empty until the environment has been set up, so it is for use inside tests and not in static
// initialisers.
const std::string& home() { return apptest::AppTestEnvironment::home(); }

// Returns the whole file, or an empty string if it cannot be opened. A test that compares two
// readings therefore has to know by other means that the file exists.
std::string slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// ---- texts and file names -----------------------------------------------------------------

TEST(StringTable, ParsesPagesCommentsAndEscapes) {
  // Covers the parser's rules: comments skipped, entries before the first page dropped, spaces
  // round id and text trimmed, lines without an equals sign ignored. The doubled backslash puts a
  // backslash and an n in the text, which the parser turns into a line break.
  const StringTable t = StringTable::parse(
      "# comment\n"
      "orphan = before any page\n"
      "[Main]\n"
      "  title =  Corvane  \n"
      "two = line one\\nline two\n"
      "percent = 100 % %@ %d\n"
      "noequals\n"
      "[Other]\n"
      "title = other page\n");
  // An empty optional means that the id must not be found, which is different from being found
  // with an empty text.
  struct Case { const char* page; const char* id; std::optional<std::string> want; };
  const Case cases[] = {
      {"Main", "title", "Corvane"},
      {"Main", "two", "line one\nline two"},
      {"Main", "percent", "100 % %@ %d"},
      {"Other", "title", "other page"},
      {"Main", "orphan", std::nullopt},
      {"Main", "noequals", std::nullopt},
      {"Missing", "title", std::nullopt},
  };
  for (const auto& c : cases) EXPECT_EQ(t.find(c.page, c.id), c.want) << c.page << "." << c.id;
}

// Every text has both languages: a missing translation shows an id on screen.
TEST(StringTable, BothLanguagesHaveTheSameIds) {
  // Collects page heading plus id for each entry of one language file. Ids are compared untrimmed,
  // so both files have to use the same spacing before the equals sign.
  auto ids = [](const std::string& file) {
    std::set<std::string> out;
    std::istringstream in(slurp(std::string(LD_APP_RESOURCES) + "/" + file));
    std::string line, page;
    while (std::getline(in, line)) {
      if (line.empty() || line[0] == '#') continue;
      if (line[0] == '[') { page = line; continue; }
      // An equals sign in the text itself does no harm, since the line is cut at the first one.
      if (auto eq = line.find('='); eq != std::string::npos) out.insert(page + line.substr(0, eq));
    }
    return out;
  };
  const auto en = ids("strings_English.txt"), fr = ids("strings_French.txt");
  // Guards the comparison that follows: two files that could not be read would give two equal
  // empty sets.
  EXPECT_GT(en.size(), 40u);
  EXPECT_EQ(en, fr);
}

TEST(Localization, FollowsLanguageShowsUnknownIds) {
  OptionsMgr::setLanguage("French");
  // The texts are loaded anew after the language is changed; the same pair of calls leads back to
  // English at the end.
  TaxLocalization::reload();
  EXPECT_EQ(TaxMessageBox::textForMessageID("Cancel"), "Annuler");
  EXPECT_EQ(tr2("titleNewFile"), QString::fromUtf8("Nouvelle déclaration"));
  OptionsMgr::setLanguage("English");
  TaxLocalization::reload();
  EXPECT_EQ(TaxMessageBox::textForMessageID("Cancel"), "Cancel");
  // An unknown id is shown as itself, which also lets ready-made text pass through. Percent signs
  // in such text are not treated as formats.
  EXPECT_EQ(tr2("noSuchId"), "noSuchId");
  EXPECT_EQ(TaxMessageBox::textForMessageID("Reply 50% %@ %d"), "Reply 50% %@ %d");
}

TEST(FileNames, ProposedNamesStayInTheirFolder) {
  // The slash member is what replaces a path separator. It defaults to an underscore, so most rows
  // leave it out.
  struct Case { const char* in; const char* want; char slash = '_'; };
  // Separators are replaced and a leading run of dots becomes underscores: "../A/B" with '-' gives
  // "__-A-B". Dots further in may stay, as in "___.._etc_passwd", because no separator is left
  // beside them. A colon becomes an underscore whatever the slash character is.
  const Case cases[] = {
      {"Acme_123456789RC0001.t213", "Acme_123456789RC0001.t213"},
      {"../../etc/passwd", "___.._etc_passwd"},
      {"a/b\\c", "a_b_c"},
      {"..", "__"},
      {".hidden", "_hidden"},
      {"", "Untitled"},
      {"tab\there", "tab_here"},
      {"Maple/Leaf:Works", "Maple-Leaf_Works", '-'},
      {"../A/B", "__-A-B", '-'},
      {"a/b", "a_b", '/'},  // a separator never stands for one
  };
  for (const auto& c : cases) {
    const std::string got = safeFileName(c.in, c.slash);
    EXPECT_EQ(got, c.want) << c.in;
    // The path is empty when the name would leave the folder, so this is asserted before the next
    // line dereferences it.
    ASSERT_TRUE(pathInFolder("/f", got)) << c.in;
    EXPECT_EQ(fs::path(*pathInFolder("/f", got)).parent_path(), "/f") << c.in;
  }
  EXPECT_FALSE(pathInFolder("/f", "../x"));
  EXPECT_FALSE(pathInFolder("/f", ".."));
}

// ---- the main window ----------------------------------------------------------------------

class ShellTest : public ::testing::Test {
protected:
  // Puts the scripted answers in place before the window is made. Answers are used up in order,
  // and an empty queue answers OK, so a test lists answers only where something other than OK is
  // wanted.
  void SetUp() override {
    TaxMessageBox::setAnswerer([this](const TaxMessageBox::Alert& a) {
      // The alert is recorded before its answer is chosen, so a test sees it whatever the answer
      // was.
      alerts.push_back(a);
      if (answers.empty()) return int(TaxMessageBox::OK);
      const int code = answers.front();
      answers.pop_front();
      return code;
    });
    window = std::make_unique<MainController>();
    // The panel returns savePath; while that is empty it acts like a cancelled panel. The name
    // proposed is kept for checking.
    window->setSavePanel([this](const std::string&, const std::string& proposed) -> std::optional<std::string> {
      proposals.push_back(proposed);
      return savePath;
    });
  }
  void TearDown() override {
    // Many DontSave answers are queued so that the queue cannot run dry here: an empty queue
    // answers OK, and for the save question OK means Save.
    answers.assign(50, TaxMessageBox::DontSave);
    window->closeAll();
    window.reset();
    TaxMessageBox::setAnswerer(nullptr);
  }

  // Selecting the form comes first, because the page views belong to its tab. The result is null
  // when the form has no tab.
  PageView* page(ReturnView& v, const std::string& form, const std::string& pageName) {
    v.selectFormInTabs(form);
    FormTab* tab = v.formTab(form);
    return tab ? tab->pageView(pageName) : nullptr;
  }
  // Reads copy 0 from the document. Missing and nil values both become an empty string, so a test
  // for "" does not tell them apart.
  static std::string value(ReturnView& v, const char* pageName, const char* cell) {
    auto val = v.document().cellValueInCopy(pageName, 0, cell);
    return val && !val->isNil() ? val->stringValue() : std::string();
  }
  // Types into a cell of a page view and commits, as a user would.
  static bool type(PageView* view, const char* cell, const char* text) {
    // False here means the cell could not be edited, for instance a calculated one; false from the
    // last line means the text was not accepted.
    if (!view || !view->beginEditing(cell) || !view->editor()) return false;
    // Whatever the cell held is selected, so the first key replaces it instead of adding to it.
    view->editor()->selectAll();
    QTest::keyClicks(view->editor(), text);
    return view->commitEditing();
  }

  std::unique_ptr<MainController> window;
  std::deque<int> answers;
  std::vector<TaxMessageBox::Alert> alerts;
  std::vector<std::string> proposals;
  std::optional<std::string> savePath;
};

TEST_F(ShellTest, StartsOnStartupViewWithYearInTitle) {
  EXPECT_EQ(window->windowTitle(), "Corvane T2 2013");
  EXPECT_EQ(window->mainCombo()->count(), 1);
  EXPECT_EQ(window->mainCombo()->itemText(0), "Start");
  EXPECT_EQ(window->currentTaxReturnView(), nullptr);
  EXPECT_FALSE(window->action("saveReturn")->isEnabled());
  // No return selected: the engine hears that no form has a tab.
  EXPECT_FALSE(window->mainUI()->isFormVisibleInTabs("T2"));
  EXPECT_EQ(window->action("saveReturn")->shortcut(), QKeySequence(QKeySequence::Save));
}

TEST_F(ShellTest, TypeSaveCloseReopen) {
  ReturnView* v = window->newTaxDocument();
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(window->currentTaxReturnView(), v);
  EXPECT_EQ(window->mainCombo()->count(), 2);
  EXPECT_FALSE(v->tabFormNames().empty());
  // The name of a form and the name of its page differ, so the form is looked up by its page. The
  // result is dereferenced directly, which expects a new return to have this page.
  const std::string form = *v->document().findFormName("T2_3");
  PageView* t23 = page(*v, form, "T2_3");
  ASSERT_NE(t23, nullptr);

  // Typing goes through the page view to the document, and the document recalculates the total
  // that depends on the cell before commitEditing returns.
  ASSERT_TRUE(type(t23, "Line340", "1000"));
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "1000");
  EXPECT_EQ(value(*v, "T2_3", "T2_3_72"), "1000");  // the dependent total follows
  // The list of diagnostics is brought up to date through the event loop, so the events have to
  // run before it is counted.
  QApplication::processEvents();
  EXPECT_GT(v->diagnosticsPane()->topLevelItemCount(), 0);  // the identification is incomplete
  EXPECT_TRUE(v->document().dirty());

  // A company name with slashes becomes part of the proposed file name, which must not contain
  // one.
  v->setCompanyName("Acme/../Widgets");
  savePath = home() + "/Documents/acme.t213";
  SaveResult r = window->saveDocument();
  EXPECT_EQ(r.outcome, SaveOutcome::Saved);
  ASSERT_EQ(proposals.size(), 1u);
  EXPECT_EQ(proposals[0].find('/'), std::string::npos) << proposals[0];
  EXPECT_TRUE(fs::exists(*savePath));
  EXPECT_FALSE(v->document().dirty());

  alerts.clear();
  // Saving has cleared the dirty flag, so closing has nothing to ask.
  EXPECT_TRUE(window->closeTaxDocument());
  EXPECT_TRUE(alerts.empty());  // unchanged: nothing asked
  EXPECT_EQ(window->mainCombo()->count(), 1);
  EXPECT_EQ(window->currentTaxReturnView(), nullptr);
  ASSERT_FALSE(window->recentFiles().empty());
  EXPECT_EQ(window->recentFiles().front(), *savePath);

  ASSERT_TRUE(window->openFile(*savePath, false));
  ReturnView* again = window->currentTaxReturnView();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(value(*again, "T2_3", "Line340"), "1000");
  EXPECT_EQ(value(*again, "T2_3", "T2_3_72"), "1000");
  // Loading recalculates cells too, and that must not count as a change by the user.
  EXPECT_FALSE(again->document().dirty());
  EXPECT_NE(again->formTab(form), nullptr);
}

// Three ways of opening a file that differ from the plain one: a file that is already open, a file
// rolled forward, and a file that is no return at all.
TEST_F(ShellTest, OpeningTwiceRollingForwardAndBadFiles) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Twice");
  savePath = home() + "/Documents/twice.t213";
  ASSERT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);

  alerts.clear();
  // The second opening is refused with a message, and the return already open stays the current
  // one.
  EXPECT_FALSE(window->openFile(*savePath, false));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, "This return is already open.");
  EXPECT_EQ(window->taxReturnsViewControllers().size(), 1u);
  EXPECT_EQ(window->currentTaxReturnView(), v);
  ASSERT_TRUE(window->closeTaxDocument());

  // The second argument asks for a roll forward. The new return counts as changed and has no file
  // name, so saving it cannot land on last year's file.
  ASSERT_TRUE(window->openFile(*savePath, true));
  ReturnView* rolled = window->currentTaxReturnView();
  ASSERT_NE(rolled, nullptr);
  EXPECT_TRUE(rolled->document().dirty());
  EXPECT_EQ(MainController::documents()->fileName(rolled->document()).value_or(""), "");
  answers = {TaxMessageBox::DontSave};
  ASSERT_TRUE(window->closeTaxDocument());

  const std::string bad = home() + "/Documents/bad.t213";
  std::ofstream(bad) << "not a return";
  alerts.clear();
  EXPECT_FALSE(window->openFile(bad, false));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  // A file that fails to load leaves no half-made return behind in the window.
  EXPECT_TRUE(window->taxReturnsViewControllers().empty());
}

// Rolling forward names, in its summary, last year's values that this year's cells cannot hold.
TEST_F(ShellTest, RollForwardSummarisesValuesNotCarried) {
  // Builds a file of the year before by hand. The extension and the YOR value both belong to 2012,
  // so opening it needs the conversion to this year.
  FileStructure file;
  file.startNewReturn();
  const std::pair<const char*, const char*> env[] = {
      {"YOR", "2012"},       {"FormsVersion", "2012.1"}, {"BN", "123456782RC0001"}, {"CompanyName", "Last Year Ltd"},
      {"Province", "5"},     {"PROVINCE", "ONTARIO"},    {"CompanyType", "1"},      {"FYStart", "2012.001"},
      {"FYEnd", "2012.366"}, {"FiscalYear", "2012"},     {"LanguageOfReturn", "0"}, {"ProvinceText", "Ontario"},
      {"POProvince", "ON"},  {"CountryCode", "CA"}};
  for (auto [k, value] : env) file.addEnvironmentValue(k, value);
  // Form, copy and page are opened in that order and have to be ended in the reverse order, as the
  // three calls below do.
  file.startFormDataInTab("T2_1", true, nullptr);
  file.startFormInstanceData(0);
  file.startPageData("T2_6");
  // Two values with different fates: 1234 is carried to this year's Line460, while -5 is refused
  // by Line465 and reported.
  file.setElementData("Line485", ElementData("1234", "0"));
  file.setElementData("DividendRefund", ElementData("-5", "0"));
  file.endPageData();
  file.endFormInstanceData();
  file.endFormData();
  const std::string path = home() + "/Documents/last.t212";
  ASSERT_TRUE(file.save(path));

  alerts.clear();
  ASSERT_TRUE(window->openFile(path, true));
  // One message sums up the roll forward. It lists the refused cell, with the old value and the
  // place it came from.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Message);
  EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("RollForwardValuesRefused")));
  EXPECT_TRUE(alerts[0].text.endsWith("\nT2_6.Line465: last year's value '-5' (T2_6.DividendRefund) is not a value "
                                      "this field can hold; the cell keeps its new-return value"))
      << alerts[0].text.toStdString();
  ReturnView* rolled = window->currentTaxReturnView();
  ASSERT_NE(rolled, nullptr);
  EXPECT_EQ(rolled->document().cellValueInCopy("T2_6", 0, "Line460")->stringValue(), "1234");
  answers = {TaxMessageBox::DontSave};
  ASSERT_TRUE(window->closeTaxDocument());
}

// Saving one return over the file of another open return is refused: the other's file stays.
TEST_F(ShellTest, SaveAsRefusesTheFileOfAnotherOpenReturn) {
  ReturnView* a = window->newTaxDocument();
  a->setCompanyName("First");
  savePath = home() + "/Documents/first.t213";
  ASSERT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);
  const std::string before = slurp(*savePath);
  ReturnView* b = window->newTaxDocument();
  b->setCompanyName("Second");
  alerts.clear();
  // The save panel still answers with the first return's file, since savePath has not changed. The
  // outcome is Cancelled and the second return stays changed.
  EXPECT_EQ(window->saveDocumentAs().outcome, SaveOutcome::Cancelled);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  // Comparing the bytes shows that the file was not even rewritten with equal contents in mind,
  // but left alone.
  EXPECT_EQ(slurp(*savePath), before);
  EXPECT_TRUE(b->document().dirty());
  // The current return may be saved again under its own file.
  window->selectReturn(a->documentID());
  EXPECT_EQ(window->saveDocumentAs().outcome, SaveOutcome::Saved);
}

// Around the file of a return: what a path is that is no file, a return open in another
// program, a file changed outside the program (the user chooses), a file changed on disk
// while open here (the user chooses), a read-only file.
TEST_F(ShellTest, FileGuardsAskOrRefuse) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Guarded");
  savePath = home() + "/Documents/guarded.t213";
  ASSERT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);
  struct stat st;
  ASSERT_EQ(::stat(savePath->c_str(), &st), 0);
  // The mask drops the file type bits; what remains has to be read and write for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // Closing lets go of the lock on the file, which the steps below take and release themselves.
  ASSERT_TRUE(window->closeTaxDocument());

  // Opening a pipe for reading waits until someone writes to it, so the kind of file has to be
  // found out before it is opened. A wrong order would hang this test.
  const std::string fifo = home() + "/Documents/pipe.t213";
  ::mkfifo(fifo.c_str(), 0600);
  struct Case {
    std::string path;
    const char* message;
  };
  // A folder, a pipe and a device each have their own message, followed by the path on a new line.
  for (const Case& c : {Case{home() + "/Documents", "NotAReturnFileFolder"}, Case{fifo, "NotAReturnFileFifo"},
       Case{"/dev/null", "NotAReturnFileDevice"}}) {
    alerts.clear();
    EXPECT_FALSE(window->openFile(c.path, false)) << c.path;
    ASSERT_EQ(alerts.size(), 1u) << c.path;
    EXPECT_EQ(alerts[0].text, TaxMessageBox::textForMessageID(c.message) + "\n" + QString::fromStdString(c.path));
  }

  // Held by another program: not opened.
  {
    // The lock lasts as long as this object. The braces end it before the file is opened again
    // below.
    auto other = ReturnFileLock::acquire(*savePath);
    ASSERT_NE(other, nullptr);
    alerts.clear();
    EXPECT_FALSE(window->openFile(*savePath, false));
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("ReturnOpenElsewhere")));
  }

  // One changed byte: asked; No leaves it closed, Yes opens it.
  const std::string good = slurp(*savePath);
  std::string plain = good;
  // Running HashAll a second time with a freshly initialised state undoes the first run. The
  // contents become readable, one letter is changed, and the second call puts them back into the
  // form kept on disk.
  HashAll(plain.data(), plain.size(), initHashkit(hashkitFileKey()));
  const std::size_t at = plain.find("Guarded");
  ASSERT_NE(at, std::string::npos);
  // One byte is replaced by one byte, so lengths and positions in the file stay as they were. The
  // company name reads "Xuarded" afterwards.
  plain[at] = 'X';
  HashAll(plain.data(), plain.size(), initHashkit(hashkitFileKey()));
  std::ofstream(*savePath, std::ios::binary | std::ios::trunc) << plain;
  alerts.clear();
  // In a yes-or-no question Cancel stands for No and OK for Yes.
  answers = {TaxMessageBox::Cancel};
  EXPECT_FALSE(window->openFile(*savePath, false));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::YesNo);
  EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("ChangedOutsideQuestion")));
  answers = {TaxMessageBox::OK};
  ASSERT_TRUE(window->openFile(*savePath, false));
  ReturnView* opened = window->currentTaxReturnView();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(opened->document().systemText("CompanyName"), "Xuarded");

  // Open here and held: another program cannot take it.
  EXPECT_EQ(ReturnFileLock::acquire(*savePath), nullptr);

  // Changed on disk while open: asked before it is replaced; No keeps the other program's file.
  std::ofstream(*savePath, std::ios::binary | std::ios::trunc) << good;
  opened->setCompanyName("Edited here");
  alerts.clear();
  // Here No makes the save fail rather than count as cancelled, and the file keeps what was
  // written to it from outside.
  answers = {TaxMessageBox::Cancel};
  EXPECT_EQ(window->saveDocument().outcome, SaveOutcome::Failed);
  ASSERT_FALSE(alerts.empty());
  EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("ChangedOnDiskQuestion")));
  EXPECT_EQ(slurp(*savePath), good);
  alerts.clear();
  // The same save with Yes goes through and replaces the contents.
  answers = {TaxMessageBox::OK};
  EXPECT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);
  EXPECT_NE(slurp(*savePath), good);

  // Read-only: refused with the reason; the file stays.
  ::chmod(savePath->c_str(), 0400);
  const std::string saved = slurp(*savePath);
  opened->setCompanyName("Again");
  alerts.clear();
  // The check comes before anything is written: the outcome is Failed, one alert gives the reason
  // and the contents are unchanged.
  EXPECT_EQ(window->saveDocument().outcome, SaveOutcome::Failed);
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(alerts[0].text.contains("is read-only")) << alerts[0].text.toStdString();
  EXPECT_EQ(slurp(*savePath), saved);
  ::chmod(savePath->c_str(), 0600);
}

// A file with a form that cannot be read: the user is told, and the file is never saved over
// without that form's values.
TEST_F(ShellTest, UnreadableFormsReportedFileKept) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Partly");
  // Takes the return's own data and appends a form called GONE, which this year does not have. The
  // rest of the file stays readable.
  FileStructure file;
  v->document().save(file);
  file.startFormDataInTab("GONE", true, nullptr);
  file.startFormInstanceData(0);
  file.startPageData("GONE");
  file.setElementData("X", ElementData("1", "0"));
  file.endPageData();
  file.endFormInstanceData();
  file.endFormData();
  const std::string path = home() + "/Documents/partly.t213";
  ASSERT_TRUE(file.save(path));
  answers = {TaxMessageBox::DontSave};
  // The return used to make the file is dropped without saving, so the file on disk is the only
  // copy.
  ASSERT_TRUE(window->closeTaxDocument());
  const std::string before = slurp(path);

  alerts.clear();
  // Opening still succeeds, with the forms that could be read. The alert is an error whose last
  // line names the one that was lost.
  ASSERT_TRUE(window->openFile(path, false));
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("FormsNotRead")));
  EXPECT_TRUE(alerts[0].text.endsWith("\nGONE")) << alerts[0].text.toStdString();
  ReturnView* opened = window->currentTaxReturnView();
  ASSERT_NE(opened, nullptr);
  // Without a file name Save has to ask for a path. That is what keeps the incomplete return from
  // replacing the complete file.
  EXPECT_EQ(MainController::documents()->fileName(opened->document()).value_or(""), "");
  opened->setCompanyName("Partly changed");
  savePath = std::nullopt;  // the save panel is cancelled
  EXPECT_EQ(window->saveDocument().outcome, SaveOutcome::Cancelled);
  EXPECT_EQ(slurp(path), before);
}

// Opens a file of this year that was written with older forms. The values have to arrive without
// any alert.
TEST_F(ShellTest, OlderFormsVersionOpensWithValues) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Older");
  ASSERT_TRUE(type(page(*v, *v->document().findFormName("T2_3"), "T2_3"), "Line340", "1000"));
  FileStructure file;
  v->document().save(file);
  // Set after the document has written its own values, so that the older version is the one found
  // in the file.
  file.addEnvironmentValue("FormsVersion", "2012.1");  // read through the converter
  const std::string path = home() + "/Documents/older.t213";
  ASSERT_TRUE(file.save(path));
  answers = {TaxMessageBox::DontSave};
  ASSERT_TRUE(window->closeTaxDocument());

  alerts.clear();
  ASSERT_TRUE(window->openFile(path, false));
  EXPECT_TRUE(alerts.empty());
  ReturnView* opened = window->currentTaxReturnView();
  ASSERT_NE(opened, nullptr);
  EXPECT_EQ(value(*opened, "T2_3", "Line340"), "1000");
  // The total is right as well as the typed cell, so the return was recalculated or the total
  // carried across the conversion.
  EXPECT_EQ(value(*opened, "T2_3", "T2_3_72"), "1000");
}

// Close and quit with a changed return: Save / Don't save / Cancel; only a finished save or
// "Don't save" lets the return go.
TEST_F(ShellTest, ClosingAChangedReturn) {
  struct Case {
    const char* name;
    std::vector<int> answers;
    std::optional<std::string> panel;  // what the save panel answers
    bool closed;
    bool errorShown;
  };
  const std::string good = home() + "/Documents/close.t213";
  // OK means Save in this question. The rows cover both ways in which saving can stop short: a
  // cancelled panel and a folder that does not exist. The return stays open in both.
  const Case cases[] = {
      {"cancel", {TaxMessageBox::Cancel}, std::nullopt, false, false},
      {"don't save", {TaxMessageBox::DontSave}, std::nullopt, true, false},
      {"save, panel cancelled", {TaxMessageBox::OK}, std::nullopt, false, false},
      {"save, write fails", {TaxMessageBox::OK}, home() + "/no/such/folder/x.t213", false, true},
      {"save", {TaxMessageBox::OK}, good, true, false},
  };
  for (const auto& c : cases) {
    ReturnView* v = window->newTaxDocument();
    ASSERT_NE(v, nullptr) << c.name;
    v->setCompanyName("Changed");
    ASSERT_TRUE(v->document().dirty()) << c.name;
    // The answers are set for each row, and the TearDown queue is not needed here because each row
    // closes its own return.
    answers.assign(c.answers.begin(), c.answers.end());
    savePath = c.panel;
    alerts.clear();
    const bool closed = window->closeTaxDocument();
    EXPECT_EQ(closed, c.closed) << c.name;
    ASSERT_FALSE(alerts.empty()) << c.name;
    EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::SaveQuestion) << c.name;
    bool error = false;
    // The question is the first alert; an error, if there is one, comes after it, so the whole
    // list is searched.
    for (auto& a : alerts) error = error || a.kind == TaxMessageBox::Kind::Error;
    EXPECT_EQ(error, c.errorShown) << c.name;
    EXPECT_EQ(window->taxReturnsViewControllers().size(), c.closed ? 0u : 1u) << c.name;
    // A return that stayed open must still be changed. It is then dropped, so that the next row
    // starts with no returns and its count of 0 or 1 holds.
    if (!c.closed) {
      EXPECT_TRUE(window->currentTaxReturnView()->document().dirty()) << c.name;
      answers.assign(1, TaxMessageBox::DontSave);
      EXPECT_TRUE(window->closeTaxDocument()) << c.name;
    }
  }
  EXPECT_TRUE(fs::exists(good));
}

// Text typed but not yet stored (the field not left) is saved by Save and asked for by Close.
TEST_F(ShellTest, TextTypedButNotLeftIsSavedAndAskedFor) {
  ReturnView* v = window->newTaxDocument();
  auto* name = v->findChild<QLineEdit*>("corpName");
  ASSERT_NE(name, nullptr);
  ASSERT_FALSE(v->document().dirty());
  // Key clicks change the text without leaving the field, so the document does not have the name
  // yet. Save is enabled all the same.
  QTest::keyClicks(name, "Acme Ltd");
  EXPECT_TRUE(window->action("saveReturn")->isEnabled());
  savePath = home() + "/Documents/typed.t213";
  // The command stores the pending text first and writes the file after that. In the other order
  // the name would be missing from the file.
  window->action("saveReturn")->trigger();
  EXPECT_TRUE(fs::exists(*savePath));
  EXPECT_EQ(v->document().systemText("CompanyName"), "Acme Ltd");
  EXPECT_FALSE(v->document().dirty());

  QTest::keyClicks(v->findChild<QLineEdit*>("city"), "Halifax");
  answers = {TaxMessageBox::Cancel};
  alerts.clear();
  // Closing stores the pending text too before it looks for changes; otherwise nothing would be
  // asked and "Halifax" would be lost.
  EXPECT_FALSE(window->closeTaxDocument());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::SaveQuestion);
  // Cancel stops the closing, but the text has been stored by then and stays in the document.
  EXPECT_EQ(v->document().systemText("CoCity"), "Halifax");

  // A cell being edited: Save is offered and stores it.
  ASSERT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);
  PageView* t23 = page(*v, *v->document().findFormName("T2_3"), "T2_3");
  // The same rule for a cell of a form: its editor is still open when Save is triggered, and 777
  // has to reach the document.
  ASSERT_TRUE(t23 && t23->beginEditing("Line340"));
  t23->editor()->selectAll();
  QTest::keyClicks(t23->editor(), "777");
  EXPECT_TRUE(window->action("saveReturn")->isEnabled());
  window->action("saveReturn")->trigger();
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "777");
  EXPECT_FALSE(v->document().dirty());
}

// Two returns are open and one is changed, so one question is asked. Cancel has to keep both open,
// the unchanged one included.
TEST_F(ShellTest, QuitChangedReturnCancelKeepsItOpen) {
  window->newTaxDocument();
  ReturnView* changed = window->newTaxDocument();
  changed->setCompanyName("Changed");
  answers = {TaxMessageBox::Cancel};
  EXPECT_FALSE(window->close());
  EXPECT_EQ(window->taxReturnsViewControllers().size(), 2u);
  answers = {TaxMessageBox::DontSave};
  // One DontSave is enough, since the unchanged return closes without a question.
  EXPECT_TRUE(window->close());
  EXPECT_TRUE(window->taxReturnsViewControllers().empty());
}

TEST_F(ShellTest, FormRemovalAndProvinceChangeAskFirst) {
  ReturnView* v = window->newTaxDocument();
  const std::string form = *v->document().findFormName("T2_3");
  // A required form cannot go.
  v->selectFormInTabs(form);
  EXPECT_FALSE(v->canRemoveForm());

  // Add a form through the form manager's search.
  v->formSearch()->setText("S1");
  ASSERT_GT(v->formManagerList()->count(), 0);
  std::string optional;
  // Looks for the first form in the search results that the return does not hold yet. The item's
  // UserRole data is the form's name, as distinct from the text shown.
  for (int i = 0; i < v->formManagerList()->count() && optional.empty(); ++i) {
    const std::string n = v->formManagerList()->item(i)->data(Qt::UserRole).toString().toStdString();
    if (!v->document().isFormLoaded(n)) optional = n;
  }
  ASSERT_FALSE(optional.empty());
  ASSERT_TRUE(v->addForm(optional));
  ASSERT_TRUE(v->selectFormInTabs(optional));
  // Whether the form found can be removed depends on the year's catalogue, so the rest is skipped
  // and not failed.
  if (!v->canRemoveForm()) GTEST_SKIP() << optional << " is required";

  // Each question is answered with Cancel first, to see that nothing has changed, and then with
  // OK.
  answers = {TaxMessageBox::Cancel};
  EXPECT_FALSE(v->removeForm(optional));
  EXPECT_TRUE(v->document().isFormLoaded(optional));
  answers = {TaxMessageBox::OK};
  EXPECT_TRUE(v->removeForm(optional));
  EXPECT_FALSE(v->document().isFormLoaded(optional));
  EXPECT_EQ(v->formTab(optional), nullptr);

  const std::string before = v->document().province();
  answers = {TaxMessageBox::Cancel};
  // The argument is a province code. After Cancel the province is compared with the one noted
  // before, after OK it has to be different.
  EXPECT_FALSE(v->setProvinceOfReturn(1));
  EXPECT_EQ(v->document().province(), before);
  answers = {TaxMessageBox::OK};
  EXPECT_TRUE(v->setProvinceOfReturn(1));
  EXPECT_NE(v->document().province(), before);
}

// A new province of return: the forms only the old one offers go (with their tabs), the
// forms both offer keep their values, and the new province's required forms come.
TEST_F(ShellTest, ProvinceChangeKeepsOnlyItsForms) {
  ReturnView* v = window->newTaxDocument();
  DocumentImpl& doc = v->document();
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  const std::string alberta = "Alberta";
  // A value is typed into a form before the change, to show that kept forms keep their contents.
  ASSERT_TRUE(type(page(*v, *doc.findFormName("T2_3"), "T2_3"), "Line340", "2500"));
  std::vector<std::string> onlyOld;
  std::map<std::string, FormDocElement*> both;
  // Sorts the loaded forms into those the new province lacks and those it also offers. For the
  // second kind the element pointers are kept, so that a form removed and made again would be
  // noticed.
  for (const auto& [name, f] : doc.loadedForms())
    if (!cat->formForProvince(alberta, name, "")) onlyOld.push_back(name);
    else both[name] = doc.findForm(name);
  // Both groups have to have members, or the loops below would pass without checking anything.
  ASSERT_FALSE(onlyOld.empty());
  ASSERT_FALSE(both.empty());
  // Each loaded form gets a tab, so that a missing tab later means it was taken away and not that
  // it was never there.
  v->addTabsForLoadedForms();
  answers = {TaxMessageBox::OK};
  ASSERT_TRUE(v->setProvinceOfReturn(ProvinceCodeMapping::getOurProvCodeFromProvName(alberta)));
  for (const auto& name : onlyOld) {
    EXPECT_FALSE(doc.isFormLoaded(name)) << name;
    EXPECT_EQ(v->formTab(name), nullptr) << name;
  }
  // The new province's required forms have to be there whether they were kept or added.
  for (const auto& f : cat->requiredFormsForProvince(alberta, ""))
    EXPECT_TRUE(doc.isFormLoaded(f->name())) << f->name();
  // The forms both offer are the very same forms, not removed and made again.
  for (const auto& [name, f] : both) EXPECT_EQ(doc.findForm(name), f) << name;
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "2500");
}

TEST_F(ShellTest, CopiesAndZoom) {
  ReturnView* v = window->newTaxDocument();
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  std::string multiple;
  // Picks the first form that is visible, optional and allows more than one copy, so the test does
  // not depend on a certain form's name.
  for (auto& f : cat->allFormsForProvince(v->document().province(), ""))
    if (f && f->visible() && f->bAllowMultipleInstances() && !f->isRequired()) {
      multiple = f->name();
      break;
    }
  ASSERT_FALSE(multiple.empty());
  ASSERT_TRUE(v->addForm(multiple));
  FormTab* tab = v->formTab(multiple);
  ASSERT_NE(tab, nullptr);
  auto* add = tab->findChild<QPushButton*>("addCopy");
  auto* remove = tab->findChild<QPushButton*>("removeCopy");
  auto* copies = tab->findChild<QTabBar*>("copies");
  ASSERT_TRUE(add && remove && copies);
  FormDocElement* form = v->document().findForm(multiple);
  // The new copy becomes the current one. Copies count from 0 inside the program, so the second is
  // instance 1, but its tab reads " - 2".
  add->click();
  EXPECT_EQ(form->instanceCount(), 2);
  EXPECT_EQ(copies->count(), 2);
  EXPECT_EQ(tab->currentInstance(), 1);
  EXPECT_TRUE(copies->tabText(1).endsWith(" - 2")) << copies->tabText(1).toStdString();
  // Removing a copy asks first. Cancel leaves both, OK leaves one.
  answers = {TaxMessageBox::Cancel};
  remove->click();
  EXPECT_EQ(form->instanceCount(), 2);
  answers = {TaxMessageBox::OK};
  remove->click();
  EXPECT_EQ(form->instanceCount(), 1);
  EXPECT_EQ(copies->count(), 1);

  const std::string t2 = *v->document().findFormName("T2_3");
  PageView* view = page(*v, t2, "T2_3");
  ASSERT_NE(view, nullptr);
  window->setZoomFactor(2.0);
  // The page view is fetched again after the zoom change, so the checks look at the view now in
  // use.
  view = page(*v, t2, "T2_3");
  EXPECT_DOUBLE_EQ(view->zoomFactor(), 2.0);
  EXPECT_EQ(view->size(), view->sizeAtZoom(2.0));
}

TEST_F(ShellTest, ZoomStopsExactlyAtItsBounds) {
  struct Case { int ins, outs; double want; };
  // One step is 0.2, with limits of 0.6 and 3.0. Ten steps in reach 3.0 exactly and twenty stay
  // there; from 3.0 twelve steps out lead to 0.6. Three in and three out have to return to 1.0.
  const Case cases[] = {{1, 0, 1.2}, {10, 0, 3.0}, {20, 0, 3.0}, {0, 2, 0.6}, {0, 5, 0.6}, {10, 12, 0.6}, {3, 3, 1.0}};
  for (const auto& c : cases) {
    window->setZoomFactor(1.0);
    for (int i = 0; i < c.ins; ++i) window->performZoomIn();
    for (int i = 0; i < c.outs; ++i) window->performZoomOut();
    // Steps of 0.2 have no exact binary form, so small rounding differences are allowed.
    EXPECT_NEAR(window->zoomFactor(), c.want, 1e-9) << c.ins << " in, " << c.outs << " out";
  }
}

TEST_F(ShellTest, PrintsCurrentFormToNamedPdf) {
  ReturnView* v = window->newTaxDocument();
  // The name holds a parent folder and a slash, to see that the PDF still lands directly in the
  // PDF folder.
  v->setCompanyName("../A/B");
  v->selectFormInTabs(*v->document().findFormName("T2_3"));
  std::vector<std::string> opened;
  // Replaces the opener, so that the path is recorded and no viewer is started.
  window->setFileOpener([&](const std::string& p) { opened.push_back(p); });
  auto path = window->printCurrentForm();
  ASSERT_TRUE(path);
  EXPECT_TRUE(window->statusText().contains(QString::fromStdString(*path))) << window->statusText().toStdString();
  EXPECT_EQ(fs::path(*path).parent_path(), fs::path(OptionsMgr::pdfFileFolder()));
  // Searching backwards from position 0 can match at the start only, which makes this a test for a
  // prefix.
  EXPECT_EQ(slurp(*path).rfind("%PDF", 0), 0u);
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], *path);
}

// Pages of a PDF file written by the page printer.
int pdfPageCount(const std::string& pdf) {
  // Counts the page objects by their text. "/Type /Pages", the node that groups pages, begins the
  // same way, so 12 characters are compared to leave it out. This works because the printer writes
  // these objects uncompressed and with this spacing.
  int n = 0;
  for (size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1))
    n += pdf.compare(at, 12, "/Type /Pages") != 0;
  return n;
}

TEST_F(ShellTest, PrintingTheCurrentFormPrintsEveryCopy) {
  ReturnView* v = window->newTaxDocument();
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  std::string multiple;
  for (auto& f : cat->allFormsForProvince(v->document().province(), ""))
    if (f && f->visible() && f->bAllowMultipleInstances() && !f->isRequired()) {
      multiple = f->name();
      break;
    }
  ASSERT_TRUE(v->addForm(multiple));
  FormDocElement* form = v->document().findForm(multiple);
  // Counted before the second copy is added, so it is the number of pages of one copy.
  const size_t onePerCopy = form->getPrintablePages(true).size();
  ASSERT_GT(onePerCopy, 0u);
  v->formTab(multiple)->findChild<QPushButton*>("addCopy")->click();
  ASSERT_EQ(form->instanceCount(), 2);
  v->selectFormInTabs(multiple);
  window->setFileOpener([](const std::string&) {});
  auto path = window->printCurrentForm();
  ASSERT_TRUE(path);
  // The print has to hold the pages of both copies, although one copy at a time is shown.
  EXPECT_EQ(pdfPageCount(slurp(*path)), static_cast<int>(2 * onePerCopy));
}

TEST_F(ShellTest, LanguageSwitchesEveryWindowText) {
  ReturnView* v = window->newTaxDocument();
  // The window stays open while the language changes, so existing menus, buttons and headings have
  // to be given new texts.
  window->toggleLanguage();
  EXPECT_EQ(window->action("saveReturn")->text(), "&Enregistrer");
  EXPECT_EQ(window->mainCombo()->itemText(0), "Accueil");
  EXPECT_EQ(window->startupView()->newButton()->text(), QString::fromUtf8("Nouvelle déclaration"));
  EXPECT_TRUE(window->windowTitle().endsWith(" - Corvane T2 2013")) << window->windowTitle().toStdString();
  EXPECT_EQ(v->diagnosticsPane()->headerItem()->text(0), QString::fromUtf8("Gravité"));
  // Switches back, which checks the other direction and leaves English for the next test.
  window->toggleLanguage();
  EXPECT_EQ(window->action("saveReturn")->text(), "&Save");
  EXPECT_EQ(v->diagnosticsPane()->headerItem()->text(0), "Severity");
}

TEST_F(ShellTest, EngineMessagesShownUnlessIds) {
  // Text that is no known id is shown word for word: the percent signs are not formats and the
  // argument is not inserted. The second message is an id and becomes its text.
  window->mainUI()->showTaxMessageDialog("Reply: 100% %@ %d", {"ARGS"});
  window->mainUI()->showTaxMessageDialog("AlreadyOpenFile", {});
  ASSERT_EQ(alerts.size(), 2u);
  EXPECT_EQ(alerts[0].text, "Reply: 100% %@ %d");
  EXPECT_EQ(alerts[1].text, "This return is already open.");
  // The engine gets the barcode item that prints a return's barcode pages.
  ReturnView* v = window->newTaxDocument();
  EXPECT_NE(window->mainUI()->barCodeItemForDocument(v->document()), nullptr);
}

TEST_F(ShellTest, DiagnosticJumpsToItsCell) {
  ReturnView* v = window->newTaxDocument();
  QApplication::processEvents();
  v->refreshDiagnostics();
  QTreeWidget* pane = v->diagnosticsPane();
  ASSERT_GT(pane->topLevelItemCount(), 0);
  // Finds a row that names a cell on a form with a tab. Column 0 carries the page name and column
  // 1 the cell name in their UserRole data.
  QTreeWidgetItem* target = nullptr;
  for (int i = 0; i < pane->topLevelItemCount() && !target; ++i) {
    auto* item = pane->topLevelItem(i);
    const auto pageName = item->data(0, Qt::UserRole).toString().toStdString();
    auto form = v->document().findFormName(pageName);
    if (form && v->formTab(*form) && !item->data(1, Qt::UserRole).toString().isEmpty()) target = item;
  }
  // Errors first, then cautions, then information; each row names its diagnostic; the lines
  // under a row say what to do at each target.
  auto rank = [](const QString& sev) { return sev == "Error" ? 0 : sev == "Caution" ? 1 : 2; };
  // Comparing neighbours is enough to show that the whole list is in order; equal ranks may stand
  // side by side.
  for (int i = 1; i < pane->topLevelItemCount(); ++i)
    EXPECT_LE(rank(pane->topLevelItem(i - 1)->text(0)), rank(pane->topLevelItem(i)->text(0))) << i;
  for (int i = 0; i < pane->topLevelItemCount(); ++i) {
    EXPECT_TRUE(pane->topLevelItem(i)->text(1).endsWith("]")) << pane->topLevelItem(i)->text(1).toStdString();
    for (int c = 0; c < pane->topLevelItem(i)->childCount(); ++c)
      EXPECT_FALSE(pane->topLevelItem(i)->child(c)->text(1).isEmpty());
  }
  if (!target) GTEST_SKIP() << "no diagnostic of this return names a cell of a shown page";
  // Emits what the tree emits when a row is activated, so the window's own handler does the jump.
  Q_EMIT pane->itemActivated(target, 0);
  const std::string pageName = target->data(0, Qt::UserRole).toString().toStdString();
  const std::string form = *v->document().findFormName(pageName);
  EXPECT_EQ(v->currentForm(), form);
}

TEST_F(ShellTest, IdentificationTabWritesTheReturnsValues) {
  ReturnView* v = window->newTaxDocument();
  T2IDController* tab = v->identificationTab();
  ASSERT_NE(tab, nullptr);
  // setText does not emit editingFinished, which is the signal that makes the tab check and store
  // the entry, so it is emitted by hand.
  auto enter = [&](const char* property, const char* text) {
    QLineEdit* f = tab->field(property);
    ASSERT_NE(f, nullptr) << property;
    f->setText(QString::fromUtf8(text));
    Q_EMIT f->editingFinished();
  };
  auto sys = [&](const char* name) { return v->document().systemText(name); };

  EXPECT_EQ(tab->field("fromTo")->placeholderText(), "YYYYMMDD");  // an empty date shows its format
  enter("corpName", "Maple Widgets Ltd.");
  enter("fromFiscal", "20120401");
  enter("fromTo", "20130331");
  EXPECT_EQ(sys("CompanyName"), "Maple Widgets Ltd.");
  EXPECT_EQ(v->taxReturnDisplayText().toStdString().find("Maple Widgets"), 0u);
  // A date is stored as the year plus the day of the year in thousandths. April 1 of the leap year
  // 2012 is day 31 + 29 + 31 + 1 = 92, and March 31, 2013 is day 90.
  EXPECT_EQ(std::atof(sys("FYStart").c_str()), 2012.092);
  EXPECT_EQ(std::atof(sys("FYEnd").c_str()), 2013.090);
  // April 1, 2012 to March 31, 2013 counts both ends and has no leap day in it.
  EXPECT_EQ(sys("DaysinFY"), "365");
  EXPECT_TRUE(v->document().dirty());

  // A date the return's year does not allow is refused with a message naming the allowed
  // dates; the typed text stays, marked, its tooltip saying why.
  alerts.clear();
  // The year 1999 lies before the first date allowed. The stored end of the year is cleared and
  // the number of days falls to 0, so no later step uses the old period.
  enter("fromTo", "19990101");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_TRUE(alerts[0].text.contains("2011/01/01 - 2014/10/31")) << alerts[0].text.toStdString();
  EXPECT_EQ(std::atof(sys("FYEnd").c_str()), 0.0);
  EXPECT_EQ(sys("DaysinFY"), "0");
  EXPECT_EQ(tab->field("fromTo")->text(), "19990101");
  EXPECT_TRUE(tab->field("fromTo")->property("idError").toBool());
  EXPECT_TRUE(tab->field("fromTo")->toolTip().contains("2011-01-01")) << tab->field("fromTo")->toolTip().toStdString();

  // A province chosen in the tab asks first; refused, the return keeps its own.
  const std::string before = v->document().province();
  QComboBox* province = tab->choice("provinceOfReturn");
  ASSERT_NE(province, nullptr);
  int other = -1;
  // Looks for an entry other than the current province. The data and the text are both compared,
  // because the return may store either form of the name.
  for (int i = 0; i < province->count() && other < 0; ++i)
    if (!province->itemData(i).toString().isEmpty() && province->itemData(i).toString().toStdString() != before &&
        province->itemText(i).toStdString() != before)
      other = i;
  ASSERT_GE(other, 0);
  alerts.clear();
  answers = {TaxMessageBox::Cancel};
  // setCurrentIndex would not emit activated, which stands for a choice made by the user, so the
  // signal is emitted directly.
  Q_EMIT province->activated(other);
  EXPECT_EQ(alerts.size(), 1u);
  EXPECT_EQ(v->document().province(), before);

  QAction* prefs = window->action("preferences");
  ASSERT_NE(prefs, nullptr);
  EXPECT_FALSE(prefs->shortcut().isEmpty());
  // A missing translation would show the id itself as the menu text.
  EXPECT_NE(prefs->text(), "preferences");
}

// ---- filing, menus, the open-returns list and the two windows ------------------------------

TEST_F(ShellTest, SummaryTableShowsT2Amounts) {
  // A table without a return has no rows and answers any cell with an empty text.
  SummaryTableDataSource empty;
  EXPECT_EQ(empty.numberOfRows(), 0);
  EXPECT_EQ(empty.objectValue(1, 1), "");

  ReturnView* v = window->newTaxDocument();
  SummaryTableDataSource* table = v->summaryTable();
  ASSERT_NE(table, nullptr);
  PageView* t28 = page(*v, *v->document().findFormName("T2_8"), "T2_8");
  ASSERT_NE(t28, nullptr);
  ASSERT_TRUE(type(t28, "Line708", "5000"));
  ASSERT_EQ(table->numberOfRows(), 5);
  struct Case { int column, row; const char* want; };
  // Row 0 holds the heading. The last two cells lie outside the table, in row 5 and in column 4,
  // and have to give an empty text and not fail.
  const Case owing[] = {
      {1, 0, ""}, {2, 0, "Federal"}, {3, 0, ""},
      {1, 1, "Net income"}, {2, 1, "0"},
      {1, 2, "Taxable income"}, {2, 2, "0"},
      {1, 3, "Total tax payable"}, {2, 3, "5,000"},
      {1, 4, "Balance unpaid"}, {2, 4, "5,000"}, {3, 4, ""},
      {1, 5, ""}, {4, 1, ""},
  };
  for (const auto& c : owing) EXPECT_EQ(table->objectValue(c.column, c.row).toStdString(), c.want) << c.column << "," << c.row;
  // Credits above the tax turn the last row into the refund; the view's model follows.
  ASSERT_TRUE(type(t28, "Line792", "8000"));
  // 8,000 of credits against 5,000 of tax leaves 3,000, and the label changes with the sign. The
  // amount itself is shown without one.
  EXPECT_EQ(table->objectValue(1, 4), "Refund");
  EXPECT_EQ(table->objectValue(2, 4), "3,000");
  // The Qt model counts columns from 0 and objectValue from 1, so column 1 here is column 2 above.
  EXPECT_EQ(table->data(table->index(4, 1), Qt::DisplayRole).toString(), "3,000");
  window->toggleLanguage();
  EXPECT_EQ(table->objectValue(1, 4), "Remboursement");
  window->toggleLanguage();
}

TEST_F(ShellTest, CreateCifReportsStopsNoFakeSuccess) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Cor Test");
  savePath = home() + "/Documents/cor.t213";
  // Goes through the stages that can stop the filing file, in the order in which they are met: an
  // amended return, red diagnostics, forms that the map does not file, and last a return that gets
  // through.
  const fs::path cifFolder = OptionsMgr::cifFileFolder();
  auto corFiles = [&] {
    int n = 0;
    std::error_code ec;
    // With an error code the iterator does not throw, so a folder that has not been made yet
    // counts as 0 files.
    for (auto it = fs::directory_iterator(cifFolder, ec); !ec && it != fs::directory_iterator(); ++it)
      n += it->path().extension() == ".cor";
    return n;
  };
  // Marked amended: refused after the save, before any text is made.
  v->document().setAppSystemValue("bAmendedCorp", "1");
  alerts.clear();
  EXPECT_FALSE(window->createCorFile());
  // The return has been saved although no filing file was made, which shows that saving comes
  // first.
  EXPECT_TRUE(fs::exists(*savePath));
  EXPECT_EQ(v->document().systemText("ProductCode"), "072J");
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  EXPECT_TRUE(alerts[0].text.contains("amended"));
  v->document().setAppSystemValue("bAmendedCorp", "0");

  // Red diagnostics stop it with an error; no ".cor" file, no transmission offered.
  ASSERT_TRUE(MainController::redDiagExist(v->document()));
  alerts.clear();
  window->processCIF();
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  EXPECT_TRUE(alerts[0].text.contains("red diagnostics"));
  // Counting the files shows that a refusal leaves nothing behind, not even an unfinished file.
  EXPECT_EQ(corFiles(), 0);

  // Without them, the filing map makes the text. While the year's map lacks the top group of a
  // form the return holds, that is an error naming the form, never the question that follows a
  // written file.
  registerYearMaps();
  auto map = std::dynamic_pointer_cast<MapClass>(ClassRegistry::shared().find("T2CIFT22013"));
  ASSERT_TRUE(map);
  std::string notFiled;
  // Takes the first form from the map's pending groups that can be added to this return. If none
  // can, notFiled stays empty and that stage is left out.
  for (const auto& group : map->definition().pending)
    for (const auto& form : group.forms)
      if (notFiled.empty() && v->addForm(form)) notFiled = form;
  ErrorManagerImpl& errors = v->document().errorManager();
  auto clearRedDiagnostics = [&] {
    // Removing diagnostics may have to be repeated, so it goes on while red ones are left. Five
    // rounds are the limit, and the assertion after the call reports what remains.
    for (int round = 0; round < 5 && MainController::redDiagExist(v->document()); ++round)
      for (const auto& d : errors.getErrors(false))
        if (d && d->severity() && *d->severity() == "Error" && d->page()) errors.unRegisterPageDiagnostics(*d->page());
  };
  clearRedDiagnostics();
  ASSERT_FALSE(MainController::redDiagExist(v->document()));
  if (!notFiled.empty()) {
    alerts.clear();
    // The queue would otherwise answer OK, which is a yes to the transmission.
    answers = {TaxMessageBox::Cancel};  // NO to the transmission, should it be asked
    window->processCIF();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
    EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("CorNotCreated")));
    EXPECT_TRUE(alerts[0].text.contains(QString::fromStdString(notFiled))) << alerts[0].text.toStdString();
    EXPECT_EQ(corFiles(), 0);
  }

  // Without those forms the file is written, then the question; the forms that no top group
  // files (Ontario's schedule 500, the administrative pages) stay and stop nothing.
  const auto stopping = formsWithoutTopGroup(map->definition(), &v->document());
  // The list is empty exactly when no pending form could be added, so the two ways of finding such
  // forms agree.
  EXPECT_EQ(stopping.empty(), notFiled.empty());
  for (const auto& form : stopping) v->document().removeFormByMode(form, 1, false);
  for (const char* kept : {"S500", "EFileInformation", "Diags"}) EXPECT_TRUE(v->document().isFormLoaded(kept)) << kept;
  // Removing forms can change the diagnostics again, so they are cleared once more before the last
  // attempt.
  clearRedDiagnostics();
  alerts.clear();
  answers = {TaxMessageBox::Cancel};
  window->processCIF();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::YesNo) << alerts[0].text.toStdString();
  ASSERT_EQ(corFiles(), 1);
  for (auto it = fs::directory_iterator(cifFolder); it != fs::directory_iterator(); ++it) {
    if (it->path().extension() != ".cor") continue;
    const std::string text = slurp(it->path().string());
    // The literal is split because a hex escape takes in all hex digits that follow: "\x1d1" would
    // be read as one longer number.
    EXPECT_EQ(text.rfind("200\x1d" "1\n", 0), 0u) << text.substr(0, 40);
    EXPECT_NE(text.find("\n002Cor Test\n"), std::string::npos);
    // The text ends with the letters EOD and has no line break after them.
    EXPECT_EQ(text.substr(text.size() - 4), "\nEOD");
  }
}

TEST_F(ShellTest, CorFilesInCifFolderFailedWritesFail) {
  // The name asks for a folder two levels up, yet the file has to be in the filing folder itself.
  auto path = window->saveFilingText("R1\nEOD\n", "../../123456789RC0001.cor");
  ASSERT_TRUE(path);
  EXPECT_EQ(fs::path(*path).parent_path(), fs::path(OptionsMgr::cifFileFolder()));
  EXPECT_EQ(slurp(*path), "R1\nEOD\n");
  EXPECT_EQ(fs::status(*path).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  // The folder is a file: nothing can be written, and nothing is answered.
  const std::string blocked = home() + "/blocked";
  // A plain file takes the place of a folder, so no folder can be made beneath it and the write
  // has to fail.
  std::ofstream(blocked) << "x";
  const std::string before = OptionsMgr::cifFileFolder();
  OptionsMgr::setCifFileFolder(blocked + "/cif");
  EXPECT_FALSE(window->saveFilingText("R1\n", "a.cor"));
  // The folder option is shared with later tests and is put back.
  OptionsMgr::setCifFileFolder(before);
}

TEST_F(ShellTest, GifiImportFailuresAreReportedAsFailures) {
  ReturnView* v = window->newTaxDocument();
  // Cleared so that a failed import which changed the return would show up in the check at the
  // end.
  v->document().setDirty(false);
  const std::string bad = home() + "/Documents/bad.gfi";
  std::ofstream(bad) << "not a gifi line\n";
  // The two paths fail at different points: one file has lines that cannot be read, the other does
  // not exist. The user gets the same kind of error for both.
  for (const std::string& path : {bad, home() + "/Documents/missing.gfi"}) {
    alerts.clear();
    EXPECT_FALSE(window->importGIFIFromPath(path)) << path;
    ASSERT_EQ(alerts.size(), 1u) << path;
    EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
    EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("gifiImportFailed")));
    EXPECT_FALSE(alerts[0].text.contains(TaxMessageBox::textForMessageID("gifiImportCompleted")));
  }
  EXPECT_FALSE(v->document().dirty());
  // The command runs its panel on the current return; a cancelled panel imports nothing.
  int asked = 0;
  // Returning nothing is what a cancelled panel does. The counter shows that the panel was really
  // asked.
  window->setGifiPanel([&](const std::string&) -> std::optional<std::string> { ++asked; return std::nullopt; });
  alerts.clear();
  window->importGIFIFile();
  EXPECT_EQ(asked, 1);
  EXPECT_TRUE(alerts.empty());
}

TEST(OpenPanel, ListsTheFilesOfItsContext) {
  const std::string dir = home();
  struct Case { int context; const char* file; bool shown; };
  // Context 0 lists .t213 and context 1 also .t212, both in lower case only, while context 2 takes
  // .gfi and .gifi in any case. A name without a dot has no extension and is left out. The row
  // with an empty name is the folder itself, which has to stay visible so that one can move
  // through folders.
  const Case cases[] = {
      {0, "a.t213", true}, {0, "a.t212", false}, {0, "a.T213", false},
      {1, "a.t212", true}, {1, "a.t213", true}, {1, "a.t211", false},
      {2, "a.gfi", true}, {2, "a.GIFI", true}, {2, "a.Gfi", true}, {2, "a.t213", false}, {2, "gfi", false},
      {7, "a.t213", false}, {0, "", true},
  };
  for (const auto& c : cases)
    EXPECT_EQ(MainController::panelShouldShowFilename(c.context, (fs::path(dir) / c.file).string()), c.shown)
        << c.context << " " << c.file;
}

TEST_F(ShellTest, MenuItemsFollowTheirEnablingRules) {
  // The hooks set below capture this test's locals: the shell's own come back however it ends.
  struct Restore {
    ShellHooks saved = ShellHooks::shared();
    ~Restore() { ShellHooks::shared() = saved; }
  } restore;
  // An action that is missing is reported and counts as disabled, so a misspelt name cannot pass
  // as a disabled item.
  auto enabled = [&](const char* name) {
    QAction* a = window->action(name);
    EXPECT_NE(a, nullptr) << name;
    return a && a->isEnabled();
  };
  // The items are enabled or disabled when their menu is about to show. Emitting that signal for
  // each menu brings them up to date without opening any.
  auto refresh = [&] {
    for (QMenu* m : window->menuBar()->findChildren<QMenu*>()) Q_EMIT m->aboutToShow();
  };
  // Without hooks there is no print dialog, preview or format editor, and the items that need one
  // have to be disabled.
  ShellHooks::shared().printReturn = nullptr;
  ShellHooks::shared().printPreview = nullptr;
  ShellHooks::shared().editPrintFormats = nullptr;
  refresh();
  // The member called none is the expected state of the action in both tables below, with and
  // without a return.
  struct Case { const char* action; bool none; };
  const Case noReturn[] = {
      {"saveReturn", false}, {"saveReturnAs", false}, {"closeReturn", false}, {"printReturn", false},
      {"printForm", false}, {"rollForward", true}, {"newReturn", true}, {"netFile", true},
      {"importGIFI", false}, {"cifWebPage", false}, {"pensionOptimization", false}, {"linkReturns", false},
      {"unlinkReturns", false}, {"printFormats", false}, {"zoomIn", true}, {"zoomOut", false}, {"preferences", true},
  };
  for (const auto& c : noReturn) EXPECT_EQ(enabled(c.action), c.none) << c.action;

  ReturnView* v = window->newTaxDocument();
  int printed = 0;
  ShellHooks::shared().printReturn = [&](QWidget*, DocumentImpl&, const std::string&) { ++printed; };
  refresh();
  // A new return has no changes, so Save is off while Save As is on. Print is on because its hook
  // has just been set; preview still has none.
  const Case withReturn[] = {
      {"saveReturn", false}, {"saveReturnAs", true}, {"closeReturn", true}, {"printReturn", true},
      {"printForm", true}, {"importGIFI", true}, {"cifWebPage", true}, {"pensionOptimization", false},
      {"linkReturns", false}, {"printPreview", false},
  };
  for (const auto& c : withReturn) EXPECT_EQ(enabled(c.action), c.none) << c.action;
  v->document().setDirty(true);
  refresh();
  EXPECT_TRUE(enabled("saveReturn"));

  // Printing saves the return, then hands it to the print dialog.
  savePath = home() + "/Documents/print.t213";
  window->action("printReturn")->trigger();
  EXPECT_EQ(printed, 1);

  // The menu's zoom bounds are 4.0 and 1.0; the toolbar's item still zooms out to 0.6.
  window->setZoomFactor(3.0);
  refresh();
  EXPECT_TRUE(enabled("zoomIn"));
  window->setZoomFactor(1.0);
  refresh();
  EXPECT_FALSE(enabled("zoomOut"));
  // Three steps out from 1.0 give 0.8, then 0.6, and the third stays at 0.6.
  window->action("toolbarZoomOut")->trigger();
  window->action("toolbarZoomOut")->trigger();
  window->action("toolbarZoomOut")->trigger();
  EXPECT_NEAR(window->zoomFactor(), 0.6, 1e-9);
  window->setZoomFactor(1.0);

  // Removing every override asks first.
  answers = {TaxMessageBox::Cancel};
  alerts.clear();
  window->removeAllOverrides();
  // The question has to come even before it is known whether there are any overrides to remove.
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::OkCancel);

  // The steps-mode switch works once the steps views set their hook, both ways.
  EXPECT_FALSE(enabled("stepsMode"));
  // Records what the hook is told, so the list shows the order of the two switches as well as
  // their number.
  std::vector<bool> modes;
  ShellHooks::shared().stepsModeChanged = [&](QWidget*, bool on) { modes.push_back(on); };
  refresh();
  ASSERT_TRUE(enabled("stepsMode"));
  window->action("stepsMode")->trigger();
  window->action("stepsMode")->trigger();
  EXPECT_EQ(modes, (std::vector<bool>{true, false}));
  EXPECT_FALSE(window->stepsMode());

  EXPECT_EQ(window->action("printReturn")->shortcut(), QKeySequence(QKeySequence::Print));
  EXPECT_FALSE(window->action("netFile")->shortcut().isEmpty());
}

TEST_F(ShellTest, OpenReturnsBoxIsKeyboardList) {
  ReturnView* first = window->newTaxDocument();
  first->setCompanyName("Alpha Ltd");
  ReturnView* second = window->newTaxDocument();
  second->setCompanyName("Beta Ltd");
  QApplication::processEvents();
  QComboBox* combo = window->mainCombo();
  EXPECT_FALSE(combo->isEditable());  // nothing can be typed into it
  EXPECT_EQ(window->currentTaxReturnView(), second);
  // Typing letters in a list that cannot be edited selects the entry that begins with them, and
  // the window has to follow that selection.
  QTest::keyClicks(combo, "Al");
  EXPECT_EQ(window->currentTaxReturnView(), first);
  // The start entry comes first, then the returns in the order in which they were opened, so the
  // second one is at index 2. An unknown text gives -1.
  EXPECT_EQ(combo->count(), 3);
  EXPECT_EQ(window->indexOfItemWithStringValue(second->taxReturnDisplayText()), 2);
  EXPECT_EQ(window->indexOfItemWithStringValue("Nobody"), -1);
}

TEST_F(ShellTest, FilingPageDialogNeverCarriesThePassword) {
  ReturnView* v = window->newTaxDocument();
  DocumentImpl& doc = v->document();
  // The same password goes into the options and into the return, so the checks below cover both
  // places the dialog could read it from.
  const std::string password = "Zq7Wp3x";
  OptionsMgr::setPreparerEfileNumber("K1234");
  OptionsMgr::setPreparerPassword(password);
  doc.setAppSystemValue("PreparerPassword", password);
  doc.setAppSystemValue("fFYEnd", "2013 12 31");
  std::vector<QUrl> opened;
  // Records the address and answers that it was opened, so no browser is started.
  CIFDialogController::setUrlOpener([&](const QUrl& u) { opened.push_back(u); return true; });
  struct Restore {
    // The opener captures a local list, so it has to be removed however the test ends.
    ~Restore() {
      CIFDialogController::setUrlOpener(nullptr);
      OptionsMgr::setPreparerPassword(std::nullopt);
    }
  } restore;
  {
    CIFDialogController dialog(&doc, home() + "/cif/123.cor");
    // The stored date "2013 12 31" is cut at its spaces into the three parts the filing page asks
    // for.
    EXPECT_EQ(dialog.taxYrEndYear(), "2013");
    EXPECT_EQ(dialog.taxYrEndMonth(), "12");
    EXPECT_EQ(dialog.taxYrEndDay(), "31");
    EXPECT_EQ(dialog.transmitterEfileNo(), "K1234");
    ASSERT_TRUE(dialog.openFilingPage());
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].scheme(), "https");
    EXPECT_EQ(opened[0].path(), "/ebci/tgif/t2if/connecting-e.jsp");
    EXPECT_FALSE(opened[0].toString().contains(QString::fromStdString(password)));
    EXPECT_FALSE(opened[0].hasQuery());
    // Looks through the entry fields and labels of the dialog for the password, after the address
    // has been checked.
    for (QLineEdit* e : dialog.findChildren<QLineEdit*>()) EXPECT_NE(e->text().toStdString(), password);
    for (QLabel* l : dialog.findChildren<QLabel*>()) EXPECT_FALSE(l->text().contains(QString::fromStdString(password)));
  }
  // A host setting that is not a plain https address is not used.
  for (const char* host : {"http://example.com", "https://u:p@example.com", "https://example.com/?pw=1", "javascript:x"}) {
    const QUrl url = CIFDialogController::filingPageUrlFor(host);
    EXPECT_EQ(url.host(), "apps.cra-arc.gc.ca") << host;
  }
  // A plain https host is taken over, and the path stays the same as for the default.
  EXPECT_EQ(CIFDialogController::filingPageUrlFor("https://filing.example.ca").toString(), "https://filing.example.ca/ebci/tgif/t2if/connecting-e.jsp");
  // A page other than the CRA's is named in the dialog before it opens; the CRA's is not.
  EXPECT_TRUE(CIFDialogController::customHostNotice(CIFDialogController::filingPageUrlFor("https://filing.example.ca"))
                  .contains("https://filing.example.ca"));
  EXPECT_TRUE(CIFDialogController::customHostNotice(CIFDialogController::filingPageUrlFor("")).isEmpty());
  {
    CIFDialogController dialog(&doc, home() + "/cif/123.cor");
    auto* notice = dialog.findChild<QLabel*>("customFilingHost");
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isHidden());
  }
  doc.setAppSystemValue("fFYEnd", "");
  CIFDialogController noDate(&doc, "");
  // The three parts are joined so that one comparison shows that all of them are empty.
  EXPECT_EQ(noDate.taxYrEndYear() + noDate.taxYrEndMonth() + noDate.taxYrEndDay(), "");
}

TEST_F(ShellTest, PageViewerZoomAndOkFollowsErrors) {
  ReturnView* v = window->newTaxDocument();
  DocumentImpl& doc = v->document();
  const std::string formName = *doc.findFormName("T2_3");
  FormDocElement* form = doc.findForm(formName);
  {
    PageViewerWindowController viewer(doc, "T2_3", 0, form, 1.5);
    ASSERT_NE(viewer.pageView(), nullptr);
    // The size at 1.0 is the measure for the rest: at 1.5 the window is one and a half times that,
    // plus 40 in width and 80 in height. A page of 600 by 800 gives 940 by 1280.
    const QSize base = viewer.pageView()->sizeAtZoom(1.0);
    EXPECT_EQ(viewer.pageView()->size(), viewer.pageView()->sizeAtZoom(1.5));
    EXPECT_EQ(viewer.size(), QSize(int(base.width() * 1.5 + 40), int(base.height() * 1.5 + 80)));
    // Sets the flag by hand and then lets the viewer work it out again, so the result has to come
    // from the errors of the return.
    viewer.setAllowOk(true);
    viewer.updateYourSelf();
    EXPECT_EQ(viewer.allowOk(), PageViewerWindowController::noErrors(doc));
    EXPECT_EQ(viewer.okButton()->isEnabled(), viewer.allowOk());
    viewer.show();
    viewer.close();
    // Closing the window counts as not accepting it.
    EXPECT_FALSE(viewer.value());
  }
  PageViewerWindowController missing(doc, "NoSuchPage", 0, form, 1.0);
  // An unknown page gives a viewer without a page view, which callers can use to see that there is
  // nothing to show.
  EXPECT_EQ(missing.pageView(), nullptr);
}

TEST_F(ShellTest, EditCommandsActOnTheFieldBeingEdited) {
  ReturnView* v = window->newTaxDocument();
  // A field gets the keyboard focus only in an active window, and the edit commands act on the
  // field that has it.
  window->show();
  QApplication::setActiveWindow(window.get());
  QLineEdit* field = v->formSearch();
  field->setFocus();
  QApplication::processEvents();
  // Some platforms give no focus without a real screen, and then there is nothing to test.
  if (QApplication::focusWidget() != field) GTEST_SKIP() << "no keyboard focus on this platform";
  field->setText("abc");
  window->action("selectAll")->trigger();
  window->action("copy")->trigger();
  window->action("deleteText")->trigger();
  EXPECT_EQ(field->text(), "");
  // With the focus in a text field, Undo takes back the deletion in that field and not the last
  // change to the return.
  window->action("undo")->trigger();
  EXPECT_EQ(field->text(), "abc");
}

TEST_F(ShellTest, FormSearchListsBestMatchesFirst) {
  ReturnView* v = window->newTaxDocument();
  QListWidget* list = v->formManagerList();
  const int all = list->count();
  ASSERT_GT(all, 0);
  v->formSearch()->setText("zzzqqq");
  EXPECT_EQ(list->count(), 0);
  v->formSearch()->setText("");
  // Clearing the search brings back the whole list, not just the last result.
  EXPECT_EQ(list->count(), all);
  v->formSearch()->setText("ontario");
  ASSERT_GT(list->count(), 0);
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  // Starting at the largest integer lets the first entry pass. After that each weight may be at
  // most the one before it.
  int last = INT_MAX;
  for (int i = 0; i < list->count(); ++i) {
    const std::string name = list->item(i)->data(Qt::UserRole).toString().toStdString();
    auto entry = cat->formForProvince(v->document().province(), name, "");
    ASSERT_TRUE(entry) << name;
    EXPECT_LE(entry->sortWeight(), last) << name;
    last = entry->sortWeight();
  }
  const int ontario = list->count();
  v->formSearch()->setText("ontario ");
  EXPECT_EQ(list->count(), ontario);  // the empty last word adds nothing
}

}  // namespace

namespace ld {
namespace {

// Steps mode puts the form tabs aside and shows the section tabs; forms mode brings the form
// tabs back in their order, with the one selected before, and drops a form removed meanwhile.
TEST_F(ShellTest, StepsModePutsTheFormTabsAsideAndBack) {
  ReturnView* v = window->newTaxDocument();
  ASSERT_NE(v, nullptr);
  // An optional form is added so that there is one which can be removed while the tabs are put
  // aside.
  std::string optional;
  for (int i = 0; i < v->formManagerList()->count() && optional.empty(); ++i) {
    const std::string n = v->formManagerList()->item(i)->data(Qt::UserRole).toString().toStdString();
    if (!v->document().isFormLoaded(n)) optional = n;
  }
  ASSERT_FALSE(optional.empty());
  ASSERT_TRUE(v->addForm(optional));
  const std::vector<std::string> before = v->tabFormNames();
  ASSERT_GE(before.size(), 3u);
  // The selected tab must not be the form removed later, since it has to come back. Having at
  // least three tabs makes before[2] available.
  const std::string selected = before[1] != optional ? before[1] : before[2];
  v->selectFormInTabs(selected);

  std::vector<bool> shown;
  auto& hooks = ShellHooks::shared();
  auto saved = hooks.stepSections;
  // Plays the part of the steps views: it adds one tab when shown and deletes the pages when
  // hidden. Deleting a page takes its tab away, so the loop comes to an end.
  hooks.stepSections = [&](QWidget*, QTabWidget* tabs, DocumentImpl&, bool show) {
    shown.push_back(show);
    if (show)
      tabs->addTab(new QWidget, "Income");
    else
      while (tabs->count() > 0) delete tabs->widget(0);
  };
  window->setStepsMode(true);
  EXPECT_TRUE(v->isStepMode());
  EXPECT_TRUE(v->tabFormNames().empty());
  ASSERT_EQ(v->formTabs()->count(), 1);
  EXPECT_EQ(v->formTabs()->tabText(0), "Income");
  // isVisibleTo asks whether the widget would show if its parent did, so it works although the
  // window is not shown.
  EXPECT_FALSE(v->formManagerList()->isVisibleTo(v));
  EXPECT_FALSE(v->diagnosticsPane()->isVisibleTo(v));

  // A form removed while steps mode shows does not come back.
  ASSERT_TRUE(v->document().isFormLoaded(optional));
  v->document().removeFormByMode(optional, 1, true);
  window->setStepsMode(false);
  hooks.stepSections = saved;
  EXPECT_FALSE(v->isStepMode());
  std::vector<std::string> expected;
  // The list expected is the old one without the removed form, which checks the order as well as
  // the contents.
  for (auto& n : before)
    if (n != optional) expected.push_back(n);
  EXPECT_EQ(v->tabFormNames(), expected);
  EXPECT_EQ(v->currentForm(), selected);
  EXPECT_TRUE(v->formManagerList()->isVisibleTo(v));
  EXPECT_EQ(shown, (std::vector<bool>{true, false}));
}


// ---- personal-return filing commands ------------------------------------------------------

// Runs `f` on the modal dialog of type T once it is shown (the caller then runs the command
// that shows it); the dialog must be closed by `f`.
template <class T>
void whenModal(std::function<void(T*)> f, bool* seen) {
  // The command to come blocks in the dialog's own event loop, and a timer still fires there. That
  // is why this has to be called before the command.
  auto* timer = new QTimer;
  // Shared, because the lambda that counts the tries is copied into the connection.
  auto tries = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, tries, f, seen] {
    if (auto* d = qobject_cast<T*>(QApplication::activeModalWidget())) {
      // The timer is stopped before f runs, since f may run events itself and would then be called
      // a second time.
      timer->stop();
      timer->deleteLater();
      *seen = true;
      f(d);
    } else if (++*tries > 1000) {
      // After 1000 tries at 5 ms, about five seconds, it gives up. The caller's seen flag then
      // stays false and the test fails there.
      timer->stop();
      timer->deleteLater();
    }
  });
  timer->start(5);
}

// Removes the error diagnostics of a return until none fail.
void clearErrors(DocumentImpl& doc) {
  // Works in rounds because one pass may not remove everything. Diagnostics without a page cannot
  // be removed this way, so callers check the result.
  ErrorManagerImpl& errors = doc.errorManager();
  for (int round = 0; round < 5 && MainController::redDiagExist(doc); ++round)
    for (const auto& d : errors.getErrors(false))
      if (d && d->severity() && *d->severity() == "Error" && d->page()) errors.unRegisterPageDiagnostics(*d->page());
}

TEST_F(ShellTest, PersonalFilingEnablingAndMenuItems) {
  auto refresh = [&] {
    for (QMenu* m : window->menuBar()->findChildren<QMenu*>()) Q_EMIT m->aboutToShow();
  };
  struct Row { bool eFile, t1013, send, mrq; };
  // Asks the window directly for the four rules, while enabled() looks at the menu items; the two
  // have to agree after a refresh.
  auto row = [&] { return Row{window->canEFile(), window->canTransmitT1013(), window->canSEND(), window->canMrq()}; };
  auto enabled = [&](const char* name) { return window->action(name) && window->action(name)->isEnabled(); };
  // Always the same, whatever is selected.
  auto fixed = [&] {
    EXPECT_TRUE(window->canNetFile());
    EXPECT_FALSE(window->isNotT2());
    EXPECT_FALSE(window->isNetFileButNotT2());
    EXPECT_EQ(window->isNetFile(), OptionsMgr::isNetFile());
    EXPECT_TRUE(window->hideTransmissionMenu());
  };
  fixed();
  Row r = row();
  // Without a return none of the four commands can run.
  EXPECT_FALSE(r.eFile || r.t1013 || r.send || r.mrq);
  refresh();
  for (const char* n : {"eFile", "mRQ", "transmitEFile", "transmitT1013"}) EXPECT_FALSE(enabled(n)) << n;

  ReturnView* v = window->newTaxDocument();
  // The Quebec command depends on this value: 9 leaves it off and 13 turns it on, while the other
  // three stay on.
  v->document().setAppSystemValue("ProvOfResOn31", "9");
  fixed();
  r = row();
  EXPECT_TRUE(r.eFile && r.t1013 && r.send);
  EXPECT_FALSE(r.mrq);
  refresh();
  for (const char* n : {"eFile", "transmitEFile", "transmitT1013"}) EXPECT_TRUE(enabled(n)) << n;
  EXPECT_FALSE(enabled("mRQ"));
  v->document().setAppSystemValue("ProvOfResOn31", "13");
  EXPECT_TRUE(window->canMrq());
  refresh();
  EXPECT_TRUE(enabled("mRQ"));

  // A corporation return shows none of them: their menu is hidden.
  for (const char* n : {"eFile", "mRQ", "transmitEFile", "transmitT1013"}) {
    // Starts as true, so an action that is found in no menu fails the test instead of passing as
    // hidden.
    bool shown = true;
    for (QAction* a : window->menuBar()->actions())
      if (a->menu() && a->menu()->actions().contains(window->action(n))) shown = a->isVisible();
    EXPECT_FALSE(shown) << n;
  }
}

TEST_F(ShellTest, TransmissionsOnlyCheckTheConnection) {
  window->newTaxDocument();
  int checks = 0;
  bool online = false;
  // Replaces the connection check, so the test decides the answer and needs no network.
  window->setInternetCheck([&] { ++checks; return online; });
  const std::vector<std::function<void()>> commands = {
      [&] { window->transmitEFile(); }, [&] { window->transmitT1013(); }, [&] { window->doSEND(); },
      [&] { window->transmitMRQ(); }, [&] { window->mRQ(); }};
  // The commands run once without and once with a connection, and the count is set back in
  // between. Each command has to ask exactly once.
  for (bool connected : {false, true}) {
    online = connected;
    checks = 0;
    alerts.clear();
    for (auto& c : commands) c();
    EXPECT_EQ(checks, 5);
    if (connected) {
      // With a connection the commands end without any message.
      EXPECT_TRUE(alerts.empty());
    } else {
      ASSERT_EQ(alerts.size(), 5u);
      for (auto& a : alerts) {
        EXPECT_EQ(a.kind, TaxMessageBox::Kind::Error);
        EXPECT_TRUE(a.text.startsWith("No internet connection.")) << a.text.toStdString();
      }
    }
  }
}

TEST_F(ShellTest, QuebecFileWrittenThenInfoShown) {
  struct Restore {
    ShellHooks saved = ShellHooks::shared();
    ~Restore() { ShellHooks::shared() = saved; }
  } restore;
  ReturnView* v = window->newTaxDocument();
  const fs::path mrq = fs::path(OptionsMgr::dotTaxFilesFolder()) / "MRQ";
  std::vector<std::string> shown;
  bool connect = true;
  // Takes the place of the information dialog. It records the file's path and returns what the
  // user is supposed to have chosen.
  ShellHooks::shared().showNetOrEfileInfo = [&](QWidget*, DocumentImpl& doc, const std::string& path, bool isMrq) {
    EXPECT_EQ(&doc, &v->document());
    EXPECT_TRUE(isMrq);
    shown.push_back(path);
    return connect;
  };
  // The answer is the dialog's; a name made of return data stays in the folder.
  for (bool answer : {true, false}) {
    // The name climbs two folders up but the file has to be in MRQ. The call returns the hook's
    // answer, so false here does not mean that the writing failed.
    connect = answer;
    shown.clear();
    EXPECT_EQ(window->saveMrqText("<tp1>é</tp1>", "../../TP1-" + std::to_string(answer) + ".xml"), answer);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(fs::path(shown[0]).parent_path(), mrq);
    EXPECT_EQ(slurp(shown[0]), "<tp1>é</tp1>");
  }
  // A failed write is a failure, told, and no dialog shows.
  const std::string before = OptionsMgr::dotTaxFilesFolder();
  const std::string blocked = home() + "/blockedTax";
  std::ofstream(blocked) << "x";
  // The tax files folder now points at a plain file, so the MRQ folder cannot be made under it.
  OptionsMgr::setDotTaxFilesFolder(blocked);
  shown.clear();
  alerts.clear();
  EXPECT_FALSE(window->saveMrqText("x", "TP1.xml"));
  // Put back before the checks, so that a failing check does not leave the option changed.
  OptionsMgr::setDotTaxFilesFolder(before);
  EXPECT_TRUE(shown.empty());
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
  EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("MrqNotWritten")));

#ifdef LD_TEST_PERSONAL
  // The program's own dialog: it shows the file and answers the user's choice to connect.
  installPersonalHooks();
  v->document().setAppSystemValue("SIN", "046454286");
  bool seen = false;
  std::string location;
  // Set up ahead of saveMrqText, which does not return until the dialog is closed by the click.
  whenModal<NetFileInfoCtrl>(
      [&](NetFileInfoCtrl* d) {
        location = d->valueLabel("fileLocation")->text().toStdString();
        d->connectToCRABtn()->click();
      },
      &seen);
  EXPECT_TRUE(window->saveMrqText("<tp1/>", "TP1.xml"));
  EXPECT_TRUE(seen);
  EXPECT_EQ(location, (mrq / "TP1.xml").string());
#endif
}

TEST_F(ShellTest, EfileRefusesErrorsOrIncompleteInfo) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Efile Test");
  savePath = home() + "/Documents/efile.t213";
  DocumentImpl& doc = v->document();
  auto xmlFiles = [&] {
    int n = 0;
    // The error code keeps a missing folder from throwing; it simply counts as 0.
    std::error_code ec;
    for (auto it = fs::directory_iterator(OptionsMgr::cifFileFolder(), ec); !ec && it != fs::directory_iterator(); ++it)
      n += it->path().string().ends_with("_XML.tax");
    return n;
  };
  // A complete number and password are given first, so that the red diagnostics are the only
  // reason for the refusal.
  OptionsMgr::setPreparerEfileNumber("12345");
  doc.setAppSystemValue("PreparerPassword", "1234567");
  ASSERT_TRUE(MainController::redDiagExist(doc));
  alerts.clear();
  EXPECT_FALSE(window->eFile());
  EXPECT_TRUE(fs::exists(*savePath));  // saved first
  ASSERT_EQ(alerts.size(), 1u);
  EXPECT_EQ(alerts[0].text, TaxMessageBox::textForMessageID("NotEligibleForEFile"));
  EXPECT_EQ(xmlFiles(), 0);

  clearErrors(doc);
  ASSERT_FALSE(MainController::redDiagExist(doc));
  ASSERT_TRUE(OptionsMgr::preparerPassword().empty());  // an empty return password falls back to it
  struct Case { const char* number; const char* password; };
  // The number has to have five characters and the password seven. The rows are one short, one
  // long or empty in one of the two, with the other one correct.
  const Case incomplete[] = {{"1234", "1234567"}, {"123456", "1234567"}, {"12345", "123456"},
                             {"12345", "12345678"}, {"12345", ""}, {"", "1234567"}};
  for (const auto& c : incomplete) {
    OptionsMgr::setPreparerEfileNumber(std::string(c.number));
    doc.setAppSystemValue("PreparerPassword", c.password);
    // Changing the values can bring diagnostics back, and the refusal would then be the other one.
    clearErrors(doc);
    alerts.clear();
    EXPECT_FALSE(window->eFile()) << c.number << "/" << c.password;
    ASSERT_EQ(alerts.size(), 1u) << c.number << "/" << c.password;
    EXPECT_EQ(alerts[0].text, TaxMessageBox::textForMessageID("EfileInfoIncompleteMissing"));
  }
  EXPECT_EQ(xmlFiles(), 0);

  // Complete: the file named from the name and business number, or, while the year has no
  // EFILE map, an error naming it; never success without a file.
  OptionsMgr::setPreparerEfileNumber(std::string("12345"));
  doc.setAppSystemValue("PreparerPassword", "1234567");
  // A product code that is already there has to survive, unlike in the filing test above, where
  // the return gets its code from the command.
  doc.setAppSystemValue("ProductCode", "999X");
  clearErrors(doc);
  alerts.clear();
  auto path = window->eFile();
  EXPECT_EQ(doc.systemText("ProductCode"), "999X");
  // Both outcomes are accepted, depending on whether the year has a map, but each is checked in
  // full: a file with the right name and start, or one error and no file.
  if (path) {
    EXPECT_EQ(fs::path(*path).filename().string(), doc.lastName() + doc.documentDisplayID() + "_XML.tax");
    EXPECT_EQ(fs::path(*path).parent_path(), fs::path(OptionsMgr::cifFileFolder()));
    EXPECT_EQ(doc.systemText("bProfessional"), "1");
    EXPECT_TRUE(slurp(*path).starts_with("<?xml"));
  } else {
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(alerts[0].kind, TaxMessageBox::Kind::Error);
    EXPECT_TRUE(alerts[0].text.startsWith(TaxMessageBox::textForMessageID("EfileNotCreated")));
    EXPECT_EQ(xmlFiles(), 0);
  }
  // The number is an option shared with the following tests, so it is emptied again.
  OptionsMgr::setPreparerEfileNumber(std::string());
}

TEST_F(ShellTest, ValidityPagesOkFollowsErrors) {
  ReturnView* v = window->newTaxDocument();
  DocumentImpl& doc = v->document();
  // A corporation return has neither validity form: NO, and nothing shows.
  EXPECT_FALSE(window->showNetfileValidityPage());
  EXPECT_FALSE(window->showMrqValidityPage());
  // A form of the return with a page of its name that this build can show.
  std::string form;
  // Looks for a form that has a page of the same name, since the form's name alone is passed to
  // showValidityPage. The temporary viewer tells whether that page can be drawn.
  for (const auto& [name, element] : doc.loadedForms()) {
    auto pages = doc.allPageNames(name);
    if (!pages || std::find(pages->begin(), pages->end(), name) == pages->end()) continue;
    if (PageViewerWindowController(doc, name, 0, element.get(), 1.0).pageView()) {
      form = name;
      break;
    }
  }
  ASSERT_FALSE(form.empty());
  // The round with errors has to come first, because the errors are not brought back once they are
  // cleared.
  for (bool errorsCleared : {false, true}) {
    if (errorsCleared) clearErrors(doc);
    const bool noErrors = doc.errorManager().errorCount("Error", false) == 0;
    ASSERT_EQ(noErrors, errorsCleared);
    bool seen = false, allowed = false, built = false;
    whenModal<PageViewerWindowController>(
        [&](PageViewerWindowController* d) {
          allowed = d->allowOk();
          built = d->pageView() != nullptr;
          d->ok();  // refused while errors remain
          // If ok() was refused the dialog is still open and has to be cancelled, or
          // showValidityPage would not return.
          if (d->isVisible()) d->cancel();
        },
        &seen);
    EXPECT_EQ(window->showValidityPage(form, false), errorsCleared);
    EXPECT_TRUE(seen);
    EXPECT_TRUE(built);
    EXPECT_EQ(allowed, errorsCleared);
  }
}

}  // namespace
}  // namespace ld

TEST_F(ShellTest, TabAndReturnMoveOneFieldOnly) {
  ReturnView* v = window->newTaxDocument();
  const std::string form = *v->document().findFormName("T2_3");
  PageView* t23 = page(*v, form, "T2_3");
  ASSERT_NE(t23, nullptr);
  // The page has to be the one shown, as a hidden editor cannot have the focus.
  ASSERT_TRUE(v->formTab(form)->showPage("T2_3"));
  window->show();
  window->activateWindow();
  // Key handling depends on the real focus, so the test waits until the window is active.
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  ASSERT_TRUE(t23->beginEditing("Line340"));
  ASSERT_TRUE(t23->editor()->isVisible());
  ASSERT_EQ(QApplication::focusWidget(), t23->editor());  // the editor really has the focus
  QTest::keyClicks(t23->editor(), "1000");
  // Tab stores 1000 in the first cell and opens the editor on the next one.
  QTest::keyClick(t23->editor(), Qt::Key_Tab);
  ASSERT_NE(t23->editingField(), nullptr);
  EXPECT_EQ(t23->editingField()->spec().elementName, "Line350");
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "1000");
  QTest::keyClicks(t23->editor(), "5");
  QTest::keyClick(t23->editor(), Qt::Key_Return);
  EXPECT_EQ(t23->editingField(), nullptr);  // Return ends the edit, it starts no other
  EXPECT_EQ(value(*v, "T2_3", "Line350"), "5");
  // Had Return also moved on, the key would have opened or changed this cell.
  EXPECT_EQ(value(*v, "T2_3", "Line370"), "");
  // Going back with Shift-Tab from a new edit of 370 reaches 350 again.
  ASSERT_TRUE(t23->beginEditing("Line370"));
  QTest::keyClick(t23->editor(), Qt::Key_Backtab, Qt::ShiftModifier);
  ASSERT_NE(t23->editingField(), nullptr);
  EXPECT_EQ(t23->editingField()->spec().elementName, "Line350");
}

TEST_F(ShellTest, CopyTabsFollowTheLanguage) {
  ReturnView* v = window->newTaxDocument();
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  // Reads a title in the language asked for and sets English again, so the loop that uses it does
  // not leave the language changed.
  auto titleIn = [](const FormCataloguePtr& f, const char* language) {
    OptionsMgr::setLanguage(language);
    std::string t = f->title();
    OptionsMgr::setLanguage("English");
    return QString::fromStdString(t);
  };
  FormCataloguePtr multiple;
  // The form needs two different titles; with equal ones the test would pass even if the tabs kept
  // their old texts.
  for (auto& f : cat->allFormsForProvince(v->document().province(), ""))
    if (f && f->visible() && f->bAllowMultipleInstances() && !f->isRequired() &&
        titleIn(f, "English") != titleIn(f, "French")) {
      multiple = f;
      break;
    }
  ASSERT_TRUE(multiple);
  const QString english = titleIn(multiple, "English"), french = titleIn(multiple, "French");
  ASSERT_TRUE(v->addForm(multiple->name()));
  FormTab* tab = v->formTab(multiple->name());
  ASSERT_NE(tab, nullptr);
  tab->findChild<QPushButton*>("addCopy")->click();
  auto* copies = tab->findChild<QTabBar*>("copies");
  ASSERT_EQ(copies->count(), 2);
  EXPECT_EQ(copies->tabText(1), english + " - 2");
  window->toggleLanguage();
  EXPECT_EQ(copies->tabText(0), french + " - 1");
  EXPECT_EQ(copies->tabText(1), french + " - 2");
  window->toggleLanguage();
  EXPECT_EQ(copies->tabText(1), english + " - 2");
}

TEST_F(ShellTest, FieldReachedByTabOrJumpIsScrolledTo) {
  ReturnView* v = window->newTaxDocument();
  const std::string form = *v->document().findFormName("T2_3");
  PageView* t23 = page(*v, form, "T2_3");
  ASSERT_NE(t23, nullptr);
  ASSERT_TRUE(v->formTab(form)->showPage("T2_3"));
  // Small enough that the page does not fit, which is asserted below.
  window->resize(1000, 700);
  window->show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
  // A scroll area puts its contents into a viewport, so the area is the parent of the page's
  // parent.
  auto* area = qobject_cast<QScrollArea*>(t23->parentWidget() ? t23->parentWidget()->parentWidget() : nullptr);
  ASSERT_NE(area, nullptr);
  ASSERT_LT(area->viewport()->height(), t23->height());  // the page needs scrolling
  // Moves the editor's rectangle into the viewport's coordinates and asks that all of it lies
  // inside, not just a part.
  auto shown = [&] {
    const QRect onViewport(t23->mapTo(area->viewport(), t23->editor()->geometry().topLeft()), t23->editor()->size());
    return area->viewport()->rect().contains(onViewport);
  };
  // Scrolled to the top first, so that the cell can be visible only if the jump moved the page.
  area->verticalScrollBar()->setValue(0);
  v->focusFormCell(form, "T2_3", "Line370", 0);
  ASSERT_NE(t23->editingField(), nullptr);
  EXPECT_TRUE(shown());
  area->verticalScrollBar()->setValue(0);
  ASSERT_TRUE(t23->beginEditing("Line350"));
  // Starting the edit may have scrolled the page already, so it goes back to the top before the
  // step to the next field is tested.
  area->verticalScrollBar()->setValue(0);
  ASSERT_TRUE(t23->focusNextKeyView(true));
  EXPECT_EQ(t23->editingField()->spec().elementName, "Line370");
  EXPECT_TRUE(shown());
}

// ---- what a new user meets ---------------------------------------------------------------------

// Each refused entry of the identification marks its own field, and the tooltip and the
// list above the fields say what is wrong with it by the field's name; nothing typed goes.
TEST_F(ShellTest, IdChecksMarkFieldsKeepTyping) {
  ReturnView* v = window->newTaxDocument();
  T2IDController* tab = v->identificationTab();
  // The province shown is the one stored: no error asks for it.
  EXPECT_EQ(tab->choice("provinceOfReturn")->currentData().toString(), "ON");
  EXPECT_TRUE(tab->model().isValid(T2IDModel::ProvOfRet));
  EXPECT_TRUE(tab->errorLabel(T2IDModel::ProvOfRet)->isHidden());
  // An untouched field is not marked even though it is empty, so a new return does not open full
  // of marks.
  EXPECT_FALSE(tab->field("postalCode")->property("idError").toBool());  // untouched, not marked
  struct Case {
    const char* property;
    const char* typed;
    T2IDModel::Check check;
    const char* why;  // in the tooltip and the error list
  };
  // The business number here differs from the accepted one below in its last digit only. The date
  // has month 13 and day 32, and its message quotes what was typed.
  const Case cases[] = {
      {"federalBusNoMain", "123456789", T2IDModel::FedBusNo, "Business number: "},
      {"postalCode", "12345", T2IDModel::PostalCode, "Postal code: "},
      {"fromTo", "20131332", T2IDModel::FiscalYear, "\"20131332\" is not a date"},
  };
  for (const Case& c : cases) {
    QLineEdit* f = tab->field(c.property);
    f->setText(c.typed);
    Q_EMIT f->editingFinished();
    EXPECT_EQ(f->text(), c.typed) << c.property;
    EXPECT_TRUE(f->property("idError").toBool()) << c.property;
    EXPECT_TRUE(f->toolTip().contains(c.why)) << f->toolTip().toStdString();
    // The same reason appears in two places, the tooltip of the field and the label above, and the
    // text typed stays in the field.
    EXPECT_FALSE(tab->errorLabel(c.check)->isHidden()) << c.property;
    EXPECT_TRUE(tab->errorLabel(c.check)->text().contains(c.why)) << tab->errorLabel(c.check)->text().toStdString();
  }
  // Mended, the mark goes.
  QLineEdit* bn = tab->field("federalBusNoMain");
  bn->setText("123456782");
  Q_EMIT bn->editingFinished();
  EXPECT_FALSE(bn->property("idError").toBool());
  EXPECT_TRUE(bn->toolTip().isEmpty());
}

// The fiscal periods this version files are said on the Start page, in About and at once on
// the identification when a period ends after them.
TEST_F(ShellTest, FiledPeriodsSaidBeforeReturnMade) {
  EXPECT_TRUE(window->startupView()->filedPeriods()->text().contains("October 31, 2013"));
  QString about;
  // Catches the text of the About box, so that no box opens and waits.
  window->setAboutShown([&](const QString& t) { about = t; });
  window->action("about")->trigger();
  for (const char* part : {"Version ", "Build: ", "Qt ", "pugixml ", "October 31, 2013"})
    EXPECT_TRUE(about.contains(part)) << part << " in " << about.toStdString();

  ReturnView* v = window->newTaxDocument();
  T2IDController* tab = v->identificationTab();
  auto enter = [&](const char* property, const char* text) {
    tab->field(property)->setText(text);
    Q_EMIT tab->field(property)->editingFinished();
  };
  struct Case { const char* from; const char* to; bool notice; };
  // A period that ends on October 31, 2013 is still covered and one that ends later shows the
  // notice. The last row shows that the notice goes away again.
  const Case cases[] = {{"20121101", "20131031", false}, {"20130101", "20131231", true}, {"20120101", "20121231", false}};
  for (const Case& c : cases) {
    enter("fromFiscal", c.from);
    enter("fromTo", c.to);
    EXPECT_EQ(!tab->validityNotice()->isHidden(), c.notice) << c.from << "-" << c.to;
  }
  // The notice is hidden by now, but its label still holds the text with the last date covered.
  EXPECT_TRUE(tab->validityNotice()->text().contains("2013-10-31"));
  // The printed pages' header names the year end.
  auto header = PageView::headerInfo(&v->document());
  ASSERT_TRUE(header);
  // The year end is the one entered by the last row above, written with slashes.
  EXPECT_EQ(header->yearEnd, "2012/12/31");
}

TEST_F(ShellTest, TitleStatusAndRecentFilesFollowTheReturn) {
  ReturnView* v = window->newTaxDocument();
  v->setCompanyName("Title Ltd");
  EXPECT_TRUE(window->windowTitle().startsWith("Title Ltd")) << window->windowTitle().toStdString();
  EXPECT_TRUE(window->isWindowModified());
  savePath = home() + "/Documents/titled.t213";
  ASSERT_EQ(window->saveDocument().outcome, SaveOutcome::Saved);
  // Qt replaces "[*]" with its mark for a changed window, so the text itself stays the same and
  // isWindowModified carries the state.
  EXPECT_EQ(window->windowTitle(), "titled.t213[*] - Corvane T2 2013");
  EXPECT_FALSE(window->isWindowModified());
  EXPECT_TRUE(window->statusText().contains(QString::fromStdString(*savePath))) << window->statusText().toStdString();
  // The file is first in Open Recent at once, and on the Start page.
  ASSERT_FALSE(window->recentFiles().empty());
  EXPECT_EQ(window->recentFiles().front(), *savePath);
  auto* start = window->startupView()->recentList();
  ASSERT_GE(start->count(), 1);
  EXPECT_EQ(start->item(0)->data(Qt::UserRole).toString().toStdString(), *savePath);

  // Printing leaves the saved file as it was.
  const std::string saved = slurp(*savePath);
  int printed = 0;
  auto keep = ShellHooks::shared().printReturn;
  ShellHooks::shared().printReturn = [&](QWidget*, DocumentImpl&, const std::string&) { ++printed; };
  // An unsaved change is made before printing, to see whether printing writes it to the file.
  v->setCompanyName("Changed Ltd");
  window->printTaxReturn();
  ShellHooks::shared().printReturn = keep;
  EXPECT_EQ(printed, 1);
  // The file is unchanged and the window still counts as changed, so printing took the return from
  // memory.
  EXPECT_EQ(slurp(*savePath), saved);
  EXPECT_TRUE(window->isWindowModified());

  // Closed, the return opens again from the Start page's list.
  answers = {TaxMessageBox::DontSave};
  ASSERT_TRUE(window->closeTaxDocument());
  // Emits the list's signal for the first entry. The name that comes back is the saved one,
  // because the later change was dropped.
  Q_EMIT start->itemActivated(start->item(0));
  ASSERT_NE(window->currentTaxReturnView(), nullptr);
  EXPECT_EQ(window->currentTaxReturnView()->document().systemText("CompanyName"), "Title Ltd");
}

TEST_F(ShellTest, FormsWithoutPagesSayNotAvailableYet) {
  ReturnView* v = window->newTaxDocument();
  QListWidget* list = v->formManagerList();
  std::string pending;
  int drawn = 0;
  for (int i = 0; i < list->count(); ++i) {
    // The second piece of data on an item says that the form has no pages yet. Its text then has
    // to end with the notice.
    if (list->item(i)->data(Qt::UserRole + 1).toBool()) {
      if (pending.empty()) pending = list->item(i)->data(Qt::UserRole).toString().toStdString();
      EXPECT_TRUE(list->item(i)->text().endsWith("(not available yet)")) << list->item(i)->text().toStdString();
    } else {
      ++drawn;
    }
  }
  EXPECT_GT(drawn, 10);
  // Once every form of the list has its pages there is no notice left to show.
  if (pending.empty()) GTEST_SKIP() << "every form of the list has its pages";
  ASSERT_TRUE(v->addForm(pending));
  FormTab* tab = v->formTab(pending);
  ASSERT_NE(tab, nullptr);
  auto* notice = tab->findChild<QLabel*>("formNotAvailable");
  ASSERT_NE(notice, nullptr);
  EXPECT_TRUE(notice->text().contains("not available yet"));
}

TEST_F(ShellTest, HelpAboutStepsButtonAndTheProvinceList) {
  std::vector<std::string> opened;
  window->setFileOpener([&](const std::string& p) { opened.push_back(p); });
  // Answers that there is no connection, which sends the command to the help files on the
  // computer.
  window->setInternetCheck([] { return false; });  // the local help
  QAction* help = window->action("showHelp");
  EXPECT_TRUE(help->shortcuts().contains(QKeySequence(Qt::Key_F1)));
  help->trigger();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0].find("file://"), 0u);
  EXPECT_EQ(opened[0].find('#'), std::string::npos);  // the program's help from the Start page
  ReturnView* v = window->newTaxDocument();
  v->selectFormInTabs(*v->document().findFormName("T2_3"));
  help->trigger();
  ASSERT_EQ(opened.size(), 2u);
  // With a form selected the address has an anchor, so the same command opens the part on forms.
  EXPECT_NE(opened[1].find("#forms"), std::string::npos) << opened[1];

  // Line 300 is calculated: a try to type there says why in the status bar, and how.
  OptionsMgr::setAllowOverriding(false);
  PageView* t23 = page(*v, *v->document().findFormName("T2_3"), "T2_3");
  ASSERT_NE(t23, nullptr);
  EXPECT_FALSE(t23->beginEditing("Line300"));
  EXPECT_TRUE(window->statusText().contains("Allow overriding")) << window->statusText().toStdString();
  // An amount far beyond any return's is kept, and the status bar asks to check it.
  ASSERT_TRUE(type(t23, "Line340", "900000000000"));
  EXPECT_TRUE(window->statusText().contains("far beyond the amounts of any return")) << window->statusText().toStdString();

  // This year has no steps mode: no toolbar button for it.
  for (QToolBar* bar : window->findChildren<QToolBar*>()) EXPECT_FALSE(bar->actions().contains(window->action("stepsMode")));

  // The province list follows the country of the address.
  T2IDController* tab = v->identificationTab();
  QComboBox* province = tab->choice("provinceAddress");
  QComboBox* country = tab->choice("country");
  auto lists = [&](const char* abbr) { return province->findData(abbr) >= 0; };
  EXPECT_TRUE(lists("ON"));
  // The same two letters mean a country in one list and a state in the other; here the list of
  // provinces is searched.
  EXPECT_FALSE(lists("CA"));  // California
  const int us = country->findData("US");
  ASSERT_GE(us, 0);
  country->setCurrentIndex(us);
  // setCurrentIndex changes the entry without emitting activated, so the signal that refills the
  // province list is sent by hand.
  Q_EMIT country->activated(us);
  EXPECT_TRUE(lists("CA"));
  EXPECT_FALSE(lists("ON"));

  // The identification folds away and back; a double click on a diagnostic never folds it.
  v->identificationToggle()->click();
  EXPECT_TRUE(tab->isHidden());
  v->identificationToggle()->click();
  EXPECT_FALSE(tab->isHidden());
  EXPECT_FALSE(v->diagnosticsPane()->expandsOnDoubleClick());
}

// Undo and Redo take back and do again each kind of change, named in the Edit menu, and are
// disabled with nothing to take back.
TEST_F(ShellTest, UndoAndRedoOfEveryKindOfChange) {
  ReturnView* v = window->newTaxDocument();
  QAction* undo = window->action("undo");
  QAction* redo = window->action("redo");
  // Brings the two actions up to date before they are read; this is repeated wherever a name is
  // checked.
  window->returnsChanged();
  EXPECT_FALSE(undo->isEnabled());
  EXPECT_FALSE(redo->isEnabled());
  auto undoText = [&] {
    window->returnsChanged();
    return undo->text().toStdString();
  };
  const std::string t2 = *v->document().findFormName("T2_3");

  // Typing in an input cell.
  ASSERT_TRUE(type(page(*v, t2, "T2_3"), "Line340", "777"));
  EXPECT_EQ(undoText(), "&Undo Typing in Line340");
  undo->trigger();
  // The cell was empty before, so Undo has to make it empty again and not 0.
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "");
  window->returnsChanged();
  EXPECT_EQ(redo->text().toStdString(), "&Redo Typing in Line340");
  redo->trigger();
  EXPECT_EQ(value(*v, "T2_3", "Line340"), "777");

  // An override of a calculated cell: undone, the cell computes again.
  OptionsMgr::setAllowOverriding(true);
  // The calculated value is noted before the override, because it has to return after Undo.
  const std::string computed = value(*v, "T2_3", "Line300");
  ASSERT_TRUE(type(page(*v, t2, "T2_3"), "Line300", "5000"));
  BaseDocElement* line300 = page(*v, t2, "T2_3")->page()->findElementInstance("Line300");
  ASSERT_TRUE(line300 && line300->overRidden());
  EXPECT_EQ(undoText(), "&Undo Override of Line300");
  undo->trigger();
  // Taking back the value is not enough: the mark for an override has to go as well, or the cell
  // would no longer follow its formula.
  EXPECT_FALSE(line300->overRidden());
  EXPECT_EQ(value(*v, "T2_3", "Line300"), computed);
  OptionsMgr::setAllowOverriding(false);

  // A check box or radio button clicked.
  PageView* t21 = nullptr;
  BooleanButtonView* button = nullptr;
  // Takes the first button that is enabled and not ticked, and remembers its page, since the click
  // goes to the page at the button's centre.
  for (PageView* pv : v->formTab(t2)->pageViews())
    for (const auto& c : pv->controls())
      if (auto* b = dynamic_cast<BooleanButtonView*>(c.get()); !button && b && b->isEnabled() && !b->isTicked()) {
        button = b;
        t21 = pv;
      }
  ASSERT_NE(button, nullptr);
  t21->clickAt(button->currentRect().center());
  ASSERT_TRUE(button->isTicked());
  EXPECT_EQ(undoText(), "&Undo Click in " + button->spec().elementName);
  undo->trigger();
  EXPECT_FALSE(button->isTicked());

  // A form added, then removed with a value: Undo brings it back with the value.
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  // S8 has to be offered, not required and not yet loaded; otherwise the assertion below stops the
  // test before it adds the form.
  std::string optional;
  for (auto& f : cat->allFormsForProvince(v->document().province(), ""))
    if (f && f->visible() && !f->isRequired() && !v->document().isFormLoaded(f->name()) && f->name() == "S8") optional = f->name();
  ASSERT_FALSE(optional.empty());
  ASSERT_TRUE(v->addForm(optional));
  EXPECT_EQ(undoText(), "&Undo Adding Form S8");
  undo->trigger();
  EXPECT_FALSE(v->document().isFormLoaded(optional));
  redo->trigger();
  ASSERT_TRUE(v->document().isFormLoaded(optional));
  // A value is typed after the redo, so that the removal has something to bring back.
  ASSERT_TRUE(type(page(*v, optional, "S8"), "CCAUCC1", "1200"));
  answers = {TaxMessageBox::OK};
  ASSERT_TRUE(v->removeForm(optional));
  EXPECT_EQ(undoText(), "&Undo Removing Form S8");
  undo->trigger();
  EXPECT_TRUE(v->document().isFormLoaded(optional));
  // Undo restores the tab as well as the form and its value.
  EXPECT_NE(v->formTab(optional), nullptr);
  EXPECT_EQ(value(*v, "S8", "CCAUCC1"), "1200");
}

// A copy added or removed is taken back and done again; a removed copy comes back with what
// was typed in it.
TEST_F(ShellTest, UndoOfCopiesAddedAndRemoved) {
  ReturnView* v = window->newTaxDocument();
  QAction* undo = window->action("undo");
  QAction* redo = window->action("redo");
  auto undoText = [&] {
    window->returnsChanged();
    return undo->text().toStdString();
  };
  ASSERT_TRUE(v->addForm("S8"));
  FormTab* tab = v->formTab("S8");
  auto* add = tab->findChild<QPushButton*>("addCopy");
  auto* remove = tab->findChild<QPushButton*>("removeCopy");
  ASSERT_TRUE(add && remove);
  // The element is kept through the undo and redo of copies, which change its number of instances
  // but not the form itself.
  FormDocElement* form = v->document().findForm("S8");
  // The first copy gets a value of its own, so that mixed-up copies would be noticed later.
  ASSERT_TRUE(type(page(*v, "S8", "S8"), "CCAUCC1", "1000"));
  add->click();
  ASSERT_EQ(form->instanceCount(), 2);
  EXPECT_EQ(undoText(), "&Undo Adding a Copy of S8");
  undo->trigger();
  EXPECT_EQ(form->instanceCount(), 1);
  window->returnsChanged();
  EXPECT_EQ(redo->text().toStdString(), "&Redo Adding a Copy of S8");
  redo->trigger();
  ASSERT_EQ(form->instanceCount(), 2);

  // Reads a copy by its number, whereas value() above always reads copy 0.
  auto copyValue = [&](int instance) {
    auto val = v->document().cellValueInCopy("S8", instance, "CCAUCC1");
    return val && !val->isNil() ? val->stringValue() : std::string();
  };
  // The tab is moved to the second copy before typing, because the page view edits the copy that
  // is shown.
  tab->showInstance(1);
  ASSERT_EQ(tab->currentInstance(), 1);
  ASSERT_TRUE(type(tab->pageView("S8"), "CCAUCC1", "2500"));
  ASSERT_EQ(copyValue(1), "2500");
  answers = {TaxMessageBox::OK};
  remove->click();
  ASSERT_EQ(form->instanceCount(), 1);
  EXPECT_EQ(undoText(), "&Undo Removing a Copy of S8");
  undo->trigger();
  ASSERT_EQ(form->instanceCount(), 2);
  EXPECT_EQ(copyValue(0), "1000");
  // The second copy has to return to its old place with its own value, and the first has to keep
  // 1000.
  EXPECT_EQ(copyValue(1), "2500");
  redo->trigger();
  EXPECT_EQ(form->instanceCount(), 1);
  EXPECT_EQ(copyValue(0), "1000");
}
