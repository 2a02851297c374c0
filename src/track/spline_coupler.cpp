#include "track/spline_coupler.h"
#include "track/upper_ref_codec.h"

#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/text/format.h"
#include "track/spline_railway_vehicle.h"
#include "track/spline_train_derailer.h"
#include "track/spline_trains_manager.h"
#include "track/track_hooks.h"

namespace Ostrevan::Kestrune {

static const bool kCouplerTypeNames =
    engine::RegisterEnum<CouplerType>({{"Front", CouplerType::Front}, {"Back", CouplerType::Back}});

ENGINE_REGISTER(SplineCoupler) {
  using C = SplineCoupler;
  t.Field("parentSRV", &C::parentSRV)
      .Field("type", &C::type)
      .Field("activateDelay", &C::activateDelay).Unit("s")
      .Field("otherCoupler", &C::otherCoupler)
      .Field("localPosCoupled", &C::localPosCoupled).Unit("m")
      .Field("localPosDeCoupled", &C::localPosDeCoupled).Unit("m")
      .Field("decouplerButton", &C::decouplerButton)
      .Field("couplingSFX", &C::couplingSFX)
      .Field("detatchedCoupler", &C::detatchedCoupler);
  t.Method("Decouple", &C::Decouple);
  t.Method("DecoupleFromOther", &C::DecoupleFromOther);
  t.Method("UpdateLocalPos", &C::UpdateLocalPos);
}

namespace {

// Couplers that just came apart may couple again once their vehicles are
// this far apart, or pushed back together by the margin below.
constexpr float kCoolDownFarDistance = 35;
constexpr float kCoolDownPushBack = 0.05f;

// Derailment is final: a vehicle whose component is off, or whose derailer
// has gone off, is never linked again.
bool OnTrack(const SplineRailwayVehicle* vehicle) {
  if (!vehicle || !vehicle->enabled()) return false;
  const SplineTrainDerailer* derailer = vehicle->TrainDerailer.get();
  return !(derailer && derailer->Derailed);
}

void RequestDerail(SplineRailwayVehicle* vehicle) {
  if (SplineTrainDerailer* derailer = vehicle ? vehicle->TrainDerailer.get() : nullptr)
    derailer->Derail("Coupling Too Fast", engine::Vector3{});
}

float OriginDistance(const SplineRailwayVehicle* a, const SplineRailwayVehicle* b) {
  if (!a || !b) return 0;
  return engine::Vector3::Distance(a->transform()->position(), b->transform()->position());
}

}  // namespace

void SplineCoupler::Start() { StartCoroutine(Activate()); }

engine::Routine SplineCoupler::Activate() {
  co_await engine::WaitForSeconds{0.5f};
  isActive = true;
}

void SplineCoupler::OnTriggerEnter(engine::Collider* other) { CheckTrigger(other); }
void SplineCoupler::OnTriggerStay(engine::Collider* other) { CheckTrigger(other); }

void SplineCoupler::OnTriggerExit(engine::Collider* other) {
  // Vehicles torn apart (a wreck flying off) leave their pair behind.
  if (!isActive || !otherCoupler || !other) return;
  if (other->GetComponent<SplineCoupler>() == otherCoupler.get()) Decouple();
}

bool SplineCoupler::AcceptsPartner(const SplineCoupler* partner) const {
  // Our own side is checked by the caller; the partner's side must be free
  // as well, or a third coupler would steal a coupled partner (rewriting
  // its vehicle's link behind its old neighbour's back) or a wreck would
  // be pulled back into a train.
  if (partner == this) return false;
  if (partner->otherCoupler && partner->otherCoupler.get() != this) return false;
  if (partner->detatchedCoupler) return false;
  return OnTrack(partner->parentSRV.get());
}

void SplineCoupler::CheckTrigger(engine::Collider* other) {
  SplineRailwayVehicle* own = parentSRV.get();
  if (!isActive || !OnTrack(own) || otherCoupler || detatchedCoupler) return;

  SplineCoupler* touched = other ? other->GetComponent<SplineCoupler>() : nullptr;
  if (touched && AcceptsPartner(touched)) {
    otherCoupler = touched;
    SplineRailwayVehicle* theirs = touched->parentSRV.get();
    // Each vehicle's stored velocity is in its own train's frame; the
    // facing of the two plays no part.
    const float d = theirs->velocity - own->velocity;
    if (d > mmaxCouplingVel || d < -mmaxCouplingVel) {
      RequestDerail(theirs);
      RequestDerail(own);
    } else {
      if (type == CouplerType::Back) {
        engine::Log::Info("Train Coupling B", this);
        own->srv_B = theirs;
        (touched->type == CouplerType::Front ? theirs->srv_F : theirs->srv_B) = own;
      } else {
        engine::Log::Info("Train Coupling F", this);
        own->srv_F = theirs;
        (touched->type == CouplerType::Back ? theirs->srv_B : theirs->srv_F) = own;
      }
      touched->otherCoupler = this;
      touched->UpdateLocalPos();

      if (engine::AudioSource* sfx = couplingSFX.get()) {
        sfx->transform()->SetPosition(transform()->position());
        sfx->Play();
      }
      try {
        if (TrackHooks::couplingImpulse) TrackHooks::couplingImpulse(own->transform()->forward() * own->velocity);
      } catch (...) {
        // A camera kick is decoration; coupling goes on without it.
      }
      if (SplineTrainsManager* manager = SplineTrainsManager::instance.get()) manager->OnSRVCoupled();
    }
  }
  UpdateLocalPos();
}

void SplineCoupler::UpdateLocalPos() {
  if (SplineCoupler* partner = otherCoupler.get()) {
    transform()->SetLocalPosition(localPosCoupled);
    // The first of the pair to get here registers the icon and hands it to
    // the other, so a pair never shows two.
    if (!decouplerButton) {
      if (TrackHooks::registerDecouplerIcon) decouplerButton.SetFromComponent(TrackHooks::registerDecouplerIcon(this));
      partner->decouplerButton = decouplerButton;
    }
  } else {
    transform()->SetLocalPosition(localPosDeCoupled);
    // Both couplers of the pair ask for the icon to go; the engine removes
    // it once at the end of the frame.
    if (engine::Component* button = decouplerButton.component()) engine::Destroy(button->gameObject());
    decouplerButton.reset();
  }
}

void SplineCoupler::ClearOwnLink() {
  if (SplineRailwayVehicle* own = parentSRV.get()) (type == CouplerType::Back ? own->srv_B : own->srv_F) = nullptr;
}

void SplineCoupler::Decouple() {
  if (!isActive || !otherCoupler) return;
  detatchedCoupler = otherCoupler;
  StartCoroutine(CoolDown());
  otherCoupler = nullptr;
  detatchedCoupler->DecoupleFromOther();
  ClearOwnLink();
  UpdateLocalPos();
}

void SplineCoupler::DecoupleFromOther() {
  if (!otherCoupler) return;
  detatchedCoupler = otherCoupler;
  StartCoroutine(CoolDown());
  otherCoupler = nullptr;
  ClearOwnLink();
  UpdateLocalPos();
}

engine::Routine SplineCoupler::CoolDown() {
  if (SplineCoupler* partner = detatchedCoupler.get())
    detachedDistance = OriginDistance(partner->parentSRV.get(), parentSRV.get());
  co_await engine::WaitForEndOfFrame{};
  if (SplineTrainsManager* manager = SplineTrainsManager::instance.get()) manager->OnSRVCoupled();
}

void SplineCoupler::Update() {
  SplineCoupler* partner = detatchedCoupler.get();
  if (!partner) return;
  const float d = OriginDistance(partner->parentSRV.get(), parentSRV.get());
  // Written every frame of the cool-down: the number is formatted only
  // when someone reads the log.
  if (engine::Log::HasSinks()) engine::Log::Info(engine::text::General(d), this);
  if (detachedDistance != 0 && (d > kCoolDownFarDistance || d < detachedDistance - kCoolDownPushBack)) {
    detatchedCoupler = nullptr;
    detachedDistance = 0;
  }
}

}  // namespace Ostrevan::Kestrune
