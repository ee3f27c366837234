/*
 * Shows a window-modal progress dialog that worker threads can drive. Methods that touch a widget
 * check the current thread first; off the main thread they post the same call to the dialog's own
 * thread and return without waiting. The posted call then passes the check and does the work, so
 * the widgets and isAnimating_ change in one thread.
 */
#include "app/dialogs/ActivityIndicatorController.h"

#include <QCoreApplication>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QThread>
#include <QVBoxLayout>

namespace ld {

ActivityIndicatorController::ActivityIndicatorController(QWidget* mainWindow) : QDialog(mainWindow) {
  setObjectName("ActivityIndicator");
  setWindowModality(Qt::WindowModal);
  auto* layout = new QVBoxLayout(this);
  topLabel_ = new QLabel(this);
  bottomLabel_ = new QLabel(this);
  horizontalBar_ = new QProgressBar(this);
  // Equal limits make Qt draw a busy bar without a percentage; setBarType(0) changes that to 0 to
  // 100.
  horizontalBar_->setRange(0, 0);
  layout->addWidget(topLabel_);
  layout->addWidget(horizontalBar_);
  layout->addWidget(bottomLabel_);
  isAnimating_ = false;
}

bool ActivityIndicatorController::onMainThread() {
  auto* app = QCoreApplication::instance();
  // Without an application object there is no thread to compare with, so the call runs directly.
  return !app || QThread::currentThread() == app->thread();
}

// Queued calls are bound to this object: Qt drops them when it is gone.
void ActivityIndicatorController::showIndicatorDialog() {
  if (!onMainThread()) {
    QMetaObject::invokeMethod(this, [this] { showIndicatorDialog(); }, Qt::QueuedConnection);
    return;
  }
  isAnimating_ = true;
  show();
  raise();
  activateWindow();
}

void ActivityIndicatorController::closeIndicatorDialog() {
  if (!onMainThread()) {
    QMetaObject::invokeMethod(this, [this] { closeIndicatorDialog(); }, Qt::QueuedConnection);
    return;
  }
  isAnimating_ = false;
  hide();
}

void ActivityIndicatorController::updateTopLabel(const std::string& text) {
  if (!onMainThread()) {
    // The text is captured by value, because the caller's string may be gone when the queued call
    // runs.
    QMetaObject::invokeMethod(this, [this, text] { updateTopLabel(text); }, Qt::QueuedConnection);
    return;
  }
  topLabel_->setText(QString::fromStdString(text));
}

void ActivityIndicatorController::updateBottomLabel(const std::string& text) {
  if (!onMainThread()) {
    QMetaObject::invokeMethod(this, [this, text] { updateBottomLabel(text); }, Qt::QueuedConnection);
    return;
  }
  bottomLabel_->setText(QString::fromStdString(text));
}

void ActivityIndicatorController::setStopFlag(bool stop) {
  // No thread check is needed here: closeIndicatorDialog queues itself.
  if (stop) closeIndicatorDialog();
}

void ActivityIndicatorController::setBarType(int type) {
  if (!onMainThread()) {
    QMetaObject::invokeMethod(this, [this, type] { setBarType(type); }, Qt::QueuedConnection);
    return;
  }
  if (type == 0)
    horizontalBar_->setRange(0, 100);
  else
    horizontalBar_->setRange(0, 0);
}

}  // namespace ld
