/*
 * Stores the return's constants and header values in consts_ and derives its identifier and
 * display label from them. Setters by name or header code end in setAppSystemValue(), which stores
 * the text, signals a real change and marks the return dirty. Reads go straight to consts_, except
 * for the document ID, which is made on its first read.
 */
#include "engine/documents/DocumentImpl.h"

#include <sys/stat.h>

#include <ctime>

#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"
#include "options/OptionsMgr.h"
#include "savefile/ReturnData.h"

namespace ld {

namespace {

// One table for the whole process, built on first use. Entries are not erased, so a number is not
// given out twice.
std::map<std::string, int>& tempNames() {
  static std::map<std::string, int> names;
  return names;
}

}  // namespace

// ---- application constants and system values ----------------------------------------------

std::string DocumentImpl::softwareReleaseDate() {
  struct stat st {};
  // On Linux this path leads to the running executable, so its modification time serves as the
  // release date. A failure gives an empty string.
  if (stat("/proc/self/exe", &st) != 0) return {};
  std::time_t t = st.st_mtime;
  std::tm tm {};
  if (!gmtime_r(&t, &tm)) return {};
  CivilDate d;
  // The tm fields count years from 1900 and months from 0, so 124 and 0 become January 2024.
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  return DateConversions::dateTimeToYYYYNoOfDaysString(d);
}

void DocumentImpl::updateAppConstants(bool /*fileOpening*/) {
  setSystemValue("YOR", std::to_string(RuntimeOptions::yor()));
  setSystemValue("FormsVersion", OptionsMgr::formsVersion());
  setSystemValue("FormsBuild", "27");
  setSystemValue("FederalApprovalNo", "KQ58");
  setAppSystemValue("SoftwareReleaseDate", softwareReleaseDate());
  setAppSystemValue("JulianDate", DateConversions::julianDateStr());
  setAppSystemValue("QuebecSN", QSN::QuebecSN());
  setAppSystemValue("Language", RuntimeOptions::isEnglish() ? "0" : "1");
  setAppSystemValue("bProfessional", "0");
  setAppSystemValue("ProductCode", "072K");
  setSystemValue("QuebecApprovalNo", "MV47-LB86");
}

void DocumentImpl::setAppSystemValue(const std::string& name, const std::optional<std::string>& text) {
  // Scripts see a system value change only when the stored text changes.
  const bool changes = consts_->isValidToSet(name, text);
  // The comparison above has to come before this store, which replaces the text it compares with.
  consts_->setSystemValue(name, text);
  if (changes) {
    noteValueChange();
    noteEnvironmentChange();
  }
  // Set even when the text is the same, so updateAppConstants() leaves the return dirty every
  // time.
  setDirty(true);
}

void DocumentImpl::setSystemValue(const std::string& name, const std::optional<std::string>& text) {
  setAppSystemValue(name, text);
}

void DocumentImpl::setSystemValueAndRaise(const std::string& name, const std::optional<std::string>& text) {
  setAppSystemValue(name, text);
  updateComboDisplayText();
  // While a return is being created from a file, the value and label are updated but scripts and
  // observers are not started.
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  forceExecution();
  EventManager::notifyCellUpdate(*this, std::string("ID"), name, 0);
}

Decimal DocumentImpl::systemValue(const std::string& name) { return consts_->systemValue(name); }
std::string DocumentImpl::systemText(const std::string& name) {
  if (name == "DocumentID") return documentID();  // made on first use
  return consts_->systemText(name);
}

void DocumentImpl::setHeaderValue(TaxHeaderCode code, const std::string& text) {
  setAppSystemValue(ReturnData::systemVariableFromTaxHeader(code), text);
}

std::string DocumentImpl::headerValue(TaxHeaderCode code) {
  return systemText(ReturnData::systemVariableFromTaxHeader(code));
}

// ---- identification ---------------------------------------------------------------------

std::string DocumentImpl::documentID() {
  // Reads consts_ directly: systemText() would call back into this method without end.
  std::string id = consts_->systemText("DocumentID");
  if (id.empty()) {
    id = Helperkit::UUIDString();
    consts_->setSystemText("DocumentID", id);
    noteEnvironmentChange();
  }
  return id;
}

std::string DocumentImpl::tempName(const std::string& documentID) {
  auto& names = tempNames();
  auto it = names.find(documentID);
  // The size is read before the insertion, so the first ID becomes "Temp 1" and the third "Temp
  // 3"; a known ID keeps its number.
  if (it == names.end()) it = names.emplace(documentID, static_cast<int>(names.size()) + 1).first;
  return "Temp " + std::to_string(it->second);
}

void DocumentImpl::updateComboDisplayText() {
  std::string name = lastName();
  std::string bn = documentDisplayID();
  comboDisplayText_ = name + (name.empty() ? " " : "") + "[" + (bn.empty() ? tempName(documentID()) : bn) + "]";
}

std::string DocumentImpl::comboDisplayText() {
  updateComboDisplayText();
  return comboDisplayText_;
}

}  // namespace ld
