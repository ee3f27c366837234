#pragma once
// XmldockDocumentManager: a tree of typed, named items with text properties,
// written to XML text and read back with the same items, order, types, names
// and property texts.
//
// Text form (stable: it is stored inside saved return files):
//   <?xml version="1.0" encoding="UTF-8"?>
//   <Xmldock>
//     <Item type="T" name="N">
//       <Property name="P" value="text"/>
//       <Item .../>
//     </Item>
//   </Xmldock>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace ld {

class XmldockItem {
 public:
  using Property = std::pair<std::string, std::string>;

  XmldockItem(std::string type, std::string name, bool multiProperties);
  ~XmldockItem();
  XmldockItem(const XmldockItem&) = delete;
  XmldockItem& operator=(const XmldockItem&) = delete;

  // A new child item, appended after the others.
  std::shared_ptr<XmldockItem> addChildItem(std::string type, std::string name);
  // Adds a property. Without multi-properties an existing property of that
  // name takes the new value in its place; with them it is appended.
  void addProperty(std::string_view name, std::string value);
  // Appends a property after the others, whatever the mode.
  void appendProperty(std::string name, std::string value) { properties_.emplace_back(std::move(name), std::move(value)); }
  // The text of the first property of that name, or the default.
  std::string propertyValue(std::string_view name, std::string_view defaultValue) const;
  // Every value of that name, in order (for multi-properties).
  std::vector<std::string> valuesForProperty(std::string_view name) const;
  // Removes every property of that name.
  void removeProperty(std::string_view name);

  const std::vector<std::shared_ptr<XmldockItem>>& childItems() const { return children_; }
  // The child items by name; with several of one name, the first.
  std::map<std::string, std::shared_ptr<XmldockItem>> children() const;
  const std::string& name() const { return name_; }
  const std::string& type() const { return type_; }
  const std::vector<Property>& properties() const { return properties_; }
  bool multiProperties() const { return multi_; }

 private:
  friend class XmldockDocumentManager;
  std::string type_;
  std::string name_;
  bool multi_;
  std::vector<Property> properties_;
  std::vector<std::shared_ptr<XmldockItem>> children_;
};

class XmldockDocumentManager {
 public:
  // Items nest at most this deep; deeper text is refused by loadXmlString.
  static constexpr int kMaxDepth = 256;

  explicit XmldockDocumentManager(bool multiProperties = false) : multi_(multiProperties) {}
  static std::shared_ptr<XmldockDocumentManager> initForMultiProperties(bool multiProperties);

  // The root item when it has that type and name; otherwise a new, empty root
  // of that type and name replaces the tree.
  std::shared_ptr<XmldockItem> ensureRootItem(std::string type, std::string name);
  std::shared_ptr<XmldockItem> rootItem() const { return root_; }

  // The whole tree as XML text.
  std::string xml() const;
  // Replaces the tree with the one in text. On malformed text, a document
  // type declaration or an unknown element it answers false, sets *error and
  // leaves the tree as it was.
  bool loadXmlString(std::string_view text, std::string* error = nullptr);

  bool multiProperties() const { return multi_; }

 private:
  bool multi_;
  std::shared_ptr<XmldockItem> root_;
};

}  // namespace ld
