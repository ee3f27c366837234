// The commands that take a return out of the program (the ".cor" file, its transmission, the
// filing page) or bring amounts in (GIFI import), and the windows other libraries carry out.
#include <algorithm>
#include <cctype>
#include <chrono>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>

#include <QApplication>
#include <pugixml.hpp>
#ifdef LD_SHELL_TRANSPORT
#include <curl/curl.h>
#endif
#include <QComboBox>
#include <QDesktopServices>
#include <QProcess>
#include <QStandardPaths>
#include <QMessageBox>
#include <QUrl>

#include "app/dialogs/ActivityIndicatorController.h"
#include "app/dialogs/PageViewerWindowController.h"
#include "app/shell/FileNames.h"
#include "app/dialogs/Localization.h"
#include "app/shell/MainController.h"
#include "app/shell/ReturnView.h"
#include "app/shell/ShellHooks.h"
#include "efiling/gifi/GIFIImport.h"
#include "efiling/mapping/MapFile.h"
#include "efiling/mapping/T2CIFData.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/ViewSupport.h"
#include "foundation/AtomicFile.h"
#include "foundation/Paths.h"
#include "helperkit/Validations.h"
#include "options/OptionsMgr.h"
#ifdef LD_SHELL_TRANSPORT
#include "efiling/transport/CIFSOAP.h"
#include "efiling/transport/CRAWebService.h"
#include "efiling/transport/T2CIFResponse.h"
#endif
#ifdef LD_SHELL_XML
#include "efiling/xml/T1Xml.h"
#include "foundation/Log.h"
#endif

