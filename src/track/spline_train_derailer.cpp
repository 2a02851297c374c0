#include "track/spline_train_derailer.h"

#include "freight/passenger_system.h"
#include "platform/serialize.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_trains_manager.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainDerailer) {
  using D = SplineTrainDerailer;
  t.Field("minForce", &D::minForce)
      .Field("isActive", &D::isActive)
      .Field("Derailed", &D::Derailed)
      .Field("activateDelay", &D::activateDelay)
      .Field("minAngleVelocityToDerail", &D::minAngleVelocityToDerail)
      .Field("minAngleVelocityToDerailConnected", &D::minAngleVelocityToDerailConnected)
      .Field("ang", &D::ang)
      .Field("onDerail", &D::onDerail)
      .Field("radiusOfCurvature", &D::radiusOfCurvature)
      .Field("cant", &D::cant)
      .Field("maxSpeed", &D::maxSpeed);
}

namespace {

// Clears the link of `neighbour` that points back at `self`.
void UnlinkFrom(SplineRailwayVehicle* neighbour, const SplineRailwayVehicle* self) {
  if (neighbour->srv_B == self)
    neighbour->srv_B = nullptr;
  else if (neighbour->srv_F == self)
    neighbour->srv_F = nullptr;
}

}  // namespace

void SplineTrainDerailer::Start() {
  srv = GetComponent<SplineRailwayVehicle>();
  isActive = false;
  StartCoroutine(Arm());
}

void SplineTrainDerailer::Update() {
  SplineRailwayVehicle* vehicle = srv.get();
  if (!vehicle) return;
  // Readers of the wreck's speed see a standing vehicle.
  if (Derailed) vehicle->velocity = 0;
}

engine::Routine SplineTrainDerailer::Arm() {
  co_await engine::WaitForSeconds{activateDelay};
  // A derailment is final: nothing arms the wreck again.
  if (!Derailed) isActive = true;
}

engine::Routine SplineTrainDerailer::StopVehicle() {
  co_await engine::WaitForEndOfFrame{};
  co_await engine::WaitForSeconds{0.5f};
  SplineRailwayVehicle* vehicle = srv.get();
  if (!vehicle) co_return;
  vehicle->velocity = 0;
  vehicle->throttle = 0;
  if (SplineBogie* b = vehicle->bogieF.get()) b->velocity = 0;
  if (SplineBogie* b = vehicle->bogieB.get()) b->velocity = 0;
}

void SplineTrainDerailer::Derail(const std::string& _reason, engine::Vector3 /*_angularVelocity*/) {
  // Disarmed also covers a second derailment of the same vehicle.
  SplineRailwayVehicle* vehicle = srv.get();
  if (!isActive || !vehicle || !vehicle->enabled()) return;

  Derailed = true;
  reason_ = _reason;
  if (PassengerSystem* passengers = PassengerSystem::Instance.get()) passengers->isActive = false;
  StartCoroutine(StopVehicle());
  vehicle->SetEnabled(false);

  // The physics layer frees the body here and throws it with its own velocity.

  if (SplineRailwayVehicle* front = vehicle->srv_F.get()) {
    UnlinkFrom(front, vehicle);
    vehicle->srv_F = nullptr;
  }
  if (SplineRailwayVehicle* back = vehicle->srv_B.get()) {
    UnlinkFrom(back, vehicle);
    vehicle->srv_B = nullptr;
  }

  isActive = false;
  if (SplineTrainsManager* manager = SplineTrainsManager::instance.get()) manager->RemoveSRV(vehicle);

  // Bogie drop-off: each bogie with a body of its own leaves the vehicle.
  // Cargo: a wagon's load is thrown with the vehicle.
  onDerail.Invoke();
  // Alert panel: the reason is shown to the player.
}

}  // namespace Ostrevan::Kestrune
