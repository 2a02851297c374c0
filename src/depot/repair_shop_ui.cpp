#include "depot/repair_shop_ui.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "depot/inventory_manager.h"
#include "depot/srv_paint_scheme.h"
#include "economy/in_game_financials_manager.h"
#include "platform/core/engine.h"
#include "platform/core/log.h"
#include "platform/data/reflect.h"
#include "platform/data/template_library.h"
#include "platform/store/prefs.h"
#include "platform/text/format.h"
#include "shell/unit_system.h"

namespace Ostrevan::Kestrune {

engine::Ref<RepairShopUI> RepairShopUI::instance;

ENGINE_REGISTER(RepairShopUI) {
  using R = RepairShopUI;
  t.Field("targetVehicle", &R::targetVehicle)
      .Field("targetHealthSystem", &R::targetHealthSystem)
      .Field("_Excellent", &R::_Excellent)
      .Field("_Good", &R::_Good)
      .Field("_Working", &R::_Working)
      .Field("_Poor", &R::_Poor)
      .Field("_Critical", &R::_Critical)
      .Field("repairFeaturePrefab", &R::repairFeaturePrefab)
      .Field("repairFeatureParent", &R::repairFeatureParent)
      .Field("objNoMoneyPanel", &R::objNoMoneyPanel)
      .Field("price_FuelPerLiter", &R::price_FuelPerLiter)
      .Unit("money/l")
      .Field("txtFuelInfo", &R::txtFuelInfo)
      .Field("txtFuelPrice", &R::txtFuelPrice)
      .Field("fuelNeedAmount", &R::fuelNeedAmount)
      .Unit("l")
      .Field("objRefuelButton", &R::objRefuelButton);
  t.Method("LoadCurrentSRV", &R::LoadCurrentSRV)
      .Method("UpdateHealthInfo", &R::UpdateHealthInfo)
      .Method("RepairSelectedHealthFeature", &R::RepairSelectedHealthFeature)
      .Method("Fuel_LoadInfo", &R::Fuel_LoadInfo)
      .Method("Fuel_Refuel", &R::Fuel_Refuel)
      .Method("Repair_Engine", &R::Repair_Engine)
      .Method("Repair_Brakes", &R::Repair_Brakes)
      .Method("Repair_Turbo", &R::Repair_Turbo)
      .Method("Repair_Fuel", &R::Repair_Fuel);
}

namespace {

// Below this health a feature offers a repair.
constexpr float kRepairableBelow = 0.9f;
// Below this fraction of a full tank the refuel button shows.
constexpr float kRefuelBelow = 0.98f;

// A money amount cut toward zero, held within an int (a price far beyond
// any balance is refused by the ledger anyway); NaN gives 0.
int CutToInt(float amount) {
  if (!(amount == amount)) return 0;
  if (amount >= static_cast<float>(std::numeric_limits<int>::max())) return std::numeric_limits<int>::max();
  if (amount <= static_cast<float>(std::numeric_limits<int>::min())) return std::numeric_limits<int>::min();
  return static_cast<int>(amount);
}

// A colour channel as the byte c x 255 cut toward zero, written in two
// upper-case hexadecimal digits; channels outside 0..1 are held at the ends.
void AppendHexByte(std::string& out, float channel) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  const float held = std::clamp(channel == channel ? channel : 0.0f, 0.0f, 1.0f);
  const int byte = static_cast<int>(held * 255.0f);
  out += kDigits[(byte >> 4) & 0xF];
  out += kDigits[byte & 0xF];
}

void SetText(const engine::Ref<engine::Text>& label, std::string text) {
  if (engine::Text* t = label.get()) t->text = std::move(text);
}

void SetActive(const engine::Ref<engine::GameObject>& object, bool active) {
  if (engine::GameObject* o = object.get()) o->SetActive(active);
}

engine::Text* ChildText(engine::Transform* parent, std::string_view name) {
  engine::Transform* child = parent ? parent->Find(name) : nullptr;
  return child ? child->gameObject()->GetComponent<engine::Text>() : nullptr;
}

}  // namespace

void RepairShopUI::Awake() { instance = this; }

void RepairShopUI::LoadCurrentSRV() {
  InventoryManager* depot = InventoryManager::Instance.get();
  if (!depot) {
    engine::Log::Warning("The repair panel has no depot to load a vehicle from", this);
    return;
  }
  depot->SelectSRV(depot->currentSRV);
  const SRVObject* selected = depot->CurrentSRVObject();
  engine::GameObject* preview = selected ? selected->objInScene.get() : nullptr;
  Target(preview ? preview->GetComponent<SplineRailwayVehicle>() : nullptr);
}

