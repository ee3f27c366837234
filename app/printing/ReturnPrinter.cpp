/*
 * Turns the user's chosen formats into print jobs. The stored option is parsed into rows; for each
 * used row, printFormats finds the format, viewForFormat gathers the pages of the loaded forms,
 * and printReturn sends them to a PDF file or the printer. Choosers, the file opener and the
 * printer live in function-local statics shared by all jobs, so a change to one affects later jobs
 * as well.
 */
#include "app/printing/ReturnPrinter.h"

#include "app/printing/PrintTexts.h"
#include "app/shell/ShellHooks.h"

#include <iostream>
#include <map>
#include <set>

#include <QDesktopServices>
#include <QPrinter>
#include <QPrinterInfo>
#include <QUrl>

#include "engine/documents/DocumentImpl.h"
#include "engine/elements/FormDocElement.h"
#include "engine/elements/GenHelper.h"
#include "engine/views/PagePrinter.h"
#include "engine/views/PageView.h"
#include "foundation/FileNames.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace fs = std::filesystem;

namespace ld {

// ---- the stored selection ----------------------------------------------------------------

namespace PrintSelection {

// Unused rows leave no trace, and the PDF mark is not written: CRA and Client used, Office not,
// gives "CRA.YES#Client.YES". With no row used the text is empty, which rowsFor treats as nothing
// stored.
std::string textFor(const std::vector<PrintFormatInfo>& rows) {
  std::string out;
  for (const auto& r : rows) {
    if (!r.useIt) continue;
    if (!out.empty()) out += "#";
    out += r.formatName + "." + "YES";
  }
  return out;
}

namespace {
// Keeps empty pieces, so n separators give n + 1 pieces: "a##b" becomes "a", "" and "b".
std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    const size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}
}  // namespace

// The YES mark lands in printToPdfOpt, while useIt is true for every entry; rowsFor reads the mark
// from there. A part that does not split into exactly two pieces is left out.
std::vector<PrintFormatInfo> parse(const std::string& text) {
  std::vector<PrintFormatInfo> out;
  if (text.empty()) return out;
  for (const auto& part : split(text, '#')) {
    const auto f = split(part, '.');
    if (f.size() == 2) out.emplace_back(f[0], f[1] == "YES", true);
  }
  return out;
}

std::vector<PrintFormatInfo> rowsFor(const std::vector<PrintFormatPtr>& formats,
                                     const std::vector<PrintFormatInfo>& stored) {
  std::vector<PrintFormatInfo> rows;
  for (const auto& f : formats) {
    bool use = false;
    if (stored.empty()) {
      use = f->formatName == FormatterCollection::kDefaultName;
    } else {
      // There is no break, so the last of several entries with the same name decides. A format
      // without an entry stays unused, and an entry without a format gets no row.
      for (const auto& s : stored)
        if (s.formatName == f->formatName) use = s.printToPdfOpt;
    }
    rows.emplace_back(f->formatName, true, use);
  }
  return rows;
}

std::vector<PrintFormatInfo> fromOptions() { return parse(OptionsMgr::printFormatsSelected()); }

void toOptions(const std::vector<PrintFormatInfo>& rows) { OptionsMgr::setPrintFormatsSelected(textFor(rows)); }

}  // namespace PrintSelection

// ---- pages -------------------------------------------------------------------------------

namespace {

// Returns a reference to one static object, which setFileOpener assigns through. An empty function
// means the desktop's viewer is used.
ReturnPrinter::FileOpener& fileOpener() {
  static ReturnPrinter::FileOpener opener;
  return opener;
}

}  // namespace

void ReturnPrinter::setFileOpener(FileOpener opener) { fileOpener() = std::move(opener); }

namespace {
ReturnPrinter::PdfChooser& pdfChooser() {
  static ReturnPrinter::PdfChooser chooser;
  return chooser;
}
ReturnPrinter::PrinterChooser& printerChooser() {
  static ReturnPrinter::PrinterChooser chooser;
  return chooser;
}
// Does nothing when the shell has set no status hook.
void confirm(const std::string& text) {
  if (auto& status = ShellHooks::shared().showStatus) status(text);
}
}  // namespace

void ReturnPrinter::setChoosers(PdfChooser pdf, PrinterChooser printer) {
  pdfChooser() = std::move(pdf);
  printerChooser() = std::move(printer);
}

