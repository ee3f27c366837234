#pragma once
// Short English descriptions of cells by page and cell name (titles of jump menus).
#include <map>
#include <string>

namespace ld {

// Page name -> (cell name -> description).
using ElementDescriptions = std::map<std::string, std::map<std::string, std::string>>;

struct EleDescriptionLoaderT22013 {
  // Language code 1 (English) sets a fresh inner dictionary for each described page; any
  // other code leaves the dictionary as it was.
  static void loadDescriptions(ElementDescriptions& descriptions, int lang);
};

}  // namespace ld
