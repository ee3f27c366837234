/*
 * Builds a page's drawn elements and controls from its spec, then paints, prints and edits them.
 * Elements keep their places in page points; zoom comes in when the page paints, places an editor
 * or reads the mouse. One single-line and one multi-line editor are made at first need and shared
 * by the fields, with at most one field in edit at a time. Tab and typed keys lead to
 * beginEditing, which first commits the edit before it; commitEditing hands the typed text to its
 * field. Update events of the document and preference changes refresh the page.
 */
#include "engine/views/PageView.h"

#include <algorithm>
#include <cmath>
#include <iostream>

#include <QAction>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMetaMethod>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QTextOption>
#include <QScreen>
#include <QScrollArea>
#include <QTimer>
#include <QValidator>

#include "engine/elements/CellElements.h"
#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FieldEditing.h"
#include "engine/elements/PageDocument.h"
#include "engine/elements/TaxFormatter.h"
#include "engine/functions/DocumentRoles.h"
#include "engine/runtime/Events.h"
#include "engine/views/ControlViews.h"
#include "engine/views/DrawnElements.h"
#include "engine/views/TaxCombo.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "engine/views/ViewSupport.h"
#include "helperkit/DateConversions.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace ld {

namespace {

// The sources are function-local statics: one of each for the whole program, made at first use, so
// a setter may run before any page exists. An unset source tests false, and the callers then use
// their own fallback.
PageView::BarcodeSource& barcodeSource() {
  static PageView::BarcodeSource s;
  return s;
}
PageView::HeaderSource& headerSource() {
  static PageView::HeaderSource s;
  return s;
}
PageView::BackColorSource& backColorSource() {
  static PageView::BackColorSource s;
  return s;
}
PageView::DescriptionSource& descriptionSource() {
  static PageView::DescriptionSource s;
  return s;
}
PageView::ComboControlSource& comboControlSource() {
  static PageView::ComboControlSource s;
  return s;
}

std::string withoutSpaces(std::string s) {
  s.erase(std::remove(s.begin(), s.end(), ' '), s.end());
  return s;
}

// Code points to UTF-16 positions and back, for the formatters' selections.
qsizetype utf16Index(const QString& s, size_t codePoints) {
  // A character outside the basic plane takes two UTF-16 units. In "a", such a character, "b",
  // code point 2 is the "b" at position 3. A count past the end stops at the string's size.
  qsizetype i = 0;
  for (size_t n = 0; n < codePoints && i < s.size(); ++n) i += s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
  return i;
}
size_t codePointCount(const QString& s, qsizetype utf16) {
  // The inverse of utf16Index: position 3 in the same example gives 2. A position in the middle of
  // a surrogate pair counts the whole pair.
  size_t n = 0;
  for (qsizetype i = 0; i < utf16 && i < s.size(); ++n) i += s[i].isHighSurrogate() && i + 1 < s.size() ? 2 : 1;
  return n;
}

// The formatter's keystroke check on every change of the editor's text.
class KeystrokeValidator : public QValidator {
public:
  // The editor is also the QObject parent, so the validator goes with it.
  KeystrokeValidator(PageView* view, QLineEdit* editor) : QValidator(editor), view_(view), editor_(editor) {}

  State validate(QString& input, int& pos) const override {
    UserEntryView* field = view_->editingField();
    const TaxFormatter* f = field ? field->spec().formatter : nullptr;
    // Without a field in edit or without a formatter any text is accepted.
    if (!f) return Acceptable;
    // The range goes in as the cursor, an empty selection counted in code points. After a
    // RefusedSelect answer it is read as the range to select.
    TextRange sel{codePointCount(input, pos), 0};
    switch (f->isPartialStringValid(ss(input), sel, field->formatContext())) {
      case EditCheck::Accepted: return Acceptable;
      case EditCheck::Refused: return Invalid;
      case EditCheck::RefusedSelect: {
        const QString text = input;
        QPointer<QLineEdit> editor = editor_;
        // The selection waits for the event loop, because the line edit is still in the middle of
        // its own change here. By then the editor may be gone or hold another text, and the range
        // would no longer fit; both are checked first.
        QTimer::singleShot(0, editor_, [editor, text, sel] {
          if (!editor || editor->text() != text) return;
          const qsizetype start = utf16Index(text, sel.location);
          const qsizetype end = utf16Index(text, sel.location + sel.length);
          editor->setSelection(static_cast<int>(start), static_cast<int>(end - start));
        });
        return Acceptable;
      }
    }
    return Acceptable;
  }

private:
  PageView* view_;
  QLineEdit* editor_;
};

}  // namespace

// Repaints the page after every update event of its return.
class PageUpdateObserver : public EventObserver {
public:
  explicit PageUpdateObserver(PageView* view) : view_(view) {}
  void updateYourSelf(ScriptDocument& doc) override {
    // The observer may outlive its page for a moment; the QPointer then reads null and the event
    // is ignored.
    if (!view_) return;
    Document* mine = view_->taxDocument();
    // A page without a document refreshes on every update event, one with a document only on that
    // document's own.
    if (!mine || static_cast<ScriptDocument*>(mine) == &doc) view_->updateView();
  }

private:
  QPointer<PageView> view_;
};

// ---- creation --------------------------------------------------------------------------

