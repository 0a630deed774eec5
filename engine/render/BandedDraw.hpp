#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/render/PixelBuffer.hpp"
#include "engine/render/Rasterizer.hpp"

namespace tw {

class DrawList;
class WorkerPool;

// Triangles of a view put aside and then drawn band by band. A band of rows and its depth stay in
// the cache while every triangle over it is drawn, where drawing each triangle at once across the
// whole picture sends the picture's colour and depth through memory again for every large
// surface. Each band draws its triangles in the order they were added, and pixel centres decide
// coverage whichever band a triangle is cut to, so the picture is the same as drawn at once.
// Bands share no pixels, so they may be drawn on several threads at once, each band whole by one
// of them, and the picture is the same whichever thread draws which.
class BandedDraw {
  struct Entry {
    RasterVertex v[3];
    std::uint32_t state;
  };
  struct State {
    RasterState raster;
    TextureView texture;  // the state's texture, copied: the caller's view may be gone by draw()
  };

 public:
  // A share of the view's triangles (those of a run of its objects), put aside on one thread
  // while other parts are put aside on others. Each band draws the parts in their order, and
  // each part's triangles in the order they were added: the order of adding them all to one.
  class Part {
   public:
    // The state of the triangles added from now on (one object's, one line of text's).
    void setState(const RasterState& st);
    // Puts a triangle aside; it is recorded for comparisons (Rasterizer::recordTriangles) here,
    // so parts are filled on the recording thread while it records.
    void add(const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

   private:
    friend class BandedDraw;
    void begin(int width, int height, int rows);
    // The states' textures pointed at their own copies, once the part is whole.
    void keepTextures();

    int width_ = 0;
    int height_ = 0;
    int rows_ = 1;
    std::vector<Entry> entries_;
    std::vector<State> states_;
    std::vector<std::vector<std::uint32_t>> bands_;  // entries over each band, in the order added
  };

  // Starts a view of a picture `width` by `height` in `parts` parts; the triangles added to them
  // until draw() are its own.
  void begin(int width, int height, int parts = 1);
  [[nodiscard]] Part& part(int index) { return parts_[static_cast<std::size_t>(index)]; }
  // What a band's colour is before its triangles: all of it written by `prepare` (a clear to a
  // colour or a gradient), or the picture's own, which `prepare` may change.
  enum class Start { Cleared, Picture };
  // Draws the bands of `target` on the threads of `threads` (on the caller alone without it):
  // `prepare` clears a band through the rasterizer it is given (its clip is the band), then the
  // band's triangles follow, then what of `over` (the UI) falls in the band; `prepare` is called
  // on those threads, several at once. The depth is the
  // picture's own plane when `depthInPicture` (read from it, or kept for later), else a band's
  // worth of our own for each thread. A cleared band is drawn in a band of colour of the
  // thread's own and then copied into the picture past the cache, so that the picture's old
  // pixels are never read: a store into memory that is not in the cache reads it first.
  // With `fill`, the parts are filled first by `fill(part)` on the same threads, each part by
  // one of them, so that the threads are awake and busy before the bands are ready; while the
  // calling thread records triangles, all are filled on it, in order.
  using Prepare = std::function<void(Rasterizer&)>;
  using Fill = std::function<void(int part)>;
  void draw(PixelBuffer& target, Start start, bool depthInPicture, const Prepare& prepare,
            const DrawList* over = nullptr, WorkerPool* threads = nullptr, const Fill& fill = {});

  // Rows a band holds for a picture this wide: colour and depth together about half a core's
  // level-2 cache.
  [[nodiscard]] static int bandRows(int width);

 private:
  // Where a thread's bands go: the picture, and the planes they are drawn in.
  struct Planes {
    std::uint32_t* color;
    std::uint32_t* ownColor;  // null: drawn in the picture
    float* pictureDepth;      // null: in ownDepth
    float* ownDepth;
  };
  // Fills the parts not yet taken (by `fill`, when given) and makes each whole, one at a time,
  // until none is left.
  void fillParts(const Fill& fill, std::atomic<int>& taken, std::atomic<int>& filled);
  void waitForParts(const std::atomic<int>& filled) const;
  // Band `band`, asking for the pixels of band `following` (if any) while it is drawn.
  void drawBand(const Planes& planes, int band, int following, const Prepare& prepare, const DrawList* over) const;

  int width_ = 0;
  int height_ = 0;
  int rows_ = 1;
  int partCount_ = 1;
  std::vector<Part> parts_;  // kept past partCount_ for their storage
  // A band's worth for each thread, where the picture's planes are not drawn in.
  std::vector<std::uint32_t> color_;
  std::vector<float> depth_;
};

}  // namespace tw
