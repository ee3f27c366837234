#include "app/steps/StepsHooks.h"

#include <QTabWidget>
#include <QWidget>

#include "app/shell/ShellHooks.h"
#include "app/steps/StepsSections.h"

namespace ld {

void installStepsHooks() {
  ShellHooks::shared().stepSections = [](QWidget* returnView, QTabWidget* tabs, DocumentImpl& doc, bool show) {
    // One set of section views per return window; it lives as long as the window.
    auto* sections = returnView->findChild<StepsSections*>("stepsSections", Qt::FindDirectChildrenOnly);
    if (!sections) {
      if (!show) return;
      sections = new StepsSections(doc, tabs, returnView);
      sections->setObjectName("stepsSections");  // printing reaches the shell's hook through commands()
    }
    if (show)
      sections->showSections();
    else
      sections->hideSections();
  };
}

}  // namespace ld
