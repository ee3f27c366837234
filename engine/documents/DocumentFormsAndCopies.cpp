/*
 * Loads, finds, copies and removes the forms of one open return. A request names a page or a form:
 * findFormName turns it into a form name, includeForm looks for the catalogue entry, loadFormCopy
 * makes the form and loadFormPages builds its pages. The methods share formSet_, which owns the
 * loaded forms by name, and pageToFormName_, which leads from a page to its form. Removal erases
 * the form from formSet_ but leaves pageToFormName_ alone, so an entry there is no proof that the
 * form is loaded. Changes to the set of forms are also noted on the layout, value and environment
 * counters, so that kept look-ups and results are not reused.
 */
#include "engine/documents/DocumentImpl.h"

#include "engine/documents/Documents.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/RefMan.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The catalogue entry of a form, as the form reads it.
class CatalogueEntryInfo : public FormCatalogueInfo {
public:
  // The entry must not be null, since the methods below use it unchecked; loadFormCopy turns a
  // null entry away before it gets here.
  explicit CatalogueEntryInfo(FormCataloguePtr entry) : entry_(std::move(entry)) {}
  std::string title() const override { return entry_->title(); }
  std::string description() const override { return entry_->description(); }
  std::vector<std::string> allPageNames() const override { return entry_->allPageNames(); }
  const FormCataloguePtr& entry() const { return entry_; }

private:
  FormCataloguePtr entry_;
};

// Null when the form's catalogue information is absent or of another class; addSlipToReturn then
// falls back on what the form itself knows.
FormCataloguePtr entryOf(const FormDocElement& form) {
  auto* info = dynamic_cast<CatalogueEntryInfo*>(form.formCatalogue().get());
  return info ? info->entry() : nullptr;
}

std::shared_ptr<Documents> openReturns() { return ServiceContainer::container().service<Documents>("Documents"); }

// Reads the mark that formDocument sets under the key "0". No map, no such key or a false value
// all mean that the steps did not add the form.
bool stepAdded(const FormDocElement& form) {
  const auto& steps = form.includedThroughStep();
  if (!steps) return false;
  auto it = steps->find("0");
  return it != steps->end() && it->second;
}

}  // namespace

// ---- forms, pages and copies -------------------------------------------------------------------

SuiteCataloguePtr DocumentImpl::catalogue() const {
  return ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
}

// Null entries are skipped, so the result can be shorter than the list. A form already loaded is
// returned again, and an entry listed twice gives the same form twice.
std::vector<FormDocElementPtr> DocumentImpl::loadForms(
    const std::vector<FormCataloguePtr>& entries, bool generateView, bool stepMode) {
  std::vector<FormDocElementPtr> out;
  for (const auto& e : entries)
    if (auto f = loadFormCopy(e, 0, generateView, stepMode)) out.push_back(f);
  return out;
}

FormDocElementPtr DocumentImpl::loadFormCopy(const FormCataloguePtr& entry, int /*instance*/,
                                             bool generateView, bool stepMode) {
  if (!entry) return nullptr;
  auto it = formSet_.find(entry->name());
  // A loaded form is returned as it stands: generateView and stepMode have no effect on it, and no
  // further copy is made.
  if (it != formSet_.end()) return it->second;
  auto form = std::make_shared<FormDocElement>(static_cast<Document*>(this), entry->bAllowMultipleInstances(),
                                               entry->name());
  form->setFormCatalogue(std::make_shared<CatalogueEntryInfo>(entry));
  std::shared_ptr<FormViewElement> view;
  // Without a main UI the view stays null, and the null view passed to loadFormPages makes it
  // build the pages without views.
  if (generateView && mainUI_)
    view = mainUI_->formViewFor(
        *this, *form, entry->bAllowMultipleInstances(), entry->visible(),
        static_cast<int>(entry->pageInForm().size()), stepMode);
  form->setFormViewElement(view);
  // The form is entered in the set before its pages are built, so that a look-up by form name
  // during the building already finds it.
  formSet_[entry->name()] = form;
  noteCellLayoutChange();
  noteValueChange();
  noteEnvironmentChange();
  loadFormPages(*form, view.get(), entry->allPageNames(), 0);
  // Linking comes after the pages are loaded, because the information handed over lists the form's
  // page names.
  if (auto docs = openReturns())
    docs->setupSpouseLinkingForm(*this, LoadedFormInfo{form->name(), form->allPageNames(),
                                 form->multiple()});
  setFormReferencesDirty(form->name());
  return form;
}

