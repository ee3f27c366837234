/*
 * Runs interview step pages whose fields edit cells of the return's forms through StepHost. The
 * builder makes the page first, then adds validators, wrapped fields and a summary table to it. A
 * wrapped field remembers both the cell's value from before the step and the step's own value:
 * unCommitValues() puts the former back, and initializeDocument() later writes the latter again if
 * the cell has not changed meanwhile. Scripts run through the return when there is one, and
 * directly on the page class otherwise. The summary table reads the form's copies through the same
 * host.
 */
#include "engine/steps/StepPages.h"
#include "engine/steps/StepTypes.h"

#include <algorithm>
#include <iostream>

#include "engine/runtime/Events.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/elements/TaxFormatter.h"
#include "foundation/NotificationCenter.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// Two null pointers are equal, but a null pointer differs from a nil TaxValue object. The wrapped
// fields therefore turn null into nil before they compare.
bool sameValue(const TaxValuePtr& a, const TaxValuePtr& b) {
  if (!a || !b) return !a && !b;
  return a->isEqual(b.get());
}

// Runs an operation of a page class outside a script host; its answer, when a value.
TaxValuePtr performDirect(const RegisteredClassPtr& cls, const std::string& op) {
  if (!cls || op.empty() || !cls->respondsTo(op)) return nullptr;
  CurrentContext ctx(nullptr);
  // std::any matches exact types, so the context is stored as its base pointer ScriptCallContext*;
  // a CurrentContext* would not be found under that type. The answer is matched the same way, and
  // one of another type gives null.
  std::any r = cls->perform(op, OpArgs{std::any(static_cast<ScriptCallContext*>(&ctx))});
  if (auto* v = std::any_cast<TaxValuePtr>(&r)) return *v;
  return nullptr;
}

std::string textOf(const TaxValuePtr& v) { return v ? v->stringValue() : std::string(); }

// Keeps empty parts and gives at least one part, even for an empty text: "1::::0" split at "::"
// gives "1", "" and "0". sep must not be empty, or the loop would never advance.
std::vector<std::string> splitParts(const std::string& s, const std::string& sep) {
  std::vector<std::string> out;
  size_t from = 0;
  for (;;) {
    size_t at = s.find(sep, from);
    if (at == std::string::npos) {
      out.push_back(s.substr(from));
      return out;
    }
    out.push_back(s.substr(from, at - from));
    from = at + sep.size();
  }
}

}  // namespace

// ---- TaxStepDocument ---------------------------------------------------------------------

TaxStepDocument::TaxStepDocument(Document* doc, StepHost* host, const std::string& page, int instance)
    : PageDocument(doc, nullptr, page, instance, std::string(), std::string()), host_(host) {}

// Defined here because summary_ is a unique_ptr to a class that is still incomplete where the
// header defines TaxStepDocument.
TaxStepDocument::~TaxStepDocument() = default;

void TaxStepDocument::setSummaryTable(std::unique_ptr<StepSummaryTable> t) { summary_ = std::move(t); }

TaxValuePtr TaxStepDocument::runSelector(const std::string& selector) {
  // Set before the script runs, since execute() takes the operation to perform from this field. It
  // stays set afterwards.
  currentScriptSelector_ = selector;
  if (taxDocument_) {
    TaxValuePtr v = executeFormatScript(*this, formatter_);
    setObjValue(v);
    // On this path a null answer is passed on to setObjValue() too, while the direct path below
    // leaves the earlier value in place when the operation gives none.
    return objValue_;
  }
  // Without a return the page class runs directly and its answer is the value.
  if (TaxValuePtr v = performDirect(pageObj(), selector)) setObjValue(v);
  return objValue_;
}

TaxValuePtr TaxStepDocument::value() {
  if (scriptSelector_.empty()) return objValue_;
  return runSelector(scriptSelector_);
}

void TaxStepDocument::execute(CurrentContext& ctx) {
  if (currentScriptSelector_.empty() || !pageObj()) return;
  performScriptOperation(*pageObj(), currentScriptSelector_, ctx);
}

