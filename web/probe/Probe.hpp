#pragma once

#include <SDL.h>

#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "web/probe/ProbeStore.hpp"

// A small program on the browser build's groundwork: an SDL window on the page's canvas at the
// device's pixel ratio, a picture drawn on the CPU and uploaded once a frame (as the app's window
// does), one finger that paints marks (two pinch and paint nothing), and the marks kept in /data
// across reloads.
class Probe {
 public:
  struct Options {
    uint32_t background = 0xff23265a;  // ARGB
  };

  Probe(SDL_Window* window, SDL_Renderer* renderer, Options options);
  ~Probe();
  Probe(const Probe&) = delete;
  Probe& operator=(const Probe&) = delete;

  void frame();
  // The probe's state as JSON for the page's tintwhirl.state().
  [[nodiscard]] std::string state() const;
  // Encodes the frame as JPEG and offers it as a download.
  void downloadFrame();

 private:
  struct Finger {
    float x = 0;
    float y = 0;
  };

  void handle(const SDL_Event& event);
  void fingerDown(int64_t id, float x, float y);
  void fingerMove(int64_t id, float x, float y);
  void fingerUp(int64_t id, float x, float y);
  void paint(ProbeStore::Mark mark);
  void record(const char* type, int64_t id, float x, float y);
  void resize();
  void draw();
  void paintSquare(int cx, int cy, int half, uint32_t argb);
  [[nodiscard]] float fingerDistance() const;

  SDL_Window* window_;
  SDL_Renderer* renderer_;
  SDL_Texture* texture_ = nullptr;
  SDL_Texture* icon_ = nullptr;
  SDL_Texture* label_ = nullptr;
  Options options_;
  ProbeStore store_;
  nlohmann::json libraries_;
  std::vector<uint32_t> pixels_;
  int width_ = 0;
  int height_ = 0;
  std::map<int64_t, Finger> fingers_;
  nlohmann::json events_ = nlohmann::json::array();
  std::optional<ProbeStore::Mark> pending_;  // a press's mark, until it is not a pinch's
  bool pinching_ = false;
  int maxFingers_ = 0;
  float pinchStart_ = 0;
  float pinchEnd_ = 0;
  int frames_ = 0;
  std::vector<double> frameTimes_;
  double lastFrame_ = 0;
};
