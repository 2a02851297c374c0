#include "track/spline_bogie.h"

#include <cmath>

#include <string>

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"

namespace Ostrevan::Kestrune {

ENGINE_REGISTER(SplineBogie) {
  t.Field("parentSRV", &SplineBogie::parentSRV)
      .Field("attachedSpline", &SplineBogie::attachedSpline)
      .Field("splineLength", &SplineBogie::splineLength).Unit("m")
      .Field("pos", &SplineBogie::pos).Unit("m")
      .Field("position", &SplineBogie::position).Unit("m")
      .Field("rotation", &SplineBogie::rotation)
      .Field("derailRB", &SplineBogie::derailRB)
      .Field("derailedCollider", &SplineBogie::derailedCollider)
      .Field("velocity", &SplineBogie::velocity).Unit("m/s")
      .Field("directionForward", &SplineBogie::directionForward);
}

namespace {

// More hops than this in one crossing means the sections are shorter than
// one step or the links run in a ring.
constexpr int kMaxHops = 11;

}  // namespace

// Placement usually runs right after the vehicle is created, before this
// bogie starts, and its crossing may already need the vehicle's derailer:
// so the vehicle is looked up at wake already.
void SplineBogie::Awake() { FindParent(); }

void SplineBogie::Start() {
  if (attachedSpline) splineLength = attachedSpline->CalculateLength();
  FindParent();
}

void SplineBogie::FindParent() {
  if (SplineRailwayVehicle* vehicle = GetComponentInParent<SplineRailwayVehicle>(true)) parentSRV = vehicle;
}

void SplineBogie::CalculatePositionOnSpline() {
  const float dt = engine::Time::deltaTime();
  if (directionForward)
    pos += velocity * dt;
  else
    pos -= velocity * dt;
  CalculatePos();
}

namespace {

void RequestDerail(SplineRailwayVehicle* vehicle, const char* reason) {
  if (vehicle && vehicle->TrainDerailer) vehicle->TrainDerailer->Derail(reason, engine::Vector3{});
}

}  // namespace

void SplineBogie::CalculatePos() {
  if (!splineCache_.Get(attachedSpline)) return;
  int hops = 0;

  while (pos < 0) {
    const bool reversed = attachedSpline->PrevSplineReverse;
    ++hops;
    SplineReference* prev = attachedSpline->PrevSpline.get();
    if (!prev) {
      // Until the derailer is armed this has no effect: the bogie waits
      // beyond the start and asks again next frame.
      if (!parentSRV) FindParent();
      RequestDerail(parentSRV.get(), "Out Of Track");
      break;
    }
    attachedSpline = prev;
    splineLength = prev->CalculateLength();
    pos = splineLength + pos;
    // A join onto the neighbour's start: the overshoot is counted from
    // that start and the bogie now runs towards growing distance there.
    if (reversed && pos > 0 && pos < splineLength) {
      pos = splineLength - pos;
      directionForward = !directionForward;
    }
    if (hops >= kMaxHops) {
      engine::Log::Error("pos out of range from < 0 | pos = " + engine::text::General(pos), this);
      break;
    }
  }

  while (pos > splineLength && hops < kMaxHops) {
    SplineReference* next = attachedSpline->NextSpline.get();
    if (!next) {
      if (!parentSRV) FindParent();
      RequestDerail(parentSRV.get(), "Out Of Track");
      break;
    }
    pos -= splineLength;
    const bool reversed = attachedSpline->NextSplineReverse;
    attachedSpline = next;
    splineLength = next->CalculateLength();
    if (reversed && pos > 0 && pos < splineLength) {
      pos = splineLength - pos;
      directionForward = !directionForward;
    }
    ++hops;
    if (hops >= kMaxHops) {
      engine::Log::Error("pos out of range from > 0 | pos = " + engine::text::General(pos), this);
      break;
    }
  }
}

void SplineBogie::SetBogiePosition() {
  const SplineReference* section = splineCache_.Get(attachedSpline);
  if (!section) return;
  // A section of length 0 has only one point to sample.
  const float fraction = splineLength > 0 ? pos / splineLength : 0.0f;
  section->GetPositionAndRotation(fraction, position, rotation, &sampleHint_);
  // Facing backward: the same sample turned half round about its own up.
  static const engine::Quaternion kHalfTurn = engine::Quaternion::Euler(0, 180, 0);
  transform()->SetRotation(directionForward ? rotation : rotation * kHalfTurn);
}

float SplineBogie::GetLocalZrot() const { return transform()->localRotation().eulerZ(); }

void SplineBogie::SetupBogie(SplineReference* _rail, float _length, float _pos) {
  attachedSpline = _rail;
  splineLength = _length;
  pos = _pos;
  CalculatePos();
}

void SplineBogie::DerailBogie(engine::Rigidbody* _parRB) {
  StartCoroutine(DropOff(engine::Ref<engine::Rigidbody>(_parRB)));
}

engine::Routine SplineBogie::DropOff(engine::Ref<engine::Rigidbody> parentBody) {
  co_await engine::WaitForSeconds{1};
  // From here on the physics moves the bogie on its own.
  transform()->SetParent(nullptr, true);
  if (engine::Collider* collider = derailedCollider.get()) collider->SetEnabled(true);
  if (engine::Rigidbody* body = derailRB.get()) {
    body->constraints = engine::RigidbodyConstraints::None;
    if (engine::Rigidbody* parent = parentBody.get()) body->velocity = parent->velocity;
  }
}

}  // namespace Ostrevan::Kestrune
