/*
 * Turns pick-list XML into trees of entries, keeps the parsed lists for reuse, and passes
 * questions about named lists to a loader. A text goes through sharedItemsFromXml to the cache of
 * its language; on a miss readItems parses it, ListReader builds headings and entries, and an
 * entry meaning that nothing is chosen is put in front where the list has none. Lists from
 * sharedItemsFromXml are shared and only to be read, while comboItemsFromXml and dsFromXml return
 * copies.
 */
#include "engine/elements/ComboManager.h"

#include <algorithm>
#include <cstring>
#include <iostream>

#include <pugixml.hpp>

#include "engine/elements/FormatterSupport.h"
#include "foundation/Log.h"

namespace ld {

namespace fs = formatter_support;

namespace {

// Nested headings deeper than this are not read (the tax year's lists nest three deep).
constexpr int kMaxDepth = 32;

// Takes direct children only, in document order; deeper levels are left to the recursion in read.
std::vector<pugi::xml_node> childItems(const pugi::xml_node& node) {
  std::vector<pugi::xml_node> out;
  for (pugi::xml_node c = node.child("Object"); c; c = c.next_sibling("Object")) out.push_back(c);
  return out;
}

std::vector<std::string> entryTexts(const pugi::xml_node& node) {
  std::vector<std::string> out;
  for (pugi::xml_node p = node.child("Property"); p; p = p.next_sibling("Property")) {
    // pugixml gives an empty string, not null, for a missing name attribute, so strcmp can take
    // it. A matching Property without content still adds an empty text.
    if (std::strcmp(p.attribute("name").value(), "Text") == 0) out.emplace_back(p.child_value());
  }
  return out;
}

// Keeps a missing name (nothing) apart from an empty one (an empty string).
std::optional<std::string> nameOf(const pugi::xml_node& node) {
  const pugi::xml_attribute a = node.attribute("name");
  if (!a) return std::nullopt;
  return std::string(a.value());
}

class ListReader {
public:
  ListReader(const std::vector<std::string>& topItems, std::string nothingChosen)
      : top_(topItems), nothing_(std::move(nothingChosen)) {}

  void read(const pugi::xml_node& e, ComboItems& list, const ComboItemPtr& parent, int depth) {
    // Top-level nodes start at depth 0, so depths 0 to 32 are read and a node at 33 is dropped
    // with everything below it.
    if (depth > kMaxDepth) return;
    const std::vector<pugi::xml_node> kids = childItems(e);
    const std::vector<std::string> texts = entryTexts(e);
    // An Object that holds other Objects is a heading: its first text, without quotes, becomes the
    // caption, and any further texts are not used.
    if (!kids.empty()) {
      std::optional<std::string> caption;
      if (!texts.empty()) caption = fs::trim(fs::removeAll(texts.front(), '"'));
      auto heading = ComboItem::makeComboItem(nameOf(e), std::nullopt, std::nullopt,
                                              caption, parent);
      list.push_back(heading);
      ComboItems& children = heading->makeHeading();
      for (const auto& k : kids) read(k, children, heading, depth + 1);
      return;
    }
    ComboItems* target = &list;
    ComboItemPtr entryParent = parent;
    // An Object without Object children adds its texts straight to a top-level list, but below a
    // heading it becomes a group of its own. For A holding B, where B has two texts, A is a
    // heading, B a group inside it, and the two entries lie in B.
    if (parent) {
      auto group = ComboItem::makeComboItem(nameOf(e), std::nullopt, std::nullopt,
                                            std::nullopt, parent);
      list.push_back(group);
      target = &group->makeHeading();
      entryParent = group;
    }
    for (const auto& t : texts) addEntry(t, *target, entryParent);
  }

