/*
 * Drives one return from the command line: creates, opens or rolls it forward, types into cells,
 * reads them back, and saves. The parsers turn text into addresses and requests, and problems
 * surface as ToolError with a message for the user. ToolEnvironment has to be constructed before a
 * ReturnSession is used, since it initializes the options the session reads. A session must also
 * get its document through createNew, open or rollForward before the other calls, which
 * dereference doc_ unchecked. Reading and saving both go through lockFile, so the locks are shared
 * by the whole session.
 */
#include "tools/returntool/ReturnSession.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>

#include "engine/documents/FormCatalogue.h"
#include "engine/documents/ReturnOpener.h"
#include "engine/documents/RollForwardOpening.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ServiceContainer.h"
#include "forms/year/TaxYear.h"
#include "foundation/Environment.h"
#include "foundation/Log.h"
#include "helperkit/CivilDate.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Validations.h"
#include "options/OptionsMgr.h"
#include "options/ProvinceCodeMapping.h"
#include "savefile/FileGuard.h"
#include "savefile/FileStructure.h"
#include "savefile/SaveFileTypes.h"

namespace ld::returntool {

namespace fs = std::filesystem;

// ---- addresses and values ------------------------------------------------------------------

namespace {

// The loop variable is unsigned because isalnum is undefined for negative char values, which bytes
// above 127 may give.
bool isName(const std::string& s) {
  if (s.empty()) return false;
  for (unsigned char c : s)
    if (!std::isalnum(c) && c != '_') return false;
  return true;
}

// Dates are held as year.day numbers, and three decimals keep the whole day: 29 February 2012, day
// 60, is written "2012.060".
std::string format3(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.3f", v);
  return buf;
}

// Leaves the bare year of a year.day number. The day part is at most .366, so rounding cannot
// reach the next year: 2012.366 gives "2012".
std::string format0(double v) {
  char buf[64];
  std::snprintf(buf, sizeof buf, "%.0f", v);
  return buf;
}

std::optional<CivilDate> civilOf(double yearDay) { return DateConversions::yearNoOfDaysToDate(yearDay); }

}  // namespace

// Copy 1 is left implicit, so an address parsed from "P1.A2#1" is written back as "P1.A2".
std::string CellAddress::text() const {
  std::string t = page + "." + cell;
  if (copy != 1) t += "#" + std::to_string(copy);
  return t;
}

// The copy suffix is cut off before the dot is looked for: "P1.A2#3" gives page "P1", cell "A2"
// and copy 3, and without a suffix the copy keeps its default.
CellAddress parseCellAddress(const std::string& text) {
  CellAddress a;
  std::string rest = text;
  if (auto hash = rest.find('#'); hash != std::string::npos) {
    const std::string copy = rest.substr(hash + 1);
    rest = rest.substr(0, hash);
    // Six digits at most keep std::stoi within the range of int. Zero passes this test, as in
    // "#000", and is refused after the conversion.
    if (copy.empty() || copy.size() > 6 || copy.find_first_not_of("0123456789") != std::string::npos)
      throw ToolError("bad copy number in '" + text + "' (copies count from 1)");
    a.copy = std::stoi(copy);
    if (a.copy < 1) throw ToolError("bad copy number in '" + text + "' (copies count from 1)");
  }
  const auto dot = rest.find('.');
  if (dot == std::string::npos) throw ToolError("bad cell '" + text + "': expected PAGE.CELL[#COPY]");
  a.page = rest.substr(0, dot);
  a.cell = rest.substr(dot + 1);
  // The split is at the first dot, so in "A.B.C" the cell would be "B.C", which isName refuses
  // because of its dot.
  if (!isName(a.page) || !isName(a.cell)) throw ToolError("bad cell '" + text + "': expected PAGE.CELL[#COPY]");
  return a;
}

// The split is at the first '=', so the value may contain more of them: "P1.A2=x=y" types "x=y".
// Nothing after the sign gives an empty value.
CellAssignment parseAssignment(const std::string& text) {
  const auto eq = text.find('=');
  if (eq == std::string::npos) throw ToolError("bad value '" + text + "': expected PAGE.CELL[#COPY]=VALUE");
  return CellAssignment{parseCellAddress(text.substr(0, eq)), text.substr(eq + 1)};
}

FormRequest parseFormRequest(const std::string& text) {
  FormRequest r;
  // Without a '#' this is npos, and substr then takes the whole text as the form name.
  const auto hash = text.find('#');
  r.form = text.substr(0, hash);
  bool name = !r.form.empty();
  for (char c : r.form) name = name && (std::isalnum(static_cast<unsigned char>(c)) || c == '_');
  if (!name) throw ToolError("bad form '" + text + "': expected FORM[#COPIES]");
  if (hash != std::string::npos) {
    const std::string n = text.substr(hash + 1);
    // The tests run left to right, so std::stoi sees one to three digits and can neither throw nor
    // overflow.
    if (n.empty() || n.size() > 3 || n.find_first_not_of("0123456789") != std::string::npos || std::stoi(n) < 1)
      throw ToolError("bad copy count in '" + text + "': expected a number from 1 to 999");
    r.copies = std::stoi(n);
  }
  return r;
}

// Takes exactly YYYY-MM-DD and returns the year.day number: "2012-02-29" gives 2012.060. The
// length is tested first so that the fixed positions exist.
std::optional<double> parseIsoDate(const std::string& text) {
  if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
  for (size_t i : {0u, 1u, 2u, 3u, 5u, 6u, 8u, 9u})
    if (!std::isdigit(static_cast<unsigned char>(text[i]))) return std::nullopt;
  // Digits alone do not make a date: CivilDate::make has the last word on the month and day.
  auto date = CivilDate::make(std::stoi(text.substr(0, 4)), std::stoi(text.substr(5, 2)), std::stoi(text.substr(8, 2)));
  if (!date) return std::nullopt;
  const double v = DateConversions::dateToYearNoOfDays(*date);
  // Zero counts as a failed conversion, which also keeps it free to mean "no date given" in
  // applyIdentification.
  if (v == 0) return std::nullopt;
  return v;
}

// ---- environment -----------------------------------------------------------------------------

void quietEngineLog() {
  if (!environmentSwitch("RETURNTOOL_LOG")) setLogLevel(spdlog::level::off);
}

// Points the home and XDG folders at a throwaway folder before the options are initialized, so
// that they are not read from the user's own. RETURNTOOL_USE_PREFS skips this and leaves
// tempFolder_ empty.
ToolEnvironment::ToolEnvironment() {
  if (!environmentSwitch("RETURNTOOL_USE_PREFS")) {
    const char* tmp = std::getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/returntool-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so it needs a writable, null-terminated copy of
    // the pattern.
    std::vector<char> buf(pattern.begin(), pattern.end());
    buf.push_back('\0');
    if (!mkdtemp(buf.data())) throw ToolError("cannot make a temporary folder for the preferences under " + pattern);
    tempFolder_ = buf.data();
    std::error_code ec;
    for (const char* sub : {"config", "data", "Documents"}) fs::create_directories(fs::path(tempFolder_) / sub, ec);
    setenv("HOME", tempFolder_.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (tempFolder_ + "/config").c_str(), 1);
    setenv("XDG_DATA_HOME", (tempFolder_ + "/data").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (tempFolder_ + "/Documents").c_str(), 1);
  }
  try {
    OptionsMgr::initialize();
    // Kept in memory only: the preferences are never saved by returntool.
    OptionsMgr::setAllowOverriding(true);
    registerTaxYear();
  } catch (...) {
    // The destructor does not run for an object whose constructor throws, so the folder has to be
    // removed here.
    removeTempFolder();
    throw;
  }
  // The preferences are read: the folder goes now, so that not even a killed run leaves it.
  removeTempFolder();
}

// Runs at the end of the constructor and again in the destructor. The second call finds no folder,
// which remove_all does not treat as an error.
void ToolEnvironment::removeTempFolder() {
  if (tempFolder_.empty()) return;
  std::error_code ec;
  fs::remove_all(tempFolder_, ec);
}

ToolEnvironment::~ToolEnvironment() { removeTempFolder(); }

// ---- the return ------------------------------------------------------------------------------

namespace {

SuiteCataloguePtr catalogue() {
  auto cat = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  if (!cat) throw ToolError("the form catalogue is not available");
  return cat;
}

}  // namespace

ReturnSession::ReturnSession() {
  documents_ = ServiceContainer::container().service<Documents>("Documents");
  if (!documents_) throw ToolError("the set of open returns is not available");
}

// The document's id is needed to take it out of the set, so doc_ is released last. A session that
// got no document removes nothing.
ReturnSession::~ReturnSession() {
  if (doc_ && documents_) documents_->removeDocumentById(doc_->documentID());
  doc_.reset();
}

// The identification comes first because the catalogue is then asked for the forms of the
// document's province. The document joins the open returns before its forms are loaded.
void ReturnSession::createNew(const Identification& id) {
  doc_ = std::make_shared<DocumentImpl>();
  applyIdentification(id);
  documents_->addNewReturn(doc_);
  auto required = catalogue()->requiredFormsForProvince(doc_->province(), doc_->nonResiProvince());
  if (required.empty()) throw ToolError("the catalogue lists no forms for " + doc_->province());
  doc_->loadForms(required, false, false);
  doc_->forceExecution();
}

// Checks the options and stores them as system values, several under more than one name, so a
// change to one has to reach its twins too. Options are handled in turn: when one is refused, the
// values of those before it are already stored.
void ReturnSession::applyIdentification(const Identification& id) {
  DocumentImpl& d = *doc_;
  // Province of return.
  std::string name = ProvinceCodeMapping::getNeutralProvinceName(ProvinceCodeMapping::getFullProvNameFromOurCode(id.province));
  // A code needs both a name in the mapping and a package in the catalogue; codes from 100 up are
  // refused even if they have a name.
  if (name.empty() || id.province >= 100 || !catalogue()->package(name))
    throw ToolError("unknown province code " + std::to_string(id.province) + " (5 is Ontario)");
  std::string upper = name;
  for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  d.setSystemValue("Province", std::to_string(id.province));
  d.setSystemValue("PROVINCE", upper);
  d.setSystemValue("ProvinceText", name);
  d.setSystemValue("POProvince", ProvinceCodeMapping::getProvinceCode(name));

  // Corporation type.
  if (id.companyType) {
    std::string text = CompanyTypeMapping::companyTypeFromCompTypeCode(*id.companyType);
    std::string neutral = CompanyTypeMapping::companyTypeNeutralValue(text);
    // The code is taken to text and back. Unless the same number returns, it is not a company type
    // of its own and is refused.
    int code = CompanyTypeMapping::companyTypeCodeFromCoType(neutral);
    if (text.empty() || code != *id.companyType)
      throw ToolError("unknown company type " + std::to_string(*id.companyType) + " (1 to 6)");
    d.setSystemValue("CorpType", neutral);
    d.setSystemValue("CompanyType", std::to_string(code));
  }

  // Federal business number, checked as the identification tab checks it.
  if (id.businessNumber) {
    const std::string& bn = *id.businessNumber;
    // The length is tested apart from the digits because the number goes through the validation
    // routine for social insurance numbers.
    if (bn.size() != 9 || !SINValidation::ValidateSIN(bn))
      throw ToolError("bad --bn '" + bn + "': expected a valid nine-digit business number");
    d.setSystemValue("FedCorpNumber", bn);
    d.setSystemValue("BN", bn);
  }

  // Alberta corporate account number: also the provincial account number, as the tab stores it.
  if (id.albertaAccount) {
    const std::string& can = *id.albertaAccount;
    if (can.empty() || can.size() > 14 || can.find_first_not_of("0123456789") != std::string::npos)
      throw ToolError("bad --alberta-can '" + can + "': expected up to 14 digits");
    d.setSystemValue("AlbertaCAN", can);
    d.setSystemValue("ProvAccountNo", can);
  }

  // Fiscal period, within the limits of the identification tab's date fields.
  const int yor = OptionsMgr::yor();
  // The limits follow the year of the options: for 2012 they run from 2010-01-01 to 2013-10-31,
  // both included. Year.day numbers grow with the calendar, so plain comparison orders them.
  const double earliest = DateConversions::dateToYearNoOfDays(CivilDate{yor - 2, 1, 1});
  const double latest = DateConversions::dateToYearNoOfDays(CivilDate{yor + 1, 10, 31});
  auto date = [&](const std::optional<std::string>& text, const char* option) -> double {
    // An option that was not given becomes 0, which the tests for > 0 below treat as absent; start
    // and end can thus be given separately.
    if (!text) return 0;
    auto v = parseIsoDate(*text);
    if (!v) throw ToolError(std::string("bad ") + option + " '" + *text + "': expected YYYY-MM-DD");
    if (*v < earliest || *v > latest)
      throw ToolError(std::string(option) + " " + *text + " is outside " + std::to_string(yor - 2) + "-01-01 to " +
                      std::to_string(yor + 1) + "-10-31");
    return *v;
  };
  const double from = date(id.fyStart, "--fy-start");
  const double to = date(id.fyEnd, "--fy-end");
  // The order is checked only when both dates are given. A period of a single day, with equal
  // dates, passes.
  if (from > 0 && to > 0 && to < from) throw ToolError("--fy-end is before --fy-start");
  if (from > 0) {
    d.setSystemValue("FYStart", format3(from));
    d.setSystemValue("FY", format0(from));
  }
  if (to > 0) {
    // The end date is stored in several shapes. For 31 December 2012, "FYEnd" holds "2012.366" and
    // "FiscalYear" holds "2012", the cast dropping the day; two more keep the calendar form, one
    // with its slashes turned to blanks.
    const std::string slashed = DateConversions::yearNoOfDaysToYYYYMMDD(to);
    std::string blanks = slashed;
    for (char& c : blanks)
      if (c == '/') c = ' ';
    d.setSystemValue("FYEnd", format3(to));
    d.setSystemValue("fFYEnd", blanks);
    d.setSystemValue("DOB", slashed);
    d.setSystemValue("FiscalYear", std::to_string(static_cast<int>(to)));
  }
  if (from > 0 && to > 0) {
    auto a = civilOf(from), b = civilOf(to);
    // Both end days count, hence the 1: from 1 January to 31 December 2012 is 365 days apart and
    // gives 366.
    if (a && b) d.setSystemValue("DaysinFY", std::to_string(daysBetween(*a, *b) + 1));
    d.setSystemValue("bFYisLeap", from <= 2012.060 && 2012.060 <= to ? "1" : "0");
  }

  // What the tab stores for a new return.
  if (d.systemText("CountryCode").empty()) d.setSystemValue("CountryCode", "CA");
  if (d.systemText("LanguageOfReturn").empty()) d.setSystemValue("LanguageOfReturn", "0");
  // Last, because the check reads back the values stored above.
  publishIdentificationCheck();
}

// Stores "0" in "T2IDErrors" when the identification is complete and "1" otherwise. It reads the
// document's system values rather than the options, so values already present count as well.
void ReturnSession::publishIdentificationCheck() {
  DocumentImpl& d = *doc_;
  auto has = [&](const char* n) { return !d.systemText(n).empty(); };
  bool ok = has("CompanyName") && has("CoAddress1") && has("CoCity");
  // The postal code is required for Canadian addresses alone.
  if (d.systemText("CountryCode") == "CA") ok = ok && has("CorpPostalCode");
  ok = ok && ProvinceCodeMapping::getOurProvCodeFromProvName(d.systemText("ProvRes")) != 0;
  ok = ok && ProvinceCodeMapping::getOurProvCodeFromProvName(d.systemText("ProvinceText")) != 0;
  ok = ok && d.systemValue("CompanyType") > Decimal(0);
  ok = ok && has("FedCorpNumber") && SINValidation::ValidateSIN(d.systemText("FedCorpNumber"));
  const double from = d.systemValue("FYStart").toDouble(), to = d.systemValue("FYEnd").toDouble();
  auto a = civilOf(from), b = civilOf(to);
  // The && chain tests a and b before they are dereferenced. The length counts both end days and
  // may be at most 371.
  ok = ok && from > 0 && to > 0 && a && b && daysBetween(*a, *b) + 1 < 372;
  d.setSystemValue("T2IDErrors", ok ? "0" : "1");
}

// Shared by open and rollForward; `what` is the verb put into the messages, as in "cannot roll
// forward". The returned file is not null.
std::shared_ptr<FileStructure> ReturnSession::readFile(const std::string& path, const std::string& what,
                                                      bool checkVersion) {
  std::error_code ec;
  if (auto kind = notAFileReason(path)) throw ToolError("cannot " + what + " " + path + ": it " + *kind);
  if (!fs::is_regular_file(path, ec)) throw ToolError("cannot " + what + " " + path + ": no such file");
  // The lock is taken before the content is read, so a file held elsewhere is refused before it is
  // opened here.
  lockFile(path);
  std::shared_ptr<FileStructure> file;
  try {
    file = FileStructure::open(path, checkVersion);
  } catch (const std::exception& e) {
    throw ToolError("cannot " + what + " " + path + ": " + e.what());
  }
  if (!file) throw ToolError("cannot " + what + " " + path + ": not a saved return file");
  // A checksum mismatch stops the read unless the session was told to accept changed files.
  if (file->integrity() == FileIntegrity::Changed && !acceptChanged_)
    throw ToolError("cannot " + what + " " + path +
                    ": it was changed outside the program (its checksum does not match its content); "
                    "--accept-changed opens it anyway");
  return file;
}

// Gives one lock per file for the whole session. A file that was opened and is then saved under
// the same path finds its own lock in locks_ instead of being refused as held.
std::shared_ptr<ReturnFileLock> ReturnSession::lockFile(const std::string& path) {
  std::error_code ec;
  // The canonical path makes different spellings such as "a/../r" and "r" one key. The weak form
  // also takes a file that does not exist yet, as when saving under a new name.
  const fs::path key = fs::weakly_canonical(fs::absolute(path, ec), ec);
  for (const auto& held : locks_)
    if (held->path() == key.string()) return held;
  std::string holder;
  auto lock = ReturnFileLock::acquire(key.string(), &holder);
  if (!lock) throw ToolError(path + " is open elsewhere (" + holder + "); close it there first");
  locks_.push_back(lock);
  return lock;
}

// A file may yield several returns: the first becomes the session's document, and the failures are
// kept for the caller.
void ReturnSession::open(const std::string& path) {
  std::shared_ptr<FileStructure> file = readFile(path, "open", true);
  file->setDropPagesOnceRead(true);  // read once, then released
  OpenedReturns opened = openReturnsFromCursor(*file, path, *documents_);
  if (opened.opened.empty()) throw ToolError(path + " holds no return that could be opened");
  doc_ = opened.opened.front();
  failures_ = opened.failures;
}

void ReturnSession::rollForward(const std::string& path) {
  // As the Roll Forward command: a return file of last year or of this year.
  const std::vector<std::string> taken = OptionsMgr::fileExtensionPreviousYear();
  std::string ext = fs::path(path).extension().string();
  // extension() includes the dot, which the list of accepted extensions does not have. The
  // comparison respects case.
  if (!ext.empty()) ext.erase(0, 1);
  if (std::find(taken.begin(), taken.end(), ext) == taken.end()) {
    std::string list;
    for (const auto& t : taken) list += (list.empty() ? "." : " or .") + t;
    throw ToolError("cannot roll forward " + path + ": only a return file of last year or this year (" + list +
                    ") rolls forward");
  }
  // The version check is off here, unlike in open.
  std::shared_ptr<FileStructure> file = readFile(path, "roll forward", false);
  OpenedReturns opened;
  try {
    opened = rollForwardFile(*file, *documents_);
  } catch (const std::exception& e) {
    throw ToolError("cannot roll forward " + path + ": " + e.what());
  }
  if (opened.opened.empty()) throw ToolError(path + " holds no return that could be rolled forward");
  // Only the first return is kept; the others leave the set of open returns.
  for (size_t i = 1; i < opened.opened.size(); ++i) documents_->removeDocumentById(opened.opened[i]->documentID());
  doc_ = opened.opened.front();
  failures_ = opened.failures;
  notRolled_ = opened.refused;
}

// Calculates, then checks the target path, then takes the lock, and writes last, so a bad path is
// refused before anything is written.
void ReturnSession::save(const std::string& path) {
  doc_->calculateAll();  // nothing when the return did not change since the last one
  auto pair = documents_->findRelatedDocumentById(doc_->documentID());
  if (!pair) throw ToolError("the return is not in the set of open returns");
  std::error_code ec;
  fs::path p = fs::absolute(path, ec);
  // A path ending in a slash has no file name and is refused here.
  if (ec || p.filename().empty()) throw ToolError("bad file name '" + path + "'");
  const fs::path folder = p.parent_path();
  if (!fs::is_directory(folder, ec)) throw ToolError("cannot save " + path + ": no folder " + folder.string());
  if (auto refused = saveRefusalReason(p.string())) throw ToolError("cannot save " + path + ": it " + *refused);
  // The lock is handed to the document pair before the write, so that the pair holds the file it
  // writes to.
  pair->guardFile(lockFile(p.string()), p.string());
  SaveResult r = pair->saveTo(folder.string(), p.filename().string(), documents_->environment());
  if (r.outcome != SaveOutcome::Saved)
    throw ToolError("cannot save " + path + (r.error.empty() ? std::string() : ": " + r.error));
}

void ReturnSession::recalculate() {
  // calculateAll does nothing on an unchanged return, so the execution is forced first.
  doc_->forceExecution();
  doc_->calculateAll();
}

// Calls calculateAll on each loaded form. The list of forms is cached in heldForms_ and rebuilt
// when the document or the layout generation differs from the one it was made for.
void ReturnSession::computeStaleCells() {
  // A form made or gone moves the layout: while it stands, the forms found last are the
  // return's, all alive.
  const unsigned long long layout = cellLayoutGeneration();
  if (heldForms_.doc != doc_.get() || heldForms_.layout != layout) {
    heldForms_.forms.clear();
    for (const auto& entry : doc_->loadedForms())
      if (entry.second) heldForms_.forms.push_back(entry.second);
    heldForms_.doc = doc_.get();
    heldForms_.layout = layout;
  }
  // Computing may add or remove forms: walk the forms held at the start, kept alive meanwhile.
  std::vector<FormDocElementPtr> forms;
  forms.reserve(heldForms_.forms.size());
  // The cache holds weak references; locking them here gives the owning pointers that keep the
  // forms alive through the loop below. A form already gone is skipped.
  for (const auto& held : heldForms_.forms)
    if (FormDocElementPtr form = held.lock()) forms.push_back(std::move(form));
  for (const auto& form : forms) form->calculateAll();
}

// The document must know the page, and a class bound to its name must answer its function: page
// "P1" needs "P1_Func:".
std::string ReturnSession::formOfPage(const std::string& page) {
  auto form = doc_->findFormName(page);
  if (!form || form->empty()) throw ToolError("unknown page '" + page + "'");
  auto cls = ServiceContainer::boundClass(page);
  if (!cls || !cls->respondsTo(page + "_Func:"))
    throw ToolError("unknown page '" + page + "' (form " + *form + " has no definition of it in this build)");
  return *form;
}

FormDocElement* ReturnSession::loadedForm(const std::string& formName) const { return doc_->findForm(formName); }

// True means that the form is loaded now, whether it was before or not. A form already there
// returns early, without marking the return dirty or forcing a calculation.
bool ReturnSession::includeForm(const std::string& formName) {
  if (doc_->isFormLoaded(formName)) return true;
  doc_->includeForm(formName);
  if (!doc_->isFormLoaded(formName)) return false;
  // What tells which forms the return holds computes again.
  doc_->setDirty(true);
  doc_->forceExecution();
  return true;
}

// r.copies is the total wanted, not the number to add: with 1 copy held, a request for 3 adds 2,
// and a request for 1 adds none. Extra copies are not removed.
void ReturnSession::addForm(const FormRequest& r) {
  if (!catalogue()->formForProvince(doc_->province(), r.form, doc_->nonResiProvince()))
    throw ToolError("no form '" + r.form + "' is offered for " + doc_->province());
  if (!includeForm(r.form)) throw ToolError("form " + r.form + " is not offered for " + doc_->province());
  FormDocElement* form = loadedForm(r.form);
  if (!form) throw ToolError("form " + r.form + " could not be loaded");
  if (r.copies > form->instanceCount() && !form->multiple())
    throw ToolError("form " + r.form + " has a single copy: it cannot have " + std::to_string(r.copies));
  if (form->instanceCount() < r.copies) {
    // The copies are added together, so that the form's dependents are marked once.
    if (!doc_->includeCopy(r.form, r.copies - 1) || form->instanceCount() < r.copies)
      throw ToolError("could not add copy " + std::to_string(form->instanceCount() + 1) + " of " + r.form);
    doc_->setDirty(true);
  }
}

// Finds the cell and its field, loading the form and adding the copy when they are missing. What
// was added stays in the return even if a later check refuses the cell.
ReturnSession::TypingTarget ReturnSession::typingTarget(const CellAssignment& a) {
  const CellAddress& at = a.address;
  const std::string formName = formOfPage(at.page);
  // Added as the Add Form command adds it.
  if (!includeForm(formName))
    throw ToolError("form " + formName + " of page " + at.page + " is not offered for " + doc_->province());
  FormDocElement* form = loadedForm(formName);
  // Addresses count copies from 1 and instances count from 0, so "#3" is instance 2.
  const int instance = at.copy - 1;
  if (instance >= form->instanceCount()) {
    if (!form->multiple()) throw ToolError("form " + formName + " has a single copy: " + at.text() + " does not exist");
    doc_->includeCopy(formName, instance);
    // The count is read again, since it shows whether the copy was really made.
    if (instance >= form->instanceCount()) throw ToolError("could not add copy " + std::to_string(at.copy) + " of " + formName);
  }
  PageDocument* page = form->findElementInstance(at.page, instance);
  if (!page) throw ToolError("page " + at.page + " could not be built");
  BaseDocElement* cell = page->findElementInstance(at.cell);
  if (!cell) throw ToolError("unknown cell '" + at.page + "." + at.cell + "'");

  // What the page's field allows: the field of the cell as the page view builds it.
  auto pageView = GenHelper::shared().buildPageView(*doc_, at.page, instance, form);
  ViewSpecPtr view;
  if (pageView)
    for (const auto& v : pageView->subviews)
      if (v && v->elementName == at.cell && v->elementDoc == cell) {
        view = v;
        break;
      }
  const bool boolCell = dynamic_cast<BoolDocElement*>(cell) != nullptr;
  if (!cell->canSetValue()) throw ToolError(at.text() + " cannot be typed into (a label)");
  if (dynamic_cast<NullDocElement*>(cell) || !view) throw ToolError(at.text() + " cannot be typed into (a hidden cell)");
  // Calculated cells that are immutable are refused, except check boxes open to data entry. With
  // isCalculated, immutable and dataEntry all set, a BoolDocElement is accepted and another cell
  // is not.
  if (view->isCalculated && (boolCell ? !view->dataEntry && view->immutable : view->immutable))
    throw ToolError(at.text() + " cannot be typed into (a calculated cell that may not be overridden)");

  return TypingTarget{cell, view};
}

void ReturnSession::set(const CellAssignment& a) { type(a, typingTarget(a)); }

// A refusal throws and reports that the cell keeps its value; a notice does not stop the typing
// and is collected in notices_.
void ReturnSession::type(const CellAssignment& a, const TypingTarget& target) {
  BaseDocElement* cell = target.cell;
  // Clicks need the field's view; the page view gives it one when it is drawn.
  if (!cell->formView()) cell->setFormView(target.view);
  TypingOutcome outcome = typeIntoCell(*cell, a.value);
  const std::string said = a.address.text() + ": '" + a.value + "' ";
  if (outcome.refused) throw ToolError(said + outcome.reason + "; the cell keeps its value");
  if (!outcome.notice.empty()) notices_.push_back(said + outcome.notice);
}

// For a user entry cell this is the text its editor would show, which can differ from the stored
// value that get returns for the others. A nil value gives an empty string.
std::string ReturnSession::typedText(const CellAssignment& a, const TypingTarget& target) {
  if (auto* entry = dynamic_cast<UserEntryDocElement*>(target.cell)) {
    if (!entry->value() || entry->value()->isNil()) return std::string();
    FieldEditor editor(*entry);
    return editor.editingText();
  }
  return get(a.address);
}

// Adds nothing to the return, unlike typingTarget: a form not loaded or a copy beyond the count is
// an error. An empty result means that the cell has no value.
std::string ReturnSession::get(const CellAddress& a) {
  const std::string formName = formOfPage(a.page);
  FormDocElement* form = loadedForm(formName);
  if (!form) throw ToolError("page " + a.page + " is not in the return (form " + formName + " is not loaded)");
  if (a.copy > form->instanceCount())
    throw ToolError("the return holds " + std::to_string(form->instanceCount()) +
                    (form->instanceCount() == 1 ? " copy" : " copies") + " of form " + formName + ": " + a.text() +
                    " does not exist");
  PageDocument* page = form->findElementInstance(a.page, a.copy - 1);
  if (!page) throw ToolError("page " + a.page + " could not be built");
  // The cell is looked up first so that a mistyped name is reported instead of passing for an
  // empty value.
  if (!page->findElementInstance(a.cell)) throw ToolError("unknown cell '" + a.page + "." + a.cell + "'");
  TaxValuePtr v = doc_->cellValueInCopy(a.page, a.copy - 1, a.cell);
  if (!v || v->isNil()) return std::string();
  return v->stringValue();
}

std::map<std::string, int> ReturnSession::forms() const {
  std::map<std::string, int> out;
  // A name without a form object is listed with 0 copies.
  for (const auto& [name, form] : doc_->loadedForms()) out[name] = form ? form->instanceCount() : 0;
  return out;
}

// Runs the diagnostics afresh and gives one line for each failed one: severity, name, place and
// title, separated by tabs. Missing parts stay empty, so the number of columns holds.
std::vector<std::string> ReturnSession::failingDiagnostics() {
  ErrorManagerImpl& errors = doc_->errorManager();
  errors.runAllDiagnostics(false);
  std::vector<std::string> out;
  for (const auto& d : errors.failedDiags()) {
    if (!d) continue;
    std::string page = d->page().value_or(std::string()), element;
    // The first target with a page link decides the place and replaces the diagnostic's own page:
    // page "P1" with element "A2" gives "P1.A2", and without an element just "P1".
    for (const auto& t : d->targets()) {
      if (!t || !t->pageLink() || t->pageLink()->empty()) continue;
      page = *t->pageLink();
      element = t->elementLink().value_or(std::string());
      break;
    }
    const std::string where = element.empty() ? page : page + "." + element;
    out.push_back(d->severity().value_or(std::string()) + "\t" + d->name() + "\t" + where + "\t" +
                  d->title().value_or(std::string()));
  }
  return out;
}

}  // namespace ld::returntool
