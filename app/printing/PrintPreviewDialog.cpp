/*
 * Shows the sheets a print format makes of a return, one page image at a time. Picking a format
 * rebuilds the view through ReturnPrinter and goes to page 1; the buttons then move within that
 * view. showPage keeps number, image, label and buttons in step, so any new way of moving should
 * go through it. The document is held by reference and must outlive the dialog.
 */
#include "app/printing/PrintPreviewDialog.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPixmap>
#include <QPushButton>
#include <QScrollArea>
#include <QVBoxLayout>

#include "app/printing/PrintTexts.h"
#include "app/printing/ReturnPrinter.h"
#include "engine/documents/DocumentImpl.h"

namespace ld {

namespace {

QString t(const char* id) { return printText(kPrintPreviewPage, id); }

// The first stored entry whose mark is on names the leading format, "CRA" when there is none. The
// partition is stable: A, CRA, B with CRA leading becomes CRA, A, B, and a name that matches no
// format leaves the order alone.
std::vector<PrintFormatPtr> usedFirst(std::vector<PrintFormatPtr> formats) {
  const auto stored = PrintSelection::fromOptions();
  std::string first = FormatterCollection::kDefaultName;
  for (const auto& s : stored)
    if (s.printToPdfOpt) {
      first = s.formatName;
      break;
    }
  std::stable_partition(formats.begin(), formats.end(), [&](const PrintFormatPtr& f) { return f->formatName == first; });
  return formats;
}

}  // namespace

PrintPreviewDialog::PrintPreviewDialog(DocumentImpl& doc, QWidget* parent)
    : PrintPreviewDialog(doc, usedFirst(FormatterCollection().formatCollection()), parent) {}

PrintPreviewDialog::PrintPreviewDialog(DocumentImpl& doc, std::vector<PrintFormatPtr> formats, QWidget* parent)
    : QDialog(parent), doc_(doc), formatList_(std::move(formats)) {
  setObjectName(kPrintPreviewPage);
  setWindowTitle(t("windowTitle"));
  formats_ = new QComboBox(this);
  for (const auto& f : formatList_) formats_->addItem(QString::fromStdString(f->formatName));
  previous_ = new QPushButton(t("previous"), this);
  next_ = new QPushButton(t("next"), this);
  pageLabel_ = new QLabel(this);
  // Made without a parent because the scroll area takes ownership in setWidget.
  sheet_ = new QLabel;
  sheet_->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  auto* scroll = new QScrollArea(this);
  scroll->setWidget(sheet_);
  scroll->setWidgetResizable(true);
  scroll->setBackgroundRole(QPalette::Dark);

  auto* bar = new QHBoxLayout;
  bar->addWidget(new QLabel(t("format"), this));
  bar->addWidget(formats_);
  bar->addStretch();
  bar->addWidget(previous_);
  bar->addWidget(pageLabel_);
  bar->addWidget(next_);
  auto* layout = new QVBoxLayout(this);
  layout->addLayout(bar);
  layout->addWidget(scroll);
  resize(700, 860);

  // Connected after the combo box is filled: adding its first item already changes the index and
  // would call showFormat too early. Hence the direct call below, with -1 for an empty list.
  connect(formats_, &QComboBox::currentIndexChanged, this, &PrintPreviewDialog::showFormat);
  connect(previous_, &QPushButton::clicked, this, [this] { showPage(page_ - 1); });
  connect(next_, &QPushButton::clicked, this, [this] { showPage(page_ + 1); });
  showFormat(formatList_.empty() ? -1 : 0);
}

PrintPreviewDialog::~PrintPreviewDialog() = default;

void PrintPreviewDialog::showFormat(int index) {
  view_ = std::make_unique<TaxReturnViewForPrinting>();
  if (index >= 0 && index < static_cast<int>(formatList_.size()))
    view_ = ReturnPrinter::viewForFormat(doc_, *formatList_[index], FormatterCollection::printSequence());
  showPage(1);
}

QImage PrintPreviewDialog::renderPage(TaxReturnViewForPrinting& view, int page, double scale) {
  if (page < 1 || page > view.totalPages()) return QImage();
  // The page number is passed here and not to drawRect, so this call has to stay ahead of the
  // drawing.
  const QRectF sheet = view.rectForPage(page);
  QImage image(qMax(1, qRound(sheet.width() * scale)), qMax(1, qRound(sheet.height() * scale)), QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(scale, scale);
  view.drawRect(painter);
  return image;
}

void PrintPreviewDialog::showPage(int page) {
  const int count = pageCount();
  // Page 0 stands for "nothing to show" and is handled apart, since std::clamp needs an upper
  // bound of at least 1. With 3 pages, 4 becomes 3 and 0 becomes 1.
  page_ = count == 0 ? 0 : std::clamp(page, 1, count);
  image_ = page_ ? renderPage(*view_, page_) : QImage();
  sheet_->setPixmap(image_.isNull() ? QPixmap() : QPixmap::fromImage(image_));
  if (image_.isNull()) sheet_->setText(t("noPage"));
  pageLabel_->setText(t("pageOf").arg(page_).arg(count));
  previous_->setEnabled(page_ > 1);
  next_->setEnabled(page_ < count);
}

}  // namespace ld
