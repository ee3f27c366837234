#pragma once
// Step pages of the interview (model side): the page, its validators, its wrapped cells of
// the return's forms, the summary table of a multi-instance step, and the builder operations
// a steps package calls to make them.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/BuilderFactories.h"
#include "engine/elements/CellElements.h"
#include "engine/elements/PageDocument.h"
#include "engine/steps/StepHost.h"

namespace ld {

class TaxStepMultiShell;
class WrapDocElement;
class StepSummaryTable;

struct StepRect {
  float x = 0, y = 0, width = 0, height = 0;
};

// An image of a step view.
class StepImage {
public:
  StepImage(std::string imageName, StepRect rect) : imageName_(std::move(imageName)), rect_(rect) {}
  const std::string& imageName() const { return imageName_; }
  const StepRect& rect() const { return rect_; }

private:
  std::string imageName_;
  StepRect rect_;
};

// What the step's view shows, as the model keeps it.
struct StepViewInfo {
  std::string title, contextHelp, shortDesc, frTitle, frContextHelp, frShortDesc, helpid;
  bool bShowPage = false;
  std::string showPageName;
  std::vector<StepImage> images;
  float width = 0, height = 0;
  int updateCount = 0;  // times the view was told to update
};

class TaxStepDocument : public PageDocument {
public:
  TaxStepDocument(Document* doc, StepHost* host, const std::string& page, int instance);
  ~TaxStepDocument() override;

  // Runs the step's script and answers its result.
  TaxValuePtr value() override;
  void execute(CurrentContext& ctx) override;
  // The step's title; the default text without a title operation.
  std::string title(const std::string& defaultTitle);
  // The value of the page's element of that name; numeric zero when there is none.
  TaxValuePtr copyValue(const std::string& page, int instance, const std::string& element) override;
  Scriptable* cellToBind(const std::string&) override { return nullptr; }
  TaxValuePtr valueInStep(const std::string& step, const std::string& element);
  bool isValueEntered(const std::string& element);
  // Runs the validators; appends each failing one's message and "\n" to messages.
  bool validateStepData(std::string& messages);
  void unCommitValues();
  void initializeDocument();
  // Posts kJumpToInstanceEvt with this page as sender.
  void onJumpToInstance(int instance);
  void updateView() { ++view_.updateCount; }

  // Runs one operation of the page class (title or step script) and answers the result.
  TaxValuePtr runSelector(const std::string& selector);

  void addStepValidator(class StepValidator* v) { stepValidators_.push_back(v); }
  const std::vector<StepValidator*>& stepValidators() const { return stepValidators_; }
  void addWrapElement(WrapDocElement* w) { wraps_.push_back(w); }
  const std::vector<WrapDocElement*>& wrapElements() const { return wraps_; }
  void setAssociatedPage(const std::string& p) { associatedPage_ = p; }
  TaxStepMultiShell* multiInstaceParent() const { return multiInstaceParent_; }
  void setMultiInstaceParent(TaxStepMultiShell* p) { multiInstaceParent_ = p; }
  const std::string& formName() const { return formName_; }
  void setFormName(const std::string& f) { formName_ = f; }
  const std::string& scriptSelector() const { return scriptSelector_; }
  void setScriptSelector(const std::string& s) { scriptSelector_ = s; }
  void setDescSelector(const std::string& s) { descSelector_ = s; }
  void setTitleSelector(const std::string& s) { titleSelector_ = s; }
  void setHelpSelector(const std::string& s) { helpSelector_ = s; }
  StepViewInfo& view() { return view_; }
  const StepViewInfo& view() const { return view_; }
  StepHost* host() const { return host_; }
  StepSummaryTable* summaryTable() const { return summary_.get(); }
  void setSummaryTable(std::unique_ptr<StepSummaryTable> t);

private:
  StepHost* host_ = nullptr;
  std::vector<StepValidator*> stepValidators_;
  std::vector<WrapDocElement*> wraps_;
  std::string associatedPage_;
  TaxStepMultiShell* multiInstaceParent_ = nullptr;
  std::string formName_;
  std::string scriptSelector_, descSelector_, titleSelector_, helpSelector_, currentScriptSelector_;
  StepViewInfo view_;
  std::unique_ptr<StepSummaryTable> summary_;
};
using TaxStepDocumentPtr = std::shared_ptr<TaxStepDocument>;

// A hidden scripted cell of a step page, true when the step's data is acceptable.
class StepValidator : public NullDocElement {
public:
  StepValidator(const std::string& name, const std::string& script, Document* doc, TaxStepDocument* page,
                const TaxFormatter* formatter, std::string engErrMsg, std::string frErrMsg);
  TaxValuePtr value() override;
  void computeValue() override { value(); }
  bool answersStoredValue() const override { return false; }
  const std::string& engErrMsg() const { return engErrMsg_; }
  void setEngErrMsg(const std::string& m) { engErrMsg_ = m; }
  const std::string& frErrMsg() const { return frErrMsg_; }

private:
  std::string engErrMsg_, frErrMsg_;
};

// A field of a step page that shows and edits one cell of one of the return's form pages.
class WrapDocElement : public UserEntryDocElement {
public:
  enum Kind { UserEntry = 0, CheckBox = 1, RadioButton = 2, ScriptCombo = 3, AppCombo = 4 };

