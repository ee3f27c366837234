/*
 * Turns the calls of a page's definition into document elements and view descriptions. A start
 * method settles what the build makes: a new page, a view, or a separate view over an existing
 * page. The page operation found through ClassRegistry then calls back beginPage and the add
 * methods, and endPageLoading links the tab chain and clears the build state. That state lives in
 * the helper's members, so a page must be begun before its fields are added, and two builds must
 * not overlap on one helper. Elements go to pageDocument_, views to the page view that targetView
 * answers.
 */
#include "engine/elements/GenHelper.h"

#include <iostream>
#include <unordered_map>

#include "engine/elements/CellElements.h"
#include "engine/elements/DateFormatters.h"
#include "engine/elements/IdentifierFormatters.h"
#include "engine/elements/NumberFormatters.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/FormatterNameTable.h"
#include "engine/elements/GenHelperViews.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// std::any_cast matches only the exact stored type, so a shared pointer to a derived formatter is
// not found by asking for the base class. The fold tries the kinds in order and keeps the first
// pointer that is not null; when none matches, the result is null.
template <class... Kinds>
TaxFormatterPtr formatterFromAny(const std::any& a) {
  TaxFormatterPtr out;
  ((out = out ? out : [&]() -> TaxFormatterPtr {
     if (auto p = std::any_cast<std::shared_ptr<Kinds>>(&a)) return *p;
     return nullptr;
   }()),
   ...);
  return out;
}

// The style class answers each formatter as a shared pointer (to TaxFormatter or to its own kind).
TaxFormatterPtr madeFormatter(const std::string& name) {
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("TaxFormats"));
  // A style the class does not know gives null quietly; only an answer of an unlisted type is
  // logged below.
  if (!cls || !cls->respondsTo(name)) return nullptr;
  std::any a = cls->perform(name, {});
  // A new formatter kind must be added to this list, or its styles end in the warning below and
  // their fields get no formatter.
  TaxFormatterPtr f =
      formatterFromAny<TaxFormatter, DefaultFormatter, CurrencyFormatter, NumericFormatter, PercentFormatter,
                       IntegerOnlyFormatter, DateFormatter, DateYearMonthFormatter, DateYearFormatter,
                       TextValuedFormatter, DigitsFormatter, CanadianPostalCodeFormatter,
                       FederalBusinessNumberFormatter, SINFormatter, PINFormatter, NEQBusinessNumberFormatter,
                       NEQBusinessNumber8Formatter, RCAccountFormatter, EfileNumberFormatter, TelePhoneFormatter,
                       NameFormatter, StreetFormatter, CityFormatter, ProvinceFormatter, BussPartnerFormatter,
                       AddressFormatter, CareOfFormatter, AlbertaBusinessNumberFormatter, TextFormatter>(a);
  if (!f) {
    logger("elements").warn("Style formatter {} has an unknown type", name);
    return nullptr;
  }
  return f;
}

// The formatters are kept here as well, so cells may point at them for the run.
const TaxFormatter* registryFormatter(std::string_view name) {
  // A field without a style name has no formatter, and nothing is looked up for it.
  if (name.empty()) return nullptr;
  // Static, so one table serves every helper and outlives the single build. Elements and views
  // hold plain pointers to the formatters, which is why the table must keep them.
  static FormatterNameTable kept;
  if (const TaxFormatter* f = kept.find(name)) return f;
  return kept.add(name, madeFormatter(std::string(name)));
}

// The style class may answer a font by value or through a shared pointer, const or not, and the
// caller gets a copy in each case. An empty name, an unknown style or another answer type gives
// nullopt.
std::optional<TaxFont> registryFont(const std::string& name) {
  if (name.empty()) return std::nullopt;
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("TaxFonts"));
  if (!cls || !cls->respondsTo(name)) return std::nullopt;
  std::any a = cls->perform(name, {});
  if (auto p = std::any_cast<TaxFont>(&a)) return *p;
  if (auto p = std::any_cast<std::shared_ptr<TaxFont>>(&a)) return **p;
  if (auto p = std::any_cast<std::shared_ptr<const TaxFont>>(&a)) return **p;
  return std::nullopt;
}

}  // namespace

const char* viewKindName(ViewKind k) {
  switch (k) {
    case ViewKind::UserEntry: return "UserEntryView";
    case ViewKind::Label: return "LabelView";
    case ViewKind::ScriptLabel: return "ScriptLabelView";
    case ViewKind::CheckBox: return "CheckboxView";
    case ViewKind::RadioButton: return "RadioButtonView";
    case ViewKind::ComboBox: return "ComboView";
    case ViewKind::AppComboBox: return "TaxComboView";
    case ViewKind::Pdf417: return "Pdf417View";
    case ViewKind::Rectangle: return "RectView";
    case ViewKind::CaptionedRectangle: return "RectViewEx";
    case ViewKind::Line: return "LineView";
    case ViewKind::Image: return "StepImage";
  }
  // Reached only by a value outside the enumeration, since each listed kind returns above.
  return "View";
}

// The pointers do not own the views; they hold as long as the page view keeps them. The order is
// fields, then labels, then images, and the searches by element name depend on it.
std::vector<ViewSpec*> PageViewSpec::all() const {
  std::vector<ViewSpec*> out;
  for (auto& v : subviews) out.push_back(v.get());
  for (auto& v : labels) out.push_back(v.get());
  for (auto& v : images) out.push_back(v.get());
  return out;
}

