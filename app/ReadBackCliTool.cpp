#include "app/ReadBackCliTool.hpp"

#include <CLI/CLI.hpp>
#include <exception>

#include "app/RunOptions.hpp"

namespace tw {

namespace {
// A field never breaks the one-record-a-line, tab-separated form.
std::string cell(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

void ReadBackCliTool::define(CLI::App& command) { command.add_option("--data-dir", dataDir_, "Data directory"); }

int ReadBackCliTool::run(std::ostream& out, std::ostream& err) {
  const std::filesystem::path dir = dataDir_.empty() ? defaultDataDir() : std::filesystem::path(dataDir_);
  std::error_code ec;
  if (!std::filesystem::is_directory(dir, ec)) {
    err << "tintwhirl " << name_ << ": no such data directory '" << dir.string() << "'\n";
    return 2;
  }
  try {
    for (const auto& row : rows_(dir / fileName_)) {
      for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "\t" : "") << cell(row[i]);
      out << '\n';
    }
  } catch (const std::exception& ex) {
    err << "tintwhirl " << name_ << ": cannot read " << (dir / fileName_).string() << ": " << ex.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tw
