/*
 * Moves a user through interview steps and keeps the record of that walk. A press of next or
 * previous sets a direction flag on the document and asks the section's current group to move;
 * script requests are read by that flag and by the uncommitting flag, which all sections share
 * through the document. Forward requests load pages and wrap them in shells, but requested groups
 * wait in a second list until commitUnCommitChanges swaps them in. Saving writes the shell tree as
 * XML before the page data, while loading rebuilds the pages first because the shells are restored
 * from them.
 */
#include "engine/steps/StepDocument.h"

#include <iostream>
#include <mutex>

#include "engine/runtime/RefMan.h"
#include "engine/runtime/ServiceContainer.h"
#include "foundation/Log.h"

namespace ld {

// ---- StepsCatalogue ----------------------------------------------------------------------

namespace {
// The mutex and the pointer are function-local statics, so a package registered from another
// source file's static initializer still finds them constructed.
std::mutex& catalogueMutex() {
  static std::mutex m;
  return m;
}
std::shared_ptr<StepsCatalogue>& sharedCatalogue() {
  static std::shared_ptr<StepsCatalogue> c;
  return c;
}
}  // namespace

// Fills the lookup map, the ordered list and the names by section in one pass. If two entries
// share a name, the later one wins the lookup while both stay in the ordered list. An exception is
// logged, and the entries gathered before it still form the catalogue.
std::shared_ptr<StepsCatalogue> StepsCatalogue::fromPackage(const PackageMap& package) {
  FormDict forms;
  std::vector<FormCataloguePtr> order;
  std::map<std::string, std::vector<std::string>> bySection;
  try {
    for (const auto& [section, entries] : package)
      for (const auto& e : entries) {
        if (!e) continue;
        // An entry that names no page is given its own name as its single page; this changes the
        // entry object held by the caller's package too.
        if (e->pageInForm().empty()) e->setPageInForm({e->name()});
        forms[e->name()] = e;
        order.push_back(e);
        bySection[section].push_back(e->name());
      }
  } catch (const std::exception& ex) {
    logger("steps").warn("Could not load the steps catalogue: {}", ex.what());
  }
  // The base class gets a copy of the dictionary here, so this must come before forms is moved
  // into entries_.
  auto c = std::make_shared<StepsCatalogue>(forms);
  c->entries_ = std::move(forms);
  c->order_ = std::move(order);
  c->secToStepsMap_ = std::move(bySection);
  return c;
}

FormCataloguePtr StepsCatalogue::stepFormCatalogue(const std::string& step) const {
  auto it = entries_.find(step);
  return it == entries_.end() ? nullptr : it->second;
}

std::vector<FormCataloguePtr> StepsCatalogue::requiredForms() const { return order_; }

// Returns a copy of the pointer made under the lock, so a caller keeps its catalogue alive even if
// setShared replaces it meanwhile.
std::shared_ptr<StepsCatalogue> StepsCatalogue::shared() {
  std::lock_guard lock(catalogueMutex());
  return sharedCatalogue();
}

void StepsCatalogue::setShared(std::shared_ptr<StepsCatalogue> c) {
  std::lock_guard lock(catalogueMutex());
  sharedCatalogue() = std::move(c);
}

// ---- StepsSection ------------------------------------------------------------------------

StepsSection::StepsSection(const std::string& name, StepDocumentImpl* doc) : stepDocument_(doc), sectionName_(name) {}

// The shells are released here by hand because groups_ is declared before docCache_ and would
// otherwise be destroyed after it. With releasing_ set first, a cacheStepPages call made during
// the teardown drops its pages instead of storing them.
StepsSection::~StepsSection() {
  releasing_ = true;
  currentStep_.reset();
  tempGroups_.clear();
  markedForUncommitGroups_.clear();
  groups_.clear();
}

// Cuts the name at the first dot, so "S1.3" gives "S1"; a name without a dot comes back whole.
std::optional<std::string> StepsSection::getRawStepName(const std::string& shellName) {
  try {
    return shellName.substr(0, shellName.find('.'));
  } catch (...) {
    return std::nullopt;
  }
}

// Gives null for both resting positions of the index: -1 before the first group and groups_.size()
// after the last.
ITaxStep* StepsSection::currentGroup() const {
  if (currentGroupIndex_ < 0 || currentGroupIndex_ >= static_cast<int>(groups_.size())) return nullptr;
  return groups_[currentGroupIndex_].get();
}

// The old step loses its flag before the new one gets it, so setting the same shell again leaves
// it current. The section takes shared ownership through weak_from_this; a shell that no
// shared_ptr owns leaves no current step.
void StepsSection::setCurrentStep(ITaxStep* shell) {
  if (currentStep_) currentStep_->setIsCurrent(false);
  currentStep_ = shell ? shell->weak_from_this().lock() : nullptr;
  if (currentStep_) currentStep_->setIsCurrent(true);
}

void StepsSection::setCurrentStepPage(ITaxStep* shell, const TaxStepDocumentPtr& page) {
  setCurrentStep(shell);
  currentTaxStep_ = page;
  stepDocument_->setSectionCurrentStep(page.get(), sectionName_);
}

// Accepts a step only from the current group or an earlier one. A later group just has its state
// set to None and the current step stays; a group that is not in groups_ is ignored.
void StepsSection::setCurrentGroupStep(ITaxStep* group, ITaxStep* shell,
                                                           const TaxStepDocumentPtr& page) {
  int i = -1;
  for (size_t k = 0; k < groups_.size(); ++k)
    if (groups_[k].get() == group) i = static_cast<int>(k);
  if (i < 0) return;
  if (i == currentGroupIndex_) {
    setCurrentStepPage(shell, page);
  } else if (i < currentGroupIndex_) {
    // Going back resets the groups being left, last one first: with four groups, index 3 and
    // target 1, groups 3 and 2 are set to None. The clamp covers an index equal to the group
    // count.
    for (int k = std::min(currentGroupIndex_, static_cast<int>(groups_.size()) - 1); k > i; --k)
      groups_[k]->setState(None);
    currentGroupIndex_ = i;
    setCurrentStepPage(shell, page);
  } else {
    group->setState(None);
  }
}

// Swaps in the page being uncommitted, so that valueInStep and validateStepData answer from it,
// and hands back the previous page for the caller to restore.
TaxStepDocumentPtr StepsSection::setUnCommittingPage(bool b, TaxStepDocumentPtr page) {
  stepDocument_->setUnCommitting(b);
  TaxStepDocumentPtr previous = currentTaxStep_;
  currentTaxStep_ = std::move(page);
  return previous;
}

bool StepsSection::unCommitting() const { return stepDocument_->unCommitting(); }
void StepsSection::setUnCommitting(bool b) { stepDocument_->setUnCommitting(b); }
void StepsSection::commitUncommitChangesAll() { stepDocument_->commitUnCommitChanges(); }
void StepsSection::removeForm(const std::string& form) { stepDocument_->removeFormCallFromSteps(form); }
bool StepsSection::ifForm(const std::string& form) { return stepDocument_->ifForm(form); }

// With no current page there is nothing to check, which counts as valid.
bool StepsSection::validateStepData(std::string& messages) {
  return currentTaxStep_ ? currentTaxStep_->validateStepData(messages) : true;
}

// Stops at the first group that reports the step as its own, so later groups are not asked.
bool StepsSection::setDirty(const std::string& stepName) {
  for (auto& g : groups_)
    if (g->setDirty(stepName)) return true;
  return false;
}

// Keeps pages for a later loadStepPage under their name and instance, a newer page replacing an
// older one with the same key. Pages whose view has bShowPage set are not kept. The caller's
// vector ends up empty in every case.
void StepsSection::cacheStepPages(int instance, std::vector<TaxStepDocumentPtr>& pages) {
  if (!releasing_)
    for (auto& p : pages) {
      if (!p || p->view().bShowPage) continue;
      p->setIsDirty(true);
      docCache_[p->name()][instance] = p;
    }
  pages.clear();
}

// Prefers a cached page, which keeps its earlier state, over building a new one. Either kind goes
// through initializeDocument and updateView after the form name is set.
TaxStepDocumentPtr StepsSection::loadStepPage(const std::string& step, int instance,
                                                                   const std::optional<std::string>& form) {
  TaxStepDocumentPtr page;
  auto it = docCache_.find(step);
  if (it != docCache_.end()) {
    auto in = it->second.find(instance);
    if (in != it->second.end()) {
      page = in->second;
      // The page leaves the cache as it is handed out, so two shells cannot receive the same
      // cached page.
      it->second.erase(in);
      if (it->second.empty()) docCache_.erase(it);
      page->setInstance(instance);
    }
  }
  if (!page) page = stepDocument_->loadStepPage(step, instance);
  if (!page) return nullptr;
  if (form) page->setFormName(*form);
  page->initializeDocument();
  page->updateView();
  return page;
}

// Names whose page cannot be loaded are skipped, so the result can be shorter than the list and
// positions need not match.
std::vector<TaxStepDocumentPtr> StepsSection::loadStepPages(int instance,
                                                            const std::vector<std::string>& names) {
  std::vector<TaxStepDocumentPtr> out;
  for (const auto& n : names)
    if (auto p = loadStepPage(n, instance, std::nullopt)) out.push_back(p);
  return out;
}

// Searches the committed groups only; groups waiting in tempGroups_ are not found.
ITaxStepPtr StepsSection::findGroup(const std::string& rawName) const {
  for (const auto& g : groups_)
    if (getRawStepName(g->name()).value_or("") == rawName) return g;
  return nullptr;
}

// The same request means different things by mode. While uncommitting, a false flag marks the
// group for commitUncommitChanges and a true one is ignored. Otherwise only a true flag counts:
// forward adds the group to the list being built, backward removes it from groups_ at once.
void StepsSection::setGroupOf(bool flag, const std::string& group, bool forward) {
  if (unCommitting()) {
    if (flag) return;
    if (ITaxStepPtr g = findGroup(group)) markedForUncommitGroups_.push_back(g);
    return;
  }
  if (!flag) return;
  if (forward) {
    if (ITaxStepPtr g = findGroup(group)) {
      // The size of tempGroups_ is the position this group is about to take. With current index 1
      // and two groups already queued, it lands at 2, past the current one, and so its state is
      // reset.
      if (static_cast<int>(tempGroups_.size()) > currentGroupIndex_) g->setState(None);
      tempGroups_.push_back(g);
      return;
    }
    TaxStepDocumentPtr page = loadStepPage(group, 0, std::nullopt);
    if (!page) return;
    auto shell = std::make_shared<TaxStepShell>(this, nullptr, page);
    // A new group placed before the current position pulls the index back so that it gets visited:
    // with index 3 and one group queued, the index becomes 1.
    if (currentGroupIndex_ > static_cast<int>(tempGroups_.size()))
      currentGroupIndex_ = static_cast<int>(tempGroups_.size());
    tempGroups_.push_back(shell);
    return;
  }
  for (size_t k = 0; k < groups_.size(); ++k) {
    if (getRawStepName(groups_[k]->name()).value_or("") != group) continue;
    ITaxStepPtr g = groups_[k];
    g->unCommit(false);
    // Keeps the index on the same group after the erase: removing group 0 while at index 2 gives
    // 1. If the current group itself is removed, the index stays and refers to the group that
    // followed it, or to the end.
    if (currentGroupIndex_ > static_cast<int>(k)) --currentGroupIndex_;
    groups_.erase(groups_.begin() + static_cast<long>(k));
    return;
  }
}

// Returns false only when the current group itself refuses the page; ignored requests and pages
// that cannot be loaded count as true. While uncommitting, the step is reported to the group as
// one not to uncommit.
bool StepsSection::setNextStepOf(bool flag, const std::string& step, bool forward,
                                 int caller) {
  if (!flag) return true;
  ITaxStep* group = currentGroup();
  if (unCommitting()) {
    if (group) group->setDoNotUnCommitNextStep(step);
    return true;
  }
  if (!forward) return true;
  TaxStepDocumentPtr page = loadStepPage(step, caller, std::nullopt);
  if (!page || !group) return true;
  return group->setNextStep(page);
}

const void* StepsSection::includeStepForm(const std::string& form, bool* added) {
  StepHost* host = stepDocument_->host();
  if (!host) return nullptr;
  // Must be asked before formDocument, since afterwards a form that was already there could not be
  // told from one just added. Without a host, *added is left untouched, so callers initialise it.
  const bool had = host->ifForm(form);
  bool through = false;
  const void* sender = host->formDocument(form, &through);
  if (added) *added = sender && !had;
  return sender;
}

// Hands the current group a run of pages tied to a form. While uncommitting, the group is only
// told which steps to leave alone.
void StepsSection::setSequenceForward(bool flag, const std::string& form,
                                      const std::vector<std::string>& steps,
                                      bool forward, int caller) {
  if (!flag) return;
  ITaxStep* group = currentGroup();
  if (unCommitting()) {
    if (group) group->setDoNotUnCommitSequence(steps);
    return;
  }
  if (!forward) return;
  std::string formName = form;
  bool added = false;
  try {
    // A missing form is turned into an exception so that it shares the handler with failures
    // inside includeStepForm. The sequence is still set afterwards, with an empty form name and
    // added false.
    if (!includeStepForm(form, &added)) throw std::invalid_argument(form);
  } catch (const std::exception&) {
    logger("steps").warn("Invalid form name {} in script set sequence.", form);
    formName.clear();
    added = false;
  }
  auto pages = loadStepPages(caller, steps);
  if (group) group->setShellSequence(formName, pages, added);
}

// Works like setSequenceForward, with one more page for the summary.
void StepsSection::setMultiSequenceForward(
    bool flag, const std::string& form, const std::vector<std::string>& steps, const std::string& summary,
    bool forward, int caller) {
  if (!flag) return;
  ITaxStep* group = currentGroup();
  if (unCommitting()) {
    if (group) group->setDoNotUnCommitMultiSequence(steps);
    return;
  }
  if (!forward) return;
  std::string formName = form;
  bool added = false;
  try {
    if (!includeStepForm(form, &added)) throw std::invalid_argument(form);
  } catch (const std::exception&) {
    logger("steps").warn("Invalid form name {} in script set setMultiSequence.", form);
    formName.clear();
    added = false;
  }
  auto pages = loadStepPages(caller, steps);
  // The summary takes the form name directly, and takes an empty one if the form was rejected
  // above. It may be null, and is passed on as such.
  TaxStepDocumentPtr sum = loadStepPage(summary, caller, formName);
  if (group) group->setShellMultiSequence(formName, pages, sum, added);
}

// Replaces the whole group list with the queued one, so a group that was not requested again drops
// out of the section. With nothing marked or queued, groups_ stays as it is.
void StepsSection::commitUncommitChanges() {
  if (markedForUncommitGroups_.empty() && tempGroups_.empty()) return;
  // Moved to a local list first, so that marks added while unCommit runs cannot disturb the loop.
  auto marked = std::move(markedForUncommitGroups_);
  markedForUncommitGroups_.clear();
  for (auto& g : marked) g->unCommit(false);
  groups_ = std::move(tempGroups_);
  tempGroups_.clear();
}

// Undoes the groups from last to first, then reports a null page to the UI through
// setCurrentStepPage.
void StepsSection::uncommitAll() {
  for (auto it = groups_.rbegin(); it != groups_.rend(); ++it) (*it)->unCommit(false);
  currentGroupIndex_ = -1;
  groups_.clear();
  setCurrentStepPage(nullptr, nullptr);
}

// Makes sure the section has a step to show. Index -1 enters the first group, and an index equal
// to the group count re-enters the last group from its end. With any other index the current step
// simply stays, and an error is logged if there is none.
void StepsSection::showStep() {
  const int n = static_cast<int>(groups_.size());
  // Only the Identification section can start from nothing: it creates its first group from the
  // start page, while other sections depend on groups requested by scripts.
  if (sectionName_ == steps::Identification && currentGroupIndex_ == -1 && n == 0) {
    TaxStepDocumentPtr page = loadStepPage(steps::StartStep, 0, std::nullopt);
    if (!page) return;
    groups_.push_back(std::make_shared<TaxStepShell>(this, nullptr, page));
    currentGroupIndex_ = 0;
    groups_[0]->moveNext();
  } else if (currentGroupIndex_ == -1 && n > 0) {
    currentGroupIndex_ = 0;
    groups_[0]->moveNext();
  } else if (n > 0 && currentGroupIndex_ == n) {
    currentGroupIndex_ = n - 1;
    groups_[currentGroupIndex_]->movePrevious();
  } else if (!currentStep_) {
    logger("steps").error("Could not show the step");
  }
}

// Tries the current group first, then the next one, then the next section. The direction flag is
// set before any move because script requests raised on the way are interpreted by it.
void StepsSection::nextPressed() {
  stepDocument_->setIsForwardButtonPressed(true);
  if (groups_.empty()) return;
  if (currentGroupIndex_ == -1) currentGroupIndex_ = 0;
  if (currentGroupIndex_ >= static_cast<int>(groups_.size())) currentGroupIndex_ = static_cast<int>(groups_.size()) - 1;
  // This copy keeps the group alive if moveNext changes groups_, which is also why the size is
  // read again below.
  ITaxStepPtr group = groups_[currentGroupIndex_];
  if (group->moveNext()) return;
  ++currentGroupIndex_;
  if (currentGroupIndex_ < static_cast<int>(groups_.size())) {
    groups_[currentGroupIndex_]->moveNext();
    return;
  }
  // Past the last group the walk passes to the next section with groups. The index then steps
  // back: with three groups it goes from 2 to 3 and returns to 2, so this section still rests on
  // its last group.
  stepDocument_->handleMoveNext(sectionName_);
  if (currentStep_) currentStep_->setState(Current);
  --currentGroupIndex_;
}

// Mirrors nextPressed; an index outside the list, -1 included, starts from the last group.
void StepsSection::previousPressed() {
  stepDocument_->setIsForwardButtonPressed(false);
  if (groups_.empty()) return;
  if (currentGroupIndex_ >= static_cast<int>(groups_.size()) || currentGroupIndex_ < 0)
    currentGroupIndex_ = static_cast<int>(groups_.size()) - 1;
  ITaxStepPtr group = groups_[currentGroupIndex_];
  if (group->movePrevious()) return;
  const int was = currentGroupIndex_;
  --currentGroupIndex_;
  // Tests the index from before the decrement: above 0 there is an earlier group to enter, while
  // at 0 the walk passes to the previous section and the index is put back to 0.
  if (was > 0) {
    groups_[currentGroupIndex_]->movePrevious();
    return;
  }
  stepDocument_->handleMovePrevious(sectionName_);
  if (currentStep_) currentStep_->setState(Current);
  currentGroupIndex_ = 0;
}

// Only the current page can answer. For a step that is not current the result is a zero value, not
// null.
TaxValuePtr StepsSection::valueInStep(const std::string& step, const std::string& element) {
  if (currentTaxStep_ && currentTaxStep_->name() == step)
    return currentTaxStep_->valueInStep(step, element);
  return TaxValue::initDoubleZero();
}

bool StepsSection::isValueEnteredInStep(const std::string& step, const std::string& element) {
  return currentTaxStep_ && currentTaxStep_->name() == step && currentTaxStep_->isValueEntered(element);
}

// Besides returning the XML, it collects in docs the pages that the groups report while saving;
// saveSteps relies on that.
std::string StepsSection::getXML(StepPageCollection& docs) {
  XmldockDocumentManager manager;
  auto root = manager.ensureRootItem("Section", sectionName_);
  root->addProperty("Version", steps::kSectionVersion);
  root->addProperty("GroupIndex", intText(currentGroupIndex_));
  for (size_t i = 0; i < groups_.size(); ++i) groups_[i]->saveXml(*root, docs, static_cast<int>(i));
  return manager.xml();
}

void StepsSection::saveSteps(Saveable& cursor) {
  StepPageCollection docs;
  // Has to run before the loop, which writes the pages that this call puts in docs.
  const std::string xml = getXML(docs);
  cursor.addSectionData(sectionName_, xml);
  for (auto& [stepName, byInstance] : docs) {
    cursor.startFormDataInTab(stepName, false, nullptr);
    for (auto& [key, page] : byInstance) {
      if (!page || page->name().empty()) {
        logger("steps").warn("Step Document name is nil...From StepSection saving");
        continue;
      }
      const int inst = textInt(key, 0);
      cursor.startFormInstanceData(inst);
      cursor.startPageData(page->name());
      page->saveCopy(cursor, inst);
      cursor.endPageData();
      cursor.endFormInstanceData();
    }
    cursor.endFormData();
  }
}

// Restores the section from its record. A missing record, unreadable XML or a different version
// leaves the groups as they were.
void StepsSection::loadStepsFromLoadable(Loadable& cursor) {
  cursor.startSectionData(sectionName_);
  std::optional<std::string> record = cursor.sectionData(sectionName_);
  if (!record) return;
  XmldockDocumentManager manager;
  if (!manager.loadXmlString(*record) || !manager.rootItem()) return;
  auto root = manager.rootItem();
  if (root->propertyValue("Version", "") != steps::kSectionVersion) return;
  StepPageCollection docs;
  for (const auto& formName : cursor.formNames(false)) {
    cursor.startFormData(formName);
    auto keys = cursor.instancesForForm();
    if (keys)
      for (const auto& key : *keys) {
        const int inst = textInt(key, 0);
        // Asks the document and not this section's loadStepPage, so the cache is bypassed and the
        // saved data is loaded without initializeDocument or updateView having run.
        TaxStepDocumentPtr page = stepDocument_->loadStepPage(formName, inst);
        if (!page) {
          logger("steps").warn("Step Document  is nil...From StepSection loading");
          continue;
        }
        cursor.startFormInstanceData(inst);
        cursor.startPageDataLoadable(formName);
        page->loadCopy(cursor, inst);
        docs[formName][key] = page;
        cursor.endPageData();
        cursor.endFormInstanceData();
      }
    cursor.endFormData();
  }
  currentGroupIndex_ = textInt(root->propertyValue("GroupIndex", "-1"), -1);
  std::map<std::string, ITaxStepPtr> byKey;
  for (const auto& child : root->childItems()) {
    auto shell = std::make_shared<TaxStepShell>(this, nullptr);
    shell->loadXml(*child, docs);
    byKey[child->propertyValue("ArrayIndex", "0")] = shell;
  }
  if (byKey.empty()) return;
  std::vector<ITaxStepPtr> kept;
  // The keys are text, and in the map "10" sorts before "2", so the order is rebuilt by counting
  // up from 0. Counting stops at the first gap: indexes 0, 1 and 3 keep only 0 and 1.
  for (size_t i = 0; i < byKey.size(); ++i) {
    auto it = byKey.find(intText(static_cast<int>(i)));
    if (it == byKey.end()) break;
    kept.push_back(it->second);
  }
  groups_ = std::move(kept);
  // Brings the saved index into the range -1 to the group count, both of which showStep handles.
  if (currentGroupIndex_ > static_cast<int>(groups_.size())) currentGroupIndex_ = static_cast<int>(groups_.size());
  if (currentGroupIndex_ < -1) currentGroupIndex_ = -1;
}

// ---- StepDocumentImpl --------------------------------------------------------------------

StepDocumentImpl::StepDocumentImpl(StepHost* host, Document* taxDocument) : host_(host), taxDocument_(taxDocument) {
  for (const auto& name : SectionNames::sections())
    sectionToStepSection_[name] = std::make_unique<StepsSection>(name, this);
}

// Clearing the pointer first makes sequence requests raised during the teardown do nothing, and
// clearing the map here destroys the sections while the document's other members still exist.
StepDocumentImpl::~StepDocumentImpl() {
  currentStepSection_ = nullptr;
  sectionToStepSection_.clear();
}

StepsSection* StepDocumentImpl::section(const std::string& name) const {
  auto it = sectionToStepSection_.find(name);
  return it == sectionToStepSection_.end() ? nullptr : it->second.get();
}

// The catalogue decides which section owns a step. The name it gives must be a key of
// sectionToStepSection_, or the callers treat the step as unknown.
std::optional<std::string> StepDocumentImpl::sectionName(const std::string& step) const {
  auto cat = catalogue();
  FormCataloguePtr entry = cat ? cat->stepFormCatalogue(step) : nullptr;
  if (!entry) return std::nullopt;
  return entry->EnglishSectionName();
}

// Null means the step belongs to no known section; a known step that is not current gives zero
// instead.
TaxValuePtr StepDocumentImpl::valueInStep(const std::string& step, const std::string& element) {
  auto name = sectionName(step);
  StepsSection* s = name ? section(*name) : nullptr;
  if (!s) {
    logger("steps").warn("Failed valueFromStep {}", step);
    return nullptr;
  }
  return s->valueInStep(step, element);
}

bool StepDocumentImpl::isValueEnteredInStep(const std::string& step, const std::string& element) {
  auto name = sectionName(step);
  StepsSection* s = name ? section(*name) : nullptr;
  if (!s) {
    logger("steps").warn("Failed isValueEntered {}", step);
    return false;
  }
  return s->isValueEnteredInStep(step, element);
}

// Each group goes to its own section, so one call can queue groups in several; an unknown group is
// logged and the rest still go through.
void StepDocumentImpl::setGroups(bool flag, const std::vector<std::string>& groups) {
  for (const auto& g : groups) {
    auto name = sectionName(g);
    StepsSection* s = name ? section(*name) : nullptr;
    if (!s) {
      logger("steps").warn("Failed to set group {}", g);
      continue;
    }
    s->setGroupOf(flag, g, isForwardButtonPressed_);
  }
}

// Routed by the section that owns the step, unlike the sequence requests, which go to the current
// section.
void StepDocumentImpl::setNextStep(bool flag, const std::string& step, int caller) {
  auto name = sectionName(step);
  StepsSection* s = name ? section(*name) : nullptr;
  if (!s) {
    logger("steps").warn("Failed setNextStep {}", step);
    return;
  }
  s->setNextStepOf(flag, step, isForwardButtonPressed_, caller);
}

void StepDocumentImpl::setNextSteps(bool flag, const std::vector<std::string>& steps, int caller) {
  for (const auto& s : steps) setNextStep(flag, s, caller);
}

void StepDocumentImpl::setSequenceOf(bool flag, const std::string& form,
                                     const std::vector<std::string>& steps, int caller) {
  if (currentStepSection_)
    currentStepSection_->setSequenceForward(flag, form, steps,
                                            isForwardButtonPressed_, caller);
}

void StepDocumentImpl::setMultiSequenceOf(bool flag, const std::string& form,
                                          const std::string& summary,
                                          const std::vector<std::string>& steps,
                                          int caller) {
  if (currentStepSection_)
    currentStepSection_->setMultiSequenceForward(
        flag, form, steps, summary, isForwardButtonPressed_, caller);
}

void StepDocumentImpl::saveSteps(Saveable& cursor) {
  cursor.startStepsData();
  for (auto& [name, s] : sectionToStepSection_) s->saveSteps(cursor);
  cursor.endStepsData();
}

// Identification is shown only after all sections are loaded. The result is true even if sections
// had no usable record.
bool StepDocumentImpl::loadSteps(Loadable& cursor) {
  cursor.startStepsData();
  for (auto& [name, s] : sectionToStepSection_) s->loadStepsFromLoadable(cursor);
  cursor.endStepsData();
  showStep(steps::Identification);
  return true;
}

// The current section is set before the press is handled, because sequence requests raised during
// the move are sent to it. An unknown name is ignored.
void StepDocumentImpl::moveNext(const std::string& name) {
  if (StepsSection* s = section(name)) {
    currentStepSection_ = s;
    s->nextPressed();
  }
}

void StepDocumentImpl::movePrevious(const std::string& name) {
  if (StepsSection* s = section(name)) {
    currentStepSection_ = s;
    s->previousPressed();
  }
}

void StepDocumentImpl::showStep(const std::string& name) {
  if (StepsSection* s = section(name)) {
    currentStepSection_ = s;
    s->showStep();
  }
}

bool StepDocumentImpl::isStepAvailable(const std::string& name) const {
  StepsSection* s = section(name);
  return s && !s->groups().empty();
}

// Walks in the given direction past sections that have no groups; an empty result means that none
// is left.
std::string StepDocumentImpl::adjacentSectionName(const std::string& name, bool next) const {
  std::string n = next ? SectionNames::nextSection(name) : SectionNames::previousSection(name);
  while (!n.empty()) {
    if (isStepAvailable(n)) return n;
    n = next ? SectionNames::nextSection(n) : SectionNames::previousSection(n);
  }
  return {};
}

// Returns false at the end of the interview, leaving the current section unchanged. The target
// shows its step before the UI selects it.
bool StepDocumentImpl::handleMoveNext(const std::string& name) {
  const std::string target = adjacentSectionName(name, true);
  if (target.empty()) return false;
  currentStepSection_ = section(target);
  currentStepSection_->showStep();
  if (stepUI_) stepUI_->selectStepSection(target);
  return true;
}

// Unlike handleMoveNext, it does not call showStep, so the target section stays on the step where
// it was left.
bool StepDocumentImpl::handleMovePrevious(const std::string& name) {
  const std::string target = adjacentSectionName(name, false);
  if (target.empty()) return false;
  currentStepSection_ = section(target);
  if (stepUI_) stepUI_->selectStepSection(target);
  return true;
}

void StepDocumentImpl::commitUnCommitChanges() {
  for (auto& [name, s] : sectionToStepSection_) s->commitUncommitChanges();
}

// Does nothing while uncommitAll runs, so undoing all the groups does not remove their forms one
// by one.
void StepDocumentImpl::removeFormCallFromSteps(const std::string& form) {
  if (unCommittingAll_ || !host_) return;
  host_->removeFormByMode(form, 2, true);
}

bool StepDocumentImpl::ifForm(const std::string& form) { return host_ && host_->ifForm(form); }

const void* StepDocumentImpl::includeFormThroughSteps(const std::string& form, bool* added) {
  return host_ ? host_->formDocument(form, added) : nullptr;
}

void StepDocumentImpl::setSectionCurrentStep(TaxStepDocument* page, const std::string& name) {
  if (stepUI_) stepUI_->setSectionCurrentStep(page, name);
}

// Empties every section and starts again at Identification, then runs the page functions. Without
// a UI it does nothing; while a file is being opened it keeps the groups and only shows
// Identification.
void StepDocumentImpl::uncommitAll() {
  if (!stepUI_) return;
  if (openingFile_ && openingFile_()) {
    showStep(steps::Identification);
    return;
  }
  unCommittingAll_ = true;
  try {
    for (auto& [name, s] : sectionToStepSection_) {
      // Requests raised while a section is being undone must reach that section.
      currentStepSection_ = s.get();
      s->uncommitAll();
    }
    showStep(steps::Identification);
    stepUI_->selectStepSection("ID");
  } catch (const std::exception& e) {
    logger("steps").warn("Error changing province: {}", e.what());
  } catch (...) {
    // Exceptions not derived from std::exception are passed on, but the flag is cleared first;
    // otherwise removeFormCallFromSteps would stay disabled.
    unCommittingAll_ = false;
    if (host_) host_->executePageFunctions();
    throw;
  }
  unCommittingAll_ = false;
  if (host_) host_->executePageFunctions();
}

TaxStepDocumentPtr StepDocumentImpl::loadStepPage(const std::string& step, int instance) {
  auto cat = catalogue();
  FormCataloguePtr entry = cat ? cat->stepFormCatalogue(step) : nullptr;
  if (!entry) return nullptr;
  return loadStepEntry(entry, instance);
}

// Builds the page by running an operation on the class bound to the entry's name: an entry "Abc"
// needs "Abc_Func:". The operation fills the builder, which lives only for this call. Null is
// returned, with a warning, if no page comes out.
TaxStepDocumentPtr StepDocumentImpl::loadStepEntry(const FormCataloguePtr& entry, int instance) {
  const std::string& name = entry->name();
  RegisteredClassPtr cls = ServiceContainer::boundClass(name);
  StepPageBuilder builder(host_, instance);
  const std::string op = name + "_Func:";
  if (cls && cls->respondsTo(op))
    cls->perform(op, OpArgs{std::any(&builder), std::any(taxDocument_)});
  TaxStepDocumentPtr page = builder.page();
  if (!page) {
    logger("steps").warn("Failed to load page: {}", name);
    return nullptr;
  }
  page->setPageObj(cls);
  const std::string shown = builder.showPageInStep();
  // A page that shows a form gets that form's name, but only if the host can supply the form.
  if (!shown.empty() && host_) {
    bool added = false;
    if (host_->formDocument(shown, &added)) page->setFormName(host_->formNameOf(shown));
  }
  if (auto refs = ServiceContainer::container().referenceManager()) refs->loadPageRefs(name);
  return page;
}

}  // namespace ld
