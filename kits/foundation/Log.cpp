/*
 * Hands out one logger per category, all writing through a single distributing sink. Swapping what
 * lies behind that sink redirects every logger at once, which is how a capture takes over from
 * standard error and gives it back. One mutex guards the logger map, the level and the current
 * capture.
 */
#include "foundation/Log.h"

#include <spdlog/sinks/base_sink.h>
#include <spdlog/sinks/dist_sink.h>
#include <spdlog/sinks/stdout_sinks.h>

#include <map>
#include <memory>
#include <mutex>

namespace ld {

namespace {

// Collects lines in memory. The base class holds mutex_ while it calls sink_it_, so taken locks
// the same mutex before copying.
class CaptureSink : public spdlog::sinks::base_sink<std::mutex> {
public:
  std::vector<LogCapture::Line> taken() {
    std::lock_guard<std::mutex> lock(mutex_);
    return lines_;
  }

protected:
  void sink_it_(const spdlog::details::log_msg& msg) override {
    // The message only views its text during the call, so name and payload are copied.
    lines_.push_back({msg.level, std::string(msg.logger_name.begin(), msg.logger_name.end()),
                      std::string(msg.payload.begin(), msg.payload.end())});
  }
  void flush_() override {}

private:
  std::vector<LogCapture::Line> lines_;
};

// Every category writes through one switchable sink: standard error, or the capture of a test.
struct LogState {
  std::mutex mutex;
  std::shared_ptr<spdlog::sinks::dist_sink_mt> out = std::make_shared<spdlog::sinks::dist_sink_mt>();
  std::shared_ptr<spdlog::sinks::sink> standardError = std::make_shared<spdlog::sinks::stderr_sink_mt>();
  std::shared_ptr<CaptureSink> capture;
  // The transparent comparison lets logger search by string_view without building a string.
  std::map<std::string, std::shared_ptr<spdlog::logger>, std::less<>> loggers;
  // Kept here as well as in the loggers, so that one made later starts at the level last set.
  spdlog::level::level_enum level = spdlog::level::info;

  LogState() {
    standardError->set_pattern("%l %n: %v");
    out->add_sink(standardError);
  }
};

// Never destroyed: lines may still be written while the process ends.
LogState& state() {
  static LogState* s = new LogState;
  return *s;
}

}  // namespace

spdlog::logger& logger(std::string_view category) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  auto it = s.loggers.find(category);
  if (it == s.loggers.end()) {
    auto made = std::make_shared<spdlog::logger>(std::string(category), s.out);
    made->set_level(s.level);
    it = s.loggers.emplace(std::string(category), std::move(made)).first;
  }
  // The reference stays valid after unlocking because entries are never erased and the state is
  // never destroyed.
  return *it->second;
}

void setLogLevel(spdlog::level::level_enum level) {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.level = level;
  for (auto& [name, l] : s.loggers) l->set_level(level);
}

LogCapture::LogCapture() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.capture = std::make_shared<CaptureSink>();
  // There is one capture slot, so captures do not nest: a second replaces the first, and the end
  // of either brings back standard error.
  s.out->set_sinks({s.capture});
}

LogCapture::~LogCapture() {
  LogState& s = state();
  std::lock_guard<std::mutex> lock(s.mutex);
  s.out->set_sinks({s.standardError});
  s.capture.reset();
}

std::vector<LogCapture::Line> LogCapture::lines() const {
  LogState& s = state();
  // The shared pointer keeps the sink alive after the state's lock is released, so the lines are
  // copied without holding up other categories.
  std::shared_ptr<CaptureSink> c;
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    c = s.capture;
  }
  return c ? c->taken() : std::vector<Line>{};
}

std::string LogCapture::text() const {
  std::string out;
  for (const auto& l : lines()) out += l.text + "\n";
  return out;
}

}  // namespace ld
