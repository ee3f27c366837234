#pragma once
// The Qt form of one status box over an IDStatusDataModel: province of return, residency
// with its date, non-resident return, bankruptcy, death, sex, living alone and the
// disability answers. The state flags of the model show or hide the dependent controls.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "app/personal/IDStatusDataModel.h"
#include "foundation/NotificationCenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QRadioButton;

namespace ld {

class IDErrorView;

class IDStatusDataController : public QWidget {
  Q_OBJECT
public:
  IDStatusDataController(IDStatusDataModel& model, QWidget* parent = nullptr);
  ~IDStatusDataController() override;

  IDStatusDataModel& model() { return model_; }
  void refresh();
  void retranslate();

  QComboBox* provinceOfReturnBox() const { return provOfReturn_; }
  QComboBox* residencyBox() const { return residency_; }
  // Date fields: "arrivalDeparture", "bankruptcy", "deceased".
  QLineEdit* dateField(const std::string& key) const;
  // Check boxes by dictionary key ("bBankrupt", "bDisabled", "qSpDisabled", ...).
  QCheckBox* flag(const std::string& key) const;
  QRadioButton* maleButton() const { return male_; }
  // Marks: "residency", "arrDepDate", "bankruptcyDate", "deceasedDate", "nrProvince", "provOfReturn".
  IDErrorView* errorMark(const std::string& check) const;

private:
  IDStatusDataModel& model_;
  QComboBox *provOfReturn_ = nullptr, *residency_ = nullptr, *nrType_ = nullptr, *nrProvince_ = nullptr;
  std::map<std::string, QLineEdit*> dates_;
  std::map<std::string, QCheckBox*> flags_;
  std::map<std::string, IDErrorView*> marks_;
  std::map<std::string, QWidget*> rows_;  // widgets the state flags show or hide
  std::vector<std::pair<QWidget*, std::string>> labels_;
  QLabel* dateLabel_ = nullptr;
  QRadioButton *male_ = nullptr, *female_ = nullptr;
  bool refreshing_ = false;
  ScopedObserver preferenceObserver_;
};

}  // namespace ld
