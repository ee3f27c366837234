/*
 * Drives FileStructure as the saving cursor and as the loading cursor, then checks the serialized
 * image, the tree in memory or the values read back. Start calls nest as return, form, instance
 * and page, and they set the position that later cell calls store to or read from. In steps mode
 * the same calls go to the current section instead of the return's own forms. The last three tests
 * need no cursor: they cover the header code names, the forms version rule and the process-wide
 * year settings.
 */
#include "savefile/FileStructure.h"
#include "savefile/FormsVersion.h"
#include "savefile/ReturnYear.h"
#include "xmldock/XmlParse.h"

#include <gtest/gtest.h>

namespace ld {
namespace {

// Starts a return with one form, instance and page, ready for cells.
void openPage(FileStructure& f, const std::string& form = "F", bool visible = true, int32_t instance = 0,
              const std::string& page = "P") {
  // The caller must have called startNewReturn already. Form, instance and page stay open on
  // return, so cells can be stored at once.
  f.startFormDataInTab(form, visible, nullptr);
  f.startFormInstanceData(instance);
  f.startPageData(page);
}

// Parses the body part of the image and returns its root. The node is only a handle into doc, so
// doc must outlive it.
pugi::xml_node body(pugi::xml_document& doc, const FileStructure& f) {
  const std::string image = f.byteRepresentation();
  // The first four bytes are the header length, lowest byte first. Going through unsigned char
  // stops bytes from 0x80 up being sign-extended. With 218, 0, 0, 0 the length is 218 and the body
  // starts at offset 222.
  const uint32_t n = static_cast<unsigned char>(image[0]) | static_cast<unsigned char>(image[1]) << 8 |
                     static_cast<unsigned char>(image[2]) << 16 | static_cast<uint32_t>(static_cast<unsigned char>(image[3])) << 24;
  EXPECT_TRUE(parseXmlText(doc, std::string_view(image).substr(4 + n)));
  return doc.child("RS");
}

TEST(FileImage, LayoutOfHeaderAndBody) {
  FileStructure f;
  f.startNewReturn();
  f.addEnvironmentValue("YOR", "2013");
  f.addEnvironmentValue("BN", "1");
  // An empty value is not written: the expected E element below has no KV for Blank.
  f.addEnvironmentValue("Blank", "");
  f.startFormDataInTab("F", true,
                       std::make_shared<AddedThroughStepsMap>(AddedThroughStepsMap{{"0", true}}));
  f.startFormInstanceData(0);
  f.startPageData("P");
  f.setElementData("c", ElementData("a&b", "1"));
  f.setElementDataPrevious("c", "p");
  f.endPageData();
  f.endFormInstanceData();
  f.endFormData();
  f.startFormDataInTab("G", false, nullptr);
  f.startFormInstanceData(0);
  f.startPageData("Q");
  f.endPageData();
  f.endFormInstanceData();
  f.endFormData();
  f.startStepsData();
  f.addSectionData("S", "<g/>");
  f.endStepsData();
  // A return with no forms or sections still writes empty Forms and Steps elements, and without a
  // BN value its header entry has an empty SIN.
  f.startNewReturn();
  f.addEnvironmentValue("YOR", "2013");
  f.setSpouseLinks("<l/>");
  // BN has header code 0, so its value appears both as the SIN attribute and under key 0. YOR has
  // no header code and stays in the body only.
  const std::string header =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<HeaderList>\n"
      "  <Header SIN=\"1\">\n"
      "    <KV K=\"0\" V=\"1\"/>\n"
      "  </Header>\n"
      "  <Header SIN=\"\"/>\n"
      "</HeaderList>";
  // Environment values come out in name order, so BN precedes YOR although it was added later. The
  // section's XML is escaped into an attribute, and the spouse links follow the last return.
  const std::string body =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<RS>\n"
      "  <R>\n"
      "    <E>\n"
      "      <KV K=\"BN\" V=\"1\"/>\n"
      "      <KV K=\"YOR\" V=\"2013\"/>\n"
      "    </E>\n"
      "    <Forms>\n"
      "      <F N=\"F\">\n"
      "        <I K=\"0\" V=\"True\" S=\"True\">\n"
      "          <P N=\"P\">\n"
      "            <E N=\"c\" V=\"a&amp;b\" O=\"1\" CS=\"false\" PV=\"p\"/>\n"
      "          </P>\n"
      "        </I>\n"
      "      </F>\n"
      "      <F N=\"G\">\n"
      "        <I K=\"0\" V=\"False\"/>\n"
      "      </F>\n"
      "    </Forms>\n"
      "    <Steps>\n"
      "      <Section N=\"S\">\n"
      "        <SectionData GX=\"&lt;g/&gt;\"/>\n"
      "      </Section>\n"
      "    </Steps>\n"
      "  </R>\n"
      "  <R>\n"
      "    <E>\n"
      "      <KV K=\"YOR\" V=\"2013\"/>\n"
      "    </E>\n"
      "    <Forms/>\n"
      "    <Steps/>\n"
      "  </R>\n"
      "  <SLM>&lt;l/&gt;</SLM>\n"
      "</RS>";
  // The header ends with the checksum comment of the header before it and the body.
  const std::size_t sum = std::string("\n<!-- sha256  -->").size() + 64;
  const std::string image = f.byteRepresentation();
  ASSERT_EQ(image.size(), 4 + header.size() + sum + body.size());
  // The length counts the checksum comment too: 137 bytes of header text plus 81 of comment make
  // 218, which fits the first byte and leaves the other three zero.
  EXPECT_EQ(image.substr(0, 4), std::string({static_cast<char>(header.size() + sum), 0, 0, 0}));
  EXPECT_EQ(image.substr(4, header.size()), header);
  const std::string comment = image.substr(4 + header.size(), sum);
  // Only the text around the 64 digest characters is compared, 13 characters before them and the
  // comment's end after them.
  EXPECT_EQ(comment.substr(0, 13), "\n<!-- sha256 ");
  EXPECT_EQ(comment.substr(13 + 64), " -->");
  EXPECT_EQ(image.substr(4 + header.size() + sum), body);
}

TEST(SavingCursor, ChecksOfStoring) {
  FileStructure f;
  f.startNewReturn();
  EXPECT_THROW(f.setElementData("c", ElementData("1", "0")), InternalConsistencyError);  // no form
  f.startFormDataInTab("F", true, nullptr);
  EXPECT_THROW(f.setElementData("c", ElementData("1", "0")), InternalConsistencyError);  // instance -1
  f.startFormInstanceData(0);
  EXPECT_THROW(f.setElementDataPrevious("c", "1"), InternalConsistencyError);  // no page
  // Caught by hand instead of with EXPECT_THROW because the description and the source name in the
  // exception are checked as well.
  try {
    f.startPageData("");
    ADD_FAILURE();
  } catch (const InternalConsistencyError& e) {
    EXPECT_EQ(e.description(), "Invalid Page Name.");
    EXPECT_EQ(e.file(), "FileStructure");
  }
  // The refused start must leave no current page behind, or later cells would be stored under an
  // empty name.
  EXPECT_FALSE(f.currentPageID());
  f.startPageData("P");
  f.setElementData("c", ElementData("1", "0"));
  f.setElementData("c", ElementData("2", "1"));  // the second wins
  f.setElementData("", ElementData("3", "0"));   // stores nothing
  f.endPageData();
  f.endFormInstanceData();
  // The form is still open here, but ending the instance takes away the position, so storing is
  // refused again until an instance and a page are started.
  EXPECT_THROW(f.setElementData("c", ElementData("1", "0")), InternalConsistencyError);
  f.startFormInstanceData(0);
  f.startPageDataLoadable("P");
  EXPECT_EQ(f.elementData("c"), ElementData("2", "1"));
  EXPECT_EQ(f.elementData(""), std::nullopt);
  // Ending the form directly, with its page and instance still open, also clears the current form,
  // which instancesForForm needs.
  f.endFormData();
  EXPECT_THROW(f.instancesForForm(), InternalConsistencyError);
  EXPECT_THROW(f.merge(nullptr), InternalConsistencyError);
  // The page name rule belongs to FormInstanceData itself, so it also holds without a cursor and
  // even for null data, which would only remove an entry.
  FormInstanceData copyBuffer;
  EXPECT_THROW(copyBuffer.addElementData("", "c", nullptr), InternalConsistencyError);
}

// A page's cells are read in name order while loading; every other order, repeats and names
// the record does not hold answer the same.
TEST(LoadingCursor, FindsCellsAskedInAnyOrder) {
  FileStructure f;
  f.startNewReturn();
  openPage(f);
  std::vector<std::string> names;
  // Numbers from 100 to 139 keep the names equally long, so their text order is also their numeric
  // order.
  for (int i = 0; i < 40; ++i) names.push_back("c" + std::to_string(100 + i));
  for (size_t i = 0; i < names.size(); ++i) {
    // The two steps give the four mixes of records: cell 0 has data and a previous value, 3 only
    // data, 4 only a previous value, and 1 neither.
    if (i % 3 == 0) f.setElementData(names[i], ElementData(std::to_string(i), "0"));
    if (i % 4 == 0) f.setElementDataPrevious(names[i], "p" + std::to_string(i));
  }
  f.endPageData();
  std::vector<std::string> ascending = names;
  ascending.insert(ascending.begin(), "a");  // before every name
  ascending.push_back("z");                  // after every name
  std::vector<std::string> descending(ascending.rbegin(), ascending.rend());
  std::vector<std::string> repeats, jumps;
  for (const auto& n : names) repeats.insert(repeats.end(), {n, n});
  // 17 and 40 share no factor, so the jumps visit each name once, in the order 0, 17, 34, 11 and
  // so on.
  for (size_t i = 0; i < names.size(); ++i) jumps.push_back(names[(i * 17) % names.size()]);
  std::vector<std::string> sparse = {"c100", "c139", "c103", "c130", "c131", "c102"};
  for (const std::vector<std::string>* order : {&ascending, &descending, &repeats, &jumps, &sparse}) {
    // Starting the page again for each order makes the lookups begin afresh, whatever cell the
    // last order ended on.
    f.startPageDataLoadable("P");
    for (const auto& n : *order) {
      // The index is recovered from the name: c103 gives 3. The one-letter names a and z give -1
      // and must find nothing.
      const int i = n.size() == 4 ? std::stoi(n.substr(1)) - 100 : -1;
      const auto data = f.elementData(n);
      const auto previous = f.elementDataPrevious(n);
      if (i >= 0 && i % 3 == 0)
        EXPECT_EQ(data, ElementData(std::to_string(i), "0")) << n;
      else
        EXPECT_EQ(data, std::nullopt) << n;
      if (i >= 0 && i % 4 == 0)
        EXPECT_EQ(previous, "p" + std::to_string(i)) << n;
      else
        EXPECT_EQ(previous, std::nullopt) << n;
    }
  }
}

TEST(LoadingCursor, PagesHandedOutWholeAreDroppedOnlyWhenAskedAndOnlyOnceLeft) {
  for (const bool drop : {false, true}) {
    SCOPED_TRACE(drop ? "dropping" : "keeping");
    FileStructure f;
    f.startNewReturn();
    openPage(f, "F", true, 0, "P");
    f.setElementData("c", ElementData("1", "0"));
    f.setElementDataPrevious("c", "p");
    f.endPageData();
    f.startPageData("Q");
    f.setElementData("d", ElementData("2", "0"));
    f.endPageData();
    f.endFormInstanceData();
    f.endFormData();
    // Set after saving and before the first read, so the pages are complete when the loading
    // cursor reaches them.
    f.setDropPagesOnceRead(drop);
    f.startFormData("F");
    f.startFormInstanceData(0);
    // P handed out whole: still whole until the cursor leaves it.
    f.startPageDataLoadable("P");
    // The result is an optional around a pointer. ASSERT_TRUE checks both layers and leaves the
    // test before a missing record could be dereferenced.
    const auto whole = f.currentPageData();
    ASSERT_TRUE(whole && *whole);
    EXPECT_EQ((*whole)->eleName2Data().size(), 1u);
    EXPECT_EQ(f.elementData("c"), ElementData("1", "0"));
    EXPECT_EQ(f.elementDataPrevious("c"), "p");
    // Leaving P is the moment its records go when dropping is on. Callers must not use the
    // handed-out page after this call.
    f.endPageData();
    // Q read cell by cell: kept either way.
    f.startPageDataLoadable("Q");
    EXPECT_EQ(f.elementData("d"), ElementData("2", "0"));
    f.endPageData();
    f.endFormInstanceData();
    // Opening the same copy again shows what is left: P's cell and previous value are gone only in
    // the dropping run, while Q still has its cell.
    f.startFormInstanceData(0);
    f.startPageDataLoadable("P");
    EXPECT_EQ(f.elementData("c"), drop ? std::nullopt : std::optional<ElementData>(ElementData("1", "0")));
    EXPECT_EQ(f.elementDataPrevious("c"), drop ? std::nullopt : std::optional<std::string>("p"));
    f.endPageData();
    f.startPageDataLoadable("Q");
    EXPECT_EQ(f.elementData("d"), ElementData("2", "0"));
    f.endPageData();
    // The form keeps its copies and pages.
    EXPECT_EQ(f.instancesForForm(), std::vector<std::string>{"0"});
  }
}

TEST(SavingCursor, FirstStartOfAFormKeepsItsFlagAndMap) {
  FileStructure f;
  f.startNewReturn();
  auto map = std::make_shared<AddedThroughStepsMap>(AddedThroughStepsMap{{"0", true}});
  f.startFormDataInTab("F", true, map);
  f.startFormInstanceData(0);
  f.startPageData("P1");
  f.endPageData();
  f.endFormInstanceData();
  f.endFormData();
  // A second start adds copy 1 to the existing form. Its false flag and null map must not replace
  // the values given at the first start.
  f.startFormDataInTab("F", false, nullptr);
  f.startFormInstanceData(1);
  f.startPageData("P2");
  f.setElementData("c", ElementData("v", "0"));
  EXPECT_TRUE(f.returnData()->getFormID2FormData().at("F")->bVisibleInTabs());
  // Comparing shared pointers checks that the form still refers to the very same map object, not
  // merely to an equal one.
  EXPECT_EQ(f.addedThroughStepsForForm("F"), map);
  pugi::xml_document doc;
  const pugi::xml_node i = body(doc, f).child("R").child("Forms").child("F").child("I");
  EXPECT_STREQ(i.attribute("K").value(), "1");
  EXPECT_STREQ(i.attribute("V").value(), "True");
  EXPECT_STREQ(i.attribute("S").value(), "False");
}

TEST(SavingCursor, StepsModeGoesToTheCurrentSection) {
  FileStructure f;
  f.startNewReturn();
  auto map = std::make_shared<AddedThroughStepsMap>(AddedThroughStepsMap{{"0", true}});
  f.startFormDataInTab("Main", true, map);
  f.startFormInstanceData(0);
  f.startPageData("M");
  f.endPageData();
  f.endFormInstanceData();
  f.endFormData();
  f.startStepsData();
  // Main does have a map, but in steps mode the answer is null. The map is found again once the
  // steps part has ended.
  EXPECT_EQ(f.addedThroughStepsForForm("Main"), nullptr);
  openPage(f, "Orphan");  // no section yet: nothing stored
  // The cursor position is valid, so this does not throw even though there is no section to take
  // the cell.
  f.setElementData("c", ElementData("0", "0"));
  f.addSectionData("S", "<g/>");
  openPage(f, "StepForm");
  f.setElementData("c", ElementData("1", "0"));
  EXPECT_EQ(f.addedThroughStepsForForm("StepForm"), nullptr);
  f.endStepsData();
  EXPECT_EQ(f.addedThroughStepsForForm("Main"), map);
  // Neither Orphan nor StepForm may show up among the return's own forms.
  EXPECT_EQ(f.formNames(false), std::vector<std::string>{"Main"});
  EXPECT_EQ(f.returnData()->stepsData().stepsData().at("S")->formNames(), std::vector<std::string>{"StepForm"});
  // Adding a section of the same name replaces it and its forms.
  f.startStepsData();
  // Adding a section also makes it the current one, as no startSectionData call is needed before
  // its forms are listed.
  f.addSectionData("S", "<h/>");
  EXPECT_TRUE(f.formNames(false).empty());  // the section's forms, now none
  EXPECT_EQ(f.sectionData("S"), "<h/>");
  EXPECT_EQ(f.sectionData("T"), std::nullopt);
}

TEST(SavingCursor, SpouseLinksRenameAndMerge) {
  FileStructure f;
  f.startNewReturn();
  openPage(f, "Old");
  f.setElementData("c", ElementData("1", "0"));
  f.renameForm("Old", "New");
  // Renaming a form that does not exist changes nothing and raises no error.
  f.renameForm("Absent", "Other");
  EXPECT_EQ(f.formNames(false), std::vector<std::string>{"New"});
  f.setSpouseLinks("<l/>");
  pugi::xml_document d1;
  EXPECT_TRUE(body(d1, f).child("SLM"));
  // An empty optional removes the links, so the body no longer has an SLM element.
  f.setSpouseLinks(std::nullopt);
  pugi::xml_document d2;
  EXPECT_FALSE(body(d2, f).child("SLM"));
  EXPECT_FALSE(f.isLinkedwithSpouse());

  auto other = std::make_shared<FileStructure>();
  other->startNewReturn();
  openPage(*other, "New");
  other->setElementData("c", ElementData("2", "1"));
  openPage(*other, "Extra");
  other->setElementData("d", ElementData("3", "0"));
  // Merging adds Extra and lets the other file's cell win: c in New goes from "1" to "2".
  f.merge(other);
  EXPECT_EQ(f.formNames(false), (std::vector<std::string>{"Extra", "New"}));
  // No form list is given here. Extra and New both hold page P but only New has c on it, so a P
  // page without the cell must not end the search.
  EXPECT_EQ(f.elementDataOf(std::nullopt, "P", 0, "c"), ElementData("2", "1"));
  EXPECT_EQ(f.elementDataOf(std::vector<std::string>{"Extra"}, "P", 0, "d"),
            ElementData("3", "0"));
  EXPECT_EQ(f.elementDataOf(std::nullopt, "P", 1, "c"), std::nullopt);
  // Two forms hold page P; the one that comes first in name order is returned.
  EXPECT_EQ(f.formName("P"), "Extra");
  EXPECT_EQ(f.formName("Q"), std::nullopt);
}

TEST(LoadingCursor, ReturnsInOrderAndEnvironmentIsShared) {
  FileStructure f;
  for (const char* year : {"2013", "2012"}) {
    f.startNewReturn();
    f.addEnvironmentValue("YOR", year);
  }
  auto in = FileStructure::fromPlainImage(f.byteRepresentation());
  EXPECT_EQ(in->environmentValues().at("YOR"), "2013");  // the first is current after opening
  // The first call after opening stays on the first return, and only the second call moves on to
  // 2012.
  ASSERT_TRUE(in->startNextReturn());
  in->environmentValues()["Added"] = "x";
  EXPECT_EQ(in->environmentValues().at("Added"), "x");
  ASSERT_TRUE(in->startNextReturn());
  EXPECT_EQ(in->environmentValues().at("YOR"), "2012");
  // Running past the last return gives false and leaves that return current, so its environment
  // can still be read.
  EXPECT_FALSE(in->startNextReturn());
  EXPECT_EQ(in->environmentValues().at("YOR"), "2012");
}

TEST(HeaderCodes, BothDirections) {
  // Codes without a name of their own, here 13, 50 and -1, come back as their decimal text.
  const std::pair<int32_t, const char*> toName[] = {
      {thSin, "BN"}, {thLastModified, "LastModified"}, {thDCN, "13"}, {thEFileTransmitTime, "EFileTransmitTime"},
      {thEFileReceiveTime, "EFileReceiveTime"}, {thFileName, "FileName"}, {50, "50"}, {thT1013Status, "T1013Status"},
      {thT1013StatusOverridden, "T1013StatusOverridden"}, {-1, "-1"}};
  for (const auto& [code, name] : toName) EXPECT_EQ(ReturnData::systemVariableFromTaxHeader(code), name) << code;
  // The reverse lookup is not a mirror: SIN and BN both lead to 0, EFileTransmitTime leads to
  // nothing, and letter case matters.
  const std::pair<const char*, std::optional<std::string>> toCode[] = {
      {"SIN", "0"}, {"BN", "0"}, {"FileName", "27"}, {"T1013StatusOverridden", "110"},
      {"EFileTransmitTime", std::nullopt}, {"DCN", std::nullopt}, {"bn", std::nullopt}};
  for (const auto& [name, code] : toCode) EXPECT_EQ(ReturnData::taxHeaderStringFromSystemVariable(name), code) << name;
  EXPECT_EQ(ReturnData::headerKeyList().size(), 37u);
  EXPECT_EQ(std::string(EFileStatus_NotEligible), "NotEligible");
}

TEST(FormsVersion, Rule) {
  const struct {
    const char* file;
    const char* current;
    FormsVersionUse use;
  } cases[] = {
      {"2013.1", "2013.1", FormsVersionUse::UseAsIs},
      {"2012.1", "2013.1", FormsVersionUse::Convert},   // older whole number
      {"2008_2", "2013.1", FormsVersionUse::Convert},
      {"2013.1_2", "2013.1", FormsVersionUse::Convert}, // same number, other suffix
      {"2013.10", "2013.1", FormsVersionUse::Convert},  // same number written otherwise
      {"2013.2", "2013.1", FormsVersionUse::UseAsIs},   // same whole number, other fraction
      {"2013", "2013.1", FormsVersionUse::UseAsIs},
      {"2014.1", "2013.1", FormsVersionUse::UseAsIs},   // newer
      {"999.9", "2013.1", FormsVersionUse::Convert},    // compared as numbers, not texts
      {"10000.1", "2013.1", FormsVersionUse::UseAsIs},
      {"02013.1", "2013.1", FormsVersionUse::Convert},
      {"", "2013.1", FormsVersionUse::UseAsIs},
      {"formsVersion", "2013.1", FormsVersionUse::UseAsIs},
      {"2012.x", "2013.1", FormsVersionUse::UseAsIs},
  };
  // Conversion needs an older whole number, or an equal number written differently: 02013.1 equals
  // 2013.1 but its text differs. Texts that do not read as numbers, such as 2012.x, are used as
  // they are.
  for (const auto& c : cases) EXPECT_EQ(formsVersionUse(c.file, c.current), c.use) << c.file;
}

TEST(ReturnYear, ExtensionFollowsTheYear) {
  // Relies on the build's default year, so a test that changes the year must set it back.
  EXPECT_EQ(returnsaverYearOfReturn(), 2013);
  EXPECT_EQ(returnsaverFileExtension(), "t213");
  EXPECT_STREQ(kYearOfReturnName, "YOR");
  // 2009 checks the zero padding: the remainder 9 must come out as "09".
  setReturnsaverYear(2009, "2009.1");
  EXPECT_EQ(returnsaverFileExtension(), "t209");
  // The settings are shared by the whole process, so the year and version go back to 2013 for
  // tests that run later.
  setReturnsaverYear(2013, "2013.1");
  EXPECT_EQ(returnsaverFormsVersion(), "2013.1");
}

}  // namespace
}  // namespace ld
