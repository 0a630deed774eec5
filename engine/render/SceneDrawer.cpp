#include "engine/render/SceneDrawer.hpp"

#include <algorithm>
#include <cmath>

#include "engine/anim/LineRenderer.hpp"
#include "engine/anim/ParticleSystem.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/WorkerPool.hpp"
#include "engine/math/Mathf.hpp"
#include "engine/math/Matrix4x4.hpp"
#include "engine/render/BandedDraw.hpp"
#include "engine/render/Camera.hpp"
#include "engine/render/FontCache.hpp"
#include "engine/render/Mesh.hpp"
#include "engine/render/Rasterizer.hpp"
#include "engine/render/Renderer.hpp"
#include "engine/render/SkyGradient.hpp"
#include "engine/render/TextMesh.hpp"

namespace tw {

namespace {

// Shown for a renderer without a material, as the engine marks a missing one.
constexpr Color kMissingMaterial{1.0f, 0.0f, 1.0f, 1.0f};
// Runs of objects shaped for each draw thread.
constexpr std::size_t kPartsPerThread = 4;

struct CamVertex {
  Vector3 p;  // camera space: x right, y up, z forward
  Color color;
  float u = 0.0f, v = 0.0f;
};

struct View {
  Matrix4x4 worldToCamera;
  float fx = 1, fy = 1, cx = 0, cy = 0;  // pixels
  float nearZ = 0.3f, farZ = 1000.0f;
  // Side planes through the eye, as unit normals pointing out of the view.
  Vector3 planes[4];
};

class Pipeline {
 public:
  Pipeline(BandedDraw::Part& out, const View& v) : out_(out), view_(v) {}

  // Clips at the near plane, projects and fills.
  void triangle(const CamVertex& a, const CamVertex& b, const CamVertex& c) {
    if (wholeInFront(a, b, c)) {
      out_.add(project(a), project(b), project(c));
      ++triangles;
      return;
    }
    clipped(a, b, c);
  }

  // The same for corners already projected where they lie in front of the near plane (a mesh's
  // corners are shared by several triangles: each is projected once).
  void triangle(const CamVertex& a, const CamVertex& b, const CamVertex& c, const RasterVertex& pa,
                const RasterVertex& pb, const RasterVertex& pc) {
    if (wholeInFront(a, b, c)) {
      out_.add(pa, pb, pc);
      ++triangles;
      return;
    }
    clipped(a, b, c);
  }

  [[nodiscard]] bool inFront(const CamVertex& v) const { return v.p.z >= view_.nearZ; }

  [[nodiscard]] RasterVertex project(const CamVertex& v) const {
    const float iz = 1.0f / v.p.z;
    RasterVertex r;
    r.x = view_.cx + v.p.x * iz * view_.fx;
    r.y = view_.cy + v.p.y * iz * view_.fy;
    r.w = iz;
    r.color = v.color;
    r.u = v.u;
    r.v = v.v;
    return r;
  }

  int triangles = 0;

 private:
  [[nodiscard]] bool wholeInFront(const CamVertex& a, const CamVertex& b, const CamVertex& c) const {
    const bool beyond = a.p.z > view_.farZ && b.p.z > view_.farZ && c.p.z > view_.farZ;
    return !beyond && inFront(a) && inFront(b) && inFront(c);
  }

  // A triangle that is not wholly in front of the near plane: cut there, or skipped.
  void clipped(const CamVertex& a, const CamVertex& b, const CamVertex& c) {
    const float n = view_.nearZ;
    if (a.p.z > view_.farZ && b.p.z > view_.farZ && c.p.z > view_.farZ) return;
    const bool ina = a.p.z >= n, inb = b.p.z >= n, inc = c.p.z >= n;
    if (!ina && !inb && !inc) return;
    // Sutherland-Hodgman against z = near: a triangle becomes one or two.
    const CamVertex* in[3] = {&a, &b, &c};
    CamVertex poly[4];
    int count = 0;
    for (int i = 0; i < 3; ++i) {
      const CamVertex& cur = *in[i];
      const CamVertex& nxt = *in[(i + 1) % 3];
      const bool curIn = cur.p.z >= n, nxtIn = nxt.p.z >= n;
      if (curIn) poly[count++] = cur;
      if (curIn != nxtIn) {
        const float t = (n - cur.p.z) / (nxt.p.z - cur.p.z);
        CamVertex m;
        m.p = Vector3::LerpUnclamped(cur.p, nxt.p, t);
        m.p.z = n;
        m.color = cur.color + (nxt.color - cur.color) * t;
        m.u = cur.u + (nxt.u - cur.u) * t;
        m.v = cur.v + (nxt.v - cur.v) * t;
        poly[count++] = m;
      }
    }
    RasterVertex pv[4];
    for (int i = 0; i < count; ++i) pv[i] = project(poly[i]);
    for (int i = 1; i + 1 < count; ++i) {
      out_.add(pv[0], pv[i], pv[i + 1]);
      ++triangles;
    }
  }

