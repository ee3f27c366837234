/*
 * Draws, prints and edits the controls laid over a form page: entry fields, check boxes, radio
 * buttons and pick lists. The views keep no copy of the value; they ask their element for it when
 * they paint or print, and an edit or click writes to the element and, for the buttons, then tells
 * the page. Entry field text goes through a FieldEditor made for the occasion, then to
 * drawFrameText, which writes it either as a block placed by plainTextBox or character by
 * character from combLayout. Printing first asks the proxy for the printed position and skips a
 * control for which there is none.
 */
#include "engine/views/ControlViews.h"

#include <algorithm>
#include <cstdio>
#include <iostream>

#include <QCoreApplication>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>

#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/FormatterOptions.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/documents/MainUI.h"
#include "engine/runtime/RuntimeOptions.h"
#include "engine/runtime/ServiceContainer.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "engine/views/ViewSupport.h"
#include "helperkit/DateConversions.h"
#include "helperkit/Helperkit.h"
#include "foundation/Log.h"

namespace ld {

namespace {

struct SavedState {
  explicit SavedState(QPainter& p) : p_(p) { p_.save(); }
  ~SavedState() { p_.restore(); }
  QPainter& p_;
};

// A missing font or a size of 0 or less gives the default font. The fallback is static so that the
// returned reference stays valid.
const TaxFont& fontOf(const ViewSpec& spec) {
  static const TaxFont fallback = defaultTaxFont();
  return spec.font && spec.font->size > 0 ? *spec.font : fallback;
}

// A formatter's message to the user goes through the application's message dialog, on the
// next turn of the event loop: an edit may end inside a click, a focus change or a closing
// page, where a modal dialog must not run.
void showFormatterMessage(const std::string& messageId, std::vector<std::string> arguments) {
  QCoreApplication* app = QCoreApplication::instance();
  // Copies the id and arguments, since the queued call runs after this function has returned.
  // MainUI is looked up at that moment; without it the message id goes to the log.
  auto show = [messageId, arguments] {
    if (auto ui = ServiceContainer::container().service<MainUI>("MainUI")) {
      ui->showTaxMessageDialog(messageId, arguments);
    } else {
      logger("views").warn("Message to the user: {}", messageId);
    }
  };
  if (app)
    QMetaObject::invokeMethod(app, show, Qt::QueuedConnection);
  else
    show();
}

// Matches two-decimal zeros with a space, point or comma; a plain 0 is not matched, which is why
// printTo handles that text on its own.
bool isZeroText(const std::string& t) { return t == "0 00" || t == "0.00" || t == "0,00"; }

std::string trimmed(const std::string& s) {
  const auto b = s.find_first_not_of(" \t");
  if (b == std::string::npos) return std::string();
  const auto e = s.find_last_not_of(" \t");
  return s.substr(b, e - b + 1);
}

void drawFocusRing(QPainter& painter, const QRectF& frame) {
  SavedState saved(painter);
  QPen pen(QColor(40, 110, 220));
  pen.setWidthF(1.5);
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame.adjusted(-1, -1, 1, 1));
}

// The printed box and tick of a boolean button.
void drawBoxAndTick(QPainter& painter, const QRectF& r, bool box, bool tick) {
  const double x = r.x(), y = r.y(), w = r.width(), h = r.height();
  if (box) {
    QPainterPath p;
    p.moveTo(x, y);
    p.lineTo(x + w, y);
    p.lineTo(x + w, y + h);
    p.lineTo(x, y + h);
    p.closeSubpath();
    QPen pen(Qt::black);
    pen.setWidthF(1);
    pen.setJoinStyle(Qt::RoundJoin);
    painter.strokePath(p, pen);
  }
  if (tick) {
    QPainterPath t;
    t.moveTo(x + 2, y + 4);
    t.lineTo(x + 4, y + 7);
    t.lineTo(x + w - 2, y + 2);
    QPen pen(Qt::black);
    pen.setWidthF(2);
    painter.strokePath(t, pen);
  }
}

}  // namespace

// ---- user-entry fields -----------------------------------------------------------------

