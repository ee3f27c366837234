#pragma once
// Printing a return with print formats: the rows of the print dialog and their stored
// selection, the pages of a return for a format, and one print job to a PDF file in the
// PDF folder or to the printer.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/printing/PrintFormats.h"
#include "app/printing/TaxReturnViewForPrinting.h"

class QPrinter;

namespace ld {

class DocumentImpl;
class FormDocElement;

struct PrintFormatInfo {
  PrintFormatInfo() = default;
  PrintFormatInfo(std::string name, bool toPdf, bool use) : formatName(std::move(name)), printToPdfOpt(toPdf), useIt(use) {}
  std::string formatName;
  bool printToPdfOpt = true;  // to a PDF file instead of the printer
  bool useIt = false;
};

struct PrintReturnInfo {
  PrintReturnInfo() = default;
  PrintReturnInfo(std::string id, std::string name, bool print) : sin(std::move(id)), totalName(std::move(name)), printIt(print) {}
  std::string sin;
  std::string totalName;
  bool printIt = true;
};

// The option "PrintFormatsSelected": "name.YES" per used format, joined by "#".
namespace PrintSelection {
std::string textFor(const std::vector<PrintFormatInfo>& rows);
std::vector<PrintFormatInfo> parse(const std::string& text);
// One row per format, PDF mark on; used as the stored selection says, else only "CRA".
std::vector<PrintFormatInfo> rowsFor(const std::vector<PrintFormatPtr>& formats,
                                     const std::vector<PrintFormatInfo>& stored);
std::vector<PrintFormatInfo> fromOptions();
void toOptions(const std::vector<PrintFormatInfo>& rows);
}  // namespace PrintSelection

class ReturnPrinter {
public:
  enum class Outcome { Printed, NothingToPrint, Failed, Cancelled };
  struct JobResult {
    std::string formatName;
    Outcome outcome = Outcome::Failed;
    std::string path;  // the PDF file, when one was written
  };
  using FileOpener = std::function<void(const std::string& path)>;
  // Where a written PDF file is shown (the desktop's viewer by default).
  static void setFileOpener(FileOpener opener);
  // The user's choice of the PDF file (the proposed path in the PDF folder given) and of the
  // printer; unset, the proposed file and the default printer are used without asking.
  // An empty answer, or false, cancels the job.
  using PdfChooser = std::function<std::optional<std::string>(const std::string& proposedPath)>;
  using PrinterChooser = std::function<bool(QPrinter& printer)>;
  static void setChoosers(PdfChooser pdf, PrinterChooser printer);
  // Called with each job's label and page count while printing (the progress sheet).
  using Progress = std::function<void(const std::string& top, const std::string& bottom)>;

  // The pages of a form: every copy, then its pages in catalogue order; all of them, or
  // only those whose print selector is on.
  static std::vector<PrintPagePtr> printablePages(DocumentImpl& doc, FormDocElement& form, bool printAlways);
  // The pages a format prints of a return, forms in the print sequence's order, each
  // form's pages repeated for its copies.
  static std::unique_ptr<TaxReturnViewForPrinting> viewForFormat(DocumentImpl& doc, const PrintFormat& format,
                                                                 const std::vector<std::string>& sequence);
  // The given forms, all their pages, copies as the format says.
  static std::unique_ptr<TaxReturnViewForPrinting> viewForForms(DocumentImpl& doc, const std::vector<std::string>& forms,
                                                                const PrintFormat* format,
                                                                const std::vector<std::string>& sequence);
  // Company name, business number, "_" and the suffix, as one plain file name.
  static std::string fileNameFor(DocumentImpl& doc, const std::string& suffix);
  static std::string safeName(std::string name);

  // One print job. To PDF: "<PDF folder>/<fileName>.pdf", then shown; answers the path.
  static JobResult printReturn(TaxReturnViewForPrinting& view, bool toPdf, const std::string& fileName);
  // The used rows, in order; formats that are gone are skipped.
  static std::vector<JobResult> printFormats(DocumentImpl& doc, const std::vector<PrintFormatInfo>& rows,
                                             const std::vector<PrintFormatPtr>& formats,
                                             const Progress& progress = nullptr);
};

}  // namespace ld
