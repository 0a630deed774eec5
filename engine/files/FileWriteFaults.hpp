#pragma once

#include <cerrno>
#include <filesystem>
#include <mutex>
#include <vector>

namespace tw {

// The test seam of writeFileWhole, as SQLite tests its I/O errors: while one of these lives, the
// helper's steps are counted across every thread, and the step numbered `failAt` (1 = the next)
// fails with `error` (an errno value) as a full disk or a failing device would fail it. A test
// walks `failAt` over every step of a save. Only one lives at a time.
class FileWriteFaults {
 public:
  enum class Step { Open, Write, Flush, Close, Rename };
  struct Taken {
    Step step;
    std::filesystem::path file;
    bool failed;
  };

  // failAt 0: nothing fails, the steps are only counted.
  explicit FileWriteFaults(int failAt = 0, int error = EIO);
  ~FileWriteFaults();
  FileWriteFaults(const FileWriteFaults&) = delete;
  FileWriteFaults& operator=(const FileWriteFaults&) = delete;

  // Every step taken so far, in order.
  [[nodiscard]] std::vector<Taken> steps() const;
  [[nodiscard]] bool fired() const;

  // The helper's side, before each step on `file`: the errno to fail it with, or 0.
  [[nodiscard]] static int before(Step step, const std::filesystem::path& file);

 private:
  int failAt_;
  int error_;
  mutable std::mutex mu_;
  std::vector<Taken> steps_;
};

}  // namespace tw
