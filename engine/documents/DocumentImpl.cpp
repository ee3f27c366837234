#include "engine/documents/DocumentImpl.h"

#include <sys/stat.h>

#include <ctime>
#include <iostream>

#include "engine/documents/Documents.h"
#include "engine/documents/OverrideFiling.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/ComboManager.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/RefMan.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/DCNGen.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"
#include "options/OptionNames.h"
#include "options/OptionsMgr.h"
#include "savefile/Loadable.h"
#include "savefile/ReturnData.h"
#include "savefile/Saveable.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The catalogue entry of a form, as the form reads it.
class CatalogueEntryInfo : public FormCatalogueInfo {
public:
  explicit CatalogueEntryInfo(FormCataloguePtr entry) : entry_(std::move(entry)) {}
  std::string title() const override { return entry_->title(); }
  std::string description() const override { return entry_->description(); }
  std::vector<std::string> allPageNames() const override { return entry_->allPageNames(); }
  const FormCataloguePtr& entry() const { return entry_; }

private:
  FormCataloguePtr entry_;
};

FormCataloguePtr entryOf(const FormDocElement& form) {
  auto* info = dynamic_cast<CatalogueEntryInfo*>(form.formCatalogue().get());
  return info ? info->entry() : nullptr;
}

std::shared_ptr<Documents> openReturns() { return ServiceContainer::container().service<Documents>("Documents"); }

std::map<std::string, int>& tempNames() {
  static std::map<std::string, int> names;
  return names;
}

bool stepAdded(const FormDocElement& form) {
  const auto& steps = form.includedThroughStep();
  if (!steps) return false;
  auto it = steps->find("0");
  return it != steps->end() && it->second;
}

}  // namespace

// ---- creation --------------------------------------------------------------------------

DocumentImpl::DocumentImpl(MainUIPtr mainUI) : mainUI_(std::move(mainUI)) {
  auto loader = ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
  consts_ = std::make_unique<Constants>(loader.get(), static_cast<Document*>(this));
  errMan_ = std::make_unique<ErrorManagerImpl>(this);
  engine_ = std::make_unique<ScriptHostImpl>(static_cast<Document*>(this));
  updateAppConstants(false);
  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) { preferencesChanged(); });
  preparerEfileNumber_ = [] { return OptionsMgr::efileNumber(); };
  if (stepsFactory()) steps_ = stepsFactory()(*this);
}

DocumentImpl::~DocumentImpl() {
  steps_.reset();
  preferenceObserver_.reset();
  // Forms go first: their pages and cells still call back into the registries.
  auto forms = std::move(formSet_);
  forms.clear();
}

ReturnStepsFactory& DocumentImpl::stepsFactory() {
  static ReturnStepsFactory factory;
  return factory;
}

void DocumentImpl::setStepsFactory(ReturnStepsFactory factory) { stepsFactory() = std::move(factory); }

TaxValuePtr DocumentImpl::stepValue_element(const std::string& step, const std::string& element) {
  return steps_ ? steps_->stepValue_element(step, element) : nullptr;
}
bool DocumentImpl::isValueEntered_element(const std::string& step, const std::string& element) {
  return steps_ && steps_->isValueEntered_element(step, element);
}
void DocumentImpl::setNextStep_steps_callerInstance(bool flag, const std::vector<std::string>& steps,
                                                    int callerInstance) {
  if (steps_) steps_->setNextStep_steps_callerInstance(flag, steps, callerInstance);
}
void DocumentImpl::setGroups_groups(bool flag, const std::vector<std::string>& groups) {
  if (steps_) steps_->setGroups_groups(flag, groups);
}
void DocumentImpl::setSequence_form_steps_callerInstance(bool flag, const std::string& form,
                                                         const std::vector<std::string>& steps,
                                                         int callerInstance) {
  if (steps_) steps_->setSequence_form_steps_callerInstance(flag, form, steps, callerInstance);
}
void DocumentImpl::setMultiSequence(bool flag, const std::string& form,
                                    const std::string& summaryStep,
                                    const std::vector<std::string>& steps,
                                    int callerInstance) {
  if (steps_) steps_->setMultiSequence(flag, form, summaryStep, steps, callerInstance);
}

SuiteCataloguePtr DocumentImpl::catalogue() const {
  return ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
}

// ---- application constants and system values ----------------------------------------------

std::string DocumentImpl::softwareReleaseDate() {
  struct stat st {};
  if (stat("/proc/self/exe", &st) != 0) return {};
  std::time_t t = st.st_mtime;
  std::tm tm {};
  if (!gmtime_r(&t, &tm)) return {};
  CivilDate d;
  d.year = tm.tm_year + 1900;
  d.month = tm.tm_mon + 1;
  d.day = tm.tm_mday;
  return DateConversions::dateTimeToYYYYNoOfDaysString(d);
}

void DocumentImpl::updateAppConstants(bool /*fileOpening*/) {
  setSystemValue_value("YOR", std::to_string(RuntimeOptions::yor()));
  setSystemValue_value("FormsVersion", OptionsMgr::formsVersion());
  setSystemValue_value("FormsBuild", "27");
  setSystemValue_value("FederalApprovalNo", "KQ58");
  setAppSystemValue_withValue("SoftwareReleaseDate", softwareReleaseDate());
  setAppSystemValue_withValue("JulianDate", DateConversions::julianDateStr());
  setAppSystemValue_withValue("QuebecSN", QSN::QuebecSN());
  setAppSystemValue_withValue("Language", RuntimeOptions::isEnglish() ? "0" : "1");
  setAppSystemValue_withValue("bProfessional", "0");
  setAppSystemValue_withValue("ProductCode", "072K");
  setSystemValue_value("QuebecApprovalNo", "MV47-LB86");
}

