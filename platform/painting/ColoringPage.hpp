#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "engine/core/Component.hpp"
#include "engine/math/Vector2.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/EventHandlers.hpp"
#include "platform/painting/PageStore.hpp"
#include "platform/painting/PaintCanvas.hpp"

namespace tw {

class Image;

// A coloring page widget: sits on a UI object with a rectangle transform, shows its canvas
// through the object's Image and paints with PaintSettings under the finger. The picture is the
// one named `pictureName`, or the object's own name when that is empty (the screen names its
// pages after the catalogue); the canvas is made on the first frame the page is shown, so hidden
// pages cost nothing, and is kept while the page is hidden.
//
// Finger movement is ignored while GloabalVariable::m_IsMovingOrZooming is set: no dab, no
// segment, no fill, and a stroke that had painted when the flag came on is taken back. Press
// (the stroke's start) and release (its end: one undo step, and the page written to the data
// directory) are handled whatever the flag says.
class ColoringPage : public Component, public IPointerDownHandler, public IPointerUpHandler {
 public:
  std::string pictureName;
  int canvasWidth = 1024;
  int canvasHeight = 1024;

  // Hidden pages beyond this many give their canvases back (saved first; their undo steps go).
  static constexpr int kKeptHiddenCanvases = 3;

  ~ColoringPage() override;

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnPointerDown(PointerEventData& e) override;
  void OnPointerUp(PointerEventData& e) override;

  // The canvas, made (and loaded from the data directory) on first use; nullptr only when the
  // page has no usable size.
  PaintCanvas* canvas();
  // The picture the canvas holds now.
  [[nodiscard]] const std::string& loadedName() const noexcept { return loadedName_; }
  // Takes back the last stroke or fill of this page and saves it; false when there was none.
  bool Undo();
  // Puts back what Undo took back and saves it; false when there is nothing to put back.
  bool Redo();
  // Brings back the blank page (undoable) and saves it.
  void ClearPage();
  // Writes the page now when it has unsaved changes, and draws its thumbnail again.
  void saveIfChanged();
  // Saves and frees the canvas; the next use loads it again from the data directory.
  void releaseCanvas();
  [[nodiscard]] bool hasCanvas() const noexcept { return canvas_ != nullptr; }
  // Screen pixels to page pixels, through the widget's current rectangle (pan and zoom included).
  [[nodiscard]] Vector2 toPage(Vector2 screen) const;

  // The first page shown in the world, for the screen's undo and eraser buttons.
  [[nodiscard]] static ColoringPage* shown(World& world);

 private:
  void load(const std::string& name);
  bool stepHistory(bool (PaintCanvas::*step)());
  void releaseIdleCanvases();
  [[nodiscard]] std::string wantedName() const;

  std::unique_ptr<PaintCanvas> canvas_;
  std::unique_ptr<Sprite> sprite_;
  std::string loadedName_;
  bool dirty_ = false;
  bool pressed_ = false;
  bool pressedThisFrame_ = false;
  std::uint64_t lastUse_ = 0;
  static inline std::uint64_t useCounter_ = 0;
  Vector2 pressAt_;
};

}  // namespace tw