// Walks all views on each call and keeps the order of all(), since one element may be shown by
// several views. Use firstViewOf when one is enough; it has an index.
std::vector<ViewSpec*> PageViewSpec::viewsOf(const std::string& elementName) const {
  std::vector<ViewSpec*> out;
  for (auto* v : all())
    if (v->elementName == elementName) out.push_back(v);
  return out;
}

const ViewSpec* PageViewSpec::firstViewOf(const std::string& elementName) const {
  // The index is judged by the three list sizes alone, so it is rebuilt when views are added, but
  // a name changed in place does not trigger that. Set a view's elementName before it is looked
  // up.
  if (!viewIndex_ || viewIndex_->subviews != subviews.size() || viewIndex_->labels != labels.size() ||
      viewIndex_->images != images.size()) {
    ViewIndex index{subviews.size(), labels.size(), images.size(), {}};
    // emplace leaves an existing key alone, so with two views of one name the earlier one in all()
    // stays, fields before labels.
    for (const ViewSpec* v : all()) index.first.emplace(v->elementName, v);
    viewIndex_ = std::move(index);
  }
  auto it = viewIndex_->first.find(elementName);
  return it == viewIndex_->first.end() ? nullptr : it->second;
}

std::vector<const ViewSpec*> PageViewSpec::tabChain() const {
  std::vector<const ViewSpec*> out;
  // The size bound ends the walk if the links form a ring: with 3 subviews at most 4 entries are
  // collected.
  for (const ViewSpec* v = firstKeyView; v && out.size() <= subviews.size(); v = v->nextKeyView) out.push_back(v);
  return out;
}

// Names are resolved through the style classes. A helper can be given another resolver, and then
// formatterNamed and cachedFont ask that one.
StyleResolver GenHelper::defaultStyleResolver() {
  StyleResolver r;
  r.formatter = [](const std::string& name) { return registryFormatter(name); };
  r.font = registryFont;
  return r;
}

GenHelper::GenHelper() : styles_(defaultStyleResolver()) {}

GenHelper::~GenHelper() = default;

// Made on first use and kept for the run. Callers share its build state, so one build has to end
// before the next starts.
GenHelper& GenHelper::shared() {
  static GenHelper helper;
  return helper;
}

// ---- page loading ----------------------------------------------------------------------

void GenHelper::startBuild(std::shared_ptr<PageDocument> page, bool generateView, int instance,
                           FormDocElement* form) {
  pageDocument_ = std::move(page);
  // No page given means the build creates the page and its elements; with a page, the add methods
  // look up the existing elements by name.
  generateDocument_ = pageDocument_ == nullptr;
  generateView_ = generateView;
  instance_ = instance;
  // Tab stops left from an earlier build would otherwise be linked into this page's chain.
  // generateStepView_ is deliberately not reset here, because the step starters set it before they
  // call this.
  temp_.clear();
  formDocelement_ = form;
  summaryView_ = false;
  summaryPageView_.reset();
  showPageInStep_.reset();
}

// With a page and generateView set, only the view is made anew; without a page, generateView
// decides whether the new page gets a view beside its elements.
void GenHelper::startPageLoading(std::shared_ptr<PageDocument> page,
                                 bool generateView, int instance,
                                 FormDocElement* form) {
  startBuild(std::move(page), generateView, instance, form);
}

void GenHelper::startStepLoading(std::shared_ptr<PageDocument> page,
                                 bool generateView, int instance,
                                 FormDocElement* form) {
  // Must stay set through startBuild, as makePage reads it to mark the new view as a step view;
  // endPageLoading clears it.
  generateStepView_ = true;
  startBuild(std::move(page), generateView, instance, form);
}

// Prepares a view of a page that the form already holds. The view is kept in summaryPageView_, so
// the page's own view and the elements' links to their form views stay as they are.
void GenHelper::startPageViewLoading(const std::string& page, int instance,
                                     FormDocElement* form) {
  std::shared_ptr<PageDocument> existing;
  if (form) {
    // Instance -1 stands for the last one: with an instanceCount of 3 the page is sought under key
    // 2. If the instance or the page is not there, existing stays null and no view will be made.
    if (auto it = form->innerElements().find(instance == -1 ? form->instanceCount() - 1 : instance);
        it != form->innerElements().end())
      if (auto p = it->second.find(page); p != it->second.end()) existing = p->second;
  }
  startBuild(existing, true, instance, form);
  // Has to follow startBuild, which sets this flag to true when no page was found; makePage would
  // then create a page. summaryView_ is set afterwards for the same reason, as startBuild clears
  // it.
  generateDocument_ = false;
  summaryView_ = true;
}

void GenHelper::startStepViewLoading(const std::string& page, int instance,
                                     FormDocElement* form) {
  // Set first, like in startStepLoading, because the call below leaves this flag alone.
  generateStepView_ = true;
  startPageViewLoading(page, instance, form);
}

void GenHelper::startStepPageViewLoading(const std::string& page, int instance,
                                         FormDocElement* form,
                                         std::shared_ptr<PageViewSpec> view) {
  startPageViewLoading(page, instance, form);
  // Assigned last because startBuild resets it. makePage then fills this view instead of making
  // one, and the new fields and labels are appended to those it already has.
  summaryPageView_ = std::move(view);
}

