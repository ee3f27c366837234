/*
 * Feeds a Qt table view with figures read straight from a return's cells, with nothing cached
 * between calls. A view asks data(), which shifts the column to the numbering of objectValue();
 * that picks a label or hands a page and cell to amount(), which formats what number() reads. An
 * observer registered for the lifetime of the table turns update events into model resets, after
 * which the views ask again.
 */
#include "app/shell/SummaryTable.h"

#include <QPointer>

#include "app/dialogs/Localization.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/Events.h"
#include "helperkit/Helperkit.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

class SummaryObserver : public EventObserver {
public:
  explicit SummaryObserver(SummaryTableDataSource* s) : s_(s) {}
  void updateYourSelf(ScriptDocument& doc) override {
    // Events can come from another open return, so the document is compared by address first. The
    // QPointer turns null with the table, which drops an event reaching an observer that outlives
    // it.
    if (s_ && s_->taxDocument() && &doc == &s_->taxDocument()->scriptDocument()) s_->reload();
  }
  QPointer<SummaryTableDataSource> s_;
};

// The amount rows: label id, page, cell.
struct Row {
  const char* label;
  const char* page;
  const char* cell;
};
constexpr Row kRows[] = {
    {"summaryTableNetIncome", "T2_3", "Line300"},
    {"summaryTableTaxableIncome", "T2_3", "Line360"},
    {"summaryTableTotalPayable", "T2_8", "Line770"},
};
// The last row: the balance unpaid when the result is positive, else the refund.
constexpr const char* kResultPage = "T2_8";
constexpr const char* kBalanceCell = "T2_8_31";
constexpr const char* kRefundCell = "T2Refund";

}  // namespace

SummaryTableDataSource::SummaryTableDataSource(QObject* parent) : QAbstractTableModel(parent) {
  observer_ = std::make_shared<SummaryObserver>(this);
  EventManager::addUpdateEventObserver(observer_);
}

SummaryTableDataSource::~SummaryTableDataSource() { EventManager::removeUpdateEventObserver(observer_.get()); }

void SummaryTableDataSource::setTaxDocument(DocumentImpl* doc) {
  doc_ = doc;
  reload();
}

QString SummaryTableDataSource::label(const char* id) { return TaxLocalization::textForId(id, "ID"); }

int SummaryTableDataSource::numberOfRows() const { return doc_ ? 5 : 0; }

// A form missing from the return, a missing value and a nil one read as 0, so the table shows a
// zero amount and not a blank.
double SummaryTableDataSource::number(const char* page, const char* cell) const {
  if (!doc_ || !doc_->findFormName(page)) return 0;
  auto v = doc_->cellValueInCopy(page, 0, cell);
  return v && !v->isNil() ? v->doubleValue().toDouble() : 0;
}

QString SummaryTableDataSource::amount(const char* page, const char* cell) const {
  const Decimal rounded = Helperkit::roundedToPlaces(Decimal::fromDouble(number(page, cell)), 2);
  auto fmt = OptionsMgr::numberFormatter();
  return fmt ? QString::fromStdString(fmt->stringFromNumber(rounded.toDouble()))
             : QString::number(rounded.toDouble(), 'f', 0);
}

QString SummaryTableDataSource::objectValue(int column, int row) const {
  if (!doc_ || row < 0 || row >= numberOfRows()) return {};
  if (column == Quebec) return {};
  if (column != Labels && column != Federal) return {};
  if (row == 0) return column == Labels ? QString() : label("summaryTableColumnFederal");
  if (row <= 3) {
    // Row 0 is the header, so row 2 reads kRows[1], the taxable income.
    const Row& r = kRows[row - 1];
    return column == Labels ? label(r.label) : amount(r.page, r.cell);
  }
  // Exactly zero counts as not owing: a balance of 0 shows the refund label and the refund cell.
  const bool owing = number(kResultPage, kBalanceCell) > 0;
  if (column == Labels) return label(owing ? "summaryTableBalance" : "summaryTableRefund");
  return owing ? amount(kResultPage, kBalanceCell) : amount(kResultPage, kRefundCell);
}

void SummaryTableDataSource::reload() {
  beginResetModel();
  endResetModel();
}

int SummaryTableDataSource::rowCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : numberOfRows(); }

int SummaryTableDataSource::columnCount(const QModelIndex& parent) const { return parent.isValid() ? 0 : 2; }

QVariant SummaryTableDataSource::data(const QModelIndex& index, int role) const {
  if (!index.isValid()) return {};
  // Qt columns start at 0, so view column 1 asks for Federal (2); Quebec (3) lies past
  // columnCount().
  if (role == Qt::DisplayRole) return objectValue(index.column() + 1, index.row());
  if (role == Qt::TextAlignmentRole && index.column() == 1) return int(Qt::AlignRight | Qt::AlignVCenter);
  return {};
}

}  // namespace ld
