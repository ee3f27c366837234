/*
 * Supplies the concrete classes behind two interfaces that work through names and records. The
 * shared builder factories receive small functions that turn plain records into catalogue entries,
 * diagnostics, targets, link nodes and page elements. The service registry receives two factories,
 * looked up by string, for the set of open returns and the form catalogue. Nothing is built at
 * registration: each object is made when its function is called.
 */
#include "engine/documents/DocumentServices.h"

#include "engine/documents/Diagnostics.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/documents/Documents.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/documents/LinkManagerImpl.h"
#include "engine/documents/RollForwardManager.h"
#include "engine/elements/BuilderFactories.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

namespace {

// The page builder's makers of this library's records.
void registerBuilderMakers() {
  // Taken by reference on purpose: a copy would collect the makers and then be dropped, leaving
  // the shared object unchanged.
  auto& f = BuilderFactories::shared();
  f.formCatalogue = [](const FormCatalogueRecord& r) {
    return std::make_shared<FormCatalogue>(r.multiple, r.federal, r.required, r.visible, r.name, r.pages, r.category,
                                           r.frCategory, r.province, r.keyWords, r.description, r.title,
                                           r.frKeyWords, r.frDescription, r.frTitle, r.formJump);
  };
  f.sectionCatalogue = [](const FormSectionRecord& r) {
    return FormCatalogue::initSection(
        r.multiple, r.federal, r.required, r.visible, r.name, r.section, r.frSection);
  };
  f.provincialCatalogue = [](const FormCatalogueDict& forms) { return std::make_shared<ProvincialCatalogue>(forms); };
  f.diagnosticInfo = [](const DiagnosticRecord& r) -> std::shared_ptr<DiagnosticInfo> {
    return std::make_shared<DiagnosticInfoImpl>(r.name, r.form, r.page, r.script, r.instance, r.severity, r.category,
                                                r.title, r.fTitle, r.desc, r.fDesc, r.anHelp);
  };
  f.targetInfo = [](const TargetRecord& r) -> std::shared_ptr<TargetInfo> {
    return std::make_shared<TargetInfoImpl>(r.suggestedAction, r.fSuggestedAction, r.pageLink, r.elementLink);
  };
  // The target is moved into the diagnostic's own list, so the order of the calls is the order of
  // the targets.
  f.addTarget = [](DiagnosticInfo& d, std::shared_ptr<TargetInfo> t) { d.targets().push_back(std::move(t)); };
  f.registerDiagnostics = [](Document& doc, const std::string& page, std::vector<DiagnosticInfoPtr> list,
                             int instance) {
    // Only a DocumentImpl has the error manager used here; for another kind of document the cast
    // gives null and the list is dropped without a message.
    if (auto* impl = dynamic_cast<DocumentImpl*>(&doc))
      impl->errorManager().registerCopyDiagnostics(page, std::move(list), instance);
  };
  f.linkNode = [](LinkNodeTable& table, const LinkNodeRecord& r) {
    return LinkManagerImpl::initLinkNodeAndAddTo(table, r.scrDelegate, r.sourcePage, r.sourceElement,
                                                 r.sourceDocument, r.targetPage, r.targetElement, r.targetDocument,
                                                 r.allowEdit, r.circularScript, r.conditionScript);
  };
  f.conditionNode = [](ConditionNodeTable& table, const std::string& scrDelegate, const std::string& formName,
                       LinkManagerImpl* manager) {
    return LinkManagerImpl::initCondNodeAndAddTo(table, scrDelegate, formName, manager);
  };
  f.pageElement = [](const std::string& page, const std::string& element) {
    return PageElement::create(page, element);
  };
  f.scriptedPageElement = [](const std::string& selector) { return PageElement::initWithSel(selector); };
}

}  // namespace

void registerDocumentServices() {
  registerBuilderMakers();
  ServiceContainer::registerFactory("Documents", [] {
    auto documents = std::make_shared<Documents>();
    // Done before the set is handed out, because Documents::initializeAll leaves the linked
    // returns of a file unlinked when it has no link manager factory.
    installLinkManagerFactory(*documents);  // linked pairs get their link manager
    return documents;
  });
  // The service name differs from the class name, so a lookup must use this exact string.
  ServiceContainer::registerFactory("FormsManager", [] { return std::make_shared<SuiteCatalogue>(); });
}

}  // namespace ld
