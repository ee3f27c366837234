/*
 * Holds the open returns as a list of pairs, each with a first return and perhaps a linked second
 * one, and carries out saving, closing and linking on them. Documents finds the pair by document
 * ID, display ID or object address and passes the work on; RelatedDocuments applies it to its one
 * or two returns. A save runs from saveAndRemove(), which settles the path, to saveTo(), which
 * checks, locks and writes the file. Linking rebuilds pairs, with bLinking_ set so that copies
 * added meanwhile are not passed on again.
 */
#include "engine/documents/Documents.h"

#include <exception>
#include <iostream>

#include "engine/documents/MainUI.h"
#include "engine/documents/TextKit.h"
#include "helperkit/DateConversions.h"
#include "options/OptionsMgr.h"
#include "savefile/FileStructure.h"
#include "savefile/Loadable.h"
#include "savefile/Saveable.h"
#include "foundation/Log.h"

namespace ld {

DocumentsEnvironment DocumentsEnvironment::fromOptions() {
  // Each entry is a function, not a stored value, so a changed preference or a new day counts from
  // the next call.
  DocumentsEnvironment env;
  env.clientFileFolder = [] { return OptionsMgr::clientFileFolder(); };
  env.t2ClientFileFolder = [] { return OptionsMgr::t2ClientFileFolder(); };
  env.fileExtension = [] { return OptionsMgr::fileExtension(); };
  env.today = [] {
    auto date = DateConversions::getDTFromDouble(DateConversions::todayYearNoOfDays());
    return date ? DateConversions::toYYYYMMDDDigits(*date) : std::string();
  };
  env.mainBackColor = [] { return OptionsMgr::mainBackColor(); };
  env.spouseBackColor = [] { return OptionsMgr::spouseBackColor(); };
  // A new object for each save, so nothing walked in by an earlier or failed save can end up in
  // the file.
  env.makeSaveFile = []() -> std::shared_ptr<Saveable> { return std::make_shared<FileStructure>(); };
  return env;
}

// ---- RelatedDocuments -----------------------------------------------------------------

RelatedDocuments::RelatedDocuments(ReturnDocumentPtr first) : tpDocument_(std::move(first)) {}

RelatedDocuments::~RelatedDocuments() {
  // Observers are registered by raw pointer, so they are taken off here. The cast gives null for a
  // missing second return or one that does not observe, and both are skipped.
  for (const auto& d : {tpDocument_, spDocument_})
    if (auto* o = dynamic_cast<EventObserver*>(d.get())) EventManager::removeUpdateEventObserver(o);
}

std::vector<ReturnDocumentPtr> RelatedDocuments::documents() const {
  std::vector<ReturnDocumentPtr> out;
  // The first return comes first, and the lookups below return the first match, so it wins if both
  // returns carry the same number.
  if (tpDocument_) out.push_back(tpDocument_);
  if (spDocument_) out.push_back(spDocument_);
  return out;
}

std::map<std::string, ReturnDocumentPtr> RelatedDocuments::documentsByID() const {
  std::map<std::string, ReturnDocumentPtr> out;
  for (const auto& d : documents()) out[d->documentID()] = d;
  return out;
}

ReturnDocumentPtr RelatedDocuments::documentForID(const std::string& documentID) const {
  for (const auto& d : documents())
    if (d->documentID() == documentID) return d;
  return nullptr;
}

ReturnDocumentPtr RelatedDocuments::documentForSin(const std::string& displayID) const {
  // Returns that have no number yet would otherwise all match one another.
  if (displayID.empty()) return nullptr;
  for (const auto& d : documents())
    if (d->documentDisplayID() == displayID) return d;
  return nullptr;
}

void RelatedDocuments::setSpDocument(ReturnDocumentPtr second, const LinkManagerFactory& factory) {
  spDocument_ = std::move(second);
  // Passing null only clears the second return; there is nothing to link then.
  if (!spDocument_) return;
  // A manager set beforehand is kept, which lets addLinkedReturn() bring one already loaded from
  // the file.
  if (!spouseLinkManager_ && factory) spouseLinkManager_ = factory(tpDocument_.get(), spDocument_.get());
  for (const auto& d : documents())
    for (const auto& form : d->loadedFormsInfo()) setupSpouseLinking(*d, form, false);
}

// The flag is false for forms that were loaded before the returns were paired and true for a form
// that joins an existing pair, as in setupSpouseLinkingForm().
void RelatedDocuments::setupSpouseLinking(ReturnDocument& doc, const LoadedFormInfo& form,
                                          bool added) {
  if (!spouseLinkManager_) return;
  spouseLinkManager_->linkPages(&doc, form.pages, form.name, linkWithExistingFile_, form.multiple, added);
}

namespace {

// A name part that cannot step out of the folder or name a hidden file.
std::string safeNamePart(const std::string& s) {
  std::string out;
  out.reserve(s.size());
  for (char c : s) out.push_back(c == '/' || c == '\\' || c == '\0' ? '_' : c);
  while (!out.empty() && out.front() == '.') out.front() = '_';
  return out;
}

}  // namespace

std::string RelatedDocuments::suggestedFileName(const std::vector<std::string>& extensions) const {
  std::string ext = extensions.empty() ? std::string() : extensions.front();
  // Relies on a first return being present; addNewReturn() and addLinkedReturn() refuse null for
  // this reason.
  std::string name = safeNamePart(tpDocument_->lastName());
  std::string bn = safeNamePart(tpDocument_->documentDisplayID());
  if (!isLinked()) return name + "_" + bn + "." + ext;
  return name + "_" + bn + "Linked" + safeNamePart(spDocument_->documentDisplayID()) + "." + ext;
}

// Checks the disk, takes the lock, walks the returns into a new object, writes it, and only then
// adopts the new path, lock and stamp. Each failure returns before that last step, so the pair
// stays tied to its earlier file and its returns are not marked saved.
SaveResult RelatedDocuments::saveTo(const std::string& folderIn, const std::string& nameIn,
                                    const DocumentsEnvironment& env) {
  SaveResult result;
  std::string folder = folderIn.empty() && env.clientFileFolder ? env.clientFileFolder() : folderIn;
  std::string name =
      nameIn.empty() ? suggestedFileName(env.fileExtension ? env.fileExtension() : std::vector<std::string>{}) : nameIn;
  std::string path = doctext::joinPath(folder, name);
  // Saving over the file the returns came from: it must not have changed on disk since.
  const bool sameFile = fileLock_ && doctext::samePath(fileLock_->path(), path);
  // Applies only to the pair's own file, and only when a stamp was taken. An accepted change lets
  // the save pass until one succeeds, which resets the acceptance.
  if (sameFile && fileStamp_ && !diskChangeAccepted_ && FileStamp::of(path) != *fileStamp_) {
    result.outcome = SaveOutcome::Failed;
    result.changedOnDisk = true;
    result.error = path + " was changed on disk since it was opened or saved here";
    return result;
  }
  // The lock already held is reused for the same file. For another path the new lock lives in this
  // local pointer, so a failed save lets it go and the pair keeps the old one.
  std::shared_ptr<ReturnFileLock> lock = sameFile ? fileLock_ : nullptr;
  if (!lock) {
    std::string holder;
    lock = ReturnFileLock::acquire(path, &holder);
    if (!lock) {
      result.outcome = SaveOutcome::Failed;
      result.error = path + " is open elsewhere (" + holder + ")";
      return result;
    }
  }
  try {
    std::shared_ptr<Saveable> file = env.makeSaveFile ? env.makeSaveFile() : nullptr;
    if (!file) {
      result.outcome = SaveOutcome::Failed;
      result.error = "no saved-file object";
      logger("documents").warn("Could not save {}: {}", path, result.error);
      return result;
    }
    std::string today = env.today ? env.today() : std::string();
    // Both returns get the date before either is walked. For a DocumentImpl these setters also
    // mark the return dirty, which is one reason the flag is cleared at the very end.
    for (const auto& d : documents()) d->setHeaderValue(thLastModified, today);
    for (const auto& d : documents()) {
      // Set before save(), which walks the constants into the file.
      d->setSystemValue("FileName", name);
      d->save(*file);
    }
    // The links follow the returns they connect; a single return has none to write.
    if (isLinked() && spouseLinkManager_) spouseLinkManager_->save(*file);
    std::string error;
    if (!file->save(path, &error)) {
      result.outcome = SaveOutcome::Failed;
      result.error = error.empty() ? std::string("the file could not be written") : error;
      logger("documents").warn("Could not save {}: {}", path, result.error);
      return result;
    }
  } catch (const std::exception& e) {
    result.outcome = SaveOutcome::Failed;
    result.error = e.what();
    logger("documents").warn("Could not save {}: {}", path, result.error);
    return result;
  }
  fileName_ = path;
  // Replaces the lock of the earlier file, if there was another, now that the new file is written.
  fileLock_ = std::move(lock);
  // Taken after the write. An older stamp would make the next save mistake this one for a change
  // from elsewhere.
  fileStamp_ = FileStamp::of(path);
  diskChangeAccepted_ = false;
  for (const auto& d : documents()) d->setDirty(false);
  result.outcome = SaveOutcome::Saved;
  return result;
}

// Call it when the file is opened, since the stamp describes the disk at this moment. The path
// used by later saves is separate and comes from setFileName().
void RelatedDocuments::guardFile(std::shared_ptr<ReturnFileLock> lock, const std::string& path) {
  fileLock_ = std::move(lock);
  fileStamp_ = FileStamp::of(path);
  diskChangeAccepted_ = false;
}

void RelatedDocuments::forceExecution() {
  for (const auto& d : documents()) d->scriptDocument().forceExecution();
}
void RelatedDocuments::executePageFunctions() {
  for (const auto& d : documents()) d->executePageFunctions();
}
void RelatedDocuments::updateAppConstants(bool fileOpening) {
  for (const auto& d : documents()) d->updateAppConstants(fileOpening);
}
void RelatedDocuments::setHeaderValue(TaxHeaderCode code, const std::string& text) {
  for (const auto& d : documents()) d->setHeaderValue(code, text);
}
bool RelatedDocuments::isDocumentDirty() const {
  return tpDocument_->dirty() || (spDocument_ && spDocument_->dirty());
}
void RelatedDocuments::setDirty() {
  for (const auto& d : documents()) d->setDirty(true);
}

// ---- Documents ------------------------------------------------------------------------

Documents::Documents(DocumentsEnvironment env) : env_(std::move(env)) {}

void Documents::addNewReturn(ReturnDocumentPtr doc) {
  // Keeps the rule that each pair in the list has a first return, which other methods use without
  // a check.
  if (!doc) return;
  relatedDocuments_.push_back(std::make_shared<RelatedDocuments>(std::move(doc)));
}

RelatedDocumentsPtr Documents::findRelatedDocumentById(const std::string& documentID) const {
  for (const auto& p : relatedDocuments_)
    if (p->documentForID(documentID)) return p;
  return nullptr;
}

ReturnDocumentPtr Documents::findDocumentById(const std::string& documentID) const {
  auto p = findRelatedDocumentById(documentID);
  return p ? p->documentForID(documentID) : nullptr;
}

ReturnDocumentPtr Documents::findDocumentBySin(const std::string& displayID) const {
  for (const auto& p : relatedDocuments_)
    if (auto d = p->documentForSin(displayID)) return d;
  return nullptr;
}

// Unlike findDocumentBySin(), a later return replaces an earlier one with the same number, and
// returns without a number share the single entry under the empty key.
std::map<std::string, ReturnDocumentPtr> Documents::sin2DocumentMap() const {
  std::map<std::string, ReturnDocumentPtr> out;
  for (const auto& p : relatedDocuments_)
    for (const auto& d : p->documents()) out[d->documentDisplayID()] = d;
  return out;
}

std::vector<ReturnDocumentPtr> Documents::documentsForId(const std::string& documentID) const {
  auto p = findRelatedDocumentById(documentID);
  return p ? p->documents() : std::vector<ReturnDocumentPtr>{};
}

// A return that is already in the set matches itself, so ask before adding it.
bool Documents::documentAlreadyOpen(ReturnDocument& doc) const {
  if (findDocumentById(doc.documentID())) return true;
  return findDocumentBySin(doc.documentDisplayID()) != nullptr;
}

// Compares addresses rather than IDs, so another object with the same ID is not taken for this
// one.
RelatedDocumentsPtr Documents::pairOf(const ReturnDocument& doc) const {
  for (const auto& p : relatedDocuments_)
    for (const auto& d : p->documents())
      if (d.get() == &doc) return p;
  return nullptr;
}

std::optional<std::string> Documents::fileName(ReturnDocument& doc) const {
  auto p = pairOf(doc);
  return p ? p->fileName() : std::nullopt;
}

void Documents::setFileNameFor(const std::string& documentID, const std::string& path) {
  if (auto p = findRelatedDocumentById(documentID)) p->setFileName(path);
}

// Settles a path, saves, then closes, and returns early if a requested save did not succeed. An
// unknown ID gives the untouched result, with NotRequested and nothing removed.
SaveResult Documents::saveAndRemove(const std::string& documentID,
                                    bool remove, bool save, bool saveAs) {
  SaveResult result;
  RelatedDocumentsPtr pair = findRelatedDocumentById(documentID);
  if (!pair) return result;
  if (save) {
    std::string path = pair->fileName().value_or(std::string());
    std::string name = pair->suggestedFileName(env_.fileExtension ? env_.fileExtension() : std::vector<std::string>{});
    if (saveAs) {
      // Only the extension of the suggested name is kept: "Roe_Jr._12.tax" gives "untitled_1.tax".
      // The last dot is used because the name itself may contain dots. Clearing the path below
      // forces the panel to open.
      auto dot = name.find_last_of('.');
      name = "untitled_1." + (dot == std::string::npos ? std::string() : name.substr(dot + 1));
      path.clear();
    }
    std::string folder;
    // Reached for Save As and for a pair that has no file yet.
    if (path.empty()) {
      std::string offered = env_.t2ClientFileFolder ? env_.t2ClientFileFolder() : std::string();
      std::optional<std::string> chosen;
      if (savePanel_)
        chosen = savePanel_->runSavePanel(offered, env_.fileExtension ? env_.fileExtension() : std::vector<std::string>{},
                                          name);
      else
        logger("documents").warn("No save panel to choose a file for {}", name);
      if (chosen && !chosen->empty())
        doctext::splitPath(*chosen, folder, name);
      else
        folder.clear(), name.clear();
    } else {
      doctext::splitPath(path, folder, name);
    }
    if (name.empty() || folder.empty()) {
      result.outcome = SaveOutcome::Cancelled;
    } else {
      SaveResult written = pair->saveTo(folder, name, env_);
      // The question is asked once. A yes lifts the stamp check for the second attempt, which can
      // still fail for other reasons; a no, or no question set, returns the first failure.
      if (written.changedOnDisk && askChangedOnDisk_ && askChangedOnDisk_(doctext::joinPath(folder, name))) {
        pair->acceptDiskChange();
        written = pair->saveTo(folder, name, env_);
      }
      result.outcome = written.outcome;
      result.error = written.error;
      result.changedOnDisk = written.changedOnDisk;
    }
    // A close never drops changes the user asked to keep but that were not written.
    if (result.outcome != SaveOutcome::Saved) return result;
  }
  if (remove) {
    if (pair->fileName() && !pair->fileName()->empty() && savePanel_) savePanel_->noteRecentDocument(*pair->fileName());
    // The ID may belong to either return of a pair, and a linked pair is closed as a whole. The
    // local pointer keeps the pair alive until this method ends.
    removeDocumentById(documentID);
    result.removed = true;
  }
  return result;
}

void Documents::removeDocumentById(const std::string& documentID) {
  for (auto it = relatedDocuments_.begin(); it != relatedDocuments_.end(); ++it) {
    if ((*it)->documentForID(documentID)) {
      // Erasing invalidates the iterator, so the loop must end here.
      relatedDocuments_.erase(it);
      return;
    }
  }
}

// Takes out the whole pair and hands it to the caller, who can put it back or reuse its returns,
// as initializeAll() does.
RelatedDocumentsPtr Documents::removeDocumentBySin(const std::string& displayID) {
  for (auto it = relatedDocuments_.begin(); it != relatedDocuments_.end(); ++it) {
    if ((*it)->documentForSin(displayID)) {
      RelatedDocumentsPtr p = *it;
      relatedDocuments_.erase(it);
      return p;
    }
  }
  return nullptr;
}

// Links returns after a file was read, and expects them to be in the set already. A file with link
// data holds both returns and its own manager; otherwise a return marked as linked is joined with
// its partner if that one is open.
void Documents::initializeAll(Loadable& cursor) {
  if (cursor.isLinkedwithSpouse()) {
    // Made without documents, because only the loaded link data tells which returns it connects;
    // setDocuments() supplies them later.
    LinkManagerPtr manager = linkManagerFactory_ ? linkManagerFactory_(nullptr, nullptr) : nullptr;
    if (!manager) {
      logger("documents").warn("No link manager: the linked returns of the file stay unlinked");
      return;
    }
    manager->load(cursor);
    RelatedDocumentsPtr t = removeDocumentBySin(manager->targetDocumentSin());
    RelatedDocumentsPtr s = removeDocumentBySin(manager->sourceDocumentSin());
    // Also true when both numbers lead to the same pair: the first removal takes it and the second
    // finds nothing.
    if (!t || !s) {
      // Put back what was taken: a pair is never lost because the link data is incomplete.
      if (t) relatedDocuments_.push_back(t);
      if (s) relatedDocuments_.push_back(s);
      logger("documents").warn("The linked returns of the file are not both open");
      return;
    }
    manager->setDocuments(s->tpDocument().get(), t->tpDocument().get());
    // The target return becomes the first of the new pair and the source the second. The pair
    // takes over the file name that the target had.
    addLinkedReturn(t->tpDocument(), s->tpDocument(), manager, t->fileName());
    if (auto joined = pairOf(*t->tpDocument())) joined->setSpouseLinkManager(manager);
    manager->initializeFrom(t->tpDocument().get(), s->tpDocument().get());
    return;
  }
  auto env = cursor.environmentValues();
  auto bn = env.find("BN");
  if (bn == env.end()) return;
  ReturnDocumentPtr r = findDocumentBySin(bn->second);
  if (!r) return;
  if (r->systemValue("IsLinkedReturn") != Decimal(1)) return;
  ReturnDocumentPtr other = findDocumentBySin(r->spouseDocumentDisplayID());
  // The return that was already open stays first and the one just read joins it. The test against
  // itself covers a return that names its own number as its partner's.
  if (other && other != r) linkWithSpouse(other, r, false);
}

void Documents::addLinkedReturn(ReturnDocumentPtr a, ReturnDocumentPtr b, LinkManagerPtr manager,
                                const std::optional<std::string>& path) {
  if (!a) return;
  // While this is set, addCopyToLinkedReturn() ignores copies, so those made by the linking itself
  // are not sent back to the other return.
  bLinking_ = true;
  auto pair = std::make_shared<RelatedDocuments>(std::move(a));
  // Must come before the move on the next line, which empties the pointer, and before
  // updateSpouseData(), which passes the flag to the link manager.
  pair->setLinkWithExistingFile(manager == nullptr);
  pair->setSpouseLinkManager(std::move(manager));
  pair->updateSpouseData(std::move(b), linkManagerFactory_);
  pair->setFileName(path);
  relatedDocuments_.push_back(pair);
  bLinking_ = false;
}

void Documents::linkWithSpouse(ReturnDocumentPtr a, ReturnDocumentPtr b,
                               bool withExistingFile) {
  if (!a || !b) return;
  RelatedDocumentsPtr aPair = pairOf(*a);
  RelatedDocumentsPtr bPair = pairOf(*b);
  // Both returns must be in the set and in different pairs; otherwise nothing changes.
  if (!aPair || !bPair || aPair == bPair) return;
  bLinking_ = true;
  // The second return loses its own pair here but lives on, because the local pointer still holds
  // that pair.
  removeDocumentById(b->documentID());
  aPair->setLinkWithExistingFile(withExistingFile);
  aPair->updateSpouseData(bPair->tpDocument(), linkManagerFactory_);
  // The new pair matches neither earlier file, so its next save asks for a name.
  aPair->setFileName(std::nullopt);
  bLinking_ = false;
}

// Runs both returns of a pair, since linked values may cross between them. A document that is not
// a return, or is not in the set, runs alone.
void Documents::forceExecution(ScriptDocument& doc) {
  if (auto* d = dynamic_cast<ReturnDocument*>(&doc))
    if (auto p = pairOf(*d)) return p->forceExecution();
  doc.forceExecution();
}

void Documents::addCopyToLinkedReturn(ScriptDocument& doc, const std::string& formName) {
  // The cast selects the overload for returns; other documents have no partner and are ignored.
  if (auto* d = dynamic_cast<ReturnDocument*>(&doc)) addCopyToLinkedReturn(*d, formName);
}

void Documents::removeCopyFromLinkedReturn(ScriptDocument& doc, const std::string& formName,
                                           int instance) {
  if (auto* d = dynamic_cast<ReturnDocument*>(&doc)) removeCopyFromLinkedReturn(*d, formName, instance);
}

void Documents::executePageFunctions(ReturnDocument& doc) {
  // A return outside the set is skipped silently, as in the other forwarding methods below.
  if (auto p = pairOf(doc)) p->executePageFunctions();
}

void Documents::updateAppConstantsOf(ReturnDocument& doc, bool fileOpening) {
  if (auto p = pairOf(doc)) p->updateAppConstants(fileOpening);
}

void Documents::setHeaderValueOf(ReturnDocument& doc, TaxHeaderCode code, const std::string& text) {
  if (auto p = pairOf(doc)) p->setHeaderValue(code, text);
}

bool Documents::documentIsLinked(ReturnDocument& doc) const {
  auto p = pairOf(doc);
  return p && p->isLinked();
}

bool Documents::isDocumentDirty(ReturnDocument& doc) const {
  auto p = pairOf(doc);
  return p && p->isDocumentDirty();
}

void Documents::setDirty(ReturnDocument& doc) {
  if (auto p = pairOf(doc)) p->setDirty();
}

Color Documents::backColorForDocument(ReturnDocument& doc) const {
  auto p = pairOf(doc);
  // Only the second return of a linked pair gets the spouse colour; a return outside the set gets
  // the main one.
  if (p && p->isLinked() && p->tpDocument().get() != &doc)
    return env_.spouseBackColor ? env_.spouseBackColor() : Color::whiteColor();
  return env_.mainBackColor ? env_.mainBackColor() : Color::whiteColor();
}

void Documents::setupSpouseLinkingForm(ReturnDocument& doc, const LoadedFormInfo& form) {
  if (auto p = pairOf(doc)) p->setupSpouseLinking(doc, form, true);
}

void Documents::addCopyToLinkedReturn(ReturnDocument& doc, const std::string& formName) {
  if (bLinking_) return;
  auto p = pairOf(doc);
  // Passes on only forms that the manager shares in full; a copy of another form stays in its own
  // return.
  if (p && p->isLinked() && p->spouseLinkManager() && p->spouseLinkManager()->isShareAllForm(formName))
    p->spouseLinkManager()->addCopy(&doc, formName);
}

void Documents::removeCopyFromLinkedReturn(ReturnDocument& doc, const std::string& formName,
                                           int instance) {
  auto p = pairOf(doc);
  if (p && p->isLinked() && p->spouseLinkManager())
    p->spouseLinkManager()->removeCopyFromLinkedReturn(&doc, formName, instance);
}

// Needs a linked pair, and one return that shares its pension is enough. If neither does, the user
// gets a message; that case, or having no user interface, gives false.
bool Documents::showPensionOptimization(ReturnDocument& doc) {
  auto p = pairOf(doc);
  if (!p || !p->isLinked()) return false;
  auto ui = ServiceContainer::container().service<MainUI>("MainUI");
  if (p->tpDocument()->tpSharingPension() || p->spDocument()->tpSharingPension())
    return ui ? ui->showPensionOptimization(*p->tpDocument(), *p->spDocument()) : false;
  if (ui) ui->showTaxMessageDialog("NotSharingPensionOptimizationError", {});
  return false;
}

}  // namespace ld
