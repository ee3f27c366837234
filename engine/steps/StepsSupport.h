#pragma once
// Gives every return created from now on its step document.

namespace ld {

class DocumentImpl;
class StepDocumentImpl;

void registerStepsSupport();
// The step document of a return made after registerStepsSupport; null for any other return.
StepDocumentImpl* stepDocumentOf(DocumentImpl& doc);
}  // namespace ld
