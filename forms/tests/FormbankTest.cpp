/*
 * Checks the embedded copy of the year's form files and the classes registered from it. The first
 * test reads the year folder into a map by relative path and holds each embedded file against it,
 * in both directions. The second registers the formbank and looks up a class and its page method
 * for every page name the library lists.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "forms/formbank/Formbank.h"
#include "forms/formbank/FormbankIndex.h"

namespace ld {
namespace {

namespace fs = std::filesystem;

// Every file of the year folder is compiled in, byte for byte.
TEST(FormbankTest, EmbedsEveryFileExactly) {
  std::map<std::string, std::string> onDisk;
  for (auto& e : fs::recursive_directory_iterator(LD_FORMS_YEAR_DIR)) {
    if (!e.is_regular_file()) continue;
    std::string rel = fs::relative(e.path(), LD_FORMS_YEAR_DIR).generic_string();
    if (rel[0] == '.' || rel.find("/.") != std::string::npos) continue;  // hidden files stay out
    std::ifstream in(e.path(), std::ios::binary);
    std::stringstream ss;
    ss << in.rdbuf();
    onDisk[rel] = ss.str();
  }
  std::set<std::string> seen;
  for (auto& f : embeddedFormFiles()) {
    auto it = onDisk.find(f.path);
    ASSERT_NE(it, onDisk.end()) << f.path;
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(f.data), f.size), it->second) << f.path;
    // The data carries one zero byte past its size, which size does not count.
    EXPECT_EQ(f.data[f.size], 0) << f.path;
    seen.insert(f.path);
  }
  // Every embedded path was found on disk, so equal counts mean no disk file was left out.
  EXPECT_EQ(seen.size(), onDisk.size());
}

TEST(FormbankTest, RegistersTheYearsClassesByName) {
  registerFormbank();
  registerFormbank();  // once only
  auto lib = formbankLibrary();
  EXPECT_NO_THROW(lib->pageIds());
  for (auto& name : lib->pageNames()) {
    auto cls = ClassRegistry::shared().find(name + formula::kYearSuffix);
    ASSERT_TRUE(cls) << name;
    EXPECT_TRUE(cls->respondsTo(name + "_Func:")) << name;
  }
  EXPECT_TRUE(ClassRegistry::shared().find(formula::kReferenceDataClass));
  EXPECT_FALSE(ClassRegistry::shared().find("NoSuchPageT22013"));
}

}  // namespace
}  // namespace ld
