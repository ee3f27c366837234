/*
 * Shows the returns to print and the available print formats, lets the user mark which formats to
 * use and which go to PDF, and runs the printing. The marks live in printFormatInfoArr_, whose
 * entries match the rows of the format table by index; edits in the table are copied there through
 * formatItemChanged, and printReturns works from that array. The marks are read from the options
 * when the dialog is built and saved again when printing starts, so cancelling leaves the options
 * as they were.
 */
#include "app/printing/PrintDialog.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

#include "app/dialogs/ActivityIndicatorController.h"
#include "app/printing/PrintTexts.h"
#include "engine/documents/DocumentImpl.h"

namespace ld {

namespace {

QString t(const char* id) { return printText(kPrintDialogPage, id); }

// Without the user-checkable flag the check box is still drawn, because a check state is set, but
// a click does not change it.
QTableWidgetItem* checkItem(bool on, bool editable) {
  auto* item = new QTableWidgetItem;
  Qt::ItemFlags flags = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
  if (editable) flags |= Qt::ItemIsUserCheckable;
  item->setFlags(flags);
  item->setCheckState(on ? Qt::Checked : Qt::Unchecked);
  return item;
}

QTableWidgetItem* textItem(const std::string& s) {
  auto* item = new QTableWidgetItem(QString::fromStdString(s));
  item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
  return item;
}

}  // namespace

// Printed and Cancelled have no text of their own and give an empty string. NothingToPrint has its
// own wording and the remaining outcomes count as failed; the format's name is filled into the
// text.
QString printProblemText(ReturnPrinter::Outcome outcome, const std::string& name) {
  if (outcome == ReturnPrinter::Outcome::Printed || outcome == ReturnPrinter::Outcome::Cancelled) return QString();
  return t(outcome == ReturnPrinter::Outcome::NothingToPrint ? "nothing" : "failed").arg(QString::fromStdString(name));
}

// Uses the formats of a new FormatterCollection; the other constructor does the work and takes a
// list from the caller.
PrintDialogCtrl::PrintDialogCtrl(QWidget* parent) : PrintDialogCtrl(FormatterCollection().formatCollection(), parent) {}

PrintDialogCtrl::PrintDialogCtrl(std::vector<PrintFormatPtr> formats, QWidget* parent)
    : QDialog(parent), printFormats_(std::move(formats)) {
  setObjectName(kPrintDialogPage);
  setWindowTitle(t("windowTitle"));
  printFormatsFromOptions_ = getFormatsSelectedFromOptions();
  // Needs both the formats and the selection saved in the options, so it comes after they are set
  // and before the table is filled.
  printFormatInfoArr_ = PrintSelection::rowsFor(printFormats_, printFormatsFromOptions_);

  tableReturns_ = new QTableWidget(0, 3, this);
  tableReturns_->setObjectName("tableReturns");
  tableReturns_->setHorizontalHeaderLabels({t("colPrint"), t("colBN"), t("colName")});
  tablePrintFormats_ = new QTableWidget(0, 3, this);
  tablePrintFormats_->setObjectName("tablePrintFormats");
  tablePrintFormats_->setHorizontalHeaderLabels({t("colUse"), t("colFormat"), t("colPdf")});
  for (QTableWidget* table : {tableReturns_, tablePrintFormats_}) {
    table->verticalHeader()->hide();
    // The last column takes up the spare width, so the loop below stops one short: with three
    // columns, 0 and 1 are fitted to their contents.
    table->horizontalHeader()->setStretchLastSection(true);
    // Column titles are never cut, in either language.
    for (int c = 0; c + 1 < table->columnCount(); ++c)
      table->horizontalHeader()->setSectionResizeMode(c, QHeaderView::ResizeToContents);
    table->setSelectionMode(QAbstractItemView::SingleSelection);
  }
  tableReturns_->setMaximumHeight(90);
  print_ = new QPushButton(t("Print"), this);
  print_->setObjectName("Print");
  print_->setDefault(true);
  cancel_ = new QPushButton(t("Cancel"), this);
  cancel_->setObjectName("Cancel");

  auto* buttons = new QHBoxLayout;
  buttons->addStretch();
  buttons->addWidget(cancel_);
  buttons->addWidget(print_);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(tableReturns_);
  layout->addWidget(tablePrintFormats_);
  layout->addLayout(buttons);
  resize(460, 420);

  // Filled before itemChanged is connected, so building the rows does not count as an edit by the
  // user.
  fillFormatTable();
  connect(tablePrintFormats_, &QTableWidget::itemChanged, this, &PrintDialogCtrl::formatItemChanged);
  connect(print_, &QPushButton::clicked, this, [this] { printReturns(); });
  connect(cancel_, &QPushButton::clicked, this, &PrintDialogCtrl::cancelPrinting);
}

// Adds the return to the array and to the end of the table together, which keeps their indexes
// equal.
void PrintDialogCtrl::addReturn(const PrintReturnInfo& info) {
  returnsInfoArr_.push_back(info);
  const int row = tableReturns_->rowCount();
  tableReturns_->insertRow(row);
  tableReturns_->setItem(row, 0, checkItem(info.printIt, false));  // shown only
  tableReturns_->setItem(row, 1, textItem(info.sin));
  tableReturns_->setItem(row, 2, textItem(info.totalName));
}

void PrintDialogCtrl::fillFormatTable() {
  // Placing items can raise itemChanged. While this flag is set, formatItemChanged ignores the
  // signal, so a half-built table is not written back to the array it is built from.
  filling_ = true;
  tablePrintFormats_->setRowCount(static_cast<int>(printFormatInfoArr_.size()));
  for (int i = 0; i < static_cast<int>(printFormatInfoArr_.size()); ++i) {
    const auto& r = printFormatInfoArr_[i];
    tablePrintFormats_->setItem(i, 0, checkItem(r.useIt, true));
    tablePrintFormats_->setItem(i, 1, textItem(r.formatName));
    tablePrintFormats_->setItem(i, 2, checkItem(r.printToPdfOpt, true));
  }
  filling_ = false;
}

// Carries a changed mark from the table to the array. Column 0 is the use mark and column 2 the
// PDF mark; a change in column 1, the name, has no effect. The row is checked against the array
// before it is used as an index.
void PrintDialogCtrl::formatItemChanged(QTableWidgetItem* item) {
  if (filling_ || !item) return;
  const int row = item->row();
  if (row < 0 || row >= static_cast<int>(printFormatInfoArr_.size())) return;
  const bool on = item->checkState() == Qt::Checked;
  if (item->column() == 0) printFormatInfoArr_[row].useIt = on;
  else if (item->column() == 2) printFormatInfoArr_[row].printToPdfOpt = on;
}

// Changes just the check marks in the table; the array follows through itemChanged and
// formatItemChanged. A row outside the array is ignored.
void PrintDialogCtrl::setRowMarks(int row, bool use, bool toPdf) {
  if (row < 0 || row >= static_cast<int>(printFormatInfoArr_.size())) return;
  tablePrintFormats_->item(row, 0)->setCheckState(use ? Qt::Checked : Qt::Unchecked);
  tablePrintFormats_->item(row, 2)->setCheckState(toPdf ? Qt::Checked : Qt::Unchecked);
}

std::vector<ReturnPrinter::JobResult> PrintDialogCtrl::printReturns() {
  // Saved before anything is printed, so the choice is kept whatever the printing brings, even
  // when there is no document.
  setFormatsSelectedToOptions();
  std::vector<ReturnPrinter::JobResult> results;
  if (docToPrint_) {
    ActivityIndicatorController sheet(this);
    // The progress sheet opens at the first progress report, so a run that reports nothing does
    // not flash a window.
    bool shown = false;
    auto progress = [&](const std::string& top, const std::string& bottom) {
      if (!shown) {
        sheet.showIndicatorDialog();
        shown = true;
      }
      sheet.updateTopLabel((t("printing") + " " + QString::fromStdString(top)).toStdString());
      // An empty bottom text clears the label; otherwise the text is put into the pages wording.
      sheet.updateBottomLabel(bottom.empty() ? std::string() : t("pages").arg(QString::fromStdString(bottom)).toStdString());
      // Printing keeps this function busy, so waiting events are run here to let the labels
      // repaint. User input is held back, which keeps a second click on Print from starting
      // another run inside this one.
      QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    };
    results = ReturnPrinter::printFormats(*docToPrint_, printFormatInfoArr_, printFormats_, progress);
    // Closed only if it was opened, and before any alert appears.
    if (shown) sheet.closeIndicatorDialog();
  }
  QStringList problems;
  for (const auto& r : results)
    if (r.outcome != ReturnPrinter::Outcome::Printed) problems << printProblemText(r.outcome, r.formatName);
  if (!problems.isEmpty()) printAlert(problems.join("\n"));
  // The dialog closes as accepted whatever the outcomes were; a caller that needs them must look
  // at the returned results.
  accept();
  return results;
}

void PrintDialogCtrl::cancelPrinting() { reject(); }

}  // namespace ld
