/*
 * Keeps the tree of steps that a user walks through and moves forward and back in it. A
 * TaxStepShell holds a run of pages followed by child shells; a TaxStepMultiShell holds one inner
 * shell per copy of a form, plus a summary page. moveNext and movePrevious go depth first, and
 * false tells the parent that this branch has nothing more to show in that direction. New steps
 * attach to the shell in state Current, which the calls reach by passing down through the active
 * child. Changing a page that was already passed tears its children down through unCommit, and
 * form notifications add or remove copies. saveXml and loadXml carry the tree and its position.
 */
#include "engine/steps/StepShells.h"

#include <iostream>

#include "engine/runtime/Events.h"
#include "engine/steps/StepDocument.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// A null page yields an empty name, not a gap, so positions still line up when two lists are
// compared.
std::vector<std::string> pageNames(const std::vector<TaxStepDocumentPtr>& pages) {
  std::vector<std::string> out;
  for (const auto& p : pages) out.push_back(p ? p->name() : std::string());
  return out;
}

// The form-change payload: state and instance; nullopt without one.
std::optional<std::pair<int, int>> formChange(const Notification& note) {
  // A missing instance counts as 0. A state that is present but not an integer becomes -1, which
  // neither onFormChanged handler acts on.
  auto it = note.userInfo.find(kFormInfo);
  if (it == note.userInfo.end()) return std::nullopt;
  const PlistDict* info = it->second.asDictionary();
  if (!info) return std::nullopt;
  auto state = info->find("formChangeState");
  auto inst = info->find("formInstance");
  if (state == info->end()) return std::nullopt;
  int i = 0;
  if (inst != info->end()) i = static_cast<int>(inst->second.asInteger().value_or(0));
  return std::make_pair(static_cast<int>(state->second.asInteger().value_or(-1)), i);
}

// Children of an item by their "ArrayIndex", taken in order 0, 1, ... while present.
template <class T>
std::vector<T> inIndexOrder(std::map<std::string, T>& byKey) {
  std::vector<T> out;
  // The map sorts its keys as text, with "10" before "2", so the order has to come from looking up
  // each number. Keys "0", "1" and "3" give two entries, because the search stops at the missing
  // "2".
  for (size_t i = 0; i < byKey.size(); ++i) {
    auto it = byKey.find(intText(static_cast<int>(i)));
    if (it == byKey.end()) break;
    out.push_back(it->second);
  }
  return out;
}

// Climbs while the parent is itself a step. A parent of another kind ends the climb, and a null
// start returns null.
ITaxStep* rootOf(ITaxStep* s) {
  while (s && s->parent()) {
    auto* up = dynamic_cast<ITaxStep*>(s->parent());
    if (!up) break;
    s = up;
  }
  return s;
}

}  // namespace

// ---- TaxStepShell ------------------------------------------------------------------------

TaxStepShell::TaxStepShell() = default;

TaxStepShell::TaxStepShell(StepsSection* section, IParent* parent) : stepSection_(section), parent_(parent) {}

TaxStepShell::TaxStepShell(StepsSection* section, IParent* parent, TaxStepDocumentPtr page)
    : stepSection_(section), parent_(parent) {
  // A null page leaves steps_ empty, so the page count stays 0 and no null entry gets in.
  if (page) steps_.push_back(std::move(page));
}

TaxStepShell::TaxStepShell(bool added, const std::string& form, StepsSection* section, IParent* parent, int instance,
                           std::vector<TaxStepDocumentPtr> steps)
    : steps_(std::move(steps)),
      stepSection_(section),
      parent_(parent),
      bFormAdded_(added),
      formName_(form),
      instance_(instance) {}

// The observer goes first because its callback holds a raw pointer to this shell. The pages are
// then handed to the section under this shell's instance number.
TaxStepShell::~TaxStepShell() {
  formObserver_.reset();
  if (stepSection_) stepSection_->cacheStepPages(instance_, steps_);
}

// The first page stands for the whole run: a first page "A" in instance 2 gives "A.2". A shell
// without pages has an empty name.
std::string TaxStepShell::name() const {
  if (steps_.empty() || !steps_.front()) return {};
  return steps_.front()->name() + "." + intText(instance_);
}

// An index outside the pages is ignored, so callers may ask for page 0 of a shell that has none.
void TaxStepShell::show(int index) {
  if (!stepSection_ || index < 0 || index >= static_cast<int>(steps_.size())) return;
  stepSection_->setCurrentStepPage(this, steps_[index]);
}

// The old observer is dropped even when the new sender is null, so a shell listens to one form at
// most. The callback captures this, so formObserver_ must not outlive the shell.
void TaxStepShell::observeForm(const void* formSender) {
  formObserver_.reset();
  if (!formSender) return;
  formObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, formSender,
                                 [this](const Notification& n) { onFormChanged(n); });
}

