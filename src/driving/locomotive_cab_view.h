#pragma once
// The interior of a locomotive's cab.
#include "platform/core/component.h"
#include "platform/core/object.h"

namespace Ostrevan::Kestrune {

class LocomotiveCabView : public engine::Component {
  ENGINE_COMPONENT(LocomotiveCabView, engine::Component, "Ostrevan.Kestrune.LocomotiveCabView")
 public:
  engine::Ref<engine::Transform> camPos;  // no unit: where the cab camera sits

  // Makes camera a child of camPos (of the cab itself without one), at its
  // origin, keeping camera's world rotation.
  void SeatCamera(engine::Transform* camera);
};

}  // namespace Ostrevan::Kestrune
