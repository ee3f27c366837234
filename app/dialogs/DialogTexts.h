#pragma once
// Texts of the dialogs' labels by page and identifier, in the current language. The
// application may install its string tables as the provider; identifiers it lacks fall back
// to the dialogs' own English and French texts, then to the identifier itself.
#include <functional>
#include <optional>
#include <span>
#include <string>

namespace ld {

class DialogTexts {
public:
  using Provider = std::function<std::optional<std::string>(const std::string& id, const std::string& page)>;
  static void setProvider(Provider p);
  // Registers a built-in text of a page ("English" or French).
  static void addBuiltIn(const std::string& page, const std::string& id, const std::string& english,
                         const std::string& french);
  // A table of built-in texts, each registered as by addBuiltIn.
  struct BuiltIn {
    const char* page;
    const char* id;
    const char* english;
    const char* french;
  };
  static void addBuiltIns(std::span<const BuiltIn> texts);
  static std::string text(const std::string& id, const std::string& page);
};

}  // namespace ld
