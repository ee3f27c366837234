#pragma once
// The named values of one return (system values): predefined constants of the tax year,
// values set at run time, and the fall-back to the preferences.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "engine/runtime/ScriptRoles.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class Constant : public Scriptable {
public:
  enum Type { Script = 1, UserOption = 2, Application = 3, String = 4, Numeric = 5 };

  Constant(const std::string& name, int type, const std::optional<std::string>& value);
  Constant(const std::string& name, const std::string& scriptSelector);

  static int intConstantTypeFromString(const std::string& typeText);
  // The value a text gives: identification numbers stay texts, whole numbers become numbers.
  static TaxValuePtr valueFromText(const std::string& name, const std::optional<std::string>& text);

  std::string textValue(ScriptDocument* doc);
  Decimal value(ScriptDocument* doc);

  // Scriptable: a script constant performs its operation on the year's constant scripts.
  void execute(CurrentContext& ctx) override;
  std::string name() const override { return name_; }
  TaxValuePtr currentValue() override { return value_ ? value_ : TaxValue::initNil(); }
  int currentInstance() const override { return 0; }
  bool keepCycling(const TaxValuePtr&, const TaxValuePtr&) override { return false; }

  void setName(const std::string& n) { name_ = n; }
  int type() const { return type_; }
  void setType(int t) { type_ = t; }
  const TaxValuePtr& storedValue() const { return value_; }
  void setValue(TaxValuePtr v) {
    value_ = std::move(v);
    text_.reset();
  }
  // The text the value was given as ("007" stays "007" while its value is the number 7).
  std::optional<std::string> storedText() const { return text_ ? text_ : (value_ ? value_->stringValueOpt() : std::nullopt); }
  const std::optional<std::string>& scrSel() const { return scrSel_; }
  void setScrSel(const std::optional<std::string>& s) { scrSel_ = s; }

private:
  std::string name_;
  int type_;
  TaxValuePtr value_;
  std::optional<std::string> text_;
  std::optional<std::string> scrSel_;
};
using ConstantPtr = std::shared_ptr<Constant>;
using ConstantMap = std::map<std::string, ConstantPtr>;

// What the package loader of the year offers the constants of a return.
class ConstantCollectionLoader {
public:
  virtual ~ConstantCollectionLoader() = default;
  virtual void loadConstantCollection(ConstantMap& constants) = 0;
};

class Constants {
public:
  explicit Constants(ScriptDocument* doc = nullptr) : taxDocument_(doc) {}
  Constants(ConstantCollectionLoader* loader, ScriptDocument* doc);

  Decimal systemValue(const std::string& name);
  std::string systemText(const std::string& name);
  Decimal systemValueOr(const std::string& name, const Decimal& def);
  std::string systemTextOr(const std::string& name, const std::string& def);
  bool isValidToSet(const std::string& name, const std::optional<std::string>& text);
  void setSystemValue(const std::string& name, const std::optional<std::string>& text);
  void setSystemText(const std::string& name, const std::optional<std::string>& text);
  std::map<std::string, std::string> constantsToSave();
  // The EFILE password and the Quebec access code: never read from or written to a return file.
  static bool isCredential(const std::string& name);

  ScriptDocument* taxDocument() const { return taxDocument_; }
  void setTaxDocument(ScriptDocument* doc) { taxDocument_ = doc; }
  const ConstantMap& constants() const { return constants_; }
  void setConstants(ConstantMap c) { constants_ = std::move(c); }
  ConstantPtr find(const std::string& name) const;

private:
  ConstantPtr lookUpWithPEI(const std::string& name, bool everyOccurrence) const;

  ConstantMap constants_;
  ScriptDocument* taxDocument_;
};

}  // namespace ld
