/*
 * Builds the UTF-8 transmission text of a Quebec return and keeps the list of transmission numbers
 * from which the next one is derived. GetDotXmlString first fixes the moment, derives the control
 * number and draws a sequence number; only then do the Process steps append the opening tag, the
 * transmission block, the declaration and the closing tag to dotXmlStr_, in that order. Drawing a
 * number reads the store file into a process-wide list, adds a row and writes the list back. The
 * return's own XML comes from a separate run of the mapping engine and is placed inside the
 * declaration.
 */
#include "efiling/xml/TP1Xml.h"

#include <cstdio>
#include <filesystem>
#include <iostream>
#include <sstream>

#include "engine/functions/DocumentRoles.h"
#include "foundation/AtomicFile.h"
#include "helperkit/DCNGen.h"
#include "options/OptionsMgr.h"
#include "foundation/Log.h"

namespace ld {

namespace {

const char kHeader[] = "LedgerdeskMRQStore 1";

// No value means that nothing was mounted or added yet, which unmountDatabase takes as nothing to
// write; an empty vector is a mounted store without rows.
std::optional<std::vector<EDBRow>>& storeList() {
  static std::optional<std::vector<EDBRow>> list;
  return list;
}

std::optional<std::string>& folderOverride() {
  static std::optional<std::string> folder;
  return folder;
}

// The argument is an unsigned char so that UTF-8 bytes from 0x80 up do not count as control
// characters; they are stored as they are.
bool needsEscape(unsigned char c) { return c == '%' || c == '=' || c == '\t' || c < 0x20 || c == 0x7f; }

// A tab, line break or equals sign inside a value would otherwise be read as a separator by
// decode. An equals sign, 0x3D, becomes "%3D": the high half gives 3, the low half 13, hence D.
std::string escapeField(const std::string& s) {
  static const char hex[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : s) {
    const auto c = static_cast<unsigned char>(ch);
    if (needsEscape(c)) {
      out += '%';
      out += hex[c >> 4];
      out += hex[c & 15];
    } else {
      out += ch;
    }
  }
  return out;
}

int hexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

std::optional<std::string> unescapeField(const std::string& s) {
  std::string out;
  for (std::size_t i = 0; i < s.size(); ++i) {
    if (s[i] != '%') {
      out += s[i];
      continue;
    }
    // Both digits must follow the percent sign: "%3" has size 2 and is refused at i = 0, while
    // "%3D" passes and gives 3 * 16 + 13 = 61, the equals sign.
    if (i + 2 >= s.size()) return std::nullopt;
    const int hi = hexDigit(s[i + 1]), lo = hexDigit(s[i + 2]);
    if (hi < 0 || lo < 0) return std::nullopt;
    out += static_cast<char>(hi * 16 + lo);
    i += 2;
  }
  return out;
}

std::string formatTime(const std::tm& t, const char* pattern) {
  char buf[32];
  const std::size_t n = std::strftime(buf, sizeof buf, pattern, &t);
  return std::string(buf, n);
}

// A counter of decimal digits only; nullopt for anything else (or one too large).
std::optional<long long> readCounter(const std::string& s) {
  // Fifteen digits stay far below the limit of long long, so neither the sum here nor the caller's
  // plus one can overflow.
  if (s.empty() || s.size() > 15) return std::nullopt;
  long long n = 0;
  for (char c : s) {
    if (c < '0' || c > '9') return std::nullopt;
    n = n * 10 + (c - '0');
  }
  return n;
}

}  // namespace

// EDBRow

std::optional<std::string> EDBRow::elementValue(const std::string& column) const {
  auto it = columnValues_.find(column);
  if (it == columnValues_.end()) return std::nullopt;
  return it->second;
}

// EDB

void EDB::setDatabaseFolder(const std::optional<std::string>& folder) { folderOverride() = folder; }

std::string EDB::databasePath() {
  std::string folder;
  if (folderOverride()) {
    folder = *folderOverride();
  } else {
    folder = OptionsMgr::shared().mrqDataBaseFolder();
    if (folder.size() <= 9) folder = OptionsMgr::shared().clientFileFolder();
  }
  return (std::filesystem::path(folder) / "MRQ.edb").string();
}

std::string EDB::encode(const std::vector<EDBRow>& rows) {
  std::string out = std::string(kHeader) + "\n";
  for (const auto& row : rows) {
    out += "row";
    // The map yields the columns in name order, not in the order they were set, so equal rows give
    // equal text.
    for (const auto& [k, v] : row.columnValues()) out += "\t" + escapeField(k) + "=" + escapeField(v);
    out += "\n";
  }
  return out;
}

std::optional<std::vector<EDBRow>> EDB::decode(const std::string& text) {
  std::istringstream in(text);
  std::string line;
  // The comparison is exact; even a carriage return left at the end of the header line refuses the
  // text.
  if (!std::getline(in, line) || line != kHeader) return std::nullopt;
  std::vector<EDBRow> rows;
  while (std::getline(in, line)) {
    if (line.empty()) continue;
    std::vector<std::string> fields;
    std::size_t start = 0;
    for (;;) {
      const auto tab = line.find('\t', start);
      fields.push_back(line.substr(start, tab == std::string::npos ? std::string::npos : tab - start));
      if (tab == std::string::npos) break;
      start = tab + 1;
    }
    if (fields[0] != "row") return std::nullopt;
    EDBRow row;
    // Splitting at raw tabs and at the first equals sign is unambiguous because encode escapes
    // both inside names and values. One bad field refuses the whole text rather than dropping a
    // single row. A column named twice keeps its last value.
    for (std::size_t i = 1; i < fields.size(); ++i) {
      const auto eq = fields[i].find('=');
      if (eq == std::string::npos) return std::nullopt;
      auto key = unescapeField(fields[i].substr(0, eq));
      auto value = unescapeField(fields[i].substr(eq + 1));
      if (!key || !value || key->empty()) return std::nullopt;
      row.setColumnValue(*key, *value);
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

void EDB::mountDatabase() {
  auto& list = storeList();
  // Rows already in memory are discarded here, so each early return below leaves a mounted but
  // empty store.
  list = std::vector<EDBRow>();
  const std::filesystem::path path = databasePath();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) return;
  std::string error;
  auto data = readWholeFile(path, &error);
  if (!data) {
    logger("xml").warn("MRQ store: cannot read {}: {}; numbering starts afresh", path.string(), error);
    return;
  }
  auto rows = decode(*data);
  if (!rows) {
    std::filesystem::path aside = path;
    aside += ".bad";
    // The copy has to be made now, because the next unmountDatabase replaces the original. An
    // earlier ".bad" file is overwritten.
    std::filesystem::copy_file(path, aside, std::filesystem::copy_options::overwrite_existing, ec);
    logger("xml").warn("MRQ store: {} is not a store file; numbering starts afresh{}", path.string(), (ec ? std::string() : "; the file is kept as " + aside.string()));
    return;
  }
  if (!rows->empty()) list = std::move(*rows);
}

void EDB::unmountDatabase() {
  const auto& list = storeList();
  // Without a mounted list the file stays untouched. After a write the list remains in memory, so
  // rows and findRow still answer from it.
  if (!list) return;
  std::string error;
  if (!writeFileAtomically(databasePath(), encode(*list), 0600, &error))
    logger("xml").warn("MRQ store: cannot write {}: {}", databasePath(), error);
}

void EDB::addRow(const std::optional<EDBRow>& row) {
  if (!row) return;
  auto& list = storeList();
  if (!list) list = std::vector<EDBRow>();
  list->push_back(*row);
}

std::optional<EDBRow> EDB::findRow(const std::string& column, const std::string& value) {
  const auto& list = storeList();
  if (!list) return std::nullopt;
  // The oldest matching row wins. A row that lacks the column never matches, not even when the
  // value sought is empty.
  for (const auto& row : *list)
    if (row.elementValue(column) == value) return row;
  return std::nullopt;
}

std::string EDB::nextQuebecSequenceNumber() {
  return nextQuebecSequenceNumber(OptionsMgr::shared().quePreparerNumber());
}

std::string EDB::nextQuebecSequenceNumber(const std::string& preparerNumber) {
  // Taking 4 characters from index 1 needs at least 5: "123456" gives "2345", while "1234" falls
  // back to "0000".
  const std::string prefix = Misc::characterCount(preparerNumber) >= 5
                                 ? Misc::substring(preparerNumber, 1, 4)
                                 : std::string("0000");
  const std::string fresh = prefix + "00001";
  const auto& list = storeList();
  if (!list || list->empty()) return fresh;
  const auto last = list->back().elementValue(EDBElementName::quebecSequenceNo());
  if (!last) return fresh;
  // The first 4 characters of the last number are skipped and the rest is counted on: after
  // "234500041" the counter is 41 and the result ends in "00042". The prefix comes from the
  // current preparer number, so the counter runs on when the preparer changes.
  const auto counter = readCounter(Misc::substring(*last, 4, Misc::characterCount(*last)));
  if (!counter) return fresh;
  return prefix + Misc::padNumberLeft(*counter + 1, U'0', 5);
}

std::vector<EDBRow> EDB::rows() {
  const auto& list = storeList();
  return list ? *list : std::vector<EDBRow>();
}

void EDB::reset() { storeList().reset(); }

// TP1Xml

TP1Xml::TP1Xml(ScriptDocument* document, TP1Settings settings) : lhsDoc_(document), settings_(std::move(settings)) {
  sin_ = systemText("SIN");
}

std::string TP1Xml::systemText(const std::string& name) {
  // The cast gives null both for a null document and for one that does not provide SystemValues,
  // so either case reads as empty text.
  auto* values = dynamic_cast<SystemValues*>(lhsDoc_);
  return values ? values->systemText(name) : std::string();
}

std::string TP1Xml::preparerNumber() const {
  return settings_.preparerNumber ? *settings_.preparerNumber : OptionsMgr::shared().quePreparerNumber();
}

// Only the value is escaped; the tag is written as given and must already be a valid element name.
std::string TP1Xml::xmlElement(const std::string& tag, const std::string& value) {
  return "<" + tag + ">" + xmlEscapeText(value) + "</" + tag + ">";
}

std::string TP1Xml::ApprovalNo() {
  const std::string approval = systemText("QuebecProApprovalNo");
  // Indexes 7 and 8 are needed, hence the minimum of 9: "ABCDEFG12" gives "12". For a shorter text
  // the declaration still carries the element, with no content.
  if (Misc::characterCount(approval) < 9) return {};
  return Misc::substring(approval, 7, 2);
}

std::string TP1Xml::serialNumberText(const std::string& serial, const std::string& preparer) {
  // With serial "12345" and preparer "987654" the padded text is "1111111112345"; its first 6
  // characters give way to the preparer number, leaving "9876541112345".
  const std::string padded = Misc::padLeft(serial, U'1', 13);
  const int n = Misc::characterCount(preparer);
  if (n >= 13) return Misc::substring(preparer, 0, 13);
  return preparer + Misc::substring(padded, n, Misc::characterCount(padded));
}

std::string TP1Xml::NextMRQSequenceNumber() {
  // The store is read again before each draw, so the number follows the last row on file. The row
  // is added only after the number is computed, since the computation looks at the last row.
  EDB::mountDatabase();
  const std::string number = EDB::nextQuebecSequenceNumber(preparerNumber());
  EDBRow row;
  row.setColumnValue(EDBElementName::sin(), sin_);
  row.setColumnValue(EDBElementName::dcn(), dcn_);
  row.setColumnValue(EDBElementName::quebecSequenceNo(), number);
  EDB::addRow(row);
  EDB::unmountDatabase();
  return number;
}

void TP1Xml::ProcessTP1DSegment() {
  // The bytes C3 A9 are the UTF-8 form of an accented e, matching the declared encoding. The
  // literal is split before "eImpot" because e is a hex digit and would otherwise be read as part
  // of the escape.
  dotXmlStr_ += "<ted:TP-1D versionSch\xC3\xA9ma=\"" + schURL_.schemaVersion() + "\" ann\xC3\xA9" "eImpot=\"" +
                taxYear_ + "\" xmlns:ted=\"" + schURL_.xmlnsTED() + "\" xmlns:xsi=\"" + schURL_.xmlnsXsi() +
                "\" xsi:schemaLocation=\"" + schURL_.schemaLocation() + "\">\n";
}

void TP1Xml::ProcessTransmissionSegment() {
  const std::string preparer = preparerNumber();
  auto line = [this](const std::string& tag, const std::string& v) { dotXmlStr_ += xmlElement(tag, v) + "\n"; };
  dotXmlStr_ += "<Transmission>\n";
  line("IndProd", "P");
  line("AdrEmet", preparer);
  line("AdrRQ", "0440-ITED-233");
  line("DateTransm", dateYYYY_MM_DD_);
  line("HeureTransm", timeHH_MM_SS_);
  line("NoTransm", isgsControlNumber_);
  line("NoEmet", preparer);
  dotXmlStr_ += "</Transmission>\n";
}

void TP1Xml::ProcessDeclarationXML() {
  const std::string returnXml = GetReturnXml();
  const std::string preparer = preparerNumber();
  auto line = [this](const std::string& tag, const std::string& v) { dotXmlStr_ += xmlElement(tag, v) + "\n"; };
  dotXmlStr_ += "<Declaration noSeqDecl=\"0001\">\n";
  dotXmlStr_ += "<InfoDeclaration>\n";
  line("DateCreatDecl", dateYYYY_MM_DD_);
  dotXmlStr_ += "<NoControleDecl>\n";
  // The control number is cut into its first 5 characters and the 8 after them: "1234567890123"
  // becomes "12345" and "67890123". It must have been set before this step runs.
  line("NoPrep", Misc::substring(dcn_, 0, 5));
  line("NoReper", Misc::substring(dcn_, 5, 8));
  dotXmlStr_ += "</NoControleDecl>\n";
  line("NoLogcl", "0" + systemText("ProductCode") + OptionsMgr::qProductVersion());
  line("NoSerieLogcl", serialNumberText(settings_.serialNumber ? *settings_.serialNumber : QSN::QuebecSN(), preparer));
  line("NoAutorLogcl", ApprovalNo());
  if (lhsDoc_) {
    const auto email = lhsDoc_->cellValue("TP1_D", "EMail");
    const std::string address = email ? email->stringValue() : std::string();
    auto positive = [this](const char* cell) {
      const auto v = lhsDoc_->cellValue("TP1_D", cell);
      return v && v->doubleValue() > Decimal::zero();
    };
    // The address is sent only if it is filled in and at least one of the two cells is above zero;
    // a missing cell counts as not positive.
    if (!address.empty() && (positive("EAvis") || positive("ESTC"))) line("AdrCourriel", address);
  }
  dotXmlStr_ += "</InfoDeclaration>\n";
  dotXmlStr_ += returnXml;
  dotXmlStr_ += "</Declaration>\n";
}

std::string TP1Xml::GetReturnXml() {
  // The mapping run fills its own document object, so nothing reaches dotXmlStr_ until the caller
  // inserts the finished text.
  TP1XmlDoc doc;
  MappingEngine engine(lhsDoc_, &doc, TP1XmlDoc::kMappingType);
  engine.MapDocuments();
  return doc.TP1XmlString();
}

void TP1Xml::ProcessTP1DClose() { dotXmlStr_ += "</ted:TP-1D>"; }

std::string TP1Xml::GetDotXmlString() {
  std::tm now{};
  if (settings_.now) {
    now = *settings_.now;
  } else {
    const std::time_t t = std::time(nullptr);
    localtime_r(&t, &now);
  }
  // Date and time are formatted from the same moment, so they cannot fall on different sides of
  // midnight.
  dateYYYY_MM_DD_ = formatTime(now, "%Y-%m-%d");
  timeHH_MM_SS_ = formatTime(now, "%H:%M:%S");
  // The control number must come first, because NextMRQSequenceNumber stores it in the new row.
  // Each call of this method draws a fresh number and adds a row, so asking for the text again is
  // not free of effects.
  dcn_ = DCNGen::dcnFromSin(sin_, preparerNumber());
  isgsControlNumber_ = NextMRQSequenceNumber();
  dotXmlStr_ += schURL_.xmlHeader() + "\n";
  ProcessTP1DSegment();
  ProcessTransmissionSegment();
  ProcessDeclarationXML();
  ProcessTP1DClose();
  return dotXmlStr_;
}

}  // namespace ld
