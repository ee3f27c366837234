/*
 * Lets a script run while its link node is set up, turning each cell read into a link on the bound
 * return. A read goes through record(), which needs both the node and the return, so setDocument
 * and setLinkNode have to come before the script. Other queries go to the role interface the
 * return implements, with a neutral answer when it is unbound or lacks that role.
 */
#include "engine/documents/RecordingDocument.h"

#include "engine/documents/DocumentImpl.h"
#include "engine/documents/PageCopyPaste.h"

namespace ld {

namespace {

// Cross-casts to a role the return may or may not implement. A null document also gives null, so
// callers test one pointer for both cases.
template <class Role>
Role* roleOf(ScriptDocument* doc) {
  return dynamic_cast<Role*>(doc);
}

}  // namespace

// The node is held weakly and locked for the length of the call; once it has expired, the read
// still answers 0 but leaves no link. The link needs a DocumentImpl, so another kind of
// ScriptDocument records nothing either.
void LinkingDocumentImpl::record(const std::string& page, const std::string& element) {
  LinkNodePtr node = linkNode_.lock();
  if (!node) return;
  if (auto* d = roleOf<DocumentImpl>(document_)) d->setupCellLink(page, element, node, 1);
}

TaxValuePtr LinkingDocumentImpl::cellValue(const std::string& page, const std::string& element) {
  record(page, element);
  return TaxValue::initDoubleZero();
}

// The instance plays no part in the link: reading copy 3 of a cell registers the same page and
// element as cellValue does.
TaxValuePtr LinkingDocumentImpl::cellValueInCopy(const std::string& page, int /*instance*/,
                                                 const std::string& element) {
  record(page, element);
  return TaxValue::initDoubleZero();
}

// Unbound, this gives a null pointer, whereas rowGroupCell falls back to a nil value. The read
// adds no link.
TaxValuePtr LinkingDocumentImpl::storedCellValue(const std::string& page, int instance,
                                                 const std::string& element) {
  return document_ ? document_->storedCellValue(page, instance, element) : nullptr;
}

int LinkingDocumentImpl::pageInstanceCount(const std::string& page) {
  return document_ ? document_->pageInstanceCount(page) : 0;
}

std::string LinkingDocumentImpl::systemText(const std::string& name) {
  if (name == "DocumentID") return {};
  auto* r = roleOf<SystemValues>(document_);
  return r ? r->systemText(name) : std::string();
}

Decimal LinkingDocumentImpl::systemValue(const std::string& name) {
  auto* r = roleOf<SystemValues>(document_);
  return r ? r->systemValue(name) : Decimal(0);
}

bool LinkingDocumentImpl::ifForm(const std::string& name) {
  auto* r = roleOf<FormInclusion>(document_);
  return r && r->ifForm(name);
}

int LinkingDocumentImpl::formInstanceCount(const std::string& name) {
  auto* r = roleOf<FormInclusion>(document_);
  return r ? r->formInstanceCount(name) : 0;
}

double LinkingDocumentImpl::lookUpInTable(double key, double table) {
  auto* r = roleOf<ReferenceLookUps>(document_);
  return r ? r->lookUpInTable(key, table) : 0;
}

std::string LinkingDocumentImpl::caisText(const std::string& code) {
  auto* r = roleOf<ReferenceLookUps>(document_);
  return r ? r->caisText(code) : std::string();
}

TaxValuePtr LinkingDocumentImpl::rowGroupCell(const std::string& page,
                                              const std::string& group, int record,
                                              int field) {
  auto* r = roleOf<RowGroupData>(document_);
  return r ? r->rowGroupCell(page, group, record, field) : TaxValue::initNil();
}

bool LinkingDocumentImpl::isStepValueEntered(const std::string& step, const std::string& element) {
  auto* r = roleOf<StepRequests>(document_);
  return r && r->isStepValueEntered(step, element);
}

// This and the three methods below throw where the header's empty setters do nothing, so a script
// that reaches one is interrupted.
void LinkingDocumentImpl::setSystemValue(const std::string&, const std::optional<std::string>&) {
  throw NotImplementedError();
}
void LinkingDocumentImpl::setMultiSequence(bool, const std::string&,
                                           const std::string&,
                                           const std::vector<std::string>&, int) {
  throw NotImplementedError();
}
TaxValuePtr LinkingDocumentImpl::functionValueOf(const std::string&,
                                                 const std::string&, int) {
  throw NotImplementedError();
}
void LinkingDocumentImpl::setupCellLink(const std::string&, const std::string&,
                                        const LinkNodePtr&, int) {
  throw NotImplementedError();
}

double LinkingDocumentImpl::currentExecutionID() { return document_ ? document_->currentExecutionID() : 0; }

TaxValuePtr LinkingDocumentImpl::executeScript(const std::string&, Scriptable&) {
  throw NotImplementedError();
}

}  // namespace ld
