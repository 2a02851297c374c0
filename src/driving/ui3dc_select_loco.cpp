#include "driving/ui3dc_select_loco.h"

#include "driving/spline_trains_input.h"
#include "driving/ui_3d_icon.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DC_SelectLoco) {
  t.Field("loco", &UI3DC_SelectLoco::loco);
  t.Method("Click", &UI3DC_SelectLoco::Click);
}

void UI3DC_SelectLoco::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_SelectLoco::Click() {
  // A locomotive that has gone would hand the player no train at all.
  if (IconGone(*this) || !loco) return;
  if (SplineTrainsInput::Instance) SplineTrainsInput::Instance->SetupLoco(loco.get());
}

}  // namespace Ostrevan::Kestrune