  BandedDraw::Part& out_;
  const View& view_;
};

// A bounding sphere in camera space against the view volume.
bool visible(const View& v, const Vector3& c, float r) {
  if (c.z + r < v.nearZ || c.z - r > v.farZ) return false;
  for (const Vector3& p : v.planes)
    if (Vector3::Dot(p, c) > r) return false;
  return true;
}

struct Item {
  float depth;
  int kind;        // 0 mesh, 1 text, 2 line, 3 particle piece
  int index = 0;   // the piece of a particle system, the laid-out text
  int detail = 0;  // a mesh's level of detail
  Component* component;
  Matrix4x4 modelView;
  Matrix4x4 model;
  float radius;
  bool blended;
};

float maxScale(const Matrix4x4& m) {
  const float sx = Vector3{m.m[0][0], m.m[0][1], m.m[0][2]}.magnitude();
  const float sy = Vector3{m.m[1][0], m.m[1][1], m.m[1][2]}.magnitude();
  const float sz = Vector3{m.m[2][0], m.m[2][1], m.m[2][2]}.magnitude();
  return std::max({sx, sy, sz});
}

float determinant3(const Matrix4x4& m) {
  return m.m[0][0] * (m.m[1][1] * m.m[2][2] - m.m[2][1] * m.m[1][2]) -
         m.m[1][0] * (m.m[0][1] * m.m[2][2] - m.m[2][1] * m.m[0][2]) +
         m.m[2][0] * (m.m[0][1] * m.m[1][2] - m.m[1][1] * m.m[0][2]);
}

// A text's lines laid out and rendered by the font cache, which is the calling thread's: done
// before the parts are filled on the draw threads.
struct LaidOutText {
  float pxToWorld = 0.0f;
  std::vector<std::shared_ptr<const GlyphMask>> lines;  // null where a line has no mask
};

// Turns a run of the sorted objects into triangles of one part of the view: transforms,
// lighting and projection. One for each part, so that parts are filled on several threads.
class Shaper {
 public:
  Shaper(const View& view, const SceneContents& scene, const std::vector<LaidOutText>& texts, BandedDraw::Part& out)
      : view_(view), scene_(scene), texts_(texts), out_(out), pipe_(out, view) {}

  void shape(const Item& it) {
    if (it.kind == 0)
      drawMesh(it);
    else if (it.kind == 1)
      drawText(it);
    else if (it.kind == 2)
      drawLine(it);
    else
      drawParticle(it);
  }

  [[nodiscard]] int triangles() const noexcept { return pipe_.triangles; }

 private:
  void drawMesh(const Item& it) {
    const auto* mr = static_cast<const MeshRenderer*>(it.component);
    const Color albedo = mr->material ? mr->material->color : kMissingMaterial;
    drawPrimitive(it, primitiveMesh(mr->mesh, it.detail), albedo);
  }

  void drawParticle(const Item& it) {
    const auto* ps = static_cast<const ParticleSystem*>(it.component);
    drawPrimitive(it, primitiveMesh(PrimitiveMesh::Cube, 0), ps->startColor);
  }