std::string TaxStepDocument::title(const std::string& defaultTitle) {
  if (titleSelector_.empty()) return defaultTitle;
  // Stored first so that the title operation starts from the default text. Without a return, an
  // operation that answers no value leaves this default as the title.
  setObjValue(TaxValue::initString(defaultTitle));
  TaxValuePtr v = runSelector(titleSelector_);
  return textOf(v);
}

// Looks only at this page's own elements, by element name; the page and instance arguments are
// ignored.
TaxValuePtr TaxStepDocument::copyValue(const std::string&, int, const std::string& element) {
  if (auto* e = findElementInstance(element)) return e->value();
  return TaxValue::initDoubleZero();
}

TaxValuePtr TaxStepDocument::valueInStep(const std::string&, const std::string& element) {
  return copyValue(std::string(), instance(), element);
}

// The empty page name and copy 0 do no harm for a wrapped field, because WrapDocElement ignores
// these arguments and asks about its linked cell.
bool TaxStepDocument::isValueEntered(const std::string& element) {
  auto* e = findElementInstance(element);
  return e && e->isCopyValueEntered("", 0, element, true);
}

// Goes on after a failure so that the user gets the messages together: failing validators with "A"
// and "B" append "A\nB\n". Text already in messages is kept. A validator that answers null counts
// as failing.
bool TaxStepDocument::validateStepData(std::string& messages) {
  bool ok = true;
  for (StepValidator* v : stepValidators_) {
    TaxValuePtr r = v->value();
    if (r && r->boolValue()) continue;
    try {
      messages += RuntimeOptions::isEnglish() ? v->engErrMsg() : v->frErrMsg();
      messages += "\n";
      ok = false;
    } catch (const std::exception&) {
    }
  }
  return ok;
}

void TaxStepDocument::unCommitValues() {
  for (WrapDocElement* w : wraps_) w->unCommitValue();
}

void TaxStepDocument::initializeDocument() {
  for (WrapDocElement* w : wraps_) w->initializeDocument();
}

void TaxStepDocument::onJumpToInstance(int instance) {
  // The copy number is sent twice, inside the nested dictionary as "jumpInstance" and at the top
  // level as "Instance".
  PlistDict info{{kJumpToInstanceEvt, PlistValue(PlistDict{{"jumpInstance", PlistValue(instance)}})},
                 {"Instance", PlistValue(instance)},
                 {"FormName", PlistValue(formName_)}};
  NotificationCenter::defaultCenter().post(kJumpToInstanceEvt, this, std::move(info));
}

// ---- StepValidator -----------------------------------------------------------------------

StepValidator::StepValidator(const std::string& name, const std::string& script, Document* doc,
                             TaxStepDocument* page, const TaxFormatter* formatter, std::string engErrMsg,
                             std::string frErrMsg)
    : NullDocElement(name, script, doc, page, formatter),
      engErrMsg_(std::move(engErrMsg)),
      frErrMsg_(std::move(frErrMsg)) {
  setIsPageFunction(true);
}

TaxValuePtr StepValidator::value() {
  if (taxDocument_) return NullDocElement::value();
  auto* pg = dynamic_cast<PageDocument*>(parent_);
  // Unlike runSelector(), this hands even a null answer to setObjValue(), so an earlier true is
  // not deliberately kept when the operation gives no value.
  setObjValue(performDirect(pg ? pg->pageObj() : nullptr, sel()));
  return objValue_;
}

// ---- WrapDocElement ----------------------------------------------------------------------

WrapDocElement::WrapDocElement(const std::string& name, const std::string& script, Document* doc,
                               TaxStepDocument* page, const TaxFormatter* formatter, const std::string& linkedEleName,
                               const std::string& linkedPageName)
    : UserEntryDocElement(name, script, doc, page, formatter),
      linkedEleName_(linkedEleName),
      linkedPageName_(linkedPageName),
      localValue_(TaxValue::initNil()),
      initialValFromPage_(TaxValue::initNil()) {
  // Each wrapped field overwrites this, so the page ends up with the linked page of the field
  // built last.
  if (page) page->setAssociatedPage(linkedPageName);
}