void DocumentImpl::setAppSystemValue_withValue(const std::string& name, const std::optional<std::string>& text) {
  consts_->setSystemValue_Value(name, text);
  noteValueChange();
  setDirty(true);
}

void DocumentImpl::setSystemValue_value(const std::string& name, const std::optional<std::string>& text) {
  setAppSystemValue_withValue(name, text);
}

void DocumentImpl::setSystemValueAndRaise_value(const std::string& name, const std::optional<std::string>& text) {
  setAppSystemValue_withValue(name, text);
  updateComboDisplayText();
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  forceExecution();
  EventManager::notifyCellUpdate(*this, std::string("ID"), name, 0);
}

Decimal DocumentImpl::systemValue(const std::string& name) { return consts_->systemValue(name); }
std::string DocumentImpl::systemText(const std::string& name) {
  if (name == "DocumentID") return documentID();  // made on first use
  return consts_->systemText(name);
}
std::string DocumentImpl::systemText_defValue(const std::string& name, const std::string& def) {
  return consts_->systemText_Default(name, def);
}
Decimal DocumentImpl::systemValue_defValue(const std::string& name, double def) {
  return consts_->systemValue_Default(name, Decimal::fromDouble(def));
}

void DocumentImpl::setHeaderValue_hasFiled(TaxHeaderCode code, const std::string& text) {
  setAppSystemValue_withValue(ReturnData::systemVariableFromTaxHeader(code), text);
}

std::string DocumentImpl::headerValue(TaxHeaderCode code) {
  return systemText(ReturnData::systemVariableFromTaxHeader(code));
}

// ---- identification ---------------------------------------------------------------------

std::vector<ScriptDocument*> DocumentImpl::scriptDocumentsForId(const std::string& documentID) {
  std::vector<ScriptDocument*> out;
  auto docs = std::dynamic_pointer_cast<Documents>(ServiceContainer::container().documents());
  if (docs) {
    if (auto pair = docs->findRelatedDocumentById(documentID))
      for (auto& d : pair->documents()) out.push_back(&d->scriptDocument());
  }
  if (out.empty() && documentID == this->documentID()) out.push_back(this);
  return out;
}

std::string DocumentImpl::documentID() {
  std::string id = consts_->systemText("DocumentID");
  if (id.empty()) {
    id = Helperkit::UUIDString();
    consts_->setSystemText_Value("DocumentID", id);
  }
  return id;
}

std::string DocumentImpl::tempName(const std::string& documentID) {
  auto& names = tempNames();
  auto it = names.find(documentID);
  if (it == names.end()) it = names.emplace(documentID, static_cast<int>(names.size()) + 1).first;
  return "Temp " + std::to_string(it->second);
}

void DocumentImpl::updateComboDisplayText() {
  std::string name = lastName();
  std::string bn = documentDisplayID();
  comboDisplayText_ = name + (name.empty() ? " " : "") + "[" + (bn.empty() ? tempName(documentID()) : bn) + "]";
}

std::string DocumentImpl::comboDisplayText() {
  updateComboDisplayText();
  return comboDisplayText_;
}

// ---- return figures -----------------------------------------------------------------------

namespace {

Decimal numberOf(const TaxValuePtr& v) { return v ? v->doubleValue() : Decimal(); }

}  // namespace

bool DocumentImpl::tpSharingPension() { return value_element("PSplit", "PSplit_2")->boolValue(); }
Decimal DocumentImpl::netIncome() {
  return numberOf(value_element("T1_4", "NIG")) + numberOf(value_element("T1_4Q", "NIQ"));
}
Decimal DocumentImpl::trMaximumSplit() { return numberOf(value_element("PSplit", "TRmaximumsplit")); }
Decimal DocumentImpl::electedSplit() { return numberOf(value_element("PSplit", "PSplit_10")); }
Decimal DocumentImpl::qElectedSplit() { return numberOf(value_element("PSplit", "PSplit_12")); }

Decimal DocumentImpl::totalPayable() {
  for (auto [page, cell] : {std::pair{"T1_5", "TotalPayableG"}, std::pair{"T1_5Q", "TotalPayableQ"},
       std::pair{"T1_5O", "TotalPayableO"}, std::pair{"T1_4N", "TotalPayableN"}})
    if (pageToFormName_.count(page)) return numberOf(value_element(page, cell));
  return Decimal();
}

Decimal DocumentImpl::balanceDue() {
  for (auto [page, cell] : {std::pair{"T1_5", "BalanceDueG"}, std::pair{"T1_5Q", "BalanceDueQ"},
       std::pair{"T1_5O", "BalanceDueO"}, std::pair{"T1_4N", "BalanceDueN"},
       std::pair{"T1_5Y", "BalanceDueY"}})
    if (pageToFormName_.count(page)) return numberOf(value_element(page, cell));
  return Decimal();
}

Decimal DocumentImpl::refund() {
  for (auto [page, cell] : {std::pair{"T1_5", "RefundG"}, std::pair{"T1_5Q", "RefundQ"}, std::pair{"T1_5O", "RefundO"},
       std::pair{"T1_4N", "RefundN"}, std::pair{"T1_5Y", "RefundY"}})
    if (pageToFormName_.count(page)) return numberOf(value_element(page, cell));
  return Decimal();
}

