/*
 * Joins a return's steps to their host. host_ is declared before steps_, so it is complete when
 * its address is passed on and is destroyed after them.
 */
#include "engine/steps/ReturnSteps.h"

#include "engine/documents/DocumentImpl.h"

namespace ld {

ReturnSteps::ReturnSteps(DocumentImpl& doc)
    : host_(doc), steps_(std::make_unique<StepDocumentImpl>(&host_, &doc)) {}

}  // namespace ld