// Goes from None to page 0, through the pages in state Current, then through the children, and
// ends in Done. False means that nothing is left here and the caller should go on to its next
// sibling.
bool TaxStepShell::moveNext() {
  const int pages = static_cast<int>(steps_.size());
  if (curState_ == None) {
    curState_ = Current;
    currStepIndex_ = 0;
    show(0);
    return true;
  }
  if (curState_ == Current) {
    // With 3 pages, indexes 0 and 1 advance and index 2 falls through to the handling of the last
    // page. An index of -1 turns into a huge unsigned number and falls through as well.
    if (pages > 0 && static_cast<unsigned>(currStepIndex_) < static_cast<unsigned>(pages - 1)) {
      ++currStepIndex_;
      show(currStepIndex_);
      return true;
    }
    if (pages > 0) {
      TaxStepDocumentPtr last = steps_.back();
      // Leaving the last page forward evaluates it; value() is called for its effects, as the
      // result is dropped. If the page was passed before and is dirty now, the children built from
      // its earlier answer must go first, or old and new ones would stand side by side. A clean
      // page is evaluated on the first pass and not again.
      if (last->isDirty()) {
        if (!firstTime_) unCommitSelf(last);
        last->value();
        if (stepSection_) stepSection_->commitUncommitChangesAll();
        last->setIsDirty(false);
        firstTime_ = false;
      } else if (firstTime_) {
        firstTime_ = false;
        last->value();
      }
    }
    // An index equal to the page count means that all pages are behind us. movePrevious relies on
    // it: with 3 pages it goes from 3 to 2 and shows the last page again.
    currStepIndex_ = pages;
    if (children_.empty()) {
      curState_ = Done;
      return false;
    }
    // Set before the child moves, so that steps attached while it does are passed down to child 0
    // and don't end up on this shell.
    curState_ = Children;
    currChildIndex_ = 0;
    return children_[0]->moveNext();
  }
  if (children_.empty()) {
    curState_ = Done;
    return false;
  }
  // The index can be -1 after setState or setParentState, or equal to the child count after Done,
  // so it is brought back into range before use.
  int i = currChildIndex_;
  if (i >= static_cast<int>(children_.size())) i = static_cast<int>(children_.size()) - 1;
  if (i < 0) i = 0;
  currChildIndex_ = i;
  ITaxStepPtr child = children_[i];
  if (child->moveNext()) return true;
  // This child is used up, so the move passes to its next sibling, whose answer becomes ours.
  ++currChildIndex_;
  if (currChildIndex_ < static_cast<int>(children_.size())) return children_[currChildIndex_]->moveNext();
  curState_ = Done;
  return false;
}

// The mirror of moveNext: back through the children, then through the pages, ending in None. False
// tells the parent to step back before this shell.
bool TaxStepShell::movePrevious() {
  const int pages = static_cast<int>(steps_.size());
  if (curState_ == None) {
    curState_ = Current;
    currStepIndex_ = 0;
    show(0);
    return true;
  }
  // A finished shell is entered from its far end: at the last child or, without children, at the
  // pages. The index then equals the page count, so the decrement below lands on the last page.
  if (curState_ == Done) {
    if (!children_.empty()) {
      curState_ = Children;
      currChildIndex_ = static_cast<int>(children_.size()) - 1;
    } else {
      curState_ = Current;
    }
  }
  if (curState_ == Current) {
    // A dirty last page is evaluated when it is left backwards too. The flag isn't cleared here,
    // so if it is still set when moveNext passes the page, the children are rebuilt.
    if (pages > 0 && currStepIndex_ == pages - 1 && steps_.back()->isDirty()) steps_.back()->value();
    const int was = currStepIndex_;
    --currStepIndex_;
    // Going back from page 0 leaves the index at -1 and the state at None, so a later moveNext
    // starts again at the first page.
    if (was <= 0) {
      curState_ = None;
      return false;
    }
    show(currStepIndex_);
    return true;
  }
  // Children or Skipped
  if (children_.empty()) return false;
  if (currChildIndex_ >= static_cast<int>(children_.size()) || currChildIndex_ < 0)
    currChildIndex_ = static_cast<int>(children_.size()) - 1;
  ITaxStepPtr child = children_[currChildIndex_];
  if (child->movePrevious()) return true;
  --currChildIndex_;
  if (currChildIndex_ >= 0) return children_[currChildIndex_]->movePrevious();
  // No earlier child is left, so the walk returns to this shell's own pages. The index was the
  // page count, and one less is the last page; a shell without pages goes to None and lets the
  // parent continue.
  const int was = currStepIndex_;
  --currStepIndex_;
  if (was <= 0) {
    curState_ = None;
    return false;
  }
  curState_ = Current;
  show(currStepIndex_);
  return true;
}

void TaxStepShell::addChild(ITaxStepPtr child) {
  if (child) children_.push_back(std::move(child));
}

// The shell in state Current is the one being evaluated, so the page becomes its child. In another
// state the call goes down to the active child, and false means that nobody took the page.
bool TaxStepShell::setNextStep(const TaxStepDocumentPtr& page) {
  if (curState_ == Current) {
    addChild(getStepShell(page));
    return true;
  }
  // The unsigned cast makes -1 a huge number, so one comparison covers both ends of the range.
  if (children_.empty() || static_cast<unsigned>(currChildIndex_) >= children_.size()) return false;
  return children_[currChildIndex_]->setNextStep(page);
}

bool TaxStepShell::setShellSequence(const std::string& form, const std::vector<TaxStepDocumentPtr>& steps,
                                    bool added) {
  // The new shell takes over this shell's instance number, so a sequence attached under instance 2
  // belongs to instance 2 as well.
  if (curState_ == Current) {
    addChild(formStepShell(instance_, form, steps, added));
    return true;
  }
  if (children_.empty() || static_cast<unsigned>(currChildIndex_) >= children_.size()) return false;
  return children_[currChildIndex_]->setShellSequence(form, steps, added);
}

bool TaxStepShell::setShellMultiSequence(const std::string& form,
                                         const std::vector<TaxStepDocumentPtr>& steps,
                                         const TaxStepDocumentPtr& summary, bool added) {
  if (curState_ == Current) {
    addChild(taxStepMultiShell(form, steps, summary, added));
    return true;
  }
  if (children_.empty() || static_cast<unsigned>(currChildIndex_) >= children_.size()) return false;
  return children_[currChildIndex_]->setShellMultiSequence(form, steps, summary, added);
}

