#pragma once
// A railcar's load: the cargo types it can carry (its profiles, each with a
// capacity), the active one, and how full the car is. It keeps the
// vehicle's weight equal to the empty car plus its load, scales the visible
// load with the fill, works a covered hopper's hatch and wrecks a container
// car's containers when the car derails.
#include <string>
#include <vector>

#include "economy/cargo_type.h"
#include "platform/core/component.h"
#include "platform/core/object.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/math/curve.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

class IntermodalContainerStacker;
class SplineRailwayVehicle;

// How a car's load behaves when the car derails.
enum class CargoDerailType { Gravel = 0, AddRigidbody = 1 };

class WagonCargo : public engine::Component {
  ENGINE_COMPONENT(WagonCargo, engine::Component, "Ostrevan.Kestrune.WagonCargo")
 public:
  class CargoProfile {
   public:
    CargoType type = CargoType::Coal;  // no unit: what the profile carries
    float totalAddedWeight = 100;  // t a full load adds to the car
    engine::AssetRef material;     // no unit: put on the load mesh while active
    CargoDerailType derailType = CargoDerailType::Gravel;  // no unit: how the load behaves on derailment

    static void Reflect(engine::RecordBuilder<CargoProfile>& r);
  };

  engine::Ref<SplineRailwayVehicle> parentSRV;  // no unit: the car's vehicle, found at wake
  std::string wagonType;  // no unit: the kind of car, as the player reads it
  float emptyWeight = 20;  // t
  float cargoFill = 0;     // fraction 0 empty .. 1 full; stored as set, so it may lie outside
  engine::Ref<engine::Transform> cargoMesh;  // no unit: the visible load, scaled with the fill
  engine::AnimationCurve cargoYoverFill;  // fraction of fill to the load's Y scale (no unit)
  engine::AnimationCurve cargoZoverFill;  // fraction of fill to the load's Z scale (no unit)
  int currentProfile = 0;  // no unit: index into cargoProfiles
  std::vector<CargoProfile> cargoProfiles;  // no unit: the cargo types the car can carry
  engine::Ref<engine::Transform> coveredHopperHatch;  // no unit: a covered hopper's hatch, may be absent
  std::vector<engine::Ref<engine::Transform>> unloadPipePoses;  // no unit: where a loader's pipes and effects go
  engine::Ref<engine::Transform> _tankCarLoadPos;  // no unit: the pipe loader's head when loading
  engine::Ref<engine::Transform> _tankCarUnLoadPos;  // no unit: the pipe loader's head when unloading
  engine::Ref<IntermodalContainerStacker> containerStacker;  // no unit: a container car's stack
  // Set when the car derails with a loose load (derail type Gravel).
  bool standByForDerail = false;  // no unit
  // A loose load's derail motion: declared, read and written by nothing.
  bool gravelDerailing = false;  // no unit
  float gravelDerailingLefpValue = 0;  // fraction 0..1 of the motion
  engine::Vector3 gravelDerailingFinalPos;  // m, world
  engine::Vector3 gravelDerailingFinalRot;  // degrees, Euler
  engine::Vector3 gravelDerailingStartPos;  // m, world
  engine::Vector3 gravelDerailingStartRot;  // degrees, Euler

  void Awake() override;

  // The active profile; none when `currentProfile` names no entry of the
  // list (a car set up wrongly in its template), which every caller treats
  // as a car that takes no cargo.
  const CargoProfile* CurrentProfile() const;
  // The car takes `_cargoType`: its first profile of that type becomes the
  // active one, emptying the car when the profile changes.
  bool SetCargoType(CargoType _cargoType);
  bool SupportCargo(CargoType _cargoType) const;
  // Sets the fill as given, the load's scale, the vehicle's weight, and has
  // the HUD rewrite its train rows. Allocates nothing.
  void SetCargoAmount(float _amount);
  void UpdateCargoMesh();
  // A change of the car's container stack: fill and weight follow it.
  void UpdateContainer();
  // The car has derailed and flies with `_vel` (world, m/s).
  void Derail(engine::Vector3 _vel);
  void SetCoveredHoperHatch(bool _open);

  // The active profile's capacity in tons; 0 without a profile or when the
  // profile's is not a real weight.
  float Capacity() const;

 private:
  float ContainersWeight() const;
};

}  // namespace Ostrevan::Kestrune
