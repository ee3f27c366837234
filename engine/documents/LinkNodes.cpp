/*
 * Joins cells and form copies of two returns so that a value, a change or an added copy in one
 * reaches the other. A link node answers a read by fetching the mapped cell, or running a link
 * script, in the other return, and passes a change on by marking that cell dirty. A condition node
 * keeps the map that pairs copies of a form, which link nodes consult for the copy number before
 * they read. Both run scripts through the link-definition class. A stack of cells in progress
 * stops the two returns from calling each other endlessly.
 */
#include "engine/documents/LinkNodes.h"

#include <algorithm>
#include <iostream>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/LinkManagerImpl.h"
#include "engine/documents/MainUI.h"
#include "engine/documents/PageCopyPaste.h"
#include "engine/documents/RecordingDocument.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// Pushes a cell identifier for the life of the guard.
class StackGuard {
public:
  StackGuard(std::vector<std::string>& stack, std::string id) : stack_(stack) { stack_.push_back(std::move(id)); }
  // Pops even when a script throws; a cell left on the stack would look in progress and later
  // reads of it would get only the stored value.
  ~StackGuard() { stack_.pop_back(); }
  StackGuard(const StackGuard&) = delete;
  StackGuard& operator=(const StackGuard&) = delete;

private:
  std::vector<std::string>& stack_;
};

// Sets a flag for the life of the guard.
class FlagGuard {
public:
  explicit FlagGuard(bool& flag) : flag_(flag) { flag_ = true; }
  // The flag ends as false whatever it was before, also on an exception, so execute falls back to
  // the plain link script.
  ~FlagGuard() { flag_ = false; }
  FlagGuard(const FlagGuard&) = delete;
  FlagGuard& operator=(const FlagGuard&) = delete;

private:
  bool& flag_;
};

// Callers pass type 2 for the cell that receives a linked value and 1 for the cell it is read
// from. A null document, or one that is not a DocumentImpl, is ignored.
void registerOn(ScriptDocument* doc, const std::string& page, const std::string& element, const LinkNodePtr& node,
                int type) {
  if (auto* d = dynamic_cast<DocumentImpl*>(doc)) d->setupCellLink(page, element, node, type);
}

// Text without a leading number, or one out of int range, gives the fallback; the default of -1 is
// also what the copy maps use for "no copy".
int toInt(const std::string& s, int fallback = -1) {
  try {
    return std::stoi(s);
  } catch (const std::exception&) {
    return fallback;
  }
}

}  // namespace

// Empty for null or for a document that is not a return.
std::string linkDisplayID(ScriptDocument* doc) {
  auto* r = dynamic_cast<ReturnDocument*>(doc);
  return r ? r->documentDisplayID() : std::string();
}

// ---- LinkNodeImpl ---------------------------------------------------------------------

std::shared_ptr<LinkNodeImpl> LinkNodeImpl::initWithDelegates(const std::string& scrDelegate,
                                                              const std::string& sourcePage,
                                                              const std::string& sourceElement,
                                                              ScriptDocument* sourceDoc, const std::string& targetPage,
                                                              const std::string& targetElement,
                                                              ScriptDocument* targetDoc, bool allowEditing,
                                                              const std::string& circularScript,
                                                              const std::string& conditionScript) {
  std::shared_ptr<LinkNodeImpl> n(new LinkNodeImpl());
  n->scrDelegate_ = scrDelegate;
  // A scripted node keeps no source cell, since its script decides what is read. Code further down
  // therefore falls back to the target page and element when the source ones are empty.
  if (scrDelegate.empty()) {
    n->sourcePage_ = sourcePage;
    n->sourceElement_ = sourceElement;
  }
  n->sourceDocument_ = sourceDoc;
  n->targetPage_ = targetPage;
  n->targetElement_ = targetElement;
  n->targetDocument_ = targetDoc;
  n->bEditable_ = allowEditing;
  n->scrDelegateCircular_ = circularScript;
  n->scrDelegateCondition_ = conditionScript;
  return n;
}

