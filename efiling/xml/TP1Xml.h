#pragma once
// The transmission document of a Quebec personal return (TP-1D), and the store "MRQ.edb" of
// the transmission numbers it has handed out.
#include <ctime>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "efiling/xml/XmlWriterCore.h"

namespace ld {

// Column names of the store.
class EDBElementName {
public:
  static std::string sin() { return "SIN"; }
  static std::string dcn() { return "DCN"; }
  static std::string fileName() { return "FileName"; }
  static std::string quebecSequenceNo() { return "QuebecSequenceNo"; }
};

class EDBRow {
public:
  void setColumnValue(const std::string& column, const std::string& value) { columnValues_[column] = value; }
  std::optional<std::string> elementValue(const std::string& column) const;
  const std::map<std::string, std::string>& columnValues() const { return columnValues_; }
  bool operator==(const EDBRow&) const = default;

private:
  std::map<std::string, std::string> columnValues_;
};

// The store: one process-wide list of rows, oldest first, read from and written to
// "MRQ.edb". The file is a text of our own: a header line, then one row a line, each column
// "name=value" separated by tabs, with "%", tab, line breaks and "=" written as %XX.
class EDB {
public:
  // The store's folder: the Quebec database folder of the preferences when it is longer than
  // 9 characters, else the client file folder. A folder set here is used instead (tests,
  // callers with their own place).
  static void setDatabaseFolder(const std::optional<std::string>& folder);
  static std::string databasePath();
  // Reads the file; a missing, unreadable or corrupt file gives an empty list (a corrupt one
  // is logged and kept beside the store as "MRQ.edb.bad").
  static void mountDatabase();
  // Writes the list atomically; a failure is logged only.
  static void unmountDatabase();
  static void addRow(const std::optional<EDBRow>& row);
  static std::optional<EDBRow> findRow(const std::string& column, const std::string& value);
  // The next transmission number: 4 characters of the preparer number (index 1) or "0000",
  // then the counter of the last row plus one in 5 digits.
  static std::string nextQuebecSequenceNumber();
  static std::string nextQuebecSequenceNumber(const std::string& preparerNumber);
  // The rows in memory (empty before the first mount).
  static std::vector<EDBRow> rows();
  // Forgets the list (as before the first mount).
  static void reset();

  static std::string encode(const std::vector<EDBRow>& rows);
  // nullopt when the text is not a store.
  static std::optional<std::vector<EDBRow>> decode(const std::string& text);
};

class TP1XmlSchemaURL {
public:
  std::string xmlHeader() const { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"; }
  std::string schemaPrefix() const { return {}; }
  std::string schemaLocation() const { return xmlnsTED() + " TedSchemaTransmission_2012.xsd"; }
  std::string schemaVersion() const { return "2012-11-12"; }
  std::string xmlnsTED() const { return "http://www.revenuquebec.ca/T3"; }
  std::string xmlnsXsi() const { return "http://www.w3.org/2001/XMLSchema-instance"; }
};

// Map type 1 ("MRQXml"): elements tagged by their line number.
class TP1XmlSegment : public BaseXmlSegment {
public:
  using BaseXmlSegment::BaseXmlSegment;
};

class TP1XmlDoc : public BaseXmlDoc {
public:
  static constexpr int kMappingType = 1;
  TP1XmlDoc() : BaseXmlDoc(std::make_unique<TP1XmlSegment>(), kMappingType) {}
  std::string TP1XmlString() const { return XmlString(); }
};

// What the writer takes from the preferences; the defaults read them.
struct TP1Settings {
  std::optional<std::string> preparerNumber;  // quePreparerNumber
  std::optional<std::string> serialNumber;    // QSN QuebecSN
  std::optional<std::tm> now;                 // the moment of the document
};

class TP1Xml {
public:
  explicit TP1Xml(ScriptDocument* document, TP1Settings settings = {});
  std::string dotXmlString() { return GetDotXmlString(); }
  std::string GetDotXmlString();

  void ProcessTP1DSegment();
  void ProcessTransmissionSegment();
  void ProcessDeclarationXML();
  std::string GetReturnXml();
  void ProcessTP1DClose();
  static std::string xmlElement(const std::string& tag, const std::string& value);
  std::string ApprovalNo();
  std::string NextMRQSequenceNumber();

  // The serial padded on the left with "1" to 13 characters, its first characters replaced
  // by the preparer number (one longer than 13 characters is cut to 13).
  static std::string serialNumberText(const std::string& serial, const std::string& preparer);

  const std::string& dcn() const { return dcn_; }
  const std::string& isgsControlNumber() const { return isgsControlNumber_; }

private:
  std::string systemText(const std::string& name);
  std::string preparerNumber() const;

  ScriptDocument* lhsDoc_;
  TP1Settings settings_;
  std::string dotXmlStr_;
  std::string sin_;
  std::string dateYYYY_MM_DD_;
  std::string timeHH_MM_SS_;
  std::string taxYear_ = "2012";
  std::string dcn_;
  std::string isgsControlNumber_;
  TP1XmlSchemaURL schURL_;
};

}  // namespace ld
