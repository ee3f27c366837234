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
    StepHost* host = nullptr;
    if (auto* impl = dynamic_cast<DocumentImpl*>(doc))
      if (StepDocumentImpl* steps = stepDocumentOf(*impl)) host = steps->host();
    auto step = std::make_shared<TaxStepDocument>(doc, host, page, instance);
    StepViewInfo& v = step->view();
    v.title = texts.title;
    v.contextHelp = texts.contextHelp;
    v.shortDesc = texts.shortDesc;
    v.frTitle = texts.frTitle;
    v.frContextHelp = texts.frContextHelp;
    v.frShortDesc = texts.frShortDesc;
    v.helpid = texts.helpID;
    v.width = width;
    v.height = height;
    return step;
  }

  BaseDocElement* validator(PageDocument& page, int instance, const std::string& name, const std::string& script,
                            const TaxFormatter* formatter, const std::string& engErrMsg,
                            const std::string& frErrMsg) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    if (!step) return nullptr;
    auto v = std::make_shared<StepValidator>(name, script, step->taxDocument(), step, formatter, engErrMsg, frErrMsg);
    step->addInnerElement_Instance(v, instance);
    step->addStepValidator(v.get());
    return v.get();
  }

  BaseDocElement* wrapElement(PageDocument& page, int instance, const std::string& name,
                              const std::string& linkedPage, const std::string& linkedElement,
                              const TaxFormatter* formatter, int wrapType, int kerning) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    if (!step) return nullptr;
    auto w = std::make_shared<WrapDocElement>(name, std::string(), step->taxDocument(), step, formatter, linkedElement,
                                              linkedPage);
    w->setWrapDocType(wrapType);
    w->setKerning(kerning);
    w->setDataEntry(true);
    step->addInnerElement_Instance(w, instance);
    step->addWrapElement(w.get());
    return w.get();
  }

  BaseDocElement* summary(PageDocument& page, int instance, const std::string& name,
                          const std::vector<StepColumnRecord>& columns) override {
    auto* step = dynamic_cast<TaxStepDocument*>(&page);
    if (!step) return nullptr;
    auto element = std::make_shared<StepSummaryNullDocElement>(name, std::string(), step->taxDocument(), step, nullptr);
    element->setFormName(step->formName());
    step->addInnerElement_Instance(element, instance);
    std::vector<StepSummaryColumnInfo> infos;
    for (const auto& c : columns) infos.push_back({c.headerEng, c.headerFr, c.stepName, c.stepValue, c.format});
    step->setSummaryTable(std::make_unique<StepSummaryTable>(step, std::move(infos)));
    return element.get();
  }

  void showPage(PageDocument& page, const std::string& pageName) override {
    if (auto* step = dynamic_cast<TaxStepDocument*>(&page)) {
      step->view().bShowPage = true;
      step->view().showPageName = pageName;
    }
  }

  void addImage(PageDocument& page, const std::string& image, float x, float y, float w, float h) override {
    if (auto* step = dynamic_cast<TaxStepDocument*>(&page))
      step->view().images.emplace_back(image, StepRect{x, y, w, h});
  }
};

}  // namespace

void registerStepPageMaker() {
  auto& f = BuilderFactories::shared();
  f.steps = std::make_shared<GenHelperStepMaker>();
  f.stepsCatalogue = [](const StepsPackage& package) { return StepsCatalogue::initStepsCatalogueWith(package); };
}

}  // namespace ld
