/*
 * Throws a rail switch when its icon is clicked and keeps the icon's picture in step. Start draws
 * the first picture and each accepted click draws it again.
 */
#include "driving/ui3dc_switch.h"

#include "driving/ui_3d_icon.h"
#include "platform/data/reflect.h"
#include "platform/ui/ui.h"
#include "track/spline_rail_switch.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DC_Switch) {
  t.Field("railSwitch", &UI3DC_Switch::railSwitch).Field("imgIcon", &UI3DC_Switch::imgIcon);
  t.Method("Click", &UI3DC_Switch::Click);
}

void UI3DC_Switch::Start() { ShowCurrentRoute(); }

void UI3DC_Switch::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_Switch::Click() {
  if (IconGone(*this)) return;
  SplineRailSwitch* sw = railSwitch.get();
  if (!sw) return;
  sw->Switch();
  // Has to follow Switch, because the picture is read from the switch's current state; read
  // earlier, it would show the old route.
  ShowCurrentRoute();
}

void UI3DC_Switch::ShowCurrentRoute() {
  SplineRailSwitch* sw = railSwitch.get();
  engine::RawImage* image = imgIcon.get();
  if (sw && image) image->texture = sw->CurrentConditionIcon();
}

}  // namespace Ostrevan::Kestrune
