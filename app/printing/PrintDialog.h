#pragma once
// The print dialog of a return: the return, and one row per stored print format with a
// mark to use it and one to send its job to a PDF file; Print prints one job per used
// format (remembering the choice), Cancel closes without printing.
#include <vector>

#include <QDialog>

#include "app/printing/ReturnPrinter.h"

class QPushButton;
class QTableWidget;
class QTableWidgetItem;

namespace ld {

class DocumentImpl;

// What the user is told of a job that did not print ("" for a printed one).
QString printProblemText(ReturnPrinter::Outcome outcome, const std::string& name);

class PrintDialogCtrl : public QDialog {
  Q_OBJECT
public:
  // The formats of the formats file.
  explicit PrintDialogCtrl(QWidget* parent = nullptr);
  PrintDialogCtrl(std::vector<PrintFormatPtr> formats, QWidget* parent);

  void setDocToPrint(DocumentImpl* doc) { docToPrint_ = doc; }
  void addReturn(const PrintReturnInfo& info);
  const std::vector<PrintFormatInfo>& printFormatInfoArr() const { return printFormatInfoArr_; }
  // Sets a row's marks (as a click on its check boxes does).
  void setRowMarks(int row, bool use, bool toPdf);

  void setFormatsSelectedToOptions() const { PrintSelection::toOptions(printFormatInfoArr_); }
  static std::vector<PrintFormatInfo> getFormatsSelectedFromOptions() { return PrintSelection::fromOptions(); }

  // Stores the selection, prints, tells the user of a job that failed, closes.
  std::vector<ReturnPrinter::JobResult> printReturns();
  void cancelPrinting();

  QTableWidget* tableReturns() const { return tableReturns_; }
  QTableWidget* tablePrintFormats() const { return tablePrintFormats_; }
  QPushButton* printButton() const { return print_; }

private:
  void fillFormatTable();
  void formatItemChanged(QTableWidgetItem* item);

  DocumentImpl* docToPrint_ = nullptr;
  std::vector<PrintReturnInfo> returnsInfoArr_;
  std::vector<PrintFormatInfo> printFormatInfoArr_;
  std::vector<PrintFormatPtr> printFormats_;
  std::vector<PrintFormatInfo> printFormatsFromOptions_;
  QTableWidget* tableReturns_;
  QTableWidget* tablePrintFormats_;
  QPushButton* print_;
  QPushButton* cancel_;
  bool filling_ = false;
};

}  // namespace ld
