/*
 * Writes each message to the attached spdlog sinks and to every live LogCapture. One process-wide
 * state holds the logger, its sinks and the list of captures, and its mutex guards all three.
 * Write takes that mutex first and then each capture's own; the readers of a capture take only the
 * latter, so the two orders cannot conflict.
 */
#include "engine/core/Log.hpp"

#include <spdlog/sinks/rotating_file_sink.h>
#include <spdlog/sinks/stdout_sinks.h>
#include <spdlog/spdlog.h>

#include <algorithm>
#include <memory>

namespace tw {

namespace {

struct LogState {
  std::mutex mu;
  std::shared_ptr<spdlog::logger> logger;
  std::shared_ptr<spdlog::sinks::sink> stdoutSink;
  std::shared_ptr<spdlog::sinks::sink> fileSink;
  std::vector<LogCapture*> captures;

  LogState() {
    logger = std::make_shared<spdlog::logger>("tintwhirl");
    logger->set_level(spdlog::level::info);
    logger->flush_on(spdlog::level::info);
  }
  void addSink(const std::shared_ptr<spdlog::sinks::sink>& s) {
    s->set_pattern("[%l] %v");
    logger->sinks().push_back(s);
  }
  // `s` is the state's own member: resetting it after the erase lets toStdout(true) create a new
  // sink later.
  void removeSink(std::shared_ptr<spdlog::sinks::sink>& s) {
    if (!s) return;
    auto& v = logger->sinks();
    v.erase(std::remove(v.begin(), v.end(), s), v.end());
    s.reset();
  }
};

// Built on first use, so logging works even from another file's static initialiser.
LogState& state() {
  static LogState s;
  return s;
}

spdlog::level::level_enum toSpd(LogLevel l) {
  switch (l) {
    case LogLevel::Info:
      return spdlog::level::info;
    case LogLevel::Warning:
      return spdlog::level::warn;
    case LogLevel::Error:
      return spdlog::level::err;
  }
  return spdlog::level::info;
}

}  // namespace

namespace Debug {
void Write(LogLevel level, std::string_view message) {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  // One message is one line, so multi-line texts are written with their breaks escaped.
  std::string line(message);
  // Steps past the two characters just written: in a three-character text with its break at 1, the
  // search resumes at 3.
  for (std::size_t p = 0; (p = line.find('\n', p)) != std::string::npos;) {
    line.replace(p, 1, "\\n");
    p += 2;
  }
  // The text goes in as an argument, so braces in a message are not read as format fields.
  if (!s.logger->sinks().empty()) s.logger->log(toSpd(level), "{}", line);
  for (LogCapture* c : s.captures) {
    std::lock_guard cl(c->mu_);
    // Captures get the text with its real line breaks, not the escaped line.
    c->lines_.push_back({level, std::string(message)});
  }
}
void Log(std::string_view m) { Write(LogLevel::Info, m); }
void LogWarning(std::string_view m) { Write(LogLevel::Warning, m); }
void LogError(std::string_view m) { Write(LogLevel::Error, m); }
}  // namespace Debug

namespace LogOutput {
void toStdout(bool on) {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  if (on && !s.stdoutSink) {
    s.stdoutSink = std::make_shared<spdlog::sinks::stdout_sink_mt>();
    s.addSink(s.stdoutSink);
  } else if (!on) {
    s.removeSink(s.stdoutSink);
  }
}
std::optional<std::string> toFile(const std::filesystem::path& path) {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  // Dropped before the new file is opened, so after a failure no file sink is attached and
  // fileSink is null.
  s.removeSink(s.fileSink);
  try {
    s.fileSink = std::make_shared<spdlog::sinks::rotating_file_sink_mt>(path.string(), kLogFileMaxBytes, kLogFilesKept);
  } catch (const spdlog::spdlog_ex& e) {
    return std::string(e.what());
  }
  s.addSink(s.fileSink);
  return std::nullopt;
}
void closeFile() {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  s.removeSink(s.fileSink);
}
}  // namespace LogOutput

LogCapture::LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  s.captures.push_back(this);
}

// Takes the state's mutex, so a Write in progress ends before the capture's lines go away.
LogCapture::~LogCapture() {
  LogState& s = state();
  std::lock_guard lock(s.mu);
  s.captures.erase(std::remove(s.captures.begin(), s.captures.end(), this), s.captures.end());
}

std::vector<LogLine> LogCapture::lines() const {
  std::lock_guard l(mu_);
  return lines_;
}

std::vector<std::string> LogCapture::texts(LogLevel level) const {
  std::lock_guard l(mu_);
  std::vector<std::string> out;
  for (const auto& line : lines_)
    if (line.level == level) out.push_back(line.text);
  return out;
}

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

// Counts lines, not occurrences; an empty text matches every line.
int LogCapture::count(std::string_view text) const {
  std::lock_guard l(mu_);
  return static_cast<int>(std::count_if(lines_.begin(), lines_.end(),
                                        [&](const LogLine& x) { return x.text.find(text) != std::string::npos; }));
}

void LogCapture::clear() {
  std::lock_guard l(mu_);
  lines_.clear();
}

}  // namespace tw
