/*
 * Shows a pick-list cell as a widget on its page and lets the user choose from one pop-up shared
 * by the controls. Opening a control hands it to the pop-up, which loads the named collection,
 * sorts it and fills a searchable tree. A chosen entry travels back through the served control to
 * its page view, which stores it and tells the page before and after. View and control point at
 * each other, and the view deletes its control when it is replaced or the element goes. The tree
 * is rebuilt on every load or search, and its rows find their items by number in rows_.
 */
#include "engine/views/TaxCombo.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QFontMetricsF>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QRegularExpression>
#include <QToolButton>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

#include "engine/elements/ComboDocElement.h"
#include "engine/elements/FieldEditing.h"
#include "engine/views/PageView.h"
#include "engine/views/TaxPagePrintingProxy.h"
#include "engine/views/ViewSupport.h"
#include "options/OptionNames.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

// A missing font or one of size zero or less gives the default. The result is a reference, so the
// optional passed in must outlive its use.
const TaxFont& fontOrDefault(const std::optional<TaxFont>& f) {
  static const TaxFont fallback = defaultTaxFont();
  return f && f->size > 0 ? *f : fallback;
}

// Case folding on both sides makes the search ignore case; accents still count.
std::string lowered(const std::string& s) { return ss(qs(s).toCaseFolded()); }

// The rows of the pop-up keep the number of their item here.
constexpr int kItemRole = Qt::UserRole + 1;

}  // namespace

// ---- the control -------------------------------------------------------------------------

TaxComboViewController::TaxComboViewController(const ViewRect& english, const ViewRect& french, const TaxFont& font,
                                               const std::string& collectionName, QWidget* parent)
    : QWidget(parent), englishRect_(english), frenchRect_(french), font_(font), collectionName_(collectionName) {
  // The field only displays: it is read-only and takes no focus, so a value changes through the
  // pop-up and keyboard focus stays with the page.
  setObjectName(QStringLiteral("taxCombo"));
  tfValue_ = new QLineEdit(this);
  tfValue_->setObjectName(QStringLiteral("tfValue"));
  tfValue_->setReadOnly(true);
  tfValue_->setFrame(false);
  tfValue_->setFocusPolicy(Qt::NoFocus);
  // A click on the field reaches the page, which opens the list.
  tfValue_->setAttribute(Qt::WA_TransparentForMouseEvents);
  tfValue_->setTextMargins(1, 0, 0, 0);
  pulldownButton_ = new QToolButton(this);
  pulldownButton_->setObjectName(QStringLiteral("pulldownButton"));
  pulldownButton_->setArrowType(Qt::DownArrow);
  pulldownButton_->setFocusPolicy(Qt::NoFocus);
  pulldownButton_->setAutoRaise(false);
  connect(pulldownButton_, &QToolButton::clicked, this, [this] { showDetails(); });
  // The English and French forms have separate rectangles, so a preference change has to place the
  // control again.
  preferenceObserver_ = ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                                       [this](const Notification&) { adjustFrame(); });
  adjustFrame();
}

TaxComboViewController::~TaxComboViewController() {
  // The observer's callback uses this object, so it is dropped before anything else is torn down.
  preferenceObserver_.reset();
  // Asking exists() first keeps a dying control from creating the pop-up just to hide it. A pop-up
  // serving another control stays open.
  if (TaxComboWindowController::exists() && TaxComboWindowController::shared().taxCombo() == this)
    TaxComboWindowController::shared().hide();
}

// The button is 14 units wide from a width of 42 up, and a third of the width, rounded down, below
// that: 30 gives 10, 41 gives 13.
double TaxComboViewController::buttonWidth(double width) { return width >= 42 ? 14.0 : std::floor(width / 3); }

// The scale is read from the parent page on each call, so a control not yet placed on a page
// counts as zoom 1.
double TaxComboViewController::zoom() const {
  auto* page = qobject_cast<PageView*>(parentWidget());
  return page ? page->zoomFactor() : 1.0;
}

