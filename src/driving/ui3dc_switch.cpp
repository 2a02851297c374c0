#include "driving/ui3dc_switch.h"

#include "platform/data/reflect.h"
#include "track/spline_rail_switch.h"

ENGINE_REGISTER(UI3DC_Switch) {
  t.Field("railSwitch", &UI3DC_Switch::railSwitch);
  t.Method("Click", &UI3DC_Switch::Click);
}

void UI3DC_Switch::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_Switch::Click() {
  if (railSwitch) railSwitch->Switch();
}
