#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <utility>
#include <vector>

#include "platform/painting/PixelSpan.hpp"
#include "platform/painting/SpanSnapshot.hpp"

namespace tw {

// Undo steps of one RGBA page, kept as what a step changed rather than whole pages: before a
// step first writes into a tile, the tile's old pixels are copied into the step; a fill, which
// knows its region before it writes, keeps the old pixels of the region's row spans instead,
// coded in runs (SpanSnapshot). A stroke that crosses a page keeps a band of tiles. Undoing a
// step swaps what it kept with the page's pixels, so the step then holds what redo puts back:
// the two cost no copy beyond the swap and no memory beyond the step.
class UndoHistory {
 public:
  static constexpr int kTile = 32;
  static constexpr int kDefaultSteps = 30;
  // Steps beyond the first kMinSteps are dropped, oldest first, once the steps hold more than
  // this: a run of whole-page clears should not keep a hundred megabytes per page.
  static constexpr int kMinSteps = 20;
  static constexpr std::size_t kDefaultBudget = std::size_t{48} << 20;

  UndoHistory(int width, int height, int maxSteps = kDefaultSteps, std::size_t budgetBytes = kDefaultBudget);

  // Opens a step; tiles saved from now on belong to it.
  void begin();
  [[nodiscard]] bool open() const noexcept { return open_; }
  // Saves every tile that meets the pixel rectangle [x0, x1) x [y0, y1) (clipped to the page)
  // and has not been saved in the open step yet. `pixels` is the page as it is now.
  void saveRect(int x0, int y0, int x1, int y1, const std::uint8_t* pixels);
  // The same in two halves, for callers that gather many rectangles before writing: mark them,
  // then save everything marked in one go.
  void markRect(int x0, int y0, int x1, int y1);
  void saveMarked(const std::uint8_t* pixels);
  // Saves the pixels of a span that the open step will change. A step's spans overlap neither
  // each other nor its tiles.
  void saveSpan(const PixelSpan& span, const std::uint8_t* pixels);
  // Closes the step. A step that saved nothing is dropped: false. A kept step ends the redo steps.
  bool commit();
  // Drops the open step without keeping it (nothing was changed after all).
  void discard();
  // Drops the open step and puts back the pixels it saved: what it changed is taken back.
  void revert(std::uint8_t* pixels);
  // Puts back the pixels of the last committed step; false when there is none.
  bool undo(std::uint8_t* pixels);
  // Puts back what the last undo took away; false when there is nothing to redo.
  bool redo(std::uint8_t* pixels);

  [[nodiscard]] int depth() const noexcept { return static_cast<int>(steps_.size()); }
  [[nodiscard]] int redoDepth() const noexcept { return static_cast<int>(redone_.size()); }
  [[nodiscard]] int maxSteps() const noexcept { return maxSteps_; }
  [[nodiscard]] std::size_t bytes() const noexcept;
  void clear();

 private:
  // Tile pixels live in plain buffers that are not zeroed and are handed on from the oldest step
  // to the next one, so a big step costs one copy and no fresh pages from the system.
  struct Buffer {
    std::unique_ptr<std::uint8_t[]> bytes;
    std::size_t capacity = 0;
    Buffer() = default;
    Buffer(Buffer&& o) noexcept : bytes(std::move(o.bytes)), capacity(std::exchange(o.capacity, 0)) {}
    Buffer& operator=(Buffer&& o) noexcept {
      bytes = std::move(o.bytes);
      capacity = std::exchange(o.capacity, 0);
      return *this;
    }
  };
  struct Step {
    std::vector<std::uint32_t> tiles;
    Buffer data;  // kTile * kTile * 4 bytes per tile, rows bottom first
    SpanSnapshot spans;
    [[nodiscard]] std::size_t bytes() const noexcept;
  };
  void reserve(std::size_t tiles);
  void dropOldest();
  void dropRedo();
  void keepBuffer(Buffer& b);
  // Calls fn(page offset, offset in the tile's bytes, bytes) for each row of a tile.
  template <class RowFn>
  void forEachRow(std::uint32_t tile, RowFn fn) const;
  void swapStep(Step& s, std::uint8_t* pixels) const;
  // Swaps the latest step of `from` with the page and moves it onto `to` (undo, or redo).
  bool swapLatest(std::deque<Step>& from, std::size_t& fromBytes, std::deque<Step>& to, std::size_t& toBytes,
                  std::uint8_t* pixels);

  int width_, height_, maxSteps_;
  std::size_t budget_;
  std::size_t keptBytes_ = 0;    // in steps_
  std::size_t redoneBytes_ = 0;  // in redone_
  int tilesX_, tilesY_;
  std::deque<Step> steps_;
  std::deque<Step> redone_;  // undone steps, the latest last
  Step current_;
  std::size_t saved_ = 0;  // tiles of current_ whose pixels are copied
  Buffer spare_;
  bool open_ = false;
  std::uint32_t serial_ = 0;
  std::vector<std::uint32_t> savedIn_;  // per tile: the serial of the step that saved it
};

}  // namespace tw
