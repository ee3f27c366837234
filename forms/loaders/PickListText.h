#pragma once
// Reading a pick-list text: its items and the (text, code) look-up pairs derived from them.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace ld::picklist {

struct LookupPair {
  std::string text;
  std::string code;
};

// "&amp;", "&lt;", "&gt;", "&quot;" and "&apos;" decoded; anything else kept as it stands.
std::string decodeEntities(std::string_view text);

// The raw texts of the list's Property elements, in document order.
std::vector<std::string_view> propertyTexts(std::string_view xml);

// A list whose object holds item objects (a grouped list).
bool isGrouped(std::string_view xml);

// The pair of one item's property text: split at each `", "`, quotation marks turned to
// blanks, pieces trimmed, empty pieces dropped; the last piece is the text and the one
// before it the code. Nothing when fewer than two pieces remain.
std::optional<LookupPair> pairFromItem(std::string_view propertyText);

// The pairs of a list in document order; none for a grouped list.
std::vector<LookupPair> lookupPairs(std::string_view xml);

}  // namespace ld::picklist
