#pragma once
// Widgets shared by the personal-return tab: the error mark and pick-list combo helpers.
#include <string>

#include <QComboBox>
#include <QWidget>

#include "engine/elements/PickList.h"

namespace ld {

// The small red mark placed beside a field that fails its check.
class IDErrorView : public QWidget {
  Q_OBJECT
public:
  explicit IDErrorView(QWidget* parent = nullptr);
  QSize sizeHint() const override { return {16, 16}; }

protected:
  void paintEvent(QPaintEvent* e) override;
};

namespace personal {
// Fills the combo with the items' texts of a column (1 or 2 for the second or third column).
void fillCombo(QComboBox* box, const ComboItems& items, int displayColumn);
// Selects the item (-1 when it is not in the list) without sending signals.
void selectItem(QComboBox* box, const ComboItems& items, const ComboItemPtr& item);
ComboItemPtr itemAt(const ComboItems& items, int index);
QString qs(const std::string& s);
std::string str(const QString& s);
}  // namespace personal

}  // namespace ld
