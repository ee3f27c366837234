#pragma once
// The paginated print view of a return: the sheets a print format would print, one at a
// time, with the page number and the format to show.
#include <memory>
#include <vector>

#include <QDialog>
#include <QImage>

#include "app/printing/PrintFormats.h"
#include "app/printing/TaxReturnViewForPrinting.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace ld {

class DocumentImpl;

class PrintPreviewDialog : public QDialog {
  Q_OBJECT
public:
  PrintPreviewDialog(DocumentImpl& doc, std::vector<PrintFormatPtr> formats, QWidget* parent = nullptr);
  // The formats of the formats file; the format used last (or the default one) first.
  PrintPreviewDialog(DocumentImpl& doc, QWidget* parent = nullptr);
  ~PrintPreviewDialog() override;

  void showFormat(int index);
  void showPage(int page);  // from 1
  int currentPage() const { return page_; }
  int pageCount() const { return view_ ? view_->totalPages() : 0; }
  const QImage& pageImage() const { return image_; }
  QLabel* pageLabel() const { return pageLabel_; }
  // The sheet of a page as an image, one pixel per point.
  static QImage renderPage(TaxReturnViewForPrinting& view, int page, double scale = 1.0);

private:
  DocumentImpl& doc_;
  std::vector<PrintFormatPtr> formatList_;
  std::unique_ptr<TaxReturnViewForPrinting> view_;
  int page_ = 0;
  QImage image_;
  QComboBox* formats_;
  QLabel* pageLabel_;
  QLabel* sheet_;
  QPushButton* previous_;
  QPushButton* next_;
};

}  // namespace ld
