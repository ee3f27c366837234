#pragma once
// Line-code records of a corporation internet filing: form records, field records (with
// sequence numbers for repeated lines) and the records of a notes text.
#include <map>
#include <string>

#include "efiling/mapping/MappingEngine.h"

namespace ld {

// The value text of a record with every control character (C0, DEL, and U+0080 to U+009F of
// the UTF-8 text) written as a blank, CR LF as one blank: a line end or a separator inside a
// value would otherwise end its record or line early.
std::string blankControlCharacters(const std::string& value);

// The separators and sequence counters of one text.
class CORState {
public:
  CORState() = default;
  const std::string& RSeparator() const { return rSeparator_; }
  void setRSeparator(const std::string& s) { rSeparator_ = s; }
  const std::string& FSeparator() const { return fSeparator_; }
  void setFSeparator(const std::string& s) { fSeparator_ = s; }

  int FormSQN(const std::string& lineCode) const;
  void IncrementFormSQN(const std::string& lineCode) { ++formSequenceNo_[lineCode]; }
  int FieldSQN(const std::string& lineCode) const;
  void IncrementFieldSQN(const std::string& lineCode) { ++fieldSequenceNo_[lineCode]; }
  void ResetFieldSQN() { fieldSequenceNo_.clear(); }

private:
  std::string rSeparator_ = "\n";
  std::string fSeparator_ = "\x1d";
  std::map<std::string, int> formSequenceNo_;
  std::map<std::string, int> fieldSequenceNo_;
};

class CIFSegment {
public:
  // Appends the records of one element to text.
  static void appendRecords(std::string& text, CORState& state, const TaxValuePtr& value,
                            const PropertyDict& props);
  static std::string formattedSegment(const std::string& lineCode, const std::string& value,
                                      bool sequenced, CORState& state);
  static std::string gifiNotesRecords(const std::string& lineCode, const std::string& notes,
                                      const std::string& length, CORState& state);
  static std::string gifiNoteRecords(const std::string& lineCode, const std::string& line,
                                     int length, CORState& state);
  // The value text by "LineType", "Length" and "AllowNegatives".
  static std::string formattedValue(const TaxValuePtr& value, const PropertyDict& props);
  // A line code that gives a record: one to four decimal digits.
  static bool isRecordLineCode(const std::string& lineCode);
};

// The output document of a ".cor" run: decides which elements give records and collects them.
class BaseCIF : public MappingOutput {
public:
  explicit BaseCIF(CORState& state) : corState_(state) {}

  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& properties) override;
  // A nil value is replaced by the text of "ProcessScript", "ValueScript" or "Value".
  static TaxValuePtr valueOrScriptText(const TaxValuePtr& value, const PropertyDict& props);
  const std::string& CIFString() const { return cifStr_; }

private:
  std::string cifStr_;
  CORState& corState_;
};

}  // namespace ld
