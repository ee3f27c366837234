/*
 * Wraps pugixml with checks made before and after parsing, and gathers an element's direct text.
 */
#include "xmldock/XmlParse.h"

#include "xmldock/XMLWriter.h"

namespace ld {

bool parseXmlText(pugi::xml_document& doc, std::string_view text, std::string* error) {
  auto fail = [&](std::string why) {
    // Drops whatever was parsed, so a refused text leaves no partial tree behind.
    doc.reset();
    if (error) *error = std::move(why);
    return false;
  };
  if (!isValidUtf8(text)) return fail("text is not UTF-8");
  // parse_doctype must stay on: without it pugixml skips the declaration silently and the loop
  // below would find nothing to refuse.
  const unsigned flags = pugi::parse_default | pugi::parse_doctype | pugi::parse_ws_pcdata_single;
  const pugi::xml_parse_result r = doc.load_buffer(text.data(), text.size(), flags, pugi::encoding_utf8);
  if (!r) return fail(std::string(r.description()) + " at offset " + std::to_string(r.offset));
  for (const pugi::xml_node& n : doc.children())
    if (n.type() == pugi::node_doctype) return fail("document type declarations are not accepted");
  if (!doc.document_element()) return fail("no root element");
  return true;
}

// Child elements are not descended into, so their text is left out.
std::string xmlNodeText(const pugi::xml_node& node) {
  std::string s;
  for (const pugi::xml_node& c : node.children())
    if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) s += c.value();
  return s;
}

}  // namespace ld
