#pragma once
// Sets the shell's printing hooks (print dialog, printing forms at once, the paginated print
// view, the print-format editor) and the barcode images of printed pages.
#include <QImage>

namespace ld {

class Document;

void installPrintingHooks();
// The PDF file and printer dialogs of the print jobs (the program installs them; tests do not).
void installPrintChoosers();
// The barcode image of a return's index, from its barcode item (none when it has none).
QImage printingBarcodeImage(Document* doc, int index, bool printing);

}  // namespace ld
