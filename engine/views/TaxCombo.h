#pragma once
// The application's pick-list control of a page: a text field showing the cell's choice with
// a pull-down button beside it (TaxComboViewController, a child widget of the page view), its
// page element view (TaxComboView), and the one borderless pop-up shared by every such control
// (TaxComboWindowController, TaxComboWindow) with a search field and an outline of the choices.
#include <optional>
#include <string>
#include <vector>

#include <QPointer>
#include <QWidget>

#include "engine/elements/PickList.h"
#include "engine/elements/ViewSpec.h"
#include "engine/views/ControlViews.h"
#include "foundation/NotificationCenter.h"

class QLineEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;

namespace ld {

class TaxComboView;

class TaxComboViewController : public QWidget {
  Q_OBJECT

public:
  // Frames in page points; the control sits at
  // the frame of the current language, scaled by the zoom of the page view it is put on.
  TaxComboViewController(const ViewRect& english, const ViewRect& french, const TaxFont& font,
                         const std::string& collectionName, QWidget* parent = nullptr);
  ~TaxComboViewController() override;

  QLineEdit* tfValue() const { return tfValue_; }
  QToolButton* pulldownButton() const { return pulldownButton_; }
  TaxComboView* taxComboView() const { return taxComboView_; }
  void setTaxComboView(TaxComboView* v) { taxComboView_ = v; }
  const std::string& collectionName() const { return collectionName_; }
  const ViewRect& englishRect() const { return englishRect_; }
  const ViewRect& frenchRect() const { return frenchRect_; }
  const TaxFont& font() const { return font_; }

  // The width of the pull-down button of a control `width` points wide.
  static double buttonWidth(double width);
  // The zoom of the page view holding the control (1 elsewhere).
  double zoom() const;

  // Opens the shared pop-up under the control.
  void showDetails();
  // Follows the language (frame), the zoom (geometry and font) and the field colour option.
  void adjustProperties() { adjustFrame(); }
  void adjustFrame();

private:
  ViewRect englishRect_, frenchRect_;
  TaxFont font_;
  std::string collectionName_;
  QLineEdit* tfValue_ = nullptr;
  QToolButton* pulldownButton_ = nullptr;
  TaxComboView* taxComboView_ = nullptr;
  ScopedObserver preferenceObserver_;
};

// The page element view of a named pick list; it keeps its control alive.
class TaxComboView : public ComboView {
public:
  TaxComboView(ViewSpecPtr spec, PageView* page);
  ~TaxComboView() override;

  void updateView() override;
  void printTo(TaxPagePrintingProxy& proxy, bool hasPdf) override;
  void adjustProperties() override {}
  void zoomChanged() override;
  // The click or the keyboard on the control opens the pop-up.
  void activate() override;
  // On screen the control's field draws the value; drawn on anything else (an image of the
  // page) the control looks like the plain pick list.
  void paint(QPainter& painter, bool focused) override;

  // Setting no cell also drops the control.
  void setElementDoc(BaseDocElement* e);
  // Stores a chosen value in the cell as its multi-level value, refreshes the field and
  // raises the update event.
  void setTaxValue(const std::string& value);

  TaxComboViewController* taxComboViewController() const { return controller_; }
  // The view takes the control (and deletes it when it goes).
  void setTaxComboViewController(TaxComboViewController* c);
  // Puts the control on the view's page, at its frame, showing the cell's choice.
  void placeOnPage();

private:
  QPointer<TaxComboViewController> controller_;
};

// The pop-up's window: always borderless, hidden by Escape and Tab.
class TaxComboWindow : public QWidget {
  Q_OBJECT

public:
  explicit TaxComboWindow(QWidget* parent = nullptr);

protected:
  void keyPressEvent(QKeyEvent* event) override;
  bool event(QEvent* event) override;
};

class TaxComboWindowController : public QObject {
  Q_OBJECT

public:
  // The one pop-up of the process, created on first use and kept.
  static TaxComboWindowController& shared();
  // Whether the shared pop-up exists already.
  static bool exists();

  TaxComboWindow* window() const { return window_; }
  QTreeWidget* outlineView() const { return outlineView_; }
  QLineEdit* searchField() const { return searchField_; }
  TaxComboViewController* taxCombo() const { return taxCombo_; }
  void setTaxCombo(TaxComboViewController* c) { taxCombo_ = c; }
  const ComboItems& dataSource() const { return dataSource_; }
  int displayIndex() const { return displayIndex_; }

  // Fills the outline from the named list and selects the current choice.
  void loadComboData(const std::string& name, const std::optional<std::string>& value,
                     int displayIndex);
  // The items sorted at every level by the comparison of a display column (0, 1, other).
  static ComboItems sortItems(ComboItems items, int displayIndex);
  // Sorted as above, then the placeholder line of the language first.
  static ComboItems sortItemsByLanguage(ComboItems items, int displayIndex, bool english);

  // The outline's data source; a null item is the root.
  ComboItems childrenOfItem(const ComboItem* item) const;
  // The text of column "1" or "2" for an item.
  std::string objectValue(const std::string& columnIdentifier, const ComboItem& item) const;
  // A group line cannot be selected: the attempt toggles it open or closed (a second attempt
  // in a row on the same line only forgets it).
  bool shouldSelectItem(QTreeWidgetItem* row);
  // Chooses the line: hands its value to the served control and hides the pop-up.
  void outlineViewSelectionDidChange(QTreeWidgetItem* row);

  // Filters the master list by the words of the search field.
  void searchFilterChanged();
  static bool itemContainsWord(const ComboItem& item, const std::string& word);
  void itemDoubleClick() { hide(); }
  void hide();
  bool isShown() const;

  // The item a row of the outline shows.
  ComboItemPtr itemOfRow(QTreeWidgetItem* row) const;

protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

private:
  TaxComboWindowController();
  void reloadOutline();
  void addRows(QTreeWidgetItem* parent, const ComboItem* item);
  // Return on the current line: a group toggles, an entry is chosen.
  void chooseCurrent();

  QPointer<TaxComboWindow> window_;
  QTreeWidget* outlineView_ = nullptr;
  QLineEdit* searchField_ = nullptr;
  QPointer<TaxComboViewController> taxCombo_;
  ComboItems dataSourceMaster_;
  ComboItems dataSource_;
  std::vector<ComboItemPtr> rows_;  // the item of each outline row, by the row's number
  int displayIndex_ = 0;
};

}  // namespace ld
