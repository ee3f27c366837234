#pragma once
// The Alberta return summary pages (form "AT_RSI"): one line per coded value of the
// corporation's Alberta forms, made by running the Alberta map (map type 0) over a return,
// sorted per form occurrence and laid out 29 lines to a copy of "AT_RSI".
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "efiling/mapping/MappingEngine.h"

namespace ld {

class DocumentImpl;
class RSIPage;
using RSIPagePtr = std::shared_ptr<RSIPage>;

// The layout constants and the counters of one run.
class RSIState {
public:
  RSIState() = default;  // init

  const std::string& lastSegment() const { return lastSegment_; }
  const std::string& lineDelimiter() const { return lineDelimiter_; }
  const std::string& fieldSeparator() const { return fieldSeparator_; }
  const std::string& curFormID() const { return curFormID_; }
  void setCurFormID(const std::string& id) { curFormID_ = id; }
  int totalFieldWidth() const { return totalFieldWidth_; }
  int lineIDWidth() const { return lineIDWidth_; }
  const std::vector<RSIPagePtr>& rsiPageList() const { return rsiPageList_; }
  // The page set that receives lines; null before the first form record.
  const RSIPagePtr& currentRsiPage() const { return currentRsiPage_; }

  // The stored counts, 0 when there is none.
  int seqNumberForField(const std::string& lineNumber) const;
  int seqNumberForForm(const std::string& formNumber) const;
  // A missing count becomes 2, an existing one grows by 1.
  void incrementSeqNumberForField(const std::string& lineNumber);
  // A missing count becomes 1, an existing one grows by 1.
  void incrementSeqNumberForForm(const std::string& formNumber);
  void resetFieldSQN() { fieldSequenceNo_.clear(); }
  // Appends a new empty page set and makes it current.
  void startPage();

private:
  std::string lastSegment_;
  std::string lineDelimiter_ = "##";
  std::string fieldSeparator_ = "     ";
  std::string curFormID_ = "000";
  int totalFieldWidth_ = 68;
  int rsiPageNo_ = 0;
  int lineIDWidth_ = 11;
  std::vector<RSIPagePtr> rsiPageList_;
  RSIPagePtr currentRsiPage_;
  std::map<std::string, int> formSequenceNo_;
  std::map<std::string, int> fieldSequenceNo_;
};

// One summary line: its display lines, the first with the identifier.
class RSILine {
public:
  RSILine(const std::string& lineNumber, const std::string& value, bool sequenced, const RSIState& state);

  // The display lines of a value: identifier, separator and the value with its blanks
  // doubled, wrapped at blanks into continuation lines of at most 68 characters.
  static std::vector<std::string> formattedSegments(const std::string& lineNumber,
                                                                      const std::string& value, bool sequenced,
                                                                      const RSIState& state);

  // Orders by the first display lines, byte by byte.
  bool compare(const RSILine& other) const { return firstLine() < other.firstLine(); }
  std::string firstLine() const { return subLines_.empty() ? std::string() : subLines_.front(); }
  const std::vector<std::string>& subLines() const { return subLines_; }

private:
  std::vector<std::string> subLines_;
};
using RSILinePtr = std::shared_ptr<RSILine>;

// The summary lines of one form occurrence; may fill several copies of the form.
class RSIPage {
public:
  RSIPage() = default;  // init
  void addLine(RSILinePtr line);
  int lineCount() const { return count_; }
  // The display line at the index; the empty text when out of range.
  std::string rsiLineAtIndex(int index) const;
  void sortRSILines();
  const std::vector<std::string>& rsiSortedLines() const { return rsiSortedLines_; }

private:
  std::vector<RSILinePtr> rsiLines_;
  std::vector<std::string> rsiSortedLines_;
  int count_ = 0;
};

class RSISegment {
public:
  RSISegment() = default;
  // Makes the summary line of one mapped value and adds it to the current page set.
  static void addValueLine(RSIState& state, const TaxValuePtr& value, const PropertyDict& props);
  // A text starting with a negative whole number becomes "**" and its digits.
  static std::string handleNegativeRSIVal(const std::string& text);
  // A line number that can give a line: 1 to 4 characters, beginning with a whole number.
  static bool isRSILineNumber(const std::string& lineNumber);
};

// The output document of map type 0.
class RSIDoc : public MappingOutput {
public:
  RSIDoc() : rsiState_(std::make_shared<RSIState>()) {}  // init
  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& properties) override;
  const std::vector<RSIPagePtr>& rsiPageList() const { return rsiState_->rsiPageList(); }
  RSIState& rsiState() { return *rsiState_; }

private:
  std::shared_ptr<RSIState> rsiState_;
};

// One generation of the summary pages of a return.
class AT1_RSI {
public:
  explicit AT1_RSI(DocumentImpl& currentReturn);

  // Runs the map, sorts and lays out the lines. Every failed map node is logged and kept in
  // failures(); the lines of the other nodes are still written. When the map cannot be found
  // or loaded, the pages are left as they are (their lines would be lost, not answered).
  void generateRSI();
  static void sortRSIPages(const std::vector<RSIPagePtr>& pages);
  void populateATRSI(const std::vector<RSIPagePtr>& pages);
  void includeRequiredCopies(const std::string& form, int wanted);

  const std::string& rsiPageName() const { return rsiPageName_; }
  int maxRSILines() const { return maxRSILines_; }
  // The failures of the last generation, each "map node <name>: <message>", a map failure, or
  // the forms of the return whose lines the map does not have yet.
  const std::vector<std::string>& failures() const { return failures_; }

private:
  DocumentImpl& currentReturn_;
  std::string rsiPageName_ = "AT_RSI";
  int maxRSILines_ = 29;
  std::vector<std::string> failures_;
};

// Plugs the generation into the barcode item of every return (image index 9998 and above), and
// registers the year's maps (registerYearMaps).
void registerAlbertaPages();

}  // namespace ld
