/*
 * Creates and takes down one open return, and carries its step requests, dirty flag, diagnostics
 * and barcode images. The constructor makes the constants, the error manager and the script host
 * before the steps, and the destructor drops the steps first. Step requests go to the attachment
 * made by a factory that is set once for the process. Diagnostics reach the error manager as one
 * record per copy, while their texts are shared between copies and returns. The barcode item is
 * made on first use and kept until it is reset.
 */
#include "engine/documents/DocumentImpl.h"

#include <algorithm>
#include <map>

#include "engine/documents/PackageDataLoader.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"

namespace ld {

// ---- creation --------------------------------------------------------------------------

DocumentImpl::DocumentImpl(MainUIPtr mainUI) : mainUI_(std::move(mainUI)) {
  auto loader = ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
  consts_ = std::make_unique<Constants>(loader.get(), static_cast<Document*>(this));
  errMan_ = std::make_unique<ErrorManagerImpl>(this);
  engine_ = std::make_unique<ScriptHostImpl>(static_cast<Document*>(this));
  // The slot belongs to the script host, so it can only be taken once the host exists.
  executionIdSlot_ = engine_->executionIdSlot();
  updateAppConstants(false);
  // The callback holds a bare pointer to this return, so the observer must not outlive it; the
  // destructor resets it early for that reason.
  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) { preferencesChanged(); });
  // Kept as a function, so the number is read from the options at the time it is needed rather
  // than fixed at creation.
  preparerEfileNumber_ = [] { return OptionsMgr::efileNumber(); };
  // The factory receives the return itself, so this comes after the parts the steps may ask for.
  // With no factory set, steps_ stays null.
  if (stepsFactory()) steps_ = stepsFactory()(*this);
}

DocumentImpl::~DocumentImpl() {
  // The steps were made from a reference to this return, so they go while all of it still exists.
  steps_.reset();
  preferenceObserver_.reset();
  // Forms go first: their pages and cells still call back into the registries.
  auto forms = std::move(formSet_);
  // The forms are cleared from a local map, so a look-up that their destruction sets off does not
  // meet formSet_ in the middle of being emptied.
  forms.clear();
}

ReturnStepsFactory& DocumentImpl::stepsFactory() {
  // A local static is made on first use, so a factory can be set during start-up whatever the
  // order in which other statics are initialised.
  static ReturnStepsFactory factory;
  return factory;
}

// Affects returns created afterwards; a return asks for the factory once, in its constructor.
void DocumentImpl::setStepsFactory(ReturnStepsFactory factory) { stepsFactory() = std::move(factory); }

// Without steps this and the requests below answer neutrally: a null value, false, or no action.
TaxValuePtr DocumentImpl::stepValue(const std::string& step, const std::string& element) {
  return steps_ ? steps_->stepValue(step, element) : nullptr;
}
bool DocumentImpl::isStepValueEntered(const std::string& step, const std::string& element) {
  return steps_ && steps_->isStepValueEntered(step, element);
}
void DocumentImpl::setNextSteps(bool flag, const std::vector<std::string>& steps,
                                int callerInstance) {
  if (steps_) steps_->setNextSteps(flag, steps, callerInstance);
}
void DocumentImpl::setGroups(bool flag, const std::vector<std::string>& groups) {
  if (steps_) steps_->setGroups(flag, groups);
}
void DocumentImpl::setSequence(bool flag, const std::string& form,
                               const std::vector<std::string>& steps,
                               int callerInstance) {
  if (steps_) steps_->setSequence(flag, form, steps, callerInstance);
}
void DocumentImpl::setMultiSequence(bool flag, const std::string& form,
                                    const std::string& summaryStep,
                                    const std::vector<std::string>& steps,
                                    int callerInstance) {
  if (steps_) steps_->setMultiSequence(flag, form, summaryStep, steps, callerInstance);
}

// ---- changes ------------------------------------------------------------------------------

void DocumentImpl::setDirty(bool dirty) {
  // While a return is being created from a file, calls with true and with false are both ignored,
  // so filling it does not count as a change.
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  dirty_ = dirty;
}

// ---- diagnostics ----------------------------------------------------------------------------

