#pragma once
// The set of open returns (service "Documents"): one RelatedDocuments per open return (a
// return and an optional linked second return with the link manager between them and the
// path of their file). Saving, closing and pairing go through here.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/documents/ReturnDocument.h"
#include "engine/documents/LinkManager.h"
#include "engine/elements/Document.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Color.h"
#include "savefile/FileGuard.h"

namespace ld {

class Saveable;
class Loadable;

// The platform's save panel, implemented by the application.
class SavePanel {
public:
  virtual ~SavePanel() = default;
  // Asks for a file in `folder`, proposing `proposedName`; the chosen full path, or
  // nullopt when the user cancels.
  virtual std::optional<std::string> runSavePanel(const std::string& folder, const std::vector<std::string>& fileTypes,
                                                  const std::string& proposedName) = 0;
  // Adds a closed return's file to the recent documents.
  virtual void noteRecentDocument(const std::string& /*path*/) {}
};

// What the set reads from the preferences and the clock; the defaults use the options.
struct DocumentsEnvironment {
  std::function<std::string()> clientFileFolder;    // folder of a save without folder
  std::function<std::string()> t2ClientFileFolder;  // folder the save panel opens on
  std::function<std::vector<std::string>()> fileExtension;
  std::function<std::string()> today;  // eight digits, yyyyMMdd
  std::function<Color()> mainBackColor;
  std::function<Color()> spouseBackColor;
  // A new saved-file object to walk the returns into.
  std::function<std::shared_ptr<Saveable>()> makeSaveFile;

  static DocumentsEnvironment fromOptions();
};

// How a save ended.
enum class SaveOutcome {
  NotRequested,  // no save was asked for
  Saved,         // the file was written; the returns are marked saved
  Cancelled,     // the user cancelled the save panel; nothing was written
  Failed,        // writing failed; the returns keep their changes and stay unsaved
};

struct SaveResult {
  SaveOutcome outcome = SaveOutcome::NotRequested;
  bool removed = false;  // the pair left the set
  std::string error;     // why a save failed
  // Failed because the file changed on disk since it was opened or saved here: the user
  // chooses (acceptDiskChange() and save again replaces it).
  bool changedOnDisk = false;
  bool ok() const { return outcome == SaveOutcome::NotRequested || outcome == SaveOutcome::Saved; }
};

class RelatedDocuments {
public:
  explicit RelatedDocuments(ReturnDocumentPtr first);
  ~RelatedDocuments();
  RelatedDocuments(const RelatedDocuments&) = delete;
  RelatedDocuments& operator=(const RelatedDocuments&) = delete;

  bool isLinked() const { return spDocument_ != nullptr; }
  std::vector<ReturnDocumentPtr> documents() const;
  std::map<std::string, ReturnDocumentPtr> documentsByID() const;
  ReturnDocumentPtr documentForID(const std::string& documentID) const;
  ReturnDocumentPtr documentForSin(const std::string& displayID) const;

  // Sets or clears the second return; setting one makes the link manager (when there is a
  // factory and none yet) and links the loaded forms of both returns.
  void setSpDocument(ReturnDocumentPtr second, const LinkManagerFactory& factory = nullptr);
  void updateSpouseData(ReturnDocumentPtr second, const LinkManagerFactory& factory = nullptr) {
    setSpDocument(std::move(second), factory);
  }
  void setupSpouseLinking(ReturnDocument& doc, const LoadedFormInfo& form, bool added);

  // "<name>_<BN>.<ext>", or "<name>_<BN>Linked<BN2>.<ext>" for a linked pair; characters
  // that would leave the folder are replaced.
  std::string suggestedFileName(const std::vector<std::string>& extensions) const;
  // Walks the returns (and links) into a new saved-file object and writes it to
  // folder/name. The returns are marked saved only when the file was written.
  SaveResult saveTo(const std::string& folder, const std::string& name, const DocumentsEnvironment& env);

  void forceExecution();
  void executePageFunctions();
  void updateAppConstants(bool fileOpening);
  void setHeaderValue(TaxHeaderCode code, const std::string& text);
  bool isDocumentDirty() const;
  void setDirty();

