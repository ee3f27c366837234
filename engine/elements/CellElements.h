#pragma once
// The cell kinds of a page: input and calculated fields, script labels, hidden computed
// cells and page functions, check boxes, radio buttons, and the do-not-print markers of a
// page view. Each kind decides when its script runs, how a typed value becomes an override
// and what it saves.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/BaseDocElement.h"

namespace ld {

class UserEntryDocElement : public BaseDocElement {
public:
  UserEntryDocElement(std::string_view name, std::string_view scriptSel, Document* doc, DocElement* parent,
                      const TaxFormatter* formatter);

  TaxValuePtr value() override;
  void computeValue() override;
  bool answersStoredValue() const override;
  // A typed value: stored under the override rules.
  void setValue(const TaxValuePtr& v) override;
  std::optional<ElementData> formattedValueObject() override;
  void setFormattedValueFromObject(const ElementData& data) override;
  void handleScriptedUserEntryField() override;
  void execute(CurrentContext& ctx) override;
  bool recordsReads() const override { return true; }

  // Not calculated, with a script: the script proposes a value the user may replace.
  bool isScriptedUserEntryField() const { return !isCalculated() && hasScript(); }
  bool legitOverride() const { return legitOverride_; }
  void setLegitOverride(bool b) { legitOverride_ = b; }
  const std::string& scrSel() const { return scrSel_; }
  // The registry the cell files its overrides in.
  bool registersAsLegitimate() const { return isScriptedUserEntryField() || legitOverride_; }

private:
  void registerOverride(bool add);
  // The scripted cell's part of value(): runs the script of a stale cell and stores it.
  void computeScripted();
  std::string scrSel_;
  bool legitOverride_ = false;
  // What the cell held, and since when, as it was emptied on turning stale, with the revision
  // the emptying gave it: computed again to the same value with nothing changed in between,
  // it takes its earlier revision back, and its readers find what they read unchanged (held
  // while the base's entryEmptied_ is set).
  struct Emptied {
    TaxValuePtr value;
    unsigned long long since = 0, emptiedAt = 0;
  };
  std::unique_ptr<Emptied> emptied_;
};

class LabelDocElement : public BaseDocElement {
public:
  LabelDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view eSel,
                  std::string_view fSel, std::string_view eText, std::string_view fText,
                  const TaxFormatter* formatter);

  TaxValuePtr value() override;
  TaxValuePtr currentValue() override;
  // A plain text, or the text computed last while it serves.
  bool answersStoredValue() const override;
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override;
  bool readComputesStale() const override { return false; }
  bool readIsRecordable() const override { return false; }
  std::optional<ElementData> formattedValueObject() override { return std::nullopt; }
  void setFormattedValueFromObject(const ElementData&) override {}
  bool canSetValue() const override { return false; }
  void execute(CurrentContext& ctx) override;

  const std::string& eText() const { return eText_; }
  void setEText(const std::string& t) { eText_ = t; }
  const std::string& fText() const { return fText_; }
  void setFText(const std::string& t) { fText_ = t; }

private:
  const std::string& activeSelector() const;
  std::string eText_, fText_, eSel_, fSel_;
  // The text computed last (held also in the base's labelComputed_ and its language).
  TaxValuePtr computed_;
};

class NullDocElement : public BaseDocElement {
public:
  NullDocElement(std::string_view name, std::string_view sel, Document* doc, DocElement* parent,
                 const TaxFormatter* formatter);

  TaxValuePtr value() override;
  void computeValue() override;
  bool answersStoredValue() const override;
  // A page function whose read now would not run its script: its recorded reads stand.
  bool standsAsStored() const;
  void setFormattedValueFromObject(const ElementData& data) override;
  void execute(CurrentContext& ctx) override;