void DocumentImpl::loadFormPages(FormDocElement& form, FormViewElement* view,
                                 const std::vector<std::string>& pages, int instance) {
  for (const auto& pageName : pages) {
    auto page = GenHelper::shared().buildPage(*this, pageName, view != nullptr, instance, &form);
    // A page that cannot be built leaves the rest of the form in place; it gets no entry in
    // pageToFormName_.
    if (!page) continue;  // logged by the builder
    // A class the builder has already set is kept; the one bound to the page name only fills the
    // gap.
    if (!page->pageObj()) page->setPageObj(ServiceContainer::boundClass(pageName));
    form.addInnerElement(page, instance);
    // BCR_2 gets its page views even when its form is not visible: setPrintBarCode redraws the
    // view of that form.
    if (view && (view->isVisibleForm() || form.name() == "BCR_2") && page->pageView())
      view->addPageView(page->pageView(), instance);
    // The map knows no copies, so the first copy's entry serves the later ones too.
    if (instance == 0) pageToFormName_[pageName] = form.name();
    // Noted page by page, so that a look-up kept while this form is still filling up is not
    // trusted after the next page arrives.
    noteCellLayoutChange();
    if (auto refs = ServiceContainer::container().referenceManager()) refs->loadPageRefs(pageName);
  }
}

// Tries the loaded pages, then the loaded forms, then the catalogue's pages and at last its forms
// for the province. A name that is both a page and a form therefore resolves as a page first. An
// answer doesn't mean the form is loaded; callers check that with findForm or isFormLoaded.
std::optional<std::string> DocumentImpl::findFormName(const std::string& name) {
  if (auto it = pageToFormName_.find(name); it != pageToFormName_.end()) return it->second;
  if (formSet_.count(name)) return name;
  auto cat = catalogue();
  if (!cat) return std::nullopt;
  std::string found = cat->formNameForPage(province(), name, nonResiProvince());
  if (!found.empty()) return found;
  if (cat->formForProvince(province(), name, nonResiProvince())) return name;
  return std::nullopt;
}

// The pointer is borrowed from formSet_, so it must not be kept beyond the removal of the form.
FormDocElement* DocumentImpl::findForm(const std::string& formName) const {
  if (formName.empty()) return nullptr;
  auto it = formSet_.find(formName);
  return it == formSet_.end() ? nullptr : it->second.get();
}

// No value means the form is not loaded, which differs from a loaded form with an empty list.
std::optional<std::vector<std::string>> DocumentImpl::allPageNames(const std::string& formName) const {
  FormDocElement* form = findForm(formName);
  if (!form) return std::nullopt;
  return form->allPageNames();
}

// Gives no answer: a missing catalogue, or a form not offered for the return's province, simply
// leaves the set unchanged. Callers that need to know ask isFormLoaded or findForm afterwards.
void DocumentImpl::includeForm(const std::string& formName) {
  if (isFormLoaded(formName)) return;
  auto cat = catalogue();
  if (!cat) return;
  for (const auto& e : cat->allFormsForProvince(province(), nonResiProvince())) {
    if (e->name() != formName) continue;
    loadFormCopy(e, 0, true, false);
    setDirty(true);
    return;
  }
}

bool DocumentImpl::includePage(const std::string& pageName) {
  static const std::pair<const char*, const char*> exclusive[] = {{"T1159", "T1_1N"}, {"T1_1N", "T1159"}};
  // The two pages exclude each other. Asking for T1159 while T1_1N has a form on record removes
  // that form first, in mode 1, so it goes whether or not the steps added it.
  for (auto [page, other] : exclusive)
    if (pageName == page)
      if (auto it = pageToFormName_.find(other); it != pageToFormName_.end())
        removeFormByMode(it->second, 1, true);
  auto form = findFormName(pageName);
  if (!form || form->empty()) return false;
  if (isFormLoaded(*form)) return true;
  includeForm(*form);
  setFormReferencesDirty(*form);
  return isFormLoaded(*form);
}