UserEntryView::UserEntryView(ViewSpecPtr spec, PageView* page) : ControlView(std::move(spec), page) {
  // A field that is not calculated counts as legitimately overridden whatever its spec says.
  // overridable_ is for calculated fields alone, so isEditable meets false in two cases: an
  // ordinary field, which is editable, and an immutable calculated one, which is not.
  legitimateOverride_ = spec_->isCalculated ? spec_->legitimate : true;
  overridable_ = spec_->isCalculated && !spec_->immutable;
  const DateBounds dates = dateBoundsOf(*spec_);
  maxDate_ = dates.max;
  minDate_ = dates.min;
}

UserEntryDocElement* UserEntryView::element() const { return dynamic_cast<UserEntryDocElement*>(elementDoc()); }

bool UserEntryView::hasPdf() const { return element() && page_ && page_->hasPdf(); }

// The order decides: a linked cell is coloured by whether it may be edited, then an override wins,
// then the calculated state. No colour is returned for a calculated cell over a PDF, so the
// background stays visible; an override there is still filled.
std::optional<QColor> UserEntryView::backFillColor() const {
  const CellColors colors = cellColors();
  UserEntryDocElement* e = element();
  if (e && e->isLinkTarget()) return e->allowEditingWhenLinked() ? colors.dataEntry : colors.calculated;
  if (calculated() || hasScript()) {
    if (e && e->overRidden()) return legitimateOverride_ ? colors.legitimateOverride : colors.illegitimateOverride;
    if (calculated()) {
      if (hasPdf()) return std::nullopt;
      return colors.calculated;
    }
    return colors.dataEntry;
  }
  return colors.dataEntry;
}

QColor UserEntryView::colorForText() const {
  QColor color(Qt::black);
  if (UserEntryDocElement* e = element()) {
    TaxValuePtr v = e->value();
    if (v && v->isDouble() && v->doubleValue().isNegative()) color = QColor(Qt::red);
  }
  // Readable on the cell's fill whatever colours the preferences give the cell states.
  if (auto fill = backFillColor()) return readableTextColor(color, *fill);
  return color;
}

bool UserEntryView::isEditable() const {
  UserEntryDocElement* e = element();
  if (!e) return false;
  // A linked cell follows its link from the start, not only after the first preference change.
  if (e->isLinkTarget()) return e->allowEditingWhenLinked();
  if (!overridable_) return !calculated();
  return optionAllowOverriding();
}

// Built anew at each call from the current page and bounds, and null without an element. A bound
// that is not positive is passed as 0, which the message sink below takes as no bound.
std::unique_ptr<FieldEditor> UserEntryView::fieldEditor() const {
  UserEntryDocElement* e = element();
  if (!e) return nullptr;
  auto fe = std::make_unique<FieldEditor>(*e);
  FieldFormatFacts& f = fe->facts();
  f.pageHasPdfBackground = hasPdf();
  if (page_) f.pageName = page_->spec().pageName;
  f.kerning = kerning();
  f.minDate = minDate_ > 0 ? minDate_ : 0;
  f.maxDate = maxDate_ > 0 ? maxDate_ : 0;
  // A refused date names the dates the field allows.
  const double lo = f.minDate, hi = f.maxDate;
  // The bounds are captured by value because the sink lives on in the editor after this function
  // returns. The range is added for the two date messages when both bounds are set; otherwise the
  // message goes out without arguments.
  fe->setMessageSink([lo, hi](const std::string& id) {
    if ((id != "DateInvalid" && id != "DateRefused") || lo <= 0 || hi <= 0)
      showFormatterMessage(id, {});
    else
      showFormatterMessage(id, {DateConversions::yearNoOfDaysToYYYYMMDD(lo) + " - " + DateConversions::yearNoOfDaysToYYYYMMDD(hi)});
  });
  return fe;
}

FormatContext UserEntryView::formatContext() const {
  FieldFormatFacts f;
  f.pageHasPdfBackground = hasPdf();
  if (page_) f.pageName = page_->spec().pageName;
  f.kerning = kerning();
  f.minDate = minDate_ > 0 ? minDate_ : 0;
  f.maxDate = maxDate_ > 0 ? maxDate_ : 0;
  if (UserEntryDocElement* e = element()) f.overridden = e->overRidden();
  return formatContextForField(f);
}