  // Its script is its selector (hidden cells are not marked as scripted).
  bool readComputesStale() const override { return !pageFunction_ && !ownSelectorEmpty_ && !isCurrent(); }
  // A page function runs whenever its page is reached, but its script only when what it
  // read last time changed; its readers never rely on its revision.
  bool recordsReads() const override { return true; }
  bool readIsRecordable() const override { return !pageFunction_ && BaseDocElement::readIsRecordable(); }
  bool isPageFunction() const override { return pageFunction_; }
  void setIsPageFunction(bool b) { pageFunction_ = b; }
  const std::string& sel() const { return sel_; }
  // Its value as a user function called with the top argument list of the context, for the
  // running cell, which records what the function read. A call with the same arguments as a
  // call of this execution, while everything that call read stands as it did, gives that
  // call's result without running the script.
  TaxValuePtr callValue(CurrentContext& ctx);

private:
  // The scripted cell's part of value(): runs the script of a stale cell or page function.
  void computeScripted();
  // A call that ran the script: its arguments, result and reads, and when it ran.
  struct KeptCall {
    std::vector<TaxValuePtr> args;
    TaxValuePtr result;
    std::vector<CellRead> reads;
    int execution = -1;
    unsigned long long environment = 0, layout = 0;
    bool english = true;
  };
  static constexpr size_t kKeptCalls = 8;
  const KeptCall* standingCall(const std::vector<TaxValuePtr>& args) const;
  void keepCall(const std::vector<TaxValuePtr>& args, const TaxValuePtr& result, std::vector<CellRead> reads,
                int execution, unsigned long long environment, unsigned long long layout);
  std::string sel_;
  std::vector<KeptCall> keptCalls_;
  size_t nextKept_ = 0;
};

class StepSummaryNullDocElement : public NullDocElement {
public:
  using NullDocElement::NullDocElement;
  const std::string& formName() const { return formName_; }
  void setFormName(const std::string& n) { formName_ = n; }

private:
  std::string formName_;
};

// Boolean cells: element data parsed as a boolean, overrides registered by the cell.
class BoolDocElement : public BaseDocElement {
public:
  BoolDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view sel, bool legit,
                 const TaxFormatter* formatter);

  bool isBool() const override { return true; }
  bool recordsReads() const override { return true; }
  void setFormattedValueFromObject(const ElementData& data) override;
  void execute(CurrentContext& ctx) override;
  // Registers or removes the override of a calculated, not data-entry cell with a view.
  void registerAsOverriddenCell();

  const std::string& sel() const { return sel_; }
  void setSel(const std::string& s) {
    sel_ = s;
    ownSelectorEmpty_ = sel_.empty();
  }
  bool legit() const { return legit_; }
  void setLegit(bool b) { legit_ = b; }

protected:
  std::string sel_;
  bool legit_ = false;
};

class CheckboxDocElement : public BoolDocElement {
public:
  CheckboxDocElement(DocElement* page, Document* doc, std::string_view sel, bool isCalculated,
                     std::string_view name, bool legit, const TaxFormatter* formatter);

  TaxValuePtr value() override;
  void computeValue() override;
  bool answersStoredValue() const override;
  // A click.
  void setBoolValue(bool b);
};

class RadioButtonDocElement : public BoolDocElement {
public:
  RadioButtonDocElement(DocElement* page, Document* doc, std::string_view sel, bool isCalculated,
                        std::string_view name, std::string_view groupName, bool legit,
                        const TaxFormatter* formatter);

  ViewSpec* view() const { return formView(); }
  TaxValuePtr value() override;
  void computeValue() override;
  bool answersStoredValue() const override;
  // A click (fromUser YES) or a group update (NO).
  void setRadioValue(bool b, bool fromUser);

  const std::string& groupName() const { return groupName_; }
  void setGroupName(const std::string& g) { groupName_ = g; }

private:
  std::string groupName_;
};

// A position on a page view that printing consults; with a script it tells whether the band
// it opens is printed.
class DonotPrintLine : public Scriptable {
public:
  DonotPrintLine(float locY, PageDocument* page, const std::string& sel);

  TaxValuePtr value(PageDocument* page);
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return std::string(); }
  TaxValuePtr currentValue() override { return objValue_; }
  int currentInstance() const override;
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override {
    return value && value->keepCycling(previous.get());
  }
  // Orders markers by whole units of their position.
  int compare(const DonotPrintLine& other) const;

  float locY() const { return locY_; }
  void setLocY(float y) { locY_ = y; }
  const std::string& eSel() const { return eSel_; }
  void setESel(const std::string& s) { eSel_ = s; }
  PageDocument* parDoc() const { return parDoc_; }
  void setParDoc(PageDocument* p) { parDoc_ = p; }
  const TaxValuePtr& objValue() const { return objValue_; }
  void setObjValue(TaxValuePtr v) { objValue_ = std::move(v); }

private:
  float locY_;
  std::string eSel_;
  TaxValuePtr objValue_;
  PageDocument* parDoc_ = nullptr;
};

}  // namespace ld
