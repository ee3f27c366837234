#pragma once
// XMLWriter: builds an XML document text in memory, element by element.
// Texts are UTF-8; invalid sequences are written as U+FFFD and NUL bytes are
// dropped, so whatever is written parses back. Attribute values keep line
// breaks and tabs (written as character references).
#include <string>
#include <string_view>
#include <vector>

namespace ld {

class XMLWriter {
 public:
  // The XML declaration; call first.
  void writeStartDocument();
  // Turns indentation of nested elements on (two blanks per level) or off.
  void writeIndentation(bool on = true);
  // Opens an element; its attributes may follow until content is written.
  // Throws std::invalid_argument for a name that is not an XML name.
  void writeStartElement(std::string_view name);
  // Adds an attribute to the element just opened; std::logic_error when the
  // element already has content or no element is open.
  void writeAttribute(std::string_view name, std::string_view value);
  // Writes escaped character data inside the current element.
  void writeCharacters(std::string_view text);
  // Closes the innermost open element; std::logic_error when none is open.
  void writeEndElement();
  // Closes every element still open.
  void writeEndDocument();
  // Completes a pending start tag.
  void flush();
  // The text written so far.
  const std::string& toData() const { return out_; }
  std::string takeData();

  static bool isXmlName(std::string_view name);

 private:
  struct Level {
    std::string name;
    bool hasElements = false;
    bool hasText = false;
  };
  void closeStartTag();
  void newlineAndIndent(std::size_t depth);

  std::string out_;
  std::vector<Level> open_;
  bool startTagOpen_ = false;
  bool indent_ = false;
  bool started_ = false;
};

// Appends text to out, escaped for XML; inAttribute also escapes quotes,
// line breaks and tabs.
void appendXmlEscaped(std::string& out, std::string_view text, bool inAttribute);

// Whether text is well-formed UTF-8 (no overlong forms, no surrogates).
bool isValidUtf8(std::string_view text);

}  // namespace ld