Decimal DocumentImpl::taxableIncome() {
  return provinceCode() == "13" ? numberOf(value_element("T1_4Q", "TaxableIncomeQ"))
                                : numberOf(value_element("T1_4", "TaxableIncomeG"));
}

// ---- changes ------------------------------------------------------------------------------

void DocumentImpl::setDirty(bool dirty) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  dirty_ = dirty;
}

// ---- cell access --------------------------------------------------------------------------

FormDocElement* DocumentImpl::formOfPage(const std::string& page) {
  auto form = findFormName(page);
  return form ? findForm(*form) : nullptr;
}

TaxValuePtr DocumentImpl::value_element(const std::string& page, const std::string& element) {
  FormDocElement* form = formOfPage(page);
  if (!form || form->instanceCount() == 0) return TaxValue::initNil();
  TaxValuePtr v = form->value_instance_elementName(page, form->instanceCount() - 1, element);
  return v ? v : TaxValue::initNil();
}

TaxValuePtr DocumentImpl::valueForInstance_instance_element(const std::string& page, int instance,
                                                            const std::string& element) {
  if (instance == -1) return TaxValue::initNil();
  FormDocElement* form = formOfPage(page);
  if (!form) return TaxValue::initNil();
  TaxValuePtr v = form->value_instance_elementName(page, instance, element);
  return v ? v : TaxValue::initNil();
}

TaxValuePtr DocumentImpl::rawValue_instance_element(const std::string& page, int instance,
                                                    const std::string& element) {
  if (instance == -1) return nullptr;
  FormDocElement* form = formOfPage(page);
  return form ? form->rawValue_instance_elementName(page, instance, element) : nullptr;
}

TaxValuePtr DocumentImpl::data_datasource_recNumber_fieldNumber(const std::string& page, const std::string& group,
                                                               int record, int field) {
  FormDocElement* form = formOfPage(page);
  TaxValuePtr v = form ? form->data_datasource_recNumber_fieldNumber(page, group, record, field) : nullptr;
  return v ? v : TaxValue::initNil();
}

bool DocumentImpl::isValueEnteredOnPage(const std::string& page,
                                        const std::string& element, int instance,
                                        bool checkCyclic) {
  FormDocElement* form = formOfPage(page);
  return form && form->isCopyValueEntered(page, instance, element, checkCyclic);
}

void DocumentImpl::setupLink_element_linkNode_linkNodeType(const std::string& page, const std::string& element,
                                                           const LinkNodePtr& node, int type) {
  if (FormDocElement* form = formOfPage(page)) form->setupLink_element_linkNode_linkNodeType(page, element, node, type);
}

void DocumentImpl::setValue_instance_element_value(const std::string& page, int instance, const std::string& element,
                                                   const TaxValuePtr& value) {
  FormDocElement* form = formOfPage(page);
  if (!form) return;
  form->setCopyValue(page, instance, element, value, true);
  setDirty(true);
}

void DocumentImpl::setElementValue(const std::string& page, int instance,
                                   const std::string& element,
                                   const TaxValuePtr& value, bool overridden) {
  auto formName = findFormName(page);
  if (!formName || formName->empty()) return;
  if (!isFormLoaded(*formName)) includeForm(*formName);
  FormDocElement* form = findForm(*formName);
  if (!form) return;
  form->setCopyValue(page, instance, element, value, overridden);
  setDirty(true);
  EventManager::notifyCellUpdate(*this, page, element, instance);
}

double DocumentImpl::lookUp_forTable(double key, double table) {
  auto loader = ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
  return loader ? loader->lookUp_tableId(key, table) : 0;
}

std::string DocumentImpl::caisText(const std::string& text) {
  auto combos = ServiceContainer::container().service<ComboManager>("ComboManager");
  return combos ? combos->CAISText(text) : std::string();
}

bool DocumentImpl::validateCais_tableid_province(const std::string& text, int tableId, int provinceCode) {
  switch (provinceCode) {
    case 1: case 2: case 3: case 6: case 7: case 9: case 10: break;
    default: return false;
  }
  if (text.empty() || text == "0") return true;
  auto combos = ServiceContainer::container().service<ComboManager>("ComboManager");
  return combos && combos->validateCAIS_provCode_strCAIS(tableId, provinceCode, text);
}

// ---- recalculation hooks ------------------------------------------------------------------------

TaxValuePtr DocumentImpl::executeScript_element(const std::string& name, Scriptable& element) {
  return engine_->execute_scriptableElement_cycleCount(name, element, 0);
}

bool DocumentImpl::setElementDirty_element_fromLinkNode(const std::string& page, const std::string& element,
                                                        bool fromLinkNode) {
  FormDocElement* form = formOfPage(page);
  return form && form->setCellDirty(page, element, fromLinkNode);
}

void DocumentImpl::setReferencesDirty_element_dirtyPages(const std::string& page,
                                                         const std::optional<std::string>& element,
                                                         std::vector<std::string>* dirtyPages) {
  if (auto refs = ServiceContainer::container().referenceManager())
    refs->setReferencesDirty(*this, page, element, dirtyPages);
  executePageFunctions(dirtyPages);
}

CopySet DocumentImpl::setElementDirtyInCopies(const std::string& page, const std::string& element,
                                              const CopySet& copies) {
  FormDocElement* form = formOfPage(page);
  return form ? form->setElementDirtyInCopies(page, element, copies) : CopySet::none();
}

