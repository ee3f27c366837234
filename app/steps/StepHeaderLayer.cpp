/*
 * Paints the header band of a steps section: gradient, title and a rounded box with the amount due
 * or refunded. setupSublayers must come first, since updateSummary places the box from the frame
 * width stored there. Setting a title or updating the summary changes the target state and starts
 * a shared animation, whose ticks merely request repaints; paintEvent works out the intermediate
 * title opacity and box position. Frames are stored with the origin at the bottom left and flipped
 * when painted.
 */
#include "app/steps/StepHeaderLayer.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QVariantAnimation>

#include "app/dialogs/Localization.h"
#include "app/steps/GlossGradient.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/Events.h"
#include "foundation/NumberFormatter.h"
#include "options/OptionsMgr.h"

namespace ld {

namespace {

// A frame given with the origin at the parent's bottom left, in the parent's widget coordinates.
QRectF flipped(const QRectF& r, double parentHeight) {
  // In a band 100 high, the title frame with y = -25 and height 100 gets a top of 100 + 25 - 100 =
  // 25, so it sits 25 pixels down.
  return QRectF(r.x(), parentHeight - r.y() - r.height(), r.width(), r.height());
}

}  // namespace

StepHeaderLayer::StepHeaderLayer(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_TranslucentBackground);
}

void StepHeaderLayer::setupSublayers(const QRectF& rect, DocumentImpl* doc) {
  taxDocument_ = doc;
  frame_ = rect;
  setGeometry(rect.toRect());
  const double w = rect.width(), h = rect.height();
  title_ = QStringLiteral("Test");
  titleFrame_ = QRectF(30, -25, w, h);
  summaryFrame_ = QRectF(w - 200, 0, 140, 73);
  label1Frame_ = QRectF(20, 46, 106, 17);
  label2Frame_ = QRectF(20, 20, 106, 21);
  label1_.clear();
  label2_.clear();
  update();
}

void StepHeaderLayer::setHeaderTitle(const QString& title) {
  const bool changed = title != title_;
  title_ = title;
  if (changed) {
    // Set before animate, which puts it back to 1 when the header is hidden. Passing the current
    // box as the start keeps the box still while the title fades in.
    titleOpacity_ = 0;
    animate(summaryFrame_);
  }
  update();
}

void StepHeaderLayer::animate(const QRectF& fromBox) {
  if (!animation_) {
    animation_ = new QVariantAnimation(this);
    animation_->setDuration(1000);
    animation_->setStartValue(0.0);
    animation_->setEndValue(1.0);
    connect(animation_, &QVariantAnimation::valueChanged, this, [this](const QVariant&) { update(); });
  }
  paintedBox_ = fromBox;
  // A hidden header jumps straight to the final state, so it does not appear later with a
  // half-finished change.
  if (!isVisible()) {
    titleOpacity_ = 1;
    paintedBox_ = summaryFrame_;
    return;
  }
  // start has no effect on a running animation, so it is stopped first to begin again from 0.
  animation_->stop();
  animation_->start();
}

bool StepHeaderLayer::balanceDue() const {
  return taxDocument_ && taxDocument_->balanceDue().toDouble() > 0;
}

// Answers the balance due when one is owed and the refund otherwise, so a balance of exactly zero
// shows the refund. Without a return the text is empty; without a formatter the number gets two
// decimals.
QString StepHeaderLayer::refund() const {
  if (!taxDocument_) return QString();
  const double amount = balanceDue() ? taxDocument_->balanceDue().toDouble() : taxDocument_->refund().toDouble();
  auto fmt = OptionsMgr::numberFormatter();
  return fmt ? QString::fromStdString(fmt->stringFromNumber(amount)) : QString::number(amount, 'f', 2);
}

QString StepHeaderLayer::summaryText() const { return balanceDue() ? summaryTableBalance() : summaryTableRefund(); }
QString StepHeaderLayer::summaryTableBalance() { return TaxLocalization::textForId("summaryTableBalance", "ID"); }
QString StepHeaderLayer::summaryTableRefund() { return TaxLocalization::textForId("summaryTableRefund", "ID"); }

