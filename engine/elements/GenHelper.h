#pragma once
// The page builder: turns the builder calls of a page's layout builder into the page
// document, its cells and, when views are built, the ViewSpecs of its views. One build is
// open at a time: a full build (elements and views), a model-only build (elements) or a
// view-only build (views for the elements of an existing page).
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/BuilderFactories.h"
#include "engine/elements/Document.h"
#include "engine/elements/ViewSpec.h"
#include "engine/formula/PageBuilder.h"
#include "engine/runtime/Constants.h"
#include "engine/runtime/Groups.h"
#include "engine/runtime/Reference.h"
#include "engine/runtime/ScheduleData.h"

namespace ld {

class FormDocElement;
class PageDocument;
class TaxFormatter;
class BussPartnerFormatter;
class CanadianPostalCodeFormatter;
class CityFormatter;
class CurrencyFormatter;
inline namespace fieldformat {
class DateFormatter;
}
class DateYearFormatter;
class DateYearMonthFormatter;
class DefaultFormatter;
class FederalBusinessNumberFormatter;
class NEQBusinessNumber8Formatter;
class NEQBusinessNumberFormatter;
class NameFormatter;
class NumericFormatter;
class PINFormatter;
class PercentFormatter;
class ProvinceFormatter;
class SINFormatter;
class StreetFormatter;
class TelePhoneFormatter;
class TextFormatter;

// Style objects by the names page files use ("CurrencyFormatter2", "Font1"). The default
// asks the year's style classes (TaxFormatsT22013, TaxFontsT22013) through the class
// registry; an unknown name gives no formatter and a font with only its style name.
struct StyleResolver {
  std::function<const TaxFormatter*(const std::string& name)> formatter;
  std::function<std::optional<TaxFont>(const std::string& name)> font;
};

struct WrapDocArgs {
  std::string Name, Page, Ele;
  int X = 0, Y = 0, frX = 0, frY = 0, Width = 0, Height = 0, FrWidth = 0, FrHeight = 0;
  bool SetDirty = false;
  int TabIndex = 0;
  int ExtendedDays = 0;
  std::string MinDate, MaxDate;
  std::string TaxFont;
  bool Legitimate = false, IMMUTABLE = false, ZSuppress = false;
  std::string Language = "Both";
  int Kerning = 0;
  bool HasScript = false, IsCalculated = false;
  int HAlign = 1, VAlign = 3;
  bool MultiLine = false;
  std::string TaxFormat;
  std::string viewType;  // "UserEntryView", "RadioButton", "CheckBox" or "ComboBox"
  std::string GroupName;
  bool IsComboScript = false;
  std::string CollectionName;
};

struct SummaryDocumentArgs {
  std::string Name, AddTextEng, AddTextFr;
  StepColumnRecord columns[3];
  int Width = 0, Height = 0, X = 0, Y = 0;
  std::string TaxFont;
};

class GenHelper : public PageBuilder {
public:
  GenHelper();
  ~GenHelper() override;

  // The builder every caller shares.
  static GenHelper& shared();

  // Page loading.
  void startPageLoading(std::shared_ptr<PageDocument> page, bool generateView, int instance,
                        FormDocElement* form);
  void startStepLoading(std::shared_ptr<PageDocument> page, bool generateView, int instance,
                        FormDocElement* form);
  void startPageViewLoading(const std::string& page, int instance, FormDocElement* form);
  void startStepViewLoading(const std::string& page, int instance, FormDocElement* form);
  void startStepPageViewLoading(const std::string& page, int instance, FormDocElement* form,
                                std::shared_ptr<PageViewSpec> view);
  void endPageLoading();

  // Ends the build that was started just before it when it goes out of scope, also when the
  // page's build throws: the next build starts clean.
  class BuildScope {
  public:
    explicit BuildScope(GenHelper& builder) : builder_(builder) {}
    ~BuildScope() { builder_.endPageLoading(); }
    BuildScope(const BuildScope&) = delete;
    BuildScope& operator=(const BuildScope&) = delete;

  private:
    GenHelper& builder_;
  };
  const std::shared_ptr<PageViewSpec>& summaryPageView() const { return summaryPageView_; }
  const std::optional<std::string>& showPageInStep() const { return showPageInStep_; }

