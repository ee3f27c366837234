/*
 * Models a section's progress as a tree in which ITaxStep is the face a node shows to its driver
 * and IParent the face it shows to the nodes below. Both shell classes implement both interfaces,
 * so requests go down through ITaxStep while removal and state changes go back up through IParent.
 * Ownership runs downward through shared pointers, and the way up is a raw pointer. Both kinds
 * also hold form observers, so the tree can be changed by a notification as well as by the user
 * moving through it.
 */
#pragma once
// Step shells: nodes of a section's step tree. A shell shows its own step pages, runs the
// script of its last page, then walks the children that script added; a multi-shell holds
// one inner shell per copy of a form and a summary page.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/steps/StepPages.h"
#include "engine/steps/StepTypes.h"
#include "foundation/NotificationCenter.h"
#include "xmldock/XmldockDocumentManager.h"

namespace ld {

class StepsSection;
class ITaxStep;
using ITaxStepPtr = std::shared_ptr<ITaxStep>;
// step name -> instance in decimal -> step page
using StepPageCollection = std::map<std::string, std::map<std::string, TaxStepDocumentPtr>>;

// The child is passed as a raw pointer that says which node is meant and hands over no ownership.
// If the parent's list holds the last shared pointer, dropping it destroys the child, so a child
// that asks for its own removal must not touch its members afterwards unless something else keeps
// it alive.
class IParent {
public:
  virtual ~IParent() = default;
  virtual void removeMe(ITaxStep* child) = 0;
  virtual void setParentState(int state) = 0;
};

// A node can hand out an owning pointer to itself, but only once a shared_ptr owns it. Calling
// shared_from_this in a constructor, or on a shell made on the stack, throws std::bad_weak_ptr.
class ITaxStep : public std::enable_shared_from_this<ITaxStep> {
public:
  virtual ~ITaxStep() = default;
  virtual bool setShellSequence(const std::string& form, const std::vector<TaxStepDocumentPtr>& steps,
                                bool added) = 0;
  virtual bool setShellMultiSequence(const std::string& form,
                                     const std::vector<TaxStepDocumentPtr>& steps,
                                     const TaxStepDocumentPtr& summary, bool added) = 0;
  virtual bool setNextStep(const TaxStepDocumentPtr& page) = 0;
  virtual bool moveNext() = 0;
  virtual bool movePrevious() = 0;
  virtual void unCommit(bool formGone) = 0;
  virtual ITaxStepPtr clone(int instance) = 0;
  virtual bool isCurrent() const = 0;
  virtual void setIsCurrent(bool b) = 0;
  virtual void setState(int state) = 0;
  // The collection is passed by reference so that one set of pages can serve a whole walk of the
  // tree. Instances are text keys there, so they sort as text: "10" comes before "2" when the
  // inner map is walked.
  virtual void saveXml(XmldockItem& parentItem, StepPageCollection& docs, int index) = 0;
  virtual void loadXml(const XmldockItem& item, StepPageCollection& docs) = 0;
  virtual bool rewindAndShow(bool flag) = 0;
  virtual void decrementInstance(int removed) = 0;
  virtual bool setDirty(const std::string& stepName) = 0;
  virtual void onLanguageChange() = 0;
  virtual void setSkipSteps() = 0;
  virtual IParent* parent() const = 0;
  virtual void setDoNotUnCommitNextStep(const std::string& name) = 0;
  virtual void setDoNotUnCommitSequence(const std::vector<std::string>& names) = 0;
  virtual void setDoNotUnCommitMultiSequence(const std::vector<std::string>& names) = 0;
  virtual bool doContainTheseSteps(const std::vector<std::string>& names) = 0;
  virtual std::string name() const = 0;
  virtual int curState() const = 0;
};

// Own pages and child nodes are two separate lists with two separate indexes. The pages belong to
// this shell alone, while a child is a full node that may have pages and children of its own.
class TaxStepShell : public ITaxStep, public IParent {
public:
  TaxStepShell();                                                         // init
  TaxStepShell(StepsSection* section, IParent* parent);
  TaxStepShell(StepsSection* section, IParent* parent, TaxStepDocumentPtr page);
  TaxStepShell(bool added, const std::string& form, StepsSection* section, IParent* parent, int instance,
               std::vector<TaxStepDocumentPtr> steps);
  ~TaxStepShell() override;

