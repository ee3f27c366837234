// The 15 jurisdiction packages and their catalogue entries.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

namespace ld {
namespace {

// Returns one loader for all tests in this file, built on first use. It is const, so the tests can
// reach only its const methods and cannot change what a later test sees.
const PackageDataLoaderImplEOLT2T22013& loader() {
  static const PackageDataLoaderImplEOLT2T22013 instance;
  return instance;
}

// The order counts: it is compared element by element with packageNames(). It also decides which
// package the shared-entry test meets first, so a form's reference entry comes from its own
// province before Multiple Jurisdiction, which is last.
const std::vector<std::string>& jurisdictions() {
  static const std::vector<std::string> names = {
      "Alberta",     "British Columbia",     "Manitoba", "New Brunswick", "Newfoundland and Labrador",
      "Northwest Territories", "Nova Scotia", "Nunavut", "Ontario", "Prince Edward Island",
      "Quebec",      "Saskatchewan",         "Yukon",    "Non-Resident",  "Multiple Jurisdiction"};
  return names;
}

// Returns the keys of the package's form map, which another test proves equal to the entry names.
std::set<std::string> formNames(const JurisdictionPackage& p) {
  std::set<std::string> out;
  for (const auto& [name, e] : p.forms()) out.insert(name);
  return out;
}

// Splits at single spaces and drops empty pieces, so doubled or trailing spaces do no harm: "a  b
// " gives a and b. Lists can therefore end in a space and be joined with +. Being a set, the
// result also hides a name written twice, which is why the tests check sizes separately.
std::set<std::string> split(const std::string& s) {
  std::set<std::string> out;
  size_t start = 0;
  while (start < s.size()) {
    size_t end = s.find(' ', start);
    // With no further space the piece runs to the end of the string; start then becomes size + 1
    // and the loop ends.
    if (end == std::string::npos) end = s.size();
    if (end > start) out.insert(s.substr(start, end - start));
    start = end + 1;
  }
  return out;
}

const std::set<std::string>& federalForms() {
  // The adjacent literals are joined by the compiler, so each line but the last must end in a
  // space, or its last name would fuse with the first name of the next line.
  static const std::set<std::string> names = split(
      "Amendment AssociateWorkchart BCD BCR BCR_2 BCR_3 Cert Diags DoNotSubmit E2_1 EFileInformation Election FTC_Bus "
      "FTC_NB G100 G125 G140 ID Invoice Notes RC59 Sched Sum T1044 T106 T1135 T1263 T183 T2_1 T2002 T2DD T661 T661_2 "
      "T661_240 T661_242 T661_244 T661_250 T661_252 T661_4 T7B TwoD "
      "S1 S10 S101S S11 S12 S13 S14 S141 S15 S16 S18 S19 S2 S2_S S21 S21_3 S23 S24 S25 S27 S27A S28 S29 S31 S31_ITC "
      "S3A S4 S44 S49 S5 S50 S53 S53_3 S54 S54_3 S54_4 S54_5 S55 S6 S61 S62 S6W1 S6W2 S6W3 S6W4 S7 S8 S8L S9 S91 S97 "
      "SCH33 SCH37 SCH6A");
  return names;
}

TEST(Packages, NamesAreMatchedExactly) {
  // Compares the order as well as the names.
  EXPECT_EQ(loader().packageNames(), jurisdictions());
  // Case, surrounding spaces and the hyphen all count, and there is no French alias. "Federal" is
  // a province value of entries but not a package.
  for (const char* name : {"ontario", "Ontario ", " Ontario", "Federal", "Non Resident", "Colombie-Britannique", ""})
    EXPECT_EQ(loader().provincialPackageData(name), nullptr) << '"' << name << '"';
}

TEST(Packages, EachPackageHoldsTheFederalFormsAndItsOwn) {
  // Guards the list itself: a name lost, doubled or fused by an edit would otherwise blur every
  // comparison below.
  ASSERT_EQ(federalForms().size(), 95u);
  // 18 federal forms are not in the Non-Resident package. With S20, CCAW and its own two forms
  // that makes 95 - 18 + 2 + 2 = 81.
  const std::set<std::string> notNonResident =
      split("S11 S18 S2_S S25 S27 S27A S28 S29 S53 S54 S54_3 S54_4 S55 SCH6A T1044 T106 T1135 T2002");
  const std::string alberta =
      "AT_RSI AT1_1 AT1_D AT100 AT112_1 AT13 AT14 AT170 AT173 AT176 AT176_2 AT18 AT190 AT190_L AT192 AT196 AT2 AT2_2 "
      "AT20 AT201 AT237 AT238 AT271 AT293 AT4 AT4_2 AT5";
  const std::string ontario =
      "H1 S500 S500_9 S501 S502 S504 S506 S508 S510 S511 S524 S525 S546 S546_2 S548 S550 S552 S552_2 S562 S564 S566 "
      "S566_4 S566_5 S566_6 S568 S568_2 S569";
  // The forms each package holds beyond the common ones. Multiple Jurisdiction has no row because
  // its set is built from the others, so own.at must not be called for it.
  const std::map<std::string, std::string> own = {
      {"Alberta", alberta},
      {"British Columbia", "S427"},
      {"Manitoba", "S381 S381_2 S383 S390 S391"},
      {"New Brunswick", "S361 S362 S366"},
      {"Newfoundland and Labrador", "S307"},
      {"Northwest Territories", "S461"},
      {"Nova Scotia", "S340 S341 S342 S343 S346"},
      {"Nunavut", "S481"},
      {"Ontario", ontario},
      {"Prince Edward Island", "S322"},
      {"Quebec", "MR69"},
      {"Saskatchewan", "S400 S404 S411"},
      {"Yukon", "S443"},
      {"Non-Resident", "S524 S548"},
  };
  // Written out rather than computed, so that a slip in the name lists cannot confirm itself.
  // Ontario is 95 federal + 2 common + 27 own = 124.
  const std::map<std::string, size_t> sizes = {
      {"Alberta", 124}, {"British Columbia", 98},  {"Manitoba", 102},     {"New Brunswick", 100},
      {"Newfoundland and Labrador", 98},          {"Northwest Territories", 98}, {"Nova Scotia", 102},
      {"Nunavut", 98},  {"Ontario", 124},          {"Prince Edward Island", 98}, {"Quebec", 98},
      {"Saskatchewan", 100}, {"Yukon", 98},        {"Non-Resident", 81}, {"Multiple Jurisdiction", 173}};
  std::set<std::string> allOwn;
  // The two Non-Resident forms are Ontario forms and come in through Ontario's row.
  for (const auto& [name, forms] : own)
    if (name != "Non-Resident") allOwn.merge(split(forms));
  // S548 is the one provincial form that Multiple Jurisdiction does not hold. The provincial rows
  // have 77 names, so 76 remain and 95 + 2 + 76 = 173.
  allOwn.erase("S548");

  for (const auto& name : jurisdictions()) {
    SCOPED_TRACE(name);
    auto p = loader().provincialPackageData(name);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->size(), sizes.at(name));
    // These two are in all 15 packages but not in the federal list, since their entries are not
    // marked federal: S20 has no province and CCAW belongs to Alberta.
    std::set<std::string> expected = {"S20", "CCAW"};
    for (const auto& f : federalForms())
      if (name != "Non-Resident" || !notNonResident.count(f)) expected.insert(f);
    if (name == "Multiple Jurisdiction") expected.insert(allOwn.begin(), allOwn.end());
    else expected.merge(split(own.at(name)));
    // Comparing whole sets reports surplus forms as well as missing ones.
    EXPECT_EQ(formNames(*p), expected);
  }
}

TEST(Packages, EntriesKeyedByFirstPageUnique) {
  for (const auto& name : jurisdictions()) {
    SCOPED_TRACE(name);
    auto p = loader().provincialPackageData(name);
    ASSERT_TRUE(p);
    // The set and the counter are filled together. A page listed by two forms, or twice by one,
    // would leave the set smaller than the counter.
    std::set<std::string> pages;
    size_t pageCount = 0;
    for (const auto& [key, e] : p->forms()) {
      ASSERT_TRUE(e);
      EXPECT_EQ(key, e->name);
      ASSERT_FALSE(e->pages.empty());
      // The key, the name and the first page are the same string, so a form can be found from its
      // first page without a separate table.
      EXPECT_EQ(e->pages.front(), key);
      // The flag repeats the province and must agree with it in both directions. An entry without
      // a province, such as S20, is not federal.
      EXPECT_EQ(e->federal, e->province == std::optional<std::string>("Federal")) << key;
      // A category comes in both languages or not at all, while the four texts below are present
      // in every entry.
      EXPECT_EQ(e->category.has_value(), e->frCategory.has_value()) << key;
      EXPECT_TRUE(e->title && e->frTitle && e->description && e->frDescription) << key;
      // No entry has French key words, even where English ones exist.
      EXPECT_FALSE(e->frKeyWords) << key;
      for (const auto& page : e->pages) {
        pages.insert(page);
        ++pageCount;
        // The lookup from page to form must lead back to the entry that lists the page, for
        // further pages as well as the first.
        EXPECT_EQ(p->findFormName(page), key);
      }
    }
    // Equal sizes mean that no page has two owners within a package, which findFormName needs to
    // give a single answer.
    EXPECT_EQ(pages.size(), pageCount);
  }
}

TEST(Packages, SharedEntriesDifferOnlyInRequired) {
  // The package and form pairs where a form is optional although another package requires it. A
  // new difference of this kind has to be listed here, or the comparison below fails.
  const std::set<std::pair<std::string, std::string>> optionalIn = {
      {"Non-Resident", "E2_1"},       {"Multiple Jurisdiction", "AT100"}, {"Multiple Jurisdiction", "H1"},
      {"Multiple Jurisdiction", "S500"}, {"Multiple Jurisdiction", "S546"}, {"Multiple Jurisdiction", "S546_2"},
      {"Multiple Jurisdiction", "S427"}, {"Multiple Jurisdiction", "S383"}, {"Multiple Jurisdiction", "S366"},
      {"Multiple Jurisdiction", "S307"}, {"Multiple Jurisdiction", "S461"}, {"Multiple Jurisdiction", "S346"},
      {"Multiple Jurisdiction", "S481"}, {"Multiple Jurisdiction", "S322"}, {"Multiple Jurisdiction", "S443"}};
  std::map<std::string, PackageFormEntry> first;  // as a required-capable entry
  for (const auto& name : jurisdictions()) {
    auto p = loader().provincialPackageData(name);
    for (const auto& [key, e] : p->forms()) {
      // Works on a copy, so that raising the flag below does not touch the package's own entry.
      PackageFormEntry value = *e;
      if (optionalIn.count({name, key})) {
        // Confirms that the listed form really is optional here before the difference is evened
        // out, so an outdated pair in the list is noticed.
        EXPECT_FALSE(value.required) << name << " " << key;
        value.required = true;
      }
      // emplace leaves an existing entry alone, so the first package that holds a form sets the
      // reference and later ones are compared with it. AT100 is first met in Alberta as required;
      // its optional copy in Multiple Jurisdiction is raised to required and must then be equal.
      auto [it, added] = first.emplace(key, value);
      if (!added) {
        EXPECT_EQ(it->second, value) << name << " " << key;
      }
    }
  }
  // The 173 forms of Multiple Jurisdiction plus S548.
  EXPECT_EQ(first.size(), 174u);
}

TEST(Packages, RequiredFormsOfOntarioAndAlberta) {
  // Ends in a space so that provincial names can be appended directly.
  const std::string federal =
      "BCD BCR BCR_3 Diags E2_1 EFileInformation G100 G125 G140 ID Sum T183 T2_1 TwoD S1 S141 S4 S5 ";
  // Multiple Jurisdiction keeps only AT_RSI and AT1_D required beyond the federal ones; H1, S500
  // and AT100 are optional there. The Non-Resident list is written out because it lacks E2_1.
  const std::pair<const char*, std::string> cases[] = {
      {"Ontario", federal + "H1 S500 S546 S546_2"},
      {"Alberta", federal + "AT_RSI AT1_D AT100"},
      {"Multiple Jurisdiction", federal + "AT_RSI AT1_D"},
      {"Quebec", federal},
      {"Saskatchewan", federal},
      {"Yukon", federal + "S443"},
      {"Non-Resident", "BCD BCR BCR_3 Diags EFileInformation G100 G125 G140 ID Sum T183 T2_1 TwoD S1 S141 S4 S5"},
  };
  for (const auto& [name, required] : cases) {
    auto p = loader().provincialPackageData(name);
    ASSERT_TRUE(p) << name;
    std::set<std::string> got;
    for (const auto& e : p->requiredForms()) got.insert(e->name);
    // Both sides are sets, so the order in which requiredForms returns the entries is not tested.
    EXPECT_EQ(got, split(required)) << name;
  }
}

// Builds an expected entry from the facts every sample needs. Category, key words, jump and texts
// keep their defaults, so a sample that does not set one of them expects it to be absent.
PackageFormEntry entry(bool multi, bool required, bool visible, const std::string& name, std::vector<std::string> pages,
                       std::optional<std::string> province) {
  PackageFormEntry e;
  e.allowMultipleInstances = multi;
  // Derived from the province, so a sample cannot contradict itself. It has to run before province
  // is moved from below. An absent province compares unequal and gives false.
  e.federal = province == std::optional<std::string>("Federal");
  e.required = required;
  e.visible = visible;
  e.name = name;
  e.pages = std::move(pages);
  e.province = std::move(province);
  return e;
}

// Sets the four texts in the order English title, English description, French title, French
// description. All have the same type, so swapped arguments would still compile.
void texts(PackageFormEntry& e, const char* title, const char* desc, const char* frTitle, const char* frDesc) {
  e.title = title;
  e.description = desc;
  e.frTitle = frTitle;
  e.frDescription = frDesc;
}

void category(PackageFormEntry& e, const char* en, const char* fr) {
  e.category = en;
  e.frCategory = fr;
}

TEST(Packages, SampleEntriesFieldByField) {
  // Pairs a package name with the entry expected in it, since the same form can differ between
  // packages.
  std::vector<std::pair<std::string, PackageFormEntry>> cases;
  {
    // The pages are compared in order, and the first one is also the form's name.
    auto e = entry(false, true, true, "T2_1", {"T2_1", "T2_2", "T2_3", "T2_4", "T2_5", "T2_6", "T2_7", "T2_8"},
                   "Federal");
    texts(e, "T2 Income tax return", "T2 Income tax return", "T2 identification", "Identification");
    cases.emplace_back("Quebec", e);
  }
  {
    auto e = entry(true, false, true, "Amendment", {"Amendment"}, "Federal");
    category(e, "Worksheets", "Plansdetravail");
    e.keyWords = "Amendment";
    e.formJump = "Amendment";
    texts(e, "Amendment", "Amendment", "Amendment", "Amendment");
    cases.emplace_back("Nunavut", e);
  }
  {
    auto e = entry(true, false, false, "BCR_2", {"BCR_2"}, "Federal");
    // Here \t is a real tab: the data file holds the escape and the parser has decoded it by now.
    texts(e, "Bar Codes", "2D Bar Code Return,\tpage 2", "Code à barres", "Déclaration codes à barres 2D, page 2");
    cases.emplace_back("Ontario", e);
  }
  {
    auto e = entry(false, true, true, "T183", {"T183"}, "Federal");
    category(e, "Professional", "Professionnel");
    e.keyWords = "t183,internet";
    texts(e, "T183", "Information return for T2 internet filing", "Consentiment TED",
          "Déclaration des renseignements pour la transmission par internet");
    cases.emplace_back("Manitoba", e);
  }
  {
    auto e = entry(false, false, true, "E2_1", {"E2_1"}, "Federal");
    // Overrides the visible argument given just above, so E2_1 is expected to be hidden.
    e.visible = false;
    texts(e, "EDI Control", "EDI control page for federal return", "EDI contrôle",
          "Page de contrôle pour EDI d'une déclaration fédérale");
    cases.emplace_back("Non-Resident", e);
    // emplace_back stored a copy, so this change affects only the second case: E2_1 is optional in
    // Non-Resident and required in Yukon.
    e.required = true;
    cases.emplace_back("Yukon", e);
  }
  {
    // The page names mix S4, SCH4 and Sch4. They are identifiers compared with case, so they must
    // stay exactly as written.
    auto e = entry(false, true, true, "S4", {"S4", "SCH4_2", "SCH4_3", "S4_4", "Sch4_5", "Sch4_6", "Sch4_7"},
                   "Federal");
    texts(e, "S4 Loss Continuity", "Continuity of Losses Carried Forward", "A4 Pertes...",
          "Continuité des pertes à reporter");
    cases.emplace_back("Alberta", e);
  }
  {
    // The only sample without a province, which also makes it not federal.
    auto e = entry(false, false, true, "S20", {"S20", "S20_2", "S20_3", "S20_4", "S20_5"}, std::nullopt);
    texts(e, "S20 Branch tax", "Schedule 20, Additional tax for non-resident corporations",
          "A20 Impôt de la partie XIV", "Annexe 20, Impôt supplémentaire pour les sociétés non résidentes");
    cases.emplace_back("Non-Resident", e);
  }
  {
    auto e = entry(true, false, true, "S3A", {"S3A", "S3B"}, "Federal");
    e.keyWords = "S3";
    texts(e, "S3A Dividends", "Dividends Received", "A3A Dividendes", "Dividendes reçues");
    cases.emplace_back("Saskatchewan", e);
  }
  {
    auto e = entry(false, true, true, "AT100", {"AT100"}, "Alberta");
    texts(e, "AT1 Exempt", "Summary of AT1 exemption", "AT1 exonéré",
          "Sommaire de l'exonération de la déclaration de l'Alberta");
    cases.emplace_back("Alberta", e);
    // The same entry serves both packages and only the required flag differs, in line with the
    // shared-entry test.
    e.required = false;
    cases.emplace_back("Multiple Jurisdiction", e);
  }
  {
    auto e = entry(true, false, true, "AT192", {"AT192"}, "Alberta");
    category(e, "Taxreturn", "Déclaration");
    e.formJump = "AT192";
    texts(e, "Alberta SR&ED Tax Credit", "Alberta research and development tax creditS9 supplementary",
          "Cr d'Impôt RS&DE de l'Alberta", "Crédit d'impôt pour recherche et développement de l'Alberta");
    cases.emplace_back("Alberta", e);
  }
  {
    // An Alberta entry looked up in another province's package, as CCAW is held by all of them.
    auto e = entry(true, false, false, "CCAW", {"CCAW"}, "Alberta");
    category(e, "Worksheets", "Plansdetravail");
    texts(e, "Alberta CCA WS", "Internal worksheet for transposing Alberta CCA", "Grille DPA Alberta",
          "Grille interne pour transfert de DPA de l'Alberta");
    cases.emplace_back("Prince Edward Island", e);
  }
  {
    auto e = entry(false, false, true, "S566", {"S566", "S566_2", "S566_3"}, "Ontario");
    category(e, "Taxreturn", "Déclaration");
    e.keyWords = "S566";
    texts(e, "S566 Innovation", "Ontario Innovation Tax Credit", "A566 Innovation",
          "Crédit d'impôt d'innovation d'Ontario");
    cases.emplace_back("Ontario", e);
  }
  {
    // S546_2 looks like a page of S546 but is a form of its own, one that allows several
    // instances.
    auto e = entry(true, true, true, "S546_2", {"S546_2"}, "Ontario");
    texts(e, "S546 Ontario annual return, page 2", "Ontario annual return, page 2",
          "A546 Déclaration annuelle de l'Ontario, page 2", "Déclaration annuelle de l'Ontario, page 2");
    cases.emplace_back("Ontario", e);
  }
  {
    // The Ontario form S548 is looked up in Non-Resident, which holds it as well; Multiple
    // Jurisdiction does not.
    auto e = entry(false, false, true, "S548", {"S548", "S548_2"}, "Ontario");
    texts(e, "S548 Ontario annual return", "Ontario annual return, foreign resident corporation",
          "A548 Déclaration annuelle de l'Ontario",
          "Déclaration annuelle de l'Ontario, société résidente hors de Canada");
    cases.emplace_back("Non-Resident", e);
  }
  {
    auto e = entry(false, false, true, "S390", {"S390", "S390_2"}, "Manitoba");
    category(e, "Taxreturn", "Déclaration");
    e.keyWords = "T2SCH390";
    e.formJump = "S390";
    texts(e, "S390 Manitoba Cooperative Development Tax Credit", "Manitoba Cooperative Development Tax Credit", "S390",
          "S390");
    cases.emplace_back("Manitoba", e);
  }
  {
    auto e = entry(false, true, true, "S307", {"S307"}, "Newfoundland and Labrador");
    category(e, "Worksheets", "Plansdetravail");
    e.keyWords = "Newfoundland and Labrador Corporation Tax Calculation";
    texts(e, "S307", "Newfoundland and Labrador Corporation Tax Calculation", "S307", "S307");
    cases.emplace_back("Newfoundland and Labrador", e);
  }
  {
    // Taken from Multiple Jurisdiction, where this form is optional.
    auto e = entry(false, false, true, "S346", {"S346", "S346_2"}, "Nova Scotia");
    texts(e, "S346 NS Tax", "Nova Scotia tax calculations", "A346 Impôt de la N-E",
          "Calcul de l'impôt de la Nouvelle Écosse");
    cases.emplace_back("Multiple Jurisdiction", e);
  }
  {
    auto e = entry(false, false, true, "MR69", {"MR69", "MR69_2"}, "Quebec");
    category(e, "Professional", "Professionnel");
    texts(e, "Authorization", "Authorization and revocation", "Autorisation", "Autorisation et révocation");
    cases.emplace_back("Quebec", e);
  }
  for (const auto& [package, expected] : cases) {
    SCOPED_TRACE(package + " " + expected.name);
    auto p = loader().provincialPackageData(package);
    ASSERT_TRUE(p);
    auto got = p->formCatalogue(expected.name);
    ASSERT_TRUE(got);
    // The fields are checked one at a time so that a failure names the field that differs.
    EXPECT_EQ(got->allowMultipleInstances, expected.allowMultipleInstances);
    EXPECT_EQ(got->federal, expected.federal);
    EXPECT_EQ(got->required, expected.required);
    EXPECT_EQ(got->visible, expected.visible);
    EXPECT_EQ(got->pages, expected.pages);
    EXPECT_EQ(got->category, expected.category);
    EXPECT_EQ(got->frCategory, expected.frCategory);
    EXPECT_EQ(got->province, expected.province);
    EXPECT_EQ(got->keyWords, expected.keyWords);
    EXPECT_EQ(got->frKeyWords, expected.frKeyWords);
    EXPECT_EQ(got->title, expected.title);
    EXPECT_EQ(got->description, expected.description);
    EXPECT_EQ(got->frTitle, expected.frTitle);
    EXPECT_EQ(got->frDescription, expected.frDescription);
    EXPECT_EQ(got->formJump, expected.formJump);
    // Catches what the list above does not compare, such as the name.
    EXPECT_EQ(*got, expected);
  }
}

TEST(Packages, PagesMapToTheFormThatHoldsThem) {
  // Each case gives a package, a page and the form expected to own it, with an empty string for
  // none. A suffix does not decide ownership: AT4_2 is its own form, whereas S552_3 belongs to
  // S552_2. The same page can be known in one package and not in another, as S383_2 is in Manitoba
  // but not in Ontario.
  const std::tuple<const char*, const char*, const char*> cases[] = {
      {"Alberta", "AT1_2", "AT1_1"},   {"Alberta", "AT112_2", "AT112_1"}, {"Alberta", "AT190_3", "AT190"},
      {"Alberta", "AT4_2", "AT4_2"},   {"Ontario", "S552_3", "S552_2"},  {"Ontario", "S566_3", "S566"},
      {"Ontario", "S500_9_3", "S500_9"}, {"Ontario", "T2_8", "T2_1"},    {"Ontario", "Sch4_6", "S4"},
      {"Ontario", "S31_4b", "S31"},    {"Ontario", "S383_2", ""},        {"Manitoba", "S383_2", "S383"},
      {"Manitoba", "S381_3", "S381_2"}, {"Ontario", "AT1_2", ""},        {"Ontario", "S7_4", ""},
      {"Ontario", "PAGE_NONE", ""},    {"Multiple Jurisdiction", "S548_2", ""}};
  for (const auto& [package, page, form] : cases) {
    auto p = loader().provincialPackageData(package);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->findFormName(page), form) << package << " " << page;
    // An empty expected name means that the package must not contain the page, so one column
    // serves both checks.
    EXPECT_EQ(p->containsGivenPage(page), *form != '\0') << package << " " << page;
  }
}