void RepairShopUI::Target(SplineRailwayVehicle* vehicle) {
  targetVehicle = vehicle;
  targetHealthSystem = vehicle ? vehicle->ref_healthSystem.get() : nullptr;
  loadedFor_ = vehicle ? vehicle->uniqePrefID : std::string();
  if (SRV_HealthSystem* wear = targetHealthSystem.get()) {
    wear->LoadHealthData();
    UpdateHealthInfo();
    ShadeDamage();
  } else {
    // No repair button of a vehicle shown before may remain.
    UpdateHealthInfo();
  }
  Fuel_LoadInfo();
}

void RepairShopUI::UpdateHealthInfo() {
  for (const auto& row : spawnedUI) engine::Destroy(row.get());
  spawnedUI.clear();

  SRV_HealthSystem* wear = targetHealthSystem.get();
  if (!wear) return;
  engine::RectTransform* parent = repairFeatureParent.get();
  for (size_t i = 0; i < wear->healthFeatures.size(); ++i) {
    const SRV_HealthSystem::HealthFeature& feature = wear->healthFeatures[i];
    engine::RectTransform* row = engine::Instantiate(repairFeaturePrefab, parent ? parent->transform() : nullptr);
    if (!row) break;  // no row template: nothing to list
    engine::GameObject* object = row->gameObject();
    if (engine::Text* title = ChildText(object->transform(), "txtTitle"))
      title->text = feature.name + ": " + GetHealthString(feature.health);
    if (auto* bar = object->GetComponentInChildren<engine::Slider>(true)) bar->SetValue(feature.health);
    if (auto* button = object->GetComponentInChildren<engine::Button>(true)) {
      if (feature.health < kRepairableBelow) {
        const int id = static_cast<int>(i);
        button->onClick.AddListener(object, [this, id] { RepairSelectedHealthFeature(id); });
        if (engine::Text* cost = ChildText(button->transform(), "txtCost"))
          cost->text = "Cost:     <color=green>" + engine::text::Format(feature.currentCost(), "N") + "</color>";
      } else {
        button->gameObject()->SetActive(false);
      }
    }
    spawnedUI.emplace_back(object);
  }

  // The shading and the need-repair mark wait for the rows to settle; a
  // hidden panel, which cannot run a routine, does both at once.
  if (gameObject()->activeInHierarchy())
    StartCoroutine(DamageRefresh(loadedFor_));
  else
    RefreshDamage(loadedFor_);
}

engine::Routine RepairShopUI::DamageRefresh(std::string vehicleID) {
  co_await engine::WaitForSeconds{0.1f};
  co_await engine::WaitForEndOfFrame{};
  RefreshDamage(vehicleID);
}

void RepairShopUI::RefreshDamage(const std::string& vehicleID) const {
  ShadeDamage();
  // Stored for the vehicle the rows were built for: when the preview shows
  // another vehicle by now, its healths are not this vehicle's.
  const SRV_HealthSystem* wear = targetHealthSystem.get();
  const SplineRailwayVehicle* vehicle = wear ? wear->parentSRV.get() : nullptr;
  if (vehicle && vehicle->uniqePrefID == vehicleID) SRVObject(vehicleID).NeedRepair(wear->DoesNeedRepair());
}

void RepairShopUI::ShadeDamage() const {
  const SRV_HealthSystem* wear = targetHealthSystem.get();
  const SplineRailwayVehicle* vehicle = wear ? wear->parentSRV.get() : nullptr;
  if (SRV_PaintScheme* livery = vehicle ? vehicle->PaintScheme.get() : nullptr) livery->LoadDamageImmediately();
}

std::string RepairShopUI::GetHealthString(float _health) const {
  const engine::Color* colour = &_Critical;
  const char* grade = ">Critical</color>";
  if (_health > 0.8f) {
    colour = &_Excellent;
    grade = ">Excellent</color>";
  } else if (_health > 0.6f) {
    colour = &_Good;
    grade = ">Good</color>";
  } else if (_health > 0.4f) {
    colour = &_Working;
    grade = ">Working</color>";
  } else if (_health > 0.2f) {
    colour = &_Poor;
    grade = ">Poor</color>";
  }
  std::string text = "<color=#";
  AppendHexByte(text, colour->r);
  AppendHexByte(text, colour->g);
  AppendHexByte(text, colour->b);
  AppendHexByte(text, colour->a);
  return text + grade;
}

