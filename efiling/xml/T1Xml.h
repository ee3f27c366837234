#pragma once
// The XML document of a personal return for the EFILE and NETFILE channels: the envelope,
// and the return's own XML written by the mapping engine with map type 2 ("T1Xml").
#include <string>

#include "efiling/xml/XmlWriterCore.h"

namespace ld {

// Namespace names and the declaration of the personal-return documents.
class T1XmlNSURL {
public:
  static std::string xmlDeclaration();
  static std::string schemaLocation();
  static std::string xmlnsSfd();
  static std::string xmlnsComm();
  static std::string xmlnsEf();
  static std::string xmlnsEfile();
  static std::string xmlnsNet();
  static std::string xmlnsT1();
  static std::string xmlnsTp();
  static std::string xmlnsXsi();
  static std::string schemaPrefix() { return {}; }
};

// Raised by an element writer that cannot write its element (the engine logs it and goes on).
struct XmlElementError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Complex types of the "comm" schema. Each answers the element's text, empty for none.
class comm {
public:
  static std::string ReturnLine(const PropertyDict& props);
  static std::string NATelephoneNumber(const PropertyDict& props);
  static std::string PersonName(const PropertyDict& props);
  static std::string CanadianMailingAddress(const PropertyDict& props);
  static std::string nameElement(const std::string& tag, const std::string& givenName,
                                 const std::string& familyName);
};

// Complex types of the "sfd" schema (farming and business statements).
class sfd {
public:
  static std::string AccountsPayableData(const PropertyDict& props);
  static std::string BusinessAddress(const PropertyDict& props);
  static std::string CombinedFarmOperationChange(const PropertyDict& props);
  static std::string Commodity(const PropertyDict& props);
  static std::string CropFixedData(const PropertyDict& props);
  static std::string CropInventoryValuationData(const PropertyDict& props);
  static std::string DeferredIncomeReceivableData(const PropertyDict& props);
  static std::string LivestockInventoryValuationData(const PropertyDict& props);
  static std::string LivestockProductiveCapacityData(const PropertyDict& props);
  static std::string PartnerCoOwnerData(const PropertyDict& props);
  static std::string PurchasedInputData(const PropertyDict& props);
};

// Element writer of the personal return: simple elements by "ValueFormat", complex ones by
// "TypeDef" ("comm:PersonName", "sfd:Commodity", ...).
class T1XmlSegment : public BaseXmlSegment {
public:
  using BaseXmlSegment::BaseXmlSegment;
  void processMappedValue(const std::string& page, int instance,
                          const std::string& elementName,
                          const TaxValuePtr& value, const PropertyDict& props,
                          int mappingType, XMLState& state) override;
  std::string basicValue(const std::string& elementName, const TaxValuePtr& value,
                         const PropertyDict& props, const std::string& format);
  std::string complexValue(const std::string& elementName, const TaxValuePtr& value,
                           const PropertyDict& props, const std::string& type);
};

class T1XmlDoc : public BaseXmlDoc {
public:
  static constexpr int kMappingType = 2;
  explicit T1XmlDoc(const std::string& prefix = "");
  std::string T1XmlString() const { return XmlString(); }
};

// The return's own XML: one mapping run with map type 2.
class T1NetEfileGroup {
public:
  explicit T1NetEfileGroup(ScriptDocument* document) : lhsDoc_(document) {}
  std::string DotXmlString();
  void ProcessT1Xml();

private:
  ScriptDocument* lhsDoc_;
  std::string dotXmlStr_;
};

// UTF-8 text to ISO-8859-1 bytes: typographic quotes, dashes and spaces as their plain forms,
// any other character outside ISO-8859-1 as "?".
std::string toDeclaredEncoding(const std::string& utf8);

class EOLnEOLPlusCommonSegments {
public:
  static std::string HeaderSegment();
  static std::string HeaderClose() { return "</efile:Efile>"; }
};

// The EFILE document.
class T1XmlEOL {
public:
  explicit T1XmlEOL(ScriptDocument* document) : lhsDoc_(document) {}
  std::string dotXmlString() { return GetDotXmlString(); }
  // The document in the ISO-8859-1 bytes its declaration names (for the file that is sent).
  std::string dotXmlLatin1() { return toDeclaredEncoding(GetDotXmlString()); }
  std::string GetDotXmlString();
  void ProcessReturnXml();

private:
  ScriptDocument* lhsDoc_;
  std::string dotXmlStr_;
};

// The NETFILE document.
class T1XmlNetfile {
public:
  explicit T1XmlNetfile(ScriptDocument* document) : lhsDoc_(document) {}
  std::string dotXmlString() { return GetDotXmlString(); }
  // The document in the ISO-8859-1 bytes its declaration names (for the file that is sent).
  std::string dotXmlLatin1() { return toDeclaredEncoding(GetDotXmlString()); }
  std::string GetDotXmlString();
  void ProcessNetfileSegment();
  void ProcessReturnXml();
  void ProcessT1NetfileClose();

private:
  ScriptDocument* lhsDoc_;
  std::string dotXmlStr_;
};

}  // namespace ld
