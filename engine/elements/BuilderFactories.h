#pragma once
// Makers of the objects the page builder hands out but whose classes live in the libraries
// above the elements: catalogue records, diagnostic records, link nodes (the return
// documents) and interview-step pages (the steps). Each library installs its makers at
// start-up (registerDocumentServices, registerStepsSupport); a maker not installed answers
// null and is logged once by the builder.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace ld {

class BaseDocElement;
class ConditionNode;
class DiagnosticInfo;
class Document;
class FormCatalogue;
class LinkManagerImpl;
class LinkNodeImpl;
class PageDocument;
class PageElement;
class ProvincialCatalogue;
class ScriptDocument;
class StepsCatalogue;
class TargetInfo;
class TaxFormatter;

using BuilderText = std::optional<std::string>;

// page -> element -> node, and form -> node, as the link manager keeps them.
using LinkNodeTable = std::map<std::string, std::map<std::string, std::shared_ptr<LinkNodeImpl>>>;
using ConditionNodeTable = std::map<std::string, std::shared_ptr<ConditionNode>>;
using FormCatalogueDict = std::map<std::string, std::shared_ptr<FormCatalogue>>;
using StepsPackage = std::map<std::string, std::vector<std::shared_ptr<FormCatalogue>>>;

struct FormCatalogueRecord {
  bool multiple = false, federal = false, required = false, visible = false;
  std::string name;
  std::vector<std::string> pages;
  BuilderText category, frCategory, province, keyWords, description, title, frKeyWords, frDescription, frTitle,
      formJump;
};

struct FormSectionRecord {
  bool multiple = false, federal = false, required = false, visible = false;
  std::string name;
  BuilderText section, frSection;
};

struct DiagnosticRecord {
  std::string name;
  BuilderText form, page, script;
  int instance = 0;
  BuilderText severity, category, title, fTitle, desc, fDesc, anHelp;
};

struct TargetRecord {
  BuilderText suggestedAction, fSuggestedAction, pageLink, elementLink;
};

struct LinkNodeRecord {
  std::string scrDelegate, sourcePage, sourceElement;
  ScriptDocument* sourceDocument = nullptr;
  std::string targetPage, targetElement;
  ScriptDocument* targetDocument = nullptr;
  bool allowEdit = false;
  std::string circularScript, conditionScript;
};

// The texts of a step page's view.
struct StepPageTexts {
  std::string title, contextHelp, shortDesc, frTitle, frContextHelp, frShortDesc, helpID;
};

// One column of a step summary table.
struct StepColumnRecord {
  std::string headerEng, headerFr, stepName, stepValue, format;
};

// What the step library makes for the builder's interview-step operations.
class StepPageMaker {
public:
  virtual ~StepPageMaker() = default;
  // A step page with the texts and size (points) its view shows.
  virtual std::shared_ptr<PageDocument> stepPage(Document* doc, const std::string& page, int instance,
                                                 const StepPageTexts& texts, float width, float height) = 0;
  // A validator appended to the page's validators; null when the page is no step page.
  virtual BaseDocElement* validator(PageDocument& page, int instance, const std::string& name,
                                    const std::string& script, const TaxFormatter* formatter,
                                    const std::string& engErrMsg, const std::string& frErrMsg) = 0;
  // A wrapped cell of that view type ("UserEntryView", "CheckBox", "RadioButton", "ComboBox",
  // a pick list with a script when hasListScript); null when the page is no step page.
  virtual BaseDocElement* wrapElement(PageDocument& page, int instance, const std::string& name,
                                      const std::string& linkedPage, const std::string& linkedElement,
                                      const TaxFormatter* formatter, const std::string& viewType,
                                      bool hasListScript, int kerning) = 0;
  // The summary cell and table of a multi-copy step; null when the page is no step page.
  virtual BaseDocElement* summary(PageDocument& page, int instance, const std::string& name,
                                  const std::vector<StepColumnRecord>& columns) = 0;
  // Records the form page shown inside the step.
  virtual void showPage(PageDocument& page, const std::string& pageName) = 0;
  virtual void addImage(PageDocument& page, const std::string& image, float x, float y, float w, float h) = 0;
};

struct BuilderFactories {
  std::function<std::shared_ptr<FormCatalogue>(const FormCatalogueRecord&)> formCatalogue;
  std::function<std::shared_ptr<FormCatalogue>(const FormSectionRecord&)> sectionCatalogue;
  std::function<std::shared_ptr<ProvincialCatalogue>(const FormCatalogueDict&)> provincialCatalogue;
  std::function<std::shared_ptr<StepsCatalogue>(const StepsPackage&)> stepsCatalogue;
  std::function<std::shared_ptr<DiagnosticInfo>(const DiagnosticRecord&)> diagnosticInfo;
  std::function<std::shared_ptr<TargetInfo>(const TargetRecord&)> targetInfo;
  // Appends a target to a record's list.
  std::function<void(DiagnosticInfo&, std::shared_ptr<TargetInfo>)> addTarget;
  // Hands a page copy's records to the return's diagnostics manager.
  std::function<void(Document&, const std::string& page, std::vector<std::shared_ptr<DiagnosticInfo>>, int)>
      registerDiagnostics;
  std::function<std::shared_ptr<LinkNodeImpl>(LinkNodeTable&, const LinkNodeRecord&)> linkNode;
  std::function<std::shared_ptr<ConditionNode>(ConditionNodeTable&, const std::string& scrDelegate,
                                               const std::string& formName, LinkManagerImpl*)>
      conditionNode;
  std::function<std::shared_ptr<PageElement>(const std::string& page, const std::string& element)> pageElement;
  std::function<std::shared_ptr<PageElement>(const std::string& selector)> scriptedPageElement;
  std::shared_ptr<StepPageMaker> steps;

  // The makers every builder uses.
  static BuilderFactories& shared();
};

}  // namespace ld