void TaxComboViewController::adjustFrame() {
  const ViewRect& r = viewIsEnglish() ? englishRect_ : frenchRect_;
  const double z = zoom();
  const double b = buttonWidth(r.w);
  auto scaled = [z](double x, double y, double w, double h) {
    // Rounds outward to whole pixels, so fractional zooms do not clip an edge; the field and the
    // button may then share a pixel column.
    return QRectF(x * z, y * z, w * z, h * z).toAlignedRect();
  };
  setGeometry(scaled(r.x, r.y, r.w, r.h));
  pulldownButton_->setGeometry(scaled(r.w - b, 0, b, r.h));
  tfValue_->setGeometry(scaled(0, 0, r.w - b, r.h));
  tfValue_->setFont(qFontFor(font_, tfValue_, z));
  QPalette pal = tfValue_->palette();
  pal.setColor(QPalette::Base, toQColor(OptionsMgr::dataEntryCellBackColor()));
  pal.setColor(QPalette::Text, Qt::black);
  tfValue_->setPalette(pal);
}

// Does nothing without a view and an element. The pop-up is told whom it serves and loaded before
// it is shown, so it opens on this cell's list with the current choice selected.
void TaxComboViewController::showDetails() {
  auto* e = taxComboView_ ? taxComboView_->element() : nullptr;
  if (!e) return;
  if (!e->overRidden()) e->value();  // a scripted choice is looked up when the value is read
  TaxComboWindowController& popup = TaxComboWindowController::shared();
  popup.setTaxCombo(this);
  popup.loadComboData(collectionName_, e->currentComboValue(), e->displayIndex());
  TaxComboWindow* w = popup.window();
  // The pop-up's top-right corner at the control's bottom-right corner.
  const QPoint corner = parentWidget() ? parentWidget()->mapToGlobal(geometry().bottomRight() + QPoint(1, 1))
                                       : mapToGlobal(QPoint(width(), height()));
  const double z = zoom();
  // Below zoom 1 the list keeps its full-size font so that it stays readable; above it the font
  // grows with the page.
  w->setFont(qFontFor(font_, w, std::max(1.0, z)));
  w->move(std::max(0, corner.x() - w->width()), corner.y());
  w->show();
  w->raise();
  w->activateWindow();
  popup.searchField()->setFocus(Qt::PopupFocusReason);
}

// ---- the page element view ---------------------------------------------------------------

TaxComboView::TaxComboView(ViewSpecPtr spec, PageView* page) : ComboView(std::move(spec), page) {}

// Passing null deletes the control, which in turn closes the pop-up if it was serving this cell.
TaxComboView::~TaxComboView() { setTaxComboViewController(nullptr); }

// Takes ownership of the control. The old one loses its pointer back to this view before it is
// deleted, so it cannot reach a view that no longer holds it. Setting the same control again
// changes nothing, which also keeps it from being deleted and then used.
void TaxComboView::setTaxComboViewController(TaxComboViewController* c) {
  if (controller_ == c) return;
  if (controller_) {
    controller_->setTaxComboView(nullptr);
    delete controller_.data();
  }
  controller_ = c;
  if (c) {
    c->setTaxComboView(this);
    updateView();
  }
}

// The order matters: adjustFrame() reads the zoom from the parent, so the page must be the parent
// first, and Qt hides a widget when its parent changes, so it has to be shown again.
void TaxComboView::placeOnPage() {
  if (!controller_ || !page_) return;
  controller_->setParent(page_);
  controller_->adjustFrame();
  controller_->show();
  updateView();
}

// A view without an element keeps no control; one has to be set anew if an element comes back.
void TaxComboView::setElementDoc(BaseDocElement* e) {
  ViewElement::setElementDoc(e);
  if (!e) setTaxComboViewController(nullptr);
}

void TaxComboView::updateView() {
  if (!controller_) return;
  ComboDocElement* e = element();
  // A cell whose choice went (a script answering no value) shows an empty field, not the
  // choice it had before.
  const QString text = e ? qs(e->displayString()) : QString();
  if (controller_->tfValue()->text() != text) controller_->tfValue()->setText(text);
  // Moves the cursor to the start so that a text too long for the field shows its beginning.
  controller_->tfValue()->setCursorPosition(0);
}

