#pragma once
// Records and names shared by the saved return file and its callers.
#include <cstdint>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace ld {

// One entry of a cell schedule.
struct EntryDesc {
  std::string desc;
  double amount = 0;
  bool operator==(const EntryDesc&) const = default;
};

// A schedule of entries under one cell.
struct CommonSchedule {
  std::string summary;
  std::vector<EntryDesc> listScheduleEntries;
  bool operator==(const CommonSchedule&) const = default;
};

// What a cell hands to the saving cursor and takes back from the loading
// cursor: items[0] the value text, items[1] the override code ("0" not
// overridden, "1" overridden, "2" overridden through a link), and an optional
// schedule as a third entry.
struct ElementData {
  std::vector<std::string> items;
  std::shared_ptr<CommonSchedule> schedule;

  ElementData() = default;
  ElementData(std::string value, std::string overrideCode) : items{std::move(value), std::move(overrideCode)} {}

  const std::string& value() const { return item(0); }
  const std::string& overrideCode() const { return item(1); }
  // Number of entries, the schedule included.
  std::size_t count() const { return items.size() + (schedule ? 1 : 0); }

  bool operator==(const ElementData& o) const {
    return items == o.items && (schedule ? (o.schedule && *schedule == *o.schedule) : !o.schedule);
  }

 private:
  const std::string& item(std::size_t i) const {
    static const std::string empty;
    return i < items.size() ? items[i] : empty;
  }
};

// Instance key ("0", "1", ...) to whether the interview steps added it.
using AddedThroughStepsMap = std::map<std::string, bool>;
using AddedThroughStepsRef = std::shared_ptr<AddedThroughStepsMap>;
using StringMap = std::map<std::string, std::string>;

// A raw byte block that owns a copy of its bytes.
class Bytes {
 public:
  Bytes() = default;
  Bytes(const void* data, int32_t length) { assign(data, length); }
  void assign(const void* data, int32_t length) {
    const auto* p = static_cast<const unsigned char*>(data);
    buffer_.assign(p, p + (length > 0 ? length : 0));
  }
  const unsigned char* buffer() const { return buffer_.data(); }
  int32_t length() const { return static_cast<int32_t>(buffer_.size()); }
  void setBuffer(std::vector<unsigned char> b) { buffer_ = std::move(b); }

 private:
  std::vector<unsigned char> buffer_;
};

// A broken rule of the cursors: names the operation and the source file.
class InternalConsistencyError : public std::logic_error {
 public:
  InternalConsistencyError(std::string operation, std::string file, std::string description)
      : std::logic_error(operation + " (" + file + "): " + (description.empty() ? "internal inconsistency" : description)),
        operation_(std::move(operation)), file_(std::move(file)), description_(std::move(description)) {}
  const std::string& operation() const { return operation_; }
  const std::string& file() const { return file_; }
  const std::string& description() const { return description_; }

 private:
  std::string operation_, file_, description_;
};

// The message shown for a file that cannot be taken as a saved return.
inline constexpr char kDamagedFileMessage[] = "this file is damaged or is not a return file";

// Opening a file failed; what() is a message the caller can show.
class ReturnFileError : public std::runtime_error {
 public:
  enum class Kind { Damaged, Unreadable };
  ReturnFileError(Kind kind, const std::string& message) : std::runtime_error(message), kind_(kind) {}
  static ReturnFileError damaged() { return ReturnFileError(Kind::Damaged, kDamagedFileMessage); }
  Kind kind() const { return kind_; }

 private:
  Kind kind_;
};

