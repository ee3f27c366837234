#pragma once
// The map tree: a document of named groups and cells, each with a dictionary of properties.
// A property whose key ends in "Script" names an operation of the map class, run through a
// script host; every other property is a literal text.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "efiling/mapparser/MapParser.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ScriptHost.h"
#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

// Key names of map cells.
struct XMPropsElement {
  static constexpr const char* Name = "Name";
  static constexpr const char* XmlNS = "XmlNS";
  static constexpr const char* XmlTag = "XmlTag";
  static constexpr const char* AllowNegatives = "AllowNegatives";
  static constexpr const char* Length = "Length";
  static constexpr const char* LineNumber = "LineNumber";
  static constexpr const char* LineScript = "LineNumberScript";
  static constexpr const char* LineType = "LineType";
  static constexpr const char* LiteralValue = "LiteralValue";
  static constexpr const char* LoopTableField = "LoopTableField";
  static constexpr const char* MandatoryItem = "MandatoryItem";
  static constexpr const char* PostScript = "PostScript";
  static constexpr const char* PreScript = "PreScript";
  static constexpr const char* ProcessScript = "ProcessScript";
  static constexpr const char* ValueFormat = "ValueFormat";
  static constexpr const char* ValueScript = "ValueScript";
  static constexpr const char* ElementType = "ElementType";
  static constexpr const char* Sequenced = "Sequenced";
  static constexpr const char* SegmentType = "SegmentType";
};

// Key names of map groups.
struct XMPropsGroup {
  static constexpr const char* Name = "Name";
  static constexpr const char* XmlNS = "XmlNS";
  static constexpr const char* PostScript = "PostScript";
  static constexpr const char* PreScript = "PreScript";
  static constexpr const char* GroupType = "GroupType";
  static constexpr const char* Sequenced = "Sequenced";
};

// Line types (value formats) of map cells.
struct XMPropsBasicValueFormat {
  static constexpr const char* Text = "Text";
  static constexpr const char* Integral = "Integral";
  static constexpr const char* DoubleNumeric = "DoubleNumeric";
  static constexpr const char* WithCents = "WithCents";
  static constexpr const char* Date = "Date";
  static constexpr const char* QPercent = "QPercent";
  static constexpr const char* QWithCents = "QWithCents";
  static constexpr const char* YesButton = "YesButton";
  static constexpr const char* PersonName = "Name";
  static constexpr const char* CareOfLine = "COLine";
  static constexpr const char* CityName = "City";
  static constexpr const char* StreetAddress = "StreetAdress";
  static constexpr const char* ProvinceName = "Province";
  static constexpr const char* FloatDecimal = "FloatDecimal";
  static constexpr const char* CIFPercent = "CIFPercent";
  static constexpr const char* ATPercent = "ATPercent";
};

// "TRUE" in any case.
bool isTrueFlag(const std::string& text);

enum class PropertyValueType { Literal = 1, Scripted = 2, Null = 3 };

class IXProperty {
public:
  virtual ~IXProperty() = default;
  // The literal as a text value, the script's result, or nil.
  virtual TaxValuePtr valueFor(const std::string& page, int instance, ScriptHost& host) = 0;
  virtual const std::string& propName() const = 0;
  virtual std::optional<std::string> strVal() const = 0;
  virtual PropertyValueType valueType() const = 0;
  // Why the last evaluation failed (missing operation, error in the script); empty when it
  // did not.
  virtual std::optional<std::string> lastFailure() const { return std::nullopt; }
};
using IXPropertyPtr = std::shared_ptr<IXProperty>;

class XProperty : public IXProperty, public Scriptable {
public:
  // A literal property.
  static std::shared_ptr<XProperty> makeLiteral(const std::string& key, const std::string& text);
  // A scripted property: the operation is named now and performed on the class when run.
  static std::shared_ptr<XProperty> makeScripted(const std::string& key,
                                                                        const std::string& selector,
                                                                        RegisteredClassPtr cls);

  TaxValuePtr valueFor(const std::string& page, int instance, ScriptHost& host) override;
  const std::string& propName() const override { return propName_; }
  std::optional<std::string> strVal() const override { return strVal_; }
  PropertyValueType valueType() const override { return valueType_; }
  std::optional<std::string> lastFailure() const override { return failure_; }

  const std::string& selector() const { return selector_; }
  int instance() const { return instance_; }
  void setInstance(int i) { instance_ = i; }

  // Scriptable
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return curValue_; }
  int currentInstance() const override { return instance_; }
  bool keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) override;

private:
  std::string selector_;
  RegisteredClassPtr classObject_;
  std::string name_;
  int instance_ = 0;
  TaxValuePtr curValue_;
  std::string propName_;
  std::string strVal_;
  PropertyValueType valueType_ = PropertyValueType::Literal;
  std::optional<std::string> failure_;
};

