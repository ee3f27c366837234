/*
 * Gives the cells of a page their values, from what the user enters, from a script on the page
 * class, or through a link. A scripted cell's value() checks whether the value held is still
 * current, runs the selector if not, keeps the result and then stamps the cell current; execute()
 * is the step that reaches the page object. Each answersStoredValue() repeats the conditions of
 * its class's value() without computing, so the two must change together. Entry cells, check boxes
 * and radio buttons leave the script path while overridden, and overrides of calculated cells are
 * also listed with the document. Script functions called with arguments go through callValue(),
 * which can reuse an earlier call's result.
 */
#include "engine/elements/CellElements.h"

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string_view>

#include "engine/elements/FormatterSupport.h"
#include "engine/elements/PageDocument.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ScriptHost.h"
#include "helperkit/Helperkit.h"
#include "foundation/Log.h"

namespace ld {

namespace {

bool isNilValue(const TaxValuePtr& v) { return !v || v->isNil(); }

// An optional minus, digits, and a point followed by digits.
bool isPlainDecimal(std::string_view t) {
  // For "-12.50" the scan starts at 1, stops at the point at 3, steps to 4 and ends at 6, the
  // text's length, so it is accepted.
  size_t i = !t.empty() && t[0] == '-' ? 1 : 0;
  const size_t digits = i;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  // Nothing was read before the point or the end, which refuses "", "-" and ".5".
  if (i == digits) return false;
  if (i == t.size()) return true;
  // The increment steps over the point and refuses "12." in one go. Anything else here, such as
  // the "e" of "1e5", is refused too and left to the caller's slower test.
  if (t[i] != '.' || ++i == t.size()) return false;
  while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
  return i == t.size();
}

// The number a saved amount reads as (the same text in a row read once).
const Decimal& savedAmount(const std::string& text) {
  // Held per thread, so no lock is needed. Callers use the returned reference at once, before
  // another text is read on the same thread.
  thread_local formatter_support::LastReading<Decimal> last;
  return last.of(text, [](std::string_view t) { return TaxValue::doubleFromString(std::string(t)); });
}

// Performs a selector on the page class of the element's page.
void performOnPageClass(const BaseDocElement& element, const std::string& sel, CurrentContext& ctx) {
  // A cell without a selector is normal and returns silently; a selector with no page object to
  // run on is logged.
  if (sel.empty()) return;
  auto* pg = element.page();
  if (!pg || !pg->pageObj()) {
    logger("elements").warn("No page class for script {}", sel);
    return;
  }
  performScriptOperation(*pg->pageObj(), sel, ctx);
}

}  // namespace

// ---- UserEntryDocElement ---------------------------------------------------------------

UserEntryDocElement::UserEntryDocElement(std::string_view name, std::string_view scriptSel, Document* doc,
                                         DocElement* parent, const TaxFormatter* formatter)
    : BaseDocElement(name, doc, parent, formatter), scrSel_(scriptSel) {
  // Later tests read this flag and not scrSel_, so code that changes the selector after
  // construction must renew the flag as well.
  ownSelectorEmpty_ = scrSel_.empty();
}

void UserEntryDocElement::execute(CurrentContext& ctx) { performOnPageClass(*this, scrSel_, ctx); }

TaxValuePtr UserEntryDocElement::value() {
  if (isLinkTarget() || overRidden()) return BaseDocElement::value();
  // A plain input cell: no script can change what was entered.
  if (!isCalculated() && !hasScript()) return objValue_;
  computeScripted();
  return objValue_;
}

// Makes the same choice as value() for callers that only need the cell brought up to date.
void UserEntryDocElement::computeValue() {
  if (isLinkTarget() || overRidden() || (!isCalculated() && !hasScript()))
    value();
  else
    computeScripted();
}

// Runs the script if the cell is not current, then settles the record left by
// handleScriptedUserEntryField(). When the script gives back what the cell held before it was
// emptied, the cell ends up as if it had never changed.
void UserEntryDocElement::computeScripted() {
  if (ownSelectorEmpty_ || isCurrent()) return;
  bool stood = false;
  TaxValuePtr v = runScriptOrStand(stood);
  // The record serves one run only: it is moved out and the flag dropped whichever branch follows.
  std::unique_ptr<Emptied> emptied;
  if (entryEmptied_) {
    emptied = std::move(emptied_);
    entryEmptied_ = false;
  }
  // The value that stood is the one left by the emptying, so it is handed on as a result and
  // compared with the value held before.
  if (stood && emptied) {
    v = objValue_;
    stood = false;
  }
  if (stood) {
    // The stored value is the answer: nothing to store.
  } else if (emptied && changedAt_ == emptied->emptiedAt && readSame(v ? v : TaxValue::initNil(), emptied->value)) {
    // Reached only if nothing else changed the cell since the emptying. With marks 40 before and
    // 41 after it, a script that gives the old 100 again puts the mark back to 40; a result of 120
    // goes to storeComputed() instead.
    objValue_ = v ? std::move(v) : TaxValue::initNil();
    changedAt_ = emptied->since;
  } else {
    storeComputed(std::move(v));
  }
  // Stamped after every outcome, also when the value stood; otherwise the next read would run the
  // script again.
  stampCurrent();
}

// A link target is refused first because its value comes through BaseDocElement::value() and not
// from this cell's script.
bool UserEntryDocElement::answersStoredValue() const {
  if (isLinkTarget()) return false;
  return isCurrent() || ownSelectorEmpty_ || overRidden() || (!isCalculated_ && !hasScript());
}

// Without a document there is no list to keep. A cell without a page is listed under an empty page
// name and a null page.
void UserEntryDocElement::registerOverride(bool add) {
  if (!taxDocument_) return;
  auto* pg = page();
  const std::string pageName = pg ? pg->name() : std::string();
  if (add)
    taxDocument_->addOverriddenCell(
        registryFormName(), pageName, name_, pg, registersAsLegitimate());
  else
    taxDocument_->removeOverriddenCell(
        registryFormName(), pageName, name_, pg, registersAsLegitimate());
}

// Nil written to a computed cell drops the override. A write to an input cell is stored as it is.
// Any other write to a computed cell is compared with what the script or link gives, and only a
// difference counts as an override: if the script gives 100, entering 100 leaves the cell
// calculated and entering 120 overrides it.
void UserEntryDocElement::setValue(const TaxValuePtr& v) {
  const bool computed = isCalculated() || isScriptedUserEntryField();
  if (isNilValue(v) && computed) {
    // The user cleared an override: the script gives the value again.
    registerOverride(false);
    TaxValuePtr scripted = ownSelectorEmpty_ ? TaxValue::initNil() : runScript(formatter_);
    BaseDocElement::setValue(scripted);
    // Only a value the script has just given is stamped; without a selector nothing was run.
    if (!ownSelectorEmpty_) stampCurrent();
    setOverRidden(false);
  } else if (!computed || (ownSelectorEmpty_ && !isLinkTarget())) {
    // An input cell, or a calculated cell without a script that holds what is written into it.
    BaseDocElement::setValue(v);
    // An input cell is marked while it holds an entry: 5 sets the mark, nil clears it. A
    // calculated cell that merely holds what is written is not marked.
    setOverRidden(!isNilValue(v) && !computed);
  } else {
    // From here v is not nil, since the branches above have taken every such write. A link target
    // is compared with its linked value, as its own script is not what it shows.
    TaxValuePtr expected = isLinkTarget() ? BaseDocElement::value() : runScript(formatter_);
    // A missing expected value counts as different, which also keeps the comparison from being
    // called on null.
    if (!expected || expected->isNotEqual(v.get())) {
      BaseDocElement::setValue(v);
      setOverRidden(true);
      registerOverride(true);
    } else {
      registerOverride(false);
      BaseDocElement::setValue(expected);
      setOverRidden(false);
      // The linked value came from no script run, so there is nothing to stamp.
      if (!isLinkTarget()) stampCurrent();
    }
  }
  // Dropped on every path, so a caller marking an override as made through a link must do it after
  // this call.
  overRiddenThroughLink_ = false;
}

// Empties a scripted entry cell that the user has not overridden and remembers what it held, for
// the next computeScripted() to compare with.
void UserEntryDocElement::handleScriptedUserEntryField() {
  if (!dataEntry() || !hasScript() || overRidden()) return;
  auto emptied = std::make_unique<Emptied>();
  // A copy keeps the old value even if the object behind objValue_ is later changed in place.
  emptied->value = objValue_ ? objValue_->copy() : TaxValue::initNil();
  emptied->since = changedAt_;
  BaseDocElement::setValue(TaxValue::initNil());
  // The mark in since is read before the write and this one after it; computeScripted() needs the
  // pair to tell the emptying from a later change.
  emptied->emptiedAt = changedAt_;
  emptied_ = std::move(emptied);
  entryEmptied_ = true;
}

// Nil, or a value with no text, gives no object at all rather than an empty one.
std::optional<ElementData> UserEntryDocElement::formattedValueObject() {
  TaxValuePtr v = BaseDocElement::value();
  if (isNilValue(v)) return std::nullopt;
  auto text = v->stringValueOpt();
  if (!text) {
    logger("elements").warn("Value NIL for {}", name_);
    return std::nullopt;
  }
  return ElementData(escapeLineBreaks(*text), std::to_string(overRiddenValueToSave()));
}

void UserEntryDocElement::setFormattedValueFromObject(const ElementData& data) {
  BaseDocElement::setFormattedValueFromObject(data);
  // Tested after the base has taken the data, so the override state seen is the one after loading.
  // Entry cells and cells without a form view are not listed.
  if (overRidden() && isCalculated() && !dataEntry() && formView()) registerOverride(true);
}

// ---- LabelDocElement -------------------------------------------------------------------

LabelDocElement::LabelDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view eSel,
                                 std::string_view fSel, std::string_view eText, std::string_view fText,
                                 const TaxFormatter* formatter)
    : BaseDocElement(name, doc, parent, formatter), eText_(eText), fText_(fText), eSel_(eSel), fSel_(fSel) {
  ownSelectorEmpty_ = eSel_.empty();
  frenchSelectorEmpty_ = fSel_.empty();
  // Chosen for the language in force at construction; currentValue() chooses again.
  setObjValue(TaxValue::initString(RuntimeOptions::isEnglish() ? eText_ : fText_));
}

