#pragma once
// The preferences window: every option of the options library in one control each, on six
// tabs. The controls are filled from the options when the window opens; OK copies them back
// in a fixed order (the language first saves at once) and saves the options (a failed save
// says so and keeps the window open); Cancel or closing the window leaves the options as
// they were.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QDialog>

class QTabWidget;

namespace ld {

class PreferencesController : public QDialog {
  Q_OBJECT
public:
  enum class Kind { Text, Password, Check, Color, Choice, Coded, Date, Number, Font, Folder, Printer };
  // One option: its control, label, kind and how it is read and written.
  struct Item {
    std::string control;  // "prep_NameOfFirm", ...
    std::string labelId;  // identifier of its label on page "PreferencesController"
    int tab = 0;          // 0 general, 1 preparer, 2 printing, 3 files, 4 discounter, 5 Quebec
    Kind kind = Kind::Text;
    bool hidden = false;
    // The option as a text in the control's terms (see optionValue), and its writer.
    std::function<std::string()> read;
    std::function<void(const std::string&)> write;
    // Items of a choice box (shown texts; for Coded the shown texts of the mapping).
    std::function<std::vector<std::string>()> choices;
  };
  static const std::vector<Item>& items();
  static constexpr const char* kPage = "PreferencesController";

  explicit PreferencesController(QWidget* parent = nullptr);

  // Options -> controls.
  void loadPreferences();
  // Controls -> options, then saves them (kPreferenceChangeEvt is posted); false when the
  // options could not be written.
  bool savePreferences();
  // Called after a confirmed save (the application redraws the current form).
  std::function<void()> afterSave;

  // A control's value as text: texts as typed, check boxes "1"/"0", colours "#RRGGBB",
  // dates "YYYYMMDD" (empty: none), numbers in decimal, fonts "name|size".
  std::string widgetValue(const std::string& control) const;
  void setWidgetValue(const std::string& control, const std::string& value);
  // The option behind a control, as the same kind of text.
  static std::string optionValue(const std::string& control);
  QWidget* control(const std::string& control) const;
  QTabWidget* tabs() const { return tabs_; }

  void accept() override;
  // Window height for the tab identifier "1" to "6".
  static int heightForTab(const std::string& identifier);
  static constexpr int kWidth = 849;

private:
  void tabSelected(int index);
  void build();
  static const Item* find(const std::string& control);

  QTabWidget* tabs_ = nullptr;
  std::vector<QWidget*> widgets_;  // parallel to items()
};

// Opens the preferences window; supplies its label texts in the current language.
class PrefViewController {
public:
  // Makes sure the options are loaded and shows a freshly filled window (modal).
  // Answers whether the user confirmed.
  bool showPrefPanel(QWidget* parent = nullptr);
  // A new window for the caller to show (tests, non-modal use).
  std::unique_ptr<PreferencesController> makePanel(QWidget* parent = nullptr);
  static std::string labelText(const std::string& id);
  std::function<void()> afterSave;
};

}  // namespace ld