// The suffix tells the two returns apart, as both may hold the same page and element: cell E on
// page P is "P.E.1" in the target and "P.E.2" in the other.
std::string LinkNodeImpl::cellId(ScriptDocument* doc, ScriptDocument* target, const std::string& page,
                                 const std::string& element) {
  return page + "." + element + "." + (doc == target ? "1" : "2");
}

bool LinkNodeImpl::onStack(const std::string& id) const {
  return std::find(currentContextElementStack_.begin(), currentContextElementStack_.end(), id) !=
         currentContextElementStack_.end();
}

const std::string& LinkNodeImpl::sidePage(ScriptDocument* doc) const {
  return doc == targetDocument_ || sourcePage_.empty() ? targetPage_ : sourcePage_;
}

const std::string& LinkNodeImpl::sideElement(ScriptDocument* doc) const {
  return doc == targetDocument_ || sourceElement_.empty() ? targetElement_ : sourceElement_;
}

// Hands the node itself to the document as the script to run. Name and copy number must be set
// first because the script reads its position from the node. A missing document or result becomes
// a nil value, so callers can use the result without a null check.
TaxValuePtr LinkNodeImpl::runIn(ScriptDocument* doc, const std::string& page, const std::string& name, int instance) {
  if (!doc) return TaxValue::initNil();
  currentName_ = name;
  currentInstance_ = instance;
  TaxValuePtr v = doc->executeScript(page, *this);
  return v ? v : TaxValue::initNil();
}

TaxValuePtr LinkNodeImpl::targetValue(const std::string& page,
                                      const std::string& element,
                                      int instance, ScriptDocument* doc,
                                      const TaxValuePtr& stored) {
  const std::string id = cellId(doc, targetDocument_, page, element);
  // The read has come back to a cell already being worked out; the stored value ends the loop.
  if (onStack(id)) return stored;
  StackGuard guard(currentContextElementStack_, id);
  // When both sides can feed each other, the master's cell keeps its own value and the other side
  // follows it. Without this neither return would have the deciding value.
  if ((isCrissCrossNode_ || sourceElement_ == targetElement_) && doc == masterDocument_ && element == masterElement_)
    return stored;
  int other = instance;
  // Copy numbers may differ between the returns, so the condition node translates them; an
  // unpaired copy keeps its stored value.
  if (auto cond = conditionalLinkNode()) {
    other = cond->mappedCopy(doc, instance);
    if (other < 0) return stored;
  }
  ScriptDocument* o = otherDocument(doc);
  if (!o) return stored;
  if (isScripted()) return runIn(o, page, "LinkPage_" + element, other);
  // The element asked for, not the document, gives the direction. With target A and source B, a
  // request for A reads B in the other return and a request for B reads A.
  const bool fromTarget = element == targetElement_;
  const std::string& mappedPage = fromTarget ? sourcePage_ : targetPage_;
  const std::string& mappedEl = fromTarget ? sourceElement_ : targetElement_;
  TaxValuePtr v = o->cellValueInCopy(mappedPage, other, mappedEl);
  return v ? v : stored;
}

// Without an element, the master cell is the node's own on that document's side. The display ID is
// kept too, so that setLinkedDocuments can find the master again from it.
void LinkNodeImpl::setMasterDocument(ScriptDocument* doc, const std::string& element) {
  masterDocument_ = doc;
  if (!element.empty())
    masterElement_ = element;
  else if (isScripted())
    masterElement_ = targetElement_.empty() ? sourceElement_ : targetElement_;
  else
    masterElement_ = sideElement(doc);
  masterDocSin_ = linkDisplayID(doc);
}