// A page for which no view can be built is skipped, so the result can be shorter than the form's
// page list. The views are made from raw page pointers, so keep the document alive while they are
// in use.
std::vector<PrintPagePtr> ReturnPrinter::printablePages(DocumentImpl& doc, FormDocElement& form, bool printAlways) {
  std::vector<PrintPagePtr> out;
  for (PageDocument* page : form.getPrintablePages(printAlways)) {
    auto spec = GenHelper::shared().buildPageView(doc, page->name(), page->instance(), &form);
    if (!spec) continue;
    out.push_back(std::make_shared<PrintPage>(std::make_unique<PageView>(page, spec)));
  }
  return out;
}

namespace {

// Counts below 1 still give one copy. The whole set is handed over once per copy, so 3 pages in 2
// copies go in as 1 2 3 1 2 3; the page objects are shared, not cloned.
void addCopies(TaxReturnViewForPrinting& view, const std::vector<PrintPagePtr>& pages, int copies) {
  for (int i = 0; i < std::max(1, copies); ++i) view.addPageDocsToPrint(pages);
}

}  // namespace

// The sequence, not the format, sets the order, and a form missing from either is not printed. A
// name repeated in the sequence counts once.
std::unique_ptr<TaxReturnViewForPrinting> ReturnPrinter::viewForFormat(DocumentImpl& doc, const PrintFormat& format,
                                                                       const std::vector<std::string>& sequence) {
  auto view = std::make_unique<TaxReturnViewForPrinting>();
  const auto choices = format.printableFormsWithPrintOption();
  std::set<std::string> done;
  for (const auto& name : sequence) {
    auto c = choices.find(name);
    if (c == choices.end() || !done.insert(name).second) continue;
    // findForm is asked for loaded forms and no others; the rest are passed over.
    FormDocElement* form = doc.loadedForms().count(name) ? doc.findForm(name) : nullptr;
    if (!form || c->second.printChoice == PrintFormat::kNever) continue;
    const bool always = c->second.printChoice == PrintFormat::kAlways;
    addCopies(*view, printablePages(doc, *form, always), c->second.noOfCopies);
  }
  return view;
}

// The format supplies copies and nothing else here: its "Never" is not looked at, since the forms
// were asked for by name, and every page is requested. A form the format lacks gets one copy.
std::unique_ptr<TaxReturnViewForPrinting> ReturnPrinter::viewForForms(DocumentImpl& doc,
                                                                      const std::vector<std::string>& forms,
                                                                      const PrintFormat* format,
                                                                      const std::vector<std::string>& sequence) {
  auto view = std::make_unique<TaxReturnViewForPrinting>();
  const std::set<std::string> wanted(forms.begin(), forms.end());
  const auto choices = format ? format->printableFormsWithPrintOption() : std::map<std::string, PrintChoiceInf>();
  std::vector<std::string> order;
  std::set<std::string> seen;
  // Sequence order first, then the leftovers: with the sequence A, B, C and the forms C, X, A, the
  // result is A, C, X. The shared set keeps a form given twice from printing twice.
  for (const auto& n : sequence)
    if (wanted.count(n) && seen.insert(n).second) order.push_back(n);
  for (const auto& n : forms)  // forms the sequence lacks follow, as given
    if (seen.insert(n).second) order.push_back(n);
  for (const auto& name : order) {
    FormDocElement* form = doc.loadedForms().count(name) ? doc.findForm(name) : nullptr;
    if (!form) continue;
    auto c = choices.find(name);
    addCopies(*view, printablePages(doc, *form, true), c == choices.end() ? 1 : c->second.noOfCopies);
  }
  return view;
}

std::string ReturnPrinter::safeName(std::string name) { return safeFileName(name, '-'); }

std::string ReturnPrinter::fileNameFor(DocumentImpl& doc, const std::string& suffix) {
  return safeName(doc.lastName() + doc.documentDisplayID() + "_" + suffix);
}

namespace {

// One printer for the whole run, so the name and settings chosen for a job carry over to the next.
// It is built at first use because QPrinter needs the application object to exist.
QPrinter& sharedPrinter() {
  static QPrinter printer(QPrinter::HighResolution);
  return printer;
}

}  // namespace

