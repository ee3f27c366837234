/*
 * Checks how pick lists written as XML become trees of ComboItem, and how values are looked up in
 * them. A fixture test gets a fresh ComboManager over a FakeLoader; itemsOfList asks that loader
 * for the text in the fixture's current language, and the items are mostly compared as
 * col1|col2|col3|text strings. Some tests change a tree or the top items and then read again,
 * which shows what is copied and what is shared. PickList's functions run on the same trees to
 * resolve saved values, display texts and sort order. The ComboItem tests at the end build items
 * directly, without a manager.
 */
#include <gtest/gtest.h>

#include <map>

#include "engine/elements/ComboManager.h"

namespace ld {
namespace {

std::string list(const std::string& name, const std::string& body) {
  return "<Object type=\"Element\" name=\"" + name + "\">" + body + "</Object>";
}
// The text goes in without XML escaping, so an entry can carry "&amp;" or a bare "&" to the
// reader.
std::string entry(const std::string& text) { return "<Property name=\"Text\">" + text + "</Property>"; }

// A small loader holding a few lists in both languages; it records what it is asked.
class FakeLoader : public CombItemLoader {
public:
  // Keyed by list name and language. NAICS nests Item objects, each with its own Text ahead of
  // what it contains, and Broken leaves both its tags open.
  std::map<std::pair<std::string, std::string>, std::string> xml = {
      {{"Refund_Code", "English"}, list("Refund_Code", entry("\"\", \"No Code\"") + entry("\"1\", \"Refund\"") +
                                                           entry("\"2\", \"Transfer to instalment account\""))},
      {{"Refund_Code", "French"}, list("Refund_Code", entry("\"\", \"Sans code\"") + entry("\"1\", \"Remboursement\""))},
      {{"WithSelect", "English"}, list("WithSelect", entry("\"\", \"Select\"") + entry("\"1\", \"One\""))},
      {{"WithSelect", "French"}, list("WithSelect", entry("\"1\", \"Un\"") + entry("\"\", \"Sans objet\""))},
      {{"Single", "English"}, list("Single", entry("\"Alpha\"") + entry("\"Beta\""))},
      {{"Countries", "English"},
       list("Countries", entry("\"1\", \"FR\", \"France\"") + entry("\"2\", \"CA\", \"Canada\"") +
                             entry("\"3\", \"BE\", \"Belgium\"") + entry("\"4\", \"US\", \"USA\"") +
                             entry("\"5\", \"\"AT\"\", \"Austria\""))},
      {{"NAICS", "English"},
       list("NAICS", "<Object type=\"Item\" name=\"NAICS2\">" + entry("\"Mining\"") +
                         "<Object type=\"Item\" name=\"NAICS21\">" + entry("\"211113\", \"Oil and gas\"") +
                         entry("\"212114\", \"Coal\"") + "</Object></Object>" +
                         "<Object type=\"Item\" name=\"NAICS5\">" + entry("\"Services\"") +
                         "<Object type=\"Item\" name=\"NAICS54\">" + entry("\"541110\", \"Lawyers\"") +
                         "</Object></Object>")},
      {{"Regulation", "English"},
       list("Regulation", entry("\"406(1)\", \"Bus &amp; truck operators\"") + entry("\"407\", \"Trust & loan\""))},
      {{"Broken", "English"}, "<Object type=\"Element\" name=\"Broken\"><Property name=\"Text\">"},
  };
  std::vector<std::string> asked;

