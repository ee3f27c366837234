/*
 * Checks the path from map text to a usable class: parseMapFile turns the text into a MapDef,
 * MapClass builds an XDocument tree from it, and MapLibrary finds and parses the file that belongs
 * to a class name. Errors are compared with their file, line and column, since that position is
 * what a map's writer has to go by. The EMessage tests at the end are separate from the maps and
 * cover the formatting of message paragraphs and their lookup in a catalogue by code and language.
 */
#include <gtest/gtest.h>

#include "TestReturn.h"
#include "efiling/mapping/EMessage.h"
#include "efiling/mapping/MapFile.h"
#include "xmldock/XmlParse.h"

namespace ld {
namespace {

// A selector is the parent's name with each "2" written "Two", then the node's name unchanged, an
// underscore, the key and a colon. Parent S12 and node S12_1 thus give S1TwoS12_1_ProcessScript:,
// where the node keeps its 2. For a top group the map's prefix takes the parent's place.
TEST(MapFileTest, SelectorsFollowTheNamingRule) {
  EXPECT_EQ(mapScriptSelector("CIF", "S1", "PreScript"), "CIFS1_PreScript:");
  EXPECT_EQ(mapScriptSelector("S12", "S12_1", "ProcessScript"), "S1TwoS12_1_ProcessScript:");
  EXPECT_EQ(mapScriptSelector("S7_2", "S7_2_4", "LineNumberScript"), "S7_TwoS7_2_4_LineNumberScript:");
  EXPECT_EQ(mapScriptSelector("S21x", "FFNBITC", "PostScript"), "STwo1xFFNBITC_PostScript:");
}

TEST(MapFileTest, FileBuildsTreeWithDefaultsScripts) {
  // The quoted script text holds braces and a "#" to show that neither ends the block nor starts a
  // comment while inside quotes.
  const char* text = R"(map prefix=CIF
default cell LineType=Integral Length=0 SegmentType=FieldSegment   # every cell
group S2 Jurisdiction=Federal PreScript{ = true }
  cell S2_1 LineNumber=002 SegmentType=FormSegment
  group S2 Sequenced=True
    cell S2_2 LineNumber=100 LineType=Text Length="12" ProcessScript{ = "a { b } # c" }
    cell S2_2 Note="two words" Other=Named:
  end
end
group Empty
end
)";
  auto def = parseMapFile("t.map", text);
  ASSERT_EQ(def->topGroups.size(), 2u);
  const auto& s2 = def->topGroups[0];
  // The default line is for cells, so the group has no LineType or Length.
  EXPECT_EQ(s2.props, (PropertyDict{{"Jurisdiction", "Federal"}, {"PreScript", "CIFS2_PreScript:"}}));
  ASSERT_EQ(s2.children.size(), 2u);
  // The cell's own SegmentType replaces the default, while LineType and Length are filled in from
  // it.
  EXPECT_EQ(s2.children[0].props, (PropertyDict{{"LineNumber", "002"}, {"LineType", "Integral"}, {"Length", "0"},
                                                  {"SegmentType", "FormSegment"}}));
  const auto& inner = s2.children[1];
  ASSERT_EQ(inner.children.size(), 2u);  // names need not be unique
  EXPECT_EQ(inner.children[0].props.at("ProcessScript"), "STwoS2_2_ProcessScript:");
  EXPECT_EQ(inner.children[0].props.at("Length"), "12");
  EXPECT_EQ(inner.children[1].props.at("Note"), "two words");
  EXPECT_TRUE(def->topGroups[1].props.empty());
  // One for the PreScript of S2 and one for the ProcessScript of the first S2_2. Both cells share
  // a name, but the second has no script, so their selectors do not clash.
  EXPECT_EQ(def->scripts.size(), 2u);