// Stands in for a key a node lacks: nil value, no text.
class XMNullProperty : public IXProperty {
public:
  TaxValuePtr valueFor(const std::string&, int, ScriptHost&) override { return TaxValue::initNil(); }
  const std::string& propName() const override { return name_; }
  std::optional<std::string> strVal() const override { return std::nullopt; }
  PropertyValueType valueType() const override { return PropertyValueType::Null; }

private:
  std::string name_ = "NullProp";
};

// A literal property on its own.
class XMNonScriptedProperty : public IXProperty {
public:
  XMNonScriptedProperty(std::string key, std::string text) : propName_(std::move(key)), strVal_(std::move(text)) {}
  TaxValuePtr valueFor(const std::string&, int, ScriptHost&) override { return TaxValue::initString(strVal_); }
  const std::string& propName() const override { return propName_; }
  std::optional<std::string> strVal() const override { return strVal_; }
  PropertyValueType valueType() const override { return PropertyValueType::Literal; }

private:
  std::string propName_;
  std::string strVal_;
};

// A property that is always run through the host, whatever its operation name.
class XMDelegateProperty : public XProperty {
public:
  static std::shared_ptr<XMDelegateProperty> makeScripted(const std::string& key,
                                                                                 const std::string& selector,
                                                                                 RegisteredClassPtr cls);
};

class XProperties {
public:
  void AddXProperties(const std::map<std::string, IXPropertyPtr>& props);
  // Stores under the key; a null object removes the key.
  void addProperty(const std::string& key, IXPropertyPtr prop);
  void addLiteral(const std::string& key, const std::string& text);
  // The stored property or a null property.
  IXPropertyPtr GetProperty(const std::string& key) const;
  bool HasProperty(const std::string& key) const { return props_.count(key) != 0; }
  const std::map<std::string, IXPropertyPtr>& AllProperties() const { return props_; }
  // The literal text under the key; nullopt when absent or scripted.
  std::optional<std::string> literal(const std::string& key) const;

private:
  std::map<std::string, IXPropertyPtr> props_;
};

class MappingOutput;
struct MapRun;

class XElement : public std::enable_shared_from_this<XElement> {
public:
  XElement(std::string name, const std::map<std::string, IXPropertyPtr>& props, RegisteredClassPtr cls);
  virtual ~XElement() = default;

  virtual bool isCell() const { return false; }

  // Construction (the map class calls these with each parent before its children).
  std::shared_ptr<XElement> addGroup(const std::string& name, const PropertyDict& props);
  void addElement(const std::string& name, const PropertyDict& props);
  void addTextProperty(const std::string& key, const std::optional<std::string>& text);
  void addProperty(const std::string& key, IXPropertyPtr prop);
  IXPropertyPtr XGetProperty(const std::string& key) const { return xProps_.GetProperty(key); }

  const std::string& name() const { return name_; }
  void setName(const std::string& n) { name_ = n; }
  int instance() const { return instance_; }
  const std::vector<std::shared_ptr<XElement>>& xmlElements() const { return xmlElements_; }
  XProperties& xProps() { return xProps_; }
  const XProperties& xProps() const { return xProps_; }
  bool propagateNS() const { return propagteNS_; }
  const std::string& currNS() const { return currNS_; }

  // The walk: a guarded node (failures are logged and recorded, the node is abandoned).
  void Process(int instance, int rhsParentInst, XElement* parent, MapRun& run);
  bool PreCondition(MapRun& run, int instance);
  bool PostCondition(MapRun& run, int instance);
  // Every property evaluated to its text; a failing property is left out.
  PropertyDict AllPropsX(const std::string& page, int instance, MapRun& run);

protected:
  virtual void ProcessData(int instance, int rhsParentInst, XElement* parent, MapRun& run);
  // The property evaluated; a failed script is recorded against this node.
  TaxValuePtr evaluate(const IXPropertyPtr& prop, const std::string& page, int instance, MapRun& run);

  std::string name_;
  int instance_ = 0;
  std::vector<std::shared_ptr<XElement>> xmlElements_;
  RegisteredClassPtr classObj_;
  bool propagteNS_ = false;
  std::string currNS_;
  XProperties xProps_;
};
using XElementPtr = std::shared_ptr<XElement>;

class CellElement : public XElement {
public:
  using XElement::XElement;
  bool isCell() const override { return true; }

protected:
  void ProcessData(int instance, int rhsParentInst, XElement* parent, MapRun& run) override;
};

class XDocument {
public:
  explicit XDocument(RegisteredClassPtr cls) : classObj_(std::move(cls)) {}
  XElementPtr addGroup(const std::string& name, const PropertyDict& props);
  const std::vector<XElementPtr>& docList() const { return docList_; }

private:
  RegisteredClassPtr classObj_;
  std::vector<XElementPtr> docList_;
};

// Turns a construction dictionary into property objects.
std::map<std::string, IXPropertyPtr> propertiesFromDict(const PropertyDict& props, const RegisteredClassPtr& cls);

}  // namespace ld
