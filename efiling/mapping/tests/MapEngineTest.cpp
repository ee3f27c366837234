/*
 * Feeds a small in-memory return through test maps and checks the result at two levels. At the
 * lower level MappingEngine walks a map and hands each node to a Recorder, so the order, values
 * and properties of the calls can be compared directly. At the upper level T2CIFData and
 * T2BarcodeData turn the same kind of walk into the filing text, or throw CorGenerationError and
 * list their problems. A test registers its map under the class name T2CIFT22013 before it runs
 * the engine, because the map is found by that name.
 */
#include <gtest/gtest.h>

#include "TestReturn.h"
#include "efiling/mapping/MappingEngine.h"
#include "efiling/mapping/T2CIFData.h"

namespace ld {
namespace {

const std::string GS = "\x1d";

struct Record {
  std::string page;
  int instance;
  std::string element;
  std::optional<std::string> value;  // nullopt: no value at all
  PropertyDict props;
};

// Keeps the arguments of every call in order, so that a test can compare the walk itself without
// the text formatting on top of it.
class Recorder : public MappingOutput {
public:
  std::vector<Record> records;
  void setValueWithProperties(const std::string& page, int instance,
                              const std::string& element, const TaxValuePtr& value,
                              const PropertyDict& props) override {
    // Three outcomes stay distinct here: a null pointer becomes nullopt, a nil value becomes
    // "<nil>", and anything else its text. Group records and failed cells depend on that
    // difference below.
    records.push_back({page, instance, element,
                       value ? std::optional<std::string>(value->isNil() ? "<nil>" : value->stringValue())
                             : std::nullopt,
                       props});
  }
};

class MapEngineTest : public maptest::ReturnFixture {
protected:
  void SetUp() override {
    setUpReturn({{"ID", {{"ID", {"Name", "Amount", "Flag", "Rate", "Start", "Quote", "Note"}}}, false},
                 {"S9", {{"S9", {"Amount", "Row1", "Row2", "Row3"}}}, true},
                 {"S50", {{"S50", {"Amt"}}}, false}});
    include("ID", 1);
    setText("ID", 0, "Name", "Ledger Inc");
    setNumber("ID", 0, "Amount", "1234.5");
    setNumber("ID", 0, "Rate", "0.125");
    // A date held as year and day of the year: 2013.365 is the 365th day of 2013 and is filed as
    // 20131231.
    setNumber("ID", 0, "Start", "2013.365");
    // Typographic quotes, the dash and the ellipsis have plain equivalents, so they reach the text
    // as ASCII instead of being refused.
    setText("ID", 0, "Quote", "O\u2019Brien \u2013 \u201CCo\u201D\u2026");
    setText("ID", 0, "Note", "Short\r\nA longer line of notes");
  }
};

TEST_F(MapEngineTest, CorTextOfAReturnIsWrittenRecordByRecord) {
  maptest::registerMapFile("cor.map", "T2CIFT22013");
  include("S9", 2);
  setNumber("S9", 0, "Amount", "10");
  setNumber("S9", 0, "Row1", "5");
  // Row2 stays unset on purpose: the row gives no record, yet the next one keeps its own number,
  // 3, and is not renumbered to 2.
  setNumber("S9", 0, "Row3", "7");
  setNumber("S9", 1, "Amount", "20");

  T2CIFData cor(doc.get());
  const std::string expected =
      "200" + GS + "1\n099Ledg\n0601235\n1802\n1810\n18312.5\n18420131231\n098O'Brien - \"Co\"...\n"
      "009" + GS + "1\n10010" + GS + "1\n3005" + GS + "1\n3007" + GS + "3\n"
      "009" + GS + "2\n10020" + GS + "1\n"
      "100" + GS + "1\n500Short" + GS + "1\n500A longer " + GS + "2\n500line of " + GS + "3\n500notes" + GS + "4\n"
      "EOD";
  EXPECT_EQ(cor.dotCorString(), expected);
  EXPECT_TRUE(cor.problems().empty());
  EXPECT_EQ(cor.dotCorLatin1(), expected);  // only ASCII here

  T2BarcodeData barcode(doc.get());
  // The barcode text differs from the filing text by one newline after EOD.
  EXPECT_EQ(barcode.t2BarcodeString(), expected + "\n");
}

TEST_F(MapEngineTest, WalkSendsGroupAndCellRecords) {
  maptest::registerMapFile("records.map", "T2CIFT22013");
  Recorder out;
  MappingEngine engine(doc.get(), &out, MappingEngine::kT2CIF);
  engine.MapDocuments();

  std::vector<std::tuple<std::string, int, std::string, std::optional<std::string>>> seen;
  for (const auto& r : out.records) seen.emplace_back(r.page, r.instance, r.element, r.value);
  using T = std::tuple<std::string, int, std::string, std::optional<std::string>>;
  // Instance 1 of TOP sends nothing, and under instance 2 INNER sends just 2 and 3. From index 8
  // on, a group is sent as a nil record under its parent's name, once when it opens and once when
  // it closes: LOOPS at 8 and 16, ROW at 11 and 13.
  const std::vector<T> expected{
      {"TOP", 0, "C1", "0"},     {"INNER", 0, "C2", "0"}, {"INNER", 1, "C2", "1"},     {"INNER", 2, "C2", "2"},
      {"INNER", 3, "C2", "3"},   {"TOP", 2, "C1", "2"},   {"INNER", 2, "C2", "2"},     {"INNER", 3, "C2", "3"},
      {"XDOC", 0, "LOOPS", "<nil>"}, {"LOOPS", 0, "L1", "0"}, {"OUT", 0, "T2", "1234.5"},
      {"LOOPS", 0, "ROW", "<nil>"}, {"ROW", 0, "R1", std::nullopt}, {"LOOPS", 0, "ROW", "<nil>"},
      {"LOOPS", 0, "L3", std::nullopt}, {"LOOPS", 0, "L4", "<nil>"}, {"XDOC", 0, "LOOPS", "<nil>"}};
  EXPECT_EQ(seen, expected);
  // Must be an ASSERT, since the property checks below index the records directly.
  ASSERT_EQ(out.records.size(), expected.size());

  auto props = [&](size_t i) { return out.records[i].props; };
  EXPECT_EQ(props(8), (PropertyDict{{"GroupType", "XmlGroup"}, {"XmlNS", "ns"}}));
  EXPECT_EQ(props(9), (PropertyDict{{"LiteralValue", "0"}, {"ProcessScript", "9"}, {"XmlNS", "ns"}, {"Name", "L1"}}));
  // A cell's own XmlNS wins over the group's "ns", which L1 above takes over.
  EXPECT_EQ(props(10).at("XmlNS"), "own");
  EXPECT_EQ(props(10).at("Name"), "T2");
  EXPECT_EQ(props(11), (PropertyDict{{"GroupType", "LoopTableRow"}}));
  EXPECT_EQ(props(12), (PropertyDict{{"Name", "Given"}, {"LoopTableField", "TRUE"}, {"Sequenced", "TRUE"}}));
  EXPECT_EQ(props(13), (PropertyDict{{"GroupType", "XmlGroupEnd"}}));
  EXPECT_EQ(props(14).at("LineNumberScript"), "L");
  EXPECT_EQ(props(14).at("Processscript"), "NotRun");  // not a script key: a literal
  // A script that cannot run leaves an empty property, and the record is still sent.
  EXPECT_EQ(props(15).at("ProcessScript"), "");
  // The missing operation is the run's one failure.
  ASSERT_EQ(engine.failures().size(), 2u);  // once for the value, once for the properties
  EXPECT_EQ(engine.failures()[0].node, "L4");
  EXPECT_EQ(engine.failures()[0].message, "no script NoSuchOperation:");
}

TEST_F(MapEngineTest, FailingNodeFailsCorTextNamingIt) {
  maptest::registerMapFile("fail.map", "T2CIFT22013");
  Recorder out;
  MappingEngine engine(doc.get(), &out, MappingEngine::kT2CIF);
  engine.MapDocuments();
  ASSERT_EQ(out.records.size(), 4u);  // the walk goes on after each failure
  EXPECT_EQ(out.records[3].element, "A_4");

  T2CIFData cor(doc.get());
  try {
    cor.dotCorString();
    FAIL() << "a text with failed nodes was answered";
  } catch (const CorGenerationError& e) {
    std::vector<std::string> nodes;
    // Cuts each problem at its first colon, which leaves the node's name. A_3 is listed twice
    // because one node can fail more than once.
    for (const auto& p : e.problems()) nodes.push_back(p.substr(0, p.find(':')));
    EXPECT_EQ(nodes, (std::vector<std::string>{"map node A_2", "map node A_3", "map node A_3"}));
    EXPECT_NE(std::string(e.what()).find("Invalid Value in CIFPercent"), std::string::npos);
  }
}

TEST_F(MapEngineTest, UnbuiltGroupsOrBadCharsRefused) {
  // The year's map has S50's top group: a return holding the form is no longer refused.
  include("S50", 1);
  T2CIFData year(doc.get());
  EXPECT_NO_THROW(year.dotCorString());
  EXPECT_TRUE(year.problems().empty());
  T2BarcodeData barcode(doc.get());
  EXPECT_NO_THROW(barcode.t2BarcodeString());

  // A map's pending groups name forms; only those the return holds are reported, once each,
  // whether or not they have copies.
  auto def = parseMapFile("t.map", "map prefix=CIF\ngroup BCD\nend\npending S2 forms=S9,S50\npending S3 forms=S50,XX\n");
  // S50 is named by both pending groups but listed once; S9 and XX are not in the return at this
  // point.
  EXPECT_EQ(formsWithoutTopGroup(*def, doc.get()), (std::vector<std::string>{"S50"}));
  include("S9", 2);
  EXPECT_EQ(formsWithoutTopGroup(*def, doc.get()), (std::vector<std::string>{"S50", "S9"}));
  // Replaces the year's map under the same name, so the runs below meet the pending groups.
  ClassRegistry::shared().registerClass(std::make_shared<MapClass>("T2CIFT22013", def));
  T2CIFData two(doc.get());
  EXPECT_THROW(two.dotCorString(), CorGenerationError);
  EXPECT_EQ(two.problems()[0], "the filing map does not cover the forms S50, S9 of this return yet; a filing "
            "without them would be incomplete");
  T2BarcodeData refused(doc.get());
  EXPECT_THROW(refused.t2BarcodeString(), CorGenerationError);
  doc->removeFormByMode("S50", 1, true);
  doc->removeFormByMode("S9", 1, true);
  // With neither form left, the pending groups no longer matter, and the empty group BCD adds
  // nothing before the end mark.
  EXPECT_EQ(T2CIFData(doc.get()).dotCorString(), "EOD");

  maptest::registerMapFile("cor.map", "T2CIFT22013");
  setText("ID", 0, "Name", "\u20ACuro");
  T2CIFData cor(doc.get());
  EXPECT_THROW(cor.dotCorString(), CorGenerationError);
  ASSERT_EQ(cor.problems().size(), 1u);
  EXPECT_EQ(cor.problems()[0], "record 2 (line 099): character U+20AC cannot be written in the filing file");
}

TEST_F(MapEngineTest, MapTypesWithoutAMapMakeNoCall) {
  // A map that does give records is registered, so an empty result shows that the type was turned
  // away and not that there was nothing to send.
  maptest::registerMapFile("records.map", "T2CIFT22013");
  for (int type : {12, 14, 15, 17, -1, 1}) {
    Recorder out;
    MappingEngine engine(doc.get(), &out, type);
    engine.MapDocuments();
    EXPECT_TRUE(out.records.empty()) << type;
    EXPECT_TRUE(engine.failures().empty()) << type;
  }
  EXPECT_EQ(mapNameForType(4), std::optional<std::string>("T2CIF"));
  EXPECT_EQ(mapNameForType(5), std::optional<std::string>("GIFIMap_"));
  EXPECT_EQ(mapNameForType(12), std::nullopt);
}

}  // namespace
}  // namespace ld
