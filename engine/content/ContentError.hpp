#pragma once

#include <stdexcept>
#include <string>

namespace tw {

// A content file that cannot be used: says which file, which object, which field and what was
// expected, in one line.
class ContentError : public std::runtime_error {
 public:
  ContentError(std::string file, std::string objectPath, std::string field, std::string expected)
      : std::runtime_error(compose(file, objectPath, field, expected)),
        file_(std::move(file)),
        objectPath_(std::move(objectPath)),
        field_(std::move(field)),
        expected_(std::move(expected)) {}

  // A message already composed (a parse error with its line and column).
  explicit ContentError(const std::string& message) : std::runtime_error(message) {}

  [[nodiscard]] const std::string& file() const { return file_; }
  [[nodiscard]] const std::string& objectPath() const { return objectPath_; }
  [[nodiscard]] const std::string& field() const { return field_; }
  [[nodiscard]] const std::string& expected() const { return expected_; }

 private:
  static std::string compose(const std::string& file, const std::string& path, const std::string& field,
                             const std::string& expected) {
    std::string s = file;
    if (!path.empty()) s += ": object '" + path + "'";
    if (!field.empty()) s += (path.empty() ? ": field '" : ", field '") + field + "'";
    s += ": " + expected;
    return s;
  }
  std::string file_, objectPath_, field_, expected_;
};

}  // namespace tw
