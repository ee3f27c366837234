// The English and French string tables: every id the program looks up is in both, and a text
// and its translation carry the same placeholders.
#include <algorithm>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "app/dialogs/Localization.h"

namespace {

using Key = std::pair<std::string, std::string>;  // page, id

// The name is resolved under the directory compiled in as LD_APP_RESOURCES. A file that cannot be
// opened gives an empty string, not an error, so a wrong path first shows up as failed
// expectations further down, such as the id count in the second test.
std::string slurp(const std::string& file) {
  std::ifstream in(std::string(LD_APP_RESOURCES) + "/" + file);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// The (page, id) of every text line, in the table's own syntax.
std::set<Key> keysOf(const std::string& text) {
  // A set gives one entry per (page, id), so an id written twice under the same page counts once
  // and is not reported here. Lines that come before the first page header are filed under an
  // empty page name.
  std::set<Key> out;
  std::istringstream in(text);
  std::string line, page;
  auto trim = [](std::string s) {
    // For a string of blanks find_first_not_of returns npos, and erase(0, npos) empties it. The
    // next line then gets npos as well, npos + 1 wraps to 0, and erasing from 0 in an empty string
    // is valid. Stripping \r matters because getline leaves it at the end of lines in a file with
    // CRLF endings.
    s.erase(0, s.find_first_not_of(" \t\r"));
    s.erase(s.find_last_not_of(" \t\r") + 1);
    return s;
  };
  while (std::getline(in, line)) {
    line = trim(line);
    // Must come before the header check: front() and back() are undefined on an empty string.
    if (line.empty() || line[0] == '#') continue;
    // A header needs both brackets, so it has at least two characters and size() - 2 cannot wrap.
    // "[ReturnView]" has 12 characters, and substr(1, 10) leaves "ReturnView". The page then
    // applies to the lines below it until the next header. This check precedes the search for '=',
    // so a line bracketed at both ends is a header even if it contains one.
    if (line.front() == '[' && line.back() == ']') {
      page = trim(line.substr(1, line.size() - 2));
      continue;
    }
    // Splits at the first '=', so a text may itself contain that sign: "a = b = c" gives the id
    // "a". A line with no '=' is passed over. The text is dropped here, because the tests take it
    // from the parsed StringTable.
    if (auto eq = line.find('='); eq != std::string::npos) out.insert({page, trim(line.substr(0, eq))});
  }
  return out;
}

// %@, %d, %1 ... and {0} ...: what a caller fills in.
std::vector<std::string> placeholders(const std::string& text) {
  // Static, so the pattern is compiled once for all calls. A brace placeholder is captured with
  // its format part, so "{0}" and "{0:N2}" count as different, just as "%.1f" and "%.2f" do.
  static const std::regex re(R"(%(@|\d+|[dsf]|\.\d+f)|\{\d+(:[^}]*)?\})");
  // A vector, not a set, so a placeholder used twice must also appear twice in the translation.
  std::vector<std::string> out;
  for (std::sregex_iterator it(text.begin(), text.end(), re), end; it != end; ++it) out.push_back(it->str());
  // Sorting ignores word order, which often changes in translation: "{1} of {0}" and "{0} de {1}"
  // both give {0}, {1}.
  std::sort(out.begin(), out.end());
  return out;
}

struct Tables {
  // Members are initialised in declaration order, so the two texts must stay above the tables
  // parsed from them. The raw texts are kept because keysOf lists ids from them, while the tables
  // are queried one page and id at a time.
  std::string enText = slurp("strings_English.txt"), frText = slurp("strings_French.txt");
  ld::StringTable en = ld::StringTable::parse(enText), fr = ld::StringTable::parse(frText);
};

}  // namespace

// Ids the program passes to TaxLocalization / TaxMessageBox; a missing one shows the bare id.
TEST(StringTables, IdsTheProgramUsesExistInBothLanguages) {
  // The list is kept by hand, so an id newly used by the program is covered by this test only once
  // it is added here. The page is part of the key: removeForm stands under both MainController and
  // ReturnView, and each is looked up separately.
  const Key used[] = {
      // start-up view, open panels, toolbar
      {"MainController", "titleStartupWindow"}, {"MainController", "titleNewFile"},
      {"MainController", "titleOpenFile"}, {"MainController", "titleRollForwardFile"},
      {"MainController", "titleChangeLanguage"}, {"MainController", "titleChangeLanguageTo"},
      {"MainController", "titleOpenReturns"}, {"MainController", "saveReturnTitle"},
      {"MainController", "chooseTaxFile"}, {"MainController", "choose"}, {"MainController", "selectGifiFile"},
      // menus and their commands
      {"MainController", "miFile"}, {"MainController", "miEdit"}, {"MainController", "miView"},
      {"MainController", "miTools"}, {"MainController", "miLinking"}, {"MainController", "miTransmission"},
      {"MainController", "miWindow"}, {"MainController", "miHelp"}, {"MainController", "miOpenRecent"},
      {"MainController", "newReturn"}, {"MainController", "openReturn"}, {"MainController", "rollForward"},
      {"MainController", "closeReturn"}, {"MainController", "saveReturn"}, {"MainController", "saveReturnAs"},
      {"MainController", "printReturn"}, {"MainController", "printPreview"}, {"MainController", "printForm"},
      {"MainController", "quit"}, {"MainController", "undo"}, {"MainController", "redo"},
      {"MainController", "cut"}, {"MainController", "copy"}, {"MainController", "paste"},
      {"MainController", "deleteText"}, {"MainController", "selectAll"}, {"MainController", "removeForm"},
      {"MainController", "removeAllOverrides"}, {"MainController", "preferences"}, {"MainController", "zoomIn"},
      {"MainController", "zoomOut"}, {"MainController", "actualSize"}, {"MainController", "showDiagnostics"},
      {"MainController", "stepsMode"}, {"MainController", "pageViewer"}, {"MainController", "showToolbar"},
      {"MainController", "toggleLanguage"}, {"MainController", "netFile"}, {"MainController", "cifWebPage"},
      {"MainController", "importGIFI"}, {"MainController", "printFormats"},
      {"MainController", "pensionOptimization"}, {"MainController", "calculator"}, {"MainController", "eFile"},
      {"MainController", "mRQ"}, {"MainController", "transmitEFile"}, {"MainController", "transmitT1013"},
      {"MainController", "linkReturns"}, {"MainController", "unlinkReturns"}, {"MainController", "minimize"},
      {"MainController", "zoomWindow"}, {"MainController", "bringAllToFront"}, {"MainController", "showHelp"},
      {"MainController", "about"},
      // return view and diagnostics pane
      {"ReturnView", "addCopy"}, {"ReturnView", "removeCopy"}, {"ReturnView", "pageNotAvailable"},
      {"ReturnView", "untitledReturn"}, {"ReturnView", "searchForms"}, {"ReturnView", "addForm"},
      {"ReturnView", "removeForm"}, {"ReturnView", "diagnostics"}, {"ReturnView", "severity"},
      {"ReturnView", "message"}, {"ReturnView", "location"}, {"ReturnView", "Error"}, {"ReturnView", "Caution"},
      {"ReturnView", "Information"},
      // summary table, steps header and footer
      {"ID", "summaryTableColumnFederal"}, {"ID", "summaryTableColumnQuebec"}, {"ID", "summaryTableNetIncome"},
      {"ID", "summaryTableTaxableIncome"}, {"ID", "summaryTableTotalPayable"}, {"ID", "summaryTableBalance"},
      {"ID", "summaryTableRefund"}, {"ID", "titlePrint"}, {"ID", "titleFile"}, {"ID", "titleTooltipPrevious"},
      {"ID", "titleTooltipNext"}, {"ID", "titleTooltipPrint"}, {"ID", "titleTooltipMrq"},
      {"ID", "titleTooltipNetfile"}, {"ID", "titleTooltipEfile"},
      // pension income splitting
      {"PensionOptimization", "titlePensionOptimization"}, {"PensionOptimization", "titlePensionOptimizationQuebec"},
      {"PensionOptimization", "titleElectedSplit"}, {"PensionOptimization", "titleSplitAmount"},
      {"PensionOptimization", "titleCalculate"}, {"PensionOptimization", "titleOptimize"},
      {"PensionOptimization", "titleBefore"}, {"PensionOptimization", "titleAfter"},
      {"PensionOptimization", "titleNetIncome"}, {"PensionOptimization", "titleTaxPayable"},
      {"PensionOptimization", "titleTotalPayableBeforeOptimization"},
      {"PensionOptimization", "titleTotalPayableAfterOptimization"}, {"PensionOptimization", "titleTotalSaving"},
      {"PensionOptimization", "titleCancel"}, {"PensionOptimization", "titleAccept"},
      {"PensionOptimization", "titleOptimizeForQuebec"},
      // messages and alert buttons
      {"TaxMessages", "OK"}, {"TaxMessages", "Cancel"}, {"TaxMessages", "Save"}, {"TaxMessages", "DontSave"},
      {"TaxMessages", "YES"}, {"TaxMessages", "NO"}, {"TaxMessages", "aboutText"},
      {"TaxMessages", "saveFileOrNot"}, {"TaxMessages", "SaveFailed"}, {"TaxMessages", "FileOfAnotherReturn"},
      {"TaxMessages", "InvalidFile"}, {"TaxMessages", "NotAValidFileLong"}, {"TaxMessages", "AlreadyOpenFile"},
      {"TaxMessages", "FormsNotRead"}, {"TaxMessages", "RollForwardValuesRefused"}, {"TaxMessages", "PdfFailed"}, {"TaxMessages", "PreferencesNotSaved"},
      {"TaxMessages", "removeAllOverridesQuestion"}, {"TaxMessages", "overriddenValuesWarning"},
      {"TaxMessages", "removeFormQuestion"}, {"TaxMessages", "removeCopyQuestion"},
      {"TaxMessages", "changeProvinceQuestion"}, {"TaxMessages", "FormNotOffered"},
      {"TaxMessages", "CannotAddCopy"}, {"TaxMessages", "CorNotCreated"}, {"TaxMessages", "CorNotWritten"},
      {"TaxMessages", "EfileInfoIncompleteMissing"}, {"TaxMessages", "TransmissionNotAvailable"},
      {"TaxMessages", "NotEligibleForEFile"}, {"TaxMessages", "EfileNotCreated"},
      {"TaxMessages", "EfileNotWritten"}, {"TaxMessages", "EfileNotAvailable"}, {"TaxMessages", "MrqNotWritten"},
      {"TaxMessages", "gifiImportCompleted"}, {"TaxMessages", "gifiImportFailed"}, {"TaxMessages", "NoCalculator"},
      {"TaxMessages", "QuebecAsProvinceOfReturnMess"}, {"TaxMessages", "DateInvalid"},
      {"TaxMessages", "UnLinkToProceed"}, {"TaxMessages", "NotSharingPensionOptimizationError"},
      {"TaxMessages", "REMOVESPOUSESTATEMENT"},
  };
  const Tables t;
  for (const auto& [page, id] : used) {
    const auto en = t.en.find(page, id), fr = t.fr.find(page, id);
    // An entry that exists but has no text fails too. The && keeps a missing entry from being
    // dereferenced, and EXPECT lets the loop go on, so one run names the missing ids of both
    // languages.
    EXPECT_TRUE(en && !en->empty()) << "English lacks " << page << "." << id;
    EXPECT_TRUE(fr && !fr->empty()) << "French lacks " << page << "." << id;
  }
  // The spouse's copy number goes into this message.
  EXPECT_EQ(placeholders(t.en.find("TaxMessages", "REMOVESPOUSESTATEMENT").value_or("")),
            std::vector<std::string>{"%@"});
}

TEST(StringTables, TextsTranslatedWithSamePlaceholders) {
  const Tables t;
  const std::set<Key> enKeys = keysOf(t.enText), frKeys = keysOf(t.frText);
  // Guards against a pass that proves nothing: if neither file could be read, both sets would be
  // empty and the loop below would check no id. At least 101 English ids are needed.
  EXPECT_GT(enKeys.size(), 100u);
  std::set<Key> all = enKeys;
  // Walking the union catches an id missing from either side; walking the English ids alone would
  // not notice one that exists only in French.
  all.insert(frKeys.begin(), frKeys.end());
  for (const auto& [page, id] : all) {
    const auto en = t.en.find(page, id), fr = t.fr.find(page, id);
    // Both results are dereferenced below, so an id without its counterpart is reported and
    // skipped. ADD_FAILURE does not end the test, and the remaining ids are still compared.
    if (!en || !fr) {
      ADD_FAILURE() << page << "." << id << " is only in the " << (en ? "English" : "French") << " table";
      continue;
    }
    // Two texts without placeholders compare equal as empty lists. "%@" in one language and
    // nothing in the other fails, and the message names the page and id.
    EXPECT_EQ(placeholders(*en), placeholders(*fr)) << page << "." << id;
  }
}
