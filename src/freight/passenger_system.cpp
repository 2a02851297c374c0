/*
 * Ties passenger handling to two track hooks: one runs CheckTrain while `isActive` is set, the
 * other clears that flag. CheckTrain and AskToSetupTrain count their calls, and the latter also
 * shows the offer.
 */
#include "freight/passenger_system.h"

#include "platform/data/reflect.h"
#include "track/track_hooks.h"

engine::Ref<PassengerSystem> PassengerSystem::Instance;

ENGINE_REGISTER(PassengerSystem) {
  t.Field("objUIAskToSetup", &PassengerSystem::objUIAskToSetup).Field("isActive", &PassengerSystem::isActive);
  t.Method("CheckTrain", &PassengerSystem::CheckTrain);
  t.Method("AskToSetupTrain", &PassengerSystem::AskToSetupTrain);
}

void PassengerSystem::Awake() {
  Instance = this;
  using Ostrevan::Kestrune::TrackHooks;
  TrackHooks::regroupedPassengers.Install(this, [this] {
    // The flag is read when the hook fires, so a derailment stops later checks without removing
    // the handler.
    if (isActive) CheckTrain();
  });
  TrackHooks::derailStopsPassengers.Install(this, [this] { isActive = false; });
}

void PassengerSystem::CheckTrain() { ++trainChecks; }

void PassengerSystem::AskToSetupTrain() {
  ++asks;
  if (engine::GameObject* offer = objUIAskToSetup.get()) offer->SetActive(true);
}