TaxStepDocument* WrapDocElement::stepPage() const { return dynamic_cast<TaxStepDocument*>(parent_); }

StepHost* WrapDocElement::host() const {
  TaxStepDocument* p = stepPage();
  return p ? p->host() : nullptr;
}

// The copy of the linked form this field works on. On step instance 2, a form that allows several
// copies is read at copy 2, and a single-copy form at copy 0.
int WrapDocElement::wrapInstance() const {
  StepHost* h = host();
  TaxStepDocument* p = stepPage();
  if (!h || !p) return 0;
  return h->formAllowsMultiple(linkedPageName_) ? p->instance() : 0;
}

// Not a pure test: formDocument() includes the form when it is missing, so reading a field can add
// a form to the return. Callers that must not do that ask ifForm() first. A true answer also means
// host() is not null, which the callers rely on.
bool WrapDocElement::checkCell() const {
  StepHost* h = host();
  if (h) {
    bool added = false;
    h->formDocument(linkedPageName_, &added);
    if (h->hasCell(linkedPageName_, wrapInstance(), linkedEleName_)) return true;
  }
  TaxStepDocument* p = stepPage();
  logger("steps").warn("Invalid Page/Element name for element {} on step {}", name_, (p ? p->name() : ""));
  return false;
}

TaxValuePtr WrapDocElement::valueFromPageElement() const {
  if (!checkCell()) return TaxValue::initNil();
  TaxValuePtr v = host()->cellValueInCopy(linkedPageName_, wrapInstance(), linkedEleName_);
  return v ? v : TaxValue::initNil();
}

// A cell that differs from localValue_ was changed outside this field, so its value becomes both
// the initial and the local one. Say the cell held 100 and the step set 250: the cell now equals
// localValue_, and the initial value stays 100. If the form then changes to 300, both become 300.
// Calling this between unCommitValue() and initializeDocument() would replace the step's value
// with the restored one, leaving nothing to write again.
TaxValuePtr WrapDocElement::value() {
  TaxValuePtr cell = valueFromPageElement();
  if (!sameValue(cell, localValue_)) {
    initialValFromPage_ = cell;
    localValue_ = cell;
  }
  setObjValue(cell);
  return objValue_;
}

void WrapDocElement::setTaxStepDocumentDirty() {
  if (TaxStepDocument* p = stepPage()) p->setIsDirty(true);
}

void WrapDocElement::setValue(const TaxValuePtr& v) {
  TaxValuePtr value = v ? v : TaxValue::initNil();
  // The comparison is with the last value this field knew, not with the cell, so setting the same
  // value twice writes once. A nil value is written with the overridden flag off, which is how a
  // field is cleared.
  if (sameValue(value, localValue_)) return;
  localValue_ = value;
  if (StepHost* h = host())
    h->setElementValue(linkedPageName_, wrapInstance(), linkedEleName_, value,
                       !value->isNil());
  setTaxStepDocumentDirty();
}

void WrapDocElement::setRadioValue(bool b, bool all) {
  // A nil local value does not count as false, so answering "no" to an unanswered question is
  // still written.
  if (localValue_ && !localValue_->isNil() && localValue_->boolValue() == b) return;
  localValue_ = TaxValue::initBool(b);
  if (checkCell()) host()->setCellBoolValue(linkedPageName_, wrapInstance(), linkedEleName_, b, all, true);
  setTaxStepDocumentDirty();
}

std::optional<std::string> WrapDocElement::currentComboValue() const {
  if (!checkCell()) return std::nullopt;
  return host()->cellComboValue(linkedPageName_, wrapInstance(), linkedEleName_);
}