void DocumentImpl::markDependentsInCopies(const std::string& page, const std::optional<std::string>& element,
                                          const CopySet& copies, std::vector<std::string>* dirtyPages,
                                          ReachedPages& reached) {
  if (auto refs = ServiceContainer::container().referenceManager())
    refs->markDependents(*this, page, element, copies, dirtyPages, &reached);
  executePageFunctions(reached);
}

void DocumentImpl::setReferencesDirtyInCopy(const std::string& page, const std::optional<std::string>& element,
                                            int copy, std::vector<std::string>* dirtyPages) {
  FormDocElement* form = formOfPage(page);
  // A copy that the form does not hold (or a caller that names none) changes every copy.
  if (!form || copy < 0 || copy >= form->instanceCount() || (dirtyPages && !dirtyPages->empty())) {
    setReferencesDirty_element_dirtyPages(page, element, dirtyPages);
    return;
  }
  ReachedPages reached;
  markDependentsInCopies(page, element, CopySet::range(copy, copy), dirtyPages, reached);
}

void DocumentImpl::setFormReferencesDirtyForCopies(const std::string& formName, int first, int last) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  FormDocElement* form = findForm(formName);
  if (!form) return;
  if (first < 0 || last < first || last >= form->instanceCount()) {
    setFormReferencesDirty(formName);
    return;
  }
  const CopySet added = CopySet::range(first, last);
  const std::vector<std::string> pages = form->allPageNames();
  std::vector<std::string> dirty = pages;
  ReachedPages reached;
  for (const auto& p : pages) reached.emplace_back(p, added);
  for (const auto& p : pages) markDependentsInCopies(p, std::nullopt, added, &dirty, reached);
  ReachedPages own;
  for (const auto& p : pages)
    for (const auto& [page, copies] : reached)
      if (page == p) own.emplace_back(p, copies);
  executePageFunctions(own);
}

void DocumentImpl::setFormReferencesDirty(const std::string& formName) {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  FormDocElement* form = findForm(formName);
  if (!form) return;
  const std::vector<std::string> pages = form->allPageNames();
  std::vector<std::string> reached = pages;
  for (const auto& p : pages) setReferencesDirty_element_dirtyPages(p, std::nullopt, &reached);
  executePageFunctions(&pages);
}

void DocumentImpl::calculateAll() {
  // Nothing changed since the last one: it would compute the same values again.
  if (calculatedAt_ && calculatedAt_->first == valueChanges_ && calculatedAt_->second == currentExecutionID()) return;
  calculateEverything();
  calculatedAt_ = std::make_pair(valueChanges_, currentExecutionID());
}

void DocumentImpl::calculateEverything() {
  TaxValuePtr noted = TaxValue::initNil();
  for (int pass = 0; pass < 100; ++pass) {
    forceExecution();
    auto forms = formSet_;
    for (auto& [name, form] : forms) form->calculateAll();
    TaxValuePtr now = provinceCode() == "13" ? value_element("T1_4Q", "TaxableIncomeQ")
                                             : value_element("T1_4", "TaxableIncomeG");
    if (now->doubleValue() == noted->doubleValue()) return;
    noted = now->copy();
  }
  logger("documents").warn("calculateAll: taxable income did not settle");
}

void DocumentImpl::updateYourSelf(ScriptDocument& /*doc*/) {
  if (mainUI_) mainUI_->updateCurrentActiveForm();
}

// ---- overrides ----------------------------------------------------------------------------

void DocumentImpl::publishIllegitimateCount(bool appValue) {
  std::string text = std::to_string(illegtimateOverridenCellsCount());
  if (appValue)
    setAppSystemValue_withValue("IllegtimateOverridenCellsCount", text);
  else
    setSystemValue_value("IllegtimateOverridenCellsCount", text);
}

void DocumentImpl::addOverriddenCell(
    const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
    bool legitimate) {
  if (!isFormLoaded(form) || !pageDoc || pageDoc->instance() < 0) return;
  OverrideRegistry& r = legitimate ? legOverriddenElements_ : illegOverriddenElements_;
  r[form][pageDoc->instance()][page].insert(element);
  if (!legitimate) publishIllegitimateCount(false);
}

void DocumentImpl::removeOverriddenCell(
    const std::string& form, const std::string& page, const std::string& element, PageDocument* pageDoc,
    bool legitimate) {
  if (!isFormLoaded(form)) return;
  OverrideRegistry& r = legitimate ? legOverriddenElements_ : illegOverriddenElements_;
  int i = pageDoc ? pageDoc->instance() : 0;
  auto f = r.find(form);
  if (f != r.end()) {
    auto in = f->second.find(i);
    if (in != f->second.end()) {
      auto pg = in->second.find(page);
      if (pg != in->second.end()) {
        pg->second.erase(element);
        if (pg->second.empty()) in->second.erase(pg);
        if (in->second.empty()) f->second.erase(in);
        if (f->second.empty()) r.erase(f);
      }
    }
  }
  publishIllegitimateCount(false);
}

void DocumentImpl::removeOverriddenFrom_forForm_instance(OverrideRegistry& registry, const std::string& form,
                                                         int instance) {
  auto f = registry.find(form);
  if (f == registry.end()) return;
  auto& copies = f->second;
  copies.erase(instance);
  // Later copies move down by one, as the form renumbers them.
  std::map<int, std::map<std::string, std::set<std::string>>> next;
  for (auto& [k, pages] : copies) next[k > instance ? k - 1 : k] = std::move(pages);
  copies = std::move(next);
}

