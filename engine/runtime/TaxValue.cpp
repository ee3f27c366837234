#include "engine/runtime/TaxValue.h"
#include "foundation/Log.h"

#include <cctype>
#include <iostream>

namespace ld {

namespace {

// Six decimals, like printf's "%f" (for log texts only).
std::string fixed6(const Decimal& n) {
  std::string s;
  try {
    s = n.rounded(6).toString();
  } catch (const DecimalError&) {
    s = n.toString();
  }
  auto dot = s.find('.');
  if (dot == std::string::npos) {
    s += ".000000";
  } else {
    size_t decimals = s.size() - dot - 1;
    if (decimals < 6) s.append(6 - decimals, '0');
  }
  return s;
}

std::string textOrNull(const std::optional<std::string>& t) { return t ? *t : std::string("(null)"); }

class TaxValueDouble final : public TaxValueP {
public:
  explicit TaxValueDouble(Decimal n = Decimal()) : value_(n) {}
  TaxValueKind kind() const override { return TaxValueKind::Double; }
  void setDoubleValue(const Decimal& n) override { value_ = n; }
  void setBoolValue(bool b) override { value_ = b ? Decimal(1) : Decimal(0); }
  void setStringValue(const std::optional<std::string>& t) override { value_ = TaxValue::doubleFromString(t); }
  bool boolValue() const override { return TaxValue::boolFromDouble(value_); }
  Decimal doubleValue() const override { return value_; }
  std::optional<std::string> stringValue() const override { return value_.toString(); }
  bool isNil() const override { return false; }
  bool isDouble() const override { return true; }
  bool isString() const override { return false; }
  bool isBool() const override { return false; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP* o) const override { return o && o->isDouble() && o->doubleValue() == value_; }
  bool keepCycling(const TaxValueP* prev) const override {
    return (prev ? prev->doubleValue() : Decimal()) != value_;
  }
  bool isNullValue() const override { return false; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueDouble>(value_); }
  std::string description() const override { return "Double: " + fixed6(value_); }

private:
  Decimal value_;
};

class TaxValueSch final : public TaxValueP {
public:
  TaxValueSch(Decimal n, std::string format) : value_(n), format_(std::move(format)) {}
  TaxValueKind kind() const override { return TaxValueKind::Sch; }
  void setDoubleValue(const Decimal& n) override { value_ = n; }
  void setBoolValue(bool b) override { value_ = b ? Decimal(1) : Decimal(0); }
  void setStringValue(const std::optional<std::string>& t) override { value_ = TaxValue::doubleFromString(t); }
  bool boolValue() const override { return value_.sign() > 0; }
  Decimal doubleValue() const override { return value_; }
  std::optional<std::string> stringValue() const override { return value_.toString(); }
  bool isNil() const override { return false; }  // always holds a number
  bool isDouble() const override { return true; }
  bool isString() const override { return false; }
  bool isBool() const override { return false; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP* o) const override { return o && o->isDouble() && o->doubleValue() == value_; }
  bool keepCycling(const TaxValueP* prev) const override {
    return (prev ? prev->doubleValue() : Decimal()) != value_;
  }
  bool isNullValue() const override { return false; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueSch>(value_, format_); }
  std::optional<std::string> format() const override { return format_; }
  std::string description() const override { return "SchDouble: " + fixed6(value_); }

private:
  Decimal value_;
  std::string format_;
};

// Two texts are equal when both are absent or both hold the same characters. An image
// has no text and is never equal to a text.
bool sameText(const std::optional<std::string>& a, const TaxValueP* o) {
  if (!o || !o->isString() || o->kind() == TaxValueKind::Image) return false;
  return a == o->stringValue();
}

class TaxValueString final : public TaxValueP {
public:
  explicit TaxValueString(std::optional<std::string> t) : value_(std::move(t)) {}
  TaxValueKind kind() const override { return TaxValueKind::String; }
  void setDoubleValue(const Decimal& n) override { value_ = n.toString(); }
  void setBoolValue(bool b) override { value_ = TaxValue::stringFromBool(b); }
  void setStringValue(const std::optional<std::string>& t) override { value_ = t; }
  bool boolValue() const override { return TaxValue::boolFromString(value_); }
  Decimal doubleValue() const override { return TaxValue::doubleFromString(value_); }
  std::optional<std::string> stringValue() const override { return value_; }
  bool isNil() const override { return false; }
  bool isDouble() const override { return false; }
  bool isString() const override { return true; }
  bool isBool() const override { return false; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP* o) const override {
    if (!o) return !value_.has_value();
    return sameText(value_, o);
  }
  bool keepCycling(const TaxValueP* prev) const override { return isNotEqual(prev); }
  bool isNullValue() const override { return false; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueString>(value_); }
  std::string description() const override { return "String: " + textOrNull(value_); }

private:
  std::optional<std::string> value_;
};

class TaxValueSchString final : public TaxValueP {
public:
  TaxValueSchString(std::optional<std::string> t, std::string format)
      : value_(std::move(t)), format_(std::move(format)) {}
  TaxValueKind kind() const override { return TaxValueKind::SchString; }
  void setDoubleValue(const Decimal& n) override { value_ = n.toString(); }
  void setBoolValue(bool b) override { value_ = TaxValue::stringFromBool(b); }
  void setStringValue(const std::optional<std::string>& t) override {
    value_ = TaxValue::doubleFromString(t).toString();
  }
  bool boolValue() const override { return value_ && !value_->empty() && *value_ != "0"; }
  Decimal doubleValue() const override { return TaxValue::doubleFromString(value_); }
  std::optional<std::string> stringValue() const override { return value_; }
  bool isNil() const override { return !value_.has_value(); }
  bool isDouble() const override { return false; }
  bool isString() const override { return true; }
  bool isBool() const override { return false; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP* o) const override { return sameText(value_, o); }
  bool keepCycling(const TaxValueP*) const override { return false; }
  bool isNullValue() const override { return false; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueSchString>(value_, format_); }
  std::optional<std::string> format() const override { return format_; }
  std::string description() const override { return "SchString: " + textOrNull(value_); }

private:
  std::optional<std::string> value_;
  std::string format_;
};

class TaxValueBool final : public TaxValueP {
public:
  explicit TaxValueBool(bool b) : value_(b) {}
  TaxValueKind kind() const override { return TaxValueKind::Bool; }
  void setDoubleValue(const Decimal& n) override { value_ = TaxValue::boolFromDouble(n); }
  void setBoolValue(bool b) override { value_ = b; }
  void setStringValue(const std::optional<std::string>& t) override { value_ = TaxValue::boolFromString(t); }
  bool boolValue() const override { return value_; }
  Decimal doubleValue() const override { return value_ ? Decimal(1) : Decimal(0); }
  std::optional<std::string> stringValue() const override { return TaxValue::stringFromBool(value_); }
  bool isNil() const override { return false; }
  bool isDouble() const override { return false; }
  bool isString() const override { return false; }
  bool isBool() const override { return true; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP* o) const override { return o && o->isBool() && o->boolValue() == value_; }
  bool keepCycling(const TaxValueP* prev) const override { return (prev && prev->boolValue()) != value_; }
  bool isNullValue() const override { return false; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueBool>(value_); }
  std::string description() const override { return std::string("BOOL: ") + (value_ ? "TRUE" : "FALSE"); }

private:
  bool value_;
};

// The kinds without content: nil, missing element, form not loaded.
class TaxValueEmptyKind : public TaxValueP {
public:
  void setDoubleValue(const Decimal&) override {}
  void setBoolValue(bool) override {}
  void setStringValue(const std::optional<std::string>&) override {}
  bool boolValue() const override { return false; }
  Decimal doubleValue() const override { return Decimal(); }
  std::optional<std::string> stringValue() const override { return std::string(); }
  bool isNil() const override { return false; }
  bool isDouble() const override { return false; }
  bool isString() const override { return false; }
  bool isBool() const override { return false; }
  bool isElementMissing() const override { return false; }
  bool isEqual(const TaxValueP*) const override { return false; }
  bool keepCycling(const TaxValueP*) const override { return false; }
  bool isNullValue() const override { return true; }
};

class TaxValueNil final : public TaxValueEmptyKind {
public:
  TaxValueKind kind() const override { return TaxValueKind::Nil; }
  bool isNil() const override { return true; }
  bool isEqual(const TaxValueP* o) const override { return o && o->isNil(); }
  // An absent previous value counts as nil.
  bool keepCycling(const TaxValueP* prev) const override { return prev && !prev->isNil(); }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueNil>(); }
  std::string description() const override { return "Nil Value"; }
};

class TaxValueMissingElement final : public TaxValueEmptyKind {
public:
  TaxValueKind kind() const override { return TaxValueKind::MissingElement; }
  bool isElementMissing() const override { return true; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueMissingElement>(); }
  std::string description() const override { return "Missing Value"; }
};

class TaxValueFormNotLoaded final : public TaxValueEmptyKind {
public:
  TaxValueKind kind() const override { return TaxValueKind::FormNotLoaded; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueFormNotLoaded>(); }
  std::string description() const override { return "Form not loaded"; }
};

class TaxValueImage final : public TaxValueEmptyKind {
public:
  explicit TaxValueImage(TaxImagePtr image) : image_(std::move(image)) {}
  TaxValueKind kind() const override { return TaxValueKind::Image; }
  std::optional<std::string> stringValue() const override { return std::nullopt; }
  TaxImagePtr imageValue() const override { return image_; }
  bool isString() const override { return true; }
  bool isNullValue() const override { return image_ == nullptr; }
  std::unique_ptr<TaxValueP> copy() const override { return std::make_unique<TaxValueImage>(image_); }
  std::string description() const override {
    return "Image: " + (image_ ? image_->description() : std::string("(null)"));
  }

private:
  TaxImagePtr image_;
};

}  // namespace

