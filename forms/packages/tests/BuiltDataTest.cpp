// The package data written when the project is built is the data of the files, and it is what
// the year's loader answers from.
#include <gtest/gtest.h>

#include <map>
#include <memory>

#include "forms/packages/PackageData.h"
#include "forms/packages/PackageDataLoaderImplEOLT2T22013.h"
#include "forms/packages/PackageFiles.h"

namespace ld {
namespace {

const PackageData& parsed() {
  static const PackageData data = parsePackageData(formbankPackageFile);
  return data;
}

// Every value of every file, and which entries the packages share, equal exactly.
TEST(BuiltPackageData, IsTheDataOfEveryFile) {
  const PackageData built = readPackageData(formbankPackageData());
  EXPECT_TRUE(built == parsed());
  EXPECT_EQ(formbankPackageData(), writePackageData(parsed()));
  std::map<const PackageFormEntry*, int> takers;
  for (auto& p : built.packages)
    for (auto& e : p.entries) ++takers[e.get()];
  int shared = 0;
  for (auto& [entry, n] : takers) shared += n > 1;
  EXPECT_GT(shared, 10) << "entries are taken into several packages";
  EXPECT_FALSE(built.constants.empty());
  EXPECT_FALSE(built.rateTables.empty());

  // The default loader answers as one that reads the files.
  const PackageDataLoaderImplEOLT2T22013 fromBuilt, fromFiles(formbankPackageFile);
  ASSERT_EQ(fromBuilt.packageNames(), fromFiles.packageNames());
  for (const auto& name : fromFiles.packageNames()) {
    auto a = fromBuilt.provincialPackageData(name), b = fromFiles.provincialPackageData(name);
    ASSERT_TRUE(a && b) << name;
    ASSERT_EQ(a->size(), b->size()) << name;
    for (const auto& [form, entry] : b->forms()) EXPECT_EQ(*a->formCatalogue(form), *entry) << name << " " << form;
  }
  std::vector<std::string> x, y;
  fromBuilt.initializePrintSequence(x);
  fromFiles.initializePrintSequence(y);
  EXPECT_EQ(x, y);
  EXPECT_EQ(fromBuilt.tableLookUp(50000, built.rateTables.front().id),
            fromFiles.tableLookUp(50000, built.rateTables.front().id));
}

// The comparison sees an entry shared where the other data holds two equal ones; a damaged
// record is refused.
TEST(BuiltPackageData, SharingCountsAndDamageIsRefused) {
  PackageData copy = parsed();
  ASSERT_TRUE(copy == parsed());
  for (auto& p : copy.packages) {
    if (p.entries.empty()) continue;
    p.entries.front() = std::make_shared<const PackageFormEntry>(*p.entries.front());  // equal, not shared
    break;
  }
  EXPECT_FALSE(copy == parsed());
  EXPECT_TRUE(readPackageData(writePackageData(copy)) == copy);

  const std::string record = writePackageData(parsed());
  for (size_t cut : {size_t{0}, size_t{5}, record.size() / 3, record.size() / 2, record.size() - 1})
    EXPECT_THROW(readPackageData(std::string_view(record).substr(0, cut)), PackageDataError) << cut;
  EXPECT_THROW(readPackageData(record + "x"), PackageDataError);
  std::string version = record;
  version[11] = '9';  // "ldpackages 9"
  EXPECT_THROW(readPackageData(version), PackageDataError);
}

}  // namespace
}  // namespace ld