// Matches shells with exactly one page, which is the form getStepShell creates. Longer sequences
// and multi shells are passed over even if they contain the name.
ITaxStepPtr TaxStepShell::findStep(const std::string& name, const std::vector<ITaxStepPtr>& list) {
  for (const auto& s : list) {
    auto* shell = dynamic_cast<TaxStepShell*>(s.get());
    if (shell && shell->steps_.size() == 1 && shell->steps_[0] && shell->steps_[0]->name() == name) return s;
  }
  return nullptr;
}

// Each entry decides for itself: a plain shell must have exactly these pages, while a multi shell
// needs one inner shell that has them.
ITaxStepPtr TaxStepShell::findStepAmong(const std::vector<std::string>& names,
                                        const std::vector<ITaxStepPtr>& list) {
  for (const auto& s : list)
    if (s->doContainTheseSteps(names)) return s;
  return nullptr;
}

namespace {
// Pass a pointer of your own, not a reference to the list's element, since erasing shifts or
// destroys that element. The return right after the erase keeps the invalidated iterator from
// being used again.
void takeOut(std::vector<ITaxStepPtr>& list, const ITaxStepPtr& s) {
  for (auto it = list.begin(); it != list.end(); ++it)
    if (*it == s) {
      list.erase(it);
      return;
    }
}
}  // namespace

// Reuses a shell that was set aside, together with its children and position, so the answers below
// it aren't lost. It leaves the list when handed out, so it can't be attached twice. The page must
// not be null.
ITaxStepPtr TaxStepShell::getStepShell(const TaxStepDocumentPtr& page) {
  if (ITaxStepPtr kept = findStep(page->name(), doNotUnCommitList_)) {
    takeOut(doNotUnCommitList_, kept);
    return kept;
  }
  return std::make_shared<TaxStepShell>(stepSection_, this, page);
}

ITaxStepPtr TaxStepShell::formStepShell(int instance, const std::string& form,
                                        const std::vector<TaxStepDocumentPtr>& steps,
                                        bool added) {
  if (ITaxStepPtr kept = findStepAmong(pageNames(steps), doNotUnCommitList_)) {
    takeOut(doNotUnCommitList_, kept);
    return kept;
  }
  // Without a form name there is no form to include or to observe, so a plain shell is enough.
  if (form.empty()) return std::make_shared<TaxStepShell>(false, std::string(), stepSection_, this, instance, steps);
  bFormAdded_ = added;
  formName_ = form;
  bool dummy = false;
  // The returned pointer is the sender whose change notifications the new shell observes. If it is
  // null, the shell works without following the form.
  const void* sender = stepSection_ ? stepSection_->includeStepForm(form, &dummy) : nullptr;
  auto shell = std::make_shared<TaxStepShell>(added, form, stepSection_, this, instance, steps);
  if (sender) shell->observeForm(sender);
  return shell;
}

// Pages are loaded again by name for the given instance, so copies don't share page objects with
// the original list. Null pages and pages that fail to load are left out, so the result can be
// shorter than the input.
std::vector<TaxStepDocumentPtr> TaxStepShell::cloneStepPages(int instance, const std::vector<TaxStepDocumentPtr>& pages) {
  std::vector<TaxStepDocumentPtr> out;
  if (!stepSection_) return out;
  for (const auto& p : pages) {
    if (!p) continue;
    if (auto copy = stepSection_->loadStepPage(p->name(), instance, std::nullopt)) {
      copy->setInstance(instance);
      out.push_back(copy);
    }
  }
  return out;
}

// Copies the pages but not the children. The added flag is false, so a new copy won't remove the
// form when it is torn down. Its parent is this shell, so a caller that files it elsewhere has to
// call setParent.
ITaxStepPtr TaxStepShell::clone(int instance) {
  return formStepShell(instance, formName_, cloneStepPages(instance, steps_), false);
}

ITaxStepPtr TaxStepShell::taxStepMultiShell(const std::string& form,
                                            const std::vector<TaxStepDocumentPtr>& steps,
                                            const TaxStepDocumentPtr& summary,
                                            bool added) {
  StepHost* host = stepSection_ ? stepSection_->stepDocument()->host() : nullptr;
  const void* sender = nullptr;
  if (!form.empty() && stepSection_) {
    bool dummy = false;
    sender = stepSection_->includeStepForm(form, &dummy);
  }
  bFormAdded_ = added;
  // Without a host or a form name the count is 0, and the multi shell still gets its first copy
  // below.
  const int n = host && !form.empty() ? host->formInstanceCount(form) : 0;
  auto multi = std::make_shared<TaxStepMultiShell>(added, form, summary, stepSection_, this);
  if (sender) multi->observeForm(sender);
  // Instance 0 uses the given pages and the others get pages of their own: a count of 3 makes
  // inner shells 0, 1 and 2, while 0 or 1 makes shell 0 alone. They start with an empty form name
  // because the multi shell watches the form for all of them. Their parent is the multi shell, not
  // this one.
  multi->addInner(std::make_shared<TaxStepShell>(false, std::string(), stepSection_, multi.get(), 0, steps));
  for (int i = 1; i < n; ++i)
    multi->addInner(
        std::make_shared<TaxStepShell>(false, std::string(), stepSection_, multi.get(), i, cloneStepPages(i, steps)));
  if (host && sender && host->documentIsLinked() && host->hasAnyDataEnteredToSkipSteps(form, 0)) multi->setSkipSteps();
  return multi;
}

