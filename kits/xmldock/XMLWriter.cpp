/*
 * Builds XML by appending to a single string while a stack remembers the elements still open. A
 * start tag is left without its closing bracket until content, a child or a flush arrives, so
 * attributes can still be added and an empty element can end in the short form. Each stack level
 * records whether it has held text or elements, which decides where indentation may go. Texts and
 * attribute values pass through one escaping function, which also checks UTF-8.
 */
#include "xmldock/XMLWriter.h"

#include <stdexcept>

namespace ld {
namespace {

// Length of the valid UTF-8 sequence at text[i], or 0 when it is not valid.
std::size_t utf8SequenceLength(std::string_view text, std::size_t i) {
  // The caller guarantees that i is inside the text.
  const auto b0 = static_cast<unsigned char>(text[i]);
  if (b0 < 0x80) return 1;
  std::size_t n;
  uint32_t cp;
  // Leads 0xC0 and 0xC1 are left out because they could only encode values below 0x80, so two-byte
  // forms need no overlong check later.
  if (b0 >= 0xC2 && b0 <= 0xDF) { n = 2; cp = b0 & 0x1F; }
  else if (b0 >= 0xE0 && b0 <= 0xEF) { n = 3; cp = b0 & 0x0F; }
  else if (b0 >= 0xF0 && b0 <= 0xF4) { n = 4; cp = b0 & 0x07; }
  else return 0;
  if (i + n > text.size()) return 0;
  for (std::size_t k = 1; k < n; ++k) {
    const auto b = static_cast<unsigned char>(text[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    // Each following byte adds six bits: C3 A9 starts as 3 and becomes (3 << 6) | 0x29 = 0xE9.
    cp = (cp << 6) | (b & 0x3F);
  }
  // ED A0 80 decodes to 0xD800, a surrogate, and is refused here.
  if (n == 3 && (cp < 0x800 || (cp >= 0xD800 && cp <= 0xDFFF))) return 0;
  if (n == 4 && (cp < 0x10000 || cp > 0x10FFFF)) return 0;
  return n;
}

}  // namespace

bool isValidUtf8(std::string_view text) {
  for (std::size_t i = 0; i < text.size();) {
    const std::size_t n = utf8SequenceLength(text, i);
    if (n == 0) return false;
    i += n;
  }
  return true;
}

void appendXmlEscaped(std::string& out, std::string_view text, bool inAttribute) {
  for (std::size_t i = 0; i < text.size();) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t n = utf8SequenceLength(text, i);
      if (n == 0) {
        out += "\xEF\xBF\xBD";  // U+FFFD for a byte that is not UTF-8
        // Only one byte is skipped, so the bytes after a broken lead are examined again and valid
        // characters among them survive.
        ++i;
      } else {
        out.append(text.substr(i, n));
        i += n;
      }
      continue;
    }
    ++i;
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"':
        if (inAttribute) out += "&quot;"; else out += '"';
        break;
      // Escaped in text too, because a parser would turn a raw carriage return into a line feed.
      case '\r': out += "&#13;"; break;
      case '\n':
        // A parser turns a raw line break in an attribute into a blank; the reference keeps it.
        if (inAttribute) out += "&#10;"; else out += '\n';
        break;
      case '\t':
        if (inAttribute) out += "&#9;"; else out += '\t';
        break;
      case 0: break;  // cannot be held in XML
      default:
        if (c < 0x20) {
          out += "&#";
          out += std::to_string(c);
          out += ';';
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

// Accepts ASCII names only; digits, '-' and '.' may not come first, so "a1" passes and "1a" does
// not.
bool XMLWriter::isXmlName(std::string_view name) {
  if (name.empty()) return false;
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto c = static_cast<unsigned char>(name[i]);
    const bool letter = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_' || c == ':';
    const bool other = (c >= '0' && c <= '9') || c == '-' || c == '.';
    if (!(letter || (i > 0 && other))) return false;
  }
  return true;
}

void XMLWriter::writeStartDocument() {
  if (started_ || !out_.empty()) throw std::logic_error("XMLWriter: document already started");
  out_ += "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
  started_ = true;
}

void XMLWriter::writeIndentation(bool on) { indent_ = on; }

void XMLWriter::newlineAndIndent(std::size_t depth) {
  // Without a declaration, the root element must not be preceded by an empty line.
  if (out_.empty()) return;
  out_ += '\n';
  out_.append(depth * 2, ' ');
}

void XMLWriter::closeStartTag() {
  if (startTagOpen_) {
    out_ += '>';
    startTagOpen_ = false;
  }
}

void XMLWriter::writeStartElement(std::string_view name) {
  // The name is checked before anything changes, so a throw leaves the writer usable.
  if (!isXmlName(name)) throw std::invalid_argument("XMLWriter: not an element name: " + std::string(name));
  closeStartTag();
  bool inText = false;
  if (!open_.empty()) {
    open_.back().hasElements = true;
    // Once the parent holds text, added line breaks and blanks would become part of that text.
    inText = open_.back().hasText;
  }
  if (indent_ && !inText) newlineAndIndent(open_.size());
  out_ += '<';
  out_.append(name);
  open_.push_back({std::string(name)});
  startTagOpen_ = true;
}

void XMLWriter::writeAttribute(std::string_view name, std::string_view value) {
  if (!startTagOpen_) throw std::logic_error("XMLWriter: attribute outside a start tag");
  if (!isXmlName(name)) throw std::invalid_argument("XMLWriter: not an attribute name: " + std::string(name));
  out_ += ' ';
  out_.append(name);
  out_ += "=\"";
  appendXmlEscaped(out_, value, true);
  out_ += '"';
}

void XMLWriter::writeCharacters(std::string_view text) {
  if (open_.empty()) throw std::logic_error("XMLWriter: characters outside an element");
  closeStartTag();
  // Set even for an empty text, which therefore yields <T></T> instead of <T/>.
  open_.back().hasText = true;
  appendXmlEscaped(out_, text, false);
}

void XMLWriter::writeEndElement() {
  if (open_.empty()) throw std::logic_error("XMLWriter: no element to close");
  Level level = std::move(open_.back());
  // Popped first so that the stack size equals the depth at which this element was opened, and
  // both tags line up.
  open_.pop_back();
  if (startTagOpen_) {
    out_ += "/>";
    startTagOpen_ = false;
    return;
  }
  if (indent_ && level.hasElements && !level.hasText) newlineAndIndent(open_.size());
  out_ += "</";
  out_ += level.name;
  out_ += '>';
}

void XMLWriter::writeEndDocument() {
  while (!open_.empty()) writeEndElement();
}

void XMLWriter::flush() { closeStartTag(); }

// Open elements are not closed here, so writeEndDocument comes first. The writer can then start a
// new document; the indentation setting is kept.
std::string XMLWriter::takeData() {
  std::string s = std::move(out_);
  out_.clear();
  open_.clear();
  startTagOpen_ = false;
  started_ = false;
  return s;
}

}  // namespace ld
