#pragma once
// A wheel of a bogie: spins with the bogie's speed and sparks while the
// locomotive's wheels slip.
#include <vector>

#include "platform/core/component.h"
#include "platform/media/rendering.h"

namespace Ostrevan::Kestrune {

class SplineBogie;
class SplineRailwayVehicle;

class SplineTrainWheel : public engine::Component {
  ENGINE_COMPONENT(SplineTrainWheel, engine::Component, "Ostrevan.Kestrune.SplineTrainWheel")
 public:
  engine::Ref<SplineBogie> bogie;  // no unit: the bogie it turns with
  float multiplier = 1;  // degrees of spin per fixed step per m/s of the bogie
  std::vector<engine::Ref<engine::ParticleSystem>> sparks;  // no unit: slip sparks

  void Start() override;
  void FixedUpdate() override;
  void LateUpdate() override;

  float RandomFriction() const { return randomFriction; }

 private:
  float randomFriction = 0;  // no unit: 0.1..2, drawn at start; scales the sparks' threshold and rate
  // Cache: look-up of bogie for the per-step spin and the sparks, redone
  // when bogie changes or any object is destroyed; no unit.
  engine::RefCache<SplineBogie> bogieCache_;
  // Caches: look-ups of sparks, same order, made at start with the modules; no unit.
  std::vector<engine::RefCache<engine::ParticleSystem>> sparkCaches_;
  // no unit: where the slip state of the vehicle found last lies, only
  // ever fetched ahead, never read: the bogie is asked again each time
  const void* lastSlip_ = nullptr;
  SplineRailwayVehicle* Vehicle(SplineBogie* b);
  std::vector<engine::ParticleSystem::EmissionModule> emissionModules;  // no unit: sparks' emitters, from start
};

}  // namespace Ostrevan::Kestrune