bool RepairShopUI::TargetOnShow() {
  InventoryManager* depot = InventoryManager::Instance.get();
  const SRVObject* selected = depot ? depot->CurrentSRVObject() : nullptr;
  if (!selected) {
    engine::Log::Warning("The repair panel has no selected vehicle to work on", this);
    return false;
  }
  SplineRailwayVehicle* shown = depot->GetCurrentSceneSRV();
  if (!shown || shown->uniqePrefID != selected->uniqePrefID) {
    engine::Log::Warning("The vehicle on show is not the selected one; the repair panel shows the selected one again",
                         this);
    LoadCurrentSRV();
    return false;
  }
  if (shown != targetVehicle.get() || loadedFor_ != shown->uniqePrefID) Target(shown);
  return true;
}

void RepairShopUI::ShowNoMoney() const { SetActive(objNoMoneyPanel, true); }

void RepairShopUI::RepairSelectedHealthFeature(int _id) {
  if (!TargetOnShow()) return;
  SRV_HealthSystem* wear = targetHealthSystem.get();
  if (!wear || _id < 0 || static_cast<size_t>(_id) >= wear->healthFeatures.size()) {
    engine::Log::Warning("The vehicle on show has no health feature " + std::to_string(_id) + " to repair", this);
    return;
  }
  const SRV_HealthSystem::HealthFeature& feature = wear->healthFeatures[static_cast<size_t>(_id)];
  // The vehicle on show may be another than the one whose row was tapped:
  // a feature without a repair button there cannot be paid for.
  if (!(feature.health < kRepairableBelow)) return;
  const int price = CutToInt(feature.currentCost());
  if (!InGameFinancialsManager::Buy_Repairs(price)) {
    ShowNoMoney();
    return;
  }
  wear->RepairFeature(_id);
  SRVObject(loadedFor_).NeedRepair(wear->DoesNeedRepair());
  // The balance, the repairs total and the healths reach the disk in one
  // flush: a kill gives either the paid repair or neither.
  engine::PlayerPrefs::Save();
  UpdateHealthInfo();
}

void RepairShopUI::Fuel_LoadInfo() {
  const SplineRailwayVehicle* vehicle = targetVehicle.get();
  if (!vehicle) {
    fuelNeedAmount = 0;
    SetText(txtFuelInfo, "");
    SetText(txtFuelPrice, "");
    SetActive(objRefuelButton, false);
    return;
  }
  const float capacity = vehicle->fuelTankCapacity;
  const float fuel = vehicle->fuel;
  const float content = capacity * fuel;
  fuelNeedAmount = capacity - content;
  const int price = CutToInt(fuelNeedAmount * price_FuelPerLiter);
  SetText(txtFuelInfo, "Fuel Tank Capacity: " + UnitSystem::GetFuelTankCapacity(std::trunc(capacity), true) +
                           "\nCurrent Amount: " + UnitSystem::GetFuelTankCapacity(std::trunc(content), true) + " (" +
                           engine::text::Format(fuel * 100.0f, "00.0") + "%)");
  SetText(txtFuelPrice, engine::text::Format(static_cast<int64_t>(price), "N"));
  SetActive(objRefuelButton, fuel < kRefuelBelow);
}

void RepairShopUI::Fuel_Refuel() {
  if (!TargetOnShow()) return;
  SplineRailwayVehicle* vehicle = targetVehicle.get();
  // Priced from the tank on show now, never from an earlier selection's.
  Fuel_LoadInfo();
  // A full tank (the button hidden) has nothing to sell: a second tap buys nothing.
  if (!vehicle || !(vehicle->fuel < kRefuelBelow)) return;
  const int price = CutToInt(fuelNeedAmount * price_FuelPerLiter);
  if (InGameFinancialsManager::Buy_Fuel(price)) {
    SRVObject(loadedFor_).fuel(1);
    vehicle->fuel = 1;
    // The balance, the fuel total and the tank reach the disk in one flush.
    engine::PlayerPrefs::Save();
  } else {
    ShowNoMoney();
  }
  Fuel_LoadInfo();
}

}  // namespace Ostrevan::Kestrune
