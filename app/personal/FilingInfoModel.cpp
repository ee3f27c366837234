/*
 * Supplies what a filing dialog of either kind displays. text() finds the property in a fixed
 * table, takes the page for the model's kind, then picks the plain or the Quebec identifier by the
 * isMRQ that setValues stored; filingPageUrl() reads the same flag. Call setValues first for a
 * Quebec return, because the flag starts false. The two web hosts are shared by all models and
 * kept behind a mutex. packFilingInfo uses none of this state and only computes frames.
 */
#include "app/personal/FilingInfoModel.h"

#include <mutex>

#include "app/dialogs/DialogTexts.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {
struct TextRow {
  const char* property;
  const char* id;
  const char* quebecId;   // nullptr: the empty text, no lookup
  const char* netPage;    // nullptr: the NETFILE dialog has no such text
  const char* efilePage;  // nullptr: the EFILE dialog has no such text
  const char* efileQuebecId = nullptr;  // where the EFILE dialog's Quebec identifier differs
};

// text() stops at the first row whose property matches, so a property must occur once. The row
// order is also the order in which languageKeys() returns the names.
const TextRow kRows[] = {
    {"readyToFileTxt", "readyToFileTxt", "readyToFileTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"readyToFileBoxTxt", "readyToFileBoxTxt", "mrq_readyToFileBoxTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"pleaseNoteTxt", "pleaseNoteTxt", "pleaseNoteTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"pleaseNoteBoxTxt", "pleaseNoteBoxTxt", "pleaseNoteBoxTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"linkedReturnInfoTxt", "linkedReturnInfoTxt", "linkedReturnInfoTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"mrqNetFileTxt", "mrqNetFileTxt", "mrq_mrqNetFileTxt", "EfileInfoCtrl", "EfileInfoCtrl"},
    {"mrqNetFileBoxTxt", "mrqNetFileBoxTxt", "mrq_mrqNetFileBoxTxtPro", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"pageOneTxt", "pageOneTxt", "pageOneTxt", "NetFileInfoCtrl", nullptr},
    {"pageOneBoxTxt", "pageOneBoxTxt", "pageOneBoxTxt", "NetFileInfoCtrl", nullptr},
    {"pageTwoTxt", "pageTwoTxt", nullptr, "NetFileInfoCtrl", nullptr},
    {"pageTwoBoxTxt", "pageTwoBoxTxt", "mrq_pageTwoBoxTxt", "NetFileInfoCtrl", "EfileInfoCtrl", "mrqPageTwoBoxTxt"},
    {"sinTxt", "sinTxt", "sinTxt", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"dobTxt", "dobTxt", "dobTxt", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"locationOfFileTxt", "locationOfFileTxt", "locationOfFileTxt", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"connectToCRATxt", "connectToCRATxt", "mrq_connectToCRATxt", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"connectingToCRATxt", "connectingToCRATxt", "mrq_connectingToCRATxt", "NetFileInfoCtrl", nullptr},
    {"okTxt", "okTxt", "okTxt", "NetFileInfoCtrl", "EfileInfoCtrl"},
    {"pageTitle", "pageTitle", "mrqPageTitle", nullptr, "EfileInfoCtrl"},
};

struct Hosts {
  std::mutex m;
  std::string cra = "https://www.efile.cra-arc.gc.ca";
  std::string mrq = "https://www.revenuquebec.ca";
};
// A function-local static is built on the first call, even when two threads arrive together, so
// the mutex exists before anyone locks it.
Hosts& hosts() {
  static Hosts h;
  return h;
}
}  // namespace

void FilingInfoModel::setValues(const std::string& sin, const std::string& yob, const std::string& mob,
                                const std::string& dob, const std::string& fileLocation, bool isLinked, bool isMrq) {
  const bool efile = kind_ == FilingInfoKind::Efile;
  // The braces fill FilingInfoValues by position: reordering its string fields would compile and
  // put values in the wrong place.
  values_ = {sin, yob, efile ? padZeros(mob) : mob, efile ? padZeros(dob) : dob, fileLocation, isLinked, isMrq};
}

// "4" becomes "04", "12" stays as it is, and an empty string becomes "0".
std::string FilingInfoModel::padZeros(const std::string& s) { return s.size() <= 1 ? "0" + s : s; }

std::string FilingInfoModel::text(const std::string& property) const {
  for (const auto& r : kRows) {
    if (property != r.property) continue;
    const char* page = kind_ == FilingInfoKind::NetFile ? r.netPage : r.efilePage;
    if (!page) return "";
    if (!values_.isMRQ) return DialogTexts::text(r.id, page);
    // For pageTwoBoxTxt on a Quebec return, EFILE asks for mrqPageTwoBoxTxt and NETFILE for
    // mrq_pageTwoBoxTxt. A null efileQuebecId means both dialogs use quebecId.
    const char* id = kind_ == FilingInfoKind::Efile && r.efileQuebecId ? r.efileQuebecId : r.quebecId;
    return id ? DialogTexts::text(id, page) : "";
  }
  return "";
}

std::vector<std::string> FilingInfoModel::languageKeys() const {
  std::vector<std::string> keys;
  for (const auto& r : kRows) {
    // connectingToCRATxt has a NETFILE page, so text() answers for it, but a language change does
    // not announce it.
    if (kind_ == FilingInfoKind::NetFile && (!r.netPage || std::string(r.property) == "connectingToCRATxt")) continue;
    if (kind_ == FilingInfoKind::Efile && !r.efilePage) continue;
    keys.push_back(r.property);
  }
  return keys;
}

void FilingInfoModel::setFilingHosts(const std::string& craHost, const std::string& mrqHost) {
  std::lock_guard<std::mutex> l(hosts().m);
  hosts().cra = craHost;
  hosts().mrq = mrqHost;
}

std::string FilingInfoModel::filingPageUrl(bool isMRQ, bool english) {
  std::lock_guard<std::mutex> l(hosts().m);
  // Both paths start with "/", which is why the stored hosts must not end with one.
  if (isMRQ)
    return hosts().mrq + (english ? "/en" : "/fr") + "/sepf/services/sgp_impotnet_prep/default.aspx";
  return hosts().cra + (english ? "/l-rdy-eng.html" : "/l-rdy-fra.html");
}

std::string FilingInfoModel::filingPageUrl() const { return filingPageUrl(values_.isMRQ, OptionsMgr::isEnglish()); }

// Example: heights 100, 50 (hidden) and 60 pack to 100 + 60 + 8 = 168, so the window becomes 182
// high. A window at y 200 with height 300 moves to y 318, and its top edge remains at 500.
FilingInfoPacking packFilingInfo(const std::vector<std::pair<double, bool>>& boxes, FilingInfoFrame stack,
                                 FilingInfoFrame window) {
  constexpr double kGap = 8;
  double packed = 0;
  int shown = 0;
  for (const auto& [h, hidden] : boxes) {
    if (hidden) continue;
    packed += h;
    ++shown;
  }
  // Gaps lie only between visible boxes. With none shown, packed stays 0 and the window is 14
  // high.
  if (shown > 1) packed += kGap * (shown - 1);
  FilingInfoPacking out;
  out.stack = {stack.y, packed};
  const double newHeight = packed + 14;
  out.window = window;
  if (newHeight < window.height) out.window.y = window.y + (window.height - newHeight);  // the top edge stays
  out.window.height = newHeight;
  return out;
}

}  // namespace ld
