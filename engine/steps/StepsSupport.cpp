/*
 * Ties a return to its interview steps. The factory installed here wraps a ReturnSteps around a
 * DocumentImpl, and the wrapper forwards the return's step calls to it. stepDocumentOf goes the
 * other way, from a return to the step document behind it.
 */
#include "engine/steps/StepsSupport.h"

#include "engine/documents/DocumentImpl.h"
#include "engine/steps/ReturnSteps.h"
#include "engine/steps/StepBuilders.h"

namespace ld {

namespace {

// Saving goes to ReturnSteps itself, while values, next steps, groups and sequences go to its step
// document.
class ReturnStepsAttachmentImpl : public ReturnStepsAttachment {
public:
  explicit ReturnStepsAttachmentImpl(DocumentImpl& doc) : steps_(doc) {}

  void saveSteps(Saveable& cursor) override { steps_.saveSteps(cursor); }
  TaxValuePtr stepValue(const std::string& step, const std::string& element) override {
    return doc().stepValue(step, element);
  }
  bool isStepValueEntered(const std::string& step, const std::string& element) override {
    return doc().isStepValueEntered(step, element);
  }
  void setNextSteps(bool flag, const std::vector<std::string>& steps, int callerInstance) override {
    doc().setNextSteps(flag, steps, callerInstance);
  }
  void setGroups(bool flag, const std::vector<std::string>& groups) override {
    doc().setGroups(flag, groups);
  }
  void setSequence(bool flag, const std::string& form, const std::vector<std::string>& steps,
                   int callerInstance) override {
    doc().setSequence(flag, form, steps, callerInstance);
  }
  void setMultiSequence(bool flag, const std::string& form,
                        const std::string& summaryStep,
                        const std::vector<std::string>& steps,
                        int callerInstance) override {
    doc().setMultiSequence(flag, form, summaryStep, steps, callerInstance);
  }

  // Public so that stepDocumentOf can reach the step document, which the overrides above do not
  // hand out.
  StepDocumentImpl& doc() { return steps_.stepDocument(); }

private:
  ReturnSteps steps_;
};

}  // namespace

void registerStepsSupport() {
  DocumentImpl::setStepsFactory(
      [](DocumentImpl& doc) { return std::make_unique<ReturnStepsAttachmentImpl>(doc); });
  registerStepPageMaker();
}

StepDocumentImpl* stepDocumentOf(DocumentImpl& doc) {
  // The cast gives null both for a return with no attachment and for an attachment of another
  // class, so one test covers both.
  auto* steps = dynamic_cast<ReturnStepsAttachmentImpl*>(doc.steps());
  return steps ? &steps->doc() : nullptr;
}

}  // namespace ld
