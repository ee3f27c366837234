/*
 * Splits the interview between a document that routes requests and sections that carry them out.
 * StepDocumentImpl owns the sections, and each keeps a plain pointer back to it for the mode
 * flags, the host, the UI and the loading of pages. Script functions enter through StepRequests;
 * the catalogue tells which section owns a step, and the section passes the loaded page to its
 * current group. A catalogue must therefore be set or registered before a step can be loaded.
 */
#pragma once
// The interview-steps document of a return: seven sections, each holding groups of step
// shells; navigation, routing of step-script requests, and the section records saved with
// the return.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/documents/FormCatalogue.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/steps/StepShells.h"
#include "savefile/Loadable.h"
#include "savefile/Saveable.h"

namespace ld {

// Declared early because the sections and the document refer to each other.
class StepDocumentImpl;

// The application's view of the interview.
class StepUI {
public:
  virtual ~StepUI() = default;
  virtual void selectStepSection(const std::string& section) = 0;
  // The page is null after a section has been emptied by uncommitAll.
  virtual void setSectionCurrentStep(TaxStepDocument* page, const std::string& section) = 0;
};

// The steps package of the tax year: its step pages by section.
class StepsCatalogue : public ProvincialCatalogue {
public:
  using PackageMap = std::map<std::string, std::vector<FormCataloguePtr>>;
  StepsCatalogue() = default;
  // Fills only the base class; stepFormCatalogue and requiredForms find entries only in a
  // catalogue made by fromPackage.
  explicit StepsCatalogue(FormDict forms) : ProvincialCatalogue(std::move(forms)) {}
  // Null entries in the package are skipped.
  static std::shared_ptr<StepsCatalogue> fromPackage(const PackageMap& package);

  // Null for an unknown step.
  FormCataloguePtr stepFormCatalogue(const std::string& step) const;
  std::vector<FormCataloguePtr> requiredForms() const;

  // The package the tax-forms library registered; null when it has none.
  static std::shared_ptr<StepsCatalogue> shared();
  // Replaces the registered package for later shared() calls; null removes it.
  static void setShared(std::shared_ptr<StepsCatalogue> c);

private:
  // One entry for each name, used for lookups.
  std::map<std::string, FormCataloguePtr> entries_;
  // Ordered by section name, then by position within the section, because the package is a sorted
  // map. Repeated names are kept.
  std::vector<FormCataloguePtr> order_;
  std::map<std::string, std::vector<std::string>> secToStepsMap_;
};

// Runs one section: an ordered list of groups, a position in it, and the page of the current step.
// It cannot be copied, since the shells it creates are given a pointer to this very object.
class StepsSection {
public:
  StepsSection(const std::string& name, StepDocumentImpl* doc);
  ~StepsSection();
  StepsSection(const StepsSection&) = delete;
  StepsSection& operator=(const StepsSection&) = delete;

  static std::optional<std::string> getRawStepName(const std::string& shellName);
  ITaxStep* currentGroup() const;
  ITaxStep* currentStep() const { return currentStep_.get(); }
  // Changes only the shell; setCurrentStepPage also replaces the page and informs the UI.
  void setCurrentStep(ITaxStep* shell);
  void setCurrentStepPage(ITaxStep* shell, const TaxStepDocumentPtr& page);
  void setCurrentGroupStep(ITaxStep* group, ITaxStep* shell, const TaxStepDocumentPtr& page);
  TaxStepDocumentPtr setUnCommittingPage(bool b, TaxStepDocumentPtr page);
  bool unCommitting() const;
  // Sets the flag on the document, so it takes effect in every section and not just this one.
  void setUnCommitting(bool b);
  void commitUncommitChangesAll();
  void removeForm(const std::string& form);
  bool ifForm(const std::string& form);
  bool validateStepData(std::string& messages);
  bool setDirty(const std::string& stepName);
  void cacheStepPages(int instance, std::vector<TaxStepDocumentPtr>& pages);
  // A given form name is set on the page, even if it is empty; nullopt leaves the page's own name
  // in place.
  TaxStepDocumentPtr loadStepPage(const std::string& step, int instance,
                                                       const std::optional<std::string>& form);
  std::vector<TaxStepDocumentPtr> loadStepPages(int instance, const std::vector<std::string>& names);

