/*
 * Checks the path from the tab to the document and back, using a real document and a fake host.
 */
#include <gtest/gtest.h>

#include "app/personal/DocumentPersonalReturn.h"
#include "app/personal/tests/PersonalFixture.h"

namespace ld::testing {
namespace {

TEST(DocumentReturn, TheTabStoresIntoAReturnDocument) {
  auto doc = std::make_shared<DocumentImpl>();
  int uncommits = 0;
  DocumentPersonalReturn ret(*doc, [&] { ++uncommits; });
  FakeHost fake;
  {
    IDDataModel tab(pickLists(), fake.host());
    tab.setTaxDocument(&ret);
    tab.initViews();
    tab.tpDataController().setSurName("Roy");
    tab.tpDataController().setDateOfBirth("19650201");
    // Replaces the date just set, so the checks below also show that a later edit wins.
    tab.tpDataController().setDateOfBirth("19650202");
  }
  EXPECT_EQ(doc->systemText("Surname"), "Roy");
  // 2 February is day 31 + 2 = 33 of the year, written as .033.
  EXPECT_EQ(doc->systemText("DateofB"), "1965.033");
  EXPECT_EQ(std::any_cast<std::string>(doc->uiProps()["Surname"]), "Roy");
  EXPECT_GT(uncommits, 0);

  // The first tab is gone by now, so the values read below must come from the document.
  DocumentPersonalReturn reopened(*doc);  // a new tab over the same document
  IDDataModel tab(pickLists(), fake.host());
  tab.setTaxDocument(&reopened);
  tab.initViews();
  EXPECT_EQ(tab.tpDataController().surName(), "Roy");
  EXPECT_EQ(tab.tpDataController().dateOfBirth(), "19650202");
}

}  // namespace
}  // namespace ld::testing
