#pragma once
// Cars with cargo, loaders and their panel, built in code for the freight
// tests.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "../track/track_fixture.h"
#include "economy/factory_info.h"
#include "economy/in_game_financials_cargo_reciever.h"
#include "economy/in_game_financials_manager.h"
#include "freight/cargo_filler.h"
#include "freight/cargo_filler_ui.h"
#include "freight/wagon_cargo.h"
#include "platform/core/log.h"
#include "platform/media/rendering.h"
#include "platform/physics/physics.h"
#include "platform/store/prefs.h"

namespace freighttest {

using namespace Ostrevan::Kestrune;

class FreightTest : public tracktest::TrackTest {
 protected:
  void SetUp() override {
    TrackTest::SetUp();
    engine::PlayerPrefs::Open(root_ + "/prefs.sqlite");
  }
  void TearDown() override {
    engine::PlayerPrefs::Close();
    TrackTest::TearDown();
  }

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
    go->AddComponent<engine::BoxCollider>()->size = {3, 3, 12};
    go->SetActive(wasActive);
    return cargo;
  }

  // A loader (or unloader) of `type` whose trigger the tests enter and
  // leave by hand; an unloader is paid `price` per ton unless `receiver` is
  // false.
  CargoFiller* Loader(bool load, CargoType type = CargoType::Coal, bool receiver = true, int price = 100) {
    engine::GameObject* go = engine::CreateGameObject(load ? "Mine Loader" : "Station Unloader");
    go->SetActive(false);
    auto* zone = go->AddComponent<engine::BoxCollider>();
    zone->isTrigger = true;
    zone->size = {4, 6, 20};
    auto* industry = go->AddComponent<FactoryInfo>();
    industry->factoryName = load ? "Coal Mine" : "Power Station";
    auto* loader = go->AddComponent<CargoFiller>();
    loader->load = load;
    loader->cargoType = type;
    loader->factoryInfo = industry;
    if (receiver) {
      auto* point = go->AddComponent<InGameFinancialsCargoReciever>();
      point->pricePerTon = price;
      loader->cargoReciever = point;
    }
    go->SetActive(true);
    return loader;
  }

  static engine::Collider* ColliderOf(WagonCargo* car) { return car->GetComponent<engine::Collider>(); }
  static void Enter(CargoFiller* loader, WagonCargo* car) { loader->OnTriggerEnter(ColliderOf(car)); }
  static void Leave(CargoFiller* loader, WagonCargo* car) { loader->OnTriggerExit(ColliderOf(car)); }

  // Every payment from now on, in money units, in order.
  void RecordPayments() {
    payments_.clear();
    last_ = InGameFinancialsManager::BankBalance();
    listener_ = engine::CreateGameObject("Payments");
    InGameFinancialsManager::onBalanceUpdate.AddListener(listener_, [this](int balance) {
      payments_.push_back(balance - last_);
      last_ = balance;
    });
  }

  size_t Warnings(const std::string& part) const {
    size_t n = 0;
    for (const auto& e : log_->entries)
      if (e.level == engine::LogLevel::Warning && e.message.find(part) != std::string::npos) ++n;
    return n;
  }
  size_t Infos(const std::string& text) const {
    size_t n = 0;
    for (const auto& e : log_->entries)
      if (e.level == engine::LogLevel::Info && e.message == text) ++n;
    return n;
  }

  std::vector<int> payments_;  // money units, one per payment
  int last_ = 0;  // money units: the balance at the last payment
  engine::GameObject* listener_ = nullptr;  // no unit

  static SplineRailwayVehicle* VehicleOf(const WagonCargo* car) { return car->parentSRV.get(); }
  static engine::Transform* Load(const WagonCargo* car) { return car->cargoMesh.get(); }
  static engine::MeshRenderer* Renderer(const WagonCargo* car) {
    return car->cargoMesh->GetComponent<engine::MeshRenderer>();
  }
};

}  // namespace freighttest
