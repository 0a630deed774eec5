// Platform interface: the share sheet. A platform provides a NativeShare that offers one file with a
// message under a sheet title. Here RecordingShare: a line in DIR/shares.jsonl and a sheet panel.
#pragma once

#include <filesystem>
#include <memory>
#include <string>

namespace tw {

class World;
class GameObject;

// One request to the system share sheet.
struct ShareRequest {
  std::string path;
  std::string type;  // "image", "image/png", ...
  std::string message;
  std::string title;
};

// The native share package as the app uses it: share one file with a message and a sheet title.
class NativeShare {
 public:
  virtual ~NativeShare() = default;
  virtual void Share(const ShareRequest& request) = 0;
};

// The desktop share: records each request as one JSON line in DIR/shares.jsonl and shows a share
// sheet panel (title, file, message, a close button) over the screen until it is closed; a run
// without a window closes it by itself after a few seconds, so scripted input goes on reaching
// the scene.
class RecordingShare final : public NativeShare {
 public:
  static constexpr const char* kFileName = "shares.jsonl";
  static constexpr float kHeadlessSheetSeconds = 3.0f;

  RecordingShare(World& world, std::filesystem::path dataDir, bool headless)
      : world_(&world), dataDir_(std::move(dataDir)), headless_(headless) {}
  void Share(const ShareRequest& request) override;

  // Appends one JSON object (already serialised, without newline) to DIR/shares.jsonl.
  static void appendRecord(const std::filesystem::path& dataDir, const std::string& jsonLine);

 private:
  void showSheet(const ShareRequest& request);

  World* world_;
  std::filesystem::path dataDir_;
  bool headless_;
};

// The world's share package, as the app installed it (a RecordingShare on the data directory).
NativeShare& shareOf(World& world);
void installShare(World& world, std::unique_ptr<NativeShare> share);

}  // namespace tw
