// The catalogue made from the loader's entries, handed over one by one, is the catalogue made
// from each whole package.
#include <gtest/gtest.h>

#include <tuple>

#include "engine/documents/FormCatalogue.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"

namespace ld {
namespace {

// The same data, answered as whole packages only.
class WholePackagesLoader : public PackageDataLoaderImplEOLT2T22013 {
public:
  using PackageDataLoaderImplEOLT2T22013::PackageDataLoaderImplEOLT2T22013;
  // Answers false without calling the function, so the entries can be had only through
  // provincialPackageData.
  bool visitPackageEntries(const std::string&, const std::function<void(const PackageFormEntry&)>&) const override {
    return false;
  }
};

// One tuple lets a single comparison cover all these fields; make_tuple copies the values, so the
// result does not depend on the entry.
auto fieldsOf(const FormCatalogue& e) {
  return std::make_tuple(e.name(), e.pageInForm(), e.province(), e.bAllowMultipleInstances(), e.isFederal(),
                         e.isRequired(), e.visible(), e.formJump(), e.formSuite(), e.sortWeight(), e.keyWords(),
                         e.title(), e.description(), e.category(), e.sectionName());
}

void expectSameCatalogues(const std::shared_ptr<PackageDataLoaderImplEOLT2T22013>& entries,
                          const std::shared_ptr<WholePackagesLoader>& whole) {
  SuiteCatalogue a(entries), b(whole);
  for (const std::string& name : whole->packageNames()) {
    SCOPED_TRACE(name);
    auto pa = a.package(name), pb = b.package(name);
    ASSERT_TRUE(pa && pb);
    EXPECT_EQ(pa->pageNameToFormNameMap(), pb->pageNameToFormNameMap());
    // Equal sizes, together with finding each form of pb in pa, show that both hold the same
    // forms.
    ASSERT_EQ(pa->allFormDict().size(), pb->allFormDict().size());
    for (const auto& [form, entry] : pb->allFormDict()) {
      auto other = pa->formCatalogue(form);
      ASSERT_TRUE(other && entry) << form;
      EXPECT_EQ(fieldsOf(*other), fieldsOf(*entry)) << form;
      // The two catalogues must have made their own objects; a shared one would make the field
      // comparison above prove nothing.
      EXPECT_NE(other, entry);
    }
    EXPECT_EQ(a.requiredFormsForProvince(name, "").size(), b.requiredFormsForProvince(name, "").size());
  }
  // A name without a package must give null both ways, whichever route the entries take.
  EXPECT_EQ(a.package("Nowhere"), nullptr);
  EXPECT_EQ(b.package("Nowhere"), nullptr);
}

TEST(CatalogueFromLoader, EveryPackageGivesTheCatalogueOfItsWholePackage) {
  expectSameCatalogues(std::make_shared<PackageDataLoaderImplEOLT2T22013>(),
                       std::make_shared<WholePackagesLoader>());
}

// Two entries of one form name in a package: the later one stands, both ways.
TEST(CatalogueFromLoader, ALaterEntryOfAFormNameStands) {
  // The title doubles as the second page, so the page look-ups at the end can tell which of the
  // two entries stood.
  auto entry = [](const char* title, bool required) {
    auto e = std::make_shared<PackageFormEntry>();
    e->name = "S8";
    e->pages = {"S8", title};
    e->title = title;
    e->required = required;
    e->province = "Ontario";
    return std::shared_ptr<const PackageFormEntry>(e);
  };
  PackageData data;
  // Built by hand because parsePackages refuses a form taken twice into one package, so no data
  // file could give this case.
  data.packages.push_back({"Ontario", {entry("S8_first", false), entry("S8_later", true)}});
  expectSameCatalogues(std::make_shared<PackageDataLoaderImplEOLT2T22013>(data),
                       std::make_shared<WholePackagesLoader>(data));
  SuiteCatalogue c(std::make_shared<PackageDataLoaderImplEOLT2T22013>(data));
  auto s8 = c.formForProvince("Ontario", "S8", "");
  ASSERT_NE(s8, nullptr);
  EXPECT_EQ(s8->title(), "S8_later");
  EXPECT_TRUE(s8->isRequired());
  EXPECT_EQ(c.formNameForPage("Ontario", "S8_later", ""), "S8");
  // The page of the replaced entry must be gone as well, not still lead to S8.
  EXPECT_EQ(c.formNameForPage("Ontario", "S8_first", ""), "");
}

}  // namespace
}  // namespace ld
