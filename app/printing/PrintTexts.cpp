/*
 * Holds the English and French texts of the print dialog, the format editor and the preview, and
 * looks them up by page and id. The table is handed to DialogTexts at the first lookup or by an
 * explicit call to registerPrintingTexts, whichever comes first, so callers of printText need no
 * set-up of their own.
 */
#include "app/printing/PrintTexts.h"

#include "app/dialogs/DialogTexts.h"
#include "app/dialogs/Localization.h"

namespace ld {

namespace {

// Each row is page, id, English, French. The page is part of the key, as "windowTitle" stands
// under all three. Markers such as %1 are filled with QString::arg by the caller, so both
// languages need the same ones: "pageOf" with 2 and 5 reads "Page 2 of 5" or "Page 2 de 5". The
// ids "Always", "Never", "IfSelected", "UserDefined" and "PreDefined" are spelled like the
// constants in PrintFormats.h; change them together.
const DialogTexts::BuiltIn kTexts[] = {
    {kPrintDialogPage, "windowTitle", "Print", "Imprimer"},
    {kPrintDialogPage, "returnsTitle", "Return", "Déclaration"},
    {kPrintDialogPage, "colBN", "Business number", "Numéro d'entreprise"},
    {kPrintDialogPage, "colName", "Corporation", "Société"},
    {kPrintDialogPage, "colPrint", "Print", "Imprimer"},
    {kPrintDialogPage, "colUse", "Use", "Utiliser"},
    {kPrintDialogPage, "colFormat", "Print format", "Format d'impression"},
    {kPrintDialogPage, "colPdf", "To PDF", "En PDF"},
    {kPrintDialogPage, "Print", "Print", "Imprimer"},
    {kPrintDialogPage, "Cancel", "Cancel", "Annuler"},
    {kPrintDialogPage, "printing", "Printing", "Impression"},
    {kPrintDialogPage, "pages", "%1 pages", "%1 pages"},
    {kPrintDialogPage, "failed", "The print format \"%1\" could not be printed.",
     "Le format d'impression « %1 » n'a pas pu être imprimé."},
    {kPrintDialogPage, "nothing", "The print format \"%1\" has no page to print for this return.",
     "Le format d'impression « %1 » n'a aucune page à imprimer pour cette déclaration."},
    {kPrintDialogPage, "pdfWritten", "PDF file written: %1", "Fichier PDF écrit : %1"},
    {kPrintDialogPage, "sentToPrinter", "Sent to the printer %1", "Envoyée à l'imprimante %1"},
    {kPrintDialogPage, "choosePdf", "Print to a PDF file", "Imprimer dans un fichier PDF"},
    {kPrintFormatPage, "windowTitle", "Print formats", "Formats d'impression"},
    {kPrintFormatPage, "UserDefined", "User-defined", "Définis par l'utilisateur"},
    {kPrintFormatPage, "PreDefined", "Predefined", "Prédéfinis"},
    {kPrintFormatPage, "formatName", "Name", "Nom"},
    {kPrintFormatPage, "createNew", "New", "Nouveau"},
    {kPrintFormatPage, "copyBtn", "Copy", "Copier"},
    {kPrintFormatPage, "saveBtn", "Save", "Enregistrer"},
    {kPrintFormatPage, "deleteBtn", "Delete", "Supprimer"},
    {kPrintFormatPage, "renameBtn", "Rename", "Renommer"},
    {kPrintFormatPage, "SelectAll", "Select all", "Tout sélectionner"},
    {kPrintFormatPage, "UnSelectAll", "Unselect all", "Tout désélectionner"},
    {kPrintFormatPage, "Col1", "Jurisdiction", "Juridiction"},
    {kPrintFormatPage, "Col2", "Form", "Formulaire"},
    {kPrintFormatPage, "Col3", "Print", "Impression"},
    {kPrintFormatPage, "Col4", "Copies", "Copies"},
    {kPrintFormatPage, "Always", "Always", "Toujours"},
    {kPrintFormatPage, "Never", "Never", "Jamais"},
    {kPrintFormatPage, "IfSelected", "If selected", "Si sélectionné"},
    {kPrintFormatPage, "saveFailed", "The print formats could not be saved.",
     "Les formats d'impression n'ont pas pu être enregistrés."},
    {kPrintFormatPage, "saveChangesQuestion", "Save the changes to the print formats?",
     "Enregistrer les modifications des formats d'impression ?"},
    {kPrintPreviewPage, "windowTitle", "Print preview", "Aperçu avant impression"},
    {kPrintPreviewPage, "format", "Print format", "Format d'impression"},
    {kPrintPreviewPage, "previous", "Previous", "Précédente"},
    {kPrintPreviewPage, "next", "Next", "Suivante"},
    {kPrintPreviewPage, "pageOf", "Page %1 of %2", "Page %1 de %2"},
    {kPrintPreviewPage, "noPage", "No page to print", "Aucune page à imprimer"},
};

}  // namespace

// The static's initializer runs at the first call and is skipped afterwards, also when several
// threads arrive at once. Should it throw, the next call tries again.
void registerPrintingTexts() {
  static const bool done = [] {
    DialogTexts::addBuiltIns(kTexts);
    return true;
  }();
  (void)done;
}

// DialogTexts::text takes the id before the page, the reverse of this function. Both are plain
// strings, so a swap would still compile.
QString printText(const char* page, const char* id) {
  registerPrintingTexts();
  return QString::fromStdString(DialogTexts::text(id, page));
}

// Looks up no id: the caller passes a finished text, with its markers already filled.
void printAlert(const QString& text) { TaxMessageBox::showErrorText(text); }

}  // namespace ld
