// The page builder's factories whose objects belong to the libraries above the elements
// (catalogue, diagnostics, link nodes, roll-forward entries) and its interview-step builders.
#include <iostream>
#include <set>

#include "engine/elements/FormatterSupport.h"
#include "engine/elements/GenHelper.h"
#include "engine/elements/GenHelperViews.h"
#include "engine/elements/PageDocument.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// Logs once per maker that no library installed.
bool installed(bool present, const char* what) {
  // The set lives as long as the process, so the first page that lacks a maker logs it and later
  // ones stay quiet. The insert runs only when the maker is absent, and its second member is true
  // just for a name not seen before.
  static std::set<std::string> told;
  if (!present && told.insert(what).second) logger("elements").warn("No maker installed for {}", what);
  return present;
}

// An empty argument becomes an absent text, so a record can tell a field that was left out from
// one that carries words.
BuilderText textOrNone(const std::string& s) { return s.empty() ? BuilderText() : BuilderText(s); }

}  // namespace

// One table of makers serves the whole process and is created on first use. The builders below
// read their slot at each call, so a library may install its maker at any time before the first
// page that needs it is built.
BuilderFactories& BuilderFactories::shared() {
  static BuilderFactories factories;
  return factories;
}

// ---- roll-forward entries ----------------------------------------------------------------

std::shared_ptr<PageElement> GenHelper::forSourceCell(const std::string& page,
                                                      const std::string& element) {
  // An empty slot must not be called, so it is tested first. The caller gets null instead of an
  // element and has to expect that.
  auto& f = BuilderFactories::shared().pageElement;
  return installed(bool(f), "page elements") ? f(page, element) : nullptr;
}

// This has a slot of its own, so elements found by a script selector can be unavailable while
// those named by page and element work, and the other way round.
std::shared_ptr<PageElement> GenHelper::initPageElement(const std::string& selector) {
  auto& f = BuilderFactories::shared().scriptedPageElement;
  return installed(bool(f), "scripted page elements") ? f(selector) : nullptr;
}

// ---- catalogue -----------------------------------------------------------------------------

std::shared_ptr<FormCatalogue>
GenHelper::makeFormCatalogue(
    bool multiple, bool federal, bool required, bool visible, const std::string& name,
    const std::vector<std::string>& pages, const BuilderText& category, const BuilderText& frCategory,
    const BuilderText& province, const BuilderText& keyWords, const BuilderText& description,
    const BuilderText& title, const BuilderText& frKeyWords, const BuilderText& frDescription,
    const BuilderText& frTitle, const BuilderText& formJump) {
  auto& f = BuilderFactories::shared().formCatalogue;
  if (!installed(bool(f), "form catalogue records")) return nullptr;
  // The record is filled by position, and many neighbouring fields have the same type. Swapping
  // two texts here would still compile, so the order has to follow the record's declaration.
  return f(FormCatalogueRecord{multiple, federal, required, visible, name, pages, category, frCategory, province,
           keyWords, description, title, frKeyWords, frDescription, frTitle, formJump});
}

std::shared_ptr<FormCatalogue> GenHelper::makeCatalogueSection(
    bool multiple, bool federal, bool required, bool visible, const std::string& name, const BuilderText& section,
    const BuilderText& frSection) {
  // Sections use another slot and a shorter record than forms, although both makers hand back a
  // FormCatalogue.
  auto& f = BuilderFactories::shared().sectionCatalogue;
  if (!installed(bool(f), "section catalogue records")) return nullptr;
  return f(FormSectionRecord{multiple, federal, required, visible, name, section, frSection});
}

std::shared_ptr<ProvincialCatalogue> GenHelper::initProvincialCatalogue(const FormCatalogueDict& forms) {
  auto& f = BuilderFactories::shared().provincialCatalogue;
  return installed(bool(f), "provincial catalogues") ? f(forms) : nullptr;
}

std::shared_ptr<StepsCatalogue> GenHelper::initStepsCatalogue(const StepsPackage& package) {
  auto& f = BuilderFactories::shared().stepsCatalogue;
  return installed(bool(f), "steps catalogues") ? f(package) : nullptr;
}

// ---- diagnostics ---------------------------------------------------------------------------

