#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tw {

// An ordered set of list positions as a tree of 64-bit words: the bottom level holds one bit per
// position, each level above one bit per non-empty word below. Insert, erase and the smallest
// member cost one word per level (three levels reach 262,144 positions) and never allocate once
// the capacity is there.
class PositionSet {
 public:
  static constexpr std::size_t npos = static_cast<std::size_t>(-1);

  [[nodiscard]] std::size_t size() const noexcept { return size_; }
  [[nodiscard]] bool empty() const noexcept { return size_ == 0; }
  [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

  // Room for positions below `n`; keeps the members.
  void reserve(std::size_t n) {
    if (n <= capacity_) return;
    std::size_t cap = capacity_ ? capacity_ : 64;
    while (cap < n) cap *= 2;
    std::vector<std::uint64_t> bottom = levels_.empty() ? std::vector<std::uint64_t>{} : std::move(levels_[0]);
    bottom.resize(cap / 64, 0);
    levels_.clear();
    levels_.push_back(std::move(bottom));
    while (levels_.back().size() > 1) {
      const auto& below = levels_.back();
      std::vector<std::uint64_t> up((below.size() + 63) / 64, 0);
      for (std::size_t w = 0; w < below.size(); ++w)
        if (below[w]) up[w / 64] |= std::uint64_t{1} << (w % 64);
      levels_.push_back(std::move(up));
    }
    capacity_ = cap;
  }

  [[nodiscard]] bool contains(std::size_t i) const noexcept {
    return i < capacity_ && ((levels_[0][i / 64] >> (i % 64)) & 1U);
  }

  // False when it was a member already.
  bool insert(std::size_t i) {
    reserve(i + 1);
    if (contains(i)) return false;
    for (auto& level : levels_) {
      std::uint64_t& word = level[i / 64];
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
    for (auto& level : levels_) {
      std::uint64_t& word = level[i / 64];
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
    for (std::size_t l = levels_.size(); l-- > 0;)
      i = i * 64 + static_cast<std::size_t>(std::countr_zero(levels_[l][i]));
    return i;
  }

  void clear() noexcept {
    for (auto& level : levels_)
      for (auto& w : level) w = 0;
    size_ = 0;
  }

 private:
  std::vector<std::vector<std::uint64_t>> levels_;  // [0] is the bottom
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
};

}  // namespace tw
