/*
 * Builds the entries of a pick list, which can nest under headings, and turns saved or shown text
 * back into one of them. An entry holds up to three columns and a text, all trimmed when it is
 * made, so look-ups compare exact strings. The path methods join the entry's ancestors with "#",
 * and the PickList functions take such paths apart again: the part after the last "#" is split
 * into quoted columns, and the entry is then searched for by column or by text. Sorting goes
 * through the three compare methods.
 */
#include "engine/elements/PickList.h"

#include <algorithm>

#include "engine/elements/FormatterSupport.h"

namespace ld {

namespace fs = formatter_support;

namespace {

// An absent column stays absent rather than becoming an empty string, a difference that
// findItemByColumn and the value_or fallbacks rely on.
std::optional<std::string> trimmed(const std::optional<std::string>& s) {
  if (!s) return std::nullopt;
  return fs::trim(*s);
}

// Absent and empty texts compare as equal.
int compareTexts(const std::optional<std::string>& a, const std::optional<std::string>& b) {
  const int c = a.value_or("").compare(b.value_or(""));
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// Headings never lead, whatever their third column holds; the match is exact and case-sensitive.
bool sortsFirstByColumn3(const ComboItem& item) {
  if (item.children()) return false;
  const std::string c = item.col3().value_or("");
  return c == "Ontario" || c == "Canada" || c == "Select" || c == "USA";
}

}  // namespace

ComboItemPtr ComboItem::makeComboItem(const std::optional<std::string>& col1,
                                                                const std::optional<std::string>& col2,
                                                                const std::optional<std::string>& col3,
                                                                const std::optional<std::string>& text,
                                                                const ComboItemPtr& parent) {
  ComboItemPtr item(new ComboItem());
  item->col1_ = trimmed(col1);
  item->col2_ = trimmed(col2);
  item->col3_ = trimmed(col3);
  item->text_ = trimmed(text);
  item->parent_ = parent;
  return item;
}

// The first column is always set, to an empty string when there are no parts, while a missing
// second or third part leaves its column absent. The strings in parts are moved from.
ComboItemPtr ComboItem::makeEntry(std::vector<std::string>&& parts, const std::string& text,
                                  const ComboItemPtr& parent) {
  ComboItemPtr item(new ComboItem());
  item->col1_ = parts.empty() ? std::string() : fs::trim(std::move(parts[0]));
  if (parts.size() > 1) item->col2_ = fs::trim(std::move(parts[1]));
  if (parts.size() > 2) item->col3_ = fs::trim(std::move(parts[2]));
  item->text_ = fs::trim(text);
  item->parent_ = parent;
  return item;
}

// Columns count from 0 here, but from 1 in sortItems. The static empty value lets an index out of
// range still return a valid reference.
const std::optional<std::string>& ComboItem::column(int index) const {
  static const std::optional<std::string> none;
  switch (index) {
    case 0: return col1_;
    case 1: return col2_;
    case 2: return col3_;
    default: return none;
  }
}

// Copies the whole subtree, with each copied child pointing to its new parent instead of the old
// one. Null children keep their places.
ComboItemPtr ComboItem::copyTree(const ComboItemPtr& parent) const {
  ComboItemPtr item(new ComboItem());
  item->col1_ = col1_;
  item->col2_ = col2_;
  item->col3_ = col3_;
  item->text_ = text_;
  item->parent_ = parent;
  item->heading_ = heading_;
  item->children_.reserve(children_.size());
  for (const auto& c : children_) item->children_.push_back(c ? c->copyTree(item) : nullptr);
  return item;
}

ComboItems ComboItem::copyList(const ComboItems& items) {
  ComboItems out;
  out.reserve(items.size());
  for (const auto& i : items) out.push_back(i ? i->copyTree(nullptr) : nullptr);
  return out;
}

// Any children already there are dropped, so a second call starts the heading afresh. The caller
// fills the returned list, which is the item's own.
ComboItems& ComboItem::makeHeading() {
  heading_ = true;
  children_.clear();
  return children_;
}

std::string ComboItem::parentComplexValue() const {
  const auto p = parent();
  if (!p) return col1_.value_or("");
  return p->parentComplexValue() + "#" + col1_.value_or("");
}

// Ancestors contribute their first column but the entry itself its text: text "x" under heading
// "B" under heading "A" gives "A#B#x". formatScriptValueString walks the lists by the same rule.
std::string ComboItem::complexValue() const {
  const auto p = parent();
  if (!p) return text_.value_or("");
  return p->parentComplexValue() + "#" + text_.value_or("");
}

std::string ComboItem::description() const {
  const auto show = [](const std::optional<std::string>& s) { return s ? *s : std::string("(null)"); };
  return "col1:" + show(col1_) + "  col2:" + show(col2_) + "  col3:" + show(col3_) + "  text:" + show(text_) +
         " childeren:" + std::to_string(children_.size());
}

// A heading is compared by its text, an entry by its column, so both can be sorted in one list.
int ComboItem::compare1(const ComboItem& other) const {
  return compareTexts(children() ? text_ : col1_, other.children() ? other.text_ : other.col1_);
}

int ComboItem::compare2(const ComboItem& other) const {
  return compareTexts(children() ? text_ : col2_, other.children() ? other.text_ : other.col2_);
}

int ComboItem::compare3(const ComboItem& other) const {
  // The favoured countries and provinces lead; among themselves and among the others the
  // plain order holds, so the ordering stays consistent for sorting.
  const bool mine = sortsFirstByColumn3(*this), theirs = sortsFirstByColumn3(other);
  if (mine != theirs) return mine ? -1 : 1;
  return compareTexts(children() ? text_ : col3_, other.children() ? other.text_ : other.col3_);
}

namespace PickList {

// The separator includes the quotes around the comma, so a comma inside a column does not split
// it. For example, "ON", "Ontario" is cut into "ON and Ontario", and removing the leftover quotes
// gives ON and Ontario. Empty text gives no parts, other text at least one.
std::vector<std::string> splitEntryText(const std::string& text) {
  std::vector<std::string> parts;
  if (text.empty()) return parts;
  static const std::string kSep = "\", \"";
  std::size_t from = 0;
  while (true) {
    const std::size_t at = text.find(kSep, from);
    const std::string_view piece =
        std::string_view(text).substr(from, at == std::string::npos ? std::string::npos : at - from);
    parts.push_back(fs::removeAll(piece, '"'));
    if (at == std::string::npos) break;
    from = at + kSep.size();
  }
  return parts;
}

std::string lastPathPart(const std::string& path) {
  const std::size_t at = path.rfind('#');
  return at == std::string::npos ? path : path.substr(at + 1);
}

// Searches depth first, a heading's children before the heading itself, so an entry below wins
// over a heading with the same value. Items must not be null.
ComboItemPtr findItemByColumn(const ComboItems& items, const std::string& value, int column) {
  for (const auto& item : items) {
    if (const ComboItems* children = item->children()) {
      if (auto found = findItemByColumn(*children, value, column)) return found;
    }
    const auto& c = item->column(column);
    if (c && *c == value) return item;
  }
  return nullptr;
}

// An empty result also means "not found": a match under one heading whose column is empty does not
// stop the search under the next. On the current level the first matching text decides, even with
// an empty column.
std::string scriptValueOfText(const ComboItems& items, const std::string& text, int valueIndex) {
  const std::string t = fs::trim(text);
  for (const auto& item : items) {
    if (item->text() && *item->text() == t) return item->column(valueIndex).value_or("");
  }
  // Not on this level: search under each heading in turn.
  for (const auto& item : items) {
    if (!item->hasChildren()) continue;
    const std::string v = scriptValueOfText(*item->children(), t, valueIndex);
    if (!v.empty()) return v;
  }
  return std::string();
}

std::string formatScriptValueString(const ComboItems& items, const std::string& path, int valueIndex) {
  if (path.empty()) return std::string();
  std::vector<std::string> parts;
  std::size_t from = 0;
  while (true) {
    const std::size_t at = path.find('#', from);
    parts.push_back(path.substr(from, at == std::string::npos ? std::string::npos : at - from));
    if (at == std::string::npos) break;
    from = at + 1;
  }
  const ComboItems* level = &items;
  // Every part but the last names a heading by its first column. A part that matches none leaves
  // the level as it was, and the search goes on from there.
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    for (const auto& item : *level) {
      if (item->col1() && *item->col1() == parts[i] && item->children()) {
        level = item->children();
        // Stops at the first matching heading; the loop still runs over the old list, so a later
        // one of the same name would otherwise take over.
        break;
      }
    }
  }
  return scriptValueOfText(*level, parts.back(), valueIndex);
}

// Sorts this level only, not the children. Equal items keep their order, and any column other than
// 1 or 2 sorts by the third.
void sortItems(ComboItems& items, int column) {
  std::stable_sort(items.begin(), items.end(), [column](const ComboItemPtr& a, const ComboItemPtr& b) {
    switch (column) {
      case 1: return a->compare1(*b) < 0;
      case 2: return a->compare2(*b) < 0;
      default: return a->compare3(*b) < 0;
    }
  });
}

Choice choiceFromSaved(const ComboItems& items, const std::string& saved, int valueIndex, int displayIndex) {
  Choice choice;
  const std::string t = fs::trim(saved);
  const std::vector<std::string> parts = splitEntryText(lastPathPart(t));
  ComboItemPtr item;
  if (parts.size() < 2) {
    choice.value = parts.empty() ? std::string() : parts.back();
    item = findItemByColumn(items, choice.value, valueIndex);
    // A lone part may be the shown text instead of the value: with value column 0 and display
    // column 1, a saved Ontario is found here and its value becomes ON below.
    if (!item) item = findItemByColumn(items, choice.value, displayIndex);
  } else {
    const auto at = [&parts](int i) -> std::optional<std::string> {
      if (i < 0 || static_cast<std::size_t>(i) >= parts.size()) return std::nullopt;
      return parts[static_cast<std::size_t>(i)];
    };
    // With a value index outside the parts, the first part stands in as the value and the search
    // uses the display column alone.
    choice.value = at(valueIndex).value_or(parts.front());
    if (at(valueIndex)) item = findItemByColumn(items, *at(valueIndex), valueIndex);
    if (!item && at(displayIndex)) item = findItemByColumn(items, *at(displayIndex), displayIndex);
  }
  if (item) {
    choice.inList = true;
    choice.comboValue = item->text().value_or("");
    choice.value = item->column(valueIndex).value_or(choice.value);
  } else {
    // Not in the list (an older list, a code since withdrawn): keep what was saved.
    choice.comboValue = t;
  }
  return choice;
}

std::string displayString(const std::string& comboValue, int displayIndex) {
  const std::vector<std::string> parts = splitEntryText(lastPathPart(comboValue));
  if (parts.empty()) return std::string();
  // An index outside the parts, negative ones included, falls back to the first part, so plain
  // text without columns is shown as it is.
  if (displayIndex >= 0 && static_cast<std::size_t>(displayIndex) < parts.size()) {
    return parts[static_cast<std::size_t>(displayIndex)];
  }
  return parts.front();
}

}  // namespace PickList

}  // namespace ld
