#pragma once
// Texts of the printing windows, through the dialogs' text tables (English and French).
#include <string>

#include <QString>

class QWidget;

namespace ld {

inline constexpr const char* kPrintDialogPage = "PrintDia";
inline constexpr const char* kPrintFormatPage = "PrintFormatDia";
inline constexpr const char* kPrintPreviewPage = "PrintPreview";

// Registers the built-in texts once.
void registerPrintingTexts();
QString printText(const char* page, const char* id);

// How the printing windows tell the user of a failure (a warning box unless replaced).
using PrintAlert = void (*)(QWidget* parent, const QString& text);
void setPrintAlertHandler(PrintAlert handler);
void printAlert(QWidget* parent, const QString& text);

}  // namespace ld