QFont StepHeaderLayer::textAttributes() {
  QFont f;
  f.setPointSizeF(22);
  f.setBold(true);
  return f;
}

void StepHeaderLayer::updateSummary() {
  if (ExecutionState::isCreatingNewHostFromFile()) return;
  const QString amount = refund();
  const QSizeF size = measure_ ? measure_(amount) : QFontMetricsF(textAttributes()).size(Qt::TextSingleLine, amount);
  // The box grows or shrinks with the text while its right edge stays at w - 60. A text 160 wide
  // gives extra = 64 and a box 204 wide at w - 264; one 80 wide gives -20 and a box 120 wide at w
  // - 180.
  double extra = size.width() - 100;
  if (size.width() > 100) extra += 4;
  const double w = frame_.width();
  summaryFrame_ = QRectF(w - 200 - extra, 30, 140 + extra, 73);
  label2Frame_ = QRectF(20, 16, 106 + extra, size.height() + 2);
  label1_ = summaryText();
  label2Color_ = balanceDue() ? QColor::fromRgbF(1, 0, 0) : QColor::fromRgbF(0, 1, 0);
  label2_ = amount;
  // Starts from where the box was last painted; before the first painting there is no such place,
  // so it starts at its target and does not move.
  animate(paintedBox_.isNull() ? summaryFrame_ : paintedBox_);
  update();
}

void StepHeaderLayer::paintEvent(QPaintEvent*) {
  if (title_.isEmpty()) return;
  QPainter p(this);
  p.setRenderHint(QPainter::Antialiasing);
  DrawGlossGradient(p, QColor::fromRgbF(0, 0.298f, 0.6f, 0.8f), rect());
  const double h = height();
  const QRectF title = flipped(titleFrame_, h);
  QFont titleFont(QStringLiteral("Lucida Grande"));
  titleFont.setPointSizeF(36);
  p.setFont(titleFont);
  p.setPen(Qt::white);
  const bool running = animation_ && animation_->state() == QAbstractAnimation::Running;
  const double progress = running ? animation_->currentValue().toDouble() : 1.0;
  // Runs from the stored opacity to 1: a new title fades in from 0, while a change of the amount
  // alone leaves the title fully opaque.
  p.setOpacity(titleOpacity_ + (1 - titleOpacity_) * progress);
  p.drawText(title, Qt::AlignLeft | Qt::AlignTop, title_);
  p.setOpacity(1);
  // The box sits in the title's frame, moving from where it was painted.
  const QRectF from = paintedBox_.isNull() ? summaryFrame_ : paintedBox_;
  const QRectF now(from.x() + (summaryFrame_.x() - from.x()) * progress,
                   from.y() + (summaryFrame_.y() - from.y()) * progress,
                   from.width() + (summaryFrame_.width() - from.width()) * progress,
                   from.height() + (summaryFrame_.height() - from.height()) * progress);
  // Once the movement is over, the reached position becomes the starting point for the next one.
  if (!running) {
    paintedBox_ = summaryFrame_;
    titleOpacity_ = 1;
  }
  // Flipped within the title's height, then shifted by the title's corner, because the box frame
  // is relative to the title and not to the band. The labels below are placed inside the box the
  // same way.
  const QRectF box = flipped(now, title.height()).translated(title.topLeft());
  QPainterPath path;
  path.addRoundedRect(box, 20, 20);
  p.fillPath(path, Qt::black);
  QFont small;
  small.setPointSizeF(13);
  p.setFont(small);
  // Still drawn with the white pen set for the title; the pen changes to red or green only for the
  // amount.
  p.drawText(flipped(label1Frame_, box.height()).translated(box.topLeft()), Qt::AlignLeft, label1_);
  p.setFont(textAttributes());
  p.setPen(label2Color_);
  p.drawText(flipped(label2Frame_, box.height()).translated(box.topLeft()), Qt::AlignLeft, label2_);
}

}  // namespace ld