int WrapDocElement::selectedValueIndex() const {
  if (!checkCell()) return -1;
  return host()->cellSelectedIndex(linkedPageName_, wrapInstance(), linkedEleName_);
}

void WrapDocElement::setMultiLevelValue(const std::string& text) {
  if (localValue_ && localValue_->stringValueOpt() && *localValue_->stringValueOpt() == text) return;
  if (!checkCell()) return;
  host()->setCellMultiLevelValue(linkedPageName_, wrapInstance(), linkedEleName_, text);
  // Reads the text back from the cell instead of keeping the argument, because unCommitValue()
  // later compares the cell's combo text with localValue_. A missing combo value becomes an empty
  // text.
  localValue_ = TaxValue::initString(currentComboValue().value_or(std::string()));
  setTaxStepDocumentDirty();
}

// Only the local index changes here. The index to go back to is recorded by initializeDocument(),
// which therefore has to run before the user's choice.
void WrapDocElement::setSelectedValueIndex(int index) {
  if (index == comboSelIndexLocalValue_) return;
  if (!checkCell()) return;
  host()->setCellSelectedIndex(linkedPageName_, wrapInstance(), linkedEleName_, index);
  comboSelIndexLocalValue_ = index;
  setTaxStepDocumentDirty();
}

// Takes the step's value out of the return, but only while the cell still holds it; a cell changed
// elsewhere is left alone. The local value is kept, and unCommitted_ tells initializeDocument() to
// write it again.
void WrapDocElement::unCommitValue() {
  StepHost* h = host();
  // ifForm() comes before checkCell(), which would otherwise include a missing form just to undo a
  // value in it.
  if (!h || !h->ifForm(linkedPageName_) || !checkCell()) return;
  const int inst = wrapInstance();
  switch (wrapDocType_) {
    case AppCombo:
      if (currentComboValue().value_or(std::string()) == textOf(localValue_)) {
        h->setCellMultiLevelValue(linkedPageName_, inst, linkedEleName_, textOf(initialValFromPage_));
        h->raiseUpdateEvent(linkedPageName_, linkedEleName_, inst);
        unCommitted_ = true;
      }
      break;
    case ScriptCombo:
      if (selectedValueIndex() == comboSelIndexLocalValue_) {
        h->setCellSelectedIndex(linkedPageName_, inst, linkedEleName_, comboSelIndexInitialValFromPage_);
        h->raiseUpdateEvent(linkedPageName_, linkedEleName_, inst);
        unCommitted_ = true;
      }
      break;
    default:
      if (sameValue(valueFromPageElement(), localValue_)) {
        h->setElementValue(linkedPageName_, inst, linkedEleName_,
                           initialValFromPage_, false);
        unCommitted_ = true;
      }
      break;
  }
}

