#pragma once

#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/PixelBuffer.hpp"

namespace tw {

class BandedDraw;
class Camera;
class DrawList;
class LineRenderer;
class MeshRenderer;
class ParticleSystem;
class TextMesh;
class WorkerPool;

// What one camera may draw, and how the scene is lit.
struct SceneContents {
  const std::vector<MeshRenderer*>* meshes = nullptr;
  const std::vector<TextMesh*>* texts = nullptr;
  const std::vector<LineRenderer*>* lines = nullptr;
  const std::vector<ParticleSystem*>* particles = nullptr;
  Vector3 lightDirection{0, -1, 0};  // the way the light travels, unit length
  Color lightColor = Color::white();
  Color ambient{0.35f, 0.35f, 0.35f, 1.0f};
};

// Draws one camera's view into a picture of the camera's target size: clears as the camera's
// flags say, then meshes lit per vertex, 3D text, lines and particle pieces (small lit cubes). Objects are drawn far to
// near (per object, by the depth of their centre) over a depth buffer, so nearer surfaces hide farther ones wherever
// they meet and blended ones (alpha below 1, text) land over what is behind them. Triangles are clipped at the near
// plane; anything wholly outside the view is skipped.
class SceneDrawer {
 public:
  struct Stats {
    int objects = 0;
    int triangles = 0;
  };
  // Whether the picture's depth plane holds the view's depth afterwards, for a camera drawing
  // over it without clearing; a dropped one stays in the cache and never reaches the picture.
  enum class DepthAfter { Kept, Dropped };

  SceneDrawer();
  ~SceneDrawer();
  SceneDrawer(SceneDrawer&&) noexcept;
  SceneDrawer& operator=(SceneDrawer&&) noexcept;

  // With `over`, the view's bands are drawn with it (the UI) over them.
  Stats draw(const Camera& camera, PixelBuffer& target, const SceneContents& scene, DepthAfter depth,
             const DrawList* over = nullptr);

  // How many threads shape the objects and fill the picture (the caller and count - 1 workers,
  // started when first needed); 1 does it all on the caller. The picture is the same whatever
  // the count.
  void setThreads(int count);
  [[nodiscard]] int threads() const noexcept { return threads_; }

 private:
  std::unique_ptr<BandedDraw> bands_;  // the triangles of the view being drawn, kept for their storage
  int threads_ = 1;
  std::unique_ptr<WorkerPool> pool_;
};

}  // namespace tw
