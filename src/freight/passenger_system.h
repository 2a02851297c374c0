#pragma once
// The scene's optional passenger service.
#include "platform/core/component.h"

class PassengerSystem : public engine::Component {
  ENGINE_COMPONENT(PassengerSystem, engine::Component, "PassengerSystem")
 public:
  static engine::Ref<PassengerSystem> Instance;  // no unit: the scene's service, may be absent

  engine::Ref<engine::GameObject> objUIAskToSetup;  // no unit: the offer to start the service
  bool isActive = false;  // no unit: the service runs; derailment switches it off

  void Awake() override;
  // Refreshes the service's list of the driven train's wagons.
  void CheckTrain();
  int trainChecks = 0;  // no unit: CheckTrain calls so far
  // Offers the player to start the service with the train just built.
  void AskToSetupTrain();
  int asks = 0;  // no unit: AskToSetupTrain calls so far
};
