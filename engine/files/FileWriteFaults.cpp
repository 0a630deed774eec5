#include "engine/files/FileWriteFaults.hpp"

#include <atomic>

namespace tw {

namespace {

// Writers on any thread look here first: with no seam installed a step costs one atomic load.
std::atomic<FileWriteFaults*> installed{nullptr};
std::mutex installing;

}  // namespace

FileWriteFaults::FileWriteFaults(int failAt, int error) : failAt_(failAt), error_(error) {
  const std::lock_guard lock(installing);
  installed.store(this);
}

FileWriteFaults::~FileWriteFaults() {
  const std::lock_guard lock(installing);
  installed.store(nullptr);
}

std::vector<FileWriteFaults::Taken> FileWriteFaults::steps() const {
  const std::lock_guard lock(mu_);
  return steps_;
}

bool FileWriteFaults::fired() const {
  const std::lock_guard lock(mu_);
  return failAt_ > 0 && static_cast<int>(steps_.size()) >= failAt_;
}

int FileWriteFaults::before(Step step, const std::filesystem::path& file) {
  if (!installed.load()) return 0;
  const std::lock_guard lock(installing);  // the seam cannot go away while a step is counted
  FileWriteFaults* seam = installed.load();
  if (!seam) return 0;
  const std::lock_guard own(seam->mu_);
  const bool fail = static_cast<int>(seam->steps_.size()) + 1 == seam->failAt_;
  seam->steps_.push_back({step, file, fail});
  return fail ? seam->error_ : 0;
}

}  // namespace tw
