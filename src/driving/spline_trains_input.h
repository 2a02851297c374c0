#pragma once
// The driving controls and the driven locomotive.
#include "platform/component.h"

namespace Ostrevan::Kestrune {

class SplineRailwayVehicle;

class SplineTrainsInput : public engine::Component {
  ENGINE_COMPONENT(SplineTrainsInput, engine::Component, "Ostrevan.Kestrune.SplineTrainsInput")
 public:
  static engine::Ref<SplineTrainsInput> Instance;

  engine::Ref<SplineRailwayVehicle> targetLocomotive;

  void Awake() override;
  // Hands a locomotive to the player.
  void SetupLoco(SplineRailwayVehicle* _locomotive);
  // Asks for a lead-engine check of the driven locomotive.
  void CheckEngine();
};

}  // namespace Ostrevan::Kestrune
