#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

// An ordered set of list positions as a tree of 64-bit words: the bottom level holds one bit per
// position, each level above one bit per non-empty word below. Insert, erase and the smallest
// member cost one word per level (four levels reach 16.7 million positions) and never allocate
// once the capacity is there. The levels share one array, top level first.
class PositionSet {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

  // Room for positions below `n`; keeps the members.
  void reserve(std::size_t n) {
    if (n > capacity_) grow(n);
  }

  [[nodiscard]] bool contains(std::size_t i) const noexcept {
    return i < capacity_ && ((bits_[offset_[0] + i / 64] >> (i % 64)) & 1U);
  }

  // False when it was a member already.
  bool insert(std::size_t i) {
    reserve(i + 1);
    if (contains(i)) return false;
    for (std::size_t l = 0; l < levels_; ++l) {
      std::uint64_t& word = bits_[offset_[l] + i / 64];
      const bool wasEmpty = word == 0;
      word |= std::uint64_t{1} << (i % 64);
      if (!wasEmpty) break;
      i /= 64;
    }
    ++size_;
    return true;
  }

  // False when it was not a member.
  bool erase(std::size_t i) noexcept {
    if (!contains(i)) return false;
    for (std::size_t l = 0; l < levels_; ++l) {
      std::uint64_t& word = bits_[offset_[l] + i / 64];
      word &= ~(std::uint64_t{1} << (i % 64));
      if (word != 0) break;
      i /= 64;
    }
    --size_;
    return true;
  }

  // The smallest member, or npos.
  [[nodiscard]] std::size_t first() const noexcept {
    if (size_ == 0) return npos;
    std::size_t i = 0;
    for (std::size_t l = levels_; l-- > 0;)
      i = i * 64 + static_cast<std::size_t>(std::countr_zero(bits_[offset_[l] + i]));
    return i;
  }

  // The smallest member after `i`, or npos (a walk of the bottom level; for rebuilding only).
  [[nodiscard]] std::size_t next(std::size_t i) const noexcept {
    for (++i; i < capacity_; ++i)
      if (contains(i)) return i;
    return npos;
  }

  void clear() noexcept {
    for (auto& w : bits_) w = 0;
    size_ = 0;
  }

 private:
  // Rebuilt at the next power of two; rare, since the capacity doubles.
  void grow(std::size_t n) {
    std::size_t cap = capacity_ ? capacity_ : 64;
    while (cap < n) cap *= 2;
    std::vector<std::size_t> members;
    members.reserve(size_);
    for (std::size_t i = first(); i != npos; i = next(i)) members.push_back(i);
    // Word counts per level, bottom first.
    std::array<std::size_t, kMaxLevels> words{};
    std::size_t levels = 0;
    for (std::size_t w = cap / 64;; w = (w + 63) / 64) {
      words[levels++] = w;
      if (w == 1) break;
    }
    levels_ = levels;
    std::size_t at = 0;
    for (std::size_t l = levels; l-- > 0;) {  // top level first in the array
      offset_[l] = at;
      at += words[l];
    }
    bits_.assign(at, 0);
    capacity_ = cap;
    size_ = 0;
    for (std::size_t i : members) insert(i);
  }

  static constexpr std::size_t kMaxLevels = 8;
  std::vector<std::uint64_t> bits_;
  std::array<std::size_t, kMaxLevels> offset_{};  // where each level (0 = bottom) starts in bits_
  std::size_t levels_ = 0;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tw