void DocumentImpl::removeOverriddenForForm_instance(const std::string& form, int instance) {
  removeOverriddenFrom_forForm_instance(legOverriddenElements_, form, instance);
  removeOverriddenFrom_forForm_instance(illegOverriddenElements_, form, instance);
  publishIllegitimateCount(true);
}

bool DocumentImpl::hasOverridesForForm(const std::string& form) const {
  auto has = [&](const OverrideRegistry& r) {
    auto f = r.find(form);
    return f != r.end() && !f->second.empty();
  };
  return has(legOverriddenElements_) || has(illegOverriddenElements_);
}

int DocumentImpl::illegtimateOverridenCellsCount() const {
  int n = 0;
  for (const auto& [form, copies] : illegOverriddenElements_)
    for (const auto& [i, pages] : copies)
      for (const auto& [page, cells] : pages) n += static_cast<int>(cells.size());
  return n;
}

std::vector<BaseDocElement*> DocumentImpl::allOverrides(const OverrideRegistry& registry) const {
  std::vector<BaseDocElement*> out;
  for (const auto& [formName, copies] : registry) {
    FormDocElement* form = findForm(formName);
    if (!form) continue;
    for (const auto& [i, pages] : copies)
      for (const auto& [pageName, cells] : pages) {
        PageDocument* page = form->findElementInstance(pageName, i);
        if (!page) continue;
        for (const auto& cell : cells)
          if (BaseDocElement* e = page->findElementInstance(cell, i)) out.push_back(e);
      }
  }
  return out;
}

void DocumentImpl::removeAllOverrides() {
  auto cells = allOverrides(illegOverriddenElements_);
  auto legit = allOverrides(legOverriddenElements_);
  cells.insert(cells.end(), legit.begin(), legit.end());
  for (BaseDocElement* e : cells) e->setValue(TaxValue::initNil());
  if (cells.empty()) return;
  forceExecution();
  EventManager::notifyCellUpdate(*this, std::nullopt, std::nullopt, 0);
}

// ---- page functions -------------------------------------------------------------------------

void DocumentImpl::registerPageFunction_instance(NullDocElement* element, int instance) {
  if (!element || !element->parent()) return;
  pageFunctions_[element->parent()->name()][instance].push_back(element);
}

void DocumentImpl::executePageFunctions() {
  std::vector<std::string> pages;
  for (const auto& [page, copies] : pageFunctions_) pages.push_back(page);
  executePageFunctions(&pages);
}

void DocumentImpl::executePageFunctions(const std::vector<std::string>* pages) {
  if (!pages) return;
  const std::vector<std::string> list = *pages;  // scripts may add to the caller's list
  for (const auto& page : list) {
    auto p = pageFunctions_.find(page);
    if (p == pageFunctions_.end()) continue;
    std::vector<int> copies;
    for (const auto& [i, cells] : p->second) copies.push_back(i);
    for (int i : copies) {
      auto pi = pageFunctions_.find(page);
      if (pi == pageFunctions_.end()) break;
      auto ci = pi->second.find(i);
      if (ci == pi->second.end()) continue;
      const std::vector<NullDocElement*> cells = ci->second;
      for (NullDocElement* cell : cells) {
        // A script run earlier in this walk may have removed the cell's page: run only
        // cells that are still registered.
        auto again = pageFunctions_.find(page);
        if (again == pageFunctions_.end()) break;
        auto copy = again->second.find(i);
        if (copy == again->second.end()) break;
        if (std::find(copy->second.begin(), copy->second.end(), cell) == copy->second.end()) continue;
        cell->value();
      }
    }
  }
}

void DocumentImpl::executePageFunctions(const ReachedPages& pages) {
  const ReachedPages list = pages;  // scripts may add to the caller's list
  for (const auto& [page, reachedCopies] : list) {
    auto p = pageFunctions_.find(page);
    if (p == pageFunctions_.end()) continue;
    std::vector<int> copies;
    for (const auto& [i, cells] : p->second)
      if (reachedCopies.contains(i)) copies.push_back(i);
    for (int i : copies) {
      auto pi = pageFunctions_.find(page);
      if (pi == pageFunctions_.end()) break;
      auto ci = pi->second.find(i);
      if (ci == pi->second.end()) continue;
      const std::vector<NullDocElement*> cells = ci->second;
      for (NullDocElement* cell : cells) {
        auto again = pageFunctions_.find(page);
        if (again == pageFunctions_.end()) break;
        auto copy = again->second.find(i);
        if (copy == again->second.end()) break;
        if (std::find(copy->second.begin(), copy->second.end(), cell) == copy->second.end()) continue;
        cell->value();
      }
    }
  }
}

void DocumentImpl::removePageFunctions_forInstance(const std::string& page, int instance) {
  auto p = pageFunctions_.find(page);
  if (p == pageFunctions_.end()) return;
  std::map<int, std::vector<NullDocElement*>> next;
  for (auto& [k, cells] : p->second) {
    if (k < instance)
      next[k] = std::move(cells);
    else if (k > instance)
      next[k - 1] = std::move(cells);
  }
  if (next.empty())
    pageFunctions_.erase(p);
  else
    p->second = std::move(next);
}

// ---- diagnostics ----------------------------------------------------------------------------

