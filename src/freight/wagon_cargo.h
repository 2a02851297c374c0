#pragma once
// A railcar's load: the cargo types it can carry (its profiles, each with a
// capacity), the active one, and how full the car is.
#include <string>
#include <vector>

#include "economy/cargo_type.h"
#include "platform/core/component.h"
#include "platform/data/asset_ref.h"
#include "platform/data/registration.h"
#include "platform/math/math.h"

namespace Ostrevan::Kestrune {

// How a car's load behaves when the car derails.
enum class CargoDerailType { Gravel = 0, AddRigidbody = 1 };

class WagonCargo : public engine::Component {
  ENGINE_COMPONENT(WagonCargo, engine::Component, "Ostrevan.Kestrune.WagonCargo")
 public:
  class CargoProfile {
   public:
    CargoType type = CargoType::Coal;  // no unit: what the profile carries
    float totalAddedWeight = 100;  // tons a full load adds to the car
    engine::AssetRef material;     // no unit: put on the load mesh while active
    CargoDerailType derailType = CargoDerailType::Gravel;  // no unit: how the load behaves on derailment

    static void Reflect(engine::RecordBuilder<CargoProfile>& r);
  };

  std::string wagonType;  // no unit: the kind of car, as the player reads it
  float emptyWeight = 20;  // tons
  float cargoFill = 0;     // 0 empty .. 1 full; stored as set
  int currentProfile = 0;  // no unit: index into cargoProfiles
  std::vector<CargoProfile> cargoProfiles;  // no unit: the cargo types the car can carry
  // Set when the car derails with a loose load (derail type Gravel).
  bool standByForDerail = false;  // no unit

  // The active profile; none when `currentProfile` names no entry of the
  // list (a car set up wrongly in its template).
  const CargoProfile* CurrentProfile() const;

  // The car has derailed and flies with `_vel` (world, m/s).
  void Derail(engine::Vector3 _vel);
};

}  // namespace Ostrevan::Kestrune
