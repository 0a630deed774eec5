// The browser build's probe: see Probe.hpp. Options come from the page's URL (?background=RRGGBB,
// ?renderer=software).
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <emscripten.h>
#include <spdlog/spdlog.h>

#include <CLI/CLI.hpp>
#include <memory>
#include <string>

#include "web/probe/Probe.hpp"

namespace {
std::unique_ptr<Probe> probe;
// Owns the characters tintwhirl_state returns, since a local string would be gone by then. The
// next call overwrites them, so the caller must copy the text before asking again.
std::string stateText;
}  // namespace

extern "C" {
EMSCRIPTEN_KEEPALIVE const char* tintwhirl_state() {
  stateText = probe ? probe->state() : "{}";
  return stateText.c_str();
}
EMSCRIPTEN_KEEPALIVE void tintwhirl_probe_download() {
  if (probe) probe->downloadFrame();
}
}

int main(int argc, char** argv) {
  CLI::App cli{"Tintwhirl's browser probe"};
  std::string background = "23265a";
  // CLI11 takes an empty string as valid and other text as the error message. Exactly six hex
  // digits means std::stoul below cannot throw and the colour stays clear of the alpha byte.
  cli.add_option("--background", background, "background colour RRGGBB")->check([](const std::string& v) {
    return v.size() == 6 && v.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos
               ? std::string()
               : std::string("expected RRGGBB");
  });
  std::string renderer_name;
  cli.add_option("--renderer", renderer_name, "SDL's render driver (opengles2: WebGL, software: the 2D canvas)")
      ->check(CLI::IsMember({"opengles2", "software"}));
  CLI11_PARSE(cli, argc, argv);

  SDL_SetHint(SDL_HINT_EMSCRIPTEN_KEYBOARD_ELEMENT, "#canvas");
  // SDL reads this hint while creating a renderer, so it has to be set before SDL_CreateRenderer.
  if (!renderer_name.empty()) SDL_SetHint(SDL_HINT_RENDER_DRIVER, renderer_name.c_str());
  if (SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0 || TTF_Init() != 0) {
    spdlog::error("probe: {}", SDL_GetError());
    return 1;
  }
  IMG_Init(IMG_INIT_PNG);
  // Resizable with its size from the page's CSS: SDL then follows the canvas's box and sizes its
  // pixels at the device's pixel ratio.
  SDL_Window* window = SDL_CreateWindow("Tintwhirl probe", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, 360, 640,
                                        SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, 0);
  if (window == nullptr || renderer == nullptr) {
    spdlog::error("probe: {}", SDL_GetError());
    return 1;
  }
  // The default "23265a" parses in base 16 to 0x23265a, and the OR makes it opaque ARGB,
  // 0xff23265a.
  probe = std::make_unique<Probe>(
      window, renderer, Probe::Options{0xff000000U | static_cast<uint32_t>(std::stoul(background, nullptr, 16))});
  // A rate of 0 follows the browser's requestAnimationFrame; the final 1 makes the call leave main
  // without returning. The callback is a plain function pointer that can't capture, hence the
  // probe at namespace scope.
  emscripten_set_main_loop([] { probe->frame(); }, 0, 1);
  return 0;
}
