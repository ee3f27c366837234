#pragma once
// Link nodes between two returns of a linked pair. A plain node ties a cell of the target
// return to a cell of the source return; a scripted node computes the target cell with a
// link script; optional scripts decide whether the link holds (condition) and whether the
// cell is circular. A condition node governs a whole form: when its condition turns true
// for a copy in one return it makes a matching copy in the other and remembers the pair;
// when it turns false it removes that copy again.
//
// Scripts are performed on the link-definition class of the year with the script context.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/Document.h"
#include "engine/runtime/ScriptRoles.h"

namespace ld {

class ScriptHost;
class LinkingDocument;
class LinkManagerImpl;
class ConditionNode;

// The whole protocol of a node, beyond what the cells ask of it.
class ReturnLinkNode : public LinkNode, public Scriptable {
public:
  // Registers the node with the cells of the return (and, for a plain node, of the other).
  virtual void registerLink(ScriptDocument* doc, ScriptHost& host, LinkingDocument& rec) = 0;
  virtual std::shared_ptr<ConditionNode> conditionalLinkNode() const = 0;
  virtual void setConditionalLinkNode(const std::shared_ptr<ConditionNode>& node) = 0;
  virtual bool canRemoveCopy(ScriptDocument* doc, int instance) = 0;
  virtual std::string mappedElement(const std::string& element) const = 0;
  virtual void setLinkedDocuments(ScriptDocument* target, ScriptDocument* source) = 0;
  virtual bool isCircularTarget(const std::string& page,
                                const std::string& element, int instance,
                                ScriptDocument* doc) = 0;
};

// The display identifier (business number) of a return; "" for a document that is no return.
std::string linkDisplayID(ScriptDocument* doc);

class LinkNodeImpl : public ReturnLinkNode, public std::enable_shared_from_this<LinkNodeImpl> {
public:
  // A link script makes the node scripted; its source page and element are then dropped.
  static std::shared_ptr<LinkNodeImpl> initWithDelegates(const std::string& scrDelegate, const std::string& sourcePage,
                                                         const std::string& sourceElement, ScriptDocument* sourceDoc,
                                                         const std::string& targetPage,
                                                         const std::string& targetElement, ScriptDocument* targetDoc,
                                                         bool allowEditing, const std::string& circularScript = {},
                                                         const std::string& conditionScript = {});

  // ---- LinkNode
  TaxValuePtr targetValue(const std::string& page,
                          const std::string& element, int instance,
                          ScriptDocument* doc,
                          const TaxValuePtr& stored) override;
  void setMasterDocument(ScriptDocument* doc, const std::string& element) override;
  bool setTargetDirty(
      const std::string& page, const std::string& element, int instance, ScriptDocument* doc,
      const TaxValuePtr& value, bool force) override;
  bool isLinkedCopy(ScriptDocument* doc, int instance, bool calculated) override;
  bool isEditable() const override { return bEditable_; }
  bool isTargetValueEntered(const std::string& page,
                            const std::string& element, int instance,
                            ScriptDocument* doc) override;
  void unlinkCopy(ScriptDocument*, int) override { linkActive_ = false; }

  // ---- ReturnLinkNode
  void registerLink(ScriptDocument* doc, ScriptHost& host, LinkingDocument& rec) override;
  std::shared_ptr<ConditionNode> conditionalLinkNode() const override { return conditionalLinkNode_.lock(); }
  void setConditionalLinkNode(const std::shared_ptr<ConditionNode>& node) override { conditionalLinkNode_ = node; }
  bool canRemoveCopy(ScriptDocument* doc, int instance) override;
  std::string mappedElement(const std::string& element) const override;
  void setLinkedDocuments(ScriptDocument* target, ScriptDocument* source) override;
  bool isCircularTarget(const std::string& page, const std::string& element,
                        int instance, ScriptDocument* doc) override;

  // A page added to a return: registers what the node reads on it.
  void setupLink(ScriptDocument* doc, const std::string& page, ScriptHost& host,
                 LinkingDocument& rec);
  // Marks both nodes when they link the same two elements of a page in opposite directions.
  bool isCrissCrossNode(LinkNodeImpl& other);
  bool crissCross() const { return isCrissCrossNode_; }
  void setIsCrissCrossNode(bool b) { isCrissCrossNode_ = b; }
  const std::string& masterDocSin() const { return masterDocSin_; }
  void setMasterDocSin(const std::string& s) { masterDocSin_ = s; }
  const std::string& masterElement() const { return masterElement_; }
  void setMasterElement(const std::string& e) { masterElement_ = e; }
  ScriptDocument* masterDocument() const { return masterDocument_; }
  bool linkActive() const { return linkActive_; }
  const std::string& sourcePage() const { return sourcePage_; }
  const std::string& sourceElement() const { return sourceElement_; }
  const std::string& targetPage() const { return targetPage_; }
  const std::string& targetElement() const { return targetElement_; }
  ScriptDocument* targetDocument() const { return targetDocument_; }
  ScriptDocument* sourceDocument() const { return sourceDocument_; }
  bool isScripted() const { return !scrDelegate_.empty(); }
  void forceExecution() {}

