#pragma once

#include <filesystem>
#include <optional>
#include <string>

namespace CLI {
class App;
}

namespace tw {

// `--data-dir DIR`, as the run and each tool take it: declared by this one class, an empty value
// refused as the command line is read, the default directory when it is not given.
class DataDirOption {
 public:
  void addTo(CLI::App& command);
  // The directory given, or defaultDataDir().
  [[nodiscard]] std::filesystem::path dir() const;
  // For a tool that reads a data directory back, beside a running app or after it: the directory
  // must be there, and RECORDFILE in it (the tool's file) a file when it is there at all; a tool
  // never makes either. The one line saying what is wrong; *present says whether the file is there.
  [[nodiscard]] std::optional<std::string> checkForReading(const char* recordFile, bool* present) const;

 private:
  std::string given_;
};

}  // namespace tw
