#pragma once

#include <cstdint>
#include <filesystem>
#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Clock.hpp"
#include "engine/core/Component.hpp"
#include "engine/files/FileWriteResult.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Texture2D.hpp"
#include "engine/ui/Canvas.hpp"

namespace tw {

// Takes the finished artwork out of the app: renders the main camera's view with the drawing
// canvas over it at the canvas's size, crops it to the pixels that are not fully transparent,
// writes a JPEG to the data directory, has the gallery copy it into "MyGallery", confirms with
// "Saved to Gallery" and, one second later, offers a PNG of it to the share sheet.
//
// The JPEG stays a JPEG: the PNG the share sends goes beside it under the same name with ".png".
// Both are encoded, written whole or not at all and flushed to disk off the main thread, the
// JPEG's album copy too: its confirmation follows in the frame after the export, and the PNG is
// complete before the share reads it. A failure is one error line with its reason and is never
// confirmed: a JPEG that cannot be written shows "Could not save" and shares nothing; a good JPEG
// whose album copy fails shows "Not in Gallery" and is shared; a PNG that cannot be written is
// not shared.
class SaveCanvasAsJPEG : public Component {
 public:
  Ref<Canvas> canvas;
  std::string destination_path1;
  std::int32_t targetWidth = 300;   // no operation reads it
  std::int32_t targetHeight = 300;  // no operation reads it
  Ref<Texture2D> sourceTexture;     // no operation reads it
  std::int32_t jpegQuality = 75;
  std::string shareSubject = "Hey, my Art on \"Tintwhirl\" ";  // no operation reads it
  std::string shareMessage;

  static constexpr const char* kAlbum = "MyGallery";
  static constexpr const char* kShareTitle = "Share My ArtWork";
  static constexpr const char* kSavedText = "Saved to Gallery";
  static constexpr const char* kNotSavedText = "Could not save";
  static constexpr const char* kNotInGalleryText = "Not in Gallery";
  static constexpr float kShareDelay = 1.0f;
  // What the work behind an export did off the main thread: the file, and the step after it (the
  // album copy), taken only when the file was written.
  struct Written {
    FileWriteResult file;
    FileWriteResult next;
  };
  // The fixed message of the share after a gallery save.
  [[nodiscard]] static std::string gallerySaveShareMessage();

  SaveCanvasAsJPEG();
  ~SaveCanvasAsJPEG() override;
  void OnDestroy() override;
  // Finishes the exports whose JPEG and album copy are written: log, "Saved to Gallery", share.
  void Update() override;
  void OnApplicationQuit() override;

  void SaveCanvasAsJPEG_CALL();
  void AutoCropAndSave(const Texture2D& texture);
  void ShareImage(const Texture2D* texture, const std::string& fileName);
  // The direct Android share of a PNG with a chooser.
  void ShareImageAndText(const Texture2D* texture);
  void callShare();

  // --- the steps, public for tests and benchmarks
  // The capture size: the canvas rectangle's size rounded to the nearest integer, ties to even.
  [[nodiscard]] static int captureSide(float units);
  // The capture lands in a texture this component keeps for the next export (nullptr when the
  // canvas has no size that can be captured).
  [[nodiscard]] const Texture2D* CaptureCanvas();
  // The smallest rectangle holding every pixel with alpha above 0, copied out; nullptr when there
  // is none.
  [[nodiscard]] static std::unique_ptr<Texture2D> AutoCropTexture(const Texture2D& texture);
  void SaveAsJPEG(const Texture2D& texture);
  // Full path of `fileName` in the data directory after writing `bytes` there (empty on failure).
  std::filesystem::path SaveBytesToFile(const std::vector<std::uint8_t>& bytes, const std::string& fileName);
  // The date-time text of file names: the culture's date and time with '/' and ':' as '-' and the
  // space as '_', so that it is one valid file name.
  [[nodiscard]] static std::string fileDateTime(const LocalDateTime& t);

  // Finishes the exports made before this frame (with `all`, every one), waiting for their JPEG.
  void finishWrittenSaves(bool all);
  // Waits for JPEG and PNG encodings still running (shutdown, benchmarks).
  void finishPending();

 private:
  void shareScreenshot(const std::string& path);
  void saveAsJPEG(const std::shared_ptr<const Texture2D>& texture);
  // The camera's picture with the canvas over it, left in scratch_; false when nothing can be
  // captured.
  bool captureIntoScratch();
  [[nodiscard]] std::shared_ptr<const Texture2D> cropReusing(const std::uint8_t* rgba, int width, int height);
  void shareImage(std::shared_ptr<const Texture2D> texture, const std::string& fileName);
  // The floating text over this object that tells how an export went.
  void confirm(const char* text);

  // Kept between exports: a page-sized picture costs page faults every time it is made anew.
  std::unique_ptr<Texture2D> capture_;
  std::shared_ptr<Texture2D> crop_;
  PixelBuffer scratch_;

  struct PendingPng {
    std::string path;
    std::shared_future<Written> written;
  };
  std::vector<PendingPng> pending_;  // PNG encodings
  std::string destinationError_;     // why destination_path1 was not written; empty when it was
  struct PendingSave {
    std::shared_future<Written> written;  // the JPEG and its album copy, off the main thread
    std::shared_ptr<const Texture2D> texture;
    std::string fileName;
    std::filesystem::path path;
    std::int64_t frame = 0;  // of the export
  };
  std::vector<PendingSave> saves_;
};

}  // namespace tw
