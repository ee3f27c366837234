#pragma once
// The T1013 barcode of a personal return: line-number records of the map "BarcodeT1013"
// ending in "*", sequence numbers after "+", then "EOD".
#include <string>
#include <vector>

#include "efiling/mapping/CorRecords.h"
#include "efiling/pdf417/BCDrawing.h"

namespace ld {

class DocumentImpl;

// A local time as the barcode data writes it.
struct BarcodeClockTime {
  int year = 0;
  int dayOfYear = 0;  // 1 for the 1st of January
  int hour = 0;
  int minute = 0;
  int second = 0;
  int hundredths = 0;
  static BarcodeClockTime now();
};

class T1013BarcodeData {
public:
  explicit T1013BarcodeData(DocumentImpl& doc);
  // One map run's records, then "EOD".
  std::string barcodeDataString();
  void ProcessT1013Data();
  // Writes "CurrentTime" (HHmmss and the hundredths padded to three) and "JulianDate".
  void ProcessCurrentDataAndTime();
  void ProcessCurrentDataAndTime(const BarcodeClockTime& t);
  static std::string currentTimeText(const BarcodeClockTime& t);
  static std::string julianDateText(const BarcodeClockTime& t);

private:
  DocumentImpl& taxReturn_;
  CORState corState_;
  std::string t1013Str_;
};

class T1013Barcode {
public:
  explicit T1013Barcode(DocumentImpl& doc) : taxReturn_(doc) {}
  // One image per symbol; PDF417Error when the encoder fails.
  std::vector<PDF417Image> barcodeImages();
  // "3", the first two characters of "ProductCode", the time "HHmm".
  std::string DCBFileID();
  std::string DCBFileID(const BarcodeClockTime& t);

private:
  DocumentImpl& taxReturn_;
};

}  // namespace ld
