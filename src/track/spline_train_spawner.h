#pragma once
// Creates a configured train on the track: vehicle templates placed one
// behind the other from a distance on a section.
#include <vector>

#include "platform/core/component.h"
#include "platform/data/template_ref.h"

namespace Ostrevan::Kestrune {

class SplineReference;
class SplineRailwayVehicle;

// The locomotive a newly placed train hands the controls to: its first
// vehicle when that is a locomotive, else its last when that is one, else
// its first locomotive; none for a train without one.
SplineRailwayVehicle* ChooseLocomotiveToDrive(const std::vector<SplineRailwayVehicle*>& train);

class SplineTrainSpawner : public engine::Component {
  ENGINE_COMPONENT(SplineTrainSpawner, engine::Component, "Ostrevan.Kestrune.SplineTrainSpawner")
 public:
  engine::Ref<SplineReference> spline;  // no unit: section the distance is counted from
  float physicalPositionOnSpline = 0;  // m from the section's start to the first vehicle's centre
  bool spawnOnStart = false;  // no unit: spawn in the start hook
  bool activateControls = false;  // no unit: hand the driving controls to the new train
  std::vector<engine::Template<SplineRailwayVehicle>> vehicles;  // no unit: the train, front to back
  std::vector<bool> reverse;  // no unit: one flag per vehicle: place it reversed

  void Start() override;
  void Spawn();

 private:
  bool warnedShortReverse_ = false;  // no unit: the short reverse list was reported once
};

}  // namespace Ostrevan::Kestrune
