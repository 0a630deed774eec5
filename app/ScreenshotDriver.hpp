#pragma once

#include <filesystem>
#include <vector>

#include "app/RunDriver.hpp"
#include "app/RunOptions.hpp"

namespace tw {

class PixelBuffer;

// Writes pictures of frames as PNG files: each shot is taken of the first frame that starts at
// or after its time. The frame is drawn only because a shot is due, so a run without shots
// draws nothing.
class ScreenshotDriver final : public RunDriver {
 public:
  explicit ScreenshotDriver(std::vector<Screenshot> shots = {});
  ~ScreenshotDriver() override;

  void add(double time, std::filesystem::path file);
  bool beforeFrame(World& world, double elapsed) override;
  void afterFrame(World& world, double elapsed) override;
  // Logs the shots whose time never came (the run ended first); once.
  void reportMissed();
  [[nodiscard]] int written() const noexcept { return written_; }
  // Shots that were due but could not be written (each logged as an error naming its file).
  [[nodiscard]] int failed() const noexcept { return failed_; }

 private:
  std::vector<Screenshot> pending_;
  std::vector<std::filesystem::path> due_;
  int written_ = 0;
  int failed_ = 0;
  bool reported_ = false;
};

// Writes a picture as an RGBA PNG file; false (with the reason logged) when it cannot.
bool writePng(const PixelBuffer& picture, const std::filesystem::path& file);

}  // namespace tw
