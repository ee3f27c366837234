#pragma once
// The pick-list manager: the engine's service in front of the tax year's pick-list loader.
// It passes the loader's operations through, fetches a list's XML in the user's language and
// parses it into the item tree that combo boxes show.
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/elements/FormatterTypes.h"
#include "engine/elements/PickList.h"
#include "engine/runtime/ServiceContainer.h"

namespace ld {

// The role of the tax year's pick-list loader.
class CombItemLoader {
public:
  virtual ~CombItemLoader() = default;
  // The list's XML in a language ("English" or "French"); "" for an unknown list.
  virtual std::string comboXml(const std::string& name, const std::string& lang) = 0;
  // Entry text to code, and code to entry text; "" when nothing matches.
  virtual std::string codeForItem(const std::string& name, const std::string& text) = 0;
  virtual std::string itemForCode(const std::string& name, const std::string& code) = 0;
  // Code to entry text for a whole list; nothing for an unknown list or one without pairs.
  virtual std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string& name) = 0;
  virtual bool isValidCais(double tableId, double provCode, const std::string& cais) = 0;
  virtual std::string CAISText(const std::string& code) = 0;
};

// Held by the service registry under "ComboManager".
class ComboManager : public CombItemLoader, public Service {
public:
  // Answers the user's language, "English" or "French" (the options' language).
  using LanguageSource = std::function<std::string()>;

  // Without a language source the manager works in English.
  static std::shared_ptr<ComboManager> initWithComboLoader(std::shared_ptr<CombItemLoader> loader,
                                                           LanguageSource language = {});
  ~ComboManager() override;

  // The list's XML in the user's language.
  std::string comboXml(const std::string& name);
  // The item tree of a list's XML; empty for a text without entries or that does not parse.
  ComboItems dsFromXml(const std::string& xml);
  ComboItems comboItemsFromXml(const std::string& xml, Language language);
  // The same tree, shared with every other holder of the text's list: whoever holds it changes
  // none of its items (never null).
  std::shared_ptr<const ComboItems> sharedItemsFromXml(const std::string& xml, Language language);
  std::shared_ptr<const ComboItems> sharedItemsFromXml(const std::string& xml);
  // The item tree of a named list in the user's language.
  ComboItems itemsOfList(const std::string& name) { return dsFromXml(comboXml(name)); }

  // The text a list shows for a value (found in the value column, shown from the display
  // column); a value that is in no entry is shown as it stands.
  std::string displayTextForValue(const std::string& name, const std::string& value, int valueIndex,
                                  int displayIndex);
  // The value of an entry found by its shown text; a text that is in no entry is kept as the
  // value.
  std::string valueForDisplayText(const std::string& name, const std::string& text, int valueIndex,
                                  int displayIndex);

  // Passed through to the loader; neutral answers without one.
  std::string comboXml(const std::string& name, const std::string& lang) override;
  std::string codeForItem(const std::string& name, const std::string& text) override;
  std::string itemForCode(const std::string& name, const std::string& code) override;
  std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string& name) override;
  bool isValidCais(double tableId, double provCode, const std::string& cais) override;
  std::string CAISText(const std::string& code) override;

  const std::shared_ptr<CombItemLoader>& loader() const { return loader_; }
  void setLoader(std::shared_ptr<CombItemLoader> loader) { loader_ = std::move(loader); }
  const std::vector<std::string>& topItems() const { return topItems_; }
  void setTopItems(std::vector<std::string> items) {
    topItems_ = std::move(items);
    clearParsed();
  }

  std::string language() const;

private:
  ComboManager() = default;
  // False (reported) when the text does not parse.
  bool readItems(const std::string& xml, Language lang, ComboItems& items);
  void clearParsed() {
    for (auto& lists : parsed_) lists.clear();
  }
  // Lists read before, by language and text. A caller of comboItemsFromXml gets a copy of its
  // own, since a list's items may be changed by whoever holds them.
  std::map<std::string, std::shared_ptr<const ComboItems>, std::less<>> parsed_[2];
  std::shared_ptr<CombItemLoader> loader_;
  std::vector<std::string> topItems_;
  LanguageSource languageSource_;
};

}  // namespace ld
