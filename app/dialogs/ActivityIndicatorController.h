#pragma once
// The progress sheet shown while a return is transmitted: two text lines and a progress bar.
// showIndicatorDialog, closeIndicatorDialog and the two label updates may be called from any
// thread: off the main thread they are queued to it (in the order sent) and return at once.
#include <string>

#include <QDialog>

class QLabel;
class QProgressBar;

namespace ld {

class ActivityIndicatorController : public QDialog {
  Q_OBJECT
public:
  explicit ActivityIndicatorController(QWidget* mainWindow = nullptr);

  void showIndicatorDialog();
  void closeIndicatorDialog();
  void updateTopLabel(const std::string& text);
  void updateBottomLabel(const std::string& text);
  // True closes the sheet; false does nothing.
  void setStopFlag(bool stop);
  // 0: determinate bar; anything else: indeterminate.
  void setBarType(int type);

  bool isAnimating() const { return isAnimating_; }
  QLabel* topLabel() const { return topLabel_; }
  QLabel* bottomLabel() const { return bottomLabel_; }

private:
  static bool onMainThread();

  QLabel* topLabel_;
  QLabel* bottomLabel_;
  QProgressBar* horizontalBar_;
  bool isAnimating_ = false;
};

}  // namespace ld