std::shared_ptr<DiagnosticInfo> GenHelper::makeDiagnosticInfo(
    const std::string& identifier, const BuilderText& form, const BuilderText& page, const BuilderText& category,
    const BuilderText& severity, const BuilderText& title, const BuilderText& desc, const BuilderText& fTitle,
    const BuilderText& fDesc, const BuilderText& script) const {
  auto& f = BuilderFactories::shared().diagnosticInfo;
  if (!installed(bool(f), "diagnostic records")) return nullptr;
  // The record's order is not that of the parameters: the script comes right after the page, then
  // the builder's current instance, and severity goes before category. Each title and description
  // is followed by its French counterpart.
  return f(DiagnosticRecord{identifier, form, page, script, instance_, severity, category, title, fTitle, desc, fDesc,
           std::nullopt});
}

// The single title is passed for both languages and both descriptions stay absent. Everything
// else, the check for a maker included, is left to makeDiagnosticInfo.
std::shared_ptr<DiagnosticInfo> GenHelper::makeShortDiagnosticInfo(
    const std::string& identifier, const BuilderText& form, const BuilderText& page, const BuilderText& category,
    const BuilderText& severity, const BuilderText& title, const BuilderText& script) const {
  return makeDiagnosticInfo(
      identifier, form, page, category, severity, title, std::nullopt, title, std::nullopt, script);
}

std::shared_ptr<TargetInfo> GenHelper::makeTargetInfo(
    const BuilderText& pageLink, const BuilderText& elementLink, const BuilderText& suggestedAction,
    const BuilderText& fSuggestedAction) {
  auto& f = BuilderFactories::shared().targetInfo;
  if (!installed(bool(f), "diagnostic targets")) return nullptr;
  // The record takes the suggested actions first and the links after them, the reverse of the
  // parameters. All four are of one type, so the compiler would not notice a mix-up.
  return f(TargetRecord{suggestedAction, fSuggestedAction, pageLink, elementLink});
}

std::vector<std::shared_ptr<DiagnosticInfo>> GenHelper::diagnosticList(
    const std::vector<DiagnosticInfoArgs>& diags) const {
  std::vector<std::shared_ptr<DiagnosticInfo>> list;
  // The slot is looked up once for the whole list, but tested only when a target has been made, so
  // diagnostics without targets never ask for it.
  auto& addTarget = BuilderFactories::shared().addTarget;
  for (const auto& d : diags) {
    // A record given one title uses it in both languages.
    auto rec = makeDiagnosticInfo(
        d.Identifier, textOrNone(d.Form), textOrNone(d.Page), textOrNone(d.Category), textOrNone(d.Severity),
        textOrNone(d.Title), textOrNone(d.Desc), textOrNone(d.FTitle.empty() ? d.Title : d.FTitle),
        textOrNone(d.FDesc), textOrNone(d.Script));
    // A null record ends the whole list, and the records already made are dropped with it. Callers
    // see an empty list rather than one with gaps.
    if (!rec) return {};
    for (const auto& t : d.targets) {
      auto target = makeTargetInfo(
          textOrNone(t.PageLink), textOrNone(t.ElementLink), textOrNone(t.SuggestedAction),
          textOrNone(t.FSuggestedAction));
      // A target that could not be made is skipped and its diagnostic is kept. Targets are added
      // in the order of the arguments, before the record goes into the list.
      if (target && installed(bool(addTarget), "diagnostic target lists")) addTarget(*rec, std::move(target));
    }
    // The record is moved, so rec is null from here on. Anything that still needs it has to come
    // before this line.
    list.push_back(std::move(rec));
  }
  return list;
}

void GenHelper::registerPageDiagnostics(const std::any& document, const std::string& pageName,
                                        std::vector<std::shared_ptr<DiagnosticInfo>> diags) {
  // While a summary view is being built the list is discarded and nothing is registered.
  if (summaryView_) return;
  auto& f = BuilderFactories::shared().registerDiagnostics;
  Document* doc = documentOf(document);
  // Without a document the test stops before installed is called, so that case ends silently and
  // only a missing maker is logged. The list is moved into the call, and the builder keeps no copy
  // of it.
  if (doc && installed(bool(f), "diagnostics registration")) f(*doc, pageName, std::move(diags), instance_);
}

// ---- link nodes ----------------------------------------------------------------------------

std::shared_ptr<LinkNodeImpl>
GenHelper::addLinkNode(
    LinkNodeTable& table, const std::string& scrDel, const std::string& scrPage, const std::string& scrEle,
    ScriptDocument* scrDoc, const std::string& trgPage, const std::string& trgEle, ScriptDocument* trgDoc,
    bool allowEdit) {
  // A plain link is a conditional one whose two scripts are empty, so both kinds go through the
  // same slot and the same record.
  return addConditionalLinkNode(
      table, scrDel, scrPage, scrEle, scrDoc, trgPage, trgEle, trgDoc, allowEdit, std::string(), std::string());
}

