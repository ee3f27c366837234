/*
 * Follows log lines from a category's logger to where they end up. While a LogCapture lives it
 * receives the lines and stderr stays empty; afterwards they go to stderr as level, category and
 * text.
 */
#include <gtest/gtest.h>

#include "foundation/Log.h"

namespace ld {
namespace {

TEST(Log, CaptureTakesLinesAndLevelFilters) {
  testing::internal::CaptureStderr();
  {
    LogCapture capture;
    logger("savefile").warn("cannot read {}", "a.t213");
    logger("formula").info("loaded {} pages", 3);
    // Raising the level affects "formula", already in use, as well as "later", first used below.
    setLogLevel(spdlog::level::warn);
    logger("formula").info("not written");
    logger("later").info("a category made after the level was set is filtered too");
    logger("formula").error("written");
    // Lowered again, as a raised level could silence info lines in tests that run later in this
    // process.
    setLogLevel(spdlog::level::info);
    const auto lines = capture.lines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[0].level, spdlog::level::warn);
    EXPECT_EQ(lines[0].category, "savefile");
    EXPECT_EQ(lines[0].text, "cannot read a.t213");
    EXPECT_EQ(lines[1].category, "formula");
    EXPECT_EQ(capture.text(), "cannot read a.t213\nloaded 3 pages\nwritten\n");
  }
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");  // the capture took them all

  testing::internal::CaptureStderr();
  logger("savefile").warn("cannot read {}", "b.t213");
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "warning savefile: cannot read b.t213\n");
}

}  // namespace
}  // namespace ld
