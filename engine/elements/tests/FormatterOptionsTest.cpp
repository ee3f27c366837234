/*
 * Checks how a FormatContext is filled, first from the stored options and then from the facts
 * about one field. The fixture gives each test a new temporary directory as its home and resets
 * OptionsMgr before and after, so settings made by one test do not reach the next.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/elements/FormatterOptions.h"
#include "options/OptionsMgr.h"

namespace ld {
namespace {

// Options kept in a temporary home, never the user's.
struct OptionsHome : ::testing::Test {
  std::filesystem::path home;
  void SetUp() override {
    std::string tmpl = (std::filesystem::temp_directory_path() / "ld-fmt-XXXXXX").string();
    // mkdtemp writes the real directory name over the X's, so tmpl holds the final path from here
    // on.
    ASSERT_NE(mkdtemp(tmpl.data()), nullptr);
    home = tmpl;
    setenv("HOME", home.c_str(), 1);
    setenv("XDG_CONFIG_HOME", (home / "config").c_str(), 1);
    setenv("XDG_DOCUMENTS_DIR", (home / "docs").c_str(), 1);
    OptionsMgr::resetForTesting();
  }
  void TearDown() override {
    OptionsMgr::resetForTesting();
    std::filesystem::remove_all(home);
  }
};

TEST_F(OptionsHome, ContextFollowsTheOptions) {
  OptionsMgr::setLanguage(std::string("French"));
  OptionsMgr::setZeroSuppress(true);
  FormatContext ctx = formatContextFromOptions();
  EXPECT_EQ(ctx.language, Language::French);
  EXPECT_TRUE(ctx.zeroSuppress);
  EXPECT_EQ(ctx.yearOfReturn, 2013);
  OptionsMgr::setLanguage(std::string("English"));
  OptionsMgr::setZeroSuppress(false);
  ctx = formatContextFromOptions();
  EXPECT_EQ(ctx.language, Language::English);
  EXPECT_FALSE(ctx.zeroSuppress);
}

TEST_F(OptionsHome, FieldFacts) {
  // A third fact of 3 turns hasKerning on, while 0 and -1 leave it off. A minimum date of -5 comes
  // out as 0, and page TP1079_6 loses hasPdf although its first fact is true.
  struct Row {
    FieldFormatFacts facts;
    bool hasPdf, hasKerning;
    double minDate, maxDate;
  } rows[] = {
      {{true, "T2_1", 0, 0, 0, false}, true, false, 0, 0},
      {{true, "TP1079_6", 0, 0, 0, false}, false, false, 0, 0},  // printed decimal points
      {{false, "T2_1", 3, 1800.001, 2013.365, true}, false, true, 1800.001, 2013.365},
      {{false, "T2_1", -1, -5, 0, false}, false, false, 0, 0},
  };
  for (const auto& r : rows) {
    const FormatContext ctx = formatContextForField(r.facts);
    EXPECT_EQ(ctx.hasPdf, r.hasPdf) << r.facts.pageName;
    EXPECT_EQ(ctx.hasKerning, r.hasKerning);
    EXPECT_EQ(ctx.minDate, r.minDate);
    EXPECT_EQ(ctx.maxDate, r.maxDate);
    EXPECT_EQ(ctx.overridden, r.facts.overridden);
  }
}

}  // namespace
}  // namespace ld
