/*
 * Turns mapped values and their properties into nested XML text. BaseXmlDoc receives one value at
 * a time and, from its properties, opens a group, closes one or passes the value to the segment,
 * which formats it and appends an element to the innermost open group. Open groups wait on the
 * stack in XMLState; a closed group is appended to the one around it, and the outermost goes to
 * the document's text. Output therefore depends on the order in which values arrive, and an
 * element outside any group is dropped.
 */
#include "efiling/xml/XmlWriterCore.h"

#include <algorithm>
#include <cctype>

#include "efiling/mapping/BaseSegments.h"
#include "efiling/mapping/CorRecords.h"

namespace ld {

namespace {

std::string upper(std::string s) {
  // The cast to unsigned char is required, since toupper is undefined for the negative values that
  // bytes above 0x7F can have as plain char.
  for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return s;
}

// Null means the key is absent, which callers tell apart from an empty text. The pointer refers
// into props and must not outlive the entry.
const std::string* find(const PropertyDict& props, const std::string& key) {
  auto it = props.find(key);
  return it == props.end() ? nullptr : &it->second;
}

}  // namespace

// Control characters other than tab and line breaks are dropped, because XML 1.0 does not allow
// them; UTF-8 bytes from 0x80 up pass unchanged. Quotes are not escaped, so the result suits
// element content but not attribute values.
std::string xmlEscapeText(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '\t':
      case '\n':
      case '\r': out += ch; break;
      default:
        if (c >= 0x20) out += ch;
    }
  }
  return out;
}

// The result has at least one part, even for empty text, so callers may read the first without a
// check. "A:B" gives "A" and "B"; "A:" gives "A" and an empty part.
std::vector<std::string> splitAtColon(const std::string& text) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (;;) {
    const auto pos = text.find(':', start);
    if (pos == std::string::npos) {
      parts.push_back(text.substr(start));
      return parts;
    }
    parts.push_back(text.substr(start, pos - start));
    start = pos + 1;
  }
}

// XmlGroup

XmlGroup::XmlGroup(const std::string& name, const std::string& prefix, const std::string& parent)
    : schemaPrefix_(prefix.empty() ? std::string() : prefix + ":"), parentName_(parent) {
  // The prefix must be set before this call, as the start tag is built from it here.
  initialize(name);
}

void XmlGroup::initialize(const std::string& name) {
  name_ = name;
  childCount_ = 0;
  groupXml_ = "<" + schemaPrefix_ + name_ + ">\n";
}

void XmlGroup::Append(const std::string& text) {
  // Empty text must not raise the count, or a group without content would pass for one with
  // children.
  if (text.empty()) return;
  groupXml_ += text;
  ++childCount_;
}

// The end tag is added to a copy, so the group itself stays open for further children.
std::string XmlGroup::GroupXml() const { return groupXml_ + "</" + schemaPrefix_ + name_ + ">\n"; }

// XMLState

void XMLState::StartGroup(std::unique_ptr<XmlGroup> group) {
  if (group) groupStack_.Push(std::move(group));
}

std::unique_ptr<XmlGroup> XMLState::CloseGroup() {
  auto top = groupStack_.Pop();
  return top ? std::move(*top) : nullptr;
}

// The stack keeps ownership; the pointer is good only until that group is closed.
XmlGroup* XMLState::CurrentGroup() {
  auto* top = groupStack_.Peek();
  return top ? top->get() : nullptr;
}

// BaseXmlSegment

TaxValuePtr BaseXmlSegment::valueOrScriptText(const TaxValuePtr& value, const PropertyDict& props) {
  if (value && value->kind() != TaxValueKind::Nil) return value;
  // The keys are tried in this order and the first one present wins, even if its text is empty.
  for (const char* key : {"ProcessScript", "ValueScript", "Value"}) {
    if (const auto* text = find(props, key)) return TaxValue::initString(*text);
  }
  return TaxValue::initEmptyString();
}

void BaseXmlSegment::processMappedValue(
    const std::string& /*page*/, int /*instance*/, const std::string& elementName, const TaxValuePtr& value,
    const PropertyDict& props, int mappingType, XMLState& state) {
  const TaxValuePtr v = valueOrScriptText(value, props);
  const auto* segmentType = find(props, "SegmentType");
  if (!segmentType || segmentType->empty()) return;
  const auto parts = splitAtColon(*segmentType);
  if (parts[0] != "FieldSegment") return;
  if (parts.size() > 1 && upper(parts[1]) == "LOOP") return;

  const std::string text = CIFSegment::formattedValue(v, props);
  const auto* mandatory = find(props, "MandatoryItem");
  const bool isMandatory = mandatory && upper(*mandatory) == "TRUE";
  // The test looks at the formatted text, so only these spellings of zero are left out; "0.000"
  // would be written. A mandatory item is written whatever its text.
  if ((text.empty() || text == "0" || text == "0.00") && !isMandatory) return;

  // The later source wins: with XmlTag "Net" and LineNumber "275", map type 1 writes the tag "275"
  // and other types "Net".
  std::string tag = elementName;
  if (const auto* xmlTag = find(props, "XmlTag")) tag = *xmlTag;
  if (mappingType == 1) {
    // A Quebec element is tagged by its line number; without one it keeps its name.
    const auto* line = find(props, "LineNumber");
    if (line && !line->empty()) tag = *line;
  }
  if (XmlGroup* group = state.CurrentGroup()) group->Append(segmentNode(tag, text));
}