namespace {

OptText text(const std::string& s) { return s.empty() ? OptText() : OptText(s); }

// An empty text stands for an absent one.
bool same(const OptText& kept, const std::string& s) { return kept ? *kept == s : s.empty(); }

// Must apply the same rules as the building in sharedDiagnosticTexts. With Title "A" and an empty
// FTitle, the kept fTitle is "A", so it is compared with Title. A text added to one place and not
// the other would let outdated texts pass as current.
bool madeFrom(const DiagnosticInfoImpl::Texts& t, const DiagnosticInfoArgs& d) {
  return t.name == d.Identifier && same(t.form, d.Form) && same(t.page, d.Page) && same(t.script, d.Script) &&
         same(t.severity, d.Severity) && same(t.category, d.Category) && same(t.title, d.Title) &&
         same(t.fTitle, d.FTitle.empty() ? d.Title : d.FTitle) && same(t.desc, d.Desc) && same(t.fDesc, d.FDesc);
}

// The texts of the diagnostics a page registers, made once per process for the list the page's
// calls hand over and shared by the records of every copy and every return.
const std::vector<std::shared_ptr<const DiagnosticInfoImpl::Texts>>& sharedDiagnosticTexts(
    const std::string& page, const std::vector<DiagnosticInfoArgs>& diags) {
  using TextsPtr = std::shared_ptr<const DiagnosticInfoImpl::Texts>;
  static std::map<std::string, std::vector<TextsPtr>> kept;
  std::vector<TextsPtr>& k = kept[page];
  bool stands = k.size() == diags.size();
  // Stops at the first difference: if the second of three entries differs, i ends after 1 and the
  // whole list is made anew.
  for (std::size_t i = 0; stands && i < diags.size(); ++i) stands = madeFrom(*k[i], diags[i]);
  if (!stands) {
    // Records made earlier share ownership of their texts, so clearing the list does not take
    // those away from them.
    k.clear();
    for (const auto& d : diags)
      k.push_back(std::make_shared<const DiagnosticInfoImpl::Texts>(DiagnosticInfoImpl::Texts{
          d.Identifier, text(d.Form), text(d.Page), text(d.Script), text(d.Severity), text(d.Category),
          text(d.Title), text(d.FTitle.empty() ? d.Title : d.FTitle), text(d.Desc), text(d.FDesc), std::nullopt}));
  }
  // The reference stays good while other pages are added to the map, but its contents are replaced
  // when this page comes with a different list.
  return k;
}

}  // namespace

void DocumentImpl::registerCopyDiagnostics(const std::string& page,
                                           const std::vector<DiagnosticInfoArgs>& diags,
                                           int instance) {
  // The texts made for a list before are kept with its arguments: a page's copies and later
  // returns take them from there without comparing every text again.
  static const char maker = 0;
  // Only the address of maker is used, as the key under which the texts are kept with the
  // arguments.
  const auto madeBefore = [](const DiagnosticInfoArgs& d) { return d.made.made(&maker) != nullptr; };
  // One entry without texts sends the whole list through the comparison, because texts and
  // arguments are matched by position. An empty list passes this test and is registered as empty.
  if (!std::all_of(diags.begin(), diags.end(), madeBefore)) {
    const auto& texts = sharedDiagnosticTexts(page, diags);
    for (std::size_t i = 0; i < diags.size(); ++i) diags[i].made.keep(&maker, texts[i]);
  }
  std::vector<DiagnosticInfoPtr> list;
  list.reserve(diags.size());
  for (std::size_t i = 0; i < diags.size(); ++i) {
    // The cast is unchecked: it relies on nothing but Texts being kept under this key. The texts
    // are shared, while the instance and the targets belong to the record.
    auto rec = std::make_shared<DiagnosticInfoImpl>(
        std::static_pointer_cast<const DiagnosticInfoImpl::Texts>(diags[i].made.made(&maker)), instance);
    for (const auto& t : diags[i].targets)
      rec->targets().push_back(std::make_shared<TargetInfoImpl>(text(t.SuggestedAction), text(t.FSuggestedAction),
                                                                text(t.PageLink), text(t.ElementLink)));
    list.push_back(std::move(rec));
  }
  errMan_->registerCopyDiagnostics(page, std::move(list), instance);
}

void DocumentImpl::unregisterPageDiagnostics(const std::string& page, int instance) {
  errMan_->unregisterPageDiagnostics(page, instance);
}

// ---- barcodes ------------------------------------------------------------------------------

void DocumentImpl::setPrintBarCode(bool b) {
  if (b) {
    if (FormDocElement* form = findForm("BCR_2"))
      if (FormViewElement* view = form->formViewElement()) view->updateView();
    printBarCode_ = true;
    // Drops the cached item, so the next pdfImage asks the application for a new one. Switching
    // printing off leaves the item in place.
    resetBarCode();
    return;
  }
  printBarCode_ = false;
}

TaxImagePtr DocumentImpl::pdfImage(int index, bool isPrinting) {
  // A null item is not remembered as an answer, so the application is asked again on the next
  // call. Without a main UI or an item the image is null.
  if (!bcItem_ && mainUI_) bcItem_ = mainUI_->barCodeItemForDocument(*this);
  return bcItem_ ? bcItem_->barcodeImageAt(index, isPrinting) : nullptr;
}

}  // namespace ld