// Closes a build and puts the flags back to their resting values. The tab order is the order in
// which the tab stops were added.
void GenHelper::endPageLoading() {
  generateDocument_ = true;
  generateView_ = false;
  generateStepView_ = false;
  instance_ = 0;
  // Taken before the resets below, because targetView reads summaryView_, summaryPageView_ and
  // pageDocument_.
  PageViewSpec* view = targetView();
  // For tab stops A, B and C this links A to B and B to C, gives C no successor, and makes A the
  // first key view. The links are plain pointers to views held in the page view's subviews.
  for (size_t i = 0; i < temp_.size(); ++i) temp_[i]->nextKeyView = i + 1 < temp_.size() ? temp_[i + 1] : nullptr;
  if (view) view->firstKeyView = temp_.empty() ? nullptr : temp_.front();
  temp_.clear();
  formDocelement_ = nullptr;
  summaryPageView_.reset();
  showPageInStep_.reset();
  // Lets go of the helper's share in the page; the page lives on with whoever received it from
  // makePage.
  pageDocument_.reset();
  summaryView_ = false;
}

// Builds a new page by performing the operation named after it, which calls back into this helper.
// The page returned is the one the operation answers, not pageDocument_, and null means that it
// could not be built.
std::shared_ptr<PageDocument> GenHelper::buildPage(Document& doc, const std::string& pageName, bool generateView,
                                                   int instance, FormDocElement* form) {
  startPageLoading(nullptr, generateView, instance, form);
  BuildScope scope(*this);
  std::shared_ptr<PageDocument> page;
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(pageName));
  // A page named P1 is built by the operation P1_Func: with the colon as part of the name.
  const std::string op = pageName + "_Func:";
  if (cls && cls->respondsTo(op)) {
    // An any is read back by its exact type, so the helper is passed as a PageBuilder pointer; the
    // document goes as a Document pointer, the first form documentOf tries.
    std::any answer = cls->perform(op, OpArgs{std::any(static_cast<PageBuilder*>(this)), std::any(&doc)});
    if (auto p = std::any_cast<std::shared_ptr<PageDocument>>(&answer)) page = *p;
  }
  if (!page) logger("elements").warn("Failed to load page: {}", pageName);
  return page;
}

// Runs the same page operation as buildPage, but over the page the form already holds, so no
// elements are made. The operation's answer is ignored, since makePage leaves the view in
// summaryPageView_.
std::shared_ptr<PageViewSpec> GenHelper::buildPageView(Document& doc, const std::string& pageName, int instance,
                                                       FormDocElement* form) {
  startPageViewLoading(pageName, instance, form);
  BuildScope scope(*this);
  auto cls = ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear(pageName));
  const std::string op = pageName + "_Func:";
  if (cls && cls->respondsTo(op))
    cls->perform(op, OpArgs{std::any(static_cast<PageBuilder*>(this)), std::any(&doc)});
  // The result is copied before the local objects are destroyed, which matters because
  // endPageLoading resets this member. It is null if the page was not found or the class lacks the
  // operation.
  return summaryPageView_;
}

// Takes the document from the argument if it holds one in a known form, then from the form of the
// build, then from the page. It can be null when none of them supplies one.
Document* GenHelper::documentOf(const std::any& document) const {
  if (auto p = std::any_cast<Document*>(&document)) return *p;
  if (auto p = std::any_cast<std::shared_ptr<Document>>(&document)) return p->get();
  if (formDocelement_) return formDocelement_->taxDocument();
  return pageDocument_ ? pageDocument_->taxDocument() : nullptr;
}

PageViewSpec* GenHelper::targetView() const {
  // A view-only build never falls back to the page's own view. Until makePage has set the separate
  // view the answer is null, and the add methods then drop what they are given.
  if (summaryView_ || summaryPageView_) return summaryPageView_.get();
  return pageDocument_ ? pageDocument_->pageView().get() : nullptr;
}

// ---- styles ----------------------------------------------------------------------------

const TaxFormatter* GenHelper::formatterNamed(std::string_view name) const {
  // The registry table takes the name as it is; a resolver wants a std::string, so only that path
  // needs one made.
  if (registryStyles_) return registryFormatter(name);
  return styles_.formatter ? styles_.formatter(held(7, name)) : nullptr;
}

// Finds a style's font once and then answers it from the cache. A style that is not found is
// cached too, as a default font that carries the style's name.
TaxFont GenHelper::cachedFont(std::string_view styleName) {
  const std::string pageName = pageDocument_ ? pageDocument_->name() : std::string();
  const bool bcr = pageName.size() >= 3 && pageName.compare(0, 3, "BCR") == 0;
  // The enlarged fonts need a cache of their own; with a single one, the page that asked first
  // would fix the size for all the others.
  auto& cache = bcr ? bcrFontDic_ : fontDic_;
  if (auto it = cache.find(styleName); it != cache.end()) return it->second;
  TaxFont font;
  if (auto f = styles_.font ? styles_.font(std::string(styleName)) : std::nullopt) font = *f;
  font.styleName = styleName;
  // A font of size 10 becomes 10.435. Scaling happens before the font is cached, so it is applied
  // once and not again on each use.
  if (bcr) font.size = font.size * 1.0435f;
  cache.emplace(std::string(styleName), font);
  return font;
}

