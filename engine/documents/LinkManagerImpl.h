#pragma once
// The link manager of a linked pair of returns: the roles (target and source), the link
// nodes and condition nodes the year's link definitions supply, and the link data "SLM"
// saved with the pair's file. The definitions come from the class
// "LinkManagerLoaderImpl" + "T2" + year; without one every table stays empty and only the
// roles and the link data are kept.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/documents/LinkManager.h"
#include "engine/documents/LinkNodes.h"
#include "engine/documents/RecordingDocument.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"

namespace ld {

class Documents;
class DocumentImpl;

class LinkManagerImpl : public LinkManager {
public:
  // page -> element -> node
  using LinkTable = std::map<std::string, std::map<std::string, LinkNodeImplPtr>>;
  // form -> node
  using ConditionTable = std::map<std::string, ConditionNodePtr>;

  // Operation arguments on the link-definition class, performed in this order:
  //   "loadLinks:sourceDoc:targetDoc:"   {LinkTable*, ScriptDocument* source, ScriptDocument* target}
  //   "loadShareAllForms:"               {std::vector<std::string>*}
  //   "loadConditionNodes:linkMgr:"      {ConditionTable*, LinkManagerImpl*}
  //   "loadLinkedForms:"                 {std::vector<std::string>*}
  //   link, circular and condition scripts  {ScriptCallContext*}
  LinkManagerImpl(ReturnDocument* target, ReturnDocument* source);
  LinkManagerImpl() : LinkManagerImpl(nullptr, nullptr) {}
  ~LinkManagerImpl() override;
  LinkManagerImpl(const LinkManagerImpl&) = delete;
  LinkManagerImpl& operator=(const LinkManagerImpl&) = delete;

  static RegisteredClassPtr linkManagerLoaderClass();
  // What the set of open returns makes its managers with.
  static LinkManagerFactory factory();

  // The page builder's node makers: each adds the new node to the table under its target
  // element (or form).
  static LinkNodeImplPtr initLinkNodeAndAddTo(LinkTable& table, const std::string& scrDelegate,
                                              const std::string& sourcePage, const std::string& sourceElement,
                                              ScriptDocument* sourceDoc, const std::string& targetPage,
                                              const std::string& targetElement, ScriptDocument* targetDoc,
                                              bool allowEdit, const std::string& circularScript = {},
                                              const std::string& conditionScript = {});
  static ConditionNodePtr initCondNodeAndAddTo(ConditionTable& table, const std::string& scrDelegate,
                                               const std::string& formName, LinkManagerImpl* manager);

  // ---- LinkManager
  void setDocuments(ReturnDocument* a, ReturnDocument* b) override;
  void initializeFrom(ReturnDocument* target, ReturnDocument* source) override;
  void load(Loadable& cursor) override;
  void save(Saveable& cursor) override;
  std::string targetDocumentSin() override { return targetDocumentSin_; }
  std::string sourceDocumentSin() override { return sourceDocumentSin_; }
  bool isShareAllForm(const std::string& formName) override;
  void addCopy(ReturnDocument* doc, const std::string& formName) override;
  void removeCopyFromLinkedReturn(ReturnDocument* doc, const std::string& formName,
                                  int instance) override;
  void linkPages(ReturnDocument* doc, const std::vector<std::string>& pages, const std::string& formName,
                 bool linkWithExistingFile, bool multiple, bool isFormAdded) override;

  // The link data as the saving cursor takes it, and read back from that text.
  std::string linkDataXml();
  void readLinkData(const std::string& xml);

  bool canLinkForm(const std::string& formName) const;
  void unLink(ReturnDocument* doc);
  void forceExecution();

  // For condition nodes: a copy of the form in the other return (its number), or the
  // form's references marked dirty there when no pages are given (0).
  int setupConditionalLinking(ScriptDocument* doc, const std::string& formName, const std::vector<std::string>& pages,
                              ConditionNode& node, bool isInstanceAdded);
  // Removes a copy (the whole form for its only copy) from the other return when inverse.
  void removeInstance(ScriptDocument* doc, const std::string& formName, int instance, bool inverse);

  ReturnDocument* targetDocument() const { return targetDocument_; }
  ReturnDocument* sourceDocument() const { return sourceDocument_; }
  LinkTable& links() { return links_; }
  ConditionTable& conditionNodes() { return conditionNodes_; }
  std::vector<std::string>& linkedForms() { return linkedForms_; }
  std::vector<std::string>& shareAllForms() { return shareAllForms_; }
  LinkingDocumentImpl& linkingDocument() { return *linkingDocument_; }
  ScriptHostImpl& linkingHost() { return *linkingHost_; }
  // Marks the plain nodes of a page that link two elements in opposite directions.
  void markCrissCrossNodes();

private:
  ReturnDocument* otherDocument(ReturnDocument* doc) const {
    return doc == targetDocument_ ? sourceDocument_ : targetDocument_;
  }
  ReturnDocument* returnOf(ScriptDocument* doc) const;
  void setRoles(ReturnDocument* target, ReturnDocument* source);
  void loadDefinitions();
  void setupNodesOfPages(const std::vector<std::string>& pages, ScriptDocument* doc);

  ReturnDocument* targetDocument_ = nullptr;
  ReturnDocument* sourceDocument_ = nullptr;
  std::vector<std::string> linkedForms_;
  std::vector<std::string> shareAllForms_;
  LinkTable links_;
  ConditionTable conditionNodes_;
  std::shared_ptr<LinkingDocumentImpl> linkingDocument_;
  std::unique_ptr<ScriptHostImpl> linkingHost_;
  std::string targetDocumentSin_;
  std::string sourceDocumentSin_;
  bool bAddRemoveInstance_ = false;
};
using LinkManagerImplPtr = std::shared_ptr<LinkManagerImpl>;

// Makes the set of open returns link pairs through LinkManagerImpl.
void installLinkManagerFactory(Documents& documents);

}  // namespace ld
