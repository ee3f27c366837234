#pragma once
// The recording document: what a link or condition script runs against while its node is
// set up. It stands in front of one real return: every cell the script reads registers the
// node on that return as a cell that notifies it of changes, and the read answers 0, so one
// run records what the script depends on without computing anything. Everything a script
// could change is swallowed.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/Document.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ScriptRoles.h"

namespace ld {

class LinkingDocument : public ScriptDocument {
public:
  // The return the reads are recorded on (referred to) and the node being set up.
  virtual void setDocument(ScriptDocument* doc) = 0;
  virtual void setLinkNode(const LinkNodePtr& node) = 0;
};

class LinkingDocumentImpl : public LinkingDocument,
                            public SystemValues,
                            public FormInclusion,
                            public ReferenceLookUps,
                            public RowGroupData,
                            public EnteredValues,
                            public StepRequests {
public:
  void setDocument(ScriptDocument* doc) override { document_ = doc; }
  void setLinkNode(const LinkNodePtr& node) override { linkNode_ = node; }
  ScriptDocument* document() const { return document_; }
  LinkNodePtr linkNode() const { return linkNode_.lock(); }

  // ---- reads: recorded, answered with 0
  TaxValuePtr cellValue(const std::string& page, const std::string& element) override;
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override;
  // ---- passed to the bound return
  TaxValuePtr storedCellValue(const std::string& page, int instance, const std::string& element) override;
  int pageInstanceCount(const std::string& page) override;
  std::string systemText(const std::string& name) override;  // nothing for "DocumentID"
  Decimal systemValue(const std::string& name) override;
  bool ifForm(const std::string& name) override;
  int formInstanceCount(const std::string& name) override;
  double lookUpInTable(double key, double table) override;
  std::string caisText(const std::string& code) override;
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                                                   int field) override;
  bool isStepValueEntered(const std::string& step, const std::string& element) override;

  // ---- answered with 0 or NO, changing nothing
  TaxValuePtr stepValue(const std::string&, const std::string&) override { return TaxValue::initDoubleZero(); }
  bool includePage(const std::string&) override { return false; }
  bool includeCopies(const std::string&, int) override { return false; }
  bool includeCopy(const std::string&, int) { return false; }
  bool includePageCopy(const std::string&, int) { return false; }
  bool validateCais(const std::string&, int, int) { return false; }
  bool isValueEnteredOnPage(const std::string&, const std::string&, int, bool) override {
    return false;
  }
  bool removeFormCopy(const std::string&, int) { return false; }

  // ---- swallowed
  void includeForm(const std::string&) {}
  void setValueWithProperties(const std::string&, int, const std::string&,
                              const TaxValuePtr&, const std::map<std::string, std::string>&) {}
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                          std::vector<std::string>*) override {}
  void showDialog(const std::string&) {}
  void setGroups(bool, const std::vector<std::string>&) override {}
  void setSequence(bool, const std::string&, const std::vector<std::string>&, int) override {}
  void setNextSteps(bool, const std::vector<std::string>&, int) override {}
  bool setElementDirty(const std::string&, const std::string&, bool) override { return false; }
  void removeFormByMode(const std::string&, int, bool) {}

  // ---- not to be called: raise NotImplementedError
  void setSystemValue(const std::string& name, const std::optional<std::string>& text) override;
  void setMultiSequence(bool, const std::string&, const std::string&,
                        const std::vector<std::string>&, int) override;
  TaxValuePtr functionValueOf(const std::string&, const std::string&, int) override;
  void setupCellLink(const std::string&, const std::string&, const LinkNodePtr&, int);

  // ---- the host's hooks
  double currentExecutionID() override;
  void forceExecution() override {}
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override;
  std::string description() const override { return "LinkingDocument"; }

private:
  void record(const std::string& page, const std::string& element);

  ScriptDocument* document_ = nullptr;
  std::weak_ptr<LinkNode> linkNode_;
};
using LinkingDocumentPtr = std::shared_ptr<LinkingDocumentImpl>;

}  // namespace ld
