/*
 * Links the forms and elements of two open returns, a target and a source, and carries form copies
 * from one to the other. The constructor fills the tables of link nodes and condition nodes from a
 * loader class; load then puts saved state into those nodes, setDocuments or initializeFrom
 * attaches the returns, and linkPages registers the nodes for the pages of a form. Most work goes
 * to the nodes, which keep their own pointers to both script documents. bAddRemoveInstance_ is
 * shared by the methods that change a return: while it is set, addCopy and
 * removeCopyFromLinkedReturn do nothing, so a change is not sent back and forth.
 */
#include "engine/documents/LinkManagerImpl.h"

#include <algorithm>
#include <iostream>
#include <utility>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "engine/documents/MainUI.h"
#include "engine/documents/PageCopyPaste.h"
#include "engine/elements/FormDocElement.h"
#include "engine/runtime/ServiceContainer.h"
#include "savefile/Loadable.h"
#include "savefile/Saveable.h"
#include "xmldock/XmldockDocumentManager.h"
#include "foundation/Log.h"

namespace ld {

namespace {

ScriptDocument* scriptOf(ReturnDocument* doc) { return doc ? &doc->scriptDocument() : nullptr; }
// Null for a null return and also for a return that is not a DocumentImpl, so callers test the
// result once for both.
DocumentImpl* implOf(ReturnDocument* doc) { return dynamic_cast<DocumentImpl*>(doc); }

bool contains(const std::vector<std::string>& list, const std::string& s) {
  return std::find(list.begin(), list.end(), s) != list.end();
}

// A text shorter than the prefix does not match, since compare clips the range to what is there.
bool startsWith(const std::string& s, const std::string& prefix) { return s.compare(0, prefix.size(), prefix) == 0; }

// "key, value" -> key and value; the blank after the comma is not part of the value.
std::pair<std::string, std::string> splitEntry(const std::string& text) {
  // Splits at the first comma, so "3, a, b" gives key "3" and value "a, b". A text without a comma
  // becomes a key with an empty value. This is the counterpart of the k + ", " + v written by
  // linkDataXml, and a key holding a comma would not come back whole.
  auto comma = text.find(',');
  if (comma == std::string::npos) return {text, std::string()};
  std::string value = text.substr(comma + 1);
  if (!value.empty() && value.front() == ' ') value.erase(0, 1);
  return {text.substr(0, comma), value};
}

// Tells a missing property from an empty one, which propertyValue with an empty default cannot do.
bool hasProperty(const XmldockItem& item, const std::string& name) {
  for (const auto& [n, v] : item.properties())
    if (n == name) return true;
  return false;
}

}  // namespace

// Both returns may be null; the nodes then get null script documents until setRoles supplies the
// real ones. The definitions must be loaded before the criss-cross pass, which walks links_.
LinkManagerImpl::LinkManagerImpl(ReturnDocument* target, ReturnDocument* source)
    : targetDocument_(target),
      sourceDocument_(source),
      linkingDocument_(std::make_shared<LinkingDocumentImpl>()),
      linkingHost_(std::make_unique<ScriptHostImpl>(linkingDocument_.get())) {
  loadDefinitions();
  markCrissCrossNodes();
}

LinkManagerImpl::~LinkManagerImpl() = default;

// The class name is made for the year and looked up in the registry. When no such class is
// registered, loadDefinitions leaves the tables empty and the manager links nothing.
RegisteredClassPtr LinkManagerImpl::linkManagerLoaderClass() {
  return ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("LinkManagerLoaderImpl"));
}

LinkManagerFactory LinkManagerImpl::factory() {
  return [](ReturnDocument* target, ReturnDocument* source) -> LinkManagerPtr {
    return std::make_shared<LinkManagerImpl>(target, source);
  };
}

void installLinkManagerFactory(Documents& documents) { documents.setLinkManagerFactory(LinkManagerImpl::factory()); }