  // The whole column has to match; a column that is absent never does.
  bool isTop(const std::optional<std::string>& c) const {
    return c && std::find(top_.begin(), top_.end(), *c) != top_.end();
  }
  bool hasTopColumn(const ComboItem& item) const {
    return isTop(item.col1()) || isTop(item.col2()) || isTop(item.col3());
  }

private:
  // An entry with a top item in one of its columns has that column reworded and goes to the front
  // of its own list. In English, columns "0" and "-" become "0" and "Select". With several such
  // entries, the one read last stands first.
  void addEntry(const std::string& t, ComboItems& list, const ComboItemPtr& parent) {
    auto item = ComboItem::makeEntry(PickList::splitEntryText(t), t, parent);
    if (!hasTopColumn(*item)) {
      list.push_back(item);
      return;
    }
    if (isTop(item->col1())) item->setCol1(nothing_);
    if (isTop(item->col2())) item->setCol2(nothing_);
    if (isTop(item->col3())) item->setCol3(nothing_);
    list.insert(list.begin(), item);
  }

  // Only a reference: the list passed to the constructor must outlive the reader.
  const std::vector<std::string>& top_;
  std::string nothing_;
};

}  // namespace

std::shared_ptr<ComboManager> ComboManager::initWithComboLoader(std::shared_ptr<CombItemLoader> loader,
                                                                LanguageSource language) {
  std::shared_ptr<ComboManager> m(new ComboManager());
  m->loader_ = std::move(loader);
  // Column texts, in both languages, that mark an entry as nothing chosen, whichever language the
  // list is read in.
  m->topItems_ = {"Select", "-", ", Sans objet", "Sans objet"};
  m->languageSource_ = std::move(language);
  return m;
}

ComboManager::~ComboManager() = default;

std::string ComboManager::language() const {
  // Asked on each call, so a change of language shows at once; without a source, or with an empty
  // answer, English is used.
  if (languageSource_) {
    const std::string l = languageSource_();
    if (!l.empty()) return l;
  }
  return "English";
}

std::string ComboManager::comboXml(const std::string& name) { return comboXml(name, language()); }

ComboItems ComboManager::dsFromXml(const std::string& xml) {
  // Any name other than exactly "English" selects French.
  return comboItemsFromXml(xml, language() == "English" ? Language::English : Language::French);
}

ComboItems ComboManager::comboItemsFromXml(const std::string& xml, Language lang) {
  // The copy lets the caller change its items without touching the list kept for others.
  return ComboItem::copyList(*sharedItemsFromXml(xml, lang));
}

std::shared_ptr<const ComboItems> ComboManager::sharedItemsFromXml(const std::string& xml) {
  return sharedItemsFromXml(xml, language() == "English" ? Language::English : Language::French);
}

std::shared_ptr<const ComboItems> ComboManager::sharedItemsFromXml(const std::string& xml, Language lang) {
  static const auto none = std::make_shared<const ComboItems>();
  if (xml.empty()) return none;
  // Each language has its own cache, because the same XML gives a different leading entry in each.
  // The key is the full text, so a script that returns changed XML gets a new list.
  auto& lists = parsed_[lang == Language::English ? 0 : 1];
  if (auto it = lists.find(xml); it != lists.end()) return it->second;
  // Scripts may make lists of their own: only so many are kept.
  constexpr std::size_t kKeptLists = 64;
  // The limit counts both languages together. Cells holding a list keep it alive through their
  // shared pointer.
  if (parsed_[0].size() + parsed_[1].size() >= kKeptLists) clearParsed();
  ComboItems items;
  // A text that does not parse is not kept: it is reported each time.
  if (!readItems(xml, lang, items)) return items.empty() ? none : std::make_shared<const ComboItems>(std::move(items));
  auto shared = std::make_shared<const ComboItems>(std::move(items));
  lists.emplace(xml, shared);
  return shared;
}

// False means only that the text did not parse; a document without entries gives true with items
// left empty, and that result is kept. The items must own their strings, since the parsed document
// goes away on return.
bool ComboManager::readItems(const std::string& xml, Language lang, ComboItems& items) {
  pugi::xml_document doc;
  const pugi::xml_parse_result parsed = doc.load_buffer(xml.data(), xml.size());
  if (!parsed) {
    logger("elements").warn("Pick list text does not parse: {}", parsed.description());
    return false;
  }
  const pugi::xml_node root = doc.document_element();
  if (!root) return true;

  const std::string nothing = lang == Language::English ? "Select" : "Sans objet";
  ListReader reader(topItems_, nothing);
  const std::vector<pugi::xml_node> kids = childItems(root);
  // The root never becomes a heading over its children; without Object children, its own texts are
  // read as the entries.
  if (kids.empty()) {
    reader.read(root, items, nullptr, 0);
  } else {
    for (const auto& k : kids) reader.read(k, items, nullptr, 0);
  }
  if (items.empty()) return true;

  const ComboItem& first = *items.front();
  // addEntry moves such an entry to the front, so looking at the first item is enough to tell that
  // the list already leads with one.
  if (reader.hasTopColumn(first)) return true;
  // Lead with an entry meaning that nothing is chosen.
  std::optional<std::string> col3;
  if (first.col3()) col3 = nothing;
  ComboItemPtr none;
  // The added entry follows the shape of the first item. In English, a first item with a second
  // column gets "0" and "Select" put before it; one with a single column, or a heading, gets just
  // "Select".
  if (first.col2()) {
    none = ComboItem::makeComboItem("0", nothing, col3, "\"0\", \"" + nothing + "\"",
                                    nullptr);
  } else {
    none = ComboItem::makeComboItem(nothing, std::nullopt, col3, "\"" + nothing + "\"",
                                    nullptr);
  }
  // If a top-level item already has the same first column, for example a real entry with the value
  // "0", nothing is added, as the two would share one value.
  for (const auto& item : items) {
    if (item->col1() == none->col1()) return true;
  }
  items.insert(items.begin(), none);
  return true;
}

// Falls back to the value itself when no entry has it or the entry lacks the display column, so
// the caller still has something to show.
std::string ComboManager::displayTextForValue(const std::string& name, const std::string& value, int valueIndex,
                                              int displayIndex) {
  const ComboItems items = itemsOfList(name);
  const auto item = PickList::findItemByColumn(items, value, valueIndex);
  if (!item) return value;
  return item->column(displayIndex).value_or(value);
}

// The reverse of displayTextForValue: searches the display column and falls back to the text as
// given.
std::string ComboManager::valueForDisplayText(const std::string& name, const std::string& text, int valueIndex,
                                              int displayIndex) {
  const ComboItems items = itemsOfList(name);
  const auto item = PickList::findItemByColumn(items, text, displayIndex);
  if (!item) return text;
  return item->column(valueIndex).value_or(text);
}

// Like the lookups below, this works without a loader and then gives an empty result, which
// sharedItemsFromXml turns into an empty list.
std::string ComboManager::comboXml(const std::string& name, const std::string& lang) {
  return loader_ ? loader_->comboXml(name, lang) : std::string();
}

std::string ComboManager::codeForItem(const std::string& name, const std::string& text) {
  return loader_ ? loader_->codeForItem(name, text) : std::string();
}

std::string ComboManager::itemForCode(const std::string& name, const std::string& code) {
  return loader_ ? loader_->itemForCode(name, code) : std::string();
}

std::optional<std::map<std::string, std::string>> ComboManager::itemsofCombo(const std::string& name) {
  return loader_ ? loader_->itemsofCombo(name) : std::nullopt;
}

// Without a loader no code counts as valid.
bool ComboManager::isValidCais(double tableId, double provCode, const std::string& cais) {
  return loader_ ? loader_->isValidCais(tableId, provCode, cais) : false;
}

std::string ComboManager::CAISText(const std::string& code) { return loader_ ? loader_->CAISText(code) : std::string(); }

}  // namespace ld