PageView::PageView(PageDocument* page, std::shared_ptr<PageViewSpec> spec, QWidget* parent)
    : QWidget(parent), page_(page), spec_(spec ? std::move(spec) : (page ? page->pageView() : nullptr)) {
  // spec_ is never null after this line, and the rest of the class reads it without a check.
  if (!spec_) spec_ = std::make_shared<PageViewSpec>();
  setFocusPolicy(Qt::StrongFocus);
  // Qt does not clear the widget's background with this attribute, so paintEvent has to fill the
  // whole exposed area itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
  // The controls must exist before setZoomFactor, which passes the zoom on to each of them.
  buildElements();
  setZoomFactor(1.0);
  const QString title = qs(viewIsEnglish() ? spec_->title : spec_->fTitle);
  setWindowTitle(title);
  setToolTip(qs(viewIsEnglish() ? spec_->tooltip : spec_->fTooltip));
  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) { adjustProperties(); });
  updateObserver_ = std::make_shared<PageUpdateObserver>(this);
  EventManager::addUpdateEventObserver(updateObserver_);
}

PageView::~PageView() {
  // Both observers go first, so that storing the last edit below does not call back into a page
  // that is being destroyed.
  preferenceObserver_.reset();
  EventManager::removeUpdateEventObserver(updateObserver_.get());
  // What was typed in an edit under way is stored when the page goes (another copy or page
  // shown, the window closed); a cell that went first is not reached (its view lost it).
  if (UserEntryView* field = editing_) {
    // editorText and isMultiline need editing_ and the editors, so the text and the typed flag are
    // read before anything is cleared.
    const bool typed = field->isMultiline() ? multiModified_ : (editor_ && editor_->isModified());
    const QString text = editorText();
    editing_ = nullptr;
    field->setIsEditing(false);
    if (typed && !committing_) field->commitText(ss(text), editInEnglish_);
  }
  editing_ = nullptr;
  // The editors are child widgets and would otherwise be deleted by the QWidget destructor, after
  // this class's members are gone. The filter is removed first so that their closing events do not
  // reach eventFilter.
  if (editor_) {
    editor_->removeEventFilter(this);
    delete editor_;
    editor_ = nullptr;
  }
  if (multiEditor_) {
    multiEditor_->removeEventFilter(this);
    delete multiEditor_;
    multiEditor_ = nullptr;
  }
}

// The order of the spec's lists is kept: it is the drawing order, and for controls it also decides
// which one a click finds. Kinds that a switch does not know are left out.
void PageView::buildElements() {
  for (const ViewSpecPtr& v : spec_->labels) {
    std::unique_ptr<ViewElement> e;
    switch (v->kind) {
      case ViewKind::Label:
      case ViewKind::ScriptLabel: e = std::make_unique<LabelView>(v, this); break;
      case ViewKind::Line: e = std::make_unique<LineView>(v, this); break;
      case ViewKind::Rectangle: e = std::make_unique<RectView>(v, this); break;
      case ViewKind::CaptionedRectangle: e = std::make_unique<RectViewEx>(v, this); break;
      case ViewKind::Pdf417: e = std::make_unique<Pdf417View>(v, this); break;
      default: break;
    }
    if (e) {
      e->updateView();
      labels_.push_back(std::move(e));
    }
  }
  for (const ViewSpecPtr& v : spec_->subviews) {
    std::unique_ptr<ControlView> c;
    switch (v->kind) {
      case ViewKind::UserEntry: c = std::make_unique<UserEntryView>(v, this); break;
      case ViewKind::CheckBox: c = std::make_unique<CheckboxView>(v, this); break;
      case ViewKind::RadioButton: c = std::make_unique<RadioButtonView>(v, this); break;
      case ViewKind::AppComboBox:
        // The source may answer null for a combo it does not handle; the plain ComboView then
        // takes its place.
        if (auto& source = comboControlSource()) c = source(v, this);
        if (!c) c = std::make_unique<ComboView>(v, this);
        break;
      case ViewKind::ComboBox: c = std::make_unique<ComboView>(v, this); break;
      default: break;
    }
    if (!c) continue;
    if (auto* combo = dynamic_cast<TaxComboView*>(c.get())) combo->placeOnPage();
    controls_.push_back(std::move(c));
  }
  // The chain is matched by spec identity, not by name. A spec in the chain for which no control
  // was built is skipped, so tabChain_ holds no null entries. The pointers stay owned by
  // controls_.
  for (const ViewSpec* s : spec_->tabChain())
    for (auto& c : controls_)
      if (c->specPtr().get() == s) {
        tabChain_.push_back(c.get());
        break;
      }
}

Document* PageView::taxDocument() const { return page_ ? page_->taxDocument() : nullptr; }

// ---- scaling ---------------------------------------------------------------------------

QRectF PageView::frameSize() const { return toQRect(spec_->frame); }

QSize PageView::sizeAtZoom(double zoom) const {
  // Rounds up so the last partial pixel belongs to the page: 612 points at 1.1 make 673.2, so 674.
  // The small subtraction absorbs floating-point noise: 100 * 1.1 comes out a hair above 110 and
  // would otherwise become 111.
  return QSize(static_cast<int>(std::ceil(spec_->frame.w * zoom - 1e-6)),
               static_cast<int>(std::ceil(spec_->frame.h * zoom - 1e-6)));
}

void PageView::setZoomFactor(double zoom) {
  // Written as a negation so that NaN is turned away along with zero and negative values.
  if (!(zoom > 0)) return;
  zoom_ = zoom;
  setFixedSize(sizeAtZoom(zoom));
  for (auto& c : controls_) c->zoomChanged();
  // The open editor is a real widget in pixels and has to be moved and given its font again by
  // hand.
  if (editing_) placeEditor();
  update();
}

namespace {
float screenScale(double factor) {
  // Without a GUI application or a screen the width stays 0, and so does the factor.
  double w = 0;
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
    if (QScreen* s = QGuiApplication::primaryScreen()) w = s->geometry().width();
  const float ratio = static_cast<float>(w) / 1680.0f;
  return static_cast<float>(factor * ratio);
}
}  // namespace

