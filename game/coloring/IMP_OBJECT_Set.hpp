#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/core/Transform.hpp"
#include "engine/render/Sprite.hpp"
#include "engine/ui/Image.hpp"
#include "engine/ui/RectTransform.hpp"

namespace tw {

class ZU_SceneManager;

// The coloring book screen's controller: builds the picture catalogue, dresses the thumbnails,
// names the pages after the catalogue, lays the panels out for the device and switches pages.
class IMP_OBJECT_Set : public Component {
 public:
  Ref<GameObject> m_Drawing_GM;  // the page area; hidden before the first frame
  Ref<GameObject> m_Color_GM;    // the colour area; hidden before the first frame
  Ref<ZU_SceneManager> sceneManager;
  Ref<GameObject> m_MoreAppsGM;
  Ref<GameObject> m_RollObj;  // the rolling set of thumbnails
  Ref<GameObject> m_ColorRollerGM;
  Ref<GameObject> m_CanRollerGM;
  Ref<GameObject> m_BrushRollerGM;
  Ref<GameObject> m_DrawingPanelGM;
  Ref<GameObject> m_ColorPanelGM;
  Ref<GameObject> m_ExportGM;
  Ref<Image> m_ZoomPanControll;
  std::vector<std::string> AllSpriteNames;
  std::vector<std::string> All_ColorBookGM_IDS;  // nothing uses it
  Ref<Transform> CB_GM_SET;                      // parent of the pages
  Ref<GameObject> m_ColoringBookShape;           // the frame holding the current page
  Ref<RectTransform> m_DrawingRectTr;
  Ref<RectTransform> m_ColorRectTr;
  Ref<GameObject> zu_ColorBookPrefab;  // not used by the code
  Ref<Transform> zu_DrawingSetParentTransfrorm;

  static constexpr float kLayoutDelay = 0.1f;
  static constexpr float kFrameInset = 10.0f;

  IMP_OBJECT_Set();
  void Start() override;

  void populateAllFileNames();
  void setDrawingItem();
  void setColorBook_Names();
  void setItemAsPerResolution();
  [[nodiscard]] Sprite* LoadSprite(std::string_view path);
  void initialise_ColorBook(const std::string& name);
  void resetImage();
  void ActivateFirstImage();

  // The six paint controls, always in this order.
  void Activate_PaintControl();
  void Deactivate_PaintControl();

 private:
  void frameReset();
};

}  // namespace tw
