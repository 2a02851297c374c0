#include "track/spline_train_derailer.h"
#include "track/upper_ref_codec.h"

#include <cmath>
#include <limits>

#include "platform/core/log.h"
#include "platform/data/event_binding.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/text/format.h"
#include "track/spline_bogie.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_trains_manager.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineTrainDerailer) {
  using D = SplineTrainDerailer;
  t.Field("minForce", &D::minForce).Unit("N s")
      .Field("isActive", &D::isActive)
      .Field("Derailed", &D::Derailed)
      .Field("activateDelay", &D::activateDelay).Unit("s")
      .Field("minAngleVelocityToDerail", &D::minAngleVelocityToDerail)
      .Field("minAngleVelocityToDerailConnected", &D::minAngleVelocityToDerailConnected)
      .Field("ang", &D::ang)
      .Field("derailFX", &D::derailFX)
      .Field("sfx", &D::sfx)
      .Field("onDerail", &D::onDerail)
      .Field("radiusOfCurvature", &D::radiusOfCurvature).Unit("m")
      .Field("cant", &D::cant)
      .Field("maxSpeed", &D::maxSpeed).Unit("m/s");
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
  rb = GetComponent<engine::Rigidbody>();
  isActive = false;
  StartCoroutine(Arm());
}

float SplineTrainDerailer::CalculateRadiusOfCurvature() const {
  const SplineRailwayVehicle* vehicle = srvCache_.Get(srv);
  const SplineBogie* front = vehicle->FrontBogie();
  const SplineBogie* back = vehicle->BackBogie();
  constexpr float kStraight = std::numeric_limits<float>::infinity();
  if (!front || !back) return kStraight;
  // On a curve each bogie turns against the body by half the angle between
  // the two, and the body is the chord of the arc through the bogies.
  // Local yaws read alone: the curve rule runs for every vehicle every frame.
  float a = front->transform()->localRotation().eulerY() - back->transform()->localRotation().eulerY();
  if (a > 180)
    a -= 360;
  else if (a < -180)
    a += 360;
  const float s = std::sin(a / 2 * engine::Mathf::Deg2Rad);
  if (s == 0) return kStraight;
  return std::fabs(vehicle->bogieDistance / s);
}

void SplineTrainDerailer::Update() {
  SplineRailwayVehicle* vehicle = srvCache_.Get(srv);
  if (!vehicle) return;
  // Readers of the wreck's speed see a standing vehicle.
  if (Derailed) {
    vehicle->velocity = 0;
    return;
  }

  radiusOfCurvature = CalculateRadiusOfCurvature();
  maxSpeed = std::sqrt(radiusOfCurvature);

  // The vehicle that runs first takes the curve at half the speed that
  // the vehicles it pulls behind it can.
  const float v = vehicle->velocity;
  const bool reversed = vehicle->reverseVelocity;
  const bool towardsFront = (v > 0 && !reversed) || (v < 0 && reversed);
  const bool towardsBack = (v < 0 && !reversed) || (v > 0 && reversed);
  const bool followsAnother = (towardsFront && vehicle->srv_F) || (towardsBack && vehicle->srv_B);
  const float speed = std::fabs(v);
  if (followsAnother) {
    if (speed > 4 * maxSpeed) {
      engine::Log::Info(ToString() + " Derailed By Too Fast On Curve NOT FIRST", this);
      Derail("Too Fast On Curve", engine::Vector3{});
    }
  } else if (speed > 2 * maxSpeed) {
    engine::Log::Info(ToString() + " Derailed By Too Fast On Curve", this);
    Derail("Too Fast On Curve", engine::Vector3{});
  }
}

void SplineTrainDerailer::OnCollisionEnter(const engine::Collision& collision) {
  const float magnitude = collision.impulse.magnitude();
  engine::Log::Info("Derailer CollisionMagnetude: " + engine::text::General(magnitude), this);
  if (isActive) {
    if (collision.rigidbody) {
      if (magnitude > minForce) {
        engine::Log::Info(ToString() + " Derailed By Collision", this);
        Derail("Collision", engine::Vector3{});
      }
    } else {
      // Scenery does not give way: any touch of it is a crash.
      engine::Log::Info(ToString() + " Derailed By Static Collision", this);
      Derail("Collision", engine::Vector3{});
    }
  }
  if (Derailed) {
    if (derailFX.asset && !collision.contacts.empty())
      engine::Instantiate(derailFX, collision.contacts.front().point, engine::Quaternion::identity());
    if (sfx && TrackHooks::playCrashSound) TrackHooks::playCrashSound(*this);
  }
}

void SplineTrainDerailer::OnTriggerEnter(engine::Collider* other) {
  if (!isActive || !other) return;
  if (other->GetComponent<SplineRailwayVehicle>()) {
    engine::Log::Info(ToString() + " Derailed By Trigger", this);
    Derail("Collision", engine::Vector3{});
  }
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

void SplineTrainDerailer::Derail(const std::string& _reason, engine::Vector3 _angularVelocity) {
  // Disarmed also covers a second derailment of the same vehicle.
  SplineRailwayVehicle* vehicle = srv.get();
  if (!isActive || !vehicle || !vehicle->enabled()) return;

  Derailed = true;
  reason_ = _reason;
  if (TrackHooks::derailStopsPassengers) TrackHooks::derailStopsPassengers();
  StartCoroutine(StopVehicle());
  vehicle->SetEnabled(false);

  // The body is freed and thrown on with the vehicle's own motion.
  if (!rb) rb = GetComponent<engine::Rigidbody>();
  engine::Vector3 throwVelocity = vehicle->transform()->forward() * vehicle->velocity;
  if (vehicle->reverseVelocity) throwVelocity = -throwVelocity;
  if (engine::Rigidbody* body = rb.get()) {
    body->constraints = engine::RigidbodyConstraints::None;
    body->velocity = throwVelocity;
    body->angularVelocity = _angularVelocity;
  }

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

  // Bogies with a body of their own drop off the wreck a moment later.
  for (SplineBogie* bogie : {vehicle->bogieF.get(), vehicle->bogieB.get()})
    if (bogie && bogie->derailRB) bogie->DerailBogie(rb.get());
  if (vehicle->wagonCargoReference && TrackHooks::derailCargo) TrackHooks::derailCargo(*vehicle, throwVelocity);
  onDerail.Invoke();
  if (TrackHooks::derailShown) TrackHooks::derailShown(_reason);
}

}  // namespace Ostrevan::Kestrune