  WrapDocElement(const std::string& name, const std::string& script, Document* doc, TaxStepDocument* page,
                 const TaxFormatter* formatter, const std::string& linkedEleName, const std::string& linkedPageName);

  int wrapInstance() const;
  TaxValuePtr valueFromPageElement() const;
  TaxValuePtr value() override;
  void computeValue() override { value(); }
  bool answersStoredValue() const override { return false; }
  void setValue(const TaxValuePtr& v) override;
  void setBoolValue(bool b) { setValue(TaxValue::initBool(b)); }
  void setRadioValue(bool b, bool all);
  void setMultiLevelValue(const std::string& text);
  void setSelectedValueIndex(int index);
  int selectedValueIndex() const;
  std::optional<std::string> currentComboValue() const;
  void initializeDocument();
  void commitValue() {}
  void unCommitValue();
  std::optional<ElementData> formattedValueObject() override;
  void setFormattedValueFromObject(const ElementData& data) override;
  void setTaxStepDocumentDirty();
  bool isCopyValueEntered(const std::string& page, int instance,
                          const std::string& element, bool checkCyclic) override;
  std::optional<std::string> updatePageName() const override { return linkedPageName_; }
  std::optional<std::string> updateElementName() const override { return linkedEleName_; }

  int wrapDocType() const { return wrapDocType_; }
  void setWrapDocType(int k) { wrapDocType_ = k; }
  int kerning() const { return kerning_; }
  void setKerning(int k) { kerning_ = k; }
  const std::string& linkedEleName() const { return linkedEleName_; }
  const std::string& linkedPageName() const { return linkedPageName_; }
  const TaxValuePtr& localValue() const { return localValue_; }
  const TaxValuePtr& initialValFromPage() const { return initialValFromPage_; }
  bool unCommitted() const { return unCommitted_; }
  int comboSelIndexLocalValue() const { return comboSelIndexLocalValue_; }
  int comboSelIndexInitialValFromPage() const { return comboSelIndexInitialValFromPage_; }

private:
  TaxStepDocument* stepPage() const;
  StepHost* host() const;
  // Logs once per call when the wrapped cell is missing.
  bool checkCell() const;
  TaxValuePtr textValue(const std::string& text) const;

  int wrapDocType_ = UserEntry;
  int kerning_ = 0;
  std::string linkedEleName_, linkedPageName_;
  TaxValuePtr localValue_, initialValFromPage_;
  bool unCommitted_ = false;
  int comboSelIndexLocalValue_ = -1;
  int comboSelIndexInitialValFromPage_ = -1;
};

// One column of a summary table.
struct StepSummaryColumnInfo {
  std::string headerTitle, headerTitleFrench, valueSourcePageName, valueSourceElementName, formatter;
  std::string headerTitleForCurrentLanguage() const;
};

// The summary table of a multi-instance step: one row per copy of the form, with edit and
// delete buttons and an add button.
class StepSummaryTable {
public:
  enum class Button { Edit, Delete, Add };
  struct ButtonInfo {
    Button kind;
    int tag;
    StepRect rect;
  };
  struct Size {
    float width = 0, height = 0;
  };
  // Measures a text: width and height in points.
  using Measure = std::function<Size(const std::string&)>;

