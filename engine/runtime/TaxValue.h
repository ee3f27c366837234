#pragma once
// The value of every cell, script result and system constant: one shared object holding
// exactly one kind and its content in place. Changing the kind changes the object itself,
// which keeps its identity, so every holder sees the change. The one exception is the shared
// nil (sharedNil()), which many holders start from and which never changes: a holder that
// writes into its value replaces that one first.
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

class TaxValue {
public:
  // A nil value.
  TaxValue() noexcept {}
  ~TaxValue() { reset(); }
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
  // The nil every new cell holds until it takes a value of its own. Changing it throws
  // std::logic_error: a writer replaces it (isShared()) before writing in place.
  static const TaxValuePtr& sharedNil();
  bool isShared() const { return shared_; }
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
  // Target takes a copy of the source's content (and so its kind); keeps its identity.
  static void assignValue(TaxValue& target, const TaxValue& source);
  // The value takes the kind and content that assignValue from initDouble, initString or
  // initBool would give it, without making the source value first.
  void assignDouble(const Decimal& n);
  void assignString(std::optional<std::string> t);
  void assignBool(bool b);

  // A number set into a number keeps its kind (a schedule number stays one), a boolean into
  // a boolean, a text into a text (a schedule text stores the text's number, an image stays
  // as it is); any other value takes the plain kind of what is set.
  void setDoubleValue(const Decimal& n);
  void setBoolValue(bool b);
  void setStringValue(const std::optional<std::string>& t);
  bool boolValue() const;
  Decimal doubleValue() const;
  // "" where the kind has no text; stringValueOpt() tells absence apart.
  std::string stringValue() const { return stringValueOpt().value_or(std::string()); }
  // nullopt where the kind has no text (an absent text, an image).
  std::optional<std::string> stringValueOpt() const;
  TaxImagePtr imageValue() const { return kind_ == TaxValueKind::Image ? u_.image : nullptr; }
  bool isNil() const {
    return kind_ == TaxValueKind::Nil || (kind_ == TaxValueKind::SchString && !u_.text.has_value());
  }
  bool isDouble() const { return kind_ == TaxValueKind::Double || kind_ == TaxValueKind::Sch; }
  bool isString() const {
    return kind_ == TaxValueKind::String || kind_ == TaxValueKind::SchString || kind_ == TaxValueKind::Image;
  }
  bool isBool() const { return kind_ == TaxValueKind::Bool; }
  bool isElementMissing() const { return kind_ == TaxValueKind::MissingElement; }
  bool isEqual(const TaxValue* other) const;  // other may be null
  bool isNotEqual(const TaxValue* other) const { return !isEqual(other); }
  bool keepCycling(const TaxValue* previous) const;
  bool isNullValue() const;
  TaxValuePtr copy() const;

  TaxValueKind kind() const { return kind_; }
  bool isScheduleValue() const { return kind() == TaxValueKind::Sch; }
  bool isScheduleValueString() const { return kind() == TaxValueKind::SchString; }
  // The format of a schedule number; nullopt for every other kind.
  std::optional<std::string> format() const;
  std::string description() const;  // printable form, for logs

private:
  // Back to nil, the content of the kind it had released.
  void reset() noexcept;
  // Throws when the value is the shared nil.
  void checkWritable() const {
    if (shared_) refuseWrite();
  }
  [[noreturn]] static void refuseWrite();
  void becomeNumber(TaxValueKind kind, const Decimal& n);
  void becomeText(TaxValueKind kind, std::optional<std::string> t);

  // The content of the kind, held in place: a number (Double, Sch), a text (String,
  // SchString), a picture (Image) or a flag (Bool); nothing for the empty kinds.
  union Content {
    Content() noexcept {}
    ~Content() {}
    Decimal number;
    std::optional<std::string> text;
    TaxImagePtr image;
    bool flag;
  } u_;
  std::unique_ptr<std::string> format_;  // Sch and SchString only
  TaxValueKind kind_ = TaxValueKind::Nil;
  bool shared_ = false;
};

// A value that is never null: the one given (handed on, not copied) or a new nil.
inline TaxValuePtr orNil(TaxValuePtr v) {
  if (v) return v;
  return TaxValue::initNil();
}

}  // namespace ld
