#pragma once
// The tax year's pick lists: the XML text of each list in English and French, and the
// look-ups over their items.
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/elements/ComboManager.h"

namespace ld {

class CombItemLoaderExT22013 : public CombItemLoader {
public:
  // Answers the interface language ("English" or any other value for French). Without one
  // the loader asks the runtime options.
  using LanguageSource = std::function<std::string()>;

  explicit CombItemLoaderExT22013(LanguageSource language = {});

  // The list's text: the English set only for exactly "English", the French set for any
  // other language. "" for a list the set lacks.
  std::string comboXml(const std::string& name, const std::string& lang) override;
  // Look-ups in the current language over the list's (text, code) pairs; the first match
  // wins, "" when nothing matches.
  std::string codeForItem(const std::string& name, const std::string& text) override;
  std::string itemForCode(const std::string& name, const std::string& code) override;
  // Code -> text of every pair (a later pair replaces an earlier one with the same code);
  // nothing for an unknown list or a list without pairs.
  std::optional<std::map<std::string, std::string>> itemsofCombo(const std::string& name) override;
  bool isValidCais(double tableId, double provCode, const std::string& cais) override;
  std::string CAISText(const std::string& code) override;

  // The stored text itself (no copy); empty for a list the set lacks.
  static std::string_view comboText(const std::string& name, const std::string& lang);
  // The list names of one set, in catalogue order.
  static std::vector<std::string> listNames(bool english);

  std::string language() const;

private:
  LanguageSource language_;
};

}  // namespace ld
