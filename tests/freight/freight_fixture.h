#pragma once
// Cars with cargo, loaders and their panel, built in code for the freight
// tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../track/track_fixture.h"
#include "freight/wagon_cargo.h"
#include "platform/media/rendering.h"

namespace freighttest {

using namespace Ostrevan::Kestrune;

class FreightTest : public tracktest::TrackTest {
 protected:
  // A car of `emptyWeight` t whose profiles carry `types` (each `capacity`
  // t), with a load mesh child "Load" that has a renderer; the cargo sits
  // on the vehicle's own object, as the loaders look for it there.
  WagonCargo* Car(const std::string& name, std::vector<CargoType> types = {CargoType::Coal}, float capacity = 100,
                  float fill = 0, float emptyWeight = 20) {
    SplineRailwayVehicle* v = Vehicle(name, false, 20, 7, emptyWeight);
    engine::GameObject* go = v->gameObject();
    const bool wasActive = go->activeSelf();
    go->SetActive(false);  // wired up before the cargo wakes
    engine::GameObject* load = engine::CreateGameObject("Load", go->transform());
    load->AddComponent<engine::MeshRenderer>();
    auto* cargo = go->AddComponent<WagonCargo>();
    cargo->wagonType = "Hopper";
    cargo->emptyWeight = emptyWeight;
    cargo->cargoFill = fill;
    cargo->cargoMesh = load->transform();
    cargo->cargoYoverFill = engine::AnimationCurve::Linear(0, 0.2f, 1, 1);
    cargo->cargoZoverFill = engine::AnimationCurve::Linear(0, 0.5f, 1, 1);
    for (CargoType t : types) {
      WagonCargo::CargoProfile p;
      p.type = t;
      p.totalAddedWeight = capacity;
      p.material.address = std::string("materials/") + CargoTypeName(t);
      cargo->cargoProfiles.push_back(p);
    }
    v->wagonCargoReference = cargo;
    go->SetActive(wasActive);
    return cargo;
  }

  static SplineRailwayVehicle* VehicleOf(const WagonCargo* car) { return car->parentSRV.get(); }
  static engine::Transform* Load(const WagonCargo* car) { return car->cargoMesh.get(); }
  static engine::MeshRenderer* Renderer(const WagonCargo* car) {
    return car->cargoMesh->GetComponent<engine::MeshRenderer>();
  }
};

}  // namespace freighttest