// Adds copies to a loaded form but never loads one, and runs no page functions itself; includeCopy
// is the variant that does.
bool DocumentImpl::includeFormCopy(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  if (!form->includeFormInstance(instance)) return false;
  setDirty(true);
  return true;
}

bool DocumentImpl::includeCopy(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  // Read before the copies are added, since it becomes the index of the first new one.
  const int first = form->instanceCount();
  if (!form->includeFormInstance(instance)) return false;
  // The earlier copies ran theirs already as far as the new ones reached them.
  ReachedPages added;
  // If the count goes from 2 to 5, first is 2 and the range is copies 2 to 4, so copies 0 and 1
  // are not run again.
  for (const auto& p : form->allPageNames()) added.emplace_back(p, CopySet::range(first, form->instanceCount() - 1));
  executePageFunctions(added);
  setDirty(true);
  return true;
}

bool DocumentImpl::includePageCopy(const std::string& pageName, int instance) {
  auto form = findFormName(pageName);
  if (form && !form->empty()) includeFormCopy(*form, instance);
  return false;
}

// Turns a number of copies into the index of the last one: 3 asks for instance 2, 1 for instance
// 0. Zero and negative numbers pass through unchanged.
bool DocumentImpl::includeCopies(const std::string& pageName, int copies) {
  return includePageCopy(pageName, copies > 0 ? copies - 1 : copies);
}

// Finds the form of a page or form name and loads it if needed. Only a form loaded here gets the
// step mark, which later lets removeForm take it out again. An unknown name gives null and leaves
// addedThroughSteps untouched.
FormDocElement* DocumentImpl::formDocument(const std::string& name, bool* addedThroughSteps) {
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
    // An existing map is reused so that its other keys survive.
    auto steps = form->includedThroughStep() ? form->includedThroughStep() : std::make_shared<AddedThroughStepsMap>();
    (*steps)["0"] = true;
    form->setIncludedThroughStep(steps);
  }
  if (addedThroughSteps) *addedThroughSteps = true;
  return form;
}

void DocumentImpl::removeFormByMode(const std::string& formName, int mode, bool runPageFunctions) {
  auto it = formSet_.find(formName);
  if (it == formSet_.end()) return;
  if (mode == 2 && !stepAdded(*it->second)) return;
  // Raised while the form is still in formSet_, so that a listener can still find it by name.
  it->second->raiseFormChangeEvent(FormChangeEventInfo::FormRemoved, 0);
  FormDocElementPtr form = it->second;  // alive to the end of this operation
  formSet_.erase(it);
  noteCellLayoutChange();
  noteValueChange();
  noteEnvironmentChange();
  form->removeAllOverriddenCells();
  // Whatever the renumbering left behind goes too: no record of a removed form remains.
  overrides_.removeForm(formName);
  publishIllegitimateCount(true);
  // The names are held in a local list because they are needed again after the linking is removed.
  const std::vector<std::string> pages = form->allPageNames();
  for (const auto& p : pages) {
    errMan_->unRegisterPageDiagnostics(p);
    // The functions of the removed pages must be gone before executePageFunctions runs below, or
    // they would run for a form that is no longer in the set.
    pageFunctions_.removePage(p);
  }
  form->removeLinking();
  for (const auto& p : pages) setReferencesDirty(p, std::nullopt, nullptr);
  // Without page functions the return is not marked dirty here either.
  if (runPageFunctions) {
    executePageFunctions();
    setDirty(true);
  }
}

// Uses mode 2, so a form the steps did not add stays and the answer is false. A form that was not
// loaded to begin with gives true.
bool DocumentImpl::removeForm(const std::string& formName) {
  removeFormByMode(formName, 2, true);
  return !isFormLoaded(formName);
}

bool DocumentImpl::removeFormCopy(const std::string& formName, int instance) {
  FormDocElement* form = findForm(formName);
  if (!form) return false;
  form->removeInstance(instance);
  return true;
}