  void drawPrimitive(const Item& it, const Mesh& mesh, const Color& albedo) {
    // Normals go through the inverse transpose so that non-uniform scale keeps them perpendicular.
    const Matrix4x4 inv = it.model.inverse();
    const Vector3 toLight = -scene_.lightDirection;
    const std::size_t count = mesh.positions.size();
    verts_.resize(count);
    projected_.resize(count);
    lit_.assign(count, 0);
    for (std::size_t i = 0; i < count; ++i) verts_[i].p = it.modelView.MultiplyPoint3x4(mesh.positions[i]);
    // Lit and projected only once a face that shows uses the corner: about half of a round
    // shape's corners are on faces turned away.
    const auto light = [&](std::uint32_t i) {
      if (lit_[i]) return;
      lit_[i] = 1;
      const Vector3& n = mesh.normals[i];
      const Vector3 wn = Vector3{inv.m[0][0] * n.x + inv.m[0][1] * n.y + inv.m[0][2] * n.z,
                                 inv.m[1][0] * n.x + inv.m[1][1] * n.y + inv.m[1][2] * n.z,
                                 inv.m[2][0] * n.x + inv.m[2][1] * n.y + inv.m[2][2] * n.z}
                             .normalized();
      const float diffuse = std::max(0.0f, Vector3::Dot(wn, toLight));
      const Color lit = scene_.ambient + scene_.lightColor * diffuse;
      verts_[i].color = {albedo.r * lit.r, albedo.g * lit.g, albedo.b * lit.b, albedo.a};
      if (pipe_.inFront(verts_[i])) projected_[i] = pipe_.project(verts_[i]);
    };
    RasterState st;
    st.depthTest = true;
    st.depthWrite = !it.blended;
    st.blend = it.blended ? BlendMode::Alpha : BlendMode::Opaque;
    out_.setState(st);
    const bool mirrored = determinant3(it.model) < 0;
    for (std::size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
      const std::uint32_t ia = mesh.indices[t], ib = mesh.indices[t + 1], ic = mesh.indices[t + 2];
      const CamVertex& a = verts_[ia];
      const CamVertex& b = verts_[ib];
      const CamVertex& c = verts_[ic];
      // Seen from the eye (the origin), a front face's normal points back towards it.
      const float facing = Vector3::Dot(Vector3::Cross(b.p - a.p, c.p - a.p), a.p);
      if (mirrored ? facing <= 0 : facing >= 0) continue;
      light(ia);
      light(ib);
      light(ic);
      pipe_.triangle(a, b, c, projected_[ia], projected_[ib], projected_[ic]);
    }
  }

  void drawText(const Item& it) {
    const auto* tm = static_cast<const TextMesh*>(it.component);
    const float lineH = tm->lineHeight();
    const LaidOutText& laid = texts_[static_cast<std::size_t>(it.index)];
    const float pxToWorld = laid.pxToWorld;
    const int anchor = static_cast<int>(tm->anchor);
    const int col = anchor % 3, row = anchor / 3;  // 0 left/upper, 1 centre/middle, 2 right/lower
    const float blockH = lineH * static_cast<float>(laid.lines.size());
    const float top = row == 0 ? 0.0f : row == 1 ? blockH * 0.5f : blockH;
    RasterState st;
    st.blend = BlendMode::Alpha;
    st.depthTest = true;
    st.perspective = true;
    for (std::size_t i = 0; i < laid.lines.size(); ++i) {
      const auto& mask = laid.lines[i];
      if (!mask) continue;
      const TextureView view = mask->view(true);
      st.texture = &view;
      out_.setState(st);
      const float w = static_cast<float>(mask->width) * pxToWorld;
      const float h = static_cast<float>(mask->height) * pxToWorld;
      const float x0 = col == 0 ? 0.0f : col == 1 ? -w * 0.5f : -w;
      const float y1 = top - lineH * static_cast<float>(i);
      const float y0 = y1 - h;
      CamVertex q[4];
      const Vector3 corners[4] = {{x0, y0, 0}, {x0 + w, y0, 0}, {x0 + w, y1, 0}, {x0, y1, 0}};
      const float uv[4][2] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
      for (int k = 0; k < 4; ++k) {
        q[k].p = it.modelView.MultiplyPoint3x4(corners[k]);
        q[k].color = tm->color;
        q[k].u = uv[k][0];
        q[k].v = uv[k][1];
      }
      pipe_.triangle(q[0], q[1], q[2]);
      pipe_.triangle(q[0], q[2], q[3]);
    }
  }

