/*
 * Turns a cursor over saved returns into open documents, one pass of the loop per return. The
 * environment values go in first, because the already-open check and the choice of forms by
 * province work on the document they fill. Required forms are read before the other saved ones.
 * Linking and the application constants wait until the cursor has no more returns, and
 * recalculation until the loading scope has closed.
 */
#include "engine/documents/ReturnOpener.h"

#include <exception>
#include <iostream>
#include <set>

#include "engine/runtime/Constants.h"
#include "savefile/Loadable.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The exception ends here: the failure is kept as "form: reason" and the caller's loop moves on to
// the next form.
bool readForm(DocumentImpl& doc, const std::string& form, Loadable& cursor, OpenedReturns& out) {
  try {
    doc.loadFormFrom(form, cursor);
    return true;
  } catch (const std::exception& e) {
    logger("documents").warn("Could not read form {}: {}", form, e.what());
    out.failures.push_back(form + ": " + e.what());
    return false;
  }
}

}  // namespace

OpenedReturns openReturnsFromCursor(Loadable& cursor, const std::string& path, Documents& documents,
                                    const MainUIPtr& mainUI) {
  OpenedReturns out;
  auto catalogue = ServiceContainer::container().service<SuiteCatalogue>("FormsManager");
  {
    LoadingScope loading;
    while (cursor.startNextReturn()) {
      auto doc = std::make_shared<DocumentImpl>(mainUI);
      for (const auto& [name, text] : cursor.environmentValues())
        if (!Constants::isCredential(name)) doc->setAppSystemValue(name, text);  // no file brings a password
      if (documents.documentAlreadyOpen(*doc)) {
        out.alreadyOpen.push_back(doc);
        continue;
      }
      std::vector<std::string> saved = cursor.formNames(false);
      // Names already handled, successfully or not. With required forms A and B and saved names B
      // and C, the second loop loads C alone, so B is neither loaded nor reported twice.
      std::set<std::string> read;
      if (catalogue) {
        auto required = catalogue->requiredFormsForProvince(doc->province(), doc->nonResiProvince());
        doc->loadForms(required, false, false);
        for (const auto& entry : required) {
          readForm(*doc, entry->name(), cursor, out);
          read.insert(entry->name());
        }
        for (const auto& name : saved) {
          if (read.count(name)) continue;
          // A non-resident return also holds forms of its other province.
          auto entry = catalogue->formForProvince(doc->province(), name, doc->nonResiProvince());
          if (!entry) {
            // Reported like an unreadable form, so no caller saves over the file without it.
            logger("documents").warn("Form {} is not offered for the return's province: its values are not loaded", name);
            out.failures.push_back(name);
            continue;
          }
          doc->loadFormCopy(entry, 0, false, false);
          readForm(*doc, name, cursor, out);
          read.insert(name);
        }
      }
      documents.addNewReturn(doc);
      documents.setFileNameFor(doc->documentID(), path);
      out.opened.push_back(doc);
    }
    // Still inside the loading bracket, so a return just read is not marked changed.
    documents.initializeAll(cursor);
    for (const auto& doc : out.opened) documents.updateAppConstantsOf(*doc, true);
  }
  // The inner block has ended, so this runs outside the loading scope. If no return was added,
  // nothing is recalculated.
  if (!out.opened.empty()) documents.forceExecution(*out.opened.front());
  return out;
}

}  // namespace ld
