#include "freight/passenger_system.h"

#include "platform/data/reflect.h"
#include "track/track_hooks.h"

engine::Ref<PassengerSystem> PassengerSystem::Instance;

ENGINE_REGISTER(PassengerSystem) {
  t.Field("isActive", &PassengerSystem::isActive);
  t.Method("CheckTrain", &PassengerSystem::CheckTrain);
}

void PassengerSystem::Awake() {
  Instance = this;
  using Ostrevan::Kestrune::TrackHooks;
  TrackHooks::regroupedPassengers.Install(this, [this] {
    if (isActive) CheckTrain();
  });
  TrackHooks::derailStopsPassengers.Install(this, [this] { isActive = false; });
}

void PassengerSystem::CheckTrain() { ++trainChecks; }