  // The request is recorded before the look-up, so one for an unknown list is seen too. A missing
  // key gives an empty string.
  std::string comboXml(const std::string& name, const std::string& lang) override {
    asked.push_back("comboXml " + name + " " + lang);
    const auto it = xml.find({name, lang});
    return it == xml.end() ? std::string() : it->second;
  }
  std::string codeForItem(const std::string& name, const std::string& text) override {
    return name == "Refund_Code" && text == "Refund" ? "1" : "";
  }
  std::string itemForCode(const std::string& name, const std::string& code) override {
    return name == "Refund_Code" && code == "1" ? "Refund" : "";
  }
  std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string& name) override {
    if (name != "Refund_Code") return std::nullopt;
    return std::map<std::string, std::string>{{"1", "Refund"}};
  }
  // Answers true whatever is asked, so a false seen in a test has to come from the manager itself.
  bool isValidCais(double tableId, double provCode, const std::string& cais) override {
    asked.push_back("cais " + std::to_string(static_cast<int>(tableId)) + " " +
                    std::to_string(static_cast<int>(provCode)) + " " + cais);
    return true;
  }
  std::string CAISText(const std::string& code) override { return "cais:" + code; }
};

// The manager asks for the language through the captured this, so a test switches language by
// assigning the member. Both loader and language are declared before manager and are therefore
// destroyed after it.
struct Fixture : ::testing::Test {
  std::shared_ptr<FakeLoader> loader = std::make_shared<FakeLoader>();
  std::string language = "English";
  std::shared_ptr<ComboManager> manager =
      ComboManager::initWithComboLoader(loader, [this] { return language; });
};

// A missing column is written as "-" and an empty one as nothing, which keeps the two apart: "|No
// Code|-|" has an empty col1 and no col3.
std::string columns(const ComboItem& i) {
  const auto c = [](const std::optional<std::string>& s) { return s ? *s : std::string("-"); };
  return c(i.col1()) + "|" + c(i.col2()) + "|" + c(i.col3()) + "|" + c(i.text());
}

using PickListManager = Fixture;

// What makes an entry a leading one is its label, not an empty code: Refund_Code has an entry with
// the code "" and still gets "0", "Select" put in front. The added entry follows the shape of the
// list, so the one-column Single gets a bare "Select".
TEST_F(PickListManager, LeadsWithAnEntryForNothingChosen) {
  struct Row {
    const char* list;
    const char* lang;
    std::vector<std::string> rows;  // the items, col1|col2|col3|text
  };
  const Row rows[] = {
      {"Refund_Code", "English",
       {"0|Select|-|\"0\", \"Select\"", "|No Code|-|\"\", \"No Code\"", "1|Refund|-|\"1\", \"Refund\"",
        "2|Transfer to instalment account|-|\"2\", \"Transfer to instalment account\""}},
      {"Refund_Code", "French",
       {"0|Sans objet|-|\"0\", \"Sans objet\"", "|Sans code|-|\"\", \"Sans code\"",
        "1|Remboursement|-|\"1\", \"Remboursement\""}},
      // An entry meaning "nothing chosen" already leads, or is moved to the front.
      {"WithSelect", "English", {"|Select|-|\"\", \"Select\"", "1|One|-|\"1\", \"One\""}},
      {"WithSelect", "French", {"|Sans objet|-|\"\", \"Sans objet\"", "1|Un|-|\"1\", \"Un\""}},
      {"Single", "English", {"Select|-|-|\"Select\"", "Alpha|-|-|\"Alpha\"", "Beta|-|-|\"Beta\""}},
  };
  for (const auto& r : rows) {
    // One manager serves all the rows, so a list read in English must not be handed out again when
    // the same name is asked for in French.
    language = r.lang;
    const ComboItems items = manager->itemsOfList(r.list);
    std::vector<std::string> got;
    for (const auto& i : items) got.push_back(columns(*i));
    EXPECT_EQ(got, r.rows) << r.list << " " << r.lang;
  }
  // The row before this one was French, so English here shows that the language is asked for again
  // at a later read.
  EXPECT_EQ(loader->asked.back(), "comboXml Single English");
}

TEST_F(PickListManager, ThreeColumnListsAndQuotes) {
  const ComboItems items = manager->itemsOfList("Countries");
  ASSERT_EQ(items.size(), 6u);
  // The added entry repeats its label in col3, so a list shown by its third column still reads
  // Select, although the text holds just two parts.
  EXPECT_EQ(columns(*items[0]), "0|Select|Select|\"0\", \"Select\"");
  EXPECT_EQ(columns(*items[2]), "2|CA|Canada|\"2\", \"CA\", \"Canada\"");
  EXPECT_EQ(*items[5]->col2(), "AT");  // doubled quotes removed from the columns
}

// "&amp;" is decoded to "&", and a bare "&", which is not well-formed XML, is kept as it stands
// instead of making the whole list empty.
TEST_F(PickListManager, EntitiesAndStrayAmpersands) {
  const ComboItems items = manager->itemsOfList("Regulation");
  ASSERT_EQ(items.size(), 3u);
  EXPECT_EQ(*items[1]->col2(), "Bus & truck operators");
  EXPECT_EQ(*items[2]->col2(), "Trust & loan");
}

TEST_F(PickListManager, MultiLevelLists) {
  ComboItems items = manager->itemsOfList("NAICS");
  ASSERT_EQ(items.size(), 3u);  // the prepared entry and two headings
  EXPECT_EQ(columns(*items[0]), "Select|-|-|\"Select\"");
  const ComboItem& mining = *items[1];
  // A heading takes col1 from the name of its Item object and its text from the Text property
  // without the quotes. An entry such as the one for 211113 keeps the quotes in its text.
  EXPECT_EQ(columns(mining), "NAICS2|-|-|Mining");
  ASSERT_TRUE(mining.children());
  const ComboItem& group = *(*mining.children())[0];
  EXPECT_EQ(*group.col1(), "NAICS21");
  ASSERT_EQ(group.children()->size(), 2u);
  const ComboItem& oil = *(*group.children())[0];
  // The complex value of a nested item is the col1 of the headings above it, joined with "#",
  // followed by its own text. Mining has no heading above it, so its text stands alone.
  EXPECT_EQ(oil.complexValue(), "NAICS2#NAICS21#\"211113\", \"Oil and gas\"");
  EXPECT_EQ(mining.complexValue(), "Mining");

  // The last argument is a column counted from 0: in "211113", "Oil and gas" column 0 is the code.
  // The heading path in front is not part of the result.
  EXPECT_EQ(PickList::formatScriptValueString(items, oil.complexValue(), 0), "211113");
  EXPECT_EQ(PickList::formatScriptValueString(items, "NAICS5#NAICS54#\"541110\", \"Lawyers\"", 1), "Lawyers");
  // The search goes down through the headings, as 541110 sits two levels below the top items.
  EXPECT_EQ(PickList::findItemByColumn(items, "541110", 0)->text(), "\"541110\", \"Lawyers\"");

  // An entry kept after its tree is gone has no parent, and no dangling one.
  ComboItemPtr kept = (*group.children())[1];
  EXPECT_EQ(kept->complexValue(), "NAICS2#NAICS21#\"212114\", \"Coal\"");
  // An item does not own its parent, so clearing the list frees the headings. The references
  // mining, group and oil must not be used after this line; kept still holds its own entry.
  items.clear();
  EXPECT_EQ(kept->parent(), nullptr);
  EXPECT_EQ(kept->complexValue(), "\"212114\", \"Coal\"");
}

// Lists are read once; each reader gets a tree of its own, so a change made to one (one
// cell's list) is not seen by the next reader, nor the other way round.
TEST_F(PickListManager, EachReaderGetsAListOfItsOwn) {
  ComboItems first = manager->itemsOfList("NAICS");
  ComboItem& mining = *first[1];
  mining.setCol1("Changed");
  ComboItem& group = *(*mining.children())[0];
  group.children()->clear();
  // Mining moves to first[0] here. The references taken above stay valid because they refer to the
  // items, not to slots of the vector.
  first.erase(first.begin());

  const ComboItems second = manager->itemsOfList("NAICS");
  ASSERT_EQ(second.size(), 3u);
  EXPECT_EQ(columns(*second[1]), "NAICS2|-|-|Mining");
  const ComboItem& again = *(*second[1]->children())[0];
  ASSERT_EQ(again.children()->size(), 2u);
  // Pointers are compared because a link to the heading of another tree would give the same
  // complex value and go unnoticed.
  EXPECT_EQ(again.parent().get(), second[1].get());
  EXPECT_EQ((*again.children())[0]->complexValue(), "NAICS2#NAICS21#\"211113\", \"Oil and gas\"");

  // A later change to the second leaves the first as it was changed.
  second[1]->setCol2("Other");
  EXPECT_EQ(columns(*first[0]), "Changed|-|-|Mining");

  // The leading entries follow the list of top items in force when the list is asked for.
  EXPECT_EQ(columns(*manager->itemsOfList("Single")[0]), "Select|-|-|\"Select\"");
  // Alpha now counts as a leading entry, so no other is added and the list has two items instead
  // of three. Its col1 becomes Select while its text stays "Alpha".
  manager->setTopItems({"Alpha"});
  const ComboItems single = manager->itemsOfList("Single");
  ASSERT_EQ(single.size(), 2u);
  EXPECT_EQ(columns(*single[0]), "Select|-|-|\"Alpha\"");
}

// Holders that only read a list share one tree per text and language; a copy changed, or the
// top items changed, leaves a tree already shared as it was.
TEST_F(PickListManager, ReadersShareOneTreeThatCopiesLeaveAlone) {
  const std::string naics = manager->comboXml("NAICS");
  const auto shared = manager->sharedItemsFromXml(naics, Language::English);
  EXPECT_EQ(manager->sharedItemsFromXml(naics, Language::English), shared);
  // The same text needs a second tree for French, since the label of the added entry depends on
  // the language: Select in one, Sans objet in the other.
  EXPECT_NE(manager->sharedItemsFromXml(naics, Language::French), shared);
  ASSERT_EQ(shared->size(), 3u);

  ComboItems copy = manager->comboItemsFromXml(naics, Language::English);
  ASSERT_EQ(copy.size(), 3u);
  EXPECT_NE(copy[1], (*shared)[1]);
  copy[1]->setCol1("Changed");
  (*copy[1]->children())[0]->children()->clear();
  EXPECT_EQ(columns(*(*shared)[1]), "NAICS2|-|-|Mining");
  const ComboItem& group = *(*(*shared)[1]->children())[0];
  ASSERT_EQ(group.children()->size(), 2u);
  EXPECT_EQ(group.parent().get(), (*shared)[1].get());

  const std::string single = manager->comboXml("Single");
  const auto before = manager->sharedItemsFromXml(single, Language::English);
  manager->setTopItems({"Alpha"});
  const auto after = manager->sharedItemsFromXml(single, Language::English);
  // The tree fetched before the change still holds Select, Alpha and Beta, while the one fetched
  // after it starts with Alpha. The same text and language must therefore not bring back the old
  // tree once the top items differ.
  ASSERT_EQ(before->size(), 3u);
  EXPECT_EQ(columns(*(*before)[1]), "Alpha|-|-|\"Alpha\"");
  ASSERT_EQ(after->size(), 2u);
  EXPECT_EQ(columns(*(*after)[0]), "Select|-|-|\"Alpha\"");

  // Empty and broken texts share an empty tree, and a broken one is not kept.
  EXPECT_TRUE(manager->sharedItemsFromXml("", Language::English)->empty());
  const std::string broken = manager->comboXml("Broken");
  EXPECT_TRUE(manager->sharedItemsFromXml(broken, Language::English)->empty());
  EXPECT_TRUE(manager->comboItemsFromXml(broken, Language::English).empty());
}

TEST_F(PickListManager, UnknownOrBrokenListsAreEmpty) {
  EXPECT_TRUE(manager->itemsOfList("NoSuchList").empty());
  EXPECT_TRUE(manager->itemsOfList("Broken").empty());
  EXPECT_TRUE(manager->dsFromXml("").empty());
  // A well-formed list without entries stays empty too: no Select entry is added to it.
  EXPECT_TRUE(manager->dsFromXml(list("Empty", "")).empty());
}

TEST_F(PickListManager, PassesLoaderOperationsThrough) {
  EXPECT_EQ(manager->codeForItem("Refund_Code", "Refund"), "1");
  EXPECT_EQ(manager->itemForCode("Refund_Code", "1"), "Refund");
  EXPECT_EQ(manager->itemForCode("Refund_Code", "7"), "");
  EXPECT_EQ(manager->itemsofCombo("Refund_Code")->at("1"), "Refund");
  EXPECT_FALSE(manager->itemsofCombo("Other"));
  EXPECT_TRUE(manager->isValidCais(3, 9, "x"));
  EXPECT_EQ(loader->asked.back(), "cais 3 9 x");
  EXPECT_EQ(manager->CAISText("12"), "cais:12");
  // Single exists in English alone, and the manager does not fall back to that language.
  EXPECT_EQ(manager->comboXml("Single", "French"), "");
  // The default labels of both languages are in force together, whatever the current language is.
  EXPECT_EQ(manager->topItems(), (std::vector<std::string>{"Select", "-", ", Sans objet", "Sans objet"}));

  // The registry holds it as a service and hands it back.
  const ServicePtr asService = manager;
  EXPECT_EQ(std::dynamic_pointer_cast<ComboManager>(asService), manager);

  // Without a loader the manager answers by itself, with an empty text and with false.
  const auto alone = ComboManager::initWithComboLoader(nullptr);
  EXPECT_EQ(alone->comboXml("Refund_Code"), "");
  EXPECT_FALSE(alone->isValidCais(1, 1, "x"));
}

// Look-ups both ways over a list's items; a value that is in no entry is kept as it stands.
TEST_F(PickListManager, LooksUpBothWays) {
  struct Row {
    const char* list;
    const char* lang;
    const char* value;
    const char* shown;
    // Columns count from 0. Countries uses 1 and 2 because its column 0 holds a running number: CA
    // is found in col2 and Canada is read from col3.
    int valueIndex, displayIndex;
  } rows[] = {{"Refund_Code", "English", "1", "Refund", 0, 1},
              {"Refund_Code", "French", "1", "Remboursement", 0, 1},
              {"Refund_Code", "English", "7", "7", 0, 1},
              {"Countries", "English", "CA", "Canada", 1, 2},
              {"Countries", "English", "ZZ", "ZZ", 1, 2}};
  for (const auto& r : rows) {
    language = r.lang;
    EXPECT_EQ(manager->displayTextForValue(r.list, r.value, r.valueIndex, r.displayIndex), r.shown) << r.value;
    // The index pair keeps its order for the reverse look-up: value column first, display column
    // second.
    EXPECT_EQ(manager->valueForDisplayText(r.list, r.shown, r.valueIndex, r.displayIndex), r.value) << r.shown;
  }
}

// Element data of a combo cell read back: the value, and the entry text the cell shows.
TEST_F(PickListManager, SavedChoices) {
  struct Row {
    const char* list;
    std::string saved;
    int valueIndex, displayIndex;
    const char* value;
    const char* comboValue;
    bool inList;
    const char* shown;
  };
  // A saved text may be a whole entry, a value with blanks around it, a display text or a heading
  // path; the first three rows all come to "1", "Refund". An empty text picks the entry whose code
  // is empty, not the "0", "Select" entry ahead of it.
  const Row rows[] = {
      {"Refund_Code", "\"1\", \"Refund\"", 0, 1, "1", "\"1\", \"Refund\"", true, "Refund"},
      {"Refund_Code", " 1 ", 0, 1, "1", "\"1\", \"Refund\"", true, "Refund"},
      {"Refund_Code", "Refund", 0, 1, "1", "\"1\", \"Refund\"", true, "Refund"},
      // Not in the list: kept and shown.
      {"Refund_Code", "7", 0, 1, "7", "7", false, "7"},
      {"Refund_Code", "\"9\", \"Old code\"", 0, 1, "9", "\"9\", \"Old code\"", false, "Old code"},
      {"Countries", "\"2\", \"CA\", \"Canada\"", 1, 2, "CA", "\"2\", \"CA\", \"Canada\"", true, "Canada"},
      {"NAICS", "NAICS2#NAICS21#\"212114\", \"Coal\"", 0, 1, "212114", "\"212114\", \"Coal\"", true, "Coal"},
      {"Refund_Code", "", 0, 1, "", "\"\", \"No Code\"", true, "No Code"},  // the entry without a code
      {"Single", "Gamma", 0, 0, "Gamma", "Gamma", false, "Gamma"},
  };
  for (const auto& r : rows) {
    const ComboItems items = manager->itemsOfList(r.list);
    const PickList::Choice c = PickList::choiceFromSaved(items, r.saved, r.valueIndex, r.displayIndex);
    EXPECT_EQ(c.value, r.value) << r.saved;
    EXPECT_EQ(c.comboValue, r.comboValue) << r.saved;
    EXPECT_EQ(c.inList, r.inList) << r.saved;
    // The list is not needed here, as the entry text carries its own columns. "7" has no column 1,
    // so it is shown whole.
    EXPECT_EQ(PickList::displayString(c.comboValue, r.displayIndex), r.shown) << r.saved;
  }
}

TEST_F(PickListManager, SortsByColumn) {
  ComboItems items = manager->itemsOfList("Countries");
  // Sort columns count from 1, so 3 means col3. The result is two alphabetical runs, Canada,
  // Select and USA first, then Austria, Belgium and France, and not one run over all the names.
  PickList::sortItems(items, 3);
  std::vector<std::string> order;
  for (const auto& i : items) order.push_back(*i->col3());
  EXPECT_EQ(order, (std::vector<std::string>{"Canada", "Select", "USA", "Austria", "Belgium", "France"}));
  PickList::sortItems(items, 2);
  EXPECT_EQ(*items.front()->col2(), "AT");
}

TEST(ComboItem, TrimsAndDescribes) {
  const auto heading = ComboItem::makeComboItem(" H ", std::nullopt, std::nullopt,
                                                                          "\n Caption \t", nullptr);
  // The item has to become a heading before its children list is dereferenced below.
  heading->makeHeading();
  const auto item = ComboItem::makeComboItem("1 ", " One", std::nullopt, "x", heading);
  heading->children()->push_back(item);
  EXPECT_EQ(*heading->text(), "Caption");
  // The two paths differ in their last part: parentComplexValue ends in the item's col1,
  // complexValue in its text.
  EXPECT_EQ(item->parentComplexValue(), "H#1");
  EXPECT_EQ(item->complexValue(), "H#x");
  EXPECT_EQ(item->description(), "col1:1  col2:One  col3:(null)  text:x childeren:0");
  // Equal texts are enough: the other item has a different col1 and col2 and no parent.
  EXPECT_TRUE(item->isEqual(*ComboItem::makeComboItem("9", "", "", "x", nullptr)));
}

// An entry made from its text's parts holds the columns and text the general maker gives it
// (blanks and line breaks trimmed at both ends, missing columns left out, an entry of blanks).
TEST(ComboItem, EntriesFromTheirPartsAreThoseTheGeneralMakerGives) {
  for (const std::string text : {"\"1\", \"One\"", " \" 2 \", \"\tTwo\n\", \" Deux \" ", "\"3\"", "", "   ",
                                 "\"4\", \"Four\", \"Quatre\", \"extra\"", "\"\", \"\"", "\"\"\"A\"\"\", \"B\""}) {
    const std::vector<std::string> parts = PickList::splitEntryText(text);
    const auto part = [&parts](std::size_t i) -> std::optional<std::string> {
      if (i < parts.size()) return parts[i];
      return std::nullopt;
    };
    // A part that is absent gives no column at all, except that col1 falls back to an empty
    // string. A fourth part, such as "extra", is in no column but stays in the text.
    const auto general = ComboItem::makeComboItem(part(0).value_or(""), part(1), part(2), text, nullptr);
    // Held in a local because the entry does not keep its parent alive.
    const auto parent = ComboItem::makeComboItem("P", std::nullopt, std::nullopt, std::nullopt, nullptr);
    const auto entry = ComboItem::makeEntry(PickList::splitEntryText(text), text, parent);
    for (int c = 0; c < 3; ++c) EXPECT_EQ(entry->column(c), general->column(c)) << text << " column " << c;
    EXPECT_EQ(entry->text(), general->text()) << text;
    EXPECT_EQ(entry->parent(), parent);
    EXPECT_FALSE(entry->children());
  }
}

}  // namespace
}  // namespace ld
