/*
 * Keeps diagnostic records by page and copy, runs their condition scripts against a return and
 * hands back those whose condition came out true. Records have to be registered first; a run then
 * filters them by category and lends each one in turn to a single DiagRunner, through which the
 * script host performs the record's script. After the scripts it adds cautions for oversized
 * amounts found in the loaded forms and sorts everything by severity. getErrors and errorCount
 * each start a new run, which refills the same failedDiags_ list that earlier callers may still
 * hold by reference.
 */
#include "engine/documents/Diagnostics.h"

#include <algorithm>

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/ReturnDocument.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ServiceContainer.h"
#include "options/OptionsMgr.h"

namespace ld {

// ---- records --------------------------------------------------------------------------

TargetInfoImpl::TargetInfoImpl(OptText suggestedAction, OptText fSuggestedAction, OptText pageLink,
                               OptText elementLink, OptText platform, OptText mode, OptText valid)
    : fSuggestedAction_(std::move(fSuggestedAction)),
      suggestedAction_(std::move(suggestedAction)),
      pageLink_(std::move(pageLink)),
      elementLink_(std::move(elementLink)),
      platform_(std::move(platform)),
      mode_(std::move(mode)),
      valid_(std::move(valid)),
      link_(pageLink_.value_or(std::string()) + "." + elementLink_.value_or(std::string())),
      isLinked_(!pageLink_ || pageLink_->empty()) {}

DiagnosticInfoImpl::DiagnosticInfoImpl(std::string name, OptText form, OptText page, OptText script, int instance,
                                       OptText severity, OptText category, OptText title, OptText fTitle,
                                       OptText desc, OptText fDesc, OptText anHelp)
    : owned_(std::make_shared<Texts>(Texts{std::move(name), std::move(form), std::move(page), std::move(script),
                                           std::move(severity), std::move(category), std::move(title),
                                           std::move(fTitle), std::move(desc), std::move(fDesc),
                                           std::move(anHelp)})),
      instanceID_(instance) {
  // Assigned in the body because texts_ is declared before owned_: in the initializer list it
  // would be initialized first, from an owned_ not yet constructed.
  texts_ = owned_;
}

DiagnosticInfoImpl::Texts& DiagnosticInfoImpl::own() {
  // Held only here (as texts_ and owned_), the texts are changed in place.
  if (!owned_ || owned_ != texts_ || owned_.use_count() > 2) {
    // Other records may still point at the old texts, which stay unchanged; only this record moves
    // to the copy. A record built from a shared Texts starts with no owned_, so its first setter
    // always lands here.
    owned_ = std::make_shared<Texts>(*texts_);
    texts_ = owned_;
  }
  return *owned_;
}

// ---- runner ---------------------------------------------------------------------------

DiagRunner::DiagRunner() : val_(TaxValue::initDoubleZero()) {}

std::string DiagRunner::name() const { return diag_ ? diag_->name() : std::string(); }

void DiagRunner::execute(CurrentContext& ctx) {
  // A record without a script, or a container without a diagnostics class, ends quietly with
  // nothing performed.
  if (!diag_ || !diag_->script() || diag_->script()->empty()) return;
  auto cls = ServiceContainer::diagnosticsScriptClass();
  if (!cls) return;
  performScriptOperation(*cls, *diag_->script(), ctx);
}

// ---- manager --------------------------------------------------------------------------

ErrorManagerImpl::ErrorManagerImpl(ReturnDocument* doc) : taxDocument_(doc) {}

void ErrorManagerImpl::registerCopyDiagnostics(const std::string& page,
                                               std::vector<DiagnosticInfoPtr> list,
                                               int instance) {
  if (instance <= 0) {
    InstanceLists lists;
    lists[instance] = std::move(list);
    // The whole map is swapped, so lists of copies 1 and up are dropped too and must be registered
    // again after this.
    pageDiags_[page] = std::move(lists);
    return;
  }
  auto it = pageDiags_.find(page);
  // A copy's list is ignored unless its page is already known, so copy 0 has to be registered
  // before copy 1.
  if (it == pageDiags_.end()) return;
  it->second[instance] = std::move(list);
}

void ErrorManagerImpl::unRegisterPageDiagnostics(const std::string& page) { pageDiags_.erase(page); }

void ErrorManagerImpl::unregisterPageDiagnostics(const std::string& page, int /*instance*/) {
  auto it = pageDiags_.find(page);
  if (it == pageDiags_.end() || it->second.empty()) return;
  // With keys 0, 1 and 2 the size is 3 and key 2 goes, whichever copy the caller named. The page
  // keeps its entry even when its last list is gone, so a later registration above 0 still finds
  // it.
  it->second.erase(static_cast<int>(it->second.size()) - 1);
}

// Names are matched exactly: a missing or empty category runs everywhere, an unknown one nowhere.
// For example, "EOL_and_MRQ" runs with netFile false and quebec true, and is skipped as soon as
// either flips.
bool ErrorManagerImpl::categoryRuns(const OptText& category, bool netFile, bool quebec) {
  if (!category || category->empty()) return true;
  const std::string& c = *category;
  if (c == "General" || c == "EOL_and_Netfile") return true;
  if (c == "EOL") return !netFile;
  if (c == "EOL_and_MRQ") return !netFile && quebec;
  if (c == "MRQ") return quebec;
  if (c == "Netfile") return netFile;
  if (c == "Netfile_and_MRQ") return netFile && quebec;
  return false;
}

bool ErrorManagerImpl::quebecReturn(bool quebecFiling) {
  return quebecFiling && taxDocument_ && taxDocument_->provinceCode() == "13";
}

bool ErrorManagerImpl::diagCanRun(const DiagnosticInfo& diag, bool quebecFiling) {
  // An edition set through setNetFileEdition wins; otherwise the option is read anew for each
  // record.
  bool netFile = netFile_.value_or(OptionsMgr::isNetFile());
  if (!diag.category() || diag.category()->empty()) return true;
  return categoryRuns(diag.category(), netFile, quebecReturn(quebecFiling));
}

namespace {

// A lower rank sorts earlier. A missing or unrecognized severity gets 3 and so lands after the
// information records.
int severityRank(const OptText& s) {
  if (!s) return 3;
  if (*s == diagStr_Error) return 0;
  if (*s == diagStr_Caution) return 1;
  if (*s == diagStr_Information) return 2;
  return 3;
}

}  // namespace

void ErrorManagerImpl::runAllDiagnostics(bool quebecFiling) {
  // Cleared before the document check, so a manager without a document reports no failures rather
  // than those of the previous run.
  failedDiags_.clear();
  if (!taxDocument_) return;
  DiagRunner runner;
  // Walk a copy: a script may build pages, which registers records again.
  auto pages = pageDiags_;
  for (const auto& [page, lists] : pages) {
    for (const auto& [instance, list] : lists) {
      for (const auto& d : list) {
        if (!d || !diagCanRun(*d, quebecFiling)) continue;
        runner.setDiag(d.get());
        runner.setInstance(instance);
        TaxValuePtr v = taxDocument_->scriptDocument().executeScript("Diagnostics", runner);
        // A true condition means the record failed; a null or nil result counts as passed.
        if (v && !v->isNil() && v->boolValue()) {
          // The copy number comes from the key the list is registered under and overwrites
          // whatever the record was built with. The walked copy shares its records with
          // pageDiags_, so the registered record changes too.
          d->setInstanceID(instance);
          failedDiags_.push_back(d);
        }
      }
    }
  }
  runner.setDiag(nullptr);
  addImplausibleAmounts();
  // Must come after the amount cautions are added, so that they join the other cautions. Being
  // stable, the sort keeps the walk's order within a rank: page name, then copy, then place in the
  // list.
  std::stable_sort(failedDiags_.begin(), failedDiags_.end(), [](const DiagnosticInfoPtr& a, const DiagnosticInfoPtr& b) {
    return severityRank(a->severity()) < severityRank(b->severity());
  });
}

void ErrorManagerImpl::addImplausibleAmounts() {
  auto* doc = dynamic_cast<DocumentImpl*>(taxDocument_);
  if (!doc) return;
  // The message texts below spell out their figure as a literal, so changing this constant does
  // not change what the user reads.
  const Decimal limit = Decimal::fromDouble(kLargestPlausibleAmount);
  for (const auto& [formName, form] : doc->loadedForms()) {
    if (!form) continue;
    for (int copy = 0; copy < form->instanceCount(); ++copy)
      for (const std::string& pageName : form->allPageNames()) {
        PageDocument* page = form->findElementInstance(pageName, copy);
        if (!page) continue;
        for (const auto& [name, e] : page->elements()) {
          // What the user put there: input cells, and computed ones only while overridden.
          if (!e || ((e->isCalculated() || e->hasScript()) && !e->overRidden())) continue;
          const TaxValuePtr v = e->objValue();
          // The absolute value makes large negative amounts count as well, and an amount exactly
          // at the limit is reported.
          if (!v || !v->isDouble() || v->doubleValue().abs() < limit) continue;
          const std::string cell = pageName + "." + name;
          // Built afresh on each run and never put in pageDiags_, so these records skip the
          // category filter and need no script.
          auto d = std::make_shared<DiagnosticInfoImpl>(
              kImplausibleAmount, formName, pageName, std::nullopt, copy, diagStr_Caution, "General",
              "Amount far beyond any return's: " + cell, "Montant bien au-delà de toute déclaration : " + cell,
              "The amount in " + cell + " is 100,000,000,000 or more, far beyond the amounts of any return. "
              "Check that it was typed as intended.",
              "Le montant de " + cell + " est de 100 000 000 000 ou plus, bien au-delà des montants de toute "
              "déclaration. Vérifiez qu'il a été saisi comme prévu.");
          d->targets().push_back(std::make_shared<TargetInfoImpl>("Check the amount", "Vérifiez le montant",
                                                                  pageName, name));
          failedDiags_.push_back(std::move(d));
        }
      }
  }
}

const std::vector<DiagnosticInfoPtr>& ErrorManagerImpl::getErrors(bool quebecFiling) {
  runAllDiagnostics(quebecFiling);
  // Callers can rely on at least one entry. The placeholder is added after the run, so
  // runAllDiagnostics alone can leave the list empty.
  if (failedDiags_.empty())
    failedDiags_.push_back(std::make_shared<DiagnosticInfoImpl>("NoError", std::nullopt, std::nullopt, std::nullopt, 0,
                                                                diagStr_Caution, "General", std::nullopt,
                                                                std::nullopt, std::nullopt, std::nullopt));
  return failedDiags_;
}

// The count is taken over getErrors, placeholder included: with no failed record, "Caution" gives
// 1 and "Error" gives 0.
int ErrorManagerImpl::errorCount(const std::string& severity, bool quebecFiling) {
  int n = 0;
  for (const auto& d : getErrors(quebecFiling))
    if (d->severity() && *d->severity() == severity) ++n;
  return n;
}

}  // namespace ld