// The table is keyed by target page and target element, so a target element has one node, and a
// second definition for it replaces the first. Lookups by page in links_ therefore find nodes by
// their target side, not by their source page.
LinkNodeImplPtr LinkManagerImpl::initLinkNodeAndAddTo(LinkTable& table, const std::string& scrDelegate,
                                                      const std::string& sourcePage, const std::string& sourceElement,
                                                      ScriptDocument* sourceDoc, const std::string& targetPage,
                                                      const std::string& targetElement, ScriptDocument* targetDoc,
                                                      bool allowEdit, const std::string& circularScript,
                                                      const std::string& conditionScript) {
  auto node = LinkNodeImpl::initWithDelegates(scrDelegate, sourcePage, sourceElement, sourceDoc, targetPage,
                                              targetElement, targetDoc, allowEdit, circularScript, conditionScript);
  table[targetPage][targetElement] = node;
  return node;
}

// A form has one condition node; a later one for the same name takes its place.
ConditionNodePtr LinkManagerImpl::initCondNodeAndAddTo(ConditionTable& table, const std::string& scrDelegate,
                                                       const std::string& formName, LinkManagerImpl* manager) {
  auto node = ConditionNode::initWithDelegate(scrDelegate, formName, manager);
  table[formName] = node;
  return node;
}

// The loader class fills the tables in place through the pointers it is handed. std::any needs the
// exact type when read back, so the pointer types and their order, source before target, are part
// of the agreement with the loader. A null return still travels as a typed ScriptDocument pointer.
void LinkManagerImpl::loadDefinitions() {
  RegisteredClassPtr cls = linkManagerLoaderClass();
  if (!cls) return;
  cls->perform("loadLinks:sourceDoc:targetDoc:",
               OpArgs{std::any(&links_), std::any(scriptOf(sourceDocument_)), std::any(scriptOf(targetDocument_))});
  cls->perform("loadShareAllForms:", OpArgs{std::any(&shareAllForms_)});
  cls->perform("loadConditionNodes:linkMgr:", OpArgs{std::any(&conditionNodes_), std::any(this)});
  cls->perform("loadLinkedForms:", OpArgs{std::any(&linkedForms_)});
}

// Compares each node with the others of the same target page and stops at its first partner. Nodes
// of different pages are not compared.
void LinkManagerImpl::markCrissCrossNodes() {
  for (auto& [page, nodes] : links_)
    for (auto& [element, node] : nodes) {
      if (!node) continue;
      for (auto& [otherElement, other] : nodes)
        if (other && other != node && node->isCrissCrossNode(*other)) break;
    }
}

// Matches by the address of the script document and gives null when it belongs to neither return.
ReturnDocument* LinkManagerImpl::returnOf(ScriptDocument* doc) const {
  if (targetDocument_ && scriptOf(targetDocument_) == doc) return targetDocument_;
  if (sourceDocument_ && scriptOf(sourceDocument_) == doc) return sourceDocument_;
  return nullptr;
}

// The nodes hold the script documents themselves, so changing the two members alone would leave
// them working on the previous returns.
void LinkManagerImpl::setRoles(ReturnDocument* target, ReturnDocument* source) {
  targetDocument_ = target;
  sourceDocument_ = source;
  for (auto& [page, nodes] : links_)
    for (auto& [element, node] : nodes)
      if (node) node->setLinkedDocuments(scriptOf(target), scriptOf(source));
  for (auto& [form, node] : conditionNodes_)
    if (node) node->setLinkedDocuments(scriptOf(target), scriptOf(source));
}

// The order of the arguments does not settle the roles. If a's ID equals the source ID read from
// the saved link data, a becomes the source and b the target; otherwise a is the target. load must
// therefore come first for the saved roles to be kept.
void LinkManagerImpl::setDocuments(ReturnDocument* a, ReturnDocument* b) {
  if (a && a->documentDisplayID() == sourceDocumentSin_)
    setRoles(b, a);
  else
    setRoles(a, b);
}

// Takes the roles as given, without comparing them with saved IDs.
void LinkManagerImpl::initializeFrom(ReturnDocument* target, ReturnDocument* source) {
  setRoles(target, source);
}

// ---- link data ------------------------------------------------------------------------

