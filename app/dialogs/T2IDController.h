#pragma once
// The identification tab of a corporation return: a form over T2IDModel. Every edit goes to
// the model (and so to the return) when the field is left or the choice made; the error
// marks follow the model's checks.
#include <map>
#include <set>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "app/dialogs/T2IDModel.h"
#include "foundation/NotificationCenter.h"
#include "foundation/TaxYear.h"

class QCheckBox;
class QFormLayout;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ld {

class T2IDController : public QWidget {
  Q_OBJECT
public:
  explicit T2IDController(IdentificationStore& store, QWidget* parent = nullptr, int yearOfReturn = kYearOfReturn);

  T2IDModel& model() { return model_; }
  // Reads every field again from the return (after a load or a language change).
  void refresh();
  // Writes what was typed into a field not yet left (before a save, a close, a language switch).
  void commitEditing();
  bool hasUncommittedEdit() const;
  // Sets the labels and choice lists again in the current language (on kPreferenceChangeEvt).
  void retranslate();
  // The field or choice box of a property ("corpName", "provinceOfReturn", ...).
  QLineEdit* field(const std::string& property) const;
  QComboBox* choice(const std::string& property) const;
  QCheckBox* flag(const std::string& property) const;
  QLabel* errorLabel(T2IDModel::Check c) const { return errors_[c]; }
  // The notice of a fiscal period this version does not file; hidden otherwise.
  QLabel* validityNotice() const { return validity_; }
  // The fields and choices a check reads.
  std::vector<QWidget*> widgetsOf(T2IDModel::Check c) const;

Q_SIGNALS:
  // Text was typed into a field (not yet written to the return).
  void edited();

private:
  QLineEdit* addField(const std::string& property, const char* label, void (T2IDModel::*set)(const std::string&));
  QCheckBox* addFlag(const std::string& property, const char* label, void (T2IDModel::*set)(bool));
  void showChecks();
  void fillChoices();
  void fillProvincesOfAddress();
  static void fillProvinceList(QComboBox* box, bool provinces, bool states);
  QString fieldLabel(QWidget* w) const;
  QString problemOf(QWidget* w, T2IDModel::Check c) const;

  T2IDModel model_;
  std::map<std::string, QLineEdit*> fields_;
  std::map<std::string, QComboBox*> choices_;
  std::map<std::string, QCheckBox*> flags_;
  QLabel* errors_[T2IDModel::kCheckCount] = {};
  QFormLayout* form_ = nullptr;
  QLabel* validity_ = nullptr;
  std::set<QWidget*> touched_;          // fields and choices the user left or chose in
  std::map<QWidget*, QString> refused_;  // date fields showing a refused typed text
  std::string provincesCountry_;        // the country the province list was filled for
  bool refreshing_ = false;
  std::vector<std::pair<QWidget*, std::string>> labels_;  // labelled widget, text identifier
  ScopedObserver preferenceObserver_;
};

}  // namespace ld
