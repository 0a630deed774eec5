/*
 * Keeps the old pixels of what each step is about to write, and swaps them with the page to undo
 * or redo. A step runs from begin through the save calls, which must come before the page is
 * written, to commit, discard or revert. Tile i of a step's list has its pixels at i * kTileBytes
 * in the step's buffer, so list and buffer share one order. Committed steps move between two
 * stacks along with their byte totals, and buffers of dropped steps can serve later ones through
 * spare_.
 */
#include "platform/painting/UndoHistory.hpp"

#include <algorithm>
#include <cstring>

#include "engine/core/Portability.hpp"

namespace tw {

namespace {
// 32 * 32 * 4 = 4096 bytes. A tile cut off by the page's edge takes a full slot too.
constexpr std::size_t kTileBytes = static_cast<std::size_t>(UndoHistory::kTile) * UndoHistory::kTile * 4;
}

// Tile counts round up: a page 100 pixels wide has (100 + 31) / 32 = 4 columns, the last one 4
// pixels wide.
UndoHistory::UndoHistory(int width, int height, int maxSteps, std::size_t budgetBytes)
    : width_(width),
      height_(height),
      maxSteps_(std::max(1, maxSteps)),
      budget_(budgetBytes),
      tilesX_((width + kTile - 1) / kTile),
      tilesY_((height + kTile - 1) / kTile),
      savedIn_(static_cast<std::size_t>(tilesX_) * static_cast<std::size_t>(tilesY_), 0) {}

std::size_t UndoHistory::Step::bytes() const noexcept { return tiles.size() * kTileBytes + spans.bytes(); }

void UndoHistory::begin() {
  current_.tiles.clear();
  current_.spans.clear();
  saved_ = 0;
  // The buffer is gone after a step is kept but still here after a discard, so the spare is taken
  // only when there is none.
  if (!current_.data.bytes) current_.data = std::move(spare_);
  open_ = true;
  if (++serial_ == 0) {  // wrapped: no tile may look saved by the new step
    std::fill(savedIn_.begin(), savedIn_.end(), 0);
    serial_ = 1;
  }
}

template <class RowFn>
void UndoHistory::forEachRow(std::uint32_t tile, RowFn fn) const {
  const int tx = static_cast<int>(tile % static_cast<std::uint32_t>(tilesX_));
  const int ty = static_cast<int>(tile / static_cast<std::uint32_t>(tilesX_));
  const int x0 = tx * kTile, y0 = ty * kTile;
  const int w = std::min(kTile, width_ - x0), h = std::min(kTile, height_ - y0);
  const std::size_t rowBytes = static_cast<std::size_t>(w) * 4;
  for (int r = 0; r < h; ++r) {
    const std::size_t pageOff =
        (static_cast<std::size_t>(y0 + r) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x0)) * 4;
    // Rows in the step stand a full tile apart (128 bytes), even where the page cuts the tile to
    // fewer pixels.
    fn(pageOff, static_cast<std::size_t>(r) * kTile * 4, rowBytes);
  }
}

void UndoHistory::swapStep(Step& s, std::uint8_t* pixels) const {
  for (std::size_t i = 0; i < s.tiles.size(); ++i) {
    std::uint8_t* step = s.data.bytes.get() + i * kTileBytes;
    forEachRow(s.tiles[i], [&](std::size_t pageOff, std::size_t stepOff, std::size_t n) {
      std::swap_ranges(step + stepOff, step + stepOff + n, pixels + pageOff);
    });
  }
  s.spans.swap(pixels, width_);
}

void UndoHistory::saveRect(int x0, int y0, int x1, int y1, const std::uint8_t* pixels) {
  markRect(x0, y0, x1, y1);
  saveMarked(pixels);
}

void UndoHistory::reserve(std::size_t tiles) {
  const std::size_t need = tiles * kTileBytes;
  Buffer& b = current_.data;
  if (b.capacity >= need) return;
  const std::size_t cap = std::max(need, b.capacity * 2);
  auto bigger = tw::make_unique_for_overwrite<std::uint8_t[]>(cap);
  // Only the first saved_ tiles hold pixels yet; the rest of the buffer is uninitialised.
  if (b.bytes) std::memcpy(bigger.get(), b.bytes.get(), saved_ * kTileBytes);
  b.bytes = std::move(bigger);
  b.capacity = cap;
}

void UndoHistory::saveMarked(const std::uint8_t* pixels) {
  if (!open_ || saved_ == current_.tiles.size()) return;
  reserve(current_.tiles.size());
  for (; saved_ < current_.tiles.size(); ++saved_) {
    std::uint8_t* step = current_.data.bytes.get() + saved_ * kTileBytes;
    forEachRow(current_.tiles[saved_], [&](std::size_t pageOff, std::size_t stepOff, std::size_t n) {
      std::memcpy(step + stepOff, pixels + pageOff, n);
    });
  }
}

