/*
 * Draws a page's fixed elements (labels, lines, rectangles, captioned boxes and barcodes) on
 * screen and on paper. On screen, drawCellRect paints at the element's own place; in print,
 * printTo first passes the top-left corner through the printing proxy, which may move it or refuse
 * the element, and then uses the same drawing steps. Label placement rests on textBoxFor, which
 * both drawTextInBox and inkBoxes call, so the three must keep the same rules for wrapping and
 * line height. A barcode appears on screen only after updateView has fetched its image, while
 * printing fetches one of its own.
 */
#include "engine/views/DrawnElements.h"

#include <algorithm>
#include <cmath>

#include <QFontMetricsF>
#include <QPainter>
#include <QTextLayout>

#include "engine/elements/BaseDocElement.h"
#include "engine/elements/GenHelper.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "engine/views/ViewSupport.h"

namespace ld {

QRectF ViewElement::currentRect() const { return toQRect(currentRectOf(*spec_)); }

namespace {

// Restores the painter when the scope ends, early returns included. The helpers below change pen,
// brush and font freely and rely on their callers holding one of these.
struct SavedState {
  explicit SavedState(QPainter& p) : p_(p) { p_.save(); }
  ~SavedState() { p_.restore(); }
  QPainter& p_;
};

QPen blackPen(double width) {
  QPen pen(Qt::black);
  pen.setWidthF(width);
  pen.setJoinStyle(Qt::MiterJoin);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

// A font size of 0 or less selects the fallback, because the size also serves as line height and
// zero would stack wrapped lines on each other. The result may refer into the spec, so it must not
// outlive it.
const TaxFont& fontOf(const ViewSpec& spec) {
  static const TaxFont fallback = defaultTaxFont();
  return spec.font && spec.font->size > 0 ? *spec.font : fallback;
}

// Lays out wrapped lines at a fixed line height; answers the height used and, when asked,
// the rectangle each inked line covers (relative to the layout's origin).
double layoutWrapped(QTextLayout& layout, double width, double lineHeight, Qt::Alignment align,
                     std::vector<QRectF>* lineInk = nullptr) {
  QTextOption opt(align);
  opt.setWrapMode(QTextOption::WordWrap);
  layout.setTextOption(opt);
  layout.beginLayout();
  double y = 0;
  // Runs until createLine finds no text left. Three lines at height 10 are placed at y 0, 10 and
  // 20, and the answer is 30, whatever the font's own line spacing.
  for (;;) {
    QTextLine line = layout.createLine();
    if (!line.isValid()) break;
    line.setLineWidth(width);
    line.setPosition(QPointF(0, y));
    if (lineInk) {
      // Blank lines have no width and get no rectangle, but y still advances past them.
      const QRectF r = line.naturalTextRect();
      if (r.width() > 0) lineInk->push_back(QRectF(r.x(), y, r.width(), lineHeight));
    }
    y += lineHeight;
  }
  layout.endLayout();
  return y;
}

// Where a one-line text of width tw starts in the text box, by alignment.
double singleLineStart(Qt::Alignment align, const QRectF& tb, double tw) {
  // The alignment is compared for equality, so it must be a single horizontal flag; a combined one
  // would count as left. In a text box from x 100, 80 wide, a text of width 30 starts at 150
  // (right), 125 (centre) or 100 (left).
  if (align == Qt::AlignRight) return tb.right() - tw;
  if (align == Qt::AlignHCenter) return tb.x() + (tb.width() - tw) / 2;
  return tb.x();
}

// QTextLayout does not break lines at '\n', only at the Unicode line separator, so newlines must
// be swapped before layout.
QString withLineSeparators(const std::string& text) {
  QString t = qs(text);
  t.replace(QLatin1Char('\n'), QChar::LineSeparator);
  return t;
}

}  // namespace

// ---- labels ----------------------------------------------------------------------------

std::optional<std::string> LabelView::textToDraw() const {
  // A label bound to an element without a value gives an empty string, not nullopt, so its
  // inverted fill or underline is still drawn. A fixed label with no text gives nullopt and draws
  // nothing.
  if (BaseDocElement* e = elementDoc()) {
    TaxValuePtr v = e->value();
    return v ? v->stringValue() : std::string();
  }
  const std::string& t = viewIsEnglish() ? spec_->text : spec_->frText;
  if (t.empty()) return std::nullopt;
  return t;
}

void LabelView::drawCellRect(QPainter& painter, const QRectF& dirty, bool hasPdf,
                             bool) {
  if (hasPdf && !isPdfText()) return;
  const QRectF box = currentRect();
  // A box without width or height never intersects anything in Qt, so the corner test lets such a
  // label through; its text can still be visible, since the text box grows beyond it.
  if (!box.intersects(dirty) && !dirty.contains(box.topLeft())) return;
  if (auto t = textToDraw()) drawTextInBox(painter, *t, box);
}

void LabelView::printTo(TaxPagePrintingProxy& proxy, bool hasPdf) {
  if (hasPdf && !isPdfText()) return;
  auto t = textToDraw();
  if (!t || !proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  // The proxy changes the corner in place; only the position moves, the size stays.
  if (!proxy.getPrintableLocation(origin)) return;
  box.moveTopLeft(origin);
  drawTextInBox(*proxy.painter(), *t, box);
}

QRectF LabelView::textBoxFor(QPainter& painter, const std::string& text, const QRectF& box) const {
  const TaxFont& tf = fontOf(*spec_);
  const QFont font = qFontFor(tf, painter.device());
  const double size = tf.size;
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  // Decides between one line and wrapping: at size 10, a box up to 17 high takes one line, a
  // higher one wraps. drawTextInBox and inkBoxes repeat this test and must change with it.
  if (h <= 1.7 * size) {
    QFontMetricsF fm(font, painter.device());
    const double tw = fm.horizontalAdvance(qs(text));
    const double th = size;
    double shift = 0;
    // A text wider than its box spills over on the side its alignment leaves free. With a box from
    // 100 to 150 and a text 70 wide, the result spans 80 to 150 (right), 90 to 160 (centre) or 100
    // to 170 (left).
    if (tw > w) {
      const Qt::Alignment a = horizontalAlignment(hAlignment());
      if (a == Qt::AlignRight)
        shift = tw - w;
      else if (a == Qt::AlignHCenter)
        shift = (tw - w) / 2;
    }
    // A single line sits on the bottom of the box and ignores the vertical alignment.
    return QRectF(x - shift, y + h - th, std::max(w, tw), th);
  }
  QTextLayout layout(withLineSeparators(text), font, painter.device());
  const double bh = layoutWrapped(layout, w, size, horizontalAlignment(hAlignment()));
  // Values below 2 put the block at the bottom, but never start it above the box's top; a block
  // that is too high runs out below.
  if (vAlignment() < 2) return QRectF(x, y + std::max(h - bh, 0.0), w, bh);
  if (bh > h) return QRectF(x, y, w, bh);
  // With h 50 and bh 20, value 2 starts the block 15 down and higher values 30 down. The returned
  // box reaches to the bottom of the label's box, and that is where the underline goes.
  const double offset = vAlignment() == 2 ? (h - bh) / 2 : h - bh;
  return QRectF(x, y + offset, w, h - offset);
}

QRectF LabelView::drawTextInBox(QPainter& painter, const std::string& text, const QRectF& box) const {
  SavedState saved(painter);
  const TaxFont& tf = fontOf(*spec_);
  const QFont font = qFontFor(tf, painter.device());
  const double size = tf.size;
  Qt::Alignment align = horizontalAlignment(hAlignment());
  // Inverted text is centred whatever the spec's alignment says.
  if (isInverted()) align = Qt::AlignHCenter;
  const QRectF tb = textBoxFor(painter, text, box);
  if (isInverted()) painter.fillRect(QRectF(tb.x(), tb.y() - 2, tb.width(), tb.height() + 2), Qt::black);
  painter.setFont(font);
  painter.setPen(isInverted() ? Qt::white : Qt::black);
  QFontMetricsF fm(font, painter.device());
  // The line is only `size` high while the font may be higher, so the descent is scaled to match.
  // With size 10, font height 12.5 and descent 2.5, the scale is 0.8 and the baseline lies 2 above
  // the bottom.
  const double scale = fm.height() > 0 ? size / fm.height() : 1.0;
  if (box.height() <= 1.7 * size) {
    const QString t = qs(text);
    const double x = singleLineStart(align, tb, fm.horizontalAdvance(t));
    painter.drawText(QPointF(x, tb.bottom() - fm.descent() * scale), t);
  } else {
    QTextLayout layout(withLineSeparators(text), font, painter.device());
    // The width must equal the one textBoxFor wrapped at, or the line breaks would no longer fit
    // the measured height.
    layoutWrapped(layout, box.width(), size, align);
    layout.draw(&painter, tb.topLeft());
  }
  if (underline()) {
    painter.setPen(blackPen(1));
    painter.drawLine(QPointF(tb.x(), tb.bottom()), QPointF(tb.right(), tb.bottom()));
  }
  return tb;
}

std::vector<QRectF> LabelView::inkBoxes(QPainter& painter, const std::string& text, const QRectF& box) const {
  const TaxFont& tf = fontOf(*spec_);
  const QFont font = qFontFor(tf, painter.device());
  const double size = tf.size;
  const QRectF tb = textBoxFor(painter, text, box);
  // The black fill covers the text box, so the whole box counts as ink, not just the letters.
  if (isInverted()) return {tb};
  const Qt::Alignment align = horizontalAlignment(hAlignment());
  if (box.height() <= 1.7 * size) {
    const double tw = QFontMetricsF(font, painter.device()).horizontalAdvance(qs(text));
    return {QRectF(singleLineStart(align, tb, tw), tb.y(), tw, size)};
  }
  QTextLayout layout(withLineSeparators(text), font, painter.device());
  std::vector<QRectF> lines;
  layoutWrapped(layout, box.width(), size, align, &lines);
  // The rectangles come back relative to the layout's origin and are moved to where drawTextInBox
  // draws the layout.
  for (QRectF& r : lines) r.translate(tb.topLeft());
  return lines;
}

// ---- lines -----------------------------------------------------------------------------

QPointF LineView::start() const {
  const ViewRect& r = currentRectOf(*spec_);
  return QPointF(r.x, r.y);
}

QPointF LineView::end() const {
  // The builder keeps a line's end point in the width and height.
  const ViewRect& r = currentRectOf(*spec_);
  return QPointF(r.w, r.h);
}

void LineView::drawCellRect(QPainter& painter, const QRectF&, bool, bool) {
  SavedState saved(painter);
  painter.setPen(blackPen(1));
  painter.drawLine(start(), end());
}

void LineView::printTo(TaxPagePrintingProxy& proxy, bool) {
  if (!proxy.painter()) return;
  QPointF a = start(), b = end();
  if (!proxy.getPrintableLocation(a)) return;
  proxy.getPrintableLocation(b);  // moves the end like the start; its answer is not used
  SavedState saved(*proxy.painter());
  proxy.painter()->setPen(blackPen(1));
  proxy.painter()->drawLine(a, b);
}

// ---- rectangles ------------------------------------------------------------------------

void RectView::drawRect(QPainter& painter, const QRectF& box) {
  // Closing the path gives the last corner a mitred join like the others, where two loose flat
  // ends would leave a notch. The pen and brush are left changed, so callers save the painter
  // first.
  QPainterPath path;
  path.moveTo(box.x(), box.y());
  path.lineTo(box.x(), box.bottom());
  path.lineTo(box.right(), box.bottom());
  path.lineTo(box.right(), box.y());
  path.closeSubpath();
  painter.setPen(blackPen(1));
  painter.setBrush(Qt::NoBrush);
  painter.drawPath(path);
}

void RectView::drawCellRect(QPainter& painter, const QRectF&, bool, bool) {
  SavedState saved(painter);
  drawRect(painter, currentRect());
}

void RectView::printTo(TaxPagePrintingProxy& proxy, bool) {
  if (!proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  if (!proxy.getPrintableLocation(origin)) return;
  box.moveTopLeft(origin);
  SavedState saved(*proxy.painter());
  drawRect(*proxy.painter(), box);
}

// ---- captioned boxes -------------------------------------------------------------------

RectViewEx::RectViewEx(ViewSpecPtr spec, PageView* page) : RectView(std::move(spec), page) {
  // A colour name that gives no colour falls back to black for the caption and to transparent for
  // the fills.
  capColor_ = styleColorNamed(spec_->captionTextColor).value_or(QColor(Qt::black));
  capFillColor_ = styleColorNamed(spec_->captionFillColor).value_or(QColor(Qt::transparent));
  bodyFillColor_ = styleColorNamed(spec_->bodyFillColor).value_or(QColor(Qt::transparent));
  capFont_ = spec_->captionFont.empty() ? defaultTaxFont() : GenHelper::shared().cachedFont(spec_->captionFont);
  if (capFont_.size <= 0) capFont_ = defaultTaxFont();
}

const std::string& RectViewEx::caption() const { return viewIsEnglish() ? spec_->text : spec_->frText; }

// The 4 extra units widen the caption's space. With a corner offset of 5 and a box at x 100, the
// caption starts at 112, or at 102 for type 3.
QRectF RectViewEx::captionRect(const QRectF& box, const QSizeF& cap) const {
  const int d = cornerOffset();
  if (rectType() == 3) return QRectF(box.x() + 2, box.y(), cap.width() + 4, cap.height());
  return QRectF(box.x() + 2 * d + 2, box.y(), cap.width() + 4, cap.height());
}

QPainterPath RectViewEx::outline(const QRectF& box, const QSizeF& cap) const {
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height();
  const double d = cornerOffset();
  QPainterPath p;
  // Both control points lie on the box's corner, which rounds it off between the two edges.
  auto curve = [&p](double cx, double cy, double ex, double ey) { p.cubicTo(cx, cy, cx, cy, ex, ey); };
  if (rectType() == 1) {
    p.moveTo(x, y + 2 * d);
    curve(x, y, x + 2 * d, y);
    p.lineTo(x + w - 4 * d, y);
    curve(x + w, y, x + w, y + 2 * d);
    p.lineTo(x + w, y + h - 4 * d);
    curve(x + w, y + h, x + w - 4 * d, y + h);
    p.lineTo(x + 2 * d, y + h);
    curve(x, y + h, x, y + h - 2 * d);
    p.closeSubpath();
  } else if (rectType() == 2) {
    // The top edge runs through the middle of the caption: with y 100 and a caption 12 high, it
    // lies at 106.
    const double m = y + cap.height() / 2;
    p.moveTo(x, y + h - d);
    p.lineTo(x, std::trunc(m + d));
    curve(x, m, x + d, m);
    p.lineTo(x + 2 * d + 2, m);
    // The gap in the top edge must match captionRect. With x 100, offset 5 and a caption 40 wide,
    // it runs from 112 to 156; an empty caption still leaves a gap of 4.
    p.moveTo(x + 2 * d + 2 + cap.width() + 4, m);
    p.lineTo(x + w - d, m);
    curve(x + w, m, x + w, m + d);
    p.lineTo(x + w, y + h - d);
    curve(x + w, y + h, x + w - d, y + h);
    p.lineTo(x + d, y + h);
    curve(x, y + h, x, y + h - d);
  }
  return p;
}

void RectViewEx::drawRoundRect(QPainter& painter, const QRectF& box, int arc,
                               const QSizeF& textSize, int lineWidth,
                               const QColor& fill) {
  const double x = box.x(), y = box.y(), w = box.width(), h = box.height(), a = arc, th = textSize.height();
  painter.setPen(blackPen(lineWidth));
  // Without an arc the fill covers the whole box; with one it covers only the top band, as high as
  // the caption text.
  if (arc == 0) {
    QPainterPath p;
    p.addRect(box);
    painter.fillPath(p, fill);
    painter.strokePath(p, painter.pen());
    return;
  }
  QPainterPath band;
  band.moveTo(x, y + th);
  band.lineTo(x, y + a);
  band.cubicTo(x, y, x, y, x + a, y);
  band.lineTo(x + w - a, y);
  band.cubicTo(x + w, y, x + w, y, x + w, y + a);
  band.lineTo(x + w, y + th);
  band.lineTo(x, y + th);
  painter.fillPath(band, fill);
  // Starting from the band keeps its lower edge in the stroked path, which draws the dividing line
  // under the caption. The new subpath adds the rest of the frame, left unfilled.
  QPainterPath whole = band;
  whole.moveTo(x, y + th);
  whole.lineTo(x, y + h - a);
  whole.cubicTo(x, y + h, x, y + h, x + a, y + h);
  whole.lineTo(x + w - a, y + h);
  whole.cubicTo(x + w, y + h, x + w, y + h, x + w, y + h - a);
  whole.lineTo(x + w, y + th);
  painter.strokePath(whole, painter.pen());
}

void RectViewEx::drawShape(QPainter& painter, const QRectF& box, bool printing) const {
  const int type = rectType();
  if (type < 1 || type > 3) return;
  SavedState saved(painter);
  const QFont font = qFontFor(capFont_, painter.device());
  QFontMetricsF fm(font, painter.device());
  const QString text = qs(caption());
  // Measured for the painter's own device, since screen and printer metrics can differ; the
  // outline's gap and the caption rectangle both use this size.
  const QSizeF cap(fm.horizontalAdvance(text), fm.height());
  if (type == 3) {
    drawRoundRect(painter, box, cornerOffset(), cap, lineWidth(), capFillColor_);
  } else {
    const QPainterPath path = outline(box, cap);
    painter.fillPath(path, bodyFillColor_);
    painter.strokePath(path, blackPen(lineWidth()));
  }
  // Type 1 has no caption, even when the spec has a text.
  if (type == 1 || text.isEmpty()) return;
  const QRectF cr = captionRect(box, cap);
  painter.setFont(font);
  painter.setPen(printing ? QColor(Qt::black) : capColor_);
  painter.drawText(cr, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

void RectViewEx::drawCellRect(QPainter& painter, const QRectF&, bool, bool) {
  drawShape(painter, currentRect(), false);
}

void RectViewEx::printTo(TaxPagePrintingProxy& proxy, bool) {
  if (!proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  // The proxy takes a whole height, so 40.8 becomes 40, and the box is drawn with the height as it
  // stands after the call.
  int height = static_cast<int>(box.height());
  if (!proxy.printableLocation(origin, height)) return;
  drawShape(*proxy.painter(), QRectF(origin.x(), origin.y(), box.width(), height), true);
}

// ---- barcodes --------------------------------------------------------------------------

Pdf417View::Pdf417View(ViewSpecPtr spec, PageView* page) : ViewElement(std::move(spec), page) {
  index_ = spec_->pdf417Index;
  setInstBasedIndex(spec_->instBasedIndex);
}

// Keeps the image for later screen drawing; while it is null, drawCellRect draws nothing.
void Pdf417View::updateView() {
  bcImage_ = PageView::barcodeImage(page_ ? page_->taxDocument() : nullptr, index_, false);
}

void Pdf417View::drawCellRect(QPainter& painter, const QRectF&, bool, bool) {
  if (bcImage_.isNull()) return;
  SavedState saved(painter);
  painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
  // Placed by the spec's English rectangle in both languages, unlike the elements that use
  // currentRect; printTo does the same.
  painter.drawImage(toQRect(spec_->english), bcImage_);
}

void Pdf417View::printTo(TaxPagePrintingProxy& proxy, bool) {
  if (!proxy.painter()) return;
  QRectF box = toQRect(spec_->english);
  QPointF origin = box.topLeft();
  if (!proxy.getPrintableLocation(origin)) return;
  // Asked for with the last argument true, where the screen image uses false, so bcImage_ cannot
  // stand in here. It is fetched only once the proxy has accepted the place.
  QImage image = PageView::barcodeImage(page_ ? page_->taxDocument() : nullptr, index_, true);
  if (image.isNull()) return;
  box.moveTopLeft(origin);
  SavedState saved(*proxy.painter());
  // Bars scale without interpolation, so every module stays sharp.
  proxy.painter()->setRenderHint(QPainter::SmoothPixmapTransform, false);
  proxy.painter()->drawImage(box, image);
}

}  // namespace ld
