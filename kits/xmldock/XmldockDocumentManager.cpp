/*
 * Holds a tree of items in shared pointers and converts it to and from XML. Writing walks the tree
 * recursively through XMLWriter; loading parses the text, builds a separate tree and swaps it in
 * only after every check has passed. The mode for repeated properties is handed from the manager
 * to the root and from each item to its children, and is not stored in the text.
 */
#include "xmldock/XmldockDocumentManager.h"

#include "xmldock/XMLWriter.h"
#include "xmldock/XmlParse.h"

#include <cstring>

namespace ld {

XmldockItem::XmldockItem(std::string type, std::string name, bool multiProperties)
    : type_(std::move(type)), name_(std::move(name)), multi_(multiProperties) {}

XmldockItem::~XmldockItem() {
  // Take deep trees apart without recursion.
  std::vector<std::shared_ptr<XmldockItem>> pending = std::move(children_);
  while (!pending.empty()) {
    std::shared_ptr<XmldockItem> item = std::move(pending.back());
    pending.pop_back();
    // An item that is also held elsewhere keeps its children. For the others the children move to
    // the list, leaving null pointers behind; when the item's own destructor meets those, their
    // use count is 0 and they are skipped.
    if (item.use_count() == 1)
      for (auto& c : item->children_) pending.push_back(std::move(c));
  }
}

std::shared_ptr<XmldockItem> XmldockItem::addChildItem(std::string type, std::string name) {
  // The child takes over the mode, so a whole tree follows the manager's setting.
  auto child = std::make_shared<XmldockItem>(std::move(type), std::move(name), multi_);
  children_.push_back(child);
  return child;
}

void XmldockItem::addProperty(std::string_view name, std::string value) {
  if (!multi_) {
    for (auto& p : properties_)
      if (p.first == name) {
        // Overwriting in place keeps the property's position, and so the order in the written
        // text.
        p.second = std::move(value);
        return;
      }
  }
  properties_.emplace_back(std::string(name), std::move(value));
}

// A missing property and one that holds the default text give the same answer.
std::string XmldockItem::propertyValue(std::string_view name, std::string_view defaultValue) const {
  for (const auto& p : properties_)
    if (p.first == name) return p.second;
  return std::string(defaultValue);
}

std::vector<std::string> XmldockItem::valuesForProperty(std::string_view name) const {
  std::vector<std::string> v;
  for (const auto& p : properties_)
    if (p.first == name) v.push_back(p.second);
  return v;
}

void XmldockItem::removeProperty(std::string_view name) {
  std::erase_if(properties_, [&](const Property& p) { return p.first == name; });
}

std::map<std::string, std::shared_ptr<XmldockItem>> XmldockItem::children() const {
  std::map<std::string, std::shared_ptr<XmldockItem>> m;
  // emplace does not overwrite, so the first item of a name stays. The map is sorted by name; use
  // childItems for document order.
  for (const auto& c : children_) m.emplace(c->name_, c);
  return m;
}

std::shared_ptr<XmldockDocumentManager> XmldockDocumentManager::initForMultiProperties(bool multiProperties) {
  return std::make_shared<XmldockDocumentManager>(multiProperties);
}

std::shared_ptr<XmldockItem> XmldockDocumentManager::ensureRootItem(std::string type, std::string name) {
  // The arguments are moved only after the comparison. Replacing the root drops just the manager's
  // reference, so items a caller still holds live on.
  if (!root_ || root_->type_ != type || root_->name_ != name)
    root_ = std::make_shared<XmldockItem>(std::move(type), std::move(name), multi_);
  return root_;
}

namespace {

void writeItem(XMLWriter& w, const XmldockItem& item) {
  w.writeStartElement("Item");
  w.writeAttribute("type", item.type());
  w.writeAttribute("name", item.name());
  // Properties go before child items. The two lists are separate, so their relative order in a
  // loaded text is not kept.
  for (const auto& [k, v] : item.properties()) {
    w.writeStartElement("Property");
    w.writeAttribute("name", k);
    w.writeAttribute("value", v);
    w.writeEndElement();
  }
  for (const auto& c : item.childItems()) writeItem(w, *c);
  w.writeEndElement();
}

bool readItem(const pugi::xml_node& node, XmldockItem& item, int depth, std::string& error) {
  // Bounds the recursion. The root is read at depth 1, so 256 levels pass and the 257th is
  // refused.
  if (depth > XmldockDocumentManager::kMaxDepth) {
    error = "items nest too deep";
    return false;
  }
  for (const pugi::xml_node& c : node.children()) {
    // Comments and text between elements are ignored.
    if (c.type() != pugi::node_element) continue;
    if (std::strcmp(c.name(), "Property") == 0) {
      const pugi::xml_attribute n = c.attribute("name"), v = c.attribute("value");
      // Tests whether the attributes exist, not whether they hold text: value="" is accepted.
      if (!n || !v) {
        error = "a property without name or value";
        return false;
      }
      // Keep every property as written, whatever the mode.
      item.appendProperty(n.value(), v.value());
    } else if (std::strcmp(c.name(), "Item") == 0) {
      const pugi::xml_attribute t = c.attribute("type"), n = c.attribute("name");
      if (!t || !n) {
        error = "an item without type or name";
        return false;
      }
      // Attached before its own content is checked; on failure the caller discards the whole new
      // tree.
      auto child = item.addChildItem(t.value(), n.value());
      if (!readItem(c, *child, depth + 1, error)) return false;
    } else {
      error = std::string("unknown element ") + c.name();
      return false;
    }
  }
  return true;
}

}  // namespace

std::string XmldockDocumentManager::xml() const {
  XMLWriter w;
  w.writeStartDocument();
  w.writeIndentation(true);
  w.writeStartElement("Xmldock");
  // Without a root the document element stays empty, and loading that gives a manager without a
  // root again.
  if (root_) writeItem(w, *root_);
  w.writeEndDocument();
  return w.takeData();
}

bool XmldockDocumentManager::loadXmlString(std::string_view text, std::string* error) {
  std::string why;
  pugi::xml_document doc;
  auto fail = [&](const std::string& reason) {
    if (error) *error = reason;
    return false;
  };
  if (!parseXmlText(doc, text, &why)) return fail(why);
  const pugi::xml_node top = doc.document_element();
  if (std::strcmp(top.name(), "Xmldock") != 0) return fail("not an item document");
  std::shared_ptr<XmldockItem> root;
  for (const pugi::xml_node& c : top.children()) {
    if (c.type() != pugi::node_element) continue;
    // Refuses a second item as well as any other element at this level.
    if (std::strcmp(c.name(), "Item") != 0 || root) return fail("the document must hold one root item");
    const pugi::xml_attribute t = c.attribute("type"), n = c.attribute("name");
    if (!t || !n) return fail("an item without type or name");
    root = std::make_shared<XmldockItem>(t.value(), n.value(), multi_);
    if (!readItem(c, *root, 1, why)) return fail(why);
  }
  // Reached only when everything was accepted, so the earlier returns leave the old tree alone. A
  // document without an item clears the tree.
  root_ = std::move(root);
  return true;
}

}  // namespace ld
