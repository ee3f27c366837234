/*
 * Lets callers tell failures apart by comparing name(), while what() joins name and reason into
 * one readable message.
 */
#pragma once
// Failures of the PDF417 encoder: a name and an optional reason.
#include <stdexcept>
#include <string>

namespace ld {

class PDF417Error : public std::runtime_error {
public:
  // The base class is initialised before the members, so the message is built while both strings
  // are still intact and only then are they moved. Without a reason the message is the name alone,
  // with no colon.
  explicit PDF417Error(std::string name, std::string reason = {})
      : std::runtime_error(reason.empty() ? name : name + ": " + reason),
        name_(std::move(name)), reason_(std::move(reason)) {}
  const std::string& name() const { return name_; }
  const std::string& reason() const { return reason_; }

private:
  std::string name_;
  std::string reason_;
};

// Error names callers may compare against.
inline constexpr const char* kPDF417NoSymbolSize = "You have to specify Symbol Size";
inline constexpr const char* kPDF417OutOfRange = "Some parameters are out of range";
inline constexpr const char* kPDF417NoRoom =
    "Data Codeword capacity of Symbol less than no of mandatory Codewords, plz check Symbol parameters";
inline constexpr const char* kPDF417TooManySegments = "Too many Macro PDF417 segments";
inline constexpr const char* kPDF417FormatException = "Format Exception";

}  // namespace ld
