#include "game/shell/SaveCanvasAsJPEG.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <optional>

#include "engine/core/Application.hpp"
#include "engine/core/BackgroundWork.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Log.hpp"
#include "engine/core/World.hpp"
#include "engine/files/WholeFile.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/DrawList.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/ReadPixels.hpp"
#include "engine/render/RenderTexture.hpp"
#include "engine/ui/RectTransform.hpp"
#include "engine/ui/UiEvents.hpp"
#include "engine/ui/UiRenderer.hpp"
#include "game/kits/FloatingText.hpp"
#include "game/shell/StoreLinks.hpp"
#include "platform/android/AndroidBridge.hpp"
#include "platform/android/AndroidJavaObject.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/share/NativeShare.hpp"

namespace tw {

namespace {

// Encodes the picture off the main thread, writes the file whole and, once it is written, takes
// the next step (the album copy), whose flush to disk would stall a frame on the main thread. The
// picture is let go as soon as it is encoded, so that the next export may reuse it. (Without
// threads, in the browser, all of it runs in the frame that first waits for it.)
template <class Encode, class Then>
std::shared_future<SaveCanvasAsJPEG::Written> writeInBackground(std::filesystem::path path,
                                                                std::shared_ptr<const Texture2D> picture, Encode encode,
                                                                Then then) {
  return startBackgroundWork([path = std::move(path), picture = std::move(picture), encode = std::move(encode),
                              then = std::move(then)]() mutable {
    SaveCanvasAsJPEG::Written w;
    try {
      const std::vector<std::uint8_t> bytes = encode(*picture);
      picture.reset();
      w.file = writeFileWhole(path, bytes);
    } catch (const std::exception& e) {
      w.file.error = std::string("encoding: ") + e.what();
    }
    if (w.file) w.next = then();
    return w;
  });
}

bool isDescendant(const Transform* t, const Transform* root) {
  for (; t; t = t->parent())
    if (t == root) return true;
  return false;
}

// Our canvases are screen overlays, which no camera draws: the capture draws the drawing canvas
// over the camera's picture itself, mapped from the canvas's screen rectangle onto the target.
void drawCanvasInto(World& world, Canvas& canvas, PixelBuffer& target) {
  auto* ui = world.module<UiEvents>();
  auto* rt = dynamic_cast<RectTransform*>(canvas.transform());
  if (!ui || !rt) return;
  Vector3 c[4];
  rt->GetWorldCorners(c);
  const float w = c[2].x - c[0].x, h = c[2].y - c[0].y;
  if (w <= 0.0f || h <= 0.0f) return;
  const float sx = static_cast<float>(target.width()) / w, sy = static_cast<float>(target.height()) / h;
  const Affine2D toTarget = Affine2D::scaling(sx, sy) * Affine2D::translate(-c[0].x, -c[0].y);
  std::vector<UiNode> nodes;
  for (const UiNode& n : ui->layout()) {
    if (!isDescendant(n.object->transform(), canvas.transform())) continue;
    UiNode m = n;
    m.toScreen = toTarget * n.toScreen;
    if (m.clipped) {
      const Vector2 lo = toTarget.apply({static_cast<float>(n.clip.x0), static_cast<float>(n.clip.y0)});
      const Vector2 hi = toTarget.apply({static_cast<float>(n.clip.x1), static_cast<float>(n.clip.y1)});
      m.clip = {static_cast<int>(std::floor(lo.x)), static_cast<int>(std::floor(lo.y)),
                static_cast<int>(std::ceil(hi.x)), static_cast<int>(std::ceil(hi.y))};
    }
    nodes.push_back(m);
  }
  DrawList list;
  list.begin(target.width(), target.height());
  drawUi(nodes, list);
  Rasterizer ras(target);
  list.drawInto(ras);
}

}  // namespace

std::string SaveCanvasAsJPEG::gallerySaveShareMessage() {
  return std::string("Hi see my Artwork. \nGive it a Try, for IPHONE/IPAD ") + StoreLinks::kIos + " and Android " +
         StoreLinks::kAndroid + " \n\n";
}

SaveCanvasAsJPEG::SaveCanvasAsJPEG() {
  shareMessage = std::string("Hi see my Artwork. \nGive it a Try, for iOs ") + StoreLinks::kIos + " and Android " +
                 StoreLinks::kAndroid + " \n\n";
  invokable("callShare", [this] { callShare(); });
}

SaveCanvasAsJPEG::~SaveCanvasAsJPEG() { finishPending(); }
void SaveCanvasAsJPEG::OnDestroy() {
  finishWrittenSaves(true);
  finishPending();
}

void SaveCanvasAsJPEG::finishPending() {
  for (auto& sv : saves_)
    if (sv.written.valid()) sv.written.wait();
  for (auto& png : pending_)
    if (png.written.valid()) png.written.wait();
  pending_.clear();
}

int SaveCanvasAsJPEG::captureSide(float units) { return static_cast<int>(std::nearbyint(units)); }

std::string SaveCanvasAsJPEG::fileDateTime(const LocalDateTime& t) {
  // The culture's text would read "12/24/2026 1:05:07 PM"; the separators a file name cannot
  // hold become '-' and the space '_'.
  const int h12 = t.hour % 12 == 0 ? 12 : t.hour % 12;
  return fmt::format("{}-{}-{}_{}-{:02}-{:02}_{}", t.month, t.day, t.year, h12, t.minute, t.second,
                     t.hour < 12 ? "AM" : "PM");
}

void SaveCanvasAsJPEG::SaveCanvasAsJPEG_CALL() {
  if (!canvas) {
    Debug::LogError("Canvas reference is null. Please assign the Canvas game object in the inspector.");
    return;
  }
  // The export crops straight from the drawn picture; CaptureCanvas's own copy is for callers
  // that want the texture.
  if (!captureIntoScratch()) return;
  auto cropped =
      cropReusing(reinterpret_cast<const std::uint8_t*>(scratch_.pixels()), scratch_.width(), scratch_.height());
  if (!cropped) {
    Debug::LogWarning("Nothing saved: the capture has no pixel that is not fully transparent.");
    return;
  }
  saveAsJPEG(cropped);
}

void SaveCanvasAsJPEG::AutoCropAndSave(const Texture2D& texture) {
  auto cropped = cropReusing(texture.data().data(), texture.width(), texture.height());
  if (!cropped) {
    Debug::LogWarning("Nothing saved: the capture has no pixel that is not fully transparent.");
    return;
  }
  saveAsJPEG(cropped);
}

bool SaveCanvasAsJPEG::captureIntoScratch() {
  Rect r;
  if (auto* rt = dynamic_cast<RectTransform*>(canvas->transform()); rt && !canvas->isRootCanvas())
    r = rt->rect();
  else
    r = canvas->canvasRect();
  const int w = captureSide(r.width), h = captureSide(r.height);
  if (w <= 0 || h <= 0 || w > Texture2D::kMaxSide || h > Texture2D::kMaxSide) {
    Debug::LogWarning(fmt::format("Capture: canvas size {}x{} cannot be captured", r.width, r.height));
    return false;
  }
  RenderTexture* previous = RenderTexture::active();
  RenderTexture* target = RenderTexture::GetTemporary(w, h, 32);
  RenderTexture::setActive(target);
  Camera* cam = Camera::main();
  if (cam) {
    cam->targetTexture = target;
    cam->Render();
  } else {
    std::fill(target->pixels().begin(), target->pixels().end(), std::uint8_t{0});
  }
  scratch_.resize(w, h);
  scratch_.copyFromBytes(target->pixels().data());
  drawCanvasInto(world(), *canvas, scratch_);
  RenderTexture::setActive(previous);
  if (cam) cam->targetTexture = nullptr;
  RenderTexture::ReleaseTemporary(target);
  return true;
}

const Texture2D* SaveCanvasAsJPEG::CaptureCanvas() {
  if (!captureIntoScratch()) return nullptr;
  const int w = scratch_.width(), h = scratch_.height();
  if (!capture_ || capture_->width() != w || capture_->height() != h)
    capture_ = std::make_unique<Texture2D>(w, h, false);
  // The target's picture with the canvas drawn over it is `scratch_`: read from there, which
  // spares a copy back into the target.
  scratch_.copyToBytes(capture_->data().data());
  capture_->Apply();
  return capture_.get();
}

namespace {

struct Bounds {
  int minX, minY, w, h;
};

std::optional<Bounds> contentBounds(const std::uint32_t* px, int W, int H) {
  constexpr std::uint32_t kAlpha = 0xFF000000u;
  // Row by row: the bounds do not depend on the order of the scan. Rows below the first and
  // above the last content row are skipped whole; within the others only the parts outside the
  // columns found so far are looked at.
  int minY = -1, maxY = -1;
  for (int y = 0; y < H && minY < 0; ++y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * W;
    for (int x = 0; x < W; ++x)
      if (row[x] & kAlpha) {
        minY = y;
        break;
      }
  }
  if (minY < 0) return std::nullopt;
  for (int y = H - 1; y >= minY && maxY < 0; --y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * W;
    for (int x = 0; x < W; ++x)
      if (row[x] & kAlpha) {
        maxY = y;
        break;
      }
  }
  int minX = W, maxX = -1;
  for (int y = minY; y <= maxY; ++y) {
    const std::uint32_t* row = px + static_cast<std::size_t>(y) * W;
    for (int x = 0; x < minX; ++x)
      if (row[x] & kAlpha) {
        minX = x;
        break;
      }
    for (int x = W - 1; x > maxX; --x)
      if (row[x] & kAlpha) {
        maxX = x;
        break;
      }
  }
  return Bounds{minX, minY, maxX - minX + 1, maxY - minY + 1};
}

void copyBounds(const std::uint8_t* src, int W, const Bounds& b, Texture2D& out) {
  for (int y = 0; y < b.h; ++y)
    std::memcpy(out.data().data() + static_cast<std::size_t>(y) * b.w * 4,
                src + (static_cast<std::size_t>(b.minY + y) * W + b.minX) * 4, static_cast<std::size_t>(b.w) * 4);
  out.Apply();
}

const std::uint32_t* words(const Texture2D& t) { return reinterpret_cast<const std::uint32_t*>(t.data().data()); }

}  // namespace

std::unique_ptr<Texture2D> SaveCanvasAsJPEG::AutoCropTexture(const Texture2D& texture) {
  const auto b = contentBounds(words(texture), texture.width(), texture.height());
  if (!b) return nullptr;
  auto out = std::make_unique<Texture2D>(b->w, b->h, true);
  copyBounds(texture.data().data(), texture.width(), *b, *out);
  return out;
}

std::shared_ptr<const Texture2D> SaveCanvasAsJPEG::cropReusing(const std::uint8_t* rgba, int W, int H) {
  const auto b = contentBounds(reinterpret_cast<const std::uint32_t*>(rgba), W, H);
  if (!b) return nullptr;
  // The last export's picture is reused once its PNG encoder has let go of it.
  if (!crop_ || crop_.use_count() > 1 || crop_->width() != b->w || crop_->height() != b->h)
    crop_ = std::make_shared<Texture2D>(b->w, b->h, true);
  copyBounds(rgba, W, *b, *crop_);
  return crop_;
}

std::filesystem::path SaveCanvasAsJPEG::SaveBytesToFile(const std::vector<std::uint8_t>& bytes,
                                                        const std::string& fileName) {
  std::filesystem::path path = Application::persistentDataPath() / fileName;
  if (const FileWriteResult written = writeFileWhole(path, bytes); !written) {
    Debug::LogError("Could not write " + path.string() + ": " + written.error);
    return {};
  }
  return path;
}

void SaveCanvasAsJPEG::SaveAsJPEG(const Texture2D& texture) {
  auto copy = std::make_shared<Texture2D>(texture.width(), texture.height());
  copy->data() = texture.data();
  saveAsJPEG(std::move(copy));
}

void SaveCanvasAsJPEG::saveAsJPEG(const std::shared_ptr<const Texture2D>& texture) {
  // Encoded and written off the main thread, which a page-sized JPEG would stall for a good part
  // of a frame; the steps after the write run on the main thread in the frame it is done.
  const std::string fileName = "ColorBookPhoto_" + fileDateTime(DateTime::Now()) + ".jpg";
  const std::filesystem::path path = Application::persistentDataPath() / fileName;
  const int quality = jpegQuality;
  PendingSave save{{}, texture, fileName, path, world().time().frameCount};
  GallerySaver& gallery = galleryOf(world());
  save.written = writeInBackground(
      path, texture, [quality](const Texture2D& t) { return EncodeToJPG(t, quality); },
      [&gallery, path, fileName] { return gallery.SaveImageToGallery(path, kAlbum, fileName); });
  saves_.push_back(std::move(save));
}

// A save finishes in the frame after its export, waiting for the encoder if need be: a frame is
// far longer than the encoding, and a headless run (faster frames) stays the same run after run.
void SaveCanvasAsJPEG::Update() { finishWrittenSaves(false); }
void SaveCanvasAsJPEG::OnApplicationQuit() { finishWrittenSaves(true); }

void SaveCanvasAsJPEG::finishWrittenSaves(bool all) {
  // In the order the exports were made.
  while (!saves_.empty()) {
    PendingSave& front = saves_.front();
    if (!all && front.frame >= world().time().frameCount) return;
    PendingSave save = std::move(front);
    saves_.erase(saves_.begin());
    const Written& written = save.written.get();
    if (!written.file) {
      // Nothing written: nothing copied, confirmed or shared.
      Debug::LogError("Artwork not saved: " + save.path.string() + ": " + written.file.error);
      confirm(kNotSavedText);
      continue;
    }
    if (const FileWriteResult& album = written.next; album) {
      Debug::Log("Screenshot saved to gallery: " + save.path.string());
      confirm(kSavedText);
    } else {
      Debug::LogError("Artwork saved to " + save.path.string() + ", but its copy into the album " + kAlbum +
                      " failed: " + album.error);
      confirm(kNotInGalleryText);
    }
    // The picture is there to share even when the album has no copy of it.
    shareImage(std::move(save.texture), save.fileName);
  }
}

void SaveCanvasAsJPEG::confirm(const char* text) {
  if (FloatingText* ft = FloatingText::instance.get()) ft->InitializeScriptableText(1, transform()->position(), text);
}

void SaveCanvasAsJPEG::ShareImage(const Texture2D* texture, const std::string& fileName) {
  if (!texture) {
    Debug::LogWarning("Image to share is null.");
    return;
  }
  auto copy = std::make_shared<Texture2D>(texture->width(), texture->height());
  copy->data() = texture->data();
  shareImage(std::move(copy), fileName);
}

void SaveCanvasAsJPEG::shareImage(std::shared_ptr<const Texture2D> texture, const std::string& fileName) {
  const std::filesystem::path png =
      Application::persistentDataPath() / std::filesystem::path(fileName).replace_extension(".png");
  // The share a second later waits for the encoding if need be.
  pending_.push_back({png.string(), writeInBackground(
                                        png, std::move(texture), [](const Texture2D& t) { return EncodeToPNG(t); },
                                        [] { return FileWriteResult{}; })});
  destination_path1 = png.string();
  destinationError_.clear();
  Invoke("callShare", kShareDelay);
}

void SaveCanvasAsJPEG::callShare() {
  // Every encoding started so far is complete before the file is handed over. A PNG that could
  // not be written is said once; a share of it is skipped.
  for (PendingPng& p : pending_) {
    const FileWriteResult written = p.written.get().file;
    if (p.path == destination_path1)
      destinationError_ = written.error;
    else if (!written)
      Debug::LogError("Could not write " + p.path + ": " + written.error);
  }
  pending_.clear();
  if (!destinationError_.empty()) {
    Debug::LogError("Share skipped: " + destination_path1 + " was not written: " + destinationError_);
    return;
  }
  if (!std::filesystem::is_regular_file(destination_path1)) {
    Debug::LogError("Share skipped: " + destination_path1 + " is not there");
    return;
  }
  shareScreenshot(destination_path1);
}

void SaveCanvasAsJPEG::shareScreenshot(const std::string& path) {
  shareOf(world()).Share({path, "image", gallerySaveShareMessage(), kShareTitle});
}

void SaveCanvasAsJPEG::ShareImageAndText(const Texture2D* texture) {
  if (!texture) {
    Debug::LogError("Image to share is null.");
    return;
  }
  const std::filesystem::path path = SaveBytesToFile(EncodeToPNG(*texture), "shareImage.png");
  if (path.empty()) return;
  AndroidBridge& bridge = androidBridgeOf(world());
  const AndroidJavaClass intentClass(bridge, "android.content.Intent");
  auto intent = std::make_shared<AndroidJavaObject>(bridge, "android.content.Intent");
  intent->Call("setAction", {intentClass.GetStatic("ACTION_SEND")});
  const AndroidJavaClass uriClass(bridge, "android.net.Uri");
  auto file = std::make_shared<AndroidJavaObject>(bridge, "java.io.File", std::vector<JavaValue>{path.string()});
  const JavaValue uri = uriClass.CallStatic("fromFile", {file});
  intent->Call("putExtra", {intentClass.GetStatic("EXTRA_STREAM"), uri});
  intent->Call("setType", {"image/png"});
  intent->Call("putExtra", {intentClass.GetStatic("EXTRA_TEXT"), shareMessage});
  const AndroidJavaClass player(bridge, AndroidBridge::kPlayerClass);
  const JavaValue activity = player.GetStatic("currentActivity");
  const JavaValue chooser = intentClass.CallStatic("createChooser", {intent, "Share via"});
  if (activity.object) activity.object->Call("startActivity", {chooser});
}

}  // namespace tw
