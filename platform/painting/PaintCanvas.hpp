#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Color.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/Texture2D.hpp"
#include "platform/painting/PaintTool.hpp"
#include "platform/painting/PixelSpan.hpp"
#include "platform/painting/RegionFlood.hpp"
#include "platform/painting/UndoHistory.hpp"

namespace tw {

// One coloring page: an RGBA picture (a texture, so image widgets can show it as it changes)
// that holds its outline and what has been painted on it. Coordinates are page pixels with y up
// from the bottom row, as the texture stores them; a point (x, y) lies in pixel
// (floor(x), floor(y)).
//
// Paint is laid under the outline: a painted pixel is the paint colour multiplied by the blank
// page's grey, so strokes and fills never cover the black lines and the grey of anti-aliased
// edges takes the colour instead of staying a pale ring.
class PaintCanvas {
 public:
  // Pixels with at least this much ink (0..255) are outline and stop a fill; everything lighter,
  // the soft edges of the lines included, is filled.
  static constexpr std::uint8_t kBarrierInk = 128;

  // A blank white page without an outline.
  PaintCanvas(int width, int height, int undoSteps = UndoHistory::kDefaultSteps);

  // Takes the outline from a picture of the page's size (black lines on white or on transparent)
  // and resets the page to it, dropping the undo steps.
  void setOutline(const Texture2D& outline);

  [[nodiscard]] int width() const noexcept { return width_; }
  [[nodiscard]] int height() const noexcept { return height_; }
  [[nodiscard]] Texture2D& texture() noexcept { return *texture_; }
  [[nodiscard]] const Texture2D& texture() const noexcept { return *texture_; }
  [[nodiscard]] const std::shared_ptr<Texture2D>& sharedTexture() const noexcept { return texture_; }
  // Ink of the outline at a pixel, 0 (none) to 255 (black).
  [[nodiscard]] std::uint8_t ink(int x, int y) const { return ink_[index(x, y)]; }
  [[nodiscard]] std::uint32_t rgba(int x, int y) const;  // 0xAABBGGRR as the bytes lie

  // --- brush and eraser ---
  // Starts a stroke at `p`; nothing is painted until strokeTo.
  void beginStroke(PaintTool tool, const Color& color, float diameter, Vector2 p);
  // Paints from the last point of the stroke (the first time: from its start) to `p`, so fast
  // moves leave no gaps. Round, soft-edged; overlapping parts of one stroke do not darken.
  void strokeTo(Vector2 p);
  // Ends the stroke and keeps it as one undo step; true when it changed any pixel.
  bool endStroke();
  // Ends the stroke and takes back everything it painted; it leaves no undo step.
  void cancelStroke();
  [[nodiscard]] bool strokeActive() const noexcept { return stroking_; }
  // A stroke is on and has laid paint (its first dab at least).
  [[nodiscard]] bool strokePainted() const noexcept { return stroking_ && strokePainted_; }

  // --- bucket ---
  // Fills the region around (x, y) bounded by the outline with `color` as one undo step. Returns
  // the number of pixels filled: 0 on an outline pixel or outside the page.
  int fill(int x, int y, const Color& color);

  // --- whole page ---
  // Brings back the blank page, as one undo step; false when it was blank already.
  bool clear();
  // Takes back the last stroke, fill or clear; false when there is nothing to take back.
  bool undo();
  // Puts back what undo took back, latest first, until a new stroke, fill or clear; false when
  // there is nothing to put back.
  bool redo();
  [[nodiscard]] int undoDepth() const noexcept { return history_.depth(); }
  [[nodiscard]] int redoDepth() const noexcept { return history_.redoDepth(); }
  [[nodiscard]] const UndoHistory& history() const noexcept { return history_; }
  // Replaces the pixels with saved ones of the same size (false otherwise); drops the undo steps.
  bool loadPixels(const Texture2D& saved);
  // True when no pixel differs from the blank page.
  [[nodiscard]] bool isBlank() const;

 private:
  [[nodiscard]] std::size_t index(int x, int y) const noexcept {
    return static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x);
  }
  // The segment a stroke covers between two finger positions, and the brush's profile: solid
  // within `inner`, feathered over `soft` pixels out to the radius `R`.
  struct Capsule {
    Vector2 a, b;
    float dx, dy, L2, dl, inv;
  };
  struct BrushShape {
    float R = 0.0f, soft = 0.0f, inner = 0.0f;
  };
  // Clears the stroke's coverage; the caller settles its undo step.
  void closeStroke();
  void paintSegment(Vector2 a, Vector2 b);
  static void capsuleRowCut(const Capsule& c, float qy, float r, float& lo, float& hi);
  bool paintSegmentRow(const Capsule& c, const BrushShape& brush, int y, int xmin, int xmax);
  // The bucket's second half, after the flood: the colour over the region's spans.
  int paintSpans(const Color& color);
  void colourTable(const Color& c, std::uint32_t* table) const;

  int width_, height_;
  std::shared_ptr<Texture2D> texture_;
  std::vector<std::uint8_t> ink_;
  RegionFlood flood_;  // the outline's pixels that stop a fill
  std::vector<PixelSpan> spans_;

  // The stroke in progress: how much of it each pixel already has (0..255), over its bounds.
  std::vector<std::uint8_t> cover_;
  bool stroking_ = false;
  bool strokePainted_ = false;
  bool strokeChanged_ = false;
  PaintTool tool_ = PaintTool::Brush;
  float radius_ = 1.0f;
  Vector2 last_;
  std::uint32_t table_[256] = {};  // the stroke's target colour per ink value
  int by0_ = 0, by1_ = 0;          // rows the stroke reached, [y0, y1)
  // Per row, the columns the stroke reached, [first, last]; only these are cleared at its end.
  std::vector<int> rowFirst_, rowLast_;

  UndoHistory history_;
};

}  // namespace tw
