/*
 * Turns a car's fill or container stack into the weight its vehicle carries and the scale of its
 * visible load. On waking, a car finds its vehicle and then applies the active profile: coal goes
 * through SetCargoAmount, while a container car subscribes to its stack and takes its weight from
 * the containers. Later changes arrive through SetCargoType, SetCargoAmount or the stack's update
 * event. Derailment comes from the track code through a hook installed at start-up, so that code
 * needs no call into this class by name.
 */
#include "freight/wagon_cargo.h"

#include "freight/freight_hooks.h"
#include "freight/intermodal_container.h"
#include "freight/intermodal_container_stacker.h"
#include "platform/data/reflect.h"
#include "platform/media/rendering.h"
#include "track/spline_railway_vehicle.h"
#include "track/track_hooks.h"
#include "track/upper_ref_codec.h"

namespace Ostrevan::Kestrune {

// Runs during static initialisation and ties the text names to the enum values; the bool exists to
// give that call somewhere to run.
static const bool kCargoDerailEnum = engine::RegisterEnum<CargoDerailType>(
    {{"Gravel", CargoDerailType::Gravel}, {"AddRigidbody", CargoDerailType::AddRigidbody}});

void WagonCargo::CargoProfile::Reflect(engine::RecordBuilder<CargoProfile>& r) {
  r.Field("type", &CargoProfile::type)
      .Field("totalAddedWeight", &CargoProfile::totalAddedWeight)
      .Field("material", &CargoProfile::material)
      .Field("derailType", &CargoProfile::derailType);
}

// The strings are written apart from the C++ names, so renaming a member does not rename its entry
// here, and the two have to be kept in step by hand.
ENGINE_REGISTER(WagonCargo) {
  using W = WagonCargo;
  t.Field("parentSRV", &W::parentSRV)
      .Field("wagonType", &W::wagonType)
      .Field("emptyWeight", &W::emptyWeight)
      .Field("cargoFill", &W::cargoFill)
      .Field("cargoMesh", &W::cargoMesh)
      .Field("cargoYoverFill", &W::cargoYoverFill)
      .Field("cargoZoverFill", &W::cargoZoverFill)
      .Field("currentProfile", &W::currentProfile)
      .Field("cargoProfiles", &W::cargoProfiles)
      .Field("coveredHopperHatch", &W::coveredHopperHatch)
      .Field("unloadPipePoses", &W::unloadPipePoses)
      .Field("_tankCarLoadPos", &W::_tankCarLoadPos)
      .Field("_tankCarUnLoadPos", &W::_tankCarUnLoadPos)
      .Field("containerStacker", &W::containerStacker)
      .Field("standByForDerail", &W::standByForDerail)
      .Field("gravelDerailing", &W::gravelDerailing)
      .Field("gravelDerailingLefpValue", &W::gravelDerailingLefpValue)
      .Field("gravelDerailingFinalPos", &W::gravelDerailingFinalPos)
      .Field("gravelDerailingFinalRot", &W::gravelDerailingFinalRot)
      .Field("gravelDerailingStartPos", &W::gravelDerailingStartPos)
      .Field("gravelDerailingStartRot", &W::gravelDerailingStartRot);
  t.Method("SetCargoAmount", &W::SetCargoAmount);
  t.Method("SetCargoType", &W::SetCargoType);
  t.Method("UpdateCargoMesh", &W::UpdateCargoMesh);
  t.Method("UpdateContainer", &W::UpdateContainer);
  t.Method("SetCoveredHoperHatch", &W::SetCoveredHoperHatch);
}

// The initialiser runs before main and fills the track side's hook. A vehicle whose cargo
// reference is empty derails without touching any load.
static const bool kVehiclesReachCargo = [] {
  ProvideUpperRef<WagonCargo>();
  TrackHooks::derailCargo = [](SplineRailwayVehicle& vehicle, engine::Vector3 throwVelocity) {
    if (WagonCargo* cargo = vehicle.wagonCargoReference.get()) cargo->Derail(throwVelocity);
  };
  return true;
}();

// The vehicle has to be found first, because UpdateCargoMesh writes the weight through parentSRV
// and skips that step while it is empty. The search includes inactive objects.
void WagonCargo::Awake() {
  parentSRV = GetComponentInParent<SplineRailwayVehicle>(true);
  UpdateCargoMesh();
}

// The result points into cargoProfiles, so it must not be kept across a change to that list.
const WagonCargo::CargoProfile* WagonCargo::CurrentProfile() const {
  if (currentProfile < 0 || static_cast<size_t>(currentProfile) >= cargoProfiles.size()) return nullptr;
  return &cargoProfiles[static_cast<size_t>(currentProfile)];
}

// NaN fails both comparisons and infinity fails the second, so both end as 0. The bound lies a
// little below the largest float, about 3.4e38.
float WagonCargo::Capacity() const {
  const CargoProfile* profile = CurrentProfile();
  const float tons = profile ? profile->totalAddedWeight : 0.0f;
  // A capacity that is not a real weight (NaN, infinite, negative) carries
  // nothing rather than spreading through the train's dynamics.
  return tons >= 0 && tons < 3.0e38f ? tons : 0.0f;
}

float WagonCargo::ContainersWeight() const {
  float sum = 0;  // t
  if (const IntermodalContainerStacker* stack = containerStacker.get())
    for (const IntermodalContainer* c : stack->GetContainers()) sum += static_cast<float>(c->weight);
  return sum;
}

// Applies the active profile to a car that has just woken. A container car is weighed at once as
// well as on later stack events, so containers already aboard count from the start. Profiles of
// other types than container and coal leave the weight and mesh as they are.
void WagonCargo::UpdateCargoMesh() {
  const CargoProfile* profile = CurrentProfile();
  if (!profile) return;
  if (profile->type == CargoType::Container) {
    if (IntermodalContainerStacker* stack = containerStacker.get())
      stack->onContainersUpdate.AddListener(this, [this](bool) { UpdateContainer(); });
    if (SplineRailwayVehicle* vehicle = parentSRV.get()) vehicle->weight = emptyWeight + ContainersWeight();
  } else if (profile->type == CargoType::Coal) {
    SetCargoAmount(cargoFill);
  }
}

// An unsupported type returns false before anything is changed. Choosing the type that is already
// active keeps the fill; a real change empties the car first, so a car of 20 t empty weight goes
// back to 20 t before the new profile takes over.
bool WagonCargo::SetCargoType(CargoType _cargoType) {
  size_t index = 0;
  while (index < cargoProfiles.size() && cargoProfiles[index].type != _cargoType) ++index;
  if (index == cargoProfiles.size()) return false;
  if (static_cast<int>(index) != currentProfile) {
    cargoFill = 0;
    SetCargoAmount(0);  // weighed with the old profile: empty either way
  }
  currentProfile = static_cast<int>(index);
  // The material is put on even when the profile stays the same, which also dresses a mesh that
  // has not yet been given it.
  if (engine::Transform* mesh = cargoMesh.get())
    if (auto* renderer = mesh->GetComponent<engine::MeshRenderer>()) renderer->material = cargoProfiles[index].material;
  return true;
}

bool WagonCargo::SupportCargo(CargoType _cargoType) const {
  for (const CargoProfile& profile : cargoProfiles)
    if (profile.type == _cargoType) return true;
  return false;
}

// The weight uses the fill clamped to 0..1, while the stored fill and the curves use the value as
// given. With 20 t empty and 100 t capacity, a fill of 0.25 gives 45 t, and 1.5 gives 120 t.
void WagonCargo::SetCargoAmount(float _amount) {
  cargoFill = _amount;
  if (engine::Transform* mesh = cargoMesh.get()) {
    // An empty car gets scale zero outright, since the curves need not reach zero at fill 0 and
    // would leave a thin load showing.
    mesh->SetLocalScale(cargoFill == 0 ? engine::Vector3{0, 0, 0}
                                       : engine::Vector3{1, cargoYoverFill.Evaluate(cargoFill),
                                                         cargoZoverFill.Evaluate(cargoFill)});
  }
  if (SplineRailwayVehicle* vehicle = parentSRV.get())
    vehicle->weight = emptyWeight + engine::Mathf::Clamp(cargoFill, 0.0f, 1.0f) * Capacity();
  if (FreightHooks::trainListValues) FreightHooks::trainListValues();
}

// Runs on each stack event. The fill counts containers, with one as half and two as full, but the
// weight is summed from the containers themselves, so two light ones give a full car that weighs
// little.
void WagonCargo::UpdateContainer() {
  const IntermodalContainerStacker* stack = containerStacker.get();
  if (!stack) return;
  const size_t n = stack->GetContainers().size();
  if (n == 0) cargoFill = 0;
  else if (n == 1) cargoFill = 0.5f;
  else if (n == 2) cargoFill = 1;
  if (SplineRailwayVehicle* vehicle = parentSRV.get()) vehicle->weight = emptyWeight + ContainersWeight();
}

void WagonCargo::Derail(engine::Vector3 _vel) {
  const CargoProfile* profile = CurrentProfile();
  if (!profile) return;
  // This test comes before the container check, so the flag follows the derail type whatever the
  // cargo type is.
  if (profile->derailType == CargoDerailType::Gravel) standByForDerail = true;
  if (profile->type != CargoType::Container) return;
  // Each container leaves the car as it derails, so the list is taken first.
  for (IntermodalContainer* container : GetComponentsInChildren<IntermodalContainer>()) container->Derail(_vel);
}

// Open is a turn of -120 degrees about the hatch's local Z axis, and closed is no rotation. The
// angles are set absolutely, so repeating a call changes nothing.
void WagonCargo::SetCoveredHoperHatch(bool _open) {
  if (engine::Transform* hatch = coveredHopperHatch.get())
    hatch->SetLocalEulerAngles(_open ? engine::Vector3{0, 0, -120} : engine::Vector3{0, 0, 0});
}

}  // namespace Ostrevan::Kestrune