// Moves a child out of children_, so the teardown in unCommitSelf, which empties that list,
// doesn't reach it. getStepShell can then attach it again.
void TaxStepShell::setDoNotUnCommitNextStep(const std::string& name) {
  if (curState_ == Current) {
    if (ITaxStepPtr s = findStep(name, children_)) {
      takeOut(children_, s);
      doNotUnCommitList_.push_back(s);
    }
    return;
  }
  if (static_cast<unsigned>(currChildIndex_) < children_.size())
    children_[currChildIndex_]->setDoNotUnCommitNextStep(name);
}

// Acts in state Current and doesn't pass the call down; setDoNotUnCommitMultiSequence is the
// variant that does.
void TaxStepShell::setDoNotUnCommitSequence(const std::vector<std::string>& names) {
  if (curState_ != Current) return;
  if (ITaxStepPtr s = findStepAmong(names, children_)) {
    takeOut(children_, s);
    doNotUnCommitList_.push_back(s);
  }
}

void TaxStepShell::setDoNotUnCommitMultiSequence(const std::vector<std::string>& names) {
  if (curState_ == Current) {
    setDoNotUnCommitSequence(names);
    return;
  }
  if (static_cast<unsigned>(currChildIndex_) < children_.size())
    children_[currChildIndex_]->setDoNotUnCommitMultiSequence(names);
}

// Count and order must both match: pages A, B don't match the names B, A.
bool TaxStepShell::doContainTheseSteps(const std::vector<std::string>& names) { return pageNames(steps_) == names; }

// The order matters. The old set-aside list is cleared, then the page is evaluated in
// un-committing mode, during which children can be moved to the list, and then whatever is still
// in children_ is torn down from the back.
void TaxStepShell::unCommitSelf(const TaxStepDocumentPtr& page) {
  if (commState_ == 1 || !stepSection_) return;
  doNotUnCommitList_.clear();
  stepSection_->setUnCommitting(true);
  page->value();
  while (!children_.empty()) {
    ITaxStepPtr last = children_.back();
    last->unCommit(false);
    // The child may already have left the list during its own unCommit, so it is popped just when
    // it is still last. Otherwise a different child would be dropped without being torn down.
    if (!children_.empty() && children_.back() == last) children_.pop_back();
  }
  stepSection_->setUnCommitting(false);
}

// Undoes this shell and everything below it. Pass formGone as true when the form itself has
// already been removed, so it isn't removed a second time. commState_ stops the call from entering
// itself and makes onFormChanged ignore notifications that arrive meanwhile.
void TaxStepShell::unCommit(bool formGone) {
  if (commState_ == 1) return;
  commState_ = 1;
  // Holds the shell alive to the end, even if the last outside reference is dropped on the way.
  ITaxStepPtr keep = weak_from_this().lock();
  try {
    if (stepSection_ && !steps_.empty()) {
      // The flag may already be set, as when unCommitSelf tears down its children. So the earlier
      // flag and page are put back, not simply cleared.
      const bool was = stepSection_->unCommitting();
      TaxStepDocumentPtr replaced = stepSection_->setUnCommittingPage(true, steps_.back());
      steps_.back()->value();
      stepSection_->setUnCommittingPage(was, replaced);
    }
    while (!children_.empty()) {
      ITaxStepPtr last = children_.back();
      last->unCommit(formGone);
      if (!children_.empty() && children_.back() == last) children_.pop_back();
    }
    // Values are withdrawn after the children are gone and from the last page to the first, the
    // reverse of the order in which they were passed.
    for (auto it = steps_.rbegin(); it != steps_.rend(); ++it) (*it)->unCommitValues();
    // Stops listening before the form is removed below, so the removal isn't reported back to this
    // shell.
    formObserver_.reset();
    if (!formName_.empty() && !formGone && bFormAdded_) {
      if (stepSection_) stepSection_->removeForm(formName_);
      bFormAdded_ = false;
    }
    parent_ = nullptr;
  } catch (const std::exception&) {
  } catch (...) {
    // Resets the guard before rethrowing, or every later unCommit would return at once.
    commState_ = 0;
    throw;
  }
  commState_ = 0;
}

void TaxStepShell::setState(int state) {
  const int pages = static_cast<int>(steps_.size());
  switch (state) {
    case Done:
    case Skipped:
      curState_ = state;
      // Places pages and children just past their ends, which is where movePrevious expects a
      // finished shell to be.
      currStepIndex_ = pages;
      if (!children_.empty()) {
        for (auto& c : children_) c->setState(state);
        currChildIndex_ = static_cast<int>(children_.size());
      }
      break;
    case None:
      curState_ = None;
      currStepIndex_ = -1;
      currChildIndex_ = -1;
      for (auto& c : children_) c->setState(None);
      break;
    default:
      curState_ = Current;
      // Current means standing on the last page. The parents are told as well, so that the path
      // from the root leads down to this shell.
      currStepIndex_ = pages - 1;
      currChildIndex_ = -1;
      if (parent_) parent_->setParentState(Children);
      break;
  }
}

// Passes the Children state up to the root, with the last child as the active one at each plain
// shell. Other states are ignored.
void TaxStepShell::setParentState(int state) {
  if (state != Children) return;
  curState_ = Children;
  currChildIndex_ = children_.empty() ? -1 : static_cast<int>(children_.size()) - 1;
  if (parent_) parent_->setParentState(Children);
}