void TaxComboView::zoomChanged() {
  if (controller_) controller_->adjustFrame();
}

void TaxComboView::activate() {
  if (controller_ && isEnabled()) controller_->showDetails();
}

// On the page itself the child widget draws the cell, so only the focus frame is added here. For
// any other target, such as an image of the page, the base class draws the cell, since the widget
// does not appear there.
void TaxComboView::paint(QPainter& painter, bool focused) {
  if (controller_ && page_ && painter.device() == page_ && controller_->isVisibleTo(page_)) {
    if (focused) {
      painter.save();
      QPen pen(QColor(40, 110, 220));
      pen.setWidthF(1.5);
      painter.setPen(pen);
      painter.setBrush(Qt::NoBrush);
      // The frame lies one unit outside the cell because the child widget is painted over the page
      // and would cover a line drawn beneath it.
      painter.drawRect(currentRect().adjusted(-1, -1, 1, 1));
      painter.restore();
    }
    return;
  }
  ComboView::paint(painter, focused);
}

// The page must hear of the change before the value is stored, so that it can be taken back, and
// again afterwards, once the cell shows the new text.
void TaxComboView::setTaxValue(const std::string& value) {
  ComboDocElement* e = element();
  if (!e) return;
  if (page_) page_->elementAboutToChange(this);
  commitComboPath(*e, value);
  updateView();
  if (page_) page_->elementChanged(this);
}

// Prints the text alone, without the field or its button. An empty text, or a position the proxy
// refuses, prints nothing.
void TaxComboView::printTo(TaxPagePrintingProxy& proxy, bool) {
  QPainter* p = proxy.painter();
  ComboDocElement* e = element();
  if (!p || !e) return;
  const QString text = qs(e->displayString());
  if (text.isEmpty()) return;
  const QRectF frame = currentRect();
  p->save();
  const QFont font = qFontFor(controller_ ? controller_->font() : fontOrDefault(spec_->font), p->device());
  p->setFont(font);
  p->setPen(Qt::black);
  const double t = QFontMetricsF(font, p->device()).height();
  // Centres the line vertically by the font height measured on the printing device: a height of 12
  // in a frame of 20 starts 4 below the top.
  QPointF at(frame.x(), frame.y() + (frame.height() - t) * 0.5);
  if (!proxy.getPrintableLocation(at)) {
    p->restore();
    return;
  }
  const double x = at.x(), y = at.y(), w = frame.width(), h = frame.height();
  // A positive value is the number of equal boxes across the frame; zero or less prints an
  // ordinary line from the left.
  const int k = e->kerning();
  if (k <= 0) {
    p->drawText(QRectF(x, y, w, h), Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
  } else {
    // One character centred in each box, the text in the last boxes; a text longer than
    // the boxes starts in the first box.
    const double c = w / k;
    // UTF-32 makes each element a whole code point, so a character outside the basic plane fills
    // one box instead of being split over two.
    const std::u32string chars = text.toStdU32String();
    const int n = static_cast<int>(chars.size());
    // With 10 boxes in a frame 100 wide, c is 10 and a text of 3 starts 70 in, filling the last
    // three boxes. A text of 12 gets offset 0 and its last two characters fall beyond the frame.
    const double offset = std::max(0, k - n) * c;
    for (int i = 0; i < n; ++i) {
      const QRectF box(std::floor(i * c + x + offset), std::floor(y), c, std::floor(h));
      p->drawText(box, Qt::AlignHCenter | Qt::AlignTop, QString::fromUcs4(&chars[static_cast<size_t>(i)], 1));
    }
  }
  p->restore();
}

// ---- the pop-up --------------------------------------------------------------------------

TaxComboWindow::TaxComboWindow(QWidget* parent) : QWidget(parent, Qt::Popup | Qt::FramelessWindowHint) {
  setObjectName(QStringLiteral("TaxComboWindow"));
}

// Gets the keys that the search field and the tree did not use; the controller's event filter sees
// theirs first.
void TaxComboWindow::keyPressEvent(QKeyEvent* event) {
  if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) {
    hide();
    return;
  }
  event->accept();  // every other key that reaches the window is ignored
}

