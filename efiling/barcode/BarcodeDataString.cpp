/*
 * Builds the text records behind the barcodes from the records a mapping run delivers. The engine
 * calls setValueWithProperties for each record, and the TypeDef property decides whether it opens
 * the fixed part, opens the free part, closes the record or adds a field. Fields gather in two
 * strings, which are joined into the current slot when the free part ends. The markers therefore
 * have to arrive in that order, because they set the lengths, the separator and the part that
 * later fields rely on.
 */
#include "efiling/barcode/BarcodeDataString.h"

#include <stdexcept>

#include "efiling/mapping/BaseSegments.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

const std::string* find(const PropertyDict& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? nullptr : &it->second;
}

std::string upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return s;
}

// A whole number: the text must be digits (with blanks and a sign around them).
int wholeNumber(const std::string& text) {
  // The whole trimmed text must be used up, so 12a throws instead of reading as 12. The callers
  // catch this and fall back to a default.
  const std::string t = Misc::trim(text, U' ');
  size_t used = 0;
  const long v = std::stol(t, &used);  // throws on no digits
  if (used != t.size()) throw std::invalid_argument("not a whole number: " + text);
  return static_cast<int>(v);
}

std::string blanksForB(std::string s) {
  for (char& c : s)
    if (c == 'b') c = ' ';
  return s;
}

std::vector<std::string> split(const std::string& s, char sep) {
  std::vector<std::string> out;
  size_t start = 0;
  for (;;) {
    size_t at = s.find(sep, start);
    out.push_back(s.substr(start, at == std::string::npos ? std::string::npos : at - start));
    if (at == std::string::npos) return out;
    start = at + 1;
  }
}

char32_t firstChar(const std::optional<std::string>& s) {
  if (!s || s->empty()) return U' ';
  return static_cast<unsigned char>((*s)[0]) < 0x80 ? static_cast<char32_t>((*s)[0]) : U' ';
}

}  // namespace

void BarcodeDataDocument::setValueWithProperties(const std::string& page, int,
                                                 const std::string&, const TaxValuePtr&,
                                                 const PropertyDict& properties) {
  setPageValue(page, properties);
}

// The first key present wins, even if its text is empty. The result is text in every case and not
// null.
TaxValuePtr BarcodeDataDocument::GetTaxValue(const PropertyDict& props) {
  for (const char* key : {"Value", "LiteralValue", "ValueScript"})
    if (const std::string* v = find(props, key)) return TaxValue::initString(*v);
  return TaxValue::initString(std::string());
}

void BarcodeDataDocument::setPageValue(const std::string& page, const PropertyDict& props) {
  TaxValuePtr v = GetTaxValue(props);
  const std::string* typeDef = find(props, "TypeDef");
  const std::string type = typeDef ? *typeDef : std::string();
  if (type == "FixedPartStart") {
    try {
      fixedPartLength_ = wholeNumber(props.at("Length"));
    } catch (const std::exception&) {
      fixedPartLength_ = 0;
    }
    startNextInstance();
    generationPart_ = "FixedPart";
  } else if (type == "FreePartStart") {
    try {
      freePartLength_ = wholeNumber(props.at("Length"));
    } catch (const std::exception&) {
      freePartLength_ = 0;
    }
    const std::string* sep = find(props, "FieldSeperator");
    fieldSeparator_ = sep ? std::optional<std::string>(*sep) : std::nullopt;
    generationPart_ = "FreePart";
  } else if (type == "FreePartEnd") {
    freeDataString_ += v->stringValue();
    // The total length includes the closing value just added to the free part. It replaces the
    // first four characters of the fixed part: 40 fixed and 25 free characters give 0065.
    const int length = Misc::characterCount(freeDataString_) + fixedPartLength_;
    if (Misc::characterCount(fixedDataString_) >= 4)
      fixedDataString_ = Misc::padLeft(std::to_string(length), U'0', 4) +
                         Misc::substring(fixedDataString_, 4, 1 << 30);
    if (barcodeDataStringList_.empty()) barcodeDataStringList_.emplace_back();
    std::string& slot = barcodeDataStringList_[static_cast<size_t>(curRecordPointer_)];
    // The fixed part must have exactly its declared length and the free part may not exceed its
    // own. Otherwise the slot is emptied, which keeps the record out of the final list and lets
    // the next one reuse the slot.
    if (Misc::characterCount(fixedDataString_) != fixedPartLength_ ||
        Misc::characterCount(freeDataString_) > freePartLength_)
      slot.clear();
    else
      slot = fixedDataString_ + freeDataString_;
    fixedDataString_.clear();
    freeDataString_.clear();
  } else {
    try {
      // Free fields carry their line number, so a zero one can be left out. Fixed fields are known
      // by position, and each has to be added.
      if (generationPart_ == "FreePart") {
        if (isNonZero(v, props)) addElement(page, v, props);
      } else {
        addElement(page, v, props);
      }
    } catch (const std::exception&) {
      // the field is dropped
    }
  }
}

