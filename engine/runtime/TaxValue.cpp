/*
 * Implements a value that changes kind in place by managing the lifetimes inside a union by hand:
 * kind_ tells which member is alive, so the two must change together. Writers refuse the shared
 * nil first, then either overwrite the live member or release it through reset() and construct the
 * new one. Reads convert between numbers, texts and flags, and text that holds no number counts as
 * zero or false. Equality compares within related kinds without converting, while keepCycling()
 * converts the previous value when the new one is a number or a flag.
 */
#include "engine/runtime/TaxValue.h"
#include "foundation/Log.h"

#include <cctype>
#include <iostream>
#include <new>
#include <stdexcept>

namespace ld {

namespace {

// Six decimals, like printf's "%f" (for log texts only).
std::string fixed6(const Decimal& n) {
  std::string s;
  try {
    s = n.rounded(6).toString();
  } catch (const DecimalError&) {
    // When rounding fails, the unrounded text is used, so the result may carry more than six
    // decimals.
    s = n.toString();
  }
  auto dot = s.find('.');
  if (dot == std::string::npos) {
    s += ".000000";
  } else {
    // "2.5" has size 3 and its point at 1, so decimals is 1 and five zeros are added: "2.500000".
    size_t decimals = s.size() - dot - 1;
    if (decimals < 6) s.append(6 - decimals, '0');
  }
  return s;
}

std::string textOrNull(const std::optional<std::string>& t) { return t ? *t : std::string("(null)"); }

}  // namespace

// The union destroys nothing by itself, so the member named by kind_ must be destroyed here,
// before kind_ changes. The format goes too, which is why callers set format_ only after the new
// content is in place. This does not check for the shared nil; writers do that first.
void TaxValue::reset() noexcept {
  switch (kind_) {
    case TaxValueKind::String:
    case TaxValueKind::SchString: u_.text.~optional(); break;
    case TaxValueKind::Image: u_.image.~shared_ptr(); break;
    default: break;  // a number, a flag or nothing: nothing to release
  }
  format_.reset();
  kind_ = TaxValueKind::Nil;
}

void TaxValue::refuseWrite() { throw std::logic_error("the shared nil value cannot change"); }

void TaxValue::becomeNumber(TaxValueKind kind, const Decimal& n) {
  checkWritable();
  reset();
  new (&u_.number) Decimal(n);
  // Set last: until the content is constructed the value remains a valid nil, which the destructor
  // can handle.
  kind_ = kind;
}

// The text comes by value, so a caller may pass this value's own text: the copy exists before
// reset() destroys the original.
void TaxValue::becomeText(TaxValueKind kind, std::optional<std::string> t) {
  checkWritable();
  reset();
  new (&u_.text) std::optional<std::string>(std::move(t));
  kind_ = kind;
}

TaxValuePtr TaxValue::initDoubleZero() { return initDouble(Decimal()); }
TaxValuePtr TaxValue::initDoubleOne() { return initDouble(Decimal(1)); }
TaxValuePtr TaxValue::initDouble(const Decimal& n) {
  auto v = std::make_shared<TaxValue>();
  v->becomeNumber(TaxValueKind::Double, n);
  return v;
}
TaxValuePtr TaxValue::initDoubleWithString(const std::optional<std::string>& t) { return initDouble(doubleFromString(t)); }
TaxValuePtr TaxValue::initBool(bool b) {
  auto v = std::make_shared<TaxValue>();
  v->assignBool(b);
  return v;
}
TaxValuePtr TaxValue::initTrue() { return initBool(true); }
TaxValuePtr TaxValue::initFalse() { return initBool(false); }
TaxValuePtr TaxValue::initString(const std::optional<std::string>& t) {
  auto v = std::make_shared<TaxValue>();
  v->becomeText(TaxValueKind::String, t);
  return v;
}
TaxValuePtr TaxValue::initEmptyString() { return initString(std::string()); }
TaxValuePtr TaxValue::initNil() { return std::make_shared<TaxValue>(); }
const TaxValuePtr& TaxValue::sharedNil() {
  static const TaxValuePtr nil = [] {
    auto v = std::make_shared<TaxValue>();
    // The mark is set once and is never copied, so copy() of this nil gives an ordinary nil that
    // can be written.
    v->shared_ = true;
    return v;
  }();
  return nil;
}
TaxValuePtr TaxValue::initMissingElement(const std::string& message) {
  logger("runtime").warn("{}", message);
  auto v = std::make_shared<TaxValue>();
  // A new value is nil and has no live content, so changing the tag alone is enough.
  v->kind_ = TaxValueKind::MissingElement;
  return v;
}
TaxValuePtr TaxValue::initFormNotLoaded() {
  auto v = std::make_shared<TaxValue>();
  v->kind_ = TaxValueKind::FormNotLoaded;
  return v;
}
TaxValuePtr TaxValue::initImage(TaxImagePtr image) {
  auto v = std::make_shared<TaxValue>();
  // Constructed rather than assigned, because no picture is alive in the union yet. A null picture
  // is accepted; the value is then an Image for which isNullValue() answers YES.
  new (&v->u_.image) TaxImagePtr(std::move(image));
  v->kind_ = TaxValueKind::Image;
  return v;
}
TaxValuePtr TaxValue::initSchedule(const Decimal& n, const std::string& format) {
  auto v = std::make_shared<TaxValue>();
  v->becomeNumber(TaxValueKind::Sch, n);
  // Must follow becomeNumber(), whose reset() clears the format.
  v->format_ = std::make_unique<std::string>(format);
  return v;
}
TaxValuePtr TaxValue::initScheduleText(const std::optional<std::string>& t, const std::string& format) {
  auto v = std::make_shared<TaxValue>();
  v->becomeText(TaxValueKind::SchString, t);
  v->format_ = std::make_unique<std::string>(format);
  return v;
}

// Reads the longest number at the start of the text, after white space, and ignores what follows:
// " -3.5kg" gives -3.5 and "1,234" gives 1. Absent or empty text, text without a leading number
// and a number Decimal cannot parse all give zero, so a caller cannot tell these from a real "0".
Decimal TaxValue::doubleFromString(const std::optional<std::string>& t) {
  if (!t || t->empty()) return Decimal();
  const std::string& s = *t;
  const size_t size = s.size();
  auto digit = [&](size_t k) { return k < size && std::isdigit(static_cast<unsigned char>(s[k])); };
  size_t i = 0;
  while (i < size && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
  const size_t signAt = i;
  const bool negative = i < size && s[i] == '-';
  if (i < size && (s[i] == '+' || s[i] == '-')) ++i;
  const size_t wholeAt = i;
  while (digit(i)) ++i;
  const size_t wholeEnd = i;
  size_t fracAt = i;
  if (i < size && s[i] == '.') {
    fracAt = ++i;
    while (digit(i)) ++i;
  }
  const size_t fracEnd = i;
  // A sign or a point alone is no number; digits on one side of the point are enough, as in "5."
  // or ".5".
  if (wholeEnd == wholeAt && fracEnd == fracAt) return Decimal();
  // An exponent counts only when digits follow it.
  size_t expAt = i, expEnd = i;
  if (i < size && (s[i] == 'e' || s[i] == 'E')) {
    size_t j = i + 1;
    if (j < size && (s[j] == '+' || s[j] == '-')) ++j;
    const size_t expDigits = j;
    while (digit(j)) ++j;
    // Without digits expEnd stays at expAt and the exponent is dropped: "4em" reads as 4.
    if (j > expDigits) expEnd = j;
  }
  // The number read: the minus, the whole digits ("0" when none), the point and fraction
  // digits when there are any, the exponent. Mostly it is a piece of the text as it stands.
  const size_t mantissaEnd = fracEnd > fracAt ? fracEnd : wholeEnd;
  const bool hasExponent = expEnd > expAt;
  std::optional<Decimal> n;
  // The text can be parsed as it stands only if it has whole digits and any exponent is a
  // lower-case "e" directly after the mantissa. A plus sign is left out by starting at wholeAt:
  // "+7" passes "7".
  if (wholeEnd > wholeAt && (!hasExponent || (mantissaEnd == expAt && s[expAt] == 'e'))) {
    const size_t from = negative ? signAt : wholeAt;
    n = Decimal::tryParse(std::string_view(s).substr(from, (hasExponent ? expEnd : mantissaEnd) - from));
  } else {
    // Other forms are rebuilt in one spelling: ".5" becomes "0.5", "1E3" becomes "1e3", and "5.e3"
    // loses its bare point to become "5e3".
    std::string num = negative ? "-" : "";
    num += wholeEnd > wholeAt ? s.substr(wholeAt, wholeEnd - wholeAt) : std::string("0");
    if (fracEnd > fracAt) num += "." + s.substr(fracAt, fracEnd - fracAt);
    if (hasExponent) num += "e" + s.substr(expAt + 1, expEnd - expAt - 1);
    n = Decimal::tryParse(num);
  }
  return n ? *n : Decimal();
}

// The words true and false match in any letter case but only without surrounding blanks; other
// text is true when its leading number is not zero. So "2x" is true, while "0.0" and "yes" are
// false.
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
  // Besides saving work, this protects an image: the reset() below would destroy the picture
  // before it was copied from itself.
  if (&target == &source) return;
  // Needed up front because the image and empty-kind branches call reset() directly, and that does
  // not refuse the shared nil.
  target.checkWritable();
  switch (source.kind_) {
    case TaxValueKind::Double:
    case TaxValueKind::Sch: target.becomeNumber(source.kind_, source.u_.number); break;
    case TaxValueKind::String:
    case TaxValueKind::SchString: target.becomeText(source.kind_, source.u_.text); break;
    case TaxValueKind::Bool: target.assignBool(source.u_.flag); break;
    case TaxValueKind::Image:
      target.reset();
      new (&target.u_.image) TaxImagePtr(source.u_.image);
      target.kind_ = TaxValueKind::Image;
      break;
    default:
      target.reset();
      target.kind_ = source.kind_;
      break;
  }
  // Copied last, since each branch above has cleared the target's format.
  if (source.format_) target.format_ = std::make_unique<std::string>(*source.format_);
}

void TaxValue::assignDouble(const Decimal& n) { becomeNumber(TaxValueKind::Double, n); }
void TaxValue::assignString(std::optional<std::string> t) { becomeText(TaxValueKind::String, std::move(t)); }
void TaxValue::assignBool(bool b) {
  checkWritable();
  reset();
  u_.flag = b;
  kind_ = TaxValueKind::Bool;
}

void TaxValue::setDoubleValue(const Decimal& n) {
  checkWritable();
  // Writing in place leaves kind_ and format_ alone, so a schedule number keeps its format;
  // assignDouble() would drop both.
  if (isDouble())
    u_.number = n;
  else
    assignDouble(n);
}

void TaxValue::setBoolValue(bool b) {
  checkWritable();
  if (isBool())
    u_.flag = b;
  else
    assignBool(b);
}

void TaxValue::setStringValue(const std::optional<std::string>& t) {
  checkWritable();
  switch (kind_) {
    case TaxValueKind::String: u_.text = t; break;
    // Only the number survives: "12abc" is stored as the text of 12, and an absent text as the
    // text of zero, so the value is no longer nil afterwards.
    case TaxValueKind::SchString: u_.text = doubleFromString(t).toString(); break;
    case TaxValueKind::Image: break;  // a picture takes no text
    default: assignString(t); break;
  }
}

bool TaxValue::boolValue() const {
  switch (kind_) {
    case TaxValueKind::Double: return boolFromDouble(u_.number);
    // A schedule number is true only when positive: -5 is false here but true as a plain Double.
    case TaxValueKind::Sch: return u_.number.sign() > 0;
    case TaxValueKind::String: return boolFromString(u_.text);
    // Compared as text, not as a number: "0.00" is true here, while the same characters in a plain
    // String are false.
    case TaxValueKind::SchString: return u_.text && !u_.text->empty() && *u_.text != "0";
    case TaxValueKind::Bool: return u_.flag;
    default: return false;
  }
}

Decimal TaxValue::doubleValue() const {
  switch (kind_) {
    case TaxValueKind::Double:
    case TaxValueKind::Sch: return u_.number;
    case TaxValueKind::String:
    case TaxValueKind::SchString: return doubleFromString(u_.text);
    case TaxValueKind::Bool: return u_.flag ? Decimal(1) : Decimal(0);
    default: return Decimal();
  }
}

std::optional<std::string> TaxValue::stringValueOpt() const {
  switch (kind_) {
    case TaxValueKind::Double:
    case TaxValueKind::Sch: return u_.number.toString();
    case TaxValueKind::String:
    case TaxValueKind::SchString: return u_.text;
    case TaxValueKind::Bool: return stringFromBool(u_.flag);
    case TaxValueKind::Image: return std::nullopt;
    // Nil, missing and not-loaded values answer an empty text that is present; only an absent text
    // and an image answer nullopt.
    default: return std::string();
  }
}

namespace {

// Two texts are equal when both are absent or both hold the same characters. An image
// has no text and is never equal to a text.
bool sameText(const std::optional<std::string>& a, const TaxValue* o) {
  // The image test is needed because isString() also answers YES for an image.
  if (!o || !o->isString() || o->kind() == TaxValueKind::Image) return false;
  return a == o->stringValueOpt();
}

}  // namespace

// Nothing is converted: the number 1 equals neither the text "1" nor the flag true. A plain and a
// schedule number are equal when their numbers are, whatever the format, and texts must match
// exactly, so "1" and "1.0" differ. A null pointer equals only a String whose text is absent.
bool TaxValue::isEqual(const TaxValue* o) const {
  switch (kind_) {
    case TaxValueKind::Double:
    case TaxValueKind::Sch: return o && o->isDouble() && o->doubleValue() == u_.number;
    case TaxValueKind::String: return o ? sameText(u_.text, o) : !u_.text.has_value();
    case TaxValueKind::SchString: return sameText(u_.text, o);
    case TaxValueKind::Bool: return o && o->isBool() && o->boolValue() == u_.flag;
    case TaxValueKind::Nil: return o && o->isNil();
    default: return false;  // missing, not loaded, image: never equal
  }
}

// YES when this new value differs from the previous one. Numbers and flags convert the previous
// value first, an absent one counting as zero or false: a first result of 0 with no previous value
// answers NO, as does 5 after the text "5". Texts use the strict isNotEqual(). Schedule texts,
// images, and missing or not-loaded values always answer NO.
bool TaxValue::keepCycling(const TaxValue* prev) const {
  switch (kind_) {
    case TaxValueKind::Double:
    case TaxValueKind::Sch: return (prev ? prev->doubleValue() : Decimal()) != u_.number;
    case TaxValueKind::String: return isNotEqual(prev);
    case TaxValueKind::Bool: return (prev && prev->boolValue()) != u_.flag;
    // An absent previous value counts as nil.
    case TaxValueKind::Nil: return prev && !prev->isNil();
    default: return false;
  }
}

// Wider than isNil() in taking in missing and not-loaded values and an image without a picture,
// but narrower for a schedule text with no text: isNil() answers YES for it, this NO.
bool TaxValue::isNullValue() const {
  switch (kind_) {
    case TaxValueKind::Nil:
    case TaxValueKind::MissingElement:
    case TaxValueKind::FormNotLoaded: return true;
    case TaxValueKind::Image: return u_.image == nullptr;
    default: return false;
  }
}

TaxValuePtr TaxValue::copy() const {
  auto v = std::make_shared<TaxValue>();
  assignValue(*v, *this);
  return v;
}

std::optional<std::string> TaxValue::format() const {
  // The kind is tested as well because a schedule text also carries format_, which is not answered
  // here.
  if (kind_ != TaxValueKind::Sch || !format_) return std::nullopt;
  return *format_;
}

// Numbers show at most six decimals where rounding succeeds, so two values that differ further on
// can look the same in a log although isEqual() tells them apart.
std::string TaxValue::description() const {
  switch (kind_) {
    case TaxValueKind::Double: return "Double: " + fixed6(u_.number);
    case TaxValueKind::Sch: return "SchDouble: " + fixed6(u_.number);
    case TaxValueKind::String: return "String: " + textOrNull(u_.text);
    case TaxValueKind::SchString: return "SchString: " + textOrNull(u_.text);
    case TaxValueKind::Bool: return std::string("BOOL: ") + (u_.flag ? "TRUE" : "FALSE");
    case TaxValueKind::Nil: return "Nil Value";
    case TaxValueKind::MissingElement: return "Missing Value";
    case TaxValueKind::FormNotLoaded: return "Form not loaded";
    case TaxValueKind::Image: return "Image: " + (u_.image ? u_.image->description() : std::string("(null)"));
  }
  return std::string();
}

}  // namespace ld
