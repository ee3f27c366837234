/*
 * Reads message paragraphs from XML catalogues and formats them for display. messagesForCode loads
 * a catalogue, messagesFromDoc picks the Sub nodes for a code and language, and each becomes an
 * EMessage with its own copy of text and layout. The current return is looked up once, when a
 * message is built, and placeholders are filled later, on formatting. A message holds only a bare
 * pointer to that return, which must therefore still exist when the message is formatted.
 */
#include "efiling/mapping/EMessage.h"

#include <fstream>
#include <sstream>

#include "engine/runtime/RuntimeOptions.h"
#include "foundation/Paths.h"
#include "xmldock/XmlParse.h"

namespace ld {

namespace {

// A static inside the function is built on first use, so the source can be set or read at any
// point of program start.
std::function<SystemValues*()>& activeSource() {
  static std::function<SystemValues*()> source;
  return source;
}

// std::stoi stops at the first character that does not fit, so "3x" gives 3. Text without a
// number, or one out of range, throws and becomes 0.
int intAttr(const pugi::xml_attribute& a) {
  try {
    return std::stoi(a.value());
  } catch (const std::exception&) {
    return 0;
  }
}

void replaceAll(std::string& text, const std::string& what, const std::string& with) {
  // An empty search text is found at every position, and the loop below would never end.
  if (what.empty()) return;
  // The search resumes behind the inserted text, so a replacement that contains the placeholder is
  // not replaced again.
  for (size_t pos = text.find(what); pos != std::string::npos; pos = text.find(what, pos + with.size()))
    text.replace(pos, what.size(), with);
}

}  // namespace

void EMessage::setActiveDocumentSource(std::function<SystemValues*()> source) { activeSource() = std::move(source); }

EMessage::EMessage(const pugi::xml_node& node, bool selfContained)
    : EMessage(node, selfContained, activeSource() ? activeSource()() : nullptr) {}

EMessage::EMessage(const pugi::xml_node& node, bool selfContained, SystemValues* activeDocument)
    : activeDocument_(activeDocument), selfContained_(selfContained) {
  processMessage(node);
}

void EMessage::processMessage(const pugi::xml_node& node) {
  // A self-contained message ignores the node and starts blank. Its code becomes an empty text,
  // whereas other messages have no code until setCodeAndText gives one.
  if (selfContained_) {
    bullets_ = 0;
    tabs_ = 0;
    bold_ = false;
    code_ = std::string();
    text_.clear();
    return;
  }
  if (!node) return;
  // A missing attribute leaves the earlier value in place, so a second node changes only the
  // layout it states. The text is replaced each time.
  if (auto a = node.attribute("Bullet")) bullets_ = intAttr(a);
  if (auto a = node.attribute("Tabs")) tabs_ = intAttr(a);
  if (auto a = node.attribute("Bold")) bold_ = a.as_bool();
  std::string all;
  for (auto d : node.select_nodes(".//text()")) all += d.node().value();
  text_ = all;
}

void EMessage::setCodeAndText(const std::string& code, const std::string& desc) {
  code_ = code;
  text_ = desc;
  bullets_ = 0;
  tabs_ = 0;
  bold_ = false;
}

std::string EMessage::formattedText() const {
  std::string s;
  // Any count above zero gives a single bullet mark; tabs add four blanks each.
  if (bullets_ > 0) s += "\xE2\x80\xA2  ";
  for (int i = 0; i < tabs_; ++i) s += "    ";
  s += text_;
  if (s.find("$VAR!") != std::string::npos) return replaceTAXvalue(s);
  return s;
}

std::string EMessage::replaceTAXvalue(const std::string& text) const {
  auto start = text.find("$VAR!");
  if (start == std::string::npos) return text;
  // Starts behind the five characters of "$VAR!" so that its own "!" is not taken for the closing
  // one. In "$VAR!TPName!" the close is at offset 11 and the placeholder is all 12 characters.
  auto close = text.find('!', start + 5);
  if (close == std::string::npos) return text;
  const std::string placeholder = text.substr(start, close - start + 1);
  std::string with;
  if (placeholder == "$VAR!TPName!") {
    with = activeDocument_ ? activeDocument_->systemText("Firstnames") : std::string("the taxpayer");
  } else if (placeholder == "$VAR!ConfDCN!") {
    with = activeDocument_ ? activeDocument_->systemText("DCN") + "-" + activeDocument_->systemText("hdrEFileConfNumber")
                           : std::string("Conf - DCN");
  } else if (placeholder == "$VAR!Code346Errors!") {
    with = "Return # (346-03 T1 and SFD)  (346-02 SFD)  (346-01 T1(<ef:EfileData> and/or <ef:T1Return>))";
  }
  // A placeholder with a name not listed above has an empty replacement and so disappears from the
  // text.
  std::string out = text;
  replaceAll(out, placeholder, with);
  return out;
}

std::optional<std::vector<EMessage>> EMessages::messagesFromDoc(const pugi::xml_document* doc,
                                                                const std::string& code,
                                                                const std::string& language) {
  if (!doc) return std::nullopt;
  std::vector<EMessage> out;
  // The code and language are compared as texts, never put into a query.
  for (auto m : doc->select_nodes("//EMessages/Message")) {
    if (code != m.node().attribute("Code").value()) continue;
    for (auto t : m.node().children("Text")) {
      if (language != t.attribute("Language").value()) continue;
      for (auto sub : t.children("Sub")) out.emplace_back(sub, false);
    }
  }
  // No match is reported as no result, so a returned list has at least one message.
  if (out.empty()) return std::nullopt;
  return out;
}

std::optional<std::vector<EMessage>> EMessages::messagesFromDoc(const pugi::xml_document* doc,
                                                                const std::string& code) {
  return messagesFromDoc(doc, code, RuntimeOptions::isEnglish() ? "English" : "French");
}

std::optional<std::vector<EMessage>> EMessages::messagesForCode(const std::string& code, int type) {
  static const char* const names[] = {"ErrorClueMessages", "EOLMessages", "EOLPlusMessages", "SENDMessages",
                                      "T1013Messages"};
  if (type < 0 || type > 4) return std::nullopt;
  auto path = pathForResource(names[type], "xml");
  if (!path) return std::nullopt;
  std::ifstream in(*path, std::ios::binary);
  if (!in) return std::nullopt;
  std::stringstream ss;
  ss << in.rdbuf();
  // The document lives only in this call; the messages copy their texts out of it and can outlive
  // it.
  pugi::xml_document doc;
  if (!parseXmlText(doc, ss.str())) return std::nullopt;
  return messagesFromDoc(&doc, code);
}

}  // namespace ld
