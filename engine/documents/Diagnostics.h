#pragma once
// Diagnostics of a return: the records the tax year's builders make (DiagnosticInfo with
// its TargetInfo list), the per-return manager that keeps them per page and copy, and the
// runner that performs a record's condition script through the return's script host.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class ReturnDocument;

inline constexpr const char* diagStr_Error = "Error";
inline constexpr const char* diagStr_Caution = "Caution";
inline constexpr const char* diagStr_Information = "Information";

using OptText = std::optional<std::string>;

// Where the user fixes a diagnostic.
class TargetInfo {
public:
  virtual ~TargetInfo() = default;
  virtual const OptText& fSuggestedAction() const = 0;
  virtual void setFSuggestedAction(const OptText& t) = 0;
  virtual const OptText& suggestedAction() const = 0;
  virtual void setSuggestedAction(const OptText& t) = 0;
  virtual const OptText& pageLink() const = 0;
  virtual void setPageLink(const OptText& t) = 0;
  virtual const OptText& elementLink() const = 0;
  virtual void setElementLink(const OptText& t) = 0;
  virtual const OptText& platform() const = 0;
  virtual void setPlatform(const OptText& t) = 0;
  virtual const OptText& mode() const = 0;
  virtual void setMode(const OptText& t) = 0;
  virtual const OptText& valid() const = 0;
  virtual void setValid(const OptText& t) = 0;
  virtual const std::string& link() const = 0;
  virtual void setLink(const std::string& t) = 0;
  virtual bool isLinked() const = 0;
  virtual void setIsLinked(bool b) = 0;
};
using TargetInfoPtr = std::shared_ptr<TargetInfo>;

class TargetInfoImpl : public TargetInfo {
public:
  TargetInfoImpl(OptText suggestedAction, OptText fSuggestedAction, OptText pageLink, OptText elementLink,
                 OptText platform = std::nullopt, OptText mode = std::nullopt, OptText valid = std::nullopt);

  const OptText& fSuggestedAction() const override { return fSuggestedAction_; }
  void setFSuggestedAction(const OptText& t) override { fSuggestedAction_ = t; }
  const OptText& suggestedAction() const override { return suggestedAction_; }
  void setSuggestedAction(const OptText& t) override { suggestedAction_ = t; }
  const OptText& pageLink() const override { return pageLink_; }
  void setPageLink(const OptText& t) override { pageLink_ = t; }
  const OptText& elementLink() const override { return elementLink_; }
  void setElementLink(const OptText& t) override { elementLink_ = t; }
  const OptText& platform() const override { return platform_; }
  void setPlatform(const OptText& t) override { platform_ = t; }
  const OptText& mode() const override { return mode_; }
  void setMode(const OptText& t) override { mode_ = t; }
  const OptText& valid() const override { return valid_; }
  void setValid(const OptText& t) override { valid_ = t; }
  const std::string& link() const override { return link_; }
  void setLink(const std::string& t) override { link_ = t; }
  bool isLinked() const override { return isLinked_; }
  void setIsLinked(bool b) override { isLinked_ = b; }

private:
  OptText fSuggestedAction_, suggestedAction_, pageLink_, elementLink_, platform_, mode_, valid_;
  std::string link_;
  bool isLinked_ = false;
};

// One diagnostic.
class DiagnosticInfo {
public:
  virtual ~DiagnosticInfo() = default;
  virtual std::vector<TargetInfoPtr>& targets() = 0;
  virtual void setTargets(std::vector<TargetInfoPtr> t) = 0;
  virtual const std::string& name() const = 0;
  virtual void setName(const std::string& t) = 0;
  virtual const OptText& form() const = 0;
  virtual void setForm(const OptText& t) = 0;
  virtual const OptText& page() const = 0;
  virtual void setPage(const OptText& t) = 0;
  virtual const OptText& script() const = 0;  // the condition script's operation name
  virtual void setScript(const OptText& t) = 0;
  virtual int instanceID() const = 0;
  virtual void setInstanceID(int i) = 0;
  virtual const OptText& severity() const = 0;
  virtual void setSeverity(const OptText& t) = 0;
  virtual const OptText& category() const = 0;
  virtual void setCategory(const OptText& t) = 0;
  virtual const OptText& title() const = 0;
  virtual void setTitle(const OptText& t) = 0;
  virtual const OptText& fTitle() const = 0;
  virtual void setFTitle(const OptText& t) = 0;
  virtual const OptText& desc() const = 0;
  virtual void setDesc(const OptText& t) = 0;
  virtual const OptText& fDesc() const = 0;
  virtual void setFDesc(const OptText& t) = 0;
  virtual const OptText& anHelp() const = 0;
  virtual void setAnHelp(const OptText& t) = 0;
};
using DiagnosticInfoPtr = std::shared_ptr<DiagnosticInfo>;

class DiagnosticInfoImpl : public DiagnosticInfo {
public:
  // The texts of a record; the records of one page's copies may share them (a change to one
  // record's texts gives it texts of its own).
  struct Texts {
    std::string name;
    OptText form, page, script, severity, category, title, fTitle, desc, fDesc, anHelp;
  };

  DiagnosticInfoImpl(std::string name, OptText form, OptText page, OptText script, int instance, OptText severity,
                     OptText category, OptText title, OptText fTitle, OptText desc, OptText fDesc,
                     OptText anHelp = std::nullopt);
  DiagnosticInfoImpl(std::shared_ptr<const Texts> texts, int instance)
      : texts_(std::move(texts)), instanceID_(instance) {}