bool TaxComboWindow::event(QEvent* event) {
  if (event->type() == QEvent::WindowDeactivate && isVisible()) hide();
  return QWidget::event(event);
}

namespace {
// Holds the one pointer behind both shared() and exists(), so the second can look without creating
// anything.
TaxComboWindowController*& sharedPopup() {
  static TaxComboWindowController* c = nullptr;
  return c;
}
}  // namespace

TaxComboWindowController& TaxComboWindowController::shared() {
  if (!sharedPopup()) sharedPopup() = new TaxComboWindowController();
  return *sharedPopup();
}

bool TaxComboWindowController::exists() { return sharedPopup() != nullptr; }

// Builds the window once; later openings only reload it. The event filter sits on both children
// because they hold the keyboard focus, so Escape, Tab and Enter would otherwise be handled by
// them.
TaxComboWindowController::TaxComboWindowController() {
  window_ = new TaxComboWindow();
  window_->resize(340, 280);
  auto* layout = new QVBoxLayout(window_);
  layout->setContentsMargins(3, 3, 3, 3);
  layout->setSpacing(3);
  searchField_ = new QLineEdit(window_);
  searchField_->setObjectName(QStringLiteral("searchField"));
  searchField_->setClearButtonEnabled(true);
  outlineView_ = new QTreeWidget(window_);
  outlineView_->setObjectName(QStringLiteral("outlineView"));
  outlineView_->setColumnCount(2);
  outlineView_->setHeaderLabels({QStringLiteral("1"), QStringLiteral("2")});
  outlineView_->setHeaderHidden(true);
  outlineView_->header()->setSectionResizeMode(0, QHeaderView::ResizeToContents);
  outlineView_->header()->setStretchLastSection(true);
  outlineView_->setSelectionMode(QAbstractItemView::SingleSelection);
  outlineView_->setExpandsOnDoubleClick(false);
  outlineView_->setUniformRowHeights(true);
  layout->addWidget(searchField_);
  layout->addWidget(outlineView_, 1);
  connect(searchField_, &QLineEdit::textChanged, this, [this] { searchFilterChanged(); });
  connect(outlineView_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* row, int) {
    if (shouldSelectItem(row)) outlineViewSelectionDidChange(row);
  });
  connect(outlineView_, &QTreeWidget::itemDoubleClicked, this, [this] { itemDoubleClick(); });
  searchField_->installEventFilter(this);
  outlineView_->installEventFilter(this);
}

void TaxComboWindowController::hide() {
  if (window_) window_->hide();
}

bool TaxComboWindowController::isShown() const { return window_ && window_->isVisible(); }

// Sorts by the column shown first: display index 0 sorts by column 1, index 1 by column 2,
// anything else by column 3. Child lists are sorted in place the same way, at every depth.
ComboItems TaxComboWindowController::sortItems(ComboItems items, int displayIndex) {
  PickList::sortItems(items, displayIndex == 0 ? 1 : displayIndex == 1 ? 2 : 3);
  for (auto& item : items)
    if (ComboItems* kids = item->children()) *kids = sortItems(*kids, displayIndex);
  return items;
}

// After sorting, the top-level entry whose second column is the placeholder moves to the front,
// whatever the display index. The rotation leaves the others in sorted order. The search relies on
// this place, since it always keeps the first entry.
ComboItems TaxComboWindowController::sortItemsByLanguage(ComboItems items, int displayIndex, bool english) {
  items = sortItems(std::move(items), displayIndex);
  const std::string placeholder = english ? "Select" : "Sans objet";
  auto it = std::find_if(items.begin(), items.end(),
                         [&](const ComboItemPtr& i) { return i->col2() && *i->col2() == placeholder; });
  if (it != items.end()) std::rotate(items.begin(), it, it + 1);
  return items;
}

