/*
 * Prints the records of one data directory file, with the file name and the reader function given
 * at construction. define must run before the parse and run after it, since both use dataDir_. A
 * bad directory returns 2, a reader that throws returns 1, and an absent file counts as empty.
 */
#include "app/ReadBackCliTool.hpp"

#include <CLI/CLI.hpp>
#include <exception>

namespace tw {

namespace {
// A field never breaks the one-record-a-line, tab-separated form.
std::string cell(std::string s) {
  for (char& c : s)
    if (c == '\t' || c == '\n' || c == '\r') c = ' ';
  return s;
}
}  // namespace

void ReadBackCliTool::define(CLI::App& command) { dataDir_.addTo(command); }

int ReadBackCliTool::run(std::ostream& out, std::ostream& err) {
  bool present = false;
  if (auto error = dataDir_.checkForReading(fileName_, &present)) {
    err << "tintwhirl " << name_ << ": " << *error << "\n";
    return 2;
  }
  if (!present) return 0;  // nothing recorded yet
  const std::filesystem::path file = dataDir_.dir() / fileName_;
  try {
    // rows_ returns its whole list before the first line is printed, so when it throws, OUT has
    // received nothing.
    for (const auto& row : rows_(file)) {
      for (std::size_t i = 0; i < row.size(); ++i) out << (i ? "\t" : "") << cell(row[i]);
      out << '\n';
    }
  } catch (const std::exception& ex) {
    err << "tintwhirl " << name_ << ": cannot read " << file.string() << ": " << ex.what() << "\n";
    return 1;
  }
  return 0;
}

}  // namespace tw
