/*
 * Checks how two linked returns exchange values: a cell of one follows a cell of the other or is
 * computed from several of its cells, and a condition adds or removes form copies on the other
 * side. The full-path tests register hand-made link definitions in the class registry, install the
 * link manager factory, link two returns through Documents, then type into one and look at the
 * other. The remaining tests drive a link manager, a condition node or the recording document
 * alone. Registry and service container are shared by the whole process, so the fixture empties
 * them before and after a test.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "DocumentFixture.h"
#include "FakeLoader.h"
#include "ReturnTest.h"
#include "FakeReturn.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/Documents.h"
#include "engine/documents/LinkManagerImpl.h"
#include "engine/documents/MainUI.h"
#include "engine/documents/ReturnOpener.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "savefile/FileStructure.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld {
namespace {

using testing::addInputPage;
using testing::entry;
using testing::FakeLoader;
using testing::FakeReturn;

constexpr char kBnA[] = "111111111RC0001";
constexpr char kBnB[] = "222222222RC0001";

using testing::ctxOf;


// Link definitions: S1.Carried follows S1.Amount of the other return; S2.Sum is computed by
// a link script from three cells of the other return; copies of S2 follow S2.Flag.
void registerLinkDefinitions() {
  // The registry finds this class by its name and its operations by selector strings, so a
  // misspelt name here shows up as missing links and not as a compile error.
  auto cls = std::make_shared<TableClass>("LinkManagerLoaderImplT22013");
  cls->addOp("loadLinks:sourceDoc:targetDoc:", [](const OpArgs& a) {
    // std::any_cast matches the stored type exactly and throws std::bad_any_cast otherwise. A
    // DocumentImpl* would not pass as ScriptDocument*, so these casts must name the very pointer
    // types the caller packs.
    auto* table = std::any_cast<LinkManagerImpl::LinkTable*>(a.at(0));
    auto* source = std::any_cast<ScriptDocument*>(a.at(1));
    auto* target = std::any_cast<ScriptDocument*>(a.at(2));
    // A plain link leaves the script name empty and names the source cell; the scripted link below
    // does the reverse, because its script chooses for itself which cells to read.
    LinkManagerImpl::initLinkNodeAndAddTo(*table, "", "S1", "Amount", source, "S1", "Carried", target, true);
    LinkManagerImpl::initLinkNodeAndAddTo(*table, "S3_Sum_Link:", "", "", source, "S3", "Sum", target, false);
    return std::any();
  });
  cls->addOp("loadShareAllForms:", [](const OpArgs&) { return std::any(); });
  // Only S2 gets a condition node; S1 and S3 are linked by cells alone. One of the tests relies on
  // that when it removes a copy of S1 and expects the other return to keep its form.
  cls->addOp("loadConditionNodes:linkMgr:", [](const OpArgs& a) {
    auto* table = std::any_cast<LinkManagerImpl::ConditionTable*>(a.at(0));
    LinkManagerImpl::initCondNodeAndAddTo(*table, "S2_Condition:", "S2", std::any_cast<LinkManagerImpl*>(a.at(1)));
    return std::any();
  });
  cls->addOp("loadLinkedForms:", [](const OpArgs& a) {
    *std::any_cast<std::vector<std::string>*>(a.at(0)) = {"S1", "S2", "S3"};
    return std::any();
  });
  cls->addOp("S3_Sum_Link:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // The three reads are also what the recording run notes down, so adding or dropping one
    // changes the registrations a test expects. With Amount 5, Note untyped and Other 3 the result
    // is 5 + 0 + 3 + 1 = 9.
    Decimal sum = ctx.readCell("S1", "Amount")->doubleValue() +
                  ctx.readCell("S1", "Note")->doubleValue() +
                  ctx.readCell("S2", "Other")->doubleValue() + Decimal(1);
    ctx.currentDocElementWrap()->setDoubleResult(sum);
    return std::any();
  });
  cls->addOp("S2_Condition:", [](const OpArgs& a) {
    auto& ctx = ctxOf(a);
    // The flag is taken from the copy the condition is being evaluated for, so copies of S2 can
    // give different answers. Just the value 1 counts as true; 0 makes the condition false.
    auto flag = ctx.readCellInCopy("S2", ctx.CurrentMultiple(), "Flag");
    ctx.currentDocElementWrap()->setBoolResult(flag->doubleValue() == Decimal(1));
    return std::any();
  });
  ClassRegistry::shared().registerClass(cls);
}

// Two plain links of one page in opposite directions: S1.Carried <- Amount, S1.Amount <- Carried.
void registerCrissCrossDefinitions() {
  // It bears the same class name as the ordinary definitions, so a test registers one set or the
  // other. With no condition operations here, these returns are joined by cell links alone.
  auto cls = std::make_shared<TableClass>("LinkManagerLoaderImplT22013");
  cls->addOp("loadLinks:sourceDoc:targetDoc:", [](const OpArgs& a) {
    auto* table = std::any_cast<LinkManagerImpl::LinkTable*>(a.at(0));
    auto* source = std::any_cast<ScriptDocument*>(a.at(1));
    auto* target = std::any_cast<ScriptDocument*>(a.at(2));
    LinkManagerImpl::initLinkNodeAndAddTo(*table, "", "S1", "Amount", source, "S1", "Carried", target, true);
    LinkManagerImpl::initLinkNodeAndAddTo(*table, "", "S1", "Carried", source, "S1", "Amount", target, true);
    // Note follows Note, which makes the link its own mirror image. It is here to show that such a
    // link is not taken for half of a criss-cross pair.
    LinkManagerImpl::initLinkNodeAndAddTo(*table, "", "S1", "Note", source, "S1", "Note", target, true);
    return std::any();
  });
  ClassRegistry::shared().registerClass(cls);
}

// Stands in for the user interface, so that a message which would open a dialog becomes a string
// the test can compare.
class MessageUI : public MainUI {
public:
  std::vector<std::string> messages;
  void showTaxMessageDialog(const std::string& key, const std::vector<std::string>& args) override {
    // Keeps the key and the first argument only, joined by a space, as in "REMOVESPOUSESTATEMENT
    // 1". The emptiness check matters because front() on an empty vector is undefined.
    messages.push_back(key + (args.empty() ? std::string() : " " + args.front()));
  }
};

class LinkedReturnsTest : public testing::ReturnTest {
protected:
  // startServices has to run first: it resets the service container and clears the registry, which
  // would discard a message window or page classes added earlier.
  void SetUp() override {
    startServices([](FakeLoader& l) {
      l.add("Ontario", entry("S1", {"S1"}, "Ontario", true));
      l.add("Ontario", entry("S2", {"S2"}, "Ontario", false, true));
      l.add("Ontario", entry("S3", {"S3"}, "Ontario"));
    });
    ui = std::make_shared<MessageUI>();
    ServiceContainer::container().addService("MainUI", ui);
    addInputPage("S1", {"Amount", "Carried", "Note"});
    addInputPage("S2", {"Flag", "Other"});
    addInputPage("S3", {"Sum"});
  }
  // Builds a return with just enough identity to be linked. The province matches the key under
  // which SetUp adds the forms, and the BN serves as the display ID by which saved link data names
  // a return.
  static std::shared_ptr<DocumentImpl> newReturn(const std::string& bn) {
    auto d = std::make_shared<DocumentImpl>();
    d->setSystemValue("ProvinceText", "Ontario");
    d->setSystemValue("BN", bn);
    d->setPreparerEfileNumberSource([] { return std::string(); });
    return d;
  }
  std::shared_ptr<MessageUI> ui;
};

std::shared_ptr<XmldockItem> child(const XmldockItem& item, const std::string& name) {
  // The children are held in a local so that find and end work on one and the same container. An
  // unknown name gives nullptr.
  auto all = item.children();
  auto it = all.find(name);
  return it == all.end() ? nullptr : it->second;
}

TEST_F(LinkedReturnsTest, ReopenedLinkedPairKeepsRolesAndData) {
  registerLinkDefinitions();
  Documents docs;
  installLinkManagerFactory(docs);
  auto a = newReturn(kBnA);
  auto b = newReturn(kBnB);
  for (auto& d : {a, b}) {
    d->includeForm("S1");
    d->includeForm("S2");
    docs.addNewReturn(d);
  }
  // The first return becomes the target, the one whose cells follow, and the second becomes the
  // source.
  docs.linkWithSpouse(a, b, false);
  auto pair = docs.findRelatedDocumentById(a->documentID());
  ASSERT_TRUE(pair && pair->isLinked());
  auto manager = std::dynamic_pointer_cast<LinkManagerImpl>(pair->spouseLinkManager());
  ASSERT_TRUE(manager);
  EXPECT_EQ(manager->targetDocument(), a.get());
  EXPECT_EQ(manager->sourceDocument(), b.get());

  // The target cell reads the other return's source cell; typing it makes A the master.
  type(*b, "S1", 0, "Amount", 7);
  EXPECT_EQ(number(*a, "S1", 0, "Carried"), Decimal(7));
  // Links are indexed by the page and cell of the target, hence Carried and not Amount.
  auto node = manager->links()["S1"]["Carried"];
  ASSERT_TRUE(node->linkActive());
  // The master is set directly here, without typing. Once the target return is master, the master
  // element is its own cell Carried, while Amount is the source's side of the link.
  node->setMasterDocument(a.get(), "");
  EXPECT_EQ(node->masterElement(), "Carried");

  auto cond = manager->conditionNodes()["S2"];
  // Keys are copies in the return where the condition changed, values are their counterparts in
  // the other return: copy 0 goes with 1, and copy 2 with 3. Uneven numbers make a swapped key and
  // value visible after reading back.
  cond->instanceMap() = {{"0", "1"}, {"2", "3"}};
  cond->condScriptPrevResult1() = {{"0", "1"}};
  cond->condScriptPrevResult2() = {{"1", "1"}};
  cond->setChangeSourceDocument(b.get());

  XmldockDocumentManager xml;
  ASSERT_TRUE(xml.loadXmlString(manager->linkDataXml()));
  auto root = xml.rootItem();
  EXPECT_EQ(root->name(), "SLM");
  EXPECT_EQ(root->propertyValue("TargetDocument", ""), kBnA);
  EXPECT_EQ(root->propertyValue("SourceDocument", ""), kBnB);
  auto element = child(*child(*child(*root, "Nodes"), "S1"), "Carried");
  ASSERT_TRUE(element);
  EXPECT_EQ(element->propertyValue("MasterDocSin", ""), kBnA);
  EXPECT_EQ(element->propertyValue("MasterElement", ""), "Carried");
  auto form = child(*child(*root, "ConditionNodes"), "S2");
  ASSERT_TRUE(form);
  // Map entries are written as "key, value" text under numbered names. The number runs on through
  // the three maps: KeyValue1 and KeyValue2, then 3 appended to ConditionScriptPrevResult1 and 4
  // appended to ConditionScriptPrevResult2. The order of the properties is compared too.
  EXPECT_EQ(form->properties(), (std::vector<XmldockItem::Property>{{"ChangeSourceDocumentSin", kBnB},
                                                                     {"KeyValue1", "0, 1"},
                                                                     {"KeyValue2", "2, 3"},
                                                                     {"ConditionScriptPrevResult13", "0, 1"},
                                                                     {"ConditionScriptPrevResult24", "1, 1"}}));

  const auto dir = std::filesystem::temp_directory_path() / "ld-link-tests";
  std::filesystem::create_directories(dir);
  ASSERT_EQ(pair->saveTo(dir.string(), "pair.t213", docs.environment()).outcome, SaveOutcome::Saved);

  // A second, empty set of documents ensures that what is found below came from the file and not
  // from objects still alive in the first set.
  Documents reopened;
  installLinkManagerFactory(reopened);
  auto file = FileStructure::open((dir / "pair.t213").string(), false);
  ASSERT_TRUE(file->isLinkedwithSpouse());
  auto result = openReturnsFromCursor(*file, (dir / "pair.t213").string(), reopened);
  // The folder goes before the fatal checks that follow, so a failure in one of them does not
  // leave it behind.
  std::filesystem::remove_all(dir);
  // Two returns are opened but they form one related entry, since the pair is saved together.
  ASSERT_EQ(result.opened.size(), 2u);
  ASSERT_EQ(reopened.relatedDocuments().size(), 1u);
  auto again = reopened.relatedDocuments().front();
  ASSERT_TRUE(again->isLinked());
  EXPECT_EQ(again->tpDocument()->documentDisplayID(), kBnA);
  EXPECT_EQ(again->spDocument()->documentDisplayID(), kBnB);
  auto m2 = std::dynamic_pointer_cast<LinkManagerImpl>(again->spouseLinkManager());
  ASSERT_TRUE(m2);
  EXPECT_EQ(m2->targetDocument(), again->tpDocument().get());
  EXPECT_EQ(m2->sourceDocument(), again->spDocument().get());
  auto node2 = m2->links()["S1"]["Carried"];
  // The file can hold only the identifier; the pointer has to be resolved again to the newly
  // opened return, so both are checked.
  EXPECT_EQ(node2->masterDocSin(), kBnA);
  EXPECT_EQ(node2->masterDocument(), &again->tpDocument()->scriptDocument());
  auto cond2 = m2->conditionNodes()["S2"];
  EXPECT_EQ(cond2->instanceMap(), (ConditionNode::InstanceMap{{"0", "1"}, {"2", "3"}}));
  EXPECT_EQ(cond2->condScriptPrevResult1(), (ConditionNode::InstanceMap{{"0", "1"}}));
  EXPECT_EQ(cond2->condScriptPrevResult2(), (ConditionNode::InstanceMap{{"1", "1"}}));
  EXPECT_EQ(cond2->changeSourceDocument(), &again->spDocument()->scriptDocument());
  // The links work again in the reopened pair.
  auto* b2 = dynamic_cast<DocumentImpl*>(again->spDocument().get());
  auto* a2 = dynamic_cast<DocumentImpl*>(again->tpDocument().get());
  // Typing 9 and not the earlier 7 tells a working link from a value merely restored from the
  // file. A was saved as master, yet it follows again once B is typed in.
  type(*b2, "S1", 0, "Amount", 9);
  EXPECT_EQ(number(*a2, "S1", 0, "Carried"), Decimal(9));
}

// No definition class is registered here, so the link table stays empty and the XML carries the
// two roles plus an empty ConditionNodes item, with no Nodes item.
TEST_F(LinkedReturnsTest, WithoutDefinitionsOnlyRolesAreSaved) {
  FakeReturn a("id-a", kBnA), b("id-b", kBnB);
  LinkManagerImpl manager(&a, &b);
  EXPECT_TRUE(manager.links().empty());
  XmldockDocumentManager xml;
  ASSERT_TRUE(xml.loadXmlString(manager.linkDataXml()));
  auto root = xml.rootItem();
  EXPECT_EQ(root->properties(),
            (std::vector<XmldockItem::Property>{{"TargetDocument", kBnA}, {"SourceDocument", kBnB}}));
  ASSERT_EQ(root->childItems().size(), 1u);
  EXPECT_EQ(root->childItems()[0]->name(), "ConditionNodes");
  EXPECT_TRUE(root->childItems()[0]->childItems().empty());

  // This manager has no documents, so reading yields the stored identifiers alone.
  LinkManagerImpl reader;
  reader.readLinkData(manager.linkDataXml());
  EXPECT_EQ(reader.targetDocumentSin(), kBnA);
  EXPECT_EQ(reader.sourceDocumentSin(), kBnB);
}

// The stored source decides who is who, whatever order setDocuments is given. With A stored as
// source, setDocuments(&a, &b) makes B the target; with no usable identifier the first argument is
// the target.
TEST_F(LinkedReturnsTest, RolesFollowTheStoredSourceIdentifier) {
  FakeReturn a("id-a", kBnA), b("id-b", kBnB);
  struct Case {
    const char* linkData;
    ReturnDocument* target;
    ReturnDocument* source;
  };
  const std::string withSource = std::string("<Xmldock><Item type=\"SLM\" name=\"SLM\"><Property name=\"SourceDocument\" value=\"");
  const std::string close = "\"/></Item></Xmldock>";
  // The cases keep raw pointers into these strings, so the strings need names and must outlive the
  // table.
  const std::string bSource = withSource + kBnB + close;
  const std::string aSource = withSource + kBnA + close;
  const Case cases[] = {
      {bSource.c_str(), &a, &b},
      {aSource.c_str(), &b, &a},
      {"<Xmldock><Item type=\"SLM\" name=\"SLM\"/></Xmldock>", &a, &b},  // no identifiers
      {"not xml", &a, &b},
  };
  for (const auto& c : cases) {
    LinkManagerImpl manager;
    // Link data must be read before the documents are handed over, because the roles are settled
    // from the identifiers it leaves behind.
    manager.readLinkData(c.linkData);
    manager.setDocuments(&a, &b);
    EXPECT_EQ(manager.targetDocument(), c.target) << c.linkData;
    EXPECT_EQ(manager.sourceDocument(), c.source) << c.linkData;
  }
}

TEST_F(LinkedReturnsTest, ConditionNodeCounterpartsAndRenumbering) {
  FakeReturn source("id-s", kBnA), other("id-o", kBnB);
  struct Case {
    FakeReturn* side;
    int removed;
    ConditionNode::InstanceMap after;
  };
  // Starting from 0-0, 2-1, 3-2: removing source copy 1 drops no pair but shifts keys 2 and 3 down
  // to 1 and 2. Removing source copy 0 drops its pair and shifts the rest. Removing the other
  // return's copy 1 drops 2-1 and turns 3-2 into 3-1.
  const Case cases[] = {
      {&source, 1, {{"0", "0"}, {"1", "1"}, {"2", "2"}}},
      {&source, 0, {{"1", "1"}, {"2", "2"}}},
      {&other, 1, {{"0", "0"}, {"3", "1"}}},
  };
  for (const auto& c : cases) {
    auto node = ConditionNode::initWithDelegate("", "S2", nullptr);
    node->setChangeSourceDocument(&source);
    node->instanceMap() = {{"0", "0"}, {"2", "1"}, {"3", "2"}};
    // The map is read in both directions: source copy 2 leads to 1, and the other return's copy 2
    // leads back to 3. A copy without a counterpart gives -1.
    EXPECT_EQ(node->mappedCopy(&source, 2), 1);
    EXPECT_EQ(node->otherCopy(&other, 2), 3);
    EXPECT_EQ(node->otherCopy(&other, 7), -1);
    EXPECT_FALSE(node->canRemoveCopy(&source, 3));
    node->copyRemoved(c.side, c.removed);
    EXPECT_EQ(node->instanceMap(), c.after) << c.removed;
  }
  auto node = ConditionNode::initWithDelegate("", "S2", nullptr);
  // A condition node pairs copies of a form and has no cells to map, so the question itself is a
  // logic error.
  EXPECT_THROW(node->mappedElement("X"), std::logic_error);
}

TEST_F(LinkedReturnsTest, ConditionAddsRemovesOtherReturnCopy) {
  registerLinkDefinitions();
  Documents docs;
  installLinkManagerFactory(docs);
  auto a = newReturn(kBnA);
  auto b = newReturn(kBnB);
  // Only A gets the form, so its later appearance in B can come from nothing but the condition.
  a->includeForm("S2");
  for (auto& d : {a, b}) docs.addNewReturn(d);
  docs.linkWithSpouse(a, b, false);
  auto manager = std::dynamic_pointer_cast<LinkManagerImpl>(docs.findRelatedDocumentById(a->documentID())->spouseLinkManager());
  auto cond = manager->conditionNodes()["S2"];
  EXPECT_FALSE(b->isFormLoaded("S2"));

  type(*a, "S2", 0, "Flag", 1);  // the condition turns true in A
  EXPECT_TRUE(b->isFormLoaded("S2"));
  EXPECT_EQ(cond->changeSourceDocument(), a.get());
  EXPECT_EQ(cond->instanceMap(), (ConditionNode::InstanceMap{{"0", "0"}}));
  EXPECT_EQ(cond->condScriptPrevResult1(), (ConditionNode::InstanceMap{{"0", "1"}}));

  // Turning the condition off undoes the whole step: B loses the form, the pair of copies leaves
  // the map, and the user is told once.
  type(*a, "S2", 0, "Flag", 0);  // and false again
  EXPECT_FALSE(b->isFormLoaded("S2"));
  EXPECT_TRUE(cond->instanceMap().empty());
  EXPECT_EQ(ui->messages, (std::vector<std::string>{"REMOVESPOUSESTATEMENT 1"}));
}

TEST_F(LinkedReturnsTest, LinkScriptRecordsTheCellsItReads) {
  registerLinkDefinitions();
  Documents docs;
  installLinkManagerFactory(docs);
  auto a = newReturn(kBnA);
  auto b = newReturn(kBnB);
  // The forms are split so that the script's reads can be satisfied only by B: A holds the sum and
  // B holds the cells it needs.
  a->includeForm("S3");
  for (const char* f : {"S1", "S2"}) b->includeForm(f);
  for (auto& d : {a, b}) docs.addNewReturn(d);
  docs.linkWithSpouse(a, b, false);
  auto manager = std::dynamic_pointer_cast<LinkManagerImpl>(docs.findRelatedDocumentById(a->documentID())->spouseLinkManager());
  auto node = manager->links()["S3"]["Sum"];
  EXPECT_TRUE(node->linkActive());
  struct Read {
    const char* form;
    const char* cell;
    bool registered;
  };
  // The last two cells sit on the same pages but the script never reads them, which shows that
  // registration goes by cell and not by page.
  const Read reads[] = {{"S1", "Amount", true}, {"S1", "Note", true}, {"S2", "Other", true},
                        {"S1", "Carried", false}, {"S2", "Flag", false}};
  for (const auto& r : reads) {
    auto links = b->findForm(r.form)->notifyLinks(r.cell);
    const bool found = std::find(links.begin(), links.end(), node) != links.end();
    EXPECT_EQ(found, r.registered) << r.cell;
  }
  // The recording run changed nothing; the real run computes from the other return.
  type(*b, "S1", 0, "Amount", 5);
  type(*b, "S2", 0, "Other", 3);
  EXPECT_EQ(number(*a, "S3", 0, "Sum"), Decimal(9));
  // A form neither shared whole nor conditional: removing a copy leaves the other return alone.
  manager->removeCopyFromLinkedReturn(a.get(), "S1", 0);
  EXPECT_TRUE(b->isFormLoaded("S1"));
  EXPECT_EQ(b->formInstanceCount("S1"), 1);
}

TEST_F(LinkedReturnsTest, CrissCrossPairFollowsTheCellLastTyped) {
  registerCrissCrossDefinitions();
  Documents docs;
  installLinkManagerFactory(docs);
  auto a = newReturn(kBnA);
  auto b = newReturn(kBnB);
  for (auto& d : {a, b}) {
    d->includeForm("S1");
    docs.addNewReturn(d);
  }
  docs.linkWithSpouse(a, b, false);
  auto manager = std::dynamic_pointer_cast<LinkManagerImpl>(docs.findRelatedDocumentById(a->documentID())->spouseLinkManager());
  auto& page = manager->links()["S1"];
  // Carried follows Amount while Amount follows Carried, so each link is the reverse of the other,
  // and both ends must be marked.
  EXPECT_TRUE(page["Carried"]->crissCross());
  EXPECT_TRUE(page["Amount"]->crissCross());
  EXPECT_FALSE(page["Note"]->crissCross());  // same-named cells are no criss-cross pair

  struct Step {
    DocumentImpl* typedIn;
    const char* cell;
    int amount;
    int aCarried, bAmount;  // the linked pair of cells afterwards
  };
  // The steps run in order on the same pair, and the second is meaningful only after the first: B
  // has to take the master role away from A.
  const Step steps[] = {
      {a.get(), "Carried", 5, 5, 5},  // A's cell is the master: it keeps its value, B's follows
      {b.get(), "Amount", 8, 8, 8},   // now B's cell is the master
  };
  for (const auto& s : steps) {
    type(*s.typedIn, "S1", 0, s.cell, s.amount);
    EXPECT_EQ(number(*a, "S1", 0, "Carried"), Decimal(s.aCarried)) << s.cell;
    EXPECT_EQ(number(*b, "S1", 0, "Amount"), Decimal(s.bAmount)) << s.cell;
  }
  type(*b, "S1", 0, "Note", 3);
  EXPECT_EQ(number(*a, "S1", 0, "Note"), Decimal(3));
}

// The recording document lets a script read a return without altering it. Reads pass through
// except for DocumentID, which comes back empty; including forms or pages has no effect on the
// return, and setting a system value throws.
TEST_F(LinkedReturnsTest, RecordingDocHidesIdSwallowsChanges) {
  auto a = newReturn(kBnA);
  a->setSystemValue("CompanyName", "ACME");
  LinkingDocumentImpl rec;
  rec.setDocument(a.get());
  EXPECT_EQ(rec.systemText("DocumentID"), "");
  EXPECT_EQ(rec.systemText("CompanyName"), "ACME");
  rec.includeForm("S1");
  EXPECT_FALSE(rec.includePage("S1"));
  EXPECT_FALSE(a->isFormLoaded("S1"));
  // S1 is not loaded in the return, yet a value object reading 0 comes back. Scripts rely on this
  // when they call doubleValue() on a read without checking for null.
  EXPECT_EQ(rec.cellValue("S1", "Amount")->doubleValue(), Decimal(0));
  EXPECT_THROW(rec.setSystemValue("BN", "x"), std::logic_error);
  EXPECT_EQ(a->documentDisplayID(), kBnA);
}

}  // namespace
}  // namespace ld