  bool setShellSequence(const std::string& form, const std::vector<TaxStepDocumentPtr>& steps,
                        bool added) override;
  bool setShellMultiSequence(const std::string& form,
                             const std::vector<TaxStepDocumentPtr>& steps,
                             const TaxStepDocumentPtr& summary, bool added) override;
  bool setNextStep(const TaxStepDocumentPtr& page) override;
  bool moveNext() override;
  bool movePrevious() override;
  void unCommit(bool formGone) override;
  ITaxStepPtr clone(int instance) override;
  bool isCurrent() const override { return isCurrent_; }
  // Stores the flag and nothing more. curState_ keeps its value and neither parent nor children
  // hear of it, so code that needs the two to agree has to set both.
  void setIsCurrent(bool b) override { isCurrent_ = b; }
  void setState(int state) override;
  void saveXml(XmldockItem& parentItem, StepPageCollection& docs, int index) override;
  void loadXml(const XmldockItem& item, StepPageCollection& docs) override;
  bool rewindAndShow(bool flag) override;
  void decrementInstance(int removed) override;
  bool setDirty(const std::string& stepName) override;
  void onLanguageChange() override;
  // A plain shell ignores this request, while a multi-shell answers it by going to Skipped.
  void setSkipSteps() override {}
  IParent* parent() const override { return parent_; }
  void setDoNotUnCommitNextStep(const std::string& name) override;
  void setDoNotUnCommitSequence(const std::vector<std::string>& names) override;
  void setDoNotUnCommitMultiSequence(const std::vector<std::string>& names) override;
  bool doContainTheseSteps(const std::vector<std::string>& names) override;
  std::string name() const override;
  int curState() const override { return curState_; }

  void removeMe(ITaxStep* child) override;
  void setParentState(int state) override;

  // Static, so it works on the list it is given and on no shell's own fields. The same search can
  // therefore serve children_ and doNotUnCommitList_, which have the same type.
  static ITaxStepPtr findStep(const std::string& name, const std::vector<ITaxStepPtr>& list);
  static ITaxStepPtr findStepAmong(const std::vector<std::string>& names, const std::vector<ITaxStepPtr>& list);
  ITaxStepPtr getStepShell(const TaxStepDocumentPtr& page);
  ITaxStepPtr formStepShell(int instance, const std::string& form,
                            const std::vector<TaxStepDocumentPtr>& steps, bool added);
  ITaxStepPtr taxStepMultiShell(const std::string& form,
                                const std::vector<TaxStepDocumentPtr>& steps,
                                const TaxStepDocumentPtr& summary, bool added);
  std::vector<TaxStepDocumentPtr> cloneStepPages(int instance, const std::vector<TaxStepDocumentPtr>& pages);
  void unCommitSelf(const TaxStepDocumentPtr& page);
  void onFormChanged(const Notification& note);
  // Observes kFormChangedEvt of that form.
  void observeForm(const void* formSender);

  int instance() const { return instance_; }
  const std::string& formName() const { return formName_; }
  // This and children() return the live vector, not a copy. A loop over the result must not make
  // calls that add or remove entries, since that invalidates its iterators.
  const std::vector<TaxStepDocumentPtr>& steps() const { return steps_; }
  const std::vector<ITaxStepPtr>& children() const { return children_; }
  // Changes the back pointer and no list. The caller still has to put the shell into the new
  // parent's list and take it out of the old one.
  void setParent(IParent* p) { parent_ = p; }

private:
  void show(int index);
  void addChild(ITaxStepPtr child);

  // Holds an eCurrentState value as a plain int, the form in which StepEnumConversions takes and
  // returns it.
  int curState_ = None;
  // -1 means that no page has been chosen yet. It must be checked before it is used as an index
  // into steps_, and the same holds for currChildIndex_ and children_.
  int currStepIndex_ = -1;
  std::vector<TaxStepDocumentPtr> steps_;
  std::vector<ITaxStepPtr> children_;
  int currChildIndex_ = -1;
  StepsSection* stepSection_ = nullptr;
  // Not owned, and null until set. A shared pointer here would form a cycle with the parent's
  // list, and neither node would be freed.
  IParent* parent_ = nullptr;
  bool bFormAdded_ = false;
  std::string formName_;
  bool firstTime_ = true;
  int instance_ = 0;
  int commState_ = 0;
  bool isCurrent_ = false;
  // Being shared pointers, these entries keep their nodes alive even after children_ has dropped
  // them, until this list lets go as well.
  std::vector<ITaxStepPtr> doNotUnCommitList_;
  // Members are destroyed in reverse order, so this one goes first, while the lists and flags that
  // a handler may use still exist. Add new fields above it.
  ScopedObserver formObserver_;
};

// The inner shells are held as TaxStepShell, not as ITaxStep, so one multi-shell cannot be a
// direct entry of another. Deeper nesting goes through the children of an inner shell.
class TaxStepMultiShell : public ITaxStep, public IParent {
public:
  TaxStepMultiShell(StepsSection* section, IParent* parent);
  TaxStepMultiShell(bool added, const std::string& form, TaxStepDocumentPtr summary, StepsSection* section,
                    IParent* parent);
  ~TaxStepMultiShell() override;