  // The class builds the same tree; a key ending in "Script" with a literal names an operation.
  MapClass cls("T2CIFT22013", def);
  EXPECT_TRUE(cls.respondsTo("loadMappingInfo:"));
  EXPECT_TRUE(cls.respondsTo("CIFS2_PreScript:"));
  auto clsPtr = std::make_shared<MapClass>("T2CIFT22013", def);
  XDocument doc(clsPtr);
  // The tree does not exist until this operation runs: it fills the document passed to it, and the
  // checks below read that document.
  clsPtr->perform("loadMappingInfo:", OpArgs{std::any(&doc)});
  ASSERT_EQ(doc.docList().size(), 2u);
  // Child 1 of the outer S2 is the inner group; child 0 is the cell S2_1.
  auto& cells = doc.docList()[0]->xmlElements()[1]->xmlElements();
  ASSERT_EQ(cells.size(), 2u);
  EXPECT_TRUE(cells[0]->isCell());
  EXPECT_EQ(cells[0]->XGetProperty("ProcessScript")->valueType(), PropertyValueType::Scripted);
  EXPECT_EQ(cells[1]->XGetProperty("Note")->valueType(), PropertyValueType::Literal);
  // An absent key answers with a placeholder object and not a null pointer, so callers can ask for
  // its type and text without a check.
  auto missing = cells[1]->XGetProperty("Absent");
  EXPECT_EQ(missing->valueType(), PropertyValueType::Null);
  EXPECT_EQ(missing->strVal(), std::nullopt);
  EXPECT_EQ(missing->propName(), "NullProp");
  // Adding a missing text leaves the earlier value in place.
  cells[1]->addTextProperty("Note", std::nullopt);
  EXPECT_EQ(cells[1]->XGetProperty("Note")->strVal(), std::optional<std::string>("two words"));
  auto delegate = XMDelegateProperty::makeScripted("PreScript", "X_PreScript:", clsPtr);
  EXPECT_EQ(delegate->valueType(), PropertyValueType::Scripted);
  EXPECT_EQ(delegate->name(), "PreScript");
  EXPECT_EQ(XMNonScriptedProperty("K", "v").strVal(), std::optional<std::string>("v"));
  // Adding a text under a key that holds a script replaces the script, and the property changes
  // its type with it.
  cells[0]->addTextProperty("ProcessScript", "now literal");
  EXPECT_EQ(cells[0]->XGetProperty("ProcessScript")->valueType(), PropertyValueType::Literal);
}

TEST(MapFileTest, MalformedFilesAreRefusedWithTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  // Positions count from 1 and point at the offending part: in "group A Len=1 Len=2" the second
  // Len starts at column 15, and an unclosed script is reported at its opening brace, 2:23. A
  // group without an end is reported where it was opened, not at the end of the text. A bad name
  // in forms= is reported at the key.
  const Case cases[] = {
      {"group A\n  cell B ProcessScript{ = 1\nend\n", "t.map:2:23: script block without a closing brace"},
      {"cell B LineNumber=1\n", "t.map:1:1: a cell must be inside a group"},
      {"group A\n", "t.map:1:1: group A has no \"end\""},
      {"end\n", "t.map:1:1: \"end\" without a group"},
      {"group A Len=1 Len=2\nend\n", "t.map:1:15: key Len given twice"},
      {"group A Note{ = 1 }\nend\n", "t.map:1:9: only a key ending in \"Script\" takes a script"},
      {"group A Name=\"open\nend\n", "t.map:1:14: text without a closing quote"},
      {"grop A\n", "t.map:1:1: unknown directive grop"},
      {"group A\nend\nmap prefix=X\n", "t.map:3:1: \"map\" must come first, once"},
      {"include T/A.map\n", "t.map:1:1: no map file T/A.map to include"},
      {"pending S1\n", "t.map:1:1: pending S1 names no forms="},
      {"pending S1 forms=S1,,S2\n", "t.map:1:12: bad form name '' in forms="},
      {"group A\nend\npending A forms=A\n", "t.map:3:1: top group A is built and pending"},
      {"pending B forms=B\nmap prefix=X\n", "t.map:2:1: \"map\" must come first, once"},
  };
  for (const auto& c : cases) {
    try {
      parseMapFile("t.map", c.text);
      // Records the failure and goes on, so one accepted text does not hide the results of the
      // later cases.
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const formula::FormError& e) {
      EXPECT_EQ(std::string(e.what()), c.message) << c.text;
    }
  }
  // A script that does not parse is refused too.
  EXPECT_THROW(parseMapFile("t.map", "group A PreScript{ = (1 }\nend\n"), formula::FormError);
}

// Ties the README to the parser: its example has to begin with "# comment" right after the opening
// fence, and changing its groups, cells or scripts means changing the counts here.
TEST(MapFileTest, TheDocumentedExampleParses) {
  std::ifstream in(std::string(LD_TEST_DATA) + "/../../README.md");
  std::stringstream ss;
  ss << in.rdbuf();
  const std::string readme = ss.str();
  auto start = readme.find("```\n# comment");
  // Also stops the test when the README could not be read, as the text is then empty.
  ASSERT_NE(start, std::string::npos);
  // Skips the three backticks and the newline, so the example starts at its "#".
  start += 4;
  const std::string example = readme.substr(start, readme.find("```", start) - start);
  auto def = parseMapFile("README.md", example);
  ASSERT_EQ(def->topGroups.size(), 1u);
  EXPECT_EQ(def->topGroups[0].children.size(), 5u);
  EXPECT_EQ(def->scripts.size(), 5u);
}

TEST(MapFileTest, LibraryNamesClassesSkipsBadFiles) {
  std::vector<formula::SourceFile> sources{{"cif/T2CIF.map", "group A\nend\n"},
                                           {"cif/Broken.map", "group A\n"},
                                           {"cif/readme.txt", "not a map"}};
  // A class name is the file's base name followed by T22013, so T2CIFT22013 leads to
  // cif/T2CIF.map. A file that does not parse gives a null class and does not disturb the others.
  MapLibrary lib(sources);
  auto cls = lib.classFor("T2CIFT22013");
  ASSERT_TRUE(cls);
  EXPECT_EQ(cls->className(), "T2CIFT22013");
  EXPECT_EQ(lib.classFor("T2CIFT22013"), cls);  // parsed once
  EXPECT_EQ(lib.classFor("BrokenT22013"), nullptr);
  EXPECT_EQ(lib.classFor("readmeT22013"), nullptr);

  // A run that finds no class reports why the year's file did not parse.
  const auto why = lib.parseError("BrokenT22013");
  ASSERT_TRUE(why);
  // Compares just the start, which names the file; the rest is the parser's own message.
  EXPECT_EQ(why->rfind("cif/Broken.map:", 0), 0u) << *why;
  EXPECT_FALSE(lib.parseError("T2CIFT22013"));
  // The setter returns the library that was in place, and it is put back at the end. This matters
  // because lib is local: leaving it installed would keep a pointer to a destroyed object. For the
  // same reason no ASSERT may stand between here and the restoring call, as it would return early.
  const MapLibrary* year = setYearMapLibrary(&lib);
  EXPECT_EQ(missingMapProblem("BrokenT22013"), "the map BrokenT22013 does not parse: " + *why);
  EXPECT_EQ(missingMapProblem("AbsentT22013"), "no map AbsentT22013 for the year of return");
  setYearMapLibrary(nullptr);
  // Without a library the parse error cannot be looked up, so the same name is reported as simply
  // missing.
  EXPECT_EQ(missingMapProblem("BrokenT22013"), "no map BrokenT22013 for the year of return");
  setYearMapLibrary(year);
}

// Include paths are taken from the including file's folder: T2CIF/A.map in cif/T2CIF.map is
// cif/T2CIF/A.map. The remaining sources are each wrong in one way, and the second half of the
// test checks which file and line is blamed.
TEST(MapFileTest, TopGroupFilesKeepOrderAndPending) {
  std::vector<formula::SourceFile> sources{
      {"cif/T2CIF.map", "map prefix=CIF\ninclude T2CIF/A.map\npending B forms=B,B2\ninclude T2CIF/C.map\n"},
      {"cif/T2CIF/A.map", "default cell Length=0\ngroup A\n  cell A_1 LineNumber=1 ProcessScript{ = 1 }\nend\n"},
      {"cif/T2CIF/C.map", "group C PreScript{ = true }\nend\n"},
      {"cif/Twice.map", "include Twice/A.map\ninclude Twice/A.map\n"},
      {"cif/Twice/A.map", "group A\nend\n"},
      {"cif/Deep.map", "include Deep/A.map\n"},
      {"cif/Deep/A.map", "include B.map\n"},
      {"cif/Bad.map", "include Bad/X.map\n"},
      {"cif/Bad/X.map", "group X\n"},
      {"cif/Again.map", "group A\nend\ninclude Again/A.map\n"},
      {"cif/Again/A.map", "\ngroup A\nend\n"}};
  MapLibrary lib(sources);
  auto cls = std::dynamic_pointer_cast<MapClass>(lib.classFor("T2CIFT22013"));
  ASSERT_TRUE(cls);
  const MapDef& def = cls->definition();
  // A and C keep the order of their include lines; B, which is named between them, is kept in the
  // pending list and not among the built groups.
  ASSERT_EQ(def.topGroups.size(), 2u);
  EXPECT_EQ(def.topGroups[0].name, "A");
  EXPECT_EQ(def.topGroups[0].children[0].props,
            (PropertyDict{{"Length", "0"}, {"LineNumber", "1"}, {"ProcessScript", "AA_1_ProcessScript:"}}));
  // The prefix set in the main file also applies to groups from included files.
  EXPECT_EQ(def.topGroups[1].props.at("PreScript"), "CIFC_PreScript:");
  // Each script remembers the file it was written in, which is the included part and not the main
  // map.
  EXPECT_EQ(def.scriptFiles.at("AA_1_ProcessScript:"), "cif/T2CIF/A.map");
  ASSERT_EQ(def.pending.size(), 1u);
  EXPECT_EQ(def.pending[0].name, "B");
  EXPECT_EQ(def.pending[0].forms, (std::vector<std::string>{"B", "B2"}));
  EXPECT_EQ(lib.classFor("AT22013"), nullptr);  // a part is no class of its own

  EXPECT_EQ(lib.classFor("TwiceT22013"), nullptr);
  // The second include line is blamed, in the file that holds it.
  EXPECT_EQ(*lib.parseError("TwiceT22013"), "cif/Twice.map:2:1: cif/Twice/A.map is included twice");
  EXPECT_EQ(lib.classFor("DeepT22013"), nullptr);
  EXPECT_EQ(*lib.parseError("DeepT22013"), "cif/Deep/A.map:1:1: an included file holds groups only");
  EXPECT_EQ(lib.classFor("BadT22013"), nullptr);
  // An error inside a part is reported at the part's own file and line, although the class asked
  // for was the main map.
  EXPECT_EQ(lib.parseError("BadT22013")->rfind("cif/Bad/X.map:1:1: group X has no", 0), 0u);
  EXPECT_EQ(lib.classFor("AgainT22013"), nullptr);
  EXPECT_EQ(*lib.parseError("AgainT22013"), "cif/Again/A.map:2:1: top group A is added twice");
}

// Answers from a plain table: a name that is not in it reads as empty text, numbers are zero and
// writes are dropped.
class FakeSystemValues : public SystemValues {
public:
  std::map<std::string, std::string> texts;
  std::string systemText(const std::string& n) override { return texts[n]; }
  Decimal systemValue(const std::string&) override { return Decimal(); }
  void setSystemValue(const std::string&, const std::optional<std::string>&) override {}
};

TEST(EMessageTest, FormattedTextBulletsAndPlaceholder) {
  FakeSystemValues ret;
  ret.texts = {{"Firstnames", "Ada"}, {"DCN", "D1"}, {"hdrEFileConfNumber", "C9"}};
  struct Case {
    const char* text;
    int bullets, tabs;
    bool withReturn;
    std::string expected;
  };
  // A bullet is followed by six spaces and its tab adds none, while without a bullet each tab is
  // four spaces, so two give eight. A placeholder is replaced wherever it occurs, and one without
  // its closing "!" stays as typed. ConfDCN joins the two numbers as D1-C9, and the TPName after
  // it in the same text is left alone. With no return at hand, ConfDCN falls back to a fixed
  // label.
  const Case cases[] = {
      {"Plain", 0, 0, true, "Plain"},
      {"Para", 1, 1, true, "\u2022      Para"},
      {"Para", 0, 2, true, "        Para"},
      {"Hi $VAR!TPName! and $VAR!TPName!", 0, 0, true, "Hi Ada and Ada"},
      {"$VAR!ConfDCN! then $VAR!TPName!", 0, 0, true, "D1-C9 then $VAR!TPName!"},
      {"$VAR!ConfDCN!", 0, 0, false, "Conf - DCN"},
      {"No # $VAR!ReturnNumber!.", 0, 0, true, "No # ."},
      {"Open $VAR!TPName", 0, 0, true, "Open $VAR!TPName"},
  };
  pugi::xml_document doc;
  for (const auto& c : cases) {
    auto sub = doc.append_child("Sub");
    sub.append_child(pugi::node_pcdata).set_value(c.text);
    // Zero means the attribute is left out, so the plain cases also cover a paragraph that has
    // neither.
    if (c.bullets) sub.append_attribute("Bullet") = c.bullets;
    if (c.tabs) sub.append_attribute("Tabs") = c.tabs;
    EMessage m(sub, false, c.withReturn ? &ret : nullptr);
    EXPECT_EQ(m.formattedText(), c.expected) << c.text;
  }
  // A self-contained message takes its code and text from the reply.
  EMessage reply(pugi::xml_node(), true, &ret);
  reply.setCodeAndText("E12", "Refused");
  EXPECT_EQ(reply.code(), std::optional<std::string>("E12"));
  EXPECT_EQ(reply.formattedText(), "Refused");
}

TEST(EMessageTest, CatalogueGivesCodeParagraphs) {
  pugi::xml_document doc;
  ASSERT_TRUE(parseXmlText(doc, maptest::readDataFile("messages.xml")));
  auto en = EMessages::messagesFromDoc(&doc, "E100", "English");
  ASSERT_TRUE(en);
  ASSERT_EQ(en->size(), 2u);
  EXPECT_EQ((*en)[0].text(), "First paragraph");
  EXPECT_EQ((*en)[1].bullets(), 1);
  EXPECT_EQ((*en)[1].tabs(), 1);
  EXPECT_TRUE((*en)[1].bold());
  EXPECT_EQ(EMessages::messagesFromDoc(&doc, "E100", "French")->size(), 1u);
  // A code with no paragraphs gives no list at all, not an empty one.
  EXPECT_EQ(EMessages::messagesFromDoc(&doc, "E200", "English"), std::nullopt);
  // Quote characters in a code are part of the code being looked for, so this one matches nothing.
  EXPECT_EQ(EMessages::messagesFromDoc(&doc, "E100' or '1'='1", "English"), std::nullopt);
  EXPECT_EQ(EMessages::messagesFromDoc(nullptr, "E100"), std::nullopt);
  EXPECT_EQ(EMessages::messagesForCode("E100", 9), std::nullopt);
}

}  // namespace
}  // namespace ld