TaxValue::TaxValue(std::unique_ptr<TaxValueP> inner) : inner_(std::move(inner)) {
  if (!inner_) inner_ = std::make_unique<TaxValueNil>();
}

static TaxValuePtr wrap(std::unique_ptr<TaxValueP> inner) { return std::make_shared<TaxValue>(std::move(inner)); }

TaxValuePtr TaxValue::initDoubleZero() { return wrap(std::make_unique<TaxValueDouble>()); }
TaxValuePtr TaxValue::initDoubleOne() { return wrap(std::make_unique<TaxValueDouble>(Decimal(1))); }
TaxValuePtr TaxValue::initDouble(const Decimal& n) { return wrap(std::make_unique<TaxValueDouble>(n)); }
TaxValuePtr TaxValue::initDoubleWithString(const std::optional<std::string>& t) {
  return wrap(std::make_unique<TaxValueDouble>(doubleFromString(t)));
}
TaxValuePtr TaxValue::initBool(bool b) { return wrap(std::make_unique<TaxValueBool>(b)); }
TaxValuePtr TaxValue::initTrue() { return initBool(true); }
TaxValuePtr TaxValue::initFalse() { return initBool(false); }
TaxValuePtr TaxValue::initString(const std::optional<std::string>& t) { return wrap(std::make_unique<TaxValueString>(t)); }
TaxValuePtr TaxValue::initEmptyString() { return initString(std::string()); }
TaxValuePtr TaxValue::initNil() { return wrap(std::make_unique<TaxValueNil>()); }
TaxValuePtr TaxValue::initMissingElement(const std::string& message) {
  logger("runtime").warn("{}", message);
  return wrap(std::make_unique<TaxValueMissingElement>());
}
TaxValuePtr TaxValue::initFormNotLoaded() { return wrap(std::make_unique<TaxValueFormNotLoaded>()); }
TaxValuePtr TaxValue::initImage(TaxImagePtr image) { return wrap(std::make_unique<TaxValueImage>(std::move(image))); }
TaxValuePtr TaxValue::initSchedule(const Decimal& n, const std::string& format) {
  return wrap(std::make_unique<TaxValueSch>(n, format));
}
TaxValuePtr TaxValue::initScheduleText(const std::optional<std::string>& t, const std::string& format) {
  return wrap(std::make_unique<TaxValueSchString>(t, format));
}

