#pragma once
// The header band of a steps section: the current step's title in large white letters over
// a glossy blue gradient and, at its right, a black box with the return's balance due or
// refund. Frames are kept as the band lays them out, origin at the bottom left.
#include <functional>

#include <QColor>
#include <QFont>
#include <QRectF>
#include <QString>
#include <QWidget>

class QVariantAnimation;

namespace ld {

class DocumentImpl;

class StepHeaderLayer : public QWidget {
  Q_OBJECT

public:
  explicit StepHeaderLayer(QWidget* parent = nullptr);

  // Remembers the return, takes the rectangle as its frame and builds the title and the box.
  void setupSublayers(const QRectF& rect, DocumentImpl* doc);
  void setHeaderTitle(const QString& title);
  // Lays out and fills the amount box; nothing while a file loads.
  void updateSummary();

  QString refund() const;
  QString summaryText() const;
  static QString summaryTableBalance();
  static QString summaryTableRefund();
  // The font the amount is measured with.
  static QFont textAttributes();

  DocumentImpl* taxDocument() const { return taxDocument_; }
  void setTaxDocument(DocumentImpl* doc) { taxDocument_ = doc; }

  // What the band shows (frames relative to their parent: title to band, box to title,
  // labels to box).
  QString titleText() const { return title_; }
  QRectF titleFrame() const { return titleFrame_; }
  QRectF summaryFrame() const { return summaryFrame_; }
  QRectF label2Frame() const { return label2Frame_; }
  QString label1Text() const { return label1_; }
  QColor label2Color() const { return label2Color_; }
  // Whether the gradient is painted (not for an empty title).
  bool paintsGradient() const { return !title_.isEmpty(); }
  // Measures the amount; by default with the amount's font.
  void setMeasure(std::function<QSizeF(const QString&)> m) { measure_ = std::move(m); }

protected:
  void paintEvent(QPaintEvent*) override;

private:
  bool balanceDue() const;
  // Runs a one-second change of the painted title and box (shown headers only).
  void animate(const QRectF& fromBox);

  DocumentImpl* taxDocument_ = nullptr;
  QString title_;
  QRectF frame_, titleFrame_, summaryFrame_, label1Frame_, label2Frame_;
  QString label1_, label2_;
  QColor label2Color_ = Qt::white;
  std::function<QSizeF(const QString&)> measure_;
  QRectF paintedBox_;       // the box as painted while it moves
  double titleOpacity_ = 1;  // the title fading in
  QVariantAnimation* animation_ = nullptr;
};

}  // namespace ld
