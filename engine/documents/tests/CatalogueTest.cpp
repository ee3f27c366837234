/*
 * Exercises the form catalogue over a fake loader whose contents each test controls. A suite
 * catalogue asks the loader for a jurisdiction's package when a question first needs it, keeps it,
 * and answers by form or by page. The later tests build single entries directly and check their
 * keyword lists, search weights and fallback texts. The language setting is shared by the tests,
 * so those that switch to French switch back before they end.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <tuple>

#include "FakeLoader.h"
#include "TestOptions.h"
#include "engine/documents/FormCatalogue.h"

namespace ld {
namespace {

using testing::entry;
using testing::FakeLoader;

// Joins each form to its province, so a merged list shows which package supplied a form present in
// both. Sorting keeps the comparisons independent of the order of the answer.
std::vector<std::string> names(std::vector<FormCataloguePtr> forms) {
  std::vector<std::string> out;
  for (auto& f : forms) out.push_back(f->name() + "@" + f->province());
  std::sort(out.begin(), out.end());
  return out;
}

// S546 is in both the Ontario and Non-Resident packages but required only in the second. The merge
// tests depend on that difference.
class CatalogueTest : public ::testing::Test {
protected:
  void SetUp() override {
    loader = std::make_shared<FakeLoader>();
    loader->add("Ontario", entry("S500", {"S500", "S500_2"}, "Ontario", true));
    loader->add("Ontario", entry("S546", {"S546"}, "Ontario"));
    loader->add("Non-Resident", entry("NR1", {"NR1"}, "Non-Resident", true));
    loader->add("Non-Resident", entry("S546", {"S546"}, "Non-Resident", true));
    loader->add("Alberta", entry("AT1", {"AT1"}, "Alberta", true));
    loader->macPages = {{"7", "T2J"}, {"8", "PAGE_NONE"}};
    loader->print = {"T2J", "S1"};
    loader->display = {"S1", "T2J"};
    // Made last, because the sequences are read at creation and have to be on the loader by then.
    // The page map and the packages are read later, so tests can still add to them.
    catalogue = std::make_shared<SuiteCatalogue>(loader);
  }
  std::shared_ptr<FakeLoader> loader;
  std::shared_ptr<SuiteCatalogue> catalogue;
};

// The print and display lists hold the same forms in opposite orders, so an answer taken from the
// wrong one would show.
TEST_F(CatalogueTest, SequencesAreReadAtCreationThePageMapOnFirstUse) {
  EXPECT_EQ(catalogue->printSequence(), (std::vector<std::string>{"T2J", "S1"}));
  EXPECT_EQ(catalogue->printableFormsInformation(), catalogue->printSequence());
  EXPECT_EQ(catalogue->displaySequence(), (std::vector<std::string>{"S1", "T2J"}));
  EXPECT_EQ(catalogue->macPages().at("7"), "T2J");
  EXPECT_TRUE(loader->asked.empty());  // packages wait for the first question
}

TEST_F(CatalogueTest, PageMapIsReadOnce) {
  loader->macPages["9"] = "S1";  // before the first use: taken
  EXPECT_EQ(catalogue->formNameForPage("Ontario", "9", ""), "S1");
  loader->macPages["10"] = "S2";  // after it: the map read first is kept
  EXPECT_EQ(catalogue->formNameForPage("Ontario", "10", ""), "");
  // Two entries from the fixture and the 9 added before the first use; the late 10 is not among
  // them.
  EXPECT_EQ(catalogue->macPages().size(), 3u);
}

// Five questions of four kinds, including one by page, share a single load.
TEST_F(CatalogueTest, PackageIsLoadedOnceOnFirstQuestion) {
  EXPECT_EQ(names(catalogue->allFormsForProvince("Ontario", "")),
            (std::vector<std::string>{"S500@Ontario", "S546@Ontario"}));
  catalogue->allFormsForProvince("Ontario", "");
  catalogue->requiredFormsForProvince("Ontario", "");
  catalogue->formForProvince("Ontario", "S500", "");
  catalogue->formNameForPage("Ontario", "S500_2", "");
  EXPECT_EQ(loader->asked["Ontario"], 1);
}

TEST_F(CatalogueTest, UnknownJurisdictionEmptyAskedAgain) {
  EXPECT_TRUE(catalogue->allFormsForProvince("Atlantis", "").empty());
  EXPECT_EQ(catalogue->formForProvince("Atlantis", "S500", ""), nullptr);
  EXPECT_EQ(catalogue->formNameForPage("Atlantis", "S500", ""), "");
  // Three questions, three loads: a jurisdiction without a package is not remembered as empty, so
  // one that appears later would be found.
  EXPECT_EQ(loader->asked["Atlantis"], 3);
  EXPECT_EQ(catalogue->packages().count("Atlantis"), 0u);
}

// With Ontario as the other province, its S546 replaces the Non-Resident one in the full list. For
// the required list each package is narrowed to its required forms first, so Ontario's optional
// S546 drops out and cannot hide the required one.
TEST_F(CatalogueTest, NonResidentMergesOtherProvinceWins) {
  EXPECT_EQ(names(catalogue->allFormsForProvince("Non-Resident", "Ontario")),
            (std::vector<std::string>{"NR1@Non-Resident", "S500@Ontario", "S546@Ontario"}));
  EXPECT_EQ(names(catalogue->allFormsForProvince("Non-Resident", "")),
            (std::vector<std::string>{"NR1@Non-Resident", "S546@Non-Resident"}));
  // Required: Ontario's S500, then Non-Resident's NR1 and S546 (Ontario's S546 is not required).
  EXPECT_EQ(names(catalogue->requiredFormsForProvince("Non-Resident", "Ontario")),
            (std::vector<std::string>{"NR1@Non-Resident", "S500@Ontario", "S546@Non-Resident"}));
  // A resident province never merges.
  EXPECT_EQ(names(catalogue->allFormsForProvince("Alberta", "Ontario")),
            (std::vector<std::string>{"AT1@Alberta"}));
}

// Lookup of a single form is wider than the lists: Alberta has no S500, yet the form is found in
// Ontario, although a list for Alberta would not include it.
TEST_F(CatalogueTest, OneFormFallsBackToTheNonResidentProvince) {
  auto e = catalogue->formForProvince("Alberta", "S500", "Ontario");
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->province(), "Ontario");
  EXPECT_EQ(catalogue->formForProvince("Alberta", "S500", ""), nullptr);
  EXPECT_EQ(catalogue->catalogueEntry("Alberta", "AT1", "")->name(), "AT1");
}

// A page is found by its name in a package or by its number in the page map. S500_2 comes from
// Ontario's own package, while S546 asked of Alberta comes from the other province, Ontario.
TEST_F(CatalogueTest, FormOfAPage) {
  struct Case {
    std::string province, page, nr, expected;
  } cases[] = {
      {"Ontario", "S500_2", "", "S500"},
      {"Ontario", "7", "", "T2J"},    // page-number map
      {"Ontario", "007", "", "T2J"},  // leading zeros dropped
      {"Ontario", "8", "", ""},       // PAGE_NONE
      {"Ontario", "9", "", ""},       // no entry
      {"Ontario", "7a", "", ""},      // not a number
      {"Alberta", "S546", "Ontario", "S546"},
      {"Alberta", "8", "Ontario", ""},
      {"Ontario", "", "", ""},
  };
  // The message prints the row's inputs, since all rows share one expectation.
  for (const auto& c : cases)
    EXPECT_EQ(catalogue->formNameForPage(c.province, c.page, c.nr), c.expected)
        << c.province << " " << c.page << " " << c.nr;
}

TEST(ProvincialCatalogueTest, IndexesPagesAndRequiredForms) {
  // Each temporary record lives until the end of its statement, long enough for fromPackageEntry
  // to build the catalogue entry from it.
  ProvincialCatalogue::FormDict forms;
  forms["A"] = FormCatalogue::fromPackageEntry(*entry("A", {"A", "A2"}, "Federal", true));
  forms["B"] = FormCatalogue::fromPackageEntry(*entry("B", {"B"}, "Federal"));
  ProvincialCatalogue p(forms);
  EXPECT_TRUE(p.containsGivenPage("A2"));
  EXPECT_FALSE(p.containsGivenPage("C"));
  EXPECT_TRUE(p.containsGivenForm("B"));
  // A2 is a page and not a key of the dictionary, so the answer A has to come from the page index.
  EXPECT_EQ(p.findFormName("A2"), "A");
  EXPECT_EQ(p.findFormName("C"), "");
  ASSERT_EQ(p.requiredForms().size(), 1u);
  EXPECT_EQ(p.requiredForms()[0]->name(), "A");
  EXPECT_EQ(p.allForms().size(), 2u);
}

// An entry of a package answered for one question takes the record's texts; an entry of a
// package whose records the loader keeps copies them, and the records keep theirs.
TEST_F(CatalogueTest, EntriesHoldEveryTextOfTheirRecord) {
  // The values differ from one another and from the usual defaults, such as visible being false,
  // so a text or flag left behind or put in the wrong field would show.
  auto record = entry("S8", {"S8", "S8_2"}, "Ontario", true, true);
  record->visible = false;
  record->category = "Worksheets";
  record->frCategory = "Plans de travail";
  record->keyWords = "Capital,Cost";
  record->frKeyWords = "Coût en capital";
  record->description = "Capital cost allowance";
  record->frDescription = "Déduction pour amortissement";
  record->frTitle = "Annexe 8";
  record->formJump = "S8_2";
  loader->add("Ontario", record);
  // A snapshot by value, compared at the end to show that a loader that keeps its records finds
  // them unchanged after entries were made from them.
  const PackageFormEntry kept = *record;
  auto fresh = std::make_shared<FakeLoader>(*loader);
  fresh->freshEntries = true;
  // Both ways of handing out records must give equal entries. The scoped trace tells which pass
  // failed.
  for (const auto& from : {loader, fresh}) {
    SCOPED_TRACE(from->freshEntries ? "fresh records" : "kept records");
    SuiteCatalogue c(from);
    auto e = c.formForProvince("Ontario", "S8", "");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->name(), "S8");
    EXPECT_EQ(e->pageInForm(), (std::vector<std::string>{"S8", "S8_2"}));
    EXPECT_EQ(e->province(), "Ontario");
    EXPECT_TRUE(e->isRequired());
    EXPECT_TRUE(e->bAllowMultipleInstances());
    EXPECT_FALSE(e->isFederal());
    EXPECT_FALSE(e->visible());
    EXPECT_EQ(e->formJump(), "S8_2");
    // The order is English keywords, form name, then French keywords. All are lowercased, and the
    // French text also loses its blanks: "Coût en capital" becomes "coûtencapital".
    EXPECT_EQ(e->keyWords(), (std::vector<std::string>{"capital", "cost", "s8", "coûtencapital"}));
    EXPECT_TRUE(e->anyKeywordStartsWith("cost", "Ontario"));
    // The English title was not set above, so "S8 title" is the text that the entry helper
    // supplies.
    EXPECT_EQ(std::make_tuple(e->category(), e->title(), e->description()),
              std::make_tuple("Worksheets", "S8 title", "Capital cost allowance"));
    // The same entry answers in the new language, so both texts are held and the choice is made at
    // each call.
    testing::setTestLanguage(false);
    EXPECT_EQ(std::make_tuple(e->category(), e->title(), e->description()),
              std::make_tuple("Plans de travail", "Annexe 8", "Déduction pour amortissement"));
    // Restored inside the loop, because the second pass begins with the English texts.
    testing::setTestLanguage(true);
    EXPECT_EQ(c.formNameForPage("Ontario", "S8_2", ""), "S8");
  }
  EXPECT_EQ(*record, kept);
}

// A renamed entry keeps the keywords of the name it was made with.
TEST(KeywordTest, RenamingKeepsTheKeywordsOfTheFirstName) {
  // The keyword list is built from the name at construction. setName does not rebuild it, so a
  // search for "s9" finds nothing while "s8" is still listed.
  FormCatalogue e(false, false, false, true, "S8", {"S8"}, std::nullopt, std::nullopt, "Ontario", "capital",
                  std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  e.setName("S9");
  EXPECT_EQ(e.keyWords(), (std::vector<std::string>{"capital", "s8"}));
  EXPECT_FALSE(e.anyKeywordStartsWith("s9", "Ontario"));
  EXPECT_TRUE(FormCatalogue().keyWords().empty());
}

// ---- keywords and texts ---------------------------------------------------------------

FormCatalogue makeEntry(const std::string& name, const std::string& province, FormCatalogue::Text en,
                        FormCatalogue::Text fr) {
  // Fills in just the name, province and two keyword texts; the form's only page has the form's
  // own name.
  return FormCatalogue(false, false, false, true, name, {name}, std::nullopt, std::nullopt, province, en,
                       std::nullopt, std::nullopt, fr, std::nullopt, std::nullopt, std::nullopt);
}

// The position of a keyword matters beyond its order, since each place down the list costs 5
// points in a search. Without keyword texts the name is still there, so a form can be found by it.
TEST(KeywordTest, KeywordListOrder) {
  auto e = makeEntry("S8", "Ontario", "Capital,Cost", "Coût en Capital, DPA");
  EXPECT_EQ(e.keyWords(), (std::vector<std::string>{"capital", "cost", "s8", "coûtencapital", "dpa"}));
  auto blanks = makeEntry("F", "Ontario", "a, b", std::nullopt);
  // English text is split at commas only, so the blank after the comma stays part of the second
  // keyword.
  EXPECT_EQ(blanks.keyWords(), (std::vector<std::string>{"a", " b", "f"}));
  auto none = makeEntry("F", "Ontario", std::nullopt, std::nullopt);
  EXPECT_EQ(none.keyWords(), (std::vector<std::string>{"f"}));
}

// The base is 400 for the asked province, 300 for Federal and 200 for another one, less 5 for each
// place down the keyword list. A match at the start of a keyword scores that in full: "dpa" is
// fifth, so 200 - 20 = 180. A match further in adds the keyword's length, then loses 10 for each
// character before it and 100 more. Words of the filter add up: 400 + 395 = 795 for "cap cost".
TEST(KeywordTest, SearchWeights) {
  struct Case {
    const char* entryProvince;
    const char* filter;
    int weight;
    bool listed;
  } cases[] = {
      {"Ontario", "cap", 400, true},
      {"Ontario", "CAP", 400, true},
      {"Ontario", "pit", 287, true},  // 400 + 7 - 20 - 100
      {"Ontario", "cost", 395, true},
      {"Ontario", "cap cost", 795, true},
      {"Ontario", "capital zzz", 400, true},  // the unknown word stops the search
      {"Ontario", "zzz capital", 0, false},
      {"Ontario", "capital ", 400, true},  // trailing blank: empty word stops
      {"Ontario", "", 0, false},
      {"Federal", "cap", 300, true},
      {"Alberta", "cap", 200, true},
      {"Alberta", "ncap", 48, true},  // 185 + 13 - 50 - 100, counted in characters
      {"Alberta", "dpa", 180, true},
  };
  // A new entry for each row, because the search stores its result in the entry as the sort
  // weight. The accented French keyword shows the unit of counting: in bytes, "ncap" would start
  // one place later in a longer keyword and score 39 instead of 48.
  for (const auto& c : cases) {
    auto e = makeEntry("S8", c.entryProvince, "capital,cost", "coût en capital,dpa");
    EXPECT_EQ(e.anyKeywordStartsWith(c.filter, "Ontario"), c.listed) << c.filter;
    EXPECT_EQ(e.sortWeight(), c.weight) << c.entryProvince << " '" << c.filter << "'";
  }
}

// The word is found, but 12 characters in, and the weight falls to -4. Being listed takes a weight
// above zero, not just a match; the negative weight is still stored.
TEST(KeywordTest, DeepMatchOfAnotherProvinceIsNotListed) {
  auto e = makeEntry("F", "Alberta", "abcdefghijklmnop", std::nullopt);
  EXPECT_FALSE(e.anyKeywordStartsWith("mnop", "Ontario"));
  EXPECT_EQ(e.sortWeight(), 200 + 16 - 120 - 100);
}

// With the blank kept, "b" sits one character into " b" and counts as an inner match, 287. With it
// removed, "b" starts its keyword and loses only 10 for being third, after the form name.
TEST(KeywordTest, BlankKeptInEnglishRemovedInFrench) {
  auto en = makeEntry("F", "Ontario", "a, b", std::nullopt);
  EXPECT_EQ(en.calculateWeight(400, "b"), 395 + 2 - 10 - 100);
  auto fr = makeEntry("F", "Ontario", std::nullopt, "a, b");
  EXPECT_EQ(fr.calculateWeight(400, "b"), 390);  // "f", "a", then "b" as a prefix
  EXPECT_EQ(fr.calculateWeight(400, ""), -1);
}

// A missing English text falls back to the French one. When both are missing, the title's
// placeholder also serves for the description.
TEST(FormTextTest, TitleAndDescriptionFallBack) {
  FormCatalogue frOnly(false, false, false, true, "F", {"F"}, "Worksheets", "Plansdetravail", "Federal", std::nullopt,
                       std::nullopt, std::nullopt, std::nullopt, "Description FR", "Titre", std::nullopt);
  FormCatalogue none(false, false, false, true, "G", {"G"}, std::nullopt, std::nullopt, "Federal", std::nullopt,
                     std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt);
  EXPECT_EQ(frOnly.title(), "Titre");
  EXPECT_EQ(frOnly.description(), "Description FR");
  EXPECT_EQ(frOnly.category(), "Worksheets");
  EXPECT_EQ(none.title(), "Missing Title");
  EXPECT_EQ(none.description(), "Missing Title");

  // The category has both texts and follows the language; title and description have only French
  // and read the same in either.
  testing::setTestLanguage(false);
  EXPECT_EQ(frOnly.category(), "Plansdetravail");
  EXPECT_EQ(frOnly.title(), "Titre");
  EXPECT_EQ(frOnly.description(), "Description FR");
  // There is no fixture to undo the switch. The checks above it are EXPECTs, which carry on after
  // a failure and so still reach this line.
  testing::setTestLanguage(true);
}

// A section heading shares the class of the forms. Its page list is a fixed single entry that
// comes from none of the arguments, and its name is kept apart from the title, which therefore
// reads as missing.
TEST(FormTextTest, SectionEntry) {
  auto s = FormCatalogue::initSection(false, true, false, true, "Sec",
                                      "Income", "Revenu");
  EXPECT_EQ(s->pageInForm(), (std::vector<std::string>{"nm"}));
  EXPECT_EQ(s->sectionName(), "Income");
  EXPECT_EQ(s->EnglishSectionName(), "Income");
  EXPECT_EQ(s->title(), "Missing Title");
}

}  // namespace
}  // namespace ld