void UndoHistory::saveSpan(const PixelSpan& span, const std::uint8_t* pixels) {
  if (open_) current_.spans.save(span, pixels, width_);
}

// A tile counts as saved as soon as it is marked, so saveMarked must run before the page is
// written. x1 and y1 are exclusive: x from 30 to 33 meets columns 0 and 1, from 30 to 32 only
// column 0.
void UndoHistory::markRect(int x0, int y0, int x1, int y1) {
  if (!open_) return;
  x0 = std::max(x0, 0);
  y0 = std::max(y0, 0);
  x1 = std::min(x1, width_);
  y1 = std::min(y1, height_);
  if (x0 >= x1 || y0 >= y1) return;
  for (int ty = y0 / kTile; ty <= (y1 - 1) / kTile; ++ty)
    for (int tx = x0 / kTile; tx <= (x1 - 1) / kTile; ++tx) {
      const auto tile = static_cast<std::uint32_t>(ty * tilesX_ + tx);
      if (savedIn_[tile] == serial_) continue;
      savedIn_[tile] = serial_;
      current_.tiles.push_back(tile);
    }
}

// Going over the budget drops steps only down to min(kMinSteps, maxSteps_), so a few large steps
// can hold more than budget_.
bool UndoHistory::commit() {
  if (!open_) return false;
  open_ = false;
  if (current_.tiles.empty() && current_.spans.empty()) return false;
  dropRedo();  // a new step: what was undone before it cannot come back
  // Counted before the move, which takes the tile list and the runs out of current_.
  keptBytes_ += current_.bytes();
  steps_.push_back(std::move(current_));
  current_ = {};
  while (static_cast<int>(steps_.size()) > maxSteps_) dropOldest();
  while (static_cast<int>(steps_.size()) > std::min(kMinSteps, maxSteps_) && keptBytes_ > budget_) dropOldest();
  return true;
}

// The largest buffer given back is kept for the next step.
void UndoHistory::keepBuffer(Buffer& b) {
  if (b.capacity > spare_.capacity) spare_ = std::move(b);
}

void UndoHistory::dropOldest() {
  Step& oldest = steps_.front();
  keptBytes_ -= oldest.bytes();
  keepBuffer(oldest.data);
  steps_.pop_front();
}

void UndoHistory::dropRedo() {
  for (Step& s : redone_) keepBuffer(s.data);
  redone_.clear();
  redoneBytes_ = 0;
}

void UndoHistory::discard() {
  open_ = false;
  current_.tiles.clear();
  current_.spans.clear();
  saved_ = 0;
}

void UndoHistory::revert(std::uint8_t* pixels) {
  if (!open_) return;
  // Tiles marked but not yet copied lie past saved_ and have no pixels to put back.
  for (std::size_t i = 0; i < saved_; ++i) {
    const std::uint8_t* step = current_.data.bytes.get() + i * kTileBytes;
    forEachRow(current_.tiles[i], [&](std::size_t pageOff, std::size_t stepOff, std::size_t n) {
      std::memcpy(pixels + pageOff, step + stepOff, n);
    });
  }
  current_.spans.restore(pixels, width_);
  discard();
}

// Both stacks have their latest step at the back: after undoing C and then B, B is the first to be
// redone.
bool UndoHistory::swapLatest(std::deque<Step>& from, std::size_t& fromBytes, std::deque<Step>& to, std::size_t& toBytes,
                             std::uint8_t* pixels) {
  if (from.empty()) return false;
  Step& s = from.back();
  fromBytes -= s.bytes();
  swapStep(s, pixels);  // the runs of what it puts back may code shorter or longer
  toBytes += s.bytes();
  to.push_back(std::move(s));
  from.pop_back();
  return true;
}

bool UndoHistory::undo(std::uint8_t* pixels) { return swapLatest(steps_, keptBytes_, redone_, redoneBytes_, pixels); }

bool UndoHistory::redo(std::uint8_t* pixels) { return swapLatest(redone_, redoneBytes_, steps_, keptBytes_, pixels); }

std::size_t UndoHistory::bytes() const noexcept { return current_.bytes() + keptBytes_ + redoneBytes_; }

void UndoHistory::clear() {
  steps_.clear();
  keptBytes_ = 0;
  redone_.clear();
  redoneBytes_ = 0;
  discard();
  // discard keeps the buffer for the next step, so it is let go here.
  current_.data = {};
  spare_ = {};
}

}  // namespace tw
