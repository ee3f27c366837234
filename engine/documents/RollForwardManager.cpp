/*
 * Wraps a source of saved returns and serves them through the same reading calls, translating form
 * names, cells and environment values on the way. startNextReturn resets the per-return state and
 * fills three maps from the roll-forward class; the reader then selects form, instance and page
 * before asking for element data. The cell map decides whether a value is copied from a source
 * cell or computed by a script, whose own cell reads come back here and go to the wrapped source.
 * With isFileOpen_ set, the fiscal period stays as saved and unmapped cells keep their own values;
 * otherwise the period moves on a year and unmapped cells give nothing.
 */
#include "engine/documents/RollForwardManager.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <iostream>
#include <set>

#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/DateConversions.h"
#include "savefile/FileStructure.h"
#include "foundation/Log.h"

namespace ld {

namespace {

std::optional<CivilDate> dateOfYearDayText(const std::string& text) {
  if (text.empty()) return std::nullopt;
  return DateConversions::getDTFromDecimal(TaxValue::doubleFromString(text));
}

// Being noreturn, it lets methods with a return value consist of this call alone.
[[noreturn]] void notOffered(const char* operation) {
  throw ScriptError(std::string("the roll-forward reader does not offer ") + operation);
}

// The highest instance number of a list of saved instance keys; -1 for none.
// A carried value that is neither empty nor a zero amount.
bool isNonZero(const std::string& text) {
  if (text.empty()) return false;
  const auto number = Decimal::tryParse(text);
  return !number || !(*number == Decimal(0));  // a text, or an amount other than 0
}

// Compares the keys as numbers, so "10" beats "2", which text order would reverse. Keys that do
// not parse are skipped, and -1 means no key was usable.
int lastInstance(const std::vector<std::string>& keys) {
  int last = -1;
  for (const auto& k : keys) {
    try {
      last = std::max(last, std::stoi(k));
    } catch (const std::exception&) {
    }
  }
  return last;
}

}  // namespace

// ---- PageElement ----------------------------------------------------------------------

std::shared_ptr<PageElement> PageElement::create(std::string page, std::string element) {
  std::shared_ptr<PageElement> e(new PageElement());
  e->page_ = std::move(page);
  e->element_ = std::move(element);
  return e;
}

// Makes an entry that is computed instead of copied: it starts with an operation name and no cell.
// elementData fills in the target cell before running it.
std::shared_ptr<PageElement> PageElement::initWithSel(std::string sel) {
  std::shared_ptr<PageElement> e(new PageElement());
  e->sel_ = std::move(sel);
  return e;
}

// With no operation name, or no map class, the context is left untouched, so the caller gets no
// result from this entry.
void PageElement::execute(CurrentContext& ctx) {
  if (sel_.empty()) return;
  RegisteredClassPtr cls = RollForwardManager::rollForwardLoader();
  if (!cls) {
    logger("documents").warn("No roll-forward map class to run {}", sel_);
    return;
  }
  performScriptOperation(*cls, sel_, ctx);
}

// A null value ends the cycling; otherwise the value itself decides by comparing with the previous
// one.
bool PageElement::keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) {
  return value && value->keepCycling(previous.get());
}

// ---- RollForwardManager ---------------------------------------------------------------

RollForwardManager::RollForwardManager(Loadable& loadable, bool isFileOpen)
    : isFileOpen_(isFileOpen), loadable_(&loadable), host_(std::make_unique<ScriptHostImpl>(this)) {}

// This form shares ownership, so the source lives as long as the manager; the reference form
// leaves that to the caller. Members are initialised in declaration order, so loadable_ has to be
// declared before ownedLoadable_: after the move, get() would give null.
RollForwardManager::RollForwardManager(std::shared_ptr<Loadable> loadable, bool isFileOpen)
    : isFileOpen_(isFileOpen),
      loadable_(loadable.get()),
      ownedLoadable_(std::move(loadable)),
      host_(std::make_unique<ScriptHostImpl>(this)) {}

RollForwardManager::~RollForwardManager() = default;

RegisteredClassPtr RollForwardManager::rollForwardLoader() {
  // The registry keeps a class once it is found (and parses a form file only once).
  return ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("RollForwardManagerLoader"));
}

// An empty FormsVersion counts as missing. The version is then inferred from whether the return
// holds the form "FederalNetfile".
std::string RollForwardManager::fileVersion(Loadable& loadable) {
  const StringMap& env = loadable.environmentValues();
  auto it = env.find("FormsVersion");
  if (it != env.end() && !it->second.empty()) return it->second;
  const auto names = loadable.formNames(false);
  return std::find(names.begin(), names.end(), "FederalNetfile") != names.end() ? "2008_2" : "2008_1";
}