  const ReturnDocumentPtr& tpDocument() const { return tpDocument_; }
  const ReturnDocumentPtr& spDocument() const { return spDocument_; }
  bool linkWithExistingFile() const { return linkWithExistingFile_; }
  void setLinkWithExistingFile(bool b) { linkWithExistingFile_ = b; }
  const LinkManagerPtr& spouseLinkManager() const { return spouseLinkManager_; }
  void setSpouseLinkManager(LinkManagerPtr m) { spouseLinkManager_ = std::move(m); }
  const std::optional<std::string>& fileName() const { return fileName_; }
  void setFileName(const std::optional<std::string>& f) { fileName_ = f; }
  // The lock of the file while the returns are open, and the file as it was read or last
  // written here; a save over a file changed since then stops unless the change is accepted.
  void guardFile(std::shared_ptr<ReturnFileLock> lock, const std::string& path);
  void acceptDiskChange() { diskChangeAccepted_ = true; }

private:
  ReturnDocumentPtr tpDocument_;
  ReturnDocumentPtr spDocument_;
  bool linkWithExistingFile_ = false;
  LinkManagerPtr spouseLinkManager_;
  std::optional<std::string> fileName_;
  std::shared_ptr<ReturnFileLock> fileLock_;
  std::optional<FileStamp> fileStamp_;
  bool diskChangeAccepted_ = false;
};
using RelatedDocumentsPtr = std::shared_ptr<RelatedDocuments>;

class Documents : public Service, public OpenReturns, public InstanceLinking {
public:
  explicit Documents(DocumentsEnvironment env = DocumentsEnvironment::fromOptions());

  void setSavePanel(std::shared_ptr<SavePanel> panel) { savePanel_ = std::move(panel); }
  // Asked when a save finds its file changed on disk since it was opened or saved here:
  // true replaces the file. Without one such a save fails.
  void setChangedOnDiskQuestion(std::function<bool(const std::string& path)> ask) { askChangedOnDisk_ = std::move(ask); }
  void setLinkManagerFactory(LinkManagerFactory f) { linkManagerFactory_ = std::move(f); }
  DocumentsEnvironment& environment() { return env_; }

  void addNewReturn(ReturnDocumentPtr doc);
  RelatedDocumentsPtr findRelatedDocumentById(const std::string& documentID) const;
  ReturnDocumentPtr findDocumentById(const std::string& documentID) const;
  // The first return with that business number; an empty number matches none.
  ReturnDocumentPtr findDocumentBySin(const std::string& displayID) const;
  std::map<std::string, ReturnDocumentPtr> sin2DocumentMap() const;
  std::vector<ReturnDocumentPtr> documentsForId(const std::string& documentID) const;
  // YES when a return with the same document ID, or the same non-empty business number,
  // is open.
  bool documentAlreadyOpen(ReturnDocument& doc) const;
  std::optional<std::string> fileName(ReturnDocument& doc) const;
  void setFileNameFor(const std::string& documentID, const std::string& path);

  // Save (when asked) and then close (when asked). A close asked together with a save
  // happens only when the save succeeded: a cancelled panel or a failed write keeps the
  // return open with its changes, and the answer says so.
  SaveResult saveAndRemove(const std::string& documentID, bool remove,
                           bool save, bool saveAs);
  void removeDocumentById(const std::string& documentID);
  RelatedDocumentsPtr removeDocumentBySin(const std::string& displayID);

  void initializeAll(Loadable& cursor);
  void linkWithSpouse(ReturnDocumentPtr a, ReturnDocumentPtr b, bool withExistingFile);
  void addLinkedReturn(ReturnDocumentPtr a, ReturnDocumentPtr b, LinkManagerPtr manager,
                       const std::optional<std::string>& path);

  void forceExecution(ScriptDocument& doc) override;
  void executePageFunctions(ReturnDocument& doc);
  void updateAppConstantsOf(ReturnDocument& doc, bool fileOpening);
  void setHeaderValueOf(ReturnDocument& doc, TaxHeaderCode code, const std::string& text);
  bool documentIsLinked(ReturnDocument& doc) const;
  bool isDocumentDirty(ReturnDocument& doc) const;
  void setDirty(ReturnDocument& doc);
  Color backColorForDocument(ReturnDocument& doc) const;
  void setupSpouseLinkingForm(ReturnDocument& doc, const LoadedFormInfo& form);
  void addCopyToLinkedReturn(ReturnDocument& doc, const std::string& formName);
  void removeCopyFromLinkedReturn(ReturnDocument& doc, const std::string& formName, int instance);
  // InstanceLinking: the same for a form that gained or lost a copy.
  void addCopyToLinkedReturn(ScriptDocument& doc, const std::string& formName) override;
  void removeCopyFromLinkedReturn(ScriptDocument& doc, const std::string& formName,
                                  int instance) override;
  bool showPensionOptimization(ReturnDocument& doc);

  const std::vector<RelatedDocumentsPtr>& relatedDocuments() const { return relatedDocuments_; }
  bool bLinking() const { return bLinking_; }

private:
  RelatedDocumentsPtr pairOf(const ReturnDocument& doc) const;

  std::vector<RelatedDocumentsPtr> relatedDocuments_;
  bool bLinking_ = false;
  DocumentsEnvironment env_;
  std::shared_ptr<SavePanel> savePanel_;
  std::function<bool(const std::string&)> askChangedOnDisk_;
  LinkManagerFactory linkManagerFactory_;
};
using DocumentsPtr = std::shared_ptr<Documents>;

}  // namespace ld