TEST(Packages, EveryCallBuildsNewObjects) {
  auto a = loader().provincialPackageData("Ontario");
  auto b = loader().provincialPackageData("Ontario");
  ASSERT_TRUE(a && b);
  // Compares the pointers: two calls must give two package objects.
  EXPECT_NE(a, b);
  for (const auto& [name, e] : a->forms()) {
    // The entries must be separate objects too. A new package around shared entries would pass the
    // check above and still let changes leak.
    EXPECT_NE(e, b->formCatalogue(name)) << name;
    EXPECT_EQ(*e, *b->formCatalogue(name)) << name;
  }
  // Entries are handed out writable, so a caller can edit its copy. Neither a package built
  // earlier nor one built afterwards may show the edit.
  a->formCatalogue("S500")->title = "changed";
  EXPECT_EQ(b->formCatalogue("S500")->title, "S500 Ontario tax");
  EXPECT_EQ(loader().provincialPackageData("Ontario")->formCatalogue("S500")->title, "S500 Ontario tax");
}

TEST(Packages, SequencesAgainstTheCatalogue) {
  std::set<std::string> all;
  // Collects the form names of all packages; names already present are not added again, which
  // leaves the 174 distinct ones.
  for (const auto& name : jurisdictions()) all.merge(formNames(*loader().provincialPackageData(name)));
  ASSERT_EQ(all.size(), 174u);

  std::vector<std::string> print;
  loader().initializePrintSequence(print);
  std::set<std::string> printed;
  // The print sequence may hold names that are not forms of any package, so only known ones are
  // kept.
  for (const auto& n : print)
    if (all.count(n)) printed.insert(n);
  EXPECT_EQ(printed.size(), 161u);
  std::set<std::string> neverPrinted;
  for (const auto& n : all)
    if (!printed.count(n)) neverPrinted.insert(n);
  // 161 printed and these 13 make up the 174. A new form must go into the print sequence or into
  // this list.
  EXPECT_EQ(neverPrinted,
            split("Amendment BCD CCAW Diags EFileInformation FTC_Bus FTC_NB ID S101S S31_ITC Sched H1 MR69"));

  // Page numbers: 130 form names, 115 further pages, 28 pages of no form.
  auto mj = loader().provincialPackageData("Multiple Jurisdiction");
  // Multiple Jurisdiction lacks only S548, which Non-Resident holds, so the two packages together
  // cover every form.
  auto nr = loader().provincialPackageData("Non-Resident");
  std::map<std::string, std::string> numbers;
  loader().initializeMacPages(numbers);
  size_t forms = 0, further = 0, orphans = 0;
  for (const auto& [number, page] : numbers) {
    // Numbers without a page are in the map under this name and would otherwise count as orphans.
    if (page == "PAGE_NONE") continue;
    std::string form = mj->findFormName(page);
    // findFormName returns an empty string for an unknown page, and the second package is asked
    // only then.
    if (form.empty()) form = nr->findFormName(page);
    if (form.empty()) ++orphans;
    else if (form == page) ++forms;
    else ++further;
  }
  EXPECT_EQ(forms, 130u);
  EXPECT_EQ(further, 115u);
  EXPECT_EQ(orphans, 28u);
}

}  // namespace
}  // namespace ld
