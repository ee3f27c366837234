/*
 * Paints the coloured backgrounds of a steps section, with an optional picture blended over them,
 * and gives the buttons their shadow. The picture is loaded on first use and shared by all
 * background views, so a folder passed to setResourceFolder() affects it only if set before the
 * first painting that shows it.
 */
#include "app/steps/StepWidgets.h"

#include <filesystem>
#include <iostream>

#include <QGraphicsDropShadowEffect>
#include <QPainter>

#include "foundation/Paths.h"

namespace ld {

namespace {

std::string& resourceFolderSetting() {
  static std::string folder;
  return folder;
}

}  // namespace

StepBackgroundImageView::StepBackgroundImageView(QWidget* parent) : QWidget(parent) {}

void StepBackgroundImageView::setBackColor(const QColor& c) {
  backColor_ = c;
  update();
}

void StepBackgroundImageView::setShowImage(bool b) {
  showImage_ = b;
  update();
}

void StepBackgroundImageView::setResourceFolder(const std::string& folder) { resourceFolderSetting() = folder; }

std::string StepBackgroundImageView::formsResourcePath(const std::string& name,
                                                       const std::string& type) {
  const std::filesystem::path folder =
      resourceFolderSetting().empty() ? resourceFolder() : std::filesystem::path(resourceFolderSetting());
  return (folder / (name + "." + type)).string();
}

const QImage& StepBackgroundImageView::stepImage(const std::string& name) {
  static const QImage image(QString::fromStdString(formsResourcePath(name, "png")));
  return image;
}

void StepBackgroundImageView::drawStepImage(QPainter& painter, const QImage& image,
                                            const QRectF& target, bool isBackground) {
  if (image.isNull()) return;
  painter.save();
  double sourceHeight = image.height();
  // A view that covers the lower part of a taller area shows only the matching lower part of the
  // picture. For a 1000-row picture, a height of 80 and a parent height of 400, the source is 200
  // rows, from row 800 to the end. A parent height of 0 uses the whole picture.
  if (isBackground && parentHeight_ > 0) sourceHeight *= height() / parentHeight_;
  // Widget coordinates grow downwards: the picture's origin (bottom left) is its last row.
  const QRectF source(0, image.height() - sourceHeight, image.width(), sourceHeight);
  // Multiplying keeps the fill colour visible: white areas of the picture leave it unchanged and
  // darker ones darken it.
  painter.setCompositionMode(QPainter::CompositionMode_Multiply);
  painter.setOpacity(1.0);
  painter.drawImage(target, image, source);
  painter.restore();
}

void StepBackgroundImageView::paintEvent(QPaintEvent*) {
  QPainter p(this);
  p.fillRect(rect(), backColor_);
  if (showImage_) drawStepImage(p, stepImage("StepBackground"), rect(), true);
}

StepButton::StepButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
  setCursor(Qt::PointingHandCursor);
  auto* shadow = new QGraphicsDropShadowEffect(this);
  shadow->setColor(QColor::fromRgbF(0.5, 0.5, 0.5, 0.9 * 0.9));
  shadow->setOffset(-7, 7);  // (-7, -7) with y growing upwards
  shadow->setBlurRadius(6);
  setGraphicsEffect(shadow);
}

}  // namespace ld
