// The program's log: one logger a category ("savefile", "formula", "shell", ...), writing
// "LEVEL category: text" lines to standard error. Lines name files, pages, cells, forms and
// operations; they never carry cell values, amounts or secrets.
#pragma once

#include <fmt/std.h>  // paths, written as std::ostream writes them
#include <spdlog/logger.h>

#include <string>
#include <string_view>
#include <vector>

namespace ld {

// The category's logger, made on first use; it lives as long as the process.
spdlog::logger& logger(std::string_view category);

// The lowest level written by every category (spdlog::level::off silences the log).
void setLogLevel(spdlog::level::level_enum level);

// Takes every line written while it lives, in place of standard error (for tests).
class LogCapture {
public:
  struct Line {
    spdlog::level::level_enum level;
    std::string category;
    std::string text;
  };
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<Line> lines() const;
  // The texts, one a line, each ended by a newline.
  std::string text() const;
  bool contains(std::string_view part) const { return text().find(part) != std::string::npos; }
};

}  // namespace ld
