/*
 * Draws the error mark and holds the helpers that tie combos and marks to model data. Combos are
 * filled and selected with their signals blocked, so a refresh from the model is not taken for a
 * user's choice. A combo row and its item share the same index, which is what selectItem and
 * itemAt depend on.
 */
#include "app/personal/PersonalWidgets.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>
#include <QSignalBlocker>

#include "app/dialogs/DialogTexts.h"
#include "options/OptionNames.h"

namespace ld {

namespace {
// "RedArrow16.png" of the resources, or a drawn arrow when the program has none.
const QPixmap& redArrow() {
  // Built at the first call and reused by every mark; a QPixmap needs the application object, so
  // that call must come after its creation.
  static const QPixmap image = [] {
    QPixmap p(QCoreApplication::applicationDirPath() + "/resources/RedArrow16.png");
    if (!p.isNull()) return p;
    QPixmap drawn(16, 16);
    // A new pixmap has undefined content, so it is cleared before drawing.
    drawn.fill(Qt::transparent);
    QPainter g(&drawn);
    g.setRenderHint(QPainter::Antialiasing);
    g.setBrush(QColor(204, 0, 0));
    g.setPen(Qt::NoPen);
    g.drawPolygon(QPolygonF({QPointF(1, 5), QPointF(8, 5), QPointF(8, 1), QPointF(15, 8), QPointF(8, 15),
                             QPointF(8, 11), QPointF(1, 11)}));
    return drawn;
  }();
  return image;
}
}  // namespace

IDErrorView::IDErrorView(QWidget* parent) : QWidget(parent) { setFixedSize(16, 16); }

void IDErrorView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.setCompositionMode(QPainter::CompositionMode_SourceOver);
  p.setOpacity(1.0);
  p.drawPixmap(rect(), redArrow(), redArrow().rect());
}

namespace personal {

QString idText(const std::string& id) { return qs(DialogTexts::text(id, "ID")); }

// The caller must keep the returned object, whose lifetime bounds the observation, and must not
// let it outlive the owner, which the callback holds as a raw pointer.
ScopedObserver retranslateOnPreferenceChange(QObject* owner, std::function<void()> retranslate) {
  return ScopedObserver(NotificationCenter::defaultCenter(), kPreferenceChangeEvt, nullptr,
                        [owner, retranslate = std::move(retranslate)](const Notification&) {
                          QMetaObject::invokeMethod(owner, retranslate);
                        });
}

void showErrorMarks(const std::map<std::string, IDErrorView*>& marks,
                    std::initializer_list<std::pair<const char*, bool>> checks) {
  for (auto [k, ok] : checks)
    if (auto* m = widgetFor(marks, k)) m->setVisible(!ok);
}

void fillCombo(QComboBox* box, const ComboItems& items, int displayColumn) {
  QSignalBlocker block(box);
  box->clear();
  for (const auto& it : items) {
    const auto& v = it ? it->column(displayColumn) : std::optional<std::string>();
    // Falls back to the first column, then to "". Even a null item gets a row, or later indexes
    // would shift.
    box->addItem(qs(v ? *v : (it && it->col1() ? *it->col1() : "")));
  }
}

void selectItem(QComboBox* box, const ComboItems& items, const ComboItemPtr& item) {
  QSignalBlocker block(box);
  int index = -1;
  // Compares pointers, not texts, so a look-alike item from another list leaves the combo at -1.
  for (std::size_t i = 0; i < items.size(); ++i)
    if (items[i] == item) index = static_cast<int>(i);
  box->setCurrentIndex(index);
}

ComboItemPtr itemAt(const ComboItems& items, int index) {
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return items[static_cast<std::size_t>(index)];
}

}  // namespace personal
}  // namespace ld