float PageView::stepScaleFactor() {
  // Worked out once and kept, even if the screen changes later. A screen 1680 wide gives 0.6, one
  // 2520 wide gives 0.9.
  static const float f = screenScale(0.6);
  return f;
}

// ---- background ------------------------------------------------------------------------

std::optional<std::string> PageView::fileName() const {
  // The official form images are not shipped: no background file is ever found, and every
  // page draws its labels, boxes and frames itself.
  return std::nullopt;
}

bool PageView::hasPdf() const { return fileName().has_value(); }

void PageView::drawPdf(QPainter&) {
  if (auto f = fileName()) logger("views").error("Could not draw pdf file: {}", *f);
}

QColor PageView::backColor() const {
  // The source may decline by answering nothing; the colour from the options is then used.
  if (auto& s = backColorSource())
    if (auto c = s(taxDocument())) return *c;
  return toQColor(OptionsMgr::mainBackColor());
}

// ---- refresh ---------------------------------------------------------------------------

void PageView::updateView() {
  // Values are refreshed before the repaint is asked for, and viewUpdated goes out last, so its
  // listeners find the elements up to date.
  for (auto& c : controls_) c->updateView();
  for (auto& l : labels_) l->updateView();
  update();
  Q_EMIT viewUpdated();
}

// Titles and tooltips depend on the language, so they are chosen again here. An open editor is
// placed again because its colour, font or alignment may have changed.
void PageView::adjustProperties() {
  for (auto& c : controls_) c->adjustProperties();
  setWindowTitle(qs(viewIsEnglish() ? spec_->title : spec_->fTitle));
  setToolTip(qs(viewIsEnglish() ? spec_->tooltip : spec_->fTooltip));
  if (editing_) placeEditor();
  update();
}

// ---- drawing ---------------------------------------------------------------------------

void PageView::drawPage(QPainter& painter, const QRectF& dirty) {
  painter.save();
  painter.fillRect(dirty, backColor());
  const bool pdf = hasPdf();
  if (pdf)
    drawPdf(painter);
  else
    drawImages(painter);
  for (auto& l : labels_) l->drawCellRect(painter, dirty, pdf, false);
  // The focused control is told so, which lets it draw its focus mark.
  for (auto& c : controls_)
    if (c->currentRect().intersects(dirty)) c->paint(painter, c.get() == focused_);
  painter.restore();
}

void PageView::paintEvent(QPaintEvent* event) {
  QPainter painter(this);
  // The whole exposed area first, in device pixels: at fractional scale factors the page
  // rectangle of the area does not cover its edge pixels, which kept old drawing.
  painter.fillRect(event->rect(), backColor());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(zoom_, zoom_);
  // The exposed area is in pixels and goes back to points: at zoom 1.5 a rectangle at 30,30 of 60
  // by 30 becomes 19,19 of 42 by 22, the extra point on each side included.
  const QRectF r = event->rect();
  // One page point more on each side: what overlaps the area's edges is drawn whole.
  drawPage(painter, QRectF(r.x() / zoom_ - 1, r.y() / zoom_ - 1, r.width() / zoom_ + 2, r.height() / zoom_ + 2));
}

// Uses the zoom given here, not the widget's own, so the size on screen does not matter. An edit
// under way is not committed.
QImage PageView::renderToImage(double zoom) {
  QImage image(sizeAtZoom(zoom), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  painter.scale(zoom, zoom);
  drawPage(painter, frameSize());
  painter.end();
  return image;
}

// ---- printing --------------------------------------------------------------------------

bool PageView::printsAsPdfPage(bool hasPdf) const {
  // Both languages' files must be named, and neither may be a logo file, for the page to count as
  // a full form.
  return hasPdf && !spec_->pdfFile.empty() && !spec_->frPdfFile.empty() &&
         spec_->pdfFile.find("Logo.pdf") == std::string::npos &&
         spec_->frPdfFile.find("Logo.pdf") == std::string::npos;
}

QTransform PageView::printTransform(const TaxPagePrintingProxy& proxy, bool hasPdf) const {
  const double d = proxy.printableDepth();
  const double wp = proxy.paperSize().width(), hp = proxy.paperSize().height();
  const QRectF frame = frameSize();
  // A landscape page is one at least 612 or so wide, over 100 wider than high, whose printable
  // depth fits a sheet's width of 612.
  const bool landscape = d < 613 && frame.width() > frame.height() + 100 && frame.width() > 611;
  QTransform t;
  if (printsAsPdfPage(hasPdf)) {
    // Each further step on a QTransform acts before the earlier ones, so the offsets below are in
    // the page's scaled and, for landscape, turned units.
    t.scale(0.96, 0.96);
    if (landscape) {
      t.rotate(90);
      t.translate(0, -wp);
    }
    const QRectF pr = proxy.pagePrintableRect();
    t.translate(0.02 * pr.width(), 0.02 * pr.height());
  } else if (landscape) {
    // Minus 270 degrees is a quarter turn clockwise on the painter. For a frame of 792 by 612 the
    // page's corner 0,0 moves to 0,-612 and then to 612,0 on the sheet, and its opposite corner
    // lands at 0,792.
    t.rotate(-270);
    t.translate(0, -frame.height());
  } else {
    // A page deeper than the paper shrinks to fit: a depth of 1000 on 792 gives 0.792 * 0.96,
    // about 0.76. The offset of 2 percent a side centres the 96 percent that remains.
    const double s = d > hp ? hp / d * 0.96 : 0.96;
    t.scale(s, s);
    t.translate(0.02 * wp, 0.02 * hp);
  }
  return t;
}

void PageView::printTo(TaxPagePrintingProxy& proxy, bool hasPdf) {
  const auto& markers = viewIsEnglish() ? spec_->engDNPrintLineLocs : spec_->frDNPrintLineLocs;
  if (markers) {
    // Sorted on a copy, as the spec is shared. The proxy gets the lines in the order of compare,
    // with equal ones left as they were, before it defines the areas.
    std::vector<std::shared_ptr<DonotPrintLine>> sorted = *markers;
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const auto& a, const auto& b) { return a->compare(*b) < 0; });
    for (auto& line : sorted) proxy.foundDoNotPrintLineObj(*line);
    proxy.defineNonPrintableAreas();
  }
  QPainter* painter = proxy.painter();
  // Stops only after the markers are handled, so a proxy without a painter still has its
  // non-printable areas defined.
  if (!painter) return;
  painter->save();
  // The true argument combines this with the transform already on the painter; without it the
  // printer's resolution scale would be lost.
  painter->setTransform(printTransform(proxy, hasPdf), true);
  if (hasPdf) drawPdf(*painter);
  printHeader(proxy);
  // The elements are told what the page itself answers, while the hasPdf argument decides the
  // transform and the background.
  const bool pdf = this->hasPdf();
  for (auto& l : labels_) l->printTo(proxy, pdf);
  for (auto& c : controls_) c->printTo(proxy, pdf);
  painter->restore();
}

