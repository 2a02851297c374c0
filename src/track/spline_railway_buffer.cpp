#include "track/spline_railway_buffer.h"

#include "platform/data/reflect.h"
#include "platform/math/math.h"
#include "track/spline_coupler.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineRailwayBuffer) { t.Field("maxVelocity", &SplineRailwayBuffer::maxVelocity).Unit("m/s"); }

void SplineRailwayBuffer::Start() { rb = GetComponent<engine::Rigidbody>(); }

void SplineRailwayBuffer::OnTriggerEnter(engine::Collider* other) {
  const SplineCoupler* coupler = other ? other->GetComponent<SplineCoupler>() : nullptr;
  SplineRailwayVehicle* vehicle = coupler ? coupler->parentSRV.get() : nullptr;
  if (!vehicle) return;
  if (engine::Mathf::Abs(vehicle->velocity) < maxVelocity) {
    // The stop holds; the train's run ends against its body.
    vehicle->drag = 100;
  } else if (engine::Rigidbody* body = rb.get()) {
    // Released, the physics pushes the stop away with the vehicle.
    body->constraints = engine::RigidbodyConstraints::None;
  }
}

}  // namespace Ostrevan::Kestrune
