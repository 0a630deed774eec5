#pragma once

#include "app/DataDirLock.hpp"

namespace tw {

// An advisory lock (flock) on DIR/tintwhirl.lock, held while the file stays open, so the kernel
// lets it go however the process ends. The holder writes its pid into the file, which a refused
// app reads to name it.
class FlockDataDirLock final : public DataDirLock {
 public:
  static constexpr const char* kFileName = "tintwhirl.lock";

  FlockDataDirLock() = default;
  ~FlockDataDirLock() override;
  FlockDataDirLock(const FlockDataDirLock&) = delete;
  FlockDataDirLock& operator=(const FlockDataDirLock&) = delete;

  [[nodiscard]] std::optional<std::string> acquire(const std::filesystem::path& dataDir) override;
  [[nodiscard]] std::string warning() const override { return warning_; }

 private:
  int fd_ = -1;
  std::string warning_;
};

}  // namespace tw