const std::string& LabelDocElement::activeSelector() const {
  if (!RuntimeOptions::isEnglish() && !fSel_.empty()) return fSel_;
  return eSel_;
}

void LabelDocElement::execute(CurrentContext& ctx) { performOnPageClass(*this, activeSelector(), ctx); }

// A script's text is kept in computed_, apart from the fixed text in objValue_.
TaxValuePtr LabelDocElement::value() {
  if (activeSelector().empty()) return objValue_;
  // The text computed last serves while nothing it reads changed, in the same language.
  const bool english = RuntimeOptions::isEnglish();
  if (labelComputed_ && labelComputedInEnglish_ == english && isCurrent()) return computed_;
  TaxValuePtr v = runScript(formatter_);
  stampCurrent();
  computed_ = v;
  // A null result is not kept, so the next read runs the script again.
  labelComputed_ = computed_ != nullptr;
  labelComputedInEnglish_ = english;
  return v;
}

// Uses the two flags set at construction in place of activeSelector(); both must pick the same
// selector.
bool LabelDocElement::answersStoredValue() const {
  const bool english = RuntimeOptions::isEnglish();
  // The active selector is the French one when French and it is given, else the English one.
  const bool noSelector = (english || frenchSelectorEmpty_) && ownSelectorEmpty_;
  return noSelector || (labelComputed_ && labelComputedInEnglish_ == english && isCurrent());
}

