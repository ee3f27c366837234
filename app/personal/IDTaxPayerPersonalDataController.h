#pragma once
// The Qt form of one personal-data box: text fields, pick lists and (in the spouse's box)
// the same-address and link check boxes over an IDTaxPayerPersonalDataModel. A field's text
// goes to the model when editing ends; the marks beside the fields follow its checks.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include <QWidget>

#include "app/personal/IDTaxPayerPersonalDataModel.h"
#include "foundation/NotificationCenter.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;

namespace ld {

class IDErrorView;

class IDTaxPayerPersonalDataController : public QWidget {
  Q_OBJECT
public:
  IDTaxPayerPersonalDataController(IDTaxPayerPersonalDataModel& model, QWidget* parent = nullptr);
  ~IDTaxPayerPersonalDataController() override;

  IDTaxPayerPersonalDataModel& model() { return model_; }
  // Reads the model again into the widgets.
  void refresh();
  // Labels in the current language.
  void retranslate();

  // The field of a model key ("sin", "name", "dob", "street", ...).
  QLineEdit* field(const std::string& key) const;
  QComboBox* maritalStatusBox() const { return marital_; }
  QCheckBox* linkWithSpouseBox() const { return link_; }
  // The error mark of a check ("sin", "name", "surName", "maritalStatus", "dob", "street",
  // "city", "postalCode", "province").
  IDErrorView* errorMark(const std::string& check) const;

private:
  QLineEdit* addField(const std::string& key, const char* labelId, int row, int col);
  void commit(const std::string& key);

  IDTaxPayerPersonalDataModel& model_;
  std::map<std::string, QLineEdit*> fields_;
  std::map<std::string, IDErrorView*> marks_;
  std::vector<std::pair<QLabel*, std::string>> labels_;
  QComboBox* marital_ = nullptr;
  QComboBox* province_ = nullptr;
  QComboBox* country_ = nullptr;
  QCheckBox* sameAddress_ = nullptr;
  QCheckBox* link_ = nullptr;
  bool refreshing_ = false;
  ScopedObserver preferenceObserver_;
};

}  // namespace ld
