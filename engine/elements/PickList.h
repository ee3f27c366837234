#pragma once
// Pick-list entries and headings (ComboItem), and the operations on a list's item tree that
// combo cells use: splitting an entry text into its columns, finding an entry by a column,
// resolving a saved choice, and the text a choice shows.
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class ComboItem;
using ComboItemPtr = std::shared_ptr<ComboItem>;
using ComboItems = std::vector<ComboItemPtr>;

class ComboItem : public std::enable_shared_from_this<ComboItem> {
public:
  // The four texts are trimmed of blanks and line
  // breaks at both ends. The parent is held weakly: an item kept after its tree is dropped
  // simply has no parent.
  static ComboItemPtr makeComboItem(const std::optional<std::string>& col1,
                                                              const std::optional<std::string>& col2,
                                                              const std::optional<std::string>& col3,
                                                              const std::optional<std::string>& text,
                                                              const ComboItemPtr& parent);
  // An entry made as makeComboItem(parts[0] or "", parts[1], parts[2], text, parent) makes it,
  // taking the parts' texts instead of copying them.
  static ComboItemPtr makeEntry(std::vector<std::string>&& parts, const std::string& text,
                                const ComboItemPtr& parent);

  const std::optional<std::string>& col1() const { return col1_; }
  const std::optional<std::string>& col2() const { return col2_; }
  const std::optional<std::string>& col3() const { return col3_; }
  const std::optional<std::string>& text() const { return text_; }
  void setCol1(const std::optional<std::string>& v) { col1_ = v; }
  void setCol2(const std::optional<std::string>& v) { col2_ = v; }
  void setCol3(const std::optional<std::string>& v) { col3_ = v; }
  // Column by index: 0 col1, 1 col2, 2 col3; nothing for any other index.
  const std::optional<std::string>& column(int index) const;
  ComboItemPtr parent() const { return parent_.lock(); }
  // Items under a heading; nullptr for an entry.
  ComboItems* children() { return heading_ ? &children_ : nullptr; }
  const ComboItems* children() const { return heading_ ? &children_ : nullptr; }
  // A copy of the item and of everything under it, below the given parent.
  ComboItemPtr copyTree(const ComboItemPtr& parent) const;
  // Copies of the items of a list and of everything under them.
  static ComboItems copyList(const ComboItems& items);
  // Makes the item a heading with an empty list of children and answers that list.
  ComboItems& makeHeading();
  bool hasChildren() const { return heading_ && !children_.empty(); }

  // col1, or the parent's value, "#" and col1.
  std::string parentComplexValue() const;
  // text, or the parent's value, "#" and text: the multi-level value of a chosen entry.
  std::string complexValue() const;
  bool isEqual(const ComboItem& other) const { return text_ == other.text_; }
  std::string description() const;

  // Orderings by a displayed column (-1, 0, 1): a heading orders by its text, an entry by the
  // column. compare3 puts "Ontario", "Canada", "Select" and "USA" before every other entry.
  int compare1(const ComboItem& other) const;
  int compare2(const ComboItem& other) const;
  int compare3(const ComboItem& other) const;

private:
  ComboItem() = default;
  std::optional<std::string> col1_, col2_, col3_, text_;
  std::weak_ptr<ComboItem> parent_;
  ComboItems children_;
  bool heading_ = false;
};

namespace PickList {

// An entry text split at every `", "` (quote, comma, blank, quote), each piece without quotes:
// `"8", "AB", "Alberta"` gives 8, AB, Alberta.
std::vector<std::string> splitEntryText(const std::string& text);
// The last "#"-separated part of a multi-level value.
std::string lastPathPart(const std::string& path);

// Depth first, children before the item itself: the first item whose column equals value.
ComboItemPtr findItemByColumn(const ComboItems& items, const std::string& value, int column);
// The value column of the first item of the level whose text equals the trimmed text, else
// the search below the first item that has children; "" when nothing matches.
std::string scriptValueOfText(const ComboItems& items, const std::string& text, int valueIndex);
// The value of a multi-level path such as NAICS2#NAICS21#"211113", "Oil and gas": each part
// but the last chooses a heading by col1.
std::string formatScriptValueString(const ComboItems& items, const std::string& path, int valueIndex);

// Items sorted by column 1, 2 or 3 (stable; headings by their text).
void sortItems(ComboItems& items, int column);

// A saved choice read back: the cell's value and the entry text it shows.
struct Choice {
  std::string value;
  std::string comboValue;  // the entry's whole text; the saved text when it is in no entry
  bool inList = false;
};
// Item 0 of a combo cell's element data (an entry's quoted text, a multi-level path, or a bare
// value) to the chosen value. A value that is in no entry of the list is kept as it stands.
Choice choiceFromSaved(const ComboItems& items, const std::string& saved, int valueIndex, int displayIndex);
// The text a choice shows: the display column of the chosen entry text; for a value that is
// in no entry (a bare text without that column) the value itself.
std::string displayString(const std::string& comboValue, int displayIndex);

}  // namespace PickList

}  // namespace ld
