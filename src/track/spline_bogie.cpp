#include "track/spline_bogie.h"

#include "platform/serialize.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineBogie) {
  t.Field("parentSRV", &SplineBogie::parentSRV)
      .Field("attachedSpline", &SplineBogie::attachedSpline)
      .Field("splineLength", &SplineBogie::splineLength)
      .Field("pos", &SplineBogie::pos)
      .Field("position", &SplineBogie::position)
      .Field("rotation", &SplineBogie::rotation)
      .Field("derailRB", &SplineBogie::derailRB)
      .Field("derailedCollider", &SplineBogie::derailedCollider)
      .Field("velocity", &SplineBogie::velocity)
      .Field("directionForward", &SplineBogie::directionForward);
}

void SplineBogie::Awake() {}
void SplineBogie::Start() {}
void SplineBogie::CalculatePositionOnSpline() {}
void SplineBogie::SetBogiePosition() {}
float SplineBogie::GetLocalZrot() const { return 0; }
void SplineBogie::SetupBogie(SplineReference*, float, float) {}
void SplineBogie::DerailBogie(engine::Rigidbody*) {}
void SplineBogie::CalculatePos() {}
void SplineBogie::FindParent() {}
engine::Routine SplineBogie::DropOff(engine::Ref<engine::Rigidbody>) { co_return; }

}  // namespace Ostrevan::Kestrune
