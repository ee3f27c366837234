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
  TaxValuePtr value_element(const std::string& page, const std::string& element) override;
  TaxValuePtr valueForInstance_instance_element(const std::string& page, int instance,
                                                const std::string& element) override;
  // ---- passed to the bound return
  TaxValuePtr rawValue_instance_element(const std::string& page, int instance, const std::string& element) override;
  int pageInstanceCount(const std::string& page) override;
  std::string systemText(const std::string& name) override;  // nothing for "DocumentID"
  Decimal systemValue(const std::string& name) override;
  bool ifForm(const std::string& name) override;
  int formInstanceCount(const std::string& name) override;
  double lookUp_forTable(double key, double table) override;
  std::string caisText(const std::string& code) override;
  TaxValuePtr data_datasource_recNumber_fieldNumber(const std::string& page, const std::string& group, int record,
                                                   int field) override;
  bool isStepValueEntered(const std::string& step, const std::string& element) override;

  // ---- answered with 0 or NO, changing nothing
  TaxValuePtr stepValue(const std::string&, const std::string&) override { return TaxValue::initDoubleZero(); }
  bool includePage(const std::string&) override { return false; }
  bool includeMultiples_instance(const std::string&, int) override { return false; }
  bool includeInstance_instance(const std::string&, int) { return false; }
  bool includePageInstance_instance(const std::string&, int) { return false; }
  bool validateCais_tableid_province(const std::string&, int, int) { return false; }
  bool isValueEnteredOnPage(const std::string&, const std::string&, int, bool) override {
    return false;
  }
  bool removeFormInstance_instance(const std::string&, int) { return false; }

  // ---- swallowed
  void includeForm(const std::string&) {}
  void setValueWithProperties(const std::string&, int, const std::string&,
                              const TaxValuePtr&, const std::map<std::string, std::string>&) {}
  void setReferencesDirty_element_dirtyPages(const std::string&, const std::optional<std::string>&,
                                             std::vector<std::string>*) override {}
  void showDialog(const std::string&) {}
  void setGroups(bool, const std::vector<std::string>&) override {}
  void setSequence(bool, const std::string&, const std::vector<std::string>&, int) override {}
  void setNextSteps(bool, const std::vector<std::string>&, int) override {}
  bool setElementDirty_element_fromLinkNode(const std::string&, const std::string&, bool) override { return false; }
  void removeForm_mode_runPageFunctions(const std::string&, int, bool) {}

  // ---- not to be called: raise NotImplementedError
  void setSystemValue_value(const std::string& name, const std::optional<std::string>& text) override;
  void setMultiSequence(bool, const std::string&, const std::string&,
                        const std::vector<std::string>&, int) override;
  TaxValuePtr functionValueOf(const std::string&, const std::string&, int) override;
  void setupCellLink(const std::string&, const std::string&, const LinkNodePtr&, int);

  // ---- the host's hooks
  double currentExecutionID() override;
  void forceExecution() override {}
  TaxValuePtr executeScript_element(const std::string& name, Scriptable& element) override;
  std::string description() const override { return "LinkingDocument"; }

private:
  void record(const std::string& page, const std::string& element);

  ScriptDocument* document_ = nullptr;
  std::weak_ptr<LinkNode> linkNode_;
};
using LinkingDocumentPtr = std::shared_ptr<LinkingDocumentImpl>;

}  // namespace ld