  StepSummaryTable(TaxStepDocument* page, std::vector<StepSummaryColumnInfo> columns);

  int numberOfInstances() const;
  int numberOfRows() const { return numberOfInstances(); }
  // Rebuilds texts, widths and buttons; answers the table's size.
  Size prepare();
  void updateView() { size_ = prepare(); }
  void editInstance(int tag);
  void deleteInstance(int tag);
  void addInstance();
  static std::string formatValue(const TaxValuePtr& value, const std::string& formatter);

  const std::vector<StepSummaryColumnInfo>& columnInfo() const { return columns_; }
  const std::vector<std::string>& colInfo(int column) const { return colTexts_.at(column); }
  const std::vector<float>& colWidths() const { return colWidths_; }
  float rowHeight() const { return rowHeight_; }
  const std::vector<ButtonInfo>& buttons() const { return buttons_; }
  Size size() const { return size_; }
  void setMeasure(Measure m) { measure_ = std::move(m); }

private:
  StepHost* host() const;
  TaxStepDocument* page_;
  std::vector<StepSummaryColumnInfo> columns_;
  std::vector<std::vector<std::string>> colTexts_{3};
  std::vector<float> colWidths_;
  float rowHeight_ = 0;
  std::vector<ButtonInfo> buttons_;
  Size size_;
  Measure measure_;
};

// What a step page's build adds to it, for the page's elements of that instance.
// A step page whose view shows the texts at that size (points).
std::shared_ptr<TaxStepDocument> newStepDocument(Document* doc, StepHost* host, const std::string& page, int instance,
                                                 const StepPageTexts& texts, float width, float height);
// A validator appended to the page's validators.
StepValidator* newStepValidator(TaxStepDocument& page, int instance, const std::string& name,
                                const std::string& script, const TaxFormatter* format, const std::string& engErrMsg,
                                const std::string& frErrMsg);
// The WrapDocElement kind of a step view type ("CheckBox", "RadioButton", "ComboBox"; any
// other is a user-entry field).
int wrapDocTypeOf(const std::string& viewType, bool hasListScript);
// A data-entry element showing the linked page's element, of a WrapDocElement kind.
WrapDocElement* newWrapElement(TaxStepDocument& page, int instance, const std::string& name,
                               const std::string& linkedPage, const std::string& linkedElement,
                               const TaxFormatter* format, int wrapType);
// The page's summary element and its table of those columns.
StepSummaryNullDocElement* newSummaryElement(TaxStepDocument& page, int instance, const std::string& name,
                                             std::vector<StepSummaryColumnInfo> columns);
void setShowPage(TaxStepDocument& page, const std::string& pageName);

// The builder operations of a steps package. A step class "<Step>T2<year>" answers
// "<Step>_Func:" with (StepPageBuilder*, Document*) and builds its page through these.
class StepPageBuilder {
public:
  StepPageBuilder(StepHost* host, int instance) : host_(host), instance_(instance) {}

  TaxStepDocument* initStepDocument(Document* doc, const std::string& page, float width, float height,
                                    const StepViewInfo& texts);
  StepValidator* initStepValidator(const std::string& name, const std::string& engErrMsg,
                                   const std::string& frErrMsg, const std::string& scriptSel,
                                   const TaxFormatter* format = nullptr);
  // The wrapped-element operation; viewType "UserEntryView", "CheckBox", "RadioButton" or
  // "ComboBox" (with or without a list script).
  WrapDocElement* initWrapElement(const std::string& name, const std::string& viewType, bool hasListScript,
                                  const std::string& linkedPageName, const std::string& linkedEleName,
                                  const TaxFormatter* format = nullptr);
  // Form units, kept times 0.75.
  void initImage(const std::string& image, float x, float y, float width, float height);
  // The summary-table operation: three columns.
  StepSummaryTable* initSummaryDocument(const std::string& name, std::vector<StepSummaryColumnInfo> columns);
  void setScripts(const std::string& script, const std::string& title = {}, const std::string& desc = {},
                  const std::string& help = {});

  TaxStepDocumentPtr page() const { return page_; }
  std::string showPageInStep() const { return page_ && page_->view().bShowPage ? page_->view().showPageName : ""; }

private:
  StepHost* host_;
  int instance_;
  TaxStepDocumentPtr page_;
};

}  // namespace ld