// With zero suppression on, a zero still shows when the field asks for it or when the cell is
// overridden, since then the zero is an entry.
bool UserEntryView::displayZeroNow() const {
  if (optionZeroSuppress() && !showZero()) {
    UserEntryDocElement* e = element();
    return e && e->overRidden();
  }
  return true;
}

std::string UserEntryView::displayValue() const {
  auto fe = fieldEditor();
  return fe ? fe->displayText(displayZeroNow()) : std::string();
}

bool UserEntryView::commitText(const std::string& typed, std::optional<bool> typedInEnglish) {
  auto fe = fieldEditor();
  if (!fe) return false;
  // After a language switch during the edit, "12.5" typed in English still reads as 12.5.
  if (typedInEnglish && *typedInEnglish != viewIsEnglish()) {
    FormatContext ctx = formatContext();
    ctx.language = *typedInEnglish ? Language::English : Language::French;
    fe->setFrozenContext(ctx);
  }
  const TypingOutcome out = fe->typeText(typed);
  lastNotice_ = out.stored ? out.notice : std::string();
  return out.stored;
}

void UserEntryView::activate() {
  if (page_) page_->beginEditing(this);
}

std::vector<std::string> UserEntryView::jumpTargets() const {
  std::vector<std::string> out;
  const std::string& all = spec_->jumpPageName;
  size_t start = 0;
  // The bound includes size(): an empty name, or one ending in a comma, gives one last empty part,
  // which substr allows and the test below drops. "A, ,B" gives A and B.
  while (start <= all.size()) {
    size_t comma = all.find(',', start);
    std::string part = trimmed(all.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    if (!part.empty()) out.push_back(part);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
  return out;
}

bool UserEntryView::jumpButtonHidden() const { return optionStepsMode(); }

QRectF UserEntryView::jumpButtonRect() const {
  const QRectF f = currentRect();
  return QRectF(f.x(), f.y(), 6, 8);
}

// k is the number of comb boxes; 0 or less means ordinary text. Font and metrics are made for the
// painter's device so that measured and drawn text agree on screen and in print.
void UserEntryView::drawFrameText(QPainter& painter, const std::string& text, const QRectF& frame,
                                  const QColor& color, int k) const {
  SavedState saved(painter);
  const QFont font = qFontFor(fontOf(*spec_), painter.device());
  painter.setFont(font);
  painter.setPen(color);
  QFontMetricsF fm(font, painter.device());
  const QString t = qs(text);
  const double y = frame.y(), h = frame.height();
  const Qt::Alignment align = horizontalAlignment(spec_->hAlign);
  if (k <= 0) {
    if (!isMultiline()) {
      painter.drawText(plainTextBox(t, frame, fm.horizontalAdvance(t), fm.height()),
                       int(align | Qt::AlignTop) | Qt::TextSingleLine, t);
      return;
    }
    // A multi-line text measures as a block: its widest line and the height of all its lines.
    const int flags = int(align | Qt::AlignTop) | Qt::TextWordWrap;
    const QRectF block = fm.boundingRect(QRectF(0, 0, 1e6, 1e6), int(Qt::AlignLeft | Qt::AlignTop), t);
    QRectF box = plainTextBox(t, frame, block.width(), block.height());
    // Lines wrapped at the field's width all show.
    const double wrapped = fm.boundingRect(QRectF(0, 0, std::max(1.0, box.width()), 1e6), flags, t).height();
    if (box.height() < wrapped) box.setHeight(wrapped);
    painter.drawText(box, flags, t);
    return;
  }
  for (const CombGlyph& g : combLayout(t, frame, k, viewIsEnglish())) {
    const QString ch(g.c);
    if (g.width > 0) {
      const double height = fm.height();
      painter.drawText(QRectF(g.left, y + h - height, g.width, height),
                       Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, ch);
    } else {
      // A glyph without a width is placed by its baseline, which sits one descent above the
      // bottom, so it lines up with the boxed characters.
      painter.drawText(QPointF(g.left, y + h - fm.descent()), ch);
    }
  }
}

QRectF UserEntryView::plainTextBox(const QString& t, const QRectF& frame, double tw, double th) const {
  double x = frame.x(), w = frame.width();
  const double y = frame.y(), h = frame.height();
  // A jump arrow stands at the top left: a text that is not right-aligned starts after it.
  if (hasJumpButton() && horizontalAlignment(spec_->hAlign) != Qt::AlignRight) {
    const double arrow = jumpButtonRect().width() + 1;
    x += arrow;
    w = std::max(0.0, w - arrow);
  }
  // A single line stands on the bottom of the frame: with height 12 and text 10 it starts 2 below
  // the top. Multi-line text starts 2 below the top and gets tw / 256 + 1 lines, so a width of 300
  // gives 2; drawFrameText raises that when wrapping needs more.
  QRectF box = isMultiline() ? QRectF(x, y + 2, w, (static_cast<int>(tw) / 256 + 1) * th) : QRectF(x, y + h - th, w, th);
  // In a frame 60 wide without a jump arrow, "(50)" gets a box of 61 and "50" one of 58, so the
  // closing bracket hangs out and digits stay clear of the edge.
  if (horizontalAlignment(spec_->hAlign) == Qt::AlignRight) {
    // A bracketed negative amount may reach one point past the frame.
    if (t.startsWith('(') && t.endsWith(')'))
      box.setWidth(box.width() + 1);
    else
      box.setWidth(box.width() - 2);
  }
  return box;
}

std::vector<UserEntryView::CombGlyph> UserEntryView::combLayout(const QString& t, const QRectF& frame, int k,
                                                                bool english) const {
  std::vector<CombGlyph> out;
  if (k <= 0) return out;
  const double x = frame.x(), w = frame.width();
  const Qt::Alignment align = horizontalAlignment(spec_->hAlign);
  // Equal boxes. Text longer than k loses its end. Left-aligned text fills from box 0 and other
  // text ends in the last box: "123" with k = 5 uses boxes 2, 3 and 4.
  if (!spec_->useExtraSpace) {
    const QString kept = t.left(k);
    const int n = static_cast<int>(kept.size());
    const double cw = w / k;
    for (int i = 0; i < n; ++i) {
      const int slot = align == Qt::AlignLeft ? i : k - n + i;
      out.push_back({kept[i], x + slot * cw, cw});
    }
    return out;
  }
  // -0.75 is taken as no width given. It has to be turned into 0 before the sign test, because a
  // negative extra space means its size plus a drawn separator.
  double e = spec_->extraSpaceWidth == -0.75f ? 0 : spec_->extraSpaceWidth;
  double d = spec_->decimalSpaceWidth == -0.75f ? 0 : spec_->decimalSpaceWidth;
  bool separator = false;
  if (e < 0) {
    e = -e;
    separator = true;
  }
  qsizetype cut = -1;
  for (qsizetype i = t.size() - 1; i >= 0; --i) {
    if (t[i] == ' ' || (english ? t[i] == '.' : t[i] == ',')) {
      cut = i;
      break;
    }
  }
  const QString whole = cut < 0 ? t : t.left(cut);
  const QString decimals = cut < 0 ? QString() : t.mid(cut + 1);
  const int f = static_cast<int>(decimals.size());
  const int n = std::max(1, k - f);
  // Example with w = 100, k = 8, e = 4, d = 0 and "1234.56" in English: cw = 96 / 8 = 12, n = 6
  // and W = 72. The four whole digits start at 24, 36, 48 and 60, the decimal part starts at s =
  // 76 and gets d = 24, and the 5 and 6 land at 77 and 89.
  const double cw = d == 0 ? (w - e) / k : (w - e - d) / n;
  const double W = n * cw;
  // A whole part longer than its boxes loses its first characters, unlike the simple comb above,
  // which drops the last ones.
  const qsizetype wn = std::min<qsizetype>(whole.size(), n);
  // The whole part fills its boxes from the right, ending at the gap.
  for (qsizetype i = wn; i > 0; --i) out.push_back({whole[whole.size() - i], x + W - i * cw, cw});
  const double s = e + W;
  // Without a width of their own the decimals share what is left of the field.
  if (d == 0) d = w - s;
  if (separator) out.push_back({english ? QChar('.') : QChar(' '), x + W, 0});
  for (int i = 0; i < f; ++i) out.push_back({decimals[i], x + s + 1 + i * (d / f), 0});
  return out;
}

// During editing the text and focus ring are left out, but the fill and jump arrow are still
// drawn. The placeholder is drawn as plain text even in a comb field, because it is passed with k
// = 0.
void UserEntryView::paint(QPainter& painter, bool focused) {
  const QRectF frame = currentRect();
  if (auto fill = backFillColor()) painter.fillRect(frame, *fill);
  if (!isEditing_) {
    const std::string text = displayValue();
    if (!text.empty()) {
      drawFrameText(painter, text, frame, colorForText(), kerning());
    } else if (spec_->formatter && !spec_->formatter->placeholderString().empty()) {
      drawFrameText(painter, spec_->formatter->placeholderString(), frame.translated(2, -2),
                    QColor(Qt::gray), 0);
    }
  }
  if (hasJumpButton()) {
    SavedState saved(painter);
    const QRectF j = jumpButtonRect();
    QPainterPath tri;
    tri.moveTo(j.x(), j.y());
    tri.lineTo(j.x(), j.y() + 8);
    tri.lineTo(j.x() + 6, j.y() + 4);
    tri.closeSubpath();
    const QColor brown(153, 102, 51);
    painter.fillPath(tri, brown);
    painter.strokePath(tri, QPen(brown, 1));
  }
  if (focused && !isEditing_) drawFocusRing(painter, frame);
}

void UserEntryView::printTo(TaxPagePrintingProxy& proxy, bool) {
  if (!proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  if (!proxy.getPrintableLocation(origin)) return;
  UserEntryDocElement* e = element();
  if (!e) return;
  std::string t = displayValue();
  TaxValuePtr v = e->value();
  int k = kerning();
  if (v && v->isScheduleValueString()) {
    t = v->stringValue();
    if (t == "0") t.clear();
  } else if (v && v->isScheduleValue() && isZeroText(t)) {
    t.clear();
  }
  // A zero is left blank unless the field shows zeros or a calculated cell has been overridden
  // with it.
  if (!showZero() && isZeroText(t) && !(calculated() && e->overRidden())) t.clear();
  // This comes before the format cases, so a value with nothing to display prints nothing under
  // any format.
  if (t.empty()) return;
  if (v && v->isScheduleValue()) {
    const std::string format = v->format().value_or(std::string());
    const bool one = v->doubleValue() == Decimal(1);
    // The date is rebuilt from the value, not from the displayed text, and its slashes are
    // removed: 2013.365 gives 20131231, one digit in each of 8 boxes, whatever comb the field has.
    if (format == "DateComb") {
      std::string date;
      if (auto d = DateConversions::yearNoOfDaysToDate(v->doubleValue().toDouble()))
        date = DateConversions::toYYYYMMDDString(*d);
      date.erase(std::remove(date.begin(), date.end(), '/'), date.end());
      t = date;
      k = 8;
    } else if (format == "Drop1" && one) {
      return;
    } else if (format == "Drop0When1" && one) {
      t = "1";
    }
  }
  box.moveTopLeft(origin);
  drawFrameText(*proxy.painter(), t, box, QColor(Qt::black), k);
}

// ---- check boxes and radio buttons -----------------------------------------------------

bool BooleanButtonView::isEnabled() const {
  BaseDocElement* e = elementDoc();
  if (!e) return false;
  // The order matters: a link decides before anything else, and dataEntry allows clicks on a
  // calculated button even when it is also immutable.
  if (e->isLinkTarget()) return e->allowEditingWhenLinked();
  if (!spec_->isCalculated) return true;
  if (spec_->dataEntry) return true;
  if (spec_->immutable) return false;
  return optionAllowOverriding();
}

bool BooleanButtonView::isTicked() const {
  BaseDocElement* e = elementDoc();
  if (!e) return false;
  TaxValuePtr v = e->value();
  return v && v->boolValue();
}

void BooleanButtonView::printTo(TaxPagePrintingProxy& proxy, bool hasPdf) {
  if (!proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  if (!proxy.getPrintableLocation(origin)) return;
  box.moveTopLeft(origin);
  SavedState saved(*proxy.painter());
  drawBoxAndTick(*proxy.painter(), box, !hasPdf, isTicked());
}

bool CheckboxView::clicked() {
  auto* e = dynamic_cast<CheckboxDocElement*>(elementDoc());
  if (!e || !isEnabled()) return false;
  // The value is written before the page is told, so that what the page refreshes reads the new
  // state. A disabled or unbound box returns false with nothing changed.
  commitCheckBoxClick(*e, !isTicked());
  if (page_) page_->elementChanged(this);
  return true;
}

bool RadioButtonView::clicked() {
  auto* e = dynamic_cast<RadioButtonDocElement*>(elementDoc());
  if (!e || !isEnabled()) return false;
  commitRadioClick(*e, !isTicked());
  if (page_) page_->elementChanged(this);
  return true;
}

void CheckboxView::paint(QPainter& painter, bool focused) {
  SavedState saved(painter);
  const QRectF box = currentRect();
  painter.fillRect(box, isEnabled() ? QColor(Qt::white) : QColor(225, 225, 225));
  drawBoxAndTick(painter, box, true, isTicked());
  if (focused) drawFocusRing(painter, box);
}

void RadioButtonView::paint(QPainter& painter, bool focused) {
  SavedState saved(painter);
  const QRectF box = currentRect();
  const double side = std::min(box.width(), box.height());
  // The largest circle centred in the box: 20 by 12 gives a side of 12 starting 4 from the left.
  // The inset of 0.5 below keeps the 1 wide outline inside it, and the dot's radius is a quarter
  // of the side, here 3.
  const QRectF circle(box.x() + (box.width() - side) / 2, box.y() + (box.height() - side) / 2, side, side);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(Qt::black, 1));
  painter.setBrush(isEnabled() ? QColor(Qt::white) : QColor(225, 225, 225));
  painter.drawEllipse(circle.adjusted(0.5, 0.5, -0.5, -0.5));
  if (isTicked()) {
    painter.setBrush(Qt::black);
    painter.setPen(Qt::NoPen);
    const double r = side * 0.25;
    painter.drawEllipse(circle.center(), r, r);
  }
  if (focused) drawFocusRing(painter, box);
}

// ---- pick lists ------------------------------------------------------------------------

ComboDocElement* ComboView::element() const { return dynamic_cast<ComboDocElement*>(elementDoc()); }

std::string ComboView::text() const {
  ComboDocElement* e = element();
  return e ? e->displayString() : std::string();
}

void ComboView::activate() {
  if (page_ && isEnabled()) page_->showComboMenu(this);
}

void ComboView::paint(QPainter& painter, bool focused) {
  SavedState saved(painter);
  const QRectF box = currentRect();
  painter.fillRect(box, cellColors().dataEntry);
  painter.setPen(QPen(QColor(120, 120, 120), 0.75));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(box);
  // The pop-up arrow.
  const double a = std::min(6.0, box.height() / 2);
  QPainterPath arrow;
  arrow.moveTo(box.right() - a - 3, box.center().y() - a / 4);
  arrow.lineTo(box.right() - 3, box.center().y() - a / 4);
  arrow.lineTo(box.right() - 3 - a / 2, box.center().y() + a / 4);
  arrow.closeSubpath();
  painter.fillPath(arrow, Qt::black);
  const QFont font = qFontFor(fontOf(*spec_), painter.device());
  painter.setFont(font);
  painter.setPen(Qt::black);
  // The text stops a + 5 before the right edge, 2 short of the arrow.
  painter.drawText(box.adjusted(2, 0, -(a + 5), 0), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                   qs(text()));
  if (focused) drawFocusRing(painter, box);
}

void ComboView::printTo(TaxPagePrintingProxy& proxy, bool hasPdf) {
  if (!proxy.painter()) return;
  QRectF box = currentRect();
  QPointF origin = box.topLeft();
  if (!proxy.getPrintableLocation(origin)) return;
  box.moveTopLeft(origin);
  QPainter& p = *proxy.painter();
  SavedState saved(p);
  if (!hasPdf) {
    p.setPen(QPen(Qt::black, 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(box);
  }
  const std::string t = text();
  // An empty choice still prints its frame when there is no PDF background; only the text is
  // skipped.
  if (t.empty()) return;
  p.setFont(qFontFor(fontOf(*spec_), p.device()));
  p.setPen(Qt::black);
  p.drawText(box, int(horizontalAlignment(spec_->hAlign) | Qt::AlignVCenter) | Qt::TextSingleLine, qs(t));
}

}  // namespace ld
