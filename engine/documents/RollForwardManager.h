#pragma once
// The roll-forward reader: wraps the loading cursor of an opened saved file and serves its
// returns under this year's page and cell names, through the year's roll-forward map (the
// class "RollForwardManagerLoader" + "T2" + year). Two modes:
//  - roll-forward (isFileOpen NO): last year's file; the fiscal period moves on one year and
//    only the cells the map names carry over;
//  - conversion (isFileOpen YES): a file of an older forms version; the environment passes
//    unchanged, every cell reads under its own name, mapped cells from their mapped source.
// It is also the document the roll-forward scripts run against.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ScriptRoles.h"
#include "helperkit/CivilDate.h"
#include "savefile/Loadable.h"

namespace ld {

class FileStructure;

// One entry of the cell map: a plain source cell of last year's return, or a roll-forward
// script performed on the map class (its page and element are set to the target cell
// each time it runs).
class PageElement : public Scriptable {
public:
  static std::shared_ptr<PageElement> create(std::string page, std::string element);
  static std::shared_ptr<PageElement> initWithSel(std::string sel);
  // The page builder's names for the same two.
  static std::shared_ptr<PageElement> forSourceCell(std::string page, std::string element) {
    return create(std::move(page), std::move(element));
  }
  static std::shared_ptr<PageElement> initPageElement(std::string sel) { return initWithSel(std::move(sel)); }

  const std::string& page() const { return page_; }
  void setPage(std::string p) { page_ = std::move(p); }
  const std::string& element() const { return element_; }
  void setElement(std::string e) { element_ = std::move(e); }
  const std::string& sel() const { return sel_; }
  bool scripted() const { return !sel_.empty(); }
  // A non-zero value carried from the source stands as the target's entry (a scripted input
  // keeps it over the value its script proposes).
  bool carriedAsEntry() const { return carriedAsEntry_; }
  void setCarriedAsEntry(bool b) { carriedAsEntry_ = b; }

  // Scriptable
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return page_ + "." + element_; }
  TaxValuePtr currentValue() override { return curVal_; }
  // The source copy being read, so a script's reads of its own page stay in that copy.
  int currentInstance() const override { return instance_; }
  void setInstance(int i) { instance_ = i; }
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override;

private:
  PageElement() = default;
  std::string page_;
  std::string element_;
  TaxValuePtr curVal_ = TaxValue::initNil();
  std::string sel_;
  int instance_ = 0;
  bool carriedAsEntry_ = false;
};
using PageElementPtr = std::shared_ptr<PageElement>;

// The three maps the roll-forward map class fills. In the environment map a null entry
// takes the source return's value unchanged; any other computes the value.
using RollForwardEnvironmentMap = std::map<std::string, std::shared_ptr<Scriptable>>;
using RollForwardFormMap = std::map<std::string, std::vector<std::string>>;  // old form -> new forms
using RollForwardCellMap = std::map<std::string, PageElementPtr>;           // "page.element" -> entry

// Operation arguments on the map class, in order:
//   "loadEnvironmentVar:"                     {RollForwardEnvironmentMap*}
//   "loadOldToNewForm:ver:"                   {RollForwardFormMap*, std::string version}
//   "loadTargetPageEleToSourcePageEle:ver:"   {RollForwardCellMap*, std::string version}
//   roll-forward scripts                      {ScriptCallContext*} (the script convention)

class RollForwardManager : public Loadable, public ScriptDocument, public SystemValues {
public:
  RollForwardManager(Loadable& loadable, bool isFileOpen);
  // The same over a cursor the reader keeps alive itself.
  RollForwardManager(std::shared_ptr<Loadable> loadable, bool isFileOpen);
  ~RollForwardManager() override;

  // The year's map class, found by name; null when the tax year has none.
  static RegisteredClassPtr rollForwardLoader();
  // The forms version of the cursor's current return: "FormsVersion", else "2008_2" when the
  // return lists "FederalNetfile", else "2008_1".
  static std::string fileVersion(Loadable& loadable);
  // Fills the three maps from the map class.
  void load(const std::string& version);

  // Date texts of year-day numbers ("2012.366"). Calendar arithmetic, no clock: a day on
  // is always the next calendar day. The empty text when the text is no date.
  static std::string incrementDay(const std::string& yearDay);
  // A year end one year on; a year end on the last day of February stays on the last day
  // of February (29 February 2012 -> 28 February 2013, 28 February 2015 -> 29 February 2016).
  static std::string incrementYear(const std::string& yearDay);