// Returns true only when the other return accepted the mark. The value and copy number are not
// used: the cell is marked by page and element.
bool LinkNodeImpl::setTargetDirty(
    const std::string& page, const std::string& element, int /*instance*/, ScriptDocument* doc,
    const TaxValuePtr& /*value*/, bool force) {
  // While a host is being built from a file, changes are not passed across.
  if (ExecutionState::isCreatingNewHostFromFile()) return false;
  const std::string id = cellId(doc, targetDocument_, page, element);
  if (onStack(id)) return false;
  ScriptDocument* o = otherDocument(doc);
  if (!o) return false;
  std::string dirtyPage, dirtyElement;
  if (isScripted()) {
    dirtyPage = targetPage_;
    dirtyElement = targetElement_;
  } else {
    const bool fromTarget = element == targetElement_;
    dirtyPage = fromTarget ? sourcePage_ : targetPage_;
    dirtyElement = fromTarget ? sourceElement_ : targetElement_;
    // An unforced change must not disturb the master's cell, which supplies the value for the
    // other side.
    if (!force && o == masterDocument_ && dirtyElement == masterElement_) return false;
  }
  // Pushed before the other return is touched, so a change that bounces back to this cell stops at
  // the check above.
  StackGuard guard(currentContextElementStack_, id);
  if (!o->setElementDirty(dirtyPage, dirtyElement, true)) return false;
  o->setReferencesDirty(dirtyPage, dirtyElement, nullptr);
  return true;
}

// A copy counts as linked only if the link is registered, the condition node (if there is one)
// pairs it, and the condition script (if there is one) says yes. A plain link never counts for a
// calculated cell. The script runs last, after the cheaper tests.
bool LinkNodeImpl::isLinkedCopy(ScriptDocument* doc, int instance, bool calculated) {
  if (!linkActive_) return false;
  if (!isScripted() && calculated) return false;
  auto cond = conditionalLinkNode();
  const bool condYes = !cond || cond->isLinkedCopy(doc, instance, calculated);
  if (scrDelegateCondition_.empty()) return condYes;
  if (!condYes) return false;
  FlagGuard flag(bExecuteConditionScript_);
  return runIn(doc, sidePage(doc), sideElement(doc), instance)->boolValue();
}

bool LinkNodeImpl::isTargetValueEntered(const std::string& page,
                                        const std::string& element, int instance,
                                        ScriptDocument* doc) {
  auto* entered = dynamic_cast<EnteredValues*>(otherDocument(doc));
  return entered && entered->isValueEnteredOnPage(page, element, instance, false);
}

void LinkNodeImpl::registerLink(ScriptDocument* doc, ScriptHost& host, LinkingDocument& rec) {
  ScriptDocument* o = otherDocument(doc);
  LinkNodePtr self = shared_from_this();
  // A criss-cross node both receives and supplies on each side, so this return's cell gets both
  // types. The other return's cell is left to a call made with that document.
  if (isCrissCrossNode_) {
    const bool isTarget = doc == targetDocument_;
    const std::string& page = isTarget ? targetPage_ : sourcePage_;
    const std::string& element = isTarget ? targetElement_ : sourceElement_;
    registerOn(doc, page, element, self, 2);
    registerOn(doc, page, element, self, 1);
  } else {
    registerOn(doc, targetPage_, targetElement_, self, 2);
    if (isScripted()) {
      // The recorder must know the document and node before the script runs, as the script names
      // its source cells only while running. It is pointed at the other return, where those cells
      // are.
      rec.setDocument(o);
      rec.setLinkNode(self);
      currentName_ = targetElement_;
      currentInstance_ = 0;
      host.executeWithCycles("LinkPage_" + (sourcePage_.empty() ? targetPage_ : sourcePage_),
                             *this, 0);
    } else {
      registerOn(o, sourcePage_, sourceElement_, self, 1);
    }
  }
  linkActive_ = true;
}