  std::vector<TargetInfoPtr>& targets() override { return targets_; }
  void setTargets(std::vector<TargetInfoPtr> t) override { targets_ = std::move(t); }
  const std::string& name() const override { return texts_->name; }
  void setName(const std::string& t) override { own().name = t; }
  const OptText& form() const override { return texts_->form; }
  void setForm(const OptText& t) override { own().form = t; }
  const OptText& page() const override { return texts_->page; }
  void setPage(const OptText& t) override { own().page = t; }
  const OptText& script() const override { return texts_->script; }
  void setScript(const OptText& t) override { own().script = t; }
  int instanceID() const override { return instanceID_; }
  void setInstanceID(int i) override { instanceID_ = i; }
  const OptText& severity() const override { return texts_->severity; }
  void setSeverity(const OptText& t) override { own().severity = t; }
  const OptText& category() const override { return texts_->category; }
  void setCategory(const OptText& t) override { own().category = t; }
  const OptText& title() const override { return texts_->title; }
  void setTitle(const OptText& t) override { own().title = t; }
  const OptText& fTitle() const override { return texts_->fTitle; }
  void setFTitle(const OptText& t) override { own().fTitle = t; }
  const OptText& desc() const override { return texts_->desc; }
  void setDesc(const OptText& t) override { own().desc = t; }
  const OptText& fDesc() const override { return texts_->fDesc; }
  void setFDesc(const OptText& t) override { own().fDesc = t; }
  const OptText& anHelp() const override { return texts_->anHelp; }
  void setAnHelp(const OptText& t) override { own().anHelp = t; }
  const std::shared_ptr<const Texts>& texts() const { return texts_; }

private:
  // The texts, made the record's own first when they are shared.
  Texts& own();

  std::vector<TargetInfoPtr> targets_;
  std::shared_ptr<const Texts> texts_;
  std::shared_ptr<Texts> owned_;  // texts_ when they are this record's alone
  int instanceID_ = 0;
};

// Runs one record's condition script as a Scriptable of the script host.
class DiagRunner : public Scriptable {
public:
  DiagRunner();

  void execute(CurrentContext& ctx) override;
  std::string name() const override;
  TaxValuePtr currentValue() override { return val_; }
  int currentInstance() const override { return instance_; }
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }

  int instance() const { return instance_; }
  void setInstance(int i) { instance_ = i; }
  DiagnosticInfo* diag() const { return diag_; }
  void setDiag(DiagnosticInfo* d) { diag_ = d; }

private:
  int instance_ = 0;
  DiagnosticInfo* diag_ = nullptr;
  TaxValuePtr val_;
};

class ErrorManager {
public:
  virtual ~ErrorManager() = default;
  virtual void registerCopyDiagnostics(const std::string& page,
                                       std::vector<DiagnosticInfoPtr> list, int instance) = 0;
  virtual void unRegisterPageDiagnostics(const std::string& page) = 0;
  virtual void unregisterPageDiagnostics(const std::string& page, int instance) = 0;
  virtual void runAllDiagnostics(bool quebecFiling) = 0;
  virtual const std::vector<DiagnosticInfoPtr>& getErrors(bool quebecFiling) = 0;
  virtual int errorCount(const std::string& severity, bool quebecFiling) = 0;
};

class ErrorManagerImpl : public ErrorManager {
public:
  using InstanceLists = std::map<int, std::vector<DiagnosticInfoPtr>>;

  explicit ErrorManagerImpl(ReturnDocument* doc);

  // Instance 0 or below replaces the page's lists; above 0 replaces the list of that
  // instance of a page already registered.
  void registerCopyDiagnostics(const std::string& page, std::vector<DiagnosticInfoPtr> list,
                               int instance) override;
  void unRegisterPageDiagnostics(const std::string& page) override;
  // Drops the page's last list (copies are renumbered from 0 without gaps).
  void unregisterPageDiagnostics(const std::string& page, int instance) override;

  // Runs every registered record allowed by the category filter; the failed ones are
  // kept, errors first, then cautions, then information (registration order within each).
  void runAllDiagnostics(bool quebecFiling) override;
  // The failed records of a new run, or one "NoError" caution when none failed. The list
  // is the manager's own; the next run replaces it.
  const std::vector<DiagnosticInfoPtr>& getErrors(bool quebecFiling) override;
  int errorCount(const std::string& severity, bool quebecFiling) override;
  bool diagCanRun(const DiagnosticInfo& diag, bool quebecFiling);
  bool quebecReturn(bool quebecFiling);

  // The category filter: whether a record of that category runs in the NETFILE or EFILE
  // edition, for a Quebec return or not.
  static bool categoryRuns(const OptText& category, bool netFile, bool quebec);


  ReturnDocument* taxDocument() const { return taxDocument_; }
  void setTaxDocument(ReturnDocument* d) { taxDocument_ = d; }
  const std::map<std::string, InstanceLists>& pageDiags() const { return pageDiags_; }
  const std::vector<DiagnosticInfoPtr>& failedDiags() const { return failedDiags_; }

  // The edition the filter assumes; the options' edition unless set (tests).
  void setNetFileEdition(std::optional<bool> netFile) { netFile_ = netFile; }

  // The caution named here is raised for each amount typed (or overridden) at or beyond
  // the largest a real return holds.
  static constexpr const char* kImplausibleAmount = "ImplausibleAmount";

private:
  void addImplausibleAmounts();
  std::map<std::string, InstanceLists> pageDiags_;
  ReturnDocument* taxDocument_;
  std::vector<DiagnosticInfoPtr> failedDiags_;
  std::optional<bool> netFile_;
};

}  // namespace ld