// Puts the fixed text of the present language into the cell's own value, without running a script
// or touching computed_.
TaxValuePtr LabelDocElement::currentValue() {
  ownValue().setStringValue(RuntimeOptions::isEnglish() ? eText_ : fText_);
  return objValue_;
}

// A missing value ends the cycling; a missing previous one is passed on as a null pointer.
bool LabelDocElement::keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) {
  return value && value->keepCycling(previous.get());
}

// ---- NullDocElement --------------------------------------------------------------------

NullDocElement::NullDocElement(std::string_view name, std::string_view sel, Document* doc, DocElement* parent,
                               const TaxFormatter* formatter)
    : BaseDocElement(name, doc, parent, formatter), sel_(sel) {
  ownSelectorEmpty_ = sel_.empty();
}

void NullDocElement::execute(CurrentContext& ctx) { performOnPageClass(*this, sel_, ctx); }

TaxValuePtr NullDocElement::value() {
  if (isLinkTarget()) return BaseDocElement::value();
  computeScripted();
  return objValue_;
}

void NullDocElement::computeValue() {
  if (isLinkTarget())
    value();
  else
    computeScripted();
}

void NullDocElement::computeScripted() {
  // A page function runs at each request, because its result can depend on the call's arguments,
  // which being current does not cover. callValue() is what spares repeated runs.
  if (!ownSelectorEmpty_ && (pageFunction_ || !isCurrent())) {
    storeScriptResult();
    stampCurrent();
  }
}