// For a plain node only its source page matters. A scripted node runs its script again with the
// "LinkEle_" prefix on the name, where registerLink passes the bare target element.
void LinkNodeImpl::setupLink(ScriptDocument* doc, const std::string& page,
                             ScriptHost& host, LinkingDocument& rec) {
  LinkNodePtr self = shared_from_this();
  if (!isScripted()) {
    if (sourcePage_ == page) registerOn(doc, sourcePage_, sourceElement_, self, 1);
    return;
  }
  rec.setDocument(doc);
  rec.setLinkNode(self);
  currentName_ = "LinkEle_" + (sourceElement_.empty() ? targetElement_ : sourceElement_);
  currentInstance_ = 0;
  host.executeWithCycles("LinkPage_" + (sourcePage_.empty() ? targetPage_ : sourcePage_), *this,
                         0);
}

// Two plain nodes cross when one links A to B and the other B to A. Both get marked, and a node
// already marked returns false. A node with equal elements is left out because targetValue already
// treats it as two-way.
bool LinkNodeImpl::isCrissCrossNode(LinkNodeImpl& other) {
  if (isCrissCrossNode_ || isScripted() || other.isScripted() || sourceElement_ == targetElement_) return false;
  if (sourceElement_ != other.targetElement_ || targetElement_ != other.sourceElement_) return false;
  isCrissCrossNode_ = true;
  other.isCrissCrossNode_ = true;
  return true;
}

bool LinkNodeImpl::canRemoveCopy(ScriptDocument* doc, int instance) {
  auto cond = conditionalLinkNode();
  return !cond || cond->canRemoveCopy(doc, instance);
}

std::string LinkNodeImpl::mappedElement(const std::string& element) const {
  return element == targetElement_ ? sourceElement_ : targetElement_;
}

// With no recorded master only the documents change. Otherwise the source is master if its display
// ID matches, and the target in every other case.
void LinkNodeImpl::setLinkedDocuments(ScriptDocument* target, ScriptDocument* source) {
  targetDocument_ = target;
  sourceDocument_ = source;
  if (masterDocSin_.empty()) return;
  if (linkDisplayID(source) == masterDocSin_) {
    masterDocument_ = source;
    masterElement_ = sourceElement_;
  } else {
    masterDocument_ = target;
    masterElement_ = targetElement_;
  }
}

bool LinkNodeImpl::isCircularTarget(const std::string& page,
                                    const std::string& element, int instance,
                                    ScriptDocument* doc) {
  if (scrDelegateCircular_.empty()) return false;
  // While the flag is set, execute chooses the circular script; it takes precedence over the
  // condition script.
  FlagGuard flag(bExecuteCircularScript_);
  return runIn(doc, page, "LinkPage_" + element, instance)->boolValue();
}

void LinkNodeImpl::execute(CurrentContext& ctx) {
  const std::string& op = bExecuteCircularScript_    ? scrDelegateCircular_
                          : bExecuteConditionScript_ ? scrDelegateCondition_
                                                     : scrDelegate_;
  if (op.empty()) return;
  RegisteredClassPtr cls = LinkManagerImpl::linkManagerLoaderClass();
  if (!cls) {
    logger("documents").warn("No link-definition class to run {}", op);
    return;
  }
  performScriptOperation(*cls, op, ctx);
}

// ---- ConditionNode --------------------------------------------------------------------

std::shared_ptr<ConditionNode> ConditionNode::initWithDelegate(const std::string& scrDelegate,
                                                               const std::string& formName,
                                                               LinkManagerImpl* linkManager) {
  std::shared_ptr<ConditionNode> n(new ConditionNode());
  n->scrDelegate_ = scrDelegate;
  n->formName_ = formName;
  n->linkManager_ = linkManager;
  return n;
}