  void setGroupOf(bool flag, const std::string& group, bool forward);
  // The caller number serves as the instance under which the page is loaded, as it does for the
  // sequences.
  bool setNextStepOf(bool flag, const std::string& step, bool forward, int caller);
  void setSequenceForward(bool flag, const std::string& form,
                          const std::vector<std::string>& steps, bool forward,
                          int caller);
  void setMultiSequenceForward(bool flag, const std::string& form,
                               const std::vector<std::string>& steps,
                               const std::string& summary, bool forward,
                               int caller);
  // The sender of the form's notifications; *added only when this call added it.
  const void* includeStepForm(const std::string& form, bool* added);
  void commitUncommitChanges();
  void uncommitAll();
  void showStep();
  void nextPressed();
  void previousPressed();
  TaxValuePtr valueInStep(const std::string& step, const std::string& element);
  bool isValueEnteredInStep(const std::string& step, const std::string& element);
  std::string getXML(StepPageCollection& docs);
  void saveSteps(Saveable& cursor);
  void loadStepsFromLoadable(Loadable& cursor);

  StepDocumentImpl* stepDocument() const { return stepDocument_; }
  const std::vector<ITaxStepPtr>& groups() const { return groups_; }
  int currentGroupIndex() const { return currentGroupIndex_; }
  TaxStepDocument* currentTaxStep() const { return currentTaxStep_.get(); }
  const std::string& sectionName() const { return sectionName_; }

private:
  ITaxStepPtr findGroup(const std::string& rawName) const;

  // Not owned and used without a null check, so the document must outlive the section.
  StepDocumentImpl* stepDocument_;
  // The committed groups, in the order in which they are visited.
  std::vector<ITaxStepPtr> groups_;
  // Ranges from -1, before any group is entered, to groups_.size(), past the last one; check it
  // before indexing, as currentGroup does.
  int currentGroupIndex_ = -1;
  // The page that values and validation are read from; setUnCommittingPage exchanges it for
  // another for a while.
  TaxStepDocumentPtr currentTaxStep_;
  std::string sectionName_;
  // Shared with the group structure, so the shell stays valid here even after its group is
  // dropped.
  ITaxStepPtr currentStep_;
  // Pages by step name and then instance. A page is here only while it waits to be used again, as
  // loadStepPage takes it out.
  std::map<std::string, std::map<int, TaxStepDocumentPtr>> docCache_;
  // Groups whose undoing is put off until commitUncommitChanges, which undoes them before the new
  // list takes over.
  std::vector<ITaxStepPtr> markedForUncommitGroups_;
  // The group list being built by forward requests. Its size is the position of the next requested
  // group.
  std::vector<ITaxStepPtr> tempGroups_;
  // Set once by the destructor and never cleared; it stops pages from being cached in a section
  // that is going away.
  bool releasing_ = false;
};

// Receives the navigation and script requests for the whole return and passes them to its
// sections. It cannot be copied, because each section points back to it.
class StepDocumentImpl : public StepRequests {
public:
  // The return (not owned) and what the steps ask of it.
  StepDocumentImpl(StepHost* host, Document* taxDocument = nullptr);
  ~StepDocumentImpl() override;
  StepDocumentImpl(const StepDocumentImpl&) = delete;
  StepDocumentImpl& operator=(const StepDocumentImpl&) = delete;

  // ---- StepDocument
  TaxValuePtr valueInStep(const std::string& step, const std::string& element);
  bool isValueEnteredInStep(const std::string& step, const std::string& element);
  void setGroups(bool flag, const std::vector<std::string>& groups) override;
  void setNextStep(bool flag, const std::string& step, int caller);
  void setSequenceOf(bool flag, const std::string& form,
                     const std::vector<std::string>& steps, int caller);
  void setMultiSequenceOf(bool flag, const std::string& form,
                          const std::string& summary,
                          const std::vector<std::string>& steps, int caller);
  void saveSteps(Saveable& cursor);
  bool loadSteps(Loadable& cursor);
  void moveNext(const std::string& section);
  void movePrevious(const std::string& section);
  void showStep(const std::string& section);
  bool isStepAvailable(const std::string& section) const;
  void uncommitAll();
  StepUI* stepUI() const { return stepUI_; }
  // The UI is not owned and may be null: navigation then works without notifying anyone, but
  // uncommitAll does nothing.
  void setStepUI(StepUI* ui) { stepUI_ = ui; }