  // Position follows the order of calls: the third shell added sits at index 2. The shell's parent
  // and the current index are left alone, so the caller supplies the parent through the
  // constructor or setParent.
  void addInner(std::shared_ptr<TaxStepShell> shell) { steps_.push_back(std::move(shell)); }

  bool setShellSequence(const std::string& form, const std::vector<TaxStepDocumentPtr>& steps,
                        bool added) override;
  bool setShellMultiSequence(const std::string& form,
                             const std::vector<TaxStepDocumentPtr>& steps,
                             const TaxStepDocumentPtr& summary, bool added) override;
  bool setNextStep(const TaxStepDocumentPtr& page) override;
  bool moveNext() override;
  bool movePrevious() override;
  void unCommit(bool formGone) override;
  // Gives null for any instance, so code that clones nodes through ITaxStep has to expect a null
  // result.
  ITaxStepPtr clone(int) override { return nullptr; }
  bool isCurrent() const override { return isCurrent_; }
  void setIsCurrent(bool b) override { isCurrent_ = b; }
  void setState(int state) override;
  void saveXml(XmldockItem& parentItem, StepPageCollection& docs, int index) override;
  void loadXml(const XmldockItem& item, StepPageCollection& docs) override;
  bool rewindAndShow(bool flag) override;
  void decrementInstance(int) override {}
  bool setDirty(const std::string& stepName) override;
  void onLanguageChange() override;
  void setSkipSteps() override { curState_ = Skipped; }
  IParent* parent() const override { return parent_; }
  void setDoNotUnCommitNextStep(const std::string& name) override;
  void setDoNotUnCommitSequence(const std::vector<std::string>& names) override;
  void setDoNotUnCommitMultiSequence(const std::vector<std::string>& names) override;
  bool doContainTheseSteps(const std::vector<std::string>& names) override;
  // No single page stands for a multi-shell, so its name is empty and two of them cannot be told
  // apart by name.
  std::string name() const override { return std::string(); }
  int curState() const override { return curState_; }

  void removeMe(ITaxStep* child) override;
  // A state pushed up by an inner shell stops here and changes neither this node nor those above
  // it.
  void setParentState(int) override {}

  void jumpToInstance(const Notification& note);
  void onFormChanged(const Notification& note);
  void observeForm(const void* formSender);

  int curStepIndex() const { return currStepIndex_; }
  int instance() const { return instance_; }
  const std::string& formName() const { return formName_; }
  const TaxStepDocumentPtr& summaryPannel() const { return summaryPannel_; }
  const std::vector<std::shared_ptr<TaxStepShell>>& steps() const { return steps_; }
  bool bIsShowingSummary() const { return bIsShowingSummary_; }

private:
  // The result is not owning and stays valid only as long as steps_, or another owner, keeps that
  // shell.
  TaxStepShell* currentInner() const;
  bool showSummary();
  void setSummary(TaxStepDocumentPtr summary);

  TaxStepDocumentPtr summaryPannel_;
  int curState_ = None;
  int currStepIndex_ = -1;
  std::vector<std::shared_ptr<TaxStepShell>> steps_;
  int currChildIndex_ = -1;
  StepsSection* stepSection_ = nullptr;
  IParent* parent_ = nullptr;
  bool bFormAdded_ = false;
  std::string formName_;
  bool firstTime_ = true;
  int instance_ = 0;
  int opState_ = 0;
  bool isCurrent_ = false;
  // The summary page is held outside steps_ and so has no index there. This flag, not
  // currStepIndex_, tells that it is on screen.
  bool bIsShowingSummary_ = false;
  ScopedObserver formObserver_;
  ScopedObserver jumpObserver_;
};

}  // namespace ld