// The result starts as Failed, so each early return that sets no outcome reports a failure; the
// path is filled for a written PDF alone.
ReturnPrinter::JobResult ReturnPrinter::printReturn(TaxReturnViewForPrinting& view, bool toPdf,
                                                    const std::string& fileName) {
  JobResult r;
  if (view.totalPages() == 0 || view.pageViews().empty()) {
    r.outcome = Outcome::NothingToPrint;
    return r;
  }
  if (toPdf) {
    const fs::path folder = OptionsMgr::pdfFileFolder();
    std::error_code ec;
    // The error-code form does not throw. A folder that could not be made shows up later, when the
    // file cannot be written.
    if (!folder.empty()) fs::create_directories(folder, ec);
    const std::string name = safeName(fileName) + ".pdf";
    fs::path path = folder / name;
    // Goes on only if the path is the folder plus one plain file name; an empty folder setting
    // ends the job as Failed.
    if (folder.empty() || path.parent_path() != folder || path.filename() != name) {
      logger("printing").warn("Couldn't complete print operation: no PDF folder for {}", name);
      return r;
    }
    if (pdfChooser()) {
      auto chosen = pdfChooser()(path.string());
      if (!chosen || chosen->empty()) {
        r.outcome = Outcome::Cancelled;
        return r;
      }
      path = *chosen;
      // The ending is added, not exchanged: "return" becomes "return.pdf" and "return.txt" becomes
      // "return.txt.pdf".
      if (path.extension() != ".pdf") path += ".pdf";
    }
    // The writer's own answer is not enough: the file must also exist and hold something. The
    // checks run left to right, so the disk is looked at after a reported success.
    if (!PagePrinter::writePdf(QString::fromStdString(path.string()), view.pageViews()) ||
        !fs::is_regular_file(path, ec) || fs::file_size(path, ec) == 0) {
      logger("printing").warn("Couldn't complete print operation: {} was not written", path);
      return r;
    }
    r.outcome = Outcome::Printed;
    r.path = path.string();
    confirm(printText(kPrintDialogPage, "pdfWritten").arg(QString::fromStdString(r.path)).toStdString());
    // A set opener takes the place of the desktop's viewer. Trouble showing the file is logged at
    // most and the outcome stays Printed, since the file exists.
    if (fileOpener()) fileOpener()(r.path);
    else if (!QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(r.path))))
      logger("printing").warn("Couldn't display the generated PDF file");
    return r;
  }
  QPrinter& printer = sharedPrinter();
  if (printer.printerName().isEmpty()) {
    const QPrinterInfo def = QPrinterInfo::defaultPrinter();
    if (def.isNull()) {
      logger("printing").warn("Couldn't complete print operation: no printer is set up");
      return r;
    }
    printer.setPrinterName(def.printerName());
  }
  printer.setOutputFormat(QPrinter::NativeFormat);
  printer.setDocName(QString::fromStdString(fileName));
  // Asked after the default name is filled in, so the user's choice has the last word.
  if (printerChooser() && !printerChooser()(printer)) {
    r.outcome = Outcome::Cancelled;
    return r;
  }
  if (!view.print(printer)) {
    logger("printing").warn("Couldn't complete print operation");
    return r;
  }
  r.outcome = Outcome::Printed;
  // The name is read from the printer again because the chooser may have changed it.
  confirm(printText(kPrintDialogPage, "sentToPrinter").arg(printer.printerName()).toStdString());
  return r;
}

// A failed or cancelled job does not stop the rows after it, but an exception does: the results so
// far are kept and one Failed entry is added under the name of the job in progress. Rows that are
// unused or whose format is gone give no result, so the list can be shorter than the rows.
std::vector<ReturnPrinter::JobResult> ReturnPrinter::printFormats(DocumentImpl& doc,
                                                                  const std::vector<PrintFormatInfo>& rows,
                                                                  const std::vector<PrintFormatPtr>& formats,
                                                                  const Progress& progress) {
  std::vector<JobResult> results;
  std::string current;
  try {
    const auto sequence = FormatterCollection::printSequence();
    for (const auto& row : rows) {
      if (!row.useIt) continue;
      PrintFormatPtr format;
      for (const auto& f : formats)
        if (f->formatName == row.formatName) {
          format = f;
          break;
        }
      if (!format) continue;
      current = format->formatName;
      // Reported twice per job: the name before the pages are gathered, then again with their
      // number.
      if (progress) progress(format->formatName, "");
      auto view = viewForFormat(doc, *format, sequence);
      if (progress) progress(format->formatName, std::to_string(view->totalPages()));
      JobResult r = printReturn(*view, row.printToPdfOpt, fileNameFor(doc, format->formatName));
      r.formatName = format->formatName;
      results.push_back(r);
    }
  } catch (const std::exception& e) {
    logger("printing").warn("Couldn't print the return ({})", e.what());
    // The name is empty when the exception came before the first format was found.
    JobResult failed;
    failed.formatName = current;
    results.push_back(failed);
  }
  return results;
}

}  // namespace ld