  // Builds one page: opens the build, performs "<Page>_Func:" on the page class with this
  // builder and the return, closes the build. Answers the page, or null (logged).
  std::shared_ptr<PageDocument> buildPage(Document& doc, const std::string& pageName, bool generateView,
                                          int instance, FormDocElement* form);
  // A view-only build of an existing page; answers its page view.
  std::shared_ptr<PageViewSpec> buildPageView(Document& doc, const std::string& pageName, int instance,
                                              FormDocElement* form);

  // Build state.
  bool generateDocument() const { return generateDocument_; }
  bool generateView() const { return generateView_; }
  bool buildsViews() const override { return generateView_; }
  int instance() const { return instance_; }
  PageDocument* pageDocument() const { return pageDocument_.get(); }

  // Styles.
  // Replaces the style look-up (and forgets the cached fonts).
  void setStyleResolver(StyleResolver r) {
    styles_ = std::move(r);
    registryStyles_ = false;
    fontDic_.clear();
    bcrFontDic_.clear();
  }
  // The look-up through the year's style classes.
  static StyleResolver defaultStyleResolver();
  const TaxFormatter* formatterNamed(std::string_view name) const;
  // The cached font of a field or label: 1.0435 times the size on "BCR" pages.
  TaxFont cachedFont(std::string_view styleName);
  static TaxFont makeTaxFont(const std::string& name, float size, bool bold, bool underline);

  // Factories of the other tax-year tables.
  static ReferenceList makeList(const std::vector<std::string>& flat);
  static std::string language();
  // Roll-forward map entries: a source cell, or a script that computes the value.
  static std::shared_ptr<PageElement> forSourceCell(const std::string& page,
                                                                    const std::string& element);
  static std::shared_ptr<PageElement> initPageElement(const std::string& selector);

  // Catalogue records of the form package.
  static std::shared_ptr<FormCatalogue>
  makeFormCatalogue(
      bool multiple, bool federal, bool required, bool visible, const std::string& name,
      const std::vector<std::string>& pages, const BuilderText& category, const BuilderText& frCategory,
      const BuilderText& province, const BuilderText& keyWords, const BuilderText& description,
      const BuilderText& title, const BuilderText& frKeyWords, const BuilderText& frDescription,
      const BuilderText& frTitle, const BuilderText& formJump);
  static std::shared_ptr<FormCatalogue> makeCatalogueSection(
      bool multiple, bool federal, bool required, bool visible, const std::string& name, const BuilderText& section,
      const BuilderText& frSection);
  static std::shared_ptr<ProvincialCatalogue> initProvincialCatalogue(const FormCatalogueDict& forms);
  static std::shared_ptr<StepsCatalogue> initStepsCatalogue(const StepsPackage& package);

  // Diagnostic records (of the build's current copy) and their targets.
  std::shared_ptr<DiagnosticInfo> makeDiagnosticInfo(
      const std::string& identifier, const BuilderText& form, const BuilderText& page, const BuilderText& category,
      const BuilderText& severity, const BuilderText& title, const BuilderText& desc, const BuilderText& fTitle,
      const BuilderText& fDesc, const BuilderText& script) const;
  std::shared_ptr<DiagnosticInfo> makeShortDiagnosticInfo(
      const std::string& identifier, const BuilderText& form, const BuilderText& page, const BuilderText& category,
      const BuilderText& severity, const BuilderText& title, const BuilderText& script) const;
  static std::shared_ptr<TargetInfo> makeTargetInfo(
      const BuilderText& pageLink, const BuilderText& elementLink, const BuilderText& suggestedAction,
      const BuilderText& fSuggestedAction);
  // The records of a list described by its arguments, each with its targets in order.
  std::vector<std::shared_ptr<DiagnosticInfo>> diagnosticList(const std::vector<DiagnosticInfoArgs>& diags) const;
  // Hands made records to the return's diagnostics manager for the build's copy; nothing in
  // a view-only build.
  void registerPageDiagnostics(const std::any& document, const std::string& pageName,
                               std::vector<std::shared_ptr<DiagnosticInfo>> diags);

