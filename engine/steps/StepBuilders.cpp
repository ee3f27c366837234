/*
 * Lets the general page builders create interview step pages without knowing the step classes.
 * Registration puts a maker and a catalogue loader into the shared factories, and must come before
 * those are used for steps. The maker creates a page first, and later calls add elements and
 * images to it. Those calls receive a plain PageDocument and check that it is a step page: on
 * another page the element makers return null and the rest do nothing.
 */
#include "engine/steps/StepBuilders.h"

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/BuilderFactories.h"
#include "engine/steps/StepDocument.h"
#include "engine/steps/StepPages.h"
#include "engine/steps/StepsSupport.h"

namespace ld {

namespace {

class GenHelperStepMaker : public StepPageMaker {
public:
  std::shared_ptr<PageDocument> stepPage(Document* doc, const std::string& page, int instance,
                                         const StepPageTexts& texts, float width, float height) override {
    // Stays null when the document isn't a DocumentImpl or has no step document yet; the page is
    // made all the same.
    StepHost* host = nullptr;
    if (auto* impl = dynamic_cast<DocumentImpl*>(doc))
      if (StepDocumentImpl* steps = stepDocumentOf(*impl)) host = steps->host();
    return newStepDocument(doc, host, page, instance, texts, width, height);
  }

  BaseDocElement* validator(PageDocument& page, int instance, const std::string& name, const std::string& script,
                            const TaxFormatter* formatter, const std::string& engErrMsg,
                            const std::string& frErrMsg) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    return step ? newStepValidator(*step, instance, name, script, formatter, engErrMsg, frErrMsg) : nullptr;
  }

  BaseDocElement* wrapElement(PageDocument& page, int instance, const std::string& name,
                              const std::string& linkedPage, const std::string& linkedElement,
                              const TaxFormatter* formatter, const std::string& viewType, bool hasListScript,
                              int kerning) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    if (!step) return nullptr;
    WrapDocElement* w = newWrapElement(*step, instance, name, linkedPage, linkedElement, formatter,
                                       wrapDocTypeOf(viewType, hasListScript));
    // Kerning isn't among the arguments of newWrapElement, so it is set on the finished element.
    w->setKerning(kerning);
    return w;
  }

  BaseDocElement* summary(PageDocument& page, int instance, const std::string& name,
                          const std::vector<StepColumnRecord>& columns) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    if (!step) return nullptr;
    std::vector<StepSummaryColumnInfo> infos;
    // The braces fill the column info by position, so the order of these five fields must match
    // its declaration.
    for (const auto& c : columns) infos.push_back({c.headerEng, c.headerFr, c.stepName, c.stepValue, c.format});
    return newSummaryElement(*step, instance, name, std::move(infos));
  }

  void showPage(PageDocument& page, const std::string& pageName) override {
    if (auto* step = dynamic_cast<TaxStepDocument*>(&page)) setShowPage(*step, pageName);
  }

  void addImage(PageDocument& page, const std::string& image, float x, float y, float w, float h) override {
    if (auto* step = dynamic_cast<TaxStepDocument*>(&page))
      step->view().images.emplace_back(image, StepRect{x, y, w, h});
  }
};

}  // namespace

void registerStepPageMaker() {
  auto& f = BuilderFactories::shared();
  // Replaces any maker set before, so a repeated call leaves one maker in place.
  f.steps = std::make_shared<GenHelperStepMaker>();
  // Captures nothing and reads the package only when called, so registering needs no package at
  // hand.
  f.stepsCatalogue = [](const StepsPackage& package) { return StepsCatalogue::fromPackage(package); };
}

}  // namespace ld