  void drawLine(const Item& it) {
    const auto* lr = static_cast<const LineRenderer*>(it.component);
    RasterState st;
    st.depthTest = true;
    st.depthWrite = !it.blended;
    st.blend = it.blended ? BlendMode::Alpha : BlendMode::Opaque;
    out_.setState(st);
    const float half = lr->width * 0.5f;
    for (std::size_t i = 0; i + 1 < lr->positions.size(); ++i) {
      const Vector3 a = view_.worldToCamera.MultiplyPoint3x4(lr->positions[i]);
      const Vector3 b = view_.worldToCamera.MultiplyPoint3x4(lr->positions[i + 1]);
      // A ribbon facing the eye: across the segment and across the line of sight.
      Vector3 side = Vector3::Cross(b - a, (a + b) * 0.5f);
      if (side.sqrMagnitude() < 1e-12f) continue;
      side = side.normalized() * half;
      CamVertex q[4];
      q[0].p = a - side;
      q[1].p = a + side;
      q[2].p = b + side;
      q[3].p = b - side;
      for (CamVertex& v : q) v.color = lr->color;
      pipe_.triangle(q[0], q[1], q[2]);
      pipe_.triangle(q[0], q[2], q[3]);
    }
  }

  const View& view_;
  const SceneContents& scene_;
  const std::vector<LaidOutText>& texts_;
  BandedDraw::Part& out_;
  Pipeline pipe_;
  std::vector<CamVertex> verts_;
  std::vector<RasterVertex> projected_;  // verts_ projected, where in front of the near plane
  std::vector<std::uint8_t> lit_;        // whether verts_ has its colour and projection yet
};

class Drawer {
 public:
  Drawer(const Camera& cam, PixelBuffer& target, const SceneContents& scene, BandedDraw& bands)
      : cam_(cam), scene_(scene), target_(target), bands_(bands) {
    const float w = static_cast<float>(target.width()), h = static_cast<float>(target.height());
    const float f = 1.0f / std::tan(std::clamp(cam.fieldOfView, 0.01f, 179.0f) * Mathf::Deg2Rad * 0.5f);
    const float aspect = h > 0 ? w / h : 1.0f;
    view_.worldToCamera = cam.worldToCameraMatrix();
    view_.fx = f / aspect * 0.5f * w;
    view_.fy = f * 0.5f * h;
    view_.cx = 0.5f * w;
    view_.cy = 0.5f * h;
    view_.nearZ = std::max(cam.nearClipPlane, 1e-4f);
    view_.farZ = std::max(cam.farClipPlane, view_.nearZ * 1.001f);
    view_.planes[0] = Vector3{f, 0, -aspect}.normalized();
    view_.planes[1] = Vector3{-f, 0, -aspect}.normalized();
    view_.planes[2] = Vector3{0, f, -1}.normalized();
    view_.planes[3] = Vector3{0, -f, -1}.normalized();
  }

  SceneDrawer::Stats run(bool keepDepth, const DrawList* over, WorkerPool* threads) {
    collect();
    // Far to near; opaque first so blended surfaces find everything behind them drawn.
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
      if (a.blended != b.blended) return !a.blended;
      return a.depth > b.depth;
    });
    layOutTexts();
    const std::vector<std::size_t> cuts = split(threads ? threads->threads() : 1);
    const int parts = static_cast<int>(cuts.size()) - 1;
    bands_.begin(target_.width(), target_.height(), parts);
    std::vector<Shaper> shapers;
    shapers.reserve(static_cast<std::size_t>(parts));
    for (int p = 0; p < parts; ++p) shapers.emplace_back(view_, scene_, texts_, bands_.part(p));
    const auto fill = [&](int part) {
      const auto p = static_cast<std::size_t>(part);
      for (std::size_t i = cuts[p]; i < cuts[p + 1]; ++i) shapers[p].shape(items_[i]);
    };
    // The picture's own depth plane when a later camera reads it, or this one draws over it.
    const bool depthInPicture = keepDepth || cam_.clearFlags == CameraClearFlags::Nothing;
    // Looked up here: the bands are cleared on several threads at once.
    const auto* sky = cam_.gameObject()->GetComponent<SkyGradient>();
    if (sky && !sky->enabled()) sky = nullptr;
    const auto clearBand = [this, sky](Rasterizer& band) { clear(band, sky); };
    const bool clearsColour =
        cam_.clearFlags == CameraClearFlags::Skybox || cam_.clearFlags == CameraClearFlags::SolidColor;
    bands_.draw(target_, clearsColour ? BandedDraw::Start::Cleared : BandedDraw::Start::Picture, depthInPicture,
                clearBand, over, threads, fill);
    texts_.clear();
    int triangles = 0;
    for (const Shaper& s : shapers) triangles += s.triangles();
    return {static_cast<int>(items_.size()), triangles};
  }

