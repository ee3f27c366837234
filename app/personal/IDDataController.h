#pragma once
// The identification tab of a personal return: the taxpayer's and the spouse's personal-data
// and status boxes, stacked and placed as IDDataModel lays them out. Owns its model.
#include <memory>

#include <QWidget>

#include "app/personal/IDDataModel.h"
#include "foundation/NotificationCenter.h"

class QGroupBox;
class QPushButton;

namespace ld {

class IDStatusDataController;
class IDTaxPayerPersonalDataController;

class IDDataController : public QWidget {
  Q_OBJECT
public:
  IDDataController(PersonalPickLists lists, IDDataHost host, QWidget* parent = nullptr);
  ~IDDataController() override;

  IDDataModel& model() { return *model_; }
  // Gives the return to the boxes (the view is usable after this).
  void setTaxDocument(PersonalReturn* doc);
  // Lays the boxes out for the width of the enclosing widget.
  void resizeFrame();
  void retranslate();

  IDTaxPayerPersonalDataController* tpData() const { return tpData_; }
  IDTaxPayerPersonalDataController* spData() const { return spData_; }
  IDStatusDataController* tpStatus() const { return tpStatus_; }
  IDStatusDataController* spStatus() const { return spStatus_; }
  QGroupBox* tpBox() const { return tpBox_; }
  QGroupBox* spBox() const { return spBox_; }
  QGroupBox* spStatusBox() const { return spStatusBox_; }
  // Creates and links the spouse's return.
  QPushButton* createSpouseButton() const { return createSpouse_; }
  QPushButton* nextButton() const { return next_; }

private:
  void place();

  std::unique_ptr<IDDataModel> model_;
  IDTaxPayerPersonalDataController *tpData_ = nullptr, *spData_ = nullptr;
  IDStatusDataController *tpStatus_ = nullptr, *spStatus_ = nullptr;
  QGroupBox *tpBox_ = nullptr, *spBox_ = nullptr, *tpStatusBox_ = nullptr, *spStatusBox_ = nullptr;
  QPushButton *createSpouse_ = nullptr, *next_ = nullptr;
  ScopedObserver preferenceObserver_;
};

}  // namespace ld