// Called by a child whose form has gone. The comparison is by address, and a child that isn't
// found changes nothing.
void TaxStepShell::removeMe(ITaxStep* child) {
  int i = -1;
  for (size_t k = 0; k < children_.size(); ++k)
    if (children_[k].get() == child) i = static_cast<int>(k);
  if (i < 0) return;
  // Keeps the child alive while it is moved out of and taken off the list, because children_ may
  // hold the last reference.
  ITaxStepPtr keep = children_[i];
  if (curState_ == Children && currChildIndex_ == i) {
    if (i == 0)
      currChildIndex_ = -1;
    else
      movePrevious();
  }
  takeOut(children_, keep);
  setState(Current);
  if (steps_.empty()) return;
  // The answer that led to the removed child no longer holds. Marking the page dirty makes the
  // next moveNext evaluate it again, and tear down the remaining children if it was passed before.
  steps_.back()->setIsDirty(true);
  if (stepSection_) stepSection_->setCurrentGroupStep(rootOf(this), this, steps_.back());
}

void TaxStepShell::onFormChanged(const Notification& note) {
  auto change = formChange(note);
  if (!change || commState_ != 0 || change->first != 0) return;
  // removeMe can drop the parent's reference, which may be the last one, and unCommit still has to
  // run after it.
  ITaxStepPtr keep = weak_from_this().lock();
  if (parent_) parent_->removeMe(this);
  unCommit(true);
}

bool TaxStepShell::rewindAndShow(bool flag) {
  if (!children_.empty() && currChildIndex_ < static_cast<int>(children_.size()))
    for (auto& c : children_) c->rewindAndShow(false);
  curState_ = None;
  currStepIndex_ = -1;
  currChildIndex_ = -1;
  // Children are rewound with flag false, so a page is shown by the root alone and just once.
  if (flag && !parent_) {
    curState_ = Current;
    currStepIndex_ = 0;
    show(0);
  }
  return true;
}

// Closes the gap left by a removed copy: when 1 is removed, 3 becomes 2 while 0 and 1 keep their
// numbers. The pages have to carry the same number as the shell.
void TaxStepShell::decrementInstance(int removed) {
  if (removed >= instance_) return;
  --instance_;
  for (auto& p : steps_) p->setInstance(instance_);
}

bool TaxStepShell::setDirty(const std::string& stepName) {
  for (auto& p : steps_)
    if (p->name() == stepName) {
      p->setIsDirty(true);
      return true;
    }
  for (auto& c : children_) c->setDirty(stepName);
  return false;
}

void TaxStepShell::onLanguageChange() {
  for (auto& p : steps_) p->updateView();
  for (auto& c : children_) c->onLanguageChange();
}

void TaxStepShell::saveXml(XmldockItem& parentItem, StepPageCollection& docs, int index) {
  auto item = parentItem.addChildItem("TaxStepShell", name());
  // Siblings are put back in order by this value when loading, not by their place in the XML.
  item->appendProperty("ArrayIndex", intText(index));
  item->appendProperty("Instance", intText(instance_));
  item->appendProperty("IsCurrent", boolText(isCurrent_));
  item->appendProperty("StepIndex", intText(currStepIndex_));
  item->appendProperty("State", StepEnumConversions::eCurrentStateToString(curState_));
  item->appendProperty("ChildIndex", intText(currChildIndex_));
  item->appendProperty("FirstTime", boolText(firstTime_));
  if (!formName_.empty()) {
    item->appendProperty("FormAdded", boolText(bFormAdded_));
    item->appendProperty("FormName", formName_);
  }
  auto stepsItem = item->addChildItem("Steps", "Steps");
  stepsItem->appendProperty("StepCount", intText(static_cast<int>(steps_.size())));
  for (size_t i = 0; i < steps_.size(); ++i) {
    stepsItem->appendProperty("StepName" + intText(static_cast<int>(i)), steps_[i]->name());
    // The XML holds just the page names; the page objects go into docs under name and instance,
    // the same two keys that loadXml uses to find them.
    docs[steps_[i]->name()][intText(instance_)] = steps_[i];
  }
  for (size_t i = 0; i < children_.size(); ++i)
    children_[i]->saveXml(*item, docs, static_cast<int>(i));
}

void TaxStepShell::loadXml(const XmldockItem& item, StepPageCollection& docs) {
  // Must be read before the pages, because the instance is part of the key under which they are
  // looked up.
  instance_ = textInt(item.propertyValue("Instance", "0"), 0);
  const bool current = item.propertyValue("IsCurrent", "False") == "True";
  currStepIndex_ = textInt(item.propertyValue("StepIndex", "0"), 0);
  curState_ = StepEnumConversions::stringToeCurrentState(item.propertyValue("State", "None"));
  currChildIndex_ = textInt(item.propertyValue("ChildIndex", "0"), 0);
  firstTime_ = item.propertyValue("FirstTime", "False") == "True";
  formName_ = item.propertyValue("FormName", "");
  if (!formName_.empty()) {
    bFormAdded_ = item.propertyValue("FormAdded", "False") == "True";
    bool dummy = false;
    const void* sender = stepSection_ ? stepSection_->stepDocument()->includeFormThroughSteps(formName_, &dummy) : nullptr;
    observeForm(sender);
  }
  std::map<std::string, ITaxStepPtr> byKey;
  for (const auto& child : item.childItems()) {
    if (child->name() == "Steps" && child->type() == "Steps") {
      const int count = textInt(child->propertyValue("StepCount", "0"), 0);
      for (int i = 0; i < count; ++i) {
        const std::string stepName = child->propertyValue("StepName" + intText(i), "");
        TaxStepDocumentPtr page;
        // A page from docs is preferred and loading by name is the fallback. A page found in
        // neither way is left out, so steps_ can be shorter than StepCount.
        auto byName = docs.find(stepName);
        if (byName != docs.end()) {
          auto byInst = byName->second.find(intText(instance_));
          if (byInst != byName->second.end()) page = byInst->second;
        }
        if (!page && stepSection_) page = stepSection_->stepDocument()->loadStepPage(stepName, instance_);
        if (page) steps_.push_back(page);
      }
      continue;
    }
    ITaxStepPtr shell;
    if (child->type() == "TaxStepShell")
      shell = std::make_shared<TaxStepShell>(stepSection_, this);
    else
      shell = std::make_shared<TaxStepMultiShell>(stepSection_, this);
    shell->loadXml(*child, docs);
    // Two children with the same ArrayIndex would overwrite each other, and the later one would
    // stay.
    byKey[child->propertyValue("ArrayIndex", "0")] = shell;
  }
  for (auto& c : inIndexOrder(byKey)) children_.push_back(c);
  if (current && !steps_.empty()) {
    // The saved index may be the page count, when all pages were passed, or -1. With 3 pages, both
    // 3 and -1 become 2.
    if (static_cast<unsigned>(currStepIndex_) >= steps_.size()) currStepIndex_ = static_cast<int>(steps_.size()) - 1;
    show(currStepIndex_);
  }
}