void TaxComboWindowController::loadComboData(const std::string& name,
                                             const std::optional<std::string>& value,
                                             int displayIndex) {
  {
    // Clearing the field would otherwise start a search on the list of the previous cell.
    QSignalBlocker block(searchField_);
    searchField_->clear();
  }
  searchField_->setPlaceholderText(viewIsEnglish() ? QStringLiteral("Search") : QStringLiteral("Rechercher"));
  // Must be set before the outline is filled, because objectValue() picks its columns by it.
  displayIndex_ = displayIndex;
  auto manager = ComboDocElement::comboManager();
  ComboItems items = manager ? manager->dsFromXml(manager->comboXml(name)) : ComboItems();
  dataSourceMaster_ = sortItemsByLanguage(std::move(items), displayIndex, viewIsEnglish());
  dataSource_ = dataSourceMaster_;
  reloadOutline();
  // The current value is looked up among the top-level entries by text. The search is empty here,
  // so positions in dataSource_ equal the tree's top-level rows. Without a match the first row is
  // taken, and an empty list selects nothing.
  int row = 0;
  if (value && !value->empty())
    for (size_t i = 0; i < dataSource_.size(); ++i)
      if (dataSource_[i]->text() == *value) {
        row = static_cast<int>(i);
        break;
      }
  if (QTreeWidgetItem* r = outlineView_->topLevelItem(row)) {
    QSignalBlocker block(outlineView_);
    outlineView_->setCurrentItem(r);
    outlineView_->scrollToItem(r);
  }
}

// A null item stands for the root and gives the filtered top-level list. A group whose single
// child has no text but has children of its own yields those grandchildren directly.
ComboItems TaxComboWindowController::childrenOfItem(const ComboItem* item) const {
  if (!item) return dataSource_;
  const ComboItems* kids = item->children();
  if (!kids) return {};
  // One nameless level between a line and its entries is skipped.
  if (kids->size() == 1) {
    const ComboItemPtr& only = kids->front();
    if ((!only->text() || only->text()->empty()) && only->hasChildren()) return *only->children();
  }
  return *kids;
}

// A group shows its text in the first column only. For an entry the column number is added to the
// display index: index 1 shows column 2 and then column 3, while index 2 shows column 3 and leaves
// the second blank. An identifier that is not a number gives an empty text.
std::string TaxComboWindowController::objectValue(const std::string& columnIdentifier, const ComboItem& item) const {
  if (item.hasChildren()) return columnIdentifier == "1" ? item.text().value_or(std::string()) : std::string();
  int column = 0;
  try {
    column = displayIndex_ + std::stoi(columnIdentifier);
  } catch (...) {
    return std::string();
  }
  switch (column) {
    case 1: return item.col1().value_or(std::string());
    case 2: return item.col2().value_or(std::string());
    case 3: return item.col3().value_or(std::string());
    default: return std::string();
  }
}

// The rows and rows_ must be cleared together, since each row holds an index into it. During a
// search everything is expanded so that matches inside groups can be seen.
void TaxComboWindowController::reloadOutline() {
  QSignalBlocker block(outlineView_);
  outlineView_->clear();
  rows_.clear();
  addRows(nullptr, nullptr);
  if (!searchField_->text().trimmed().isEmpty()) outlineView_->expandAll();
}

// Walks the items depth first, numbering each row before going into its children: a group with two
// entries followed by a plain entry gets 0, 1 and 2, then 3. Groups cannot be selected, but clicks
// on them still arrive and open or close them.
void TaxComboWindowController::addRows(QTreeWidgetItem* parent, const ComboItem* item) {
  for (const ComboItemPtr& child : childrenOfItem(item)) {
    auto* row = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(outlineView_);
    row->setText(0, qs(objectValue("1", *child)));
    row->setText(1, qs(objectValue("2", *child)));
    row->setData(0, kItemRole, static_cast<qulonglong>(rows_.size()));
    rows_.push_back(child);
    if (child->hasChildren()) {
      row->setFlags(row->flags() & ~Qt::ItemIsSelectable);
      addRows(row, child.get());
    }
  }
}

// A row without a number, or with one outside rows_, gives null, which the callers treat as no
// item.
ComboItemPtr TaxComboWindowController::itemOfRow(QTreeWidgetItem* row) const {
  if (!row) return nullptr;
  bool ok = false;
  const qulonglong i = row->data(0, kItemRole).toULongLong(&ok);
  return ok && i < rows_.size() ? rows_[i] : nullptr;
}