std::string BaseXmlSegment::segmentNode(const std::string& tag, const std::string& text) const {
  const std::string prefix = schemaPrefix_.empty() ? std::string() : schemaPrefix_ + ":";
  return "<" + prefix + tag + ">" + xmlEscapeText(text) + "</" + prefix + tag + ">\n";
}

// XSchemas

std::string XSchemas::qualifiedName(const std::string& prefix, const std::string& name) {
  return prefix.empty() ? name : prefix + ":" + name;
}

std::string XSchemas::codeElement(const std::string& tag, const std::string& text) {
  return "<" + tag + ">" + xmlEscapeText(text) + "</" + tag + ">\n";
}

// An absent key and an empty value look the same here; use find where the difference matters.
std::string XSchemas::propValue(const PropertyDict& props, const std::string& key) {
  const auto* v = find(props, key);
  return v ? *v : std::string();
}

std::string XSchemas::basicXElement(const std::string& tag, const std::string& value,
                                    const std::string& format,
                                    const std::string& length,
                                    const std::string& negAllowed) {
  return codeElement(tag, BaseSegments::formatValueToTextLength(value, format, length, negAllowed));
}

// Basic

std::string Basic::formattedElement(const std::string& elementName, const TaxValuePtr& /*value*/,
                                    const PropertyDict& props) {
  const std::string ns = XSchemas::propValue(props, "XmlNS");
  const std::string tag = XSchemas::qualifiedName(ns, elementName);
  // The text comes from ValueScript alone; the value passed in is not used.
  const std::string text = XSchemas::propValue(props, "ValueScript");
  const bool blank = std::all_of(text.begin(), text.end(), [](char c) {
    return std::isspace(static_cast<unsigned char>(c)) != 0;
  });
  const bool mandatory = upper(XSchemas::propValue(props, "MandatoryItem")) == "TRUE";
  // Unlike processMappedValue, this tests the text before formatting, and only blank text or
  // exactly "0" counts as nothing, so "0.00" is written.
  if (!((!blank && text != "0") || mandatory)) return {};
  return XSchemas::basicXElement(
      tag, text, XSchemas::propValue(props, "ValueFormat"), XSchemas::propValue(props, "Length"),
      XSchemas::propValue(props, "AllowNegatives"));
}

// BaseXmlDoc

BaseXmlDoc::BaseXmlDoc(std::unique_ptr<BaseXmlSegment> segment, int mappingType)
    : xmlSegment_(segment ? std::move(segment) : std::make_unique<BaseXmlSegment>()), mappingType_(mappingType) {}

// A NameScript replaces a name already present. This has to run before isGroupStart, which fills
// in a name only when there is none.
void BaseXmlDoc::AdjustPropName(PropertyDict& props) const {
  auto it = props.find("NameScript");
  if (it == props.end()) return;
  props[xeNamePropName_] = it->second;
  props.erase("NameScript");
}

bool BaseXmlDoc::isGroupStart(PropertyDict& props, const std::string& fallbackName) const {
  const auto* type = find(props, grpPropName_);
  if (!type) return false;
  const auto parts = splitAtColon(*type);
  if (parts[0] != grpStartTag_) return false;
  // The name already in props comes first, then the part after the colon, then the fallback. Props
  // is changed here so that the caller can read the name afterwards.
  if (!props.count(xeNamePropName_)) props[xeNamePropName_] = parts.size() > 1 ? parts[1] : fallbackName;
  return true;
}

bool BaseXmlDoc::IsXmlGroupEnd(const PropertyDict& props) const {
  const auto* type = find(props, grpPropName_);
  return type && splitAtColon(*type)[0] == grpEndTag_;
}

void BaseXmlDoc::startGroupNode(const std::string& name, const std::string& ns) {
  xmlState_.StartGroup(XmlGroup::create(name, ns, parentName_));
}

void BaseXmlDoc::ProcessXmlGroupNodeEnd() {
  // An end without an open group is ignored.
  if (!xmlState_.CurrentGroup()) return;
  if (xmlState_.GroupStackCount() < 2) {
    // The outermost group is always written; it leaves the stack, so a later group starts
    // afresh and stray elements after it are dropped instead of landing in written text.
    auto outer = xmlState_.CloseGroup();
    xmlString_ += outer->GroupXml();
    return;
  }
  auto closed = xmlState_.CloseGroup();
  // A nested group is discarded if it has no children or no parent name. Since nothing is then
  // appended, a group that held only empty groups counts as empty too and vanishes in turn, unless
  // it is the outermost.
  if (!closed->HasChild() || closed->ParentName().empty()) return;
  // At least two groups were open before the close, so a current group is sure to exist.
  xmlState_.CurrentGroup()->Append(closed->GroupXml());
}

void BaseXmlDoc::setValueWithProperties(const std::string& page, int instance,
                                        const std::string& element,
                                        const TaxValuePtr& value,
                                        const PropertyDict& properties) {
  // The page becomes the parent name of any group started below, so it must be set first.
  parentName_ = page;
  // The steps below rename and add entries, so they work on a copy and the caller's properties
  // stay as they were.
  PropertyDict props = properties;
  AdjustPropName(props);
  const bool start = isGroupStart(props, element);
  const std::string ns = XSchemas::propValue(props, "XmlNS");
  // Read only after isGroupStart, which may just have supplied the name.
  const std::string name = XSchemas::propValue(props, xeNamePropName_);
  if (start) {
    startGroupNode(name, ns);
  } else if (IsXmlGroupEnd(props)) {
    ProcessXmlGroupNodeEnd();
  } else {
    xmlSegment_->processMappedValue(page, instance, name, value, props,
                                    mappingType_, xmlState_);
  }
}

}  // namespace ld
