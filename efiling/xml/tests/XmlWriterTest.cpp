/*
 * Drives the general XML writer with hand-made records and compares the text it builds. Most tests
 * send a document the same kinds of record that a mapping run does: a group start, elements, a
 * group end. The element tests vary the properties inside one fixed group, and the document tests
 * vary how groups are opened, nested and closed. The last test calls the static helpers directly,
 * without a document.
 */
#include <gtest/gtest.h>

#include "efiling/xml/XmlWriterCore.h"

namespace ld {
namespace {

// Serves for each group in these tests, because an end record closes the innermost open group
// whatever element it names.
const PropertyDict kEnd{{"GroupType", "XmlGroupEnd"}};

TaxValuePtr num(const char* n) { return TaxValue::initDouble(Decimal::parse(n)); }

// One outermost group "R" holding the one element record.
std::string writeOne(const TaxValuePtr& value, const PropertyDict& props, int mappingType = 2) {
  // The order of the three records matters: an element sent while no group is open is dropped.
  BaseXmlDoc doc(std::make_unique<BaseXmlSegment>(), mappingType);
  doc.setValueWithProperties("XDOC", 0, "R", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  doc.setValueWithProperties("R", 0, "E", value, props);
  doc.setValueWithProperties("XDOC", 0, "R", TaxValue::initNil(), kEnd);
  return doc.XmlString();
}

// One element record and the line it should leave inside the group; the first member is the label
// shown on failure.
struct ElementCase {
  const char* what;
  TaxValuePtr value;
  PropertyDict props;
  int mappingType;
  const char* line;  // the element line, "" for none
};

TEST(BaseXmlSegmentTest, FieldsWrittenOrSkippedByProperties) {
  // The base case, a field that is written as it stands; the cases below change or add single
  // properties.
  const PropertyDict field{{"Name", "Amt"}, {"SegmentType", "FieldSegment"}, {"LineType", "Integral"}};
  auto with = [&](PropertyDict extra) {
    PropertyDict p = field;
    // Assigns through the index so that an extra property replaces the base one; insert would keep
    // the old value.
    for (auto& [k, v] : extra) p[k] = v;
    return p;
  };
  // SegmentType must begin with FieldSegment, and a second part of LOOP in upper or lower case
  // skips the record. A value of 0.00 is written only when MandatoryItem says true, again in
  // either case. XmlTag wins over Name, and in mapping type 1 LineNumber wins over both, giving
  // the tag 301. A nil value falls back to ProcessScript before Value. Integral rounds 1234.5 up
  // to 1235.
  const std::vector<ElementCase> cases = {
      {"plain amount", num("1234.5"), field, 2, "<Amt>1235</Amt>\n"},
      {"zero skipped", num("0"), field, 2, ""},
      {"no segment type", num("5"), {{"Name", "Amt"}, {"LineType", "Integral"}}, 2, ""},
      {"empty segment type", num("5"), with({{"SegmentType", ""}}), 2, ""},
      {"other segment", num("5"), with({{"SegmentType", "FormSegment"}}), 2, ""},
      {"loop", num("5"), with({{"SegmentType", "FieldSegment:LOOP:N:3"}}), 2, ""},
      {"loop lower case", num("5"), with({{"SegmentType", "FieldSegment:loop"}}), 2, ""},
      {"other second part", num("5"), with({{"SegmentType", "FieldSegment:A"}}), 2, "<Amt>5</Amt>\n"},
      {"0.00 mandatory", num("0"), with({{"LineType", "QWithCents"}, {"MandatoryItem", "tRuE"}}), 2,
       "<Amt>0.00</Amt>\n"},
      {"0.00 not mandatory", num("0"), with({{"LineType", "QWithCents"}, {"MandatoryItem", "False"}}), 2, ""},
      {"0.00 no flag", num("0"), with({{"LineType", "QWithCents"}}), 2, ""},
      {"xml tag", num("7"), with({{"XmlTag", "t1:Line"}}), 2, "<t1:Line>7</t1:Line>\n"},
      {"line number in type 1", num("7"), with({{"XmlTag", "Tag"}, {"LineNumber", "301"}}), 1, "<301>7</301>\n"},
      {"no line number in type 1", num("7"), field, 1, "<Amt>7</Amt>\n"},
      {"nil takes ProcessScript first", TaxValue::initNil(),
       with({{"LineType", "Text"}, {"Length", "20"}, {"Value", "v"}, {"ProcessScript", "p"}}), 2, "<Amt>p</Amt>\n"},
      {"missing value takes Value", nullptr, with({{"LineType", "Text"}, {"Length", "20"}, {"Value", "v"}}), 2,
       "<Amt>v</Amt>\n"},
      {"escaped", TaxValue::initString("A&B <c> \x01"), with({{"LineType", "Text"}, {"Length", "20"}}), 2,
       "<Amt>A&amp;B &lt;c&gt; </Amt>\n"},
  };
  for (const auto& c : cases) {
    // An outermost group is written even without children, so a skipped element leaves the bare
    // pair of tags.
    const std::string expected = std::string("<R>\n") + c.line + "</R>\n";
    EXPECT_EQ(writeOne(c.value, c.props, c.mappingType), expected) << c.what;
  }
}

TEST(BaseXmlSegmentTest, PrefixIsPutBeforeEveryTag) {
  BaseXmlSegment seg("t1");
  EXPECT_EQ(seg.segmentNode("Line", "a>b"), "<t1:Line>a&gt;b</t1:Line>\n");
  // An empty text still gives a pair of tags here; leaving out empty values is decided before this
  // call.
  EXPECT_EQ(BaseXmlSegment().segmentNode("Line", ""), "<Line></Line>\n");
}

// Records of a small map, in the order the engine sends them.
TEST(BaseXmlDocTest, GroupsNestVanishWhenEmptyTakeNames) {
  BaseXmlDoc doc(std::make_unique<BaseXmlSegment>(), 2);
  auto rec = [&](const std::string& page, const std::string& element, const TaxValuePtr& v, const PropertyDict& p) {
    doc.setValueWithProperties(page, 0, element, v, p);
  };
  const PropertyDict text{{"SegmentType", "FieldSegment"}, {"LineType", "Text"}, {"Length", "10"}};
  auto named = [&](const std::string& name) {
    PropertyDict p = text;
    p["Name"] = name;
    return p;
  };
  // The part after the colon becomes the tag name, so Top is written as Return. The prefix t1
  // belongs to this group alone: the elements and groups inside it are expected without one.
  rec("XDOC", "Top", TaxValue::initNil(), {{"GroupType", "XmlGroup:Return"}, {"XmlNS", "t1"}});
  rec("Top", "A", TaxValue::initString("x"), named("A"));
  // An inner group named by its script; it holds one element.
  rec("Top", "G1", TaxValue::initNil(), {{"GroupType", "XmlGroup:Ignored"}, {"Name", "N"}, {"NameScript", "Computed"}});
  rec("G1", "B", TaxValue::initString("y"), named("B"));
  // Closes G1, the innermost group, and puts its text into Top.
  rec("Top", "G1", TaxValue::initNil(), kEnd);
  // An inner group whose only child is an empty group: both vanish.
  rec("Top", "G2", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  rec("G2", "G3", TaxValue::initNil(), {{"GroupType", "XmlGroup"}, {"XmlNS", "sfd"}});
  // An empty text adds no element, so G3 ends with no child and its parent G2 gets none either.
  rec("G3", "C", TaxValue::initString(""), named("C"));
  rec("G2", "G3", TaxValue::initNil(), kEnd);
  rec("Top", "G2", TaxValue::initNil(), kEnd);
  // A group of another type sends its start to the element writer, which writes nothing.
  rec("Top", "Loop", TaxValue::initNil(), {{"GroupType", "LoopTableRow"}});
  // ...but its end record still closes an XML group: here the outermost one, which is written.
  rec("Top", "Loop", TaxValue::initNil(), kEnd);
  rec("XDOC", "Top", TaxValue::initNil(), kEnd);  // nothing left to close
  // The extra end record above must neither fail nor write anything.
  EXPECT_EQ(doc.xmlState().GroupStackCount(), 0);
  // G1 appears as Computed: NameScript wins over both Name and the name after the colon.
  EXPECT_EQ(doc.XmlString(),
            "<t1:Return>\n"
            "<A>x</A>\n"
            "<Computed>\n"
            "<B>y</B>\n"
            "</Computed>\n"
            "</t1:Return>\n");
}

// Two outermost groups follow each other in one document, and their texts are joined in the order
// in which they close. First has no child and is still written.
TEST(BaseXmlDocTest, OutermostGroupKeptStrayRecsDropped) {
  BaseXmlDoc doc(std::make_unique<BaseXmlSegment>(), 2);
  const PropertyDict el{{"Name", "E"}, {"SegmentType", "FieldSegment"}, {"LineType", "Integral"}};
  doc.setValueWithProperties("XDOC", 0, "E", num("1"), el);  // no group: dropped
  doc.setValueWithProperties("XDOC", 0, "X", nullptr, kEnd);   // nothing to close
  doc.setValueWithProperties("XDOC", 0, "First", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  doc.setValueWithProperties("XDOC", 0, "First", TaxValue::initNil(), kEnd);
  doc.setValueWithProperties("XDOC", 0, "E", num("2"), el);  // after the end: dropped
  doc.setValueWithProperties("XDOC", 0, "Second", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  doc.setValueWithProperties("Second", 0, "E", num("3"), el);
  doc.setValueWithProperties("XDOC", 0, "Second", TaxValue::initNil(), kEnd);
  EXPECT_EQ(doc.XmlString(), "<First>\n</First>\n<Second>\n<E>3</E>\n</Second>\n");
}

TEST(BaseXmlDocTest, InnerGroupWithoutParentNameIsDropped) {
  BaseXmlDoc doc(std::make_unique<BaseXmlSegment>(), 2);
  const PropertyDict el{{"Name", "E"}, {"SegmentType", "FieldSegment"}, {"LineType", "Integral"}};
  doc.setValueWithProperties("XDOC", 0, "Top", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  // The empty page leaves this group without a parent name. When it ends, its text is dropped
  // together with element E, although it has a child, and Top stays empty.
  doc.setValueWithProperties("", 0, "In", TaxValue::initNil(), {{"GroupType", "XmlGroup"}});
  doc.setValueWithProperties("In", 0, "E", num("3"), el);
  doc.setValueWithProperties("", 0, "In", TaxValue::initNil(), kEnd);
  doc.setValueWithProperties("XDOC", 0, "Top", TaxValue::initNil(), kEnd);
  EXPECT_EQ(doc.XmlString(), "<Top>\n</Top>\n");
}

TEST(XSchemasTest, HelpersAndBasicElements) {
  EXPECT_EQ(XSchemas::qualifiedName("t1", "Line"), "t1:Line");
  EXPECT_EQ(XSchemas::qualifiedName("", "Line"), "Line");
  EXPECT_EQ(XSchemas::propValue({{"a", "b"}}, "c"), "");

  struct Case {
    PropertyDict props;
    const char* expected;
  };
  // A plain 0 is dropped unless MandatoryItem is true, but 0.00 is written here without that flag,
  // unlike in BaseXmlSegment. A text of blanks counts as empty. Length applies before escaping:
  // R&D fits its limit of 3 although the escaped text is longer. Integral rounds 12.5 up to 13.
  const std::vector<Case> cases = {
      {{{"ValueScript", "0"}, {"ValueFormat", "WithCents"}}, ""},
      {{{"ValueScript", "   "}, {"ValueFormat", "Text"}, {"Length", "5"}}, ""},
      {{{"ValueScript", ""}}, ""},
      {{{"ValueScript", "0"}, {"ValueFormat", "WithCents"}, {"MandatoryItem", "true"}}, "<t1:Amt>0</t1:Amt>\n"},
      {{{"ValueScript", "0.00"}, {"ValueFormat", "QWithCents"}}, "<t1:Amt>0.00</t1:Amt>\n"},
      {{{"ValueScript", "12.5"}, {"ValueFormat", "Integral"}}, "<t1:Amt>13</t1:Amt>\n"},
      {{{"ValueScript", "R&D"}, {"ValueFormat", "Text"}, {"Length", "3"}}, "<t1:Amt>R&amp;D</t1:Amt>\n"},
  };
  for (const auto& c : cases) {
    PropertyDict p = c.props;
    p["XmlNS"] = "t1";
    EXPECT_EQ(Basic::formattedElement("Amt", TaxValue::initString("ignored"), p), c.expected);
  }
  // Without XmlNS the tag has no prefix, and a null value does no harm because ValueScript
  // supplies the 5.
  EXPECT_EQ(Basic::formattedElement("Amt", nullptr, {{"ValueScript", "5"}, {"ValueFormat", "Integral"}}),
            "<Amt>5</Amt>\n");
}

}  // namespace
}  // namespace ld
