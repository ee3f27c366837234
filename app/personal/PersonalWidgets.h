#pragma once
// Widgets shared by the personal-return tab: the error mark and pick-list combo helpers.
#include <functional>
#include <initializer_list>
#include <map>
#include <string>
#include <utility>

#include <QComboBox>
#include <QWidget>

#include "engine/elements/PickList.h"
#include "engine/views/ViewSupport.h"  // qs / ss, the views' string conversions
#include "foundation/NotificationCenter.h"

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
// A text of the identification tab's page ("ID") in the current language.
QString idText(const std::string& id);
// Calls retranslate on the owner's thread after each change of the preferences.
ScopedObserver retranslateOnPreferenceChange(QObject* owner, std::function<void()> retranslate);
// Shows the mark of each failing check and hides the others; checks without a mark are passed over.
void showErrorMarks(const std::map<std::string, IDErrorView*>& marks,
                    std::initializer_list<std::pair<const char*, bool>> checks);
// The widget of a key; nullptr when there is none.
template <class W>
W* widgetFor(const std::map<std::string, W*>& widgets, const std::string& key) {
  auto it = widgets.find(key);
  return it == widgets.end() ? nullptr : it->second;
}
}  // namespace personal

}  // namespace ld
