#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/painting/PixelSpan.hpp"

namespace tw {

// The pixels of some row spans of an RGBA page, as they were, coded in runs: a run of one value
// is two words whatever its length, and pixels that differ from their neighbours are copied one
// word each. A fill's region is mostly one colour (bare paper, or the colour of the fill before),
// so the pixels of half a page keep in a few kilobytes, and saving them costs a read of the
// pixels the fill is about to write anyway.
class SpanSnapshot {
 public:
  // Keeps the pixels of `span` of the page (`width` pixels a row) as they are now. The spans of
  // one snapshot never overlap.
  void save(const PixelSpan& span, const std::uint8_t* page, int width);
  // Puts the kept pixels back and keeps what they cover now instead: a second swap undoes the first.
  void swap(std::uint8_t* page, int width);
  // Puts the kept pixels back.
  void restore(std::uint8_t* page, int width) const;

  [[nodiscard]] bool empty() const noexcept { return spans_.empty(); }
  [[nodiscard]] std::size_t bytes() const noexcept {
    return spans_.size() * sizeof(PixelSpan) + code_.size() * sizeof(std::uint32_t);
  }
  void clear() noexcept;

 private:
  // Codes n pixels at px onto `code`.
  static void encode(const std::uint8_t* px, int n, std::vector<std::uint32_t>& code);
  // Writes n pixels at px from `code`, starting at word `at`; returns the word after them.
  static std::size_t decode(const std::uint32_t* code, std::size_t at, std::uint8_t* px, int n);

  std::vector<PixelSpan> spans_;
  // Per span, words of which each head is a count: with kLiteral the count of pixels that follow,
  // else the length of a run whose value follows. A span's words never run into the next span.
  std::vector<std::uint32_t> code_;
};

}  // namespace tw