  // Link nodes; each is stored in the table under its target (page and element, or form).
  static std::shared_ptr<LinkNodeImpl> addLinkNode(
      LinkNodeTable& table, const std::string& scrDel, const std::string& scrPage, const std::string& scrEle,
      ScriptDocument* scrDoc, const std::string& trgPage, const std::string& trgEle, ScriptDocument* trgDoc,
      bool allowEdit);
  static std::shared_ptr<LinkNodeImpl>
  addConditionalLinkNode(
      LinkNodeTable& table, const std::string& scrDel, const std::string& scrPage, const std::string& scrEle,
      ScriptDocument* scrDoc, const std::string& trgPage, const std::string& trgEle, ScriptDocument* trgDoc,
      bool allowEdit, const std::string& cirScr, const std::string& condScr);
  static std::shared_ptr<ConditionNode> addConditionNode(
      ConditionNodeTable& table, const std::string& scrDel, const std::string& formName, LinkManagerImpl* manager);

  // Interview-step pages (built through the step library's maker).
  std::shared_ptr<PageDocument> addStep(
      const std::any& document, const std::string& page, int width, int height, const StepPageTexts& texts);
  void addWrapDoc(const std::any& stepPage, const std::any& document, const WrapDocArgs& a);
  void addStepValidatorCell(
      const std::any& stepPage, const std::any& document, const std::string& name, const std::string& engErrMsg,
      const std::string& frErrMsg, const std::string& scriptSel, const std::string& taxFormat);
  void initSummaryDocument(const std::any& page, const std::any& document, const SummaryDocumentArgs& a);
  void initSlipControl(const std::any& page, const std::any& document, const std::string& name,
                       const std::string& text);
  void addShowPage(const std::any& page, const std::any& document,
                   const std::string& name, const std::string& pageName,
                   const std::string& taxFormat);

  // Formatter factories of the style tables: each makes its formatter through the formatter
  // kind's own factory of the same name.
  static std::shared_ptr<DateFormatter> makeDateFormatter(const std::string& name, std::uint32_t hAlign, const std::string& separator);
  static std::shared_ptr<TextFormatter> makeTextFormatter(const std::string& name, const std::optional<std::string>& formatString, std::uint32_t hAlign);
  static std::shared_ptr<CurrencyFormatter> makeCurrencyFormatter(const std::string& name, bool allowNegative, bool allowNegativeOnly, bool dataEntry, std::int32_t nDecimals, const std::string& pattern, std::int32_t lowerBound, const std::string& upperBound, std::uint32_t hAlign, const std::string& separator, std::int32_t maxChars, bool zSuppress);
  static std::shared_ptr<NumericFormatter> makeNumericTextFormatter(const std::string& name, const std::string& digitPattern, std::uint32_t hAlign);
  static std::shared_ptr<PercentFormatter> makeUnsignedPercentFormatter(const std::string& name, std::int32_t nDecimals, const std::string& pattern, std::uint32_t hAlign);
  static std::shared_ptr<DefaultFormatter> makeAlbertaBusinessNumberFormatter(const std::string& name, std::uint32_t hAlign);
  static std::shared_ptr<DefaultFormatter> makeOntarioBusinessNumberFormatter(const std::string& name, std::uint32_t hAlign);

