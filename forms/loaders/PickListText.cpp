/*
 * Turns a pick-list text into look-up pairs by plain string searching, without an XML parser.
 * lookupPairs drives the rest: it gives up on grouped lists, cuts out the property texts as views
 * into the input, and has pairFromItem decode and split each one. The input must therefore outlive
 * the views from propertyTexts, while the pairs own their strings.
 */
#include "forms/loaders/PickListText.h"

namespace ld::picklist {

namespace {

constexpr std::string_view kPropertyOpen = "<Property name=\"Text\">";
constexpr std::string_view kPropertyClose = "</Property>";
constexpr std::string_view kItemObject = "<Object type=\"Item\"";
constexpr std::string_view kSeparator = "\", \"";

std::string trimBlanks(std::string s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

}  // namespace

// Works in a single pass, so decoded output is not read again: "&amp;lt;" becomes "&lt;", not "<".
std::string decodeEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, char> kEntities[] = {
      {"&amp;", '&'}, {"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&apos;", '\''}};
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    bool replaced = false;
    if (text[i] == '&') {
      for (const auto& [entity, ch] : kEntities) {
        if (text.substr(i, entity.size()) == entity) {
          out += ch;
          i += entity.size();
          replaced = true;
          break;
        }
      }
    }
    if (!replaced) out += text[i++];
  }
  return out;
}

std::vector<std::string_view> propertyTexts(std::string_view xml) {
  std::vector<std::string_view> texts;
  std::size_t pos = 0;
  while ((pos = xml.find(kPropertyOpen, pos)) != std::string_view::npos) {
    const std::size_t start = pos + kPropertyOpen.size();
    const std::size_t end = xml.find(kPropertyClose, start);
    // A property without a closing tag ends the scan; the texts found before it are kept.
    if (end == std::string_view::npos) break;
    texts.push_back(xml.substr(start, end - start));
    pos = end + kPropertyClose.size();
  }
  return texts;
}

bool isGrouped(std::string_view xml) { return xml.find(kItemObject) != std::string_view::npos; }

// For example, "1", "CA", "Canada" splits into 1, CA and Canada, giving the text Canada and the
// code CA. In "", "No Code" the first piece is blank and is dropped, which leaves one piece and so
// no pair.
std::optional<LookupPair> pairFromItem(std::string_view propertyText) {
  const std::string text = decodeEntities(propertyText);
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t at = text.find(kSeparator, start);
    std::string piece = text.substr(start, at == std::string::npos ? std::string::npos : at - start);
    // Splitting leaves the outermost quotation marks on the first and last pieces. Turning them
    // into blanks lets the trim below remove them.
    for (char& c : piece)
      if (c == '"') c = ' ';
    piece = trimBlanks(std::move(piece));
    if (!piece.empty()) pieces.push_back(std::move(piece));
    if (at == std::string::npos) break;
    start = at + kSeparator.size();
  }
  if (pieces.size() < 2) return std::nullopt;
  return LookupPair{pieces[pieces.size() - 1], pieces[pieces.size() - 2]};
}

std::vector<LookupPair> lookupPairs(std::string_view xml) {
  std::vector<LookupPair> pairs;
  if (isGrouped(xml)) return pairs;
  for (auto item : propertyTexts(xml))
    if (auto pair = pairFromItem(item)) pairs.push_back(std::move(*pair));
  return pairs;
}

}  // namespace ld::picklist
