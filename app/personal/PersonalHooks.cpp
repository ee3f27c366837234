/*
 * Connects the shell's filing-information hook to the dialog, wrapping the shell's document as a
 * personal return.
 */
#include "app/personal/PersonalHooks.h"

#include "app/personal/DocumentPersonalReturn.h"
#include "app/personal/FilingInfoDialogs.h"
#include "app/shell/ShellHooks.h"

namespace ld {

void installPersonalHooks() {
  ShellHooks::shared().showNetOrEfileInfo = [](QWidget* parent, DocumentImpl& doc, const std::string& path,
                                               bool isMrq) {
    // This adapter lives for one call, so nothing may keep a pointer to it afterwards.
    DocumentPersonalReturn personal(doc);
    return NetFileInfoCtrl::showNetOrEfileInfo(personal, path, isMrq, parent);
  };
}

}  // namespace ld
