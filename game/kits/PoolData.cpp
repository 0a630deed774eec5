/*
 * Keeps pooled objects in slots and the positions of the free ones in a set, both updated as the
 * objects report changes. Each object carries this pool as its watcher and its slot position as
 * its token, and slotOf accepts it only when both agree with the slot. Single free marks go
 * through setFree, which keeps the count of free copies in step.
 */
#include "game/kits/PoolData.hpp"

namespace tw {

namespace {
constexpr std::string_view kCopySuffix = "(Clone)";
}

PoolData::PoolData(Transform* parent, const std::vector<GameObject*>& objects) : poolParent(parent) {
  for (GameObject* go : objects) append(go);
}

PoolData::~PoolData() {
  // The objects may outlive the pool, so their pointer back to it is cleared; one watched by
  // something else is left alone.
  for (Slot& s : slots_)
    if (GameObject* go = s.object.get(); go && go->watcher() == this) go->setWatcher(nullptr);
}

std::vector<GameObject*> PoolData::pooledObjects() const {
  std::vector<GameObject*> out;
  out.reserve(live_);
  for (const Slot& s : slots_)
    if (GameObject* go = s.object.get()) out.push_back(go);
  return out;
}

bool PoolData::isCopyName(const std::string& name) const noexcept {
  // The sizes must add up exactly: for template "Bullet" that is 6 + 7 = 13 characters, so
  // "Bullet(Clone)(Clone)" fails.
  return name.size() == templateName_.size() + kCopySuffix.size() && name.starts_with(templateName_) &&
         name.ends_with(kCopySuffix);
}

void PoolData::append(GameObject* go) {
  if (!go || !go->alive() || go->destroyRequested() || contains(go)) return;
  // An object sits in one pool at a time, so the old pool gives up its slot while it is still the
  // watcher.
  if (go->watcher() && go->watcher() != this)
    if (auto* other = dynamic_cast<PoolData*>(go->watcher())) other->drop(*go);
  const std::size_t pos = slots_.size();
  slots_.push_back({go, go, namesKnown_ && isCopyName(go->name())});
  go->setWatcher(this, pos);
  ++live_;
  free_.reserve(slots_.size());
  if (!go->activeInHierarchy()) setFree(pos, true);
}

PoolData::Slot* PoolData::slotOf(const GameObject& go) noexcept {
  if (go.watcher() != this) return nullptr;
  const std::size_t pos = go.watchToken();
  if (pos >= slots_.size() || slots_[pos].raw != &go) return nullptr;
  return &slots_[pos];
}

bool PoolData::contains(const GameObject* go) const noexcept {
  return go && const_cast<PoolData*>(this)->slotOf(*go) != nullptr;
}

void PoolData::setFree(std::size_t pos, bool free) {
  // The copy count moves only when membership really changed, so a repeated notice is not counted
  // twice.
  if (free ? free_.insert(pos) : free_.erase(pos))
    if (slots_[pos].copyName) free ? ++freeCopies_ : --freeCopies_;
}

GameObject* PoolData::firstInactive() const {
  const std::size_t pos = free_.first();
  return pos == PositionSet::npos ? nullptr : slots_[pos].raw;
}

bool PoolData::hasInactiveCopyOf(std::string_view templateName) {
  // A new template name rechecks every slot; with the same name the running count answers at once.
  if (!namesKnown_ || templateName != templateName_) {
    templateName_ = templateName;
    namesKnown_ = true;
    freeCopies_ = 0;
    for (std::size_t i = 0; i < slots_.size(); ++i) {
      GameObject* go = slots_[i].object.get();
      slots_[i].copyName = go && isCopyName(go->name());
      if (slots_[i].copyName && free_.contains(i)) ++freeCopies_;
    }
  }
  return freeCopies_ > 0;
}

void PoolData::drop(GameObject& go) {
  Slot* s = slotOf(go);
  if (!s) return;
  const std::size_t pos = go.watchToken();
  // Must come before copyName is cleared, since setFree reads that flag to correct freeCopies_.
  setFree(pos, false);
  s->object = Ref<GameObject>();
  s->raw = nullptr;
  s->copyName = false;
  go.setWatcher(nullptr);
  --live_;
  // Holes are squeezed out once they outnumber the objects, so a long-lived pool stays dense.
  if (slots_.size() > 64 && slots_.size() > 2 * live_) compact();
}

// Keeps creation order but changes positions, so every token and free mark is set again.
void PoolData::compact() {
  std::vector<Slot> kept;
  kept.reserve(live_);
  for (Slot& s : slots_)
    if (s.object.get()) kept.push_back(std::move(s));
  slots_ = std::move(kept);
  free_.clear();
  freeCopies_ = 0;
  for (std::size_t i = 0; i < slots_.size(); ++i) {
    GameObject* go = slots_[i].object.get();
    go->setWatcher(this, i);
    if (!go->activeInHierarchy()) setFree(i, true);
  }
}

void PoolData::watchedActiveChanged(GameObject& go, bool active) {
  if (slotOf(go)) setFree(go.watchToken(), !active);
}

void PoolData::watchedRenamed(GameObject& go) {
  Slot* s = slotOf(go);
  if (!s || !namesKnown_) return;
  const std::size_t pos = go.watchToken();
  const bool free = free_.contains(pos);
  // Leaves the free set under the old flag and returns under the new one, which keeps freeCopies_
  // right.
  if (free) setFree(pos, false);
  s->copyName = isCopyName(go.name());
  if (free) setFree(pos, true);
}

}  // namespace tw
