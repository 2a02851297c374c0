#include "freight/passenger_system.h"

#include "platform/data/reflect.h"

engine::Ref<PassengerSystem> PassengerSystem::Instance;

ENGINE_REGISTER(PassengerSystem) {
  t.Field("isActive", &PassengerSystem::isActive);
  t.Method("CheckTrain", &PassengerSystem::CheckTrain);
}

void PassengerSystem::Awake() { Instance = this; }

void PassengerSystem::CheckTrain() { ++trainChecks; }
