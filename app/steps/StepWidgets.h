#pragma once
// The body, footer and container of a steps section (a colour fill with an optional
// background picture), and the section's shadowed buttons.
#include <string>

#include <QColor>
#include <QImage>
#include <QPushButton>
#include <QWidget>

namespace ld {

class StepBackgroundImageView : public QWidget {
  Q_OBJECT

public:
  explicit StepBackgroundImageView(QWidget* parent = nullptr);

  // The picture of the first call, whatever the name of later calls; a null image when the
  // file is missing.
  static const QImage& stepImage(const std::string& name);
  // The path of a resource at the top of the tax year's resource folder.
  static std::string formsResourcePath(const std::string& name, const std::string& type);
  // The folder resources are looked up in; the program's resource folder unless set.
  static void setResourceFolder(const std::string& folder);
  void drawStepImage(QPainter& painter, const QImage& image, const QRectF& target,
                     bool isBackground);

  float parentHeight() const { return parentHeight_; }
  void setParentHeight(float h) { parentHeight_ = h; }
  QColor backColor() const { return backColor_; }
  void setBackColor(const QColor& c);
  void setShowImage(bool b);

protected:
  void paintEvent(QPaintEvent*) override;

private:
  float parentHeight_ = 0;
  QColor backColor_ = Qt::white;
  bool showImage_ = false;
};

class StepButton : public QPushButton {
  Q_OBJECT

public:
  explicit StepButton(const QString& text = {}, QWidget* parent = nullptr);
};

}  // namespace ld
