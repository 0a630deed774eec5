#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tw {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

// The engine log: one line per message with its level, to stdout and optionally a file.
namespace Debug {
void Log(std::string_view message);
void LogWarning(std::string_view message);
void LogError(std::string_view message);
void Write(LogLevel level, std::string_view message);
}  // namespace Debug

// Where the log goes; process-wide. The runner points it at stdout and DIR/log.txt.
namespace LogOutput {
void toStdout(bool on);
// Opens (appends to) a log file; every line is flushed as it is written. The file is rotated at
// kLogFileMaxBytes, the last kLogFilesKept kept beside it (log.1.txt newest), so a long run cannot
// fill the disk. Returns the reason when the file cannot be opened; the log goes on without it.
inline constexpr std::size_t kLogFileMaxBytes = std::size_t{4} * 1024 * 1024;
inline constexpr std::size_t kLogFilesKept = 3;
std::optional<std::string> toFile(const std::filesystem::path& path);
void closeFile();
}  // namespace LogOutput

// Records every line written while it lives; tests read what the app wrote.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  [[nodiscard]] std::vector<LogLine> lines() const;
  [[nodiscard]] std::vector<std::string> texts(LogLevel level) const;
  [[nodiscard]] bool contains(std::string_view text) const;
  [[nodiscard]] int count(std::string_view text) const;
  void clear();

 private:
  friend void Debug::Write(LogLevel, std::string_view);
  mutable std::mutex mu_;
  std::vector<LogLine> lines_;
};

}  // namespace tw