bool NullDocElement::answersStoredValue() const {
  return !isLinkTarget() && (ownSelectorEmpty_ || (!pageFunction_ && isCurrent()));
}

// Looks for an earlier call with the same arguments, language, execution, environment and layout
// whose recorded reads have not moved. The document must not be null, which callValue() checks
// first.
const NullDocElement::KeptCall* NullDocElement::standingCall(const std::vector<TaxValuePtr>& args) const {
  const int execution = static_cast<int>(taxDocument_->currentExecutionID());
  const unsigned long long environment = taxDocument_->environmentRevision(), layout = cellLayoutGeneration();
  const bool english = RuntimeOptions::isEnglish();
  for (const KeptCall& k : keptCalls_) {
    if (k.execution != execution || k.environment != environment || k.layout != layout || k.english != english ||
        k.args.size() != args.size())
      continue;
    bool same = true;
    for (size_t i = 0; same && i < args.size(); ++i) same = readSame(args[i], k.args[i]);
    // keepCall() replaces an entry with equal arguments, so no second match is to be expected, and
    // one moved read ends the search.
    if (!same) continue;
    // Every read answers what it answered then without computing anything.
    for (const CellRead& r : k.reads)
      if (!r.cell->answersStoredValue() || r.cell->changeRevision() != r.revision) return nullptr;
    return &k;
  }
  return nullptr;
}

void NullDocElement::keepCall(const std::vector<TaxValuePtr>& args, const TaxValuePtr& result,
                              std::vector<CellRead> reads, int execution, unsigned long long environment,
                              unsigned long long layout) {
  KeptCall k;
  // Copies: an argument or result may be a value that changes in place later.
  k.args.reserve(args.size());
  for (const TaxValuePtr& a : args) k.args.push_back(a ? a->copy() : nullptr);
  // A null result is kept as nil, so callValue() can copy it without a test.
  k.result = result ? result->copy() : TaxValue::initNil();
  k.reads = std::move(reads);
  k.execution = execution;
  k.environment = environment;
  k.layout = layout;
  k.english = RuntimeOptions::isEnglish();
  // Only the arguments are compared: an entry from an older execution or another language is
  // overwritten, not kept beside the new one.
  for (KeptCall& old : keptCalls_) {
    bool same = old.args.size() == k.args.size();
    for (size_t i = 0; same && i < k.args.size(); ++i) same = readSame(old.args[i], k.args[i]);
    if (same) {
      old = std::move(k);
      return;
    }
  }
  if (keptCalls_.size() < kKeptCalls) {
    keptCalls_.push_back(std::move(k));
    return;
  }
  // The full list is overwritten in turn: with room for three, slots 0, 1, 2 and then 0 again.
  keptCalls_[nextKept_] = std::move(k);
  nextKept_ = (nextKept_ + 1) % kKeptCalls;
}

// Answers a function call made by a running cell. A standing call is replayed; otherwise the
// function runs, and its result is kept with its reads if the whole run could be tracked.
TaxValuePtr NullDocElement::callValue(CurrentContext& ctx) {
  // The list is looked up again after the run: calls the run makes may move the lists.
  const size_t depth = ctx.functionsargs.size();
  const std::vector<TaxValuePtr>* args = depth ? &ctx.functionsargs.back() : nullptr;
  // Only a call for a running cell, off a chain of copies, of a function computed by its
  // own script and not being computed (a call then re-enters it).
  PageDocument* pg = page();
  const bool keeps = args && taxDocument_ && pg && !ctx.empty() && !ownSelectorEmpty_ && !isLinkTarget() &&
                     ctx.frames().size() < ScriptHostImpl::kCopyChainDepth && !ctx.isBeingComputed(pg->name(), *this);
  if (keeps) {
    if (const KeptCall* k = standingCall(*args)) {
      // What the call's run does, but the run: the caller records the same reads, the cell
      // holds the same result and keeps no record of its own.
      ctx.recordReads(k->reads);
      // Copied so that later changes to the cell's value cannot reach the kept result.
      storeComputed(k->result->copy());
      stampCurrent();
      keepReads({}, false);
      return objValue_;
    }
  }
  // The mark and the states below are taken before the run, to be compared after it; taken later
  // they would hide a change the run itself caused.
  const size_t mark = ctx.readMark();
  // If the running cell was tainted already, a taint from this run could not be told apart, so the
  // call is not kept.
  const bool clean = !ctx.runningCellTainted();
  const int execution = taxDocument_ ? static_cast<int>(taxDocument_->currentExecutionID()) : -1;
  const unsigned long long environment = taxDocument_ ? taxDocument_->environmentRevision() : 0;
  const unsigned long long layout = cellLayoutGeneration();
  // Must come directly before value(), since creditEnded() afterwards tells whether that run went
  // through the host.
  ctx.creditNextPass(*this);
  TaxValuePtr v = value();
  // Not computed through the host: what gave its value is not known.
  if (!ctx.creditEnded()) {
    ctx.noteUntrackedRead();
    return v;
  }
  // The run read only what it recorded for the caller, and nothing moved meanwhile.
  if (keeps && clean && !ctx.runningCellTainted() && execution == static_cast<int>(taxDocument_->currentExecutionID()) &&
      environment == taxDocument_->environmentRevision() && layout == cellLayoutGeneration() &&
      ctx.functionsargs.size() == depth)
    keepCall(ctx.functionsargs.back(), v, ctx.readsSince(mark), execution, environment, layout);
  return v;
}