TaxFont GenHelper::makeTaxFont(const std::string& name, float size, bool bold, bool underline) {
  TaxFont f;
  // An empty family name falls back to a fixed face, so the family is never empty.
  f.family = name.empty() ? std::string("Lucida Grande") : name;
  f.size = size;
  f.bold = bold;
  f.underline = underline;
  return f;
}

// ---- factories -------------------------------------------------------------------------

ReferenceList GenHelper::makeList(const std::vector<std::string>& flat) { return makeReferenceList(flat); }

// Follows the option at the time of the call and is not tied to a build.
std::string GenHelper::language() { return RuntimeOptions::isEnglish() ? "English" : "French"; }

// ---- formatter factories -------------------------------------------------------------

std::shared_ptr<DateFormatter> GenHelper::makeDateFormatter(const std::string& name, std::uint32_t hAlign, const std::string& separator) {
  // The factories in this section hold no build state and can be called outside a build; they hand
  // their arguments on in the same order.
  return DateFormatter::makeDateFormatter(name, hAlign, separator);
}

std::shared_ptr<TextFormatter> GenHelper::makeTextFormatter(const std::string& name, const std::optional<std::string>& formatString, std::uint32_t hAlign) {
  return TextFormatter::makeTextFormatter(name, formatString, hAlign);
}

// Many neighbouring parameters convert into one another without a compiler error, so keep the
// order equal to that of CurrencyFormatter's factory. The lower bound is an integer, while the
// upper bound is a text.
std::shared_ptr<CurrencyFormatter> GenHelper::makeCurrencyFormatter(const std::string& name, bool allowNegative, bool allowNegativeOnly, bool dataEntry, std::int32_t nDecimals, const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign, const std::string& separator, std::int32_t maxChars, bool zSuppress) {
  return CurrencyFormatter::makeCurrencyFormatter(name, allowNegative, allowNegativeOnly, dataEntry, nDecimals, pattern, lowerBound, upperBound, hAlign, separator, maxChars, zSuppress);
}

std::shared_ptr<NumericFormatter> GenHelper::makeNumericTextFormatter(const std::string& name, const std::string& digitPattern, std::uint32_t hAlign) {
  return NumericFormatter::makeNumericTextFormatter(name, digitPattern, hAlign);
}

std::shared_ptr<PercentFormatter> GenHelper::makeUnsignedPercentFormatter(const std::string& name, std::int32_t nDecimals, const std::string& pattern, std::uint32_t hAlign) {
  return PercentFormatter::makeUnsignedPercentFormatter(name, nDecimals, pattern, hAlign);
}

std::shared_ptr<DefaultFormatter> GenHelper::makeAlbertaBusinessNumberFormatter(const std::string& name, std::uint32_t hAlign) {
  return DefaultFormatter::makeAlbertaBusinessNumberFormatter(name, hAlign);
}

std::shared_ptr<DefaultFormatter> GenHelper::makeOntarioBusinessNumberFormatter(const std::string& name, std::uint32_t hAlign) {
  return DefaultFormatter::makeOntarioBusinessNumberFormatter(name, hAlign);
}

// ---- pages -----------------------------------------------------------------------------

std::any GenHelper::makePage(const std::any& document, const PageDocumentArgs& a, bool splitPage) {
  // Creates the page only in a build that makes the document. Otherwise pageDocument_ was set by
  // the start method and keeps its elements.
  if (generateDocument_) {
    pageDocument_ = std::make_shared<PageDocument>(documentOf(document), formDocelement_, a.Name, instance_,
                                                   a.PrintSelector, a.ValidityCell);
  }
  // An empty answer tells the page operation that there is no page to fill, as in a view build
  // whose page was not found.
  if (!pageDocument_) return std::any();
  // A build without views ends here; targetView then finds only a view the page may already have.
  if (!generateView_) return std::any(pageDocument_);
  // A view handed in by startStepPageViewLoading is reused, so its header fields below are
  // overwritten while its lists of fields and labels remain.
  std::shared_ptr<PageViewSpec> view = summaryPageView_ ? summaryPageView_ : std::make_shared<PageViewSpec>();
  if (!summaryPageView_) view->stepView = generateStepView_;  // a given view keeps its kind
  // The frame starts at the origin, and only the page's width and height come from the arguments.
  view->frame = ViewRect{0, 0, toPoints(a.Width), toPoints(a.Height)};
  view->printingDepth = toPointsTruncated(a.PrnDepth);
  view->pdfFile = a.PdfFile;
  view->pdfIndex = a.PdfIndex;
  view->frPdfFile = a.FrPdfFile;
  view->frPdfIndex = a.frPdfIndex;
  view->title = a.Title;
  view->fTitle = a.FTitle;
  view->tooltip = a.Tooltip;
  view->fTooltip = a.FTooltip;
  view->helpID = a.HelpID;
  view->pageName = a.Name;
  view->splitPageWhenPrinting = splitPage;
  // A separate view goes to the helper for buildPageView to return. An ordinary one becomes the
  // page's own view, which is where targetView looks for it.
  if (summaryView_)
    summaryPageView_ = view;
  else
    pageDocument_->setPageView(view);
  return std::any(pageDocument_);
}

std::any GenHelper::beginPage(
    const std::any& document, const PageDocumentArgs& a) {
  // Whether the page is split for printing follows the argument; beginSplitPage turns it on
  // whatever the argument says.
  return makePage(document, a, a.SplitPage);
}