namespace ld {

namespace fs = std::filesystem;

namespace {


// Folds case byte by byte, for comparing severities and file extensions. The cast to unsigned char
// is needed because std::toupper is undefined for the negative values a plain char can hold.
std::string upper(std::string s) {
  for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Overwrites a text that held a secret before it is let go.
void wipeText(std::string& s) {
  // Written through a volatile pointer: plain writes to a text that is cleared right after could
  // be dropped as having no effect.
  volatile char* p = s.data();
  for (size_t i = 0; i < s.size(); ++i) p[i] = 0;
  s.clear();
}

// Problems of the filing map, one a line, shown as they stand.
std::string joined(const std::vector<std::string>& lines) {
  // The line break goes before a line once there is text, so the result has none at its end. An
  // empty list gives an empty text.
  std::string out;
  for (const auto& l : lines) out += (out.empty() ? "" : "\n") + l;
  return out;
}

// Characters of a UTF-8 text (the EFILE number and password are counted so).
size_t characters(const std::string& utf8) {
  // Counts the bytes that do not continue a character. "é" is C3 A9: C3 & C0 is C0 and counts, A9
  // & C0 is 80 and does not, so it is one character.
  size_t n = 0;
  for (unsigned char c : utf8) n += (c & 0xC0) != 0x80;
  return n;
}

// Writes the bytes as the file `name` of `folder` (created when missing), replacing it
// whole or not at all. The name comes from the return: it stays one file of the folder.
std::optional<std::string> writeInFolder(const fs::path& folder, const std::string& name, const std::string& bytes) {
  // The error code is not looked at: the write below decides whether the call succeeded.
  std::error_code ec;
  fs::create_directories(folder, ec);
  auto path = pathInFolder(folder.string(), safeFileName(name));
  // Filing files hold business numbers and amounts: readable by their owner only.
  if (!path || !writeFileAtomically(*path, bytes, 0600)) return std::nullopt;
  return path;
}

#ifdef LD_SHELL_TRANSPORT
// The transport's label updates reach the progress sheet, which queues those of other threads.
class SheetProgress : public TransportProgress {
public:
  // Keeps a reference, so the sheet must outlive this object; transmitCor declares the sheet first
  // for that reason.
  explicit SheetProgress(ActivityIndicatorController& sheet) : sheet_(sheet) {}
  void updateTopLabel(const std::string& text) override { sheet_.updateTopLabel(text); }
  void updateBottomLabel(const std::string& text) override { sheet_.updateBottomLabel(text); }
  ActivityIndicatorController& sheet_;
};
#endif

}  // namespace

// ---- the ".cor" file -------------------------------------------------------------------------

bool MainController::redDiagExist(DocumentImpl& doc) {
  // Looks for a diagnostic whose severity is "error" in any letter case. Null entries are skipped,
  // and a diagnostic without a severity does not count. Call it after a recalculation, as
  // createCorFile and eFile do, or it judges the earlier values.
  for (const auto& d : doc.errorManager().getErrors(false))
    if (d && upper(d->severity().value_or(std::string())) == "ERROR") return true;
  return false;
}

// Shared by createCorFile and eFile. It shows no message itself: a nullopt means the file was not
// written, and the caller tells the user.
std::optional<std::string> MainController::saveFilingText(const std::string& text, const std::string& fileName) {
  return writeInFolder(OptionsMgr::cifFileFolder(), fileName, text);
}

// Makes the ".cor" file of the selected return and answers its path. The order matters: typed text
// is stored, the return recalculated and saved, and the checks then run on those values before the
// text is made. Past the first test, each way out with nullopt has already shown the user
// something, so processCIF and fileThroughFilingPage just stop.
std::optional<std::string> MainController::createCorFile() {
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) return std::nullopt;
  DocumentImpl& doc = v->document();
  // A value still in the field being edited must reach the return before the recalculation and the
  // save.
  v->commitEditing();
  // Set ahead of the recalculation and the save, so that both run with this value.
  doc.setAppSystemValue("ProductCode", "072J");
  docs->forceExecution(doc);
  SaveResult saved = docs->saveAndRemove(v->documentID(), false, true, false);
  // A failed write ends the command here. Any other outcome goes on to the checks.
  if (saved.outcome == SaveOutcome::Failed) {
    reportSave(saved);
    return std::nullopt;
  }
  // Read after the recalculation, so that flags which depend on what was just typed are current.
  if (doc.systemText("bAmendedCorp") == "1" || doc.systemText("bCorpNameChanged") == "1") {
    TaxMessageBox::showError("This Corporation is an amended corporation, so this tax return can be filed by paper only.");
    return std::nullopt;
  }
  if (redDiagExist(doc)) {
    TaxMessageBox::showError(
        "Couldn't create the CIF: red diagnostics exist in the return. Please clear the red diagnostics before creating the CIF.");
    return std::nullopt;
  }
  // One overridden value of either kind is enough for the question. With none, the test stops
  // before any message is shown. Cancel gives up the file, but the save made above stands.
  if ((!doc.legOverriddenElements().empty() || !doc.illegOverriddenElements().empty()) &&
      TaxMessageBox::showMessageWithCancel("overriddenValuesWarning", true) == TaxMessageBox::Cancel)
    return std::nullopt;
  // Receives Latin-1 bytes, which are written to the file unchanged; transmitCor turns them into
  // UTF-8 when they are sent.
  std::string cor;
  try {
    cor = T2CIFData(&doc.scriptDocument()).dotCorLatin1();
  } catch (const CorGenerationError& e) {
    // The list of problems tells the user more than the exception's own text, which serves only
    // when the list is empty.
    const std::string why = e.problems().empty() ? std::string(e.what()) : joined(e.problems());
    logger("shell").warn("the .cor text cannot be made: {}", why);
    TaxMessageBox::showErrorWithDetail("CorNotCreated", why);
    return std::nullopt;
  }
  // A return without a display ID still gets a file, "Untitled.cor"; with the ID 123 it is
  // "123.cor". writeInFolder makes the name fit for a file.
  const std::string bn = doc.documentDisplayID();
  auto path = saveFilingText(cor, (bn.empty() ? std::string("Untitled") : bn) + ".cor");
  if (!path) {
    logger("shell").warn("cannot write the .cor file in {}", OptionsMgr::cifFileFolder());
    TaxMessageBox::showErrorWithDetail("CorNotWritten", OptionsMgr::cifFileFolder());
    return std::nullopt;
  }
  return path;
}

// Makes the file first and asks about sending afterwards, so declining leaves a finished ".cor"
// file in the folder.
void MainController::processCIF() {
  auto path = createCorFile();
  if (!path) return;
  const bool english = OptionsMgr::isEnglish();
  const int answer = TaxMessageBox::askYesNo(
      english ? "CIF has been generated" : QString::fromUtf8("CIF a été généré"),
      english ? "Do you want to transmit it now?" : QString::fromUtf8("Voulez-vous le transmettre maintenant ?"));
  if (answer != TaxMessageBox::OK) return;
  // The text sent is read back from the file just written. Binary mode keeps its bytes as they
  // are, with no translation of line ends.
  std::ifstream in(*path, std::ios::binary);
  std::string cor((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (ReturnView* v = currentTaxReturnView()) transmitCor(v->document(), cor);
}

// Sends the text and gives the answer to WSResponseHandler. Consent to a custom target comes
// first, then the request is built, and the sheet appears only once there is something to send. A
// build without the transport just says that transmission is not available.
void MainController::transmitCor(DocumentImpl& doc, const std::string& cor) {
#ifdef LD_SHELL_TRANSPORT
  // An address or certificate file from the preferences in place of the built-in ones is
  // shown, and nothing is sent unless the user agrees.
  const std::vector<std::string> custom = TransportSettings::fromOptions().customTargets();
  if (!custom.empty() &&
      TaxMessageBox::askYesNo(TaxMessageBox::textForMessageID("CustomFilingTarget"), qs(joined(custom))) !=
          TaxMessageBox::OK)
    return;
  // A password stored in the return goes before the one in the preferences.
  std::string password = doc.systemText("PreparerPassword");
  if (password.empty()) password = OptionsMgr::preparerPassword();
  // Filled by t2FilingMessage with the id of the message to show when no request can be made; if
  // it stays empty, a general message is used.
  std::string key;
  // The file holds Latin-1 bytes; the request is made of UTF-8 text.
  auto request = t2FilingMessage(OptionsMgr::preparerEfileNumber(), password, CRAWebService::latin1ToUtf8(cor), &key);
  // Done before the request is tested, so that this copy is gone on the early return as well.
  wipeText(password);
  if (!request) {
    TaxMessageBox::showMessage(key.empty() ? "EfileInfoIncompleteMissing" : key);
    return;
  }
  ActivityIndicatorController sheet(this);
  sheet.showIndicatorDialog();
  SheetProgress progress(sheet);
  // Stays empty when the service does not start or gives no reply. The transaction below is built
  // in those cases too, and the handler receives the empty reply.
  std::optional<std::string> reply;
  {
    // The block ends the service's life before the reply is handled. The progress object and the
    // sheet are declared outside it because the service reports to them while it runs.
    CRAWebService service(kT2CIFTransaction, std::move(*request), &progress);
    wipeText(*request);  // what the move left; the service wipes its copy when it goes
    if (service.start()) {
      // The main thread keeps drawing the sheet while the reply is awaited.
      while (!service.waitFor(std::chrono::milliseconds(50))) QApplication::processEvents();
      reply = service.reply();
      if (!reply) logger("shell").warn("the filing service gave no reply: {}", service.lastError());
    }
  }
  // Reached with or without a reply, so the sheet is told to stop in both cases.
  sheet.setStopFlag(true);
  // Declared before the transaction that is given its address, and so destroyed after it.
  DocumentFiledReturn filed(doc);
  TxRxTransaction transaction(kT2CIFTransaction, reply, &filed);
  // A date such as "2014/03/05" takes 10 characters and the closing zero, which fits in 16.
  char date[16] = {};
  const std::time_t now = std::time(nullptr);
  std::strftime(date, sizeof date, "%Y/%m/%d", std::localtime(&now));
  transaction.setTransactDate(date);
  WSResponseHandler::handleResponse(transaction, mainUI_.get());
  // Done whatever the reply was, so the return counts as changed after each attempt that got as
  // far as sending. The notification that follows names no cell.
  doc.setDirty(true);
  EventManager::notifyCellUpdate(doc, std::nullopt, std::nullopt, 0);
#else
  (void)doc;
  (void)cor;
  TaxMessageBox::showError("TransmissionNotAvailable");
#endif
}

// The hook is tested before the file is made: without a filing page, no ".cor" file is written for
// nothing. installDialogHooks supplies a page when none was set.
void MainController::fileThroughFilingPage() {
  auto& hook = ShellHooks::shared().showFilingPage;
  if (!hook) return;
  auto path = createCorFile();
  if (!path) return;
  if (ReturnView* v = currentTaxReturnView()) hook(this, v->document(), *path);
}

// ---- personal-return filing ---------------------------------------------------------------------

void MainController::transmitEFile() { connectionCheckMessage(); }
void MainController::transmitT1013() { connectionCheckMessage(); }
void MainController::doSEND() { connectionCheckMessage(); }
void MainController::transmitMRQ() { connectionCheckMessage(); }
void MainController::mRQ() { transmitMRQ(); }

bool MainController::canMrq() const {
  auto doc = currentActiveDocument();
  return doc && doc->provinceCode() == "13";
}

bool MainController::isNetFile() const { return OptionsMgr::isNetFile(); }

// Makes the personal return's filing file and answers its path. It begins like createCorFile, with
// typed text stored, the return recalculated and saved, and then the diagnostics. It goes on to
// check the EFILE number and password. A build without the XML writer ends with a message after
// those checks.
std::optional<std::string> MainController::eFile() {
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  if (!v || !docs) return std::nullopt;
  DocumentImpl& doc = v->document();
  v->commitEditing();
  docs->forceExecution(doc);
  SaveResult saved = docs->saveAndRemove(v->documentID(), false, true, false);
  if (saved.outcome == SaveOutcome::Failed) {
    reportSave(saved);
    return std::nullopt;
  }
  // Counted on the recalculated return: the diagnostics of the values that would be filed.
  if (redDiagExist(doc)) {
    TaxMessageBox::showMessage("NotEligibleForEFile");
    return std::nullopt;
  }
  std::string password = doc.systemText("PreparerPassword");
  if (password.empty()) password = OptionsMgr::preparerPassword();
  // Both lengths are exact: 5 characters for the number and 7 for the password. They are counted
  // in characters, so an accented letter counts once although it takes two bytes.
  const bool complete = characters(OptionsMgr::preparerEfileNumber()) == 5 && characters(password) == 7;
  // The result is already held in `complete`, so the password can go before either branch is
  // taken.
  wipeText(password);
  if (!complete) {
    TaxMessageBox::showMessage("EfileInfoIncompleteMissing");
    return std::nullopt;
  }
#ifdef LD_SHELL_XML
  // Without the year's map the writer would give an envelope with no return in it.
  const std::string mapName = ServiceContainer::formatClassNameForYear("T1Xml");
  // Must come before the lookup, which searches the registry these maps are entered in.
  registerYearMaps();
  if (!ClassRegistry::shared().find(mapName)) {
    logger("shell").warn("no EFILE map {}", mapName);
    TaxMessageBox::showErrorWithDetail("EfileNotCreated", mapName);
    return std::nullopt;
  }
  // Kept because the writer needs another value; the return gets its own back once the text is
  // made or has failed.
  const std::string productCode = doc.systemText("ProductCode");
  doc.setAppSystemValue("ProductCode", "072J");
  doc.setAppSystemValue("bProfessional", "1");
  std::string xml;
  // The failure is noted here instead of returning from the catch block, so that the product code
  // is put back on both paths.
  std::string why;
  try {
    // The bytes of the encoding the document declares (ISO-8859-1).
    xml = T1XmlEOL(&doc.scriptDocument()).dotXmlLatin1();
  } catch (const std::exception& e) {
    why = e.what();
  }
  doc.setAppSystemValue("ProductCode", productCode);
  if (!why.empty()) {
    logger("shell").warn("the EFILE text cannot be made: {}", why);
    TaxMessageBox::showErrorWithDetail("EfileNotCreated", why);
    return std::nullopt;
  }
  // The last name and display ID are joined directly: "Roy" and "123" give "Roy123_XML.tax".
  auto path = saveFilingText(xml, doc.lastName() + doc.documentDisplayID() + "_XML.tax");
  if (!path) {
    logger("shell").warn("cannot write the EFILE file in {}", OptionsMgr::cifFileFolder());
    TaxMessageBox::showErrorWithDetail("EfileNotWritten", OptionsMgr::cifFileFolder());
    return std::nullopt;
  }
  return path;
#else
  TaxMessageBox::showError("EfileNotAvailable");
  return std::nullopt;
#endif
}

// Writes into the "MRQ" folder inside the tax files folder, then opens the filing information
// dialog on the file. The result is the dialog's answer, or false when the file could not be
// written.
bool MainController::saveMrqText(const std::string& text, const std::string& fileName) {
  const fs::path folder = fs::path(OptionsMgr::dotTaxFilesFolder()) / "MRQ";
  auto path = writeInFolder(folder, fileName, text);
  if (!path) {
    logger("shell").warn("cannot write {} in {}", fileName, folder.string());
    TaxMessageBox::showErrorWithDetail("MrqNotWritten", folder.string());
    return false;
  }
  return showNetOrEfileInfo(*path, true);
}

// Without an open return it answers false and says nothing. Without a dialog the path goes to the
// log, since saveMrqText has already written the file by then.
bool MainController::showNetOrEfileInfo(const std::string& path, bool isMrq) {
  auto doc = currentActiveDocument();
  auto& hook = ShellHooks::shared().showNetOrEfileInfo;
  if (!doc) return false;
  if (!hook) {
    logger("shell").warn("no filing information dialog in this build; the file is {}", path);
    return false;
  }
  return hook(this, *doc, path, isMrq);
}

// Shows one form in the page viewer and answers the value the viewer ends with. False also stands
// for no selected return or no such form.
bool MainController::showValidityPage(const std::string& formName, bool quebec) {
  ReturnView* v = currentTaxReturnView();
  if (!v) return false;
  DocumentImpl& doc = v->document();
  FormDocElement* form = doc.findForm(formName);
  if (!form) return false;
  // Before the errors are counted, so that a value just typed is part of what decides whether OK
  // is allowed.
  v->commitEditing();
  PageViewerWindowController viewer(doc, formName, 0, form, zoomFactor(), this);
  viewer.setAllowOk(doc.errorManager().errorCount("Error", quebec) == 0);
  viewer.exec();
  const bool value = viewer.value();
  // The form behind the viewer is drawn again, so it shows what was changed there.
  v->redrawCurrentForm();
  return value;
}

// ---- GIFI import -------------------------------------------------------------------------------

bool MainController::panelShouldShowFilename(int context, const std::string& path) {
  // This form of the call does not throw: a path that cannot be examined counts as no folder.
  // Folders are shown in each context so that the user can move through them.
  std::error_code ec;
  if (fs::is_directory(path, ec)) return true;
  std::string ext = fs::path(path).extension().string();
  // extension() includes the dot; ".gfi" becomes "gfi", to be compared with the lists, which are
  // searched for it without one.
  if (!ext.empty()) ext.erase(0, 1);
  auto listed = [&](const std::vector<std::string>& exts) {
    return std::find(exts.begin(), exts.end(), ext) != exts.end();
  };
  // The contexts are 0 for opening a return, 1 for rolling one forward and 2 for GIFI import. The
  // first two compare the extension exactly; the third ignores case, so "gfi" and "GFI" both pass.
  // Any other number shows folders only.
  switch (context) {
    case 0: return listed(OptionsMgr::fileExtension());
    case 1: return listed(OptionsMgr::fileExtensionPreviousYear());
    case 2: return upper(ext) == "GFI" || upper(ext) == "GIFI";
    default: return false;
  }
}

void MainController::importGIFIFile() {
  if (!currentTaxReturnView()) return;
  openPanelFileContext_ = 2;
  const std::string folder = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation).toStdString();
  std::optional<std::string> path;
  // A panel set from outside takes the place of the program's own. No path means the user chose
  // nothing.
  path = gifiPanel_ ? gifiPanel_(folder) : runOpenPanel(2, folder, tr2("selectGifiFile"));
  if (path) importGIFIFromPath(*path);
}

// Answers true when at least one amount came in. Messages can go with a success too: they are all
// logged, and shown with whichever result applies.
bool MainController::importGIFIFromPath(const std::string& path) {
  ReturnView* v = currentTaxReturnView();
  if (!v) return false;
  v->commitEditing();
  DocumentImpl& doc = v->document();
  GIFIImportReport report = GIFIImport(&doc).importFile(path);
  for (const auto& m : report.messages) logger("shell").warn("GIFI import: {}", m);
  if (report.imported == 0) {
    // Nothing came in: a failure, with the reasons as they stand.
    TaxMessageBox::showErrorWithDetail("gifiImportFailed", joined(report.messages));
    return false;
  }
  doc.setDirty(true);
  TaxMessageBox::showMessageWithDetail("gifiImportCompleted", joined(report.messages));
  // Recalculated before the notification and the form's update, so that the screen shows totals
  // that include the imported amounts.
  if (auto docs = documents()) docs->forceExecution(doc);
  EventManager::notifyCellUpdate(doc, std::nullopt, std::nullopt, 0);
  updateCurrentActiveForm();
  return true;
}

// ---- internet ----------------------------------------------------------------------------------

bool MainController::connectedToInternet() {
  // A check set from outside replaces the real one.
  if (internetCheck_) return internetCheck_();
  return EOLValidations::internetConnected();
}

// Shows its message only when there is no connection, and answers what the check found.
bool MainController::connectionCheckMessage() {
  const bool connected = connectedToInternet();
  if (!connected)
    TaxMessageBox::showError(OptionsMgr::isEnglish()
                                 ? "No internet connection. Please connect your device to internet and try again."
                                 : "Pas de connexion Internet. S'il vous plaît connecter votre appareil à Internet et "
                                   "essayez à nouveau.");
  return connected;
}

// ---- printing and other windows ------------------------------------------------------------------

void MainController::printTaxReturn() {
  ReturnView* v = currentTaxReturnView();
  auto docs = documents();
  auto& hook = ShellHooks::shared().printReturn;
  // Without a print hook nothing happens at all, and updateActions disables the command in that
  // case.
  if (!v || !docs || !hook) return;
  v->commitEditing();
  DocumentImpl& doc = v->document();
  // Printed as it stands; the saved file is left as it was (Save is the user's command).
  docs->forceExecution(doc);
  // Runs before the question about overridden values, which therefore judges the values that will
  // be printed.
  doc.calculateAll();
  if ((!doc.legOverriddenElements().empty() || !doc.illegOverriddenElements().empty()) &&
      TaxMessageBox::showMessageWithCancel("overriddenValuesWarning", true) == TaxMessageBox::Cancel)
    return;
  hook(this, doc, v->currentForm());
}

// Typed text is stored first so that the preview includes it. Unlike printTaxReturn, it asks for
// no recalculation and no confirmation here.
void MainController::printPreview() {
  ReturnView* v = currentTaxReturnView();
  auto& hook = ShellHooks::shared().printPreview;
  if (!v || !hook) return;
  v->commitEditing();
  hook(this, v->document());
}

void MainController::managePrintFormats() {
  if (auto& hook = ShellHooks::shared().editPrintFormats) hook(this);
}

// Opens the viewer on the page and copy that the current tab shows. It does nothing when the form
// has no tab or the tab has no page.
void MainController::showCurrentPageViewer() {
  ReturnView* v = currentTaxReturnView();
  auto& hook = ShellHooks::shared().showPageViewer;
  if (!v || !hook) return;
  FormTab* tab = v->formTab(v->currentForm());
  if (!tab) return;
  const std::string page = tab->currentPage();
  if (page.empty()) return;
  v->commitEditing();
  hook(this, v->document(), page, tab->currentInstance());
  // The viewer may have changed values, so the form is drawn again once it returns.
  v->redrawCurrentForm();
}

// Answers the address of the local help page, or an empty one when the resource is missing, which
// showHelp tests for.
QUrl MainController::helpUrl() const {
  auto page = pathForResource(OptionsMgr::isEnglish() ? "index" : "index_French", "html");
  if (!page) return QUrl();
  QUrl url = QUrl::fromLocalFile(qs(page->string()));
  // The section of the page shown, when the help has one; the forms section for any other page.
  std::string section;
  if (ReturnView* v = currentTaxReturnView()) {
    section = "forms";
    if (FormTab* tab = v->formTab(v->currentForm())) {
      // The page is read as plain text to see whether the section exists. For a page "S1" the text
      // id="page-S1" is looked for: if found, the fragment is "page-S1", otherwise it stays
      // "forms". With no return selected there is no fragment.
      std::ifstream in(*page);
      const std::string html((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
      const std::string id = "page-" + tab->currentPage();
      if (!tab->currentPage().empty() && html.find("id=\"" + id + "\"") != std::string::npos) section = id;
    }
  }
  if (!section.empty()) url.setFragment(qs(section));
  return url;
}

void MainController::showHelp() {
  // The online documentation when the internet answers, else the local help page at the
  // section of the page shown.
  const QString online = qs(OptionsMgr::appConstantValue("HelpURL"));
  const QUrl remote(online.isEmpty() ? QString("https://www.corvane.ca/help/t2-2013") : online);
  // An address with another scheme than https is not opened, and the local page is used. The
  // scheme is tested first, so the connection is checked only when it matters.
  if (remote.scheme() == "https" && connectedToInternet()) {
    QDesktopServices::openUrl(remote);
    return;
  }
  const QUrl url = helpUrl();
  if (url.isEmpty()) {
    logger("shell").warn("no help page in {}", resourceFolder().string());
    return;
  }
  if (fileOpener_)
    fileOpener_(url.toString().toStdString());
  else if (!QDesktopServices::openUrl(url))
    logger("shell").warn("cannot show {}", url.toString().toStdString());
}

QString MainController::aboutText() const {
  QStringList lines;
  lines << tr2("aboutProduct").arg(OptionsMgr::yor());
  lines << tr2("aboutVersion").arg(QStringLiteral(LD_PRODUCT_VERSION));
  lines << tr2("aboutBuild").arg(QStringLiteral(LD_BUILD_TYPE), QStringLiteral(__DATE__ " " __TIME__),
                                 QStringLiteral(__VERSION__));
  // pugixml packs its version in one number: 1140 gives 1140 / 1000 = 1 and 1140 % 1000 / 10 = 14,
  // shown as "1.14".
  QStringList libraries{QStringLiteral("Qt %1").arg(qVersion()),
                        QStringLiteral("pugixml %1.%2").arg(PUGIXML_VERSION / 1000).arg(PUGIXML_VERSION % 1000 / 10)};
#ifdef LD_SHELL_TRANSPORT
  libraries << QString::fromUtf8(curl_version());
#endif
  lines << tr2("aboutLibraries").arg(libraries.join(", "));
  lines << tr2("filedPeriods");
  return lines.join("\n");
}

// The title is the menu's text without its "&" mark. When aboutShown_ is set it receives the text
// and the box is not run, so nothing waits for a click.
void MainController::showAbout() {
  QMessageBox box(QMessageBox::Information, tr2("about").remove('&'), aboutText(), QMessageBox::Ok, this);
  box.setObjectName("aboutBox");
  box.setTextInteractionFlags(Qt::TextSelectableByMouse);
  if (aboutShown_) aboutShown_(box.text());
  else box.exec();
}

// Tries the names in order. A program that is not installed, or that fails to start, leads to the
// next one; the message comes when none has started.
bool MainController::showCalculator() {
  for (const char* name : {"gnome-calculator", "kcalc", "galculator", "mate-calc", "qalculate-gtk", "xcalc"}) {
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty()) continue;
    const std::string p = program.toStdString();
    if (launcher_ ? launcher_(p) : QProcess::startDetached(program, {})) return true;
  }
  TaxMessageBox::showError("NoCalculator");
  return false;
}

// Does nothing when no steps hook is set. Otherwise the choice is kept in the window and the
// options and passed to each open return, before the hook is told of it.
void MainController::setStepsMode(bool steps) {
  auto& hooks = ShellHooks::shared();
  if (!hooks.stepsModeChanged && !hooks.stepSections) return;
  stepsMode_ = steps;
  OptionsMgr::setIsStepsMode(steps);
  for (ReturnView* v : views_) v->setStepMode(steps);
  if (hooks.stepsModeChanged) hooks.stepsModeChanged(this, steps);
  // Setting the check mark does not fire the action's triggered signal, so this does not call
  // itself again.
  if (auto* a = action("stepsMode")) a->setChecked(steps);
}

// ---- linking -------------------------------------------------------------------------------------

bool MainController::canLinkReturn() const {
  auto doc = currentActiveDocument();
  auto docs = documents();
  // Linking needs two returns, so the map must hold more than one.
  if (!doc || !docs || docs->sin2DocumentMap().size() <= 1) return false;
  return doc->systemText("IsLinkedReturn") != "1";
}

bool MainController::canUnlinkReturn() const {
  auto doc = currentActiveDocument();
  auto docs = documents();
  if (!doc || !docs || docs->sin2DocumentMap().size() <= 1) return false;
  return doc->systemText("IsLinkedReturn") != "0";
}

// ---- the open-returns list as typed into --------------------------------------------------------

int MainController::indexOfItemWithStringValue(const QString& text) const {
  // Answers positions in the open-returns list: 0 is the start-up entry and views_[i] is entry i +
  // 1. If two returns show the same text, the first is answered; -1 means none matches.
  if (text == tr2("titleStartupWindow")) return 0;
  for (size_t i = 0; i < views_.size(); ++i)
    if (views_[i]->taxReturnDisplayText() == text) return static_cast<int>(i) + 1;
  return -1;
}

}  // namespace ld