// The maps are passed by address inside std::any, so the operations fill these members in place,
// and the pointer types must match what they unpack. Without the class the maps stay empty: form
// names pass through unchanged, and a roll-forward carries no cell values.
void RollForwardManager::load(const std::string& version) {
  RegisteredClassPtr cls = rollForwardLoader();
  if (!cls) {
    logger("documents").warn("No roll-forward map class {}: no cell is mapped", ServiceContainer::formatClassNameForYear("RollForwardManagerLoader"));
    return;
  }
  cls->perform("loadEnvironmentVar:", OpArgs{std::any(&environmentValues_)});
  cls->perform("loadOldToNewForm:ver:", OpArgs{std::any(&oldFormToNewForms_), std::any(version)});
  cls->perform("loadTargetPageEleToSourcePageEle:ver:", OpArgs{std::any(&targetPageEleToSourcePageEle_), std::any(version)});
}

// Goes through a calendar date, so the day after 31 December is 1 January of the next year. Text
// that gives no date yields an empty string.
std::string RollForwardManager::incrementDay(const std::string& yearDay) {
  auto date = dateOfYearDayText(yearDay);
  if (!date) return {};
  auto next = date->addDays(1);
  return next ? DateConversions::dateTimeToYYYYNoOfDaysString(*next) : std::string();
}

// Keeps a year end in February on the last day of the month: 29 February 2024 becomes 28 February
// 2025, and 28 February 2023 becomes 29 February 2024. Other dates keep their month and day.
std::string RollForwardManager::incrementYear(const std::string& yearDay) {
  auto date = dateOfYearDayText(yearDay);
  if (!date) return {};
  const int y = date->year + 1;
  int day = date->day;
  if (date->month == 2 && date->day == 29) day = 28;
  else if (date->month == 2 && date->day == 28 && isLeapYear(y)) day = 29;
  auto next = CivilDate::make(y, date->month, day);
  return next ? DateConversions::dateTimeToYYYYNoOfDaysString(*next) : std::string();
}

bool RollForwardManager::startNextReturn() {
  if (!loadable_->startNextReturn()) return false;
  environmentValues_.clear();
  oldFormToNewForms_.clear();
  targetPageEleToSourcePageEle_.clear();
  // Every return of the file has its own fiscal period to roll.
  doneOnce_ = false;
  formsStarted_.clear();
  startedInstance_ = -1;
  startedPage_.clear();
  loadedValues_.clear();
  // Runs after the clearing, since it fills the maps again, and takes the version from the
  // source's own environment, before the fiscal period has been rolled.
  load(fileVersion(*loadable_));
  return true;
}

// Changes the map it is given. A year end of 30 June 2023 gives a period from 1 July 2023 to 30
// June 2024, fiscal year 2024.
void RollForwardManager::rollFiscalPeriod(StringMap& env) {
  auto it = env.find("FYEnd");
  if (it == env.end()) return;
  const std::string oldEnd = it->second;
  const std::string newEnd = incrementYear(oldEnd);
  const std::string newStart = incrementDay(oldEnd);
  // Both dates are derived from the old end before either is stored, so a bad date leaves the map
  // as it was.
  if (newEnd.empty() || newStart.empty()) {
    logger("documents").warn("The year end is no date: the fiscal period is not rolled");
    return;
  }
  env["FYEnd"] = newEnd;
  env["FYStart"] = newStart;
  try {
    std::string formatted = DateConversions::yearNoOfDaysToYYYYMMDD(TaxValue::doubleFromString(newEnd));
    std::replace(formatted.begin(), formatted.end(), '/', ' ');
    env["fFYEnd"] = formatted;
    auto end = dateOfYearDayText(newEnd);
    auto start = dateOfYearDayText(newStart);
    if (!end || !start) return;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%4d", end->year);
    env["FY"] = buf;
    env["FiscalYear"] = buf;
    // Both end days count, hence the 1 added: 1 July 2023 to 30 June 2024 is 365 days apart and
    // 366 days long.
    std::snprintf(buf, sizeof buf, "%d", static_cast<int>(daysBetween(*start, *end) + 1));
    env["DaysinFY"] = buf;
    env["DOB"] = formatted;
  } catch (const std::exception& e) {
    logger("documents").warn("Could not derive the dates of the rolled fiscal period: {}", e.what());
  }
}