// Without a preceding unCommitValue(), this only records the cell's current value as the initial
// one when it differs from the local value. After one, it writes the local value again, provided
// the cell still holds the initial value that was put back. With initial 100 and local 250, a cell
// at 100 gets 250 again, while a cell now at 300 is left as it is.
void WrapDocElement::initializeDocument() {
  StepHost* h = host();
  const bool hasForm = h && h->ifForm(linkedPageName_);
  const int inst = wrapInstance();
  if (wrapDocType_ == ScriptCombo) {
    // Script combos are tracked by index. A cell at 2 with local -1 records initial 2; the user
    // picks 4; unCommitValue() sets 2; the next call finds 2 and sets 4 again. A missing form
    // counts as index -1.
    const int p = hasForm ? selectedValueIndex() : -1;
    if (!unCommitted_) {
      if (p != comboSelIndexLocalValue_) comboSelIndexInitialValFromPage_ = p;
      return;
    }
    unCommitted_ = false;
    if (comboSelIndexInitialValFromPage_ != p) return;
    if (comboSelIndexLocalValue_ != p)
      h->setCellSelectedIndex(linkedPageName_, inst, linkedEleName_, comboSelIndexLocalValue_);
    else
      comboSelIndexInitialValFromPage_ = comboSelIndexLocalValue_ = p;
    return;
  }
  TaxValuePtr p;
  if (!hasForm)
    p = TaxValue::initNil();
  else if (wrapDocType_ == AppCombo)
    p = TaxValue::initString(currentComboValue().value_or(std::string()));
  else
    p = valueFromPageElement();
  // For an AppCombo, p is a string value built from the combo text while localValue_ may be of
  // another kind, so the texts are compared instead of the value objects.
  const bool localDiffers = wrapDocType_ == AppCombo ? textOf(p) != textOf(localValue_) : !sameValue(p, localValue_);
  if (!unCommitted_) {
    if (localDiffers) initialValFromPage_ = p;
    return;
  }
  unCommitted_ = false;
  const bool initialHolds =
      wrapDocType_ == AppCombo ? textOf(p) == textOf(initialValFromPage_) : sameValue(p, initialValFromPage_);
  if (!initialHolds) return;
  // The cell already holds the local value, as with a field the user never changed, so there is
  // nothing to write.
  if (!localDiffers) {
    initialValFromPage_ = p;
    localValue_ = p;
    return;
  }
  // These writes go straight to the host and do not mark the step page dirty. Script combos have
  // already returned above.
  switch (wrapDocType_) {
    case UserEntry:
      h->setElementValue(linkedPageName_, inst, linkedEleName_, localValue_, true);
      break;
    case CheckBox:
      h->setCellBoolValue(linkedPageName_, inst, linkedEleName_, localValue_->boolValue(), false, false);
      break;
    case RadioButton:
      h->setCellBoolValue(linkedPageName_, inst, linkedEleName_, localValue_->boolValue(), true, true);
      break;
    case AppCombo:
      h->setCellMultiLevelValue(linkedPageName_, inst, linkedEleName_, textOf(localValue_));
      break;
    default:
      break;
  }
}

// Saves the state needed to resume: "value::initial::local" plus the unCommitted_ flag, or
// "initial::local" as indexes for a script combo. A box that was off and is ticked in the step
// gives "1::0::1" and "0". Nil is saved as an empty part. The first part is the value last stored
// in objValue_; the cell is not read again.
std::optional<ElementData> WrapDocElement::formattedValueObject() {
  std::string first;
  if (wrapDocType_ == ScriptCombo) {
    first = intText(comboSelIndexInitialValFromPage_) + "::" + intText(comboSelIndexLocalValue_);
  } else {
    auto text = [this](const TaxValuePtr& v) {
      if (!v || v->isNil()) return std::string();
      if (wrapDocType_ == CheckBox || wrapDocType_ == RadioButton) return std::string(v->boolValue() ? "1" : "0");
      return v->stringValue();
    };
    first = text(objValue_) + "::" + text(initialValFromPage_) + "::" + text(localValue_);
  }
  ElementData d;
  d.items = {first, unCommitted_ ? "1" : "0"};
  return d;
}

// Turns one saved part back into a value. An empty part is nil, which keeps an unanswered box
// apart from one saved as "0".
TaxValuePtr WrapDocElement::textValue(const std::string& text) const {
  if (text.empty()) return TaxValue::initNil();
  if (wrapDocType_ == CheckBox || wrapDocType_ == RadioButton)
    return TaxValue::initBool(text == "1" || text == "True" || text == "YES");
  if (wrapDocType_ == AppCombo) return TaxValue::initString(text);
  if (formatter_) {
    TaxValuePtr v = TaxValue::initNil();
    formatter_->assignFromSaved(text, *v, false);
    return v;
  }
  return TaxValue::initString(text);
}

