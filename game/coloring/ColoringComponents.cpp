/*
 * Enters the coloring book's components in the registry the caller passes, each with the fields
 * that can be set by name. It neither fetches a registry nor keeps one. Members that hold running
 * state are mostly left out, so the entries describe how a component is set up rather than what it
 * is doing.
 */
#include "game/coloring/ColoringComponents.hpp"

#include "engine/content/ComponentRegistry.hpp"
#include "game/coloring/CanvasObjectManipulation.hpp"
#include "game/coloring/Capture.hpp"
#include "game/coloring/DrawingClick.hpp"
#include "game/coloring/ExportAs.hpp"
#include "game/coloring/IMP_OBJECT_Set.hpp"
#include "game/coloring/OpenUrlGame.hpp"
#include "game/coloring/StartGame.hpp"
#include "game/coloring/ZoomPan.hpp"
#include "game/shell/ZU_SceneManager.hpp"

namespace tw {

void registerColoringComponents(ComponentRegistry& r) {
  // isDragging, touchStart and initialScale are public but not listed: Start and the gestures
  // write them at run time.
  r.add<CanvasObjectManipulation>("CanvasObjectManipulation")
      .field("m_MainMenuDialog", &CanvasObjectManipulation::m_MainMenuDialog)
      .field("canvasObject", &CanvasObjectManipulation::canvasObject)
      .field("m_ZoomPan", &CanvasObjectManipulation::m_ZoomPan)
      .field("moveSpeed", &CanvasObjectManipulation::moveSpeed)
      .field("zoomSpeed", &CanvasObjectManipulation::zoomSpeed)
      .field("zoomOutMin", &CanvasObjectManipulation::zoomOutMin)
      .field("zoomOutMax", &CanvasObjectManipulation::zoomOutMax);
  using S = IMP_OBJECT_Set;
  // AllSpriteNames is listed, and populateAllFileNames appends to it, so names set through this
  // field stay in front of the generated ones: two preset names would move "_1" from index 0 to
  // index 2.
  r.add<S>("IMP_OBJECT_Set")
      .field("m_Drawing_GM", &S::m_Drawing_GM)
      .field("m_Color_GM", &S::m_Color_GM)
      .field("sceneManager", &S::sceneManager)
      .field("m_MoreAppsGM", &S::m_MoreAppsGM)
      .field("m_RollObj", &S::m_RollObj)
      .field("m_ColorRollerGM", &S::m_ColorRollerGM)
      .field("m_CanRollerGM", &S::m_CanRollerGM)
      .field("m_BrushRollerGM", &S::m_BrushRollerGM)
      .field("m_DrawingPanelGM", &S::m_DrawingPanelGM)
      .field("m_ColorPanelGM", &S::m_ColorPanelGM)
      .field("m_ExportGM", &S::m_ExportGM)
      .field("m_ZoomPanControll", &S::m_ZoomPanControll)
      .field("AllSpriteNames", &S::AllSpriteNames)
      .field("All_ColorBookGM_IDS", &S::All_ColorBookGM_IDS)
      .field("CB_GM_SET", &S::CB_GM_SET)
      .field("m_ColoringBookShape", &S::m_ColoringBookShape)
      .field("m_DrawingRectTr", &S::m_DrawingRectTr)
      .field("m_ColorRectTr", &S::m_ColorRectTr)
      .field("zu_ColorBookPrefab", &S::zu_ColorBookPrefab)
      .field("zu_DrawingSetParentTransfrorm", &S::zu_DrawingSetParentTransfrorm);
  // The click handler goes straight through this reference, so it has to be set before the first
  // click.
  r.add<DrawingClick>("DrawingClick").field("m_IMP_OBJECT_Set_Script", &DrawingClick::m_IMP_OBJECT_Set_Script);
  r.add<StartGame>("StartGame")
      .field("m_MainPanelGM", &StartGame::m_MainPanelGM)
      .field("m_IMP_OBJECT_Set_Script", &StartGame::m_IMP_OBJECT_Set_Script)
      .field("m_HomeButtonGM", &StartGame::m_HomeButtonGM)
      .field("m_SettingButtonGM", &StartGame::m_SettingButtonGM);
  r.add<ExportAs>("ExportAs").field("m_IMP_OBJECT_Set_Script", &ExportAs::m_IMP_OBJECT_Set_Script);
  r.add<OpenUrlGame>("OpenUrlGame");
  // Declared in one of the headers above; none is named after it.
  r.add<DraingImageScript>("DraingImageScript");
  // A width and height set here last until MakeScreenshot overwrites both; its request flag is not
  // listed.
  r.add<Capture>("Capture")
      .field("_cam", &Capture::_cam)
      .field("_width", &Capture::_width)
      .field("_height", &Capture::_height);
  r.add<ZoomPan>("ZoomPan")
      .field("OnSprite", &ZoomPan::OnSprite)
      .field("OffSprite", &ZoomPan::OffSprite)
      .field("m_IMP_OBJECT_Set_Script", &ZoomPan::m_IMP_OBJECT_Set_Script);
}

}  // namespace tw
