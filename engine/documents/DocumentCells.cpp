/*
 * Reads and writes the cells of a return by page, copy and element name, and tells the running
 * cell's context what each read depended on. A request first resolves the page to its form, then
 * goes to the form's copy; ordinary reads pass through readCell, which records either a cell's
 * revision, the form's copy set, or that the read cannot be tracked. Writes go to the form and
 * mark the document dirty. The return figures at the end are built on cellValue and so read the
 * last copy of a page.
 */
#include "engine/documents/DocumentImpl.h"

#include <initializer_list>
#include <typeinfo>
#include <utility>

#include "engine/documents/Documents.h"
#include "engine/documents/PackageDataLoader.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/ComboManager.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/Events.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// ---- cell access --------------------------------------------------------------------------

FormDocElement* DocumentImpl::formOfPage(const std::string& page) {
  // Reads of one page, copy after copy, ask for the same page again and again.
  const unsigned long long layout = cellLayoutGeneration();
  // A reference to the member, so the assignment below refreshes the cache. The remembered form
  // pointer is used only while page, cell layout and environment revision all match; leaving one
  // out could hand back a form that no longer fits.
  LastFormOfPage& last = lastFormOfPage_;
  if (last.form && last.layout == layout && last.environment == environmentRevision_ && last.page == page)
    return last.form;
  if (auto it = pageToFormName_.find(page); it != pageToFormName_.end()) {
    FormDocElement* form = findForm(it->second);
    // Only a form actually found is remembered, so a page whose form is absent is looked up again
    // on the next call.
    if (form) last = LastFormOfPage{page, form, layout, environmentRevision_};
    return form;
  }
  // Pages missing from the map are resolved by name, and that result is not cached.
  auto form = findFormName(page);
  return form ? findForm(*form) : nullptr;
}

namespace {

// The copy set has a revision of its own, which lets a cell depend on the number and makeup of
// copies without depending on any one cell.
void recordCopySet(ScriptHostImpl& host, FormDocElement& form) {
  Scriptable& copies = form.copySetInput();
  host.currentContext().recordRead(copies, copies.changeRevision());
}

// The cell behind a read of a copy, recorded for the running cell. A read that finds no cell
// depends on which copies and pages the form holds (its copy set) and which forms exist (the
// environment revision).
TaxValuePtr readCell(ScriptHostImpl& host, FormDocElement& form, const std::string& page, int instance,
                     const std::string& element) {
  // With no cell running there is no one to record for, so the form answers directly.
  if (host.currentContext().empty()) return form.copyValue(page, instance, element);
  // Displayed values are not recorded.
  if (instance >= 10000) {
    host.currentContext().noteUntrackedRead();
    return form.copyValue(page, instance, element);
  }
  // On a form with 2 copies, a read of instance 2 falls here. Adding a copy could change the
  // answer, hence the dependency on the copy set.
  if (instance < 0 || instance >= form.instanceCount()) {
    recordCopySet(host, form);
    return form.copyValue(page, instance, element);
  }
  PageDocument* p = form.findElementInstance(page, instance);
  // Pages of their own kind answer reads their own way.
  if (p && typeid(*p) != typeid(PageDocument)) {
    // The type test is exact, so any subclass of PageDocument takes this path. A page that was not
    // found skips it and is handled as a missing cell below.
    host.currentContext().noteUntrackedRead();
    return form.copyValue(page, instance, element);
  }
  BaseDocElement* cell = p ? p->findElementInstance(element) : nullptr;
  if (!cell) {
    recordCopySet(host, form);
    return form.copyValue(page, instance, element);
  }
  // The value is fetched before the revision is read, so a revision that changes during the fetch
  // is recorded in its new state.
  TaxValuePtr v = cell->value();
  CurrentContext& ctx = host.currentContext();
  // Revision 0 means the cell offers nothing to compare later, so the read is noted as untracked.
  if (const unsigned long long revision = cell->changeRevision())
    ctx.recordRead(*cell, revision);
  else
    ctx.noteUntrackedRead();
  return v;
}

}  // namespace

// Reads the last copy: with 3 copies, instance 2. The result is never null; a missing form, copy
// or value comes back as nil, so callers may dereference it at once.
TaxValuePtr DocumentImpl::cellValue(const std::string& page, const std::string& element) {
  FormDocElement* form = formOfPage(page);
  if (!form) return TaxValue::initNil();
  // Which copy is the last one.
  recordCopySet(*engine_, *form);
  // Checked after the copy set is recorded, because "no copies" is also an answer that a new copy
  // would change.
  if (form->instanceCount() == 0) return TaxValue::initNil();
  TaxValuePtr v = readCell(*engine_, *form, page, form->instanceCount() - 1, element);
  return v ? v : TaxValue::initNil();
}

