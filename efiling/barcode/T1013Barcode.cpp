/*
 * Produces the T1013 barcode images: the clock values are stored in the return, map type 6 is run
 * to build the data text, and the encoder turns that text into symbols under a file ID made from
 * the product code and the time.
 */
#include "efiling/barcode/T1013Barcode.h"

#include <chrono>
#include <cstdio>
#include <ctime>

#include "efiling/mapping/MappingEngine.h"
#include "efiling/pdf417/PDF417Barcode.h"
#include "engine/documents/DocumentImpl.h"
#include "helperkit/Misc.h"

namespace ld {

namespace {

std::string twoDigits(int v) {
  char buf[16];
  std::snprintf(buf, sizeof buf, "%02d", v);
  return buf;
}

}  // namespace

BarcodeClockTime BarcodeClockTime::now() {
  const auto clock = std::chrono::system_clock::now();
  const std::time_t secs = std::chrono::system_clock::to_time_t(clock);
  std::tm tm{};
  localtime_r(&secs, &tm);
  // Taken from the same clock reading as the seconds, so the two agree; 987 ms become 98
  // hundredths.
  const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(clock.time_since_epoch()).count() % 1000;
  BarcodeClockTime t;
  t.year = tm.tm_year + 1900;
  t.dayOfYear = tm.tm_yday + 1;
  t.hour = tm.tm_hour;
  t.minute = tm.tm_min;
  t.second = tm.tm_sec;
  t.hundredths = static_cast<int>(ms / 10);
  return t;
}

T1013BarcodeData::T1013BarcodeData(DocumentImpl& doc) : taxReturn_(doc) {
  corState_.setRSeparator("*");
  corState_.setFSeparator("+");
}

std::string T1013BarcodeData::barcodeDataString() {
  ProcessT1013Data();
  return t1013Str_;
}

// The text is appended to t1013Str_, so an object serves one run; barcodeImages creates a new one
// each time.
void T1013BarcodeData::ProcessT1013Data() {
  BaseCIF cif(corState_);
  MappingEngine engine(&taxReturn_, &cif, 6);
  ProcessCurrentDataAndTime();  // the map's scripts read the two values
  engine.MapDocuments();
  t1013Str_ += cif.CIFString();
  t1013Str_ += "EOD";
}

void T1013BarcodeData::ProcessCurrentDataAndTime() { ProcessCurrentDataAndTime(BarcodeClockTime::now()); }

// The hundredths are padded to three digits, so 14:05:09 and 98 hundredths give "140509098".
std::string T1013BarcodeData::currentTimeText(const BarcodeClockTime& t) {
  return twoDigits(t.hour) + twoDigits(t.minute) + twoDigits(t.second) +
         Misc::padLeft(twoDigits(t.hundredths), U'0', 3);
}

// The day of the year becomes the decimals: day 45 of 2024 is 2024.045, printed as "2024.045000".
std::string T1013BarcodeData::julianDateText(const BarcodeClockTime& t) {
  char julian[64];
  std::snprintf(julian, sizeof julian, "%f", t.year + t.dayOfYear / 1000.0);
  return julian;
}

void T1013BarcodeData::ProcessCurrentDataAndTime(const BarcodeClockTime& t) {
  taxReturn_.setSystemValue("CurrentTime", currentTimeText(t));
  taxReturn_.setSystemValue("JulianDate", julianDateText(t));
}

std::string T1013Barcode::DCBFileID() { return DCBFileID(BarcodeClockTime::now()); }

// At 14:05 a product code starting with "AB" gives "3AB1405".
std::string T1013Barcode::DCBFileID(const BarcodeClockTime& t) {
  return "3" + Misc::substring(taxReturn_.systemText("ProductCode"), 0, 2) + twoDigits(t.hour) +
         twoDigits(t.minute);
}

std::vector<PDF417Image> T1013Barcode::barcodeImages() {
  std::string data;
  {
    T1013BarcodeData d(taxReturn_);
    data = d.barcodeDataString();
  }
  PDF417Barcode encoder;
  // The ID has to be set before the encoding call, which produces the finished symbols.
  encoder.setMacroDCBFileID(DCBFileID());
  return encoder.GetPDF417BarcodeFromString(data);
}

}  // namespace ld
