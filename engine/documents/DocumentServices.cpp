#include "engine/documents/DocumentServices.h"

#include "engine/documents/Documents.h"
#include "engine/documents/FormCatalogue.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

void registerDocumentServices() {
  ServiceContainer::registerFactory("Documents", [] { return std::make_shared<Documents>(); });
  ServiceContainer::registerFactory("FormsManager", [] { return std::make_shared<SuiteCatalogue>(); });
}

}  // namespace ld