TaxValuePtr DocumentImpl::cellValueInCopy(const std::string& page, int instance,
                                          const std::string& element) {
  // Here -1 means no copy and gives nil, whereas cellToBind takes -1 as the last copy.
  if (instance == -1) return TaxValue::initNil();
  FormDocElement* form = formOfPage(page);
  if (!form) return TaxValue::initNil();
  TaxValuePtr v = readCell(*engine_, *form, page, instance, element);
  return v ? v : TaxValue::initNil();
}

TaxValuePtr DocumentImpl::functionValueOf(const std::string& page, const std::string& element, int instance) {
  if (instance == -1) return TaxValue::initNil();
  FormDocElement* form = formOfPage(page);
  if (!form) return TaxValue::initNil();
  CurrentContext& ctx = engine_->currentContext();
  // The page is looked up only while a cell is running and the copy exists; in the other cases p
  // stays null and the ordinary read below takes over.
  PageDocument* p = !ctx.empty() && instance >= 0 && instance < form->instanceCount()
                        ? form->findElementInstance(page, instance)
                        : nullptr;
  BaseDocElement* cell = p && typeid(*p) == typeid(PageDocument) ? p->findElementInstance(element) : nullptr;
  // isPageFunction() is what the cast to NullDocElement below rests on, so it must be tested
  // before reaching it.
  if (!cell || !cell->isPageFunction()) {
    TaxValuePtr v = readCell(*engine_, *form, page, instance, element);
    return v ? v : TaxValue::initNil();
  }
  // The function's own pass records what it reads for the running cell.
  TaxValuePtr v = static_cast<NullDocElement*>(cell)->callValue(ctx);
  return v ? v : TaxValue::initNil();
}

Scriptable* DocumentImpl::copySetInput(const std::string& page) {
  FormDocElement* form = formOfPage(page);
  return form ? &form->copySetInput() : nullptr;
}

Scriptable* DocumentImpl::cellToBind(const std::string& page, int instance, const std::string& element) {
  FormDocElement* form = formOfPage(page);
  if (!form) return nullptr;
  // On a form without copies -1 becomes 0 - 1 = -1 again, and the range check that follows returns
  // null.
  if (instance == -1) instance = form->instanceCount() - 1;
  if (instance < 0 || instance >= form->instanceCount()) return nullptr;
  PageDocument* copy = form->findElementInstance(page, instance);
  return copy ? copy->cellToBind(element) : nullptr;
}

TaxValuePtr DocumentImpl::storedCellValue(const std::string& page, int instance,
                                          const std::string& element) {
  // A stored value read as it stands, stale or not: not recorded.
  engine_->currentContext().noteUntrackedRead();
  // Unlike the calculated reads, this one answers null rather than nil when there is no copy or
  // form, so callers must test the pointer.
  if (instance == -1) return nullptr;
  FormDocElement* form = formOfPage(page);
  return form ? form->rawCopyValue(page, instance, element) : nullptr;
}

TaxValuePtr DocumentImpl::rowGroupCell(const std::string& page, const std::string& group,
                                                               int record, int field) {
  // Noted before the form is looked up, so a read that finds nothing also counts as untracked.
  engine_->currentContext().noteUntrackedRead();
  FormDocElement* form = formOfPage(page);
  TaxValuePtr v = form ? form->rowGroupCell(page, group, record, field) : nullptr;
  return v ? v : TaxValue::initNil();
}

bool DocumentImpl::isValueEnteredOnPage(const std::string& page,
                                        const std::string& element, int instance,
                                        bool checkCyclic) {
  engine_->currentContext().noteUntrackedRead();
  FormDocElement* form = formOfPage(page);
  // A page without a form counts as not entered.
  return form && form->isCopyValueEntered(page, instance, element, checkCyclic);
}

void DocumentImpl::setupCellLink(const std::string& page, const std::string& element,
                                 const LinkNodePtr& node, int type) {
  if (FormDocElement* form = formOfPage(page)) form->setupCellLink(page, element, node, type);
}

// Stores the value as overridden, and only in a form already present: a missing form is not loaded
// and the call does nothing. No cell update is sent, in contrast to setElementValue.
void DocumentImpl::setCellValue(const std::string& page, int instance, const std::string& element,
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
  // Loading has to come before findForm, which is checked again afterwards in case the form still
  // cannot be found.
  if (!isFormLoaded(*formName)) includeForm(*formName);
  FormDocElement* form = findForm(*formName);
  if (!form) return;
  form->setCopyValue(page, instance, element, value, overridden);
  setDirty(true);
  // Sent last, so that a listener reading the cell finds the value stored and the document already
  // marked dirty.
  EventManager::notifyCellUpdate(*this, page, element, instance);
}

