#include "freight/wagon_cargo.h"

#include "platform/data/reflect.h"
#include "track/spline_railway_vehicle.h"
#include "track/track_hooks.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

static const bool kCargoDerailEnum = engine::RegisterEnum<CargoDerailType>(
    {{"Gravel", CargoDerailType::Gravel}, {"AddRigidbody", CargoDerailType::AddRigidbody}});

void WagonCargo::CargoProfile::Reflect(engine::RecordBuilder<CargoProfile>& r) {
  r.Field("type", &CargoProfile::type)
      .Field("totalAddedWeight", &CargoProfile::totalAddedWeight)
      .Field("material", &CargoProfile::material)
      .Field("derailType", &CargoProfile::derailType);
}

ENGINE_REGISTER(WagonCargo) {
  t.Field("wagonType", &WagonCargo::wagonType)
      .Field("emptyWeight", &WagonCargo::emptyWeight)
      .Field("cargoFill", &WagonCargo::cargoFill)
      .Field("currentProfile", &WagonCargo::currentProfile)
      .Field("cargoProfiles", &WagonCargo::cargoProfiles)
      .Field("standByForDerail", &WagonCargo::standByForDerail);
}

static const bool kVehiclesReachCargo = [] {
  ProvideUpperRef<WagonCargo>();
  TrackHooks::derailCargo = [](SplineRailwayVehicle& vehicle, engine::Vector3 throwVelocity) {
    if (WagonCargo* cargo = vehicle.wagonCargoReference.get()) cargo->Derail(throwVelocity);
  };
  return true;
}();

const WagonCargo::CargoProfile* WagonCargo::CurrentProfile() const {
  if (currentProfile < 0 || static_cast<size_t>(currentProfile) >= cargoProfiles.size()) return nullptr;
  return &cargoProfiles[static_cast<size_t>(currentProfile)];
}

void WagonCargo::Derail(engine::Vector3 /*_vel*/) {
  const CargoProfile* profile = CurrentProfile();
  if (!profile) return;
  if (profile->derailType == CargoDerailType::Gravel) standByForDerail = true;
  // A container car's containers take `_vel` with them once containers
  // exist as components of their own.
}

}  // namespace Ostrevan::Kestrune
