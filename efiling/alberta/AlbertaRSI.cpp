/*
 * Builds the text lines of the Alberta summary form and writes them into its copies. The mapping
 * engine hands values one at a time to RSIDoc, which opens a new RSIPage at each form record and
 * turns the field values after it into RSILine objects on that page. RSIState, shared through the
 * run, holds the current page, the form code and the field counters, so the result depends on the
 * order of delivery: a field that comes before the first form record has no page and gives no
 * line. AT1_RSI then sorts each page, fits the number of form copies to the lines and fills the
 * cells.
 */
#include "efiling/alberta/AlbertaRSI.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "efiling/barcode/BarcodeItem.h"
#include "efiling/mapping/CorRecords.h"
#include "efiling/mapping/MapFile.h"
#include "engine/documents/DocumentImpl.h"
#include "engine/runtime/ClassRegistry.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/Misc.h"
#include "foundation/Log.h"

namespace ld {

namespace {

std::string prop(const PropertyDict& props, const char* key) {
  auto it = props.find(key);
  return it == props.end() ? std::string() : it->second;
}

bool flag(const PropertyDict& props, const char* key) { return isTrueFlag(prop(props, key)); }

// The value's text as the records see it: a NO counts as "0", no value as empty.
std::string recordText(const TaxValuePtr& value) {
  if (!value || value->isNil()) return std::string();
  if (value->isBool()) return value->boolValue() ? value->stringValue() : std::string("0");
  return value->stringValue();
}

// Only the blank character is doubled. Callers measure widths after this step, since "North Ltd"
// grows from 9 to 10 characters.
std::string doubleBlanks(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (char c : text) {
    out += c;
    if (c == ' ') out += ' ';
  }
  return out;
}

}  // namespace

// ---- RSIState -------------------------------------------------------------------------

int RSIState::seqNumberForField(const std::string& lineNumber) const {
  auto it = fieldSequenceNo_.find(lineNumber);
  return it == fieldSequenceNo_.end() ? 0 : it->second;
}

int RSIState::seqNumberForForm(const std::string& formNumber) const {
  auto it = formSequenceNo_.find(formNumber);
  return it == formSequenceNo_.end() ? 0 : it->second;
}

void RSIState::incrementSeqNumberForField(const std::string& lineNumber) {
  // Starts at 2 because a line without a stored count is printed with number 1; the first
  // increment therefore means that 1 has been used.
  auto [it, added] = fieldSequenceNo_.try_emplace(lineNumber, 2);
  if (!added) ++it->second;
}

void RSIState::incrementSeqNumberForForm(const std::string& formNumber) { ++formSequenceNo_[formNumber]; }

void RSIState::startPage() {
  // The list and the current pointer share one page, so lines added later through the current
  // pointer show up in the list too.
  currentRsiPage_ = std::make_shared<RSIPage>();
  rsiPageList_.push_back(currentRsiPage_);
  ++rsiPageNo_;
}

// ---- RSILine --------------------------------------------------------------------------

RSILine::RSILine(const std::string& lineNumber, const std::string& value, bool sequenced, const RSIState& state) {
  // An empty remainder after wrapping would print as a blank row, so it is dropped. The first
  // segment always holds the identifier and stays.
  for (auto& s : formattedSegments(lineNumber, value, sequenced, state))
    if (!s.empty()) subLines_.push_back(std::move(s));
}

std::vector<std::string> RSILine::formattedSegments(const std::string& lineNumber,
                                                                      const std::string& value, bool /*sequenced*/,
                                                                      const RSIState& state) {
  int seq = state.seqNumberForField(lineNumber);
  if (seq == 0) seq = 1;
  // Form "000", line "065" and number 1 give "##000065001", the 11 characters that lineIDWidth()
  // stands for.
  const std::string id = state.lineDelimiter() + state.curFormID() + lineNumber +
                         Misc::padNumberLeft(static_cast<long long>(seq), U'0', 3);
  // 68 - 11 - 5 leaves 52 characters of value on the first line; continuation lines carry no
  // identifier and use all 68.
  const int firstWidth =
      state.totalFieldWidth() - state.lineIDWidth() - Misc::characterCount(state.fieldSeparator());
  const int width = state.totalFieldWidth();
  const std::string text = doubleBlanks(value);

  std::vector<std::string> out;
  if (Misc::characterCount(text) <= firstWidth) {
    out.push_back(id + state.fieldSeparator() + text);
    return out;
  }
  const std::string chunk = Misc::leadingChunk(text, firstWidth);
  out.push_back(id + state.fieldSeparator() + chunk);
  // Widths are counted in characters but the cut is made in bytes, so this relies on the chunk
  // being an exact prefix of the text. The loop below also needs a chunk that is not empty, or it
  // would not end.
  std::string rest = text.substr(chunk.size());
  while (Misc::characterCount(rest) > width) {
    std::string next = Misc::leadingChunk(rest, width);
    rest = rest.substr(next.size());
    out.push_back(std::move(next));
  }
  out.push_back(rest);
  return out;
}

// ---- RSIPage --------------------------------------------------------------------------

void RSIPage::addLine(RSILinePtr line) {
  if (!line) return;
  rsiSortedLines_.insert(rsiSortedLines_.end(), line->subLines().begin(), line->subLines().end());
  // Counts display lines, not values: a value wrapped over three lines adds 3. The layout into
  // copies is computed from this figure.
  count_ += static_cast<int>(line->subLines().size());
  rsiLines_.push_back(std::move(line));
}

std::string RSIPage::rsiLineAtIndex(int index) const {
  if (index < 0 || index >= count_ || index >= static_cast<int>(rsiSortedLines_.size())) return std::string();
  return rsiSortedLines_[static_cast<size_t>(index)];
}

// Sorts whole values and then flattens them again, so continuation lines stay under their first
// line. Sorting the display lines themselves would scatter them. Values with equal first lines
// keep their order of arrival.
void RSIPage::sortRSILines() {
  std::stable_sort(rsiLines_.begin(), rsiLines_.end(),
                   [](const RSILinePtr& a, const RSILinePtr& b) { return a->compare(*b); });
  rsiSortedLines_.clear();
  for (const auto& l : rsiLines_) rsiSortedLines_.insert(rsiSortedLines_.end(), l->subLines().begin(), l->subLines().end());
  count_ = static_cast<int>(rsiSortedLines_.size());
}

// ---- RSISegment -----------------------------------------------------------------------

std::string RSISegment::handleNegativeRSIVal(const std::string& text) {
  // "-2500" becomes "**2500" and " -0042" becomes "**42". Only the run of digits after the sign is
  // kept.
  size_t i = 0;
  while (i < text.size() && std::isspace(static_cast<unsigned char>(text[i]))) ++i;
  if (i >= text.size() || text[i] != '-') return text;
  ++i;
  size_t start = i;
  while (i < text.size() && std::isdigit(static_cast<unsigned char>(text[i]))) ++i;
  std::string digits = text.substr(start, i - start);
  // Leading zeros go; a text of zeros is not negative. Long digit runs are kept whole.
  size_t nz = digits.find_first_not_of('0');
  // Also taken when no digit follows the sign, so "-" or "-abc" comes back unchanged, as does
  // "-0".
  if (nz == std::string::npos) return text;
  return "**" + digits.substr(nz);
}

// After an optional sign only one digit is required: "065" and "+12" pass, while "+" alone and
// letter codes such as "PITI" do not.
bool RSISegment::isRSILineNumber(const std::string& lineNumber) {
  const int n = Misc::characterCount(lineNumber);
  if (n < 1 || n > 4) return false;
  size_t i = 0;
  if (lineNumber[0] == '+' || lineNumber[0] == '-') i = 1;
  return i < lineNumber.size() && std::isdigit(static_cast<unsigned char>(lineNumber[i]));
}

void RSISegment::addValueLine(RSIState& state, const TaxValuePtr& value, const PropertyDict& props) {
  const std::string text =
      blankControlCharacters(handleNegativeRSIVal(CIFSegment::formattedValue(value, props)));
  // Trimmed the same way as in RSIDoc::setValueWithProperties, so that both advance the same
  // counter for a line.
  const std::string lineNumber = Misc::trim(prop(props, XMPropsElement::LineNumber), U' ');
  if (!isRSILineNumber(lineNumber)) return;
  const bool sequenced = flag(props, XMPropsElement::Sequenced);
  if (prop(props, XMPropsElement::SegmentType) != "FieldSegment") return;
  if (const auto& page = state.currentRsiPage())
    page->addLine(std::make_shared<RSILine>(lineNumber, text, sequenced, state));
  // Advanced only after the line is built, which must still show the current number. A value that
  // is not sequenced leaves the counter alone, so a row number and the sequenced name after it can
  // share "##006030001".
  if (sequenced) state.incrementSeqNumberForField(lineNumber);
}

// ---- RSIDoc ---------------------------------------------------------------------------

void RSIDoc::setValueWithProperties(const std::string& /*page*/, int /*instance*/,
                                    const std::string& /*element*/,
                                    const TaxValuePtr& value, const PropertyDict& props) {
  auto seg = props.find(XMPropsElement::SegmentType);
  if (seg == props.end()) return;
  RSIState& state = *rsiState_;
  // A form record produces no line itself. It sets the code for the identifiers that follow, and
  // clearing the field counters makes each occurrence of a form number its lines from 001 again.
  if (seg->second == "FormSegment") {
    const std::string formID = prop(props, XMPropsElement::LineNumber);
    state.setCurFormID(formID);
    state.startPage();
    state.incrementSeqNumberForForm(formID);
    state.resetFieldSQN();
    return;
  }
  // These are written whatever their value, so they must be handled before the test for zero and
  // empty below; a mandatory amount of 0 gives a line such as "##001001001     0".
  if (flag(props, XMPropsElement::MandatoryItem) || prop(props, XMPropsElement::LineType) == "YesButton") {
    RSISegment::addValueLine(state, value, props);
    return;
  }
  const std::string text = recordText(value);
  // A no-date is no value, as in the ".cor" records: it would make a line without one.
  const bool noDate = text.rfind("1800.00", 0) == 0 && prop(props, XMPropsElement::LineType).rfind("Date", 0) == 0;
  if (text == "0" || text.empty() || noDate) {
    // A skipped table cell still uses up its number, which keeps the columns of a row aligned: if
    // the first associate has no account number, the second one's is still "##009230002".
    if (flag(props, XMPropsElement::LoopTableField) && props.count(XMPropsElement::LineNumber))
      state.incrementSeqNumberForField(Misc::trim(prop(props, XMPropsElement::LineNumber), U' '));
    return;
  }
  RSISegment::addValueLine(state, value, props);
}

// ---- AT1_RSI --------------------------------------------------------------------------

AT1_RSI::AT1_RSI(DocumentImpl& currentReturn) : currentReturn_(currentReturn) {}

void AT1_RSI::generateRSI() {
  failures_.clear();
  std::vector<RSIPagePtr> pages;
  bool mapUsable = true;
  {
    RSIDoc doc;
    MappingEngine engine(&currentReturn_, &doc, MappingEngine::kAlbertaReturn);
    engine.MapDocuments();
    if (!engine.mapFound()) {
      failures_.push_back(missingMapProblem(ServiceContainer::formatClassNameForYear("AT_RSI_")));
      mapUsable = false;
    }
    for (const auto& f : engine.failures()) {
      // A failure under this name concerns the map as a whole and stops the rewrite; a failure of
      // a single node is only reported.
      if (f.node == "(map)") {
        failures_.push_back(f.message);
        mapUsable = false;
      } else {
        failures_.push_back("map node " + f.node + ": " + f.message);
      }
    }
    // Copies the shared pointers, so the pages outlive the document that ends with this block.
    pages = doc.rsiPageList();
  }
  if (mapUsable) {
    // Forms whose lines the map does not have yet: the pages are written, incomplete.
    auto map = std::dynamic_pointer_cast<MapClass>(
        ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("AT_RSI_")));
    if (map) {
      const auto forms = formsWithoutTopGroup(map->definition(), &currentReturn_);
      std::string names;
      for (size_t i = 0; i < forms.size(); ++i) names += (i ? ", " : "") + forms[i];
      if (!forms.empty())
        failures_.push_back("the summary map does not cover the form" + std::string(forms.size() == 1 ? " " : "s ") +
                            names + " of this return yet; the summary lacks " +
                            (forms.size() == 1 ? "its" : "their") + " lines");
    }
  }
  for (const auto& f : failures_) logger("alberta").warn("Alberta summary pages: {}", f);
  if (!mapUsable) {
    logger("alberta").warn("Alberta summary pages: form AT_RSI left as it was");
    return;
  }
  sortRSIPages(pages);
  populateATRSI(pages);
}