 private:
  // Clears a band as the camera's flags say, to the sky's gradient where it has an enabled one.
  void clear(Rasterizer& ras, const SkyGradient* sky) const {
    switch (cam_.clearFlags) {
      case CameraClearFlags::Skybox:
      case CameraClearFlags::SolidColor: {
        if (sky && sky->useGradient)
          ras.verticalGradient(sky->gradient);
        else if (sky)
          ras.verticalGradient(sky->bottomColor, sky->topColor);
        else
          ras.clear(cam_.backgroundColor);
        ras.clearDepth();
        break;
      }
      case CameraClearFlags::Depth:
        ras.clearDepth();
        break;
      case CameraClearFlags::Nothing:
        break;
    }
  }

  void collect() {
    if (scene_.meshes)
      for (MeshRenderer* mr : *scene_.meshes) {
        if (!mr->isActiveAndEnabled()) continue;
        add(0, mr, primitiveMesh(mr->mesh, 0).radius, mr->material && mr->material->color.a < 1.0f);
      }
    if (scene_.texts)
      for (TextMesh* tm : *scene_.texts) {
        if (!tm->isActiveAndEnabled() || tm->text.empty()) continue;
        // A generous bound: text extent is known only once laid out.
        const float r = tm->lineHeight() * (1.0f + 0.6f * static_cast<float>(tm->text.size()));
        add(1, tm, r, true);
      }
    if (scene_.lines)
      for (LineRenderer* lr : *scene_.lines) {
        if (!lr->isActiveAndEnabled() || lr->positions.size() < 2) continue;
        addLine(lr);
      }
    if (scene_.particles)
      for (ParticleSystem* ps : *scene_.particles) {
        if (!ps->isActiveAndEnabled()) continue;
        const auto& pieces = ps->particles();
        for (std::size_t i = 0; i < pieces.size(); ++i) addParticle(ps, static_cast<int>(i));
      }
  }

  void addParticle(ParticleSystem* ps, int index) {
    const Vector3 p = ps->particles()[static_cast<std::size_t>(index)].position;
    const float s = ps->startSize;
    Item it;
    it.kind = 3;
    it.index = index;
    it.component = ps;
    it.model = Matrix4x4::TRS(p, Quaternion::identity(), {s, s, s});
    it.modelView = view_.worldToCamera * it.model;
    const Vector3 centre = view_.worldToCamera.MultiplyPoint3x4(p);
    it.radius = primitiveMesh(PrimitiveMesh::Cube, 0).radius * s;
    if (!visible(view_, centre, it.radius)) return;
    it.depth = centre.z;
    it.blended = ps->startColor.a < 1.0f;
    items_.push_back(it);
  }

  void add(int kind, Component* c, float localRadius, bool blended) {
    Item it;
    it.kind = kind;
    it.component = c;
    it.model = c->transform()->localToWorldMatrix();
    it.modelView = view_.worldToCamera * it.model;
    const Vector3 centre = it.modelView.MultiplyPoint3x4(Vector3::zero());
    it.radius = localRadius * maxScale(it.model);
    if (!visible(view_, centre, it.radius)) return;
    it.depth = centre.z;
    it.blended = blended;
    if (kind == 0) it.detail = detailFor(it);
    items_.push_back(it);
  }

