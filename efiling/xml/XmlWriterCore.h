#pragma once
// The XML return writer: an output document of the mapping engine that turns group and
// element records into namespaced XML text, one element per mapped value, nested in the XML
// groups that the map opens and closes.
#include <memory>
#include <string>

#include "efiling/mapping/MappingEngine.h"
#include "helperkit/Misc.h"

namespace ld {

// The text with "&", "<" and ">" written as entity references; control characters that XML
// cannot hold (all below 0x20 but tab, line feed and carriage return) are dropped.
std::string xmlEscapeText(const std::string& text);

// One open XML group: its opening tag and the texts appended to it.
class XmlGroup {
public:
  // The prefix is a namespace prefix without the colon; empty for none.
  XmlGroup(const std::string& name, const std::string& prefix, const std::string& parent);
  static std::unique_ptr<XmlGroup> create(const std::string& name,
                                                                        const std::string& prefix,
                                                                        const std::string& parent) {
    return std::make_unique<XmlGroup>(name, prefix, parent);
  }
  static std::unique_ptr<XmlGroup> create(const std::string& name, const std::string& prefix) {
    return std::make_unique<XmlGroup>(name, prefix, "");
  }

  void initialize(const std::string& name);
  // Adds a non-empty text and counts it as a child; an empty text is ignored.
  void Append(const std::string& text);
  // The whole text, closed by the end tag.
  std::string GroupXml() const;
  bool HasChild() const { return childCount_ > 0; }
  int childCount() const { return childCount_; }
  const std::string& Name() const { return name_; }
  const std::string& ParentName() const { return parentName_; }
  const std::string& schemaPrefix() const { return schemaPrefix_; }

private:
  std::string name_;
  int childCount_ = 0;
  std::string groupXml_;
  std::string schemaPrefix_;  // "ns:" or empty
  std::string parentName_;
};

// The open XML groups, outermost at the bottom.
class XMLState {
public:
  void StartGroup(std::unique_ptr<XmlGroup> group);
  // Takes the current group off the stack and answers it; null when none is open.
  std::unique_ptr<XmlGroup> CloseGroup();
  int GroupStackCount() const { return groupStack_.Count(); }
  // The group that receives element text; null when no group is open.
  XmlGroup* CurrentGroup();

private:
  GStack<std::unique_ptr<XmlGroup>> groupStack_;
};

// Writes one element record into the current group.
class BaseXmlSegment {
public:
  explicit BaseXmlSegment(std::string prefix = "") : schemaPrefix_(std::move(prefix)) {}
  virtual ~BaseXmlSegment() = default;

  // A nil (or missing) value becomes the text of "ProcessScript", "ValueScript" or "Value".
  static TaxValuePtr valueOrScriptText(const TaxValuePtr& value, const PropertyDict& props);
  virtual void processMappedValue(const std::string& page, int instance,
                                  const std::string& elementName,
                                  const TaxValuePtr& value,
                                  const PropertyDict& props, int mappingType,
                                  XMLState& state);
  // "<prefix:tag>text</prefix:tag>\n"; the text is escaped here.
  std::string segmentNode(const std::string& tag, const std::string& text) const;
  const std::string& schemaPrefix() const { return schemaPrefix_; }

private:
  std::string schemaPrefix_;
};

// Small XML helpers shared by the personal-return writers.
class XSchemas {
public:
  static std::string qualifiedName(const std::string& prefix, const std::string& name);
  // "<tag>text</tag>\n" with the text escaped.
  static std::string codeElement(const std::string& tag, const std::string& text);
  // The property's value, empty when absent.
  static std::string propValue(const PropertyDict& props, const std::string& key);
  static std::string basicXElement(const std::string& tag, const std::string& value,
                                   const std::string& format,
                                   const std::string& length,
                                   const std::string& negAllowed);
};

// One simple element made from its properties.
class Basic {
public:
  // Empty when nothing is to be written. The value argument is not read: "ValueScript" is.
  static std::string formattedElement(const std::string& elementName, const TaxValuePtr& value,
                                      const PropertyDict& props);
};

// The output document: collects the XML of one mapping run.
class BaseXmlDoc : public MappingOutput {
public:
  BaseXmlDoc(std::unique_ptr<BaseXmlSegment> segment, int mappingType);

  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& properties) override;
  std::string XmlString() const { return xmlString_; }

  // The steps of one record.
  void AdjustPropName(PropertyDict& props) const;
  bool isGroupStart(PropertyDict& props, const std::string& fallbackName) const;
  bool IsXmlGroupEnd(const PropertyDict& props) const;
  void startGroupNode(const std::string& name, const std::string& ns);
  void ProcessXmlGroupNodeEnd();

  int mappingType() const { return mappingType_; }
  const XMLState& xmlState() const { return xmlState_; }

private:
  std::unique_ptr<BaseXmlSegment> xmlSegment_;
  int mappingType_;
  std::string xmlString_;
  const std::string grpStartTag_ = "XmlGroup";
  const std::string grpEndTag_ = "XmlGroupEnd";
  const std::string xeNamePropName_ = "Name";
  const std::string grpPropName_ = "GroupType";
  std::string parentName_;
  XMLState xmlState_;
};

// The components of a text split at ":" (a text without ":" is one component).
std::vector<std::string> splitAtColon(const std::string& text);

}  // namespace ld
