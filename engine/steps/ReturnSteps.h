#pragma once
// The step document of one return together with its view of the return. The return owns one,
// made when it initialises its parts, and writes it after its forms when it saves.
#include <memory>

#include "engine/steps/DocumentStepHost.h"
#include "engine/steps/StepDocument.h"

namespace ld {

class ReturnSteps {
public:
  explicit ReturnSteps(DocumentImpl& doc);
  ReturnSteps(const ReturnSteps&) = delete;
  ReturnSteps& operator=(const ReturnSteps&) = delete;

  StepDocumentImpl& stepDocument() { return *steps_; }
  // The seven section records (and the step forms) into the saving cursor.
  void saveSteps(Saveable& cursor) { steps_->saveSteps(cursor); }

private:
  DocumentStepHost host_;
  std::unique_ptr<StepDocumentImpl> steps_;
};

}  // namespace ld