// Drawn after the page transform is set, so the header shrinks and turns with the page. Without
// header information nothing is drawn.
void PageView::printHeader(TaxPagePrintingProxy& proxy) {
  QPainter* painter = proxy.painter();
  auto info = headerInfo(taxDocument());
  if (!painter || !info) return;
  painter->save();
  TaxFont tf = defaultTaxFont(8);
  const QFont font = qFontFor(tf, painter->device());
  painter->setFont(font);
  painter->setPen(Qt::black);
  QFontMetricsF fm(font, painter->device());
  const double th = fm.height();
  painter->drawText(QRectF(30, 3, 255, th), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, qs(info->fullName));
  const QString year = QStringLiteral("Year End: %1").arg(qs(info->yearEnd));
  painter->drawText(QRectF(290, 3, fm.horizontalAdvance(year) + 1, th), Qt::AlignLeft | Qt::AlignTop, year);
  const QString bn = QStringLiteral("BN: %1").arg(qs(info->businessNumber));
  const double bw = fm.horizontalAdvance(bn);
  // The number ends 20 points before the 612 width whatever its length: a text 80 wide starts at
  // 512 and ends at 592.
  painter->drawText(QRectF(612 - (bw + 20), 3, bw, th), Qt::AlignRight | Qt::AlignTop | Qt::TextDontClip, bn);
  painter->restore();
}

// ---- sources ---------------------------------------------------------------------------

void PageView::setBarcodeSource(BarcodeSource s) { barcodeSource() = std::move(s); }
void PageView::setHeaderSource(HeaderSource s) { headerSource() = std::move(s); }
void PageView::setBackColorSource(BackColorSource s) { backColorSource() = std::move(s); }
void PageView::setDescriptionSource(DescriptionSource s) { descriptionSource() = std::move(s); }
void PageView::setComboControlSource(ComboControlSource s) { comboControlSource() = std::move(s); }

QImage PageView::barcodeImage(Document* doc, int index, bool printing) {
  return barcodeSource() ? barcodeSource()(doc, index, printing) : QImage();
}

std::optional<PageHeaderInfo> PageView::headerInfo(Document* doc) {
  // A source that is set has the last word, even when it answers nothing. Otherwise the values
  // come from the document, provided it offers SystemValues.
  if (headerSource()) return headerSource()(doc);
  auto* values = dynamic_cast<SystemValues*>(doc);
  if (!values) return std::nullopt;
  PageHeaderInfo info;
  info.fullName = values->systemText("CompanyName");
  info.yearEnd = DateConversions::yearNoOfDaysToYYYYMMDD(values->systemValue("FYEnd"));
  info.businessNumber = values->systemText("BN");
  return info;
}

std::string PageView::jumpDescription(const std::string& page, const std::string& element) {
  if (descriptionSource()) {
    std::string d = descriptionSource()(page, element);
    // An empty description counts as none, so the caller gets at least the element's own name.
    if (!d.empty()) return d;
  }
  return element;
}

// ---- elements, focus and editing ---------------------------------------------------------

ControlView* PageView::controlFor(const std::string& elementName) const {
  for (auto& c : controls_)
    if (c->spec().elementName == elementName) return c.get();
  return nullptr;
}

ControlView* PageView::controlAt(const QPointF& p) const {
  // Searched backwards because later controls are drawn over earlier ones: where two overlap, the
  // one on top takes the click. The point is in page points.
  for (auto it = controls_.rbegin(); it != controls_.rend(); ++it)
    if ((*it)->currentRect().contains(p)) return it->get();
  return nullptr;
}

void PageView::setFocusedControl(ControlView* control) {
  // Returns before revealing when the focus does not change; beginEditing therefore calls
  // revealControl itself for a field that already has it.
  if (focused_ == control) return;
  focused_ = control;
  revealControl(control);
  update();
}

