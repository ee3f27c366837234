#pragma once
// Barcode data records of a fixed part (fixed-width fields whose first four characters give
// the record's length) and a free part (line number, value and separator per field), made
// by one run of a barcode map over a return.
#include <optional>
#include <string>
#include <vector>

#include "efiling/mapping/MappingEngine.h"
#include "engine/runtime/TaxValue.h"

namespace ld {

class BarcodeDataDocument : public MappingOutput {
public:
  BarcodeDataDocument() = default;

  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& properties) override;
  void setPageValue(const std::string& page, const PropertyDict& props);
  void addElement(const std::string& page, const TaxValuePtr& value, const PropertyDict& props);
  void GetFormatValues(const std::vector<std::string>& components);
  static std::string formattedValue(const TaxValuePtr& value, const PropertyDict& props);
  static TaxValuePtr GetTaxValue(const PropertyDict& props);
  static bool isNonZero(const TaxValuePtr& value, const PropertyDict& props);
  void startNextInstance();
  bool includeCopy(const std::string& form, int instance);
  bool setElementDirty(const std::string&, const std::string&, bool) { return false; }
  static std::string repeated(char c, int n);
  void barcodeDataStringPxAdd(const std::string& placeholder);
  const std::vector<std::string>& barcodeDataStringListS() const { return barcodeDataStringList_; }

  // The format of the last fixed field read.
  int fieldLength() const { return fieldLength_; }
  const std::optional<std::string>& defValue() const { return defValue_; }
  const std::optional<std::string>& fieldJustify() const { return fieldJustify_; }
  const std::optional<std::string>& padChar() const { return padChar_; }

private:
  std::string fixedDataString_;
  std::string freeDataString_;
  int curRecordPointer_ = 0;
  std::vector<std::string> barcodeDataStringList_;
  std::string generationPart_ = "FixedPart";
  int fixedPartLength_ = 0;
  int freePartLength_ = 0;
  std::optional<std::string> fieldSeparator_ = "-";
  int fieldLength_ = 0;
  std::optional<std::string> defValue_;
  std::optional<std::string> fieldType_;
  std::optional<std::string> fieldFormat_;
  std::optional<std::string> fieldJustify_;
  std::optional<std::string> padChar_;
};

class BarcodeDataString {
public:
  BarcodeDataString(ScriptDocument* doc, int mappingType) : taxReturn_(doc), mappingType_(mappingType) {}
  // The finished records in the order they ended; nullopt for map type 6 (T1013).
  std::optional<std::vector<std::string>> barcodeDataStringList();

private:
  ScriptDocument* taxReturn_;
  int mappingType_;
};

}  // namespace ld
