#pragma once
// The personal-return filing information dialogs: NetFileInfoCtrl answers which button
// ended it (the caller connects on a positive code), EfileInfoCtrl opens the filing page in
// the web browser itself. Both only show the values they are given.
#include <functional>
#include <string>
#include <vector>

#include <QDialog>

#include "app/personal/FilingInfoModel.h"
#include "foundation/NotificationCenter.h"

class QGroupBox;
class QLabel;
class QPushButton;

namespace ld {

class PersonalReturn;

class FilingInfoDialog : public QDialog {
  Q_OBJECT
public:
  FilingInfoModel& model() { return model_; }
  void setValues(const std::string& sin, const std::string& yob, const std::string& mob, const std::string& dob,
                 const std::string& fileLocation, bool isLinked, bool isMrq);
  // The values of the return: its SIN, date of birth and whether it is linked.
  void setValuesOf(PersonalReturn& doc, const std::string& fileLocation, bool isMrq);
  void retranslate();
  QPushButton* connectToCRABtn() const { return connect_; }
  QPushButton* okBtn() const { return ok_; }
  // The boxes in order: ready to file, please note, linked return, Quebec, page one, page two.
  const std::vector<QGroupBox*>& boxes() const { return boxes_; }
  QLabel* valueLabel(const std::string& which) const;  // "sin", "dob", "fileLocation"

protected:
  FilingInfoDialog(FilingInfoKind kind, QWidget* parent);
  virtual void onConnect() = 0;
  void showBoxes();

  FilingInfoModel model_;
  std::vector<QGroupBox*> boxes_;
  std::vector<QLabel*> boxTexts_;
  QLabel *sin_ = nullptr, *dob_ = nullptr, *file_ = nullptr;
  QLabel *sinTxt_ = nullptr, *dobTxt_ = nullptr, *fileTxt_ = nullptr;
  QPushButton *connect_ = nullptr, *ok_ = nullptr;
  ScopedObserver preferenceObserver_;
};

class NetFileInfoCtrl : public FilingInfoDialog {
  Q_OBJECT
public:
  static constexpr int kConnectCode = 1;
  static constexpr int kClosedCode = 0;
  static constexpr int kStopCode = -1000;

  explicit NetFileInfoCtrl(QWidget* parent = nullptr);
  // Takes the hidden boxes out and fits the window to the rest, its top edge kept.
  void windowDidLoad();

  // Reads "SIN", "YofB", "MofB", "DofB" and "IsLinkedReturn" of the return, runs the dialog
  // modally and answers true when the user chose to connect.
  static bool showNetOrEfileInfo(PersonalReturn& doc, const std::string& fileLocation, bool isMrq,
                                 QWidget* parent = nullptr);

protected:
  void onConnect() override { done(kConnectCode); }
  void closeEvent(QCloseEvent* e) override;
  void reject() override { done(kClosedCode); }
};

class EfileInfoCtrl : public FilingInfoDialog {
  Q_OBJECT
public:
  explicit EfileInfoCtrl(QWidget* parent = nullptr);
  // Opens an address in the web browser (the system's browser unless replaced).
  std::function<void(const std::string& url)> openUrl;

protected:
  void onConnect() override;
};

}  // namespace ld