StringMap& RollForwardManager::environmentValues() {
  StringMap& env = loadable_->environmentValues();
  if (isFileOpen_) {
    loadedValues_ = env;
    return env;
  }
  // env is the source's own map, changed in place, so a second roll for the same return would move
  // the period on two years.
  if (!doneOnce_) {
    rollFiscalPeriod(env);
    doneOnce_ = true;
  }
  StringMap rolled;
  // A key survives if both the map and the source have it. A null entry copies the value, another
  // entry computes it, and a nil result drops the key.
  for (const auto& [key, entry] : environmentValues_) {
    auto it = env.find(key);
    if (it == env.end()) continue;
    if (!entry) {
      rolled[key] = it->second;
      continue;
    }
    TaxValuePtr v = host_->executeWithCycles("EnvironmentValues", *entry, 0);
    if (v && !v->isNil()) rolled[key] = v->stringValue();
  }
  // Set after the loop, so the running year replaces a value carried under this key.
  rolled["YOR"] = std::to_string(RuntimeOptions::yor());
  loadedValues_ = std::move(rolled);
  return loadedValues_;
}

std::vector<std::string> RollForwardManager::formNames(bool visibleOnly) {
  std::vector<std::string> names = loadable_->formNames(visibleOnly);
  if (oldFormToNewForms_.empty()) return names;
  // An old form that became other forms is listed by its new names.
  std::vector<std::string> out;
  // Several old forms may lead to the same new one. If A became B and C, the saved names A and C
  // list B and C once, in order of first appearance.
  std::set<std::string> seen;
  for (const auto& name : names) {
    auto it = oldFormToNewForms_.find(name);
    const std::vector<std::string> repl = it == oldFormToNewForms_.end() ? std::vector<std::string>{name} : it->second;
    for (const auto& n : repl)
      if (seen.insert(n).second) out.push_back(n);
  }
  return out;
}

// The reverse of formNames: collects the old forms that became this one, since its values may be
// spread over several. A form without such a source stands for itself.
void RollForwardManager::startFormData(const std::string& form) {
  formsStarted_.clear();
  for (const auto& [old, news] : oldFormToNewForms_)
    if (std::find(news.begin(), news.end(), form) != news.end()) formsStarted_.push_back(old);
  if (formsStarted_.empty()) formsStarted_.push_back(form);
}

// The source form with the most instances decides how many the new form gets: lists of one and
// three keys give the three. A source without a list counts as the single instance "0". The result
// is empty if startFormData has not been called.
std::optional<std::vector<std::string>> RollForwardManager::instancesForForm() {
  std::optional<std::vector<std::string>> result;
  for (const auto& source : formsStarted_) {
    loadable_->startFormData(source);
    auto list = loadable_->instancesForForm();
    if (list) {
      if (!result || list->size() > result->size()) result = std::move(list);
    } else if (!result) {
      result = std::vector<std::string>{"0"};
    }
  }
  return result;
}

std::optional<ElementData> RollForwardManager::sourceRecord(const std::string& page, const std::string& element) {
  return loadable_->elementDataOf(formsStarted_, page, startedInstance_, element);
}

// The map is keyed by target cell, as "page.element". An entry without a script names the source
// cell to copy, while a scripted one is run for this cell.
std::optional<ElementData> RollForwardManager::elementData(const std::string& element) {
  const std::string page = startedPage_;
  auto it = targetPageEleToSourcePageEle_.find(page + "." + element);
  if (it == targetPageEleToSourcePageEle_.end() || !it->second) {
    if (!isFileOpen_) return std::nullopt;
    return sourceRecord(page, element);
  }
  PageElement& entry = *it->second;
  if (!entry.scripted()) {
    auto record = sourceRecord(entry.page(), entry.element());
    // A value that is not zero gets "1" as its second field in place of the saved one; an empty
    // text or "0.00" leaves the record as it was saved.
    if (record && entry.carriedAsEntry() && isNonZero(record->value())) record = ElementData(record->value(), "1");
    return record;
  }
  // The entry is told its target cell before the run, because the operation receives no other
  // arguments naming it. An instance not yet selected (-1) runs as 0.
  entry.setPage(page);
  entry.setElement(element);
  entry.setInstance(startedInstance_ < 0 ? 0 : startedInstance_);
  TaxValuePtr v = host_->executeWithCycles(page, entry, 0);
  if (!v) v = TaxValue::initNil();
  // A text result gives "FALSE" even when it is not empty; the flag is "TRUE" for a number other
  // than 0.
  const bool nonZero = v->isDouble() && !(v->doubleValue() == Decimal(0));
  return ElementData(v->stringValue(), nonZero ? "TRUE" : "FALSE");
}

