// The reply recorded into a real return document: the filed return, never another one.
#include <gtest/gtest.h>

#include "TestOptions.h"
#include "efiling/transport/T2CIFResponse.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/DocumentServices.h"
#include "engine/documents/PackageDataLoader.h"
#include "engine/documents/tests/DocumentFixture.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptFunctionTable.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {
namespace {

using Loader = testing::OntarioLoader;
using testing::addInputPage;

// The cells that a T2 outcome is written into. The fixture gives them to the page
// EFileInformation, and the first test reads three of them back by these names.
const std::vector<std::string> kCells = {"Efile_Date", "Efile_Status", "EFile_ConfirmationNumber", "Efile_Errors"};

// Builds two return documents with the same starting values. The first test sends replies to one
// and checks that the other is untouched; the second gives just one of them a Quebec province
// code.
class DocumentReply : public ::testing::Test {
protected:
  void SetUp() override {
    // Options, services, events and classes are shared by the whole process, so what an earlier
    // test left is cleared before anything is registered below.
    transporttest::resetOptions();
    ServiceContainer::resetForTests();
    EventManager::reset();
    ClassRegistry::shared().clear();
    registerStandardScriptFunctions(ScriptFunctionTable::shared());
    auto loader = std::make_shared<Loader>();
    const std::pair<std::string, std::vector<std::string>> pages[] = {
        {"EFileInformation", kCells}, {"EFILEInfo", {"EFILEStatus"}}, {"EFILEInfo_Quebec", {"EFILEQCStatus"}}};
    for (const auto& [page, cells] : pages) {
      auto e = std::make_shared<PackageFormEntry>();
      e->name = page;
      e->pages.push_back(page);
      e->province = "Ontario";
      e->title = page;
      // The page name is also the form's name and its key in the loader, so each page is a form of
      // its own and can be included without the others.
      loader->forms[e->name] = e;
      addInputPage(page, cells);
    }
    ServiceContainer::registerFactory("PackageDataLoader", [loader] { return loader; });
    registerDocumentServices();
    filed = std::make_shared<DocumentImpl>();
    other = std::make_shared<DocumentImpl>();
    for (auto& d : {filed, other}) {
      d->setSystemValue("ProvinceText", "Ontario");
      // An old confirmation number tells a value that was left alone from one that was overwritten
      // or emptied.
      d->setSystemValue("CIFConfNumber", "OLD99");
    }
  }
  void TearDown() override {
    // The documents are released before the class registry and the services they were built with
    // are cleared.
    filed.reset();
    other.reset();
    ClassRegistry::shared().clear();
    ServiceContainer::resetForTests();
  }
  std::string cell(DocumentImpl& d, const std::string& name, const std::string& page = "EFileInformation") {
    auto v = d.storedCellValue(page, 0, name);
    return v ? v->stringValue() : "<none>";
  }
  std::shared_ptr<DocumentImpl> filed, other;
};

// Both replies go into the same document, so their order matters. CN12345 has seven characters and
// is accepted; C1 has two, fewer than the five needed, and is rejected. The cell then shows C1,
// while the system value CIFConfNumber keeps CN12345.
TEST_F(DocumentReply, OutcomeGoesIntoTheFiledReturn) {
  const struct {
    std::string reply;
    const char* status;
    const char* conf;
    const char* cifStatus;
    const char* cifConf;
  } cases[] = {
      {"<r><tgif:TimestampDateTime>2014-03-01</tgif:TimestampDateTime>"
       "<tgif:ConfirmationNumber>CN12345</tgif:ConfirmationNumber></r>",
       "ACCEPTED", "CN12345", "Accepted", "CN12345"},
      // A rejection after an acceptance keeps the earlier confirmation number.
      {"<r><tgif:ConfirmationNumber>C1</tgif:ConfirmationNumber></r>", "REJECTED", "C1", "Rejected", "CN12345"},
  };
  ASSERT_FALSE(filed->ifForm("EFileInformation"));
  for (const auto& c : cases) {
    SCOPED_TRACE(c.reply);
    DocumentFiledReturn target(*filed);
    MainUI ui;
    WSResponseHandler::handleResponse(TxRxTransaction(kT2CIFTransaction, c.reply, &target), &ui);
    ASSERT_TRUE(filed->ifForm("EFileInformation"));  // included to hold the outcome
    EXPECT_EQ(cell(*filed, "Efile_Status"), c.status);
    EXPECT_EQ(cell(*filed, "EFile_ConfirmationNumber"), c.conf);
    EXPECT_TRUE(filed->isValueEnteredOnPage("EFileInformation", "Efile_Status", 0, false));
    EXPECT_EQ(filed->systemText("CIFStatus"), c.cifStatus);
    EXPECT_EQ(filed->systemText("CIFConfNumber"), c.cifConf);
    EXPECT_TRUE(filed->dirty());
  }
  EXPECT_EQ(cell(*filed, "Efile_Date"), "");  // the second reply had no time stamp
  EXPECT_FALSE(other->ifForm("EFileInformation"));
  EXPECT_EQ(other->systemText("CIFStatus"), "");
  EXPECT_EQ(other->systemText("CIFConfNumber"), "OLD99");
}

TEST_F(DocumentReply, SimpleRecordPicksThePageByProvince) {
  transporttest::useLanguage("French");
  BaseResponse r(filed.get());
  EXPECT_EQ(r.statusText(), "");
  r.setTransmStatus(1);
  // The literal is split before the last E because E is a hex digit and would otherwise be read as
  // part of the escape.
  EXPECT_EQ(r.statusText(), "REJET\xC3\x89" "E");
  EXPECT_EQ(r.debugDescription(), "");
  r.updateInfoPageCell("EFILEStatus", "sent");
  EXPECT_EQ(cell(*filed, "EFILEStatus", "EFILEInfo"), "sent");
  other->setSystemValue("ProvOfResOn31", "13");
  BaseResponse q(other.get());
  // With province code 13, EFILEStatus loses its first five characters and the remaining Status
  // becomes EFILEQCStatus on the Quebec page.
  q.updateInfoPageCell("EFILEStatus", "envoy\xC3\xA9");
  EXPECT_EQ(cell(*other, "EFILEQCStatus", "EFILEInfo_Quebec"), "envoy\xC3\xA9");
  EXPECT_FALSE(other->ifForm("EFILEInfo"));
  q.updateInfoPageCell("abc", "x");  // a name shorter than the prefix: no crash
  EMessage a(pugi::xml_node(), true, nullptr), b(pugi::xml_node(), true, nullptr);
  a.setCodeAndText("1", "One.");
  b.setCodeAndText("2", "Two.");
  EXPECT_EQ(BaseResponse::messageText("Head:", {a, b}), "Head:One.\n\nTwo.\n\n");
}

}  // namespace
}  // namespace ld