// A condition node pairs whole copies of a form and has no cell of its own, so the cell operations
// of the shared interface throw. Callers must not treat it as a link node.
TaxValuePtr ConditionNode::targetValue(const std::string&,
                                       const std::string&, int,
                                       ScriptDocument*,
                                       const TaxValuePtr&) {
  throw NotImplementedError();
}
void ConditionNode::setMasterDocument(ScriptDocument*, const std::string&) { throw NotImplementedError(); }
bool ConditionNode::isTargetValueEntered(const std::string&,
                                         const std::string&, int,
                                         ScriptDocument*) {
  throw NotImplementedError();
}
std::shared_ptr<ConditionNode> ConditionNode::conditionalLinkNode() const { throw NotImplementedError(); }
void ConditionNode::setConditionalLinkNode(const std::shared_ptr<ConditionNode>&) { throw NotImplementedError(); }
std::string ConditionNode::mappedElement(const std::string&) const { throw NotImplementedError(); }

// The map goes from the change source's copy number to the other return's. With "2" mapped to "0",
// copy 2 of the change source gives 0 and copy 0 of the other return gives 2; -1 means unpaired.
// The reverse way has to search the values.
int ConditionNode::mappedCopy(ScriptDocument* doc, int instance) const {
  const std::string key = std::to_string(instance);
  if (doc == changeSourceDocument_) {
    auto it = instanceMap_.find(key);
    return it == instanceMap_.end() ? -1 : toInt(it->second);
  }
  for (const auto& [k, v] : instanceMap_)
    if (v == key) return toInt(k);
  return -1;
}

bool ConditionNode::isLinkedCopy(ScriptDocument* doc, int instance, bool) {
  return changeSourceDocument_ && mappedCopy(doc, instance) != -1;
}

// Runs the form's condition for one copy and adds or removes the counterpart in the other return.
// It acts only when forced, and returns false on every path, so the result says nothing about
// whether a copy changed.
bool ConditionNode::setTargetDirty(
    const std::string&, const std::string&, int instance, ScriptDocument* doc, const TaxValuePtr&, bool force) {
  if (!force || !doc || !linkManager_) return false;
  // The first return to run the condition becomes the change source, which fixes the direction of
  // the map's keys from then on.
  if (!changeSourceDocument_) changeSourceDocument_ = doc;
  currentInstance_ = instance;
  TaxValuePtr result = doc->executeScript(formName_, *this);
  const bool isTrue = result && result->boolValue();
  const bool fromChangeSource = doc == changeSourceDocument_;
  InstanceMap& results = fromChangeSource ? condScriptPrevResult1_ : condScriptPrevResult2_;
  const std::string key = std::to_string(instance);
  const int counterpart = mappedCopy(doc, instance);
  if (isTrue) {
    // A copy already handled or already paired must not get a second counterpart.
    if (results.count(key) || counterpart != -1) return false;
    const int j = linkManager_->setupConditionalLinking(doc, formName_, pages_, *this, true);
    results[key] = std::string("1");  // a std::string: GCC 12 falsely warns -Wrestrict on a literal here
    // Keys are the change source's numbers whichever side ran the condition. If copy 2 there
    // creates copy 0, "2" maps to "0"; if copy 2 of the other return creates copy 0 in the change
    // source, "0" maps to "2".
    if (fromChangeSource)
      instanceMap_[key] = std::to_string(j);
    else
      instanceMap_[std::to_string(j)] = key;
    // The call with no pages comes after the pair is stored, so reads it sets off can already
    // translate copy numbers.
    linkManager_->setupConditionalLinking(doc, formName_, {}, *this, false);
    return false;
  }
  if (counterpart == -1) return false;
  if (!results.erase(key)) results.erase(std::to_string(counterpart));
  // The pair goes before the copy is removed, since canRemoveCopy refuses a copy that is still
  // paired.
  if (fromChangeSource)
    instanceMap_.erase(key);
  else
    instanceMap_.erase(std::to_string(counterpart));
  // Copies are numbered from 0 but shown from 1, so counterpart 0 appears as "1". Without a MainUI
  // the message is skipped and the copy is still removed.
  if (auto ui = std::dynamic_pointer_cast<MainUI>(ServiceContainer::container().mainUI()))
    ui->showTaxMessageDialog("REMOVESPOUSESTATEMENT", {std::to_string(counterpart + 1)});
  linkManager_->removeInstance(doc, formName_, counterpart, true);
  return false;
}

