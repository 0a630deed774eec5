// libFuzzer entry for the content loader: each input is a scene file, loaded into a world that
// knows every component type and reads templates and assets from the shipped assets folder.
// A refusal (any exception) is the loader's answer; a crash or a sanitizer report is a finding.
#include <cstddef>
#include <cstdint>
#include <exception>
#include <filesystem>
#include <memory>

#include "app/AppWorld.hpp"
#include "app/RunOptions.hpp"
#include "engine/content/SceneLoader.hpp"
#include "engine/core/World.hpp"
#include "engine/prefs/PrefsStore.hpp"
#include "fuzz/FuzzFolder.hpp"

namespace {

struct Harness {
  std::filesystem::path file = tw::fuzz::folder() / "input.json";
  std::unique_ptr<tw::World> world;

  Harness() {
    tw::RunOptions options;
    options.headless = true;
    options.paths = tw::AppPaths::resolve(tw::fuzz::folder(), {}, {});
    options.width = 64;
    options.height = 64;
    world = tw::makeAppWorld(options, std::make_unique<tw::MemoryPrefsStore>());
  }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static Harness h;
  tw::fuzz::writeInput(h.file, data, size);
  try {
    tw::loadScene(*h.world, h.file);
  } catch (const std::exception&) {
    // refused: what a bad file should get
  }
  return 0;
}
