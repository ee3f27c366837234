/*
 * Imports lines of the form "code,amount" into the cells of a return. A mapping run first fills a
 * table from GIFI code to page and cell; each line is then split, its code looked up and its
 * amount set. A line that fails is counted and reported with its number while the others go on.
 * The path entry points check the file and pass its text to importText, which does the work.
 * Notices gathered while amounts are set end up in the same report.
 */
#include "efiling/gifi/GIFIImport.h"

#include <fstream>
#include <sstream>
#include <system_error>
#include <filesystem>

#include "efiling/mapping/BaseSegments.h"
#include "efiling/mapping/MapFile.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/Misc.h"
#include "helperkit/Utf8.h"

namespace ld {

// Receives the map's entries during the run and keeps those with a line number, page and cell, as
// "page::cell" under the line number. When a number occurs twice, the later entry replaces the
// earlier one.
void GIFIDoc::setValueWithProperties(const std::string&, int, const std::string&,
                                     const TaxValuePtr&, const PropertyDict& props) {
  auto line = props.find("LineNumber"), page = props.find("PageName"), cell = props.find("CellName");
  if (line == props.end() || page == props.end() || cell == props.end()) return;
  gifiMapDict_[line->second] = page->second + "::" + cell->second;
}

void GIFIImport::LoadGMAP() {
  GIFIDoc doc;
  MappingEngine engine(currentReturn_, &doc, MappingEngine::kGIFIMap);
  engine.MapDocuments();
  mapFound_ = engine.mapFound();
  // The table is taken after the run, since the engine fills the document through
  // setValueWithProperties.
  gfiMapD_ = doc.takeMap();
}

std::optional<std::pair<std::string, std::string>> GIFIImport::pageEleNameForCode(const std::string& code) const {
  auto it = gfiMapD_.find(code);
  if (it == gfiMapD_.end()) return std::nullopt;
  auto sep = it->second.find("::");
  // An entry without "::" gives an empty cell name, which processMapString then refuses.
  if (sep == std::string::npos) return std::make_pair(it->second, std::string());
  return std::make_pair(it->second.substr(0, sep), it->second.substr(sep + 2));
}

// Sets one amount, or answers false with the cause in reason, which may be null. The number, page
// and cell are checked before anything is written.
bool GIFIImport::setPageAmount(const std::string& page, const std::string& cell,
                               const std::string& amount, std::string* reason) {
  auto number = Decimal::parseLeading(amount);
  if (!number) {
    if (reason) *reason = "the amount is empty or not a number";
    return false;
  }
  if (!currentReturn_ || !currentReturn_->ifForm(page)) {
    if (reason) *reason = "page " + page + " is not in the return";
    return false;
  }
  // A cell without a stored value is refused, so an error in the map cannot bring new cells into
  // being.
  if (!currentReturn_->storedCellValue(page, 0, cell)) {
    if (reason) *reason = "page " + page + " has no cell " + cell;
    return false;
  }
  try {
    // A cell with a field takes the amount as if typed into it, under its own rules.
    BaseDocElement* element = nullptr;
    if (auto form = currentReturn_->findFormName(page))
      if (FormDocElement* f = currentReturn_->findForm(*form))
        if (PageDocument* p = f->findElementInstance(page, 0)) element = p->findElementInstance(cell);
    // A null element, another kind of element or a field without a formatter falls through to the
    // plain store below.
    if (auto* entry = dynamic_cast<UserEntryDocElement*>(element); entry && entry->formatter()) {
      const TypingOutcome typed = typeIntoCell(*entry, number->toString());
      if (typed.refused) {
        if (reason) *reason = "the amount " + typed.reason + " (" + page + "." + cell + ")";
        return false;
      }
      // A notice is not a failure: the amount was accepted, and the remark waits for the final
      // report.
      if (!typed.notice.empty()) notices_.push_back(page + "." + cell + ": the amount " + typed.notice);
      return true;
    }
    currentReturn_->setCellValue(page, 0, cell, TaxValue::initDouble(*number));
  } catch (const std::exception& e) {
    // An exception becomes the reason for skipping this line, so the lines after it are still
    // imported.
    if (reason) *reason = std::string("the amount could not be set: ") + e.what();
    return false;
  }
  return true;
}

bool GIFIImport::processMapString(const std::string& line, std::string* reason) {
  auto why = [&](const std::string& r) {
    if (reason) *reason = r;
    return false;
  };
  if (line.size() < 2) return why("the line is too short");
  auto comma = line.find(',');
  if (comma == std::string::npos) return why("the line has no comma");
  // An amount with a thousands comma, as in "1000,1,234", would be ambiguous, so the line is
  // refused rather than read as 1.
  if (line.find(',', comma + 1) != std::string::npos) return why("the line has more than two fields");
  const std::string codeField = Misc::trim(line.substr(0, comma), U'"');
  long long code = BaseSegments::readInteger(codeField);
  if (code == 0) return why("the line has no GIFI code");
  // The key is the number written out again, so quotes and leading zeros in the file do not keep
  // it from matching the map.
  const std::string key = std::to_string(code);
  if (!mapFound_) return why("GIFI code " + key + " cannot be placed without a code map");
  auto target = pageEleNameForCode(key);
  if (!target || target->first.empty() || target->second.empty())
    return why("GIFI code " + key + " has no cell in the code map");
  std::string r;
  if (!setPageAmount(target->first, target->second, line.substr(comma + 1), &r))
    return why("GIFI code " + key + ": " + r);
  return true;
}

GIFIImportReport GIFIImport::importText(const std::string& input) {
  GIFIImportReport report;
  report.fileRead = true;
  std::string text = input;
  // A byte order mark would otherwise become part of the first line's code.
  if (text.rfind("\xEF\xBB\xBF", 0) == 0) text.erase(0, 3);
  LoadGMAP();
  if (!mapFound_) {
    // A problem text starting with "no map " means there is none for the year; another text is
    // quoted in the message. The import goes on either way, and each line with a code is then
    // reported as skipped.
    const std::string why = missingMapProblem(ServiceContainer::formatClassNameForYear("GIFIMap_"));
    report.messages.push_back(why.rfind("no map ", 0) == 0 ? "There is no GIFI code map for the year of return."
                              : "The GIFI code map cannot be used: " + why + ".");
  }
  // The whole text is checked before the first line is handled, so a bad byte near the end cannot
  // leave the return half filled.
  for (const auto& ch : utf8::decode(text)) {
    if (ch.cp < 0) {
      report.messages.push_back("The file is not UTF-8 text; nothing was imported.");
      return report;
    }
  }
  size_t start = 0;
  int lineNo = 0;
  while (start <= text.size()) {
    auto end = text.find('\n', start);
    std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
    // Blank lines are counted too, so the reported numbers agree with what an editor shows.
    ++lineNo;
    // Without a final newline, start moves one past the size, which ends the loop after the last
    // line. With one, a last empty line follows and is skipped as blank.
    start = end == std::string::npos ? text.size() + 1 : end + 1;
    if (line.find_first_not_of(" \t\r") == std::string::npos) continue;  // blank lines are no data
    std::string reason;
    if (processMapString(line, &reason)) {
      ++report.imported;
    } else {
      ++report.skipped;
      report.messages.push_back("Line " + std::to_string(lineNo) + " skipped: " + reason + ".");
    }
  }
  for (auto& n : notices_) report.messages.push_back(n + ".");
  // Cleared so that a second import with the same object does not repeat them.
  notices_.clear();
  return report;
}

GIFIImportReport GIFIImport::processImportFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    GIFIImportReport report;
    report.messages.push_back("The file could not be read.");
    return report;
  }
  std::stringstream ss;
  ss << in.rdbuf();
  return importText(ss.str());
}

GIFIImportReport GIFIImport::importFile(const std::string& path) {
  std::error_code ec;
  // The error code overload does not throw. A missing path and a folder both count as no file
  // here.
  if (!std::filesystem::is_regular_file(path, ec)) {
    GIFIImportReport report;
    report.messages.push_back("There is no file to import.");
    return report;
  }
  return processImportFile(path);
}

}  // namespace ld