void ConditionNode::registerLink(ScriptDocument* doc, ScriptHost& host, LinkingDocument& rec) {
  rec.setDocument(doc);
  rec.setLinkNode(shared_from_this());
  currentInstance_ = 0;
  host.executeWithCycles("ConditionNodeForm_" + formName_, *this, 0);
}

// An instance of -1 forgets every pair and earlier result, so a true condition can create copies
// anew. For a single copy only the pair goes; its earlier result stays and keeps setTargetDirty
// from creating the counterpart again.
void ConditionNode::unlinkCopy(ScriptDocument* doc, int instance) {
  if (instance == -1) {
    instanceMap_.clear();
    condScriptPrevResult1_.clear();
    condScriptPrevResult2_.clear();
    return;
  }
  // The map is keyed by the change source's numbers.
  if (doc == changeSourceDocument_) {
    instanceMap_.erase(std::to_string(instance));
  } else {
    const int counterpart = mappedCopy(doc, instance);
    if (counterpart != -1) instanceMap_.erase(std::to_string(counterpart));
  }
}

bool ConditionNode::canRemoveCopy(ScriptDocument* doc, int instance) {
  return mappedCopy(doc, instance) == -1;
}

// With no recorded ID the change source stays as it is; if the target's ID does not match, the
// source is taken.
void ConditionNode::setLinkedDocuments(ScriptDocument* target, ScriptDocument* source) {
  if (changeSourceDocumentSin_.empty()) return;
  changeSourceDocument_ = linkDisplayID(target) == changeSourceDocumentSin_ ? target : source;
}

// Worked out once from the document and then kept, so later calls return the same ID.
std::string ConditionNode::changeSourceDocumentSin() {
  if (changeSourceDocumentSin_.empty() && changeSourceDocument_)
    changeSourceDocumentSin_ = linkDisplayID(changeSourceDocument_);
  return changeSourceDocumentSin_;
}

// Renumbers after a copy is deleted: higher copies move down by one. If the change source loses
// copy 1, the pairs 0-0, 1-1, 2-2 become 0-0 and 1-2. Only the numbers of the return that lost the
// copy shift, because the other return's copies stay where they were.
void ConditionNode::copyRemoved(ScriptDocument* doc, int instance) {
  auto shift = [instance](const std::string& s) {
    const int n = toInt(s);
    return n > instance ? std::to_string(n - 1) : s;
  };
  const bool fromChangeSource = doc == changeSourceDocument_;
  InstanceMap next;
  for (const auto& [k, v] : instanceMap_) {
    if (fromChangeSource) {
      if (toInt(k) == instance) continue;  // the copy is gone
      next[shift(k)] = v;
    } else {
      if (toInt(v) == instance) continue;
      next[k] = shift(v);
    }
  }
  instanceMap_ = std::move(next);
  // Earlier results are keyed by the same copy numbers and must shift too, or a result would be
  // credited to the wrong copy.
  InstanceMap& results = fromChangeSource ? condScriptPrevResult1_ : condScriptPrevResult2_;
  InstanceMap shifted;
  for (const auto& [k, v] : results)
    if (toInt(k) != instance) shifted[shift(k)] = v;
  results = std::move(shifted);
}

void ConditionNode::execute(CurrentContext& ctx) {
  if (scrDelegate_.empty()) return;
  RegisteredClassPtr cls = LinkManagerImpl::linkManagerLoaderClass();
  if (!cls) {
    logger("documents").warn("No link-definition class to run {}", scrDelegate_);
    return;
  }
  performScriptOperation(*cls, scrDelegate_, ctx);
}

}  // namespace ld