// answersStoredValue() is false for a page function with its own script, so this gives the answer
// for that case from its recorded reads.
bool NullDocElement::standsAsStored() const {
  return pageFunction_ && !ownSelectorEmpty_ && !isLinkTarget() && readsStandAsStored();
}

void NullDocElement::setFormattedValueFromObject(const ElementData& data) {
  const std::string& text = data.value();
  // A saved amount is mostly a plain decimal (a minus, digits, a point and digits), which
  // strtod reads whole: only other texts are put to it.
  bool isNumber = isPlainDecimal(text);
  // The number must take up the whole text: "1e5" is a number, while "12 kg" stops at the space
  // and stays text. Empty text stays text as well.
  if (!isNumber && !text.empty()) {
    const char* begin = text.c_str();
    char* end = nullptr;
    std::strtod(begin, &end);
    isNumber = end != begin && *end == '\0';
  }
  // A null objValue_ has a count of 0 and takes the branches below, so it is not dereferenced
  // here.
  if (objValue_.use_count() == 1) {
    // No one else holds the value: it takes the saved one in place.
    if (isNumber)
      objValue_->assignDouble(savedAmount(text));
    else
      objValue_->assignString(text);
    // Assigning in place goes round setObjValue(), so the change has to be marked by hand.
    markChanged();
  } else if (isNumber) {
    setObjValue(TaxValue::initDouble(savedAmount(text)));
  } else {
    setObjValue(TaxValue::initString(text));
  }
  // Data without a second item carries no override code and leaves the override state alone.
  if (data.items.size() > 1) {
    const std::string& code = data.overrideCode();
    bool b = code == "1";
    // "1" and "0" are settled without parsing. For other codes parseBool() fills b, and a code it
    // cannot read changes nothing.
    if (b || code == "0" || Helperkit::parseBool(code, b)) setLoadedOverride(b);
  }
}

// ---- BoolDocElement --------------------------------------------------------------------

BoolDocElement::BoolDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view sel,
                               bool legit, const TaxFormatter* formatter)
    : BaseDocElement(name, doc, parent, formatter), sel_(sel), legit_(legit) {
  ownSelectorEmpty_ = sel_.empty();
}

void BoolDocElement::execute(CurrentContext& ctx) { performOnPageClass(*this, sel_, ctx); }

// Reads the override mark to choose between adding and removing, so call it after the mark is set.
void BoolDocElement::registerAsOverriddenCell() {
  if (!isCalculated() || dataEntry() || !formView() || !taxDocument_) return;
  auto* pg = page();
  const std::string pageName = pg ? pg->name() : std::string();
  if (overRidden())
    taxDocument_->addOverriddenCell(registryFormName(), pageName,
                                    name_, pg, legit_);
  else
    taxDocument_->removeOverriddenCell(registryFormName(),
                                       pageName, name_, pg, legit_);
}

