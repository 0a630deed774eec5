/*
 * Moves each shot from pending_ to due_ when its time comes, then writes it once the frame has
 * been stepped. beforeFrame must therefore run before the world's step and afterFrame after it,
 * with the same world. Shots still in pending_ at the end are the ones reportMissed names.
 */
#include "app/ScreenshotDriver.hpp"

#include <algorithm>

#include "engine/core/Log.hpp"
#include "engine/files/WholeFile.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/RenderModule.hpp"

namespace tw {

ScreenshotDriver::ScreenshotDriver(std::vector<Screenshot> shots) : pending_(std::move(shots)) {}

ScreenshotDriver::~ScreenshotDriver() = default;

void ScreenshotDriver::add(double time, std::filesystem::path file) { pending_.push_back({time, std::move(file)}); }

bool ScreenshotDriver::beforeFrame(World& world, double elapsed) {
  // Shots due now, in the order asked.
  for (auto it = pending_.begin(); it != pending_.end();) {
    // The small margin absorbs rounding in summed frame times: a shot at 0.5 is due at an elapsed
    // time of 0.4999999999.
    if (it->time <= elapsed + 1e-9) {
      due_.push_back(it->file);
      it = pending_.erase(it);
    } else {
      ++it;
    }
  }
  if (!due_.empty()) {
    if (RenderModule* r = world.module<RenderModule>())
      r->requestFrame();
    else
      Debug::LogError("screenshot: this world does not draw; no picture");
  }
  return false;
}

void ScreenshotDriver::afterFrame(World& world, double) {
  if (due_.empty()) return;
  const RenderModule* r = world.module<RenderModule>();
  for (const auto& file : due_) {
    // The frame numbers match only when the picture was drawn in this very frame; without the
    // check an older picture could be saved under this shot's name. A world without a RenderModule
    // fails every due shot.
    if (r && r->screenFrame() == world.time().frameCount && writePng(r->screen(), file))
      ++written_;
    else
      ++failed_;
  }
  due_.clear();
}

void ScreenshotDriver::reportMissed() {
  if (reported_) return;
  reported_ = true;
  for (const Screenshot& s : pending_)
    Debug::LogWarning("screenshot: the run ended before " + std::to_string(s.time) + " s; '" + s.file.string() +
                      "' was not written");
}

bool writePng(const PixelBuffer& picture, const std::filesystem::path& file) {
  std::vector<std::uint8_t> png;
  try {
    // An encoding error becomes a false result, so afterFrame counts it and goes on to the next
    // file.
    png = EncodeToPNG(picture.bytes(), picture.width(), picture.height());
  } catch (const std::exception& e) {
    Debug::LogError(std::string("screenshot: ") + e.what());
    return false;
  }
  if (const FileWriteResult written = writeFileWhole(file, png); !written) {
    Debug::LogError("screenshot: cannot write '" + file.string() + "': " + written.error);
    return false;
  }
  Debug::Log("Screenshot " + std::to_string(picture.width()) + "x" + std::to_string(picture.height()) + " written to " +
             file.string());
  return true;
}

}  // namespace tw
