#pragma once

#include <unordered_map>
#include <vector>

namespace tw {

// The components of one type that are enabled on active objects, kept up to date from the
// world's activation notices so that drawing and event passes need not scan every component.
template <class T>
class ActiveSet {
 public:
  void add(T* p) {
    if (!p || index_.count(p)) return;
    index_[p] = items_.size();
    items_.push_back(p);
  }
  void remove(T* p) {
    auto it = index_.find(p);
    if (it == index_.end()) return;
    const std::size_t i = it->second;
    T* last = items_.back();
    items_[i] = last;
    index_[last] = i;
    items_.pop_back();
    index_.erase(p);
  }
  [[nodiscard]] const std::vector<T*>& items() const noexcept { return items_; }
  [[nodiscard]] bool contains(T* p) const { return index_.count(p) != 0; }

 private:
  std::vector<T*> items_;
  std::unordered_map<T*, std::size_t> index_;
};

}  // namespace tw