// Keeps a line for the user about a value its cell could not take. Instances count from 0 but are
// shown from 1, so instance 1 of P.E reads "P.E#2" and instance 0 has no suffix. The suffix is
// added after the lookup, as the map keys have none. The source cell is named if it differs from
// the target.
void RollForwardManager::refuseRecord(const std::string& page, int32_t instance, const std::string& cell,
                                      const std::string& text, const std::string& reason) {
  std::string target = page + "." + cell;
  std::string from;
  auto it = targetPageEleToSourcePageEle_.find(target);
  if (it != targetPageEleToSourcePageEle_.end() && it->second && !it->second->scripted() &&
      it->second->name() != target)
    from = " (" + it->second->name() + ")";
  if (instance > 0) target += "#" + std::to_string(instance + 1);
  refused_.push_back(target + ": last year's value '" + text + "'" + from + " " + reason +
                     "; the cell keeps its new-return value");
  logger("documents").warn("Not rolled forward: {} {} (the value is not logged)", target, reason);
}

// When rolling forward, the value saved for this cell last year becomes its previous-year value,
// read under the cell's own name without the map.
std::optional<std::string> RollForwardManager::elementDataPrevious(const std::string& element) {
  if (isFileOpen_) {
    // A file of this year keeps its own previous-year values.
    for (const auto& source : formsStarted_) {
      // The source keeps its own selection, so form, instance and page are set again, in that
      // order, before asking. The first source form with a value wins.
      loadable_->startFormData(source);
      loadable_->startFormInstanceData(startedInstance_);
      loadable_->startPageDataLoadable(startedPage_);
      if (auto v = loadable_->elementDataPrevious(element)) return v;
    }
    return std::nullopt;
  }
  auto record = sourceRecord(startedPage_, element);
  if (!record) return std::nullopt;
  return record->value();
}

// The form is looked up by the page name in the source, so map scripts address pages by their old
// names. An unknown page or missing record gives nil, not a null pointer.
TaxValuePtr RollForwardManager::cellValueInCopy(const std::string& page, int instance,
                                                                  const std::string& element) {
  auto form = loadable_->formName(page);
  if (!form) return TaxValue::initNil();
  auto record = loadable_->elementDataOf(std::vector<std::string>{*form}, page, instance,
                                         element);
  return record ? TaxValue::initString(record->value()) : TaxValue::initNil();
}

TaxValuePtr RollForwardManager::cellValue(const std::string& page, const std::string& element) {
  auto form = loadable_->formName(page);
  if (!form) return TaxValue::initNil();
  auto instances = loadable_->instancesForForm(*form);
  // The last saved copy: the highest saved number (the numbers may have gaps).
  const int last = instances ? lastInstance(*instances) : -1;
  if (last < 0) return TaxValue::initNil();
  return cellValueInCopy(page, last, element);
}

// From here on, operations that make no sense on a saved source throw a ScriptError naming
// themselves, so a map script that uses one fails visibly and gets no invented answer.
TaxValuePtr RollForwardManager::storedCellValue(const std::string&, int, const std::string&) {
  notOffered("rawValue");
}
int RollForwardManager::pageInstanceCount(const std::string&) { notOffered("pageInstanceCount"); }
TaxValuePtr RollForwardManager::functionValueOf(const std::string&,
                                                const std::string&, int) {
  notOffered("functionValue");
}
bool RollForwardManager::setElementDirty(const std::string&, const std::string&, bool) {
  notOffered("setElementDirty");
}
void RollForwardManager::setReferencesDirty(const std::string&, const std::optional<std::string>&,
                                                               std::vector<std::string>*) {
  notOffered("setReferencesDirty");
}

// Reads what environmentValues() last stored, so that has to be called first for the current
// return; until then the answer is 0, as for an unknown or empty name.
Decimal RollForwardManager::systemValue(const std::string& name) {
  auto it = loadedValues_.find(name);
  if (it == loadedValues_.end() || it->second.empty()) return Decimal(0);
  return TaxValue::doubleFromString(it->second);
}
std::string RollForwardManager::systemText(const std::string&) { notOffered("systemText"); }
void RollForwardManager::setSystemValue(const std::string&, const std::optional<std::string>&) {
  notOffered("setSystemValue");
}

// A file that needs conversion is wrapped with isFileOpen true, so its forms and cells are mapped
// but its fiscal period is not rolled. The manager shares ownership of the file.
std::shared_ptr<Loadable> openingCursorForFile(const std::shared_ptr<FileStructure>& file) {
  if (!file) return nullptr;
  if (file->formsVersionUse() == FormsVersionUse::Convert) return std::make_shared<RollForwardManager>(file, true);
  return file;
}

}  // namespace ld
