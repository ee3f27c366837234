#pragma once
// The value of every cell, script result and system constant: a shared wrapper around
// exactly one inner value of one kind. Changing the kind swaps the inner value; the
// wrapper keeps its identity, so every holder sees the change.
#include <memory>
#include <optional>
#include <string>

#include "decimal/Decimal.h"

namespace ld {

// A picture held by an image cell; shared by reference.
class TaxImage {
public:
  virtual ~TaxImage() = default;
  virtual std::string description() const = 0;
};
using TaxImagePtr = std::shared_ptr<const TaxImage>;

class TaxValue;
using TaxValuePtr = std::shared_ptr<TaxValue>;

enum class TaxValueKind { Double, String, Bool, Nil, MissingElement, FormNotLoaded, Image, Sch, SchString };

// The operations every inner kind answers.
class TaxValueP {
public:
  virtual ~TaxValueP() = default;
  virtual TaxValueKind kind() const = 0;
  virtual void setDoubleValue(const Decimal& n) = 0;
  virtual void setBoolValue(bool b) = 0;
  virtual void setStringValue(const std::optional<std::string>& t) = 0;
  virtual bool boolValue() const = 0;
  virtual Decimal doubleValue() const = 0;
  // nullopt where the kind has no text (an absent text, an image).
  virtual std::optional<std::string> stringValue() const = 0;
  virtual TaxImagePtr imageValue() const { return nullptr; }
  virtual bool isNil() const = 0;
  virtual bool isDouble() const = 0;
  virtual bool isString() const = 0;
  virtual bool isBool() const = 0;
  virtual bool isElementMissing() const = 0;
  virtual bool isEqual(const TaxValueP* other) const = 0;  // other may be null
  virtual bool isNotEqual(const TaxValueP* other) const { return !isEqual(other); }
  virtual bool keepCycling(const TaxValueP* previous) const = 0;
  virtual bool isNullValue() const = 0;
  virtual std::unique_ptr<TaxValueP> copy() const = 0;
  virtual std::optional<std::string> format() const { return std::nullopt; }
  virtual std::string description() const = 0;  // printable form, for logs
};

class TaxValue {
public:
  explicit TaxValue(std::unique_ptr<TaxValueP> inner);
  TaxValue(const TaxValue&) = delete;
  TaxValue& operator=(const TaxValue&) = delete;

  // Factories: each returns a new shared value.
  static TaxValuePtr initDoubleZero();
  static TaxValuePtr initDoubleOne();
  static TaxValuePtr initDouble(const Decimal& n);
  static TaxValuePtr initDoubleWithString(const std::optional<std::string>& t);
  static TaxValuePtr initBool(bool b);
  static TaxValuePtr initTrue();
  static TaxValuePtr initFalse();
  static TaxValuePtr initString(const std::optional<std::string>& t);
  static TaxValuePtr initEmptyString();
  static TaxValuePtr initNil();
  static TaxValuePtr initMissingElement(const std::string& message);  // logs message
  static TaxValuePtr initFormNotLoaded();
  static TaxValuePtr initImage(TaxImagePtr image);
  static TaxValuePtr initSchedule(const Decimal& n, const std::string& format);
  static TaxValuePtr initScheduleText(const std::optional<std::string>& t, const std::string& format);

  // Conversions.
  static Decimal doubleFromString(const std::optional<std::string>& t);
  static bool boolFromString(const std::optional<std::string>& t);
  static bool boolFromDouble(const Decimal& n);
  static std::string stringFromBool(bool b);
  // Target takes a copy of the source's inner value (and so its kind); keeps its identity.
  static void assignValue(TaxValue& target, const TaxValue& source);
  // The value takes a new inner value of the kind, as assignValue from initDouble, initString
  // or initBool would give it, without making the source value first.
  void assignDouble(const Decimal& n);
  void assignString(std::optional<std::string> t);
  void assignBool(bool b);

  void setDoubleValue(const Decimal& n);
  void setBoolValue(bool b);
  void setStringValue(const std::optional<std::string>& t);
  bool boolValue() const { return inner_->boolValue(); }
  Decimal doubleValue() const { return inner_->doubleValue(); }
  // "" where the kind has no text; stringValueOpt() tells absence apart.
  std::string stringValue() const { return inner_->stringValue().value_or(std::string()); }
  std::optional<std::string> stringValueOpt() const { return inner_->stringValue(); }
  TaxImagePtr imageValue() const { return inner_->imageValue(); }
  bool isNil() const { return inner_->isNil(); }
  bool isDouble() const { return inner_->isDouble(); }
  bool isString() const { return inner_->isString(); }
  bool isBool() const { return inner_->isBool(); }
  bool isElementMissing() const { return inner_->isElementMissing(); }
  bool isEqual(const TaxValue* other) const { return inner_->isEqual(other ? other->inner_.get() : nullptr); }
  bool isNotEqual(const TaxValue* other) const { return inner_->isNotEqual(other ? other->inner_.get() : nullptr); }
  bool keepCycling(const TaxValue* previous) const { return inner_->keepCycling(previous ? previous->inner_.get() : nullptr); }
  bool isNullValue() const { return inner_->isNullValue(); }
  TaxValuePtr copy() const;

  const TaxValueP& inner() const { return *inner_; }
  void setInner(std::unique_ptr<TaxValueP> inner);
  TaxValueKind kind() const { return inner_->kind(); }
  bool isScheduleValue() const { return kind() == TaxValueKind::Sch; }
  bool isScheduleValueString() const { return kind() == TaxValueKind::SchString; }
  // The format of a schedule number; nullopt for every other kind.
  std::optional<std::string> format() const;
  std::string description() const { return inner_->description(); }

private:
  std::unique_ptr<TaxValueP> inner_;  // never null
};

}  // namespace ld
