#pragma once
// The return's key amounts beside the form manager: net income, taxable income, the tax
// payable and the balance unpaid or the refund of the T2 return, in a federal column (a
// Quebec column stays empty: this return has no Quebec amounts). Reloads on every update
// event of its return.
#include <memory>
#include <string>

#include <QAbstractTableModel>

namespace ld {

class DocumentImpl;
class EventObserver;

class SummaryTableDataSource : public QAbstractTableModel {
  Q_OBJECT
public:
  // Columns by number: 1 labels, 2 federal amounts, 3 Quebec amounts.
  enum Column { Labels = 1, Federal = 2, Quebec = 3 };

  explicit SummaryTableDataSource(QObject* parent = nullptr);
  ~SummaryTableDataSource() override;

  void setTaxDocument(DocumentImpl* doc);
  DocumentImpl* taxDocument() const { return doc_; }

  // 0 without a return; the header row and four amount rows otherwise.
  int numberOfRows() const;
  // The text of a cell; empty without a return, past the last row or for another column.
  QString objectValue(int column, int row) const;
  void reload();

  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  int columnCount(const QModelIndex& parent = QModelIndex()) const override;
  QVariant data(const QModelIndex& index, int role) const override;

  static QString label(const char* id);

private:
  QString amount(const char* page, const char* cell) const;
  double number(const char* page, const char* cell) const;

  DocumentImpl* doc_ = nullptr;
  std::shared_ptr<EventObserver> observer_;
};

}  // namespace ld