void PageView::revealControl(ControlView* control) {
  if (!control) return;
  QScrollArea* area = nullptr;
  // Takes the nearest scroll area above the page. The page must lie inside that area's widget,
  // since mapTo works only towards an ancestor.
  for (QWidget* w = parentWidget(); w && !area; w = w->parentWidget()) area = qobject_cast<QScrollArea*>(w);
  if (!area || !area->widget() || !area->widget()->isAncestorOf(this)) return;
  const QRectF r = control->currentRect();
  const QRect onPage = QRectF(r.x() * zoom_, r.y() * zoom_, r.width() * zoom_, r.height() * zoom_).toAlignedRect();
  const QPoint centre = mapTo(area->widget(), onPage.center());
  // The margins are half the cell plus 20 pixels around its centre, so the whole cell comes into
  // view: a cell 100 wide asks for 70 on each side.
  area->ensureVisible(centre.x(), centre.y(), onPage.width() / 2 + 20, onPage.height() / 2 + 20);
}

bool PageView::focusNextKeyView(bool forward) {
  // Commits first, so that the enabled tests below see the state the stored value leaves.
  commitEditing();
  const int n = static_cast<int>(tabChain_.size());
  if (n == 0) return false;
  int at = -1;
  for (int i = 0; i < n; ++i)
    if (tabChain_[i] == focused_) at = i;
  for (int step = 1; step <= n; ++step) {
    // Walks the chain once around. With no focused control in the chain it starts at the first or
    // last entry; otherwise it wraps: with 5 controls, going back from 0 gives (-1 % 5 + 5) % 5 =
    // 4. The last step returns to the focused control itself.
    int i = at < 0 ? (forward ? step - 1 : n - step) : ((at + (forward ? step : -step)) % n + n) % n;
    ControlView* c = tabChain_[i];
    // Controls that are disabled or have no element document are passed over; if none is left the
    // answer is false and the focus stays.
    if (!c->isEnabled() || !c->elementDoc()) continue;
    setFocusedControl(c);
    if (auto* field = dynamic_cast<UserEntryView*>(c))
      beginEditing(field);
    else
      setFocus(Qt::TabFocusReason);
    return true;
  }
  return false;
}

bool PageView::focusNextPrevChild(bool next) {
  if (committing_) return true;  // an editor going away, not a key press
  focusNextKeyView(next);
  // True tells Qt that the move is done, even when no control could take it, so Tab does not carry
  // the focus to another widget.
  return true;
}

void PageView::ensureEditor() {
  if (editor_) return;
  editor_ = new QLineEdit(this);
  editor_->setObjectName(QStringLiteral("fieldEditor"));
  editor_->setFrame(false);
  editor_->setValidator(new KeystrokeValidator(this, editor_));
  editor_->installEventFilter(this);
  // textEdited comes from the user's changes only; the setText in beginEditing does not raise it.
  connect(editor_, &QLineEdit::textEdited, this, [this] { Q_EMIT textEdited(); });
  editor_->hide();
}

void PageView::ensureMultiLineEditor() {
  if (multiEditor_) return;
  multiEditor_ = new QPlainTextEdit(this);
  multiEditor_->setObjectName(QStringLiteral("multiLineFieldEditor"));
  multiEditor_->setFrameShape(QFrame::NoFrame);
  multiEditor_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  multiEditor_->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  multiEditor_->setTabChangesFocus(true);
  multiEditor_->document()->setDocumentMargin(1);
  multiEditor_->installEventFilter(this);
  // textChanged also fires when the program sets the text, so checkMultiLineText needs its own
  // guard. This connection comes first, so the check runs before the page's textEdited goes out.
  connect(multiEditor_, &QPlainTextEdit::textChanged, this, &PageView::checkMultiLineText);
  connect(multiEditor_, &QPlainTextEdit::textChanged, this, [this] {
    if (editing_) Q_EMIT textEdited();
  });
  multiEditor_->hide();
}

// Null means no edit is under way. The event filter relies on this to ignore an editor that is
// just being closed.
QWidget* PageView::activeEditor() const {
  if (!editing_) return nullptr;
  if (editing_->isMultiline()) return multiEditor_;
  return editor_;
}

QString PageView::editorText() const {
  if (!editing_) return QString();
  if (editing_->isMultiline()) return multiEditor_ ? multiEditor_->toPlainText() : QString();
  return editor_ ? editor_->text() : QString();
}

void PageView::checkMultiLineText() {
  // checkingText_ is set while the program itself writes the text, which keeps the check from
  // calling itself again.
  if (checkingText_ || !editing_ || !multiEditor_ || !editing_->isMultiline()) return;
  const QString now = multiEditor_->toPlainText();
  // textChanged can come without a change of the characters; such a call must not mark the text as
  // modified.
  if (now == multiAccepted_) return;
  const TaxFormatter* f = editing_->spec().formatter;
  const int cursorAt = multiEditor_->textCursor().position();
  TextRange sel{codePointCount(now, cursorAt), 0};
  const EditCheck check = f ? f->isPartialStringValid(ss(now), sel, editing_->formatContext()) : EditCheck::Accepted;
  if (check == EditCheck::Refused) {
    // Back to the last accepted text, the cursor where the refused change began.
    checkingText_ = true;
    // Takes the added length off the cursor: with "12" accepted and "12a" refused at cursor 3,
    // back is 3 - (3 - 2) = 2. The clamp keeps it inside the restored text when the change made
    // the text shorter.
    const int back = std::clamp(cursorAt - static_cast<int>(now.size() - multiAccepted_.size()), 0,
                                static_cast<int>(multiAccepted_.size()));
    multiEditor_->setPlainText(multiAccepted_);
    QTextCursor c = multiEditor_->textCursor();
    c.setPosition(back);
    multiEditor_->setTextCursor(c);
    checkingText_ = false;
    return;
  }
  // Accepted and RefusedSelect both keep the new text; the latter only selects part of it. A
  // refused text never reaches here, so multiModified_ stays as it was.
  multiAccepted_ = now;
  multiModified_ = true;
  if (check == EditCheck::RefusedSelect) {
    QTextCursor c = multiEditor_->textCursor();
    const qsizetype start = utf16Index(now, sel.location);
    const qsizetype end = utf16Index(now, sel.location + sel.length);
    c.setPosition(static_cast<int>(start));
    c.setPosition(static_cast<int>(end), QTextCursor::KeepAnchor);
    multiEditor_->setTextCursor(c);
  }
}

