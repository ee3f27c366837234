// A property-list-like value: text, integer, real number, boolean, dictionary or array,
// with the JSON reading and writing used by the on-disk stores.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace ld {

class PlistValue;
using PlistDict = std::map<std::string, PlistValue>;
using PlistArray = std::vector<PlistValue>;

class PlistValue {
 public:
  enum class Kind { Null, String, Integer, Real, Boolean, Dictionary, Array };

  PlistValue() = default;
  PlistValue(std::string s) : v_(std::move(s)) {}
  PlistValue(const char* s) : v_(std::string(s ? s : "")) {}
  PlistValue(std::string_view s) : v_(std::string(s)) {}
  PlistValue(int i) : v_(static_cast<long long>(i)) {}
  PlistValue(long i) : v_(static_cast<long long>(i)) {}
  PlistValue(long long i) : v_(i) {}
  PlistValue(double d) : v_(d) {}
  PlistValue(bool b) : v_(b) {}
  PlistValue(PlistDict d);
  PlistValue(PlistArray a);

  PlistValue(const PlistValue& o);
  PlistValue(PlistValue&&) noexcept = default;
  PlistValue& operator=(const PlistValue& o);
  PlistValue& operator=(PlistValue&&) noexcept = default;
  ~PlistValue();

  Kind kind() const;
  bool isNull() const { return kind() == Kind::Null; }
  bool isString() const { return kind() == Kind::String; }
  bool isNumber() const { return kind() == Kind::Integer || kind() == Kind::Real; }

  // Each accessor answers nullptr / nullopt when the value is of another kind.
  const std::string* asString() const;
  std::optional<long long> asInteger() const;  // an integer, or a real truncated toward zero
  std::optional<double> asReal() const;        // an integer or a real
  std::optional<bool> asBoolean() const;
  const PlistDict* asDictionary() const;
  PlistDict* asDictionary();
  const PlistArray* asArray() const;

  bool operator==(const PlistValue& o) const;

 private:
  using Storage = std::variant<std::monostate, std::string, long long, double, bool,
                               std::unique_ptr<PlistDict>, std::unique_ptr<PlistArray>>;
  Storage v_;
};

// JSON text of a value: dictionary keys sorted, two-space indentation, the bytes of texts as they
// are (only quotes, backslashes and control characters escaped). Integers are written without a
// fraction, reals in their shortest form with a fraction or an exponent, so the kind survives a
// round trip.
std::string toJson(const PlistValue& value);

// Reads JSON text; nullopt when the text is not one complete JSON value, with a reason in *error
// that tells where the text went wrong but never what it holds. Texts come back byte for byte as
// toJson wrote them, also bytes that are not UTF-8; nesting is capped at 256 levels.
std::optional<PlistValue> parseJson(std::string_view text, std::string* error = nullptr);

}  // namespace ld