void WrapDocElement::setFormattedValueFromObject(const ElementData& data) {
  if (data.items.empty()) return;
  const std::vector<std::string> parts = splitParts(data.items[0], "::");
  ElementData base = data;
  // The base class gets just the first part, and "0" in place of the second item, which here holds
  // this class's own flag. Saved items "1::0::1" and "1" reach it as "1" and "0".
  base.items[0] = parts[0];
  if (base.items.size() < 2) base.items.push_back("0");
  base.items[1] = "0";
  UserEntryDocElement::setFormattedValueFromObject(base);
  if (wrapDocType_ == ScriptCombo) {
    // A part that is missing from the saved text gives index -1, the same as no selection.
    comboSelIndexInitialValFromPage_ = textInt(parts[0], -1);
    comboSelIndexLocalValue_ = parts.size() > 1 ? textInt(parts[1], -1) : -1;
  } else if (parts.size() == 3) {
    initialValFromPage_ = textValue(parts[1]);
    localValue_ = textValue(parts[2]);
  }
  // Read from data, since the flag in base was overwritten above.
  unCommitted_ = data.items.size() > 1 && textInt(data.items[1], 0) == 1;
}

bool WrapDocElement::isCopyValueEntered(const std::string&, int, const std::string&,
                                        bool) {
  // The arguments are ignored in favour of the linked page, copy and element. Through checkCell(),
  // this question can also include the linked form.
  if (!checkCell()) return false;
  return host()->isCellValueEntered(linkedPageName_, wrapInstance(), linkedEleName_);
}

// ---- summary table -----------------------------------------------------------------------

std::string StepSummaryColumnInfo::headerTitleForCurrentLanguage() const {
  return RuntimeOptions::isEnglish() ? headerTitle : headerTitleFrench;
}

StepSummaryTable::StepSummaryTable(TaxStepDocument* page, std::vector<StepSummaryColumnInfo> columns)
    : page_(page), columns_(std::move(columns)) {
  // prepare() indexes columns 0 to 2 without checking, so the list is forced to three: missing
  // columns become empty ones and extra ones are dropped.
  columns_.resize(3);
  // A rough stand-by until setMeasure() supplies a real one: 7 points per byte and 14 high, so a
  // 10-character ASCII text measures 70 by 14.
  measure_ = [](const std::string& t) { return Size{7.0f * static_cast<float>(t.size()), 14.0f}; };
}

StepHost* StepSummaryTable::host() const { return page_ ? page_->host() : nullptr; }

int StepSummaryTable::numberOfInstances() const {
  StepHost* h = host();
  return h && page_ ? h->formInstanceCount(page_->formName()) : 0;
}

// A date that cannot be converted gives an empty text, like a nil value. Formatter names other
// than the three tested fall through to the plain string value.
std::string StepSummaryTable::formatValue(const TaxValuePtr& value, const std::string& formatter) {
  if (!value || value->isNil()) return {};
  if (formatter == "Date") {
    auto d = DateConversions::getDTFromDouble(value->doubleValue().toDouble());
    return d ? DateConversions::toYYYYMMDDDigits(*d) : std::string();
  }
  if (formatter == "Currency" || formatter == "Default")
    return Helperkit::roundedToPlaces(value->doubleValue(), 2).toString();
  return value->stringValue();
}