std::any GenHelper::beginSplitPage(
    const std::any& document, const PageDocumentArgs& a) {
  return makePage(document, a, true);
}

// ---- views -----------------------------------------------------------------------------

void GenHelper::addSubview(const ViewSpecPtr& view, BaseDocElement* element, bool tabStop) {
  // Null in a build without a view, or before the page is begun; the view is then dropped and the
  // element stays unlinked.
  PageViewSpec* pv = targetView();
  if (!pv) return;
  if (element) {
    // In a separate view the link runs from the view to the element. Calling setFormView there
    // would replace the link to the view the form itself uses.
    if (summaryView_)
      view->elementDoc = element;
    else
      element->setFormView(view);
  }
  pv->subviews.push_back(view);
  // Set here from the parameter, overriding what the caller stored; radioButton relies on changing
  // it again afterwards.
  view->tabStop = tabStop;
  // Only remembered for now; endPageLoading makes the links once the order is complete. The plain
  // pointer holds because subviews has just taken a share of the view.
  if (tabStop) temp_.push_back(view.get());
}

// Links the element in the same way as addSubview, but labels go to their own list and never enter
// the tab chain.
void GenHelper::addLabel(const ViewSpecPtr& view, BaseDocElement* element) {
  PageViewSpec* pv = targetView();
  if (!pv) return;
  if (element) {
    if (summaryView_)
      view->elementDoc = element;
    else
      element->setFormView(view);
  }
  pv->labels.push_back(view);
}

void GenHelper::addDataGroupMember(
    const std::string& page, const std::string& element, const std::string& group, int fieldIndex, bool groupOrigin,
    int recordNumber) {
  // Groups belong to the form given at the start of the build; without a form the membership is
  // dropped.
  if (formDocelement_)
    formDocelement_->addGroupMember(
        page, element, group, fieldIndex, groupOrigin, recordNumber);
}

void GenHelper::registerGroup(ArgText element, const DataGroupArgs* g) {
  // A null pointer comes from the add methods without a group, so callers can pass it on
  // unchecked. An empty group name counts as no group as well.
  if (!g || g->DataGroupName.empty() || !pageDocument_) return;
  addDataGroupMember(pageDocument_->name(), held(0, element), held(1, g->DataGroupName), g->FieldIndex,
                     g->GroupOrigin, g->RecordNumber);
}

// Prefers the form that the page itself belongs to and turns to the form of the build only when
// the page has none. registerGroup knows only the latter.
void GenHelper::registerGroupWithPageForm(ArgText element, const DataGroupArgs* g) {
  if (!g || g->DataGroupName.empty() || !pageDocument_) return;
  if (auto* form = pageDocument_->form())
    form->addGroupMember(pageDocument_->name(), held(0, element), held(1, g->DataGroupName), g->FieldIndex,
                         g->GroupOrigin, g->RecordNumber);
  else
    registerGroup(element, g);
}

// ---- fields ----------------------------------------------------------------------------

void GenHelper::userEntryField(const UserEntryFieldArgs& a, const DataGroupArgs* g) {
  // No page has been begun, or the page was not found, so there is nothing to attach a field to.
  if (!pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto e = std::make_shared<UserEntryDocElement>(a.Name, a.ScriptSel, pageDocument_->taxDocument(),
                                                   pageDocument_.get(), formatter);
    e->setIsCalculated(a.IsCalculated);
    // Taken from its own argument, unlike in check boxes and radio buttons, where a script that is
    // not empty decides.
    e->setScriptDefined(a.HasScript);
    e->setDataEntry(a.DataEntry);
    e->setLegitOverride(a.Legitimate);
    element = e.get();
    pageDocument_->addInnerElement(e, instance_);
  } else {
    // May find nothing, in which case the view is still added but has no element linked to it.
    element = pageDocument_->findElementInstance(held(2, a.Name));
  }
  // An invisible field keeps its element, so its value takes part in the document, but it gets no
  // view and no place in the tab chain.
  if (generateView_ && a.Visible) {
    auto v = std::make_shared<ViewSpec>();
    v->kind = ViewKind::UserEntry;
    setEntryViewFields(*v, a);
    v->font = cachedFont(a.TaxFont);
    // The element and its view point at the same shared formatter; neither owns it.
    v->formatter = formatter;
    v->dataEntry = a.DataEntry;
    v->jumpPageName = a.JumpPageName;
    v->extraSpaceWidth = toPoints(a.ExtraSpaceWidth);
    v->decimalSpaceWidth = toPoints(a.DecimalSpaceWidth);
    v->useExtraSpace = a.UseExtraSpace;
    addSubview(v, element, a.TabStop);
  }
  // Runs in view-only builds too, whereas checkBox and radioButton register a group only when they
  // make the element.
  if (element || !generateDocument_) registerGroup(a.Name, g);
}

void GenHelper::addGroupedUserEntryField(
    const std::any&, const std::any&, const UserEntryFieldArgs& a, const DataGroupArgs& g) {
  userEntryField(a, &g);
}

void GenHelper::addUserEntryField(
    const std::any&, const std::any&, const UserEntryFieldArgs& a) {
  userEntryField(a, nullptr);
}

// ---- labels ----------------------------------------------------------------------------

