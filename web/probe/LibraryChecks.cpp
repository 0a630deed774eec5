/*
 * Puts one small job through several of the linked libraries and gathers the results, with the
 * version numbers of others, in one JSON object. The helpers share no state and can run in any
 * order. A picture or font that does not load does not stop the run: its error text or -1 stands
 * in the report instead.
 */
#include "web/probe/LibraryChecks.hpp"

#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>
#include <btBulletDynamicsCommon.h>
#include <fmt/format.h>
#include <spdlog/spdlog.h>
#include <sqlite3.h>
#include <turbojpeg.h>

#include <CLI/Version.hpp>
#include <string>
#include <vector>

namespace {

// Height of a ball dropped from 10 m onto a plane after one second of 1/60 s steps.
float dropBall() {
  // The world keeps pointers to these four, so they are declared before it and destroyed after it.
  btDefaultCollisionConfiguration config;
  btCollisionDispatcher dispatcher(&config);
  btDbvtBroadphase broadphase;
  btSequentialImpulseConstraintSolver solver;
  btDiscreteDynamicsWorld world(&dispatcher, &broadphase, &solver, &config);
  world.setGravity({0, -9.81F, 0});
  btSphereShape sphere(0.5F);
  btVector3 inertia;
  sphere.calculateLocalInertia(1, inertia);
  btDefaultMotionState motion(btTransform(btQuaternion::getIdentity(), {0, 10, 0}));
  btRigidBody ball(1, &motion, &sphere, inertia);
  world.addRigidBody(&ball);
  // With 0 as the substep limit each call is exactly one step of the length given. Gravity alone
  // acts on the ball, so it falls about 4.99 m and ends near 5.01.
  for (int i = 0; i < 60; ++i) world.stepSimulation(1.0F / 60, 0);
  // The ball is destroyed before the world, which must not be left holding it.
  world.removeRigidBody(&ball);
  return ball.getWorldTransform().getOrigin().y();
}

std::string imageSize(const std::string& path) {
  SDL_Surface* surface = IMG_Load(path.c_str());
  if (surface == nullptr) return IMG_GetError();
  std::string size = fmt::format("{}x{}", surface->w, surface->h);
  SDL_FreeSurface(surface);
  return size;
}

// Needs SDL_ttf initialised by the caller; gives -1 when the font does not open.
int textWidth(const std::string& fontPath) {
  TTF_Font* font = TTF_OpenFont(fontPath.c_str(), 32);
  if (font == nullptr) return -1;
  int w = 0;
  int h = 0;
  TTF_SizeUTF8(font, "Tintwhirl", &w, &h);
  TTF_CloseFont(font);
  return w;
}

// Bytes of a 64x64 red square as a JPEG of quality 90.
unsigned long jpegBytes() {
  // Three bytes a pixel, 12288 in all; setting every third one to 255 leaves green and blue at 0.
  std::vector<unsigned char> rgb(64 * 64 * 3, 0);
  for (size_t i = 0; i < rgb.size(); i += 3) rgb[i] = 255;
  tjhandle encoder = tjInitCompress();
  // A null buffer makes tjCompress2 allocate the output, which is why tjFree releases it.
  unsigned char* jpeg = nullptr;
  unsigned long size = 0;
  tjCompress2(encoder, rgb.data(), 64, 0, 64, TJPF_RGB, &jpeg, &size, TJSAMP_420, 90, 0);
  tjFree(jpeg);
  tjDestroy(encoder);
  return size;
}

// Whether an exception thrown inside fmt reaches a catch here, as the app's callback guards need.
bool fmtErrorCaught() {
  // runtime() puts the check of the format off until the call, where {:d} meets a string and
  // throws.
  try {
    (void)fmt::format(fmt::runtime("{:d}"), "not a number");
  } catch (const fmt::format_error&) {
    return true;
  }
  return false;
}

}  // namespace

nlohmann::json LibraryChecks::run(const char* assets) {
  const std::string dir = assets;
  SDL_version sdl;
  SDL_GetVersion(&sdl);
  spdlog::info("probe: checking the libraries");
  return {
      {"sdl", fmt::format("{}.{}.{}", sdl.major, sdl.minor, sdl.patch)},
      {"ttfTextWidth", textWidth(dir + "/DejaVuSans.ttf")},
      {"png", imageSize(dir + "/icon-192.png")},
      {"svg", imageSize(dir + "/icon.svg")},
      {"bulletBallHeight", dropBall()},
      {"sqlite", sqlite3_libversion()},
      {"jpegBytes", jpegBytes()},
      {"fmt", FMT_VERSION},
      {"fmtErrorCaught", fmtErrorCaught()},
      {"spdlog", fmt::format("{}.{}.{}", SPDLOG_VER_MAJOR, SPDLOG_VER_MINOR, SPDLOG_VER_PATCH)},
      {"json",
       fmt::format("{}.{}.{}", NLOHMANN_JSON_VERSION_MAJOR, NLOHMANN_JSON_VERSION_MINOR, NLOHMANN_JSON_VERSION_PATCH)},
      {"cli11", CLI11_VERSION},
  };
}