  // ---- Loadable
  bool startNextReturn() override;
  StringMap& environmentValues() override;
  std::vector<std::string> formNames(bool visibleOnly) override;
  void startFormData(const std::string& form) override;
  std::optional<std::vector<std::string>> instancesForForm() override;
  void startFormInstanceData(int32_t instance) override { startedInstance_ = instance; }
  void startPageDataLoadable(const std::string& page) override { startedPage_ = page; }
  std::optional<ElementData> elementData(const std::string& element) override;
  std::optional<std::string> elementDataPrevious(const std::string& element) override;
  void endPageData() override { startedPage_.clear(); }
  void endFormInstanceData() override { startedInstance_ = -1; }
  void endFormData() override { formsStarted_.clear(); }
  void startStepsData() override { loadable_->startStepsData(); }
  void endStepsData() override { loadable_->endStepsData(); }
  std::vector<std::string> sectionNames() override { return loadable_->sectionNames(); }
  std::optional<std::string> sectionData(const std::string& s) override { return loadable_->sectionData(s); }
  void startSectionData(const std::string& s) override { loadable_->startSectionData(s); }
  bool isLinkedwithSpouse() override { return loadable_->isLinkedwithSpouse(); }
  std::optional<std::string> spouseLinks() override { return loadable_->spouseLinks(); }
  std::optional<ElementData> elementDataOf(const std::optional<std::vector<std::string>>&,
                                           const std::string&, int32_t,
                                           const std::string&) override {
    return std::nullopt;
  }
  std::optional<std::string> formName(const std::string&) override { return std::nullopt; }
  std::optional<std::vector<std::string>> instancesForForm(const std::string&) override { return std::nullopt; }
  AddedThroughStepsRef addedThroughStepsForForm(const std::string&) override { return nullptr; }
  // Last year's values enter this year's cells under their rules; a conversion reads as saved.
  bool checksCellRules() const override { return !isFileOpen_; }
  void refuseRecord(const std::string& page, int32_t instance, const std::string& cell, const std::string& text,
                    const std::string& reason) override;

  // ---- ScriptDocument, for the roll-forward scripts: reads of last year's cells
  TaxValuePtr cellValue(const std::string& page, const std::string& element) override;
  TaxValuePtr cellValueInCopy(const std::string& page, int instance,
                              const std::string& element) override;
  // Not offered: a script asking for these ends there.
  TaxValuePtr storedCellValue(const std::string&, int, const std::string&) override;
  int pageInstanceCount(const std::string&) override;
  TaxValuePtr functionValueOf(const std::string&, const std::string&, int) override;
  bool setElementDirty(const std::string&, const std::string&, bool) override;
  void setReferencesDirty(const std::string&, const std::optional<std::string>&,
                          std::vector<std::string>*) override;
  double currentExecutionID() override { return host_->currentExecutionID(); }
  void forceExecution() override { host_->forceExecution(); }
  TaxValuePtr executeScript(const std::string& name, Scriptable& element) override {
    return host_->executeWithCycles(name, element, 0);
  }
  std::string description() const override { return "RollForwardManager"; }

  // ---- SystemValues: the environment values last answered
  Decimal systemValue(const std::string& name) override;
  std::string systemText(const std::string& name) override;
  void setSystemValue(const std::string& name, const std::optional<std::string>& text) override;

  // ---- accessors
  bool isFileOpen() const { return isFileOpen_; }
  // The values not carried forward, a line each naming the cell, last year's value and why.
  const std::vector<std::string>& refusedValues() const { return refused_; }
  ScriptHostImpl& host() { return *host_; }

private:
  void rollFiscalPeriod(StringMap& env);
  std::optional<ElementData> sourceRecord(const std::string& page, const std::string& element);

  RollForwardEnvironmentMap environmentValues_;
  RollForwardFormMap oldFormToNewForms_;
  RollForwardCellMap targetPageEleToSourcePageEle_;
  bool isFileOpen_;
  Loadable* loadable_;
  std::shared_ptr<Loadable> ownedLoadable_;
  std::unique_ptr<ScriptHostImpl> host_;
  // Set once the current return's fiscal dates are rolled; cleared for each new return.
  bool doneOnce_ = false;
  std::vector<std::string> formsStarted_;
  int startedInstance_ = -1;
  std::string startedPage_;
  StringMap loadedValues_;
  std::vector<std::string> refused_;
};
using RollForwardManagerPtr = std::shared_ptr<RollForwardManager>;

// The cursor the Open command reads an opened file through: the file itself when its forms
// version is current, else a roll-forward reader over it in conversion mode (which never
// declines). The answer keeps the file alive.
std::shared_ptr<Loadable> openingCursorForFile(const std::shared_ptr<FileStructure>& file);

}  // namespace ld