  void addLine(LineRenderer* lr) {
    Vector3 lo = lr->positions[0], hi = lo;
    for (const Vector3& p : lr->positions) {
      lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
      hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    Item it;
    it.kind = 2;
    it.component = lr;
    const Vector3 centre = view_.worldToCamera.MultiplyPoint3x4((lo + hi) * 0.5f);
    it.radius = (hi - lo).magnitude() * 0.5f + lr->width;
    if (!visible(view_, centre, it.radius)) return;
    it.depth = centre.z;
    it.blended = lr->color.a < 1.0f;
    items_.push_back(it);
  }

  // The 3D texts' lines, wrapped and rendered at about the size they take on screen, so that
  // they are neither blurred nor wasted.
  void layOutTexts() {
    FontCache& fonts = FontCache::instance();
    for (Item& it : items_) {
      if (it.kind != 1) continue;
      it.index = static_cast<int>(texts_.size());
      LaidOutText& laid = texts_.emplace_back();
      const auto* tm = static_cast<const TextMesh*>(it.component);
      const float lineH = tm->lineHeight();
      if (lineH <= 0) continue;
      const float scale = maxScale(it.model);
      const int px = std::clamp(static_cast<int>(lineH * scale * view_.fy / std::max(it.depth, view_.nearZ)), 6, 256);
      const auto lines = fonts.wrap(tm->text, px, FontStyle::Normal, 0);
      laid.pxToWorld = lineH / static_cast<float>(fonts.lineSkip(px));
      for (const auto& line : lines) laid.lines.push_back(fonts.line(line.text, px, FontStyle::Normal));
    }
  }

  // The sorted objects cut into runs of about the same work, several for each thread so that a
  // thread woken late, or slowed, leaves work to the others; the start of each run, then the end.
  [[nodiscard]] std::vector<std::size_t> split(int threads) const {
    std::vector<std::size_t> work(items_.size());
    std::size_t total = 0;
    for (std::size_t i = 0; i < items_.size(); ++i) total += work[i] = workOf(items_[i]);
    const std::size_t parts =
        threads <= 1 ? 1
                     : std::clamp<std::size_t>(kPartsPerThread * static_cast<std::size_t>(threads), 1, items_.size());
    std::vector<std::size_t> cuts{0};
    for (std::size_t i = 0, done = 0; i < items_.size(); ++i) {
      done += work[i];
      if (cuts.size() < parts && done * parts >= total * cuts.size()) cuts.push_back(i + 1);
    }
    cuts.push_back(items_.size());
    return cuts;
  }

  // About what shaping an object costs: its corners and triangles, and its matrices.
  [[nodiscard]] std::size_t workOf(const Item& it) const {
    constexpr std::size_t kPerObject = 64, kPerLine = 64, kPerSegment = 16;
    switch (it.kind) {
      case 0: {
        const Mesh& mesh = primitiveMesh(static_cast<const MeshRenderer*>(it.component)->mesh, it.detail);
        return kPerObject + mesh.positions.size() + mesh.indices.size();
      }
      case 1:
        return kPerObject + kPerLine * texts_[static_cast<std::size_t>(it.index)].lines.size();
      case 2:
        return kPerObject + kPerSegment * static_cast<const LineRenderer*>(it.component)->positions.size();
      default: {
        const Mesh& cube = primitiveMesh(PrimitiveMesh::Cube, 0);
        return kPerObject + cube.positions.size() + cube.indices.size();
      }
    }
  }

  // The coarsest round mesh whose outline stays within a pixel of the true one at the size of
  // the object's bounding sphere on screen: with n segments a circle r pixels across is off by
  // at most r (1 - cos(pi / n)). A sphere of radius R at depth d looks R / sqrt(d^2 - R^2) wide
  // (a little more than R / d, which near the camera matters).
  int detailFor(const Item& it) const {
    const float d2 = it.depth * it.depth - it.radius * it.radius;
    const float px = it.radius * view_.fy / std::sqrt(std::max(d2, view_.nearZ * view_.nearZ));
    for (int d = 0; d + 1 < kMeshDetailLevels; ++d)
      if (px * (1.0f - std::cos(Mathf::PI / static_cast<float>(kMeshSegments[d]))) <= 1.0f) return d;
    return kMeshDetailLevels - 1;
  }

  const Camera& cam_;
  const SceneContents& scene_;
  PixelBuffer& target_;
  BandedDraw& bands_;
  View view_;
  std::vector<Item> items_;
  std::vector<LaidOutText> texts_;  // kept until the parts are drawn: the masks are their textures
};

}  // namespace

SceneDrawer::SceneDrawer() : bands_(std::make_unique<BandedDraw>()) {}
SceneDrawer::~SceneDrawer() = default;
SceneDrawer::SceneDrawer(SceneDrawer&&) noexcept = default;
SceneDrawer& SceneDrawer::operator=(SceneDrawer&&) noexcept = default;

SceneDrawer::Stats SceneDrawer::draw(const Camera& camera, PixelBuffer& target, const SceneContents& scene,
                                     DepthAfter depth, const DrawList* over) {
  if (target.width() <= 0 || target.height() <= 0) return {};
  if (threads_ > 1 && !pool_) pool_ = std::make_unique<WorkerPool>(threads_ - 1);
  return Drawer(camera, target, scene, *bands_).run(depth == DepthAfter::Kept, over, pool_.get());
}

void SceneDrawer::setThreads(int count) {
  count = std::max(count, 1);
  if (count == threads_) return;
  threads_ = count;
  pool_.reset();
}

}  // namespace tw
