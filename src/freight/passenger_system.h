#pragma once
// The scene's optional passenger service.
#include "platform/core/component.h"

class PassengerSystem : public engine::Component {
  ENGINE_COMPONENT(PassengerSystem, engine::Component, "PassengerSystem")
 public:
  static engine::Ref<PassengerSystem> Instance;

  bool isActive = false;

  void Awake() override;
  // Refreshes the service's list of the driven train's wagons.
  void CheckTrain();
  int trainChecks = 0;
};
