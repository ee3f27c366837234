/*
 * Tests how open returns are held in pairs, named, saved, closed, linked and read back from a
 * file. Most tests run on a fixture that swaps the save file, the save panel, the folders and the
 * date for in-memory fakes, so a save passes from Documents through the fake panel into a fake
 * cursor whose records are then checked. Tests share state through the fixture's members:
 * failWrites and the panel's answer must be set before the save they are meant to steer. The last
 * test uses a real file in the temporary directory instead.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "FakeReturn.h"
#include "engine/documents/Documents.h"
#include "engine/documents/MainUI.h"
#include "savefile/FileStructure.h"
#include "savefile/Loadable.h"

namespace ld {
namespace {

using testing::FakeReturn;

// A saving cursor that keeps the environment it was given and writes nothing, or fails.
class MemorySave : public Saveable {
public:
  explicit MemorySave(bool fail) : fail_(fail) {}
  // One map per startNewReturn call, so its size is the number of returns written into the file.
  std::vector<std::map<std::string, std::string>> returns;
  std::vector<std::string> writtenTo;

  void startNewReturn() override { returns.emplace_back(); }
  // Writes into the newest map, so startNewReturn has to come first; back() on an empty vector is
  // undefined.
  void addEnvironmentValue(const std::string& n, const std::string& v) override { returns.back()[n] = v; }
  void startFormDataInTab(const std::string&, bool, AddedThroughStepsRef) override {}
  void startFormInstanceData(int32_t) override {}
  void startPageData(const std::string&) override {}
  void setElementData(const std::string&, const ElementData&) override {}
  void setElementDataPrevious(const std::string&, const std::string&) override {}
  void endPageData() override {}
  void endFormInstanceData() override {}
  void endFormData() override {}
  bool save(const std::string& path, std::string* error) override {
    // A failing save leaves writtenTo untouched and reports its text only when the caller passed a
    // place for it.
    if (fail_) {
      if (error) *error = "disk full";
      return false;
    }
    writtenTo.push_back(path);
    return true;
  }
  void merge(const std::shared_ptr<FileStructure>&) override {}
  void addSectionData(const std::string&, const std::string&) override {}
  void startStepsData() override {}
  void endStepsData() override {}
  void setSpouseLinks(std::optional<std::string>) override {}
  void renameForm(const std::string&, const std::string&) override {}

private:
  bool fail_;
};

// Stands in for the user: hands back the preset answer and keeps the arguments of the latest call,
// while shown counts how often a panel appeared.
class FakePanel : public SavePanel {
public:
  std::optional<std::string> answer;  // nullopt: the user cancels
  int shown = 0;
  std::string folder, proposed;
  std::vector<std::string> types, recent;
  std::optional<std::string> runSavePanel(const std::string& f, const std::vector<std::string>& t,
                                          const std::string& p) override {
    ++shown;
    folder = f;
    types = t;
    proposed = p;
    return answer;
  }
  void noteRecentDocument(const std::string& path) override { recent.push_back(path); }
};

class DocumentsTest : public ::testing::Test {
protected:
  // Builds a collection holding one unlinked return, acme, which starts out unsaved and without a
  // file path. The two client folders differ so that a test can tell which one was used.
  void SetUp() override {
    DocumentsEnvironment env;
    env.clientFileFolder = [] { return std::string("/clients"); };
    env.t2ClientFileFolder = [] { return std::string("/clients/T2"); };
    env.fileExtension = [] { return std::vector<std::string>{"t213"}; };
    env.today = [] { return std::string("20131028"); };
    env.mainBackColor = [] { return Color::whiteColor(); };
    env.spouseBackColor = [] { return Color::yellowColor(); };
    // The lambda captures the fixture, so failWrites is read when a save begins, not here, and a
    // test may change it after SetUp. The cursor is also kept in last, which lets the test inspect
    // what was written.
    env.makeSaveFile = [this]() -> std::shared_ptr<Saveable> {
      last = std::make_shared<MemorySave>(failWrites);
      return last;
    };
    docs = std::make_shared<Documents>(env);
    panel = std::make_shared<FakePanel>();
    docs->setSavePanel(panel);
    acme = std::make_shared<FakeReturn>("id-acme", "123456789RC0001", "ACME");
    docs->addNewReturn(acme);
  }
  std::shared_ptr<Documents> docs;
  std::shared_ptr<FakePanel> panel;
  std::shared_ptr<FakeReturn> acme;
  std::shared_ptr<MemorySave> last;
  bool failWrites = false;
};

TEST_F(DocumentsTest, SuggestedFileNames) {
  auto pair = docs->findRelatedDocumentById("id-acme");
  EXPECT_EQ(pair->suggestedFileName({"t213"}), "ACME_123456789RC0001.t213");
  auto odd = std::make_shared<FakeReturn>("id-odd", "1/2", "../A/B");
  // Slashes become underscores, and so does a leading dot: "../A/B" turns into "_._A_B" and "1/2"
  // into "1_2". The second dot may stay, since without the slash it no longer leads to a parent
  // folder.
  RelatedDocuments oddPair(odd);
  EXPECT_EQ(oddPair.suggestedFileName({"t213"}), "_._A_B_1_2.t213");  // stays in its folder
  // Once a second return is in the pair, the name gains "Linked" and that return's number, but not
  // its name.
  pair->setSpDocument(std::make_shared<FakeReturn>("id-b", "987654321RC0001", "B"));
  EXPECT_EQ(pair->suggestedFileName({"t213"}), "ACME_123456789RC0001Linked987654321RC0001.t213");
}

TEST_F(DocumentsTest, SaveToKnownPathRecordsAndMarks) {
  docs->setFileNameFor("id-acme", "/clients/T2/acme.t213");
  // The three flags are remove, save and save as. Here the return is saved to its known path and
  // stays open.
  auto r = docs->saveAndRemove("id-acme", false, true, false);
  EXPECT_EQ(r.outcome, SaveOutcome::Saved);
  EXPECT_FALSE(r.removed);
  EXPECT_EQ(panel->shown, 0);
  ASSERT_TRUE(last);
  EXPECT_EQ(last->writtenTo, (std::vector<std::string>{"/clients/T2/acme.t213"}));
  // The file records its base name without the folder.
  EXPECT_EQ(last->returns.at(0).at("FileName"), "acme.t213");
  // The date comes from the environment's today function, which keeps the result independent of
  // the clock.
  EXPECT_EQ(acme->headers.at(thLastModified), "20131028");
  EXPECT_FALSE(acme->dirty());
}

TEST_F(DocumentsTest, CloseOfUnsavedReturn) {
  // The return may be removed only after a successful write; a cancel or a failure must leave it
  // open and still dirty, or the user's changes would be lost.
  struct Case {
    std::optional<std::string> panelAnswer;
    bool failWrite;
    SaveOutcome outcome;
    bool removed, dirtyAfter;
  } cases[] = {
      {std::nullopt, false, SaveOutcome::Cancelled, false, true},          // cancel keeps it open
      {std::string("/x/acme.t213"), true, SaveOutcome::Failed, false, true},  // failed write keeps it
      {std::string("/x/acme.t213"), false, SaveOutcome::Saved, true, false},
  };
  for (const auto& c : cases) {
    // Gives each case a fresh collection, since the last one removes acme. It must precede the
    // panel's answer, because SetUp replaces the panel.
    SetUp();
    failWrites = c.failWrite;
    panel->answer = c.panelAnswer;
    auto r = docs->saveAndRemove("id-acme", true, true, false);
    EXPECT_EQ(panel->shown, 1);
    EXPECT_EQ(panel->folder, "/clients/T2");
    EXPECT_EQ(panel->proposed, "ACME_123456789RC0001.t213");
    EXPECT_EQ(panel->types, (std::vector<std::string>{"t213"}));
    EXPECT_EQ(r.outcome, c.outcome);
    EXPECT_EQ(r.removed, c.removed);
    EXPECT_EQ(docs->findDocumentById("id-acme") == nullptr, c.removed);
    EXPECT_EQ(acme->dirty(), c.dirtyAfter);
    if (c.failWrite) {
      EXPECT_EQ(r.error, "disk full");
      EXPECT_FALSE(docs->fileName(*acme).has_value());  // the path is kept only for a written file
    }
    if (c.removed) {
      EXPECT_EQ(panel->recent, (std::vector<std::string>{"/x/acme.t213"}));
    }
  }
}

TEST_F(DocumentsTest, CloseWithoutSaveRemovesAtOnce) {
  // With the save flag off, an unsaved return is dropped without a panel or a write.
  auto r = docs->saveAndRemove("id-acme", true, false, false);
  EXPECT_EQ(r.outcome, SaveOutcome::NotRequested);
  EXPECT_TRUE(r.removed);
  EXPECT_EQ(panel->shown, 0);
  EXPECT_EQ(acme->saves, 0);
  EXPECT_TRUE(docs->relatedDocuments().empty());
}

TEST_F(DocumentsTest, SaveAsProposesUntitledCancelSavesNone) {
  docs->setFileNameFor("id-acme", "/clients/T2/acme.t213");
  // Save as shows the panel although a path is known, and proposes an untitled name rather than
  // the current one, so that accepting it does not overwrite the existing file.
  auto r = docs->saveAndRemove("id-acme", false, true, true);
  EXPECT_EQ(panel->proposed, "untitled_1.t213");
  EXPECT_EQ(r.outcome, SaveOutcome::Cancelled);
  EXPECT_EQ(acme->saves, 0);
  // A cancelled save as keeps the old path; the successful one below replaces it.
  EXPECT_EQ(docs->fileName(*acme), std::optional<std::string>("/clients/T2/acme.t213"));
  panel->answer = "/elsewhere/copy.t213";
  r = docs->saveAndRemove("id-acme", false, true, true);
  EXPECT_EQ(r.outcome, SaveOutcome::Saved);
  EXPECT_EQ(docs->fileName(*acme), std::optional<std::string>("/elsewhere/copy.t213"));
}

TEST_F(DocumentsTest, AlreadyOpen) {
  // A match on either the document id or the business number counts as open; the third case
  // differs in both.
  struct Case {
    std::string id, bn;
    bool open;
  } cases[] = {
      {"id-new", "123456789RC0001", true},  // same business number, new document
      {"id-acme", "999999999RC0001", true},
      {"id-new", "999999999RC0001", false},
  };
  for (const auto& c : cases) {
    FakeReturn r(c.id, c.bn);
    EXPECT_EQ(docs->documentAlreadyOpen(r), c.open) << c.id << " " << c.bn;
  }
  // Two returns without a business number do not block each other.
  docs->addNewReturn(std::make_shared<FakeReturn>("id-blank"));
  FakeReturn other("id-blank-2");
  EXPECT_FALSE(docs->documentAlreadyOpen(other));
  EXPECT_EQ(docs->findDocumentBySin(""), nullptr);
  EXPECT_EQ(docs->removeDocumentBySin(""), nullptr);
  // ACME and id-blank both remain, so the removal above took nothing out.
  EXPECT_EQ(docs->relatedDocuments().size(), 2u);
}

TEST_F(DocumentsTest, LinkingTwoReturnsJoinsTheirPairs) {
  auto spouse = std::make_shared<FakeReturn>("id-b", "987654321RC0001", "B");
  docs->addNewReturn(spouse);
  docs->setFileNameFor("id-acme", "/clients/acme.t213");
  // Both returns are made clean first, so the later dirty result can come only from the spouse's
  // flag.
  acme->setDirty(false);
  spouse->setDirty(false);
  docs->linkWithSpouse(acme, spouse, false);
  ASSERT_EQ(docs->relatedDocuments().size(), 1u);
  EXPECT_TRUE(docs->documentIsLinked(*spouse));
  // Either id of a joined pair leads to both returns.
  EXPECT_EQ(docs->documentsForId("id-b").size(), 2u);
  EXPECT_FALSE(docs->fileName(*acme).has_value());  // the joined pair asks for a new file
  EXPECT_FALSE(docs->isDocumentDirty(*acme));
  spouse->setDirty(true);
  // Dirtiness belongs to the pair: acme is asked, though just the spouse has changed.
  EXPECT_TRUE(docs->isDocumentDirty(*acme));
  EXPECT_EQ(docs->backColorForDocument(*acme), Color::whiteColor());
  EXPECT_EQ(docs->backColorForDocument(*spouse), Color::yellowColor());
  docs->forceExecution(*acme);
  EXPECT_EQ(acme->forced, 1);
  EXPECT_EQ(spouse->forced, 1);
  // Saving the pair writes both returns into one file.
  panel->answer = "/clients/pair.t213";
  // Saving by the second return's id still saves the whole pair, and the panel is needed because
  // linking dropped acme's path.
  auto r = docs->saveAndRemove("id-b", false, true, false);
  EXPECT_EQ(r.outcome, SaveOutcome::Saved);
  EXPECT_EQ(last->returns.size(), 2u);
  EXPECT_FALSE(spouse->dirty());
}

TEST_F(DocumentsTest, BackColorOfUnlinkedReturn) {
  EXPECT_EQ(docs->backColorForDocument(*acme), Color::whiteColor());
}

TEST_F(DocumentsTest, LinkedReturnJoinsItsSpouseOnOpen) {
  auto spouse = std::make_shared<FakeReturn>("id-b", "987654321RC0001", "B");
  docs->addNewReturn(spouse);
  // The file below holds no link data, so the link has to come from these texts: a flag and the
  // partner's business number.
  acme->texts["IsLinkedReturn"] = "1";
  acme->texts["SpSIN"] = "987654321RC0001";
  FileStructure file;
  file.startNewReturn();
  file.addEnvironmentValue("YOR", "2013");
  file.addEnvironmentValue("BN", "123456789RC0001");
  auto opened = FileStructure::fromPlainImage(file.byteRepresentation());
  // Moves the cursor onto the first return before its values are used.
  ASSERT_TRUE(opened->startNextReturn());
  docs->initializeAll(*opened);
  ASSERT_EQ(docs->relatedDocuments().size(), 1u);
  // The return already waiting takes the first place, and the one whose texts name it becomes the
  // second.
  EXPECT_EQ(docs->relatedDocuments()[0]->tpDocument(), spouse);
  EXPECT_EQ(docs->relatedDocuments()[0]->spDocument(), acme);
}

// Logs its calls in order and returns settable numbers, which decide the returns that the link
// data points to.
class FakeLinks : public LinkManager {
public:
  std::string target = "111111111RC0001", source = "222222222RC0001";
  std::vector<std::string> calls;
  void setDocuments(ReturnDocument* s, ReturnDocument* t) override {
    calls.push_back("set " + s->documentID() + " " + t->documentID());
  }
  void initializeFrom(ReturnDocument* t, ReturnDocument* s) override {
    calls.push_back("init " + t->documentID() + " " + s->documentID());
  }
  void load(Loadable&) override { calls.push_back("load"); }
  void save(Saveable&) override { calls.push_back("save"); }
  std::string targetDocumentSin() override { return target; }
  std::string sourceDocumentSin() override { return source; }
  bool isShareAllForm(const std::string&) override { return false; }
  void addCopy(ReturnDocument*, const std::string&) override {}
  void removeCopyFromLinkedReturn(ReturnDocument*, const std::string&, int) override {}
  void linkPages(ReturnDocument*, const std::vector<std::string>&, const std::string& form, bool, bool,
                 bool) override {
    calls.push_back("link " + form);
  }
};

TEST_F(DocumentsTest, LinkedReturnsOfAFileArePairedAgain) {
  auto links = std::make_shared<FakeLinks>();
  // Returns the same object on each call, so the test sees all calls and can change the numbers
  // later.
  docs->setLinkManagerFactory([links](ReturnDocument*, ReturnDocument*) { return links; });
  auto t = std::make_shared<FakeReturn>("id-t", "111111111RC0001", "T");
  auto s2 = std::make_shared<FakeReturn>("id-s", "222222222RC0001", "S");
  docs->addNewReturn(t);
  docs->addNewReturn(s2);
  docs->setFileNameFor("id-t", "/clients/pair.t213");
  FileStructure file;
  file.startNewReturn();
  file.addEnvironmentValue("YOR", "2013");
  // The presence of link data is what marks the file as linked; FakeLinks ignores its content when
  // loading.
  file.setSpouseLinks(std::string("<SLM/>"));
  auto opened = FileStructure::fromPlainImage(file.byteRepresentation());
  ASSERT_TRUE(opened->isLinkedwithSpouse());
  docs->initializeAll(*opened);
  ASSERT_EQ(docs->relatedDocuments().size(), 2u);  // ACME stays alone
  auto pair = docs->findRelatedDocumentById("id-s");
  // The target number selects the first return and the source number the second, so
  // 111111111RC0001 gives t and 222222222RC0001 gives s2.
  EXPECT_EQ(pair->tpDocument(), t);
  EXPECT_EQ(pair->spDocument(), s2);
  EXPECT_EQ(pair->spouseLinkManager(), links);
  EXPECT_FALSE(pair->linkWithExistingFile());
  // Unlike linking by hand, pairing from a file keeps the path, since both returns came from that
  // file.
  EXPECT_EQ(pair->fileName(), std::optional<std::string>("/clients/pair.t213"));
  // The link data is loaded before the documents are attached. Argument order differs between the
  // two calls: setDocuments takes the source first, initializeFrom the target first.
  EXPECT_EQ(links->calls, (std::vector<std::string>{"load", "set id-s id-t", "init id-t id-s"}));

  // Link data naming a return that is not open: both pairs stay as they were.
  links->source = "333333333RC0001";
  auto lone = std::make_shared<FakeReturn>("id-l", "111111111RC0001", "L");
  // A separate collection is used so that the target number finds only the lone return while the
  // source finds nothing.
  Documents other(docs->environment());
  other.setLinkManagerFactory([links](ReturnDocument*, ReturnDocument*) { return links; });
  other.addNewReturn(lone);
  other.initializeAll(*opened);
  EXPECT_EQ(other.relatedDocuments().size(), 1u);
  EXPECT_FALSE(other.documentIsLinked(*lone));
}

class PensionUI : public MainUI {
public:
  std::vector<std::string> messages;
  bool showPensionOptimization(ReturnDocument&, ReturnDocument&) override { return true; }
  void showTaxMessageDialog(const std::string& key, const std::vector<std::string>&) override {
    messages.push_back(key);
  }
};

TEST_F(DocumentsTest, PensionSplitNeedsLinkedSharingPair) {
  // The service container is shared by the whole process, so it is reset before and after to keep
  // this fake from reaching other tests.
  ServiceContainer::resetForTests();
  auto ui = std::make_shared<PensionUI>();
  ServiceContainer::container().addService("MainUI", ui);
  EXPECT_FALSE(docs->showPensionOptimization(*acme));  // not linked
  auto spouse = std::make_shared<FakeReturn>("id-b", "987654321RC0001", "B");
  docs->addNewReturn(spouse);
  docs->linkWithSpouse(acme, spouse, false);
  EXPECT_FALSE(docs->showPensionOptimization(*acme));
  // One message in total: the unlinked refusal above was silent, while a linked pair that does not
  // share gets an explanation.
  EXPECT_EQ(ui->messages, (std::vector<std::string>{"NotSharingPensionOptimizationError"}));
  spouse->sharingPension = true;
  EXPECT_TRUE(docs->showPensionOptimization(*acme));
  ServiceContainer::resetForTests();
}

TEST(DocumentsFileTest, SavedFileOpensAgain) {
  auto dir = std::filesystem::temp_directory_path() / "ld-documents-save-test";
  // Clears what an aborted run may have left, since a failed ASSERT returns before the cleanup at
  // the end.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  DocumentsEnvironment env = DocumentsEnvironment::fromOptions();
  env.today = [] { return std::string("20131028"); };
  Documents docs(env);
  auto doc = std::make_shared<FakeReturn>("id-1", "123456789RC0001", "ACME");
  doc->texts["YOR"] = "2013";
  docs.addNewReturn(doc);
  // A reference into the collection, valid as long as docs keeps the pair.
  RelatedDocuments& pair = *docs.findRelatedDocumentById("id-1");
  auto r = pair.saveTo(dir.string(), "", env);
  ASSERT_EQ(r.outcome, SaveOutcome::Saved) << r.error;
  auto path = dir / "ACME_123456789RC0001.t213";
  EXPECT_EQ(pair.fileName(), std::optional<std::string>(path.string()));
  auto opened = FileStructure::open(path.string(), false);
  ASSERT_TRUE(opened->startNextReturn());
  EXPECT_EQ(opened->environmentValues().at("FileName"), "ACME_123456789RC0001.t213");

  // A folder that cannot be written: reported as failed, the return stays unsaved.
  doc->setDirty(true);
  // The parent folder does not exist and is not created, so the write fails. The return was made
  // dirty beforehand so that a wrongly cleared flag would show.
  auto bad = pair.saveTo((dir / "missing" / "deeper").string(), "x.t213", env);
  EXPECT_EQ(bad.outcome, SaveOutcome::Failed);
  EXPECT_TRUE(doc->dirty());
  // The path of the earlier successful save survives the failed one.
  EXPECT_EQ(pair.fileName(), std::optional<std::string>(path.string()));
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace ld
