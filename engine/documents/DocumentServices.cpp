#include "engine/documents/DocumentServices.h"

#include "engine/documents/Documents.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/documents/LinkManagerImpl.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

void registerDocumentServices() {
  ServiceContainer::registerFactory("Documents", [] {
    auto documents = std::make_shared<Documents>();
    installLinkManagerFactory(*documents);  // linked pairs get their link manager
    return documents;
  });
  ServiceContainer::registerFactory("FormsManager", [] { return std::make_shared<SuiteCatalogue>(); });
}

}  // namespace ld
