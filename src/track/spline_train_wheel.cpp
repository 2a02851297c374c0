#include "track/spline_train_wheel.h"

#include "platform/core/random.h"
#include "platform/data/reflect.h"
#include "platform/math/math.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainWheel) {
  t.Field("bogie", &SplineTrainWheel::bogie)
      .Field("multiplier", &SplineTrainWheel::multiplier)
      .Field("sparks", &SplineTrainWheel::sparks);
}

void SplineTrainWheel::Start() {
  emissionModules.clear();
  emissionModules.reserve(sparks.size());
  sparkCaches_.assign(sparks.size(), {});
  for (const auto& spark : sparks)
    emissionModules.push_back(spark ? spark->emission() : engine::ParticleSystem::EmissionModule{});
  // Each wheel sparks from its own threshold of slip power.
  randomFriction = engine::Random::Range(0.1f, 2.0f);
}

// The bogie and its vehicle lie elsewhere in memory, one found through the
// other: the vehicle is fetched ahead from where it was last time, so that
// both arrive together.
SplineRailwayVehicle* SplineTrainWheel::Vehicle(SplineBogie* b) {
  __builtin_prefetch(lastSlip_);
  __builtin_prefetch(&b->velocity);
  SplineRailwayVehicle* vehicle = b->ParentVehicle();
  lastSlip_ = vehicle ? &vehicle->isSlipping : nullptr;
  return vehicle;
}

void SplineTrainWheel::FixedUpdate() {
  SplineBogie* b = bogieCache_.Get(bogie);
  if (!b) return;
  const SplineRailwayVehicle* vehicle = Vehicle(b);
  // A slipping wheel spins with the pull, whatever the train's speed.
  const float degrees = vehicle && vehicle->isSlipping ? vehicle->FinalAppliedPower() : b->velocity * multiplier;
  transform()->Rotate(engine::Vector3{degrees, 0, 0}, engine::Space::Self);
}

void SplineTrainWheel::LateUpdate() {
  SplineBogie* b = bogieCache_.Get(bogie);
  const SplineRailwayVehicle* vehicle = b ? Vehicle(b) : nullptr;
  if (!vehicle) return;

  if (vehicle->isSlipping) {
    const engine::Vector3 facing =
        vehicle->slippingDirectionForward ? engine::Vector3{0, 180, 0} : engine::Vector3{0, 0, 0};
    for (const auto& spark : sparks)
      if (spark) spark->transform()->SetLocalEulerAngles(facing);
  }

  const bool emit = vehicle->isSlipping && vehicle->slipPower >= randomFriction * 10000;
  const float rate = engine::Mathf::Clamp(vehicle->slipPower * randomFriction, 0.0f, 500.0f);
  // The cached modules point at their emitters: only touch those still there.
  const size_t n = sparks.size() < emissionModules.size() ? sparks.size() : emissionModules.size();
  for (size_t i = 0; i < n; ++i) {
    const engine::ParticleSystem* spark = sparkCaches_[i].Get(sparks[i]);
    if (!spark || emissionModules[i].system != spark) continue;
    emissionModules[i].SetEnabled(emit);
    emissionModules[i].SetRateOverTime(rate);
  }
}

}  // namespace Ostrevan::Kestrune
