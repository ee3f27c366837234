#pragma once
// The base formatter kind and the plainest one. Kinds derive from it and replace small hooks.
#include <memory>
#include <string>

#include "engine/elements/TaxFormatter.h"

namespace ld {

class DefaultFormatter : public TaxFormatter {
public:
  DefaultFormatter() = default;  // init

  // A plain formatter with the alignment and the kind name; nullptr on failure.
  static std::shared_ptr<DefaultFormatter> withAlign(const std::string& name,
                                                                               std::uint32_t hAlign);
  // Business numbers of Alberta (14 characters) and Ontario (15): plain formatters with that
  // longest text, which no check reads.
  static std::shared_ptr<DefaultFormatter> makeAlbertaBusinessNumberFormatter(const std::string& name,
                                                                              std::uint32_t hAlign);
  static std::shared_ptr<DefaultFormatter> makeOntarioBusinessNumberFormatter(const std::string& name,
                                                                              std::uint32_t hAlign);

  // Role operations.
  void assignFromSaved(const std::optional<std::string>& saved, TaxValue& target,
                       bool isBoolean) const override;
  void setControlValue(ControlValue& control, const TaxValue& value, bool displayZero,
                       bool isBoolean, const FormatContext& ctx) const override;
  TaxValuePtr taxValueFromControl(ControlValue& control, const TaxValue* original,
                                  bool isBoolean, const FormatContext& ctx) const override;
  bool isNilValue(const TaxValue* value, bool overridden) const override;
  std::string placeholderString() const override { return std::string(); }
  TaxValue& roundValue(TaxValue& value) const override { return value; }

  std::int32_t maxNoOfCharacters() const override { return maxNoOfCharacters_; }
  void setMaxNoOfCharacters(std::int32_t n) { maxNoOfCharacters_ = n; }
  std::uint32_t textAlignment() const override { return textAlignment_; }
  void setTextAlignment(std::uint32_t a) { textAlignment_ = a; }
  const std::string& formatterName() const override { return formatterName_; }
  void setFormatterName(const std::string& name) { formatterName_ = name; }

  // Toolkit operations.
  std::string stringForObjectValue(const ControlValue& object, const FormatContext& ctx) const override;
  std::string editingStringForObjectValue(const ControlValue& object, const FormatContext& ctx) const override;
  ControlValue valueFromText(const std::string& text, const FormatContext& ctx) const override;
  EditCheck isPartialStringValid(const std::string& proposed, TextRange& proposedSelection,
                                 const FormatContext& ctx) const override;

  // Hooks.
  bool isStringFormatter() const override { return false; }
  virtual int validLength() const { return 0; }  // 0: no length check
  virtual bool notAllowedChar(char32_t) const { return false; }
  // c is the character at 1-based position `position` of `text`.
  virtual bool isValidCharAt(char32_t c, int position, const std::u32string& text,
                             const FormatContext& ctx) const;
  virtual bool validateText(const std::u32string& text, TextRange& selection,
                            const FormatContext& ctx) const;
  virtual std::string formatStringForEditing(const std::string& text, const FormatContext& ctx) const;
  virtual std::string formatStringForDisplay(const std::string& text, const FormatContext& ctx) const;
  virtual std::string formatStringForDisplayFromNumber(const Decimal& number, const FormatContext& ctx) const;
  virtual std::string stripInvalidCharacters(const std::string& text) const { return text; }
  virtual double validateValue(double value, const FormatContext&) const { return value; }
  virtual ControlValue objectValueFromEditString(const std::string& text, const FormatContext& ctx) const;

protected:
  // The base keystroke procedure: length, refused characters, per-position rule, whole text.
  EditCheck checkByHooks(const std::string& proposed, TextRange& selection, const FormatContext& ctx) const;

private:
  std::int32_t maxNoOfCharacters_ = 80;
  std::uint32_t textAlignment_ = 0;
  std::string formatterName_;
};

}  // namespace ld