int DocumentImpl::formInstanceCount(const std::string& name) {
  std::string formName = name;
  // A loaded form's own name wins here, whereas findFormName would try it as a page name first.
  if (!formSet_.count(formName)) {
    auto found = findFormName(name);
    if (!found) return 0;
    formName = *found;
  }
  FormDocElement* form = findForm(formName);
  if (!form) return 0;
  // A script that counts copies reads the copy set.
  Scriptable& copies = form->copySetInput();
  // Recording the revision ties the running script to the copy set, so that its result can be seen
  // as stale once copies come or go.
  engine_->currentContext().recordRead(copies, copies.changeRevision());
  return form->instanceCount();
}

std::vector<std::string> DocumentImpl::formNames() {
  std::vector<std::string> out;
  for (const auto& [name, form] : formSet_) out.push_back(name);
  return out;
}

// A name known only to the catalogue resolves but has no loaded form, so the answer is false;
// otherwise the first copy decides.
bool DocumentImpl::ifForm(const std::string& name) {
  auto found = findFormName(name);
  if (!found) return false;
  FormDocElement* form = findForm(*found);
  return form && form->isValidForm(0);
}

// addedThroughSteps is written only when formDocument has to be asked, so a caller should give it
// a value beforehand.
std::shared_ptr<FormViewElement> DocumentImpl::addSlipToReturn(const std::string& formName,
                                                               bool* addedThroughSteps) {
  FormDocElement* form = findForm(formName);
  if (!form) form = formDocument(formName, addedThroughSteps);
  if (!form || !mainUI_) return nullptr;
  auto entry = entryOf(*form);
  const std::vector<std::string> pages = form->allPageNames();
  auto view = mainUI_->formViewFor(
      *this, *form, entry ? entry->bAllowMultipleInstances() : form->multiple(), entry ? entry->visible() : true,
      static_cast<int>(pages.size()), true);
  if (!view) return nullptr;
  // Views go in copy by copy: two copies of pages A and B give A0, B0, A1, B1. The view is updated
  // once, after the last of them.
  for (int i = 0; i < form->instanceCount(); ++i)
    for (const auto& page : pages)
      if (auto pageView = stepPageView(page, i, *form)) view->addPageView(pageView, i);
  view->updateView();
  return view;
}

std::shared_ptr<PageViewSpec> DocumentImpl::stepPageView(const std::string& page, int instance,
                                                         FormDocElement& form) {
  GenHelper& builder = GenHelper::shared();
  builder.startStepViewLoading(page, instance, &form);
  // The builder is shared, so the scope has to last until the summary view is taken; the return
  // value is formed before the scope ends.
  GenHelper::BuildScope scope(builder);
  auto cls = ServiceContainer::boundClass(page);
  const std::string op = page + "_Func:";
  // std::any gives a value back only under the exact type stored, hence the casts to the base
  // pointers PageBuilder* and Document*. The operation name for page T1159 is "T1159_Func:".
  if (cls && cls->respondsTo(op))
    cls->perform(op, OpArgs{std::any(static_cast<PageBuilder*>(&builder)), std::any(static_cast<Document*>(this))});
  return builder.summaryPageView();
}

std::vector<LoadedFormInfo> DocumentImpl::loadedFormsInfo() {
  std::vector<LoadedFormInfo> out;
  for (auto& [name, form] : formSet_) out.push_back({name, form->allPageNames(), form->multiple()});
  return out;
}

void DocumentImpl::focusCell(const std::string& page, const std::string& element, int instance) {
  auto formName = findFormName(page);
  if (!formName || formName->empty()) return;
  if (!isFormLoaded(*formName)) {
    // Moving the focus can thus load a form and mark the return dirty.
    includeForm(*formName);
    if (!isFormLoaded(*formName)) return;
  }
  FormDocElement* form = findForm(*formName);
  // No copy is added for the focus: the page copy and the element must already exist, or the
  // request is dropped.
  PageDocument* pageDoc = form->findElementInstance(page, instance);
  if (!pageDoc || !pageDoc->findElementInstance(element, 0)) return;
  if (mainUI_) mainUI_->focusElement(documentID(), *formName, page, element);
}

}  // namespace ld