// ---- TaxStepMultiShell -------------------------------------------------------------------

TaxStepMultiShell::TaxStepMultiShell(StepsSection* section, IParent* parent) : stepSection_(section), parent_(parent) {}

TaxStepMultiShell::TaxStepMultiShell(bool added, const std::string& form, TaxStepDocumentPtr summary,
                                     StepsSection* section, IParent* parent)
    : stepSection_(section), parent_(parent), bFormAdded_(added), formName_(form) {
  // Runs after formName_ is set, because setSummary hands that name to the page.
  setSummary(std::move(summary));
}

TaxStepMultiShell::~TaxStepMultiShell() {
  formObserver_.reset();
  jumpObserver_.reset();
  // The link is cleared just when it still points here, since the same page may have been given to
  // another multi shell in the meantime.
  if (summaryPannel_ && summaryPannel_->multiInstaceParent() == this) summaryPannel_->setMultiInstaceParent(nullptr);
}

void TaxStepMultiShell::setSummary(TaxStepDocumentPtr summary) {
  summaryPannel_ = std::move(summary);
  jumpObserver_.reset();
  if (!summaryPannel_) return;
  summaryPannel_->setMultiInstaceParent(this);
  summaryPannel_->setFormName(formName_);
  // Listens to the new summary page as sender; the observer of the previous page was dropped
  // above, so that page can no longer move this shell.
  jumpObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kJumpToInstanceEvt, summaryPannel_.get(),
                                 [this](const Notification& n) { jumpToInstance(n); });
}

void TaxStepMultiShell::observeForm(const void* formSender) {
  formObserver_.reset();
  if (!formSender) return;
  formObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kFormChangedEvt, formSender,
                                 [this](const Notification& n) { onFormChanged(n); });
}

// Null when the index is -1 or past the last copy. Callers take that as no copy being open.
TaxStepShell* TaxStepMultiShell::currentInner() const {
  if (currStepIndex_ < 0 || currStepIndex_ >= static_cast<int>(steps_.size())) return nullptr;
  return steps_[currStepIndex_].get();
}

bool TaxStepMultiShell::showSummary() {
  bIsShowingSummary_ = true;
  if (stepSection_ && summaryPannel_) stepSection_->setCurrentStepPage(this, summaryPannel_);
  return true;
}

bool TaxStepMultiShell::moveNext() {
  // A skipped multi shell shows its summary alone: the first move opens it and the second leaves
  // it.
  if (curState_ == Skipped) {
    if (bIsShowingSummary_) {
      bIsShowingSummary_ = false;
      return false;
    }
    return showSummary();
  }
  // Going forward from the summary finishes the whole multi shell, so all copies become Done even
  // if some were never opened.
  if (bIsShowingSummary_) {
    bIsShowingSummary_ = false;
    for (auto& s : steps_) s->setState(Done);
    currStepIndex_ = static_cast<int>(steps_.size());
    curState_ = Done;
    return false;
  }
  if (curState_ == None) {
    curState_ = Current;
    currStepIndex_ = 0;
  }
  if (TaxStepShell* inner = currentInner())
    if (inner->moveNext()) return true;
  // A finished copy leads to the summary, not to the next copy. Another copy is opened from there
  // through jumpToInstance.
  return showSummary();
}

bool TaxStepMultiShell::movePrevious() {
  if (curState_ == Done) {
    curState_ = Current;
    // The index stood at the number of copies. With 3 copies it goes from 3 to 2, so another step
    // back enters the last copy.
    --currStepIndex_;
    return showSummary();
  }
  if (curState_ == Skipped) {
    if (bIsShowingSummary_) {
      bIsShowingSummary_ = false;
      return false;
    }
    return showSummary();
  }
  // Stepping back from the summary continues inside the copy that currStepIndex_ points to.
  if (bIsShowingSummary_) bIsShowingSummary_ = false;
  if (currStepIndex_ == -1) {
    curState_ = None;
    return false;
  }
  TaxStepShell* inner = currentInner();
  if (!inner) return false;
  if (inner->movePrevious()) return true;
  // The copy is left at its front. From copy 1 the index becomes 0 and the summary is shown; from
  // copy 0 there is nothing before it, so the parent takes over.
  const int was = currStepIndex_;
  --currStepIndex_;
  if (was == 0) {
    curState_ = None;
    return false;
  }
  return showSummary();
}

