#pragma once
// A pick-list cell: its list comes from the tax year's list named by the cell or from the
// cell's list script; its value is the value column of the chosen entry, its shown text the
// display column. A saved or scripted value that is in no entry is kept and shown as it is.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/elements/BaseDocElement.h"
#include "engine/elements/ComboManager.h"
#include "engine/elements/PickList.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// The pick-list manager as a registered service ("ComboManager").
class ComboManagerService : public Service {
public:
  explicit ComboManagerService(std::shared_ptr<ComboManager> m) : manager(std::move(m)) {}
  std::shared_ptr<ComboManager> manager;
};

// What the application's pick-list control uses of the cell.
class ComboDocElementInterface {
public:
  virtual ~ComboDocElementInterface() = default;
  virtual int numberOfItems() = 0;
  virtual std::string displayValueAtIndex(int index) = 0;
  virtual int indexOfItemWithStringValue(const std::string& text) = 0;
  virtual std::optional<std::string> completedString(const std::string& prefix) = 0;
  virtual std::string displayString() = 0;
  virtual void setMultiLevelValue(const std::string& path) = 0;
  virtual std::optional<std::string> currentComboValue() const = 0;
  virtual int kerning() const = 0;
  virtual void setKerning(int k) = 0;
  virtual int selectedValueIndex() const = 0;
  virtual void setSelectedValueIndex(int index) = 0;
  virtual int displayIndex() const = 0;
  virtual void setDisplayIndex(int index) = 0;
};

class ComboDocElement : public BaseDocElement, public ComboDocElementInterface {
public:
  ComboDocElement(std::string_view name, Document* doc, DocElement* parent, std::string_view sel,
                  std::string_view cboSel, std::string_view colName, int valueIndex, int displayIndex,
                  const TaxFormatter* formatter);

  // The manager used by every pick-list cell: the service "ComboManager" when registered,
  // else one without a loader. Tests may replace it.
  static std::shared_ptr<ComboManager> comboManager();
  static void setComboManagerOverride(std::shared_ptr<ComboManager> m);

  bool isComboScript() const { return !cboSel_.empty(); }
  void execute(CurrentContext& ctx) override;
  void initDS();

  // ComboDocElementInterface.
  int numberOfItems() override;
  std::string displayValueAtIndex(int index) override;
  int indexOfItemWithStringValue(const std::string& text) override;
  // The multi-level path of the entry under a heading whose value column is `text` (what
  // choosing it in nested menus commits); nothing when no such entry is under a heading.
  std::optional<std::string> nestedPathOfValue(const std::string& text);
  std::optional<std::string> completedString(const std::string& prefix) override;
  std::string displayString() override;
  void setMultiLevelValue(const std::string& path) override;
  std::optional<std::string> currentComboValue() const override { return comboValue_; }
  int kerning() const override { return kerning_; }
  void setKerning(int k) override { kerning_ = k; }
  int selectedValueIndex() const override { return selectedValueIndex_; }
  void setSelectedValueIndex(int index) override;
  int displayIndex() const override { return displayIndex_; }
  void setDisplayIndex(int index) override { displayIndex_ = index; }

  TaxValuePtr value() override;
  bool answersStoredValue() const override;
  TaxValuePtr displayCopyValue(const std::string&, int, const std::string&) override {
    return TaxValue::initString(displayString());
  }
  TaxValuePtr formatScriptValue(const TaxValuePtr& v) override;
  std::string formatScriptValueString(const std::string& path);
  std::optional<ElementData> formattedValueObject() override;
  void setFormattedValueFromObject(const ElementData& data) override;

  const std::string& sel() const { return sel_; }
  const std::string& cboSel() const { return cboSel_; }
  const std::string& colName() const { return colName_; }
  int valueIndex() const { return valueIndex_; }
  void setValueIndex(int i) { valueIndex_ = i; }
  const ComboItems& dataSource() const { return *dataSource_; }
  void setDataSource(ComboItems items) {
    dataSource_ = std::make_shared<const ComboItems>(std::move(items));
    loaded_ = true;
  }
  int current() const { return current_; }

private:
  std::string sel_, cboSel_, colName_;
  int valueIndex_ = 0, displayIndex_ = 0;
  // Shared with the pick-list manager and other cells of the list: its items are only read.
  std::shared_ptr<const ComboItems> dataSource_ = noItems();
  static const std::shared_ptr<const ComboItems>& noItems();
  bool loaded_ = false;
  int current_ = 0;
  int selectedValueIndex_ = -1;
  std::optional<std::string> comboValue_;
  int kerning_ = 0;
};

}  // namespace ld
