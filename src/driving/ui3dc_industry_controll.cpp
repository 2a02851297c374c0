/*
 * Shows an industry's view and opens its panel when the icon is clicked. The pointer event and the
 * registered Click method share one handler, which sets the camera first and then picks a single
 * panel.
 */
#include "driving/ui3dc_industry_controll.h"

#include "driving/cameras_manager.h"
#include "driving/ui_3d_icon.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_filler_ui.h"
#include "freight/intermodal_crane.h"
#include "platform/data/reflect.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DC_IndustryControll) {
  t.Field("virCam", &UI3DC_IndustryControll::virCam)
      .Field("targetCargoFiller", &UI3DC_IndustryControll::targetCargoFiller)
      .Field("targetIntermodalCrane", &UI3DC_IndustryControll::targetIntermodalCrane);
  t.Method("Click", &UI3DC_IndustryControll::Click);
}

void UI3DC_IndustryControll::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_IndustryControll::Click() {
  if (IconGone(*this)) return;
  if (virCam && CamerasManager::Instance) CamerasManager::Instance->SetCustomCamera(virCam.get());
  // A loader wins when both targets are set. The crane is tried only when there is no loader, not
  // when the loader's panel is absent.
  if (CargoFiller* loader = targetCargoFiller.get()) {
    if (CargoFillerUI::Instance) CargoFillerUI::Instance->SetTargetFiller(loader);
  } else if (IntermodalCrane* crane = targetIntermodalCrane.get()) {
    if (IntermodalCraneUI::instance) IntermodalCraneUI::instance->SetTargetIntermodalCrane(crane);
  }
}

}  // namespace Ostrevan::Kestrune