// Steps always attach inside the open copy, so each copy grows its own children. False means that
// no copy is open or that it didn't take the sequence.
bool TaxStepMultiShell::setShellSequence(const std::string& form,
                                         const std::vector<TaxStepDocumentPtr>& steps, bool added) {
  TaxStepShell* inner = currentInner();
  return inner && inner->setShellSequence(form, steps, added);
}

bool TaxStepMultiShell::setShellMultiSequence(const std::string& form,
                                              const std::vector<TaxStepDocumentPtr>& steps,
                                              const TaxStepDocumentPtr& summary, bool added) {
  TaxStepShell* inner = currentInner();
  return inner && inner->setShellMultiSequence(form, steps, summary, added);
}

bool TaxStepMultiShell::setNextStep(const TaxStepDocumentPtr& page) {
  TaxStepShell* inner = currentInner();
  return inner && inner->setNextStep(page);
}

void TaxStepMultiShell::setDoNotUnCommitNextStep(const std::string& name) {
  if (TaxStepShell* inner = currentInner()) inner->setDoNotUnCommitNextStep(name);
}

void TaxStepMultiShell::setDoNotUnCommitSequence(const std::vector<std::string>& names) {
  if (TaxStepShell* inner = currentInner()) inner->setDoNotUnCommitSequence(names);
}

void TaxStepMultiShell::setDoNotUnCommitMultiSequence(const std::vector<std::string>& names) {
  if (TaxStepShell* inner = currentInner()) inner->setDoNotUnCommitMultiSequence(names);
}

bool TaxStepMultiShell::doContainTheseSteps(const std::vector<std::string>& names) {
  for (auto& s : steps_)
    if (s->doContainTheseSteps(names)) return true;
  return false;
}

bool TaxStepMultiShell::setDirty(const std::string& stepName) {
  for (auto& s : steps_)
    if (s->setDirty(stepName)) return true;
  return false;
}

void TaxStepMultiShell::onLanguageChange() {
  for (auto& s : steps_) s->onLanguageChange();
  if (summaryPannel_) summaryPannel_->updateView();
}

void TaxStepMultiShell::setState(int state) {
  if (state != Current) return;
  curState_ = Current;
  bIsShowingSummary_ = true;
  --currStepIndex_;
  if (parent_) parent_->setParentState(Children);
}

// Copies leave through the removal case in onFormChanged, so a call here just leaves a warning and
// changes nothing.
void TaxStepMultiShell::removeMe(ITaxStep*) { logger("steps").warn("removeMe in multishell Should not be called.."); }

void TaxStepMultiShell::jumpToInstance(const Notification& note) {
  auto form = note.userInfo.find("FormName");
  // The jump counts just for this form. A missing instance means copy 0, and a number without a
  // copy is ignored.
  if (form == note.userInfo.end() || !form->second.asString() || *form->second.asString() != formName_) return;
  auto inst = note.userInfo.find("Instance");
  const int n = inst == note.userInfo.end() ? 0 : static_cast<int>(inst->second.asInteger().value_or(0));
  if (n < 0 || n >= static_cast<int>(steps_.size())) return;
  int start = currStepIndex_;
  if (curState_ == Skipped) {
    curState_ = Current;
    start = 0;
  }
  // The index can be -1 or past the end, so the starting point is clamped to a real copy.
  start = std::max(0, std::min(start, static_cast<int>(steps_.size()) - 1));
  if (n == start) {
    steps_[n]->setState(None);
  } else if (n > start) {
    // Copies jumped over forward count as finished, and those passed backward start afresh. From
    // copy 1 to 3, copies 1 and 2 become Done; from 3 to 1, copies 3, 2 and 1 are reset.
    for (int i = start; i < n; ++i) steps_[i]->setState(Done);
  } else {
    for (int i = start; i >= n; --i) steps_[i]->setState(None);
  }
  // Must be cleared before moveNext, which would otherwise take the move as leaving the summary
  // and finish the whole multi shell.
  bIsShowingSummary_ = false;
  currStepIndex_ = n;
  moveNext();
}

