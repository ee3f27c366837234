#pragma once
// The drawn elements of a page: labels, lines, rectangles, captioned boxes and barcode
// images. The page draws them in list order over its background, on screen and on paper.
#include <optional>
#include <string>
#include <vector>

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPainterPath>

#include "engine/views/ViewElement.h"

namespace ld {

class LabelView : public ViewElement {
public:
  LabelView(ViewSpecPtr spec, PageView* page) : ViewElement(std::move(spec), page) {}

  void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                    bool isPrinting) override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  // The text of the current language, or the element's value for a scripted label; none
  // when there is nothing to draw.
  std::optional<std::string> textToDraw() const;
  // Draws the text in the box; answers the text box used (for tests of the layout).
  QRectF drawTextInBox(QPainter& painter, const std::string& text, const QRectF& box) const;
  // The text box the text takes in the box, measured on the painter's device.
  QRectF textBoxFor(QPainter& painter, const std::string& text, const QRectF& box) const;
  // The rectangles the text's lines cover as drawTextInBox draws them in the box.
  std::vector<QRectF> inkBoxes(QPainter& painter, const std::string& text, const QRectF& box) const;

  bool isInverted() const { return spec_->inverted; }
  bool underline() const { return spec_->underline; }
  bool isPdfText() const { return spec_->pdfText; }
  int hAlignment() const { return spec_->hAlign; }
  int vAlignment() const { return spec_->vAlign; }
};

class LineView : public ViewElement {
public:
  LineView(ViewSpecPtr spec, PageView* page) : ViewElement(std::move(spec), page) {}
  void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                    bool isPrinting) override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  QPointF start() const;
  QPointF end() const;
};

class RectView : public ViewElement {
public:
  RectView(ViewSpecPtr spec, PageView* page) : ViewElement(std::move(spec), page) {}
  void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                    bool isPrinting) override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  static void drawRect(QPainter& painter, const QRectF& box);
};

class RectViewEx : public RectView {
public:
  RectViewEx(ViewSpecPtr spec, PageView* page);
  void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                    bool isPrinting) override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;

  // The box's outline path of kinds 1 and 2 (kind 2 leaves the caption gap), and the caption
  // rectangle; `captionSize` is the caption's measured size.
  QPainterPath outline(const QRectF& box, const QSizeF& captionSize) const;
  QRectF captionRect(const QRectF& box, const QSizeF& captionSize) const;
  // The band shape of kind 3.
  static void drawRoundRect(QPainter& painter, const QRectF& box, int arc,
                            const QSizeF& textSize, int lineWidth,
                            const QColor& fill);

  int lineWidth() const { return static_cast<int>(spec_->lineWidth); }
  int arcRadius() const { return spec_->arcRadius; }
  int cornerOffset() const { return spec_->arcRadius < 0 ? 0 : 2 * spec_->arcRadius; }
  int rectType() const { return spec_->rectType; }
  const std::string& caption() const;
  const QColor& bodyFillColor() const { return bodyFillColor_; }

private:
  void drawShape(QPainter& painter, const QRectF& box, bool printing) const;
  QColor capColor_, capFillColor_, bodyFillColor_;
  TaxFont capFont_;
};

class Pdf417View : public ViewElement {
public:
  Pdf417View(ViewSpecPtr spec, PageView* page);
  void updateView() override;
  void drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                    bool isPrinting) override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  // The barcode number within the return: the builder's index plus 8 per page copy.
  int index() const { return index_; }
  void setInstBasedIndex(int copy) { index_ = spec_->pdf417Index + 8 * copy; }

private:
  int index_;
  QImage bcImage_;
};

}  // namespace ld