std::string LinkManagerImpl::linkDataXml() {
  XmldockDocumentManager xml;
  auto root = xml.ensureRootItem("SLM", "SLM");
  root->addProperty("TargetDocument", targetDocument_ ? targetDocument_->documentDisplayID() : "");
  root->addProperty("SourceDocument", sourceDocument_ ? sourceDocument_->documentDisplayID() : "");
  std::shared_ptr<XmldockItem> nodesItem;
  for (auto& [page, nodes] : links_) {
    std::shared_ptr<XmldockItem> pageItem;
    for (auto& [element, node] : nodes) {
      // Nodes that are inactive or have no master ID are left out. The Nodes and Page items are
      // made on the first node worth writing, so a page without one leaves no empty item.
      if (!node || !node->linkActive() || node->masterDocSin().empty()) continue;
      if (!nodesItem) nodesItem = root->addChildItem("Nodes", "Nodes");
      if (!pageItem) pageItem = nodesItem->addChildItem("Page", page);
      auto el = pageItem->addChildItem("Element", element);
      el->addProperty("MasterDocSin", node->masterDocSin());
      el->addProperty("MasterElement", node->masterElement());
    }
  }
  auto conditions = root->addChildItem("ConditionNodes", "ConditionNodes");
  for (auto& [form, node] : conditionNodes_) {
    // The previous script results are written together with the instance map, so a node whose
    // instance map is empty saves none of its state.
    if (!node || node->instanceMap().empty()) continue;
    auto f = conditions->addChildItem("Form", form);
    const std::string sin = node->changeSourceDocumentSin();
    if (!sin.empty()) f->addProperty("ChangeSourceDocumentSin", sin);
    // The number runs on through all three maps, which keeps the property names distinct within
    // the form. With two entries in each map they are KeyValue1, KeyValue2,
    // ConditionScriptPrevResult13, ConditionScriptPrevResult14, ConditionScriptPrevResult25 and
    // ConditionScriptPrevResult26; the digit before the last belongs to the prefix.
    int n = 1;
    auto write = [&](const std::string& prefix, const ConditionNode::InstanceMap& map) {
      for (const auto& [k, v] : map) f->addProperty(prefix + std::to_string(n++), k + ", " + v);
    };
    write("KeyValue", node->instanceMap());
    write("ConditionScriptPrevResult1", node->condScriptPrevResult1());
    write("ConditionScriptPrevResult2", node->condScriptPrevResult2());
  }
  return xml.xml();
}

void LinkManagerImpl::save(Saveable& cursor) { cursor.setSpouseLinks(linkDataXml()); }

// Puts saved state into nodes that already exist, so the definitions must be loaded first. Saved
// pages, elements and forms without a node in the tables are skipped, and no node is created.
void LinkManagerImpl::readLinkData(const std::string& text) {
  XmldockDocumentManager xml;
  std::string error;
  if (!xml.loadXmlString(text, &error) || !xml.rootItem()) {
    logger("documents").warn("Link data not readable: {}", error);
    // Without these IDs setDocuments cannot recognise a former source. The nodes keep the state
    // they had.
    targetDocumentSin_.clear();
    sourceDocumentSin_.clear();
    return;
  }
  auto root = xml.rootItem();
  targetDocumentSin_ = root->propertyValue("TargetDocument", "");
  sourceDocumentSin_ = root->propertyValue("SourceDocument", "");
  for (const auto& child : root->childItems()) {
    if (child->name() == "Nodes") {
      for (const auto& pageItem : child->childItems()) {
        auto page = links_.find(pageItem->name());
        if (page == links_.end()) continue;
        for (const auto& el : pageItem->childItems()) {
          auto node = page->second.find(el->name());
          if (node == page->second.end() || !node->second) continue;
          // A property that is missing leaves the node's value alone, while one that is present
          // but empty overwrites it.
          if (hasProperty(*el, "MasterElement"))
            node->second->setMasterElement(el->propertyValue("MasterElement", ""));
          if (hasProperty(*el, "MasterDocSin"))
            node->second->setMasterDocSin(el->propertyValue("MasterDocSin", ""));
        }
      }
    } else if (child->name() == "ConditionNodes") {
      for (const auto& f : child->childItems()) {
        auto it = conditionNodes_.find(f->name());
        if (it == conditionNodes_.end() || !it->second) continue;
        ConditionNode& node = *it->second;
        if (hasProperty(*f, "ChangeSourceDocumentSin")) {
          node.setChangeSourceDocumentSin(f->propertyValue("ChangeSourceDocumentSin", ""));
          f->removeProperty("ChangeSourceDocumentSin");
        }
        // The saved entries replace the node's maps instead of being added to them. Condition
        // nodes of forms not in the data are left as they were.
        node.instanceMap().clear();
        node.condScriptPrevResult1().clear();
        node.condScriptPrevResult2().clear();
        // The prefix picks the map and the running number after it is ignored:
        // "ConditionScriptPrevResult13" goes to the first result map,
        // "ConditionScriptPrevResult25" to the second.
        for (const auto& [name, value] : f->properties()) {
          auto [k, v] = splitEntry(value);
          if (startsWith(name, "KeyValue"))
            node.instanceMap()[k] = v;
          else if (startsWith(name, "ConditionScriptPrevResult1"))
            node.condScriptPrevResult1()[k] = v;
          else if (startsWith(name, "ConditionScriptPrevResult2"))
            node.condScriptPrevResult2()[k] = v;
        }
      }
    }
  }
}