void DocumentImpl::registerCopyDiagnostics(const std::string& page,
                                           const std::vector<DiagnosticInfoArgs>& diags,
                                           int instance) {
  auto text = [](const std::string& s) -> OptText { return s.empty() ? OptText() : OptText(s); };
  std::vector<DiagnosticInfoPtr> list;
  for (const auto& d : diags) {
    auto rec = std::make_shared<DiagnosticInfoImpl>(d.Identifier, text(d.Form), text(d.Page), text(d.Script), instance,
                                                    text(d.Severity), text(d.Category), text(d.Title),
                                                    text(d.FTitle.empty() ? d.Title : d.FTitle), text(d.Desc),
                                                    text(d.FDesc));
    for (const auto& t : d.targets)
      rec->targets().push_back(std::make_shared<TargetInfoImpl>(text(t.SuggestedAction), text(t.FSuggestedAction),
                                                                text(t.PageLink), text(t.ElementLink)));
    list.push_back(std::move(rec));
  }
  errMan_->registerCopyDiagnostics(page, std::move(list), instance);
}

void DocumentImpl::unRegisterPageDiagnostics_instance(const std::string& page, int instance) {
  errMan_->unRegisterPageDiagnostics_instance(page, instance);
}

// ---- forms, pages and copies -------------------------------------------------------------------

std::vector<FormDocElementPtr> DocumentImpl::loadForms_generateView_stepMode(
    const std::vector<FormCataloguePtr>& entries, bool generateView, bool stepMode) {
  std::vector<FormDocElementPtr> out;
  for (const auto& e : entries)
    if (auto f = loadForm_Instance_generateView_stepMode(e, 0, generateView, stepMode)) out.push_back(f);
  return out;
}

FormDocElementPtr DocumentImpl::loadForm_Instance_generateView_stepMode(const FormCataloguePtr& entry, int /*instance*/,
                                                                        bool generateView, bool stepMode) {
  if (!entry) return nullptr;
  auto it = formSet_.find(entry->name());
  if (it != formSet_.end()) return it->second;
  auto form = std::make_shared<FormDocElement>(static_cast<Document*>(this), entry->bAllowMultipleInstances(),
                                               entry->name());
  form->setFormCatalogue(std::make_shared<CatalogueEntryInfo>(entry));
  std::shared_ptr<FormViewElement> view;
  if (generateView && mainUI_)
    view = mainUI_->formViewFor(
        *this, *form, entry->bAllowMultipleInstances(), entry->visible(),
        static_cast<int>(entry->pageInForm().size()), stepMode);
  form->setFormViewElement(view);
  formSet_[entry->name()] = form;
  noteValueChange();
  loadPagesForForm_formview_pages_instance(*form, view.get(), entry->allPageNames(), 0);
  if (auto docs = openReturns())
    docs->setupSpouseLinkingFormForm_formElement(*this, LoadedFormInfo{form->name(), form->allPageNames(),
                                                 form->multiple()});
  setFormReferencesDirty(form->name());
  return form;
}

void DocumentImpl::loadPagesForForm_formview_pages_instance(FormDocElement& form, FormViewElement* view,
                                                            const std::vector<std::string>& pages, int instance) {
  for (const auto& pageName : pages) {
    auto page = GenHelper::shared().buildPage(*this, pageName, view != nullptr, instance, &form);
    if (!page) continue;  // logged by the builder
    if (!page->pageObj()) page->setPageObj(ServiceContainer::boundClass(pageName));
    form.addInnerElement_Instance(page, instance);
    if (view && (view->isVisibleForm() || form.name() == "BCR_2") && page->pageView())
      view->addPage_Instance(page->pageView(), instance);
    if (instance == 0) pageToFormName_[pageName] = form.name();
    if (auto refs = ServiceContainer::container().referenceManager()) refs->loadPageRefs(pageName);
  }
}

std::optional<std::string> DocumentImpl::findFormName(const std::string& name) {
  if (auto it = pageToFormName_.find(name); it != pageToFormName_.end()) return it->second;
  if (formSet_.count(name)) return name;
  auto cat = catalogue();
  if (!cat) return std::nullopt;
  std::string found = cat->findformName_pageName_nrProvOfReturn(province(), name, nonResiProvince());
  if (!found.empty()) return found;
  if (cat->formForProvince_formID_nrProvOfReturn(province(), name, nonResiProvince())) return name;
  return std::nullopt;
}

FormDocElement* DocumentImpl::findForm(const std::string& formName) const {
  if (formName.empty()) return nullptr;
  auto it = formSet_.find(formName);
  return it == formSet_.end() ? nullptr : it->second.get();
}

std::optional<std::vector<std::string>> DocumentImpl::allPageNames(const std::string& formName) const {
  FormDocElement* form = findForm(formName);
  if (!form) return std::nullopt;
  return form->allPageNames();
}

void DocumentImpl::includeForm(const std::string& formName) {
  if (isFormLoaded(formName)) return;
  auto cat = catalogue();
  if (!cat) return;
  for (const auto& e : cat->allFormsForProvince_nrProvOfReturn(province(), nonResiProvince())) {
    if (e->name() != formName) continue;
    loadForm_Instance_generateView_stepMode(e, 0, true, false);
    setDirty(true);
    return;
  }
}

