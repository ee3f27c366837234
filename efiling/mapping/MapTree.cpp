/*
 * Builds the map tree and evaluates the properties on its nodes. A dictionary of texts becomes
 * literal or scripted property objects, and the map class is handed down from the document to each
 * group and cell so that their scripts can be performed on it. Evaluating a scripted property goes
 * to the script host, which works with the property through its Scriptable side; execute then
 * calls the operation on the class. A failure stays on the property until its next scripted
 * evaluation, for the walk to collect.
 */
#include "efiling/mapping/MapTree.h"

#include <algorithm>
#include <cctype>

namespace ld {

// The length test comes first and blanks are not trimmed: "True" passes, while "TRUE " with five
// characters does not.
bool isTrueFlag(const std::string& text) {
  if (text.size() != 4) return false;
  std::string up(text);
  // The unsigned char parameter matters, since toupper is undefined for negative char values other
  // than EOF.
  std::transform(up.begin(), up.end(), up.begin(), [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return up == "TRUE";
}

// ---- XProperty ------------------------------------------------------------------------

std::shared_ptr<XProperty> XProperty::makeLiteral(const std::string& key, const std::string& text) {
  auto p = std::make_shared<XProperty>();
  p->propName_ = key;
  p->strVal_ = text;
  p->valueType_ = PropertyValueType::Literal;
  return p;
}

std::shared_ptr<XProperty> XProperty::makeScripted(const std::string& key,
                                                                          const std::string& selector,
                                                                          RegisteredClassPtr cls) {
  auto p = std::make_shared<XProperty>();
  p->selector_ = selector;
  p->classObject_ = std::move(cls);
  p->name_ = key;
  p->propName_ = key;
  p->curValue_ = TaxValue::initNil();
  p->valueType_ = PropertyValueType::Scripted;
  return p;
}

TaxValuePtr XProperty::valueFor(const std::string& page, int instance, ScriptHost& host) {
  // Set before the host runs, because currentInstance reports it while the script is being
  // evaluated.
  instance_ = instance;
  if (valueType_ != PropertyValueType::Scripted) return TaxValue::initString(strVal_);
  // Cleared first, so that lastFailure speaks of this evaluation and not of an earlier one.
  failure_.reset();
  TaxValuePtr v = host.executeWithCycles(page, *this, 0);
  return v ? v : TaxValue::initNil();
}

void XProperty::execute(CurrentContext& ctx) {
  // A missing operation is recorded but does not throw, unlike an error inside the script, which
  // is recorded and then passed on to the host.
  if (!classObject_ || !classObject_->respondsTo(selector_)) {
    failure_ = "no script " + selector_;
    return;
  }
  try {
    classObject_->perform(selector_, OpArgs{std::any(static_cast<ScriptCallContext*>(&ctx))});
  } catch (const std::exception& e) {
    failure_ = "script " + selector_ + " failed: " + e.what();
    throw;
  }
}

bool XProperty::keepCycling(const TaxValuePtr& value, const TaxValuePtr& previous) {
  return value && value->keepCycling(previous.get());
}

std::shared_ptr<XMDelegateProperty> XMDelegateProperty::makeScripted(
    const std::string& key, const std::string& selector, RegisteredClassPtr cls) {
  auto p = std::make_shared<XMDelegateProperty>();
  // The base factory makes a plain XProperty, so its state is moved into the base part of the
  // derived object rather than the pointer being cast.
  static_cast<XProperty&>(*p) = std::move(*XProperty::makeScripted(key, selector, std::move(cls)));
  return p;
}

// ---- XProperties ----------------------------------------------------------------------

void XProperties::AddXProperties(const std::map<std::string, IXPropertyPtr>& props) {
  for (const auto& [k, v] : props) addProperty(k, v);
}

void XProperties::addProperty(const std::string& key, IXPropertyPtr prop) {
  if (!prop) {
    props_.erase(key);
    return;
  }
  props_[key] = std::move(prop);
}

void XProperties::addLiteral(const std::string& key, const std::string& text) {
  props_[key] = XProperty::makeLiteral(key, text);
}

IXPropertyPtr XProperties::GetProperty(const std::string& key) const {
  auto it = props_.find(key);
  if (it != props_.end()) return it->second;
  // The result is never a null pointer, so callers may use it without a check; HasProperty tells a
  // lacking key from a stored one.
  return std::make_shared<XMNullProperty>();
}

std::optional<std::string> XProperties::literal(const std::string& key) const {
  auto it = props_.find(key);
  if (it == props_.end() || it->second->valueType() != PropertyValueType::Literal) return std::nullopt;
  return it->second->strVal();
}

std::map<std::string, IXPropertyPtr> propertiesFromDict(const PropertyDict& props, const RegisteredClassPtr& cls) {
  std::map<std::string, IXPropertyPtr> out;
  for (const auto& [k, v] : props) {
    // The key alone decides: under a script key the text is taken as the name of an operation,
    // under another key as the value itself.
    if (isScriptKey(k))
      out[k] = XProperty::makeScripted(k, v, cls);
    else
      out[k] = XProperty::makeLiteral(k, v);
  }
  return out;
}

// ---- nodes ----------------------------------------------------------------------------

XElement::XElement(std::string name, const std::map<std::string, IXPropertyPtr>& props, RegisteredClassPtr cls)
    : name_(std::move(name)), classObj_(std::move(cls)) {
  xProps_.AddXProperties(props);
}

std::shared_ptr<XElement> XElement::addGroup(const std::string& name, const PropertyDict& props) {
  // The group passes on its own class, so scripts at any depth built this way run on the class
  // given to the document.
  auto g = std::make_shared<XElement>(name, propertiesFromDict(props, classObj_), classObj_);
  xmlElements_.push_back(g);
  return g;
}

void XElement::addElement(const std::string& name, const PropertyDict& props) {
  xmlElements_.push_back(std::make_shared<CellElement>(name, propertiesFromDict(props, classObj_), classObj_));
}

void XElement::addTextProperty(const std::string& key, const std::optional<std::string>& text) {
  if (text) xProps_.addLiteral(key, *text);
}

void XElement::addProperty(const std::string& key, IXPropertyPtr prop) {
  // A null property is ignored here, whereas XProperties::addProperty would remove the key.
  if (prop) xProps_.addProperty(key, std::move(prop));
}

XElementPtr XDocument::addGroup(const std::string& name, const PropertyDict& props) {
  auto g = std::make_shared<XElement>(name, propertiesFromDict(props, classObj_), classObj_);
  docList_.push_back(g);
  return g;
}

}  // namespace ld
