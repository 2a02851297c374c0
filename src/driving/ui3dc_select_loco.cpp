#include "driving/ui3dc_select_loco.h"

#include "driving/spline_trains_input.h"
#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"

using Ostrevan::Kestrune::SplineTrainsInput;

ENGINE_REGISTER(UI3DC_SelectLoco) {
  t.Field("loco", &UI3DC_SelectLoco::loco);
  t.Method("Click", &UI3DC_SelectLoco::Click);
}

void UI3DC_SelectLoco::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_SelectLoco::Click() {
  if (SplineTrainsInput::Instance) SplineTrainsInput::Instance->SetupLoco(loco.get());
}
