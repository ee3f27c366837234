#pragma once
// Texts of the printing windows, through the dialogs' text tables (English and French).
#include <string>

#include <QString>

namespace ld {

inline constexpr const char* kPrintDialogPage = "PrintDia";
inline constexpr const char* kPrintFormatPage = "PrintFormatDia";
inline constexpr const char* kPrintPreviewPage = "PrintPreview";

// Registers the built-in texts once.
void registerPrintingTexts();
QString printText(const char* page, const char* id);

// How the printing windows tell the user of a failure: the program's error alert, the text
// as it stands.
void printAlert(const QString& text);

}  // namespace ld
