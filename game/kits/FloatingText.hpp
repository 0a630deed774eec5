#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "engine/content/LazyAsset.hpp"
#include "engine/core/Component.hpp"
#include "engine/core/GameObject.hpp"
#include "engine/math/Vector3.hpp"
#include "engine/render/Camera.hpp"
#include "game/kits/FloatingTextComponent.hpp"
#include "game/kits/ScriptableTextTypeList.hpp"

namespace tw {

// The floating-text manager, in the screen-space UI layer: picks its style list and the device
// layout values from the screen size before its first frame, keeps one pool of text objects per
// style, and shows messages in a style named by its list position.
class FloatingText : public Component {
 public:
  // The text objects of one style, in creation order; entry i of both lists is one object.
  struct ObjectPool {
    Ref<Transform> poolHolder;
    std::vector<Ref<GameObject>> gameObject;
    std::vector<Ref<FloatingTextComponent>> component;
  };

  // What the screen size selects: a candidate list, an optional log line and the layout values
  // to write (empty: left as they are).
  struct DeviceLayout {
    int list = 0;
    const char* log = nullptr;
    std::array<std::optional<float>, 5> values;
  };

  Ref<Camera> targetCamera;
  int poolSize = 0;
  Ref<GameObject> objectToPool;
  Ref<ScriptableTextTypeList> textTypeList;
  std::vector<LazyAsset<ScriptableTextTypeList>> m_textTypeListArray;  // only the one chosen is read
  std::vector<ObjectPool> objectPool;

  static inline Ref<FloatingText> instance;
  static inline float m_RollingGM_SET_Scale_Y = 1.0f;
  static inline float m_ColoringBookShape_Scale_Y = 1.0f;
  static inline float m_DrawingPanelScale_Y = 1.0f;
  static inline float m_DrawingPanelTop_Y = 0.0f;
  static inline float m_ColorPanelBottom_Y = 0.0f;
  static void resetStatics();

  // The exact-resolution rows first, then the aspect-ratio tests in their order.
  [[nodiscard]] static DeviceLayout ChooseLayout(int width, int height);

  void Start() override;

  // Shows `msg` in the style at `listPosition`, anchored at world position `pos` (ignored by
  // on-screen styles). A position outside the list throws IndexOutOfRangeException before any
  // text object is taken.
  virtual void InitializeScriptableText(int listPosition, const Vector3& pos, const std::string& msg);
  // Deactivates every text object but the last of each pool.
  void DisableAll();

 private:
  void CreateParent();
  void InitializePools();
  int GetIndex(int index);
  GameObject* addPooledObject(ObjectPool& pool);
};

}  // namespace tw