std::shared_ptr<LinkNodeImpl>
GenHelper::addConditionalLinkNode(
    LinkNodeTable& table, const std::string& scrDel, const std::string& scrPage, const std::string& scrEle,
    ScriptDocument* scrDoc, const std::string& trgPage, const std::string& trgEle, ScriptDocument* trgDoc,
    bool allowEdit, const std::string& cirScr, const std::string& condScr) {
  auto& f = BuilderFactories::shared().linkNode;
  if (!installed(bool(f), "link nodes")) return nullptr;
  // The table goes to the maker by reference, and nothing is entered in it here. The source comes
  // before the target in the record, each as page, element and document.
  return f(table, LinkNodeRecord{scrDel, scrPage, scrEle, scrDoc, trgPage, trgEle, trgDoc, allowEdit, cirScr, condScr});
}

std::shared_ptr<ConditionNode> GenHelper::addConditionNode(
    ConditionNodeTable& table, const std::string& scrDel, const std::string& formName, LinkManagerImpl* manager) {
  auto& f = BuilderFactories::shared().conditionNode;
  return installed(bool(f), "condition nodes") ? f(table, scrDel, formName, manager) : nullptr;
}

// ---- interview steps -----------------------------------------------------------------------

std::shared_ptr<PageDocument>
GenHelper::addStep(
    const std::any& document, const std::string& page, int width, int height, const StepPageTexts& texts) {
  // With document generation on, a new step page is made and becomes the current page. Otherwise
  // the page already held by the builder is used again, and only its view is built.
  if (generateDocument_) {
    auto& steps = BuilderFactories::shared().steps;
    if (!installed(bool(steps), "step pages")) return nullptr;
    // Later calls for wrapped elements, validators, summaries and shown pages all work on
    // pageDocument_, so addStep has to come before them. Width and height arrive in form units and
    // are handed over in points.
    pageDocument_ = steps->stepPage(documentOf(document), page, instance_, texts, toPoints(width), toPoints(height));
  }
  if (!pageDocument_) return nullptr;
  // The page alone is the result when no view is wanted.
  if (!generateView_) return pageDocument_;
  // A summary page view that already exists is filled again, and this step's frame, name and texts
  // replace the earlier ones. Without one a new view is made.
  auto view = summaryPageView_ ? summaryPageView_ : std::make_shared<PageViewSpec>();
  view->stepView = true;
  view->frame = ViewRect{0, 0, toPoints(width), toPoints(height)};
  view->pageName = page;
  view->title = texts.title;
  view->contextHelp = texts.contextHelp;
  view->shortDesc = texts.shortDesc;
  view->fTitle = texts.frTitle;
  view->frContextHelp = texts.frContextHelp;
  view->frShortDesc = texts.frShortDesc;
  view->helpID = texts.helpID;
  // A summary view stays with the builder and is not set on the page document, so the page keeps
  // whatever view it had.
  if (summaryView_)
    summaryPageView_ = view;
  else
    pageDocument_->setPageView(view);
  return pageDocument_;
}

void GenHelper::addWrapDoc(const std::any&, const std::any&, const WrapDocArgs& a) {
  if (!generateView_ || !pageDocument_) return;
  // The kind is settled before anything is created, so an unknown view type returns without
  // leaving an element that has no view.
  ViewKind kind;
  if (a.viewType == "UserEntryView") {
    kind = ViewKind::UserEntry;
  } else if (a.viewType == "CheckBox") {
    kind = ViewKind::CheckBox;
  } else if (a.viewType == "RadioButton") {
    kind = ViewKind::RadioButton;
  } else if (a.viewType == "ComboBox") {
    // Only combo boxes have two kinds: a scripted one becomes ComboBox and any other AppComboBox.
    kind = a.IsComboScript ? ViewKind::ComboBox : ViewKind::AppComboBox;
  } else {
    logger("elements").warn("addWrapElement Could n't find appropriate Element for {}", a.Name);
    return;
  }
  // One formatter is looked up by name and given to both the element and its view, so the two
  // follow the same rules.
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto& steps = BuilderFactories::shared().steps;
    if (installed(bool(steps), "step pages"))
      element = steps->wrapElement(*pageDocument_, instance_, a.Name, a.Page, a.Ele, formatter, a.viewType,
                                   a.IsComboScript, a.Kerning);
  } else {
    // Without document generation the element is expected to be on the page already and is found
    // by its name, so the name must match the one used when the page was generated.
    element = pageDocument_->findElementInstance(a.Name);
  }
  auto v = std::make_shared<ViewSpec>();
  v->kind = kind;
  // This fills what wrapped elements have in common with user-entry fields, and the lines after it
  // add the rest. The view is complete before addSubview receives it.
  setEntryViewFields(*v, a);
  v->font = cachedFont(a.TaxFont);
  v->formatter = formatter;
  // A calculated field shows its result and is not open for data entry.
  v->dataEntry = !a.IsCalculated;
  v->groupName = a.GroupName;
  v->collectionName = a.CollectionName;
  if (kind == ViewKind::RadioButton) v->displayability = "Both";
  addSubview(v, element, true);
}

