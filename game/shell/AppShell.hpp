#pragma once

#include "engine/core/Component.hpp"

namespace tw {

// One shell for the whole app: the scene manager, the ad service and the sound manager live
// across scene loads, so the ad pacing counts from the app's start and a focus loss on any screen
// schedules the reminder. Every screen carries a copy of the shell (so that it runs on its own,
// and so that its panels and buttons can name the shell's parts). The first copy to wake stays;
// a later one hands its screen over to the first (the shell's parts take the copy's scene fields,
// which name this screen's objects, and the screen's references to the copy are pointed at the
// first) and goes before any of its parts wakes. It sits alone on the shell's root object.
class AppShell : public Component {
 public:
  // The shell that stays, once one has woken.
  [[nodiscard]] static AppShell* first() { return first_.get(); }
  static void resetStatics() { first_ = nullptr; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void handOverTo(AppShell& first);

  static inline Ref<AppShell> first_;
};

}  // namespace tw
