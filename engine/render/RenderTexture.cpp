/*
 * Holds off-screen pixel storage, the one active target, and a pool of temporary textures shared
 * by the whole process. GetTemporary reuses a free texture or makes one, and ReleaseTemporary only
 * marks it free, so the pool stays the owner throughout.
 */
#include "engine/render/RenderTexture.hpp"

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Log.hpp"

namespace tw {

namespace {

struct Temporary {
  std::unique_ptr<RenderTexture> texture;
  bool inUse = false;
};

std::vector<Temporary>& pool() {
  static std::vector<Temporary> p;
  return p;
}

Ref<RenderTexture>& activeRef() {
  static Ref<RenderTexture> r;
  return r;
}

// Free temporaries kept for reuse; more than this and the oldest free one goes.
constexpr std::size_t kMaxFreeTemporaries = 8;

}  // namespace

RenderTexture::RenderTexture(int width, int height, int depthBits)
    : Object("RenderTexture"), width_(width), height_(height), depth_(depthBits) {
  // Checked before the sizes are cast to unsigned, where a negative one would become huge. A 2x3
  // texture gets 24 bytes, all zero.
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("RenderTexture: size must be positive, got " + std::to_string(width) + "x" +
                                std::to_string(height));
  pixels_.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 4, 0);
}

RenderTexture* RenderTexture::active() { return activeRef().get(); }

void RenderTexture::setActive(RenderTexture* rt) { activeRef() = rt; }

RenderTexture* RenderTexture::GetTemporary(int width, int height, int depthBits) {
  // Only an exact match of width, height and depth is reused; a larger free texture is passed
  // over.
  for (Temporary& t : pool())
    if (!t.inUse && t.texture->width() == width && t.texture->height() == height && t.texture->depth() == depthBits) {
      t.inUse = true;
      return t.texture.get();
    }
  std::size_t free = 0;
  for (const Temporary& t : pool()) free += t.inUse ? 0 : 1;
  if (free >= kMaxFreeTemporaries)
    for (auto it = pool().begin(); it != pool().end(); ++it)
      if (!it->inUse) {
        // The active target must not be left pointing at a texture about to be destroyed.
        if (active() == it->texture.get()) setActive(nullptr);
        // Erasing invalidates the iterator, hence the break. With 8 free, 7 remain and the new one
        // joins as in use.
        pool().erase(it);
        break;
      }
  auto rt = std::make_unique<RenderTexture>(width, height, depthBits);
  rt->setName("TempBuffer " + std::to_string(width) + "x" + std::to_string(height));
  RenderTexture* raw = rt.get();
  pool().push_back({std::move(rt), true});
  return raw;
}

void RenderTexture::ReleaseTemporary(RenderTexture* rt) {
  if (!rt) return;
  for (Temporary& t : pool())
    if (t.texture.get() == rt) {
      t.inUse = false;
      return;
    }
  Debug::LogError("RenderTexture.ReleaseTemporary: '" + rt->name() + "' was not made by GetTemporary");
}

std::size_t RenderTexture::temporaryCount() { return pool().size(); }

}  // namespace tw