void GenHelper::addStepValidatorCell(
    const std::any&, const std::any&, const std::string& name, const std::string& engErrMsg,
    const std::string& frErrMsg, const std::string& scriptSel, const std::string& taxFormat) {
  // A validator belongs to the document and has no view, so a pass that builds only views has
  // nothing to do here.
  if (!generateDocument_ || !pageDocument_) return;
  auto& steps = BuilderFactories::shared().steps;
  if (installed(bool(steps), "step pages"))
    steps->validator(*pageDocument_, instance_, name, scriptSel, formatterNamed(taxFormat), engErrMsg, frErrMsg);
}

void GenHelper::initSummaryDocument(const std::any&, const std::any&, const SummaryDocumentArgs& a) {
  if (!pageDocument_) return;
  BaseDocElement* element = nullptr;
  // The columns are copied once, so the element and the table in the view get the same ones in the
  // same order. std::begin and std::end accept a plain array as well as a container.
  const std::vector<StepColumnRecord> columns(std::begin(a.columns), std::end(a.columns));
  if (generateDocument_) {
    auto& steps = BuilderFactories::shared().steps;
    // The element is made before the view is considered, so it exists even when no view is
    // generated.
    if (installed(bool(steps), "step pages")) element = steps->summary(*pageDocument_, instance_, a.Name, columns);
  } else {
    element = pageDocument_->findElementInstance(a.Name);
  }
  PageViewSpec* pv = generateView_ ? targetView() : nullptr;
  if (!pv) return;
  StepSummaryViewSpec table;
  table.elementName = a.Name;
  // This is null when no maker is installed or the lookup found nothing. The table is still added,
  // and elementName still says which element was meant.
  table.elementDoc = element;
  table.frame = pointRect(a.X, a.Y, a.Width, a.Height);
  // The font is fetched once and shared by every column of the table.
  const TaxFont font = cachedFont(a.TaxFont);
  for (const auto& c : columns)
    table.columns.push_back({c.headerEng, c.headerFr, c.stepName, c.stepValue, c.format, font});
  pv->summaries.push_back(std::move(table));
}

void GenHelper::initSlipControl(const std::any&, const std::any&, const std::string&,
                                const std::string& text) {
  PageViewSpec* pv = generateView_ ? targetView() : nullptr;
  if (!pv) return;
  std::vector<std::string> names;
  std::set<std::string> seen;
  size_t start = 0;
  // The test is <= so that the piece after the last comma is read too. At the end of the text
  // comma is set to size(), start becomes size() + 1 and the loop stops. Empty text takes one pass
  // and gives no name.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    if (comma == std::string::npos) comma = text.size();
    std::string n = formatter_support::trim(std::string_view(text).substr(start, comma - start));
    // Empty pieces and repeats are left out and the first appearance fixes the order, so "A,B,,A"
    // gives A and B.
    if (!n.empty() && seen.insert(n).second) names.push_back(n);
    start = comma + 1;
  }
  pv->autoresizesSubviews = true;
  // The names replace those of an earlier call on the same view.
  pv->slipNames = std::move(names);
}

void GenHelper::addShowPage(const std::any&, const std::any&, const std::string&,
                            const std::string& pageName, const std::string&) {
  // The name is remembered even when there is neither a page nor a view to receive it.
  showPageInStep_ = pageName;
  if (pageDocument_ && generateDocument_)
    if (auto& steps = BuilderFactories::shared().steps) steps->showPage(*pageDocument_, pageName);
  if (PageViewSpec* pv = targetView()) {
    pv->bShowPage = true;
    pv->showPageName = pageName;
  }
}

}  // namespace ld
