/*
 * Tests the pick-list loader against tables of expected sizes and look-ups, in English and French.
 * The list text is first checked for its exact one-line layout and item counts, then the look-ups
 * from text to code, from code to text and into a dictionary are compared with known items.
 * comboXml takes the language as an argument, whereas the look-ups ask the callable given to the
 * loader, so the tests that use both set them to the same language. Adding or removing a list or
 * an item means updating the tables here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "forms/loaders/CombItemLoaderExT22013.h"
#include "forms/loaders/PickListText.h"

namespace ld {
namespace {

// The callable keeps its own copy of lang, since the parameter is gone when the loader is used.
CombItemLoaderExT22013 loaderIn(const std::string& lang) {
  return CombItemLoaderExT22013([lang] { return lang; });
}

// Checks the one-line form: tags only, each child of an object at depth d preceded by
// 4 + 2d blanks and each closing tag by 2 + 2d blanks; properties before item objects.
::testing::AssertionResult wellFormed(const std::string& name, std::string_view xml) {
  const std::string open = "<Object type=\"Element\" name=\"" + name + "\">";
  // The opening tag has to carry the requested name and stand at the very start, with no
  // declaration or blanks before it.
  if (xml.substr(0, open.size()) != open) return ::testing::AssertionFailure() << "bad opening tag";
  if (xml.find_first_of("\n\r\t") != std::string_view::npos) return ::testing::AssertionFailure() << "line break";
  // From here pos stands just after the last tag or property accepted, so the text between pos and
  // the next '<' must be nothing but the expected blanks.
  std::size_t pos = open.size();
  int depth = 0;
  // A stack with one flag per open object, the innermost last; its size stays depth + 1. The flag
  // tells whether that object has already held an item object.
  std::vector<bool> sawObject{false};
  while (true) {
    const std::size_t lt = xml.find('<', pos);
    if (lt == std::string_view::npos) return ::testing::AssertionFailure() << "unclosed list";
    const std::string_view gap = xml.substr(pos, lt - pos);
    const std::string_view rest = xml.substr(lt);
    const bool closing = rest.substr(0, 9) == "</Object>";
    // At depth 0 a child follows 4 blanks and the list's closing tag 2. Inside an item, at depth
    // 1, a property follows 6 blanks and the item's closing tag 4. For a closing tag, depth is
    // still that of the object being closed, because it is lowered further down.
    const std::size_t want = closing ? 2 + 2 * depth : 4 + 2 * depth;
    if (gap != std::string(want, ' '))
      return ::testing::AssertionFailure() << "blanks before tag at " << lt << ": '" << gap << "'";
    if (closing) {
      // Steps over the 9 characters of "</Object>". The literal offsets in this function (9, 11,
      // 22 and 26) are tag lengths and must change together with the tags.
      pos = lt + 9;
      sawObject.pop_back();
      // Closing at depth 0 ends the list itself, so this is the one way out of the loop without a
      // failure.
      if (depth == 0) break;
      --depth;
      continue;
    }
    if (rest.substr(0, 22) == "<Property name=\"Text\">") {
      if (sawObject.back()) return ::testing::AssertionFailure() << "property after object at " << lt;
      const std::size_t end = xml.find("</Property>", lt);
      if (end == std::string_view::npos) return ::testing::AssertionFailure() << "open property";
      const std::string_view inner = xml.substr(lt + 22, end - lt - 22);
      // A '<' in the text would mean that this property was never closed and that the search above
      // ran on to the closing tag of a later one.
      if (inner.find('<') != std::string_view::npos) return ::testing::AssertionFailure() << "tag in property";
      pos = end + 11;
      continue;
    }
    if (rest.substr(0, 26) == "<Object type=\"Item\" name=\"") {
      const std::size_t gt = xml.find("\">", lt);
      if (gt == std::string_view::npos) return ::testing::AssertionFailure() << "open item tag";
      // The parent's flag has to be set before the child's is pushed; afterwards back() refers to
      // the child.
      sawObject.back() = true;
      sawObject.push_back(false);
      ++depth;
      pos = gt + 2;
      continue;
    }
    return ::testing::AssertionFailure() << "unexpected tag at " << lt;
  }
  // The list's closing tag must be the last thing in the text, so trailing blanks fail as well.
  if (pos != xml.size()) return ::testing::AssertionFailure() << "text after the list";
  // Ampersands only as entities.
  for (std::size_t a = xml.find('&'); a != std::string_view::npos; a = xml.find('&', a + 1))
    if (xml.substr(a, 5) != "&amp;") return ::testing::AssertionFailure() << "bare ampersand at " << a;
  return ::testing::AssertionSuccess();
}

// The three kinds of count narrow step by step. English FarmingCodes has 38 items; one gives no
// pair, which leaves 37 pairs, and two of those share the code 115210, which leaves 36 dictionary
// entries.
struct ListCase {
  const char* name;
  int englishItems;  // -1: the English set lacks the list; 0: counted elsewhere
  int frenchItems;
  int englishPairs;  // pairs of the look-ups; 0 for a grouped list
  int frenchPairs;
  int englishEntries;  // distinct codes
  int frenchEntries;
};

// Items are the Property elements that are not group headings.
const ListCase kLists[] = {
    {"Refund_Code", 4, 4, 3, 3, 3, 3},
    {"TPM_T106", 5, 5, 4, 4, 4, 4},
    {"Relationships", 5, 5, 4, 4, 4, 4},
    {"Regulation", 13, 13, 13, 13, 13, 13},
    {"COMBO_2216", 67, 68, 66, 0, 66, 0},
    {"COMBO_2214", 66, 67, 65, 0, 65, 0},
    {"COMBO_2212", 126, 127, 125, 0, 125, 0},
    {"COMBO_2210", 46, 47, 45, 0, 45, 0},
    {"COMBO_2208", 80, 74, 79, 0, 79, 0},
    {"COMBO_2206", 13, 14, 12, 0, 12, 0},
    {"COMBO_2204", 9, 10, 8, 0, 8, 0},
    {"COMBO_2202", 80, 81, 79, 0, 79, 0},
    {"COMBO_2200", 233, 234, 232, 0, 232, 0},
    {"Association_Code", 6, 6, 5, 5, 5, 5},
    {"ResidencyCode", -1, 5, 0, 5, 0, 5},
    {"NAICS", 0, 0, 0, 0, 0, 0},  // sizes in LongListsTest
    {"Farm_NAICS", 38, 41, 0, 40, 0, 37},
    {"FarmingCodes", 38, 40, 37, 39, 36, 37},
    {"FishingCodes", 8, 8, 7, 7, 7, 7},
    {"NISA_Method", 3, 3, 2, 2, 2, 2},
    {"Provinces", 15, 15, 15, 15, 15, 15},
    {"ProvincesAndStates", 73, 73, 73, 73, 73, 73},
    {"ProvincesAndStatesWC", 73, -1, 72, 0, 72, 0},
    {"Prov_Abbrev", 16, 16, 16, 16, 16, 16},
    {"Countries", 242, 242, 242, 242, 242, 242},
    {"COMBO_5002", 54, 54, 54, 54, 54, 54},
    {"Company_Type", 6, 6, 6, 6, 6, 6},
    {"TechCodes", 148, -1, 0, 0, 0, 0},
};

// A group heading is a property that opens an item object and is followed by another item
// object; every other property is an item.
int itemCount(std::string_view xml) {
  // Has no name attribute, so it matches the start of an item object whatever that object is
  // called.
  constexpr std::string_view kItem = "<Object type=\"Item\"";
  int n = 0;
  for (std::size_t open = xml.find("<Property"); open != std::string_view::npos; open = xml.find("<Property", open + 1)) {
    const std::size_t close = xml.find("</Property>", open);
    // Skips the 11 characters of "</Property>" and the blanks after it to reach the next tag.
    const std::size_t next = xml.find_first_not_of(' ', close + 11);
    // The nearest '<' before the property belongs to the tag just ahead of it: the enclosing
    // object if the property comes first, or the previous property's closing tag if it does not.
    const std::size_t prevTag = xml.rfind('<', open - 1);
    const bool opensItem = prevTag != std::string_view::npos && xml.substr(prevTag, kItem.size()) == kItem;
    const bool beforeItem = next != std::string_view::npos && xml.substr(next, kItem.size()) == kItem;
    // Both conditions are needed. The heading "Soybean farming" opens NAICS2 and is followed by
    // the object NAICS21, so it is not counted; "Select" opens NAICS1 but is followed by a closing
    // tag, so it is.
    if (!(opensItem && beforeItem)) ++n;
  }
  return n;
}

// Runs each row in both languages and ties the table to the catalogue: the lists found per
// language must equal the totals below and the number of names that listNames reports.
TEST(CombItemLoader, EveryListOfTheCatalogue) {
  int english = 0, french = 0;
  for (const auto& c : kLists) {
    SCOPED_TRACE(c.name);
    for (const bool en : {true, false}) {
      const std::string lang = en ? "English" : "French";
      const int items = en ? c.englishItems : c.frenchItems;
      // The loader's own language must equal lang, because itemsofCombo takes no language argument
      // and would otherwise read the other set.
      auto loader = loaderIn(lang);
      const std::string xml = loader.comboXml(c.name, lang);
      // A list the set lacks answers an empty text and no dictionary at all, rather than an empty
      // one. The continue also keeps it out of the totals.
      if (items < 0) {
        EXPECT_EQ(xml, "") << lang;
        EXPECT_EQ(loader.itemsofCombo(c.name), std::nullopt);
        continue;
      }
      (en ? english : french)++;
      EXPECT_TRUE(wellFormed(c.name, xml)) << lang;
      // Zero marks a row whose items are counted in another test, not an empty list; the layout
      // and pair checks still apply to it.
      if (items > 0) {
        EXPECT_EQ(itemCount(xml), items) << lang;
      }
      EXPECT_EQ(picklist::lookupPairs(xml).size(), static_cast<size_t>(en ? c.englishPairs : c.frenchPairs)) << lang;
      auto dict = loader.itemsofCombo(c.name);
      const int entries = en ? c.englishEntries : c.frenchEntries;
      // When no pairs can be derived, itemsofCombo has to answer nullopt, even though the list
      // itself exists.
      if (entries == 0) {
        EXPECT_EQ(dict, std::nullopt) << lang;
      } else {
        // Stops the test here if there is no dictionary, since the next line dereferences it.
        ASSERT_TRUE(dict.has_value()) << lang;
        EXPECT_EQ(dict->size(), static_cast<size_t>(entries)) << lang;
      }
    }
  }
  // The table has 28 rows. English lacks ResidencyCode, which gives 27; French lacks
  // ProvincesAndStatesWC and TechCodes, which gives 26.
  EXPECT_EQ(english, 27);
  EXPECT_EQ(french, 26);
  EXPECT_EQ(CombItemLoaderExT22013::listNames(true).size(), 27u);
  EXPECT_EQ(CombItemLoaderExT22013::listNames(false).size(), 26u);
}

// Compares the whole list byte for byte. The literals join into a single line, so the four blanks
// that end one piece belong to the property that opens the next.
TEST(CombItemLoader, ExactTextOfAShortList) {
  const std::string expected =
      R"(<Object type="Element" name="Refund_Code">    <Property name="Text">"", "No Code"</Property>    )"
      R"(<Property name="Text">"1", "Refund"</Property>    <Property name="Text">"2", "Transfer to instalment account"</Property>    )"
      R"(<Property name="Text">"3", "Apply to other liability"</Property>  </Object>)";
  EXPECT_EQ(CombItemLoaderExT22013().comboXml("Refund_Code", "English"), expected);
  // The stored text itself, the same bytes on every call.
  EXPECT_EQ(CombItemLoaderExT22013::comboText("Refund_Code", "English").data(),
            CombItemLoaderExT22013::comboText("Refund_Code", "English").data());
  // The default-constructed loader is enough here because comboXml gets the language as an
  // argument.
  EXPECT_NE(CombItemLoaderExT22013().comboXml("Refund_Code", "French").find(R"("", "Sans code")"),
            std::string::npos);
}

// Exactly "English" selects the English set; other spellings, a trailing blank or an empty string
// select the French one. List names are matched just as strictly.
TEST(CombItemLoader, ChoosingTheSet) {
  CombItemLoaderExT22013 loader;
  const std::string frenchRefund = loader.comboXml("Refund_Code", "French");
  for (const char* lang : {"english", "Français", "", "ENGLISH", "English "})
    EXPECT_EQ(loader.comboXml("Refund_Code", lang), frenchRefund) << lang;
  const std::string company = loader.comboXml("Company_Type", "English");
  // Company_Type has the same text in both sets, so the language makes no difference to it.
  EXPECT_EQ(loader.comboXml("Company_Type", "French"), company);
  EXPECT_EQ(loader.comboXml("Company_Type", "other"), company);
  // A list that exists only in French is not used as a substitute when English is asked for.
  EXPECT_EQ(loader.comboXml("ResidencyCode", "English"), "");
  EXPECT_NE(loader.comboXml("ResidencyCode", "French"), "");
  for (const char* name : {"countries", "Countries ", "", "COMBO_9999"})
    for (const char* lang : {"English", "French"}) EXPECT_EQ(loader.comboXml(name, lang), "") << name;
  EXPECT_EQ(loader.CAISText("0"), "");
  EXPECT_EQ(loader.CAISText(""), "");
  EXPECT_FALSE(loader.isValidCais(1, 8, "123"));
  EXPECT_FALSE(loader.isValidCais(0, 0, ""));
}

// Texts are given decoded, as the look-ups see them: the list stores "Bus &amp; truck operators",
// while the key has a plain ampersand. Blanks inside a text count too, so the two blanks in "a
// third corporation" have to stay.
struct LookupCase {
  const char* lang;
  const char* list;
  const char* text;  // looked up to the code
  const char* code;  // looked up to the text
};

// Both directions agree for these items.
const LookupCase kRoundTrips[] = {
    {"English", "Refund_Code", "Refund", "1"},
    {"French", "Refund_Code", "Transférer aux acomptes provisionnels", "2"},
    {"English", "TPM_T106", "Other", "4"},
    {"French", "TPM_T106", "Prix de revient majoré", "2"},
    {"English", "Relationships", "Related, not associated", "4"},
    {"French", "Relationships", "Liée, mais non associée", "4"},
    {"English", "Regulation", "Bus & truck operators", "409"},
    {"French", "Regulation", "Sociétés de fiducie et de prêts", "405"},
    {"English", "Association_Code", "CCPC elected under 256(2) to be a  third corporation", "2"},
    {"English", "Association_Code", "Associated CCPC subject of a  third corporation  election", "5"},
    {"French", "Association_Code", "SPCC qui est une «tierce société» qui a fait un choix selon 256(2)", "2"},
    {"French", "ResidencyCode", "Emigrant", "1"},
    {"French", "ResidencyCode", "Résident au Canada", "0"},
    {"French", "Farm_NAICS", "Porcs", "112210"},
    {"English", "FarmingCodes", "Chickens eggs (including hatching eggs)", "112310"},
    {"French", "FarmingCodes", "Bovins de boucherie, y compris parcs d'engraissement", "112110"},
    {"English", "FishingCodes", "inland fishing - without crewshares", "114134"},
    {"French", "FishingCodes", "Pêche dans les eaux intérieures - Pêcheur à la lart", "114144"},
    {"English", "NISA_Method", "Cash", "2"},
    {"French", "NISA_Method", "Exercice", "1"},
    {"English", "Provinces", "Alberta", "AB"},
    {"French", "Provinces", "Québec", "QC"},
    {"English", "ProvincesAndStates", "Select", "0"},
    {"French", "ProvincesAndStates", "Sans objet", "0"},
    {"French", "ProvincesAndStates", "Columbie-Britannique", "BC"},
    {"English", "ProvincesAndStates", "District of Columbia", "DC"},
    {"English", "ProvincesAndStatesWC", "Quebec", "QC"},
    {"English", "ProvincesAndStatesWC", "Iowa", "IA"},
    {"English", "Prov_Abbrev", "Select", "0"},
    {"French", "Prov_Abbrev", "TNO", "12"},
    {"English", "Countries", "Canada", "CA"},
    {"French", "Countries", "République Centrafricaine", "CF"},
    {"English", "Countries", "Chile", "CL"},
    {"French", "Countries", "É-U", "US"},
    {"English", "COMBO_5002", "None", "0"},
    {"French", "COMBO_5002", "RSA rand", "43"},
    {"English", "COMBO_5002", "Trinidad & Tobago, $", "50"},
    {"French", "COMBO_5002", "Euro ¤", "1"},
    {"English", "Company_Type", "Alberta Professional Corp", "6"},
    {"French", "Company_Type", "Canadian Private", "1"},
    {"English", "COMBO_2216", "Heating fuel and curing fuel", "9802"},
    {"English", "COMBO_2216", "Machinery fuel lubricants", "9764"},
    {"English", "COMBO_2208", "Revaluation surplus", "7000"},
    {"English", "COMBO_2204", "Common shares", "3500"},
    {"English", "COMBO_2200", "Cash and deposits", "1000"},
};

// These items have a text and a code that each lead back to the other, so both directions can be
// checked from one row.
TEST(CombItemLoader, LookUpsBothWays) {
  for (const auto& c : kRoundTrips) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.list + " " + c.code);
    auto loader = loaderIn(c.lang);
    EXPECT_EQ(loader.codeForItem(c.list, c.text), c.code);
    EXPECT_EQ(loader.itemForCode(c.list, c.code), c.text);
    auto dict = loader.itemsofCombo(c.list);
    ASSERT_TRUE(dict.has_value());
    // Only the presence of the code is checked. For a repeated code the dictionary may hold
    // another text than itemForCode answers, which RepeatedCodeKeepsItsLastText covers.
    EXPECT_EQ(dict->count(c.code), 1u);
  }
}

// One direction only: the first pair wins, or nothing matches.
struct OneWayCase {
  // What the loader's callable answers. Anything but "English" reads the French set, as the
  // "english" and "Deutsch" rows show.
  const char* lang;
  const char* list;
  bool byText;       // text -> code, else code -> text
  const char* key;
  // Empty when nothing matches.
  const char* result;
};

// The rows cover several reasons for an empty result: keys that differ in case, blanks or leading
// zeros ("refund", "Refund ", "01"), items without a code such as "No Code", grouped lists such as
// TechCodes, and lists the set lacks. The other rows fix which pair wins: "Railway corporations"
// belongs to both 406(1) and 406(2), and the look-up by text answers 406(2).
const OneWayCase kOneWay[] = {
    {"English", "Refund_Code", true, "refund", ""},
    {"English", "Refund_Code", true, "Refund ", ""},
    {"English", "Refund_Code", false, " 1", ""},
    {"English", "Refund_Code", false, "", ""},
    {"English", "Refund_Code", true, "No Code", ""},
    {"English", "Refund_Code", false, "01", ""},
    {"English", "TPM_T106", true, "None", ""},
    {"English", "FishingCodes", true, "Select", ""},
    {"English", "Provinces", false, "8", ""},
    {"English", "ProvincesAndStatesWC", true, "Quebec ", ""},
    {"English", "Association_Code", true, "CCPC elected under 256(2) to be a third corporation", ""},
    {"English", "Regulation", true, "Railway corporations", "406(2)"},
    {"French", "Regulation", true, "Chemins de fer", "406(2)"},
    {"English", "Regulation", false, "406(1)", "Railway corporations"},
    {"English", "COMBO_2202", true, "General provisions/reserves", "2965"},
    {"English", "COMBO_2202", true, "Liability for securities sold short", "3150"},
    {"English", "COMBO_2200", true, "Canadian shares", "2303"},
    {"English", "COMBO_2200", true, "Investment in joint venture(s)/partnership(s)", "1360"},
    {"English", "FarmingCodes", false, "115210", "Support activities for animal production (husbandry services)"},
    {"French", "FarmingCodes", false, "115110", "Cultures agricoles"},
    {"French", "Farm_NAICS", false, "111211", "Pommes de terre (y compris culture d’ignames et de patates douces)"},
    {"English", "Farm_NAICS", false, "112210", ""},
    {"English", "Farm_NAICS", true, "Beef cattle, including feedlots", ""},
    {"English", "FarmingCodes", true, "Beef cattle, including feedlots", "112110"},
    {"French", "Refund_Code", true, "Refund", ""},
    {"French", "COMBO_2200", false, "1000", ""},
    {"French", "COMBO_2216", true, "Avantages sociaux liés aux salaires des employés", ""},
    {"English", "ResidencyCode", false, "0", ""},
    {"French", "ProvincesAndStatesWC", true, "Quebec", ""},
    {"French", "TechCodes", false, "1.01.01", ""},
    {"English", "TechCodes", false, "1.01.01", ""},
    {"English", "NAICS", false, "111110", ""},
    {"French", "NAICS", true, "Culture du soja", ""},
    {"English", "countries", false, "CA", ""},
    {"english", "Refund_Code", true, "Remboursement", "1"},
    {"Deutsch", "Refund_Code", false, "3", "Satisfaire une autre dette"},
};

// byText picks the direction, so the same key column holds either a text or a code.
TEST(CombItemLoader, FirstMatchOrNothing) {
  for (const auto& c : kOneWay) {
    SCOPED_TRACE(std::string(c.lang) + " " + c.list + " '" + c.key + "'");
    auto loader = loaderIn(c.lang);
    EXPECT_EQ(c.byText ? loader.codeForItem(c.list, c.key)
                       : loader.itemForCode(c.list, c.key),
              c.result);
  }
}

// The dictionary and the look-ups treat a repeated code in opposite ways. For 115210 in English
// FarmingCodes, itemForCode answers the first text, "Support activities for animal production
// (husbandry services)", while the dictionary ends up with the last, "Animal specialty or
// livestock services".
TEST(CombItemLoader, RepeatedCodeKeepsItsLastText) {
  auto en = loaderIn("English");
  auto fr = loaderIn("French");
  auto farming = en.itemsofCombo("FarmingCodes");
  ASSERT_TRUE(farming);
  EXPECT_EQ(farming->at("115210"), "Animal specialty or livestock services");
  auto farmFr = fr.itemsofCombo("Farm_NAICS");
  ASSERT_TRUE(farmFr);
  EXPECT_EQ(farmFr->at("111211"), "Pommes de terre");
  EXPECT_EQ(farmFr->at("115110"), "Activités de soutien aux cultures agricoles à contrat");
  auto refund = en.itemsofCombo("Refund_Code");
  ASSERT_TRUE(refund);
  // Three entries from four items: the empty choice "No Code" has no code and so never reaches the
  // dictionary.
  const std::map<std::string, std::string> want = {
      {"1", "Refund"}, {"2", "Transfer to instalment account"}, {"3", "Apply to other liability"}};
  EXPECT_EQ(*refund, want);
  // Each call hands out its own dictionary.
  auto again = en.itemsofCombo("Refund_Code");
  // Clearing one result must leave the other untouched, which would fail if both calls shared a
  // map.
  refund->clear();
  EXPECT_EQ(*again, want);
  auto regulation = en.itemsofCombo("Regulation");
  ASSERT_TRUE(regulation);
  // The dictionary is keyed by code, so two codes with the same text both stay.
  EXPECT_EQ(regulation->at("406(1)"), "Railway corporations");
  EXPECT_EQ(regulation->at("406(2)"), "Railway corporations");
}

// The callable captures lang by reference, unlike the one in loaderIn, so assigning to lang
// changes what the existing loader sees. A loader that stored the language at construction would
// still answer "Refund" the second time.
TEST(CombItemLoader, LanguageIsReadOnEveryCall) {
  std::string lang = "English";
  CombItemLoaderExT22013 loader([&lang] { return lang; });
  EXPECT_EQ(loader.itemForCode("Refund_Code", "1"), "Refund");
  lang = "French";
  EXPECT_EQ(loader.itemForCode("Refund_Code", "1"), "Remboursement");
}

}  // namespace
}  // namespace ld
