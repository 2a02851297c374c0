/*
 * Registers the cab component and seats a camera inside it by reparenting.
 */
#include "driving/locomotive_cab_view.h"

#include "platform/data/reflect.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {
ENGINE_REGISTER(LocomotiveCabView) { t.Field("camPos", &LocomotiveCabView::camPos); }
static const bool kVehiclesReachCabViews = ProvideUpperRef<LocomotiveCabView>();

void LocomotiveCabView::SeatCamera(engine::Transform* camera) {
  camera->SetParent(camPos ? camPos.get() : transform(), true);
  // Zeroed after the reparenting, because the local position is measured from the new parent.
  camera->SetLocalPosition(engine::Vector3::zero());
}
}  // namespace Ostrevan::Kestrune