void PageView::placeEditor() {
  if (!editing_) return;
  const QRectF r = editing_->currentRect();
  // The aligned rectangle rounds outward to whole pixels, so the editor covers the cell's edges at
  // any zoom.
  const QRect geometry = QRectF(r.x() * zoom_, r.y() * zoom_, r.width() * zoom_, r.height() * zoom_).toAlignedRect();
  const ViewSpec& s = editing_->spec();
  const TaxFont& font = s.font && s.font->size > 0 ? *s.font : defaultTaxFont();
  QWidget* w = activeEditor();
  if (!w) return;
  w->setGeometry(geometry);
  w->setFont(qFontFor(font, w, zoom_));
  QPalette pal = w->palette();
  // A field without a fill of its own gets a white editor. The text is black whatever the system
  // palette says.
  pal.setColor(QPalette::Base, editing_->backFillColor().value_or(QColor(Qt::white)));
  pal.setColor(QPalette::Text, Qt::black);
  w->setPalette(pal);
  if (w == editor_) {
    editor_->setAlignment(horizontalAlignment(s.hAlign) | Qt::AlignVCenter);
  } else if (w == multiEditor_) {
    QTextOption option = multiEditor_->document()->defaultTextOption();
    option.setAlignment(horizontalAlignment(s.hAlign));
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    multiEditor_->document()->setDefaultTextOption(option);
  }
}

bool PageView::beginEditing(UserEntryView* field) {
  if (!field) return false;
  // Already in edit: the text, cursor and modified flag are left alone.
  if (field == editing_) return true;
  // The edit before this one is stored before the editable test, since its value can change what
  // this field allows.
  commitEditing();
  if (!field->isEditable()) {
    explainRefusal(field);
    return false;
  }
  auto fe = field->fieldEditor();
  if (!fe) return false;
  // Goes out before the editing text is read and before anything changes, so a listener still
  // finds the old state.
  Q_EMIT aboutToChange(qs(field->spec().elementName));
  // Said only when typing would begin an override: the field is computed, may be overridden and is
  // not overridden yet.
  if ((field->calculated() || field->hasScript()) && field->overridable() && field->element() &&
      !field->element()->overRidden()) {
    const QString name = qs(jumpDescription(spec_->pageName, field->spec().elementName));
    Q_EMIT statusMessage(viewIsEnglish()
                             ? QString("%1 is calculated: a value typed here overrides it.").arg(name)
                             : QString("%1 est calculée : une valeur tapée ici la remplace.").arg(name));
  }
  const QString start = qs(fe->editingText());
  // Kept for the commit, so that a language change during the edit does not alter how the text is
  // read.
  editInEnglish_ = viewIsEnglish();
  QWidget* w = nullptr;
  if (field->isMultiline()) {
    ensureMultiLineEditor();
    // editing_ is set before the text goes in, because the keystroke check looks up the field in
    // edit.
    editing_ = field;
    checkingText_ = true;
    multiEditor_->setPlainText(start);
    checkingText_ = false;
    // The starting text becomes the accepted one to fall back on, and nothing counts as typed
    // until it changes.
    multiAccepted_ = start;
    multiModified_ = false;
    multiEditor_->selectAll();
    w = multiEditor_;
  } else {
    ensureEditor();
    editing_ = field;
    editor_->setText(start);
    // The formatter's keystroke check limits the length; a length cap here would cut the
    // value put into the editor.
    editor_->setModified(false);
    // With everything selected the first typed character replaces the old value; keyPressEvent
    // relies on this.
    editor_->selectAll();
    w = editor_;
  }
  field->setIsEditing(true);
  setFocusedControl(field);
  revealControl(field);
  // Geometry, font and colours are set while the editor is still hidden, so it does not show in
  // its last field's place.
  placeEditor();
  w->show();
  w->setFocus(Qt::OtherFocusReason);
  update();
  return true;
}

bool PageView::beginEditing(const std::string& elementName) {
  // An unknown name, or the name of a control that is not a typed field, becomes null here and
  // answers false.
  return beginEditing(dynamic_cast<UserEntryView*>(controlFor(elementName)));
}

bool PageView::commitEditing() {
  // True is answered only when a value was stored. committing_ stops a second commit that the
  // focus changes below could start.
  if (!editing_ || committing_) return false;
  committing_ = true;
  UserEntryView* field = editing_;
  QWidget* w = activeEditor();
  const QString text = editorText();
  // An edit in which nothing was typed stores nothing (the editing text of an empty cell
  // may read "0").
  const bool typed = field->isMultiline() ? multiModified_ : editor_->isModified();
  // Cleared before the editor hides, so activeEditor is null and the event filter ignores the
  // focus loss that follows.
  editing_ = nullptr;
  field->setIsEditing(false);
  // The page takes the focus before the editor hides: hiding a focused editor would move the
  // focus along the tab chain on its own.
  if (w->hasFocus()) setFocus(Qt::OtherFocusReason);
  w->hide();
  const bool stored = typed && field->commitText(ss(text), editInEnglish_);
  // Released before the signals, so a listener may start a new edit or commit.
  committing_ = false;
  if (stored) Q_EMIT elementCommitted(qs(field->spec().elementName));
  // The value has been stored by now; the notice is a warning and does not undo it.
  if (stored && !field->lastNotice().empty()) {
    const QString name = qs(jumpDescription(spec_->pageName, field->spec().elementName));
    Q_EMIT statusMessage(viewIsEnglish()
                             ? QString("The amount in %1 is far beyond the amounts of any return; check it.").arg(name)
                             : QString("Le montant de %1 dépasse de loin ceux de toute déclaration; vérifiez-le.").arg(name));
  }
  update();
  return stored;
}