// Restores IDs and node state but attaches no returns; setDocuments does that and uses the source
// ID read here.
void LinkManagerImpl::load(Loadable& cursor) {
  auto text = cursor.spouseLinks();
  readLinkData(text.value_or(std::string()));
}

// ---- tables ---------------------------------------------------------------------------

bool LinkManagerImpl::canLinkForm(const std::string& formName) const { return contains(linkedForms_, formName); }

// Forms in this list are kept in step by whole instances in linkPages and
// removeCopyFromLinkedReturn, beside the links between single elements.
bool LinkManagerImpl::isShareAllForm(const std::string& formName) { return contains(shareAllForms_, formName); }

void LinkManagerImpl::setupNodesOfPages(const std::vector<std::string>& pages, ScriptDocument* doc) {
  for (const auto& page : pages) {
    auto it = links_.find(page);
    if (it == links_.end()) continue;
    for (auto& [element, node] : it->second)
      if (node) node->registerLink(doc, *linkingHost_, *linkingDocument_);
  }
}

// Works in stages: a form shared as a whole first has its instances brought over to the other
// return, then the nodes are registered. A form with a condition node takes its own route and
// leaves early. Nothing happens without both returns, and the copying also needs both to be
// DocumentImpl.
void LinkManagerImpl::linkPages(ReturnDocument* doc, const std::vector<std::string>& pages, const std::string& formName,
                                bool linkWithExistingFile, bool multiple, bool isFormAdded) {
  ReturnDocument* other = otherDocument(doc);
  if (!doc || !other) return;
  DocumentImpl* r = implOf(doc);
  DocumentImpl* o = implOf(other);
  if (isShareAllForm(formName) && r && o) {
    // The calls below add forms and copies to a return. With the flag set, an addCopy or
    // removeCopyFromLinkedReturn arriving meanwhile returns at once instead of repeating the
    // change on the other side.
    bAddRemoveInstance_ = true;
    if (!o->isFormLoaded(formName)) {
      o->includeForm(formName);
      if (!multiple && o->isFormLoaded(formName) && r->isFormLoaded(formName)) {
        // Holds the elements of the link table by page, each mapped to itself. The manager gets
        // its address, so it has to be declared first and outlive it.
        FilteredPageCopyPaste::Filter filter;
        for (const auto& [page, nodes] : links_)
          for (const auto& [element, node] : nodes) filter[page][element] = element;
        PageCopyPasteMgr mgr(&filter);
        mgr.copyFormInstance(*r->findForm(formName), 0);
        mgr.pasteFormInstance(*o->findForm(formName), 0);
      }
    } else if (multiple && doc == targetDocument_) {
      // The branch condition makes doc the target, so r is the target's implementation and o the
      // source's. A call for the source's side copies nothing here.
      DocumentImpl* t = r;
      DocumentImpl* s = o;
      FormDocElement* tf = t->findForm(formName);
      FormDocElement* sf = s->findForm(formName);
      if (tf && sf) {
        // The instances are copied before any is pasted, because pasting into the same forms would
        // overwrite those still to be read.
        std::vector<std::unique_ptr<PageCopyPasteMgr>> copies;
        auto copyAll = [&copies](FormDocElement& f) {
          for (int i = 0; i < f.instanceCount(); ++i) {
            auto m = std::make_unique<PageCopyPasteMgr>();
            m->copyFormInstance(f, i);
            copies.push_back(std::move(m));
          }
        };
        if (linkWithExistingFile) {
          // Both returns end up with the instances of both, the target's first. With 2 in the
          // target and 1 in the source, total is 3, copies are included up to index 2 and
          // instances 0 to 2 are pasted into each side. A source form without instances leaves
          // both untouched.
          if (sf->instanceCount() > 0) {
            copyAll(*tf);
            copyAll(*sf);
            const int total = static_cast<int>(copies.size());
            t->includeFormCopy(formName, total - 1);
            s->includeFormCopy(formName, total - 1);
            for (int i = 0; i < total; ++i) {
              copies[i]->pasteFormInstance(*t->findForm(formName), i);
              copies[i]->pasteFormInstance(*s->findForm(formName), i);
            }
          }
        } else {
          // Here the target's instances go to the source alone: 2 of them include the source's
          // copies up to index 1 and are pasted at 0 and 1.
          copyAll(*tf);
          const int count = static_cast<int>(copies.size());
          if (count > 0) s->includeFormCopy(formName, count - 1);
          for (int i = 0; i < count; ++i) copies[i]->pasteFormInstance(*s->findForm(formName), i);
        }
      }
    }
    bAddRemoveInstance_ = false;
  }
  auto cond = conditionNodes_.find(formName);
  if (cond != conditionNodes_.end() && cond->second) {
    ConditionNode& node = *cond->second;
    node.registerLink(scriptOf(doc), *linkingHost_, *linkingDocument_);
    node.setPages(pages);
    for (const auto& page : pages) {
      auto it = links_.find(page);
      if (it == links_.end()) continue;
      // A conditional form registers its nodes with both returns, while setupNodesOfPages
      // registers doc alone. The condition node is set before the registration so that it is
      // already in place when the node registers.
      for (auto& [element, n] : it->second) {
        if (!n) continue;
        n->setConditionalLinkNode(cond->second);
        n->registerLink(scriptOf(other), *linkingHost_, *linkingDocument_);
        n->registerLink(scriptOf(doc), *linkingHost_, *linkingDocument_);
      }
    }
    // The plain registration below would otherwise run for the same pages a second time.
    return;
  }
  setupNodesOfPages(pages, scriptOf(doc));
  // Every node is offered the added page, not just those filed under it, because links_ is keyed
  // by target page and a node's source element may lie on another one.
  if (isFormAdded)
    for (const auto& page : pages)
      for (auto& [p, nodes] : links_)
        for (auto& [element, n] : nodes)
          if (n) n->setupLink(scriptOf(doc), page, *linkingHost_, *linkingDocument_);
}

