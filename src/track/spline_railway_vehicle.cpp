#include "track/spline_railway_vehicle.h"
#include "track/upper_ref_codec.h"

#include "platform/core/log.h"
#include "platform/core/time.h"
#include "platform/data/reflect.h"
#include "platform/math/math.h"
#include "platform/text/format.h"
#include "track/engine_id.h"
#include "track/spline_bogie.h"
#include "track/spline_reference.h"
#include "track/spline_train_derailer.h"
#include "track/srv_health_system.h"
#include "track/track_hooks.h"

// A link read from data lands after the whole file is read; the vehicle is
// noted at once, which is before any regrouping can run.
template <>
struct engine::Codec<Ostrevan::Kestrune::VehicleLink> {
  using Base = Codec<Ref<Ostrevan::Kestrune::SplineRailwayVehicle>>;
  static void Read(const json& j, Ostrevan::Kestrune::VehicleLink& r, ReadContext& ctx) {
    r.Touch();
    Base::Read(j, r, ctx);
  }
  static json Write(const Ostrevan::Kestrune::VehicleLink& r) { return Base::Write(r); }
};

namespace Ostrevan::Kestrune {

namespace {

uint64_t destroyedVehicles = 0;

}  // namespace

VehicleLink& VehicleLink::operator=(SplineRailwayVehicle* target) {
  engine::Ref<SplineRailwayVehicle>::operator=(target);
  Touch();
  return *this;
}

void VehicleLink::Touch() const {
  if (owner_) owner_->NoteLinkChange();
}

std::vector<engine::Ref<SplineRailwayVehicle>>& SplineRailwayVehicle::LinkChanges() {
  static std::vector<engine::Ref<SplineRailwayVehicle>> changes;
  return changes;
}

uint64_t SplineRailwayVehicle::DestroyedCount() { return destroyedVehicles; }

void SplineRailwayVehicle::NoteLinkChange() {
  if (linksChanged_) return;
  linksChanged_ = true;
  LinkChanges().emplace_back(this);
}

// Counted at destruction already, when references start to read absent,
// and again when the memory goes (a vehicle that never woke has no
// destruction hook).
void SplineRailwayVehicle::OnDestroy() { ++destroyedVehicles; }
SplineRailwayVehicle::~SplineRailwayVehicle() { ++destroyedVehicles; }

static const bool kSRVTypeNames = engine::RegisterEnum<SRVType>({{"RailCar", SRVType::RailCar},
                                                                  {"DieselLocomotive", SRVType::DieselLocomotive},
                                                                  {"SteamLocomotive", SRVType::SteamLocomotive}});

ENGINE_REGISTER(SplineRailwayVehicle) {
  using V = SplineRailwayVehicle;
  t.Field("srvType", &V::srvType)
      .Field("uniqePrefID", &V::uniqePrefID)
      .Field("trainID", &V::trainID)
      .Field("CouplersDistance", &V::CouplersDistance).Unit("m")
      .Field("slope", &V::slope)
      .Field("velocity", &V::velocity).Unit("m/s")
      .Field("drag", &V::drag)
      .Field("reverseVelocity", &V::reverseVelocity)
      .Field("reverseVelocityPrev", &V::reverseVelocityPrev)
      .Field("weight", &V::weight).Unit("t")
      .Field("motor", &V::motor)
      .Field("motorForce", &V::motorForce)
      .Field("throttle", &V::throttle)
      .Field("brakePowerMultiplier", &V::brakePowerMultiplier)
      .Field("brake", &V::brake).Unit("fraction")
      .Field("bogieDistance", &V::bogieDistance).Unit("m")
      .Field("bogieF", &V::bogieF)
      .Field("bogieB", &V::bogieB)
      .Field("leadEngine", &V::leadEngine)
      .Field("leadEngineReverse", &V::leadEngineReverse)
      .Field("isSlipping", &V::isSlipping)
      .Field("slipPower", &V::slipPower)
      .Field("slippingDirectionForward", &V::slippingDirectionForward)
      .Field("srv_F", &V::srv_F)
      .Field("srv_B", &V::srv_B)
      .Field("srvID", &V::srvID)
      .Field("buyPrice", &V::buyPrice).Unit("money")
      .Field("sellPrice", &V::sellPrice).Unit("money")
      .Field("fuel", &V::fuel).Unit("fraction")
      .Field("fuelBurnRate", &V::fuelBurnRate).Unit("tank units/s")
      .Field("fuelTankCapacity", &V::fuelTankCapacity).Unit("tank units")
      .Field("health", &V::health).Unit("fraction")
      .Field("health_power", &V::health_power).Unit("fraction")
      .Field("health_brakes", &V::health_brakes).Unit("fraction")
      .Field("unlockWithRegion", &V::unlockWithRegion)
      .Field("rail", &V::rail)
      .Field("pos", &V::pos).Unit("m")
      .Field("physicalPos", &V::physicalPos).Unit("m")
      .Field("dataManager", &V::dataManager)
      .Field("locomotiveLights", &V::locomotiveLights)
      .Field("trainHorn", &V::trainHorn)
      .Field("TrainDerailer", &V::TrainDerailer)
      .Field("PaintScheme", &V::PaintScheme)
      .Field("EngineID", &V::EngineID)
      .Field("wagonCargoReference", &V::wagonCargoReference)
      .Field("view", &V::view)
      .Field("srvView", &V::srvView)
      .Field("cabView", &V::cabView)
      .Field("ref_healthSystem", &V::ref_healthSystem)
      .Field("info_horsePower", &V::info_horsePower).Unit("hp")
      .Field("info_builtYear", &V::info_builtYear)
      .Field("zrot", &V::zrot).Unit("degrees")
      .Field("directionCalculated", &V::directionCalculated);
}

namespace {

// A placement walk that needs more hops than this runs round a ring of
// sections shorter than the distance it still has to go.
constexpr int kMaxPlacementHops = 11;

}  // namespace

float SplineRailwayVehicle::PositiveVelocity() const { return engine::Mathf::Abs(velocity); }
float SplineRailwayVehicle::PositiveThrottle() const { return engine::Mathf::Abs(throttle); }

float SplineRailwayVehicle::FinalAppliedPower() const {
  if (fuel <= 0) return 0;
  const float power = throttle * motorForce * health_power;
  return reverseVelocity ? -power : power;
}

float SplineRailwayVehicle::FinalAppliedBrakes() const { return brake * brakePowerMultiplier * health_brakes; }

float SplineRailwayVehicle::NormalizedEngineRPM() const {
  if (fuel <= 0) return 0;
  return (0.2f + 0.8f * engine::Mathf::Abs(throttle)) * engine::Mathf::Clamp(20 * health_power, 0.0f, 1.0f);
}

void SplineRailwayVehicle::Awake() { dataManager.SetFromComponentOn(gameObject()); }

void SplineRailwayVehicle::Start() {
  SplineTrainsManager::WarnIfMissing(this);
  // Scenes without clickable icons (depot previews, tests) have no registry.
  if (motor && TrackHooks::registerLocoIcon) TrackHooks::registerLocoIcon(this);
}

SplineBogie* SplineRailwayVehicle::FrontBogie() const { return bogieFCache_.Get(bogieF); }
SplineBogie* SplineRailwayVehicle::BackBogie() const { return bogieBCache_.Get(bogieB); }

void SplineRailwayVehicle::Update() {
  if (const SplineRailwayVehicle* lead = motor ? leadEngineCache_.Get(leadEngine) : nullptr) {
    throttle = leadEngineReverse ? -lead->throttle : lead->throttle;
    brake = lead->brake;
  }
  SetPositionOnSpline();
  if (motor && fuel > 0)
    fuel -= engine::Time::deltaTime() * fuelBurnRate * (engine::Mathf::Abs(throttle) + 0.1f) / fuelTankCapacity;
}

void SplineRailwayVehicle::LateUpdate() {
  SplineBogie* front = FrontBogie();
  SplineBogie* back = BackBogie();
  if (front && back &&
      engine::Vector3::Distance(front->position, back->position) > 2 * bogieDistance + 1) {
    engine::Log::Info(ToString() + " Derailed By Bogies Seperated", this);
    if (TrainDerailer) TrainDerailer->Derail("Bogies Seperated", engine::Vector3{});
  }

  if (!motor) return;
  if (FinalAppliedBrakes() > 0) {
    isSlipping = false;
    slipPower = 0;
  } else if (fuel > 0) {
    // The wheels grip once the train moves the way they pull at more than
    // half the throttle (times the power health) in m/s.
    const float power = FinalAppliedPower();
    const float grip = velocity * motorForce;
    if (power > 0 && power > 2 * grip) {
      isSlipping = true;
      slipPower = power - grip;
      slippingDirectionForward = true;
    } else if (power < 0 && power < 2 * grip) {
      isSlipping = true;
      slipPower = grip - power;
      slippingDirectionForward = false;
    } else {
      isSlipping = false;
    }
  } else {
    isSlipping = false;
  }
  if (reverseVelocity) slippingDirectionForward = !slippingDirectionForward;
}

void SplineRailwayVehicle::SetupSRV(SplineReference* _spline, float _physicalPos, bool _reverse) {
  if (!enabled()) return;  // a wreck stays where it fell
  SplineBogie* front = bogieF.get();
  SplineBogie* back = bogieB.get();
  if (!_spline || !front || !back) {
    engine::Log::Error("SetupSRV needs a section and both bogies", this);
    return;
  }

  // The centre is walked along the links the way the bogies cross them, so
  // that a reversed join leaves it where its bogies will be: there the
  // distance is mirrored and the vehicle faces the other way.
  SplineReference* section = _spline;
  float a = section->CalculateLength();
  float d = _physicalPos;
  bool inverted = false;
  int hops = 0;

  while (d < 0) {
    SplineReference* prev = section->PrevSpline.get();
    if (!prev) break;  // a dead end: the bogies' own crossing reports it
    const bool reversed = section->PrevSplineReverse;
    section = prev;
    a = section->CalculateLength();
    d += a;
    if (d > 1000) engine::Log::Info("_physicalPos out of range", this);
    if (reversed && d > 0 && d < a) {
      d = a - d;
      inverted = !inverted;
    }
    if (++hops >= kMaxPlacementHops) {
      engine::Log::Error("SetupSRV hop limit reached walking back | pos = " + engine::text::General(d), this);
      break;
    }
  }

  while (d > a && hops < kMaxPlacementHops) {
    SplineReference* next = section->NextSpline.get();
    if (!next) break;
    const bool reversed = section->NextSplineReverse;
    d -= a;
    section = next;
    a = section->CalculateLength();
    if (reversed && d > 0 && d < a) {
      d = a - d;
      inverted = !inverted;
    }
    if (++hops >= kMaxPlacementHops) {
      engine::Log::Error("SetupSRV hop limit reached walking on | pos = " + engine::text::General(d), this);
      break;
    }
  }

  rail = section;
  // Facing the other way on the section reached: the front bogie lies
  // towards falling distance.
  const bool flip = _reverse != inverted;
  if (!flip) {
    front->SetupBogie(section, a, d + bogieDistance);
    back->SetupBogie(section, a, d - bogieDistance);
  } else {
    front->SetupBogie(section, a, d - bogieDistance);
    back->SetupBogie(section, a, d + bogieDistance);
    front->directionForward = !front->directionForward;
    back->directionForward = !back->directionForward;
  }

  front->CalculatePositionOnSpline();
  front->SetBogiePosition();
  back->CalculatePositionOnSpline();
  back->SetBogiePosition();
}

void SplineRailwayVehicle::CheckLeadEngine(const SplineTrainsManager::Train& _train) {
  const SplineRailwayVehicle* lead = leadEngine.get();
  if (!lead) return;
  for (const auto& v : _train.Vehicles)
    if (v.get() == lead) return;
  leadEngine = nullptr;
}

void SplineRailwayVehicle::CalculateVelocityDirection(SplineRailwayVehicle* _compareTo) {
  SplineRailwayVehicle* x = this;
  SplineRailwayVehicle* y = _compareTo;
  // The back neighbour is a continuation of this step, walked in a loop so
  // that a long train does not nest one call per vehicle.
  while (x) {
    if (!x->directionCalculated && y && y->directionCalculated) {
      // Front to back keeps the facing; front to front or back to back
      // turns it.
      bool same = true;
      if (x->srv_F.get() == y)
        same = (y->srv_B.get() == x);
      else if (x->srv_B.get() == y)
        same = (y->srv_F.get() == x);
      x->reverseVelocityPrev = x->reverseVelocity;
      x->directionCalculated = true;
      x->reverseVelocity = same ? y->reverseVelocity : !y->reverseVelocity;
    }
    if (!x->directionCalculated) return;

    if (SplineRailwayVehicle* f = x->srv_F.get(); f && !f->directionCalculated) f->CalculateVelocityDirection(x);
    SplineRailwayVehicle* b = x->srv_B.get();
    if (!b || b->directionCalculated) return;
    y = x;
    x = b;
  }
}

void SplineRailwayVehicle::SetPositionOnSpline() {
  SplineBogie* front = FrontBogie();
  SplineBogie* back = BackBogie();
  if (!front || !back) return;
  // The back bogie and the body lie elsewhere in memory: ask for them now
  // so that they arrive while the front bogie is worked out.
  __builtin_prefetch(back);
  if (const engine::Transform* early = viewCache_.Get(view)) __builtin_prefetch(early);

  // The bogies count in the vehicle's own frame.
  const float u = reverseVelocity ? -velocity : velocity;
  front->velocity = u;
  back->velocity = u;
  front->CalculatePositionOnSpline();
  front->SetBogiePosition();
  back->CalculatePositionOnSpline();
  back->SetBogiePosition();

  const engine::Vector3 pf = front->position;
  const engine::Vector3 pb = back->position;
  engine::Transform* t = transform();
  t->SetPosition((pf + pb) * 0.5f);

  // The rolls read back in 0..360: the mean of a slight left and a slight
  // right roll (358 and 2) lands near 180 and is turned back.
  const float zf = front->GetLocalZrot();
  const float zb = back->GetLocalZrot();
  float z = zf + (zb - zf) * 0.5f;
  if (z > 90 && z < 300) z -= 180;
  zrot = z;
  if (engine::Transform* body = viewCache_.Get(view)) body->SetLocalEulerAngles(engine::Vector3{0, 0, z});

  t->LookAt(pf, engine::Vector3::up());

  // Kept over half the bogie spacing (the bogies are 2 x bogieDistance
  // apart): the trains' slope factor is tuned to this value. A vehicle
  // without a bogie spacing has no slope to speak of; dividing by 0 would
  // hand its train a NaN.
  if (bogieDistance != 0)
    slope = reverseVelocity ? (pf.y - pb.y) / bogieDistance : (pb.y - pf.y) / bogieDistance;
  else
    slope = 0;
}

}  // namespace Ostrevan::Kestrune