bool DocumentImpl::includePage(const std::string& pageName) {
  static const std::pair<const char*, const char*> exclusive[] = {{"T1159", "T1_1N"}, {"T1_1N", "T1159"}};
  for (auto [page, other] : exclusive)
    if (pageName == page)
      if (auto it = pageToFormName_.find(other); it != pageToFormName_.end())
        removeForm_mode_runPageFunctions(it->second, 1, true);
  auto form = findFormName(pageName);
  if (!form || form->empty()) return false;
  if (isFormLoaded(*form)) return true;
  includeForm(*form);
  setFormReferencesDirty(*form);
  return isFormLoaded(*form);
}

bool DocumentImpl::includeFormInstance_instance(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  if (!form->includeFormInstance(instance)) return false;
  setDirty(true);
  return true;
}

bool DocumentImpl::includeInstance_instance(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  const int first = form->instanceCount();
  if (!form->includeFormInstance(instance)) return false;
  // The earlier copies ran theirs already as far as the new ones reached them.
  ReachedPages added;
  for (const auto& p : form->allPageNames()) added.emplace_back(p, CopySet::range(first, form->instanceCount() - 1));
  executePageFunctions(added);
  setDirty(true);
  return true;
}

bool DocumentImpl::includePageInstance_instance(const std::string& pageName, int instance) {
  auto form = findFormName(pageName);
  if (form && !form->empty()) includeFormInstance_instance(*form, instance);
  return false;
}

bool DocumentImpl::includeMultiples_instance(const std::string& pageName, int copies) {
  return includePageInstance_instance(pageName, copies > 0 ? copies - 1 : copies);
}

FormDocElement* DocumentImpl::formDocument_addedThroughSteps(const std::string& name, bool* addedThroughSteps) {
  auto formName = findFormName(name);
  if (!formName || formName->empty()) {
    logger("documents").warn("Missing form or page:{}", name);
    return nullptr;
  }
  if (FormDocElement* form = findForm(*formName)) {
    if (addedThroughSteps) *addedThroughSteps = stepAdded(*form);
    return form;
  }
  includeForm(*formName);
  FormDocElement* form = findForm(*formName);
  if (form) {
    auto steps = form->includedThroughStep() ? form->includedThroughStep() : std::make_shared<AddedThroughStepsMap>();
    (*steps)["0"] = true;
    form->setIncludedThroughStep(steps);
  }
  if (addedThroughSteps) *addedThroughSteps = true;
  return form;
}

void DocumentImpl::removeForm_mode_runPageFunctions(const std::string& formName, int mode, bool runPageFunctions) {
  auto it = formSet_.find(formName);
  if (it == formSet_.end()) return;
  if (mode == 2 && !stepAdded(*it->second)) return;
  it->second->raiseFormChangeEvent_instance(FormChangeEventInfo::FormRemoved, 0);
  FormDocElementPtr form = it->second;  // alive to the end of this operation
  formSet_.erase(it);
  noteValueChange();
  form->removeAllOverridenCells();
  // Whatever the renumbering left behind goes too: no record of a removed form remains.
  legOverriddenElements_.erase(formName);
  illegOverriddenElements_.erase(formName);
  publishIllegitimateCount(true);
  const std::vector<std::string> pages = form->allPageNames();
  for (const auto& p : pages) {
    errMan_->unRegisterPageDiagnostics(p);
    pageFunctions_.erase(p);
  }
  form->removeLinking();
  for (const auto& p : pages) setReferencesDirty_element_dirtyPages(p, std::nullopt, nullptr);
  if (runPageFunctions) {
    executePageFunctions();
    setDirty(true);
  }
}

bool DocumentImpl::removeForm(const std::string& formName) {
  removeForm_mode_runPageFunctions(formName, 2, true);
  return !isFormLoaded(formName);
}

bool DocumentImpl::removeFormInstance_instance(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  form->removeInstance(instance);
  return true;
}

int DocumentImpl::formInstanceCount(const std::string& name) {
  std::string formName = name;
  if (!formSet_.count(formName)) {
    auto found = findFormName(name);
    if (!found) return 0;
    formName = *found;
  }
  FormDocElement* form = findForm(formName);
  return form ? form->instanceCount() : 0;
}

int DocumentImpl::instanceCount(const std::string& name) {
  auto found = formSet_.count(name) ? std::optional<std::string>(name) : findFormName(name);
  if (!found || found->empty()) return 0;
  FormDocElement* form = findForm(*found);
  return form ? form->instanceCount() : 0;
}

std::vector<std::string> DocumentImpl::formNames() {
  std::vector<std::string> out;
  for (const auto& [name, form] : formSet_) out.push_back(name);
  return out;
}

bool DocumentImpl::ifForm(const std::string& name) {
  auto found = findFormName(name);
  if (!found) return false;
  FormDocElement* form = findForm(*found);
  return form && form->isValidForm(0);
}

std::shared_ptr<FormViewElement> DocumentImpl::addSlipToReturn_addedThroughSteps(const std::string& formName,
                                                                                 bool* addedThroughSteps) {
  FormDocElement* form = findForm(formName);
  if (!form) form = formDocument_addedThroughSteps(formName, addedThroughSteps);
  if (!form || !mainUI_) return nullptr;
  auto entry = entryOf(*form);
  const std::vector<std::string> pages = form->allPageNames();
  auto view = mainUI_->formViewFor(
      *this, *form, entry ? entry->bAllowMultipleInstances() : form->multiple(), entry ? entry->visible() : true,
      static_cast<int>(pages.size()), true);
  if (!view) return nullptr;
  GenHelper& builder = GenHelper::shared();
  for (int i = 0; i < form->instanceCount(); ++i) {
    for (const auto& page : pages) {
      std::shared_ptr<PageViewSpec> pageView;
      {
        builder.startStepViewLoading(page, i, form);
        GenHelper::BuildScope scope(builder);
        auto cls = ServiceContainer::boundClass(page);
        const std::string op = page + "_Func:";
        if (cls && cls->respondsTo(op))
          cls->perform(op, OpArgs{std::any(static_cast<PageBuilder*>(&builder)), std::any(static_cast<Document*>(this))});
        pageView = builder.summaryPageView();
      }
      if (pageView) view->addPage_Instance(pageView, i);
    }
  }
  view->updateView();
  return view;
}

