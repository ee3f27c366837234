/*
 * Checks a drop-down cell against a small fixed code list: choosing an entry stores its code and
 * displays its text, and saved data loads back into the same pair. The fixture installs a combo
 * manager backed by an in-memory loader, builds a one-page form and takes its refund cell. The
 * tests then drive that cell by entry index, by a path string or by loading saved data, and
 * compare stored value, displayed text and saved form.
 */
#include "TestSetup.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FieldEditing.h"

namespace ld::test {
namespace {

// Both helpers paste their arguments in unescaped, so an ampersand or less-than sign would break
// the XML. Double quotes are fine in an entry's text but would end the name attribute here.
std::string list(const std::string& name, const std::string& body) {
  return "<Object type=\"Element\" name=\"" + name + "\">" + body + "</Object>";
}
std::string entry(const std::string& text) { return "<Property name=\"Text\">" + text + "</Property>"; }

class Lists : public CombItemLoader {
public:
  std::string comboXml(const std::string& name, const std::string&) override {
    // One list is known; another name gets an empty string instead of XML.
    if (name != "Refund_Code") return std::string();
    return list("Refund_Code", entry("\"\", \"No Code\"") + entry("\"1\", \"Refund\"") +
                                   entry("\"2\", \"Transfer to instalment account\""));
  }
  std::string codeForItem(const std::string&, const std::string&) override { return {}; }
  std::string itemForCode(const std::string&, const std::string&) override { return {}; }
  std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string&) override { return std::nullopt; }
  bool isValidCais(double, double, const std::string&) override { return false; }
  std::string CAISText(const std::string&) override { return {}; }
};

class ComboCellTest : public ElementTest {
protected:
  void SetUp() override {
    ElementTest::SetUp();
    ComboDocElement::setComboManagerOverride(ComboManager::initWithComboLoader(std::make_shared<Lists>()));
    doc.addForm("T1", {"T1"});
    combo = doc.cell<ComboDocElement>("T1", "Refund");
  }
  void TearDown() override {
    // The override is static and outlives the fixture, so it is reset here to keep this list from
    // reaching later tests.
    ComboDocElement::setComboManagerOverride(nullptr);
    ElementTest::TearDown();
  }
  TestDocument doc;
  ComboDocElement* combo = nullptr;
};

TEST_F(ComboCellTest, ChosenEntryStoresCodeShowsText) {
  ASSERT_NE(combo, nullptr);
  ASSERT_GE(combo->numberOfItems(), 3);
  const int index = combo->indexOfItemWithStringValue("1");
  // Stops the test on a negative index, before it is used to look up and commit an entry.
  ASSERT_GE(index, 0);
  EXPECT_EQ(combo->displayValueAtIndex(index), "Refund");
  EXPECT_EQ(combo->completedString("Tr"), std::optional<std::string>("Transfer to instalment account"));
  commitComboChoice(*combo, index);
  EXPECT_EQ(combo->value()->stringValue(), "1");
  EXPECT_EQ(combo->displayString(), "Refund");
  EXPECT_EQ(doc.referencesDirty, (std::vector<std::string>{"T1.Refund"}));
  auto data = combo->formattedValueObject();
  ASSERT_TRUE(data);
  // The saved form holds code and text together, while value() gives the code alone.
  EXPECT_EQ(data->value(), "\"1\", \"Refund\"");
}

TEST_F(ComboCellTest, SavedChoicesLoadBack) {
  struct Row {
    const char* saved;
    const char* value;
    const char* shown;
  };
  const Row rows[] = {
      {"\"2\", \"Transfer to instalment account\"", "2", "Transfer to instalment account"},
      {"1", "1", "Refund"},                       // a bare code
      {"\"9\", \"Withdrawn code\"", "9", "Withdrawn code"},  // in no entry: kept and shown
      {"Typed text", "Typed text", "Typed text"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.saved);
    // The same cell is reused for each row, so every load must also replace what the previous row
    // left.
    combo->setFormattedValueFromObject(ElementData(r.saved, "0"));
    EXPECT_EQ(combo->objValue()->stringValue(), r.value);
    EXPECT_EQ(combo->displayString(), r.shown);
    // What is loaded is saved again unchanged in meaning.
    auto data = combo->formattedValueObject();
    ASSERT_TRUE(data);
    // A second cell on the same list starts without the loaded choice, so its value and text must
    // come from the saved data.
    ComboDocElement copy("Refund", &doc, combo->parent(), "", "", "Refund_Code", 0, 1, nullptr);
    copy.setFormattedValueFromObject(*data);
    EXPECT_EQ(copy.objValue()->stringValue(), r.value);
    EXPECT_EQ(copy.displayString(), r.shown);
  }
}

// A choice made through a path in between does not make the entry chosen before it
// look unchanged.
TEST_F(ComboCellTest, ChoosingAnEntryAgainAfterAPathStoresIt) {
  ASSERT_GE(combo->numberOfItems(), 3);
  const int refund = combo->indexOfItemWithStringValue("1");
  ASSERT_GE(refund, 0);
  commitComboChoice(*combo, refund);
  commitComboPath(*combo, "Codes#\"2\", \"Transfer to instalment account\"");
  ASSERT_EQ(combo->value()->stringValue(), "2");
  // The index equals that of the first commit, but the cell now holds "2". Comparing with the last
  // chosen index instead of the stored value would skip this store.
  commitComboChoice(*combo, refund);
  EXPECT_EQ(combo->value()->stringValue(), "1");
  EXPECT_EQ(combo->displayString(), "Refund");
}

TEST_F(ComboCellTest, MultiLevelPathStoresTheEntryValue) {
  // The part after the # is the entry's quoted pair, from which code "2" is stored.
  commitComboPath(*combo, "Codes#\"2\", \"Transfer to instalment account\"");
  EXPECT_EQ(combo->value()->stringValue(), "2");
  EXPECT_EQ(combo->displayString(), "Transfer to instalment account");
}

}  // namespace
}  // namespace ld::test