void BarcodeDataDocument::addElement(const std::string&, const TaxValuePtr& value,
                                     const PropertyDict& props) {
  std::string s = value ? value->stringValue() : std::string();
  const bool freePart = generationPart_ == "FreePart";
  if (find(props, "LiteralValue") || find(props, "Value")) {
    if (s.rfind("SPACES:", 0) == 0) {
      try {
        s = repeated(' ', wholeNumber(s.substr(7)));
      } catch (const std::exception&) {
      }
    }
  } else if (!freePart) {
    if (s == "18000101") s.clear();
    // The format may have fewer components than expected and then sets only some of these, so
    // values of the previous field must be cleared first.
    fieldLength_ = 0;
    defValue_ = fieldType_ = fieldFormat_ = fieldJustify_ = padChar_ = std::nullopt;
    const std::string* format = find(props, "ValueFormat");
    GetFormatValues(format ? split(*format, ',') : std::vector<std::string>{});
    const int n = Misc::characterCount(s);
    // Longer text is cut to the field length. Shorter text without a justification is replaced by
    // the default value, not padded. With justification it is padded: 12 in a field of 5,
    // justified right with pad 0, becomes 00012.
    if (n > fieldLength_) {
      s = Misc::substring(s, 0, fieldLength_);
    } else if (!fieldJustify_) {
      if (n < fieldLength_) s = defValue_ ? *defValue_ : std::string();
    } else if (*fieldJustify_ == "LEFT") {
      s = Misc::padRight(Misc::trim(s, U' '), firstChar(padChar_),
                         fieldLength_);
    } else {
      s = Misc::padLeft(Misc::trimEnd(s, U' '), firstChar(padChar_),
                        fieldLength_);
    }
  } else {
    const std::string* line = find(props, "LineNumber");
    if (!line) throw std::invalid_argument("a free field without a line number");
    s = *line + formattedValue(value, props);
  }
  if (freePart) {
    // The separator is added after this replacement, so a dash in it would stay.
    for (char& c : s)
      if (c == '-') c = '&';
    if (!fieldSeparator_) throw std::invalid_argument("no field separator");
    freeDataString_ += s + *fieldSeparator_;
  } else {
    fixedDataString_ += s;
  }
}

// Reads up to three components, each with an optional part after a colon. For 10:bb,N,LEFT:0 the
// length is 10, the default two blanks, the type N, the justification LEFT and the pad 0. Each
// member is set as soon as it is read, so an error later on keeps the earlier ones.
void BarcodeDataDocument::GetFormatValues(const std::vector<std::string>& c) {
  try {
    const std::string& first = c.at(0);
    const size_t colon = first.find(':');
    fieldLength_ = wholeNumber(first.substr(0, colon));
    if (colon != std::string::npos) defValue_ = blanksForB(first.substr(colon + 1));
    const std::string& second = c.at(1);
    const size_t colon2 = second.find(':');
    fieldType_ = second.substr(0, colon2);
    if (colon2 != std::string::npos) fieldFormat_ = second.substr(colon2 + 1);
    if (c.size() == 3) {
      const size_t colon3 = c[2].find(':');
      fieldJustify_ = upper(c[2].substr(0, colon3));
      padChar_ = colon3 == std::string::npos ? std::string(" ") : blanksForB(c[2].substr(colon3 + 1));
    }
  } catch (const std::exception&) {
    // fewer components than needed: what was read stays
  }
}

std::string BarcodeDataDocument::formattedValue(const TaxValuePtr& value, const PropertyDict& props) {
  const std::string* format = find(props, "ValueFormat");
  int length = 0;
  try {
    if (const std::string* l = find(props, "Length")) length = wholeNumber(*l);
  } catch (const std::exception&) {
    length = 0;
  }
  return BaseSegments::formatTaxValue(value, format ? *format : std::string(), length);
}

// Text counts unless it is empty, and a text of 0 counts only for a mandatory item. Other values
// are compared in whole cents: 0.004 becomes 0.4, rounds to 0 and is left out, while 0.01 stays.
bool BarcodeDataDocument::isNonZero(const TaxValuePtr& value, const PropertyDict& props) {
  const std::string* format = find(props, "ValueFormat");
  if (format && upper(*format) == "TEXT") {
    const std::string s = value ? value->stringValue() : std::string();
    if (s.empty()) return false;
    if (s == "0") {
      const std::string* mandatory = find(props, "MandatoryItem");
      return mandatory && upper(*mandatory) == "TRUE";
    }
    return true;
  }
  if (!value) return false;
  return !(value->doubleValue() * Decimal(100)).rounded(0, RoundingMode::Plain).isZero();
}

// Moves on only when the current slot is filled, so a slot left empty is used again.
void BarcodeDataDocument::startNextInstance() {
  if (barcodeDataStringList_.empty()) {
    barcodeDataStringList_.emplace_back();
    curRecordPointer_ = 0;
    return;
  }
  if (!barcodeDataStringList_[static_cast<size_t>(curRecordPointer_)].empty()) {
    barcodeDataStringList_.emplace_back();
    curRecordPointer_ = static_cast<int>(barcodeDataStringList_.size()) - 1;
  }
}

bool BarcodeDataDocument::includeCopy(const std::string&, int) {
  startNextInstance();
  return true;
}

std::string BarcodeDataDocument::repeated(char c, int n) { return n > 0 ? std::string(static_cast<size_t>(n), c) : std::string(); }

void BarcodeDataDocument::barcodeDataStringPxAdd(const std::string&) { barcodeDataStringList_.emplace_back(); }

// No value at all is returned for mapping type 6, which differs from an empty list. Slots still
// empty after the run are left out of the result.
std::optional<std::vector<std::string>> BarcodeDataString::barcodeDataStringList() {
  if (mappingType_ == 6) return std::nullopt;
  BarcodeDataDocument doc;
  doc.barcodeDataStringPxAdd("");
  {
    MappingEngine engine(taxReturn_, &doc, mappingType_);
    engine.MapDocuments();
  }
  std::vector<std::string> records;
  for (const auto& slot : doc.barcodeDataStringListS())
    if (!slot.empty()) records.push_back(slot);
  return records;
}

}  // namespace ld
