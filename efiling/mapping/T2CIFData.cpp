/*
 * Turns a return into the records to be filed, as UTF-8 text limited to what Latin-1 can hold.
 * Both writers take the same path: runT2Map checks form coverage, walks the map into a BaseCIF and
 * gathers the failures, transliterateForCor then replaces typographic characters, and the "EOD"
 * terminator follows. Problems collect in one vector along the way instead of ending the work, so
 * the caller gets them together in a single CorGenerationError. Text and CORState live as long as
 * the object, so a second run would add to the first.
 */
#include "efiling/mapping/T2CIFData.h"

#include <cstdio>
#include <iostream>

#include "efiling/mapping/MapFile.h"
#include "engine/runtime/ServiceContainer.h"
#include "helperkit/Utf8.h"

namespace ld {

namespace {

std::string joinProblems(const std::vector<std::string>& problems) {
  std::string s = "The corporation internet filing text could not be made:";
  for (const auto& p : problems) s += "\n" + p;
  return s;
}

// The plain form of a typographic character; nullptr for any other character.
const char* plainForm(char32_t cp) {
  // Primes count as quotes and the minus sign U+2212 as a hyphen. The ellipsis grows to three
  // characters, so the output can hold more characters than the input.
  switch (cp) {
    case 0x2018: case 0x2019: case 0x201A: case 0x201B: case 0x2032: return "'";
    case 0x201C: case 0x201D: case 0x201E: case 0x201F: case 0x2033: return "\"";
    case 0x2010: case 0x2011: case 0x2012: case 0x2013: case 0x2014: case 0x2015: case 0x2212: return "-";
    case 0x2026: return "...";
    case 0x00A0: case 0x2002: case 0x2003: case 0x2004: case 0x2005: case 0x2006: case 0x2007:
    case 0x2008: case 0x2009: case 0x200A: case 0x202F: return " ";
    default: return nullptr;
  }
}

std::string codePoint(int cp) {
  // "U+", at most eight hex digits and the closing null need 11 bytes, so 16 are enough.
  char buf[16];
  std::snprintf(buf, sizeof buf, "U+%04X", static_cast<unsigned>(cp));
  return buf;
}

// Line code of the record that starts at offset `start` of text: its leading digits.
std::string lineCodeAt(std::string_view text, size_t start) {
  size_t i = start;
  while (i < text.size() && i - start < 4 && text[i] >= '0' && text[i] <= '9') ++i;
  return std::string(text.substr(start, i - start));
}

}  // namespace

// The base class is built before problems_, so joinProblems reads the list before it is moved
// from.
CorGenerationError::CorGenerationError(std::vector<std::string> problems)
    : std::runtime_error(joinProblems(problems)), problems_(std::move(problems)) {}

std::string transliterateForCor(std::string_view utf8, std::vector<std::string>* problems) {
  std::string out;
  out.reserve(utf8.size());
  size_t record = 1, recordStart = 0;
  for (const auto& ch : utf8::decode(utf8)) {
    if (ch.cp == '\n') {
      out += '\n';
      ++record;
      // The newline is a single byte, so the next record begins right after it. lineCodeAt reads
      // from this offset when a problem is reported.
      recordStart = ch.offset + 1;
      continue;
    }
    // U+00A0 lies inside Latin-1 but is held back here, so that plainForm can turn it into an
    // ordinary blank.
    if (ch.cp >= 0 && ch.cp <= 0xFF && ch.cp != 0xA0) {
      out.append(utf8.substr(ch.offset, ch.length));
      continue;
    }
    if (ch.cp > 0) {
      if (const char* plain = plainForm(static_cast<char32_t>(ch.cp))) {
        out += plain;
        continue;
      }
    }
    // With a null list the character is still kept in the text, but goes unreported.
    if (problems) {
      std::string what = ch.cp < 0 ? std::string("a byte that is not UTF-8") : "character " + codePoint(ch.cp);
      problems->push_back("record " + std::to_string(record) + " (line " + lineCodeAt(utf8, recordStart) +
                          "): " + what + " cannot be written in the filing file");
    }
    out.append(utf8.substr(ch.offset, ch.length));
  }
  return out;
}

std::string latin1FromUtf8(std::string_view utf8) {
  std::string out;
  out.reserve(utf8.size());
  for (const auto& ch : utf8::decode(utf8))
    out += ch.cp >= 0 && ch.cp <= 0xFF ? static_cast<char>(static_cast<unsigned char>(ch.cp)) : '?';
  return out;
}

// A return holding a form whose part of the map is not built yet would be filed without it.
static void checkFormsCovered(ScriptDocument* doc, std::vector<std::string>& problems) {
  // Registration adds the provider of the year's maps to the registry, so it has to come before
  // the lookup.
  registerYearMaps();
  auto map = std::dynamic_pointer_cast<MapClass>(
      ClassRegistry::shared().find(ServiceContainer::formatClassNameForYear("T2CIF")));
  // A missing map is reported by runT2Map after the engine run; a message here would name the same
  // problem twice.
  if (!map) return;
  const auto forms = formsWithoutTopGroup(map->definition(), doc);
  if (forms.empty()) return;
  std::string names;
  for (size_t i = 0; i < forms.size(); ++i) names += (i ? ", " : "") + forms[i];
  problems.push_back("the filing map does not cover the form" + std::string(forms.size() == 1 ? " " : "s ") +
                     names + " of this return yet; a filing without " +
                     (forms.size() == 1 ? "it" : "them") + " would be incomplete");
}

std::string runT2Map(ScriptDocument* doc, CORState& state, std::vector<std::string>& problems) {
  checkFormsCovered(doc, problems);
  BaseCIF cif(state);
  MappingEngine engine(doc, &cif, MappingEngine::kT2CIF);
  engine.MapDocuments();
  if (!engine.mapFound()) problems.push_back(missingMapProblem(ServiceContainer::formatClassNameForYear("T2CIF")));
  for (const auto& f : engine.failures()) problems.push_back("map node " + f.node + ": " + f.message);
  return cif.CIFString();
}

void T2CIFData::processCIF() {
  std::string records = runT2Map(lhsDoc_, corState_, problems_);
  dotCorStr_ += transliterateForCor(records, &problems_);
  dotCorStr_ += "EOD";
}

std::string T2CIFData::dotCorString() {
  if (!done_) {
    // Set before the run so that later calls reuse the text; running again would append the
    // records and "EOD" a second time.
    done_ = true;
    processCIF();
  }
  // The problems are not cleared, so a later call on the same object throws again.
  if (!problems_.empty()) throw CorGenerationError(problems_);
  return dotCorStr_;
}

void T2BarcodeData::processT2BC() {
  std::string records = runT2Map(lhsDoc_, corState_, problems_);
  t2BCStr_ += transliterateForCor(records, &problems_);
}

std::string T2BarcodeData::t2BarcodeString() {
  if (!done_) {
    done_ = true;
    processT2BC();
    // Without this test an empty return would answer a lone terminator instead of the empty text.
    // The ".cor" text differs: it ends in "EOD" even when it has no records.
    if (!t2BCStr_.empty()) t2BCStr_ += "EOD" + corState_.RSeparator();
  }
  if (!problems_.empty()) throw CorGenerationError(problems_);
  return t2BCStr_;
}

}  // namespace ld
