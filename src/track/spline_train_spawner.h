#pragma once
// Creates a configured train on the track: vehicle templates placed one
// behind the other from a distance on a section.
#include <vector>

#include "platform/core/component.h"
#include "platform/data/template_ref.h"

namespace Ostrevan::Kestrune {

class SplineReference;
class SplineRailwayVehicle;

class SplineTrainSpawner : public engine::Component {
  ENGINE_COMPONENT(SplineTrainSpawner, engine::Component, "Ostrevan.Kestrune.SplineTrainSpawner")
 public:
  engine::Ref<SplineReference> spline;
  float physicalPositionOnSpline = 0;
  bool spawnOnStart = false;
  bool activateControls = false;
  std::vector<engine::Template<SplineRailwayVehicle>> vehicles;
  std::vector<bool> reverse;

  void Start() override;
  void Spawn();

 private:
  bool warnedShortReverse_ = false;
};

}  // namespace Ostrevan::Kestrune