std::shared_ptr<PageDocument> DocumentImpl::loadStepDocument_instance(const std::string& page, int instance) {
  auto doc = GenHelper::shared().buildPage(*this, page, true, instance, nullptr);
  if (!doc) return nullptr;
  if (!doc->pageObj()) doc->setPageObj(ServiceContainer::boundClass(page));
  if (auto refs = ServiceContainer::container().referenceManager()) refs->loadPageRefs(page);
  return doc;
}

std::shared_ptr<PageViewSpec> DocumentImpl::pageViewForSteps_formDoc_instance(const std::string& page,
                                                                              FormDocElement& form, int instance) {
  if (form.instanceCount() < instance) return nullptr;
  return GenHelper::shared().buildPageView(*this, page, instance, &form);
}

void DocumentImpl::unlinkForms() {
  for (auto& [name, form] : formSet_) form->unLinkForm();
}

std::vector<LoadedFormInfo> DocumentImpl::loadedFormsInfo() {
  std::vector<LoadedFormInfo> out;
  for (auto& [name, form] : formSet_) out.push_back({name, form->allPageNames(), form->multiple()});
  return out;
}

void DocumentImpl::focusElement_element_instance(const std::string& page, const std::string& element, int instance) {
  auto formName = findFormName(page);
  if (!formName || formName->empty()) return;
  if (!isFormLoaded(*formName)) {
    includeForm(*formName);
    if (!isFormLoaded(*formName)) return;
  }
  FormDocElement* form = findForm(*formName);
  PageDocument* pageDoc = form->findElementInstance(page, instance);
  if (!pageDoc || !pageDoc->findElementInstance(element, 0)) return;
  if (mainUI_) mainUI_->focusElement(documentID(), *formName, page, element);
}

// ---- barcodes ------------------------------------------------------------------------------

void DocumentImpl::setPrintBarCode(bool b) {
  if (b) {
    if (FormDocElement* form = findForm("BCR_2"))
      if (FormViewElement* view = form->formViewElement()) view->updateView();
    printBarCode_ = true;
    resetBarCode();
    return;
  }
  printBarCode_ = false;
}

TaxImagePtr DocumentImpl::pdfImage_isPrinting(int index, bool isPrinting) {
  if (!bcItem_ && mainUI_) bcItem_ = mainUI_->barCodeItemForDocument(*this);
  return bcItem_ ? bcItem_->barcodeItemAtIndex_pi(index, isPrinting) : nullptr;
}

// ---- saving and loading ------------------------------------------------------------------------

void DocumentImpl::ensureDCN() {
  std::string dcn = systemText("DCN");
  std::string efile = preparerEfileNumber_ ? preparerEfileNumber_() : std::string();
  std::string upper = efile;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A number is made only with a preparer's number to make it from.
  if (!efile.empty() && (dcn.size() != 13 || dcn.compare(0, 5, upper) != 0))
    dcn = DCNGen::dcnFromSIN_andEfilerNo(sin(), efile);
  consts_->setSystemValue_Value("DCN", dcn);
  setDirty(true);
}

void DocumentImpl::save(Saveable& cursor) {
  ensureDCN();
  saveDataToSaveable(cursor);
}

void DocumentImpl::saveDataToSaveable(Saveable& cursor) {
  cursor.startNewReturn();
  for (const auto& [name, text] : consts_->constantsToSave())
    if (name != "FormsVersion") cursor.addEnvironmentValues_withValue(name, text);
  cursor.addEnvironmentValues_withValue("FormsVersion", OptionsMgr::formsVersion());
  for (const auto& [name, form] : formSet_) {
    bool visible = mainUI_ ? mainUI_->isFormVisibleInTabs(name) : true;
    cursor.startFormDataInTab(name, visible, form->includedThroughStep());
    form->save_Instance(cursor, -1);
    cursor.endFormData();
  }
  if (steps_) steps_->saveSteps(cursor);
}

void DocumentImpl::loadForm_fromLoadable(const std::string& formName, Loadable& cursor) {
  FormDocElement* form = findForm(formName);
  if (!form) return;
  cursor.startFormData(formName);
  form->load_Instance(cursor, 0);
  cursor.endFormData();
  // Forms read without views do not file their overrides themselves: file every cell read
  // back as overridden in the registry that typing the override files it in.
  for (const auto& [copy, pages] : form->innerElements())
    for (const auto& [pageName, page] : pages) {
      if (!page) continue;
      for (const auto& [cellName, cell] : page->elements()) {
        if (!cell || !cell->overRidden()) continue;
        bool legitimate = false;
        if (!filesOverride(*cell, &legitimate)) continue;
        addOverriddenCell(cell->registryFormName(), pageName,
                          cellName, page.get(), legitimate);
      }
    }
  setAppSystemValue_withValue("SoftwareReleaseDate", softwareReleaseDate());
}

}  // namespace ld
