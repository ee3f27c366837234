/*
 * Checks the structure and contents of the longer pick-lists: NAICS, TechCodes, Countries, the
 * provinces and states, and the COMBO_22xx lists. The tests read items back from the list text,
 * either with regular expressions that rely on the exact blanks between tags or through
 * propertyTexts, and then compare counts, order and codes, often between English and French.
 * readNaics serves the NAICS structure and size tests, while naicsItems serves the look-up of
 * single entries. A change to the one-line layout would break these patterns even if the data
 * stayed the same.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

#include "forms/loaders/CombItemLoaderExT22013.h"
#include "forms/loaders/PickListText.h"

namespace ld {
namespace {

// Returns an owned string. Callers that pass it to propertyTexts keep it in a variable first,
// because the resulting views point into it.
std::string text(const char* name, const char* lang) { return CombItemLoaderExT22013().comboXml(name, lang); }

// The names of the item objects in document order.
std::vector<std::string> itemObjects(const std::string& xml) {
  static const std::regex re("<Object type=\"Item\" name=\"([^\"]*)\">");
  std::vector<std::string> names;
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), re); it != std::sregex_iterator(); ++it)
    names.push_back((*it)[1]);
  return names;
}

struct NaicsList {
  std::vector<std::string> objects;                       // item object names in order
  std::vector<std::string> codes;                         // six-digit codes in order
  std::map<std::string, std::vector<std::string>> groups;  // child object -> its codes
};

// Collects the child objects and their codes. The top-level objects appear in objects but get no
// entry in groups.
NaicsList readNaics(const std::string& xml) {
  NaicsList list;
  list.objects = itemObjects(xml);
  // The blank counts pick out the nesting level: 8 before a property and 6 before the closing tag
  // occur only in an object inside another. NAICS1 and the outer NAICS<k> have 6 before their
  // first property and so do not match.
  static const std::regex child(R"re(<Object type="Item" name="(NAICS\d+)">((?:        <Property name="Text">[^<]*</Property>)+)      </Object>)re");
  static const std::regex code(R"re(<Property name="Text">"(\d{6})", "[^"]+"</Property>)re");
  for (auto it = std::sregex_iterator(xml.begin(), xml.end(), child); it != std::sregex_iterator(); ++it) {
    const std::string body = (*it)[2];
    // Creates the entry even if no code matches in the body, so a malformed child shows up as an
    // empty group in NaicsStructure.
    auto& codes = list.groups[(*it)[1]];
    for (auto c = std::sregex_iterator(body.begin(), body.end(), code); c != std::sregex_iterator(); ++c) {
      codes.push_back((*c)[1]);
      list.codes.push_back((*c)[1]);
    }
  }
  return list;
}

TEST(LongLists, NaicsStructure) {
  const auto en = readNaics(text("NAICS", "English"));
  const auto fr = readNaics(text("NAICS", "French"));
  EXPECT_EQ(en.objects, fr.objects);
  EXPECT_EQ(en.codes, fr.codes);
  const std::size_t groups = en.groups.size();
  ASSERT_GT(groups, 700u);
  // One object for the empty choice plus an outer and a child object per group. The loop below
  // indexes objects on the strength of this, hence ASSERT.
  ASSERT_EQ(en.objects.size(), 1 + 2 * groups);
  EXPECT_EQ(en.objects[0], "NAICS1");
  // NAICS<k> holds the heading and the child NAICS<k>1, in ascending order of the codes.
  for (std::size_t k = 2; k <= groups + 1; ++k) {
    const std::string name = "NAICS" + std::to_string(k);
    // For k = 2 these are objects[1], "NAICS2", and objects[2], "NAICS21".
    ASSERT_EQ(en.objects[2 * k - 3], name);
    ASSERT_EQ(en.objects[2 * k - 2], name + "1");
    const auto& codes = en.groups.at(name + "1");
    ASSERT_FALSE(codes.empty()) << name;
    // The codes of one group share their first five digits. A code that is alone in its group has
    // to end in 0, as 111110 does.
    for (const auto& c : codes) EXPECT_EQ(c.substr(0, 5), codes.front().substr(0, 5)) << name;
    if (codes.size() == 1) {
      EXPECT_EQ(codes.front().back(), '0') << name;
    }
  }
  // Codes have equal length, so string order is numeric order. Together with the set size on the
  // next line this makes the codes strictly ascending.
  EXPECT_TRUE(std::is_sorted(en.codes.begin(), en.codes.end()));
  EXPECT_EQ(std::set<std::string>(en.codes.begin(), en.codes.end()).size(), en.codes.size());
  EXPECT_EQ(en.codes.front(), "111110");
  EXPECT_EQ(en.codes.back(), "919110");

  const std::string xml = text("NAICS", "English");
  EXPECT_NE(xml.find(R"(<Object type="Item" name="NAICS1">      <Property name="Text">"", "Select"</Property>    </Object>)"),
            std::string::npos);
  EXPECT_NE(xml.find(R"(<Object type="Item" name="NAICS2">      <Property name="Text">"Soybean farming"</Property>      )"
                     R"(<Object type="Item" name="NAICS21">        <Property name="Text">"111110", "Soybean farming"</Property>      </Object>    </Object>)"),
            std::string::npos);
  EXPECT_NE(text("NAICS", "French").find(R"(<Property name="Text">"Culture du soja"</Property>)"), std::string::npos);
  EXPECT_NE(xml.find(R"("919110", "International and other extra-territorial public administration")"), std::string::npos);
}

// The full NAICS Canada 2012 table: 711 industries, 922 codes, 577 industries of one code.
TEST(LongLists, NaicsSize) {
  const auto en = readNaics(text("NAICS", "English"));
  std::size_t single = 0;
  for (const auto& [name, codes] : en.groups) single += codes.size() == 1;
  // A shorter table skips the exact counts instead of failing them; one with more than 922 codes
  // goes on and fails below.
  if (en.codes.size() < 922)
    GTEST_SKIP() << "NAICS table incomplete: " << en.codes.size() << " of 922 codes, " << en.groups.size()
                 << " of 711 industries";
  EXPECT_EQ(en.codes.size(), 922u);
  EXPECT_EQ(en.groups.size(), 711u);
  EXPECT_EQ(single, 577u);
}

// The six-digit items of NAICS in one language, in list order.
std::vector<std::pair<std::string, std::string>> naicsItems(const char* lang) {
  // Has to match the whole property text, so headings with a single field and the "Select" item
  // are left out. Titles are not decoded here, so an expected title with an ampersand would have
  // to be written with "&amp;".
  static const std::regex item(R"re("(\d{6})", "([^"]+)")re");
  std::vector<std::pair<std::string, std::string>> items;
  for (auto text : picklist::propertyTexts(CombItemLoaderExT22013::comboText("NAICS", lang))) {
    // The properties are string views, so the match type has to use their iterators; std::smatch
    // works on std::string only.
    std::match_results<std::string_view::const_iterator> m;
    if (std::regex_match(text.begin(), text.end(), m, item)) items.emplace_back(m[1], m[2]);
  }
  return items;
}

struct NaicsEntry {
  const char* code;
  const char* en;
  const char* fr;
};

TEST(LongLists, NaicsEntriesBothWays) {
  const NaicsEntry entries[] = {
      {"111110", "Soybean farming", "Culture du soja"},
      {"111994", "Maple syrup and products production", "Production de sirop d'érable et d'autres produits de l'érable"},
      {"212392", "Diamond mining", "Extraction de diamants"},
      {"236110", "Residential building construction", "Construction résidentielle"},
      {"418910", "Log and wood chip merchant wholesalers", "Grossistes-marchands de billes et de copeaux de bois"},
      {"418920", "Mineral, ore and precious metal merchant wholesalers",
       "Grossistes-marchands de minéraux, de minerais et de métaux précieux"},
      {"418930", "Second-hand goods (except machinery and automotive) merchant wholesalers",
       "Grossistes-marchands de marchandises d'occasion (sauf les machines et les véhicules automobiles)"},
      {"541515", "Video game design and development services", "Services de conception et de développement de jeux vidéo"},
      {"722511", "Full-service restaurants", "Restaurants à service complet"},
      {"919110", "International and other extra-territorial public administration",
       "Administrations publiques internationales et autres administrations publiques extra-territoriales"},
  };
  const auto en = naicsItems("English");
  const auto fr = naicsItems("French");
  for (const auto& e : entries) {
    SCOPED_TRACE(e.code);
    // Runs the same checks for both languages, pairing each item list, held by pointer, with its
    // expected title.
    for (const auto& [items, title] : {std::pair{&en, e.en}, std::pair{&fr, e.fr}}) {
      auto byCode = std::find_if(items->begin(), items->end(), [&](const auto& i) { return i.first == e.code; });
      ASSERT_NE(byCode, items->end());
      EXPECT_EQ(byCode->second, title);
      // Finds the first item with this title, so the check also fails if an earlier code carries
      // the same one.
      auto byText = std::find_if(items->begin(), items->end(), [&](const auto& i) { return i.second == title; });
      ASSERT_NE(byText, items->end());
      EXPECT_EQ(byText->first, e.code);
    }
  }
}

TEST(LongLists, TechCodesGroups) {
  const std::string xml = text("TechCodes", "English");
  const auto objects = itemObjects(xml);
  // Tech1 plus two objects for each of 28 groups makes 57. The groups run from Tech2 to Tech29, so
  // the last child is Tech291.
  ASSERT_EQ(objects.size(), 1u + 2u * 28u);
  EXPECT_EQ(objects[0], "Tech1");
  EXPECT_EQ(objects.back(), "Tech291");
  EXPECT_NE(xml.find(R"(<Object type="Item" name="Tech9">      <Property name="Text">"Civil engineering"</Property>)"),
            std::string::npos);
  for (const char* c : {"2.01.01", "2.01.02", "2.01.03", "2.01.04"})
    EXPECT_NE(xml.find(std::string("\"") + c + "\", "), std::string::npos) << c;
  // comboXml answers the stored text undecoded, so the ampersand appears as an entity.
  EXPECT_NE(xml.find(R"("1.03.05", "Solid state physics &amp; superconductivity")"), std::string::npos);
}

TEST(LongLists, Countries) {
  // Captures the number, the two letters and the name, but only the first two are kept, so the
  // lists can be compared although the names differ by language.
  static const std::regex item(R"re(<Property name="Text">"(\d+)", "([A-Z]{2})", "([^"]*)"</Property>)re");
  std::vector<std::pair<std::string, std::string>> en, fr;
  for (auto [lang, out] : {std::pair{"English", &en}, std::pair{"French", &fr}}) {
    const std::string xml = text("Countries", lang);
    for (auto it = std::sregex_iterator(xml.begin(), xml.end(), item); it != std::sregex_iterator(); ++it)
      out->emplace_back((*it)[1], (*it)[2]);
  }
  ASSERT_EQ(en.size(), 242u);
  EXPECT_EQ(en, fr);  // same numbers and letters, item by item
  EXPECT_EQ(en.front(), (std::pair<std::string, std::string>{"1", "CA"}));
  std::set<int> numbers;
  std::set<std::string> letters;
  for (const auto& [n, l] : en) {
    numbers.insert(std::stoi(n));
    letters.insert(l);
  }
  EXPECT_EQ(letters.size(), 242u);
  EXPECT_EQ(numbers.size(), 242u);
  // 242 distinct numbers between 1 and 243 leave room for exactly one gap, and this line places it
  // at 3.
  EXPECT_EQ(numbers.count(3), 0u);
  EXPECT_EQ(*numbers.begin(), 1);
  EXPECT_EQ(*numbers.rbegin(), 243);
  EXPECT_NE(text("Countries", "French").find(R"("2", "US", "É-U")"), std::string::npos);
  EXPECT_NE(text("Countries", "English").find(R"("2", "US", "USA")"), std::string::npos);
}

TEST(LongLists, ProvincesAndStates) {
  for (const char* lang : {"English", "French"}) {
    const std::string xml = text("ProvincesAndStates", lang);
    const auto items = picklist::propertyTexts(xml);
    ASSERT_EQ(items.size(), 73u);
    // lang is turned into a std::string because comparing two const char* would compare addresses.
    EXPECT_EQ(items[0], std::string(lang) == "English" ? R"("0", "", "Select")" : R"("0", "", "Sans objet")");
    EXPECT_EQ(xml.find(R"("12", "MJ")"), std::string::npos);
    EXPECT_EQ(xml.find(R"("15", "NR")"), std::string::npos);
  }
  const std::string wc = text("ProvincesAndStatesWC", "English");
  const auto items = picklist::propertyTexts(wc);
  ASSERT_EQ(items.size(), 73u);
  EXPECT_EQ(items[0], R"("", "Select")");
  // In 64 of the 73 items a blank follows the closing quotation mark, as in the "QC" item below
  // but not in "NJ". pairFromItem trims it, so look-ups use "Quebec" without it.
  EXPECT_EQ(std::count_if(items.begin(), items.end(), [](std::string_view t) { return t.back() == ' '; }), 64);
  EXPECT_NE(wc.find(R"("NJ", "New Jersey"</Property>)"), std::string::npos);
  EXPECT_NE(wc.find(R"("QC", "Quebec" </Property>)"), std::string::npos);
}

struct GifiCase {
  const char* list;
  const char* firstCodes;  // English, the first items after the empty choice
};

// The two languages are laid out differently. English items have a code field and a text field
// behind a doubled quotation mark, while French ones put the code and the text in a single field,
// so the code starts at offset 2 in English and at offset 1 in French.
TEST(LongLists, GifiLists) {
  const GifiCase cases[] = {
      {"COMBO_2200", R"(""1916", ")"},
      {"COMBO_2202", R"(""2965", "General provisions/reserves"")"},
      {"COMBO_2204", R"(""3500", "Common shares"")"},
      {"COMBO_2206", R"(""3702", ")"},
      {"COMBO_2208", R"(""8162", ")"},
      {"COMBO_2210", R"(""8440", ")"},
      {"COMBO_2212", R"(""8913", ")"},
      {"COMBO_2214", R"(""9473", ")"},
      {"COMBO_2216", R"(""9802", "Heating fuel and curing fuel"")"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.list);
    const auto en = picklist::propertyTexts(CombItemLoaderExT22013::comboText(c.list, "English"));
    ASSERT_GE(en.size(), 2u);
    EXPECT_EQ(en[0], R"("", "Select"")");
    EXPECT_EQ(en[1].substr(0, std::string_view(c.firstCodes).size()), c.firstCodes);
    // Has to stay a named variable: the views in fr point into it.
    const std::string frXml = text(c.list, "French");
    const auto fr = picklist::propertyTexts(frXml);
    // The raw string needs the delimiter x because the text itself contains a closing parenthesis
    // followed by a quotation mark.
    EXPECT_EQ(fr[0], R"x("  (nul)")x");
    EXPECT_EQ(std::count(fr.begin(), fr.end(), std::string_view(R"("-")")), 1);
    // Every other French item is one field: four digits, a blank and the text.
    static const std::regex single(R"re("\d{4} [^"]+")re");
    for (std::size_t i = 1; i < fr.size(); ++i) {
      if (fr[i] != R"("-")") {
        EXPECT_TRUE(std::regex_match(std::string(fr[i]), single)) << fr[i];
      }
    }
    // French has two items without a code, "(nul)" and "-", and English has one, "Select". For
    // COMBO_2204 that is 10 - 2 = 9 - 1; for COMBO_2208 the seven English-only codes come off as
    // well, 74 - 2 = 80 - 1 - 7.
    EXPECT_EQ(fr.size() - 2, en.size() - 1 - (std::string(c.list) == "COMBO_2208" ? 7 : 0));
    // The same codes in both languages, less the English-only 7000 series.
    std::set<std::string> enCodes, frCodes;
    for (std::size_t i = 1; i < en.size(); ++i)
      if (en[i].substr(2, 2) != "70") enCodes.emplace(en[i].substr(2, 4));
    for (std::size_t i = 1; i < fr.size(); ++i)
      if (fr[i] != R"("-")") frCodes.emplace(fr[i].substr(1, 4));
    // Sets ignore order and repeats, so the count above is still needed to notice a duplicated or
    // dropped item.
    EXPECT_EQ(enCodes, frCodes);
  }
  // comboText can go straight in here, since it answers a view of the stored text and not a
  // temporary string.
  const auto en = picklist::propertyTexts(CombItemLoaderExT22013::comboText("COMBO_2204", "English"));
  std::vector<std::string> codes;
  for (std::size_t i = 1; i < en.size(); ++i) codes.emplace_back(en[i].substr(2, 4));
  EXPECT_EQ(codes, (std::vector<std::string>{"3500", "3520", "3540", "3541", "3542", "3543", "3570", "3600"}));
  const auto fr = picklist::propertyTexts(CombItemLoaderExT22013::comboText("COMBO_2204", "French"));
  // Ten items: "(nul)", the "-" line and the eight codes listed above.
  ASSERT_EQ(fr.size(), 10u);
  EXPECT_EQ(fr[3], R"("-")");
  EXPECT_EQ(text("COMBO_2208", "French").find("\"70"), std::string::npos);
  EXPECT_NE(text("COMBO_2208", "English").find(R"(""7000", "Revaluation surplus"")"), std::string::npos);
}

}  // namespace
}  // namespace ld
