#pragma once
// Registers the services of the return documents with the service registry: the set of open
// returns ("Documents") and the form catalogue ("FormsManager"), and installs the page
// builder's makers of catalogue, diagnostic, link-node and roll-forward records. Call before
// the registry's first use; calling again does nothing.
namespace ld {

void registerDocumentServices();

}  // namespace ld