// Texts come first, since widths and row height depend on them, and buttons last, since they are
// placed from both. With two copies, short texts and the default measure, each text column is 130
// wide and rows are 18 high; the Add button lands at (390, 74) and the table measures 470 by 104.
StepSummaryTable::Size StepSummaryTable::prepare() {
  StepHost* h = host();
  const int n = numberOfInstances();
  colWidths_.clear();
  buttons_.clear();
  for (int c = 0; c < 3; ++c) {
    auto& texts = colTexts_[c];
    texts.clear();
    // The header takes index 0 of the column's texts, so copy r is found at index r + 1.
    texts.push_back(columns_[c].headerTitleForCurrentLanguage());
    for (int r = 0; r < n; ++r) {
      TaxValuePtr v = h ? h->cellValueInCopy(columns_[c].valueSourcePageName, r,
                                                                 columns_[c].valueSourceElementName)
                        : nullptr;
      texts.push_back(formatValue(v, columns_[c].formatter));
    }
  }
  rowHeight_ = 0;
  for (int c = 0; c < 3; ++c) {
    // A column is at least 120 wide before the 10 points of padding; with the default measure,
    // texts of up to 17 bytes fit in that minimum.
    float w = 120, hgt = 0;
    for (const auto& t : colTexts_[c]) {
      Size s = measure_(t);
      w = std::max(w, s.width);
      hgt = std::max(hgt, s.height);
    }
    colWidths_.push_back(w + 10);
    rowHeight_ = std::max(rowHeight_, hgt + 4);
  }
  // The Edit and Delete columns, so colWidths_ ends up with five entries.
  colWidths_.push_back(40);
  colWidths_.push_back(40);
  const float textWidth = colWidths_[0] + colWidths_[1] + colWidths_[2];
  for (int r = 0; r < n; ++r) {
    // The extra row skips the header. The tag given to the buttons is the copy's index, as
    // editInstance() and deleteInstance() expect it.
    const float y = static_cast<float>(r + 1) * rowHeight_;
    buttons_.push_back({Button::Edit, r, {textWidth + 2, y + 2, 36, rowHeight_ - 4}});
    // A single remaining copy gets no Delete button; with two or more copies every row has one.
    if (!(r == 0 && n == 1)) buttons_.push_back({Button::Delete, r, {textWidth + 42, y + 2, 36, rowHeight_ - 4}});
  }
  // Add belongs to no copy, hence the tag -1.
  buttons_.push_back({Button::Add, -1, {textWidth, static_cast<float>(n + 1) * rowHeight_ + 20, 40, 24}});
  size_ = {textWidth + 80, static_cast<float>(n + 1) * rowHeight_ + 50};
  return size_;
}

void StepSummaryTable::editInstance(int tag) {
  if (page_) page_->onJumpToInstance(tag);
}

// Does not rebuild the table. Until prepare() runs again, texts and button tags still describe the
// copies as they were before; the same holds for addInstance().
void StepSummaryTable::deleteInstance(int tag) {
  if (StepHost* h = host()) h->removeFormCopy(page_->formName(), tag);
}

void StepSummaryTable::addInstance() {
  // Copies are numbered from 0, so the current count is the next index: with copies 0 and 1, the
  // new one is 2.
  if (StepHost* h = host()) h->includeCopy(page_->formName(), h->formInstanceCount(page_->formName()));
}

// ---- builder -----------------------------------------------------------------------------