std::vector<ScriptDocument*> DocumentImpl::scriptDocumentsForId(const std::string& documentID) {
  std::vector<ScriptDocument*> out;
  auto docs = std::dynamic_pointer_cast<Documents>(ServiceContainer::container().documents());
  if (docs) {
    if (auto pair = docs->findRelatedDocumentById(documentID))
      for (auto& d : pair->documents()) out.push_back(&d->scriptDocument());
  }
  // This document stands in for itself only when the lookup produced nothing, which also avoids
  // listing it twice. The returned pointers are not owned by the caller.
  if (out.empty() && documentID == this->documentID()) out.push_back(this);
  return out;
}

double DocumentImpl::lookUpInTable(double key, double table) {
  auto loader = ServiceContainer::container().service<PackageDataLoader>("PackageDataLoader");
  // Without a loader the result is 0, which a caller cannot tell from a table entry of 0.
  return loader ? loader->tableLookUp(key, table) : 0;
}

std::string DocumentImpl::caisText(const std::string& text) {
  auto combos = ServiceContainer::container().service<ComboManager>("ComboManager");
  return combos ? combos->CAISText(text) : std::string();
}

bool DocumentImpl::validateCais(const std::string& text, int tableId, int provinceCode) {
  // The province is tested before the text, so an unlisted code such as 4 is refused even for
  // empty text.
  switch (provinceCode) {
    case 1: case 2: case 3: case 6: case 7: case 9: case 10: break;
    default: return false;
  }
  // Empty text and "0" pass for a listed province without consulting the ComboManager; any other
  // text fails if that service is absent.
  if (text.empty() || text == "0") return true;
  auto combos = ServiceContainer::container().service<ComboManager>("ComboManager");
  return combos && combos->isValidCais(tableId, provinceCode, text);
}

// ---- return figures -----------------------------------------------------------------------

namespace {

Decimal numberOf(const TaxValuePtr& v) { return v ? v->doubleValue() : Decimal(); }

using PageCell = std::pair<const char*, const char*>;

// The cell on the first page listed that the return holds; 0 when it holds none.
Decimal firstHeldCell(DocumentImpl& doc, std::initializer_list<PageCell> cells) {
  // The first page present in the map decides, even if its cell turns out nil; later pages are not
  // tried.
  for (auto [page, cell] : cells)
    if (doc.pageToFormName().count(page)) return numberOf(doc.cellValue(page, cell));
  return Decimal();
}

}  // namespace

// The dereference needs no null check because cellValue substitutes nil for a missing value.
bool DocumentImpl::tpSharingPension() { return cellValue("PSplit", "PSplit_2")->boolValue(); }
// Adds the cells of both pages without asking which one the return holds, unlike the figures
// below, which settle on a single page.
Decimal DocumentImpl::netIncome() {
  return numberOf(cellValue("T1_4", "NIG")) + numberOf(cellValue("T1_4Q", "NIQ"));
}
Decimal DocumentImpl::trMaximumSplit() { return numberOf(cellValue("PSplit", "TRmaximumsplit")); }
Decimal DocumentImpl::electedSplit() { return numberOf(cellValue("PSplit", "PSplit_10")); }

// The order of the list is the priority: a return holding T1_5Q and T1_4N, but not T1_5, gives
// TotalPayableQ.
Decimal DocumentImpl::totalPayable() {
  return firstHeldCell(*this, {{"T1_5", "TotalPayableG"}, {"T1_5Q", "TotalPayableQ"}, {"T1_5O", "TotalPayableO"},
                               {"T1_4N", "TotalPayableN"}});
}

// Has T1_5Y as a last choice, which totalPayable lacks; a return holding only that page gives a
// balance here but a total payable of 0.
Decimal DocumentImpl::balanceDue() {
  return firstHeldCell(*this, {{"T1_5", "BalanceDueG"}, {"T1_5Q", "BalanceDueQ"}, {"T1_5O", "BalanceDueO"},
                               {"T1_4N", "BalanceDueN"}, {"T1_5Y", "BalanceDueY"}});
}

// Uses the same pages in the same order as balanceDue, so both figures come from the same page;
// keep the two lists in step.
Decimal DocumentImpl::refund() {
  return firstHeldCell(*this, {{"T1_5", "RefundG"}, {"T1_5Q", "RefundQ"}, {"T1_5O", "RefundO"},
                               {"T1_4N", "RefundN"}, {"T1_5Y", "RefundY"}});
}

}  // namespace ld