// The typed text is dropped without reaching the field. As in commitEditing, editing_ is cleared
// and the page takes the focus before the editor hides.
void PageView::cancelEditing() {
  if (!editing_) return;
  QWidget* w = activeEditor();
  editing_->setIsEditing(false);
  editing_ = nullptr;
  if (w->hasFocus()) setFocus(Qt::OtherFocusReason);
  w->hide();
  update();
}

bool PageView::eventFilter(QObject* watched, QEvent* event) {
  // Only the editor in use is filtered. Events of the other one, or of one being closed, go
  // straight to the base class.
  if (watched && (watched == editor_ || watched == multiEditor_) && watched == activeEditor()) {
    if (event->type() == QEvent::KeyPress) {
      auto* k = static_cast<QKeyEvent*>(event);
      if (watched == multiEditor_) {
        // Return breaks the line; Tab and Shift-Tab leave along the tab chain.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
          multiEditor_->insertPlainText(QStringLiteral("\n"));
          return true;
        }
        // Shift-Tab can arrive as Backtab or as Tab with Shift held, so both are tested before the
        // plain Tab.
        if (k->key() == Qt::Key_Backtab || (k->key() == Qt::Key_Tab && (k->modifiers() & Qt::ShiftModifier))) {
          focusNextKeyView(false);
          return true;
        }
        if (k->key() == Qt::Key_Tab && !(k->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
          focusNextKeyView(true);
          return true;
        }
      }
      // Reached by Return only from the single-line editor, as the multi-line one has answered
      // above. Escape below serves both.
      if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
        commitEditing();
        return true;
      }
      if (k->key() == Qt::Key_Escape) {
        cancelEditing();
        return true;
      }
    } else if (event->type() == QEvent::FocusOut) {
      auto* f = static_cast<QFocusEvent*>(event);
      // A context menu or a switch to another window keeps the edit open. For other reasons the
      // commit waits for the event loop and is dropped if the editor has the focus again by then.
      if (f->reason() != Qt::PopupFocusReason && f->reason() != Qt::ActiveWindowFocusReason && !committing_)
        QTimer::singleShot(0, this, [this] {
          QWidget* w = activeEditor();
          if (editing_ && w && !w->hasFocus()) commitEditing();
        });
    }
  }
  return QWidget::eventFilter(watched, event);
}

