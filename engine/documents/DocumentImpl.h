#pragma once
// One open return: its forms with their copies and pages, its system values, its own
// script host, its diagnostics, the registries of overridden cells and page functions,
// and the walk into the saving cursor and back from the loading cursor.
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/documents/Diagnostics.h"
#include "engine/documents/DocumentOverrides.h"
#include "engine/documents/DocumentPageFunctions.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/documents/MainUI.h"
#include "engine/documents/ReturnDocument.h"
#include "engine/elements/Document.h"
#include "engine/elements/FormDocElement.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/Constants.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ScriptHost.h"
#include "foundation/NotificationCenter.h"

namespace ld {

class NullDocElement;
class Saveable;
class Loadable;

class DocumentImpl;

// The interview steps a return carries. The steps library supplies them through
// DocumentImpl::setStepsFactory; a return without them answers the step requests neutrally.
class ReturnStepsAttachment : public StepRequests {
public:
  // The seven section records (and the step forms), after the forms.
  virtual void saveSteps(Saveable& cursor) = 0;
};
using ReturnStepsFactory = std::function<std::unique_ptr<ReturnStepsAttachment>(DocumentImpl&)>;

// Besides its own roles, the return answers what the script functions ask of it; they and
// the update event find those roles by casting the document, so the roles stay bases.
// The methods are defined by concern: DocumentSystemValues.cpp (system values and
// identification), DocumentCells.cpp (cell access, look-ups, return figures),
// DocumentRecalculation.cpp, DocumentOverrides.cpp, DocumentPageFunctions.cpp,
// DocumentFormsAndCopies.cpp, DocumentSaving.cpp; DocumentImpl.cpp holds creation, the
// step requests, the diagnostics and the barcodes.
class DocumentImpl : public Document,
                     public ReturnDocument,
                     public EventObserver,
                     public SystemValues,
                     public FormInclusion,
                     public ReferenceLookUps,
                     public RowGroupData,
                     public EnteredValues,
                     public LinkedReturns,
                     public StepRequests {
public:
  using OverrideRegistry = CellOverrides::Registry;
  using PageFunctionRegistry = PageFunctions::Registry;

  explicit DocumentImpl(MainUIPtr mainUI = nullptr);
  static void setStepsFactory(ReturnStepsFactory factory);
  ReturnStepsAttachment* steps() const { return steps_.get(); }

  // ---- interview steps (StepRequests): forwarded to the step document
  TaxValuePtr stepValue(const std::string& step, const std::string& element) override;
  bool isStepValueEntered(const std::string& step, const std::string& element) override;
  void setNextSteps(bool flag, const std::vector<std::string>& steps,
                    int callerInstance) override;
  void setGroups(bool flag, const std::vector<std::string>& groups) override;
  void setSequence(bool flag, const std::string& form,
                   const std::vector<std::string>& steps, int callerInstance) override;
  void setMultiSequence(bool flag, const std::string& form,
                        const std::string& summaryStep,
                        const std::vector<std::string>& steps,
                        int callerInstance) override;
  ~DocumentImpl() override;
  DocumentImpl(const DocumentImpl&) = delete;
  DocumentImpl& operator=(const DocumentImpl&) = delete;

  // ---- application constants and system values
  void updateAppConstants(bool fileOpening) override;
  void setAppSystemValue(const std::string& name, const std::optional<std::string>& text);
  void setSystemValue(const std::string& name, const std::optional<std::string>& text) override;
  void setSystemValueAndRaise(const std::string& name, const std::optional<std::string>& text);
  Decimal systemValue(const std::string& name) override;
  std::string systemText(const std::string& name) override;
  void setHeaderValue(TaxHeaderCode code, const std::string& text) override;
  std::string headerValue(TaxHeaderCode code);

  // ---- identification
  ScriptDocument& scriptDocument() override { return *this; }
  std::string documentID() override;
  std::string documentDisplayID() override { return systemText("BN"); }
  std::string sin() { return systemText("SIN"); }
  std::string spouseDocumentDisplayID() override { return systemText("SpSIN"); }
  std::string lastName() override { return systemText("CompanyName"); }
  std::string firstName() { return systemText("CompanyName"); }
  std::string fullName() { return firstName(); }
  std::string province() override { return systemText("ProvinceText"); }
  std::string provinceCode() override { return systemText("ProvOfResOn31"); }
  std::string nonResiProvince() override { return systemText("NonResiProvinceText"); }
  std::string comboDisplayText();

  // ---- return figures
  bool tpSharingPension() override;
  Decimal netIncome();
  Decimal trMaximumSplit();
  Decimal electedSplit();
  Decimal totalPayable();
  Decimal balanceDue();
  Decimal refund();

  // ---- changes
  bool dirty() const override { return dirty_; }
  void setDirty(bool dirty) override;

  // ---- cell access (ScriptDocument)
  TaxValuePtr cellValue(const std::string& page, const std::string& element) override;
  Scriptable* cellToBind(const std::string& page, int instance, const std::string& element) override;
  Scriptable* copySetInput(const std::string& page) override;
  TaxValuePtr functionValueOf(const std::string& page, const std::string& element, int instance) override;
  bool creditsFunctionReads() const override { return true; }
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override;
  TaxValuePtr storedCellValue(const std::string& page, int instance, const std::string& element) override;
  int pageInstanceCount(const std::string& name) override { return formInstanceCount(name); }
  TaxValuePtr rowGroupCell(const std::string& page, const std::string& group, int record,
                                                   int field) override;
  bool isValueEnteredOnPage(const std::string& page, const std::string& element,
                            int instance, bool checkCyclic) override;
  void setupCellLink(const std::string& page, const std::string& element,
                     const LinkNodePtr& node, int type);
  // A value set from outside (e-filing reply): stored as an override, no update event.
  void setCellValue(const std::string& page, int instance, const std::string& element,
                    const TaxValuePtr& value);
  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const std::map<std::string, std::string>& /*properties*/) {
    setCellValue(page, instance, element, value);
  }
  // A value set by the application: includes the form when needed, raises an update event.
  void setElementValue(const std::string& page, int instance,
                       const std::string& element, const TaxValuePtr& value,
                       bool overridden);
  double lookUpInTable(double key, double table) override;
  // The returns of the open-returns entry holding that document ID (first return first).
  std::vector<ScriptDocument*> scriptDocumentsForId(const std::string& documentID) override;
  std::string caisText(const std::string& text) override;
  bool validateCais(const std::string& text, int tableId, int provinceCode);

