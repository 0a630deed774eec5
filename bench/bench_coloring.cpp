// The export of a finished 1080 x 1920 page, step by step (capture, crop, JPEG, PNG, writes), and
// the main thread's whole stall for one export (the PNG is encoded off it). Run on one core:
// taskset -c 0 build/bench_coloring
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/GameObject.hpp"
#include "engine/core/World.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/ImageCodec.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/DrawingModules.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"
#include "game/GameStatics.hpp"
#include "game/shell/SaveCanvasAsJPEG.hpp"
#include "platform/gallery/GallerySaver.hpp"
#include "platform/share/NativeShare.hpp"
#include "tests/support/TempDir.hpp"

namespace tw {
namespace {

constexpr int kW = 1080, kH = 1920;

class NoShare final : public NativeShare {
 public:
  void Share(const ShareRequest&) override {}
};

// A 1080 x 1920 screen whose drawing canvas shows a painted page of 1000 x 1600 pixels.
struct Export {
  Export() {
    world.screen().width = kW;
    world.screen().height = kH;
    world.application().persistentDataPath = dir.path();
    addDrawingModules(world);
    installGallery(world, std::make_unique<FolderGallery>(dir / "Pictures"));
    installShare(world, std::make_unique<NoShare>());
    world.CreateGameObject("Main Camera")->AddComponent<Camera>();
    world.FindObjectOfType<Camera>()->gameObject()->setTag("MainCamera");
    GameObject* c = world.CreateGameObject("DrawingCanvas", std::make_unique<RectTransform>());
    canvas = c->AddComponent<Canvas>();
    GameObject* p = world.CreateGameObject("Page", std::make_unique<RectTransform>());
    p->transform()->SetParent(c->transform(), false);
    static_cast<RectTransform*>(p->transform())->setSizeDelta({1000, 1600});
    auto tex = std::make_shared<Texture2D>(1000, 1600);
    for (int y = 0; y < 1600; ++y)
      for (int x = 0; x < 1000; ++x) {
        const bool line = (x / 40 + y / 40) % 7 == 0;
        tex->SetPixel(x, y, line ? Color(0, 0, 0) : Color((x % 255) / 255.0f, 0.3f, (y % 255) / 255.0f));
      }
    sprite = std::make_unique<Sprite>("page", tex);
    p->AddComponent<Image>()->sprite = sprite.get();
    saver = world.CreateGameObject("Controller")->AddComponent<SaveCanvasAsJPEG>();
    saver->canvas = canvas;
    world.step(1.0f / 60.0f);
  }
  test::TempDir dir;
  World world;
  Canvas* canvas = nullptr;
  std::unique_ptr<Sprite> sprite;
  SaveCanvasAsJPEG* saver = nullptr;
};

Export& scene() {
  static Export* e = new Export();
  return *e;
}

void BM_Capture(benchmark::State& state) {
  Export& e = scene();
  for (auto _ : state) benchmark::DoNotOptimize(e.saver->CaptureCanvas());
}
BENCHMARK(BM_Capture)->Unit(benchmark::kMillisecond);

void BM_Crop(benchmark::State& state) {
  Export& e = scene();
  const Texture2D* shot = e.saver->CaptureCanvas();
  for (auto _ : state) benchmark::DoNotOptimize(SaveCanvasAsJPEG::AutoCropTexture(*shot));
  state.counters["target_ms"] = 1.0;
}
BENCHMARK(BM_Crop)->Unit(benchmark::kMillisecond);

void BM_EncodeJpeg(benchmark::State& state) {
  Export& e = scene();
  const auto page = SaveCanvasAsJPEG::AutoCropTexture(*e.saver->CaptureCanvas());
  for (auto _ : state) benchmark::DoNotOptimize(EncodeToJPG(*page, e.saver->jpegQuality));
}
BENCHMARK(BM_EncodeJpeg)->Unit(benchmark::kMillisecond);

// Off the main thread in an export.
void BM_EncodePng(benchmark::State& state) {
  Export& e = scene();
  const auto page = SaveCanvasAsJPEG::AutoCropTexture(*e.saver->CaptureCanvas());
  for (auto _ : state) benchmark::DoNotOptimize(EncodeToPNG(*page));
}
BENCHMARK(BM_EncodePng)->Unit(benchmark::kMillisecond);

void BM_WriteJpegAndAlbumCopy(benchmark::State& state) {
  Export& e = scene();
  const auto page = SaveCanvasAsJPEG::AutoCropTexture(*e.saver->CaptureCanvas());
  const auto bytes = EncodeToJPG(*page, e.saver->jpegQuality);
  for (auto _ : state) {
    const auto path = e.saver->SaveBytesToFile(bytes, "bench.jpg");
    if (const FileWriteResult copied =
            galleryOf(e.world).SaveImageToGallery(path, SaveCanvasAsJPEG::kAlbum, "bench.jpg");
        !copied)
      state.SkipWithError(copied.error.c_str());
  }
}
BENCHMARK(BM_WriteJpegAndAlbumCopy)->Unit(benchmark::kMillisecond);

// What a tap on the export button costs the frame: capture and crop, and handing the JPEG to its
// thread (its write, then the album copy, the floating text and the PNG's thread, come later).
void BM_ExportMainThreadStall(benchmark::State& state) {
  Export& e = scene();
  for (auto _ : state) {
    e.saver->SaveCanvasAsJPEG_CALL();
    state.PauseTiming();
    e.saver->finishWrittenSaves(true);
    e.saver->finishPending();
    state.ResumeTiming();
  }
  state.counters["target_ms"] = 16.7;
}
BENCHMARK(BM_ExportMainThreadStall)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace tw

BENCHMARK_MAIN();
