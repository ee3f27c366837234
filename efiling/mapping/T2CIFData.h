#pragma once
// The ".cor" text of a return and the records of its T2 barcode, each made by one run of
// the T2 map over the return.
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "efiling/mapping/CorRecords.h"

namespace ld {

// The text could not be made as it must be filed: a map node failed, the map is missing,
// or the text holds characters the file encoding cannot write. problems() says which.
class CorGenerationError : public std::runtime_error {
public:
  explicit CorGenerationError(std::vector<std::string> problems);
  const std::vector<std::string>& problems() const { return problems_; }

private:
  std::vector<std::string> problems_;
};

// The ".cor" file is Latin-1. Typographic characters outside it are written as their plain
// forms (curly quotes as straight ones, dashes as "-", the ellipsis as "...", non-breaking
// and other spaces as a blank); any other character outside Latin-1, and bytes that are no
// UTF-8, are reported in problems (by record number, line code and code point) and left in
// the text.
std::string transliterateForCor(std::string_view utf8, std::vector<std::string>* problems);
// UTF-8 text of Latin-1 characters only (as transliterateForCor leaves it) to Latin-1 bytes;
// a character outside Latin-1 becomes "?".
std::string latin1FromUtf8(std::string_view utf8);

class T2CIFData {
public:
  explicit T2CIFData(ScriptDocument* doc) : lhsDoc_(doc) {}

  // The records and "EOD" (UTF-8, Latin-1 characters only). Throws CorGenerationError
  // instead of answering a text that is incomplete or cannot be encoded.
  std::string dotCorString();
  // The same text as the bytes of the ".cor" file (Latin-1).
  std::string dotCorLatin1() { return latin1FromUtf8(dotCorString()); }
  // One engine run; appends the records and "EOD" and collects the problems.
  void processCIF();
  const std::vector<std::string>& problems() const { return problems_; }

private:
  ScriptDocument* lhsDoc_;
  std::string dotCorStr_;
  CORState corState_;
  std::vector<std::string> problems_;
  bool done_ = false;
};

class T2BarcodeData {
public:
  explicit T2BarcodeData(ScriptDocument* doc) : lhsDoc_(doc) {}

  // The records, "EOD" and the record separator; the empty text when no record was written.
  // Throws CorGenerationError like T2CIFData.
  std::string t2BarcodeString();
  void processT2BC();
  const std::vector<std::string>& problems() const { return problems_; }

private:
  CORState corState_;
  ScriptDocument* lhsDoc_;
  std::string t2BCStr_;
  std::vector<std::string> problems_;
  bool done_ = false;
};

// One engine run of the T2 map into a BaseCIF over state; answers the records and adds the
// run's problems (failed nodes, a missing map).
std::string runT2Map(ScriptDocument* doc, CORState& state, std::vector<std::string>& problems);

}  // namespace ld