void GenHelper::addLabel(
    const std::any&, const std::any&, const LabelArgs& a) {
  // A plain label has no element, so a build without views has nothing to do here.
  if (!generateView_ || !targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::Label;
  v->english = pointRect(a.X, a.Y, a.Width, a.Height);
  v->french = pointRect(a.frX, a.frY, a.FrWidth, a.FrHeight);
  v->font = cachedFont(a.TaxFont);
  v->inverted = a.Inverted;
  v->text = a.Text;
  v->frText = a.FrText;
  v->hAlign = a.HAlign;
  v->vAlign = a.VAlign;
  v->underline = a.UnderLine;
  v->pdfText = a.PdfText;
  addLabel(v, nullptr);
}

void GenHelper::addScriptLabel(
    const std::any& page, const std::any& document, const ScriptLabelArgs& a) {
  // With no script in either language the text is fixed, and a plain label without an element is
  // enough. One script, in either language, makes it a scripted label.
  if (a.ScriptSel.empty() && a.FrScriptSel.empty()) {
    addLabel(
        page, document, a);
    return;
  }
  // The element is made in model-only builds too, so a page built without views still
  // answers and prints the label's text (a later view-only build finds it).
  if (!pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto e = std::make_shared<LabelDocElement>(a.Name, pageDocument_->taxDocument(), pageDocument_.get(), a.ScriptSel,
                                               a.FrScriptSel, a.Text, a.FrText, formatter);
    element = e.get();
    pageDocument_->addInnerElement(e, instance_);
  } else {
    // The element comes from the earlier build that made the page; its name ties it to the new
    // view.
    element = pageDocument_->findElementInstance(held(2, a.Name));
  }
  // Tested only now, after the element is made, so that the order of these two steps must be kept.
  if (!generateView_ || !targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::ScriptLabel;
  v->elementName = a.Name;
  v->english = pointRect(a.X, a.Y, a.Width, a.Height);
  v->french = pointRect(a.frX, a.frY, a.FrWidth, a.FrHeight);
  v->font = cachedFont(a.TaxFont);
  v->formatterName = a.TaxFormat;
  v->formatter = formatter;
  v->inverted = a.Inverted;
  v->hAlign = a.HAlign;
  v->vAlign = a.VAlign;
  v->underline = a.UnderLine;
  v->pdfText = a.PdfText;
  addLabel(v, element);
}

// ---- hidden cells and page functions ---------------------------------------------------

void GenHelper::nullDocument(const NullDocumentArgs& a, const DataGroupArgs* g, bool pageFunction, bool reg) {
  // Hidden cells and page functions have no view, so a view-only build skips them altogether,
  // including their groups.
  if (!generateDocument_ || !pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  auto e = std::make_shared<NullDocElement>(a.Name, a.ScriptSel, pageDocument_->taxDocument(),
                                            pageDocument_.get(), formatter);
  // Set before the element is added to the page and registered, so both receive it already marked.
  if (pageFunction) e->setIsPageFunction(true);
  NullDocElement* raw = e.get();
  pageDocument_->addInnerElement(e, instance_);
  // Registering needs the page function flag, the caller's wish and a document. The document gets
  // a plain pointer that does not share ownership, along with the instance being built.
  if (pageFunction && reg && pageDocument_->taxDocument())
    pageDocument_->taxDocument()->registerPageFunction(raw, instance_);
  registerGroup(a.Name, g);
}

void GenHelper::addGroupedHiddenCell(
    const std::any&, const std::any&, const NullDocumentArgs& a, const DataGroupArgs& g) {
  nullDocument(a, &g, false, false);
}

void GenHelper::addHiddenCell(const std::any&, const std::any&,
                              const NullDocumentArgs& a) {
  nullDocument(a, nullptr, false, false);
}

void GenHelper::addGroupedPageFunction(
    const std::any&, const std::any&, const PageFunctionArgs& a, const DataGroupArgs& g) {
  // A page function is a hidden cell with the mark set; its Register argument decides whether the
  // document learns of it as well.
  nullDocument(a, &g, true, a.Register);
}

void GenHelper::addPageFunction(
    const std::any&, const std::any&, const PageFunctionArgs& a) {
  nullDocument(a, nullptr, true, a.Register);
}

// ---- check boxes, radio buttons, pick lists --------------------------------------------

void GenHelper::checkBox(const CheckBoxArgs& a, const DataGroupArgs* g) {
  if (!pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto e = std::make_shared<CheckboxDocElement>(pageDocument_.get(), pageDocument_->taxDocument(), a.Script,
                                                  a.IsCalculated, a.Name, a.Legitimate, formatter);
    e->setIsCalculated(a.IsCalculated);
    // A box counts as scripted exactly when its script is not empty.
    e->setScriptDefined(!a.Script.empty());
    e->setDataEntry(a.DataEntry);
    element = e.get();
    pageDocument_->addInnerElement(e, instance_);
    // Done inside this branch, so building a further view of the page does not add the same member
    // again.
    registerGroupWithPageForm(a.Name, g);
  } else {
    element = pageDocument_->findElementInstance(held(2, a.Name));
  }
  if (!generateView_) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::CheckBox;
  v->elementName = a.Name;
  v->english = pointRect(a.X, a.Y, a.Width, a.Height);
  // French has its own position but shares the English width and height, as the box is equally
  // large in both languages.
  v->french = pointRect(a.frX, a.frY, a.Width, a.Height);
  v->formatterName = a.TaxFormat;
  v->formatter = formatter;
  v->isCalculated = a.IsCalculated;
  v->legitimate = a.Legitimate;
  v->immutable = a.IMMUTABLE;
  v->language = a.Language;
  v->dataEntry = a.DataEntry;
  v->jumpPageName = a.JumpPageName;
  // If there is no target view, addSubview drops the view, so no test is needed before it is
  // filled.
  addSubview(v, element, a.TabStop);
}

void GenHelper::addGroupedCheckBox(
    const std::any&, const std::any&, const CheckBoxArgs& a, const DataGroupArgs& g) {
  checkBox(a, &g);
}

void GenHelper::addCheckBox(
    const std::any&, const std::any&, const CheckBoxArgs& a) {
  checkBox(a, nullptr);
}

void GenHelper::radioButton(const RadioButtonArgs& a, const DataGroupArgs* g) {
  if (!pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto e = std::make_shared<RadioButtonDocElement>(pageDocument_.get(), pageDocument_->taxDocument(), a.Script,
                                                     a.IsCalculated, a.Name, a.GroupName, a.Legitimate, formatter);
    e->setIsCalculated(a.IsCalculated);
    e->setScriptDefined(!a.Script.empty());
    e->setDataEntry(a.DataEntry);
    element = e.get();
    pageDocument_->addInnerElement(e, instance_);
    // Only a button with a group name is entered in the page's list of radio buttons; one without
    // a name stands alone.
    if (!a.GroupName.empty()) pageDocument_->addRadio(e.get());
    registerGroupWithPageForm(a.Name, g);
  } else {
    element = pageDocument_->findElementInstance(held(2, a.Name));
  }
  if (!generateView_) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::RadioButton;
  v->elementName = a.Name;
  v->english = pointRect(a.X, a.Y, a.Width, a.Height);
  // As with check boxes, the size is the same in both languages and only the position differs.
  v->french = pointRect(a.frX, a.frY, a.Width, a.Height);
  v->formatterName = a.TaxFormat;
  v->formatter = formatter;
  v->isCalculated = a.IsCalculated;
  v->legitimate = a.Legitimate;
  v->immutable = a.IMMUTABLE;
  v->displayability = a.Displayability;
  v->dataEntry = a.DataEntry;
  v->groupName = a.GroupName;
  // Radio buttons always take their place in the tab chain.
  addSubview(v, element, true);
  // addSubview has just set the flag to true. This restores the caller's value, while the button
  // keeps the place in the chain it was given above.
  v->tabStop = a.TabStop;
}

void GenHelper::addGroupedRadioButton(
    const std::any&, const std::any&, const RadioButtonArgs& a, const DataGroupArgs& g) {
  radioButton(a, &g);
}

void GenHelper::addRadioButton(
    const std::any&, const std::any&, const RadioButtonArgs& a) {
  radioButton(a, nullptr);
}

void GenHelper::combobox(const ComboboxArgs& a, const DataGroupArgs* g) {
  if (!pageDocument_) return;
  const TaxFormatter* formatter = formatterNamed(a.TaxFormat);
  BaseDocElement* element = nullptr;
  if (generateDocument_) {
    auto e = std::make_shared<ComboDocElement>(a.Name, pageDocument_->taxDocument(), pageDocument_.get(), a.Script,
                                               a.ComboScript, a.CollectionName,
                                               a.ValueIndex, a.DisplayIndex, formatter);
    // A pick list always counts as data entry; there is no argument for it.
    e->setDataEntry(true);
    e->setKerning(a.Kerning);
    element = e.get();
    pageDocument_->addInnerElement(e, instance_);
  } else {
    element = pageDocument_->findElementInstance(held(2, a.Name));
  }
  if (generateView_) {
    // A French size below 1 means that none was given, and the English one is used: Width 120 with
    // FrWidth 0 gives 120. Each dimension is decided separately.
    const int frW = a.FrWidth < 1 ? a.Width : a.FrWidth;
    const int frH = a.FrHeight < 1 ? a.Height : a.FrHeight;
    auto v = std::make_shared<ViewSpec>();
    // A list with its own script gets the general kind; one without a script is the kind that
    // works from the named collection.
    v->kind = a.ComboScript.empty() ? ViewKind::AppComboBox : ViewKind::ComboBox;
    v->elementName = a.Name;
    v->english = pointRect(a.X, a.Y, a.Width, a.Height);
    v->french = pointRect(a.frX, a.frY, frW, frH);
    // Asks the resolver directly rather than cachedFont, so the font is looked up for each list
    // and never enlarged for BCR pages.
    if (auto f = styles_.font ? styles_.font(held(6, a.TaxFont)) : std::nullopt) v->font = *f;
    else {
      TaxFont unknown;  // unknown style: no face
      unknown.styleName = a.TaxFont;
      v->font = unknown;
    }
    v->formatterName = a.TaxFormat;
    v->formatter = formatter;
    v->collectionName = a.CollectionName;
    v->valueIndex = a.ValueIndex;
    v->displayIndex = a.DisplayIndex;
    v->kerning = a.Kerning;
    // Pick lists are always tab stops.
    addSubview(v, element, true);
  }
  // Registered whether or not the element was made in this build, as for entry fields.
  registerGroup(a.Name, g);
}

void GenHelper::addGroupedComboBox(
    const std::any&, const std::any&, const ComboboxArgs& a, const DataGroupArgs& g) {
  combobox(a, &g);
}

void GenHelper::addComboBox(
    const std::any&, const std::any&, const ComboboxArgs& a) {
  combobox(a, nullptr);
}

// ---- drawn elements --------------------------------------------------------------------

void GenHelper::addPdf417(const std::any&, const std::any&,
                          const Pdf417Args& a) {
  if (!generateView_ || !targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::Pdf417;
  // The symbol has one place for both languages.
  v->english = v->french = pointRect(a.X, a.Y, a.Width, a.Height);
  v->pdf417Index = a.Pdf417Index;
  // Records which instance of the page the view was built for, since the view itself has no
  // element to ask.
  v->instBasedIndex = instance_;
  addLabel(v, nullptr);
}

void GenHelper::addCaptionedRectangle(
    const std::any&, const std::any&, const CaptionedRectangleArgs& a) {
  // The drawn shapes have no element and do not test generateView_; the presence of a target view
  // alone decides.
  if (!targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::CaptionedRectangle;
  v->english = pointRect(a.X, a.Y, a.W, a.H);
  v->french = pointRect(a.fX, a.fY, a.fW, a.fH);
  v->arcRadius = toPointsTruncated(a.arcRadius);
  v->text = a.eCaption;
  v->frText = a.fCaption;
  // Passed on as given, without the lookup by style name that cachedFont does for labels.
  v->captionFont = a.CaptionFont;
  v->captionTextColor = a.captionTextColor;
  v->captionFillColor = a.captionFillColor;
  v->bodyFillColor = a.bodyFillColor;
  v->lineWidth = static_cast<float>(a.lineWidth);
  v->rectType = a.rectType;
  addLabel(v, nullptr);
}

// Holds no caption or colours, only the place in each language. It joins the labels because it
// takes no input.
void GenHelper::addRectangle(const std::any&, const std::any&, const RectangleArgs& a) {
  if (!targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::Rectangle;
  v->english = pointRect(a.X, a.Y, a.W, a.H);
  v->french = pointRect(a.fX, a.fY, a.fW, a.fH);
  addLabel(v, nullptr);
}

// Code that reads w and h as a size must leave this kind out: a line from X 10 to X1 110 stores
// the position of 110 in w, not a width of 100.
void GenHelper::addLine(const std::any&, const std::any&, const LineArgs& a) {
  if (!targetView()) return;
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::Line;
  // A line keeps its two ends: (x, y) and (w, h) hold the start and the end point.
  v->english = pointRect(a.X, a.Y, a.X1, a.Y1);
  v->french = pointRect(a.fX, a.fY, a.fX1, a.fY1);
  addLabel(v, nullptr);
}

void GenHelper::addImage(const std::any&, const std::any&, const ImageArgs& a) {
  PageViewSpec* pv = targetView();
  if (!pv || !pv->stepView) return;  // only interview-step views show images
  auto v = std::make_shared<ViewSpec>();
  v->kind = ViewKind::Image;
  v->image = a.Image;
  v->english = v->french = pointRect(a.X, a.Y, a.Width, a.Height);
  // Goes straight to the images list, so it is neither linked to an element nor part of the tab
  // chain.
  pv->images.push_back(v);
}

void GenHelper::addScriptedDoNotPrintLine(const std::any&, const std::any&,
                                          const DoNotPrintLineArgs& a) {
  PageViewSpec* pv = targetView();
  if (!pv) return;
  // The lists are created with the first line, so a page without such lines keeps them unset
  // rather than empty.
  if (!pv->engDNPrintLineLocs) pv->engDNPrintLineLocs.emplace();
  if (!pv->frDNPrintLineLocs) pv->frDNPrintLineLocs.emplace();
  const std::string& script = held(3, a.Script);
  // Each call adds one line to both lists, so entries at the same position belong together and
  // differ only in their height on the page.
  pv->engDNPrintLineLocs->push_back(std::make_shared<DonotPrintLine>(toPoints(a.Y), pageDocument_.get(), script));
  pv->frDNPrintLineLocs->push_back(std::make_shared<DonotPrintLine>(toPoints(a.fY), pageDocument_.get(), script));
}

void GenHelper::addDoNotPrintLine(const std::any& page, const std::any& document,
                                  const DoNotPrintLineArgs& a) {
  // Works on a copy because the arguments are const. The script is emptied even if the caller
  // filled it in, so this call never makes a scripted line.
  DoNotPrintLineArgs plain = a;
  plain.Script = {};
  addScriptedDoNotPrintLine(page, document, plain);
}

void GenHelper::addMesh(const std::any&,
                        const std::any&,
                        const MeshArgs&) {}

void GenHelper::registerPageDiagnostics(const std::any& document, const std::string& pageName,
                                        const std::vector<DiagnosticInfoArgs>& diags) {
  // A separate view is only another picture of a page, so it must not register the page's
  // diagnostics again.
  if (summaryView_) return;
  // Without a document the diagnostics are dropped. They are registered under the page name passed
  // in and the instance being built.
  if (Document* doc = documentOf(document))
    doc->registerCopyDiagnostics(pageName, diags, instance_);
}

}  // namespace ld
