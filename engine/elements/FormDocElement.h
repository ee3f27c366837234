#pragma once
// One form of an open return: its copies (instances) and their pages, cell access by page,
// copy and cell, row groups, link tables, printable pages, saving and loading, and the
// form-change notification.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/BaseDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"

namespace ld {

// What a read of which copies a form holds depends on (how many, which one is last, whether
// a copy exists): recorded as a read like a cell's, its revision moves whenever a copy or a
// page of a copy comes or goes.
class CopySetInput final : public Scriptable {
public:
  void moved() { revision_ = nextValueRevision(); }
  unsigned long long changeRevision() const override { return revision_; }
  void execute(CurrentContext&) override {}
  bool answersStoredValue() const override { return true; }
  std::string name() const override { return std::string(); }
  TaxValuePtr currentValue() override { return nullptr; }
  int currentInstance() const override { return 0; }
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }

private:
  unsigned long long revision_ = nextValueRevision();
};

class FormDocElement : public DocElement {
public:
  using PageMap = std::map<std::string, PageDocumentPtr>;
  using InstanceMap = std::map<int, PageMap>;

  FormDocElement(Document* doc, bool multiple, const std::string& name);
  ~FormDocElement() override;
  FormDocElement(const FormDocElement&) = delete;
  FormDocElement& operator=(const FormDocElement&) = delete;

  std::string title() const;
  std::string tooltip() const;
  std::vector<std::string> allPageNames() const;
  int instanceCount() const { return static_cast<int>(innerElements_.size()); }
  // Recorded by every read whose answer depends on the copies the form holds.
  Scriptable& copySetInput() { return copySet_; }
  bool isValidForm(int) const { return true; }

  // DocElement.
  void setFormView(std::shared_ptr<ViewSpec>) override {}
  ViewSpec* formView() const override { return nullptr; }
  void setFormViewElement(std::shared_ptr<FormViewElement> v) { formViewElement_ = std::move(v); }
  FormViewElement* formViewElement() const { return formViewElement_.get(); }
  TaxValuePtr value() override { return TaxValue::initNil(); }
  void setValue(const TaxValuePtr&) override {}
  bool canHaveInnerElements() const override { return true; }
  FormDocElement* asForm() override { return this; }
  TaxValuePtr cellDefaultValue(const std::string&, const std::string&) override { return nullptr; }
  TaxValuePtr displayCopyValue(const std::string&, int, const std::string&) override {
    return TaxValue::initNil();
  }
  std::optional<std::string> updatePageName() const override { return std::nullopt; }
  std::optional<std::string> updateElementName() const override { return std::nullopt; }

  // Scriptable: a form runs nothing.
  void execute(CurrentContext&) override {}
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return nullptr; }
  int currentInstance() const override { return instance_; }
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }

  // Instances and pages.
  void addInnerElement(PageDocumentPtr page, int instance);
  // Instance -1: the last one.
  PageDocument* findElementInstance(const std::string& page, int instance) const {
    // A copy of a form of one page, through the index: one comparison answers.
    if (copiesIndexed_ && instance >= 0 && static_cast<size_t>(instance) < copyIndex_.size())
      if (const PageMap* pages = copyIndex_[static_cast<size_t>(instance)]; pages && pages->size() == 1) {
        const auto& only = *pages->begin();
        return only.first == page ? only.second.get() : nullptr;
      }
    return findPageOfCopy(page, instance);
  }
  void addFormInstance();
  // Without markDependents the cells that read the form are not marked stale (the caller
  // marks them once after adding several copies).
  void addFormInstance(bool markDependents);
  // Marks the cells that read the form for copies first to the last one, just added.
  void addFormInstance(bool markDependents, int firstAdded);
  bool includeFormInstance(int instance);
  void removeInstance(int instance);

  // Cell access by address. Instance 10000 + n asks for the displayed value of copy n.
  TaxValuePtr copyValue(const std::string& page, int instance, const std::string& element) override;
  void setCopyValue(const std::string& page, int instance,
                    const std::string& element, const TaxValuePtr& value,
                    bool isOverride) override;
  TaxValuePtr rawCopyValue(const std::string& page, int instance,
                           const std::string& element) override;
  bool isCopyValueEntered(const std::string& page, int instance,
                          const std::string& element, bool checkCyclic) override;
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                                                   int field) override;
  void addGroupMember(const std::string& page,
                      const std::string& element,
                      const std::string& group,
                      int fieldIndex, bool groupOrigin,
                      int recordNumber);

  // Recalculation and overrides.
  bool setCellDirty(const std::optional<std::string>& page,
                    const std::optional<std::string>& element, bool fromLink) override;
  // Marks the element of the page stale in the given copies; answers those that turned stale.
  CopySet setElementDirtyInCopies(const std::string& page, const std::string& element, const CopySet& copies);
  void calculateAll() override;
  // A page whose every cell was read has a cell noted stale since.
  void noteWholeReadGone() { ++staleMarks_; }
  void removeAllOverriddenCells();

  // Links.
  LinkNode* sourceLink(const std::string& element) const;
  std::vector<LinkNodePtr> notifyLinks(const std::string& element) const;
  bool hasNotifyLinks(const std::string& element) const;
  int linkType(const std::string& element) const;
  bool isLinkTargetCopy(const std::string& element, int instance, bool calculated) const;
  void setupCellLink(const std::string& page, const std::string& element,
                     const LinkNodePtr& node, int type) override;
  // Whether any cell of the form takes part in a link between returns.
  bool hasLinks() const { return sourceLinkNodes_.has_value() || notifyLinkNodes_.has_value(); }
  void removeLinking();
  void unLinkForm();

  // Printing: the pages to print, copies first, pages in catalogue order within a copy.
  std::vector<PageDocument*> getPrintablePages(bool printAlways) const;

  // Interview steps.
  bool hasValidityCell(std::string& page, std::string& element) const;
  bool hasAnyDataEnteredToSkipSteps(int instance) const;

  // kFormChangedEvt through the default notification centre, the form as sender and under
  // kFormInfo a dictionary of formName, formChangeState and formInstance.
  void raiseFormChangeEvent(int state, int instance);

  // Cursors; instance -1 saves every copy.
  void saveCopy(Saveable& cursor, int instance);
  void loadCopy(Loadable& cursor, int instance);

  // Accessors.
  bool multiple() const { return multiple_; }
  const InstanceMap& innerElements() const { return innerElements_; }
  void setInnerElements(InstanceMap m) {
    innerElements_ = std::move(m);
    copiesIndexed_ = false;
    noteCellLayoutChange();
    noteCellMove();
    copySet_.moved();
    if (taxDocument_) taxDocument_->noteEnvironmentChange();
  }
  const AddedThroughStepsRef& includedThroughStep() const { return includedThroughStep_; }
  void setIncludedThroughStep(AddedThroughStepsRef m) { includedThroughStep_ = std::move(m); }
  const std::shared_ptr<FormCatalogueInfo>& formCatalogue() const { return formCatalogue_; }
  void setFormCatalogue(std::shared_ptr<FormCatalogueInfo> c) { formCatalogue_ = std::move(c); }
  int instance() const override { return instance_; }
  void setInstance(int i) { instance_ = i; }
  DocElement* parent() const override { return parent_; }
  void setParent(DocElement* p) override { parent_ = p; }
  Document* taxDocument() const override { return taxDocument_; }
  void setTaxDocument(Document* d) override { taxDocument_ = d; }
  void setName(const std::string& n) override {
    name_ = n;
    noteCellLayoutChange();
    noteCellMove();
  }
  // page -> group -> record -> field -> element name.
  using DbData = std::map<std::string, std::map<std::string, std::map<int, std::map<int, std::string>>>>;
  const DbData& dbData() const { return dbData_; }

