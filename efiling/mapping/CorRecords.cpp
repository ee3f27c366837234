/*
 * Builds the text of a filing from line-code records, one element at a time. BaseCIF decides
 * whether a value is written at all; CIFSegment then formats it through BaseSegments and appends
 * the record to the collected text. CORState, held by reference and so required to outlive the
 * BaseCIF, supplies the separators and running numbers. Elements must arrive in filing order,
 * because a form record restarts the field numbers and each sequenced field takes the next number
 * of its line code.
 */
#include "efiling/mapping/CorRecords.h"

#include <cctype>
#include <vector>

#include "efiling/mapping/BaseSegments.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

std::string prop(const PropertyDict& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

bool has(const PropertyDict& props, const char* key) { return props.count(key) != 0; }

bool flag(const PropertyDict& props, const char* key) { return isTrueFlag(prop(props, key)); }

}  // namespace

std::string blankControlCharacters(const std::string& value) {
  std::string out;
  out.reserve(value.size());
  for (size_t i = 0; i < value.size(); ++i) {
    const auto c = static_cast<unsigned char>(value[i]);
    // Only the lead byte 0xC2 opens this range. The same second byte after another lead, as in C3
    // 80, belongs to a printable letter and is kept.
    const bool c1 = c == 0xC2 && i + 1 < value.size() && static_cast<unsigned char>(value[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(value[i + 1]) <= 0x9F;
    if (c1) {
      ++i;
      out += ' ';
    } else if (c >= 0x20 && c != 0x7F) {
      out += value[i];
    } else {
      // Skipping the LF here makes "A\r\nB" come out as "A B" with a single blank.
      if (c == '\r' && i + 1 < value.size() && value[i + 1] == '\n') ++i;
      out += ' ';
    }
  }
  return out;
}

// Answers how many form records the line code has had so far, so the caller adds 1 for the next
// number. The lookup creates no entry.
int CORState::FormSQN(const std::string& lineCode) const {
  auto it = formSequenceNo_.find(lineCode);
  return it == formSequenceNo_.end() ? 0 : it->second;
}

int CORState::FieldSQN(const std::string& lineCode) const {
  auto it = fieldSequenceNo_.find(lineCode);
  return it == fieldSequenceNo_.end() ? 0 : it->second;
}

// ---- CIFSegment -----------------------------------------------------------------------

bool CIFSegment::isRecordLineCode(const std::string& lineCode) {
  if (lineCode.empty() || lineCode.size() > 4) return false;
  for (char c : lineCode)
    if (c < '0' || c > '9') return false;
  return true;
}

std::string CIFSegment::formattedSegment(const std::string& lineCode, const std::string& value,
                                         bool sequenced, CORState& state) {
  const std::string text = blankControlCharacters(value);
  if (!sequenced) return lineCode + text + state.RSeparator();
  // The number follows the value: the second record of line "101" with value "5" is "1015", the
  // field separator, "2" and the record separator.
  int k = state.FieldSQN(lineCode);
  std::string out = lineCode + text + state.FSeparator() + std::to_string(k + 1) + state.RSeparator();
  state.IncrementFieldSQN(lineCode);
  return out;
}

std::string CIFSegment::gifiNoteRecords(const std::string& lineCode, const std::string& line,
                                        int length, CORState& state) {
  std::string out;
  std::string rest = line;
  // The length counts characters while chunk.size() counts bytes, so the rest starts right after
  // the chunk even in multi-byte text. The length must be at least 1 for the loop to advance;
  // gifiNotesRecords sees to that.
  while (Misc::characterCount(rest) > length) {
    std::string chunk = Misc::leadingChunk(rest, length);
    out += formattedSegment(lineCode, chunk, true, state);
    rest = rest.substr(chunk.size());
  }
  if (!rest.empty()) out += formattedSegment(lineCode, rest, true, state);
  return out;
}

std::string CIFSegment::gifiNotesRecords(const std::string& lineCode, const std::string& notes,
                                         const std::string& length, CORState& state) {
  long long n = BaseSegments::readInteger(length);
  // A length text without digits reads as 0 and so gets 78 too.
  int len = n <= 0 || n > 100000 ? 78 : static_cast<int>(n);
  std::string out;
  std::string piece;
  auto flush = [&] {
    if (!piece.empty()) out += gifiNoteRecords(lineCode, piece, len, state);
    piece.clear();
  };
  // Lines are split here because formattedSegment would turn their ends into blanks. Empty lines
  // give no record and use no number: "A\r\n\r\nB" gives records 1 and 2.
  for (char c : notes) {
    if (c == '\r' || c == '\n') flush();
    else piece += c;
  }
  flush();
  return out;
}

std::string CIFSegment::formattedValue(const TaxValuePtr& value, const PropertyDict& props) {
  long long n = BaseSegments::readInteger(prop(props, XMPropsElement::Length));
  // Limited before narrowing, so the value always fits an int.
  int len = n > 1000000 ? 1000000 : n < -1000000 ? -1000000 : static_cast<int>(n);
  return BaseSegments::formatValueToLength(value ? value->stringValue() : std::string(),
                                           prop(props, XMPropsElement::LineType), len,
                                           flag(props, XMPropsElement::AllowNegatives));
}

void CIFSegment::appendRecords(std::string& text, CORState& state, const TaxValuePtr& value,
                               const PropertyDict& props) {
  // Formatting comes before the line code test, so a value that CIFPercent refuses throws even
  // when the element would give no record.
  const std::string formatted = formattedValue(value, props);
  const std::string lineCode = Misc::trim(prop(props, XMPropsElement::LineNumber), U' ');
  if (!isRecordLineCode(lineCode)) return;
  const bool sequenced = flag(props, XMPropsElement::Sequenced);
  const std::string segment = prop(props, XMPropsElement::SegmentType);
  std::string record;
  if (segment == "FieldSegment") {
    if (prop(props, XMPropsElement::LineType) == "GIFINotes")
      record = gifiNotesRecords(lineCode, formatted, prop(props, XMPropsElement::Length), state);
    else
      record = formattedSegment(lineCode, formatted, sequenced, state);
  } else if (segment == "FormSegment") {
    // A form record carries only its line code and number; the value is not written.
    int k = state.FormSQN(lineCode);
    record = lineCode + state.FSeparator() + std::to_string(k + 1) + state.RSeparator();
    state.IncrementFormSQN(lineCode);
    // Field numbers count within one form. Without the reset, the next form's repeated lines would
    // continue the previous form's numbers.
    state.ResetFieldSQN();
  } else {
    return;
  }
  text += record;
}

// ---- BaseCIF --------------------------------------------------------------------------

TaxValuePtr BaseCIF::valueOrScriptText(const TaxValuePtr& value, const PropertyDict& props) {
  // A null pointer is passed on as it is; only a value that is present but nil takes its text from
  // the properties, the first key found winning.
  if (!value || !value->isNil()) return value;
  for (const char* key : {XMPropsElement::ProcessScript, XMPropsElement::ValueScript, "Value"}) {
    auto it = props.find(key);
    if (it != props.end()) return TaxValue::initString(it->second);
  }
  return TaxValue::initString(std::string());
}

void BaseCIF::setValueWithProperties(const std::string& /*page*/, int /*instance*/,
                                     const std::string& /*element*/,
                                     const TaxValuePtr& value,
                                     const PropertyDict& props) {
  if (!has(props, XMPropsElement::SegmentType)) return;
  TaxValuePtr v = valueOrScriptText(value, props);
  const std::string lineType = prop(props, XMPropsElement::LineType);
  // These are written even when empty or zero. For a "YesButton" zero is itself an answer, written
  // as "2".
  const bool forced = prop(props, XMPropsElement::SegmentType) == "FormSegment" ||
                      flag(props, XMPropsElement::MandatoryItem) || lineType == "YesButton";
  if (!forced) {
    std::string t = v ? v->stringValue() : std::string();
    // A no-date value writes nothing, under every date line type.
    const bool zero = (v && v->isBool() && !v->boolValue()) || t == "-0" || t == "0" || t.empty() ||
                      (t.rfind("1800.00", 0) == 0 && lineType.rfind("Date", 0) == 0);
    if (zero) {
      // A skipped table cell still uses up its number, so the later rows keep theirs: with rows 1
      // and 3 filled, the sequenced records are numbered 1 and 3. The key is trimmed as in
      // appendRecords so that both reach the same counter.
      if (flag(props, XMPropsElement::LoopTableField) && has(props, XMPropsElement::LineNumber))
        corState_.IncrementFieldSQN(Misc::trim(prop(props, XMPropsElement::LineNumber), U' '));
      return;
    }
  }
  CIFSegment::appendRecords(cifStr_, corState_, v, props);
}

}  // namespace ld
