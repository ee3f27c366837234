/*
 * Turns the mapped values of a tax return into the XML of an efile or a netfile document.
 * GetDotXmlString() of either kind writes the declaration and the root's start tag, has
 * T1NetEfileGroup run the mapping engine into a T1XmlDoc, then closes the root. During the mapping
 * T1XmlSegment picks a writer by the TypeDef property and appends its text to the current group; a
 * writer returns an empty string to leave its element out. The document classes only ever append
 * to their text, so an object is good for one call.
 */
#include "efiling/xml/T1Xml.h"

#include <cctype>
#include <functional>
#include <map>

#include "efiling/mapping/BaseSegments.h"
#include "efiling/mapping/T2CIFData.h"

namespace ld {

namespace {

// The start of the namespace names. XML compares these as plain text and does not fetch them, so
// even a change from http to https would make them different namespaces.
const std::string kCraHost = "http://www.cra-arc.gc.ca";

// The cast matters: tolower() is undefined for the negative values a plain char can hold for bytes
// above 127.
std::string lower(std::string s) {
  for (auto& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return s;
}

std::string prop(const PropertyDict& p, const std::string& key) { return XSchemas::propValue(p, key); }

std::string text(const std::string& v, int n) { return BaseSegments::formatValue(v, "Text", n); }
std::string integral(const std::string& v, int n = 0) {
  return BaseSegments::formatValue(v, "Integral", n);
}
std::string withCents(const std::string& v) { return BaseSegments::formatValue(v, "WithCents", 0); }

// Empty, or made only of zeros.
bool zeroOnly(const std::string& v) { return Misc::trim(v, U'0').empty(); }

std::string code(const std::string& tag, const std::string& value) { return XSchemas::codeElement(tag, value); }

// The children must already be finished XML, since nothing is escaped here. The line break after
// the end tag lets results be joined or nested: wrap("a", "<b/>\n") gives <a>, <b/> and </a> on
// three lines.
std::string wrap(const std::string& tag, const std::string& children) {
  return "<" + tag + ">\n" + children + "</" + tag + ">\n";
}

// For types that occur under several element names: the mapping supplies prefix and name, where
// other writers have a fixed tag.
std::string ownTag(const PropertyDict& p) { return XSchemas::qualifiedName(prop(p, "XmlNS"), prop(p, "Name")); }

// A code with a year-end amount, suppressed when the code is zero-only.
std::string codeAndAmount(const std::string& wrapper, const std::string& codeTag, const std::string& codeValue,
                          const std::string& amountTag, const std::string& amountValue) {
  // The test is made on the formatted code, so both an empty code and "0000" drop the element,
  // while "0120" stays. The amount is not tested: a good code is written even with a zero amount.
  const std::string c = text(codeValue, 4);
  if (zeroOnly(c)) return {};
  return wrap(wrapper, code(codeTag, c) + code(amountTag, integral(amountValue)));
}

}  // namespace

// Namespace names

std::string T1XmlNSURL::xmlDeclaration() { return "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>"; }
// The attribute holds a pair, a namespace name and the schema file for it, parted by a space.
std::string T1XmlNSURL::schemaLocation() { return xmlnsEfile() + " efile.xsd"; }
std::string T1XmlNSURL::xmlnsSfd() { return kCraHost + "/xmlns/sfd/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsComm() { return kCraHost + "/xmlns/comm/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsEf() { return kCraHost + "/xmlns/ef/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsEfile() { return kCraHost + "/xmlns/efile/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsNet() { return kCraHost + "/xmlns/netfile/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsT1() { return kCraHost + "/xmlns/t1/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsTp() { return kCraHost + "/xmlns/tp/2013/1-0-0"; }
std::string T1XmlNSURL::xmlnsXsi() { return "http://www.w3.org/2001/XMLSchema-instance"; }

// comm

std::string comm::ReturnLine(const PropertyDict& p) {
  if (p.empty()) return {};
  const std::string line = prop(p, "LineNumber");
  if (line.empty()) return {};
  // The mapping chooses format, length and sign handling, and the zero test below looks at the
  // formatted text, not the raw value. A line whose value comes out as "0" is therefore left out.
  const std::string value = BaseSegments::formatValueToTextLength(
      prop(p, "ValueScript"), prop(p, "ValueFormat"), prop(p, "Length"), prop(p, "AllowNegatives"));
  if (zeroOnly(value)) return {};
  return wrap("comm:ReturnLine", code("comm:FieldCode", line) + code("comm:FieldValue", value));
}

std::string comm::NATelephoneNumber(const PropertyDict& p) {
  const std::string raw = prop(p, "TelephoneNumberScript");
  // Fewer than 9 characters counts as no number and the element is left out. From 9 on it is taken
  // as an attempt at a number, and if fewer than 10 characters remain after trimming, the function
  // throws.
  if (Misc::characterCount(raw) < 9) return {};
  const std::string number = Misc::trim(Misc::trim(raw, U' '), U'-');
  if (Misc::characterCount(number) < 10) throw XmlElementError("telephone number too short for area code and local number");
  // Splits by position: "6135550123" gives "613" and "5550123". Only spaces and dashes at the ends
  // were removed, so the digits must arrive without separators between them.
  return wrap(ownTag(p), code("comm:TelephoneAreaCode", Misc::substring(number, 0, 3)) +
              code("comm:TelephoneLocalNumber", Misc::substring(number, 3, 7)));
}

std::string comm::PersonName(const PropertyDict& p) {
  return nameElement(ownTag(p), prop(p, "GivenNameScript"), prop(p, "FamilyNameScript"));
}

// Shared by PersonName, whose tag comes from the mapping, and by the partner data, whose tag is
// fixed. The outer element is written even when both names are blank.
std::string comm::nameElement(const std::string& tag, const std::string& givenName,
                              const std::string& familyName) {
  return wrap(tag, code("comm:GivenName", text(givenName, 30)) + code("comm:FamilyName", text(familyName, 30)));
}

std::string comm::CanadianMailingAddress(const PropertyDict& p) {
  // Has no test for blank parts, so the outer element is written whatever the four values hold.
  return wrap(ownTag(p), code("comm:AddressStreetText", text(prop(p, "AddressStreetTextScript"), 60)) +
              code("comm:AddressMunicipalityName", text(prop(p, "AddressMunicipalityNameScript"), 50)) +
              code("comm:AddressProvinceCode", text(prop(p, "AddressProvinceCodeScript"), 2)) +
              code("comm:AddressPostalCode", text(prop(p, "AddressPostalCodeScript"), 6)));
}

// sfd

std::string sfd::AccountsPayableData(const PropertyDict& p) {
  return codeAndAmount("sfd:AccountsPayableData", "sfd:AccountsPayableTypeCode", prop(p, "PayableTypeCodeScript"),
                       "sfd:AccountsPayableYearEndAmount", prop(p, "PayableYearEndAmountScript"));
}

std::string sfd::BusinessAddress(const PropertyDict& p) {
  // Only the name comes from the mapping; the prefix is fixed to sfd although the children belong
  // to comm. The postal code key is spelled with a small c here, unlike in CanadianMailingAddress,
  // and has to agree with the mapping.
  return wrap(XSchemas::qualifiedName("sfd", prop(p, "Name")),
              code("comm:BusinessAddressStreetText", text(prop(p, "BusinessAddressTextScript"), 60)) +
                  code("comm:AddressPostalCode", text(prop(p, "AddressPostalcodeScript"), 6)));
}

std::string sfd::CombinedFarmOperationChange(const PropertyDict& p) {
  const std::string pin = text(prop(p, "CombinedFarmOperationPINScript"), 8);
  // Must come before the padding, which would turn an empty PIN into "00000000". A short one such
  // as "1234567" is written as "01234567".
  if (pin.empty()) return {};
  return wrap("sfd:CombinedFarmOperationChange",
              code("sfd:CombinedFarmOperationPIN", Misc::padLeft(pin, U'0', 8)) +
                  code("sfd:CombinedFarmOperationChangeCode", integral(prop(p, "CombinedFarmOperationChangeCodeScript"), 1)));
}

std::string sfd::Commodity(const PropertyDict& p) {
  const std::string c = text(prop(p, "CodeScript"), 3);
  const std::string amount = integral(prop(p, "AmountScript"));
  // The reverse of codeAndAmount: here a zero amount drops the element, while the code only has to
  // be non-empty.
  if (c.empty() || zeroOnly(amount)) return {};
  return wrap("sfd:Commodity", code("sfd:CommodityCode", c) + code("sfd:CommodityAmount", amount));
}

std::string sfd::CropFixedData(const PropertyDict& p) {
  const std::string type = text(prop(p, "CropTypeCode"), 2);
  if (zeroOnly(type)) return {};
  return wrap("sfd:CropFixedData",
              code("sfd:CropTypeCode", type) + code("sfd:CropAcreQuantity", integral(prop(p, "CropAcresScript"))));
}

std::string sfd::CropInventoryValuationData(const PropertyDict& p) {
  const std::string type = integral(prop(p, "TypeCodeScript"));
  // Padding makes "5" into "05" and an empty unit into "00". The zero test below catches "00" as
  // well, so padding first does not let an empty unit through.
  const std::string unit = Misc::padLeft(integral(prop(p, "UnitCodeScript")), U'0', 2);
  if (zeroOnly(type) || zeroOnly(unit)) return {};
  return wrap("sfd:CropInventoryValuationData",
              code("sfd:CropTypeCode", type) + code("sfd:CropMeasurementUnitCode", unit) +
                  code("sfd:CropAcreQuantity", integral(prop(p, "AcresScript"))) +
                  code("sfd:CropProducedQuantity", integral(prop(p, "QuantityProducedScript"))) +
                  code("sfd:CropYearEndQuantity", integral(prop(p, "EndInventoryScript"))) +
                  code("sfd:CropYearEndPriceAmount", withCents(prop(p, "EndPriceScript"))));
}

std::string sfd::DeferredIncomeReceivableData(const PropertyDict& p) {
  return codeAndAmount("sfd:DeferredIncomeReceivableData", "sfd:DeferredIncomeReceivableTypeCode",
                       prop(p, "ReceivableTypeCodeScript"), "sfd:DeferredIncomeReceivableYearEndAmount",
                       prop(p, "ReceivableYearEndAmountScript"));
}

std::string sfd::LivestockInventoryValuationData(const PropertyDict& p) {
  const std::string c = Misc::substring(integral(prop(p, "CodeScript")), 0, 4);
  const std::string quantity = integral(prop(p, "EndInventoryScript"));
  const std::string price = withCents(prop(p, "EndPriceScript"));
  // Quantity and price only have to be non-empty, so a herd counted as "0" at year end is still
  // reported; only the code is tested for zeros.
  if (zeroOnly(c) || quantity.empty() || price.empty()) return {};
  return wrap("sfd:LivestockInventoryValuationData", code("sfd:LivestockTypeCode", c) +
              code("sfd:LivestockYearEndQuantity", quantity) +
              code("sfd:LivestockYearEndPriceAmount", price));
}

std::string sfd::LivestockProductiveCapacityData(const PropertyDict& p) {
  // The plain key wins by being present, even with an empty value; the script key is read only
  // when the plain one is not in the dictionary.
  const std::string raw = p.count("StockTypeCode") ? prop(p, "StockTypeCode") : prop(p, "StockTypeCodeScript");
  const std::string type = integral(raw, 3);
  if (zeroOnly(type)) return {};
  return wrap("sfd:LivestockProductiveCapacityData",
              code("sfd:LivestockTypeCode", type) +
                  code("sfd:LivestockQuantity", integral(prop(p, "StockQuantityScript"))));
}

std::string sfd::PartnerCoOwnerData(const PropertyDict& p) {
  const std::string percent =
      BaseSegments::formatValue(prop(p, "PartnerBusinessOwnershipScript"), "Percent:6:4", 0);
  // Without a percentage the whole partner is left out, name and PIN included.
  if (percent.empty()) return {};
  return wrap("sfd:PartnerCoOwnerData",
              comm::nameElement("sfd:PartnerName", prop(p, "GivenNameScript"),
              prop(p, "FamilyNameScript")) +
                  code("sfd:PartnerPIN", text(prop(p, "PartnerPINScript"), 8)) +
                  code("sfd:PartnerBusinessOwnershipPercent", percent));
}

std::string sfd::PurchasedInputData(const PropertyDict& p) {
  return codeAndAmount("sfd:PurchasedInputData", "sfd:PurchasedInputTypeCode", prop(p, "InputTypeCodeScript"),
                       "sfd:PurchasedInputYearEndAmount", prop(p, "InputYearEndAmountScript"));
}

// T1XmlSegment

void T1XmlSegment::processMappedValue(
    const std::string& /*page*/, int /*instance*/, const std::string& elementName, const TaxValuePtr& value,
    const PropertyDict& props, int /*mappingType*/, XMLState& state) {
  const std::string format = prop(props, "ValueFormat");
  const std::string type = prop(props, "TypeDef");
  // A value with neither property has no XML form and is passed over. When both are set, TypeDef
  // decides and the format is left to the writer.
  if (format.empty() && type.empty()) return;
  const std::string out = !type.empty() ? complexValue(elementName, value, props, type)
                                        : basicValue(elementName, value, props, format);
  if (out.empty()) return;
  // Without an open group there is nowhere to put the text, and it is dropped without an error.
  if (XmlGroup* group = state.CurrentGroup()) group->Append(out);
}

// The format parameter is not needed, because the properties handed on still hold ValueFormat.
std::string T1XmlSegment::basicValue(const std::string& elementName, const TaxValuePtr& value,
                                     const PropertyDict& props, const std::string& /*format*/) {
  return Basic::formattedElement(elementName, value, props);
}

// The writers take their data from the properties alone, so the mapped value and element name play
// no part here.
std::string T1XmlSegment::complexValue(const std::string& /*elementName*/, const TaxValuePtr& /*value*/,
                                       const PropertyDict& props, const std::string& type) {
  using Writer = std::string (*)(const PropertyDict&);
  // The tables are built on the first call and never change afterwards. A new writer must be
  // entered here under the exact name the mapping uses, or its elements silently stay out.
  static const std::map<std::string, Writer> commTypes = {
      {"ReturnLine", &comm::ReturnLine},
      {"NATelephoneNumber", &comm::NATelephoneNumber},
      {"PersonName", &comm::PersonName},
      {"CanadianMailingAddress", &comm::CanadianMailingAddress},
  };
  static const std::map<std::string, Writer> sfdTypes = {
      {"AccountsPayableData", &sfd::AccountsPayableData},
      {"BusinessAddress", &sfd::BusinessAddress},
      {"CombinedFarmOperationChange", &sfd::CombinedFarmOperationChange},
      {"Commodity", &sfd::Commodity},
      {"CropFixedData", &sfd::CropFixedData},
      {"CropInventoryValuationData", &sfd::CropInventoryValuationData},
      {"DeferredIncomeReceivableData", &sfd::DeferredIncomeReceivableData},
      {"LivestockInventoryValuationData", &sfd::LivestockInventoryValuationData},
      {"LivestockProductiveCapacityData", &sfd::LivestockProductiveCapacityData},
      {"PartnerCoOwnerData", &sfd::PartnerCoOwnerData},
      {"PurchasedInputData", &sfd::PurchasedInputData},
  };
  const auto parts = splitAtColon(type);
  if (parts.size() < 2) return {};
  // Case is ignored for the part before the colon only: "COMM:PersonName" finds its writer,
  // "comm:personname" does not. An unknown class or type gives an empty string, which the caller
  // does not append.
  const std::string cls = lower(parts[0]);
  const auto* table = cls == "comm" ? &commTypes : cls == "sfd" ? &sfdTypes : nullptr;
  if (!table) return {};
  auto it = table->find(parts[1]);
  return it == table->end() ? std::string() : it->second(props);
}

// Documents

std::string toDeclaredEncoding(const std::string& utf8) {
  std::vector<std::string> unwritable;  // become "?"
  // Replacement comes first, so that the conversion meets only characters Latin-1 can hold. The
  // list of replaced characters is discarded, so callers do not learn of them. The result is no
  // longer UTF-8, which makes this a last step that must not be applied twice.
  return latin1FromUtf8(transliterateForCor(utf8, &unwritable));
}

// The document owns its segment. The mapping type given here is the one ProcessT1Xml() passes to
// the engine, and the two must agree.
T1XmlDoc::T1XmlDoc(const std::string& prefix) : BaseXmlDoc(std::make_unique<T1XmlSegment>(prefix), kMappingType) {}

void T1NetEfileGroup::ProcessT1Xml() {
  // Declared before the engine, which holds a pointer to it, so it outlives the engine. Its text
  // is read only after MapDocuments() has filled it.
  T1XmlDoc doc;
  MappingEngine engine(lhsDoc_, &doc, T1XmlDoc::kMappingType);
  engine.MapDocuments();
  dotXmlStr_ += doc.T1XmlString();
}

std::string T1NetEfileGroup::DotXmlString() {
  ProcessT1Xml();
  return dotXmlStr_;
}

// Declares the prefixes that the writers put in their tags, such as comm and sfd. A writer with a
// new prefix needs a declaration here and in the netfile root, or the document will not parse with
// namespaces.
std::string EOLnEOLPlusCommonSegments::HeaderSegment() {
  return "<efile:Efile xsi:schemaLocation=\"" + T1XmlNSURL::schemaLocation() + "\" xmlns:sfd=\"" +
         T1XmlNSURL::xmlnsSfd() + "\" xmlns:comm=\"" + T1XmlNSURL::xmlnsComm() + "\" xmlns:ef=\"" +
         T1XmlNSURL::xmlnsEf() + "\" xmlns:efile=\"" + T1XmlNSURL::xmlnsEfile() + "\"  xmlns:t1=\"" +
         T1XmlNSURL::xmlnsT1() + "\" xmlns:tp=\"" + T1XmlNSURL::xmlnsTp() + "\" xmlns:xsi=\"" +
         T1XmlNSURL::xmlnsXsi() + "\">";
}

void T1XmlEOL::ProcessReturnXml() {
  // A fresh group for the call, so its text holds this return only.
  T1NetEfileGroup group(lhsDoc_);
  dotXmlStr_ += group.DotXmlString();
}

std::string T1XmlEOL::GetDotXmlString() {
  dotXmlStr_ += T1XmlNSURL::xmlDeclaration() + "\n";
  dotXmlStr_ += EOLnEOLPlusCommonSegments::HeaderSegment() + "\n";
  ProcessReturnXml();
  dotXmlStr_ += EOLnEOLPlusCommonSegments::HeaderClose() + "\n";
  return dotXmlStr_;
}

// Differs from the efile root in declaring net in place of ef and efile. The tag opened here is
// closed by ProcessT1NetfileClose(), so the two names must change together.
void T1XmlNetfile::ProcessNetfileSegment() {
  dotXmlStr_ += "<net:Netfile xsi:schemaLocation=\"" + T1XmlNSURL::schemaLocation() + "\" xmlns:sfd=\"" +
                T1XmlNSURL::xmlnsSfd() + "\" xmlns:comm=\"" + T1XmlNSURL::xmlnsComm() + "\" xmlns:net=\"" +
                T1XmlNSURL::xmlnsNet() + "\" xmlns:t1=\"" + T1XmlNSURL::xmlnsT1() + "\" xmlns:tp=\"" +
                T1XmlNSURL::xmlnsTp() + "\" xmlns:xsi=\"" + T1XmlNSURL::xmlnsXsi() + "\">\n";
}

void T1XmlNetfile::ProcessReturnXml() {
  T1NetEfileGroup group(lhsDoc_);
  dotXmlStr_ += group.DotXmlString();
}

// Ends without a line break, unlike the efile document, whose last line has one.
void T1XmlNetfile::ProcessT1NetfileClose() { dotXmlStr_ += "</net:Netfile>"; }

std::string T1XmlNetfile::GetDotXmlString() {
  dotXmlStr_ += T1XmlNSURL::xmlDeclaration() + "\n";
  // The steps share nothing but the growing text, so their order here is the order in the
  // document: start tag, return, end tag.
  ProcessNetfileSegment();
  ProcessReturnXml();
  ProcessT1NetfileClose();
  return dotXmlStr_;
}

}  // namespace ld
