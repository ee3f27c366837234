#include "engine/documents/DocumentImpl.h"

#include "engine/documents/OverrideFiling.h"
#include "engine/elements/PageDocument.h"
#include "helperkit/DCNGen.h"
#include "options/OptionsMgr.h"
#include "savefile/Loadable.h"
#include "savefile/ReturnData.h"
#include "savefile/Saveable.h"

namespace ld {

// ---- saving and loading ------------------------------------------------------------------------

void DocumentImpl::ensureDCN() {
  std::string dcn = systemText("DCN");
  std::string efile = preparerEfileNumber_ ? preparerEfileNumber_() : std::string();
  std::string upper = efile;
  for (char& c : upper)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  // A number is made only with a preparer's number to make it from.
  if (!efile.empty() && (dcn.size() != 13 || dcn.compare(0, 5, upper) != 0))
    dcn = DCNGen::dcnFromSin(sin(), efile);
  if (consts_->isValidToSet("DCN", dcn)) noteEnvironmentChange();
  consts_->setSystemValue("DCN", dcn);
  setDirty(true);
}

void DocumentImpl::save(Saveable& cursor) {
  ensureDCN();
  saveDataToSaveable(cursor);
}

void DocumentImpl::saveDataToSaveable(Saveable& cursor) {
  cursor.startNewReturn();
  for (const auto& [name, text] : consts_->constantsToSave())
    if (name != "FormsVersion") cursor.addEnvironmentValue(name, text);
  cursor.addEnvironmentValue("FormsVersion", OptionsMgr::formsVersion());
  for (const auto& [name, form] : formSet_) {
    bool visible = mainUI_ ? mainUI_->isFormVisibleInTabs(name) : true;
    cursor.startFormDataInTab(name, visible, form->includedThroughStep());
    form->saveCopy(cursor, -1);
    cursor.endFormData();
  }
  if (steps_) steps_->saveSteps(cursor);
}

void DocumentImpl::loadFormFrom(const std::string& formName, Loadable& cursor) {
  FormDocElement* form = findForm(formName);
  if (!form) return;
  cursor.startFormData(formName);
  form->loadCopy(cursor, 0);
  cursor.endFormData();
  // Forms read without views do not file their overrides themselves: file every cell read
  // back as overridden in the registry that typing the override files it in.
  for (const auto& [copy, pages] : form->innerElements())
    for (const auto& [pageName, page] : pages) {
      if (!page) continue;
      for (const auto& [cellName, cell] : page->elements()) {
        if (!cell || !cell->overRidden()) continue;
        bool legitimate = false;
        if (!filesOverride(*cell, &legitimate)) continue;
        addOverriddenCell(cell->registryFormName(), pageName,
                          cellName, page.get(), legitimate);
      }
    }
  // The program's date does not change while it runs: asked of the system once, not per form.
  static const std::string released = softwareReleaseDate();
  setAppSystemValue("SoftwareReleaseDate", released);
}

}  // namespace ld