void TaxStepMultiShell::onFormChanged(const Notification& note) {
  // Ignores notifications that arrive while unCommit is running, since removing the form can
  // itself cause one.
  if (opState_ == 1) return;
  auto change = formChange(note);
  if (!change) return;
  const int c = change->second;
  switch (change->first) {
    case 2: {  // copy c is being removed
      if (c < 0 || c >= static_cast<int>(steps_.size())) return;
      std::shared_ptr<TaxStepShell> gone = steps_[c];
      // The copy is undone while its instance number is still its own; the later copies are
      // renumbered after that.
      gone->unCommit(false);
      for (auto& s : steps_) s->decrementInstance(c);
      steps_.erase(steps_.begin() + c);
      if (curState_ == Done) {
        --currStepIndex_;
      } else if (curState_ == Current) {
        const bool wasCurrent = currStepIndex_ == c;
        // A copy removed at or before the current one shifts the index down: current 2 with 1
        // removed gives 1. If the open copy itself went, its page can't stay on screen, so the
        // summary takes its place.
        if (currStepIndex_ >= c) --currStepIndex_;
        if (wasCurrent && !bIsShowingSummary_) showSummary();
      }
      if (bIsShowingSummary_ && summaryPannel_) {
        summaryPannel_->updateView();
        if (auto* t = summaryPannel_->summaryTable()) t->updateView();
      }
      break;
    }
    case 1: {  // copy c was added
      // An instance equal to the number of copies is allowed and appends. Copy 0 is the pattern
      // for new ones, so at least one must exist.
      if (steps_.empty() || c < 0 || c > static_cast<int>(steps_.size())) return;
      auto copy = std::dynamic_pointer_cast<TaxStepShell>(steps_[0]->clone(c));
      if (!copy) return;
      // clone makes copy 0 the parent, but the new copy belongs to this shell.
      copy->setParent(this);
      steps_.insert(steps_.begin() + c, copy);
      if (curState_ == None) {
        copy->setState(None);
      } else if (curState_ == Done) {
        bIsShowingSummary_ = false;
        for (auto& s : steps_) s->setState(Done);
        currStepIndex_ = static_cast<int>(steps_.size());
      } else if (curState_ == Current || curState_ == Skipped) {
        if (curState_ == Skipped) copy->setState(Skipped);
        // With the summary on screen, the new copy is opened at its first page right away.
        // Resetting it to None makes moveNext start there, even if it was marked Skipped just
        // above.
        if (bIsShowingSummary_) {
          bIsShowingSummary_ = false;
          currStepIndex_ = c;
          if (curState_ == Skipped) curState_ = Current;
          copy->setState(None);
          copy->moveNext();
        }
      }
      break;
    }
    case 0: {  // the form was removed
      ITaxStepPtr keep = weak_from_this().lock();
      if (parent_) parent_->removeMe(this);
      unCommit(true);
      break;
    }
    default:
      break;
  }
}

// Works like the plain shell's unCommit: copies first, then both observers, then the form. The
// form is removed just when it was added through this shell and still exists.
void TaxStepMultiShell::unCommit(bool formGone) {
  if (opState_ == 1) return;
  opState_ = 1;
  ITaxStepPtr keep = weak_from_this().lock();
  try {
    for (auto& s : steps_) s->unCommit(formGone);
    steps_.clear();
    formObserver_.reset();
    jumpObserver_.reset();
    if (!formName_.empty() && !formGone && bFormAdded_) {
      if (stepSection_) stepSection_->removeForm(formName_);
      bFormAdded_ = false;
    }
  } catch (const std::exception& e) {
    logger("steps").warn("{}", e.what());
  } catch (...) {
    opState_ = 0;
    throw;
  }
  opState_ = 0;
}

// A multi shell without a parent opens on its summary. With a parent it resets just its own
// position, and with flag false it also rewinds all copies.
bool TaxStepMultiShell::rewindAndShow(bool flag) {
  if (flag && parent_) {
    currStepIndex_ = -1;
    curState_ = None;
  } else if (flag) {
    curState_ = Current;
    currStepIndex_ = 0;
    showSummary();
  } else {
    curState_ = None;
    for (auto& s : steps_) s->rewindAndShow(false);
    currStepIndex_ = -1;
  }
  return true;
}

void TaxStepMultiShell::saveXml(XmldockItem& parentItem, StepPageCollection& docs, int index) {
  auto item = parentItem.addChildItem("TaxStepMultiShell", "");
  item->appendProperty("ArrayIndex", intText(index));
  // The summary is saved by name alone and is loaded again as instance 0.
  item->appendProperty("SumPannel", summaryPannel_ ? summaryPannel_->name() : std::string());
  item->appendProperty("StepIndex", intText(currStepIndex_));
  item->appendProperty("State", StepEnumConversions::eCurrentStateToString(curState_));
  item->appendProperty("IsCurrent", boolText(isCurrent_));
  item->appendProperty("SumShowing", boolText(bIsShowingSummary_));
  if (!formName_.empty()) {
    item->appendProperty("FormAdded", boolText(bFormAdded_));
    item->appendProperty("FormName", formName_);
  }
  for (size_t i = 0; i < steps_.size(); ++i) steps_[i]->saveXml(*item, docs, static_cast<int>(i));
}

void TaxStepMultiShell::loadXml(const XmldockItem& item, StepPageCollection& docs) {
  const bool current = item.propertyValue("IsCurrent", "False") == "True";
  currStepIndex_ = textInt(item.propertyValue("StepIndex", "0"), 0);
  curState_ = StepEnumConversions::stringToeCurrentState(item.propertyValue("State", "None"));
  formName_ = item.propertyValue("FormName", "");
  if (!formName_.empty()) {
    bFormAdded_ = item.propertyValue("FormAdded", "False") == "True";
    bool added = false;
    const void* sender = stepSection_ ? stepSection_->includeStepForm(formName_, &added) : nullptr;
    bFormAdded_ = added;
    observeForm(sender);
  }
  bIsShowingSummary_ = item.propertyValue("SumShowing", "False") == "True";
  // Comes after FormName is read, because setSummary passes the form name to the page.
  if (stepSection_)
    setSummary(stepSection_->stepDocument()->loadStepPage(
        item.propertyValue("SumPannel", ""), 0));
  std::map<std::string, std::shared_ptr<TaxStepShell>> byKey;
  for (const auto& child : item.childItems()) {
    if (child->type() != "TaxStepShell") continue;
    auto shell = std::make_shared<TaxStepShell>(stepSection_, this);
    shell->loadXml(*child, docs);
    byKey[child->propertyValue("ArrayIndex", "0")] = shell;
  }
  steps_ = inIndexOrder(byKey);
  // Shows the page again just when the summary was on screen. Otherwise the copy that was current
  // has already shown its own page in its loadXml.
  if (current && bIsShowingSummary_) showSummary();
}

}  // namespace ld