Decimal TaxValue::doubleFromString(const std::optional<std::string>& t) {
  if (!t || t->empty()) return Decimal();
  const std::string& s = *t;
  size_t i = 0;
  while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  std::string num;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) {
    if (s[i] == '-') num += '-';
    ++i;
  }
  std::string whole, frac;
  while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) whole += s[i++];
  if (i < s.size() && s[i] == '.') {
    ++i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) frac += s[i++];
  }
  if (whole.empty() && frac.empty()) return Decimal();
  num += whole.empty() ? std::string("0") : whole;
  if (!frac.empty()) num += "." + frac;
  // An exponent counts only when digits follow it.
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    std::string ex = "e";
    if (j < s.size() && (s[j] == '+' || s[j] == '-')) ex += s[j++];
    size_t expStart = j;
    while (j < s.size() && std::isdigit(static_cast<unsigned char>(s[j]))) ex += s[j++];
    if (j > expStart) num += ex;
  }
  auto n = Decimal::tryParse(num);
  return n ? *n : Decimal();
}

bool TaxValue::boolFromString(const std::optional<std::string>& t) {
  if (!t || t->empty()) return false;
  if (*t == "1") return true;
  if (*t == "0") return false;
  std::string lower;
  for (char c : *t) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (lower == "true") return true;
  if (lower == "false") return false;
  return !doubleFromString(t).isZero();
}

bool TaxValue::boolFromDouble(const Decimal& n) { return !n.isZero(); }

std::string TaxValue::stringFromBool(bool b) { return b ? "1" : "0"; }

void TaxValue::assignValue(TaxValue& target, const TaxValue& source) {
  if (&target == &source) return;
  target.inner_ = source.inner_->copy();
}

void TaxValue::assignDouble(const Decimal& n) { inner_ = std::make_unique<TaxValueDouble>(n); }
void TaxValue::assignString(std::optional<std::string> t) { inner_ = std::make_unique<TaxValueString>(std::move(t)); }
void TaxValue::assignBool(bool b) { inner_ = std::make_unique<TaxValueBool>(b); }

void TaxValue::setDoubleValue(const Decimal& n) {
  if (inner_->isDouble())
    inner_->setDoubleValue(n);
  else
    inner_ = std::make_unique<TaxValueDouble>(n);
}

void TaxValue::setBoolValue(bool b) {
  if (inner_->isBool())
    inner_->setBoolValue(b);
  else
    inner_ = std::make_unique<TaxValueBool>(b);
}

void TaxValue::setStringValue(const std::optional<std::string>& t) {
  if (inner_->isString())
    inner_->setStringValue(t);
  else
    inner_ = std::make_unique<TaxValueString>(t);
}

TaxValuePtr TaxValue::copy() const { return wrap(inner_->copy()); }

void TaxValue::setInner(std::unique_ptr<TaxValueP> inner) {
  if (inner) inner_ = std::move(inner);
}

std::optional<std::string> TaxValue::format() const {
  if (kind() != TaxValueKind::Sch) return std::nullopt;
  return inner_->format();
}

}  // namespace ld