std::shared_ptr<TaxStepDocument> newStepDocument(Document* doc, StepHost* host, const std::string& page, int instance,
                                                 const StepPageTexts& texts, float width, float height) {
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

// The page's validator list and the caller get raw pointers, so the element must stay alive
// through the shared pointer given to addInnerElement().
StepValidator* newStepValidator(TaxStepDocument& page, int instance, const std::string& name,
                                const std::string& script, const TaxFormatter* format, const std::string& engErrMsg,
                                const std::string& frErrMsg) {
  auto v = std::make_shared<StepValidator>(name, script, page.taxDocument(), &page, format, engErrMsg, frErrMsg);
  page.addInnerElement(v, instance);
  page.addStepValidator(v.get());
  return v.get();
}

// hasListScript matters for "ComboBox" alone: with a list script the field is tracked by index,
// without one by text.
int wrapDocTypeOf(const std::string& viewType, bool hasListScript) {
  if (viewType == "CheckBox") return WrapDocElement::CheckBox;
  if (viewType == "RadioButton") return WrapDocElement::RadioButton;
  if (viewType == "ComboBox") return hasListScript ? WrapDocElement::ScriptCombo : WrapDocElement::AppCombo;
  return WrapDocElement::UserEntry;
}

WrapDocElement* newWrapElement(TaxStepDocument& page, int instance, const std::string& name,
                               const std::string& linkedPage, const std::string& linkedElement,
                               const TaxFormatter* format, int wrapType) {
  // The constructor takes the linked element before the linked page, the reverse of this
  // function's parameters. Both are strings, so a mix-up would compile. The script is empty
  // because the value comes from the linked cell.
  auto w = std::make_shared<WrapDocElement>(name, std::string(), page.taxDocument(), &page, format, linkedElement,
                                            linkedPage);
  w->setWrapDocType(wrapType);
  w->setDataEntry(true);
  page.addInnerElement(w, instance);
  page.addWrapElement(w.get());
  return w.get();
}

StepSummaryNullDocElement* newSummaryElement(TaxStepDocument& page, int instance, const std::string& name,
                                             std::vector<StepSummaryColumnInfo> columns) {
  auto element = std::make_shared<StepSummaryNullDocElement>(name, std::string(), page.taxDocument(), &page, nullptr);
  // The element is given the form name the page has at this moment, so the page's name should be
  // set before. The table asks the page for it on each use.
  element->setFormName(page.formName());
  page.addInnerElement(element, instance);
  page.setSummaryTable(std::make_unique<StepSummaryTable>(&page, std::move(columns)));
  return element.get();
}

void setShowPage(TaxStepDocument& page, const std::string& pageName) {
  page.view().bShowPage = true;
  page.view().showPageName = pageName;
}

// Must come before the other builder operations, which do nothing or answer null without a page.
// Calling it again starts a new page and releases the builder's hold on the earlier one.
TaxStepDocument* StepPageBuilder::initStepDocument(Document* doc, const std::string& page, float width,
                                                   float height, const StepViewInfo& texts) {
  // Filled by position, so this order has to follow the fields of StepPageTexts.
  const StepPageTexts t{texts.title,         texts.contextHelp,   texts.shortDesc, texts.frTitle,
                        texts.frContextHelp, texts.frShortDesc, texts.helpid};
  // Scales form units to points: 800 by 600 becomes 600 by 450. newStepDocument() itself takes the
  // size as already scaled.
  page_ = newStepDocument(doc, host_, page, instance_, t, width * 0.75f, height * 0.75f);
  return page_.get();
}

StepValidator* StepPageBuilder::initStepValidator(const std::string& name, const std::string& engErrMsg,
                                                  const std::string& frErrMsg, const std::string& scriptSel,
                                                  const TaxFormatter* format) {
  if (!page_) return nullptr;
  return newStepValidator(*page_, instance_, name, scriptSel, format, engErrMsg, frErrMsg);
}

WrapDocElement* StepPageBuilder::initWrapElement(const std::string& name, const std::string& viewType,
                                                 bool hasListScript, const std::string& linkedPageName,
                                                 const std::string& linkedEleName, const TaxFormatter* format) {
  if (!page_) return nullptr;
  return newWrapElement(*page_, instance_, name, linkedPageName, linkedEleName, format,
                        wrapDocTypeOf(viewType, hasListScript));
}

void StepPageBuilder::initImage(const std::string& image, float x, float y, float width, float height) {
  if (!page_) return;
  // Position and size are both scaled, so an image at (100, 40) is kept at (75, 30).
  page_->view().images.emplace_back(image, StepRect{x * 0.75f, y * 0.75f, width * 0.75f, height * 0.75f});
}

StepSummaryTable* StepPageBuilder::initSummaryDocument(const std::string& name,
                                                       std::vector<StepSummaryColumnInfo> columns) {
  if (!page_) return nullptr;
  newSummaryElement(*page_, instance_, name, std::move(columns));
  return page_->summaryTable();
}

// Sets all four selectors, so arguments left out clear earlier ones. An empty title makes title()
// answer its default text, and an empty script makes value() answer the stored value without
// running anything.
void StepPageBuilder::setScripts(const std::string& script, const std::string& title, const std::string& desc,
                                 const std::string& help) {
  if (!page_) return;
  page_->setScriptSelector(script);
  page_->setTitleSelector(title);
  page_->setDescSelector(desc);
  page_->setHelpSelector(help);
}

}  // namespace ld