// Adds one copy at the end of the other return's form: with 2 instances there, at 0 and 1, the new
// one gets index 2. There is no check that the form is shared, so that decision is the caller's.
void LinkManagerImpl::addCopy(ReturnDocument* doc, const std::string& formName) {
  if (bAddRemoveInstance_) return;
  DocumentImpl* o = implOf(otherDocument(doc));
  if (!o) return;
  bAddRemoveInstance_ = true;
  o->includeFormCopy(formName, o->formInstanceCount(formName));
  bAddRemoveInstance_ = false;
}

// A form shared as a whole loses the instance with the same number in the other return, which
// relies on both sides keeping their instances in the same order. For other forms the condition
// node, if there is one, is told of the removal, and a form without one needs nothing.
void LinkManagerImpl::removeCopyFromLinkedReturn(ReturnDocument* doc,
                                                 const std::string& formName, int instance) {
  if (bAddRemoveInstance_) return;
  if (isShareAllForm(formName)) {
    DocumentImpl* o = implOf(otherDocument(doc));
    if (!o) return;
    bAddRemoveInstance_ = true;
    o->removeFormCopy(formName, instance);
    bAddRemoveInstance_ = false;
    return;
  }
  auto cond = conditionNodes_.find(formName);
  if (cond != conditionNodes_.end() && cond->second) cond->second->copyRemoved(scriptOf(doc), instance);
}