  // ---- Scriptable
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return currentName_; }
  TaxValuePtr currentValue() override { return cVal_; }
  int currentInstance() const override { return currentInstance_; }
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override {
    return value && value->keepCycling(previous.get());
  }

private:
  LinkNodeImpl() = default;
  ScriptDocument* otherDocument(ScriptDocument* doc) const { return doc == targetDocument_ ? sourceDocument_ : targetDocument_; }
  const std::string& sidePage(ScriptDocument* doc) const;
  const std::string& sideElement(ScriptDocument* doc) const;
  static std::string cellId(ScriptDocument* doc, ScriptDocument* target, const std::string& page,
                            const std::string& element);
  bool onStack(const std::string& id) const;
  // Runs one of the node's scripts in a return as the named scriptable; its result.
  TaxValuePtr runIn(ScriptDocument* doc, const std::string& page, const std::string& name, int instance);

  std::string targetPage_, targetElement_;
  ScriptDocument* targetDocument_ = nullptr;
  std::string sourcePage_, sourceElement_;
  ScriptDocument* sourceDocument_ = nullptr;
  std::string scrDelegate_;
  std::string scrDelegateCircular_;
  bool bExecuteCircularScript_ = false;
  std::string scrDelegateCondition_;
  bool bExecuteConditionScript_ = false;
  bool bEditable_ = false;
  bool isCrissCrossNode_ = false;
  std::vector<std::string> currentContextElementStack_;
  ScriptDocument* masterDocument_ = nullptr;
  std::string masterElement_;
  std::weak_ptr<ConditionNode> conditionalLinkNode_;
  std::string currentName_;
  TaxValuePtr cVal_ = TaxValue::initNil();
  bool linkActive_ = false;
  std::string masterDocSin_;
  int currentInstance_ = 0;
};
using LinkNodeImplPtr = std::shared_ptr<LinkNodeImpl>;

class ConditionNode : public ReturnLinkNode, public std::enable_shared_from_this<ConditionNode> {
public:
  using InstanceMap = std::map<std::string, std::string>;  // instance number text -> number text

  static std::shared_ptr<ConditionNode> initWithDelegate(const std::string& scrDelegate, const std::string& formName,
                                                         LinkManagerImpl* linkManager);

  // ---- LinkNode (the cell operations raise NotImplementedError)
  TaxValuePtr targetValue(const std::string&, const std::string&, int,
                          ScriptDocument*, const TaxValuePtr&) override;
  void setMasterDocument(ScriptDocument*, const std::string&) override;
  // Evaluates the condition for the copy (only when forced); answers NO.
  bool setTargetDirty(
      const std::string& page, const std::string& element, int instance, ScriptDocument* doc,
      const TaxValuePtr& value, bool force) override;
  bool isLinkedCopy(ScriptDocument* doc, int instance, bool calculated) override;
  bool isEditable() const override { return true; }
  bool isTargetValueEntered(const std::string&, const std::string&, int,
                            ScriptDocument*) override;
  void unlinkCopy(ScriptDocument* doc, int instance) override;
  bool isConditionNode() const override { return true; }

  // ---- ReturnLinkNode
  void registerLink(ScriptDocument* doc, ScriptHost& host, LinkingDocument& rec) override;
  std::shared_ptr<ConditionNode> conditionalLinkNode() const override;
  void setConditionalLinkNode(const std::shared_ptr<ConditionNode>&) override;
  bool canRemoveCopy(ScriptDocument* doc, int instance) override;
  std::string mappedElement(const std::string&) const override;
  void setLinkedDocuments(ScriptDocument* target, ScriptDocument* source) override;
  bool isCircularTarget(const std::string&, const std::string&, int,
                        ScriptDocument*) override {
    return false;
  }

  // The counterpart of a copy of the return; -1 when it has none.
  int mappedCopy(ScriptDocument* doc, int instance) const;
  int otherCopy(ScriptDocument* doc, int instance) const { return mappedCopy(doc, instance); }
  // A copy of the return was removed: later copies on that side move down by one.
  void copyRemoved(ScriptDocument* doc, int instance);

  const std::string& formName() const { return formName_; }
  const std::vector<std::string>& pages() const { return pages_; }
  void setPages(std::vector<std::string> p) { pages_ = std::move(p); }
  InstanceMap& instanceMap() { return instanceMap_; }
  InstanceMap& condScriptPrevResult1() { return condScriptPrevResult1_; }
  InstanceMap& condScriptPrevResult2() { return condScriptPrevResult2_; }
  ScriptDocument* changeSourceDocument() const { return changeSourceDocument_; }
  void setChangeSourceDocument(ScriptDocument* d) { changeSourceDocument_ = d; }
  // The stored identifier, else the change-source return's (then kept).
  std::string changeSourceDocumentSin();
  void setChangeSourceDocumentSin(const std::string& s) { changeSourceDocumentSin_ = s; }

  // ---- Scriptable
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return "ConditionNodePreScript"; }
  TaxValuePtr currentValue() override { return currentVal_; }
  int currentInstance() const override { return currentInstance_; }
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override {
    return value && value->keepCycling(previous.get());
  }

private:
  ConditionNode() = default;

  LinkManagerImpl* linkManager_ = nullptr;
  std::string formName_;
  std::vector<std::string> pages_;
  std::string scrDelegate_;
  InstanceMap instanceMap_;
  std::string changeSourceDocumentSin_;
  ScriptDocument* changeSourceDocument_ = nullptr;
  InstanceMap condScriptPrevResult1_;
  InstanceMap condScriptPrevResult2_;
  TaxValuePtr currentVal_ = TaxValue::initNil();
  int currentInstance_ = 0;
};
using ConditionNodePtr = std::shared_ptr<ConditionNode>;

}  // namespace ld