// Header codes: the filing-status values kept in a return's environment.
using TaxHeaderCode = int32_t;
inline constexpr TaxHeaderCode thSin = 0;
inline constexpr TaxHeaderCode thFirstName = 1;
inline constexpr TaxHeaderCode thLastName = 2;
inline constexpr TaxHeaderCode thDOB = 3;
inline constexpr TaxHeaderCode thLastModified = 4;
inline constexpr TaxHeaderCode thEFileStatus = 5;
inline constexpr TaxHeaderCode thSENDMessages = 6;
inline constexpr TaxHeaderCode thSENDDate = 7;
inline constexpr TaxHeaderCode thSENDTime = 8;
inline constexpr TaxHeaderCode thBatchNo = 9;
inline constexpr TaxHeaderCode thPreparerEFilerNo = 10;
inline constexpr TaxHeaderCode thTransmitterEFilerNo = 11;
inline constexpr TaxHeaderCode thEFileConfNumber = 12;
inline constexpr TaxHeaderCode thDCN = 13;
inline constexpr TaxHeaderCode thEFileTransmitDate = 14;
inline constexpr TaxHeaderCode thEFileTransmitTime = 15;
inline constexpr TaxHeaderCode thEFileReceiveDate = 16;
inline constexpr TaxHeaderCode thEFileReceiveTime = 17;
inline constexpr TaxHeaderCode thEFileErrorClueMessages = 18;
inline constexpr TaxHeaderCode thAck151 = 19;
inline constexpr TaxHeaderCode thAck864 = 20;
inline constexpr TaxHeaderCode thAck997 = 21;
inline constexpr TaxHeaderCode thEFileResult = 22;
inline constexpr TaxHeaderCode thEOLPlusOrEOL = 23;
inline constexpr TaxHeaderCode thCVIndicator = 24;
inline constexpr TaxHeaderCode thEFileStatusOverridden = 25;
inline constexpr TaxHeaderCode thEFileValid = 26;
inline constexpr TaxHeaderCode thFileName = 27;
inline constexpr TaxHeaderCode thT1013BatchNo = 100;
inline constexpr TaxHeaderCode thT1013UDN = 101;
inline constexpr TaxHeaderCode thT1013Status = 102;
inline constexpr TaxHeaderCode thT1013TransmitDate = 103;
inline constexpr TaxHeaderCode thT1013TransmitTime = 104;
inline constexpr TaxHeaderCode thT1013ReceiveDate = 105;
inline constexpr TaxHeaderCode thT1013ReceiveTime = 106;
inline constexpr TaxHeaderCode thT1013ErrorClueMessages = 107;
inline constexpr TaxHeaderCode thT1013Result = 108;
inline constexpr TaxHeaderCode thT1013Valid = 109;
inline constexpr TaxHeaderCode thT1013StatusOverridden = 110;

// Status words stored under some of the header names.
inline constexpr char EFileStatus_Transmitted[] = "Transmitted";
inline constexpr char T1013Status_Transmitted[] = "Transmitted";
inline constexpr char EFileStatus_Accepted[] = "Accepted";
inline constexpr char T1013Status_Accepted[] = "Accepted";
inline constexpr char EFileStatus_Rejected[] = "Rejected";
inline constexpr char T1013Status_Rejected[] = "Rejected";
inline constexpr char EFileStatus_Eligible[] = "Eligible";
inline constexpr char T1013Status_Eligible[] = "Eligible";
inline constexpr char EFileStatus_NotEligible[] = "NotEligible";
inline constexpr char T1013Status_NotEligible[] = "NotEligible";
inline constexpr char EFileStatus_NotApplicable[] = "NotApplicable";
inline constexpr char T1013Status_NotApplicable[] = "NotApplicable";
inline constexpr char EFileStatus_Error[] = "Error";
inline constexpr char T1013Status_Error[] = "Error";
inline constexpr char EFileValidityStatus_Valid[] = "Valid";
inline constexpr char T1013ValidityStatus_Valid[] = "Valid";
inline constexpr char EFileValidityStatus_NotValid[] = "NotValid";
inline constexpr char T1013ValidityStatus_NotValid[] = "NotValid";
inline constexpr char EOLPlusOrEOL_EOL[] = "EOL";
inline constexpr char EOLPlusOrEOL_EOLPlus[] = "EOLPlus";

}  // namespace ld
