/*
 * Connects the step document, the section controllers and the tab widget of one return. The
 * document delivers steps through setSectionCurrentStep(), which passes them to the named
 * section's controller; the controllers send moves back through the host methods. Controllers are
 * created once and outlive the hiding of their tabs, so a section keeps its current step while
 * steps mode is off.
 */
#include "app/steps/StepsSections.h"

#include "app/shell/ShellHooks.h"
#include "engine/steps/StepPages.h"
#include "engine/steps/StepTypes.h"
#include "engine/steps/StepsSupport.h"

namespace ld {

StepsSections::StepsSections(DocumentImpl& doc, QTabWidget* tabs, QObject* parent)
    : StepsSections(doc, stepDocumentOf(doc), tabs, parent) {}

StepsSections::StepsSections(DocumentImpl& doc, StepDocumentImpl* steps, QTabWidget* tabs, QObject* parent)
    : QObject(parent), doc_(doc), steps_(steps), tabs_(tabs), names_(SectionNames::sections()) {
  for (const auto& name : names_) {
    // The controller's constructor already calls taxDocument() on this object, so doc_ must be
    // initialised before this loop. It gets no parent here; the destructor deletes it.
    auto* c = new StepViewController(name, this);
    controllers_[name] = c;
    connect(c, &StepViewController::iconChanged, this, [this, c] { refreshIcon(c); });
  }
  // Registered after the loop, so that a step delivered from now on finds its controller.
  if (steps_) steps_->setStepUI(this);
  if (tabs_) connect(tabs_, &QTabWidget::currentChanged, this, &StepsSections::tabSelected);
}

StepsSections::~StepsSections() {
  // Another object may have registered itself since, and its registration must stay.
  if (steps_ && steps_->stepUI() == this) steps_->setStepUI(nullptr);
  // The map holds QPointers, so a controller already destroyed along with the tab widget reads as
  // null and deleting it does nothing.
  for (auto& [name, c] : controllers_) delete c.data();
}

StepViewController* StepsSections::controller(const std::string& section) const {
  auto it = controllers_.find(section);
  return it == controllers_.end() ? nullptr : it->second.data();
}

void StepsSections::showSections() {
  if (shown_ || !tabs_) return;
  shown_ = true;
  for (const auto& name : names_)
    if (StepViewController* c = controller(name)) {
      tabs_->addTab(c, c->icon(), QString::fromStdString(name));
    }
}

void StepsSections::hideSections() {
  if (!shown_ || !tabs_) return;
  shown_ = false;
  for (const auto& name : names_)
    if (StepViewController* c = controller(name)) {
      const int i = tabs_->indexOf(c);
      if (i >= 0) tabs_->removeTab(i);
      // removeTab() does not delete the page. Clearing the parent keeps the tab widget from
      // destroying the controller later, so showSections() can add it again.
      c->setParent(nullptr);
    }
}

void StepsSections::selectStepSection(const std::string& section) {
  if (!tabs_) return;
  if (section == "ID") {
    tabs_->setCurrentIndex(0);
    return;
  }
  for (size_t i = 0; i < names_.size(); ++i)
    if (names_[i] == section) {
      // A section whose tab is not currently added is skipped, as is an unknown name.
      if (StepViewController* c = controller(section); c && tabs_->indexOf(c) >= 0) tabs_->setCurrentWidget(c);
      return;
    }
}

void StepsSections::setSectionCurrentStep(TaxStepDocument* page, const std::string& section) {
  if (StepViewController* c = controller(section)) c->setCurrentStepDocument(page);
}

void StepsSections::moveNext(const std::string& section) {
  if (steps_) steps_->moveNext(section);
}

void StepsSections::movePrevious(const std::string& section) {
  if (steps_) steps_->movePrevious(section);
}

StepCommands StepsSections::commands() {
  StepCommands c = commands_;
  // A print command set through setCommands() wins over the shell's hook. The result is a copy, so
  // the fallback is worked out at each call and never stored.
  if (!c.print && ShellHooks::shared().printReturn)
    c.print = [](QWidget* parent, DocumentImpl& doc) { ShellHooks::shared().printReturn(parent, doc, ""); };
  return c;
}

void StepsSections::tabSelected(int index) {
  if (!tabs_ || index < 0) return;
  auto* c = qobject_cast<StepViewController*>(tabs_->widget(index));
  // Accepts only this object's own controllers; other pages in the same tab widget are ignored.
  if (!c || controller(c->sectionName()) != c) return;
  if (c->stepViewAvailable()) c->updateViewLayout();
}

void StepsSections::refreshIcon(StepViewController* c) {
  if (!tabs_) return;
  // The index is -1 while the tabs are hidden. Nothing is lost then, because showSections() asks
  // for the icon afresh.
  const int i = tabs_->indexOf(c);
  if (i >= 0) tabs_->setTabIcon(i, c->icon());
}

}  // namespace ld