private:
  // When every page was read whole, its stale marks counting the pages' first stale notes since.
  using ReadAllMark = WholeReadMark;
  ReadAllMark readAllMark() const;
  PageDocument* findPageOfCopy(const std::string& page, int instance) const;
  // Frees the pages of removed copies once no read recorded before their removal can stand.
  void releaseRemovedPages();
  // The pages of a copy, found through an index by copy number while the copies are numbered
  // from 0 without large gaps (it is made again after copies were added or removed).
  const PageMap* copyPages(int instance) const;
  // After a copy number was put into innerElements_ (the index grows by a copy appended).
  void noteCopyAdded(int instance, const PageMap& pages);

  // What reading the form's stale cells looks at first lies first.
  Document* taxDocument_ = nullptr;
  std::optional<ReadAllMark> allReadAt_;
  unsigned long long staleMarks_ = 0;
  std::string name_;
  DocElement* parent_ = nullptr;
  int instance_ = 0;
  bool multiple_ = false;
  std::shared_ptr<FormViewElement> formViewElement_;
  InstanceMap innerElements_;
  mutable std::vector<const PageMap*> copyIndex_;
  mutable bool copiesIndexed_ = false;
  mutable bool copiesSparse_ = false;  // numbers the index cannot hold: look-ups go to the map
  std::optional<std::map<std::string, LinkNodePtr>> sourceLinkNodes_;
  std::optional<std::map<std::string, std::vector<LinkNodePtr>>> notifyLinkNodes_;
  DbData dbData_;
  // The records of the group registered last (entries of dbData_ are never removed).
  std::map<int, std::map<int, std::string>>* lastRecords_ = nullptr;
  std::string lastGroupPage_, lastGroupName_;
  AddedThroughStepsRef includedThroughStep_;
  std::shared_ptr<FormCatalogueInfo> formCatalogue_;
  CopySetInput copySet_;
  // Pages of removed copies, kept while reads recorded before the removal may still name their
  // cells: the execution id and environment revision at the removal.
  struct RemovedPages {
    std::vector<PageDocumentPtr> pages;
    double execution = 0;
    unsigned long long environment = 0;
  };
  std::vector<RemovedPages> removedPages_;
};
using FormDocElementPtr = std::shared_ptr<FormDocElement>;

// Builds the pages of one copy of a form through the shared page builder ("<Page>_Func:" on
// each page class), adds them to the form and, with a form view, hands it their views.
// Pages whose class or builder is missing are logged and skipped. Answers the pages built.
std::vector<PageDocument*> buildFormInstancePages(Document& doc, FormDocElement& form, FormViewElement* view,
                                                  const std::vector<std::string>& pages, int instance);

}  // namespace ld