void PageView::keyPressEvent(QKeyEvent* event) {
  // Space and Return work a control that is not a typed field. For a field they fall through: a
  // space is printable and starts an edit, Return is not and goes to the base class.
  if (focused_ && (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
    if (!dynamic_cast<UserEntryView*>(focused_)) {
      Q_EMIT aboutToChange(qs(focused_->spec().elementName));
      focused_->activate();
      return;
    }
  }
  if (auto* field = dynamic_cast<UserEntryView*>(focused_); field && !event->text().isEmpty() &&
      event->text()[0].isPrint()) {
    if (beginEditing(field)) {
      // The key that opened the edit is sent on to the editor, where it replaces the selected
      // text; otherwise the first character typed would be lost.
      QKeyEvent copy(event->type(), event->key(), event->modifiers(), event->text());
      QCoreApplication::sendEvent(activeEditor(), &copy);
      return;
    }
  }
  QWidget::keyPressEvent(event);
}

void PageView::mousePressEvent(QMouseEvent* event) {
  const QPointF p = event->position();
  clickAt(QPointF(p.x() / zoom_, p.y() / zoom_));
}

// Takes page points, so it does not depend on the zoom. The open edit is committed first, whatever
// the click hits.
void PageView::clickAt(const QPointF& p) {
  commitEditing();
  ControlView* c = controlAt(p);
  if (!c) {
    setFocus(Qt::MouseFocusReason);
    return;
  }
  // Tested before the enabled check, so the jump button also works on a field that cannot be typed
  // into.
  if (auto* field = dynamic_cast<UserEntryView*>(c); field && field->hasJumpButton() && field->jumpButtonRect().contains(p)) {
    jumpButtonClicked(field);
    return;
  }
  if (!c->isEnabled()) {
    if (auto* field = dynamic_cast<UserEntryView*>(c)) explainRefusal(field);
    return;
  }
  setFocusedControl(c);
  if (!dynamic_cast<UserEntryView*>(c)) {
    // A control that is not a typed field has no editor to focus, so the page takes the keyboard
    // and keyPressEvent serves the control.
    setFocus(Qt::MouseFocusReason);
    Q_EMIT aboutToChange(qs(c->spec().elementName));
  }
  c->activate();
}

QString PageView::refusalText(UserEntryView* field) const {
  // An empty text means there is nothing to explain: the field can be edited, or it has no element
  // behind it.
  if (!field || field->isEditable() || !field->element()) return QString();
  const bool english = viewIsEnglish();
  const QString name = qs(jumpDescription(spec_->pageName, field->spec().elementName));
  if (!field->calculated() && !field->hasScript())
    return english ? QString("%1 cannot be typed into.").arg(name) : QString("%1 ne peut pas être saisie.").arg(name);
  // Three cases in all: not computed and simply closed, computed but open to overriding through
  // the preference, and computed with no way to override.
  if (field->overridable())
    return english ? QString("%1 is calculated. To type over its value, switch on \"Allow overriding\" in the "
                             "Preferences; the typed value then shows as overridden.").arg(name)
                   : QString("%1 est calculée. Pour remplacer sa valeur, activez « Permettre les remplacements » dans "
                             "les Préférences; la valeur tapée paraît alors remplacée.").arg(name);
  return english ? QString("%1 is calculated from other lines and cannot be typed over.").arg(name)
                 : QString("%1 est calculée à partir d'autres lignes et ne peut pas être remplacée.").arg(name);
}

void PageView::explainRefusal(UserEntryView* field) {
  const QString why = refusalText(field);
  if (!why.isEmpty()) Q_EMIT statusMessage(why);
}

void PageView::elementAboutToChange(ControlView* control) {
  if (control) Q_EMIT aboutToChange(qs(control->spec().elementName));
}

void PageView::elementChanged(ControlView* control) {
  if (control) Q_EMIT elementCommitted(qs(control->spec().elementName));
  update();
}

// ---- pick lists and jumps ----------------------------------------------------------------

QMenu* PageView::showComboMenu(ComboView* combo) {
  ComboDocElement* e = combo ? combo->element() : nullptr;
  // A null combo or one without its element has no list, so no menu is made.
  if (!e) return nullptr;
  const int count = e->numberOfItems();
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("comboMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  const ComboItems items = e->dataSource();
  const int displayIndex = e->displayIndex();
  QPointer<PageView> self(this);
  // The function calls itself for nested lists and captures by reference, which holds because it
  // runs only while this method does. The menu actions outlive the method and therefore capture by
  // value.
  std::function<void(QMenu*, const ComboItems&)> addChildren = [&](QMenu* m, const ComboItems& level) {
    for (const ComboItemPtr& item : level) {
      const QString title = qs(item->column(displayIndex).value_or(item->text().value_or(std::string())));
      if (item->hasChildren()) {
        addChildren(m->addMenu(title), *item->children());
      } else {
        const std::string path = item->complexValue();
        m->addAction(title, [self, combo, path] {
          // self is tested first: the page owns the combo, so the combo pointer is good only while
          // the page exists.
          if (!self || !combo->element()) return;
          // A nested item is committed by its full path, while a top-level item below is committed
          // by its index.
          commitComboPath(*combo->element(), path);
          self->elementChanged(combo);
        });
      }
    }
  };
  // Stops at the shorter of the element's own count and the list, so the index stays inside items.
  for (int i = 0; i < count && i < static_cast<int>(items.size()); ++i) {
    const ComboItemPtr& item = items[static_cast<size_t>(i)];
    if (item->hasChildren()) {
      addChildren(menu->addMenu(qs(e->displayValueAtIndex(i))), *item->children());
      continue;
    }
    QAction* a = menu->addAction(qs(e->displayValueAtIndex(i)), [self, combo, i] {
      if (!self || !combo->element()) return;
      commitComboChoice(*combo->element(), i);
      self->elementChanged(combo);
    });
    a->setCheckable(true);
    // The mark goes on the top-level item whose index matches the stored value; an element without
    // a value is looked up as an empty string.
    a->setChecked(i == e->indexOfItemWithStringValue(e->value() ? e->value()->stringValue() : std::string()));
  }
  // The open list follows the page zoom.
  menu->setFont(qFontFor(combo->spec().font && combo->spec().font->size > 0 ? *combo->spec().font : defaultTaxFont(),
                         menu, zoom_));
  const QRectF r = combo->currentRect();
  // popup returns at once while the menu is open. The menu deletes itself on closing, so a caller
  // must not keep the pointer.
  menu->popup(mapToGlobal(QPointF(r.x() * zoom_, r.bottom() * zoom_).toPoint()));
  return menu;
}

QMenu* PageView::jumpButtonClicked(UserEntryView* field) {
  if (!field) return nullptr;
  const std::vector<std::string> targets = field->jumpTargets();
  if (targets.empty()) return nullptr;
  // A single target needs no choice: the jump is made at once and null is returned, as it is when
  // there are no targets.
  if (targets.size() == 1) {
    jumpTo(targets.front());
    return nullptr;
  }
  auto* menu = new QMenu(this);
  menu->setObjectName(QStringLiteral("jumpMenu"));
  menu->setAttribute(Qt::WA_DeleteOnClose);
  QPointer<PageView> self(this);
  for (const std::string& t : targets) {
    const auto dot = t.find('.');
    const std::string page = withoutSpaces(t.substr(0, dot));
    const std::string cell = dot == std::string::npos ? std::string() : withoutSpaces(t.substr(dot + 1));
    // The action keeps the raw target, and jumpTo splits it again by the same rule.
    menu->addAction(qs(jumpDescription(page, cell)), [self, t] {
      if (self) self->jumpTo(t);
    });
  }
  const QRectF r = field->jumpButtonRect();
  menu->popup(mapToGlobal(QPointF(r.x() * zoom_, r.bottom() * zoom_).toPoint()));
  return menu;
}

void PageView::jumpTo(const std::string& target) {
  const auto dot = target.find('.');
  const std::string page = withoutSpaces(target.substr(0, dot));
  const std::string cell = dot == std::string::npos ? std::string() : withoutSpaces(target.substr(dot + 1));
  if (page.empty()) return;
  // When something listens to jumpRequested, the jump is left to it; only without a listener does
  // the page ask its document directly, so a jump is not made twice.
  if (isSignalConnected(QMetaMethod::fromSignal(&PageView::jumpRequested))) {
    Q_EMIT jumpRequested(qs(page), qs(cell), 0);
    return;
  }
  if (Document* doc = taxDocument()) doc->focusCell(page, cell, 0);
}

}  // namespace ld