  // ---- StepRequests (the script functions' road in)
  TaxValuePtr stepValue(const std::string& step, const std::string& element) override {
    return valueInStep(step, element);
  }
  bool isStepValueEntered(const std::string& step, const std::string& element) override {
    return isValueEnteredInStep(step, element);
  }
  void setNextSteps(bool flag, const std::vector<std::string>& steps, int caller) override;
  void setSequence(bool flag, const std::string& form, const std::vector<std::string>& steps,
                   int caller) override {
    setSequenceOf(flag, form, steps, caller);
  }
  void setMultiSequence(bool flag, const std::string& form,
                        const std::string& summary,
                        const std::vector<std::string>& steps,
                        int caller) override {
    setMultiSequenceOf(flag, form, summary, steps, caller);
  }

  // ---- further operations
  std::optional<std::string> sectionName(const std::string& step) const;
  std::string adjacentSectionName(const std::string& section, bool next) const;
  bool handleMoveNext(const std::string& section);
  bool handleMovePrevious(const std::string& section);
  void commitUnCommitChanges();
  void removeFormCallFromSteps(const std::string& form);
  bool ifForm(const std::string& form);
  const void* includeFormThroughSteps(const std::string& form, bool* added);
  void setSectionCurrentStep(TaxStepDocument* page, const std::string& section);
  // Always builds a new page; the cache of earlier pages belongs to the sections. Null if the step
  // is unknown or its page cannot be built.
  TaxStepDocumentPtr loadStepPage(const std::string& step, int instance);
  TaxStepDocumentPtr loadStepEntry(const FormCataloguePtr& entry, int instance);

  void setIsForwardButtonPressed(bool b) { isForwardButtonPressed_ = b; }
  bool unCommitting() const { return unCommitting_; }
  void setUnCommitting(bool b) { unCommitting_ = b; }
  StepsSection* section(const std::string& name) const;
  const std::map<std::string, std::unique_ptr<StepsSection>>& sectionToStepSection() const {
    return sectionToStepSection_;
  }
  StepHost* host() const { return host_; }
  Document* taxDocument() const { return taxDocument_; }
  // The package used; the registered one unless set.
  void setCatalogue(std::shared_ptr<StepsCatalogue> c) { catalogue_ = std::move(c); }
  // Looked up again on each call, so a package registered after this document was created is still
  // found.
  std::shared_ptr<StepsCatalogue> catalogue() const { return catalogue_ ? catalogue_ : StepsCatalogue::shared(); }
  // Whether a file is being opened (the return's creation from a file).
  void setOpeningFile(std::function<bool()> f) { openingFile_ = std::move(f); }

private:
  StepHost* host_;
  Document* taxDocument_;
  // Points into sectionToStepSection_ and owns nothing; null until a section is first shown or
  // moved.
  StepsSection* currentStepSection_ = nullptr;
  // Holds the direction of the last press and stays set afterwards, so a later script request is
  // still read by it. It starts as backward.
  bool isForwardButtonPressed_ = false;
  std::map<std::string, std::unique_ptr<StepsSection>> sectionToStepSection_;
  // Shared by all sections; while it is set, script requests record what to undo or keep and load
  // no pages.
  bool unCommitting_ = false;
  StepUI* stepUI_ = nullptr;
  // True only during uncommitAll, where it holds back the removal of forms.
  bool unCommittingAll_ = false;
  std::shared_ptr<StepsCatalogue> catalogue_;
  // May be empty, which counts as no file being opened.
  std::function<bool()> openingFile_;
};

}  // namespace ld