void BoolDocElement::setFormattedValueFromObject(const ElementData& saved) {
  TaxValuePtr b = TaxValue::initBool(TaxValue::boolFromString(saved.value()));
  setObjValue(b);
  ElementData data = saved;
  // The next line writes to the first item, which must exist.
  if (data.items.empty()) data.items.push_back(std::string());
  // The base gets the text of the parsed value, so different spellings of the same state load
  // alike.
  data.items[0] = b->stringValue();
  BaseDocElement::setFormattedValueFromObject(data);
  registerAsOverriddenCell();
}

// ---- CheckboxDocElement ----------------------------------------------------------------

CheckboxDocElement::CheckboxDocElement(DocElement* page, Document* doc, std::string_view sel, bool,
                                       std::string_view name, bool legit, const TaxFormatter* formatter)
    : BoolDocElement(name, doc, page, sel, legit, formatter) {}

TaxValuePtr CheckboxDocElement::value() {
  computeValue();
  return objValue_;
}

void CheckboxDocElement::computeValue() {
  if (ownSelectorEmpty_ || isLinkTarget() || overRidden()) return;
  if (!isCurrent()) {
    storeScriptResult();
    stampCurrent();
  }
}

bool CheckboxDocElement::answersStoredValue() const {
  return ownSelectorEmpty_ || isLinkTarget() || overRidden() || isCurrent();
}

void CheckboxDocElement::setBoolValue(bool b) {
  // Set before the cell is registered below. Unlike an entry cell, the box is not compared with
  // its script: a click that gives the same state still overrides.
  setOverRidden(true);
  BaseDocElement::setValue(TaxValue::initBool(b));
  // A click over a calculated box is an override like any other: the return counts it.
  registerAsOverriddenCell();
}

// ---- RadioButtonDocElement -------------------------------------------------------------

RadioButtonDocElement::RadioButtonDocElement(DocElement* page, Document* doc, std::string_view sel, bool,
                                             std::string_view name, std::string_view groupName, bool legit,
                                             const TaxFormatter* formatter)
    : BoolDocElement(name, doc, page, sel, legit, formatter), groupName_(groupName) {}

TaxValuePtr RadioButtonDocElement::value() {
  computeValue();
  return objValue_;
}

void RadioButtonDocElement::computeValue() {
  if (isLinkTarget() || overRidden()) return;
  if (isCalculated() || hasScript()) {
    if (!isCurrent() && !ownSelectorEmpty_) {
      storeScriptResult();
      stampCurrent();
    }
  }
}

bool RadioButtonDocElement::answersStoredValue() const {
  return isLinkTarget() || overRidden() || !(isCalculated_ || hasScript()) || isCurrent() || ownSelectorEmpty_;
}

// A call not from the user clears the override and takes a calculated button off the document's
// list.
void RadioButtonDocElement::setRadioValue(bool b, bool fromUser) {
  setOverRidden(fromUser);
  registerAsOverriddenCell();
  BaseDocElement::setValue(TaxValue::initBool(b));
  // Also when it was on already: it may have been on by its script only, the others not
  // yet settled by the user.
  if (b && fromUser) {
    if (auto* pg = page()) pg->updateRadioGroup(name_, true, groupName_);
  }
}

// ---- DonotPrintLine --------------------------------------------------------------------

DonotPrintLine::DonotPrintLine(float locY, PageDocument* page, const std::string& sel)
    : locY_(locY), eSel_(sel), objValue_(TaxValue::initNil()), parDoc_(page) {}

// The page is remembered because execute() and currentInstance() are given none; a null page
// clears it and gives nil.
TaxValuePtr DonotPrintLine::value(PageDocument* page) {
  parDoc_ = page;
  if (!page) return TaxValue::initNil();
  TaxValuePtr v = page->executeFormatScript(*this, nullptr);
  // A script without a result gives nil, so callers never receive null.
  return v ? v : TaxValue::initNil();
}

void DonotPrintLine::execute(CurrentContext& ctx) {
  if (eSel_.empty() || !parDoc_ || !parDoc_->pageObj()) return;
  performScriptOperation(*parDoc_->pageObj(), eSel_, ctx);
}

int DonotPrintLine::currentInstance() const { return parDoc_ ? parDoc_->instance() : 0; }

// Positions are compared as whole numbers, the fraction cut off: 10.2 and 10.9 count as equal,
// 10.9 and 11.0 do not.
int DonotPrintLine::compare(const DonotPrintLine& other) const {
  const int a = static_cast<int>(locY_);
  const int b = static_cast<int>(other.locY_);
  return a < b ? -1 : (a > b ? 1 : 0);
}

}  // namespace ld