  // ---- recalculation hooks (ScriptDocument)
  double currentExecutionID() override { return engine_->currentExecutionID(); }
  void forceExecution() override { engine_->forceExecution(); }
  std::optional<unsigned long long> valueChangeStamp() const override { return valueChanges_; }
  void noteValueChange() override { ++valueChanges_; }
  bool recordsReads() const override { return true; }
  unsigned long long environmentRevision() const override { return environmentRevision_; }
  void noteEnvironmentChange() override { environmentRevision_ = nextValueRevision(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override;
  TaxValuePtr executeScriptOrStand(const std::string& name, Scriptable& element, bool& stood) override;
  bool setElementDirty(const std::string& page, const std::string& element,
                       bool fromLinkNode) override;
  void setReferencesDirty(const std::string& page, const std::optional<std::string>& element,
                          std::vector<std::string>* dirtyPages) override;
  void setFormReferencesDirty(const std::string& form) override;
  CopySet setElementDirtyInCopies(const std::string& page, const std::string& element,
                                  const CopySet& copies) override;
  CopySet markReference(const Reference& ref, const CopySet& copies, MarkSlot* slot,
                        unsigned long long& stamp) override;
  bool markFound(MarkSlot& slot, unsigned long long stamp, const CopySet& copies, CopySet& stale) override;
  void setReferencesDirtyInCopy(const std::string& page, const std::optional<std::string>& element, int copy,
                                std::vector<std::string>* dirtyPages) override;
  void setFormReferencesDirtyForCopies(const std::string& form, int first, int last) override;
  void noteCopyAppended(unsigned long long layout) override;
  // A full recalculation; none when no value, copy or system value changed and nothing was
  // made stale since the last one.
  void calculateAll();
  void updateYourSelf(ScriptDocument& doc) override;  // EventObserver

  // ---- overrides
  void addOverriddenCell(const std::string& form,
                         const std::string& page,
                         const std::string& element,
                         PageDocument* pageDoc,
                         bool legitimate) override;
  void removeOverriddenCell(const std::string& form,
                            const std::string& page,
                            const std::string& element,
                            PageDocument* pageDoc,
                            bool legitimate) override;
  void removeCopyOverrides(const std::string& form, int instance) override;
  bool hasOverridesForForm(const std::string& form) const override;
  int illegitimateOverriddenCellsCount() const;
  std::vector<BaseDocElement*> allOverrides(const OverrideRegistry& registry) const;
  void removeAllOverrides();

  // ---- page functions
  void registerPageFunction(NullDocElement* element, int instance) override;
  void executePageFunctions() override;
  void executePageFunctions(const std::vector<std::string>* pages);
  // The page functions of the pages listed, only in the copies listed with each.
  void executePageFunctions(const ReachedPages& pages);
  void removePageFunctions(const std::string& page, int instance) override;

  // ---- diagnostics
  void registerCopyDiagnostics(const std::string& page,
                               const std::vector<DiagnosticInfoArgs>& diags,
                               int instance) override;
  void unregisterPageDiagnostics(const std::string& page, int instance) override;
  ErrorManagerImpl& errorManager() { return *errMan_; }

  // ---- forms, pages and copies
  std::vector<FormDocElementPtr> loadForms(const std::vector<FormCataloguePtr>& entries,
                                           bool generateView, bool stepMode);
  FormDocElementPtr loadFormCopy(const FormCataloguePtr& entry, int instance,
                                 bool generateView, bool stepMode);
  void loadFormPages(FormDocElement& form, FormViewElement* view,
                     const std::vector<std::string>& pages, int instance) override;
  std::optional<std::string> findFormName(const std::string& name);
  FormDocElement* findForm(const std::string& formName) const;
  bool isFormLoaded(const std::string& formName) const { return formSet_.count(formName) != 0; }
  std::optional<std::vector<std::string>> allPageNames(const std::string& formName) const;
  void includeForm(const std::string& formName);
  bool includePage(const std::string& pageName) override;
  bool includeFormCopy(const std::string& formName, int instance);
  bool includeCopy(const std::string& formName, int instance);
  bool includePageCopy(const std::string& pageName, int instance);
  bool includeCopies(const std::string& pageName, int copies) override;
  FormDocElement* formDocument(const std::string& name, bool* addedThroughSteps);
  // Mode 1: any form; mode 2: only a form the interview steps added.
  void removeFormByMode(const std::string& formName, int mode, bool runPageFunctions);
  bool removeForm(const std::string& formName);
  bool removeFormCopy(const std::string& formName, int instance);
  int formInstanceCount(const std::string& name) override;
  std::vector<std::string> formNames() override;
  bool ifForm(const std::string& name) override;
  // The form's view for the steps pane, with the step views of every page of every copy.
  std::shared_ptr<FormViewElement> addSlipToReturn(const std::string& formName,
                                                   bool* addedThroughSteps);
  // The steps pane's view of one page copy, drawn by the page's class (null without one).
  std::shared_ptr<PageViewSpec> stepPageView(const std::string& page, int instance, FormDocElement& form);
  std::vector<LoadedFormInfo> loadedFormsInfo() override;
  void focusCell(const std::string& page, const std::string& element, int instance) override;

  // ---- saving and loading
  // Walks the return into the cursor (control number first); the set of open returns
  // marks the return saved once the file is written.
  void save(Saveable& cursor) override;
  void saveDataToSaveable(Saveable& cursor);
  void ensureDCN();
  void loadFormFrom(const std::string& formName, Loadable& cursor);

  // ---- accessors
  ScriptHostImpl& engine() { return *engine_; }
  void setMainUI(MainUIPtr ui) { mainUI_ = std::move(ui); }
  const std::map<std::string, FormDocElementPtr>& loadedForms() const { return formSet_; }
  const PageFunctionRegistry& pageFunctions() const { return pageFunctions_.registry(); }
  const OverrideRegistry& legOverriddenElements() const { return overrides_.legitimate(); }
  const OverrideRegistry& illegOverriddenElements() const { return overrides_.illegitimate(); }
  const std::map<std::string, std::string>& pageToFormName() const { return pageToFormName_; }
  std::map<std::string, std::any>& uiProps() { return uiProps_; }
  bool printBarCode() const { return printBarCode_; }
  // YES redraws the barcode form's view and drops the cached barcode item.
  void setPrintBarCode(bool b);
  // One barcode image, through the item the application makes for this return (cached).
  TaxImagePtr pdfImage(int index, bool isPrinting);
  void resetBarCode() { bcItem_.reset(); }
  // Where the preparer's EFILE number comes from (the options unless set).
  void setPreparerEfileNumberSource(std::function<std::string()> f) { preparerEfileNumber_ = std::move(f); }

private:
  static std::string softwareReleaseDate();
  static std::string tempName(const std::string& documentID);
  void updateComboDisplayText();
  void preferencesChanged() { forceExecution(); }
  SuiteCataloguePtr catalogue() const;
  FormDocElement* formOfPage(const std::string& page);
  // The form formOfPage found last through a page the return loaded, kept while no element
  // (cell, page, copy or form) and nothing of the environment changed.
  struct LastFormOfPage {
    std::string page;
    FormDocElement* form = nullptr;
    unsigned long long layout = 0, environment = 0;
  };
  LastFormOfPage lastFormOfPage_;
  // The forms of the pages one walk of the dependents marks, each looked up once while no
  // form, page or copy comes or goes.
  // The form of each page a walk asked for, found once per outermost walk (and again after an
  // element or the environment changed): an entry serves while its stamp is the current one,
  // so that the entries stay from walk to walk without being looked up again.
  struct WalkForms {
    int depth = 0;
    unsigned long long layout = 0, environment = 0, stamp = 0;
    struct Found {
      FormDocElement* form = nullptr;
      unsigned long long stamp = 0;
    };
    std::unordered_map<std::string, Found> forms;
  };
  class WalkScope;
  FormDocElement* walkFormOfPage(const std::string& page);
  WalkForms walkForms_;
  // What each reference of the tables marks in this return, found once: the form of its page
  // and each copy's cell. Kept while no element, link, form or table changes; a form with
  // links is marked by name (marking may reach the linked return).
  struct MarkTarget {
    const Reference* ref = nullptr;
    FormDocElement* form = nullptr;
    bool byName = false;
    struct Cell {
      bool looked = false, page = false;  // looked up yet; the element is a page
      BaseDocElement* cell = nullptr;
    };
    std::vector<Cell> cells;  // by copy
  };
  // The stamp is new (among all returns) each time the targets are dropped and each time a
  // copy is appended: a slot given it holds one of these targets, or the cell itself of a
  // target of one copy.
  struct MarkTargets {
    unsigned long long layout = 0, links = 0, environment = 0, tables = 0, stamp = 0;
    std::unordered_map<const Reference*, MarkTarget> targets;
  };
  void refreshMarkTargets();
  MarkTarget& findMarkTarget(const Reference& ref, MarkSlot* slot);
  CopySet markTarget(MarkTarget& t, const Reference& ref, const CopySet& copies, MarkSlot* slot);
  bool markTargetCell(MarkTarget& t, const Reference& ref, int copy);
  void lookUpMarkTargetCell(MarkTarget& t, const Reference& ref, int copy);
  CopySet markTargetCopies(MarkTarget& t, const Reference& ref, const CopySet& copies);
  MarkTargets markTargets_;
  void publishIllegitimateCount(bool appValue);
  // The walk of the dependents of a change in the given copies, then the page functions of
  // the pages and copies it reached.
  void markDependentsInCopies(const std::string& page, const std::optional<std::string>& element,
                              const CopySet& copies, std::vector<std::string>* dirtyPages, ReachedPages& reached);

  std::map<std::string, FormDocElementPtr> formSet_;
  MainUIPtr mainUI_;
  std::unique_ptr<Constants> consts_;
  std::unique_ptr<ScriptHostImpl> engine_;
  unsigned long long valueChanges_ = 0;
  unsigned long long environmentRevision_ = nextValueRevision();
  std::optional<std::pair<unsigned long long, double>> calculatedAt_;  // change stamp, execution id
  void calculateEverything();
  std::unique_ptr<ReturnStepsAttachment> steps_;  // made last, dropped first
  static ReturnStepsFactory& stepsFactory();
  std::unique_ptr<ErrorManagerImpl> errMan_;
  bool dirty_ = false;
  PageFunctions pageFunctions_;
  CellOverrides overrides_;
  std::map<std::string, std::string> pageToFormName_;
  std::map<std::string, std::any> uiProps_;
  std::string comboDisplayText_;
  bool printBarCode_ = false;
  BarCodeItemPtr bcItem_;
  ScopedObserver preferenceObserver_;
  std::function<std::string()> preparerEfileNumber_;
};
using DocumentImplPtr = std::shared_ptr<DocumentImpl>;

}  // namespace ld