  // PageBuilder.
  std::any beginPage(
      const std::any& document, const PageDocumentArgs& a) override;
  std::any beginSplitPage(
      const std::any& document, const PageDocumentArgs& a) override;
  void addGroupedUserEntryField(
      const std::any& page, const std::any& document, const UserEntryFieldArgs& a, const DataGroupArgs& g) override;
  void addUserEntryField(
      const std::any& page, const std::any& document, const UserEntryFieldArgs& a) override;
  void addLabel(
      const std::any& page, const std::any& document, const LabelArgs& a) override;
  void addScriptLabel(
      const std::any& page, const std::any& document, const ScriptLabelArgs& a) override;
  void addGroupedHiddenCell(
      const std::any& page, const std::any& document, const NullDocumentArgs& a, const DataGroupArgs& g) override;
  void addHiddenCell(
      const std::any& page, const std::any& document, const NullDocumentArgs& a) override;
  void addGroupedPageFunction(
      const std::any& page, const std::any& document, const PageFunctionArgs& a, const DataGroupArgs& g) override;
  void addPageFunction(
      const std::any& page, const std::any& document, const PageFunctionArgs& a) override;
  void addGroupedCheckBox(
      const std::any& page, const std::any& document, const CheckBoxArgs& a, const DataGroupArgs& g) override;
  void addCheckBox(
      const std::any& page, const std::any& document, const CheckBoxArgs& a) override;
  void addGroupedRadioButton(
      const std::any& page, const std::any& document, const RadioButtonArgs& a, const DataGroupArgs& g) override;
  void addRadioButton(
      const std::any& page, const std::any& document, const RadioButtonArgs& a) override;
  void addGroupedComboBox(
      const std::any& page, const std::any& document, const ComboboxArgs& a, const DataGroupArgs& g) override;
  void addComboBox(
      const std::any& page, const std::any& document, const ComboboxArgs& a) override;
  void addPdf417(const std::any& page, const std::any& document,
                 const Pdf417Args& a) override;
  void addCaptionedRectangle(
      const std::any& page, const std::any& document, const CaptionedRectangleArgs& a) override;
  void addRectangle(const std::any& page, const std::any& document,
                    const RectangleArgs& a) override;
  void addLine(const std::any& page, const std::any& document,
               const LineArgs& a) override;
  void addImage(const std::any& page, const std::any& document,
                const ImageArgs& a) override;
  void addScriptedDoNotPrintLine(const std::any& page, const std::any& document,
                                 const DoNotPrintLineArgs& a) override;
  void addDoNotPrintLine(const std::any& page, const std::any& document,
                         const DoNotPrintLineArgs& a) override;
  void addMesh(const std::any& page,
               const std::any& document,
               const MeshArgs& a) override;
  void registerPageDiagnostics(const std::any& document, const std::string& pageName,
                               const std::vector<DiagnosticInfoArgs>& diags) override;

  // Row-group registration with the form of the build.
  void addDataGroupMember(const std::string& page,
                          const std::string& element,
                          const std::string& group,
                          int fieldIndex, bool groupOrigin,
                          int recordNumber);

private:
  void startBuild(std::shared_ptr<PageDocument> page, bool generateView, int instance, FormDocElement* form);
  std::any makePage(const std::any& document, const PageDocumentArgs& a, bool splitPage);
  void userEntryField(const UserEntryFieldArgs& a, const DataGroupArgs* g);
  void nullDocument(const NullDocumentArgs& a, const DataGroupArgs* g, bool pageFunction, bool reg);
  void checkBox(const CheckBoxArgs& a, const DataGroupArgs* g);
  void radioButton(const RadioButtonArgs& a, const DataGroupArgs* g);
  void combobox(const ComboboxArgs& a, const DataGroupArgs* g);
  void registerGroup(ArgText element, const DataGroupArgs* g);
  void registerGroupWithPageForm(ArgText element, const DataGroupArgs* g);
  // The text as a string, in the i-th of a few strings reused from call to call (for callees that
  // take strings and copy what they keep).
  const std::string& held(size_t i, std::string_view text) const { return held_[i].assign(text); }
  // The page view that receives views; null in a model-only build.
  PageViewSpec* targetView() const;
  // Ties a new view to its element and adds it to the page view.
  void addSubview(const ViewSpecPtr& view, BaseDocElement* element, bool tabStop);
  void addLabel(const ViewSpecPtr& view, BaseDocElement* element);
  Document* documentOf(const std::any& document) const;

  std::shared_ptr<PageDocument> pageDocument_;
  bool generateDocument_ = true;
  bool generateView_ = false;
  bool generateStepView_ = false;
  int instance_ = 0;
  FormDocElement* formDocelement_ = nullptr;
  std::vector<ViewSpec*> temp_;
  bool summaryView_ = false;
  std::shared_ptr<PageViewSpec> summaryPageView_;
  std::optional<std::string> showPageInStep_;
  std::map<std::string, TaxFont, std::less<>> fontDic_, bcrFontDic_;
  StyleResolver styles_;
  bool registryStyles_ = true;  // styles_ is the look-up through the year's style classes, as made
  mutable std::string held_[8];
};

// Form units (96 per inch) to page points.
inline float toPoints(int units) { return static_cast<float>(units) * 0.75f; }
inline int toPointsTruncated(int units) { return static_cast<int>(static_cast<float>(units) * 0.75f); }

}  // namespace ld
