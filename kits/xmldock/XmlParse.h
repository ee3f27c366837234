#pragma once
// Checked parsing of XML text with pugixml: no DTD, no external entities.
#include <pugixml.hpp>

#include <string>
#include <string_view>

namespace ld {

// Parses text (UTF-8) into doc. Answers false, with a reason in *error, when
// the text is not valid UTF-8, is not well-formed, has no root element, or
// holds a document type declaration (refused: DTDs and entity definitions are
// never loaded). Whitespace-only text of an element without children is kept.
bool parseXmlText(pugi::xml_document& doc, std::string_view text, std::string* error = nullptr);

// The concatenated character data (text and CDATA) directly inside node.
std::string xmlNodeText(const pugi::xml_node& node);

}  // namespace ld
