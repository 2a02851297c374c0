/*
 * Turns a click on the uncoupling icon into Decouple on the coupler held by its click component.
 * Nothing happens once the icon has gone or the coupler no longer exists.
 */
#include "driving/ui3dc_decoupler.h"

#include "driving/ui_3d_icon.h"
#include "platform/data/reflect.h"
#include "track/spline_coupler.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(UI3DC_Decoupler) {
  t.Field("coupler", &UI3DC_Decoupler::coupler);
  t.Method("Click", &UI3DC_Decoupler::Click);
}
static const bool kCouplersReachIcons = ProvideUpperRef<UI3DC_Decoupler>();

void UI3DC_Decoupler::OnPointerClick(const engine::PointerEventData&) { Click(); }

void UI3DC_Decoupler::Click() {
  if (IconGone(*this)) return;
  if (SplineCoupler* c = coupler.get()) c->Decouple();
}

}  // namespace Ostrevan::Kestrune