// The nodes stay in links_, so the returns can be linked again without loading the definitions
// anew.
void LinkManagerImpl::unLink(ReturnDocument* doc) {
  for (auto& [page, nodes] : links_)
    for (auto& [element, node] : nodes)
      if (node) node->unlinkCopy(scriptOf(doc), -1);
}

void LinkManagerImpl::forceExecution() {
  for (auto& [page, nodes] : links_)
    for (auto& [element, node] : nodes)
      if (node) node->forceExecution();
}

// Answers the index of the matching instance in the other return: its instance count before the
// new copy is added, so 2 when it already has 2. The answer is 0 when the form was just included,
// when no instance is added, and when there is no other return or no page.
int LinkManagerImpl::setupConditionalLinking(ScriptDocument* doc, const std::string& formName,
                                             const std::vector<std::string>& pages, ConditionNode& node,
                                             bool isInstanceAdded) {
  ReturnDocument* r = returnOf(doc);
  ReturnDocument* other = otherDocument(r);
  DocumentImpl* o = implOf(other);
  if (!r || !o) return 0;
  // Without pages there are no nodes to register, so the other return's references to the form are
  // just marked dirty.
  if (pages.empty()) {
    o->setFormReferencesDirty(formName);
    return 0;
  }
  int answer = 0;
  if (isInstanceAdded) {
    bAddRemoveInstance_ = true;
    if (o->ifForm(pages.front())) {
      answer = o->formInstanceCount(formName);
      o->includeFormCopy(formName, answer);
    } else {
      o->includeForm(formName);
      // Needed when the form has just come into the other return; the branch that adds a copy to a
      // form already there does not register the condition node again.
      node.registerLink(scriptOf(other), *linkingHost_, *linkingDocument_);
    }
    bAddRemoveInstance_ = false;
  }
  for (const auto& page : pages) {
    auto it = links_.find(page);
    if (it == links_.end()) continue;
    for (auto& [element, n] : it->second) {
      if (!n) continue;
      // shared_from_this needs a node already owned by a shared pointer, as those in
      // conditionNodes_ are. The link nodes then share that ownership.
      n->setConditionalLinkNode(std::static_pointer_cast<ConditionNode>(node.shared_from_this()));
      n->registerLink(scriptOf(other), *linkingHost_, *linkingDocument_);
      n->registerLink(doc, *linkingHost_, *linkingDocument_);
      // doc, the return this call was made for, becomes the master once both sides are registered.
      n->setMasterDocument(doc, std::string());
    }
  }
  return answer;
}

// inverse chooses the return opposite to doc. An instance of -1 means there is nothing to remove.
void LinkManagerImpl::removeInstance(ScriptDocument* doc, const std::string& formName, int instance, bool inverse) {
  ReturnDocument* r = returnOf(doc);
  DocumentImpl* d = implOf(inverse ? otherDocument(r) : r);
  if (!d || instance == -1) return;
  bAddRemoveInstance_ = true;
  // The last remaining instance takes the whole form with it: instance 0 of 1 removes the form,
  // while instance 0 of 2 removes just that copy.
  if (instance == 0 && d->formInstanceCount(formName) == 1)
    d->removeFormByMode(formName, 1, true);
  else
    d->removeFormCopy(formName, instance);
  bAddRemoveInstance_ = false;
  // Comes after the removal so that the active form is refreshed from the new state. Without a
  // main window of this type the step is skipped.
  if (auto ui = std::dynamic_pointer_cast<MainUI>(ServiceContainer::container().mainUI())) ui->updateCurrentActiveForm();
}

}  // namespace ld
