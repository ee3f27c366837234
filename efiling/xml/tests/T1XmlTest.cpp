/*
 * Compares the output of the T1 writers with exact expected text, from the whole document down to
 * one element. The fixture tests run a writer over a FakeReturn, with or without a map in the
 * shared registry, and look at the envelope and the groups inside it. The segment tests skip the
 * document and call the element writer directly with hand-made properties. The last test covers
 * the conversion of the finished text to the single-byte encoding that the XML declaration names.
 */
#include <gtest/gtest.h>

#include "FakeReturn.h"
#include "efiling/xml/T1Xml.h"
#include "engine/functions/ScriptFunctions.h"
#include "engine/runtime/ScriptFunctionTable.h"

namespace ld {
namespace {

// The constants below are built from this one. Within one source file such globals are initialised
// from top to bottom, so it has to stay above them.
const std::string kHost = "http://www.cra-arc.gc.ca/xmlns/";
const std::string kDecl = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\n";
// Compared byte for byte, so the order of the attributes and the two spaces before xmlns:t1 are
// part of the expected text.
const std::string kEfileOpen =
    "<efile:Efile xsi:schemaLocation=\"" + kHost + "efile/2013/1-0-0 efile.xsd\" xmlns:sfd=\"" + kHost +
    "sfd/2013/1-0-0\" xmlns:comm=\"" + kHost + "comm/2013/1-0-0\" xmlns:ef=\"" + kHost +
    "ef/2013/1-0-0\" xmlns:efile=\"" + kHost + "efile/2013/1-0-0\"  xmlns:t1=\"" + kHost +
    "t1/2013/1-0-0\" xmlns:tp=\"" + kHost + "tp/2013/1-0-0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n";

class T1XmlTest : public ::testing::Test {
protected:
  // The registry and the function table are shared by the whole process. The registry is emptied
  // first, so that a test sees just the maps it registers itself.
  void SetUp() override {
    ClassRegistry::shared().clear();
    registerStandardScriptFunctions(ScriptFunctionTable::shared());
  }
  // Keeps a map registered by one test from reaching the tests that run after it.
  void TearDown() override { ClassRegistry::shared().clear(); }
  xmltest::FakeReturn ret;
};

// With the registry empty no map is found, and just the envelope tags come out. The two envelopes
// end differently: the Efile text has a line feed after its end tag, the Netfile text has none.
TEST_F(T1XmlTest, WithoutAMapTheEnvelopesAreWrittenAlone) {
  EXPECT_EQ(T1XmlEOL(&ret).dotXmlString(), kDecl + kEfileOpen + "</efile:Efile>\n");
  const std::string net = T1XmlNetfile(&ret).dotXmlString();
  EXPECT_EQ(net, kDecl + "<net:Netfile xsi:schemaLocation=\"" + kHost + "efile/2013/1-0-0 efile.xsd\" xmlns:sfd=\"" +
            kHost + "sfd/2013/1-0-0\" xmlns:comm=\"" + kHost + "comm/2013/1-0-0\" xmlns:net=\"" + kHost +
            "netfile/2013/1-0-0\" xmlns:t1=\"" + kHost + "t1/2013/1-0-0\" xmlns:tp=\"" + kHost +
            "tp/2013/1-0-0\" xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">\n</net:Netfile>");
}

// A small map over the return: a namespaced outer group, simple and complex elements, a
// group that stays empty.
TEST_F(T1XmlTest, HandMadeMapXmlInsideEnvelope) {
  // Traces the map cell by cell. Name is escaped and takes its own prefix. Zero is left out
  // because its value is 0. Both is a complex type that writes two children under the name Filer.
  // NoFormat has neither ValueFormat nor TypeDef, so its 12 is not written. Empty holds just a
  // blank text and vanishes with it. Lines is called LinesOut because NameScript wins over the
  // name after the colon. L1 shows that COMM in capitals still selects the type, and 1234.5
  // becomes 1234.50.
  xmltest::registerMap("T1XmlT22013", R"(
group Ret GroupType=XmlGroup:Return XmlNS=t1
  cell Name ValueFormat=Text Length=20 ValueScript{ = "Smith & Sons <Ltd>" } XmlNS=t1
  cell Zero ValueFormat=Integral ValueScript{ = 0 }
  cell Both ValueFormat=Integral TypeDef=comm:PersonName GivenNameScript{ = "Ann" } FamilyNameScript{ = "Lee" } XmlNS=comm Name=Filer
  cell NoFormat ValueScript{ = 12 }
  group Empty GroupType=XmlGroup
    cell Blank ValueFormat=Text Length=5 ValueScript{ = " " }
  end
  group Lines GroupType=XmlGroup:ReturnLines NameScript{ = "LinesOut" }
    cell L1 TypeDef=COMM:ReturnLine LineNumber=10100 ValueScript{ = 1234.5 } ValueFormat=QWithCents
  end
end
)");
  // The cell has a text of its own, yet the expected output shows the ValueScript text: the script
  // wins over the stored value.
  ret.setText("Ret", "Name", "unused");
  EXPECT_EQ(T1XmlEOL(&ret).dotXmlString(), kDecl + kEfileOpen +
            "<t1:Return>\n"
            "<t1:Name>Smith &amp; Sons &lt;Ltd&gt;</t1:Name>\n"
            "<comm:Filer>\n"
            "<comm:GivenName>Ann</comm:GivenName>\n"
            "<comm:FamilyName>Lee</comm:FamilyName>\n"
            "</comm:Filer>\n"
            "<LinesOut>\n"
            "<comm:ReturnLine>\n"
            "<comm:FieldCode>10100</comm:FieldCode>\n"
            "<comm:FieldValue>1234.50</comm:FieldValue>\n"
            "</comm:ReturnLine>\n"
            "</LinesOut>\n"
            "</t1:Return>\n"
            "</efile:Efile>\n");
}

// One call of complexValue: the type text, the properties it reads, and the exact XML. An empty
// expected text means that the element is left out altogether.
struct ComplexCase {
  const char* type;
  PropertyDict props;
  const char* expected;
};

// Lengths are fitted to each field. A farm PIN of 12345 is filled with zeros to 00012345, a
// partner PIN of 123456789 is cut to 12345678, and livestock code 123456 to 1234. Amounts are
// scaled or rounded: a price of 2.5 becomes 250, a share of 0.5 becomes 500000, and a commodity
// amount of 99.5 becomes 100. Crop unit 4 is written as 04, while unit 0 drops the element.
TEST(T1XmlSegmentTest, ComplexTypesWriteTheirChildrenOrNothing) {
  // A ReturnLine needs a line number, and a Text value of zeros alone drops it, but a QWithCents
  // zero is written as 0.00. The part after the colon must match in case, so comm:returnline gives
  // nothing. The telephone text loses its outer blanks and hyphens and is then split by position:
  // 613-5551234 gives 613 and the next seven characters, -555123, with the inner hyphen kept and
  // the last digit lost. In the productive capacity case StockTypeCode 7 is used and
  // StockTypeCodeScript 9 is not.
  const std::vector<ComplexCase> cases = {
      {"comm:ReturnLine", {{"LineNumber", "101"}, {"ValueScript", "0"}, {"ValueFormat", "Text"}, {"Length", "3"}}, ""},
      {"comm:ReturnLine", {{"LineNumber", "101"}, {"ValueScript", "000"}, {"ValueFormat", "Text"}, {"Length", "3"}}, ""},
      {"comm:ReturnLine", {{"ValueScript", "5"}, {"ValueFormat", "Integral"}}, ""},
      {"comm:ReturnLine", {{"LineNumber", "101"}, {"ValueScript", "0"}, {"ValueFormat", "QWithCents"}},
       "<comm:ReturnLine>\n<comm:FieldCode>101</comm:FieldCode>\n<comm:FieldValue>0.00</comm:FieldValue>\n</comm:ReturnLine>\n"},
      {"comm:returnline", {{"LineNumber", "101"}, {"ValueScript", "5"}, {"ValueFormat", "Integral"}}, ""},
      {"other:ReturnLine", {{"LineNumber", "101"}, {"ValueScript", "5"}, {"ValueFormat", "Integral"}}, ""},
      {"comm", {{"LineNumber", "101"}}, ""},
      {"comm:PersonName", {{"Name", "Spouse"}},
       "<Spouse>\n<comm:GivenName></comm:GivenName>\n<comm:FamilyName></comm:FamilyName>\n</Spouse>\n"},
      {"comm:NATelephoneNumber", {{"Name", "Tel"}, {"XmlNS", "comm"}, {"TelephoneNumberScript", " 613-5551234- "}},
       "<comm:Tel>\n<comm:TelephoneAreaCode>613</comm:TelephoneAreaCode>\n"
       "<comm:TelephoneLocalNumber>-555123</comm:TelephoneLocalNumber>\n</comm:Tel>\n"},
      {"comm:NATelephoneNumber", {{"Name", "Tel"}, {"TelephoneNumberScript", "61355512"}}, ""},
      {"comm:CanadianMailingAddress",
       {{"Name", "Addr"}, {"AddressStreetTextScript", "1 Main"}, {"AddressMunicipalityNameScript", "Ottawa"},
        {"AddressProvinceCodeScript", "ONT"}, {"AddressPostalCodeScript", "K1A0B1X"}},
       "<Addr>\n<comm:AddressStreetText>1 Main</comm:AddressStreetText>\n"
       "<comm:AddressMunicipalityName>Ottawa</comm:AddressMunicipalityName>\n"
       "<comm:AddressProvinceCode>ON</comm:AddressProvinceCode>\n"
       "<comm:AddressPostalCode>K1A0B1</comm:AddressPostalCode>\n</Addr>\n"},
      {"sfd:CombinedFarmOperationChange",
       {{"CombinedFarmOperationPINScript", "12345"}, {"CombinedFarmOperationChangeCodeScript", "2"}},
       "<sfd:CombinedFarmOperationChange>\n<sfd:CombinedFarmOperationPIN>00012345</sfd:CombinedFarmOperationPIN>\n"
       "<sfd:CombinedFarmOperationChangeCode>2</sfd:CombinedFarmOperationChangeCode>\n</sfd:CombinedFarmOperationChange>\n"},
      {"sfd:CombinedFarmOperationChange", {{"CombinedFarmOperationChangeCodeScript", "2"}}, ""},
      {"sfd:LivestockInventoryValuationData",
       {{"CodeScript", "123456"}, {"EndInventoryScript", "10"}, {"EndPriceScript", "2.5"}},
       "<sfd:LivestockInventoryValuationData>\n<sfd:LivestockTypeCode>1234</sfd:LivestockTypeCode>\n"
       "<sfd:LivestockYearEndQuantity>10</sfd:LivestockYearEndQuantity>\n"
       "<sfd:LivestockYearEndPriceAmount>250</sfd:LivestockYearEndPriceAmount>\n</sfd:LivestockInventoryValuationData>\n"},
      {"sfd:LivestockInventoryValuationData", {{"CodeScript", "12"}, {"EndPriceScript", "2.5"}}, ""},
      {"sfd:Commodity", {{"CodeScript", "ABCD"}, {"AmountScript", "0"}}, ""},
      {"sfd:Commodity", {{"CodeScript", "ABCD"}, {"AmountScript", "99.5"}},
       "<sfd:Commodity>\n<sfd:CommodityCode>ABC</sfd:CommodityCode>\n<sfd:CommodityAmount>100</sfd:CommodityAmount>\n</sfd:Commodity>\n"},
      {"sfd:AccountsPayableData", {{"PayableTypeCodeScript", "000"}, {"PayableYearEndAmountScript", "5"}}, ""},
      {"sfd:PurchasedInputData", {{"InputTypeCodeScript", "0120"}, {"InputYearEndAmountScript", "5"}},
       "<sfd:PurchasedInputData>\n<sfd:PurchasedInputTypeCode>0120</sfd:PurchasedInputTypeCode>\n"
       "<sfd:PurchasedInputYearEndAmount>5</sfd:PurchasedInputYearEndAmount>\n</sfd:PurchasedInputData>\n"},
      {"sfd:CropInventoryValuationData", {{"TypeCodeScript", "3"}, {"UnitCodeScript", "0"}}, ""},
      {"sfd:CropInventoryValuationData",
       {{"TypeCodeScript", "3"}, {"UnitCodeScript", "4"}, {"EndPriceScript", "1.25"}},
       "<sfd:CropInventoryValuationData>\n<sfd:CropTypeCode>3</sfd:CropTypeCode>\n"
       "<sfd:CropMeasurementUnitCode>04</sfd:CropMeasurementUnitCode>\n<sfd:CropAcreQuantity></sfd:CropAcreQuantity>\n"
       "<sfd:CropProducedQuantity></sfd:CropProducedQuantity>\n<sfd:CropYearEndQuantity></sfd:CropYearEndQuantity>\n"
       "<sfd:CropYearEndPriceAmount>125</sfd:CropYearEndPriceAmount>\n</sfd:CropInventoryValuationData>\n"},
      {"sfd:LivestockProductiveCapacityData",
       {{"StockTypeCode", "7"}, {"StockTypeCodeScript", "9"}, {"StockQuantityScript", "3"}},
       "<sfd:LivestockProductiveCapacityData>\n<sfd:LivestockTypeCode>7</sfd:LivestockTypeCode>\n"
       "<sfd:LivestockQuantity>3</sfd:LivestockQuantity>\n</sfd:LivestockProductiveCapacityData>\n"},
      {"sfd:PartnerCoOwnerData", {{"GivenNameScript", "A"}, {"PartnerBusinessOwnershipScript", "0"}}, ""},
      {"sfd:PartnerCoOwnerData",
       {{"GivenNameScript", "A"}, {"FamilyNameScript", "B"}, {"PartnerPINScript", "123456789"},
        {"PartnerBusinessOwnershipScript", "0.5"}},
       "<sfd:PartnerCoOwnerData>\n<sfd:PartnerName>\n<comm:GivenName>A</comm:GivenName>\n"
       "<comm:FamilyName>B</comm:FamilyName>\n</sfd:PartnerName>\n<sfd:PartnerPIN>12345678</sfd:PartnerPIN>\n"
       "<sfd:PartnerBusinessOwnershipPercent>500000</sfd:PartnerBusinessOwnershipPercent>\n</sfd:PartnerCoOwnerData>\n"},
      {"sfd:BusinessAddress", {{"Name", "Addr"}, {"BusinessAddressTextScript", "2 Elm"}, {"AddressPostalcodeScript", "H0H0H0"}},
       "<sfd:Addr>\n<comm:BusinessAddressStreetText>2 Elm</comm:BusinessAddressStreetText>\n"
       "<comm:AddressPostalCode>H0H0H0</comm:AddressPostalCode>\n</sfd:Addr>\n"},
  };
  // One segment serves all the cases, so a result must not depend on the elements written before
  // it.
  T1XmlSegment seg;
  for (const auto& c : cases) {
    // The mapped value is null throughout, so the content can come from the properties alone. The
    // type is just a label for failures; several cases share one, and the expected text tells them
    // apart.
    EXPECT_EQ(seg.complexValue("E", nullptr, c.props, c.type), c.expected) << c.type;
  }
}

// The text has 11 characters but only the 6 digits 613555 once its hyphens are trimmed, too few
// for an area code and a local number. This throws, unlike the 8-character text in the table
// above, which quietly gives nothing.
TEST(T1XmlSegmentTest, ShortTrimmedTelephoneFailsElement) {
  T1XmlSegment seg;
  EXPECT_THROW(seg.complexValue("E", nullptr, {{"TelephoneNumberScript", "--613555---"}},
                                "comm:NATelephoneNumber"),
               XmlElementError);
}

TEST(T1XmlSegmentTest, ElementWithoutFormatOrTypeWritesNothing) {
  XMLState state;
  // processMappedValue writes into the current group of the state, so one has to be open before
  // the calls.
  state.StartGroup(std::make_unique<XmlGroup>("R", "", "XDOC"));
  T1XmlSegment seg;
  seg.processMappedValue("R", 0, "E", nullptr, {{"ValueScript", "5"}}, 2, state);
  // A ValueScript alone is not enough: with neither ValueFormat nor TypeDef no child is added to
  // the group.
  EXPECT_FALSE(state.CurrentGroup()->HasChild());
  seg.processMappedValue("R", 0, "E", nullptr,
                         {{"ValueScript", "5"}, {"ValueFormat", "Integral"}}, 2, state);
  // The same call with a format added does write. GroupXml answers the text with its end tag while
  // the group is still open in the state.
  EXPECT_EQ(state.CurrentGroup()->GroupXml(), "<R>\n<E>5</E>\n</R>\n");
}

}  // namespace
}  // namespace ld

namespace ld {
namespace {

TEST(T1XmlEncodingTest, DocumentBytesFollowTheDeclaredEncoding) {
  // The two UTF-8 bytes of the accented letter become the one byte E9, curly quotes become
  // straight ones, and the euro sign, which Latin-1 lacks, becomes a question mark. The literals
  // are split before "bec" because a hex escape takes in all hex digits that follow, and b is one.
  EXPECT_EQ(toDeclaredEncoding("Qu\xC3\xA9" "bec \xE2\x80\x9Cx\xE2\x80\x9D \xE2\x82\xAC"), "Qu\xE9" "bec \"x\" ?");
  xmltest::FakeReturn ret;
  // This test has no fixture to empty the registry, and a map left there could add content to the
  // envelope.
  ClassRegistry::shared().clear();
  EXPECT_EQ(T1XmlNetfile(&ret).dotXmlLatin1(), T1XmlNetfile(&ret).dotXmlString());  // ASCII envelope alone
}

}  // namespace
}  // namespace ld