// Answers true only for an entry that can be chosen. A group is opened or closed instead, and the
// call has that effect each time. A repeated call on the same group does nothing but forget it, so
// the third one toggles again. The weak pointer keeps no item alive.
bool TaxComboWindowController::shouldSelectItem(QTreeWidgetItem* row) {
  ComboItemPtr item = itemOfRow(row);
  if (!item) return false;
  if (!item->hasChildren()) return true;
  static std::weak_ptr<ComboItem> lastGroup;  // process-wide
  if (lastGroup.lock() == item) {
    lastGroup.reset();
    return false;
  }
  lastGroup = item;
  if (row->isExpanded())
    outlineView_->collapseItem(row);
  else
    outlineView_->expandRecursively(outlineView_->indexFromItem(row));
  return false;
}

void TaxComboWindowController::outlineViewSelectionDidChange(QTreeWidgetItem* row) {
  ComboItemPtr item = itemOfRow(row);
  if (!item || item->hasChildren()) return;
  // The value is copied and the control held in a QPointer before hiding, so a control that goes
  // away meanwhile is noticed and nothing is stored.
  const std::string value = item->complexValue();
  QPointer<TaxComboViewController> served = taxCombo_;
  hide();
  if (served && served->taxComboView()) served->taxComboView()->setTaxValue(value);
}

// Searches the item and everything below it, so a group matches when any entry inside it does.
bool TaxComboWindowController::itemContainsWord(const ComboItem& item, const std::string& word) {
  if (lowered(item.complexValue()).find(lowered(word)) != std::string::npos) return true;
  if (const ComboItems* kids = item.children())
    for (const ComboItemPtr& k : *kids)
      if (itemContainsWord(*k, word)) return true;
  return false;
}

// Filters top-level items, which must match every word typed. The first word gathers its matches
// from the master list, and each further word removes those lacking it. A matching group stays
// with all its entries, and two words may match different entries in it. The first item stays
// whether it matches or not, and a blank search restores the full list.
void TaxComboWindowController::searchFilterChanged() {
  const QString text = searchField_->text();
  if (text.trimmed().isEmpty() || dataSourceMaster_.empty()) {
    dataSource_ = dataSourceMaster_;
    reloadOutline();
    return;
  }
  const ComboItemPtr first = dataSourceMaster_.front();
  ComboItems result{first};
  ComboItems candidates = dataSourceMaster_;
  for (const QString& w : text.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts)) {
    const std::string word = ss(w);
    for (const ComboItemPtr& c : candidates) {
      auto at = std::find(result.begin(), result.end(), c);
      if (!itemContainsWord(*c, word)) {
        if (c != first && at != result.end()) result.erase(at);
      } else if (at == result.end()) {
        result.push_back(c);
      }
    }
    candidates = result;
  }
  dataSource_ = result;
  reloadOutline();
  // Row 0 is the item that is always kept, so row 1 is the first real match and Enter takes it.
  if (outlineView_->topLevelItemCount() > 1) {
    QSignalBlocker block(outlineView_);
    outlineView_->setCurrentItem(outlineView_->topLevelItem(1));
  }
}

// Enter follows the same path as a click: it stores an entry, and opens or closes a group.
void TaxComboWindowController::chooseCurrent() {
  QTreeWidgetItem* row = outlineView_->currentItem();
  if (row && shouldSelectItem(row)) outlineViewSelectionDidChange(row);
}

bool TaxComboWindowController::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::KeyPress || (watched != searchField_ && watched != outlineView_))
    return QObject::eventFilter(watched, event);
  auto* k = static_cast<QKeyEvent*>(event);
  switch (k->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Tab:
    case Qt::Key_Backtab: hide(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter: chooseCurrent(); return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
      if (watched == searchField_) {
        // The arrows move in the outline while the search field keeps the typing.
        QKeyEvent copy(k->type(), k->key(), k->modifiers(), k->text());
        // The copy passes through this filter again with the outline as its target, falls to the
        // break below and reaches the tree, so it does not loop.
        QCoreApplication::sendEvent(outlineView_, &copy);
        return true;
      }
      break;
    default: break;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace ld