void AT1_RSI::sortRSIPages(const std::vector<RSIPagePtr>& pages) {
  for (const auto& p : pages)
    if (p) p->sortRSILines();
}

void AT1_RSI::includeRequiredCopies(const std::string& form, int wanted) {
  const int count = currentReturn_.formInstanceCount(form);
  try {
    if (wanted <= 0) {
      currentReturn_.removeFormByMode(form, 1, true);
    } else if (wanted < count) {
      // Goes from the highest index down, so a removal does not shift the copies still to be
      // removed: from 5 copies to 3, index 4 goes first and then 3.
      for (int i = count - 1; i >= wanted; --i) currentReturn_.removeFormCopy(form, i);
    }
  } catch (const std::exception& e) {
    logger("alberta").warn("Exception while removing form {}: {}", form, e.what());
  }
  try {
    if (wanted > count) {
      currentReturn_.includeForm(form);
      currentReturn_.includeCopies(form, wanted);
    }
  } catch (const std::exception& e) {
    logger("alberta").warn("Exception while including form {}: {}", form, e.what());
  }
}

void AT1_RSI::populateATRSI(const std::vector<RSIPagePtr>& pages) {
  const int per = maxRSILines_;
  int total = 0;
  // Rounds up for each page set, because every set starts on a fresh copy: 29 lines need one copy,
  // 30 need (30 + 28) / 29 = 2. The sum must agree with the copies used in the writing loop below.
  for (const auto& p : pages)
    if (p && p->lineCount() > 0) total += (p->lineCount() + per - 1) / per;
  includeRequiredCopies(rsiPageName_, total);
  if (total == 0) return;

  const PropertyDict none;
  auto put = [&](int instance, const std::string& cell, const std::string& text) {
    currentReturn_.setValueWithProperties(rsiPageName_, instance, cell,
                                          TaxValue::initString(text), none);
  };
  int start = 0;
  for (const auto& p : pages) {
    if (!p || p->lineCount() == 0) continue;
    const int n = p->lineCount();
    const int used = (n + per - 1) / per;
    // Runs to the end of the last copy, not of the lines, so that text from an earlier generation
    // is overwritten with blanks. With 30 lines, k = 29 lands in "rsiLine1" of the second copy and
    // k = 30 to 57 clear the rest.
    for (int k = 0; k < used * per; ++k)
      put(start + k / per, "rsiLine" + std::to_string(k % per + 1), k < n ? p->rsiLineAtIndex(k) : std::string());
    start += used;
  }
  // Copies are numbered through all page sets together, as in "2  of  5".
  for (int m = 0; m < total; ++m)
    put(m, "pageNoOf", std::to_string(m + 1) + "  of  " + std::to_string(total));
}

void registerAlbertaPages() {
  // The year's maps now, so that their readers are in the reference tables before a return opens.
  registerYearMaps();
  // Each call builds its own AT1_RSI, so nothing carries over between returns; its failures list
  // ends with it, leaving the log as their record.
  BarcodeItem::setRSIGenerator([](DocumentImpl& doc) {
    AT1_RSI rsi(doc);
    rsi.generateRSI();
  });
}

}  // namespace ld
